#pragma once
// The front end's network messages: connection state, sending, and one received message at a
// time handed to the network setup menu while one listens. A start message starts the network
// game; a setup message goes to the listener.
#include <cstdint>

#include "orders/ReceptorRed.h"

class CModoAplicacionMenu;

// Front-end message types: the first byte of each message.
constexpr uint8_t MSG_MENU_EMPEZAR = 0;
constexpr uint8_t MSG_MENU_CONFIGURACION = 2;

// What the network setup menu listens with.
class IReceptorMensajesMenu {
public:
    virtual ~IReceptorMensajesMenu() = default;
    // A setup message from that player.
    virtual void ProcesarConfiguracion(int32_t emisor, CBufferMensaje* buffer) = 0;
    // The game setup of a start message from that player: 0 when it was taken (the game then
    // starts), 1 when it was refused and nothing changed.
    virtual int32_t LeerPartida(int32_t emisor, CBufferMensaje* buffer) = 0;
};

class CReceptorRedMenu : public CReceptorRed {
public:
    ~CReceptorRedMenu() override;
    // Starts with the mode (not owned) and no listener, as the program's receiver. 0.
    int32_t Init(CModoAplicacionMenu* modo);
    // No longer the program's receiver.
    void End();

    bool EstaConectado() override;
    // Whether this machine hosts the session.
    bool EsHostRed() const;
    // Always 0: a failed send shows up as a player who does not answer.
    int32_t Enviar(int32_t jugador, CBufferMensaje* buffer, bool garantizado) override;
    // 1 while the network is not started; otherwise the receive's result, the message handled.
    int32_t RecibirMensajes() override;
    int32_t ProcesarMensaje(int32_t emisor, CBufferMensaje* buffer) override;

    void PonerReceptor(IReceptorMensajesMenu* nuevo) { receptor = nuevo; }
    IReceptorMensajesMenu* DarReceptor() const { return receptor; }
    CModoAplicacionMenu* DarModo() const { return modo; }

private:
    CModoAplicacionMenu* modo = nullptr;
    IReceptorMensajesMenu* receptor = nullptr;
};

// The started receiver of the menu mode, which the network setup menu listens to; null when none.
CReceptorRedMenu* DarReceptorRedMenu();
