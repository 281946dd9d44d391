/*
 * Brings a troop out of a structure and sends it on its way. The start puts the troop at the exit
 * point in its standard formation, and Actualizar waits until each soldier stands on its place.
 * Then the troop is halted, released from the structure, sent to the rally point if the structure
 * trains troops, and told to hold its position. The structure is kept by handle, so its loss
 * during the wait shortens the ending but does not block it.
 */
#include "combat/actions/AccionSalirEstructura.h"

#include <cmath>

#include "combat/actions/ConsultasAccion.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefUnidad.h"
#include "map/PlanificadorGrupos.h"
#include "structures/EstructuraEntrenamiento.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/OrdenTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"
#include "world/Mundo.h"

namespace {

// The centurion's weapon-ready flag: a soldier that readies its weapon walks only with it.
constexpr uint32_t kFlagArmaPreparada = 0x100;
// A soldier stands on its place within this on each axis.
constexpr float kEnPuesto = 0.000001f;
constexpr float kMedioGiro = 3.141592f;
// Selection kinds the interface drops: soldiers, troops, structures.
constexpr int32_t kSeleccionUnidades = 0;
constexpr int32_t kSeleccionTropas = 1;
constexpr int32_t kSeleccionEstructuras = 2;

// The planner's record for one troop placed alone round a point.
TOpcionesPlan OpcionesColocacion() {
    TOpcionesPlan opciones;
    opciones.flags = 0x20;
    opciones.clavesFila = nullptr;
    opciones.anchoFila = 1.0f;
    opciones.toleranciaAltura = 1.0f;
    opciones.reservados = nullptr;
    opciones.orientacion = 0.0f;
    opciones.escala = 1.0f;
    return opciones;
}

}  // namespace

int CAccionSalirEstructura::Iniciar(CTropa* tropa, CEstructura* estructura) {
    const int resultado = IniciarEnTropa(tropa);
    if (resultado != 0 || !estructura) {
        End();
        return 1;
    }
    nIdEstructura = estructura->DarHandle();
    // Only a troop with a centurion touches the settlement: a CPueblo has its entering troop reset
    // to -1, and the civilization drops the structure's id. Other troops leave both as they were.
    if (CUnidad* centurion = tropa->DarUnidadEspecial(UNIDAD_CENTURION)) {
        centurion->PonerFlags(centurion->DarFlags() | kFlagArmaPreparada);
        if (auto* pueblo = dynamic_cast<CPueblo*>(estructura)) {
            pueblo->EntrarTropa(-1);
        }
        if (CCivilizacion* civilizacion = tropa->DarCivilizacion()) {
            civilizacion->QuitarPueblo(nIdEstructura);
        }
    }
    if (tropa->PuedeCorrerFisico()) {
        tropa->PonerCorrer(true);
    }
    // Half a turn is added to the structure's angle, so the troop faces the opposite way: a
    // structure at 0 gives about 3.14. Facing and position are set before the formation is formed.
    tropa->PonerOrientacion(estructura->DarAngulo() + kMedioGiro, true);
    tropa->PonerPosicion(estructura->DarPuntoSalida(), true, -1, false);
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    tropa->DarControl().PonerFormacion(tipo ? tipo->formacionEstandar : nullptr, false);
    tropa->DarControl().Formar(false);
    nFlags &= ~FLAG_ACCION_INTERRUMPIBLE;
    nTipo = ACCION_SALIR_ESTRUCTURA;
    return 0;
}

bool CAccionSalirEstructura::Actualizar() {
    return Paso([this] {
        if (!pTropa) {
            return true;
        }
        // Nothing is released while a single soldier is off its place; the whole ending then runs
        // in one step.
        if (nPaso != 0 || !UnidadesEnPuesto()) {
            return false;
        }
        CEstructura* estructura = BuscarEstructuraPorId(pTropa, nIdEstructura);
        pTropa->DarControl().Parar();
        pTropa->PonerFlags(pTropa->DarFlags() | FLAG_TROPA_MOVER_OCUPADA);
        // A structure gone meanwhile has no rally point to ask: the troop stays where it stands.
        if (estructura) {
            Colocar(estructura);
        }
        return true;
    });
}

// A troop with no soldiers passes at once, as no place is left to check.
bool CAccionSalirEstructura::UnidadesEnPuesto() const {
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        const TVector2D puesto =
            pTropa->DarPosicionValidaFormacion(unidad->DarFila(), unidad->DarColumna());
        const TVector2D aqui = unidad->DarPosicion2D();
        // The tolerance is so small that being near is not enough: a soldier 0.01 off on one axis
        // keeps the action waiting.
        const bool enPuesto =
            std::fabs(aqui.x - puesto.x) < kEnPuesto && std::fabs(aqui.z - puesto.z) < kEnPuesto;
        if (!enPuesto) {
            return false;
        }
    }
    return true;
}

void CAccionSalirEstructura::Colocar(CEstructura* estructura) {
    IInterfazJuego* interfaz = InterfazDe(pTropa);
    // When the structure is highlighted, the player's selection passes from it to the troop. The
    // old selection kinds are dropped first, so the troop ends up as the selected one.
    if (interfaz && (estructura->DarPresentacion() & kPresentacionResaltada) != 0) {
        interfaz->Deseleccionar(kSeleccionUnidades);
        interfaz->Deseleccionar(kSeleccionTropas);
        interfaz->Deseleccionar(kSeleccionEstructuras);
        interfaz->SeleccionarEnte(pTropa, true);
        interfaz->RefrescarSeleccion();
    }
    pTropa->AsignarEstructura(-1);
    EnviarAReunion(estructura);
    // Queued after the rally move has been planned, and also when there was none, so a troop from
    // a structure without training still receives the hold order.
    TOrdenTropa orden;
    orden.codigo = OT_MANTENER_POSICION;
    orden.tipoAccion = -1;
    orden.extra = -1.0f;
    orden.bandera = 1;
    pTropa->DarControl().EncolarOrden(orden);
}

void CAccionSalirEstructura::EnviarAReunion(CEstructura* estructura) {
    auto* entrenamiento = dynamic_cast<CEstructuraEntrenamiento*>(estructura);
    CMundo* mundo = pTropa->DarMundo();
    if (!entrenamiento || !mundo) {
        return;
    }
    // The point is copied before the reset below, so this troop still goes to the old rally point
    // even when the flag clears it.
    const TVector2D reunion = entrenamiento->DarPuntoReunion(pTropa->DarCivilizacion());
    if (nFlags & kFlagReiniciarReunion) {
        entrenamiento->ReiniciarPuntosReunion();
    }
    TDestinoPlan destino;
    destino.x = reunion.x;
    destino.z = reunion.z;
    destino.idMuralla = IdMurallaEnPunto(pTropa, reunion);
    // The planner works on groups, so the troop is passed as a list with one member. The list is
    // local and has to outlive the DistribuirTropas call that uses it.
    CListaMiembros miembros;
    TMiembroGrupo miembro;
    miembro.handle = pTropa->DarHandle();
    miembro.tipo = MIEMBRO_TROPA;
    (void)miembros.Anyadir(miembro);
    const TOpcionesPlan opciones = OpcionesColocacion();
    CPlanificadorGrupos& planificador = mundo->DarPlanificadorGrupos();
    planificador.PonerListaLlamador(&miembros);
    (void)planificador.DistribuirTropas(destino, 0, &opciones);
}

int CAccionSalirEstructura::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &nIdEstructura);
    });
}

int32_t CAccionSalirEstructura::DarTipo() const { return ACCION_SALIR_ESTRUCTURA; }
