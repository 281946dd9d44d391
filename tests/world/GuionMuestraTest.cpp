// The sample mission's script: it compiles against the data tree and through the whole mission
// load without a message or a line of script output; in play it declares its objectives, forbids
// splitting troops, prints its order once, in the first pass after its timer has run, tells the
// Romans' crossing of the ford and the centurion's first wound, and wins once Romans stand in the
// fort.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/EscenarioMuestra.h"
#include "base/SistemaFicheros.h"
#include "orders/CodificadorOrdenes.h"
#include "script/ErroresScript.h"
#include "tests/CarpetasPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/script/EntornoScriptPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "tests/world/MundoPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "tests/orders/SemillaPartida.h"
#include "troops/Civilizacion.h"
#include "troops/RestriccionesCivilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ListaObjetivos.h"

namespace {

namespace fs = std::filesystem;

using Lineas = std::vector<std::string>;

constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";
constexpr const char* kGuion = "Misiones\\Romanos\\Romanos01.scr";
const Lineas kOrden = {"\"Alea iacta est\" "};

// Main makes a timer of 3000 ms that "Orden" first tests in the pass of tick 0, at clock 0. A
// pass reads the clock of the tick before it, so the first clock past 3000 ms is tick 46's
// (3036 ms), read in the pass of tick 47.
constexpr int32_t kTickOrden = 47;

// Steps the world until its script writes a line, at most 100 ticks: the tick whose step wrote
// it.
int32_t TickDeLaPrimeraLinea(CMundo* mundo, const prueba::CSalidaGrabada& salida) {
    const size_t antes = salida.lineas.size();
    while (salida.lineas.size() == antes && mundo->DarTicks() < 100) {
        mundo->Actualizar();
    }
    return mundo->DarTicks() - 1;
}

std::string RaizActual() {
    const char* raiz = DarRaizDatos();
    return raiz ? raiz : "";
}

// --- the script over the data tree ---

class GuionMuestraTest : public MundoPrueba {
protected:
    void SetUp() override {
        MundoPrueba::SetUp();
        raizAnterior = RaizActual();
        PonerRaizDatos(VARNHOLT_DATA);
    }
    void TearDown() override {
        MundoPrueba::TearDown();
        PonerRaizDatos(raizAnterior.c_str());
        LimpiarErroresScript();
    }

    std::string raizAnterior;
    CEscritorioPrueba escritorio;
    prueba::CSalidaGrabada salida;
};

TEST_F(GuionMuestraTest, CompilesAgainstTheDataTreeWithoutAMessage) {
    ASSERT_EQ(mundo.CargarScript(kGuion), 0);
    EXPECT_EQ(mundo.EstadoScript(), 1);
    EXPECT_TRUE(escritorio.cajas.empty());
    EXPECT_EQ(salida.lineas, Lineas{});
}

// --- the script through the mission load ---

// What the mission load reads from the data tree besides the generated scenario.
const char* const kFicherosMision[] = {
    "Misiones/Romanos/Romanos01.MSS",
    "Misiones/Romanos/Romanos01.scr",
    "Def/Funciones.h",
    "Def/DefAgrupamientos.dat",
    // A saved game's AI data reads the troop types and combat parameter sets again; without them
    // it does not load.
    "Def/defTipoTropas.dat",
    "Def/ParamsCombate.dat",
};

// A game mode that keeps the mission's objectives and the ends the script asks for.
class CModoMisionPrueba : public CModoJuegoPrueba {
public:
    CListaObjetivos* DarListaObjetivos() override { return &objetivos; }
    void FinalizarMision(bool victoria) override { finales.push_back(victoria); }

    // Each objective's state, in the list's order.
    std::vector<int32_t> Estados() const {
        std::vector<int32_t> estados;
        for (int i = 0; i < objetivos.DarNumObjetivos(); i++) {
            estados.push_back(objetivos.DarObjetivo(i).estado);
        }
        return estados;
    }

    CListaObjetivos objetivos;
    std::vector<bool> finales;
};

// The troop of that name in the civilization of that name; null when either is missing.
CTropa* TropaDe(CMundo* mundo, const char* civilizacion, const char* nombre) {
    CCivilizacion* civ = mundo->BuscarObjetoPorNombre(civilizacion);
    for (auto* nodo = civ ? civ->DarTropas().DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (std::string(nodo->elemento->DarNombre()) == nombre) {
            return nodo->elemento;
        }
    }
    return nullptr;
}

// A troop stands at once at the point, its soldiers' places with it.
void Llevar(CTropa* tropa, float x, float z) {
    tropa->PonerPosicion(CrearVector3(x, 0.0f, z), true, -1, false);
}

// A data root of the test's own: the generated scenario, and from the data tree the mission with
// its script and what they read besides.
class GuionMisionMuestraTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::SembrarPartida();
        raizAnterior = RaizActual();
        const auto* caso = ::testing::UnitTest::GetInstance()->current_test_info();
        raiz = prueba::RutaTemporal("guion_mision", caso->name());
        fs::create_directories(raiz);
        std::string error;
        ASSERT_TRUE(escenario_muestra::GenerarEscenarioMuestra(raiz, error)) << error;
        for (const char* fichero : kFicherosMision) {
            fs::create_directories((fs::path(raiz) / fichero).parent_path());
            fs::copy_file(fs::path(VARNHOLT_DATA) / fichero, fs::path(raiz) / fichero,
                          fs::copy_options::overwrite_existing);
        }
        PonerRaizDatos(raiz.c_str());
        mundo.PonerConfiguracion(&configuracion);
    }
    void TearDown() override {
        mundo.Cerrar();
        PonerRaizDatos(raizAnterior.c_str());
        LimpiarErroresScript();
        std::error_code codigo;
        fs::remove_all(raiz, codigo);
    }

    std::string raizAnterior;
    std::string raiz;
    CDefinicionesMuestra definiciones;
    CEscritorioPrueba escritorio;
    prueba::CSalidaGrabada salida;
    CConfiguracionPrueba configuracion;
    CModoMisionPrueba modo;
    CMundo mundo;
};

TEST_F(GuionMisionMuestraTest, TheMissionLoadCompilesItsScriptAndPlayRunsIt) {
    ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
    EXPECT_STREQ(mundo.DarFicheroEscenario(ESCENARIO_SCRIPT), kGuion);
    EXPECT_EQ(mundo.EstadoScript(), 1);
    EXPECT_TRUE(escritorio.cajas.empty());
    EXPECT_EQ(salida.lineas, Lineas{});

    ASSERT_EQ(mundo.Iniciar(), 0);
    EXPECT_EQ(TickDeLaPrimeraLinea(&mundo, salida), kTickOrden);
    EXPECT_EQ(salida.lineas, kOrden);
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(GuionMisionMuestraTest, SixHundredTicksPlayWithTheObjectivesDeclaredAndNoMessage) {
    ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
    ASSERT_EQ(mundo.Iniciar(), 0);
    mundo.Actualizar();
    EXPECT_EQ(modo.Estados(), (std::vector<int32_t>{OBJETIVO_PENDIENTE, OBJETIVO_PENDIENTE}));
    EXPECT_STREQ(modo.objetivos.DarObjetivo(0).clave, "LTEXT_OBJ_ROMANOS_01_VADO");
    // No side may split a troop.
    for (int i = 0; i < mundo.DarCivilizaciones().DarNumElementos(); i++) {
        const CRestriccionesCivilizacion* restricciones =
            mundo.DarCivilizaciones()[i]->DarRestricciones();
        ASSERT_NE(restricciones, nullptr);
        EXPECT_TRUE(restricciones->EstaRestringido(ORDEN_ROMPER_TROPA, nullptr, nullptr, nullptr))
            << i;
    }

    while (mundo.DarTicks() < 600) {
        mundo.Actualizar();
    }
    EXPECT_EQ(salida.lineas, kOrden);
    EXPECT_TRUE(escritorio.cajas.empty());
    EXPECT_TRUE(modo.finales.empty());
    // The trigger that gave the order is gone, and End writes nothing.
    mundo.Descargar();
    EXPECT_EQ(mundo.DarScript(), nullptr);
    EXPECT_EQ(salida.lineas, kOrden);
}

TEST_F(GuionMisionMuestraTest, TheScriptReportsTheFordAndTheCenturionAndWinsAtTheFort) {
    ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
    ASSERT_EQ(mundo.Iniciar(), 0);
    mundo.Actualizar();
    CTropa* cohorte = TropaDe(&mundo, "Romanos", "PrimeraCohorte");
    CTropa* centurion = TropaDe(&mundo, "Romanos", "Centurion");
    ASSERT_TRUE(cohorte && centurion);

    Llevar(cohorte, 25.0f, 32.0f);
    mundo.Actualizar();
    EXPECT_EQ(salida.lineas, Lineas{"\"Los romanos cruzan el vado\" "});
    EXPECT_EQ(modo.Estados(), (std::vector<int32_t>{OBJETIVO_CUMPLIDO, OBJETIVO_PENDIENTE}));

    // The centurion's first wound is told, as a story would; later ones are not.
    CUnidad* tito = centurion->DarUnidad(0);
    ASSERT_NE(tito, nullptr);
    for (int herida = 0; herida < 3; herida++) {
        tito->PonerVida(tito->DarVida() - 1);
        mundo.Actualizar();
        mundo.Actualizar();
    }
    EXPECT_EQ(salida.lineas,
              (Lineas{"\"Los romanos cruzan el vado\" ", "\"Tito ha sido herido\" "}));

    Llevar(cohorte, 49.0f, 43.0f);
    mundo.Actualizar();
    mundo.Actualizar();
    EXPECT_EQ(modo.finales, std::vector<bool>{true});
    EXPECT_EQ(modo.Estados(), (std::vector<int32_t>{OBJETIVO_CUMPLIDO, OBJETIVO_CUMPLIDO}));
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(GuionMisionMuestraTest, TheMissionIsLostOnceNoRomanSoldierIsLeft) {
    ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
    ASSERT_EQ(mundo.Iniciar(), 0);
    mundo.Actualizar();
    CCivilizacion* romanos = mundo.BuscarObjetoPorNombre("Romanos");
    CCivilizacion* barbaros = mundo.BuscarObjetoPorNombre("Barbaros");
    ASSERT_TRUE(romanos && barbaros);
    // Every Roman troop goes over to the Gauls: the Romans have no soldier left.
    for (auto* nodo = romanos->DarTropas().DarCabeza(); nodo;
         nodo = romanos->DarTropas().DarCabeza()) {
        CTropa* tropa = nodo->elemento;
        romanos->QuitarTropa(tropa);
        ASSERT_TRUE(barbaros->AnyadirTropa(tropa));
    }
    mundo.Actualizar();
    mundo.Actualizar();
    EXPECT_EQ(modo.finales, std::vector<bool>{false});
    EXPECT_EQ(modo.Estados(), (std::vector<int32_t>{OBJETIVO_PENDIENTE, OBJETIVO_FRACASADO}));
    EXPECT_TRUE(escritorio.cajas.empty());
}

// A saved game's world goes on calling the game's built-ins: they are bound again through the
// game table when its script loads, so the loaded world's triggers reach their handlers.
TEST_F(GuionMisionMuestraTest, ALoadedGameCallsTheScriptsBuiltInsAgain) {
    ASSERT_EQ(mundo.CargarMision(kMision, &modo), 0);
    ASSERT_EQ(mundo.Iniciar(), 0);
    for (int i = 0; i < 5; i++) {
        mundo.Actualizar();
    }
    ASSERT_FALSE(GuardarMundo(&mundo, raiz + "/partida.sav").empty());
    CModoMisionPrueba modoCargado;
    CMundo cargado;
    cargado.PonerConfiguracion(&configuracion);
    cargado.PonerModoJuego(&modoCargado);
    ASSERT_EQ(CargarMundo(&cargado, raiz + "/partida.sav"), 0);
    CTropa* cohorte = TropaDe(&cargado, "Romanos", "PrimeraCohorte");
    CTropa* centurion = TropaDe(&cargado, "Romanos", "Centurion");
    ASSERT_TRUE(cohorte && centurion && centurion->DarUnidad(0));

    centurion->DarUnidad(0)->PonerVida(centurion->DarUnidad(0)->DarVida() - 1);
    Llevar(cohorte, 49.0f, 43.0f);
    cargado.Actualizar();
    cargado.Actualizar();
    EXPECT_EQ(salida.lineas, Lineas{"\"Tito ha sido herido\" "});
    EXPECT_EQ(modoCargado.finales, std::vector<bool>{true});
    EXPECT_TRUE(modo.finales.empty());
    EXPECT_TRUE(escritorio.cajas.empty());
    cargado.Cerrar();
}

}  // namespace
