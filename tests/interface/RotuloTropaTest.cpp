// The hover label: what it says of the troop whose soldier lies under the pointer or of the
// structure there, where it is posted, how it follows its entity and when it goes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/TablaTextos.h"
#include "tests/gui/GUIPrueba.h"
#include "tests/interface/PartidaInterfazPrueba.h"

namespace {

class RotuloTropaTest : public PartidaInterfazTest {
protected:
    void SetUp() override {
        PartidaInterfazTest::SetUp();
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
        // No text of that key: the type line shows the key.
        std::snprintf(tipo->nombreTraducible, sizeof tipo->nombreTraducible, "Legionarios");
    }
    void TearDown() override {
        DarConfiguracion()->DISABLE_TOOLTIPS = false;
        DescargarTextos();
        PartidaInterfazTest::TearDown();
    }
    // The pointer on the troop's marker, then one frame.
    void Sobre(float x, float z) {
        Puntero(x, z);
        interfaz.Actualizar(&pantalla.contexto, 0.0f);
    }
    static std::u16string Ancho(const char* texto) {
        return std::u16string(texto, texto + std::char_traits<char>::length(texto));
    }
    // The label's expected text: owner, then the type line and the hit points line in their
    // colours.
    static std::u16string Esperado(const char16_t* dueno, const CTropa& tropa,
                                   const std::u16string& sufijo) {
        int32_t vida = 0;
        int32_t maxima = 0;
        tropa.DarVidaYMaxima(&vida, &maxima);
        char cuenta[64];
        std::snprintf(cuenta, sizeof cuenta, " (%d/%d)\n\b6FB-%d/%d",
                      int(tropa.DarUnidades().DarNumElementos()),
                      int(tropa.DarUnidadesCompletas()), int(vida), int(maxima));
        const std::u16string tipo = Ancho(tropa.DarDefUnidad()->nombreTraducible);
        return std::u16string(dueno) + u"\n\bFFF-" + tipo + sufijo + Ancho(cuenta);
    }

    // The middle of the top of the troop's screen rectangle: where its label stands (this test
    // has no font, so the label measures nothing).
    TPuntoPantalla EncimaDe(const CTropa& tropa) {
        int32_t rectangulo[4] = {};
        tropa.DarRectanguloPantalla(rectangulo, &pantalla.contexto);
        return TPuntoPantalla{float(rectangulo[0] + rectangulo[2] / 2), float(rectangulo[1])};
    }

    CServiciosGUIPrueba gui;
};

TEST_F(RotuloTropaTest, TheLabelNamesTheOwnerTheTypeAndSoldiersAndTheHitPointsAboveTheTroop) {
    CTropa* enemiga = Tropa(galia, 14.0f, 6.0f);
    ASSERT_NE(enemiga, nullptr);
    ASSERT_GE(enemiga->DarUnidadesCompletas(), 2);
    Sobre(14.0f, 6.0f);
    ASSERT_FALSE(gui.tooltips.empty());
    const CServiciosGUIPrueba::TTooltip& rotulo = gui.tooltips.back();
    EXPECT_EQ(rotulo.texto, Esperado(u"Galia", *enemiga, u""));
    const TPuntoPantalla encima = EncimaDe(*enemiga);
    EXPECT_EQ(rotulo.x, int32_t(encima.x));
    EXPECT_EQ(rotulo.y, int32_t(encima.y));
    EXPECT_EQ(rotulo.fondo, 0xB0000000u);
    EXPECT_EQ(rotulo.color, 0xFFF8CC4Bu);
    EXPECT_NE(enemiga->DarMarcas() & kMarcaResaltadaTick, 0u) << "not highlighted";
    EXPECT_EQ(interfaz.DarRefRotuloTropa().id, enemiga->DarHandle());
    EXPECT_EQ(interfaz.DarRefRotuloTropa().tipo, REF_TROPA);
    EXPECT_GE(interfaz.DarIdRotuloTropa(), 0);
}

TEST_F(RotuloTropaTest, AnAlliedMirageSaysItCanBeToldApart) {
    CTropa* espejismo = Tropa(roma, 6.0f, 6.0f);
    ASSERT_NE(espejismo, nullptr);
    espejismo->PonerFlags(espejismo->DarFlags() | FLAG_TROPA_ESPEJISMO);
    Sobre(6.0f, 6.0f);
    ASSERT_FALSE(gui.tooltips.empty());
    EXPECT_EQ(gui.tooltips.back().texto, Esperado(u"Roma", *espejismo, u" (espejismo)"));
}

TEST_F(RotuloTropaTest, TheLabelStaysOverItsTroopAndGoesWhenNothingIsUnderThePointer) {
    Tropa(galia, 14.0f, 6.0f);
    Sobre(14.0f, 6.0f);
    const int32_t id = interfaz.DarIdRotuloTropa();
    const size_t puestos = gui.tooltips.size();
    ASSERT_GE(id, 0);
    // A few pixels on, still over the marker: posted again over the troop, not at the pointer.
    shell.ratonX += 3;
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    ASSERT_EQ(gui.tooltips.size(), puestos + 1);
    EXPECT_EQ(gui.tooltips.back().x, gui.tooltips[puestos - 1].x);
    EXPECT_EQ(gui.tooltips.back().y, gui.tooltips[puestos - 1].y);
    // Far from any troop, the label goes once the pointer strays from the last find.
    const int32_t ultimo = interfaz.DarIdRotuloTropa();
    Sobre(2.0f, 18.0f);
    EXPECT_EQ(interfaz.DarIdRotuloTropa(), -1);
    EXPECT_EQ(interfaz.DarRefRotuloTropa().id, -1);
    ASSERT_FALSE(gui.quitados.empty());
    EXPECT_EQ(gui.quitados.back(), ultimo);
}

TEST_F(RotuloTropaTest, NoLabelWithTheProfilesTooltipsOffOrWhileAnOrderIsArmed) {
    Tropa(galia, 14.0f, 6.0f);
    DarConfiguracion()->DISABLE_TOOLTIPS = true;
    Sobre(14.0f, 6.0f);
    EXPECT_TRUE(gui.tooltips.empty());
    DarConfiguracion()->DISABLE_TOOLTIPS = false;
    Sobre(14.0f, 6.0f);
    ASSERT_EQ(gui.tooltips.size(), 1u);
    interfaz.ArmarOrden(1);
    EXPECT_EQ(interfaz.DarIdRotuloTropa(), -1);
    interfaz.Actualizar(&pantalla.contexto, 0.0f);
    EXPECT_EQ(gui.tooltips.size(), 1u);
}

}  // namespace
