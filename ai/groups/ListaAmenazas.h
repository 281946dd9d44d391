#pragma once
// The enemies a guarded troop is watched against: the live entries first, each with a countdown
// of ticks it stays listed once it stops fighting; a removed entry's place is taken by the last
// live one. The array grows by 32 entries at a time.
#include <cstdint>
#include <vector>

#include "base/Vector2D.h"

class CArchivo;
class CBusquedaCamino;
class CCivilizacion;
class CMundo;
class CTropa;

// Ticks an enemy stays listed after it stopped fighting and left the guarded troop's vision.
constexpr int32_t kCuentaAmenaza = 30;
// Ticks between two pursuits of unseen or unreachable enemies.
constexpr int32_t kEsperaPersecucion = 22;
// Room the threat array makes each time it grows.
constexpr int32_t kPasoAmenazas = 32;

struct TAmenaza {
    int32_t idTropa = -1;
    int32_t cuenta = 0;
};

class CListaAmenazas {
public:
    // Empty, room for 32.
    void Iniciar();
    // Empty, its room released.
    void Liberar();
    void Anyadir(int32_t idTropa, int32_t cuenta);
    void Quitar(int32_t idTropa);
    bool Contiene(int32_t idTropa) const;
    // Lost troops leave; a threat fighting a live target (or, with aliada, attacking a troop
    // allied with that civilization) is kept for 30 ticks more; the others count down and leave
    // at 0 once farther from the centre than the squared radius.
    void Purgar(CMundo* mundo, const TVector2D& centro, float radio2, const CCivilizacion* aliada);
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

// Counts the pursuit countdown down; at 0 it starts again at 22 and the pursuit runs now.
bool TocaPerseguir(int32_t* cuenta);
// The engaged enemy a guard should go after: the nearest live one it cannot both see and walk
// to; null when none.
CTropa* EnemigoPerseguible(const CTropa& guardia, CMundo* mundo, CBusquedaCamino* busqueda);
