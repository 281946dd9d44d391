#pragma once
// What the render layer asks of the shell: the loading screen's restoration progress while a lost
// device is rebuilt, the notice to the current mode, the special-keys lock renewed before a
// full-screen display takes the screen, and the system cursor hidden over it. The loading screen
// does not draw yet: the restoration steps are only counted.
#include <cstdint>

#include "render/device/DisplayDevice.h"
#include "render/device/ServiciosRestauracion.h"

class CServiciosPantalla : public IServiciosRestauracion, public IServiciosVentana {
public:
    // What the restorations asked for since the last Reiniciar.
    struct TCuentas {
        int32_t empezadas = 0;
        int32_t pasos = 0;
        int32_t terminadas = 0;
        int32_t avisos = 0;
        int32_t ultimoTotal = 0;
        int32_t progresoCarga = 0;
        int32_t pasosCarga = 0;
    };

    void EmpezarPantallaRestauracion(int32_t total) override;
    void AvanzarPantallaRestauracion() override;
    void TerminarPantallaRestauracion() override;
    void AvisarModoAplicacion() override;
    void SumarProgresoPantallaCarga(int32_t cantidad) override;
    void AvanzarPantallaCarga() override;

    void RefrescarTeclasEspeciales() override;
    void MostrarCursorSistema(bool mostrar) override;

    const TCuentas& DarCuentas() const { return cuentas; }
    bool EnRestauracion() const { return enRestauracion; }
    void Reiniciar();

private:
    TCuentas cuentas;
    bool enRestauracion = false;
};

// The shell's one instance, installed for the render layer by the application start.
CServiciosPantalla* DarServiciosPantalla();
