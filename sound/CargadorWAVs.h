#pragma once
// The library's whole-sample loader for WAV files: each operation opens the named file, reads
// what it is asked for and closes it again.
#include <cstdint>

#include "sound/CargadorDatosSonidos.h"

class CCargadorWAVs final : public CCargadorDatosSonidos {
public:
    CCargadorWAVs() = default;
    ~CCargadorWAVs() { End(); }
    CCargadorWAVs(const CCargadorWAVs&) = default;
    CCargadorWAVs& operator=(const CCargadorWAVs&) = default;

    // 0.
    TError Init();
    void End() { iniciado = false; }
    bool IsOk() const { return iniciado; }

    TError GetInfo(const char* nombre, int32_t& canales, int32_t& frecuencia, int32_t& bits,
                   int32_t& bytes) override;
    TError GetDatosSonido(const char* nombre, int32_t bytes, void* buffer) override;
    TError GetLoopInfo(const char* nombre, int32_t& inicio, int32_t& fin) override;

private:
    bool iniciado = false;
};

CCargadorWAVs* CreateCargadorWAVs();
// Ends and frees a loader; null is ignored.
void DestroyCargadorWAVs(CCargadorWAVs* cargador);
