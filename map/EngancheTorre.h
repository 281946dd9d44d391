#pragma once
// A siege tower docked at a fortress wall: the troop driving it and the access it opened from
// the tower onto the wall section.
#include <cstdint>

class CArchivo;
class CContextoSerializacion;
class CFortaleza;
struct TAccesoMuralla;

struct TEngancheTorre {
    TEngancheTorre() = default;
    // Frees the access unless its section lists it.
    ~TEngancheTorre();
    TEngancheTorre(const TEngancheTorre&) = delete;
    TEngancheTorre& operator=(const TEngancheTorre&) = delete;

    // One block: the troop handle, then a presence byte and the access. On load the record joins
    // the context's container as its fortress; linking the access to its section is left to the
    // map. 0 on success.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    CFortaleza* fortaleza = nullptr;
    int32_t handle = -1;
    TAccesoMuralla* acceso = nullptr;
};
