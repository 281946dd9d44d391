/*
 * Finds a way across the cell grid by walking straight at the goal and, when blocked, following
 * the edge of the obstacle until a straight walk can gain ground again. BuscarObjetivo alternates
 * the two phases and collects in camino the cells where the way turns. PasoMuro makes the single
 * wall steps from the candidates that BuscarCandidatos gathers. Visited cells are stamped with the
 * current search number, which is how the walk avoids repeating itself. Init must succeed before a
 * search can run, and the passability masks must be set by then.
 */
#include "map/BordeoObstaculo.h"

#include <cstdlib>
#include <cstring>

#include "map/BuscadorCasillas.h"
#include "map/IRenderContext.h"
#include "map/MapaSectores.h"

namespace {

constexpr uint32_t kColorBordeo = 0xFF00FFFF;
constexpr uint32_t kColorParada = 0xFFFF0000;

bool Cerca(const TCasilla& a, const TCasilla& b) {
    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
}

bool Iguales(const TCasilla& a, const TCasilla& b) {
    return a.x == b.x && a.y == b.y;
}

// The result is 64 bits wide so that squares of large offsets fit. Offsets 3 and 4 give 25.
int64_t DistanciaCuadrado(const TCasilla& a, const TCasilla& b) {
    int64_t dx = a.x - b.x;
    int64_t dy = a.y - b.y;
    return dx * dx + dy * dy;
}

[[nodiscard]] int IniciarMarcas(CMatriz2D<int32_t>* matriz, int ancho, int alto) {
    // Rows come first, which is why the marks are read as [y][x].
    if (matriz->Init(alto, ancho) != 0) {
        return 1;
    }
    if (ancho > 0 && alto > 0) {
        std::memset(matriz->DarElementos(), 0, sizeof(int32_t) * ancho * alto);
    }
    return 0;
}

TVector3 CentroEnSuelo(const TCasilla& c) {
    // Cell (3, 7) gives (3.5, 0, 7.5): the grid's y becomes the z of the 3D point.
    return CrearVector3(c.x + 0.5f, 0.0f, c.y + 0.5f);
}

void DibujarCasilla(IRenderContext* contexto, int x, int z, uint32_t color) {
    CMapaSectores::DibujarRectangulo(contexto, TRectanguloCasillas{x, z, 1, 1}, color);
}

}  // namespace

CListaCandidatosBordeo& DarCandidatosBordeo() {
    static CListaCandidatosBordeo candidatos;
    return candidatos;
}

const TNodoTramo* DarSiguienteGiroRuta(const TNodoTramo* actual, const TNodoTramo* delCamino) {
    // The search starts after this node, so the node itself is never returned even if it is a
    // turn. With both arguments null the result is null.
    const TNodoTramo* inicio = delCamino ? delCamino : actual;
    for (const TNodoTramo* n = inicio ? inicio->siguiente : nullptr; n; n = n->siguiente) {
        if (n->elemento && n->elemento->nTipo == TRAMO_GIRO) {
            return n;
        }
    }
    return nullptr;
}

// --- shared grid ---

int CRejillaBordeo::IniciarRejilla(const CMapaLogico* nuevoMapa) {
    // The grid keeps only a pointer, so the map must outlive its use here.
    mapa = nuevoMapa;
    if (IniciarMarcas(&marcas, mapa->DarAncho(), mapa->DarAlto()) != 0 ||
        IniciarMarcas(&marcasObstaculo, mapa->DarAncho(), mapa->DarAlto()) != 0) {
        // Releases the first matrix too when only the second one failed.
        TerminarRejilla();
        return 1;
    }
    inicializado = true;
    return 0;
}

void CRejillaBordeo::TerminarRejilla() {
    marcas.Liberar();
    marcasObstaculo.Liberar();
    inicializado = false;
}

bool CRejillaBordeo::Transitable(const TCasilla& c) const {
    return mapa->EsCasillaTransitable(c.x, c.y, mascaraCasilla, mascaraTerreno, false);
}

bool CRejillaBordeo::PuedePisar(const TCasilla& desde, const TCasilla& hacia) const {
    if (!Cerca(desde, hacia) || !Transitable(hacia)) {
        return false;
    }
    // A diagonal step needs at least one of its two side cells free: from (2, 2) to (3, 3), either
    // (3, 2) or (2, 3). This stops the walk from squeezing between two blocked cells that touch at
    // a corner.
    return desde.x == hacia.x || desde.y == hacia.y || Transitable(TCasilla{hacia.x, desde.y}) ||
           Transitable(TCasilla{desde.x, hacia.y});
}

bool CRejillaBordeo::Pisada(const TCasilla& c) const {
    // Stamps of earlier searches differ from the current number and so count as unmarked. The
    // bounds test comes first because it guards the index.
    return mapa->ContieneCasilla(c.x, c.y) && marcas[c.y][c.x] == numeroBusqueda;
}

bool CRejillaBordeo::MuroMarcado(const TCasilla& c) const {
    return mapa->ContieneCasilla(c.x, c.y) && marcasObstaculo[c.y][c.x] == numeroBusqueda;
}

void CRejillaBordeo::MarcarPisada(const TCasilla& c) {
    if (mapa->ContieneCasilla(c.x, c.y)) {
        marcas[c.y][c.x] = numeroBusqueda;
    }
}

void CRejillaBordeo::MarcarMuro(const TCasilla& c) {
    if (mapa->ContieneCasilla(c.x, c.y)) {
        marcasObstaculo[c.y][c.x] = numeroBusqueda;
    }
}

bool CRejillaBordeo::RecorrerRecta(const TCasilla& desde, const TCasilla& hasta, TCasilla* ultima,
                                   TCasilla* bloqueada) const {
    TCasilla c = desde;
    *ultima = desde;
    bool libre = true;
    // Corner cells the line touches must be free as well, but they never become the last cell,
    // since the walker does not stand on them.
    RecorrerCasillasRecta(&c, hasta, [&](const TCasilla& casilla, bool esquina) {
        libre = Transitable(casilla);
        if (!libre) {
            *bloqueada = casilla;
        } else if (!esquina) {
            *ultima = casilla;
        }
        return libre;
    });
    // The cell where the walk ended is tested separately, so a blocked destination also makes the
    // line fail.
    if (libre && !Transitable(c)) {
        *bloqueada = c;
        return false;
    }
    return libre;
}

// --- the follower ---

int CBordeoObstaculo::Init(const CMapaLogico* nuevoMapa) {
    // Releasing first lets an already started follower be set up again on another map.
    End();
    actual = obstaculo = objetivo = TCasilla{-1, -1};
    return IniciarRejilla(nuevoMapa);
}

void CBordeoObstaculo::End() {
    TerminarRejilla();
    camino.Vaciar();
    rastro.Vaciar();
    depuracion.Vaciar();
}

void CBordeoObstaculo::Reiniciar() {
    camino.Init();
    rastro.Init();
    depuracion.Init();
    // This list is shared by all followers, so a reset here also drops the candidates another one
    // left for drawing.
    DarCandidatosBordeo().Init();
    actual = obstaculo = objetivo = TCasilla{-1, -1};
}

bool CBordeoObstaculo::Probar(const TVector2D& desde, const TVector2D& hasta) {
    TVector2D parada;
    // An uninitialized follower answers true, the same as a clear line.
    if (!inicializado ||
        mapa->TrazarLinea(desde, hasta, mascaraCasilla, mascaraTerreno, false, &parada, false)) {
        return true;
    }
    TCasilla celda;
    if (!CasillaDePunto(parada, &celda) || !mapa->ContieneCasilla(celda.x, celda.y)) {
        return false;
    }
    Reiniciar();
    numeroBusqueda++;
    MarcarPisada(celda);
    actual = TCasilla{kInicioPruebaX, kInicioPruebaZ};
    obstaculo = celda;
    // The walk does not affect the answer, which is already false; it leaves the trail, the marks
    // and the drawing candidates. It ends when no unmarked cell is left to step on.
    while (PasoMuro()) {
    }
    return false;
}

// Example on open ground with only (2, 5) blocked, going from (0, 5) to (5, 5): the straight walk
// stops at (1, 5), the wall is followed to (2, 4) or (2, 6), and from there the line is clear. The
// turns are then (0, 5), (1, 5), that side cell and (5, 5). On failure camino keeps the turns
// found so far, so it is a full path only when the result is true.
bool CBordeoObstaculo::BuscarObjetivo(const TCasilla& desde, const TCasilla& hasta) {
    Reiniciar();
    if (!inicializado || !mapa->ContieneCasilla(desde.x, desde.y) ||
        !mapa->ContieneCasilla(hasta.x, hasta.y)) {
        return false;
    }
    // A new number makes all earlier marks stale without clearing the matrices.
    numeroBusqueda++;
    objetivo = hasta;
    // Wall following never steps on the goal: only a straight walk ends there.
    MarcarPisada(objetivo);
    actual = desde;
    camino.Anyadir(desde);
    for (;;) {
        TCasilla ultima;
        TCasilla bloqueada;
        bool libre = RecorrerRecta(actual, objetivo, &ultima, &bloqueada);
        actual = libre ? objetivo : ultima;
        AnyadirGiro(actual);
        if (libre) {
            return true;
        }
        depuracion.Anyadir(bloqueada);
        // Every round follows at least one unmarked cell, so the search ends.
        if (!RodearMuro(bloqueada)) {
            return false;
        }
    }
}

bool CBordeoObstaculo::RodearMuro(const TCasilla& bloqueada) {
    obstaculo = bloqueada;
    // Measured before the first wall step and kept fixed for this stretch; it is the bound that
    // PuedeDejarMuro compares with.
    const int64_t encuentro = DistanciaCuadrado(actual, objetivo);
    bool hayPaso = false;
    TCasilla pasoAnterior;
    for (;;) {
        const TCasilla antes = actual;
        if (!PasoMuro()) {
            return false;
        }
        const TCasilla paso{actual.x - antes.x, actual.y - antes.y};
        // Only changes of direction are recorded, at the cell before the change. Steps (1, 0), (1,
        // 0), (0, 1) from (4, 4) record (6, 4).
        if (hayPaso && !Iguales(paso, pasoAnterior)) {
            AnyadirGiro(antes);
        }
        hayPaso = true;
        pasoAnterior = paso;
        if (PuedeDejarMuro(encuentro)) {
            AnyadirGiro(actual);
            return true;
        }
    }
}

// Leaving only nearer than where the wall was met keeps the follower from leaving and meeting
// the same stretch again.
bool CBordeoObstaculo::PuedeDejarMuro(int64_t distanciaEncuentro) const {
    // An equal distance is not enough. In the example of BuscarObjetivo the wall is met at 16, and
    // (2, 4) lies at 9 + 1 = 10, so leaving is allowed there.
    if (DistanciaCuadrado(actual, objetivo) >= distanciaEncuentro) {
        return false;
    }
    TCasilla ultima;
    TCasilla bloqueada;
    // The goal need not be in view: one cell of straight progress is enough. If the very next cell
    // is blocked, following goes on.
    return RecorrerRecta(actual, objetivo, &ultima, &bloqueada) || !Iguales(ultima, actual);
}

void CBordeoObstaculo::AnyadirGiro(const TCasilla& c) {
    // Only a repeat of the last turn is dropped, as when the first straight walk is blocked at
    // once and ends on the start cell.
    if (!camino.DarCola() || !Iguales(camino.DarCola()->elemento, c)) {
        camino.Anyadir(c);
    }
}

// Steps to the first free, unmarked cell beside a blocked cell next to the obstacle cell; that
// blocked cell becomes the obstacle. Every step marks a new cell, so following ends.
bool CBordeoObstaculo::PasoMuro() {
    CListaCandidatosBordeo candidatos;
    BuscarCandidatos(&candidatos);
    if (!candidatos.DarCabeza()) {
        return false;
    }
    const TCandidatoBordeo primero = candidatos.DarCabeza()->elemento;
    actual = TCasilla{primero.x, primero.z};
    // The candidate's dx and dz point from the free cell back to its blocked cell: (2, 4) with (0,
    // 1) gives (2, 5).
    obstaculo = TCasilla{primero.x + primero.dx, primero.z + primero.dz};
    MarcarPisada(actual);
    MarcarMuro(obstaculo);
    rastro.Anyadir(primero);
    // The candidates not taken are kept too, but only for Dibujar; the next step gathers its own.
    for (auto* c = candidatos.DarCabeza(); c; c = c->siguiente) {
        DarCandidatosBordeo().Anyadir(c->elemento);
    }
    return true;
}

void CBordeoObstaculo::BuscarCandidatos(CListaCandidatosBordeo* candidatos) const {
    // The scan order matters because PasoMuro takes the first candidate: lower rows come first,
    // then lower columns.
    for (int dz = -1; dz <= 1; dz++) {
        for (int dx = -1; dx <= 1; dx++) {
            const TCasilla bloqueada{actual.x + dx, actual.y + dz};
            if (Transitable(bloqueada) || !Cerca(bloqueada, obstaculo)) {
                continue;
            }
            for (const TCasilla& d : kVecinos4) {
                const TCasilla n{bloqueada.x + d.x, bloqueada.y + d.y};
                // Staying next to the current obstacle cell keeps the walk on the same wall. A
                // free cell touching two blocked ones can be listed twice, once for each.
                if (mapa->ContieneCasilla(n.x, n.y) && Cerca(n, obstaculo) &&
                    PuedePisar(actual, n) && !Pisada(n)) {
                    candidatos->Anyadir(TCandidatoBordeo{n.x, n.y, -d.x, -d.y, 0});
                }
            }
        }
    }
}

void CBordeoObstaculo::Dibujar(IRenderContext* contexto) const {
    if (!contexto) {
        return;
    }
    for (auto* c = DarCandidatosBordeo().DarCabeza(); c; c = c->siguiente) {
        DibujarCasilla(contexto, c->elemento.x, c->elemento.z, kColorBordeo);
    }
    // Lines join consecutive turns, so a path of a single cell draws nothing.
    for (auto* c = camino.DarCabeza(); c && c->siguiente; c = c->siguiente) {
        contexto->DibujarLinea3D(CentroEnSuelo(c->elemento), CentroEnSuelo(c->siguiente->elemento),
                                 kColorBordeo);
    }
    for (auto* c = depuracion.DarCabeza(); c; c = c->siguiente) {
        DibujarCasilla(contexto, c->elemento.x, c->elemento.y, kColorParada);
    }
}
