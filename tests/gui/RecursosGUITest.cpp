// The GUI resource manager on the recording backend: shared styles and their resources, letter
// case, missing files, run-time pictures, device loss and the tooltips a layout's styles show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../tools/EscritorCTG.h"
#include "../tools/FuentesMuestra.h"
#include "base/GeneradoresMedios.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "base/ZipFixture.h"
#include "gui/EstiloGUI.h"
#include "gui/FabricaGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/GestorRecursosGUI.h"
#include "gui/LectorGUI.h"
#include "render/device/DispositivoGrabacion.h"
#include "render/device/Textura.h"
#include "render/text/Fuente.h"
#include "render/textures/BitmapAnimado.h"
#include "render/textures/ColeccionTexturas.h"
#include "render/textures/Imagen.h"
#include "tests/gui/GUIPrueba.h"

namespace {

// A 32 x 32 picture with alpha in one colour.
std::string Tga32(uint8_t azul) {
    // Four bytes a pixel in the TGA order blue, green, red, alpha. Only blue varies between the
    // pictures.
    std::string pixeles;
    for (int i = 0; i < 32 * 32; i++) {
        pixeles += std::string{char(azul), char(0x20), char(0x40), char(0xFF)};
    }
    return prueba::Tga(2, 32, 32, 32, 0x28, pixeles);
}

// The font is spelled in three letter cases on purpose, to show that the caches hold it once.
// "SinImagen" names a picture that is never written to disk. The line ends are already CRLF, so
// the text is written as it is.
const char* const kLayout =
    "{\r\n"
    "*ESTILO \"Boton\" { *FONTNAME \"Arial_10\" *TOOLTIPFONTNAME \"arial_10\" *IMGNAME \"Fondo.tga\"\r\n"
    "    *TEXNAME \"Celdas.tga\" *CLRBACK 0xff102030 *ESTILOCOMPLEMENTARIO \"Lista\"\r\n"
    "    *FLAGS { F_ALPHABLENDIMG } }\r\n"
    "*ESTILO \"SinImagen\" { *FONTNAME \"ARIAL_10\" *IMGNAME \"NoExiste.tga\" *CLRTEXT 0xff00ff00 }\r\n"
    "*ESTILO \"Ayuda\" { *TOOLTIPFONTNAME \"Arial_10\" *CLRTOOLTIPBACK 0xff0000ff }\r\n"
    "*ESTILO \"Llama\" { *ANIMATEDBITMAPNAME \"Llama.ctg\" *CLRTEXT 0xff00ff00 }\r\n"
    "*ESTILO \"Rota\" { *ANIMATEDBITMAPNAME \"Rota.CTG\" *CLRTEXT 0xff00ff00 }\r\n"
    "*ESTILO \"Suelta\" { *ANIMATEDBITMAPNAME \"Suelta.ani\" }\r\n"
    "*PANTALLA VENTANA \"Ninguno\" { *NOMBRE \"Menu\" *RECT 0 0 640 480\r\n"
    "    *CONTROL PRUEBA \"Ayuda\" { *NOMBRE \"Pista\" *RECT 100 50 80 20 *TOOLTIP \"Consejo\"\r\n"
    "        *GFLAGS { ST_NORMAL F_HASTOOLTIP } } }\r\n"
    "}\r\n";

class CFabricaRecursos : public CFabricaGUI {
public:
    CControlGUI* Crear(const char*) override { return new CControlPrueba; }
};

// Joins the real reader, resource manager and screen stack to a device that records instead of
// drawing. The reader supplies the style descriptions, the manager turns them into shared styles
// with their resources, and the controls on the stack borrow those styles.
class RecursosGUITest : public testing::Test {
protected:
    void SetUp() override {
        PonerRaizDatos(carpeta.Ruta().c_str());
        // Created by hand because the font is written through a full path and not through
        // carpeta.Escribir.
        std::filesystem::create_directories(carpeta.Dentro("Fonts"));
        std::string error;
        ASSERT_TRUE(fuentes_muestra::EscribirFnb(
            carpeta.Dentro("Fonts/Arial_10.FNB"),
            fuentes_muestra::ConstruirFuente({fuentes_muestra::Caracteres("AB"), 1, 4, 10, 16, 8}),
            error))
            << error;
        carpeta.Escribir("Imagenes/Fondo.tga", Tga32(0x30));
        carpeta.Escribir("Imagenes/Celdas.tga", Tga32(0x90));
        carpeta.Escribir("Imagenes/Mapa.tga", Tga32(0xF0));
        carpeta.Escribir("GUI/Recursos.GUI", kLayout);
        carpeta.Escribir("Textos/Leeme.txt", "");
        ASSERT_EQ(CargarTextos("Textos"), 0);
        ASSERT_EQ(dispositivo.Iniciar(), 0);
        // The layout is loaded before the resource manager is given the reader. The null leaves
        // the screens to the generic factory.
        ASSERT_EQ(lector.Cargar("GUI\\Recursos.GUI", nullptr, &fabrica), 0);
        ASSERT_EQ(gestor.Init(&lector, &dispositivo.DarRenderDevice(), dispositivo.DarSistema()),
                  0);
        (void)pila.Init(&gestor);
        // Made for the stack but never pushed on it, so the fixture has to delete it.
        pantalla = NuevaVentana(&pila, nullptr, "Pantalla", 0, 0, 640, 480, ST_NORMAL);
    }
    void TearDown() override {
        // The order undoes SetUp: controls return their styles to the resource manager when they
        // end, so the screen and the stack go before it, and it goes before the reader it uses.
        delete pantalla;
        pila.End();
        gestor.End();
        lector.End();
        DescargarTextos();
        PonerRaizDatos("");
    }

    // A control of the style inside the screen.
    CControlGUI* Control(const char* estilo) {
        auto* control = new CControlPrueba;
        const int32_t rect[4] = {0, 0, 10, 10};
        TDescControlGUI desc;
        desc.padre = pantalla;
        desc.rect = rect;
        desc.nombreEstilo = estilo;
        (void)control->Init(desc, ST_NORMAL, nullptr);
        // From here the control goes with the screen; tests may End it but must not delete it.
        pantalla->AnyadirHijo(control);
        return control;
    }
    // Brings the device back with the surface it already had; 0 means success.
    int32_t Recrear() {
        CRenderDevice& rd = dispositivo.DarRenderDevice();
        return rd.Recrear(dispositivo.DarSistema(), plat::kGuidTnLHalDevice, rd.DarSuperficie());
    }
    // These are numbers of distinct entries, not of users: two controls with one style still count
    // as 1.
    void EsperarCaches(int32_t estilos, int32_t fuentes, int32_t imagenes, int32_t texturas) {
        EXPECT_EQ(gestor.DarNumEstilos(), estilos);
        EXPECT_EQ(gestor.DarNumFuentes(), fuentes);
        EXPECT_EQ(gestor.DarNumImagenes(), imagenes);
        EXPECT_EQ(gestor.DarNumTexturasCache(), texturas);
    }
    static bool ImagenCargada(const CImagen* imagen) {
        // The tile count is checked before the first tile is read, because a picture has no tiles
        // after a device loss.
        return imagen != nullptr && imagen->DarNumTeselas() > 0 &&
               imagen->DarTesela(0).textura->TieneSuperficie();
    }

    prueba::CarpetaTemporal carpeta;
    prueba::CDispositivoGrabacion dispositivo;
    CServiciosGUIPrueba servicios;
    CFabricaRecursos fabrica;
    CLectorGUI lector;
    CGestorRecursosGUI gestor;
    CGestorPantallas pila;
    CPantallaPrueba* pantalla = nullptr;
};

TEST_F(RecursosGUITest, TwoControlsOfOneStyleShareItUntilBothEnd) {
    CControlGUI* primero = Control("boton");
    CControlGUI* segundo = Control("BOTON");
    ASSERT_NE(primero->DarEstilo(), nullptr);
    EXPECT_EQ(primero->DarEstilo(), segundo->DarEstilo());
    // The font and the tooltip font are one entry under two spellings.
    EsperarCaches(1, 1, 1, 1);

    // The first End only gives up one use. The style and its font, picture and texture leave the
    // caches together with the last user.
    primero->End();
    EsperarCaches(1, 1, 1, 1);
    segundo->End();
    EsperarCaches(0, 0, 0, 0);
}

TEST_F(RecursosGUITest, AStyleTakesItsResourcesAndAMissingOneLeavesTheRest) {
    CEstiloGUI* boton = gestor.DarEstilo("Boton");
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->colorFondo, 0xff102030u);
    // The layout sets no text colour for this style, so this is the default of the reader.
    EXPECT_EQ(boton->colorTexto, 0xffffffffu);
    EXPECT_STREQ(boton->estiloComplementario, "Lista");
    ASSERT_NE(boton->fuente, nullptr);
    EXPECT_TRUE(boton->fuente->IsInit());
    EXPECT_EQ(boton->fuenteTooltip, boton->fuente);
    EXPECT_TRUE(ImagenCargada(boton->imagen));
    ASSERT_NE(boton->textura, nullptr);
    EXPECT_TRUE(boton->textura->TieneSuperficie());

    CEstiloGUI* sinImagen = gestor.DarEstilo("SinImagen");
    ASSERT_NE(sinImagen, nullptr);
    // The picture could not be loaded and stays null, but the font and the colour of the same
    // style are still filled in.
    EXPECT_EQ(sinImagen->imagen, nullptr);
    EXPECT_EQ(sinImagen->fuente, boton->fuente);
    EXPECT_EQ(sinImagen->colorTexto, 0xff00ff00u);

    // A style no file describes is empty, and still one shared entry.
    CEstiloGUI* otro = gestor.DarEstilo("Otro");
    ASSERT_NE(otro, nullptr);
    // Zero and not the reader's default background of 0xff000000, because there was no description
    // to copy from.
    EXPECT_EQ(otro->colorFondo, 0u);
    EXPECT_EQ(otro->fuente, nullptr);
    EXPECT_EQ(gestor.DarEstilo("otro"), otro);
    EsperarCaches(3, 1, 1, 1);

    EXPECT_EQ(gestor.DarEstilo(""), nullptr);
    EXPECT_EQ(gestor.DarFuente("NoHay"), nullptr);
    // The failed request left no entry behind.
    EXPECT_EQ(gestor.DarNumFuentes(), 1);
    // "Otro" is listed twice because it was asked for twice; each request needs its own release.
    for (CEstiloGUI* estilo : {boton, sinImagen, otro, otro}) {
        gestor.LiberarEstilo(estilo);
    }
    EsperarCaches(0, 0, 0, 0);
    // Data no entry holds is ignored.
    gestor.LiberarEstilo(otro);
}

// A style's animated picture read from a ".CTG" table (frame duration, frame count, width and
// height in its header, the frames' blocks after it) or from a file of frames alone; a table
// whose dimensions are no sequence's gives the style no animation, only its other values.
TEST_F(RecursosGUITest, AnAnimatedPictureComesFromATableOrAFileOfFrames) {
    // Two frames of 8 x 4, with one byte for each pixel on average, make 64 bytes.
    const std::vector<uint8_t> frames(2 * 8 * 4, 0x5A);
    const auto escribir = [&](const char* nombre, const std::vector<uint8_t>& bytes) {
        carpeta.Escribir(nombre, std::string(bytes.begin(), bytes.end()));
    };
    escribir("Imagenes/Llama.ctg", ctg_muestra::EscribirCTG({0x4754432Eu, 1, 120, 2, 8, 4}, frames));
    // The data length fits the header, 2 * 8 * 3 = 48, so only the height is at fault: 3 is not a
    // whole number of the 4-pixel rows that DXT blocks use.
    escribir("Imagenes/Rota.CTG", ctg_muestra::EscribirCTG({0x4754432Eu, 1, 120, 2, 8, 3},
                                                           std::vector<uint8_t>(48)));
    escenario_muestra::CEscritorBytes suelta;
    // The loose file has no table around it: duration, frame count, width and height, then the
    // frames directly.
    suelta.Entero(80).Entero(2).Entero(8).Entero(4);
    for (uint8_t dato : frames) suelta.Byte(dato);
    escribir("Imagenes/Suelta.ani", suelta.Bytes());

    struct TCaso {
        const char* estilo;
        int32_t duracion;  // 0: no animation
    };
    for (const TCaso& caso : {TCaso{"Llama", 120}, TCaso{"Suelta", 80}, TCaso{"Rota", 0}}) {
        CEstiloGUI* estilo = gestor.DarEstilo(caso.estilo);
        ASSERT_NE(estilo, nullptr) << caso.estilo;
        if (caso.duracion == 0) {
            EXPECT_EQ(estilo->bitmapAnimado, nullptr) << caso.estilo;
            EXPECT_EQ(estilo->colorTexto, 0xff00ff00u) << caso.estilo;
        } else {
            ASSERT_NE(estilo->bitmapAnimado, nullptr) << caso.estilo;
            const TSecuenciaDXT& secuencia = estilo->bitmapAnimado->DarSecuencia();
            EXPECT_EQ(secuencia.duracionFrame, caso.duracion) << caso.estilo;
            EXPECT_EQ(secuencia.numFrames, 2) << caso.estilo;
            EXPECT_EQ(secuencia.ancho, 8) << caso.estilo;
            EXPECT_EQ(secuencia.alto, 4) << caso.estilo;
            EXPECT_EQ(secuencia.datos, frames) << caso.estilo;
        }
        // Released on each round, so each style is built fresh from its own file.
        gestor.LiberarEstilo(estilo);
    }
}

TEST_F(RecursosGUITest, APictureKeepsTheBlendOfItsFirstRequest) {
    CImagen* mezclada = gestor.DarImagen("Mapa.tga", true);
    CImagen* probada = gestor.DarImagen("MAPA.TGA", false);
    ASSERT_NE(mezclada, nullptr);
    // The second request differs in letter case and in blend, yet it gets the same object: the
    // name alone is the key, and the later blend is ignored.
    EXPECT_EQ(probada, mezclada);
    CImagen referencia;
    // Loaded straight from disk, without a device, only to learn which state flags the blended
    // kind has.
    ASSERT_EQ(referencia.Init(carpeta.Dentro("Imagenes/Mapa.tga").c_str(), nullptr, nullptr,
                              kImagenAlfa8),
              0);
    EXPECT_EQ(mezclada->DarFlagsEstado(), referencia.DarFlagsEstado());
    // Two requests were made, so the picture survives the first release and goes with the second.
    gestor.LiberarImagen(mezclada);
    EXPECT_EQ(gestor.DarNumImagenes(), 1);
    gestor.LiberarImagen(mezclada);
    EXPECT_EQ(gestor.DarNumImagenes(), 0);
}

TEST_F(RecursosGUITest, LossAndRestoreReloadPicturesAndTexturesButNotFonts) {
    CEstiloGUI* boton = gestor.DarEstilo("Boton");
    CFuente* fuente = boton->fuente;
    // Textures lose their surface and pictures drop their tiles, but the objects stay, so pointers
    // held by styles remain valid until the device returns.
    dispositivo.DarRenderDevice().Perder();
    EXPECT_FALSE(boton->textura->TieneSuperficie());
    EXPECT_EQ(boton->imagen->DarNumTeselas(), 0);

    ASSERT_EQ(Recrear(), 0);
    EXPECT_TRUE(boton->textura->TieneSuperficie());
    EXPECT_TRUE(ImagenCargada(boton->imagen));
    // The font is the same object: it rebuilt its own pages.
    EXPECT_EQ(boton->fuente, fuente);
    EXPECT_TRUE(fuente->DarTexturaPagina(0)->TieneSuperficie());
    EsperarCaches(1, 1, 1, 1);
    gestor.LiberarEstilo(boton);
}

TEST_F(RecursosGUITest, RunTimePicturesReplaceAStylesPicture) {
    CEstiloGUI* mapa = gestor.DarEstilo("EstiloMapa");
    // Changes the shared entry itself, so the style obtained above shows the picture without being
    // asked for again. The name matches in any letter case.
    CGestorRecursosGUI::DefinirEstiloGUI(&gestor, "estilomapa", "Mapa.tga");
    ASSERT_TRUE(ImagenCargada(mapa->imagen));
    CImagen* primera = mapa->imagen;
    CGestorRecursosGUI::DefinirEstiloGUI(&gestor, "EstiloMapa", "Fondo.tga");
    EXPECT_NE(mapa->imagen, primera);
    // Still one picture: the style gave up "Mapa.tga" when it took "Fondo.tga".
    EsperarCaches(1, 0, 1, 0);

    // A collection's picture is the style's without being counted here.
    CColeccionTexturas coleccion;
    ASSERT_EQ(coleccion.Init(gestor.DarLectorImagenes(), &dispositivo.DarRenderDevice(),
                             dispositivo.DarSistema()),
              0);
    CImagen* ajena = nullptr;
    const std::string ruta = carpeta.Dentro("Imagenes/Mapa.tga");
    ASSERT_EQ(coleccion.Cargar(ruta.c_str(), true, true, false, &ajena), 0);
    CGestorRecursosGUI::DefinirEstiloGUIConImagen(&gestor, &coleccion, "EstiloMapa",
                                                  ruta.c_str());
    EXPECT_EQ(mapa->imagen, ajena);
    // "Fondo.tga" was released, and the picture that replaced it belongs to the collection, so
    // this cache is empty.
    EsperarCaches(1, 0, 0, 0);
    gestor.LiberarEstilo(mapa);
    // One release was enough, so defining the style's picture took no extra use of the style.
    EsperarCaches(0, 0, 0, 0);
    // Ending the style must leave the borrowed picture alone; the collection still finds it and
    // frees it in its own End.
    EXPECT_EQ(coleccion.Buscar(ruta.c_str()), ajena);
    coleccion.End();
}

TEST_F(RecursosGUITest, ALayoutTooltipIsPostedOnTheSixthTickOverItsControl) {
    CVentanaGUI* menu = lector.CrearPantalla(&pila, "Menu", nullptr);
    ASSERT_NE(menu, nullptr);
    // The stack owns this menu, and pila.End destroys it in TearDown while the resource manager
    // still exists.
    pila.Apilar(menu);
    const CControlGUI* pista = menu->BuscarHijo("Pista");
    ASSERT_NE(pista, nullptr);
    (void)pila.MovimientoRaton(120, 60, 0);
    // The mouse rests at (120, 60), inside the control's 100 to 180 by 50 to 70. Five ticks of 66,
    // up to 330, must post nothing.
    for (int tick = 1; tick <= 5; tick++) {
        pila.Tick(uint32_t(tick * 66));
    }
    EXPECT_TRUE(servicios.tooltips.empty());
    pila.Tick(6 * 66);
    ASSERT_EQ(servicios.tooltips.size(), 1u);
    EXPECT_EQ(servicios.tooltips[0].texto, u"Consejo");
    // The tooltip is placed by the control and not by the mouse: its left side is at the control's
    // right edge, 100 + 80 = 180, and its top at the control's top, 50.
    EXPECT_EQ(servicios.tooltips[0].x, 180);
    EXPECT_EQ(servicios.tooltips[0].y, 50);
    EXPECT_EQ(servicios.tooltips[0].fondo, 0xff0000ffu);
    // The font comes from the style of the control under the mouse, not from the menu, whose style
    // "Ninguno" has no description.
    EXPECT_EQ(servicios.fuenteTooltip, pista->DarEstilo()->fuenteTooltip);
    EXPECT_EQ(servicios.vidas, (std::vector<int32_t>{15}));
}

}  // namespace
