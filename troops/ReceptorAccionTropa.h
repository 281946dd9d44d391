#pragma once
// The troop action listener: a fortress assault hears from the troop's wall actions when the
// troop has reached the wall. A troop points to its listener (none by default); the pointer is
// neither owned nor saved, its holder sets it again.
#include <cstdint>

class CReceptorAccionTropa {
public:
    virtual ~CReceptorAccionTropa() = default;
    // The assault tower docked at the wall section.
    virtual void TorreAcoplada(int32_t idTropa, int32_t idMuralla) = 0;
    // The troop's ladder stands against the wall section.
    virtual void EscalaColocada(int32_t idTropa, int32_t idMuralla) = 0;
};
