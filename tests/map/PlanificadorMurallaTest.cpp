// The wall planner: troops lined up along the wall walk around a point on a wall, the cursors
// that walk the chain of sections, the signed distance along the walls, and the assault order.
#include "map/PlanificadorGrupos.h"

#include <gtest/gtest.h>

#include "base/GestorMemoria.h"

#include "map/AccesoMuralla.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "orders/CodificadorOrdenes.h"
#include "orders/ControladorJuego.h"
#include "troops/ControlTropa.h"
#include "troops/OrdenTropa.h"
#include "tests/map/PlanificadorPrueba.h"

namespace {

constexpr int32_t kOeste = 10;
constexpr int32_t kCentro = 11;
constexpr int32_t kEste = 12;

// A straight wall along row 5 from x = 2 to 22 in three sections joined end to end: west
// [2, 9), centre [9, 15), east [15, 22). Each walkway runs from west (end A) to east (end B).
// Troops of the "MURALLEROS" type stand 2 cells of wall each (4 soldiers in rows of 4, rows 2
// apart); the others have no wall formation.
class PlanificadorMurallaTest : public PlanificadorPrueba {
protected:
    void SetUp() override {
        PlanificadorPrueba::SetUp();
        muro.flags = FLAG_MURALLA;
        muro.maximoUnidades = 8;
        muro.amplitudF = 2.0f;
        murallero = NuevoTipo("MURALLEROS", "INFANTERIA_LIGERA");
        murallero->formaciones.Anyadir(&muro);
        NuevoTipo("LANCEROS", "INFANTERIA_LIGERA");
        Mapa({"........................", "........................",
              "........................", "........................",
              "........................", "..mmmmmmmmmmmmmmmmmmmm..",
              "........................", "........................",
              "........................", "........................"});
        fortaleza = new CFortaleza;
        fortaleza->Init(&mundo.DarMapa(), 0, P(2, 5), P(22, 6));
        ASSERT_EQ(mundo.DarMapa().DarFortalezas().Insertar(fortaleza, -1), 0);
        oeste = Seccion(kOeste, 2.0f, 9.0f);
        centro = Seccion(kCentro, 9.0f, 15.0f);
        este = Seccion(kEste, 15.0f, 22.0f);
        Paseo(oeste, P(2.5f, 5.5f), P(9.0f, 5.5f), nullptr, centro);
        Paseo(centro, P(9.0f, 5.5f), P(15.0f, 5.5f), oeste, este);
        Paseo(este, P(15.0f, 5.5f), P(21.5f, 5.5f), centro, nullptr);
    }

    CMuralla* Seccion(int32_t id, float x0, float x1) {
        auto* muralla = new CMuralla;
        muralla->id = id;
        muralla->esquinas[0] = CrearVector3(x0, 0.0f, 5.0f);
        muralla->esquinas[1] = CrearVector3(x1, 0.0f, 5.0f);
        muralla->esquinas[2] = CrearVector3(x1, 0.0f, 6.0f);
        muralla->esquinas[3] = CrearVector3(x0, 0.0f, 6.0f);
        muralla->orientacion = -1.5707963f;  // facing out, towards z = 0
        EXPECT_EQ(fortaleza->AnyadirMuralla(muralla), 0);
        return muralla;
    }
    static void Paseo(CMuralla* seccion, TVector2D a, TVector2D b, CMuralla* enA, CMuralla* enB) {
        auto* segmento = new CSegmentoMuralla;
        segmento->PonerExtremos(a, b);
        segmento->muralla = seccion;
        segmento->murallaEnA = enA;
        segmento->murallaEnB = enB;
        EXPECT_EQ(seccion->AnyadirSegmento(segmento), 0);
    }
    CTropa* Murallero(float x, int soldados = 4) {
        CTropa* tropa = NuevaTropa(propia, "MURALLEROS", P(x, 5.5f));
        AnyadirSoldados(tropa, soldados);
        return tropa;
    }
    CDefFormacion muro;
    TDefUnidad* murallero = nullptr;
    CFortaleza* fortaleza = nullptr;
    CMuralla* oeste = nullptr;
    CMuralla* centro = nullptr;
    CMuralla* este = nullptr;
};

void EsperarPunto(const TPuntoPlan& punto, float x, float z, int32_t etiqueta, const char* caso) {
    EXPECT_NEAR(punto.x, x, 1e-4f) << caso;
    EXPECT_NEAR(punto.z, z, 1e-4f) << caso;
    EXPECT_EQ(punto.etiqueta, etiqueta) << caso;
}

TEST_F(PlanificadorMurallaTest, WallWidthAndStretchesFollowTheWallFormation) {
    struct Caso {
        const char* tipo;
        int soldados;
        float ancho;
        bool varios;
    };
    const Caso casos[] = {{"MURALLEROS", 4, 2.0f, false},
                          {"MURALLEROS", 8, 2.0f, false},
                          {"MURALLEROS", 9, 2.0f, true},
                          {"LANCEROS", 9, 0.0f, false}};
    for (const Caso& caso : casos) {
        CTropa* tropa = NuevaTropa(propia, caso.tipo, P(3, 3));
        AnyadirSoldados(tropa, caso.soldados);
        EXPECT_EQ(CPlanificadorGrupos::DarAnchoMuralla(tropa), caso.ancho) << caso.soldados;
        EXPECT_EQ(CPlanificadorGrupos::NecesitaVariosTramos(tropa), caso.varios) << caso.soldados;
    }
}

// A formation whose row function gives no soldiers a row still stands them one to a row.
TEST_F(PlanificadorMurallaTest, AWallFormationWithEmptyRowsStandsOneSoldierARow) {
    CDefFormacion vacia;
    vacia.flags = FLAG_MURALLA;
    vacia.maximoUnidades = 8;
    vacia.amplitudF = 2.0f;
    vacia.funcion = static_cast<float*>(Reservar(2 * sizeof(float)));
    ASSERT_NE(vacia.funcion, nullptr);
    vacia.funcion[0] = OPERACION_CONST;
    vacia.funcion[1] = 0.0f;
    vacia.longitudFuncion = 2;
    ASSERT_EQ(vacia.EvaluarFuncion(4), 0);
    TDefUnidad* tipo = NuevoTipo("VACIOS", "INFANTERIA_LIGERA");
    tipo->formaciones.Anyadir(&vacia);
    CTropa* tropa = NuevaTropa(propia, "VACIOS", P(3, 3));
    AnyadirSoldados(tropa, 4);
    EXPECT_EQ(CPlanificadorGrupos::DarAnchoMuralla(tropa), 8.0f);
    mundo.DestruirTropa(tropa);
}

// One troop gets the point; it steps 0.1 back along the wall only when it needs more than one
// stretch of wall.
TEST_F(PlanificadorMurallaTest, OneTroopGetsTheDestination) {
    struct Caso {
        const char* nombre;
        int soldados;
        float x;
    };
    const Caso casos[] = {{"one stretch", 4, 11.5f}, {"several stretches", 10, 11.4f}};
    for (const Caso& caso : casos) {
        CTropa* tropa = Murallero(13.5f, caso.soldados);
        std::vector<TPuntoPlan> puntos = Planificar({tropa}, TDestinoPlan{11.5f, 5.5f, kCentro});
        ASSERT_EQ(puntos.size(), 1u);
        EsperarPunto(puntos[0], caso.x, 5.5f, kCentro, caso.nombre);
        EXPECT_EQ(rumbo, 0.0f);
    }
}

TEST_F(PlanificadorMurallaTest, AGroupWithAMachineOrALoadAllGetTheDestination) {
    for (bool maquina : {true, false}) {
        CTropa* a = Murallero(3.5f);
        CTropa* b = Murallero(5.5f);
        CTropa* c = Murallero(7.5f);
        if (maquina) {
            b->PonerIdMaquina(7);
        } else {
            murallero->categoriaCarga = 1;
        }
        std::vector<TPuntoPlan> puntos = Planificar({a, b, c}, TDestinoPlan{11.5f, 5.5f, kCentro});
        ASSERT_EQ(puntos.size(), 3u);
        for (const TPuntoPlan& punto : puntos) {
            EsperarPunto(punto, 11.5f, 5.5f, kCentro, maquina ? "machine" : "load category 1");
        }
        murallero->categoriaCarga = 0;
    }
}

// Five troops stand west of a point near the east end. Centred, the middle one by distance takes
// the point, the two nearer ones go east, where the wall ends after one cell, and stand on that
// side's last point, the point itself; the two farther ones line up westwards, 2 apart. Without
// centring the nearest takes the point and the others line up behind it into the next section.
// Every point then steps 0.1 back along the wall.
TEST_F(PlanificadorMurallaTest, TroopsLineUpFromTheMiddleOrTheNearestAndReuseTheChainsEnd) {
    CTropa* t35 = Murallero(3.5f);
    CTropa* t55 = Murallero(5.5f);
    CTropa* t75 = Murallero(7.5f);
    CTropa* t165 = Murallero(16.5f);
    CTropa* t185 = Murallero(18.5f);
    struct Caso {
        const char* nombre;
        int32_t flags;
        float x[5];
        int32_t seccion[5];
    };
    const Caso casos[] = {
        {"centred", 0, {16.4f, 18.4f, 20.4f, 20.4f, 20.4f}, {kEste, kEste, kEste, kEste, kEste}},
        {"nearest first",
         OPCION_PLAN_SIN_CENTRAR,
         {12.4f, 14.4f, 16.4f, 18.4f, 20.4f},
         {kCentro, kCentro, kEste, kEste, kEste}},
    };
    for (const Caso& caso : casos) {
        TOpcionesPlan opciones;
        opciones.flags = caso.flags;
        std::vector<TPuntoPlan> puntos = Planificar({t35, t55, t75, t165, t185},
                                                    TDestinoPlan{20.5f, 5.5f, kEste}, &opciones);
        ASSERT_EQ(puntos.size(), 5u);
        for (size_t i = 0; i < puntos.size(); i++) {
            EsperarPunto(puntos[i], caso.x[i], 5.5f, caso.seccion[i], caso.nombre);
        }
    }
}

// A troop on the ground with no way up stays where it is and does not count when the middle
// troop is chosen: of the three on the wall the second by distance takes the point.
TEST_F(PlanificadorMurallaTest, ATroopOffTheWallsWithoutAccessStaysAndIsNotCounted) {
    CTropa* t35 = Murallero(3.5f);
    CTropa* t55 = Murallero(5.5f);
    CTropa* t75 = Murallero(7.5f);
    CTropa* suelo = NuevaTropa(propia, "MURALLEROS", P(12.5f, 1.5f));
    AnyadirSoldados(suelo, 4);
    std::vector<TPuntoPlan> puntos =
        Planificar({t35, suelo, t55, t75}, TDestinoPlan{11.5f, 5.5f, kCentro});
    ASSERT_EQ(puntos.size(), 4u);
    EsperarPunto(puntos[0], 9.4f, 5.5f, kCentro, "farthest, west");
    EsperarPunto(puntos[1], 12.5f, 1.5f, -1, "on the ground");
    EsperarPunto(puntos[2], 11.4f, 5.5f, kCentro, "middle");
    EsperarPunto(puntos[3], 13.4f, 5.5f, kCentro, "nearest, east");
}

TEST_F(PlanificadorMurallaTest, DistancesAlongTheWallsAreSignedByTheSideOfTheTarget) {
    struct Caso {
        TVector2D a, b;
        float distancia;
    };
    const Caso casos[] = {
        {P(12.0f, 5.5f), P(13.0f, 5.5f), -1.0f},  // same section, the target towards end B
        {P(13.0f, 5.5f), P(12.0f, 5.5f), 1.0f},
        {P(3.5f, 5.5f), P(11.5f, 5.5f), -8.0f},   // over a joint
        {P(17.5f, 5.5f), P(11.5f, 5.5f), 6.0f},
        {P(3.5f, 2.5f), P(11.5f, 5.5f), 0.0f},    // off the walls
    };
    for (const Caso& caso : casos) {
        EXPECT_NEAR(planificador.DistanciaSobreMuralla(caso.a, caso.b, false, false, nullptr),
                    caso.distancia, 1e-4f)
            << caso.a.x << " to " << caso.b.x;
    }
}

// A cursor crosses joints into the next section, stops at the end of the chain, and does not
// stop on the cell where stairs arrive.
TEST_F(PlanificadorMurallaTest, ACursorWalksTheChainOfSections) {
    auto* escalera = new TAccesoMuralla;
    escalera->muralla = centro;
    escalera->otraMuralla = oeste;
    escalera->puntoA = P(13.2f, 5.5f);
    ASSERT_EQ(centro->AnyadirAcceso(escalera), 0);
    struct Caso {
        const char* nombre;
        float paso;
        int direccion;
        bool lleno;
        float x;
        int32_t seccion;
    };
    const Caso casos[] = {
        {"into the next section", 6.0f, 1, false, 10.5f, kCentro},
        {"past the stairs' cell", 8.6f, 1, false, 14.1f, kCentro},
        {"off the end of the chain", 6.0f, 0, true, 4.5f, kOeste},
    };
    for (const Caso& caso : casos) {
        TCursorMuralla cursor = CrearCursorMuralla(oeste, P(4.5f, 5.5f), caso.paso, caso.direccion);
        EXPECT_EQ(planificador.AvanzarEnMuralla(4.5f, 5.5f, &cursor), caso.lleno) << caso.nombre;
        EXPECT_NEAR(cursor.resultado.x, caso.x, 1e-4f) << caso.nombre;
        EXPECT_NEAR(cursor.resultado.z, 5.5f, 1e-4f) << caso.nombre;
        EXPECT_EQ(CPlanificadorGrupos::DarSeccionCursor(cursor), caso.seccion) << caso.nombre;
    }
}

// A walkway that leads back into its own section gives the cursor nowhere to go: it ends full
// instead of walking on forever.
TEST_F(PlanificadorMurallaTest, ACursorOnAWalkwayIntoItselfEndsFull) {
    auto* bucle = new CMuralla;
    bucle->id = 40;
    ASSERT_EQ(fortaleza->AnyadirMuralla(bucle), 0);
    Paseo(bucle, P(3.0f, 8.0f), P(3.0f, 8.0f), bucle, bucle);
    TCursorMuralla cursor = CrearCursorMuralla(bucle, P(0.0f, 0.0f), 1.0f, 1);
    EXPECT_TRUE(planificador.AvanzarEnMuralla(0.0f, 0.0f, &cursor));
}

TEST_F(PlanificadorMurallaTest, AnAssaultGivesOrdersOnlyToTroopsThatCanClimb) {
    CTropa* a = NuevaTropa(propia, "LANCEROS", P(10.5f, 3.5f));
    CTropa* b = NuevaTropa(propia, "LANCEROS", P(12.5f, 3.5f));
    CListaMiembros miembros;
    Miembros({a, b}, &miembros);
    planificador.PonerListaLlamador(&miembros);
    planificador.PlanificarAsalto(P(11.5f, 4.5f));
    EXPECT_EQ(a->DarControl().DarNumOrdenes(), 0);
    EXPECT_EQ(b->DarControl().DarNumOrdenes(), 0);

    murallero->flags |= FLAG_PUEDE_ASALTAR;
    CTropa* c = Murallero(11.5f);
    Colocar(c, P(11.5f, 3.5f));
    CListaMiembros escaladores;
    Miembros({a, c}, &escaladores);
    planificador.PonerListaLlamador(&escaladores);
    planificador.PlanificarAsalto(P(11.5f, 4.5f));
    EXPECT_EQ(a->DarControl().DarNumOrdenes(), 0);
    ASSERT_EQ(c->DarControl().DarNumOrdenes(), 1);
    EXPECT_EQ(Orden(c).codigo, OT_SUBIR_MURALLA);
    EXPECT_EQ(Orden(c).valor, kCentro);
}

// Three climbers ordered onto the wall at x = 11.5 stand side by side on its walkway: the first
// on the row's start, the others one troop depth and a margin further along each way, each
// with the section it stands on.
TEST_F(PlanificadorMurallaTest, SeveralClimbersStandSideBySideAlongTheWall) {
    murallero->flags |= FLAG_PUEDE_ASALTAR;
    murallero->alto = 2.0f;  // a troop depth of 2: the places are 2.2 apart
    CTropa* a = Murallero(0.0f);
    CTropa* b = Murallero(0.0f);
    CTropa* c = Murallero(0.0f);
    for (CTropa* tropa : {a, b, c}) Colocar(tropa, P(11.5f, 2.5f));
    CListaMiembros miembros;
    Miembros({a, b, c}, &miembros);
    planificador.PonerListaLlamador(&miembros);
    planificador.PlanificarAsalto(P(11.5f, 5.6f));
    struct Caso {
        const CTropa* tropa;
        float x;
    };
    // The row starts 0.1 out from the point and (3 + 1) div 2 places of 0.2 to its right.
    for (const Caso& caso : {Caso{a, 11.9f}, Caso{b, 9.7f}, Caso{c, 14.1f}}) {
        ASSERT_EQ(caso.tropa->DarControl().DarNumOrdenes(), 1) << caso.x;
        EXPECT_EQ(Orden(caso.tropa).codigo, OT_SUBIR_MURALLA) << caso.x;
        EXPECT_NEAR(Orden(caso.tropa).x, caso.x, 1e-4f);
        EXPECT_NEAR(Orden(caso.tropa).z, 5.5f, 1e-4f) << caso.x;
        EXPECT_EQ(Orden(caso.tropa).valor, kCentro) << caso.x;
    }
}

// The wall hook order hands the selected troops to the world's planner; the order's value is the
// click's options, never a wall id.
TEST_F(PlanificadorMurallaTest, AWallHookOrderPlacesTheSelectedTroopsAlongTheWall) {
    ASSERT_EQ(mundo.DarPlanificadorGrupos().Init(&mundo.DarMapa(), &mundo), 0);
    murallero->flags |= FLAG_PUEDE_ASALTAR;
    murallero->alto = 2.0f;
    CTropa* a = Murallero(0.0f);
    CTropa* b = Murallero(0.0f);
    for (CTropa* tropa : {a, b}) Colocar(tropa, P(11.5f, 2.5f));
    TListaSeleccion seleccion;
    for (CTropa* tropa : {a, b}) {
        (void)seleccion.Anyadir(new TEntradaSeleccion{tropa->DarHandle(), ENTRADA_TROPA});
    }
    CControladorJuego controlador;
    ASSERT_EQ(controlador.Init(&mundo), 0);
    controlador.PonerSeleccion(&seleccion);
    TValoresOrden valores;
    valores.punto = P(11.5f, 5.6f);
    valores.entero = 3;  // Ctrl's option bits
    controlador.Ejecutar(ORDEN_ENGANCHAR_MURALLA, &valores);
    ASSERT_EQ(a->DarControl().DarNumOrdenes(), 1);
    ASSERT_EQ(b->DarControl().DarNumOrdenes(), 1);
    EXPECT_EQ(Orden(a).valor, kCentro);
    EXPECT_EQ(Orden(b).valor, kCentro);
    EXPECT_NEAR(Orden(a).x, 11.7f, 1e-4f);
    EXPECT_NEAR(Orden(b).x, 9.5f, 1e-4f);
    CCodificadorOrdenes::LiberarSeleccion(&seleccion);
    mundo.DarPlanificadorGrupos().End();
}

}  // namespace
