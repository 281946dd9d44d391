// A computer player's explored blocks: a third of a block's cells seen makes it explored, the
// clamped far corner leaves the map's last column and row out, and the saved form loads back
// onto the world's visibility maps or fails cleanly.
#include "ai/analysis/MapaExplorado.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// A 95 x 40 map: 10 x 4 blocks of 10, the last column of blocks 5 cells wide.
constexpr int kAncho = 95;
constexpr int kAlto = 40;

class MapaExploradoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kAncho, kAlto), 0);
        mundo.CrearMapasVisibilidad(false, 2);
        visibilidad = mundo.DarMapaVisibilidad(1);
        ASSERT_NE(visibilidad, nullptr);
        ruta = prueba::RutaTemporal(
            "mapa_explorado",
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        contexto.PonerMundo(&mundo);
    }
    void TearDown() override { mundo.Descargar(); }

    // The first n cells of the block at (x0, z0), column by column, seen with that byte.
    void Ver(int x0, int z0, int n, uint8_t valor = kCeldaVistaAhora | 1) {
        for (int i = 0; i < n; i++) {
            visibilidad->PonerCelda(x0 + i / 10, z0 + i % 10, valor);
        }
    }
    int Pasar(CMapaExplorado* mapa, bool escribir) {
        return prueba::Pasar(ruta, escribir, [&](CArchivo* archivo) {
            return mapa->Serializar(archivo, &contexto);
        });
    }

    CMundo mundo;
    CMapaVisibilidad* visibilidad = nullptr;
    CContextoSerializacion contexto;
    std::string ruta;
    CMapaExplorado explorado;
};

TEST_F(MapaExploradoTest, ABlockIsExploredFromAThirdOfItsCellsSeen) {
    struct TCaso {
        int vistas;
        uint8_t valor;
        bool explorado;
    };
    // Seen now, or fading: any of the low seven bits.
    const TCaso casos[] = {{33, kCeldaVistaAhora | 1, true},
                           {32, kCeldaVistaAhora | 1, false},
                           {33, 3, true},
                           {100, kCeldaVistaAhora, false}};
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(::testing::Message() << caso.vistas << " cells of " << int{caso.valor});
        visibilidad->Reiniciar(true);
        Ver(20, 10, caso.vistas, caso.valor);
        ASSERT_EQ(explorado.Init(10, visibilidad, &mundo.DarMapa()), 0);
        EXPECT_EQ(explorado.EstaExplorado(2, 1), caso.explorado);
        EXPECT_FALSE(explorado.EstaExplorado(1, 1));
        EXPECT_FALSE(explorado.EstaExplorado(2, 0));
    }
}

TEST_F(MapaExploradoTest, TheTableCoversTheMapAndItsLastCellsNeverCount) {
    ASSERT_EQ(explorado.Init(0, visibilidad, &mundo.DarMapa()), 0);
    EXPECT_TRUE(explorado.EstaInicializado());
    EXPECT_EQ(explorado.DarPaso(), 10) << "a step below 1";
    EXPECT_EQ(explorado.DarColumnas(), 10);
    EXPECT_EQ(explorado.DarFilas(), 4);

    // The bottom-right block: cells 90 to 93 by 30 to 38 count; column 94 and row 39, seen
    // whole, never do.
    visibilidad->Reiniciar(true);
    for (int i = 0; i < 10; i++) {
        visibilidad->PonerCelda(94, 30 + i, kCeldaVistaAhora | 1);
        visibilidad->PonerCelda(90 + i / 2, 39, kCeldaVistaAhora | 1);
    }
    int contadas = 0;
    for (int x = 90; x < 94; x++) {
        for (int z = 30; z < 39 && contadas < 32; z++, contadas++) {
            visibilidad->PonerCelda(x, z, kCeldaVistaAhora | 1);
        }
    }
    explorado.Refrescar();
    EXPECT_FALSE(explorado.EstaExplorado(9, 3)) << "32 counted cells";

    visibilidad->PonerCelda(93, 38, kCeldaVistaAhora | 1);
    explorado.Refrescar();
    EXPECT_TRUE(explorado.EstaExplorado(9, 3)) << "a 33rd";

    EXPECT_EQ(explorado.Init(10, visibilidad, nullptr), 1) << "no map";
    EXPECT_FALSE(explorado.EstaInicializado());
}

TEST_F(MapaExploradoTest, WithoutAVisibilityMapNothingIsExplored) {
    ASSERT_EQ(explorado.Init(1, nullptr, &mundo.DarMapa()), 0);
    EXPECT_EQ(explorado.DarColumnas(), kAncho);
    EXPECT_FALSE(explorado.EstaExplorado(0, 0));
}

TEST_F(MapaExploradoTest, SaveLoadSaveGivesTheSameBytes) {
    Ver(0, 0, 40);
    Ver(50, 20, 50);
    ASSERT_EQ(explorado.Init(10, visibilidad, &mundo.DarMapa()), 0);
    ASSERT_EQ(Pasar(&explorado, true), 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(ruta);
    // Step, presence, index, sizes, then 10 x 4 blocks.
    EXPECT_EQ(guardado.size(), 4u + 1 + 4 + 8 + 40);

    CMapaExplorado leido;
    ASSERT_EQ(Pasar(&leido, false), 0);
    EXPECT_TRUE(leido.EstaInicializado());
    EXPECT_TRUE(leido.EstaExplorado(0, 0));
    EXPECT_TRUE(leido.EstaExplorado(5, 2));
    EXPECT_FALSE(leido.EstaExplorado(5, 1));
    ASSERT_EQ(Pasar(&leido, true), 0);
    EXPECT_EQ(prueba::Leer(ruta), guardado);

    // The loaded map reads the same visibility map again.
    visibilidad->Reiniciar(true);
    leido.Refrescar();
    EXPECT_FALSE(leido.EstaExplorado(0, 0));

    // Never initialised: no table, and it loads back so.
    CMapaExplorado vacio;
    ASSERT_EQ(Pasar(&vacio, true), 0);
    ASSERT_EQ(Pasar(&leido, false), 0);
    EXPECT_FALSE(leido.EstaInicializado());
}

TEST_F(MapaExploradoTest, ADamagedOrUnplaceableLoadFails) {
    ASSERT_EQ(explorado.Init(10, visibilidad, &mundo.DarMapa()), 0);
    ASSERT_EQ(Pasar(&explorado, true), 0);
    const prueba::TBytesArchivo guardado = prueba::Leer(ruta);
    const auto dato = [&](size_t posicion, uint32_t valor) {
        prueba::TBytesArchivo bytes = guardado;
        for (int i = 0; i < 4; i++) {
            bytes[posicion + i] = static_cast<uint8_t>(valor >> (8 * i));
        }
        return bytes;
    };
    prueba::TBytesArchivo corto = guardado;
    corto.pop_back();
    struct TCaso {
        const char* nombre;
        prueba::TBytesArchivo bytes;
    };
    const TCaso casos[] = {
        {"a visibility map the world lacks", dato(5, 7)},
        {"step 0", dato(0, 0)},
        {"fewer columns than the map has", dato(9, 5)},
        {"a huge table", dato(9, 0x7FFFFFFF)},
        {"fewer rows than the map has", dato(13, 2)},
        {"one byte short", corto},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        prueba::Escribir(ruta, caso.bytes);
        CMapaExplorado leido;
        EXPECT_EQ(Pasar(&leido, false), 1);
        EXPECT_FALSE(leido.EstaInicializado());
    }

    prueba::Escribir(ruta, guardado);
    contexto.Limpiar();
    CMapaExplorado leido;
    EXPECT_EQ(Pasar(&leido, false), 1) << "no world in the context";
}

}  // namespace
