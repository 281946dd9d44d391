/*
 * Moves a group along a polyline in phases: gather, plan, advance by steps, or flee. PonerRuta
 * turns the waypoints into a gather point and a trimmed waypoint list per body; once both bodies
 * are in place, PasoReunion has Planificar turn those lists into working routes over cells, which
 * AvanzarRuta then steps along. TCuerpo lets the same planning and choosing code serve the main
 * body and the vanguard. The order of calls matters: Init clears everything, the vanguard is
 * filled next, then the route is set, and Start sends the bodies to gather. The second action
 * builds its waypoints from a route's nodes in Start and reuses the rest.
 */
#include "ai/groups/AccionReunirYMover.h"

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/groups/Batallon.h"
#include "base/Archivo.h"
#include "base/Polilinea.h"
#include "base/Trigonometria.h"
#include "map/BuscadorCasillas.h"
#include "map/MapaLogico.h"
#include "movement/ListaPuntos.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Upper limit on the look-ahead that ElegirIndice passes on, however large the value given to
// Init.
constexpr int32_t kMaxAnticipacion = 40;
constexpr uint32_t kSinTopePasos = 0xFFFFFFFFu;
// Marks a point not yet set. Limpiar writes it to every point this class owns.
constexpr TVector2D kSinPunto{-1.0f, -1.0f};
// Bytes counted per handle when a count read from the archive is checked for plausibility.
constexpr int64_t kBytesHandle = 4;

// The node at the index; null outside the list.
TNodoLista<TVector2D>* NodoEn(const CLista<TVector2D>& lista, int32_t indice) {
    auto* nodo = indice >= 0 ? lista.DarCabeza() : nullptr;
    for (int32_t i = 0; nodo && i < indice; ++i) {
        nodo = nodo->siguiente;
    }
    return nodo;
}

// Where the polyline passes nearest to the point; a single point is its own nearest.
TPuntoPolilinea PuntoCercano(const CLista<TVector2D>& puntos, const TVector2D& punto) {
    TPuntoPolilinea cercano;
    if (!PuntoMasCercanoEnPolilinea(punto, &puntos, &cercano)) {
        // Reads the head without a check, so the list must hold at least one point; PonerRuta
        // returns early on an empty one.
        cercano.punto = puntos.DarCabeza()->elemento;
    }
    return cercano;
}

void PasarPunto(CArchivo* archivo, int* resultado, TVector2D* punto) {
    // A failure is sticky: once resultado is non-zero, later fields are neither read nor written,
    // and the first error reaches the caller.
    if (*resultado == 0) {
        *resultado = SerializarPunto(archivo, punto);
    }
}

void PasarPuntos(CArchivo* archivo, int* resultado, CLista<TVector2D>* lista) {
    if (*resultado == 0) {
        *resultado = SerializarListaPuntos(archivo, lista);
    }
}

// The count goes first in both directions, then the handles. Writing walks the existing list;
// reading rebuilds it from nothing.
void PasarHandles(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                  CLista<int32_t>* lista) {
    int32_t cuenta = lista->DarNumElementos();
    if (*resultado != 0 || !SerializarCuenta(archivo, resultado, &cuenta)) {
        return;
    }
    // The count comes from the archive, so it is checked before the list is emptied or the loop
    // trusts it. A bad count fails and leaves the old list as it was.
    if (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, kBytesHandle)) {
        *resultado = 1;
        return;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = lista->DarCabeza(); nodo && *resultado == 0; nodo = nodo->siguiente) {
            SerializarSiOk32(archivo, contexto, resultado, &nodo->elemento);
        }
        return;
    }
    lista->Vaciar();
    for (int32_t i = 0; i < cuenta && *resultado == 0; ++i) {
        // A handle joins the list only after it was read without error, and a failed append counts
        // as a failed load. Either one ends the loop.
        int32_t handle = -1;
        SerializarSiOk32(archivo, contexto, resultado, &handle);
        if (*resultado == 0 && !lista->Anyadir(handle)) {
            *resultado = 1;
        }
    }
}

}  // namespace

// One body's share of the route: which members it holds and its fields.
struct CAccionBatallonReunirYMover::TCuerpo {
    // A member belongs to the body when it carries none of the excluir flags and all of the
    // requerir flags. The pointers below lead into the action's own fields, so a TCuerpo is a
    // short-lived view and writes through it change the action.
    uint32_t excluir;
    uint32_t requerir;
    TVector2D* inicio;
    int32_t* segmento;
    CLista<TVector2D>* puntos;
    CLista<TVector2D>* ruta;
    uint8_t* valida;
    // Where the body is sent at each step.
    TVector2D* paso;
};

// The main body is whoever lacks the vanguard flag. Its step point is objetivo, which this class
// does not declare, so Limpiar leaves it alone.
CAccionBatallonReunirYMover::TCuerpo CAccionBatallonReunirYMover::Grueso() {
    return TCuerpo{FLAG_TROPA_ADELANTADA, 0,           &inicioGrueso,     segmentoGrueso,
                   &puntosGrueso,         &rutaGrueso, &rutaValidaGrueso, &objetivo};
}

// Requires the flag instead of excluding it, which is also how ElegirPosicion recognises the
// vanguard.
CAccionBatallonReunirYMover::TCuerpo CAccionBatallonReunirYMover::Vanguardia() {
    return TCuerpo{0,
                   FLAG_TROPA_ADELANTADA,
                   &inicioVanguardia,
                   segmentoVanguardia,
                   &puntosVanguardia,
                   &rutaVanguardia,
                   &rutaValidaVanguardia,
                   &pasoVanguardia};
}

// --- type 11 ---

void CAccionBatallonReunirYMover::Limpiar() {
    fase = E_UNDEFINED;
    reunionGrueso = reunionVanguardia = finGrueso = finVanguardia = kSinPunto;
    pasoVanguardia = inicioGrueso = inicioVanguardia = kSinPunto;
    rutaAgotada = alFinal = haciaCola = grandeRuta = 0;
    // Routes count as valid until planning fails; starting at 0 would make HaTerminado report the
    // end before the group had gathered.
    rutaValidaGrueso = rutaValidaVanguardia = 1;
    for (CLista<TVector2D>* lista : {&rutaGrueso, &rutaVanguardia, &puntosGrueso,
                                     &puntosVanguardia}) {
        lista->Vaciar();
    }
    vanguardia.Vaciar();
    huida.Vaciar();
    anticipacion = -1;
    pasosDirectos = reservado = opcion = 0;
    mascaraTerrenoRuta = mascaraCasillaRuta = 0;
    segmentoGrueso[0] = segmentoGrueso[1] = segmentoVanguardia[0] = segmentoVanguardia[1] = 0;
    // recorrido stays at -1 unless Init receives a budget, since steps are then taken without a
    // counter.
    longitudPaso = ventajaVanguardia = recorrido = -1.0f;
    presupuesto = kSinPresupuesto;
}

int CAccionBatallonReunirYMover::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                                      CCivilizacion* nuevaCivilizacion, const TVector2D* punto,
                                      float nuevoRumbo, bool apoyo, int32_t nuevaActitud,
                                      int32_t nuevaAnticipacion, bool pasosDirectosDados,
                                      uint8_t opcionDada, float longitudPasoDada,
                                      float presupuestoDado) {
    // End runs before the fields are wiped, so it still finds the state of the action being
    // replaced. Limpiar also empties the vanguard, so members must be added after Init.
    End();
    Limpiar();
    if (CAccionBatallonMover::Init(nuevoBatallon, nuevoMundo, nuevaCivilizacion,
                                   punto ? *punto : TVector2D{}, nuevoRumbo, nuevaActitud) != 0) {
        return 1;
    }
    apoyoMutuo = apoyo ? 1 : 0;
    anticipacion = nuevaAnticipacion;
    pasosDirectos = pasosDirectosDados ? 1 : 0;
    opcion = opcionDada;
    // Any value above -1 is taken as given, 0 included. A length of 50 gives a lead of 0.24 * 50 =
    // 12.
    longitudPaso = longitudPasoDada > -1.0f ? longitudPasoDada : kLongitudPasoDefecto;
    ventajaVanguardia = kFraccionVentaja * longitudPaso;
    // A budget of 0 or less means no limit: presupuesto keeps the marker value from Limpiar.
    if (presupuestoDado > 0.0f) {
        presupuesto = presupuestoDado;
        recorrido = 0.0f;
    }
    // The vanguard is still empty here, so this sets up the main body alone. To give a vanguard
    // its own points, PonerRuta has to run again once the members have been added.
    if (punto) {
        CLista<TVector2D> puntos;
        (void)puntos.Anyadir(*punto);
        PonerRuta(puntos, true);
    }
    return 0;
}

// Asks the group for troops without the vanguard flag; with no group the list stays empty and the
// answer is false. HayVanguardia looks at the stored list instead, not at the flags.
bool CAccionBatallonReunirYMover::HayGrueso() const {
    CLista<int32_t> ids;
    if (batallon) {
        batallon->DarTropas(&ids, nullptr, FLAG_TROPA_ADELANTADA, 0, 0, 0);
    }
    return ids.DarNumElementos() > 0;
}

// Records the id but does not set FLAG_TROPA_ADELANTADA on the member. Orders pick troops by that
// flag while HayVanguardia counts this list, so the caller must keep the two in agreement.
void CAccionBatallonReunirYMover::AnyadirVanguardia(int32_t idTropa) {
    if (!vanguardia.Buscar(idTropa)) {
        (void)vanguardia.Anyadir(idTropa);
    }
}

void CAccionBatallonReunirYMover::PonerRuta(const CLista<TVector2D>& puntos, bool haciaLaCola) {
    // Both lists are emptied before the early returns, so a call that finds no points, no group or
    // no troops leaves no old waypoints behind. The gather points keep their former values in that
    // case.
    puntosGrueso.Vaciar();
    puntosVanguardia.Vaciar();
    if (!puntos.DarCabeza() || !batallon) {
        return;
    }
    haciaCola = haciaLaCola ? 1 : 0;
    const bool grueso = HayGrueso();
    const bool conVanguardia = HayVanguardia();
    if (!grueso && !conVanguardia) {
        return;
    }
    TVector2D media;
    (void)batallon->DarPosicionMedia(&media, 0, 0, nullptr);
    // Both bodies gather on the same point of the route; the vanguard then moves on by its lead.
    const TPuntoPolilinea cercano = PuntoCercano(puntos, media);
    // The end of the route depends on the direction of travel: the tail, or the head when walked
    // backwards.
    const TVector2D fin = haciaLaCola ? puntos.DarCola()->elemento : puntos.DarCabeza()->elemento;
    // The waypoint just behind the gather point is not walked back to.
    const int32_t detras = haciaLaCola ? cercano.inicio : cercano.fin;
    if (grueso) {
        CopiarPuntos(puntos, &puntosGrueso);
        reunionGrueso = cercano.punto;
        segmentoGrueso[0] = cercano.inicio;
        segmentoGrueso[1] = cercano.fin;
        finGrueso = fin;
        // The stored segment keeps the indices from before this removal. With inicio 1 and fin 2,
        // going to the tail removes index 1, so the old point 2 moves into index 1; going to the
        // head removes index 2 and index 1 stays. Either way segmento[0] names the first waypoint
        // to walk to, which PlanificarCuerpo relies on.
        puntosGrueso.QuitarNodo(NodoEn(puntosGrueso, detras));
    }
    if (conVanguardia) {
        CopiarPuntos(puntos, &puntosVanguardia);
        // Starts from the main body's gather point, then is pushed along the untrimmed list by the
        // lead.
        reunionVanguardia = cercano.punto;
        segmentoVanguardia[0] = cercano.inicio;
        segmentoVanguardia[1] = cercano.fin;
        finVanguardia = fin;
        (void)AvanzarEnPolilinea(&puntos, cercano.inicio, cercano.fin, cercano.t, haciaLaCola,
                                 ventajaVanguardia, &reunionVanguardia);
        puntosVanguardia.QuitarNodo(NodoEn(puntosVanguardia, detras));
    }
}

void CAccionBatallonReunirYMover::Start() { Reunir(); }

void CAccionBatallonReunirYMover::Reunir() {
    // The heading runs from the main body's gather point to the vanguard's, so both bodies face
    // the way they will travel. Without a vanguard its gather point was not set for this route,
    // and null is passed in place of a meaningless angle.
    const bool conVanguardia = HayVanguardia();
    const float rumboReunion = ArcoTangente2(reunionVanguardia.z - reunionGrueso.z,
                                             reunionVanguardia.x - reunionGrueso.x);
    const bool apoyo = apoyoMutuo != 0;
    EnviarAPunto(reunionGrueso, -1.0f, apoyo, true, FLAG_TROPA_ADELANTADA, 0,
                 conVanguardia ? &rumboReunion : nullptr);
    if (conVanguardia) {
        EnviarAPunto(reunionVanguardia, -1.0f, apoyo, true, 0, FLAG_TROPA_ADELANTADA,
                     &rumboReunion);
    }
    fase = E_REUNION;
}

void CAccionBatallonReunirYMover::Update() { ActualizarReunion(); }

void CAccionBatallonReunirYMover::ActualizarReunion() {
    // During a combat pause the phase is frozen, so no steps are given, but the base update below
    // still runs.
    if (!pausaCombate) {
        switch (fase) {
        case E_REUNION: PasoReunion(); break;
        case E_DESTINO: PasoDestino(); break;
        case E_HUIDA: huida.Paso(this, Avance(), &rutaAgotada); break;
        default: break;
        }
    }
    CAccionBatallonMover::Update();
}

void CAccionBatallonReunirYMover::PasoReunion() {
    if (TodasEnPlaza(0, 0)) {
        // Planning starts from these points, so they must be set before Planificar, and
        // ElegirPosiciones needs the routes that Planificar builds.
        inicioGrueso = reunionGrueso;
        inicioVanguardia = reunionVanguardia;
        fase = E_DESTINO;
        Planificar();
        ElegirPosiciones(true, true);
    } else if (batallon && batallon->TodasQuietas()) {
        // Everyone has stopped but someone is out of place, so the gathering orders are sent
        // again; otherwise the group would wait in this phase for good.
        Reunir();
    }
}

void CAccionBatallonReunirYMover::Planificar() {
    if (!batallon || !mundo) {
        return;
    }
    bool grande = false;
    // The movement class is stored in fields because later steps along the route, long after
    // planning, use the same one. It is also saved with the action.
    batallon->DarMovimiento(&mascaraCasillaRuta, &mascaraTerrenoRuta, &grande, nullptr);
    grandeRuta = grande ? 1 : 0;
    if (HayGrueso()) {
        PlanificarCuerpo(Grueso());
    }
    if (HayVanguardia()) {
        PlanificarCuerpo(Vanguardia());
    }
}

void CAccionBatallonReunirYMover::PlanificarCuerpo(const TCuerpo& cuerpo) {
    // Legs are chained: each path starts at the last point added, beginning with the gather point.
    // Waypoints are passed by address to the search for a reachable cell, so an adjusted position
    // ends up in the stored list.
    cuerpo.ruta->Vaciar();
    const CMapaLogico& mapa = mundo->DarMapa();
    CBuscadorCasillas buscador;
    // Without a search the route stays empty while its valid flag is untouched; ElegirPosicion
    // then gives this body no order.
    if (buscador.Init(&mapa) != 0) {
        return;
    }
    TVector2D desde = *cuerpo.inicio;
    (void)cuerpo.ruta->Anyadir(desde);
    // The waypoints from the gather segment on, in the direction of travel.
    for (auto* nodo = NodoEn(*cuerpo.puntos, cuerpo.segmento[0]); nodo;
         nodo = haciaCola ? nodo->siguiente : nodo->anterior) {
        (void)BuscarCasillaAccesibleCercana(mascaraCasillaRuta, mascaraTerrenoRuta,
                                            grandeRuta != 0, mapa, &nodo->elemento);
        CListaPuntos camino;
        if (!buscador.BuscarCamino(desde, nodo->elemento, &camino, mascaraCasillaRuta,
                                   mascaraTerrenoRuta, grandeRuta, true, kSinTopePasos,
                                   nullptr)) {
            // Gives up at the first leg without a path. The legs already added stay in the route,
            // so the flag, not the route's length, tells that planning failed.
            cuerpo.puntos->Vaciar();
            *cuerpo.valida = 0;
            return;
        }
        // The first point of each path is skipped because the route already ends on it; adding it
        // would put a duplicate at every join. An empty path adds nothing.
        for (const auto* punto = camino.DarCabeza() ? camino.DarCabeza()->siguiente : nullptr;
             punto; punto = punto->siguiente) {
            (void)cuerpo.ruta->Anyadir(punto->elemento);
            desde = punto->elemento;
        }
    }
}

TPasoRuta CAccionBatallonReunirYMover::DarPasoRuta() const {
    // Built afresh on each call, so it reflects the current step length and movement class. The
    // map is null when there is no world.
    return TPasoRuta{mundo ? &mundo->DarMapa() : nullptr,
                     TClaseMovimiento{mascaraCasillaRuta, mascaraTerrenoRuta, grandeRuta},
                     longitudPaso, false};
}

bool CAccionBatallonReunirYMover::AvanzarRuta(TVector2D* punto, CLista<TVector2D>* ruta,
                                              CLista<TVector2D>* recoger,
                                              float* acumulado) const {
    return AvanzarPasoRuta(DarPasoRuta(), ruta, punto, recoger, acumulado);
}

float* CAccionBatallonReunirYMover::AcumuladoGrueso() {
    // Null turns the distance count off. Only main body steps outside flight use this counter; the
    // vanguard and the flight pass something else.
    return presupuesto != kSinPresupuesto ? &recorrido : nullptr;
}

void CAccionBatallonReunirYMover::ElegirPosiciones(bool ordenes, bool quitarPrimero) {
    ElegirPosicion(Grueso(), ordenes, quitarPrimero, AcumuladoGrueso());
    if (HayVanguardia()) {
        ElegirPosicion(Vanguardia(), ordenes, quitarPrimero, nullptr);
    }
}

void CAccionBatallonReunirYMover::ElegirPosicion(const TCuerpo& cuerpo, bool ordenes,
                                                 bool quitarPrimero, float* acumulado) {
    // The head is the gather point the body stands on. The cell paths keep only their turning
    // points, so a straight route holds just its two ends: dropping the head then would leave
    // nothing to walk.
    if (quitarPrimero && cuerpo.ruta->DarNumElementos() > 2) {
        cuerpo.ruta->QuitarNodo(cuerpo.ruta->DarCabeza());
    }
    // One point or none leaves no stretch to walk, so the body keeps the target it had.
    if (cuerpo.ruta->DarNumElementos() <= 1) {
        return;
    }
    // A negative index means no live troop belongs to this body, so there is nobody to send.
    const int32_t pasos = ElegirIndice(*cuerpo.ruta, cuerpo.excluir, cuerpo.requerir);
    if (pasos < 0) {
        return;
    }
    // The index chosen on the look-ahead becomes that many real steps along the route. With index
    // 2 and a length of 25 the target lies two steps of 25 past the head; with index 0 it is the
    // head itself. The loop stops early if the route cannot give another step.
    TVector2D punto = cuerpo.ruta->DarCabeza()->elemento;
    for (int32_t i = 0; i < pasos && AvanzarRuta(&punto, cuerpo.ruta, nullptr, acumulado); ++i) {
    }
    if (cuerpo.requerir != 0) {
        // The vanguard keeps one step ahead; its step lengthens its lead.
        (void)AvanzarRuta(&punto, cuerpo.ruta, nullptr, &ventajaVanguardia);
    }
    // The point is then kept through cuerpo.paso, and DarSiguientePaso takes it as the start of
    // the next stretch.
    EnviarAPunto(punto, -1.0f, apoyoMutuo != 0, ordenes, cuerpo.excluir, cuerpo.requerir,
                 nullptr);
    *cuerpo.paso = punto;
}

int32_t CAccionBatallonReunirYMover::ElegirIndice(const CLista<TVector2D>& ruta,
                                                  uint32_t excluir, uint32_t requerir) {
    CLista<TVector2D> vistos;
    // Capped from above only: 60 becomes 40, while the default of -1 is passed on unchanged.
    PuntosAnticipados(DarPasoRuta(), ruta,
                      anticipacion < kMaxAnticipacion ? anticipacion : kMaxAnticipacion, &vistos);
    // Stays at -1 unless a live troop of the body is found. The largest index wins, so the troop
    // furthest along sets the target: nearest indices 1, 3 and 2 give 3.
    int32_t mayor = -1;
    for (auto* nodo = batallon ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        TMiembroBatallon* miembro = nodo->elemento;
        const CTropa* tropa = DarTropa(miembro);
        // With requerir at 0 the second flag test lets everyone through, so the main body is
        // filtered by excluir alone.
        if (!tropa || (miembro->flags & excluir) != 0 ||
            (miembro->flags & requerir) != requerir) {
            continue;
        }
        const TVector2D posicion = tropa->DarPosicion2D();
        miembro->plaza = posicion;
        miembro->plazaAsignada = 1;
        int32_t indice = 0;
        int32_t mejor = 0;
        // Negative means no point compared yet; a squared distance cannot be negative. On a tie
        // the strict comparison keeps the earlier point.
        float mejorDistancia2 = -1.0f;
        for (const auto* visto = vistos.DarCabeza(); visto; visto = visto->siguiente, ++indice) {
            const float distancia2 = visto->elemento.Diferencia(posicion).ModuloCuadrado();
            if (mejorDistancia2 < 0.0f || distancia2 < mejorDistancia2) {
                mejorDistancia2 = distancia2;
                mejor = indice;
            }
        }
        mayor = mejor > mayor ? mejor : mayor;
    }
    return mayor;
}

void CAccionBatallonReunirYMover::PasoDestino() {
    RecolocarTropasRuta(this);
    // A new step waits until the whole group has reached the current one, so the slowest troop
    // holds back both bodies.
    if (!rutaAgotada && TodasEnPlaza(0, 0)) {
        DarSiguientePaso();
    }
    if (rutaAgotada && !alFinal) {
        // Once the route has run out, alFinal latches on the first update that finds everyone in
        // place, and it is not tested again after that.
        alFinal = TodasEnPlaza(0, 0) ? 1 : 0;
    }
}

void CAccionBatallonReunirYMover::DarSiguientePaso() {
    // The targets just reached become the new starts, so this must come before objetivo and
    // pasoVanguardia are overwritten below.
    inicioGrueso = objetivo;
    inicioVanguardia = pasoVanguardia;
    const bool directos = pasosDirectos != 0;
    const bool conVanguardia = HayVanguardia();
    CLista<TVector2D> pasadosGrueso;
    CLista<TVector2D> pasadosVanguardia;
    TVector2D punto;
    // With direct steps no passed points are collected, since the body is sent straight to the end
    // of the step; otherwise they are gathered so the troops can follow the bends.
    bool avanza = AvanzarRuta(&punto, &rutaGrueso, directos ? nullptr : &pasadosGrueso,
                              AcumuladoGrueso());
    if (avanza) {
        objetivo = punto;
    } else {
        // The stretch left was shorter than a step: it is not walked.
        pasadosGrueso.Vaciar();
    }
    if (conVanguardia) {
        // Reuses avanza, so with a vanguard it is the vanguard's step that decides below whether
        // the route has run out.
        avanza = AvanzarRuta(&punto, &rutaVanguardia, directos ? nullptr : &pasadosVanguardia,
                             nullptr);
        if (avanza) {
            pasoVanguardia = punto;
        } else {
            pasadosVanguardia.Vaciar();
        }
    }
    rutaAgotada = avanza ? 0 : 1;
    const bool apoyo = apoyoMutuo != 0;
    if (directos) {
        EnviarAPunto(objetivo, -1.0f, apoyo, true, FLAG_TROPA_ADELANTADA, 0, nullptr);
        if (conVanguardia) {
            if (rutaAgotada && rutaVanguardia.DarCola()) {
                // On the last direct step the vanguard is sent to the end of its route, even
                // though the remainder is shorter than a step.
                pasoVanguardia = rutaVanguardia.DarCola()->elemento;
            }
            EnviarAPunto(pasoVanguardia, -1.0f, apoyo, true, 0, FLAG_TROPA_ADELANTADA, nullptr);
        }
    } else {
        SeguirPuntos(&pasadosGrueso, apoyo, FLAG_TROPA_ADELANTADA, 0, nullptr);
        if (conVanguardia) {
            SeguirPuntos(&pasadosVanguardia, apoyo, 0, FLAG_TROPA_ADELANTADA, nullptr);
        }
    }
    if (rutaAgotada) {
        // Orders for the end have just gone out, so arrival must be checked afresh by PasoDestino.
        alFinal = 0;
    } else if (presupuesto != kSinPresupuesto) {
        // The comparison is strict and comes after the step was ordered. With a budget of 100 and
        // steps of 25 counted from 0, four steps reach 100 and the advance goes on; the fifth
        // makes 125 and ends it.
        rutaAgotada = recorrido > presupuesto ? 1 : 0;
    }
}

// --- flight ---

int CAccionBatallonReunirYMover::PonerActitud(int32_t nueva) {
    // Flight can start only from the advancing phase; while gathering, a new attitude just goes to
    // the base. The switch happens before the base receives the value.
    if (fase == E_DESTINO && nueva == E_ACTITUD_INAPELABLE) {
        IniciarHuida();
    } else if (fase == E_HUIDA && nueva != E_ACTITUD_INAPELABLE) {
        DejarHuida();
    }
    return CAccionBatallonMover::PonerActitud(nueva);
}

void CAccionBatallonReunirYMover::IniciarHuida() {
    // The flight gets the address of rutaAgotada, so it shares the flag that tells the rest of the
    // action the route has run out.
    huida.Iniciar(this, Avance(), &rutaAgotada);
    fase = E_HUIDA;
}

void CAccionBatallonReunirYMover::DejarHuida() {
    if (!rutaAgotada) {
        // Rejoins the route from where the troops stand now, so the head is kept; dropping it is
        // meant for the moment the gathering ends.
        ElegirPosiciones(true, false);
        fase = E_DESTINO;
        return;
    }
    // With no route left there is nothing to resume, so the phase stays at E_HUIDA and the troops
    // are sent to their final points.
    huida.EnviarAFinales(this);
}

// The flight steps the main body's working route.
CHuidaRuta::FAvanzar CAccionBatallonReunirYMover::Avance() {
    // Captures this, so the callable must not outlive the action. It passes no counter, so
    // distance covered in flight does not use up the budget.
    return [this](TVector2D* punto) { return AvanzarRuta(punto, &rutaGrueso, nullptr, nullptr); };
}

// --- the rest of the virtual operations ---

bool CAccionBatallonReunirYMover::HaTerminado() {
    // An unreachable waypoint for the main body ends the action at once, and DarProgreso reports 1
    // to match.
    if (!rutaValidaGrueso) {
        return true;
    }
    // alFinal records a past arrival, so the places are tested again in case a troop has moved
    // since.
    return (fase == E_DESTINO || fase == E_HUIDA) && rutaAgotada && alFinal &&
           TodasEnPlaza(0, 0);
}

float CAccionBatallonReunirYMover::DarProgreso() {
    if (!rutaValidaGrueso) {
        return 1.0f;
    }
    // Before the gathering starts there is no progress to report.
    if (fase < E_REUNION || fase > E_HUIDA) {
        return 0.0f;
    }
    int32_t total = 0;
    const int32_t llegadas = ContarLlegadas(&total, 0, 0);
    // Three arrivals out of four give 0.75. An empty count gives 1, which also avoids dividing by
    // zero.
    return total > 0 ? static_cast<float>(llegadas) / static_cast<float>(total) : 1.0f;
}

void CAccionBatallonReunirYMover::SalirDeCombate() {
    // The fight has scattered the troops, so targets are chosen again from where they stand before
    // the base resumes. While the group is still gathering the routes are empty and this changes
    // nothing.
    ElegirPosiciones(false, false);
    CAccionBatallonMover::SalirDeCombate();
}

bool CAccionBatallonReunirYMover::HayTropasEnCamino(const CLista<int32_t>* ids) const {
    return HayTropasEnPasillo(batallon, mundo, ids);
}

int CAccionBatallonReunirYMover::Serialize(CArchivo* archivo,
                                            CContextoSerializacion* contexto) {
    // Reading and writing share this one sequence, so the order of the calls is the saved format:
    // moving, adding or removing a field shifts everything after it. resultado carries the first
    // failure through to the end.
    int resultado = CAccionBatallonMover::Serialize(archivo, contexto);
    SerializarSiOk32(archivo, contexto, &resultado, &fase);
    for (TVector2D* punto : {&reunionGrueso, &reunionVanguardia, &finGrueso, &finVanguardia,
                             &inicioGrueso, &inicioVanguardia, &pasoVanguardia}) {
        PasarPunto(archivo, &resultado, punto);
    }
    for (uint8_t* byte : {&rutaAgotada, &rutaValidaGrueso, &rutaValidaVanguardia}) {
        SerializarSiOk(archivo, nullptr, &resultado, byte);
    }
    for (CLista<TVector2D>* lista : {&rutaGrueso, &rutaVanguardia, &puntosGrueso,
                                     &puntosVanguardia}) {
        PasarPuntos(archivo, &resultado, lista);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &anticipacion);
    for (uint8_t* byte : {&pasosDirectos, &reservado, &opcion}) {
        SerializarSiOk(archivo, nullptr, &resultado, byte);
    }
    PasarHandles(archivo, contexto, &resultado, &vanguardia);
    huida.Serializar(archivo, contexto, &resultado);
    SerializarSiOk32(archivo, contexto, &resultado, &mascaraTerrenoRuta);
    SerializarSiOk32(archivo, contexto, &resultado, &mascaraCasillaRuta);
    for (uint8_t* byte : {&grandeRuta, &alFinal, &haciaCola}) {
        SerializarSiOk(archivo, nullptr, &resultado, byte);
    }
    for (int32_t* indice : {&segmentoGrueso[0], &segmentoGrueso[1], &segmentoVanguardia[0],
                            &segmentoVanguardia[1]}) {
        SerializarSiOk32(archivo, contexto, &resultado, indice);
    }
    SerializarFinitosSiOk(archivo, &resultado,
                          {&longitudPaso, &ventajaVanguardia, &presupuesto, &recorrido});
    return CerrarCampos(archivo, resultado);
}

// --- type 12 ---

int CAccionBatallonSeguirRuta::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                                    CCivilizacion* nuevaCivilizacion, CRuta* nuevaRuta,
                                    int32_t nuevaActitud, int32_t puntoInicial,
                                    int32_t nuevaAnticipacion, bool pasosDirectosDados,
                                    bool haciaLaColaDada, float longitudPasoDada,
                                    float presupuestoDado) {
    // Without its route the action would gather the group nowhere.
    if (!nuevaRuta || puntoInicial < 0 || puntoInicial >= nuevaRuta->DarNumNodos()) {
        // Checked before the base initialisation, so a refused call leaves the current action
        // running untouched. A route of 5 nodes accepts starts 0 to 4, and an empty route accepts
        // none.
        return 1;
    }
    // No point is given, so no route is set here; the waypoints wait until Start.
    if (CAccionBatallonReunirYMover::Init(nuevoBatallon, nuevoMundo, nuevaCivilizacion, nullptr,
                                          -1.0f, false, nuevaActitud, nuevaAnticipacion,
                                          pasosDirectosDados, 0, longitudPasoDada,
                                          presupuestoDado) != 0) {
        return 1;
    }
    ruta = nuevaRuta;
    puntoInicio = puntoInicial;
    haciaColaInicio = haciaLaColaDada ? 1 : 0;
    terminada = 0;
    return 0;
}

void CAccionBatallonSeguirRuta::Start() {
    CLista<TVector2D> puntos;
    if (ruta && batallon && mundo) {
        uint32_t mascaraCasilla = 0;
        uint32_t mascaraTerreno = 0;
        bool grande = false;
        batallon->DarMovimiento(&mascaraCasilla, &mascaraTerreno, &grande, nullptr);
        // Nodes are collected from the start one to the last whatever the direction;
        // haciaColaInicio only decides which way the list is walked. From node 2 of 6, walking to
        // the head means heading back towards node 2, not node 0.
        for (int32_t i = puntoInicio; i < ruta->DarNumNodos(); ++i) {
            const TNodoRuta* nodo = ruta->DarNodo(i);
            if (!nodo || nodo->tipo != kTipoNodoGoto) {
                continue;
            }
            // A copy is adjusted, so the mission route itself keeps its own points.
            TVector2D punto = nodo->punto;
            (void)BuscarCasillaAccesibleCercana(mascaraCasilla, mascaraTerreno, grande,
                                                mundo->DarMapa(), &punto);
            (void)puntos.Anyadir(punto);
        }
    }
    // Must come before the base Start, which sends the bodies to the gather points computed here.
    // Any vanguard has to be added between Init and this call.
    PonerRuta(puntos, haciaColaInicio != 0);
    CAccionBatallonReunirYMover::Start();
}

void CAccionBatallonSeguirRuta::Update() {
    ActualizarReunion();
    if (!pausaCombate) {
        // The qualified call is needed because this class's own HaTerminado just returns
        // terminada. During a combat pause the last result stands.
        terminada = CAccionBatallonReunirYMover::HaTerminado() ? 1 : 0;
    }
}

int CAccionBatallonSeguirRuta::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CAccionBatallonReunirYMover::Serialize(archivo, contexto);
    SerializarRefRuta(archivo, contexto, &resultado, &ruta, mundo);
    SerializarSiOk(archivo, nullptr, &resultado, &haciaColaInicio);
    SerializarSiOk(archivo, nullptr, &resultado, &terminada);
    SerializarSiOk32(archivo, contexto, &resultado, &puntoInicio);
    // A loaded start index must meet the same range rule as in Init. The route is read first
    // because the check needs its node count; without a route there is nothing to compare against.
    if (resultado == 0 && !archivo->Escribiendo() && ruta &&
        (puntoInicio < 0 || puntoInicio >= ruta->DarNumNodos())) {
        resultado = 1;
    }
    return CerrarCampos(archivo, resultado);
}
