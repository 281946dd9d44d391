// The soldier's reach, its approach to a soldier, structure or grass cell, the walk round a
// testudo, the skirmish approach and the choices of a new target.
#include <cmath>

#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/ControlUnidad.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "map/EnteCasilla.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kLongitudMinima = 0.000001f;
// A soldier on the move may still close in on a target this far (squared) from where it goes.
constexpr float kDistancia2Destino = 4.0f;
// A planted soldier takes only targets this near (squared) to its place.
constexpr float kDistancia2Plantada = 1.0f;
// The skirmish's side step is at most this long.
constexpr float kPasoLateral = 2.0f;
// The testudo is walked round within this many degrees either side of its flank.
constexpr float kGradosRodeo = 90.0f;

// Squares a length so that reaches can be compared with squared distances without taking roots;
// the sign is lost, so a negative reach has to be ruled out before it gets here.
float Cuadrado(float v) { return v * v; }

// The wall section the entity walks on: a soldier's walkway, none for anything else.
const CMuralla* MurallaDe(const CEnte* ente) {
    // The cast only lets a const entity be asked for its soldier; nothing is changed through it. A
    // null entity, a structure, a flyer and a soldier without movement all give null, which
    // callers read as "not on a wall".
    const CUnidad* unidad = ente ? const_cast<CEnte*>(ente)->ComoUnidad() : nullptr;
    const CMovimientoUnidad* movimiento = unidad ? unidad->DarMovimiento() : nullptr;
    return unidad && !unidad->EsVoladora() && movimiento ? movimiento->DarMuralla() : nullptr;
}

bool Escala(const CUnidad* unidad) {
    const CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    return movimiento && movimiento->EstaEscalando();
}

const CDefFormacion* FormacionDe(const CUnidad* unidad) {
    const CTropa* tropa = unidad ? unidad->DarTropa() : nullptr;
    return tropa ? tropa->DarFormacion() : nullptr;
}

bool FormacionCon(const CUnidad* unidad, uint32_t flag) {
    // Without a troop or a formation the answer is false, so such a soldier counts as neither
    // planted nor mobile, and the approaches below give it no walking order.
    const CDefFormacion* formacion = FormacionDe(unidad);
    return formacion && (formacion->flags & flag) != 0;
}

bool FormacionMovil(const CUnidad* unidad) {
    const CDefFormacion* formacion = FormacionDe(unidad);
    return formacion && formacion->movilidad == MOVILIDAD_MOVIL;
}

bool Tortuga(const CUnidad* unidad) {
    const CDefFormacion* formacion = FormacionDe(unidad);
    // Either mark is enough: the formation's own field or the bit in its flag word.
    return formacion && (formacion->tortuga || (formacion->flags & FLAG_TORTUGA) != 0);
}

bool EnMurallaTerreno(const CUnidad* unidad) {
    const CMapaLogico* mapa = unidad->DarMapa();
    // Looks at the terrain of the soldier's cell, not at the walkway its movement follows as
    // MurallaDe does. The bounds test comes first so that the terrain is read only for a cell
    // inside the map.
    const int x = unidad->DarCasillaX();
    const int z = unidad->DarCasillaY();
    return mapa && mapa->ContieneCasilla(x, z) && mapa->DarTerreno(x, z) == MURALLA;
}

bool BosqueCerrado(const CMapaLogico& mapa, const TVector2D& p) {
    const int x = static_cast<int>(p.x);
    const int z = static_cast<int>(p.z);
    return mapa.ContieneCasilla(x, z) && mapa.DarTerreno(x, z) == BOSQUE_CERRADO;
}

TVector2D Normalizado(const TVector2D& d) {
    // A length near zero gives the zero vector instead of a division by almost nothing. Two
    // soldiers on the same point therefore get a side step of no length.
    const float longitud = d.Modulo();
    return longitud < kLongitudMinima ? TVector2D{} : d.Escalar(1.0f / longitud);
}

// The soldier stands inside the catch area of the net that holds the troop.
bool DentroDeRed(const CTropa* tropa, const TVector2D& punto) {
    const CProyectil* red = tropa && tropa->EstaAtrapada() ? tropa->DarProyectil() : nullptr;
    const CObstaculo* area = red ? red->DarObstaculo() : nullptr;
    if (!area) {
        return false;
    }
    // Either test is enough: the obstacle's own shape holds the point, or the circle of its radius
    // round its centre does, edge included.
    return area->ContienePunto(punto, 0.0f) ||
           punto.Diferencia(area->centro).ModuloCuadrado() <= Cuadrado(area->radio);
}

}  // namespace

// --- reach ---

bool CComportamientoUnidad::EnAlcance(float distancia2, const TDefArma& arma, const TVector3& punto,
                                      const CEnte* objetivo) const {
    if (!unidad) {
        return false;
    }
    const CUnidad* maquina = objetivo ? const_cast<CEnte*>(objetivo)->ComoUnidad() : nullptr;
    bool alcanza = false;
    // Against a machine the weapon's range plays no part; the machine type's radii do. With radii
    // 3 and 4 the limit is 9 + 16 = 25, so 5 units; with the carrying flag it is (2 * 4) squared =
    // 64, so 8 units. A soldier inside the net that holds the machine's troop reaches it from any
    // distance.
    if (maquina && maquina->EsMaquina() && maquina->DarDefUnidad()) {
        const TDefUnidad* tipo = maquina->DarDefUnidad();
        const float alcance2 = (tipo->flags & FLAG_COGER_SOLTAR) != 0
                                   ? Cuadrado(2.0f * tipo->radioRodeoY)
                                   : Cuadrado(tipo->radioRodeoX) + Cuadrado(tipo->radioRodeoY);
        alcanza = distancia2 <= alcance2 || DentroDeRed(maquina->DarTropa(), unidad->DarPosicion2D());
        if (!alcanza) {
            return false;
        }
    } else {
        float alcance = arma.rangoMax;
        // Height counts for ranged weapons unless a carrier is involved. With a range of 10, a
        // target 4 higher leaves a reach of 6 and is compared with 36; one 4 lower gives 14 and
        // 196.
        if (arma.tipo == TIPO_DISTANCIA && !DarContenedorObjetivo(unidad)) {
            alcance -= punto.y - unidad->DarPosicion3D().y;
            // A target so much higher that the reach falls to nothing is out of reach: the
            // square of a negative reach would say otherwise.
            if (alcance <= 0.0f) {
                return false;
            }
        }
        alcanza = Cuadrado(alcance) >= distancia2;
    }
    // A melee weapon also needs a way to the target. Both must stand in the same fortress or both
    // outside any, and on the same walkway, on joined ones or both on none. One on a wall and one
    // on the ground are out of reach however near. Calls without an entity, as for structures and
    // cells, skip this.
    if (alcanza && objetivo && arma.tipo == TIPO_CC) {
        const CMapaLogico* mapa = unidad->DarMapa();
        const CMuralla* propia = MurallaDe(unidad);
        const CMuralla* suya = MurallaDe(objetivo);
        const bool otraFortaleza =
            mapa && mapa->DarFortalezaEnPunto(unidad->DarPosicion2D()) !=
                        mapa->DarFortalezaEnPunto(CrearVector2D(punto.x, punto.z));
        const bool otraRuta = propia != suya &&
                              (!propia || !suya || !propia->BuscarUnionCon(suya));
        alcanza = !otraFortaleza && !otraRuta;
    }
    // A climbing soldier reaches nothing, whatever the distance; flyers are exempt.
    if (unidad->EsVoladora()) {
        return alcanza;
    }
    return alcanza && !Escala(unidad);
}

bool CComportamientoUnidad::EnAlcanceDesde(float distancia2, const TDefArma& arma,
                                           const TVector2D& punto, const CEnte* objetivo) const {
    // The height is read at the nearest whole coordinates, and is 0 without a world. It matters
    // only to ranged weapons, whose reach shrinks or grows with it.
    const CMundo* mundo = unidad ? unidad->DarMundo() : nullptr;
    const float altura = mundo ? mundo->DarAlturasTerreno().DarAltura(std::round(punto.x),
                                                                      std::round(punto.z))
                               : 0.0f;
    return EnAlcance(distancia2, arma, CrearVector3(punto.x, altura, punto.z), objetivo);
}

bool CComportamientoUnidad::ObjetivoAlcanzable(const CUnidad* objetivo, const TDefArma& arma) const {
    const CTropa* tropa = DarTropa();
    if (!tropa || !objetivo) {
        return false;
    }
    // Measured in three dimensions from the troop, not from the soldier, so that a chase cannot
    // draw the soldier ever further from its troop. With a range of 2 the limit is 4 + 25 = 29,
    // about 5.4 units, and a target exactly at the limit is let go. A thrown attack lifts the
    // limit.
    const TVector3 d = objetivo->DarPosicion3D().Restar(tropa->DarPosicion3D());
    if (d.ModuloCuadrado() >= Cuadrado(arma.rangoMax) + kHolguraCorreaUnidad && !AtaqueArrojadizo()) {
        return false;
    }
    const CComportamientoTropa* deTropa = tropa->DarComportamiento();
    const bool susTropaEsObjetivo = deTropa && objetivo->DarTropa() &&
                                    deTropa->DarIdObjetivoActual() == objetivo->DarTropa()->DarHandle();
    // A melee soldier on a wall does not go after a target off the walls, unless that target
    // belongs to the very troop its own troop is attacking.
    if (MurallaDe(unidad) && !MurallaDe(objetivo) && !susTropaEsObjetivo &&
        arma.tipo != TIPO_DISTANCIA) {
        return false;
    }
    if (FormacionCon(unidad, FLAG_PLANTADA)) {
        return objetivo->DarPosicion2D().Diferencia(DarPuesto()).ModuloCuadrado() <=
               kDistancia2Plantada;
    }
    return true;
}

bool CComportamientoUnidad::PuedeTrabarse(const CUnidad* objetivo) const {
    // The cheap refusals come first: a target that cannot be walked up to (flying, climbing,
    // without movement), then a soldier that is paralysed, has an objective of its own or is held
    // by an ability of its troop.
    const CMovimientoUnidad* suyo = objetivo ? objetivo->DarMovimiento() : nullptr;
    if (!suyo || objetivo->EsVoladora() || suyo->EstaEscalando() || unidad->EstaParalizada() ||
        unidad->TieneObjetivo() || TropaConHabilidad(FLAG_NO_SOLTAR_UNIDADES_COMBATE)) {
        return false;
    }
    const CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    // A busy soldier is redirected only when its walk ends more than 2 units from the target.
    // Bound for (10, 10) with the target now at (13, 10), 9 > 4 and it may go; with the target at
    // (11, 11), 2 is not, and the present walk goes on. Any other movement state or action
    // refuses.
    if (ConAccion() || SeMueve()) {
        const bool haciaOtroLado =
            movimiento && movimiento->DarEstado() == 1 &&
            objetivo->DarPosicion2D().Diferencia(*movimiento->DarDestino()).ModuloCuadrado() >
                kDistancia2Destino;
        if (!haciaOtroLado) {
            return false;
        }
    }
    if (FormacionCon(unidad, FLAG_PLANTADA) &&
        objetivo->DarPosicion2D().Diferencia(DarPuesto()).ModuloCuadrado() > kDistancia2Plantada) {
        return false;
    }
    const CMapaLogico* mapa = unidad->DarMapa();
    // On a wall the type alone decides, by having a wall formation; the fortress and line tests
    // below are for soldiers on the ground.
    const bool enMuralla = MurallaDe(unidad) != nullptr;
    if (enMuralla) {
        return unidad->DarDefUnidad() && unidad->DarDefUnidad()->DarFormacionMuralla();
    }
    const CFortaleza* propia = mapa ? mapa->DarFortalezaEnPunto(unidad->DarPosicion2D()) : nullptr;
    const CFortaleza* suya = mapa ? mapa->DarFortalezaEnPunto(objetivo->DarPosicion2D()) : nullptr;
    // Across a fortress boundary, each fortress involved must be seen by the soldier's player. Two
    // points outside any fortress, or both in the same one, pass without this.
    if (propia != suya && ((propia && !propia->EsVistaPor(DarJugador())) ||
                           (suya && !suya->EsVistaPor(DarJugador())))) {
        return false;
    }
    const CComportamientoTropa* deTropa = DarComportamientoTropa();
    // Once the troop is marked as engaged, its soldiers may close in without a clear straight
    // line; before that the line traced with the type's own terrain masks decides.
    if (deTropa && (deTropa->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) != 0) {
        return true;
    }
    const TDefUnidad* tipo = unidad->DarDefUnidad();
    return mapa && tipo &&
           mapa->TrazarLinea(unidad->DarPosicion2D(), objetivo->DarPosicion2D(),
                             tipo->flagsNoPasables, tipo->mascaraTerreno, false, nullptr, false);
}

// --- approach ---

void CComportamientoUnidad::AproximarAUnidad(CUnidad* objetivo, const TDefArma& arma) {
    const float distancia2 = Distancia2(objetivo->DarPosicion2D());
    bool alcanza = EnAlcance(distancia2, arma, objetivo->DarPosicion3D(), objetivo);
    CComportamientoTropa* deTropa = DarComportamientoTropa();
    // Told on every call, before any return below, so the troop behaviour hears the distance
    // whether or not the target is in reach.
    if (deTropa && objetivo->DarTropa()) {
        deTropa->AvisarDanyoCausadoCada12(objetivo->DarTropa(), distancia2);
    }
    const CEnte* contenedor = DarContenedorObjetivo(unidad);
    // When both deal with the same carrier the distance no longer matters, nor do the wall and
    // fortress tests.
    if (contenedor && contenedor == DarContenedorObjetivo(objetivo)) {
        alcanza = true;
    }
    // Soldiers in a typed post and those of a thrown attack enter here even out of reach: they do
    // not walk to the target, and flag 0x40 is set for them all the same. The flag therefore does
    // not prove that EnAlcance said yes.
    if ((unidad->DarFlags() & FLAG_UNIDAD_PUESTO_TIPADO) != 0 || alcanza || AtaqueArrojadizo()) {
        const CTropa* tropa = DarTropa();
        // A charging troop's soldiers strike on the run, so their movement must not be stopped on
        // reaching the target.
        if (SeMueve() && !(tropa && (tropa->DarFlags() & kTropaCargando) != 0)) {
            TerminarMovimiento();
        }
        const TDefUnidad* tipo = unidad->DarDefUnidad();
        if (!(tipo && (tipo->flags2 & FLAG_POCA_MOVILIDAD) != 0)) {
            Encarar(objetivo->DarPosicion2D());
        }
        estadoAproximacion = 0;
        flags |= FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD;
        return;
    }
    // Past the leash the fight ends, and the return keeps the steps below from ordering a walk
    // towards the target just given up.
    if (!ObjetivoAlcanzable(objetivo, arma)) {
        DejarDeAtacar();
        return;
    }
    flags &= ~FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD;
    PonerGolpeando(false);
    // A soldier answering its own attacker finishes the move or action it has begun, instead of
    // getting a new order on every call.
    if ((flags & FLAG_COMPORTAMIENTO_RESPONDIENDO) != 0 && (SeMueve() || ConAccion())) {
        return;
    }
    // The order of the two tests matters: a soldier of a formation that is not mobile stays as it
    // is, and only one that may walk is made to stand up or unload. That takes up this call; the
    // walk has to wait for a later one.
    if (!FormacionMovil(unidad) || Incorporarse()) {
        return;
    }
    // A hidden soldier gets the posture order in place of a walk; closing in is tried again on
    // later calls, once the flag is gone.
    if ((unidad->DarFlags() & FLAG_UNIDAD_OCULTA) != 0) {
        unidad->OrdenPostura(0);
    } else if (PuedeTrabarse(objetivo)) {
        flags &= ~FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO;
        if (Tortuga(objetivo)) {
            RodearTortuga(objetivo);
        } else {
            // The target's wall section goes with its point so that the walk leads to the right
            // level; -1 stands for no wall.
            const CMovimientoUnidad* suyo = objetivo->DarMovimiento();
            unidad->OrdenMover(objetivo->DarPosicion2D(), suyo ? suyo->DarIdMuralla() : -1);
        }
    }
}

void CComportamientoUnidad::AproximarAEstructura(CEstructura* estructura, const TDefArma& arma) {
    TVector2D punto;
    int idMuralla = -1;
    estructura->DarPosicion(unidad, &punto, &idMuralla);
    AproximarAPunto(punto, idMuralla, arma);
}

void CComportamientoUnidad::AproximarACasilla(CEnteCasilla* casilla, const TDefArma& arma) {
    AproximarAPunto(casilla->DarPosicion2D(), -1, arma);
}

void CComportamientoUnidad::AproximarAPunto(const TVector2D& punto, int32_t idMuralla,
                                            const TDefArma& arma) {
    const float distancia2 = Distancia2(punto);
    // The null entity leaves out the machine, fortress and walkway tests, so a point is judged by
    // weapon range alone, corrected for height with a ranged weapon.
    if ((unidad->EsVoladora() || !Escala(unidad)) &&
        EnAlcanceDesde(distancia2, arma, punto, nullptr)) {
        if (SeMueve()) {
            TerminarMovimiento();
        }
        flags |= FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD;
        return;
    }
    flags &= ~FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD;
    PonerGolpeando(false);
    // Unlike the approach to a soldier there is no leash here, and a walk or action under way is
    // left to end before a new order is given.
    if (SeMueve() || ConAccion() || !FormacionMovil(unidad) || Incorporarse()) {
        return;
    }
    unidad->OrdenMover(punto, idMuralla);
    flags &= ~FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO;
}

bool CComportamientoUnidad::Incorporarse() {
    CCuerpoUnidad* cuerpo = unidad->DarCuerpo();
    // Neither flag is cleared here. While one stands, every call asks the body again and returns
    // true, so the caller holds back its walk, even when there is no body to ask. Crouching is
    // dealt with before the loaded weapon.
    if ((unidad->DarFlags() & FLAG_UNIDAD_AGACHADA) != 0) {
        if (cuerpo) {
            cuerpo->Levantarse();
        }
        return true;
    }
    if ((flags & FLAG_COMPORTAMIENTO_ARMA_CARGADA) != 0) {
        if (cuerpo) {
            cuerpo->Descargar();
        }
        return true;
    }
    return false;
}

bool CComportamientoUnidad::RodearTortuga(CUnidad* objetivo) {
    const CMovimientoUnidad* suyo = objetivo->DarMovimiento();
    const int32_t idMuralla = suyo ? suyo->DarIdMuralla() : -1;
    const CTropa* tropa = objetivo->DarTropa();
    const CMovimientoTropa* marcha = tropa ? tropa->DarMovimiento() : nullptr;
    CMovimientoUnidad* movimiento = unidad->DarMovimiento();
    // Round a troop on the march the points of a detour would soon be out of date, so the soldier
    // heads straight for the target; flyers and soldiers without movement do the same.
    if (!tropa || !movimiento || unidad->EsVoladora() || (marcha && marcha->DarEstado() == 1)) {
        return unidad->OrdenMover(objetivo->DarPosicion2D(), idMuralla) != 0;
    }
    // Picks the side the target stands on. Column 0 adds 90 degrees to the troop's heading, the
    // last column takes 90 off, and the last row turns by 180. In a row of five, column 4 takes 90
    // off. The columns are tested first, so a rear corner counts as a flank; other places keep the
    // troop's heading.
    float angulo = tropa->DarAngulo();
    const CFilaFormacion* fila = tropa->DarFila(objetivo->DarFila());
    if (fila && objetivo->DarColumna() >= 0) {
        if (objetivo->DarColumna() == 0) {
            angulo += kPi / 2.0f;
        } else if (objetivo->DarColumna() == fila->DarNumPosiciones() - 1) {
            angulo -= kPi / 2.0f;
        } else if (objetivo->DarFila() == tropa->DarNumFilas() - 1) {
            angulo -= kPi;
        }
    }
    // Spreads the soldiers round that side. A draw of 0 gives -45 degrees, 45 gives 0 and 90 gives
    // 45; the factor 2 * pi / 360 turns degrees into radians.
    angulo += (AleatorioReal(kGradosRodeo) - kGradosRodeo / 2.0f) * 2.0f * kPi / 360.0f;
    TDefArma arma;
    ElegirArma(&arma);
    // The detour is asked towards a point at the full weapon range from the target, on the chosen
    // side.
    const TVector2D meta = objetivo->DarPosicion2D().Sumar(
        CrearVector2D(std::cos(angulo), std::sin(angulo)).Escalar(arma.rangoMax));
    CLista<TVector2D> ruta;
    tropa->RodearFormacion(unidad->DarPosicion2D(), meta, &ruta);
    CLista<TVector2D> puntos;
    // The walk is the soldier's own point, the detour, then the target. A point that cannot be
    // added makes the whole walk fail, so that the movement never gets a path with a gap in it.
    bool completa = puntos.Anyadir(unidad->DarPosicion2D()) != nullptr;
    for (auto* nodo = ruta.DarCabeza(); nodo && completa; nodo = nodo->siguiente) {
        completa = puntos.Anyadir(nodo->elemento) != nullptr;
    }
    if (!completa || !puntos.Anyadir(objetivo->DarPosicion2D())) {
        return false;
    }
    movimiento->SeguirPuntos(puntos);
    return true;
}

void CComportamientoUnidad::AproximarEnEscaramuza(CUnidad* objetivo) {
    TDefArma arma;
    ElegirArma(&arma);
    // The state runs from 0 (first contact) to 1 (side step under way) or 2 (direct approach).
    // AproximarAUnidad sets it back to 0 when the target is in reach, so the assignment has to
    // come after that call, and a soldier that arrives in state 2 starts over from 0.
    if (estadoAproximacion == 0) {
        AproximarAUnidad(objetivo, arma);
        estadoAproximacion =
            (flags & FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD) == 0 && PasoLateral(objetivo) ? 1 : 2;
    } else if (estadoAproximacion == 1) {
        // No approach runs during the side step, so reach is measured here and flag 0x40 is set by
        // hand when the step ends. It ends on reach, on standing still, or when the target has
        // turned to someone else.
        const bool alcanza = EnAlcance(Distancia2(objetivo->DarPosicion2D()), arma,
                                       objetivo->DarPosicion3D(), objetivo);
        const CComportamientoUnidad* suyo = objetivo->DarComportamiento();
        const bool quieta = !SeMueve() && !ConAccion();
        if (alcanza || quieta || (suyo && suyo->DarIdObjetivo() != unidad->DarHandle())) {
            TerminarMovimiento();
            estadoAproximacion = 2;
            PonerFlag(FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD, alcanza);
        }
    } else {
        AproximarAUnidad(objetivo, arma);
    }
}

// A step aside at a random angle, away from the target, that brings the soldier round it.
bool CComportamientoUnidad::PasoLateral(const CUnidad* objetivo) {
    const CTropa* tropa = DarTropa();
    // No side step against a target that crouches or whose formation is not mobile, nor for a
    // soldier that is in a testudo itself or stands on wall terrain.
    if (!tropa || !FormacionMovil(objetivo) || (objetivo->DarFlags() & FLAG_UNIDAD_AGACHADA) != 0 ||
        Tortuga(unidad) || EnMurallaTerreno(unidad)) {
        return false;
    }
    // The difference points away from the target, and a turn of up to 90 degrees either way cannot
    // bring the soldier nearer. From 3 units off, a turn of 45 degrees and a length of 2 lead 1.41
    // further away and 1.41 aside.
    const TVector2D diferencia = unidad->DarPosicion2D().Diferencia(objetivo->DarPosicion2D());
    const float giro = AleatorioReal(kPi) - kPi / 2.0f;
    const float largo = AleatorioReal(kPasoLateral);
    TVector2D p = unidad->DarPosicion2D().Sumar(Normalizado(diferencia).Rotar(giro).Escalar(largo));
    const CMapaLogico& mapa = tropa->DarMundo()->DarMapa();
    // Adjusted before the tests, so that the point checked is the very point ordered.
    mapa.AjustarPunto(&p);
    const CMovimientoTropa* marcha = tropa->DarMovimiento();
    const bool ancha = tropa->DarIdMaquina() != -1 || tropa->DarAnchoFormacion() > 2.0f;
    // A troop with a machine or a formation wider than 2 is tested as a wide one. Closed forest is
    // refused unless the soldier is already in a forest.
    if (!marcha || !mapa.EsPuntoTransitable(p, marcha->DarMascaraCasillas(),
                                            marcha->DarMascaraTerrenos(), ancha) ||
        (BosqueCerrado(mapa, p) && !unidad->EstaEnBosque())) {
        return false;
    }
    // The negated difference is the heading from the old place to the target, so the soldier goes
    // aside while it faces its opponent.
    unidad->OrdenIrMirando(p, std::atan2(-diferencia.z, -diferencia.x), 0);
    flags &= ~FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO;
    return true;
}

// --- target choice ---

bool CComportamientoUnidad::EsTiradorLibre() const {
    const TDefUnidad* tipo = unidad ? unidad->DarDefUnidad() : nullptr;
    const bool aDistancia = (tipo && (tipo->flags & FLAG_ATACA_DISTANCIA) != 0) ||
                            (habilidad && (habilidad->flagsTipo & FLAG_ATAQUE_ARROJADIZO) != 0);
    const uint32_t trabado = FLAG_COMPORTAMIENTO_EN_COMBATE | FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO;
    // Both bits are needed to lock a shooter: one in close combat between strokes, or in a stroke
    // outside close combat, still counts as free.
    return aDistancia && (flags & trabado) != trabado;
}

bool CComportamientoUnidad::HayHuecoParaAtacar(const CUnidad* atacante) {
    const CComportamientoUnidad* suyo = atacante ? atacante->DarComportamiento() : nullptr;
    return HayHuecoPara(suyo && suyo->EsTiradorLibre());
}

bool CComportamientoUnidad::HayHuecoParaAtacar(const CTropa* atacante) {
    return HayHuecoPara(atacante && atacante->AtacaADistancia());
}

bool CComportamientoUnidad::HayHuecoPara(bool tirador) {
    CLista<int32_t>& atacantes = DarListaAtacantes();
    // With no attackers there is room whatever the type's maximum says.
    if (atacantes.DarNumElementos() == 0 || !unidad || !unidad->DarDefUnidad()) {
        return true;
    }
    // Melee attackers and free shooters are weighed apart, each against the same maximum, so
    // archers do not take the places of swordsmen. Listed attackers that no longer exist weigh
    // nothing.
    int32_t pesos[2] = {0, 0};
    for (auto* nodo = atacantes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CUnidad* atacante = BuscarUnidad(nodo->elemento);
        const CComportamientoUnidad* suyo = atacante ? atacante->DarComportamiento() : nullptr;
        if (suyo && atacante->DarDefUnidad()) {
            pesos[suyo->EsTiradorLibre() ? 1 : 0] += atacante->DarDefUnidad()->pesoPropioAtacante;
        }
    }
    // The newcomer's own weight is not added. With a maximum of 4 and 3 already there, one of
    // weight 3 is still let in and the sum becomes 6.
    return pesos[tirador ? 1 : 0] < unidad->DarDefUnidad()->maxPesoAtacantes;
}

CUnidad* CComportamientoUnidad::ElegirAtacanteCercano(bool soloDistanciaEnCombate) {
    TDefArma arma;
    ElegirArma(&arma);
    const float alcance2 = Cuadrado(arma.rangoMax);
    CUnidad* elegida = nullptr;
    float mejor2 = 0.0f;
    CLista<int32_t>& atacantes = DarListaAtacantes();
    for (auto* nodo = atacantes.DarCabeza(); nodo;) {
        // Taken before the node may be removed, since the loop could not go on from a removed
        // node.
        auto* siguiente = nodo->siguiente;
        CUnidad* atacante = AtacanteEfectivo(BuscarUnidad(nodo->elemento));
        // This choice changes the list: an attacker refused here is gone for later calls too, even
        // if only soloDistanciaEnCombate ruled it out. At equal distances the earlier entry stays
        // chosen.
        if (!AtacanteValido(atacante, arma, alcance2, soloDistanciaEnCombate)) {
            atacantes.QuitarNodo(nodo);
        } else if (const float d2 = Distancia2(atacante->DarPosicion2D()); !elegida || d2 < mejor2) {
            elegida = atacante;
            mejor2 = d2;
        }
        nodo = siguiente;
    }
    // A soldier in a typed post with no attacker of its own turns to those of its troop's machine.
    // The test for a machine ends the recursion there.
    if (elegida || (unidad->DarFlags() & FLAG_UNIDAD_PUESTO_TIPADO) == 0 || unidad->EsMaquina()) {
        return elegida;
    }
    const CTropa* tropa = DarTropa();
    CUnidad* maquina = tropa ? BuscarUnidad(tropa->DarIdMaquina()) : nullptr;
    CComportamientoUnidad* suyo = maquina ? maquina->DarComportamiento() : nullptr;
    return suyo ? suyo->ElegirAtacanteCercano(soloDistanciaEnCombate) : nullptr;
}

// The machine of an attacker's troop stands for it.
CUnidad* CComportamientoUnidad::AtacanteEfectivo(CUnidad* atacante) const {
    const CTropa* suTropa = atacante ? atacante->DarTropa() : nullptr;
    CUnidad* maquina = suTropa ? BuscarUnidad(suTropa->DarIdMaquina()) : nullptr;
    return maquina ? maquina : atacante;
}

bool CComportamientoUnidad::AtacanteValido(CUnidad* atacante, const TDefArma& arma, float alcance2,
                                           bool soloDistanciaEnCombate) {
    const CTropa* suTropa = atacante ? atacante->DarTropa() : nullptr;
    // Also rejects a missing attacker, so the tests below can use it and its troop freely.
    if (!suTropa || atacante->DarVida() <= 0) {
        return false;
    }
    const CComportamientoUnidad* suyo = atacante->DarComportamiento();
    const bool tiradorSuelto = suTropa->DarArma() && suTropa->DarArma()->tipo == TIPO_DISTANCIA &&
                               suyo && (suyo->DarFlags() & FLAG_COMPORTAMIENTO_EN_COMBATE) == 0;
    if (soloDistanciaEnCombate && tiradorSuelto) {
        return false;
    }
    if (MurallaDe(unidad) && !MurallaDe(atacante) && arma.tipo != TIPO_DISTANCIA) {
        return false;
    }
    const CTropa* tropa = DarTropa();
    // The same measure and slack as the leash in ObjetivoAlcanzable, so that an attacker taken
    // here is not dropped at once for its distance. Without a troop the distance counts as 0.
    const float lejania2 =
        tropa ? atacante->DarPosicion3D().Restar(tropa->DarPosicion3D()).ModuloCuadrado() : 0.0f;
    // Room is asked of the attacker's behaviour: this soldier would become one of its attackers,
    // and must fit among those already there.
    CComportamientoUnidad* atacado = atacante->DarComportamiento();
    return VeEnte(atacante) && (lejania2 < alcance2 + kHolguraCorreaUnidad || AtaqueArrojadizo()) &&
           atacado && atacado->HayHuecoParaAtacar(unidad);
}

void CComportamientoUnidad::ElegirPorDanyoPrevisto(CEnte** objetivo) {
    // A target with at least one known hit point is kept, and neither the pointer nor the
    // behaviour's target changes.
    if (*objetivo && VidaConocida(*objetivo) >= 1) {
        return;
    }
    *objetivo = nullptr;
    const CTropa* tropa = DarTropa();
    const CComportamientoTropa* deTropa = DarComportamientoTropa();
    CEnte* ente = deTropa ? BuscarEnte(deTropa->DarIdObjetivoActual()) : nullptr;
    const CTropa* rival = ente ? ente->ComoTropa() : nullptr;
    if (!rival) {
        return;
    }
    // The troop can be used without a test here: a rival was found through the troop's behaviour,
    // which is null when the troop is missing. Soldiers of a type with this flag pass over
    // machines.
    const bool antimaquina = tropa->DarDefUnidad() &&
                             (tropa->DarDefUnidad()->flags & FLAG_ANTIMAQUINA) != 0;
    for (auto* nodo = rival->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* candidata = nodo->elemento;
        if (antimaquina && candidata->EsMaquina()) {
            continue;
        }
        const CEnte* contenedor = DarContenedorObjetivo(candidata);
        // Someone dealing with the carrier this soldier already targets is passed over.
        const bool enContenedorObjetivo = contenedor && contenedor->DarHandle() == DarIdObjetivo();
        // Takes the first in the rival's order, not the nearest. With 30 hit points and two
        // comrades dealing 12 each, 6 remain and the candidate is taken; a third comrade makes it
        // -6 and the next one is looked at. If none qualifies the pointer stays null and the
        // behaviour keeps its old target id.
        if (candidata->DarVida() >= 0 && !enContenedorObjetivo &&
            candidata->DarVida() - DanyoPrevisto(candidata) > 0) {
            PonerObjetivo(candidata->DarHandle());
            *objetivo = candidata;
            return;
        }
    }
}

// What the soldiers of the own troop already aiming at the candidate would deal it.
int32_t CComportamientoUnidad::DanyoPrevisto(const CUnidad* candidata) const {
    int32_t total = 0;
    // Needs a troop, which the caller has made sure of. Each comrade is reckoned with the weapon
    // it would choose itself, and this soldier counts too if its target id is still the
    // candidate's.
    for (auto* nodo = DarTropa()->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CComportamientoUnidad* suyo = nodo->elemento->DarComportamiento();
        if (suyo && suyo->DarIdObjetivo() == candidata->DarHandle()) {
            TDefArma arma;
            suyo->ElegirArma(&arma);
            total += DanyoContra(arma, candidata, 0.0f, nullptr);
        }
    }
    return total;
}
