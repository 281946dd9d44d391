#pragma once
// A troop request of a computer player's troop manager: the units an objective or a village
// wants, filled in power units, with the list it renews itself from once filled.
#include <cstdint>
#include <string>
#include <vector>

class CCivilizacion;
class CGrupoTipoTropa;
struct TDefUnidad;

// Longest request name kept, in characters.
constexpr int kLongitudNombrePeticion = 255;

// A unit's entry power: its soldiers per training times its troop power; may be 0 or below.
int64_t DarPotenciaEntrada(const TDefUnidad* unidad);

struct TPeticionTropa {
    int32_t numero = -1;
    int32_t idObjetivo = -1;  // the objective it serves, -1 none
    int32_t idPueblo = -1;    // the village it is for, -1 none
    std::string nombre;
    bool conNombre = false;
    std::vector<const TDefUnidad*> entradas;
    std::vector<const TDefUnidad*> renovacion;
    bool recursiva = false;

    // A copy of the name (up to kLongitudNombrePeticion characters) marks it named; null clears
    // both.
    void PonerNombre(const char* nuevo);
    // While the count is above 0, one entry of the unit and the count lowered by its power. A
    // unit of power 0 or below adds one entry and ends there, so the loop always ends.
    void AnyadirUnidades(const TDefUnidad* unidad, int32_t cuenta);
    // Draws units of the group the civilization may train now, with the game's generator, and
    // adds an entry each, until their power adds up to more than the count or nothing can be
    // drawn; a unit of power 0 or below ends it too. Whether the last draw gave a unit.
    bool AnyadirTipos(CGrupoTipoTropa* grupo, int32_t cuenta, const CCivilizacion* civilizacion);
    // TRUE copies the entries into the renewal list and sets the mark; FALSE empties the list
    // and clears the mark.
    void PonerRecursiva(bool valor);
};
