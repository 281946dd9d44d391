#pragma once
// What receives network messages: the game managers and the front end's network state. The base
// answers as if connected, with nothing pending, sent or received.
#include <cstdint>

class CBufferMensaje;

class CReceptorRed {
public:
    virtual ~CReceptorRed() = default;

    virtual void Actualizar() {}
    virtual bool EstaConectado() { return true; }
    virtual bool CargaPendiente() { return true; }
    // To the player (-1: every player); 0 when sent, 1 when nothing was sent.
    virtual int32_t Enviar(int32_t /*jugador*/, CBufferMensaje* /*buffer*/, bool /*garantizado*/) {
        return 1;
    }
    // 0 when a message was received and handled, non-zero when none was waiting.
    virtual int32_t RecibirMensajes() { return 1; }
    virtual int32_t ProcesarMensaje(int32_t /*emisor*/, CBufferMensaje* /*buffer*/) { return 1; }

    int Init() {
        End();
        inicializado = true;
        return 0;
    }
    void End() { inicializado = false; }
    bool EstaInicializado() const { return inicializado; }

private:
    bool inicializado = false;
};
