/*
 * Walks a troop to a machine troop's carrier and puts it inside. Iniciar asks the carrier whether
 * it takes the troop, ends the troop's fighting and gives the first move; Actualizar then runs
 * Pasos, which approaches until the carrier is near and ready, and boards on a later update. The
 * machine is kept by id and looked up on each step, so the action ends when the machine or its
 * carrier is gone.
 */
#include "combat/actions/AccionUnirMaquina.h"

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/actions/ConsultasAccion.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "movement/MovimientoTropa.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// The troop is close enough to the machine within this distance (squared); a troop on a route
// also has it as the margin of its arrival radius.
constexpr float kRadioMaquina2 = 6.25f;

// Half the longer side: a formation 6 wide and 4 deep gives 3.
float RadioTropa(const CTropa* tropa) {
    return 0.5f * (tropa->DarAnchoFormacion() > tropa->DarFondoFormacion()
                       ? tropa->DarAnchoFormacion()
                       : tropa->DarFondoFormacion());
}

}  // namespace

CAccionUnirMaquina::~CAccionUnirMaquina() { CAccionUnirMaquina::End(); }

int32_t CAccionUnirMaquina::DarTipo() const { return ACCION_UNIR_MAQUINA; }

int CAccionUnirMaquina::Iniciar(CTropa* tropa, CTropa* maquina) {
    End();
    const int resultado = IniciarEnTropa(tropa);
    if (resultado != 0) {
        return resultado;
    }
    COcupacionTorreAsalto* carro = maquina ? maquina->DarOcupacion() : nullptr;
    if (!carro || carro->DarDuenyaTropa() == pTropa || !carro->PuedeEntrar(pTropa)) {
        End();
        return 1;
    }
    idMaquina = maquina->DarHandle();
    nPaso = PASO_UNIR_ACERCARSE;
    const CDefFormacion* formacion = pTropa->DarFormacion();
    // Noted at the start, because Embarcar uses it to decide whether to switch to the standard
    // formation and what to tell the carrier.
    mantenerFormacion = formacion && formacion->tortuga ? 1 : 0;
    nTipo = ACCION_UNIR_MAQUINA;
    marcaTicks = 0;
    pTropa->QuitarProyectil();
    const CMovimientoTropa* movimiento = pTropa->DarMovimiento();
    // Both branches give a squared radius. On a route it is the squared gap between boarding point
    // and machine plus the margin; otherwise a troop radius of 3 and a machine radius of 2 give 5,
    // stored as 25.
    if (movimiento && movimiento->DarTramos().DarNumElementos() > 0) {
        TVector2D embarque;
        carro->DarPuntoEmbarque2D(&embarque);
        radioLlegada2 = DistanciaPlano2(embarque, maquina->DarPosicion2D()) + kRadioMaquina2;
    } else {
        const TDefUnidad* tipo = maquina->DarDefUnidad();
        const float radio = RadioTropa(pTropa) + (tipo ? tipo->radioRodeoX : 0.0f);
        radioLlegada2 = radio * radio;
    }
    CComportamientoTropa* comportamiento = pTropa->DarComportamiento();
    if (comportamiento && comportamiento->TieneObjetivo()) {
        comportamiento->DejarDeAtacar(false);
    }
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->LimpiarObjetivos();
        cerebro->PonerOcupado(true);
        cerebro->QuitarFlagOrden();
    }
    IrAEntrada(carro);
    return 0;
}

void CAccionUnirMaquina::End() {
    // Iniciar calls End first, so an action that was not started must leave the troop's flags
    // alone.
    if (bInicializada && pTropa && !pTropa->TieneObjetivo()) {
        pTropa->PonerFlags(pTropa->DarFlags() | FLAG_TROPA_MOVER_OCUPADA);
    }
    CAccion::End();
}

bool CAccionUnirMaquina::Actualizar() {
    return Paso([this] { return !pTropa || Pasos(); });
}

// Needs pTropa, which Actualizar checks first. An id that no longer finds an entity, or finds one
// that is not a troop, gives null.
CTropa* CAccionUnirMaquina::DarMaquina() const {
    CMundo* mundo = pTropa->DarMundo();
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(idMaquina) : nullptr;
    return ente ? ente->ComoTropa() : nullptr;
}

void CAccionUnirMaquina::IrAEntrada(const COcupacionTorreAsalto* carro) {
    TVector3 entrada;
    carro->DarPuntoEntrada(&entrada);
    (void)pTropa->DarControl().OrdenMover(CrearVector2D(entrada.x, entrada.z), -1, false, 0, 1);
}

// The approach returns false even when it has just moved on to boarding, so that happens on the
// next update. Boarding returns true whether or not the carrier took the troop.
bool CAccionUnirMaquina::Pasos() {
    CTropa* maquina = DarMaquina();
    COcupacionTorreAsalto* carro = maquina ? maquina->DarOcupacion() : nullptr;
    if (!carro) {
        return true;
    }
    if (nPaso == PASO_UNIR_ACERCARSE) {
        PasoAcercarse(maquina, carro);
        return false;
    }
    Embarcar(maquina, carro);
    return true;
}

void CAccionUnirMaquina::PasoAcercarse(CTropa* maquina, COcupacionTorreAsalto* carro) {
    // With the stamp at 100, updates up to tick 112 return here and tick 113 acts.
    if (nTicks - marcaTicks <= kEsperaUnirMaquina) {
        return;
    }
    marcaTicks = nTicks;
    // The machine may have moved.
    IrAEntrada(carro);
    // Near a carrier that is not ready, the troop is stopped, which cancels the move just given;
    // the next attempt comes after another wait.
    if (DistanciaPlano2(pTropa, maquina) < kRadioMaquina2) {
        if (carro->PuedeEmpezarEmbarque()) {
            nPaso = PASO_UNIR_EMBARCAR;
        } else {
            (void)pTropa->DarControl().Parar();
        }
    }
}

void CAccionUnirMaquina::Embarcar(CTropa* maquina, COcupacionTorreAsalto* carro) {
    CControlTropa& control = pTropa->DarControl();
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    if (mantenerFormacion != 0 && tipo) {
        control.PonerFormacion(tipo->formacionEstandar, false);
        control.Formar(false);
        pTropa->PonerVelocidadMovimiento(pTropa->DarVelocidadAndar());
    }
    pTropa->Colocar(maquina->DarPosicion2D(), true);
    // Asked again, since the answer Iniciar got may be many ticks old. On refusal the selection
    // and the carrier are left as they were.
    if (!carro->PuedeEntrar(pTropa)) {
        return;
    }
    SeguirSeleccion(maquina);
    pTropa->PonerFlags(pTropa->DarFlags() & ~FLAG_TROPA_MOVER_OCUPADA);
    if (maquina->DarControl().DarEstado() == ESTADO_MOVER) {
        (void)maquina->DarControl().Parar();
    }
    carro->PonerIdEmbarcando(pTropa->DarHandle());
    carro->MeterTropa(pTropa, mantenerFormacion != 0);
    (void)control.Parar();
    control.Formar(false);
    const TDefUnidad* tipoMaquina = maquina->DarDefUnidad();
    if (!tipoMaquina || (tipoMaquina->flags & FLAG_TRANSFORMA_CENTURION) == 0) {
        (void)control.Parar();
    }
}

void CAccionUnirMaquina::SeguirSeleccion(CTropa* maquina) {
    CMundo* mundo = pTropa->DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    if (!interfaz || !(pTropa->EstaSeleccionada() || maquina->EstaSeleccionada())) {
        return;
    }
    interfaz->SeleccionarEnte(pTropa, false);
    interfaz->SeleccionarEnte(maquina, true);
    interfaz->RefrescarSeleccion();
}

// The machine troop's id is written twice, as saved games have it.
int CAccionUnirMaquina::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &idMaquina);
        if (*resultado == 0) {
            *resultado = a->SerializarBytes(&mantenerFormacion, 1, 1) != 0 ? 1 : 0;
        }
        // On loading, this second reading replaces the first. Both must stay, in this order, or
        // the fields after them would be read from the wrong place.
        SerializarCampo32(a, resultado, &idMaquina);
        SerializarCampo32(a, resultado, &marcaTicks);
        SerializarCampo32(a, resultado, &radioLlegada2);
    });
}
