#pragma once
// The desktop of the running program: the base library's message boxes, beep, wait cursor,
// message wait, key state and screen size, over the platform window. The shell installs it for
// the whole of its run.
#include "base/Escritorio.h"

class CEscritorioVentana final : public CEscritorio {
public:
    TRespuestaCaja MostrarCaja(const TCajaMensaje& caja) override;
    void Pitar() override;
    std::unique_ptr<CCursor> MostrarCursorEspera() override;
    bool EsperarMensaje() override;
    bool TeclaPulsada(uint32_t teclaVirtual) override;
    void TamanoPantalla(int& ancho, int& alto) override;
};
