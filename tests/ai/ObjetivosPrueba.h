#pragma once
// Objectives over the strategies' world: a test strategy plays for Roma, its brain built and
// weighing the case's troop types; Etruria is Roma's ally and Galia the enemy. Objectives are made
// on the strategy's brain, and records go through a save file and back with that brain in the
// context.
#include <string>

#include <gtest/gtest.h>

#include "ai/objectives/CreacionObjetivos.h"
#include "tests/ai/EstrategiaPrueba.h"
#include "tests/ai/TropasIAPrueba.h"

class ObjetivosPrueba : public EstrategiaPrueba {
protected:
    void SetUp() override {
        EstrategiaPrueba::SetUp();
        estrategia = Estrategia<CEstrategiaPrueba>(roma);
        Cerebro().PonerDefTipoTropa(&tiposTropa);
        contexto.PonerCerebroIA(&Cerebro());
    }

    CCerebroIA& Cerebro() { return *estrategia->DarCerebro(); }

    // A test objective on the strategy's brain, in its table (the strategy frees it).
    CObjetivoPrueba* Registrado(int32_t tipo = OBJETIVO_ATACAR_PUNTO) {
        auto* objetivo = new CObjetivoPrueba(tipo);
        EXPECT_EQ(objetivo->Init(&Cerebro()), 0);
        Cerebro().AnyadirObjetivo(objetivo);
        return objetivo;
    }

    template <class T>
    prueba::TBytesArchivo Guardar(T* objeto) {
        const std::string ruta = prueba::RutaTemporal("objetivos", "guardado");
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* a) { return objeto->Serializar(a, &contexto); }),
                  0);
        return prueba::Leer(ruta);
    }
    template <class T>
    int Cargar(T* objeto, const prueba::TBytesArchivo& bytes) {
        const std::string ruta = prueba::RutaTemporal("objetivos", "leido");
        prueba::Escribir(ruta, bytes);
        return prueba::Pasar(ruta, false,
                             [&](CArchivo* a) { return objeto->Serializar(a, &contexto); });
    }

    CEstrategia* estrategia = nullptr;
};
