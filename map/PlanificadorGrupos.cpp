// The planner's life, how it reads its troops, the tests every plan shares, and the ordered
// plan that hands a destination to the open-field or the wall planner.
#include "map/PlanificadorGrupos.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/AccesoFortaleza.h"
#include "map/BuscadorRutaMuralla.h"
#include "map/BusquedaCamino.h"
#include "map/ZonaAlcanzable.h"
#include "movement/MovimientoTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// A troop that carries others on a machine: an assault tower.
bool Atraca(const CTropa* tropa) { return tropa->TieneContenedor() && tropa->DarIdMaquina() != -1; }

constexpr float kRadioOcupacionDefecto = 2.0f;
// How far around a point another troop's footprint counts as standing on it.
constexpr float kHolguraOcupacion = 1.7f;
constexpr int kCasillasOcupacion = 8;
// Terrain bit 7 (walls) is never open-field ground.
constexpr uint32_t kTerrenoMuralla = 1u << MURALLA;
constexpr uint32_t kSinTope = 0xFFFFFFFFu;
// Far past any map, and small enough that cells and windows around it fit an int.
constexpr float kLimiteCoordenada = 1.0e6f;

// The radius arrives already squared, and a point exactly on it counts as inside.
bool DentroDeRadio(const TPuntoPlan& a, const TVector2D& b, float radio2) {
    float dx = a.x - b.x;
    float dz = a.z - b.z;
    return dx * dx + dz * dz <= radio2;
}

bool HayPuntoEnLista(const CListaPuntosPlan* lista, const TVector2D& punto, float radio2) {
    for (auto* nodo = lista ? lista->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (DentroDeRadio(nodo->elemento, punto, radio2)) {
            return true;
        }
    }
    return false;
}

}  // namespace

int ClaseTamanyo(float a, float b) {
    float m = std::fmax(a, b);
    if (m <= 1.4f) {
        return 0;
    }
    return m <= 2.4f ? 1 : 2;
}

bool EsPuntoPlanificable(float x, float z) {
    // Not a number fails both comparisons.
    return std::fabs(x) <= kLimiteCoordenada && std::fabs(z) <= kLimiteCoordenada;
}

// Makes the footprint square: 1.0 by 2.0 becomes 2.4 by 2.4. Scattering matters only in class 2,
// where the side is 4.4 instead of 3.5. Each side given falls back into its own class, so
// normalising twice changes nothing.
void NormalizarTamanyo(float* a, float* b, bool desordenada) {
    static const float kLados[] = {1.4f, 2.4f, 3.5f};
    int clase = ClaseTamanyo(*a, *b);
    float lado = clase == 2 && desordenada ? 4.4f : kLados[clase];
    *a = lado;
    *b = lado;
}

// --- life ---

int CPlanificadorGrupos::Init(CMapaLogico* nuevoMapa, CMundo* nuevoMundo) {
    // Frees the searches of an earlier start before new ones are made. It also forgets the
    // caller's list, so PonerListaLlamador has to come after Init.
    End();
    rutaMuralla = new (std::nothrow) CBuscadorRutaMuralla;
    busqueda = new (std::nothrow) CBusquedaCamino;
    // If either allocation failed the status is 1, and the End below frees whichever search was
    // made.
    int resultado = rutaMuralla && busqueda ? rutaMuralla->Init(nuevoMapa) : 1;
    if (resultado == 0) {
        resultado = busqueda->Init(nuevoMapa);
    }
    if (resultado != 0) {
        End();
        return resultado;
    }
    // Map and world are kept only once both searches have started; after a failure they stay null
    // and inicializado stays false, which makes PlanificarOrdenado refuse to plan.
    mapa = nuevoMapa;
    mundo = nuevoMundo;
    listaLlamador = nullptr;
    listaTrabajo = nullptr;
    rumbo = 0.0f;
    inicializado = true;
    return 0;
}

// Can be called repeatedly, as Init and the destructor do, because each deleted pointer is nulled.
// The lists, map and world belong to others and are only forgotten. The heading keeps its last
// value until the next Init.
void CPlanificadorGrupos::End() {
    delete rutaMuralla;
    rutaMuralla = nullptr;
    delete busqueda;
    busqueda = nullptr;
    camino.Vaciar();
    tropas.End();
    listaLlamador = nullptr;
    listaTrabajo = nullptr;
    mapa = nullptr;
    mundo = nullptr;
    inicializado = false;
}

// --- troops ---

CTropa* CPlanificadorGrupos::DarTropaMiembro(const TMiembroGrupo& miembro) const {
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(miembro.handle) : nullptr;
    if (!ente) {
        return nullptr;
    }
    if (miembro.tipo == MIEMBRO_TROPA) {
        return ente->ComoTropa();
    }
    // A soldier stands for his troop; a kind that is neither of the two gives null even when the
    // handle resolves.
    CUnidad* unidad = miembro.tipo == MIEMBRO_UNIDAD ? ente->ComoUnidad() : nullptr;
    return unidad ? unidad->DarTropa() : nullptr;
}

bool CPlanificadorGrupos::LeerTropas(const TOpcionesPlan* opciones) {
    tropas.End();
    // No list is an empty plan, not an error; false is kept for a failed insertion.
    if (!listaTrabajo) {
        return true;
    }
    for (auto* nodo = listaTrabajo->DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = DarTropaMiembro(nodo->elemento);
        // Members that no longer resolve are skipped, so from here on an index means a place in
        // tropas and not in the caller's list.
        if (!tropa) {
            continue;
        }
        TTropaPlan leida;
        LeerTropa(tropa, opciones, &leida);
        if (tropas.Insertar(leida, -1) != 0) {
            return false;
        }
    }
    return true;
}

void CPlanificadorGrupos::LeerTropa(CTropa* tropa, const TOpcionesPlan* opciones,
                                    TTropaPlan* leida) const {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    const CDefFormacion* formacion = tropa->DarFormacion();
    leida->tropa = tropa;
    leida->handle = tropa->DarHandle();
    // The troop's own position is the starting value and holds when the option is off or the troop
    // has no movement.
    leida->punto = tropa->DarPosicion2D();
    // Without the option the wall section stays -1 and the gate flag false, even for a troop
    // standing on a wall.
    if (TieneOpcion(opciones, OPCION_PLAN_CENTRO_FORMACION) && movimiento) {
        movimiento->DarCentroFormacion(&leida->punto);
        leida->idMuralla = movimiento->DarIdMuralla();
        leida->enPuerta = movimiento->EstaEnPuerta();
    }
    leida->ancho = tropa->DarAnchoFormacion();
    leida->fondo = tropa->DarFondoFormacion();
    leida->desordenada = formacion && (formacion->flags & FLAG_DISTRIBUCION_DESORDENADA) != 0;
    // A troop without movement gets an empty cell mask, and its terrain mask holds the wall bit
    // alone.
    leida->clase.mascaraCasilla = movimiento ? movimiento->DarMascaraCasillas() : 0;
    leida->clase.mascaraTerreno =
        (movimiento ? movimiento->DarMascaraTerrenos() : 0) | kTerrenoMuralla;
    leida->clase.variante = EsTropaGrande(tropa) ? 1 : 0;
    leida->civilizacion = tropa->DarCivilizacion();
    leida->clave = DarClaveFila(tropa, opciones);
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    leida->centrar = tipo && (tipo->flags2 & FLAG_CENTRAR_EN_DISTRIBUCION) != 0;
    leida->conMaquina = tropa->DarIdMaquina() != -1;
    leida->carga1 = tropa->EsCategoriaCarga1();
    leida->formacionMuralla = DarFormacionMuralla(tropa) != nullptr;
    leida->anchoMuralla = DarAnchoMuralla(tropa);
    leida->variosTramos = NecesitaVariosTramos(tropa);
}

// Looks for the key in three places: the options' list, where the first matching base wins, then
// the side's group order for the type, and finally 0.
int32_t CPlanificadorGrupos::DarClaveFila(const CTropa* tropa,
                                          const TOpcionesPlan* opciones) const {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    if (!tipo) {
        return 0;
    }
    for (auto* nodo = opciones && opciones->clavesFila ? opciones->clavesFila->DarCabeza()
                                                        : nullptr;
         nodo; nodo = nodo->siguiente) {
        // Compares pointers, not letters, which works because base names are interned; a key built
        // from another copy of the same text would not match. A type without a base skips the
        // list.
        if (tipo->base && nodo->elemento.base == tipo->base) {
            return nodo->elemento.clave;
        }
    }
    CCivilizacion* civilizacion = tropa->DarCivilizacion();
    const int32_t* valor = civilizacion ? civilizacion->DarOrdenGrupo(tipo) : nullptr;
    return valor ? *valor : 0;
}

const CDefFormacion* CPlanificadorGrupos::DarFormacionMuralla(const CTropa* tropa) {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    return tipo ? tipo->DarFormacionMuralla() : nullptr;
}

// Counts rows of soldiers and multiplies by the row spacing. With 20 soldiers, a maximum of 12, 4
// per row and a spacing of 1.5, 12 / 4 gives 3 rows and a length of 4.5. Soldiers above the
// maximum add no length; NecesitaVariosTramos reports them.
float CPlanificadorGrupos::DarAnchoMuralla(const CTropa* tropa) {
    const CDefFormacion* formacion = DarFormacionMuralla(tropa);
    if (!formacion) {
        return 0.0f;
    }
    int32_t unidades = tropa->DarNumUnidadesFormacion();
    // A formation whose function gives no soldiers a row still stands one per row.
    int32_t porFila = std::max(formacion->EvaluarFuncion(unidades), 1);
    // The division is done in floats and rounded up so that a partly filled row takes full space:
    // 10 soldiers at 4 per row need 3 rows.
    float filas = std::ceil(static_cast<float>(std::min(formacion->maximoUnidades, unidades)) /
                            static_cast<float>(porFila));
    return static_cast<float>(static_cast<int32_t>(filas)) * formacion->amplitudF;
}

bool CPlanificadorGrupos::NecesitaVariosTramos(const CTropa* tropa) {
    const CDefFormacion* formacion = DarFormacionMuralla(tropa);
    return formacion && tropa->DarNumUnidadesFormacion() > formacion->maximoUnidades;
}

// Searches the troops of the current plan, so the answer means something only after LeerTropas.
bool CPlanificadorGrupos::EsDelGrupo(const CEnte* ente) const {
    for (int i = 0; i < tropas.DarNumElementos(); i++) {
        if (tropas[i].handle == ente->DarHandle()) {
            return true;
        }
    }
    return false;
}

// --- shared tests ---

bool CPlanificadorGrupos::EsTransitablePara(const TTropaPlan& tropa,
                                           const TVector2D& punto) const {
    // The map is used without a null test, so the planner must have been started; EsPuntoValido
    // gets here only after DentroDelMapa has confirmed a map.
    return mapa->EsPuntoTransitable(punto, tropa.clase.mascaraCasilla, tropa.clase.mascaraTerreno,
                                    tropa.clase.variante != 0);
}

// Only the yes or no matters: the path found goes into the shared scratch list, which each search
// reuses. While zonaDestino is set, a has to be the destination.
bool CPlanificadorGrupos::HayCamino(const TTropaPlan& tropa, const TVector2D& a,
                                    const TVector2D& b) {
    if (zonaDestino && zonaDestino->Excluye(a, tropa.clase, b)) {
        return false;
    }
    const bool hay = busqueda->BuscarCamino(a, b, &camino, tropa.clase.mascaraCasilla,
                                            tropa.clase.mascaraTerreno, tropa.clase.variante,
                                            kSinTope, nullptr, 0);
    // The area is explored only after a search has failed, so plans whose points are all reachable
    // never pay for it.
    if (!hay && zonaDestino) {
        zonaDestino->Explorar(*mapa, a, tropa.clase);
    }
    return hay;
}

// The far edges are excluded: on a map 100 wide, x = 99.9 is inside and 100 is not. Without a map
// no point is inside.
bool CPlanificadorGrupos::DentroDelMapa(const TVector2D& punto) const {
    return mapa && punto.x >= 0.0f && punto.z >= 0.0f &&
           punto.x < static_cast<float>(mapa->DarAncho()) &&
           punto.z < static_cast<float>(mapa->DarAlto());
}

// One troop that cannot use the point is enough to reject it. With no troops read, being inside
// the map is sufficient.
bool CPlanificadorGrupos::EsPuntoValido(const TPuntoPlan& punto) const {
    TVector2D p = CrearVector2D(punto.x, punto.z);
    if (!DentroDelMapa(p)) {
        return false;
    }
    for (int i = 0; i < tropas.DarNumElementos(); i++) {
        // A wall point takes a troop that stands on the walkway, or an assault tower, which
        // docks against the wall there.
        bool vale = punto.etiqueta == -1 ? EsTransitablePara(tropas[i], p)
                                         : tropas[i].formacionMuralla || Atraca(tropas[i].tropa);
        if (!vale) {
            return false;
        }
    }
    return true;
}

bool CPlanificadorGrupos::EstaPuntoOcupado(const TPuntoPlan& punto,
                                          const CCivilizacion* civilizacion,
                                          const CListaPuntosPlan* reservados,
                                          const CListaPuntosPlan* otros, float radio) const {
    TVector2D p = CrearVector2D(punto.x, punto.z);
    CListaEntes cubren;
    mapa->BuscarTropasQueCubrenPunto(p, &cubren, kHolguraOcupacion, kHolguraOcupacion,
                                     kCasillasOcupacion, kCasillasOcupacion, punto.etiqueta);
    for (auto* nodo = cubren.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEnte* ente = nodo->elemento;
        const CCivilizacion* suya = ente->DarCivilizacion();
        // The group's own troops are passed over and so are hostile ones; an entity without a side
        // cannot be hostile and therefore holds the point.
        if (!EsDelGrupo(ente) && !(suya && suya->EsHostilA(civilizacion))) {
            return true;
        }
    }
    // Only a negative radius asks for the default of 2; zero is kept and matches just the
    // identical point. The lists are tested with the squared radius, 4 by default, and either may
    // be null.
    float r = radio < 0.0f ? kRadioOcupacionDefecto : radio;
    return HayPuntoEnLista(reservados, p, r * r) || HayPuntoEnLista(otros, p, r * r);
}

// Distance grows with the root of t, so each step of 1 in t adds the same area and the points stay
// evenly dense. One full turn adds 1.38 x 2 pi / 4, about 2.17, to the distance. A negative t has
// no root.
TVector2D CPlanificadorGrupos::PuntoEnEspiral(const TVector2D& centro, float t) {
    float raiz = std::sqrt(t);
    float d = raiz * 1.38f;
    float angulo = 4.0f * raiz;
    return CrearVector2D(centro.x + d * std::cos(angulo), centro.z + d * std::sin(angulo));
}

TVector2D CPlanificadorGrupos::DarPuntoEspiral(const TVector2D& centro, int i) const {
    // The shift of 1.7 keeps the first point off the centre: i = 0 gives a root of about 1.30 and
    // a distance of about 1.80, and i = 1 a distance of about 2.27.
    TVector2D punto = PuntoEnEspiral(centro, static_cast<float>(i) + 1.7f);
    // A planner never started has no map to keep the point inside.
    if (mapa) {
        mapa->AjustarPunto(&punto);
    }
    return punto;
}

void CPlanificadorGrupos::GenerarEspiral(const TVector2D& centro, int n,
                                         CListaPuntosPlan* lista) const {
    // Points are added behind what the list already holds; a count of zero or less adds none.
    for (int i = 0; i < n; i++) {
        TVector2D punto = DarPuntoEspiral(centro, i);
        lista->Anyadir(TPuntoPlan{punto.x, punto.z, -1});
    }
}

TVector2D CPlanificadorGrupos::DarCentroTropas() const {
    TVector2D suma;
    int n = tropas.DarNumElementos();
    for (int i = 0; i < n; i++) {
        suma = suma.Sumar(tropas[i].punto);
    }
    // Guards the division when no troop was read. The points averaged are those LeerTropa chose,
    // so they are formation centres when the options ask for that.
    return n > 0 ? suma.Escalar(1.0f / static_cast<float>(n)) : suma;
}

// Resolves the given list itself and does not look at tropas, so it can be called before a plan
// has read its troops.
int32_t CPlanificadorGrupos::DarCivilizacionGrupo(const CListaMiembros* lista) const {
    for (auto* nodo = lista ? lista->DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        CTropa* tropa = DarTropaMiembro(nodo->elemento);
        if (tropa && tropa->DarCivilizacion()) {
            return tropa->DarCivilizacion()->DarJugador();
        }
    }
    return -1;
}

// --- plans ---

float CPlanificadorGrupos::PlanificarTropas(const TDestinoPlan& destino,
                                            const CLista<int32_t>* handles,
                                            CListaPuntosPlan* resultado,
                                            const TOpcionesPlan* opciones) {
    // This list lives on the stack while listaLlamador points to it, so the pointer must not
    // outlive the call. It also replaces a list set earlier with PonerListaLlamador. Null handles
    // give an empty plan.
    CListaMiembros miembros;
    for (auto* nodo = handles ? handles->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        miembros.Anyadir(TMiembroGrupo{nodo->elemento, MIEMBRO_TROPA});
    }
    listaLlamador = &miembros;
    float r = Planificar(destino, resultado, opciones);
    listaLlamador = nullptr;
    return r;
}

float CPlanificadorGrupos::Planificar(const TDestinoPlan& destino, CListaPuntosPlan* resultado,
                                      const TOpcionesPlan* opciones) {
    resultado->Vaciar();
    // The caller's list is used up here: it becomes the working list and is dropped afterwards, so
    // a second call without a new PonerListaLlamador plans no troops. LeerTropas, further down,
    // reads only the working list.
    listaTrabajo = listaLlamador;
    listaLlamador = nullptr;
    bool puerta = destino.idMuralla != -1 && mapa && mapa->EsPuertaMuralla(destino.idMuralla);
    float r = PlanificarOrdenado(destino, resultado, puerta, opciones);
    listaTrabajo = nullptr;
    return r;
}

float CPlanificadorGrupos::PlanificarOrdenado(const TDestinoPlan& destino,
                                              CListaPuntosPlan* resultado, bool puerta,
                                              const TOpcionesPlan* opciones) {
    resultado->Vaciar();
    // The troops are read last, once the planner is known to be started and the destination in
    // range. Zero is also a valid heading, so a refused plan is recognised by its empty result.
    if (!inicializado || !EsPuntoPlanificable(destino.x, destino.z) || !LeerTropas(opciones)) {
        return 0.0f;
    }
    // With the handle order the troops are planned sorted, each inserted before the first whose
    // handle is not smaller; orden[i] is where the caller's i-th troop ends up.
    int n = tropas.DarNumElementos();
    CVectorDinamico<int> orden;
    // A single troop needs no sorting, and then the restoring step below is skipped as well.
    bool porHandle = TieneOpcion(opciones, OPCION_PLAN_POR_HANDLE) && n > 1;
    if (porHandle && !OrdenarPorHandle(&orden)) {
        return 0.0f;
    }
    CVectorDinamico<TPuntoPlan> puntos;
    float r = 0.0f;
    if (destino.idMuralla == -1) {
        r = PlanificarCampoAbierto(destino, &puntos, opciones);
    } else {
        PlanificarMuralla(destino, &puntos, puerta, opciones);
    }
    // Has to run before the points are handed out, since the caller matches them to troops by
    // position.
    if (porHandle && !DeshacerOrden(orden, &puntos)) {
        return 0.0f;
    }
    // The result is filled only at the end, so each early return above leaves it empty.
    for (int i = 0; i < puntos.DarNumElementos(); i++) {
        resultado->Anyadir(puntos[i]);
    }
    return r;
}

// Handles 7, 3, 5 are sorted to 3, 5, 7; origen, the old index at each new place, becomes 1, 2, 0,
// and orden, its inverse, becomes 2, 0, 1. Equal handles end up in reverse of their listed order.
bool CPlanificadorGrupos::OrdenarPorHandle(CVectorDinamico<int>* orden) {
    CVectorDinamico<TTropaPlan> ordenadas;
    CVectorDinamico<int> origen;
    for (int i = 0; i < tropas.DarNumElementos(); i++) {
        int j = 0;
        while (j < ordenadas.DarNumElementos() && ordenadas[j].handle < tropas[i].handle) {
            j++;
        }
        if (ordenadas.Insertar(tropas[i], j) != 0 || origen.Insertar(i, j) != 0) {
            return false;
        }
    }
    // Gives orden its full length first, because the next loop writes its entries out of sequence.
    for (int i = 0; i < origen.DarNumElementos(); i++) {
        if (orden->Insertar(0, -1) != 0) {
            return false;
        }
    }
    // tropas is overwritten only after all insertions have succeeded, so a failure leaves the
    // troops as they were read.
    for (int j = 0; j < origen.DarNumElementos(); j++) {
        (*orden)[origen[j]] = j;
        tropas[j] = ordenadas[j];
    }
    return true;
}

// Expects no more points than troops, since both are copied by the same index. The copies are
// needed because the loop below reads places it may already have overwritten.
bool CPlanificadorGrupos::DeshacerOrden(const CVectorDinamico<int>& orden,
                                        CVectorDinamico<TPuntoPlan>* puntos) {
    CVectorDinamico<TPuntoPlan> planificados;
    CVectorDinamico<TTropaPlan> leidas;
    for (int i = 0; i < puntos->DarNumElementos(); i++) {
        if (planificados.Insertar((*puntos)[i], -1) != 0 || leidas.Insertar(tropas[i], -1) != 0) {
            return false;
        }
    }
    // Continuing the example of handles 7, 3, 5 with orden 2, 0, 1: the caller's first troop takes
    // planned point 2, the second point 0 and the third point 1. The troops move along with the
    // points, so an index names the same troop in both. With no points planned nothing is moved.
    for (int i = 0; i < orden.DarNumElementos() && orden[i] < planificados.DarNumElementos();
         i++) {
        (*puntos)[i] = planificados[orden[i]];
        tropas[i] = leidas[orden[i]];
    }
    return true;
}
