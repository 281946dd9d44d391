#pragma once
// "MenuMultiplayer": how to connect. The providers of the network layer are listed, TCP/IP once
// per local address when the machine has more than one; the chosen one is started with the
// broadcast address of its interface, or with the address typed in "EdIP". Only a connection
// that started passes its event on to the controller, which then opens the session list.
#include <cstdint>
#include <string>

#include "frontend/MenuVentana.h"

class CMenuMultiplayer : public CMenuVentana {
public:
    void Activar() override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    // The address text a connection starts with: for TCP/IP the typed address, else the broadcast
    // address of the line's local address (its value), else none.
    static std::string DireccionConexion(const char16_t* direccionLinea, const char16_t* ip,
                                         bool tcpip);

private:
    void RellenarProveedores();
    // The selected provider started; false when none is selected or it cannot start.
    bool Conectar();
};
