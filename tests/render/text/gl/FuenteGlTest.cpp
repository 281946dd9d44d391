// Text in the two-page test font drawn on the OpenGL device into a 128 x 96 back buffer in a
// hidden window, read back and compared with a reference picture made by this renderer and
// checked by eye.
#include <gtest/gtest.h>

#include <string>

#include "render/draw/PantallaPrueba.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "render/text/Fuente.h"
#include "tests/CarpetasPrueba.h"

namespace {

constexpr int kAncho = 128;
constexpr int kAlto = 96;

class FuenteGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGl(); }

    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGl(kAncho, kAlto), 0);
        const std::string ruta = std::string(VARNHOLT_FIXTURES) + "/render/fuentes/dos_paginas.fnb";
        ASSERT_EQ(fuente.Cargar(ruta.c_str(), true, pantalla.DarRenderDevice(),
                                pantalla.display.DarDirectDraw()),
                  0)
            << fuente.DarError();
    }
    void TearDown() override { fuente.End(); }

    prueba::CPantallaPrueba pantalla;
    CFuente fuente;
};

TEST_F(FuenteGlTest, TheTwoPageFontWithShadowColourCodesAndAPageSwitch) {
    CRenderContext* contexto = &pantalla.contexto;
    ASSERT_EQ(contexto->Activar(true, 0xFF406080, true, 1.0f), 0);
    const TEstiloTexto normal;  // white with a black shadow
    // Capitals and 'a' lie on the first page, the other small letters on the second.
    fuente.DibujarTexto(4, 12, normal, contexto, "Hola Varnholt");
    fuente.DibujarTexto(4, 26, normal, contexto, "\x08" "F00Rojo \x08" "0F0-Verde \x08" "FF0-5");
    fuente.DibujarTexto(4, 40, normal, contexto, "\x0B" "00F-Sombra \x0B" "0000sin");
    TEstiloTexto lejos;
    lejos.colorSombra = 0xFF000000;
    lejos.sombraX = 2.0f;
    lejos.sombraY = 2.0f;
    fuente.DibujarTexto(4, 62, lejos, contexto, "\x07X200\x07Y200Gr\x07X100\x07Y100 ande");
    fuente.DibujarTexto(4, 76, normal, contexto, "\x08" "8FFF" "TRANSPARENTE");
    // Cut by the viewport's right edge at 120.
    ASSERT_EQ(contexto->PonerViewport(0, 80, 120, kAlto), 0);
    fuente.DibujarTexto(90, 90, normal, contexto, "CORTADO");
    ASSERT_EQ(contexto->PonerViewport(0, 0, kAncho, kAlto), 0);
    EXPECT_TRUE(
        prueba::IgualQueReferencia("fuente-dos-paginas", prueba::CapturarOpaca(*contexto)));
}

}  // namespace
