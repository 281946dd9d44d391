// The controller's orders that act on structures, carriers and other troops, and its guarding
// and attitude orders: going into a structure (and checking the approach every tick), going to
// or joining another troop, boarding machines, the carrier's orders, the familiar actions,
// protecting, patrolling, holding a position and the brain's attitude.
#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionAbandonarMapa.h"
#include "combat/actions/AccionIrATropa.h"
#include "combat/actions/AccionSalirAAtacar.h"
#include "combat/actions/AccionSalirContenedor.h"
#include "combat/actions/AccionSoltarFamiliar.h"
#include "combat/actions/AccionUnirTropas.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

// Closer than this (squared) to the entry point, a troop that may not go in gives up.
constexpr float kDistanciaRenuncia2 = 16.0f;
// Closer than this (squared) to the entry point, the troop goes in.
constexpr float kDistanciaEntrada2 = 0.5f;

// A machine with its crew that carries troops (an assault tower): joining it is boarding it.
bool EsPortadoraTripulada(const CTropa* otra) {
    // All three must hold. A machine with a single unit in formation does not count as manned, and
    // neither does a crew whose machine carries no troops.
    return otra && otra->DarNumUnidadesFormacion() > 1 && otra->DarIdMaquina() != -1 &&
           otra->TieneContenedor();
}

}  // namespace

// --- going into structures ---

bool CControlTropa::EntrarEstructura(int32_t idEstructura) {
    CEstructura* estructura = BuscarEstructura(idEstructura);
    // Refused before anything changes, so a troop that may not enter keeps its fight and its
    // formation.
    if (!estructura || !tropa->PuedeEntrar(estructura)) {
        return false;
    }
    CComportamientoTropa* comportamiento = Comportamiento();
    // The fight is broken off before the move order, so that the two do not compete for the troop.
    if (comportamiento && comportamiento->EstaEnCombate()) {
        comportamiento->DejarDeAtacar(true);
    }
    TVector2D entrada;
    int idMuralla = -1;
    // Fills in the point to walk to and the wall it lies on; the wall id stays -1 if nothing is
    // written to it.
    estructura->DarPosicion(tropa, &entrada, &idMuralla);
    const CDefFormacion* formacion = tropa->DarFormacion();
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    // A troop with no formation, or one not flagged as movable, takes its unit type's standard one
    // before it walks. If the type has none, the troop goes as it is.
    if (!(formacion && (formacion->flags & FLAG_MOVIBLE) != 0) && tipo &&
        tipo->formacionEstandar) {
        PonerFormacion(tipo->formacionEstandar, false);
        Formar(false);
    }
    (void)OrdenMover(entrada, idMuralla, false, 0, 1);
    if (CCerebroTropa* cerebro = Cerebro()) {
        cerebro->PonerSinEnfrentamiento(true);
    }
    // ComprobarEntrada finds the structure again by this id on each check. The result of the move
    // order is ignored, so the troop is marked as entering and the answer is true either way.
    tropa->PonerIdEstructuraEntrada(idEstructura);
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_ENTRANDO);
    return true;
}

void CControlTropa::ComprobarEntrada() {
    CEstructura* estructura = BuscarEstructura(tropa->DarIdEstructuraEntrada());
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    // A structure that no longer exists, or a troop without a civilization, cancels the entry but
    // does not stop the walk.
    if (!estructura || !civilizacion) {
        tropa->LimpiarEstructuraEntrada();
        return;
    }
    const int jugador = civilizacion->DarJugador();
    // While the structure is not visible to the player nothing is decided; the entry stays
    // pending.
    if (!estructura->EsVisiblePara(jugador)) {
        return;
    }
    TVector2D entrada;
    int idMuralla = -1;
    // The entry point is asked for again on each check instead of being remembered from the order.
    estructura->DarPosicion(tropa, &entrada, &idMuralla);
    // Kept squared to match the limits. A troop 3 away in one axis and 2 in the other is at 13:
    // under 16, so it gives up if it may not enter, but over 0.5, so otherwise it keeps walking.
    const float distancia2 = entrada.Diferencia(tropa->DarPosicion2D()).ModuloCuadrado();
    const bool puede = tropa->PuedeEntrar(estructura);
    // Permission is tested here and not from afar, so a structure that refuses the troop now may
    // still accept it by the time it is near.
    if (distancia2 < kDistanciaRenuncia2 && !puede) {
        tropa->LimpiarEstructuraEntrada();
        (void)Parar();
        return;
    }
    if (distancia2 >= kDistanciaEntrada2) {
        AtacarEntradaAlAlcance(estructura, jugador);
        return;
    }
    if (puede) {
        if (CComportamientoTropa* comportamiento = Comportamiento()) {
            comportamiento->DejarDeAtacar(true);
        }
        // This flag goes before the entering action starts, so the start no longer sees the troop
        // as approaching. The other flag is cleared after it, which also removes it if the start
        // has set it.
        tropa->PonerFlags(tropa->DarFlags() & ~FLAG_TROPA_ENTRANDO);
        (void)IrAEntradaDe(estructura);
        tropa->PonerFlags(tropa->DarFlags() & ~FLAG_TROPA_ENTRANDO_ESTRUCTURA);
        return;
    }
    AtacarEntradaAlAlcance(estructura, jugador);
}

// On the way in, a structure the troop may attack and can reach is attacked.
void CControlTropa::AtacarEntradaAlAlcance(CEstructura* estructura, int jugador) {
    // Without a behaviour there is no way to test the reach, so nothing is attacked. The result of
    // the attack is ignored, as the approach is checked again anyway.
    const CComportamientoTropa* comportamiento = Comportamiento();
    if (comportamiento && estructura->EsAtacablePara(jugador) &&
        comportamiento->EstaAlAlcance(estructura, tropa->DarArma())) {
        (void)Atacar(estructura, false);
    }
}

// Stops the fight itself as well, so it does not depend on the caller having done so.
bool CControlTropa::IrAEntradaDe(CEstructura* estructura) {
    if (CComportamientoTropa* comportamiento = Comportamiento()) {
        comportamiento->DejarDeAtacar(true);
    }
    CAccion* accion = CrearAccion(kAccionEntrar);
    return accion && Instalar(accion, IniciarEnEstructura(accion, estructura));
}

// --- other troops ---

bool CControlTropa::IrATropa(int32_t idTropa, bool embarcar) {
    // Boarding passes the bare id in an order record to the machine-joining action, without
    // looking up the troop here; walking looks it up in IniciarIrATropa.
    if (embarcar) {
        return InstalarAccion(Registro(OT_IR_A_TROPA, TVector2D{}, idTropa), kAccionUnirMaquina);
    }
    return IniciarIrATropa(idTropa, false);
}

// Action 10 towards the troop; unir: the soldiers join it on arrival as a machine's crew.
bool CControlTropa::IniciarIrATropa(int32_t idTropa, bool unir) {
    // The target is found before the action is made, so an unknown id leaves no action to dispose
    // of.
    CTropa* otra = BuscarTropa(idTropa);
    CAccion* accion = otra ? CrearAccion(ACCION_IR_A_TROPA) : nullptr;
    return accion &&
           Instalar(accion, static_cast<CAccionIrATropa*>(accion)->Iniciar(tropa, otra, unir));
}

bool CControlTropa::UnirTropa(int32_t idTropa) {
    if (!tropa->PuedeUnirMaquina(idTropa)) {
        return false;
    }
    // A manned carrier is boarded, as the troop's own walk to it does; the walk alone stops
    // short of a machine that has its crew.
    if (EsPortadoraTripulada(BuscarTropa(idTropa))) {
        return InstalarAccion(Registro(OT_UNIR_TROPA, TVector2D{}, idTropa), kAccionUnirMaquina);
    }
    return IniciarIrATropa(idTropa, false);
}

// Differs from UnirTropa in its permission test and in what follows the walk: when the target's
// unit type is a machine, the soldiers join it on arrival. A manned carrier is boarded in both.
bool CControlTropa::UnirEspecial(int32_t idTropa) {
    const CTropa* otra = BuscarTropa(idTropa);
    if (!otra || !tropa->PuedeUnirEspecial(idTropa)) {
        return false;
    }
    if (EsPortadoraTripulada(otra)) {
        return InstalarAccion(Registro(OT_UNIR_ESPECIAL, TVector2D{}, idTropa),
                              kAccionUnirMaquina);
    }
    const TDefUnidad* suyo = otra->DarDefUnidad();
    return IniciarIrATropa(idTropa, suyo && suyo->tipoEspecial == ESPECIAL_MAQUINA);
}

// ids must hold at least numIds entries; they go to the action's start as they come, without being
// looked up here.
bool CControlTropa::UnirTropas(const int32_t* ids, int32_t numIds, int32_t modo) {
    CAccion* accion = CrearAccion(ACCION_UNIR_TROPAS);
    return accion && Instalar(accion, static_cast<CAccionUnirTropas*>(accion)->Iniciar(
                                          tropa, ids, numIds, modo, nullptr));
}

// --- carriers ---

bool CControlTropa::InstalarSalidaContenedor(const TVector2D& punto) {
    // Shared by SalirContenedorYMover and IrAContenedorObjetivo, which differ only in the
    // permission they ask for first.
    CAccion* accion = CrearAccion(ACCION_SALIR_CONTENEDOR);
    return accion &&
           Instalar(accion, static_cast<CAccionSalirContenedor*>(accion)->Iniciar(tropa, punto));
}

bool CControlTropa::SalirContenedorYMover(const TVector2D& punto) {
    if (!tropa->DebeSalirDeContenedor()) {
        return false;
    }
    return InstalarSalidaContenedor(punto);
}

bool CControlTropa::SacarTropasContenedor(uint8_t bandera) {
    if (!tropa->PuedeSacarTropasContenedor()) {
        return false;
    }
    // The permission test takes the place of a null test on the occupation, so it must go on
    // refusing a troop that has none. AbrirPuenteContenedor relies on its own test in the same
    // way.
    tropa->DarOcupacion()->SacarTropas(bandera != 0);
    return true;
}

bool CControlTropa::MarcarSalidaContenedor() {
    // This is the troop's own occupation, as a carrier. The selection orders below use the
    // occupation it has as target and identify the troop there by its handle.
    COcupacion* propio = tropa->DarOcupacion();
    if (!propio) {
        return false;
    }
    propio->CambiarEstiloSalida();
    RefrescarSiSeleccionada();
    return true;
}

bool CControlTropa::AbrirPuenteContenedor() {
    if (!tropa->PuedeAbrirPuenteContenedor()) {
        return false;
    }
    tropa->DarOcupacion()->AccionarPuente();
    RefrescarSiSeleccionada();
    return true;
}

bool CControlTropa::SeleccionContenedor(uint8_t bandera) {
    COcupacion* objetivo = tropa->DarOcupacionObjetivo();
    if (!objetivo) {
        return false;
    }
    objetivo->SeleccionarMarcada(tropa->DarHandle(), bandera != 0);
    RefrescarSiSeleccionada();
    return true;
}

// The same as SeleccionContenedor, but the mark is applied to the troop's group.
bool CControlTropa::SeleccionGrupoContenedor(uint8_t bandera) {
    COcupacion* objetivo = tropa->DarOcupacionObjetivo();
    if (!objetivo) {
        return false;
    }
    objetivo->SeleccionarGrupoMarcado(tropa->DarHandle(), bandera != 0);
    RefrescarSiSeleccionada();
    return true;
}

bool CControlTropa::IrAPunto(const TVector2D& punto) {
    CAccion* accion = CrearAccion(kAccionIrAPunto);
    // The action behind kAccionIrAPunto is CAccionAbandonarMapa, so the cast has to be to that
    // class.
    return accion &&
           Instalar(accion, static_cast<CAccionAbandonarMapa*>(accion)->Iniciar(tropa, punto));
}

// objeto must be a troop, or no action is made and the answer is false. ente is optional: when it
// is null or not a troop, the start receives a null home.
bool CControlTropa::IrAObjeto(CEnte* objeto, CEnte* ente) {
    const CTropa* objetivo = objeto ? objeto->ComoTropa() : nullptr;
    const CTropa* casa = ente ? ente->ComoTropa() : nullptr;
    CAccion* accion = objetivo ? CrearAccion(ACCION_SALIR_A_ATACAR) : nullptr;
    return accion && Instalar(accion, static_cast<CAccionSalirAAtacar*>(accion)->Iniciar(
                                          tropa, objetivo, casa));
}

bool CControlTropa::IrAContenedorObjetivo(const TVector2D& punto) {
    if (!tropa->PuedeEntrarEnContenedor()) {
        return false;
    }
    return InstalarSalidaContenedor(punto);
}

// The stance is put in the queue instead of being carried out at once, with the action type it
// belongs to.
void CControlTropa::EncolarPostura(uint8_t bandera) {
    TOrdenTropa orden = Registro(OT_POSTURA, TVector2D{}, 0);
    orden.bandera = bandera;
    orden.tipoAccion = ACCION_ESCALAS;
    EncolarOrden(orden);
}

// --- familiars ---

bool CControlTropa::SoltarFamiliarAccion() {
    // A familiar already on its way to a point is not released again.
    if (DarTipoAccion() == kAccionIrAPunto) {
        return false;
    }
    CAccion* accion = CrearAccion(kAccionSoltarFamiliar);
    if (!accion ||
        !Instalar(accion, static_cast<CAccionSoltarFamiliar*>(accion)->Iniciar(tropa))) {
        return false;
    }
    // Set once the action is installed, so a failed start does not leave the troop marked as
    // returning to its master.
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_VOLVIENDO_AMO);
    return true;
}

// The return is carried out by the familiar's own troop when that is a different one, and
// otherwise by this troop. Control and troop are switched together so that the action starts on
// the troop whose controller installs it.
bool CControlTropa::RegresarFamiliarAccion() {
    if (DarTipoAccion() == kAccionSoltarFamiliar) {
        return false;
    }
    RefrescarSiSeleccionada();
    const CUnidad* familiar = tropa->DarFamiliar();
    CTropa* suya = familiar ? familiar->DarTropa() : nullptr;
    CControlTropa* control = this;
    if (suya && suya != tropa) {
        // This troop gives up its own action, since the new one will be installed on the other
        // controller.
        BorrarAccion();
        control = &suya->DarControl();
    } else {
        suya = tropa;
    }
    CAccion* accion = CrearAccion(kAccionSoltarFamiliar);
    return accion && control->Instalar(
                         accion, static_cast<CAccionSoltarFamiliar*>(accion)->Iniciar(suya));
}

// --- guarding and attitude ---

bool CControlTropa::ProtegerTropa(int32_t idTropa) {
    const CTropa* otra = BuscarTropa(idTropa);
    CComportamientoTropa* comportamiento = Comportamiento();
    // The troop is looked up for the permission test; the behaviour then keeps the id, not the
    // pointer.
    if (!otra || !tropa->PuedeProtegerTropa(otra) || !comportamiento) {
        return false;
    }
    comportamiento->Proteger(idTropa);
    return true;
}

// Needs a behaviour, which holds the guarded point; without one the order fails instead of being
// silently accepted.
bool CControlTropa::ProtegerZona(const TVector2D& punto) {
    CComportamientoTropa* comportamiento = Comportamiento();
    if (!tropa->PuedeProteger() || !comportamiento) {
        return false;
    }
    comportamiento->GuardarPunto(punto);
    return true;
}

bool CControlTropa::Patrullar(const TVector2D& punto, int32_t idMuralla) {
    if (!tropa->PuedePatrullar(punto, idMuralla)) {
        return false;
    }
    // Fighting, guarding a point and protecting a troop are all ended, as each would hold the
    // troop to something other than the patrol.
    if (CComportamientoTropa* comportamiento = Comportamiento()) {
        comportamiento->DejarDeAtacar(true);
        comportamiento->PonerFlags(comportamiento->DarFlags() & ~FLAG_COMPORTAMIENTO_GUARDANDO);
        comportamiento->DejarDeProteger();
    }
    if (CCerebroTropa* cerebro = Cerebro()) {
        // The old patrol and targets are cleared before the new patrol starts; in the reverse
        // order the clearing would fall on the new one.
        cerebro->TerminarPatrulla();
        cerebro->LimpiarObjetivos();
        cerebro->IniciarPatrulla(punto, idMuralla);
    }
    return true;
}

bool CControlTropa::MantenerPosicion() {
    if (!tropa->PuedeMantenerPosicion()) {
        return false;
    }
    // The troop halts before its position is read, so the point to hold is taken after the stop
    // and not in mid march.
    if (Marchando()) {
        (void)Parar();
    }
    if (CCerebroTropa* cerebro = Cerebro()) {
        // Without a movement the wall id is -1, the value used for no wall.
        const CMovimientoTropa* movimiento = Movimiento();
        cerebro->MantenerPunto(tropa->DarPosicion2D(),
                               movimiento ? movimiento->DarIdMuralla() : -1);
    }
    const CUnidad* familiar = tropa->DarFamiliar();
    // A familiar on foot with a troop of its own is halted as well; a flying one goes on. The
    // comparison with this troop avoids stopping it twice.
    CTropa* suya = familiar && !familiar->EsVoladora() ? familiar->DarTropa() : nullptr;
    if (suya && suya != tropa) {
        (void)suya->DarControl().Parar();
    }
    return true;
}

// Undoes MantenerPosicion in the brain and halts the march, but leaves the familiar alone.
bool CControlTropa::SoltarPosicion() {
    if (!tropa->PuedeMoverLibremente()) {
        return false;
    }
    if (Marchando()) {
        (void)Parar();
    }
    if (CCerebroTropa* cerebro = Cerebro()) {
        cerebro->SoltarPunto();
    }
    return true;
}

bool CControlTropa::PonerActitud(bool defensiva) {
    if (!tropa->PuedePonerActitud(defensiva)) {
        return false;
    }
    // A troop without a brain still answers true, because the permission test alone decides the
    // result.
    if (CCerebroTropa* cerebro = Cerebro()) {
        if (defensiva) {
            (void)cerebro->PonerActitudDefensiva();
        } else {
            (void)cerebro->PonerActitudOfensiva();
        }
        // Lifts the ban on engaging that EntrarEstructura sets, whichever attitude is chosen.
        cerebro->PonerSinEnfrentamiento(false);
    }
    return true;
}
