#pragma once
// The player at the window in the game mode's tests: key presses, clicks and the window's focus
// go through the platform's translation to the game mode's event manager, as the window sends
// them.
#include <cstdint>
#include <cstdio>

#include "app/ModoAplicacionJuego.h"
#include "gui/ControlGUI.h"
#include "gui/VentanaGUI.h"
#include "interface/GestorEventos.h"
#include "tests/interface/EventosPrueba.h"

class CJugadorEnVentana {
public:
    // A point of the map in the view, above the panels.
    static constexpr int32_t kX = 320;
    static constexpr int32_t kY = 200;

    explicit CJugadorEnVentana(CModoAplicacionJuego& modo) : modo_(modo) {}

    void Foco(bool ganado) {
        SDL_Event evento = prueba::EventoVacio();
        evento.type = SDL_WINDOWEVENT;
        evento.window.event = ganado ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        Enviar(evento);
    }
    void Tecla(SDL_Keycode tecla, SDL_Scancode lugar) {
        for (const bool abajo : {true, false}) {
            SDL_Event evento = prueba::EventoVacio();
            evento.type = abajo ? SDL_KEYDOWN : SDL_KEYUP;
            evento.key.state = abajo ? SDL_PRESSED : SDL_RELEASED;
            evento.key.keysym.sym = tecla;
            evento.key.keysym.scancode = lugar;
            Enviar(evento);
        }
    }
    // Text typed into the control that has the keyboard.
    void Escribir(const char* texto) {
        SDL_Event evento = prueba::EventoVacio();
        evento.type = SDL_TEXTINPUT;
        std::snprintf(evento.text.text, sizeof evento.text.text, "%s", texto);
        Enviar(evento);
    }
    // Everything a player tries during a scene: select all (X), jump to the selection (Space),
    // the menu (Escape), a selection group (1), and a left click on the map with the pointer
    // moved there.
    void ProbarTodo() {
        Tecla(SDLK_x, SDL_SCANCODE_X);
        Tecla(SDLK_SPACE, SDL_SCANCODE_SPACE);
        Tecla(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
        Tecla(SDLK_1, SDL_SCANCODE_1);
        Clic(kX, kY);
    }

    // A left click in the middle of the control, the pointer moved there first.
    void Clic(const CControlGUI& control) {
        int32_t x = control.DarX() + control.DarAncho() / 2;
        int32_t y = control.DarY() + control.DarAlto() / 2;
        if (const CVentanaGUI* padre = control.DarPadre()) padre->ClienteAPantalla(&x, &y);
        Clic(x, y);
    }

private:
    void Clic(int32_t x, int32_t y) {
        Enviar(prueba::EventoMovimiento(x, y));
        Enviar(prueba::EventoBoton(SDL_BUTTON_LEFT, true, x, y));
        Enviar(prueba::EventoBoton(SDL_BUTTON_LEFT, false, x, y));
    }
    void Enviar(const SDL_Event& evento) {
        prueba::EnviarEvento(evento, entrada_, modo_.DarGestorEventos());
    }

    CModoAplicacionJuego& modo_;
    plat::InputState entrada_;
};

