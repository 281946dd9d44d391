#pragma once
// A* over the leaves of the sector map instead of single cells: each step goes from a leaf to a
// leaf touching one of its sides, measured between the leaves' centre cells. Stand-alone, like
// the sector map it searches.
#include <cstdint>

#include "base/Lista.h"
#include "base/PoolMemoria.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"
#include "map/MapaSectores.h"

class IRenderContext;

// One search node, carved from the search's pool.
struct TNodoBusquedaSector {
    int32_t padreX = 0;
    int32_t padreZ = 0;
    int32_t x = 0;  // the leaf's centre cell; the start cell for the start node
    int32_t z = 0;
    TNodoBusquedaSector* padre = nullptr;
    int32_t coste = 0;
    int32_t estimacion = 0;
    int32_t total = 0;
    TNodoSector* hoja = nullptr;
};

using CListaPuntosSector = CLista<TVector2D>;

class CBuscadorSectores {
public:
    static constexpr int kLimiteAbiertos = 2000;

    CBuscadorSectores() = default;
    ~CBuscadorSectores() { End(); }
    CBuscadorSectores(const CBuscadorSectores&) = delete;
    CBuscadorSectores& operator=(const CBuscadorSectores&) = delete;

    // Binds the map whose sector map (DarMapaSectores) the searches walk.
    void Init(const CMapaLogico* mapa);
    void End();
    // A way from the start to the goal point over the sector map's leaves: true when one was
    // found (or the open list outgrew its limit), the points replacing the list's contents. True
    // with the list untouched when both points share a cell; false at once when the goal cell is
    // closed, and false when no way leads there.
    bool BuscarCaminoSectores(const TVector2D& inicio, const TVector2D& meta,
                              CListaPuntosSector* salida);

    bool EsCompleto() const { return completo; }
    // Nodes expanded by the last search.
    int DarNumExpandidos() const { return numExpandidos; }
    int32_t DarNumeroBusqueda() const { return numeroBusqueda; }

private:
    // One expansion; true when the search has ended.
    bool Expandir(const CMapaSectores* sectores);
    TNodoBusquedaSector* CrearNodo(TNodoBusquedaSector* padre, TNodoSector* hoja);
    void InsertarAbiertos(CLista<TNodoBusquedaSector*>* nuevos);
    bool PasaDeLargo(const TNodoBusquedaSector* nuevo, const TNodoBusquedaSector* abierto) const;
    bool ContieneMeta(const TNodoSector* hoja) const;
    void ReconstruirCamino(CListaPuntosSector* puntos) const;
    void CopiarCamino(CListaPuntosSector* puntos, CListaPuntosSector* destino) const;
    bool EsTransitable(int x, int z) const;
    void Vaciar();

    bool inicializado = false;
    int32_t inicioX = 0;
    int32_t inicioZ = 0;
    int32_t metaX = 0;
    int32_t metaZ = 0;
    const CMapaLogico* mapa = nullptr;
    CPoolMemoria pool;
    CLista<TNodoBusquedaSector*> abiertos;
    CLista<TNodoBusquedaSector*> cerrados;
    TVector2D puntoMeta;
    TVector2D puntoInicio;
    bool completo = true;
    int32_t mayorTotal = 0;
    uint32_t mascaraCasilla = 0;
    uint32_t mascaraTerreno = 1u << BLOQUEADO;
    int32_t numeroBusqueda = 0;
    int32_t numExpandidos = 0;
};

// The per-frame debug view of the sector map: the leaves around the leaf under the mouse, and
// with its keys held a test search from (0, 0) to (10, 30) and its path.
struct TEntradaDepuracionSectores {
    float ratonX = 0.0f;  // screen pixels
    float ratonY = 0.0f;
    bool buscar = false;  // key P
    bool mostrar = false; // key K
};
void DepurarMapaSectores(IRenderContext* contexto, const TEntradaDepuracionSectores& entrada);
// The debug search's path; emptied at exit.
CListaPuntosSector& DarCaminoDepuracionSectores();
