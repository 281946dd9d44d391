// The orders built on the plan: clusters of a selection for the facing order, and free points
// for a single troop.
#include <cmath>

#include "combat/ComportamientoTropa.h"
#include "map/AccesoFortaleza.h"
#include "map/PlanificadorGrupos.h"
#include "movement/MovimientoTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Turns a selection into orders: a move hands planned points to the troops, while a facing order
// turns a cluster or re-forms it. The entry methods take listaLlamador, clear it and point
// listaTrabajo at a filtered list on their own stack, which has to stay set until the orders are
// out. LeerTropas must succeed before tropas is used, because planning, turning and ordering all
// index it. DistribuirNucleo serves both paths: DistribuirTropas calls it directly,
// DistribuirOrientar through OrientarGrupo. DarPuntoLibreCercano works apart from that state.
constexpr float kDistanciaCluster = 10.0f;
constexpr float kCasiCero = 0.000001f;
// How far a troop's heading may be off before a facing order turns it instead of re-forming.
constexpr float kMargenOrientacion = 0.5f;
constexpr int kIntentosPuntoLibre = 40;
// A mode bit: troops already on their points move too, and no companions are tied.
constexpr uint32_t kModoMoverSiempre = 0x1;

}  // namespace

// Builds the clusters greedily, with resueltas and tomadas running parallel to the list, so index
// i is the i-th node. An empty list still yields one empty group, because the loop body runs
// before its test. On false the groups already added stay in grupos, and the caller has to delete
// them.
bool CPlanificadorGrupos::AgruparTropas(const CListaMiembros* lista,
                                        CLista<CListaMiembros*>* grupos) const {
    CVectorDinamico<CTropa*> resueltas;
    CVectorDinamico<uint8_t> tomadas;
    for (auto* nodo = lista ? lista->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        CTropa* tropa = DarTropaMiembro(nodo->elemento);
        // A member that does not resolve keeps its slot, so the indices still match the list, but
        // it enters as taken and CercaDeGrupo never receives a null troop.
        if (resueltas.Insertar(tropa, -1) != 0 || tomadas.Insertar(tropa ? 0 : 1, -1) != 0) {
            return false;
        }
    }
    int pendientes = 0;
    for (int i = 0; i < tomadas.DarNumElementos(); i++) {
        pendientes += tomadas[i] ? 0 : 1;
    }
    do {
        auto* grupo = new CListaMiembros;
        if (!grupos->Anyadir(grupo)) {
            // The list did not take this group, so nobody else would free it. Once added, a group
            // is the caller's to delete.
            delete grupo;
            return false;
        }
        // One pass in list order: a troop joins when it stands near one already in.
        int i = 0;
        for (auto* nodo = lista ? lista->DarCabeza() : nullptr; nodo;
             nodo = nodo->siguiente, i++) {
            // An empty group accepts the first untaken troop, so each pass places at least one and
            // the outer loop ends. List order matters: with troops in a line at 0, 16 and 8, the
            // second is too far from the first, the third joins, and the second is left for the
            // next group although it stands 8 from the third.
            if (tomadas[i] ||
                (grupo->DarNumElementos() > 0 && !CercaDeGrupo(resueltas[i], *grupo))) {
                continue;
            }
            if (!grupo->Anyadir(nodo->elemento)) {
                return false;
            }
            tomadas[i] = 1;
            pendientes--;
        }
    } while (pendientes > 0);
    return true;
}

// Being near a single member is enough, so a cluster can stretch well beyond kDistanciaCluster
// from end to end.
bool CPlanificadorGrupos::CercaDeGrupo(const CTropa* tropa, const CListaMiembros& grupo) const {
    for (auto* nodo = grupo.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* otra = DarTropaMiembro(nodo->elemento);
        if (otra && tropa->EstaCercaDe(otra, kDistanciaCluster)) {
            return true;
        }
    }
    return false;
}

// punto is the spiral's centre on entry and the result on success. It is not written until a
// candidate is free, so the centre holds still during the search and a failed call leaves it
// unchanged.
bool CPlanificadorGrupos::DarPuntoEspiralLibre(TVector2D* punto, const CLista<int32_t>* handles,
                                              int n) const {
    for (int i = 0; i < n; i++) {
        TVector2D candidato = DarPuntoEspiral(*punto, i);
        if (!HayTropaEn(candidato, handles)) {
            *punto = candidato;
            return true;
        }
    }
    return false;
}

bool CPlanificadorGrupos::HayTropaEn(const TVector2D& punto, const CLista<int32_t>* handles) const {
    for (auto* nodo = handles ? handles->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(nodo->elemento) : nullptr;
        CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
        // This looks for a troop standing on the very point, not near it. From coordinate 16
        // upwards neighbouring float values lie further apart than kCasiCero, so there the test
        // means equality.
        if (tropa && std::fabs(tropa->DarPosicion2D().x - punto.x) < kCasiCero &&
            std::fabs(tropa->DarPosicion2D().z - punto.z) < kCasiCero) {
            return true;
        }
    }
    return false;
}

// --- distribution ---

void CPlanificadorGrupos::PrepararListaTrabajo(const CListaMiembros* lista,
                                               CListaMiembros* trabajo) const {
    trabajo->Vaciar();
    for (auto* nodo = lista ? lista->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        CTropa* tropa = DarTropaMiembro(nodo->elemento);
        // Filtering happens here, before planning, so the size of the work list, which later
        // decides whether the troops count as a group, leaves out unresolved and flagged members.
        if (tropa && (tropa->DarFlags() & FLAG_TROPA_FUERA_DE_GRUPO) == 0) {
            trabajo->Anyadir(nodo->elemento);
        }
    }
}

bool CPlanificadorGrupos::DistribuirTropas(const TDestinoPlan& destino, uint32_t modo,
                                           const TOpcionesPlan* opciones) {
    CListaMiembros trabajo;
    PrepararListaTrabajo(listaLlamador, &trabajo);
    listaLlamador = nullptr;
    listaTrabajo = &trabajo;
    bool movida = DistribuirNucleo(destino, modo, opciones);
    // trabajo dies with this call, so the member pointer must not outlive it.
    listaTrabajo = nullptr;
    return movida;
}

// Plans the points and gives the orders. True means that at least one Mover call reported a move;
// turning in place gives false, and so do the option paths of MoverSegunOpciones even though they
// do issue orders.
bool CPlanificadorGrupos::DistribuirNucleo(const TDestinoPlan& destino, uint32_t modo,
                                           const TOpcionesPlan* opciones) {
    // LeerTropas comes last because it does the real work; the cheap tests spare it when the
    // planner is not ready or the point cannot be planned.
    if (!inicializado || !EsPuntoPlanificable(destino.x, destino.z) || !LeerTropas(opciones)) {
        return false;
    }
    const bool conRumbo = TieneOpcion(opciones, OPCION_PLAN_ORIENTACION);
    rumbo = conRumbo ? opciones->orientacion : 0.0f;
    const bool puerta = destino.idMuralla != -1 && mapa->EsPuertaMuralla(destino.idMuralla);
    const CCivilizacion* lado = tropas.DarNumElementos() > 0 ? tropas[0].civilizacion : nullptr;
    const CListaPuntosPlan* reservados = opciones ? opciones->reservados : nullptr;
    TPuntoPlan d{destino.x, destino.z, destino.idMuralla};
    // A destination held by a friendly troop moves to a free point near it that all can reach.
    if (destino.idMuralla == -1 && !TieneOpcion(opciones, OPCION_PLAN_SIN_OCUPACION) &&
        EstaPuntoOcupado(d, lado, reservados, nullptr, -1.0f)) {
        BuscarPuntoLibre(destino, lado, reservados, &d);
    }
    // From here on d stands in for destino, so troops that are already in place also turn towards
    // the shifted point.
    const TDestinoPlan plano{d.x, d.z, d.etiqueta};
    if (!TieneOpcion(opciones, OPCION_PLAN_CENTRO_FORMACION) && !EsPuntoValido(d)) {
        // Nowhere to go: the group only turns towards it.
        TVector2D c = DarCentroTropas();
        // Headings are measured from the +x axis towards +z: with the centre at (10, 10) and the
        // point at (10, 20), atan2(10, 0) gives about 1.57.
        GirarTropas(conRumbo ? opciones->orientacion : std::atan2(d.z - c.z, d.x - c.x), false);
        return false;
    }
    CListaPuntosPlan plan;
    PlanificarOrdenado(plano, &plan, puerta, opciones);
    // Old ties are cleared for the whole group before the first order. With kModoMoverSiempre set
    // they are not tied again, so the troops end up without companions.
    for (int t = 0; t < tropas.DarNumElementos(); t++) {
        tropas[t].tropa->DarControl().LimpiarAcompanyantes();
    }
    bool movida = false;
    auto* nodo = plan.DarCabeza();
    // Plan nodes and tropas are read in step, so the node order must match the troop order. If the
    // plan is shorter, the troops past its end get no order.
    for (int t = 0; t < tropas.DarNumElementos() && nodo; t++, nodo = nodo->siguiente) {
        // The order stands to the left of the || on purpose: the other way round, the first troop
        // that moves would short-circuit the orders of the rest.
        movida = DarOrdenPlan(tropas[t], nodo->elemento, plano, modo, opciones) || movida;
        // The tie is made in both directions, one entry per ordered pair, so three troops give six
        // entries.
        for (int u = 0; (modo & kModoMoverSiempre) == 0 && u < tropas.DarNumElementos(); u++) {
            if (u != t) {
                tropas[t].tropa->DarControl().AnyadirAcompanyante(tropas[u].tropa);
            }
        }
    }
    return movida;
}

bool CPlanificadorGrupos::DarOrdenPlan(const TTropaPlan& leida, const TPuntoPlan& punto,
                                       const TDestinoPlan& destino, uint32_t modo,
                                       const TOpcionesPlan* opciones) {
    CTropa* tropa = leida.tropa;
    const bool conRumbo = TieneOpcion(opciones, OPCION_PLAN_ORIENTACION);
    const bool enSuPunto = std::fabs(punto.x - leida.punto.x) < kCasiCero &&
                           std::fabs(punto.z - leida.punto.z) < kCasiCero;
    // The wall id has to match as well, since equal x and z with another id is not the same place.
    if (enSuPunto && punto.etiqueta == leida.idMuralla && (modo & kModoMoverSiempre) == 0) {
        // Already there: it only turns, or keeps its heading for the end of its route.
        float a = conRumbo ? opciones->orientacion
                           : std::atan2(destino.z - leida.punto.z, destino.x - leida.punto.x);
        if (tropa->DarControl().DarEstado() == ESTADO_MOVER) {
            tropa->PonerCorrer(false);
            PonerRumboFinal(tropa, a);
        } else {
            tropa->Orientar(a);
        }
        return false;
    }
    // On a wall, a troop whose x and z already match gets no move, even when its wall id differs
    // or kModoMoverSiempre is set. This path sets no final heading either.
    if (destino.idMuralla != -1) {
        return !enSuPunto && MoverSegunOpciones(tropa, punto, modo, opciones);
    }
    const bool enGrupo = listaTrabajo->DarNumElementos() > 1;
    CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    if (enGrupo && comportamiento) {
        // A troop marching with its group guards nobody on the way.
        comportamiento->PonerFlags(comportamiento->DarFlags() & ~FLAG_COMPORTAMIENTO_GUARDANDO);
        comportamiento->DejarDeProteger();
    }
    bool movida = MoverSegunOpciones(tropa, punto, modo, opciones);
    // In a group the troops share rumbo, whether or not an orientation was asked for; a lone troop
    // gets a final heading only when the options carry one.
    if (enGrupo) {
        PonerRumboFinal(tropa, rumbo);
    } else if (conRumbo) {
        PonerRumboFinal(tropa, opciones->orientacion);
    }
    return movida;
}

// Picks one of three ways to send the troop, with the formation-centre option winning over the
// control order. Those two return false whatever happens, so the caller cannot read false as "no
// order given".
bool CPlanificadorGrupos::MoverSegunOpciones(CTropa* tropa, const TPuntoPlan& punto,
                                             uint32_t modo, const TOpcionesPlan* opciones) {
    const TVector2D p = CrearVector2D(punto.x, punto.z);
    if (TieneOpcion(opciones, OPCION_PLAN_CENTRO_FORMACION)) {
        tropa->IrA(p, punto.etiqueta);
        return false;
    }
    if (TieneOpcion(opciones, OPCION_PLAN_ORDEN_CONTROL)) {
        tropa->DarControl().OrdenMover(p, punto.etiqueta, false, 0, 1);
        return false;
    }
    return tropa->Mover(p, modo | OPCION_FORMACION_ESTANDAR, punto.etiqueta);
}

void CPlanificadorGrupos::PonerRumboFinal(CTropa* tropa, float a) {
    if (CMovimientoTropa* movimiento = tropa->DarMovimiento()) {
        movimiento->PonerOrientacionFinal(a);
    }
}

// Handles the clusters one after another, each with its own work list, so that each turns or
// re-forms around its own centre.
void CPlanificadorGrupos::DistribuirOrientar(const TVector2D& punto) {
    CLista<CListaMiembros*> grupos;
    bool agrupadas = EsPuntoPlanificable(punto.x, punto.z) && AgruparTropas(listaLlamador, &grupos);
    listaLlamador = nullptr;
    // The loop also runs after a failed grouping, because it is what frees the groups; agrupadas
    // then holds back the orders.
    for (auto* nodo = grupos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CListaMiembros trabajo;
        PrepararListaTrabajo(nodo->elemento, &trabajo);
        listaTrabajo = &trabajo;
        if (agrupadas) {
            OrientarGrupo(punto);
        }
        listaTrabajo = nullptr;
        delete nodo->elemento;
    }
}

void CPlanificadorGrupos::OrientarGrupo(const TVector2D& punto) {
    // tropas is refilled here for the current cluster, so the centre and headings below do not mix
    // in the previous one.
    if (!inicializado || !LeerTropas(nullptr)) {
        return;
    }
    const TVector2D c = DarCentroTropas();
    const float a = std::atan2(punto.z - c.z, punto.x - c.x);
    // Headings compare as plain numbers: no wrap-around at +-pi.
    bool girar = listaTrabajo->DarNumElementos() == 1;
    for (int t = 0; t < tropas.DarNumElementos(); t++) {
        float angulo = tropas[t].tropa->DarAngulo();
        // One troop outside the margin is enough to turn the whole cluster. With a at 1.2, a
        // heading of 0.8 is within 0.5 and 0.6 is not.
        girar = girar || angulo < a - kMargenOrientacion || angulo > a + kMargenOrientacion;
    }
    if (girar) {
        GirarTropas(a, true);
        return;
    }
    // Already facing it: the group re-forms in rows around its centre.
    TOpcionesPlan enFilas;
    enFilas.flags = OPCION_PLAN_ORIENTACION;
    enFilas.anchoFila = 1.0f;
    enFilas.toleranciaAltura = 1.0f;
    enFilas.orientacion = a;
    // The cluster's own centre is the destination and -1 marks open ground. Mode 0 lets troops
    // already on their points just turn, and ties the others as companions. listaTrabajo must
    // still be set, since DarOrdenPlan reads its size.
    DistribuirNucleo(TDestinoPlan{c.x, c.z, -1}, 0, &enFilas);
}

// With soloLibres, troops that cannot move keep their heading; without it, all the troops read are
// turned.
void CPlanificadorGrupos::GirarTropas(float a, bool soloLibres) {
    for (int t = 0; t < tropas.DarNumElementos(); t++) {
        if (!soloLibres || tropas[t].tropa->PuedeMoverse()) {
            tropas[t].tropa->Orientar(a);
        }
    }
}

// --- free points ---

TVector2D CPlanificadorGrupos::DarPuntoLibreCercano(const CTropa* tropa) const {
    const TVector2D p = tropa->DarPosicion2D();
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    TClaseMovimiento clase;
    // A troop without a movement object searches with empty masks instead of failing.
    clase.mascaraCasilla = movimiento ? movimiento->DarMascaraCasillas() : 0;
    clase.mascaraTerreno = movimiento ? movimiento->DarMascaraTerrenos() : 0;
    clase.variante = EsTropaGrande(tropa) ? 1 : 0;
    for (int i = 0; i < kIntentosPuntoLibre; i++) {
        TVector2D c = PuntoEnEspiral(p, static_cast<float>(i));
        // The map test comes first so that no line is traced to a point outside. The first
        // candidate that passes the three tests wins, so spiral order sets the preference.
        if (DentroDelMapa(c) && mapa->TrazarLinea(p, c, clase, nullptr, true) &&
            !HayTropaDelLadoCerca(tropa, c)) {
            return c;
        }
    }
    // When no try succeeds the troop's own position comes back, which a caller cannot tell from a
    // point found there.
    return p;
}

// A moving troop counts twice, where it stands and where it is going, so that a point about to be
// filled is not offered as free.
bool CPlanificadorGrupos::HayTropaDelLadoCerca(const CTropa* tropa, const TVector2D& punto) {
    CCivilizacion* civilizacion = tropa->DarCivilizacion();
    for (CIteradorLista<CTropa*> it(civilizacion ? &civilizacion->DarTropas() : nullptr);
         !it.Terminado(); it.Siguiente()) {
        const CTropa* otra = it.DarElemento();
        // Without this skip the troop would block the points around itself.
        if (otra == tropa) {
            continue;
        }
        // The radius is half of both widths together: widths of 6 and 4 give 5, and a point
        // exactly 5 away is still free.
        float r = (otra->DarAnchoFormacion() + tropa->DarAnchoFormacion()) * 0.5f;
        // The movement object is part of the test because its destination is read through it
        // below.
        bool yendo = otra->DarControl().DarEstado() == ESTADO_MOVER && otra->DarMovimiento();
        if (punto.Diferencia(otra->DarPosicion2D()).Modulo() < r ||
            (yendo && punto.Diferencia(*otra->DarMovimiento()->DarDestino()).Modulo() < r)) {
            return true;
        }
    }
    return false;
}
