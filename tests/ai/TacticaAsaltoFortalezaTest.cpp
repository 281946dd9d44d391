// The fortress assault: its roles, listeners and assault points, and the frontal assault's
// target, entry point, phases, builders, rams, wall points and saved record, on the fortress of
// FortalezaPrueba.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/TacticaAtaqueFrontalFort.h"
#include "ai/tactics/CreacionTacticas.h"
#include "defs/DefUnidad.h"
#include "defs/LecturaDefiniciones.h"
#include "defs/TiposTropa.h"
#include "tests/ai/FortalezaPrueba.h"
#include "tests/map/ContextoGrabador.h"

namespace {

// A soldier type, its formation, and the role the assault gives it.
struct TCasoRol {
    const char* tipo;
    const char* formacion;
    TRolAsalto rol;
};

// Buscar gives a pointer to the stored element, so a null result means the handle is absent.
bool EnRol(const CLista<int32_t>& lista, int32_t id) { return lista.Buscar(id) != nullptr; }

}  // namespace

// The checks drive real troops and walls through the assault's public calls. The helpers create
// troops without adding them, so a test must call AddTropa before the assault knows them.
class AsaltoFortalezaTest : public FortalezaPrueba {
protected:
    // The base fixture comes first because the gate needs its world. The gate sits at x 31.5,
    // midway in the gap between the west section, which ends at x 30, and the east one, which
    // starts at x 33.
    void SetUp() override {
        FortalezaPrueba::SetUp();
        puerta = Puerta(CrearVector2D(31.5f, kZUnion));
    }
    void TearDown() override {
        // The assault goes before the world is torn down, since it works on the brain and troops
        // that the base fixture provides.
        tactica.reset();
        FortalezaPrueba::TearDown();
    }

    // A frontal assault of Roma's brain on the fortress, aimed at the handle (-1: its choice).
    CTacticaAtaqueFrontalFort* Asalto(int32_t objetivo = -1) {
        // A second call destroys the assault made before it, so a pointer kept from an earlier
        // call must not be used afterwards.
        tactica = std::make_unique<CTacticaAtaqueFrontalFort>();
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. A failed Init is reported, yet the pointer still comes back.
        EXPECT_EQ(tactica->Init(cerebro, 0, objetivo), 0);
        return tactica.get();
    }
    CTropa* Legionarios(float x, float z) { return Tropa(roma, "LEGIONARIO", x, z); }
    CTropa* Catapulta(float x, float z) {
        return Tropa(roma, "CATAPULTA_ROMANA", x, z, 6, "DOTACION_CATAPULTA");
    }
    CTropa* Escaleros(float x, float z) {
        return Tropa(roma, "ESCALA_ROMANA", x, z, 8, "VELITE_DEFAULT");
    }
    // A legionary troop that the assault counts among its rams.
    CTropa* Ariete(float x, float z) {
        // The group takes the type's name, not one troop. From here on, any other legionary handed
        // to the assault in the same test becomes a ram as well.
        AnyadirAGrupo("FORT_ARIETE", "LEGIONARIO");
        return Legionarios(x, z);
    }
    // Steps the assault until it is in the phase; false when it never gets there.
    bool HastaFase(int32_t fase, int maxTicks) {
        // The phase must match exactly, so waiting for a phase that the assault has already left
        // uses up the ticks and gives false.
        return PasosHasta(tactica.get(), [&] { return tactica->DarFase() == fase; }, maxTicks);
    }
    // The whole remaining life is subtracted through SumarVida, so a troop with 40 points gets
    // -40. The object itself is not deleted here, and its handle can still be read.
    static void Matar(CTropa* tropa) { tropa->SumarVida(-tropa->DarVida()); }

    // A plain pointer that the fixture does not delete. A test that deletes the gate takes it off
    // the map first and leaves this pointer unusable.
    CPuerta* puerta = nullptr;
    std::unique_ptr<CTacticaAtaqueFrontalFort> tactica;
};

// --- roles ---

TEST_F(AsaltoFortalezaTest, EachTroopGoesToTheRoleOfItsFirstFortressGroup) {
    AnyadirAGrupo("FORT_ARIETE", "VELITE");  // also in FORT_DISTANCIA: the rams win
    // One row for each role. The centurion is the row whose type is in no fortress group, which is
    // how a troop ends up in ROL_OTRAS.
    const TCasoRol casos[] = {
        {"LEGIONARIO", nullptr, ROL_MELEE},
        {"SAGITARIO", nullptr, ROL_DISTANCIA},
        {"EQUITE", "EQUITE_CUNYA", ROL_CABALLERIA},
        {"CATAPULTA_ROMANA", "DOTACION_CATAPULTA", ROL_MAQUINAS},
        {"TORRE_ASALTO_ROMANA", "DOTACION_CATAPULTA", ROL_TORRES},
        {"ESCALA_ROMANA", "VELITE_DEFAULT", ROL_ESCALAS},
        {"VELITE", nullptr, ROL_ARIETES},
        {"CENTURION_ROMANO", "CENTURION_ROMANO_DEFAULT", ROL_OTRAS},
    };
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    float x = 10.0f;
    for (const TCasoRol& caso : casos) {
        CTropa* tropa = Tropa(roma, caso.tipo, x, 10.0f, 6, caso.formacion);
        ASSERT_NE(tropa, nullptr) << caso.tipo;
        // The troops stand 4 apart on x, from 10 for the first row to 38 for the eighth, so that
        // they do not overlap.
        x += 4.0f;
        asalto->AddTropa(tropa->DarHandle(), nullptr);
        // Going through all the roles also catches a troop that was filed in two lists, not just
        // one missing from its own.
        for (int32_t rol = 0; rol < kNumRolesAsalto; rol++) {
            EXPECT_EQ(EnRol(asalto->DarRol(static_cast<TRolAsalto>(rol)), tropa->DarHandle()),
                      rol == caso.rol)
                << caso.tipo << " role " << rol;
        }
        // Rams, towers and ladders stay out of the assault group.
        const bool fuera = caso.rol == ROL_ARIETES || caso.rol == ROL_TORRES ||
                           caso.rol == ROL_ESCALAS;
        EXPECT_EQ(asalto->DarBatallon()->ContieneTropa(tropa->DarHandle()), !fuera) << caso.tipo;
        // The assault is both kinds of listener. The cast selects the base part whose address the
        // troop holds, which can differ from the address of the assault itself.
        EXPECT_EQ(tropa->DarReceptor(), static_cast<CReceptorTropa*>(asalto)) << caso.tipo;
        EXPECT_EQ(tropa->DarReceptorAccion(), static_cast<CReceptorAccionTropa*>(asalto));
    }
}

TEST_F(AsaltoFortalezaTest, ATroopInNoFortressGroupKeepsTheAssaultAliveUntilItDies) {
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    CTropa* centurion = Tropa(roma, "CENTURION_ROMANO", 10, 10, 1, "CENTURION_ROMANO_DEFAULT");
    asalto->AddTropa(centurion->DarHandle(), nullptr);
    // The centurion has no fighting role, yet a living troop in ROL_OTRAS is enough to keep the
    // state at E_BASE_RUN.
    asalto->Update();
    EXPECT_EQ(asalto->DarEstado(), E_BASE_RUN);
    EXPECT_TRUE(asalto->HayTropasVivas());

    Matar(centurion);
    // The death is noticed on the next Update, which takes the dead handle out of its role list
    // and aborts because nobody is left.
    asalto->Update();
    EXPECT_EQ(asalto->DarEstado(), E_BASE_ABORTADO);
    EXPECT_EQ(asalto->DarRol(ROL_OTRAS).DarNumElementos(), 0);

    CTropa* nueva = Legionarios(12, 10);
    // Adding a troop brings an aborted assault back to E_BASE_RUN at once, before any Update. The
    // Update that follows checks that the state lasts.
    asalto->AddTropa(nueva->DarHandle(), nullptr);
    EXPECT_EQ(asalto->DarEstado(), E_BASE_RUN);
    asalto->Update();
    EXPECT_EQ(asalto->DarEstado(), E_BASE_RUN);
}

TEST_F(AsaltoFortalezaTest, TroopsMadeByARamWaitAsPendingUntilGivenAndTheTroopManagerHears) {
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    CTropa* ariete = Ariete(10, 10);
    asalto->AddTropa(ariete->DarHandle(), nullptr);
    CTropa* nueva = Legionarios(14, 10);
    CTropa* otra = Legionarios(18, 10);
    ASSERT_TRUE(EnRol(asalto->DarRol(ROL_ARIETES), ariete->DarHandle()));

    // The report goes through the ram's own listener, so this also proves that AddTropa connected
    // the ram to the assault.
    ariete->DarReceptor()->TropaDerivada(ariete->DarHandle(), nueva->DarHandle());
    // The ram's own handle is in the list on purpose: a troop that the assault already has must
    // not become pending.
    const int32_t ids[2] = {ariete->DarHandle(), otra->DarHandle()};
    ariete->DarReceptor()->TropasDerivadas(ariete->DarHandle(), 2, ids);
    EXPECT_TRUE(asalto->EsTropaPendiente(nueva->DarHandle()));
    EXPECT_TRUE(asalto->EsTropaPendiente(otra->DarHandle()));
    EXPECT_FALSE(asalto->EsTropaPendiente(ariete->DarHandle()));

    // Giving the troop to the assault clears its pending mark and leaves the other pending troop
    // alone.
    asalto->AddTropa(nueva->DarHandle(), nullptr);
    EXPECT_FALSE(asalto->EsTropaPendiente(nueva->DarHandle()));
    EXPECT_TRUE(asalto->EsTropaPendiente(otra->DarHandle()));
}

TEST_F(AsaltoFortalezaTest, EndAndRemovalHandTheTroopsBackToTheTroopManager) {
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    CTropa* quitada = Legionarios(10, 10);
    CTropa* quedada = Escaleros(14, 10);
    asalto->AddTropa(quitada->DarHandle(), nullptr);
    asalto->AddTropa(quedada->DarHandle(), nullptr);
    CReceptorTropa* gestor = cerebro->DarGestorTropas();
    ASSERT_NE(gestor, nullptr);

    EXPECT_TRUE(asalto->QuitarTropa(quitada->DarHandle()));
    // The second removal finds nothing and returns false, so removing a troop twice does no harm.
    EXPECT_FALSE(asalto->QuitarTropa(quitada->DarHandle()));
    // A removed troop gets the troop manager back as its listener but has no action listener at
    // all, and it leaves the assault group too.
    EXPECT_EQ(quitada->DarReceptor(), gestor);
    EXPECT_EQ(quitada->DarReceptorAccion(), nullptr);
    EXPECT_FALSE(asalto->DarBatallon()->ContieneTropa(quitada->DarHandle()));

    // End does for the remaining troops what QuitarTropa does for one, then empties the roles and
    // drops the group. DarBatallon gives null from then on and must not be dereferenced.
    asalto->End();
    EXPECT_EQ(quedada->DarReceptor(), gestor);
    EXPECT_EQ(quedada->DarReceptorAccion(), nullptr);
    EXPECT_EQ(asalto->DarRol(ROL_ESCALAS).DarNumElementos(), 0);
    EXPECT_EQ(asalto->DarBatallon(), nullptr);
}

TEST_F(AsaltoFortalezaTest, OnlyAnExistingFortressOfNobodyOrOfAnEnemyCanBeAssaulted) {
    // Sides of one player number are allies.
    CCivilizacion* aliada = Civilizacion("Aliada", "Romanos", roma->DarJugador());
    ASSERT_NE(aliada, nullptr);
    struct Caso {
        const char* nombre;
        int32_t indice;
        int32_t duenyo;
        int esperado;
    };
    // Init answers 0 when it accepts and 1 when it refuses. The last row leaves the fortress with
    // no owner, which would be accepted, so the bad index alone causes its refusal.
    const Caso casos[] = {
        {"an enemy's fortress", 0, IndiceCivilizacion(germania), 0},
        {"nobody's fortress", 0, -1, 0},
        {"its own fortress", 0, IndiceCivilizacion(roma), 1},
        {"an ally's fortress", 0, IndiceCivilizacion(aliada), 1},
        {"a fortress index the map lacks", 3, -1, 1},
    };
    for (const Caso& caso : casos) {
        fortaleza->duenyo = caso.duenyo;
        // A new assault for each row keeps the outcome of one Init from affecting the next.
        CTacticaAtaqueFrontalFort asalto;
        EXPECT_EQ(asalto.Init(cerebro, caso.indice, -1), caso.esperado) << caso.nombre;
    }
}

// --- assault points ---

TEST_F(AsaltoFortalezaTest, AssaultPointsAreTheWallPointsOfPlainSectionsWithRoomInFront) {
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    asalto->CalcularPuntosAsalto();
    // The west section visits x 20 to 30 and the east one x 33 to 44, all at z 31.
    const std::vector<TVector2D> torres = Puntos(asalto->DarPuntosTorres());
    // Both ends of a section count: x 20 to 30 gives 11 points and x 33 to 44 gives 12, so 23 in
    // all.
    ASSERT_EQ(torres.size(), 11u + 12u);
    EXPECT_FLOAT_EQ(torres.front().x, 20.0f);
    EXPECT_FLOAT_EQ(torres[10].x, 30.0f);
    // The points follow the order of the sections: index 10 is the last one of the west wall and
    // index 11 the first one of the east wall.
    EXPECT_FLOAT_EQ(torres[11].x, 33.0f);
    EXPECT_FLOAT_EQ(torres.back().x, 44.0f);
    for (const TVector2D& punto : torres) {
        EXPECT_FLOAT_EQ(punto.z, kZUnion);
    }
    EXPECT_EQ(Puntos(asalto->DarPuntosEscalas()).size(), torres.size());
}

TEST_F(AsaltoFortalezaTest, NoAssaultCellsAndBlockedStandingPointsLeaveWallPointsOut) {
    const TDefUnidad* torre = BuscarDefUnidad("TORRE_ASALTO_ROMANA");
    ASSERT_NE(torre, nullptr);
    // PonerCasilla takes the row z first and the column x second, the reverse of CrearVector2D.
    // The call for cell (22, 30) therefore reads (30, 22).
    CMapaLogico& mapa = mundo.DarMapa();
    // FLAG_NO_ASALTABLE on (22, 30) reaches the 2 x 2 blocks of the points x 22 and 23 at z 31.
    mapa.PonerCasilla(30, 22, TCasillaLogica{{PalabraDeCaracter('m') | FLAG_NO_ASALTABLE,
                                              PalabraDeCaracter('m') | FLAG_NO_ASALTABLE}});
    // The tower stands DISTANCIA_ASALTO in front of x 26 on closed forest, which only the tower
    // may not enter; nothing stands on the blocked cell in front of x 27.
    const int zFrente = static_cast<int>(kZFrente - torre->distanciaAsalto);
    // Tower and ladders must stand on the same row of cells. Otherwise a single changed cell could
    // not show that the forest stops one of them and the blocked cell both.
    ASSERT_EQ(zFrente, static_cast<int>(kZFrente - kDistanciaEscalas));
    const uint32_t bosque = PalabraDeCaracter('F');
    mapa.PonerCasilla(zFrente, 26, TCasillaLogica{{bosque, bosque}});
    mapa.PonerCasilla(zFrente, 27, TCasillaLogica{{FLAG_NOPASABLE, FLAG_NOPASABLE}});
    // The segment shrinks to one spot, with both ends at x 33. It must still yield that one point
    // rather than none.
    muroEste->segmentos[0]->PonerExtremos(CrearVector2D(33, kZUnion), CrearVector2D(33, kZUnion));

    CTacticaAtaqueFrontalFort* asalto = Asalto();
    asalto->CalcularPuntosAsalto();
    // Reduces a list of points to their x values, which is enough here since the points share the
    // same z.
    auto xs = [](const CLista<TVector2D>& lista) {
        std::vector<float> salida;
        for (const TVector2D& punto : Puntos(lista)) {
            salida.push_back(punto.x);
        }
        return salida;
    };
    // From 20 to 30, the flag removes 22 and 23, the forest 26 and the blocked cell 27, and the
    // shrunken east section adds 33. The ladder list below differs by keeping 26.
    EXPECT_EQ(xs(asalto->DarPuntosTorres()),
              (std::vector<float>{20, 21, 24, 25, 28, 29, 30, 33}));
    EXPECT_EQ(xs(asalto->DarPuntosEscalas()),
              (std::vector<float>{20, 21, 24, 25, 26, 28, 29, 30, 33}));
}

TEST_F(AsaltoFortalezaTest, GatesSectionsWithThreeJointsAndMissingSiegeTypesGiveNoPoints) {
    // Three joints on the west section; the east one becomes a gate.
    prueba::UnionMuralla(muroOeste, CrearVector2D(20, 30.5f), CrearVector2D(30, 30.5f));
    // With the joint that the section already had, the two added here make three, so the west wall
    // gives no points. The east wall is left out for another reason, its type.
    prueba::UnionMuralla(muroOeste, CrearVector2D(20, 31.5f), CrearVector2D(30, 31.5f));
    muroEste->tipo = MURALLA_PUERTA;
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    asalto->CalcularPuntosAsalto();
    EXPECT_EQ(asalto->DarPuntosTorres().DarNumElementos(), 0);
    EXPECT_EQ(asalto->DarPuntosEscalas().DarNumElementos(), 0);

    // Without either siege type the lists stay as they were.
    muroEste->tipo = MURALLA_NORMAL;
    // The east section is plain again while the west one still has three joints, so the lists now
    // hold the east points.
    asalto->CalcularPuntosAsalto();
    const int32_t antes = asalto->DarPuntosTorres().DarNumElementos();
    ASSERT_GT(antes, 0);
    // Turning the east wall back into a gate means that a real recalculation would empty both
    // lists. An unchanged count then proves that the call stopped before touching them.
    muroEste->tipo = MURALLA_PUERTA;
    for (const char* nombre : {"TORRE_ASALTO_ROMANA", "ESCALA_ROMANA"}) {
        TDefUnidad* tipo = BuscarDefUnidad(nombre);
        ASSERT_NE(tipo, nullptr);
        char guardado[sizeof(tipo->tipo)];
        // The definition is shared, so its name is saved whole and put back right after the call,
        // before any check. Renaming it makes the search by name fail, and one missing type at a
        // time must be enough.
        std::memcpy(guardado, tipo->tipo, sizeof(guardado));
        std::snprintf(tipo->tipo, sizeof(tipo->tipo), "NINGUNA");
        asalto->CalcularPuntosAsalto();
        std::memcpy(tipo->tipo, guardado, sizeof(guardado));
        EXPECT_EQ(asalto->DarPuntosTorres().DarNumElementos(), antes) << nombre;
        EXPECT_EQ(asalto->DarPuntosEscalas().DarNumElementos(), antes) << nombre;
    }
}

// --- the frontal assault ---

TEST_F(AsaltoFortalezaTest, TheTargetIsTheHintedStructureElseTheFortresssFirst) {
    // The gate was placed before the roof, yet roofs come first in the fortress's structures.
    CTejado* tejado = Tejado(CrearVector2D(31.5f, 31.5f));
    CTropa* tropa = Legionarios(10, 10);
    struct Caso {
        const char* nombre;
        int32_t pista;
        const CEstructura* objetivo;
    };
    // The troop's handle is valid but does not belong to a structure, so the hint is dropped and
    // the assault takes its default target, the roof.
    const Caso casos[] = {
        {"no hint", -1, tejado},
        {"the gate", puerta->DarHandle(), puerta},
        {"a troop is no structure", tropa->DarHandle(), tejado},
    };
    for (const Caso& caso : casos) {
        CTacticaAtaqueFrontalFort asalto;
        ASSERT_EQ(asalto.Init(cerebro, 0, caso.pista), 0) << caso.nombre;
        EXPECT_EQ(asalto.DarIdObjetivo(), caso.objetivo->DarHandle()) << caso.nombre;
        EXPECT_EQ(asalto.DarIdMuralla(), kIdMuroOeste) << caso.nombre;
    }
    // At a point: the structure nearest to it, the point as entry.
    CTacticaAtaqueFrontalFort asalto;
    // From (31, 10) the gate at z 31 is about 21.0 away and the roof at z 31.5 about 21.5. The
    // gate wins although the roof comes first in the list, so distance decides here and not order.
    ASSERT_EQ(asalto.InitEnPunto(cerebro, 0, CrearVector2D(31.0f, 10.0f)), 0);
    EXPECT_EQ(asalto.DarIdObjetivo(), puerta->DarHandle());
    EXPECT_TRUE(asalto.EntradaConocida());
    EXPECT_FLOAT_EQ(asalto.DarEntrada().z, 10.0f);
    EXPECT_FLOAT_EQ(asalto.DarRumboEntrada(), 0.0f);
}

TEST_F(AsaltoFortalezaTest, WithoutAStructureOrAWallBesideItThereIsNoAssault) {
    CTacticaAtaqueFrontalFort lejos;
    // At z 40 the gate is 9 away from the wall line at z 31. The fortress still has a structure,
    // but no wall lies beside it, and Init refuses.
    puerta->PonerPosicion3D(CrearVector3(31.5f, 0.0f, 40.0f));
    EXPECT_EQ(lejos.Init(cerebro, 0, -1), 1);
    // The gate leaves the map before it is deleted, so the map keeps no pointer to freed memory.
    // With no structure left, both ways of starting fail.
    mundo.DarMapa().QuitarPuerta(puerta);
    delete puerta;
    CTacticaAtaqueFrontalFort vacia;
    EXPECT_EQ(vacia.Init(cerebro, 0, -1), 1);
    EXPECT_EQ(vacia.InitEnPunto(cerebro, 0, CrearVector2D(10, 10)), 1);
}

TEST_F(AsaltoFortalezaTest, TheForceGathers25OutFromTheTargetsWallFacingIt) {
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    ASSERT_TRUE(asalto->EntradaConocida());
    const TVector2D& entrada = asalto->DarEntrada();
    const TVector2D& objetivo = asalto->DarPosicionObjetivo();
    // The half unit of tolerance leaves room for the entry to be moved slightly from the exact
    // distance of 25.
    EXPECT_NEAR(std::hypot(entrada.x - objetivo.x, entrada.z - objetivo.z), 25.0f, 0.5f);
    EXPECT_LT(entrada.z, kZFrente);
    // The entry lies on the low z side of the wall, so facing the target means looking towards +z,
    // a heading of a quarter turn.
    EXPECT_NEAR(asalto->DarRumboEntrada(), kPi / 2.0f, 1e-3f);
    EXPECT_EQ(asalto->DarFase(), FASE_FRONTAL_DESPLIEGUE);
    // The countdown is full from the start and the first phase is the deployment, even though no
    // troop has been added and Start has not been called.
    EXPECT_EQ(asalto->DarCuentaAtras(), kTicksAsaltoFinal);
}

TEST_F(AsaltoFortalezaTest, DeployedRolesSettleIntoConstructionThenTheAssault) {
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    CTropa* legionarios = Legionarios(28, 12);
    CTropa* catapulta = Catapulta(36, 12);
    asalto->AddTropa(legionarios->DarHandle(), nullptr);
    asalto->AddTropa(catapulta->DarHandle(), nullptr);
    // Start also works out the assault points, as the next check shows. Tests that do not call
    // Start and need the points call CalcularPuntosAsalto themselves.
    EXPECT_TRUE(asalto->Start());
    EXPECT_GT(asalto->DarPuntosTorres().DarNumElementos(), 0);
    ASSERT_TRUE(HastaFase(FASE_FRONTAL_CONSTRUCCION, 900));
    // No troop was given types to build, so construction has nothing to wait for and ends one tick
    // later.
    Pasos(asalto, 1);
    EXPECT_EQ(asalto->DarFase(), FASE_FRONTAL_ASALTO);
}

TEST_F(AsaltoFortalezaTest, AFightDuringTheDeploymentStartsTheAssault) {
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    CTropa* legionarios = Legionarios(31, 8);
    asalto->AddTropa(legionarios->DarHandle(), nullptr);
    // The enemy appears 4 in front of the legionaries, close enough for a fight before they have
    // settled at their posts.
    Germana(31, 12);
    asalto->Start();
    EXPECT_TRUE(HastaFase(FASE_FRONTAL_ASALTO, 400));
}

TEST_F(AsaltoFortalezaTest, TheFinalAssaultStartsOnThe150thAssaultTickAtTheLatest) {
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    asalto->AddTropa(Legionarios(30, 5)->DarHandle(), nullptr);
    ASSERT_TRUE(HastaFase(FASE_FRONTAL_ASALTO, 10));
    int ticks = 0;
    // The limit of 200 lies above the expected 150 ticks, so a final assault that never starts
    // fails the check below instead of looping forever.
    while (!asalto->AsaltoFinalEmpezado() && ticks < 200) {
        Pasos(asalto, 1);
        ticks++;
    }
    EXPECT_EQ(ticks, kTicksAsaltoFinal);
    // The target still stands, which shows that the countdown started the final assault and not
    // the fall of the gate.
    EXPECT_FALSE(asalto->ObjetivoDestruido());
    const CBatallon* grupo = asalto->DarBatallon();
    ASSERT_NE(grupo->DarParametros(), nullptr);
    // The mask covers three option bits, 0x400, 0x40 and 0x20. All three must be set, and other
    // bits may have any value.
    EXPECT_EQ(grupo->DarParametros()->DarOpciones() & 0x460u, 0x460u);
    EXPECT_EQ(grupo->DarParametros()->DarFortaleza(), 0);
    EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_ATACAR);
}

TEST_F(AsaltoFortalezaTest, AFallenTargetStartsTheFinalAssaultAndTheRamsReturnTheTickAfter) {
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    CTropa* ariete = Ariete(31, 12);
    asalto->AddTropa(ariete->DarHandle(), nullptr);
    // This troop is a ram too, because Ariete has already put the legionary type in the ram group.
    asalto->AddTropa(Legionarios(30, 5)->DarHandle(), nullptr);
    ASSERT_TRUE(HastaFase(FASE_FRONTAL_ASALTO, 10));
    VerCaida(puerta);
    // The fall and the start of the final assault share one tick, while the rams are sent on the
    // next. Checking after single ticks fixes that order.
    Pasos(asalto, 1);
    EXPECT_TRUE(asalto->ObjetivoDestruido());
    EXPECT_TRUE(asalto->AsaltoFinalEmpezado());
    EXPECT_FALSE(asalto->ArietesEnviados());
    Pasos(asalto, 1);
    EXPECT_TRUE(asalto->ArietesEnviados());
    // The rams are sent back to the entry point. The margin of 5 allows for a destination near the
    // entry rather than exactly on it.
    const TVector2D destino = DarDestinoTropa(ariete);
    EXPECT_LT(std::hypot(destino.x - asalto->DarEntrada().x, destino.z - asalto->DarEntrada().z),
              5.0f);
}

TEST_F(AsaltoFortalezaTest, ABuilderWhoseTwoTypesFailDropsItsRecordTheTickAfter) {
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    CTropa* constructor = Tropa(roma, "VELITE", 30, 5, 8, "VELITE_DEFAULT");
    TTiposConstruccion tipos{BuscarDefUnidad("ARIETE"),
                             BuscarDefUnidad("ESCORPION_EGIPCIO")};
    // Passing types to AddTropa is what creates a builder's record. Troops added with null get
    // none.
    asalto->AddTropa(constructor->DarHandle(), &tipos);
    ASSERT_EQ(asalto->DarDatosTropas().DarNumElementos(), 1);
    std::vector<int32_t> registros;
    for (int i = 0; i < 3; i++) {
        Pasos(asalto, 1);
        registros.push_back(asalto->DarDatosTropas().DarNumElementos());
    }
    // The record outlasts two ticks, as many as there are types to fail, and is gone after the
    // third.
    EXPECT_EQ(registros, (std::vector<int32_t>{1, 1, 0}));
}

TEST_F(AsaltoFortalezaTest, LaddersTakeFreeWallPointsAwayFromStructuresAndEachOther) {
    Tejado(CrearVector2D(25.0f, kZUnion));
    // The gate is named as the target because the roof just placed would otherwise be the default
    // one.
    CTacticaAtaqueFrontalFort* asalto = Asalto(puerta->DarHandle());
    CTropa* primera = Escaleros(25.0f, 24.0f);
    CTropa* segunda = Escaleros(25.2f, 20.0f);
    asalto->AddTropa(primera->DarHandle(), nullptr);
    asalto->AddTropa(segunda->DarHandle(), nullptr);
    asalto->CalcularPuntosAsalto();
    ASSERT_TRUE(HastaFase(FASE_FRONTAL_ASALTO, 10));
    Pasos(asalto, 1);
    const std::vector<TVector2D> usados = Puntos(asalto->DarPuntosUsados());
    ASSERT_EQ(usados.size(), 2u);
    // The roof rules out x 25. The first ladders stand at x 25, 1 away from both 24 and 26, and
    // take the earlier point. The second stand at 25.2, for which 26 is nearer and still free.
    EXPECT_FLOAT_EQ(usados[0].x, 24.0f);
    EXPECT_FLOAT_EQ(usados[1].x, 26.0f);
}

// --- the saved record ---

class AsaltoGuardadoTest : public AsaltoFortalezaTest {
protected:
    // An assault in its assault phase with a builder's record, ladders at the wall and a
    // pending troop.
    CTacticaAtaqueFrontalFort* AsaltoEnCurso() {
        CTacticaAtaqueFrontalFort* asalto = Asalto();
        escaleros = Escaleros(25.0f, 24.0f);
        asalto->AddTropa(escaleros->DarHandle(), nullptr);
        asalto->AddTropa(Legionarios(30, 5)->DarHandle(), nullptr);
        // The ladders are already in the assault, so their handle is skipped and the troop at x 40
        // becomes the single pending one.
        const int32_t ids[2] = {escaleros->DarHandle(), Legionarios(40, 5)->DarHandle()};
        asalto->TropasDerivadas(ids[0], 2, ids);
        asalto->CalcularPuntosAsalto();
        EXPECT_TRUE(HastaFase(FASE_FRONTAL_ASALTO, 10));
        // Builders only work before the assault: this record waits.
        TTiposConstruccion tipos{BuscarDefUnidad("ARIETE"),
                                 BuscarDefUnidad("ESCORPION_EGIPCIO")};
        asalto->AddTropa(Legionarios(36, 5)->DarHandle(), &tipos);
        // Three ticks would drop a failing builder's record during the earlier phases. Here the
        // record must survive them, while the ladders get the time to take a wall point.
        Pasos(asalto, 3);
        EXPECT_GT(asalto->DarPuntosUsados().DarNumElementos(), 0);
        return asalto;
    }
    // The record with one 32-bit value replaced at the byte offset.
    static prueba::TBytesArchivo Cambiar32(prueba::TBytesArchivo bytes, size_t desplazamiento,
                                           uint32_t valor) {
        // The record arrives by value, so the caller's bytes stay intact for the next case.
        // Nothing checks the offset: four bytes from it must lie inside the record.
        std::memcpy(bytes.data() + desplazamiento, &valor, sizeof valor);
        return bytes;
    }

    CTropa* escaleros = nullptr;
    // The tests of this fixture share one file name, so they must not run at the same time in the
    // same folder.
    const std::string ruta = ::testing::TempDir() + "asalto_fortaleza.sav";
};

TEST_F(AsaltoGuardadoTest, AnAssaultUnderWaySavesLoadsAndSavesTheSameBytes) {
    CTacticaAtaqueFrontalFort* asalto = AsaltoEnCurso();
    ComprobarIdaYVueltaTactica(asalto, ruta);
}

TEST_F(AsaltoGuardadoTest, ALoadedAssaultListensToItsTroopsAgain) {
    CTacticaAtaqueFrontalFort* asalto = AsaltoEnCurso();
    const prueba::TBytesArchivo bytes = GuardarRegistro(asalto, ruta);
    // With both listeners cleared, the ones found after loading can only have been set by the load
    // itself.
    escaleros->PonerReceptor(nullptr);
    escaleros->PonerReceptorAccion(nullptr);
    CTacticaAtaqueFrontalFort leida;
    ASSERT_EQ(CargarRegistro(&leida, ruta, bytes), 0);
    EXPECT_EQ(escaleros->DarReceptor(), static_cast<CReceptorTropa*>(&leida));
    EXPECT_EQ(escaleros->DarReceptorAccion(), static_cast<CReceptorAccionTropa*>(&leida));
    EXPECT_EQ(leida.DarFase(), FASE_FRONTAL_ASALTO);
    // The counts match the setup: one troop was added with types to build and one was left
    // pending.
    EXPECT_EQ(leida.DarDatosTropas().DarNumElementos(), 1);
    EXPECT_EQ(leida.DarPendientes().DarNumElementos(), 1);
    std::remove(ruta.c_str());
}

TEST_F(AsaltoGuardadoTest, DamagedRecordsFailToLoadWithoutACrash) {
    CTacticaAtaqueFrontalFort* asalto = AsaltoEnCurso();
    const prueba::TBytesArchivo bytes = GuardarRegistro(asalto, ruta);
    // The base tactic's four values come first, then the fortress index and the ram count.
    constexpr size_t kFortaleza = 16;
    // Four values of 4 bytes fill offsets 0 to 15, so the fortress index is at 16 and the ram
    // count at 20. A new field before them would move both offsets.
    constexpr size_t kCuentaArietes = 20;
    ASSERT_GT(bytes.size(), kCuentaArietes + 4);
    // Starts at 1 so that the check for 0 below proves that the value was really read from the
    // record.
    uint32_t indice = 1;
    std::memcpy(&indice, bytes.data() + kFortaleza, sizeof indice);
    ASSERT_EQ(indice, 0u);
    // The phase comes before the used points and the boarded troops, the record's tail.
    const size_t kFase = bytes.size() - 4 - (4 + 8 * asalto->DarPuntosUsados().DarNumElementos()) -
                         (4 + 4 * asalto->DarEmbarcadas().DarNumElementos());
    uint32_t fase = 0;
    std::memcpy(&fase, bytes.data() + kFase, sizeof fase);
    // Guards the computed offset: if the layout changes, the test stops here instead of damaging
    // some other field.
    ASSERT_EQ(fase, static_cast<uint32_t>(FASE_FRONTAL_ASALTO));
    const std::string nombre = "ARIETE";
    const auto posicion = std::search(bytes.begin(), bytes.end(), nombre.begin(), nombre.end());
    ASSERT_NE(posicion, bytes.end());
    prueba::TBytesArchivo desconocido = bytes;
    // Changing the last letter gives ARIETX, a name of the same length. The rest of the record
    // keeps its place, and the failed lookup of the type is what gets tested.
    desconocido[static_cast<size_t>(posicion - bytes.begin()) + nombre.size() - 1] = 'X';
    struct Caso {
        const char* nombre;
        prueba::TBytesArchivo bytes;
    };
    // The huge ram count, 268435456, would need 1 GiB of handles, so the load has to compare it
    // with the bytes left. The cut of 6 bytes is no multiple of 4 and therefore ends the record in
    // the middle of a value.
    const Caso casos[] = {
        {"a fortress index the map lacks", Cambiar32(bytes, kFortaleza, 7)},
        {"a negative fortress index", Cambiar32(bytes, kFortaleza, 0xFFFFFFFFu)},
        {"more rams than bytes left", Cambiar32(bytes, kCuentaArietes, 0x10000000u)},
        {"a negative ram count", Cambiar32(bytes, kCuentaArietes, 0x80000000u)},
        {"an unknown unit type", desconocido},
        {"a phase the assault never has", Cambiar32(bytes, kFase, 3)},
        {"a cut record", prueba::TBytesArchivo(bytes.begin(), bytes.end() - 6)},
    };
    for (const Caso& caso : casos) {
        // Each damaged record is read into a new assault, so nothing left by a failed load reaches
        // the next one.
        CTacticaAtaqueFrontalFort leida;
        EXPECT_EQ(CargarRegistro(&leida, ruta, caso.bytes), 1) << caso.nombre;
    }
    std::remove(ruta.c_str());
}

TEST_F(AsaltoFortalezaTest, ScriptsCreateTheAssaultOnTheMapsFirstFortress) {
    char error[256] = {};
    // The caller owns the tactic that comes back, hence the unique_ptr around it.
    std::unique_ptr<CTactica> creada(
        CrearTacticaPorNombre(cerebro, "AtaqueFrontalFort", nullptr, 0, error, sizeof error));
    ASSERT_NE(creada, nullptr) << error;
    EXPECT_STREQ(creada->GetName(), "CTacticaAtaqueFrontalFort");
    EXPECT_TRUE(creada->EstaActiva());
    EXPECT_EQ(static_cast<CTacticaAtaqueFrontalFort*>(creada.get())->DarIdObjetivo(),
              puerta->DarHandle());

    // Once the fortress belongs to Roma, its own assault is refused. The factory must then return
    // null and write the reason into the buffer.
    fortaleza->duenyo = IndiceCivilizacion(roma);
    EXPECT_EQ(CrearTacticaPorNombre(cerebro, "AtaqueFrontalFort", nullptr, 0, error, sizeof error),
              nullptr);
    EXPECT_STREQ(error, "No se pudo crear TacticaAtaqueFrontalFort");
}

TEST_F(AsaltoFortalezaTest, AWallReportOfThisFortressMarksTheFootTroopsToFollowUp) {
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    CTropa* legionarios = Legionarios(10, 10);
    CTropa* arqueros = Tropa(roma, "SAGITARIO", 14, 10);
    CTropa* escaleros = Escaleros(18, 10);
    for (CTropa* tropa : {legionarios, arqueros, escaleros}) {
        asalto->AddTropa(tropa->DarHandle(), nullptr);
        // The flags are cleared after AddTropa, so a mark seen later comes from the wall report
        // and not from joining the assault.
        tropa->DarControl().PonerBanderasControl(0);
    }
    auto marcada = [](const CTropa* tropa) {
        return (tropa->DarControl().DarBanderasControl() & CONTROL_REEMITIR_RUTA) != 0;
    };
    // A section of no fortress of this assault is ignored.
    asalto->TorreAcoplada(escaleros->DarHandle(), 99);
    EXPECT_FALSE(marcada(legionarios));
    // This report comes through the ladders' own action listener and names a real section of the
    // fortress. It marks the melee and ranged troops but not the ladders that sent it.
    escaleros->DarReceptorAccion()->EscalaColocada(escaleros->DarHandle(), kIdMuroEste);
    EXPECT_TRUE(marcada(legionarios));
    EXPECT_TRUE(marcada(arqueros));
    EXPECT_FALSE(marcada(escaleros));
}

TEST_F(AsaltoFortalezaTest, TheDebugDrawingShowsTowerAndLadderPoints) {
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    asalto->CalcularPuntosAsalto();
    CContextoGrabador contexto;
    asalto->DebugDraw(&contexto);
    // Towers and ladders are drawn in different colours, so each count can be compared with its
    // own list: one mark for each point.
    EXPECT_EQ(contexto.Contar(1, 0xFF0000FFu), asalto->DarPuntosTorres().DarNumElementos());
    EXPECT_EQ(contexto.Contar(1, 0xFFFF0000u), asalto->DarPuntosEscalas().DarNumElementos());
}

TEST_F(AsaltoFortalezaTest, SettledRolesFillTheSiegeTowersWithFootTroops) {
    CTacticaAtaqueFrontalFort* asalto = Asalto();
    CTropa* torre = Tropa(roma, "TORRE_ASALTO_ROMANA", 31, 8, 6, "DOTACION_CATAPULTA");
    ASSERT_NE(torre->DarOcupacion(), nullptr);
    CTropa* primera = Legionarios(27, 8);
    CTropa* segunda = Legionarios(35, 8);
    for (CTropa* tropa : {torre, primera, segunda}) {
        asalto->AddTropa(tropa->DarHandle(), nullptr);
    }
    // One tick is enough: the troops count as settled, the phase moves on to construction, and
    // both legionary troops are sent to board.
    Pasos(asalto, 1);
    EXPECT_EQ(asalto->DarFase(), FASE_FRONTAL_CONSTRUCCION);
    // A reference to the assault's own list, so the checks further down see its current content
    // without asking for it again.
    const CLista<int32_t>& embarcadas = asalto->DarEmbarcadas();
    ASSERT_EQ(embarcadas.DarNumElementos(), 2);
    for (const CTropa* tropa : {primera, segunda}) {
        EXPECT_TRUE(EnRol(embarcadas, tropa->DarHandle()));
        // A boarding troop leaves the group, so orders to the group do not reach it, but it keeps
        // its melee role.
        EXPECT_FALSE(asalto->DarBatallon()->ContieneTropa(tropa->DarHandle()));
        EXPECT_TRUE(EnRol(asalto->DarRol(ROL_MELEE), tropa->DarHandle()));
    }
    // In the assault a troop that no longer heads into its tower is back in the group.
    ASSERT_TRUE(HastaFase(FASE_FRONTAL_ASALTO, 5));
    Pasos(asalto, 1);
    EXPECT_TRUE(EnRol(embarcadas, segunda->DarHandle()));
    (void)primera->MantenerPosicion();
    // The troop was just told to hold its position and no longer heads for the tower. This tick
    // notices that, takes it off the boarded list and returns it to the group.
    Pasos(asalto, 1);
    EXPECT_FALSE(EnRol(embarcadas, primera->DarHandle()));
    EXPECT_TRUE(asalto->DarBatallon()->ContieneTropa(primera->DarHandle()));
}
