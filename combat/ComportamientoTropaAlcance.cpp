// How a troop's attack behaviour tells whether its target is in reach of a weapon, and how it
// closes in when it is not: towards a troop, one soldier of a rigid troop, a structure's access
// point or a grass cell, through its order controller at most every few ticks.
#include <algorithm>
#include <cmath>

#include "combat/ComportamientoTropa.h"
#include "base/Geometria.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "structures/Ocupacion.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Ticks between two approach orders.
constexpr int32_t kPeriodoAproximacion = 5;
// Ticks a troop holds still at its firing place.
constexpr int32_t kTicksQuieta = 25;
// Troop state bits read here: charging, and entering a structure.
constexpr uint32_t kTropaCargando = 0x1000;
// While this bit is set, AcercarseAEstructura returns before it gives any order or changes any
// behaviour flag.
constexpr uint32_t kTropaEntrando = 0x400;
// The cell bit across which a troop at the foot of a wall cannot shoot.
constexpr uint32_t kBordeMuralla = 0x10000;
// A machine cannot hit a troop on a wall nearer than this (squared).
constexpr float kMinimoMaquinaMuralla2 = 100.0f;
// The squared reach a big melee troop gains before a narrow point.
constexpr float kExtraEstrecho2 = 17.0f;

// A null weapon counts as not ranged, so callers that pass none get the hand-to-hand rules.
bool EsADistancia(const TDefArma* arma) { return arma && arma->tipo == TIPO_DISTANCIA; }

int32_t MurallaDe(const CTropa* tropa) {
    // A troop without a movement gives -1, the same value as a troop that is on no wall; EnMuralla
    // depends on that.
    return tropa->DarMovimiento() ? tropa->DarMovimiento()->DarIdMuralla() : -1;
}

bool EnMuralla(const CTropa* tropa) { return MurallaDe(tropa) != -1; }

// The troop's movement counts it as big: a machine soldier, or a formation wider than 2.
bool EsGrande(const CTropa* tropa) {
    // The width test is strict: a formation exactly 2 wide still counts as small and passes narrow
    // points.
    return tropa->DarIdMaquina() != -1 || tropa->DarAnchoFormacion() > 2.0f;
}

// The carrier the troop sits in; null on its own feet.
const COcupacion* Contenedor(const CTropa* tropa) {
    return tropa ? tropa->DarContenedorObjetivo() : nullptr;
}

// The structure whose occupancy holds the troop; null when none does.
CEstructura* EstructuraContenedora(const CTropa* tropa) {
    const COcupacion* contenedor = Contenedor(tropa);
    return contenedor ? contenedor->DarDuenyaEstructura() : nullptr;
}

// The point passes the troop's movement masks for the size asked.
bool EsTransitablePara(const CTropa* tropa, const TVector2D& punto, bool grande) {
    const CMapaLogico* mapa = tropa->DarMapa();
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    if (!mapa) {
        return false;
    }
    // A troop without a movement is tested with no cell mask and the default troop terrain mask,
    // so the question still has an answer.
    const uint32_t casillas = movimiento ? movimiento->DarMascaraCasillas() : 0;
    const uint32_t terrenos = movimiento ? movimiento->DarMascaraTerrenos() : kMascaraTerrenoTropa;
    return mapa->EsPuntoTransitable(punto, casillas, terrenos, grande);
}

// Passable for small troops only.
bool EsPuntoEstrecho(const CTropa* tropa, const TVector2D& punto) {
    // Both sizes have to be asked: a point closed to everyone fails the second test and so does
    // not count as narrow.
    return !EsTransitablePara(tropa, punto, true) && EsTransitablePara(tropa, punto, false);
}

// Cell word 0 under the point; 0 off the map.
uint32_t PalabraEn(const CMapaLogico* mapa, const TVector2D& punto) {
    // The bounds test comes before the lookup. The 0 it gives has no bits set, so in
    // CruzaPieMuralla a troop off the map or without one is never at the foot of a wall.
    if (!mapa || !mapa->ContienePunto(punto)) {
        return 0;
    }
    return mapa->DarPalabra(static_cast<int>(punto.x), static_cast<int>(punto.z), false);
}

// The point half a unit in front of the troop.
TVector2D PuntoDelante(const CTropa* tropa) {
    const float angulo = tropa->DarAngulo();
    // The angle is in radians, with x along the cosine and z along the sine: a troop at (10, 4)
    // with angle 0 gives (10.5, 4).
    const TVector2D frente = CrearVector2D(std::cos(angulo), std::sin(angulo));
    return tropa->DarPosicion2D().Sumar(frente.Escalar(0.5f));
}

// The centres of the troop's first and last rows; its position for a troop without rows.
void CentrosExtremos(const CTropa* tropa, TVector2D centros[2]) {
    // A troop with a single row gets the same centre twice, so callers can compare both ends
    // without counting rows first.
    const int32_t filas[2] = {0, tropa->DarNumFilas() - 1};
    for (int i = 0; i < 2; ++i) {
        const CFilaFormacion* fila = tropa->DarFila(filas[i]);
        centros[i] = tropa->DarPosicion2D();
        if (fila) {
            fila->DarCentro(&centros[i]);
        }
    }
}

// The troop's soldier on a formation place nearest to the point gives that place; the troop's
// position without one. With porMaquina a troop with a machine takes its machine soldier.
TVector2D LugarMasCercano(const CTropa* tropa, const TVector2D& punto, bool porMaquina) {
    CUnidad* unidad = nullptr;
    float distancia2 = 0.0f;
    // If the machine's handle no longer resolves to a soldier, the result is the troop's position;
    // the nearest soldier is not tried instead.
    if (porMaquina && tropa->DarIdMaquina() != -1 && tropa->DarMundo()) {
        CEnte* maquina = tropa->DarMundo()->DarTablaEntes().BuscarHandle(tropa->DarIdMaquina());
        unidad = maquina ? maquina->ComoUnidad() : nullptr;
    } else {
        tropa->DarUnidadMasCercana(punto, &unidad, &distancia2);
    }
    if (!unidad) {
        return tropa->DarPosicion2D();
    }
    // The machine soldier can also turn up as the nearest one when porMaquina is false, so its
    // place is told apart by handle and not by the branch taken.
    const bool especial = unidad->DarHandle() == tropa->DarIdMaquina();
    return tropa->DarPosicionFormacion(unidad->DarFila(), unidad->DarColumna(), especial);
}

// A troop without a formation counts as unable to move, which keeps the approach methods from
// ordering it anywhere.
bool FormacionMovible(const CTropa* tropa) {
    return tropa->DarFormacion() && (tropa->DarFormacion()->flags & FLAG_MOVIBLE) != 0;
}

bool Moviendose(const CTropa* tropa) { return tropa->DarControl().DarEstado() == ESTADO_MOVER; }

bool CambiandoFormacion(const CTropa* tropa) {
    return tropa->DarControl().DarSubestado() == SUBESTADO_CAMBIAR_FORMACION;
}

// Marching on foot: the marching flag set and not flying.
bool MarchaAPie(const CTropa* tropa) {
    return (tropa->DarFlags() & FLAG_TROPA_EN_FORMACION) != 0 && !tropa->EsVoladora();
}

// Without a civilization the player is -1, and that value is what the visibility tests receive.
int Jugador(const CTropa* tropa) {
    return tropa->DarCivilizacion() ? tropa->DarCivilizacion()->DarJugador() : -1;
}

}  // namespace

// --- this tick's attack ---

void CComportamientoTropa::AtacarTropa(CTropa* objetivo) {
    // AproximarATropa has to run first, because it updates the reach flags read below. Some of its
    // paths return without touching them, and then the values from an earlier tick decide whether
    // a blow falls.
    AproximarATropa(objetivo);
    if ((flags & FLAG_COMPORTAMIENTO_AL_ALCANCE) != 0 &&
        (flags & FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO) == 0) {
        GolpearObjetivo();
    }
}

void CComportamientoTropa::AtacarEstructura(CEstructura* objetivo) {
    if (!EsObjetivoValido(objetivo)) {
        DejarDeAtacar(true);
    } else {
        AcercarseAEstructura(objetivo);
        // The firing place flag is not tested here as it is for troops: AcercarseAEstructura sets
        // it together with the reach flag, so testing it would stop the blows.
        if ((flags & FLAG_COMPORTAMIENTO_AL_ALCANCE) != 0) {
            GolpearObjetivo();
        }
        // The first troop inside is fought in place of the walls that hold it.
        CTropa* primera = BuscarTropa(DarTropaContenida(objetivo->DarOcupacion(), 0));
        if (primera && tropa->PuedeAtacar(primera)) {
            DejarDeAtacar(true);
            Atacar(primera->DarHandle(), false);
        }
    }
    const COcupacion* ocupacion = objetivo->DarOcupacion();
    const bool vacia = !ocupacion || ocupacion->DarNumeroTropas() == 0;
    // AproximarATropa sets the container flag when it swaps a sheltered troop for its structure.
    // The ordered handle is read before DejarDeAtacar, so it is still at hand for the new Atacar
    // whatever that call resets.
    if ((flags & FLAG_COMPORTAMIENTO_CONTENEDOR) != 0 && vacia) {
        const int32_t ordenado = DarIdObjetivo();
        DejarDeAtacar(true);
        Atacar(ordenado, false);
    }
}

void CComportamientoTropa::AtacarCasilla(CEnte* casilla) {
    AcercarseACasilla(casilla);
    if ((flags & FLAG_COMPORTAMIENTO_AL_ALCANCE) != 0) {
        GolpearObjetivo();
    }
}

// --- reach ---

bool CComportamientoTropa::EstaAlAlcance(const CEnte* objetivo, const TDefArma* arma,
                                         float* distancia2) const {
    // Neither this exit nor the one for a locked troop writes distancia2, so callers start their
    // variable at 0.
    if (!tropa || !objetivo) {
        return false;
    }
    // Once locked with its current target the troop is in reach by definition; no distance,
    // visibility or height is looked at.
    if ((flags & FLAG_COMPORTAMIENTO_TRABADA) != 0 && objetivo->DarHandle() == idObjetivoActual) {
        return true;
    }
    CEnte* ente = const_cast<CEnte*>(objetivo);
    TVector2D punto = objetivo->DarPosicion2D();
    // A structure is measured to the point it gives this troop, not to its own position, so the
    // answer depends on who is asking.
    if (const CEstructura* estructura = ente->ComoEstructura()) {
        int idMuralla = -1;
        estructura->DarPosicion(tropa, &punto, &idMuralla);
    }
    // Alcanza may move both the point and the distance to a spot in front of a moving target, so
    // the distance handed back is the one the decision was made on. Without a weapon the answer is
    // false, but the distance is still written.
    float d2 = MedirDistancia(ente->ComoTropa(), punto, arma);
    const bool alcanza = arma && Alcanza(ente, *arma, &punto, &d2);
    if (distancia2) {
        *distancia2 = d2;
    }
    return alcanza;
}

// Squared distance on the ground plane. On a wall the troop may be stretched out along it, so its
// position says little about its ends: the shortest of the four distances between both troops'
// first and last rows is taken. For a target that is not a troop, its point stands in for both
// rows.
float CComportamientoTropa::MedirDistancia(const CTropa* otra, const TVector2D& punto,
                                           const TDefArma* arma) const {
    if (!EnMuralla(tropa)) {
        return DistanciaPlano2(tropa->DarPosicion2D(), punto);
    }
    TVector2D propios[2];
    TVector2D suyos[2] = {punto, punto};
    CentrosExtremos(tropa, propios);
    if (otra) {
        CentrosExtremos(otra, suyos);
    }
    float d2 = DistanciaPlano2(propios[0], suyos[0]);
    for (const TVector2D& propio : propios) {
        for (const TVector2D& suyo : suyos) {
            d2 = std::min(d2, DistanciaPlano2(propio, suyo));
        }
    }
    if (!EsADistancia(arma)) {
        d2 = std::max(0.0f, d2 - 2.0f * (arma ? arma->rangoMax : 0.0f));
    }
    return d2;
}

// Decides reach in stages: visibility, then fortress and wall limits for hand-to-hand weapons,
// then the reach with its corrections, and last the wall foot for ranged ones. It works on squared
// distances, and punto and d2 are both input and output.
bool CComportamientoTropa::Alcanza(CEnte* objetivo, const TDefArma& arma, TVector2D* punto,
                                   float* d2) const {
    const bool aDistancia = EsADistancia(&arma);
    const CTropa* otra = objetivo->ComoTropa();
    const bool visible = objetivo->EsVisiblePara(Jugador(tropa));
    // Visibility is demanded of troops, structures and grass cells; other kinds of target go on to
    // the distance test unseen.
    if (!visible && (otra || objetivo->ComoEstructura() ||
                     objetivo->DarTipo() == TIPO_CASILLA_PRADERA)) {
        return false;
    }
    const COcupacion* contenedor = Contenedor(tropa);
    const bool murallaSuya = otra && EnMuralla(otra);
    const bool cuerpoACuerpo =
        tropa->DarArma() && !EsADistancia(tropa->DarArma()) && !aDistancia;
    // A hand-to-hand troop on the ground facing one on a wall skips the fortress and wall
    // comparisons below, which would always refuse it. Sharing a carrier settles it at once;
    // otherwise the distance decides.
    if (otra && cuerpoACuerpo && murallaSuya && !EnMuralla(tropa)) {
        if (contenedor && contenedor == Contenedor(otra)) {
            return true;
        }
    } else if (!aDistancia) {
        // Hand-to-hand weapons do not reach across a fortress limit, nor between a wall and the
        // ground, however short the distance is.
        const CMapaLogico* mapa = tropa->DarMapa();
        if (mapa && mapa->DarFortalezaEnPunto(tropa->DarPosicion2D()) !=
                        mapa->DarFortalezaEnPunto(*punto)) {
            return false;
        }
        if (otra && murallaSuya != EnMuralla(tropa)) {
            return false;
        }
        if (contenedor && otra && contenedor == Contenedor(otra)) {
            return true;
        }
    }
    float alcance = contenedor ? tropa->DarAlcanceArma() : arma.rangoMax;
    // Before the attack starts, the aim is the point in front of the moving target, but only if it
    // is passable and no farther than the distance already measured. Once attacking, the reach is
    // raised to at least 1 instead, so a target that keeps walking does not slip away between
    // blows.
    if (DebeInterceptar(objetivo, &arma)) {
        if ((flags & FLAG_COMPORTAMIENTO_ATACANDO) == 0) {
            const TVector2D delante = PuntoDelante(otra);
            const float hastaDelante = DistanciaPlano2(tropa->DarPosicion2D(), delante);
            if (EsTransitableParaTropa(delante) && hastaDelante <= *d2) {
                *punto = delante;
                *d2 = hastaDelante;
            }
        } else if (alcance <= 1.0f) {
            alcance = 1.0f;
        }
    }
    // The target already being struck gets a quarter unit of slack, so that small steps do not
    // switch the attack on and off. With a reach of 2, a blow starts within a squared distance of
    // 4 and goes on up to 2.25 squared, 5.0625.
    if ((flags & FLAG_COMPORTAMIENTO_ATACANDO) != 0 && objetivo->DarHandle() == idObjetivoActual) {
        alcance += 0.25f;
    }
    // Height is taken off a ranged reach: with 10, a target 4 above is reached within 6 and one 4
    // below within 14. A troop in a carrier skips this.
    if (aDistancia && !contenedor) {
        alcance -= objetivo->DarPosicion3D().y - tropa->DarPosicion3D().y;
        // A target so far above that the reach falls to nothing is out of reach: the square
        // below would turn a negative reach into a positive one.
        if (alcance <= 0.0f) {
            return false;
        }
    }
    float alcance2 = alcance * alcance;
    float minimo2 = arma.rangoMin * arma.rangoMin;
    // A big troop cannot step into a narrow point, so it may strike from farther off. The cap
    // keeps the slack for a current target from adding to this bonus: with a reach of 2, 5.0625 +
    // 17 is cut to 4 + 17 = 21.
    if (!aDistancia && EsGrande(tropa) && EsPuntoEstrecho(tropa, *punto)) {
        alcance2 = std::min(alcance2 + kExtraEstrecho2,
                            arma.rangoMax * arma.rangoMax + kExtraEstrecho2);
    }
    // This replaces the weapon's own minimum, whatever that is: a machine has to stand at least 10
    // units from a troop on a wall.
    if (tropa->DarIdMaquina() != -1 && murallaSuya) {
        minimo2 = kMinimoMaquinaMuralla2;
    }
    // The minimum range binds troops in a carrier and troops with a machine; others may strike at
    // any distance below the maximum.
    if (*d2 > alcance2 ||
        ((contenedor || tropa->DarIdMaquina() != -1) && *d2 < minimo2)) {
        return false;
    }
    return !aDistancia || !CruzaPieMuralla(*punto);
}

// True when the troop stands at the foot of a wall and the border bit of its own cell differs from
// that of the target's cell. The exclusive or makes it work from either side; a troop away from
// the foot is never held back by this.
bool CComportamientoTropa::CruzaPieMuralla(const TVector2D& punto) const {
    const CMapaLogico* mapa = tropa->DarMapa();
    const uint32_t propia = PalabraEn(mapa, tropa->DarPosicion2D());
    return (propia & FLAG_PIE_MURALLA) != 0 &&
           ((propia ^ PalabraEn(mapa, punto)) & kBordeMuralla) != 0;
}

// A moving troop that cannot be locked in combat has to be met ahead of its path, since a
// hand-to-hand attacker aiming at its present position would keep trailing behind it. Ranged
// weapons have no need of that.
bool CComportamientoTropa::DebeInterceptar(const CEnte* objetivo, const TDefArma* arma) const {
    const CTropa* otra = objetivo ? const_cast<CEnte*>(objetivo)->ComoTropa() : nullptr;
    return otra && !EsADistancia(arma) && !PuedeTrabarseCon(otra) && Moviendose(otra);
}

// --- closing in on a troop ---

float CComportamientoTropa::AproximarATropa(CTropa* objetivo) {
    // Returns the squared distance to the target, or 0 when locked with it, and leaves the outcome
    // in the behaviour flags. It picks one of three ways: the rigid formation's own approach, the
    // immediate lock, or the weapon's reach, which leads to EnAlcance or Acercarse.
    const bool enContenedor = Contenedor(tropa) || Contenedor(objetivo);
    // DejaConstruccion can cancel the building in progress, and the short circuit means a troop
    // without a weapon never gets that far and keeps building.
    if (!tropa->DarArma() || !DejaConstruccion(objetivo) ||
        (flags & FLAG_COMPORTAMIENTO_MEJOR_PUESTO) != 0) {
        return DistanciaPlano2(tropa->DarPosicion2D(), objetivo->DarPosicion2D());
    }
    // A target inside a hostile structure that does not name it first: the structure is fought.
    const COcupacion* suyo = Contenedor(objetivo);
    CEstructura* estructura = suyo ? suyo->DarDuenyaEstructura() : nullptr;
    // The switch takes the structure as current target, while the rest of this call still deals
    // with the troop. The flag lets AtacarEstructura return to the ordered target once the
    // structure is empty.
    if (estructura && suyo != Contenedor(tropa) &&
        DarTropaContenida(suyo, 0) != objetivo->DarHandle() &&
        estructura->EsHostilPara(tropa->DarCivilizacion())) {
        PonerObjetivoActual(estructura->DarHandle(), false);
        flags |= FLAG_COMPORTAMIENTO_CONTENEDOR;
    }
    if (tropa->DarFormacion() && tropa->DarFormacion()->movilidad == MOVILIDAD_RIGIDA) {
        return AcercarseEnFormacionRigida(objetivo);
    }
    if ((flags & FLAG_COMPORTAMIENTO_TRABADA) != 0 && !enContenedor) {
        AvisarDanyoCausadoCada12(objetivo, 0.0f);
        flags = (flags & ~FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO) | FLAG_COMPORTAMIENTO_AL_ALCANCE;
        return 0.0f;
    }
    TDefArma arma;
    tropa->ElegirArma(&arma, -1);
    float d2 = 0.0f;
    const bool alcanza = EstaAlAlcance(objetivo, &arma, &d2);
    AvisarDanyoCausadoCada12(objetivo, d2);
    // With either troop in a carrier no march is ordered, whatever the distance; the checks in
    // EnAlcance decide whether the two may fight.
    if (alcanza || enContenedor) {
        EnAlcance(objetivo, Moviendose(tropa), &arma, d2);
    } else {
        Acercarse(objetivo, Moviendose(tropa), &arma, d2);
    }
    return d2;
}

void CComportamientoTropa::EnAlcance(CTropa* objetivo, bool moviendo, const TDefArma* arma,
                                     float distancia2) {
    const COcupacion* propio = Contenedor(tropa);
    const COcupacion* suyo = Contenedor(objetivo);
    bool ok = true;
    // A ranged troop on the march goes a little deeper than its limit before it stops, so the
    // target does not leave its reach at the first step. With a reach of 10 on level ground, a
    // squared distance of 97 fails, as 100 < 97 + 4, and 96 passes. On failure the method returns
    // without changing anything and the march goes on.
    if (tropa->AtacaADistancia() && moviendo &&
        !tropa->DarControl().HabilidadEnCursoArrojadiza() && arma) {
        const float diferencia =
            propio ? 0.0f : objetivo->DarPosicion3D().y - tropa->DarPosicion3D().y;
        const float alcance = arma->rangoMax - diferencia;
        ok = alcance * alcance >= distancia2 + 4.0f;
    }
    const bool libres = !propio && (!suyo || DarTropaContenida(suyo, 0) != objetivo->DarHandle());
    const bool cuerpoACuerpo = arma && (arma->flags & FLAG_ARMA_CUERPO_A_CUERPO) != 0;
    // Case by case: two troops on foot may fight; from outside, a sheltered target is refused if
    // it is the first occupant; from inside, a target outside is refused to a hand-to-hand weapon;
    // two sheltered troops pass on to the next check.
    const bool accesible = !(suyo && !propio) && !(propio && !suyo && cuerpoACuerpo);
    // When both are sheltered, neither may be the second occupant of the attacker's own carrier.
    // With fewer than two occupants this is -1 and excludes nobody.
    const int32_t segunda = DarTropaContenida(propio, 1);
    const bool pasajeros = !(propio && suyo) ||
                           (segunda != objetivo->DarHandle() && segunda != tropa->DarHandle());
    if (!ok || !(libres || accesible) || !pasajeros) {
        return;
    }
    if ((tropa->DarFlags() & kTropaCargando) != 0 && !CargaPropia()) {
        // The charge has struck home: from here the troop fights hand to hand.
        tropa->PonerFlags(tropa->DarFlags() & ~kTropaCargando);
    }
    // The charging bit is read again after the step above may have cleared it, so it holds here
    // just for a troop whose charge is still its own. Such a troop, or a machine changing
    // formation, is in reach but is not told to halt.
    const bool quieta = (tropa->DarIdMaquina() != -1 && CambiandoFormacion(tropa)) ||
                        (tropa->DarFlags() & kTropaCargando) != 0;
    const CMovimientoTropa* marcha = objetivo->DarMovimiento();
    // A target that is not advancing ends the hold at once; a count of 0 also lets TomarPuestoTiro
    // start a new one later.
    if (marcha && marcha->DarEstado() != MOVIMIENTO_AVANZANDO) {
        cuentaQuieta = 0;
    }
    // Clearing the firing place flag is what lets AtacarTropa strike again, since it refuses the
    // blow while that flag is set.
    flags = (flags & ~FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO) | FLAG_COMPORTAMIENTO_AL_ALCANCE;
    if (moviendo && !quieta && (flags & FLAG_COMPORTAMIENTO_TRABADA) == 0 &&
        !tropa->DarControl().EstaConstruyendo() &&
        (!EnMuralla(tropa) || tropa->AtacaADistancia())) {
        tropa->DarControl().Parar();
    }
}

// Handles a target out of reach: it raises the marching flag, gives an approach order when one is
// due, and finally clears the attacking and reach flags, so no blow falls this tick.
void CComportamientoTropa::Acercarse(CTropa* objetivo, bool moviendo, const TDefArma* arma,
                                     float distancia2) {
    const float rango = arma ? arma->rangoMax : 0.0f;
    bool lejos = !Contenedor(tropa) && distancia2 >= rango;
    // In the last steps of an interception the marching flag is left as it was, instead of forcing
    // the troop back into marching order next to its target.
    if (!(distancia2 <= 3.0f && DebeInterceptar(objetivo, arma))) {
        tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
    }
    if ((flags & FLAG_COMPORTAMIENTO_ATACANDO) != 0) {
        DetenerUnidades();
    }
    lejos = lejos && PuedePerseguir(objetivo);
    // A march already aimed at the target's exact position needs no new order.
    if (moviendo && tropa->DarMovimiento()) {
        const TVector2D* destino = tropa->DarMovimiento()->DarDestino();
        const TVector2D suyo = objetivo->DarPosicion2D();
        lejos = lejos && !(destino->x == suyo.x && destino->z == suyo.z);
    }
    // The decrement comes first so that it counts on each call, also when no order is needed. From
    // 5, the fifth call after an order may give the next; once below zero, the order goes out as
    // soon as the target is worth following.
    if (--cuentaAproximacion <= 0 && lejos) {
        cuentaAproximacion = kPeriodoAproximacion;
        // A guarding troop does not chase: it gives up the attack when the order would be due.
        if ((flags & FLAG_COMPORTAMIENTO_GUARDANDO) != 0) {
            DejarDeAtacar(false);
        } else {
            CentrarEnUnidades();
            OrdenarAcercamiento(objetivo->DarPosicion2D(), MurallaDe(objetivo), arma, objetivo);
        }
    }
    // This has to come before the attacking flag is cleared below, because the hold is meant for a
    // troop that was attacking until now.
    if ((flags & FLAG_COMPORTAMIENTO_ATACANDO) != 0) {
        TomarPuestoTiro();
    }
    flags &= ~(FLAG_COMPORTAMIENTO_ATACANDO | FLAG_COMPORTAMIENTO_AL_ALCANCE);
}

void CComportamientoTropa::CentrarEnUnidades() {
    // The troop's position is moved to the middle of its soldiers, so the march starts from where
    // they really stand. Both callers may just have raised the marching flag, so this mostly
    // concerns flying troops and those intercepting at close quarters. On a wall the position is
    // left alone.
    if (!MarchaAPie(tropa) && !EnMuralla(tropa)) {
        tropa->Colocar(tropa->DarCentroUnidades(), false);
    }
}

void CComportamientoTropa::TomarPuestoTiro() {
    if ((flags & FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO) != 0 || MarchaAPie(tropa)) {
        return;
    }
    flags |= FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO;
    // A hold already under way keeps its count; restarting it here would stretch it beyond its 25
    // ticks.
    if (cuentaQuieta == 0) {
        cuentaQuieta = kTicksQuieta;
    }
}

// Tells whether a new march towards the target makes sense. Single soldiers are refused here
// because AcercarseAUnidad orders the march to them without asking.
bool CComportamientoTropa::PuedePerseguir(const CEnte* objetivo) const {
    CEnte* ente = const_cast<CEnte*>(objetivo);
    if (!ente || ente->ComoUnidad()) {
        return false;
    }
    const CTropa* otra = ente->ComoTropa();
    if (otra && otra->DarDefUnidad() && (otra->DarDefUnidad()->flags & FLAG_FAMILIAR) != 0) {
        return false;
    }
    if (CambiandoFormacion(tropa) || !FormacionMovible(tropa) ||
        tropa->DarControl().EstaConstruyendo()) {
        return false;
    }
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // 2.25 is 1.5 units squared: a destination off by 1 in both x and z gives 2, so the present
    // march is close enough and is not ordered again.
    return !(Moviendose(tropa) && movimiento &&
             DistanciaPlano2(*movimiento->DarDestino(), objetivo->DarPosicion2D()) <= 2.25f);
}

// Returns true when a move was ordered. A march the fortress limit forbids returns false and keeps
// the attack; a move the controller refuses also ends the attack.
bool CComportamientoTropa::OrdenarAcercamiento(TVector2D punto, int32_t idMuralla,
                                               const TDefArma* arma, const CEnte* objetivo) {
    CMapaLogico* mapa = tropa->DarMapa();
    const bool visible = objetivo && objetivo->EsVisiblePara(Jugador(tropa));
    // This is settled with the target's own point, before the lines below may swap it for one in
    // front of the target or on a wall.
    const bool quedarseCorto =
        !EnMuralla(tropa) && !tropa->TieneHabilidadActiva(NombreInterno("ATAQUE_SORPRESA")) &&
        visible && (PuntoEstrechoParaTropa(punto) || EsADistancia(arma));
    const CFortaleza* fortaleza =
        mapa ? mapa->DarFortalezaEnPunto(tropa->DarPosicion2D()) : nullptr;
    // A troop inside a fortress leaves it just for the target it was ordered to attack, and with
    // the fortress flag not even for that one. Targets it picked up along the way are followed
    // only within the same fortress.
    const bool otroObjetivo = !objetivo || objetivo->DarHandle() != DarIdObjetivo() ||
                              (flags & FLAG_COMPORTAMIENTO_FORTALEZA) != 0;
    bool permitido = !(otroObjetivo && fortaleza && mapa->DarFortalezaEnPunto(punto) != fortaleza);
    if (idMuralla == -1 && DebeInterceptar(objetivo, arma)) {
        const TVector2D delante = PuntoDelante(const_cast<CEnte*>(objetivo)->ComoTropa());
        if (EsTransitableParaTropa(delante)) {
            punto = delante;
        }
    }
    const float rango = arma ? arma->rangoMax : 0.0f;
    TVector2D enMuralla;
    // Instead of going out, a troop that can form on walls looks for a wall place from which the
    // point is within its reach. If there is one, the destination and the wall id change together
    // and the fortress limit no longer applies.
    if (quedarseCorto && tropa->DarDefUnidad() && tropa->DarDefUnidad()->DarFormacionMuralla() &&
        fortaleza && mapa->DarFortalezaEnPunto(punto) == nullptr &&
        BuscarPuntoMurallaEnRango(punto, rango * rango, mapa, tropa->DarPosicion2D(),
                                  &enMuralla)) {
        punto = enMuralla;
        const CMuralla* muralla = mapa->DarMurallaEnPunto(punto, false);
        idMuralla = muralla ? muralla->id : -1;
        permitido = true;
    }
    if (!permitido) {
        return false;
    }
    if (!tropa->DarControl().OrdenMover(punto, idMuralla, false, 0, !quedarseCorto)) {
        DejarDeAtacar(false);
        return false;
    }
    CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // The march may end one unit inside the weapon's reach, but never closer than 4: a reach of 12
    // gives 11, and one of 3 gives 4. The ground height at the destination goes along with it.
    if (quedarseCorto && movimiento) {
        const float altura = mapa ? mapa->DarAlturaSuelo(punto) : 0.0f;
        movimiento->PonerAproximacion(std::max(4.0f, rango - 1.0f), altura);
        if (idMuralla != -1 && !EnMuralla(tropa)) {
            movimiento->PonerFlags(movimiento->DarFlags() | FLAG_MOVIMIENTO_APROXIMACION_SUELO);
        }
    }
    if (MarchaAPie(tropa)) {
        DetenerUnidades();
    }
    return true;
}

// --- rigid formations and single soldiers ---

float CComportamientoTropa::AcercarseEnFormacionRigida(CTropa* objetivo) {
    // A rigid formation skips the weapon's reach: it is in contact when the formations touch or
    // the distance is within its longer side. For one 6 wide and 4 deep that is a squared distance
    // of 36. Until then it marches at a single soldier.
    const float d2 = DistanciaPlano2(tropa->DarPosicion2D(), objetivo->DarPosicion2D());
    if (EnMuralla(tropa) != EnMuralla(objetivo)) {
        AcercarseAUnidad(objetivo);
        return d2;
    }
    const float lado = std::max(tropa->DarAnchoFormacion(), tropa->DarFondoFormacion());
    if (!SeTocan(objetivo) && d2 > lado * lado) {
        AcercarseAUnidad(objetivo);
        return d2;
    }
    AvisarDanyoCausadoCada12(objetivo, 0.0f);
    flags = (flags & ~(FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO | FLAG_COMPORTAMIENTO_HACIA_UNIDAD)) |
            FLAG_COMPORTAMIENTO_AL_ALCANCE;
    if (Moviendose(tropa)) {
        tropa->DarControl().Parar();
    }
    return d2;
}

// Marches at the nearest living soldier, the earlier in the list on a tie, and ends the attack
// when none is alive. It does not use the approach countdown, so each call that passes the checks
// below gives an order.
void CComportamientoTropa::AcercarseAUnidad(CTropa* objetivo) {
    const CUnidad* cercana = nullptr;
    float mejor = 0.0f;
    for (CLista<CUnidad*>::TNodo* nodo = objetivo->DarUnidades().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        const float d2 = DistanciaPlano2(tropa->DarPosicion2D(), unidad->DarPosicion2D());
        if (unidad->DarVida() > 0 && (!cercana || d2 < mejor)) {
            cercana = unidad;
            mejor = d2;
        }
    }
    if (!cercana) {
        DejarDeAtacar(false);
        return;
    }
    if (!CambiandoFormacion(tropa) && FormacionMovible(tropa) &&
        !tropa->DarControl().EstaConstruyendo()) {
        TDefArma arma;
        tropa->ElegirArma(&arma, -1);
        const CMovimiento* movimiento = cercana->DarMovimientoBase();
        const int32_t idMuralla = movimiento ? movimiento->DarIdMuralla() : -1;
        // The soldier, not its troop, is passed as target, so its handle is compared with the
        // ordered one and the fortress limit applies to this march. The flag is raised only if the
        // order was accepted, and contact clears it again.
        if (OrdenarAcercamiento(cercana->DarPosicion2D(), idMuralla, &arma, cercana)) {
            flags |= FLAG_COMPORTAMIENTO_HACIA_UNIDAD;
        }
    }
    flags &= ~(FLAG_COMPORTAMIENTO_ATACANDO | FLAG_COMPORTAMIENTO_AL_ALCANCE |
               FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO);
}

// --- structures and grass cells ---

void CComportamientoTropa::AcercarseAEstructura(CEstructura* estructura) {
    // Marks the structure as in reach or hands over to MoverHaciaEstructura. The firing place flag
    // raised on arrival does not hold back the blows, since AtacarEstructura looks at the reach
    // flag alone.
    TDefArma arma;
    tropa->ElegirArma(&arma, -1);
    float d2 = 0.0f;
    const bool alcanza = EstaAlAlcance(estructura, &arma, &d2);
    AvisarDanyoCausadoCada12(nullptr, d2);
    if ((tropa->DarFlags() & kTropaEntrando) != 0) {
        return;
    }
    // The ordered troop sits in this structure: the order is given again on the structure.
    if (estructura->DarOcupacion() && EstructuraContenedora(BuscarTropa(DarIdObjetivo())) == estructura) {
        Atacar(idObjetivoActual, false);
    }
    if (!alcanza && d2 > arma.rangoMax) {
        MoverHaciaEstructura(estructura, Moviendose(tropa), &arma, d2);
        return;
    }
    flags |= FLAG_COMPORTAMIENTO_AL_ALCANCE | FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO;
    // A troop on a wall is not halted here, even if it is moving.
    if (Moviendose(tropa) && !EnMuralla(tropa)) {
        tropa->DarControl().Parar();
    }
}

void CComportamientoTropa::MoverHaciaEstructura(CEstructura* estructura, bool moviendo,
                                                const TDefArma* arma, float) {
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    const TVector2D suya = estructura->DarPosicion2D();
    const TVector2D* destino = movimiento ? movimiento->DarDestino() : nullptr;
    const bool lejos = !moviendo || !destino || destino->x != suya.x || destino->z != suya.z;
    // A movement that has come to a halt gets a new order without waiting for the countdown, so a
    // troop stopped on its way does not stand idle until it runs out.
    const bool parada = movimiento && movimiento->DarEstado() == MOVIMIENTO_PARADO;
    if ((--cuentaAproximacion <= 0 && lejos) || parada) {
        cuentaAproximacion = kPeriodoAproximacion;
        const bool cerca = moviendo && destino && DistanciaPlano2(*destino, suya) <= 2.25f;
        CentrarEnUnidades();
        if (!CambiandoFormacion(tropa) && FormacionMovible(tropa) && !cerca) {
            TVector2D acceso;
            int idMuralla = -1;
            // The comparisons above use the structure's position, but the order goes to the access
            // point it gives this troop, with the wall that point lies on.
            estructura->DarPosicion(tropa, &acceso, &idMuralla);
            OrdenarAcercamiento(acceso, idMuralla, arma, estructura);
        }
    }
    flags &= ~(FLAG_COMPORTAMIENTO_ATACANDO | FLAG_COMPORTAMIENTO_AL_ALCANCE);
}

// Grass has no countdown: while the cell is too far, each call orders the move again, without a
// wall and without the checks of OrdenarAcercamiento.
void CComportamientoTropa::AcercarseACasilla(CEnte* casilla) {
    TDefArma arma;
    tropa->ElegirArma(&arma, -1);
    float d2 = 0.0f;
    const bool alAlcance = EstaAlAlcance(casilla, &arma, &d2);
    if (!alAlcance && d2 > arma.rangoMax) {
        tropa->DarControl().OrdenMover(casilla->DarPosicion2D(), -1, false, 0, 1);
        return;
    }
    // A troop with the grass in reach strikes it as well: marked only when it stood close but
    // out of reach, archers ordered onto grass within their bow's range faced it for good.
    if (alAlcance && Moviendose(tropa)) {
        tropa->DarControl().Parar();
    }
    flags = (flags & ~(FLAG_COMPORTAMIENTO_EN_PUESTO_TIRO | FLAG_COMPORTAMIENTO_HACIA_UNIDAD)) |
            FLAG_COMPORTAMIENTO_AL_ALCANCE;
}

// Handle of the occupant at that place, counting from 0. A null carrier or a place past the end
// gives -1, so asking for place 1 with a single occupant is harmless.
int32_t CComportamientoTropa::DarTropaContenida(const COcupacion* contenedor, int indice) {
    const CLista<TTropaOcupante*>::TNodo* nodo =
        contenedor ? contenedor->DarOcupantes().DarCabeza() : nullptr;
    for (; nodo && indice > 0; --indice) {
        nodo = nodo->siguiente;
    }
    return nodo ? nodo->elemento->idTropa : -1;
}

// --- building, narrow points and formation distances ---

bool CComportamientoTropa::DejaConstruccion(const CEnte* objetivo) {
    // Tells whether a building troop may turn to the target. From 5 units away (25 squared) it
    // ignores the target and goes on building; nearer, it drops the work, queues it again for
    // later and answers false for this call. With all its soldiers at work and the target within
    // half a unit it answers true and keeps the work.
    CControlTropa& control = tropa->DarControl();
    if (!control.EstaConstruyendo()) {
        return true;
    }
    const float d2 = DistanciaPlano2(tropa->DarPosicion2D(), objetivo->DarPosicion2D());
    bool trabajando = true;
    for (CLista<CUnidad*>::TNodo* nodo = tropa->DarUnidades().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        // Dead soldiers count as working, so a fallen one does not make the troop look idle.
        trabajando = trabajando && (unidad->DarVida() <= 0 ||
                                    (unidad->DarFlags() & FLAG_UNIDAD_CONSTRUYENDO) != 0);
    }
    if (trabajando && d2 < 0.25f) {
        return true;
    }
    if (d2 >= 25.0f) {
        return false;
    }
    // The site's handle is read before the action is erased, because the new order needs it. A
    // site that no longer exists is not queued again.
    const int32_t obra = tropa->DarIdConstruccion();
    control.BorrarAccion();
    if (BuscarEnte(obra)) {
        TOrdenTropa orden = CControlTropa::Registro(OT_CONSTRUIR, TVector2D{}, obra);
        orden.tipoAccion = kAccionConstruir;
        control.EncolarOrden(orden);
    }
    return false;
}

// Small troops pass through narrow points, so for them the answer is false without looking at the
// map.
bool CComportamientoTropa::PuntoEstrechoParaTropa(const TVector2D& punto) const {
    return EsGrande(tropa) && EsPuntoEstrecho(tropa, punto);
}

// Squared distance in two steps: first the other troop's place nearest to this one's position,
// then this troop's place nearest to that. A troop with a machine measures from the machine, so
// swapping the two troops can give another result.
float CComportamientoTropa::DistanciaEntreFormaciones(const CTropa* otra) const {
    const TVector2D suyo = LugarMasCercano(otra, tropa->DarPosicion2D(), false);
    return DistanciaPlano2(LugarMasCercano(tropa, suyo, true), suyo);
}
