#pragma once
// The exploring tactics' tests: the groups' world widened to 128 x 128 (wider than a falcon's
// range, so that cells beyond it exist), Roma's explorers with their mana full, and one tactic
// of the kind under test on Roma's brain.
#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>

#include "defs/Definiciones.h"
#include "tests/ai/ActitudExploracionPrueba.h"
#include "tests/ai/BatallonPrueba.h"
#include "world/NombresInternos.h"

template <class TTactica>
class ExploradoresPrueba : public BatallonPrueba {
protected:
    void SetUp() override {
        BatallonPrueba::SetUp();
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLadoAmplio, kLadoAmplio), 0);
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
        halcon = BuscarDefHabilidad(InternarNombre("SOLTAR_FAMILIAR_HALCON"));
        ASSERT_NE(halcon, nullptr);
    }
    void TearDown() override {
        tactica.reset();
        BatallonPrueba::TearDown();
    }

    // The attitude's weights: only the distance one, so that the farthest cells rank first.
    void SoloDistancia(float valor) { SoloFactorDistancia(cerebro->DarActitud(), valor); }
    // A new tactic initialised on Roma's brain with the troops given, in order.
    TTactica* Nueva(std::initializer_list<CTropa*> tropas) {
        tactica = std::make_unique<TTactica>();
        EXPECT_EQ(tactica->Init(cerebro), 0);
        for (CTropa* tropa : tropas) {
            tactica->AddTropa(tropa->DarHandle(), nullptr);
        }
        return tactica.get();
    }
    CTropa* Explorador(float x, float z) {
        CTropa* tropa = Tropa(roma, "EXPLORADOR_ROMANO", x, z, 1);
        if (tropa) {
            tropa->LlenarMana();
        }
        return tropa;
    }

    static constexpr int kLadoAmplio = 128;
    const TDefHabilidad* halcon = nullptr;
    std::unique_ptr<TTactica> tactica;
};
