/*
 * Checks two parts of the multiplayer menus: the address text a connection is made with, and the
 * refusal to create or join a game without a player name. The first is a plain function over a
 * table of cases. The second drives the real menu through the controller by sending it button
 * events, so it has to set the shared settings and data root and put them back.
 */
#include "frontend/MenuMultiplayer.h"

#include <gtest/gtest.h>

#include <string>

#include "base/SistemaFicheros.h"
#include "frontend/Configuracion.h"
#include "frontend/GestorMenus.h"
#include "frontend/MenuPartidas.h"
#include "frontend/ShellPrueba.h"
#include "gui/VentanaGUI.h"
#include "tests/CarpetasPrueba.h"

namespace {

TEST(MenuMultiplayer, ConnectionsGoToTheInterfaceBroadcastOrToTheTypedAddress) {
    struct TCaso {
        const char16_t* linea;
        const char16_t* ip;
        bool tcpip;
        const char* direccion;
    };
    // Without a typed address the broadcast follows the first number: 10 keeps one number, 172 two
    // and 192 three, with 255 in the rest. A typed address wins over the interface and keeps its
    // port. Without TCP/IP, or with neither address, the result is empty.
    const TCaso casos[] = {
        {u"10.1.2.3", u"", true, "DIRECCION:10.255.255.255"},
        {u"172.16.5.6", nullptr, true, "DIRECCION:172.16.255.255"},
        {u"192.168.1.7", u"", true, "DIRECCION:192.168.1.255"},
        {nullptr, u"127.0.0.1", true, "DIRECCION:127.0.0.1"},
        {u"10.1.2.3", u"127.0.0.1 PUERTO:2400", true, "DIRECCION:127.0.0.1 PUERTO:2400"},
        {nullptr, u"127.0.0.1", false, ""},
        {nullptr, u"", true, ""},
    };
    for (const TCaso& caso : casos) {
        EXPECT_EQ(CMenuMultiplayer::DireccionConexion(caso.linea, caso.ip, caso.tcpip),
                  caso.direccion);
    }
}

}  // namespace

TEST(MenuPartidas, AnEmptyPlayerNameMakesCreatingAndJoiningFail) {
    const char* raiz = DarRaizDatos();
    const std::string anterior = raiz != nullptr ? raiz : "";
    PonerRaizDatos(VARNHOLT_DATA);
    // Leaves the player name empty, which is the condition under test.
    DarConfiguracion()->Vaciar();
    CShellPrueba shell;
    shell.perfil = "Jugador";
    CGestorMenus gestor;
    ASSERT_EQ(gestor.Init(nullptr, nullptr), 0);
    gestor.PedirMenu("MenuPartidas", MENU_PARTIDAS);
    gestor.Tick(0);
    auto* menu = dynamic_cast<CMenuPartidas*>(gestor.DarMenuActual());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(std::u16string(menu->BuscarHijo("EdNombreMaquina")->DarTexto()), u"");
    EXPECT_TRUE(menu->BuscarHijo("Unir")->TieneFlags(F_DISABLED));
    for (const char* boton : {"CrearPartida", "Unir"}) {
        // The event goes straight to the menu, so "Unir" is tried although its button is disabled;
        // the menu has to check the name itself.
        static_cast<void>(menu->NotificarEvento({menu->BuscarHijo(boton), kEventoWidget, 1}));
        CControlGUI* error = menu->BuscarHijo("DialogoError");
        ASSERT_NE(error, nullptr) << boton;
        EXPECT_FALSE(error->TieneFlags(F_HIDDEN)) << boton;
        EXPECT_EQ(gestor.DarCodigoActual(), MENU_PARTIDAS) << boton;
        static_cast<void>(menu->NotificarEvento({error, kEventoWidget, 1}));
        CControlGUI* aceptar = menu->BuscarHijo("AceptarDialogo");
        ASSERT_NE(aceptar, nullptr) << boton;
        static_cast<void>(menu->NotificarEvento({aceptar, kEventoWidget, 1}));
        // Lets the controller carry out any change of menu that was asked for, so the checks on
        // the current menu mean something.
        gestor.Tick(0);
    }
    EXPECT_EQ(gestor.DarCodigoActual(), MENU_PARTIDAS);
    EXPECT_EQ(shell.perfilesGuardados, 0);
    gestor.End();
    DarConfiguracion()->Vaciar();
    PonerRaizDatos(anterior.c_str());
}
