/*
 * Finds a chain of steps over connected wall sections, breadth first, from a start section to a
 * target section or, when no target is given, to the best way down to the ground. Buscar opens a
 * first step and calls Expandir until the search is over; ReconstruirCadena then follows the
 * closed steps back to the start, and CalcularPuntos gives each step in the result its point.
 * Every step is allocated on its own and belongs to one holder at a time: the open list, the
 * closed list or mejorBajada. Whoever fails to hand a step over must free it.
 */
#include "map/BuscadorRutaMuralla.h"

#include <initializer_list>
#include <new>

#include "base/GestorMemoria.h"
#include "map/AccesoMuralla.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"

namespace {

float DistanciaCuadrado(const TVector2D& a, const TVector2D& b) {
    return a.Diferencia(b).ModuloCuadrado();
}

// The first access of the section that leads to the other one (none: to the ground).
TAccesoMuralla* AccesoHacia(const CMuralla* seccion, const CMuralla* otra) {
    for (int i = 0; i < seccion->accesos.DarNumElementos(); i++) {
        if (seccion->accesos[i]->otraMuralla == otra) {
            return seccion->accesos[i];
        }
    }
    return nullptr;
}

}  // namespace

int CBuscadorRutaMuralla::Init(const CMapaLogico* mapaBuscado) {
    End();
    mapa = mapaBuscado;
    inicializado = true;
    return 0;
}

void CBuscadorRutaMuralla::End() {
    LiberarPasos();
    mapa = nullptr;
    inicio = objetivo = nullptr;
    inicializado = false;
}

// Null when memory runs out; the expanding methods then skip that one step and go on. The memory
// comes from Reservar, so steps are given back with Liberar, not delete.
TPasoRutaMuralla* CBuscadorRutaMuralla::NuevoPaso(CMuralla* desde, CMuralla* hasta,
                                                  TAccesoMuralla* acceso) {
    void* memoria = Reservar(sizeof(TPasoRutaMuralla));
    if (!memoria) {
        return nullptr;
    }
    TPasoRutaMuralla* paso = new (memoria) TPasoRutaMuralla;
    paso->desde = desde;
    paso->hasta = hasta;
    paso->acceso = acceso;
    return paso;
}

void CBuscadorRutaMuralla::LiberarPasos() {
    for (CLista<TPasoRutaMuralla*>* lista : {&abiertos, &cerrados}) {
        for (auto* nodo = lista->DarCabeza(); nodo; nodo = nodo->siguiente) {
            Liberar(nodo->elemento);
        }
        lista->Vaciar();
    }
    // This list only points at sections, which the search does not own, so it is emptied without
    // freeing them.
    expandidas.Vaciar();
    Liberar(mejorBajada);
    mejorBajada = nullptr;
}

bool CBuscadorRutaMuralla::Buscar(CMuralla* seccionInicio, CMuralla* seccionObjetivo,
                                  const TVector2D& puntoMeta, CListaPasosMuralla* salida) {
    inicio = seccionInicio;
    objetivo = seccionObjetivo;
    meta = puntoMeta;
    // Emptied before anything can fail, so a false result leaves an empty list and not an older
    // route.
    if (salida) {
        salida->Vaciar();
    }
    LiberarPasos();
    encontrado = false;
    // The first step leads from the start section to itself without an access. It gives Expandir
    // something to open and later marks the end of the chain for ReconstruirCadena, which leaves
    // it out of the route.
    TPasoRutaMuralla* primero = inicio ? NuevoPaso(inicio, inicio, nullptr) : nullptr;
    if (!inicializado || !primero) {
        Liberar(primero);
        return false;
    }
    abiertos.Anyadir(primero);
    while (Expandir()) {
    }
    // A way down is kept only in a search without a target. Nothing sets encontrado in such a
    // search, so every section that was queued has been looked at before this choice. Adding the
    // step to the closed list puts it at the tail, where ReconstruirCadena begins.
    if (mejorBajada) {
        encontrado = cerrados.Anyadir(mejorBajada) != nullptr;
        if (!encontrado) {
            Liberar(mejorBajada);
        }
        mejorBajada = nullptr;
    }
    if (encontrado) {
        // With no list from the caller the chain is built in a local one and dropped; only the
        // result is returned.
        CListaPasosMuralla ruta;
        CListaPasosMuralla* destino = salida ? salida : &ruta;
        ReconstruirCadena(destino);
        CalcularPuntos(destino);
    }
    LiberarPasos();
    return encontrado;
}

// Takes the oldest open step and looks one section further. False once the search is over.
bool CBuscadorRutaMuralla::Expandir() {
    auto* nodo = abiertos.DarCabeza();
    if (!nodo) {
        return false;
    }
    TPasoRutaMuralla* paso = nodo->elemento;
    abiertos.QuitarNodo(nodo);
    // The step is closed before its section is looked at, so the oldest closed step into a section
    // is the one it was expanded from. ReconstruirCadena relies on that.
    if (!cerrados.Anyadir(paso)) {
        Liberar(paso);
        return true;
    }
    CMuralla* seccion = paso->hasta;
    // A step without a section leads to the ground, a dead end while a target is sought. A section
    // may also have been queued from several others; only the first arrival expands it.
    if (!seccion || expandidas.Buscar(seccion)) {
        return true;
    }
    expandidas.Anyadir(seccion);
    // Accesses come before walkway segments, so when both join this section to the target, the
    // step through the access is the one taken.
    ExpandirAccesos(paso, seccion);
    if (!encontrado) {
        ExpandirSegmentos(paso, seccion);
    }
    return !encontrado;
}

// The closed list's tail has to be the arriving step. If it cannot be added, encontrado stays
// false and the step is freed.
void CBuscadorRutaMuralla::Encontrar(TPasoRutaMuralla* paso) {
    if (cerrados.Anyadir(paso)) {
        encontrado = true;
    } else {
        Liberar(paso);
    }
}

void CBuscadorRutaMuralla::ExpandirAccesos(const TPasoRutaMuralla* paso, CMuralla* seccion) {
    for (int i = 0; i < seccion->accesos.DarNumElementos() && !encontrado; i++) {
        TAccesoMuralla* acceso = seccion->accesos[i];
        CMuralla* otra = acceso->otraMuralla;
        if (otra == paso->desde || otra == seccion) {
            continue;  // never straight back, never onto itself
        }
        TPasoRutaMuralla* nuevo = NuevoPaso(seccion, otra, acceso);
        if (!nuevo) {
            continue;
        }
        // The target ends the search. Other sections are queued, and so are ways to the ground
        // while a target is set, though these lead no further. Without a target, a way to the
        // ground is weighed at once by ConsiderarBajada.
        if (objetivo && otra == objetivo) {
            Encontrar(nuevo);
        } else if (objetivo || otra) {
            if (!abiertos.Anyadir(nuevo)) {
                Liberar(nuevo);
            }
        } else {
            ConsiderarBajada(nuevo);
        }
    }
}

void CBuscadorRutaMuralla::ExpandirSegmentos(const TPasoRutaMuralla* paso, CMuralla* seccion) {
    // Several segments may end at the same neighbour; this list lets only one step to it be queued
    // from here. Repeats coming from other sections are caught in Expandir.
    CLista<CMuralla*> visitadas;
    visitadas.Anyadir(paso->desde);
    for (int i = 0; i < seccion->segmentos.DarNumElementos(); i++) {
        const CSegmentoMuralla* segmento = seccion->segmentos[i];
        for (CMuralla* vecina : {segmento->murallaEnA, segmento->murallaEnB}) {
            if (!vecina || vecina == paso->desde || vecina == seccion ||
                visitadas.Buscar(vecina)) {
                continue;
            }
            TPasoRutaMuralla* nuevo = NuevoPaso(seccion, vecina, nullptr);
            if (!nuevo) {
                continue;
            }
            visitadas.Anyadir(vecina);
            if (vecina == objetivo) {
                Encontrar(nuevo);
                return;
            }
            if (!abiertos.Anyadir(nuevo)) {
                Liberar(nuevo);
            }
        }
    }
}

// A way down is kept when it is usable and lands strictly nearer the goal than the one kept.
void CBuscadorRutaMuralla::ConsiderarBajada(TPasoRutaMuralla* paso) {
    const TAccesoMuralla* acceso = paso->acceso;
    if (BajadaUsable(acceso) &&
        (!mejorBajada || DistanciaCuadrado(acceso->puntoB, meta) <
                             DistanciaCuadrado(mejorBajada->acceso->puntoB, meta))) {
        Liberar(mejorBajada);
        mejorBajada = paso;
        return;
    }
    Liberar(paso);
}

// Inside the fortress only a landing inside it or on its wall ground will do; outside, only a
// landing outside.
bool CBuscadorRutaMuralla::BajadaUsable(const TAccesoMuralla* acceso) const {
    // PalabraEn gives 0 for a point off the map, which has no fortress flag and so counts as
    // outside.
    uint32_t palabraMeta = PalabraEn(meta);
    uint32_t palabraLlegada = PalabraEn(acceso->puntoB);
    bool metaDentro = (palabraMeta & FLAG_INTERIOR_FORTALEZA) != 0;
    bool llegadaDentro = (palabraLlegada & FLAG_INTERIOR_FORTALEZA) != 0;
    if (metaDentro) {
        return llegadaDentro || DarTipoTerreno(palabraLlegada) == MURALLA;
    }
    return !llegadaDentro;
}

uint32_t CBuscadorRutaMuralla::PalabraEn(const TVector2D& punto) const {
    TCasilla c;
    if (!mapa || !mapa->ContienePunto(punto) || !CasillaDePunto(punto, &c)) {
        return 0;
    }
    return mapa->DarPalabra(c.x, c.y, false);
}

// From the step that arrived back to the start: each earlier step is the first closed one that
// led to the section the later one left from.
void CBuscadorRutaMuralla::ReconstruirCadena(CListaPasosMuralla* ruta) {
    auto* ultimo = cerrados.DarCola();
    // The route receives copies, since the searched steps are freed as the chain is followed. With
    // A the start and C the target, the tail B to C is copied first, then A to B goes in front of
    // it, and the step from A to A ends the walk.
    ruta->Anyadir(*ultimo->elemento);
    CMuralla* seccion = ultimo->elemento->desde;
    Liberar(ultimo->elemento);
    cerrados.QuitarNodo(ultimo);
    while (true) {
        auto* nodo = cerrados.DarCabeza();
        while (nodo && nodo->elemento->hasta != seccion) {
            nodo = nodo->siguiente;
        }
        if (!nodo) {
            return;
        }
        TPasoRutaMuralla* paso = nodo->elemento;
        bool esPrimero = paso->desde == inicio && paso->hasta == inicio && !paso->acceso;
        if (!esPrimero) {
            ruta->InsertarAntes(*paso, ruta->DarCabeza());
        }
        seccion = paso->desde;
        // The section is read before the step is freed. Taking each used step out of the closed
        // list means none can be met twice, so the walk ends even where sections form a ring.
        Liberar(paso);
        cerrados.QuitarNodo(nodo);
        if (esPrimero) {
            return;
        }
    }
}

// Each step's point: where its access starts (pulled onto the walkway segment walked last), or
// the end of the walkway segment that leads on.
void CBuscadorRutaMuralla::CalcularPuntos(CListaPasosMuralla* ruta) {
    // The route must be walked from the start, as the segment found for one step decides where a
    // later access is joined.
    const CSegmentoMuralla* previo = nullptr;
    for (auto* nodo = ruta->DarCabeza(); nodo; nodo = nodo->siguiente) {
        TPasoRutaMuralla& paso = nodo->elemento;
        // A way down is the one the search chose; between sections the first access leading on.
        const TAccesoMuralla* acceso =
            paso.acceso ? paso.acceso : AccesoHacia(paso.desde, paso.hasta);
        if (acceso) {
            paso.punto = previo ? previo->DarPuntoCercano(acceso->puntoA) : acceso->puntoA;
            continue;
        }
        for (int i = 0; i < paso.desde->segmentos.DarNumElementos(); i++) {
            const CSegmentoMuralla* segmento = paso.desde->segmentos[i];
            // The first segment touching the next section is used. Should both of its ends lead
            // there, end B is taken.
            if (segmento->murallaEnB == paso.hasta || segmento->murallaEnA == paso.hasta) {
                paso.punto = segmento->murallaEnB == paso.hasta ? segmento->extremoB
                                                                : segmento->extremoA;
                previo = segmento;
                break;
            }
        }
    }
}
