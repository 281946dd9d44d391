// Familiars and sallies among the troops of several sides: the hunt that turns a familiar back or
// stops it, the wolf's way back over deep water, the hawk that lands only beside its master, the
// falcon's spiral and its choice of troop, the sally's way back aboard and the support troop that
// stops inside its protection radius.
#include <algorithm>

#include <gtest/gtest.h>

#include "base/Geometria.h"
#include "combat/CerebroFamiliar.h"
#include "combat/actions/AccionAtacarProtegiendo.h"
#include "combat/actions/AccionDeambular.h"
#include "combat/actions/AccionFamiliarAPunto.h"
#include "combat/actions/AccionSalirAAtacar.h"
#include "combat/actions/AccionSoltarFamiliar.h"
#include "combat/actions/FabricaAcciones.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoVolador.h"
#include "tests/combat/MundoComportamientos.h"
#include "troops/OrdenTropa.h"

namespace {

// Troop state bit of every familiar troop.
constexpr uint32_t kTropaFamiliar = 0x200000;
// A bit of the terrain masks held by types and movements. Map cells encode the same terrain
// differently, as AGUA_PROFUNDA shifted by kBitTerreno.
constexpr uint32_t kTerrenoAguaProfunda = 0x4;

// The tests drive brains, actions and movements by hand, one update at a time. Most place troops
// at exact distances from the master troop at (5, 10) or from a target point, just inside or
// outside a limit.
class FamiliarMundoTest : public MundoComportamientos {
protected:
    // The order matters: the hawk type gets its flag and sight before any hawk is made, and armada
    // gets its spacing before En uses it to measure the master troop.
    void SetUp() override {
        MundoComportamientos::SetUp();
        halcon = CDefinicionesTropaPrueba::Unidad("HALCON", "HALCON", -1, "CUADRO");
        halcon->flags |= FLAG_VOLADORA;
        // The sight limit that the falcon tests count on: a troop 10 away is out of it, one 5.7
        // away is within.
        halcon->radioVision = 6;
        // Spaced a unit apart, so formations have a width.
        armada.amplitudC = 1.0f;
        armada.amplitudF = 1.0f;
        amo = En(roma, 5.0f, 10.0f);
    }
    // A troop of n soldiers of the type at (x, z), seen by every player.
    CTropa* En(CCivilizacion* civilizacion, float x, float z, int32_t n = 4,
               const char* tipo = "SOLDADO") {
        // The square takes at least four; a loose formation keeps the count.
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, z), n, tipo,
                                         n < 4 ? "SUELTA" : "CUADRO", false);
        // An ASSERT cannot be used in a function that returns a value, so the check goes on after
        // a failure and the block below guards against null itself.
        EXPECT_NE(tropa, nullptr);
        if (tropa) {
            // The troops share the fixture's armada by pointer. The extension is worked out again
            // after the change, so that it reflects the new spacing.
            tropa->PonerDefFormacion(&armada);
            tropa->CalcularExtension();
            tropa->PonerMascaraVisibilidad(0xFFFF);
        }
        return tropa;
    }
    // Roma's familiar of one soldier at (x, z), released by the master troop's first soldier.
    CTropa* Familiar(float x, float z, const char* tipo = "SOLDADO") {
        // With a count of one, En picks the loose formation, so the troop really has a single
        // soldier.
        CTropa* familiar = En(roma, x, z, 1, tipo);
        // The link to the master is kept on the soldier and names a soldier, not a troop. The
        // master troop must therefore exist before any familiar is made.
        familiar->DarUnidad(0)->PonerIdAmo(amo->DarUnidad(0)->DarHandle());
        familiar->PonerFlags(familiar->DarFlags() | kTropaFamiliar);
        return familiar;
    }
    // The flying soldier of a troop of one, put at the point and height.
    static CMovimientoVolador* Volando(CTropa* tropa, float x, float y, float z) {
        // Only the soldier is moved here; the troop's own position is not set. Tests call this
        // again after starting an action, to put the flyer at a known place whatever the start
        // did.
        CUnidad* unidad = tropa->DarUnidad(0);
        unidad->PonerPosicion(CrearVector3(x, y, z));
        return unidad->DarMovimientoVolador();
    }

    TDefUnidad* halcon = nullptr;
    // Made in SetUp at (5, 10). Its first soldier is the master of every troop made by Familiar.
    CTropa* amo = nullptr;
};

// --- the hunt ---

TEST_F(FamiliarMundoTest, AnEnemyWithinSevenTurnsTheHunterBackOneWithinTenOnlyStopsItWhileBusy) {
    // Neutrality is a property of the side, so the neutral case needs a side of its own beside
    // those of the fixture.
    CCivilizacion* neutral = Civilizacion("Neutral", 2);
    neutral->PonerNeutral(true);
    // kVuelve means that the action is replaced by the way back, kPara that the action stays but
    // the state becomes quiet, and kNada that both stay as they were.
    enum Efecto { kNada, kVuelve, kPara };
    // The distance runs along x from the familiar at 15, so 7 puts the other troop at x = 22.
    // Being busy means starting in ESTADO_MOVER, and vista is the visibility mask given to the
    // other troop.
    struct Caso {
        const char* caso;
        CCivilizacion* civilizacion;
        float distancia;
        bool ocupado;
        uint16_t vista;
        bool familiar;
        Efecto efecto;
    } casos[] = {
        {"enemy at 7", galia, 7.0f, false, 0xFFFF, false, kVuelve},
        {"enemy at 10, busy", galia, 10.0f, true, 0xFFFF, false, kPara},
        {"enemy at 10, quiet", galia, 10.0f, false, 0xFFFF, false, kNada},
        {"ally", etruria, 3.0f, true, 0xFFFF, false, kNada},
        {"neutral", neutral, 3.0f, true, 0xFFFF, false, kNada},
        {"unseen enemy", galia, 3.0f, true, 0, false, kNada},
        {"enemy familiar", galia, 3.0f, true, 0xFFFF, true, kNada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        CTropa* familiar = Familiar(15.0f, 10.0f);
        // A brain local to the row is used, so its pause and prey start fresh for each case.
        CCerebroFamiliar cerebro;
        ASSERT_EQ(cerebro.Init(familiar), 0);
        auto* aPunto = new CAccionFamiliarAPunto;
        ASSERT_EQ(aPunto->Iniciar(familiar, CrearVector2D(15.0f, 10.0f), 4.0f), 0);
        familiar->DarControl().PonerAccion(aPunto);
        // The state is set after the action, so it is the one the brain finds at its update.
        familiar->DarControl().PonerEstado(c.ocupado ? ESTADO_MOVER : ESTADO_QUIETO);
        CTropa* otra = En(c.civilizacion, 15.0f + c.distancia, 10.0f);
        otra->PonerMascaraVisibilidad(c.vista);
        if (c.familiar) {
            otra->PonerFlags(otra->DarFlags() | kTropaFamiliar);
        }
        // While the pause runs the familiar does not follow its master, but it hunts.
        cerebro.PonerEsperaPausa(3);
        cerebro.Actualizar();
        // The pause goes down by one in every case, including those where the hunt changes what
        // the familiar does.
        EXPECT_EQ(cerebro.DarEsperaPausa(), 2);
        const int32_t accion = familiar->DarControl().DarTipoAccion();
        // A stopped familiar keeps its errand: only an enemy near enough to turn it back replaces
        // the action.
        EXPECT_EQ(accion, c.efecto == kVuelve ? ACCION_SOLTAR_FAMILIAR : ACCION_FAMILIAR_A_PUNTO);
        EXPECT_EQ((familiar->DarFlags() & FLAG_TROPA_VOLVIENDO_AMO) != 0, c.efecto == kVuelve);
        if (c.efecto != kVuelve) {
            // Moving survives only when nothing happened to a busy familiar. The busy one with an
            // enemy at 10 ends quiet, and a quiet one stays quiet. The state after turning back is
            // not checked.
            EXPECT_EQ(familiar->DarControl().DarEstado(),
                      c.ocupado && c.efecto == kNada ? ESTADO_MOVER : ESTADO_QUIETO);
        }
        // Both troops go before the next row, or its hunt would also find the troops of this one.
        mundo.DestruirTropa(otra);
        mundo.DestruirTropa(familiar);
    }
}

// --- the way back ---

TEST_F(FamiliarMundoTest, AWolfCrossesDeepWaterOnItsWayBackAndKeepsToItsTypeAfterwards) {
    // Set on the type before the wolf is made, so the wolf's movement starts with the bit in its
    // mask, as the assertion below confirms.
    soldado->mascaraTerreno = kTerrenoAguaProfunda;
    CTropa* lobo = Familiar(15.0f, 10.0f);
    const uint32_t propia = lobo->DarMovimiento()->DarMascaraTerrenos();
    ASSERT_NE(propia & kTerrenoAguaProfunda, 0u);
    // A band of deep water from x = 8 to 12 and z = 0 to 29 lies between the wolf at x = 15 and
    // its master at x = 5. PonerCasilla takes z before x.
    for (int x = 8; x < 13; x++) {
        for (int z = 0; z < 30; z++) {
            const uint32_t agua = (static_cast<uint32_t>(AGUA_PROFUNDA) << kBitTerreno) | FLAG_PLANO;
            mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{agua, agua}});
        }
    }
    const TVector2D enAgua = CrearVector2D(10.5f, 10.5f);
    const CMovimientoTropa* movimiento = lobo->DarMovimiento();
    // The precondition that gives the test its meaning: with its own mask, which has the deep
    // water bit, the wolf cannot stand there. The bit therefore bars a terrain rather than
    // allowing it.
    ASSERT_FALSE(mundo.DarMapa().EsPuntoTransitable(enAgua, movimiento->DarMascaraCasillas(),
                                                    propia, false));
    {
        // The action lives in an inner block, so it is destroyed before the last check of the
        // mask.
        CAccionSoltarFamiliar vuelta;
        ASSERT_EQ(vuelta.Iniciar(lobo), 0);
        // The mask is read again from the movement instead of using propia, because starting the
        // action changed it there.
        EXPECT_TRUE(mundo.DarMapa().EsPuntoTransitable(enAgua, movimiento->DarMascaraCasillas(),
                                                       movimiento->DarMascaraTerrenos(), false));
        EXPECT_FALSE(vuelta.Actualizar()) << "still 10 away from its master";
    }
    // Once the action is gone the wolf has exactly its earlier mask, so the leave to cross water
    // does not outlast the way back.
    EXPECT_EQ(movimiento->DarMascaraTerrenos(), propia);
}

// Two measures decide. Beside the master, at 1.0, a height difference of 2.0 or -1.6 makes the
// hawk land without arriving, while 1.5 counts as arrived. At 1.6 to the side it does neither,
// even 2.0 above.
TEST_F(FamiliarMundoTest, AHawkLandsOnlyBesideItsMasterAndArrivesOnlyNearItsHeight) {
    struct Caso {
        const char* caso;
        float dx, altura;
        bool aterriza, llega;
    } casos[] = {
        {"above, beside", 1.0f, 2.0f, true, false},
        {"below, beside", 1.0f, -1.6f, true, false},
        {"above, farther than 1.5", 1.6f, 2.0f, false, false},
        {"at its height", 1.0f, 1.5f, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        CTropa* halcones = Familiar(15.0f, 10.0f, "HALCON");
        CMovimientoVolador* vuelo = Volando(halcones, 15.0f, 3.0f, 10.0f);
        ASSERT_NE(vuelo, nullptr);
        // This action is handed to the hawk's control and not deleted by the test, unlike the ones
        // that other tests keep on the stack and update directly.
        auto* vuelta = new CAccionSoltarFamiliar;
        ASSERT_EQ(vuelta->Iniciar(halcones), 0);
        halcones->DarControl().PonerAccion(vuelta);
        // The height is measured from the master soldier, but the sideways offset below from the
        // position of the whole master troop.
        const TVector3 aqui = amo->DarUnidad(0)->DarPosicion3D();
        const TVector2D junto = amo->DarPosicion2D();
        // The hawk is placed after the start, so the single update that follows judges exactly
        // this offset and height.
        Volando(halcones, junto.x + c.dx, aqui.y + c.altura, junto.z);
        EXPECT_EQ(vuelta->Actualizar(), c.llega);
        // On arrival the hawk's troop is gone, so neither vuelo nor halcones may be touched again,
        // and there is nothing left to destroy.
        if (c.llega) {
            continue;  // the hawk left the map with its troop
        }
        EXPECT_EQ(vuelo->EstaAterrizando(), c.aterriza);
        mundo.DestruirTropa(halcones);
    }
}

// A wandering hawk on its way back lands once beside its master, not before.
TEST_F(FamiliarMundoTest, AWanderingHawkLandsOnlyWithinOneAndAHalfOfItsMaster) {
    struct Caso {
        const char* caso;
        float dx;
        bool aterriza;
    } casos[] = {{"beside", 1.0f, true}, {"farther than 1.5", 1.6f, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        CTropa* halcones = Familiar(15.0f, 10.0f, "HALCON");
        CMovimientoVolador* vuelo = Volando(halcones, 15.0f, 3.0f, 10.0f);
        ASSERT_NE(vuelo, nullptr);
        CAccionDeambular deambular;
        ASSERT_EQ(deambular.Iniciar(halcones, CrearVector2D(15.0f, 5.0f)), 0);
        // The action chooses its own goal, so the test asks for it and puts the troop on it. The
        // soldier is then moved beside the master on its own, which leaves troop and soldier at
        // different places.
        const TVector2D objetivo = deambular.DarObjetivo();
        halcones->PonerPosicion3D(CrearVector3(objetivo.x, 0.0f, objetivo.z));
        const TVector2D junto = amo->DarPosicion2D();
        Volando(halcones, junto.x + c.dx, 3.0f, junto.z);
        int ticks = 0;
        // Landing may take more than one update, so up to 20 are allowed. The far row uses them
        // all, which shows that the hawk does not land later either.
        while (!vuelo->EstaAterrizando() && ticks++ < 20) {
            ASSERT_FALSE(deambular.Actualizar());
        }
        EXPECT_EQ(vuelo->EstaAterrizando(), c.aterriza);
        // The action is ended while its troop still exists; it is on the stack and would otherwise
        // outlive the troop.
        deambular.End();
        mundo.DestruirTropa(halcones);
    }
}

// A released falcon joins the selection of the player whose falcon it is, and no other's: the
// computer's falcons once turned up in the player's selection panel.
TEST_F(FamiliarMundoTest, AReleasedFalconIsSelectedOnlyForThePlayerItBelongsTo) {
    struct TCaso {
        const char* caso;
        CCivilizacion* local;
        bool seleccionado;
    };
    const TCaso casos[] = {
        {"the player's own", roma, true},
        {"another side's", galia, false},
        {"with no player at the screen", nullptr, false},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.caso);
        for (CCivilizacion* civilizacion : {roma, galia, etruria}) {
            // At most one of the three sides becomes the local one. With a null local none
            // matches, so the flag left by the previous row is cleared from all.
            civilizacion->PonerLocal(civilizacion == c.local);
        }
        CTropa* halcones = Familiar(15.0f, 10.0f, "HALCON");
        CUnidad* explorador = amo->DarUnidad(0);
        // The falcon is entered in the explorer's record before the release, which must then give
        // back that same soldier.
        ASSERT_TRUE(explorador->PonerRegistroFamiliar(halcones->DarUnidad(0)->DarHandle(),
                                                      FAMILIAR_HALCON));
        // Entries of an earlier row are dropped: they would be pointers to a destroyed troop, and
        // a new troop could get the same address.
        modo.interfaz.seleccionados.clear();
        ASSERT_EQ(explorador->SoltarFamiliar(), halcones->DarUnidad(0));
        const auto& seleccionados = modo.interfaz.seleccionados;
        // The bool is compared as a number, so true demands exactly one entry and a falcon
        // selected twice would fail.
        EXPECT_EQ(std::count(seleccionados.begin(), seleccionados.end(), halcones), c.seleccionado);
        mundo.DestruirTropa(halcones);
    }
}

// --- the falcon sent to a point ---

TEST_F(FamiliarMundoTest, AFalconThatSeesNobodySpiralsOutThenFliesBackAndFinishes) {
    CTropa* halcones = Familiar(15.0f, 10.0f, "HALCON");
    CMovimientoVolador* vuelo = Volando(halcones, 15.0f, 2.0f, 10.0f);
    CAccionFamiliarAPunto accion;
    ASSERT_EQ(accion.Iniciar(halcones, CrearVector2D(15.0f, 10.0f), 3.0f), 0);
    // The falcon is put back over the target after the start, so the first update finds it there
    // and moves on to the spiral.
    Volando(halcones, 15.0f, 2.0f, 10.0f);
    EXPECT_FALSE(accion.Actualizar());
    ASSERT_EQ(accion.DarPaso(), 1);
    ASSERT_EQ(vuelo->DarEstado(), MOVIMIENTO_ESTADO3) << "spiralling";
    int vueltas = 0;
    // The bound only keeps a spiral that never ends from hanging the test.
    while (vuelo->DarEstado() == MOVIMIENTO_ESTADO3 && vueltas++ < 100000) {
        EXPECT_FALSE(accion.Actualizar());
        // The world is not ticked here, so the flight has to be advanced by hand after each update
        // of the action.
        vuelo->ActualizarEstado3();
    }
    // Tells a spiral that ended by itself from a loop cut off by its bound, which would still be
    // in MOVIMIENTO_ESTADO3.
    ASSERT_EQ(vuelo->DarEstado(), MOVIMIENTO_PARADO);
    EXPECT_EQ(accion.DarTropasVistas().DarNumElementos(), 0);
    // Counted just before the last update, so the difference is the order to fly back and nothing
    // given earlier.
    const int32_t ordenes = halcones->DarControl().DarNumOrdenes();
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_EQ(halcones->DarControl().DarNumOrdenes(), ordenes + 1) << "sent back to the point";
}

// Each troop that must not be chosen fails for one reason alone. From the falcon at (15, 10),
// enBosque is about 5.7 away and so within its sight of 6, but in the forest; lejana is 10 away;
// propia is near but of its own side; aDistancia is seen, but ranged.
TEST_F(FamiliarMundoTest, AFalconProtectsTheFirstOfEqualTroopsNeverARangedOneNorOneInForest) {
    for (int x = 18; x < 20; x++) {
        const uint32_t bosque = (static_cast<uint32_t>(BOSQUE_CERRADO) << kBitTerreno) | FLAG_PLANO;
        mundo.DarMapa().PonerCasilla(14, x, TCasillaLogica{{bosque, bosque}});
    }
    TDefUnidad* honderos = CDefinicionesTropaPrueba::Unidad("HONDERO", "HONDERO", -1, "CUADRO");
    honderos->flags |= FLAG_ATACA_DISTANCIA;
    CTropa* halcones = Familiar(15.0f, 10.0f, "HALCON");
    Volando(halcones, 15.0f, 2.0f, 10.0f);
    // This troop and the next are equal in size and in distance, about 2.24 from the falcon, so
    // only their order in the list of seen troops can decide between them.
    CTropa* primera = En(galia, 17.0f, 11.0f, 4);
    CTropa* segunda = En(galia, 13.0f, 11.0f, 4);
    CTropa* lejana = En(galia, 25.0f, 10.0f, 9);
    // Nine soldiers against four, and nearer too at 2.0, so neither size nor distance explains why
    // it is passed over.
    CTropa* aDistancia = En(galia, 15.0f, 12.0f, 9, "HONDERO");
    CTropa* enBosque = En(galia, 18.5f, 14.5f, 9);
    CTropa* propia = En(roma, 15.0f, 8.0f, 9);
    // Confirms that the forest cells laid above lie under the troop; otherwise its absence from
    // the list would prove nothing.
    ASSERT_TRUE(enBosque->EstaEnBosque());
    CAccionFamiliarAPunto accion;
    ASSERT_EQ(accion.Iniciar(halcones, CrearVector2D(15.0f, 10.0f), 3.0f), 0);
    Volando(halcones, 15.0f, 2.0f, 10.0f);
    EXPECT_FALSE(accion.Actualizar());
    ASSERT_EQ(accion.DarPaso(), 1);
    // Seen from the falcon's place at the start of its spiral.
    Volando(halcones, 15.0f, 2.0f, 10.0f);
    // The spiral is forced again because the look for troops is made from this state.
    halcones->DarUnidad(0)->DarMovimientoVolador()->PonerEstado(MOVIMIENTO_ESTADO3);
    EXPECT_FALSE(accion.Actualizar());
    // The handles are copied by walking the nodes, so their order, on which the choice depends, is
    // kept.
    std::vector<int32_t> vistas;
    for (auto* nodo = accion.DarTropasVistas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        vistas.push_back(nodo->elemento);
    }
    ASSERT_EQ(vistas.size(), 3u) << "not its own side, not beyond sight, not in the forest";
    for (const CTropa* fuera : {lejana, enBosque, propia}) {
        EXPECT_EQ(std::count(vistas.begin(), vistas.end(), fuera->DarHandle()), 0);
    }
    // The order of the first two is not assumed. If the list starts with aDistancia the second
    // entry is expected, otherwise the first; the assertion below makes sure that this is one of
    // the two equal troops.
    const int32_t esperada =
        vistas[0] == aDistancia->DarHandle() ? vistas[1] : vistas[0];
    ASSERT_TRUE(esperada == primera->DarHandle() || esperada == segunda->DarHandle());
    // The next update makes the choice and finishes; the protected troop is then read from the
    // falcon's behaviour.
    EXPECT_TRUE(accion.Actualizar());
    EXPECT_EQ(halcones->DarComportamiento()->DarIdTropaProtegida(), esperada);
}

// --- the sally and the support troop ---

TEST_F(FamiliarMundoTest, ASallyFartherThanItsWidthFromHomeGetsOnlyTheBoardingOrder) {
    // Of codigos only the length and the last entry are compared with the orders given, so the
    // leading OT_MOVER is checked by count alone.
    struct Caso {
        const char* caso;
        float x;
        std::vector<int32_t> codigos;
    } casos[] = {
        {"beside home", 15.5f, {OT_MOVER, OT_IR_A_TROPA}},
        {"far from home", 25.0f, {OT_IR_A_TROPA}},
    };
    CTropa* casa = En(roma, 15.0f, 20.0f);
    // The home needs a machine for the sally to go on. Any valid handle will do here, so it names
    // its own first soldier.
    casa->PonerIdMaquina(casa->DarUnidad(0)->DarHandle());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        CTropa* tropa = En(roma, c.x, 20.0f);
        // Pins the width between the two distances used, 0.5 and 10. Without this both rows could
        // fall on the same side of the limit.
        ASSERT_GT(tropa->DarAnchoFormacion(), 0.5f);
        ASSERT_LT(tropa->DarAnchoFormacion(), 10.0f);
        CAccionSalirAAtacar salida;
        ASSERT_EQ(salida.Iniciar(tropa, nullptr, casa), 0);
        EXPECT_FALSE(salida.Actualizar());
        // Taken after the first update, so orders given on the way out are not counted with those
        // of the way back.
        const int32_t antes = tropa->DarControl().DarNumOrdenes();
        EXPECT_TRUE(salida.Actualizar());
        EXPECT_EQ(tropa->DarControl().DarNumOrdenes() - antes,
                  static_cast<int32_t>(c.codigos.size()));
        const TOrdenTropa& ultima = tropa->DarControl().DarUltimaOrden();
        EXPECT_EQ(ultima.codigo, OT_IR_A_TROPA);
        EXPECT_EQ(ultima.valor, casa->DarHandle());
        EXPECT_EQ(ultima.tipoAccion, ACCION_IR_A_TROPA);
        mundo.DestruirTropa(tropa);
    }
}

TEST_F(FamiliarMundoTest, ASupportTroopOfACenturionStopsCloserThanItsProtectionRadius) {
    // The protection radius belongs to the type, so it is set before a troop is made and before
    // the action reads it.
    CDefinicionesTropaPrueba::Unidad("CENTURION_APOYO", "CENTURION", 0, "CUADRO")
        ->radioAccionCenturion = 5.0f;
    // The distances lie 0.05 on either side of the action's radius of 3.4, itself smaller than the
    // 5.0 of the type.
    struct Caso {
        float distancia;
        bool termina;
    } casos[] = {{3.45f, false}, {3.35f, true}};
    for (const Caso& c : casos) {
        CTropa* tropa = En(roma, 5.0f, 20.0f, 1, "CENTURION_APOYO");
        CAccionAtacarProtegiendo accion;
        ASSERT_EQ(accion.Iniciar(tropa, CrearVector2D(15.0f, 20.0f)), 0);
        EXPECT_FLOAT_EQ(accion.DarRadio(), 3.4f);
        EXPECT_FALSE(accion.Actualizar()) << "far from the point";
        // The troop is set straight down at x = 11.55 or 11.65, while the point is at 15, so no
        // walking blurs the distance.
        tropa->Colocar(CrearVector2D(15.0f - c.distancia, 20.0f), true);
        // The question is asked before the update, so both are judged from the same place and have
        // to agree.
        EXPECT_EQ(accion.HaTerminado(), c.termina) << c.distancia;
        EXPECT_EQ(accion.Actualizar(), c.termina) << c.distancia;
        if (c.termina) {
            EXPECT_EQ(tropa->DarControl().DarEstado(), ESTADO_QUIETO);
        }
        mundo.DestruirTropa(tropa);
    }
}

}  // namespace
