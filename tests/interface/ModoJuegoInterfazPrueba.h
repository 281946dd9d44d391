#pragma once
// A game mode for the interface's tests: it writes down what the interface and the menus ask of
// the game, and answers with the fields the test sets.
#include <string>
#include <vector>

#include "interface/ModoJuegoInterfaz.h"

class CModoJuegoInterfazPrueba : public IModoJuegoInterfaz {
public:
    int32_t AbrirMenuJuego(const char* nombre) override {
        llamadas.push_back(std::string("abrir ") + (nombre != nullptr ? nombre : "-"));
        return 0;
    }
    void PedirVolverAlJuego() override { llamadas.push_back("volver"); }
    bool HayMundoCargado() const override { return mundoCargado; }
    bool DarVictoria() const override { return victoria; }
    int32_t FinalizarPartida(bool gano, bool volverMenus) override {
        llamadas.push_back(std::string("finalizar ") + (gano ? "victoria" : "derrota") +
                           (volverMenus ? " menus" : ""));
        return 0;
    }
    void ReiniciarPartida() override { llamadas.push_back("reiniciar"); }
    void ConfirmarSalida() override { llamadas.push_back("salir"); }

    uint32_t DarFlagsDepuracion() const override { return depuracion; }
    ICamara* DarCamara() override { return nullptr; }
    IInterfazJuego* DarInterfaz() override { return interfaz; }
    void ReiniciarTemporizacion() override {}
    CMundo* DarMundoJuego() override { return mundo; }
    CRenderContext* DarContextoRender() override { return contexto; }
    uint32_t DarFlagsModo() const override { return flagsModo; }
    void PonerFlagsModo(uint32_t flags) override { flagsModo = flags; }
    bool HayPartidaRed() const override { return partidaRed; }

    std::vector<std::string> llamadas;
    bool victoria = false;
    bool mundoCargado = true;
    bool partidaRed = false;
    uint32_t depuracion = 0;
    uint32_t flagsModo = 0;
    IInterfazJuego* interfaz = nullptr;
    CMundo* mundo = nullptr;
    CRenderContext* contexto = nullptr;
};
