#pragma once
// The cinemascope's letterbox bands as the interface steps them: they come in over 20 ticks and
// go out again over 20 once closed, after which they are gone.
#include <cstdint>

class CCinemascope {
public:
    static constexpr int32_t kPasos = 20;

    // One logic tick in or out.
    void Tick();
    void Cerrar() { cerrando = true; }
    // In all the way, or, while going out, gone.
    bool Completo() const { return cerrando ? progreso == 0 : progreso == kPasos; }
    bool Terminado() const { return cerrando && progreso == 0; }
    int32_t DarProgreso() const { return progreso; }
    bool Cerrando() const { return cerrando; }

private:
    int32_t progreso = 0;
    bool cerrando = false;
};
