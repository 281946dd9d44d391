// The soldier's combat steps, its melee strokes and the blows they land, and the preparation and
// release of its shots.
#include <cmath>
#include <new>

#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefProyectil.h"
#include "defs/DefUnidad.h"
#include "map/EnteCasilla.h"
#include "movement/Movimiento.h"
#include "movement/MovimientoProyectil.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/EmisorSonidosTropa.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Launch options of a shot at a soldier or a troop (aimed, on the arc) and at anything else.
constexpr uint32_t kLanzamientoApuntado = PROYECTIL_PARABOLICO | PROYECTIL_APUNTADO;
constexpr uint32_t kLanzamientoLibre = PROYECTIL_PARABOLICO;
// A grass cell burns at the weapon's full fire value, whatever the weapon's own.
constexpr int32_t kFuegoContraPradera = 100;
// Debug switch of free abilities (with the general switch 0x8).
constexpr uint32_t kDepuracionHabilidadesGratis = 0x100000;
// A shooter farther than this from its place on either axis stands away from it.
constexpr float kLongitudMinimaPuesto = 0.000001f;

// Ranges are compared as squares throughout, so a squared distance is set against Cuadrado(range)
// and no square root is taken.
float Cuadrado(float v) { return v * v; }

// A null entity gives false, so its shot would get the free launch options.
bool EsUnidadOTropa(const CEnte* ente) {
    return ente && (ente->DarTipo() == TIPO_UNIDAD || ente->DarTipo() == TIPO_TROPA);
}

// Null, or an entity that ComoUnidad does not turn into a soldier, counts as not flying.
bool Volando(const CEnte* ente) {
    const CUnidad* unidad = ente ? const_cast<CEnte*>(ente)->ComoUnidad() : nullptr;
    return unidad && unidad->EsVoladora();
}

// Gives false for null and for what is not a soldier, so comparing two entities with it puts a
// structure on the same side as a soldier on the ground.
bool EnMuralla(const CEnte* ente) {
    const CUnidad* unidad = ente ? const_cast<CEnte*>(ente)->ComoUnidad() : nullptr;
    return unidad && unidad->EstaEnMuralla();
}

// The five values are copied by position, so their order in the extension has to match the order
// of TDanyo's fields.
TDanyo ComoDanyo(const TExtensionEnte& extension) {
    return TDanyo{extension.valores[0], extension.valores[1], extension.valores[2],
                  extension.valores[3], extension.valores[4]};
}

// The cast gives null when the soldier has no emitter or one of another class; callers test the
// result before they play a sound.
CEmisorSonidosTropa* Emisor(const CUnidad* unidad) {
    return dynamic_cast<CEmisorSonidosTropa*>(unidad->DarEmisor());
}

}  // namespace

// The target's extension serves as its defence. CalcularDanyo sets the weapon's damage against it,
// scaled by multiplicador, and writes the fire share through fuego; the strokes pass the weapon's
// ritmo as the multiplier.
int32_t CComportamientoUnidad::DanyoContra(const TDefArma& arma, const CEnte* objetivo,
                                           float multiplicador, int32_t* fuego) {
    TExtensionEnte defensa;
    objetivo->DarExtension(&defensa);
    int32_t danyo = 0;
    CalcularDanyo(arma.danyo, ComoDanyo(defensa), multiplicador, &danyo, fuego);
    return danyo;
}

// --- combat steps ---

void CComportamientoUnidad::CombatirMovil() {
    // One step settles the target first, then the weapon, then who is fought: a living visible
    // soldier, else a structure, else the target is dropped.
    if (!unidad || unidad->DarVida() <= 0) {
        return;
    }
    CEnte* ente = BuscarEnte(DarIdObjetivo());
    CUnidad* objetivo = ente ? ente->ComoUnidad() : nullptr;
    // Targets of these two types are exempt from the test below, which would otherwise take a
    // target that is not a soldier for a lost opponent and look for another at each step.
    const bool otraClase = ente && (ente->DarTipo() == TIPO_EA || ente->DarTipo() == TIPO_CASILLA_PRADERA);
    CTropa* tropa = DarTropa();
    if (!otraClase && (!objetivo || objetivo->DarVida() <= 0 || !VeEnte(objetivo)) &&
        !(tropa && tropa->DarProyectil())) {
        ElegirNuevoObjetivo();
        // ElegirNuevoObjetivo may have changed or dropped the target, so both pointers are read
        // again from its id.
        ente = BuscarEnte(DarIdObjetivo());
        objetivo = ente ? ente->ComoUnidad() : nullptr;
    }
    if (TropaConHabilidad(FLAG_CONTACTO_MORTAL)) {
        PonerEnCombate(true);
    }
    TDefArma arma;
    ElegirArma(&arma);
    // Checked again because the search may have found nobody, and because a troop with a
    // projectile skips the search and can arrive here with a dead or unseen soldier.
    if (objetivo && objetivo->DarVida() > 0 && VeEnte(objetivo)) {
        CombatirUnidad(objetivo, arma);
        return;
    }
    CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
    if (estructura && ConocidaEnPie(estructura) && VeEnte(estructura) &&
        estructura->EsAtacablePara(DarJugador())) {
        CombatirEstructura(estructura, arma);
        return;
    }
    DejarDeAtacar();
}

// A soldier without a living visible opponent turns on an attacker that fights hand to hand, or
// takes the opponent its troop gives it.
void CComportamientoUnidad::ElegirNuevoObjetivo() {
    // Only an attacker that does not strike from afar is taken here. The responding flag then
    // makes CombatirUnidad close in with AproximarEnEscaramuza instead of AproximarAUnidad.
    CUnidad* atacante = ElegirAtacanteCercano(false);
    if (atacante && atacante->AtacaADistancia()) {
        atacante = nullptr;
    }
    if (atacante) {
        PonerObjetivo(atacante->DarHandle());
        flags |= FLAG_COMPORTAMIENTO_RESPONDIENDO;
        return;
    }
    const CTropa* tropa = DarTropa();
    // While the troop charges, the search still runs but the current target is neither dropped nor
    // replaced; only the responding flag and, when no rival turns up, the ability are cleared.
    const bool cargando = tropa && (tropa->DarFlags() & kTropaCargando) != 0;
    // Read before DejarDeAtacar so that the search below still gets the id of the old target.
    const int32_t anterior = DarIdObjetivo();
    if (anterior != -1 && !cargando) {
        DejarDeAtacar();
    }
    CUnidad* rival = nullptr;
    float distancia2 = -1.0f;
    // The search widens in steps: BuscarRivalEnTropa with the old target's id, then BuscarRival
    // without one, and last the nearby attacker.
    if (CComportamientoTropa* deTropa = DarComportamientoTropa()) {
        deTropa->BuscarRivalEnTropa(unidad, anterior, 0, true, &rival, &distancia2);
        if (!rival) {
            deTropa->BuscarRival(unidad, 0, true, &rival, &distancia2);
        }
    }
    // This time an attacker that strikes from afar is accepted as well, since nothing better was
    // found.
    if (!rival) {
        rival = ElegirAtacanteCercano(false);
    }
    flags &= ~FLAG_COMPORTAMIENTO_RESPONDIENDO;
    if (rival && rival->DarHandle() != DarIdObjetivo() && !cargando) {
        PonerObjetivo(rival->DarHandle());
    }
    if (!rival) {
        habilidad = nullptr;
    }
}

void CComportamientoUnidad::CombatirUnidad(CUnidad* objetivo, const TDefArma& arma) {
    // There is no return after letting go: the guard that follows sees that the target is gone and
    // ends the step. The same guard stops a soldier that has already struck in the charge.
    if (FueraDeCorrea(objetivo, arma)) {
        DejarDeAtacar();
    }
    if (!TieneObjetivo() || DarIdObjetivo() == -1 ||
        (unidad->DarFlags() & kUnidadGolpeoEnCarga) != 0) {
        return;
    }
    // A soldier in a container, or with a projectile in hand, does not walk: it counts as in reach
    // where it stands. From a container, a soldier whose type does not attack at a distance goes
    // through AtacarContenedor; the others go on to the throw or stroke below.
    const CEnte* contenedor = DarContenedorObjetivo(unidad);
    if (contenedor || proyectil) {
        flags |= FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD;
        const TDefUnidad* tipo = unidad->DarDefUnidad();
        if (contenedor && !(tipo && (tipo->flags & FLAG_ATACA_DISTANCIA) != 0)) {
            AtacarContenedor(objetivo, arma);
            return;
        }
    } else if ((flags & FLAG_COMPORTAMIENTO_RESPONDIENDO) != 0) {
        AproximarEnEscaramuza(objetivo);
    } else {
        AproximarAUnidad(objetivo, arma);
    }
    // The approach reports through this flag whether the soldier can strike now; until then any
    // stroke being shown is stopped.
    if ((flags & FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD) == 0) {
        PonerGolpeando(false);
        return;
    }
    // LanzarHabilidad may need several steps to load, so it returns before the ability is cleared
    // below; otherwise the throw would be forgotten between loading and release.
    if (AtaqueArrojadizo()) {
        if (habilidad) {
            LanzarHabilidad(objetivo, arma);
            return;
        }
    } else {
        // A projectile left in hand would make the next step count the soldier as in reach without
        // approaching, so it is released before a melee stroke.
        LiberarProyectil();
        habilidad = nullptr;
        IniciarGolpe(objetivo);
        const TDefArma* armaTropa = DarTropa()->DarArma();
        // The soldier is in close combat when its troop has no weapon, or when the target is
        // nearer than that weapon's minimum range. With rangoMin 3, a target at distance 2 gives 4
        // < 9 and combat; at exactly 3 it does not.
        PonerEnCombate(!armaTropa ||
                       Distancia2(objetivo->DarPosicion2D()) < Cuadrado(armaTropa->rangoMin));
    }
    habilidad = nullptr;
}

// The leash: a target too far from the troop is let go, unless the troops are locked together.
bool CComportamientoUnidad::FueraDeCorrea(const CUnidad* objetivo, const TDefArma& arma) const {
    // A soldier without a troop has no leash. Locked together means that this troop is in the
    // locked state and its current target is the troop of the soldier being fought.
    const CTropa* tropa = DarTropa();
    const CTropa* suTropa = objetivo->DarTropa();
    const CComportamientoTropa* deTropa = DarComportamientoTropa();
    if (!tropa || (deTropa && (deTropa->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) != 0 && suTropa &&
                   deTropa->DarIdObjetivoActual() == suTropa->DarHandle())) {
        return false;
    }
    const CMovimientoTropa* marcha = tropa->DarMovimiento();
    const CMovimientoTropa* suMarcha = suTropa ? suTropa->DarMovimiento() : nullptr;
    const bool rutas = marcha && suMarcha && marcha->DarMuralla() && suMarcha->DarMuralla();
    // The slack is added to the squared range, so it is itself a squared length. With rangoMax 10
    // and a slack of 44, the limit is 144 and the leash ends at distance 12, not 54.
    const float holgura = rutas ? kHolguraCorreaUnidadRutas : kHolguraCorreaUnidad;
    // Measured in three dimensions from the troop's position, not the soldier's, so a soldier
    // cannot stretch the leash by running ahead.
    const float lejania2 = objetivo->DarPosicion3D().Restar(tropa->DarPosicion3D()).ModuloCuadrado();
    // A thrown-attack ability is exempt from the leash, however far its target is.
    return lejania2 >= Cuadrado(arma.rangoMax) + holgura && !AtaqueArrojadizo();
}

// A thrown-attack ability: the shot leaves once the weapon is loaded (or needs no loading),
// else the soldier loads and the projectile waits in its hand.
void CComportamientoUnidad::LanzarHabilidad(CUnidad* objetivo, const TDefArma& arma) {
    PonerEnCombate(false);
    // LanzarProyectil raises this flag too, so after a throw nothing more is loaded or released
    // until the flag has been cleared.
    if ((flags & FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO) != 0) {
        return;
    }
    CCuerpoUnidad* cuerpo = unidad->DarCuerpo();
    if ((flags & FLAG_COMPORTAMIENTO_ARMA_CARGADA) != 0 || (arma.flags & FLAG_ARMA_NOCARGA) != 0) {
        if (cuerpo) {
            cuerpo->Disparar();
        }
        LanzarProyectil(objetivo);
        flags |= FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO;
        // The mana has to be paid before the ability is cleared, because GastarManaHabilidad reads
        // the cost from it and does nothing without one.
        GastarManaHabilidad();
        // Other abilities end with their throw, while "RED" stays selected. The test relies on
        // NombreInterno giving the same value for the same name.
        if (habilidad && habilidad->nombre != NombreInterno("RED")) {
            habilidad = nullptr;
        }
        flags &= ~FLAG_COMPORTAMIENTO_ARMA_CARGADA;
        return;
    }
    Encarar(objetivo->DarPosicion2D());
    if (cuerpo) {
        cuerpo->Cargar();
    }
    // The projectile is made on the first loading step and kept for the later ones.
    if (!proyectil) {
        PrepararProyectil(objetivo, &arma);
    }
    if (proyectil) {
        if (CComportamientoTropa* deTropa = DarComportamientoTropa()) {
            deTropa->SumarProyectilesEnVuelo(1);
        }
        proyectil->DarCuerpo().Cargar();
        // PrepararProyectil leaves the body hidden; a thrown weapon is shown in the hand while the
        // soldier loads.
        proyectil->DarCuerpo().PonerVisible(true);
    }
}

void CComportamientoUnidad::CombatirEstructura(CEstructura* estructura, const TDefArma& arma) {
    // Structures are fought with strokes only, so a held projectile and a thrown-attack ability
    // are both given up before the approach.
    LiberarProyectil();
    if (AtaqueArrojadizo()) {
        habilidad = nullptr;
    }
    AproximarAEstructura(estructura, arma);
    if ((flags & FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD) != 0) {
        IniciarGolpe(estructura);
    } else {
        PonerGolpeando(false);
    }
    // Beyond the chosen weapon's minimum range the soldier is not in close combat, provided its
    // troop has a weapon. With rangoMin 2, distance 3 gives 9 > 4 and no combat; exactly 2 still
    // counts as combat.
    const bool lejos = DarTropa()->DarArma() &&
                       Distancia2(estructura->DarPosicion2D()) > Cuadrado(arma.rangoMin);
    PonerEnCombate(!lejos);
}

void CComportamientoUnidad::CombatirRigido() {
    // A rigid soldier never approaches: it fights only what is in reach from where it stands. Its
    // own target is reviewed first, then its troop's rival is searched, and a structure is handled
    // last.
    if (!unidad || unidad->DarVida() <= 0) {
        return;
    }
    TDefArma arma;
    ElegirArma(&arma);
    CUnidad* candidata = nullptr;
    CEstructura* estructura = nullptr;
    float distancia2 = 0.0f;
    if (DarIdObjetivo() != -1) {
        RevisarObjetivoRigido(arma, &candidata, &estructura, &distancia2);
    }
    const CComportamientoTropa* deTropa = DarComportamientoTropa();
    CEnte* ente = deTropa ? BuscarEnte(deTropa->DarIdObjetivoActual()) : nullptr;
    CTropa* rival = ente ? ente->ComoTropa() : nullptr;
    // A structure that passed the review takes precedence over the rival troop, so the search for
    // soldiers is skipped for it.
    if (rival && !estructura) {
        if (!candidata) {
            candidata = BuscarRivalRigido(rival, &distancia2);
        }
        // With no candidate the target is dropped. A candidate out of reach only stops the stroke,
        // so the soldier is ready if it comes closer.
        if (!candidata) {
            PonerGolpeando(false);
            DejarDeAtacar();
        } else if (EnAlcance(distancia2, arma, candidata->DarPosicion3D(), candidata)) {
            GolpearRigido(candidata, arma, distancia2);
        } else {
            PonerGolpeando(false);
        }
        return;
    }
    // Looked up again because the review may have dropped the target. Without a rival troop only a
    // structure can be kept, so a soldier found by the review is let go here.
    ente = BuscarEnte(DarIdObjetivo());
    estructura = ente ? ente->ComoEstructura() : nullptr;
    if (!estructura) {
        DejarDeAtacar();
        return;
    }
    TVector2D punto;
    // DarPosicion gives the point of the structure meant for this soldier, and both reach and
    // combat are judged by the distance to that point.
    int idMuralla = -1;
    estructura->DarPosicion(unidad, &punto, &idMuralla);
    distancia2 = Distancia2(punto);
    if (EnAlcanceDesde(distancia2, arma, punto, nullptr)) {
        PonerObjetivo(estructura->DarHandle());
    } else {
        PonerGolpeando(false);
    }
    // Zero needs its own test: a weapon without a minimum range would otherwise be in combat only
    // at distance 0. With rangoMin 4, distance 3 gives 16 >= 9 and combat.
    PonerEnCombate(arma.rangoMin == 0.0f || Cuadrado(arma.rangoMin) >= distancia2);
}

// The rigid soldier's own target: a soldier in reach stays its candidate, a structure in reach
// is kept; anything else is dropped.
void CComportamientoUnidad::RevisarObjetivoRigido(const TDefArma& arma, CUnidad** candidata,
                                                  CEstructura** estructura, float* distancia2) {
    CEnte* ente = BuscarEnte(DarIdObjetivo());
    CUnidad* soldado = ente ? ente->ComoUnidad() : nullptr;
    CEstructura* suya = ente ? ente->ComoEstructura() : nullptr;
    // A soldier only has to be alive, while a structure must be known to stand and be open to
    // attack by this player. On failure the caller's pointers keep their null values.
    const bool valida = (soldado && soldado->DarVida() > 0) ||
                        (suya && ConocidaEnPie(suya) && suya->EsAtacablePara(DarJugador()));
    if (!valida) {
        DejarDeAtacar();
        return;
    }
    TVector2D punto;
    int idMuralla = -1;
    ente->DarPosicion(unidad, &punto, &idMuralla);
    const CMovimiento* movimiento = unidad->DarMovimientoBase();
    const int32_t ruta = movimiento ? movimiento->DarIdMuralla() : -1;
    *distancia2 = Distancia2(punto);
    // Target and soldier must share the same wall id before reach matters. Both ids start at -1,
    // so a soldier without movement matches a target for which DarPosicion leaves the id alone.
    if (idMuralla != ruta || !EnAlcanceDesde(*distancia2, arma, punto, nullptr)) {
        DejarDeAtacar();
    } else if (soldado) {
        *candidata = soldado;
    } else {
        *estructura = suya;
    }
}

CUnidad* CComportamientoUnidad::BuscarRivalRigido(const CTropa* rival, float* distancia2) {
    // The caller found the rival through this same troop behaviour, so it is not null here. The
    // rival troop is searched first, and the wider search runs only if it yields nobody.
    CComportamientoTropa* deTropa = DarComportamientoTropa();
    CUnidad* encontrada = nullptr;
    deTropa->BuscarRivalEnTropa(unidad, rival->DarHandle(), 1, true, &encontrada, distancia2);
    if (!encontrada) {
        deTropa->BuscarRival(unidad, 1, true, &encontrada, distancia2);
    }
    return encontrada;
}

void CComportamientoUnidad::GolpearRigido(CUnidad* candidata, const TDefArma& arma,
                                          float distancia2) {
    PonerObjetivo(candidata->DarHandle());
    if (!AtaqueArrojadizo()) {
        // The comparison is strict: a candidate at exactly the minimum range is not in close
        // combat.
        PonerEnCombate(Cuadrado(arma.rangoMin) > distancia2);
        IniciarGolpe(candidata);
        return;
    }
    // A throw takes at least two calls: while the weapon is unloaded the soldier loads and gets
    // its projectile, and a later call, with the loaded flag up and no stroke in progress,
    // releases it.
    PonerEnCombate(false);
    CCuerpoUnidad* cuerpo = unidad->DarCuerpo();
    if ((flags & FLAG_COMPORTAMIENTO_ARMA_CARGADA) == 0) {
        if (cuerpo) {
            cuerpo->Cargar();
        }
        if (!proyectil) {
            PrepararProyectil(candidata, nullptr);
        }
        if (proyectil) {
            proyectil->DarCuerpo().Cargar();
        }
    } else if ((flags & FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO) == 0) {
        if (cuerpo) {
            cuerpo->Disparar();
        }
        LanzarProyectil(candidata);
        habilidad = nullptr;
        // Both flags change together: the next throw needs a fresh load, and it cannot leave while
        // this stroke is still in progress.
        flags = (flags & ~FLAG_COMPORTAMIENTO_ARMA_CARGADA) | FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO;
    }
}

void CComportamientoUnidad::CombatirADistancia(CEnte* objetivo) {
    // Each step picks one of three actions: closing in to strike, turning on an attacker, or
    // shooting. The first and last return true when the target should be given up, which leads to
    // DejarDeAtacar at the end.
    if (!unidad || unidad->DarVida() <= 0) {
        return;
    }
    CTropa* tropa = DarTropa();
    const TDefArma* armaTropa = tropa ? tropa->DarArma() : nullptr;
    CEstructura* estructura = objetivo ? objetivo->ComoEstructura() : nullptr;
    const bool usable = armaTropa && objetivo &&
                        (!estructura || estructura->EsAtacablePara(DarJugador()));
    bool parar = false;
    if (usable) {
        const float distancia2 = Distancia2(objetivo->DarPosicion2D());
        const TDefUnidad* tipo = unidad->DarDefUnidad();
        // Near means inside the troop weapon's minimum range, where it cannot shoot. A flying
        // target never counts as near, nor does any target for a ranged soldier inside a
        // container.
        bool cerca = !Volando(objetivo) && distancia2 < Cuadrado(armaTropa->rangoMin);
        if (tipo && (tipo->flags & FLAG_ATACA_DISTANCIA) != 0) {
            cerca = cerca && !DarContenedorObjetivo(unidad);
        }
        const CUnidad* soldado = objetivo->ComoUnidad();
        const CEnte* propio = DarContenedorObjetivo(unidad);
        const CEnte* suyo = soldado ? DarContenedorObjetivo(soldado) : nullptr;
        // Hand-to-hand is ruled out only when one is on a wall and the other is not and at least
        // one of them is in a container. Even then a soldier in its own container may strike with
        // a FLAG_ARMA_CONTENEDOR weapon. Structures pass in every case.
        const bool mismaRuta = EnMuralla(unidad) == EnMuralla(objetivo);
        const bool cuerpoACuerpo =
            estructura || mismaRuta || (!propio && !suyo) ||
            (propio && (armaTropa->flags & FLAG_ARMA_CONTENEDOR) != 0);
        if (cerca && cuerpoACuerpo) {
            parar = AproximarYGolpear(objetivo);
        } else if (ultimoAtacante != -1 && VolverseContraAtacante()) {
            return;
        } else {
            parar = DispararObjetivo(objetivo);
        }
    }
    if (!usable || parar) {
        DejarDeAtacar();
    }
}

bool CComportamientoUnidad::VolverseContraAtacante() {
    // ultimoAtacante is set when an enemy's blow lands, in ResolverGolpe. The soldier turns only
    // on an attacker inside its minimum range that is not already its target: with rangoMin 5, one
    // at distance 4 is taken and one at 5 is not.
    const CTropa* tropa = DarTropa();
    const TDefArma* armaTropa = tropa ? tropa->DarArma() : nullptr;
    const CUnidad* atacante = BuscarUnidad(ultimoAtacante);
    if (!armaTropa || !atacante || ultimoAtacante == DarIdObjetivo() ||
        Distancia2(atacante->DarPosicion2D()) >= Cuadrado(armaTropa->rangoMin)) {
        return false;
    }
    PonerObjetivo(ultimoAtacante);
    return true;
}

bool CComportamientoUnidad::AproximarYGolpear(CEnte* objetivo) {
    CUnidad* soldado = objetivo->ComoUnidad();
    CEstructura* estructura = objetivo->ComoEstructura();
    const bool casilla = objetivo->DarTipo() == TIPO_CASILLA_PRADERA;
    // Tested only on entering close combat: a target with no room for another attacker is given up
    // at once, and so is a grass cell. Once the combat flag is up the check is not repeated.
    if ((flags & FLAG_COMPORTAMIENTO_EN_COMBATE) == 0) {
        PonerEnCombate(true);
        CComportamientoUnidad* suyo = soldado ? soldado->DarComportamiento() : nullptr;
        if ((suyo && !suyo->HayHuecoParaAtacar(unidad)) || casilla) {
            return true;
        }
    }
    // This flag also keeps DispararObjetivo from releasing a shot while the soldier is fighting by
    // hand.
    flags |= FLAG_COMPORTAMIENTO_DISPARANDO;
    TDefArma arma;
    ElegirArma(&arma);
    if (soldado) {
        AproximarYVolver(soldado, arma);
    } else if (estructura) {
        AproximarAEstructura(estructura, arma);
    } else if (casilla) {
        AproximarACasilla(static_cast<CEnteCasilla*>(objetivo), arma);
    }
    // A grass cell is approached here but not struck.
    if ((flags & FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD) == 0 || casilla) {
        PonerGolpeando(false);
        return false;
    }
    // When Incorporarse returns true the stroke is left for a later step.
    if (!Incorporarse()) {
        IniciarGolpe(objetivo);
    }
    return false;
}

// A shooter drawn out of its place by a target that has moved beyond its minimum range walks
// back to its place instead of following it.
void CComportamientoUnidad::AproximarYVolver(CUnidad* objetivo, const TDefArma& arma) {
    const TVector2D puesto = DarPuesto();
    const TVector2D fuera = unidad->DarPosicion2D().Diferencia(puesto);
    const TDefArma* armaTropa = DarTropa()->DarArma();
    // Distance is taken from the soldier's place, not from the soldier. With its place at (0,0),
    // the soldier at (3,0), the target at (6,0) and rangoMin 5, 36 > 25 sends it back although the
    // target is only 3 away.
    const bool lejos = armaTropa && objetivo->DarPosicion2D().Diferencia(puesto).ModuloCuadrado() >
                                        Cuadrado(armaTropa->rangoMin);
    // The soldier still follows the target during a stroke, while it stands at its place, or while
    // the target is within minimum range of that place.
    if ((flags & FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO) != 0 ||
        (std::fabs(fuera.x) <= kLongitudMinimaPuesto && std::fabs(fuera.z) <= kLongitudMinimaPuesto) ||
        !lejos) {
        AproximarAUnidad(objetivo, arma);
        return;
    }
    const CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    const TVector2D* destino = movimiento ? movimiento->DarDestino() : nullptr;
    const bool haciaOtroLado = destino && (destino->x != puesto.x || destino->z != puesto.z);
    // The order is given only if the soldier stands still or is heading elsewhere, so a walk back
    // already under way is not restarted at each step.
    if (!SeMueve() || haciaOtroLado) {
        unidad->OrdenMover(puesto, RutaPuesto());
    }
    flags &= ~FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO;
}

bool CComportamientoUnidad::DispararObjetivo(CEnte* objetivo) {
    const TDefUnidad* tipo = unidad->DarDefUnidad();
    // The choice by expected damage may replace the target or leave it null. It changes only the
    // local pointer, and null tells the caller to stop attacking.
    if (tipo && (tipo->flags & FLAG_DISPARAR_MINIMO) != 0) {
        ElegirPorDanyoPrevisto(&objetivo);
    }
    if (!objetivo) {
        return true;
    }
    // The counterpart of the check in AproximarYGolpear, made once on leaving close combat: a
    // soldier with no room for another attacker is given up.
    if ((flags & FLAG_COMPORTAMIENTO_EN_COMBATE) != 0) {
        PonerEnCombate(false);
        CUnidad* soldado = objetivo->ComoUnidad();
        CComportamientoUnidad* suyo = soldado ? soldado->DarComportamiento() : nullptr;
        if (suyo && !suyo->HayHuecoParaAtacar(unidad)) {
            return true;
        }
    }
    PonerGolpeando(false);
    if (SeMueve()) {
        TerminarMovimiento();
    }
    // An unloaded weapon only aims or loads in this step; the shot waits for a later call that
    // finds the loaded flag up.
    if ((flags & FLAG_COMPORTAMIENTO_ARMA_CARGADA) == 0) {
        Apuntar(objetivo);
        return false;
    }
    // A shot is held while another is being made, while a stroke lasts, or while a slinger's sling
    // still spins, which ends when its countdown reaches zero.
    const uint32_t ocupado = FLAG_COMPORTAMIENTO_DISPARANDO | FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO |
                             FLAG_COMPORTAMIENTO_HONDA;
    if ((flags & ocupado) != 0) {
        return false;
    }
    flags |= FLAG_COMPORTAMIENTO_DISPARANDO;
    Encarar(objetivo->DarPosicion2D());
    if (CCuerpoUnidad* cuerpo = unidad->DarCuerpo()) {
        cuerpo->Disparar();
    }
    if (!proyectil) {
        PrepararProyectil(objetivo, nullptr);
    }
    if (proyectil) {
        const TDefProyectil* definicion = proyectil->DarDefinicion();
        // Only a projectile that stays on the scene, aimed at a target that is not flying, can
        // become a marker, by a random draw. The draw comes after the flag test, so other
        // projectiles use up no random number. It must precede the launch, which clears the
        // pointer.
        if (definicion && (definicion->flags & FLAG_PERMANECER_ESCENARIO) != 0 &&
            AleatorioReal(1.0f) <= kProporcionMarcador && !Volando(objetivo)) {
            proyectil->PonerFlags(proyectil->DarFlags() | PROYECTIL_MARCADOR);
        }
        LanzarProyectil(objetivo);
    }
    return false;
}

// The front row of a planted formation kneels to aim; any other shooter loads facing the target.
void CComportamientoUnidad::Apuntar(const CEnte* objetivo) {
    // In a disordered formation every soldier counts as front row; otherwise only row 0 does.
    // Without a formation nobody kneels.
    const CDefFormacion* formacion = DarTropa() ? DarTropa()->DarFormacion() : nullptr;
    const bool delante = formacion && ((formacion->flags & FLAG_DISTRIBUCION_DESORDENADA) != 0 ||
                                       unidad->DarFila() == 0);
    CCuerpoUnidad* cuerpo = unidad->DarCuerpo();
    // Kneeling takes the whole step. Loading starts in a later call, once the soldier's crouched
    // flag is up.
    if (delante && (unidad->DarFlags() & FLAG_UNIDAD_AGACHADA) == 0 &&
        (formacion->flags & FLAG_PLANTADA) != 0) {
        if (cuerpo) {
            cuerpo->Agacharse();
        }
        return;
    }
    Encarar(objetivo->DarPosicion2D());
    if (cuerpo) {
        cuerpo->Cargar();
    }
    if (CEmisorSonidosTropa* emisor = Emisor(unidad)) {
        emisor->CargarMaquina();
    }
}

// --- shots ---

// The projectile in the soldier's hand starts towards the target; a failed start leaves none.
bool CComportamientoUnidad::IniciarProyectil(const CEnte* objetivo, const TDefArma& arma,
                                             uint32_t opciones, float* orientacion) {
    // A projectile already in hand is started again instead of being replaced. A failed allocation
    // returns false and leaves orientacion unwritten.
    if (!proyectil) {
        proyectil = new (std::nothrow) CProyectil;
        if (!proyectil) {
            return false;
        }
    }
    // The heading lies in the ground plane, measured from the x axis towards z: a target straight
    // along x gives 0, one straight along z gives a quarter turn.
    const TVector3& inicio = unidad->DarPosicion3D();
    const TVector3& destino = objetivo->DarPosicion3D();
    *orientacion = std::atan2(destino.z - inicio.z, destino.x - inicio.x);
    // Any result but 0 is a failure, and the projectile is released so that no half-started one
    // stays in hand. Callers must check the return value before touching proyectil.
    if (proyectil->InitContraEnte(unidad, &arma, inicio, *orientacion, objetivo->DarHandle(),
                                  unidad->DarMundo(), opciones) != 0) {
        LiberarProyectil();
        return false;
    }
    return true;
}

void CComportamientoUnidad::PrepararProyectil(const CEnte* objetivo, const TDefArma* arma) {
    TDefArma elegida;
    // A null weapon means the soldier picks its own; otherwise the caller's choice is used, so
    // that shot and range check agree.
    if (arma) {
        elegida = *arma;
    } else {
        ElegirArma(&elegida);
    }
    const uint32_t opciones = EsUnidadOTropa(objetivo) ? kLanzamientoApuntado : kLanzamientoLibre;
    float orientacion = 0.0f;
    if (!IniciarProyectil(objetivo, elegida, opciones, &orientacion)) {
        return;
    }
    const TDefUnidad* tipo = unidad->DarDefUnidad();
    if (!(tipo && (tipo->flags & FLAG_NO_ORIENTAR_AL_DISPARAR) != 0)) {
        Orientar(orientacion);
    }
    proyectil->DarCuerpo().Cargar();
    // Hidden until the release; LanzarProyectil shows it.
    proyectil->DarCuerpo().PonerVisible(false);
    // The shot carries the ability's name itself, because the soldier's ability may be cleared
    // right after the launch.
    if (habilidad) {
        proyectil->PonerHabilidad(habilidad->nombre);
    }
    Envenenar(objetivo);
}

// A troop under "VENENO" poisons its shots at ordinary soldiers, paying its modifiers' mana.
void CComportamientoUnidad::Envenenar(const CEnte* objetivo) {
    // Expects a started projectile in hand, so PrepararProyectil calls it last.
    CTropa* tropa = DarTropa();
    const char* veneno = NombreInterno("VENENO");
    if (!tropa || !HabilidadActiva(veneno)) {
        return;
    }
    CEnte* ente = const_cast<CEnte*>(objetivo);
    const CUnidad* soldado = ente->ComoUnidad();
    const CTropa* suTropa = ente->ComoTropa();
    // Troops that are a lone special unit or have a machine are excluded, and so are special
    // soldiers and machines.
    const bool comun = (suTropa && !suTropa->EsUnidadEspecialSola() && suTropa->DarIdMaquina() == -1) ||
                       (soldado && !soldado->EsEspecial() && !soldado->EsMaquina());
    if (!comun || !PuedeUsarHabilidad(veneno)) {
        return;
    }
    // The flag and the payment go together, after PuedeUsarHabilidad has agreed, so each poisoned
    // shot is paid for once and an unpoisoned one costs nothing.
    proyectil->PonerFlags(proyectil->DarFlags() | PROYECTIL_ENVENENADO);
    PagarModificadores();
}

void CComportamientoUnidad::LanzarProyectil(const CEnte* objetivo) {
    // Callers may come without a projectile; one is then prepared with the soldier's own weapon.
    // If that fails, the method returns without marking a stroke or counting a shot.
    if (!proyectil) {
        PrepararProyectil(objetivo, nullptr);
    }
    if (!proyectil || !proyectil->EstaInicializado()) {
        return;
    }
    if (unidad->EstaEnMuralla()) {
        proyectil->PonerFlags(proyectil->DarFlags() | PROYECTIL_DESDE_MURALLA);
    }
    proyectil->DarCuerpo().PonerVisible(true);
    // From here the projectile belongs to the world's flight, though the pointer is still needed
    // for its release, its sound and its first flight update.
    unidad->DarMundo()->AnyadirProyectil(proyectil);
    proyectil->Soltar();
    if (CEmisorSonidosTropa* emisor = Emisor(unidad)) {
        emisor->LanzarProyectil(proyectil);
    }
    if (CMovimientoProyectil* vuelo = proyectil->DarVuelo()) {
        vuelo->Actualizar();
    }
    // Cleared without LiberarProyectil, since the world now has the projectile. The next shot
    // starts with a new one, and anything that changes this one must come earlier.
    proyectil = nullptr;
    flags |= FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO;
    if (!unidad->EsMaquina()) {
        Encarar(objetivo->DarPosicion2D());
    }
    if (CComportamientoTropa* deTropa = DarComportamientoTropa()) {
        deTropa->SumarProyectilesEnVuelo(1);
    }
}

void CComportamientoUnidad::AtacarContenedor(const CEnte* objetivo, const TDefArma& arma) {
    if ((arma.flags & FLAG_ARMA_CONTENEDOR) == 0 || proyectil) {
        return;
    }
    if ((flags & FLAG_COMPORTAMIENTO_ARMA_CARGADA) == 0) {
        // The old count is tested before it drops: a count of 3 loads the weapon on the third
        // call, and 1 or less at once. The next wait is half a period plus a random part of up to
        // one period, so a periodo of 40 gives about 20 to 60 calls.
        if (cuentaLanzamiento-- <= 1) {
            flags |= FLAG_COMPORTAMIENTO_ARMA_CARGADA;
            cuentaLanzamiento = static_cast<int32_t>(AleatorioReal(arma.periodo) + 0.5f * arma.periodo);
        }
        return;
    }
    float orientacion = 0.0f;
    // This bypasses PrepararProyectil, so the shot gets neither an ability's name nor poison. If
    // the start fails the weapon stays loaded and the next call tries again.
    if (!IniciarProyectil(objetivo, arma, kLanzamientoApuntado, &orientacion)) {
        return;
    }
    proyectil->DarCuerpo().Cargar();
    LanzarProyectil(objetivo);
    flags &= ~FLAG_COMPORTAMIENTO_ARMA_CARGADA;
}

// --- strokes and blows ---

void CComportamientoUnidad::IniciarGolpe(CEnte* objetivo) {
    const TDefUnidad* tipo = unidad->DarDefUnidad();
    // The soldier turns only at the start of a stroke, so this test must come before the flag is
    // raised below. Types with little mobility do not turn at all.
    if ((flags & FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO) == 0 &&
        !(tipo && (tipo->flags2 & FLAG_POCA_MOVILIDAD) != 0)) {
        Encarar(objetivo->DarPosicion2D());
    }
    if (SeMueve()) {
        TerminarMovimiento();
    }
    flags |= FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO | FLAG_COMPORTAMIENTO_GOLPE_INICIADO;
    PonerGolpeando(true);
    if (tipo && (tipo->flags & FLAG_DESENFUNDA_ARMA) != 0) {
        flags |= FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA;
    }
    // The deadly touch acts as the stroke begins, while ordinary damage waits for ResolverGolpe.
    if (CUnidad* soldado = objetivo->ComoUnidad(); soldado && TropaConHabilidad(FLAG_CONTACTO_MORTAL)) {
        ContactoMortal(soldado);
    }
}

// The troop's deadly touch kills the soldier outright and frees its troop from an ambush's hold;
// its last use ends the spell.
void CComportamientoUnidad::ContactoMortal(CUnidad* objetivo) {
    CTropa* tropa = DarTropa();
    if (CComportamientoUnidad* suyo = objetivo->DarComportamiento()) {
        suyo->RecibirDanyo(objetivo->DarVida(), TIPOLOGIA_CUERPO_A_CUERPO, tropa->DarHandle());
    }
    // The count is read before it is lowered, so 1 means this was the last use: it becomes 0 and
    // the spell ends.
    const int32_t quedaban = tropa->DarContactosMortales();
    tropa->PonerContactosMortales(quedaban - 1);
    if (quedaban == 1) {
        TerminarHabilidadesConFlag(FLAG_CONTACTO_MORTAL);
    }
    if (CTropa* sorprendida = objetivo->DarTropa()) {
        // Only the movement bit is cleared; the troop's other blocks stay.
        sorprendida->PonerBloqueos(sorprendida->DarBloqueos() & ~BLOQUEO_MOVIMIENTO);
    }
}

void CComportamientoUnidad::ResolverGolpe() {
    // The target is looked up afresh because it may have died or vanished since the stroke began;
    // with nothing left to hit, the stroke just stops.
    CEnte* ente = BuscarEnte(DarIdObjetivo());
    CUnidad* soldado = ente ? ente->ComoUnidad() : nullptr;
    if (soldado && soldado->DarVida() > 0) {
        // Noted before the damage, so that a shooter under attack can find its attacker in
        // VolverseContraAtacante.
        if (CComportamientoUnidad* suyo = soldado->DarComportamiento()) {
            suyo->PonerUltimoAtacante(unidad->DarHandle());
        }
        GolpearUnidad(soldado);
    } else if (ente && ente->ComoEstructura() && ConocidaEnPie(ente)) {
        GolpearEstructura(ente->ComoEstructura());
    } else if (ente && ente->DarTipo() == TIPO_CASILLA_PRADERA && ConocidaEnPie(ente)) {
        GolpearCasilla(static_cast<CEnteCasilla*>(ente));
    } else {
        PonerGolpeando(false);
    }
}

void CComportamientoUnidad::GolpearUnidad(CUnidad* objetivo) {
    const CTropa* suTropa = objetivo->DarTropa();
    // A blow at a soldier whose troop has a machine lands on the machine instead. If the machine
    // cannot be found, the soldier takes it. The troop is read again so that the mirage test below
    // fits the new victim.
    if (suTropa && suTropa->DarIdMaquina() != -1 && !objetivo->EsMaquina()) {
        if (CUnidad* maquina = BuscarUnidad(suTropa->DarIdMaquina())) {
            objetivo = maquina;
            suTropa = maquina->DarTropa();
        }
    }
    TDefArma arma;
    ElegirArma(&arma);
    const TDefUnidad* tipo = unidad->DarDefUnidad();
    int32_t fuego = 0;
    // Types with maximum damage ignore the target's defence and add no fire, since fuego stays 0.
    const int32_t danyo = tipo && (tipo->flags & FLAG_MAXIMO_DANYO) != 0
                              ? arma.DanyoPorTick()
                              : DanyoContra(arma, objetivo, arma.ritmo, &fuego);
    CComportamientoUnidad* suyo = objetivo->DarComportamiento();
    if (!suyo) {
        return;
    }
    const CTropa* tropa = DarTropa();
    suyo->RecibirDanyo(danyo, arma.tipologiaDanyo, tropa ? tropa->DarHandle() : -1);
    // A mirage is let go after a single blow and receives no fire.
    if (suTropa && (suTropa->DarFlags() & FLAG_TROPA_ESPEJISMO) != 0) {
        DejarDeAtacar();
        return;
    }
    suyo->AnyadirFuego(fuego);
    if (objetivo->DarVida() <= 0) {
        DejarDeAtacar();
    }
}

void CComportamientoUnidad::GolpearEstructura(CEstructura* estructura) {
    TDefArma arma;
    ElegirArma(&arma);
    int32_t fuego = 0;
    const int32_t danyo = DanyoContra(arma, estructura, arma.ritmo, &fuego);
    estructura->SumarFuego(fuego);
    estructura->RecibirDanyo(danyo, arma.tipologiaDanyo, unidad->DarPosicion2D());
    // The decision rests on the life this player sees, which DarVidaVista gives per player.
    if (estructura->DarVidaVista(DarJugador()) <= 0) {
        DejarDeAtacar();
    }
}

void CComportamientoUnidad::GolpearCasilla(CEnteCasilla* casilla) {
    TDefArma arma;
    ElegirArma(&arma);
    // The weapon is a local copy, so the raised fire value affects this blow alone.
    arma.danyo.incendio = kFuegoContraPradera;
    int32_t fuego = 0;
    const int32_t danyo = DanyoContra(arma, casilla, arma.ritmo, &fuego);
    casilla->Danyar(danyo, arma.tipologiaDanyo);
    casilla->AnyadirFuego(fuego);
    casilla->Encender();
    if (casilla->DarVidaVista(DarJugador()) <= 0) {
        DejarDeAtacar();
    }
}

void CComportamientoUnidad::GastarManaHabilidad() {
    CTropa* tropa = DarTropa();
    // Without an ability or a troop there is nothing to charge, and the debug switch makes
    // abilities free.
    if (!habilidad || !tropa) {
        return;
    }
    const CMundo* mundo = unidad->DarMundo();
    const IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    if (modo && FlagDepuracion(modo->DarFlagsDepuracion(), kDepuracionHabilidadesGratis)) {
        return;
    }
    const int32_t coste = habilidad->gastoManaPorDisparo.Calcular(BaseMana(habilidad->gastoManaPorDisparo.origen));
    // Mana never goes below zero: with 5 left and a cost of 8, the shot still leaves and the troop
    // ends with 0.
    const int32_t resto = tropa->DarMana() - coste;
    tropa->PonerMana(resto < 0 ? 0 : resto);
}
