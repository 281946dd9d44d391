#pragma once
// A way from a wall section to another section, or down to the ground: the stairs of the walls
// file, siege ladders and docked siege towers. The section it starts on owns it.
#include <cstdint>

#include "base/Vector2D.h"

class CArchivo;
class CContextoSerializacion;
class CMuralla;

enum TTipoAccesoMuralla : int32_t {
    ACCESO_ESCALA = 1,        // a siege ladder
    ACCESO_TORRE_ASEDIO = 2,  // a docked siege tower
};

struct TAccesoMuralla {
    // A ladder's or tower's access from A on the wall to the landing B: the unit directions
    // between them ((0, 0) when they nearly coincide) fill the direction and the two entries.
    void PonerPuntosUnitarios(const TVector2D& a, const TVector2D& b);
    // One block: the two section references, kind, handle, the extra word and the five points.
    // 0 on success; 1 without an archive or a context, or when a section does not resolve.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    CMuralla* muralla = nullptr;
    CMuralla* otraMuralla = nullptr;  // none when it leads down to the ground
    int32_t tipo = 0;
    int32_t handle = -1;  // entity handle of a docked siege tower's troop
    int32_t extra = -1;
    TVector2D puntoA;  // on the wall side
    TVector2D puntoB;  // the landing
    TVector2D direccion;
    // File accesses: two points of the file; ladders and towers: the unit vectors B to A and
    // A to B.
    TVector2D entradas[2];
    // A troop is climbing it now; searches for a free way up or down pass it by. Not saved: a
    // climb under way ends before a save is taken.
    bool ocupado = false;
};

// Frees an access (may be null) that no section lists; one in its section's list stays.
void LiberarAccesoSuelto(TAccesoMuralla* acceso);
// An access that a ladder or a tower record holds: a presence byte and its data; loading makes a
// new access. Does nothing when *resultado already holds an error; leaves 1 on failure.
void SerializarAccesoPropio(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                            TAccesoMuralla** acceso);
