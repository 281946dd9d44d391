// The game camera: zoom levels, the extra distance, ground following over a height grid, the
// eye of the standard view, frame blends, timed moves and the saved block.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "interface/Camara.h"
#include "map/MapaLogico.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "tests/interface/MundoCamara.h"

namespace {

// Drives a CCamara in small steps and compares its state with literal values, written in degrees
// and turned into radians with this factor. Tick() advances the zoom, the ground height and the
// timed moves, while Actualizar() blends the previous and the current state into the view of one
// frame, so the tests set fields directly and call whichever of the two they are about. The
// saved-block tests write a camera to a temporary file and load it into a second one, which must
// then save the same bytes, carry on the same flight, or refuse a damaged block.
constexpr float kGrado = CCamara::kGrado;

TEST_F(MundoCamaraTest, AZoomStepTakesSevenTicksAndIgnoresStepsUntilItEnds) {
    camara.CambiarNivelZoom(true);
    // The camera starts at the middle tilt of 48 degrees, so one step out reaches 68. The distance
    // of 22.184486 is 2 more than the standard one, which is 15 / sin 48°, about 20.18.
    EXPECT_NEAR(camara.inclinacionZoom, 68.0f * kGrado, 1e-5f);
    EXPECT_NEAR(camara.distanciaZoom, 22.184486f, 1e-5f);
    // The gain grows by 0.04 each tick: 0.04, 0.08, 0.12, 0.16, 0.20 and 0.24 add up to 0.84. The
    // seventh gain of 0.28 would reach 1.12 and is held at 1.
    const float esperado[] = {0.04f, 0.12f, 0.24f, 0.40f, 0.60f, 0.84f, 1.0f};
    for (int tick = 0; tick < 7; tick++) {
        camara.CambiarNivelZoom(false);  // ignored while the transition runs
        camara.Tick();
        EXPECT_NEAR(camara.progresoZoom, esperado[tick], 1e-5f) << tick;
    }
    // A step size of zero marks the end of the transition. The starting tilt has taken the value
    // reached, so the next step will begin from 68 degrees and not from 48.
    EXPECT_EQ(camara.pasoZoom, 0.0f);
    EXPECT_NEAR(camara.inclinacionZoomInicio, 68.0f * kGrado, 1e-5f);
}

TEST_F(MundoCamaraTest, ZoomStopsAtTheOuterAndInnerLevels) {
    struct TCaso {
        bool alejar;
        float desde;
        float hasta;
    };
    // The levels are 35, 48 and 68 degrees. A step moves to the neighbouring level, and at 68
    // going out or at 35 going in there is none, so the tilt stays.
    const TCaso casos[] = {{true, 68.0f, 68.0f}, {false, 35.0f, 35.0f}, {false, 48.0f, 35.0f},
                           {true, 35.0f, 48.0f}, {false, 68.0f, 48.0f}};
    for (const TCaso& caso : casos) {
        camara.inclinacionZoom = caso.desde * kGrado;
        // A progress of 1 means that no transition is running; with less, the step below would be
        // ignored.
        camara.progresoZoom = 1.0f;
        camara.CambiarNivelZoom(caso.alejar);
        EXPECT_NEAR(camara.inclinacionZoom, caso.hasta * kGrado, 1e-5f) << caso.desde;
        // An accepted step restarts the progress at 0. At an end level nothing starts, so it stays
        // at 1.
        EXPECT_EQ(camara.progresoZoom, caso.desde == caso.hasta ? 1.0f : 0.0f) << caso.desde;
    }
}

TEST_F(MundoCamaraTest, BackToTheGameCameraTheExtraDistanceEasesInOverTenTicks) {
    // Leaving the game camera and coming back is what puts the progress at 0.
    camara.PonerModoJuego(false);
    camara.PonerModoJuego(true);
    EXPECT_EQ(camara.progresoExtra, 0.0f);
    for (int tick = 1; tick <= 10; tick++) {
        camara.Tick();
        EXPECT_NEAR(camara.progresoExtra, 0.1f * float(tick), 1e-5f) << tick;
    }
    // An eleventh tick adds nothing: the progress is held at exactly 1.
    camara.Tick();
    EXPECT_EQ(camara.progresoExtra, 1.0f);
}

TEST_F(MundoCamaraTest, TheLookAtHeightSinksEverFasterRisesAtOnceKeepsOverBridgesAndStopsAtThree) {
    struct TCaso {
        const char* nombre;
        float suelo;
        float inicial;
        bool puente;
        std::vector<float> alturas;
    };
    // In the valley the steps down are 0.1, 0.105 and 0.11, growing by 0.005 a tick: 1.0, 0.9,
    // 0.795, 0.685. The hill is reached in one tick, the bridge keeps its height of 1 although the
    // ground below is at 0, and ground at 5 lifts the point no higher than 3.
    const TCaso casos[] = {
        {"valle", 0.0f, 1.0f, false, {0.9f, 0.795f, 0.685f}},
        {"colina", 1.5f, 0.0f, false, {1.5f, 1.5f}},
        {"puente", 0.0f, 1.0f, true, {1.0f, 1.0f}},
        {"montanya", 5.0f, 0.0f, false, {3.0f}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        PonerSuelo(caso.suelo);
        // Cell (10, 10) is the one under the look-at point (10.5, 10.5). Its word is written in
        // both cases because the same map serves all the rows and the bridge flag must not carry
        // over.
        mundo.DarMapa().DarCasilla(10, 10).palabra[0] = caso.puente ? FLAG_PUENTE : 0;
        camara.puntoMira = CrearVector3(10.5f, caso.inicial, 10.5f);
        camara.alturaPendiente = true;
        // Put back for each row so that a fall starts at the same speed; the valley's first step
        // is this 0.1.
        camara.velocidadBajada = 0.1f;
        for (float altura : caso.alturas) {
            camara.Tick();
            EXPECT_NEAR(camara.puntoMira.y, altura, 1e-5f);
        }
    }
}

TEST_F(MundoCamaraTest, TheGroundHeightIsTheMeanOfTheSamplesInsideTheMap) {
    PonerSuelo(1.0f);
    // A single raised cell in flat ground at 1. At (5.5, 5.5) it is too far off to count, so the
    // mean there stays at 1.
    mundo.DarAlturasTerreno().PonerAlturaCasilla(10, 10, 2.0f);
    EXPECT_NEAR(camara.DarAlturaSuelo(CrearVector2D(5.5f, 5.5f)), 1.0f, 1e-5f);
    // Only the samples inside the map count at its corner.
    EXPECT_NEAR(camara.DarAlturaSuelo(CrearVector2D(0.0f, 0.0f)), 1.0f, 1e-5f);
    // The samples around the raised cell mix its 2 with the surrounding 1, so the mean lies
    // strictly between them.
    const float cerca = camara.DarAlturaSuelo(CrearVector2D(10.5f, 10.5f));
    EXPECT_GT(cerca, 1.0f);
    EXPECT_LT(cerca, 2.0f);
}

TEST_F(MundoCamaraTest, TheStandardEyeStandsFifteenAboveTheLookAtPoint) {
    const TVector3 punto = CrearVector3(10.0f, 1.0f, 12.0f);
    const TVector3 ojo = CCamara::CalcularPosicion(punto, 48.0f * kGrado, -45.0f * kGrado, 0.0f,
                                                   CCamara::kDistanciaEstandar);
    // The rise is the distance times the sine of the tilt: about 20.18 × sin 48° = 15.
    EXPECT_NEAR(ojo.y - punto.y, 15.0f, 1e-4f);
    EXPECT_NEAR(ojo.Restar(punto).Modulo(), CCamara::kDistanciaEstandar, 1e-4f);
    // The view looks from the eye straight at the point on the ground.
    camara.MirarPunto(CrearVector2D(10.0f, 12.0f), false, true);
    // A blend of 1 takes the current state whole, with nothing left of the previous one.
    camara.Actualizar(1.0f);
    const TVector3 suelo = CrearVector3(10.0f, 0.0f, 12.0f);
    const TVector3 hacia = suelo.Restar(camara.DarPosicion()).Normalizado(1e-6f);
    // Both vectors have length 1, so their product is 1 only if they point the same way.
    EXPECT_NEAR(hacia.ProductoEscalar(camara.DarDireccion()), 1.0f, 1e-5f);
    // In view space the point looked at lies on the axis: x and y are 0 and z is its distance from
    // the eye.
    TVector3 enVista;
    suelo.TransformarPunto(camara.DarVista(), &enVista);
    EXPECT_NEAR(enVista.x, 0.0f, 1e-3f);
    EXPECT_NEAR(enVista.y, 0.0f, 1e-3f);
    EXPECT_NEAR(enVista.z, CCamara::kDistanciaEstandar, 1e-3f);
}

TEST_F(MundoCamaraTest, AYawBlendGoesTheShortWayAndAHalfTurnShowsTheNewAngle) {
    struct TCaso {
        float anterior;
        float actual;
        float esperado;
    };
    // From 179 to -179 the short way is 2 degrees across the half turn, so the middle is 180; the
    // long way round would give 0. A turn of exactly 180 has no short way and shows the new angle
    // at once, not 90. The last row is the plain middle, 15.
    const TCaso casos[] = {{179.0f, -179.0f, 180.0f}, {0.0f, 180.0f, 180.0f},
                           {10.0f, 20.0f, 15.0f}};
    for (const TCaso& caso : casos) {
        camara.anguloAnterior.y = caso.anterior * kGrado;
        camara.angulo.y = caso.actual * kGrado;
        camara.Actualizar(0.5f);
        float diferencia = camara.anguloFrame.y - caso.esperado * kGrado;
        // Angles a whole turn apart are the same view. The difference is reduced to less than a
        // turn and then measured the nearer way round, so that -180 and 180 compare as equal.
        diferencia = std::fmod(std::fabs(diferencia), 360.0f * kGrado);
        EXPECT_NEAR(std::fmin(diferencia, 360.0f * kGrado - diferencia), 0.0f, 1e-4f)
            << caso.anterior << " -> " << caso.actual;
    }
}

TEST_F(MundoCamaraTest, AStillCameraRebuildsNoView) {
    camara.Actualizar(0.5f);
    EXPECT_NEAR(camara.DarPosicion().y, 0.0f, 1e-6f);  // the start eye, not rebuilt
    // Nothing has moved, so the flag is what makes the next update build the view. That update
    // puts the eye 15 above the ground and clears the flag again.
    camara.vistaCambiada = true;
    camara.Actualizar(0.5f);
    EXPECT_NEAR(camara.DarPosicion().y, 15.0f, 1e-4f);
    EXPECT_FALSE(camara.vistaCambiada);
}

TEST_F(MundoCamaraTest, ATimedMoveLandsOnItsTargetAndEndsThatTick) {
    camara.puntoMira = CrearVector3(2.0f, 0.0f, 2.0f);
    // A distance of 2 at 0.5 a tick takes four ticks: 2.5, 3.0, 3.5 and then 4.0.
    camara.MoverAPunto(CrearVector2D(4.0f, 2.0f), 0.5f);
    for (float x : {2.5f, 3.0f, 3.5f}) {
        camara.Tick();
        EXPECT_NEAR(camara.puntoMira.x, x, 1e-5f);
        EXPECT_EQ(camara.movimiento, CAMARA_MOVIENDO);
    }
    // From 3.5 this step would reach 8.5. The point is set on the target itself, which is why it
    // is compared for equality, and the move ends in that same tick.
    camara.velocidadMovimiento = 5.0f;  // would overshoot
    camara.Tick();
    EXPECT_EQ(camara.puntoMira.x, 4.0f);
    EXPECT_EQ(camara.movimiento, CAMARA_QUIETA);
}

// At the standard yaw the view looks towards -x +z, and the screen's right is +x +z.
TEST_F(MundoCamaraTest, ScrollingStaysOnTheMap) {
    // Backwards is +x and -z at this yaw, so the point is stopped at the map's far x edge and at z
    // = 0, each axis held by itself.
    camara.AvanzarAdelante(-100.0f, true);
    EXPECT_EQ(camara.puntoMira.x, 20.0f);
    EXPECT_EQ(camara.puntoMira.z, 0.0f);
    // The previous point is at the edge too, so a frame blend does not glide there from the old
    // place.
    EXPECT_EQ(camara.puntoMiraAnterior.x, 20.0f);
    // To the left is -x and -z; z is already at its limit and x runs down to 0.
    camara.AvanzarLado(-100.0f, false);
    EXPECT_EQ(camara.puntoMira.x, 0.0f);
    EXPECT_EQ(camara.puntoMira.z, 0.0f);
}

TEST_F(MundoCamaraTest, FreeModeKeepsTheEyeWhereTheGameCameraLooked) {
    camara.MirarPunto(CrearVector2D(10.0f, 10.0f), false, true);
    camara.PonerModoJuego(false);
    // In free mode the look-at point holds the eye itself, which stood 15 above ground at height
    // 0.
    EXPECT_NEAR(camara.puntoMira.y, 15.0f, 1e-4f);
    // The eye is 10 up and the target is 10 away along +z, so the view tilts down by 45 degrees
    // with a yaw of 0.
    camara.MirarLibrePosPunto(CrearVector3(0.0f, 10.0f, 0.0f), CrearVector3(0.0f, 0.0f, 10.0f));
    EXPECT_NEAR(camara.angulo.x, 45.0f * kGrado, 1e-5f);
    EXPECT_NEAR(camara.angulo.y, 0.0f, 1e-5f);
    // Back in the game camera it looks at the ground the standard view sees from that eye.
    camara.PonerModoJuego(true);
    // A line falling at 48 degrees from a height of 10 meets the ground 10 / tan 48°, about 9.0,
    // away. The standard yaw of -45 degrees splits that equally between -x and +z.
    EXPECT_NEAR(camara.puntoMira.y, 0.0f, 1e-4f);
    EXPECT_NEAR(camara.puntoMira.x, -camara.puntoMira.z, 1e-4f);
    EXPECT_NEAR(std::hypot(camara.puntoMira.x, camara.puntoMira.z),
                10.0f / std::tan(48.0f * kGrado), 1e-3f);
}

// --- saved block ---

class CamaraGuardadoTest : public MundoCamaraTest {
protected:
    // Writes the camera to the fixture's file and returns its bytes. Saving and loading go through
    // the same Serializar(); the flag given to Pasar() chooses the direction. A further call
    // overwrites the file, so earlier bytes must be kept by the caller.
    std::vector<uint8_t> Guardar(CCamara* c) {
        EXPECT_EQ(prueba::Pasar(ruta, true, [&](CArchivo* a) { return c->Serializar(a, nullptr); }),
                  0);
        return prueba::Leer(ruta);
    }
    // Reads whatever the fixture's file holds at that moment, which lets a test write altered
    // bytes there first. It returns the result unchecked because some tests expect a failure.
    int Cargar(CCamara* c) {
        return prueba::Pasar(ruta, false, [&](CArchivo* a) { return c->Serializar(a, nullptr); });
    }
    // Most tests do not write the mark's file; std::remove() then just fails, and its result is
    // not looked at.
    void TearDown() override {
        std::remove(ruta.c_str());
        std::remove(rutaMarca.c_str());
        MundoCamaraTest::TearDown();
    }

    std::string ruta = prueba::RutaTemporal("camara", "bloque.sav");
    std::string rutaMarca = prueba::RutaTemporal("camara", "marca.sav");
};

TEST_F(CamaraGuardadoTest, ABlockWrittenReadAndWrittenAgainIsTheSameAndShowsNoBlend) {
    // This local name hides the fixture's path of the same name inside the test. Guardar() and
    // Cargar() still use the path.
    auto* ruta = new TRutaCamara;
    std::snprintf(ruta->nombre, sizeof ruta->nombre, "Entrada");
    ASSERT_EQ(ruta->mira.Init(2, 32), 0);
    ASSERT_EQ(ruta->mira.Insertar(TNodoCamara{CrearVector3(1, 2, 3), 0.0f}, -1), 0);
    ASSERT_EQ(ruta->mira.Insertar(TNodoCamara{CrearVector3(4, 5, 6), 2.0f}, -1), 0);
    camara.AnyadirRuta(ruta);
    auto* colocacion = new TColocacionCamara;
    std::snprintf(colocacion->nombre, sizeof colocacion->nombre, "Vado");
    colocacion->posicion = CrearVector3(7, 8, 9);
    camara.AnyadirColocacion(colocacion);
    // A flight from x = 0 to x = 10 in 4 seconds. CrearSplines() has to build its path before the
    // orders are run.
    EncolarPuntos(ORDEN_CAMARA_POSICION, {{0, 5, 0}, {10, 5, 0}}, {0.0f, 4.0f});
    camara.CrearSplines();
    // The pause waits behind the flight, so there are two orders in the queue when the camera is
    // saved.
    camara.EncolarPausa(500.0f);
    camara.EjecutarOrdenes();
    // These steps leave the flight part of the way along, so the block has to hold its elapsed
    // time as well as its path.
    for (int paso = 0; paso < 16; paso++) {
        PasoMundo();
    }
    const TVector3 enVuelo = camara.puntoMira;
    // A zoom step in progress is saved too, which gives the block a transition that is neither at
    // its start nor at its end.
    camara.CambiarNivelZoom(true);
    camara.Tick();
    const std::vector<uint8_t> primero = Guardar(&camara);

    CCamara otra;
    ASSERT_EQ(otra.Init(), 0);
    otra.PonerMapa(&mundo.DarMapa());
    ASSERT_EQ(Cargar(&otra), 0);
    EXPECT_EQ(Guardar(&otra), primero);
    ASSERT_EQ(otra.ordenes.size(), 2u);
    // Routes and placements are found without regard to case: "entrada" finds "Entrada" and "VADO"
    // finds "Vado".
    EXPECT_EQ(otra.BuscarRuta("entrada")->mira[1].tiempo, 2.0f);
    EXPECT_EQ(otra.BuscarColocacion("VADO")->posicion.z, 9.0f);
    // After a load the previous values equal the current ones, so the first frame does not slide
    // in from where the new camera stood, and the raised flag makes it build its view.
    EXPECT_EQ(otra.puntoMiraAnterior.x, otra.puntoMira.x);
    EXPECT_EQ(otra.progresoZoomAnterior, otra.progresoZoom);
    EXPECT_TRUE(otra.vistaCambiada);
    // The half-flown path resumes at the same elapsed time in both.
    PasoMundo();
    // The world step moves camara alone; the loaded camera is outside that world step and has its
    // orders processed by hand.
    otra.ProcesarOrdenes();
    EXPECT_GT(camara.puntoMira.x, enVuelo.x);
    EXPECT_EQ(otra.puntoMira.x, camara.puntoMira.x);
}

// The script flag a flight sets when it ends comes back with the block, so a game saved during an
// opening flight still ends its intro; a number no handle can have fails the load.
TEST_F(CamaraGuardadoTest, TheFlightsEndFlagComesBackWithTheBlock) {
    struct TCaso {
        const char* caso;
        int32_t guardado;
        int resultado;
    };
    const TCaso casos[] = {
        {"a flag", 7, 0},
        {"no flag", -1, 0},
        {"a damaged number", -2, 1},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        camara.handleFin = caso.guardado;
        Guardar(&camara);
        CCamara otra;
        ASSERT_EQ(otra.Init(), 0);
        // A value that no row saves: a successful load must replace it and a failed one must leave
        // it alone.
        otra.handleFin = 3;
        EXPECT_EQ(Cargar(&otra), caso.resultado);
        EXPECT_EQ(otra.handleFin, caso.resultado == 0 ? caso.guardado : 3);
    }
}

TEST_F(CamaraGuardadoTest, TheLongestMissionNamesAreCutToWhatASaveHolds) {
    auto* ruta = new TRutaCamara;
    // Fills all but the last byte, which is left for the terminator.
    std::memset(ruta->nombre, 'R', sizeof ruta->nombre - 1);
    camara.AnyadirRuta(ruta);
    auto* colocacion = new TColocacionCamara;
    std::memset(colocacion->nombre, 'C', sizeof colocacion->nombre - 1);
    camara.AnyadirColocacion(colocacion);
    Guardar(&camara);
    CCamara otra;
    ASSERT_EQ(otra.Init(), 0);
    ASSERT_EQ(Cargar(&otra), 0);
    EXPECT_EQ(std::strlen(otra.rutas[0]->nombre), size_t(kLongitudMaximaTexto));
    EXPECT_EQ(std::strlen(otra.colocaciones[0]->nombre), size_t(kLongitudMaximaTexto));
}

TEST_F(CamaraGuardadoTest, ATruncatedOrDamagedBlockFailsWithoutHalfBuiltRecords) {
    EncolarPuntos(ORDEN_CAMARA_MIRA, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0.0f, 1.0f, 2.0f});
    camara.CrearSplines();
    const std::vector<uint8_t> bytes = Guardar(&camara);
    // Each shorter length of the block is tried, from an empty file up to one byte less than the
    // whole, and all must fail to load.
    for (size_t largo = 0; largo < bytes.size(); largo++) {
        prueba::Escribir(ruta, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        CCamara otra;
        ASSERT_EQ(otra.Init(), 0);
        EXPECT_NE(Cargar(&otra), 0) << largo;
        // A failed load may leave orders behind, but those it leaves must have their path built,
        // since an order without one could not be flown.
        for (const TOrdenCamara& orden : otra.ordenes) {
            ASSERT_TRUE(orden.recorridoMira && orden.recorridoMira->EstaConstruido()) << largo;
        }
    }
}

// A damaged placements count fails the load with the camera's queue, routes and placements as
// they were: what the block held before that count is not kept.
TEST_F(CamaraGuardadoTest, ADamagedPlacementsCountLeavesTheCameraAsItWas) {
    auto* ruta = new TRutaCamara;
    std::snprintf(ruta->nombre, sizeof ruta->nombre, "Nueva");
    camara.AnyadirRuta(ruta);
    EncolarPuntos(ORDEN_CAMARA_MIRA, {{0, 0, 0}, {1, 0, 0}}, {0.0f, 1.0f});
    camara.CrearSplines();
    std::vector<uint8_t> bytes = Guardar(&camara);
    // The block ends with the placements count (none here) and the version mark.
    ASSERT_EQ(prueba::Pasar(rutaMarca, true, [](CArchivo* a) { return a->SerializarMarca(); }), 0);
    // The mark is written by itself to learn its length, so the test does not depend on how many
    // bytes it takes.
    const std::vector<uint8_t> marca = prueba::Leer(rutaMarca);
    ASSERT_GE(bytes.size(), marca.size() + 4);
    // The count is the four bytes just before the mark. The size check above keeps this
    // subtraction from wrapping round.
    const size_t cuenta = bytes.size() - marca.size() - 4;
    const int32_t danyada = 1000000;
    std::memcpy(bytes.data() + cuenta, &danyada, 4);
    // The local route hides the path's name here, hence the explicit this.
    prueba::Escribir(this->ruta, bytes);

    CCamara otra;
    ASSERT_EQ(otra.Init(), 0);
    // The second camera gets a route and a placement of its own, with the route named differently
    // from the saved "Nueva", so what was kept can be told from what was read.
    auto* vieja = new TRutaCamara;
    std::snprintf(vieja->nombre, sizeof vieja->nombre, "Vieja");
    otra.AnyadirRuta(vieja);
    auto* colocacion = new TColocacionCamara;
    std::snprintf(colocacion->nombre, sizeof colocacion->nombre, "Vado");
    otra.AnyadirColocacion(colocacion);
    EXPECT_NE(Cargar(&otra), 0);
    // The block's order was read before the damaged count, yet the queue is as empty as it was
    // before the load.
    EXPECT_TRUE(otra.ordenes.empty());
    ASSERT_EQ(otra.rutas.size(), 1u);
    EXPECT_NE(otra.BuscarRuta("Vieja"), nullptr);
    ASSERT_EQ(otra.colocaciones.size(), 1u);
    EXPECT_NE(otra.BuscarColocacion("Vado"), nullptr);
}

}  // namespace
