/*
 * Scores the cells of a coarse grid laid over the map and picks where explorers should go next.
 * Init sizes the grid from the map, lists each cell's neighbours and flags cells with no
 * accessible point; Actualizar then periodically renews how fresh each cell's sighting is. Queries
 * turn cells into scored candidates and accept one only once paths to it exist. Freshness, the
 * unreachable and claimed flags and the tracked explorers' routes are the state shared between
 * scoring, refreshing and route marking. Serializar saves or rebuilds all of it, and most
 * operations do nothing until the grid is initialised.
 */
#include "ai/tactics/RejillaExploracion.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <span>

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/MapaCobertura.h"
#include "ai/analysis/MapaExplorado.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/analysis/OrdenarListaIA.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "map/BusquedaCamino.h"
#include "map/MapaLogico.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"
#include "world/VistaDepuracionMapa.h"

namespace {

// The eight directions counter-clockwise from +x, then the ring at distance 2.
constexpr int8_t kVecinos[kMaxVecinosRejilla][2] = {
    {1, 0},  {1, 1},   {0, 1},   {-1, 1},  {-1, 0}, {-1, -1}, {0, -1}, {1, -1},
    {2, 0},  {2, 1},   {2, 2},   {1, 2},   {0, 2},  {-1, 2},  {-2, 2}, {-2, 1},
    {-2, 0}, {-2, -1}, {-2, -2}, {-1, -2}, {0, -2}, {1, -2},  {2, -2}, {2, -1}};
// The first eight entries of kVecinos must stay in angular order, because DireccionDeRumbo returns
// an index into them and ElegirCasillaVecina steps around that index to turn left or right.
constexpr int32_t kDirecciones = 8;
// Where each of the eight directions ends, going round from +x (radians); a heading past the
// last one points along +x again.
constexpr float kLimitesRumbo[kDirecciones] = {0.39269906f, 1.1780972f, 1.9634954f,
                                               2.7488935f,  3.5342917f, 4.3196898f,
                                               5.105088f,   5.8904862f};
// Map cells under these bits are no place to send an explorer to.
constexpr uint32_t kBitsCasillaVetada = 0x8000 | 0x10000;
// The least a saved cell and a saved explorer take.
constexpr int64_t kBytesCasilla = 4 + 4 + 2 * kMaxVecinosRejilla;
// An id, two points of two 32-bit values each, and the route's point count: 24 bytes even when the
// route is empty.
constexpr int64_t kBytesSeguido = 4 + 8 + 8 + 4;
constexpr int64_t kBytesPunto = 8;

// A grid coordinate from a map coordinate times 1 / size, kept small enough to convert: points
// far off the map only ever give cells outside the grid.
int32_t Truncar(float valor) {
    const float limite = static_cast<float>(kMaxLadoRejilla + 1);
    // Written as a negated comparison so that NaN, for which every comparison is false, also lands
    // here instead of reaching the integer conversion, where it would be undefined.
    if (!(valor > -limite)) {
        return -(kMaxLadoRejilla + 1);
    }
    // The conversion drops the fraction towards zero, so 2.9 gives cell 2 and -0.5 gives cell 0.
    return static_cast<int32_t>(std::min(valor, limite));
}

// Distance in cells along the two axes: from (2, 3) to (5, 1) it is 3 + 2 = 5.
int32_t Manhattan(int32_t ax, int32_t az, int32_t bx, int32_t bz) {
    return std::abs(ax - bx) + std::abs(az - bz);
}

// Division rounded up, so a partly filled last cell still counts: a side of 100 with cells of 16
// gives 115 / 16 = 7. The sum is done in 64 bits so that a large size cannot overflow it. The size
// must be at least 1.
int32_t Techo(int32_t lado, int32_t tamanyo) {
    return static_cast<int32_t>((int64_t{lado} + tamanyo - 1) / tamanyo);
}

// Column in the low byte, row in the high byte: cell (3, 5) becomes 0x0503. This is also the form
// in which neighbours are saved and in which OrdenarCasillas hands out its cells, so every reader
// must unpack it the same way.
uint16_t Empaquetar(int32_t cx, int32_t cz) {
    return static_cast<uint16_t>((cx & 0xFF) | ((cz & 0xFF) << 8));
}

// The direction of the heading among the eight.
int32_t DireccionDeRumbo(float rumbo) {
    NormalizarAngulo2Pi(&rumbo);
    int32_t k = 0;
    // Counts the limits the heading has reached. A heading of 0.5 is past the first limit only and
    // gives direction 1, the diagonal (1, 1); one of 6.0 is past all eight, and the modulo below
    // brings 8 back to 0.
    while (k < kDirecciones && rumbo >= kLimitesRumbo[k]) {
        k++;
    }
    return k % kDirecciones;
}

}  // namespace

// Copies the attitude's values as they are; TomarParametros does the bounding of size and
// freshness when the grid takes them.
TParametrosRejilla ParametrosRejillaDeActitud(const TActitudIA& actitud) {
    TParametrosRejilla p;
    p.tamanyo = actitud.explorarResolucion;
    p.maxFrescura = actitud.explorarMaxTiempoVisible;
    p.factores[FACTOR_DISTANCIA] = actitud.explorarFactorDistancia;
    p.factores[FACTOR_DIST_OTROS] = actitud.explorarFactorDistOtros;
    p.factores[FACTOR_CUADROS_LIBRES] = actitud.explorarFactorCuadrosLibres;
    p.factores[FACTOR_ESTRUCTURAS] = actitud.explorarFactorEstructuras;
    p.factores[FACTOR_PUEBLOS] = actitud.explorarFactorPueblos;
    p.factores[FACTOR_VISIBILIDAD] = actitud.explorarFactorVisibilidad;
    p.factores[FACTOR_RANDOM] = actitud.explorarFactorRandom;
    p.factores[FACTOR_POS_INICIO] = actitud.explorarFactorPosInicio;
    p.factores[FACTOR_ENEMIGOS] = actitud.explorarFactorEnemigos;
    p.factores[FACTOR_VISTA_YA] = actitud.explorarFactorVistaYa;
    return p;
}

// --- lifecycle ---

int CRejillaExploracion::Init(CCerebroIA* nuevoCerebro, const TParametrosRejilla& parametros) {
    CMundo* mundo = nuevoCerebro ? nuevoCerebro->DarMundo() : nullptr;
    if (!mundo || !mundo->DarMapa().EstaInicializado()) {
        return 1;
    }
    cerebro = nuevoCerebro;
    memoria = cerebro->DarMemoria();
    mapa = &mundo->DarMapa();
    // Must come before the columns and rows are worked out, since it sets the cell size they are
    // divided by.
    TomarParametros(parametros, *mapa);
    VaciarSeguidos();
    inicializada = false;
    columnas = Techo(mapa->DarAncho(), tamanyo);
    filas = Techo(mapa->DarAlto(), tamanyo);
    if (celdas.Init(columnas, filas) != 0) {
        columnas = filas = 0;
        return 1;
    }
    cuentaRefresco = kCuentaRefrescoRejilla;
    // The cells start unseen whatever the side sees now; what counts is that the brain's vision
    // grid exists for the refreshes to come.
    if (!cerebro->DarRejillaVision()) {
        (void)cerebro->CrearRejillaVision();
    }
    // Every cell is reset here before the later passes, which only fill in the view counts or add
    // flags. The neighbour lists need the final column and row counts, because EnRejilla decides
    // which neighbours are kept.
    for (int32_t cx = 0; cx < columnas; cx++) {
        for (int32_t cz = 0; cz < filas; cz++) {
            celdas[cx][cz] = TCasillaExploracion{};
            CalcularVecinos(cx, cz);
        }
    }
    ContarVistas();
    MarcarInalcanzables();
    // Set last, so the public queries refuse to run on a half-built grid.
    inicializada = true;
    return 0;
}

void CRejillaExploracion::TomarParametros(const TParametrosRejilla& parametros,
                                          const CMapaLogico& mapaNuevo) {
    // Scripts and attitude files set these unchecked: a size below 1 would divide by zero, and
    // more than 256 columns or rows would alias in the byte cell coordinates.
    const int32_t lado = std::max(mapaNuevo.DarAncho(), mapaNuevo.DarAlto());
    // The largest of the requested size, 1, and the smallest size that keeps the longer side
    // within the limit. With a limit of 256, a map 1024 long that asks for cells of 2 gets cells
    // of 4.
    tamanyo = std::max({parametros.tamanyo, 1, Techo(lado, kMaxLadoRejilla)});
    inverso = 1.0f / static_cast<float>(tamanyo);
    mitad = static_cast<float>(tamanyo) * 0.5f;
    // Kept apart from the exact half because integer map positions need it: a size of 5 has an
    // exact half of 2.5 but an integer half of 2. Loading checks that it still equals half the
    // size.
    mitadEntera = tamanyo / 2;
    maxFrescura = std::clamp(parametros.maxFrescura, 0, 255);
    std::copy(std::begin(parametros.factores), std::end(parametros.factores), factores);
    penalizacion = kPenalizacionReclamada;
    nivelTraza = 0;
}

// Held to 0..255 because each cell stores its freshness in one byte. Cells keep their current
// value until they are next marked as seen.
void CRejillaExploracion::PonerMaxFrescura(int32_t valor) {
    maxFrescura = std::clamp(valor, 0, 255);
}

// An index outside the factor table is ignored.
void CRejillaExploracion::PonerFactor(int32_t indice, float valor) {
    if (indice >= 0 && indice < NUM_FACTORES_REJILLA) {
        factores[indice] = valor;
    }
}

// Destroys the tracked explorers and the cells and marks the grid as uninitialised. Serializar
// uses it both before reading and after a failed read; the brain, map and memory pointers are left
// as they are.
void CRejillaExploracion::End() {
    VaciarSeguidos();
    celdas.Liberar();
    columnas = filas = 0;
    inicializada = false;
}

void CRejillaExploracion::VaciarSeguidos() { seguidos.clear(); }

// Packs the cells of the two surrounding rings that lie on the grid, nearest ring first. A corner
// cell of a grid at least 3 by 3 keeps 8 of the 24, a cell two or more away from every border
// keeps them all.
void CRejillaExploracion::CalcularVecinos(int32_t cx, int32_t cz) {
    TCasillaExploracion& casilla = celdas[cx][cz];
    casilla.numVecinos = 0;
    for (const auto& d : kVecinos) {
        if (EnRejilla(cx + d[0], cz + d[1])) {
            casilla.vecinos[casilla.numVecinos++] = Empaquetar(cx + d[0], cz + d[1]);
        }
    }
}

// Stores for each cell how much can be seen from its centre, as counted by the coverage map. With
// a zero visibility factor the scoring does not read these counts, so the work is skipped and they
// stay at 0, as they do if the coverage map cannot be set up.
void CRejillaExploracion::ContarVistas() {
    if (factores[FACTOR_VISIBILIDAD] == 0.0f || !mapa->DarMundo()) {
        return;
    }
    CMapaCobertura cobertura;
    if (cobertura.Init(mapa, &mapa->DarMundo()->DarAlturasTerreno(), TCelda{0, 0},
                       mapa->DarAncho(), mapa->DarAlto(), kPasoVistasRejilla) != 0) {
        return;
    }
    for (int32_t cx = 0; cx < columnas; cx++) {
        for (int32_t cz = 0; cz < filas; cz++) {
            // The coverage map is reused for every cell, so what the previous cell marked has to
            // be cleared before counting again.
            cobertura.Limpiar();
            const TVector2D centro = CentroEntero(cx, cz);
            const int32_t vistas = cobertura.Contar(
                TCelda{static_cast<int32_t>(centro.x), static_cast<int32_t>(centro.z)},
                kRadioVistasRejilla, INT32_MAX);
            // The count goes into one byte, so anything above 255 is stored as 255 rather than
            // wrapping round to a small number.
            celdas[cx][cz].vistas = static_cast<uint8_t>(std::clamp(vistas, 0, 255));
        }
    }
}

// Flags the cells where the nearest accessible point to the centre falls outside the cell. It
// tests with the grid's general masks and the large size, not with those of a particular explorer,
// so the flag holds for all queries.
void CRejillaExploracion::MarcarInalcanzables() {
    for (int32_t cx = 0; cx < columnas; cx++) {
        for (int32_t cz = 0; cz < filas; cz++) {
            TVector2D punto;
            if (!MoverAAccesible(cx, cz, kMascaraCasillaRejilla, kMascaraTerrenoRejilla, true,
                                 &punto)) {
                celdas[cx][cz].flags |= kCasillaInalcanzable;
            }
        }
    }
}

// --- freshness ---

void CRejillaExploracion::Actualizar() {
    // The counter only goes down while the grid is initialised, and the refresh happens on the
    // call that brings it to 0. That makes one refresh for every kCuentaRefrescoRejilla calls.
    if (!inicializada || --cuentaRefresco > 0) {
        return;
    }
    cuentaRefresco = kCuentaRefrescoRejilla;
    // With a zero factor the freshness takes nothing off a score, so the pass over the whole grid
    // is skipped; the counter has been restarted either way.
    if (factores[FACTOR_VISTA_YA] != 0.0f) {
        RefrescarFrescura();
    }
}

// A cell whose centre lies in an explored block of the vision grid goes back to full freshness;
// any other loses one point, down to 0. With a maximum of 20, a cell that drops out of sight
// counts as unseen after 20 refreshes.
void CRejillaExploracion::RefrescarFrescura() {
    const CMapaExplorado* vision = cerebro->DarRejillaVision();
    if (!vision) {
        vision = cerebro->CrearRejillaVision();
    }
    // If the vision grid cannot be had or has no usable step, every cell is treated as out of
    // sight and simply ages; the check also keeps the divisions below away from a step of 0.
    const bool hayVision = vision && vision->EstaInicializado() && vision->DarPaso() > 0;
    for (int32_t cx = 0; cx < columnas; cx++) {
        for (int32_t cz = 0; cz < filas; cz++) {
            TCasillaExploracion& casilla = celdas[cx][cz];
            bool vista = false;
            if (hayVision) {
                // Turns the cell's centre into a vision block: column 3 with cells of 16 has its
                // centre at 8 + 48 = 56, which is block 14 when the vision step is 4.
                const int32_t bx = (mitadEntera + tamanyo * cx) / vision->DarPaso();
                const int32_t bz = (mitadEntera + tamanyo * cz) / vision->DarPaso();
                vista = bx < vision->DarColumnas() && bz < vision->DarFilas() &&
                        vision->EstaExplorado(bx, bz);
            }
            if (vista) {
                casilla.frescura = static_cast<uint8_t>(maxFrescura);
            } else if (casilla.frescura > 0) {
                casilla.frescura--;
            }
        }
    }
    // Done after the ageing pass, so the cells the explorers stand on end the refresh at full
    // freshness whatever the vision grid says.
    for (const auto& seguido : seguidos) {
        MarcarVisto(seguido->posicion);
    }
}

// Marks the cell under the point as just seen. A point off the map marks the nearest border cell,
// because DarCasillaDePunto clamps its result.
void CRejillaExploracion::MarcarVisto(const TVector2D& punto) {
    if (!inicializada) {
        return;
    }
    int32_t cx = 0;
    int32_t cz = 0;
    DarCasillaDePunto(punto, &cx, &cz);
    celdas[cx][cz].frescura = static_cast<uint8_t>(maxFrescura);
}

// Share of the reachable cells that still have some freshness: with 10 cells, 2 of them
// unreachable and 6 fresh, it gives 6 / 8 = 0.75. Since freshness decays, the result can go down
// again. A grid with no reachable cells gives 0 instead of dividing by zero.
float CRejillaExploracion::DarFraccionExplorada() const {
    int32_t alcanzables = 0;
    int32_t vistas = 0;
    for (int32_t cx = 0; cx < columnas; cx++) {
        for (int32_t cz = 0; cz < filas; cz++) {
            const TCasillaExploracion& casilla = celdas[cx][cz];
            if ((casilla.flags & kCasillaInalcanzable) == 0) {
                alcanzables++;
                vistas += casilla.frescura != 0 ? 1 : 0;
            }
        }
    }
    return alcanzables == 0 ? 0.0f
                            : static_cast<float>(vistas) / static_cast<float>(alcanzables);
}

// --- geometry ---

TVector2D CRejillaExploracion::DarCentroCasilla(uint8_t cx, uint8_t cz) const {
    const float lado = static_cast<float>(tamanyo);
    return CrearVector2D(lado * static_cast<float>(cx) + mitad,
                         lado * static_cast<float>(cz) + mitad);
}

TVector2D CRejillaExploracion::CentroEntero(int32_t cx, int32_t cz) const {
    return CrearVector2D(static_cast<float>(tamanyo * cx + mitadEntera),
                         static_cast<float>(tamanyo * cz + mitadEntera));
}

// Gives a cell that can be used as an index for any point once the grid has cells, as points
// outside are pulled to the border. EnCasilla does not clamp, so the two can disagree for points
// off the grid.
void CRejillaExploracion::DarCasillaDePunto(const TVector2D& punto, int32_t* cx,
                                            int32_t* cz) const {
    *cx = std::clamp(Truncar(punto.x * inverso), 0, std::max(columnas - 1, 0));
    *cz = std::clamp(Truncar(punto.z * inverso), 0, std::max(filas - 1, 0));
}

// Compares the unclamped cell, so a point well beyond the edge is not mistaken for one inside the
// border cell.
bool CRejillaExploracion::EnCasilla(const TVector2D& punto, int32_t cx, int32_t cz) const {
    return Truncar(punto.x * inverso) == cx && Truncar(punto.z * inverso) == cz;
}

// Starts from the cell's centre and moves it to a nearby point that the masks and size allow. The
// point is written even when the result is false, so callers use it only after a true.
bool CRejillaExploracion::MoverAAccesible(int32_t cx, int32_t cz, uint32_t mascaraCasilla,
                                          uint32_t mascaraTerreno, bool grande,
                                          TVector2D* punto) const {
    *punto = DarCentroCasilla(static_cast<uint8_t>(cx), static_cast<uint8_t>(cz));
    (void)BuscarCasillaAccesibleCercana(mascaraCasilla, mascaraTerreno, grande, *mapa, punto);
    // The search's own result is ignored; what decides is whether the point still lies in the
    // cell. If it had to leave, the cell has no usable spot for this kind of explorer.
    return EnCasilla(*punto, cx, cz);
}

// Reduces a group to its mean position and the union of its mask and size bits, so that one
// accessibility test covers all its members at once. An empty list keeps the structure's initial
// values, since dividing by its length is avoided.
CRejillaExploracion::TCombinacion CRejillaExploracion::CombinarExploradores(
    const CListaExploradores& exploradores) {
    TCombinacion combinacion;
    float x = 0.0f;
    float z = 0.0f;
    for (const auto* nodo = exploradores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TExploradorRejilla& e = nodo->elemento;
        x += e.x;
        z += e.z;
        combinacion.mascaraCasilla |= e.mascaraCasilla;
        combinacion.mascaraTerreno |= e.mascaraTerreno;
        combinacion.grande |= e.grande;
    }
    if (const int n = exploradores.DarNumElementos(); n > 0) {
        combinacion.centro = CrearVector2D(x / static_cast<float>(n), z / static_cast<float>(n));
    }
    return combinacion;
}

// The result is half open, with the end column and row left out, and is cut to the grid. With
// cells of 16, x from 16 to 48 covers columns 1 and 2, while x from 16 to 40 covers only column 1.
// No rectangle means the whole grid.
CRejillaExploracion::TRango CRejillaExploracion::RangoIncluido(
    const TRectanguloRejilla* incluir) const {
    if (!incluir) {
        return TRango{0, 0, columnas, filas};
    }
    // A rectangle narrower than one cell covers nothing.
    const int32_t cx0 = incluir->x0 / tamanyo;
    const int32_t cz0 = incluir->z0 / tamanyo;
    return TRango{std::max(cx0, 0), std::max(cz0, 0),
                  std::min(std::max(incluir->x1 / tamanyo, cx0), columnas),
                  std::min(std::max(incluir->z1 / tamanyo, cz0), filas)};
}

// --- scoring ---

std::vector<CRejillaExploracion::TCandidato> CRejillaExploracion::Candidatos(
    int32_t cxInicio, int32_t czInicio, const TRango& rango, const TRectanguloRejilla* excluir,
    bool* todoVisto) {
    TConsulta consulta{cxInicio, czInicio, nullptr};
    if (factores[FACTOR_ENEMIGOS] != 0.0f) {
        consulta.influencia = cerebro->DarMapaInfluencia();
    }
    bool visto = true;
    std::vector<TCandidato> candidatos;
    for (int32_t cx = rango.cx0; cx < rango.cx1; cx++) {
        for (int32_t cz = rango.cz0; cz < rango.cz1; cz++) {
            const TCasillaExploracion& casilla = celdas[cx][cz];
            // Judged before the cell is filtered out, so excluded cells count too. A cell with any
            // flag, unreachable or claimed, needs no sighting, and an empty range reports
            // everything as seen.
            visto = visto && (casilla.flags != 0 || casilla.frescura != 0);
            if ((casilla.flags & kCasillaInalcanzable) != 0 || Excluida(excluir, cx, cz)) {
                continue;
            }
            // Freshness works against the cell: a score of 30 with freshness 20 and a factor of
            // 0.5 becomes 20, and the claim penalty comes off after that.
            int32_t valor = Puntuar(cx, cz, consulta) -
                            static_cast<int32_t>(static_cast<float>(casilla.frescura) *
                                                 factores[FACTOR_VISTA_YA]);
            if ((casilla.flags & kCasillaReclamada) != 0) {
                valor -= penalizacion;
            }
            candidatos.push_back(TCandidato{valor, cx, cz});
        }
    }
    if (todoVisto) {
        *todoVisto = visto;
    }
    return candidatos;
}

// Here both ends are included, unlike in RangoIncluido: with cells of 16, x from 16 to 48 excludes
// columns 1, 2 and 3. A rectangle narrower than a cell still excludes the cell that holds its
// first corner.
bool CRejillaExploracion::Excluida(const TRectanguloRejilla* excluir, int32_t cx,
                                   int32_t cz) const {
    if (!excluir) {
        return false;
    }
    const int32_t cx0 = excluir->x0 / tamanyo;
    const int32_t cz0 = excluir->z0 / tamanyo;
    return cx >= cx0 && cx <= std::max(excluir->x1 / tamanyo, cx0) && cz >= cz0 &&
           cz <= std::max(excluir->z1 / tamanyo, cz0);
}

// Adds up the weighted terms, and skips the work behind a term whose factor is 0. The sum is kept
// as a float and loses its fraction only at the end, so small terms can still add up to a whole
// point. Negative factors turn an attraction into a deterrent.
int32_t CRejillaExploracion::Puntuar(int32_t cx, int32_t cz, const TConsulta& consulta) {
    const float* f = factores;
    float suma = 0.0f;
    if (f[FACTOR_DISTANCIA] != 0.0f) {
        suma += f[FACTOR_DISTANCIA] *
                static_cast<float>(Manhattan(cx, cz, consulta.cxInicio, consulta.czInicio));
    }
    // Without tracked explorers DistanciaAOtros would return INT32_MAX and swamp all the other
    // terms.
    if (f[FACTOR_DIST_OTROS] != 0.0f && !seguidos.empty()) {
        suma += f[FACTOR_DIST_OTROS] * static_cast<float>(DistanciaAOtros(cx, cz));
    }
    if (f[FACTOR_CUADROS_LIBRES] != 0.0f) {
        suma += f[FACTOR_CUADROS_LIBRES] * static_cast<float>(ContarLibres(celdas[cx][cz]));
    }
    if (f[FACTOR_ESTRUCTURAS] != 0.0f || f[FACTOR_PUEBLOS] != 0.0f) {
        suma = SumarEstructuras(cx, cz, suma);
    }
    if (f[FACTOR_VISIBILIDAD] != 0.0f) {
        suma += f[FACTOR_VISIBILIDAD] * static_cast<float>(celdas[cx][cz].vistas);
    }
    if (f[FACTOR_RANDOM] != 0.0f) {
        suma += f[FACTOR_RANDOM] * AleatorioReal(1.0f);
    }
    if (f[FACTOR_POS_INICIO] != 0.0f) {
        suma += f[FACTOR_POS_INICIO] * static_cast<float>(ContarInicios(cx, cz));
    }
    if (f[FACTOR_ENEMIGOS] != 0.0f) {
        suma += f[FACTOR_ENEMIGOS] * ValorEnemigos(cx, cz, consulta.influencia);
    }
    return static_cast<int32_t>(suma);
}

// Distance in cells to the nearest destination of a tracked explorer, not to where the explorer is
// now, which spreads new targets away from those already being headed for.
int32_t CRejillaExploracion::DistanciaAOtros(int32_t cx, int32_t cz) const {
    int32_t menor = INT32_MAX;
    for (const auto& seguido : seguidos) {
        int32_t ox = 0;
        int32_t oz = 0;
        DarCasillaDePunto(seguido->destino, &ox, &oz);
        menor = std::min(menor, Manhattan(cx, cz, ox, oz));
    }
    return menor;
}

// Counts the neighbours that are neither flagged nor fresh, up to two cells away. The packed
// neighbours index the cells directly, which is why loading checks that each one lies on the grid.
int32_t CRejillaExploracion::ContarLibres(const TCasillaExploracion& casilla) const {
    int32_t libres = 0;
    for (int32_t i = 0; i < casilla.numVecinos; i++) {
        const TCasillaExploracion& vecina =
            celdas[casilla.vecinos[i] & 0xFF][casilla.vecinos[i] >> 8];
        libres += vecina.flags == 0 && vecina.frescura == 0 ? 1 : 0;
    }
    return libres;
}

// Adds the structure and town terms to the running sum and returns the new sum. Towns count only
// under their own factor, never as ordinary structures as well.
float CRejillaExploracion::SumarEstructuras(int32_t cx, int32_t cz, float suma) const {
    const TVector2D centro = CentroEntero(cx, cz);
    CListaEntes encontradas;
    mapa->BuscarEstructurasEnRadioCasilla(
        TCasilla{static_cast<int>(centro.x), static_cast<int>(centro.z)}, &encontradas, -1,
        kRadioEstructurasRejilla);
    int32_t estructuras = 0;
    int32_t pueblos = 0;
    for (const auto* nodo = encontradas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEstructura* estructura = nodo->elemento->ComoEstructura();
        // The radius search may also return structures standing in adjacent cells; only those
        // whose position falls in this cell are counted.
        if (!estructura || !EnCasilla(estructura->DarPosicion2D(), cx, cz)) {
            continue;
        }
        (estructura->DarTipoEstructura() == PUEBLO ? pueblos : estructuras)++;
    }
    if (factores[FACTOR_ESTRUCTURAS] != 0.0f) {
        suma += factores[FACTOR_ESTRUCTURAS] * static_cast<float>(estructuras);
    }
    if (factores[FACTOR_PUEBLOS] != 0.0f) {
        suma += factores[FACTOR_PUEBLOS] * static_cast<float>(pueblos);
    }
    return suma;
}

int32_t CRejillaExploracion::ContarInicios(int32_t cx, int32_t cz) const {
    if (!memoria) {
        return 0;
    }
    int32_t inicios = 0;
    for (const auto& casilla : memoria->DarCasillasInicio()) {
        // Negative coordinates are rejected first because integer division rounds towards zero: -3
        // / 16 is 0 and would otherwise count as column or row 0.
        inicios += casilla.x >= 0 && casilla.z >= 0 && casilla.x / tamanyo == cx &&
                           casilla.z / tamanyo == cz
                       ? 1
                       : 0;
    }
    return inicios;
}

float CRejillaExploracion::ValorEnemigos(int32_t cx, int32_t cz,
                                         const CMapaInfluencia* influencia) const {
    // Without an influence map, or with one whose cell size would divide by zero, the term adds
    // nothing.
    if (!influencia || influencia->tamCelda < 1) {
        return 0.0f;
    }
    const TVector2D centro = CentroEntero(cx, cz);
    const float v = influencia->DarValor(
        (static_cast<int32_t>(centro.x) - influencia->origenX) / influencia->tamCelda,
        (static_cast<int32_t>(centro.z) - influencia->origenY) / influencia->tamCelda);
    // Own strength keeps explorers away, enemy strength draws them.
    return v >= 0.0f ? -CurvaProporcion(v, 10000.0f) : CurvaProporcion(-v, 10000.0f);
}

// --- queries ---

size_t CRejillaExploracion::ElegirCandidato(const std::vector<TCandidato>& candidatos) {
    size_t mejor = 0;
    int32_t empates = 0;
    for (size_t i = 1; i < candidatos.size(); i++) {
        if (candidatos[i].valor > candidatos[mejor].valor) {
            mejor = i;
            empates = 0;
        } else if (candidatos[i].valor == candidatos[mejor].valor) {
            empates++;
            if (AleatorioEntero(empates + 1) == 0) {
                mejor = i;
            }
        }
    }
    return mejor;
}

bool CRejillaExploracion::ElegirMejorCasilla(const CListaExploradores& exploradores,
                                             TVector2D* punto, const TRectanguloRejilla* incluir,
                                             bool* todoVisto) {
    if (!inicializada) {
        return false;
    }
    const TCombinacion combinacion = CombinarExploradores(exploradores);
    // The mean position may fall on ground the group cannot stand on, so it is moved to an
    // accessible point before it becomes the origin of the distance term.
    TVector2D inicio = combinacion.centro;
    (void)BuscarCasillaAccesibleCercana(combinacion.mascaraCasilla, combinacion.mascaraTerreno,
                                        combinacion.grande != 0, *mapa, &inicio);
    int32_t cx = 0;
    int32_t cz = 0;
    DarCasillaDePunto(inicio, &cx, &cz);
    std::vector<TCandidato> candidatos =
        Candidatos(cx, cz, RangoIncluido(incluir), nullptr, todoVisto);
    // One search object serves all the candidates. It is initialised by the first one that gets as
    // far as needing a path, so queries that fail earlier never pay for it.
    CBusquedaCamino busqueda;
    while (!candidatos.empty()) {
        const size_t elegido = ElegirCandidato(candidatos);
        if (ProbarMejorCasilla(candidatos[elegido], exploradores, combinacion, &busqueda,
                               punto)) {
            return true;
        }
        // The last candidate takes the place of the rejected one. This changes the order, which
        // does not matter because every pass looks through the whole list again.
        candidatos[elegido] = candidatos.back();
        candidatos.pop_back();
    }
    return false;
}

bool CRejillaExploracion::ElegirMejorCasillaExplorador(const TExploradorRejilla& explorador,
                                                       TVector2D* punto,
                                                       const TRectanguloRejilla* incluir,
                                                       bool* todoVisto) {
    CListaExploradores uno;
    if (!uno.Anyadir(explorador)) {
        return false;
    }
    return ElegirMejorCasilla(uno, punto, incluir, todoVisto);
}

// Checks from cheap to costly: the cell under the general masks, then under the group's own, then
// a path from every member. With an empty group there is no path to test and the first two checks
// decide.
bool CRejillaExploracion::ProbarMejorCasilla(const TCandidato& candidato,
                                             const CListaExploradores& exploradores,
                                             const TCombinacion& combinacion,
                                             CBusquedaCamino* busqueda, TVector2D* punto) {
    TVector2D destino;
    if (!MoverAAccesible(candidato.cx, candidato.cz, kMascaraCasillaRejilla,
                         kMascaraTerrenoRejilla, true, &destino)) {
        // Remembered, so that no later query tries the cell again.
        celdas[candidato.cx][candidato.cz].flags |= kCasillaInalcanzable;
        return false;
    }
    // A failure here is not remembered, because it depends on this group's masks and size and
    // another group may still get in.
    if (!MoverAAccesible(candidato.cx, candidato.cz, combinacion.mascaraCasilla,
                         combinacion.mascaraTerreno, combinacion.grande != 0, &destino)) {
        return false;
    }
    if (!busqueda->EstaInicializada() && busqueda->Init(mapa) != 0) {
        return false;
    }
    for (const auto* nodo = exploradores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TVector2D desde = CrearVector2D(nodo->elemento.x, nodo->elemento.z);
        if (!busqueda->ExisteCamino(desde, destino, combinacion.mascaraCasilla,
                                    combinacion.mascaraTerreno, combinacion.grande,
                                    UINT32_MAX, nullptr, 0)) {
            return false;
        }
    }
    *punto = destino;
    return true;
}

// Fills the list with packed cells from best to worst score, without testing any path, so the
// caller has to check whether a cell can be reached. Distance is measured from the reference
// point's cell. Whatever the list held before is discarded, even when the grid is not initialised.
void CRejillaExploracion::OrdenarCasillas(const TVector2D& referencia,
                                          std::vector<uint16_t>* casillas,
                                          const TRectanguloRejilla* incluir,
                                          const TRectanguloRejilla* excluir, bool* todoVisto) {
    casillas->clear();
    if (!inicializada) {
        casillas->reserve(32);
        return;
    }
    int32_t cx = 0;
    int32_t cz = 0;
    DarCasillaDePunto(referencia, &cx, &cz);
    std::vector<TCandidato> candidatos =
        Candidatos(cx, cz, RangoIncluido(incluir), excluir, todoVisto);
    OrdenarListaIA(std::span<TCandidato>(candidatos),
                   [](const TCandidato& c) { return c.valor; }, std::greater<>());
    casillas->reserve(std::max<size_t>(candidatos.size(), 32));
    for (const TCandidato& candidato : candidatos) {
        casillas->push_back(Empaquetar(candidato.cx, candidato.cz));
    }
}

// Picks an unseen, unflagged cell next to the group's centre, within two direction steps, or 90
// degrees, either side of the heading. The first that passes wins, beginning at one end of the
// arc: for a heading along +x the order is (0, -1), (1, -1), (1, 0), (1, 1), (0, 1).
bool CRejillaExploracion::ElegirCasillaVecina(const CListaExploradores& exploradores,
                                              float rumbo, TVector2D* punto) {
    if (!inicializada) {
        return false;
    }
    const TCombinacion combinacion = CombinarExploradores(exploradores);
    int32_t cx = 0;
    int32_t cz = 0;
    DarCasillaDePunto(combinacion.centro, &cx, &cz);
    const int32_t k = DireccionDeRumbo(rumbo);
    CBusquedaCamino busqueda;
    for (int32_t giro = -2; giro <= 2; giro++) {
        // Adding 8 before the modulo keeps the index from going negative: direction 0 with a turn
        // of -2 gives 6.
        const int8_t* d = kVecinos[(k + giro + kDirecciones) % kDirecciones];
        const int32_t nx = cx + d[0];
        const int32_t nz = cz + d[1];
        if (!EnRejilla(nx, nz) || celdas[nx][nz].flags != 0 || celdas[nx][nz].frescura != 0) {
            continue;
        }
        if (ProbarCasillaVecina(nx, nz, exploradores, combinacion, &busqueda, punto)) {
            // Claimed at once, so a following call does not send someone else there. The claim
            // lasts until an explorer's update reports it standing in the cell or MarcarRutas
            // rebuilds all claims from the routes.
            celdas[nx][nz].flags |= kCasillaReclamada;
            return true;
        }
    }
    return false;
}

bool CRejillaExploracion::ElegirCasillaVecinaExplorador(const TExploradorRejilla& explorador,
                                                        float rumbo, TVector2D* punto) {
    CListaExploradores uno;
    if (!uno.Anyadir(explorador)) {
        return false;
    }
    return ElegirCasillaVecina(uno, rumbo, punto);
}

// Stricter than ProbarMejorCasilla about the walk, which must be a short direct one, but it leaves
// the cell's flags alone when it fails.
bool CRejillaExploracion::ProbarCasillaVecina(int32_t cx, int32_t cz,
                                              const CListaExploradores& exploradores,
                                              const TCombinacion& combinacion,
                                              CBusquedaCamino* busqueda,
                                              TVector2D* punto) const {
    TVector2D destino;
    if (!MoverAAccesible(cx, cz, combinacion.mascaraCasilla, combinacion.mascaraTerreno,
                         combinacion.grande != 0, &destino)) {
        return false;
    }
    const int px = static_cast<int>(destino.x);
    const int pz = static_cast<int>(destino.z);
    const uint32_t palabra =
        mapa->ContieneCasilla(px, pz) ? mapa->DarPalabra(px, pz, combinacion.grande != 0) : 0;
    if ((palabra & kBitsCasillaVetada) != 0 ||
        (!busqueda->EstaInicializada() && busqueda->Init(mapa) != 0)) {
        return false;
    }
    for (const auto* nodo = exploradores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TVector2D desde = CrearVector2D(nodo->elemento.x, nodo->elemento.z);
        int32_t ex = 0;
        int32_t ez = 0;
        DarCasillaDePunto(desde, &ex, &ez);
        // The walk must stay within the two cells' bounding rectangle.
        TCasilla bajo{std::min(ex, cx) * tamanyo, std::min(ez, cz) * tamanyo};
        // With cells of 16, an explorer in column 2 and a target in column 3 give x from 32 up to
        // but not including 64. The second coordinate of these map cells holds z.
        TCasilla alto{(std::max(ex, cx) + 1) * tamanyo, (std::max(ez, cz) + 1) * tamanyo};
        mapa->AjustarCasilla(&bajo);
        mapa->AjustarCasilla(&alto);
        if (px < bajo.x || px >= alto.x || pz < bajo.y || pz >= alto.y) {
            return false;
        }
        // The area depends on where each explorer stands, so it has to be set again before each
        // path test.
        busqueda->PonerArea(bajo.x, bajo.y, alto.x, alto.y);
        if (!busqueda->ExisteCamino(desde, destino, combinacion.mascaraCasilla,
                                    combinacion.mascaraTerreno, combinacion.grande, UINT32_MAX,
                                    nullptr, 0)) {
            return false;
        }
    }
    *punto = destino;
    return true;
}

// --- tracked explorers ---

void CRejillaExploracion::SeguirExplorador(std::unique_ptr<TExploradorSeguido> explorador) {
    if (!explorador) {
        return;
    }
    (void)OlvidarExplorador(explorador->id);
    // Any earlier entry with the same id has just been removed, so the new one replaces it instead
    // of hiding behind it in IndiceSeguido, which stops at the first match.
    seguidos.push_back(std::move(explorador));
    MarcarRutas();
}

// Returns the list's size when no explorer has the id; callers compare against that before
// indexing.
size_t CRejillaExploracion::IndiceSeguido(int32_t id) const {
    size_t i = 0;
    while (i < seguidos.size() && seguidos[i]->id != id) {
        i++;
    }
    return i;
}

// Destroys the entry, so pointers obtained from BuscarExplorador for it become invalid. The cells
// its route had claimed stay claimed until MarcarRutas next runs.
bool CRejillaExploracion::OlvidarExplorador(int32_t id) {
    const size_t i = IndiceSeguido(id);
    if (i == seguidos.size()) {
        return false;
    }
    seguidos.erase(seguidos.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

// The grid keeps ownership. The pointer stays good while other explorers come and go, because the
// list holds pointers and not the objects, but it dies with its own entry.
const TExploradorSeguido* CRejillaExploracion::BuscarExplorador(int32_t id) const {
    const size_t i = IndiceSeguido(id);
    return i == seguidos.size() ? nullptr : seguidos[i].get();
}

// Records the explorer's new position and drops the route points already passed, from the front:
// with 5 points and 3 to keep, the first 2 go. Returns true only if the cell it now stands on was
// claimed, and releases that claim. An unknown id gives false, the same as an unclaimed cell.
bool CRejillaExploracion::ActualizarExplorador(int32_t id, const TVector2D& posicion,
                                               int32_t puntosConservar) {
    const size_t i = IndiceSeguido(id);
    if (i == seguidos.size()) {
        return false;
    }
    TExploradorSeguido& seguido = *seguidos[i];
    // A negative number is treated as 0; otherwise the loop would go on with an empty route and
    // try to remove a node that does not exist.
    while (seguido.ruta.DarNumElementos() > std::max(puntosConservar, 0)) {
        seguido.ruta.QuitarNodo(seguido.ruta.DarCabeza());
    }
    seguido.posicion = posicion;
    if (!inicializada) {
        return false;
    }
    int32_t cx = 0;
    int32_t cz = 0;
    DarCasillaDePunto(posicion, &cx, &cz);
    const bool reclamada = (celdas[cx][cz].flags & kCasillaReclamada) != 0;
    celdas[cx][cz].flags &= static_cast<uint8_t>(~kCasillaReclamada);
    return reclamada;
}

// Rebuilds every claim from scratch out of the tracked routes, leaving the unreachable flags as
// they were. Each route begins at the explorer's current position and passes through its points in
// order.
void CRejillaExploracion::MarcarRutas() {
    if (!inicializada) {
        return;
    }
    for (int32_t cx = 0; cx < columnas; cx++) {
        for (int32_t cz = 0; cz < filas; cz++) {
            celdas[cx][cz].flags &= static_cast<uint8_t>(~kCasillaReclamada);
        }
    }
    for (const auto& seguido : seguidos) {
        TVector2D desde = seguido->posicion;
        for (const auto* nodo = seguido->ruta.DarCabeza(); nodo; nodo = nodo->siguiente) {
            MarcarSegmento(desde, nodo->elemento);
            desde = nodo->elemento;
        }
    }
    // An explorer does not keep itself out of the cell it stands on.
    for (const auto& seguido : seguidos) {
        int32_t cx = 0;
        int32_t cz = 0;
        DarCasillaDePunto(seguido->posicion, &cx, &cz);
        celdas[cx][cz].flags &= static_cast<uint8_t>(~kCasillaReclamada);
    }
}

// Claims the cells a straight stretch passes, sampling one per step along its longer axis. With
// cells of 16, going from (8, 8) to (40, 24) claims (0, 0), (1, 1) and (2, 1).
void CRejillaExploracion::MarcarSegmento(const TVector2D& a, const TVector2D& b) {
    MarcarReclamada(Truncar(a.x * inverso), Truncar(a.z * inverso));
    // Walk the longer axis one cell at a time, carrying the other along the slope.
    const bool porZ = std::fabs(b.x - a.x) <= std::fabs(b.z - a.z);
    const float mayorA = porZ ? a.z : a.x;
    const float mayorB = porZ ? b.z : b.x;
    const float menorA = porZ ? a.x : a.z;
    const float menorB = porZ ? b.x : b.z;
    const int32_t desde = Truncar(mayorA * inverso);
    const int32_t hasta = Truncar(mayorB * inverso);
    // Both ends share the same cell on the longer axis, so the start cell is enough. This also
    // rules out a zero length in the division that follows.
    if (desde == hasta) {
        return;
    }
    const int32_t paso = hasta > desde ? 1 : -1;
    // Cells moved on the shorter axis for each cell of the longer one. The sign comes from the
    // shorter axis alone, because the loop already walks the longer one in its own direction and a
    // plain quotient would flip the sign when that runs backwards.
    const float pendiente =
        std::copysign(std::fabs((menorB - menorA) / (mayorB - mayorA)), menorB - menorA);
    float menor = menorA * inverso;
    for (int32_t mayor = desde; mayor != hasta;) {
        mayor += paso;
        menor += pendiente;
        if (porZ) {
            MarcarReclamada(Truncar(menor), mayor);
        } else {
            MarcarReclamada(mayor, Truncar(menor));
        }
    }
}

// Segment cells are not clamped, so stretches of a route that leave the grid are dropped here
// instead of claiming border cells.
void CRejillaExploracion::MarcarReclamada(int32_t cx, int32_t cz) {
    if (EnRejilla(cx, cz)) {
        celdas[cx][cz].flags |= kCasillaReclamada;
    }
}

// Draws each tracked explorer's remaining route as lines starting at its position. Does nothing if
// there is no map, world or debug view.
void CRejillaExploracion::DibujarDebug() const {
    CMundo* mundo = mapa ? mapa->DarMundo() : nullptr;
    CVistaDepuracionMapa* vista = mundo ? mundo->DarVistaDepuracion() : nullptr;
    if (!vista) {
        return;
    }
    for (const auto& seguido : seguidos) {
        TVector2D desde = seguido->posicion;
        for (const auto* nodo = seguido->ruta.DarCabeza(); nodo; nodo = nodo->siguiente) {
            (void)vista->AnyadirLinea(desde, nodo->elemento, kColorRutasRejilla);
            desde = nodo->elemento;
        }
    }
}

// --- save record ---

int CRejillaExploracion::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    const bool escribiendo = archivo->Escribiendo();
    if (!escribiendo) {
        End();
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = SerializarCeldas(archivo);
    if (resultado == 0) resultado = SerializarSeguidos(archivo);
    if (resultado == 0) resultado = SerializarEscalares(archivo);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (escribiendo) {
        return resultado;
    }
    if (resultado != 0 || TomarReferencias(contexto) != 0) {
        End();
        return 1;
    }
    // Only now, with the cells checked against the map and the pointers set, may queries run.
    inicializada = true;
    return 0;
}

int CRejillaExploracion::SerializarCeldas(CArchivo* archivo) {
    int32_t nuevasColumnas = columnas;
    int32_t nuevasFilas = filas;
    int resultado = 0;
    SerializarSiOk32(archivo, nullptr, &resultado, &nuevasColumnas);
    SerializarSiOk32(archivo, nullptr, &resultado, &nuevasFilas);
    if (resultado != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // The side limits come first, so the product of the two cannot overflow, and the count is
        // checked before any cells are created for it.
        if (nuevasColumnas < 1 || nuevasColumnas > kMaxLadoRejilla || nuevasFilas < 1 ||
            nuevasFilas > kMaxLadoRejilla ||
            !CuentaLegible(archivo, nuevasColumnas * nuevasFilas, kBytesCasilla) ||
            celdas.Init(nuevasColumnas, nuevasFilas) != 0) {
            return 1;
        }
        // Set before the cells are read, because SerializarCasilla tests the neighbours against
        // these new dimensions.
        columnas = nuevasColumnas;
        filas = nuevasFilas;
    }
    for (int32_t cx = 0; cx < columnas; cx++) {
        for (int32_t cz = 0; cz < filas; cz++) {
            if (SerializarCasilla(archivo, &celdas[cx][cz]) != 0) {
                return 1;
            }
        }
    }
    return 0;
}

int CRejillaExploracion::SerializarCasilla(CArchivo* archivo,
                                           TCasillaExploracion* casilla) const {
    if (SaltarBloqueArchivo(archivo) != 0 ||
        archivo->SerializarBytes(&casilla->flags, 1, 1) != 0 ||
        archivo->SerializarBytes(&casilla->frescura, 1, 1) != 0 ||
        archivo->SerializarBytes(&casilla->vistas, 1, 1) != 0 ||
        archivo->SerializarBytes(&casilla->numVecinos, 1, 1) != 0) {
        return 1;
    }
    // All the neighbour slots are stored, used or not, along with their number, so every cell
    // record has the same length and a file made with another slot count is refused.
    int32_t entradas = kMaxVecinosRejilla;
    if (archivo->SerializarEntero32(&entradas) != 0 || entradas != kMaxVecinosRejilla ||
        casilla->numVecinos > kMaxVecinosRejilla ||
        archivo->SerializarBytes(casilla->vecinos, 2, kMaxVecinosRejilla) != 0) {
        return 1;
    }
    // A neighbour off the grid would be read out of the cell block by the scoring.
    for (int32_t i = 0; i < casilla->numVecinos; i++) {
        if (!EnRejilla(casilla->vecinos[i] & 0xFF, casilla->vecinos[i] >> 8)) {
            return 1;
        }
    }
    return SaltarBloqueArchivo(archivo);
}

int CRejillaExploracion::SerializarSeguidos(CArchivo* archivo) {
    int32_t num = DarNumExploradores();
    if (archivo->SerializarEntero32(&num) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        if (!CuentaLegible(archivo, num, kBytesSeguido)) {
            return 1;
        }
        // The list was emptied before reading, so these blank explorers are the only ones, and the
        // loop below fills them in just as it writes existing ones.
        for (int32_t i = 0; i < num; i++) {
            seguidos.push_back(std::make_unique<TExploradorSeguido>());
        }
    }
    for (const auto& seguido : seguidos) {
        if (SerializarSeguido(archivo, seguido.get()) != 0) {
            return 1;
        }
    }
    return 0;
}

int CRejillaExploracion::SerializarSeguido(CArchivo* archivo,
                                           TExploradorSeguido* explorador) const {
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, nullptr, &resultado, &explorador->id);
    int32_t numPuntos = explorador->ruta.DarNumElementos();
    if (resultado != 0 || SerializarPunto(archivo, &explorador->posicion) != 0 ||
        SerializarPunto(archivo, &explorador->destino) != 0 ||
        archivo->SerializarEntero32(&numPuntos) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        // Saving walks the existing route, while loading appends the points one by one in the same
        // order; both rely on the point count handled just before.
        for (auto* nodo = explorador->ruta.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (SerializarPunto(archivo, &nodo->elemento) != 0) {
                return 1;
            }
        }
    } else {
        if (!CuentaLegible(archivo, numPuntos, kBytesPunto)) {
            return 1;
        }
        for (int32_t i = 0; i < numPuntos; i++) {
            TVector2D punto;
            if (SerializarPunto(archivo, &punto) != 0 || !explorador->ruta.Anyadir(punto)) {
                return 1;
            }
        }
    }
    return SaltarBloqueArchivo(archivo);
}

// The sequence of these values is part of the saved format. The range check at the end runs when
// saving as well as when loading.
int CRejillaExploracion::SerializarEscalares(CArchivo* archivo) {
    int resultado = 0;
    SerializarSiOk32(archivo, nullptr, &resultado, &tamanyo);
    SerializarFinitosSiOk(archivo, &resultado, {&inverso, &mitad});
    SerializarSiOk32(archivo, nullptr, &resultado, &mitadEntera);
    SerializarSiOk32(archivo, nullptr, &resultado, &penalizacion);
    SerializarSiOk32(archivo, nullptr, &resultado, &maxFrescura);
    for (float& factor : factores) {
        SerializarFinitosSiOk(archivo, &resultado, {&factor});
    }
    SerializarSiOk32(archivo, nullptr, &resultado, &cuentaRefresco);
    SerializarSiOk32(archivo, nullptr, &resultado, &nivelTraza);
    if (resultado != 0) {
        return 1;
    }
    // Values a query divides by, stores in a byte or counts down to 0.
    const bool validos = tamanyo >= 1 && mitadEntera == tamanyo / 2 && inverso > 0.0f &&
                         maxFrescura >= 0 && maxFrescura <= 255 && cuentaRefresco >= 1 &&
                         cuentaRefresco <= kCuentaRefrescoRejilla;
    return validos ? 0 : 1;
}

// The pointers are not part of the record, so they are taken from the context on loading. It must
// run after the scalars, whose check ensures the size dividing the map's sides is at least 1. A
// map 100 wide with cells of 16 accepts only a grid of 7 columns.
int CRejillaExploracion::TomarReferencias(CContextoSerializacion* contexto) {
    cerebro = contexto ? contexto->DarCerebroIA() : nullptr;
    CMundo* mundo = cerebro ? cerebro->DarMundo() : nullptr;
    if (!mundo) {
        return 1;
    }
    mapa = &mundo->DarMapa();
    memoria = cerebro->DarMemoria();
    // The cells must cover the map they are read onto, as Init would have made them.
    return columnas == Techo(mapa->DarAncho(), tamanyo) && filas == Techo(mapa->DarAlto(), tamanyo)
               ? 0
               : 1;
}
