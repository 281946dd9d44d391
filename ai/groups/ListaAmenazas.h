#pragma once
// The enemies a guarded troop is watched against: the live entries first, each with a countdown
// of ticks it stays listed once it stops fighting; a removed entry's place is taken by the last
// live one. The array grows by 32 entries at a time.
#include <cstdint>
#include <vector>

#include "ai/groups/Escolta.h"

class CArchivo;
class CBusquedaCamino;
class CMundo;
class CTropa;

class CListaAmenazas {
public:
    // Empty, room for 32.
    void Iniciar();
    // Empty, its room released.
    void Liberar();
    void Anyadir(int32_t idTropa, int32_t cuenta);
    void Quitar(int32_t idTropa);
    bool Contiene(int32_t idTropa) const;
    int32_t DarNumVivas() const { return static_cast<int32_t>(numVivas); }
    TAmenaza* DarAmenaza(int32_t i) { return &entradas[static_cast<size_t>(i)]; }
    const TAmenaza* DarAmenaza(int32_t i) const { return &entradas[static_cast<size_t>(i)]; }

    // The live count alone (4 bytes).
    [[nodiscard]] int SerializarNumVivas(CArchivo* archivo);
    // The element count, then each entry in its own block (id, countdown). A load fails (1) for
    // a count beyond the bytes left or below the live count.
    [[nodiscard]] int SerializarEntradas(CArchivo* archivo);

private:
    uint32_t numVivas = 0;
    std::vector<TAmenaza> entradas;
};

// The engaged enemy a guard should go after: the nearest live one it cannot both see and walk
// to; null when none.
CTropa* EnemigoPerseguible(const CTropa& guardia, CMundo* mundo, CBusquedaCamino* busqueda);
