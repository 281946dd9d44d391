// Ripple textures over start pictures written into a data root of their own.
#include "render/textures/TexturaRuido.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../tools/TexturasFxMuestra.h"
#include "base/GeneradoresMedios.h"
#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"

namespace {

// A 32-bit picture of side x side pixels whose blue byte is azul(x, y) (the rest 0x55, alpha 255).
template <class F>
std::string Imagen(int32_t lado, F azul, uint8_t profundidad = 32, int32_t alto = 0) {
    // A height of 0 stands for a square picture.
    alto = alto != 0 ? alto : lado;
    std::string pixeles;
    for (int32_t y = 0; y < alto; y++) {
        for (int32_t x = 0; x < lado; x++) {
            pixeles += char(azul(x, y));
            // These two bytes differ from every blue value the tests use, so heights read from the
            // wrong channel would not match.
            pixeles += "\x55\x55";
            if (profundidad == 32) {
                pixeles += '\xFF';
            }
        }
    }
    return prueba::Tga(2, uint16_t(lado), uint16_t(alto), profundidad, 0x20, pixeles);
}

std::string Uniforme(int32_t lado, uint8_t azul) {
    return Imagen(lado, [=](int32_t, int32_t) { return azul; });
}

// Describes one kind of ripple texture, so that the same test body can run over both through their
// common base class. The shift is what scales the 3 x 3 sum of heights down to an output value.
struct TTipo {
    const char* nombre;
    int32_t lado;
    const char* imagen1;
    const char* imagen2;
    int32_t desplazamiento;
    bool altaCalidad;
    std::unique_ptr<CTexturaRuidoMalla> (*crear)();
};
// The lambdas capture nothing, which lets them convert to the plain function pointer of the row.
const TTipo kTipos[] = {
    {"128", 128, "FX/pruebaNoise_128.tga", "FX/pruebaNoise2_128.tga", 15, false,
     [] { return std::unique_ptr<CTexturaRuidoMalla>(new CTexturaRuido128); }},
    {"256", 256, "FX/pruebaNoise.tga", "FX/pruebaNoise2.tga", 14, true,
     [] { return std::unique_ptr<CTexturaRuidoMalla>(new CTexturaRuido256); }},
};
const TTipo& k128 = kTipos[0];

class TexturaRuidoTest : public testing::Test {
protected:
    void SetUp() override { PonerRaizDatos(carpeta.Ruta().c_str()); }
    void TearDown() override { PonerRaizDatos(""); }

    void Escribir(const TTipo& tipo, const std::string& imagen1, const std::string& imagen2) {
        carpeta.Escribir(tipo.imagen1, imagen1);
        carpeta.Escribir(tipo.imagen2, imagen2);
    }

    prueba::CarpetaTemporal carpeta;
};

TEST_F(TexturaRuidoTest, BothKindsStartFromTheLowSevenBitsOfTheirPicturesAndOneStep) {
    for (const TTipo& tipo : kTipos) {
        SCOPED_TRACE(tipo.nombre);
        // Grid 0 (written first) holds 0x10 x 256, grid 1 0x20 x 256: the high bit of 0xA0 is
        // dropped. The step gives grid 0 (4 x 8192 - 2 x 4096) / 2.
        Escribir(tipo, Uniforme(tipo.lado, 0x10), Uniforme(tipo.lado, 0xA0));
        auto ruido = tipo.crear();
        ASSERT_EQ(ruido->Init(), 0);
        EXPECT_TRUE(ruido->IsOk());
        EXPECT_EQ(ruido->EsAltaCalidad(), tipo.altaCalidad);
        EXPECT_EQ(ruido->DarLado(), tipo.lado);
        // The step that Init runs by itself does not count as a request.
        EXPECT_EQ(ruido->DarPeticiones(), 0);
        EXPECT_EQ(ruido->DarAltura(0, 0), 12288);
        // A cell on the edge gets the same height as one inside, because its neighbours are taken
        // from the opposite side.
        EXPECT_EQ(ruido->DarAltura(tipo.lado - 1, 7), 12288);
        const int32_t* salida = ruido->DarSalida();
        ASSERT_NE(salida, nullptr);
        // Nine equal heights sum to 110592, which gives 3 after a shift by 15 and 6 after a shift
        // by 14.
        const int32_t esperada = (9 * 12288) >> tipo.desplazamiento;
        for (int32_t i = 0; i < tipo.lado * tipo.lado; i++) {
            ASSERT_EQ(salida[i], esperada) << i;
        }
    }
}

TEST_F(TexturaRuidoTest, PicturesThatAreMissingOrNotSquareAt32BitsFailTheStart) {
    const std::string buena = Uniforme(128, 1);
    const auto azul = [](int32_t, int32_t) { return 1; };
    const struct {
        const char* caso;
        std::string imagen1, imagen2;
    } casos[] = {
        {"first missing", "", buena},
        {"second missing", buena, ""},
        {"64 x 64", Uniforme(64, 1), buena},
        {"128 x 64", buena, Imagen(128, azul, 32, 64)},
        {"24-bit", Imagen(128, azul, 24), buena},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // Clears the pictures of the previous case, which would otherwise stand in for the one
        // this case leaves out.
        std::filesystem::remove_all(carpeta.Dentro("FX"));
        for (const auto& [nombre, bytes] :
             {std::pair{k128.imagen1, caso.imagen1}, std::pair{k128.imagen2, caso.imagen2}}) {
            // An empty entry means that the picture is not written at all.
            if (!bytes.empty()) {
                carpeta.Escribir(nombre, bytes);
            }
        }
        CTexturaRuido128 ruido;
        EXPECT_EQ(ruido.Init(), 1);
        EXPECT_FALSE(ruido.IsOk());
        // Asking a texture that failed to start for its output gives null and is not counted as a
        // request, as the last check of the loop shows.
        EXPECT_EQ(ruido.DarSalida(), nullptr);
        // A step without grids does nothing and still answers 0.
        EXPECT_EQ(ruido.Paso(), 0);
        EXPECT_EQ(ruido.DarPeticiones(), 0);
    }
}

TEST_F(TexturaRuidoTest, ReadingTheOutputAsksForStepsAndTheNextStepRunsOnceForThemAll) {
    Escribir(k128, Uniforme(128, 0x10), Uniforme(128, 0x20));
    CTexturaRuido128 ruido;
    ASSERT_EQ(ruido.Init(), 0);
    // Nothing asked yet: a step does nothing.
    EXPECT_EQ(ruido.Paso(), 0);
    EXPECT_EQ(ruido.DarAltura(3, 3), 12288);

    const int32_t* primera = ruido.DarSalida();
    // Copied because the pointer leads into the texture's own buffer, which a second read could
    // overwrite.
    const std::vector<int32_t> copia(primera, primera + 128 * 128);
    const int32_t* segunda = ruido.DarSalida();
    EXPECT_EQ(segunda, primera);
    EXPECT_EQ(std::vector<int32_t>(segunda, segunda + 128 * 128), copia);
    // Each read adds one request, although no step has run in between and the output is the same.
    EXPECT_EQ(ruido.DarPeticiones(), 2);

    // Grid 1 gets 2 x 12288 - 8192.
    EXPECT_EQ(ruido.Paso(), 0);
    // One step settles both requests, so the simulation advances once however many readers there
    // were.
    EXPECT_EQ(ruido.DarPeticiones(), 0);
    EXPECT_EQ(ruido.DarAltura(3, 3), 16384);
    // With the requests used up this step changes nothing, and the height stays at 16384.
    EXPECT_EQ(ruido.Paso(), 0);
    EXPECT_EQ(ruido.DarAltura(3, 3), 16384);
    // The output is worked out anew after a step: 9 x 16384 = 147456, shifted by 15, gives 4.
    EXPECT_EQ(ruido.DarSalida()[0], (9 * 16384) >> 15);
    EXPECT_EQ(ruido.DarPeticiones(), 1);
}

TEST_F(TexturaRuidoTest, NeighboursWrapAroundTheEdges) {
    // One raised cell of the grid read first, at the right edge's row 5 and the bottom's column 9.
    Escribir(k128, Uniforme(128, 0), Imagen(128, [](int32_t x, int32_t y) {
                 return (x == 127 && y == 5) || (x == 9 && y == 127) ? 0x7F : 0;
             }));
    CTexturaRuido128 ruido;
    ASSERT_EQ(ruido.Init(), 0);
    // A direct neighbour of a raised cell sees one height of 32512 among its four and had 0
    // itself, so it becomes 32512 / 2 = 16256.
    const int32_t mitad = 0x7F * 256 / 2;
    // The raised cell at (5, 127) drops to 0, since its four neighbours were flat, and (5, 1)
    // stays 0 because it is two cells away across the wrap.
    const struct {
        int32_t fila, columna, altura;
    } celdas[] = {
        {5, 0, mitad}, {5, 126, mitad}, {4, 127, mitad}, {6, 127, mitad},  {5, 127, 0},
        {0, 9, mitad}, {126, 9, mitad}, {127, 8, mitad}, {127, 10, mitad}, {5, 1, 0},
    };
    for (const auto& c : celdas) {
        EXPECT_EQ(ruido.DarAltura(c.fila, c.columna), c.altura) << c.fila << ", " << c.columna;
    }
    // The 3 x 3 sums wrap as well: the cell at (5, 0) is in the sum of (5, 127) and of (4, 1).
    const int32_t* salida = ruido.DarSalida();
    EXPECT_EQ(salida[5 * 128 + 127], (3 * mitad) >> 15);
    EXPECT_EQ(salida[4 * 128 + 1], mitad >> 15);
}

TEST_F(TexturaRuidoTest, HeightsBeyondSixteenBitsAreClamped) {
    Escribir(k128, Uniforme(128, 0), Uniforme(128, 0x7F));
    CTexturaRuido128 ruido;
    ASSERT_EQ(ruido.Init(), 0);
    // The step in Init gives 4 x 32512 / 2 = 65024, which is cut to the largest 16-bit value.
    EXPECT_EQ(ruido.DarAltura(40, 40), 32767);
    // Read only to request a step; without it the next call would do nothing and the second clamp
    // would go unchecked.
    ruido.DarSalida();
    // Grid 1: (4 x 32767 - 2 x 32512) / 2 = 33022.
    EXPECT_EQ(ruido.Paso(), 0);
    EXPECT_EQ(ruido.DarAltura(40, 40), 32767);
}

TEST_F(TexturaRuidoTest, EndLetsGoOfTheGrids) {
    Escribir(k128, Uniforme(128, 1), Uniforme(128, 2));
    CTexturaRuido128 ruido;
    ASSERT_EQ(ruido.Init(), 0);
    ruido.End();
    EXPECT_FALSE(ruido.IsOk());
    EXPECT_EQ(ruido.DarSalida(), nullptr);
    // With the grids gone a height reads as 0, so asking after End is allowed.
    EXPECT_EQ(ruido.DarAltura(0, 0), 0);
}

TEST_F(TexturaRuidoTest, TheSamplePicturesStartBothKindsWithNoiseThatTiles) {
    std::string error;
    // The pictures go into the folder that SetUp made the data root, where Init then finds them.
    ASSERT_TRUE(texturasfx::GenerarTexturas(carpeta.Ruta(), error)) << error;
    for (const TTipo& tipo : kTipos) {
        SCOPED_TRACE(tipo.nombre);
        auto ruido = tipo.crear();
        ASSERT_EQ(ruido->Init(), 0);
        // Two cells far apart must differ, which rules out pictures that are uniform.
        EXPECT_NE(ruido->DarAltura(0, 0), ruido->DarAltura(tipo.lado / 2, tipo.lado / 3));
    }
    for (const texturasfx::TImagenRuido& imagen : texturasfx::kImagenesRuido) {
        SCOPED_TRACE(imagen.fichero);
        const std::vector<uint32_t> p = texturasfx::ImagenRuido(imagen.lado, imagen.desplazamiento);
        const int32_t n = imagen.lado;
        // Across the wrap the grey steps about as much as between neighbours inside; noise that did
        // not tile would jump by several times that.
        const auto salto = [&](int32_t a, int32_t b) {
            // The grey level is the lowest byte of the pixel, the same one the heights are taken
            // from.
            return std::abs(int32_t(p[size_t(a)] & 0xFF) - int32_t(p[size_t(b)] & 0xFF));
        };
        int32_t dentro = 0, borde = 0;
        for (int32_t i = 0; i < n; i++) {
            for (int32_t j = 0; j + 1 < n; j++) {
                // Covers row i from left to right and column i from top to bottom in one pass,
                // keeping the largest step found.
                dentro = std::max(
                    {dentro, salto(i * n + j, i * n + j + 1), salto(j * n + i, (j + 1) * n + i)});
            }
            // Compares the last pixel of row i with its first, and the bottom pixel of column i
            // with its top one.
            borde = std::max({borde, salto(i * n + n - 1, i * n), salto((n - 1) * n + i, i)});
        }
        EXPECT_LE(borde, 2 * dentro);
        for (uint32_t pixel : p) {
            // Loading keeps only the low seven bits, so a grey of 0x85 would turn into 0x05 and
            // tear a jump into the noise.
            ASSERT_LT(pixel & 0xFF, 0x80u);
        }
    }
}

}  // namespace
