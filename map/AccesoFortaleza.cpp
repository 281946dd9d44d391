/*
 * Answers how a troop gets into, out of or around a fortress, and estimates the length of the way.
 * DistanciaAccesoFortaleza finds which ends lie in a fortress and picks the matching estimate.
 * Crossing the boundary goes through BuscarAccesoFortaleza, which weighs the nearest passable gate
 * against the nearest assault access, while a change of level inside goes through
 * SalidaMasCercana. A distance of 0 is also the answer when there is no way, so the found flag has
 * to be read with it. The functions read the fortress's lists and keep no state of their own.
 */
#include "map/AccesoFortaleza.h"

#include <cmath>

#include "base/Geometria.h"
#include "combat/actions/EscalaMuralla.h"
#include "map/AccesoMuralla.h"
#include "map/EngancheTorre.h"
#include "map/Escala.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "orders/Diplomacia.h"
#include "structures/Puerta.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"

namespace {

// Wider formations read cell word 1.
constexpr float kAnchoTropaGrande = 2.0f;
// Word 0 bits that mark a cell as fortress ground.
constexpr uint32_t kMascaraCeldaMarcada = 0x1C000;
// Walkway segments this short are corners, not stretches to stand on.
constexpr float kLargoMinimoTramo = 1.0f;
// A section with exactly this many segments is a joint between walls, never a stretch.
constexpr int kSegmentosUnion = 3;
// The largest finite float, a starting value that an ordinary squared distance undercuts.
constexpr float kSinDistancia = 3.4028235e38f;

float Distancia(const TVector2D& a, const TVector2D& b) { return a.Diferencia(b).Modulo(); }

// The length through the access, squared: every answer of these queries is a squared distance.
float DistanciaPorAcceso(const TVector2D& punto, const TVector2D& acceso,
                         const TVector2D& objetivo) {
    // The legs are added as plain lengths and squared last: legs of 3 and 4 give 49, where adding
    // their squares would give 25.
    float total = Distancia(punto, acceso) + Distancia(acceso, objetivo);
    return total * total;
}

// The flag is optional throughout, so callers may pass null.
void Anotar(bool* encontrado, bool valor) {
    if (encontrado) {
        *encontrado = valor;
    }
}

// A null troop or one without a civilization counts as player -1, which the callers hand on to the
// view and alliance queries as it is.
int32_t DarJugador(const CTropa* tropa) {
    const CCivilizacion* civilizacion = tropa ? tropa->DarCivilizacion() : nullptr;
    return civilizacion ? civilizacion->DarJugador() : -1;
}

TVector2D DarPosicion(const ITropaAcceso& tropa) {
    const CTropa* entidad = tropa.DarTropa();
    return entidad ? entidad->DarPosicion2D() : TVector2D{};
}

// Whether the point is on a wall as the troop walks: a large troop reads cell word 1, others the
// terrain byte; off the map is plain ground.
bool EstaSobreMuralla(const CMapaLogico* mapa, const TVector2D& punto, bool grande) {
    if (!mapa || !mapa->ContienePunto(punto)) {
        return false;
    }
    // Truncation gives the cell, (12.7, 8.2) lying in cell (12, 8). The map check above has to
    // come first because these serve as cell coordinates.
    int x = static_cast<int>(punto.x);
    int y = static_cast<int>(punto.z);
    uint32_t tipo = grande ? DarTipoTerreno(mapa->DarPalabra(x, y, true)) : mapa->DarTerreno(x, y);
    return tipo == MURALLA;
}

// The fortress must not be null. Without a map nothing is passable, so the searches pass over its
// gates and accesses.
bool EsTransitable(const CFortaleza* fortaleza, const TVector2D& punto,
                   const TClaseMovimiento& clase) {
    return fortaleza->mapa && fortaleza->mapa->EsPuntoTransitable(punto, clase.mascaraCasilla,
                                                                  clase.mascaraTerreno,
                                                                  clase.variante != 0);
}

// The first byte of the player's view record of the gate marks it as seen.
bool PuertaVista(const CPuerta* puerta, int32_t jugador) {
    // A record of 0x100 has an empty low byte and so counts as unseen.
    return (puerta->DarEstadoVista(jugador) & 0xFF) != 0;
}

// Visits the assault accesses in their order: known standing wall hooks, docked towers, ladders.
// The visitor answers whether to go on.
template <class TVisitar>
void RecorrerAccesosAsalto(const CFortaleza* fortaleza, int32_t jugador, TVisitar visitar) {
    // Only hooks depend on what the player knows: one whose life in that player's view is 0 or
    // less is left out. A refusal from the visitor ends the whole walk, not just the current list.
    for (int i = 0; i < fortaleza->ganchos.DarNumElementos(); i++) {
        const CEstructura* gancho = fortaleza->ganchos[i];
        const TAccesoMuralla* acceso =
            gancho && gancho->DarVidaVista(jugador) > 0 ? DarAccesoGancho(fortaleza, gancho)
                                                        : nullptr;
        if (acceso && !visitar(*acceso)) {
            return;
        }
    }
    // Towers and ladders are offered whoever the player is, as soon as they have an access. Unlike
    // hooks, their entries are read without a null test, so the lists must not hold null.
    for (int i = 0; i < fortaleza->torres.DarNumElementos(); i++) {
        const TAccesoMuralla* acceso = fortaleza->torres[i]->acceso;
        if (acceso && !visitar(*acceso)) {
            return;
        }
    }
    for (int i = 0; i < fortaleza->escalas.DarNumElementos(); i++) {
        const TAccesoMuralla* acceso = fortaleza->escalas[i]->acceso;
        if (acceso && !visitar(*acceso)) {
            return;
        }
    }
}

// The stretch of the segment from a to b that lies in the circle; false when none does.
bool TramoEnCirculo(const TVector2D& a, const TVector2D& b, const TVector2D& centro,
                    float radio2, TVector2D tramo[2]) {
    // A point exactly on the rim counts as outside; radio2 is the squared radius.
    bool fueraA = DistanciaPlano2(a, centro) >= radio2;
    bool fueraB = DistanciaPlano2(b, centro) >= radio2;
    // A circle is convex, so with both ends inside the whole segment is inside.
    if (!fueraA && !fueraB) {
        tramo[0] = a;
        tramo[1] = b;
        return true;
    }
    if (fueraA && fueraB) {
        TVector2D d = b.Diferencia(a);
        float cortes[2] = {0.0f, 0.0f};
        // The far cut comes first, so the stretch runs from far to near; with a single cut both
        // its ends are the same point. From (0,0) to (10,0) with centre (5,0) and radio2 9, the
        // cuts are 0.8 and 0.2, and the stretch is (8,0) to (2,0).
        int n = CortarSegmentoCirculo(a, d, centro, radio2, cortes);
        if (n == 0) {
            return false;
        }
        tramo[0] = a.Sumar(d.Escalar(cortes[0]));
        tramo[1] = a.Sumar(d.Escalar(cortes[n - 1]));
        return true;
    }
    // One end inside: from it to where the walk toward the other end leaves the circle.
    const TVector2D& dentro = fueraA ? b : a;
    const TVector2D& fuera = fueraA ? a : b;
    TVector2D d = fuera.Diferencia(dentro);
    float t = 0.0f;
    if (!SegmentoCortaCirculo(dentro, d, centro, radio2, &t)) {
        return false;
    }
    tramo[0] = dentro;
    tramo[1] = dentro.Sumar(d.Escalar(t));
    return true;
}

// The walkway that the reach query considers: the first segment of a plain section that is
// neither a three-way joint nor a corner.
const CSegmentoMuralla* DarPaseoAlcanzable(const CMuralla* muralla) {
    int segmentos = muralla->segmentos.DarNumElementos();
    // The empty case has to be ruled out here, before segmentos[0] is read.
    if (muralla->tipo != MURALLA_NORMAL || segmentos == kSegmentosUnion || segmentos == 0) {
        return nullptr;
    }
    const CSegmentoMuralla* segmento = muralla->segmentos[0];
    // valores[0] is compared as the length, and a segment of exactly 1.0 is still too short.
    return segmento->tipo == 0 && segmento->valores[0] > kLargoMinimoTramo ? segmento : nullptr;
}

}  // namespace

// A hook that carries its own access (a wall ladder) answers it; otherwise it is the access of
// the fortress's sections that the hook's handle names, as a docked tower's names its troop.
const TAccesoMuralla* DarAccesoGancho(const CFortaleza* fortaleza, const CEstructura* gancho) {
    // The cast gives null for a null hook too, which then fails the loop's condition and ends in a
    // null answer. A ladder's access is returned as it stands, with no search of the sections if
    // it is null.
    if (const auto* escala = dynamic_cast<const CEscalaMuralla*>(gancho)) {
        return escala->DarAcceso();
    }
    for (int i = 0; fortaleza && gancho && i < fortaleza->murallas.DarNumElementos(); i++) {
        const CMuralla* muralla = fortaleza->murallas[i];
        for (int j = 0; j < muralla->accesos.DarNumElementos(); j++) {
            if (muralla->accesos[j]->handle == gancho->DarHandle()) {
                return muralla->accesos[j];
            }
        }
    }
    return nullptr;
}

// A troop with a machine id counts as large whatever its width; without one, a formation exactly
// 2.0 wide does not.
bool EsTropaGrande(const CTropa* tropa) {
    return tropa && (tropa->DarIdMaquina() != -1 || tropa->DarAnchoFormacion() > kAnchoTropaGrande);
}

// Joins the troop's own masks with its size, so that gates and accesses are tested for this troop
// and not for a default class.
TClaseMovimiento DarClaseMovimiento(const ITropaAcceso& tropa) {
    TClaseMovimiento clase;
    clase.mascaraCasilla = tropa.DarMascaraCasilla();
    clase.mascaraTerreno = tropa.DarMascaraTerreno();
    clase.variante = EsTropaGrande(tropa.DarTropa()) ? 1 : 0;
    return clase;
}

float DistanciaAccesoFortaleza(const ITropaAcceso& tropa, const CEnte* objetivo,
                               const CMapaLogico* mapa, bool* encontrado,
                               const TVector2D* inicio) {
    // encontrado is not written here, nor at the end when both points lie outside a fortress, so a
    // caller that reads it must set it beforehand.
    if (!objetivo || !mapa) {
        return 0.0f;
    }
    TVector2D punto = inicio ? *inicio : DarPosicion(tropa);
    TVector2D destino;
    // -1 stands for a target that is not on a wall, which is how DistanciaDentroFortaleza reads
    // it.
    int idMuralla = -1;
    objetivo->DarPosicion(tropa.DarTropa(), &destino, &idMuralla);
    const CFortaleza* fortalezaPunto = mapa->DarFortalezaEnPunto(punto);
    const CFortaleza* fortalezaObjetivo = mapa->DarFortalezaEnPunto(destino);
    // The two may be different fortresses; it is enough that each point lies in one.
    if (fortalezaPunto && fortalezaObjetivo) {
        return DistanciaDentroFortaleza(tropa, punto, destino, idMuralla, fortalezaPunto, mapa,
                                        encontrado);
    }
    if (fortalezaPunto) {
        return DistanciaDesdeFortaleza(tropa, punto, destino, fortalezaPunto, encontrado);
    }
    if (fortalezaObjetivo) {
        return DistanciaHaciaFortaleza(tropa, punto, destino, fortalezaObjetivo, encontrado);
    }
    return 0.0f;
}

float DistanciaHaciaFortaleza(const ITropaAcceso& tropa, const TVector2D& punto,
                              const TVector2D& objetivo, const CFortaleza* fortaleza,
                              bool* encontrado) {
    bool hay = false;
    TVector2D acceso;
    // The access is the one nearest to punto, not the one with the shortest total way, as the
    // second leg plays no part in the choice. With 5 to the access and 3 beyond it, the answer is
    // 64.
    BuscarAccesoFortaleza(tropa, punto, fortaleza, &hay, &acceso);
    Anotar(encontrado, hay);
    return hay ? DistanciaPorAcceso(punto, acceso, objetivo) : 0.0f;
}

// Here punto is the end inside the fortress, so the access nearest to it is taken and the second
// leg runs outward to objetivo.
float DistanciaDesdeFortaleza(const ITropaAcceso& tropa, const TVector2D& punto,
                              const TVector2D& objetivo, const CFortaleza* fortaleza,
                              bool* encontrado) {
    // The same ways lead out as in: the estimate is symmetric.
    return DistanciaHaciaFortaleza(tropa, punto, objetivo, fortaleza, encontrado);
}

float DistanciaDentroFortaleza(const ITropaAcceso& tropa, const TVector2D& punto,
                               const TVector2D& objetivo, int32_t idMuralla,
                               const CFortaleza* fortalezaPunto, const CMapaLogico* mapa,
                               bool* encontrado) {
    const CFortaleza* fortaleza = fortalezaPunto;
    bool sobreMuralla = EstaSobreMuralla(mapa, punto, EsTropaGrande(tropa.DarTropa()));
    // On the same level (both on the walls, or both on the ground) the way is straight.
    if (sobreMuralla == (idMuralla != -1)) {
        Anotar(encontrado, true);
        return DistanciaPlano2(objetivo, punto);
    }
    // From the ground up to a wall: idMuralla is not -1 here, since two ground ends were answered
    // above. Without a wall formation there is no way up. With one, the fortress becomes the owner
    // of the target's wall, which need not be the one around punto.
    if (!sobreMuralla) {
        const CMuralla* muralla = tropa.TieneFormacionMuralla() ? mapa->DarMurallaPorId(idMuralla)
                                                                : nullptr;
        fortaleza = muralla ? muralla->fortaleza : nullptr;
    }
    TVector2D salida;
    // The same list of exits serves both directions. Going down, fortaleza is still the one at
    // punto.
    if (!fortaleza || !SalidaMasCercana(fortaleza, punto, &salida)) {
        Anotar(encontrado, false);
        return 0.0f;
    }
    Anotar(encontrado, true);
    return DistanciaPorAcceso(punto, salida, objetivo);
}

float BuscarAccesoFortaleza(const ITropaAcceso& tropa, const TVector2D& punto,
                            const CFortaleza* fortaleza, bool* encontrado, TVector2D* acceso) {
    // Cleared first, so that the early returns below already report no way.
    Anotar(encontrado, false);
    if (!fortaleza) {
        return 0.0f;
    }
    TClaseMovimiento clase = DarClaseMovimiento(tropa);
    int32_t jugador = DarJugador(tropa.DarTropa());
    // An ally may use a passable gate it has not seen; for others, soloVistas limits the search to
    // gates their player has seen.
    bool aliados = JugadoresAliados(fortaleza->duenyo, jugador);
    float distanciaPuerta = 0.0f;
    const CPuerta* puerta =
        PuertaTransitableMasCercana(fortaleza, punto, clase, jugador, !aliados, &distanciaPuerta);
    float distanciaAsalto = 0.0f;
    TVector2D asalto;
    // The search is skipped for a troop without a wall formation, which leaves it the gates alone.
    bool hayAsalto = tropa.TieneFormacionMuralla() &&
                     AccesoAsaltoMasCercano(fortaleza, punto, clase, jugador, &distanciaAsalto,
                                            &asalto);
    if (!puerta && !hayAsalto) {
        return 0.0f;
    }
    // Both are squared distances from punto, so they compare directly, and a tie goes to the
    // assault access. When this is false a gate was found, so puerta can be read below.
    bool usarAsalto = hayAsalto && (!puerta || distanciaAsalto <= distanciaPuerta);
    Anotar(encontrado, true);
    if (acceso) {
        *acceso = usarAsalto ? asalto : puerta->DarPosicion2D();
    }
    // This is the leg from punto to the access alone, without the way beyond it.
    return usarAsalto ? distanciaAsalto : distanciaPuerta;
}

// What counts is whether the gate's position is passable for the class; its life is not looked at.
// Of two equally near gates the first in the list stays. distancia2 is written only when a gate is
// found.
const CPuerta* PuertaTransitableMasCercana(const CFortaleza* fortaleza, const TVector2D& punto,
                                           const TClaseMovimiento& clase, int32_t jugador,
                                           bool soloVistas, float* distancia2) {
    const CPuerta* mejor = nullptr;
    float mejorDistancia = kSinDistancia;
    for (int i = 0; fortaleza && i < fortaleza->puertas.DarNumElementos(); i++) {
        const CPuerta* puerta = fortaleza->puertas[i];
        TVector2D posicion = puerta->DarPosicion2D();
        if ((soloVistas && !PuertaVista(puerta, jugador)) ||
            !EsTransitable(fortaleza, posicion, clase)) {
            continue;
        }
        float d = DistanciaPlano2(punto, posicion);
        if (d < mejorDistancia) {
            mejor = puerta;
            mejorDistancia = d;
        }
    }
    if (mejor && distancia2) {
        *distancia2 = mejorDistancia;
    }
    return mejor;
}

bool AccesoAsaltoMasCercano(const CFortaleza* fortaleza, const TVector2D& punto,
                            const TClaseMovimiento& clase, int32_t jugador, float* distancia2,
                            TVector2D* acceso) {
    bool hay = false;
    float mejorDistancia = 0.0f;
    TVector2D mejor;
    if (!fortaleza) {
        return false;
    }
    RecorrerAccesosAsalto(fortaleza, jugador, [&](const TAccesoMuralla& candidato) {
        // puntoB is both the point that must be passable and the one handed back. Returning true
        // moves on to the next candidate, so the walk sees them all.
        if (!EsTransitable(fortaleza, candidato.puntoB, clase)) {
            return true;
        }
        float d = DistanciaPlano2(punto, candidato.puntoB);
        // A best at distance 0 is taken as none yet: the next passable access replaces it.
        if (!hay || mejorDistancia == 0.0f || d < mejorDistancia) {
            hay = true;
            mejorDistancia = d;
            mejor = candidato.puntoB;
        }
        return true;
    });
    if (hay) {
        if (distancia2) {
            *distancia2 = mejorDistancia;
        }
        if (acceso) {
            *acceso = mejor;
        }
    }
    return hay;
}

// Unlike the assault search, this tests neither passability nor what a player knows: an exit
// counts once it has an access. salida is left as it was when none does.
bool SalidaMasCercana(const CFortaleza* fortaleza, const TVector2D& punto, TVector2D* salida) {
    const TAccesoMuralla* mejor = nullptr;
    float mejorDistancia = 0.0f;
    for (int i = 0; fortaleza && i < fortaleza->salidas.DarNumElementos(); i++) {
        const TAccesoMuralla* acceso = fortaleza->salidas[i]->acceso;
        if (!acceso) {
            continue;
        }
        float d = DistanciaPlano2(punto, acceso->puntoB);
        if (!mejor || d < mejorDistancia) {
            mejor = acceso;
            mejorDistancia = d;
        }
    }
    if (mejor && salida) {
        *salida = mejor->puntoB;
    }
    return mejor != nullptr;
}

bool PuedeEntrarFortaleza(const CFortaleza* fortaleza, const ITropaAcceso& tropa) {
    if (!fortaleza) {
        return false;
    }
    const CTropa* entidad = tropa.DarTropa();
    int32_t jugador = DarJugador(entidad);
    // A troop with a machine id or in EsCategoriaCarga1 gets no assault access and needs a fallen
    // gate. A standing gate does not count in this query, although BuscarAccesoFortaleza may lead
    // through one.
    bool trepa = entidad && entidad->DarIdMaquina() == -1 && !tropa.EsCategoriaCarga1();
    if (trepa && HayAccesoAsaltoTransitable(fortaleza, DarClaseMovimiento(tropa), jugador)) {
        return true;
    }
    return HayPuertaDerribada(fortaleza, jugador);
}

bool HayAccesoAsaltoTransitable(const CFortaleza* fortaleza, const TClaseMovimiento& clase,
                                int32_t jugador) {
    bool hay = false;
    if (fortaleza) {
        RecorrerAccesosAsalto(fortaleza, jugador, [&](const TAccesoMuralla& acceso) {
            // Each visit overwrites hay, so the walk must stop at the first passable access; a
            // later blocked one would turn the answer back to false.
            hay = EsTransitable(fortaleza, acceso.puntoB, clase);
            return !hay;
        });
    }
    return hay;
}

bool HayPuertaDerribada(const CFortaleza* fortaleza, int32_t jugador) {
    for (int i = 0; fortaleza && i < fortaleza->puertas.DarNumElementos(); i++) {
        // The life is asked for this player's view, so the answer belongs to that player and
        // should not be reused for another.
        if (fortaleza->puertas[i]->DarVidaVista(jugador) < 1) {
            return true;
        }
    }
    return false;
}

// Takes the plain nearest gate, blocked or unseen ones included, where PuertaTransitableMasCercana
// can leave out both. The strict comparison keeps the earlier gate on a tie.
const CPuerta* PuertaMasCercana(const CFortaleza* fortaleza, const CEnte* ente) {
    if (!fortaleza || !ente) {
        return nullptr;
    }
    TVector2D punto = ente->DarPosicion2D();
    const CPuerta* mejor = nullptr;
    float mejorDistancia = kSinDistancia;
    for (int i = 0; i < fortaleza->puertas.DarNumElementos(); i++) {
        float d = DistanciaPlano2(punto, fortaleza->puertas[i]->DarPosicion2D());
        if (d < mejorDistancia) {
            mejor = fortaleza->puertas[i];
            mejorDistancia = d;
        }
    }
    return mejor;
}

// Two points steer this: centro and radio2 decide which walkways are in reach, and referencia
// decides which of them wins. radio2 is squared.
bool HayTramoMurallaEnRadio(const TVector2D& centro, float radio2, const CFortaleza* fortaleza,
                            const TVector2D& referencia, TVector2D* salida) {
    bool hay = false;
    float mejorDistancia = 0.0f;
    TVector2D mejor;
    for (int i = 0; fortaleza && i < fortaleza->murallas.DarNumElementos(); i++) {
        const CSegmentoMuralla* segmento = DarPaseoAlcanzable(fortaleza->murallas[i]);
        TVector2D tramo[2];
        if (!segmento ||
            !TramoEnCirculo(segmento->extremoA, segmento->extremoB, centro, radio2, tramo)) {
            continue;
        }
        // The candidate is the middle of the covered stretch, so it lies on the walkway: for (8,0)
        // to (2,0) it is (5,0). The order of the two ends does not matter here.
        TVector2D medio = tramo[0].Sumar(tramo[1]).Escalar(0.5f);
        float d = DistanciaPlano2(medio, referencia);
        if (!hay || d < mejorDistancia) {
            hay = true;
            mejorDistancia = d;
            mejor = medio;
        }
    }
    if (hay && salida) {
        *salida = mejor;
    }
    return hay;
}

// Solves the quadratic for where the segment from inicio to inicio plus direccion meets the
// circle, and writes the cuts as fractions of that segment. Returns how many lie on it, 0 to 2;
// entries of cortes past that count keep their old values.
int CortarSegmentoCirculo(const TVector2D& inicio, const TVector2D& direccion,
                          const TVector2D& centro, float radio2, float cortes[2]) {
    float largo = direccion.Modulo();
    // The negated test refuses a NaN length along with 0, and the division below needs a positive
    // one.
    if (!(largo > 0.0f)) {
        return 0;
    }
    TVector2D u = direccion.Escalar(1.0f / largo);
    TVector2D f = inicio.Diferencia(centro);
    // a2 is twice the leading coefficient, so b * b - 2 * a2 * c is the usual b * b - 4ac and a2
    // is also the divisor of the roots. As u has length 1, it is about 2.
    float a2 = 2.0f * u.ModuloCuadrado();
    float b = 2.0f * f.ProductoEscalar(u);
    float c = f.ModuloCuadrado() - radio2;
    float discriminante = b * b - 2.0f * a2 * c;
    if (std::fabs(a2) < 1e-6f || discriminante < 0.0f) {
        return 0;
    }
    float raiz = std::sqrt(discriminante);
    // a2 is positive, so the larger root stands first, the order TramoEnCirculo builds on. A
    // tangent has a discriminant of 0 and gives the same cut twice.
    const float raices[2] = {(-b + raiz) / a2, (-b - raiz) / a2};
    int n = 0;
    for (float t : raices) {
        // The start belongs to the segment and the far end does not. t is a length here: with
        // largo 10, a t of 8 is stored as 0.8.
        if (t >= 0.0f && t < largo) {
            cortes[n++] = t / largo;
        }
    }
    return n;
}

bool EstaEnCeldaMarcada(const CEnte* ente) {
    const CMapaLogico* mapa = ente ? ente->DarMapa() : nullptr;
    if (!mapa) {
        return false;
    }
    TVector2D punto = ente->DarPosicion2D();
    if (!mapa->ContienePunto(punto)) {
        return false;
    }
    // Word 0 is read whatever the size of the ente, and one set bit among bits 14 to 16 is enough.
    uint32_t palabra = mapa->DarPalabra(static_cast<int>(punto.x), static_cast<int>(punto.z), false);
    return (palabra & kMascaraCeldaMarcada) != 0;
}

CEstructura* DarMiembroFortalezaCercano(const CFortaleza* fortaleza, const CTropa* tropa) {
    if (!fortaleza || !tropa) {
        return nullptr;
    }
    const TVector2D desde = tropa->DarPosicion2D();
    CEstructura* mejor = nullptr;
    float mejorDistancia2 = 0.0f;
    // Null entries are skipped. Only a strictly shorter distance replaces the best, so on a tie
    // the earlier list wins: ganchos, then tejados, then puertas.
    auto probar = [&](CEstructura* miembro) {
        if (!miembro) {
            return;
        }
        const float distancia2 = miembro->DarPosicion2D().Diferencia(desde).ModuloCuadrado();
        if (!mejor || distancia2 < mejorDistancia2) {
            mejor = miembro;
            mejorDistancia2 = distancia2;
        }
    };
    for (int i = 0; i < fortaleza->ganchos.DarNumElementos(); i++) {
        probar(fortaleza->ganchos[i]);
    }
    for (int i = 0; i < fortaleza->tejados.DarNumElementos(); i++) {
        probar(fortaleza->tejados[i]);
    }
    for (int i = 0; i < fortaleza->puertas.DarNumElementos(); i++) {
        probar(fortaleza->puertas[i]);
    }
    return mejor;
}
