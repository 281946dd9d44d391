// Fortresses and their walls as the logic map answers for them: sections by id, place and cell,
// fortresses by place and name, the places that cannot be assaulted, standing points on a wall,
// and the map-level changes: owners, accesses and segments, docked towers and siege ladders.
#include <algorithm>
#include <new>

#include "base/Texto.h"
#include "base/Trigonometria.h"
#include "map/AccesoMuralla.h"
#include "map/EngancheTorre.h"
#include "map/Escala.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "structures/OcupacionTorreAsalto.h"
#include "structures/Tejado.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Ente.h"
#include "world/Mundo.h"

namespace {

// The wall sections near a point are sampled this far and this finely along each axis.
constexpr float kAlcanceMurallaCercana = 2.0f;
// Over the reach of 2 each way this makes about forty samples per axis.
constexpr float kPasoMurallaCercana = 0.1f;
// Here the samples are whole units apart, from -2 to 2.
constexpr int kAlcanceMurallaJunto = 2;
// A ladder's access: its wall end and its landing, out from the foot along its angle.
constexpr float kDistanciaEscalaMuro = 2.9f;
// Shorter than the wall distance, so the landing lies 0.9 before the wall end on the same line.
constexpr float kDistanciaEscalaSuelo = 2.0f;
// How far in front of a wall a troop stands, and how far around it the occupants are sought.
constexpr float kDistanciaPuesto = 2.0f;
// Used only when the caller of DarPuestoEnMuralla brings no occupant list of its own.
constexpr float kRadioOcupantesMuralla = 15.0f;

// The samples of a cell that the section-in-cell lookup tries, in order.
constexpr float kMuestrasCasilla[][2] = {
    {0.5f, 0.5f}, {0.01f, 0.01f}, {0.99f, 0.01f}, {0.99f, 0.99f}, {0.01f, 0.99f}};

// Unit vector in the map plane, with x from the cosine and z from the sine: angle 0 gives (1, 0).
TVector2D Direccion(float angulo) { return CrearVector2D(Coseno(angulo), Seno(angulo)); }

// The first section, over the fortresses and their sections in order, that the test accepts.
template <class F>
CMuralla* PrimeraMuralla(const CVectorDinamico<CFortaleza*>& fortalezas, F acepta) {
    // The order of the vectors settles ties: where sections share an id or overlap, the one in the
    // earlier fortress is returned.
    for (int f = 0; f < fortalezas.DarNumElementos(); f++) {
        const CVectorDinamico<CMuralla*>& murallas = fortalezas[f]->murallas;
        for (int m = 0; m < murallas.DarNumElementos(); m++) {
            if (acepta(murallas[m])) {
                return murallas[m];
            }
        }
    }
    return nullptr;
}

// The first section of the fortress with the id.
CMuralla* MurallaDeFortaleza(const CFortaleza* fortaleza, int32_t id) {
    // Unlike BuscarMurallaPorId, this looks in one fortress only, which the caller must have
    // checked for null.
    for (int m = 0; m < fortaleza->murallas.DarNumElementos(); m++) {
        if (fortaleza->murallas[m]->id == id) {
            return fortaleza->murallas[m];
        }
    }
    return nullptr;
}

// The gate flag wins: a cell that carries both flags does not count as closed to assault.
bool EsNoAsaltable(uint32_t palabra) {
    return (palabra & FLAG_NO_ASALTABLE) != 0 && (palabra & FLAG_PUERTA) == 0;
}

}  // namespace

// --- lookups ---

CMuralla* CMapaLogico::BuscarMurallaPorId(int32_t id) const {
    // Negative ids, such as the -1 used for no section, are answered without a search.
    if (id < 0) {
        return nullptr;
    }
    return PrimeraMuralla(fortalezas, [id](const CMuralla* m) { return m->id == id; });
}

CMuralla* CMapaLogico::DarMurallaPorId(int32_t id) const { return BuscarMurallaPorId(id); }

// An unknown id gives false, the same as a section that is not a gate.
bool CMapaLogico::EsPuertaMuralla(int32_t id) const {
    const CMuralla* muralla = BuscarMurallaPorId(id);
    return muralla && muralla->tipo == MURALLA_PUERTA;
}

// The flag selects gates only or other sections only, never both, so a caller that wants either
// must ask twice.
CMuralla* CMapaLogico::DarMurallaEnPunto(const TVector2D& punto, bool puertas) const {
    // The bounds test has to come first, because the terrain is read by cell. The terrain test
    // then spares the search over the sections wherever there is no wall.
    if (!ContienePunto(punto) ||
        DarTerreno(static_cast<int>(punto.x), static_cast<int>(punto.z)) != MURALLA) {
        return nullptr;
    }
    return PrimeraMuralla(fortalezas, [&](const CMuralla* m) {
        return (m->tipo == MURALLA_PUERTA) == puertas && m->ContienePunto(punto);
    });
}

// Tests the sections' boxes and looks neither at the terrain nor at whether a section is a gate.
CMuralla* CMapaLogico::DarMurallaEnCasilla(const TCasilla& casilla) const {
    for (const float* muestra : kMuestrasCasilla) {
        // Cell (3, 4) is tried at (3.5, 4.5), then just inside its corners from (3.01, 4.01). Each
        // sample is tested against all sections before the next, so a hit at the centre beats one
        // at a corner.
        TVector2D punto = CrearVector2D(static_cast<float>(casilla.x) + muestra[0],
                                        static_cast<float>(casilla.y) + muestra[1]);
        CMuralla* muralla =
            PrimeraMuralla(fortalezas, [&](const CMuralla* m) { return m->EnCaja(punto); });
        if (muralla) {
            return muralla;
        }
    }
    return nullptr;
}

// Leaves out the border itself, so truncating such a point always gives a cell from 0 to ancho - 1
// and from 0 to alto - 1.
bool CMapaLogico::EstaDentroEstricto(const TVector2D& punto) const {
    return punto.x > 0.0f && punto.x < static_cast<float>(ancho) && punto.z > 0.0f &&
           punto.z < static_cast<float>(alto);
}

// Tries the point itself, then a line along z, then one along x. Each line is walked from its
// negative end, so the section returned is the first one met and not necessarily the nearest.
CMuralla* CMapaLogico::DarMurallaCercana(const TVector2D& punto, bool puertas,
                                         TVector2D* frente) const {
    CMuralla* muralla = DarMurallaEnPunto(punto, puertas);
    // A point on or beyond the border gets only the exact test above.
    if (EstaDentroEstricto(punto)) {
        for (float c = -kAlcanceMurallaCercana; !muralla && c <= kAlcanceMurallaCercana;
             c += kPasoMurallaCercana) {
            muralla = DarMurallaEnPunto(CrearVector2D(punto.x, punto.z + c), puertas);
        }
        // Runs only if the line along z found nothing, since a hit keeps the loop from starting.
        for (float c = -kAlcanceMurallaCercana; !muralla && c <= kAlcanceMurallaCercana;
             c += kPasoMurallaCercana) {
            muralla = DarMurallaEnPunto(CrearVector2D(punto.x + c, punto.z), puertas);
        }
    }
    // The front is one unit from the point asked about, not from the sample that hit. It is left
    // unwritten when there is no section.
    if (muralla && frente) {
        *frente = punto.Sumar(Direccion(muralla->orientacion));
    }
    return muralla;
}

// The strict bounds come first so that the terrain is read only for cells of the map.
bool CMapaLogico::EsMurallaEstricta(const TVector2D& punto) const {
    return EstaDentroEstricto(punto) &&
           DarTerreno(static_cast<int>(punto.x), static_cast<int>(punto.z)) == MURALLA;
}

// Looks for a wall within two units of a passable point. True means that a wall cell was found,
// not that a section was: the point moves and a real id comes back only if a section that is no
// gate holds the sample.
bool CMapaLogico::BuscarMurallaJunto(TVector2D* punto, int32_t* id) const {
    if (!EstaDentroEstricto(*punto) ||
        (DarPalabra(static_cast<int>(punto->x), static_cast<int>(punto->z), false) &
         FLAG_NOPASABLE) != 0) {
        return false;
    }
    // Along z first, then along x.
    const TVector2D ejes[] = {CrearVector2D(0.0f, 1.0f), CrearVector2D(1.0f, 0.0f)};
    for (const TVector2D& eje : ejes) {
        // Starts two units on the negative side, so a wall there is taken before one that is
        // nearer on the positive side.
        for (int d = -kAlcanceMurallaJunto; d <= kAlcanceMurallaJunto; d++) {
            TVector2D muestra = punto->Sumar(eje.Escalar(static_cast<float>(d)));
            if (!EsMurallaEstricta(muestra)) {
                continue;
            }
            const CMuralla* muralla = DarMurallaEnPunto(muestra, false);
            if (muralla) {
                *punto = muestra;
            }
            // Written as -1 when the wall cell has no such section, which is how a caller tells
            // the two kinds of true apart.
            if (id) {
                *id = muralla ? muralla->id : -1;
            }
            // The first wall cell settles the search, even without a section.
            return true;
        }
    }
    // Nothing has been written at this point: the caller's point and id are as they were.
    return false;
}

// Where fortresses overlap, the first in the list wins; null means open ground.
CFortaleza* CMapaLogico::DarFortalezaEnPunto(const TVector2D& punto) const {
    for (int i = 0; i < fortalezas.DarNumElementos(); i++) {
        if (fortalezas[i]->ContienePunto(punto)) {
            return fortalezas[i];
        }
    }
    return nullptr;
}

CFortaleza* CMapaLogico::BuscarFortalezaPorNombre(const char* nombre) const {
    // Having the name in the loop condition makes a null name find nothing. Fortresses without a
    // name are passed over, and letter case is ignored.
    for (int i = 0; nombre && i < fortalezas.DarNumElementos(); i++) {
        const char* propio = fortalezas[i]->DarNombre();
        if (propio && CompararSinMayusculas(propio, nombre) == 0) {
            return fortalezas[i];
        }
    }
    return nullptr;
}

// Finds a roof through the gate section it belongs to, not through its own position, and only
// within the fortress that contains the point.
CTejado* CMapaLogico::DarTejadoEnPunto(const TVector2D& punto) const {
    const CFortaleza* fortaleza = DarFortalezaEnPunto(punto);
    for (int i = 0; fortaleza && i < fortaleza->tejados.DarNumElementos(); i++) {
        CEstructura* estructura = fortaleza->tejados[i];
        // The list holds structures in general, so the class code must be checked before the cast.
        if (estructura->DarCodigoClase() != kCodigoClaseTejado) {
            continue;
        }
        auto* tejado = static_cast<CTejado*>(estructura);
        // A roof with no gate section can never match.
        if (tejado->DarMurallaPuerta() && tejado->DarMurallaPuerta()->ContienePunto(punto)) {
            return tejado;
        }
    }
    return nullptr;
}

// A cell that carries either flag decides for itself; otherwise the first flagged neighbour
// decides. Points off the map are not closed to assault.
bool CMapaLogico::EsZonaNoAsaltable(const TVector2D& punto) const {
    if (!ContienePunto(punto)) {
        return false;
    }
    uint32_t propia = DarPalabra(static_cast<int>(punto.x), static_cast<int>(punto.z), false);
    // A gate cell ends here with false, even beside cells that are closed to assault.
    if ((propia & (FLAG_NO_ASALTABLE | FLAG_PUERTA)) != 0) {
        return EsNoAsaltable(propia);
    }
    // Neighbours are taken from (-1, -1) with z changing fastest. A gate met first therefore gives
    // false even if a closed cell follows. The middle sample is the point's own cell, already
    // known to carry neither flag.
    for (int dx = -1; dx <= 1; dx++) {
        for (int dz = -1; dz <= 1; dz++) {
            TVector2D muestra = CrearVector2D(punto.x + static_cast<float>(dx),
                                              punto.z + static_cast<float>(dz));
            // Near the border some samples fall outside the map and must not be read.
            if (!EstaDentroEstricto(muestra)) {
                continue;
            }
            uint32_t palabra =
                DarPalabra(static_cast<int>(muestra.x), static_cast<int>(muestra.z), false);
            // Cells with neither flag say nothing, so the search goes on past them.
            if ((palabra & (FLAG_NO_ASALTABLE | FLAG_PUERTA)) != 0) {
                return EsNoAsaltable(palabra);
            }
        }
    }
    return false;
}

bool CMapaLogico::EsPuntoAsaltable(const TVector2D& punto) const {
    TCasilla casilla;
    // The cell is filled in by CasillaDePunto, so it is used only after that call has succeeded.
    return CasillaDePunto(punto, &casilla) && EsCasillaAsaltable(casilla.x, casilla.y);
}

// Here only the no-assault flag counts: unlike in EsZonaNoAsaltable, a gate flag does not lift it.
// Cells off the map give false.
bool CMapaLogico::EsCasillaAsaltable(int x, int y) const {
    if (!ContieneCasilla(x, y) || (DarPalabra(x, y, false) & FLAG_NO_ASALTABLE) != 0) {
        return false;
    }
    // Away from the edges, the 2 x 2 block that ends at the cell.
    for (int cx = std::max(x - 1, 0); cx < std::min(x + 1, ancho - 1); cx++) {
        // Cell (5, 5) checks columns and rows 4 and 5. At x = 0 only column 0 is left, and on a
        // map 100 wide x = 99 checks only column 98; the cell itself was tested above.
        for (int cy = std::max(y - 1, 0); cy < std::min(y + 1, alto - 1); cy++) {
            if ((DarPalabra(cx, cy, false) & FLAG_NO_ASALTABLE) != 0) {
                return false;
            }
        }
    }
    return true;
}

// Draws the point back by kDistanciaPuesto against the section's orientation, clears it of
// occupants there, and adds the same offset again. With orientation 0, the point (10, 5) is worked
// on as (8, 5).
TVector2D* CMapaLogico::DarPuestoEnMuralla(TVector2D* salida, const TVector2D& punto,
                                           float radio2, int32_t idMuralla, CTropa* tropa,
                                           CListaEntes* ocupantes) {
    const CMuralla* muralla = idMuralla == -1 ? nullptr : DarMurallaPorId(idMuralla);
    // With id -1 or an unknown one there is no wall to stand on, so the point comes back
    // unchanged.
    if (!muralla) {
        *salida = punto;
        return salida;
    }
    TVector2D frente = Direccion(muralla->orientacion).Escalar(kDistanciaPuesto);
    TVector2D q = punto.Diferencia(frente);
    CListaEntes cercanos;
    // A list from the caller is used as it is, even when empty; only a null one starts the search.
    // The local list lives until the function returns, so pointing at it is valid.
    if (!ocupantes) {
        const CCivilizacion* civilizacion = tropa ? tropa->DarCivilizacion() : nullptr;
        // Without a troop or its civilization, the search gets -1 as the player.
        int jugador = civilizacion ? civilizacion->DarJugador() : -1;
        BuscarMaquinasYEstructurasEnCirculo(punto, &cercanos, jugador, kRadioOcupantesMuralla);
        ocupantes = &cercanos;
    }
    // Clearing one occupant can bring the point near another, so passes repeat until one leaves it
    // in place. An empty list skips them altogether.
    while (ocupantes->DarNumElementos() > 0 &&
           ApartarPuntoDeOcupantes(&q, radio2, muralla->orientacion, ocupantes, muralla, tropa)) {
    }
    *salida = q.Sumar(frente);
    return salida;
}

// --- changes ---

void CMapaLogico::PonerDuenyoFortaleza(const char* nombre, CCivilizacion* civilizacion) {
    // Does not stop at the first match: all fortresses that share the name change owner. A null
    // name changes none.
    for (int i = 0; nombre && i < fortalezas.DarNumElementos(); i++) {
        const char* propio = fortalezas[i]->DarNombre();
        if (propio && CompararSinMayusculas(propio, nombre) == 0) {
            fortalezas[i]->PonerDuenyo(civilizacion);
        }
    }
}

// False covers a missing fortress, a missing section and a section that could not add the access.
// In each case the access still belongs to the caller, who has to free it or keep it.
bool CMapaLogico::AnyadirAccesoASeccion(int indiceFortaleza, int32_t idMuralla,
                                        TAccesoMuralla* acceso) {
    const CFortaleza* fortaleza = DarFortaleza(indiceFortaleza);
    CMuralla* muralla = fortaleza ? MurallaDeFortaleza(fortaleza, idMuralla) : nullptr;
    return muralla && muralla->AnyadirAcceso(acceso) == 0;
}

// Follows the same rule as AnyadirAccesoASeccion: on false the segment was not added and stays
// with the caller.
bool CMapaLogico::AnyadirSegmentoASeccion(int indiceFortaleza, int32_t idMuralla,
                                          CSegmentoMuralla* segmento) {
    const CFortaleza* fortaleza = DarFortaleza(indiceFortaleza);
    CMuralla* muralla = fortaleza ? MurallaDeFortaleza(fortaleza, idMuralla) : nullptr;
    return muralla && muralla->AnyadirSegmento(segmento) == 0;
}

// Opens an access from the tower to the wall section it stands at, then records the docking in the
// fortress so that DesacoplarTorreAsedio can find it by the troop's handle.
void CMapaLogico::AcoplarTorreAsedio(int32_t handleTropa, int indiceFortaleza) {
    CEnte* ente = ResolverHandle(handleTropa);
    // Only a troop has an occupation to ask for; a dead handle, another kind of entity or a troop
    // without one leaves this null and nothing is docked.
    const COcupacionTorreAsalto* torre =
        ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente)->DarOcupacion()
                                              : nullptr;
    CFortaleza* fortaleza = DarFortaleza(indiceFortaleza);
    if (!torre || !fortaleza) {
        return;
    }
    int32_t idMuralla = torre->DarIdMuralla();
    auto* acceso = new (std::nothrow) TAccesoMuralla;
    if (!acceso) {
        return;
    }
    // May be null when the fortress has no such section. The call below then fails on the same id
    // and the access is freed.
    acceso->muralla = MurallaDeFortaleza(fortaleza, idMuralla);
    acceso->tipo = ACCESO_TORRE_ASEDIO;
    acceso->handle = handleTropa;
    // The first point is the wall end, at the tower's docking point; the second is where the tower
    // stands.
    acceso->PonerPuntosUnitarios(torre->DarPuntoAcople(), ente->DarPosicion2D());
    if (!AnyadirAccesoASeccion(indiceFortaleza, idMuralla, acceso)) {
        delete acceso;
        return;
    }
    auto* enganche = new (std::nothrow) TEngancheTorre;
    if (!enganche) {
        return;  // the access stays with its section, as after undocking
    }
    enganche->fortaleza = fortaleza;
    enganche->handle = handleTropa;
    enganche->acceso = acceso;
    // Only the record is freed, because the access already belongs to its section.
    if (fortaleza->AnyadirEnganche(enganche) != 0) {
        delete enganche;
    }
}

void CMapaLogico::DesacoplarTorreAsedio(int32_t handleTropa, int indiceFortaleza) {
    CFortaleza* fortaleza = DarFortaleza(indiceFortaleza);
    // Only the first record with the handle is removed. An index without a fortress does nothing.
    for (int i = 0; fortaleza && i < fortaleza->torres.DarNumElementos(); i++) {
        TEngancheTorre* enganche = fortaleza->torres[i];
        if (enganche->handle == handleTropa) {
            // Removal shifts the list under the loop, which does no harm because the function
            // returns right after.
            fortaleza->torres.QuitarEn(i);
            // The access that docking opened stays with its section.
            delete enganche;
            return;
        }
    }
}

// With carriers the ladder starts as carried and runs on a timer; without them it is placed at
// once. False means that no fortress or memory was found, that the fortress did not take the
// ladder or, for a placed one, that its transformation failed.
bool CMapaLogico::ColocarEscala(int indiceFortaleza, const TVector2D& posicion,
                                int32_t idMuralla, float angulo,
                                const CLista<int32_t>* portadores) {
    CFortaleza* fortaleza = DarFortaleza(indiceFortaleza);
    // Each allocation is tried only if the step before it succeeded, so the single test on the
    // access below covers a missing fortress as well.
    CEscala* escala = fortaleza ? new (std::nothrow) CEscala : nullptr;
    TAccesoMuralla* acceso = escala ? new (std::nothrow) TAccesoMuralla : nullptr;
    if (!acceso) {
        delete escala;
        return false;
    }
    escala->acceso = acceso;
    escala->CrearModelo(DarEscenarioVisual());
    // The pointer decides, not the contents: an empty list still makes a carried ladder.
    if (portadores) {
        for (auto* nodo = portadores->DarCabeza(); nodo; nodo = nodo->siguiente) {
            escala->portadores.Anyadir(nodo->elemento);
        }
        escala->llevada = true;
        // Counted down by ActualizarEscalas, which removes the ladder when it runs out.
        escala->temporizador = kPasosEscalaLlevada;
    } else {
        escala->PonerColocada();
    }
    escala->posicion = CrearVector3(posicion.x, 0.0f, posicion.z);
    escala->angulo = angulo;
    TVector2D direccion = Direccion(angulo);
    // Searched by id over all fortresses, not only the one that receives the ladder, and null if
    // the id is unknown.
    acceso->muralla = BuscarMurallaPorId(idMuralla);
    acceso->tipo = ACCESO_ESCALA;
    // With the foot at (10, 10) and angle 0, the wall end is (12.9, 10) and the landing (12, 10).
    acceso->PonerPuntosUnitarios(posicion.Sumar(direccion.Escalar(kDistanciaEscalaMuro)),
                                 posicion.Sumar(direccion.Escalar(kDistanciaEscalaSuelo)));
    if (acceso->muralla) {
        // Until its section takes the access, the ladder keeps it and frees it.
        (void)acceso->muralla->AnyadirAcceso(acceso);
    }
    // A ladder that the fortress did not take has no other owner, so it is freed here.
    if (fortaleza->AnyadirEscala(escala) != 0) {
        delete escala;
        return false;
    }
    // A carried ladder does not get its transformation updated here.
    return portadores ? true : escala->ActualizarTransformacion();
}

// Each call takes one step off the timer of every carried ladder and removes those that have run
// out. Placed ladders are left alone.
void CMapaLogico::ActualizarEscalas() {
    for (int f = 0; f < fortalezas.DarNumElementos(); f++) {
        CVectorDinamico<CEscala*>& escalas = fortalezas[f]->escalas;
        int i = 0;
        // The index advances only past a ladder that stays, because a removal puts another one in
        // the same slot.
        while (i < escalas.DarNumElementos()) {
            CEscala* escala = escalas[i];
            // The value is compared before it is lowered: a timer of 3 survives the calls that see
            // 3 and 2 and ends on the one that sees 1. The test on llevada comes first, so a
            // placed ladder's timer never changes.
            if (!escala->llevada || escala->temporizador-- > 1) {
                i++;
                continue;
            }
            // The last ladder takes its place and is examined next.
            int ultima = escalas.DarNumElementos() - 1;
            // The pointer taken above still holds the expired ladder, so overwriting its slot
            // loses nothing. If it is already the last one, it is copied onto itself.
            escalas[i] = escalas[ultima];
            escalas.QuitarEn(ultima);
            // The world stops following its carriers; its 3D object and carrier list go with it,
            // its access stays with its section.
            for (auto* nodo = escala->portadores.DarCabeza(); mundo && nodo;
                 nodo = nodo->siguiente) {
                // Has to happen before the ladder is deleted, as the nodes being walked belong to
                // it.
                mundo->QuitarHandle(nodo->elemento);
            }
            delete escala;
        }
    }
}

// Uses two points: candidates must lie within range of punto, and the one nearest to referencia
// wins. The output stays untouched when the result is false.
bool BuscarPuntoMurallaEnRango(const TVector2D& punto, float rango2, CMapaLogico* mapa,
                               const TVector2D& referencia, TVector2D* salida) {
    bool hallado = false;
    float mejor = 0.0f;
    // A null map counts as having no fortresses, so the search ends with false.
    const int numFortalezas = mapa ? mapa->DarFortalezas().DarNumElementos() : 0;
    for (int f = 0; f < numFortalezas; f++) {
        const CVectorDinamico<CMuralla*>& murallas = mapa->DarFortalezas()[f]->murallas;
        for (int m = 0; m < murallas.DarNumElementos(); m++) {
            const CVectorDinamico<CSegmentoMuralla*>& segmentos = murallas[m]->segmentos;
            for (int s = 0; s < segmentos.DarNumElementos(); s++) {
                if (segmentos[s]->tipo != 0) {
                    continue;
                }
                // Each segment offers only its point nearest to referencia. If that one is out of
                // range the segment is dropped, even if other points of it are in range.
                const TVector2D candidato = segmentos[s]->DarPuntoCercano(referencia);
                const float distancia = candidato.Diferencia(referencia).ModuloCuadrado();
                // The range is squared and its edge excluded: with rango2 25, a candidate 4 away
                // passes and one 5 away does not. Equal distances keep the earlier candidate.
                if (candidato.Diferencia(punto).ModuloCuadrado() >= rango2 ||
                    (hallado && distancia >= mejor)) {
                    continue;
                }
                hallado = true;
                mejor = distancia;
                // The output is optional, so a caller can ask only whether such a point exists.
                if (salida) {
                    *salida = candidato;
                }
            }
        }
    }
    return hallado;
}
