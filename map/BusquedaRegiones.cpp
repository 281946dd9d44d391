// The searches over a built region planner: best-first searches from region to region, with the
// gates and bridges a player may pass, the computer player's cost-weighted form, the search that
// ends within range of a target, and the lengths and rough way points of their paths.
#include "map/BusquedaRegiones.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ai/analysis/MapaInfluencia.h"
#include "ai/strategies/CerebroIA.h"
#include "map/EstructurasMapa.h"
#include "map/Fortaleza.h"
#include "structures/Puerta.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

// The start's f decides no order: the start stands alone in the open list and is taken out first.
// Regions reached later get their f from Relajar.
constexpr float kFInicial = 100000000.0f;
constexpr float kCostePenalizada = 10000.0f;
constexpr float kCosteInfluenciaMaxima = 10000.0f;

// A region's state counts only while its idBusqueda equals the planner's; Relajar sets an older
// state back to REGION_NUEVA before reading it.
enum TEstadoRegion : uint8_t { REGION_NUEVA = 0, REGION_ABIERTA = 1, REGION_CERRADA = 2 };

TVector2D CentroCasilla(const TCasilla& c) {
    return CrearVector2D(static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y) + 0.5f);
}

TVector2D EsquinaCasilla(const TCasilla& c) {
    return CrearVector2D(static_cast<float>(c.x), static_cast<float>(c.y));
}

float Distancia(const TVector2D& a, const TVector2D& b) { return a.Diferencia(b).Modulo(); }

// The extra cost of entering a region of influence v.
float CosteDeInfluencia(float v) {
    // The pieces meet at their limits, so the cost has no jumps: 500 gives 0, 250 gives 500, 0
    // gives 1000, -1000 gives 4000, and -3000 or less gives 10000. No result is negative, so g
    // cannot shrink along a path.
    if (v > 500.0f) {
        return 0.0f;
    }
    if (v > 0.0f) {
        return 1000.0f - 2.0f * v;
    }
    if (v == 0.0f) {
        return 1000.0f;
    }
    if (v >= -3000.0f) {
        return 1000.0f - 3.0f * v;
    }
    return kCosteInfluenciaMaxima;
}

template <class F>
void ParaCadaRegion(TNodoRegion* nodo, F hacer) {
    if (!nodo) {
        return;
    }
    for (TNodoRegion* hijo : nodo->hijos) {
        if (hijo) {
            ParaCadaRegion(hijo, hacer);
        }
    }
    if (nodo->region) {
        hacer(nodo->region);
    }
}

// Follows grupo to the region that is its own group and shortens the chain on the way: if a points
// to b and b to the root c, a is pointed at c. AgruparRegiones must have set grupo before.
TRegion* RaizGrupo(TRegion* region) {
    while (region->grupo != region) {
        region->grupo = region->grupo->grupo;
        region = region->grupo;
    }
    return region;
}

}  // namespace

// Every search takes a new id, so that region state of older searches reads as unseen.
void CPlanificadorRegiones::EmpezarBusqueda(int nuevoJugador, const TCasilla& inicio,
                                            CListaRegiones* salida) {
    idBusqueda = SiguienteIdBusqueda(idBusqueda);
    jugador = nuevoJugador;
    casillaInicio = inicio;
    salida->Init();
}

bool CPlanificadorRegiones::BuscarCaminoRegiones(const TCasilla& inicio, const TCasilla& meta,
                                                 CListaRegiones* salida, int nuevoJugador,
                                                 TRelajacion relajacion) {
    EmpezarBusqueda(nuevoJugador, inicio, salida);
    if (!raiz || !EsTransitable(meta.x, meta.y)) {
        return false;
    }
    return Explorar(inicio, meta, nullptr, salida, relajacion);
}

bool CPlanificadorRegiones::BuscarCaminoAlcance(const TVector3& inicio, const TVector3& objetivo,
                                                CListaRegiones* salida, int nuevoJugador,
                                                float alcance) {
    EmpezarBusqueda(nuevoJugador, CasillaDeMapa(CrearVector2D(inicio.x, inicio.z)), salida);
    if (!raiz) {
        return false;
    }
    TAlcance objetivoAlcance{inicio, objetivo, alcance};
    // The target's own cell may be impassable, since the search ends at a region within range. The
    // cell still gives the distance estimate that steers the search.
    return Explorar(casillaInicio, CasillaDeMapa(CrearVector2D(objetivo.x, objetivo.z)),
                    &objetivoAlcance, salida, &CPlanificadorRegiones::RelajarVecino);
}

bool CPlanificadorRegiones::BuscarCamino(const TCasilla& inicio, const TCasilla& meta,
                                         CListaRegiones* salida, CCerebroIA* cerebro,
                                         TConjuntoRegiones* nuevasExcluidas,
                                         TConjuntoRegiones* nuevasPenalizadas) {
    // The sets and the influence map reach RelajarVecinoIA through members, as a relaxation
    // function has no parameters for them. They are cleared after the search so that no pointer to
    // the caller's objects stays behind.
    excluidas = nuevasExcluidas;
    penalizadas = nuevasPenalizadas;
    CCivilizacion* civilizacion = cerebro ? cerebro->DarCivilizacion() : nullptr;
    influencia = cerebro ? cerebro->DarMapaInfluencia() : nullptr;
    bool encontrado =
        BuscarCaminoRegiones(inicio, meta, salida, civilizacion ? civilizacion->DarJugador() : -1,
                             &CPlanificadorRegiones::RelajarVecinoIA);
    excluidas = penalizadas = nullptr;
    influencia = nullptr;
    return encontrado;
}

// The best-first search itself. Ends at the goal leaf, or with a range goal at the first region
// within range.
bool CPlanificadorRegiones::Explorar(const TCasilla& inicio, const TCasilla& meta,
                                     const TAlcance* alcance, CListaRegiones* salida,
                                     TRelajacion relajacion) {
    TNodoRegion* hojaInicio = DarRegion(inicio.x, inicio.y);
    TNodoRegion* hojaMeta = DarRegion(meta.x, meta.y);
    // EnUnGrupo reads both regions, so they are checked for null before it. A range goal skips the
    // group test: the target may stand where the start cannot get, while a region near it can be
    // reached.
    if (!hojaInicio || !hojaInicio->region ||
        (!alcance && (!hojaMeta || !hojaMeta->region || !EnUnGrupo(hojaInicio, hojaMeta)))) {
        return false;
    }
    CListaRegiones abiertas;
    TRegion* primera = hojaInicio->region;
    // The start is entered by hand. The current id keeps Relajar from taking it for unseen, and
    // the null padre ends the walk back that builds the result.
    primera->idBusqueda = idBusqueda;
    primera->g = 0.0f;
    primera->f = kFInicial;
    primera->padre = nullptr;
    AbrirRegion(hojaInicio, &abiertas);
    while (abiertas.DarNumElementos() > 0) {
        TNodoRegion* actual = SacarPrimera(&abiertas);
        // The goal is tested when a region is taken out, not when it is opened, so a cheaper way
        // to it found in between still counts.
        bool esFin = alcance ? RegionEnAlcance(actual, *alcance) : actual == hojaMeta;
        if (esFin) {
            // Inserting before the head while walking backwards makes salida run from start to
            // goal, both included. A start that already meets the goal gives a list of one.
            for (TNodoRegion* n = actual; n; n = n->region->padre) {
                salida->InsertarAntes(n, salida->DarCabeza());
            }
            return true;
        }
        actual->region->estado = REGION_CERRADA;
        // Steps to plain neighbours run between representative cells, except that the start leaf
        // uses the real start cell and the goal leaf the real goal cell.
        const TCasilla& a = actual == hojaInicio ? inicio : actual->representante;
        const CVectorDinamico<TNodoRegion*>& vecinos = actual->region->vecinos;
        for (int i = 0; i < vecinos.DarNumElementos(); i++) {
            TNodoRegion* vecino = vecinos[i];
            const TCasilla& b = vecino == hojaMeta ? meta : vecino->representante;
            (this->*relajacion)(vecino, actual, &abiertas, meta, DistanciaOctil(a, b));
        }
        ExpandirPorEstructura(actual, &abiertas, meta, relajacion);
    }
    return false;
}

// Joins every region with those it links to, through structures too: the links are fixed from the
// build (or load) on, so a goal outside the start's group fails whoever searches and whatever
// gate or bridge stands, without exhausting the start's side as a search would.
void CPlanificadorRegiones::AgruparRegiones() {
    // Every region must be its own root before the first join, because the second pass follows
    // links to regions it has not visited yet.
    ParaCadaRegion(raiz, [](TRegion* region) { region->grupo = region; });
    ParaCadaRegion(raiz, [](TRegion* region) {
        for (const CVectorDinamico<TNodoRegion*>* lista :
             {&region->vecinos, &region->vecinosEstructura}) {
            for (int i = 0; i < lista->DarNumElementos(); i++) {
                TRegion* otra = (*lista)[i]->region;
                if (otra) {
                    // Joins root to root, so two whole groups become one even when the link is
                    // listed on one side only.
                    RaizGrupo(otra)->grupo = RaizGrupo(region);
                }
            }
        }
    });
    gruposListos = true;
}

bool CPlanificadorRegiones::EnUnGrupo(TNodoRegion* a, TNodoRegion* b) {
    if (!gruposListos) {
        AgruparRegiones();
    }
    return RaizGrupo(a->region) == RaizGrupo(b->region);
}

TNodoRegion* CPlanificadorRegiones::SacarPrimera(CListaRegiones* abiertas) {
    TNodoRegion* primera = abiertas->DarCabeza()->elemento;
    abiertas->QuitarNodo(abiertas->DarCabeza());
    primera->region->entradaAbierta = nullptr;
    return primera;
}

// Opens the region and puts it before the first open entry whose f is not smaller.
void CPlanificadorRegiones::AbrirRegion(TNodoRegion* nodo, CListaRegiones* abiertas) {
    // The entry is kept in the region so that Relajar can unlink it without searching the list. f
    // must be final before this call, as it decides the place; the smallest stays at the head for
    // SacarPrimera.
    nodo->region->estado = REGION_ABIERTA;
    nodo->region->entradaAbierta =
        InsertarPorF(abiertas, nodo, [](const TNodoRegion* n) { return n->region->f; });
}

void CPlanificadorRegiones::ExpandirPorEstructura(TNodoRegion* actual, CListaRegiones* abiertas,
                                                  const TCasilla& meta,
                                                  TRelajacion relajacion) {
    TRegion* region = actual->region;
    if (region->estructura == -1) {
        return;
    }
    CMundo* mundo = DarMundo();
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(region->estructura) : nullptr;
    CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
    // The cast to a gate rests on the PASO_PUERTA test. Everything else, a structure that was not
    // found included, depends on a bridge standing at the recorded cell now, so a link whose gate
    // is gone does not open by itself.
    bool permitido = estructura && estructuras->DarTipoPaso(estructura) == PASO_PUERTA
                         ? PuedePasarPuerta(static_cast<CPuerta*>(estructura))
                         : HayPuenteEn(region->casillaEstructura);
    if (!permitido) {
        return;
    }
    const CVectorDinamico<TNodoRegion*>& vecinos = region->vecinosEstructura;
    for (int i = 0; i < vecinos.DarNumElementos(); i++) {
        (this->*relajacion)(vecinos[i], actual, abiertas, meta,
                            DistanciaOctil(actual->representante, vecinos[i]->representante));
    }
}

// The fortress's owner passes; anybody passes a gate known to be destroyed or open, and anybody
// whose search starts inside the fortress.
bool CPlanificadorRegiones::PuedePasarPuerta(const CPuerta* puerta) const {
    const CFortaleza* fortaleza = puerta->DarFortaleza();
    if (fortaleza && fortaleza->duenyo == jugador) {
        return true;
    }
    if (puerta->DarVidaVista(jugador) <= 0 || puerta->EstaAbiertaPara(jugador)) {
        return true;
    }
    return fortaleza && fortaleza->ContienePunto(CentroCasilla(casillaInicio));
}

// Looks at the cell and not at the region's stored handle, so a bridge other than the one recorded
// also opens the link.
bool CPlanificadorRegiones::HayPuenteEn(const TCasilla& casilla) const {
    CListaEntes bajo;
    mapa->BuscarEstructurasBajoCasilla(casilla, &bajo, jugador);
    for (CListaEntes::TNodo* n = bajo.DarCabeza(); n; n = n->siguiente) {
        CEstructura* estructura = n->elemento->ComoEstructura();
        if (estructura && estructuras->DarTipoPaso(estructura) == PASO_PUENTE) {
            return true;
        }
    }
    return false;
}

// The rectangle must meet the circle around the target's cell; then one passable cell of it whose
// centre lies within the range, less the target's height above that cell's ground, is enough.
bool CPlanificadorRegiones::RegionEnAlcance(const TNodoRegion* hoja,
                                            const TAlcance& alcance) const {
    TCasilla t = CasillaDeMapa(CrearVector2D(alcance.objetivo.x, alcance.objetivo.z));
    // Half the side of the square of cells to test. A range of 7.5 from a start height of 1.2
    // gives 9.
    int radio = static_cast<int>(std::ceil(alcance.alcance + alcance.inicio.y));
    // The leaf's nearest point to the target cell; rows run from y1 up to y0. With x0 10, x1 20
    // and t.x 25 it is 20, and on equal rows 25 exceeds a squared radius of 16, so the leaf is
    // rejected without reading a cell.
    int cercanaX = std::clamp(t.x, hoja->x0, hoja->x1);
    int cercanaY = std::clamp(t.y, hoja->y1, hoja->y0);
    int64_t dx = cercanaX - t.x;
    int64_t dy = cercanaY - t.y;
    if (dx * dx + dy * dy > static_cast<int64_t>(radio) * radio) {
        return false;
    }
    TVector2D objetivo = CrearVector2D(alcance.objetivo.x, alcance.objetivo.z);
    // Only the overlap of leaf and square is read, with x1 and y0 one past the last cell. Columns
    // 10 to 20, t.x 12 and radius 3 give x from 10 to 15.
    for (int y = std::max(hoja->y1, t.y - radio); y < std::min(hoja->y0, t.y + radio + 1); y++) {
        for (int x = std::max(hoja->x0, t.x - radio); x < std::min(hoja->x1, t.x + radio + 1);
             x++) {
            if (!EsTransitable(x, y)) {
                continue;
            }
            if (CasillaAlcanzaObjetivo(TCasilla{x, y}, mapa->DarAlturaTerrenoCasilla(x, y),
                                       objetivo, alcance.objetivo.y, alcance.alcance)) {
                return true;
            }
        }
    }
    return false;
}

void CPlanificadorRegiones::RelajarVecino(TNodoRegion* vecino, TNodoRegion* actual,
                                          CListaRegiones* abiertas, const TCasilla& meta,
                                          float coste) {
    Relajar(vecino, actual, abiertas, meta, actual->region->g + coste);
}

void CPlanificadorRegiones::RelajarVecinoIA(TNodoRegion* vecino, TNodoRegion* actual,
                                            CListaRegiones* abiertas, const TCasilla& meta,
                                            float coste) {
    // An excluded region is not opened, so a goal in the set gives no path unless the start lies
    // in the same leaf.
    if (excluidas && excluidas->Contiene(vecino)) {
        return;
    }
    // The charge falls on entering a region: from g 20, a step of 14 into influence 0 gives 1034,
    // or 11034 when the region is penalised. It remains usable if other ways cost more.
    float g = actual->region->g + coste + CosteInfluencia(vecino);
    if (penalizadas && penalizadas->Contiene(vecino)) {
        g += kCostePenalizada;
    }
    Relajar(vecino, actual, abiertas, meta, g);
}

float CPlanificadorRegiones::CosteInfluencia(const TNodoRegion* nodo) const {
    // Having no map costs nothing, unlike a map value of 0, which costs 1000.
    if (!influencia) {
        return 0.0f;
    }
    int tam = std::max(influencia->tamCelda, 1);
    float v = influencia->DarValor((nodo->representante.x - influencia->origenX) / tam,
                                   (nodo->representante.y - influencia->origenY) / tam);
    return CosteDeInfluencia(v);
}

// Takes the new cost g for the neighbour when it is better than what the neighbour has in this
// search; a closed region that gets a better cost opens again.
void CPlanificadorRegiones::Relajar(TNodoRegion* vecino, TNodoRegion* actual,
                                    CListaRegiones* abiertas, const TCasilla& meta, float g) {
    TRegion* region = vecino->region;
    // State from an older search is reset on first contact, so a new search need not clear the
    // whole tree. The old g does no harm, as a new region is taken without comparing.
    if (region->idBusqueda != idBusqueda) {
        region->estado = REGION_NUEVA;
        region->idBusqueda = idBusqueda;
    }
    // A step straight back to the parent could not shorten the way, and a loop in padre would keep
    // Explorar's walk back from ending.
    if (actual->region->padre == vecino) {
        return;
    }
    if (region->estado != REGION_NUEVA && !(region->g > g)) {
        return;
    }
    region->padre = actual;
    region->g = g;
    region->f = g + DistanciaOctil(vecino->representante, meta);
    // The old entry must go before AbrirRegion adds the new one, so that a region stands in the
    // list once, at the place its new f gives it.
    if (region->estado == REGION_ABIERTA) {
        abiertas->QuitarNodo(region->entradaAbierta);
    }
    AbrirRegion(vecino, abiertas);
}

float CPlanificadorRegiones::DistanciaCamino(const TVector2D& inicio, const TVector2D& meta,
                                             bool* encontrado) {
    CListaRegiones regiones;
    bool hay = BuscarCaminoRegiones(CasillaDeMapa(inicio), CasillaDeMapa(meta), &regiones, -1,
                                    &CPlanificadorRegiones::RelajarVecino);
    if (encontrado) {
        *encontrado = hay;
    }
    return hay ? LongitudCamino(regiones, inicio, meta) : FLT_MAX;
}

// Influence, exclusions and the brain's player choose the path, but the length returned is plain
// distance along it, without those costs.
float CPlanificadorRegiones::DistanciaCaminoIA(const TVector2D& inicio, const TVector2D& meta,
                                               CCerebroIA* nuevoCerebro,
                                               TConjuntoRegiones* nuevasExcluidas,
                                               bool* encontrado) {
    CListaRegiones regiones;
    bool hay = BuscarCamino(CasillaDeMapa(inicio), CasillaDeMapa(meta), &regiones, nuevoCerebro,
                            nuevasExcluidas, nullptr);
    if (encontrado) {
        *encontrado = hay;
    }
    return hay ? LongitudCamino(regiones, inicio, meta) : FLT_MAX;
}

// Straight legs from the start through the representative cells of the regions between the
// first and the last, to the goal.
float CPlanificadorRegiones::LongitudCamino(const CListaRegiones& regiones,
                                            const TVector2D& inicio,
                                            const TVector2D& meta) const {
    // The list must hold at least one region. With one or two the result is the straight distance;
    // with three, start (0, 0), middle cell (3, 4) and goal (3, 10) give 5 + 6 = 11.
    TVector2D anterior = inicio;
    float total = 0.0f;
    CListaRegiones::TNodo* ultima = regiones.DarCola();
    for (CListaRegiones::TNodo* n = regiones.DarCabeza()->siguiente; n && n != ultima;
         n = n->siguiente) {
        TVector2D punto = EsquinaCasilla(n->elemento->representante);
        total += Distancia(anterior, punto);
        anterior = punto;
    }
    return total + Distancia(anterior, meta);
}

void CPlanificadorRegiones::RegionesAPuntos(const CListaRegiones& regiones, CListaPuntos* salida,
                                            const TVector2D& inicio,
                                            const TVector2D& meta) const {
    salida->Init();
    if (regiones.DarNumElementos() == 0) {
        return;
    }
    salida->Anyadir(inicio);
    for (CListaRegiones::TNodo* n = regiones.DarCabeza()->siguiente; n; n = n->siguiente) {
        salida->Anyadir(CentroCasilla(n->elemento->representante));
    }
    // With several regions the goal replaces the last centre, so three regions give start, centre
    // of the second, goal. A single region has added no centre to replace.
    if (regiones.DarNumElementos() == 1) {
        salida->Anyadir(meta);
    } else {
        salida->DarCola()->elemento = meta;
    }
}

void CPlanificadorRegiones::RegionesCercanas(TNodoRegion* hoja, TConjuntoRegiones* conjunto,
                                             int margen) const {
    // The box is 2 * margen wide, or the leaf's width plus 2 if that is more: columns 10 to 14
    // with margen 5 give an extra 6 and a box from 7 to 17, with margen 1 from 9 to 15. Rows work
    // alike.
    int anchoExtra = std::max(2 * margen - (hoja->x1 - hoja->x0), 2);
    int altoExtra = std::max(2 * margen - (hoja->y0 - hoja->y1), 2);
    int bx0 = hoja->x0 - anchoExtra / 2;
    int bx1 = bx0 + (hoja->x1 - hoja->x0) + anchoExtra;
    int by1 = hoja->y1 - altoExtra / 2;
    int by0 = by1 + (hoja->y0 - hoja->y1) + altoExtra;
    // Depth first over an explicit stack of leaves still to look at.
    CLista<TNodoRegion*> pendientes;
    pendientes.Anyadir(hoja);
    while (CLista<TNodoRegion*>::TNodo* ultimo = pendientes.DarCola()) {
        TNodoRegion* n = ultimo->elemento;
        pendientes.QuitarNodo(ultimo);
        bool solapa = n->x0 < bx1 && bx0 < n->x1 && n->y1 < by0 && by1 < n->y0;
        // A leaf can wait in the list more than once, so the set is checked again here. The spread
        // stops at leaves outside the box, which leaves out a region inside it that is linked only
        // through them.
        if (!n->region || conjunto->Contiene(n) || !solapa) {
            continue;
        }
        conjunto->Anyadir(n);
        for (const CVectorDinamico<TNodoRegion*>* lista :
             {&n->region->vecinosEstructura, &n->region->vecinos}) {
            // Runs backwards because the list is emptied from its tail: plain neighbours are
            // looked at in their own order, and the structure links, put in first, come after
            // them.
            for (int i = lista->DarNumElementos() - 1; i >= 0; i--) {
                if (!conjunto->Contiene((*lista)[i])) {
                    pendientes.Anyadir((*lista)[i]);
                }
            }
        }
    }
}
