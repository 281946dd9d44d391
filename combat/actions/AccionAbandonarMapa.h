#pragma once
// A troop walks (running, in formation) to a point and leaves the map there: it has arrived
// when it and its soldiers stand on their places at the point, or when all of them are already
// off the map; then its centurion and medic die and every soldier leaves the troop and the world.
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/actions/Accion.h"

class CTropa;
class CUnidad;

class CAccionAbandonarMapa : public CAccion {
public:
    // Orders the troop to the point on the wall section under it. 0.
    [[nodiscard]] int Iniciar(CTropa* tropa, const TVector2D& nuevoPunto);
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    const TVector2D& DarPunto() const { return punto; }
    int32_t DarIdMuralla() const { return idMuralla; }

private:
    bool HaLlegado() const;

    TVector2D punto;
    int32_t idMuralla = -1;
};

// The troop leaves the map: its centurion and medic take their full hit points as damage, and
// every soldier is taken out of the troop and destroyed.
void SacarTropaDelMapa(CTropa* tropa);
// A flying soldier's own flight heads for its target again; nothing for any other soldier.
void VolarHaciaObjetivo(CUnidad* unidad);
