/*
 * Drives a set of exploring troops, one update at a time, over a shared exploration grid. Each
 * explorer's step looks at threats first, then the falcon, then the upkeep of a walk under way, a
 * new cell to walk to, or a patrol point. Routes go through Ir, which asks the region planner for
 * a way around known enemies or, when threats are given, builds a flight. Seguir then copies the
 * troop's waypoints to the grid. Init comes first, as it sets up the grid and the skill
 * definitions that AddTropa asks about; Start then spaces out the first plans.
 */
#include "ai/tactics/TacticaExploracion3.h"

#include <algorithm>
#include <cmath>

#include "ai/analysis/AnalisisPueblo.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/ListaRegistros.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/tactics/HuidaExplorador.h"
#include "base/Archivo.h"
#include "defs/Definiciones.h"
#include "map/BusquedaRegiones.h"
#include "map/GestorCaminos.h"
#include "orders/Aleatorio.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

const char kNombreExploracion3[] = "CTacticaExploracion3";
// Enemies this far (map cells) from an explorer shape its routes.
constexpr float kRadioEnemigosRuta = 70.0f;
// Regions within these margins (cells) of an enemy's region are kept out of a safe route, and
// of a flight from a threat.
constexpr int kMargenRegionesEnemigas = 25;
constexpr int kMargenRegionesAmenaza = 10;
// Window (cells) of the search for a way out of a region near enemies.
constexpr int32_t kVentanaSalida = 20;
// How far (map cells) an explorer runs from the troops that see it.
constexpr float kDistanciaHuida = 5.0f;
// A village point this close (squared map cells) to where an ally goes is left to it.
constexpr float kDistanciaDestinoAliado2 = 100.0f;
// The wolf is released 10 to 40 map cells off along each axis.
constexpr float kDesvioLobo = 30.0f;
constexpr float kDesvioMinimoLobo = 10.0f;
// What a move order of an explorer asks: running, defensive.
constexpr uint32_t kOpcionesMovimiento = 0x9;
// An explorer's saved record without its ranked cells: two ids, two countdowns, the route
// timeout, five flags and countdowns, the patrol countdown, the next index and the cell count.
constexpr int64_t kBytesExplorador = 4 + 4 + 1 + 1 + 4 + 5 + 4 + 4 + 4;

// The centre of the cell, with the cell's y becoming the map's z: cell (12, 7) gives (12.5, 7.5).
TVector2D PuntoDeCasilla(const TPuntoCasilla& casilla) {
    return CrearVector2D(static_cast<float>(casilla.x) + 0.5f,
                         static_cast<float>(casilla.y) + 0.5f);
}

// The corner of the cell instead of its centre: (12.7, 7.3) gives (12, 7).
TVector2D Truncar(const TVector2D& punto) {
    return CrearVector2D(std::trunc(punto.x), std::trunc(punto.z));
}

// The troop's cell word (the second for a large troop); 0 outside the map.
uint32_t PalabraBajoTropa(const CTropa* tropa, const CMapaLogico& mapa) {
    const TVector2D posicion = tropa->DarPosicion2D();
    const int x = int(posicion.x);
    const int z = int(posicion.z);
    // The 0 given outside the map has no bits set, so a test for a barred cell lets such a troop
    // through.
    return mapa.ContieneCasilla(x, z) ? mapa.DarPalabra(x, z, EsTropaGrande(tropa)) : 0u;
}

TExploradorRejilla ExploradorDeTropa(const CTropa* tropa) {
    const TVector2D posicion = tropa->DarPosicion2D();
    return TExploradorRejilla{posicion.x, posicion.z, DarMascaraCasillaTropa(tropa),
                              DarMascaraTerrenoTropa(tropa),
                              static_cast<uint8_t>(EsTropaGrande(tropa) ? 1 : 0)};
}

// The point moved to the nearest one the troop may stand on.
void HacerAccesible(const CTropa* tropa, const CMapaLogico& mapa, TVector2D* punto) {
    (void)BuscarCasillaAccesibleCercana(DarMascaraCasillaTropa(tropa),
                                        DarMascaraTerrenoTropa(tropa), EsTropaGrande(tropa), mapa,
                                        punto);
}

// One offset of the wolf's point from its two draws.
float DesvioLobo(float real, int32_t signo) {
    // A real draw of 5 with sign 0 gives -15, with sign 1 it gives 15. The minimum is added before
    // the sign, so the wolf's point is never closer than 10 cells on an axis before it is adjusted
    // to the map.
    const float desvio = real + kDesvioMinimoLobo;
    return signo == 0 ? -desvio : desvio;
}

int SerializarOcteto(CArchivo* archivo, uint8_t* valor) {
    int entero = *valor;
    // The archive works on an int, so the byte goes through a wider copy and is narrowed back. On
    // failure the result must be checked before the value is used.
    const int resultado = archivo->SerializarByteEntero(&entero);
    *valor = static_cast<uint8_t>(entero);
    return resultado;
}

bool Contiene(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The regions near the one that holds the cell join the set.
void AnyadirRegionesCercanas(const CPlanificadorRegiones& planificador, const TVector2D& punto,
                             int margen, TConjuntoRegiones* conjunto) {
    // A point that lies in no region adds nothing to the set.
    const TCasilla casilla = CasillaDeMapa(punto);
    if (TNodoRegion* hoja = planificador.DarRegion(casilla.x, casilla.y)) {
        planificador.RegionesCercanas(hoja, conjunto, margen);
    }
}

bool RegionEnConjunto(const CPlanificadorRegiones& planificador, const TVector2D& punto,
                      const TConjuntoRegiones& conjunto) {
    const TCasilla casilla = CasillaDeMapa(punto);
    const TNodoRegion* hoja = planificador.DarRegion(casilla.x, casilla.y);
    // A point without a region counts as outside the set.
    return hoja && conjunto.Contiene(hoja);
}

// The region path from the start to the goal outside the set, as points from the start to the
// goal. False when there is none.
bool CaminoRegiones(CPlanificadorRegiones* planificador, CCerebroIA* cerebro,
                    const TVector2D& inicio, const TVector2D& meta, TConjuntoRegiones* evitar,
                    CListaPuntos* ruta) {
    CListaRegiones regiones;
    // A null planner is answered as "no path", which lets callers pass the result of Planificador
    // on unchecked.
    if (!planificador ||
        !planificador->BuscarCamino(CasillaDeMapa(inicio), CasillaDeMapa(meta), &regiones,
                                    cerebro, evitar, nullptr)) {
        return false;
    }
    // The exact start and goal are handed over along with the regions, so the route is built
    // between the real points and not just between regions.
    planificador->RegionesAPuntos(regiones, ruta, inicio, meta);
    return true;
}

}  // namespace

// The qualified name makes plain that this class's End runs, as a virtual call inside a destructor
// would not reach a derived class anyway. After an explicit End the whole sequence runs a second
// time here, so each step of it has to bear being repeated.
CTacticaExploracion3::~CTacticaExploracion3() { CTacticaExploracion3::End(); }

const char* CTacticaExploracion3::GetName() const { return kNombreExploracion3; }

void CTacticaExploracion3::End() {
    exploradores.clear();
    rejilla.End();
    CTactica::End();
}

int CTacticaExploracion3::Init(CCerebroIA* nuevoCerebro) {
    // The base goes first because IniciarRejilla reads the brain the base holds. If it fails, the
    // explorers, the grid and the flags stay as they were.
    const int resultado = CTactica::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    exploradores.clear();
    IniciarRejilla();
    iniciada = false;
    puedeMoverse = true;
    BuscarHabilidades();
    return 0;
}

void CTacticaExploracion3::BuscarHabilidades() {
    halcon = BuscarDefHabilidad(NombreInterno("SOLTAR_FAMILIAR_HALCON"));
    lobo = BuscarDefHabilidad(NombreInterno("SOLTAR_FAMILIAR_LOBO"));
}

bool CTacticaExploracion3::Start() {
    // With a spacing of 6 the countdowns are 1, 7, 13 and so on, so the third explorer makes its
    // first plan on its 13th planning call. This keeps a group from ranking cells and searching
    // for paths in the same update.
    EscalonarExploradores(mundo, &exploradores, kDesfasePlanExplorador);
    iniciada = true;
    return true;
}

void CTacticaExploracion3::Update() {
    rejilla.Actualizar();
    for (size_t i = 0; i < exploradores.size();) {
        TExploradorTactica* e = exploradores[i].get();
        CTropa* tropa = BuscarTropaViva(mundo, e->idTropa);
        if (!tropa || tropa->DarVida() <= 0) {
            // The grid must forget the ids before the erase, which destroys the record they are
            // read from. The index stays put afterwards because the next explorer has moved into
            // this slot.
            Olvidar(*e);
            exploradores.erase(exploradores.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        PasoExplorador(e, tropa);
        ++i;
    }
}

// One explorer's update. The early returns set the priority: a troop that cannot move or is
// fighting is left alone and none of its countdowns advance, a flight ends the step, and walking
// upkeep comes before the choice between planning and patrolling.
void CTacticaExploracion3::PasoExplorador(TExploradorTactica* e, CTropa* tropa) {
    if (!tropa->PuedeMoverse() || EstaTropaCombatiendo(tropa)) {
        return;
    }
    bool huye = false;
    // The countdown starts at 1, so a new explorer checks for threats on its first step.
    // Afterwards the wait depends on whether it has just run.
    if (--e->cuentaAmenaza == 0) {
        huye = ComprobarAmenazas(e, tropa);
        e->cuentaAmenaza = huye ? kEsperaTrasHuida : kEsperaSinAmenaza;
    }
    // Stopping here after a flight keeps the code below from replacing the escape route in the
    // same update.
    if (!puedeMoverse || huye) {
        return;
    }
    // Placed before the split between walking and standing, so the falcon is tried in both states.
    if (e->tieneHalcon) {
        PasoHalcon(e, tropa);
    }
    if (!EstaTropaQuieta(tropa)) {
        // A patrol walk goes on to its point without diversions or route renewals.
        if (e->patrullando) {
            return;
        }
        const int32_t puntos = NumPuntosCerebroTropa(tropa);
        // The troop still counts as moving but has no waypoints left, so the next goal is planned
        // without waiting for it to come to rest.
        if (puntos == 0) {
            PasoPlan(e, tropa);
            return;
        }
        if (rejilla.ActualizarExplorador(e->idTropa, tropa->DarPosicion2D(), puntos)) {
            Desviar(e, tropa);
        }
        // Desviar sets this countdown back to 300, so a diversion just above also postpones the
        // renewal.
        if (--e->esperaRuta <= 0) {
            RenovarRuta(e, tropa);
        }
        return;
    }
    // A patrolling troop comes back to planning here when the explored share falls below 0.8
    // again, for instance at 0.79.
    if (rejilla.DarFraccionExplorada() < kFraccionPatrulla) {
        PasoPlan(e, tropa);
        return;
    }
    // The first patrol choice is immediate because the left side is already true. Later the
    // countdown falls only on updates when the troop stands still, as the walking branch returned
    // earlier, so the 300 updates are counted at the patrol point and not from the order.
    if (!e->patrullando || --e->cuentaPatrulla <= 0) {
        PasoPatrulla(e, tropa);
    }
    if (e->tieneLobo) {
        PasoLobo(tropa);
    }
}

// Being seen is not enough to run: the troop's own region must also be among those near a threat.
// A true result means the step has been used up, including the case where no escape was found and
// the troop was just stopped.
bool CTacticaExploracion3::ComprobarAmenazas(TExploradorTactica* e, CTropa* tropa) {
    CLista<CTropa*> amenazas;
    BuscarAmenazasExplorador(tropa, DarCivilizacion(), mundo, &amenazas);
    CPlanificadorRegiones* planificador = Planificador(tropa);
    if (amenazas.DarNumElementos() == 0 || !planificador || !tropa->PuedeMoverse()) {
        return false;
    }
    TConjuntoRegiones amenazadas;
    for (const auto* nodo = amenazas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        AnyadirRegionesCercanas(*planificador, nodo->elemento->DarPosicion2D(),
                                kMargenRegionesAmenaza, &amenazadas);
    }
    if (!RegionEnConjunto(*planificador, tropa->DarPosicion2D(), amenazadas)) {
        return false;
    }
    // The zero point is a placeholder. With no waypoint to read, tieneDestino is cleared, and
    // RutaHuida then does not use the destination.
    TVector2D destino = CrearVector2D(0.0f, 0.0f);
    if (!DarUltimoPuntoCerebro(tropa, &destino)) {
        e->tieneDestino = 0;
    }
    if (Ir(e, tropa, destino, &amenazas, &amenazadas)) {
        // A 1 lets the next planning call act at once; the 2 after a failed flight makes it skip
        // one call.
        e->cuentaPlan = 1;
    } else {
        e->cuentaPlan = 2;
        DetenerTropa(tropa);
    }
    // Needed in both outcomes, as either the new escape route or the halt has changed what the
    // grid should follow.
    Seguir(tropa);
    return true;
}

void CTacticaExploracion3::PasoPlan(TExploradorTactica* e, CTropa* tropa) {
    // The troop has run out of waypoints or stands still, so there is no goal left that a flight
    // should resume.
    e->tieneDestino = 0;
    if (tropa->PuedeMoverse() && --e->cuentaPlan == 0) {
        PlanificarCasilla(e, tropa);
    }
    Seguir(tropa);
}

// Spreads the work over several calls. The first call only ranks the cells, and each later one
// tries a single cell. A failure sets the countdown to 2, so with three unreachable cells the
// tries fall on every second call, while a success drops the list so that the next ranking starts
// from the new position.
void CTacticaExploracion3::PlanificarCasilla(TExploradorTactica* e, CTropa* tropa) {
    if (e->casillas.empty()) {
        rejilla.OrdenarCasillas(tropa->DarPosicion2D(), &e->casillas);
        e->siguienteCasilla = 0;
        e->cuentaPlan = 1;
        return;
    }
    // Checks both ends because the index is also read from a saved game, apart from the list it
    // points into.
    if (e->siguienteCasilla < 0 ||
        static_cast<size_t>(e->siguienteCasilla) >= e->casillas.size()) {
        // Every ranked cell tried: the countdown stays at 0, a full turn of the byte.
        e->casillas.clear();
        return;
    }
    // The index advances before the try, so a cell that fails is not tried again from this list.
    const uint16_t casilla = e->casillas[static_cast<size_t>(e->siguienteCasilla++)];
    TVector2D punto = rejilla.DarCentroCasilla(static_cast<uint8_t>(casilla & 0xFF),
                                               static_cast<uint8_t>(casilla >> 8));
    // The centre of a cell may be ground the troop cannot stand on, and the route search needs a
    // goal it can reach.
    HacerAccesible(tropa, mundo->DarMapa(), &punto);
    if (!Ir(e, tropa, punto)) {
        e->cuentaPlan = 2;
        return;
    }
    e->cuentaPlan = 1;
    // Cleared so that PasoExplorador again diverts and renews the route during this walk.
    e->patrullando = 0;
    e->casillas.clear();
}

// Builds the whole route before giving an order, so on false the troop keeps the orders it had and
// the caller decides whether to stop it. The two modes differ at the head of the list: a safe
// route begins with the starting point, while a flight route begins with the first point to run
// to.
bool CTacticaExploracion3::Ir(TExploradorTactica* e, CTropa* tropa, const TVector2D& punto,
                              const CLista<CTropa*>* amenazas, TConjuntoRegiones* amenazadas) {
    CListaPuntos ruta;
    const bool hayRuta = amenazas ? RutaHuida(e, tropa, punto, *amenazas, amenazadas, &ruta)
                                  : RutaSegura(tropa, tropa->DarPosicion2D(), punto, &ruta);
    if (!hayRuta) {
        return false;
    }
    if (!amenazas) {
        // The first point is where the troop stands.
        ruta.QuitarNodo(ruta.DarCabeza());
    }
    const auto* nodo = ruta.DarCabeza();
    // A route that held only its starting point is empty by now and counts as a failure.
    if (!nodo) {
        return false;
    }
    // A flight leaves the flag as RutaHuida set it, which tells whether the old goal is still at
    // the end of the route.
    if (!amenazas) {
        e->tieneDestino = 1;
    }
    e->esperaRuta = kEsperaRutaExplorador;
    (void)tropa->Mover(nodo->elemento, kOpcionesMovimiento, -1);
    // The first point went out as the move order; the rest follow one by one, and their order is
    // the path.
    for (nodo = nodo->siguiente; nodo; nodo = nodo->siguiente) {
        (void)tropa->IrA(nodo->elemento, -1);
    }
    return true;
}

void CTacticaExploracion3::CasillasEnemigas(const CTropa* tropa,
                                            CLista<TVector2D>* casillas) const {
    const TVector2D posicion = tropa->DarPosicion2D();
    const CCivilizacion* propia = DarCivilizacion();
    // Handles of the enemies found on the map, kept so that the brain's memory does not add the
    // same troop again at an older position.
    std::vector<int32_t> vistas;
    CListaEntes cerca;
    mundo->DarMapa().BuscarTropasEnRadio(posicion, &cerca, kRadioEnemigosRuta);
    for (const auto* nodo = cerca.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* otra = nodo->elemento ? nodo->elemento->ComoTropa() : nullptr;
        if (otra && otra != tropa && EsEnemigoExplorador(otra, propia)) {
            vistas.push_back(otra->DarHandle());
            (void)casillas->Anyadir(Truncar(otra->DarPosicion2D()));
        }
    }
    // Without a memory the list holds just the enemies found on the map.
    const CMemoriaIA* memoria = cerebro ? cerebro->DarMemoria() : nullptr;
    if (!memoria) {
        return;
    }
    const float radio2 = kRadioEnemigosRuta * kRadioEnemigosRuta;
    for (const TInfoTropaVista& recordada : memoria->DarTropasVistas()) {
        // The distance is compared squared, against 70 * 70 = 4900, and records with a strength
        // below 1 are ignored.
        if (recordada.potencia >= 1 &&
            recordada.posicion.Diferencia(posicion).ModuloCuadrado() < radio2 &&
            !Contiene(vistas, recordada.id)) {
            (void)casillas->Anyadir(Truncar(recordada.posicion));
        }
    }
}

// Marks the regions around each known enemy and searches for a path outside them. A troop that
// already stands in a marked region first gets a way out, and the search starts from there; if no
// way out is found, the search still runs from the original start.
bool CTacticaExploracion3::RutaSegura(const CTropa* tropa, const TVector2D& inicio,
                                      const TVector2D& punto, CListaPuntos* ruta) const {
    CPlanificadorRegiones* planificador = Planificador(tropa);
    if (!planificador) {
        return false;
    }
    CLista<TVector2D> enemigas;
    CasillasEnemigas(tropa, &enemigas);
    TConjuntoRegiones evitar;
    for (const auto* nodo = enemigas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        AnyadirRegionesCercanas(*planificador, nodo->elemento, kMargenRegionesEnemigas, &evitar);
    }
    TVector2D salida = inicio;
    // The search for a way out runs only when the start is in a marked region, and salida is used
    // only if that search succeeds.
    const bool fuera = RegionEnConjunto(*planificador, inicio, evitar) &&
                       BuscarMejorCasillaAlcanzablePuntos(tropa, kVentanaSalida, enemigas,
                                                          &salida);
    const TVector2D desde = fuera ? salida : inicio;
    if (!CaminoRegiones(planificador, cerebro, desde, punto, &evitar, ruta)) {
        return false;
    }
    // With way out S and goal G, the path S, A, G becomes S, S, A, G. Callers drop the first
    // point, so without this second S the troop would head straight for A and miss the way out.
    if (fuera) {
        // The route's first point counts as the start; the way out comes right after it.
        (void)ruta->InsertarAntes(salida, ruta->DarCabeza());
    }
    return true;
}

// The flight point comes first, and the old goal is kept only if a path leads there from the
// flight point outside the threatened regions. Though const, the method changes the explorer:
// clearing tieneDestino records that the goal has been given up.
bool CTacticaExploracion3::RutaHuida(TExploradorTactica* e, const CTropa* tropa,
                                     const TVector2D& destino, const CLista<CTropa*>& amenazas,
                                     TConjuntoRegiones* amenazadas, CListaPuntos* ruta) const {
    TVector2D huida;
    if (!BuscarPuntoHuida(tropa, amenazas, kDistanciaHuida, &huida, mundo->DarMapa())) {
        e->tieneDestino = 0;
        return false;
    }
    CListaPuntos camino;
    if (e->tieneDestino &&
        !CaminoRegiones(Planificador(tropa), cerebro, huida, destino, amenazadas, &camino)) {
        // Emptied so that no points of a failed search end up in the flight.
        camino.Vaciar();
        e->tieneDestino = 0;
    }
    (void)ruta->Anyadir(huida);
    // The path starts at the flight point itself.
    for (const auto* nodo = camino.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo != camino.DarCabeza()) {
            (void)ruta->Anyadir(nodo->elemento);
        }
    }
    return true;
}

// Sends a walking troop through a neighbouring cell and then on to its old goal. If no route leads
// on from the neighbour, only the short hop remains, and planning takes over once its waypoints
// are used up.
void CTacticaExploracion3::Desviar(TExploradorTactica* e, CTropa* tropa) {
    TVector2D vecino;
    if (!rejilla.ElegirCasillaVecinaExplorador(ExploradorDeTropa(tropa), tropa->DarAngulo(),
                                               &vecino)) {
        return;
    }
    TVector2D final;
    // Read before the move order below, which changes the waypoints it comes from.
    const bool hayFinal = DarUltimoPuntoCerebro(tropa, &final);
    e->esperaRuta = kEsperaRutaExplorador;
    // Marked when chosen and not on arrival.
    rejilla.MarcarVisto(vecino);
    (void)tropa->Mover(vecino, kOpcionesMovimiento, -1);
    CListaPuntos ruta;
    if (hayFinal && RutaSegura(tropa, vecino, final, &ruta)) {
        for (const auto* nodo = ruta.DarCabeza(); nodo; nodo = nodo->siguiente) {
            // The route starts at the neighbour, which the move order already covers.
            if (nodo != ruta.DarCabeza()) {
                (void)tropa->IrA(nodo->elemento, -1);
            }
        }
    }
    Seguir(tropa);
}

// Plans again to the same last waypoint, so enemies that have moved or come into view since are
// taken into account. If that fails the troop is halted, which leads it back to planning or
// patrolling on a later step.
void CTacticaExploracion3::RenovarRuta(TExploradorTactica* e, CTropa* tropa) {
    TVector2D final;
    if (!DarUltimoPuntoCerebro(tropa, &final) || !Ir(e, tropa, final)) {
        DetenerTropa(tropa);
    }
    Seguir(tropa);
}

void CTacticaExploracion3::PasoPatrulla(TExploradorTactica* e, CTropa* tropa) {
    // Set even if no point is found, because the countdown that spaces out the retries runs only
    // while this flag is on.
    e->patrullando = 1;
    TVector2D punto;
    const bool hayPunto = ElegirPuntoPatrulla(tropa, &punto);
    if (hayPunto && Ir(e, tropa, punto)) {
        e->cuentaPatrulla = kEsperaPatrullaExplorador;
    } else {
        e->cuentaPatrulla = kEsperaPatrullaFallida;
        // After a failed choice punto may hold no value, and the call below reads it in either
        // case.
        punto = tropa->DarPosicion2D();
    }
    // Position and destination are both the patrol point, so the grid has the explorer at its goal
    // from the moment it is sent.
    SeguirHacia(e->idTropa, punto, punto);
}

std::vector<TVector2D> CTacticaExploracion3::DestinosAliados(const CTropa* tropa) const {
    std::vector<TVector2D> destinos;
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        if (!CivilizacionesAliadas(civilizaciones[i], DarCivilizacion())) {
            continue;
        }
        for (const auto* n = civilizaciones[i]->DarTropas().DarCabeza(); n; n = n->siguiente) {
            // The troop itself is skipped, otherwise the place it is already heading for could
            // rule out the points around it.
            if (n->elemento && n->elemento != tropa) {
                destinos.push_back(Truncar(DarDestinoTropa(n->elemento)));
            }
        }
    }
    return destinos;
}

bool CTacticaExploracion3::ElegirPuntoPatrulla(const CTropa* tropa, TVector2D* punto) const {
    const CCivilizacion* propia = DarCivilizacion();
    const CDatosIAMision* datosIA = mundo->DarDatosIA();
    const CDatosIAMapa* datosMapa = datosIA ? datosIA->DarDatosMapa() : nullptr;
    if (!propia || !datosMapa) {
        return false;
    }
    const std::vector<TVector2D> destinos = DestinosAliados(tropa);
    // Distances are squared, so 100 means 10 cells. With an ally heading for (50, 50), the
    // candidate (56.5, 57.5) gives 42.25 + 56.25 = 98.5 and is left to that ally; at exactly 10
    // cells it would be free.
    const auto ocupado = [&destinos](const TVector2D& candidato) {
        return std::any_of(destinos.begin(), destinos.end(), [&candidato](const TVector2D& d) {
            return d.Diferencia(candidato).ModuloCuadrado() < kDistanciaDestinoAliado2;
        });
    };
    const CMapaInfluencia* influencia = cerebro ? cerebro->DarMapaInfluencia() : nullptr;
    bool hay = false;
    float mejor = 0.0f;
    CVectorDinamico<int32_t>& ids = mundo->DarIdsEstructuras();
    for (int i = 0; i < ids.DarNumElementos(); i++) {
        const CEstructura* estructura = BuscarEstructuraViva(mundo, ids[i]);
        const TDatosIAPueblo* pueblo = estructura ? datosMapa->DarDatosPueblo(ids[i]) : nullptr;
        // pueblo is null whenever the structure is, so this test also guards the use of estructura
        // that follows.
        if (!pueblo || !CivilizacionesAliadas(estructura->DarCivilizacion(), propia)) {
            continue;
        }
        for (const TPuntoCasilla& casilla : pueblo->puntos[PUNTOS_AREA_PUEBLO]) {
            const TVector2D candidato = PuntoDeCasilla(casilla);
            if (ocupado(candidato)) {
                continue;
            }
            // A point the influence map does not cover counts as uncontested.
            float valor = 0.0f;
            if (influencia) {
                (void)influencia->DarValorEnPunto(candidato, &valor);
            }
            // The sign of the influence does not matter, only its size: between -3 and 2 the point
            // with 2 wins. On a tie the earlier point stays, and the first free one is taken
            // whatever its value.
            if (!hay || std::fabs(valor) < mejor) {
                hay = true;
                mejor = std::fabs(valor);
                *punto = candidato;
            }
        }
    }
    return hay;
}

void CTacticaExploracion3::PasoHalcon(TExploradorTactica* e, CTropa* tropa) {
    if (--e->cuentaHalcon != 0) {
        return;
    }
    // Reset before the mana test, which adds its draw to this value: a draw of 12 makes the next
    // try come after 42 updates.
    e->cuentaHalcon = kEsperaHalcon;
    TVector2D punto;
    // The order of the tests matters, as SoltarHalcon gives the order itself. With idHalcon at -1
    // the falcon still flies, but the grid is not told to follow it.
    if (EsperarManaHalcon(tropa, &e->cuentaHalcon) ||
        !SoltarHalcon(tropa, halcon, DarAlcanceFamiliar(tropa), &punto) || e->idHalcon == -1) {
        return;
    }
    SeguirHacia(e->idHalcon, tropa->DarPosicion2D(), punto);
}

// Has no countdown of its own: it is tried on each standing patrol step, and the mana share, the
// active skill and a familiar that is busy hold it back.
void CTacticaExploracion3::PasoLobo(CTropa* tropa) {
    const CUnidad* familiar = tropa->DarFamiliar();
    const CTropa* suya = familiar ? familiar->DarTropa() : nullptr;
    if (!lobo || float(tropa->DarMana()) < kManaHalcon * float(tropa->DarManaMaximo()) ||
        tropa->TieneHabilidadActivaDef(lobo) || (suya && suya->DarControl().EsAccionFamiliar()) ||
        !tropa->PuedeUsarHabilidad(lobo, -1)) {
        return;
    }
    // Each draw has its own statement, which fixes the order in which random numbers are used; as
    // arguments of one call, C++ would leave that order open.
    const float x = AleatorioReal(kDesvioLobo);
    const float z = AleatorioReal(kDesvioLobo);
    const int32_t signoX = AleatorioEntero(2);
    const int32_t signoZ = AleatorioEntero(2);
    const TVector2D posicion = tropa->DarPosicion2D();
    // From (100, 100), draws of 5 with sign 0 and 20 with sign 1 give (85, 130).
    TVector2D punto =
        CrearVector2D(posicion.x + DesvioLobo(x, signoX), posicion.z + DesvioLobo(z, signoZ));
    // The point may fall off the map, so it is adjusted before the search for accessible ground
    // around it.
    mundo->DarMapa().AjustarPunto(&punto);
    HacerAccesible(tropa, mundo->DarMapa(), &punto);
    (void)tropa->OrdenUsarHabilidad(lobo, -1, punto, 0);
}

// Has to be called after the troop's orders change, because the grid gets a copy of the waypoints
// and does not see later changes to them.
void CTacticaExploracion3::Seguir(const CTropa* tropa) {
    auto seguido = std::make_unique<TExploradorSeguido>();
    seguido->id = tropa->DarHandle();
    seguido->posicion = tropa->DarPosicion2D();
    CopiarPuntosCerebroTropa(tropa, &seguido->ruta);
    if (!DarUltimoPuntoCerebro(tropa, &seguido->destino)) {
        // Without waypoints the troop is recorded as heading for where it stands.
        seguido->destino = seguido->posicion;
    }
    rejilla.SeguirExplorador(std::move(seguido));
}

CPlanificadorRegiones* CTacticaExploracion3::Planificador(const CTropa* tropa) const {
    TClaseMovimiento clase;
    // Null when there is no world or the troop has no movement class; the route methods turn that
    // into "no route".
    if (!mundo || !DarClaseMovimientoTropa(tropa, &clase)) {
        return nullptr;
    }
    return mundo->DarGestorCaminos().DarPlanificadorTropa(clase);
}

void CTacticaExploracion3::AddTropa(int32_t idTropa, void* /*datos*/) {
    CTropa* tropa = BuscarTropaViva(mundo, idTropa);
    // The null test must stay ahead of the cell test, which uses the troop.
    if (ContieneTropa(idTropa) || !tropa ||
        (PalabraBajoTropa(tropa, mundo->DarMapa()) & kCasillaVetadaExplorador) != 0) {
        return;
    }
    auto e = std::make_unique<TExploradorTactica>();
    e->idTropa = idTropa;
    e->tieneHalcon = tropa->TipoIncluyeHabilidad(halcon) ? 1 : 0;
    e->tieneLobo = tropa->TipoIncluyeHabilidad(lobo) ? 1 : 0;
    if (e->tieneHalcon) {
        // Any soldier will do, since its handle serves as an id separate from the troop's own: the
        // grid can then follow troop and falcon side by side.
        const CUnidad* unidad = tropa->DarUnidadAleatoria();
        e->idHalcon = unidad ? unidad->DarHandle() : -1;
    }
    exploradores.push_back(std::move(e));
    // The planning countdown starts at 1, so this call already ranks the cells. Before Start
    // nothing is planned, as Start sets the countdowns itself.
    if (iniciada) {
        PasoPlan(exploradores.back().get(), tropa);
    }
}

bool CTacticaExploracion3::QuitarTropa(int32_t idTropa) {
    const size_t indice = BuscarIndice(idTropa);
    if (indice == exploradores.size()) {
        return false;
    }
    // Must come before the erase, which destroys the explorer being passed.
    Olvidar(*exploradores[indice]);
    exploradores.erase(exploradores.begin() + static_cast<std::ptrdiff_t>(indice));
    return true;
}

void CTacticaExploracion3::Olvidar(const TExploradorTactica& e) {
    (void)rejilla.OlvidarExplorador(e.idTropa);
    // An explorer can have two records in the grid, and the falcon's would stay behind if only the
    // troop's were removed.
    if (e.idHalcon != -1) {
        (void)rejilla.OlvidarExplorador(e.idHalcon);
    }
}

void CTacticaExploracion3::GetTropas(CLista<int32_t>* tropas) const {
    // The base goes first; the explorers are then appended to what the list already holds.
    CTactica::GetTropas(tropas);
    for (const auto& e : exploradores) {
        if (tropas) {
            (void)tropas->Anyadir(e->idTropa);
        }
    }
}

bool CTacticaExploracion3::ContieneTropa(int32_t idTropa) const {
    return BuscarIndice(idTropa) != exploradores.size();
}

// Returns the size of the list when the id is not there, which callers compare against, so the
// result must be checked before it is used as an index.
size_t CTacticaExploracion3::BuscarIndice(int32_t idTropa) const {
    size_t i = 0;
    while (i < exploradores.size() && exploradores[i]->idTropa != idTropa) {
        ++i;
    }
    return i;
}

int CTacticaExploracion3::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CTacticaExploracion::Serialize(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarExploradores(archivo);
    }
    // The two flags follow the explorers in the record, and any failure among them is reported as
    // 1.
    if (resultado == 0 &&
        (archivo->SerializarBool(&iniciada) != 0 || archivo->SerializarBool(&puedeMoverse) != 0)) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    // The skill pointers are not part of the record, so they are looked up again on loading, even
    // after an error.
    if (!archivo->Escribiendo()) {
        BuscarHabilidades();
    }
    return resultado;
}

// Each explorer is framed by a block step on both sides. The size handed over is 31 bytes, from 8
// + 2 + 4 + 5 + 12, and has to change along with the fields in SerializarExplorador.
int CTacticaExploracion3::SerializarExploradores(CArchivo* archivo) {
    return SerializarVectorRegistros(
        archivo, &exploradores, kBytesExplorador, [archivo](TExploradorTactica* e) {
            return SaltarBloqueArchivo(archivo) != 0 || SerializarExplorador(archivo, e) != 0 ||
                           SaltarBloqueArchivo(archivo) != 0
                       ? 1
                       : 0;
        });
}

int CTacticaExploracion3::SerializarExplorador(CArchivo* archivo, TExploradorTactica* e) {
    // When saving this is the real count; when loading it is overwritten by the one in the
    // archive.
    int32_t numCasillas = static_cast<int32_t>(e->casillas.size());
    if (archivo->SerializarEntero32(&e->idTropa) != 0 ||
        archivo->SerializarEntero32(&e->idHalcon) != 0 ||
        SerializarOcteto(archivo, &e->cuentaAmenaza) != 0 ||
        SerializarOcteto(archivo, &e->cuentaPlan) != 0 ||
        archivo->SerializarEntero32(&e->esperaRuta) != 0 ||
        SerializarOcteto(archivo, &e->tieneDestino) != 0 ||
        SerializarOcteto(archivo, &e->tieneHalcon) != 0 ||
        SerializarOcteto(archivo, &e->tieneLobo) != 0 ||
        SerializarOcteto(archivo, &e->patrullando) != 0 ||
        SerializarOcteto(archivo, &e->cuentaHalcon) != 0 ||
        archivo->SerializarEntero32(&e->cuentaPatrulla) != 0 ||
        archivo->SerializarEntero32(&e->siguienteCasilla) != 0 ||
        archivo->SerializarEntero32(&numCasillas) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // The count is checked against the archive before the list is sized, so a damaged one,
        // such as a negative number, does not become a huge allocation. The 2 is the size of one
        // packed cell.
        if (!CuentaLegible(archivo, numCasillas, 2)) {
            return 1;
        }
        e->casillas.assign(static_cast<size_t>(numCasillas), 0);
    }
    // The same loop serves both directions: saving sends out the current value, loading replaces
    // the zeros assigned above.
    for (uint16_t& casilla : e->casillas) {
        int valor = casilla;
        if (archivo->SerializarWord(&valor) != 0) {
            return 1;
        }
        casilla = static_cast<uint16_t>(valor);
    }
    return 0;
}
