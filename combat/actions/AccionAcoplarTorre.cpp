/*
 * Docks an assault tower at a wall section in a chain of steps, at most one per tick. Iniciar
 * checks that docking is possible and stores the docking point; Pasos then drives there, turns to
 * the carrier's heading, edges forward, lowers the bridge and at last announces the docking. The
 * carrier supplies the point and the heading, while the troop's control does the moving, so
 * several steps just wait for the control to come to rest. The wall is kept as an id and looked up
 * when needed.
 */
#include "combat/actions/AccionAcoplarTorre.h"

#include <cmath>

#include "combat/actions/FabricaAcciones.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/ReceptorAccionTropa.h"
#include "troops/Tropa.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// The tower stands on its docking point within this distance (squared).
constexpr float kEnAtraque2 = 0.000000000001f;
// The last stretch to the wall.
constexpr float kAvance = 0.7f;

}  // namespace

int32_t CAccionAcoplarTorre::DarTipo() const { return ACCION_ACOPLAR_TORRE; }

int CAccionAcoplarTorre::Iniciar(CTropa* tropa, const TVector2D& punto, int32_t nuevaMuralla) {
    End();
    const int resultado = IniciarEnTropa(tropa);
    if (resultado != 0) {
        return resultado;
    }
    COcupacionTorreAsalto* carro = pTropa->DarOcupacion();
    CMundo* mundo = pTropa->DarMundo();
    if (!carro || !mundo) {
        End();
        return 1;
    }
    CMapaLogico& mapa = mundo->DarMapa();
    idMuralla = nuevaMuralla;
    // The order of the tests matters: PuntoAtraque fills in puntoAtraque, which the last test
    // reads.
    if (!carro->PuntoAtraque(punto, mapa.BuscarMurallaPorId(nuevaMuralla), &puntoAtraque) ||
        !mapa.DarMurallaEnPunto(punto, false) || mapa.EsZonaNoAsaltable(puntoAtraque)) {
        End();
        return 1;
    }
    puntoObjetivo = punto;
    // The carrier is told only after the checks have passed, so a refused start does not set it
    // docking.
    carro->Acoplar(punto, idMuralla);
    // Init has reset step and type to 0, so both are set after it.
    nPaso = PASO_ACOPLAR_IR;
    nTipo = ACCION_ACOPLAR_TORRE;
    return 0;
}

bool CAccionAcoplarTorre::Actualizar() {
    return Paso([this] {
        COcupacionTorreAsalto* carro = pTropa ? pTropa->DarOcupacion() : nullptr;
        // A lost troop or carrier finishes the action, so Pasos and the methods it calls can use
        // pTropa without a check.
        return !carro || Pasos(carro);
    });
}

// Null without a world or when no section has that id; the steps that ask for the wall then wait
// or skip what needs it.
CMuralla* CAccionAcoplarTorre::DarMuralla() const {
    CMundo* mundo = pTropa->DarMundo();
    return mundo ? mundo->DarMapa().BuscarMurallaPorId(idMuralla) : nullptr;
}

bool CAccionAcoplarTorre::Pasos(COcupacionTorreAsalto* carro) {
    CControlTropa& control = pTropa->DarControl();
    CCerebroTropa* cerebro = pTropa->DarCerebro();
    switch (nPaso) {
    case PASO_ACOPLAR_IR:
        if (cerebro) {
            cerebro->PonerOcupado(true);
            cerebro->QuitarFlagOrden();
        }
        (void)control.OrdenMover(puntoAtraque, -1, false, 0, 1);
        nPaso = PASO_ACOPLAR_LLEGADA;
        return false;
    case PASO_ACOPLAR_LLEGADA:
        // The squared limit of 1e-12 is a distance of 0.000001, so the troop must practically
        // stand on the point itself. Being near it is not enough.
        if (DarMuralla() &&
            pTropa->DarPosicion2D().Diferencia(puntoAtraque).ModuloCuadrado() < kEnAtraque2) {
            (void)control.Parar();
            nPaso = PASO_ACOPLAR_GIRO;
        }
        return false;
    case PASO_ACOPLAR_GIRO:
        if (!DarMuralla()) {
            return false;
        }
        // The turn of the troop movement ends on the exact heading.
        if (carro->DarOrientacionAtraque() == pTropa->DarAngulo()) {
            nPaso = PASO_ACOPLAR_AVANCE;
        } else if (control.DarEstado() == ESTADO_QUIETO) {
            (void)control.Girar(carro->DarOrientacionAtraque());
        }
        return false;
    // Gives its orders once; the next step waits for them to be carried out.
    case PASO_ACOPLAR_AVANCE:
        Avanzar();
        nPaso = PASO_ACOPLAR_PUENTE;
        return false;
    case PASO_ACOPLAR_PUENTE:
        // State and substate must both be at rest before the bridge goes down, so it does not open
        // while the tower is still edging forward.
        if (control.DarEstado() == ESTADO_QUIETO && control.DarSubestado() == SUBESTADO_QUIETO) {
            carro->AbrirPuente();
            CMundo* mundo = pTropa->DarMundo();
            IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
            IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
            if (interfaz && pTropa->EstaSeleccionada()) {
                interfaz->RefrescarSeleccion();
            }
            nPaso = PASO_ACOPLAR_ACOPLADA;
        }
        return false;
    // Reached as PASO_ACOPLAR_ACOPLADA one tick after the bridge was lowered. EsInterrumpible is
    // false in between, so a caller that honours it does not drop the action before the docking is
    // announced.
    default:
        Acoplada(carro);
        return true;
    }
}

void CAccionAcoplarTorre::Avanzar() {
    CControlTropa& control = pTropa->DarControl();
    TDefUnidad* tipo = const_cast<TDefUnidad*>(pTropa->DarDefUnidad());
    // A type without an approach formation keeps the one it has and still moves forward.
    if (CDefFormacion* aproximacion = tipo ? tipo->BuscarFormacionConFlags(FLAG_APROXIMACION)
                                           : nullptr) {
        control.PonerFormacion(aproximacion, false);
        control.Formar(false);
    }
    if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
        cerebro->PonerOcupado(true);
    }
    // The step goes along the troop's heading, which by now equals the docking heading: an angle
    // of 0 moves it 0.7 along x, a quarter turn 0.7 along z.
    const float h = pTropa->DarAngulo();
    (void)control.OrdenMover(
        pTropa->DarPosicion2D().Sumar(CrearVector2D(std::cos(h), std::sin(h)).Escalar(kAvance)),
        -1, false, 0, 1);
}

void CAccionAcoplarTorre::Acoplada(COcupacionTorreAsalto* carro) {
    carro->MarcarTodasMenosActivas();
    carro->PonerPuenteAbierto(true);
    const CMuralla* muralla = DarMuralla();
    CMundo* mundo = pTropa->DarMundo();
    // Only a section that belongs to a fortress is listed there; the listener below is told in
    // either case.
    if (muralla && muralla->fortaleza && mundo) {
        mundo->DarMapa().AcoplarTorreAsedio(pTropa->DarHandle(), muralla->fortaleza->indice);
    }
    if (CReceptorAccionTropa* receptor = pTropa->DarReceptorAccion()) {
        receptor->TorreAcoplada(pTropa->DarHandle(), idMuralla);
    }
}

int CAccionAcoplarTorre::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampoPunto(a, resultado, &puntoAtraque);
        SerializarCampoPunto(a, resultado, &puntoObjetivo);
        SerializarCampo32(a, resultado, &idMuralla);
    });
}
