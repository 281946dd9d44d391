#pragma once
// What the render layer asks of the shell: the loading screen's restoration progress while a lost
// device is rebuilt, the notice to the current mode, the special-keys lock renewed before a
// full-screen display takes the screen, and the system cursor hidden over it. The loading screen
// does not draw yet: the restoration steps and the mission loads are only counted.
#include <cstdint>
#include <string>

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
        // The mission and game-setup progress displays of a mission start.
        int32_t misionesEmpezadas = 0;
        int32_t misionesTerminadas = 0;
        int32_t partidasEmpezadas = 0;
        int32_t partidasTerminadas = 0;
    };
    // What the last progress display was started with: the mission file, and the difficulty
    // (mission display) or the number of players (game-setup display).
    struct TCarga {
        std::string fichero;
        int32_t valor = 0;
    };

    void EmpezarPantallaRestauracion(int32_t total) override;
    void AvanzarPantallaRestauracion() override;
    void TerminarPantallaRestauracion() override;
    void AvisarModoAplicacion() override;
    void SumarProgresoPantallaCarga(int32_t cantidad) override;
    void AvanzarPantallaCarga() override;

    // The progress display of a mission load, started with the mission file and its difficulty,
    // and of a game built from the game setup, with the number of players.
    void EmpezarCargaMision(const char* fichero, int32_t dificultad);
    void TerminarCargaMision();
    void EmpezarCargaPartida(const char* fichero, int32_t jugadores);
    void TerminarCargaPartida();

    void RefrescarTeclasEspeciales() override;
    void MostrarCursorSistema(bool mostrar) override;

    const TCuentas& DarCuentas() const { return cuentas; }
    const TCarga& DarUltimaCarga() const { return ultimaCarga; }
    bool EnRestauracion() const { return enRestauracion; }
    void Reiniciar();

private:
    TCuentas cuentas;
    TCarga ultimaCarga;
    bool enRestauracion = false;
};

// The shell's one instance, installed for the render layer by the application start.
CServiciosPantalla* DarServiciosPantalla();
