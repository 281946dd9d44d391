// The troop brain among troops of the battle fixture seen by everybody: the automatic choice of a
// target, enemy avoidance, the attack alarm that reaches the victim and its allies, the patrol and
// the held point.
#include <vector>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/Texto.h"
#include "combat/ComportamientoTropa.h"
#include "defs/DefArma.h"
#include "defs/DefEstructura.h"
#include "defs/DefHabilidad.h"
#include "defs/DefPueblo.h"
#include "defs/Definiciones.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "movement/presentation/PendonTropa.h"
#include "structures/Guarnicion.h"
#include "structures/Pueblo.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/NombresInternos.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/combat/BatallaPrueba.h"
#include "tests/world/DefinicionesFijadas.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/CerebroTropa.h"

namespace {

// The row on which the base fixture places its troops; tests give other positions as offsets from
// it.
constexpr float kZ = 20.0f;

// Two sides face each other on one row, and the troop propia stands at x 10 before each test
// starts. Tests place more troops around it, step a brain by hand and read the result from the
// threats, the current target or the last order. Unit definitions are shared by the troops of a
// type, so a test that changes one saves the old values and puts them back.
class CerebroTropaBatallaTest : public BatallaPrueba {
protected:
    CerebroTropaBatallaTest() : BatallaPrueba(91) {}
    void SetUp() override {
        // The definitions must be loaded before the base fixture's set-up and before any troop is
        // formed from them.
        ASSERT_TRUE(definiciones.Listas());
        BatallaPrueba::SetUp();
        roma = Civilizacion("Roma", "Batalla", 0);
        galia = Civilizacion("Galia", "Batalla", 1);
        ASSERT_NE(galia, nullptr);
        propia = Tropa(roma, 10.0f);
        ASSERT_NE(propia, nullptr);
        ASSERT_NE(propia->DarCerebro(), nullptr);
    }
    // Four soldiers of the side's type around (x, z).
    CTropa* Tropa(CCivilizacion* de, float x, float z = kZ) {
        const char* tipo = de == roma ? "BATALLA_A" : "BATALLA_B";
        CTropa* tropa = BatallaPrueba::Tropa(de, tipo, tipo, x, 4, false);
        if (tropa && z != kZ) {
            tropa->PonerPosicion3D(CrearVector3(x, tropa->DarPosicion3D().y, z));
            // Moving a troop does not tell the map's sectors. Without this step a search by sector
            // would look for the troop where it was formed.
            mundo.DarMapa().AnyadirTropaASector(tropa->DarHandle(), tropa->DarPosicion2D());
        }
        return tropa;
    }
    // The qualified call skips the troop brain's override and runs only the base step. The tick
    // count grows, but the brain makes none of its choices, which suits tests about the age of an
    // alarm.
    static void Avanzar(CCerebroTropa* cerebro, int ticks) {
        for (int i = 0; i < ticks; i++) {
            cerebro->CCerebro::Actualizar();
        }
    }
    // A threat is recorded by the handle of the troop that causes it, so the search compares
    // handles and not pointers.
    static bool Amenazado(CTropa* quien, const CTropa* por) {
        CVectorDinamico<int32_t>& amenazas = quien->DarComportamiento()->DarAmenazas();
        for (int i = 0; i < amenazas.DarNumElementos(); i++) {
            if (amenazas[i] == por->DarHandle()) {
                return true;
            }
        }
        return false;
    }

    // The brain's own step, as the troop's step runs it.
    static void Pensar(CTropa* tropa, int ticks) {
        for (int i = 0; i < ticks; i++) {
            tropa->DarCerebro()->Actualizar();
        }
    }
    // Gives write access to the shared definition. A change reaches troops of this type that
    // already exist as well as later ones.
    static TDefUnidad* Tipo(const CTropa* tropa) {
        return const_cast<TDefUnidad*>(tropa->DarDefUnidad());
    }
    // The order the brain last gave the controller, when it gave one.
    static const TOrdenTropa* Orden(const CTropa* tropa, int32_t antes) {
        const CControlTropa& control = tropa->DarControl();
        return control.DarNumOrdenes() > antes ? &control.DarUltimaOrden() : nullptr;
    }
    // The troop gains a centurion and keeps that many of its other soldiers.
    void DejarConCenturion(CTropa* tropa, int32_t soldados) {
        const TDefUnidad* centuria = BuscarDefUnidad("CENTURIA_BATALLA");
        // The centurion's type is created on the first call and found by name on later ones, so it
        // is defined only once.
        if (!centuria) {
            centuria = CDefinicionesTropaPrueba::Unidad("CENTURIA_BATALLA", "CENTURION",
                                                        UNIDAD_CENTURION, "BATALLA_A");
        }
        auto* centurion = new CUnidad;
        ASSERT_EQ(centurion->Init(centuria->tipo, tropa->DarPosicion3D(), 0.0f, &mundo), 0);
        ASSERT_TRUE(tropa->AnyadirUnidad(centurion));
        for (auto* n = tropa->DarUnidades().DarCabeza(); n;) {
            CUnidad* unidad = n->elemento;
            // The next node is taken before the current unit leaves the list, because its node can
            // no longer be followed afterwards.
            n = n->siguiente;
            // The limit counts the centurion too. Four soldiers and a centurion make 5: keeping 1
            // soldier removes three units, and keeping 0 removes four. The centurion is skipped
            // wherever it stands in the list.
            if (tropa->DarNumUnidadesFormacion() > soldados + 1 &&
                unidad->DarHandle() != tropa->DarIdCenturion()) {
                tropa->QuitarUnidad(unidad);
                // Leaving the troop does not destroy a unit, so the world is asked to do that
                // separately.
                mundo.DestruirUnidad(unidad);
            }
        }
        ASSERT_EQ(tropa->DarNumUnidadesFormacion(), soldados + 1);
    }
    // Troops of the brain's side formed from now on shoot a bow of that reach.
    void ArmarConArco(float alcance) {
        arco.tipo = TIPO_DISTANCIA;
        arco.rangoMax = alcance;
        // The bow is put into the formation's definition, which is why it must be called before
        // the troops that are to use it are formed.
        CDefFormacion* formacion = BuscarDefFormacion("BATALLA_A");
        ASSERT_NE(formacion, nullptr);
        formacion->armaDistancia = &arco;
    }
    // The troop hides in a closed forest cell under the surprise attack of range 6.0.
    void Emboscar(CTropa* tropa) {
        const TVector2D aqui = tropa->DarPosicion2D();
        TCasillaLogica bosque;
        bosque.palabra[0] = PonerTipoTerreno(0, BOSQUE_CERRADO);
        // The map takes the row first, so z goes before x. Both are cut to whole cells.
        mundo.DarMapa().PonerCasilla(static_cast<int>(aqui.z), static_cast<int>(aqui.x), bosque);
        // The ability can be registered only once per test, so a second ambush reuses the same
        // definition.
        if (!sorpresa) {
            sorpresa = CrearDefinicion<TDefHabilidad>();
            sorpresa->nombre = InternarNombre("ATAQUE_SORPRESA");
            sorpresa->flagsTipo = FLAG_PERMANECER_ON;
            sorpresa->flagsActivacion = FLAG_HABILIDAD_ATAQUE_SORPRESA;
            sorpresa->rangoMaximo = 6.0f;
            ASSERT_EQ(RegistrarDefHabilidad(sorpresa), 0);
        }
        tropa->ActivarHabilidad(sorpresa, nullptr);
        // Both halves of an ambush are confirmed, the forest underfoot and the active ability, so
        // that a later failure points at the brain and not at this preparation.
        ASSERT_TRUE(tropa->EstaEnBosque());
        ASSERT_TRUE(tropa->TieneHabilidadActiva("ATAQUE_SORPRESA"));
    }
    // Takes x and z in the usual order and swaps them for the map, which expects the row first.
    void Bloquear(int x, int z) {
        TCasillaLogica casilla;
        casilla.palabra[0] = PonerTipoTerreno(0, BLOQUEADO);
        mundo.DarMapa().PonerCasilla(z, x, casilla);
    }

    CDefinicionesFijadas definiciones{"batalla"};
    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
    CTropa* propia = nullptr;
    TDefHabilidad* sorpresa = nullptr;  // owned by the registry
    TDefArma arco;
};

TEST_F(CerebroTropaBatallaTest, AnAttackAlarmsTheVictimAndItsAlliesWithin5AtMostEvery15Ticks) {
    CTropa* atacante = Tropa(galia, 3.0f);
    CTropa* cerca = Tropa(roma, 13.0f);
    // The reach of the alarm is measured from the victim: this ally is exactly 5.0 from it but
    // about 8.6 from the attacker.
    CTropa* justo = Tropa(roma, 10.0f, kZ + 5.0f);
    CTropa* lejos = Tropa(roma, 15.1f);
    // About 2.2 from the victim, well inside the reach, so only its side can keep it from
    // answering.
    CTropa* enemiga = Tropa(galia, 11.0f, kZ - 2.0f);
    ASSERT_NE(enemiga, nullptr);
    CCerebroTropa* suyo = atacante->DarCerebro();

    Avanzar(suyo, 14);
    suyo->NotificarAtaque(propia);
    EXPECT_FALSE(Amenazado(propia, atacante)) << "a brain younger than 15 ticks raises none";
    Avanzar(suyo, 1);
    suyo->NotificarAtaque(propia);
    // The brain stores the tick of its last alarm, and the next one is counted from here.
    EXPECT_EQ(suyo->DarTickAviso(), 15u);
    EXPECT_TRUE(Amenazado(propia, atacante));
    EXPECT_TRUE(Amenazado(cerca, atacante));
    EXPECT_TRUE(Amenazado(justo, atacante)) << "exactly 5.0 away";
    EXPECT_FALSE(Amenazado(lejos, atacante));
    EXPECT_FALSE(Amenazado(enemiga, atacante)) << "only allies answer";

    // Empties the ally's list of threats, so that an entry found later can only come from a new
    // alarm.
    cerca->DarComportamiento()->DarAmenazas().End();
    // This brings the brain to tick 29, only 14 after the alarm at 15, so the call stays silent.
    // One more tick makes 15 and the alarm goes out again.
    Avanzar(suyo, 14);
    suyo->NotificarAtaque(propia);
    EXPECT_FALSE(Amenazado(cerca, atacante));
    Avanzar(suyo, 1);
    suyo->NotificarAtaque(propia);
    EXPECT_TRUE(Amenazado(cerca, atacante));
}

TEST_F(CerebroTropaBatallaTest, ATroopMarkedDeafToAlarmsAnswersNone) {
    CTropa* atacante = Tropa(galia, 8.0f);
    propia->PonerFlags(propia->DarFlags() | 0x200000);
    propia->DarCerebro()->ReaccionarAtaque(atacante);
    EXPECT_FALSE(Amenazado(propia, atacante));
    // No expectation follows because the call only has to return when there is no attacker. The
    // mark is still set at this point.
    propia->DarCerebro()->ReaccionarAtaque(nullptr);
}

TEST_F(CerebroTropaBatallaTest, ASurpriseAttackerRaisesNoAlarm) {
    for (bool sorprende : {false, true}) {
        SCOPED_TRACE(sorprende ? "surprise attacker" : "plain attacker");
        CTropa* atacante = Tropa(galia, 8.0f);
        CTropa* victima = Tropa(roma, 10.0f);
        if (sorprende) {
            Emboscar(atacante);
        }
        // At 15 ticks the brain is old enough to raise an alarm, so the ambush is the only
        // difference between the two cases.
        Avanzar(atacante->DarCerebro(), 15);
        // Starts from the notice of damage done and not from the alarm itself, which also covers
        // the path from one to the other.
        atacante->DarComportamiento()->AvisarDanyoCausado(victima);
        EXPECT_EQ(Amenazado(victima, atacante), !sorprende);
        // A value of 0 means that no alarm was recorded, while the plain attacker records its tick
        // 15.
        EXPECT_EQ(atacante->DarCerebro()->DarTickAviso(), sorprende ? 0u : 15u);
        // Both troops go before the next case, which places new ones on the same points.
        mundo.DestruirTropa(atacante);
        mundo.DestruirTropa(victima);
    }
}

TEST_F(CerebroTropaBatallaTest, TheAutomaticTargetIsTheNearestEnemyThatQualifies) {
    // Enemies at offsets from the brain's troop at (10, 20); the index of the chosen one or -1.
    struct TEnemiga {
        float dx;
        float dz;
        float altura;
    };
    // The first two cases name the squared distance: an enemy 4.0 away gives 16.0 and is still
    // taken, one at 16.1 is not. In the case of the nearer enemy the distances are 6.0 and about
    // 3.2, so the second is chosen. Two enemies at equal distance leave the first one listed.
    struct TCaso {
        const char* caso;
        bool ofensiva;
        uint32_t flagsTipo;
        uint32_t flagsTipo2;
        uint32_t flagsCerebro;
        std::vector<TEnemiga> enemigas;
        int elegida;
        bool enMuralla = false;
        int32_t soldadosConCenturion = -1;  // soldiers kept beside a centurion; -1 none
    } casos[] = {
        {"non-offensive at 16.0", false, 0, 0, 0, {{4.0f, 0.0f, 0.0f}}, 0},
        {"non-offensive at 16.1", false, 0, 0, 0, {{std::sqrt(16.1f), 0.0f, 0.0f}}, -1},
        {"offensive melee within R", true, 0, 0, 0, {{11.0f, 0.0f, 0.0f}}, 0},
        {"beyond R in a listed sector", true, 0, 0, 0, {{11.3f, 0.0f, 0.0f}}, -1},
        {"ranged, the same height", true, FLAG_ATACA_DISTANCIA, 0, 0, {{10.0f, 0.0f, 0.0f}}, 0},
        {"ranged, 2 higher", true, FLAG_ATACA_DISTANCIA, 0, 0, {{10.0f, 0.0f, 2.0f}}, -1},
        {"nearer wins", true, 0, 0, 0, {{6.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 0.0f}}, 1},
        {"equal distances: the first listed", false, 0, 0, 0,
         {{3.0f, 1.0f, 0.0f}, {1.0f, 3.0f, 0.0f}}, 0},
        {"no automatic engagement", true, 0, 0, CEREBRO_SIN_ENFRENTAMIENTO, {{2.0f, 0.0f, 0.0f}}, -1},
        {"FLAG_NO_ATAQUE", true, FLAG_NO_ATAQUE, 0, 0, {{2.0f, 0.0f, 0.0f}}, -1},
        {"FLAG_ATACA_PROTEGIENDO", true, 0, FLAG_ATACA_PROTEGIENDO, 0, {{2.0f, 0.0f, 0.0f}}, -1},
        {"melee on a wall, enemy on the ground", true, 0, 0, 0, {{2.0f, 0.0f, 0.0f}}, -1, true},
        {"ranged on a wall, enemy on the ground", true, FLAG_ATACA_DISTANCIA, 0, 0,
         {{2.0f, 0.0f, 0.0f}}, 0, true},
        {"a soldier and its centurion", true, 0, 0, 0, {{2.0f, 0.0f, 0.0f}}, 0, false, 1},
        {"a lone centurion", true, 0, 0, 0, {{2.0f, 0.0f, 0.0f}}, -1, false, 0},
    };
    // Being on a wall only needs a wall pointer in the troop's movement, so an empty wall is
    // enough here.
    CMuralla muralla;
    TDefUnidad* tipo = Tipo(propia);
    const uint32_t flags = tipo->flags;
    const uint32_t flags2 = tipo->flags2;
    // Each case destroys its enemies, and this troop keeps their side in play. It stands about 29
    // from the tested troop, too far to be chosen.
    ASSERT_NE(Tropa(galia, 35.0f, 35.0f), nullptr) << "a side without troops is defeated";
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new troop brings a new brain, whose first step already runs the target search. That is
        // why a single step is enough below.
        CTropa* tropa = Tropa(roma, 10.0f);
        // Each case starts again from the saved flags, so nothing carries over from the case
        // before.
        tipo->flags = flags | c.flagsTipo;
        tipo->flags2 = flags2 | c.flagsTipo2;
        if (c.soldadosConCenturion >= 0) {
            DejarConCenturion(tropa, c.soldadosConCenturion);
        }
        CCerebroTropa* cerebro = tropa->DarCerebro();
        if (c.ofensiva) {
            (void)cerebro->PonerActitudOfensiva();
        }
        // Only whether the case's value is zero matters here; the flag itself is set by the brain.
        cerebro->PonerSinEnfrentamiento(c.flagsCerebro != 0);
        tropa->DarMovimiento()->PonerMuralla(c.enMuralla ? &muralla : nullptr);
        std::vector<CTropa*> enemigas;
        for (const TEnemiga& e : c.enemigas) {
            enemigas.push_back(Tropa(galia, 10.0f + e.dx, kZ + e.dz));
            const TVector3 p = enemigas.back()->DarPosicion3D();
            // Only the height changes, so the sector in which the troop was registered stays
            // right.
            enemigas.back()->PonerPosicion3D(CrearVector3(p.x, e.altura, p.z));
        }
        Pensar(tropa, 1);
        const int32_t objetivo = tropa->DarComportamiento()->DarIdObjetivoActual();
        EXPECT_EQ(objetivo, c.elegida < 0 ? -1 : enemigas[c.elegida]->DarHandle());
        for (CTropa* e : enemigas) {
            mundo.DestruirTropa(e);
        }
        // The wall is a local of this test, so the troop lets go of it before being destroyed.
        tropa->DarMovimiento()->PonerMuralla(nullptr);
        mundo.DestruirTropa(tropa);
    }
    tipo->flags = flags;
    tipo->flags2 = flags2;
}

TEST_F(CerebroTropaBatallaTest, AnIdleTroopWithNoTroopToEngageTakesANearGarrisonNeverAVillage) {
    // A village and a garrison need their structure definitions registered before they can be
    // initialized by name.
    for (auto [nombre, tipo] : {std::pair{"POBLADO", "PUEBLO"}, std::pair{"FUERTE", "GUARNICION"}}) {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        ASSERT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, nombre);
        definicion->tipo = InternarNombre(tipo);
        definicion->vida = 500;
        DarListaDefEstructuras()->Anyadir(definicion);
    }
    // The village below is created with the people GALO, so that definition has to exist first.
    auto* galo = CrearDefinicion<TDefPueblo>();
    CopiarTextoCortado(galo->tipo, sizeof galo->tipo, "GALO");
    ASSERT_NE(DarListaDefPueblos()->Anyadir(galo), nullptr);
    auto* pueblo = new CPueblo;
    ASSERT_EQ(pueblo->Init(CrearVector3(13.0f, 0.0f, kZ), 0.0f, "POBLADO", "Aldea", &mundo, 100,
                           100, 1, nullptr, "GALO"),
              0);
    ASSERT_GT(mundo.DarMapa().AnyadirPueblo(pueblo), 0);
    pueblo->PonerCivilizacion(galia);
    // The village is 3.0 away, of another side and known to everybody. Neither distance nor sight
    // explains the missing target, only that it is a village.
    pueblo->HacerConocidaPorTodos();
    Pensar(propia, 1);
    EXPECT_EQ(propia->DarComportamiento()->DarIdObjetivoActual(), -1) << "a village never";

    auto* guarnicion = new CGuarnicion;
    ASSERT_EQ(guarnicion->Init(CrearVector3(10.0f, 0.0f, kZ + 4.1f), 0.0f, "FUERTE", "Fuerte",
                               &mundo, pueblo, galia),
              0);
    ASSERT_GT(mundo.DarMapa().AnyadirEstructuraPropia(guarnicion), 0);
    guarnicion->HacerConocidaPorTodos();
    // The search has just run on the first step, so fifteen more are needed to reach the next one.
    Pensar(propia, 15);
    EXPECT_EQ(propia->DarComportamiento()->DarIdObjetivoActual(), -1) << "beyond 4.0";
    // From 4.1 to exactly 4.0: the limit itself still counts as near.
    guarnicion->PonerPosicion3D(CrearVector3(10.0f, 0.0f, kZ + 4.0f));
    Pensar(propia, 15);
    EXPECT_EQ(propia->DarComportamiento()->DarIdObjetivoActual(), guarnicion->DarHandle());
}

TEST_F(CerebroTropaBatallaTest, ALoadedFullOrderBitHandsTheDestinationOverAsAnOrderRecord) {
    CCerebroTropa* cerebro = propia->DarCerebro();
    const TVector2D destino = CrearVector2D(15.0f, kZ);
    cerebro->AnyadirDestino(destino, -1);
    const std::string fichero = prueba::RutaTemporal("cerebro", "orden.sav");
    // Writing and reading share this helper, so both passes go through a context with the same
    // world and troop.
    auto pasar = [&](bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerTropa(propia);
        return prueba::PasarObjeto(fichero, escribir, cerebro, &contexto);
    };
    ASSERT_EQ(pasar(true), 0);
    prueba::TBytesArchivo bytes = prueba::Leer(fichero);
    // ordenCompleta after the tick count; valorOrden after the counters and the pursuit.
    bytes[4] = 1;
    // The sum is offset 57. Only the lowest byte of the integer is written, which makes its value
    // 7.
    bytes[4 + 4 + 36 + 1 + 8 + 4] = 7;
    prueba::Escribir(fichero, bytes);
    // The changed bytes are loaded into the same brain, which still belongs to propia, so the next
    // step acts on them.
    ASSERT_EQ(pasar(false), 0);
    std::remove(fichero.c_str());

    Pensar(propia, 1);
    const TOrdenTropa& orden = propia->DarControl().DarUltimaOrden();
    EXPECT_EQ(orden.codigo, 3);
    EXPECT_EQ(orden.x, destino.x);
    EXPECT_EQ(orden.valor, -1) << "the wall id";
    EXPECT_EQ(orden.tipoAccion, kAccionMoverOrientado);
    EXPECT_EQ(orden.parametro, -1.0f);
    int32_t valor = 0;
    // The order carries the integer in the bytes of extra. Copying them reads the value without
    // converting it from the type of that field.
    std::memcpy(&valor, &orden.extra, sizeof valor);
    EXPECT_EQ(valor, 7);
}

TEST_F(CerebroTropaBatallaTest, ASurpriseAttackerInAClosedForestOrdersAnAttackOnTheNearestEnemy) {
    Emboscar(propia);
    const TVector2D aqui = propia->DarPosicion2D();
    // The enemies stand 5.0, 4.0 and 6.5 away and the ally 1.0. With a range of 6.0 the last enemy
    // is out of reach, and the one at 4.0 is the nearest of the other two.
    Tropa(galia, aqui.x + 5.0f);
    Tropa(roma, aqui.x + 1.0f);
    CTropa* cercana = Tropa(galia, aqui.x - 4.0f);
    Tropa(galia, aqui.x + 6.5f);
    Pensar(propia, 1);
    // This reads the ordered target, which is kept apart from the current target that the
    // automatic choice sets in other tests.
    EXPECT_EQ(propia->DarComportamiento()->DarIdObjetivo(), cercana->DarHandle())
        << "an ordered attack on the nearest enemy within range, passing by the ally";
}

TEST_F(CerebroTropaBatallaTest, ADefensiveTroopLeavesAFightTenAwayFromItsDestinations) {
    // The distance is to the first destination only. At 9.9 the troop keeps fighting, and exactly
    // 10.0 is enough to make it leave.
    for (float lejos : {9.9f, 10.0f}) {
        SCOPED_TRACE(lejos);
        CTropa* tropa = Tropa(roma, 10.0f);
        CCerebroTropa* cerebro = tropa->DarCerebro();
        const TVector2D primero = CrearVector2D(10.0f + lejos, kZ);
        cerebro->AnyadirDestino(primero, -1);
        cerebro->AnyadirDestino(CrearVector2D(30.0f, kZ), -1);
        // The combat state is set directly, with no enemy near, so the distance alone decides
        // whether the fight is dropped.
        tropa->DarComportamiento()->PonerEnCombateRaiz(true);
        const int32_t antes = tropa->DarControl().DarNumOrdenes();
        Pensar(tropa, 1);
        if (lejos < 10.0f) {
            EXPECT_EQ(Orden(tropa, antes), nullptr);
            EXPECT_TRUE(tropa->DarComportamiento()->EstaEnCombate());
        } else {
            EXPECT_FALSE(tropa->DarComportamiento()->EstaEnCombate());
            EXPECT_EQ(tropa->DarControl().DarEstado(), ESTADO_MOVER);
            EXPECT_TRUE(tropa->DarMovimiento()->HayParadaEn(primero));
            // Leaving the fight hands over the whole list of destinations, so the second one must
            // be a stop too and have its own banner.
            EXPECT_TRUE(tropa->DarMovimiento()->HayParadaEn(CrearVector2D(30.0f, kZ)));
            EXPECT_EQ(tropa->DarPendon()->DarPendones().DarNumElementos(), 2);
        }
        mundo.DestruirTropa(tropa);
    }
}

TEST_F(CerebroTropaBatallaTest, TheTargetSearchRunsEvery15Ticks) {
    // Uses up the search of the first step before any enemy exists. The enemy then goes unnoticed
    // for 14 steps and is taken on the fifteenth.
    Pensar(propia, 1);
    CTropa* enemiga = Tropa(galia, 12.0f);
    Pensar(propia, 14);
    EXPECT_EQ(propia->DarComportamiento()->DarIdObjetivoActual(), -1);
    Pensar(propia, 1);
    EXPECT_EQ(propia->DarComportamiento()->DarIdObjetivoActual(), enemiga->DarHandle());
}

TEST_F(CerebroTropaBatallaTest, AnAvoidingTroopTurnsTenDegreesFromAnEnemyAheadAndStepsTwo) {
    // The turn is ten degrees in radians, away from the side on which the enemy stands, and
    // negative when it is straight ahead. An enemy at 90 degrees or behind gives no turn, but the
    // troop still steps two forward.
    struct TCaso {
        const char* caso;
        float dx;
        float dz;
        bool bloqueada;
        float giro;  // from the heading to the escape point
    } casos[] = {
        {"straight ahead", 5.0f, 0.0f, false, -0.17453292f},
        {"a little to the right", 5.0f, -1.0f, false, 0.17453292f},
        {"90 degrees off", 0.0f, 5.0f, false, 0.0f},
        {"behind", -5.0f, 0.0f, false, 0.0f},
        {"impassable escape point", 5.0f, 0.0f, true, -0.17453292f},
    };
    TDefUnidad* tipo = Tipo(propia);
    const uint32_t flags = tipo->flags;
    const int32_t vision = tipo->radioVision;
    tipo->flags = flags | FLAG_EVITA_ENEMIGOS;
    tipo->radioVision = 8;
    ASSERT_NE(Tropa(galia, 35.0f, 35.0f), nullptr) << "a side without troops is defeated";
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.caso);
        CTropa* tropa = Tropa(roma, 20.0f);
        const TVector2D aqui = tropa->DarPosicion2D();
        CTropa* enemiga = Tropa(galia, aqui.x + c.dx, kZ + c.dz);
        const float rumbo = tropa->DarAngulo() + c.giro;
        // The escape point lies 2.0 along the turned heading. With a heading of 0 and a turn of
        // minus ten degrees, that is about 1.97 in x and -0.35 in z.
        const TVector2D esperado =
            aqui.Sumar(CrearVector2D(2.0f * std::cos(rumbo), 2.0f * std::sin(rumbo)));
        if (c.bloqueada) {
            // The cell stays blocked until the test ends, which is why this case comes last in the
            // table.
            Bloquear(static_cast<int>(esperado.x), static_cast<int>(esperado.z));
        }
        const int32_t antes = tropa->DarControl().DarNumOrdenes();
        Pensar(tropa, 10);
        EXPECT_EQ(Orden(tropa, antes), nullptr) << "not before its tenth tick";
        Pensar(tropa, 1);
        const TOrdenTropa* orden = Orden(tropa, antes);
        if (c.bloqueada) {
            // When the escape point cannot be entered, the brain gives no order at all and does
            // not try another direction.
            EXPECT_EQ(orden, nullptr);
        } else {
            ASSERT_NE(orden, nullptr);
            EXPECT_EQ(orden->codigo, OT_MOVER);
            EXPECT_NEAR(orden->x, esperado.x, 1e-4f);
            EXPECT_NEAR(orden->z, esperado.z, 1e-4f);
        }
        mundo.DestruirTropa(enemiga);
        mundo.DestruirTropa(tropa);
    }
    tipo->flags = flags;
    tipo->radioVision = vision;
}

TEST_F(CerebroTropaBatallaTest, ATwoPointPatrolAlternatesAndRemovingAPointEndsItAndStops) {
    CCerebroTropa* cerebro = propia->DarCerebro();
    const TVector2D inicio = propia->DarPosicion2D();
    const TVector2D punto = CrearVector2D(20.0f, kZ);
    // The first point added makes two, because the place where the troop stands is put in front of
    // it.
    EXPECT_EQ(cerebro->AnyadirPuntoPatrulla(punto, -1), 2);
    ASSERT_TRUE(cerebro->EstaPatrullando());
    EXPECT_EQ(cerebro->DarPuntoPatrulla(0)->x, inicio.x) << "it starts where the troop stands";
    EXPECT_EQ(cerebro->DarIndicePatrulla(), 1);
    EXPECT_EQ(propia->DarControl().DarEstado(), ESTADO_MOVER);
    EXPECT_EQ(propia->DarPendon()->DarPendones().DarNumElementos(), 2) << "a banner on each";

    // Two legs pending (from where it stands to the point): the patrol turns back to the other
    // point.
    CMovimientoTropa* movimiento = propia->DarMovimiento();
    ASSERT_EQ(movimiento->ContarTramosPendientes(), 2);
    Pensar(propia, 1);
    EXPECT_EQ(cerebro->DarIndicePatrulla(), 0);
    // The way back is added behind the two legs still pending, so the march goes on without a
    // stop.
    EXPECT_EQ(movimiento->ContarTramosPendientes(), 3);

    // One point alone is no patrol, so taking this one away clears the other as well and the count
    // falls to 0.
    cerebro->QuitarPuntoPatrulla(punto, -1);
    EXPECT_FALSE(cerebro->EstaPatrullando());
    EXPECT_EQ(cerebro->DarNumPuntosPatrulla(), 0);
    EXPECT_EQ(propia->DarControl().DarEstado(), ESTADO_QUIETO) << "the marching troop stops";
    EXPECT_EQ(propia->DarPendon()->DarPendones().DarNumElementos(), 0);
}

TEST_F(CerebroTropaBatallaTest, APatrolPointMustBePassable) {
    // The blocked cell covers the point (25.5, 20.5). The refusal must come before the starting
    // point is stored, or the count would be 1 and not 0.
    Bloquear(25, 20);
    EXPECT_EQ(propia->DarCerebro()->AnyadirPuntoPatrulla(CrearVector2D(25.5f, 20.5f), -1), 0);
    EXPECT_FALSE(propia->DarCerebro()->EstaPatrullando());
}

TEST_F(CerebroTropaBatallaTest, AHeldPointPullsTheTroopBackOnceAFightTakesItFiveAway) {
    CCerebroTropa* cerebro = propia->DarCerebro();
    CTropa* enemiga = Tropa(galia, 30.0f);
    cerebro->MantenerPunto(propia->DarPosicion2D(), -1);
    const TVector2D punto = propia->DarPosicion2D();
    propia->DarComportamiento()->Atacar(enemiga->DarHandle(), false);
    propia->DarComportamiento()->PonerEnCombateRaiz(true);
    // The same troop serves both distances, so 4.9 has to come first: at 5.0 the fight ends and
    // there would be nothing left to leave.
    for (float lejos : {4.9f, 5.0f}) {
        SCOPED_TRACE(lejos);
        propia->PonerPosicion3D(CrearVector3(punto.x + lejos, 0.0f, punto.z));
        // Read again in each round, so that only an order from this step counts.
        const int32_t antes = propia->DarControl().DarNumOrdenes();
        Pensar(propia, 1);
        const TOrdenTropa* orden = Orden(propia, antes);
        if (lejos < 5.0f) {
            EXPECT_EQ(orden, nullptr);
            EXPECT_TRUE(propia->DarComportamiento()->EstaEnCombate());
        } else {
            ASSERT_NE(orden, nullptr);
            EXPECT_EQ(orden->x, punto.x);
            EXPECT_FALSE(propia->DarComportamiento()->EstaEnCombate()) << "the fight ends";
        }
    }
}

TEST_F(CerebroTropaBatallaTest, ARangedTroopWhoseTargetRunsOnTakesANearerOneAheadInReach) {
    // The troop at (10, 20) heads along +x after its target 7 ahead; the other enemy stands at
    // dx. The flank check runs at the fifteenth tick.
    struct TCaso {
        const char* caso;
        bool aDistancia;
        bool ofensiva;
        bool marchando;
        bool objetivoMarchando;
        float rumboObjetivo;
        float dx;
        bool cambia;
    } casos[] = {
        {"the target runs the same way, a nearer enemy ahead", true, false, true, true, 0.3f,
         4.0f, true},
        {"the target turns back", true, false, true, true, 3.0f, 4.0f, false},
        {"the target stands", true, false, true, false, 0.0f, 4.0f, false},
        {"the troop stands", true, false, false, true, 0.0f, 4.0f, false},
        {"a melee troop", false, false, true, true, 0.0f, 4.0f, false},
        {"the nearer enemy behind", true, false, true, true, 0.0f, -4.0f, false},
        {"the nearer enemy behind an offensive troop", true, true, true, true, 0.0f, -4.0f, true},
        {"the nearer enemy beyond reach", true, false, true, true, 0.0f, 6.0f, false},
    };
    // Must come before the troops are formed, since a troop takes its weapon from the formation.
    ArmarConArco(5.0f);
    TDefUnidad* tipo = Tipo(propia);
    const uint32_t flags = tipo->flags;
    ASSERT_NE(Tropa(galia, 35.0f, 35.0f), nullptr) << "a side without troops is defeated";
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.caso);
        tipo->flags = c.aDistancia ? flags | FLAG_ATACA_DISTANCIA : flags;
        CTropa* tropa = Tropa(roma, 10.0f);
        CTropa* objetivo = Tropa(galia, 17.0f);
        CTropa* otra = Tropa(galia, 10.0f + c.dx);
        objetivo->PonerAngulo(c.rumboObjetivo);
        if (c.objetivoMarchando) {
            // The order puts the target on the march, which the check looks at along with its
            // heading. The target itself is never stepped here.
            ASSERT_TRUE(
                objetivo->DarControl().OrdenMover(CrearVector2D(35.0f, kZ), -1, false, 0, 0));
        }
        if (c.marchando) {
            ASSERT_TRUE(
                tropa->DarControl().OrdenMover(CrearVector2D(30.0f, kZ), -1, false, 0, 0));
        }
        if (c.ofensiva) {
            (void)tropa->DarCerebro()->PonerActitudOfensiva();
        }
        CComportamientoTropa* comportamiento = tropa->DarComportamiento();
        (void)comportamiento->PonerObjetivoActual(objetivo->DarHandle(), false);
        ASSERT_TRUE(comportamiento->EstaEnCombate());
        Pensar(tropa, 14);
        // Still the old target after 14 steps, so a change seen on the next one comes from the
        // flank check.
        EXPECT_EQ(comportamiento->DarIdObjetivoActual(), objetivo->DarHandle());
        Pensar(tropa, 1);
        EXPECT_EQ(comportamiento->DarIdObjetivoActual(),
                  (c.cambia ? otra : objetivo)->DarHandle());
        for (CTropa* t : {tropa, objetivo, otra}) {
            mundo.DestruirTropa(t);
        }
    }
    tipo->flags = flags;
}

TEST_F(CerebroTropaBatallaTest, AHerdFollowsAnotherSidesTroopNearbyInsteadOfItsDestinations) {
    struct TCaso {
        const char* caso;
        bool otroBando;
        bool enMuralla;
        bool marchando;
        bool sigue;
    } casos[] = {
        {"another side's troop", true, false, false, true},
        {"only its own side's", false, false, false, false},
        {"the other troop on a wall", true, true, false, false},
        {"the herd already marching", true, false, true, false},
    };
    TDefUnidad* tipo = Tipo(propia);
    const uint32_t flags = tipo->flags;
    // The flag goes on the type and so also on propia, but only the herd formed in each case is
    // stepped.
    tipo->flags = flags | FLAG_MANADA;
    CMuralla muralla;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.caso);
        CTropa* manada = Tropa(roma, 20.0f);
        // A destination is always waiting, so the case that follows shows that the other troop
        // goes first, and the remaining cases show that neither is taken.
        manada->DarCerebro()->AnyadirDestino(CrearVector2D(20.0f, 5.0f), -1);
        CTropa* otra = Tropa(c.otroBando ? galia : roma, 26.0f, kZ + 3.0f);
        otra->DarMovimiento()->PonerMuralla(c.enMuralla ? &muralla : nullptr);
        if (c.marchando) {
            ASSERT_TRUE(
                manada->DarControl().OrdenMover(CrearVector2D(20.0f, 30.0f), -1, false, 0, 0));
        }
        // Counted after the marching order above, so that this order is not mistaken for one from
        // the brain.
        const int32_t antes = manada->DarControl().DarNumOrdenes();
        Pensar(manada, 1);
        if (c.sigue) {
            EXPECT_EQ(manada->DarControl().DarEstado(), ESTADO_MOVER);
            // Following replaces the brain's destination with the place where the other troop
            // stands.
            EXPECT_EQ(manada->DarCerebro()->DarDestino().x, otra->DarPosicion2D().x);
            EXPECT_EQ(manada->DarCerebro()->DarDestino().z, otra->DarPosicion2D().z);
        } else {
            EXPECT_EQ(Orden(manada, antes), nullptr)
                << "neither the other troop nor the destination";
        }
        otra->DarMovimiento()->PonerMuralla(nullptr);
        mundo.DestruirTropa(otra);
        mundo.DestruirTropa(manada);
    }
    tipo->flags = flags;
}

TEST_F(CerebroTropaBatallaTest, ARangedTroopAttacksAnAlarmlessEnemyFlyerWithinItsSight) {
    // The troop at (10, 20) sees 8; the other troop stands 5 or 9 away, beyond the 4.0 of the
    // automatic choice.
    struct TCaso {
        const char* caso;
        bool aDistancia;
        bool voladora;
        bool sinAlarma;
        bool aliada;
        float dx;
        bool ataca;
    } casos[] = {
        {"an alarmless enemy flyer in sight", true, true, true, false, 5.0f, true},
        {"beyond sight", true, true, true, false, 9.0f, false},
        {"a melee troop", false, true, true, false, 5.0f, false},
        {"a flyer that raises alarms", true, true, false, false, 5.0f, false},
        {"an allied flyer", true, true, true, true, 5.0f, false},
        {"on the ground", true, false, true, false, 5.0f, false},
    };
    // The bow reaches 12, farther than the 9 of the case beyond sight, so it is the sight of 8
    // that rules that enemy out and not the weapon.
    ArmarConArco(12.0f);
    TDefUnidad* tipo = Tipo(propia);
    TDefUnidad* suyo = const_cast<TDefUnidad*>(BuscarDefUnidad("BATALLA_B"));
    ASSERT_NE(suyo, nullptr);
    const uint32_t flags = tipo->flags;
    const uint32_t flagsSuyos = suyo->flags;
    const int32_t vision = tipo->radioVision;
    tipo->radioVision = 8;
    ASSERT_NE(Tropa(galia, 35.0f, 35.0f), nullptr) << "a side without troops is defeated";
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.caso);
        tipo->flags = c.aDistancia ? flags | FLAG_ATACA_DISTANCIA : flags;
        CTropa* tropa = Tropa(roma, 10.0f);
        CTropa* otra = Tropa(c.aliada ? roma : galia, 10.0f + c.dx);
        // Flying belongs to the type. In the allied case both troops are of the same type, so the
        // tested troop flies as well.
        if (c.voladora) {
            (c.aliada ? tipo : suyo)->flags |= FLAG_VOLADORA;
        }
        if (c.sinAlarma) {
            // The same bit that makes a troop deaf to alarms in the earlier test.
            otra->PonerFlags(otra->DarFlags() | 0x200000);
        }
        Pensar(tropa, 1);
        EXPECT_EQ(tropa->DarComportamiento()->DarIdObjetivoActual(),
                  c.ataca ? otra->DarHandle() : -1);
        // The enemy type is put back after each case, while the tested troop's type is rewritten
        // from its saved flags at the start of the next one and once more after the loop.
        suyo->flags = flagsSuyos;
        mundo.DestruirTropa(otra);
        mundo.DestruirTropa(tropa);
    }
    tipo->flags = flags;
    tipo->radioVision = vision;
}

}  // namespace
