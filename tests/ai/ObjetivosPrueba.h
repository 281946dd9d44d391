#pragma once
// Objectives over the troops' world: a test strategy plays for Roma (its brain on the world and
// with the troop types of the case), Etruria is Roma's ally and Galia the enemy. Objectives are
// made on the strategy's brain, and records go through a save file and back.
#include <string>

#include <gtest/gtest.h>

#include "ai/objectives/CreacionObjetivos.h"
#include "ai/strategies/Estrategia.h"
#include "tests/ai/ObjetivoPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"

class ObjetivosPrueba : public TropasIAPrueba {
protected:
    void SetUp() override {
        TropasIAPrueba::SetUp();
        Preparar(&estrategia, roma);
        contexto.PonerMundo(&mundo);
        contexto.PonerCerebroIA(&Cerebro());
    }
    void TearDown() override {
        roma->PonerEstrategia(nullptr);
        TropasIAPrueba::TearDown();
    }

    // The strategy plays for the civilization on the world, with the case's troop types.
    void Preparar(CEstrategia* nueva, CCivilizacion* civilizacion) {
        nueva->PonerCivilizacion(civilizacion);
        nueva->DarCerebro().PonerMundo(&mundo);
        nueva->DarCerebro().PonerDefTipoTropa(&tiposTropa);
        civilizacion->PonerEstrategia(nueva);
    }
    CCerebroIA& Cerebro() { return estrategia.DarCerebro(); }

    // A test objective on the strategy's brain, registered with it (which owns it from then on).
    CObjetivoPrueba* Registrado(int32_t tipo = OBJETIVO_ATACAR_PUNTO) {
        auto* objetivo = new CObjetivoPrueba(tipo);
        EXPECT_EQ(objetivo->Init(&Cerebro()), 0);
        Cerebro().RegistrarObjetivo(objetivo);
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

    CEstrategiaPrueba estrategia;
    CContextoSerializacion contexto;
};
