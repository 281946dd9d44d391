#pragma once
// Game modes and interfaces for tests that watch only a little of them: an interface that lets
// the world's registrations pass unheard, a game mode around a test's own interface fake, a game
// mode with no interface, and one that is its own mute interface.
#include <cstdint>

#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"

class CInterfazJuegoMuda : public IInterfazJuego {
public:
    void OlvidarUnidad(int32_t, bool) override {}
    void RegistrarEnte(int32_t, int32_t, int32_t) override {}
    void* RegistrarUnidad(int32_t) override { return nullptr; }
    void OlvidarEnte(int32_t, void*) override {}
    void RefrescarSeleccion() override {}
};

// No camera; the debug flags are the test's.
template <class TInterfaz>
class CModoJuegoCon : public IModoJuego {
public:
    uint32_t DarFlagsDepuracion() const override { return depuracion; }
    ICamara* DarCamara() override { return nullptr; }
    IInterfazJuego* DarInterfaz() override { return &interfaz; }
    void ReiniciarTemporizacion() override {}

    uint32_t depuracion = 0;
    TInterfaz interfaz;
};

// No camera, debug flags nor interface; a test overrides what it watches.
class CModoJuegoMudo : public IModoJuego {
public:
    uint32_t DarFlagsDepuracion() const override { return 0; }
    ICamara* DarCamara() override { return nullptr; }
    IInterfazJuego* DarInterfaz() override { return nullptr; }
    void ReiniciarTemporizacion() override {}
};

// The same as its own mute interface; a test overrides what it watches of either side.
class CModoInterfazMuda : public CModoJuegoMudo, public CInterfazJuegoMuda {
public:
    IInterfazJuego* DarInterfaz() override { return this; }
};
