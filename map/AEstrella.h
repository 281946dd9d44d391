#pragma once
// The local A* over cells that turns one step of a region path into cells: a search confined to
// the region being crossed and the next one, on a fixed window of 19 x 19 nodes around the
// current region. One object serves every path of a mission.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"

struct TNodoRegion;

using CListaCasillas = CLista<TCasilla>;
using CListaPuntosCamino = CLista<TVector2D>;

constexpr int kLadoVentanaAEstrella = 19;

struct TNodoAEstrella {
    float g = 0.0f;
    float f = 0.0f;
    TCasilla casilla;
    uint8_t estado = 0;  // 0 new, 1 open, 2 closed
    TNodoAEstrella* padre = nullptr;
    int32_t idBusqueda = 0;
    CLista<TNodoAEstrella*>::TNodo* entradaAbierta = nullptr;
};

// What a search did: cells expanded, and the length of the path found in cells (both ends).
struct TCuentasAEstrella {
    int32_t expandidas = 0;
    int32_t longitud = 0;
};

// Whether the straight walk between the two cells crosses only cells passable for the class.
bool LineaLibreCeldas(const CMapaLogico* mapa, const TCasilla& a, const TCasilla& b,
                      uint32_t mascaraCasilla, uint32_t mascaraTerreno, uint8_t variante);

class CBuscadorAEstrella {
public:
    CBuscadorAEstrella() = default;
    ~CBuscadorAEstrella() { LiberarNodos(); }
    CBuscadorAEstrella(const CBuscadorAEstrella&) = delete;
    CBuscadorAEstrella& operator=(const CBuscadorAEstrella&) = delete;

    // Makes the node window (keeping one made before), clears it and sets the default class.
    // Returns 0, or 1 when out of memory.
    [[nodiscard]] int Init(CMapaLogico* mapa);
    void End() { inicializado = 0; }
    void LiberarNodos();
    void PonerMascaras(uint32_t mascaraCasilla, uint32_t mascaraTerreno, uint8_t variante);

    // From the start cell to the goal cell or into the target region (may be null), moving only
    // within the window region and the target region. The cells of the path are inserted after
    // the entry (at the front when none; the list is emptied first then), in walking order.
    bool Buscar(const TCasilla& inicio, const TCasilla& meta, const TNodoRegion* ventana,
                const TNodoRegion* destino, CListaCasillas* salida, TCuentasAEstrella* cuentas,
                CListaCasillas::TNodo* entrada);
    // From the start cell to the first cell of the window region within range of the target.
    bool BuscarAlcance(const TCasilla& inicio, const TVector2D& objetivo, float alturaObjetivo,
                       const TNodoRegion* ventana, float alcance, CListaCasillas* salida,
                       TCuentasAEstrella* cuentas, CListaCasillas::TNodo* entrada);
    // Drops the cells that straight walks can skip, then writes the cells' centres.
    void CeldasAPuntos(CListaCasillas* celdas, CListaPuntosCamino* salida) const;

    bool EstaInicializado() const { return inicializado != 0; }
    uint32_t DarMascaraCasilla() const { return mascaraCasilla; }
    uint32_t DarMascaraTerreno() const { return mascaraTerreno; }
    uint8_t DarVariante() const { return variante; }

private:
    struct TObjetivoAlcance {
        TVector2D punto;
        float altura = 0.0f;
        float alcance = 0.0f;
    };

    bool Explorar(const TCasilla& inicio, const TCasilla& meta, const TNodoRegion* ventana,
                  const TNodoRegion* destino, const TObjetivoAlcance* objetivo,
                  CListaCasillas* salida, TCuentasAEstrella* cuentas,
                  CListaCasillas::TNodo* entrada);
    bool EsFin(const TNodoAEstrella* nodo, const TCasilla& meta, const TNodoRegion* destino,
               const TObjetivoAlcance* objetivo) const;
    TNodoAEstrella* DarNodo(int x, int y);
    void Relajar(TNodoAEstrella* actual, int x, int y, float coste, const TCasilla& meta,
                 const TNodoRegion* ventana, const TNodoRegion* destino,
                 CLista<TNodoAEstrella*>* abiertas);
    void Abrir(TNodoAEstrella* nodo, CLista<TNodoAEstrella*>* abiertas);
    int ConstruirCamino(const TNodoAEstrella* fin, CListaCasillas* salida,
                        CListaCasillas::TNodo* entrada) const;
    int Atajar(CListaCasillas* celdas) const;

    uint8_t inicializado = 0;
    int32_t idBusqueda = 0;
    TCasilla origen;
    TNodoAEstrella* nodos = nullptr;
    TNodoAEstrella* filas[kLadoVentanaAEstrella] = {};
    int32_t numFilas = kLadoVentanaAEstrella;
    int32_t numColumnas = kLadoVentanaAEstrella;
    CMapaLogico* mapa = nullptr;
    uint32_t mascaraCasilla = 0;
    uint32_t mascaraTerreno = 0;
    uint8_t variante = 1;
};
