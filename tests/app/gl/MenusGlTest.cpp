// The front end's menus drawn on the OpenGL device from the sample data tree (no profile yet), each
// menu cut out of the frame and compared with a reference picture made by this renderer and checked
// by eye.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "app/PerfilJugador.h"
#include "app/Ventana.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"
#include "frontend/GestorMenus.h"
#include "frontend/ModoAplicacionMenu.h"
#include "frontend/MenuSkirmish.h"
#include "gui/DialogoPopupGUI.h"
#include "gui/ListBoxGUI.h"
#include "gui/VentanaGUI.h"
#include "gui/WidgetsGUI.h"
#include "render/draw/gl/ImagenReferencia.h"
#include "render/draw/gl/PruebaGl.h"
#include "tests/CarpetasPrueba.h"
#include "tests/gui/gl/VideoGlPrueba.h"
#include "tests/frontend/SalaRedPrueba.h"
// Options, browsers and results.
#include <cstdlib>
#include <vector>

#include "tests/frontend/PartidaGuardadaPrueba.h"
#include "orders/Diplomacia.h"
// Last: Xlib's short macros would rename GoogleTest's and the game's own names.
#include "tests/render/draw/gl/FotogramaEnPantallaX.h"

namespace fs = std::filesystem;

namespace {

// Stands as the shell's cursor service: draws no cursor and reads the frame back where the
// cursor would be drawn, before the frame is shown.
class CCapturaMenus : public IGestorCursores {
public:
    CCapturaMenus() { PonerServicioCursores(this); }
    ~CCapturaMenus() override { PonerServicioCursores(nullptr); }
    void PonerFlags(int32_t) override {}
    int32_t PonerImagenCursor(CLectorImagenes*) override { return 0; }
    void CargarFichero(const char*) override {}
    void PonerCursor(const char*) override {}
    void Dibujar(CRenderContext* contexto) override { captura = prueba::CapturarOpaca(*contexto); }
    void PonerOculto(bool) override {}
    bool EstaOculto() const override { return false; }
    void PonerSeguirRaton(bool) override {}

    prueba::TImagen captura;
};

// The area of the frame, every second pixel of every second row: the references stay small and
// still show every control and line of text.
prueba::TImagen Recortar(const prueba::TImagen& imagen, int x, int y, int ancho, int alto) {
    prueba::TImagen recorte;
    recorte.ancho = uint32_t(ancho / 2);
    recorte.alto = uint32_t(alto / 2);
    for (int fila = 0; fila < int(recorte.alto); fila++) {
        for (int columna = 0; columna < int(recorte.ancho); columna++) {
            recorte.pixels.push_back(
                imagen.pixels[size_t(y + fila * 2) * imagen.ancho + size_t(x + columna * 2)]);
        }
    }
    return recorte;
}

class MenusGlTest : public testing::Test {
protected:
    static void SetUpTestSuite() { prueba::IniciarVideoGlConCarpeta("menus"); }

    void SetUp() override {
        raiz = fs::path(testing::TempDir()) / ("menus_gl_" + std::to_string(getpid()));
        fs::remove_all(raiz);
        // Profiles and saves are this test's own: a save the game left in the data tree would
        // show in the browsers' pictures, and one written here would land in the data tree.
        fs::create_directories(raiz / "Perfiles");
        fs::create_directories(raiz / "Savegame");
        for (const auto& entrada : fs::directory_iterator(VARNHOLT_DATA)) {
            const fs::path nombre = entrada.path().filename();
            if (nombre != "Perfiles" && nombre != "Savegame") {
                fs::create_directory_symlink(entrada.path(), raiz / entrada.path().filename());
            }
        }
        raizAnterior = DarRaizDatos();
        PonerRaizDatos(raiz.c_str());
        ASSERT_EQ(CargarTextos("Textos\\"), 0);
        DarCatalogoMisiones()->Cargar("Def\\MisionesSingle.dat");
        DarPerfilJugador()->Vincular("", DarConfiguracion(), true);
        DarConfiguracion()->PonerValoresDefecto("", 0, 0);
        DarConfiguracion()->GAMEFS = false;
        ASSERT_EQ(ventana.Crear(nullptr, kAncho, kAlto, true), 0) << SDL_GetError();
        ASSERT_EQ(display.Init(&ventana.DarVentanaPlataforma(), nullptr, plat::kGuidTnLHalDevice,
                               nullptr, 0, 15),
                  0);
        ventana.PonerDisplayDevice(&display);
        ASSERT_EQ(modo.Init(0), 0);
        // The focused control's highlight blinks with the clock: held lit, pictures compare.
        const uint32_t encendido = 0x80;
        FijarTiempoParpadeoGUI(&encendido);
    }
    void TearDown() override {
        FijarTiempoParpadeoGUI(nullptr);
        (void)modo.End();
        ventana.PonerDisplayDevice(nullptr);
        display.End();
        ventana.Destruir();
        DarPerfilJugador()->Reiniciar();
        DarConfiguracion()->Vaciar();
        DarCatalogoMisiones()->Vaciar();
        DescargarTextos();
        PonerRaizDatos(raizAnterior.c_str());
        fs::remove_all(raiz);
    }

    void Pasos(int n) {
        for (int i = 0; i < n; i++) EXPECT_TRUE(modo.Actualizar(uint32_t(i * 66)));
    }
    void Ir(const char* menu, int32_t codigo) {
        modo.DarGestorMenus().PedirMenu(menu, codigo);
        Pasos(1);
        ASSERT_NE(modo.DarGestorMenus().DarMenuActual(), nullptr);
    }
    void Dibujar() {
        modo.Interpolar(0.0f);
        modo.Render();
    }
    // The control's area of the frame against the reference "menus/<nombre>".
    testing::AssertionResult Comprobar(const CControlGUI* control, const std::string& nombre) {
        Dibujar();
        int x = control->DarX();
        int y = control->DarY();
        if (control->DarPadre() != nullptr) control->DarPadre()->ClienteAPantalla(&x, &y);
        return prueba::IgualQueReferencia(
            "menus/" + nombre,
            Recortar(captura.captura, x, y, control->DarAncho(), control->DarAlto()));
    }
    testing::AssertionResult ComprobarMenu(const std::string& nombre) {
        return Comprobar(modo.DarGestorMenus().DarMenuActual(), nombre);
    }

    static constexpr int kAncho = 640;
    static constexpr int kAlto = 480;
    fs::path raiz;
    std::string raizAnterior;
    CVentana& ventana = *DarVentana();
    CDisplayDevice display;
    CCapturaMenus captura;
    CModoAplicacionMenu modo{&display};
};

TEST_F(MenusGlTest, TheProfilesAtTheFirstStart) {
    Pasos(1);
    ASSERT_STREQ(modo.DarGestorMenus().DarMenuActual()->DarNombre(), "MenuPerfiles");
    EXPECT_TRUE(ComprobarMenu("perfiles"));
}

TEST_F(MenusGlTest, TheMainMenuAndItsExitConfirmation) {
    Ir("MenuPrincipal", MENU_PRINCIPAL);
    EXPECT_TRUE(ComprobarMenu("principal"));
    modo.DarGestorMenus().MostrarDialogoSalida(true);
    const CDialogoPopupGUI* dialogo = modo.DarGestorMenus().DarDialogoSalida();
    ASSERT_NE(dialogo, nullptr);
    EXPECT_TRUE(Comprobar(dialogo, "salida"));
}

TEST_F(MenusGlTest, TheOnePlayerMenuAndTheCredits) {
    Ir("MenuSinglePlayer", MENU_SINGLE_PLAYER);
    EXPECT_TRUE(ComprobarMenu("un-jugador"));
    Ir("MenuCredits", MENU_CREDITS);
    EXPECT_TRUE(ComprobarMenu("creditos"));
}

TEST_F(MenusGlTest, TheCampaignAndTheMissionFiles) {
    Ir("MenuPartidaSingle", MENU_PARTIDA_SINGLE);
    EXPECT_TRUE(ComprobarMenu("campanya"));
    Ir("MenuCargarConfig", MENU_CARGAR_CONFIG);
    EXPECT_TRUE(ComprobarMenu("ficheros"));
}

// The campaign's small map card shows the first mission's map: its grass covers a good part of the
// card, which alone is parchment.
TEST_F(MenusGlTest, TheCampaignShowsTheFirstMissionsMap) {
    Ir("MenuPartidaSingle", MENU_PARTIDA_SINGLE);
    const CControlGUI* tarjeta = modo.DarGestorMenus().DarMenuActual()->BuscarHijo("MapaPeq");
    ASSERT_NE(tarjeta, nullptr);
    Dibujar();
    int x = tarjeta->DarX();
    int y = tarjeta->DarY();
    tarjeta->DarPadre()->ClienteAPantalla(&x, &y);
    int hierba = 0;
    for (int fila = y; fila < y + tarjeta->DarAlto(); fila++) {
        for (int columna = x; columna < x + tarjeta->DarAncho(); columna++) {
            const uint32_t p = captura.captura.pixels[size_t(fila) * captura.captura.ancho +
                                                      size_t(columna)];
            const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            if (g > r + 10 && g > b) hierba++;
        }
    }
    EXPECT_GT(hierba, tarjeta->DarAncho() * tarjeta->DarAlto() / 5);
}

// The first picture, opaque: the middle of the screen it fills.
TEST_F(MenusGlTest, TheClosingScreensFirstPicture) {
    Ir("MenuFinalDemo", MENU_FINAL_DEMO);
    Pasos(10);
    Dibujar();
    EXPECT_TRUE(prueba::IgualQueReferencia(
        "menus/final", Recortar(captura.captura, kAncho / 2 - 80, kAlto / 2 - 60, 160, 120)));
}

// The skirmish menu with the player and two computer players on the sample skirmish map, and the
// connection and session menus without a network.
TEST_F(MenusGlTest, TheSkirmishMenuWithThreePlayersAndItsMap) {
    CMenuVentana::CopiarAncho(DarConfiguracion()->NOMBRE_SKIRMISH, u"Ana",
                              CConfiguracion::kLongTexto);
    Ir("MenuSkirmish", MENU_SKIRMISH);
    auto* menu = dynamic_cast<CMenuSkirmish*>(modo.DarGestorMenus().DarMenuActual());
    ASSERT_NE(menu, nullptr);
    menu->AnyadirCPU();
    menu->AnyadirCPU();
    ASSERT_EQ(menu->DarNumJugadores(), 3);
    EXPECT_TRUE(ComprobarMenu("escaramuza"));
}

TEST_F(MenusGlTest, TheConnectionAndSessionMenus) {
    Ir("MenuMultiplayer", MENU_MULTIPLAYER);
    EXPECT_TRUE(ComprobarMenu("multijugador"));
    CMenuVentana::CopiarAncho(DarConfiguracion()->NOMBRE_SKIRMISH, u"Ana",
                              CConfiguracion::kLongTexto);
    Ir("MenuPartidas", MENU_PARTIDAS);
    EXPECT_TRUE(ComprobarMenu("partidas"));
}

// The lobby of a network game as this process shows it, with another machine in a forked process
// that has menus of its own and no display; they meet over 127.0.0.1. The other machine is host
// or client as `otra` plays its part, until this process writes to the pipe.
class SalaRedGlTest : public MenusGlTest {
protected:
    void TearDown() override {
        sala_prueba::TerminarRed();
        MenusGlTest::TearDown();
    }
    void Partir(const std::function<int(sala_prueba::CMaquina&, const std::string&)>& otra) {
        ip = sala_prueba::EmpezarRed();
        ASSERT_EQ(pipe(tuberia), 0);
        // Forked before a session opens: its service thread must not hold a lock the child keeps.
        hijo = fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            close(tuberia[1]);
            sala_prueba::CMaquina m;
            DarConfiguracion()->COLOR_MP = 2;
            if (const int paso = otra(m, ip); paso != 0) _exit(paso);
            // Stays in the lobby until the picture is taken.
            if (fcntl(tuberia[0], F_SETFL, O_NONBLOCK) != 0) _exit(32);
            char fin = 0;
            _exit(m.Hasta([&] { return read(tuberia[0], &fin, 1) == 1; }) ? 0 : 30);
        }
        close(tuberia[0]);
        DarConfiguracion()->COLOR_MP = 3;
    }
    // The chat box keeps the focus, and its text cursor blinks with the clock: the picture is
    // taken without it (the lobby gives the focus back at its next step).
    void SinCursorDeTexto() { vista.Sala()->PonerFocoHijo(nullptr); }
    // Lets the other machine go and tells how it ended.
    int Terminar() {
        if (write(tuberia[1], "x", 1) != 1) return -1;
        close(tuberia[1]);
        int estado = 0;
        if (waitpid(hijo, &estado, 0) != hijo) return -1;
        return WEXITSTATUS(estado);
    }

    // Each step is drawn, as the game draws every frame: resources not drawn for a while go.
    sala_prueba::CVistaMenus vista{modo.DarGestorMenus(), [this] {
                                       EXPECT_TRUE(modo.Actualizar(plat::TickCount()));
                                       Dibujar();
                                   }};
    std::string ip;
    int tuberia[2] = {-1, -1};
    pid_t hijo = -1;
};

TEST_F(SalaRedGlTest, TheLobbyOnTheHost) {
    Partir([](sala_prueba::CMaquina& m, const std::string& ip) {
        return sala_prueba::Unirse(m, ip, u"Bea");
    });
    sala_prueba::Hospedar(vista, ip, u"Ana");
    ASSERT_TRUE(vista.Hasta([&] {
        const TJugadorMenu* invitada = vista.Jugador(u"Bea");
        return invitada != nullptr && invitada->color == 2;
    }));
    // The chat's first line names the port, a free one chosen for each run; the lobby's own tests
    // read that line, and the picture is taken without it.
    auto* chat = dynamic_cast<CListBoxGUI*>(vista.Sala()->BuscarHijo("ChatList"));
    ASSERT_NE(chat, nullptr);
    chat->Vaciar();
    SinCursorDeTexto();
    EXPECT_TRUE(ComprobarMenu("sala-anfitrion"));
    EXPECT_EQ(Terminar(), 0);
}

TEST_F(SalaRedGlTest, TheLobbyOnAClient) {
    Partir([](sala_prueba::CMaquina& m, const std::string& ip) {
        sala_prueba::Hospedar(m, ip, u"Ana");
        return m.Hasta([&] { return m.Jugador(u"Bea") && m.Jugador(u"Bea")->color == 3; }) ? 0 : 31;
    });
    ASSERT_EQ(sala_prueba::Unirse(vista, ip, u"Bea"), 0);
    SinCursorDeTexto();
    EXPECT_TRUE(ComprobarMenu("sala-cliente"));
    EXPECT_EQ(Terminar(), 0);
}

}  // namespace

// --- The option menus, a file browser with a preview and the result screens ---
namespace {

TEST_F(MenusGlTest, TheOptionMenus) {
    struct TMenu {
        const char* nombre;
        int32_t codigo;
        const char* referencia;
    };
    const TMenu menus[] = {
        {"MenuOpciones", MENU_OPCIONES, "opciones"},
        {"MenuOpcionesJuego", MENU_OPCIONES_JUEGO, "opciones-juego"},
        {"MenuOpcionesSonido", MENU_OPCIONES_SONIDO, "opciones-sonido"},
        {"MenuOpcionesVideo", MENU_OPCIONES_VIDEO, "opciones-video"},
        {"MenuOpcionesAvanzadasVideo", MENU_OPCIONES_AVANZADAS_VIDEO, "opciones-avanzadas"},
    };
    for (const TMenu& menu : menus) {
        Ir(menu.nombre, menu.codigo);
        EXPECT_TRUE(ComprobarMenu(menu.referencia)) << menu.nombre;
    }
}

TEST_F(MenusGlTest, TheLoadBrowserWithAPreview) {
    fs::create_directories(raiz / "Savegame");
    ASSERT_TRUE(prueba::EscribirPartidaGuardada(
        (raiz / "Savegame" / "Asedio.gam").string(),
        prueba::CabeceraPrueba("Asedio del fuerte", 754, {u"Ana", u"Bruno"}), 0));
    DarConfiguracion()->TipoPartida = kTipoPartidaSecuencia;
    Ir("MenuCargarPartida", MENU_CARGAR_PARTIDA);
    EXPECT_TRUE(ComprobarMenu("cargar-partida"));
}

// Three players' results, the first the winner, in the player colours 0, 3 and 6.
std::vector<TEstadisticaJugador> RegistrosResultados() {
    const char16_t* nombres[] = {u"Ana", u"Bruno", u"Ciro"};
    std::vector<TEstadisticaJugador> registros;
    for (int32_t i = 0; i < 3; i++) {
        TEstadisticaJugador registro;
        std::u16string(nombres[i]).copy(registro.nombre, 16);
        registro.muertes = 40 - 10 * i;
        registro.bajas = 5 + i;
        registro.entrenadas = 30;
        registro.pueblos = 3 - i;
        registro.tickFin = 15 * 1234;
        registro.experiencia = 900 - 100 * i;
        registro.color = i * 3;
        registro.ganador = i == 0 ? 1 : 0;
        registro.local = i == 0 ? 1 : 0;
        registros.push_back(registro);
    }
    return registros;
}

TEST_F(MenusGlTest, TheResultScreens) {
    CConfiguracion& config = *DarConfiguracion();
    const std::vector<TEstadisticaJugador> registros = RegistrosResultados();
    config.EstadisticasJugadores = registros;
    config.victoria = true;
    Ir("MenuEstadisticas", MENU_ESTADISTICAS);
    EXPECT_TRUE(ComprobarMenu("estadisticas"));

    // The first showing consumed the results: the campaign's are its own.
    config.EstadisticasJugadores = registros;
    config.ObjetivosResultado.resize(3);
    const char16_t* objetivos[] = {u"Tomar el fuerte", u"Salvar al legado", u"Explorar el valle"};
    const int32_t estados[] = {RESULTADO_OBJETIVO_CUMPLIDO, RESULTADO_OBJETIVO_FRACASADO,
                               RESULTADO_OBJETIVO_PENDIENTE};
    for (size_t i = 0; i < 3; i++) {
        std::u16string(objetivos[i]).copy(config.ObjetivosResultado[i].texto, 32);
        config.ObjetivosResultado[i].resultado = estados[i];
    }
    config.MisionCampanya = DarCatalogoMisiones()->DarMision(0);
    // The decoration is drawn at random: the same one every run.
    std::srand(3);
    Ir("MenuEstadisticasSingle", MENU_ESTADISTICAS_SINGLE);
    EXPECT_TRUE(ComprobarMenu("estadisticas-campanya"));
    config.MisionCampanya = nullptr;
}

// The results on the screen, where the player looks: the winner's wreath is as wide as it is high
// (its banner is not drawn out of its proportions) and lies in its row before the player's name.
TEST_F(MenusGlTest, TheWinnersWreathShowsRoundBeforeTheNameOnTheScreen) {
    DarConfiguracion()->EstadisticasJugadores = RegistrosResultados();
    DarConfiguracion()->victoria = true;
    Ir("MenuEstadisticas", MENU_ESTADISTICAS);
    ventana.Mostrar();
    prueba::TImagen vista;
    ASSERT_TRUE(prueba::FotogramaEnPantallaX(
        [this] {
            Dibujar();
            return captura.captura;
        },
        &vista, std::chrono::seconds(60), "Varnholt"));
    const auto* fila = dynamic_cast<const CVentanaGUI*>(
        modo.DarGestorMenus().DarMenuActual()->BuscarHijo("Resultado0"));
    ASSERT_NE(fila, nullptr);
    const CControlGUI* nombre = fila->BuscarHijo("NombreJugador");
    ASSERT_NE(nombre, nullptr);
    int32_t x0 = fila->DarX();
    int32_t y0 = fila->DarY();
    fila->DarPadre()->ClienteAPantalla(&x0, &y0);
    // The wreath's gold inside the banner's three-pixel gold border.
    constexpr int kBorde = 4;
    int izquierda = kAncho, derecha = -1, arriba = kAlto, abajo = -1;
    for (int y = y0 + kBorde; y < y0 + fila->DarAlto() - kBorde; y++) {
        for (int x = x0 + kBorde; x < x0 + fila->DarAncho() - kBorde; x++) {
            const uint32_t p = vista.pixels[size_t(y) * vista.ancho + size_t(x)];
            if (prueba::CanalesCerca(p, 0xFFE6BE3C)) {
                izquierda = std::min(izquierda, x);
                derecha = std::max(derecha, x);
                arriba = std::min(arriba, y);
                abajo = std::max(abajo, y);
            }
        }
    }
    ASSERT_GE(derecha, 0) << "no wreath on the screen";
    EXPECT_NEAR(derecha - izquierda, abajo - arriba, 3) << "the wreath is drawn out of round";
    EXPECT_LT(derecha, x0 + nombre->DarX()) << "the wreath lies under the name";
}

}  // namespace
