// The sample mission: its scenario files, written by the generator's own writer into a data root
// of the test, load into a world with the map the mission is played on; the writer matches bytes
// written out here by hand; the mission text of the data tree reads with its zones, sounds,
// music and difficulty variants.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/EscenarioMuestra.h"
#include "base/LectorDatos.h"
#include "base/SistemaFicheros.h"
#include "defs/Definiciones.h"
#include "map/AccesoMuralla.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "map/ZonaPradera.h"
#include "structures/Andamio.h"
#include "structures/Barracon.h"
#include "structures/Estructura.h"
#include "structures/Pueblo.h"
#include "structures/Puerta.h"
#include "structures/Tejado.h"
#include "tests/CarpetasPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/ServiciosPrueba.h"
#include "world/EmisorSonidos.h"
#include "world/Mundo.h"
#include "troops/Civilizacion.h"
#include "world/SonidoAmbiente.h"

namespace {

namespace fs = std::filesystem;
namespace em = escenario_muestra;

using TBytes = std::vector<uint8_t>;

// Pieces of a hand-written file, one after the other.
TBytes Unir(std::initializer_list<TBytes> partes) {
    // The pieces are copied in the order given and nothing goes between them, so a caller writes
    // any length, count or padding the format needs as a piece of its own. An empty piece adds
    // nothing.
    TBytes todo;
    for (const TBytes& parte : partes) {
        todo.insert(todo.end(), parte.begin(), parte.end());
    }
    return todo;
}

// A zero int and the float 0.0f are both four zero bytes, so a run of either can be given by its
// length alone: Ceros(8) serves as the point (0, 0).
TBytes Ceros(size_t n) { return TBytes(n, 0); }

// --- the writer against bytes written out by hand ---

// A walls file of one fortress "F" over (0, 0)-(2, 2): a gate of id 1 with flat corners, a walk
// height of 3 and no faces, a stair from it down to the ground, one segment on it joined to
// itself over end A.
TBytes MurallasAMano() {
    // The chunk's length counts its own header: 6 bytes of kind and length, 4 of id, 48 of corners
    // and three fields of 4 make 70. A field added here must raise that number and the outer
    // length too.
    const TBytes puerta = Unir({
        {0x02, 0x00, 70, 0, 0, 0},  // chunk 2 of 70 bytes
        {1, 0, 0, 0},               // id
        Ceros(48),                  // four corners
        {0, 0, 0x40, 0x40},         // walk height 3.0
        {0, 0, 0, 0},               // unused
        {0, 0, 0, 0},               // no faces
    });
    // The counts of sections, links, segments, joins and gates stand together ahead of the items
    // they count. The gate has a count of its own, so the section count stays 0. The name's length
    // of 2 includes its closing zero. Numbers are little-endian, so 2.0f is written 0, 0, 0, 0x40.
    const TBytes contenido = Unir({
        {2, 'F', 0},                                       // name with its zero
        Ceros(8), {0, 0, 0, 0x40, 0, 0, 0, 0x40},          // corners
        {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},  // sections, links, segments, joins
        {1, 0, 0, 0},                                      // gates
        Ceros(20),                                         // reserved
        puerta,
        {0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, Ceros(32),  // the stair
        {0, 0, 0, 0}, Ceros(8), {0, 0, 0x80, 0x3F, 0, 0, 0, 0},       // segment (0,0)-(1,0)
        {1, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0},                   // section, values
        {0, 0, 0, 0x3F, 0, 0, 0, 0}, Ceros(4),                        // pivot, unused
        {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                      // end A joins segment 0
    });
    // The contents come to 230 bytes, and with the 6 of the chunk's header that gives 236. The
    // first four bytes stand before the chunk and are not part of its length.
    return Unir({{1, 0, 0, 0, 0x01, 0x00, 236, 0, 0, 0}, contenido});
}

// The same fortress as fields for the writer. Whatever is not set here, such as the first corner,
// the gate's four corners and its faces, relies on the structs starting at zero or empty, because
// MurallasAMano has zeros in those places.
em::TFortalezaEscrita FortalezaAMano() {
    em::TFortalezaEscrita f;
    f.nombre = "F";
    f.esquinaB = {2.0f, 2.0f};
    em::TSeccionEscrita puerta;
    puerta.id = 1;
    puerta.alturaPaseo = 3.0f;
    f.puertas = {puerta};
    // The link runs from 0 to 1, the gate's id, and its -1 is the four 0xFF bytes of the
    // hand-written file.
    f.enlaces = {{0, 1, -1, {}}};
    // Ends (0, 0) and (1, 0), section 1, the values 1 and 0, and the pivot (0.5, 0), in the order
    // in which they appear in the file.
    f.segmentos = {{0, {0.0f, 0.0f}, {1.0f, 0.0f}, 1, {1.0f, 0.0f}, {0.5f, 0.0f}}};
    f.enlacesSegmentos = {{1, 1, 0, 0}};
    return f;
}

// Each case is a small input whose file can be worked out by hand. The expected bytes do not come
// from the writer, so a change in field order, width or byte order shows up here even if the
// reader was changed to match.
TEST(EscritorEscenarioTest, EachFormatMatchesItsBytesWrittenByHand) {
    struct TCaso {
        const char* nombre;
        TBytes escritos;
        TBytes esperados;
    };
    // In the logic map a cell is one four-byte word: 0x10 becomes 0x10, 0, 0, 0 and 0x10000000
    // becomes 0, 0, 0, 0x10, which tells the two ends of the word apart. In the meadows, version 2
    // goes from the version straight to the number of areas, while version 3 puts the model's name
    // between them with a four-byte length and no closing zero.
    const TCaso casos[] = {
        {"logic map of 2 x 1", em::BytesMapaLogico({2, 1, {0x10, 0x10000000}}),
         {2, 0, 0, 0, 1, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0x10}},
        {"meadow version 2, one cell",
         em::BytesPraderas({2, "", {{3, 4, 1, 1, "PR", {{3, 4, 7, 0.5f, 1, 2, 3}}}}}),
         {'.', 'P', 'R', 'A', 2, 0, 0, 0, 1, 0, 0, 0,                    // magic, version, areas
          1, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,  // cells, origin, size
          2, 'P', 'R',                                                 // definition
          3, 0, 0, 0, 4, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0x3F, 1, 2, 3}},
        {"meadow version 3 names its model", em::BytesPraderas({3, "Trigo", {}}),
         {'.', 'P', 'R', 'A', 3, 0, 0, 0, 5, 0, 0, 0, 'T', 'r', 'i', 'g', 'o', 0, 0, 0, 0}},
        {"walls", em::BytesMurallas({FortalezaAMano()}), MurallasAMano()},
        {"obstacles", em::BytesObstaculos({2, {{1, {5.0f, 6.0f}, 2.0f, 1.0f, 0.5f, 0.25f}}}),
         {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,                          // version, count, kind
          0, 0, 0xA0, 0x40, 0, 0, 0xC0, 0x40, 0, 0, 0, 0x40,           // centre, radius
          0, 0, 0x80, 0x3F, 0, 0, 0, 0x3F, 0, 0, 0x80, 0x3E}},         // half sizes, angle
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each format that differs,
    // and the trace says which.
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(caso.escritos, caso.esperados);
    }
}

// --- the sample scenario ---

// A world over a data root of the test's own that holds the generated scenario files.
class EscenarioMuestraTest : public ::testing::Test {
protected:
    // A fatal failure in here skips the test's body but TearDown still runs, so the previous data
    // root is noted before the first check that can stop this method.
    void SetUp() override {
        const char* anterior = DarRaizDatos();
        // The root is copied into a string because it is about to be replaced. A null root is kept
        // as an empty string, since a std::string cannot be built from null.
        raizAnterior = anterior ? anterior : "";
        raiz = Raiz("a");
        std::string error;
        ASSERT_TRUE(em::GenerarEscenarioMuestra(raiz, error)) << error;
        // The files are generated before the world is pointed at their folder, so the scenario
        // names set later are looked up under this test's root and not in the data tree.
        PonerRaizDatos(raiz.c_str());
        mundo.PonerConfiguracion(&configuracion);
        ASSERT_EQ(mundo.Reiniciar(), 0);
    }
    // The world is unloaded while its data root still exists. Then the previous root comes back
    // for the tests that follow, and the folders go last.
    void TearDown() override {
        mundo.Descargar();
        PonerRaizDatos(raizAnterior.c_str());
        // With an error code remove_all reports a failure instead of throwing, so a folder that
        // cannot be deleted does not fail the test or keep the others from being removed.
        std::error_code codigo;
        for (const std::string& creada : creadas) {
            fs::remove_all(creada, codigo);
        }
    }
    // Makes a folder named after the running test plus the suffix, so one test can hold several
    // roots side by side, as \"a\" and \"b\" in the generator's test. It notes the folder in
    // creadas for TearDown to delete, and it can be called only while a test is running.
    std::string Raiz(const char* sufijo) {
        const std::string nombre =
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + sufijo;
        const std::string ruta = prueba::RutaTemporal("muestra", nombre.c_str());
        fs::create_directories(ruta);
        creadas.push_back(ruta);
        return ruta;
    }
    // CargarFicherosEscenario takes no paths, only the names the world holds, so these are written
    // into the world's own buffers before it is called. They are relative to the data root. The
    // load test calls this again after each restart.
    void NombrarEscenario() {
        std::strcpy(mundo.DarFicheroEscenario(ESCENARIO_LOGICO), em::kFicheroLogico);
        std::strcpy(mundo.DarFicheroEscenario(ESCENARIO_PRADERAS), em::kFicheroPraderas);
        std::strcpy(mundo.DarFicheroEscenario(ESCENARIO_MURALLAS), em::kFicheroMurallas);
        std::strcpy(mundo.DarFicheroEscenario(ESCENARIO_ESQUIVABLES), em::kFicheroEsquivables);
    }

    std::string raizAnterior;
    std::string raiz;
    std::vector<std::string> creadas;
    // Members are destroyed in reverse order, so the world, declared last, goes before the desktop
    // and the configuration it was given. Keep it below them.
    CEscritorioPrueba escritorio;
    CConfiguracionPrueba configuracion;
    CMundo mundo;
};

// SetUp has already generated root \"a\", so one more run into \"b\" gives two independent outputs
// to compare. Anything that varies between runs, such as uninitialised padding or an unstable
// order, would show as a difference.
TEST_F(EscenarioMuestraTest, TheGeneratorWritesTheSameBytesOnEveryRun) {
    const std::string otra = Raiz("b");
    std::string error;
    ASSERT_TRUE(em::GenerarEscenarioMuestra(otra, error)) << error;
    for (const char* nombre : {em::kFicheroLogico, em::kFicheroPraderas, em::kFicheroMurallas,
                               em::kFicheroEsquivables}) {
        SCOPED_TRACE(nombre);
        const TBytes primera = prueba::Leer(em::RutaBajo(raiz, nombre).string());
        // Two empty results would compare equal and hide a generator that wrote nothing, so the
        // first file must have contents.
        EXPECT_FALSE(primera.empty());
        EXPECT_EQ(primera, prueba::Leer(em::RutaBajo(otra, nombre).string()));
    }
}

// Reads the same bytes the writer is checked against, which ties reader and writer to one
// hand-made layout rather than only to each other.
TEST_F(EscenarioMuestraTest, TheHandWrittenWallsReadAsOneFortressWithItsGateAndOneOpenEnd) {
    // The fortresses are kept in the world's map, so the logic map is loaded before the walls.
    ASSERT_EQ(mundo.CargarMapaLogico(em::RutaBajo(raiz, em::kFicheroLogico).c_str()), 0);
    const std::string muros = raiz + "/muros.mur";
    prueba::Escribir(muros, MurallasAMano());
    ASSERT_EQ(mundo.CargarMurallas(muros.c_str()), 0);
    ASSERT_EQ(mundo.DarMapa().DarFortalezas().DarNumElementos(), 1);
    const CFortaleza* fortaleza = mundo.DarMapa().DarFortalezas()[0];
    EXPECT_STREQ(fortaleza->DarNombre(), "F");
    // The file gives no plain sections and one gate, yet the list of walls holds one element: a
    // gate is a wall too, told apart by its tipo.
    ASSERT_EQ(fortaleza->murallas.DarNumElementos(), 1);
    const CMuralla* puerta = fortaleza->murallas[0];
    EXPECT_EQ(puerta->tipo, MURALLA_PUERTA);
    EXPECT_FLOAT_EQ(puerta->alturaPaseo, 3.0f);
    // The file's one link, whose far end is -1, reads back as an exit of the fortress.
    ASSERT_EQ(fortaleza->salidas.DarNumElementos(), 1);
    ASSERT_EQ(puerta->segmentos.DarNumElementos(), 1);
    const CSegmentoMuralla* segmento = puerta->segmentos[0];
    EXPECT_FLOAT_EQ(segmento->valores[0], 1.0f);
    EXPECT_FLOAT_EQ(segmento->pivote.x, 0.5f);
    // The join is stored as an index and read back as a pointer. Index 0 from the segment's own
    // end A must lead to that very segment.
    ASSERT_EQ(segmento->segmentosEnA.DarNumElementos(), 1);
    EXPECT_EQ(segmento->segmentosEnA[0], segmento);
}

TEST_F(EscenarioMuestraTest, TheMapHasItsRiverFordForestHillAndFort) {
    NombrarEscenario();
    // The files are loaded by the names just set. Success is the 0 returned together with an empty
    // list of message boxes, so a load that complains but carries on would fail here too.
    ASSERT_EQ(mundo.CargarFicherosEscenario(false), 0);
    EXPECT_TRUE(escritorio.cajas.empty());
    const CMapaLogico& mapa = mundo.DarMapa();
    ASSERT_EQ(mapa.DarAncho(), 64);
    ASSERT_EQ(mapa.DarAlto(), 64);
    // The flags are those a cell must have, not the full set: others may be present unnoticed, and
    // a case with 0 says nothing about flags.
    struct TCaso {
        const char* nombre;
        int x;
        int z;
        uint32_t terreno;
        uint32_t flags;
    };
    const TCaso casos[] = {
        {"edge", 0, 5, FIN_ESCENARIO, FLAG_FIN_ESCENARIO},
        {"deep river", 24, 10, AGUA_PROFUNDA, 0},
        {"shore", 22, 10, ORILLA, FLAG_PENDIENTE1},
        {"ford", 25, 31, ARENA, FLAG_PLANO},
        {"ford's far edge", 28, 33, ARENA, FLAG_PLANO},
        {"dense forest", 11, 53, BOSQUE_CERRADO, 0},
        {"light forest", 11, 48, BOSQUE_LIGERO, 0},
        {"gate", 42, 42, MURALLA, FLAG_PUERTA},
        {"wall", 42, 40, MURALLA, FLAG_MURALLA_IMPASABLE},
        {"yard", 48, 44, NORMAL, FLAG_INTERIOR_FORTALEZA | FLAG_PLANO},
        {"foot of the wall", 41, 44, NORMAL, FLAG_PIE_MURALLA},
        {"hill top", 50, 14, NORMAL, FLAG_PENDIENTE1},
        {"hill's steep ring", 53, 14, NORMAL, FLAG_PENDIENTE2},
        {"crag", 53, 17, NORMAL, FLAG_PENDIENTE3},
        {"track up the hill", 46, 14, NORMAL, FLAG_PENDIENTE1},
        {"meadow keeps its flags", 14, 24, PRADERA, FLAG_PLANO},
        {"meadow's corner is no grass", 10, 20, NORMAL, FLAG_PLANO},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The terrain is checked twice, through the map's accessor and by decoding word 0, so the
        // two cannot drift apart. For the flags only the bits asked for are compared.
        const uint32_t palabra = mapa.DarCasilla(caso.x, caso.z).palabra[0];
        EXPECT_EQ(mapa.DarTerreno(caso.x, caso.z), caso.terreno);
        EXPECT_EQ(DarTipoTerreno(palabra), caso.terreno);
        EXPECT_EQ(palabra & caso.flags, caso.flags);
    }
    // Each comparison adds 0 or 1. Single cells cannot show stray water or sand elsewhere, so the
    // whole map is counted: of 64 rows 62 are inside the border, and less the ford's 4 that leaves
    // 58, so 58 times 3 is 174 and 4 times 5 is 20.
    int agua = 0;
    int vado = 0;
    for (int z = 0; z < 64; z++) {
        for (int x = 0; x < 64; x++) {
            agua += mapa.DarTerreno(x, z) == AGUA_PROFUNDA;
            vado += mapa.DarTerreno(x, z) == ARENA;
        }
    }
    // Three cells a row over the 58 inner rows outside the ford; five a row over its four.
    EXPECT_EQ(agua, 174);
    EXPECT_EQ(vado, 20);
}

// Whether a mover of the masks walks from one cell to the other, stepping to any of the eight
// neighbours, over word 0 or the extra word.
bool Alcanzable(const CMapaLogico& mapa, uint32_t mascaraCasilla, uint32_t mascaraTerreno,
                bool palabraExtra, TCasilla desde, TCasilla hasta) {
    // A flood fill with a stack. The y of a TCasilla is the map's z, so a cell's place in visto is
    // y times the width plus x. The starting cell is taken as walkable without being asked.
    std::vector<bool> visto(size_t(mapa.DarAncho() * mapa.DarAlto()), false);
    std::vector<TCasilla> pendientes = {desde};
    visto[size_t(desde.y * mapa.DarAncho() + desde.x)] = true;
    while (!pendientes.empty()) {
        const TCasilla c = pendientes.back();
        pendientes.pop_back();
        // The target is compared when a cell is taken off the stack, so a start equal to the
        // target is reachable at once. The stack runs dry only when the whole connected region has
        // been seen.
        if (c.x == hasta.x && c.y == hasta.y) {
            return true;
        }
        for (int dz = -1; dz <= 1; dz++) {
            for (int dx = -1; dx <= 1; dx++) {
                // When both offsets are 0 this is the cell itself, already marked, so it is passed
                // over. A diagonal step does not look at the two cells beside it, so a wall or
                // river with a gap at a corner would count as crossable.
                const TCasilla v{c.x + dx, c.y + dz};
                // The order of the two conditions matters: visto is indexed only for a cell the
                // map has accepted.
                if (!mapa.EsCasillaTransitable(v.x, v.y, mascaraCasilla, mascaraTerreno,
                                               palabraExtra) ||
                    visto[size_t(v.y * mapa.DarAncho() + v.x)]) {
                    continue;
                }
                // Marking on push rather than on pop keeps a cell from being stacked several times
                // by its neighbours, and it is also what ends the loop.
                visto[size_t(v.y * mapa.DarAncho() + v.x)] = true;
                pendientes.push_back(v);
            }
        }
    }
    return false;
}

// One bit for each terrain type, at the position of its value, so types must stay below 32. Types
// 1 and 3 give 2 | 8 = 10, and an empty list gives 0, which blocks no terrain.
constexpr uint32_t Terrenos(std::initializer_list<uint32_t> tipos) {
    uint32_t mascara = 0;
    for (uint32_t tipo : tipos) {
        mascara |= 1u << tipo;
    }
    return mascara;
}

// Most cases come in pairs that share start and target and differ in what is blocked. The positive
// one shows there is a way, the negative one that the ford, gate or track is what provides it.
TEST_F(EscenarioMuestraTest, TheFordIsTheOnlyCrossingAndTheGateTheOnlyWayIn) {
    NombrarEscenario();
    ASSERT_EQ(mundo.CargarFicherosEscenario(false), 0);
    // What the path planners block for everyone, and the terrain of the sample's troops.
    const uint32_t comun =
        FLAG_PENDIENTE2 | FLAG_PENDIENTE3 | FLAG_MURALLA_IMPASABLE | FLAG_FIN_ESCENARIO;
    // Masks name what stops a mover, not what it may enter. Sand is absent here, so foot soldiers
    // can use the ford.
    const uint32_t infanteria = Terrenos({AGUA_PROFUNDA, BLOQUEADO, FIN_ESCENARIO});
    // The catapult is also stopped by shore and by both kinds of forest, and its cases add the
    // gentlest slope and ask the extra word instead of word 0.
    const uint32_t catapulta = Terrenos({AGUA_PROFUNDA, ORILLA, BOSQUE_LIGERO, BOSQUE_CERRADO,
                                         BLOQUEADO, FIN_ESCENARIO});
    const TCasilla campamento{12, 14};
    const TCasilla anteLaPuerta{40, 43};
    const TCasilla patio{48, 44};
    const TCasilla cima{50, 14};
    struct TCaso {
        const char* nombre;
        uint32_t casilla;
        uint32_t terreno;
        bool extra;
        TCasilla desde;
        TCasilla hasta;
        bool alcanzable;
    };
    // Adding sand to the blocked terrain cuts the camp off from the gate, so no second crossing
    // exists, not even a diagonal one. Adding FLAG_PUERTA closes the yard in the same way. The
    // track carries FLAG_PENDIENTE1, which stops the catapult but not the infantry.
    const TCaso casos[] = {
        {"foot soldiers cross at the ford", comun, infanteria, false, campamento, anteLaPuerta,
         true},
        {"nowhere else", comun, infanteria | Terrenos({ARENA}), false, campamento, anteLaPuerta,
         false},
        {"the catapult crosses too", comun | FLAG_PENDIENTE1, catapulta, true, {16, 8},
         anteLaPuerta, true},
        {"the open gate leads into the yard", comun, infanteria, false, campamento, patio, true},
        {"a closed gate keeps everyone out", comun | FLAG_PUERTA, infanteria, false, campamento,
         patio, false},
        {"a track climbs the hill", comun, infanteria, false, campamento, cima, true},
        {"the catapult stays below", comun | FLAG_PENDIENTE1, catapulta, true, {16, 8}, cima,
         false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(Alcanzable(mundo.DarMapa(), caso.casilla, caso.terreno, caso.extra, caso.desde,
                             caso.hasta),
                  caso.alcanzable);
    }
}

// Loading twice into one world shows that Reiniciar clears what the first load left. If it did
// not, the counts would grow on the second turn, for example from 2 meadows to 4.
TEST_F(EscenarioMuestraTest, TheMeadowsFortAndObstaclesLoadTwiceInARow) {
    for (int carga = 0; carga < 2; carga++) {
        SCOPED_TRACE(carga);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        NombrarEscenario();
        ASSERT_EQ(mundo.CargarFicherosEscenario(false), 0);
        EXPECT_TRUE(escritorio.cajas.empty());
        EXPECT_TRUE(mundo.DarGestorCaminos().EstaInicializado());

        EXPECT_STREQ(mundo.DarModeloPraderas(), "Pradera_2");
        ASSERT_EQ(mundo.DarPraderas().DarNumElementos(), 2);
        // The meadow covers x 10 to 19 and z 20 to 27. DarCelda takes map coordinates, since (14,
        // 24) would lie outside a grid of 10 by 8. The corner (10, 20) is inside the rectangle but
        // has no grass, which agrees with its terrain in the map test.
        const CZonaPradera* prado = mundo.DarPraderas()[0];
        EXPECT_EQ(prado->DarOrigenX(), 10);
        EXPECT_EQ(prado->DarOrigenZ(), 20);
        EXPECT_EQ(prado->DarColumnas(), 10);
        EXPECT_EQ(prado->DarFilas(), 8);
        EXPECT_EQ(prado->DarCelda(14, 24), kCeldaPraderaIntacta);
        EXPECT_EQ(prado->DarCelda(10, 20), 0);
        EXPECT_EQ(mundo.DarPraderas()[1]->DarOrigenX(), 32);

        ASSERT_EQ(mundo.DarMapa().DarFortalezas().DarNumElementos(), 1);
        const CFortaleza* castro = mundo.DarMapa().DarFortalezas()[0];
        EXPECT_STREQ(castro->DarNombre(), "Castro");
        // The gate comes first and the five plain sections after it. The loop below relies on that
        // order.
        ASSERT_EQ(castro->murallas.DarNumElementos(), 6);
        const CMuralla* puerta = castro->murallas[0];
        EXPECT_EQ(puerta->tipo, MURALLA_PUERTA);
        EXPECT_EQ(puerta->id, 1);
        for (int i = 1; i < 6; i++) {
            EXPECT_EQ(castro->murallas[i]->tipo, MURALLA_NORMAL);
            EXPECT_EQ(castro->murallas[i]->caras.DarNumElementos(), 2);
        }
        EXPECT_EQ(castro->caras.DarNumElementos(), 12);
        ASSERT_EQ(castro->salidas.DarNumElementos(), 1);
        EXPECT_EQ(castro->salidas[0]->acceso->muralla->id, 14);
        EXPECT_EQ(mundo.DarMapa().DarMurallaEnPunto(CrearVector2D(42.5f, 43.0f), true), puerta);
        const CMuralla* oeste =
            mundo.DarMapa().DarMurallaEnPunto(CrearVector2D(42.5f, 38.0f), false);
        // Stops here on null, because the checks that follow read through the pointer.
        ASSERT_NE(oeste, nullptr);
        EXPECT_EQ(oeste->id, 10);
        // The walkway goes on through the gate.
        ASSERT_EQ(oeste->segmentos.DarNumElementos(), 1);
        // The link is checked from both sides of the data: the wall that end B names, and the
        // owner of the segment joined there. Both must be the gate, or a walker on the wall would
        // have no way across.
        EXPECT_EQ(oeste->segmentos[0]->murallaEnB, puerta);
        ASSERT_EQ(oeste->segmentos[0]->segmentosEnB.DarNumElementos(), 1);
        EXPECT_EQ(oeste->segmentos[0]->segmentosEnB[0]->muralla, puerta);

        // Seven is what the scenario's own file gives. After the whole mission is read the count
        // is eight, because a structure adds its own.
        EXPECT_EQ(mundo.DarObstaculos().DarNumElementos(), 7);
        EXPECT_NE(mundo.DarMapa().BuscarObstaculoEnPunto(CrearVector2D(51.0f, 46.0f)), nullptr);
    }
}

// --- the mission text ---

// The mission over the generated scenario, with the data tree's definitions.
class MisionMuestraTest : public EscenarioMuestraTest {
protected:
    // The base SetUp restarts the world, so the game mode is attached before it and is already
    // there when that happens.
    void SetUp() override {
        mundo.PonerModoJuego(&modo);
        EscenarioMuestraTest::SetUp();
    }
    // The world belongs to the base class and so outlives modo. It is unloaded while the mode is
    // still attached, and then the pointer is cleared so that it does not dangle.
    void TearDown() override {
        EscenarioMuestraTest::TearDown();
        mundo.PonerModoJuego(nullptr);
    }
    // Reads the mission text from the data tree, while the scenario files it names come from the
    // test's root. A text that cannot be opened gives -1, and otherwise the world's own result is
    // returned, with the reader closed whether or not the read succeeded.
    int LeerMision() {
        CLectorDatos lector;
        const std::string mision = std::string(VARNHOLT_DATA) + "/Misiones/Romanos/Romanos01.MSS";
        if (lector.Abrir(mision.c_str(), false) != 0) {
            return -1;
        }
        const int resultado = mundo.LeerMision(&lector);
        lector.Cerrar(false);
        return resultado;
    }

    CDefinicionesMuestra definiciones;
    CModoJuegoPrueba modo;
};

// The difficulty is set before reading, because variants are chosen while the text is read. At 1
// the zone that belongs to the easy variant is not expected among those checked.
TEST_F(MisionMuestraTest, ItsScenarioZonesSoundsMusicAndCameraRead) {
    configuracion.dificultad = 1;
    ASSERT_EQ(LeerMision(), 0);
    EXPECT_TRUE(escritorio.cajas.empty());
    EXPECT_EQ(mundo.DarMapa().DarAncho(), 64);
    EXPECT_EQ(mundo.DarMapa().DarFortalezas().DarNumElementos(), 1);
    EXPECT_EQ(mundo.DarObstaculos().DarNumElementos(), 8) << "the scenery's and the stockade's";
    EXPECT_EQ(mundo.DarConfigTerreno(), BuscarDefTipoTerreno("TEMPLADO"));
    // If the lookup found nothing, the comparison above could still hold with null on both sides,
    // so the result is also checked for null.
    EXPECT_NE(mundo.DarConfigTerreno(), nullptr);
    // This name is formed from the first minimap's name by replacing its extension with _GEO.TGA.
    EXPECT_STREQ(mundo.DarFicheroEscenario(ESCENARIO_MINIMAPA_2),
                 "Mapas\\Romanos01\\Romanos01_minimapa_GEO.TGA");

    const CListaZonas& zonas = mundo.DarListaZonas();
    for (const char* nombre : {"Vado", "Castro", "Puerta", "Campamento"}) {
        EXPECT_NE(zonas.BuscarPorNombre(nombre), nullptr) << nombre;
    }
    // A zone starts out watched, so 0 shows that the mission marks the camp as a guide zone.
    EXPECT_EQ(zonas.BuscarPorNombre("Campamento")->vigilada, 0);
    EXPECT_TRUE(zonas.BuscarPorNombre("Castro")->zona->Contiene(TVector2D{48.0f, 44.0f}));
    EXPECT_TRUE(zonas.BuscarPorNombre("Vado")->zona->Contiene(TVector2D{25.0f, 31.0f}));

    ASSERT_EQ(mundo.DarSonidosAmbiente().DarNumElementos(), 1);
    const TSonidoAmbiente* bosque = mundo.DarSonidosAmbiente().DarCabeza()->elemento;
    EXPECT_STREQ(bosque->nombre, "BOSQ");
    EXPECT_EQ(bosque->numPuntos, 2);
    EXPECT_FLOAT_EQ(bosque->volumen, 0.8f);
    // A track is kept by the code made from its four-character name, so codes are compared, not
    // strings.
    EXPECT_EQ(mundo.DarEmisor().DarPistaMusica().codigo, CodigoSonido("MROM"));
    EXPECT_EQ(mundo.DarEmisor().DarPistaBatalla().codigo, CodigoSonido("MBAT"));
    ASSERT_EQ(mundo.DarGeneradores().DarNumElementos(), 2);
    EXPECT_EQ(mundo.DarGeneradores()[0].tipo, GENERADOR_HUMO_CHIMENEA);
    EXPECT_EQ(mundo.DarGeneradores()[1].tipo, GENERADOR_FUEGO);

    ASSERT_EQ(modo.camara.rutas.size(), 1u);
    EXPECT_STREQ(modo.camara.rutas[0]->nombre, "Presentacion");
    EXPECT_EQ(modo.camara.rutas[0]->camara.DarNumElementos(), 3);
    ASSERT_EQ(modo.camara.colocaciones.size(), 1u);
    EXPECT_STREQ(modo.camara.colocaciones[0]->nombre, "Castro");
}

// Structures are looked up by position, so this test also fixes the order in which they are
// created: stockade, bridge, then the tower's works.
TEST_F(MisionMuestraTest, TheStockadeStandsAndTheBridgeCarriesOverTheRiver) {
    ASSERT_EQ(LeerMision(), 0);
    // Adds one failure for each message box with its text, so the log says what the load
    // complained about and not just that it did.
    for (const auto& caja : escritorio.cajas) ADD_FAILURE() << caja.texto;
    const CVectorDinamico<CEstructura*>& estructuras = mundo.DarMapa().DarEstructuras();
    ASSERT_EQ(estructuras.DarNumElementos(), 9)
        << "with the works, the village and its garrison, the fort's tower, gate, roof and barracks";
    EXPECT_STREQ(estructuras[0]->DarNombre(), "Empalizada");
    EXPECT_NE(mundo.DarMapa().DarCasilla(18, 20).palabra[0] & FLAG_NOPASABLE, 0u);
    ASSERT_EQ(mundo.DarMapa().DarPuentes().DarNumElementos(), 1);
    EXPECT_STREQ(estructuras[1]->DarNombre(), "PuenteNorte");
    // Deep water under the deck is bridge now, of a type foot soldiers walk on.
    const uint32_t palabra = mundo.DarMapa().DarCasilla(26, 44).palabra[0];
    EXPECT_NE(palabra & FLAG_PUENTE, 0u);
    EXPECT_EQ(DarTipoTerreno(palabra), NORMAL);
    // The river three rows further on, in the same column, is still deep water, so the bridge
    // changed the cells under it and not the river as a whole.
    EXPECT_EQ(DarTipoTerreno(mundo.DarMapa().DarCasilla(26, 47).palabra[0]), AGUA_PROFUNDA);
    // A defence tower's works by the ford, waiting for builders.
    EXPECT_STREQ(estructuras[2]->DarNombre(), "TorreVado_AND") << "named for what it builds";
    EXPECT_EQ(estructuras[2]->DarClaseEstructura(), kCodigoClaseAndamio);
}

// The village is found by name. Its people, troop types and side are checked first, and then its
// villagers, which depend on an update.
TEST_F(MisionMuestraTest, TheVillageOnThePlainHasItsHousesGarrisonAndVillagers) {
    ASSERT_EQ(LeerMision(), 0);
    EXPECT_TRUE(escritorio.cajas.empty());
    CPueblo* aldea = mundo.DarMapa().BuscarPuebloPorNombre("Aldea");
    ASSERT_NE(aldea, nullptr);
    EXPECT_EQ(aldea->DarEdificios().DarNumElementos(), 4);
    EXPECT_EQ(aldea->DarEdificiosDestruibles(), 3);
    EXPECT_EQ(aldea->DarHabitantes(), 200);
    ASSERT_EQ(aldea->DarTiposTropa().DarNumElementos(), 1);
    EXPECT_STREQ(aldea->DarTiposTropa()[0]->tipo, "ARIETE");
    const CEstructura* guarnicion = aldea->DarGuarnicionVisible(-1);
    ASSERT_NE(guarnicion, nullptr);
    EXPECT_STREQ(guarnicion->DarNombre(), "GuarnicionAldea");
    EXPECT_STREQ(aldea->DarCivilizacion()->DarNombre(), "Barbaros") << "its garrison's side";
    // The villagers are counted after one update. With 200 of 400 inhabitants the village is half
    // full, and half of its four routes gives 2.
    aldea->Actualizar();
    EXPECT_EQ(aldea->DarAldeanos().DarNumElementos(), 2) << "200 of 400 over four routes";
}

// Gate, roof and barracks are each checked with the part of the fort they belong to: the cells the
// gate covers, the wall under the roof and the side that holds the barracks.
TEST_F(MisionMuestraTest, TheFortHasItsClosedGateARoofOverTheGateSectionAndABarracks) {
    ASSERT_EQ(LeerMision(), 0);
    for (const auto& caja : escritorio.cajas) ADD_FAILURE() << caja.texto;
    const CFortaleza* fuerte = mundo.DarMapa().DarFortalezas()[0];
    ASSERT_EQ(fuerte->puertas.DarNumElementos(), 1);
    const CPuerta* puerta = fuerte->puertas[0];
    EXPECT_STREQ(puerta->DarNombre(), "PuertaCastro");
    EXPECT_FALSE(puerta->EstaAbierta());
    // Both ends of the range are included. The generator's constants are used, so the check
    // follows the gate if the sample fort is moved.
    for (int z = em::kPuertaZ0; z <= em::kPuertaZ1; z++) {
        EXPECT_NE(mundo.DarMapa().DarCasilla(em::kFuerteX0, z).palabra[0] & FLAG_ESTRUCTURA, 0u)
            << "the closed gate stands on its cell " << z;
    }
    ASSERT_EQ(fuerte->tejados.DarNumElementos(), 1);
    // The list gives out a more general type, so the cast relies on the mission having put a real
    // CTejado there. The barracks below are read the same way.
    const auto* tejado = static_cast<const CTejado*>(fuerte->tejados[0]);
    ASSERT_NE(tejado->DarMurallaPuerta(), nullptr);
    EXPECT_EQ(tejado->DarMurallaPuerta()->id, em::kIdPuerta);
    ASSERT_EQ(mundo.DarMapa().DarBarracones().DarNumElementos(), 1);
    const auto* barracon = static_cast<const CBarracon*>(mundo.DarMapa().DarBarracones()[0]);
    ASSERT_NE(barracon->DarCivilizacion(), nullptr);
    EXPECT_STREQ(barracon->DarCivilizacion()->DarNombre(), "Barbaros");
    EXPECT_EQ(barracon->DarHabitantes(), 60);
    EXPECT_EQ(barracon->DarMaxHabitantes(), 100);
    EXPECT_EQ(barracon->DarRegeneracion(), 4);
}

// PistaVado is expected at difficulty 0 and must be missing at 1 and 2. Vado is expected at all
// three, which shows that the rest of the mission was read and the missing zone is not just a
// failed load.
TEST_F(MisionMuestraTest, OnlyTheEasyVariantMarksTheFord) {
    for (int32_t dificultad : {0, 1, 2}) {
        SCOPED_TRACE(dificultad);
        // Without a restart the zones of the turn before could remain, and PistaVado from
        // difficulty 0 would be found again at 1.
        ASSERT_EQ(mundo.Reiniciar(), 0);
        configuracion.dificultad = dificultad;
        ASSERT_EQ(LeerMision(), 0);
        EXPECT_EQ(mundo.DarListaZonas().BuscarPorNombre("PistaVado") != nullptr, dificultad == 0);
        EXPECT_NE(mundo.DarListaZonas().BuscarPorNombre("Vado"), nullptr);
    }
    EXPECT_TRUE(escritorio.cajas.empty());
}

}  // namespace
