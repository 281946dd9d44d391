#pragma once
// What the render layer and the world ask of the shell: the loading screen's restore display
// while a lost device is rebuilt, its progress as the world, textures, models and the scenery
// load and as the game start creates the players, the notice to the current mode, the
// special-keys lock renewed before a full-screen display takes the screen, and the system cursor
// hidden over it. The loading screen's part goes to its module.
#include <cstdint>

#include "render/device/DisplayDevice.h"
#include "render/device/ServiciosRestauracion.h"
#include "world/IPantallaCarga.h"

class CServiciosPantalla : public IServiciosRestauracion,
                           public IServiciosVentana,
                           public IPantallaCarga {
public:
    void EmpezarPantallaRestauracion(int32_t total) override;
    void AvanzarPantallaRestauracion() override;
    void TerminarPantallaRestauracion() override;
    void AvisarModoAplicacion() override;
    void SumarProgresoPantallaCarga(int32_t cantidad) override;
    void AvanzarPantallaCarga() override;
    void IndicarCargaEscenario(bool cargando) override;
    void CambiarFaseCargaPartida() override;
    void AvanzarJugadorCarga() override;

    // The progress display of a mission load, started with the mission file and its variant,
    // and of a game built from the game setup, with the number of players.
    void EmpezarCargaMision(const char* fichero, int32_t variante);
    void TerminarCargaMision();
    void EmpezarCargaPartida(const char* fichero, int32_t jugadores);
    void TerminarCargaPartida();

    void RefrescarTeclasEspeciales() override;
    void MostrarCursorSistema(bool mostrar) override;

    // Resets the loading screen.
    void Reiniciar();
};

// The shell's one instance, installed for the render layer by the application start.
CServiciosPantalla* DarServiciosPantalla();
