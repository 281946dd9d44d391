// The flying soldier's movement: the turn step, cruising and landing heights, the speed's ease,
// the manoeuvre draws, the spiral out from its troop, the turn in place and its saved block.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Geometria.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "movement/MovimientoVolador.h"
#include "orders/Aleatorio.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/defs/DefinicionesPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Side of the ground in cells, shared by the map, the terrain heights and PonerSuelo.
constexpr int kLado = 128;
// Bound for the loops that wait for a state to change, so that a flight without end fails an
// assertion and does not hang the run.
constexpr int kMaxTicks = 2000;

// How many draws the generator made since the seed.
int DrawsSince(uint32_t semilla) {
    // Steps the old seed forward until it equals the present one; the number of steps is the
    // number of draws. No draw gives 0, and -1 means that no match was found in the first 16
    // seeds.
    const uint32_t ahora = DarSemillaAleatorio();
    for (int n = 0; n < 16; n++, semilla = SiguienteSemillaAleatorio(semilla)) {
        if (semilla == ahora) {
            return n;
        }
    }
    return -1;
}

class MovimientoVoladorTest : public ::testing::Test {
protected:
    // The definitions are reset before types are added and the world before its map is sized. The
    // seed is set last, so that draws made during the set-up cannot shift the sequence a test
    // sees.
    void SetUp() override {
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLado, kLado), 0);
        ASSERT_EQ(mundo.DarAlturasTerreno().Init(kLado, kLado), 0);
        // This flag is what gives a soldier of the type a flying movement instead of a walking
        // one.
        prueba::DefinicionUnidad("AGUILA", "HALCON", 30)->flags = FLAG_VOLADORA;
        // A second type without the flying flag, for the soldiers that serve as masters.
        auto* legionario = CrearDefinicion<TDefUnidad>();
        std::strcpy(legionario->tipo, "LEGIONARIO");
        legionario->vida = 100;
        DarListaDefUnidades()->Anyadir(legionario);
        auto* civilizacion = new CCivilizacion;
        civilizacion->PonerIndice(0);
        ASSERT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        tropa = new CTropa;
        ASSERT_EQ(tropa->Init(&mundo), 0);
        ASSERT_TRUE(civilizacion->AnyadirTropa(tropa));
        PonerSemillaAleatorio(1234);
    }
    void TearDown() override {
        // The loose soldiers belong to the fixture and go first, while the world and the
        // definitions they were made with still exist.
        for (CUnidad* unidad : sueltas) {
            delete unidad;
        }
        mundo.Descargar();
        LiberarDefiniciones();
        std::remove(ruta.c_str());
    }
    // A flyer at the point and height, heading along x, in the troop.
    CMovimientoVolador* Volador(float x, float y, float z) {
        // Each call replaces the fixture's unidad, so it names the newest flyer.
        unidad = new CUnidad;
        EXPECT_EQ(unidad->Init("AGUILA", CrearVector3(x, y, z), 0.0f, &mundo), 0);
        EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        // Set again after joining the troop, so that the test starts from exactly this point
        // whatever joining does to it.
        unidad->PonerPosicion(CrearVector3(x, y, z));
        return unidad->DarMovimientoVolador();
    }
    // The soldier joins no troop, so nobody else will delete it; sueltas keeps it for TearDown.
    CUnidad* Suelto(const char* tipo, float x, float z) {
        auto* suelto = new CUnidad;
        EXPECT_EQ(suelto->Init(tipo, CrearVector3(x, 0.0f, z), 0.0f, &mundo), 0);
        sueltas.push_back(suelto);
        return suelto;
    }
    // A level ground, so the heights expected of a flyer are this height plus a fixed amount.
    void PonerSuelo(float altura) {
        for (int z = 0; z < kLado; z++) {
            for (int x = 0; x < kLado; x++) {
                mundo.DarAlturasTerreno().PonerAlturaCasilla(x, z, altura);
            }
        }
    }
    int Pasar(CUnidad* quien, bool escribir) {
        return prueba::PasarEnMundo(ruta, escribir, quien, &mundo);
    }

    CMundo mundo;
    CTropa* tropa = nullptr;
    CUnidad* unidad = nullptr;
    std::vector<CUnidad*> sueltas;
    std::string ruta = prueba::RutaTemporal("volador", "volador.sav");
};

TEST_F(MovimientoVoladorTest, AFlyingSoldierGetsAFlyerThatStartsIdleHeadingForItsTarget) {
    CMovimientoVolador* volador = Volador(5, 6, 5);
    ASSERT_NE(volador, nullptr);
    // The walking accessor gives null for a flyer, so code that handles both kinds has to go
    // through DarMovimientoBase.
    EXPECT_EQ(unidad->DarMovimiento(), nullptr);
    EXPECT_EQ(unidad->DarMovimientoBase(), volador);
    EXPECT_EQ(volador->DarTipo(), TIPO_MOVIMIENTO_VOLADOR);
    EXPECT_EQ(volador->DarUnidad(), unidad);
    EXPECT_EQ(volador->DarEstado(), MOVIMIENTO_PARADO);
    EXPECT_FLOAT_EQ(volador->DarVelocidadGiro(), 0.05f);
    EXPECT_FLOAT_EQ(volador->DarVelocidad(), 0.2f);
    EXPECT_EQ(volador->DarManiobra(), MANIOBRA_OBJETIVO);
    EXPECT_EQ(volador->DarFlags(), FLAG_VOLADOR_HACIA_OBJETIVO);
}

TEST_F(MovimientoVoladorTest, TheTurnTakesAWholeStepUnlessTheRestIsShorter) {
    CMovimientoVolador* volador = Volador(5, 6, 5);
    struct Caso {
        // The step is 0.05, and negativo is set only for a whole step downwards: -1.0 sets it, the
        // shorter rest of -0.03 does not. From 3.1 to -3.1 the short way is 6.2832 - 6.2 = 0.083
        // upwards, so a whole step gives 3.15; the result is not brought back below pi.
        float actual, deseada, esperada;
        bool negativo;
    } casos[] = {
        {0.0f, 1.0f, 0.05f, false},       {0.0f, 0.03f, 0.03f, false},
        {0.0f, -1.0f, -0.05f, true},      {0.0f, -0.03f, -0.03f, false},
        {0.0f, 0.0000005f, 0.0000005f, false},
        // The short way round crosses the half turn.
        {3.1f, -3.1f, 3.15f, false},
    };
    for (const Caso& c : casos) {
        // Starts as the opposite of the expected value, so the check fails if GirarHacia leaves it
        // unwritten.
        bool negativo = !c.negativo;
        EXPECT_FLOAT_EQ(volador->GirarHacia(c.actual, c.deseada, &negativo), c.esperada)
            << c.actual << " to " << c.deseada;
        EXPECT_EQ(negativo, c.negativo) << c.actual << " to " << c.deseada;
    }
}

TEST_F(MovimientoVoladorTest, ACruisingFlyerStaysFiveToSevenAboveTheGroundAndEasesItsSpeed) {
    PonerSuelo(2.0f);
    // Round its target in the middle of the ground, so it never flies off the grid.
    CMovimientoVolador* volador = Volador(54, 8, 54);
    ASSERT_TRUE(volador->MoverA(CrearVector2D(64, 64), -1));
    for (int tick = 0; tick < 300; tick++) {
        const float velocidad = volador->DarVelocidad();
        volador->Actualizar();
        // The speed may change by no more than 0.008 in a tick, up or down; the extra millionth is
        // for rounding.
        ASSERT_LE(std::fabs(volador->DarVelocidad() - velocidad), 0.008f + 1e-6f) << tick;
        const float altura = unidad->DarPosicion3D().y;
        // The ground is at 2, so the band of 5 to 7 above it runs from 7 to 9. The flyer starts at
        // 8, within it.
        ASSERT_GE(altura, 7.0f - 1e-5f) << tick;
        ASSERT_LE(altura, 9.0f + 1e-5f) << tick;
        ASSERT_EQ(volador->DarEstado(), MOVIMIENTO_AVANZANDO) << "a flyer stops only to land";
    }
}

TEST_F(MovimientoVoladorTest, ABirdBelowItsBandClimbsByItsSpeedAndSlowsForTheClimb) {
    CMovimientoVolador* volador = Volador(5, 0, 5);
    ASSERT_TRUE(volador->MoverA(CrearVector2D(35, 5), -1));
    // One tick climbs by the speed, 0 + 0.2, and eases the speed to 0.2 - 0.008 = 0.192. The way
    // forward is still 0.2, so the step uses the speed from before the ease.
    volador->Actualizar();
    EXPECT_FLOAT_EQ(unidad->DarPosicion3D().y, 0.2f);
    EXPECT_FLOAT_EQ(volador->DarVelocidad(), 0.192f);
    EXPECT_FLOAT_EQ(unidad->DarPosicion3D().x, 5.2f) << "along its heading to the target";
}

TEST_F(MovimientoVoladorTest, ALandingFlyerDescendsByItsSpeedToOneAboveTheGroundAndStopsOnItsTarget) {
    PonerSuelo(1.0f);
    CMovimientoVolador* volador = Volador(10, 7, 10);
    // Set before the order, so the whole flight is a landing and the flag for heading to the
    // target must hold in every tick.
    volador->PonerAterrizar(true);
    ASSERT_TRUE(volador->MoverA(CrearVector2D(14, 10), -1));
    int tick = 0;
    // At a steady 0.2 the drop from 7 to 2 takes 25 ticks and the 4 to the target 20, so being
    // over the target is not yet the end: the flyer must also be down.
    for (; tick < kMaxTicks && volador->DarEstado() != MOVIMIENTO_PARADO; tick++) {
        const float altura = unidad->DarPosicion3D().y;
        const float velocidad = volador->DarVelocidad();
        volador->Actualizar();
        const float bajada = altura - unidad->DarPosicion3D().y;
        ASSERT_GE(bajada, 0.0f) << tick;
        // Measured against the speed before the tick, which is the one the descent uses.
        ASSERT_LE(bajada, velocidad + 1e-6f) << tick;
        ASSERT_NE(volador->DarFlags() & FLAG_VOLADOR_HACIA_OBJETIVO, 0u) << tick;
    }
    ASSERT_LT(tick, kMaxTicks);
    EXPECT_FLOAT_EQ(unidad->DarPosicion3D().y, 2.0f);
    // A squared distance of 0.04 is 0.2, one step at the starting speed, so the flyer may stop up
    // to a step away from its target.
    EXPECT_LE(unidad->DarPosicion2D().Diferencia(CrearVector2D(14, 10)).ModuloCuadrado(), 0.04f);
}

TEST_F(MovimientoVoladorTest, TheManoeuvreChoiceDrawsOnceOrTwiceAndMoverADrawsOnce) {
    CMovimientoVolador* volador = Volador(5, 6, 5);
    struct Caso {
        // One draw is made after a turn or a straight run, when landing, or when already heading
        // for the target: one thing is left to chance. After a circle, a climb, a descent or a
        // target run without those flags there are two.
        int32_t maniobra;
        bool aterrizar;
        uint32_t flags;
        int sorteos;
    } casos[] = {
        {MANIOBRA_GIRO_DERECHA, false, 0, 1},  {MANIOBRA_GIRO_IZQUIERDA, false, 0, 1},
        {MANIOBRA_RECTA, false, 0, 1},         {MANIOBRA_OBJETIVO, true, 0, 1},
        {MANIOBRA_CIRCULO_DERECHA, false, FLAG_VOLADOR_HACIA_OBJETIVO, 1},
        {MANIOBRA_CIRCULO_DERECHA, false, 0, 2}, {MANIOBRA_CIRCULO_IZQUIERDA, false, 0, 2},
        {MANIOBRA_OBJETIVO, false, 0, 2},      {MANIOBRA_SUBIR, false, 0, 2},
        {MANIOBRA_BAJAR, false, 0, 2},
    };
    for (const Caso& c : casos) {
        // Manoeuvre, landing and flags are set anew for each case, because ElegirManiobra may
        // change what the next one would start from.
        volador->PonerManiobra(c.maniobra);
        volador->PonerAterrizar(c.aterrizar);
        volador->PonerFlags(c.flags);
        const uint32_t semilla = DarSemillaAleatorio();
        volador->ElegirManiobra();
        EXPECT_EQ(DrawsSince(semilla), c.sorteos) << c.maniobra << " " << c.aterrizar;
        // Whatever is chosen, the manoeuvre lasts from 40 to 150 ticks.
        EXPECT_GE(volador->DarCuentaManiobra(), 40) << c.maniobra;
        EXPECT_LE(volador->DarCuentaManiobra(), 150) << c.maniobra;
    }
    volador->PonerAterrizar(false);
    const uint32_t semilla = DarSemillaAleatorio();
    ASSERT_TRUE(volador->MoverA(CrearVector2D(20, 20), 3));
    // MoverA fixes the manoeuvre to the target run, so it needs a single draw, and the count lies
    // in the narrower range of 100 to 150.
    EXPECT_EQ(DrawsSince(semilla), 1);
    EXPECT_EQ(volador->DarEstado(), MOVIMIENTO_AVANZANDO);
    EXPECT_EQ(volador->DarManiobra(), MANIOBRA_OBJETIVO);
    EXPECT_GE(volador->DarCuentaManiobra(), 100);
    EXPECT_LE(volador->DarCuentaManiobra(), 150);
}

TEST_F(MovimientoVoladorTest, TheTopDrawAfterTheTargetRunKeepsItAndATurnAimsPointEightAside) {
    CMovimientoVolador* volador = Volador(5, 6, 5);
    unidad->PonerAngulo(3.0f);
    // A seed whose next draw is the largest value, the only one that gives the limit.
    uint32_t semilla = 1;
    // Tries seeds from 1 upwards until the one that follows has all the masked bits set.
    while ((SiguienteSemillaAleatorio(semilla) & kMaxAleatorio) != kMaxAleatorio) {
        semilla++;
    }
    PonerSemillaAleatorio(semilla);
    volador->PonerFlags(0);
    volador->PonerManiobra(MANIOBRA_OBJETIVO);
    volador->ElegirManiobra();
    // Even the largest draw has to fall on a valid choice; here the target run goes on.
    EXPECT_EQ(volador->DarManiobra(), MANIOBRA_OBJETIVO);

    // Draw until the target run gives way to a turn: its heading is the soldier's 0.8 aside,
    // normalised.
    for (int intento = 0; intento < 100 && volador->DarManiobra() != MANIOBRA_GIRO_IZQUIERDA;
         intento++) {
        // Put back before every draw, since the choice depends on the manoeuvre that has just
        // ended.
        volador->PonerManiobra(MANIOBRA_OBJETIVO);
        volador->ElegirManiobra();
    }
    ASSERT_EQ(volador->DarManiobra(), MANIOBRA_GIRO_IZQUIERDA);
    // 3.0 + 0.8 = 3.8 lies beyond pi, so it is normalised to 3.8 - 6.2832, about -2.483.
    float esperado = 3.8f;
    NormalizarAnguloPi(&esperado);
    EXPECT_FLOAT_EQ(volador->DarRumboManiobra(), esperado);
    EXPECT_GE(volador->DarCuentaManiobra(), 80);
}

TEST_F(MovimientoVoladorTest, RisingAndSinkingBounceBetweenTheAbsoluteHeightsFiveAndSeven) {
    struct Caso {
        // At 0.2 a tick, 6.9 would rise to 7.1: it is held at 7.0 and the manoeuvre turns to
        // sinking. Likewise 5.1 would sink to 4.9 and is held at 5.0. A bird exactly at 5.0 is
        // still in the band and rises normally.
        float altura;
        int32_t maniobra;
        float esperada;
        int32_t siguiente;
    } casos[] = {
        {6.0f, MANIOBRA_SUBIR, 6.2f, MANIOBRA_SUBIR},
        {6.9f, MANIOBRA_SUBIR, 7.0f, MANIOBRA_BAJAR},
        {5.1f, MANIOBRA_BAJAR, 5.0f, MANIOBRA_SUBIR},
        {5.0f, MANIOBRA_SUBIR, 5.2f, MANIOBRA_SUBIR},
        // Outside the band the height is kept.
        {9.0f, MANIOBRA_BAJAR, 9.0f, MANIOBRA_BAJAR},
    };
    CMovimientoVolador* volador = Volador(5, 6, 5);
    for (const Caso& c : casos) {
        unidad->PonerPosicion(CrearVector3(5, c.altura, 5));
        ASSERT_TRUE(volador->MoverA(CrearVector2D(30, 5), -1));
        // Set after MoverA, which would put the target run in its place.
        volador->PonerManiobra(c.maniobra);
        // Every tick eases the speed, so it is set back to keep the step at 0.2.
        volador->PonerVelocidad(0.2f);
        volador->Actualizar();
        EXPECT_FLOAT_EQ(unidad->DarPosicion3D().y, c.esperada) << c.altura;
        EXPECT_EQ(volador->DarManiobra(), c.siguiente) << c.altura;
    }
}

TEST_F(MovimientoVoladorTest, TheTurnTightensOnlyWhenTheMasterIsInsideTheTurningCircle) {
    CMovimientoVolador* volador = Volador(10, 6, 10);
    // Radius 0.2 / 0.05 = 4. Heading along x, the circle's centre lies 4 behind (z - 4) for a
    // master ahead of the flyer and 4 beyond (z + 4) otherwise.
    struct Caso {
        // Master by master, with the flyer at (10, 10): (10, 13) is 1 from the centre (10, 14),
        // inside, so the rate doubles to 0.1; (12, 7) is about 2.24 from (10, 6), inside too. (12,
        // 13) is about 7.28 from (10, 6) and (10, 19) is 5 from (10, 14), both beyond the radius
        // of 4, and the rate stays.
        float amoX, amoZ;
        float giro;
    } casos[] = {{10.0f, 13.0f, 0.1f}, {12.0f, 7.0f, 0.1f}, {12.0f, 13.0f, 0.05f},
                 {10.0f, 19.0f, 0.05f}};
    for (const Caso& c : casos) {
        CUnidad* amo = Suelto("LEGIONARIO", c.amoX, c.amoZ);
        unidad->PonerIdAmo(amo->DarHandle());
        // Set back each time, since a tightened rate would also halve the radius for the next
        // case.
        volador->PonerVelocidadGiro(0.05f);
        volador->ApretarGiro();
        EXPECT_FLOAT_EQ(volador->DarVelocidadGiro(), c.giro) << c.amoX << ", " << c.amoZ;
    }
}

TEST_F(MovimientoVoladorTest, ASpiralOfRadiusZeroStartsOnItsTroopAndStopsInItsSecondTick) {
    CMovimientoVolador* volador = Volador(5, 6, 5);
    // The troop is placed away from the flyer, which shows that the spiral starts from the troop's
    // position and not from the flyer's.
    tropa->Colocar(CrearVector2D(12, 12), false);
    volador->Dispersar(0);
    EXPECT_EQ(volador->DarEstado(), MOVIMIENTO_ESTADO3);
    // The first tick takes the flyer to the spiral's centre, down from height 6 to 0, and does not
    // end it even with radius 0.
    volador->Actualizar();
    EXPECT_EQ(volador->DarEstado(), MOVIMIENTO_ESTADO3);
    EXPECT_FLOAT_EQ(unidad->DarPosicion3D().x, 12.0f);
    EXPECT_FLOAT_EQ(unidad->DarPosicion3D().y, 0.0f);
    EXPECT_FLOAT_EQ(unidad->DarPosicion3D().z, 12.0f);
    volador->Actualizar();
    EXPECT_EQ(volador->DarEstado(), MOVIMIENTO_PARADO);
    // The second tick moves it 0.05 outwards; that is already past the radius of 0, so the spiral
    // stops there.
    EXPECT_NEAR(unidad->DarPosicion2D().Diferencia(CrearVector2D(12, 12)).Modulo(), 0.05f, 1e-5f);
}

TEST_F(MovimientoVoladorTest, AWideSpiralWindsOutwardsUntilItPassesItsRadius) {
    CMovimientoVolador* volador = Volador(5, 6, 5);
    tropa->Colocar(CrearVector2D(20, 20), false);
    volador->PonerVelocidadGiro(0.5f);
    volador->Dispersar(3);
    int tick = 0;
    for (; tick < kMaxTicks && volador->DarEstado() == MOVIMIENTO_ESTADO3; tick++) {
        volador->Actualizar();
    }
    ASSERT_LT(tick, kMaxTicks);
    // More ticks than the spiral of radius 0 needs: it winds out and does not jump to the edge.
    EXPECT_GT(tick, 2);
    // The spiral ends on passing its radius, so the last point lies beyond 3 and not on it.
    EXPECT_GT(unidad->DarPosicion2D().Diferencia(CrearVector2D(20, 20)).Modulo(), 3.0f);
}

TEST_F(MovimientoVoladorTest, ATurnInPlaceStepsToItsHeadingWithoutMoving) {
    CMovimientoVolador* volador = Volador(5, 6, 5);
    // Steps of 0.05 give 0.05, 0.10 and then the rest of 0.02: three ticks in all.
    volador->Girar(0.12f);
    volador->Actualizar();
    EXPECT_FLOAT_EQ(unidad->DarAngulo(), 0.05f);
    EXPECT_EQ(volador->DarEstado(), MOVIMIENTO_GIRANDO);
    volador->Actualizar();
    volador->Actualizar();
    EXPECT_FLOAT_EQ(unidad->DarAngulo(), 0.12f);
    EXPECT_EQ(volador->DarEstado(), MOVIMIENTO_PARADO);
    EXPECT_FLOAT_EQ(unidad->DarPosicion3D().x, 5.0f);
    // The turn marks the soldier as moved for its view, although its position is the same.
    EXPECT_NE(unidad->DarMarcasVista() & MARCA_VISTA_MOVIDA, 0u);
}

TEST_F(MovimientoVoladorTest, AFlyerMidManoeuvreSavesAndLoadsBackIdentically) {
    CMovimientoVolador* volador = Volador(5, 6, 5);
    volador->PonerAterrizar(true);
    ASSERT_TRUE(volador->MoverA(CrearVector2D(30, 20), -1));
    // The 37 ticks bring the flyer to an uneven state in mid-flight before the spiral is started,
    // so the record holds more than starting values.
    for (int tick = 0; tick < 37; tick++) {
        volador->Actualizar();
    }
    volador->Dispersar(4);
    // One tick of the spiral, so the saved step is 1 and can be told from an untouched 0.
    volador->Actualizar();
    ASSERT_EQ(Pasar(unidad, true), 0);
    const prueba::TBytesArchivo primero = prueba::Leer(ruta);

    auto* leida = new CUnidad;
    // The loaded soldier joins no troop here, so the fixture has to delete it.
    sueltas.push_back(leida);
    // Ended before the load, so that the original and the soldier read from its record are not
    // both live in the world.
    unidad->End();
    ASSERT_EQ(Pasar(leida, false), 0);
    CMovimientoVolador* cargado = leida->DarMovimientoVolador();
    ASSERT_NE(cargado, nullptr);
    EXPECT_EQ(cargado->DarUnidad(), leida);
    EXPECT_TRUE(cargado->EstaAterrizando());
    EXPECT_EQ(cargado->DarPasoEspiral(), 1);
    EXPECT_EQ(cargado->DarEstado(), MOVIMIENTO_ESTADO3);
    ASSERT_EQ(Pasar(leida, true), 0);
    // Saving the loaded soldier must give the same bytes, which covers the fields not checked one
    // by one above.
    EXPECT_EQ(prueba::Leer(ruta), primero);
}

}  // namespace
