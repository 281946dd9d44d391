#pragma once
// Small look-ups the troop actions share: entities by id through the asking troop's world, and
// the wall section a troop's movement stands on.
#include <cstdint>

#include "base/Vector2D.h"

class CEnte;
class CEstructura;
class IInterfazJuego;
class CTropa;
class CUnidad;

// The troop, soldier or structure of the id in the world of the entity; null when the id names
// none of that kind or there is no world.
CTropa* BuscarTropaPorId(const CEnte* quien, int32_t id);
CUnidad* BuscarUnidadPorId(const CEnte* quien, int32_t id);
CEstructura* BuscarEstructuraPorId(const CEnte* quien, int32_t id);
// The id of the wall section the troop's movement stands on; -1 on open ground.
int32_t IdMurallaMovimiento(const CTropa* tropa);
// The id of the wall section under the point on the troop's map; -1 for none.
int32_t IdMurallaEnPunto(const CTropa* tropa, const TVector2D& punto);
// The troop's controller is quiet: state and sub-state both 0.
bool ControlQuieto(const CTropa* tropa);
// The move order the troop actions give: to the point on the wall section, a fresh route.
bool OrdenarMover(CTropa* tropa, const TVector2D& punto, int32_t idMuralla);
// The troop's brain, when it has one, is marked busy with an order.
void MarcarCerebroOcupado(CTropa* tropa);
// The troop asks its carrier to let it out (its exit mark toggled, the marked troops let out,
// with todas one after another); false when it sits in no carrier.
bool PedirSalidaContenedor(CTropa* tropa, bool todas);
// The in-game interface of the entity's world; null headless.
IInterfazJuego* InterfazDe(const CEnte* ente);
