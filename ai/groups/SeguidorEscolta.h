#pragma once
// The follower of an escort: it sends the guards to the slots of the placement, and once every
// guard stands on its slot lets the escorted troop march again with the guards at its speed.
// Keeping them in step on the march (small speed changes, turns swept like one body) is not
// done yet: once on their slots the guards only keep the escorted troop's speed.
#include <cstdint>

class CArchivo;
class CColocacionEscolta;
class CContextoSerializacion;
class CGrupoEscolta;
class CTropa;
struct TGuardiaEscolta;

enum : int32_t {
    ST_SEGUIDOR_INACTIVO = 0,
    ST_SEGUIDOR_POSICIONANDOSE = 1,
    ST_SEGUIDOR_SIGUIENDO_ESCOLTA = 2,
};

// Ticks an idle guard off its slot waits before it is sent there again.
constexpr int32_t kEsperaReintentoGuardia = 30;

class CSeguidorEscolta {
public:
    // Ends and resets, then binds the group and the placement. 1 when either is missing.
    [[nodiscard]] int Init(CGrupoEscolta* nuevoGrupo, CColocacionEscolta* nuevaColocacion);
    void End() { activo = false; }
    // Sends every placed live guard to its slot, to face the heading.
    void Iniciar(float nuevoRumbo);
    // The escorted troop and every placed live guard stop; the escorted troop's brain halts.
    void Parar();
    // Once per tick: while positioning, guards are sent again after waiting idle off their slot,
    // and when all stand on it the march starts.
    void Actualizar();
    // Between block steps: state and heading. Active after a load.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    int32_t DarEstado() const { return estado; }
    float DarRumbo() const { return rumbo; }
    bool EstaActivo() const { return activo; }

private:
    bool HanLlegado() const;
    void Arrancar();
    void Reintentar();
    // The guard is sent to its slot.
    void Enviar(TGuardiaEscolta* guardia, CTropa* tropa);

    bool activo = false;
    int32_t estado = ST_SEGUIDOR_INACTIVO;
    CGrupoEscolta* grupo = nullptr;
    CColocacionEscolta* colocacion = nullptr;
    float rumbo = 0.0f;
};
