#pragma once
// A game setup that holds only its players' start points, for the memory's start cells.
#include <cstdint>
#include <vector>

#include "world/IConfiguracionJuego.h"

class CConfiguracionJugadores : public IConfiguracionJuego {
public:
    uint32_t DarFlagsEngine() const override { return 0; }
    int32_t DarDificultad() const override { return 0; }
    int32_t DarNumJugadoresPartida() const override {
        return static_cast<int32_t>(jugadores.size());
    }
    const TJugadorPartida* DarJugadoresPartida() const override {
        return jugadores.empty() ? nullptr : jugadores.data();
    }
    void Anyadir(float x, float z) {
        TJugadorPartida jugador{};
        jugador.posicion[0] = x;
        jugador.posicion[1] = z;
        jugadores.push_back(jugador);
    }

    std::vector<TJugadorPartida> jugadores;
};
