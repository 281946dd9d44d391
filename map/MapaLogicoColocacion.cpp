/*
 * Decides whether a structure, a unit, a bridge or a defence tower with its garrison may stand at
 * a map position, and picks the point a troop should walk to. PuedeColocarEstructura joins the
 * tests of the entrance cell, neighbouring entrances and footprint cells; bridges leave that path
 * and have their corners tested instead. Both paths reach EstaBloqueadoParaConstruir, which adds
 * world obstacles and scaffolds to what a cell's two flag words say. The tower test runs the
 * ordinary placement test first, then walks a ring of cells around the tower.
 */
#include "map/MapaLogico.h"

#include <algorithm>
#include <cmath>

#include "defs/DefUnidad.h"
#include "map/EstructurasMapa.h"
#include "map/FormaColocacion.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "map/PlanificadorRegiones.h"
#include "structures/Andamio.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Cell flags that refuse a footprint cell: word 0 (B1) and, when strict, word 1 (B2).
constexpr uint32_t kBloqueoPalabra0 = 0x1A1BC1;
// The bits of kBloqueoPalabra0 without 0x20000. EntradaLibre applies this mask to the entrance
// cell even when the placement is not strict.
constexpr uint32_t kBloqueoPalabra1 = 0x181BC1;
constexpr float kMinimoEntrada = 1e-6f;
// Limits the search for neighbouring structures; their entrances are then measured against the new
// structure's own anchoRodeo.
constexpr float kRadioEntradas = 5.0f;
// Half a turn in radians, compared with a tolerance because a float angle seldom equals it
// exactly.
constexpr float kAnguloLlano = 3.141592f;
// Terrains that no tower ring cell may have.
constexpr uint32_t kTerrenosMaloTorre = (1u << AGUA_PROFUNDA) | (1u << ORILLA) |
                                        (1u << BOSQUE_LIGERO) | (1u << BOSQUE_CERRADO) |
                                        (1u << MURALLA) | (1u << BLOQUEADO);

// A point's offset from the position, turned by the angle and placed.
TVector2D Colocar(const TVector2D& posicion, float x, float z, float angulo) {
    return posicion.Sumar(CrearVector2D(x, z).Rotar(angulo));
}

// Stays squared to avoid a root, so callers must compare it with a squared radius.
float DistanciaCuadrado(const TVector2D& a, const TVector2D& b) {
    return a.Diferencia(b).ModuloCuadrado();
}

}  // namespace

// The basic structures stand in when the map has none of its own, since callers here use the
// result without a null check.
CEstructurasMapa* CMapaLogico::EstructurasColocacion() const {
    return estructurasMapa ? estructurasMapa : DarEstructurasMapaBasicas();
}

// A given shape takes precedence and the unit is then ignored; with neither, being on the map is
// enough. A failed partial test clears ok, and the later steps use it to skip their searches.
bool CMapaLogico::PuedeColocarEstructura(const TFormaColocacion* forma,
                                         const TDefUnidad* unidad,
                                         const TVector2D& punto, float angulo,
                                         bool estricto) {
    if (!ContienePunto(punto)) {
        return false;
    }
    if (!forma && !unidad) {
        return true;
    }
    bool ok = true;
    if (forma && forma->usaEntrada) {
        ok = EntradaLibre(*forma, punto, angulo);
    }
    // A shape gets a border of one unit on each side that must be buildable too; a unit gets none,
    // except for the case below.
    float margen = forma ? 1.0f : 0.0f;
    TVector2D lo;
    TVector2D hi;
    if (forma) {
        // Corner 1 must hold the low offsets and corner 3 the high ones, because HuellaLibre
        // counts upward from lo to hi. If they were swapped on a large shape, its loops would not
        // run and the footprint would pass untested.
        lo = CrearVector2D(punto.x + forma->esquinas[1][0], punto.z + forma->esquinas[1][1]);
        hi = CrearVector2D(punto.x + forma->esquinas[3][0], punto.z + forma->esquinas[3][1]);
    } else {
        float mitadFondo = unidad->radioRodeoY;
        // This base has a fixed depth instead of radioRodeoY, plus the border. At z = 10 the scan
        // runs from 8.5 to 11.5 and so covers rows 8 to 11.
        if (unidad->base == NombreInterno("ESCALA")) {
            mitadFondo = 0.5f;
            margen = 1.0f;
        }
        float mitadAncho = unidad->radioRodeoX;
        lo = CrearVector2D(punto.x - mitadAncho, punto.z - mitadFondo);
        hi = CrearVector2D(punto.x + mitadAncho, punto.z + mitadFondo);
        ok = ok && UnidadCabe(*unidad, punto);
    }
    // Bridges return before the footprint scan, which would refuse cells under the span that are
    // not buildable. Neighbouring entrances are not considered for them either.
    if (forma && forma->esPuente) {
        return ok && EsquinasPuenteLibres(*forma, punto, angulo, estricto);
    }
    if (ok && forma) {
        CLista<TVector2D> entradas;
        BuscarEntradasCerca(punto, &entradas, kRadioEntradas);
        // A neighbour's entrance within anchoRodeo refuses the site, as the new structure would
        // crowd it.
        ok = !CMapaLogico::HayPuntoEnRadio(punto, &entradas, forma->anchoRodeo);
    }
    return ok && HuellaLibre(lo, hi, margen, estricto);
}

// The cell two units out from the position, along the turned entrance direction, must be free.
bool CMapaLogico::EntradaLibre(const TFormaColocacion& forma, const TVector2D& punto,
                               float angulo) const {
    TVector2D direccion = CrearVector2D(forma.entrada[0], forma.entrada[1]);
    float largo = direccion.Modulo();
    // Scales the direction to length 2: (3, 4) has length 5, is multiplied by 0.4 and becomes
    // (1.2, 1.6). A direction of almost no length takes the default vector, which avoids dividing
    // by zero.
    direccion = largo < kMinimoEntrada ? TVector2D() : direccion.Escalar(2.0f / largo);
    TVector2D e = Colocar(punto, direccion.x, direccion.z, angulo);
    if (!ContienePunto(e)) {
        return false;
    }
    TCasilla c = CasillaDeMapa(e);
    return (DarPalabra(c.x, c.y, false) & FLAG_CONSTRUIBLE) != 0 &&
           (DarPalabra(c.x, c.y, true) & kBloqueoPalabra1) == 0;
}

// The unit's blocking flags against the cell's words, its blocking terrains against the cell's
// terrain.
bool CMapaLogico::UnidadCabe(const TDefUnidad& unidad, const TVector2D& punto) const {
    TCasilla c = CasillaDeMapa(punto);
    // The words are merged, so a blocking flag in either one is enough to refuse the unit.
    uint32_t flags = (DarPalabra(c.x, c.y, false) | DarPalabra(c.x, c.y, true)) &
                     kMascaraFlagsCasilla;
    return (flags & unidad.flagsNoPasables) == 0 &&
           (unidad.mascaraTerreno & (1u << DarTerreno(c.x, c.y))) == 0;
}

bool CMapaLogico::HuellaLibre(const TVector2D& lo, const TVector2D& hi, float margen,
                              bool estricto) {
    // Walks in steps of one unit and truncates to cells: lo.x 9.5, hi.x 11.5 and margin 1 give 8.5
    // to 12.5, so columns 8 to 12. Cells off the map are skipped, so reaching over the edge is not
    // in itself a refusal.
    for (float z = lo.z - margen; z <= hi.z + margen; z += 1.0f) {
        for (float x = lo.x - margen; x <= hi.x + margen; x += 1.0f) {
            int cx = static_cast<int>(x);
            int cz = static_cast<int>(z);
            if (ContieneCasilla(cx, cz) && !CasillaConstruible(cx, cz, estricto)) {
                return false;
            }
        }
    }
    return true;
}

// The terrain and word 0 rules hold at both levels of strictness; strict adds the flags of word 1.
// The obstacle test comes last because it searches lists, while the others just read the two
// words.
bool CMapaLogico::CasillaConstruible(int x, int z, bool estricto) {
    uint32_t palabra0 = DarPalabra(x, z, false);
    uint32_t palabra1 = DarPalabra(x, z, true);
    uint32_t terreno1 = DarTipoTerreno(palabra1);
    if (terreno1 == FIN_ESCENARIO || terreno1 == MURALLA) {
        return false;
    }
    if ((palabra0 & kBloqueoPalabra0) != 0 || (palabra0 & FLAG_CONSTRUIBLE) == 0) {
        return false;
    }
    if (estricto && (palabra1 & kBloqueoPalabra1) != 0) {
        return false;
    }
    return !EstaBloqueadoParaConstruir(
        CrearVector2D(static_cast<float>(x), static_cast<float>(z)));
}

// A bridge's four corners (its two banks) must lie on flat buildable ground, and a site that
// builds a bridge must already stand there.
bool CMapaLogico::EsquinasPuenteLibres(const TFormaColocacion& forma,
                                       const TVector2D& punto, float angulo,
                                       bool estricto) {
    // Nothing between the corners is examined, so the span itself may cross water.
    for (const auto& esquina : forma.esquinas) {
        TVector2D c = Colocar(punto, esquina[0], esquina[1], -angulo);
        if (!ContienePunto(c)) {
            return false;
        }
        TCasilla casilla = CasillaDeMapa(c);
        if ((DarPalabra(casilla.x, casilla.y, false) & kBloqueoPalabra0) != 0 ||
            DarTerreno(casilla.x, casilla.y) != NORMAL ||
            (estricto && (DarPalabra(casilla.x, casilla.y, true) & kBloqueoPalabra1) != 0) ||
            EstaBloqueadoParaConstruir(c)) {
            return false;
        }
    }
    CAndamio* andamio = DarAndamioCercano(punto);
    return andamio && andamio->ConstruyePuente();
}

bool CMapaLogico::EstaBloqueadoParaConstruir(const TVector2D& punto) {
    CListaIds ids;
    BuscarObstaculosCerca(punto, &ids);
    // Without a world the ids cannot be resolved, so the obstacles are passed over and scaffolds
    // alone can block.
    for (CListaIds::TNodo* n = ids.DarCabeza(); n && mundo; n = n->siguiente) {
        CObstaculo* obstaculo = mundo->BuscarObstaculo(n->elemento);
        // The 1 is added to the squared radius, not to the radius: with radius 2 a point is
        // blocked closer than the root of 5, about 2.24, not 3.
        if (!obstaculo || DistanciaCuadrado(punto, obstaculo->centro) >=
                              obstaculo->radio * obstaculo->radio + 1.0f) {
            continue;
        }
        // The obstacle of a destroyed structure no longer blocks.
        CEnte* duenyo = mundo->DarTablaEntes().BuscarHandle(obstaculo->duenyo);
        CEstructura* estructura = duenyo ? duenyo->ComoEstructura() : nullptr;
        // An obstacle with no owner found, or one whose owner is not a structure, still blocks.
        if (!estructura || estructura->DarVida() > 0) {
            return true;
        }
    }
    auto& andamios = DarAndamios();
    for (int i = 0; i < andamios.DarNumElementos(); i++) {
        const CEstructura* andamio = andamios[i];
        float radio = EstructurasColocacion()->DarForma(andamio).anchoRodeo;
        // A scaffold with no builders assigned leaves its ground free.
        if (DistanciaCuadrado(andamio->DarPosicion2D(), punto) < radio * radio + 1.0f &&
            EstructurasColocacion()->DarNumeroConstructores(andamio) != 0) {
            return true;
        }
    }
    return false;
}

void CMapaLogico::BuscarEntradasCerca(const TVector2D& punto, CLista<TVector2D>* salida,
                                      float radio) {
    BuscarEntradasCercaCasilla(CasillaDeMapa(punto), salida, radio);
}

// The radius limits which structures are looked up, not how far their entrances lie. Callers that
// need an exact distance must measure the returned points themselves, as PuedeColocarEstructura
// does.
void CMapaLogico::BuscarEntradasCercaCasilla(const TCasilla& casilla,
                                             CLista<TVector2D>* salida, float radio) {
    salida->Init();
    CListaEntes encontradas;
    BuscarEstructurasEnSectoresCasilla(casilla, &encontradas, -1, radio);
    for (CListaEntes::TNodo* n = encontradas.DarCabeza(); n; n = n->siguiente) {
        const CEstructura* estructura = n->elemento->ComoEstructura();
        if (estructura && EstructurasColocacion()->DarForma(estructura).usaEntrada) {
            salida->Anyadir(EstructurasColocacion()->DarPuntoEntrada(estructura));
        }
    }
}

// Looks at the single cell under the point, so it does not replace the footprint test. A bridge is
// centred on deep water, where other shapes need the buildable flag.
bool CMapaLogico::EsPuntoConstruible(const TVector2D& punto,
                                     const TFormaColocacion* forma) const {
    if (!ContienePunto(punto)) {
        return false;
    }
    TCasilla c = CasillaDeMapa(punto);
    if (forma && forma->esPuente) {
        return DarTerreno(c.x, c.y) == AGUA_PROFUNDA;
    }
    return (DarPalabra(c.x, c.y, false) & FLAG_CONSTRUIBLE) != 0;
}

// Without a bridge the access point is the position itself; a bridge is approached from one of its
// ends. The handle must resolve to a troop, or the call fails.
bool CMapaLogico::DarPuntoAcceso(const TVector2D& punto, float angulo,
                                 TVector2D* salida, int32_t handleTropa,
                                 const TFormaColocacion* forma,
                                 CPlanificadorRegiones* planificadorTropa) {
    CEnte* tropa = mundo ? mundo->DarTablaEntes().BuscarHandle(handleTropa) : nullptr;
    if (!tropa || tropa->DarTipo() != TIPO_TROPA) {
        return false;
    }
    TVector2D acceso = punto;
    if (forma && forma->esPuente) {
        // The ends lie one unit beyond ejeAjusteX from the centre. With ejeAjusteX 4, position
        // (20, 30) and angle 0 they are (25, 30) and (15, 30).
        float largo = forma->ejeAjusteX + 1.0f;
        bool porX = angulo == 0.0f || std::fabs(angulo - kAnguloLlano) < 0.1f;
        TVector2D extremos[2] = {porX ? CrearVector2D(punto.x + largo, punto.z)
                                      : CrearVector2D(punto.x, punto.z + largo),
                                 porX ? CrearVector2D(punto.x - largo, punto.z)
                                      : CrearVector2D(punto.x, punto.z - largo)};
        float distancias[2] = {0.0f, 0.0f};
        bool alcanzables[2] = {false, false};
        for (int i = 0; i < 2; i++) {
            TCasilla c = CasillaDeMapa(extremos[i]);
            bool dentro = ContienePunto(extremos[i]);
            // One end in deep water rejects the bridge, even if the other end could be reached.
            if (dentro && DarTerreno(c.x, c.y) == AGUA_PROFUNDA) {
                return false;
            }
            // Without a planner both ends stay marked unreachable, so the first one is chosen.
            if (planificadorTropa) {
                distancias[i] = planificadorTropa->DistanciaCamino(tropa->DarPosicion2D(),
                                                                   extremos[i], &alcanzables[i]);
            }
        }
        // The nearer reachable end; the first end when neither is, or both are equally near.
        bool segundo = alcanzables[1] && (!alcanzables[0] || distancias[1] < distancias[0]);
        acceso = extremos[segundo ? 1 : 0];
    }
    // A wall at the access point is named to PuedeIrA by its id; -1 means there is none.
    CMuralla* muralla = DarMurallaEnPunto(acceso, false);
    bool puede = tropa->PuedeIrA(acceso, 0, muralla ? muralla->id : -1);
    // Written even when the troop cannot get there, but left untouched by the earlier returns, so
    // the result must be checked before using it.
    if (salida) {
        *salida = acceso;
    }
    return puede;
}

// Takes the largest single coordinate, half the side of a centred square that holds the shape, not
// the distance to a corner: corners at 3 and 2 give 3.
float CMapaLogico::RadioForma(const TFormaColocacion& forma) {
    float radio = 0.0f;
    for (const auto& esquina : forma.esquinas) {
        radio = std::max({radio, std::fabs(esquina[0]), std::fabs(esquina[1])});
    }
    return radio;
}

bool CMapaLogico::PuedeColocarTorreGuarnicion(const TVector2D& punto, float angulo,
                                              const TFormaColocacion* torre,
                                              const CEstructura* estructura,
                                              const char* nombreGuarnicion) {
    TFormaColocacion guarnicion;
    bool hay = BuscarFormaColocacion(nombreGuarnicion, &guarnicion);
    // A name with no shape passes null, which the other overload accepts as no restriction.
    return PuedeColocarTorreGuarnicion(punto, angulo, torre, estructura,
                                       hay ? &guarnicion : nullptr);
}

bool CMapaLogico::PuedeColocarTorreGuarnicion(const TVector2D& punto, float angulo,
                                              const TFormaColocacion* torre,
                                              const CEstructura* estructura,
                                              const TFormaColocacion* guarnicion) {
    // The rule concerns a defence tower paired with a garrison. Other pairs return true before the
    // placement test, so true does not prove that the site is free.
    if (!torre || !torre->esTorreDefensa || !guarnicion || !guarnicion->esGuarnicion) {
        return true;
    }
    if (!PuedeColocarEstructura(torre, nullptr, punto, angulo, true)) {
        return false;
    }
    // The ring runs one unit outside the tower. With radius 2 and the tower at 20.5, g is 3 and
    // the ring spans columns 17 to 23, cut off at the map's edges.
    float g = RadioForma(*torre) + 1.0f;
    float k = RadioForma(*guarnicion) + 1.0f;
    float ancho = static_cast<float>(DarAncho());
    float alto = static_cast<float>(DarAlto());
    TRectangulo anillo{static_cast<int>(std::max(0.0f, punto.x - g)),
                       static_cast<int>(std::max(0.0f, punto.z - g)),
                       static_cast<int>(std::min(ancho, punto.x + g)),
                       static_cast<int>(std::min(alto, punto.z + g))};
    // The garrison's square around the structure's annex point is reserved, so ring cells inside
    // it do not count as good.
    TVector2D anexo = EstructurasColocacion()->DarPuntoAnexo(estructura);
    TRectangulo caja{static_cast<int>(std::clamp(anexo.x - k, 0.0f, ancho)),
                     static_cast<int>(std::clamp(anexo.z - k, 0.0f, alto)),
                     static_cast<int>(std::clamp(anexo.x + k, 0.0f, ancho)),
                     static_cast<int>(std::clamp(anexo.z + k, 0.0f, alto))};
    int px = static_cast<int>(punto.x);
    int pz = static_cast<int>(punto.z);
    // The middle of each side must be good before the sides are walked; one bad middle refuses the
    // tower.
    const TCasilla medios[4] = {{px, anillo.z1}, {anillo.x1, pz}, {px, anillo.z0}, {anillo.x0, pz}};
    for (const TCasilla& medio : medios) {
        if (!EsCasillaBuenaTorre(medio.x, medio.y, caja)) {
            return false;
        }
    }
    // The sides in turn: top left to right, right down, bottom right to left, left up.
    struct TLado {
        int x;
        int z;
        int dx;
        int dz;
        int pasos;
    };
    const TLado lados[4] = {
        {anillo.x0, anillo.z1, 1, 0, anillo.x1 - anillo.x0},
        {anillo.x1, anillo.z1, 0, -1, anillo.z1 - anillo.z0},
        {anillo.x1, anillo.z0, -1, 0, anillo.x1 - anillo.x0},
        {anillo.x0, anillo.z0, 0, 1, anillo.z1 - anillo.z0},
    };
    // One side good from corner to corner is enough, and its success ends the search, so later
    // sides are not walked. The order of the sides therefore affects the result.
    for (const TLado& lado : lados) {
        bool completo = true;
        // The count includes both ends, so neighbouring sides share their corner cell.
        for (int i = 0; i <= lado.pasos && completo; i++) {
            int x = lado.x + i * lado.dx;
            int z = lado.z + i * lado.dz;
            if (EsCasillaBuenaTorre(x, z, caja)) {
                continue;
            }
            // An ordinary bad cell just spoils its side, but one belonging to a structure refuses
            // the tower outright, unless an earlier side was already complete.
            if (EsCasillaDeEstructura(x, z, estructura)) {
                return false;
            }
            completo = false;
        }
        if (completo) {
            return true;
        }
    }
    return false;
}

bool CMapaLogico::EsCasillaBuenaTorre(int x, int z, const TRectangulo& caja) {
    if (!ContieneCasilla(x, z) || caja.Contiene(x, z)) {
        return false;
    }
    uint32_t palabra0 = DarPalabra(x, z, false);
    uint32_t palabra1 = DarPalabra(x, z, true);
    if ((kTerrenosMaloTorre & (1u << DarTipoTerreno(palabra1))) != 0 ||
        (palabra0 & FLAG_CONSTRUIBLE) == 0 ||
        (palabra1 & (FLAG_ESTRUCTURA | FLAG_ESTRUCTURA_PLANA)) != 0) {
        return false;
    }
    // FLAG_PLANO outweighs the slope flags; without it, neither slope flag may be set.
    bool llano = (palabra1 & FLAG_PLANO) != 0 ||
                 (palabra1 & (FLAG_PENDIENTE2 | FLAG_PENDIENTE3)) == 0;
    return llano && !EstaBloqueadoParaConstruir(
                        CrearVector2D(static_cast<float>(x), static_cast<float>(z)));
}

// The structure's entrance or exit cell, or a cell with a structure on it; never a cell off the
// map.
bool CMapaLogico::EsCasillaDeEstructura(int x, int z, const CEstructura* estructura) const {
    if (!ContieneCasilla(x, z)) {
        return false;
    }
    CEstructurasMapa* estructuras = EstructurasColocacion();
    for (const TVector2D& p :
         {estructuras->DarPuntoEntrada(estructura), estructuras->DarPuntoSalida(estructura)}) {
        TCasilla c = CasillaDeMapa(p);
        // TCasilla keeps the map's z in its y field.
        if (c.x == x && c.y == z) {
            return true;
        }
    }
    return (DarPalabra(x, z, true) & (FLAG_ESTRUCTURA | FLAG_ESTRUCTURA_PLANA)) != 0;
}
