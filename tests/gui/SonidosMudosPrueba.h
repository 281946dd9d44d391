#pragma once
// A game sound manager that plays nothing and answers every call with nothing, the game's while
// it lives: the fakes of the tests override only the calls they write down.
#include <cstdint>

#include "world/IGestorSonidosJuego.h"

class CSonidosMudosPrueba : public IGestorSonidosJuego {
public:
    CSonidosMudosPrueba() { PonerServicioSonidosJuego(this); }
    ~CSonidosMudosPrueba() override { PonerServicioSonidosJuego(nullptr); }
    CSonidosMudosPrueba(const CSonidosMudosPrueba&) = delete;
    CSonidosMudosPrueba& operator=(const CSonidosMudosPrueba&) = delete;

    THandleSonido TocarNombre(const char*, float, uint8_t, uint8_t) override { return 0; }
    THandleSonido TocarCodigo(uint32_t, float) override { return 0; }
    THandleSonido TocarEnPosicion(const char*, float, float, float, uint8_t, uint8_t) override {
        return 0;
    }
    void PonerVolumen(THandleSonido, float) override {}
    void PonerPosicion(THandleSonido, float, float) override {}
    bool HaTerminado(THandleSonido) const override { return false; }
    void Parar(THandleSonido) override {}
    void Pausar(THandleSonido) override {}
    void PonerPausa(bool) override {}
    void PararTodos() override {}
    void Actualizar(uint32_t) override {}
    void IniciarSonidoAmbiente(const TSonidoAmbiente&) override {}
    void DibujarEstadisticas(IRenderContext*) override {}
};
