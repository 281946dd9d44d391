#pragma once
// Strategies on the behaviour world (Roma, its ally Etruria, the enemy Galia): each one made,
// attached to its civilization (which owns it) and its brain built; objectives of the test kind
// added to them; script argument lists; and a save and load of a strategy record.
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/strategies/EstrategiaEscaramuza.h"
#include "ai/strategies/EstrategiaPrueba.h"
#include "ai/strategies/EstrategiaScript.h"
#include "script/ValorScript.h"
#include "tests/ai/ObjetivoPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "world/ContextoSerializacion.h"

class EstrategiaPrueba : public TropasIAPrueba {
protected:
    void SetUp() override {
        TropasIAPrueba::SetUp();
        ReiniciarContadorObjetivos();
        contexto.PonerMundo(&mundo);
    }

    // A new strategy of the class, initialised, owned by the civilization, its brain built.
    template <class T = CEstrategiaDefensiva>
    T* Estrategia(CCivilizacion* civilizacion) {
        auto* estrategia = new T;
        if constexpr (std::is_same_v<T, CEstrategiaEscaramuza>) {
            EXPECT_EQ(estrategia->Init(&mundo, nullptr, 1), 0);
        } else if constexpr (std::is_same_v<T, CEstrategiaScript>) {
            EXPECT_EQ(estrategia->Init(&mundo, nullptr), 0);
        } else {
            EXPECT_EQ(estrategia->Init(&mundo), 0);
        }
        civilizacion->PonerEstrategia(estrategia, 1);
        estrategia->IniciarCerebro();
        return estrategia;
    }

    // An objective of the test kind on the strategy's brain, in its list and table.
    static CObjetivoPrueba* Objetivo(CEstrategia* estrategia,
                                     int32_t tipo = OBJETIVO_ATACAR_PUNTO) {
        auto* objetivo = new CObjetivoPrueba(tipo);
        EXPECT_EQ(objetivo->Init(estrategia->DarCerebro()), 0);
        estrategia->AnyadirObjetivo(objetivo, true);
        return objetivo;
    }

    // Script values: texts, floats and bools in order.
    using TArgumento = prueba::TArgumentoScript;
    static std::vector<CValorScript> Valores(std::initializer_list<TArgumento> argumentos) {
        return prueba::ValoresScript(argumentos);
    }

    // The strategy's record as a civilization stores it, with that civilization in the context.
    prueba::TBytesArchivo Guardar(CEstrategia* estrategia) {
        const std::string ruta = prueba::RutaTemporal("estrategia", "guardada");
        contexto.PonerCivilizacion(estrategia->DarCivilizacion());
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* a) { return estrategia->Serializar(a, &contexto); }),
                  0);
        return prueba::Leer(ruta);
    }
    int Cargar(CEstrategia* estrategia, CCivilizacion* civilizacion,
               const prueba::TBytesArchivo& bytes) {
        const std::string ruta = prueba::RutaTemporal("estrategia", "leida");
        prueba::Escribir(ruta, bytes);
        contexto.PonerCivilizacion(civilizacion);
        return prueba::Pasar(ruta, false,
                             [&](CArchivo* a) { return estrategia->Serializar(a, &contexto); });
    }

    // The world's tick moves on by n.
    void AvanzarTicks(int n) {
        for (int i = 0; i < n; i++) {
            mundo.ActualizarEscenarioYScript();
        }
    }

    CContextoSerializacion contexto;
};
