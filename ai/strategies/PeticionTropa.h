#pragma once
// A numbered troop training request of a computer player's troop manager: the units still to be
// placed as training orders, in order, and the list a recursive request refills them from once
// all are placed. The trained troops go to the request's objective and, when it names one, into
// a named troop group. The manager owns the requests; the production step places their entries.
#include <cstdint>
#include <vector>

#include "base/Archivo.h"
#include "base/Vector2D.h"

class CCerebroIA;
class CCivilizacion;
class CContextoSerializacion;
class CGrupoTipoTropa;
class CObjetivo;
struct TDefUnidad;

// Room of a request's group name, terminator included. A saved text holds at most
// kLongitudMaximaTexto characters, so a longer name is cut to that.
constexpr int kTamNombreGrupoPeticion = 256;

// Request flags.
enum : int32_t {
    FLAG_PETICION_ESTRUCTURA = 0x2,  // the troops must be trained at the named structure
    FLAG_PETICION_GRUPO = 0x4,       // the trained troops join the named troop group
};

// What one training of the unit brings: its *POTENCIA_TROPA times its *INCREMENTO_ENTRENAMIENTO.
// 0 without a unit; may be 0 or below for a unit whose data say so.
int64_t DarPotenciaUnidad(const TDefUnidad* unidad);

struct TPeticionTropa {
    // Empties both lists and the name; the structure when the handle names a live one (flag
    // FLAG_PETICION_ESTRUCTURA), else -1; the objective's id, or -1 without one. Active.
    void Init(CCerebroIA* cerebro, const CObjetivo* objetivo, int32_t idEstructura);
    void End() { activo = false; }

    // While p is at least 1, one more entry of the unit and p lowered by its power: a power of
    // 1 gives one entry, and the entries cover p with at most one troop to spare. A unit whose
    // power is 0 or below gives one entry and ends there.
    void IntroducirTropaPorPotencia(TDefUnidad* unidad, int32_t potencia);
    // n entries of the unit (none for n <= 0).
    void IntroducirTropas(TDefUnidad* unidad, int32_t n);
    // Units of the group the civilization may train now, each drawn with the game's generator,
    // until their summed power exceeds p or nothing can be drawn (a unit of power 0 or below
    // ends it too); the first draw is always made. Whether the last draw gave a unit.
    bool IntroducirTipoPorPotencia(CGrupoTipoTropa* grupo, int32_t potencia,
                                   const CCivilizacion* civilizacion);
    // The same with a count: draws until n entries were added or nothing can be drawn.
    bool IntroducirTipos(CGrupoTipoTropa* grupo, int32_t n, const CCivilizacion* civilizacion);
    // The first pending entry of the unit goes; a recursive request left with none refills from
    // Guardadas.
    void QuitarUnidad(const TDefUnidad* unidad);
    // Empties Guardadas; true then copies the present pending entries into it (later entries
    // are not refilled) and makes the request recursive, false stops the refill.
    void PonerRecursiva(bool valor);
    // A name (cut to what a save holds) sets FLAG_PETICION_GRUPO; null empties it and clears the
    // flag.
    void PonerNombreGrupo(const char* nombre);
    bool TieneEstructura() const { return (flags & FLAG_PETICION_ESTRUCTURA) != 0; }
    bool TieneGrupo() const { return (flags & FLAG_PETICION_GRUPO) != 0; }

    // The request's record inside the troop manager's, both directions. On load every entry is
    // found by its unit type name: a name no unit has, or a count beyond the bytes left, fails
    // (1); Activo is set at the end.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool activo = false;
    int32_t idObjetivo = -1;
    int32_t idEstructura = -1;
    std::vector<TDefUnidad*> pendientes;
    std::vector<TDefUnidad*> guardadas;
    TVector2D punto{};  // carried and saved; nothing sets or reads it
    int32_t flags = 0;
    int32_t numero = -1;
    char nombreGrupo[kTamNombreGrupoPeticion] = {};
    bool recursiva = false;
};
