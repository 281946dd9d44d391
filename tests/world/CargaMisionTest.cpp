// The whole load of a mission through CMundo::CargarMision: the sample mission of the data tree
// over its generated scenario, with every side, troop, critter, route and start order in place,
// loaded twice in a row without a message; a mission that cannot be read leaves the world closed.
#include <string>

#include <gtest/gtest.h>

#include "ai/analysis/RegistroRutas.h"
#include "map/Fortaleza.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/RaizMisionMuestra.h"
#include "tests/world/ServiciosPrueba.h"
#include "tests/orders/SemillaPartida.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";
constexpr const char* kMisionRuta = "Misiones/Romanos/Romanos01.MSS";

class CargaMisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::SembrarPartida();
        ASSERT_TRUE(raiz.Lista());
        mundo.PonerConfiguracion(&configuracion);
        configuracion.dificultad = 1;
    }
    void TearDown() override { mundo.Cerrar(); }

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

    CRaizMisionMuestra raiz{"carga_mision"};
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
        EXPECT_EQ(modo.camara.mapa, &mundo.DarMapa());
        EXPECT_EQ(TropasPorCivilizacion(), "Romanos:7 Barbaros:6 Neutral:1");
        EXPECT_TRUE(mundo.BuscarObjetoPorNombre("Romanos")->EsHumana());
        EXPECT_TRUE(mundo.BuscarObjetoPorNombre("Neutral")->EsNeutral());
        EXPECT_EQ(mundo.DarCritters().DarNumElementos(), 11);
        EXPECT_EQ(mundo.DarOrdenesIniciales().DarNumElementos(), 6);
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
    EXPECT_EQ(TropasPorCivilizacion(), "Romanos:7 Barbaros:6 Neutral:1");
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(CargaMisionTest, AMissionThatCannotBeReadLeavesTheWorldClosed) {
    ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
    EXPECT_EQ(modo.pantallasCarga, 1);
    const std::string rota = raiz.DarRaiz() + "/Rota.MSS";
    prueba::Escribir(rota, std::string("{\r\n*CRITTER { *TIPO NADIE }\r\n}\r\n"));
    // Read as missions, these hold nothing unknown to report, and no logic map.
    const char bytes[] = "\x9c\x01\xffzq{\x00}*\x7f\r\n";
    prueba::Escribir(raiz.DarRaiz() + "/Bytes.MSS", std::string(bytes, sizeof bytes - 1));
    prueba::Escribir(raiz.DarRaiz() + "/SinMapa.MSS",
                     std::string("{\r\n*ESCENARIO { *SCRIPT \"\" }\r\n}\r\n"));
    for (const char* nombre : {"NoEsta.MSS", "Rota.MSS", "Bytes.MSS", "SinMapa.MSS",
                               "../Fuera.MSS", "/tmp/Fuera.MSS"}) {
        SCOPED_TRACE(nombre);
        const int pantallas = modo.pantallasCarga;
        EXPECT_EQ(mundo.CargarMision(nombre, &modo), 1);
        // The loading picture shows before the file is looked at.
        EXPECT_EQ(modo.pantallasCarga, pantallas + 1);
        EXPECT_FALSE(mundo.EstaCargado());
        EXPECT_EQ(mundo.DarCivilizaciones().DarNumElementos(), 0);
        EXPECT_EQ(mundo.DarCritters().DarNumElementos(), 0);
    }
}

// A mission cut short anywhere is no mission, even where what it holds up to the cut would load:
// an empty world without sides would be played instead.
TEST_F(CargaMisionTest, AMissionCutShortDoesNotLoad) {
    const std::string entera = prueba::Leer<std::string>(raiz.DarRaiz() + "/" + kMisionRuta);
    ASSERT_GT(entera.size(), 2000u);
    for (const size_t corte : {size_t(1500), entera.size() / 2, entera.rfind('}')}) {
        SCOPED_TRACE(corte);
        prueba::Escribir(raiz.DarRaiz() + "/Cortada.MSS", entera.substr(0, corte));
        EXPECT_EQ(mundo.CargarMision("Cortada.MSS", &modo), 1);
        EXPECT_FALSE(mundo.EstaCargado());
        EXPECT_TRUE(escritorio.cajas.empty());
    }
}

}  // namespace
