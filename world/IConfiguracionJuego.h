#pragma once
// What the world reads of the player's settings: the engine flag word ("FLAGS_ENGINE"), which
// starts the visual scenery and is copied to the render device every tick, and the difficulty.
// The shell's settings implement it and hand it to the world, which keeps it across missions.
#include <cstdint>

struct TEstadisticaJugador;

class IConfiguracionJuego {
public:
    virtual ~IConfiguracionJuego() = default;

    virtual uint32_t DarFlagsEngine() const = 0;
    // The difficulty the player chose; a mission's variants for other difficulties are not read.
    virtual int32_t DarDificultad() const = 0;
    // The statistics list of the last game: emptied, then filled a player at a time.
    virtual void VaciarEstadisticas() {}
    virtual void AnyadirEstadistica(const TEstadisticaJugador& /*estadistica*/) {}
    // The script-chat switch: whether lines that mission scripts write reach the chat.
    virtual bool ChatScriptActivo() const { return false; }
};
