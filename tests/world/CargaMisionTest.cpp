// The whole load of a mission through CMundo::CargarMision: the sample mission of the data tree
// over its generated scenario, with every side, troop, critter, route and start order in place,
// loaded twice in a row without a message; a mission that cannot be read leaves the world closed.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../tools/EscenarioMuestra.h"
#include "ai/analysis/RegistroRutas.h"
#include "base/SistemaFicheros.h"
#include "map/Fortaleza.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

namespace fs = std::filesystem;
namespace em = escenario_muestra;

constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";

// A data root of the test's own: the generated scenario, and the mission and the group
// compositions copied from the data tree.
class CargaMisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* anterior = DarRaizDatos();
        raizAnterior = anterior ? anterior : "";
        raiz = prueba::RutaTemporal("carga_mision",
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(raiz);
        std::string error;
        ASSERT_TRUE(em::GenerarEscenarioMuestra(raiz, error)) << error;
        for (const char* fichero : {"Misiones/Romanos/Romanos01.MSS", "Misiones/Romanos/Romanos01.scr",
                                    "Def/Funciones.h", "Def/DefAgrupamientos.dat"}) {
            fs::create_directories((fs::path(raiz) / fichero).parent_path());
            fs::copy_file(fs::path(VARNHOLT_DATA) / fichero, fs::path(raiz) / fichero,
                          fs::copy_options::overwrite_existing);
        }
        PonerRaizDatos(raiz.c_str());
        mundo.PonerConfiguracion(&configuracion);
        configuracion.dificultad = 1;
    }
    void TearDown() override {
        mundo.Cerrar();
        PonerRaizDatos(raizAnterior.c_str());
        std::error_code codigo;
        fs::remove_all(raiz, codigo);
    }

    // The troop count of each civilization, in order, joined by spaces.
    std::string TropasPorCivilizacion() {
        std::string cuentas;
        for (int i = 0; i < mundo.DarCivilizaciones().DarNumElementos(); i++) {
            CCivilizacion* civilizacion = mundo.DarCivilizaciones()[i];
            cuentas += (cuentas.empty() ? "" : " ") + std::string(civilizacion->DarNombre()) + ":" +
                       std::to_string(civilizacion->DarTropas().DarNumElementos());
        }
        return cuentas;
    }

    std::string raizAnterior;
    std::string raiz;
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
    CConfiguracionPrueba configuracion;
    CModoJuegoPrueba modo;
    CMundo mundo;
};

TEST_F(CargaMisionTest, TheSampleMissionLoadsWithEverythingItNamesTwiceInARow) {
    for (int vez = 0; vez < 2; vez++) {
        SCOPED_TRACE(vez);
        ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
        EXPECT_TRUE(escritorio.cajas.empty());
        EXPECT_TRUE(mundo.EstaCargado());
        EXPECT_TRUE(mundo.EstaListo());
        EXPECT_EQ(mundo.DarModoJuego(), &modo);
        EXPECT_EQ(TropasPorCivilizacion(), "Romanos:4 Barbaros:4 Neutral:1");
        EXPECT_TRUE(mundo.BuscarObjetoPorNombre("Romanos")->EsHumana());
        EXPECT_TRUE(mundo.BuscarObjetoPorNombre("Neutral")->EsNeutral());
        EXPECT_EQ(mundo.DarCritters().DarNumElementos(), 5);
        EXPECT_EQ(mundo.DarOrdenesIniciales().DarNumElementos(), 5);
        EXPECT_EQ(mundo.DarRegistroRutas()->DarNumRutasLeidas(), 2);
        EXPECT_NE(mundo.DarRegistroRutas()->BuscarRuta("RondaVado"), nullptr);
        EXPECT_NE(mundo.DarListaZonas().BuscarPorNombre("Castro"), nullptr);
        EXPECT_EQ(mundo.DarMapa().DarFortalezas().DarNumElementos(), 1);
        EXPECT_NE(mundo.DarDatosIA(), nullptr);
        EXPECT_EQ(mundo.DarTicks(), 0);
    }
}

TEST_F(CargaMisionTest, TheBarbariansOwnTheFortTheirTroopsStandIn) {
    ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
    const CFortaleza* fuerte = mundo.DarMapa().DarFortalezas()[0];
    EXPECT_EQ(fuerte->duenyo, mundo.BuscarObjetoPorNombre("Barbaros")->DarJugador());
}

TEST_F(CargaMisionTest, PlayStartsWithTheStartOrdersAndTheWorldSteps) {
    ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
    ASSERT_EQ(mundo.Iniciar(), 0);
    for (int paso = 0; paso < 30; paso++) {
        mundo.Actualizar();
    }
    EXPECT_EQ(mundo.DarTicks(), 31);
    EXPECT_EQ(TropasPorCivilizacion(), "Romanos:4 Barbaros:4 Neutral:1");
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(CargaMisionTest, AMissionThatCannotBeReadLeavesTheWorldClosed) {
    ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
    const std::string rota = raiz + "/Rota.MSS";
    prueba::Escribir(rota, std::string("{\r\n*CRITTER { *TIPO NADIE }\r\n}\r\n"));
    // Read as missions, these hold nothing unknown to report, and no logic map.
    const char bytes[] = "\x9c\x01\xffzq{\x00}*\x7f\r\n";
    prueba::Escribir(raiz + "/Bytes.MSS", std::string(bytes, sizeof bytes - 1));
    prueba::Escribir(raiz + "/SinMapa.MSS",
                     std::string("{\r\n*ESCENARIO { *SCRIPT \"\" }\r\n}\r\n"));
    for (const char* nombre : {"NoEsta.MSS", "Rota.MSS", "Bytes.MSS", "SinMapa.MSS",
                               "../Fuera.MSS", "/tmp/Fuera.MSS"}) {
        SCOPED_TRACE(nombre);
        EXPECT_EQ(mundo.CargarMision(nombre, &modo), 1);
        EXPECT_FALSE(mundo.EstaCargado());
        EXPECT_EQ(mundo.DarCivilizaciones().DarNumElementos(), 0);
        EXPECT_EQ(mundo.DarCritters().DarNumElementos(), 0);
    }
}

}  // namespace
