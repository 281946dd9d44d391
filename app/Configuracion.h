#pragma once
// The settings record: every user setting and the description of the next game. Until the
// player profiles land it holds the fields the shell reads, with their defaults.
#include <cstdint>

#include "sound/SoundDevice.h"

class CConfiguracion {
public:
    static constexpr int kLongTexto = 256;
    static constexpr int32_t kVersion = 5;

    // The defaults of a new profile; the mission path is taken under the data root.
    void PonerValoresDefecto(const char* raizDatos, uint32_t flagsInicioD3D);
    // Frees the players of the game about to start.
    void LiberarJugadoresPartida() { numJugadoresPartida = 0; }

    int32_t VERSION = 0;
    bool GAMEFS = false;
    int32_t GAME_RES = 0;
    int32_t GAME_BPP = 0;
    uint32_t FLAGS_INIT_D3D = 0;
    bool INTERCAMBIAR_CANALES = false;
    TSoundDeviceID SOUND_CARD_ID;
    char FASE[kLongTexto] = "";
    bool DISABLE_SPECIAL_KEYS = false;
    // Kept when another profile is chosen; not stored in profiles.
    bool PERFIL_INDEPENDIENTE = false;
    int32_t numJugadoresPartida = 0;
};

// The program's settings.
CConfiguracion* DarConfiguracion();
