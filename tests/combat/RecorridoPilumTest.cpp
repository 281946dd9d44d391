// In the kept winning game of the first mission, replayed as the game loads it, the player orders
// the first cohort to throw its pila at the Gallic lookouts closing in: the pila leave the
// soldiers' hands together, fly, and the lookouts they come down on are hurt. Every troop and
// soldier is held by its id and looked up at each use; the replay is played twice and both games
// end in the same world bytes.
#include <filesystem>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "movement/Proyectil.h"
#include "tests/CarpetasPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/combat/PasosPartida.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";
constexpr const char* kSecuencia = "Victoria";
const std::string kFixture = std::string(VARNHOLT_FIXTURES) + "/victoria/Romanos01.sec";
// The plan orders the volley when the cohort comes within 7 cells of the lookouts, about the
// 300th tick; well after it the volley is over.
constexpr int kPasosMaximos = 1200;
// The cohort counts twelve legionaries; most of them throw, and most pila find a lookout.
constexpr int kPilaMinimos = 10;
constexpr int kAciertosMinimos = 8;

// The replay of the kept game.
struct CRepeticion {
    explicit CRepeticion(const std::string& raiz) : partida(kMision) {
        std::filesystem::copy_file(kFixture, std::filesystem::path(raiz) / "Victoria.sec",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    CPartidaBatalla partida;
};

class RecorridoPilumTest : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{"pilum"};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

TEST_F(RecorridoPilumTest, TheFirstCohortsPilaFlyAtTheGallicLookoutsAndHurtThem) {
    ASSERT_TRUE(raiz.Lista());
    pasos_partida::JugarDosVeces<CRepeticion>(
        raiz.DarRaiz() + "/mundo.sav",
        [&](CRepeticion& juego) {
            CPartidaBatalla& partida = juego.partida;
            ASSERT_EQ(partida.Preparar(), 0);
            ASSERT_EQ(partida.Grabador().ReproducirSecuencia(kSecuencia), 0);
            CMundo& mundo = partida.Mundo();
            const char* pilum = NombreInterno("PILUM");
            // Each pilum seen in the air, with the soldier it was thrown at and that soldier's
            // hit points when last seen before it came down.
            std::map<int32_t, std::pair<int32_t, int32_t>> enVuelo;
            std::set<int32_t> vistos;
            int aciertos = 0;
            const auto vida = [&](int32_t id) {
                CEnte* ente = id == -1 ? nullptr : mundo.DarTablaEntes().BuscarHandle(id);
                const CUnidad* unidad = ente ? ente->ComoUnidad() : nullptr;
                return unidad ? unidad->DarVida() : 0;
            };
            (void)pasos_partida::PasarHasta(partida, kPasosMaximos, [&] {
                std::map<int32_t, std::pair<int32_t, int32_t>> ahora;
                for (auto* n = mundo.DarProyectilesVolando().DarCabeza(); n; n = n->siguiente) {
                    const CProyectil* p = mundo.DarIndiceProyectiles().Buscar(n->elemento);
                    if (p && p->DarHabilidad() == pilum) {
                        vistos.insert(p->DarId());
                        ahora[p->DarId()] = {p->DarIdObjetivo(), vida(p->DarIdObjetivo())};
                    }
                }
                for (const auto& [id, objetivo] : enVuelo) {
                    if (ahora.count(id) == 0 && vida(objetivo.first) < objetivo.second) {
                        aciertos++;
                    }
                }
                enVuelo = ahora;
                return aciertos >= kAciertosMinimos && enVuelo.empty();
            });
            EXPECT_GE(static_cast<int>(vistos.size()), kPilaMinimos)
                << "the cohort's pila never flew";
            EXPECT_GE(aciertos, kAciertosMinimos) << "the pila hurt no lookout";
        },
        raiz.DarRaiz());
}

}  // namespace
