// A troop's reach test and its approach: how far each weapon reaches a troop, and how often and
// how the troop is ordered to close in when it does not.
#include <gtest/gtest.h>

#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "combat/actions/Accion.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "tests/combat/MundoComportamientos.h"
#include "troops/ControlTropa.h"

namespace {

// Two troops of opposing sides stand 10 apart, and the tests ask the first one's behaviour whether
// a weapon reaches the second, or make it close in. Alcanza is the question and gives back the
// squared distance; Situar, PonerMuralla, MarcarCasilla and PonerAtacando change one circumstance
// at a time around it. The changes stay until they are undone, so the order of the steps within a
// test matters. The approach tests build on the same two troops and look at the orders that the
// first one's controller receives.
class AlcanceTropaTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        propia = Tropa(roma, 5.0f);
        enemiga = Tropa(galia, 15.0f);
        ASSERT_NE(propia, nullptr);
        ASSERT_NE(enemiga, nullptr);
        // With an empty mask the enemy would count as unseen and be out of reach at whatever
        // distance, so it is made visible before anything is measured.
        enemiga->PonerMascaraVisibilidad(0xFFFF);
        comportamiento = propia->DarComportamiento();
        arco.tipo = TIPO_DISTANCIA;
        arco.rangoMax = 10.0f;
        muralla.id = 7;
    }
    // The wall belongs to the fixture and not to the map, so both movements let go of it before
    // the base class takes the world down.
    void TearDown() override {
        for (CTropa* tropa : {propia, enemiga}) {
            if (tropa->DarMovimiento()) {
                tropa->DarMovimiento()->PonerMuralla(nullptr);
            }
        }
        MundoComportamientos::TearDown();
    }

    // The enemy troop at that distance along x from this one, at the height.
    void Situar(float distancia, float altura = 0.0f) {
        // The distance is counted from where this troop stands now, so moving it afterwards spoils
        // the arrangement. The height is the enemy's own and is not added to this troop's.
        const TVector3& aqui = propia->DarPosicion3D();
        enemiga->PonerPosicion3D(CrearVector3(aqui.x + distancia, altura, aqui.z));
    }
    void PonerMuralla(CTropa* tropa) { tropa->DarMovimiento()->PonerMuralla(&muralla); }
    void MarcarCasilla(const CEnte* ente, uint32_t flags) {
        // The cell is found by dropping the fraction, so x = 5.5 is column 5. Flags are only added
        // to its first word, so marks from earlier in the same test stay.
        const TVector2D punto = ente->DarPosicion2D();
        mundo.DarMapa()
            .DarCasilla(static_cast<int>(punto.x), static_cast<int>(punto.z))
            .palabra[0] |= flags;
    }
    void PonerAtacando(bool atacando) {
        // Changes the one flag and keeps the rest, because the behaviour holds other state in the
        // same word.
        const uint32_t flags = comportamiento->DarFlags();
        comportamiento->PonerFlags(atacando ? flags | FLAG_COMPORTAMIENTO_ATACANDO
                                            : flags & ~FLAG_COMPORTAMIENTO_ATACANDO);
    }
    bool Alcanza(const TDefArma& arma, float* d2 = nullptr) {
        // The distance written to d2 is squared. Passing null is allowed when just the answer
        // matters.
        return comportamiento->EstaAlAlcance(enemiga, &arma, d2);
    }

    CTropa* propia = nullptr;
    CTropa* enemiga = nullptr;
    CComportamientoTropa* comportamiento = nullptr;
    TDefArma arco;
    CMuralla muralla;
};

TEST_F(AlcanceTropaTest, ReachOfEachWeapon) {
    TDefArma maquina = arco;
    maquina.rangoMax = 20.0f;
    struct TCaso {
        const char* caso;
        const TDefArma* arma;
        float distancia;
        float altura;
        bool atacando;
        bool conMaquina;
        bool enMuralla;
        bool alcanza;
    };
    // The bow's range is 10. A troop striking its current target gets 0.25 more, so 10.2 is in and
    // 10.3 is out. Height is taken off the range: 2 up leaves 8, and 2 down gives 12. A target 12
    // up leaves -2, whose square of 4 must not pass for more than the distance of 1 squared; 10 up
    // leaves 0, which reaches nothing. Against a troop on a wall the machine also has a least
    // distance, between 9.9 and 10.1.
    const TCaso casos[] = {
        {"its current target while striking", &arco, 10.2f, 0.0f, true, false, false, true},
        {"a quarter beyond the range", &arco, 10.3f, 0.0f, true, false, false, false},
        {"before its first stroke", &arco, 10.2f, 0.0f, false, false, false, false},
        {"a target 2 higher at 8", &arco, 8.0f, 2.0f, false, false, false, true},
        {"a target 2 higher beyond 8", &arco, 8.1f, 2.0f, false, false, false, false},
        {"a target 2 lower at 12", &arco, 12.0f, -2.0f, false, false, false, true},
        {"a target 12 higher at 1", &arco, 1.0f, 12.0f, false, false, false, false},
        {"a target 10 higher next to it", &arco, 0.0f, 10.0f, false, false, false, false},
        {"a machine, a troop on a wall at 9.9", &maquina, 9.9f, 0.0f, false, true, true, false},
        {"a machine, a troop on a wall at 10.1", &maquina, 10.1f, 0.0f, false, true, true, true},
        {"a machine, a troop on the ground at 9.9", &maquina, 9.9f, 0.0f, false, true, false,
         true},
    };
    for (const TCaso& caso : casos) {
        // The extra quarter is granted against the current target, so the enemy is made that
        // target before each case.
        comportamiento->PonerObjetivoActual(enemiga->DarHandle(), false);
        PonerAtacando(caso.atacando);
        // A soldier's handle serves as the machine's; -1 means that the troop has none.
        propia->PonerIdMaquina(caso.conMaquina ? Soldado(propia)->DarHandle() : -1);
        enemiga->DarMovimiento()->PonerMuralla(caso.enMuralla ? &muralla : nullptr);
        Situar(caso.distancia, caso.altura);
        float d2 = -1.0f;
        EXPECT_EQ(Alcanza(*caso.arma, &d2), caso.alcanza) << caso.caso;
        // The squared distance is written for targets out of reach too, and it leaves the height
        // out: 2 up at 8 away gives 64.
        EXPECT_NEAR(d2, caso.distancia * caso.distancia, 1e-3f) << caso.caso;
    }
    propia->PonerIdMaquina(-1);
}

TEST_F(AlcanceTropaTest, ALockedTroopReachesItsCurrentTargetWithoutMeasuring) {
    Situar(25.0f);
    comportamiento->PonerObjetivoActual(enemiga->DarHandle(), false);
    comportamiento->PonerFlags(comportamiento->DarFlags() | FLAG_COMPORTAMIENTO_TRABADA);
    float d2 = -1.0f;
    // The enemy is 25 away and the weapon a sword, so only the lock can make this true. The answer
    // comes before the measuring and leaves d2 at -1, so a caller must not count on a distance
    // after every positive answer.
    EXPECT_TRUE(Alcanza(espada, &d2));
    EXPECT_EQ(d2, -1.0f) << "no distance written";
    CTropa* otra = Tropa(galia, 24.0f);
    otra->PonerMascaraVisibilidad(0xFFFF);
    // The lock holds for the current target alone. Another troop is measured as usual, and this
    // one is too far away.
    EXPECT_FALSE(comportamiento->EstaAlAlcance(otra, &espada, &d2)) << "another troop";
    EXPECT_GT(d2, 0.0f);
}

TEST_F(AlcanceTropaTest, WallsAndFortressesSeparateTroopsThatStandClose) {
    Situar(0.5f);
    EXPECT_TRUE(Alcanza(espada)) << "side by side on open ground";
    enemiga->PonerMascaraVisibilidad(0);
    EXPECT_FALSE(Alcanza(espada)) << "unseen";
    enemiga->PonerMascaraVisibilidad(0xFFFF);

    // Walls are one-sided for a sword: it reaches up to a troop on the wall, but not down from it.
    // The wall is removed from one troop before the other gets it, so that each direction is
    // tested alone.
    PonerMuralla(enemiga);
    EXPECT_TRUE(Alcanza(espada)) << "from the foot of the wall up to a troop on it";
    enemiga->DarMovimiento()->PonerMuralla(nullptr);
    PonerMuralla(propia);
    EXPECT_FALSE(Alcanza(espada)) << "from a wall down to a troop below";
    propia->DarMovimiento()->PonerMuralla(nullptr);

    Fortaleza(0, 0, 5, 30);  // this troop stands on its edge, at x = 5, outside
    Fortaleza(6, 0, 10, 30);
    // The two are 1 apart with the fortress edge at x = 5 between them, this one inside and the
    // enemy in the gap before the second fortress.
    propia->PonerPosicion3D(CrearVector3(4.5f, 0.0f, 10.0f));
    enemiga->PonerPosicion3D(CrearVector3(5.5f, 0.0f, 10.0f));
    EXPECT_FALSE(Alcanza(espada)) << "inside a fortress, a target outside it";
    enemiga->PonerPosicion3D(CrearVector3(6.2f, 0.0f, 10.0f));
    EXPECT_FALSE(Alcanza(espada)) << "a target in another fortress";
    EXPECT_TRUE(Alcanza(arco)) << "a bow shoots across";
}

TEST_F(AlcanceTropaTest, AtTheFootOfAWallAShotCannotCrossTheWallsEdge) {
    Situar(5.0f);
    // Being at the foot of a wall makes the inside or outside of the two cells matter. At this
    // moment neither is marked as inside, so they agree and the shot passes.
    MarcarCasilla(propia, FLAG_PIE_MURALLA);
    EXPECT_TRUE(Alcanza(arco)) << "both cells on the same side";
    MarcarCasilla(enemiga, FLAG_INTERIOR_FORTALEZA);
    EXPECT_FALSE(Alcanza(arco)) << "across the edge";
    // This adds to the mark made before, so the troop is still at the foot of the wall. The two
    // cells agree again and the shot is allowed, which shows that the comparison counts and not
    // being inside as such.
    MarcarCasilla(propia, FLAG_INTERIOR_FORTALEZA);
    EXPECT_TRUE(Alcanza(arco)) << "both inside";
}

}  // namespace

namespace {

// The same world with the enemy 10 away, out of the sword's reach.
class AproximacionTest : public AlcanceTropaTest {
protected:
    // The base class has to come first, as it makes the troops and the behaviour used here. The
    // attack is given before the substate is set, so that the troop counts as formed up when the
    // first approach step comes.
    void SetUp() override {
        AlcanceTropaTest::SetUp();
        comportamiento->Atacar(enemiga->DarHandle(), false);
        Control().PonerSubestado(SUBESTADO_QUIETO);  // formed up
        ASSERT_EQ(comportamiento->DarIdObjetivoActual(), enemiga->DarHandle());
    }
    CControlTropa& Control() { return propia->DarControl(); }
    // One approach step; true when it ordered a move.
    bool Paso() {
        // The number of orders is compared and not the last order itself, because a second march
        // to the same place would look just like the first.
        const int32_t antes = Control().DarNumOrdenes();
        comportamiento->AproximarATropa(enemiga);
        return Control().DarNumOrdenes() != antes;
    }
};

TEST_F(AproximacionTest, ATroopOutOfReachIsOrderedAtMostEvery5Ticks) {
    std::vector<int> ordenes;
    for (int tick = 1; tick <= 12; ++tick) {
        if (Paso()) {
            ordenes.push_back(tick);
        }
        EXPECT_EQ(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_AL_ALCANCE, 0u) << tick;
        // Without this the troop would still be on its way and would hold back for that reason.
        // Standing still at every tick leaves the countdown as the one thing that spaces the
        // orders: 1, 1 + 5 = 6 and 6 + 5 = 11.
        Control().PonerEstado(ESTADO_QUIETO);  // as if each move had ended at once
    }
    EXPECT_EQ(ordenes, (std::vector<int>{1, 6, 11}));
    EXPECT_EQ(Control().DarUltimaOrden().codigo, OT_MOVER);
    EXPECT_FLOAT_EQ(Control().DarUltimaOrden().x, enemiga->DarPosicion2D().x);
}

TEST_F(AproximacionTest, ATroopHeadingForItsTargetIsNotOrderedAgainUntilTheTargetMoves) {
    ASSERT_TRUE(Paso());
    ASSERT_EQ(Control().DarEstado(), ESTADO_MOVER) << "the move started";
    // These ticks include 6 and 11, when the countdown alone would have let an order through. The
    // march under way to an unmoved target is what holds it back.
    for (int tick = 2; tick <= 12; ++tick) {
        EXPECT_FALSE(Paso()) << tick;
    }
    Situar(14.0f);
    int tick = 0;
    // The counter goes up only after a step without an order, so 0 means that the very first step
    // after the target moved gave one. The limit ends the loop if none comes.
    while (!Paso() && ++tick < 10) {
    }
    EXPECT_EQ(tick, 0) << "the countdown had run out";
}

TEST_F(AproximacionTest, ATroopInReachStopsAndIsMarkedInReach) {
    ASSERT_TRUE(Paso());
    ASSERT_EQ(Control().DarEstado(), ESTADO_MOVER);
    Situar(0.5f);
    // The result is left unread, since what matters is that the march is broken off and the flag
    // set.
    Paso();
    EXPECT_NE(comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_AL_ALCANCE, 0u);
    EXPECT_EQ(Control().DarEstado(), ESTADO_QUIETO) << "stopped";
}

TEST_F(AproximacionTest, StoppingShortLeavesTheApproachRadiusOneUnderTheRangeButAtLeast4) {
    struct TCaso {
        float rango;
        int32_t tipo;
        float radio;
    };
    // The radius is the range less 1 and not below 4: 16 gives 15 and 6 gives 5, but 4.5 would
    // give 3.5 and is raised to 4. A range of 0.5 would even give -0.5, which the same floor
    // catches.
    const TCaso casos[] = {
        {16.0f, TIPO_DISTANCIA, 15.0f},
        {6.0f, TIPO_DISTANCIA, 5.0f},
        {4.5f, TIPO_DISTANCIA, 4.0f},
        {1.0f, TIPO_DISTANCIA, 4.0f},
        {0.5f, TIPO_DISTANCIA, 4.0f},
        {16.0f, TIPO_CC, 0.0f},  // a melee troop goes all the way on open ground
    };
    for (const TCaso& caso : casos) {
        TDefArma arma;
        arma.tipo = caso.tipo;
        arma.rangoMax = caso.rango;
        // Halts the march of the case before, so that each call starts from a standing troop.
        Control().Parar();
        EXPECT_TRUE(comportamiento->OrdenarAcercamiento(enemiga->DarPosicion2D(), -1, &arma,
                                                        enemiga))
            << caso.rango;
        EXPECT_EQ(propia->DarMovimiento()->DarRadioObjetivo(), caso.radio) << caso.rango;
    }
}

}  // namespace

namespace {

TEST_F(AlcanceTropaTest, AMeleeTroopMeetsAMovingTroopHalfAUnitInFrontOfIt) {
    enemiga->DarControl().PonerEstado(ESTADO_MOVER);
    // A charging troop is one this troop cannot lock with.
    enemiga->PonerFlags(enemiga->DarFlags() | 0x1000);
    // An angle of pi points back along x, which puts the meeting point on this troop's side of the
    // enemy, half a unit nearer. Facing the other way, it would lie half a unit further off.
    enemiga->PonerOrientacion(3.1415927f, false);  // facing this troop
    TDefArma daga = espada;
    daga.rangoMax = 0.5f;
    struct TCaso {
        const char* caso;
        const TDefArma* arma;
        float distancia;
        bool atacando;
        bool alcanza;
        float d2;
    };
    // With the sword the distance is taken to the point in front: 1.4 - 0.5 = 0.9, squared 0.81.
    // The short blade does the same before striking, and 0.7 is beyond its 0.5. Once striking it
    // is measured to the troop itself with a reach of 1.0 + 0.25, so 1.2 is in and d2 is 1.44. The
    // bow ignores the point in front as well: 1.4 squared is 1.96.
    const TCaso casos[] = {
        {"the sword at 1.4 meets the front at 0.9", &espada, 1.4f, false, true, 0.81f},
        {"the sword at 1.6 misses the front at 1.1", &espada, 1.6f, false, false, 1.21f},
        {"a short blade once striking reaches 1.0 and a quarter", &daga, 1.2f, true, true, 1.44f},
        {"a short blade before striking", &daga, 1.2f, false, false, 0.49f},
        {"a bow measures to the troop itself", &arco, 1.4f, false, true, 1.96f},
    };
    comportamiento->PonerObjetivoActual(enemiga->DarHandle(), false);
    for (const TCaso& caso : casos) {
        PonerAtacando(caso.atacando);
        Situar(caso.distancia);
        float d2 = -1.0f;
        EXPECT_EQ(Alcanza(*caso.arma, &d2), caso.alcanza) << caso.caso;
        EXPECT_NEAR(d2, caso.d2, 1e-4f) << caso.caso;
    }
}

TEST_F(AlcanceTropaTest, OnlyABigTroopFindsAPointNarrow) {
    CMapaLogico& mapa = mundo.DarMapa();
    // A cell has one word for ordinary troops and one for big ones. Column 20 is closed in the
    // second alone, column 21 in both, and column 22 is left open.
    mapa.DarCasilla(20, 20).palabra[1] |= FLAG_NOPASABLE;  // closed to big troops only
    mapa.DarCasilla(21, 20).palabra[0] |= FLAG_NOPASABLE;
    mapa.DarCasilla(21, 20).palabra[1] |= FLAG_NOPASABLE;
    struct TCaso {
        const char* caso;
        float ancho;
        bool maquina;
        float x;
        bool estrecho;
    };
    // A point is narrow when it is closed to big troops but open to others, and the troop is big.
    // A width of 2.0 is not yet big and 2.5 is; a machine makes a troop big even at 1.0. A cell
    // closed to everyone is not narrow, it is simply blocked.
    const TCaso casos[] = {
        {"a narrow formation", 2.0f, false, 20.5f, false},
        {"a wide formation", 2.5f, false, 20.5f, true},
        {"a narrow troop with a machine", 1.0f, true, 20.5f, true},
        {"a wide formation, a cell closed to all", 2.5f, false, 21.5f, false},
        {"a wide formation, open ground", 2.5f, false, 22.5f, false},
    };
    for (const TCaso& caso : casos) {
        propia->PonerFormacion(caso.ancho, 1.0f);
        propia->PonerIdMaquina(caso.maquina ? Soldado(propia)->DarHandle() : -1);
        EXPECT_EQ(comportamiento->PuntoEstrechoParaTropa(CrearVector2D(caso.x, 20.5f)),
                  caso.estrecho)
            << caso.caso;
    }
    propia->PonerIdMaquina(-1);
}

// The construction the tests' troop takes: an action of the building kind that does nothing.
class CAccionConstruirPrueba : public CAccion {
public:
    int32_t DarTipo() const override { return kAccionConstruir; }
};

TEST_F(AlcanceTropaTest, ABuildingTroopLeavesItsWorkOnlyForATargetNearby) {
    CEstructura obra;
    ASSERT_EQ(obra.Init(&mundo), 0);
    struct TCaso {
        const char* caso;
        float distancia;
        bool trabajando;
        bool deja;
        bool encolada;
    };
    // Two questions are mixed here. The method answers true only when the target is beside the
    // troop and its soldiers are all at work, and then the construction action stays in place.
    // With soldiers not all at work, a target closer than 5 takes the troop off the action and
    // queues the building for later, with the answer false. At 5 and beyond nothing changes.
    const TCaso casos[] = {
        {"a target 3 away", 3.0f, false, false, true},
        {"a target 6 away", 6.0f, false, false, false},
        {"a target 5 away", 5.0f, false, false, false},
        {"a target beside every working soldier", 0.4f, true, true, false},
        {"a target beside a troop not all at work", 0.4f, false, false, true},
    };
    for (const TCaso& caso : casos) {
        CControlTropa& control = propia->DarControl();
        // The case before may have queued the building and dropped the action, so both are set up
        // afresh.
        control.VaciarCola();
        control.PonerAccion(new CAccionConstruirPrueba);
        propia->PonerConstruccion(obra.DarHandle());
        for (auto* nodo = propia->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->PonerConstruyendo(caso.trabajando);
        }
        Situar(caso.distancia);
        EXPECT_EQ(comportamiento->DejaConstruccion(enemiga), caso.deja) << caso.caso;
        EXPECT_EQ(control.EstaConstruyendo(), !caso.encolada) << caso.caso;
        // Fatal on purpose: with an empty queue there would be no first order to read below.
        ASSERT_EQ(control.DarNumOrdenesEnCola(), caso.encolada ? 1 : 0) << caso.caso;
        if (caso.encolada) {
            const TOrdenTropa* orden = control.DarPrimeraOrden();
            EXPECT_EQ(orden->codigo, OT_CONSTRUIR);
            // The queued order carries the structure's handle, which is what lets the troop find
            // the same building again.
            EXPECT_EQ(orden->valor, obra.DarHandle());
            EXPECT_EQ(orden->tipoAccion, kAccionConstruir);
            EXPECT_EQ(orden->parametro, -1.0f);
        }
    }
    // The action and the queued order both concern a structure that lives only as long as this
    // test, so they are cleared before it goes.
    propia->DarControl().BorrarAccion();
    propia->DarControl().VaciarCola();
}

TEST_F(AproximacionTest, ARigidTroopClosesOnTheNearestSoldierUntilTheTroopsMeet) {
    armada.movilidad = MOVILIDAD_RIGIDA;
    // The nearest is the third soldier and not the first, so that a search that stopped at the
    // head of the list would be caught.
    CUnidad* cercana = Soldado(enemiga, 2);
    for (int i = 0; i < 4; ++i) {
        CUnidad* unidad = Soldado(enemiga, i);
        unidad->PonerPosicion3D(CrearVector3(unidad == cercana ? 12.0f : 14.0f, 0.0f, 10.0f));
    }
    // Set beforehand so that the check can show the approach clearing it: of the three flags, just
    // the one for heading towards a soldier may remain.
    PonerAtacando(true);
    comportamiento->AproximarATropa(enemiga);
    EXPECT_EQ(comportamiento->DarFlags() & (FLAG_COMPORTAMIENTO_HACIA_UNIDAD |
                                            FLAG_COMPORTAMIENTO_ATACANDO |
                                            FLAG_COMPORTAMIENTO_AL_ALCANCE),
              FLAG_COMPORTAMIENTO_HACIA_UNIDAD);
    EXPECT_FLOAT_EQ(Control().DarUltimaOrden().x, 12.0f) << "towards the nearest soldier";

    propia->PonerFormacion(3.0f, 2.0f);
    // With a front of 3 and a depth of 2 the larger one, 3, is the distance at which the troops
    // meet, and 2.9 is inside it. Heading for a soldier then gives way to being in reach.
    Situar(2.9f);
    comportamiento->AproximarATropa(enemiga);
    EXPECT_EQ(comportamiento->DarFlags() & (FLAG_COMPORTAMIENTO_HACIA_UNIDAD |
                                            FLAG_COMPORTAMIENTO_AL_ALCANCE),
              FLAG_COMPORTAMIENTO_AL_ALCANCE)
        << "within the larger of its width and depth";
    EXPECT_EQ(Control().DarEstado(), ESTADO_QUIETO) << "stopped";
}

}  // namespace

namespace {

// This troop stands inside a fortress whose wall walkway runs along x = 7; the enemy stands
// outside it, 10 away.
TEST_F(AproximacionTest, FromInsideAFortressAShooterClosesInOnTheWallWhenItsTypeMayStandThere) {
    CFortaleza* fortaleza = Fortaleza(0, 0, 8, 30);
    auto* seccion = new CMuralla;
    seccion->id = 3;
    ASSERT_EQ(fortaleza->AnyadirMuralla(seccion), 0);
    auto* paseo = new CSegmentoMuralla;
    // The walkway runs along z at x = 7, so its nearest point to the troop at (5, 10) is (7, 10).
    // This is where the z of 10 comes from in the wall cases as well as in the one that goes
    // straight to the enemy at x = 15.
    paseo->PonerExtremos(CrearVector2D(7.0f, 0.0f), CrearVector2D(7.0f, 29.0f));
    ASSERT_EQ(seccion->AnyadirSegmento(paseo), 0);
    CDefFormacion enMuralla;
    enMuralla.flags = FLAG_MURALLA;
    struct TCaso {
        const char* caso;
        bool formacionMuralla;
        bool ordenado;
        bool ordena;
        float x;
    };
    // The wall formation decides first and works for ordered and unordered targets alike. Without
    // it the troop leaves the fortress only for the target it was ordered to attack; for another
    // it gives no order and answers false, so the last x goes unused.
    const TCaso casos[] = {
        {"a type with a wall formation", true, true, true, 7.0f},
        {"the same for a target it was not ordered to attack", true, false, true, 7.0f},
        {"a type that cannot go onto walls", false, true, true, 15.0f},
        {"nor leave its fortress for another target", false, false, false, 0.0f},
    };
    for (const TCaso& caso : casos) {
        soldado->formaciones.Init();
        if (caso.formacionMuralla) {
            ASSERT_NE(soldado->formaciones.Anyadir(&enMuralla), nullptr);
        }
        // An ordered target is told apart from a chosen one by this handle; -1 means that no
        // attack was ordered.
        comportamiento->PonerIdObjetivo(caso.ordenado ? enemiga->DarHandle() : -1);
        Control().Parar();
        const int32_t antes = Control().DarNumOrdenes();
        EXPECT_EQ(comportamiento->OrdenarAcercamiento(enemiga->DarPosicion2D(), -1, &arco, enemiga),
                  caso.ordena)
            << caso.caso;
        EXPECT_EQ(Control().DarNumOrdenes() != antes, caso.ordena) << caso.caso;
        if (caso.ordena) {
            EXPECT_FLOAT_EQ(Control().DarUltimaOrden().x, caso.x) << caso.caso;
            EXPECT_FLOAT_EQ(Control().DarUltimaOrden().z, 10.0f) << caso.caso;
        }
    }
    // The list was given the address of a formation local to this test, so its nodes go before
    // that formation does.
    soldado->formaciones.LiberarNodos();
}

}  // namespace

namespace {

TEST_F(AproximacionTest, ATroopClosesOnAStructureUntilItsAccessPointIsInReach) {
    CEstructura obra;
    ASSERT_EQ(obra.Init(&mundo), 0);
    obra.PonerMascaraVisibilidad(0xFFFF);
    struct TCaso {
        const char* caso;
        float x;
        uint32_t estadoTropa;
        bool ordena;
        uint32_t flags;
    };
    // Being 0.5 away sets both the reach and the shooting post flags and needs no march. A troop
    // entering a structure is left alone: at the same 10 away it gets neither an order nor a flag.
    const TCaso casos[] = {
        {"10 away", 15.0f, 0, true, 0},
        {"beside it", 5.5f, 0, false, FLAG_COMPORTAMIENTO_AL_ALCANCE |
                                          FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO},
        {"10 away while entering a structure", 15.0f, FLAG_TROPA_ENTRANDO, false, 0},
    };
    const uint32_t vistos = FLAG_COMPORTAMIENTO_ATACANDO | FLAG_COMPORTAMIENTO_AL_ALCANCE |
                            FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO;
    for (const TCaso& caso : casos) {
        // Position and centre are stored separately, so both are moved to keep the structure in
        // one place.
        obra.PonerPosicion3D(CrearVector3(caso.x, 0.0f, 10.0f));
        obra.PonerCentro(CrearVector2D(caso.x, 10.0f));
        Control().Parar();
        propia->PonerFlags((propia->DarFlags() & ~FLAG_TROPA_ENTRANDO) | caso.estadoTropa);
        // Cleared before each case, so that a flag left by the case beside the structure does not
        // show up in the one after it.
        comportamiento->PonerFlags(comportamiento->DarFlags() & ~vistos);
        const int32_t antes = Control().DarNumOrdenes();
        comportamiento->AcercarseAEstructura(&obra);
        EXPECT_EQ(Control().DarNumOrdenes() != antes, caso.ordena) << caso.caso;
        EXPECT_EQ(comportamiento->DarFlags() & vistos, caso.flags) << caso.caso;
        if (caso.ordena) {
            EXPECT_FLOAT_EQ(Control().DarUltimaOrden().x, caso.x) << caso.caso;
        }
    }
    // The last case leaves the troop marked as entering, and that mark is taken off before the
    // world is torn down.
    propia->PonerFlags(propia->DarFlags() & ~FLAG_TROPA_ENTRANDO);
}

}  // namespace

namespace {

TEST_F(AlcanceTropaTest, FormationsAreMeasuredBetweenTheirNearestPlacesNotTheirSoldiers) {
    const float antes = comportamiento->DistanciaEntreFormaciones(enemiga);
    EXPECT_GT(antes, 0.0f);
    // The result is a squared distance: the troops' points are 10 apart, which would give 100, and
    // the facing places have to come out below that.
    EXPECT_LT(antes, 100.0f) << "the facing places lie nearer than the troops' points";
    for (auto* nodo = enemiga->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TVector3& punto = nodo->elemento->DarPosicion3D();
        // Moves the soldiers nearer and sideways while their places in the formation stay put. An
        // unchanged result shows that the places are measured, so soldiers straying from them do
        // not alter the distance between the troops.
        nodo->elemento->PonerPosicion3D(CrearVector3(punto.x - 0.5f, 0.0f, punto.z + 0.3f));
    }
    EXPECT_FLOAT_EQ(comportamiento->DistanciaEntreFormaciones(enemiga), antes)
        << "soldiers off their places";
}

}  // namespace
