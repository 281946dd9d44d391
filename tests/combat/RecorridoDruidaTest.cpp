// The druid who waits beside Arminio in the Teutoburg forest, played from the mission file as the
// game loads it, with the player's orders given through the game's order manager as a click gives
// them and the Romans left to themselves:
// - he blinds the auxiliaries' patrol lying in wait by the village wood, which then sees a single
//   cell;
// - he clouds the ground where it lies, and inside the cloud it sees two cells;
// - he calls the wolves of the wood onto it, and a pack comes out of the wood beside it;
// - he prays against it and takes half its mana at once.
// Every troop is held by its id and looked up at each use; every wait has a bound; each scene is
// played twice and both games end in the same world bytes.
#include <algorithm>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "tests/combat/PasosPartida.h"
#include "defs/DefUnidad.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/NombresInternos.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kMision = "Misiones\\Barbaros\\Barbaros01.MSS";
constexpr const char* kJugador = "Queruscos";
// The most any scene waits for a step.
constexpr int kPasosEspera = 900;
// Where the druid stops to work, inside the reach of every ability he aims at a troop; how often
// the player clicks again while the druid walks at a moving patrol.
constexpr float kAlcance = 8.0f;
constexpr int kPasosClic = 30;
// North of this row the auxiliaries' patrol lies in wait by the village wood.
constexpr float kNorteEmboscada = 38.0f;
// More mana than a troop loses in a tick of running.
constexpr int32_t kCaidaCorriendo = 40;

// The Teutoburg forest headless, with the druid and the patrol it works on held by id.
class CEscena {
public:
    CEscena() : partida(kMision) {}

    // Loads and starts the mission as the game does, steps until the player has the game and
    // takes the ids; false when it does not start or a troop is missing.
    bool Empezar() {
        if (!pasos_partida::EmpezarHastaJugar(partida)) {
            return false;
        }
        const CTropa* propio = partida.BuscarTropa(kJugador, "Druida");
        const CTropa* ronda = partida.BuscarTropa("Auxiliares", "Ronda");
        if (!propio || !ronda) {
            return false;
        }
        druida = propio->DarHandle();
        objetivo = ronda->DarHandle();
        // The patrol leaves the south path to lie in wait by the village wood, where it stands.
        return PasarHasta(kPasosEspera, [&] {
            const CTropa* tropa = Objetivo();
            return tropa && tropa->DarPosicion2D().z > kNorteEmboscada &&
                   tropa->DarControl().DarEstado() == ESTADO_QUIETO;
        });
    }
    CTropa* Tropa(int32_t id) { return pasos_partida::Tropa(partida, id); }
    CTropa* Druida() { return Tropa(druida); }
    CTropa* Objetivo() { return Tropa(objetivo); }
    // Steps until the condition holds, at most that many steps; whether it held.
    bool PasarHasta(int pasos, const std::function<bool()>& condicion) {
        return pasos_partida::PasarHasta(partida, pasos, condicion);
    }
    // The druid walks at the patrol until it stands within that many cells; whether it came.
    bool Acercarse(float alcance) {
        int pasos = 0;
        return PasarHasta(kPasosEspera, [&] {
            const CTropa* propio = Druida();
            const CTropa* blanco = Objetivo();
            if (!propio || !blanco) {
                return false;
            }
            const TVector2D d = blanco->DarPosicion2D().Diferencia(propio->DarPosicion2D());
            if (d.x * d.x + d.z * d.z < alcance * alcance) {
                return true;
            }
            // A new click where the patrol now stands, now and then, as a player follows it.
            if (pasos++ % kPasosClic == 0) {
                (void)batalla_muestra::MoverTropa(&partida, kJugador, "Druida",
                                                  blanco->DarPosicion2D());
            }
            return false;
        });
    }
    // Within reach of the patrol, the druid's ability on it, or on the point where it stands,
    // as a click on it gives the order.
    bool Usar(const char* habilidad, bool enPunto) {
        const CTropa* blanco = Acercarse(kAlcance) ? Objetivo() : nullptr;
        if (!blanco) {
            return false;
        }
        const TVector2D punto = blanco->DarPosicion2D();
        const bool dada = batalla_muestra::OrdenarTropa(
            &partida, kJugador, "Druida", [&](TListaSeleccion* seleccion) {
                partida.Gestor().DarOrdenEjecutarHabilidad(habilidad, enPunto ? -1 : objetivo,
                                                            punto, 0, seleccion);
            });
        partida.Paso();
        return dada;
    }
    // Whether the druid's order is done: he stands, his ability's action over.
    bool DruidaLibre() {
        const CTropa* tropa = Druida();
        return tropa && tropa->DarHabilidadAccion() == nullptr &&
               tropa->DarControl().DarEstado() == ESTADO_QUIETO;
    }
    // The player's troops of the forest's wolves.
    int32_t BuscarLobos() {
        int32_t encontrada = -1;
        CCivilizacion* civilizacion = partida.Mundo().BuscarObjetoPorNombre(kJugador);
        for (CIteradorLista<CTropa*> it(&civilizacion->DarTropas()); !it.Terminado();
             it.Siguiente()) {
            const TDefUnidad* tipo = it.DarElemento()->DarDefUnidad();
            if (tipo && tipo->base == NombreInterno("LOBO")) {
                encontrada = it.DarElemento()->DarHandle();
            }
        }
        return encontrada;
    }

    CPartidaBatalla partida;
    int32_t druida = -1;
    int32_t objetivo = -1;
};

class RecorridoDruidaTest : public ::testing::Test {
protected:
    // Plays the scene twice from the mission's start; both games end in the same world bytes.
    void JugarDosVeces(const std::function<void(CEscena&)>& escena) {
        pasos_partida::JugarDosVeces<CEscena>(raiz.DarRaiz() + "/mundo.sav", [&](CEscena& juego) {
            ASSERT_TRUE(juego.Empezar()) << "the mission did not start with the druid and the patrol";
            escena(juego);
        });
    }

    CRaizMisionMuestra raiz{"recorrido_druida",
                            {"Misiones/Barbaros/Barbaros01.MSS", "Misiones/Barbaros/Barbaros01.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

// The druid walks out of the north wood to within reach of the patrol, prays and blinds it: for a
// while it sees one cell instead of its sixteen.
TEST_F(RecorridoDruidaTest, TheDruidBlindsThePatrolWhichThenSeesASingleCell) {
    JugarDosVeces([&](CEscena& juego) {
        ASSERT_GT(juego.Objetivo()->DarRadioVision(), 8);
        ASSERT_TRUE(juego.Usar("CEGAR_TROPA", false));
        ASSERT_TRUE(juego.PasarHasta(kPasosEspera, [&] {
            const CTropa* ronda = juego.Objetivo();
            return ronda && ronda->TieneVisionBloqueada();
        })) << "the patrol never went blind";
        EXPECT_EQ(juego.Objetivo()->DarRadioVision(), 1);
    });
}

// The druid clouds the ground where the patrol lies: the patrol, inside, sees two cells.
TEST_F(RecorridoDruidaTest, TheDruidsCloudLeavesThePatrolInsideItTwoCellsOfSight) {
    JugarDosVeces([&](CEscena& juego) {
        ASSERT_TRUE(juego.Usar("CEGAR_ZONA", true));
        ASSERT_TRUE(juego.PasarHasta(kPasosEspera, [&] {
            const CTropa* ronda = juego.Objetivo();
            return ronda && ronda->EnZonaCegadoraAjena();
        })) << "no cloud came over the patrol";
        EXPECT_EQ(juego.Objetivo()->DarRadioVision(), 2);
    });
}

// The druid calls the wolves of the wood onto the patrol: a pack of the player's comes out of the
// wood beside it.
TEST_F(RecorridoDruidaTest, TheDruidCallsTheWolvesOutOfTheWoodBesideThePatrol) {
    JugarDosVeces([&](CEscena& juego) {
        ASSERT_EQ(juego.BuscarLobos(), -1);
        ASSERT_TRUE(juego.Usar("CRIATURAS_BOSQUE", false));
        int32_t lobos = -1;
        ASSERT_TRUE(juego.PasarHasta(kPasosEspera, [&] { return (lobos = juego.BuscarLobos()) != -1; }))
            << "no wolves came out of the wood";
        const CTropa* manada = juego.Tropa(lobos);
        const CTropa* ronda = juego.Objetivo();
        ASSERT_NE(manada, nullptr);
        ASSERT_NE(ronda, nullptr);
        // One wolf for every fifty points of the druid's full mana.
        EXPECT_EQ(manada->DarUnidades().DarNumElementos(), 3);
        const TVector2D d = manada->DarPosicion2D().Diferencia(ronda->DarPosicion2D());
        EXPECT_LT(d.x * d.x + d.z * d.z, kAlcance * kAlcance) << "the wolves came out far away";
    });
}

// The druid prays against the patrol and, the prayer done, half its mana is gone at once (all of
// it, when it had less).
TEST_F(RecorridoDruidaTest, TheDruidsPrayerTakesHalfThePatrolsManaAtOnce) {
    JugarDosVeces([&](CEscena& juego) {
        const int32_t completo = juego.Objetivo()->DarManaMaximoCompleto();
        ASSERT_GT(completo, 0);
        ASSERT_TRUE(juego.Usar("REZAR_ROBAR", false));
        // The largest fall of the patrol's mana from one tick to the next, and what it had.
        int32_t mayorCaida = 0;
        int32_t antesDeCaer = 0;
        int32_t anterior = juego.Objetivo()->DarMana();
        ASSERT_TRUE(juego.PasarHasta(kPasosEspera, [&] {
            const CTropa* ronda = juego.Objetivo();
            if (ronda && anterior - ronda->DarMana() > mayorCaida) {
                mayorCaida = anterior - ronda->DarMana();
                antesDeCaer = anterior;
            }
            anterior = ronda ? ronda->DarMana() : anterior;
            return juego.DruidaLibre();
        })) << "the druid never ended his prayer";
        // Half the full mana, or all it had when it had less; running costs far less a tick.
        EXPECT_GT(mayorCaida, kCaidaCorriendo) << "the prayer took no mana";
        EXPECT_GE(mayorCaida, std::min(antesDeCaer, completo * 2 / 5))
            << "the prayer took less than half the mana";
    });
}

}  // namespace
