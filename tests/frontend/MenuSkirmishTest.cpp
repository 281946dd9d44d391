/*
 * Tests the skirmish setup and the pieces it is built from: names, colours, teams and races, the
 * list of maps, the structure map and the team button. The menu tests open the real menu through
 * the controller, send it control events and look at its rows, its players and the shared
 * settings. Those settings carry choices from one opening to the next and hand the finished setup
 * to the game, so the fixtures empty them before and after each test. The map tests use a data
 * root of their own and write the files they need.
 */
#include "frontend/MenuSkirmish.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/ListadoFicheros.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "defs/FicheroDefiniciones.h"
#include "frontend/BotonEquipoGUI.h"
#include "frontend/Configuracion.h"
#include "frontend/GestorMenus.h"
#include "frontend/InfoMapa.h"
#include "frontend/MapaEstructurasGUI.h"
#include "frontend/ShellPrueba.h"
#include "gui/ListBoxGUI.h"
#include "tests/CarpetasPrueba.h"
#include "world/DefinicionesMuestra.h"

namespace fs = std::filesystem;

namespace {

// Stands in for the menu's random source. With 0 a draw falls on the first choice, so the results
// can be foretold.
int32_t Cero() {
    return 0;
}

// Widens character by character, which is right for the plain ASCII names used here.
std::u16string W(const char* texto) {
    return std::u16string(texto, texto + std::char_traits<char>::length(texto));
}

// The first letter of a listed map file's name.
char16_t NombreMapa16(const char16_t* fichero) {
    const std::u16string ruta(fichero);
    // With no backslash rfind gives npos, and npos + 1 wraps to 0, so a bare name works as well.
    return ruta[ruta.rfind(u'\\') + 1];
}

// A map file of the skirmish form under a data root.
void EscribirMapa(const fs::path& raiz, const std::string& nombre, const std::string& cuerpo) {
    fs::create_directories(raiz / "Misiones");
    // Binary mode keeps the "\r\n" line ends as written. The body goes between the braces that
    // enclose a map file.
    std::ofstream(raiz / "Misiones" / nombre, std::ios::binary) << "{\r\n" << cuerpo << "\r\n}\r\n";
}

// The sample tree's skirmish menu, made from its layout with the front end's factories over the
// sample definitions, with settings of a profile that has played no skirmish yet.
class MenuSkirmishTest : public testing::Test {
protected:
    void SetUp() override {
        const char* raiz = DarRaizDatos();
        raizAnterior = raiz != nullptr ? raiz : "";
        PonerRaizDatos(VARNHOLT_DATA);
        CConfiguracion* config = DarConfiguracion();
        // The settings are shared by the whole program, so whatever an earlier test left is
        // cleared before the profile's name, human player and team are set.
        config->Vaciar();
        CMenuVentana::CopiarAncho(config->NOMBRE_SKIRMISH, u"Ana", CConfiguracion::kLongTexto);
        config->JUGADOR_SKIRMISH = true;
        config->EQUIPO_SK = 1;
        // Loaded after the data root is set, since the texts are looked up under it.
        ASSERT_EQ(CargarTextos("Textos"), 0);
        shell.perfil = "Jugador";
        ASSERT_EQ(gestor.Init(nullptr, nullptr), 0);
        gestor.Tick(0);
    }
    void TearDown() override {
        // The controller ends first, while the texts and the data root its menus use are still
        // there.
        gestor.End();
        DescargarTextos();
        DarConfiguracion()->Vaciar();
        PonerRaizDatos(raizAnterior.c_str());
    }

    // The menu made again by the controller, as the player's visit does.
    CMenuSkirmish* Abrir() {
        // Going through the main menu makes the controller build the skirmish menu anew even if it
        // was already open, so its rows come from the settings again.
        gestor.PedirMenu("MenuPrincipal", MENU_PRINCIPAL);
        gestor.Tick(0);
        gestor.PedirMenu("MenuSkirmish", MENU_SKIRMISH);
        gestor.Tick(0);
        pantalla = gestor.DarMenuActual();
        auto* menu = dynamic_cast<CMenuSkirmish*>(pantalla);
        if (menu != nullptr) {
            // Put in after opening, so it governs the draws made from here on, such as the race at
            // the start of the game.
            menu->PonerAleatorio(Cero);
        }
        return menu;
    }
    // Sends the event to the menu without passing through the button, so even a disabled button's
    // event arrives. For the colour, team and race buttons, 1 steps forward and 2 steps back.
    // Abrir has to come first, because it sets the screen used here.
    void Clic(const char* control, int32_t valor = 1) {
        CControlGUI* origen = pantalla->BuscarHijo(control);
        ASSERT_NE(origen, nullptr) << control;
        static_cast<void>(pantalla->NotificarEvento({origen, kEventoWidget, valor}));
    }
    // The controls of a row are named by column and row, so "Kick" and 0 give "Kick0".
    void ClicFila(const char* columna, int32_t fila, int32_t valor = 1) {
        Clic((std::string(columna) + std::to_string(fila)).c_str(), valor);
    }
    bool Habilitado(const char* control) const {
        return !pantalla->BuscarHijo(control)->TieneFlags(F_DISABLED);
    }

    // Declared before the controller, so the definitions are built earlier and destroyed later
    // than the menus that use them.
    CDefinicionesMuestra definiciones;
    CShellPrueba shell;
    CGestorMenus gestor;
    CVentanaGUI* pantalla = nullptr;
    std::string raizAnterior;
};

TEST_F(MenuSkirmishTest, TheHumanPlayerComesFirstOnTheFirstMapOfTheList) {
    CMenuSkirmish* menu = Abrir();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->DarNumJugadores(), 1);
    EXPECT_EQ(std::u16string(menu->DarJugador(0)->nombre), u"Ana");
    EXPECT_STREQ(menu->DarJugador(0)->raza, "Romanos");
    EXPECT_FALSE(menu->DarControlFila(0, CMenuJugadores::COL_JUGADOR)->TieneFlags(F_HIDDEN));
    EXPECT_TRUE(menu->DarControlFila(1, CMenuJugadores::COL_JUGADOR)->TieneFlags(F_HIDDEN));
    EXPECT_STREQ(DarConfiguracion()->FASE, "MISIONES\\ESCARAMUZA.MSS");
    EXPECT_EQ(menu->DarMaxJugadores(), 4);
    EXPECT_EQ(menu->DarPosiciones().size(), 4u);
    // The human player is already in, so there is no one for the button to add.
    EXPECT_FALSE(Habilitado("Player"));
    // One player in one team cannot start.
    EXPECT_FALSE(Habilitado("Aceptar"));
}

TEST_F(MenuSkirmishTest, AtEightPlayersAddCpuIsDisabledAndPlayerDoesNothing) {
    CMenuSkirmish* menu = Abrir();
    ASSERT_NE(menu, nullptr);
    // The human player is removed so that all eight places go to computer players.
    ClicFila("Kick", 0);
    for (int i = 0; i < 8; i++) {
        Clic("AddCPU");
    }
    EXPECT_EQ(menu->DarNumJugadores(), 8);
    EXPECT_FALSE(Habilitado("AddCPU"));
    // Both events reach the menu in spite of the limit, and neither may add a ninth player.
    Clic("AddCPU");
    Clic("Player");
    EXPECT_EQ(menu->DarNumJugadores(), 8);
    EXPECT_EQ(menu->DarHumano(), nullptr);
    // Eight players on a map of four.
    EXPECT_FALSE(Habilitado("Aceptar"));
}

TEST_F(MenuSkirmishTest, AceptarNeedsTwoTeamsAndNoMorePlayersThanTheMapTakes) {
    struct TCaso {
        int32_t cpus;
        std::vector<int32_t> equipos;
        bool habilitado;
    };
    // One team for each player, the human first, so there is always one more than the computer
    // players. The map takes four: teams 1, 2, 2, 1 may start, while five players in five teams
    // may not.
    const TCaso casos[] = {
        {1, {1, 2}, true},
        {1, {1, 1}, false},
        {2, {3, 3, 3}, false},
        {3, {1, 2, 2, 1}, true},
        {4, {1, 2, 3, 4, 5}, false},
    };
    for (const TCaso& caso : casos) {
        // Opened again for each case so that rows do not carry over. A computer player left from
        // the first case would give the second, 1 and 1, another team.
        CMenuSkirmish* menu = Abrir();
        ASSERT_NE(menu, nullptr);
        for (int32_t i = 0; i < caso.cpus; i++) {
            Clic("AddCPU");
        }
        for (size_t i = 0; i < caso.equipos.size(); i++) {
            // Written straight into the player, which tells the menu nothing; its buttons still
            // show the earlier state.
            menu->DarJugador(int32_t(i))->equipo = caso.equipos[i];
        }
        // Any change re-evaluates the buttons: a team step there and back.
        ClicFila("Equipo", 0, 1);
        ClicFila("Equipo", 0, 2);
        EXPECT_EQ(Habilitado("Aceptar"), caso.habilitado) << caso.cpus << " computer players";
    }
}

TEST_F(MenuSkirmishTest, ComputerPlayersTakeTheFirstFreeTeamColourAndName) {
    CMenuSkirmish* menu = Abrir();
    ASSERT_NE(menu, nullptr);
    Clic("AddCPU");
    Clic("AddCPU");
    ASSERT_EQ(menu->DarNumJugadores(), 3);
    const TJugadorMenu* cpu0 = menu->DarJugador(1);
    const TJugadorMenu* cpu1 = menu->DarJugador(2);
    EXPECT_EQ(std::u16string(cpu0->nombre), u"CPU0");
    EXPECT_EQ(std::u16string(cpu1->nombre), u"CPU1");
    // Ana has team 1 and colour 0, so the two new players take teams 2 and 3 and colours 1 and 2.
    EXPECT_EQ(cpu0->equipo, 2);
    EXPECT_EQ(cpu1->equipo, 3);
    EXPECT_EQ(cpu0->color, 1);
    EXPECT_EQ(cpu1->color, 2);
    EXPECT_TRUE(cpu0->cpu);
    // Column 4 holds the team button, which shows the team and how many players are in it. Player
    // 2 is alone in team 3.
    const auto* equipo = dynamic_cast<CBotonEquipoGUI*>(menu->DarControlFila(2, 4));
    ASSERT_NE(equipo, nullptr);
    EXPECT_EQ(equipo->DarEquipo(), 3);
    EXPECT_EQ(equipo->DarJugadoresEquipo(), 1);
}

TEST_F(MenuSkirmishTest, ColourTeamAndRaceButtonsStepTheirPlayer) {
    CMenuSkirmish* menu = Abrir();
    ASSERT_NE(menu, nullptr);
    Clic("AddCPU");
    TJugadorMenu* ana = menu->DarJugador(0);
    ASSERT_EQ(ana->color, 0);
    // Ana goes from 0 to 2, because a colour belongs to one player at a time.
    ClicFila("Color", 0, 1);  // 1 is the computer player's
    EXPECT_EQ(ana->color, 2);
    ClicFila("Color", 0, 2);
    ClicFila("Color", 0, 2);  // back past 1 and 0 to 7
    EXPECT_EQ(ana->color, 7);
    // Teams wrap round as well, 1 back to 8 and 8 on to 1. The human player's team is also kept in
    // the settings for the next visit.
    ClicFila("Equipo", 0, 2);
    EXPECT_EQ(ana->equipo, 8);
    EXPECT_EQ(DarConfiguracion()->EQUIPO_SK, 8);
    ClicFila("Equipo", 0, 1);
    EXPECT_EQ(ana->equipo, 1);
    ClicFila("Raza", 0, 1);
    EXPECT_STREQ(ana->raza, "Barbaros");
    // The player holds the name of the race, while the row shows its translated text.
    EXPECT_EQ(std::u16string(menu->DarControlFila(0, 5)->DarTexto()),
              DarTexto("LTEXT_RAZA_BARBAROS"));
}

TEST_F(MenuSkirmishTest, RemovingTheHumanPlayerMovesTheRowsUpAndEnablesPlayer) {
    CMenuSkirmish* menu = Abrir();
    ASSERT_NE(menu, nullptr);
    Clic("AddCPU");
    Clic("AddCPU");
    // Ana was in row 0, so both computer players move up one row with the names they had. The row
    // that is left over is hidden.
    ClicFila("Kick", 0);
    EXPECT_EQ(menu->DarNumJugadores(), 2);
    EXPECT_EQ(menu->DarHumano(), nullptr);
    // The settings remember that the human player left, so the next opening can follow it.
    EXPECT_FALSE(DarConfiguracion()->JUGADOR_SKIRMISH);
    EXPECT_TRUE(Habilitado("Player"));
    EXPECT_EQ(std::u16string(menu->DarControlFila(0, 2)->DarTexto()), u"CPU0");
    EXPECT_EQ(std::u16string(menu->DarControlFila(1, 2)->DarTexto()), u"CPU1");
    EXPECT_TRUE(menu->DarControlFila(2, 2)->TieneFlags(F_HIDDEN));
    Clic("Player");
    EXPECT_NE(menu->DarHumano(), nullptr);
    EXPECT_TRUE(DarConfiguracion()->JUGADOR_SKIRMISH);
}

TEST_F(MenuSkirmishTest, RenamingThroughTheBoxKeepsNamesUnique) {
    CMenuSkirmish* menu = Abrir();
    ASSERT_NE(menu, nullptr);
    Clic("AddCPU");
    // A click on the name opens the box for that row's player.
    ClicFila("Jugador", 1);
    CControlGUI* caja = pantalla->BuscarHijo("CambioNombre");
    ASSERT_NE(caja, nullptr);
    EXPECT_FALSE(caja->TieneFlags(F_HIDDEN));
    caja->PonerTextoW(u"  ana ");
    static_cast<void>(pantalla->NotificarEvento({caja, kEventoAceptar, 1}));
    EXPECT_TRUE(caja->TieneFlags(F_HIDDEN));
    // The spaces are trimmed, and "ana" clashes with "Ana" because case does not count. The typed
    // letters are kept and a 1 is added.
    EXPECT_EQ(std::u16string(menu->DarJugador(1)->nombre), u"ana1");
    EXPECT_EQ(std::u16string(menu->DarControlFila(1, 2)->DarTexto()), u"ana1");
    // Escape keeps the old name.
    ClicFila("Jugador", 1);
    caja->PonerTextoW(u"Luis");
    static_cast<void>(pantalla->NotificarEvento({caja, kEventoCancelar, 1}));
    EXPECT_EQ(std::u16string(menu->DarJugador(1)->nombre), u"ana1");
}

TEST_F(MenuSkirmishTest, ReorganizeGroupsTheRowsByTeam) {
    CMenuSkirmish* menu = Abrir();
    ASSERT_NE(menu, nullptr);
    Clic("AddCPU");
    Clic("AddCPU");
    Clic("AddCPU");
    // Players 0 and 2 are in team 1, players 1 and 3 in team 2, so the rows must change order.
    const int32_t equipos[] = {1, 2, 1, 2};
    for (int32_t i = 0; i < 4; i++) {
        menu->DarJugador(i)->equipo = equipos[i];
    }
    // Read before the change, to check that the new order does not move the place of row 1 on the
    // screen.
    const int32_t yFila1 = menu->DarControlFila(1, 2)->DarY();
    Clic("Reorganize");
    const int32_t esperados[] = {1, 1, 2, 2};
    for (int32_t fila = 0; fila < 4; fila++) {
        EXPECT_EQ(menu->DarJugadorFila(fila)->equipo, esperados[fila]) << fila;
    }
    // Only the rows are put in order. Row 1 now shows player 2, while the list of players stays as
    // it was, so an index of one is not an index of the other.
    EXPECT_EQ(menu->DarJugadorFila(1), menu->DarJugador(2));
    EXPECT_EQ(menu->DarControlFila(1, 2)->DarY(), yFila1);
    EXPECT_EQ(menu->DarJugador(1)->equipo, 2);
}

TEST_F(MenuSkirmishTest, StartWritesTheGameSetupAndTheComputerPlayersComeBack) {
    CMenuSkirmish* menu = Abrir();
    ASSERT_NE(menu, nullptr);
    Clic("AddCPU");
    Clic("AddCPU");
    // A race that no definition has is drawn at the start.
    CopiarTextoCortado(menu->DarJugador(2)->raza, kLongTextoJugadorMenu, "Vikingos");
    Clic("Aceptar");
    CConfiguracion* config = DarConfiguracion();
    EXPECT_EQ(shell.modosPedidos, std::vector<int32_t>{1});
    EXPECT_EQ(config->TipoPartida, kTipoPartidaSecuencia);
    EXPECT_STREQ(config->FASE_SK, "MISIONES\\ESCARAMUZA.MSS");
    ASSERT_EQ(config->numJugadoresPartida, 3);
    EXPECT_EQ(config->SK_NUM_CPU, 2);
    // Still the menu that was open: the start is asked of the shell, and no step of the controller
    // has replaced the menu yet.
    const std::vector<TPosicionInicial>& posiciones = menu->DarPosiciones();
    for (int32_t i = 0; i < 3; i++) {
        const TJugadorPartida& jugador = config->jugadoresPartida[i];
        EXPECT_NE(jugador.tropas, nullptr) << i;
        EXPECT_GT(jugador.numTropas, 0) << i;
        bool enMapa = false;
        for (const TPosicionInicial& p : posiciones) {
            // The position holds x and z, without height, and must be one of the start positions
            // of the map.
            enMapa = enMapa || (p.x == jugador.posicion[0] && p.z == jugador.posicion[1]);
        }
        EXPECT_TRUE(enMapa) << i;
    }
    EXPECT_FALSE(config->jugadoresPartida[0].cpu);
    EXPECT_TRUE(config->jugadoresPartida[2].cpu);
    // "Vikingos" has no definition, so a race is drawn; the random source gives 0, which is
    // "Romanos". The player is marked as having a random race, which the setup needs later.
    EXPECT_TRUE(config->jugadoresPartida[2].razaAleatoria);
    EXPECT_STREQ(config->jugadoresPartida[2].raza, "Romanos");
    EXPECT_FALSE(config->jugadoresPartida[1].razaAleatoria);
    // The computer players alone are stored for the next visit, two of the three in the game.
    ASSERT_EQ(config->numJugadoresSkirmish, 2);

    CMenuSkirmish* otra = Abrir();
    ASSERT_NE(otra, nullptr);
    ASSERT_EQ(otra->DarNumJugadores(), 3);
    EXPECT_EQ(std::u16string(otra->DarJugador(1)->nombre), u"CPU0");
    EXPECT_EQ(std::u16string(otra->DarJugador(2)->nombre), u"CPU1");
    // The random choice comes back, not the race that was drawn, so another game draws again.
    EXPECT_STREQ(otra->DarJugador(2)->raza, kRazaAleatoria);
    // Opening the menu clears the players of the game that was set up before.
    EXPECT_EQ(config->numJugadoresPartida, 0);
}

TEST(JugadorMenu, NamesColoursAndTeamsFollowTheSetupRules) {
    struct TNombre {
        std::vector<const char*> existentes;
        const char* pedido;
        const char* resultado;
    };
    // A name already taken loses its final digits and gets the first free number from 1: "ana8"
    // clashes with "Ana8", becomes "ana" and then "ana1". With "Ana1" taken too, the result is
    // "Ana2". A free name is just trimmed.
    const TNombre nombres[] = {
        {{"Ana"}, "Ana", "Ana1"},
        {{"Ana", "Ana8"}, "ana8", "ana1"},
        {{"Ana", "Ana8", "Ana1"}, "Ana8", "Ana2"},
        {{"Bea"}, "  Ana  ", "Ana"},
    };
    for (const TNombre& caso : nombres) {
        // Sized at once, because the list keeps pointers to the elements and growing the vector
        // would move them.
        std::vector<TJugadorMenu> jugadores(caso.existentes.size());
        CJugadoresMenu lista;
        for (size_t i = 0; i < jugadores.size(); i++) {
            CMenuVentana::CopiarAncho(jugadores[i].nombre, W(caso.existentes[i]).c_str(), 256);
            lista.push_back(&jugadores[i]);
        }
        char16_t salida[kLongTextoJugadorMenu];
        HacerNombreUnico(lista, W(caso.pedido).c_str(), nullptr, salida);
        EXPECT_EQ(std::u16string(salida), W(caso.resultado)) << caso.pedido;
    }

    struct TColor {
        std::vector<int32_t> usados;
        int32_t desde;
        bool adelante;
        int32_t resultado;
        bool libre;
    };
    // Eight colours in a ring: from 7 forward with 7 and 0 taken, the search passes 0 and gives 1.
    // A start outside the range enters at the near end, 9 forward at 0 and -1 backward at 7.
    const TColor colores[] = {
        {{1, 2}, 1, true, 3, true},   {{1, 2}, 2, false, 0, true}, {{7, 0}, 7, true, 1, true},
        {{0, 7}, 0, false, 6, true},  {{}, 9, true, 0, true},       {{}, -1, false, 7, true},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 3, true, 3, false},
    };
    for (const TColor& caso : colores) {
        std::vector<TJugadorMenu> jugadores(caso.usados.size());
        CJugadoresMenu lista;
        for (size_t i = 0; i < jugadores.size(); i++) {
            jugadores[i].color = caso.usados[i];
            lista.push_back(&jugadores[i]);
        }
        // A value that is no colour shows that the result is written even when none is free. In
        // that case the start, 3, comes back with false.
        int32_t color = -5;
        EXPECT_EQ(BuscarColorLibre(lista, caso.desde, caso.adelante, &color), caso.libre);
        EXPECT_EQ(color, caso.resultado) << caso.desde;
    }
    EXPECT_EQ(PasoEquipo(8, true), 1);
    EXPECT_EQ(PasoEquipo(1, false), 8);
    EXPECT_EQ(PasoEquipo(4, true), 5);
}

TEST(JugadorMenu, TheRaceWheelPassesOverNeutralsAndThroughTheRandomRace) {
    CDefinicionesMuestra definiciones;
    const char* raiz = DarRaizDatos();
    const std::string anterior = raiz != nullptr ? raiz : "";
    PonerRaizDatos(VARNHOLT_DATA);
    ASSERT_EQ(CargarTextos("Textos"), 0);
    PonerRaizDatos((std::string(VARNHOLT_FIXTURES) + "/setup").c_str());
    // Adds the neutrals to the sample definitions already loaded, so that there is a race to pass
    // over. The root changes for this file alone, after the texts have been read from the sample
    // tree.
    ASSERT_EQ(CargarFicheroDefiniciones("Def\\Neutrales.dat"), 0);
    PonerRaizDatos(anterior.c_str());
    struct TPaso {
        const char* desde;  // the text key of the race shown
        bool adelante;
        const char* resultado;  // null: the random race
    };
    // The ring is Romanos, Barbaros, Egipcios, random. The step starts from the text shown, not
    // from the name of the race, so the texts must be loaded.
    const TPaso pasos[] = {
        {"LTEXT_RAZA_ROMANOS", true, "Barbaros"},
        {"LTEXT_RAZA_BARBAROS", false, "Romanos"},
        {"LTEXT_RAZA_EGIPCIOS", true, nullptr},
        {"LTEXT_RAZA_ROMANOS", false, nullptr},
        {"LTEXT_RAZA_RANDOM", true, "Romanos"},
        {"LTEXT_RAZA_RANDOM", false, "Egipcios"},
    };
    for (const TPaso& paso : pasos) {
        const char* raza = PasoRaza(DarTexto(paso.desde), paso.adelante);
        if (paso.resultado == nullptr) {
            EXPECT_EQ(raza, nullptr);
        } else {
            EXPECT_STREQ(raza, paso.resultado);
        }
    }
    // A draw never falls on the neutrals.
    EXPECT_STREQ(SortearRaza([] { return int32_t(32767); }), "Egipcios");
    EXPECT_STREQ(SortearRaza([] { return int32_t(0); }), "Romanos");
    DescargarTextos();
}

// A data root of its own: the layouts of the sample tree and map files the test writes.
// The structure map control as a setup menu makes it, 100 pixels square.
void IniciarMapaEstructuras(CMapaEstructurasGUI* mapa) {
    const int32_t rect[4] = {0, 0, 100, 100};
    TDescControlGUI desc;
    desc.rect = rect;
    desc.nombre = "MiniMapa";
    // A failure here leaves just this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_EQ(mapa->Init(desc, ST_NORMAL, nullptr), 0);
}

class MapasSetupTest : public testing::Test {
protected:
    void SetUp() override {
        raiz = fs::path(testing::TempDir()) /
               ("mapas_setup_" + std::to_string(getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(raiz);
        fs::create_directories(raiz);
        // Only the layouts are copied, so the maps found are the ones the test writes.
        fs::copy(fs::path(VARNHOLT_DATA) / "GUI", raiz / "GUI", fs::copy_options::recursive);
        const char* anterior = DarRaizDatos();
        raizAnterior = anterior != nullptr ? anterior : "";
        PonerRaizDatos(raiz.c_str());
        DarConfiguracion()->Vaciar();
    }
    void TearDown() override {
        PonerRaizDatos(raizAnterior.c_str());
        fs::remove_all(raiz);
        DarConfiguracion()->Vaciar();
    }

    CDefinicionesMuestra definiciones;
    CShellPrueba shell;
    fs::path raiz;
    std::string raizAnterior;
};

TEST_F(MapasSetupTest, TheMapListKeepsNamedMapsOrderedByPlayerLimit) {
    EscribirMapa(raiz, "A.MSS", "*NOMBRE_MISION A *MAX_PLAYERS 4");
    EscribirMapa(raiz, "B.MSS", "*MAX_PLAYERS 2");
    EscribirMapa(raiz, "C.MSS", "*NOMBRE_MISION C *MAX_PLAYERS 2");
    EscribirMapa(raiz, "D.MSS", "*NOMBRE_MISION D *MAX_PLAYERS 4");
    // B has no name and must be passed over. E has a name but no limit, which counts as 0 and puts
    // it first.
    EscribirMapa(raiz, "E.MSS", "*NOMBRE_MISION E");
    CListaFicheros ficheros;
    // The order in which files are found depends on the file system, so the test lists them itself
    // and takes note of it. B still counts here, hence five.
    ASSERT_EQ(BuscarFicheros(kPatronMapas, ficheros), 0);
    std::string orden;
    for (CIteradorLista<char*> it(&ficheros); !it.Terminado(); it.Siguiente()) {
        orden += NombreMapa(it.DarElemento())[0];
    }
    // The list owns the names it holds, so they are freed once the letters have been taken.
    LiberarListaFicheros(ficheros);
    EXPECT_EQ(orden.size(), 5u) << orden;
    const bool aAntes = orden.find('A') < orden.find('D');
    CListBoxGUI lista;
    const int32_t rect[4] = {0, 0, 100, 100};
    TDescControlGUI desc;
    desc.rect = rect;
    desc.nombre = "ListaMisiones";
    ASSERT_EQ(lista.Init(desc, ST_NORMAL, nullptr), 0);
    RellenarListaMapas(&lista);
    std::u16string orden16;
    for (int32_t i = 0; i < lista.DarNumLineas(); i++) {
        orden16 += NombreMapa16(lista.DarValorLinea(i));
    }
    // Among equal limits the file found last comes first.
    EXPECT_EQ(orden16, aAntes ? u"ECDA" : u"ECAD");
    EXPECT_EQ(lista.DarDatoLinea(0), 0);
    // Each line carries the path of the file as its value and the limit of players as its number.
    EXPECT_EQ(std::u16string(lista.DarValorLinea(1)), u"MISIONES\\C.MSS");
    EXPECT_EQ(lista.DarDatoLinea(3), 4);
    lista.End();
}

TEST_F(MapasSetupTest, WithoutMapFilesTheListIsEmptyAndFaseIsEmpty) {
    // A map chosen earlier that no longer exists. Opening the menu must clear it, or the game
    // could be started on a missing file.
    CopiarTextoCortado(DarConfiguracion()->FASE, CConfiguracion::kLongTexto, "Viejo.MSS");
    shell.perfil = "Jugador";
    CGestorMenus gestor;
    ASSERT_EQ(gestor.Init(nullptr, nullptr), 0);
    gestor.PedirMenu("MenuSkirmish", MENU_SKIRMISH);
    gestor.Tick(0);
    CVentanaGUI* menu = gestor.DarMenuActual();
    ASSERT_NE(dynamic_cast<CMenuSkirmish*>(menu), nullptr);
    EXPECT_STREQ(DarConfiguracion()->FASE, "");
    EXPECT_EQ(dynamic_cast<CListBoxGUI*>(menu->BuscarHijo("ListaMisiones"))->DarNumLineas(), 0);
    gestor.End();
}

TEST_F(MapasSetupTest, TheStructureMapMarksVillagesBarracksAndBridgesOnly) {
    // The bridge gives its position before its definition, so the order inside a block must not
    // matter. The fortress gate has a definition of another kind and NO_EXISTE has none; neither
    // leaves a mark.
    EscribirMapa(raiz, "M.MSS",
                 "*ESCENARIO { *MINIMAPA \"x.tga\" *MALLA 64 32 }\r\n"
                 "*ESTRUCTURA { *DEFINICION PUEBLO_GALO *POSICION 10 0 20 }\r\n"
                 "*ESTRUCTURA { *POSICION 30 0 5 *DEFINICION PUENTE_MADERA }\r\n"
                 "*ESTRUCTURA { *DEFINICION BARRACON *POSICION 40 0 8 }\r\n"
                 "*ESTRUCTURA { *DEFINICION PUERTA_FORTALEZA *POSICION 1 0 1 }\r\n"
                 "*ESTRUCTURA { *DEFINICION NO_EXISTE *POSICION 2 0 2 }");
    CMapaEstructurasGUI mapa;
    ASSERT_NO_FATAL_FAILURE(IniciarMapaEstructuras(&mapa));
    mapa.Cargar("Misiones\\M.MSS");
    ASSERT_EQ(mapa.DarMarcas().size(), 3u);
    EXPECT_EQ(mapa.DarMarcas()[0].tipo, MARCA_PUEBLO);
    EXPECT_EQ(mapa.DarMarcas()[1].tipo, MARCA_PUENTE);
    // From "30 0 5" the mark takes the first and last numbers; the one in the middle is not used.
    EXPECT_EQ(mapa.DarMarcas()[1].x, 30.0f);
    EXPECT_EQ(mapa.DarMarcas()[1].z, 5.0f);
    EXPECT_EQ(mapa.DarMarcas()[2].tipo, MARCA_BARRACON);
    // The map turned by 45 degrees: its box is the diagonal across both ways.
    EXPECT_EQ(mapa.DarCaja()[2], 67);
    EXPECT_EQ(mapa.DarCaja()[3], 67);
    // The map's centre lands in the middle of the control.
    TMarcaEstructura centro{MARCA_PUEBLO, 32.0f, 16.0f};
    float px = 0.0f, py = 0.0f;
    mapa.PosicionMarca(centro, 0, 0, &px, &py);
    // The point given back is 4.5 pixels short of the middle both ways, so it is not the centre
    // itself.
    EXPECT_NEAR(px, 50.0f - 4.5f, 0.01f);
    EXPECT_NEAR(py, 50.0f - 4.5f, 0.01f);
    // A file that cannot be opened leaves the map as it was.
    mapa.Cargar("Misiones\\no_esta.mss");
    EXPECT_EQ(mapa.DarMarcas().size(), 3u);
    mapa.End();
}

TEST_F(MapasSetupTest, AMapSizeOutOfRangeIsPassedOver) {
    // Sizes too large for an integer, a negative one, and one where only the second number is out
    // of range: one bad number is enough to drop the size.
    const char* mallas[] = {"1e30 -3e38", "3e38 3e38", "-1 32", "64 70000"};
    for (const char* malla : mallas) {
        EscribirMapa(raiz, "M.MSS",
                     std::string("*ESCENARIO { *MALLA ") + malla +
                         " }\r\n*ESTRUCTURA { *DEFINICION BARRACON *POSICION 40 0 8 }");
        CMapaEstructurasGUI mapa;
        ASSERT_NO_FATAL_FAILURE(IniciarMapaEstructuras(&mapa));
        mapa.Cargar("Misiones\\M.MSS");
        // The structures that follow are still read. Only the box stays at 0.
        EXPECT_EQ(mapa.DarMarcas().size(), 1u) << malla;
        EXPECT_EQ(mapa.DarCaja()[2], 0) << malla;
        EXPECT_EQ(mapa.DarCaja()[3], 0) << malla;
        mapa.End();
    }
}

TEST(BotonEquipoGUI, TeamsPastEightShowTheNumberEight) {
    struct TCaso {
        int32_t equipo, columna, fila;
    };
    // The numbers stand in two rows of four: 5 starts the second row, and 8 is its last cell. 12
    // is held to 8 and 0 to 1, so the cell is inside the picture.
    const TCaso casos[] = {{1, 0, 0}, {4, 3, 0}, {5, 0, 1}, {8, 3, 1}, {12, 3, 1}, {0, 0, 0}};
    for (const TCaso& caso : casos) {
        int32_t columna = -1, fila = -1;
        CBotonEquipoGUI::CeldaNumero(caso.equipo, &columna, &fila);
        EXPECT_EQ(columna, caso.columna) << caso.equipo;
        EXPECT_EQ(fila, caso.fila) << caso.equipo;
    }
}

}  // namespace
