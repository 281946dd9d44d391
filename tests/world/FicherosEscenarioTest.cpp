// The scenario files a mission names: each of the four formats the world reads, written byte by
// byte here and loaded into a small world under a data root of the test's own, and the load of
// them all in their fixed order.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/Fichero.h"
#include "base/SistemaFicheros.h"
#include "map/AccesoMuralla.h"
#include "map/CaraMuralla.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "map/SegmentoMuralla.h"
#include "map/ZonaPradera.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "world/Mundo.h"

namespace {

namespace fs = std::filesystem;

// A scenario file's bytes, little-endian, field by field.
class CBytes {
public:
    // The cast keeps the bit pattern, so negative values go through unchanged: -1 is written as FF
    // FF FF FF. The adders return the object itself so that a record can be written as one chain
    // in file order.
    CBytes& Entero(int32_t valor) {
        prueba::Anyadir32(&bytes, static_cast<uint32_t>(valor));
        return *this;
    }
    // Writes the bits of the float rather than its value converted to an integer: 0.5f goes out as
    // 0x3F000000, where a plain cast would write 0.
    CBytes& Float(float valor) {
        uint32_t bits = 0;
        std::memcpy(&bits, &valor, sizeof bits);
        prueba::Anyadir32(&bytes, bits);
        return *this;
    }
    CBytes& Byte(uint8_t valor) {
        bytes.push_back(valor);
        return *this;
    }
    CBytes& Texto(const std::string& texto) {
        bytes.insert(bytes.end(), texto.begin(), texto.end());
        return *this;
    }
    // A length byte and the characters.
    CBytes& Nombre(const std::string& texto) {
        // The length has to fit one byte. A text of 300 characters would be written with a length
        // of 44 in front of all 300, so longer names need Entero for their length, as the meadow
        // header does.
        return Byte(static_cast<uint8_t>(texto.size())).Texto(texto);
    }
    CBytes& Punto(float x, float z) { return Float(x).Float(z); }
    CBytes& Punto3(float x, float y, float z) { return Float(x).Float(y).Float(z); }
    // n must not be negative, since the cast to size_t would turn it into a huge count.
    CBytes& Ceros(int n) {
        bytes.insert(bytes.end(), static_cast<size_t>(n), 0);
        return *this;
    }
    CBytes& Anyadir(const CBytes& otros) {
        bytes.insert(bytes.end(), otros.bytes.begin(), otros.bytes.end());
        return *this;
    }
    // A chunk: identifier, the whole chunk's size, then the contents.
    CBytes& Bloque(const CBytes& contenido) {
        // The identifier is two bytes, 1 and 0, in every chunk written here; the loads tell gates,
        // sections and fortresses apart by their place and not by it.
        bytes.push_back(1);
        bytes.push_back(0);
        // The size includes the chunk's own header of 2 + 4 bytes: contents of 112 bytes give a
        // size of 118.
        prueba::Anyadir32(&bytes, static_cast<uint32_t>(contenido.bytes.size() + 6));
        bytes.insert(bytes.end(), contenido.bytes.begin(), contenido.bytes.end());
        return *this;
    }

    prueba::TBytesArchivo bytes;
};

// A world reset for a mission load, over a data root of its own that the test writes files in.
class FicherosEscenarioTest : public ::testing::Test {
protected:
    // The previous root has to be read before the new one is set, or TearDown would have nothing
    // to restore. The root must also exist before a test writes its first file.
    void SetUp() override {
        raizAnterior = DarRaizDatos();
        raiz = prueba::RutaTemporal("escenario", test_info_()->name());
        fs::create_directories(raiz);
        PonerRaizDatos(raiz.c_str());
        ASSERT_EQ(mundo.Reiniciar(), 0);
    }
    // GoogleTest runs this even when SetUp or the test body stops at a failed ASSERT, so the root,
    // which outlives the fixture, is put back in those cases too. The world is unloaded first,
    // while its files and root are still in place.
    void TearDown() override {
        mundo.Descargar();
        PonerRaizDatos(raizAnterior.c_str());
        fs::remove_all(raiz);
    }
    // The pointer is null outside a running test, so this can be called from SetUp or a test body
    // but not from static code.
    const ::testing::TestInfo* test_info_() const {
        return ::testing::UnitTest::GetInstance()->current_test_info();
    }

    // Writes the file under the root and names it in the scenario record's slot.
    void Nombrar(TFicheroEscenario ficheroEscenario, const std::string& nombre,
                 const CBytes& contenido) {
        prueba::Escribir(raiz + "/" + nombre, contenido.bytes);
        // The slot receives the bare name while the file is written by its full path:
        // CargarFicherosEscenario takes names relative to the data root.
        std::strcpy(mundo.DarFicheroEscenario(ficheroEscenario), nombre.c_str());
    }
    // For the loaders that are called directly and take a full path; Nombrar is the counterpart
    // for the load of the whole scenario. Loops over cases reuse one name, so each write has to
    // replace the file before it.
    std::string Ruta(const std::string& nombre, const CBytes& contenido) {
        prueba::Escribir(raiz + "/" + nombre, contenido.bytes);
        return raiz + "/" + nombre;
    }
    int CargarMapa(const CBytes& contenido) {
        // The temporary string that Ruta returns lives until the end of the full expression, so
        // the pointer stays valid for the whole call.
        return mundo.CargarMapaLogico(Ruta("mapa.log", contenido).c_str());
    }
    // A map of ancho x alto cells, every word the same.
    static CBytes Mapa(int ancho, int alto, uint32_t palabra = 0) {
        // Two size words, then one word per cell: a map of 4 x 4 takes 8 + 16 * 4 = 72 bytes.
        CBytes b;
        b.Entero(ancho).Entero(alto);
        for (int i = 0; i < ancho * alto; i++) {
            b.Entero(static_cast<int32_t>(palabra));
        }
        return b;
    }

    std::string raizAnterior;
    std::string raiz;
    // Declared before the world, so it is built earlier and destroyed later, and is there for the
    // world's whole life. Tests look in its cajas for the messages a load has shown.
    CEscritorioPrueba escritorio;
    CMundo mundo;
};

// --- logic map ---

TEST_F(FicherosEscenarioTest, LogicMapCellsGoIntoBothWordsWithTheTerrainFromTheTopBits) {
    // The terrain type sits above kBitTerreno and the flags below it, so one word carries both and
    // the test can tell whether either is lost.
    const uint32_t bosque = (BOSQUE_CERRADO << kBitTerreno) | FLAG_NOPASABLE;
    const uint32_t agua = AGUA_PROFUNDA << kBitTerreno;
    CBytes b;
    b.Entero(3).Entero(2);
    // Cells go row by row, x fastest: with a width of 3, the word at index 1 is cell (1, 0) and
    // the one at index 5 is cell (2, 1). Unequal sides make swapped axes show up.
    for (uint32_t palabra : {0u, bosque, 0u, 0u, 0u, agua}) {
        b.Entero(static_cast<int32_t>(palabra));
    }
    ASSERT_EQ(CargarMapa(b), 0);
    CMapaLogico& mapa = mundo.DarMapa();
    EXPECT_EQ(mapa.DarAncho(), 3);
    EXPECT_EQ(mapa.DarAlto(), 2);
    EXPECT_EQ(mapa.DarCasilla(1, 0).palabra[0], bosque);
    EXPECT_EQ(mapa.DarCasilla(1, 0).palabra[1], bosque);
    EXPECT_EQ(mapa.DarTerreno(1, 0), BOSQUE_CERRADO);
    EXPECT_EQ(mapa.DarTerreno(2, 1), AGUA_PROFUNDA);
    EXPECT_EQ(mapa.DarTerreno(0, 1), NORMAL);
}

TEST_F(FicherosEscenarioTest, LogicMapSizesTheFileCannotHoldAreRefusedBeforeTheMapIsMade) {
    struct TCaso {
        const char* nombre;
        CBytes bytes;
    };
    CBytes corto = Mapa(4, 4);
    // One byte less than the 72 that a 4 x 4 map needs, so the last cell is incomplete.
    corto.bytes.resize(corto.bytes.size() - 1);
    // The huge size asks for 10,000,000,000 cells, more than 32 bits can count, so a product that
    // wrapped could look small. The negative width is followed by 24 bytes, as many as 3 x 2 cells
    // take, so that file is not merely too short.
    const TCaso casos[] = {
        {"huge size, no cells", CBytes().Entero(100000).Entero(100000)},
        {"negative width", CBytes().Entero(-3).Entero(2).Ceros(24)},
        {"zero height", CBytes().Entero(3).Entero(0)},
        {"one byte short", corto},
        {"no size", CBytes().Entero(3)},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(CargarMapa(caso.bytes), 1);
        // The cases share one world without a reset, so a map made by one of them would also show
        // in those after it.
        EXPECT_FALSE(mundo.DarMapa().EstaInicializado());
    }
    // A file that does not exist gives the same result as a damaged one.
    EXPECT_EQ(mundo.CargarMapaLogico((raiz + "/missing.log").c_str()), 1);
}

// --- meadows ---

class PraderasTest : public FicherosEscenarioTest {
protected:
    // The meadow load checks areas against the map and changes its cells, so a map has to be
    // loaded first. Its cells carry two flags so that a test can see them survive the change of
    // terrain.
    void SetUp() override {
        FicherosEscenarioTest::SetUp();
        ASSERT_EQ(CargarMapa(Mapa(8, 8, FLAG_CONSTRUIBLE | FLAG_PLANO)), 0);
    }
    // A .PRA file's header of that version; version 3 names the model.
    static CBytes Cabecera(int32_t version, const std::string& modelo = "") {
        CBytes b;
        // The magic is lower case here and upper case in the scenario tests further down; both
        // load.
        b.Texto(".pra").Entero(version);
        // The model's length is a full 32-bit word, unlike the length byte of an area's name. For
        // the other versions the modelo argument is not written.
        if (version == 3) {
            b.Entero(static_cast<int32_t>(modelo.size())).Texto(modelo);
        }
        return b;
    }
    // An area of columnas x filas at the origin with the cells given.
    static void Zona(CBytes* b, int ox, int oz, int columnas, int filas,
                     const std::vector<std::pair<int, int>>& celdas) {
        // The cell count comes first, ahead of the origin, the size and the name; the cells follow
        // the name.
        b->Entero(static_cast<int32_t>(celdas.size())).Entero(ox).Entero(oz);
        b->Entero(columnas).Entero(filas).Nombre("Hierba");
        for (const auto& [x, z] : celdas) {
            // A cell takes 19 bytes: x, z, model, base height and three colour bytes. Its x and z
            // are map coordinates, not offsets in the area: an area at (1, 2) of 3 x 2 cells spans
            // x 1 to 3 and z 2 to 3.
            b->Entero(x).Entero(z).Entero(7).Float(0.5f).Byte(1).Byte(2).Byte(3);
        }
    }
    void TearDown() override {
        // The base class unloads the world while the scenery is still attached. The pointer is
        // cleared afterwards because escenario belongs to this derived class and is destroyed
        // before the world in the base.
        FicherosEscenarioTest::TearDown();
        mundo.PonerEscenarioVisual(nullptr);
    }
    int Cargar(const CBytes& b) { return mundo.CargarPraderas(Ruta("prados.pra", b).c_str()); }
    // The world gets a scenery with a visual meadow and an effect manager.
    void ConEscenario() {
        // Not part of SetUp, so that the tests which do not call it load their meadows with no
        // scenery at all.
        escenario.diario = &diario;
        escenario.praderaVisual = &praderaVisual;
        escenario.efectos = &efectos;
        mundo.PonerEscenarioVisual(&escenario);
    }

    TDiario diario;
    CPraderaVisualPrueba praderaVisual;
    CGestorEfectosPrueba efectos;
    CEscenarioVisualPrueba escenario;
};

TEST_F(PraderasTest, AreasKeepTheirOrderAndTheirCellsTurnMeadowKeepingTheFlags) {
    CBytes b = Cabecera(2);
    b.Entero(2);
    Zona(&b, 1, 2, 3, 2, {{1, 2}, {3, 3}});
    Zona(&b, 5, 5, 2, 2, {{6, 5}});
    ASSERT_EQ(Cargar(b), 0);
    // Version 2 has no model in its header, so the world falls back on this name.
    EXPECT_STREQ(mundo.DarModeloPraderas(), "Pradera_2");
    ASSERT_EQ(mundo.DarPraderas().DarNumElementos(), 2);
    CZonaPradera* primera = mundo.DarPraderas()[0];
    EXPECT_EQ(primera->DarIndice(), 0);
    EXPECT_EQ(mundo.DarPraderas()[1]->DarIndice(), 1);
    EXPECT_EQ(primera->DarColumnas(), 3);
    EXPECT_EQ(primera->DarFilas(), 2);
    // (3, 3) is the last cell the first area can hold. (2, 2) lies inside the area too but is not
    // listed in the file, so it stays 0 and its terrain does not change.
    EXPECT_EQ(primera->DarCelda(3, 3), kCeldaPraderaIntacta);
    EXPECT_EQ(primera->DarCelda(2, 2), 0);
    const CMapaLogico& mapa = mundo.DarMapa();
    // Both words of the cell take the new terrain and keep the flags the map was loaded with.
    for (int palabra = 0; palabra < 2; palabra++) {
        EXPECT_EQ(mapa.DarCasilla(3, 3).palabra[palabra],
                  PonerTipoTerreno(FLAG_CONSTRUIBLE | FLAG_PLANO, PRADERA));
    }
    EXPECT_EQ(mapa.DarTerreno(6, 5), PRADERA);
    EXPECT_EQ(mapa.DarTerreno(2, 2), NORMAL);
}

TEST_F(PraderasTest, VersionThreeNamesItsModelUpToItsFirstZero) {
    // The explicit length is needed: without it the string would end at the zero. The file says 8
    // characters, five letters, a zero and two more, and the name stops after the fifth.
    CBytes b = Cabecera(3, std::string("Trigo\0xx", 8));
    b.Entero(0);
    ASSERT_EQ(Cargar(b), 0);
    EXPECT_STREQ(mundo.DarModeloPraderas(), "Trigo");
}

TEST_F(PraderasTest, AnotherMagicOrVersionIsNoMeadowFileAndReadsNothing) {
    CBytes otraMagia;
    otraMagia.Texto(".PRX").Entero(2).Entero(1);
    CBytes otraVersion = Cabecera(4);
    otraVersion.Entero(1);
    // All three give 0, the result of a good load, and not 1: a file that is not recognised counts
    // as having no meadows. The first two announce an area that is not there, which would fail if
    // the reading went on; the last ends inside the magic.
    for (const CBytes& b : {otraMagia, otraVersion, CBytes().Texto(".P")}) {
        EXPECT_EQ(Cargar(b), 0);
        EXPECT_EQ(mundo.DarPraderas().DarNumElementos(), 0);
        EXPECT_STREQ(mundo.DarModeloPraderas(), "");
    }
}

TEST_F(PraderasTest, TheSceneryLoadsTheModelTakesEachGrassCellAndLendsTheAreasItsServices) {
    ConEscenario();
    CBytes b = Cabecera(3, "Trigo");
    b.Entero(2);
    Zona(&b, 1, 2, 3, 2, {{1, 2}, {3, 3}});
    Zona(&b, 5, 5, 2, 2, {{6, 5}});
    ASSERT_EQ(Cargar(b), 0);
    // One single entry: the graphics are loaded once for the file and not once per area.
    EXPECT_EQ(diario, TDiario{"graficos praderas Trigo"});
    const std::pair<int, int> celdas[] = {{1, 2}, {3, 3}, {6, 5}};
    ASSERT_EQ(escenario.hierbas.size(), std::size(celdas));
    // The cells reach the scenery in file order, through the first area and then the second.
    for (size_t i = 0; i < escenario.hierbas.size(); i++) {
        SCOPED_TRACE(i);
        const CEscenarioVisualPrueba::THierbaEn& hierba = escenario.hierbas[i];
        EXPECT_EQ(std::make_pair(hierba.x, hierba.z), celdas[i]);
        EXPECT_EQ(hierba.hierba.modelo, 7);
        EXPECT_FLOAT_EQ(hierba.hierba.alturaBase, 0.5f);
        // The file's bytes 1, 2, 3 are blue, red and green.
        EXPECT_EQ(hierba.hierba.color[0], 1);
        EXPECT_EQ(hierba.hierba.color[1], 3);
        EXPECT_EQ(hierba.hierba.color[2], 2);
        EXPECT_TRUE(hierba.hierba.extender);
    }
    // Each area draws with the scenery's services and has started its fire.
    ASSERT_EQ(mundo.DarPraderas().DarNumElementos(), 2);
    for (int i = 0; i < 2; i++) {
        CZonaPradera* zona = mundo.DarPraderas()[i];
        EXPECT_EQ(zona->DarPraderaVisual(), &praderaVisual);
        EXPECT_EQ(zona->DarGestorEfectos(), &efectos);
        // The first area holds effect 1 and the second effect 2, so each has started one of its
        // own, in order.
        EXPECT_EQ(zona->DarEfecto(), i + 1);
    }
}

TEST_F(PraderasTest, AFailingGraphicsLoadIsTheResultAndNoAreaIsRead) {
    ConEscenario();
    // A value other than the usual 1 shows that the scenery's own result is handed back and not
    // replaced by a general failure.
    escenario.resultadoPraderas = 4;
    CBytes b = Cabecera(2);
    b.Entero(1);
    Zona(&b, 1, 2, 3, 2, {{1, 2}});
    EXPECT_EQ(Cargar(b), 4);
    EXPECT_EQ(diario, TDiario{"graficos praderas Pradera_2"});
    EXPECT_EQ(mundo.DarPraderas().DarNumElementos(), 0);
    EXPECT_TRUE(escenario.hierbas.empty());
    // The cell is still as the map file left it, so the failure came before any change to the
    // terrain.
    EXPECT_EQ(mundo.DarMapa().DarTerreno(1, 2), NORMAL);
}

TEST_F(PraderasTest, DamagedFilesFail) {
    struct TCaso {
        const char* nombre;
        CBytes bytes;
    };
    // Takes the header by value, so each case extends a copy of its own.
    auto conZona = [](CBytes b, int ox, int oz, int columnas, int filas,
                      const std::vector<std::pair<int, int>>& celdas) {
        b.Entero(1);
        Zona(&b, ox, oz, columnas, filas, celdas);
        return b;
    };
    CBytes truncado = conZona(Cabecera(2), 0, 0, 2, 2, {{0, 0}, {1, 1}});
    // Cuts two of the last cell's three colour bytes; everything before them is complete.
    truncado.bytes.resize(truncado.bytes.size() - 2);
    // This file and the two after it are complete apart from the name, with an area count of 0. No
    // scenery is attached either, so the failure comes from the name and not from a graphics load.
    CBytes modeloLargo = Cabecera(3, std::string(300, 'a'));
    modeloLargo.Entero(0);
    CBytes modeloFuera = Cabecera(3, "..\\..\\Modelo");
    modeloFuera.Entero(0);
    CBytes modeloAbsoluto = Cabecera(3, "/etc/x");
    modeloAbsoluto.Entero(0);
    // The first three cases differ only in their bounds: two columns from 0 leave no x of 2, and
    // columns 6 to 9 do not fit a map of 8. The areas outside the map list no cells, so the area
    // itself is what is refused.
    const TCaso casos[] = {
        {"cell outside its area", conZona(Cabecera(2), 0, 0, 2, 2, {{2, 0}})},
        {"area outside the map", conZona(Cabecera(2), 6, 6, 4, 1, {})},
        {"negative origin", conZona(Cabecera(2), -1, 0, 1, 1, {})},
        {"area count beyond the file", CBytes(Cabecera(2)).Entero(1000000)},
        {"truncated cell", truncado},
        {"model name over 255 bytes", modeloLargo},
        {"model name climbing out", modeloFuera},
        {"absolute model name", modeloAbsoluto},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(Cargar(caso.bytes), 1);
    }
}

// --- walls ---

class MurallasTest : public FicherosEscenarioTest {
protected:
    // The tests read the loaded fortresses from the map, so there has to be one before the wall
    // file is loaded.
    void SetUp() override {
        FicherosEscenarioTest::SetUp();
        ASSERT_EQ(CargarMapa(Mapa(12, 12)), 0);
    }
    // A gate or section chunk with one face.
    static CBytes Seccion(int32_t id, bool puerta, float x) {
        CBytes b;
        b.Entero(id);
        // Four corners at height 3, two units wide and one deep. The float after them is the walk
        // height.
        b.Punto3(x, 3, 0).Punto3(x + 2, 3, 0).Punto3(x + 2, 3, 1).Punto3(x, 3, 1);
        b.Float(2.5f);
        // The same four bytes serve both kinds: an orientation for a section and an integer for a
        // gate. The first wall test expects a gate's orientation to stay 0, so this word must not
        // end up there.
        if (puerta) {
            b.Entero(99);
        } else {
            b.Float(1.5f);
        }
        b.Entero(1).Punto3(x, 0, 0).Punto3(x + 2, 0, 0).Punto3(x + 2, 3, 0).Punto3(x, 3, 0);
        return CBytes().Bloque(b);
    }
    static CBytes Enlace(int32_t valor, int32_t a, int32_t b) {
        CBytes r;
        // The four points are the link's two ends and its two entries. a is the section that owns
        // the link and b the one it leads to; a b of -1 makes it an open end.
        r.Entero(valor).Entero(a).Entero(b).Punto(1, 1).Punto(4, 5).Punto(7, 7).Punto(8, 8);
        return r;
    }
    static CBytes Segmento(int32_t idMuralla, float ax, float bx) {
        CBytes r;
        r.Entero(0).Punto(ax, 0.5f).Punto(bx, 0.5f).Entero(idMuralla);
        r.Float(0.25f).Float(0.75f).Punto(9, 9).Float(0);
        return r;
    }
    static CBytes EnlaceSegmentos(uint8_t lado, int32_t id, int32_t a, int32_t b) {
        // A lado of 1 means end A of segment a, and 0 its end B. Segment b is joined at that end,
        // and id names the section found there. The indices count the segments in file order.
        return CBytes().Byte(lado).Entero(id).Entero(a).Entero(b);
    }
    // One fortress: gate 10, section 20, a link 20 -> 10 and an open end from 10, two segments
    // of section 20 and one of no section, and the segment links given.
    static CBytes Fortaleza(const std::vector<CBytes>& enlacesSegmentos) {
        CBytes c;
        // The explicit 7 keeps the terminating zero, so the name is written with a length of 7 and
        // its zero included.
        c.Nombre(std::string("Fuerte", 7)).Punto(1, 2).Punto(6, 5);
        // The counts come ahead of the parts and have to match what is appended below: 2 links, 3
        // segments and the segment links given. The two ones, here and on the next line, cover the
        // gate and the section.
        c.Entero(1).Entero(2).Entero(3).Entero(static_cast<int32_t>(enlacesSegmentos.size()));
        c.Entero(1).Ceros(20);
        c.Anyadir(Seccion(10, true, 0)).Anyadir(Seccion(20, false, 4));
        for (const CBytes& parte : {Enlace(5, 20, 10), Enlace(6, 10, -1), Segmento(20, 4, 6),
                                    Segmento(20, 6, 8), Segmento(77, 0, 1)}) {
            c.Anyadir(parte);
        }
        for (const CBytes& parte : enlacesSegmentos) {
            c.Anyadir(parte);
        }
        return CBytes().Entero(1).Bloque(c);
    }
    int Cargar(const CBytes& b) { return mundo.CargarMurallas(Ruta("muros.mur", b).c_str()); }
};

TEST_F(MurallasTest, AFortressHasItsGatesFirstItsFacesLinksAndOneOpenEnd) {
    // The first link joins segment 1 to end A of segment 0, with section 20 there. The second
    // joins segment 0 to end B of segment 1, with gate 10 there.
    ASSERT_EQ(Cargar(Fortaleza({EnlaceSegmentos(1, 20, 0, 1), EnlaceSegmentos(0, 10, 1, 0)})), 0);
    ASSERT_EQ(mundo.DarMapa().DarFortalezas().DarNumElementos(), 1);
    CFortaleza* fortaleza = mundo.DarMapa().DarFortalezas()[0];
    EXPECT_STREQ(fortaleza->DarNombre(), "Fuerte");
    EXPECT_EQ(fortaleza->indice, 0);
    // The file gives the points (1, 2) and (6, 5). The first corner of the outline takes x from
    // the first point and z from the second, which gives (1, 5).
    EXPECT_EQ(fortaleza->contorno[0].x, 1);
    EXPECT_EQ(fortaleza->contorno[0].z, 5);
    ASSERT_EQ(fortaleza->murallas.DarNumElementos(), 2);
    CMuralla* puerta = fortaleza->murallas[0];
    CMuralla* muralla = fortaleza->murallas[1];
    EXPECT_EQ(puerta->id, 10);
    EXPECT_EQ(puerta->tipo, MURALLA_PUERTA);
    EXPECT_EQ(puerta->orientacion, 0.0f);
    EXPECT_EQ(muralla->tipo, MURALLA_NORMAL);
    EXPECT_EQ(muralla->orientacion, 1.5f);
    EXPECT_EQ(muralla->alturaPaseo, 2.5f);
    EXPECT_EQ(muralla->esquinas[2].z, 1.0f);
    // One face from each of the two walls: the fortress lists them all, and each wall lists its
    // own.
    EXPECT_EQ(fortaleza->caras.DarNumElementos(), 2);
    ASSERT_EQ(muralla->caras.DarNumElementos(), 1);
    EXPECT_EQ(muralla->caras[0]->fortaleza, fortaleza);

    ASSERT_EQ(muralla->accesos.DarNumElementos(), 1);
    TAccesoMuralla* acceso = muralla->accesos[0];
    EXPECT_EQ(acceso->tipo, 5);
    EXPECT_EQ(acceso->otraMuralla, puerta);
    // The difference between the link's ends, (4, 5) - (1, 1) = (3, 4), with its length of 5 kept.
    EXPECT_EQ(acceso->direccion.x, 3.0f);
    EXPECT_EQ(acceso->direccion.z, 4.0f);
    EXPECT_EQ(acceso->entradas[1].x, 8.0f);
    // The link with -1 still belongs to its gate, but has no other section and is listed among the
    // fortress's exits as well.
    ASSERT_EQ(fortaleza->salidas.DarNumElementos(), 1);
    EXPECT_EQ(fortaleza->salidas[0]->acceso, puerta->accesos[0]);
    EXPECT_EQ(puerta->accesos[0]->otraMuralla, nullptr);

    // The third segment names section 77, which the fortress does not have, so only two are left.
    ASSERT_EQ(muralla->segmentos.DarNumElementos(), 2);
    CSegmentoMuralla* primero = muralla->segmentos[0];
    CSegmentoMuralla* segundo = muralla->segmentos[1];
    // The segment runs from x 4 to x 6, so the difference is 2 and the direction is scaled to
    // length 1, unlike that of a link.
    EXPECT_EQ(primero->direccion.x, 1.0f);
    EXPECT_EQ(primero->valores[1], 0.75f);
    EXPECT_EQ(primero->pivote.x, 9.0f);
    ASSERT_EQ(primero->segmentosEnA.DarNumElementos(), 1);
    EXPECT_EQ(primero->segmentosEnA[0], segundo);
    EXPECT_EQ(primero->murallaEnA, muralla);
    ASSERT_EQ(segundo->segmentosEnB.DarNumElementos(), 1);
    EXPECT_EQ(segundo->segmentosEnB[0], primero);
    EXPECT_EQ(segundo->murallaEnB, puerta);
}

TEST_F(MurallasTest, ALinkToASegmentWithoutSectionIsLeftOutWithThatSegment) {
    // Index 2 is the segment of the missing section 77. The index is within the file's three
    // segments, so the load succeeds and only the link is dropped.
    ASSERT_EQ(Cargar(Fortaleza({EnlaceSegmentos(1, 20, 0, 2)})), 0);
    CMuralla* muralla = mundo.DarMapa().DarFortalezas()[0]->murallas[1];
    EXPECT_EQ(muralla->segmentos[0]->segmentosEnA.DarNumElementos(), 0);
}

TEST_F(MurallasTest, DamagedFilesFail) {
    struct TCaso {
        const char* nombre;
        CBytes bytes;
    };
    CBytes truncado = Fortaleza({});
    // Three bytes less leave the last segment's final float incomplete and the chunk's size larger
    // than what the file still holds.
    truncado.bytes.resize(truncado.bytes.size() - 3);
    CBytes bloqueCorto = Fortaleza({});
    bloqueCorto.bytes[6] = 40;  // the fortress chunk's size ends inside its contents
    const TCaso casos[] = {
        {"segment index outside", Fortaleza({EnlaceSegmentos(1, 20, 0, 3)})},
        {"negative segment index", Fortaleza({EnlaceSegmentos(1, 20, -1, 0)})},
        {"fortress count beyond the file", CBytes().Entero(5000)},
        {"truncated", truncado},
        {"contents past the chunk", bloqueCorto},
        {"negative count", CBytes().Entero(-1)},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        EXPECT_EQ(Cargar(caso.bytes), 1);
    }
}

// --- obstacles ---

class EsquivablesTest : public FicherosEscenarioTest {
protected:
    void SetUp() override {
        FicherosEscenarioTest::SetUp();
        ASSERT_EQ(CargarMapa(Mapa(30, 30)), 0);
    }
    static CBytes Obstaculos(int32_t version) {
        CBytes b;
        b.Entero(version).Entero(2);
        // After the type and the centre come four floats, which makes 28 bytes per obstacle. For
        // the box the third is mitadZ and the fourth the angle.
        b.Entero(OBSTACULO_CAJA).Punto(5, 6).Float(2).Float(1).Float(0.5f).Float(0.25f);
        b.Entero(OBSTACULO_CIRCULO).Punto(25, 25).Float(1).Float(0).Float(0).Float(0);
        return b;
    }
    int Cargar(const CBytes& b, bool partidaGuardada) {
        return mundo.CargarEsquivables(Ruta("obst.esq", b).c_str(), partidaGuardada);
    }
};

TEST_F(EsquivablesTest, ObstaclesTakeTheNextIdsAndEnterTheirSectors) {
    ASSERT_EQ(Cargar(Obstaculos(2), false), 0);
    // Ids follow the file's order from 0 in a world just reset: the box is 0 and the circle 1.
    CObstaculo* caja = mundo.BuscarObstaculo(0);
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->tipo, OBSTACULO_CAJA);
    EXPECT_EQ(caja->centro.z, 6.0f);
    EXPECT_EQ(caja->mitadZ, 0.5f);
    EXPECT_EQ(caja->angulo, 0.25f);
    // The file holds no owner, so a loaded obstacle has -1.
    EXPECT_EQ(caja->duenyo, -1);
    EXPECT_EQ(mundo.BuscarObstaculo(1)->centro.x, 25.0f);
    EXPECT_EQ(mundo.DarObstaculos().DarNumElementos(), 2);
    EXPECT_EQ(mundo.DarMapa().BuscarObstaculoEnPunto(CrearVector2D(5, 6)), caja);
}

TEST_F(EsquivablesTest, ASavedGameIndexesTheObstaclesWithoutSectors) {
    ASSERT_EQ(Cargar(Obstaculos(2), true), 0);
    // The table by id is filled in both modes. With a saved game the world's own list and the
    // map's sectors stay empty, so an obstacle is found by its id but not by a point.
    EXPECT_EQ(mundo.DarTablaObstaculos().DarNumElementos(), 2);
    EXPECT_EQ(mundo.DarObstaculos().DarNumElementos(), 0);
    EXPECT_EQ(mundo.DarMapa().BuscarObstaculoEnPunto(CrearVector2D(5, 6)), nullptr);
}

TEST_F(EsquivablesTest, OtherVersionsLoadNothingAndDamagedFilesFail) {
    // Another version is not an error: the result is 0 and nothing is read.
    EXPECT_EQ(Cargar(Obstaculos(1), false), 0);
    EXPECT_EQ(mundo.DarTablaObstaculos().DarNumElementos(), 0);
    CBytes truncado = Obstaculos(2);
    truncado.bytes.pop_back();
    EXPECT_EQ(Cargar(truncado, false), 1);
    // At 28 bytes each, 1 << 30 obstacles would need far more than 32 bits can count, so the count
    // has to be refused without relying on a wrapped product.
    EXPECT_EQ(Cargar(CBytes().Entero(2).Entero(1 << 30), false), 1);
    EXPECT_EQ(Cargar(CBytes().Entero(2).Entero(-1), false), 1);
    // An empty file fails here, whereas a meadow file too short for its magic counts as loaded.
    EXPECT_EQ(Cargar(CBytes(), false), 1);
}

// --- the whole scenario ---

class CargaEscenarioTest : public FicherosEscenarioTest {
protected:
    static CBytes Muros() {
        // The smallest fortress: a name, two points, and 20 zero bytes where the five counts go,
        // so no part follows. The other 20 are the same zero bytes that Fortaleza writes after its
        // counts.
        return CBytes().Entero(1).Bloque(
            CBytes().Nombre("F").Punto(0, 0).Punto(2, 2).Ceros(20).Ceros(20));
    }
};

TEST_F(CargaEscenarioTest, NoFilesNamedStillBuildsThePathFinders) {
    // An empty slot is a step left out and not a failure, so the load reaches its end without a
    // message.
    EXPECT_EQ(mundo.CargarFicherosEscenario(false), 0);
    EXPECT_TRUE(mundo.DarGestorCaminos().EstaInicializado());
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(CargaEscenarioTest, AFailingVisualTerrainIsToldAndTheMapLoadsAfterIt) {
    CEscenarioVisualPrueba visual;
    visual.terrenoCargable = false;
    mundo.PonerEscenarioVisual(&visual);
    // Only the name is set and no file is written, because the test scenery just records what it
    // is asked to load.
    std::strcpy(mundo.DarFicheroEscenario(ESCENARIO_VISUAL), "Terreno.ter");
    Nombrar(ESCENARIO_LOGICO, "Mapa.log", Mapa(12, 12));
    Nombrar(ESCENARIO_MURALLAS, "Muros.mur", Muros());
    // The failure is shown in a message but does not stay as the result, since map steps that
    // succeed come after it.
    EXPECT_EQ(mundo.CargarFicherosEscenario(false), 0);
    EXPECT_EQ(visual.cargado, "Terreno.ter");
    EXPECT_TRUE(escritorio.HayCaja("Error cargando el escenario visual"));
    EXPECT_EQ(mundo.DarMapa().DarAncho(), 12);
    EXPECT_EQ(mundo.DarMapa().DarFortalezas().DarNumElementos(), 1);
    EXPECT_TRUE(mundo.DarGestorCaminos().EstaInicializado());
    // The scenery is a local of this test, while TearDown still unloads the world after the body
    // ends, so it has to be detached here.
    mundo.PonerEscenarioVisual(nullptr);
}

TEST_F(CargaEscenarioTest, AFogMapTheSceneryCannotReadIsToldAndTheMapLoadsAfterIt) {
    CEscenarioVisualPrueba visual;
    visual.resultadoNiebla = 1;
    mundo.PonerEscenarioVisual(&visual);
    std::strcpy(mundo.DarFicheroEscenario(ESCENARIO_NIEBLA), "Mapa.nie");
    Nombrar(ESCENARIO_LOGICO, "Mapa.log", Mapa(12, 12));
    EXPECT_EQ(mundo.CargarFicherosEscenario(false), 0);
    EXPECT_EQ(visual.niebla, "Mapa.nie");
    EXPECT_TRUE(escritorio.HayCaja("El mapa de niebla no se pudo cargar"));
    // Exactly one message: the fog is reported and no later step adds another.
    EXPECT_EQ(escritorio.cajas.size(), 1u);
    EXPECT_TRUE(mundo.DarGestorCaminos().EstaInicializado());
    mundo.PonerEscenarioVisual(nullptr);
}

TEST_F(CargaEscenarioTest, AFailingVisualStepWithNoMapStepAfterItIsTheResult) {
    CEscenarioVisualPrueba visual;
    visual.terrenoCargable = false;
    mundo.PonerEscenarioVisual(&visual);
    std::strcpy(mundo.DarFicheroEscenario(ESCENARIO_VISUAL), "Terreno.ter");
    // The same failure as with a map after it, but here no later step replaces the result, so it
    // is 1 and the path finders are not built.
    EXPECT_EQ(mundo.CargarFicherosEscenario(false), 1);
    EXPECT_FALSE(mundo.DarGestorCaminos().EstaInicializado());
    mundo.PonerEscenarioVisual(nullptr);
}

TEST_F(CargaEscenarioTest, AFailingMapFileEndsTheLoadAfterItsMessage) {
    struct TCaso {
        TFicheroEscenario fichero;
        const char* mensaje;
        CBytes bytes;
    };
    // Each holds a count its file cannot hold.
    const CBytes cuentaGrande = CBytes().Entero(2).Entero(99);
    // The same two words fail in three formats: as a map they are 2 x 99 cells with none given, as
    // walls 2 fortresses with no chunk, and as obstacles version 2 with 99 missing records.
    const TCaso casos[] = {
        {ESCENARIO_LOGICO, "El Escenario Logico no se pudo cargar", cuentaGrande},
        {ESCENARIO_PRADERAS, "El fichero de praderas Malo.bin no se pudo cargar",
         CBytes().Texto(".PRA").Entero(2).Entero(99)},
        {ESCENARIO_MURALLAS, "El fichero de murallas no se pudo cargar", cuentaGrande},
        {ESCENARIO_ESQUIVABLES, "El fichero de esquivables no se pudo cargar", cuentaGrande},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.mensaje);
        // A reset for each case, so that file names, map and path finders from the one before
        // cannot affect its result.
        ASSERT_EQ(mundo.Reiniciar(), 0);
        escritorio.cajas.clear();
        Nombrar(ESCENARIO_LOGICO, "Mapa.log", Mapa(12, 12));
        Nombrar(ESCENARIO_ESQUIVABLES, "Obst.esq", CBytes().Entero(2).Entero(0));
        // Has to come after the good files: for the map and the obstacles it replaces the name
        // just set, and for the meadows and walls it fills an empty slot.
        Nombrar(caso.fichero, "Malo.bin", caso.bytes);
        EXPECT_EQ(mundo.CargarFicherosEscenario(false), 1);
        EXPECT_TRUE(escritorio.HayCaja(caso.mensaje));
        EXPECT_EQ(escritorio.cajas.size(), 1u);
        EXPECT_FALSE(mundo.DarGestorCaminos().EstaInicializado());
    }
}

TEST_F(CargaEscenarioTest, NamesOutsideTheDataRootAreRefused) {
    // The file is there and well formed, and CargarMapaLogico takes such a full path when called
    // directly. The refusal therefore comes from the form of the name in the slot, even when it
    // leads into the root.
    const std::string fuera = Ruta("Mapa.log", Mapa(4, 4));
    for (const std::string& nombre : {fuera, std::string("..\\Mapa.log")}) {
        SCOPED_TRACE(nombre);
        escritorio.cajas.clear();
        std::strcpy(mundo.DarFicheroEscenario(ESCENARIO_LOGICO), nombre.c_str());
        EXPECT_EQ(mundo.CargarFicherosEscenario(false), 1);
        EXPECT_TRUE(escritorio.HayCaja("El Escenario Logico no se pudo cargar"));
        EXPECT_FALSE(mundo.DarMapa().EstaInicializado());
    }
}

TEST_F(CargaEscenarioTest, TheMeadowIsAppliedBeforeTheMapsPassesAndTheObstaclesLast) {
    Nombrar(ESCENARIO_LOGICO, "Mapa.log", Mapa(12, 12, FLAG_PLANO));
    CBytes prado;
    prado.Texto(".PRA").Entero(2).Entero(1);
    // One area with one cell: the count, the origin (3, 3), a size of 1 x 1 and the name. The cell
    // that follows has to be (3, 3), the only one the area can hold.
    prado.Entero(1).Entero(3).Entero(3).Entero(1).Entero(1).Nombre("Hierba");
    prado.Entero(3).Entero(3).Entero(0).Float(0).Byte(0).Byte(0).Byte(0);
    Nombrar(ESCENARIO_PRADERAS, "Prado.pra", prado);
    Nombrar(ESCENARIO_ESQUIVABLES, "Obst.esq",
            CBytes().Entero(2).Entero(1).Entero(0).Punto(6, 6).Float(1).Ceros(12));
    // The steps depend on each other: the meadow needs the map loaded, and the passes over the map
    // must find the meadow's terrain already in its cells.
    ASSERT_EQ(mundo.CargarFicherosEscenario(false), 0);
    // The second word of a meadow cell is not derived again by the passes.
    EXPECT_EQ(DarTipoTerreno(mundo.DarMapa().DarCasilla(3, 3).palabra[1]), PRADERA);
    EXPECT_EQ(mundo.DarPraderas().DarNumElementos(), 1);
    EXPECT_EQ(mundo.DarObstaculos().DarNumElementos(), 1);
    EXPECT_TRUE(escritorio.cajas.empty());
}

}  // namespace
