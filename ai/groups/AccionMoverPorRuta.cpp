/*
 * Plans a cell path through a list of waypoints and walks a battalion along it step by step. Three
 * variants build on that: one splits the group near its personal destinations, one follows a
 * mission route and one interrupts the main route for a detour. PonerRuta stores the waypoints and
 * tests the first one, Start plans them into rutaTrabajo, and Update then consumes that list from
 * the front until rutaAgotada is set. Flight, the return from combat and the falcon check all work
 * from the same rutaTrabajo. Start consumes the waypoints, so a new plan needs a new PonerRuta
 * first.
 */
#include "ai/groups/AccionMoverPorRuta.h"

#include <algorithm>

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/Batallon.h"
#include "base/Archivo.h"
#include "defs/Definiciones.h"
#include "map/BuscadorCasillas.h"
#include "map/BusquedaCamino.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "troops/ControlTropa.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// The route never crosses walls as a group, and keeps off the cells the extra bit marks.
constexpr uint32_t kBitMuralla = 0x80;
constexpr uint32_t kBitCasillaRuta = 0x8000;
// A search that no step limit stops.
constexpr uint32_t kSinLimite = 0xFFFFFFFFu;
// The most points a route position is re-chosen among.
constexpr int32_t kAnticipacionMaxima = 40;
// The falcon check: its first run, its period, and the recall distance (squared).
constexpr int32_t kPrimerHalcon = 15;
// Counted in calls to Avanzar, so the count stands still during a combat pause and in any phase
// but the advancing one.
constexpr int32_t kPeriodoHalcon = 30;
constexpr float kDistancia2RecogerHalcon = 100.0f;
constexpr const char* kHabilidadHalcon = NombreInterno("SOLTAR_FAMILIAR_HALCON");
// A splitting group splits once a troop stands within 2 of its own destination (squared).
constexpr float kDistancia2Reparto = 4.0f;
// Debug colours: troops to the route's head, and the route.
constexpr uint32_t kColorTropas = 0xffff0000u;
constexpr uint32_t kColorRuta = 0xff00ffffu;

// Does nothing once an earlier field has failed, so a chain of calls keeps the first error and
// needs no check between fields.
void PasarPunto(CArchivo* archivo, int* resultado, TVector2D* punto) {
    if (*resultado == 0) {
        *resultado = SerializarPunto(archivo, punto);
    }
}

// The 32-bit count of a list; a count read that the bytes left cannot hold fails.
void PasarCuenta(CArchivo* archivo, int* resultado, int32_t* cuenta, int64_t bytesPorElemento) {
    // The check runs on loading only. With 8 bytes per item, a count of 1000 needs 8000 bytes
    // still in the archive; testing it here stops a bad count before PasarLista starts to build
    // the list.
    SerializarSiOk32(archivo, nullptr, resultado, cuenta);
    if (*resultado == 0 && !archivo->Escribiendo() &&
        !CuentaLegible(archivo, *cuenta, bytesPorElemento)) {
        *resultado = 1;
    }
}

// A list saved as its count and its items; loading rebuilds it.
template <class T, class FPasar>
void PasarLista(CArchivo* archivo, int* resultado, CLista<T>* lista, int64_t bytesPorElemento,
                FPasar pasar) {
    // Saving writes this size; loading overwrites it with the count read.
    int32_t cuenta = lista->DarNumElementos();
    PasarCuenta(archivo, resultado, &cuenta, bytesPorElemento);
    if (archivo->Escribiendo()) {
        for (auto* nodo = lista->DarCabeza(); nodo && *resultado == 0; nodo = nodo->siguiente) {
            pasar(archivo, resultado, &nodo->elemento);
        }
        return;
    }
    // Emptied even when the count has failed, so a failed load leaves no old items behind. If an
    // item fails, the ones read before it stay in the list and the error goes to the caller
    // through resultado.
    lista->Vaciar();
    for (int32_t i = 0; i < cuenta && *resultado == 0; i++) {
        T elemento{};
        pasar(archivo, resultado, &elemento);
        if (*resultado == 0 && !lista->Anyadir(elemento)) {
            *resultado = 1;
        }
    }
}

TVector3 EnSuelo(const CMapaLogico& mapa, const TVector2D& punto) {
    return CrearVector3(punto.x, mapa.DarAlturaSuelo(punto), punto.z);
}

}  // namespace

// --- type 6 ---

int CAccionBatallonMoverPorRuta::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                                      CCivilizacion* nuevaCivilizacion, const TVector2D* punto,
                                      float nuevoRumbo, bool apoyo, int32_t nuevaActitud,
                                      int32_t nuevaAnticipacion, bool pasosDirectosDados) {
    // The base goes first because PonerRuta, further down, returns without doing anything unless
    // batallon and mundo are set.
    const int resultado =
        CAccionBatallonMover::Init(nuevoBatallon, nuevoMundo, nuevaCivilizacion,
                                   punto ? *punto : TVector2D{}, nuevoRumbo, nuevaActitud);
    apoyoMutuo = apoyo ? 1 : 0;
    fase = FASE_ESPERANDO_RUTA;
    inicioRuta = primerPunto = inicioPlanificacion = TVector2D{};
    rutaAgotada = 0;
    rutaValida = 1;
    rutaTrabajo.Vaciar();
    puntosRuta.Vaciar();
    // Only the upper end is limited: 25 stays 25, 60 becomes 40.
    anticipacion = std::min(nuevaAnticipacion, kAnticipacionMaxima);
    pasosDirectos = pasosDirectosDados ? 1 : 0;
    reservado = 0;
    huida.Vaciar();
    inicioAlcanzable = 1;
    mascaraTerrenoRuta = mascaraCasillaRuta = 0;
    grandeRuta = 0;
    cuentaHalcon = kPrimerHalcon;
    // Has to follow the resets above, which would otherwise wipe the waypoints and put the phase
    // back to waiting. Without a point the phase stays FASE_ESPERANDO_RUTA until a derived Start
    // sets a route.
    if (punto) {
        CLista<TVector2D> ruta;
        (void)ruta.Anyadir(*punto);
        PonerRuta(ruta);
    }
    return resultado;
}

void CAccionBatallonMoverPorRuta::PonerRuta(const CLista<TVector2D>& puntos) {
    if (!puntos.DarCabeza() || !batallon || !mundo) {
        return;
    }
    CopiarPuntos(puntos, &puntosRuta);
    primerPunto = puntos.DarCabeza()->elemento;
    inicioRuta = TVector2D{};
    uint32_t mascaraCasilla = 0;
    uint32_t mascaraTerreno = 0;
    bool grande = false;
    // The masks are those of the whole group, adjusted the same way as in CalcularClaseRuta. The
    // two places must change together, or a start accepted here could be refused by the planning.
    batallon->DarMovimiento(&mascaraCasilla, &mascaraTerreno, &grande, nullptr);
    mascaraTerreno &= ~kBitMuralla;
    mascaraCasilla |= kBitCasillaRuta;
    // Every route is judged afresh: an earlier route that no troop could start must not cut
    // this one to its first waypoint.
    inicioAlcanzable = 0;
    // The first member in list order that passes is taken, not the nearest one, and the search
    // stops there because each test may be a full path search.
    for (const auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        if (tropa && AlcanzaPunto(tropa, primerPunto, mascaraCasilla, mascaraTerreno, grande)) {
            inicioRuta = tropa->DarPosicion2D();
            inicioAlcanzable = 1;
            break;
        }
    }
    if (!inicioAlcanzable) {
        // No troop gets there under the group's class. Start reads inicioAlcanzable and then skips
        // the planning altogether.
        inicioRuta = primerPunto;
    }
    // A new route has its steps ahead, whatever became of the previous one.
    rutaAgotada = 0;
    fase = FASE_RUTA_PUESTA;
}

bool CAccionBatallonMoverPorRuta::AlcanzaPunto(const CTropa* tropa, const TVector2D& punto,
                                               uint32_t mascaraCasilla, uint32_t mascaraTerreno,
                                               bool grande) const {
    const CMapaLogico& mapa = mundo->DarMapa();
    const TVector2D posicion = tropa->DarPosicion2D();
    // A troop standing on a cell its masks forbid cannot start a path, so the costly search below
    // is skipped.
    if (!mapa.EsPuntoTransitable(posicion, mascaraCasilla, mascaraTerreno, grande)) {
        return false;
    }
    CBusquedaCamino busqueda;
    (void)busqueda.Init(&mapa);
    return busqueda.ExisteCamino(posicion, punto, mascaraCasilla, mascaraTerreno, grande ? 1 : 0,
                                 kSinLimite, nullptr, 0);
}

void CAccionBatallonMoverPorRuta::Start() {
    // PlanificarRuta starts from this point, so it has to be set before the call below.
    inicioPlanificacion = inicioRuta;
    fase = FASE_AVANZANDO;
    if (inicioAlcanzable) {
        PlanificarRuta();
        (void)ElegirPuntoRuta(nullptr, true);
        return;
    }
    // No group path exists, so the route shrinks to the first waypoint and each troop is tested
    // with its own movement class instead of the group's.
    rutaTrabajo.Vaciar();
    (void)rutaTrabajo.Anyadir(primerPunto);
    bool todas = true;
    for (const auto* nodo = batallon ? batallon->DarMiembros().DarCabeza() : nullptr;
         nodo && todas; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        TClaseMovimiento clase;
        // Members without a live troop do not count against the order. One live troop that has no
        // class or no path is enough to keep the whole group from being sent.
        todas = !tropa || (DarClaseMovimientoTropa(tropa, &clase) &&
                           AlcanzaPunto(tropa, primerPunto, clase.mascaraCasilla,
                                        clase.mascaraTerreno, clase.variante != 0));
    }
    if (todas) {
        EnviarAPunto(primerPunto, -1.0f, apoyoMutuo != 0, true, 0, 0, nullptr);
    }
    // There are no steps to take after this one, so HaTerminado now depends only on the troops
    // being in place.
    rutaAgotada = 1;
}

void CAccionBatallonMoverPorRuta::Reencaminar(const TVector2D& punto) {
    // The list is built before PonerRuta runs, because that call overwrites primerPunto with the
    // new point. Waypoints after the first one are not carried over.
    CLista<TVector2D> ruta;
    (void)ruta.Anyadir(punto);
    (void)ruta.Anyadir(primerPunto);
    PonerRuta(ruta);
    // The type-6 start: a derived start would set its own route again.
    CAccionBatallonMoverPorRuta::Start();
}

// The result is kept in fields because DarPasoRuta uses it for every later step; the route is
// walked under the same class it was planned for, even if the members change meanwhile.
void CAccionBatallonMoverPorRuta::CalcularClaseRuta() {
    bool grande = false;
    batallon->DarMovimiento(&mascaraCasillaRuta, &mascaraTerrenoRuta, &grande, nullptr);
    mascaraTerrenoRuta &= ~kBitMuralla;
    mascaraCasillaRuta |= kBitCasillaRuta;
    grandeRuta = grande ? 1 : 0;
}

void CAccionBatallonMoverPorRuta::PlanificarRuta() {
    if (!batallon || !mundo) {
        return;
    }
    CalcularClaseRuta();
    if (batallon->NumTropas() == 0) {
        rutaTrabajo.Vaciar();
        return;
    }
    // The planning start is the first point of the route, so a route with nothing planned after it
    // has exactly one point, which ElegirPuntoRuta refuses.
    rutaTrabajo.Vaciar();
    (void)rutaTrabajo.Anyadir(inicioPlanificacion);
    CBuscadorCasillas buscador;
    (void)buscador.Init(&mundo->DarMapa());
    TVector2D actual = inicioPlanificacion;
    // Each leg starts where the previous one ended. With start A, a first path A, B, C and a
    // second path C, D, the route becomes A, B, C, D.
    for (const auto* punto = puntosRuta.DarCabeza(); punto; punto = punto->siguiente) {
        CListaPuntos camino;
        if (!buscador.BuscarCamino(actual, punto->elemento, &camino, mascaraCasillaRuta,
                                   mascaraTerrenoRuta, grandeRuta, true, kSinLimite, nullptr)) {
            // The legs already planned stay in rutaTrabajo, but HaTerminado reports the action as
            // over from now on, whatever the phase.
            rutaValida = 0;
            break;
        }
        // The first point of a path is the end of the leg before it, already in the route; adding
        // it again would put a zero-length stretch there.
        for (const auto* nodo = camino.DarCabeza() ? camino.DarCabeza()->siguiente : nullptr;
             nodo; nodo = nodo->siguiente) {
            (void)rutaTrabajo.Anyadir(nodo->elemento);
            actual = nodo->elemento;
        }
    }
    // The waypoints are used up here. Planning again without a new PonerRuta would give a route
    // holding only its start.
    puntosRuta.Vaciar();
}

TPasoRuta CAccionBatallonMoverPorRuta::DarPasoRuta() const {
    return TPasoRuta{mundo ? &mundo->DarMapa() : nullptr,
                     TClaseMovimiento{mascaraCasillaRuta, mascaraTerrenoRuta, grandeRuta},
                     kLongitudPaso, true};
}

// The list to consume comes from the caller: rutaTrabajo for real progress, a copy when a step is
// only looked at, as ComprobarHalcon does.
bool CAccionBatallonMoverPorRuta::AvanzarRuta(TVector2D* punto, CLista<TVector2D>* ruta,
                                              CLista<TVector2D>* recoger) const {
    return AvanzarPasoRuta(DarPasoRuta(), ruta, punto, recoger, nullptr);
}

// Finds the look-ahead point each troop is closest to and takes the furthest index among them, so
// the group goes on from its most advanced troop and does not turn back for the stragglers.
bool CAccionBatallonMoverPorRuta::ElegirPuntoRuta(TVector2D* punto, bool ordenes) {
    if (!batallon || rutaTrabajo.DarNumElementos() <= 1) {
        return false;
    }
    CLista<TVector2D> avance;
    PuntosAnticipados(DarPasoRuta(), rutaTrabajo, anticipacion, &avance);
    int32_t mejor = -1;
    for (auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        if (!tropa) {
            continue;
        }
        const TVector2D posicion = tropa->DarPosicion2D();
        // The place becomes the spot where the troop stands now, replacing the one from the
        // previous step before the group is sent on.
        nodo->elemento->plaza = posicion;
        nodo->elemento->plazaAsignada = 1;
        mejor = std::max(mejor, IndiceAnticipado(avance, posicion));
    }
    // Still -1 when no member has a live troop or there are no look-ahead points; the route has
    // not been touched yet.
    if (mejor < 0) {
        return false;
    }
    TVector2D elegido = rutaTrabajo.DarCabeza()->elemento;
    // An index is a number of steps: 0 keeps the head of the route, 3 consumes three steps and
    // takes the point the third one gives.
    for (int32_t i = 0; i < mejor; i++) {
        (void)AvanzarRuta(&elegido, &rutaTrabajo, nullptr);
    }
    EnviarAPunto(elegido, -1.0f, apoyoMutuo != 0, ordenes, 0, 0, nullptr);
    objetivo = elegido;
    if (punto) {
        *punto = elegido;
    }
    return true;
}

int32_t CAccionBatallonMoverPorRuta::IndiceAnticipado(const CLista<TVector2D>& avance,
                                                      const TVector2D& posicion) {
    // Returns -1 for an empty list. On equal distances the earlier point wins, since only a
    // strictly smaller one replaces it.
    int32_t indice = 0;
    int32_t j = -1;
    float mejor = 0.0f;
    const TNodoLista<TVector2D>* cercano = nullptr;
    for (const auto* nodo = avance.DarCabeza(); nodo; nodo = nodo->siguiente, ++indice) {
        const float d2 = posicion.Diferencia(nodo->elemento).ModuloCuadrado();
        if (j < 0 || d2 < mejor) {
            j = indice;
            mejor = d2;
            cercano = nodo;
        }
    }
    // Past the nearest point when going on to the next one is no detour at all.
    if (cercano && cercano->siguiente) {
        const TVector2D& lj = cercano->elemento;
        const TVector2D& lk = cercano->siguiente->elemento;
        // The sum equals the direct distance only if the nearest point lies on the straight line
        // between troop and next point. From (0, 0) with points (3, 4) and (6, 0), 5 + 5 exceeds 6
        // and the index moves on; with (3, 0) and (6, 0), 3 + 3 equals 6 and it stays.
        if (posicion.Diferencia(lj).Modulo() + lj.Diferencia(lk).Modulo() >
            posicion.Diferencia(lk).Modulo()) {
            ++j;
        }
    }
    return j;
}

void CAccionBatallonMoverPorRuta::Update() { ActualizarRuta(); }

void CAccionBatallonMoverPorRuta::ActualizarRuta() {
    // A combat pause holds back only the progress along the route; the base step below runs in
    // every case.
    if (!pausaCombate) {
        if (fase == FASE_AVANZANDO) {
            Avanzar();
        } else if (fase == FASE_HUIDA) {
            huida.Paso(this, Avance(), &rutaAgotada);
        }
    }
    CAccionBatallonMover::Update();
}

void CAccionBatallonMoverPorRuta::Avanzar() {
    // Drifted troops are put back before TodasEnPlaza is asked, and the next step waits for its
    // answer, which is what keeps the group together between steps.
    RecolocarTropasRuta(this);
    ComprobarHalcon();
    if (!rutaAgotada && TodasEnPlaza(0, 0)) {
        DarSiguientePaso();
    }
}

void CAccionBatallonMoverPorRuta::DarSiguientePaso() {
    // Has to be read before AvanzarRuta writes the next point into objetivo.
    inicioPlanificacion = objetivo;
    if (pasosDirectos) {
        // When no step is left the route is marked as used up and no order is given, so the troops
        // finish the walk they are on.
        rutaAgotada = AvanzarRuta(&objetivo, &rutaTrabajo, nullptr) ? 0 : 1;
        if (!rutaAgotada) {
            EnviarAPunto(objetivo, -1.0f, apoyoMutuo != 0, true, 0, 0, nullptr);
        }
        return;
    }
    // Without direct steps the route points passed in this step are collected, and the group
    // follows them one after another instead of heading straight for the step's end.
    CLista<TVector2D> pasados;
    rutaAgotada = AvanzarRuta(&objetivo, &rutaTrabajo, &pasados) ? 0 : 1;
    if (!rutaAgotada) {
        SeguirPuntos(&pasados, apoyoMutuo != 0, 0, 0, nullptr);
    }
}

void CAccionBatallonMoverPorRuta::ComprobarHalcon() {
    // Starting at 15, fourteen calls only count down and the fifteenth runs the check; after that
    // it runs on every thirtieth call.
    if (cuentaHalcon > 1) {
        --cuentaHalcon;
        return;
    }
    cuentaHalcon = kPeriodoHalcon;
    const TDefHabilidad* halcon = BuscarDefHabilidad(kHabilidadHalcon);
    CTropa* tropa = nullptr;
    // An unknown ability leaves the loop without a start and the method returns below. Otherwise
    // the first idle member that has the ability is the only one considered in this check.
    for (const auto* nodo = halcon && batallon ? batallon->DarMiembros().DarCabeza() : nullptr;
         nodo && !tropa; nodo = nodo->siguiente) {
        CTropa* candidata = DarTropa(nodo->elemento);
        if (candidata && EstaTropaQuieta(candidata) && candidata->TieneHabilidad(halcon)) {
            tropa = candidata;
        }
    }
    if (!tropa) {
        return;
    }
    const CUnidad* familiar = tropa->DarFamiliar();
    // A familiar already carrying out a familiar action is neither recalled nor sent out again.
    const bool ocupado =
        familiar && familiar->DarTropa() && familiar->DarTropa()->DarControl().EsAccionFamiliar();
    // Recall needs less than a third of the mana, release more than half. With a maximum of 90
    // that means below 30 and above 45; the gap keeps the falcon from being called back and
    // released in turn around a single limit. The familiar must also be less than 10 away.
    if (tropa->TieneHabilidadActivaDef(halcon)) {
        if (familiar && !ocupado && tropa->PuedeRegresarFamiliares() &&
            familiar->DarPosicion2D().Diferencia(tropa->DarPosicion2D()).ModuloCuadrado() <
                kDistancia2RecogerHalcon &&
            tropa->DarMana() < tropa->DarManaMaximo() / 3) {
            tropa->RegresarFamiliares();
        }
        return;
    }
    if (!ocupado && tropa->PuedeUsarHabilidad(halcon, -1) &&
        tropa->DarMana() > tropa->DarManaMaximo() / 2) {
        // The step is taken on a copy, because AvanzarRuta consumes the list it is given and the
        // group has yet to walk this stretch.
        CLista<TVector2D> copia;
        CopiarPuntos(rutaTrabajo, &copia);
        TVector2D delante;
        if (AvanzarRuta(&delante, &copia, nullptr)) {
            (void)tropa->OrdenUsarHabilidad(halcon, -1, delante, 0);
        }
    }
}

bool CAccionBatallonMoverPorRuta::HaTerminado() {
    // An invalid route ends the action at once, without waiting for the troops to be in place.
    if (!rutaValida) {
        return true;
    }
    return (fase == FASE_AVANZANDO || fase == FASE_HUIDA) && rutaAgotada && TodasEnPlaza(0, 0);
}

// --- flight ---

int CAccionBatallonMoverPorRuta::PonerActitud(int32_t nueva) {
    // Only a change of side matters: setting the never-fighting attitude again during flight does
    // not restart it, and before Start neither branch applies.
    if (fase == FASE_AVANZANDO && nueva == E_ACTITUD_INAPELABLE) {
        IniciarHuida();
    } else if (fase == FASE_HUIDA && nueva != E_ACTITUD_INAPELABLE) {
        DejarHuida();
    }
    return CAccionBatallon::PonerActitud(nueva);
}

void CAccionBatallonMoverPorRuta::IniciarHuida() {
    // Flight takes its steps from rutaTrabajo and reports the end through rutaAgotada, so both
    // stay correct for DejarHuida and HaTerminado.
    huida.Iniciar(this, Avance(), &rutaAgotada);
    fase = FASE_HUIDA;
}

void CAccionBatallonMoverPorRuta::DejarHuida() {
    // With steps left, the group gathers again at the look-ahead point that suits where the troops
    // have got to. With none left the phase stays FASE_HUIDA, which HaTerminado accepts as well as
    // the advancing one.
    if (!rutaAgotada) {
        (void)ElegirPuntoRuta(nullptr, true);
        fase = FASE_AVANZANDO;
        return;
    }
    huida.EnviarAFinales(this);
}

CHuidaRuta::FAvanzar CAccionBatallonMoverPorRuta::Avance() {
    // The function holds this and consumes the action's own route, so it must not outlive the
    // action.
    return [this](TVector2D* punto) { return AvanzarRuta(punto, &rutaTrabajo, nullptr); };
}

// --- combat, troops in the way, debug view ---

void CAccionBatallonMoverPorRuta::SalirDeCombate() {
    (void)ElegirPuntoRuta(nullptr, false);
    CAccionBatallon::SalirDeCombate();
}

bool CAccionBatallonMoverPorRuta::HayTropasEnCamino(const CLista<int32_t>* ids) const {
    return HayTropasEnPasillo(batallon, mundo, ids);
}

void CAccionBatallonMoverPorRuta::DibujarDebug(IRenderContext* contexto) {
    const auto* cabeza = rutaTrabajo.DarCabeza();
    if (!contexto || !cabeza || !mundo || !batallon) {
        return;
    }
    const CMapaLogico& mapa = mundo->DarMapa();
    const TVector3 inicio = EnSuelo(mapa, cabeza->elemento);
    for (const auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (const CTropa* tropa = DarTropa(nodo->elemento)) {
            contexto->DibujarLinea3D(tropa->DarPosicion3D(), inicio, kColorTropas);
        }
    }
    // Drawn by pairs of neighbours, so a route of one point shows only the lines from the troops.
    for (const auto* nodo = cabeza; nodo->siguiente; nodo = nodo->siguiente) {
        contexto->DibujarLinea3D(EnSuelo(mapa, nodo->elemento),
                                 EnSuelo(mapa, nodo->siguiente->elemento), kColorRuta);
    }
}

// --- save ---

int CAccionBatallonMoverPorRuta::Serialize(CArchivo* archivo,
                                            CContextoSerializacion* contexto) {
    // The order of the fields is the saved format: reading and writing share these calls, so
    // moving, adding or dropping one makes existing saves unreadable.
    int resultado = CAccionBatallonMover::Serialize(archivo, contexto);
    SerializarSiOk32(archivo, contexto, &resultado, &fase);
    PasarPunto(archivo, &resultado, &inicioRuta);
    PasarPunto(archivo, &resultado, &primerPunto);
    PasarPunto(archivo, &resultado, &inicioPlanificacion);
    SerializarSiOk(archivo, nullptr, &resultado, &rutaAgotada);
    SerializarSiOk(archivo, nullptr, &resultado, &rutaValida);
    PasarLista(archivo, &resultado, &rutaTrabajo, 8, PasarPunto);
    PasarLista(archivo, &resultado, &puntosRuta, 8, PasarPunto);
    SerializarSiOk32(archivo, contexto, &resultado, &anticipacion);
    SerializarSiOk(archivo, nullptr, &resultado, &pasosDirectos);
    SerializarSiOk(archivo, nullptr, &resultado, &reservado);
    SerializarSiOk(archivo, nullptr, &resultado, &inicioAlcanzable);
    huida.Serializar(archivo, contexto, &resultado);
    // The route class is saved because a loaded action goes on stepping rutaTrabajo without
    // planning it again.
    SerializarSiOk32(archivo, contexto, &resultado, &mascaraTerrenoRuta);
    SerializarSiOk32(archivo, contexto, &resultado, &mascaraCasillaRuta);
    SerializarSiOk(archivo, nullptr, &resultado, &grandeRuta);
    SerializarSiOk32(archivo, contexto, &resultado, &cuentaHalcon);
    return CerrarCampos(archivo, resultado);
}

// --- type 1 ---

int CAccionBatallonRepartir::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                                  CCivilizacion* nuevaCivilizacion, int32_t nuevaActitud) {
    // No point is given, so the phase stays waiting; the destination is read from the first member
    // only in Start.
    const int resultado =
        CAccionBatallonMoverPorRuta::Init(nuevoBatallon, nuevoMundo, nuevaCivilizacion, nullptr,
                                          -1.0f, false, nuevaActitud, kAnticipacion, true);
    repartida = 0;
    puntos.Vaciar();
    return resultado;
}

void CAccionBatallonRepartir::Start() {
    const auto* primero = batallon ? batallon->DarMiembros().DarCabeza() : nullptr;
    if (!primero) {
        return;
    }
    CLista<TVector2D> ruta;
    (void)ruta.Anyadir(primero->elemento->destinoPersonal);
    PonerRuta(ruta);
    CAccionBatallonMoverPorRuta::Start();
}

void CAccionBatallonRepartir::Update() {
    // Checked before the route step: once Repartir has set its phase, ActualizarRuta no longer
    // calls Avanzar, which could send the group to a common point over the personal orders just
    // given.
    if (!pausaCombate && !repartida && fase == FASE_AVANZANDO && AlgunaEnDestino()) {
        Repartir();
    }
    ActualizarRuta();
}

bool CAccionBatallonRepartir::AlgunaEnDestino() const {
    for (const auto* nodo = batallon ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        // Each troop is compared with its own destination, not the route's end. An offset of (1,
        // 1) gives 2 and counts; (2, 0) gives exactly 4 and does not.
        if (tropa && tropa->DarPosicion2D()
                             .Diferencia(nodo->elemento->destinoPersonal)
                             .ModuloCuadrado() < kDistancia2Reparto) {
            return true;
        }
    }
    return false;
}

void CAccionBatallonRepartir::Repartir() {
    for (auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        TMiembroBatallon* miembro = nodo->elemento;
        CTropa* tropa = DarTropa(miembro);
        if (!tropa) {
            continue;
        }
        if (miembro->personalPorMovimientoDirecto) {
            (void)OrdenarMoverTropa(tropa, miembro->destinoPersonal, miembro->rumboPersonal, false);
        } else {
            (void)tropa->Mover(miembro->destinoPersonal, 0, -1);
        }
        // TodasEnPlaza, which decides the end after the split, has to measure against the personal
        // destination and no longer against the place in the formation.
        miembro->plaza = miembro->destinoPersonal;
        miembro->plazaAsignada = 1;
    }
    repartida = 1;
    fase = FASE_REPARTIDA;
}

bool CAccionBatallonRepartir::HaTerminado() {
    // After the split the phase is FASE_REPARTIDA, which the base test does not accept, so the
    // places alone decide.
    return repartida ? TodasEnPlaza(0, 0) : CAccionBatallonMoverPorRuta::HaTerminado();
}

int CAccionBatallonRepartir::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CAccionBatallonMoverPorRuta::Serialize(archivo, contexto);
    SerializarSiOk(archivo, nullptr, &resultado, &repartida);
    PasarLista(archivo, &resultado, &puntos, 8, PasarPunto);
    return resultado;
}

// --- type 2 ---

int CAccionBatallonRecorrerRuta::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                                      CCivilizacion* nuevaCivilizacion, const CRuta* nuevaRuta,
                                      int32_t nuevaActitud, int32_t puntoInicial,
                                      int32_t nuevaAnticipacion, bool pasosDirectosDados) {
    const int resultado = CAccionBatallonMoverPorRuta::Init(
        nuevoBatallon, nuevoMundo, nuevaCivilizacion, nullptr, -1.0f, false, nuevaActitud,
        nuevaAnticipacion, pasosDirectosDados);
    // The route is only pointed to, not owned or copied, so it has to stay alive until Start has
    // read it.
    ruta = nuevaRuta;
    terminada = 0;
    puntoInicio = puntoInicial;
    return resultado;
}

void CAccionBatallonRecorrerRuta::Start() {
    CLista<TVector2D> puntos;
    // The start index counts nodes of every type, not just the ones to walk to: from 2, nodes 0
    // and 1 are skipped whatever they are. A negative index starts at 0, and a null route gives no
    // points.
    for (int32_t i = std::max(puntoInicio, 0); ruta && i < ruta->DarNumNodos(); i++) {
        const TNodoRuta* nodo = ruta->DarNodo(i);
        if (nodo && nodo->tipo == kTipoNodoGoto) {
            (void)puntos.Anyadir(nodo->punto);
        }
    }
    // An empty list changes nothing, so with no usable node the action starts without waypoints.
    PonerRuta(puntos);
    CAccionBatallonMoverPorRuta::Start();
}

void CAccionBatallonRecorrerRuta::Update() {
    ActualizarRuta();
    // During a combat pause the last answer is kept, so the action cannot become finished in the
    // middle of a fight.
    if (!pausaCombate) {
        terminada = CAccionBatallonMoverPorRuta::HaTerminado() ? 1 : 0;
    }
}

int CAccionBatallonRecorrerRuta::Serialize(CArchivo* archivo,
                                            CContextoSerializacion* contexto) {
    int resultado = CAccionBatallonMoverPorRuta::Serialize(archivo, contexto);
    SerializarSiOk(archivo, nullptr, &resultado, &terminada);
    SerializarSiOk32(archivo, contexto, &resultado, &puntoInicio);
    return resultado;
}

// --- type 7 ---

void CAccionBatallonMoverConDesvio::End() {
    desvio.End();
    CAccionBatallonMoverPorRuta::End();
}

void CAccionBatallonMoverConDesvio::Desviar(const TVector2D& punto) {
    (void)desvio.Init(batallon, mundo, civilizacion, &punto, -1.0f, apoyoMutuo != 0, actitud,
                      kAnticipacion, true);
    // Init has already set the detour's one-point route, so it can start at once. The main route's
    // fields are not touched, which is what lets Retomar pick it up later.
    desvio.Start();
}

void CAccionBatallonMoverConDesvio::Update() {
    if (pausaCombate) {
        (void)ComprobarCombate();
        return;
    }
    if (!HayDesvio()) {
        ActualizarRuta();
        return;
    }
    desvio.Update();
    // A detour whose route turns out invalid also counts as finished, so an unreachable point does
    // not block the main route. End comes before Retomar so that the detour is closed when the
    // main route gives orders again.
    if (desvio.HaTerminado()) {
        desvio.End();
        Retomar();
    }
}

void CAccionBatallonMoverConDesvio::Retomar() {
    // Nothing to take up again if the main route has not started, is in flight or has no steps
    // left.
    if (fase != FASE_AVANZANDO || rutaAgotada) {
        return;
    }
    // ElegirPuntoRuta refuses a route of one point, so the last point needs its own order; without
    // it the group would stay where the detour left it.
    if (rutaTrabajo.DarNumElementos() == 1) {
        EnviarAPunto(rutaTrabajo.DarCabeza()->elemento, -1.0f, apoyoMutuo != 0, true, 0, 0,
                     nullptr);
    } else {
        (void)ElegirPuntoRuta(nullptr, true);
    }
}

bool CAccionBatallonMoverConDesvio::HaTerminado() {
    return !HayDesvio() && CAccionBatallonMoverPorRuta::HaTerminado();
}

void CAccionBatallonMoverConDesvio::TropaAnyadida(TMiembroBatallon* miembro) {
    // A troop joining during a detour is handed to the action that is moving the group at that
    // moment; combat entry and exit are passed on the same way.
    if (HayDesvio()) {
        desvio.TropaAnyadida(miembro);
    } else {
        CAccionBatallonMoverPorRuta::TropaAnyadida(miembro);
    }
}

void CAccionBatallonMoverConDesvio::EntrarEnCombate() {
    if (HayDesvio()) {
        desvio.EntrarEnCombate();
    } else {
        CAccionBatallonMoverPorRuta::EntrarEnCombate();
    }
}

void CAccionBatallonMoverConDesvio::SalirDeCombate() {
    if (HayDesvio()) {
        desvio.SalirDeCombate();
    } else {
        CAccionBatallonMoverPorRuta::SalirDeCombate();
    }
}

int CAccionBatallonMoverConDesvio::Serialize(CArchivo* archivo,
                                              CContextoSerializacion* contexto) {
    int resultado = CAccionBatallonMoverPorRuta::Serialize(archivo, contexto);
    // The flag tells whether a detour runs, so that one started since the last step is kept.
    uint8_t hayDesvio = HayDesvio() ? 1 : 0;
    // Loading replaces the flag with the saved one, which then decides whether a detour's fields
    // follow in the archive.
    SerializarSiOk(archivo, nullptr, &resultado, &hayDesvio);
    if (resultado == 0 && hayDesvio) {
        resultado = desvio.Serialize(archivo, contexto);
    }
    return resultado;
}
