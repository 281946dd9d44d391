// The panels' icon sheets: every sheet is written and reads back at its size, and every icon cell
// that a sample troop, structure, ability or formation names is one the sheets draw.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../tools/IconosInterfazMuestra.h"
#include "base/Fichero.h"
#include "base/ImagenTga.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "tests/world/DefinicionesMuestra.h"

namespace {

using namespace iconos_interfaz;

// The sheets by the panels' style table index: the order sheets 0 to 5, the icon sheets 6 to 11.
constexpr int32_t kEstiloPequenyo = 6;
// Bases to which a definition adds its own sheet number: a troop with idTexPInfoGrande 2 has its
// large picture on sheet 7 + 2 = 9.
constexpr int32_t kEstiloGrandeTropa = 7;
constexpr int32_t kEstiloGrandeEstructura = 11;

// Empty when the sheet of that table index draws the cell, else what is wrong.
std::string FaltaCelda(const char* quien, int32_t hoja, const int32_t celda[2]) {
    // The range is tested before kHojas is indexed, so a wrong number in a definition becomes a
    // message and not a read outside the table.
    if (hoja < 0 || hoja >= kPrimeraHojaIconos + 6) {
        return std::string(quien) + ": no sheet " + std::to_string(hoja);
    }
    // Returning text lets each caller compare with "" and have the failing definition, sheet and
    // cell printed by the test.
    if (TieneCelda(kHojas[hoja], celda[0], celda[1])) return "";
    return std::string(quien) + ": sheet " + kHojas[hoja].fichero + " has no cell (" +
           std::to_string(celda[0]) + ", " + std::to_string(celda[1]) + ")";
}

TEST(IconosInterfazTest, EverySheetIsWrittenAndReadsBackAtItsSize) {
    // The process id in the name keeps two runs at the same time from writing to, or removing,
    // each other's folder.
    const std::filesystem::path raiz = std::filesystem::temp_directory_path() /
                                       ("iconos_interfaz_" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(Generar(raiz.string(), error)) << error;
    for (const THoja& hoja : kHojas) {
        const std::string ruta = (raiz / kCarpeta / hoja.fichero).string();
        CFichero* fichero = AbrirFichero(ruta.c_str(), FICHERO_LECTURA_BINARIA);
        // Stops here on a sheet that does not open, because LeerInfoTGA and CerrarFichero below
        // are handed this pointer.
        ASSERT_NE(fichero, nullptr) << ruta;
        int32_t ancho = 0, alto = 0, bits = 0;
        EXPECT_EQ(LeerInfoTGA(fichero, ancho, alto, bits), 0) << ruta;
        CerrarFichero(fichero);
        // The file must hold the whole grid with no margin: 8 columns of 32-pixel cells, for
        // example, make it 256 pixels wide.
        EXPECT_EQ(ancho, hoja.anchoCelda * hoja.columnas) << ruta;
        EXPECT_EQ(alto, hoja.altoCelda * hoja.filas) << ruta;
        EXPECT_EQ(bits, 32) << ruta;
        for (int32_t i = 0; i < hoja.numCeldas; i++) {
            // Columns and rows count from 0, so a cell equal to the count would already lie
            // outside the image.
            EXPECT_LT(hoja.celdas[i].columna, hoja.columnas) << hoja.celdas[i].rotulo;
            EXPECT_LT(hoja.celdas[i].fila, hoja.filas) << hoja.celdas[i].rotulo;
        }
    }
    std::filesystem::remove_all(raiz);
}

TEST(IconosInterfazTest, EverySampleDefinitionNamesACellThatIsDrawn) {
    CDefinicionesMuestra definiciones;
    // Counts the definitions of all four lists together. The check at the end needs it, since a
    // list that came out empty would pass its loop without testing anything.
    int32_t vistas = 0;
    for (auto* n = DarListaDefUnidades()->DarCabeza(); n != nullptr; n = n->siguiente, vistas++) {
        const TDefUnidad* u = n->elemento;
        EXPECT_EQ(FaltaCelda(u->tipo, kEstiloPequenyo + u->idTexPInfo, u->coordPInfo), "");
        EXPECT_EQ(FaltaCelda(u->tipo, kEstiloGrandeTropa + u->idTexPInfoGrande, u->coordPInfoGrande),
                  "");
        // FaltaCelda alone would not catch this: 7 + 4 = 11 is a real sheet, but the one for large
        // structure pictures, so a troop must stay on sheets 7 to 10.
        EXPECT_LT(u->idTexPInfoGrande, 4) << u->tipo;
        // Orders and build buttons add no base, because the order sheets start at index 0 of the
        // table.
        EXPECT_EQ(FaltaCelda(u->tipo, u->idTexOrden, u->coordOrden), "");
        if (u->tipoEspecial == 2) {  // a machine: its build button
            EXPECT_EQ(FaltaCelda(u->tipo, u->idTexConstruir, u->coordConstruir), "");
        }
    }
    for (auto* n = DarListaDefEstructuras()->DarCabeza(); n != nullptr; n = n->siguiente, vistas++) {
        const TDefEstructura* e = n->elemento;
        EXPECT_EQ(FaltaCelda(e->nombre, kEstiloPequenyo + e->idTexIcono, e->coordIcono), "");
        // The same number and cell serve the small and the large picture, so both sheets must draw
        // that cell. Sheet 11 is the last one, so an idTexIcono above 0 fails here as a sheet that
        // does not exist.
        EXPECT_EQ(FaltaCelda(e->nombre, kEstiloGrandeEstructura + e->idTexIcono, e->coordIcono), "");
        EXPECT_EQ(FaltaCelda(e->nombre, kEstiloPequenyo + e->idTexPIcono, e->coordPIcono), "");
        EXPECT_EQ(FaltaCelda(e->nombre, e->idTexConstruir, e->coordConstruir), "");
    }
    for (auto* n = DarListaDefHabilidades()->DarCabeza(); n != nullptr; n = n->siguiente, vistas++) {
        const TDefHabilidad* h = n->elemento;
        // FaltaCelda accepts the icon sheets as well, so this separate check is what holds an
        // ability's main icon to the order sheets.
        EXPECT_LT(h->icono, kHojasOrdenes) << h->nombre;
        EXPECT_EQ(FaltaCelda(h->nombre, h->icono, h->iconoCoord), "");
        EXPECT_EQ(FaltaCelda(h->nombre, h->iconoSecundario, h->iconoSecundarioCoord), "");
    }
    const CVectorDinamico<CDefFormacion*>& formaciones = *DarFormaciones();
    for (int i = 0; i < formaciones.DarNumElementos(); i++, vistas++) {
        const CDefFormacion* f = formaciones[i];
        EXPECT_LT(f->idIcono, kHojasOrdenes) << f->identificador;
        EXPECT_EQ(FaltaCelda(f->identificador, f->idIcono, f->icono), "");
    }
    EXPECT_GT(vistas, 60);
}

}  // namespace

// Captions are set whole on their tiles: a word never breaks across lines, and every line lies
// inside the tile's bevel.
TEST(IconosInterfazTest, CaptionsFitTheirTilesWithoutBreakingWords) {
    struct TCaso {
        const char* rotulo;
        int32_t ancho;
        int32_t avance;
        std::vector<std::string> lineas;
    };
    // The width usable by a line is the tile less 2 pixels. ORDEN at 6 pixels a letter takes 5 x 6
    // = 30 and just fits a 32-pixel tile. ENTREN would take 36, so it drops to 5 a letter.
    // PROTEGER would need 40 even at 5, and as one word cannot be split, it is cut to six letters.
    const TCaso casos[] = {
        {"AV", 24, 8, {"AV"}},
        {"ORDEN", 32, 6, {"ORDEN"}},
        {"ENTREN", 32, 5, {"ENTREN"}},
        {"SACAR CENT", 32, 6, {"SACAR", "CENT"}},
        {"VUELVE LOBO", 32, 5, {"VUELVE", "LOBO"}},
        {"PROTEGER", 32, 5, {"PROTEG"}},
        {"ESCORPION", 64, 6, {"ESCORPION"}},
    };
    for (const TCaso& caso : casos) {
        const TRotulo rotulo = Rotular(caso.rotulo, caso.ancho);
        EXPECT_EQ(rotulo.avance, caso.avance) << caso.rotulo;
        EXPECT_EQ(rotulo.lineas, caso.lineas) << caso.rotulo;
    }
    // The table above fixes a few exact results; this pass holds each caption really used on the
    // sheets to the same limits.
    for (const THoja& hoja : kHojas) {
        for (int32_t i = 0; i < hoja.numCeldas; i++) {
            const char* texto = hoja.celdas[i].rotulo;
            const TRotulo rotulo = Rotular(texto, hoja.anchoCelda);
            // The 2 taken off is the bevel, one pixel on each side, in height here and in width
            // below.
            EXPECT_LE(int32_t(rotulo.lineas.size()) * kAltoLinea, hoja.altoCelda - 2) << texto;
            for (const std::string& linea : rotulo.lineas) {
                EXPECT_LE(AnchoLinea(linea, rotulo.avance), hoja.anchoCelda - 2) << texto;
            }
        }
    }
}

// The cells of orders, abilities, formations and replay controls carry drawn symbols: each
// symbol's ink covers a fair part of its tile inside the bevel, and no two cells of a sheet look
// alike unless they stand for the same order. The training sheets' village orders are symbols too;
// their troops keep their names.
TEST(IconosInterfazTest, OrdersAbilitiesFormationsAndReplayControlsAreSymbolsOfTheirOwn) {
    constexpr int32_t kHojasSimbolos[] = {0, 1, 2, 3, 4, 5};
    constexpr int32_t kFilaTropas = 4;  // of a training sheet
    int32_t simbolos = 0;
    for (const int32_t indice : kHojasSimbolos) {
        const THoja& hoja = kHojas[indice];
        const TLienzo lienzo = DibujarHoja(hoja);
        // Sheets 1 to 3 are the training sheets. Their rows from kFilaTropas down carry troop
        // names, so the loop skips those cells and tests only the village orders above them.
        const bool entrenar = indice >= 1 && indice <= 3;
        // Declared inside the sheet loop, so cells are compared only with earlier ones of their
        // own sheet; two sheets may share a drawing.
        std::vector<std::pair<std::string, std::vector<uint32_t>>> vistas;
        for (int32_t i = 0; i < hoja.numCeldas; i++) {
            const TCelda& celda = hoja.celdas[i];
            if (entrenar && celda.fila >= kFilaTropas) continue;
            EXPECT_NE(celda.simbolo, ESimbolo::Ninguno) << celda.rotulo;
            // An empty tile with the sheet's own colour and bevel. Whatever differs from it in the
            // drawn sheet is counted as ink.
            TLienzo fondo(hoja.anchoCelda, hoja.altoCelda);
            Fondo(&fondo, 0, 0, hoja.anchoCelda, hoja.altoCelda, hoja.color);
            std::vector<uint32_t> pixeles;
            int32_t tinta = 0, fuera = 0;
            for (int32_t y = 0; y < hoja.altoCelda; y++) {
                for (int32_t x = 0; x < hoja.anchoCelda; x++) {
                    // Turns a position in the tile into one in the sheet: in 32-pixel cells, x 5
                    // of column 2 is 2 x 32 + 5 = 69.
                    const uint32_t p = lienzo.Leer(celda.columna * hoja.anchoCelda + x,
                                                   celda.fila * hoja.altoCelda + y);
                    pixeles.push_back(p);
                    const bool borde = x == 0 || y == 0 || x == hoja.anchoCelda - 1 ||
                                       y == hoja.altoCelda - 1;
                    // Ink on the outermost ring of pixels is counted apart, because the symbol
                    // must leave the bevel untouched.
                    if (p == fondo.Leer(x, y)) continue;
                    (borde ? fuera : tinta)++;
                }
            }
            const int32_t area = hoja.anchoCelda * hoja.altoCelda;
            // With a 32 x 32 tile the area is 1024, so the ink must be more than 102 pixels and
            // fewer than 768: neither a speck nor a filled block.
            EXPECT_GT(tinta, area / 10) << celda.rotulo;
            EXPECT_LT(tinta, area * 3 / 4) << celda.rotulo;
            EXPECT_EQ(fuera, 0) << celda.rotulo;
            for (const auto& [rotulo, otros] : vistas) {
                // An order may appear twice on a sheet with the same caption, and then the same
                // drawing is allowed.
                if (rotulo == celda.rotulo) continue;
                EXPECT_NE(otros, pixeles) << celda.rotulo << ", " << rotulo;
            }
            // Added after the comparison, so a cell is never compared with itself.
            vistas.emplace_back(celda.rotulo, pixeles);
            simbolos++;
        }
    }
    EXPECT_GT(simbolos, 60);
}
