// The sample mission's world steps 300 ticks to the same checksum at every tick with the visual
// scenery plugged in (on the recording graphics device, prepared and drawn every frame) and
// without any: what the scenery does never feeds back into the simulation. Its troops march into
// each other and its meadows burn, so that fights, projectiles and effects all play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tools/EfectosEscenarioMuestra.h"
#include "base/SistemaFicheros.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "map/EnteCasilla.h"
#include "map/ZonaPradera.h"
#include "orders/Aleatorio.h"
#include "orders/Diplomacia.h"
#include "platform/GfxRecording.h"
#include "render/draw/PantallaPrueba.h"
#include "render/textures/GestorTexturas.h"
#include "tests/CarpetasPrueba.h"
#include "tests/app/SumaMundo.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/world/DefinicionesMuestra.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Tropa.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kTicksComparados = 300;
constexpr const char* kMisionEscenario = "Misiones\\Romanos\\Romanos01.MSS";
// When the sides are sent against each other.
constexpr int32_t kPasoAtaque = 5;
constexpr int kCeldasEncendidas = 6;

// A few intact cells of every meadow set alight, short of the heat that eats them at once.
void PrenderPraderas(CMundo& mundo) {
    constexpr int kLado = 64;
    for (int p = 0; p < mundo.DarPraderas().DarNumElementos(); p++) {
        CZonaPradera* zona = mundo.DarPraderas()[p];
        int encendidas = 0;
        for (int celda = 0; celda < kLado * kLado && encendidas < kCeldasEncendidas; celda++) {
            if (zona->DarCelda(celda % kLado, celda / kLado) == kCeldaPraderaIntacta) {
                zona->PropagarFuego(celda % kLado, celda / kLado, 0, 0, kFuegoArdiendo + 50);
                encendidas++;
            }
        }
    }
}

// Every troop of each side is sent against the other side's last troop, out in the field.
void Enfrentar(CMundo& mundo) {
    CCivilizacion* romanos = mundo.BuscarObjetoPorNombre("Romanos");
    CCivilizacion* barbaros = mundo.BuscarObjetoPorNombre("Barbaros");
    ASSERT_TRUE(romanos && barbaros);
    const std::pair<CCivilizacion*, CCivilizacion*> bandos[] = {{romanos, barbaros},
                                                                {barbaros, romanos}};
    for (const auto& [atacante, atacado] : bandos) {
        const CTropa* objetivo = nullptr;
        for (auto* t = atacado->DarTropas().DarCabeza(); t; t = t->siguiente) {
            objetivo = t->elemento;
        }
        ASSERT_NE(objetivo, nullptr);
        for (auto* t = atacante->DarTropas().DarCabeza(); t; t = t->siguiente) {
            (void)t->elemento->OrdenAtacar(objetivo, 0, 0);
        }
    }
}

class MundoConEscenarioTest : public testing::Test {
protected:
    void SetUp() override {
        raizAnterior = DarRaizDatos() ? DarRaizDatos() : "";
        carpeta = fs::path(testing::TempDir()) / ("mundo_escenario_" + std::to_string(getpid()));
        fs::create_directories(carpeta);
        fs::copy(fs::path(VARNHOLT_DATA), carpeta,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::string error;
        ASSERT_TRUE(efectos_escenario::Generar(carpeta.string(), error)) << error;
        PonerRaizDatos(carpeta.c_str());
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
    }
    void TearDown() override {
        DarGestorTexturas()->Reiniciar();
        plat::RecordingGfx::Reset();
        PonerRaizDatos(raizAnterior.c_str());
        std::error_code codigo;
        fs::remove_all(carpeta, codigo);
    }

    // The world's checksum after each tick of one game of the sample mission.
    std::vector<uint64_t> Jugar(bool conEscenario) {
        DarGestorTexturas()->Reiniciar();
        CDefinicionesMuestra definiciones;
        CConfiguracionPrueba configuracion;
        configuracion.dificultad = 1;
        CModoJuegoPrueba modo;
        CMundo mundo;
        std::unique_ptr<CEscenarioVisual> escenario;
        if (conEscenario) {
            escenario = std::make_unique<CEscenarioVisual>(&pantalla.display,
                                                           &mundo.DarAlturasTerreno());
            mundo.PonerEscenarioVisual(escenario.get());
        }
        PonerSemillaAleatorio(1);
        mundo.PonerConfiguracion(&configuracion);
        std::vector<uint64_t> sumas;
        // The mission's start as the game mode runs it.
        EXPECT_EQ(mundo.CargarMision(kMisionEscenario, &modo), 0);
        EXPECT_EQ(IniciarAlianzas(), 0);
        PonerColoresUnidades();
        ReconstruirEquipos();
        mundo.IniciarEscenarioVisual(1);
        EXPECT_EQ(mundo.Iniciar(), 0);
        EXPECT_EQ(mundo.HayEscenarioVisual(), conEscenario);
        PrenderPraderas(mundo);
        for (int32_t paso = 0; paso < kTicksComparados && !HasFailure(); paso++) {
            if (paso == kPasoAtaque) {
                Enfrentar(mundo);
            }
            mundo.Actualizar();
            Marco(mundo, escenario.get());
            sumas.push_back(suma_mundo::SumaTropas(mundo));
        }
        mundo.Cerrar();
        // The scenery goes first.
        mundo.PonerEscenarioVisual(nullptr);
        return sumas;
    }

    // The frame as the game mode runs it: the scenery, when there is one, prepared and drawn.
    void Marco(CMundo& mundo, CEscenarioVisual* escenario) {
        constexpr float kFraccion = 0.5f;
        if (escenario) {
            escenario->Preparar(&pantalla.contexto, kFraccion, false);
        }
        mundo.ActualizarInterpolado(kFraccion, kFraccion);
        if (escenario) {
            (void)pantalla.contexto.Activar(true, 0, true, 1.0f);
            mundo.Render(&pantalla.contexto, false);
            pantalla.contexto.Desactivar();
        }
    }

    std::string raizAnterior;
    fs::path carpeta;
    prueba::CPantallaPrueba pantalla;
    CEscritorioPrueba escritorio;
};

TEST_F(MundoConEscenarioTest, TheSampleWorldStepsAlikeWithAndWithoutAScenery) {
    const std::vector<uint64_t> sin = Jugar(false);
    const std::vector<uint64_t> con = Jugar(true);
    ASSERT_EQ(sin.size(), size_t(kTicksComparados));
    ASSERT_EQ(con.size(), sin.size());
    for (size_t tick = 0; tick < sin.size(); tick++) {
        ASSERT_EQ(con[tick], sin[tick]) << "the worlds part at step " << tick + 1;
    }
}

}  // namespace
