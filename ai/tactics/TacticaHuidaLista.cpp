/*
 * Leads one troop to a destination along a route of map regions, with its followers behind it, and
 * steers it round enemies on the way. Each update plans the route if needed, drops the regions
 * already passed, lays a window round the leader and its next regions, and from time to time lists
 * the enemies inside. With none listed the leader walks and waits for its followers; otherwise it
 * follows a cell path searched within the window. Init must come first, and the timers are
 * compared with the update counter by equality, so they have to be set and saved together with it.
 */
#include "ai/tactics/TacticaHuidaLista.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "ai/analysis/AreaBusqueda.h"
#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/analysis/PlanMovimiento.h"
#include "ai/groups/ListaRegistros.h"
#include "base/Archivo.h"
#include "base/Texto.h"
#include "map/BusquedaRegiones.h"
#include "map/GestorCaminos.h"
#include "map/IRenderContext.h"
#include "map/PlanificadorGrupos.h"
#include "script/ArgumentosScript.h"
#include "script/ValorScript.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

const char kNombreTacticaHuidaLista[] = "CTacticaHuidaLista";

namespace {

// Moves of the flight: bits 0x1 and 0x10.
constexpr uint32_t kOpcionesMoverHuida = 17;
// Updates between follower orders, between enemy scans and between cell searches.
constexpr int32_t kPeriodoSeguidores = 10;
constexpr int32_t kPeriodoExploracion = 10;
constexpr int32_t kPeriodoPeligro = 3;
// The leader arrives within 5 cells of the target; followers keep within 15 of the leader.
constexpr float kDistanciaLlegada2 = 25.0f;
constexpr float kDistanciaSeguidores2 = 225.0f;
// How far the next route centres may stretch the window before it is squared.
constexpr float kEstiramientoCaja = 20.0f;
// How many of the route's first regions are looked at for the leader's cell.
constexpr int kRegionesPasadas = 5;
// Bytes of a route entry's presence flag: the least an entry takes in a save.
constexpr int64_t kBytesMinimosRegion = 1;

// The cell of a point, truncated towards zero.
TCasilla Casilla(const TVector2D& punto) {
    return TCasilla{int32_t(punto.x), int32_t(punto.z)};
}

// Gives the cell's corner, not its centre; truncating the point again returns the same cell.
TVector2D PuntoCasilla(const TCasilla& casilla) {
    return CrearVector2D(float(casilla.x), float(casilla.y));
}

// Steps of a cell path aim at the middle of the cell: cell 12 gives 12.5.
TVector2D CentroCeldaCamino(const TCelda& celda) {
    return CrearVector2D(float(celda.x) + 0.5f, float(celda.z) + 0.5f);
}

// The search class of a troop's cell paths and region routes: wall cells blocked, wall terrain
// open.
TClaseMovimiento ClaseBusqueda(TClaseMovimiento clase) {
    // A set bit forbids in both masks, so the wall flag is added to the cell mask and the wall's
    // bit is cleared from the terrain mask. The class arrives by value, and the caller's masks
    // stay as they were.
    clase.mascaraCasilla |= FLAG_MURALLA_IMPASABLE;
    clase.mascaraTerreno &= ~(1u << MURALLA);
    return clase;
}

// Widens one side of the box towards the value, to no more than kEstiramientoCaja from the other.
void EstirarEje(float valor, float* bajo, float* alto) {
    // With the box at 100 to 100, a value of 130 moves the high side to 120 only. A following 90
    // then changes nothing, because the low side may not go below 120 - 20. The first value given
    // therefore has the first claim on the room.
    if (valor < *bajo) {
        *bajo = std::max(valor, *alto - kEstiramientoCaja);
    } else if (valor > *alto) {
        *alto = std::min(valor, *bajo + kEstiramientoCaja);
    }
}

// Sets the side to exactly the window's around its centre.
void CuadrarEje(float* bajo, float* alto) {
    // The stretched box only decides where the window is centred. A box from 100 to 120 gives a
    // centre of 110, so a leader at 100 looks further ahead than behind but stays within 10 of the
    // centre on this axis.
    const float centro = (*bajo + *alto) * 0.5f;
    const float mitad = float(CTacticaHuidaLista::kLadoVentana) * 0.5f;
    *bajo = centro - mitad;
    *alto = centro + mitad;
}

// Clips one axis of the window to the map's side.
void RecortarEje(int32_t lado, int32_t* inicio, int32_t* tamanyo) {
    // A start of -5 with size 40 becomes 0 with 35. On a side of 100, a start of 80 leaves 20, and
    // a start of 110 leaves 0 rather than a negative size.
    if (*inicio < 0) {
        *tamanyo += *inicio;
        *inicio = 0;
    }
    *tamanyo = std::max(std::min(*tamanyo, lado - *inicio), 0);
}

// The low edges belong to the box and the high edges do not.
bool EnCaja(const TCajaHuida& caja, const TVector2D& punto) {
    return punto.x >= caja.x0 && punto.x < caja.x1 && punto.z >= caja.z0 && punto.z < caja.z1;
}

void QuitarId(CLista<int32_t>* lista, int32_t id) {
    lista->QuitarNodo(lista->Buscar(id));
}

// A count of ids, then each; a count the bytes left cannot hold fails the load.
void SerializarIds(CArchivo* archivo, int* resultado, CLista<int32_t>* lista) {
    SerializarListaRegistros(archivo, resultado, lista, sizeof(int32_t),
                             [archivo](int32_t* id) { return archivo->SerializarEntero32(id); });
}

void SerializarCasilla(CArchivo* archivo, int* resultado, TCasilla* casilla) {
    SerializarSiOk32(archivo, nullptr, resultado, &casilla->x);
    SerializarSiOk32(archivo, nullptr, resultado, &casilla->y);
}

// After a first error the value is neither read nor written, so the error reaches the caller
// unchanged.
void SerializarBoolSiOk(CArchivo* archivo, int* resultado, bool* valor) {
    if (*resultado == 0) {
        *resultado = archivo->SerializarBool(valor);
    }
}

TVector3 EnSuelo(const CMapaLogico& mapa, float x, float z) {
    const TVector2D punto = CrearVector2D(x, z);
    return CrearVector3(x, mapa.DarAlturaSuelo(punto), z);
}

}  // namespace

CTacticaHuidaLista::CTacticaHuidaLista() = default;

CTacticaHuidaLista::~CTacticaHuidaLista() {
    // The call is qualified because virtual dispatch no longer reaches a derived class once this
    // destructor runs.
    CTacticaHuidaLista::End();
}

void CTacticaHuidaLista::End() {
    // Without the search area the cell path search answers false, which its caller handles.
    area.reset();
    CTactica::End();
}

int CTacticaHuidaLista::Init(CCerebroIA* nuevoCerebro, const TVector2D& nuevoDestino) {
    // The base comes first because the world it leaves behind is needed below for the search area.
    const int resultado = CTactica::Init(nuevoCerebro);
    caja = TCajaHuida{};
    casillaAtasco = TCasilla{};
    casillaLider = TCasilla{};
    lider = -1;
    tick = 0;
    ruta.Vaciar();
    rutaPendiente.clear();
    seguidores.Vaciar();
    cercanos.Vaciar();
    destino = nuevoDestino;
    tickRuta = 0;
    evitarAtascos = false;
    modo = MODO_HUIDA_CALMA;
    subEstadoCalma = CALMA_ANDANDO;
    // Makes the first update with a live leader plan the route.
    replanificar = true;
    tickEspera = 0;
    perdido = false;
    llegado = false;
    // The counter starts at 0 and these at one full period, so the first enemy scan and the first
    // follower orders come when it reaches 10. Until that scan the enemy list is empty and the
    // leader stays calm.
    siguienteSeguidores = kPeriodoSeguidores;
    siguienteExploracion = kPeriodoExploracion;
    siguientePeligro = kPeriodoPeligro;
    // No world, no memory or a failed area gives 1, even when the base succeeded; with the area
    // ready the base's own result is returned.
    area.reset(mundo ? new (std::nothrow) CAreaBusqueda : nullptr);
    if (!area || area->Init(&mundo->DarMapa()) != 0) {
        area.reset();
        return 1;
    }
    return resultado;
}

void CTacticaHuidaLista::PonerLider(int32_t idTropa) {
    // The leader must not stay among the followers, or it would get a follower's place as well as
    // its own orders.
    QuitarId(&seguidores, idTropa);
    lider = idTropa;
    perdido = false;
    llegado = false;
}

bool CTacticaHuidaLista::Start() {
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    // Repeated here because AddTropa does not compare with the leader: a leader named first and
    // added afterwards would otherwise follow itself.
    QuitarId(&seguidores, lider);
    return true;
}

const char* CTacticaHuidaLista::GetName() const { return kNombreTacticaHuidaLista; }

int32_t CTacticaHuidaLista::GetTipo() const { return TACTICA_HUIDA_LISTA; }

void CTacticaHuidaLista::AddTropa(int32_t idTropa, void*) {
    (void)seguidores.Anyadir(idTropa);
}

bool CTacticaHuidaLista::QuitarTropa(int32_t idTropa) {
    // Followers are looked up first. The check below also turns down negative ids, so -1 cannot
    // match the value that stands for no leader.
    if (auto* nodo = seguidores.Buscar(idTropa)) {
        seguidores.QuitarNodo(nodo);
        return true;
    }
    if (idTropa != lider || lider < 0) {
        return false;
    }
    const CTropa* tropa = BuscarTropaViva(mundo, lider);
    // Taking a living leader away counts as arrival, a dead or vanished one as loss. Update relies
    // on this: with the leader at -1 it reports a loss unless the arrival flag is set.
    perdido = !tropa || tropa->DarVida() <= 0;
    llegado = !perdido;
    lider = -1;
    return true;
}

int CTacticaHuidaLista::SetParam(const CValorScript* valores, int cuenta, char*, size_t) {
    // Anything but the text VIP in first place, in upper or lower case, is ignored and changes
    // nothing. The answer is 0 in both cases.
    if (!valores || cuenta < 1 || valores[0].DarTipo() != SCRIPT_STRING ||
        CompararSinMayusculas(valores[0].DarTexto(), "VIP") != 0) {
        return 0;
    }
    const CTropa* tropa = cuenta >= 2 && valores[1].DarTipo() == SCRIPT_STRING && mundo
                              ? BuscarTropaSilenciosa(mundo, valores[1].DarTexto())
                              : nullptr;
    // A missing second value, one that is not text, or a name that matches no troop clears the
    // leader instead of keeping the former one.
    lider = tropa ? tropa->DarHandle() : -1;
    QuitarId(&seguidores, lider);
    return 0;
}

// --- the step ---

TVector2D CTacticaHuidaLista::DarSiguientePunto() const {
    // An empty route means either that the last region is behind the leader or that no route was
    // found; in both cases the destination itself is the next point.
    const auto* primera = ruta.DarCabeza();
    return primera ? PuntoCasilla(primera->elemento->representante) : destino;
}

void CTacticaHuidaLista::Update() {
    if (CTropa* tropa = BuscarTropaViva(mundo, lider)) {
        ActualizarLider(tropa);
    } else {
        // Once the arrival is noted, the later disappearance of the leader is no loss. An update
        // made before any leader is set does mark a loss, which PonerLider clears.
        perdido = perdido || !llegado;
        lider = -1;
    }
    MoverSeguidores();
    // Advanced last, so that the leader's step and the followers' step compare their timers with
    // the same number.
    tick++;
}

void CTacticaHuidaLista::ActualizarLider(CTropa* tropa) {
    const TVector2D posicion = tropa->DarPosicion2D();
    // The arrival flag is kept once set, even if the leader moves away again. The distance is
    // squared: 4 cells (16) is close enough, exactly 5 (25) is not.
    if (!llegado) {
        llegado = posicion.Diferencia(destino).ModuloCuadrado() < kDistanciaLlegada2;
    }
    // A loaded route whose regions cannot be found again is planned anew.
    if (!rutaPendiente.empty() && !ResolverRutaPendiente(tropa)) {
        replanificar = true;
    }
    // A failed search leaves the flag set, so planning is tried again at the next update.
    if (replanificar) {
        PlanificarRuta(tropa);
    }
    // The order matters: the box is stretched towards the regions still ahead, so passed ones must
    // go first, and the scan tests enemies against the box just laid.
    QuitarRegionesPasadas(tropa);
    CalcularCaja(tropa);
    if (tick == siguienteExploracion) {
        BuscarEnemigosCercanos(tropa);
        siguienteExploracion = tick + kPeriodoExploracion;
    }
    if (modo == MODO_HUIDA_ESQUIVAR) {
        Esquivar(tropa);
    } else {
        Calma(tropa);
    }
}

CPlanificadorRegiones* CTacticaHuidaLista::PlanificadorLider(const CTropa* tropa) const {
    TClaseMovimiento clase;
    // Null when there is no world or the troop yields no movement class; ResolverRutaPendiente
    // treats that as a route that cannot be found.
    if (!mundo || !DarClaseMovimientoTropa(tropa, &clase)) {
        return nullptr;
    }
    return mundo->DarGestorCaminos().DarPlanificadorTropa(clase);
}

void CTacticaHuidaLista::PlanificarRuta(const CTropa* tropa) {
    // A place every follower and the leader may cross.
    TClaseMovimiento clase;
    DarClaseMovimientoListaHandles(&seguidores, mundo, &clase);
    TClaseMovimiento claseLider;
    (void)DarClaseMovimientoTropa(tropa, &claseLider);
    // Set bits forbid, so joining the masks forbids whatever stops the leader or the followers.
    // The route is then one the whole company can take, though a lone leader might have had a
    // shorter one.
    clase.mascaraCasilla |= claseLider.mascaraCasilla;
    clase.mascaraTerreno |= claseLider.mascaraTerreno;
    clase.variante |= claseLider.variante;
    CPlanificadorRegiones* planificador =
        mundo->DarGestorCaminos().DarPlanificadorTropa(clase);
    const TCasilla inicio = Casilla(tropa->DarPosicion2D());
    TConjuntoRegiones evitar;
    if (planificador && evitarAtascos) {
        // The region where the cell path failed is avoided together with its neighbours, both
        // plain and through structures, so that the new route makes a real detour and not a step
        // to the side.
        if (TNodoRegion* atasco = planificador->DarRegion(casillaAtasco.x, casillaAtasco.y)) {
            (void)evitar.Anyadir(atasco);
            if (const TRegion* region = atasco->region) {
                for (int i = 0; i < region->vecinos.DarNumElementos(); i++) {
                    (void)evitar.Anyadir(region->vecinos[i]);
                }
                for (int i = 0; i < region->vecinosEstructura.DarNumElementos(); i++) {
                    (void)evitar.Anyadir(region->vecinosEstructura[i]);
                }
            }
        }
        // The leader's present region and the one it stood in at the failure are let back in. They
        // may well be neighbours of the avoided one, and with its own region barred the leader
        // could hardly set out.
        for (const TCasilla& libre : {inicio, casillaLider}) {
            if (const TNodoRegion* hoja = planificador->DarRegion(libre.x, libre.y)) {
                evitar.Quitar(hoja);
            }
        }
    }
    ruta.Vaciar();
    rutaPendiente.clear();
    if (planificador &&
        planificador->BuscarCamino(inicio, Casilla(destino), &ruta, cerebro,
                                   evitarAtascos ? &evitar : nullptr, nullptr)) {
        // Starts the grace period that Esquivar allows a new route before it gives up on it.
        tickRuta = tick;
        replanificar = false;
    } else {
        replanificar = true;
        ruta.Vaciar();
    }
    // The detour holds for a single search. If that one fails, the next update searches again with
    // nothing avoided.
    evitarAtascos = false;
}

void CTacticaHuidaLista::QuitarRegionesPasadas(const CTropa* tropa) {
    const TCasilla celda = Casilla(tropa->DarPosicion2D());
    auto* nodo = ruta.DarCabeza();
    // Regions may be skipped between two updates, so a few are looked at, not just the first. A
    // leader found in the third drops the first three and heads for the fourth. One that stands in
    // none of them keeps the route as it is.
    for (int i = 0; nodo && i < kRegionesPasadas; i++, nodo = nodo->siguiente) {
        if (nodo->elemento->Contiene(celda.x, celda.y)) {
            while (ruta.DarCabeza() != nodo) {
                ruta.QuitarNodo(ruta.DarCabeza());
            }
            ruta.QuitarNodo(nodo);
            return;
        }
    }
}

void CTacticaHuidaLista::CalcularCaja(const CTropa* tropa) {
    const TVector2D posicion = tropa->DarPosicion2D();
    // The box begins as a single point at the leader and is stretched by the next region first,
    // then by the one after, which gets only the room left over.
    caja = TCajaHuida{posicion.x, posicion.z, posicion.x, posicion.z};
    const auto* nodo = ruta.DarCabeza();
    for (int i = 0; nodo && i < 2; i++, nodo = nodo->siguiente) {
        const TVector2D centro = PuntoCasilla(nodo->elemento->representante);
        EstirarEje(centro.x, &caja.x0, &caja.x1);
        EstirarEje(centro.z, &caja.z0, &caja.z1);
    }
    CuadrarEje(&caja.x0, &caja.x1);
    CuadrarEje(&caja.z0, &caja.z1);
}

void CTacticaHuidaLista::BuscarEnemigosCercanos(const CTropa* tropa) {
    // The list serves until the next scan, 10 updates on. It holds handles, not pointers, because
    // a troop may die in between.
    cercanos.Vaciar();
    const CCivilizacion* propia = tropa->DarCivilizacion();
    // Every enemy in the window counts, seen or not: the leader must not walk into it.
    ParaCadaTropa(mundo->DarCivilizaciones(), [&](CTropa* otra) {
        if (SonCivilizacionesEnemigas(propia, otra->DarCivilizacion()) &&
            EnCaja(caja, otra->DarPosicion2D())) {
            (void)cercanos.Anyadir(otra->DarHandle());
        }
    });
}

void CTacticaHuidaLista::Esquivar(CTropa* tropa) {
    if (cercanos.DarNumElementos() == 0) {
        modo = MODO_HUIDA_CALMA;
        subEstadoCalma = CALMA_ANDANDO;
        // Restarts the wait, so that followers left behind during the detour get the full time to
        // catch up before the leader stops for them.
        tickEspera = tick;
        return;
    }
    // Between searches the leader simply carries on with its last orders.
    if (tick != siguientePeligro) {
        return;
    }
    siguientePeligro = tick + kPeriodoPeligro;
    CLista<TCelda> camino;
    // The search starts in the leader's own cell, so a path needs a second one to lead anywhere.
    // The orders begin with that second cell.
    if (BuscarCaminoCeldas(tropa, &camino) && camino.DarNumElementos() >= 2) {
        const auto* segunda = camino.DarCabeza()->siguiente;
        (void)tropa->Mover(CentroCeldaCamino(segunda->elemento), kOpcionesMoverHuida, -1);
        for (const auto* nodo = segunda->siguiente; nodo; nodo = nodo->siguiente) {
            (void)tropa->IrA(CentroCeldaCamino(nodo->elemento), -1);
        }
        return;
    }
    // Taken before the route is emptied below; afterwards the same call would give the final
    // destination instead of the place where the path fails.
    const TVector2D siguiente = DarSiguientePunto();
    // The time runs from the planning of the route, not from the first failed search. While it
    // lasts the leader heads straight for the next point.
    if (tick - tickRuta < kTicksEspera) {
        (void)tropa->Mover(siguiente, kOpcionesMoverHuida, -1);
        return;
    }
    // The cell path keeps failing: plan the regions round the place it fails at.
    ruta.Vaciar();
    evitarAtascos = true;
    // The new route is made at the next update, which reads the two cells stored below.
    replanificar = true;
    casillaAtasco = Casilla(siguiente);
    casillaLider = Casilla(tropa->DarPosicion2D());
}

bool CTacticaHuidaLista::BuscarCaminoCeldas(const CTropa* tropa, CLista<TCelda>* camino) {
    if (!area) {
        return false;
    }
    const CMapaLogico& mapa = mundo->DarMapa();
    TVentanaPlan ventana{int32_t(caja.x0), int32_t(caja.z0), kLadoVentana, kLadoVentana};
    // The window can reach past the map's edge when the leader is near it, so both axes are
    // clipped before the plan is laid out.
    RecortarEje(mapa.DarAncho(), &ventana.x0, &ventana.ancho);
    RecortarEje(mapa.DarAlto(), &ventana.z0, &ventana.fondo);
    CPlanHuida plan;
    // A plan that cannot be made counts as no path, and the leader falls back on walking straight
    // on.
    if (plan.Init(mundo, &cercanos, ventana) != 0) {
        return false;
    }
    TClaseMovimiento clase;
    (void)DarClaseMovimientoTropa(tropa, &clase);
    const TVector2D posicion = tropa->DarPosicion2D();
    const TVector2D siguiente = DarSiguientePunto();
    const TCelda inicio{int32_t(posicion.x), int32_t(posicion.z)};
    const TCelda meta{int32_t(siguiente.x), int32_t(siguiente.z)};
    return area->Buscar(inicio, meta, &plan, ClaseBusqueda(clase), camino, false);
}

void CTacticaHuidaLista::Calma(CTropa* tropa) {
    if (cercanos.DarNumElementos() > 0) {
        modo = MODO_HUIDA_ESQUIVAR;
        // Must be set again here: the timer is compared by equality, and the old value may have
        // gone by during the calm, in which case no search would ever start.
        siguientePeligro = tick + kPeriodoPeligro;
        return;
    }
    const bool cerca = SeguidoresCerca(tropa);
    // While walking, the time counts from the last update with all followers near; while waiting,
    // from the moment the leader stopped.
    const bool esperaAgotada = tick - tickEspera >= kTicksEspera;
    if (subEstadoCalma == CALMA_ESPERANDO) {
        // The time limit keeps a follower that is stuck from holding the leader back for good.
        if (cerca || esperaAgotada) {
            subEstadoCalma = CALMA_ANDANDO;
            tickEspera = tick;
            (void)MoverTropaSiHaceFalta(tropa, DarSiguientePunto(), kOpcionesMoverHuida, -1);
        }
    } else if (cerca) {
        tickEspera = tick;
        (void)MoverTropaSiHaceFalta(tropa, DarSiguientePunto(), kOpcionesMoverHuida, -1);
    } else if (esperaAgotada) {
        // Reached only after the followers have been out of range for the whole time. Until then a
        // walking leader gets no new order and goes on with the one it has.
        subEstadoCalma = CALMA_ESPERANDO;
        DetenerTropa(tropa);
        tickEspera = tick;
    }
}

bool CTacticaHuidaLista::SeguidoresCerca(const CTropa* tropa) {
    const TVector2D posicion = tropa->DarPosicion2D();
    for (const auto* nodo = seguidores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* seguidor = BuscarTropaViva(mundo, nodo->elemento);
        // Dead followers do not count, and with no followers the answer is true, so a lone leader
        // never waits. Exactly 15 cells away is still near.
        if (seguidor &&
            seguidor->DarPosicion2D().Diferencia(posicion).ModuloCuadrado() > kDistanciaSeguidores2) {
            return false;
        }
    }
    return true;
}

void CTacticaHuidaLista::MoverSeguidores() {
    // The tick moves on even with nobody to send, so that followers given later are sent.
    if (tick != siguienteSeguidores) {
        return;
    }
    // Set before the early return below, since a timer left behind the counter would not match
    // again.
    siguienteSeguidores = tick + kPeriodoSeguidores;
    auto* nodo = seguidores.DarCabeza();
    while (nodo) {
        // The next node is read first because the current one may be removed.
        auto* siguiente = nodo->siguiente;
        if (!BuscarTropaViva(mundo, nodo->elemento)) {
            seguidores.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
    if (seguidores.DarNumElementos() == 0 || !mundo) {
        return;
    }
    // Without a leader the followers make for the destination on their own; with one they head for
    // its next point, not for the leader itself.
    const TVector2D punto = lider < 0 ? destino : DarSiguientePunto();
    CListaPuntosPlan plazas;
    (void)mundo->DarPlanificadorGrupos().PlanificarTropas(TDestinoPlan{punto.x, punto.z, -1},
                                                          &seguidores, &plazas, nullptr);
    const auto* plaza = plazas.DarCabeza();
    // Places are handed out by position in the two lists, which is why dead followers were removed
    // before planning. The walk ends with the shorter list.
    for (const auto* seguidor = seguidores.DarCabeza(); seguidor && plaza;
         seguidor = seguidor->siguiente, plaza = plaza->siguiente) {
        CTropa* tropa = BuscarTropaViva(mundo, seguidor->elemento);
        (void)MoverTropaSiHaceFalta(tropa, CrearVector2D(plaza->elemento.x, plaza->elemento.z),
                                    kOpcionesMoverHuida, plaza->elemento.etiqueta);
    }
}

// --- save ---

bool CTacticaHuidaLista::ResolverRutaPendiente(const CTropa* tropa) {
    ruta.Vaciar();
    CPlanificadorRegiones* planificador = PlanificadorLider(tropa);
    bool resuelta = planificador != nullptr;
    // Stops at the first cell without a usable region. Part of a route is of no use, so it is then
    // emptied whole, and the stored cells are dropped either way: there is one attempt per load.
    for (size_t i = 0; resuelta && i < rutaPendiente.size(); i++) {
        TNodoRegion* hoja = planificador->DarRegion(rutaPendiente[i].x, rutaPendiente[i].y);
        resuelta = hoja && hoja->region && ruta.Anyadir(hoja);
    }
    rutaPendiente.clear();
    if (!resuelta) {
        ruta.Vaciar();
    }
    return resuelta;
}

int CTacticaHuidaLista::SerializarRuta(CArchivo* archivo) {
    int resultado = 0;
    if (archivo->Escribiendo()) {
        // Cells from an earlier load that still await their regions are written too, so a save
        // made before they are resolved does not lose them. Regions are saved by their
        // representative cell, since pointers mean nothing in another session.
        std::vector<TCasilla> celdas = rutaPendiente;
        for (const auto* nodo = ruta.DarCabeza(); nodo; nodo = nodo->siguiente) {
            celdas.push_back(nodo->elemento->representante);
        }
        int32_t cuenta = int32_t(celdas.size());
        SerializarSiOk32(archivo, nullptr, &resultado, &cuenta);
        for (TCasilla& celda : celdas) {
            bool presente = true;
            SerializarBoolSiOk(archivo, &resultado, &presente);
            SerializarCasilla(archivo, &resultado, &celda);
        }
        return resultado;
    }
    ruta.Vaciar();
    rutaPendiente.clear();
    int32_t cuenta = 0;
    SerializarSiOk32(archivo, nullptr, &resultado, &cuenta);
    // The count is checked before the loop against the least an entry takes, one byte: 500 entries
    // with 100 bytes left are refused at once.
    if (resultado != 0 || !CuentaLegible(archivo, cuenta, kBytesMinimosRegion)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        bool presente = false;
        TCasilla celda;
        SerializarBoolSiOk(archivo, &resultado, &presente);
        // An entry marked absent carries no cell and is left out of the route.
        if (presente) {
            SerializarCasilla(archivo, &resultado, &celda);
            rutaPendiente.push_back(celda);
        }
    }
    if (resultado != 0) {
        return resultado;
    }
    // With the leader back the regions must be found now; else at the first update.
    const CTropa* tropa = BuscarTropaViva(mundo, lider);
    // No leader yet, or an empty route, is a valid load. With a live leader, a cell that has no
    // region makes the load fail.
    return !tropa || rutaPendiente.empty() || ResolverRutaPendiente(tropa) ? 0 : 1;
}

int CTacticaHuidaLista::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTactica::Serialize(archivo, contexto);
    }
    // A route is worth keeping only with a leader to walk it. This empties the running tactic's
    // route as well, not just the saved one.
    if (archivo->Escribiendo() && !BuscarTropaViva(mundo, lider)) {
        ruta.Vaciar();
        rutaPendiente.clear();
    }
    SerializarFinitosSiOk(archivo, &resultado,
                          {&caja.x0, &caja.z0, &caja.x1, &caja.z1, &destino.x, &destino.z});
    SerializarSiOk32(archivo, contexto, &resultado, &tickRuta);
    SerializarBoolSiOk(archivo, &resultado, &replanificar);
    SerializarSiOk32(archivo, contexto, &resultado, &siguienteSeguidores);
    SerializarSiOk32(archivo, contexto, &resultado, &siguienteExploracion);
    SerializarSiOk32(archivo, contexto, &resultado, &tickEspera);
    SerializarSiOk32(archivo, contexto, &resultado, &lider);
    // The counter goes into the save along with the timers compared with it; restored without it,
    // they might never match.
    SerializarSiOk32(archivo, contexto, &resultado, &tick);
    SerializarSiOk32(archivo, contexto, &resultado, &siguientePeligro);
    SerializarIds(archivo, &resultado, &seguidores);
    SerializarIds(archivo, &resultado, &cercanos);
    SerializarBoolSiOk(archivo, &resultado, &evitarAtascos);
    SerializarCasilla(archivo, &resultado, &casillaAtasco);
    SerializarCasilla(archivo, &resultado, &casillaLider);
    SerializarSiOk32(archivo, contexto, &resultado, &modo);
    SerializarSiOk32(archivo, contexto, &resultado, &subEstadoCalma);
    SerializarBoolSiOk(archivo, &resultado, &perdido);
    SerializarBoolSiOk(archivo, &resultado, &llegado);
    // The route comes last because reading it looks up the leader, which has to be loaded by then.
    if (resultado == 0) {
        resultado = SerializarRuta(archivo);
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        // The search area is not part of the save and is built anew, as in Init; the load fails if
        // that cannot be done.
        area.reset(mundo ? new (std::nothrow) CAreaBusqueda : nullptr);
        if (!area || area->Init(&mundo->DarMapa()) != 0) {
            area.reset();
            resultado = 1;
        }
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// --- debug ---

void CTacticaHuidaLista::DebugDraw(IRenderContext* contexto) {
    if (!contexto || !mundo) {
        return;
    }
    constexpr uint32_t kColorCaja = 0xFF000000u;
    constexpr uint32_t kColorRuta = 0xFF00FFFFu;
    const CMapaLogico& mapa = mundo->DarMapa();
    // The corners go round the box in order, so joining each to the next, and the fourth to the
    // first, closes the outline.
    const TVector3 esquinas[4] = {EnSuelo(mapa, caja.x0, caja.z0), EnSuelo(mapa, caja.x1, caja.z0),
                                  EnSuelo(mapa, caja.x1, caja.z1), EnSuelo(mapa, caja.x0, caja.z1)};
    for (int i = 0; i < 4; i++) {
        contexto->DibujarLinea3D(esquinas[i], esquinas[(i + 1) % 4], kColorCaja);
    }
    // Each line needs two regions, so a route with a single one left draws nothing.
    for (const auto* nodo = ruta.DarCabeza(); nodo && nodo->siguiente; nodo = nodo->siguiente) {
        const TCasilla& desde = nodo->elemento->representante;
        const TCasilla& hasta = nodo->siguiente->elemento->representante;
        contexto->DibujarLinea3D(
            EnSuelo(mapa, float(desde.x) + 0.5f, float(desde.y) + 0.5f),
            EnSuelo(mapa, float(hasta.x) + 0.5f, float(hasta.y) + 0.5f), kColorRuta);
    }
}
