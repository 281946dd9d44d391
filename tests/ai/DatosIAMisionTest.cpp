// The mission's AI data made over a world whose data root holds no definition file: it starts
// all the same, with empty troop types and parameter sets, and ends cleanly, again and again.
#include "ai/analysis/DatosIAMision.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/RejillaSectores.h"
#include "ai/strategies/ParamsCombate.h"
#include "base/SistemaFicheros.h"
#include "defs/TiposTropa.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/base/ArchivoPrueba.h"

namespace {

// Starts and ends the mission's AI data twice over a world of three villages whose data root is an
// empty folder. The root is replaced before the world is prepared, and put back after the world is
// unloaded and before the folder is deleted. The mission data lives inside the test body, so it is
// destroyed before the fixture unloads the world it was given.
class DatosIAMisionSinDefinicionesTest : public ::testing::Test {
protected:
    void SetUp() override {
        raizAnterior = DarRaizDatos();
        const char* nombre = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        raiz = prueba::RutaTemporal("datos_ia_mision", nombre);
        std::filesystem::create_directories(raiz);
        PonerRaizDatos(raiz.c_str());
        ASSERT_EQ(prueba::PrepararMundoPueblos(&mundo), 0);
    }
    void TearDown() override {
        mundo.Descargar();
        PonerRaizDatos(raizAnterior.c_str());
        std::filesystem::remove_all(raiz);
    }

    std::string raizAnterior;
    std::string raiz;
    CMundo mundo;
};

TEST_F(DatosIAMisionSinDefinicionesTest, InitSucceedsWithEmptyListsAndEndFreesEveryMember) {
    CDatosIAMision datos;
    // The second round reuses the ended object, so anything End left behind would show in the next
    // Init.
    for (int vuelta = 0; vuelta < 2; vuelta++) {
        SCOPED_TRACE(vuelta);
        ASSERT_EQ(datos.Init(&mundo, ""), 0);
        EXPECT_TRUE(datos.EstaInicializado());
        ASSERT_NE(datos.DarTiposTropa(), nullptr);
        EXPECT_EQ(datos.DarTiposTropa()->tipos.DarNumElementos(), 0);
        ASSERT_NE(datos.DarParamsCombate(), nullptr);
        EXPECT_EQ(datos.DarParamsCombate()->entradas.DarNumElementos(), 0);
        ASSERT_NE(datos.DarDatosMapa(), nullptr);
        // The villages come from the world, not from a file, so there are three records even with
        // an empty data root.
        EXPECT_EQ(datos.DarDatosMapa()->DarPueblos().DarNumElementos(), 3);
        ASSERT_NE(datos.DarRejilla(), nullptr);
        EXPECT_EQ(datos.DarRejilla()->DarColumnas(), 7);
        // The pointer is tested first, so a missing object fails the assertion instead of being
        // read.
        ASSERT_TRUE(datos.DarEmplazamientos() && datos.DarEmplazamientos()->activa);
        datos.End();
        EXPECT_FALSE(datos.EstaInicializado());
        // The getters answer null after End, so pointers taken from them earlier must not be kept
        // past it.
        EXPECT_EQ(datos.DarTiposTropa(), nullptr);
        EXPECT_EQ(datos.DarDatosMapa(), nullptr);
        EXPECT_EQ(datos.DarRejilla(), nullptr);
        EXPECT_EQ(datos.DarEmplazamientos(), nullptr);
    }
}

}  // namespace
