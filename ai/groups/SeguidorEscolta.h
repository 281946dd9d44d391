#pragma once
// The follower of an escort: it sends the guards to the slots of the placement, and once every
// guard stands on its slot lets the escorted troop march again. On the march it keeps each guard
// on its slot by small speed changes, and bends the escorted troop's turns round a pivot that
// the inner flank's guard can follow, all troops sweeping each turn at one angular speed.
#include <cstdint>

#include "ai/groups/PasoSeguidor.h"
#include "movement/MovimientoTropa.h"

class CArchivo;
class CColocacionEscolta;
class CContextoSerializacion;
class CGrupoEscolta;
class CTropa;
struct TGiroVecinos;
struct TGuardiaEscolta;
struct TPuestoEscolta;

enum : int32_t {
    ST_SEGUIDOR_INACTIVO = 0,
    ST_SEGUIDOR_POSICIONANDOSE = 1,
    ST_SEGUIDOR_SIGUIENDO_ESCOLTA = 2,
};

class CSeguidorEscolta {
public:
    // Ends and resets, then binds the group and the placement. 1 when either is missing.
    [[nodiscard]] int Init(CGrupoEscolta* nuevoGrupo, CColocacionEscolta* nuevaColocacion);
    void End() { activo = false; }
    // Sends every placed live guard to its slot, to face the heading.
    void Iniciar(float nuevoRumbo);
    // The escorted troop and every placed live guard stop; the escorted troop's brain halts.
    void Parar();
    // The layout is given up while nobody is stopped: the escorted troop walks on to where it
    // halts, and its guard is laid out anew there.
    void Abandonar() { estado = ST_SEGUIDOR_INACTIVO; }
    // Once per tick: while positioning, guards are sent again after waiting idle off their slot,
    // and when all stand on it the march starts, once the escorted troop stands with a route to
    // walk (until then it stays halted inside its guard); while following, the guards' speeds
    // are kept in step, or the turns re-planned when the escorted troop took a new path.
    void Actualizar();
    // Between block steps: state and heading. Active after a load.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    int32_t DarEstado() const { return estado; }
    float DarRumbo() const { return rumbo; }
    bool EstaActivo() const { return activo; }

private:
    // The guard's slot, null when the slot names another troop.
    const TPuestoEscolta* DarPuesto(const TGuardiaEscolta& guardia) const;
    bool HanLlegado() const;
    // The escorted troop stands idle with a route to march, or has no brain to keep one.
    bool PuedeMarchar() const;
    void Arrancar();
    void Reintentar();
    // The guard is sent to its slot.
    void Enviar(TGuardiaEscolta* guardia, CTropa* tropa);
    void Seguir();
    void RegularVelocidades(const CTropa& escoltado);
    // A guard behind the escorted troop standing nearer to it than its slot's distance: it sets
    // off stopped and stays so until the troop has drawn that far away.
    bool EsperaAlEscoltado(const TGuardiaEscolta& guardia, const CTropa& tropa,
                           const CTropa& escoltado) const;
    // Where the guard's slot lies now around the escorted troop; false when it has none.
    bool DarObjetivo(const TGuardiaEscolta& guardia, const CTropa& escoltado,
                     TVector2D* objetivo, float* distancia) const;
    void Replanificar(CTropa* escoltado);
    void TrazarCarriles(const CTropa& escoltado);
    // The pivot swept round by the inner flank's outermost guard; false keeps the turn's own
    // (no such guard, parallel lanes or a U-turn).
    bool PivoteInterior(const TGiroVecinos& vecinos, TVector2D* pivote) const;
    // The i-th turn's rate, the same for the escorted troop and every guard.
    void FijarVelocidadGiro(int32_t indice, int32_t ladoExterior, TTramoRuta* giroEscoltado);

    bool activo = false;
    int32_t estado = ST_SEGUIDOR_INACTIVO;
    CGrupoEscolta* grupo = nullptr;
    CColocacionEscolta* colocacion = nullptr;
    float rumbo = 0.0f;
};
