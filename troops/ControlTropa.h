#pragma once
// A troop's order controller as the world sees it until the troops' own work lands: it can be
// stopped and told to hold, as a net that catches the troop does.
#include <cstdint>

enum TEstadoControlTropa : int32_t {
    ESTADO_QUIETO = 0,
    ESTADO_GIRAR = 1,
    ESTADO_MOVER = 2,
};

class CControlTropa {
public:
    // Ends what the troop does: it stands.
    void Parar() { estado = ESTADO_QUIETO; }
    // The troop holds where it is until it is let go.
    void Bloquear() { bloqueado = 1; }

    int32_t DarEstado() const { return estado; }
    void PonerEstado(int32_t nuevo) { estado = nuevo; }
    bool EstaBloqueado() const { return bloqueado != 0; }

private:
    int32_t estado = ESTADO_QUIETO;
    uint8_t bloqueado = 0;
};
