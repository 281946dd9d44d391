/*
 * Checks the configuration record: its defaults, the engine flags derived from the graphics card,
 * the volumes, and the player arrays it owns. Defaults can be set for the whole record or for one
 * group of options, and the tests look as much at what must stay untouched as at what changes.
 * Player arrays are made by NuevoArrayJugadores and go with a count kept in a separate field, so
 * the two must change together. Most tests use a local record, but the copy functions take no
 * arguments and work on the global one, which their test empties before and after use.
 */
#include "frontend/Configuracion.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/Aplicacion.h"
#include "base/GestorMemoria.h"

namespace {

// The three values set first tell a reset from a field left alone: VEL_JUEGO keeps its 7, while
// ModoGrabacionRed and resultadoRegistrado go back to 0 and false.
TEST(Configuracion, ValoresDefecto) {
    CConfiguracion config;
    config.VEL_JUEGO = 7;  // not among the defaults: kept
    config.ModoGrabacionRed = 2;
    config.resultadoRegistrado = true;
    config.PonerValoresDefecto("/datos", 0, 0x30);
    EXPECT_EQ(config.VERSION, 5);
    EXPECT_TRUE(config.GAMEFS);
    EXPECT_EQ(config.GAME_RES, 2);
    EXPECT_EQ(config.GAME_BPP, 16);
    // The third argument is stored as it comes; the second one, the card's capabilities, has its
    // own test below.
    EXPECT_EQ(config.FLAGS_INIT_D3D, 0x30u);
    for (int32_t volumen : {config.VOL_MUSICA, config.VOL_AMBIENTE, config.VOL_VOZ, config.VOL_FX,
                            config.VOL_INTERFAZ}) {
        EXPECT_EQ(volumen, 50);
    }
    EXPECT_FALSE(config.INTERCAMBIAR_CANALES);
    EXPECT_TRUE(config.ACK_ACTIVADO);
    EXPECT_FALSE(config.SOUND_MUTED);
    EXPECT_TRUE(config.SOUND_HQ);
    EXPECT_TRUE(config.SOUND_CARD_ID == TSoundDeviceID{});
    // The folder is joined to the default mission with a backslash, even when it is written with a
    // forward slash.
    EXPECT_STREQ(config.FASE, "/datos\\Misiones\\MisionPrueba.MIS");
    EXPECT_STREQ(config.FASE_SP, config.FASE);
    EXPECT_EQ(config.VEL_SCROLL, 2);
    EXPECT_TRUE(config.MOUSE_EXPLORER);
    EXPECT_TRUE(config.GROUP_BAR);
    EXPECT_FALSE(config.DISABLE_SPECIAL_KEYS);
    EXPECT_EQ(config.EQUIPO_SK, 1);
    EXPECT_TRUE(config.JUGADOR_SKIRMISH);
    EXPECT_EQ(config.LEVEL_SP, 1);
    EXPECT_EQ(config.VEL_JUEGO, 7);
    EXPECT_EQ(config.ModoGrabacionRed, 0);
    EXPECT_FALSE(config.resultadoRegistrado);
}

// A record whose every option differs from its default, so each default shows when it is set.
CConfiguracion ConfiguracionCambiada() {
    // MOUSE_EXPLORER, GROUP_BAR, SOUND_HQ and ACK_ACTIVADO are not set here: they are on by
    // default and a new record has them off, so they already differ.
    CConfiguracion config;
    config.VEL_SCROLL = 7;
    config.INVERT_MOUSE = true;
    config.DISABLE_TOOLTIPS = config.DISABLE_SPECIAL_KEYS = true;
    config.SHOW_CIVILIZATION_COLORS = config.SHOW_XTRA_INFO = true;
    config.DISTANCIA_CAMARA = 3;
    config.VOL_MUSICA = config.VOL_AMBIENTE = config.VOL_VOZ = config.VOL_FX = 90;
    config.VOL_INTERFAZ = 10;
    config.INTERCAMBIAR_CANALES = config.SOUND_MUTED = true;
    // The device differs from the empty one in its first field and in the last byte used here, so
    // a reset that missed either would show.
    config.SOUND_CARD_ID.datos1 = 0x12345678;
    config.SOUND_CARD_ID.datos4[7] = 9;
    return config;
}

// Each group of options takes its own defaults and leaves the other group and the mouse
// inversion as they were; only the sound defaults with the device put back the default device.
TEST(Configuracion, OpcionesJuegoYSonidoDefecto) {
    // One row per option: adding an option to a group means adding its row here and, if its
    // default is what a new record holds, a different value in ConfiguracionCambiada.
    struct TCampo {
        const char* nombre;
        // Reading through a function that returns int32_t lets flags and numbers share the table.
        int32_t (*leer)(const CConfiguracion&);
        int32_t cambiado;  // as ConfiguracionCambiada leaves it
        int32_t defecto;
        bool deSonido;
    };
    const TCampo campos[] = {
        {"VEL_SCROLL", [](const CConfiguracion& c) { return c.VEL_SCROLL; }, 7, 2, false},
        {"MOUSE_EXPLORER", [](const CConfiguracion& c) { return int32_t(c.MOUSE_EXPLORER); }, 0,
         1, false},
        {"GROUP_BAR", [](const CConfiguracion& c) { return int32_t(c.GROUP_BAR); }, 0, 1, false},
        {"DISABLE_TOOLTIPS", [](const CConfiguracion& c) { return int32_t(c.DISABLE_TOOLTIPS); },
         1, 0, false},
        {"DISABLE_SPECIAL_KEYS",
         [](const CConfiguracion& c) { return int32_t(c.DISABLE_SPECIAL_KEYS); }, 1, 0, false},
        {"SHOW_CIVILIZATION_COLORS",
         [](const CConfiguracion& c) { return int32_t(c.SHOW_CIVILIZATION_COLORS); }, 1, 0, false},
        {"SHOW_XTRA_INFO", [](const CConfiguracion& c) { return int32_t(c.SHOW_XTRA_INFO); }, 1, 0,
         false},
        {"DISTANCIA_CAMARA", [](const CConfiguracion& c) { return c.DISTANCIA_CAMARA; }, 3, 0,
         false},
        {"VOL_MUSICA", [](const CConfiguracion& c) { return c.VOL_MUSICA; }, 90, 50, true},
        {"VOL_AMBIENTE", [](const CConfiguracion& c) { return c.VOL_AMBIENTE; }, 90, 50, true},
        {"VOL_VOZ", [](const CConfiguracion& c) { return c.VOL_VOZ; }, 90, 50, true},
        {"VOL_FX", [](const CConfiguracion& c) { return c.VOL_FX; }, 90, 50, true},
        {"VOL_INTERFAZ", [](const CConfiguracion& c) { return c.VOL_INTERFAZ; }, 10, 50, true},
        {"SOUND_HQ", [](const CConfiguracion& c) { return int32_t(c.SOUND_HQ); }, 0, 1, true},
        {"ACK_ACTIVADO", [](const CConfiguracion& c) { return int32_t(c.ACK_ACTIVADO); }, 0, 1,
         true},
        {"INTERCAMBIAR_CANALES",
         [](const CConfiguracion& c) { return int32_t(c.INTERCAMBIAR_CANALES); }, 1, 0, true},
        {"SOUND_MUTED", [](const CConfiguracion& c) { return int32_t(c.SOUND_MUTED); }, 1, 0,
         true},
    };
    struct TOperacion {
        const char* nombre;
        void (*poner)(CConfiguracion&);
        bool deSonido;
        // Whether the sound device goes back to the default one as well; the volumes and sound
        // flags are reset either way.
        bool dispositivoPorDefecto;
    };
    const TOperacion operaciones[] = {
        {"juego", [](CConfiguracion& c) { c.PonerOpcionesJuegoDefecto(); }, false, false},
        {"sonido", [](CConfiguracion& c) { c.PonerOpcionesSonidoDefecto(false); }, true, false},
        {"sonido y dispositivo", [](CConfiguracion& c) { c.PonerOpcionesSonidoDefecto(true); },
         true, true},
    };
    const TSoundDeviceID dispositivo = ConfiguracionCambiada().SOUND_CARD_ID;
    for (const TOperacion& operacion : operaciones) {
        SCOPED_TRACE(operacion.nombre);
        // Each operation starts from a fresh changed record, so no reset can hide behind an
        // earlier one.
        CConfiguracion config = ConfiguracionCambiada();
        operacion.poner(config);
        for (const TCampo& campo : campos) {
            // An option takes its default only when its group is the one being reset: after
            // "juego", VEL_SCROLL goes from 7 to 2 but VOL_MUSICA stays at 90; after "sonido" it
            // is 7 and 50.
            const int32_t esperado =
                campo.deSonido == operacion.deSonido ? campo.defecto : campo.cambiado;
            EXPECT_EQ(campo.leer(config), esperado) << campo.nombre;
        }
        EXPECT_TRUE(config.INVERT_MOUSE);
        // The two checks together say that the device is either the default or exactly the earlier
        // one, never a mixture.
        EXPECT_EQ(config.SOUND_CARD_ID == TSoundDeviceID{}, operacion.dispositivoPorDefecto);
        EXPECT_EQ(config.SOUND_CARD_ID == dispositivo, !operacion.dispositivoPorDefecto);
    }
}

// Each capability bit turns on its own engine flag and the positions differ: 0x04 becomes 0x20 and
// 0x40 becomes 0x01. Bit 0x80 gives nothing, so 0xFF yields the union of the other seven, 0x7F.
// Passing the capabilities straight through as flags would be wrong.
TEST(Configuracion, FlagsMotorDeLaTarjeta) {
    struct TCaso {
        uint8_t capacidad;
        uint32_t motor;
    };
    const TCaso casos[] = {
        {0x00, 0x00}, {0x01, 0x02}, {0x02, 0x04}, {0x04, 0x20}, {0x08, 0x08},
        {0x10, 0x10}, {0x20, 0x40}, {0x40, 0x01}, {0x80, 0x00}, {0xFF, 0x7F},
    };
    for (const TCaso& caso : casos) {
        CConfiguracion config;
        config.PonerValoresDefecto("", caso.capacidad, 0);
        EXPECT_EQ(config.FLAGS_ENGINE, caso.motor) << int(caso.capacidad);
    }
}

// Volumes are kept as percentages and returned as fractions, so 30 becomes 0.3. Every type has a
// different value, which shows up a type that reads another one's field.
TEST(Configuracion, VolumenesPorTipo) {
    CConfiguracion config;
    config.VOL_FX = 10;
    config.VOL_MUSICA = 20;
    config.VOL_AMBIENTE = 30;
    config.VOL_VOZ = 40;
    config.VOL_INTERFAZ = 100;
    EXPECT_FLOAT_EQ(config.DarVolumenTipo(VOLUMEN_FX), 0.1f);
    EXPECT_FLOAT_EQ(config.DarVolumenTipo(VOLUMEN_MUSICA), 0.2f);
    EXPECT_FLOAT_EQ(config.DarVolumenTipo(VOLUMEN_AMBIENTE), 0.3f);
    EXPECT_FLOAT_EQ(config.DarVolumenTipo(VOLUMEN_VOZ), 0.4f);
    EXPECT_FLOAT_EQ(config.DarVolumenTipo(VOLUMEN_INTERFAZ), 1.0f);
    // Muting overrides every type in what DarVolumenTipo returns, even the interface volume that
    // was at 100.
    config.SOUND_MUTED = true;
    for (TTipoVolumen tipo : {VOLUMEN_FX, VOLUMEN_MUSICA, VOLUMEN_AMBIENTE, VOLUMEN_VOZ,
                              VOLUMEN_INTERFAZ}) {
        EXPECT_EQ(config.DarVolumenTipo(tipo), 0.0f);
    }
}

// Every array owns its entries' start troops: freeing (and emptying) leaks nothing.
TEST(Configuracion, VaciarLiberaJugadoresYGuardaElIndicadorIndependiente) {
    CConfiguracion config;
    config.PERFIL_INDEPENDIENTE = true;
    config.VOL_FX = 80;
    // Each count is set to the length of its array, because the record has no other way to know
    // how many entries to release.
    config.numJugadoresSkirmish = 2;
    config.jugadoresSkirmish = NuevoArrayJugadores(2);
    config.MP_NUM_CPU = 1;
    config.JugadoresCPURed = NuevoArrayJugadores(1);
    config.numJugadoresPartida = 3;
    config.jugadoresPartida = NuevoArrayJugadores(3);
    ASSERT_NE(config.jugadoresPartida, nullptr);
    config.jugadoresPartida[1].numTropas = 1;
    // The troops come from Reservar, as the record will release them together with the entry;
    // memory from new or malloc would not belong here.
    config.jugadoresPartida[1].tropas =
        static_cast<TTropaInicial*>(Reservar(sizeof(TTropaInicial)));
    config.Vaciar();
    EXPECT_TRUE(config.PERFIL_INDEPENDIENTE);
    // Emptying is not the same as setting the defaults: the volume ends at 0, not at 50.
    EXPECT_EQ(config.VOL_FX, 0);
    EXPECT_EQ(config.jugadoresSkirmish, nullptr);
    EXPECT_EQ(config.JugadoresCPURed, nullptr);
    EXPECT_EQ(config.jugadoresPartida, nullptr);
    EXPECT_EQ(config.numJugadoresSkirmish + config.MP_NUM_CPU + config.numJugadoresPartida, 0);
}

// The computer entries of the game setup, in order and without their start troops, replace the
// skirmish players or the network computer players; without a game setup nothing changes.
TEST(Configuracion, CopiarJugadoresCPUDeLaPartida) {
    struct TCaso {
        const char* nombre;
        void (*copiar)();
        // Pointers to members let the same steps run on either pair of array and count; the two
        // always have to be chosen together.
        TJugadorPartida* CConfiguracion::*jugadores;
        int32_t CConfiguracion::*cuenta;
    };
    const TCaso casos[] = {
        {"skirmish", CopiarJugadoresCPUSkirmish, &CConfiguracion::jugadoresSkirmish,
         &CConfiguracion::numJugadoresSkirmish},
        {"multijugador", CopiarJugadoresCPUMultijugador, &CConfiguracion::JugadoresCPURed,
         &CConfiguracion::MP_NUM_CPU},
    };
    CConfiguracion& config = *DarConfiguracion();
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Releases what the previous case left in the global record, so each case starts without a
        // game setup.
        config.Vaciar();
        // One entry is already there, to show that the first copy, made without a game setup,
        // keeps it and that the second one replaces it instead of adding to it.
        config.*caso.cuenta = 1;
        config.*caso.jugadores = NuevoArrayJugadores(1);
        caso.copiar();
        EXPECT_EQ(config.*caso.cuenta, 1);

        config.numJugadoresPartida = 4;
        config.jugadoresPartida = NuevoArrayJugadores(4);
        const bool cpu[] = {false, true, false, true};
        // The colour is the entry's index, which lets the copies be traced to their source; every
        // entry gets troops, so a copy that took the pointer along would be noticed.
        for (int32_t i = 0; i < 4; ++i) {
            config.jugadoresPartida[i].cpu = cpu[i];
            config.jugadoresPartida[i].color = i;
            config.jugadoresPartida[i].numTropas = 1;
            config.jugadoresPartida[i].tropas =
                static_cast<TTropaInicial*>(Reservar(sizeof(TTropaInicial)));
        }
        caso.copiar();
        ASSERT_EQ(config.*caso.cuenta, 2);
        const TJugadorPartida* copias = config.*caso.jugadores;
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_TRUE(copias[i].cpu);
            // Entries 1 and 3 are the computer players, so copy 0 must have colour 1 and copy 1
            // colour 3.
            EXPECT_EQ(copias[i].color, 2 * i + 1);
            // A copy that shared the troops would have them released twice, once with each array.
            EXPECT_EQ(copias[i].tropas, nullptr);
            EXPECT_EQ(copias[i].numTropas, 0);
        }
        // The game setup keeps its own troops (LeakSanitizer sees both freed).
        EXPECT_NE(config.jugadoresPartida[1].tropas, nullptr);
    }
    // The record is global and outlives the test, so its arrays are released here and later tests
    // find it empty.
    config.Vaciar();
}

// Valid counts go from 1 to kMaxJugadoresPartida; anything else gives null without reserving
// memory, so callers have to check the result.
TEST(Configuracion, ArrayDeJugadoresFueraDeLimitesNoSeCrea) {
    for (int32_t cuenta : {0, -1, kMaxJugadoresPartida + 1, INT32_MAX}) {
        EXPECT_EQ(NuevoArrayJugadores(cuenta), nullptr) << cuenta;
    }
    TJugadorPartida* jugadores = NuevoArrayJugadores(kMaxJugadoresPartida);
    ASSERT_NE(jugadores, nullptr);
    // Reading the last entry shows that the whole array was made and that its entries start
    // cleared.
    EXPECT_FALSE(jugadores[kMaxJugadoresPartida - 1].cpu);
    int32_t cuenta = kMaxJugadoresPartida;
    // The count is taken by reference and set to 0, so it cannot go on describing an array that
    // has been released.
    LiberarArrayJugadores(jugadores, cuenta);
    EXPECT_EQ(cuenta, 0);
}

}  // namespace
