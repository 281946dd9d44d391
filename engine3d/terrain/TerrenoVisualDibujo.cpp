// The visual terrain's frame: the cells in view listed by layer and cache texture, relit where
// asked, and drawn batch by batch through the device's transform.
#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Plano.h"
#include "engine3d/models/ContadorPoligonos.h"
#include "engine3d/terrain/TerrenoVisual.h"
#include "render/device/BufferVertices.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"
#include "world/AlturasTerreno.h"

namespace {

// Vertices of one locked chunk of a batch.
constexpr int32_t kVerticesTrozo = 6300;
// How far the view quadrilateral is pushed out, so cells at its edges are not cut off.
constexpr float kEmpuje = 5.0f;
// Blocks are split at depths 0 to 5, so the deepest leaf sits at depth 6 and spans 1/64 of the
// map's side: 2 x 2 cells on a map of 128 x 128.
constexpr int32_t kProfundidadArbol = 5;
constexpr uint32_t kEstadoCapa[2] = {0x10021, 0x10022};
// Layer 1 over layer 0 in one opaque pass: linear filtering, depth writes.
constexpr uint32_t kEstadoDosCapas = kEstadoFiltroLineal | kEstadoCapaEncima | kEstadoOpaco;
// Stages the one-pass drawing of both layers takes.
constexpr uint32_t kEtapasDosCapas = 3;

// A context without parameters reads as no flags set, which means full cells and clouds allowed.
uint32_t FlagsMotor(CRenderContext* contexto) {
    const TParametrosMotor* parametros = contexto->DarParametrosTiempo();
    return parametros ? parametros->flagsMotor : 0;
}

// The x-z direction of a + b, unit length; zero when the sum is zero.
TVector3 DireccionEmpuje(const TVector3& a, const TVector3& b) {
    TVector3 suma = CrearVector3(a.x + b.x, 0.0f, a.z + b.z);
    const float modulo = suma.Modulo();
    // The zero test keeps a sum of opposite vectors from dividing by zero; such a corner is then
    // simply not pushed.
    return modulo > 0.0f ? suma.Escalar(1.0f / modulo) : TVector3{};
}

// Truncation of a coordinate that only needs to stay far off the map when it is far.
int32_t Celda(float valor) {
    // The clamp comes before the cast because converting a float outside the int32_t range, or a
    // NaN, is undefined in C++. The cast truncates towards zero, so -0.5 gives 0; callers that
    // need rounding outwards apply floor or ceil first.
    return std::isnan(valor) ? 0 : static_cast<int32_t>(std::fmax(-1.0e7f, std::fmin(1.0e7f, valor)));
}

// Both normalised, every component within 0.0001.
bool MismaOrientacion(TCuaternion a, TCuaternion b) {
    // The quaternions are taken by value, so normalising them here leaves the caller's view
    // untouched.
    a.Normalizar();
    b.Normalizar();
    return std::fabs(a.w - b.w) <= 0.0001f && std::fabs(a.x - b.x) <= 0.0001f &&
           std::fabs(a.y - b.y) <= 0.0001f && std::fabs(a.z - b.z) <= 0.0001f;
}

}  // namespace

// Fills the 32 corner tables that ConstruirCelda picks with five flag bits. Bits 8 and 16 mirror
// in x and z; bits 1, 2 and 4 turn by one, two and three quarters.
void CTerrenoVisual::ConstruirOrientaciones() {
    for (int32_t k = 0; k < 32; k++) {
        int32_t e[4] = {0, 1, 2, 3};
        auto permutar = [&e](int a, int b, int c, int d) {
            const int32_t viejo[4] = {e[0], e[1], e[2], e[3]};
            e[0] = viejo[a], e[1] = viejo[b], e[2] = viejo[c], e[3] = viejo[d];
        };
        // The mirrors must run before the turns, since the two do not commute. For k = 9 the
        // mirror gives {1, 0, 3, 2} and the quarter turn then {0, 2, 1, 3}; in the other order the
        // result would be {3, 1, 2, 0}.
        if (k & 8) permutar(1, 0, 3, 2);
        if (k & 16) permutar(2, 3, 0, 1);
        if (k & 1) permutar(1, 3, 0, 2);
        if (k & 2) permutar(3, 2, 1, 0);
        if (k & 4) permutar(2, 0, 3, 1);
        std::copy(std::begin(e), std::end(e), orientaciones[k]);
    }
}

// The batches hold indices into the node list, so both must be emptied together. The vectors keep
// their capacity, which spares allocations on later frames.
void CTerrenoVisual::EmpezarListado() {
    topeListado = -100000.0f;
    celdasListadas[0] = celdasListadas[1] = 0;
    for (auto& capa : lotes) {
        for (std::vector<int32_t>& lote : capa) {
            lote.clear();
        }
    }
    nodos.clear();
}

// The steps depend on their order: the budget and the simple-cell option must be set before cells
// are listed, and the clouds prepared before cells are relit, since they can raise the relight
// request and supply the shade. In whole-map mode the listing is left to DibujarMapaCompleto.
void CTerrenoVisual::Preparar(CRenderContext* contexto, bool mapaCompleto, float t) {
    if (!iniciado) {
        return;
    }
    presupuesto = mapaCompleto ? kPresupuestoMapaCompleto : kPresupuestoVertices;
    const uint32_t flags = FlagsMotor(contexto);
    PrepararNubes(t, (flags & kMotorSinNubes) != 0);
    // Replaces just the simple-cell bit and keeps the other options. ConstruirCelda and
    // DibujarCeldas both read it for the vertex count per cell, so it must not change between
    // them.
    opciones = (opciones & ~kTerrenoCeldasSimples) |
               ((flags & kMotorCeldasSimples) != 0 ? kTerrenoCeldasSimples : 0);
    EmpezarListado();
    for (CCacheSuelo& cache : caches) {
        cache.Envejecer();
    }
    if (!mapaCompleto) {
        SeleccionarCeldasVisibles(contexto);
    }
    mapaCompletoPrevio = mapaCompleto;
}

void CTerrenoVisual::ListarCelda(int32_t c, int32_t r) {
    // The count is charged at nine vertices per cell, even for simple cells. With a budget of
    // 19900, 9 * 2211 = 19899 still lets the 2212th cell in, and 19908 refuses the next. The
    // whole-map budget is large enough that the pool of 4000 nodes fills first.
    if (9 * celdasListadas[0] > presupuesto || !DentroMapa(c, r)) {
        return;
    }
    // The highest listed height is raised before the tile and pool tests, so a cell without a
    // layer-0 tile still counts towards it.
    topeListado = std::max(topeListado, alturas->DarAlturaCasilla(c, r));
    const TCeldaTerreno& celda = DarCelda(c, r);
    if (celda.tile0 == -1 || static_cast<int32_t>(nodos.size()) >= kNodosCeldas) {
        return;
    }
    TNodoCelda nodo;
    nodo.columna = static_cast<int16_t>(c);
    nodo.fila = static_cast<int16_t>(r);
    // A code naming a texture outside the set, or a slot the cache cannot give, leaves the
    // cell out of that layer; without layer 0 it is not drawn at all.
    nodo.hueco[0] = static_cast<int16_t>(DarHuecoTile(0, celda.tile0));
    if (nodo.hueco[0] < 0) {
        return;
    }
    // A -1 here is a normal result: the cell is then drawn with layer 0 alone.
    nodo.hueco[1] = static_cast<int16_t>(DarHuecoTile(1, celda.tile1));
    // Taken before the push, so it is the position the new node will have; both layers' batches
    // share this one node.
    const auto indice = static_cast<int32_t>(nodos.size());
    nodos.push_back(nodo);
    for (int capa = 0; capa < 2; capa++) {
        if (nodo.hueco[capa] >= 0) {
            // The slot's upper bits name the cache texture and its low four bits the place among
            // 16 in it. Slot 21 goes to batch 1, place 5.
            lotes[capa][nodo.hueco[capa] >> 4].push_back(indice);
            celdasListadas[capa]++;
        }
    }
}

// A tile code holds the texture's number in the set above bit 4, and the tile's place in a 4 x 4
// grid of 64-texel squares in the low four bits. Tile 39 is texture 2, column 3, row 1, so its
// corner is at (192, 64).
int32_t CTerrenoVisual::DarHuecoTile(int capa, int32_t tile) {
    CTextura* textura = nullptr;
    if (tile == -1 || paleta.DarTextura(tile >> 4, 0, 0, &textura) != 0) {
        return -1;
    }
    return caches[capa].DarHueco(tile, textura, (tile & 3) * 64, ((tile >> 2) & 3) * 64);
}

// Finds the ground seen by a perspective view: the rays through the four far corners are cut with
// the plane y = 0, the points ordered into a quadrilateral and pushed outwards, and the cells
// inside handed to RecorrerFilas. Without a view, or with an orthogonal one, nothing is listed.
void CTerrenoVisual::SeleccionarCeldasVisibles(CRenderContext* contexto) {
    const CVista* vista = contexto->DarVista();
    if (!vista || vista->EsOrtogonal()) {
        return;
    }
    const TVector3 camara = vista->DarPosicion();
    TVector3 esquinas[4];
    vista->DarEsquinasLejanas(esquinas);
    const TPlano suelo{CrearVector3(0.0f, 1.0f, 0.0f), 0.0f};
    TVector3 p[4];
    for (int i = 0; i < 4; i++) {
        TVector3 direccion = esquinas[i].Restar(camara);
        const float modulo = direccion.Modulo();
        // A corner that coincides with the camera gives a zero direction instead of a division by
        // almost zero.
        direccion = modulo < 1e-6f ? TVector3{} : direccion.Escalar(1.0f / modulo);
        // When the line yields no point on the plane, the far corner itself stands in, so the
        // quadrilateral keeps four points.
        if (!suelo.IntersectarRecta(camara, direccion, &p[i])) {
            p[i] = esquinas[i];
        }
    }
    // Kept before the sort, because the movement test below compares the z of the first view
    // corner, whichever place it takes afterwards.
    const TVector3 primera = p[0];
    // Comparing the pairs in this order is a complete sort by z: the first three bring the lowest
    // to place 0, the next two settle place 1, the last one places 2 and 3. So z values 4, 3, 2, 1
    // end as 1, 2, 3, 4.
    const int pares[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    for (const auto& par : pares) {
        if (p[par[0]].z > p[par[1]].z) {
            std::swap(p[par[0]], p[par[1]]);
        }
    }
    // The two middle points are told apart by x, not z, because the scan needs a left and a right
    // edge. Either may now have the lower z.
    if (p[1].x > p[2].x) {
        std::swap(p[1], p[2]);
    }
    // P0 lowest z, P1 left, P2 right, P3 highest z; each pushed outward.
    TVector3 quad[4];
    // The sum of the vectors from both neighbours to the corner points out of the quadrilateral.
    // With P0 at x 10, z 0 and neighbours at (5, 5) and (15, 5), the sum is (0, -10), so P0 moves
    // to z = -5. The unpushed points are used throughout, so no push affects another.
    quad[0] = p[0].Sumar(DireccionEmpuje(p[0].Restar(p[1]), p[0].Restar(p[2])).Escalar(kEmpuje));
    quad[3] = p[3].Sumar(DireccionEmpuje(p[3].Restar(p[1]), p[3].Restar(p[2])).Escalar(kEmpuje));
    quad[1] = p[1].Sumar(DireccionEmpuje(p[1].Restar(p[0]), p[1].Restar(p[3])).Escalar(kEmpuje));
    quad[2] = p[2].Sumar(DireccionEmpuje(p[2].Restar(p[0]), p[2].Restar(p[3])).Escalar(kEmpuje));
    // Relighting is done just for the cells scanned in a frame, so a moved view must ask for it
    // again: cells that come into view may still carry old lit colours.
    if (std::fabs(quad[0].x - referencia[0]) >= 1e-6f ||
        std::fabs(primera.z - referencia[1]) >= 1e-6f) {
        peticionIluminar = true;
    }
    referencia[0] = quad[0].x;
    referencia[1] = primera.z;
    // Changed base colours are turned into a relight request before the scan, so the new colours
    // show in this same frame.
    if (coloresCambiados) {
        peticionIluminar = true;
        coloresCambiados = false;
    }
    RecorrerFilas(quad, ConNubes(FlagsMotor(contexto)));
}

// Scans the quadrilateral row by row: left edge P0 -> P1 -> P3, right edge P0 -> P2 -> P3.
void CTerrenoVisual::RecorrerFilas(const TVector3 quad[4], bool conNubes) {
    // Walks one side of the quadrilateral through its three points. Empezar loads the next segment
    // that has rows, and the loop below then adds the step to x once per row.
    struct TBorde {
        const TVector3* puntos[3];
        int tramo = 0;
        int32_t filasRestantes = 0;
        float x = 0.0f, paso = 0.0f;
        bool Empezar() {
            while (tramo < 2) {
                const TVector3& a = *puntos[tramo];
                const TVector3& b = *puntos[tramo + 1];
                // Rounding outwards counts rows that are crossed in part: from z 2.4 to 6.1 gives
                // 7 - 2 = 5 rows, and an x going from 10 to 20 then moves 2 per row.
                filasRestantes = Celda(std::ceil(b.z)) - Celda(std::floor(a.z));
                tramo++;
                // A segment without rows is skipped, which also keeps the step's divisor above
                // zero.
                if (filasRestantes > 0) {
                    x = a.x;
                    paso = (b.x - a.x) / static_cast<float>(filasRestantes);
                    return true;
                }
            }
            return false;
        }
    };
    TBorde izquierdo{{&quad[0], &quad[1], &quad[3]}};
    TBorde derecho{{&quad[0], &quad[2], &quad[3]}};
    // Both edges must be started before the loop, since its first row already reads their x.
    bool quedanIzquierdo = izquierdo.Empezar();
    bool quedanDerecho = derecho.Empezar();
    bool primeraFila = true;
    // Until both edges have run their two segments; one that ends first keeps its last x.
    for (int32_t fila = Celda(quad[0].z); quedanIzquierdo || quedanDerecho; fila++) {
        const int32_t inicio = Celda(izquierdo.x);
        // The span covers partly touched cells at both ends: edges at 3.7 and 8.2 give a start of
        // 3 and a width of 9 - 3 = 6, so columns 3 to 8. Crossed edges give a width of zero or
        // less and list nothing.
        const int32_t ancho = Celda(std::ceil(derecho.x)) - Celda(std::floor(izquierdo.x));
        if (fila >= 0 && fila < malla.alto) {
            for (int32_t c = inicio; c < inicio + ancho; c++) {
                if (c < 0 || c >= malla.ancho) {
                    continue;
                }
                ListarCelda(c, fila);
                // Lighting does not depend on the listing, so a cell refused by the budget is
                // still relit. The colours are read later, when the vertices are built.
                if (peticionIluminar) {
                    IluminarCelda(c, fila, conNubes, primeraFila);
                }
            }
            if (peticionIluminar) {
                for (int32_t c : {inicio + ancho, inicio + ancho + 1, inicio - 3, inicio - 2}) {
                    IluminarCelda(c, fila, conNubes, primeraFila);
                }
            }
            // Cleared after the first row inside the map, not the first row scanned, because the
            // quadrilateral may begin at negative rows.
            primeraFila = false;
        }
        for (auto [borde, queda] : {std::pair{&izquierdo, &quedanIzquierdo},
                                    std::pair{&derecho, &quedanDerecho}}) {
            if (*queda) {
                // The edges advance on rows outside the map too; otherwise x would no longer
                // belong to the row. Starting a new segment sets x to its exact corner, so
                // rounding errors do not carry over.
                borde->x += borde->paso;
                if (--borde->filasRestantes <= 0) {
                    *queda = borde->Empezar();
                }
            }
        }
    }
}

// Position and colour come from the cell alone and just the texture coordinates from the layer's
// slot, so both layers give identical triangles. The layer's slot must not be -1.
int32_t CTerrenoVisual::ConstruirCelda(const TNodoCelda& nodo, int capa, TVerticeTextura* v,
                                       uint16_t* indices, uint16_t base) const {
    const int32_t c = nodo.columna, r = nodo.fila;
    const int32_t hueco = nodo.hueco[capa];
    const TCeldaTerreno& celda = DarCelda(c, r);
    // One texel of margin keeps filtering from reading the neighbouring tile in the cache texture.
    // With 256 texels, slot 6 starts at u 0.5 and v 0.25, and its u runs from about 0.5039 to
    // 0.7461.
    const float e = 1.0f / static_cast<float>(tamTextura);
    const float ua = static_cast<float>(hueco & 3) * 0.25f;
    const float va = static_cast<float>((hueco >> 2) & 3) * 0.25f;
    const float esquinaU[4] = {ua + e, ua + 0.25f - e, ua + e, ua + 0.25f - e};
    const float esquinaV[4] = {va + e, va + e, va + 0.25f - e, va + 0.25f - e};
    // Bits 4 to 8 of the flags choose the orientation, which both layers share.
    const int32_t* orientacion = orientaciones[(celda.flags >> 4) & 31];
    auto vertice = [&](TVerticeTextura& out, int32_t sx, int32_t sz) {
        // Samples lie half a map unit apart, two per cell side, with the shared borders counted by
        // both neighbours.
        out.x = 0.5f * static_cast<float>(sx);
        out.y = alturas->DarAlturaMuestra(sx, sz);
        out.z = 0.5f * static_cast<float>(sz);
        out.color = coloresIluminados[IndiceMuestra(sx, sz)];
    };
    auto esquina = [&](TVerticeTextura& out, int k) {
        out.u = esquinaU[orientacion[k]];
        out.v = esquinaV[orientacion[k]];
    };
    if ((opciones & kTerrenoCeldasSimples) != 0) {
        vertice(v[0], 2 * c, 2 * r);
        vertice(v[1], 2 * c, 2 * r + 2);
        vertice(v[2], 2 * c + 2, 2 * r);
        vertice(v[3], 2 * c + 2, 2 * r + 2);
        // Vertices here run along z first, while the orientation table runs along x first, hence
        // corner 2 for vertex 1 and corner 1 for vertex 2.
        esquina(v[0], 0), esquina(v[1], 2), esquina(v[2], 1), esquina(v[3], 3);
        // The winding matches that of the full cells, as culling requires. The quadrant flip bits
        // have no effect on simple cells.
        const uint16_t triangulos[6] = {0, 1, 2, 1, 3, 2};
        for (int i = 0; i < 6; i++) {
            indices[i] = static_cast<uint16_t>(base + triangulos[i]);
        }
        return 4;
    }
    for (int32_t k = 0; k < 9; k++) {
        // k / 3 is the half column and k % 3 the half row: vertex 5 is sample (2c + 1, 2r + 2).
        vertice(v[k], 2 * c + k / 3, 2 * r + k % 3);
    }
    esquina(v[0], 0), esquina(v[6], 1), esquina(v[2], 2), esquina(v[8], 3);
    auto medio = [](TVerticeTextura& out, const TVerticeTextura& a, const TVerticeTextura& b) {
        out.u = (a.u + b.u) * 0.5f;
        out.v = (a.v + b.v) * 0.5f;
    };
    medio(v[1], v[0], v[2]), medio(v[7], v[6], v[8]), medio(v[3], v[0], v[6]);
    // The centre is the mean of vertices 1 and 7, so it must come after both have their
    // coordinates.
    medio(v[5], v[2], v[8]), medio(v[4], v[1], v[7]);
    for (int cuadrante = 0; cuadrante < 4; cuadrante++) {
        // Bits 0 to 3 of the flags choose each quadrant's diagonal. For quadrant 3, a clear bit 3
        // splits it along vertices 4 and 8, a set one along 5 and 7.
        const int* t = kTriangulosCeldaTerreno[cuadrante][(celda.flags >> cuadrante) & 1];
        for (int i = 0; i < 6; i++) {
            indices[6 * cuadrante + i] = static_cast<uint16_t>(base + t[i]);
        }
    }
    return 9;
}

// Needs a valid slot in both layers, which the split in DibujarLotesUnaPasada provides. The second
// build writes the same indices over the first, since they do not depend on the layer.
int32_t CTerrenoVisual::ConstruirCeldaDoble(const TNodoCelda& nodo, TVerticeTextura2* v,
                                            uint16_t* indices, uint16_t base) const {
    TVerticeTextura capa0[9], capa1[9];
    const int32_t n = ConstruirCelda(nodo, 0, capa0, indices, base);
    (void)ConstruirCelda(nodo, 1, capa1, indices, base);
    for (int32_t k = 0; k < n; k++) {
        // The coordinate order must match the texture order of the two-layer state, which names
        // layer 1's cache texture first.
        v[k] = {capa1[k].x, capa1[k].y, capa1[k].z, capa1[k].color,
                capa1[k].u,  capa1[k].v,  capa0[k].u,  capa0[k].v};
    }
    return n;
}

// The cells of the list in the state, in chunks locked from the device's pool of the vertex
// type's format; `construir` builds a cell at a vertex pointer and first index.
template <class TVertice, class Construir>
void CTerrenoVisual::DibujarCeldas(CRenderDevice& dispositivo, const TEstadoRender& estado,
                                   uint32_t formato, const std::vector<int32_t>& lista,
                                   Construir construir) {
    if (lista.empty()) {
        return;
    }
    plat::GfxDevice* gfx = dispositivo.DarDispositivo();
    dispositivo.PonerEstado(estado);
    // These counts must agree with what ConstruirCelda writes; a mismatch would leave gaps or
    // overrun the locked vertices.
    const int32_t porCelda = (opciones & kTerrenoCeldasSimples) != 0 ? 4 : 9;
    const int32_t indicesCelda = porCelda == 4 ? 6 : 24;
    // A chunk holds 700 full cells or 1575 simple ones, 6300 vertices either way, so the highest
    // index, 6299, fits in 16 bits.
    const int32_t celdasTrozo = kVerticesTrozo / porCelda;
    // Sized for a full chunk and kept as a member, so later batches reuse the memory.
    indicesTrozo.resize(static_cast<size_t>(celdasTrozo * indicesCelda));
    for (size_t inicio = 0; inicio < lista.size(); inicio += celdasTrozo) {
        const auto n = static_cast<int32_t>(
            std::min(lista.size() - inicio, static_cast<size_t>(celdasTrozo)));
        void* datos = nullptr;
        CBufferVertices* buffer = nullptr;
        // A failed lock gives up the rest of this list for the frame; chunks already submitted
        // stay drawn.
        if (dispositivo.BloquearVertices(formato, n * porCelda, &datos, &buffer) != 0) {
            return;
        }
        auto* vertices = static_cast<TVertice*>(datos);
        for (int32_t i = 0; i < n; i++) {
            // Indices count from the start of the chunk, not of the list, because each chunk gets
            // its own lock and draw call.
            construir(nodos[static_cast<size_t>(lista[inicio + i])], vertices + i * porCelda,
                      indicesTrozo.data() + i * indicesCelda, static_cast<uint16_t>(i * porCelda));
        }
        plat::GfxVertexBuffer* salida = nullptr;
        if (dispositivo.DesbloquearVertices(buffer, &salida) != 0) {
            return;
        }
        const auto numIndices = static_cast<uint32_t>(n * indicesCelda);
        (void)gfx->DrawIndexedPrimitiveVB(plat::Primitive::TriangleList, *salida, 0,
                                          static_cast<uint32_t>(n * porCelda),
                                          indicesTrozo.data(), numIndices, 0);
        SumarPoligonosFrame(numIndices / 3);
    }
}

void CTerrenoVisual::DibujarCapa(CRenderDevice& dispositivo, int capa, int32_t lote,
                                 const std::vector<int32_t>& lista) {
    // The state binds a single cache texture, so the nodes in the list must have their slot of
    // this layer in that texture.
    DibujarCeldas<TVerticeTextura>(
        dispositivo, {caches[capa].DarTextura(lote), nullptr, kEstadoCapa[capa]},
        kFormatoXyzColorTex, lista,
        [&](const TNodoCelda& nodo, TVerticeTextura* v, uint16_t* indices, uint16_t base) {
            (void)ConstruirCelda(nodo, capa, v, indices, base);
        });
}

// Layer 1 over layer 0 in one pass where the device has the stages: a layer-0 batch splits into
// the cells without layer 1 and, per layer-1 cache texture, the cells with it. Both layers' cells
// are the same triangles at the same depth, so the picture is the two passes' picture.
void CTerrenoVisual::DibujarLotesUnaPasada(CRenderDevice& dispositivo) {
    for (int32_t lote = 0; lote < kTexturasCacheSuelo; lote++) {
        solas.clear();
        for (std::vector<int32_t>& lista : conCapa1) {
            lista.clear();
        }
        for (int32_t indice : lotes[0][lote]) {
            // Layer 1's slot decides the split: -1 sends the cell to the plain list, and slot 21
            // to the list of layer-1 texture 1.
            const int16_t hueco1 = nodos[static_cast<size_t>(indice)].hueco[1];
            (hueco1 < 0 ? solas : conCapa1[hueco1 >> 4]).push_back(indice);
        }
        DibujarCapa(dispositivo, 0, lote, solas);
        for (int32_t lote1 = 0; lote1 < kTexturasCacheSuelo; lote1++) {
            const TEstadoRender estado{caches[1].DarTextura(lote1), caches[0].DarTextura(lote),
                                       kEstadoDosCapas};
            DibujarCeldas<TVerticeTextura2>(
                dispositivo, estado, kFormatoXyzColorTex2, conCapa1[lote1],
                [&](const TNodoCelda& nodo, TVerticeTextura2* v, uint16_t* indices,
                    uint16_t base) { (void)ConstruirCeldaDoble(nodo, v, indices, base); });
        }
    }
}

// Every batch of each layer in its cache texture's state: both layers in one pass when the
// device can, else layer 0's batches and then layer 1's blended over them.
void CTerrenoVisual::DibujarLotes(CRenderContext* contexto) {
    CRenderDevice* dispositivo = contexto->DarRenderDevice();
    if (!dispositivo || !dispositivo->DarDispositivo()) {
        return;
    }
    // The vertices are already in map coordinates, so a world matrix left by an earlier draw would
    // displace the ground.
    dispositivo->QuitarMatrizMundo();
    dispositivo->PonerModoCull(kCullAntihorario);
    if (dispositivo->DarCaps().maxTextureBlendStages >= kEtapasDosCapas) {
        DibujarLotesUnaPasada(*dispositivo);
        return;
    }
    // Layer 0 must be complete before layer 1 starts, because layer 1 is blended over what is
    // already drawn.
    for (int capa = 0; capa < 2; capa++) {
        for (int32_t lote = 0; lote < kTexturasCacheSuelo; lote++) {
            DibujarCapa(*dispositivo, capa, lote, lotes[capa][lote]);
        }
    }
}

void CTerrenoVisual::Dibujar(CRenderContext* contexto, bool estadisticas) {
    if (!iniciado) {
        return;
    }
    DibujarLotes(contexto);
    CRenderContext* texto = estadisticas ? contexto : nullptr;
    caches[0].Estadisticas(texto, 100, 100);
    caches[1].Estadisticas(texto, 100, 110);
    if (texto) {
        ImprimirTextoDebug(texto, 10, 460, 0xff00ffff, "Tiles canal0: %d, Tiles canal1: %d",
                           celdasListadas[0], celdasListadas[1]);
    }
    // Raised after drawing, so the light values kept for this frame count as stale in the next.
    marco++;
}

// Descends the map by quarters, dropping blocks outside the view and listing the cells of the
// rest. A block's box takes the lowest and highest height of the whole terrain, so it may be kept
// although its own ground is out of view.
void CTerrenoVisual::RecorrerArbol(CRenderContext* contexto, int32_t c0, int32_t r0, int32_t c1,
                                   int32_t r1, int32_t profundidad, int32_t mascara,
                                   bool conNubes) {
    const int32_t cortados =
        contexto->TestCajaPlanos(CrearVector3(static_cast<float>(c0), alturas->DarMinH(),
                                              static_cast<float>(r0)),
                                 CrearVector3(static_cast<float>(c1), alturas->DarMaxH(),
                                              static_cast<float>(r1)),
                                 mascara);
    // Negative means the box is outside; zero means no plane cuts it, so its cells are listed
    // without further tests; other values are the planes that still cut it.
    if (cortados < 0) {
        return;
    }
    if (profundidad <= kProfundidadArbol && cortados != 0 && (c1 - c0 > 1 || r1 - r0 > 1)) {
        const int32_t cm = c0 + (c1 - c0) / 2, rm = r0 + (r1 - r0) / 2;
        // Children are tested just against the planes that cut the parent. In a block one cell
        // wide the middle equals c0, so two of the children are empty and list nothing.
        RecorrerArbol(contexto, c0, r0, cm, rm, profundidad + 1, cortados, conNubes);
        RecorrerArbol(contexto, cm, r0, c1, rm, profundidad + 1, cortados, conNubes);
        RecorrerArbol(contexto, c0, rm, cm, r1, profundidad + 1, cortados, conNubes);
        RecorrerArbol(contexto, cm, rm, c1, r1, profundidad + 1, cortados, conNubes);
        return;
    }
    for (int32_t r = r0; r < r1; r++) {
        for (int32_t c = c0; c < c1; c++) {
            ListarCelda(c, r);
            if (peticionIluminar) {
                IluminarCelda(c, r, conNubes, false);
            }
            if (static_cast<int32_t>(nodos.size()) >= kNodosCeldas) {
                // The pool is full: draw what it holds and go on with an empty one.
                DibujarLotes(contexto);
                // EmpezarListado resets the highest listed height, so it is saved around the call
                // to stay valid for the whole frame and not just the last pool.
                const float tope = topeListado;
                EmpezarListado();
                topeListado = tope;
            }
        }
    }
}

// Relies on Preparar having run for this frame in whole-map mode, which empties the lists and sets
// the large budget.
void CTerrenoVisual::DibujarMapaCompleto(CRenderContext* contexto) {
    const CVista* vista = contexto->DarVista();
    if (!iniciado || !vista) {
        return;
    }
    if (coloresCambiados) {
        peticionIluminar = true;
        coloresCambiados = false;
    }
    const TVector3 diferencia = vista->DarPosicion().Restar(posicionCamara);
    // The squared distance of 0.0001 means a move of 0.01 map units since the last whole-map
    // frame; a turn asks for the relight too.
    if (!peticionIluminar && (diferencia.ModuloCuadrado() >= 0.0001f ||
                              !MismaOrientacion(vista->DarOrientacion(), orientacionCamara))) {
        peticionIluminar = true;
    }
    // The mask starts with one bit set per view plane, so the root block is tested against all of
    // them.
    RecorrerArbol(contexto, 0, 0, malla.ancho, malla.alto, 0, (1 << NUM_PLANOS_VISTA) - 1,
                  ConNubes(FlagsMotor(contexto)));
    // Draws what remains since the last time the pool filled up; earlier cells were already drawn
    // during the descent.
    DibujarLotes(contexto);
    caches[0].Estadisticas(nullptr, 0, 0);
    caches[1].Estadisticas(nullptr, 0, 0);
    posicionCamara = vista->DarPosicion();
    orientacionCamara = vista->DarOrientacion();
    marco++;
}
