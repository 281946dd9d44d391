// The camera's scripted orders: key points into paths, path segments, pauses counted in world
// ticks, the end handle, the wait marks and flights that start from the last queued order.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "interface/Camara.h"
#include "interface/RecorridoCamara.h"
#include "script/Handle.h"
#include "tests/interface/MundoCamara.h"
#include "world/Ente.h"

namespace {

// Each axis is checked on its own and without stopping the test, so one failure shows all the axes
// that are off.
void ExpectCerca(const TVector3& a, const TVector3& b, float tolerancia = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerancia);
    EXPECT_NEAR(a.y, b.y, tolerancia);
    EXPECT_NEAR(a.z, b.z, tolerancia);
}

// Lists the kinds from the front of the queue to its back, so one comparison checks the number of
// orders, their kinds and their sequence.
std::vector<int32_t> Tipos(const CCamara& camara) {
    std::vector<int32_t> tipos;
    for (const TOrdenCamara& orden : camara.ordenes) {
        tipos.push_back(orden.tipo);
    }
    return tipos;
}

TEST(RecorridoCamaraTest, APathPassesItsKeyPointsAtTheirTimesWithChordEndTangents) {
    const TVector3 puntos[] = {{0, 0, 0}, {4, 2, 0}, {4, 2, 9}};
    const float tiempos[] = {0.0f, 2.0f, 5.0f};
    CRecorridoCamara r;
    ASSERT_EQ(r.Crear(3, puntos, tiempos), 0);
    ASSERT_EQ(r.DarNumTramos(), 2);
    for (int i = 0; i < 3; i++) {
        ExpectCerca(r.Evaluar(tiempos[i]), puntos[i]);
    }
    // The tangent is the whole chord, (4, 2, 0), not divided by the segment's two seconds: the
    // cubic's parameter runs from 0 to 1 whatever the duration.
    ExpectCerca(r.DarTramo(0).tangente, puntos[1].Restar(puntos[0]));
    const TTramoRecorrido& ultimo = r.DarTramo(1);
    // The derivative of the cubic at parameter 1 is tangent + 2 * c2 + 3 * c3; at the end of the
    // path it must equal the last chord, (0, 0, 9).
    const TVector3 final = ultimo.tangente.Sumar(ultimo.coeficiente2.Escalar(2.0f))
                               .Sumar(ultimo.coeficiente3.Escalar(3.0f));
    ExpectCerca(final, puntos[2].Restar(puntos[1]));
    // Times outside the path hold its first or last point instead of extending the curve.
    ExpectCerca(r.Evaluar(-1.0f), puntos[0]);
    ExpectCerca(r.Evaluar(99.0f), puntos[2]);
}

TEST(RecorridoCamaraTest, OneKeyPointOrEqualTimesGiveFinitePoints) {
    const TVector3 uno[] = {{3, 4, 5}};
    const float cero[] = {0.0f};
    CRecorridoCamara r;
    ASSERT_EQ(r.Crear(1, uno, cero), 0);
    ExpectCerca(r.Evaluar(0.5f), uno[0]);
    const TVector3 puntos[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // Segments of no duration would divide by zero if the time were scaled by their length. Only
    // finite results are asked for, not a particular point.
    const float iguales[] = {1.0f, 1.0f, 1.0f};
    ASSERT_EQ(r.Crear(3, puntos, iguales), 0);
    for (float t : {0.0f, 1.0f, 2.0f}) {
        const TVector3 p = r.Evaluar(t);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << t;
    }
    // A failed build does not keep the earlier path: the three points built above are gone too.
    EXPECT_NE(r.Crear(0, puntos, iguales), 0);
    EXPECT_FALSE(r.EstaConstruido());
}

TEST_F(MundoCamaraTest, ThreeLookAtPointsBecomeOneOrderThroughThemAtTheirTimes) {
    EncolarPuntos(ORDEN_CAMARA_MIRA, {{0, 0, 0}, {4, 0, 0}, {4, 0, 6}}, {0.0f, 2.0f, 5.0f});
    camara.CrearSplines();
    // Stops the test unless exactly one order is left, so that front() below has something to
    // return.
    ASSERT_EQ(Tipos(camara), std::vector<int32_t>{ORDEN_CAMARA_MIRA});
    const CRecorridoCamara* mira = camara.ordenes.front().recorridoMira.get();
    ASSERT_NE(mira, nullptr);
    ExpectCerca(mira->Evaluar(2.0f), CrearVector3(4, 0, 0));
    // The path lasts until its last key point's time, 5, not the sum of the times.
    EXPECT_EQ(mira->DarTiempoTotal(), 5.0f);
}

// Two key points of a kind are needed for a path, and a pause parts the runs. In M, P, M the two
// look-at points join into one order and the single position goes behind it, though it was queued
// between them.
TEST_F(MundoCamaraTest, KeyPointRunsBecomePathOrdersAndLoneKeyPointsFollowThem) {
    struct TCaso {
        const char* nombre;
        std::vector<int32_t> tipos;
        std::vector<int32_t> esperado;
    };
    const int32_t M = ORDEN_CAMARA_MIRA, P = ORDEN_CAMARA_POSICION, Z = ORDEN_CAMARA_PAUSA;
    const TCaso casos[] = {
        {"mezcla", {M, P, M, P}, {ORDEN_CAMARA_RECORRIDO}},
        {"mira y una posicion", {M, P, M}, {M, P}},
        {"pausa entre carreras", {M, M, Z, P, P}, {M, Z, P}},
        {"sueltos", {M, Z, P}, {M, Z, P}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        camara.VaciarOrdenes();
        float t = 0.0f;
        for (int32_t tipo : caso.tipos) {
            if (tipo == Z) {
                camara.EncolarPausa(100.0f);
            } else {
                EncolarPuntos(tipo, {CrearVector3(t, 0, t)}, {t});
            }
            // The pause takes up a second as well: in M, M, Z, P, P the positions get times 3 and
            // 4. Times must only rise, since the kinds alone are compared.
            t += 1.0f;
        }
        camara.CrearSplines();
        EXPECT_EQ(Tipos(camara), caso.esperado);
    }
    // The lone kind-6 key point after the path never ends: the queue stands at it.
    camara.VaciarOrdenes();
    EncolarPuntos(ORDEN_CAMARA_MIRA, {{0, 0, 0}, {1, 0, 0}}, {0.0f, 1.0f});
    EncolarPuntos(ORDEN_CAMARA_POSICION, {{0, 5, 0}}, {0.0f});
    camara.CrearSplines();
    camara.EjecutarOrdenes();
    // At fifteen world ticks a second, 60 steps are four seconds, well past the one-second path,
    // so what remains is the order that does not end.
    for (int paso = 0; paso < 60; paso++) {
        PasoMundo();
    }
    EXPECT_EQ(Tipos(camara), std::vector<int32_t>{ORDEN_CAMARA_POSICION});
    EXPECT_EQ(camara.movimiento, CAMARA_ORDENES);
}

// 1000 ms over fifteen ticks makes a world tick about 66.7 ms. Running the camera's own tick once
// or three times for each world step must not change the count.
TEST_F(MundoCamaraTest, ASecondPauseLastsFifteenWorldTicksWhateverTheCameraTicks) {
    for (int ticksPorPaso : {1, 3}) {
        SCOPED_TRACE(ticksPorPaso);
        camara.EncolarPausa(1000.0f);
        camara.EjecutarOrdenes();
        int pasos = 0;
        // The limit of 100 turns a pause that never ends into a failed count instead of a hang.
        while (camara.movimiento == CAMARA_ORDENES && pasos < 100) {
            for (int t = 0; t < ticksPorPaso; t++) {
                camara.Tick();
            }
            PasoMundo();
            pasos++;
        }
        EXPECT_EQ(pasos, 15);
    }
}

TEST_F(MundoCamaraTest, TheEmptyQueueSetsTheEndHandleAndStopsInTheSameTick) {
    auto* handle = new CHandleBool;
    ASSERT_EQ(handle->Init(), 0);
    entorno.RegistrarHandle(handle);
    // Raised first, so that the check below shows that handing the handle to the camera lowers it.
    handle->PonerValor(true);
    camara.PonerHandleFin(handle);
    EXPECT_FALSE(handle->DarValor());
    // 130 ms * 15 / 1000 = 1.95 ticks, so the pause is still running after the first step and over
    // in the second.
    camara.EncolarPausa(130.0f);  // two ticks
    camara.EjecutarOrdenes();
    PasoMundo();
    EXPECT_FALSE(handle->DarValor());
    EXPECT_EQ(camara.movimiento, CAMARA_ORDENES);
    PasoMundo();
    EXPECT_TRUE(handle->DarValor());
    EXPECT_EQ(camara.movimiento, CAMARA_QUIETA);
    // A handle the script disposed of is skipped.
    camara.PonerHandleFin(handle);
    // It leaves the environment before it is deleted, while the camera still has it as its end
    // handle. The empty queue ends in the next step and must not write through the dead pointer.
    entorno.DesregistrarHandle(handle);
    delete handle;
    camara.EjecutarOrdenes();
    PasoMundo();
    EXPECT_EQ(camara.movimiento, CAMARA_QUIETA);
}

TEST_F(MundoCamaraTest, AWaitMarkHoldsTheQueueUntilItIsRemoved) {
    camara.EncolarEspera();
    EXPECT_TRUE(camara.EnEspera());  // idle
    camara.EjecutarOrdenes();
    for (int paso = 0; paso < 5; paso++) {
        PasoMundo();
    }
    // Unlike a pause, the mark does not run out with world ticks: five steps leave it at the front
    // of the queue.
    EXPECT_TRUE(camara.EnEspera());
    EXPECT_EQ(camara.ordenes.size(), 1u);
    // The mark goes at once, with no world step needed.
    camara.QuitarEspera();
    EXPECT_TRUE(camara.ordenes.empty());
}

TEST_F(MundoCamaraTest, APositionPathFliesTheFreeEyeAndEndsWhenItsTimeIsOver) {
    camara.PonerModoJuego(false);
    EncolarPuntos(ORDEN_CAMARA_POSICION, {{0, 5, 0}, {3, 5, 0}}, {0.0f, 1.0f});
    camara.CrearSplines();
    camara.EjecutarOrdenes();
    PasoMundo();
    // Out of game mode the position path moves puntoMira itself. The previous point is set to the
    // same place, so the first step is a jump, with no glide from where the camera was.
    ExpectCerca(camara.puntoMira, CrearVector3(0, 5, 0));
    ExpectCerca(camara.puntoMiraAnterior, CrearVector3(0, 5, 0));
    int pasos = 1;
    while (camara.movimiento == CAMARA_ORDENES && pasos < 100) {
        PasoMundo();
        pasos++;
    }
    // The first step evaluates the path at time 0, and fifteen more make up its one second: 1 + 15
    // = 16.
    EXPECT_EQ(pasos, 16);
    ExpectCerca(camara.puntoMira, CrearVector3(3, 5, 0));
}

// A plain named entity of the world.
class CEnteFijo : public CEnte {
public:
    int DarCodigoClase() const override { return 0; }
};

TEST_F(MundoCamaraTest, AFlightFromTheLastQueuedOrderStartsAtTheEntityItLooksAt) {
    CEnteFijo castro;
    ASSERT_EQ(castro.Init(&mundo), 0);
    castro.PonerNombre("Castro");
    castro.PonerPosicion3D(CrearVector3(12, 1, 8));
    auto* ruta = new TRutaCamara;
    // The flight below asks for "vuelo", so routes are found whatever the case of their names.
    std::snprintf(ruta->nombre, sizeof ruta->nombre, "Vuelo");
    ASSERT_EQ(ruta->mira.Init(1, 32), 0);
    ASSERT_EQ(ruta->camara.Init(1, 32), 0);
    ASSERT_EQ(ruta->mira.Insertar(TNodoCamara{CrearVector3(2, 0, 2), 1.0f}, -1), 0);
    ASSERT_EQ(ruta->camara.Insertar(TNodoCamara{CrearVector3(2, 9, 0), 1.0f}, -1), 0);
    camara.AnyadirRuta(ruta);

    camara.EncolarMirarEnte("Castro");
    // No entity has this name, and no route is called "otra" below; neither call adds an order, so
    // four calls leave two orders.
    camara.EncolarMirarEnte("Nadie");
    camara.EncolarTrayectoria("vuelo", true, false, 3.0f, 0.0f);
    camara.EncolarTrayectoria("otra", true, false, 3.0f, 0.0f);
    ASSERT_EQ(Tipos(camara),
              (std::vector<int32_t>{ORDEN_CAMARA_MIRAR_ENTE, ORDEN_CAMARA_RECORRIDO}));
    const TOrdenCamara& vuelo = camara.ordenes.back();
    // The flight starts at Castro, (12, 1, 8), where the order queued before it will leave the
    // view, and not where the camera is now.
    ExpectCerca(vuelo.recorridoMira->Evaluar(0.0f), castro.DarPosicion3D());
    // The eye starts at the standard pitch, turn and distance from the entity.
    ExpectCerca(vuelo.recorridoPosicion->Evaluar(0.0f),
                CCamara::CalcularPosicion(castro.DarPosicion3D(), CCamara::kInclinacionEstandar,
                                          CCamara::kGiroEstandar, 0.0f,
                                          CCamara::kDistanciaEstandar));
    // The route's single node is reached at 3 seconds, the duration given when the flight was
    // queued; the 1.0 in the node does not set it.
    ExpectCerca(vuelo.recorridoMira->Evaluar(3.0f), CrearVector3(2, 0, 2));
    EXPECT_EQ(vuelo.recorridoMira->DarTiempoTotal(), 3.0f);
    // The entity is a local that goes before TearDown unloads the world, so it is ended here
    // first.
    castro.End();
}

}  // namespace
