/*
 * Holds the single settings object, gives it its defaults and manages the player arrays it owns.
 * The defaults are split so that the game and sound options can be reset alone, while the full
 * reset calls both parts. The arrays travel as a pointer with its count, and the two have to
 * change together. Computer players are copied out of the game setup into the skirmish or network
 * array, so the setup must still exist at that moment.
 */
#include "frontend/Configuracion.h"

#include <cstdio>
#include <cstring>

#include "base/GestorMemoria.h"

namespace {

// Engine option bits of a new profile, from the card's capability byte.
struct TBitMotor {
    uint32_t capacidad;
    uint32_t motor;
};
constexpr TBitMotor kBitsMotor[] = {
    {0x02, 0x04}, {0x08, 0x08}, {0x10, 0x10}, {0x04, 0x20},
    {0x20, 0x40}, {0x40, 0x01}, {0x01, 0x02},
};

// Translates bit by bit, as the two sets use different positions: 0x06 holds 0x02 and 0x04, which
// give 0x04 and 0x20, so the result is 0x24. Bits without a row in the table are dropped.
uint32_t FlagsMotor(uint32_t flagsGraficos) {
    uint32_t flags = 0;
    for (const TBitMotor& bit : kBitsMotor) {
        if (flagsGraficos & bit.capacidad) {
            flags |= bit.motor;
        }
    }
    return flags;
}

constexpr int32_t kVolumenDefecto = 50;

}  // namespace

void CConfiguracion::PonerValoresDefecto(const char* raizDatos, uint32_t flagsGraficos,
                                         uint32_t flagsInicioD3D) {
    VERSION = kVersion;
    GAMEFS = true;
    GAME_RES = 2;
    GAME_BPP = 16;
    FLAGS_ENGINE = FlagsMotor(flagsGraficos);
    FLAGS_INIT_D3D = flagsInicioD3D;
    PonerOpcionesSonidoDefecto(true);
    // A null root leaves a path that starts with the backslash; a path too long for the field is
    // cut, still terminated.
    std::snprintf(FASE, sizeof(FASE), "%s\\Misiones\\MisionPrueba.MIS",
                  raizDatos != nullptr ? raizDatos : "");
    std::snprintf(FASE_SP, sizeof(FASE_SP), "%s", FASE);
    PonerOpcionesJuegoDefecto();
    MOSTRAR_CHAT = true;
    EQUIPO_SK = 1;
    JUGADOR_SKIRMISH = true;
    LEVEL_SP = 1;
    ModoGrabacionRed = 0;
    TipoPartida = kPartidaMision;
    resultadoRegistrado = false;
    victoria = false;
}

void CConfiguracion::PonerOpcionesJuegoDefecto() {
    VEL_SCROLL = 2;
    MOUSE_EXPLORER = true;
    GROUP_BAR = true;
    DISABLE_TOOLTIPS = false;
    DISABLE_SPECIAL_KEYS = false;
    SHOW_CIVILIZATION_COLORS = false;
    SHOW_XTRA_INFO = false;
    DISTANCIA_CAMARA = 0;
}

void CConfiguracion::PonerOpcionesSonidoDefecto(bool dispositivo) {
    VOL_MUSICA = VOL_AMBIENTE = VOL_VOZ = VOL_FX = VOL_INTERFAZ = kVolumenDefecto;
    INTERCAMBIAR_CANALES = false;
    ACK_ACTIVADO = true;
    SOUND_MUTED = false;
    SOUND_HQ = true;
    if (dispositivo) {
        SOUND_CARD_ID = TSoundDeviceID{};
    }
}

void CConfiguracion::Vaciar() {
    const bool independiente = PERFIL_INDEPENDIENTE;
    // The arrays go first: the assignment that follows overwrites their pointers, and they could
    // no longer be freed.
    LiberarJugadores();
    *this = CConfiguracion();
    PERFIL_INDEPENDIENTE = independiente;
}

void CConfiguracion::LiberarJugadores() {
    LiberarArrayJugadores(jugadoresSkirmish, numJugadoresSkirmish);
    LiberarArrayJugadores(JugadoresCPURed, MP_NUM_CPU);
    LiberarJugadoresPartida();
}

void CConfiguracion::CopiarCPUPartida(TJugadorPartida*& jugadores, int32_t& cuenta) const {
    if (jugadoresPartida == nullptr) {
        return;
    }
    // Counted beforehand so that the new array has exactly one place per computer player. A setup
    // of human, computer, computer gives 2, and its entries 1 and 2 become 0 and 1.
    int32_t cpus = 0;
    for (int32_t i = 0; i < numJugadoresPartida; ++i) {
        cpus += jugadoresPartida[i].cpu ? 1 : 0;
    }
    LiberarArrayJugadores(jugadores, cuenta);
    jugadores = NuevoArrayJugadores(cpus);
    if (jugadores == nullptr) {
        return;
    }
    for (int32_t i = 0; i < numJugadoresPartida; ++i) {
        if (jugadoresPartida[i].cpu) {
            // The count is also the write index, so it must be zero once the old array is freed.
            TJugadorPartida& copia = jugadores[cuenta++];
            copia = jugadoresPartida[i];
            // The start troops stay the game setup's.
            copia.tropas = nullptr;
            copia.numTropas = 0;
        }
    }
}

float CConfiguracion::DarVolumenTipo(TTipoVolumen tipo) const {
    // Muting leaves the stored volumes alone, so they apply again when it is lifted. A stored 50
    // gives 0.5.
    if (SOUND_MUTED) {
        return 0.0f;
    }
    switch (tipo) {
    case VOLUMEN_FX: return float(VOL_FX) / 100.0f;
    case VOLUMEN_MUSICA: return float(VOL_MUSICA) / 100.0f;
    case VOLUMEN_AMBIENTE: return float(VOL_AMBIENTE) / 100.0f;
    case VOLUMEN_VOZ: return float(VOL_VOZ) / 100.0f;
    case VOLUMEN_INTERFAZ: return float(VOL_INTERFAZ) / 100.0f;
    default: return 0.0f;
    }
}

CConfiguracion* DarConfiguracion() {
    static CConfiguracion configuracion;
    return &configuracion;
}
