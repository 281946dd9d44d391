#pragma once
// The sample manager: loads and caches the samples the game plays. Until the library's own work
// lands it loads nothing and reports success.
#include <cstdint>

#include "sound/Auralis.h"

class CCargadorWAVs;
class CSoundDevice;

class CGestorSonidos {
public:
    // 0 on success.
    TError Init(CCargadorWAVs* cargador, CSoundDevice* dispositivo);
    void End();
    bool IsOk() const { return iniciado_; }

private:
    bool iniciado_ = false;
};

CGestorSonidos* CreateGestorSonidos();
// Ends and frees a manager; null is accepted.
void DestroyGestorSonidos(CGestorSonidos* gestor);
