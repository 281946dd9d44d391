#pragma once
// Where an escort's guards stand: four sides around the escorted troop (ahead, behind and both
// flanks of its heading) in two rings, pikemen inside and archers outside, each slot as far out as
// the real extents of the troops between need, so that bodies and machines do not overlap, and
// never past the ground the guard may walk.
#include <cstdint>

#include "base/Vector2D.h"

class CArchivo;
class CContextoSerializacion;
class CGrupoEscolta;
class CTropa;
struct TGuardiaEscolta;

// A troop's bounding box in its own frame (x along its heading).
struct TExtensionTropa {
    float minX = 3.4028235e38f;
    float maxX = -3.4028235e38f;
    float minZ = 3.4028235e38f;
    float maxZ = -3.4028235e38f;
};

// The box of the troop's dodgeable machine's obstacle corners and of every formation slot of
// its rows; the empty box (the limits above) for a troop with neither.
TExtensionTropa DarExtensionTropa(const CTropa* tropa);

struct TPuestoEscolta {
    // The guard's troop; -1 for an empty slot.
    int32_t idGuardia = -1;
    // The side's direction in the escorted troop's frame and in the map's.
    TVector2D direccionLocal{};
    TVector2D posicion{};
    TVector2D direccionMundo{};
    float distancia = 0.0f;
};

constexpr int32_t kLadosEscolta = 4;
constexpr int32_t kAnillosEscolta = 2;
constexpr int32_t kPuestosEscolta = kLadosEscolta * kAnillosEscolta;

class CColocacionEscolta {
public:
    CColocacionEscolta() = default;
    ~CColocacionEscolta() { End(); }
    CColocacionEscolta(const CColocacionEscolta&) = delete;
    CColocacionEscolta& operator=(const CColocacionEscolta&) = delete;

    // Ends and resets, then binds the group; active when the group is. 1 when not active.
    [[nodiscard]] int Init(CGrupoEscolta* nuevoGrupo);
    void End() { activo = false; }
    // Lays the slots out around the centre for the heading and gives each the nearest free guard
    // of its ring's role; nothing while inactive, for another kind than the escort's or without
    // the escorted troop.
    void Calcular(const TVector2D& centro, float rumbo);
    // How far the guard reaches ahead of the escorted troop: the side-0 guard's slot distance
    // plus its own length, or the escorted troop's when side 0 has no guard; -1 when that guard
    // is dead.
    float DarRadio() const;
    // The slot of the side's outermost guard (ring 1, else ring 0); null when the side has none.
    const TPuestoEscolta* DarPuestoExterior(int32_t lado) const;
    // The record of the side's outermost guard; null when none.
    TGuardiaEscolta* DarGuardiaExterior(int32_t lado) const;
    // A guard's slot; null for an empty one or one outside the eight.
    const TPuestoEscolta* DarPuesto(int32_t lado, int32_t anillo) const;
    // The slot holding that guard is emptied.
    void VaciarPuesto(int32_t idGuardia);
    float DarDistanciaMaxima() const { return distanciaMaxima; }
    bool EstaActiva() const { return activo; }

    // Between block steps: each slot (presence byte, guard id, directions, position, distance)
    // and the largest distance. The group must be read before: a load fails (1) for a guard id
    // the group lacks.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

private:
    void Asignar();
    void Medir(const TVector2D& centro);
    float DistanciaPuesto(int32_t lado, int32_t anillo, const TExtensionTropa& escoltado,
                          const CTropa& guardia) const;
    // The slot position the guard may reach from the centre along the slot's direction.
    TVector2D Alcanzable(const TVector2D& centro, const TPuestoEscolta& puesto,
                         const CTropa& guardia) const;
    CTropa* TropaPuesto(const TPuestoEscolta& puesto) const;
    [[nodiscard]] int SerializarPuesto(CArchivo* archivo, TPuestoEscolta* puesto);

    bool activo = false;
    CGrupoEscolta* grupo = nullptr;
    TPuestoEscolta puestos[kPuestosEscolta];
    float distanciaMaxima = -1.0f;
};
