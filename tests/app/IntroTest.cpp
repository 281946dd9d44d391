// The intro: the sample tree's generated "Videos\logos.avi", and the program start that plays it
// on the way into the menus, timed on the video library's virtual clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "app/Aplicacion.h"
#include "app/ModoAplicacion.h"
#include "app/ServiciosPrueba.h"
#include "app/Ventana.h"
#include "app/Videos.h"
#include "base/SistemaFicheros.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "platform/media/MediaDecoder.h"
#include "tests/CarpetasPrueba.h"
#include "tests/video/RelojPrueba.h"
#include "tools/EfectosEscenarioMuestra.h"
#include "tools/FuentesMuestra.h"
#include "tools/IntroMuestra.h"

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSegundo = 1000000;

// A folder of the test's own, removed with everything in it.
class Carpeta {
public:
    explicit Carpeta(const std::string& nombre)
        : ruta_(fs::path(testing::TempDir()) / (nombre + "_" + std::to_string(getpid()))) {
        fs::remove_all(ruta_);
        fs::create_directories(ruta_);
    }
    ~Carpeta() { fs::remove_all(ruta_); }
    Carpeta(const Carpeta&) = delete;
    Carpeta& operator=(const Carpeta&) = delete;

    const fs::path& Ruta() const { return ruta_; }

private:
    fs::path ruta_;
};

struct TContenidoIntro {
    int fotogramas = 0;
    int ancho = 0;
    int alto = 0;
    double segundosFotograma = 0.0;
    size_t muestras = 0;
    plat::AudioFormat sonido;
    bool anilloDorado = false;  // the ring shows gold once the picture has faded in
};

// Whether the pixel at (x, y) is the ring's gold, give or take what the picture coding loses.
bool Dorado(const plat::Image& imagen, int x, int y) {
    const uint8_t* p = imagen.Row(y) + x * 4;
    return p[0] > 180 && p[1] > 130 && p[1] < 220 && p[2] < 110;
}

TContenidoIntro Decodificar(const fs::path& ruta) {
    TContenidoIntro contenido;
    plat::MediaDecoder decodificador;
    std::string error;
    if (decodificador.Open(ruta.string(), {}, &error) != 0) {
        ADD_FAILURE() << error;
        return contenido;
    }
    contenido.ancho = decodificador.Width();
    contenido.alto = decodificador.Height();
    contenido.segundosFotograma = decodificador.FrameDuration();
    contenido.sonido = decodificador.Audio();
    for (auto pieza = decodificador.Next(); pieza != plat::MediaDecoder::Piece::End;
         pieza = decodificador.Next()) {
        if (pieza == plat::MediaDecoder::Piece::Audio) {
            contenido.muestras += decodificador.Samples().size();
        } else if (contenido.fotogramas++ == intro_muestra::kFotogramas / 2) {
            contenido.anilloDorado =
                Dorado(decodificador.Frame(), intro_muestra::kAncho / 2 + 90,
                       intro_muestra::kAlto / 2);
        }
    }
    return contenido;
}

TEST(IntroMuestra, TheSampleIntroIsTwoSecondsOf320By240PicturesWithAMonoTone) {
    const Carpeta raiz("intro_muestra");
    std::string error;
    ASSERT_TRUE(intro_muestra::GenerarIntro(raiz.Ruta(), error)) << error;
    const TContenidoIntro intro = Decodificar(raiz.Ruta() / "Videos" / "logos.avi");
    EXPECT_EQ(intro.ancho, 320);
    EXPECT_EQ(intro.alto, 240);
    EXPECT_EQ(intro.fotogramas, 50);
    EXPECT_DOUBLE_EQ(intro.fotogramas * intro.segundosFotograma, 2.0);
    EXPECT_EQ(intro.sonido.channels, 1);
    EXPECT_EQ(intro.sonido.rate, 22050);
    EXPECT_EQ(intro.muestras, 2u * 22050u);
    EXPECT_TRUE(intro.anilloDorado);
    // Only the finished file is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(raiz.Ruta() / "Videos"),
                            fs::directory_iterator()),
              1);
}

// What the start mode saw when its Init came: its kind and the video time gone by.
struct TInicioModo {
    int32_t tipo = kModoNinguno;
    uint64_t micros = 0;
};

// Each start mode notes the video clock at its Init and asks the program to end, so the main
// loop stops at its first message pump.
prueba::RelojVirtual* g_reloj = nullptr;
TInicioModo g_inicio;

void Anotar(int32_t tipo) {
    g_inicio = TInicioModo{tipo, g_reloj->Transcurrido()};
    plat::PostQuitMessage(0);
}

class CMenuQueAnota final : public CModoAplicacion {
public:
    int32_t Init(int32_t argumento) override {
        Anotar(kModoMenu);
        return CModoAplicacion::Init(argumento);
    }
    static CModoAplicacion* Crear(CDisplayDevice*) { return new CMenuQueAnota(); }
};

class CJuegoQueAnota final : public CModoAplicacionJuego {
public:
    int32_t Init(int32_t argumento) override {
        Anotar(kModoJuego);
        return CModoAplicacionJuego::Init(argumento);
    }
    static CModoAplicacionJuego* Crear() { return new CJuegoQueAnota(); }
};

struct TCasoIntro {
    const char* nombre;
    const char* lineaComandos;
    bool conIntro;  // the data root holds "Videos\logos.avi"
    int32_t tipo;   // the start mode
    uint64_t desde;  // video time gone by when the mode starts: at least this
    uint64_t hasta;  // and less than this
};

void PrintTo(const TCasoIntro& caso, std::ostream* os) {
    *os << caso.nombre;
}

// Each start runs in a folder of its own whose "Data" folder is the data root, with a private
// runtime folder for the single-instance lock, on SDL's headless video driver.
class Intro : public testing::TestWithParam<TCasoIntro> {
protected:
    void SetUp() override {
        opcionesAnteriores_ = DarOpcionesAplicacion();
        anterior_ = fs::current_path();
        const fs::path raiz = carpeta_.Ruta() / "Data";
        fs::create_directories(raiz / "Textos");
        fs::create_directories(raiz / "Def");
        // The game mode does not start without the game's definitions, nor the game's sound
        // manager without its own.
        fs::copy(fs::path(VARNHOLT_DATA) / "Def", raiz / "Def",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(fs::path(VARNHOLT_DATA) / "GUI", raiz / "GUI",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::ofstream(raiz / "Def" / "DefSonidos.dat", std::ios::binary)
            << "{\r\n*SONIDO { *NOMBRE \"CLIC\" *FICHERO \"clic.wav\" }\r\n}\r\n";
        // A game without its overlay font says so in a box.
        std::string error;
        ASSERT_TRUE(fuentes_muestra::GenerarFuentes(raiz.string(), error)) << error;
        // Nor a game's scenery without its effect textures.
        ASSERT_TRUE(efectos_escenario::Generar(raiz.string(), error)) << error;
        if (GetParam().conIntro) {
            ASSERT_TRUE(intro_muestra::GenerarIntro(raiz, error)) << error;
        }
        fs::create_directories(carpeta_.Ruta() / "runtime");
        fs::permissions(carpeta_.Ruta() / "runtime", fs::perms::owner_all);
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
            runtimeAnterior_ = runtime;
        }
        setenv("XDG_RUNTIME_DIR", (carpeta_.Ruta() / "runtime").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        fs::current_path(carpeta_.Ruta());
        plat::SetMessageBoxHook([this](const plat::MessageBoxRequest& caja) {
            cajas_.push_back(caja.text);
            return plat::MessageAnswer::Ok;
        });
        servicios_->crearModoMenu = CMenuQueAnota::Crear;
        servicios_->crearModoJuego = CJuegoQueAnota::Crear;
        g_reloj = &reloj_;
        g_inicio = TInicioModo{};
    }
    void TearDown() override {
        // A run's command line ("-nonStop") stays in the options word, which later tests read.
        PonerOpcionesAplicacion(opcionesAnteriores_);
        g_reloj = nullptr;
        plat::SetMessageBoxHook(nullptr);
        unsetenv("SDL_VIDEODRIVER");
        if (runtimeAnterior_.empty()) {
            unsetenv("XDG_RUNTIME_DIR");
        } else {
            setenv("XDG_RUNTIME_DIR", runtimeAnterior_.c_str(), 1);
        }
        fs::current_path(anterior_);
    }

    Carpeta carpeta_{"intro_arranque"};
    uint32_t opcionesAnteriores_ = 0;
    fs::path anterior_;
    std::string runtimeAnterior_;
    std::vector<std::string> cajas_;
    CServiciosPrueba servicios_;
    prueba::RelojVirtual reloj_;
};

TEST_P(Intro, TheIntroPlaysBeforeTheMenusStartAndNeverBeforeAGame) {
    const TCasoIntro& caso = GetParam();
    EXPECT_EQ(WinMain(nullptr, caso.lineaComandos), 0);
    // A game tells that the settings' default mission is not in this data root.
    const size_t cajasJuego = caso.tipo == kModoJuego ? 1 : 0;
    ASSERT_EQ(cajas_.size(), cajasJuego);
    if (cajasJuego == 1) {
        EXPECT_NE(cajas_[0].find("No he podido cargar la misi"), std::string::npos) << cajas_[0];
    }
    EXPECT_EQ(g_inicio.tipo, caso.tipo);
    EXPECT_GE(g_inicio.micros, caso.desde);
    EXPECT_LT(g_inicio.micros, caso.hasta);
    EXPECT_FALSE(AplicacionIniciada());
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Intro,
    testing::Values(
        TCasoIntro{"Menus", "-nonStop", true, kModoMenu, 2 * kSegundo, 2 * kSegundo + kSegundo / 5},
        // A missing intro is passed over: the menus start at once, without a word.
        TCasoIntro{"MenusSinIntro", "-nonStop", false, kModoMenu, 0, 1},
        TCasoIntro{"Juego", "-juego", true, kModoJuego, 0, 1}),
    [](const testing::TestParamInfo<TCasoIntro>& info) { return info.param.nombre; });

// A list of videos on the sample intro, played in the main window on SDL's headless video driver
// with the virtual clock; the cursor is shown again as it was, whatever was played.
class ListaVideos : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(intro_muestra::GenerarIntro(raiz_.Ruta(), error)) << error;
        const char* anterior = DarRaizDatos();
        raizAnterior_ = anterior != nullptr ? anterior : "";
        PonerRaizDatos(raiz_.Ruta().c_str());
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override {
        DarVentana()->Destruir();
        unsetenv("SDL_VIDEODRIVER");
        PonerRaizDatos(raizAnterior_.c_str());
    }

    // Plays the names; the cursor's show count after the call must be the one before it.
    void Reproducir(const std::vector<const char*>& nombres) {
        CLista<const char*> lista;
        for (const char* nombre : nombres) {
            lista.Anyadir(nombre);
        }
        const int32_t cursor = plat::ShowCursor(true) - 1;
        plat::ShowCursor(false);
        EXPECT_EQ(ReproducirVideos(&lista, false), cursor);
    }

    Carpeta raiz_{"lista_videos"};
    std::string raizAnterior_;
    prueba::RelojVirtual reloj_;
};

// The player takes ten names; the two after them are never played.
TEST_F(ListaVideos, TwelveNamesPlayTheTenThePlayerTakes) {
    ASSERT_EQ(DarVentana()->Crear(nullptr, 320, 240, true), 0);
    Reproducir(std::vector<const char*>(12, "logos.avi"));
    EXPECT_GE(reloj_.Transcurrido(), 10 * 2 * kSegundo);
    EXPECT_LT(reloj_.Transcurrido(), 11 * 2 * kSegundo);
}

// A missing file is passed over as the player does; the rest of the list plays.
TEST_F(ListaVideos, AMissingVideoIsPassedOver) {
    ASSERT_EQ(DarVentana()->Crear(nullptr, 320, 240, true), 0);
    Reproducir({"NoEsta.avi", "logos.avi"});
    EXPECT_GE(reloj_.Transcurrido(), 2 * kSegundo);
    EXPECT_LT(reloj_.Transcurrido(), 3 * kSegundo);
}

// Without a window the player cannot start: nothing plays, and the cursor comes back.
TEST_F(ListaVideos, APlayerThatCannotStartPlaysNothing) {
    Reproducir({"logos.avi"});
    EXPECT_EQ(reloj_.Transcurrido(), 0u);
}

}  // namespace
