#include "app/Aplicacion.h"
#include "app/BucleAplicacion.h"
#include "app/DatosAplicacion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "frontend/Configuracion.h"
#include "app/GestorCursores.h"
#include "app/GestorSonidosJuego.h"
#include "app/LineaComandos.h"
#include "app/ModoAplicacion.h"
#include "tests/CarpetasPrueba.h"
#include "world/IEscenarioVisual.h"
#include "world/Mundo.h"
#include "app/PerfilJugador.h"
#include "app/PantallaCarga.h"
#include "render/device/ServiciosRestauracion.h"
#include "app/ServiciosPrueba.h"
#include "app/Ventana.h"
#include "base/GestorMemoria.h"
#include "base/Registro.h"
#include "base/SistemaFicheros.h"
#include "orders/ConexionDirectPlay.h"
#include "orders/GrabadorReproductor.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "platform/GfxRecording.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "platform/SingleInstance.h"
#include "platform/Window.h"
#include "sound/Auralis.h"
#include "sound/SalidaSonido.h"
#include "sound/SoundDevice.h"
#include "sound/SoundDeviceID.h"
#include "tools/EfectosEscenarioMuestra.h"
#include "tools/FuentesMuestra.h"

namespace fs = std::filesystem;

namespace {

struct TCasoArranque {
    const char* nombre;
    const char* lineaComandos;
    const char* driverVideo;                    // SDL video driver of the run
    void (*fallo)(TServiciosAplicacion&);       // makes one service fail (null: none)
    std::vector<std::string> cajas;             // texts of the boxes shown, in order
    bool definicionesSonido = true;             // the data root holds "Def\DefSonidos.dat"
};

// Test names and failure messages show the case's name, not the bytes of the record.
void PrintTo(const TCasoArranque& caso, std::ostream* os) {
    *os << caso.nombre;
}

// Every run starts and ends in a folder of its own, whose "Data" folder is the data root, and the
// runtime folder of the single-instance lock is private, so runs in parallel never meet.
class Arranque : public testing::TestWithParam<TCasoArranque> {
protected:
    void SetUp() override {
        opcionesAnteriores_ = DarOpcionesAplicacion();
        limitesAnteriores_ = {DarLimiteInferiorPasos(), DarLimiteSuperiorPasos()};
        anterior_ = fs::current_path();
        carpeta_ = fs::path(testing::TempDir()) / ("arranque_" + std::to_string(getpid()));
        raiz_ = carpeta_ / "Data";
        fs::create_directories(raiz_ / "Textos");
        // The game mode does not start without the game's definitions, nor the game's sound
        // manager without its own.
        fs::create_directories(raiz_ / "Def");
        fs::copy(fs::path(VARNHOLT_DATA) / "Def", raiz_ / "Def",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(fs::path(VARNHOLT_DATA) / "GUI", raiz_ / "GUI",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::ofstream(raiz_ / "Def" / "DefSonidos.dat", std::ios::binary)
            << "{\r\n*SONIDO { *NOMBRE \"CLIC\" *FICHERO \"clic.wav\" }\r\n}\r\n";
        // A game without its overlay font says so in a box.
        std::string error;
        ASSERT_TRUE(fuentes_muestra::GenerarFuentes(raiz_.string(), error)) << error;
        // Nor a game's scenery without its effect textures.
        ASSERT_TRUE(efectos_escenario::Generar(raiz_.string(), error)) << error;
        fs::create_directories(carpeta_ / "runtime");
        fs::permissions(carpeta_ / "runtime", fs::perms::owner_all);
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
            runtimeAnterior_ = runtime;
        }
        setenv("XDG_RUNTIME_DIR", (carpeta_ / "runtime").c_str(), 1);
        if (const char* config = std::getenv("XDG_CONFIG_HOME")) {
            configAnterior_ = config;
        }
        fs::current_path(carpeta_);
        plat::SetMessageBoxHook([this](const plat::MessageBoxRequest& caja) {
            cajas_.push_back(caja);
            return plat::MessageAnswer::Ok;
        });
    }
    void TearDown() override {
        // The options word outlives a run ("nonStop" would change the main loop of later tests).
        PonerOpcionesAplicacion(opcionesAnteriores_);
        // A game's interface sets the main loop's step bounds, which outlive the run.
        PonerLimitesPasos(limitesAnteriores_.first, limitesAnteriores_.second);
        // A resynchronisation asked for in the run's last step (a load, say) was taken by no frame.
        static_cast<void>(TomarResincronizacion());
        plat::RecordingGfx::Reset();
        plat::SetMessageBoxHook(nullptr);
        unsetenv("SDL_VIDEODRIVER");
        Restaurar("XDG_RUNTIME_DIR", runtimeAnterior_);
        Restaurar("XDG_CONFIG_HOME", configAnterior_);
        fs::current_path(anterior_);
        fs::remove_all(carpeta_);
    }

    static void Restaurar(const char* variable, const std::string& valor) {
        if (valor.empty()) {
            unsetenv(variable);
        } else {
            setenv(variable, valor.c_str(), 1);
        }
    }

    // A registry of the run's own that names the profile to bind at the start.
    void RegistrarPerfil(const char* nombre) {
        setenv("XDG_CONFIG_HOME", (carpeta_ / "config").c_str(), 1);
        ASSERT_EQ(CRegistro::Abrir("Software\\Quendel\\Varnholt"), 0);
        ASSERT_EQ(CRegistro::EscribirTexto("Config", "Perfil", nombre), 0);
        CRegistro::Cerrar();
    }

    // The program on a copy of the sample data tree, playing the sample mission from the command
    // line with the game mode that crear makes.
    void JugarMisionMuestra(CModoAplicacionJuego* (*crear)()) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        fs::copy(fs::path(VARNHOLT_DATA), raiz_,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        servicios_->crearModoJuego = crear;
        EXPECT_EQ(WinMain(nullptr, "-juego -mision:Misiones\\Romanos\\Romanos01.MSS"), 0);
    }
    // After WinMain everything it started has been shut down.
    static void ComprobarApagado() {
        EXPECT_FALSE(AplicacionIniciada());
        EXPECT_FALSE(DarVentana()->EstaCreada());
        EXPECT_EQ(DarDisplayDevice(), nullptr);
        EXPECT_EQ(DarDatosAplicacion().displayDevice, nullptr);
        EXPECT_FALSE(DarDatosAplicacion().cursorHardware);
        EXPECT_EQ(DarListaDispositivos(), nullptr);
        EXPECT_EQ(DarSoundDevice(), nullptr);
        EXPECT_EQ(DarGestorSonidosJuego(), nullptr);
        EXPECT_EQ(DarModoAplicacion(), nullptr);
        EXPECT_EQ(DarTipoModo(), kModoNinguno);
        EXPECT_EQ(DarLineaComandos(), nullptr);
        EXPECT_FALSE(DarGestorCursores()->EstaIniciado());
        EXPECT_FALSE(DarPerfilJugador()->EstaVinculado());
        EXPECT_FALSE(AuralisIniciada());
        EXPECT_FALSE(RedIniciada());
        EXPECT_FALSE(plat::SystemKeysLocked());
        EXPECT_FALSE(ArchivosAbiertos());
        EXPECT_FALSE(CRegistro::EstaAbierto());
        EXPECT_FALSE(DarGestorMemoria().EstaIniciado());
    }

    // What a game started without a mission of its own tells the user: the settings' default
    // mission is not in this data root.
    std::vector<std::string> SinMision() const {
        return {"No he podido cargar la misi\xC3\xB3n " + carpeta_.string() +
                "\\Data\\Misiones\\MisionPrueba.MIS!!!!"};
    }
    std::vector<std::string> Textos() const {
        std::vector<std::string> textos;
        for (const auto& caja : cajas_) {
            textos.push_back(caja.text);
        }
        return textos;
    }

    uint32_t opcionesAnteriores_ = 0;
    std::pair<int32_t, int32_t> limitesAnteriores_;
    fs::path anterior_;
    fs::path carpeta_;
    fs::path raiz_;
    std::string runtimeAnterior_;
    std::string configAnterior_;
    std::vector<plat::MessageBoxRequest> cajas_;
    CServiciosPrueba servicios_;
};

TEST_P(Arranque, FalloMuestraSuTextoYApagaTodo) {
    const TCasoArranque& caso = GetParam();
    setenv("SDL_VIDEODRIVER", caso.driverVideo, 1);
    if (caso.fallo != nullptr) {
        caso.fallo(*servicios_);
    }
    if (!caso.definicionesSonido) {
        fs::remove(raiz_ / "Def" / "DefSonidos.dat");
    }
    EXPECT_EQ(WinMain(nullptr, caso.lineaComandos), 1);
    EXPECT_EQ(Textos(), caso.cajas);
    for (const auto& caja : cajas_) {
        EXPECT_EQ(caja.title, "Error");
    }
    ComprobarApagado();
    // The data folders were made under the data root.
    EXPECT_TRUE(fs::is_directory(raiz_ / "Perfiles"));
    EXPECT_TRUE(fs::is_directory(raiz_ / "Savegame"));
    EXPECT_TRUE(fs::is_directory(raiz_ / "Capturas"));
    EXPECT_TRUE(fs::is_directory(raiz_ / "temp"));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Arranque,
    testing::Values(
        TCasoArranque{"Ventana", "", "sin-driver", nullptr, {"Windows Initialization Error"}},
        TCasoArranque{"ListaDispositivos", "", "dummy",
                      [](TServiciosAplicacion& s) {
                          s.crearListaDispositivos = []() -> CRenderDeviceEnum* {
                              return nullptr;
                          };
                      },
                      {"DirectX Initialization Error"}},
        // The display device fails on the recording graphics backend's switches.
        TCasoArranque{"SinDrivers", "", "dummy",
                      [](TServiciosAplicacion&) {
                          plat::RecordingGfx::Fail("EnumerateDrivers", plat::gfxerr::Generic);
                      },
                      {"Direct3D Initialization Error"}},
        TCasoArranque{"DispositivoD3D", "", "dummy",
                      [](TServiciosAplicacion&) {
                          plat::RecordingGfx::Fail("CreateDevice", plat::gfxerr::Generic);
                      },
                      {"Direct3D Initialization Error"}},
        TCasoArranque{"ModoPantalla", "", "dummy",
                      [](TServiciosAplicacion&) {
                          plat::RecordingGfx::Fail("SetDisplayMode",
                                                   plat::gfxerr::UnsupportedMode);
                      },
                      {"Direct3D Initialization Error"}},
        TCasoArranque{"Perfil", "", "dummy",
                      [](TServiciosAplicacion& s) {
                          s.vincularPerfil = [](CPerfilJugador&, const char*, CConfiguracion&) {
                              return 1;
                          };
                      },
                      {""}},
        TCasoArranque{"Cursores", "", "dummy",
                      [](TServiciosAplicacion& s) {
                          s.iniciarCursores = [](CGestorCursores&, uint32_t) { return 1; };
                      },
                      {""}},
        TCasoArranque{"LibreriaSonido", "", "dummy",
                      [](TServiciosAplicacion& s) {
                          s.iniciarLibreriaSonido = [](const char*) { return 1; };
                      },
                      {""}},
        TCasoArranque{"GestorSonidosJuego", "", "dummy", nullptr, {""}, false},
        // The network layer ends the program without a word.
        TCasoArranque{"Red", "", "dummy",
                      [](TServiciosAplicacion& s) { s.iniciarRed = [] { return 1; }; }, {}},
        // A game mode that cannot start says why itself; the program then ends.
        TCasoArranque{"ModoJuego", "-juego -mision:Prueba.MSS", "dummy",
                      [](TServiciosAplicacion& s) { s.crearModoJuego = CModoJuegoQueFalla::Crear; },
                      {CModoJuegoQueFalla::kTexto}},
        // Without menus the program has nothing to run.
        TCasoArranque{"ModoMenu", "", "dummy",
                      [](TServiciosAplicacion& s) {
                          s.crearModoMenu = ServiciosPorDefecto().crearModoMenu;
                      },
                      {}}),
    [](const testing::TestParamInfo<TCasoArranque>& info) { return info.param.nombre; });

TEST_F(Arranque, DispositivoDeSonidoQueFallaSoloQuitaElSonido) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    servicios_->crearSoundDevice = [](void*, int32_t, TSoundDeviceID*) -> CSoundDevice* {
        return nullptr;
    };
    servicios_->crearModoJuego = CModoJuegoQueFalla::Crear;
    testing::internal::CaptureStderr();
    WinMain(nullptr, "-juego");
    // Only the game mode's own box: the sound device failure is one line on standard error.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(kAvisoSinSonido) + "\n");
    EXPECT_EQ(Textos(), std::vector<std::string>{CModoJuegoQueFalla::kTexto});
    EXPECT_FALSE(SonidoActivo());
    ComprobarApagado();
}

TEST_F(Arranque, JuegoFallidoNoLeeLaMision) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    servicios_->crearModoJuego = CModoJuegoQueFalla::Crear;
    WinMain(nullptr, "-juego -mision:Otra.MSS");
    EXPECT_EQ(std::string(DarConfiguracion()->FASE).find("Otra.MSS"), std::string::npos);
}

// A quit message already waiting ends the main loop at its first message pump. The game's first
// step has asked for the mission the command line named, which this data root does not hold.
TEST_F(Arranque, ArranqueCompletoCorreElBucleYApagaTodo) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    const struct {
        const char* linea;
        std::vector<std::string> cajas;
        int codigoSalida;  // a mission named but not loaded is a failed run
    } casos[] = {
        {"-nonStop", {}, 0},
        {"-juego -mision:\"Mi Mision.MSS\" -motoropt",
         {"No he podido cargar la misión Mi Mision.MSS!!!!"}, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.linea);
        cajas_.clear();
        plat::PostQuitMessage(0);
        EXPECT_EQ(WinMain(nullptr, caso.linea), caso.codigoSalida);
        EXPECT_EQ(Textos(), caso.cajas);
        ComprobarApagado();
    }
    EXPECT_STREQ(DarConfiguracion()->FASE, "Mi Mision.MSS");
}

// The data root is the base folder (here the current one) followed by "\Data"; the start keeps
// it for the sound library and the settings' default mission.
TEST_F(Arranque, LaRutaDeDatosSobreviveAlArranque) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::PostQuitMessage(0);
    EXPECT_EQ(WinMain(nullptr, "-nonStop"), 0);
    const std::string raiz = carpeta_.string() + "\\Data";
    EXPECT_EQ(std::string(DarRutaDatos()), raiz);
    EXPECT_EQ(std::string(DarConfiguracion()->FASE), raiz + "\\Misiones\\MisionPrueba.MIS");
}

// The sample data tree, with the registry naming its profile: the program starts in either mode
// without a single box, and the profile it read is the sample one.
TEST_F(Arranque, DatosMuestraSinAvisos) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Copied as "data": the root's name is found in any letter case.
    fs::remove_all(raiz_);
    fs::copy(VARNHOLT_DATA, carpeta_ / "data", fs::copy_options::recursive);
    RegistrarPerfil("Jugador");
    for (const char* linea : {"-nonStop", "-juego"}) {
        SCOPED_TRACE(linea);
        DarConfiguracion()->NOMBRE_JUGADOR[0] = u'\0';
        plat::PostQuitMessage(0);
        EXPECT_EQ(WinMain(nullptr, linea), 0);
        EXPECT_EQ(Textos(), std::vector<std::string>{});
        EXPECT_EQ(std::u16string(DarConfiguracion()->NOMBRE_JUGADOR), u"Jugador");
        ComprobarApagado();
    }
}

// The profile asks for a sound card that is not there: the device opens on the default one, and
// the profile keeps that one from then on.
TEST_F(Arranque, TarjetaDeSonidoQueNoEstaSeCambiaEnElPerfil) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    fs::create_directories(raiz_ / "Perfiles");
    const fs::path fichero = raiz_ / "Perfiles" / "Tarjeta.usr";
    std::ofstream(fichero, std::ios::binary)
        << "{\r\n\t*VERSION 5\r\n\t*SOUND_CARD_ID 0x12345678 1 2 3 4 5 6 7 8 9 10\r\n}\r\n";
    RegistrarPerfil("Tarjeta");
    plat::PostQuitMessage(0);
    EXPECT_EQ(WinMain(nullptr, "-nonStop"), 0);
    ASSERT_TRUE(SonidoActivo());
    EXPECT_TRUE(DarConfiguracion()->SOUND_CARD_ID == TSoundDeviceID{});
    std::ifstream leido(fichero, std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(leido)),
                            std::istreambuf_iterator<char>());
    EXPECT_NE(texto.find("*SOUND_CARD_ID 0 0 0 0 0 0 0 0 0 0 0"), std::string::npos) << texto;
    EXPECT_TRUE(cajas_.empty());
}

// A copy that hands over to the running one has done what was asked: no box, status 0, and one
// line that says why it ended.
TEST_F(Arranque, SegundaCopiaTerminaSinMensaje) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::SingleInstance primera;
    ASSERT_EQ(primera.Acquire(), plat::SingleInstance::Claim::Only);
    testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(nullptr, ""), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(kAvisoOtraCopia) + "\n");
    EXPECT_TRUE(cajas_.empty());
    ComprobarApagado();
}

// Started from a folder without the data tree: the box says where the tree was looked for, the
// run fails, and nothing is made in the folder it was started from.
TEST_F(Arranque, SinCarpetaDeDatosLoDiceYNoCreaNada) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    fs::remove_all(raiz_);
    EXPECT_EQ(WinMain(nullptr, "-nonStop"), 1);
    ASSERT_EQ(Textos().size(), 1u);
    EXPECT_NE(Textos()[0].find("No se encuentra la carpeta de datos"), std::string::npos)
        << Textos()[0];
    EXPECT_NE(Textos()[0].find((carpeta_ / "Data").string()), std::string::npos) << Textos()[0];
    EXPECT_FALSE(fs::exists(raiz_));
    ComprobarApagado();
}

// What a profile of another card did to the running sound, seen from inside the game mode.
struct TCambioTarjeta {
    CSoundDevice* antes = nullptr;
    CSoundDevice* despues = nullptr;
    CSoundDevice* delGestor = nullptr;
    CSoundDevice* deLaVentana = nullptr;
    TSoundDeviceID id;
    CSoundDevice* trasTarjetaQueFalla = nullptr;
};

// Applies a profile of "Tarjeta B" once the program runs, then one of a card that fails to start.
class CModoJuegoCambiaTarjeta final : public CModoAplicacionJuego {
public:
    static inline TCambioTarjeta visto;

    int32_t Init(int32_t argumento) override {
        if (CModoAplicacionJuego::Init(argumento) != 0) {
            return 1;
        }
        CConfiguracion* config = DarConfiguracion();
        visto.antes = DarSoundDevice();
        config->SOUND_CARD_ID = TSoundDeviceID::DeNombre("Tarjeta B");
        AplicarOpcionesSonido(*config);
        visto.despues = DarSoundDevice();
        visto.delGestor = DarGestorSonidosJuego()->DarDispositivo();
        visto.deLaVentana = DarVentana()->DarSoundDevice();
        visto.id = *DarSoundDevice()->GetActualSoundDeviceID();
        DarServiciosAplicacion().crearSoundDevice = [](void*, int32_t,
                                                       TSoundDeviceID*) -> CSoundDevice* {
            return nullptr;
        };
        config->SOUND_CARD_ID = TSoundDeviceID::DeNombre("Tarjeta C");
        AplicarOpcionesSonido(*config);
        visto.trasTarjetaQueFalla = DarSoundDevice();
        return 0;
    }

    static CModoAplicacionJuego* Crear() { return new CModoJuegoCambiaTarjeta(); }
};

// A profile of another card moves the running sound there: a new device on that card, the sound
// manager and the window on it. A card that cannot start leaves the sound where it is.
TEST_F(Arranque, AProfileOfAnotherCardMovesTheSoundThere) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    static const TFuncionesSalidaSonido kTarjetas{
        [] { return std::vector<std::string>{"Tarjeta B"}; }, nullptr};
    AuralisPonFuncionesSalida(&kTarjetas);
    AuralisPonSalidaManual(true);
    CModoJuegoCambiaTarjeta::visto = {};
    servicios_->crearModoJuego = CModoJuegoCambiaTarjeta::Crear;
    plat::PostQuitMessage(0);
    EXPECT_EQ(WinMain(nullptr, "-juego"), 0);
    AuralisPonSalidaManual(false);
    AuralisPonFuncionesSalida(nullptr);

    const TCambioTarjeta& visto = CModoJuegoCambiaTarjeta::visto;
    ASSERT_NE(visto.antes, nullptr);
    EXPECT_NE(visto.despues, visto.antes);
    EXPECT_EQ(visto.delGestor, visto.despues);
    EXPECT_EQ(visto.deLaVentana, visto.despues);
    EXPECT_TRUE(visto.id == TSoundDeviceID::DeNombre("Tarjeta B"));
    EXPECT_EQ(visto.trasTarjetaQueFalla, visto.despues);
    EXPECT_EQ(Textos(), SinMision());
    ComprobarApagado();
}

// The display starts full screen in the chosen device's default mode; where the display does not
// offer it, in the desktop's mode.
TEST_F(Arranque, TheDisplayStartsFullScreenInTheDefaultModeElseInTheDesktops) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    int anchoEscritorio = 0;
    int altoEscritorio = 0;
    plat::PrimaryScreenSize(anchoEscritorio, altoEscritorio);
    struct TCaso {
        bool conModoDefecto;
        std::string modo;
    };
    const TCaso casos[] = {
        {true, "SetDisplayMode 1024 768 16 0 0x0"},
        {false, "SetDisplayMode " + std::to_string(anchoEscritorio) + " " +
                    std::to_string(altoEscritorio) + " 32 0 0x0"},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.modo);
        plat::RecordingGfx::Reset();
        if (!caso.conModoDefecto) {
            auto& modos = plat::RecordingGfx::Config().drivers.at(0).modes;
            std::erase_if(modos, [](const plat::SurfaceDesc& modo) { return modo.width == 1024; });
        }
        plat::PostQuitMessage(0);
        EXPECT_EQ(WinMain(nullptr, "-nonStop"), 0);
        EXPECT_TRUE(cajas_.empty());
        const auto modos = plat::RecordingGfx::Calls("SetDisplayMode");
        ASSERT_FALSE(modos.empty());
        EXPECT_EQ(modos.front(), caso.modo);
        ComprobarApagado();
    }
}

// The menus' frame is cleared to their background colour and presented.
TEST_F(Arranque, TheMenusPresentAFrameClearedToTheirBackgroundColour) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::RecordingGfx::Reset();
    plat::PostQuitMessage(0);
    EXPECT_EQ(WinMain(nullptr, "-nonStop"), 0);
    const auto limpiezas = plat::RecordingGfx::Calls("Clear");
    ASSERT_FALSE(limpiezas.empty());
    EXPECT_NE(limpiezas.back().find(" 0x3 0x8888ff 1"), std::string::npos) << limpiezas.back();
    EXPECT_FALSE(plat::RecordingGfx::Calls("Flip").empty());
}

// The pictures the loading screen drew, its bar's columns with no picture.
class CPantallaCargaVista final : public IDibujoPantallaCarga {
public:
    int32_t DarAnchoPantalla() override { return 1024; }
    void Dibujar(const TDibujoCarga& dibujo) override {
        dibujos.push_back(dibujo.imagen != nullptr ? dibujo.imagen
                                                   : std::to_string(dibujo.columnas));
    }
    void Liberar() override {}

    std::vector<std::string> dibujos;
};

// What the running game saw of the display on its frames.
struct TVistoEnFrames {
    uint32_t flagsCalidad = 0;
    int32_t estadoCarga = CARGA_NINGUNA;
    bool activoTrasPerdida = false;
    bool datosConDisplay = false;  // the start's record names the running display device
};

// A game that ends the program after many steps without frames, so a display that never draws
// fails the test instead of hanging it.
class CModoJuegoAcotado : public CModoAplicacionJuego {
public:
    bool Actualizar(uint32_t tiempo) override {
        const bool cuenta = CModoAplicacionJuego::Actualizar(tiempo);
        if (DarPasos() > 200) {
            SalirAplicacion();
        }
        return cuenta;
    }
};

// Loses the display's surfaces on its first frame and ends the program on its second.
class CModoJuegoPierdeDisplay final : public CModoJuegoAcotado {
public:
    static inline TVistoEnFrames visto;

    void Render() override {
        CModoAplicacionJuego::Render();
        CDisplayDevice* display = DarDisplayDevice();
        if (++frames == 1) {
            visto.flagsCalidad = display->DarRenderDevice()->DarFlagsCalidad();
            visto.datosConDisplay = DarDatosAplicacion().displayDevice == display;
            // A loaded scenery lets the restore show its progress.
            IndicarCargaEscenario(true);
            display->DarDirectDraw()->LoseSurfaces();
            return;
        }
        visto.estadoCarga = DarEstadoPantallaCarga().estado;
        visto.activoTrasPerdida = !display->IsInactivo();
        SalirAplicacion();
    }

    static CModoAplicacionJuego* Crear() { return new CModoJuegoPierdeDisplay(); }

private:
    int frames = 0;
};

// The start options "mipmap" and "mapmip" reach the render device; a loss during the game is
// rebuilt at the next frame's check with the shell's restoration progress, and the game goes on.
TEST_F(Arranque, TheRenderDeviceTakesTheMipOptionsAndALossIsRebuiltWithItsProgress) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    CModoJuegoPierdeDisplay::visto = {};
    servicios_->crearModoJuego = CModoJuegoPierdeDisplay::Crear;
    CPantallaCargaVista pantalla;
    PonerDibujoPantallaCarga(&pantalla);
    EXPECT_EQ(WinMain(nullptr, "-juego -mipmap -mapmip"), 0);
    PonerDibujoPantallaCarga(nullptr);
    const TVistoEnFrames& visto = CModoJuegoPierdeDisplay::visto;
    EXPECT_EQ(visto.flagsCalidad, kCalidadMipmap | kCalidadMapmip);
    // The restore showed its picture and ended with its bar whole (no bar image in this root).
    EXPECT_EQ(pantalla.dibujos, (std::vector<std::string>{"PantallasCarga\\RESTORE1.BMP", "0"}));
    EXPECT_EQ(visto.estadoCarga, CARGA_NINGUNA);
    EXPECT_TRUE(visto.activoTrasPerdida);
    EXPECT_TRUE(visto.datosConDisplay);
    EXPECT_EQ(Textos(), SinMision());
    ComprobarApagado();
}

// Another program holds the screen from the first step on: every frame's check fails, and in the
// frame of the third failure the window finds the display dead and resets its count, so the game
// runs on without a box.
class CModoJuegoSinPantalla final : public CModoAplicacionJuego {
public:
    static inline std::vector<int32_t> fallosVistos;

    bool Actualizar(uint32_t tiempo) override {
        const bool cuenta = CModoAplicacionJuego::Actualizar(tiempo);
        if (DarPasos() == 1) {
            plat::RecordingGfx::Fail("TestCooperativeLevel", plat::gfxerr::NoExclusiveMode);
        } else {
            fallosVistos.push_back(DarDisplayDevice()->DarNumFallos());
        }
        if (DarPasos() == 9) {
            SalirAplicacion();
        }
        return cuenta;
    }

    static CModoAplicacionJuego* Crear() { return new CModoJuegoSinPantalla(); }
};

TEST_F(Arranque, ADeadDisplayHasItsFailureCountResetByTheWindow) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    CModoJuegoSinPantalla::fallosVistos.clear();
    servicios_->crearModoJuego = CModoJuegoSinPantalla::Crear;
    EXPECT_EQ(WinMain(nullptr, "-juego -nonStop"), 0);
    EXPECT_EQ(CModoJuegoSinPantalla::fallosVistos,
              (std::vector<int32_t>{0, 1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(Textos(), SinMision());
    ComprobarApagado();
}

// The sample mission on the sample data tree: its visual scenery starts, loads the terrain and
// is drawn without a box; the game ends on its second frame.
class CModoJuegoMiraEscenario final : public CModoJuegoAcotado {
public:
    static inline bool conTerreno = false;

    void Render() override {
        CModoAplicacionJuego::Render();
        if (++frames == 2) {
            IEscenarioVisual* escenario = DarMundo()->DarEscenarioVisual();
            conTerreno = escenario != nullptr && escenario->DarTerreno() != nullptr;
            SalirAplicacion();
        }
    }

    static CModoAplicacionJuego* Crear() { return new CModoJuegoMiraEscenario(); }

private:
    int frames = 0;
};

TEST_F(Arranque, TheSampleMissionLoadsItsSceneryWithoutABox) {
    CModoJuegoMiraEscenario::conTerreno = false;
    JugarMisionMuestra(CModoJuegoMiraEscenario::Crear);
    EXPECT_TRUE(CModoJuegoMiraEscenario::conTerreno);
    EXPECT_EQ(Textos(), std::vector<std::string>{});
    ComprobarApagado();
}

// What the game of a save and its load saw.
struct TVistoCarga {
    bool escenarioGuardado = false;
    bool guardada = false;
    bool escenarioCargado = false;
    int32_t inicios = 0;
};

// The sample mission saved on its second frame and loaded back through the game's own request:
// the loaded world shows its visual scenery as the saved one did.
class CModoJuegoCargaPartida final : public CModoJuegoAcotado {
public:
    static inline TVistoCarga visto;

    int32_t Init(int32_t argumento) override {
        visto.inicios++;
        return CModoAplicacionJuego::Init(argumento);
    }
    bool Actualizar(uint32_t tiempo) override {
        const bool cuenta = CModoJuegoAcotado::Actualizar(tiempo);
        // The request was carried out in this step: Init ran again and the game was loaded.
        if (visto.inicios == 2 && !cargada) {
            cargada = true;
            visto.escenarioCargado = DarMundo()->HayEscenarioVisual();
            SalirAplicacion();
        }
        return cuenta;
    }
    void Render() override {
        CModoAplicacionJuego::Render();
        if (++frames == 2) {
            visto.escenarioGuardado = DarMundo()->HayEscenarioVisual();
            visto.guardada = DarGrabadorReproductor()->GuardarPartida(kNombre) == 0;
            static_cast<void>(PonerPeticion(PETICION_CARGAR_PARTIDA, kRuta, 0));
        }
    }

    static CModoAplicacionJuego* Crear() { return new CModoJuegoCargaPartida(); }

private:
    static constexpr const char* kNombre = "Savegame\\Prueba";
    static constexpr const char* kRuta = "Savegame\\Prueba.gam";
    int frames = 0;
    bool cargada = false;
};

TEST_F(Arranque, ALoadedGameShowsItsSceneryAsTheSavedOneDid) {
    CModoJuegoCargaPartida::visto = {};
    JugarMisionMuestra(CModoJuegoCargaPartida::Crear);
    const TVistoCarga& visto = CModoJuegoCargaPartida::visto;
    EXPECT_TRUE(visto.escenarioGuardado);
    EXPECT_TRUE(visto.guardada);
    EXPECT_EQ(visto.inicios, 2) << "the load was not carried out";
    EXPECT_TRUE(visto.escenarioCargado);
    EXPECT_EQ(Textos(), std::vector<std::string>{});
    ComprobarApagado();
}

}  // namespace
