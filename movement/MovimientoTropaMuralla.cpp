// The troop movement on fortresses: legs through gates and member structures, up onto and down
// from the walls and along their joints; the passages the body carries out; and the rows laid
// out again along the joints around a troop on the wall.
#include <cmath>

#include "combat/actions/EscalaMuralla.h"
#include "base/Geometria.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/AccesoMuralla.h"
#include "map/BuscadorRutaMuralla.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "movement/Direccion.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "orders/Diplomacia.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Tighter than kMismaUnion: used in the walk round the troop's joint and to test whether a planned
// way ended at the foot of a stair.
constexpr float kMismo = 1e-6f;
// Joint ends meet within this on both axes.
constexpr float kMismaUnion = 0.001f;
// How far the rows may run on past a goal near the end of a wall.
constexpr float kCarrera = 5.0f;
// A troop climbing a ladder or a tower stops this far short of the top point.
constexpr float kAtrasAcceso = 1.0f;
// A troop on a corner joint stands this far round its pivot from the first end.
constexpr float kGiroEsquina = 0.7853981f;
// Joints taken behind and ahead of the troop when its rows are laid out on the wall.
constexpr int kUnionesAlrededor = 3;

// The two values of a joint's tipo told apart here. LongitudUnion and CrearTramoUnion treat
// whatever is not a corner as straight, while the searches below ask for kUnionRecta itself.
constexpr int32_t kUnionRecta = 0;
constexpr int32_t kUnionEsquina = 1;

// The way a troop walks along the joint: the distance between the ends for a straight one, radius
// times angle for a corner. The radius is measured at end A, so both ends are taken to lie equally
// far from the pivot.
float LongitudUnion(const CSegmentoMuralla& u) {
    if (u.tipo != kUnionEsquina) {
        return u.extremoB.Diferencia(u.extremoA).Modulo();
    }
    const TVector2D a = u.extremoA.Diferencia(u.pivote);
    const TVector2D b = u.extremoB.Diferencia(u.pivote);
    const float radio = a.Modulo();
    float angulo = std::atan2(b.z, b.x) - std::atan2(a.z, a.x);
    // The difference of two atan2 results can go the long way round, so it is made positive and
    // folded to at most half a turn. Ends at 3.0 and -3.0 radians differ by -6.0, which becomes
    // 6.0 and then about 0.28.
    if (angulo < 0.0f) {
        angulo = -angulo;
    }
    if (angulo > 3.141592f) {
        angulo = 6.283184f - angulo;
    }
    return radio * angulo;
}

// The end of the joint that does not lie at the point.
TVector2D OtroExtremo(const CSegmentoMuralla& u, const TVector2D& punto) {
    // A point that matches neither end gives A, so callers pass a point known to be one of the
    // ends.
    return MismoPunto(u.extremoA, punto, kMismaUnion) ? u.extremoB : u.extremoA;
}

// The joints that meet this one at the given end. The point is compared with A alone, and anything
// else selects B's list.
const CVectorDinamico<CSegmentoMuralla*>& UnionesEn(const CSegmentoMuralla& u,
                                                     const TVector2D& extremo, float tolerancia) {
    return MismoPunto(u.extremoA, extremo, tolerancia) ? u.segmentosEnA : u.segmentosEnB;
}

// The pointer is borrowed from the wall section. Null when the section has no straight joint,
// which callers must check for.
CSegmentoMuralla* PrimeraRecta(const CMuralla& muralla) {
    for (int i = 0; i < muralla.segmentos.DarNumElementos(); i++) {
        if (muralla.segmentos[i]->tipo == kUnionRecta) {
            return muralla.segmentos[i];
        }
    }
    return nullptr;
}

CSegmentoMuralla* PrimeraEsquina(const CMuralla& muralla) {
    for (int i = 0; i < muralla.segmentos.DarNumElementos(); i++) {
        if (muralla.segmentos[i]->tipo == kUnionEsquina) {
            return muralla.segmentos[i];
        }
    }
    return nullptr;
}

// The first straight joint of the list that belongs to the section.
CSegmentoMuralla* RectaDe(const CVectorDinamico<CSegmentoMuralla*>& uniones,
                          const CMuralla* muralla) {
    for (int i = 0; i < uniones.DarNumElementos(); i++) {
        if (uniones[i]->tipo == kUnionRecta && uniones[i]->muralla == muralla) {
            return uniones[i];
        }
    }
    return nullptr;
}

// The run-out's next joint: the first straight one long enough, else the last corner.
CSegmentoMuralla* UnionCarrera(const CVectorDinamico<CSegmentoMuralla*>& uniones, float resto) {
    CSegmentoMuralla* esquina = nullptr;
    for (int i = 0; i < uniones.DarNumElementos(); i++) {
        CSegmentoMuralla* u = uniones[i];
        // With 3 left to run, a straight of 2 is passed over and one of 4 ends the search at once.
        // When only short straights and no corner meet here the result is null, and the run-out
        // stops.
        if (u->tipo == kUnionRecta && LongitudUnion(*u) >= resto) {
            return u;
        }
        if (u->tipo == kUnionEsquina) {
            esquina = u;
        }
    }
    return esquina;
}

// The walk round the troop's joint: the first straight joint joined at both ends, else the last
// corner, else the first straight joint.
CSegmentoMuralla* UnionAlrededor(const CVectorDinamico<CSegmentoMuralla*>& uniones) {
    CSegmentoMuralla* esquina = nullptr;
    CSegmentoMuralla* recta = nullptr;
    for (int i = 0; i < uniones.DarNumElementos(); i++) {
        CSegmentoMuralla* u = uniones[i];
        // A straight joint with neighbours at both ends lets the walk go on past it, so it is
        // preferred to one that may be a dead end.
        if (u->tipo == kUnionRecta && u->segmentosEnA.DarNumElementos() > 0 &&
            u->segmentosEnB.DarNumElementos() > 0) {
            return u;
        }
        if (u->tipo == kUnionEsquina) {
            esquina = u;
        } else if (!recta) {
            recta = u;
        }
    }
    return esquina ? esquina : recta;
}

// Joint ends that a walk round the troop reached: from the end it stands at, the joint taken at
// it and the end the walk goes on from.
struct TPasoUnion {
    // Null when the walk found no further joint; libre then means nothing.
    CSegmentoMuralla* union_ = nullptr;
    TVector2D libre;
};

// Leaves the joint by the given end and returns the joint taken there with its far end, so that
// feeding the result back in walks on in the same direction.
TPasoUnion SiguienteUnion(const CSegmentoMuralla& desde, const TVector2D& extremo) {
    CSegmentoMuralla* u = UnionAlrededor(UnionesEn(desde, extremo, kMismo));
    if (!u) {
        return TPasoUnion{};
    }
    return TPasoUnion{u, MismoPunto(u->extremoA, extremo, kMismo) ? u->extremoB : u->extremoA};
}

// The distance is not clamped: a value longer than the gap lands beyond hacia. AnyadirCarrera
// calls it only when the rest fits within the joint.
TVector2D Adelantar(const TVector2D& desde, const TVector2D& hacia, float distancia) {
    return desde.Sumar(Unitario(hacia.Diferencia(desde)).Escalar(distancia));
}

}  // namespace

// --- sections ---

TTramoRuta* CMovimientoTropa::CrearTramoUnion(CSegmentoMuralla* union_, const TVector2D& f,
                                              const TVector2D& t) {
    // Makes the route section that walks a joint from f to t; the order of the two points sets the
    // direction of travel. The caller owns the result, which is null when the section could not be
    // created.
    TTramoRuta* tramo = nullptr;
    if (union_->tipo == kUnionEsquina) {
        tramo = CrearTramo(TRAMO_GIRO, f, t);
        if (tramo) {
            // A corner is walked as a turn about its pivot, with the angles taken from the pivot
            // to each point. vDireccion is the chord from f to t, not the tangent at either end.
            tramo->vCentro = union_->pivote;
            tramo->fAnguloInicio = std::atan2(f.z - union_->pivote.z, f.x - union_->pivote.x);
            tramo->fAnguloFin = std::atan2(t.z - union_->pivote.z, t.x - union_->pivote.x);
            tramo->vDireccion = Unitario(t.Diferencia(f));
        }
    } else {
        tramo = CrearRecto(f, t);
        // CrearRecto may hand back a mere point. It goes out without wall or joint, and a null
        // pUnion is what makes AlargarCarrera and AnyadirCarrera leave it alone.
        if (tramo && tramo->nTipo == TRAMO_PUNTO) {
            return tramo;
        }
    }
    if (tramo) {
        tramo->pMuralla = union_->muralla;
        tramo->pUnion = union_;
    }
    return tramo;
}

// Builds a passage from an access and puts it before the given node. A wall in muralla makes
// TratarPaso treat it as a way up, and null as a way down. Returns the new node, or null when it
// could not be made or inserted, in which case the section is freed here.
TNodoTramo* CMovimientoTropa::InsertarPaso(const TAccesoMuralla& acceso, const TVector2D& inicio,
                                           const TVector2D& fin, CMuralla* muralla,
                                           uint8_t cerrado, TNodoTramo* antes) {
    TTramoRuta* paso = CrearTramo(TRAMO_PASO, inicio, fin);
    if (!paso) {
        return nullptr;
    }
    paso->pMuralla = muralla;
    paso->nAccion = acceso.tipo;
    paso->nIdEntrada = acceso.handle;
    paso->nIdEstructura = acceso.extra;
    // The second entry is read as a direction and kept as an angle; Subir later passes it on when
    // it looks for the point on the wall.
    paso->fAngulo = std::atan2(acceso.entradas[1].z, acceso.entradas[1].x);
    paso->bTramoCerrado = cerrado;
    TNodoTramo* nodo = lTramos.InsertarAntes(paso, antes);
    if (!nodo) {
        delete paso;
    }
    return nodo;
}

// Null both without a map and where no fortress covers the point, so the callers' null tests cover
// the two cases.
const CFortaleza* CMovimientoTropa::DarFortaleza(const TVector2D& punto) const {
    const CMapaLogico* mapa = pTropa->DarMapa();
    return mapa ? mapa->DarFortalezaEnPunto(punto) : nullptr;
}

// -1 stands for a troop without a civilization.
int32_t CMovimientoTropa::DarJugador() const {
    const CCivilizacion* civilizacion = pTropa->DarCivilizacion();
    return civilizacion ? civilizacion->DarJugador() : -1;
}

// Plans a ground way and splices it in before the given node. FLAG_MOVIMIENTO_TRAMO_ENCONTRADO
// ends up equal to the returned value, so callers that ignore the return still leave the outcome
// in the flags.
bool CMovimientoTropa::CaminoAcceso(const TVector2D& desde, const TVector2D& hasta,
                                    TNodoTramo* antes, uint8_t* cerrado) {
    // The way to a gate or a foot of the walls must reach it, whatever the order asked.
    const uint32_t aproximacion = nFlags & FLAG_MOVIMIENTO_APROXIMACION;
    nFlags &= ~FLAG_MOVIMIENTO_APROXIMACION;
    CListaTramos camino;
    (void)camino.Init();
    bool encontrado = false;
    (void)BuscarCamino(desde, hasta, &camino, &encontrado, cerrado);
    // aproximacion holds either the flag's own bit or 0, so this puts the flag back only if the
    // order had set it.
    nFlags |= aproximacion;
    if (encontrado) {
        InsertarListaAntes(&camino, antes);
        nFlags |= FLAG_MOVIMIENTO_TRAMO_ENCONTRADO;
    } else {
        VaciarLista(&camino);
        nFlags &= ~FLAG_MOVIMIENTO_TRAMO_ENCONTRADO;
    }
    return encontrado;
}

// --- legs ---

bool CMovimientoTropa::TramoEntrarFortaleza(TNodoTramo* inicio, TNodoTramo* meta) {
    // Plans the leg from the end of inicio to the start of meta, into a fortress. It tries a way
    // onto the walls and a member structure and keeps the nearer. False means that neither exists;
    // true means the leg was handled here, while the found flag tells whether a way was planned.
    const TVector2D desde = inicio->elemento->vFin;
    TTramoRuta& objetivo = *meta->elemento;
    const CFortaleza* fortaleza = DarFortaleza(objetivo.vInicio);
    CMapaLogico* mapa = pTropa->DarMapa();
    const TClaseMovimiento clase = DarClase(false);
    const int32_t jugador = DarJugador();
    // An unknown owner or player (-1) never counts as own, so such a fortress is searched as a
    // foreign one.
    const bool propia = fortaleza && fortaleza->duenyo != -1 && jugador != -1 &&
                        JugadoresAliados(fortaleza->duenyo, jugador);
    const CEstructura* torre =
        BuscarTorreCercana(desde, fortaleza, clase, jugador, !propia, mapa);
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    // Only a unit with a wall formation is offered an access, since TratarPaso stops any other
    // troop at a passage onto a wall.
    const TAccesoMuralla* acceso =
        tipo && tipo->DarFormacionMuralla()
            ? BuscarAccesoCercano(desde, fortaleza, clase, jugador, mapa, nullptr, true)
            : nullptr;
    // Of a way in and a member structure, the nearer wins.
    if (acceso && torre) {
        // Squared distances are enough for comparing. The access must be strictly nearer, so on a
        // tie the structure is kept. Exactly one of the two pointers survives.
        if (DistanciaPlano2(acceso->puntoB, desde) <
            DistanciaPlano2(torre->DarPosicion2D(), desde)) {
            torre = nullptr;
        } else {
            acceso = nullptr;
        }
    }
    if (acceso) {
        uint8_t cerrado = objetivo.bTramoCerrado;
        if (CaminoAcceso(desde, acceso->puntoB, meta, &cerrado)) {
            RedondearEsquinas(&lTramos);
            // An access of kind 0 gets a passage that starts and ends at its foot. For the other
            // kinds it ends one unit short of the top, measured back along the access's direction.
            const TVector2D fin =
                acceso->tipo == 0
                    ? acceso->puntoB
                    : acceso->puntoA.Diferencia(acceso->direccion.Escalar(kAtrasAcceso));
            InsertarPaso(*acceso, acceso->puntoB, fin, acceso->muralla, cerrado, meta);
        }
        return true;
    }
    if (!torre) {
        return false;
    }
    // A stair is needed only when the goal lies on a wall. Without one the ground way leads
    // straight to the goal.
    const TAccesoMuralla* subida =
        objetivo.pMuralla ? BuscarEscaleraCercana(objetivo.pMuralla, nullptr, objetivo.vInicio,
                                                  fortaleza, clase, mapa)
                          : nullptr;
    const TVector2D hasta = subida ? subida->puntoB : objetivo.vInicio;
    uint8_t cerrado = objetivo.bTramoCerrado;
    // A way can be found and still end away from the stair, so the passage is added only when the
    // section now before meta finishes at its foot. Otherwise the troop would jump from the end of
    // the way to the stair.
    if (CaminoAcceso(desde, hasta, meta, &cerrado) && subida && meta->anterior &&
        MismoPunto(meta->anterior->elemento->vFin, hasta, kMismo)) {
        InsertarPaso(*subida, subida->puntoB, subida->puntoA, subida->muralla, cerrado, meta);
    }
    return true;
}

// Plans the leg out of a fortress. From a wall it goes down by the nearest access, or by a stair
// when there is none; from the ground it needs a member structure near the start and plans a plain
// way to the goal. False leaves the leg unplanned.
bool CMovimientoTropa::TramoSalirFortaleza(TNodoTramo* inicio, TNodoTramo* meta) {
    const TTramoRuta& salida = *inicio->elemento;
    const CFortaleza* fortaleza = DarFortaleza(salida.vFin);
    CMapaLogico* mapa = pTropa->DarMapa();
    const TClaseMovimiento clase = DarClase(false);
    if (salida.pMuralla) {
        const TAccesoMuralla* acceso = BuscarAccesoCercano(salida.vFin, fortaleza, clase,
                                                           DarJugador(), mapa, nullptr, true);
        if (!acceso) {
            return TramoBajarMuralla(inicio, meta);
        }
        BajarPorAcceso(inicio, meta, *acceso);
        return true;
    }
    if (!BuscarTorreCercana(salida.vFin, fortaleza, clase, -1, false, mapa)) {
        return false;
    }
    uint8_t cerrado = meta->elemento->bTramoCerrado;
    if (!CaminoAcceso(salida.vFin, meta->elemento->vInicio, meta, &cerrado)) {
        return false;
    }
    meta->elemento->bTramoCerrado = 0;
    RedondearEsquinas(&lTramos);
    return true;
}

// Plans the climb to a goal on a wall: a ground way to the foot of the nearest stair, then the
// passage from foot to top. False when there is no stair or its foot cannot be reached.
bool CMovimientoTropa::TramoSubirMuralla(TNodoTramo* inicio, TNodoTramo* meta) {
    const TTramoRuta& objetivo = *meta->elemento;
    const TVector2D desde = inicio->elemento->vFin;
    const CFortaleza* fortaleza = objetivo.pMuralla ? objetivo.pMuralla->fortaleza : nullptr;
    const TAccesoMuralla* acceso =
        BuscarEscaleraCercana(objetivo.pMuralla, nullptr, objetivo.vInicio, fortaleza,
                              DarClase(false), pTropa->DarMapa());
    if (!acceso) {
        return false;
    }
    uint8_t cerrado = 0;
    // Within one unit of the foot no way is planned. The comparison is on squares, so at 0.8 units
    // 0.64 is tested against 1.
    if (DistanciaPlano2(desde, acceso->puntoB) > kAtrasAcceso * kAtrasAcceso &&
        !CaminoAcceso(desde, acceso->puntoB, meta, &cerrado)) {
        return false;
    }
    // Needed for the short case above, where CaminoAcceso did not run and so did not set the flag.
    nFlags |= FLAG_MOVIMIENTO_TRAMO_ENCONTRADO;
    InsertarPaso(*acceso, acceso->puntoB, acceso->puntoA, acceso->muralla, cerrado, meta);
    return true;
}

// Plans the way down from the wall by the nearest stair. False when there is none.
bool CMovimientoTropa::TramoBajarMuralla(TNodoTramo* inicio, TNodoTramo* meta) {
    const TTramoRuta& salida = *inicio->elemento;
    const CFortaleza* fortaleza =
        salida.pMuralla ? salida.pMuralla->fortaleza : DarFortaleza(salida.vFin);
    const TAccesoMuralla* acceso = BuscarEscaleraCercana(
        salida.pMuralla, nullptr, salida.vFin, fortaleza, DarClase(false), pTropa->DarMapa());
    if (!acceso) {
        return false;
    }
    // A stair of another section has to be reached along the walls first, which BajarPorAcceso
    // plans. On the troop's own section the passage alone will do, and its null wall marks it as a
    // way down.
    if (acceso->muralla != salida.pMuralla) {
        BajarPorAcceso(inicio, meta, *acceso);
    } else {
        InsertarPaso(*acceso, acceso->puntoA, acceso->puntoB, nullptr, 1, meta);
    }
    return true;
}

// Walks along the walls to an access and then goes down through it, all placed before meta.
void CMovimientoTropa::BajarPorAcceso(TNodoTramo* inicio, TNodoTramo* meta,
                                      const TAccesoMuralla& acceso) {
    // The passage first carries the access's wall, because TramoAlongMurallas takes its goal from
    // the pMuralla of the node it is given. That wall may be cleared only after the call: with
    // null there no chain would be built, and with the wall left in place TratarPaso would climb
    // instead of descending.
    TNodoTramo* paso =
        InsertarPaso(acceso, acceso.puntoA, acceso.puntoB, acceso.muralla, 0, meta);
    if (!paso) {
        return;
    }
    TramoAlongMurallas(inicio, paso);
    nFlags |= FLAG_MOVIMIENTO_TRAMO_ENCONTRADO;
    // A way down: the passage leaves the wall.
    paso->elemento->pMuralla = nullptr;
    paso->elemento->bTramoCerrado = 1;
}

// Joins two places on the walls: the chain of sections between them, a last section up to the
// goal, and a run-out past it when the goal is near a wall's end. It always returns true, even
// when parts of this could not be built.
bool CMovimientoTropa::TramoAlongMurallas(TNodoTramo* inicio, TNodoTramo* meta) {
    CMuralla* a = inicio->elemento->pMuralla;
    CMuralla* b = meta->elemento->pMuralla;
    meta->elemento->bTramoCerrado = 1;
    nFlags |= FLAG_MOVIMIENTO_TRAMO_ENCONTRADO;
    if (a != b) {
        CListaTramos cadena;
        (void)cadena.Init();
        TramosCadenaMurallas(a, b, &cadena);
        // Counted before the insertion, which moves the sections out of the chain.
        const bool unaSola = cadena.DarNumElementos() == 1;
        InsertarListaAntes(&cadena, meta);
        // From a gate to the plain section it joins the chain's section is the whole way.
        if (unaSola && a && b && a->tipo == MURALLA_PUERTA && b->tipo != MURALLA_PUERTA &&
            a->BuscarUnionCon(b)) {
            return true;
        }
    }
    // A gate is a goal in itself: the chain that reaches it is the whole way, with no point along
    // a joint to aim for.
    if (!b || b->tipo == MURALLA_PUERTA) {
        return true;
    }
    TTramoRuta* tramo = UltimoTramoMurallas(inicio, meta);
    if (!tramo) {
        return true;
    }
    // The section is passed by address because it may be freed and replaced, and the replacement
    // can be null. From here to the insertion it belongs to this method, hence the delete when it
    // does not get into the list.
    const float resto = AlargarCarrera(&tramo, meta->elemento->vInicio);
    if (!tramo || !lTramos.InsertarAntes(tramo, meta)) {
        delete tramo;
        return true;
    }
    AnyadirCarrera(meta, resto);
    return true;
}

// Makes the section that ends at the point of the goal's wall nearest to the goal. The caller owns
// it until it is inserted; null when no joint fits.
TTramoRuta* CMovimientoTropa::UltimoTramoMurallas(TNodoTramo* inicio, TNodoTramo* meta) {
    CMuralla* a = inicio->elemento->pMuralla;
    CMuralla* b = meta->elemento->pMuralla;
    const TVector2D& objetivo = meta->elemento->vInicio;
    CSegmentoMuralla* h = nullptr;
    TVector2D desde;
    if (a == b) {
        h = PrimeraRecta(*b);
        if (!h) {
            return nullptr;
        }
        const TVector2D p = h->DarPuntoCercano(objetivo);
        // The sign of the product tells which way the troop walks along the joint, and the section
        // starts from the end behind it rather than at the troop. On a joint from x = 0 (A) to x =
        // 10 (B), a troop at 6 with its goal at 2 gives -4 * 10 < 0, so the section runs from B at
        // 10 to 2.
        const bool haciaA = p.Diferencia(inicio->elemento->vInicio)
                                .ProductoEscalar(h->extremoB.Diferencia(h->extremoA)) < 0.0f;
        desde = haciaA ? h->extremoB : h->extremoA;
    } else {
        // The section before meta is the last of the chain, or inicio when the chain came out
        // empty.
        const TTramoRuta& anterior = *meta->anterior->elemento;
        CSegmentoMuralla* k = anterior.pUnion;
        if (k) {
            // Prefers a straight joint of the goal's wall that meets the previous joint, trying
            // its B end before its A end; failing both, it stays on the previous joint.
            h = RectaDe(k->segmentosEnB, b);
            h = h ? h : RectaDe(k->segmentosEnA, b);
            h = h ? h : k;
        } else {
            h = PrimeraRecta(*b);
        }
        if (!h) {
            return nullptr;
        }
        desde = anterior.vFin;
    }
    TTramoRuta* tramo = CrearTramoUnion(h, desde, h->DarPuntoCercano(objetivo));
    // The joint may be the previous one, which can belong to another section, so the goal's wall
    // is set over the joint's.
    if (tramo && tramo->nTipo == TRAMO_RECTO) {
        tramo->pMuralla = b;
    }
    return tramo;
}

// Gives the rows room beyond a goal near the end of a wall. It replaces the section by one that
// runs to the end of a joint and returns how much of kCarrera is still to be laid out. Zero leaves
// the section as it was, or means nothing is left over; the result can also be negative, which
// AnyadirCarrera takes as nothing to do.
float CMovimientoTropa::AlargarCarrera(TTramoRuta** tramo, const TVector2D& punto) {
    TTramoRuta& actual = **tramo;
    const CMapaLogico* mapa = pTropa->DarMapa();
    // Probes the point 5 units past the section's end. While there is still wall there, the rows
    // have room and nothing changes.
    const TVector2D sonda = actual.vFin.Sumar(actual.vDireccion.Escalar(kCarrera));
    if (!actual.pUnion || !mapa || mapa->DarMurallaEnPunto(sonda, false)) {
        return 0.0f;
    }
    CMuralla* muralla = actual.pMuralla;
    CSegmentoMuralla* union_ = actual.pUnion;
    TTramoRuta* nuevo = nullptr;
    float resto = 0.0f;
    if (muralla && muralla->segmentos.DarNumElementos() > 1) {
        CSegmentoMuralla* esquina = PrimeraEsquina(*muralla);
        if (!esquina) {
            return 0.0f;
        }
        // On a section of several joints the first corner is walked whole, and its length is taken
        // off the run. With a radius of 2 and a quarter turn the arc is about 3.14, which leaves
        // about 1.86.
        nuevo = CrearTramoUnion(esquina, actual.vInicio, OtroExtremo(*esquina, actual.vInicio));
        resto = kCarrera - LongitudUnion(*esquina);
    } else {
        // With a single joint the section is stretched to the far end. The part beyond the goal
        // counts as run: a goal 2 units from that end leaves 3 for the joints that follow.
        const TVector2D q = OtroExtremo(*union_, actual.vInicio);
        resto = kCarrera - std::sqrt(DistanciaPlano2(punto, q));
        nuevo = CrearTramoUnion(union_, actual.vInicio, q);
        if (nuevo && nuevo->nTipo == TRAMO_RECTO) {
            nuevo->pMuralla = muralla;
        }
    }
    // actual refers into this section, so it can be freed only after its last use above.
    delete *tramo;
    *tramo = nuevo;
    return resto;
}

// Lays the rest of the run-out joint by joint between the last section and meta. Each new section
// becomes meta->anterior, from which the next pass starts. With 3 left, a corner of 1.2 leaves
// 1.8, and a straight of at least 1.8 is then cut at that length and ends the run.
void CMovimientoTropa::AnyadirCarrera(TNodoTramo* meta, float resto) {
    while (resto > 0.0f) {
        const TTramoRuta& ultimo = *meta->anterior->elemento;
        const CSegmentoMuralla* union_ = ultimo.pUnion;
        if (!union_) {
            return;
        }
        const TVector2D e = ultimo.vFin;
        CSegmentoMuralla* siguiente = UnionCarrera(UnionesEn(*union_, e, kMismaUnion), resto);
        if (!siguiente) {
            return;
        }
        const bool desdeA = MismoPunto(siguiente->extremoA, e, kMismaUnion);
        const TVector2D inicio = desdeA ? siguiente->extremoA : siguiente->extremoB;
        TVector2D fin = desdeA ? siguiente->extremoB : siguiente->extremoA;
        const float longitud = LongitudUnion(*siguiente);
        // UnionCarrera returns a straight joint only when the rest fits on it, so this cut is
        // where a run over a straight ends. A corner is never cut, even when it is longer than the
        // rest.
        if (siguiente->tipo == kUnionRecta && resto <= longitud) {
            fin = Adelantar(inicio, fin, resto);
        }
        resto = resto > longitud ? resto - longitud : 0.0f;
        TTramoRuta* tramo = CrearTramoUnion(siguiente, inicio, fin);
        if (!tramo) {
            return;
        }
        // Marks the section as run-out, which lies past the goal.
        tramo->bSaltar = 1;
        if (!lTramos.InsertarAntes(tramo, meta)) {
            delete tramo;
            return;
        }
    }
}

// --- chains of wall sections ---

void CMovimientoTropa::TramosCadenaMurallas(CMuralla* a, CMuralla* b, CListaTramos* salida) {
    // Turns the wall search's steps into route sections. The output is emptied first and stays
    // empty when a wall is missing or no route joins the two, so callers can test its count. In
    // the loop, p is the point reached along the joints and u the last joint used, null until the
    // first one.
    VaciarLista(salida);
    CBuscadorRutaMuralla buscador;
    (void)buscador.Init(pTropa->DarMapa());
    CListaPasosMuralla pasos;
    (void)pasos.Init();
    if (!a || !b || !buscador.Buscar(a, b, TVector2D(), &pasos)) {
        return;
    }
    TVector2D p;
    CSegmentoMuralla* u = nullptr;
    for (const TNodoLista<TPasoRutaMuralla>* nodo = pasos.DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        const TPasoRutaMuralla& paso = nodo->elemento;
        if (!paso.acceso) {
            CSegmentoMuralla* encajada = nullptr;
            bool haciaA = false;
            for (int i = 0; i < paso.desde->segmentos.DarNumElementos(); i++) {
                CSegmentoMuralla* h = paso.desde->segmentos[i];
                // A joint fits a step when it leads to another wall at the step's point and, after
                // the first step, when its other end lies where the chain has got to. porA means
                // it is walked from B to A, porB the reverse.
                const bool porA = h->murallaEnA && MismoPunto(h->extremoA, paso.punto, kMismaUnion) &&
                                  (!u || MismoPunto(h->extremoB, p, kMismaUnion));
                const bool porB = h->murallaEnB && MismoPunto(h->extremoB, paso.punto, kMismaUnion) &&
                                  (!u || MismoPunto(h->extremoA, p, kMismaUnion));
                if (!porA && !porB) {
                    continue;
                }
                // The search goes on after a match, so the last fitting joint wins; only a corner
                // met while the chain is still empty ends it. When both directions fit, the walk
                // goes from A to B.
                encajada = h;
                haciaA = !porB;
                if (h->tipo == kUnionEsquina && salida->DarNumElementos() == 0) {
                    break;
                }
            }
            // A step no joint fits is passed over.
            if (!encajada) {
                continue;
            }
            AnyadirA(salida, haciaA ? CrearTramoUnion(encajada, encajada->extremoB,
                                                      encajada->extremoA)
                                    : CrearTramoUnion(encajada, encajada->extremoA,
                                                      encajada->extremoB));
            p = paso.punto;
            u = encajada;
            continue;
        }
        const TAccesoMuralla& acceso = *paso.acceso;
        CSegmentoMuralla* h = nullptr;
        // A step through an access first walks the first straight joint that touches the point
        // reached. At the start of the chain, where there is no such point yet, any straight joint
        // will do and the walk begins at its A end.
        for (int i = 0; i < paso.desde->segmentos.DarNumElementos() && !h; i++) {
            CSegmentoMuralla* candidata = paso.desde->segmentos[i];
            if (candidata->tipo == kUnionRecta &&
                (!u || MismoPunto(candidata->extremoA, p, kMismaUnion) ||
                 MismoPunto(candidata->extremoB, p, kMismaUnion))) {
                h = candidata;
            }
        }
        if (h) {
            if (!u) {
                p = h->extremoA;
            }
            AnyadirA(salida, CrearTramoUnion(h, p, OtroExtremo(*h, p)));
        }
        // The passage carries the wall it leads to, so that TratarPaso takes it as a way up and
        // not as a descent.
        TTramoRuta* tramo = CrearTramo(TRAMO_PASO, acceso.puntoA, acceso.puntoB);
        if (tramo) {
            tramo->pMuralla = paso.hasta;
            tramo->nAccion = acceso.tipo;
            tramo->nIdEntrada = acceso.handle;
            tramo->nIdEstructura = acceso.extra;
            tramo->bTramoCerrado = 1;
        }
        AnyadirA(salida, tramo);
    }
}

// --- passages ---

bool CMovimientoTropa::PasarPaso() {
    // True once the passage is behind the troop and the next leg has been asked for. A pending
    // passage returns false without stopping, so it stays the current section and can be tried
    // again.
    const TResultadoPaso resultado = TratarPaso(*pTramoActual->elemento);
    if (resultado == PASO_PARAR) {
        Parar();
        return false;
    }
    if (resultado == PASO_HECHO) {
        (void)PlanificarTramo();
    }
    return resultado == PASO_HECHO;
}

CMovimientoTropa::TResultadoPaso CMovimientoTropa::TratarPaso(const TTramoRuta& paso) {
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    // This test also protects Subir, which uses the unit definition and its wall formation without
    // checking them.
    if (paso.pMuralla && !(tipo && tipo->DarFormacionMuralla())) {
        return PASO_PARAR;
    }
    switch (paso.nAccion) {
        case ACCESO_ESCALA: {
            CMundo* mundo = pTropa->DarMundo();
            // The ladder may have gone, or have no life left as this player sees it, since the
            // route was planned. A passage of kind 0 has no such structure to look up.
            CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(paso.nIdEstructura)
                                : nullptr;
            const CEstructura* escala = ente ? ente->ComoEstructura() : nullptr;
            if (!escala || escala->DarVidaVista(DarJugador()) <= 0) {
                return PASO_PARAR;
            }
            return paso.pMuralla ? Subir(paso) : Descender(paso);
        }
        case 0:
            return paso.pMuralla ? Subir(paso) : Descender(paso);
        case ACCESO_TORRE_ASEDIO:
            // Carriers do not take troops aboard yet: boarding stops the movement.
            return PASO_PARAR;
        default:
            return PASO_HECHO;
    }
}

// With a ladder the descent takes two calls. The first takes the troop off the wall, writes its
// handle on the ladder and returns pending; the second finds pMuralla null, frees the ladder with
// -1 and reports it done. Without a ladder one call is enough.
CMovimientoTropa::TResultadoPaso CMovimientoTropa::Descender(const TTramoRuta& paso) {
    CEscalaMuralla* escala = BuscarEscalaMuralla(pTropa->DarMundo(), paso.nIdEstructura);
    if (!pMuralla) {
        if (escala) {
            escala->PonerTropa(-1);
        }
        return PASO_HECHO;
    }
    // Another troop holds the ladder. This one waits on the wall with its units at rest, and
    // nothing about its place changes yet.
    if (escala && escala->DarIdTropa() != -1) {
        PonerReposoUnidades();
        bPausado = 1;
        return PASO_PENDIENTE;
    }
    PonerMuralla(nullptr);
    pUnionMuralla = nullptr;
    if (escala) {
        escala->PonerTropa(pTropa->DarHandle());
    }
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    pTropa->DarControl().PonerFormacion(tipo ? tipo->formacionEstandar : nullptr, false);
    pTropa->Colocar(paso.vFin, true);
    const TNodoTramo* siguiente = pTramoActual->siguiente;
    // Turns the troop towards the section that follows. On the last section it keeps its
    // orientation.
    if (siguiente) {
        const TVector2D& direccion = siguiente->elemento->vDireccion;
        pTropa->PonerOrientacion(std::atan2(direccion.z, direccion.x), true);
    }
    pTropa->DarControl().Formar(false);
    return escala ? PASO_PENDIENTE : PASO_HECHO;
}

// Takes the troop up onto the wall of the passage. PASO_HECHO does not mean that it climbed: a
// full gate, a successful exchange or a ladder in use also end the passage, with no placement
// here.
CMovimientoTropa::TResultadoPaso CMovimientoTropa::Subir(const TTramoRuta& paso) {
    CMuralla* muralla = paso.pMuralla;
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    const CDefFormacion* estandar = tipo->formacionEstandar;
    const CDefFormacion* deMuralla = tipo->DarFormacionMuralla();
    if (muralla->tipo == MURALLA_PUERTA) {
        // A troop whose standard formation holds a single unit skips the room test.
        if (estandar && estandar->maximoUnidades > 1 && !PuedeSubirAPuerta(muralla)) {
            return PASO_HECHO;
        }
        const TVector3 centro = muralla->DarCentro();
        ColocarEnMuralla(muralla, CrearVector2D(centro.x, centro.z));
        RepartirEnMuralla();
        return PASO_HECHO;
    }
    TVector2D punto = paso.vFin;
    muralla->DarPuntoCercano(&punto, paso.fAngulo);
    // When the exchange succeeds, the split and the placement below must not run.
    if (estandar && estandar->maximoUnidades != 1 && Intercambiar(punto, true)) {
        return PASO_HECHO;
    }
    const CEscalaMuralla* escala = BuscarEscalaMuralla(pTropa->DarMundo(), paso.nIdEstructura);
    if (escala && escala->DarIdTropa() != -1) {
        return PASO_HECHO;
    }
    // The wall formation may hold fewer units than the troop has: 30 units and room for 20 split
    // off 10. Those return to the standard formation, and the split comes before the placement so
    // that the wall formation is not overfilled.
    const int32_t sobran = pTropa->DarUnidades().DarNumElementos() - deMuralla->maximoUnidades;
    if (sobran > 0) {
        if (CTropa* resto = pTropa->DarControl().Dividir(sobran, false, false, false, true)) {
            resto->DarControl().PonerFormacion(estandar, false);
            resto->DarControl().Formar(false);
        }
    }
    ColocarEnMuralla(muralla, punto);
    return PASO_HECHO;
}

// A gate has room when this troop could merge with each allied troop already on it: same unit
// definition, and both sizes together within the standard formation. With 20 units here, 15 there
// and a maximum of 30, the answer is false. Each occupant is tested alone against this troop;
// RepartirEnMuralla tests again as the units move.
bool CMovimientoTropa::PuedeSubirAPuerta(const CMuralla* puerta) const {
    const int32_t propias = pTropa->DarUnidades().DarNumElementos();
    CMundo* mundo = pTropa->DarMundo();
    for (int i = 0; mundo && i < puerta->ocupantes.DarNumElementos(); i++) {
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(puerta->ocupantes[i]);
        const CTropa* otra = ente ? ente->ComoTropa() : nullptr;
        // Handles that no longer name a troop, this troop itself and troops that are not allied do
        // not count against the room.
        if (!otra || otra == pTropa ||
            !CivilizacionesAliadas(pTropa->DarCivilizacion(), otra->DarCivilizacion())) {
            continue;
        }
        const CDefFormacion* suya =
            otra->DarDefUnidad() ? otra->DarDefUnidad()->formacionEstandar : nullptr;
        const bool caben = otra->DarDefUnidad() == pTropa->DarDefUnidad() && suya &&
                           suya->maximoUnidades >=
                               propias + otra->DarUnidades().DarNumElementos();
        if (!caben) {
            return false;
        }
    }
    return true;
}

// The unit definition must exist and have a wall formation. The formation is set before the places
// are assigned, and both before the troop is moved and formed up. The joint is cleared because the
// old one does not belong to the new wall.
void CMovimientoTropa::ColocarEnMuralla(CMuralla* muralla, const TVector2D& punto) {
    pUnionMuralla = nullptr;
    PonerMuralla(muralla);
    pTropa->DarControl().PonerFormacion(pTropa->DarDefUnidad()->DarFormacionMuralla(), false);
    pTropa->AsignarPuestos();
    // On a gate the troop stands at the section's centre and its places go with it.
    pTropa->Colocar(punto, muralla->tipo == MURALLA_PUERTA);
    pTropa->DarControl().Formar(false);
}

// Draws the units of the other troops on the wall into this one, as long as they are of the same
// kind and fit.
void CMovimientoTropa::RepartirEnMuralla() {
    CMundo* mundo = pTropa->DarMundo();
    if (!pMuralla || !mundo) {
        return;
    }
    // The list changes while soldiers move: walk a copy of the ids.
    CVectorDinamico<int32_t> ocupantes;
    for (int i = 0; i < pMuralla->ocupantes.DarNumElementos(); i++) {
        // When the copy cannot be completed no unit is moved.
        if (ocupantes.Insertar(pMuralla->ocupantes[i], -1) != 0) {
            return;
        }
    }
    for (int i = 0; i < ocupantes.DarNumElementos(); i++) {
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(ocupantes[i]);
        CTropa* otra = ente ? ente->ComoTropa() : nullptr;
        const CDefFormacion* estandar =
            pTropa->DarDefUnidad() ? pTropa->DarDefUnidad()->formacionEstandar : nullptr;
        // The sizes are read afresh on every pass, so the total stays within the maximum. Starting
        // from 10 with a maximum of 30, a troop of 15 brings it to 25 and a following troop of 10
        // is then left as it is.
        if (!otra || otra == pTropa || otra->DarDefUnidad() != pTropa->DarDefUnidad() ||
            !estandar ||
            estandar->maximoUnidades < pTropa->DarUnidades().DarNumElementos() +
                                           otra->DarUnidades().DarNumElementos()) {
            continue;
        }
        otra->TransferirUnidades(otra->DarUnidades().DarNumElementos(), pTropa);
    }
}

// --- rows on the wall ---

void CMovimientoTropa::DarUnionesRuta(CLista<CSegmentoMuralla*>* uniones) const {
    // Collects the joints of the route from the current section on. Stops are passed over, but the
    // first other section without a joint ends the list, so it does not reach beyond the point
    // where the route leaves the walls.
    for (const TNodoTramo* nodo = pTramoActual; nodo; nodo = nodo->siguiente) {
        const TTramoRuta& tramo = *nodo->elemento;
        if (tramo.nTipo == TRAMO_PARADA) {
            continue;
        }
        if (!tramo.pUnion || !uniones->Anyadir(tramo.pUnion)) {
            return;
        }
    }
}

// Lists the joints on which the rows can stand, in order from behind the troop to ahead of it, and
// returns the index of j0 in that list. The body's current section must lie on j0, so that the
// route's joints start with it.
int32_t CMovimientoTropa::DarUnionesAlrededor(CSegmentoMuralla* j0,
                                              CLista<CSegmentoMuralla*>* uniones) const {
    DarUnionesRuta(uniones);
    TVector2D adelante = j0->extremoA;
    if (j0->tipo == kUnionRecta) {
        const TVector2D& direccion = pTramoActual->elemento->vDireccion;
        // On a straight joint, forward is the end towards which the current section runs.
        const bool haciaB =
            j0->extremoB.Diferencia(j0->extremoA).ProductoEscalar(direccion) >= 0.0f;
        adelante = haciaB ? j0->extremoB : j0->extremoA;
    } else if (uniones->DarNumElementos() > 1) {
        // A corner runs on towards the joint the route takes next; with none, its first end.
        const CSegmentoMuralla* segunda = uniones->DarCabeza()->siguiente->elemento;
        const bool tocaB = MismoPunto(segunda->extremoA, j0->extremoB, kMismo) ||
                           MismoPunto(segunda->extremoB, j0->extremoB, kMismo);
        adelante = tocaB ? j0->extremoB : j0->extremoA;
    }
    int32_t detras = 0;
    // The walk backwards leaves j0 by the end opposite to the one ahead.
    TPasoUnion paso{j0, MismoPunto(adelante, j0->extremoA, kMismo) ? j0->extremoB : j0->extremoA};
    for (; detras < kUnionesAlrededor; detras++) {
        paso = SiguienteUnion(*paso.union_, paso.libre);
        // Each joint goes in at the head, so the farthest ends up first. With two found behind,
        // the list starts with the farther, then the nearer, then j0 at index 2, which is the
        // value returned.
        if (!paso.union_ || !uniones->InsertarAntes(paso.union_, uniones->DarCabeza())) {
            break;
        }
    }
    // Few joints behind are made up for ahead: none behind gives three ahead, one gives two, and
    // two or three give none.
    const int32_t delante = detras == 0 ? kUnionesAlrededor : detras == 1 ? 2 : 0;
    paso = TPasoUnion{j0, adelante};
    for (int32_t i = 0; i < delante; i++) {
        const TPasoUnion siguiente = SiguienteUnion(*paso.union_, paso.libre);
        // When the walk finds no further joint, paso stays where it is and the remaining passes
        // add nothing.
        if (siguiente.union_ && uniones->Anyadir(siguiente.union_)) {
            paso = siguiente;
        }
    }
    return detras;
}

// Lays the troop's rows out again along the joints around its current one and gives each a section
// of the route.
void CMovimientoTropa::ReplanificarDesdeMuralla() {
    CSegmentoMuralla* j0 = pTramoActual ? pTramoActual->elemento->pUnion : nullptr;
    // Without a joint under the body the rows keep their sections.
    if (!j0) {
        return;
    }
    // The body's joint and wall are brought into line with its section first, because the methods
    // called below read them.
    pUnionMuralla = j0;
    PonerMuralla(j0->muralla);
    CLista<CSegmentoMuralla*> uniones;
    (void)uniones.Init();
    const int32_t indice = DarUnionesAlrededor(j0, &uniones);
    // On a straight joint the rows are laid out from the point nearest to the troop, on a corner
    // from a point an eighth of a turn round.
    const TVector2D punto = j0->tipo == kUnionRecta ? j0->DarPuntoCercano(pTropa->DarPosicion2D())
                                                    : j0->RotarAlrededor(kGiroEsquina);
    // The rows must be on their joints before AsignarTramosFilasMuralla, which matches rows to
    // sections by joint.
    pTropa->DistribuirFilasEnMuralla(punto, uniones, indice);
    pTropa->AsignarPuestos();
    PrepararTramoFila(-1);
    AsignarTramosFilasMuralla();
}

// Gives each row a section of the route. Rows may stand on walls the route does not touch, so
// sections leading from those walls are added to the route where needed.
void CMovimientoTropa::AsignarTramosFilasMuralla() {
    const int32_t n = pTropa->DarNumFilas();
    if (n == 1) {
        CFilaFormacion* fila = pTropa->DarFila(0);
        fila->PonerNodoTramo(pTramoActual);
        fila->PonerUnionMuralla(pUnionMuralla);
        PrepararTramoFila(0);
        return;
    }
    if (n < 2) {
        return;
    }
    const CSegmentoMuralla* primera = pTropa->DarFila(0)->DarUnionMuralla();
    const CSegmentoMuralla* ultima = pTropa->DarFila(n - 1)->DarUnionMuralla();
    bool conPrimera = false;
    bool conUltima = false;
    // Looks for the walls of the first and the last row anywhere in the route. When both are
    // there, no section needs to be added.
    for (const TNodoTramo* nodo = lTramos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CMuralla* muralla = nodo->elemento->pMuralla;
        conPrimera = conPrimera || (primera && muralla == primera->muralla);
        conUltima = conUltima || (ultima && muralla == ultima->muralla);
    }
    if (!conPrimera || !conUltima) {
        // The half of the troop that is off the route is chained on from the middle outwards. With
        // 5 rows and only the first on the route, rows 3 and 4 are chained and rows 2, 1 and 0
        // look for their joint ahead; otherwise rows 1 and 0 are chained and 2, 3 and 4 look.
        const int32_t h = n / 2;
        if (conPrimera) {
            EncadenarFilas(h + 1, n);
            for (int32_t f = h; f >= 0; f--) {
                TomarTramoDeUnion(f);
            }
        } else {
            EncadenarFilas(h - 1, -1);
            for (int32_t f = h; f < n; f++) {
                TomarTramoDeUnion(f);
            }
        }
    }
    AsignarTramoPropioFilas();
}

// Extends the front of the route back to rows that stand on other walls. The rows run from desde
// up to but not including hasta, in either direction, and equal bounds do nothing. The body must
// have a current section, which is where the chain starts.
void CMovimientoTropa::EncadenarFilas(int32_t desde, int32_t hasta) {
    const int32_t paso = desde < hasta ? 1 : -1;
    TNodoTramo* r = pTramoActual;
    for (int32_t f = desde; f != hasta; f += paso) {
        CFilaFormacion* fila = pTropa->DarFila(f);
        CSegmentoMuralla* k = fila->DarUnionMuralla();
        if (k && k->muralla != r->elemento->pMuralla) {
            // The added section has to end where r begins, so that the row walks from its own
            // joint straight into the route. A joint that touches that point is walked towards it;
            // otherwise a chain of walls bridges the gap.
            const TVector2D o = r->elemento->vInicio;
            CListaTramos delante;
            (void)delante.Init();
            if (MismoPunto(k->extremoA, o, kMismaUnion)) {
                AnyadirA(&delante, CrearTramoUnion(k, k->extremoB, o));
            } else if (MismoPunto(k->extremoB, o, kMismaUnion)) {
                AnyadirA(&delante, CrearTramoUnion(k, k->extremoA, o));
            } else {
                TramosCadenaMurallas(k->muralla, r->elemento->pMuralla, &delante);
            }
            // r moves to the first added section, so the next row out is joined to this one's.
            // When nothing could be inserted, r stays and the row shares it.
            if (TNodoTramo* primero = InsertarListaAntes(&delante, r)) {
                r = primero;
            }
        }
        fila->PonerNodoTramo(r);
        PrepararTramoFila(f);
    }
}

// The first section on the joint, searched forwards or backwards. A stop ends the search, so a row
// is not given a section on the other side of one.
TNodoTramo* CMovimientoTropa::BuscarTramoConUnion(TNodoTramo* desde,
                                                  const CSegmentoMuralla* union_,
                                                  bool atras) const {
    for (TNodoTramo* nodo = desde; nodo && nodo->elemento->nTipo != TRAMO_PARADA;
         nodo = atras ? nodo->anterior : nodo->siguiente) {
        if (nodo->elemento->pUnion == union_) {
            return nodo;
        }
    }
    return nullptr;
}

// A row already on the body's joint keeps its section. Others take the first section ahead with
// their joint; when there is none nothing changes, and AsignarTramoPropioFilas deals with the row
// afterwards.
void CMovimientoTropa::TomarTramoDeUnion(int32_t f) {
    CFilaFormacion* fila = pTropa->DarFila(f);
    const TNodoTramo* suyo = fila->DarNodoTramo();
    if (suyo && suyo->elemento->pUnion == pTramoActual->elemento->pUnion) {
        return;
    }
    if (TNodoTramo* nodo = BuscarTramoConUnion(pTramoActual, fila->DarUnionMuralla(), false)) {
        fila->PonerNodoTramo(nodo);
        PrepararTramoFila(f);
    }
}

// The last pass over all rows: each ends on a section of its own joint, or on none when the route
// has no such section within reach.
void CMovimientoTropa::AsignarTramoPropioFilas() {
    for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
        CFilaFormacion* fila = pTropa->DarFila(f);
        fila->PonerTerminada(false);
        const CSegmentoMuralla* union_ = fila->DarUnionMuralla();
        const TNodoTramo* suyo = fila->DarNodoTramo();
        if (!suyo || suyo->elemento->pUnion != union_) {
            // Ahead of the body first, then back from the section before it, since the rows behind
            // may still be on joints the body has already left.
            TNodoTramo* nodo = BuscarTramoConUnion(pTramoActual, union_, false);
            if (!nodo && pTramoActual) {
                nodo = BuscarTramoConUnion(pTramoActual->anterior, union_, true);
            }
            fila->PonerNodoTramo(nodo);
            // The row's progress belonged to its former section, so the straight or the turn is
            // started anew. A row that keeps its section keeps its progress.
            if (nodo && nodo->elemento->nTipo == TRAMO_RECTO) {
                fila->IniciarRecto(true);
            } else if (nodo && nodo->elemento->nTipo == TRAMO_GIRO) {
                fila->IniciarGiro();
            }
        }
        PrepararTramoFila(f);
    }
}

// Rows are matched by the wall their joint belongs to, not by a single joint.
bool CMovimientoTropa::HayFilaEnUnion(const CMuralla* muralla) const {
    for (int32_t f = 0; f < pTropa->DarNumFilas(); f++) {
        const CSegmentoMuralla* union_ = pTropa->DarFila(f)->DarUnionMuralla();
        if (union_ && union_->muralla == muralla) {
            return true;
        }
    }
    return false;
}

// The row on the given wall beside which the point lies, or -1 when the point is beside rows on
// another wall or beyond the end of the troop. At least two rows are needed, as the tests below
// compare with a neighbour.
int32_t CMovimientoTropa::BuscarFilaEnUnion(const TVector2D& punto,
                                            const CMuralla* muralla) const {
    const int32_t n = pTropa->DarNumFilas();
    if (n < 2) {
        return -1;
    }
    int32_t mejor = -1;
    float mejorDistancia = 0.0f;
    for (int32_t f = 0; f < n; f++) {
        const CFilaFormacion* fila = pTropa->DarFila(f);
        if (!fila->DarUnionMuralla() || fila->DarUnionMuralla()->muralla != muralla) {
            continue;
        }
        const float d = DistanciaPlano2(fila->DarCentro(nullptr), punto);
        if (mejor == -1 || d < mejorDistancia) {
            mejor = f;
            mejorDistancia = d;
        }
    }
    if (mejor == -1) {
        return -1;
    }
    const TVector2D centro = pTropa->DarFila(mejor)->DarCentro(nullptr);
    if (mejor > 0 && mejor < n - 1) {
        // The search above skipped rows on other walls, so the neighbours are measured here
        // whatever wall they stand on. One that is as near or nearer rules the row out.
        for (int32_t vecina : {mejor - 1, mejor + 1}) {
            if (DistanciaPlano2(pTropa->DarFila(vecina)->DarCentro(nullptr), punto) <=
                mejorDistancia) {
                return -1;
            }
        }
        return mejor;
    }
    // An end row has a neighbour on one side only, so the point must not lie on its outer side.
    // With rows at x = 0, 2 and 4, a point at 0.5 gives 0.5 * 2 >= 0 and row 0; a point at -1
    // gives -2, and the answer is -1.
    const int32_t vecina = mejor == 0 ? 1 : n - 2;
    const TVector2D haciaVecina = pTropa->DarFila(vecina)->DarCentro(nullptr).Diferencia(centro);
    return punto.Diferencia(centro).ProductoEscalar(haciaVecina) >= 0.0f ? mejor : -1;
}

// Takes the point of each straight joint nearest to punto and asks which row stands beside it. The
// first joint that yields a row wins, even if a later one is nearer; -1 when none does.
int32_t CMovimientoTropa::BuscarFilaJuntoAMuralla(const CMuralla* muralla,
                                                  const TVector2D& punto) const {
    if (!HayFilaEnUnion(muralla)) {
        return -1;
    }
    for (int i = 0; i < muralla->segmentos.DarNumElementos(); i++) {
        const CSegmentoMuralla* union_ = muralla->segmentos[i];
        if (union_->tipo != kUnionRecta) {
            continue;
        }
        const int32_t fila = BuscarFilaEnUnion(union_->DarPuntoCercano(punto), muralla);
        if (fila != -1) {
            return fila;
        }
    }
    return -1;
}
