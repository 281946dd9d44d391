#pragma once
// An open 100 x 100 map cut into 10 x 10 sectors of 10 cells, with the mission AI data's sector
// grid built over it, and a brain of Roma (Galia hostile, Etruria allied) whose influence map
// decays by 0.6 per step down to a threshold of 100. Troops are made with the power a case
// asks; remembered enemies are entered in the brain's memory.
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/analysis/RejillaSectores.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "map/GestorCaminos.h"
#include "tests/ai/ObjetivoPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "tests/map/MapaAscii.h"

class MapaInfluenciaPrueba : public TropasIAPrueba {
protected:
    static constexpr int kLado = 100;
    static constexpr int kSectores = 10;
    static constexpr float kDecaimiento = 0.6f;
    static constexpr float kUmbral = 100.0f;

    void SetUp() override {
        TropasIAPrueba::SetUp();
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLado, kLado), 0);
        cerebro.PonerCivilizacion(roma);
        cerebro.DarActitud()->decayPotenciaTropas = kDecaimiento;
        cerebro.DarActitud()->thresoldPotenciaTropas = kUmbral;
    }

    // The cells x0..x1, z0..z1 (inclusive) made of the kind MapaAscii.h draws with that letter.
    void Rellenar(int x0, int z0, int x1, int z1, char tipo) {
        const uint32_t palabra = PalabraDeCaracter(tipo);
        for (int z = z0; z <= z1; z++) {
            for (int x = x0; x <= x1; x++) {
                mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
            }
        }
    }

    // The mission AI data with its sector grid over the map as it stands, and the brain on the
    // world; then the influence map set up as the brain sets it up.
    void ConstruirRejilla() {
        ASSERT_EQ(mundo.DarGestorCaminos().Init(&mundo.DarMapa()), 0);
        auto* datos = new CDatosIAMision;
        ASSERT_EQ(datos->Init(&mundo, ""), 0);
        mundo.PonerDatosIA(datos);
        ASSERT_NE(datos->DarRejilla(), nullptr);
        ASSERT_EQ(datos->DarRejilla()->DarColumnas(), kSectores);
        cerebro.PonerMundo(&mundo);
    }
    void IniciarMapa() {
        ConstruirRejilla();
        ASSERT_EQ(mapa.Init(kDecaimiento, kUmbral, roma, cerebro.DarMemoria(), &cerebro), 0);
    }

    // A troop of the side at the centre of sector (c, f) whose power is exactly that.
    CTropa* TropaConPotencia(CCivilizacion* civilizacion, int c, int f, int32_t potencia) {
        CTropa* tropa = NuevaTropa(civilizacion, Centro(c), Centro(f));
        if (tropa) {
            // Power is 100 for each soldier's 10 hit points.
            tropa->SumarVida(potencia / 10 - tropa->DarVida());
            EXPECT_EQ(PotenciaTropa(tropa), potencia);
        }
        return tropa;
    }
    // A remembered enemy troop at the centre of sector (c, f), seen that many passes ago.
    void Recordar(int c, int f, int32_t potencia, int32_t edad, uint32_t terrenos = 0) {
        TInfoTropaVista info;
        info.id = 1000 + static_cast<int32_t>(cerebro.DarMemoria()->DarTropasVistas().size());
        info.potencia = potencia;
        info.posicion = CrearVector2D(Centro(c), Centro(f));
        info.edad = edad;
        info.mascaraTerrenos = terrenos;
        cerebro.DarMemoria()->DarTropasVistas().push_back(info);
    }
    // A strategy of Roma with two objectives, each holding a troop of power 150: the first's in
    // sector (2, 2), the second's in (7, 7); a third troop of Roma, in no objective, in (5, 5).
    // The objectives' ids go to primero and segundo.
    void ObjetivosConTropas(CEstrategiaDefensiva* estrategia, int32_t* primero,
                            int32_t* segundo) {
        ASSERT_EQ(estrategia->Init(&mundo), 0);
        estrategia->PonerCivilizacion(roma);
        estrategia->IniciarCerebro();
        CCerebroIA& suyo = *estrategia->DarCerebro();
        CTropa* primera = TropaConPotencia(roma, 2, 2, 150);
        CTropa* segunda = TropaConPotencia(roma, 7, 7, 150);
        TropaConPotencia(roma, 5, 5, 150);
        auto* a = new CObjetivoPrueba;
        auto* b = new CObjetivoPrueba;
        ASSERT_EQ(a->Init(&suyo), 0);
        ASSERT_EQ(b->Init(&suyo), 0);
        ASSERT_TRUE(a->AnyadirTropa(primera->DarHandle(), nullptr));
        ASSERT_TRUE(b->AnyadirTropa(segunda->DarHandle(), nullptr));
        estrategia->AnyadirObjetivo(a, true);
        estrategia->AnyadirObjetivo(b, true);
        *primero = a->DarId();
        *segundo = b->DarId();
    }
    static float Centro(int sector) { return static_cast<float>(sector * 10 + 5); }

    // Every sector's value, [column][row].
    std::vector<std::vector<float>> Valores(const CMapaInfluencia& influencia) const {
        std::vector<std::vector<float>> valores(kSectores, std::vector<float>(kSectores));
        for (int c = 0; c < kSectores; c++) {
            for (int f = 0; f < kSectores; f++) {
                valores[c][f] = influencia.DarValor(c, f);
            }
        }
        return valores;
    }

    CMapaInfluencia mapa;
};
