/*
 * Searches the sector map's leaves for a way between two points, and draws leaves and a test path
 * for debugging. BuscarCaminoSectores queues the start leaf and calls Expandir until that reports
 * an end or the open list runs dry, then follows the parent links back from the last closed node.
 * Nodes live in the pool while both lists hold bare pointers into it, so the path is copied out
 * before Vaciar. Leaves carry the number of the search that expanded them. Without Init a search
 * returns false.
 */
#include "map/BuscadorSectores.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "map/BuscadorCasillas.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"

namespace {

constexpr int kTamBloqueBusqueda = 4096;
constexpr uint32_t kColorCaminoDepuracion = 0xFF00FFFF;

// Cells of the map's sectors: the measure stays far inside 32 bits.
int32_t Octil(int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
    // Step costs and the estimate to the goal both use this measure, so that the two can be added
    // into one total.
    return static_cast<int32_t>(DistanciaPasos(TCasilla{x0, z0}, TCasilla{x1, z1}));
}

// Cell (3, 7) gives the point (3.5, 7.5).
TVector2D Centro(int32_t x, int32_t z) {
    return CrearVector2D(static_cast<float>(x) + 0.5f, static_cast<float>(z) + 0.5f);
}

int32_t Truncar(float valor) { return static_cast<int32_t>(valor); }

}  // namespace

void CBuscadorSectores::Init(const CMapaLogico* nuevoMapa) {
    End();
    mapa = nuevoMapa;
    inicializado = true;
}

void CBuscadorSectores::End() {
    Vaciar();
    mapa = nullptr;
    inicializado = false;
}

// The lists go first because their elements point into the pool's memory.
void CBuscadorSectores::Vaciar() {
    abiertos.Vaciar();
    cerrados.Vaciar();
    pool.Liberar();
}

// The masks keep their initial values here: no cell bit at all, and of the terrain bits just
// BLOQUEADO.
bool CBuscadorSectores::EsTransitable(int x, int z) const {
    return mapa->EsCasillaTransitable(x, z, mascaraCasilla, mascaraTerreno, false);
}

bool CBuscadorSectores::ContieneMeta(const TNodoSector* hoja) const {
    return hoja && hoja->rectangulo.Contiene(metaX, metaZ);
}

bool CBuscadorSectores::BuscarCaminoSectores(const TVector2D& inicio, const TVector2D& meta,
                                             CListaPuntosSector* salida) {
    const CMapaSectores* sectores = DarMapaSectores();
    TCasilla celdaInicio;
    TCasilla celdaMeta;
    if (!inicializado || !sectores || !CasillaDePunto(inicio, &celdaInicio) ||
        !CasillaDePunto(meta, &celdaMeta)) {
        return false;
    }
    // TCasilla calls its second coordinate y; on the map it is z.
    inicioX = celdaInicio.x;
    inicioZ = celdaInicio.y;
    metaX = celdaMeta.x;
    metaZ = celdaMeta.y;
    puntoInicio = inicio;
    puntoMeta = meta;
    numExpandidos = 0;
    // A closed goal ends the call before any node is made. The output list, completo and
    // numeroBusqueda keep their earlier values, while numExpandidos is already 0.
    if (!EsTransitable(metaX, metaZ)) {
        return false;
    }
    Vaciar();
    (void)pool.Init(kTamBloqueBusqueda, true);
    completo = true;
    mayorTotal = 0;
    // With both points in one cell the loop and the path building are skipped, which is why the
    // output list is not touched.
    bool encontrado = inicioX == metaX && inicioZ == metaZ;
    if (!encontrado) {
        // The start node enters the open list directly, so its cell is not tested for passability.
        // A null leaf leaves the list empty and the search fails.
        TNodoBusquedaSector* nodo = CrearNodo(nullptr, sectores->DarHoja(inicioX, inicioZ));
        if (nodo && nodo->hoja) {
            abiertos.Anyadir(nodo);
        }
        while (abiertos.DarNumElementos() > 0 && !encontrado) {
            encontrado = Expandir(sectores);
        }
        if (encontrado) {
            // Built while the nodes still exist. After a failed search this is skipped and the
            // caller's list keeps its old contents.
            CListaPuntosSector puntos;
            ReconstruirCamino(&puntos);
            CopiarCamino(&puntos, salida);
        }
    }
    Vaciar();
    // Leaves marked during this search stop matching, so the next search of this object need not
    // clear them.
    numeroBusqueda++;
    return encontrado;
}

TNodoBusquedaSector* CBuscadorSectores::CrearNodo(TNodoBusquedaSector* padre, TNodoSector* hoja) {
    void* memoria = pool.Reservar(sizeof(TNodoBusquedaSector));
    if (!memoria) {
        return nullptr;
    }
    auto* nodo = new (memoria) TNodoBusquedaSector;
    nodo->padre = padre;
    nodo->hoja = hoja;
    // The start node stands on the exact start cell, not on its leaf's centre, so the first step
    // is measured from where the walk begins. Its cost stays 0 from the member initialiser.
    if (!padre) {
        nodo->padreX = nodo->x = inicioX;
        nodo->padreZ = nodo->z = inicioZ;
    } else {
        nodo->padreX = padre->x;
        nodo->padreZ = padre->z;
        nodo->x = hoja->centroX;
        nodo->z = hoja->centroZ;
        nodo->coste = padre->coste + Octil(padre->x, padre->z, nodo->x, nodo->z);
    }
    nodo->estimacion = Octil(nodo->x, nodo->z, metaX, metaZ);
    nodo->total = nodo->coste + nodo->estimacion;
    return nodo;
}

bool CBuscadorSectores::Expandir(const CMapaSectores* sectores) {
    TNodoBusquedaSector* actual = abiertos.DarCabeza()->elemento;
    abiertos.QuitarNodo(abiertos.DarCabeza());
    cerrados.Anyadir(actual);
    numExpandidos++;
    // The goal is tested when a node leaves the open list, not when it is queued. The node is
    // already closed by then, and ReconstruirCamino relies on it being the tail.
    if (ContieneMeta(actual->hoja)) {
        return true;
    }
    CListaNodosSector vecinas;
    sectores->VecinasNorte(actual->x, actual->z, &vecinas, nullptr);
    sectores->VecinasSur(actual->x, actual->z, &vecinas, nullptr);
    sectores->VecinasOeste(actual->x, actual->z, &vecinas, nullptr);
    sectores->VecinasEste(actual->x, actual->z, &vecinas, nullptr);
    CLista<TNodoBusquedaSector*> nuevos;
    for (auto* v = vecinas.DarCabeza(); v; v = v->siguiente) {
        // Marks are set at expansion, not on queuing, so a leaf can wait in the open list several
        // times under different parents.
        if (v->elemento->marcaBusqueda == numeroBusqueda) {
            continue;
        }
        TNodoBusquedaSector* nodo = CrearNodo(actual, v->elemento);
        if (!nodo) {
            continue;
        }
        // The goal leaf skips both the sorting and the passability test of its centre, since the
        // goal cell itself was tested at the start. The remaining neighbours are dropped; those
        // already gathered are still merged below.
        if (ContieneMeta(nodo->hoja)) {
            abiertos.InsertarAntes(nodo, abiertos.DarCabeza());
            break;
        }
        // Sorted by total: before the first with an equal or larger one.
        auto* antes = nuevos.DarCabeza();
        while (antes && antes->elemento->total < nodo->total) {
            antes = antes->siguiente;
        }
        nuevos.InsertarAntes(nodo, antes);
    }
    // At 2000 open nodes the search gives up but still reports an end. The new nodes are
    // discarded, and with completo false the path stops at the centre of the node just closed.
    if (abiertos.DarNumElementos() >= kLimiteAbiertos) {
        completo = false;
        return true;
    }
    InsertarAbiertos(&nuevos);
    actual->hoja->marcaBusqueda = numeroBusqueda;
    return false;
}

void CBuscadorSectores::InsertarAbiertos(CLista<TNodoBusquedaSector*>* nuevos) {
    for (auto* n = nuevos->DarCabeza(); n; n = n->siguiente) {
        TNodoBusquedaSector* nodo = n->elemento;
        // A leaf is entered through its centre cell, so one with a closed centre is left out here
        // even if other cells in it are open.
        if (!EsTransitable(nodo->x, nodo->z)) {
            continue;
        }
        // A total above all those merged before goes to the tail without a walk. With mayorTotal
        // 20, a node of 25 is appended and raises it to 25; a node of 14 is placed by the loop
        // below.
        if (nodo->total > mayorTotal) {
            abiertos.Anyadir(nodo);
            mayorTotal = nodo->total;
            continue;
        }
        auto* antes = abiertos.DarCabeza();
        while (antes &&
               (antes->elemento->total < nodo->total || PasaDeLargo(nodo, antes->elemento))) {
            antes = antes->siguiente;
        }
        abiertos.InsertarAntes(nodo, antes);
    }
}

// Between siblings, the step that matches the goal's heading from their parent
// goes first: a diagonal one when the goal lies roughly diagonally, a straight one otherwise.
bool CBuscadorSectores::PasaDeLargo(const TNodoBusquedaSector* nuevo,
                                    const TNodoBusquedaSector* abierto) const {
    // True sends the new node behind the open one. Siblings arrive in ascending order, so this
    // mainly settles ties between them; nodes of other parents are never passed this way.
    if (abierto->padre != nuevo->padre) {
        return false;
    }
    const int32_t dx = std::abs(metaX - nuevo->padreX);
    const int32_t dz = std::abs(metaZ - nuevo->padreZ);
    // Roughly diagonal means the shorter distance is at least half the longer: 10 and 6 count as
    // diagonal (12 >= 10), 10 and 4 as straight (8 < 10).
    const bool metaDiagonal = std::min(dx, dz) * 2 >= std::max(dx, dz);
    const bool pasoRecto = nuevo->x == nuevo->padreX || nuevo->z == nuevo->padreZ;
    // Equality means a mismatch: a straight step towards a diagonal goal, or a diagonal step
    // towards a straight one.
    return metaDiagonal == pasoRecto;
}

// Back from the last node closed along the parent links: the goal point first (when the search
// was complete, else the last leaf's centre), then the centres of the cells passed, and the
// exact start.
void CBuscadorSectores::ReconstruirCamino(CListaPuntosSector* puntos) const {
    // For start S, leaf A and goal leaf G the list grows from the back: goal point, then A's
    // centre, then the exact start. G's own centre is left out when the search was complete.
    const TNodoBusquedaSector* nodo = cerrados.DarCola()->elemento;
    puntos->Anyadir(completo ? puntoMeta : Centro(nodo->x, nodo->z));
    for (; nodo->padre; nodo = nodo->padre) {
        puntos->InsertarAntes(nodo->padre->padre ? Centro(nodo->padreX, nodo->padreZ)
                                                 : puntoInicio,
                              puntos->DarCabeza());
    }
    // When the start node is also the last one closed, the loop above adds nothing, so the start
    // point is put in here.
    if (!cerrados.DarCola()->elemento->padre) {
        puntos->InsertarAntes(puntoInicio, puntos->DarCabeza());
    }
}

void CBuscadorSectores::CopiarCamino(CListaPuntosSector* puntos,
                                     CListaPuntosSector* destino) const {
    // A caller who wants just the yes or no may pass no list.
    if (!destino) {
        return;
    }
    destino->Init();
    for (auto* p = puntos->DarCabeza(); p; p = p->siguiente) {
        destino->Anyadir(p->elemento);
    }
}

// --- debug view ---

CListaPuntosSector& DarCaminoDepuracionSectores() {
    // One list shared by all callers. It outlives the frame, so a path found once can be drawn in
    // later frames without searching again.
    static CListaPuntosSector camino;
    return camino;
}

void DepurarMapaSectores(IRenderContext* contexto, const TEntradaDepuracionSectores& entrada) {
    const CMapaSectores* sectores = DarMapaSectores();
    if (!contexto || !sectores) {
        return;
    }
    TVector3 origen;
    TVector3 direccion;
    TVector3 suelo;
    if (contexto->DarRayoPantalla(entrada.ratonX, entrada.ratonY, &origen, &direccion) &&
        sectores->DarMapa()->IntersectarRayoSuelo(origen, direccion, &suelo)) {
        const int x = Truncar(suelo.x);
        const int z = Truncar(suelo.z);
        // The list is filled and then dropped; the calls are made for the context handed to them,
        // which the search itself passes as null.
        CListaNodosSector vecinas;
        sectores->VecinasNorte(x, z, &vecinas, contexto);
        sectores->VecinasSur(x, z, &vecinas, contexto);
        sectores->VecinasOeste(x, z, &vecinas, contexto);
        sectores->VecinasEste(x, z, &vecinas, contexto);
    }
    CListaPuntosSector& camino = DarCaminoDepuracionSectores();
    // Runs before the mostrar test, so a search can refresh the path without drawing it. A failed
    // search leaves the previous path in place.
    if (entrada.buscar) {
        CBuscadorSectores buscador;
        buscador.Init(sectores->DarMapa());
        (void)buscador.BuscarCaminoSectores(CrearVector2D(0.0f, 0.0f), CrearVector2D(10.0f, 30.0f),
                                            &camino);
    }
    if (!entrada.mostrar) {
        return;
    }
    // Draws one line per pair of neighbouring points at height 0; a list of fewer than two points
    // draws nothing.
    for (auto* p = camino.DarCabeza(); p && p->siguiente; p = p->siguiente) {
        const TVector2D& a = p->elemento;
        const TVector2D& b = p->siguiente->elemento;
        contexto->DibujarLinea3D(CrearVector3(a.x, 0.0f, a.z), CrearVector3(b.x, 0.0f, b.z),
                                 kColorCaminoDepuracion);
    }
}
