#pragma once
// One notice of a game event for the local player, as the interface keeps it: where it happened,
// the entity it is about, how long it stays and flashes on the minimap, its colour and its
// animated marker. The interface owns its notices and each notice owns its marker.
#include <cstdint>
#include <memory>
#include <optional>

#include "base/Vector2D.h"
#include "engine3d/models/InstanciaModelo.h"
#include "interface/RefEnte.h"

// The colours of the notice kinds that do not take their maker's.
constexpr uint32_t kColorAvisoRojo = 0xFF0000;
constexpr uint32_t kColorAvisoInfo = 0xE9ED33;
constexpr uint32_t kColorAvisoInicial = 0xFFFFFF;

class CArchivo;

struct TAviso {
    int32_t tipo = 0;
    // Ticks the minimap still shows the marker (fading over the last 30); lowered each tick.
    int32_t destello = 0;
    // Ticks left; the notice goes when they run out.
    int32_t vida = 0;
    TVector2D punto;
    // The entity concerned: a troop, or a structure for a village under siege.
    std::optional<TRefEnte> ref;
    // The marker on the minimap; none when its model could not be made (or headless).
    std::unique_ptr<CInstanciaModelo> modelo;
    uint32_t color = kColorAvisoInicial;
    // The marker's animation clocks in milliseconds, advanced by the minimap.
    int32_t aux1 = 0;
    int32_t aux2 = 0;

    // The record in a saved game: kind, life, flash, point, the entity's reference when there is
    // one, colour and the first clock, framed as a block. Reading restarts the second clock from
    // the first; the marker is the interface's to make again. 0, or 1 when the archive fails.
    [[nodiscard]] int Serializar(CArchivo* archivo);
};
