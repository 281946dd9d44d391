// Two Roma groups, one with an explorer and a medic, fight Germania's axemen for 300 ticks (and
// six smart groups of both sides fight each other): the world and the groups step to the same
// bytes every time, whatever the process generator (the one presentation draws from) was seeded
// with.
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/groups/AccionMoverPorRuta.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/ModoCombateGrupo.h"
#include "base/AleatorioProceso.h"
#include "base/Archivo.h"
#include "defs/DefUnidad.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/MapaMitadPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "world/ContextoSerializacion.h"

class DeterminismoGruposTest : public BatallonPrueba {
protected:
    static constexpr int kTicks = 300;

    // The battle from the fixture's start, stepped with the process generator seeded so; the
    // bytes of the world's saved block, of each group's record and the game generator's seed.
    std::vector<uint8_t> Batalla(uint32_t semillaProceso) {
        PonerSemillaAleatorioProceso(semillaProceso);
        TDefUnidad* velite = BuscarDefUnidad("VELITE");
        EXPECT_NE(velite, nullptr);
        if (velite) {
            velite->flags2 |= FLAG_PUEDE_CURAR;
        }
        PonerEnGrupoTipoTropa(cerebro->DarDefTipoTropa(), "MEDICO", "VELITE");
        CBatallon* primero =
            Grupo({Romana(20.0f, 20.0f), Romana(20.0f, 24.0f),
                   Tropa(roma, "EXPLORADOR_ROMANO", 16.0f, 22.0f, 1),
                   Tropa(roma, "VELITE", 14.0f, 22.0f, 4, "VELITE_DISPERSA")});
        CBatallon* segundo = Grupo({Romana(20.0f, 34.0f), Romana(20.0f, 38.0f)});
        for (CBatallon* grupo : {primero, segundo}) {
            grupo->Esperar(true);
            EXPECT_EQ(grupo->DarMovimientoGrupo()->CambiarModoCombate(false), 0);
        }
        for (int i = 0; i < 5; ++i) {
            Germana(30.0f, 18.0f + 5.0f * float(i));
        }
        Avanzar(kTicks);
        for (CBatallon* grupo : {primero, segundo}) {
            EXPECT_GT(grupo->DarMovimientoGrupo()->DarModo()->DarPasadas(), 0) << "they fought";
        }
        return Huella();
    }

    // A group walks a route of three waypoints, takes a detour at tick 40 and flees from tick
    // 240 to tick 400, for 600 ticks in all; the same bytes as Batalla's.
    std::vector<uint8_t> Marcha(uint32_t semillaProceso) {
        PonerSemillaAleatorioProceso(semillaProceso);
        CBatallon* grupo =
            Grupo({Romana(6.0f, 10.0f), Romana(6.0f, 14.0f), Romana(2.0f, 12.0f, 4)});
        grupo->MoverConDesvio(CrearVector2D(10.0f, 40.0f), E_ACTITUD_OFENSIVA);
        auto* accion = static_cast<CAccionBatallonMoverPorRuta*>(grupo->DarAccion());
        CLista<TVector2D> puntos;
        for (const TVector2D& punto : {CrearVector2D(40.0f, 12.0f), CrearVector2D(40.0f, 40.0f),
                                       CrearVector2D(10.0f, 40.0f)}) {
            (void)puntos.Anyadir(punto);
        }
        accion->PonerRuta(puntos);
        grupo->IniciarAccion();
        Avanzar(40);
        grupo->Desviar(CrearVector2D(14.0f, 20.0f));
        EXPECT_TRUE(static_cast<CAccionBatallonMoverConDesvio*>(accion)->HayDesvio());
        Avanzar(200);
        EXPECT_FALSE(static_cast<CAccionBatallonMoverConDesvio*>(accion)->HayDesvio());
        (void)grupo->PonerActitud(E_ACTITUD_INAPELABLE);
        EXPECT_EQ(accion->DarFase(), CAccionBatallonMoverPorRuta::FASE_HUIDA);
        Avanzar(160);
        (void)grupo->PonerActitud(E_ACTITUD_OFENSIVA);
        Avanzar(200);
        return Huella();
    }

    // Two sides of three groups each in the default smart mode, on a world with its
    // half-resolution map (as a scenario load gives it): 300 ticks of the same bytes.
    std::vector<uint8_t> BatallaLista(uint32_t semillaProceso) {
        PonerSemillaAleatorioProceso(semillaProceso);
        DarMapaReducido(&mundo);
        auto* estrategia = new CEstrategiaDefensiva;
        EXPECT_EQ(estrategia->Init(&mundo), 0);
        germania->PonerEstrategia(estrategia, 1);
        estrategia->IniciarCerebro();
        CCerebroIA* germano = estrategia->DarCerebro();
        EXPECT_NE(germano, nullptr);
        for (int i = 0; i < 3; ++i) {
            const float z = 10.0f + 16.0f * float(i);
            CBatallon* romano = Grupo({Romana(20.0f, z), Romana(20.0f, z + 4.0f),
                                       Tropa(roma, "SAGITARIO", 16.0f, z + 2.0f)});
            romano->Esperar(true);
            grupos.push_back(std::make_unique<CBatallon>());
            CBatallon* barbaro = grupos.back().get();
            EXPECT_EQ(barbaro->Init(&mundo, germano, germania), 0);
            for (CTropa* tropa : {Germana(32.0f, z), Germana(32.0f, z + 4.0f),
                                  Tropa(germania, "ARQUERO_BARBARO", 36.0f, z + 2.0f)}) {
                barbaro->AnyadirTropa(tropa->DarHandle());
            }
            barbaro->Esperar(true);
        }
        Avanzar(kTicks);
        for (const auto& grupo : grupos) {
            EXPECT_EQ(grupo->DarMovimientoGrupo()->DarModo()->GetTipo(), MODO_COMBATE_LISTO);
            EXPECT_GT(grupo->DarMovimientoGrupo()->DarModo()->DarPasadas(), 0) << "they fought";
        }
        return Huella();
    }

    // The world, each group's record and the generator's seed.
    std::vector<uint8_t> Huella() {
        return BatallonPrueba::Huella(ruta, [&](CArchivo* archivo, CContextoSerializacion* c) {
            int resultado = 0;
            for (const auto& grupo : grupos) {
                resultado |= grupo->Serializar(archivo, c);
            }
            return resultado;
        });
    }

    // The fixture built again from the start for one more run.
    void Reiniciar() {
        TearDown();
        SetUp();
    }

    std::string ruta =
        ::testing::TempDir() + "determinismo_grupos_" + std::to_string(getpid()) + ".sav";
};

TEST_F(DeterminismoGruposTest, TwoFightingGroupsStepToTheSameBytes) {
    const std::vector<uint8_t> primera = Batalla(1);
    Reiniciar();
    const std::vector<uint8_t> segunda = Batalla(1);
    Reiniciar();
    const std::vector<uint8_t> otraSemilla = Batalla(987654);
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
    EXPECT_EQ(primera, otraSemilla);
}

TEST_F(DeterminismoGruposTest, SixSmartGroupsOfTwoSidesStepToTheSameBytes) {
    const std::vector<uint8_t> primera = BatallaLista(1);
    Reiniciar();
    const std::vector<uint8_t> segunda = BatallaLista(1);
    Reiniciar();
    const std::vector<uint8_t> otraSemilla = BatallaLista(987654);
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
    EXPECT_EQ(primera, otraSemilla);
}

TEST_F(DeterminismoGruposTest, AGroupOnARouteWithADetourAndAFlightStepsToTheSameBytes) {
    const std::vector<uint8_t> primera = Marcha(1);
    Reiniciar();
    const std::vector<uint8_t> segunda = Marcha(1);
    Reiniciar();
    const std::vector<uint8_t> otraSemilla = Marcha(987654);
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
    EXPECT_EQ(primera, otraSemilla);
}
