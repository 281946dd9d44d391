/*
 * Fills the shared settings record with defaults, leaving PERFIL_INDEPENDIENTE and
 * numJugadoresPartida as they were.
 */
#include "app/Configuracion.h"

#include <cstdio>

void CConfiguracion::PonerValoresDefecto(const char* raizDatos, uint32_t flagsInicioD3D) {
    VERSION = kVersion;
    GAMEFS = true;
    GAME_RES = 2;
    GAME_BPP = 16;
    FLAGS_INIT_D3D = flagsInicioD3D;
    INTERCAMBIAR_CANALES = false;
    SOUND_CARD_ID = TSoundDeviceID{};
    // A null root gives a path starting at the backslash; a longer path is cut to fit FASE.
    std::snprintf(FASE, sizeof(FASE), "%s\\Misiones\\MisionPrueba.MIS",
                  raizDatos != nullptr ? raizDatos : "");
    DISABLE_SPECIAL_KEYS = false;
}

CConfiguracion* DarConfiguracion() {
    static CConfiguracion configuracion;
    return &configuracion;
}
