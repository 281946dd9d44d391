// The defence tower of the first mission's fort, played from the mission file as the game loads
// it: the Gallic archers the mission sends into it at the start climb onto its places, and when
// the player sends the cohort before the fort's gate they shoot at it from up there, their
// arrows striking Roman soldiers. Troops are held by their ids and looked up at each use; the
// scene is played twice and both games end in the same world bytes.
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "movement/Proyectil.h"
#include "structures/Estructura.h"
#include "structures/Ocupacion.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/combat/PasosPartida.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kRomanos01 = "Misiones\\Romanos\\Romanos01.MSS";
// Far beyond what the archers take to climb the tower at the start.
constexpr int kPasosSubida = 300;
// Far beyond what the cohort takes to walk before the gate and the archers to loose their volleys.
constexpr int kPasosAsalto = 1500;
// Arrows the tower's archers must loose from it, and how many of them must strike: several volleys
// of the four archers, not a stray shot.
constexpr size_t kFlechas = 12;
constexpr size_t kImpactos = 4;
// Before the gate, well within the tower archers' reach and out of the walls' archers' patrol.
constexpr TVector2D kAnteLaPuerta = {40.0f, 43.0f};
// The cohort is sent there again at most this often, in steps.
constexpr int kPausaEnvios = 100;

class CJuegoTorre {
public:
    CJuegoTorre() : partida(kRomanos01) {}

    CTropa* Tropa(int32_t id) { return pasos_partida::Tropa(partida, id); }
    int32_t Id(const char* civilizacion, const char* nombre) {
        return pasos_partida::Id(partida, civilizacion, nombre);
    }
    CEstructura* Torre() {
        const CMundo::TNodoEnte* nodo =
            partida.Mundo().DarNombresEntes().BuscarElemento("TorreCastro");
        return nodo ? nodo->elemento->ComoEstructura() : nullptr;
    }
    // The troop stands in the tower, its soldiers on the tower's places.
    bool EnPlazas(int32_t id) {
        CTropa* tropa = Tropa(id);
        CEstructura* torre = Torre();
        return tropa && torre && torre->DarOcupacion() &&
               torre->DarOcupacion()->ContieneTropa(tropa) && tropa->DarEnPlazas() &&
               torre->DarOcupacion()->HayPlazaOcupada();
    }
    // The hit points of the soldier with that id; 0 once it is gone.
    int32_t VidaSoldado(int32_t id) {
        CEnte* ente = partida.Mundo().DarTablaEntes().BuscarHandle(id);
        const CUnidad* soldado = ente ? ente->ComoUnidad() : nullptr;
        return soldado ? soldado->DarVida() : 0;
    }
    // The arrows of that troop now in flight, each with its target soldier and that soldier's
    // hit points now.
    std::map<int32_t, std::pair<int32_t, int32_t>> Flechas(int32_t id) {
        std::map<int32_t, std::pair<int32_t, int32_t>> flechas;
        for (auto* nodo = partida.Mundo().DarProyectilesVolando().DarCabeza(); nodo;
             nodo = nodo->siguiente) {
            const CProyectil* flecha = partida.Mundo().DarIndiceProyectiles().Buscar(nodo->elemento);
            if (flecha && flecha->DarIdTropa() == id) {
                flechas[flecha->DarId()] = {flecha->DarIdObjetivo(),
                                            VidaSoldado(flecha->DarIdObjetivo())};
            }
        }
        return flechas;
    }
    // The player's move, the troop alone selected, as the interface gives it.
    bool Mover(const char* tropa, TVector2D punto) {
        return batalla_muestra::MoverTropa(&partida, "Romanos", tropa, punto);
    }
    // The troop stands or walks farther than a few cells from the point.
    bool Lejos(const char* tropa, TVector2D punto) {
        const CTropa* t = partida.BuscarTropa("Romanos", tropa);
        if (!t) {
            return false;
        }
        const TVector2D c = t->DarCentroUnidades();
        return std::hypot(c.x - punto.x, c.z - punto.z) > 3.0f;
    }
    bool PasarHasta(int pasos, const std::function<bool()>& condicion) {
        return pasos_partida::PasarHasta(partida, pasos, condicion);
    }

    CPartidaBatalla partida;
};

class RecorridoTorreDefensaTest : public ::testing::Test {
protected:
    CRaizMisionMuestra raiz{"recorrido_torre_defensa"};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

// The archers climb the tower; the cohort sent before the gate is shot at from it: arrows loosed
// from the tower land, their target soldiers losing hit points as they come down.
TEST_F(RecorridoTorreDefensaTest, TheTowersArchersShootTheCohortBeforeTheGate) {
    pasos_partida::JugarDosVeces<CJuegoTorre>(raiz.DarRaiz() + "/mundo.sav", [&](CJuegoTorre& juego) {
        ASSERT_TRUE(pasos_partida::EmpezarHastaJugar(juego.partida));
        const int32_t arqueros = juego.Id("Barbaros", "ArquerosTorre");
        ASSERT_GE(arqueros, 0);
        ASSERT_TRUE(juego.PasarHasta(kPasosSubida, [&] { return juego.EnPlazas(arqueros); }))
            << "the archers never stood on the tower's places";
        ASSERT_TRUE(juego.Mover("PrimeraCohorte", kAnteLaPuerta));
        std::set<int32_t> sueltas;  // the arrows loosed by the troop while on the tower
        std::map<int32_t, std::pair<int32_t, int32_t>> enVuelo;
        size_t impactos = 0;  // of those, the ones whose target lost hit points as they landed
        int ultimoEnvio = 0;
        EXPECT_TRUE(juego.PasarHasta(kPasosAsalto, [&] {
            // A cohort drawn off by a fight or after the wall's archers is sent back, as a player
            // clicks again.
            const int32_t tick = juego.partida.Mundo().DarTicks();
            if (tick - ultimoEnvio >= kPausaEnvios &&
                juego.Lejos("PrimeraCohorte", kAnteLaPuerta)) {
                ultimoEnvio = tick;
                EXPECT_TRUE(juego.Mover("PrimeraCohorte", kAnteLaPuerta));
            }
            const bool enTorre = juego.EnPlazas(arqueros);
            const auto ahora = juego.Flechas(arqueros);
            for (const auto& [flecha, blanco] : enVuelo) {
                if (ahora.count(flecha) == 0 && juego.VidaSoldado(blanco.first) < blanco.second) {
                    impactos++;
                }
            }
            for (const auto& [flecha, blanco] : ahora) {
                if (enTorre || enVuelo.count(flecha) != 0) {
                    sueltas.insert(flecha);
                }
            }
            enVuelo.clear();
            for (const auto& [flecha, blanco] : ahora) {
                if (sueltas.count(flecha) != 0) {
                    enVuelo.emplace(flecha, blanco);
                }
            }
            return sueltas.size() >= kFlechas && impactos >= kImpactos;
        })) << sueltas.size() << " arrows from the tower, " << impactos << " struck";
    });
}

}  // namespace
