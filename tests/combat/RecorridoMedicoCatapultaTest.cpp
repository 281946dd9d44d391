// In the kept winning game of the first mission, replayed as the game loads it:
// - the medic prays for the first cohort, out of breath after its run across the ford, and passes
//   it mana faster than it regains it alone;
// - the catapult, turned on the lookouts the scout's net holds and loaded with grapeshot, throws
//   fans of stones at them.
// Every troop is held by its id and looked up at each use; each replay is played twice and both
// games end in the same world bytes.
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "combat/actions/AccionHabilidadBase.h"
#include "movement/Proyectil.h"
#include "tests/CarpetasPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/combat/PasosPartida.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "combat/ComportamientoTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";
constexpr const char* kSecuencia = "Victoria";
const std::string kFixture = std::string(VARNHOLT_FIXTURES) + "/victoria/Romanos01.sec";
// The prayer and the grapeshot come while the cohort waits before the gate, about the 300th tick.
constexpr int kPasosMaximos = 900;

// The replay of the kept game, started.
struct CRepeticion {
    explicit CRepeticion(const std::string& raiz) : partida(kMision) {
        std::filesystem::copy_file(kFixture, std::filesystem::path(raiz) / "Victoria.sec",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    bool Empezar() {
        return partida.Preparar() == 0 && partida.Grabador().ReproducirSecuencia(kSecuencia) == 0;
    }
    CTropa* Tropa(int32_t id) { return pasos_partida::Tropa(partida, id); }
    int32_t TipoAccion(int32_t id) {
        const CTropa* tropa = Tropa(id);
        return tropa ? tropa->DarControl().DarTipoAccion() : -1;
    }
    int32_t Mana(int32_t id) {
        const CTropa* tropa = Tropa(id);
        return tropa ? tropa->DarMana() : -1;
    }
    // The projectiles in the air thrown by the troop's soldiers.
    int EnVuelo(int32_t id) {
        CMundo& mundo = partida.Mundo();
        int cuenta = 0;
        for (auto* n = mundo.DarProyectilesVolando().DarCabeza(); n; n = n->siguiente) {
            const CProyectil* p = mundo.DarIndiceProyectiles().Buscar(n->elemento);
            cuenta += p && p->DarIdTropa() == id ? 1 : 0;
        }
        return cuenta;
    }
    CPartidaBatalla partida;
};

class RecorridoMedicoCatapultaTest : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{"medico_catapulta"};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

TEST_F(RecorridoMedicoCatapultaTest, TheMedicPraysBreathBackIntoTheCohortSpentByItsRun) {
    ASSERT_TRUE(raiz.Lista());
    pasos_partida::JugarDosVeces<CRepeticion>(
        raiz.DarRaiz() + "/mundo.sav",
        [&](CRepeticion& juego) {
            ASSERT_TRUE(juego.Empezar());
            CPartidaBatalla& partida = juego.partida;
            const int32_t medico = pasos_partida::Id(partida, "Romanos", "Medico");
            const int32_t cohorte = pasos_partida::Id(partida, "Romanos", "PrimeraCohorte");
            ASSERT_NE(medico, -1);
            ASSERT_NE(cohorte, -1);
            ASSERT_TRUE(pasos_partida::PasarHasta(partida, kPasosMaximos, [&] {
                return juego.TipoAccion(medico) == ACCION_REZAR_PROJIMO;
            })) << "the medic never prayed for the cohort";
            const CTropa* c = juego.Tropa(cohorte);
            ASSERT_TRUE(c);
            const int32_t propia = c->DarRecuperacionMana();
            const int32_t antes = juego.Mana(cohorte);
            ASSERT_LT(antes, c->DarManaMaximo() / 2) << "the run cost the cohort no breath";
            // While the medic prays: he stops when the lookouts reach the cohort, some 90 ticks on.
            constexpr int kPasosOracion = 120;
            int pasos = 0;
            while (pasos < kPasosOracion && juego.TipoAccion(medico) == ACCION_REZAR_PROJIMO) {
                partida.Paso();
                pasos++;
            }
            ASSERT_GE(pasos, kPasosOracion / 2) << "the prayer stopped at once";
            // Its own regaining, and the medic's gift on top: at least half a point a tick (the
            // cohort takes about two and a half points a tick in all).
            EXPECT_GE(juego.Mana(cohorte) - antes, pasos * propia + pasos / 2)
                << "the prayer passed the cohort no mana";
        },
        raiz.DarRaiz());
}

TEST_F(RecorridoMedicoCatapultaTest, TheCatapultThrowsFansOfGrapeshotAtTheNettedLookouts) {
    ASSERT_TRUE(raiz.Lista());
    pasos_partida::JugarDosVeces<CRepeticion>(
        raiz.DarRaiz() + "/mundo.sav",
        [&](CRepeticion& juego) {
            ASSERT_TRUE(juego.Empezar());
            CPartidaBatalla& partida = juego.partida;
            const int32_t catapulta = pasos_partida::Id(partida, "Romanos", "Catapulta");
            const int32_t vigias = pasos_partida::Id(partida, "Barbaros", "Vigias");
            ASSERT_NE(catapulta, -1);
            ASSERT_NE(vigias, -1);
            const char* metralla = NombreInterno("DISPARO_METRALLA");
            const auto cargada = [&] {
                const CTropa* t = juego.Tropa(catapulta);
                return t && t->DarControl().TieneHabilidadActiva(metralla);
            };
            ASSERT_TRUE(pasos_partida::PasarHasta(partida, kPasosMaximos, cargada))
                << "the catapult never loaded grapeshot";
            const CTropa* t = juego.Tropa(catapulta);
            ASSERT_TRUE(t && t->DarComportamiento());
            EXPECT_EQ(t->DarComportamiento()->DarIdObjetivoActual(), vigias)
                << "the grapeshot was loaded against another target";
            // Eleven stones in the air at once: the one that strikes and the ten shown around it.
            int maximo = 0;
            (void)pasos_partida::PasarHasta(partida, kPasosMaximos, [&] {
                maximo = std::max(maximo, juego.EnVuelo(catapulta));
                return !cargada();
            });
            EXPECT_GE(maximo, 11) << "the catapult threw no fan of stones";
        },
        raiz.DarRaiz());
}

}  // namespace
