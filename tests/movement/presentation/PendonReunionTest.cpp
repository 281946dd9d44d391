// The rally banner of a training structure on the recording screen: when it stands, when its
// line and highlight show, where the line leaves the structure, and its clocks.
#include <gtest/gtest.h>

#include "defs/DefEstructura.h"
#include "movement/presentation/IObjetos3D.h"
#include "movement/presentation/PendonReunion.h"
#include "structures/Estructura.h"
#include "tests/movement/presentation/PresentacionPrueba.h"

namespace {

// A banner and a structure wired to the base fixture's world and table, so the tests see the
// banner's effects through escenario, contexto and Interfaz().
class PendonReunionTest : public prueba::CPresentacionPrueba {
protected:
    void SetUp() override {
        CPresentacionPrueba::SetUp();
        // The structure gets its world and definition before the banner is tied to it. A failed
        // assertion stops the set-up there.
        ASSERT_EQ(estructura.Init(&mundo), 0);
        estructura.PonerDefinicion(&definicion);
        ASSERT_EQ(pendon.Init(&Tabla(), &mundo, &estructura), 0);
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the banner refers to the structure, and both
        // refer to the world that the base fixture tears down last.
        pendon.End();
        estructura.End();
        CPresentacionPrueba::TearDown();
    }
    size_t Lineas() const { return escenario.lineas.size(); }
    // Looks the model up afresh on each call and gives null without a banner. A pointer from it
    // should not be kept across PonerPendon or QuitarPendon, which remove the model.
    prueba::CObjetoGraficoRegistro* Modelo() {
        return pendon.DarPendon() ? escenario.Objeto(pendon.DarPendon()->idModelo) : nullptr;
    }
    void Seleccionar(bool seleccionada) { estructura.PonerResaltada(seleccionada); }

    TDefEstructura definicion;
    CEstructura estructura;
    CPendonReunion pendon;
};

TEST_F(PendonReunionTest, WithoutABannerNothingIsDrawnEvenWhileSelected) {
    EXPECT_TRUE(pendon.EstaRegistrado());
    EXPECT_EQ(pendon.DarClase(), ELEMENTO_PENDON_REUNION);
    Seleccionar(true);
    pendon.DibujarMundo(&contexto);
    pendon.PonerPendon(CrearVector3(5.0f, 0.0f, 5.0f), 7);
    ASSERT_NE(Modelo(), nullptr);
    EXPECT_EQ(escenario.modelos.back(), kModeloPendon);
    EXPECT_EQ(pendon.DarPendon()->idMuralla, 7);
    pendon.QuitarPendon();
    EXPECT_TRUE(escenario.objetos.empty());
    pendon.DibujarMundo(&contexto);
    EXPECT_EQ(Lineas(), 0u);
}

TEST_F(PendonReunionTest, AModelThatCannotBeLoadedLeavesNoBanner) {
    pendon.PonerPendon(CrearVector3(5.0f, 0.0f, 5.0f), -1);
    // The first banner must succeed before failures are switched on, otherwise there would be no
    // earlier model whose removal could be checked.
    escenario.fallar = true;
    pendon.PonerPendon(CrearVector3(6.0f, 0.0f, 6.0f), -1);
    EXPECT_EQ(pendon.DarPendon(), nullptr);
    EXPECT_TRUE(escenario.objetos.empty()) << "the previous banner went first";
    // Shift would show the line of a standing banner, so the zero count below comes from the
    // banner being gone.
    Interfaz().shift = true;
    pendon.DibujarMundo(&contexto);
    EXPECT_EQ(Lineas(), 0u);
}

TEST_F(PendonReunionTest, ShiftShowsTheLineAndOnlyASelectionTheHighlight) {
    pendon.PonerPendon(CrearVector3(5.0f, 0.0f, 5.0f), -1);
    ASSERT_NE(Modelo(), nullptr);
    // Set by hand so that the false expected below can only come from DibujarMundo hiding the
    // model.
    Modelo()->visible = true;
    pendon.DibujarMundo(&contexto);
    EXPECT_EQ(Lineas(), 0u);
    EXPECT_FALSE(Modelo()->visible);

    Interfaz().shift = true;
    Interfaz().raton = {50, 50};  // right over the banner's foot
    pendon.DibujarMundo(&contexto);
    ASSERT_EQ(Lineas(), 1u);
    EXPECT_EQ(escenario.lineas[0].puntos.size(), 2u);
    EXPECT_FALSE(escenario.lineas[0].cerrada);
    EXPECT_FALSE(escenario.lineas[0].noSeleccionada);
    EXPECT_TRUE(Modelo()->visible);
    pendon.ActualizarFrame(&contexto, 0.0f);
    EXPECT_EQ(Modelo()->objeto, 0) << "not selected: no highlight";

    Seleccionar(true);
    // The value -1 differs from the expected 0, so the check proves that changing the mesh
    // restarted the animation.
    Modelo()->animacion = -1;
    pendon.ActualizarFrame(&contexto, 0.0f);
    EXPECT_EQ(Modelo()->objeto, 1);
    EXPECT_EQ(Modelo()->animacion, 0) << "the waving starts again with the new mesh";
    // About 212 pixels from the foot at (50, 50), far beyond the reach of 30, so the highlight
    // goes although the structure is still selected.
    Interfaz().raton = {200, 200};
    pendon.ActualizarFrame(&contexto, 0.0f);
    EXPECT_EQ(Modelo()->objeto, 0);

    Interfaz().shift = false;
    pendon.DibujarMundo(&contexto);
    // Lines add up over the test: one from the Shift step and one from this call.
    EXPECT_EQ(Lineas(), 2u) << "selected without Shift";
}

TEST_F(PendonReunionTest, TheMouseIsOverItWithinThirtyPixels) {
    EXPECT_FALSE(pendon.EstaBajoPunto(50.0f, 50.0f, &contexto)) << "no banner";
    // Map point (5, 5) is pixel (50, 50).
    pendon.PonerPendon(CrearVector3(5.0f, 0.0f, 5.0f), -1);
    // Exactly 30 pixels away still counts, 30.5 does not; the next two checks go past the limit on
    // each axis.
    EXPECT_TRUE(pendon.EstaBajoPunto(80.0f, 50.0f, &contexto));
    EXPECT_FALSE(pendon.EstaBajoPunto(80.5f, 50.0f, &contexto));
    EXPECT_FALSE(pendon.EstaBajoPunto(50.0f, 80.5f, &contexto));
}

TEST_F(PendonReunionTest, TheLineLeavesTheGoAroundSizeOnTheBannersSide) {
    // Each row gives the structure's sizes and angle, the banner's place and the expected exit.
    // The exits lie 0.25 beyond the size: 1 gives 1.25, 2 gives 2.25 and the single width 1.75
    // gives 2. In the third row z is the direction's share, 1 / sqrt(101) = 0.0995. Without a
    // usable size the exit is the structure's position, (3, 4).
    struct Caso {
        float anchoX, anchoY, ancho, angulo;
        TVector3 pendon;
        float x, z;
    } casos[] = {
        {2.0f, 1.0f, 0.0f, 0.0f, CrearVector3(0.0f, 0.0f, 10.0f), 0.0f, 1.25f},
        // Equal margins: the second rule, and lz 0 counts as not positive.
        {2.0f, 1.0f, 0.0f, 0.0f, CrearVector3(10.0f, 0.0f, 0.0f), 1.0f, -1.25f},
        {1.0f, 2.0f, 0.0f, 0.0f, CrearVector3(-10.0f, 0.0f, 1.0f), -1.25f, 0.0995037f},
        {1.0f, 2.0f, 0.0f, 0.0f, CrearVector3(0.0f, 0.0f, 10.0f), 0.0f, 2.25f},
        // Turned a quarter, the same box's narrow side faces the banner.
        {1.0f, 2.0f, 0.0f, 1.5707964f, CrearVector3(0.0f, 0.0f, 10.0f), 0.0f, 1.25f},
        {0.0f, 0.0f, 0.0f, 0.0f, CrearVector3(10.0f, 0.0f, 0.0f), 3.0f, 4.0f},
        {2.0f, 0.0f, 0.0f, 0.0f, CrearVector3(10.0f, 0.0f, 0.0f), 3.0f, 4.0f},
        {0.0f, 0.0f, 1.75f, 0.0f, CrearVector3(0.0f, 0.0f, 10.0f), 0.0f, 2.0f},
    };
    // Position and centre are set apart on purpose, so the result shows which one the line was
    // measured from.
    estructura.PonerPosicion3D(CrearVector3(3.0f, 0.0f, 4.0f));
    estructura.PonerCentro(CrearVector2D(0.0f, 0.0f));
    for (const Caso& c : casos) {
        // The structure was given this definition's address in SetUp, so changing the fields here
        // is enough for each row.
        definicion.anchoRodeoX = c.anchoX;
        definicion.anchoRodeoY = c.anchoY;
        definicion.anchoRodeo = c.ancho;
        estructura.PonerAngulo(c.angulo);
        // Each call replaces the banner of the row before.
        pendon.PonerPendon(c.pendon, -1);
        const TVector3 salida = pendon.DarPuntoSalida();
        EXPECT_NEAR(salida.x, c.x, 1e-5f) << c.pendon.x << " " << c.pendon.z;
        EXPECT_NEAR(salida.z, c.z, 1e-5f) << c.pendon.x << " " << c.pendon.z;
    }
}

TEST_F(PendonReunionTest, ItsClocksRunWithoutASelection) {
    pendon.PonerPendon(CrearVector3(5.0f, 0.0f, 5.0f), -1);
    pendon.ActualizarTick();
    pendon.ActualizarTick();
    // Each tick moves the target on by 66 and brings the reached time up to the previous target,
    // so after two ticks it trails by one: 132 against 66.
    EXPECT_EQ(pendon.DarTiempoObjetivo(), 132);
    EXPECT_EQ(pendon.DarTiempoAlcanzado(), 66);
    EXPECT_EQ(Modelo()->avanzado, 66u);
    // Half a frame covers half of the remaining step: 66 + 0.5 * 66 = 99.
    pendon.ActualizarFrame(&contexto, 0.5f);
    EXPECT_EQ(pendon.DarTiempoAlcanzado(), 99);
    EXPECT_EQ(Modelo()->avanzado, 99u);
    // The reached time goes to the old target, 132, so the model advances only the 33 that the
    // frame left over and nothing is counted twice.
    pendon.ActualizarTick();
    EXPECT_EQ(Modelo()->avanzado, 132u) << "the tick makes up the rest";
}

TEST_F(PendonReunionTest, EndTakesTheBannerAndLeavesTheTable) {
    pendon.PonerPendon(CrearVector3(5.0f, 0.0f, 5.0f), -1);
    // TearDown calls End once more, so this test also needs a second End to be harmless.
    pendon.End();
    EXPECT_FALSE(pendon.EstaRegistrado());
    EXPECT_EQ(pendon.DarPendon(), nullptr);
    EXPECT_TRUE(escenario.objetos.empty());
}

}  // namespace
