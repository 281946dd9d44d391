/*
 * Runs A* over the sectors of a grid and hands back the chain of sector centres with its cost. The
 * entry function checks the two ends and builds one search object, whose node table and open list
 * serve that single search. Each round takes the cheapest open sector, closes it and opens or
 * improves its linked neighbours, until the goal comes to the front or nothing is left open. The
 * path is then read backwards through the parent indices.
 */
#include "ai/analysis/CaminoSectores.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ai/analysis/MallaSectores.h"

namespace {

constexpr float kCostePaso = 200.0f;
constexpr float kCostePasoDiagonal = 282.8427f;
// The value at and above which entering a sector costs nothing more.
constexpr float kValorSinCoste = 500.0f;

// The search's order, with each step's cost.
struct TPasoCamino {
    int32_t dc;
    int32_t df;
    uint8_t enlace;
    float coste;
};
constexpr TPasoCamino kPasosCamino[] = {
    {0, 1, ENLACE_FILA_MAS, kCostePaso},
    {0, -1, ENLACE_FILA_MENOS, kCostePaso},
    {1, 0, ENLACE_COLUMNA_MAS, kCostePaso},
    {-1, 0, ENLACE_COLUMNA_MENOS, kCostePaso},
    {1, 1, ENLACE_COLUMNA_MAS_FILA_MAS, kCostePasoDiagonal},
    {-1, 1, ENLACE_COLUMNA_MENOS_FILA_MAS, kCostePasoDiagonal},
    {1, -1, ENLACE_COLUMNA_MAS_FILA_MENOS, kCostePasoDiagonal},
    {-1, -1, ENLACE_COLUMNA_MENOS_FILA_MENOS, kCostePasoDiagonal},
};

enum : uint8_t { NODO_NUEVO, NODO_ABIERTO, NODO_CERRADO };

struct TNodoCamino {
    float g = 0.0f;
    float f = 0.0f;
    int padre = -1;
    uint8_t estado = NODO_NUEVO;
};

// The cost of the shortest way when no sector adds a charge: as many diagonals as the smaller
// difference, straight steps for the rest. With differences 3 and 1 it is 2 x 200 + 282.84 =
// 682.84. Entering a sector never costs less than the step's length, so the estimate does not
// exceed the real cost.
float Heuristica(int dc, int df) {
    const int a = std::abs(dc);
    const int b = std::abs(df);
    return kCostePaso * static_cast<float>(std::max(a, b) - std::min(a, b)) +
           kCostePasoDiagonal * static_cast<float>(std::min(a, b));
}

class CBusquedaSectores {
public:
    CBusquedaSectores(const TRejillaCamino& rejilla, const TCelda& hasta)
        : rejilla(rejilla),
          hasta(hasta),
          nodos(static_cast<size_t>(rejilla.columnas) * static_cast<size_t>(rejilla.filas)) {}

    bool Buscar(const TCelda& desde, CLista<TVector2D>* camino, float* coste) {
        const int meta = Indice(hasta.x, hasta.z);
        // The start's f must be set before Abrir, which sorts by it; g stays 0 and the parent -1.
        nodos[Indice(desde.x, desde.z)].f = Heuristica(hasta.x - desde.x, hasta.z - desde.z);
        Abrir(Indice(desde.x, desde.z));
        while (!abiertos.empty()) {
            const int actual = abiertos.front();
            // The goal is accepted when it reaches the front, not when it is first opened, as a
            // cheaper way to it may still turn up while it waits.
            if (actual == meta) {
                ConstruirCamino(actual, camino);
                if (coste) {
                    *coste = nodos[actual].g;
                }
                return true;
            }
            abiertos.erase(abiertos.begin());
            nodos[actual].estado = NODO_CERRADO;
            Expandir(actual);
        }
        return false;
    }

private:
    int Indice(int c, int f) const { return c * rejilla.filas + f; }
    bool TieneSector(int c, int f) const {
        return c >= 0 && f >= 0 && c < rejilla.columnas && f < rejilla.filas;
    }
    // Kept sorted by f: a node goes before the first one of equal or greater f.
    void Abrir(int indice) {
        const float f = nodos[indice].f;
        auto it = std::find_if(abiertos.begin(), abiertos.end(),
                               [&](int otro) { return nodos[otro].f >= f; });
        abiertos.insert(it, indice);
        nodos[indice].estado = NODO_ABIERTO;
    }
    void Expandir(int actual) {
        const int c = actual / rejilla.filas;
        const int f = actual % rejilla.filas;
        const uint8_t enlaces = rejilla.enlaces(c, f);
        for (const TPasoCamino& paso : kPasosCamino) {
            const int vc = c + paso.dc;
            const int vf = f + paso.df;
            if ((enlaces & paso.enlace) == 0 || !TieneSector(vc, vf) ||
                Indice(vc, vf) == nodos[actual].padre) {
                continue;
            }
            const float v = rejilla.valor(vc, vf);
            // A diagonal step into a sector of value 200 costs 282.84 + 300 = 582.84; into one of
            // value 600, just 282.84.
            const float g =
                nodos[actual].g + paso.coste + (v <= kValorSinCoste ? kValorSinCoste - v : 0.0f);
            TNodoCamino& vecino = nodos[Indice(vc, vf)];
            if (vecino.estado != NODO_NUEVO && !(vecino.g > g)) {
                continue;
            }
            // The old entry has to leave before f changes: it would stay as a duplicate and break
            // the order Abrir relies on. A closed sector has no entry and is simply opened again.
            if (vecino.estado == NODO_ABIERTO) {
                abiertos.erase(std::find(abiertos.begin(), abiertos.end(), Indice(vc, vf)));
            }
            vecino.padre = actual;
            vecino.g = g;
            vecino.f = g + Heuristica(hasta.x - vc, hasta.z - vf);
            Abrir(Indice(vc, vf));
        }
    }
    void ConstruirCamino(int meta, CLista<TVector2D>* camino) const {
        // Going from goal to start and inserting at the head leaves the list in walking order; the
        // start's parent, -1, ends the loop.
        for (int indice = meta; indice >= 0; indice = nodos[indice].padre) {
            const TCasilla centro = rejilla.centro(indice / rejilla.filas, indice % rejilla.filas);
            camino->InsertarAntes(
                CrearVector2D(static_cast<float>(centro.x), static_cast<float>(centro.y)),
                camino->DarCabeza());
        }
        if (camino->DarNumElementos() == 1) {
            camino->Anyadir(camino->DarCabeza()->elemento);
        }
    }

    const TRejillaCamino& rejilla;
    TCelda hasta;
    std::vector<TNodoCamino> nodos;
    std::vector<int> abiertos;
};

}  // namespace

bool BuscarCaminoEntreSectores(const TRejillaCamino& rejilla, const TCelda& desde,
                               const TCelda& hasta, CLista<TVector2D>* camino, float* coste) {
    if (!camino) {
        return false;
    }
    camino->Vaciar();
    const auto dentro = [&](const TCelda& s) {
        return s.x >= 0 && s.z >= 0 && s.x < rejilla.columnas && s.z < rejilla.filas;
    };
    if (!dentro(desde) || !dentro(hasta)) {
        return false;
    }
    CBusquedaSectores busqueda(rejilla, hasta);
    return busqueda.Buscar(desde, camino, coste);
}
