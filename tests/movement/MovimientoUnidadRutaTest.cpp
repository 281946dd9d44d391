// A soldier's routes into, along and out of a fortress: the accesses it climbs at, the wall chain
// it walks and the walks that need no plan.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/AccesoMuralla.h"
#include "map/EngancheTorre.h"
#include "map/Escala.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/MovimientoUnidad.h"
#include "structures/Puerta.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/movement/MovimientoUnidadPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

// Height of the walkway above the ground. The climb tests compare a soldier's y with it exactly,
// so a climb has to end on this very value.
constexpr float kAlturaPaseo = 3.0f;
// z of the walkway's middle line, halfway between the wall faces at z 8 and 11: (8 + 11) / 2 =
// 9.5.
constexpr float kPaseo = 9.5f;

// A fortress on the test map: three wall sections in a row along z 8 to 11 (A from x 4 to 12, B
// to 20, C to 28), joined end to end, with their inside below z 11. A ladder climbs A from
// outside at x = 8; stairs lead from A down inside at x = 10.
class MovimientoUnidadRutaTest : public CMovimientoUnidadPrueba {
protected:
    // The order matters here: the map cells come first, then the fortress, then the sections,
    // because Muralla adds to the fortress, and last the joins and accesses, which point at
    // sections. A failed ASSERT in SetUp keeps the test body from running on a half-built
    // fortress.
    void SetUp() override {
        CMovimientoUnidadPrueba::SetUp();
        CMapaLogico& mapa = mundo.DarMapa();
        const uint32_t muro = PalabraDeCaracter('m');
        for (int x = 4; x < 28; x++) {
            // The bounds leave out their upper end: cells z 8, 9 and 10 cover the wall's depth
            // from 8 to 11, and x 4 to 27 cover its length from 4 to 28.
            for (int z = 8; z < 11; z++) {
                mapa.PonerCasilla(z, x, TCasillaLogica{{muro, muro}});
            }
            // Ten rows behind the wall are flagged as inside. The ground before it, z below 8,
            // gets no such flag, which is what makes a target at z = 3 lie outside.
            for (int z = 11; z < 21; z++) {
                mapa.PonerCasilla(z, x, TCasillaLogica{{FLAG_INTERIOR_FORTALEZA, 0}});
            }
        }
        fortaleza = new CFortaleza;
        fortaleza->Init(&mapa, 0, CrearVector2D(2.0f, 2.0f), CrearVector2D(30.0f, 30.0f));
        ASSERT_EQ(mapa.DarFortalezas().Insertar(fortaleza, -1), 0);
        a = Muralla(1, 4.0f, 12.0f);
        b = Muralla(2, 12.0f, 20.0f);
        c = Muralla(3, 20.0f, 28.0f);
        // B is joined at both ends, so it receives two segments, one naming A and one naming C.
        Unir(a, b, 12.0f);
        Unir(b, c, 20.0f);
        auto* escala = new CEscala;
        escala->fortaleza = fortaleza;
        // The top lies on the walkway line and the foot at z 6.5, 1.5 in front of the outer face
        // at z = 8.
        escala->acceso = Acceso(a, ACCESO_ESCALA, CrearVector2D(8.0f, kPaseo),
                                CrearVector2D(8.0f, 6.5f));
        ASSERT_EQ(fortaleza->AnyadirEscala(escala), 0);
        // The stairs' foot at z 13.5 is among the cells flagged as inside. The same access object
        // is given both to the section and to the fortress as a way out.
        TAccesoMuralla* escalera = Acceso(a, 0, CrearVector2D(10.0f, 10.5f),
                                          CrearVector2D(10.0f, 13.5f));
        ASSERT_EQ(a->AnyadirAcceso(escalera), 0);
        ASSERT_EQ(fortaleza->AnyadirSalida(escalera), 0);
        tropa = Tropa(16.0f, 2.0f);
    }

    // Needs the fortress to exist already. The corners run round the section: 0 and 1 along the
    // outer face from x0 to x1, then 2 and 3 back along the inner one. Unir relies on this when it
    // takes corner 0 for the low x and corner 1 for the high x. The check is an EXPECT because
    // ASSERT needs a function that returns void.
    CMuralla* Muralla(int32_t id, float x0, float x1, int32_t tipoMuralla = MURALLA_NORMAL) {
        auto* muralla = new CMuralla;
        muralla->id = id;
        muralla->tipo = tipoMuralla;
        muralla->alturaPaseo = kAlturaPaseo;
        muralla->esquinas[0] = CrearVector3(x0, 0.0f, 8.0f);
        muralla->esquinas[1] = CrearVector3(x1, 0.0f, 8.0f);
        muralla->esquinas[2] = CrearVector3(x1, 0.0f, 11.0f);
        muralla->esquinas[3] = CrearVector3(x0, 0.0f, 11.0f);
        EXPECT_EQ(fortaleza->AnyadirMuralla(muralla), 0);
        return muralla;
    }
    // Each section's walkway ends at x where the other's begins.
    static void Unir(CMuralla* izquierda, CMuralla* derecha, float x) {
        // One segment is made for each of the two sections, with end A at the lower x. For A and B
        // at x = 12, A's segment runs from 4 to 12 and names B at its end B; B's runs from 12 to
        // 20 and names A at its end A.
        for (CMuralla* muralla : {izquierda, derecha}) {
            auto* segmento = new CSegmentoMuralla;
            const bool esIzquierda = muralla == izquierda;
            const float otroExtremo = esIzquierda ? muralla->esquinas[0].x : muralla->esquinas[1].x;
            segmento->PonerExtremos(CrearVector2D(esIzquierda ? otroExtremo : x, kPaseo),
                                    CrearVector2D(esIzquierda ? x : otroExtremo, kPaseo));
            segmento->muralla = muralla;
            (esIzquierda ? segmento->murallaEnB : segmento->murallaEnA) =
                esIzquierda ? derecha : izquierda;
            EXPECT_EQ(muralla->AnyadirSegmento(segmento), 0);
        }
    }
    static TAccesoMuralla* Acceso(CMuralla* muralla, int32_t tipo, const TVector2D& arriba,
                                  const TVector2D& abajo) {
        auto* acceso = new TAccesoMuralla;
        acceso->muralla = muralla;
        acceso->tipo = tipo;
        acceso->PonerPuntosUnitarios(arriba, abajo);
        // Written after PonerPuntosUnitarios, so that the two points are exactly the ones given,
        // whatever that call leaves in them.
        acceso->puntoA = arriba;
        acceso->puntoB = abajo;
        return acceso;
    }
    // A docked tower's way up C at x.
    void Torre(float x) {
        // The way up always belongs to C, so x has to lie between 20 and 28 to be on its walkway.
        auto* enganche = new TEngancheTorre;
        enganche->acceso = Acceso(c, ACCESO_TORRE_ASEDIO, CrearVector2D(x, kPaseo),
                                  CrearVector2D(x, 6.5f));
        ASSERT_EQ(fortaleza->AnyadirEnganche(enganche), 0);
    }
    // A gate at x = 29 in its own gate section, D, east of C; its way through leads down to
    // (29, 6.5) outside.
    CMuralla* Puerta() {
        for (int z = 8; z < 11; z++) {
            for (int x = 28; x < 30; x++) {
                mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{PalabraDeCaracter('m'), 0}});
            }
        }
        // D touches C at x = 28 but no segment joins them, so the gate's way down is the one
        // access given to D here.
        CMuralla* d = Muralla(4, 28.0f, 30.0f, MURALLA_PUERTA);
        EXPECT_EQ(d->AnyadirAcceso(Acceso(d, 0, CrearVector2D(29.0f, kPaseo),
                                          CrearVector2D(29.0f, 6.5f))),
                  0);
        // The fixture owns the gate and the fortress gets the bare pointer, which lets a test end
        // the gate while the object itself stays alive.
        puerta = std::make_unique<CPuerta>();
        EXPECT_EQ(puerta->Init(&mundo), 0);
        puerta->PonerPosicion3D(CrearVector3(29.0f, 0.0f, kPaseo));
        puerta->PonerVida(100);
        EXPECT_EQ(fortaleza->AnyadirPuerta(puerta.get()), 0);
        return d;
    }
    // A soldier of the troop standing on the section (null: the ground) at the point.
    CUnidad* SoldadoSobre(CMuralla* muralla, float x, float z) {
        // Sets the section but not the walkway's height: a test that needs the soldier up there
        // from the start has to set its y itself.
        CUnidad* unidad = SoldadoEn(tropa, x, z, 0.25f);
        unidad->DarMovimiento()->PonerMuralla(muralla);
        return unidad;
    }
    struct TParadaVista {
        TVector2D punto;
        float altura;
        const CMuralla* muralla;
    };
    // Each target the walk takes, with the height and wall section the soldier had when it took
    // it; the walk must end.
    static std::vector<TParadaVista> Recorrer(CUnidad* unidad) {
        // The first entry is the target before any tick, so a soldier that is already stopped
        // gives a list of exactly one. A walk through n targets gives n entries as long as
        // neighbours differ.
        CMovimientoUnidad* movimiento = unidad->DarMovimiento();
        std::vector<TParadaVista> vistas{
            {movimiento->DarPuntoObjetivo(), unidad->DarPosicion3D().y, movimiento->DarMuralla()}};
        // The limit of 400 ticks turns a walk that never ends into a failed check below instead of
        // a hang.
        for (int i = 0; i < 400 && movimiento->DarEstado() != MOVIMIENTO_PARADO; i++) {
            Tick(unidad);
            const TVector2D objetivo = movimiento->DarPuntoObjetivo();
            if (objetivo.x != vistas.back().punto.x || objetivo.z != vistas.back().punto.z) {
                // Height and section are read after the tick that changed the target, so entry i
                // tells how the soldier stood on reaching target i - 1.
                vistas.push_back({objetivo, unidad->DarPosicion3D().y, movimiento->DarMuralla()});
            }
        }
        EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_PARADO);
        return vistas;
    }
    static void EsperarPuntos(const std::vector<TParadaVista>& vistas,
                              const std::vector<TVector2D>& puntos) {
        // Stops here when the sizes differ, since the loop indexes both lists by the second one's
        // size.
        ASSERT_EQ(vistas.size(), puntos.size());
        for (size_t i = 0; i < puntos.size(); i++) {
            EXPECT_FLOAT_EQ(vistas[i].punto.x, puntos[i].x) << i;
            EXPECT_FLOAT_EQ(vistas[i].punto.z, puntos[i].z) << i;
        }
    }

    CFortaleza* fortaleza = nullptr;
    CMuralla* a = nullptr;
    CMuralla* b = nullptr;
    CMuralla* c = nullptr;
    CTropa* tropa = nullptr;
    std::unique_ptr<CPuerta> puerta;
};

TEST_F(MovimientoUnidadRutaTest, FromOutsideALadderIsClimbedAndLeftAUnitOntoTheWalkway) {
    CUnidad* unidad = SoldadoSobre(nullptr, 8.0f, 3.0f);
    ASSERT_TRUE(unidad->DarMovimiento()->MoverA(CrearVector2D(10.0f, kPaseo), a->id));
    EXPECT_EQ(unidad->DarMovimiento()->DarParadas().DarNumElementos(), 2);
    const std::vector<TParadaVista> vistas = Recorrer(unidad);
    // Foot, top, then a point one unit further in the direction of the climb (9.5 + 1 = 10.5), and
    // from there the destination.
    EsperarPuntos(vistas, {{8.0f, 6.5f}, {8.0f, kPaseo}, {8.0f, 10.5f}, {10.0f, kPaseo}});
    // Entry 2 was recorded as the soldier left the ladder's top, so it shows the climb's end: full
    // height, and section A underfoot.
    EXPECT_EQ(vistas[2].altura, kAlturaPaseo) << "up the ladder";
    EXPECT_EQ(vistas[2].muralla, a);
    EXPECT_EQ(unidad->DarMovimiento()->DarMuralla(), a);
    EXPECT_EQ(unidad->DarPosicion2D().x, 10.0f);
}

TEST_F(MovimientoUnidadRutaTest, AWayUpByATowerEndsOnItsTop) {
    Torre(26.0f);
    CUnidad* unidad = SoldadoSobre(nullptr, 26.0f, 3.0f);
    ASSERT_TRUE(unidad->DarMovimiento()->MoverA(CrearVector2D(24.0f, kPaseo), c->id));
    const std::vector<TParadaVista> vistas = Recorrer(unidad);
    // Unlike the ladder, the tower adds no point beyond its top: the soldier goes from (26, 9.5)
    // straight to its destination.
    EsperarPuntos(vistas, {{26.0f, 6.5f}, {26.0f, kPaseo}, {24.0f, kPaseo}});
    EXPECT_EQ(vistas[2].altura, kAlturaPaseo);
    EXPECT_EQ(unidad->DarMovimiento()->DarMuralla(), c);
}

TEST_F(MovimientoUnidadRutaTest, FromTheWallsTheChainLeadsToTheNearestAccessAndDown) {
    // C has no access of its own, so the way out crosses B to A. The stairs at x = 10 are nearer
    // than the ladder at x = 8, but they end inside, and the target is outside.
    CUnidad* unidad = SoldadoSobre(c, 24.0f, kPaseo);
    unidad->PonerPosicion3D(CrearVector3(24.0f, kAlturaPaseo, kPaseo));
    ASSERT_TRUE(unidad->DarMovimiento()->MoverA(CrearVector2D(24.0f, 3.0f), -1));
    const std::vector<TParadaVista> vistas = Recorrer(unidad);
    // At least one walkway point, the ladder's top, its foot and the destination.
    ASSERT_GE(vistas.size(), 4u);
    // Written as i + 3 < size rather than i < size - 3, which would wrap round for a short list of
    // unsigned size.
    for (size_t i = 0; i + 3 < vistas.size(); i++) {
        EXPECT_FLOAT_EQ(vistas[i].punto.z, kPaseo) << "along the walkway, point " << i;
    }
    const size_t n = vistas.size();
    EXPECT_FLOAT_EQ(vistas[n - 3].punto.x, 8.0f) << "the ladder's top";
    EXPECT_FLOAT_EQ(vistas[n - 2].punto.z, 6.5f) << "its foot";
    // Recorded at the top, when the foot became the target, so the soldier still counts as on A.
    EXPECT_EQ(vistas[n - 2].muralla, a);
    EXPECT_EQ(unidad->DarMovimiento()->DarMuralla(), nullptr);
    EXPECT_EQ(unidad->DarPosicion2D().z, 3.0f);
}

TEST_F(MovimientoUnidadRutaTest, AFirstClimbAtAStructureThatIsGoneEndsThePlan) {
    CMuralla* d = Puerta();
    // The standing gate has to come first, because the second pass ends it for good.
    for (bool sigue : {true, false}) {
        SCOPED_TRACE(sigue ? "the gate stands" : "the gate is gone");
        if (!sigue) {
            puerta->End();  // out of the entity table, its id kept
        }
        CUnidad* unidad = SoldadoSobre(d, 29.0f, kPaseo);
        CMovimientoUnidad* movimiento = unidad->DarMovimiento();
        // No tick is run: the soldier already stands at the way's top, so the climb starts inside
        // MoverA. With the gate gone the same call returns false, leaves the soldier stopped and
        // enters it among the troop's halted soldiers.
        EXPECT_EQ(movimiento->MoverA(CrearVector2D(29.0f, 3.0f), -1), sigue);
        EXPECT_EQ(movimiento->EstaEscalando(), sigue) << "down through the gate at once";
        EXPECT_EQ(movimiento->DarEstado(), sigue ? MOVIMIENTO_AVANZANDO : MOVIMIENTO_PARADO);
        EXPECT_EQ(tropa->DarUnidadesDetenidas().Buscar(unidad->DarHandle()) != nullptr, !sigue);
    }
}

TEST_F(MovimientoUnidadRutaTest, AWayThatCannotBePassedIsRefusedAndTheSoldierStays) {
    CUnidad* unidad = SoldadoSobre(nullptr, 8.0f, 3.0f);
    CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    // A walk is first accepted and begun, so that the refusal below has something to cancel: the
    // old target and its route must go too.
    ASSERT_TRUE(movimiento->MoverA(CrearVector2D(20.0f, 3.0f), -1));
    Tick(unidad);
    // Taken after the tick, since the refused order must leave the soldier exactly at this spot.
    const TVector2D aqui = unidad->DarPosicion2D();
    // A climb onto a wall section asked outside any fortress.
    EXPECT_FALSE(movimiento->MoverA(CrearVector2D(12.0f, 3.0f), a->id));
    EXPECT_EQ(movimiento->DarEstado(), MOVIMIENTO_PARADO);
    EXPECT_EQ(movimiento->DarPuntosRuta().DarNumElementos(), 0);
    EXPECT_EQ(Recorrer(unidad).size(), 1u) << "no walk on to the earlier target";
    EXPECT_EQ(unidad->DarPosicion2D().x, aqui.x);
    EXPECT_EQ(unidad->DarPosicion2D().z, aqui.z);
}

TEST_F(MovimientoUnidadRutaTest, JoinedSectionsAreCrossedWithoutAPoint) {
    // The walk from x = 10 to 14 passes the join at x = 12, yet the plan holds neither a route
    // point nor a stop for it.
    CUnidad* unidad = SoldadoSobre(a, 10.0f, kPaseo);
    CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    ASSERT_TRUE(movimiento->MoverA(CrearVector2D(14.0f, kPaseo), b->id));
    EXPECT_EQ(movimiento->DarPuntosRuta().DarNumElementos(), 0);
    EXPECT_EQ(movimiento->DarParadas().DarNumElementos(), 0);
    EsperarPuntos(Recorrer(unidad), {{14.0f, kPaseo}});
    EXPECT_EQ(movimiento->DarMuralla(), b) << "the section under it follows";
}

TEST_F(MovimientoUnidadRutaTest, ASoldierThatGoesStraightNeedsNoPlan) {
    CUnidad* unidad = SoldadoSobre(nullptr, 8.0f, 3.0f);
    // The same order as in the ladder test, from (8, 3) to (10, 9.5) on A. With this flag the
    // destination becomes the target at once and no climb is planned.
    unidad->PonerFlags(unidad->DarFlags() | FLAG_UNIDAD_PUESTO_TIPADO);
    CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    ASSERT_TRUE(movimiento->MoverA(CrearVector2D(10.0f, kPaseo), a->id));
    EXPECT_EQ(movimiento->DarPuntoObjetivo().x, 10.0f);
    EXPECT_EQ(movimiento->DarPuntosRuta().DarNumElementos(), 0);
    EXPECT_EQ(movimiento->DarParadas().DarNumElementos(), 0);
}

TEST_F(MovimientoUnidadRutaTest, ARouteWithStopsSavesAndLoadsAsItWas) {
    CUnidad* unidad = SoldadoSobre(c, 24.0f, kPaseo);
    CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    ASSERT_TRUE(movimiento->MoverA(CrearVector2D(24.0f, 3.0f), -1));
    // Both lists must hold something, or the comparison would say nothing about saving stops and
    // points.
    ASSERT_GE(movimiento->DarParadas().DarNumElementos(), 2);
    ASSERT_GE(movimiento->DarPuntosRuta().DarNumElementos(), 3);
    const std::string ruta = prueba::RutaTemporal("ruta_unidad", "r");
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    contexto.PonerUnidad(unidad);
    auto pasar = [&](bool escribir, CMovimientoUnidad* quien) {
        return prueba::Pasar(ruta, escribir,
                             [&](CArchivo* archivo) { return quien->Serializar(archivo, &contexto); });
    };
    ASSERT_EQ(pasar(true, movimiento), 0);
    // Read before the second save, which writes to the same path.
    const prueba::TBytesArchivo guardado = prueba::Leer(ruta);
    CMovimientoUnidad cargado;
    ASSERT_EQ(pasar(false, &cargado), 0);
    // Equal pointers: the load finds the section object in the map again and does not make another
    // one.
    EXPECT_EQ(cargado.DarParadas().DarCabeza()->elemento->pMuralla,
              movimiento->DarParadas().DarCabeza()->elemento->pMuralla);
    ASSERT_EQ(pasar(true, &cargado), 0);
    EXPECT_EQ(prueba::Leer(ruta), guardado);
    std::remove(ruta.c_str());
}

}  // namespace
