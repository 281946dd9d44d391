// The soldier behaviours by soldier type: the slinger's wait, the great sword's sweep, the elite
// pikeman's defence when outnumbered, the German charge, the testudo, the archer's reload, the
// Parthian shot, the passive soldier, the idle countdown and the types' saved records.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/ComportamientoUnidadArquero.h"
#include "combat/ComportamientoUnidadEspadon.h"
#include "combat/ComportamientoUnidadGermana.h"
#include "combat/ComportamientoUnidadHondero.h"
#include "combat/ComportamientoUnidadInfanteriaPesada.h"
#include "combat/ComportamientoUnidadPartha.h"
#include "combat/ComportamientoUnidadPiqueroElite.h"
#include "combat/ComportamientoUnidadSinAtaque.h"
#include "defs/DefHabilidad.h"
#include "defs/DefProyectil.h"
#include "defs/Definiciones.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "tests/combat/MundoComportamientos.h"
#include "world/NombresInternos.h"

namespace {

constexpr float kPi = 3.14159265f;

// A body that keeps the names of the gestures it is asked for and changes nothing else.
class CCuerpoAnotado : public CCuerpoUnidad {
public:
    CCuerpoAnotado() : CCuerpoUnidad(kCuerpoUnidad) {}

    void PonerReposo() override { Anotar("PonerReposo"); }
    void PonerAndar() override { Anotar("PonerAndar"); }
    void Enfundar() override { Anotar("Enfundar"); }
    void Desenfundar() override { Anotar("Desenfundar"); }
    void Golpear() override { Anotar("Golpear"); }
    void GolpearEnCarga() override { Anotar("GolpearEnCarga"); }
    void Apuntar() override { Anotar("Apuntar"); }
    void Disparar() override { Anotar("Disparar"); }
    void Cargar() override { Anotar("Cargar"); }
    void Descargar() override { Anotar("Descargar"); }

    // Matches whole names, so a count of "Golpear" leaves out "GolpearEnCarga"; a test that wants
    // no stroke of either kind adds the two counts.
    int Contar(const std::string& nombre) const {
        return static_cast<int>(std::count(peticiones.begin(), peticiones.end(), nombre));
    }

    // Requests in the order they came. Tests compare the whole list when order or extra gestures
    // matter, and clear it between cases so that each count starts from zero.
    std::vector<std::string> peticiones;

private:
    void Anotar(const std::string& nombre) { peticiones.push_back(nombre); }
};

// A walk that only takes the state a walk would start; Detener ends it.
class CMovimientoQuieto : public CMovimientoUnidad {
public:
    // The soldier is not displaced: the call notes the point, ignores the wall and leaves the
    // state at 1, which is enough for code that asks DarEstado whether the soldier is walking.
    bool MoverA(const TVector2D& punto, int32_t /*idMuralla*/) override {
        destinos.push_back(punto);
        PonerEstado(1);
        return true;
    }
    // State 0 means halted. The Parthian tests compare DarEstado with 0 to learn whether a shot
    // stopped the rider.
    void Parar() override { PonerEstado(0); }

    // Stays empty as long as nobody orders a walk, which is how the charge test shows that the
    // idle rider does not close in.
    std::vector<TVector2D> destinos;
};

// Keeps periodo and ritmo as reciprocals of each other, with the period counted in rhythm ticks: 2
// seconds give a period of 2 * kTicksPorSegundoRitmo and a rate of 1 over that. The seconds must
// not be 0, because the rate divides by the period.
void PonerRitmo(TDefArma* arma, float segundos) {
    arma->periodo = segundos * kTicksPorSegundoRitmo;
    arma->ritmo = 1.0f / arma->periodo;
}

// Ground shared by all the soldier type tests: one definition for each pair in kTipos, a sword and
// a sling with known figures, and an enemy troop whose first soldier is rival. A test makes its
// own troop with De or Tirador, gets the behaviour through Como and then calls its steps by hand,
// so nothing happens between two checks except what the test itself asks for.
class TiposUnidadTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        // The types are defined before any test calls De, which asks for a troop by type name.
        for (const auto& [tipo, base] : kTipos) {
            definiciones.Unidad(tipo, base, -1, "CUADRO");
        }
        defensa = CrearDefinicion<TDanyoNombrado>();
        std::strcpy(defensa->nombre, "NORMAL");
        // The losses expected below (2 from a plain stroke, 3 and 4 from a wider sweep) go with
        // these figures and the 30 of espada. Changing either means working those numbers out
        // again.
        defensa->danyo = TDanyo{100, 100, 100, 100, 100};
        ASSERT_NE(soldado->danyosEstado.Anyadir(defensa), nullptr);
        // Has to spell the same name as the defence record above, since the formation refers to
        // its defence by name.
        std::strcpy(armada.defensa, "NORMAL");
        espada.danyo = TDanyo{30, 0, 0, 0, 0};
        PonerRitmo(&espada, 1.0f);
        auto* flecha = CrearDefinicion<TDefProyectil>();
        // The same word goes into honda.municion below; the weapon names its projectile and holds
        // no pointer to it.
        std::strcpy(flecha->nombre, "flecha");
        DarListaDefProyectiles()->Anyadir(flecha);
        honda.tipo = TIPO_DISTANCIA;
        // Tirador sets the two soldiers 6 apart, well inside this reach, so no shooting test
        // depends on a walk to get nearer.
        honda.rangoMax = 10.0f;
        std::strcpy(honda.municion, "flecha");
        PonerRitmo(&honda, 2.0f);
        tiradores.armaDistancia = &honda;
        tiradores.movilidad = MOVILIDAD_MOVIL;
        enemiga = Tropa(galia, 14.0f);
        // A failed ASSERT leaves SetUp and gtest then skips the test body, so the tests can use
        // enemiga and rival without checking them again.
        ASSERT_NE(enemiga, nullptr);
        Preparar(enemiga);
        // This is soldier 0 of enemiga. Tests that go through the troop by index rely on that:
        // Soldado(enemiga, 1) is always somebody other than rival.
        rival = Soldado(enemiga);
    }

    // A troop of four of the type at (x, 10), seen by everybody, with 1000 hit points each.
    CTropa* De(const char* tipo, float x = 10.0f) {
        // The failure is noted with EXPECT because ASSERT only works in functions that return
        // void; the null check then keeps Preparar from going through a missing troop.
        CTropa* tropa = Tropa(roma, x, tipo);
        EXPECT_NE(tropa, nullptr);
        if (tropa) {
            Preparar(tropa);
        }
        return tropa;
    }
    // Both the troop and its soldiers get the mask, as visibility is kept at the two levels. The
    // 1000 hit points let a soldier outlive several blows and make each loss readable as 1000
    // minus its life; the great sword test calls this again to heal the enemy between cases.
    static void Preparar(CTropa* tropa) {
        tropa->PonerMascaraVisibilidad(0xFFFF);
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->PonerMascaraVisibilidad(0xFFFF);
            nodo->elemento->PonerVida(1000);
        }
    }
    // The first soldier of a troop of the type that shoots with the sling's weapon from (10, 10)
    // at the rival 6 away, with a recording body.
    CUnidad* Tirador(const char* tipo, CCuerpoAnotado** cuerpo) {
        CTropa* tropa = De(tipo);
        // The formation is what gives the troop the sling: tiradores points to honda as its ranged
        // weapon, whatever type of soldier was asked for.
        tropa->PonerDefFormacion(&tiradores);
        CUnidad* tirador = Soldado(tropa);
        tirador->Colocar(10.0f, 10.0f);
        rival->Colocar(16.0f, 10.0f);
        *cuerpo = Cuerpo(tirador);
        return tirador;
    }
    // The new body is handed to the soldier and not deleted here. The returned pointer only serves
    // to read the requests while the soldier keeps that body.
    static CCuerpoAnotado* Cuerpo(CUnidad* unidad) {
        auto* cuerpo = new CCuerpoAnotado;
        unidad->PonerCuerpo(cuerpo);
        return cuerpo;
    }
    static CMovimientoQuieto* Movimiento(CUnidad* unidad) {
        auto* movimiento = new CMovimientoQuieto;
        // The walk is tied to its soldier before the soldier receives it; 0 is the success result.
        EXPECT_EQ(movimiento->Init(unidad), 0);
        unidad->PonerMovimiento(movimiento);
        return movimiento;
    }
    // The soldier's behaviour as the class its type gets.
    template <class T>
    static T* Como(CUnidad* unidad) {
        // Gives null when the type was built with another behaviour class. EXPECT notes that but
        // does not stop the test, so callers that go on to use the pointer assert it themselves.
        T* comportamiento = dynamic_cast<T*>(unidad->DarComportamiento());
        EXPECT_NE(comportamiento, nullptr) << unidad->DarDefUnidad()->tipo;
        return comportamiento;
    }
    // True as soon as one of the given bits is set. An EXPECT_FALSE over two flags therefore says
    // that neither is set, while an EXPECT_TRUE over several says that at least one is.
    static bool Con(const CComportamientoUnidad* c, uint32_t flag) { return (c->DarFlags() & flag) != 0; }

    // In each pair the first name is the one tests pass to De and the second is the base type.
    // Como then checks which class came out of it: HONDEROS, for example, has to give
    // CComportamientoUnidadHondero.
    static constexpr std::pair<const char*, const char*> kTipos[] = {
        {"HONDEROS", "HONDERO"},          {"ESPADONES", "GALO_ESPADON"},
        {"PIQUEROS", "PIQUERO_ELITE"},    {"JINETES", "CABALLERIA_GERMANA"},
        {"LEGIONARIOS", "INFANTERIA_PESADA"}, {"ARQUEROS", "ARQUERO"},
        {"PARTOS", "CABALLERIA_PARTHA"},  {"PIQUEROS_LLANOS", "PIQUERO"},
        {"CENTURIONES", "CENTURION"},     {"LIGEROS", "INFANTERIA_LIGERA"},
    };

    TDanyoNombrado* defensa = nullptr;
    TDefArma honda;
    CDefFormacion tiradores;
    CTropa* enemiga = nullptr;
    CUnidad* rival = nullptr;
};

// --- the slinger ---

TEST_F(TiposUnidadTest, ASlingerThatJustLoadedWaitsSevenToFiftyTwoUpdatesBeforeItsShot) {
    CCuerpoAnotado* cuerpo = nullptr;
    CUnidad* hondero = Tirador("HONDEROS", &cuerpo);
    CTropa* honderos = hondero->DarTropa();
    auto* comportamiento = Como<CComportamientoUnidadHondero>(hondero);
    ASSERT_NE(comportamiento, nullptr);
    std::vector<int32_t> esperas;
    for (uint32_t semilla : {1u, 77u, 4242u, 99999u, 123456u}) {
        // The seed is set right before the weapon is made ready, so that the state of the
        // generator afterwards can be compared with exactly one step from it. Neither a missing
        // draw nor a second one would pass.
        PonerSemillaAleatorio(semilla);
        comportamiento->PonerObjetivo(rival->DarHandle());
        comportamiento->ArmaPreparada();
        EXPECT_EQ(DarSemillaAleatorio(), SiguienteSemillaAleatorio(semilla)) << "one draw";
        EXPECT_EQ(cuerpo->Contar("Apuntar"), 1) << "the sling spins";
        EXPECT_TRUE(Con(comportamiento, FLAG_COMPORTAMIENTO_HONDA | FLAG_COMPORTAMIENTO_ARMA_CARGADA));
        // Read before the first update, because the updates use the countdown up.
        const int32_t espera = comportamiento->DarCuentaHonda();
        EXPECT_GE(espera, 7);
        EXPECT_LE(espera, 52);
        // Arrows of the earlier seeds may still count as in flight, so the loop looks for a change
        // from this number and not for a fixed value.
        const int32_t antes = honderos->DarComportamiento()->DarProyectilesEnVuelo();
        int actualizaciones = 0;
        // The longest legal wait needs 53 updates (52 and the one that shoots). The limit of 60
        // lies just past it, so a shot that never leaves ends in a failed comparison and not in an
        // endless loop.
        while (honderos->DarComportamiento()->DarProyectilesEnVuelo() == antes &&
               actualizaciones < 60) {
            comportamiento->Actualizar();
            actualizaciones++;
        }
        // With a wait of 7, seven updates only count down and the eighth lets the shot go.
        EXPECT_EQ(actualizaciones, espera + 1) << "the shot leaves once the wait is over";
        esperas.push_back(espera);
        // Brings the slinger back to an idle state with no flags and no noted gestures. Without
        // this the next seed would find two "Apuntar" where one is expected.
        comportamiento->DejarDeAtacar();
        comportamiento->GolpeTerminado();
        comportamiento->PonerFlags(0);
        cuerpo->peticiones.clear();
    }
    std::sort(esperas.begin(), esperas.end());
    // After sorting, the first is the shortest wait and the last the longest; if they differ, at
    // least two seeds gave different waits, which a fixed wait could not do.
    EXPECT_NE(esperas.front(), esperas.back()) << "the wait is drawn";
}

TEST_F(TiposUnidadTest, ASlingerWithoutAnOpponentLeftStopsFighting) {
    CTropa* honderos = De("HONDEROS");
    honderos->PonerDefFormacion(&tiradores);
    CUnidad* hondero = Soldado(honderos);
    auto* comportamiento = Como<CComportamientoUnidadHondero>(hondero);
    ASSERT_NE(comportamiento, nullptr);
    comportamiento->PonerObjetivo(rival->DarHandle());
    // Only rival falls; the other three soldiers of enemiga live on. The slinger's troop was given
    // no enemy troop as its target in this test, and one update has to end with no target (-1).
    rival->PonerVida(0);
    comportamiento->Actualizar();
    EXPECT_EQ(comportamiento->DarIdObjetivo(), -1);
    EXPECT_FALSE(comportamiento->TieneObjetivo());
}

// --- the great sword ---

TEST_F(TiposUnidadTest, AGreatSwordStrikesEachAttackerHarderTheMoreThereAre) {
    struct TCaso {
        const char* caso;
        int atacantes;
        int32_t danyo;  // to each soldier struck
    };
    // One attacker leaves the stroke at its plain 2, and each further one adds half of that: 2 *
    // 1.5 = 3 with two attackers and 2 * 2 = 4 with three.
    const TCaso casos[] = {
        {"nobody attacks: the target alone", 0, 2},
        {"one attacker", 1, 2},
        {"two attackers", 2, 3},
        {"three attackers: twice the damage", 3, 4},
    };
    CTropa* espadones = De("ESPADONES");
    CUnidad* espadon = Soldado(espadones);
    espadon->Colocar(10.0f, 10.0f);
    auto* comportamiento = Como<CComportamientoUnidadEspadon>(espadon);
    ASSERT_NE(comportamiento, nullptr);
    // Four places 0.8 from the swordsman, one on each side, so that all the enemies are within
    // reach and only the attacker count decides who is struck.
    const float lados[][2] = {{0.8f, 0.0f}, {-0.8f, 0.0f}, {0.0f, 0.8f}, {0.0f, -0.8f}};
    for (const TCaso& caso : casos) {
        // Heals the soldiers struck in the case before, since the losses below are measured from
        // 1000.
        Preparar(enemiga);
        for (int n = 0; n < 4; n++) {
            CUnidad* otro = Soldado(enemiga, n);
            otro->Colocar(10.0f + lados[n][0], 10.0f + lados[n][1]);
            // Ends the attacks left over from the previous case, so that the count asserted below
            // comes only from the soldiers given a target next.
            otro->DarComportamiento()->DejarDeAtacar();
        }
        for (int n = 0; n < caso.atacantes; n++) {
            Soldado(enemiga, n)->DarComportamiento()->PonerObjetivo(espadon->DarHandle());
        }
        // The swordsman learns of its attackers through the PonerObjetivo of the others. Should
        // that count be wrong, the damages below would mean nothing, hence the ASSERT.
        ASSERT_EQ(comportamiento->DarNumAtacantes(), caso.atacantes) << caso.caso;
        comportamiento->PonerObjetivo(rival->DarHandle());
        comportamiento->IniciarGolpe(rival);
        // The stroke is resolved by hand right after it starts, without waiting for the updates
        // that would separate the two.
        comportamiento->ResolverGolpe();
        for (int n = 0; n < 4; n++) {
            // With no attackers the sweep still strikes its target, which is soldier 0, hence the
            // minimum of 1. With two attackers soldiers 0 and 1 lose hit points while 2 and 3,
            // equally close, lose none.
            const bool golpeado = n < std::max(caso.atacantes, 1);
            EXPECT_EQ(1000 - Soldado(enemiga, n)->DarVida(), golpeado ? caso.danyo : 0)
                << caso.caso << ", soldier " << n;
        }
        comportamiento->DejarDeAtacar();
        comportamiento->GolpeTerminado();
    }
}

TEST_F(TiposUnidadTest, AGreatSwordsSweepMissesAnAttackerOutOfReach) {
    CTropa* espadones = De("ESPADONES");
    CUnidad* espadon = Soldado(espadones);
    espadon->Colocar(10.0f, 10.0f);
    auto* comportamiento = Como<CComportamientoUnidadEspadon>(espadon);
    ASSERT_NE(comportamiento, nullptr);
    CUnidad* lejano = Soldado(enemiga, 1);
    rival->Colocar(10.8f, 10.0f);
    // Stands 3 away, against the 0.8 of rival, but it still has the swordsman as its target and so
    // still counts as an attacker.
    lejano->Colocar(13.0f, 10.0f);
    rival->DarComportamiento()->PonerObjetivo(espadon->DarHandle());
    lejano->DarComportamiento()->PonerObjetivo(espadon->DarHandle());
    comportamiento->PonerObjetivo(rival->DarHandle());
    comportamiento->IniciarGolpe(rival);
    comportamiento->ResolverGolpe();
    // The distant attacker raises the damage without receiving any: two attackers make 2 * 1.5 =
    // 3, taken by rival alone.
    EXPECT_EQ(rival->DarVida(), 997) << "two attackers: half as much again";
    EXPECT_EQ(lejano->DarVida(), 1000);
    EXPECT_EQ(comportamiento->DarDanyoBarrido(), 3);
}

// --- the elite pikeman ---

TEST_F(TiposUnidadTest, AnOutnumberedElitePikemanTakesTheShareItsDefenceNames) {
    auto* inferioridad = CrearDefinicion<TDefHabilidad>();
    inferioridad->nombre = InternarNombre("DEFENSA_INFERIORIDAD");
    // Position in the list stands for the number of attackers, starting at one: 0.8 is the share
    // of the damage taken from one attacker, 0.6 from two and 0.5 from three.
    for (float valor : {0.8f, 0.6f, 0.5f}) {
        ASSERT_NE(inferioridad->modificadores.Insertar(valor, -1), -1);
    }
    ASSERT_EQ(RegistrarDefHabilidad(inferioridad), 0);
    struct TCaso {
        int atacantes;
        int32_t perdida;
    };
    // A blow of 100 costs 80, 60 or 50 for one, two or three attackers. Zero and four fall outside
    // the three listed shares, and the pikeman then takes the whole 100.
    const TCaso casos[] = {{0, 100}, {1, 80}, {2, 60}, {3, 50}, {4, 100}};
    CUnidad* piquero = Soldado(De("PIQUEROS"));
    auto* comportamiento = Como<CComportamientoUnidadPiqueroElite>(piquero);
    ASSERT_NE(comportamiento, nullptr);
    for (const TCaso& caso : casos) {
        for (int n = 0; n < 4; n++) {
            CComportamientoUnidad* suyo = Soldado(enemiga, n)->DarComportamiento();
            if (n < caso.atacantes) {
                suyo->PonerObjetivo(piquero->DarHandle());
            } else {
                // Soldiers beyond the wanted number drop their target, which makes each case
                // independent of the one before.
                suyo->DejarDeAtacar();
            }
        }
        comportamiento->Actualizar();
        ASSERT_EQ(comportamiento->DarNumAtacantes(), caso.atacantes);
        // Set after the update and right before the blow, so that the loss measured below belongs
        // to this blow alone.
        piquero->PonerVida(1000);
        comportamiento->RecibirDanyo(100, TIPOLOGIA_CUERPO_A_CUERPO, -1);
        EXPECT_EQ(1000 - piquero->DarVida(), caso.perdida) << caso.atacantes << " attackers";
    }
}

// --- the German charge ---

TEST_F(TiposUnidadTest, AChargingRiderKillsItsFirstVictimThenIdlesUntilItStopsAttacking) {
    CTropa* jinetes = De("JINETES");
    CUnidad* jinete = Soldado(jinetes);
    jinete->Colocar(10.0f, 10.0f);
    rival->Colocar(10.8f, 10.0f);
    CCuerpoAnotado* cuerpo = Cuerpo(jinete);
    CMovimientoQuieto* movimiento = Movimiento(jinete);
    auto* comportamiento = Como<CComportamientoUnidadGermana>(jinete);
    ASSERT_NE(comportamiento, nullptr);
    jinetes->PonerFlags(jinetes->DarFlags() | kTropaCargando);
    // An allowance of deadly contacts: the kill below uses one up and leaves 2, and the ordinary
    // stroke at the end must not touch it.
    jinetes->PonerContactosMortales(3);

    comportamiento->PonerObjetivo(rival->DarHandle());
    comportamiento->IniciarGolpe(rival);
    // The victim falls already in IniciarGolpe. ResolverGolpe is never called here, and the
    // missing GOLPEANDO flag below confirms that nothing is left for it to do.
    EXPECT_EQ(rival->DarVida(), 0) << "killed outright";
    EXPECT_EQ(jinetes->DarMuertesCausadas(), 1);
    EXPECT_EQ(jinetes->DarContactosMortales(), 2);
    EXPECT_EQ(cuerpo->Contar("GolpearEnCarga"), 1);
    // This mark is what holds the rider idle afterwards. It lasts until DejarDeAtacar, even though
    // the rider is given a new target in between.
    EXPECT_NE(jinete->DarFlags() & kUnidadGolpeoEnCarga, 0u);
    EXPECT_FALSE(Con(comportamiento, FLAG_COMPORTAMIENTO_GOLPEANDO)) << "no stroke to resolve";

    CUnidad* otro = Soldado(enemiga, 1);
    otro->Colocar(11.5f, 10.0f);
    comportamiento->PonerObjetivo(otro->DarHandle());
    // Closes the first stroke, so that the idleness checked next cannot be put down to a stroke
    // still under way.
    comportamiento->GolpeTerminado();
    cuerpo->peticiones.clear();
    // Several steps, because a rider that merely waited a moment would look idle in a single one.
    // Closing in would show up in destinos and a stroke in the body's requests.
    for (int tick = 0; tick < 5; tick++) {
        comportamiento->CombatirMovil();
    }
    EXPECT_TRUE(movimiento->destinos.empty()) << "it does not close in";
    EXPECT_EQ(cuerpo->Contar("Golpear") + cuerpo->Contar("GolpearEnCarga"), 0) << "nor strike";
    EXPECT_EQ(otro->DarVida(), 1000);

    comportamiento->DejarDeAtacar();
    EXPECT_EQ(jinete->DarFlags() & kUnidadGolpeoEnCarga, 0u);
    // Taken off together with the rider's own mark, so that the next stroke follows the ordinary
    // course: it sets GOLPEANDO and takes no life until it is resolved.
    jinetes->PonerFlags(jinetes->DarFlags() & ~kTropaCargando);
    comportamiento->PonerObjetivo(otro->DarHandle());
    comportamiento->IniciarGolpe(otro);
    EXPECT_EQ(otro->DarVida(), 1000) << "out of the charge a stroke kills nobody at once";
    EXPECT_TRUE(Con(comportamiento, FLAG_COMPORTAMIENTO_GOLPEANDO));
    EXPECT_GE(cuerpo->Contar("Golpear"), 1);
    EXPECT_EQ(jinetes->DarContactosMortales(), 2);
}

// --- heavy infantry ---

class TortugaTest : public TiposUnidadTest {
protected:
    void SetUp() override {
        TiposUnidadTest::SetUp();
        legionarios = De("LEGIONARIOS");
        // The two formations share weapon and mobility and differ only in FLAG_TORTUGA, so a
        // difference in behaviour between them can only come from the testudo.
        for (CDefFormacion* formacion : {&tortuga, &rigida}) {
            formacion->armaCuerpoCuerpo = &espada;
            formacion->movilidad = MOVILIDAD_RIGIDA;
        }
        tortuga.flags = FLAG_TORTUGA;
        legionarios->PonerDefFormacion(&tortuga);
        // Three rows of three places. Only row 1, column 1 has neighbours on every side; the other
        // eight places are on the edge, which is what the cases below choose from.
        auto* filas = new CFilaFormacion[3];
        for (int n = 0; n < 3; n++) {
            ASSERT_EQ(filas[n].Init(legionarios, n, 3, 1.0f), 0);
        }
        // The array made with new goes to the troop along with its length and is not deleted here.
        legionarios->PonerFilas(filas, 3);
        legionario = Soldado(legionarios);
        legionario->Colocar(10.0f, 10.0f);
        comportamiento = Como<CComportamientoUnidadInfanteriaPesada>(legionario);
        ASSERT_NE(comportamiento, nullptr);
        cuerpo = Cuerpo(legionario);
        // The soldiers' rigid step needs the troop to have an enemy. With -1 in its place the
        // soldier lets its own target go, as the last of these tests shows.
        legionarios->DarComportamiento()->PonerObjetivoActual(enemiga->DarHandle(), false);
    }

    CTropa* legionarios = nullptr;
    CDefFormacion tortuga;
    CDefFormacion rigida;
    CUnidad* legionario = nullptr;
    CComportamientoUnidadInfanteriaPesada* comportamiento = nullptr;
    CCuerpoAnotado* cuerpo = nullptr;
};

TEST_F(TortugaTest, ASoldierInsideATestudoNeverStrikesNorLetsItsTargetGo) {
    legionario->PonerPuesto(1, 1);
    comportamiento->PonerObjetivo(rival->DarHandle());
    // Repeated so that a stroke that only came after some steps would be caught as well.
    for (int tick = 0; tick < 5; tick++) {
        comportamiento->CombatirRigido();
    }
    EXPECT_EQ(cuerpo->Contar("Golpear"), 0);
    EXPECT_FALSE(Con(comportamiento, FLAG_COMPORTAMIENTO_GOLPEANDO));
    EXPECT_EQ(comportamiento->DarIdObjetivo(), rival->DarHandle()) << "it waits, shield up";
    EXPECT_EQ(rival->DarVida(), 1000);
}

TEST_F(TortugaTest, ASoldierOnTheTestudosEdgeOrOutsideItSeeksAnOpponent) {
    struct TCaso {
        const char* caso;
        int16_t fila;
        int16_t columna;
        bool enTortuga;
    };
    // Each edge of the 3 by 3 block is tried once inside the testudo. The last case repeats the
    // first place with the rigid formation, to show that the edge rule does not hang on the
    // testudo.
    const TCaso casos[] = {
        {"first row", 0, 1, true},
        {"last row", 2, 1, true},
        {"left end", 1, 0, true},
        {"right end", 1, 2, true},
        {"the front row's middle, out of a testudo", 0, 1, false},
    };
    for (const TCaso& caso : casos) {
        legionarios->PonerDefFormacion(caso.enTortuga ? &tortuga : &rigida);
        legionario->PonerPuesto(caso.fila, caso.columna);
        comportamiento->PonerObjetivo(rival->DarHandle());
        comportamiento->CombatirRigido();
        // The troop's search decides whom it strikes; with nobody given it lets the target go.
        const bool golpea = Con(comportamiento, FLAG_COMPORTAMIENTO_GOLPEANDO);
        // A waiting soldier would fail both halves, as it keeps its target and does not strike.
        // Either half being true therefore shows that it went looking for an opponent.
        EXPECT_TRUE(golpea || comportamiento->DarIdObjetivo() == -1) << caso.caso;
        // Clears target and stroke, so that GOLPEANDO left by one case cannot make the next one
        // pass.
        comportamiento->DejarDeAtacar();
        comportamiento->GolpeTerminado();
    }
}

// The middle of an odd middle row is an inner place in any formation: it waits for what comes.
TEST_F(TortugaTest, AnInnerPlaceOutOfATestudoNeitherStrikesNorLetsGo) {
    legionarios->PonerDefFormacion(&rigida);
    legionario->PonerPuesto(1, 1);
    // The test only makes sense if the place really counts as an inner one in this formation, so
    // that is established first.
    ASSERT_EQ(legionario->DarTipoPosicionFormacion(), POSICION_INTERIOR);
    comportamiento->PonerObjetivo(rival->DarHandle());
    comportamiento->CombatirRigido();
    EXPECT_FALSE(Con(comportamiento, FLAG_COMPORTAMIENTO_GOLPEANDO));
    EXPECT_EQ(comportamiento->DarIdObjetivo(), rival->DarHandle());
}

TEST_F(TortugaTest, AStrokeOutsideATestudoFacesTheTarget) {
    legionarios->PonerDefFormacion(&armada);
    rival->Colocar(10.0f, 9.0f);
    comportamiento->PonerObjetivo(rival->DarHandle());
    comportamiento->IniciarGolpe(rival);
    // The rival stands 1 lower on the second axis and level on the first, a direction of (0, -1),
    // whose angle is -pi/2. The soldier has to turn to it as the stroke starts.
    EXPECT_NEAR(legionario->DarAngulo(), -kPi / 2.0f, 1e-5f);
    EXPECT_TRUE(Con(comportamiento, FLAG_COMPORTAMIENTO_GOLPEANDO | FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO |
                                        FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA));
    EXPECT_GE(cuerpo->Contar("Golpear"), 1);
}

TEST_F(TortugaTest, WithoutATroopTargetOrAWeaponTheRigidStepLetsGo) {
    legionario->PonerPuesto(0, 1);
    // Takes away the troop's target but not the soldier's, which is set on the next line. The
    // place is on the edge, so waiting as an inner soldier is ruled out as an explanation.
    legionarios->DarComportamiento()->PonerObjetivoActual(-1, false);
    comportamiento->PonerObjetivo(rival->DarHandle());
    comportamiento->CombatirRigido();
    EXPECT_EQ(comportamiento->DarIdObjetivo(), -1);
}

// --- the archer ---

TEST_F(TiposUnidadTest, AnArcherOfAPlantedFrontRowReloadsAtOnceOutOfCloseCombat) {
    struct TCaso {
        const char* caso;
        int16_t fila;
        bool plantada;
        bool enCombate;
        bool agachado;
        const char* gesto;  // null: none
    };
    // Reloading at once takes all three conditions: row 0, a planted formation and no close
    // combat. Failing one normally gives "PonerReposo"; the crouching soldier in close combat is
    // the exception and is asked for no gesture at all.
    const TCaso casos[] = {
        {"front row, planted, free", 0, true, false, false, "Cargar"},
        {"front row, planted, crouching in close combat", 0, true, true, true, nullptr},
        {"front row, planted, standing in close combat", 0, true, true, false, "PonerReposo"},
        {"second row, planted", 1, true, false, false, "PonerReposo"},
        {"front row, not planted", 0, false, false, false, "PonerReposo"},
    };
    CTropa* arqueros = De("ARQUEROS");
    CUnidad* arquero = Soldado(arqueros);
    CCuerpoAnotado* cuerpo = Cuerpo(arquero);
    auto* comportamiento = Como<CComportamientoUnidadArquero>(arquero);
    ASSERT_NE(comportamiento, nullptr);
    CDefFormacion formacion;
    formacion.armaDistancia = &honda;
    formacion.movilidad = MOVILIDAD_MOVIL;
    for (const TCaso& caso : casos) {
        // The same formation object serves all the cases with its flags rewritten, and it is given
        // to the troop again each time. The cast gives both branches of the conditional the same
        // type.
        formacion.flags = caso.plantada ? static_cast<uint32_t>(FLAG_PLANTADA) : 0u;
        arqueros->PonerDefFormacion(&formacion);
        arquero->PonerPuesto(caso.fila, 0);
        // Sets or clears the crouch and keeps the soldier's other flags. Without the clearing
        // branch the crouch of the second case would carry over into the third, which expects a
        // standing archer.
        arquero->PonerFlags(caso.agachado ? arquero->DarFlags() | FLAG_UNIDAD_AGACHADA
                                          : arquero->DarFlags() & ~FLAG_UNIDAD_AGACHADA);
        const uint32_t combate = caso.enCombate ? FLAG_COMPORTAMIENTO_EN_COMBATE : 0u;
        // Replaces all the flags, so each case starts loaded and with a stroke in progress, the
        // two things GolpeTerminado has to clear.
        comportamiento->PonerFlags(FLAG_COMPORTAMIENTO_ARMA_CARGADA | FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO |
                                   combate);
        cuerpo->peticiones.clear();
        comportamiento->GolpeTerminado();
        EXPECT_FALSE(Con(comportamiento, FLAG_COMPORTAMIENTO_ARMA_CARGADA | FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO))
            << caso.caso;
        if (caso.gesto) {
            // Compares the whole list, so a further gesture next to the expected one would fail
            // too.
            EXPECT_EQ(cuerpo->peticiones, std::vector<std::string>{caso.gesto}) << caso.caso;
        } else {
            EXPECT_TRUE(cuerpo->peticiones.empty()) << caso.caso;
        }
    }
}

TEST_F(TiposUnidadTest, AnArcherShootsAtItsTargetAndDropsAFallenOneWhenNoOtherIsLeft) {
    CCuerpoAnotado* cuerpo = nullptr;
    CUnidad* arquero = Tirador("ARQUEROS", &cuerpo);
    CTropa* arqueros = arquero->DarTropa();
    auto* comportamiento = Como<CComportamientoUnidadArquero>(arquero);
    ASSERT_NE(comportamiento, nullptr);
    comportamiento->PonerObjetivo(rival->DarHandle());
    // The weapon starts unloaded, so the first update only asks the body to load. The recording
    // body never finishes a gesture, and the test has to report the end of the loading itself
    // through ArmaPreparada.
    comportamiento->Actualizar();
    EXPECT_EQ(cuerpo->Contar("Cargar"), 1) << "unloaded, it loads first";
    comportamiento->ArmaPreparada();
    comportamiento->Actualizar();
    EXPECT_EQ(cuerpo->Contar("Disparar"), 1);
    EXPECT_EQ(arqueros->DarComportamiento()->DarProyectilesEnVuelo(), 1);

    rival->PonerVida(0);
    comportamiento->Actualizar();
    EXPECT_EQ(comportamiento->DarIdObjetivo(), -1);
}

// --- the Parthian ---

class PartoTest : public TiposUnidadTest {
protected:
    void SetUp() override {
        TiposUnidadTest::SetUp();
        disparoParto = CrearDefinicion<TDefHabilidad>();
        disparoParto->nombre = InternarNombre("DISPARO_PARTHO");
        // The ability is registered here but not in force; each case decides through
        // PonerHabilidadEnCurso whether the troop is using it.
        ASSERT_EQ(RegistrarDefHabilidad(disparoParto), 0);
        parto = Tirador("PARTOS", &cuerpo);
        partos = parto->DarTropa();
        // The recording walk replaces the rider's own, so that a test can set the rider moving and
        // read afterwards whether the shot halted it.
        movimiento = Movimiento(parto);
        comportamiento = Como<CComportamientoUnidadPartha>(parto);
        ASSERT_NE(comportamiento, nullptr);
        comportamiento->PonerObjetivo(rival->DarHandle());
    }

    TDefHabilidad* disparoParto = nullptr;
    CTropa* partos = nullptr;
    CUnidad* parto = nullptr;
    CCuerpoAnotado* cuerpo = nullptr;
    CMovimientoQuieto* movimiento = nullptr;
    CComportamientoUnidadPartha* comportamiento = nullptr;
};

TEST_F(PartoTest, UnderItsAbilityTheRiderShootsRidingOnAndMayShootAgainAtOnce) {
    struct TCaso {
        const char* caso;
        bool habilidad;
        bool sigueMoviendose;
        bool disparoRetenido;
    };
    const TCaso casos[] = {
        {"riding on under DISPARO_PARTHO", true, true, false},
        {"without the ability it halts to shoot", false, false, true},
    };
    for (const TCaso& caso : casos) {
        partos->DarControl().PonerHabilidadEnCurso(caso.habilidad ? disparoParto : nullptr);
        // Leaves the walk in state 1 before every shot, as the case before may have halted it.
        movimiento->MoverA(TVector2D{20.0f, 10.0f}, -1);
        parto->PonerAngulo(1.0f);
        // Loads the weapon and at the same time clears the other flags, DISPARANDO among them, so
        // the flag read below can only come from this shot.
        comportamiento->PonerFlags(FLAG_COMPORTAMIENTO_ARMA_CARGADA);
        const int32_t antes = partos->DarComportamiento()->DarProyectilesEnVuelo();
        comportamiento->DispararParto(rival);
        EXPECT_EQ(partos->DarComportamiento()->DarProyectilesEnVuelo(), antes + 1) << caso.caso;
        EXPECT_EQ(movimiento->DarEstado() != 0, caso.sigueMoviendose) << caso.caso;
        // The flag left on marks a shot still holding the rider. Under the ability it is already
        // off when DispararParto returns, which is what allows another shot at once.
        EXPECT_EQ(Con(comportamiento, FLAG_COMPORTAMIENTO_DISPARANDO), caso.disparoRetenido) << caso.caso;
    }
}

TEST_F(PartoTest, AnEmptiedRiderWalksOnWhileMovingAndRestsWhenStill) {
    movimiento->MoverA(TVector2D{20.0f, 10.0f}, -1);
    comportamiento->PonerFlags(FLAG_COMPORTAMIENTO_ARMA_CARGADA);
    comportamiento->ArmaDescargada();
    EXPECT_FALSE(Con(comportamiento, FLAG_COMPORTAMIENTO_ARMA_CARGADA));
    movimiento->Parar();
    comportamiento->ArmaDescargada();
    // The two calls differ only in the state of the walk: moving, the rider is asked to walk on;
    // halted, to rest. The order of the list tells which call gave which gesture.
    EXPECT_EQ(cuerpo->peticiones, (std::vector<std::string>{"PonerAndar", "PonerReposo"}));
}

TEST_F(PartoTest, AnUnloadedRiderLoadsAndACloseTargetIsFoughtHandToHand) {
    comportamiento->DispararParto(rival);
    EXPECT_EQ(cuerpo->Contar("Cargar"), 1);
    EXPECT_EQ(cuerpo->Contar("Disparar"), 0);

    // The formation points to honda, so the new minimum holds for the troop at once. At 0.8 the
    // rival is now closer than the minimum of 2, and the rider turns to close combat where it
    // would otherwise load.
    honda.rangoMin = 2.0f;
    rival->Colocar(10.8f, 10.0f);
    cuerpo->peticiones.clear();
    comportamiento->DispararParto(rival);
    EXPECT_TRUE(Con(comportamiento, FLAG_COMPORTAMIENTO_EN_COMBATE | FLAG_COMPORTAMIENTO_DISPARANDO));
    EXPECT_EQ(cuerpo->Contar("Cargar"), 0);
}

// --- the passive soldier and the idle countdown ---

TEST_F(TiposUnidadTest, APassiveSoldierNeverHoldsATargetNorCountsTicksButBurns) {
    TDefUnidad* pasivo = definiciones.Unidad("ACOMPANYANTES", "ACOMPANYANTE", -1, "CUADRO");
    // Set before De makes the soldiers, so that they are created from a type that is already
    // unable to attack.
    pasivo->flags |= FLAG_NO_ATAQUE;
    CUnidad* unidad = Soldado(De("ACOMPANYANTES"));
    auto* comportamiento = Como<CComportamientoUnidadSinAtaque>(unidad);
    ASSERT_NE(comportamiento, nullptr);
    comportamiento->PonerObjetivo(rival->DarHandle());
    comportamiento->AnyadirFuego(1001);
    comportamiento->Actualizar();
    EXPECT_EQ(comportamiento->DarIdObjetivo(), -1);
    EXPECT_FALSE(comportamiento->TieneObjetivo());
    EXPECT_EQ(comportamiento->DarTicks(), 0);
    // One update takes the fire from 1001 to 1011 and costs 2 of the 1000 hit points. Burning goes
    // on even though the tick count stays at 0.
    EXPECT_EQ(comportamiento->DarFuego(), 1011);
    EXPECT_EQ(unidad->DarVida(), 998);
}

// The updates between two weapon checks of a soldier that draws whenever it checks: the first
// check comes at once, the next after the drawn countdown.
TEST_F(TiposUnidadTest, TheIdleCountdownRefillsToTwelveToFourteenWithOneDraw) {
    TDefUnidad* ligero = const_cast<TDefUnidad*>(BuscarDefUnidad("LIGEROS"));
    ASSERT_NE(ligero, nullptr);
    // The type's flag and the offensive flag of the formation go together here: with both set,
    // every weapon check leads to a gesture, and the gestures reveal when the checks happen.
    ligero->flags |= FLAG_DESENFUNDA_ARMA;
    armada.flags |= FLAG_OFENSIVA;
    CTropa* ligeros = De("LIGEROS");
    const uint32_t semillas[] = {3u, 500u, 65432u};
    for (int n = 0; n < 3; n++) {
        const uint32_t semilla = semillas[n];
        // A different soldier for each seed, so that each one starts with its countdown unspent
        // and makes its first check at tick 0.
        CUnidad* unidad = Soldado(ligeros, n);
        CCuerpoAnotado* cuerpo = Cuerpo(unidad);
        CComportamientoUnidad* comportamiento = unidad->DarComportamiento();
        PonerSemillaAleatorio(semilla);
        std::vector<int> comprobaciones;
        // The longest countdown, 14, puts the second check at tick 15, so 32 ticks are ample. If a
        // check never comes, the loop ends and the size assertion below fails.
        for (int tick = 0; tick < 32 && comprobaciones.size() < 2; tick++) {
            const size_t antes = cuerpo->peticiones.size();
            comportamiento->Actualizar();
            if (cuerpo->peticiones.size() != antes) {
                comprobaciones.push_back(tick);
            }
            if (tick == 0) {
                EXPECT_EQ(DarSemillaAleatorio(), SiguienteSemillaAleatorio(semilla)) << "one draw";
            }
        }
        ASSERT_EQ(comprobaciones.size(), 2u);
        // Counts the updates strictly between the two checks: checks at ticks 0 and 13 give a
        // countdown of 12.
        const int cuenta = comprobaciones[1] - comprobaciones[0] - 1;
        EXPECT_GE(cuenta, 12) << semilla;
        EXPECT_LE(cuenta, 14) << semilla;
    }
}

TEST_F(TiposUnidadTest, APikemanNeverDrawsOrSheathesByItself) {
    TDefUnidad* piquero = const_cast<TDefUnidad*>(BuscarDefUnidad("PIQUEROS_LLANOS"));
    ASSERT_NE(piquero, nullptr);
    piquero->flags |= FLAG_DESENFUNDA_ARMA;
    armada.flags |= FLAG_OFENSIVA;
    CUnidad* unidad = Soldado(De("PIQUEROS_LLANOS"));
    CCuerpoAnotado* cuerpo = Cuerpo(unidad);
    const uint32_t semilla = DarSemillaAleatorio();
    // Under the same flags a light infantryman checks its weapon at least twice in this time, so
    // the pikeman's silence comes from its type and not from too short a wait.
    for (int tick = 0; tick < 30; tick++) {
        unidad->DarComportamiento()->Actualizar();
    }
    EXPECT_EQ(cuerpo->Contar("Desenfundar") + cuerpo->Contar("Enfundar"), 0);
    // An unchanged generator shows that the pikeman does not even refill an idle countdown.
    EXPECT_EQ(DarSemillaAleatorio(), semilla) << "no draw";
}

TEST_F(TiposUnidadTest, ACenturionHeldInANetWithItsWeaponSheathedChecksAtOnce) {
    TDefUnidad* centurion = const_cast<TDefUnidad*>(BuscarDefUnidad("CENTURIONES"));
    ASSERT_NE(centurion, nullptr);
    centurion->flags |= FLAG_DESENFUNDA_ARMA;
    armada.flags |= FLAG_OFENSIVA;
    CUnidad* unidad = Soldado(De("CENTURIONES"));
    CCuerpoAnotado* cuerpo = Cuerpo(unidad);
    CComportamientoUnidad* comportamiento = unidad->DarComportamiento();
    comportamiento->Actualizar();
    ASSERT_EQ(cuerpo->Contar("Desenfundar"), 1) << "the first check, at once";
    comportamiento->PonerFlags(comportamiento->DarFlags() | FLAG_COMPORTAMIENTO_EN_RED);
    // Two updates are far fewer than the 12 to 14 of an idle countdown, so a second "Desenfundar"
    // this soon can only be due to the net.
    comportamiento->Actualizar();
    comportamiento->Actualizar();
    EXPECT_EQ(cuerpo->Contar("Desenfundar"), 2) << "the net brought the next check forward";
}

// --- saved records ---

TEST_F(TiposUnidadTest, TheSlingCountdownAndTheSweepDamageComeBackFromASave) {
    CUnidad* hondero = Soldado(De("HONDEROS"));
    auto* guardado = Como<CComportamientoUnidadHondero>(hondero);
    ASSERT_NE(guardado, nullptr);
    PonerSemillaAleatorio(9);
    // Draws a wait between 7 and 52, which gives the record a countdown worth comparing.
    guardado->ArmaPreparada();
    CContextoSerializacion contexto;
    CComportamientoUnidadHondero leido;
    EXPECT_GT(Pasar(guardado, &leido, &contexto), 0);
    EXPECT_EQ(leido.DarCuentaHonda(), guardado->DarCuentaHonda());
    EXPECT_EQ(leido.DarFlags(), guardado->DarFlags());

    CUnidad* espadon = Soldado(De("ESPADONES"));
    auto* barrido = Como<CComportamientoUnidadEspadon>(espadon);
    ASSERT_NE(barrido, nullptr);
    espadon->Colocar(10.0f, 10.0f);
    rival->Colocar(10.8f, 10.0f);
    barrido->PonerObjetivo(rival->DarHandle());
    barrido->IniciarGolpe(rival);
    barrido->ResolverGolpe();
    // The plain stroke at a lone target, so the value to be saved is 2 and not zero.
    ASSERT_EQ(barrido->DarDanyoBarrido(), 2);
    CComportamientoUnidadEspadon espadonLeido;
    CComportamientoUnidadInfanteriaLigera ligera;
    CComportamientoUnidadInfanteriaLigera ligeraLeida;
    // Pasar returns the size of the record. Comparing it with the light infantry's shows that the
    // great sword adds just its 4 byte sweep damage; a field added or lost in the record would
    // shift the difference.
    EXPECT_EQ(Pasar(barrido, &espadonLeido, &contexto), Pasar(&ligera, &ligeraLeida, &contexto) + 4)
        << "the light infantry's record, then 4 bytes";
    EXPECT_EQ(espadonLeido.DarDanyoBarrido(), 2);
}

}  // namespace
