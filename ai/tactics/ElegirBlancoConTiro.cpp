/*
 * Picks a target for a ranged troop among the enemy slots it is offered, judging each by what
 * stands on the straight line to it. The obstacles within reach are gathered once as circles on
 * the ground plane. For each slot that can be shot at, the line is intersected with those circles,
 * the hits are walked in order and their weights summed by side. Lines that fail the acceptance
 * rule are dropped and the rest are scored. The outcome is an attack order on the chosen enemy,
 * the present target kept, or a stop when nothing qualifies.
 */
#include "ai/tactics/ElegirBlancoConTiro.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenarListaIA.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/analysis/PosicionamientoCombateDistancia.h"
#include "ai/groups/HuecoEnemigo.h"
#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "map/MapaLogico.h"
#include "structures/Estructura.h"
#include "structures/Puerta.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// A structure on the line weighs this many troop weights in a target's score.
constexpr int32_t kPesoEstructuraTiro = 5;
// What the present target gains in the comparison: the shooter keeps it on a near tie.
constexpr int32_t kBonusObjetivoActual = 3;
// The hits of a line are few; the first growth covers most lines.
constexpr size_t kImpactosIniciales = 10;

// t is the fraction of the line at which the circle is entered, 0 at the shooter and 1 at the
// target. obstaculo points into the caller's obstacle vector, so that vector must not grow or be
// destroyed while the hits are in use.
struct TImpactoTiro {
    float t = 0.0f;
    const TObstaculoTiro* obstaculo = nullptr;
};

float AlcanceTiro(const CTropa* tirador) {
    return DarRangoMaxTropa(tirador) + kMargenAlcanceTiro;
}

int JugadorDe(const CTropa* tropa) {
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    return civilizacion ? civilizacion->DarJugador() : -1;
}

// A gate its player may walk through stops no arrow.
bool EsPuertaAbiertaPara(const CEstructura& estructura, int jugador) {
    // The class code is tested first because the cast to CPuerta is only valid for a gate.
    return estructura.DarClaseEstructura() == kCodigoClasePuerta &&
           static_cast<const CPuerta&>(estructura).EstaAbiertaPara(jugador);
}

// Distance is measured to the troop's centre, so a wide formation whose edge reaches in but whose
// centre lies beyond the reach is left out. A troop standing at or above alturaMaxima is skipped
// too.
void AnyadirTropas(const CTropa* tirador, const CListaEntes& entes, float alcance2,
                   float alturaMaxima, std::vector<TObstaculoTiro>* obstaculos) {
    const TVector2D centro = tirador->DarPosicion2D();
    for (const auto* nodo = entes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEnte* ente = nodo->elemento;
        if (ente == tirador || ente->DarTipo() != TIPO_TROPA ||
            ente->DarPosicion3D().y >= alturaMaxima ||
            DistanciaPlano2(ente->DarPosicion2D(), centro) > alcance2) {
            continue;
        }
        const auto* tropa = static_cast<const CTropa*>(ente);
        // The circle takes half the larger side, whichever way the formation faces: 6 wide by 4
        // deep gives radius 3, stored squared as 9.
        const float radio =
            0.5f * std::max(tropa->DarAnchoFormacion(), tropa->DarFondoFormacion());
        const TVector2D posicion = tropa->DarPosicion2D();
        const bool enemigo =
            SonCivilizacionesEnemigas(tirador->DarCivilizacion(), tropa->DarCivilizacion());
        // A troop that is not hostile counts as friendly. Both trailing flags are 1 for troops and
        // 0 for structures: the walk weighs a troop and goes on past it, while a structure ends
        // the line.
        obstaculos->push_back({posicion.x, posicion.z, radio * radio, tropa->DarHandle(),
                               uint8_t(enemigo ? 1 : 0), 1, 1});
    }
}

// The list must hold structures only, as each element is cast without a type check. A structure
// with no civilization is left out and so blocks nothing.
void AnyadirEstructuras(const CTropa* tirador, const CListaEntes& entes, float alcance2,
                        float alturaMaxima, std::vector<TObstaculoTiro>* obstaculos) {
    const TVector2D centro = tirador->DarPosicion2D();
    const int jugador = JugadorDe(tirador);
    for (const auto* nodo = entes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const auto* estructura = static_cast<const CEstructura*>(nodo->elemento);
        const CCivilizacion* duenya = estructura->DarCivilizacion();
        if (!duenya || estructura->DarPosicion3D().y >= alturaMaxima ||
            DistanciaPlano2(estructura->DarPosicion2D(), centro) > alcance2 ||
            EsPuertaAbiertaPara(*estructura, jugador)) {
            continue;
        }
        const float radio = estructura->DarRadio() + 0.5f;
        const TVector2D posicion = estructura->DarPosicion2D();
        const bool enemiga = SonCivilizacionesEnemigas(duenya, tirador->DarCivilizacion());
        obstaculos->push_back({posicion.x, posicion.z, radio * radio, estructura->DarHandle(),
                               uint8_t(enemiga ? 1 : 0), 0, 0});
    }
}

// Where the segment from desde along d first enters the circle; false when it never does, or
// starts inside it.
bool EntradaEnCirculo(const TVector2D& desde, const TVector2D& d, const TObstaculoTiro& obstaculo,
                      float* t) {
    // Solves |desde + t·d - centre|² = radius² and takes the smaller root, the entry point. From
    // (0,0) to (10,0) with a circle at (5,0) of squared radius 4: a = 100, b = -100, c = 21,
    // discriminant 1600, so t = (100 - 40) / 200 = 0.3, which is x = 3. With the start inside the
    // circle this root is negative, and ImpactosLinea drops it.
    const float a = d.x * d.x + d.z * d.z;
    const float fx = desde.x - obstaculo.x;
    const float fz = desde.z - obstaculo.z;
    const float b = 2.0f * (d.x * fx + d.z * fz);
    const float c = fx * fx + fz * fz - obstaculo.radio2;
    const float discriminante = b * b - 4.0f * a * c;
    // A zero-length line makes a zero, which would divide by zero below.
    if (a <= 0.0f || discriminante < 0.0f) {
        return false;
    }
    *t = (-b - std::sqrt(discriminante)) / (2.0f * a);
    return true;
}

// Every peer sorts the hits alike, so the walk's order is lock-step.
std::vector<TImpactoTiro> ImpactosLinea(const TVector2D& desde, const TVector2D& hasta,
                                        const std::vector<TObstaculoTiro>& obstaculos) {
    const TVector2D d = CrearVector2D(hasta.x - desde.x, hasta.z - desde.z);
    std::vector<TImpactoTiro> impactos;
    impactos.reserve(kImpactosIniciales);
    for (const TObstaculoTiro& obstaculo : obstaculos) {
        float t = 0.0f;
        // Circles entered beyond the target (t above 1) don't count, but the target's own circle
        // does when it is listed, since its near edge comes before its centre at t = 1.
        if (EntradaEnCirculo(desde, d, obstaculo, &t) && t > 0.0f && t <= 1.0f) {
            impactos.push_back({t, &obstaculo});
        }
    }
    OrdenarListaIA(std::span<TImpactoTiro>(impactos),
                   [](const TImpactoTiro& impacto) { return impacto.t; });
    return impactos;
}

// The slot's enemy when the shooter may shoot at it from where it stands.
CEnte* BlancoPosible(const CTropa* tirador, const THuecoEnemigo& hueco, float alcance2) {
    CMundo* mundo = tirador->DarMundo();
    CEnte* enemigo = mundo->DarTablaEntes().BuscarHandle(hueco.idEnemigo);
    // The null test must come first, since the later ones use the enemy. The world isn't checked
    // here: the caller has already done so.
    if (!enemigo || !hueco.visible || !tirador->PuedeAtacar(enemigo) ||
        DistanciaPlano2(enemigo->DarPosicion2D(), tirador->DarPosicion2D()) >= alcance2 ||
        LineaBloqueadaEntreTropas(tirador, enemigo)) {
        return nullptr;
    }
    return enemigo;
}

// At most 5 of friendly weight, no less enemy than friendly weight, something hostile on the
// line, and no friendly building in the way.
bool LineaAceptable(const TCuentaTiro& cuenta) {
    return cuenta.pesoAliado <= kPesoMaximoTropaTiro && cuenta.pesoEnemigo >= cuenta.pesoAliado &&
           (cuenta.pesoEnemigo != 0 || cuenta.estructurasEnemigas != 0) &&
           cuenta.estructurasAliadas == 0;
}

// Enemy weight 4, one hostile structure and friendly weight 2 give 4 + 5 - 2 = 7. An accepted line
// can score 0, for instance 3 against 3, but not less.
int32_t PuntuarLinea(const TCuentaTiro& cuenta) {
    return cuenta.pesoEnemigo + kPesoEstructuraTiro * cuenta.estructurasEnemigas -
           cuenta.pesoAliado;
}

}  // namespace

// Returns true when a target is chosen or the troop may not change its own, and false when there
// is no shooter or world, or no slot qualifies.
bool ElegirBlancoConTiro(const CPosicionamientoCombateDistancia& posicionamiento,
                         const THuecoEnemigo* huecos, int32_t numHuecos) {
    CTropa* tirador = posicionamiento.DarTropa();
    if (!tirador || !tirador->DarMundo()) {
        return false;
    }
    const CComportamientoTropa* comportamiento = tirador->DarComportamiento();
    if (comportamiento && !comportamiento->PuedeCambiarObjetivo()) {
        return true;
    }
    std::vector<TObstaculoTiro> obstaculos;
    // One listing serves every slot, because the obstacles depend on the shooter's position and
    // not on the target.
    ListarObstaculosTiro(tirador, &obstaculos);
    const float alcance = AlcanceTiro(tirador);
    const int32_t actual = posicionamiento.DarObjetivoActual();
    CEnte* mejor = nullptr;
    int32_t mejorPuntos = 0;
    for (int32_t i = 0; huecos && i < numHuecos; ++i) {
        CEnte* enemigo = BlancoPosible(tirador, huecos[i], alcance * alcance);
        if (!enemigo) {
            continue;
        }
        TCuentaTiro cuenta;
        ContarLineaTiro(tirador, tirador->DarPosicion2D(), enemigo->DarPosicion2D(), obstaculos,
                        &cuenta);
        if (!LineaAceptable(cuenta)) {
            continue;
        }
        const int32_t puntos = PuntuarLinea(cuenta);
        const int32_t bonus = enemigo->DarHandle() == actual ? kBonusObjetivoActual : 0;
        if (!mejor || puntos + bonus > mejorPuntos) {
            mejor = enemigo;
            mejorPuntos = puntos;
        }
    }
    if (mejor) {
        // The attack order is given only for a new target, so a repeated choice doesn't order the
        // same attack again.
        if (mejor->DarHandle() != actual) {
            (void)tirador->OrdenAtacar(mejor, 0, 0);
        }
        return true;
    }
    // With no acceptable line the troop drops the target it had instead of shooting through
    // friends. Null huecos also ends up here.
    if (TieneObjetivoTropa(tirador)) {
        DetenerTropa(tirador);
    }
    return false;
}

void ListarObstaculosTiro(const CTropa* tirador, std::vector<TObstaculoTiro>* obstaculos) {
    // Cleared before the world check, so a null shooter leaves an empty list and not the previous
    // one.
    obstaculos->clear();
    CMundo* mundo = tirador ? tirador->DarMundo() : nullptr;
    if (!mundo) {
        return;
    }
    CMapaLogico& mapa = mundo->DarMapa();
    const float alcance = AlcanceTiro(tirador);
    const float alturaMaxima = tirador->DarPosicion3D().y + kMargenAlturaTiro;
    TCasilla casilla;
    CasillaDePunto(tirador->DarPosicion2D(), &casilla);
    // The sector squares cover the reach: the distance tests below do the rest.
    CListaEntes tropas;
    mapa.BuscarTropasEnRadioCasilla(casilla, &tropas, alcance);
    CListaEntes estructuras;
    mapa.BuscarEstructurasEnRadioCasilla(casilla, &estructuras, JugadorDe(tirador), alcance);
    // An upper bound: the filters below only discard entries.
    obstaculos->reserve(size_t(tropas.DarNumElementos() + estructuras.DarNumElementos()));
    AnyadirTropas(tirador, tropas, alcance * alcance, alturaMaxima, obstaculos);
    AnyadirEstructuras(tirador, estructuras, alcance * alcance, alturaMaxima, obstaculos);
}

void ContarLineaTiro(const CTropa* tirador, const TVector2D& desde, const TVector2D& hasta,
                     const std::vector<TObstaculoTiro>& obstaculos, TCuentaTiro* cuenta) {
    *cuenta = TCuentaTiro();
    CMundo* mundo = tirador ? tirador->DarMundo() : nullptr;
    if (!mundo) {
        return;
    }
    const CEnte* estructura = nullptr;
    for (const TImpactoTiro& impacto : ImpactosLinea(desde, hasta, obstaculos)) {
        const TObstaculoTiro& obstaculo = *impacto.obstaculo;
        if (obstaculo.tropa) {
            // The list holds handles, so the troop is looked up again and one that is gone weighs
            // 0. The cap equals the friendly limit in LineaAceptable: with 5, a lone friendly
            // formation of 12 weighs 5 and stays within it, while two of 3 weigh 6 and reject the
            // line.
            const CTropa* tropa = BuscarTropaViva(mundo, obstaculo.id);
            const int32_t peso =
                tropa ? std::min(tropa->DarNumUnidadesFormacion(), kPesoMaximoTropaTiro) : 0;
            (obstaculo.enemigo ? cuenta->pesoEnemigo : cuenta->pesoAliado) += peso;
        } else {
            const CEnte* ente = mundo->DarTablaEntes().BuscarHandle(obstaculo.id);
            estructura = ente && ente->DarTipo() == TIPO_EA ? ente : estructura;
        }
        // Since a structure ends the walk, at most one is counted per line and nothing behind it
        // weighs. A friendly building at t = 0.4 hides an enemy at 0.9, and the line is rejected.
        if (!obstaculo.atraviesa) {
            break;
        }
    }
    // The side is judged from the structure's present owner, not from the flag stored in the list.
    // It stays null when the handle no longer finds a structure, although the line still ended
    // there.
    if (estructura) {
        const bool enemiga =
            SonCivilizacionesEnemigas(estructura->DarCivilizacion(), tirador->DarCivilizacion());
        (enemiga ? cuenta->estructurasEnemigas : cuenta->estructurasAliadas)++;
    }
}
