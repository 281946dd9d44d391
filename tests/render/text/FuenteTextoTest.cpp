// Text drawn and measured with the two-page fixture on the recording display, whose device keeps
// every vertex it draws: the inline codes, the pen's moves, batches per page texture, clipping to
// the viewport, and the printf entries' bound.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "render/draw/PantallaPrueba.h"
#include "render/text/Fuente.h"
#include "tests/CarpetasPrueba.h"

namespace {

// Colours are ARGB with alpha in the top byte, so 0xFFFF0000 is opaque red and 0xFF0000FF opaque
// blue.
constexpr uint32_t kBlanco = 0xFFFFFFFF;
constexpr uint32_t kRojo = 0xFFFF0000;
constexpr uint32_t kVerde = 0xFF00FF00;
constexpr uint32_t kAzul = 0xFF0000FF;

// A quad as it reached the device: the page it was drawn with, the character its texture
// coordinates show, its colour and its corners.
struct TQuad {
    // Stays -1 when the texture bound at the draw is none of the font's pages.
    int32_t pagina = -1;
    // 0 when no glyph of the page starts at the quad's texture coordinates.
    uint32_t caracter = 0;
    uint32_t color = 0;
    float izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
};

// The style without a shadow, so each glyph is one quad.
TEstiloTexto SinSombra() {
    TEstiloTexto estilo;
    estilo.colorSombra = 0;
    return estilo;
}

// A text in memory of exactly its size, so that reading past its end trips the sanitizer.
class CTextoJusto {
public:
    // Both copies include the terminator, so a parser that stops there stays inside the block,
    // while one that steps over it after a trailing code reads past the allocation.
    explicit CTextoJusto(const std::string& texto)
        : estrecho(new char[texto.size() + 1]), ancho(new char16_t[texto.size() + 1]) {
        std::memcpy(estrecho.get(), texto.c_str(), texto.size() + 1);
        for (size_t i = 0; i <= texto.size(); i++) {
            // Going through uint8_t prevents sign extension: where char is signed, byte 0xE1 would
            // otherwise become 0xFFE1 in the wide copy.
            ancho[i] = static_cast<uint8_t>(texto[i]);
        }
    }
    const char* Estrecho() const { return estrecho.get(); }
    const char16_t* Ancho() const { return ancho.get(); }

private:
    std::unique_ptr<char[]> estrecho;
    std::unique_ptr<char16_t[]> ancho;
};

class TextoFuenteTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(pantalla.IniciarGrabacion(320, 240), 0);
        Device()->PonerModoSubpixel(kSubpixelOpenGL);  // vertices where the pen puts them
        const std::string ruta = std::string(VARNHOLT_FIXTURES) + "/render/fuentes/dos_paginas.fnb";
        ASSERT_EQ(fuente.Cargar(ruta.c_str(), true, Device(), pantalla.display.DarDirectDraw()), 0)
            << fuente.DarError();
        // Drops what loading the font recorded, so a test sees its own draws only.
        Olvidar();
    }
    // The font is ended while the display that owns its device still exists.
    void TearDown() override { fuente.End(); }

    CRenderDevice* Device() const { return pantalla.DarRenderDevice(); }
    // Empties the log and the draws; the state cache forgets the bound texture, so the next
    // draw's texture shows in the log.
    void Olvidar() {
        // The reset comes before the two clears, so that anything it records is emptied as well.
        Device()->ReiniciarEstado();
        plat::RecordingGfx::Log().clear();
        prueba::Dibujos().clear();
    }
    CRenderContext* Contexto() { return &pantalla.contexto; }

    // The draw calls' quads in order, six vertices each; the page comes from the texture bound
    // at each call.
    std::vector<TQuad> Quads() const {
        // Replays the log in order: a texture line for stage 0 sets the current name, and each
        // draw line takes the next stored draw. The log and the draws must therefore be cleared
        // together, as Olvidar does, or the pairing shifts. If the log holds more draws than were
        // stored, at() throws.
        std::string textura;
        size_t dibujo = 0;
        std::vector<TQuad> quads;
        for (const std::string& linea : plat::RecordingGfx::Log()) {
            if (linea.rfind("SetTexture 0 ", 0) == 0) {
                // The prefix "SetTexture 0 " is 13 characters long; what follows is the name
                // PaginaDe compares.
                textura = linea.substr(13);
            } else if (linea.rfind("DrawPrimitiveVB", 0) == 0) {
                AnadirQuads(prueba::Dibujos().at(dibujo++), PaginaDe(textura), quads);
            }
        }
        return quads;
    }
    // The number of draw calls and the vertex count of each.
    static std::vector<uint32_t> Lotes() {
        std::vector<uint32_t> lotes;
        for (const prueba::TDibujo& dibujo : prueba::Dibujos()) {
            // The helpers count six vertices to a quad, which holds only for triangle lists, so
            // another primitive type fails here.
            EXPECT_EQ(dibujo.tipo, plat::Primitive::TriangleList);
            lotes.push_back(dibujo.NumVertices());
        }
        return lotes;
    }
    std::string Caracteres() const {
        std::string caracteres;
        for (const TQuad& quad : Quads()) {
            // A quad that matched no glyph adds a NUL character, so the comparison with the
            // expected text fails instead of skipping it.
            caracteres += char(quad.caracter);
        }
        return caracteres;
    }

    prueba::CPantallaPrueba pantalla;
    // Declared after the display, so it is destroyed first.
    CFuente fuente;

private:
    // Pages are told apart by the name the recording device gives their surface, the same name its
    // texture lines carry.
    int32_t PaginaDe(const std::string& textura) const {
        for (int32_t i = 0; i < fuente.DarNumPaginas(); i++) {
            if (plat::RecordingGfx::Name(fuente.DarTexturaPagina(i)->DarSuperficie().get()) ==
                textura) {
                return i;
            }
        }
        return -1;
    }
    // Which glyph of the page starts at those texel coordinates.
    uint32_t CaracterEn(int32_t pagina, float u, float v) const {
        // Starts at 1 because 0 is the answer for no match. The texel comparison is exact:
        // coordinates that point inside a glyph instead of at its origin also give 0, so only
        // quads whose top left corner is intact can be identified.
        for (uint32_t c = 1; c < 256; c++) {
            const TGlifoFuente* glifo = fuente.DarGlifo(c);
            if (glifo != nullptr && glifo->pagina == pagina &&
                float(glifo->x) == u * float(fuente.DarTexturaPagina(pagina)->DarAncho()) &&
                float(glifo->y) == v * float(fuente.DarTexturaPagina(pagina)->DarAlto())) {
                return c;
            }
        }
        return 0;
    }
    void AnadirQuads(const prueba::TDibujo& dibujo, int32_t pagina,
                     std::vector<TQuad>& quads) const {
        // Of each six vertices, number 2 is the top left corner and number 1 the bottom right;
        // these two give the whole rectangle. The colour is read from the top left one only.
        for (uint32_t i = 0; i + 6 <= dibujo.NumVertices(); i += 6) {
            const auto tl = dibujo.Vertice<TVerticePantalla>(i + 2);
            const auto br = dibujo.Vertice<TVerticePantalla>(i + 1);
            quads.push_back(
                {pagina, CaracterEn(pagina, tl.u, tl.v), tl.color, tl.x, tl.y, br.x, br.y});
        }
    }
};

// Each case draws one text in the narrow and the wide form and checks the quads. The drawn style
// is white at scale 1, while its base has another colour and a scale of 2, so a code without
// digits shows clearly that it goes back to the base: an A five pixels wide becomes ten.
TEST_F(TextoFuenteTest, FontCodesOneTable) {
    TEstiloTexto base = SinSombra();
    base.color = 0xFF123456;
    base.escalaX = 2.0f;
    // Colour digits are hexadecimal, each one doubled, with missing leading digits taken as zero:
    // F0 reads as 0F0 and gives 0xFF00FF00, while 8F00 gives 0x88FF0000. A minus ends the digits
    // and is not drawn. Scales are decimal percentages, so 150 is 1.5. The literals are split
    // after \x08 and \x0B because a hex escape would swallow the digits that follow it.
    const struct {
        const char* caso;
        std::string texto;
        const char* dibujados;
        std::vector<uint32_t> colores;  // of each quad drawn, shadows included
        float anchoUltimo;
        float altoUltimo;
    } casos[] = {
        {"three digits, a minus, then text: opaque red", "A\x08" "F00-B", "AB", {kBlanco, kRojo},
         5, 7},
        {"three digits before a letter that is no digit", "A\x08" "F00Z", "AZ", {kBlanco, kRojo},
         5, 7},
        {"a B after three digits is the fourth digit", "A\x08" "F00B", "A", {kBlanco}, 5, 7},
        {"two digits, then a minus taken with them", "\x08" "F0-5", "5", {kVerde}, 5, 7},
        {"a minus before a letter", "\x08" "F0-A", "A", {kVerde}, 5, 7},
        {"one digit: blue only", "\x08" "FZ", "Z", {kAzul}, 5, 7},
        {"four digits: alpha first; a fifth is text", "\x08" "8F00A", "A", {0x88FF0000}, 5, 7},
        {"no digits: the base style's colour", "\x08" "F00\x08Z", "Z", {0xFF123456}, 5, 7},
        {"shadow colour: the shadow is drawn first", "\x0B" "00FZ", "\0Z", {kAzul, kBlanco},
         5, 7},
        {"scale x 1.5", "\x07X150A", "A", {kBlanco}, 7.5f, 7},
        {"small x sets scale x", "\x07x50A", "A", {kBlanco}, 2.5f, 7},
        {"any other letter sets scale y", "\x07Y50A", "A", {kBlanco}, 5, 3.5f},
        {"scale without digits: the base style's", "\x07X-A", "A", {kBlanco}, 10, 7},
        {"text ending right after code 8", "A\x08", "A", {kBlanco}, 5, 7},
        {"text ending right after code 11", "A\x0B", "A", {kBlanco}, 5, 7},
        {"text ending right after code 7", "A\x07", "A", {kBlanco}, 5, 7},
        {"text ending right after code 7 and its letter", "A\x07X", "A", {kBlanco}, 5, 7},
    };
    // Both character widths run through the same table, so the two parsers cannot drift apart
    // unnoticed.
    for (bool ancho : {false, true}) {
        for (const auto& caso : casos) {
            SCOPED_TRACE(std::string(caso.caso) + (ancho ? " (wide)" : " (narrow)"));
            Olvidar();
            TEstiloTexto estilo = SinSombra();
            estilo.base = &base;
            const CTextoJusto texto(caso.texto);
            if (ancho) {
                fuente.DibujarTextoW(10, 20, estilo, Contexto(), texto.Ancho());
            } else {
                fuente.DibujarTexto(10, 20, estilo, Contexto(), texto.Estrecho());
            }
            const std::vector<TQuad> quads = Quads();
            // Has to be fatal: the loop indexes the expected colours by quad, and back() needs at
            // least one quad.
            ASSERT_EQ(quads.size(), caso.colores.size());
            for (size_t i = 0; i < quads.size(); i++) {
                EXPECT_EQ(quads[i].color, caso.colores[i]) << i;
                // A NUL in the expected letters marks a quad whose character is not checked, such
                // as the shadow in "\0Z".
                if (caso.dibujados[i] != 0) {
                    EXPECT_EQ(char(quads[i].caracter), caso.dibujados[i]) << i;
                }
            }
            // Sizes are taken from the last quad, the one drawn after the codes in the scale
            // cases: 5 x 7 at scale 1, and 7.5 wide at 150 per cent.
            EXPECT_FLOAT_EQ(quads.back().derecha - quads.back().izquierda, caso.anchoUltimo);
            EXPECT_FLOAT_EQ(quads.back().abajo - quads.back().arriba, caso.altoUltimo);
        }
    }
}

// Runs the codes without drawing and reads the result from the style itself, which is how a caller
// carries colours and scales from one text to the next.
TEST_F(TextoFuenteTest, ApplyingCodesChangesTheStyleAsDrawingWould) {
    const TEstiloTexto base;
    TEstiloTexto estilo;
    estilo.base = &base;
    // The plain x ends the red code's digits and is otherwise passed over; the minus ends the
    // shadow's digits.
    fuente.AplicarCodigos(estilo, "\x08" "F00x\x0B" "0F0-\x07X150\x07Y25");
    EXPECT_EQ(estilo.color, kRojo);
    EXPECT_EQ(estilo.colorSombra, kVerde);
    EXPECT_FLOAT_EQ(estilo.escalaX, 1.5f);
    EXPECT_FLOAT_EQ(estilo.escalaY, 0.25f);
    // Neither code has digits, so colour and horizontal scale return to the base's white and 1.
    // The shadow colour, which no code here touches, must stay green.
    fuente.AplicarCodigosW(estilo, u"\x08\x07X");
    EXPECT_EQ(estilo.color, kBlanco);
    EXPECT_FLOAT_EQ(estilo.escalaX, 1.0f);
    // Wide characters of 256 and more are never codes, whatever their low byte.
    fuente.AplicarCodigosW(estilo, u"\x0108" "F00\x0107X200\x010B" "0F0");
    EXPECT_EQ(estilo.color, kBlanco);
    EXPECT_FLOAT_EQ(estilo.escalaX, 1.0f);
    EXPECT_EQ(estilo.colorSombra, kVerde);
    // Without a base style a code without digits leaves the field.
    TEstiloTexto sinBase;
    sinBase.color = kAzul;
    fuente.AplicarCodigos(sinBase, "\x08-");
    EXPECT_EQ(sinBase.color, kAzul);
    // A null text only has to return; the formatted calls after it build their codes from
    // arguments, with %c supplying the code character.
    fuente.AplicarCodigos(sinBase, nullptr);
    fuente.AplicarCodigosF(sinBase, "%c%s", 8, "0F0");
    EXPECT_EQ(sinBase.color, kVerde);
    fuente.AplicarCodigosFW(sinBase, u"%c%d", 7, 300);
    EXPECT_FLOAT_EQ(sinBase.escalaY, 0.0f);  // the letter is '3', the number 00
}

// The return value is the distance the pen moved, so codes alone, an empty text and a null one all
// give 0.
TEST_F(TextoFuenteTest, ATextOfOnlyCodesDrawsNothing) {
    TEstiloTexto estilo = SinSombra();
    EXPECT_EQ(fuente.DibujarTexto(10, 20, estilo, Contexto(), "\x08" "F00\x07X200"), 0);
    EXPECT_TRUE(Quads().empty());
    EXPECT_EQ(estilo.color, kBlanco);  // the caller's style is not changed
    EXPECT_EQ(fuente.DibujarTexto(10, 20, estilo, Contexto(), ""), 0);
    EXPECT_EQ(fuente.DibujarTexto(10, 20, estilo, Contexto(), nullptr), 0);
    EXPECT_TRUE(Quads().empty());
}

// Offsets are relative to a pen that sits on the baseline: the A has offsets 1 and -7, so from
// (10, 20) its corner is at (11, 13). The extra spacing is added after spaces too, which puts the
// full stop at 10 + 6 + 2 + 4 + 2 + 1 = 25.
TEST_F(TextoFuenteTest, GlyphsSitAtTheirOffsetsFromThePenWhichAdvancesByThem) {
    TEstiloTexto estilo = SinSombra();
    estilo.espaciado = 2;
    // A (advance 6), space (4), '.' (advance 3), a character without a glyph, new line, 0.
    EXPECT_EQ(fuente.DibujarTexto(10, 20, estilo, Contexto(), "A .~\n0"), 8);
    const std::vector<TQuad> quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].caracter, uint32_t('A'));
    EXPECT_FLOAT_EQ(quads[0].izquierda, 11);
    EXPECT_FLOAT_EQ(quads[0].arriba, 13);
    EXPECT_EQ(quads[1].caracter, uint32_t('.'));
    EXPECT_FLOAT_EQ(quads[1].izquierda, 10 + 6 + 2 + 4 + 2 + 1);
    EXPECT_FLOAT_EQ(quads[1].arriba, 18);
    EXPECT_EQ(quads[2].caracter, uint32_t('0'));
    EXPECT_FLOAT_EQ(quads[2].izquierda, 11);
    EXPECT_FLOAT_EQ(quads[2].arriba, 23);
    EXPECT_EQ(fuente.DibujarTexto(10, 20, estilo, Contexto(), "AB"), 16);
}

// In these cases a tab moves the pen by 4 - x % 4 spaces, x being its position in pixels: 6 gives
// two spaces, 7 gives one and 0 gives four. For -1 the C++ remainder is -1, hence five. The scale
// changes the width of each space, not their number.
TEST_F(TextoFuenteTest, ATabMovesThePenToTheNextFourthColumnOfSpaces) {
    const struct {
        int32_t x;
        float escalaX;
        int32_t avance;
    } casos[] = {
        {6, 1.0f, 2 * 4},   // two spaces
        {0, 1.0f, 4 * 4},   // a whole tab
        {7, 1.0f, 1 * 4},
        {6, 1.5f, 12},      // two spaces of 6
        {-1, 1.0f, 5 * 4},  // the remainder truncates toward zero
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.x);
        TEstiloTexto estilo;
        estilo.escalaX = caso.escalaX;
        estilo.espaciado = 5;  // not added to tabs
        EXPECT_EQ(fuente.DibujarTexto(caso.x, 20, estilo, Contexto(), "\t"), caso.avance);
        int32_t ancho = 0;
        // Measuring must agree with drawing on tabs; it takes the start x for that reason, and
        // outputs passed as null are skipped.
        fuente.MedirTexto(caso.x, 20, nullptr, nullptr, &ancho, nullptr, estilo, "\t");
        EXPECT_EQ(ancho, caso.avance);
    }
}

TEST_F(TextoFuenteTest, MeasuringIgnoresTheExtraSpacingDrawingAdds) {
    TEstiloTexto estilo = SinSombra();
    estilo.espaciado = 3;
    fuente.DibujarTexto(10, 20, estilo, Contexto(), "AB");
    const std::vector<TQuad> quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    int32_t minX = 0, minY = 0, ancho = 0, alto = 0;
    fuente.MedirTexto(10, 20, &minX, &minY, &ancho, &alto, estilo, "AB");
    EXPECT_EQ(minX, 10);  // the start point, though the first glyph starts one pixel right
    EXPECT_EQ(minY, 13);
    // Drawn, the B starts at 10 + 6 + 3 + 1 = 20 and ends at 25. Measured without the spacing it
    // ends at 22, which is the 3 subtracted here.
    EXPECT_EQ(minX + ancho, int32_t(quads[1].derecha) - 3);
    EXPECT_EQ(alto, 7);
}

// The box joins the glyph rectangles with the pen's position after each character. Thus three
// spaces are 12 wide but have no height, and their top is the pen's own y. For "A\nA" the box runs
// from 13 to 30: one line of 10 plus a glyph of 7.
TEST_F(TextoFuenteTest, MeasuringTakesEveryLineScaleAndThePenAfterEachCharacter) {
    const TEstiloTexto estilo;
    const struct {
        const char* texto;
        int32_t minX, minY, ancho, alto;
    } casos[] = {
        {"", 10, 20, 0, 0},
        {"\x08" "F00", 10, 20, 0, 0},
        {"A", 10, 13, 6, 7},
        {"A\nA", 10, 13, 6, 17},
        {"g", 10, 15, 6, 6},         // below the baseline
        {"   ", 10, 20, 12, 0},       // spaces: the pen only
        {"\x07X200\x07Y200A", 10, 6, 12, 14},
        {"A~", 10, 13, 6, 7},         // no glyph: the pen stays
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // Starting from -1, which no case expects, shows that even an empty text writes all four
        // outputs.
        int32_t minX = -1, minY = -1, ancho = -1, alto = -1;
        fuente.MedirTexto(10, 20, &minX, &minY, &ancho, &alto, estilo, caso.texto);
        EXPECT_EQ(minX, caso.minX);
        EXPECT_EQ(minY, caso.minY);
        EXPECT_EQ(ancho, caso.ancho);
        EXPECT_EQ(alto, caso.alto);
    }
    int32_t alto = 0;
    fuente.MedirTextoW(0, 0, nullptr, nullptr, nullptr, &alto, estilo, u"A\nA\nA");
    // Two line steps of 10 and one glyph of 7.
    EXPECT_EQ(alto, 27);
    fuente.MedirTexto(0, 0, nullptr, nullptr, nullptr, nullptr, estilo, "A");
}

TEST_F(TextoFuenteTest, EachPageIsDrawnInItsOwnBatchWithItsTexture) {
    fuente.DibujarTexto(10, 20, SinSombra(), Contexto(), "ABab");
    // A, B and a share the first page, giving 3 x 6 vertices; b is alone on the second.
    EXPECT_EQ(Lotes(), (std::vector<uint32_t>{18, 6}));
    const std::vector<TQuad> quads = Quads();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(Caracteres(), "ABab");
    EXPECT_EQ(quads[2].pagina, 0);
    EXPECT_EQ(quads[3].pagina, 1);
    // With shadows each glyph takes twelve vertices; a block is drawn once it holds 2,988.
    Olvidar();
    std::string lineas;
    // Makes 300 glyphs, or 3600 vertices with shadows. The first block closes after 249 glyphs,
    // 249 x 12 = 2988, and the other 51 leave 612. The lines are short enough to stay inside the
    // 320 x 240 display, so clipping removes none.
    for (int i = 0; i < 12; i++) {
        lineas += std::string(25, 'A') + "\n";
    }
    fuente.DibujarTexto(10, 20, TEstiloTexto{}, Contexto(), lineas.c_str());
    EXPECT_EQ(Lotes(), (std::vector<uint32_t>{2988, 612}));
}

// The cut is made on the right side, which leaves the top left corner and its texture coordinates
// untouched. The fourth A keeps one pixel of its five, and the fifth produces no quad.
TEST_F(TextoFuenteTest, GlyphsAreClippedToTheViewport) {
    ASSERT_EQ(Contexto()->PonerViewport(0, 0, 20, 20), 0);
    // Glyphs from x = 1, 7, 13, 19 and 25: the fourth is cut at 20, the fifth is outside.
    fuente.DibujarTexto(0, 10, SinSombra(), Contexto(), "AAAAA");
    const std::vector<TQuad> quads = Quads();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_FLOAT_EQ(quads[3].izquierda, 19);
    EXPECT_FLOAT_EQ(quads[3].derecha, 20);
}

// Starting once with the depth test on and once with it off catches a draw that merely forces one
// of the two values when it finishes.
TEST_F(TextoFuenteTest, DrawingLeavesTheDepthTestAsItWasAndClippingOn) {
    Device()->PonerZBuffer(true);
    fuente.DibujarTexto(10, 20, TEstiloTexto{}, Contexto(), "A");
    EXPECT_EQ(Device()->DarBitsEstado() & (kBitZBuffer | kBitClipping), kBitZBuffer | kBitClipping);
    Device()->PonerZBuffer(false);
    fuente.DibujarTexto(10, 20, TEstiloTexto{}, Contexto(), "A");
    EXPECT_EQ(Device()->DarBitsEstado() & (kBitZBuffer | kBitClipping), kBitClipping);
}

TEST_F(TextoFuenteTest, AVertexPoolThatCannotBeLockedDrawsNothing) {
    plat::RecordingGfx::Fail("LockVertexBuffer", plat::gfxerr::Generic);
    EXPECT_EQ(fuente.DibujarTexto(10, 20, TEstiloTexto{}, Contexto(), "AB"), 0);
    // The failure is set through a static call and not on this fixture's objects, so it is lifted
    // before anything else draws.
    plat::RecordingGfx::Fail("LockVertexBuffer", plat::gfxerr::Ok);
    EXPECT_TRUE(prueba::Dibujos().empty());
    // A font never loaded and a null context take the same way out as the failed lock: nothing
    // drawn and a result of 0.
    CFuente sinCargar;
    EXPECT_EQ(sinCargar.DibujarTexto(10, 20, TEstiloTexto{}, Contexto(), "AB"), 0);
    EXPECT_EQ(fuente.DibujarTexto(10, 20, TEstiloTexto{}, nullptr, "AB"), 0);
}

// Formatted text goes through a buffer of fixed size. The 2000 letters are cut to
// kLongitudFormato, so the expected width is that many advances of 6 and not 12000.
TEST_F(TextoFuenteTest, PrintfEntriesFormatAndCutAt1023Characters) {
    const TEstiloTexto estilo = SinSombra();
    EXPECT_EQ(fuente.ImprimirF(0, 20, estilo, Contexto(), "%d%s", 12, "AB"), 24);
    EXPECT_EQ(Caracteres(), "12AB");
    Olvidar();
    // In the wide entry %s takes a char16_t string.
    EXPECT_EQ(fuente.ImprimirFW(0, 20, estilo, Contexto(), u"%d%s", 3, u"z"), 12);
    EXPECT_EQ(Caracteres(), "3z");
    const std::string largo(2000, 'A');
    int32_t ancho = 0;
    fuente.MedirF(0, 20, nullptr, nullptr, &ancho, nullptr, estilo, "%s", largo.c_str());
    EXPECT_EQ(ancho, kLongitudFormato * 6);
    const std::u16string largoAncho(2000, u'A');
    fuente.MedirFW(0, 20, nullptr, nullptr, &ancho, nullptr, estilo, u"%s", largoAncho.c_str());
    EXPECT_EQ(ancho, kLongitudFormato * 6);
    // Most of this text lies beyond the 320 pixel display; the pen still counts the clipped
    // glyphs, so the result equals the measured width.
    EXPECT_EQ(fuente.ImprimirF(0, 20, estilo, Contexto(), "%s", largo.c_str()),
              kLongitudFormato * 6);
}

}  // namespace
