// The projectile body: its trail and flame, effects that end on their own, its pose along the
// flight, the machine's shot gesture and its shadow.
#include <gtest/gtest.h>

#include <cmath>

#include "movement/bodies/CuerpoUnidad.h"
#include "tests/movement/ProyectilPrueba.h"

namespace {

// The effects follow a split that the tests lean on: a frame starts a missing effect, while a tick
// moves a running one and forgets one that has ended. An effect id of 0 means there is none.
class CuerpoProyectilTest : public ProyectilPrueba {
protected:
    prueba::CGestorEfectosProyectil& Gestor() { return escenario.gestor; }
    // One tick and one frame.
    static void Paso(CProyectil* proyectil) {
        // The tick comes first so that the frame draws the state just computed. An effect started
        // by this frame gets its first move at the next tick, which is why some tests add another
        // Actualizar before they look at its place.
        proyectil->Actualizar();
        proyectil->Dibujar(1.0f, 0.0f);
    }
    // The cast is unchecked and holds while the world shows the fixture's recording stage. Without
    // a stage the body has no graphic and this gives null.
    prueba::CObjetoGraficoRegistro* Grafico(CProyectil* proyectil) {
        return static_cast<prueba::CObjetoGraficoRegistro*>(proyectil->DarCuerpo().DarGrafico());
    }
};

TEST_F(CuerpoProyectilTest, AFireArrowTrailsSmokeOnlyWhileShown) {
    // The ammunition name asks for the smoke and the weapon flag for the flame. Both are set here
    // to show that the smoke wins. They are set before the projectile is made.
    std::strcpy(arco.municion, "fuego");
    arco.flags = FLAG_ARMA_FUEGO;
    CProyectil* proyectil = Disparar(0x201, CrearVector3(5, 1, 10), CrearVector3(25, 1, 10));
    Paso(proyectil);
    const TManejadorEfecto humo = proyectil->DarCuerpo().DarHumo();
    ASSERT_NE(humo.id, 0);
    EXPECT_EQ(humo.tipo, kEfectoHumoFlecha);
    EXPECT_EQ(Gestor().bloques[humo.id][0], (std::vector<float>{1.0f, 0.01f, 1.0f}));
    EXPECT_EQ(Gestor().intensidad[humo.id], 1.0f);
    EXPECT_EQ(proyectil->DarCuerpo().DarFuego().id, 0) << "a fire arrow never gets the flame";

    proyectil->PonerFlags(proyectil->DarFlags() | PROYECTIL_OCULTO);
    // Setting the flag is not enough for this test: the visibility is worked out again here, and
    // the tick and frame after it show the trail gone.
    proyectil->ActualizarVisibilidad();
    Paso(proyectil);
    EXPECT_EQ(proyectil->DarCuerpo().DarHumo().id, 0) << "not shown: no trail";
    EXPECT_EQ(Gestor().liberados.back(), humo.id);

    proyectil->PonerFlags(proyectil->DarFlags() & ~PROYECTIL_OCULTO);
    proyectil->ActualizarVisibilidad();
    Paso(proyectil);
    const TManejadorEfecto nuevo = proyectil->DarCuerpo().DarHumo();
    EXPECT_NE(nuevo.id, 0);
    EXPECT_NE(nuevo.id, humo.id) << "a new trail";
}

TEST_F(CuerpoProyectilTest, AFireWeaponsShotBurnsOnlyOnceReleased) {
    arco.flags = FLAG_ARMA_FUEGO;
    // Built by hand instead of with Disparar, so that the shot has a target but stays held until
    // Soltar.
    CProyectil* proyectil = Nuevo(0x201, CrearVector3(5, 1, 10));
    proyectil->PonerPuntoObjetivo(CrearVector3(25, 1, 10));
    Paso(proyectil);
    EXPECT_EQ(proyectil->DarCuerpo().DarFuego().id, 0) << "held";
    proyectil->Soltar();
    Paso(proyectil);
    const TManejadorEfecto fuego = proyectil->DarCuerpo().DarFuego();
    ASSERT_NE(fuego.id, 0);
    EXPECT_EQ(fuego.tipo, kEfectoFuego);
    EXPECT_EQ(Gestor().bloques[fuego.id][0],
              (std::vector<float>{0.045f, 0.4f, 7.0f, 0.25f, 0.55f, 0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(proyectil->DarCuerpo().DarHumo().id, 0) << "no trail for a plain arrow";
    // The flame was started by the last frame; this tick puts it exactly at the projectile,
    // without the lead that the smoke has.
    proyectil->Actualizar();
    EXPECT_EQ(Gestor().lugares[fuego.id].x, proyectil->DarPosicion().x) << "it sits on it";
}

TEST_F(CuerpoProyectilTest, AnEndedEffectIsForgottenAtTheTickAndStartedAgainAtTheFrame) {
    std::strcpy(arco.municion, "fuego");
    CProyectil* proyectil = Disparar(0x201, CrearVector3(5, 1, 10), CrearVector3(25, 1, 10));
    Paso(proyectil);
    const int32_t primero = proyectil->DarCuerpo().DarHumo().id;
    // Stands for an effect that runs out by itself: the body still holds the old id until its next
    // tick finds the effect ended. The trail here comes from the ammunition name alone, as the
    // weapon flag is not set.
    Gestor().Terminar(primero);
    proyectil->Actualizar();
    EXPECT_EQ(proyectil->DarCuerpo().DarHumo().id, 0);
    proyectil->Dibujar(0.5f, 0.0f);
    // The ids given out rise, so a greater one proves a new effect and not the old one found
    // again.
    EXPECT_GT(proyectil->DarCuerpo().DarHumo().id, primero);
}

TEST_F(CuerpoProyectilTest, TheTrailSitsAheadAlongTheModelsForwardAxis) {
    std::strcpy(arco.municion, "fuego");
    CProyectil* proyectil = Disparar(0x201, CrearVector3(5, 1, 10), CrearVector3(25, 1, 10));
    Paso(proyectil);
    // The trail began at the frame in Paso, so one more tick is needed to place it. The shot flies
    // along x with z constant, so the whole lead shows in x and none in z.
    proyectil->Actualizar();
    const int32_t humo = proyectil->DarCuerpo().DarHumo().id;
    EXPECT_NEAR(Gestor().lugares[humo].x, proyectil->DarPosicion().x + kAdelantoHumoFlecha,
                1e-5f);
    EXPECT_NEAR(Gestor().lugares[humo].z, proyectil->DarPosicion().z, 1e-5f);
}

TEST_F(CuerpoProyectilTest, AnArrowInFlightPointsAlongItsVelocityNoseDownOnTheWayDown) {
    // Gives the flight an arc between two points of equal height, so that the same shot can be
    // seen both climbing and descending.
    soldado->alturaProyectil = 0.5f;
    CProyectil* proyectil = Disparar(0x201, CrearVector3(5, 0, 10), CrearVector3(13, 0, 10));
    const TVector3 adelante = CrearVector3(1, 0, 0);
    // Turns the model's forward axis, +x, by the body's orientation, so the result is the
    // direction the nose points in.
    auto Morro = [&] {
        TVector3 direccion;
        adelante.Rotar(proyectil->DarCuerpo().DarOrientacion(0.0f, 1.0f), &direccion);
        return direccion;
    };
    proyectil->Actualizar();
    proyectil->Actualizar();
    EXPECT_GT(Morro().y, 0.0f) << "climbing";
    EXPECT_GT(Morro().x, 0.0f);
    // Six ticks in all bring the arrow past the top of its arc; the ASSERT on the velocity below
    // guards that assumption.
    for (int i = 0; i < 4; i++) {
        proyectil->Actualizar();
    }
    const TVector3 velocidad = proyectil->DarCuerpo().DarVelocidad();
    ASSERT_LT(velocidad.y, 0.0f);
    const TVector3 morro = Morro();
    EXPECT_LT(morro.y, 0.0f) << "nose down";
    // The flight has no z part, so equal slopes y / x mean that nose and velocity point the same
    // way, whatever their lengths.
    EXPECT_NEAR(morro.y / morro.x, velocidad.y / velocidad.x, 1e-4f);

    CProyectil* sujeto = Nuevo(0x1, CrearVector3(5, 0, 10));
    TVector3 recto;
    // The angle passed in is the heading for a held arrow: 0.5 radians turns the nose from +x
    // towards +z, which is what the atan2 below reads back.
    adelante.Rotar(sujeto->DarCuerpo().DarOrientacion(0.5f, 1.0f), &recto);
    EXPECT_NEAR(recto.y, 0.0f, 1e-6f) << "a held arrow keeps the shot's heading, untilted";
    EXPECT_NEAR(std::atan2(recto.z, recto.x), 0.5f, 1e-5f);
}

TEST_F(CuerpoProyectilTest, AStoneStillOnItsMachineTiltsWithTheMachinesBody) {
    soldado->tipoEspecial = ESPECIAL_MAQUINA;
    soldado->flags2 |= FLAG_HACE_INCLINACION;
    soldado->ancho = 2.0f;
    std::strcpy(soldado->motor, "maquina");
    prueba::AnyadirModelo("maquina", {{"REPOSO", 990}});
    arquero->PonerAngulo(0.0f);
    auto* maquina = new CCuerpoUnidad;
    ASSERT_EQ(maquina->Init("maquina", arquero, arquero->DarPosicion3D(), 0.0f, &escenario, false),
              0);
    arquero->PonerCuerpo(maquina);
    // A first tick on flat ground fixes the level tilt that the next one will keep as its previous
    // value.
    maquina->Actualizar();
    // The ground rises ahead of the machine, which stands level a tick ago.
    for (int x = 0; x < 30; x++) {
        for (int z = 0; z < 30; z++) {
            // The height grows by 0.5 a cell along x, and the machine at angle 0 faces +x, so it
            // looks uphill.
            mundo.DarAlturasTerreno().PonerAlturaCasilla(x, z, 0.5f * static_cast<float>(x));
        }
    }
    maquina->Actualizar();
    const float inclinacion = maquina->DarInclinacionActual();
    ASSERT_LT(inclinacion, -0.1f) << "nose up is a negative tilt";
    ASSERT_EQ(maquina->DarInclinacionAnterior(), 0.0f);
    CProyectil* piedra = Nuevo(0x1, arquero->DarPosicion3D());
    for (float factor : {0.0f, 0.5f, 1.0f}) {
        TVector3 morro;
        CrearVector3(1, 0, 0).Rotar(piedra->DarCuerpo().DarOrientacion(0.0f, factor), &morro);
        // The stone's tilt runs from the machine's previous tilt, 0, to its current one: at factor
        // 0.5 the nose rises by the sine of half the angle. The sign is turned because nose up is
        // a negative tilt.
        EXPECT_NEAR(morro.y, std::sin(-inclinacion * factor), 1e-5f) << factor;
        EXPECT_NEAR(morro.z, 0.0f, 1e-5f) << factor;
    }
}

TEST_F(CuerpoProyectilTest, TheShotLeavesWhenItsGestureEndsAndThatTickTheClockStandsStill) {
    // The model catalogue times the gesture, so a headless world shoots in the same tick.
    for (bool conRender : {true, false}) {
        // A null stage makes the world headless: the body then has no graphic, yet has to count
        // the same ticks.
        mundo.PonerEscenarioVisual(conRender ? &escenario : nullptr);
        CProyectil* proyectil = Nuevo(0x1, CrearVector3(5, 0, 10));
        CCuerpoProyectil& cuerpo = proyectil->DarCuerpo();
        EXPECT_EQ(cuerpo.DarGrafico() != nullptr, conRender);
        cuerpo.Disparar();
        EXPECT_TRUE(cuerpo.EstaDisparando());
        EXPECT_EQ(cuerpo.DarAnimacionActual(), ANIM_DISPARAR);
        uint32_t reloj = cuerpo.DarReloj();
        int ticks = 0;
        // reloj is read before each tick, so after the loop it holds the clock from just before
        // the last one. The limit of 10 stops a gesture that never ends from hanging the test.
        while (cuerpo.EstaDisparando() && ticks < 10) {
            reloj = cuerpo.DarReloj();
            cuerpo.Actualizar();
            ticks++;
        }
        // 198 / 66 = 3 ticks play the gesture to its end, and the fourth finds it finished.
        EXPECT_EQ(ticks, 4) << conRender << ": 198 frames at 66 a tick, seen the tick after";
        EXPECT_FALSE(cuerpo.EstaDisparando());
        EXPECT_EQ(cuerpo.DarReloj(), reloj) << conRender << ": the clock stood still";
        cuerpo.Actualizar();
        EXPECT_GT(cuerpo.DarReloj(), reloj) << conRender;
        proyectil->Eliminar();
    }
    mundo.PonerEscenarioVisual(&escenario);
}

TEST_F(CuerpoProyectilTest, NoShadowWidthMeansNoShadow) {
    flecha->anchoSombra = 0.0f;
    flecha->idSombra = 4;
    // The shadow's id is 4 in both checks; the width alone decides whether slot 0 gets it or -1,
    // no shadow. Each check makes a new projectile after the definition has changed.
    EXPECT_EQ(Grafico(Nuevo(0x1, CrearVector3(5, 0, 10)))->sombras[0], -1);
    flecha->anchoSombra = 0.5f;
    EXPECT_EQ(Grafico(Nuevo(0x1, CrearVector3(5, 0, 10)))->sombras[0], 4);
}

}  // namespace
