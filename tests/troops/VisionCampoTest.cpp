// The field of view of a civilization: the shadow table it walks, what walls, hills, forests and
// flying do to what a viewer sees, drawn as small maps, and the line-of-sight walk.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/troops/VisionPrueba.h"
#include "troops/TablaSombras.h"

namespace {

// One row of a shadow, as a first column relative to the viewer and a length stored less one. A
// start of 24 with a stored 1 covers columns 24 and 25, and a stored 0 still covers one cell, so
// an empty run cannot be expressed.
struct TTramo {
    int desde;
    int longitudMenosUno;
};

// Unpacks the runs of a record, which lie as pairs of bytes: the start at 2 * i, the length less
// one right after it.
std::vector<TTramo> Tramos(const TRegistroSombra& registro) {
    std::vector<TTramo> tramos;
    for (int i = 0; i < registro.numFilas; i++) {
        // Only the start is read as signed, since shadows also reach to the left of the viewer:
        // the byte 232 is column -24. The length is taken as it is.
        tramos.push_back({static_cast<int8_t>(registro.tramos[2 * i]), registro.tramos[2 * i + 1]});
    }
    return tramos;
}

TEST(TablaSombrasTest, HoldsOneRecordPerQuadrantCellInRowOrder) {
    const CTablaSombras& tabla = CTablaSombras::Dar();
    // A quadrant of 25 by 25 cells less the viewer's own cell: 625 - 1 = 624.
    ASSERT_EQ(tabla.DarNumRegistros(), 624);
    EXPECT_EQ(tabla.DarBytes().size(), 13146u);
    int indice = 0;
    for (int fila = 0; fila <= 24; fila++) {
        // Row 0 has 24 records and the others 25, so row 5 starts at 24 + 4 * 25 = 124.
        EXPECT_EQ(CTablaSombras::PrimerRegistroDeFila(fila), indice);
        // Row 0 starts at column 1 because (0, 0) is the viewer, which casts no shadow. That puts
        // (1, 0) at index 0.
        for (int columna = fila == 0 ? 1 : 0; columna <= 24; columna++, indice++) {
            EXPECT_EQ(tabla.DarRegistro(indice).columna, columna);
            EXPECT_EQ(tabla.DarRegistro(indice).fila, fila);
        }
    }
    // One row past the last gives the number of records, so it can serve as an end mark but not as
    // an index.
    EXPECT_EQ(CTablaSombras::PrimerRegistroDeFila(25), 624);
}

TEST(TablaSombrasTest, TellingRecordsMatchTheirShadows) {
    const CTablaSombras& tabla = CTablaSombras::Dar();
    // (1, 0): the whole wedge behind the neighbouring cell.
    const TRegistroSombra& vecina = tabla.DarRegistro(0);
    // The rule for the reference, cell x (d - 2) / d, would give -1 at distance 1; the reference
    // must stay on the viewer's cell instead.
    EXPECT_EQ(vecina.referenciaColumna, 0);
    EXPECT_EQ(vecina.referenciaFila, 0);
    EXPECT_EQ(vecina.distancia, 1);
    EXPECT_EQ(vecina.primeraFila, 24);
    ASSERT_EQ(vecina.numFilas, 49);
    const std::vector<TTramo> cuña = Tramos(vecina);
    for (int j = 0; j < 49; j++) {
        // Rows go from 24 down to -24, and each run ends at column 25. Row 0 starts at 25 - 24 = 1
        // and covers 25 cells; rows 24 and -24 hold only column 25.
        const int fila = 24 - j;
        const int ancho = 24 - (fila < 0 ? -fila : fila);
        EXPECT_EQ(cuña[j].desde, 25 - ancho) << "row " << fila;
        EXPECT_EQ(cuña[j].longitudMenosUno, ancho) << "row " << fila;
    }
    // (24, 0): reference (22, 0), one run of two cells.
    const TRegistroSombra& lejana = tabla.DarRegistro(23);
    // 24 x 22 / 24 = 22, two cells nearer to the viewer.
    EXPECT_EQ(lejana.referenciaColumna, 22);
    EXPECT_EQ(lejana.referenciaFila, 0);
    EXPECT_EQ(lejana.distancia, 24);
    EXPECT_EQ(lejana.primeraFila, 0);
    ASSERT_EQ(lejana.numFilas, 1);
    EXPECT_EQ(Tramos(lejana)[0].desde, 24);
    EXPECT_EQ(Tramos(lejana)[0].longitudMenosUno, 1);
    // (0, 1): 25 rows from 25 down, the first from -24 to 24.
    const TRegistroSombra& arriba = tabla.DarRegistro(CTablaSombras::PrimerRegistroDeFila(1));
    EXPECT_EQ(arriba.columna, 0);
    EXPECT_EQ(arriba.referenciaColumna, 0);
    EXPECT_EQ(arriba.referenciaFila, 0);
    EXPECT_EQ(arriba.distancia, 1);
    EXPECT_EQ(arriba.primeraFila, 25);
    ASSERT_EQ(arriba.numFilas, 25);
    // A start of -24 and a stored 48 make 49 cells, the last at column 24.
    EXPECT_EQ(Tramos(arriba)[0].desde, -24);
    EXPECT_EQ(Tramos(arriba)[0].longitudMenosUno, 48);
    // Past the window's reach.
    EXPECT_EQ(tabla.DarRegistro(623).distancia, 255);
    EXPECT_EQ(tabla.DarRegistro(CTablaSombras::PrimerRegistroDeFila(18) + 18).distancia, 255);
    // (5, 5): distance floor(sqrt(50)) = 7, reference (5, 5) x (d - 2) / d = (3, 3).
    const TRegistroSombra& diagonal = tabla.DarRegistro(CTablaSombras::PrimerRegistroDeFila(5) + 5);
    EXPECT_EQ(diagonal.distancia, 7);
    // 5 x 5 / 7 = 3.57, with the fraction dropped.
    EXPECT_EQ(diagonal.referenciaColumna, 3);
    EXPECT_EQ(diagonal.referenciaFila, 3);
}

// Adds two civilizations with visibility maps to the vision fixture. Most tests look through roma;
// galia is there for the contrast.
class VisionCampoTest : public VisionPrueba {
protected:
    void SetUp() override {
        VisionPrueba::SetUp();
        roma = Civilizacion(0, 0);
        galia = Civilizacion(1, 1);
        CrearMapas();
    }

    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
};

// Each case: the map, the viewer's cell ('V' in the map, open ground unless 'W' for a viewer on
// a forest cell), its radius and flags, and what must come of some cells: '+' revealed and
// counted, 'o' listed among the uncounted cells only, '-' neither, '?' or any other mark: not
// looked at.
TEST_F(VisionCampoTest, WallsHillsForestsAndFlyingShapeWhatAViewerSees) {
    // Both drawings have three rows, and the same column in each means the same cell. nuevas must
    // hold the '+' cells and ocultas the 'o' cells.
    struct Caso {
        const char* que;
        std::vector<std::string> mapa;
        std::vector<std::string> esperado;
        int32_t radio;
        uint32_t flags;
    };
    const uint32_t contar = kVisionContar;
    // In the maps 'M' is a marked wall, 'm' an unmarked one, 'H' a hill 0.8 high, 'L' one of 0.79
    // and 'B' closed forest. In the forest case with radius 12 half the radius is 6, so it is not
    // the radius that hides column 4. Its reference is 4 x 2 / 4 = 2, the open cell, while column
    // 3 refers to column 1, still forest, and is seen.
    const Caso casos[] = {
        {"a marked wall blocks and is itself revealed",
         {"..........", "V...M.....", ".........."},
         {"+++++?????", "+++++---??", "+++++?????"}, 8, contar},
        {"an unmarked wall does not block",
         {"..........", "V...m.....", ".........."},
         {"??????????", "+++++++???", "??????????"}, 8, contar},
        {"standing on a wall section the marked wall does not block",
         {"..........", "V...M.....", ".........."},
         {"??????????", "+++++++???", "??????????"}, 8, contar | kVisionSobreMuralla},
        {"a hill 0.8 above blocks and is not revealed",
         {"..........", "V...H.....", ".........."},
         {"??????????", "++++----??", "??????????"}, 8, contar},
        {"a hill 0.79 above does not block",
         {"..........", "V...L.....", ".........."},
         {"??????????", "+++++++???", "??????????"}, 8, contar},
        {"a closed forest hides what is in it and behind it from outside",
         {"..........", "V..BBB....", ".........."},
         {"??????????", "+++----???", "??????????"}, 8, contar},
        {"forest vision sees into it",
         {"..........", "V..BBB....", ".........."},
         {"??????????", "++++++????", "??????????"}, 8, contar | kVisionBosques},
        {"inside a forest a viewer sees forest cells only up to half its radius",
         {"BBBBBBBBBB", "WBBBBBBBBB", "BBBBBBBBBB"},
         {"??????????", "++++----??", "??????????"}, 8, contar},
        {"inside a forest nothing is seen behind a cell whose reference left the forest",
         {"BBBBBBBBBB", "WB.BBBBBBB", "BBBBBBBBBB"},
         {"??????????", "++++----??", "??????????"}, 12, contar},
        {"a flyer lists the canopy among the uncounted cells only",
         {"..........", "V.BB......", ".........."},
         {"??????????", "++oo++????", "??????????"}, 8, contar | kVisionVuela},
        {"a flyer over a forest lists its own cell as canopy",
         {"BB........", "WB........", "BB........"},
         {"??????????", "oo++??????", "??????????"}, 8, contar | kVisionVuela},
        {"cells out of the radius are not reached",
         {"..........", "V.........", ".........."},
         {"??????????", "++++-?????", "??????????"}, 3, contar},
    };
    // The cases share one world. Every map is 10 cells wide and 3 high, so drawing a case covers
    // all that the one before it drew.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        int vx = 0;
        int vz = 0;
        for (int z = 0; z < 3; z++) {
            std::string fila = caso.mapa[z];
            for (int x = 0; x < static_cast<int>(fila.size()); x++) {
                // The viewer's mark is swapped for the ground it stands on before the row is
                // drawn: forest for 'W', open ground for 'V'.
                if (fila[x] == 'V' || fila[x] == 'W') {
                    vx = x;
                    vz = z;
                    fila[x] = fila[x] == 'W' ? 'B' : '.';
                }
            }
            for (int x = 0; x < static_cast<int>(fila.size()); x++) {
                Casilla(x, z, fila[x]);
            }
        }
        // Clears what the previous case revealed for roma. Otherwise the cells expected to read 0
        // could still hold old values.
        mundo.DarMapasVisibilidad()[0]->Reiniciar(true);
        CVectorDinamico<int32_t> nuevas;
        CVectorDinamico<int32_t> ocultas;
        // The half added to each coordinate puts the viewer in the middle of its cell.
        ASSERT_EQ(roma->RevelarCampoVision(CrearVector3(vx + 0.5f, 0.0f, vz + 0.5f), caso.radio,
                                           &nuevas, &ocultas, caso.flags),
                  0);
        for (int z = 0; z < 3; z++) {
            for (int x = 0; x < static_cast<int>(caso.esperado[z].size()); x++) {
                const char marca = caso.esperado[z][x];
                const std::string donde = "cell " + std::to_string(x) + "," + std::to_string(z);
                // A mark with no branch here, such as '?', leaves the cell unchecked.
                if (marca == '+') {
                    EXPECT_TRUE(Contiene(nuevas, x, z)) << donde;
                    EXPECT_EQ(Celda(roma, x, z), 0x81) << donde;
                } else if (marca == 'o') {
                    EXPECT_FALSE(Contiene(nuevas, x, z)) << donde;
                    // A canopy cell is reported through the second list alone and must leave the
                    // visibility map at 0.
                    EXPECT_TRUE(Contiene(ocultas, x, z)) << donde;
                    EXPECT_EQ(Celda(roma, x, z), 0) << donde;
                } else if (marca == '-') {
                    EXPECT_FALSE(Contiene(nuevas, x, z)) << donde;
                    EXPECT_FALSE(Contiene(ocultas, x, z)) << donde;
                    EXPECT_EQ(Celda(roma, x, z), 0) << donde;
                }
            }
        }
    }
}

TEST_F(VisionCampoTest, WithoutCountingTheCellsAreOnlyListedAndAViewerOffTheMapSeesNothing) {
    CVectorDinamico<int32_t> nuevas;
    // Flags 0 turn counting off, and the second list may be null. The radius is inclusive: from
    // column 10 with radius 3, column 13 is listed and 14 is not.
    ASSERT_EQ(roma->RevelarCampoVision(CrearVector3(10.5f, 0.0f, 10.5f), 3, &nuevas, nullptr, 0), 0);
    EXPECT_TRUE(Contiene(nuevas, 10, 10));
    EXPECT_TRUE(Contiene(nuevas, 13, 10));
    EXPECT_FALSE(Contiene(nuevas, 14, 10));
    EXPECT_EQ(Celda(roma, 10, 10), 0);
    EXPECT_EQ(Celda(roma, 13, 10), 0);
    // Listing alone changes neither the map of the civilization nor the terrain.
    EXPECT_FALSE(terreno.Revelada(10, 10));

    // Every cell once: the window keeps the quadrants from listing an axis cell twice.
    std::vector<int32_t> vistas(nuevas.DarElementos(), nuevas.DarElementos() + nuevas.DarNumElementos());
    std::sort(vistas.begin(), vistas.end());
    // After sorting, equal cells stand side by side, so finding no equal neighbours proves that no
    // cell is listed twice.
    EXPECT_EQ(std::adjacent_find(vistas.begin(), vistas.end()), vistas.end());

    // A viewer off the map is not an error: the call returns 0 and adds nothing. The -0.5 matters
    // because plain truncation would turn it into cell 0, which is on the map.
    for (const TVector3& fuera : {CrearVector3(-0.5f, 0.0f, 3.0f), CrearVector3(3.0f, 0.0f, 40.0f)}) {
        ASSERT_EQ(roma->RevelarCampoVision(fuera, 3, &nuevas, nullptr, kVisionContar), 0);
        EXPECT_EQ(nuevas.DarNumElementos(), static_cast<int>(vistas.size())) << "left as it was";
    }
}

TEST_F(VisionCampoTest, CountedCellsAreShownOnTheTerrainTheMapDrives) {
    // Shared by both calls and never looked at; only the terrain is checked here.
    CVectorDinamico<int32_t> nuevas;
    (void)roma->RevelarCampoVision(CrearVector3(5.5f, 0.0f, 5.5f), 2, &nuevas, nullptr,
                                   kVisionContar | kVisionTerreno);
    EXPECT_TRUE(terreno.Revelada(5, 5));
    // With radius 2 from column 5, column 7 is the last one shown.
    EXPECT_TRUE(terreno.Revelada(7, 5));
    EXPECT_FALSE(terreno.Revelada(8, 5));
    (void)galia->RevelarCampoVision(CrearVector3(20.5f, 0.0f, 20.5f), 2, &nuevas, nullptr,
                                    kVisionContar);
    EXPECT_FALSE(terreno.Revelada(20, 20)) << "only with the terrain flag";
}

// Each case draws its own small map and asks for one line between two points. The map rows are z,
// the characters in a row are x.
TEST_F(VisionCampoTest, LineOfSightWalksTowardTheTarget) {
    struct Caso {
        const char* que;
        std::vector<std::string> mapa;
        TVector2D desde;
        TVector2D hasta;
        uint32_t flags;
        bool ve;
    };
    // For the diagonals: from (0.5, 0.5) to (7.5, 2.5) z grows 2/7 for each column, so the line is
    // at 0.79 in column 1, still row 0, and at 1.64 in column 4, row 1. A hill at (1, 1) is missed
    // and one at (4, 1) is hit. From (0.5, 0.5) to (2.5, 5.5) x grows 0.4 for each row and is 1.3
    // in row 2, so only the hill at (1, 2) blocks.
    const Caso casos[] = {
        {"straight over open ground", {"........"}, {0.5f, 0.5f}, {7.5f, 0.5f}, 0, true},
        {"its own cell", {"H......."}, {0.5f, 0.5f}, {0.2f, 0.9f}, 0, true},
        {"a hill 0.8 above on the way", {"...H...."}, {0.5f, 0.5f}, {7.5f, 0.5f}, 0, false},
        {"a hill 0.79 above on the way", {"...L...."}, {0.5f, 0.5f}, {7.5f, 0.5f}, 0, true},
        {"a target 0.8 above", {".......H"}, {0.5f, 0.5f}, {7.5f, 0.5f}, 0, false},
        {"a target inside a forest is not tested", {".......B"}, {0.5f, 0.5f}, {7.5f, 0.5f}, 0, true},
        {"a forest on the way", {"...B...."}, {0.5f, 0.5f}, {7.5f, 0.5f}, 0, false},
        {"a forest on the way with forest vision", {"...B...."}, {0.5f, 0.5f}, {7.5f, 0.5f},
         kVisionBosques, true},
        {"a marked wall on the way", {"...M...."}, {0.5f, 0.5f}, {7.5f, 0.5f}, 0, false},
        {"a marked wall from a wall section", {"...M...."}, {0.5f, 0.5f}, {7.5f, 0.5f},
         kVisionSobreMuralla, true},
        {"x-major diagonal past a hill", {"........", ".H......", "........"}, {0.5f, 0.5f},
         {7.5f, 2.5f}, 0, true},
        {"x-major diagonal through a hill", {"........", "....H...", "........"}, {0.5f, 0.5f},
         {7.5f, 2.5f}, 0, false},
        {"z-major diagonal through a hill", {"...", "...", ".H.", "...", "...", "..."},
         {0.5f, 0.5f}, {2.5f, 5.5f}, 0, false},
        {"z-major diagonal past a hill", {"...", "...", "H..", "...", "...", "..."},
         {0.5f, 0.5f}, {2.5f, 5.5f}, 0, true},
        {"a flyer over a forest", {"B......."}, {0.5f, 0.5f}, {7.5f, 0.5f}, kVisionVuela, false},
        {"a flyer over a forest on the way", {"...B...."}, {0.5f, 0.5f}, {7.5f, 0.5f},
         kVisionVuela, false},
        {"a forest viewer looks only half way through the forest", {"BBBBBHBB"}, {0.5f, 0.5f},
         {7.5f, 0.5f}, 0, true},
        {"a forest viewer looks all the way past the forest", {"BBB..H.."}, {0.5f, 0.5f},
         {7.5f, 0.5f}, 0, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.que);
        // Wipes the whole 8 by 6 area first, because the maps differ in size and a hill left from
        // an earlier case could block a later line.
        Dibujar({"........", "........", "........", "........", "........", "........"});
        Dibujar(caso.mapa);
        EXPECT_EQ(roma->HayLineaVision(caso.desde, caso.hasta, caso.flags), caso.ve);
    }
}

// Unlike the field of view, which reveals nothing for a viewer off the map, the line of sight is
// walked even when one end lies outside.
TEST_F(VisionCampoTest, LineOfSightOffTheMapReadsOpenGround) {
    Dibujar({"...H...."});
    // The target in column 2 is short of the hill in column 3, so this line meets only open cells
    // and cells off the map.
    EXPECT_TRUE(roma->HayLineaVision({-3.5f, -2.5f}, {2.5f, 0.5f}, 0));
    EXPECT_TRUE(roma->HayLineaVision({2.5f, 0.5f}, {-6.5f, -3.5f}, 0));
    // Along row 0 the line enters the map and crosses column 3, so starting outside does not
    // switch off the test of the cells inside.
    EXPECT_FALSE(roma->HayLineaVision({-3.5f, 0.5f}, {6.5f, 0.5f}, 0)) << "the hill still stands";
}

}  // namespace
