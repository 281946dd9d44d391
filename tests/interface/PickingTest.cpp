// Picking through a recording display looking straight down on a small map: a structure the local
// player knows is hit, one never seen is passed over to the ground behind, a wall is hit unless
// its cell lets rays through (flag 0x100), and behind it lies the ground or a meadow.
#include <gtest/gtest.h>

#include "interface/InterfazJuego.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "tests/render/draw/PantallaPrueba.h"
#include "tests/structures/EstructurasPrueba.h"

namespace {

// The middle of cell 10, so a point aimed here stays clear of the cell's borders, and int(kCentro)
// gives the cell itself.
constexpr float kCentro = 10.5f;
constexpr uint32_t kCeldaSinParedes = 0x100;

// A scenery with one wall across the whole view, one unit above the ground.
class CEscenarioParedes : public CEscenarioVisualPrueba {
public:
    // Meets the ray with the plane y = 1. From the camera at height 30 straight down with
    // direction y = -1, t = (1 - 30) / -1 = 29 and the point is (10.5, 1, 10.5).
    const void* IntersectarParedes(const TVector3& origen, const TVector3& direccion,
                                   TVector3* punto) const override {
        // A level ray never meets the plane, and would divide by zero below.
        if (!conPared || direccion.y == 0.0f) return nullptr;
        const float t = (1.0f - origen.y) / direccion.y;
        *punto = CrearVector3(origen.x + t * direccion.x, 1.0f, origen.z + t * direccion.z);
        // Any address that is not null stands for the wall; the tests just ask whether there is
        // one.
        return this;
    }
    // Off at first, so the structure test has no wall in the way.
    bool conPared = false;
};

class PickingTest : public prueba::EstructurasPrueba {
protected:
    void SetUp() override {
        prueba::EstructurasPrueba::SetUp();
        // Makes player 0 the local one, whose view of the structure decides whether it is hit.
        mundo.DarCivilizaciones()[0]->PonerLocal(true);
        mundo.PonerCargado(true);
        mundo.PonerEscenarioVisual(&escenario);
        ASSERT_EQ(pantalla.IniciarGrabacion(640, 480), 0);
        CVista vista = CrearVistaPorDefecto(480.0f / 640.0f);
        // The view runs along -Y, so Z serves as the up direction: Y would be parallel to the view
        // and give no orientation.
        ASSERT_EQ(vista.MirarDesde(CrearVector3(kCentro, 30.0f, kCentro),
                                   CrearVector3(kCentro, 0.0f, kCentro),
                                   CrearVector3(0.0f, 0.0f, 1.0f)),
                  0);
        // Starting the recording set up the context with another view, so it is ended and started
        // again with this one.
        pantalla.contexto.End();
        ASSERT_EQ(
            pantalla.contexto.Init(&pantalla.display, pantalla.display.DarBackBuffer(), vista), 0);
        modo.mundo = &mundo;
        modo.contexto = &pantalla.contexto;
        ASSERT_EQ(interfaz.Init(&modo, 0), 0);
    }
    void TearDown() override {
        interfaz.Liberar();
        prueba::EstructurasPrueba::TearDown();
    }

    // Pixel (320, 240) is the middle of the 640 by 480 display, where the ray falls straight onto
    // kCentro.
    TResultadoPicking Centro() {
        TResultadoPicking resultado;
        interfaz.DarElementoBajoPunto(320.0f, 240.0f, &resultado);
        return resultado;
    }
    void PonerPalabraCentro(uint32_t palabra) {
        mundo.DarMapa().PonerCasilla(int(kCentro), int(kCentro),
                                     TCasillaLogica{{palabra, palabra}});
    }

    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    CEscenarioParedes escenario;
    prueba::CPantallaPrueba pantalla;
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
};

TEST_F(PickingTest, AWallIsHitUnlessItsCellLetsRaysThroughToTheGroundOrMeadowBehind) {
    constexpr uint32_t kPradera = (PRADERA << kBitTerreno) | FLAG_PLANO;
    struct TCaso {
        bool pared;
        uint32_t palabra;
        int32_t tipo;
        float altura;
    };
    // Rows two and three differ in the flag alone: the same wall is hit at height 1, then let
    // through to the ground at 0. Row four does the same over a meadow.
    const TCaso casos[] = {
        {false, prueba::kPalabraSuelo, PICKING_SUELO, 0.0f},
        {true, prueba::kPalabraSuelo, PICKING_PARED, 1.0f},
        {true, prueba::kPalabraSuelo | kCeldaSinParedes, PICKING_SUELO, 0.0f},
        {true, kPradera | kCeldaSinParedes, PICKING_PRADERA, 0.0f},
        {false, kPradera, PICKING_PRADERA, 0.0f},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(testing::Message() << "pared " << caso.pared << " palabra " << caso.palabra);
        escenario.conPared = caso.pared;
        PonerPalabraCentro(caso.palabra);
        const TResultadoPicking resultado = Centro();
        EXPECT_TRUE(resultado.valido);
        EXPECT_EQ(resultado.tipo, caso.tipo);
        EXPECT_EQ(resultado.pared != nullptr, caso.tipo == PICKING_PARED);
        // The result holds the two map coordinates first and the height last, so a wall gives
        // (10.5, 10.5, 1).
        EXPECT_NEAR(resultado.punto[0], kCentro, 0.01f);
        EXPECT_NEAR(resultado.punto[1], kCentro, 0.01f);
        EXPECT_NEAR(resultado.punto[2], caso.altura, 0.01f);
    }
}

TEST_F(PickingTest, AStructureIsHitOnceTheLocalPlayerHasSeenItAndPassedOverBefore) {
    Definicion("CASA", 100);
    CEstructura* casa = Crear("CASA", kCentro, kCentro);
    ASSERT_NE(casa, nullptr);
    // Player 0 starts without the seen flag, though the structure stands right under the ray.
    casa->PonerVista(0, 0, 0);
    TResultadoPicking resultado = Centro();
    EXPECT_EQ(resultado.tipo, PICKING_SUELO);
    EXPECT_TRUE(resultado.valido);
    // A structure in the result does not mean that it was hit: the type has to be looked at first.
    EXPECT_EQ(resultado.estructura, casa) << "the structure passed over stays in the result";

    // The seen flag is what changes between the two picks; the ray and the structure stay the
    // same.
    casa->PonerVista(0, kEstructuraVista, 100);
    resultado = Centro();
    EXPECT_EQ(resultado.tipo, PICKING_ESTRUCTURA);
    EXPECT_EQ(resultado.estructura, casa);
    EXPECT_NEAR(resultado.punto[0], kCentro, 0.01f);
    EXPECT_NEAR(resultado.punto[1], kCentro, 0.01f);
}

}  // namespace
