// The Cherusci's own abilities in the Teutoburg forest, played from the mission file as the game
// loads it, with the player's orders given through the game's order manager as a click gives
// them and the Romans and their auxiliaries left to themselves:
// - the scout throws his net over the auxiliary archers by Aliso, who are then held;
// - the warriors, fighting the second cohort, go into their frenzy: it costs them their mana and
//   they move faster;
// - the archers behind the north wood, shooting, loose their quick volleys, which drain their mana
//   while they last.
// Every troop is held by its id and looked up at each use; every wait has a bound; each scene is
// played twice and both games end in the same world bytes.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefHabilidad.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/combat/PasosPartida.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kMision = "Misiones\\Barbaros\\Barbaros01.MSS";
constexpr const char* kJugador = "Queruscos";
// The most any scene waits for a step.
constexpr int kPasosEspera = 900;
// How often the player clicks again while an order has not taken.
constexpr int kPasosClic = 15;
// Less than the quick volleys cost a step, more than a troop at rest gets back in one.
constexpr int32_t kGastoVolea = 10;

// The Teutoburg forest headless, with a Cherusci band and the enemy it works on held by id.
class CEscena {
public:
    CEscena() : partida(kMision) {}

    // Loads and starts the mission as the game does, steps until the player has the game and
    // takes the ids; false when it does not start or a troop is missing.
    bool Empezar(const char* banda, const char* civilizacion, const char* enemiga) {
        if (!pasos_partida::EmpezarHastaJugar(partida)) {
            return false;
        }
        const CTropa* propia = partida.BuscarTropa(kJugador, banda);
        const CTropa* otra = partida.BuscarTropa(civilizacion, enemiga);
        if (!propia || !otra) {
            return false;
        }
        nombre = banda;
        idBanda = propia->DarHandle();
        idEnemiga = otra->DarHandle();
        return true;
    }
    CTropa* Banda() { return pasos_partida::Tropa(partida, idBanda); }
    CTropa* Enemiga() { return pasos_partida::Tropa(partida, idEnemiga); }
    // Steps until the condition holds, at most that many steps; whether it held.
    bool PasarHasta(const std::function<bool()>& condicion) {
        return pasos_partida::PasarHasta(partida, kPasosEspera, condicion);
    }
    // The band's ability, on the enemy or (with enEnemiga false) on the ground where the band
    // stands, as a click gives it.
    bool Usar(const char* habilidad, bool enEnemiga) {
        const CTropa* propia = Banda();
        if (!propia) {
            return false;
        }
        const TVector2D punto = propia->DarPosicion2D();
        return batalla_muestra::OrdenarTropa(
            &partida, kJugador, nombre, [&](TListaSeleccion* seleccion) {
                partida.Gestor().DarOrdenEjecutarHabilidad(habilidad, enEnemiga ? idEnemiga : -1,
                                                            punto, 0, seleccion);
            });
    }
    // The band's ability, clicked again now and then while the band is not at an action, until
    // the condition holds; whether it did.
    bool UsarHasta(const char* habilidad, bool enEnemiga, const std::function<bool()>& condicion) {
        int pasos = 0;
        return PasarHasta([&] {
            if (condicion()) {
                return true;
            }
            const CTropa* propia = Banda();
            if (pasos++ % kPasosClic == 0 && propia && !propia->DarControl().DarAccion()) {
                (void)Usar(habilidad, enEnemiga);
            }
            return false;
        });
    }
    bool Atacar() {
        return batalla_muestra::AtacarEnte(&partida, kJugador, nombre, idEnemiga);
    }

    CPartidaBatalla partida;
    const char* nombre = nullptr;
    int32_t idBanda = -1;
    int32_t idEnemiga = -1;
};

class RecorridoQueruscosTest : public ::testing::Test {
protected:
    // Plays the scene twice from the mission's start with that band and that enemy; both games
    // end in the same world bytes.
    void JugarDosVeces(const char* banda, const char* civilizacion, const char* enemiga,
                       const std::function<void(CEscena&)>& escena) {
        pasos_partida::JugarDosVeces<CEscena>(raiz.DarRaiz() + "/mundo.sav", [&](CEscena& juego) {
            ASSERT_TRUE(juego.Empezar(banda, civilizacion, enemiga))
                << "the mission did not start with " << banda << " and " << enemiga;
            escena(juego);
        });
    }

    CRaizMisionMuestra raiz{"recorrido_queruscos",
                            {"Misiones/Barbaros/Barbaros01.MSS", "Misiones/Barbaros/Barbaros01.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

// The scout, a few steps from the auxiliary archers who come out by Aliso, throws his net over
// them: they are held, and the net cost him two fifths of his mana.
TEST_F(RecorridoQueruscosTest, TheScoutsNetHoldsTheAuxiliaryArchers) {
    JugarDosVeces("ExploradorQuerusco", "Auxiliares", "ArquerosAliso", [](CEscena& juego) {
        const int32_t lleno = juego.Banda()->DarManaMaximoCompleto();
        int32_t menor = juego.Banda()->DarMana();
        ASSERT_TRUE(juego.UsarHasta("RED", true, [&] {
            const CTropa* arqueros = juego.Enemiga();
            if (const CTropa* explorador = juego.Banda()) {
                menor = std::min(menor, explorador->DarMana());
            }
            return arqueros && arqueros->EstaAtrapada();
        })) << "the archers were never held by a net";
        // Two fifths of it, less what he got back while the net flew.
        EXPECT_LE(menor, lleno - lleno / 3) << "the net cost nothing";
    });
}

// The warriors, sent at the second cohort, go into their frenzy once they fight it: it takes
// three fifths of their mana at once and they move a fifth faster.
TEST_F(RecorridoQueruscosTest, TheWarriorsFrenzyCostsTheirManaAndSpeedsThem) {
    JugarDosVeces("Guerreros", "Romanos", "SegundaCohorte", [](CEscena& juego) {
        ASSERT_TRUE(juego.Atacar());
        ASSERT_TRUE(juego.PasarHasta([&] {
            const CTropa* guerreros = juego.Banda();
            return guerreros && guerreros->DarComportamiento()->EstaEnCombate();
        })) << "the warriors never fought the cohort";
        const float velocidad = juego.Banda()->DarVelocidad();
        const int32_t mana = juego.Banda()->DarMana();
        const int32_t maximo = juego.Banda()->DarManaMaximo();
        ASSERT_TRUE(juego.UsarHasta("FRENESI", false, [&] {
            const CTropa* guerreros = juego.Banda();
            return guerreros && guerreros->TieneHabilidadActiva("FRENESI");
        })) << "the frenzy never came";
        const CTropa* guerreros = juego.Banda();
        ASSERT_NE(guerreros, nullptr);
        EXPECT_LE(guerreros->DarMana(), mana - maximo * 3 / 5 + maximo / 10)
            << "the frenzy cost too little mana";
        EXPECT_NEAR(guerreros->DarVelocidad(), velocidad * 1.2f, velocidad * 0.01f);
    });
}

// The archers behind the north wood shoot at the horsemen who come at them; standing and shooting,
// they loose their quick volleys, which drain their mana every step while they last.
TEST_F(RecorridoQueruscosTest, TheArchersQuickVolleysDrainTheirMana) {
    JugarDosVeces("Arqueros", "Romanos", "Equites", [](CEscena& juego) {
        ASSERT_TRUE(juego.PasarHasta([&] {
            const CTropa* arqueros = juego.Banda();
            return arqueros && arqueros->DarComportamiento()->DarIdObjetivoActual() != -1 &&
                   arqueros->DarControl().DarEstado() == ESTADO_QUIETO;
        })) << "the archers never stood and shot";
        ASSERT_TRUE(juego.UsarHasta("DISPARO_RAPIDO", false, [&] {
            const CTropa* arqueros = juego.Banda();
            return arqueros && arqueros->TieneHabilidadActiva("DISPARO_RAPIDO");
        })) << "the quick volleys never came";
        const int32_t antes = juego.Banda()->DarMana();
        juego.partida.Paso();
        const CTropa* arqueros = juego.Banda();
        ASSERT_NE(arqueros, nullptr);
        ASSERT_TRUE(arqueros->TieneHabilidadActiva("DISPARO_RAPIDO")) << "the volleys stopped at once";
        // Fifteen a step, less what the troop's rest gives back.
        EXPECT_LE(arqueros->DarMana(), antes - kGastoVolea) << "the volleys cost too little";
    });
}

}  // namespace
