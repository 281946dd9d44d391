/*
 * Gives single troops their own orders in two ways. The destinations action splits the tactic's
 * list into first and second points in Init, orders the first ones in Start, and in Update sends
 * arrived troops on, dropping their first entry. The ambush action has its parties placed in Init,
 * sends them in Start and then waits until the group's troops are idle. Troops and structures are
 * kept by id and looked up again at each use, so one that has gone is noticed and skipped.
 */
#include "ai/groups/AccionesPorTropa.h"

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/ListaRegistros.h"
#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "base/Trigonometria.h"
#include "base/Vector3.h"
#include "map/IRenderContext.h"
#include "structures/Estructura.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// An idle troop with a destination has reached it within this squared distance.
constexpr float kDistancia2Destino = 0.1f;
constexpr float kRadioDestinoDebug = 0.5f;
constexpr uint32_t kColorDestinoDebug = 0xff00ff00;
constexpr uint32_t kColorLineaDebug = 0xff00ffff;
// The ambush search reaches this many times the group's largest vision radius.
constexpr float kFactorRadioEmboscada = 1.7f;

// Null for a missing world, a negative id, an unknown handle or an entity that is no structure, so
// callers need to test only the result.
CEstructura* EstructuraViva(CMundo* mundo, int32_t id) {
    CEnte* ente = mundo && id >= 0 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente && ente->DarTipo() == TIPO_EA ? ente->ComoEstructura() : nullptr;
}

template <class T>
void Copiar(const CLista<T>* origen, CLista<T>* destino) {
    // Emptied before the source is looked at, so a null source gives an empty list and not the old
    // entries.
    destino->Vaciar();
    for (const auto* nodo = origen ? origen->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        (void)destino->Anyadir(nodo->elemento);
    }
}

// The troop's order dropped, then a walk (not a run) to the point.
void IrAPunto(CTropa* tropa, const TVector2D& punto) {
    DetenerTropa(tropa);
    tropa->PonerCorrer(false);
    (void)tropa->Mover(punto, 0, -1);
}

// A refused order is not reported; EstaAlcanzada later judges the troop by its state and position.
void Llevar(CTropa* tropa, const TVector2D& punto, float rumbo) {
    (void)LlevarTropaA(TLlevarTropa{tropa, punto, rumbo, true});
}

}  // namespace

// --- type 3 ---

int CAccionBatallonDestinosTropas::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                                        CCivilizacion* nuevaCivilizacion,
                                        const CLista<TTropaEnPosicion>* nuevosDestinos,
                                        const CLista<TTropaEnEstructura>* nuevosPares,
                                        int32_t nuevaActitud) {
    const int resultado = CAccionBatallon::Init(nuevoBatallon, nuevoMundo, nuevaCivilizacion);
    // A base failure leaves the lists, the attitude and the members' places untouched.
    if (resultado != 0) {
        return resultado;
    }
    Copiar(nuevosDestinos, &destinos);
    // Stays empty unless the loop below finds a repeated troop and moves its later entry here.
    segundos.Vaciar();
    Copiar(nuevosPares, &pares);
    actitud = nuevaActitud;
    for (auto* nodo = batallon ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        TMiembroBatallon* miembro = nodo->elemento;
        // With destinations (7, A), (3, B), (7, C), member 7 takes A as its place and (7, C) moves
        // to the second list, leaving (7, A), (3, B). One repeat at most is moved for a member.
        auto* primero = destinos.DarCabeza();
        while (primero && primero->elemento.idTropa != miembro->idTropa) {
            primero = primero->siguiente;
        }
        miembro->plaza = primero ? primero->elemento.punto : miembro->puntoReferencia;
        miembro->plazaAsignada = 1;
        auto* segundo = primero ? primero->siguiente : nullptr;
        while (segundo && segundo->elemento.idTropa != miembro->idTropa) {
            segundo = segundo->siguiente;
        }
        // The entry is copied before its node is removed, because the element goes with the node.
        if (segundo) {
            (void)segundos.Anyadir(segundo->elemento);
            destinos.QuitarNodo(segundo);
        }
        // The first pair with a live structure wins. A pair whose structure is gone is passed
        // over, and the place set above stands.
        for (const auto* par = pares.DarCabeza(); par; par = par->siguiente) {
            const CEstructura* estructura =
                par->elemento.idTropa == miembro->idTropa
                    ? EstructuraViva(mundo, par->elemento.idEstructura)
                    : nullptr;
            if (estructura) {
                TVector2D entrada;
                estructura->DarPuntoEntrada(&entrada);
                miembro->plaza = entrada;
                break;
            }
        }
    }
    return 0;
}

void CAccionBatallonDestinosTropas::Vaciar() {
    destinos.Vaciar();
    segundos.Vaciar();
    pares.Vaciar();
}

void CAccionBatallonDestinosTropas::End() {
    if (inicializada) {
        Vaciar();
    }
    CAccionBatallon::End();
}

void CAccionBatallonDestinosTropas::Update() {
    (void)ComprobarCombate();
    AvanzarEtapas();
    CAccionBatallon::Update();
}

bool CAccionBatallonDestinosTropas::EstaAlcanzada(const TTropaEnPosicion& entrada) const {
    const CTropa* tropa = BuscarTropaViva(mundo, entrada.idTropa);
    // A gone troop counts as arrived; otherwise its entry would keep the action from ever
    // finishing.
    if (!tropa) {
        return true;
    }
    // Nearness is not enough: a troop that merely walks past its point has not arrived.
    if (!EstaTropaQuieta(tropa)) {
        return false;
    }
    // An idle troop with no planned route counts as arrived wherever it stands, so one that cannot
    // get there does not block the rest. Otherwise the squared limit decides: 0.3 away (0.09) is
    // arrived, 0.4 away (0.16) is not.
    return !RutaPlanificadaTropa(tropa) ||
           tropa->DarPosicion2D().Diferencia(entrada.punto).ModuloCuadrado() <=
               kDistancia2Destino;
}

// Returns the first match, or null. The pointer leads into the list, so it holds only as long as
// that entry stays there.
const TTropaEnPosicion* CAccionBatallonDestinosTropas::BuscarDestino(
    const CLista<TTropaEnPosicion>& lista, int32_t idTropa) const {
    for (const auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.idTropa == idTropa) {
            return &nodo->elemento;
        }
    }
    return nullptr;
}

void CAccionBatallonDestinosTropas::AvanzarEtapas() {
    auto* nodo = destinos.DarCabeza();
    while (nodo) {
        // The next node is taken first, as the body may remove the current one.
        auto* siguiente = nodo->siguiente;
        if (EstaAlcanzada(nodo->elemento)) {
            CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento.idTropa);
            const TTropaEnPosicion* segundo =
                tropa ? BuscarDestino(segundos, nodo->elemento.idTropa) : nullptr;
            // A reached entry has three outcomes. With a second point the troop walks on and the
            // first entry goes, so the order is given once. With the troop gone the entry just
            // goes. With no second point it stays, and HaTerminado keeps checking it.
            if (segundo) {
                IrAPunto(tropa, segundo->punto);
            }
            if (!tropa || segundo) {
                destinos.QuitarNodo(nodo);
            }
        }
        nodo = siguiente;
    }
}

bool CAccionBatallonDestinosTropas::HaTerminado() {
    // Only the first list is asked: a troop already sent on to its second point no longer holds
    // the action open, and an empty list is finished at once.
    for (const auto* nodo = destinos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (!EstaAlcanzada(nodo->elemento)) {
            return false;
        }
    }
    return true;
}

void CAccionBatallonDestinosTropas::Start() {
    auto* nodo = destinos.DarCabeza();
    while (nodo) {
        auto* siguiente = nodo->siguiente;
        if (CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento.idTropa)) {
            Llevar(tropa, nodo->elemento.punto, nodo->elemento.rumbo);
        } else {
            destinos.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
    // Pairs come after the destinations, so a troop named in both lists gets the order to enter
    // last, in line with the entrance Init gave it as its place.
    for (const auto* par = pares.DarCabeza(); par; par = par->siguiente) {
        CTropa* tropa = BuscarTropaViva(mundo, par->elemento.idTropa);
        const CEstructura* estructura = EstructuraViva(mundo, par->elemento.idEstructura);
        // A pair with either side gone is skipped but, unlike a destination, stays in the list.
        if (tropa && estructura) {
            OrdenarEntrarTropa(tropa, estructura);
        }
    }
}

void CAccionBatallonDestinosTropas::DibujarDebug(IRenderContext* contexto) {
    for (const auto* nodo = contexto ? destinos.DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        const CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento.idTropa);
        if (!tropa) {
            continue;
        }
        // Circle and line are drawn at height 0, whatever the terrain there.
        const TVector3 destino = CrearVector3(nodo->elemento.punto.x, 0.0f, nodo->elemento.punto.z);
        const TVector2D posicion = tropa->DarPosicion2D();
        contexto->DibujarCirculo3D(destino, kRadioDestinoDebug, TCuaternion{},
                                   kColorDestinoDebug);
        contexto->DibujarLinea3D(destino, CrearVector3(posicion.x, 0.0f, posicion.z),
                                 kColorLineaDebug);
    }
}

void CAccionBatallonDestinosTropas::TropaAnyadida(TMiembroBatallon* miembro) {
    CTropa* tropa = DarTropa(miembro);
    if (!tropa) {
        return;
    }
    const TTropaEnPosicion* destino = BuscarDestino(destinos, miembro->idTropa);
    // Looks in the first list only. A troop not named there takes its present position as its
    // place and gets no order.
    miembro->plaza = destino ? destino->punto : tropa->DarPosicion2D();
    miembro->plazaAsignada = 1;
    if (destino) {
        Llevar(tropa, destino->punto, destino->rumbo);
    }
}

int CAccionBatallonDestinosTropas::Serialize(CArchivo* archivo,
                                              CContextoSerializacion* contexto) {
    int resultado = CAccionBatallon::Serialize(archivo, contexto);
    // First destinations, second destinations, then pairs: the loader reads them back by this
    // order alone.
    for (CLista<TTropaEnPosicion>* lista : {&destinos, &segundos}) {
        SerializarListaRegistros(archivo, &resultado, lista, kBytesTropaEnPosicion,
                                 [&](TTropaEnPosicion* entrada) {
                                     return SerializarTropaEnPosicion(entrada, archivo, contexto);
                                 });
    }
    SerializarListaRegistros(archivo, &resultado, &pares, kBytesParEnBloque,
                             [archivo](TTropaEnEstructura* par) {
                                 return SerializarParEnBloque(archivo, &par->idTropa,
                                                              &par->idEstructura);
                             });
    return CerrarCampos(archivo, resultado);
}

// --- type 9 ---

void CAccionBatallonDesplegar::Vaciar() {
    // Empties the troop lists only; the parties' points and found flags keep their values.
    for (TPartidaEmboscada* partida : {&emboscada.bosque, &emboscada.pradera, &emboscada.general}) {
        partida->tropas.Vaciar();
    }
}

void CAccionBatallonDesplegar::End() {
    if (inicializada) {
        Vaciar();
    }
    CAccionBatallon::End();
}

int CAccionBatallonDesplegar::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                                   CCivilizacion* nuevaCivilizacion, const TVector2D& punto,
                                   int32_t tropaExcluida) {
    // Clears what an earlier use of this object left before the base takes the new group.
    End();
    const int resultado = CAccionBatallon::Init(nuevoBatallon, nuevoMundo, nuevaCivilizacion);
    actitud = E_ACTITUD_DEFENSIVA;
    CCerebroIA* cerebro = batallon ? batallon->DarCerebro() : nullptr;
    const CMapaInfluencia* influencia = cerebro ? cerebro->DarMapaInfluencia() : nullptr;
    // When both go wrong, the base's own code is returned in preference to 1.
    if (!influencia || resultado != 0) {
        End();
        return resultado != 0 ? resultado : 1;
    }
    CLista<int32_t> tropas;
    batallon->DarTropas(&tropas, nullptr, 0, 0, 0, 0);
    // The excluded troop leaves the candidate list, not the group, so it still counts for the
    // vision radius below and for HaTerminado.
    for (auto* nodo = tropas.DarCabeza(); nodo;) {
        auto* siguiente = nodo->siguiente;
        if (nodo->elemento == tropaExcluida) {
            tropas.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
    TPeticionEmboscada peticion;
    // The request points at the local list, which therefore has to live until ColocarEmboscada has
    // returned.
    peticion.tropas = &tropas;
    peticion.mundo = mundo;
    peticion.influencia = influencia;
    peticion.civilizacion = civilizacion;
    // For a largest vision radius of 10 the search radius is 17.
    peticion.radio = batallon->DarRadioVisionMaximo(1.0f) * kFactorRadioEmboscada;
    peticion.objetivo = punto;
    ColocarEmboscada(peticion, &emboscada);
    return 0;
}

bool CAccionBatallonDesplegar::EnviarPartida(const TPartidaEmboscada& partida) {
    bool alguna = false;
    bool todas = true;
    for (const auto* nodo = partida.tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = BuscarTropaViva(mundo, nodo->elemento);
        if (!tropa) {
            continue;
        }
        alguna = true;
        // A party without a place is no failure: its troops stop and the method returns true at
        // the end.
        if (!partida.encontrada) {
            DetenerTropa(tropa);
            continue;
        }
        // The heading is worked out per troop along its own line of approach, so the members of a
        // party may end up facing different ways.
        const TVector2D hacia = partida.punto.Diferencia(tropa->DarPosicion2D());
        // The call stands left of the && so that it is made even after an earlier troop has
        // failed; swapped, the rest of the party would get no order.
        todas = LlevarTropaA(TLlevarTropa{tropa, partida.punto, ArcoTangente2(hacia.z, hacia.x),
                                          true}) &&
                todas;
    }
    return !partida.encontrada || (alguna && todas);
}

void CAccionBatallonDesplegar::Start() {
    for (const TPartidaEmboscada* partida :
         {&emboscada.bosque, &emboscada.pradera, &emboscada.general}) {
        if (!EnviarPartida(*partida)) {
            // Stopping the group destroys this action: nothing of it may be touched after.
            if (CBatallon* grupo = batallon) {
                grupo->Detener();
            }
            return;
        }
    }
}

bool CAccionBatallonDesplegar::HaTerminado() {
    // Without a group nothing can be pending, so the action is over.
    if (!batallon) {
        return true;
    }
    for (const auto* nodo = batallon->DarMiembros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* tropa = DarTropa(nodo->elemento);
        if (!tropa) {
            continue;
        }
        const CControlTropa& control = tropa->DarControl();
        // State, substate and pending action are tested separately; any one of them still busy
        // keeps the deployment open. Gone troops were skipped above.
        if (control.DarEstado() != ESTADO_QUIETO || control.DarSubestado() != SUBESTADO_QUIETO ||
            DarAccionTropa(tropa)) {
            return false;
        }
    }
    return true;
}

int CAccionBatallonDesplegar::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CAccionBatallon::Serialize(archivo, contexto);
    // The layout goes by field, not by party: three points, then three flags, then three troop
    // lists, each in the order forest, meadow, general.
    TPartidaEmboscada* partidas[] = {&emboscada.bosque, &emboscada.pradera, &emboscada.general};
    for (TPartidaEmboscada* partida : partidas) {
        if (resultado == 0) {
            resultado = SerializarPunto(archivo, &partida->punto);
        }
    }
    for (TPartidaEmboscada* partida : partidas) {
        if (resultado == 0) {
            resultado = archivo->SerializarBool(&partida->encontrada);
        }
    }
    for (TPartidaEmboscada* partida : partidas) {
        if (resultado == 0) {
            resultado = archivo->SerializarListaEnteros(&partida->tropas);
        }
    }
    return CerrarCampos(archivo, resultado);
}
