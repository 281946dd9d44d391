#pragma once
// "MenuSkirmish": a game on this machine against computer players. The player picks a map, adds
// himself and up to seven computer players, sets their names, colours, teams and races, and
// starts: the menu writes the game setup into the settings and asks for the game mode.
#include <cstdint>

#include "frontend/MenuJugadores.h"

class CMenuSkirmish : public CMenuJugadores {
public:
    void HijosCreados() override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    const TJugadorMenu* DarHumano() const { return humano; }
    // The draws of the random races and the start positions (presentation's by default).
    void PonerAleatorio(FAleatorio15 nuevo) { aleatorio = nuevo; }

    // "Player": the human player in the next row, while there is none and room for one.
    void AnyadirHumano();
    // "AddCPU": a computer player in the next row, while there is room.
    void AnyadirCPU();
    // "Aceptar": the game setup written and the game mode asked for.
    void Empezar();

private:
    void AnyadirCPUGuardados();
    bool EventoFila(const TEventoGUI& evento);
    void Expulsar(int32_t fila);
    void Renombrar(const TEventoGUI& evento);
    void ElegirLinea();

    TJugadorMenu* humano = nullptr;
    FAleatorio15 aleatorio = nullptr;
};
