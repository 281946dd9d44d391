/*
 * Runs a net throw by one troop at another as a small state machine. Iniciar refuses unsuitable
 * targets and looks up the weapon, then each tick runs the step in nPaso: approach, check range,
 * turn, throw, release. The throw puts the soldiers aside and adds a projectile to the world,
 * which pProyectil tracks until its release. The cost is paid at release, not at the throw. End
 * undoes whatever is still pending: an unreleased net is removed and the soldiers rejoin, so a
 * step can finish early without cleaning up.
 */
#include "combat/actions/AccionRed.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/DefArma.h"
#include "defs/DefHabilidad.h"
#include "defs/DefProyectil.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoProyectil.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// The net flies at its troop, aimed, drawn joined to the soldiers it catches.
constexpr uint32_t kOpcionesRed = 0x201;
// A troop facing the target within this (radians) throws.
constexpr float kToleranciaEncarar = 0.5f;
// The throw cue of the troop's emitter.
constexpr int32_t kTareaLanzarRed = 1;

// The sign tests matter because the cast truncates towards zero: x = -0.5 would become cell 0 and
// pass as a cell of the map. Without a map, or off its edge, the answer is false.
bool EnBosqueCerrado(const CTropa* tropa) {
    const CMapaLogico* mapa = tropa->DarMapa();
    const TVector2D punto = tropa->DarPosicion2D();
    const int x = static_cast<int>(punto.x);
    const int z = static_cast<int>(punto.z);
    return mapa && punto.x >= 0.0f && punto.z >= 0.0f && mapa->ContieneCasilla(x, z) &&
           mapa->DarTerreno(x, z) == BOSQUE_CERRADO;
}

}  // namespace

CAccionRed::~CAccionRed() { CAccionRed::End(); }

// Returns 0 when the action may run. The base is started before the later checks because
// ObjetivoValido and Distancia2 work on the target and troop it stores.
int CAccionRed::Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre) {
    if (!objetivo || objetivo->DarControl().EstaConstruyendo() || objetivo->EstaEmbarcando()) {
        return 1;
    }
    const int resultado = CAccionHabilidadBase::Iniciar(tropa, objetivo, nombre);
    if (resultado != 0) {
        return resultado;
    }
    pProyectil = nullptr;
    nEspera = kEsperaRed;
    CMundo* mundo = tropa->DarMundo();
    // One net per target: refused if a projectile already holds the target, or if the world has
    // one between these two troops.
    if (objetivo->DarProyectil() || (mundo && mundo->HayProyectilEntre(tropa, objetivo))) {
        return 1;
    }
    nPaso = 0;
    nTipo = ACCION_RED;
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    // The weapon is found by unit type together with the ability's name, so a troop whose type has
    // no such weapon fails below.
    pArma = tipo ? BuscarDefArma(tipo->tipo, pDefHabilidad->nombre) : nullptr;
    // Distances are compared squared. With rangoMin 2, a target 1.5 away gives 2.25 < 4 and is
    // refused. A target beyond rangoMax is accepted, since the troop can walk closer.
    if (!ObjetivoValido() || !pArma || Distancia2(objetivo) < pArma->rangoMin * pArma->rangoMin) {
        return 1;
    }
    const TDefProyectil* red = pArma->municion[0] ? BuscarDefProyectil(pArma->municion) : nullptr;
    // For ammunition with this flag, a closed forest at either end is enough to refuse. Ammunition
    // without a name or a definition skips the test.
    if (red && (red->flags & FLAG_BOSQUE_INACCESIBLE) != 0 &&
        (EnBosqueCerrado(tropa) || EnBosqueCerrado(objetivo))) {
        return 1;
    }
    OrdenAtaqueObjetivo();
    return 0;
}

// The net and the soldiers are dealt with before the base End, while pTropa is still needed. A net
// already released has left pProyectil and keeps flying.
void CAccionRed::End() {
    if (bInicializada && pTropa) {
        if (pProyectil) {
            CMundo* mundo = pTropa->DarMundo();
            // The world is asked first because it normally holds the net. It is deleted here when
            // there is no world or the world did not remove it.
            if (!mundo || !mundo->QuitarProyectil(pProyectil)) {
                delete pProyectil;
            }
            pProyectil = nullptr;
        }
        pTropa->ReincorporarTodas();
    }
    CAccionHabilidadBase::End();
}

CTropa* CAccionRed::ObjetivoValido() const {
    CTropa* objetivo = DarObjetivo();
    return objetivo && !objetivo->EstaEnMuralla() && !objetivo->DarProyectil() ? objetivo
                                                                                : nullptr;
}

// Heading in radians from atan2: 0 along +x, growing towards +z. A target straight along +z gives
// about 1.57.
float CAccionRed::RumboHacia(const CTropa* objetivo) const {
    const TVector2D desde = pTropa->DarPosicion2D();
    const TVector2D hacia = objetivo->DarPosicion2D();
    return std::atan2(hacia.z - desde.z, hacia.x - desde.x);
}

bool CAccionRed::Encarado(const CTropa* objetivo) const {
    const float diferencia = pTropa->DarAngulo() - RumboHacia(objetivo);
    return diferencia > -kToleranciaEncarar && diferencia < kToleranciaEncarar;
}

// True means finished. nPaso is read once per tick, so a step that changes it hands over on the
// next tick.
bool CAccionRed::Actualizar() {
    return Paso([this] {
        if (!pTropa || !pDefHabilidad || !pArma) {
            return true;
        }
        bool terminada = false;
        switch (nPaso) {
        case 0: terminada = Aproximar(); break;
        case 1: terminada = EnRango(); break;
        case 2: terminada = Encarar(); break;
        case 3: terminada = Lanzar(); break;
        default: terminada = Soltar(); break;
        }
        (void)CostesYCondiciones();
        return terminada;
    });
}

// Step 0: within range it throws at once; beyond it, it walks.
bool CAccionRed::Aproximar() {
    const CTropa* objetivo = ObjetivoValido();
    if (!objetivo) {
        return true;
    }
    const float d2 = Distancia2(objetivo);
    const float minimo2 = pArma->rangoMin * pArma->rangoMin;
    if (d2 <= pArma->rangoMax * pArma->rangoMax && d2 < minimo2) {
        nPaso = 3;
    } else if (d2 >= minimo2) {
        (void)OrdenarMover(pTropa, objetivo->DarPosicion2D(), -1);
        nPaso = 1;
    } else {
        return true;
    }
    return false;
}

// Step 1: in range it stops and turns to the target.
bool CAccionRed::EnRango() {
    const CTropa* objetivo = ObjetivoValido();
    if (!objetivo) {
        return true;
    }
    const float d2 = Distancia2(objetivo);
    if (d2 < pArma->rangoMin * pArma->rangoMin) {
        return true;
    }
    if (d2 <= pArma->rangoMax * pArma->rangoMax) {
        // The walk is stopped before turning. A troop that already faces the target gets no turn
        // order and passes step 2 on the next tick.
        CControlTropa& control = pTropa->DarControl();
        (void)control.Parar();
        if (!Encarado(objetivo)) {
            (void)control.Girar(RumboHacia(objetivo));
        }
        // Out of range, a troop still moving is left alone. Once it has stopped short, step 0
        // orders a new walk to where the target is now.
        nPaso = 2;
    } else if (pTropa->DarControl().DarEstado() != ESTADO_MOVER) {
        nPaso = 0;
    }
    return false;
}

// Waits for the turn ordered in step 1. From here on the target just has to exist; Lanzar tests
// again whether a projectile holds it.
bool CAccionRed::Encarar() {
    const CTropa* objetivo = DarObjetivo();
    if (!objetivo) {
        return true;
    }
    if (Encarado(objetivo)) {
        nPaso = 3;
    }
    return false;
}

// Step 3: every soldier throws, and one net flies from the troop at the target.
bool CAccionRed::Lanzar() {
    CTropa* objetivo = DarObjetivo();
    // Checked again at the last moment, as the walk and the turn take time in which the ability or
    // the target may have changed.
    if (!objetivo || !pTropa->PuedeUsarHabilidadPorNombre(pDefHabilidad->nombre, -1) ||
        objetivo->DarProyectil()) {
        return true;
    }
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        DarLanzamiento(nodo->elemento);
        if (CCuerpoUnidad* cuerpo = nodo->elemento ? nodo->elemento->DarCuerpo() : nullptr) {
            cuerpo->Disparar();
        }
        (void)pTropa->ApartarUnidad(nodo->elemento);
    }
    CMundo* mundo = pTropa->DarMundo();
    auto* red = new (std::nothrow) CProyectil;
    // The soldiers are already set aside here, so a failed launch relies on End to bring them
    // back. The net is not yet in the world and is still this method's to delete.
    if (!red || !mundo ||
        red->LanzarContraTropa(pTropa->DarHandle(), pArma, nIdObjetivo, pTropa->DarPosicion3D(),
                               RumboHacia(objetivo), mundo, kOpcionesRed) != 0) {
        delete red;
        return true;
    }
    // The net's life grows with the troop: a base life of 20 thrown by 6 soldiers gives 120. A
    // negative product is raised to 0.
    red->PonerVida(std::max(0, red->DarVida() * pTropa->DarUnidades().DarNumElementos()));
    red->PonerHabilidad(pDefHabilidad->nombre);
    mundo->AnyadirProyectil(red);
    if (CMovimientoProyectil* vuelo = red->DarVuelo()) {
        vuelo->Actualizar();
    }
    if (auto* emisor = dynamic_cast<CEmisorSonidosTropa*>(pTropa->DarEmisor())) {
        emisor->TareaTLRD(kTareaLanzarRed);
    }
    pProyectil = red;
    nPaso = 4;
    return false;
}

// Step 4: after the wait the net flies and is paid for; the soldiers rejoin as they have thrown.
bool CAccionRed::Soltar() {
    if (!DarObjetivo()) {
        return true;
    }
    // The count drops before it is tested, so a wait of 10 holds the net for nine calls and
    // releases it on the tenth.
    if (nEspera > 0) {
        nEspera--;
    }
    if (nEspera > 0) {
        return false;
    }
    // Clearing the pointer makes release and payment happen once, though this step runs again
    // until the soldiers have finished. It also keeps End from removing a net in flight.
    if (pProyectil) {
        pProyectil->Soltar();
        pProyectil = nullptr;
        Pagar(pDefHabilidad->gastoManaPuntualTropa.Calcular(
            static_cast<float>(pTropa->DarManaMaximoCompleto())));
    }
    // The first soldier still throwing ends the pass, and the next tick starts again from the head
    // of the list. The action finishes when a whole pass finds none.
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (TieneLanzamiento(nodo->elemento)) {
            return false;
        }
        (void)pTropa->ReincorporarUnidad(nodo->elemento);
    }
    return true;
}

// A presence flag goes first, so that loading knows whether to build a net before reading it. A
// failed save keeps the net, which the action still owns.
int CAccionRed::SerializarProyectil(CArchivo* archivo, CContextoSerializacion* contexto) {
    bool presente = pProyectil != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!presente) {
        return 0;
    }
    if (!archivo->Escribiendo()) {
        pProyectil = new (std::nothrow) CProyectil;
        if (!pProyectil) {
            return 1;
        }
    }
    const int resultado = pProyectil->Serializar(archivo, contexto);
    // A net that does not load is freed, not kept half made.
    if (resultado != 0 && !archivo->Escribiendo()) {
        delete pProyectil;
        pProyectil = nullptr;
        return 1;
    }
    return resultado;
}

// The order of net, weapon and wait is the save format: reading and writing share this code, so
// moving a field breaks existing saves.
int CAccionRed::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarSobre(
        archivo, contexto, [&] { return CAccionHabilidadBase::Serializar(archivo, contexto); },
        [&](CArchivo* a, int* resultado) {
            *resultado = SerializarProyectil(a, contexto);
            SerializarRefDefArma(a, contexto, resultado, &pArma);
            SerializarCampo32(a, resultado, &nEspera);
        });
}
