#pragma once
// The window's receiver while a game runs: it keeps the state of the keyboard and of the three
// mouse buttons, detects double key presses and hands every event to the in-game interface, which
// passes it on to the screens that hold the input. A button release without a seen press reaches
// nobody. Losing the focus releases the held buttons at the pointer and pauses the sound (and a
// game that is not played over the network).
#include <cstdint>

#include "frontend/ReceptorEventos.h"

class CInterfazJuego;
class IModoJuegoInterfaz;

class CGestorEventos : public CReceptorEventos {
public:
    static constexpr int32_t kNumTeclas = 256;
    // A second press of the same key within this many milliseconds is a double press.
    static constexpr uint32_t kTiempoDoble = 1000;

    ~CGestorEventos() override;

    // Receives for that interface and game. 0, or 1 without an interface.
    [[nodiscard]] int32_t Init(CInterfazJuego* nuevaInterfaz, IModoJuegoInterfaz* nuevoModo);
    void End() override;

    void TeclaPulsada(uint32_t tecla, uint32_t datos) override;
    void TeclaSoltada(uint32_t tecla, uint32_t datos) override;
    void Tamano(uint32_t tipo, int32_t ancho, int32_t alto) override;
    void MovimientoRaton(uint32_t botones, uint32_t posicion) override;
    void RuedaRaton(uint32_t botonesYDelta, int32_t x, int32_t y) override;
    void BotonIzqPulsado(uint32_t botones, uint32_t posicion) override;
    void BotonDerPulsado(uint32_t botones, uint32_t posicion) override;
    void BotonCenPulsado(uint32_t botones, uint32_t posicion) override;
    void DobleClickIzq(uint32_t botones, uint32_t posicion) override;
    void DobleClickDer(uint32_t botones, uint32_t posicion) override;
    void DobleClickCen(uint32_t botones, uint32_t posicion) override;
    void BotonIzqSoltado(uint32_t botones, uint32_t posicion) override;
    void BotonDerSoltado(uint32_t botones, uint32_t posicion) override;
    void BotonCenSoltado(uint32_t botones, uint32_t posicion) override;
    void Caracter(uint32_t caracter, uint32_t datos) override;
    void Activar(bool activada) override;
    // A lost mouse capture: the game screen drops its press and drag, and no button counts as
    // held any more.
    void CapturaPerdida(int32_t valor) override;
    // The key table from the platform's key map.
    void ActualizarTeclas() override;

    bool TeclaAbajo(uint32_t tecla) const { return tecla < kNumTeclas && teclas[tecla] != 0; }
    void PonerTecla(uint32_t tecla, bool abajo) {
        if (tecla < kNumTeclas) teclas[tecla] = abajo ? 1 : 0;
    }
    bool BotonIzqAbajo() const { return botonIzq; }
    bool BotonDerAbajo() const { return botonDer; }
    bool BotonCentralAbajo() const { return botonCentral; }
    // The primary button: the left one, or the right one when the settings swap them.
    bool BotonPrincipalPulsado() const;
    bool BotonSecundarioPulsado() const;
    CInterfazJuego* DarInterfaz() const { return interfaz; }
    int32_t DarPulsaciones() const { return pulsaciones; }

private:
    // The button word of the held buttons (left 1, right 2, middle 0x10).
    uint32_t PalabraBotones() const;

    CInterfazJuego* interfaz = nullptr;
    IModoJuegoInterfaz* modo = nullptr;
    uint8_t teclas[kNumTeclas] = {};
    bool botonIzq = false;
    bool botonDer = false;
    bool botonCentral = false;
    int32_t ultimaTecla = -1;
    uint32_t tiempoUltimaTecla = 0;
    int32_t pulsaciones = 0;
    // The game mode's pause bit was set by a deactivation, so the activation lifts it.
    bool pausaPuesta = false;
};
