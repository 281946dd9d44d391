#pragma once
// Where a group hides before a target point: the troops that can enter closed forest in forest,
// those that can enter meadow (and whose formation allows it) in meadow, the others on higher
// ground. Each party gets its own point; a party that finds none joins the next. The search is
// lock-step state: cells in the spiral iterator's order, parties split in the troop list's
// order, the first accepted cell wins.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"

class CCivilizacion;
class CMapaInfluencia;
class CMundo;

// One ambush party: whether a place was found, the place, and its troops.
struct TPartidaEmboscada {
    bool encontrada = false;
    TVector2D punto;
    CLista<int32_t> tropas;
};

// The three parties, in the order they are placed.
struct TEmboscada {
    TPartidaEmboscada bosque;
    TPartidaEmboscada pradera;
    TPartidaEmboscada general;
};

// What ColocarEmboscada works with.
struct TPeticionEmboscada {
    const CLista<int32_t>* tropas = nullptr;
    CMundo* mundo = nullptr;
    const CMapaInfluencia* influencia = nullptr;
    const CCivilizacion* civilizacion = nullptr;
    // The caller's search radius; the spiral reaches out to twice it.
    float radio = 0.0f;
    // The point the ambush watches.
    TVector2D objetivo;
};

// Empties the three parties, then splits the troops and searches each party's place. Nothing
// more, every flag false, when an argument is missing, the radius is not positive or no troop
// can enter closed forest.
void ColocarEmboscada(const TPeticionEmboscada& peticion, TEmboscada* salida);

// Appends each live troop of the pool to the first list that exists and suits it: forest when
// closed forest does not block it, meadow when meadow does not and its formation allows meadow
// ambushes, else general.
void RepartirEmboscada(const CLista<int32_t>& pool, CMundo* mundo, CLista<int32_t>* bosque,
                       CLista<int32_t>* pradera, CLista<int32_t>* general);
