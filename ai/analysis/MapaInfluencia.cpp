/*
 * Keeps a signed value per sector of the grid: troops of the own side add to it and remembered
 * enemies subtract, each spreading outwards along the grid's links with decreasing strength.
 * Actualizar and ActualizarConObjetivos gather the sources, and Construir spreads them through
 * PropagarFuente and then marks the front where the signs meet. A stamp and an option mask record
 * what the tables were built from, so that a repeated request can return at once. Readers, the
 * path search and the debug view use the finished tables. Init or a load must first have tied the
 * map to a brain's sector grid.
 */
#include "ai/analysis/MapaInfluencia.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/CaminoSectores.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/RejillaSectores.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/MemoriaIA.h"
#include "base/Archivo.h"
#include "base/Trigonometria.h"
#include "map/IRenderContext.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// A diagonal step weighs the decay to the power of the square root of 2: one orthogonal step,
// then this much more.
constexpr float kExponenteDiagonal = 0.41421353816986084f;

// Terrain bits a troop's mask blocks it with: closed forest and shore.
constexpr uint32_t kTerrenoBosqueCerrado = 1u << BOSQUE_CERRADO;
constexpr uint32_t kTerrenoOrilla = 1u << ORILLA;

// Room of the queue of one spreading at first; it grows as it must.
constexpr size_t kColaInicial = 128;

// The debug view's colours.
constexpr uint32_t kColorPositivo = 0x60ff0000;
constexpr uint32_t kColorNegativo = 0x600000ff;
constexpr uint32_t kColorRejilla = 0xff808080;
constexpr uint32_t kColorEnlace = 0xff000000;
constexpr uint32_t kColorFrente = 0x80ffff00;
constexpr uint32_t kColorTexto = 0xffffffff;
// Mode 0 draws nothing; modes 1 to 4 show the links of variants 0 to 3.
constexpr int kNumModosDepuracion = 5;
constexpr int32_t kMargenTexto = 10;

// One setting for the whole program, shared by all influence maps.
int32_t g_modoDepuracionInfluencia = 0;

// A neighbour of a sector: the offset and the link bit that leads there.
struct TVecino {
    int dc;
    int df;
    uint8_t enlace;
};

// The spreading's order: orthogonal neighbours, then (after the crossings) the diagonals.
constexpr TVecino kVecinosLado[] = {
    {0, 1, ENLACE_FILA_MAS},
    {1, 0, ENLACE_COLUMNA_MAS},
    {-1, 0, ENLACE_COLUMNA_MENOS},
    {0, -1, ENLACE_FILA_MENOS},
};
constexpr TVecino kVecinosDiagonal[] = {
    {1, 1, ENLACE_COLUMNA_MAS_FILA_MAS},
    {1, -1, ENLACE_COLUMNA_MAS_FILA_MENOS},
    {-1, -1, ENLACE_COLUMNA_MENOS_FILA_MENOS},
    {-1, 1, ENLACE_COLUMNA_MENOS_FILA_MAS},
};

// The brain's sector grid, or null as soon as a link of the chain is missing or the grid is not
// initialised. Init and TomarContexto both refuse to go on without it.
CRejillaSectores* DarRejillaDe(const CCerebroIA* cerebro) {
    CMundo* mundo = cerebro ? cerebro->DarMundo() : nullptr;
    CDatosIAMision* datos = mundo ? mundo->DarDatosIA() : nullptr;
    CRejillaSectores* rejilla = datos ? datos->DarRejilla() : nullptr;
    return rejilla && rejilla->EstaInicializada() ? rejilla : nullptr;
}

}  // namespace

int DarVarianteFuente(const TFuenteInfluencia& fuente) {
    return (fuente.bosqueLibre ? VARIANTE_BOSQUE : 0) | (fuente.orillaLibre ? VARIANTE_ORILLA : 0);
}

// A mask bit set means blocked and a variant bit set means open, so each bit turns over: a mask
// with only the shore bit gives VARIANTE_BOSQUE, and a mask of 0 gives both variant bits.
int DarVarianteMascaraTerrenos(uint32_t mascaraTerrenos) {
    const bool bosque = (mascaraTerrenos & kTerrenoBosqueCerrado) != 0;
    const bool orilla = (mascaraTerrenos & kTerrenoOrilla) != 0;
    return (bosque ? 0 : VARIANTE_BOSQUE) | (orilla ? 0 : VARIANTE_ORILLA);
}

// Merging changes the result, not only the cost: PropagarFuente compares a source's power with the
// threshold, so with a threshold of 5 two troops of 3 spread as one source of 6, while neither
// would spread alone. Sources that differ in passability stay apart because they follow different
// links.
void SumarFuente(std::vector<TFuenteInfluencia>* fuentes, const TFuenteInfluencia& nueva) {
    for (TFuenteInfluencia& fuente : *fuentes) {
        if (fuente.columna == nueva.columna && fuente.fila == nueva.fila &&
            fuente.bosqueLibre == nueva.bosqueLibre && fuente.orillaLibre == nueva.orillaLibre) {
            fuente.potencia += nueva.potencia;
            return;
        }
    }
    fuentes->push_back(nueva);
}

// Power falls in a straight line with age: 100 at a quarter of kEdadMaximaInfluencia leaves about
// 75, and at the full age nothing. A negative age counts as 0, so the weight cannot rise above the
// stored power, and the product is taken in 64 bits to avoid overflow.
int32_t DarPesoRecordado(const TInfoTropaVista& tropa) {
    if (tropa.edad > kEdadMaximaInfluencia) {
        return 0;
    }
    const int64_t restante = kEdadMaximaInfluencia - std::max(tropa.edad, 0);
    return static_cast<int32_t>(static_cast<int64_t>(tropa.potencia) * restante /
                                kEdadMaximaInfluencia);
}

int32_t DarModoDepuracionInfluencia() {
    return g_modoDepuracionInfluencia;
}

void PonerModoDepuracionInfluencia(int32_t modo) {
    g_modoDepuracionInfluencia = modo;
}

void CambiarModoDepuracionInfluencia() {
    // Steps through 0 to 4 and back to 0, so the last variant is followed by no drawing.
    g_modoDepuracionInfluencia = (g_modoDepuracionInfluencia + 1) % kNumModosDepuracion;
}

// --- life ---

int CMapaInfluencia::Init(float nuevoDecaimiento, float nuevoUmbral,
                          CCivilizacion* nuevaCivilizacion, CMemoriaIA* nuevaMemoria,
                          CCerebroIA* nuevoCerebro) {
    // Starts from nothing, so a second Init is allowed and a failed one leaves the map
    // uninitialised.
    End();
    CRejillaSectores* nuevaRejilla = DarRejillaDe(nuevoCerebro);
    if (!nuevaRejilla) {
        return 1;
    }
    decaimiento = nuevoDecaimiento;
    // Computed once because the spreading needs it at each diagonal step. With a decay of 0.5 it
    // is about 0.75, so a power of 100 passes on 50 to the side and 37.5 diagonally, which is 100
    // times 0.5 to the power of 1.414.
    decaimientoDiagonal = Potencia(decaimiento, kExponenteDiagonal);
    umbral = nuevoUmbral;
    civilizacion = nuevaCivilizacion;
    memoria = nuevaMemoria;
    cerebro = nuevoCerebro;
    rejilla = nuevaRejilla;
    // PrepararTablas reads the member rejilla, so it must already be set here.
    if (PrepararTablas(rejilla->DarColumnas(), rejilla->DarFilas()) != 0 ||
        frente.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        End();
        return 1;
    }
    LimpiarTablas();
    // The two stamps start out different, so EstaConstruido fails and the first update builds the
    // tables.
    selloConstruido = -1;
    sello = 0;
    opcionesConstruidas = 0;
    inicializado = true;
    return 0;
}

// Sizes of 0 make TieneSector refuse every sector, so DarValor and DarMarca answer 0 after this.
// The pointers to the grid, the brain and the memory are left as they were; inicializado is what
// tells whether the map can be used.
void CMapaInfluencia::End() {
    valores.Liberar();
    marcas.Liberar();
    frente.End();
    columnas = filas = 0;
    inicializado = false;
}

// Sizes both tables alike and copies the grid's origin and step, so rejilla must be set. columnas
// and filas take the new sizes only once both allocations have succeeded.
int CMapaInfluencia::PrepararTablas(int32_t nuevasColumnas, int32_t nuevasFilas) {
    if (valores.Init(nuevasColumnas, nuevasFilas) != 0 ||
        marcas.Init(nuevasColumnas, nuevasFilas) != 0) {
        return 1;
    }
    columnas = nuevasColumnas;
    filas = nuevasFilas;
    origenX = rejilla->DarCeldaMin().x;
    origenY = rejilla->DarCeldaMin().y;
    tamCelda = rejilla->DarPaso();
    return 0;
}

// Must precede each build, because PropagarFuente adds to the values already there.
void CMapaInfluencia::LimpiarTablas() {
    for (int c = 0; c < columnas; c++) {
        std::fill(valores[c], valores[c] + filas, 0.0f);
        std::fill(marcas[c], marcas[c] + filas, uint8_t{0});
    }
}

// --- building ---

bool CMapaInfluencia::EstaConstruido(int32_t opciones) const {
    return sello == selloConstruido && opciones == opcionesConstruidas;
}

void CMapaInfluencia::Actualizar(bool propias, bool aliadas) {
    // The mask names the recipe of the tables. INFLUENCIA_TROPAS keeps a request for own troops
    // apart from ActualizarConObjetivos without the marked filter, since both carry
    // INFLUENCIA_PROPIAS.
    const int32_t opciones =
        INFLUENCIA_TROPAS | (propias ? INFLUENCIA_PROPIAS : 0) | (aliadas ? INFLUENCIA_ALIADAS : 0);
    if (!inicializado || EstaConstruido(opciones)) {
        return;
    }
    LimpiarTablas();
    std::vector<TFuenteInfluencia> fuentes;
    AnyadirTropasCivilizaciones(&fuentes, propias, aliadas);
    Construir(fuentes, opciones);
}

void CMapaInfluencia::ActualizarConObjetivos(bool soloMarcados,
                                             const std::vector<int32_t>& excluidos) {
    const int32_t opciones = (soloMarcados ? INFLUENCIA_MARCADOS : INFLUENCIA_PROPIAS) |
                             (excluidos.empty() ? 0 : INFLUENCIA_EXCLUIDOS);
    // INFLUENCIA_EXCLUIDOS says only that something was left out, not which objectives, so a
    // request with exclusions is rebuilt each time.
    if (!inicializado || (excluidos.empty() && EstaConstruido(opciones))) {
        return;
    }
    LimpiarTablas();
    std::vector<TFuenteInfluencia> fuentes;
    AnyadirTropasObjetivos(&fuentes, soloMarcados, excluidos);
    Construir(fuentes, opciones);
}

// The own side's sources add, the remembered enemies subtract, then the front is marked.
void CMapaInfluencia::Construir(const std::vector<TFuenteInfluencia>& fuentes,
                                int32_t opciones) {
    // Expects cleared tables. The front is marked last because it depends on the final sign of
    // each sector, which one more source could still turn.
    for (const TFuenteInfluencia& fuente : fuentes) {
        PropagarFuente(fuente, false);
    }
    RestarRecordadas();
    selloConstruido = sello;
    opcionesConstruidas = opciones;
    MarcarFrente();
}

TFuenteInfluencia CMapaInfluencia::FuenteEn(const TVector2D& punto, int32_t potencia,
                                            bool bosqueLibre, bool orillaLibre) const {
    // Counts whole steps from the grid's origin: with origin 10 and step 20, x = 75 gives 65 / 20
    // = 3.25, so column 3. Whether that sector exists is checked later, in PropagarFuente.
    const float paso = static_cast<float>(rejilla->DarPaso());
    TFuenteInfluencia fuente;
    fuente.columna = static_cast<int32_t>((punto.x - static_cast<float>(origenX)) / paso);
    fuente.fila = static_cast<int32_t>((punto.z - static_cast<float>(origenY)) / paso);
    fuente.potencia = potencia;
    fuente.bosqueLibre = bosqueLibre ? 1 : 0;
    fuente.orillaLibre = orillaLibre ? 1 : 0;
    return fuente;
}

// Troops of one sector and one passability spread as one source, at the first one's place.
void CMapaInfluencia::AnyadirFuente(std::vector<TFuenteInfluencia>* fuentes,
                                    const CTropa* tropa) const {
    const TFuenteInfluencia nueva =
        FuenteEn(tropa->DarPosicion2D(), PotenciaTropa(tropa), PuedeEntrarBosqueCerrado(tropa),
                 PuedeEntrarOrilla(tropa));
    SumarFuente(fuentes, nueva);
}

void CMapaInfluencia::AnyadirTropasCivilizaciones(std::vector<TFuenteInfluencia>* fuentes,
                                                  bool propias, bool aliadas) const {
    CMundo* mundo = cerebro ? cerebro->DarMundo() : nullptr;
    // Without a world, as without a strategy in AnyadirTropasObjetivos, the list stays empty;
    // Construir still subtracts the remembered enemies.
    if (!mundo) {
        return;
    }
    CVectorDinamico<CCivilizacion*>& lista = mundo->DarCivilizaciones();
    for (int i = 0; i < lista.DarNumElementos(); i++) {
        CCivilizacion* otra = lista[i];
        // One test per civilization, so one that matches both conditions is still walked once and
        // its troops are not counted twice.
        const bool cuenta = otra && ((propias && otra == civilizacion) ||
                                     (aliadas && CivilizacionesAliadas(otra, civilizacion)));
        if (!cuenta) {
            continue;
        }
        for (const auto* nodo = otra->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const CTropa* tropa = nodo->elemento;
            if (tropa && !EsTropaFamiliar(tropa)) {
                AnyadirFuente(fuentes, tropa);
            }
        }
    }
}

void CMapaInfluencia::AnyadirTropasObjetivos(std::vector<TFuenteInfluencia>* fuentes,
                                             bool soloMarcados,
                                             const std::vector<int32_t>& excluidos) const {
    CEstrategia* estrategia = cerebro ? cerebro->DarEstrategia() : nullptr;
    if (!estrategia) {
        return;
    }
    for (const CObjetivo* objetivo : estrategia->DarObjetivos()) {
        const bool excluido =
            std::find(excluidos.begin(), excluidos.end(), objetivo->DarId()) != excluidos.end();
        // Exclusion wins over marking: an excluded objective is skipped even if it is marked.
        if (excluido || (soloMarcados && !estrategia->EsObjetivoMarcado(objetivo))) {
            continue;
        }
        for (int32_t id : objetivo->DarTropas()) {
            // Objectives hold troop ids, so each id is looked up anew, and one that finds no
            // living troop adds nothing.
            if (const CTropa* tropa = BuscarTropaViva(cerebro->DarMundo(), id)) {
                AnyadirFuente(fuentes, tropa);
            }
        }
    }
}

// Each remembered enemy spreads on its own, in the memory's order, with the power left by its
// age.
void CMapaInfluencia::RestarRecordadas() {
    if (!memoria) {
        return;
    }
    // Unlike own troops, remembered ones are not merged, so each must exceed the threshold by
    // itself. A bit set in the terrain mask closes that terrain to the spreading.
    for (const TInfoTropaVista& tropa : memoria->DarTropasVistas()) {
        PropagarFuente(FuenteEn(tropa.posicion, DarPesoRecordado(tropa),
                                (tropa.mascaraTerrenos & kTerrenoBosqueCerrado) == 0,
                                (tropa.mascaraTerrenos & kTerrenoOrilla) == 0),
                       true);
    }
}

// A breadth-first walk over the variant's links and the usable bridges: each sector reached
// takes the power that reached it first, and each step shrinks it by the decay (a diagonal
// step by the diagonal factor too) until it no longer exceeds the threshold.
void CMapaInfluencia::PropagarFuente(const TFuenteInfluencia& fuente, bool restar) {
    // Each call starts with a fresh visited table, so one source touches a sector at most once,
    // while different sources add up there. With power 100, decay 0.5, threshold 20 and open
    // links, the source's sector takes 100, its side neighbours 50 and its diagonal ones 37.5; a
    // sector that got 50 still passes on 25, and one with 25 stops because 12.5 is too little.
    const float potencia = static_cast<float>(fuente.potencia);
    if (!(potencia > umbral) || !TieneSector(fuente.columna, fuente.fila)) {
        return;
    }
    const int variante = DarVarianteFuente(fuente);
    visitados.assign(static_cast<size_t>(columnas) * static_cast<size_t>(filas), 0);
    cola.clear();
    cola.reserve(kColaInicial);
    auto visitar = [&](int c, int f, float w) {
        // Sectors are marked when queued, not when processed, so none enters the queue twice and
        // the walk ends whatever the decay is. It also means that the order of the calls decides
        // which power a sector gets.
        if (!TieneSector(c, f) || visitados[Indice(c, f)] != 0) {
            return;
        }
        visitados[Indice(c, f)] = 1;
        cola.push_back({c, f, w});
    };
    visitar(fuente.columna, fuente.fila, potencia);
    for (size_t i = 0; i < cola.size(); i++) {
        // Copied, not referenced: visitar appends to cola, which may move its elements.
        const TEntradaCola entrada = cola[i];
        float& valor = valores[entrada.columna][entrada.fila];
        valor = restar ? valor - entrada.potencia : valor + entrada.potencia;
        const uint8_t enlaces = rejilla->DarEnlaces(entrada.columna, entrada.fila, variante);
        const float lado = entrada.potencia * decaimiento;
        // The sector has already taken its own value; only the passing on stops here.
        if (!(lado > umbral)) {
            continue;
        }
        for (const TVecino& vecino : kVecinosLado) {
            if ((enlaces & vecino.enlace) != 0) {
                visitar(entrada.columna + vecino.dc, entrada.fila + vecino.df, lado);
            }
        }
        // A bridge counts as an orthogonal step. Coming before the diagonals, it claims a sector
        // reachable both ways with the higher power, given a decay below 1.
        VisitarPuentes(entrada.columna, entrada.fila, lado, visitar);
        const float diagonal = lado * decaimientoDiagonal;
        // The sides are done by now and stay done: a power of 50 with decay 0.5 and threshold 20
        // passes 25 sideways, while 18.75 is too little for the diagonals.
        if (!(diagonal > umbral)) {
            continue;
        }
        for (const TVecino& vecino : kVecinosDiagonal) {
            if ((enlaces & vecino.enlace) != 0) {
                visitar(entrada.columna + vecino.dc, entrada.fila + vecino.df, diagonal);
            }
        }
    }
}

// The sectors across the sector's crossings where a bridge stands that the civilization can
// use.
template <class TVisitar>
void CMapaInfluencia::VisitarPuentes(int columna, int fila, float potencia,
                                     TVisitar visitar) const {
    const CListaCrucesPuente* puentes = rejilla->DarPuentes(columna, fila);
    CMundo* mundo = cerebro ? cerebro->DarMundo() : nullptr;
    if (!puentes || !mundo) {
        return;
    }
    // Without a civilization the bridge query runs for player -1.
    const int jugador = civilizacion ? civilizacion->DarJugador() : -1;
    for (const auto* nodo = puentes->DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TCrucePuente& cruce = nodo->elemento;
        const int c = columna + cruce.dx;
        const int f = fila + cruce.dy;
        // visitar would make the same tests; doing them here first spares the bridge query on the
        // map.
        if (!TieneSector(c, f) || visitados[Indice(c, f)] != 0) {
            continue;
        }
        int32_t handle = -1;
        // The map is asked about the crossing's cell at each visit, so the spreading follows the
        // bridges found when the tables are built. The handle is not used here.
        if (mundo->DarMapa().DarPuenteEnCasilla(TCasilla{cruce.x, cruce.y}, jugador, &handle)) {
            visitar(c, f, potencia);
        }
    }
}

// A sector of the own side touching an enemy sector that it is linked to in the most
// permissive variant.
void CMapaInfluencia::MarcarFrente() {
    // The list receives the sectors that get kMarcaFrente, column by column, so the list and the
    // marks are redone together.
    static_cast<void>(frente.Init(kPasoVectorDinamico, kPasoVectorDinamico));
    for (int c = 0; c < columnas; c++) {
        for (int f = 0; f < filas; f++) {
            // Takes away only the front bit and keeps whatever else the mark holds.
            marcas[c][f] = static_cast<uint8_t>(marcas[c][f] & ~kMarcaFrente);
            if (!EsFrente(c, f)) {
                continue;
            }
            marcas[c][f] |= kMarcaFrente;
            static_cast<void>(frente.Insertar(TCelda{c, f}, -1));
        }
    }
}

bool CMapaInfluencia::EsFrente(int columna, int fila) const {
    // Strictly above 0: a sector where both sides cancel out belongs to neither and cannot be
    // front. Of two linked neighbours with 3 and -2 only the first is marked.
    if (!(valores[columna][fila] > 0.0f)) {
        return false;
    }
    const uint8_t enlaces = rejilla->DarEnlaces(columna, fila, VARIANTE_BOSQUE_ORILLA);
    // Only orthogonal links count, so an enemy sector that touches at a corner, or is reached only
    // over a bridge, does not make a front.
    for (const TVecino& vecino : kVecinosLado) {
        const int c = columna + vecino.dc;
        const int f = fila + vecino.df;
        if ((enlaces & vecino.enlace) != 0 && TieneSector(c, f) && valores[c][f] < 0.0f) {
            return true;
        }
    }
    return false;
}

// --- reading ---

bool CMapaInfluencia::TieneSector(int columna, int fila) const {
    return columna >= 0 && columna < columnas && fila >= 0 && fila < filas;
}

float CMapaInfluencia::DarValor(int columna, int fila) const {
    // Outside the table the answer is 0, the same as for a neutral sector; DarValorEnPunto tells
    // the two apart by its result.
    return TieneSector(columna, fila) ? valores[columna][fila] : 0.0f;
}

bool CMapaInfluencia::DarValorEnPunto(const TVector2D& punto, float* valor) const {
    int columna = 0;
    int fila = 0;
    // When this returns false, the caller's value is left untouched.
    if (!inicializado || !valor || !SectorDePunto(punto, &columna, &fila)) {
        return false;
    }
    *valor = DarValor(columna, fila);
    return true;
}

uint8_t CMapaInfluencia::DarMarca(int columna, int fila) const {
    return TieneSector(columna, fila) ? marcas[columna][fila] : uint8_t{0};
}

TCasilla CMapaInfluencia::DarCentro(int columna, int fila) const {
    return rejilla->DarCentroSector(columna, fila);
}

template <class TMejor>
float CMapaInfluencia::BuscarExtremo(float inicial, TCasilla* celda, TMejor mejor) const {
    // Goes column by column, and both callers compare strictly, so the first of several equal
    // sectors wins. With an empty table inicial comes back and celda stays untouched.
    float extremo = inicial;
    int elegidaC = -1;
    int elegidaF = -1;
    for (int c = 0; c < columnas; c++) {
        for (int f = 0; f < filas; f++) {
            if (mejor(valores[c][f], extremo)) {
                extremo = valores[c][f];
                elegidaC = c;
                elegidaF = f;
            }
        }
    }
    if (celda && elegidaC >= 0) {
        *celda = DarCentro(elegidaC, elegidaF);
    }
    return extremo;
}

float CMapaInfluencia::DarMinimo(TCasilla* celda) const {
    return BuscarExtremo(FLT_MAX, celda, [](float v, float actual) { return v < actual; });
}

float CMapaInfluencia::DarMaximo(TCasilla* celda) const {
    return BuscarExtremo(-FLT_MAX, celda, [](float v, float actual) { return v > actual; });
}

// --- path ---

bool CMapaInfluencia::SectorDePunto(const TVector2D& punto, int* columna, int* fila) const {
    const int x = static_cast<int>(punto.x);
    const int y = static_cast<int>(punto.z);
    const TCasilla& minima = rejilla->DarCeldaMin();
    const TCasilla& maxima = rejilla->DarCeldaMax();
    // The lower edge is tested before truncation, which would turn -0.5 into 0 and let the point
    // in. The upper edge is tested after it, so with a last cell of 99 a point at 99.9 still
    // counts.
    if (punto.x < static_cast<float>(minima.x) || punto.z < static_cast<float>(minima.y) ||
        x > maxima.x || y > maxima.y) {
        return false;
    }
    const float paso = static_cast<float>(rejilla->DarPaso());
    *columna = static_cast<int>((punto.x - static_cast<float>(minima.x)) / paso);
    *fila = static_cast<int>((punto.z - static_cast<float>(minima.y)) / paso);
    return TieneSector(*columna, *fila);
}

bool CMapaInfluencia::BuscarCamino(const TVector2D& inicio, const TVector2D& fin,
                                   CLista<TVector2D>* camino, float* coste,
                                   uint32_t /*mascaraCasillas*/, uint32_t mascaraTerrenos,
                                   uint8_t /*palabra*/) const {
    // Emptied before any check, so a refused search leaves no old path behind.
    if (camino) {
        camino->Vaciar();
    }
    int c0 = 0, f0 = 0, c1 = 0, f1 = 0;
    if (!inicializado || !camino || !SectorDePunto(inicio, &c0, &f0) ||
        !SectorDePunto(fin, &c1, &f1)) {
        return false;
    }
    // The terrain mask shapes the search by picking the link variant; the cell mask and palabra
    // are ignored.
    const int variante = DarVarianteMascaraTerrenos(mascaraTerrenos);
    TRejillaCamino sectores;
    sectores.columnas = columnas;
    sectores.filas = filas;
    // The search reaches the grid and the values through these functions. They refer to this map
    // and to the local variante, so sectores must not be kept beyond this call.
    sectores.enlaces = [&](int32_t c, int32_t f) { return rejilla->DarEnlaces(c, f, variante); };
    sectores.valor = [&](int32_t c, int32_t f) { return valores[c][f]; };
    sectores.centro = [&](int32_t c, int32_t f) { return DarCentro(c, f); };
    return BuscarCaminoEntreSectores(sectores, TCelda{c0, f0}, TCelda{c1, f1}, camino, coste);
}

// --- save ---

int CMapaInfluencia::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    // A load needs the grid before it reads anything, because the table sizes are checked against
    // it.
    if (cargando && TomarContexto(contexto) != 0) {
        End();
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    // The stamps and options travel with the tables, so after a load EstaConstruido can still tell
    // whether they fit a request.
    for (int32_t* campo : {&selloConstruido, &sello, &opcionesConstruidas}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    SerializarFinitosSiOk(archivo, &resultado, {&decaimiento, &decaimientoDiagonal, &umbral});
    // From here on the first failure skips the rest. The tables come before the front, whose
    // entries are checked against their size.
    if (resultado == 0) {
        resultado = SerializarTabla(archivo, &valores, sizeof(float));
    }
    if (resultado == 0) {
        resultado = SerializarTabla(archivo, &marcas, sizeof(uint8_t));
    }
    if (resultado == 0) {
        resultado = SerializarFrente(archivo);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    // A failed load ends the map, so no half-read table stays in use; a failed save changes
    // nothing in it.
    if (cargando) {
        if (resultado != 0) {
            End();
            return resultado;
        }
        inicializado = true;
    }
    return resultado;
}

// A load takes the brain, and through it the memory, the civilization and the sector grid.
int CMapaInfluencia::TomarContexto(CContextoSerializacion* contexto) {
    End();
    CCerebroIA* nuevoCerebro = contexto ? contexto->DarCerebroIA() : nullptr;
    CRejillaSectores* nuevaRejilla = DarRejillaDe(nuevoCerebro);
    // DarRejillaDe gives null for a null brain, so the brain can be used once the first test has
    // passed. A load insists on a memory, although RestarRecordadas copes without one.
    if (!nuevaRejilla || !nuevoCerebro->DarMemoria()) {
        return 1;
    }
    cerebro = nuevoCerebro;
    memoria = nuevoCerebro->DarMemoria();
    civilizacion = nuevoCerebro->DarCivilizacion();
    rejilla = nuevaRejilla;
    return 0;
}

// The table's columns and rows, then its elements column by column. A loaded table must be the
// grid's size and fit in what is left of the archive.
template <class T>
int CMapaInfluencia::SerializarTabla(CArchivo* archivo, CMatriz2D<T>* tabla, int tamElemento) {
    // A save writes these copies. A load overwrites them with the archive's sizes, so columnas and
    // filas are not touched before the check has passed.
    int32_t dimensiones[2] = {columnas, filas};
    for (int32_t& dimension : dimensiones) {
        if (archivo->SerializarEntero32(&dimension) != 0) {
            return 1;
        }
    }
    if (!archivo->Escribiendo()) {
        const int64_t bytes = static_cast<int64_t>(rejilla->DarColumnas()) * rejilla->DarFilas() *
                              tamElemento;
        // A negative count of bytes left skips the size test below. The product above is taken in
        // 64 bits so that it can be compared without overflowing.
        const int64_t restantes = archivo->DarBytesRestantes();
        if (dimensiones[0] != rejilla->DarColumnas() || dimensiones[1] != rejilla->DarFilas() ||
            (restantes >= 0 && bytes > restantes) ||
            PrepararTablas(dimensiones[0], dimensiones[1]) != 0) {
            return 1;
        }
    }
    for (int c = 0; c < columnas; c++) {
        if (archivo->SerializarBytes((*tabla)[c], tamElemento, filas) != 0) {
            return 1;
        }
    }
    return 0;
}

// The count, then {column, row} per entry; a loaded entry must name a sector of the table.
int CMapaInfluencia::SerializarFrente(CArchivo* archivo) {
    int32_t cuenta = frente.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        const int64_t restantes = archivo->DarBytesRestantes();
        // MarcarFrente lists a sector at most once, so the count cannot exceed the number of
        // sectors. Each entry takes two 32-bit numbers, so 10 entries need 80 bytes. An empty
        // front still asks for room for one.
        if (cuenta < 0 || cuenta > columnas * filas ||
            (restantes >= 0 && int64_t{cuenta} * 8 > restantes) ||
            frente.Init(std::max(cuenta, 1), kPasoVectorDinamico) != 0) {
            return 1;
        }
    }
    for (int i = 0; i < cuenta; i++) {
        TCelda celda = archivo->Escribiendo() ? frente[i] : TCelda{};
        if (archivo->SerializarEntero32(&celda.x) != 0 ||
            archivo->SerializarEntero32(&celda.z) != 0) {
            return 1;
        }
        if (!archivo->Escribiendo() &&
            (!TieneSector(celda.x, celda.z) || frente.Insertar(celda, -1) != 0)) {
            return 1;
        }
    }
    return 0;
}

// --- debug view ---

void CMapaInfluencia::DibujarDepuracion(IRenderContext* contexto,
                                        const TVector2D* puntoRaton) const {
    const int32_t modo = DarModoDepuracionInfluencia();
    if (!contexto || !inicializado || modo < 1 || modo >= kNumModosDepuracion) {
        return;
    }
    const int variante = modo - 1;
    for (int c = 0; c < columnas; c++) {
        for (int f = 0; f < filas; f++) {
            DibujarSector(contexto, c, f, variante);
        }
    }
    if (puntoRaton) {
        DibujarRaton(contexto, *puntoRaton, variante);
    }
}

void CMapaInfluencia::DibujarSector(IRenderContext* contexto, int columna, int fila,
                                    int variante) const {
    const float paso = static_cast<float>(rejilla->DarPaso());
    const float x0 = static_cast<float>(origenX) + static_cast<float>(columna) * paso;
    const float z0 = static_cast<float>(origenY) + static_cast<float>(fila) * paso;
    const TVector3 esquinas[4] = {CrearVector3(x0, 0.0f, z0), CrearVector3(x0, 0.0f, z0 + paso),
                                  CrearVector3(x0 + paso, 0.0f, z0 + paso),
                                  CrearVector3(x0 + paso, 0.0f, z0)};
    const float valor = valores[columna][fila];
    // A value of exactly 0 gets no fill, only the outline.
    if (valor != 0.0f) {
        contexto->DibujarPoligono3D(4, esquinas, valor > 0.0f ? kColorPositivo : kColorNegativo);
    }
    const bool enFrente = (marcas[columna][fila] & kMarcaFrente) != 0;
    for (int k = 0; k < 4; k++) {
        // The remainder closes the outline: corner 3 is joined to corner 0.
        contexto->DibujarLinea3D(esquinas[k], esquinas[(k + 1) % 4],
                                 enFrente ? kColorFrente : kColorRejilla);
    }
    const TCasilla centro = DarCentro(columna, fila);
    const TVector3 medio =
        CrearVector3(static_cast<float>(centro.x), 0.0f, static_cast<float>(centro.y));
    const uint8_t enlaces = rejilla->DarEnlaces(columna, fila, variante);
    for (const auto* vecinos : {kVecinosLado, kVecinosDiagonal}) {
        // The loop's list turns both arrays into pointers, which lose their length, so this 4 must
        // match the size of each array.
        for (int k = 0; k < 4; k++) {
            const TVecino& vecino = vecinos[k];
            if ((enlaces & vecino.enlace) != 0) {
                // Each sector draws its own links as short spokes of 0.3 steps per axis, 6 units
                // for a step of 20, so a link that exists in one direction only can be told apart.
                const TVector3 hacia =
                    CrearVector3(medio.x + static_cast<float>(vecino.dc) * paso * 0.3f, 0.0f,
                                 medio.z + static_cast<float>(vecino.df) * paso * 0.3f);
                contexto->DibujarLinea3D(medio, hacia, kColorEnlace);
            }
        }
    }
    DibujarPuentes(contexto, columna, fila);
}

void CMapaInfluencia::DibujarPuentes(IRenderContext* contexto, int columna, int fila) const {
    const CListaCrucesPuente* puentes = rejilla->DarPuentes(columna, fila);
    // Labels a crossing with its cell and its sector offset whether or not a bridge stands there,
    // whereas VisitarPuentes asks the map first.
    for (const auto* nodo = puentes ? puentes->DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        const TCrucePuente& cruce = nodo->elemento;
        TPuntoPantalla pantalla;
        const TVector3 punto =
            CrearVector3(static_cast<float>(cruce.x), 0.0f, static_cast<float>(cruce.y));
        // A point that does not project to the screen gets no label.
        if (contexto->ProyectarPunto(punto, &pantalla)) {
            char texto[64];
            std::snprintf(texto, sizeof texto, "(%d, %d) %d,%d", cruce.x, cruce.y, cruce.dx,
                          cruce.dy);
            contexto->ImprimirTexto(static_cast<int32_t>(pantalla.x),
                                    static_cast<int32_t>(pantalla.y), kColorTexto, texto);
        }
    }
}

void CMapaInfluencia::DibujarRaton(IRenderContext* contexto, const TVector2D& punto,
                                   int variante) const {
    const float paso = static_cast<float>(rejilla->DarPaso());
    const int c = static_cast<int>((punto.x - static_cast<float>(origenX)) / paso);
    const int f = static_cast<int>((punto.z - static_cast<float>(origenY)) / paso);
    char texto[96];
    // The mouse may point outside the grid, so the sector is tested before valores is read.
    if (TieneSector(c, f)) {
        std::snprintf(texto, sizeof texto, "Mapa (%d, %d): %.1f", c, f,
                      static_cast<double>(valores[c][f]));
    } else {
        std::snprintf(texto, sizeof texto, "Mapa (%d, %d): Fuera de rango", c, f);
    }
    contexto->ImprimirTexto(kMargenTexto, 80, kColorTexto, texto);
    std::snprintf(texto, sizeof texto, "%s", DarNombreVariante(variante));
    contexto->ImprimirTexto(kMargenTexto, 90, kColorTexto, texto);
    std::snprintf(texto, sizeof texto, "Mapa (%d, %d)", static_cast<int>(punto.x),
                  static_cast<int>(punto.z));
    contexto->ImprimirTexto(kMargenTexto, 100, kColorTexto, texto);
}
