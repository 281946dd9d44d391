// The sample mission played by the whole program with its scenery (SDL's dummy video and the
// recording graphics device): its chimney and its fire by the gate are live effects, its
// meadows set alight keep one source of their fire for each burning cell in view and no other,
// and 300 steps give the same world bytes in two runs: the effects never move the simulation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/Aplicacion.h"
#include "app/BucleAplicacion.h"
#include "frontend/CatalogoMisiones.h"
#include "app/ModoAplicacionJuego.h"
#include "app/ServiciosPantalla.h"
#include "app/ServiciosPrueba.h"
#include "base/Archivo.h"
#include "base/Fichero.h"
#include "base/SistemaFicheros.h"
#include "engine3d/effects/EfectoFuegoConHumoPradera.h"
#include "engine3d/effects/GestorEfectos.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "frontend/Configuracion.h"
#include "map/EnteCasilla.h"
#include "map/ZonaPradera.h"
#include "platform/GfxRecording.h"
#include "platform/MessageBox.h"
#include "tests/CarpetasPrueba.h"
#include "tools/EfectosEscenarioMuestra.h"
#include "tools/FuentesMuestra.h"
#include "world/ContextoSerializacion.h"
#include "world/GeneradorParticulas.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kPasos = 300;

// What a game saw and kept.
struct TVisto {
    bool efectosVivos = false;
    bool celdasCuadran = true;
    int32_t celdasVistas = 0;  // the most burning cells in view at once
    std::string bytes;
};

// The world's bytes as its save writes them.
std::string BytesMundo(CMundo* mundo, const fs::path& ruta) {
    CArchivoFichero archivo;
    static_cast<void>(archivo.Abrir());
    archivo.PonerEscribiendo(true);
    archivo.PonerFichero(AbrirFichero(ruta.c_str(), FICHERO_ESCRITURA_BINARIA));
    CContextoSerializacion contexto;
    EXPECT_EQ(mundo->Serializar(&archivo, &contexto), 0);
    archivo.Cerrar();
    std::ifstream entrada(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(entrada), {});
}

// A few intact cells of every meadow set alight: the same orders in every game.
void EncenderPraderas(CMundo* mundo) {
    constexpr int kLadoMapa = 64;
    constexpr int kCeldasPorPradera = 9;
    ASSERT_GT(mundo->DarPraderas().DarNumElementos(), 0);
    for (int p = 0; p < mundo->DarPraderas().DarNumElementos(); p++) {
        CZonaPradera* zona = mundo->DarPraderas()[p];
        int encendidas = 0;
        for (int z = 0; z < kLadoMapa && encendidas < kCeldasPorPradera; z++) {
            for (int x = 0; x < kLadoMapa && encendidas < kCeldasPorPradera; x++) {
                if (zona->DarCelda(x, z) == kCeldaPraderaIntacta) {
                    // Burning, but short of the heat that eats the grass within a tick.
                    zona->PropagarFuego(x, z, 0, 0, kFuegoArdiendo + 50);
                    encendidas++;
                }
            }
        }
        for (int i = 0; i < zona->DarEntes().DarNumElementos(); i++) {
            zona->DarEntes()[i]->Encender();
        }
    }
}

// The mission's generators play chimney smoke and fire with black smoke, registered and alive.
bool EfectosVivos(CMundo* mundo, CGestorEfectos* gestor) {
    const int32_t tipos[] = {EFECTO_HUMO_CHIMENEA, EFECTO_FUEGO_CON_HUMO_NEGRO};
    if (mundo->DarGeneradores().DarNumElementos() != 2) {
        return false;
    }
    for (int i = 0; i < 2; i++) {
        THandleEfecto handle;
        const CEfecto* efecto = gestor->BuscarPorId(mundo->DarGeneradores()[i].idEfecto, &handle);
        if (!efecto || handle.tipo != tipos[i] || !efecto->IsActivo()) {
            return false;
        }
    }
    return true;
}

// Lights the meadow once the mission is loaded, checks the effects every step and keeps the
// world's bytes after the steps.
class CModoJuegoEfectos : public CModoAplicacionJuego {
public:
    static inline TVisto visto;
    static inline fs::path ruta;

    bool Actualizar(uint32_t tiempo) override {
        CMundo* mundo = DarMundo();
        if (!encendida && mundo && mundo->EstaCargado()) {
            // The local player sees the whole map, so that every burning cell is in view.
            PonerFlagsDebug(DEPURACION_ACTIVA | DEPURACION_VER_TODO);
            EncenderPraderas(mundo);
            encendida = true;
            visto.efectosVivos = EfectosVivos(mundo, Gestor());
        }
        const bool cuenta = CModoAplicacionJuego::Actualizar(tiempo);
        if (encendida && pasos == 0) {
            // The sample's opening scene stops the logic; the meadow burns with it running.
            PararLogica(false);
        }
        if (encendida && pasos < kPasos) {
            Comprobar(mundo);
            if (++pasos == kPasos) {
                visto.bytes = BytesMundo(mundo, ruta);
                SalirAplicacion();
            }
        }
        if (DarPasos() > 4 * kPasos) {
            SalirAplicacion();  // a game that never loads fails instead of hanging
        }
        return cuenta;
    }

    static CModoAplicacionJuego* Crear() { return new CModoJuegoEfectos(); }

private:
    CGestorEfectos* Gestor() {
        auto* escenario = dynamic_cast<CEscenarioVisual*>(DarMundo()->DarEscenarioVisual());
        return escenario ? escenario->DarListaEfectos()->DarGestor() : nullptr;
    }
    void Comprobar(CMundo* mundo) {
        int32_t conPunto = 0;
        for (int z = 0; z < mundo->DarPraderas().DarNumElementos(); z++) {
            conPunto += Comprobar(mundo->DarPraderas()[z]);
        }
        visto.celdasVistas = std::max(visto.celdasVistas, conPunto);
    }
    // Each cell in view that burned at the last frame is one source of its meadow's fire, and
    // only those; how many.
    int32_t Comprobar(CZonaPradera* zona) {
        CGestorEfectos* gestor = Gestor();
        auto* fuego = gestor ? dynamic_cast<CEfectoFuegoConHumoPradera*>(
                                   gestor->BuscarPorId(zona->DarEfecto()))
                             : nullptr;
        if (!fuego || !fuego->DarFuego().DarLuzTerreno()) {
            visto.celdasCuadran = false;
            return 0;
        }
        int32_t conPunto = 0;
        for (int i = 0; i < zona->DarEntes().DarNumElementos(); i++) {
            const CEnteCasilla* ente = zona->DarEntes()[i];
            conPunto += ente->DarPuntoEfecto().activo != 0 ? 1 : 0;
        }
        visto.celdasCuadran = visto.celdasCuadran && fuego->DarNumCeldas() == conPunto;
        return conPunto;
    }

    bool encendida = false;
    int32_t pasos = 0;
};

class MisionEfectosTest : public testing::Test {
protected:
    void SetUp() override {
        opcionesAnteriores = DarOpcionesAplicacion();
        limitesAnteriores = {DarLimiteInferiorPasos(), DarLimiteSuperiorPasos()};
        raizAnterior = DarRaizDatos() ? DarRaizDatos() : "";
        anterior = fs::current_path();
        carpeta = fs::path(testing::TempDir()) / ("mision_efectos_" + std::to_string(getpid()));
        const fs::path raiz = carpeta / "Data";
        fs::create_directories(raiz);
        fs::copy(fs::path(VARNHOLT_DATA), raiz,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::string error;
        ASSERT_TRUE(fuentes_muestra::GenerarFuentes(raiz.string(), error)) << error;
        ASSERT_TRUE(efectos_escenario::Generar(raiz.string(), error)) << error;
        fs::create_directories(carpeta / "runtime");
        fs::permissions(carpeta / "runtime", fs::perms::owner_all);
        GuardarEntorno("XDG_RUNTIME_DIR", &runtimeAnterior);
        GuardarEntorno("XDG_CONFIG_HOME", &configAnterior);
        setenv("XDG_RUNTIME_DIR", (carpeta / "runtime").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (carpeta / "config").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        fs::current_path(carpeta);
        plat::SetMessageBoxHook([this](const plat::MessageBoxRequest& caja) {
            cajas.push_back(caja.text);
            return plat::MessageAnswer::Ok;
        });
        CModoJuegoEfectos::ruta = carpeta / "mundo.bin";
        servicios->crearModoJuego = CModoJuegoEfectos::Crear;
    }
    void TearDown() override {
        PonerOpcionesAplicacion(opcionesAnteriores);
        PonerLimitesPasos(limitesAnteriores.first, limitesAnteriores.second);
        static_cast<void>(TomarResincronizacion());
        plat::RecordingGfx::Reset();
        plat::SetMessageBoxHook(nullptr);
        unsetenv("SDL_VIDEODRIVER");
        Restaurar("XDG_RUNTIME_DIR", runtimeAnterior);
        Restaurar("XDG_CONFIG_HOME", configAnterior);
        fs::current_path(anterior);
        PonerRaizDatos(raizAnterior.c_str());
        fs::remove_all(carpeta);
    }

    static void GuardarEntorno(const char* variable, std::string* valor) {
        const char* actual = std::getenv(variable);
        *valor = actual ? actual : "";
    }
    static void Restaurar(const char* variable, const std::string& valor) {
        if (valor.empty()) {
            unsetenv(variable);
        } else {
            setenv(variable, valor.c_str(), 1);
        }
    }

    // The whole program on the sample mission.
    TVisto Jugar() {
        CModoJuegoEfectos::visto = TVisto{};
        EXPECT_EQ(WinMain(nullptr, "-juego -mision:Misiones\\Romanos\\Romanos01.MSS"), 0);
        return CModoJuegoEfectos::visto;
    }

    uint32_t opcionesAnteriores = 0;
    std::pair<int32_t, int32_t> limitesAnteriores;
    std::string raizAnterior;
    fs::path anterior;
    fs::path carpeta;
    std::string runtimeAnterior;
    std::string configAnterior;
    std::vector<std::string> cajas;
    CServiciosPrueba servicios;
};

TEST_F(MisionEfectosTest, TheSampleMissionsEffectsPlayAndNeverMoveTheWorld) {
    const TVisto primera = Jugar();
    EXPECT_TRUE(primera.efectosVivos);
    EXPECT_GT(primera.celdasVistas, 0) << "no burning cell of a meadow was in view";
    EXPECT_TRUE(primera.celdasCuadran);
    ASSERT_FALSE(primera.bytes.empty());
    const TVisto segunda = Jugar();
    EXPECT_TRUE(segunda.bytes == primera.bytes) << "two runs differ";
    EXPECT_EQ(cajas, std::vector<std::string>{});
}

}  // namespace
