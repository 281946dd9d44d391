#pragma once
// The recorder and player of the game's orders until saved games and recorded sequences land:
// recording starts and counts the orders the dispatcher hands it, but keeps none; nothing can be
// played back, so a saved game or a sequence never loads and a tick's playback does nothing.
#include <cstdint>

#include "orders/IGrabadorOrdenes.h"

class CMundo;
class IModoJuego;

class CGrabadorReproductor : public IGrabadorOrdenes {
public:
    // The world it records and the game mode it serves. 0.
    [[nodiscard]] int32_t Init(CMundo* nuevoMundo, IModoJuego* nuevoModo);
    void End();

    // Starts recording the game's orders in memory. 0.
    [[nodiscard]] int32_t EmpezarGrabacion();
    bool EstaGrabando() const { return grabando; }
    void GrabarOrden(int32_t tipo, const TValoresOrden& valores,
                     TListaSeleccion* seleccion) override;
    int32_t DarNumOrdenesGrabadas() const { return ordenesGrabadas; }

    // Loads a saved game, or plays a recorded sequence; 1: it cannot be read.
    [[nodiscard]] int32_t CargarPartida(const char* fichero);
    [[nodiscard]] int32_t ReproducirSecuencia(const char* fichero);
    bool EstaReproduciendo() const { return false; }
    // Runs the recorded orders of the tick while playing back.
    void ReproducirTick(int32_t /*tick*/) {}

    CMundo* DarMundo() const { return mundo; }
    IModoJuego* DarModo() const { return modo; }

private:
    CMundo* mundo = nullptr;
    IModoJuego* modo = nullptr;
    bool grabando = false;
    int32_t ordenesGrabadas = 0;
};
