/*
 * Answers questions about places for a troop: where it can stand, flee, meet others or attack a
 * fortress from, and how long the way there is. The searches share two schemes: a square spiral
 * that takes the first acceptable point, and a direction turned in small steps until a straight
 * line is free. The flight code clusters the enemies, works out the gaps between them and hands
 * each direction to the turning search. Many queries first read a movement class from the troop,
 * or one combined from a list, and pass its masks to the map and the path search. No state is kept
 * between calls, and results leave through pointers that several functions write only on success.
 */
#include "ai/analysis/BusquedasPosicion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "ai/analysis/AreaCeldas.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/OrdenarListaIA.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/HuecoEnemigo.h"
#include "base/Geometria.h"
#include "base/IteradorLinea.h"
#include "base/MatrizBits.h"
#include "base/Polilinea.h"
#include "defs/Definiciones.h"
#include "defs/DefUnidad.h"
#include "map/AccesoFortaleza.h"
#include "map/BusquedaCamino.h"
#include "map/FormaColocacion.h"
#include "map/GestorCaminos.h"
#include "map/Muralla.h"
#include "map/PlanificadorGrupos.h"
#include "map/PlanificadorRegiones.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "troops/CerebroTropa.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// The turning step of BuscarPosicionGirando: 5 degrees.
constexpr float kPasoGiro = 2.0f * std::numbers::pi_v<float> * 5.0f / 360.0f;
constexpr float kGrado = 2.0f * std::numbers::pi_v<float> / 360.0f;
// Enemy positions closer than this make one cluster for the flight.
constexpr float kDistanciaGrupoHuida = 2.0f;
// Step caps of the grid path lengths: the class's own target, and a big troop's small target.
constexpr uint32_t kTopePasosCamino = 1000;
constexpr uint32_t kTopePasosCaminoGrande = 2000;
constexpr uint32_t kSinTope = 0xFFFFFFFF;
// The line test behind a troop: what blocks every walker there.
constexpr uint32_t kMascaraCasillaDetras = 0xC1;
constexpr uint32_t kMascaraTerrenoDetras = 0x964;
// The approach to a wall: this far in front of it, and the troop's own destination counts when
// within this squared distance of that point.
constexpr float kDistanciaAsalto = 10.0f;
constexpr float kDistancia2DestinoAsalto = 64.0f;
// Radians on purpose: the turning goes round the circle more than once until a line is free.
constexpr float kGiroAsalto = 30.0f;

float Distancia2Puntos(const TVector2D& a, const TVector2D& b) {
    return a.Diferencia(b).ModuloCuadrado();
}

// The spiral walk shared by the searches: the first of candidates 0 to limite that `acepta`
// takes moves the point.
template <class Acepta>
bool BuscarEnEspiral(TVector2D* punto, int32_t limite, Acepta acepta) {
    // The candidates are measured from this copy, and the caller's point is written only on
    // acceptance, so a failed search leaves it as it was.
    const TVector2D inicio = *punto;
    // Candidate 0 is the point itself, so a point that is already acceptable does not move. The
    // limit is inclusive: limite 8 tests nine points.
    for (int32_t n = 0; n <= limite; n++) {
        // The offsets are whole numbers, so a candidate keeps the fraction of the start: from
        // (3.5, 2.5) the first neighbour tried is (2.5, 3.5).
        const TVector2D candidato = inicio.Sumar(DesplazamientoEspiral(n));
        if (acepta(candidato)) {
            *punto = candidato;
            return true;
        }
    }
    return false;
}

// The troop as the fortress access queries read it.
class CAccesoTropaIA : public ITropaAcceso {
public:
    // Keeps only the pointer, without owning the troop, so the troop must outlive this object. The
    // mask queries and the category query use it without a null check.
    explicit CAccesoTropaIA(const CTropa* tropa) : tropa(tropa) {}
    const CTropa* DarTropa() const override { return tropa; }
    uint32_t DarMascaraCasilla() const override { return DarMascaraCasillaTropa(tropa); }
    uint32_t DarMascaraTerreno() const override { return DarMascaraTerrenoTropa(tropa); }
    bool EsCategoriaCarga1() const override { return tropa->EsCategoriaCarga1(); }
    bool TieneFormacionMuralla() const override {
        const TDefUnidad* tipo = tropa->DarDefUnidad();
        // A troop without a unit definition counts as having no wall formation.
        return tipo && tipo->DarFormacionMuralla();
    }

private:
    const CTropa* tropa;
};

// A cluster of enemies seen from the troop, and the empty arc before one.
struct TGrupoHuida {
    float angulo = 0.0f;
};
struct THuecoHuida {
    float anterior = 0.0f;  // the angle of the cluster the arc starts at
    // In radians, measured from anterior towards smaller angles, so the middle of the arc is
    // anterior minus half of this.
    float amplitud = 0.0f;
};

// Gives one angle per cluster: the direction from desde to the mean of the cluster's points.
// unicoCentro is overwritten for each cluster, so it is meaningful to the caller only when the
// returned vector has a single entry.
std::vector<float> AngulosGrupos(const TVector2D& desde, const CGruposPuntos& grupos,
                                 TVector2D* unicoCentro) {
    std::vector<float> angulos;
    for (const auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        TVector2D centro;
        for (const auto* p = nodo->elemento->DarCabeza(); p; p = p->siguiente) {
            centro = centro.Sumar(p->elemento);
        }
        centro = centro.Escalar(1.0f / float(nodo->elemento->DarNumElementos()));
        float angulo = std::atan2(centro.z - desde.z, centro.x - desde.x);
        // atan2 yields -pi to pi; the angles are brought to one common turn so that the later sort
        // puts them in order round the circle.
        NormalizarAngulo2Pi(&angulo);
        angulos.push_back(angulo);
        *unicoCentro = centro;
    }
    return angulos;
}

// Stretches the vector from the cluster's centre to the troop to length distancia and turns it up
// to 60 degrees either way. With the troop at (3, 4), the centre at (0, 0) and distancia 10, largo
// is 5 and the first direction tried is (6, 8).
bool HuirDeUnGrupo(const TVector2D& desde, const TVector2D& centro, float distancia,
                   TVector2D* salida, const TClaseMovimiento& clase, const CMapaLogico& mapa) {
    const TVector2D lejos = desde.Diferencia(centro);
    const float largo = lejos.Modulo();
    // On top of the enemies there is no "away"; a zero length would give no direction at all.
    if (!(largo > 0.0f)) {
        return false;
    }
    return BuscarPosicionGirando(desde, lejos.Escalar(distancia / largo), distancia,
                                 60.0f * kGrado, salida, clase, mapa, true);
}

// Tries the arcs between neighbouring clusters, widest first, heading for the middle of each. With
// clusters at 0 and 90 degrees the arcs are 270 and 90 wide. The first starts at 0 and has its
// middle at -135, directly away from both; the second, through 45 degrees, is tried only if that
// fails.
bool HuirEntreGrupos(const TVector2D& desde, std::vector<float> angulos, float distancia,
                     TVector2D* salida, const TClaseMovimiento& clase, const CMapaLogico& mapa) {
    // The next step takes the entry before each angle as its neighbour on the circle, which holds
    // only for a list in decreasing order.
    OrdenarListaIA(std::span<float>(angulos), [](float a) { return a; }, std::greater<>{});
    std::vector<THuecoHuida> huecos;
    for (size_t i = 0; i < angulos.size(); i++) {
        // The index wraps round, so the largest angle pairs with the smallest. That difference
        // comes out negative, for example 0 - 90 degrees, and the normalising turns it into the
        // 270 of the arc across zero.
        const float anterior = angulos[(i + angulos.size() - 1) % angulos.size()];
        float amplitud = anterior - angulos[i];
        NormalizarAngulo2Pi(&amplitud);
        huecos.push_back({anterior, amplitud});
    }
    OrdenarListaIA(std::span<THuecoHuida>(huecos), [](const THuecoHuida& h) { return h.amplitud; },
                   std::greater<>{});
    for (const THuecoHuida& hueco : huecos) {
        const float mitad = hueco.amplitud / 2.0f;
        const float direccion = hueco.anterior - mitad;
        // The turn may go 20 degrees past the clusters that bound the arc, but stays between 1 and
        // 60 degrees. An arc of 40 degrees gives 20 + 20 = 40; from 80 degrees upwards the cap of
        // 60 applies.
        float maximo = mitad + 20.0f * kGrado;
        maximo = maximo < 60.0f * kGrado ? std::max(maximo, kGrado) : 60.0f * kGrado;
        const TVector2D desplazamiento =
            CrearVector2D(distancia * std::cos(direccion), distancia * std::sin(direccion));
        if (BuscarPosicionGirando(desde, desplazamiento, distancia, maximo, salida, clase, mapa,
                                  true)) {
            return true;
        }
    }
    return false;
}

// The open queue of the best-first flood: decreasing score, a new entry before the first whose
// score it does not trail by a whole unit.
struct TCasillaFlood {
    int32_t x = 0;
    int32_t z = 0;
    float puntos = 0.0f;
};

void InsertarFlood(std::vector<TCasillaFlood>* cola, const TCasillaFlood& nueva) {
    auto it = cola->begin();
    // The cast drops the fraction, so a difference between -1 and 0 does not count as trailing.
    // With 10 and 8 queued, 9.5 goes in front of the 10, while 8.5 goes between them. The queue is
    // therefore only roughly sorted, and its head can be slightly below the best score waiting.
    while (it != cola->end() && int32_t(nueva.puntos - it->puntos) < 0) {
        ++it;
    }
    cola->insert(it, nueva);
}

// Floods from the troop's cell through passable side neighbours, expanding the head of the queue,
// and keeps the highest score taken out of it. The result tells whether the flood got beyond the
// radius, not whether a cell was found: after the opening checks *salida receives the best cell in
// both cases.
template <class Puntuar>
bool MejorCasillaFlood(const CTropa* tropa, int32_t lado, Puntuar puntuar, TVector2D* salida) {
    const CMapaLogico* mapa = tropa ? tropa->DarMapa() : nullptr;
    CMatrizBits vistas;
    if (!mapa || !salida || lado < 1 || vistas.Init(lado, lado) != 0) {
        return false;
    }
    TClaseMovimiento clase;
    static_cast<void>(DarClaseMovimientoTropa(tropa, &clase));
    const TVector2D posicion = tropa->DarPosicion2D();
    const TCasilla propia{int(posicion.x), int(posicion.z)};
    // The window of lado by lado cells is laid round the troop. With lado 10 and the troop at x 20
    // it runs from 15 to 24, the border marked below leaves 16 to 23 for the flood, and radio
    // becomes 4.
    TCasilla esquina{propia.x - lado / 2, propia.y - lado / 2};
    mapa->AjustarCasilla(&esquina);
    // The outer rim is marked as seen in advance, so the flood does not enter it and stays inside
    // the window.
    for (int32_t i = 0; i < lado; i++) {
        vistas.Poner(i, 0);
        vistas.Poner(i, lado - 1);
        vistas.Poner(0, i);
        vistas.Poner(lado - 1, i);
    }
    // A cell outside the window counts as seen, so a window clamped at the map's edge holds too.
    auto vista = [&](int32_t x, int32_t z) {
        const int32_t bx = x - esquina.x;
        const int32_t bz = z - esquina.y;
        return bx < 0 || bz < 0 || bx >= lado || bz >= lado || vistas.Leer(bx, bz);
    };
    auto marcar = [&](int32_t x, int32_t z) {
        if (!vista(x, z)) {
            vistas.Poner(x - esquina.x, z - esquina.y);
        }
    };
    const int32_t radio = lado / 2 - 1;
    std::vector<TCasillaFlood> cola;
    // The troop's own cell enters without a passability test, so the flood can also start from a
    // cell that is blocked for the class.
    cola.push_back({propia.x, propia.y, puntuar(propia.x, propia.y)});
    marcar(propia.x, propia.y);
    TCasillaFlood mejor = cola.front();
    bool primera = true;
    bool alBorde = false;
    while (!cola.empty()) {
        const TCasillaFlood cabeza = cola.front();
        cola.erase(cola.begin());
        // The comparison is strict, so among equal scores the cell taken out first stays. This
        // runs before the radius test, so the cell that ends the flood can itself be the best one.
        if (primera || cabeza.puntos > mejor.puntos) {
            mejor = cabeza;
            primera = false;
        }
        const int32_t dx = cabeza.x - propia.x;
        const int32_t dz = cabeza.z - propia.y;
        // Leaving the circle round the troop is enough proof of a way out, so the flood stops here
        // and the cells still queued are not looked at.
        if (dx * dx + dz * dz > radio * radio) {
            alBorde = true;
            break;
        }
        const TCasilla vecinas[4] = {{cabeza.x, cabeza.z + 1},
                                     {cabeza.x, cabeza.z - 1},
                                     {cabeza.x + 1, cabeza.z},
                                     {cabeza.x - 1, cabeza.z}};
        for (const TCasilla& v : vecinas) {
            // A cell is marked when it is queued, not when it is taken out, so it cannot enter the
            // queue twice by way of two neighbours. A blocked cell stays unmarked and is simply
            // tested again from its other sides.
            if (!vista(v.x, v.y) && mapa->EsCasillaTransitable(v.x, v.y, clase)) {
                marcar(v.x, v.y);
                InsertarFlood(&cola, {v.x, v.y, puntuar(v.x, v.y)});
            }
        }
    }
    *salida = CrearVector2D(float(mejor.x), float(mejor.z));
    // False means the queue ran dry inside the circle: the troop is shut in, or the window's rim
    // stopped it.
    return alBorde;
}

float SumaManhattan(int32_t x, int32_t z, const TVector2D& p) {
    return std::fabs(float(x) - p.x) + std::fabs(float(z) - p.z);
}

bool TransitableClase(const CMapaLogico& mapa, const TVector2D& punto,
                      const TClaseMovimiento& clase) {
    // A nonzero variante is passed as the big-troop flag of the map's test.
    return mapa.EsPuntoTransitable(punto, clase.mascaraCasilla, clase.mascaraTerreno,
                                   clase.variante != 0);
}

// The entity's point as the troop goes to it.
TVector2D PuntoObjetivo(const CTropa* tropa, const CEnte* objetivo) {
    TVector2D punto;
    int idMuralla = -1;
    // The position is asked for on behalf of this troop, so it need not equal the entity's own
    // DarPosicion2D. The wall number that comes back with it is dropped.
    objetivo->DarPosicion(tropa, &punto, &idMuralla);
    return punto;
}

bool EnFortaleza(const CMapaLogico& mapa, const TVector2D& punto) {
    TCasilla casilla;
    // The order matters: the point must give a cell, and that cell must lie on the map, before its
    // word is read. A point that fails either test counts as outside a fortress.
    return CasillaDePunto(punto, &casilla) && mapa.ContieneCasilla(casilla.x, casilla.y) &&
           (mapa.DarPalabra(casilla.x, casilla.y, false) & FLAG_INTERIOR_FORTALEZA) != 0;
}

// The shared failure exit of DistanciaCaminoTropa: clears the caller's flag if there is one and
// gives the distance that stands for no way.
float DarInfinito(bool* encontrado) {
    if (encontrado) {
        *encontrado = false;
    }
    return kDistanciaInfinita;
}

// Checks that the other troops can each walk to the point, with their own movement class rather
// than the group's. The host is left out because the point is where it stands. The first troop
// without a path ends the check.
bool TodosLleganA(const CLista<CTropa*>& tropas, const CTropa* anfitrion, const TVector2D& punto,
                  CBusquedaCamino* busqueda) {
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* otra = nodo->elemento;
        if (otra == anfitrion) {
            continue;
        }
        TClaseMovimiento clase;
        static_cast<void>(DarClaseMovimientoTropa(otra, &clase));
        if (!busqueda->ExisteCamino(otra->DarPosicion2D(), punto, clase.mascaraCasilla,
                                    clase.mascaraTerreno, clase.variante, kSinTope, nullptr, 0)) {
            return false;
        }
    }
    return true;
}

TCelda CeldaAjustada(const CMapaLogico& mapa, const TVector2D& punto) {
    TCasilla casilla;
    if (!CasillaDePunto(punto, &casilla)) {
        // A point that gives no cell falls back to a default one, so the clamping that follows has
        // a defined value to work on.
        casilla = {};
    }
    mapa.AjustarCasilla(&casilla);
    return TCelda{casilla.x, casilla.y};
}

// The tolerance of 1e-6 per axis is meant for copies of the same point; two points that are merely
// close together count as different.
bool MismoPunto(const TVector2D& a, const TVector2D& b) {
    return std::fabs(a.x - b.x) <= 1e-6f && std::fabs(a.z - b.z) <= 1e-6f;
}

}  // namespace

// Walks square rings, side by side: first along z = k with x rising, then x = k with z falling,
// then z = -k, then x = -k. Candidate 1 is (-1, 1) and candidate 8 is (-1, 0). For n = 12, k is 2
// and i is 12 - 8 - 1 = 3, which gives (1, 2). No offset comes twice, because each ring stops one
// cell short of its starting corner. Zero and negative n give no offset.
TVector2D DesplazamientoEspiral(int32_t n) {
    if (n <= 0) {
        return TVector2D{};
    }
    // Ring k holds candidates 4k(k - 1) + 1 to 4k(k + 1).
    int32_t k = 1;
    while (4 * k * (k + 1) < n) {
        k++;
    }
    const int32_t i = n - 4 * k * (k - 1) - 1;
    int32_t x = 0;
    int32_t z = 0;
    if (i <= 2 * k) {
        x = -k + i;
        z = k;
    } else if (i <= 4 * k) {
        x = k;
        z = k - (i - 2 * k);
    } else if (i <= 6 * k) {
        x = k - (i - 4 * k);
        z = -k;
    } else {
        x = -k;
        z = -k + (i - 6 * k);
    }
    return CrearVector2D(float(x), float(z));
}

// Moves the point to the nearest spiral candidate that is passable for the masks. If evitar is
// given, points inside that troop's box are refused as well. On false the point is unchanged.
bool BuscarCasillaAccesibleCercana(uint32_t mascaraCasilla, uint32_t mascaraTerreno, bool grande,
                                   const CMapaLogico& mapa, TVector2D* punto,
                                   const CTropa* evitar) {
    return BuscarEnEspiral(punto, kPasosCasillaAccesible, [&](const TVector2D& candidato) {
        return mapa.EsPuntoTransitable(candidato, mascaraCasilla, mascaraTerreno, grande) &&
               !(evitar && PuntoEnCajaTropa(evitar, candidato));
    });
}

bool BuscarCasillaFueraDeRegiones(uint32_t mascaraCasilla, uint32_t mascaraTerreno, bool grande,
                                  const CMapaLogico& mapa, TVector2D* punto,
                                  const CLista<const TNodoRegion*>* excluidas) {
    // The planner is looked up only when there are regions to exclude; it has to match the same
    // masks and size, since regions belong to one planner.
    const CPlanificadorRegiones* planificador =
        excluidas && mapa.DarMundo()
            ? mapa.DarMundo()->DarGestorCaminos().BuscarPlanificador(mascaraCasilla,
                                                                     mascaraTerreno, grande)
            : nullptr;
    return BuscarEnEspiral(punto, kPasosFueraDeRegiones, [&](const TVector2D& candidato) {
        if (!mapa.EsPuntoTransitable(candidato, mascaraCasilla, mascaraTerreno, grande)) {
            return false;
        }
        if (!excluidas) {
            return true;
        }
        // Without a planner, or for a point off the map, there is no region and the candidate is
        // refused. So a call with an exclusion list but no matching planner fails instead of
        // ignoring the list.
        const TNodoRegion* region =
            planificador && mapa.ContienePunto(candidato) ? planificador->DarRegionPunto(candidato)
                                                          : nullptr;
        return region && !excluidas->Buscar(region);
    });
}

// Moves the point until it is at least separacion away from the allies' destinations. True means
// that it moved. False covers two cases, both with the point unchanged: it was already clear, or
// no candidate in range was clear and passable.
bool ApartarDeDestinosAliados(const CLista<TDestinoAliado>& destinos, const TVector2D* propio,
                              float separacion, const TClaseMovimiento& clase,
                              const CMapaLogico& mapa, TVector2D* punto) {
    std::vector<TVector2D> ajenos;
    // The troop's own destination is taken out of the list just once. If an ally has exactly the
    // same destination, that second entry stays and still pushes the point away. With no own
    // destination there is nothing to take out.
    bool propioVisto = propio == nullptr;
    for (const auto* nodo = destinos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TVector2D destino = CrearVector2D(nodo->elemento.x, nodo->elemento.z);
        if (!propioVisto && destino.x == propio->x && destino.z == propio->z) {
            propioVisto = true;
            continue;
        }
        ajenos.push_back(destino);
    }
    const float separacion2 = separacion * separacion;
    const auto libre = [&](const TVector2D& candidato) {
        return std::none_of(ajenos.begin(), ajenos.end(), [&](const TVector2D& destino) {
            // Strictly less, so a candidate at exactly the separation is free, and a separation of
            // 0 never moves the point.
            return Distancia2Puntos(destino, candidato) < separacion2;
        });
    };
    if (libre(*punto)) {
        return false;
    }
    // The rings reach twice the separation, rounded up. For separacion 1.5 that is 3 rings, so the
    // limit is 4 * 3 * 4 = 48 and the search covers a square of 7 by 7 candidates.
    const int32_t anillos = static_cast<int32_t>(std::ceil(2.0f * separacion));
    return BuscarEnEspiral(punto, 4 * anillos * (anillos + 1), [&](const TVector2D& candidato) {
        return mapa.EsPuntoTransitable(candidato, clase.mascaraCasilla, clase.mascaraTerreno,
                                       clase.variante != 0) &&
               libre(candidato);
    });
}

// Finds a spot near the point where the named type can be placed with the given heading. The name
// is tried as a structure first, then as a unit name, then as a unit identifier, so a structure
// wins if a name fits both. An unknown name gives false.
bool BuscarPosicionCercanaParaTipo(const char* nombre, float rumbo, CMapaLogico& mapa,
                                   TVector2D* punto) {
    if (!nombre || !punto) {
        return false;
    }
    const TDefEstructura* estructura = BuscarDefEstructura(nombre);
    const TDefUnidad* unidad = nullptr;
    if (!estructura) {
        unidad = BuscarDefUnidad(nombre);
        unidad = unidad ? unidad : BuscarDefUnidadPorIdentificador(nombre, nullptr);
        if (!unidad) {
            return false;
        }
    }
    const TFormaColocacion forma = DarFormaColocacion(estructura);
    return BuscarEnEspiral(punto, kPasosCasillaAccesible, [&](const TVector2D& candidato) {
        // One of the two definitions is null here: a structure passes its placement form and no
        // unit, a unit passes no form.
        return mapa.PuedeColocarEstructura(estructura ? &forma : nullptr, unidad, candidato, rumbo,
                                           true);
    });
}

// Tries the given displacement first, then turns it 5 degrees at a time to alternate sides: +5,
// -5, +10, -10 and so on, while the accumulated turn is below maximo. The first end point with a
// free line from centro wins. The original direction is tested even if maximo is 0.
bool BuscarPosicionGirando(const TVector2D& centro, const TVector2D& desplazamiento,
                           float distancia, float maximo, TVector2D* salida,
                           const TClaseMovimiento& clase, const CMapaLogico& mapa,
                           bool rendirse) {
    const float a0 = std::atan2(desplazamiento.z, desplazamiento.x);
    float acumulado = kPasoGiro;
    bool ladoMas = true;
    // The first try uses the displacement at its own length; the turned ones are rebuilt with
    // length distancia. Callers that want equal reach must pass a displacement of that length.
    TVector2D actual = desplazamiento;
    do {
        const TVector2D destino = centro.Sumar(actual);
        if (mapa.TrazarLinea(centro, destino, clase, nullptr, true)) {
            *salida = destino;
            return true;
        }
        float angulo = a0 + acumulado;
        // The step grows only after the minus side, so both sides are given the same angle before
        // the next larger one.
        if (!ladoMas) {
            angulo = a0 - acumulado;
            acumulado += kPasoGiro;
        }
        ladoMas = !ladoMas;
        actual = CrearVector2D(distancia * std::cos(angulo), distancia * std::sin(angulo));
    } while (acumulado < maximo);
    if (rendirse) {
        return false;
    }
    // Without rendirse the unturned line is traced once more, now with salida as its output. The
    // answer is then whether the point held there is passable for the class, so *salida can change
    // even when the result is false.
    static_cast<void>(
        mapa.TrazarLinea(centro, centro.Sumar(desplazamiento), clase, salida, true));
    return TransitableClase(mapa, *salida, clase);
}

bool BuscarPuntoHuida(const CTropa* tropa, const CLista<TVector2D>& enemigos, float distancia,
                      TVector2D* salida, const CMapaLogico& mapa) {
    if (!tropa || !salida || enemigos.DarNumElementos() == 0) {
        return false;
    }
    TClaseMovimiento clase;
    static_cast<void>(DarClaseMovimientoTropa(tropa, &clase));
    const TVector2D desde = tropa->DarPosicion2D();
    CGruposPuntos grupos;
    AgruparPuntos(&enemigos, &grupos, kDistanciaGrupoHuida);
    TVector2D unicoCentro;
    std::vector<float> angulos = AngulosGrupos(desde, grupos, &unicoCentro);
    // The angles and the centre have been copied out by now; the clusters must not be read after
    // this call.
    LiberarGruposPuntos(&grupos);
    // One cluster has no neighbour to form an arc with: its angle minus itself would be 0 instead
    // of a full circle. It is handled by running straight away from its centre.
    if (angulos.size() == 1) {
        return HuirDeUnGrupo(desde, unicoCentro, distancia, salida, clase, mapa);
    }
    return HuirEntreGrupos(desde, std::move(angulos), distancia, salida, clase, mapa);
}

// Copies the troops' positions and uses the search over points. Null entries are dropped, and a
// list with nothing else in it gives false.
bool BuscarPuntoHuida(const CTropa* tropa, const CLista<CTropa*>& enemigos, float distancia,
                      TVector2D* salida, const CMapaLogico& mapa) {
    CLista<TVector2D> posiciones;
    for (const auto* nodo = enemigos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento) {
            posiciones.Anyadir(nodo->elemento->DarPosicion2D());
        }
    }
    return BuscarPuntoHuida(tropa, posiciones, distancia, salida, mapa);
}

// Scores a cell by the sum of its Manhattan distances to the troops, so the best cell is the
// farthest from them as a whole. Cell (2, 3) with troops at (0, 0) and (5, 3) scores 5 + 3 = 8.
// For an empty list each score is 0 and the troop's own cell stays the best.
bool BuscarMejorCasillaAlcanzable(const CTropa* tropa, int32_t lado,
                                  const CLista<CTropa*>& tropas, TVector2D* salida) {
    return MejorCasillaFlood(
        tropa, lado,
        [&](int32_t x, int32_t z) {
            float suma = 0.0f;
            for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
                if (nodo->elemento) {
                    suma += SumaManhattan(x, z, nodo->elemento->DarPosicion2D());
                }
            }
            return suma;
        },
        salida);
}

bool BuscarMejorCasillaAlcanzablePuntos(const CTropa* tropa, int32_t lado,
                                        const CLista<TVector2D>& puntos, TVector2D* salida) {
    return MejorCasillaFlood(
        tropa, lado,
        [&](int32_t x, int32_t z) {
            float suma = 0.0f;
            for (const auto* nodo = puntos.DarCabeza(); nodo; nodo = nodo->siguiente) {
                suma += SumaManhattan(x, z, nodo->elemento);
            }
            return suma;
        },
        salida);
}

// Measures a path searched on the grid. Failure returns 0, the same as no distance at all, so a
// caller has to read *encontrado to tell them apart; DistanciaCaminoTropa returns
// kDistanciaInfinita instead.
float LongitudCaminoTropa(const CTropa* tropa, const CEnte* objetivo, const CMapaLogico& mapa,
                          bool* encontrado, const TVector2D* inicio, const float* limite) {
    if (encontrado) {
        *encontrado = false;
    }
    if (!tropa || !objetivo) {
        return 0.0f;
    }
    TClaseMovimiento clase;
    static_cast<void>(DarClaseMovimientoTropa(tropa, &clase));
    TClaseMovimiento pequena = clase;
    pequena.variante = 0;
    const TVector2D desde = inicio ? *inicio : tropa->DarPosicion2D();
    const TVector2D destino = PuntoObjetivo(tropa, objetivo);
    // The limit is not a maximum length: its whole part goes to the path search as a radius, so
    // 3.7 becomes 3.
    const int32_t radio = limite ? int32_t(*limite) : 0;
    uint32_t tope = 0;
    int32_t radioBusqueda = radio;
    if (TransitableClase(mapa, destino, clase)) {
        tope = kTopePasosCamino;
    } else if (clase.variante != 0 && TransitableClase(mapa, destino, pequena)) {
        tope = kTopePasosCaminoGrande;
        radioBusqueda = radio + 1;
    } else {
        return 0.0f;
    }
    CBusquedaCamino busqueda;
    static_cast<void>(busqueda.Init(&mapa));
    CListaPuntos puntos;
    const bool hallado =
        busqueda.BuscarCamino(desde, destino, &puntos, clase.mascaraCasilla,
                              clase.mascaraTerreno, clase.variante, tope, nullptr, radioBusqueda) &&
        puntos.DarNumElementos() > 1;
    if (encontrado) {
        *encontrado = hallado;
    }
    return hallado ? LongitudCamino(&puntos) : 0.0f;
}

// Gives the walking distance without a grid search: through the fortress access query if the troop
// or the destination is inside a fortress, otherwise from the region planner of the troop's class.
float DistanciaCaminoTropa(const TDistanciaCamino& peticion) {
    const CTropa* tropa = peticion.tropa;
    if (!tropa || !peticion.objetivo || !peticion.mapa) {
        return DarInfinito(peticion.encontrado);
    }
    const CMapaLogico& mapa = *peticion.mapa;
    TClaseMovimiento clase;
    static_cast<void>(DarClaseMovimientoTropa(tropa, &clase));
    TVector2D destino = PuntoObjetivo(tropa, peticion.objetivo);
    if (!TransitableClase(mapa, destino, clase)) {
        TClaseMovimiento pequena = clase;
        pequena.variante = 0;
        if (clase.variante == 0 || !TransitableClase(mapa, destino, pequena)) {
            return DarInfinito(peticion.encontrado);
        }
        // The destination is too tight for this big troop, so it is moved to the nearest place
        // that fits. If the spiral finds none, the original point stays and the later queries work
        // with that.
        static_cast<void>(BuscarCasillaAccesibleCercana(clase.mascaraCasilla, clase.mascaraTerreno,
                                                        true, mapa, &destino));
    }
    const TVector2D desde = peticion.inicio ? *peticion.inicio : tropa->DarPosicion2D();
    if (EnFortaleza(mapa, tropa->DarPosicion2D()) || EnFortaleza(mapa, destino)) {
        bool hallado = true;
        const CAccesoTropaIA acceso(tropa);
        const float distancia2 =
            DistanciaAccesoFortaleza(acceso, peticion.objetivo, &mapa, &hallado, peticion.inicio);
        if (!hallado) {
            return DarInfinito(peticion.encontrado);
        }
        if (peticion.encontrado) {
            *peticion.encontrado = true;
        }
        // The access query works in squared distances, while the planner's branch returns a plain
        // length, so the root brings both to the same unit.
        return std::sqrt(distancia2);
    }
    CMundo* mundo = tropa->DarMundo();
    CPlanificadorRegiones* planificador =
        mundo ? mundo->DarGestorCaminos().DarPlanificadorTropa(clase) : nullptr;
    if (!planificador) {
        return DarInfinito(peticion.encontrado);
    }
    bool hallado = false;
    const float distancia = planificador->DistanciaCamino(desde, destino, &hallado);
    if (peticion.encontrado) {
        *peticion.encontrado = hallado;
    }
    return distancia;
}

// Looks for a troop whose position suits the whole list: passable for the combined class and
// reachable by the others. Without a reference the first such position in list order is taken;
// with one, the nearest to it, and the earlier troop on a tie. An empty list gives false.
bool BuscarPuntoReunion(CMundo* mundo, const CLista<CTropa*>& tropas, TVector2D* salida,
                        const TVector2D* referencia) {
    if (!mundo || !salida) {
        return false;
    }
    const CMapaLogico& mapa = mundo->DarMapa();
    TClaseMovimiento grupo;
    DarClaseMovimientoListaTropas(&tropas, &grupo);
    CBusquedaCamino busqueda;
    static_cast<void>(busqueda.Init(&mapa));
    bool hallado = false;
    TVector2D mejor;
    for (const auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = nodo->elemento;
        if (!tropa) {
            continue;
        }
        const TVector2D punto = tropa->DarPosicion2D();
        // The single-cell test comes first because the reachability test can cost one path search
        // per other troop. With a reference and 5 troops that is up to 5 * 4 = 20 searches.
        if (!TransitableClase(mapa, punto, grupo) ||
            !TodosLleganA(tropas, tropa, punto, &busqueda)) {
            continue;
        }
        if (!referencia) {
            *salida = punto;
            return true;
        }
        if (!hallado ||
            Distancia2Puntos(punto, *referencia) < Distancia2Puntos(mejor, *referencia)) {
            mejor = punto;
            hallado = true;
        }
    }
    if (hallado) {
        *salida = mejor;
    }
    return hallado;
}

bool BuscarPuntoReunionBatallon(CMundo* mundo, CBatallon* batallon, TVector2D* salida,
                                const TVector2D* referencia) {
    if (!batallon) {
        return false;
    }
    CLista<CTropa*> tropas;
    CIteradorLista<TMiembroBatallon*> it;
    for (batallon->RecorrerTropas(&it); !it.Terminado(); it.Siguiente()) {
        // The battalion holds ids, not pointers; members for which no living troop is found are
        // left out and do not restrict the meeting point.
        if (CTropa* tropa = BuscarTropaViva(mundo, it.DarElemento()->idTropa)) {
            tropas.Anyadir(tropa);
        }
    }
    return BuscarPuntoReunion(mundo, tropas, salida, referencia);
}

namespace {

// The corridor from a to b whose half-width is the radius: corners a + w, a - w, b - w, b + w,
// w perpendicular to b - a. Troops on the same spot leave a corridor of the one point.
std::array<TVector2D, 4> Pasillo(const TVector2D& a, const TVector2D& b, float radio) {
    const TVector2D d = b.Diferencia(a);
    const float largo = d.Modulo();
    // For a = (0, 0), b = (10, 0) and radio 1, w is (0, 1), so the corners are (0, 1), (0, -1),
    // (10, -1) and (10, 1). The zero vector for largo 0 avoids a division by zero.
    const TVector2D w =
        largo > 0.0f ? CrearVector2D(-d.z, d.x).Escalar(radio / largo) : TVector2D{};
    return {a.Sumar(w), a.Diferencia(w), b.Diferencia(w), b.Sumar(w)};
}

}  // namespace

// Tells whether no listed living enemy stands in the corridor from a to b. The radius of a serves
// both as the corridor's half-width and as the size of each enemy, whatever the enemy's own
// radius. Missing troops or a missing list count as a free corridor.
bool PasilloLibreEntreTropas(const CTropa* a, const CTropa* b, const THuecoEnemigo* huecos,
                             int32_t n, CMundo* mundo) {
    if (!a || !b || !huecos) {
        return true;
    }
    const float radio = DarRadioTropa(a);
    const auto pasillo = Pasillo(a->DarPosicion2D(), b->DarPosicion2D(), radio);
    for (int32_t i = 0; i < n; i++) {
        // Troop b stands at the corridor's end and would block its own approach, so its entry is
        // passed over.
        if (huecos[i].idEnemigo == b->DarHandle()) {
            continue;
        }
        const CTropa* tropa = BuscarTropaViva(mundo, huecos[i].idEnemigo);
        if (tropa && CirculoTocaPoligono(pasillo.data(), static_cast<int>(pasillo.size()),
                                         tropa->DarPosicion2D(), radio)) {
            return false;
        }
    }
    return true;
}

// Follows the cells between both entities and reports the first with the impassable wall flag. The
// early check for a map without walls saves the walk altogether.
bool LineaCruzaMuralla(const CEnte* a, const CEnte* b, CMapaLogico& mapa) {
    if (!a || !b || !HayMurallas(&mapa)) {
        return false;
    }
    CIteradorLinea linea;
    // Both ends are clamped to the map because the loop reads the cells' words without a bounds
    // check.
    static_cast<void>(linea.Init(CeldaAjustada(mapa, a->DarPosicion2D()),
                                 CeldaAjustada(mapa, b->DarPosicion2D())));
    TCelda celda;
    linea.Primero(&celda);
    do {
        if (mapa.DarPalabra(celda.x, celda.z, false) & FLAG_MURALLA_IMPASABLE) {
            return true;
        }
    } while (linea.Siguiente(&celda));
    return false;
}

bool PuntoDentroFortalezaYTropaFuera(const CTropa* tropa, const TVector2D& punto) {
    const CMapaLogico* mapa = tropa ? tropa->DarMapa() : nullptr;
    return mapa && EnFortaleza(*mapa, punto) && !EnFortaleza(*mapa, tropa->DarPosicion2D());
}

// Replaces the point inside a fortress with one the troop can attack from. If the troop may enter,
// the point stays and the result is true. Otherwise it takes the nearest fortress member, and for
// a wall it looks for a free place 10 units in front. False means there is no fortress at the
// point or no member to go for.
bool BuscarPuntoAsaltoFortaleza(const TAsaltoFortaleza& peticion) {
    CTropa* tropa = peticion.tropa;
    TVector2D* punto = peticion.punto;
    if (!tropa || !punto || !peticion.mapa) {
        return false;
    }
    CMapaLogico& mapa = *peticion.mapa;
    const CFortaleza* fortaleza = mapa.DarFortalezaEnPunto(*punto);
    if (!fortaleza) {
        return false;
    }
    if (PuedeEntrarFortaleza(fortaleza, CAccesoTropaIA(tropa))) {
        return true;
    }
    const CEstructura* miembro = DarMiembroFortalezaCercano(fortaleza, tropa);
    if (!miembro) {
        return false;
    }
    const TVector2D posicionMiembro = miembro->DarPosicion2D();
    // The fallback when the member is no wall or no line in front of it is free: the point becomes
    // the member's position as given for this troop. It leaves the reserved places alone.
    auto frenteMiembro = [&] {
        int idMuralla = -1;
        miembro->DarPosicion(tropa, punto, &idMuralla);
        return true;
    };
    const CMuralla* muralla = mapa.DarMurallaEnPunto(posicionMiembro, false);
    if (!muralla) {
        return frenteMiembro();
    }
    TVector2D desplazamiento = CrearVector2D(-kDistanciaAsalto * std::cos(muralla->orientacion),
                                             -kDistanciaAsalto * std::sin(muralla->orientacion));
    // The wall's orientation alone does not tell which side is outside. If the first end point
    // lies in a fortress interior, the opposite side is used: for orientation 0 that turns (-10,
    // 0) into (10, 0).
    if (EnFortaleza(mapa, posicionMiembro.Sumar(desplazamiento))) {
        desplazamiento = desplazamiento.Escalar(-1.0f);
    }
    const TVector2D destino = DarDestinoTropa(tropa);
    // A troop already bound for a place within 8 units of the ideal point keeps its destination,
    // so repeated calls do not keep sending it elsewhere.
    if (Distancia2Puntos(destino, posicionMiembro.Sumar(desplazamiento)) <=
        kDistancia2DestinoAsalto) {
        *punto = destino;
        return true;
    }
    TClaseMovimiento clase;
    static_cast<void>(DarClaseMovimientoTropa(tropa, &clase));
    TVector2D candidato;
    if (!BuscarPosicionGirando(posicionMiembro, desplazamiento, kDistanciaAsalto, kGiroAsalto,
                               &candidato, clase, mapa, true)) {
        return frenteMiembro();
    }
    *punto = candidato;
    CMundo* mundo = tropa->DarMundo();
    if (mundo) {
        CLista<int32_t> handles;
        handles.Anyadir(tropa->DarHandle());
        CListaPuntosPlan puestos;
        const TOpcionesPlan opciones{0, nullptr, 1.0f, 1.0f, peticion.reservados, 0.0f, 1.0f};
        // The group planner is asked to place this one troop at the candidate, with the reserved
        // places in its options. If it returns no place, the candidate itself stands.
        static_cast<void>(mundo->DarPlanificadorGrupos().PlanificarTropas(
            {candidato.x, candidato.z, -1}, &handles, &puestos, &opciones));
        if (const auto* puesto = puestos.DarCabeza()) {
            *punto = CrearVector2D(puesto->elemento.x, puesto->elemento.z);
        }
    }
    // The first reservation made at the member's position is moved to the point finally chosen, so
    // this must come after the planner's answer. The comparison is exact and finds only an
    // unaltered copy of that position.
    for (auto* nodo = peticion.reservados ? peticion.reservados->DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        if (nodo->elemento.x == posicionMiembro.x && nodo->elemento.z == posicionMiembro.z) {
            nodo->elemento.x = punto->x;
            nodo->elemento.z = punto->z;
            break;
        }
    }
    return true;
}

// Lists the troop's position and then the route nodes ahead of it, in walking order, until one
// lies farther than distancia in a straight line. That far node is included and makes the result
// true. False with points in the list means the route ran out first. An invalid distance returns
// before the list is cleared.
bool PuntosRutaPorDelante(const CTropa* tropa, float distancia, CLista<TVector2D>* puntos,
                          bool* alFinal) {
    if (!(distancia > 0.0f) || !puntos) {
        return false;
    }
    puntos->Vaciar();
    if (alFinal) {
        *alFinal = false;
    }
    const CCerebroTropa* cerebro = tropa ? tropa->DarCerebro() : nullptr;
    const CRuta* ruta = cerebro ? cerebro->DarRuta() : nullptr;
    if (!ruta || ruta->DarNumNodos() == 0) {
        return false;
    }
    const TVector2D posicion = tropa->DarPosicion2D();
    puntos->Anyadir(posicion);
    const int32_t paso = cerebro->VaAdelante() ? 1 : -1;
    const int32_t ultimo = ruta->DarNumNodos() - 1;
    const int32_t hasta = paso > 0 ? ultimo : 1;
    bool lejos = false;
    // Multiplying both sides by paso lets one condition serve both directions. Going back from
    // node 3, paso is -1 and hasta is 1, so -3, -2 and -1 pass the test and 0 ends it: nodes 3, 2
    // and 1 are visited.
    for (int32_t i = cerebro->DarNodoActual(); !lejos && i * paso <= hasta * paso; i += paso) {
        const TNodoRuta* nodo = ruta->DarNodo(i);
        // Nodes within 0.01 of the troop are left out, since the squared limit is 0.0001; they
        // would start the list with a segment of almost no length.
        if (!nodo || Distancia2Puntos(nodo->punto, posicion) <= 0.0001f) {
            continue;
        }
        puntos->Anyadir(nodo->punto);
        lejos = Distancia2Puntos(nodo->punto, posicion) > distancia * distancia;
    }
    const TNodoRuta* final = ruta->DarNodo(ultimo);
    if (alFinal && final) {
        *alFinal = MismoPunto(puntos->DarCola()->elemento, final->punto);
    }
    return lejos;
}

// Measures along the points up to the first segment that comes within distancia of the troop. For
// (0, 0), (10, 0), (10, 10), a troop at (12, 8) and distancia 3, the first segment is too far away
// and the second is nearest at (10, 8), so the length is 10 + 8 = 18. On false neither output is
// written.
bool DistanciaRutaHastaRadio(const CTropa* tropa, float distancia, const CLista<TVector2D>& puntos,
                             float* longitud, bool* ultimo) {
    if (!tropa || !longitud || !(distancia > 0.0f) || puntos.DarNumElementos() < 2) {
        return false;
    }
    const TVector2D centro = tropa->DarPosicion2D();
    // The end is compared by position, not by node, so an earlier segment that finishes on the
    // same point also sets *ultimo.
    const TVector2D& final = puntos.DarCola()->elemento;
    float recorrido = 0.0f;
    for (const auto* nodo = puntos.DarCabeza(); nodo->siguiente; nodo = nodo->siguiente) {
        const TVector2D& p = nodo->elemento;
        const TVector2D& q = nodo->siguiente->elemento;
        TVector2D cercano;
        if (SegmentoCercaDePunto2D(centro, p, q, distancia * distancia, &cercano)) {
            *longitud = recorrido + cercano.Diferencia(p).Modulo();
            if (ultimo) {
                *ultimo = MismoPunto(q, final);
            }
            return true;
        }
        recorrido += q.Diferencia(p).Modulo();
    }
    return false;
}

// Splits the route's length at the place nearest to the point. For (0, 0), (10, 0), (10, 10) and a
// point nearest to (10, 4), t is 0.4 on the second segment: antes is 10 + 4 = 14 and despues is 6.
// Both are 0 without a route or a segment.
void LongitudesRutaAntesYDespues(const CRuta* ruta, const TVector2D& punto, float* antes,
                                 float* despues) {
    if (!antes || !despues) {
        return;
    }
    *antes = 0.0f;
    *despues = 0.0f;
    if (!ruta) {
        return;
    }
    // The nearest node found below belongs to this local copy, so the copy has to live until the
    // loop has compared its nodes with it.
    CLista<TVector2D> polilinea;
    ruta->CopiarPuntos(&polilinea);
    TPuntoPolilinea cercano;
    if (!PuntoMasCercanoEnPolilinea(punto, &polilinea, &cercano) || !cercano.nodo->anterior) {
        return;
    }
    // The nearest segment ends at cercano.nodo; t runs from its first point.
    const TNodoLista<TVector2D>* fin = cercano.nodo;
    bool pasado = false;
    for (const auto* nodo = polilinea.DarCabeza(); nodo->siguiente; nodo = nodo->siguiente) {
        const float largo = nodo->siguiente->elemento.Diferencia(nodo->elemento).Modulo();
        if (nodo->siguiente == fin) {
            *antes += cercano.t * largo;
            *despues += (1.0f - cercano.t) * largo;
            pasado = true;
        } else {
            *(pasado ? despues : antes) += largo;
        }
    }
}

bool HayEspacioDetras(const CTropa* tropa, float distancia, TVector2D* x) {
    // The cast picks the CEnte overload. Without it the call would resolve to this same function
    // and recurse without end.
    return HayEspacioDetras(static_cast<const CEnte*>(tropa), distancia, x);
}

// Looks for a reachable point at distancia directly behind the entity and leaves it in *x. If the
// check cannot be made, for lack of an output, a map or a working search, the answer is true and
// *x is not written.
bool HayEspacioDetras(const CEnte* ente, float distancia, TVector2D* x) {
    const CMapaLogico* mapa = ente ? ente->DarMapa() : nullptr;
    CBusquedaCamino busqueda;
    if (!x || !mapa || busqueda.Init(mapa) != 0) {
        return true;
    }
    const TVector2D desde = ente->DarPosicion2D();
    const float detras = ente->DarAngulo() + std::numbers::pi_v<float>;
    const TVector2D hasta =
        desde.Sumar(CrearVector2D(distancia * std::cos(detras), distancia * std::sin(detras)));
    // The fixed masks and variant 0 are used for every entity, so the answer does not depend on
    // the movement class of the one asking.
    return busqueda.BuscarPuntoAlcanzable(desde, hasta, kMascaraCasillaDetras,
                                          kMascaraTerrenoDetras, 0, x, kSinTope, nullptr, 0);
}
