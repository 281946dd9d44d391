// The priests', hunters' and marksmen's abilities act in the shipped games, each played from its
// mission file as the game loads it, with the player's orders given through the game's order
// path and the computer's troops left to themselves:
// - at the ford, the Germanic hunter in Rome's pay throws his net over the Gallic warriors
//   marching across, who then stand held where they are;
// - at the ford, the medic prays for the cohort that ran itself out of breath, passing it mana
//   faster than it regains it alone, and then prays for itself until its own mana is full;
// - at the ford, the centurion binds the cohort standing in his range from his first rank, and
//   his rally doubles the mana it regains;
// - at the ford, the catapult loaded with grapeshot throws a fan of stones at once;
// - at the ford, the Parthian riders sent off under the parting shot shoot back as they ride away;
// - on the Egyptian road, the Nubian archers dip their arrows by themselves when the Roman cohort
//   comes at them: Roman soldiers are poisoned, and every hit drains the cohort's mana;
// - in the first mission, the scout walking through the forest north of the camp startles a
//   flock of birds out of it;
// - at the ford, the Gallic warriors throw their bolas by themselves at the infantry they close
//   with, and the Roman soldiers fall entangled;
// - at the ford, the medic's kit frees the entangled soldiers of a Roman troop at once.
// Every troop is held by its id and looked up at each use; windows are short and every wait has
// a bound; each scene is played twice and both games end in the same world bytes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "tests/combat/PasosPartida.h"
#include "combat/actions/AccionHabilidadBase.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "movement/Proyectil.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Critter.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/NombresInternos.h"

namespace {

using batalla_muestra::CPartidaBatalla;

constexpr const char* kVado = "Misiones\\Batalla\\Vado.MSS";
constexpr const char* kEgipcios = "Misiones\\Egipcios\\Egipcios01.MSS";
constexpr const char* kRomanos01 = "Misiones\\Romanos\\Romanos01.MSS";


// A shipped mission played headless, its troops looked up by side and name and then by id.
class CJuego {
public:
    explicit CJuego(const char* mision) : partida(mision) {}

    // Loads and starts the mission as the game does and steps until the player has the game.
    bool Empezar() { return pasos_partida::EmpezarHastaJugar(partida); }
    // Starts the mission and answers the ids of the troops named by side and name, in order;
    // empty when the game does not start or a troop is missing.
    std::vector<int32_t> Empezar(
        std::initializer_list<std::pair<const char*, const char*>> tropas) {
        std::vector<int32_t> ids;
        if (!Empezar()) {
            return ids;
        }
        for (const auto& [civilizacion, nombre] : tropas) {
            CTropa* tropa = partida.BuscarTropa(civilizacion, nombre);
            if (!tropa) {
                return {};
            }
            ids.push_back(tropa->DarHandle());
        }
        return ids;
    }
    CTropa* Tropa(int32_t id) { return pasos_partida::Tropa(partida, id); }
    // Steps until the condition holds, at most that many steps; whether it held.
    bool PasarHasta(int pasos, const std::function<bool()>& condicion) {
        return pasos_partida::PasarHasta(partida, pasos, condicion);
    }
    void Pasar(int pasos) {
        for (int i = 0; i < pasos; i++) {
            partida.Paso();
        }
    }
    float Distancia(int32_t a, int32_t b) {
        const CTropa* ta = Tropa(a);
        const CTropa* tb = Tropa(b);
        if (!ta || !tb) {
            return 1e9f;
        }
        const TVector2D d = ta->DarPosicion2D().Diferencia(tb->DarPosicion2D());
        return std::sqrt(d.x * d.x + d.z * d.z);
    }

    // The player's orders, with the troop alone selected, as the interface gives them.
    void Mover(int32_t id, TVector2D punto, bool correr) {
        Seleccionar(id, [&](TListaSeleccion* s) {
            partida.Gestor().DarOrdenMoverTropas(punto, correr ? 1 : 0, -1, 0.0f, -1.0f, s);
        });
    }
    void Atacar(int32_t id, int32_t objetivo) {
        Seleccionar(id,
                    [&](TListaSeleccion* s) { partida.Gestor().DarOrdenAtacar(objetivo, 0, s); });
    }
    void UsarHabilidad(int32_t id, const char* habilidad, int32_t objetivo, TVector2D punto) {
        Seleccionar(id, [&](TListaSeleccion* s) {
            partida.Gestor().DarOrdenEjecutarHabilidad(habilidad, objetivo, punto, 0, s);
        });
    }
    // The troop runs to each point in turn, going on as soon as it is within a cell of it; false
    // when it does not get there.
    bool CorrerPor(int32_t id, std::initializer_list<TVector2D> puntos) {
        for (const TVector2D& punto : puntos) {
            Mover(id, punto, true);
            if (!PasarHasta(600, [&] {
                    const CTropa* t = Tropa(id);
                    const TVector2D d = t ? t->DarPosicion2D().Diferencia(punto) : TVector2D{};
                    return t && d.x * d.x + d.z * d.z < 1.0f;
                })) {
                return false;
            }
        }
        return true;
    }
    bool Moviendose(int32_t id) {
        const CTropa* tropa = Tropa(id);
        return tropa && tropa->DarControl().DarEstado() == ESTADO_MOVER;
    }
    // Whether the troop is quiet, its orders done.
    bool Quieta(int32_t id) {
        const CTropa* tropa = Tropa(id);
        return tropa && tropa->DarControl().DarEstado() == ESTADO_QUIETO;
    }
    int32_t TipoAccion(int32_t id) {
        const CTropa* tropa = Tropa(id);
        return tropa ? tropa->DarControl().DarTipoAccion() : -1;
    }
    int32_t Mana(int32_t id) {
        const CTropa* tropa = Tropa(id);
        return tropa ? tropa->DarMana() : -1;
    }
    // Adds to the list the soldiers of the side that an effect of that ability holds paralysed,
    // each once.
    void AnotarParalizados(const char* civilizacion, const char* habilidad,
                           std::vector<int32_t>* ids) {
        const TDefHabilidad* def = BuscarDefHabilidad(DarNombreHabilidad(habilidad));
        CCivilizacion* civ = partida.Mundo().BuscarObjetoPorNombre(civilizacion);
        for (auto* t = def && civ ? civ->DarTropas().DarCabeza() : nullptr; t; t = t->siguiente) {
            for (auto* n = t->elemento->DarUnidades().DarCabeza(); n; n = n->siguiente) {
                const int32_t id = n->elemento->DarHandle();
                if (n->elemento->EstaParalizada() && n->elemento->TieneEfecto(def) &&
                    std::find(ids->begin(), ids->end(), id) == ids->end()) {
                    ids->push_back(id);
                }
            }
        }
    }
    int Paralizados(int32_t id) {
        const CTropa* tropa = Tropa(id);
        int cuenta = 0;
        for (auto* n = tropa ? tropa->DarUnidades().DarCabeza() : nullptr; n; n = n->siguiente) {
            cuenta += n->elemento->EstaParalizada() ? 1 : 0;
        }
        return cuenta;
    }
    // The battle's recorded orders that send both sides at each other at the start.
    void OrdenesBatalla() {
        for (const batalla_muestra::TOrdenBatalla& orden : batalla_muestra::kOrdenes) {
            if (batalla_muestra::OrdenDeSalida(orden)) {
                ASSERT_TRUE(batalla_muestra::DarOrden(&partida, orden));
            }
        }
    }

    CPartidaBatalla partida;

private:
    template <typename F>
    void Seleccionar(int32_t id, F orden) {
        TListaSeleccion seleccion;
        TEntradaSeleccion entrada{id, ENTRADA_TROPA};
        (void)seleccion.Anyadir(&entrada);
        orden(&seleccion);
        seleccion.Vaciar();
        partida.Paso();
    }
};

class RecorridoHabilidadesTest : public ::testing::Test {
protected:
    // Plays the scene twice from the mission's start; both games end in the same world bytes.
    void JugarDosVeces(const char* mision, const std::function<void(CJuego&)>& escena) {
        pasos_partida::JugarDosVeces<CJuego>(raiz.DarRaiz() + "/mundo.sav", escena, mision);
    }

    CRaizMisionMuestra raiz{
        "recorrido_habilidades",
        {"Misiones/Batalla/Vado.MSS", "Misiones/Batalla/Vado.scr",
         "Misiones/Egipcios/Egipcios01.MSS", "Misiones/Egipcios/Egipcios01.scr"}};
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
};

// The battle starts; the hunter walks to the ford's edge and nets the warriors marching at the
// cohort; the net lies on them and holds them where they stand for a good while.
TEST_F(RecorridoHabilidadesTest, TheHunterAtTheFordNetsTheGallicWarriorsWhoThenStandHeld) {
    JugarDosVeces(kVado, [&](CJuego& juego) {
        const std::vector<int32_t> ids =
            juego.Empezar({{"Romanos", "Explorador"}, {"Barbaros", "Guerreros"}});
        ASSERT_EQ(ids.size(), 2u);
        const int32_t cazador = ids[0];
        const int32_t guerreros = ids[1];
        // The battle's orders send both sides at each other; the hunter waits at the ford's edge.
        ASSERT_NO_FATAL_FAILURE(juego.OrdenesBatalla());
        // He runs there, as a player sends him ahead of the lines: the net falls on the warriors
        // before the Roman line closes on them, and they outlive the window it is watched in.
        juego.Mover(cazador, {21.0f, 31.0f}, true);
        ASSERT_TRUE(juego.PasarHasta(600, [&] {
            return juego.Distancia(cazador, guerreros) < 9.0f;
        })) << "the hunter never came within a net's throw of the warriors";
        juego.UsarHabilidad(cazador, "RED", guerreros, {0.0f, 0.0f});
        EXPECT_EQ(juego.TipoAccion(cazador), ACCION_RED) << "the net order was refused";
        ASSERT_TRUE(juego.PasarHasta(300, [&] {
            const CTropa* t = juego.Tropa(guerreros);
            return t && t->EstaAtrapada();
        })) << "no net came to hold the warriors";
        const TVector2D sujetos = juego.Tropa(guerreros)->DarPosicion2D();
        int retenidos = 0;
        float desplazamiento = 0.0f;
        bool caidos = false;
        for (int i = 0; i < 30; i++) {
            const CTropa* t = juego.Tropa(guerreros);
            // A troop cut down under the net was never let go: that is no release.
            caidos = !t;
            if (!t || !t->EstaAtrapada() || !t->DarControl().EstaBloqueado()) {
                break;
            }
            const TVector2D d = t->DarPosicion2D().Diferencia(sujetos);
            desplazamiento = std::max(desplazamiento, std::sqrt(d.x * d.x + d.z * d.z));
            retenidos++;
            juego.Pasar(1);
        }
        ASSERT_FALSE(caidos) << "the warriors fell under the net after " << retenidos
                             << " steps: the scene no longer shows how long it holds";
        EXPECT_GE(retenidos, 25) << "the net let the warriors go at once";
        EXPECT_LT(desplazamiento, 0.3f) << "the netted warriors walked on";
    });
}

// The cohort runs behind the medic and stands out of breath; the medic's prayer for it passes it
// mana beyond what it regains by itself, and the medic, spent, prays until its own mana is full.
TEST_F(RecorridoHabilidadesTest, TheMedicAtTheFordPraysManaIntoTheCohortAndThenIntoItself) {
    JugarDosVeces(kVado, [&](CJuego& juego) {
        const std::vector<int32_t> ids =
            juego.Empezar({{"Romanos", "Medico"}, {"Romanos", "Cohorte"}});
        ASSERT_EQ(ids.size(), 2u);
        const int32_t medico = ids[0];
        const int32_t cohorte = ids[1];
        // Past the second levy's wing (slingers, horse archers, Parthians) and out of the Gauls'
        // reach, which drew the cohort into a fight across the ford; the medic walks beside it.
        juego.Mover(medico, {12.0f, 39.0f}, false);
        ASSERT_TRUE(juego.CorrerPor(cohorte, {{12.0f, 42.0f}, {6.0f, 42.0f}, {12.0f, 42.0f}}));
        ASSERT_TRUE(juego.PasarHasta(200, [&] { return !juego.Moviendose(cohorte); }));
        const CTropa* c = juego.Tropa(cohorte);
        ASSERT_TRUE(c);
        const int32_t maximo = c->DarManaMaximo();
        const int32_t propia = c->DarRecuperacionMana();
        ASSERT_LT(juego.Mana(cohorte), maximo - 100) << "running cost the cohort no mana";

        juego.UsarHabilidad(medico, "REZAR_PROJIMO", cohorte, {0.0f, 0.0f});
        ASSERT_EQ(juego.TipoAccion(medico), ACCION_REZAR_PROJIMO) << "the prayer order was refused";
        const int32_t antes = juego.Mana(cohorte);
        constexpr int kPasosOracion = 15;
        juego.Pasar(kPasosOracion);
        // Its own regaining, plus at least two thirds of the medic's gift.
        EXPECT_GE(juego.Mana(cohorte) - antes, kPasosOracion * (propia + 2))
            << "the prayer passed the cohort no mana";

        ASSERT_TRUE(juego.PasarHasta(
            300, [&] { return juego.TipoAccion(medico) != ACCION_REZAR_PROJIMO; }));
        const CTropa* m = juego.Tropa(medico);
        ASSERT_TRUE(m);
        const int32_t manaMedico = m->DarMana();
        ASSERT_LT(manaMedico, m->DarManaMaximo())
            << "praying for the cohort cost the medic nothing";
        juego.UsarHabilidad(medico, "REZAR", -1, {0.0f, 0.0f});
        ASSERT_EQ(juego.TipoAccion(medico), ACCION_REZAR) << "the medic's own prayer was refused";
        ASSERT_TRUE(juego.PasarHasta(400, [&] { return juego.TipoAccion(medico) != ACCION_REZAR; }))
            << "the medic never ended its prayer";
        m = juego.Tropa(medico);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->DarMana(), m->DarManaMaximo()) << "the prayer ended before the mana was full";
    });
}

// The cohort runs out of breath on the open ground behind the lines, where its centurion walks to
// it; standing in his range, the cohort is bound to him from his first rank, and once he rallies
// it, it regains its mana at twice the pace.
TEST_F(RecorridoHabilidadesTest, TheCenturionsRallyAtTheFordDoublesTheCohortsRegaining) {
    JugarDosVeces(kVado, [&](CJuego& juego) {
        const std::vector<int32_t> ids =
            juego.Empezar({{"Romanos", "Centurion"}, {"Romanos", "Cohorte"}});
        ASSERT_EQ(ids.size(), 2u);
        const int32_t centurion = ids[0];
        const int32_t cohorte = ids[1];
        // Past the second levy's wing and out of the Gauls' reach, as the medic's run. The
        // centurion waits further back than the cohort: a soldier that falls or shoots one down
        // within his range raises him a rank, and a new rank ends the binding until his next
        // look around, which would cut into the windows below.
        juego.Mover(centurion, {6.0f, 46.0f}, false);
        ASSERT_TRUE(juego.CorrerPor(cohorte, {{12.0f, 42.0f}, {6.0f, 42.0f}, {12.0f, 42.0f}}));
        ASSERT_TRUE(juego.PasarHasta(200, [&] {
            return !juego.Moviendose(cohorte) && !juego.Moviendose(centurion);
        }));
        const CUnidad* jefe = juego.Tropa(centurion)->DarUnidadEspecial(ESPECIAL_CENTURION);
        ASSERT_TRUE(jefe);
        const int32_t idJefe = jefe->DarHandle();
        ASSERT_TRUE(juego.PasarHasta(160, [&] {
            const CTropa* c = juego.Tropa(cohorte);
            return c && (c->DarFlags() & FLAG_TROPA_VINCULADA) != 0 &&
                   c->DarIdUnidadVinculada() == idJefe;
        })) << "the centurion never bound the cohort standing in his range";
        ASSERT_LT(juego.Mana(cohorte), juego.Tropa(cohorte)->DarManaMaximo() - 150)
            << "running cost the cohort no mana";
        constexpr int kPasos = 20;
        const int32_t inicio = juego.Mana(cohorte);
        juego.Pasar(kPasos);
        const int32_t sola = juego.Mana(cohorte) - inicio;
        juego.UsarHabilidad(centurion, "ACELERAR_RECUPERACION_MANA", -1, {0.0f, 0.0f});
        ASSERT_TRUE(juego.Tropa(centurion)->TieneHabilidadActiva(
            NombreInterno("ACELERAR_RECUPERACION_MANA")))
            << "the rally order was refused";
        const int32_t antes = juego.Mana(cohorte);
        juego.Pasar(kPasos);
        const int32_t arengada = juego.Mana(cohorte) - antes;
        const CTropa* c = juego.Tropa(cohorte);
        ASSERT_TRUE(c && c->DarIdUnidadVinculada() == idJefe)
            << "the binding lapsed in the windows: the centurion rose a rank or the cohort left him";
        EXPECT_GE(sola, kPasos);
        EXPECT_GE(arengada, sola * 2) << "the rally did not speed the cohort's regaining";
    });
}

// Cells from which the Parthian riders shoot at a troop they were sent at.
constexpr float kTiroPartos = 14.0f;

// The Parthian riders ride up to the Gauls crossing the ford; at the player's order they turn to
// the parting shot and are sent back west: riding away, they shoot over their shoulders at the
// warriors behind them.
TEST_F(RecorridoHabilidadesTest, TheParthiansRidingAwayFromTheFordShootBackAtTheGauls) {
    JugarDosVeces(kVado, [&](CJuego& juego) {
        const std::vector<int32_t> ids = juego.Empezar(
            {{"Romanos", "Partos"}, {"Barbaros", "Guerreros"}, {"Barbaros", "Hacheros"},
             {"Barbaros", "Espadones"}, {"Barbaros", "Guerreros2"}, {"Barbaros", "Jinetes"},
             {"Barbaros", "Jefe"}});
        ASSERT_EQ(ids.size(), 7u);
        const int32_t partos = ids[0];
        // How far the nearest of the Gauls' fighting troops is.
        const auto cercania = [&] {
            float menor = 1e9f;
            for (size_t i = 1; i < ids.size(); i++) {
                menor = std::min(menor, juego.Distancia(partos, ids[i]));
            }
            return menor;
        };
        // Sent at the warriors, the riders close to their shot wherever the warriors stand: at the
        // ford they stop to throw their bolas at the Roman infantry and no longer come at a rider
        // waiting on the bank.
        juego.Atacar(partos, ids[1]);
        ASSERT_TRUE(juego.PasarHasta(400, [&] { return cercania() < kTiroPartos; }))
            << "the riders never came within their shot of the Gauls";
        juego.UsarHabilidad(partos, "DISPARO_PARTHO", -1, {0.0f, 0.0f});
        ASSERT_TRUE(juego.Tropa(partos)->TieneHabilidadActiva(NombreInterno("DISPARO_PARTHO")))
            << "the parting shot order was refused";
        juego.Mover(partos, {6.0f, 40.0f}, false);
        const float inicio = cercania();
        CMundo& mundo = juego.partida.Mundo();
        std::set<int32_t> vistos;
        int enRetirada = 0;
        float antes = inicio;
        for (int i = 0; i < 60; i++) {
            juego.Pasar(1);
            const float ahora = cercania();
            const bool alejandose = juego.Moviendose(partos) && ahora > antes;
            antes = ahora;
            for (auto* n = mundo.DarProyectilesVolando().DarCabeza(); n; n = n->siguiente) {
                const CProyectil* p = mundo.DarIndiceProyectiles().Buscar(n->elemento);
                if (p && p->DarIdTropa() == partos && vistos.insert(p->DarId()).second) {
                    enRetirada += alejandose ? 1 : 0;
                }
            }
        }
        EXPECT_GT(cercania(), inicio + 3.0f) << "the riders did not ride away";
        EXPECT_GE(enRetirada, 6) << "the riders loosed no arrows while riding away";
    });
}

// Loaded with grapeshot, the catapult's one shot at the Gallic archers leaves as a fan of stones
// in the air at once.
TEST_F(RecorridoHabilidadesTest, TheCatapultAtTheFordThrowsAFanOfGrapeshot) {
    JugarDosVeces(kVado, [&](CJuego& juego) {
        const std::vector<int32_t> ids =
            juego.Empezar({{"Romanos", "Catapulta"}, {"Barbaros", "Arqueros"}});
        ASSERT_EQ(ids.size(), 2u);
        const int32_t catapulta = ids[0];
        const int32_t arqueros = ids[1];
        juego.UsarHabilidad(catapulta, "DISPARO_METRALLA", -1, {0.0f, 0.0f});
        ASSERT_TRUE(juego.Tropa(catapulta)->TieneHabilidadActiva(NombreInterno("DISPARO_METRALLA")))
            << "the grapeshot order was refused";
        juego.Atacar(catapulta, arqueros);
        CMundo& mundo = juego.partida.Mundo();
        int maximo = 0;
        for (int i = 0; i < 400 && maximo < 11; i++) {
            int enVuelo = 0;
            for (auto* n = mundo.DarProyectilesVolando().DarCabeza(); n; n = n->siguiente) {
                const CProyectil* p = mundo.DarIndiceProyectiles().Buscar(n->elemento);
                CEnte* tirador = p ? mundo.DarTablaEntes().BuscarHandle(p->DarIdUnidad()) : nullptr;
                const CUnidad* u = tirador ? tirador->ComoUnidad() : nullptr;
                enVuelo += u && u->DarTropa() && u->DarTropa()->DarHandle() == catapulta ? 1 : 0;
            }
            maximo = std::max(maximo, enVuelo);
            juego.Pasar(1);
        }
        EXPECT_GE(maximo, 11) << "the catapult threw no fan of stones";
    });
}

// The Roman cohort walks up to the Nubian archers by the road; they dip their arrows by themselves:
// Roman soldiers are poisoned, and the hits drain the cohort's mana, which it had full.
TEST_F(RecorridoHabilidadesTest, TheNubianArchersPoisonAndDrainTheRomanCohortThatComesAtThem) {
    JugarDosVeces(kEgipcios, [&](CJuego& juego) {
        const std::vector<int32_t> ids = juego.Empezar({{"Romanos", "Cohorte"}});
        ASSERT_EQ(ids.size(), 1u);
        const int32_t cohorte = ids[0];
        ASSERT_EQ(juego.Mana(cohorte), juego.Tropa(cohorte)->DarManaMaximo());
        // Walking costs no mana: whatever the cohort loses, the arrows took.
        juego.Mover(cohorte, {44.0f, 34.0f}, false);
        std::vector<int32_t> envenenados;
        // Below its maximum, which falls with every soldier lost.
        int32_t deficit = 0;
        (void)juego.PasarHasta(1500, [&] {
            const CTropa* c = juego.Tropa(cohorte);
            if (!c) {
                return true;
            }
            for (auto* n = c->DarUnidades().DarCabeza(); n; n = n->siguiente) {
                const int32_t id = n->elemento->DarHandle();
                if (n->elemento->EstaEnvenenada() &&
                    std::find(envenenados.begin(), envenenados.end(), id) == envenenados.end()) {
                    envenenados.push_back(id);
                }
            }
            deficit = std::max(deficit, c->DarManaMaximo() - c->DarMana());
            return envenenados.size() >= 3 && deficit > 40;
        });
        EXPECT_GE(envenenados.size(), 3u) << "the Nubians poisoned no Roman soldiers";
        EXPECT_GT(deficit, 40) << "the hits drained no mana";
    });
}

// The scout crosses the forest north of the Roman camp back and forth; the forest releases a
// flock of its climate's birds (of the bird kind) over him.
TEST_F(RecorridoHabilidadesTest, TheScoutCrossingTheFirstMissionsForestStartlesAFlockOfBirds) {
    JugarDosVeces(kRomanos01, [&](CJuego& juego) {
        const std::vector<int32_t> ids = juego.Empezar({{"Romanos", "Explorador"}});
        ASSERT_EQ(ids.size(), 1u);
        const int32_t explorador = ids[0];
        CMundo& mundo = juego.partida.Mundo();
        const auto pajaros = [&] {
            int cuenta = 0;
            for (auto* n = mundo.DarCritters().DarCabeza(); n; n = n->siguiente) {
                const TDefUnidad* tipo = n->elemento->DarDefUnidad();
                const TVector2D d =
                    n->elemento->DarPosicion2D().Diferencia(CrearVector2D(11.0f, 53.0f));
                cuenta +=
                    tipo && tipo->base == NombreInterno("PAJARO") && d.x * d.x + d.z * d.z < 100.0f
                        ? 1
                        : 0;
            }
            return cuenta;
        };
        ASSERT_EQ(pajaros(), 0) << "birds over the forest before anyone walked in";
        const TVector2D extremos[] = {{11.0f, 58.0f}, {11.0f, 48.0f}};
        for (int cruce = 0; cruce < 6 && pajaros() == 0; cruce++) {
            juego.Mover(explorador, extremos[cruce % 2], false);
            juego.Pasar(5);
            (void)juego.PasarHasta(900, [&] { return juego.Quieta(explorador) || pajaros() > 0; });
        }
        EXPECT_GE(pajaros(), 10) << "crossing the forest startled no flock";
    });
}

// The battle's orders send the Gallic warriors at the Roman infantry; closing with it they throw
// their bolas by themselves, as the battle's script lets them, and Roman soldiers fall entangled.
TEST_F(RecorridoHabilidadesTest, TheGallicWarriorsAtTheFordEntangleRomanSoldiersWithTheirBolas) {
    JugarDosVeces(kVado, [&](CJuego& juego) {
        const std::vector<int32_t> ids = juego.Empezar({{"Barbaros", "Guerreros"}});
        ASSERT_EQ(ids.size(), 1u);
        const int32_t guerreros = ids[0];
        ASSERT_NO_FATAL_FAILURE(juego.OrdenesBatalla());
        bool lanzaron = false;
        std::vector<int32_t> enredados;
        (void)juego.PasarHasta(400, [&] {
            lanzaron = lanzaron || juego.TipoAccion(guerreros) == ACCION_BOLEADORAS;
            juego.AnotarParalizados("Romanos", "BOLEADORAS", &enredados);
            return lanzaron && enredados.size() >= 5;
        });
        EXPECT_TRUE(lanzaron) << "the warriors never threw their bolas";
        EXPECT_GE(enredados.size(), 5u) << "the bolas entangled too few Roman soldiers";
    });
}

// A Roman troop stands with soldiers entangled by the Gallic bolas; the player sends the medic
// with the kit, which frees them all at once, long before the bolas would let them go, and the
// medic pays for it.
TEST_F(RecorridoHabilidadesTest, TheMedicsKitAtTheFordFreesTheSoldiersTheBolasEntangled) {
    JugarDosVeces(kVado, [&](CJuego& juego) {
        const std::vector<int32_t> ids = juego.Empezar({{"Romanos", "Medico"}});
        ASSERT_EQ(ids.size(), 1u);
        const int32_t medico = ids[0];
        ASSERT_NO_FATAL_FAILURE(juego.OrdenesBatalla());
        const char* const romanas[] = {"Cohorte", "Guardia", "Primipilo", "Gladiadores"};
        int32_t enredada = -1;
        ASSERT_TRUE(juego.PasarHasta(900, [&] {
            for (const char* nombre : romanas) {
                CTropa* t = juego.partida.BuscarTropa("Romanos", nombre);
                if (t && t->TieneEfectoHabilidad("BOLEADORAS") &&
                    juego.Paralizados(t->DarHandle()) >= 2) {
                    enredada = t->DarHandle();
                    return true;
                }
            }
            return false;
        })) << "no Roman troop had soldiers entangled";
        juego.UsarHabilidad(medico, "KIT_CURACION_EXTRA", enredada, {0.0f, 0.0f});
        ASSERT_EQ(juego.TipoAccion(medico), ACCION_KIT_CURACION_EXTRA) << "the kit order was refused";
        // Freed on the tick the medic pays, not by the bolas running out.
        bool liberados = false;
        for (int i = 0; i < 300 && !liberados &&
                        juego.TipoAccion(medico) == ACCION_KIT_CURACION_EXTRA;
             i++) {
            const int32_t antes = juego.Mana(medico);
            const int enredados = juego.Paralizados(enredada);
            juego.Pasar(1);
            liberados = enredados > 0 && juego.Paralizados(enredada) == 0 &&
                        juego.Mana(medico) < antes;
        }
        EXPECT_TRUE(liberados) << "the kit freed no entangled soldiers";
    });
}

}  // namespace
