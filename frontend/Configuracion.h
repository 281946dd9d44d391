#pragma once
// The settings record: every user setting and the description of the next game. A player profile
// keeps a copy of its persistent fields (see CPerfilJugador); the rest is run-time state that the
// game mode, the recorder and the menus set and read.
#include <cstdint>
#include <string>
#include <vector>

#include "orders/Diplomacia.h"
#include "orders/JugadorPartida.h"
#include "sound/SoundDeviceID.h"
#include "world/ListaObjetivos.h"

struct TMision;

constexpr int kLongTextoConfiguracion = kLongTextoJugadorPartida;
// Sound type volumes as the game sound manager indexes them.
enum TTipoVolumen : int32_t {
    VOLUMEN_FX = 0,
    VOLUMEN_MUSICA = 1,
    VOLUMEN_AMBIENTE = 2,
    VOLUMEN_VOZ = 3,
    VOLUMEN_INTERFAZ = 4,
    NUM_TIPOS_VOLUMEN = 5,
};

// Values of TipoPartida.
constexpr int32_t kPartidaMision = 0;  // a single-player mission; LEVEL_SP picks the variant
constexpr int32_t kTipoPartidaRed = 1;  // a network game
constexpr int32_t kTipoPartidaSecuencia = 2;  // a skirmish, or a recorded sequence played back

class CConfiguracion {
public:
    static constexpr int kLongTexto = kLongTextoConfiguracion;
    static constexpr int32_t kVersion = 5;

    // The defaults of a new profile. flagsGraficos is the capability word the display device
    // start recorded for the card, flagsInicioD3D its start flags; the mission path is taken
    // under the data root. The fields not named keep their values.
    void PonerValoresDefecto(const char* raizDatos, uint32_t flagsGraficos,
                             uint32_t flagsInicioD3D);
    // The game options' defaults; the mouse inversion is the player's own and stays.
    void PonerOpcionesJuegoDefecto();
    // The sound options' defaults; dispositivo also puts back the default sound device.
    void PonerOpcionesSonidoDefecto(bool dispositivo);
    // Frees the player arrays and zeroes every field but the profile-independent flag.
    void Vaciar();
    // Frees the skirmish players, the network computer players and the game setup.
    void LiberarJugadores();
    // Frees the players of the game about to start.
    void LiberarJugadoresPartida() { LiberarArrayJugadores(jugadoresPartida, numJugadoresPartida); }
    // The skirmish players, or the network computer players (MP_NUM_CPU their count), become
    // copies of the game setup's computer entries, in order, without start troops. Nothing
    // changes without a game setup.
    void CopiarJugadoresCPUSkirmish() { CopiarCPUPartida(jugadoresSkirmish, numJugadoresSkirmish); }
    void CopiarJugadoresCPUMultijugador() { CopiarCPUPartida(JugadoresCPURed, MP_NUM_CPU); }
    // The volume of a sound type from 0 to 1; 0 for every type while muted.
    float DarVolumenTipo(TTipoVolumen tipo) const;

    int32_t VERSION = 0;
    bool GAMEFS = false;
    int32_t GAME_RES = 0;
    int32_t GAME_BPP = 0;
    uint32_t FLAGS_ENGINE = 0;
    uint32_t FLAGS_INIT_D3D = 0;
    int32_t VOL_MUSICA = 0;
    int32_t VOL_AMBIENTE = 0;
    int32_t VOL_VOZ = 0;
    int32_t VOL_FX = 0;
    int32_t VOL_INTERFAZ = 0;
    bool INTERCAMBIAR_CANALES = false;
    bool ACK_ACTIVADO = false;
    bool SOUND_MUTED = false;
    bool SOUND_HQ = false;
    TSoundDeviceID SOUND_CARD_ID;
    char FASE[kLongTexto] = "";
    // The catalogue entry of the mission being played; null outside such a game. Cleared before
    // the catalogue is read again.
    TMision* MisionCampanya = nullptr;
    char16_t NOMBRE_JUGADOR[kLongTexto] = u"";
    char16_t NOMBRE_SKIRMISH[kLongTexto] = u"";
    int32_t VEL_SCROLL = 0;
    int32_t VEL_JUEGO = 0;
    bool INVERT_MOUSE = false;
    bool MOUSE_EXPLORER = false;
    bool GROUP_BAR = false;
    bool DISABLE_SPECIAL_KEYS = false;
    // Kept when another profile is chosen; not stored in profiles.
    bool PERFIL_INDEPENDIENTE = false;
    bool SHOW_CIVILIZATION_COLORS = false;
    int32_t DISTANCIA_CAMARA = 0;
    bool DISABLE_TOOLTIPS = false;
    bool SHOW_XTRA_INFO = false;
    // Chat lines that mission scripts write are shown (the profile's chat option).
    bool MOSTRAR_CHAT = true;
    char FASE_SP[kLongTexto] = "";
    char16_t GAME_SP[kLongTexto] = u"";
    int32_t LEVEL_SP = 0;
    char FASE_SK[kLongTexto] = "";
    char RAZA_SK[kLongTexto] = "";
    int32_t SK_NUM_CPU = 0;
    int32_t COLOR_SK = 0;
    bool JUGADOR_SKIRMISH = false;
    TJugadorPartida* jugadoresSkirmish = nullptr;
    int32_t numJugadoresSkirmish = 0;
    int32_t EQUIPO_SK = 0;
    int32_t TIPO_CONEXION = 0;
    char FASE_MP[kLongTexto] = "";
    char RAZA_MP[kLongTexto] = "";
    char16_t PARTIDA_MP[kLongTexto] = u"";
    // Also the count of JugadoresCPURed.
    int32_t MP_NUM_CPU = 0;
    TJugadorPartida* JugadoresCPURed = nullptr;
    int32_t COLOR_MP = 0;
    char SAVE_GAME[kLongTexto] = "";
    char LOAD_GAME[kLongTexto] = "";
    char SAVE_SEQUENCE[kLongTexto] = "";
    char LOAD_SEQUENCE[kLongTexto] = "";
    // The players of the game about to start, filled by the menus.
    TJugadorPartida* jugadoresPartida = nullptr;
    int32_t numJugadoresPartida = 0;

    // Run-time state, never stored in profiles.
    // The network game's sequence setting: 0 none, 1 record, 2 replay the mission's ".sec".
    int32_t ModoGrabacionRed = 0;
    int32_t TipoPartida = kPartidaMision;
    // The game that ended left its results for the menus' statistics screens.
    bool resultadoRegistrado = false;
    // The player quit from a game's menu: the menus open on the closing screen.
    bool mostrarPantallaFinal = false;
    bool victoria = false;
    // The objectives and every player's statistics of the game that ended, for the menus.
    std::vector<TObjetivoResultado> ObjetivosResultado;
    std::vector<TEstadisticaJugador> EstadisticasJugadores;
    // The recording of the last game as the recorder handed it over; empty when there is none.
    std::vector<uint8_t> SecuenciaGrabada;
    // The play time of the sequence being played back, as its browser's preview showed it.
    char TiempoSecuencia[kLongTexto] = "";
    // Why the game the menus started could not go on, when no system box could say it: the
    // menus show it in their window when they next start. Empty: nothing to say.
    std::u16string avisoMenus;
    // Shows and enables the GUI's developer controls; off, set only while the program runs.
    uint8_t modoDesarrollador = 0;

private:
    void CopiarCPUPartida(TJugadorPartida*& jugadores, int32_t& cuenta) const;
};

// The program's settings.
CConfiguracion* DarConfiguracion();
