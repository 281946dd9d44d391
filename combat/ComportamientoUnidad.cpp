/*
 * Runs one soldier's or machine's part in a fight: its target, its attackers, harm, healing, fire,
 * and the small sidestep of a soldier who has no target yet. PonerObjetivo enters the soldier in
 * the opponent's attacker list and in that troop's contacts; AvisarFinAtaque takes both entries
 * out, so it must run while the old target handle is still held. Actualizar prunes the attackers,
 * then handles skirmish, fire, projectile, marching and net in that order. Fire does its harm
 * through RecibirDanyo like a blow, and changes of the in-combat flag go through PonerEnCombate so
 * that the troop's count follows.
 */
#include "combat/ComportamientoUnidad.h"

#include <cmath>
#include <limits>
#include <new>

#include "base/Archivo.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ControlUnidad.h"
#include "movement/MovimientoUnidad.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "defs/DefProyectil.h"
#include "defs/DefUnidad.h"
#include "map/EnteCasilla.h"
#include "map/MapaLogico.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// Debug switch that makes every soldier take no harm (with the general switch 0x8).
constexpr uint32_t kDepuracionSinDanyo = 0x40;
// The minimap alert a named hero under attack posts: the ticks it flashes and stays, its colour.
constexpr int32_t kTiempoAvisoHeroe = 160;
constexpr uint32_t kColorAvisoHeroe = 0xFF0000;
// Share of the fire level past the harmful mark that a burning machine shows, and that hurts.
constexpr float kIntensidadFuego = 0.0013333333f;
// Harm for each point of fire above kFuegoDanino. ActualizarFuego cuts the product to a whole
// number, so 250 points above the mark cost 2 hit points and 50 points cost none.
constexpr float kDanyoPorFuego = 0.01f;
// Below this share of its hit points a burning machine lets its passengers out.
constexpr float kPorcentajeMaquinaSegura = 50.0f;
constexpr float kPi = 3.14159265f;

// Vectors shorter than a millionth give a zero vector instead of a division by almost nothing.
// PasoEscaramuza tests for that zero to choose another direction.
TVector2D Normalizado(float dx, float dz) {
    const float longitud = std::sqrt(dx * dx + dz * dz);
    if (longitud < 0.000001f) {
        return TVector2D{};
    }
    return TVector2D{dx / longitud, dz / longitud};
}

// A troop without a formation counts as not mobile, and so does a mobile formation that is
// planted. The troop itself must not be null.
bool Movil(const CTropa* tropa) {
    return tropa->DarFormacion() && tropa->DarFormacion()->movilidad == MOVILIDAD_MOVIL &&
           (tropa->DarFormacion()->flags & FLAG_PLANTADA) == 0;
}

}  // namespace

CComportamientoUnidad::~CComportamientoUnidad() {
    CComportamientoUnidad::End();
    // A load that stopped early leaves the behaviour uninitialised but may hold a projectile.
    LiberarProyectil();
}

// End runs first, while the old soldier is still set, so that a reused behaviour can sign off from
// its previous target. The new soldier is stored only once the base has started; on failure the
// base is closed again and its code returned.
int CComportamientoUnidad::Init(CUnidad* nuevaUnidad) {
    End();
    const int resultado = Init();
    if (resultado != 0) {
        CComportamiento::End();
        return resultado;
    }
    flags = 0;
    estadoEscaramuza = estadoAproximacion = cuentaEscaramuza = cuentaReposo = 0;
    cuentaLanzamiento = fuego = 0;
    proyectil = nullptr;
    habilidad = nullptr;
    ultimoAtacante = -1;
    unidad = nuevaUnidad;
    return 0;
}

// Does nothing on a behaviour that is not initialised. The sign-off from the target comes first
// because it needs both the soldier and the target handle.
void CComportamientoUnidad::End() {
    if (!EstaInicializado()) {
        return;
    }
    AvisarFinAtaque();
    LiberarProyectil();
    CComportamiento::End();
}

void CComportamientoUnidad::ActualizarInterpolado(float a, float b) {
    if (proyectil) {
        proyectil->Dibujar(a, b);
    }
}

// --- targets ---

void CComportamientoUnidad::AvisarFinAtaque() {
    CUnidad* objetivo = BuscarUnidad(DarIdObjetivo());
    if (!objetivo || !unidad) {
        return;
    }
    if (CComportamientoUnidad* suyo = objetivo->DarComportamiento()) {
        suyo->QuitarAtacante(unidad->DarHandle());
    }
    CTropa* suTropa = objetivo->DarTropa();
    const CTropa* propia = unidad->DarTropa();
    if (suTropa && suTropa->DarComportamiento() && propia) {
        suTropa->DarComportamiento()->QuitarContacto(unidad->DarHandle(), propia->DarHandle());
    }
}

// The target's troop remembers that this soldier of this troop attacks one of its soldiers.
void CComportamientoUnidad::AnotarContactoEn(CTropa* suTropa) const {
    const CTropa* propia = unidad ? unidad->DarTropa() : nullptr;
    if (propia && suTropa->DarComportamiento()) {
        suTropa->DarComportamiento()->AnotarContacto(unidad->DarHandle(), propia->DarHandle());
    }
}

// A soldier whose troop holds a projectile of the trapping kind keeps its present target: the call
// then changes nothing except that -1 still clears the started blow. A handle that is not a
// soldier's, such as a structure's, is stored without any entry in attacker lists or contacts.
void CComportamientoUnidad::PonerObjetivo(int32_t id) {
    CTropa* tropa = DarTropa();
    const CProyectil* red = tropa ? tropa->DarProyectil() : nullptr;
    const bool atrapada = red && red->DarDefinicion() &&
                          red->DarDefinicion()->accion == TIPO_ACCION_ATRAPAR;
    if (!atrapada) {
        if (CUnidad* objetivo = BuscarUnidad(id)) {
            if (DarIdObjetivo() != -1) {
                // Must come before the base call below overwrites the handle, since the sign-off
                // looks up the old target through it.
                AvisarFinAtaque();
            }
            CTropa* suTropa = objetivo->DarTropa();
            // While the opponent's troop is charging, neither the contact nor the attacker is
            // entered, though the target is still taken.
            if (suTropa && (suTropa->DarFlags() & kTropaCargando) == 0) {
                AnotarContactoEn(suTropa);
                if (objetivo->DarComportamiento()) {
                    objetivo->DarComportamiento()->RegistrarAtacante(unidad);
                }
            }
            // A new soldier as target restarts both state machines, so the skirmish can be decided
            // afresh when this soldier is next without a target.
            estadoEscaramuza = estadoAproximacion = 0;
        }
        flags &= ~FLAG_COMPORTAMIENTO_RESPONDIENDO;
        CComportamiento::PonerObjetivo(id);
    }
    if (id == -1) {
        flags &= ~FLAG_COMPORTAMIENTO_GOLPE_INICIADO;
    }
}

// Enters the attacker and then decides whether this soldier drops its present target because of
// it. It keeps the target if that is the attacker itself, or if the attacker's troop has no
// weapon. Nothing is chosen here in its place; the soldier is only left free.
void CComportamientoUnidad::RegistrarAtacante(const CUnidad* atacante) {
    if (!atacante) {
        return;
    }
    AnyadirAtacante(atacante);
    const int32_t propio = DarIdObjetivo();
    const CTropa* suTropa = atacante->DarTropa();
    if (propio == -1 || propio == atacante->DarHandle() || !suTropa || !suTropa->DarArma()) {
        return;
    }
    const CUnidad* rival = BuscarUnidad(propio);
    const CTropa* tropaRival = rival ? rival->DarTropa() : nullptr;
    // The one case where a different target is kept: attacker and target both belong to ranged
    // troops and the target is not in combat. An archer hit by another archer goes on aiming at an
    // idle third one, but a swordsman's attack makes it let go.
    const bool ambasLejos = suTropa->DarArma()->tipo == TIPO_DISTANCIA && tropaRival &&
                            tropaRival->DarArma() && tropaRival->DarArma()->tipo == TIPO_DISTANCIA &&
                            rival->DarComportamiento() &&
                            (rival->DarComportamiento()->DarFlags() &
                             FLAG_COMPORTAMIENTO_EN_COMBATE) == 0;
    if (!ambasLejos) {
        DejarDeAtacar();
    }
}

// Ends the attack in two parts. Signing off, halting and forgetting the target happen only when
// there is a target or the troop holds a projectile; the flags, the own projectile and the ability
// are cleared in either case, so a repeated call does no further sign-off once both are gone.
void CComportamientoUnidad::DejarDeAtacar() {
    CTropa* tropa = DarTropa();
    if (DarIdObjetivo() != -1 || (tropa && tropa->DarProyectil())) {
        AvisarFinAtaque();
        // Only the walk stops: the controller's stop would end this attack again, and again.
        if (CMovimientoUnidad* movimiento = unidad ? unidad->DarMovimiento() : nullptr) {
            movimiento->Parar();
        }
        PonerIdObjetivo(-1);
        const CComportamientoTropa* deTropa = DarComportamientoTropa();
        // Crew of a machine whose troop still has a target are not put at rest here, as the
        // troop's attack goes on without this soldier's own target.
        if (tropa && (tropa->DarIdMaquina() == -1 || !deTropa || !deTropa->TieneObjetivo())) {
            PonerReposoCuerpo();
        }
    }
    LiberarProyectil();
    flags &= ~(FLAG_COMPORTAMIENTO_GOLPE_INICIADO | FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO |
               FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD);
    // The in-combat and striking flags are left out of the mask above on purpose of order: these
    // setters act only on a change, and a bit cleared beforehand would skip the troop's count and
    // the body's return to rest.
    PonerEnCombate(false);
    PonerGolpeando(false);
    habilidad = nullptr;
    PonerEnCombateRaiz(false);
    // A soldier lowers its loaded weapon when the attack ends; a machine stays loaded.
    if ((flags & FLAG_COMPORTAMIENTO_ARMA_CARGADA) != 0 && unidad && !unidad->EsMaquina()) {
        flags &= ~FLAG_COMPORTAMIENTO_ARMA_CARGADA;
        PonerReposoCuerpo();
    }
}

// --- body events ---

void CComportamientoUnidad::ArmaPreparada() {
    flags |= FLAG_COMPORTAMIENTO_ARMA_CARGADA;
}

void CComportamientoUnidad::ArmaDescargada() {
    flags &= ~FLAG_COMPORTAMIENTO_ARMA_CARGADA;
    // A crouched soldier is left in its pose, as putting the body at rest would replace it.
    if (unidad && (unidad->DarFlags() & FLAG_UNIDAD_AGACHADA) == 0) {
        PonerReposoCuerpo();
    }
}

void CComportamientoUnidad::GolpeTerminado() {
    flags &= ~(FLAG_COMPORTAMIENTO_ARMA_CARGADA | FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO);
}

void CComportamientoUnidad::PonerReposoCuerpo() {
    if (unidad && unidad->DarCuerpo()) {
        unidad->DarCuerpo()->PonerReposo();
    }
}

// The early return lets only real changes through. That makes the flip below correct and has the
// troop count each soldier once on entering combat and once on leaving it.
void CComportamientoUnidad::PonerEnCombate(bool valor) {
    if (valor == ((flags & FLAG_COMPORTAMIENTO_EN_COMBATE) != 0)) {
        return;
    }
    flags ^= FLAG_COMPORTAMIENTO_EN_COMBATE;
    if (CComportamientoTropa* deTropa = DarComportamientoTropa()) {
        deTropa->ContarUnidadEnCombate(valor);
    }
}

// Works on changes only, like PonerEnCombate, so asking again for a blow already under way does
// not restart it on the body.
void CComportamientoUnidad::PonerGolpeando(bool valor) {
    if (valor == ((flags & FLAG_COMPORTAMIENTO_GOLPEANDO) != 0)) {
        return;
    }
    flags ^= FLAG_COMPORTAMIENTO_GOLPEANDO;
    CCuerpoUnidad* cuerpo = unidad ? unidad->DarCuerpo() : nullptr;
    if (cuerpo && valor) {
        cuerpo->Golpear();
    } else if (cuerpo) {
        cuerpo->PonerReposo();
    }
}

// --- upkeep ---

void CComportamientoUnidad::Actualizar() {
    CTropa* tropa = DarTropa();
    DepurarAtacantes();
    const CComportamientoTropa* deTropa = DarComportamientoTropa();
    // Only a soldier left without a target, in an attacking troop that has one and no machine, may
    // take the skirmish step. This check also guarantees the soldier, troop and troop behaviour
    // that the skirmish methods use without testing.
    if (tropa && deTropa && (deTropa->DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) != 0 &&
        deTropa->TieneObjetivo() && tropa->DarIdMaquina() == -1 && DarIdObjetivo() == -1) {
        ActualizarEscaramuza();
    }
    if ((flags & FLAG_COMPORTAMIENTO_ARDIENDO) != 0) {
        ActualizarFuego();
    }
    // Tested after the fire step because a death by fire releases the projectile in RecibirDanyo
    // and leaves the pointer null.
    if (proyectil) {
        proyectil->Actualizar();
    }
    // A troop under way in formation does not fight as it goes: its soldiers drop their targets
    // unless the troop may shoot on the move. Machines and flyers are exempt.
    if (tropa && deTropa && TieneObjetivo() && unidad && !unidad->EsMaquina() &&
        (tropa->DarFlags() & FLAG_TROPA_EN_FORMACION) != 0 && !unidad->EsVoladora() &&
        tropa->DarControl().DarEstado() != ESTADO_QUIETO &&
        (deTropa->DarFlags() & FLAG_COMPORTAMIENTO_TIRO_MOVIL) == 0) {
        DejarDeAtacar();
    }
    ForcejearRed();
    // Forgotten at the end of each update, so a value found here was set since the previous one.
    ultimoAtacante = -1;
    CComportamiento::Actualizar();
}

// Drops attackers that no longer exist, have no behaviour or now have another target. This also
// catches attackers that left without signing off.
void CComportamientoUnidad::DepurarAtacantes() {
    CLista<int32_t>& atacantes = DarListaAtacantes();
    const int32_t propio = unidad ? unidad->DarHandle() : -1;
    for (CLista<int32_t>::TNodo* nodo = atacantes.DarCabeza(); nodo;) {
        // Read before the removal, which may take the node away from under the loop.
        CLista<int32_t>::TNodo* siguiente = nodo->siguiente;
        const CUnidad* atacante = BuscarUnidad(nodo->elemento);
        if (!atacante || !atacante->DarComportamiento() ||
            atacante->DarComportamiento()->DarIdObjetivo() != propio) {
            atacantes.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

// State 0 is undecided, 1 counts down, 2 is finished. A count of 3 set while deciding runs 2, 1, 0
// over the next three updates, and the step is taken on the third. State 2 then holds until
// PonerObjetivo accepts a soldier or Init starts over, so there is at most one step per decision.
void CComportamientoUnidad::ActualizarEscaramuza() {
    if (estadoEscaramuza == 0) {
        DecidirEscaramuza();
    } else if (estadoEscaramuza == 1 && --cuentaEscaramuza <= 0) {
        PasoEscaramuza();
        estadoEscaramuza = 2;
    }
}

void CComportamientoUnidad::DecidirEscaramuza() {
    const CMapaLogico* mapa = unidad->DarMapa();
    const bool enMuralla = mapa && mapa->ContieneCasilla(unidad->DarCasillaX(), unidad->DarCasillaY()) &&
                           mapa->DarTerreno(unidad->DarCasillaX(), unidad->DarCasillaY()) == MURALLA;
    CTropa* tropa = DarTropa();
    const bool tortuga = tropa->DarFormacion() && (tropa->DarFormacion()->flags & FLAG_TORTUGA) != 0;
    // Set before the checks, so every refusal below ends the matter and is not looked at again in
    // the next update.
    estadoEscaramuza = 2;
    if (enMuralla || tortuga) {
        return;
    }
    CEnte* objetivo = tropa->DarMundo()->DarTablaEntes().BuscarHandle(
        DarComportamientoTropa()->DarIdObjetivoActual());
    const CTropa* rival = objetivo ? objetivo->ComoTropa() : nullptr;
    // The step is allowed against a target that is not a troop, or when both troops are mobile; a
    // planted or rigid formation on either side rules it out.
    if (!rival || (Movil(tropa) && Movil(rival))) {
        cuentaEscaramuza = kCuentaEscaramuza;
        estadoEscaramuza = 1;
    }
}

// Picks a random point within about one unit of the soldier's place in the formation, on the side
// away from the opponent, and walks there if the ground allows. The opponent is the target
// soldier's troop, else the troop's current target; without a troop there, or with one on the
// move, no step is taken.
void CComportamientoUnidad::PasoEscaramuza() {
    CTropa* tropa = DarTropa();
    CMundo* mundo = tropa->DarMundo();
    const CUnidad* objetivo = BuscarUnidad(DarIdObjetivo());
    CTropa* referencia = objetivo ? objetivo->DarTropa() : nullptr;
    if (!objetivo) {
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(
            DarComportamientoTropa()->DarIdObjetivoActual());
        referencia = ente ? ente->ComoTropa() : nullptr;
    }
    if (!referencia || referencia->DarControl().DarEstado() == ESTADO_MOVER) {
        return;
    }
    const TVector2D puesto = DarPuesto();
    TVector2D d = Normalizado(puesto.x - referencia->DarPosicion3D().x,
                              puesto.z - referencia->DarPosicion3D().z);
    // The place lies right on the opponent's position, so the direction is taken from the centre
    // of the front row instead, or from the troop's position if there is no row.
    if (d.x == 0.0f && d.z == 0.0f) {
        const CFilaFormacion* primera = tropa->DarFilaFormacion(0);
        const TVector2D centro = primera ? primera->DarCentro(nullptr) : tropa->DarPosicion2D();
        d = Normalizado(puesto.x - centro.x, puesto.z - centro.z);
    }
    // Shifts a draw between 0 and pi to a quarter turn either side of the direction. With d = (1,
    // 0) and r = 0.5, a draw of pi/2 moves the point by (0.5, 0), straight away, and a draw of 0
    // moves it by (0, -0.5), sideways. Both draws are spent even when the point is refused below.
    const float a = AleatorioReal(kPi) - kPi / 2.0f;
    const float r = AleatorioReal(1.0f);
    const TVector2D giro{std::cos(a) * d.x - std::sin(a) * d.z,
                         std::sin(a) * d.x + std::cos(a) * d.z};
    TVector2D p{puesto.x + r * giro.x, puesto.z + r * giro.z};
    const CMapaLogico& mapa = mundo->DarMapa();
    mapa.AjustarPunto(&p);
    const bool ancha = tropa->DarIdMaquina() != -1 || tropa->DarAnchoFormacion() > 2.0f;
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    const uint32_t casillas = movimiento ? movimiento->DarMascaraCasillas() : 0;
    const uint32_t terrenos = movimiento ? movimiento->DarMascaraTerrenos() : 0;
    if (!mapa.EsPuntoTransitable(p, casillas, terrenos, ancha)) {
        return;
    }
    const int x = static_cast<int>(p.x);
    const int z = static_cast<int>(p.z);
    // Closed forest is refused to a soldier standing outside it, but one already in the forest may
    // step within it.
    if (mapa.ContieneCasilla(x, z) && mapa.DarTerreno(x, z) == BOSQUE_CERRADO &&
        !unidad->EstaEnBosque()) {
        return;
    }
    unidad->OrdenIrMirando(p, unidad->DarAngulo(), 0);
    flags &= ~FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO;
}

// In a trapped troop the soldier strikes at the net on each update once its weapon is drawn. Types
// flagged as drawing their weapon must have the drawn mark set elsewhere first; the others get it
// at once. After release the net mark stays until the soldier has no target.
void CComportamientoUnidad::ForcejearRed() {
    CTropa* tropa = DarTropa();
    if (tropa && tropa->EstaAtrapada()) {
        flags |= FLAG_COMPORTAMIENTO_EN_RED;
        const TDefUnidad* tipo = unidad->DarDefUnidad();
        if (!(tipo && (tipo->flags & FLAG_DESENFUNDA_ARMA) != 0)) {
            flags |= FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA;
        }
        if ((flags & FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA) != 0) {
            PonerEnCombate(true);
            if (unidad->DarCuerpo()) {
                unidad->DarCuerpo()->Golpear();
            }
        }
    } else if (!TieneObjetivo()) {
        flags &= ~FLAG_COMPORTAMIENTO_EN_RED;
    }
}

// --- damage ---

bool CComportamientoUnidad::ModoSinDanyo() const {
    const CMundo* mundo = unidad ? unidad->DarMundo() : nullptr;
    const IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo && FlagDepuracion(modo->DarFlagsDepuracion(), kDepuracionSinDanyo);
}

// Soldiers inside a structure take no harm and raise no alert. For the rest, the hero alert comes
// before the mirage and debug checks, so it is posted even when no hit points are lost. With -1 as
// attacking troop, as fire passes, the harm counts but nobody is credited.
void CComportamientoUnidad::RecibirDanyo(int32_t cantidad, int32_t tipologia,
                                         int32_t idTropaAtacante) {
    CTropa* tropa = DarTropa();
    if (!unidad || unidad->DarIdEstructura() != -1) {
        return;
    }
    CMundo* mundo = unidad->DarMundo();
    const CCivilizacion* propia = tropa ? tropa->DarCivilizacion() : nullptr;
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    if (tropa && tropa->EsUnidadUnicaConNombre() && propia && propia->EsLocal() && interfaz) {
        TAvisoJuego aviso;
        aviso.tipo = AVISO_HEROE_ATACADO;
        aviso.destello = kTiempoAvisoHeroe;
        aviso.vida = kTiempoAvisoHeroe;
        aviso.idEnte = tropa->DarHandle();
        aviso.valor = 1;
        aviso.color = kColorAvisoHeroe;
        aviso.punto = unidad->DarPosicion2D();
        interfaz->AnyadirAviso(aviso);
    }
    // Only close combat dissolves a mirage; other kinds of harm go on to the hit points.
    if (tropa && (tropa->DarFlags() & FLAG_TROPA_ESPEJISMO) != 0 &&
        tipologia == TIPOLOGIA_CUERPO_A_CUERPO) {
        tropa->DesaparecerEnHumo();
        return;
    }
    if (ModoSinDanyo()) {
        return;
    }
    const int32_t antes = unidad->DarVida();
    // Taken in 64 bits so that an extreme amount cannot wrap round. 10 hit points less 25 give -15
    // and are stored as 0.
    const int64_t despues = static_cast<int64_t>(antes) - cantidad;
    unidad->PonerVida(despues < 0 ? 0 : static_cast<int32_t>(despues));
    // Requires that the soldier was alive, so a second blow on a body at 0 gives no further
    // experience or kill.
    const bool mato = antes > 0 && despues <= 0;
    if (mato) {
        LiberarProyectil();
    }
    CEnte* ente = mundo && idTropaAtacante != -1 ? mundo->DarTablaEntes().BuscarHandle(idTropaAtacante)
                                                 : nullptr;
    CTropa* atacante = ente ? ente->ComoTropa() : nullptr;
    if (!atacante) {
        return;
    }
    if (mato) {
        const int32_t experiencia = unidad->DarDefUnidad() ? unidad->DarDefUnidad()->experienciaPorMuerte : 0;
        unidad->RepartirExperiencia(experiencia);
        if (CCivilizacion* suya = atacante->DarCivilizacion()) {
            suya->PonerExperiencia(suya->DarExperiencia() + experiencia);
            suya->SumarUnidadesMatadas(1);
        }
        atacante->SumarMuertesCausadas(1);
    }
    if (tropa && atacante->DarComportamiento()) {
        atacante->DarComportamiento()->AvisarDanyoCausado(tropa);
    }
    if (CComportamientoTropa* deTropa = DarComportamientoTropa()) {
        deTropa->AnotarAgresor(idTropaAtacante);
    }
}

// The dead are not brought back, and a sum beyond the int32 range leaves the hit points as they
// were.
void CComportamientoUnidad::Curar(int32_t cantidad) {
    if (!unidad || unidad->DarVida() <= 0) {
        return;
    }
    const int64_t suma = static_cast<int64_t>(unidad->DarVida()) + cantidad;
    if (suma <= std::numeric_limits<int32_t>::max()) {
        unidad->PonerVida(static_cast<int32_t>(suma));
    }
}

// Counted as close combat, so it also dissolves a mirage; the -1 means that no troop gets the
// credit.
void CComportamientoUnidad::DanyoAleatorio() {
    if (unidad) {
        RecibirDanyo(AleatorioEntero(unidad->DarVidaMaxima()), TIPOLOGIA_CUERPO_A_CUERPO, -1);
    }
}

// --- fire ---

void CComportamientoUnidad::AnyadirFuego(int32_t cantidad) {
    if (cantidad == 0 || ModoSinDanyo()) {
        return;
    }
    fuego += cantidad;
    if (fuego > 0) {
        flags |= FLAG_COMPORTAMIENTO_ARDIENDO;
        fuego = fuego > kFuegoUnidadMaximo ? kFuegoUnidadMaximo : fuego;
    } else {
        fuego = 0;
        flags &= ~FLAG_COMPORTAMIENTO_ARDIENDO;
    }
    if (!unidad || !unidad->EsMaquina()) {
        return;
    }
    if (unidad->DarCuerpo()) {
        // 750 points above the harmful mark show as an intensity of about 1, and 375 as about 0.5.
        unidad->DarCuerpo()->PonerFuego(static_cast<float>(fuego - kFuegoDanino) * kIntensidadFuego);
    }
    SoltarPasajerosSiCae();
}

void CComportamientoUnidad::SoltarPasajerosSiCae() {
    const int32_t vidaMaxima = unidad->DarVidaMaxima();
    // The first test also guards the division. At 49 of 100 hit points the passengers leave, at
    // exactly 50 they stay.
    if (vidaMaxima <= 0 || static_cast<float>(unidad->DarVida()) * 100.0f /
                                   static_cast<float>(vidaMaxima) >= kPorcentajeMaquinaSegura) {
        return;
    }
    CTropa* tropa = DarTropa();
    COcupacion* ocupacion = tropa ? tropa->DarOcupacion() : nullptr;
    // Passengers already told to leave are not ordered out again each time the fire changes.
    if (ocupacion && (ocupacion->DarFlags() & kOcupacionDebeSalir) == 0) {
        ocupacion->SacarTodas(false);
    }
}

// Past kFuegoCreciente the fire feeds itself by 10 an update, through AnyadirFuego so that the cap
// and the passengers' exit apply. The harm is then worked out from the level after that growth.
void CComportamientoUnidad::ActualizarFuego() {
    if (fuego > kFuegoCreciente) {
        AnyadirFuego(10);
    }
    if (fuego > kFuegoDanino) {
        const int32_t danyo = static_cast<int32_t>(static_cast<float>(fuego - kFuegoDanino) *
                                                   kDanyoPorFuego);
        if (danyo > 0) {
            RecibirDanyo(danyo, TIPOLOGIA_FUEGO, -1);
        }
    }
}

void CComportamientoUnidad::ApagarFuego(int32_t cantidad) {
    // The excess over the growth limit goes first, whatever the amount. At that limit
    // ActualizarFuego no longer adds fire, so even a small dousing stops the spread.
    fuego = fuego > kFuegoCreciente ? kFuegoCreciente : fuego;
    fuego -= cantidad;
    if (fuego <= 0) {
        fuego = 0;
        flags &= ~FLAG_COMPORTAMIENTO_ARDIENDO;
    }
}

// --- helpers ---

CTropa* CComportamientoUnidad::DarTropa() const {
    return unidad ? unidad->DarTropa() : nullptr;
}

CComportamientoTropa* CComportamientoUnidad::DarComportamientoTropa() const {
    CTropa* tropa = DarTropa();
    return tropa ? tropa->DarComportamiento() : nullptr;
}

// Gives null for -1, for a handle with no entity and for an entity that is not a soldier, so
// callers can pass stored handles and need only test the result.
CUnidad* CComportamientoUnidad::BuscarUnidad(int32_t id) const {
    CMundo* mundo = unidad ? unidad->DarMundo() : nullptr;
    CEnte* ente = mundo && id != -1 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoUnidad() : nullptr;
}

CEnte* CComportamientoUnidad::BuscarEnte(int32_t id) const {
    CMundo* mundo = unidad ? unidad->DarMundo() : nullptr;
    return mundo && id != -1 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

void CComportamientoUnidad::ElegirArma(TDefArma* arma) const {
    if (unidad) {
        unidad->ElegirArma(arma);
        return;
    }
    *arma = TDefArma{};
    arma->tipoDanyo = DANYO_FINAL;
    arma->coefAreaB = 1.0f;
}

// The structure the soldier is to enter or attack from inside, when it carries troops, else the
// carrier troop it boards.
const CEnte* CComportamientoUnidad::DarContenedorObjetivo(const CUnidad* soldado) {
    CMundo* mundo = soldado ? soldado->DarMundo() : nullptr;
    if (!mundo) {
        return nullptr;
    }
    CTablaEntes& entes = mundo->DarTablaEntes();
    CEnte* ente = soldado->DarIdEstructuraObjetivo() != -1
                      ? entes.BuscarHandle(soldado->DarIdEstructuraObjetivo())
                      : nullptr;
    const CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
    // A structure that carries no troops does not end the search: the carrier troop is tried next.
    if (estructura && estructura->DarOcupacion()) {
        return estructura;
    }
    ente = soldado->DarIdTropaObjetivo() != -1 ? entes.BuscarHandle(soldado->DarIdTropaObjetivo())
                                                : nullptr;
    const CTropa* tropa = ente ? ente->ComoTropa() : nullptr;
    return tropa && tropa->DarOcupacion() ? tropa : nullptr;
}

bool CComportamientoUnidad::AtaqueArrojadizo() const {
    const CTropa* tropa = DarTropa();
    return tropa && tropa->DarControl().HabilidadEnCursoArrojadiza();
}

// The troop's active abilities are its effects and the ability its order controller carries out.
bool CComportamientoUnidad::TropaConHabilidad(uint32_t flag) const {
    const CTropa* tropa = DarTropa();
    const TDefHabilidad* enCurso = tropa ? tropa->DarControl().DarHabilidadEnCurso() : nullptr;
    return tropa && ((enCurso && (enCurso->flagsTipo & flag) != 0) ||
                     tropa->TieneEfectoConFlags(flag));
}

// Clears both places TropaConHabilidad looks in, the ability under way and the effects. Given
// several bits, one match is enough to end the ability under way.
void CComportamientoUnidad::TerminarHabilidadesConFlag(uint32_t flag) {
    CTropa* tropa = DarTropa();
    if (!tropa) {
        return;
    }
    const TDefHabilidad* enCurso = tropa->DarControl().DarHabilidadEnCurso();
    if (enCurso && (enCurso->flagsTipo & flag) != 0) {
        tropa->DarControl().PonerHabilidadEnCurso(nullptr);
    }
    tropa->QuitarEfectosConFlags(flag);
}

bool CComportamientoUnidad::HabilidadActiva(const char* nombre) const {
    const CTropa* tropa = DarTropa();
    const TDefHabilidad* activa = tropa ? tropa->DarControl().DarHabilidadEnCurso() : nullptr;
    return tropa && (tropa->TieneHabilidadActiva(nombre) || (activa && activa->nombre == nombre));
}

// The troop has the ability among its own and its minimum mana.
bool CComportamientoUnidad::PuedeUsarHabilidad(const char* nombre) const {
    const CTropa* tropa = DarTropa();
    const TDefHabilidad* definicion = BuscarDefHabilidad(nombre);
    if (!tropa || !definicion) {
        return false;
    }
    const CVectorDinamico<TDefHabilidad*>& propias = tropa->DarHabilidades();
    bool propia = false;
    for (int i = 0; i < propias.DarNumElementos() && !propia; i++) {
        // Compared by address, so the troop's list must hold the same definition objects that
        // BuscarDefHabilidad returns.
        propia = propias[i] == definicion;
    }
    if (!propia) {
        return false;
    }
    return tropa->DarMana() >= definicion->minimoMana.Calcular(BaseMana(definicion->minimoMana.origen));
}

// Charges the mana for one shot while a modifier ability is under way. The cost is not checked
// against the mana: 5 mana with a cost of 8 leaves 0. The soldier must have a troop.
void CComportamientoUnidad::PagarModificadores() {
    CTropa* tropa = DarTropa();
    const TDefHabilidad* activa = tropa->DarControl().DarHabilidadEnCurso();
    if (!activa || (activa->flagsTipo & FLAG_MODIFICADOR) == 0) {
        return;
    }
    const TValorHabilidad& coste = activa->gastoManaPorDisparo;
    const int32_t resto = tropa->DarMana() - coste.Calcular(BaseMana(coste.origen));
    tropa->PonerMana(resto < 0 ? 0 : resto);
}

// The amount an ability's value is reckoned from, by its origin. The whole-troop origin uses the
// formation's maximum, not the soldiers left: 20 mana each and a maximum of 12 give 240. Other
// origins give 0.
float CComportamientoUnidad::BaseMana(int32_t origen) const {
    const CTropa* tropa = DarTropa();
    const CDefFormacion* formacion = tropa ? tropa->DarFormacion() : nullptr;
    switch (origen) {
        case ORIGEN_MAXIMO_MANA_TROPA:
            return tropa ? static_cast<float>(tropa->DarManaMaximo()) : 0.0f;
        case ORIGEN_MAXIMO_MANA_TROPA_ENTERA:
            return static_cast<float>(unidad->DarManaMaximo()) *
                   static_cast<float>(formacion ? formacion->maximoUnidades : 0);
        case ORIGEN_MAXIMO_MANA_UNIDAD:
            return static_cast<float>(unidad->DarManaMaximo());
        default:
            return 0.0f;
    }
}

// A soldier without a troop has its own position as its place, so it is never away from it.
TVector2D CComportamientoUnidad::DarPuesto() const {
    const CTropa* tropa = DarTropa();
    if (!tropa) {
        return unidad->DarPosicion2D();
    }
    return tropa->DarPosicionFormacion(unidad->DarFila(), unidad->DarColumna(), unidad->EsEspecial());
}

int32_t CComportamientoUnidad::RutaPuesto() const {
    const CTropa* tropa = DarTropa();
    const CMovimientoTropa* marcha = tropa ? tropa->DarMovimiento() : nullptr;
    return marcha ? marcha->DarIdMuralla() : -1;
}

float CComportamientoUnidad::Distancia2(const TVector2D& punto) const {
    return unidad->DarPosicion2D().Diferencia(punto).ModuloCuadrado();
}

bool CComportamientoUnidad::SeMueve() const {
    const CMovimiento* movimiento = unidad->DarMovimientoBase();
    return movimiento && movimiento->DarEstado() != 0;
}

bool CComportamientoUnidad::ConAccion() const {
    return unidad->DarControl() && unidad->DarControl()->DarAccion();
}

// Goes through the controller when there is one, so that its action ends along with the walk; the
// movement is halted directly only without a controller.
void CComportamientoUnidad::TerminarMovimiento() {
    if (CControlUnidad* control = unidad->DarControl()) {
        control->TerminarAccion(false);
    } else if (CMovimientoUnidad* movimiento = unidad->DarMovimiento()) {
        movimiento->Parar();
    }
}

void CComportamientoUnidad::Encarar(const TVector2D& punto) {
    const TVector2D d = punto.Diferencia(unidad->DarPosicion2D());
    // The angle runs from the x axis towards z: a point straight along positive z gives pi/2.
    Orientar(std::atan2(d.z, d.x));
}

void CComportamientoUnidad::Orientar(float angulo) {
    unidad->PonerAngulo(angulo);
    unidad->PonerMarcasVista(unidad->DarMarcasVista() | MARCA_VISTA_MOVIDA);
}

int32_t CComportamientoUnidad::DarJugador() const {
    const CCivilizacion* civilizacion = unidad ? unidad->DarCivilizacion() : nullptr;
    return civilizacion ? civilizacion->DarJugador() : -1;
}

bool CComportamientoUnidad::VeEnte(const CEnte* ente) const {
    return ente && ente->EsVisiblePara(DarJugador());
}

// A soldier's hit points are the true ones, but a structure's or meadow tile's are those this
// player has seen, so an unseen change does not show. Other entities give 0, which ConocidaEnPie
// reads as not standing.
int32_t CComportamientoUnidad::VidaConocida(const CEnte* ente) const {
    if (const CUnidad* soldado = const_cast<CEnte*>(ente)->ComoUnidad()) {
        return soldado->DarVida();
    }
    if (const CEstructura* estructura = ente->ComoEstructura()) {
        return estructura->DarVidaVista(DarJugador());
    }
    if (ente->DarTipo() == TIPO_CASILLA_PRADERA) {
        return static_cast<const CEnteCasilla*>(ente)->DarVidaVista(DarJugador());
    }
    return 0;
}

bool CComportamientoUnidad::ConocidaEnPie(const CEnte* ente) const {
    return ente && VidaConocida(ente) > 0;
}

// The pointer is cleared because End and the destructor both come through here and Actualizar
// tests it before use.
void CComportamientoUnidad::LiberarProyectil() {
    DestruirProyectil(proyectil);
    proyectil = nullptr;
}

// --- save and load ---

int CComportamientoUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CComportamiento::Serializar(archivo, contexto);
    }
    // Eight values of four bytes, written and read in this order; adding, removing or moving one
    // changes the record's layout.
    void* enteros[] = {&flags, &estadoEscaramuza, &estadoAproximacion, &ultimoAtacante,
                       &cuentaEscaramuza, &cuentaReposo, &cuentaLanzamiento, &fuego};
    for (void* entero : enteros) {
        if (resultado == 0 && archivo->SerializarBytes(entero, 4, 1) != 0) {
            resultado = 1;
        }
    }
    if (resultado == 0) {
        resultado = SerializarProyectilPropio(archivo, contexto, &proyectil);
    }
    TDefHabilidad* referencia = const_cast<TDefHabilidad*>(habilidad);
    SerializarRefHabilidad(archivo, contexto, &resultado, &referencia);
    if (resultado != 0) {
        return resultado;
    }
    // Only a load that got this far takes over the ability and the soldier, the latter from the
    // context since the record does not hold it. Saving leaves both alone.
    if (!archivo->Escribiendo()) {
        habilidad = referencia;
        unidad = contexto->DarUnidad();
    }
    return SaltarBloqueArchivo(archivo);
}
