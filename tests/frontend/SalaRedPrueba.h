#pragma once
// What the tests of network lobbies over 127.0.0.1 share: a view of one machine's menus that steps
// them and reads the lobby, the network layer started on a free port, hosting a session and joining
// one through the connection menus.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "frontend/Configuracion.h"
#include "frontend/GestorMenus.h"
#include "frontend/MenuPartidaRed.h"
#include "frontend/MenuPartidas.h"
#include "frontend/ReceptorRedMenu.h"
#include "frontend/ShellPrueba.h"
#include "orders/ConexionDirectPlay.h"
#include "platform/NetTransport.h"
#include "platform/Time.h"
#include "tests/app/RedLoopback.h"

namespace sala_prueba {

constexpr uint32_t kLimiteMs = 20000;

// One machine's menus as a test drives them: each step is the caller's (its own menu manager's
// tick, or a whole menu mode's update).
class CVistaMenus {
public:
    CVistaMenus(CGestorMenus& gestor, std::function<void()> paso)
        : gestor(gestor), paso(std::move(paso)) {}

    void Ir(const char* menu, int32_t codigo) {
        gestor.PedirMenu(menu, codigo);
        Paso();
    }
    void Paso() {
        paso();
        plat::SleepMs(5);
    }
    bool Hasta(const std::function<bool()>& hecho) {
        return red_loopback::Hasta(kLimiteMs, [&] {
            Paso();
            return hecho();
        });
    }
    CVentanaGUI* Menu() const { return gestor.DarMenuActual(); }
    CMenuPartidaRed* Sala() const { return dynamic_cast<CMenuPartidaRed*>(Menu()); }
    void Clic(const char* control) {
        CVentanaGUI* menu = Menu();
        CControlGUI* origen = menu != nullptr ? menu->BuscarHijo(control) : nullptr;
        if (origen != nullptr) {
            static_cast<void>(menu->NotificarEvento({origen, kEventoWidget, 1}));
        }
    }
    void Escribir(const char* control, const char16_t* texto) {
        if (CControlGUI* edit = Menu() != nullptr ? Menu()->BuscarHijo(control) : nullptr) {
            edit->PonerTextoW(texto);
        }
    }
    // The player of that name in this lobby.
    const TJugadorMenu* Jugador(const char16_t* nombre) const {
        const CMenuPartidaRed* sala = Sala();
        for (int32_t i = 0; sala != nullptr && i < sala->DarNumJugadores(); i++) {
            if (std::u16string(sala->DarJugador(i)->nombre) == nombre) {
                return sala->DarJugador(i);
            }
        }
        return nullptr;
    }

    CGestorMenus& gestor;

private:
    std::function<void()> paso;
};

// A machine of its own: settings, shell, menus and receiver, ticked with the clock.
class CMaquina : public CVistaMenus {
public:
    CMaquina() : CVistaMenus(menus, [this] { menus.Tick(plat::TickCount()); }) {
        shell.perfil = "Jugador";
        EXPECT_EQ(receptor.Init(nullptr), 0);
        EXPECT_EQ(menus.Init(nullptr, nullptr), 0);
        menus.Tick(plat::TickCount());
    }
    ~CMaquina() {
        menus.End();
        receptor.End();
    }

    CShellPrueba shell;
    CReceptorRedMenu receptor;

private:
    CGestorMenus menus;
};

// The network layer started over the loopback and a free port; the text a client types.
inline std::string EmpezarRed() {
    PonerCreadorTransporteDirectPlay(plat::CreateNetTransport);
    EXPECT_EQ(IniciarDirectPlay(), 0);
    char puerto[16];
    std::snprintf(puerto, sizeof puerto, "%u", red_loopback::PuertoLibre());
    return std::string("127.0.0.1 PUERTO:") + puerto;
}

inline void TerminarRed() {
    TerminarDirectPlay();
    PonerCreadorTransporteDirectPlay(nullptr);
}

// This machine hosts a session of that player and shows its lobby.
inline void Hospedar(CVistaMenus& m, const std::string& ip, const char16_t* jugador) {
    ASSERT_EQ(EnumerarProveedores(), 0);
    ASSERT_EQ(InicializarConexion(BuscarProveedorPorTipo(kProveedorTCPIP),
                                  ("DIRECCION:" + ip).c_str()),
              0);
    ASSERT_EQ(CrearSesion(u"Sala", jugador, 8), 0);
    m.Ir("MenuPartidaRed", MENU_PARTIDA_RED);
    ASSERT_NE(m.Sala(), nullptr);
}

// The connection menu with the address typed, until the session menu shows.
inline bool IrASesiones(CVistaMenus& m, const std::string& ip) {
    m.Ir("MenuMultiplayer", MENU_MULTIPLAYER);
    const std::u16string texto(ip.begin(), ip.end());
    m.Escribir("EdIP", texto.c_str());
    m.Clic("Aceptar");
    return m.Hasta([&] { return m.gestor.DarCodigoActual() == MENU_PARTIDAS; });
}

// The client types the address, joins under that name (its colour the settings') and waits in the
// lobby until it was accepted and knows the host's player and its own. 0, or how far it got.
inline int Unirse(CVistaMenus& m, const std::string& ip, const char16_t* nombre,
                  const char16_t* anfitrion = u"Ana") {
    if (!IrASesiones(m, ip)) return 2;
    m.Escribir("EdNombreMaquina", nombre);
    if (!m.Hasta([&] {
            const auto* partidas = dynamic_cast<CMenuPartidas*>(m.Menu());
            return NumSesiones() > 0 && partidas != nullptr && partidas->DarSeleccion() >= 0;
        })) {
        return 3;
    }
    m.Clic("Unir");
    const int32_t color = DarConfiguracion()->COLOR_MP;
    return m.Hasta([&] {
               return m.Sala() != nullptr && m.Sala()->Aceptado() && m.Jugador(nombre) &&
                      m.Jugador(anfitrion) && m.Jugador(nombre)->color == color;
           })
               ? 0
               : 4;
}

}  // namespace sala_prueba
