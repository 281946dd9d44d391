/*
 * Drives a ladder assault as a step machine: walk to the stand point, settle and face the wall,
 * set the ladders, wait for one to be up, then convert. Each update runs one step, and waiting
 * steps return false until the troop's state lets them advance nPaso. Iniciar fixes the section
 * id, facing and stand point that the later steps and the saved data rely on. The conversion
 * splits the troop: the ladder unit stays behind in the old one, marked dead, while the soldiers
 * move to a new one. End strips the ladder marks, so it must run while pTropa is still set.
 */
#include "combat/actions/AccionAsaltarMuralla.h"

#include <cmath>
#include <new>

#include "combat/ControlUnidad.h"
#include "combat/actions/EscalaMuralla.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/ReceptorAccionTropa.h"
#include "troops/ReceptorTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// The troop stands at the stand point within this distance (squared).
constexpr float kRadioEspera2 = 1.0f;
// The bearers walk the ladder up to the wall slowly, this far ahead.
constexpr float kVelocidadPortador = 0.008f;
constexpr float kAvancePortador = 1.1f;
// A marching troop's soldiers keep up at this share above the troop's speed.
constexpr float kFactorVelocidadMarcha = 1.1f;

// The angle is measured from the x axis, and a negative distance goes backwards: from (10, 5) at
// angle 0, a distance of -3.2 gives (6.8, 5). Iniciar relies on this to place the stand point
// behind the wall's front point.
TVector2D Delante(const TVector2D& punto, float angulo, float distancia) {
    return punto.Sumar(CrearVector2D(std::cos(angulo), std::sin(angulo)).Escalar(distancia));
}

// Only the soldiers in these two crew positions walk forward when the ladder is set; the others
// just stop.
bool EsPortador(const CUnidad* unidad) {
    const int32_t posicion = unidad->DarPosicionDotacion();
    return posicion == POSICION_LLEVAR_F2_D || posicion == POSICION_LLEVAR_F2_I;
}

// Dead soldiers keep their flags. The carrying mark goes only when the troop's machine id is -1;
// otherwise the soldiers still count as ladder carriers and lose just the placed mark.
void QuitarFlagsEscala(CTropa* tropa) {
    const uint32_t quitar = kFlagUnidadEscalaColocada |
                            (tropa->DarIdMaquina() == -1 ? FLAG_UNIDAD_LLEVA_ESCALA : 0u);
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->DarVida() > 0) {
            nodo->elemento->PonerFlags(nodo->elemento->DarFlags() & ~quitar);
        }
    }
}

// The structure definition a raised ladder takes: the first of the ladder kind.
const TDefEstructura* DefinicionEscala() {
    const char* escala = NombreInterno("ESCALA");
    for (auto* nodo = DarListaDefEstructuras()->DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento && nodo->elemento->tipo == escala) {
            return nodo->elemento;
        }
    }
    // Without such a definition LevantarEscala builds nothing.
    return nullptr;
}

// Null as soon as the world, the mode or the interface is absent, so callers must check the
// result.
IInterfazJuego* Interfaz(const CTropa* tropa) {
    CMundo* mundo = tropa->DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

}  // namespace

// The base destructor can no longer reach this override, so the marks have to be dropped here; the
// qualified call names exactly this version.
CAccionAsaltarMuralla::~CAccionAsaltarMuralla() { CAccionAsaltarMuralla::End(); }

int32_t CAccionAsaltarMuralla::DarTipo() const { return ACCION_ASALTAR_MURALLA; }

// Ending first lets the same object be started again: the marks of the previous troop are dropped
// before pTropa changes.
int CAccionAsaltarMuralla::Iniciar(CTropa* tropa, const TVector2D& punto, int32_t nuevaMuralla) {
    End();
    const int resultado = IniciarEnTropa(tropa);
    if (resultado != 0) {
        return resultado;
    }
    CMundo* mundo = pTropa->DarMundo();
    CMapaLogico* mapa = mundo ? &mundo->DarMapa() : nullptr;
    // Set before the lookup below, because DarMuralla searches by this member and not by the
    // parameter.
    idMuralla = nuevaMuralla;
    const CMuralla* muralla = mapa && nuevaMuralla != -1 ? DarMuralla() : nullptr;
    if (!muralla || !mapa->DarMurallaEnPunto(punto, false)) {
        End();
        return 1;
    }
    puntoObjetivo = punto;
    // A section where three walls join takes its facing from where the troop stands, so the
    // troop's position at the start decides it; other sections use their own orientation.
    orientacion = muralla->TieneTresUniones() ? muralla->DarRumboHacia(pTropa->DarPosicion2D())
                                              : muralla->orientacion;
    // The troop will face along orientacion, so the negative distance puts it back from the wall.
    // With a front point of (50, 20) and orientation 0 it waits at (46.8, 20).
    puntoEspera = Delante(muralla->DarPuntoFrente(punto, orientacion), orientacion,
                          -kRetrocesoAsalto);
    if (mapa->EsZonaNoAsaltable(puntoEspera)) {
        End();
        return 1;
    }
    nPaso = PASO_ASALTO_IR;
    nTipo = ACCION_ASALTAR_MURALLA;
    return 0;
}

// Also called by Iniciar and the destructor, so it has to cope with an action that never started;
// the guard skips the soldiers then.
void CAccionAsaltarMuralla::End() {
    if (bInicializada && pTropa) {
        QuitarFlagsEscala(pTropa);
    }
    CAccion::End();
}

bool CAccionAsaltarMuralla::Actualizar() {
    // Without a troop the action finishes at once, and the short circuit keeps Pasos from using a
    // null pTropa.
    return Paso([this] { return !pTropa || Pasos(); });
}

CMuralla* CAccionAsaltarMuralla::DarMuralla() const {
    CMundo* mundo = pTropa->DarMundo();
    return mundo ? mundo->DarMapa().BuscarMurallaPorId(idMuralla) : nullptr;
}

// Returns true only from the conversion; each other step returns false, even when it has just
// advanced nPaso, so the next step runs in a later update.
bool CAccionAsaltarMuralla::Pasos() {
    CControlTropa& control = pTropa->DarControl();
    switch (nPaso) {
    case PASO_ASALTO_IR:
        if (CCerebroTropa* cerebro = pTropa->DarCerebro()) {
            cerebro->PonerOcupado(true);
            cerebro->QuitarFlagOrden();
        }
        (void)control.OrdenMover(puntoEspera, -1, false, 0, 1);
        nPaso = PASO_ASALTO_LLEGADA;
        return false;
    case PASO_ASALTO_LLEGADA:
        // Standing still is not enough, as the troop may have stopped elsewhere. An offset of
        // (0.6, 0.6) gives 0.72, below 1, and counts as arrived.
        if (control.DarEstado() == ESTADO_QUIETO &&
            pTropa->DarPosicion2D().Diferencia(puntoEspera).ModuloCuadrado() < kRadioEspera2) {
            Llegar();
        }
        return false;
    case PASO_ASALTO_COLOCAR:
        // Llegar has just ordered a turn, so both state and substate must be quiet before the
        // ladders are set.
        if (control.DarEstado() == ESTADO_QUIETO && control.DarSubestado() == SUBESTADO_QUIETO) {
            ColocarEscalas();
        }
        return false;
    case PASO_ASALTO_LEVANTAR:
        if (EscalaLevantada()) {
            // The conversion waits for the next update, and meanwhile EstaColocandoEscala answers
            // true.
            nPaso = PASO_ASALTO_ESCALA;
        }
        return false;
    default:
        ConvertirEnEscala();
        return true;
    }
}

void CAccionAsaltarMuralla::Llegar() {
    (void)pTropa->DarControl().Girar(orientacion);
    const CUnidad* escala = pTropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    // The ladder unit stops being an obstacle in the world before the bearers move up with it.
    if (escala && pTropa->DarMundo()) {
        pTropa->DarMundo()->QuitarObstaculo(escala->DarIdObstaculo());
    }
    nPaso = PASO_ASALTO_COLOCAR;
}

// Stops every living soldier and puts its body into the ladder pose, then sends only the bearers
// forward. The halt comes before MoverA for each soldier; the other way round it would cancel the
// bearer's walk.
void CAccionAsaltarMuralla::ColocarEscalas() {
    (void)pTropa->DarControl().ColocarUnidades();
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        if (unidad->DarVida() <= 0) {
            continue;
        }
        CMovimientoUnidad* movimiento = unidad->DarMovimiento();
        if (movimiento) {
            movimiento->Parar();
        }
        if (CControlUnidad* control = unidad->DarControl()) {
            control->Parar();
        }
        if (CCuerpoUnidad* cuerpo = unidad->DarCuerpo()) {
            cuerpo->ColocarEscala();
        }
        if (EsPortador(unidad) && movimiento) {
            unidad->PonerFlags(unidad->DarFlags() | kFlagUnidadEscalaColocada);
            movimiento->PonerVelocidad(kVelocidadPortador);
            (void)movimiento->MoverA(
                Delante(unidad->DarPosicion2D(), unidad->DarAngulo(), kAvancePortador), -1);
        }
    }
    nPaso = PASO_ASALTO_LEVANTAR;
}

// One living soldier without the carrying mark is enough, whatever the rest still show. Dead
// soldiers are ignored, so a troop with none alive gives false.
bool CAccionAsaltarMuralla::EscalaLevantada() const {
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        if (unidad->DarVida() > 0 && (unidad->DarFlags() & FLAG_UNIDAD_LLEVA_ESCALA) == 0) {
            return true;
        }
    }
    return false;
}

void CAccionAsaltarMuralla::ConvertirEnEscala() {
    // Read before the split, so that the selection can follow the soldiers to the new troop at the
    // end.
    const bool seleccionada = pTropa->EstaSeleccionada();
    CUnidad* escala = pTropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    // Tests the flag as it was before this step, since it is set for everyone just below. A
    // marching troop of speed 0.05 gives its soldiers 0.055; flying types keep theirs.
    if ((pTropa->DarFlags() & FLAG_TROPA_EN_FORMACION) != 0 &&
        !(tipo && (tipo->flags & FLAG_VOLADORA) != 0)) {
        const float velocidad = kFactorVelocidadMarcha * pTropa->DarVelocidad();
        for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (CMovimientoUnidad* movimiento = nodo->elemento->DarMovimiento()) {
                movimiento->PonerVelocidad(velocidad);
            }
        }
    }
    pTropa->PonerFlags(pTropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
    // The ladder leaves the troop first because SepararSoldados transfers every unit still in it.
    // It returns afterwards and is then what remains of the old troop.
    if (escala) {
        pTropa->QuitarUnidad(escala);
    }
    CTropa* nueva = SepararSoldados();
    if (escala) {
        // The unit is registered with the world's dead as one whose death is already over; the
        // structure raised below takes its place.
        escala->PonerFlags(escala->DarFlags() | FLAG_UNIDAD_MUERTE_TERMINADA);
        if (CMundo* mundo = pTropa->DarMundo()) {
            (void)mundo->DarUnidadesMuertas().Insertar(escala->DarHandle(), -1);
        }
        (void)pTropa->AnyadirUnidad(escala);
        pTropa->DarControl().PonerFormacion(pTropa->DarFormacion(), false);
        LevantarEscala(escala);
    }
    // Comes after the split and the raising, so listeners are told once the new troop holds its
    // soldiers.
    Avisar(nueva);
    IInterfazJuego* interfaz = Interfaz(pTropa);
    if (nueva && seleccionada && interfaz) {
        interfaz->SeleccionarEnte(nueva, true);
    }
}

void CAccionAsaltarMuralla::Avisar(const CTropa* nueva) const {
    const int32_t id = pTropa->DarHandle();
    CReceptorTropa* receptor = pTropa->DarReceptor();
    if (receptor && nueva) {
        receptor->TropaDerivada(id, nueva->DarHandle());
    }
    if (CReceptorAccionTropa* receptorAccion = pTropa->DarReceptorAccion()) {
        receptorAccion->EscalaColocada(id, idMuralla);
    }
}

CTropa* CAccionAsaltarMuralla::SepararSoldados() {
    // The ladder is already out of the troop, so the type drawn here, which names the new troop
    // and its standard formation, comes from the remaining soldiers.
    const CUnidad* elegida = pTropa->DarUnidadAleatoria();
    CMundo* mundo = pTropa->DarMundo();
    const TDefUnidad* tipo = elegida ? elegida->DarDefUnidad() : nullptr;
    if (!tipo || !mundo) {
        return nullptr;
    }
    const CDefFormacion* estandar = tipo->formacionEstandar;
    CTropa* nueva = mundo->CrearTropa(pTropa->DarCivilizacion(), pTropa->DarAngulo(),
                                      pTropa->DarPosicion3D(), 0, tipo->tipo,
                                      estandar ? estandar->identificador : "", false);
    if (!nueva) {
        return nullptr;
    }
    // When no troop could be created the function has already returned, and the soldiers stay
    // where they were.
    pTropa->TransferirUnidades(pTropa->DarUnidades().DarNumElementos(), nueva);
    nueva->DarControl().PonerFormacion(estandar, false);
    nueva->DarControl().Formar(false);
    // The marks must be cleared here too: End only walks the units of pTropa, and these have just
    // left it.
    const uint32_t quitar = kFlagUnidadEscalaColocada |
                            (nueva->DarIdMaquina() == -1 ? FLAG_UNIDAD_LLEVA_ESCALA : 0u);
    for (auto* nodo = nueva->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->PonerFlags(nodo->elemento->DarFlags() & ~quitar);
    }
    return nueva;
}

void CAccionAsaltarMuralla::LevantarEscala(const CUnidad* escala) {
    CMundo* mundo = pTropa->DarMundo();
    const CMuralla* muralla = DarMuralla();
    const TDefEstructura* definicion = DefinicionEscala();
    if (!mundo || !muralla || !muralla->fortaleza || !definicion) {
        return;
    }
    // The structure stands 1.85 ahead of the ladder unit along its own angle but keeps the unit's
    // height; only x and z move.
    const TVector2D punto =
        Delante(escala->DarPosicion2D(), escala->DarAngulo(), kAvanceEscalaMuralla);
    const TVector3 posicion = CrearVector3(punto.x, escala->DarPosicion3D().y, punto.z);
    auto* estructura = new (std::nothrow) CEscalaMuralla;
    if (!estructura) {
        return;
    }
    const int indice = muralla->fortaleza->indice;
    // The structure is offered to the map only after Init returned 0. If either call fails, this
    // function still owns it and deletes it; on success the map has it and it must not be deleted
    // here.
    if (estructura->Init(indice, idMuralla, posicion, pTropa->DarAngulo(), definicion->nombre,
                         definicion->nombre, mundo, pTropa->DarCivilizacion(), true) != 0 ||
        mundo->DarMapa().AnyadirEnganche(estructura, indice) <= 0) {
        delete estructura;
    }
}

int CAccionAsaltarMuralla::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The order of these fields is the layout of the saved data, so a new or moved field changes
    // it.
    return SerializarConCampos(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampoPunto(a, resultado, &puntoEspera);
        SerializarCampo32(a, resultado, &idMuralla);
        SerializarCampoPunto(a, resultado, &puntoObjetivo);
        SerializarCampo32(a, resultado, &orientacion);
    });
}
