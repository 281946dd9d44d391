/*
 * Advances a crewed machine troop through loading and firing one step at a time, with a wait on
 * the crew between steps. Each Actualizar first looks at nearby attackers, then either fights,
 * through Combatir and CicloDisparo, or loads in advance, through CicloCarga and CargarPorEstado.
 * Both routes move the same machine state and share the prepared projectile and the troop's count
 * of busy soldiers. A step that sets a crew action going has to set the busy count before
 * ReiniciarEspera, which takes that count as the baseline of the wait.
 */
#include "combat/ComportamientoTropaBallesta.h"

#include <new>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// Kept as the machine computes them: 2π, and the degree step 1/360 as stored.
constexpr float kDosPiMaquina = 6.283185f;
constexpr float kFraccionGrado = 0.0027777778f;
// Crew roles of the formation's machine places.
constexpr int16_t kRolIzquierda = 3;
constexpr int16_t kRolFrente = 4;
constexpr int16_t kRolDerecha = 5;
constexpr int16_t kRolCarga = 6;

// Degrees to radians: 90 gives 6.283185 * 90 / 360, about 1.5708.
float Grados(float grados) { return kDosPiMaquina * grados * kFraccionGrado; }

bool FormacionDeAtaque(const CDefFormacion* formacion) {
    return formacion && (formacion->flags & FLAG_ATAQUE) != 0;
}

}  // namespace

int CComportamientoTropaBallesta::InitTropa(CTropa* nuevaTropa) {
    // End runs before the base init and again if that fails; the base's error code is returned,
    // and the wait fields below are reset only after success.
    End();
    const int resultado = CComportamientoTropa::InitTropa(nuevaTropa);
    if (resultado != 0) {
        End();
        return resultado;
    }
    nTicksEspera = nUltimosOcupados = 0;
    nIdObjetivoRecarga = -1;
    return 0;
}

// --- the crew's wait ---

void CComportamientoTropaBallesta::ReiniciarEspera() {
    nTicksEspera = 0;
    // The baseline must be the current count. With a stale one, the next ContarEspera would see a
    // change that never happened and start the wait over.
    nUltimosOcupados = DarTropa() ? DarTropa()->DarUnidadesConAccion() : 0;
}

bool CComportamientoTropaBallesta::TripulacionLista() const {
    // No troop or nobody busy counts as ready. Otherwise the timeout decides: after 150 calls of
    // ContarEspera without a change nTicksEspera is 150, which exceeds 149, and the cycle goes on
    // with soldiers still busy.
    return !DarTropa() || DarTropa()->DarUnidadesConAccion() < 1 ||
           nTicksEspera > kEsperaMaximaTripulacion;
}

void CComportamientoTropaBallesta::ContarEspera() {
    const int32_t ocupados = DarTropa() ? DarTropa()->DarUnidadesConAccion() : 0;
    // Any change in the count, up or down, restarts the timeout. If 5 stay busy for 100 ticks and
    // then one finishes, the remaining 4 get the full wait again.
    if (ocupados == nUltimosOcupados) {
        nTicksEspera++;
    } else {
        nTicksEspera = 0;
        nUltimosOcupados = ocupados;
    }
}

// --- the crew ---

void CComportamientoTropaBallesta::OrientarTripulacion() {
    CTropa* tropa = DarTropa();
    // The count is only zeroed here. Callers follow with ContarUnidadesConAccion, and then
    // ReiniciarEspera, so the wait covers the turns ordered below.
    tropa->PonerUnidadesConAccion(0);
    const int32_t idMaquina = tropa->DarIdMaquina();
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        // The machine itself and soldiers without a typed place get no turn order.
        if ((unidad->DarFlags() & FLAG_UNIDAD_PUESTO_TIPADO) != 0 && unidad->DarHandle() != idMaquina) {
            (void)unidad->OrdenGirar(DarOrientacionUnidad(unidad));
        }
    }
}

void CComportamientoTropaBallesta::GestoTripulacion(void (CCuerpoUnidad::*gesto)()) {
    CTropa* tropa = DarTropa();
    tropa->PonerUnidadesConAccion(0);
    const int32_t idMaquina = tropa->DarIdMaquina();
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        // Each soldier is counted before its gesture starts, and special ones other than the
        // machine are taken off again below. Five soldiers, one of them the machine and one
        // another special soldier, leave a count of 4.
        tropa->PonerUnidadesConAccion(tropa->DarUnidadesConAccion() + 1);
        if (CCuerpoUnidad* cuerpo = unidad->DarCuerpo()) {
            (cuerpo->*gesto)();
        }
        if (unidad->EsEspecial() && unidad->DarHandle() != idMaquina) {
            tropa->PonerUnidadesConAccion(tropa->DarUnidadesConAccion() - 1);
        }
    }
}

float CComportamientoTropaBallesta::DarOrientacionUnidad(const CUnidad* unidad) const {
    const CTropa* tropa = DarTropa();
    const float rumbo = tropa ? tropa->DarAngulo() : 0.0f;
    if (!tropa || unidad->DarHandle() == tropa->DarIdMaquina() ||
        (unidad->DarFlags() & FLAG_UNIDAD_PUESTO_TIPADO) == 0) {
        // Without a troop the heading is 0; the machine and soldiers without a typed place simply
        // face the way the troop does.
        return rumbo;
    }
    float angulo = rumbo;
    switch (unidad->DarPosicionDotacion()) {
        case kRolIzquierda:
            angulo = rumbo + Grados(90.0f);
            break;
        case kRolDerecha:
            angulo = rumbo - Grados(90.0f);
            break;
        case kRolCarga:
            // Role 6 in row 0 faces backwards. In the other rows the column decides: with this
            // class's ColumnaIzquierda and a heading of 0, column 1 gives about -1.5708 and column
            // 2 about +1.5708.
            if (unidad->DarFila() == 0) {
                angulo = rumbo - Grados(180.0f);
            } else {
                angulo = ColumnaIzquierda(unidad->DarColumna()) ? rumbo - Grados(90.0f)
                                                                : rumbo + Grados(90.0f);
            }
            break;
        case kRolFrente:
        default:
            break;
    }
    // Adding a quarter turn can pass half a turn, as 3.0 + 1.5708 = 4.5708 does, so the sum is
    // normalized before it is returned.
    NormalizarAnguloPi(&angulo);
    return angulo;
}

CEmisorSonidosTropa* CComportamientoTropaBallesta::DarEmisorTropa() const {
    // The cast gives null when the emitter is missing or of another type, so callers test the
    // result before playing a sound.
    return DarTropa() ? dynamic_cast<CEmisorSonidosTropa*>(DarTropa()->DarEmisor()) : nullptr;
}

// --- the load cycle ---

void CComportamientoTropaBallesta::CrearProyectilEnMaquina(uint32_t opciones) {
    // The former projectile is dropped first, so each early return below leaves none prepared,
    // which is what PermiteMover and CicloDisparo test for.
    PonerProyectilPreparado(nullptr);
    CTropa* tropa = DarTropa();
    CUnidad* maquina = tropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    if (!maquina || !tropa->DarArma()) {
        return;
    }
    // The nothrow form turns lack of memory into a null result, handled like the other failures.
    auto* proyectil = new (std::nothrow) CProyectil;
    if (!proyectil) {
        return;
    }
    if (proyectil->Init(maquina, tropa->DarArma(), maquina->DarPosicion3D(), maquina->DarAngulo(),
                        tropa->DarMundo(), opciones) != 0) {
        // Until PonerProyectilPreparado takes it, the projectile belongs to this method, which
        // must delete it when Init fails.
        delete proyectil;
        return;
    }
    if (const CCuerpoUnidad* cuerpo = maquina->DarCuerpo()) {
        // The projectile's body takes over the machine body's tick duration before its loading
        // pose starts.
        proyectil->DarCuerpo().PonerDuracionTick(cuerpo->DarDuracionTick());
    }
    proyectil->DarCuerpo().Cargar();
    PonerProyectilPreparado(proyectil);
}

void CComportamientoTropaBallesta::CargarEstado1() {
    CrearProyectilEnMaquina(kOpcionesProyectilBallesta);
    // The cycle goes from 1 straight to 3, since nothing in this class sets state 2. The wait that
    // follows is for the loading gesture, already counted by GestoTripulacion.
    PonerEstadoMaquina(3);
    ReiniciarEspera();
}

void CComportamientoTropaBallesta::Cargado() {
    PonerEstadoMaquina(4);
    // With the attacking flag cleared and the machine in state 4 with its projectile, Combatir
    // aims again before it goes on to fire.
    PonerFlags(DarFlags() & ~FLAG_COMPORTAMIENTO_ATACANDO);
    ReiniciarEspera();
    // This releases a march that was held, paused, until the machine was loaded.
    if (CMovimientoTropa* movimiento = DarTropa()->DarMovimiento()) {
        movimiento->PonerPausado(false);
    }
    if (CEmisorSonidosTropa* emisor = DarEmisorTropa()) {
        emisor->Parar();
    }
}

// The shot is paid and the cycle starts again.
void CComportamientoTropaBallesta::Disparado() {
    // Mana is paid when the wait after the shot ends, not at the moment the projectile leaves.
    DarTropa()->PagarManaPorDisparo();
    PonerEstadoMaquina(0);
    ReiniciarEspera();
    PonerFlags(DarFlags() & ~FLAG_COMPORTAMIENTO_ATACANDO);
}

void CComportamientoTropaBallesta::CicloCarga() {
    CTropa* tropa = DarTropa();
    // Loading needs the attack formation. Changing to it takes this whole call and puts the
    // machine back in state 0, so the crew is turned to its places again and loading starts on a
    // later call.
    if (!FormacionDeAtaque(tropa->DarFormacion())) {
        CDefFormacion* ataque =
            const_cast<TDefUnidad*>(tropa->DarDefUnidad())->BuscarFormacionConFlags(FLAG_ATAQUE);
        if (!ataque) {
            AvisarSinFormacionAtaque();
            return;
        }
        // The formation is set before Formar, which then has the troop take it up.
        tropa->DarControl().PonerFormacion(ataque, false);
        tropa->DarControl().Formar(false);
        PonerEstadoMaquina(0);
        ReiniciarEspera();
        return;
    }
    CargarPorEstado();
}

// A march ordered while the machine was not loaded waits, paused, for the load (the machine
// moves only loaded). Taking the attack formation would stop that march and lose the order, so
// the crew loads where it stands and the load's end lets the march go on.
bool CComportamientoTropaBallesta::MarchaEnEspera() const {
    const CTropa* tropa = DarTropa();
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    return tropa->DarControl().DarEstado() == ESTADO_MOVER && movimiento &&
           movimiento->EstaPausado();
}

void CComportamientoTropaBallesta::CargarPorEstado() {
    CTropa* tropa = DarTropa();
    const int32_t estado = DarEstadoMaquina();
    // State 0 does not wait for the crew: it gives the turn orders, counts who is busy and leaves
    // the waiting to state 1.
    if (estado == 0) {
        EmpezarCarga();
        OrientarTripulacion();
        tropa->ContarUnidadesConAccion();
        PonerEstadoMaquina(1);
        ReiniciarEspera();
        return;
    }
    // State 4 has nothing left to load, so it is left untouched here.
    if (estado != 1 && estado != 2 && estado != 3 && estado != 5) {
        return;
    }
    if (!TripulacionLista()) {
        ContarEspera();
        return;
    }
    if (estado == 1) {
        PonerFlags(DarFlags() | FLAG_COMPORTAMIENTO_TRIPULACION_LISTA);
        // The gesture sets the busy count before CargarEstado1 restarts the wait, so state 3 waits
        // for this gesture and not for the earlier turns.
        GestoTripulacion(&CCuerpoUnidad::CargarMaquina);
        if (CEmisorSonidosTropa* emisor = DarEmisorTropa()) {
            // The loading sound is requested once per soldier in the troop; Cargado stops the
            // emitter when the load ends.
            for (int i = 0; i < tropa->DarUnidades().DarNumElementos(); ++i) {
                emisor->CargarMaquina();
            }
        }
        CargarEstado1();
    } else if (estado == 2) {
        CargarEstado2();
    } else if (estado == 3) {
        Cargado();
    } else {
        // Actualizar gets here with state 5 when the troop is no longer fighting, so a shot
        // already fired is still paid and closed. In combat CicloDisparo closes it instead.
        Disparado();
        tropa->AplicarDisparoRapido(false);
    }
}

// --- the fire cycle ---

bool CComportamientoTropaBallesta::ControlQuieto() const {
    const CControlTropa& control = DarTropa()->DarControl();
    // Both values must be quiet: a quiet state whose substate is still busy, as during a change of
    // formation, does not count.
    return control.DarEstado() == ESTADO_QUIETO && control.DarSubestado() == SUBESTADO_QUIETO;
}

// A crew not yet standing ready waits for its places in state 1, and takes them again from a
// loaded state 4. Every other state goes on with its cycle: an unloaded machine engaged before it
// could load in advance (state 0, or mid-load) would otherwise never load, and never fire.
void CComportamientoTropaBallesta::CicloDisparo(CEnte* /*objetivo*/) {
    const int32_t estado = DarEstadoMaquina();
    // Actualizar clears the ready flag outside combat, so a machine that enters the fight loaded
    // goes from 4 to 1, waits for its crew, gets the flag and returns to 4 before it can fire.
    if ((DarFlags() & FLAG_COMPORTAMIENTO_TRIPULACION_LISTA) == 0 && ControlQuieto() &&
        (estado == 1 || estado == 4)) {
        if (estado == 1 && !TripulacionLista()) {
            ContarEspera();
        } else if (estado == 1) {
            PonerFlags(DarFlags() | FLAG_COMPORTAMIENTO_TRIPULACION_LISTA);
            // A projectile already prepared means state 1 was entered from 4, so the machine
            // returns there without loading a second one.
            if (!DarProyectilPreparado()) {
                CicloCarga();
            } else {
                PonerEstadoMaquina(4);
                ReiniciarEspera();
            }
        } else {
            OrientarTripulacion();
            DarTropa()->ContarUnidadesConAccion();
            PonerEstadoMaquina(1);
            ReiniciarEspera();
        }
        return;
    }
    // State 3 already has its projectile but must still finish loading. State 5 is kept out so
    // that the wait after a shot runs to its end even with no projectile prepared.
    if ((!DarProyectilPreparado() || estado == 3) && estado != 5) {
        CicloCarga();
    } else if (estado == 4) {
        // The projectile exists here, because the branch above takes state 4 without one. If
        // either test fails the state stays 4 and the shot is tried again on a later call.
        if (PuedeDispararMaquina() && LineaDeTiroLibre()) {
            GestoTripulacion(&CCuerpoUnidad::DispararMaquina);
            DarProyectilPreparado()->DarCuerpo().Disparar();
            if (CEmisorSonidosTropa* emisor = DarEmisorTropa()) {
                emisor->LanzarMaquina();
            }
            PonerEstadoMaquina(5);
            ReiniciarEspera();
        }
    } else if (estado == 5) {
        if (!TripulacionLista()) {
            ContarEspera();
        } else {
            Disparado();
            TerminarDisparo();
        }
    }
}

bool CComportamientoTropaBallesta::LineaDeTiroLibre() const {
    const CProyectil* proyectil = DarProyectilPreparado();
    // Without an aim point there is no line to trace, so the shot is held back.
    if (!proyectil || (proyectil->DarFlags() & PROYECTIL_PUNTO_OBJETIVO) == 0) {
        return false;
    }
    const TVector3& punto = proyectil->DarPuntoObjetivo();
    return DarTropa()->DarMundo()->DarMapa().TrazarLinea(DarTropa()->DarPosicion2D(),
                                                         CrearVector2D(punto.x, punto.z),
                                                         kCasillasBloqueanTiro, 0, false, nullptr,
                                                         false);
}

// --- per tick ---

void CComportamientoTropaBallesta::Actualizar() {
    CTropa* tropa = DarTropa();
    if (!tropa) {
        CComportamientoTropa::Actualizar();
        return;
    }
    // Attackers come first because Enfrentar may change whom the troop fights, which the combat
    // check just below depends on.
    AtenderAtacantes();
    if (EstaEnCombate() && !FaltaDotacion()) {
        Combatir();
    } else {
        // Clearing the flag makes the crew take its places anew when the next fight begins.
        PonerFlags(DarFlags() & ~FLAG_COMPORTAMIENTO_TRIPULACION_LISTA);
        const CControlTropa& control = tropa->DarControl();
        const bool pausada = tropa->DarMovimiento() && tropa->DarMovimiento()->EstaPausado();
        const bool listaParaDisparar = DarProyectilPreparado() && DarEstadoMaquina() == 4;
        // Loading in advance needs a quiet or paused troop of more than one soldier. It stops once
        // a projectile is ready in state 4 and holds off while the formation is changing.
        if ((ControlQuieto() || pausada) && tropa->DarUnidades().DarNumElementos() > 1 &&
            !listaParaDisparar && control.DarSubestado() != SUBESTADO_CAMBIAR_FORMACION) {
            if (MarchaEnEspera()) {
                CargarPorEstado();
            } else {
                CicloCarga();
            }
        }
    }
    // Carrying comes after the cycle, so a projectile made in this tick is already placed on the
    // machine.
    LlevarProyectil();
    if ((DarFlags() & FLAG_COMPORTAMIENTO_OBJETIVO_MAQUINA) != 0) {
        const CTropa* ordenada = BuscarTropa(DarIdObjetivo());
        // The order was against an enemy machine. Once that troop has no machine left (-1) the
        // attack is dropped, and the flag is cleared first so this happens once per order.
        if (ordenada && ordenada->DarIdMaquina() == -1) {
            PonerFlags(DarFlags() & ~FLAG_COMPORTAMIENTO_OBJETIVO_MAQUINA);
            DejarDeAtacar(true);
        }
    }
    CComportamientoTropa::Actualizar();
}

// The first attacker that comes within twice the machine's surround is fought hand to hand.
void CComportamientoTropaBallesta::AtenderAtacantes() {
    CTropa* tropa = DarTropa();
    // The comparison uses squared distances: a surround of 3 gives a radius of 6 and a limit of
    // 36. Without a unit definition the radius is 0 and no attacker is near enough.
    const float radio = tropa->DarDefUnidad() ? 2.0f * tropa->DarDefUnidad()->radioRodeoX : 0.0f;
    for (int32_t i = 0; i < DarNumAtacantes(); ++i) {
        CTropa* atacante = BuscarTropa(DarAtacante(i));
        if (atacante && DistanciaPlano2(atacante, tropa) < radio * radio) {
            Enfrentar(atacante);
            return;
        }
    }
}

void CComportamientoTropaBallesta::Combatir() {
    CTropa* tropa = DarTropa();
    CEnte* objetivo = ElegirObjetivoActual();
    CTropa* otra = objetivo ? objetivo->ComoTropa() : nullptr;
    if (!otra && !(objetivo && objetivo->ComoEstructura())) {
        DejarDeAtacar(false);
        return;
    }
    // Outside the attack formation the earlier aim no longer holds, so the troop has to aim again.
    if (!FormacionDeAtaque(tropa->DarFormacion())) {
        PonerFlags(DarFlags() & ~FLAG_COMPORTAMIENTO_ATACANDO);
    }
    // Once locked in hand-to-hand combat with a troop, the fire cycle is skipped entirely, and the
    // crew is engaged only while the control is quiet.
    if (otra && (DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) != 0) {
        if (ControlQuieto()) {
            TrabarTripulacion(otra);
        }
        return;
    }
    // Aiming waits until the machine may move; in mid-load this is passed over and the cycle below
    // goes on loading.
    if ((DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) == 0 && PermiteMover()) {
        ApuntarMaquina(objetivo);
        return;
    }
    // A machine that may not move keeps its cycle running even if the control is not quiet; one
    // that may move waits for quiet first.
    if (ControlQuieto() || !PermiteMover()) {
        CicloDisparo(objetivo);
    }
    if (otra) {
        AvisarDanyoCausadoCada12(otra, DistanciaPlano2(otra, tropa));
    }
}

// The prepared projectile rides on the machine soldier (the troop without one).
void CComportamientoTropaBallesta::LlevarProyectil() {
    CProyectil* proyectil = DarProyectilPreparado();
    if (!proyectil) {
        return;
    }
    const CTropa* tropa = DarTropa();
    const CUnidad* maquina = tropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    const CEnte* portador = maquina ? static_cast<const CEnte*>(maquina) : tropa;
    proyectil->Colocar(portador->DarPosicion3D(), portador->DarAngulo());
    proyectil->Actualizar();
}

// --- the rest of the table ---

void CComportamientoTropaBallesta::ActualizarInterpolado(float a, float b) {
    if (CProyectil* proyectil = DarProyectilPreparado()) {
        proyectil->Dibujar(a, b);
    }
}

void CComportamientoTropaBallesta::CambioVisibilidad() {
    if (CProyectil* proyectil = DarProyectilPreparado()) {
        proyectil->ActualizarVisibilidad();
    }
}

bool CComportamientoTropaBallesta::PermiteMover() const {
    // State 1 also occurs before the first load, so the projectile is required too: only a crew
    // retaking its places around a loaded machine may move.
    return DarProyectilPreparado() && (DarEstadoMaquina() == 1 || DarEstadoMaquina() == 4);
}

void CComportamientoTropaBallesta::DejarDeAtacar(bool forzado) {
    CTropa* tropa = DarTropa();
    // The troop is halted when it still holds a target id but no target can be chosen any more.
    // This is checked before the base method ends the attack.
    if (tropa && DarIdObjetivo() != -1 && !ElegirObjetivoActual()) {
        tropa->DarControl().Parar();
    }
    // State 5 with no projectile goes straight back to 0, so the next cycle starts with a load.
    if (DarEstadoMaquina() > 4 && !DarProyectilPreparado()) {
        PonerEstadoMaquina(0);
        ReiniciarEspera();
    }
    CComportamientoTropa::DejarDeAtacar(forzado);
}

int CComportamientoTropaBallesta::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CComportamientoTropa::Serializar(archivo, contexto);
    }
    // The order of this list fixes the record's layout: three fields of 4 bytes, 12 in all. After
    // the first failure the remaining fields are skipped and the error is returned.
    for (int32_t* campo : {&nIdObjetivoRecarga, &nTicksEspera, &nUltimosOcupados}) {
        if (resultado == 0 && archivo->SerializarBytes(campo, 4, 1) != 0) {
            resultado = 1;
        }
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
