// The world's meadows and reduced logic map: the saved blocks that hold them, which must give the
// same bytes after a load and a save, the summary the mission load makes right after the logic
// map, and its debug view.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/SistemaFicheros.h"
#include "combat/AvisoFuegoTropas.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "map/EnteCasilla.h"
#include "map/MapaLogicoReducido.h"
#include "map/ZonaPradera.h"
#include "orders/Aleatorio.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/map/ContextoGrabador.h"
#include "tests/world/MundoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/FicheroPraderas.h"

namespace {

namespace fs = std::filesystem;
using prueba::TBytesArchivo;

constexpr int kAncho = 5;
constexpr int kAlto = 4;
constexpr int32_t kVidaPradera = 1000;
constexpr uint32_t kColorBloqueNormal = 0x7FC0C000;

// Bytes of a scenario file or a saved block, little-endian, field by field.
class CBytesPrueba {
public:
    CBytesPrueba& Entero(int32_t valor) {
        prueba::Anyadir32(&bytes, static_cast<uint32_t>(valor));
        return *this;
    }
    CBytesPrueba& Byte(uint8_t valor) {
        bytes.push_back(valor);
        return *this;
    }
    CBytesPrueba& Texto(const std::string& texto) {
        bytes.insert(bytes.end(), texto.begin(), texto.end());
        return *this;
    }

    TBytesArchivo bytes;
};

// A logic map of kAncho x kAlto cells, plain but for one blocked cell at (4, 3).
CBytesPrueba MapaLogico() {
    CBytesPrueba b;
    b.Entero(kAncho).Entero(kAlto);
    for (int z = 0; z < kAlto; z++) {
        for (int x = 0; x < kAncho; x++) {
            const uint32_t tipo = x == 4 && z == 3 ? BLOQUEADO : NORMAL;
            b.Entero(static_cast<int32_t>(PonerTipoTerreno(FLAG_PLANO, tipo)));
        }
    }
    return b;
}

// A version 3 meadow file with the model "Trigo": a 2 x 2 area at (0, 0) with three grass cells
// and a 1 x 1 area at (3, 2).
CBytesPrueba Praderas() {
    CBytesPrueba b;
    b.Texto(".PRA").Entero(3).Entero(5).Texto("Trigo").Entero(2);
    auto zona = [&b](int ox, int oz, int columnas, int filas,
                     const std::vector<std::pair<int, int>>& celdas) {
        b.Entero(static_cast<int32_t>(celdas.size())).Entero(ox).Entero(oz);
        b.Entero(columnas).Entero(filas).Byte(7).Texto("PRADERA");
        for (const auto& [x, z] : celdas) {
            b.Entero(x).Entero(z).Entero(0).Entero(0).Byte(0).Byte(0).Byte(0);
        }
    };
    zona(0, 0, 2, 2, {{0, 0}, {1, 0}, {1, 1}});
    zona(3, 2, 1, 1, {{3, 2}});
    return b;
}

// A world with recording services over a data root of the test's own, in which the grass
// definition "PRADERA" is registered.
class PraderasMundoTest : public MundoPrueba {
protected:
    void SetUp() override {
        ASSERT_EQ(ReiniciarDefiniciones(), 0);
        TDefUnidad* definicion = CrearDefinicion<TDefUnidad>();
        std::strcpy(definicion->tipo, "PRADERA");
        definicion->vida = kVidaPradera;
        DarListaDefUnidades()->Anyadir(definicion);
        raizAnterior = DarRaizDatos();
        raiz = prueba::RutaTemporal("praderas", Nombre());
        fs::create_directories(raiz);
        PonerRaizDatos(raiz.c_str());
        PonerSemillaAleatorio(77);
        MundoPrueba::SetUp();
    }
    void TearDown() override {
        MundoPrueba::TearDown();
        otro.Descargar();
        PonerRaizDatos(raizAnterior.c_str());
        fs::remove_all(raiz);
        LiberarDefiniciones();
    }
    static const char* Nombre() {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    // Writes the file under the root and names it in the world's scenario slot.
    void Nombrar(TFicheroEscenario fichero, const char* nombre, const CBytesPrueba& contenido) {
        prueba::Escribir(raiz + "/" + nombre, contenido.bytes);
        std::strcpy(mundo.DarFicheroEscenario(fichero), nombre);
    }
    // The mission's map and meadows loaded as a mission load reads them.
    void CargarEscenario() {
        Nombrar(ESCENARIO_LOGICO, "Mapa.log", MapaLogico());
        Nombrar(ESCENARIO_PRADERAS, "Prados.pra", Praderas());
        ASSERT_EQ(mundo.CargarFicherosEscenario(false), 0);
    }

    // One of the world's blocks saved from, or loaded into, a world.
    using TBloque = int (CMundo::*)(CArchivo*, CContextoSerializacion*);
    TBytesArchivo Guardar(CMundo* de, TBloque bloque) {
        const std::string ruta = raiz + "/bloque.sav";
        CContextoSerializacion contexto;
        contexto.PonerMundo(de);
        auto pasar = [&](CArchivo* archivo) { return (de->*bloque)(archivo, &contexto); };
        EXPECT_EQ(prueba::Pasar(ruta, true, pasar), 0);
        return prueba::Leer(ruta);
    }
    int Cargar(CMundo* en, TBloque bloque, const TBytesArchivo& bytes) {
        const std::string ruta = raiz + "/bloque.sav";
        prueba::Escribir(ruta, bytes);
        CContextoSerializacion contexto;
        contexto.PonerMundo(en);
        return prueba::Pasar(ruta, false,
                             [&](CArchivo* archivo) { return (en->*bloque)(archivo, &contexto); });
    }
    // A damaged form of a block, named.
    struct TDanyado {
        const char* nombre;
        TBytesArchivo bytes;
    };
    // Each form fails to load into a fresh second world.
    void EsperarFallos(TBloque bloque, const std::vector<TDanyado>& casos) {
        for (const TDanyado& caso : casos) {
            SCOPED_TRACE(caso.nombre);
            EXPECT_EQ(Cargar(Otro(), bloque, caso.bytes), 1);
        }
    }
    // The second world a saved block loads into: reset, its map the same size and empty.
    CMundo* Otro() {
        EXPECT_EQ(otro.Reiniciar(true), 0);
        EXPECT_EQ(otro.DarMapa().Init(&otro, kAncho, kAlto), 0);
        return &otro;
    }

    std::string raizAnterior;
    std::string raiz;
    CMundo otro;
};

// --- meadows ---

TEST_F(PraderasMundoTest, MeadowsComeBackFromTheirBlockAndSaveTheSameBytes) {
    CargarEscenario();
    ASSERT_EQ(mundo.DarPraderas().DarNumElementos(), 2);
    CEnteCasilla* ardiendo = mundo.DarPraderas()[0]->DarEnteCasilla(1, 1, 1);
    ASSERT_NE(ardiendo, nullptr);
    ardiendo->AnyadirFuego(kFuegoArdiendo + 50);
    ardiendo->Encender();
    // The world's tick burns the grass and draws its spread delays.
    mundo.Actualizar();
    mundo.Actualizar();
    ASSERT_NE(ardiendo->DarRetardos(), nullptr);
    const TBytesArchivo guardado = Guardar(&mundo, &CMundo::SerializarPraderas);
    ASSERT_FALSE(guardado.empty());
    EXPECT_EQ(guardado[0], 1);  // there are meadows: the graphics name follows

    // The second world has no scenery: a headless world loads meadows all the same.
    CMundo* cargado = Otro();
    ASSERT_EQ(Cargar(cargado, &CMundo::SerializarPraderas, guardado), 0);
    EXPECT_STREQ(cargado->DarModeloPraderas(), "Trigo");
    CVectorDinamico<CZonaPradera*>& praderas = cargado->DarPraderas();
    ASSERT_EQ(praderas.DarNumElementos(), 2);
    EXPECT_EQ(praderas[1]->DarIndice(), 1);
    EXPECT_EQ(praderas[1]->DarOrigenX(), 3);
    ASSERT_EQ(praderas[0]->DarEntes().DarNumElementos(),
              mundo.DarPraderas()[0]->DarEntes().DarNumElementos());
    const CEnteCasilla* vuelto = praderas[0]->DarEntes()[0];
    EXPECT_EQ(vuelto->DarFuego(), ardiendo->DarFuego());
    EXPECT_EQ(vuelto->DarHandle(), ardiendo->DarHandle());
    // The loaded areas give their grass cells their terrain on the new map.
    EXPECT_EQ(cargado->DarMapa().DarTerreno(3, 2), PRADERA);
    // Troops standing in loaded grass that burns are told, as in grass the scenario made.
    EXPECT_EQ(mundo.DarPraderas()[0]->DarAvisoFuego(), DarAvisoFuegoTropas());
    EXPECT_EQ(praderas[1]->DarAvisoFuego(), DarAvisoFuegoTropas());
    EXPECT_EQ(Guardar(cargado, &CMundo::SerializarPraderas), guardado);
}

TEST_F(PraderasMundoTest, AWorldWithoutMeadowsWritesAnAbsentNameAndNoAreas) {
    const TBytesArchivo vacio = Guardar(&mundo, &CMundo::SerializarPraderas);
    EXPECT_EQ(vacio, (TBytesArchivo{0, 0, 0, 0, 0}));
    // Loading it takes away the meadows a world held, and loads no meadow graphics.
    CargarEscenario();
    diario.clear();
    ASSERT_EQ(Cargar(&mundo, &CMundo::SerializarPraderas, vacio), 0);
    EXPECT_EQ(mundo.DarPraderas().DarNumElementos(), 0);
    EXPECT_STREQ(mundo.DarModeloPraderas(), "");
    EXPECT_TRUE(Filtrar("graficos").empty());
}

TEST_F(PraderasMundoTest, ALoadReloadsTheGraphicsByNameAndPlugsEachAreaInBeforeItsCells) {
    CPraderaVisualPrueba visual;
    CGestorEfectosPrueba efectos;
    visual.diario = &diario;
    efectos.diario = &diario;
    escenario.praderaVisual = &visual;
    escenario.efectos = &efectos;
    CargarEscenario();
    const TBytesArchivo guardado = Guardar(&mundo, &CMundo::SerializarPraderas);
    diario.clear();
    ASSERT_EQ(Cargar(&mundo, &CMundo::SerializarPraderas, guardado), 0);
    // The graphics first; then each area starts its fire and hands back its grass cells' state.
    EXPECT_EQ(diario, (TDiario{"graficos praderas Trigo", "lanzar efecto 16", "restaurar 0 0",
                               "restaurar 1 0", "restaurar 1 1", "lanzar efecto 16",
                               "restaurar 3 2"}));
    for (int i = 0; i < mundo.DarPraderas().DarNumElementos(); i++) {
        EXPECT_EQ(mundo.DarPraderas()[i]->DarPraderaVisual(), &visual);
        EXPECT_EQ(mundo.DarPraderas()[i]->DarGestorEfectos(), &efectos);
    }
    EXPECT_EQ(Guardar(&mundo, &CMundo::SerializarPraderas), guardado);
    mundo.Descargar();
}

TEST_F(PraderasMundoTest, AFailingGraphicsLoadFailsTheSavedGameLoad) {
    CargarEscenario();
    const TBytesArchivo guardado = Guardar(&mundo, &CMundo::SerializarPraderas);
    escenario.resultadoPraderas = 3;
    EXPECT_EQ(Cargar(&mundo, &CMundo::SerializarPraderas, guardado), 3);
    EXPECT_EQ(mundo.DarPraderas().DarNumElementos(), 0);
}

TEST_F(PraderasMundoTest, DamagedMeadowBlocksFail) {
    CargarEscenario();
    const TBytesArchivo bueno = Guardar(&mundo, &CMundo::SerializarPraderas);
    TBytesArchivo truncado = bueno;
    truncado.pop_back();
    // Present, the name as a length byte (length + 1) and its terminated characters, no areas.
    auto conNombre = [](const std::string& nombre) {
        CBytesPrueba b;
        b.Byte(1).Byte(static_cast<uint8_t>(nombre.size() + 1)).Texto(nombre).Byte(0).Entero(0);
        return b.bytes;
    };
    EsperarFallos(&CMundo::SerializarPraderas,
                  {
                      {"nothing", {}},
                      {"truncated", truncado},
                      {"more areas than bytes", CBytesPrueba().Byte(0).Entero(1000000).bytes},
                      {"negative area count", CBytesPrueba().Byte(0).Entero(-1).bytes},
                      {"an area's block cut short",
                       CBytesPrueba().Byte(0).Entero(1).Byte(1).Entero(3).bytes},
                      {"a name climbing out of the meadow folder", conNombre("..\\..\\Trigo")},
                      {"an absolute name", conNombre("/etc/Trigo")},
                  });
    ASSERT_EQ(Cargar(Otro(), &CMundo::SerializarPraderas, conNombre("Trigo")), 0);
    EXPECT_STREQ(otro.DarModeloPraderas(), "Trigo");
}

TEST_F(PraderasMundoTest, AMeadowModelASavedGameCannotHoldIsRefusedWithTheFile) {
    CBytesPrueba b;
    b.Texto(".PRA").Entero(3).Entero(kLongitudMaximaTexto + 1);
    b.Texto(std::string(kLongitudMaximaTexto + 1, 'a')).Entero(0);
    const std::string ruta = raiz + "/Largo.pra";
    prueba::Escribir(ruta, b.bytes);
    EXPECT_EQ(mundo.CargarPraderas(ruta.c_str()), 1);
    EXPECT_TRUE(EsModeloPraderaValido(std::string(kLongitudMaximaTexto, 'a').c_str()));
}

// --- the reduced map ---

TEST_F(PraderasMundoTest, TheMissionLoadSummarisesTheMapRightAfterReadingIt) {
    CargarEscenario();
    const CMapaLogicoReducido* reducido = mundo.DarMapaReducido();
    ASSERT_NE(reducido, nullptr);
    EXPECT_EQ(reducido->DarMapa(), &mundo.DarMapa());
    EXPECT_EQ(reducido->DarFilas(), 3);
    EXPECT_EQ(reducido->DarColumnas(), 2);
    EXPECT_EQ(DarTipoTerreno(reducido->DarBloque(2, 1)), static_cast<uint32_t>(BLOQUEADO));
    // Built from the map as read, before the meadow step marks its cells.
    EXPECT_EQ(DarTipoTerreno(reducido->DarBloque(0, 0)), static_cast<uint32_t>(NORMAL));
    // Unloading frees it; a saved game's load brings its own instead of making one.
    ASSERT_EQ(mundo.Reiniciar(), 0);
    EXPECT_EQ(mundo.DarMapaReducido(), nullptr);
    Nombrar(ESCENARIO_LOGICO, "Mapa.log", MapaLogico());
    ASSERT_EQ(mundo.CargarFicherosEscenario(true), 0);
    EXPECT_EQ(mundo.DarMapaReducido(), nullptr);
}

TEST_F(PraderasMundoTest, TheReducedMapComesBackFromItsBlockAndSavesTheSameBytes) {
    CargarEscenario();
    const TBytesArchivo guardado = Guardar(&mundo, &CMundo::SerializarMapaReducido);
    ASSERT_FALSE(guardado.empty());
    EXPECT_EQ(guardado[0], 1);
    CMundo* cargado = Otro();
    ASSERT_EQ(Cargar(cargado, &CMundo::SerializarMapaReducido, guardado), 0);
    const CMapaLogicoReducido* reducido = cargado->DarMapaReducido();
    ASSERT_NE(reducido, nullptr);
    EXPECT_EQ(reducido->DarMapa(), &cargado->DarMapa());
    EXPECT_EQ(DarTipoTerreno(reducido->DarBloque(2, 1)), static_cast<uint32_t>(BLOQUEADO));
    EXPECT_EQ(Guardar(cargado, &CMundo::SerializarMapaReducido), guardado);

    // A world without one writes only the absent mark, and loading that frees the one held.
    const TBytesArchivo ausente = Guardar(Otro(), &CMundo::SerializarMapaReducido);
    EXPECT_EQ(ausente, TBytesArchivo{0});
    ASSERT_EQ(Cargar(cargado, &CMundo::SerializarMapaReducido, ausente), 0);
    EXPECT_EQ(cargado->DarMapaReducido(), nullptr);
}

TEST_F(PraderasMundoTest, DamagedReducedMapBlocksFail) {
    CargarEscenario();
    TBytesArchivo truncado = Guardar(&mundo, &CMundo::SerializarMapaReducido);
    truncado.pop_back();
    EsperarFallos(&CMundo::SerializarMapaReducido,
                  {
                      {"nothing", {}},
                      {"truncated", truncado},
                      {"present without its block", {1}},
                      {"negative rows",
                       CBytesPrueba().Byte(1).Entero(-2).Entero(1).Entero(0).bytes},
                      {"more words than bytes",
                       CBytesPrueba().Byte(1).Entero(50000).Entero(50000).bytes},
                  });
}

TEST_F(PraderasMundoTest, TheReducedMapIsDrawnOnlyWithTheMapDebugSwitch) {
    CargarEscenario();
    ASSERT_FALSE(mundo.HayEscenarioVisual());
    for (uint32_t depuracion : {0u, uint32_t{DEPURACION_MAPA}}) {
        SCOPED_TRACE(depuracion);
        modo.depuracion = depuracion;
        CContextoGrabador contexto;
        mundo.Render(&contexto);
        // Five of the six blocks are plain ground; the sixth holds the blocked cell.
        EXPECT_EQ(contexto.Contar(3, kColorBloqueNormal), depuracion ? 5 : 0);
    }
}

}  // namespace
