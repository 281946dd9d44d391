#pragma once
// What path finding reads of the structures on the map: which ones a path crosses (bridges and
// gates) and which construction sites will become bridges. The planners ask through this object
// so that tests and the structures' own classes can answer; the basic answers take a structure's
// passage kind from its save-game class code.
#include <cstdint>

#include "base/Vector2D.h"
#include "map/FormaColocacion.h"

class CEstructura;

// Passage kinds of structures.
enum TTipoPaso : int32_t {
    PASO_NINGUNO = 0,
    PASO_PUENTE = 1,
    PASO_PUERTA = 2,
    PASO_ENGANCHE = 8,
};

class CEstructurasMapa {
public:
    virtual ~CEstructurasMapa() = default;

    // The structure's passage kind.
    virtual int32_t DarTipoPaso(const CEstructura* estructura) const;
    // Whether the construction site builds a bridge.
    virtual bool ConstruyePuente(const CEstructura* andamio) const;
    // A bridge standing where the site's bridge will stand, outside the world's lists, for the
    // length of a planner build; null when none can be made.
    virtual CEstructura* CrearPuenteTemporal(const CEstructura* andamio);
    virtual void DestruirPuenteTemporal(CEstructura* puente);
    // The placement shape of the structure's definition (empty without one).
    virtual TFormaColocacion DarForma(const CEstructura* estructura) const;
    // Its entrance, exit and annex points on the map; its position until structures place them.
    virtual TVector2D DarPuntoEntrada(const CEstructura* estructura) const;
    virtual TVector2D DarPuntoSalida(const CEstructura* estructura) const;
    virtual TVector2D DarPuntoAnexo(const CEstructura* estructura) const;
    // Soldiers building the construction site.
    virtual int DarNumeroConstructores(const CEstructura* andamio) const;
};

// The shared answer of the structures as they are built so far.
CEstructurasMapa* DarEstructurasMapaBasicas();
