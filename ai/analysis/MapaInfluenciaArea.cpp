/*
 * Keeps a table of signed strengths over a rectangular cell area, one value per two by two map
 * cells, positive for allied troops and negative for the others. Each troop entry is flooded
 * outwards from its cell, shrinking at each step, and added to what the table holds. Init or a
 * load sizes the table; Reconstruir then clears it and adds each entry, while AnyadirTropa and
 * QuitarTropa adjust it one troop at a time. A spread goes from EsparcirDesde through CeldaInicial
 * and Encolar to Propagar, which share the visited table, the queue and the passability choice, so
 * one spread must finish before the next starts.
 */
#include "ai/analysis/MapaInfluenciaArea.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "ai/analysis/AreaCeldas.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "base/Archivo.h"
#include "base/Trigonometria.h"
#include "base/Vector2D.h"
#include "map/IRenderContext.h"
#include "map/MapaLogicoReducido.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// The cell areas of the game are far smaller; beyond this the reach search's byte coordinates
// would wrap.
constexpr int32_t kLadoMaximoArea = 512;
// A spread stops where its strength is no longer above this, so an uncommitted troop of exactly
// 400 adds nothing, not even in its own cell.
constexpr float kUmbral = 400.0f;
// Committed troops use a share of their own power as the threshold, so their reach depends on the
// decay alone. A power of 300 stops at 120: with a decay of 0.8 it passes 240, 192, 153.6 and
// 122.88, four steps, and ends before 98.3.
constexpr float kFraccionUmbralComprometida = 0.4f;
constexpr float kDecaimientoBase = 0.6f;
constexpr float kDecaimientoBaseMapa = 0.7f;
constexpr float kExponenteDiagonal = 0.41421354f;
constexpr int32_t kBanderaAliada = 1;
constexpr int32_t kBanderaComprometida = 16;
constexpr size_t kColaInicial = 128;

struct TVecino {
    int32_t du;
    int32_t dv;
};
// The order of both lists is the order in which cells are reached. As the first arrival fixes a
// cell's share of a spread, changing it can change the values.
constexpr TVecino kLados[] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}};
constexpr TVecino kDiagonales[] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};

// Null when the area or its world is missing, so callers have a single result to test.
const CMapaLogicoReducido* MapaReducido(const CAreaCeldas* area) {
    const CMundo* mundo = area ? area->DarMundo() : nullptr;
    return mundo ? mundo->DarMapaReducido() : nullptr;
}

// The area's corner keeps its second coordinate in y; here it becomes the z of a map cell.
TCelda CeldaMinima(const CAreaCeldas& area) {
    return {area.DarCeldaMin().x, area.DarCeldaMin().y};
}

// The order of the list is the order in the file. After the first failure the remaining fields are
// left untouched and that error is returned.
int SerializarEnteros(CArchivo* archivo, std::initializer_list<int32_t*> campos) {
    int resultado = 0;
    for (int32_t* campo : campos) {
        resultado = resultado ? resultado : archivo->SerializarEntero(campo);
    }
    return resultado;
}

}  // namespace

int CMapaInfluenciaArea::Init(const CAreaCeldas* area) {
    const CMapaLogicoReducido* reducido = MapaReducido(area);
    if (!reducido) {
        return 1;
    }
    this->area = area;
    return Iniciar(reducido, CeldaMinima(*area), area->DarAncho(), area->DarAlto());
}

// Sets up the table without needing an area, which lets the debug view build a temporary one. The
// reduced map and the full map behind it are borrowed: End does not release them, so they must
// outlive their use here.
int CMapaInfluenciaArea::Iniciar(const CMapaLogicoReducido* reducido, const TCelda& celdaMin,
                                 int32_t ancho, int32_t alto) {
    if (!reducido || !reducido->DarMapa() || ancho < 1 || alto < 1 ||
        ancho > kLadoMaximoArea || alto > kLadoMaximoArea) {
        return 1;
    }
    // Rounded up so that an odd side keeps its last cell: a width of 5 gives 3 columns, the last
    // one reaching a cell beyond the rectangle.
    columnas = (ancho + 1) / 2;
    filas = (alto + 1) / 2;
    if (valores.Init(columnas, filas) != 0 || visitadas.Init(columnas, filas) != 0) {
        End();
        return 1;
    }
    casillasMitad = reducido;
    mapa = reducido->DarMapa();
    this->celdaMin = celdaMin;
    // A troop added before the first rebuild must not add to whatever the storage held.
    Limpiar();
    // Must follow Limpiar, which sets the flag. Until Reconstruir runs, the map is neither drawn
    // nor saved with its table.
    valido = false;
    entradaDepuracion = -1;
    inicializado = true;
    return 0;
}

void CMapaInfluenciaArea::End() {
    valores.Liberar();
    visitadas.Liberar();
    cola = {};
    inicializado = false;
    valido = false;
}

void CMapaInfluenciaArea::Limpiar() {
    for (int32_t u = 0; u < columnas; u++) {
        for (int32_t v = 0; v < filas; v++) {
            valores[u][v] = 0.0f;
        }
    }
    valido = true;
}

bool CMapaInfluenciaArea::EsPasable(const CMapaLogicoReducido& reducido, int32_t x, int32_t z,
                                    uint32_t mascaraCasilla, uint32_t mascaraTerreno) {
    // Negatives are refused before halving, because -1 / 2 is 0 and would pass as the first block.
    // In the reduced map x picks the row and z the column.
    if (x < 0 || z < 0 || x / 2 >= reducido.DarFilas() || z / 2 >= reducido.DarColumnas()) {
        return false;
    }
    // Both masks name what blocks: no bit of the cell mask may be set in the block's word, and the
    // bit numbered by its terrain type must be clear in the terrain mask. Type 3, for example, is
    // blocked by mask bit 0x8.
    const uint32_t palabra = reducido.DarBloque(x / 2, z / 2);
    return (palabra & mascaraCasilla) == 0 &&
           (mascaraTerreno & (1u << DarTipoTerreno(palabra))) == 0;
}

// Tests one map cell for the whole value cell, its lowest corner, either on the full map or on the
// reduced one as the current spread asked.
bool CMapaInfluenciaArea::EsPasable(int32_t u, int32_t v, const TClaseMovimiento& clase) const {
    if (pruebaEnMapa) {
        return mapa->EsCasillaTransitable(celdaMin.x + 2 * u, celdaMin.z + 2 * v, clase);
    }
    return EsPasable(*casillasMitad, celdaMin.x + 2 * u, celdaMin.z + 2 * v, clase.mascaraCasilla,
                     clase.mascaraTerreno);
}

void CMapaInfluenciaArea::Esparcir(float potencia, float extension, const TCelda& casilla,
                                   const TClaseMovimiento& clase, int32_t banderas, bool quitar) {
    EsparcirDesde(potencia, extension + kDecaimientoBase, casilla, clase, banderas, quitar, false);
}

void CMapaInfluenciaArea::EsparcirDesde(float potencia, float decaimiento, const TCelda& casilla,
                                        const TClaseMovimiento& clase, int32_t banderas,
                                        bool quitar, bool enMapa) {
    if (!inicializado) {
        return;
    }
    // Read by EsPasable, so it has to be set before CeldaInicial and stay unchanged until Propagar
    // ends.
    pruebaEnMapa = enMapa;
    const bool comprometida = (banderas & kBanderaComprometida) != 0;
    const float umbral = comprometida ? kFraccionUmbralComprometida * potencia : kUmbral;
    float inicial = (banderas & kBanderaAliada) != 0 ? potencia : -potencia;
    // Removing a troop repeats its spread with the sign turned. It cancels the addition only if
    // the entry, the decay and the ground are the same as when it was added.
    if (quitar) {
        inicial = -inicial;
    }
    TCelda celda;
    // Written as a negated comparison so that a strength that is not a number is also turned away.
    // The power is tested first, which spares the search for a starting cell.
    if (!(std::fabs(inicial) > umbral) || !CeldaInicial(casilla, clase, &celda)) {
        return;
    }
    // The marks belong to one spread; left over from the previous one, they would keep this troop
    // out of the cells that one reached.
    for (int32_t u = 0; u < columnas; u++) {
        for (int32_t v = 0; v < filas; v++) {
            visitadas[u][v] = 0;
        }
    }
    cola.clear();
    cola.reserve(kColaInicial);
    Encolar(celda.x, celda.z, inicial, clase);
    Propagar(clase, decaimiento, umbral);
}

// Gives 0 outside the table or before set-up. With the corner at x = 10, a point at 13.7 is cut to
// 13 and falls in column (13 - 10) / 2 = 1.
float CMapaInfluenciaArea::DarValor(const TVector2D& punto) const {
    const int32_t x = static_cast<int32_t>(punto.x);
    const int32_t z = static_cast<int32_t>(punto.z);
    // Below the corner the halving would round towards the table.
    if (!inicializado || x < celdaMin.x || z < celdaMin.z) {
        return 0.0f;
    }
    const int32_t u = (x - celdaMin.x) / 2;
    const int32_t v = (z - celdaMin.z) / 2;
    return ContieneCelda(u, v) ? valores[u][v] : 0.0f;
}

bool CMapaInfluenciaArea::CeldaInicial(const TCelda& casilla, const TClaseMovimiento& clase,
                                       TCelda* celda) const {
    *celda = {(casilla.x - celdaMin.x) / 2, (casilla.z - celdaMin.z) / 2};
    // A troop standing on ground its class cannot cross (pushed there, or a mapped obstacle)
    // spreads from the nearest ground it can; a large one is left where it is.
    const bool grande = clase.variante != 0;
    if (!grande && ContieneCelda(celda->x, celda->z) &&
        !EsPasable(celda->x, celda->z, clase)) {
        TVector2D punto{static_cast<float>(celdaMin.x + 2 * celda->x),
                        static_cast<float>(celdaMin.z + 2 * celda->z)};
        // The search works in map cells over the whole map, so its result may lie outside this
        // area and must be turned into a value cell again.
        if (!BuscarCasillaAccesibleCercana(clase.mascaraCasilla, clase.mascaraTerreno, true, *mapa,
                                           &punto)) {
            return false;
        }
        *celda = {(static_cast<int32_t>(punto.x) - celdaMin.x) / 2,
                  (static_cast<int32_t>(punto.z) - celdaMin.z) / 2};
    }
    // Tested again because the moved cell may be outside the table or have a blocked corner. A
    // large troop on blocked ground also fails here and adds nothing.
    return ContieneCelda(celda->x, celda->z) && EsPasable(celda->x, celda->z, clase);
}

void CMapaInfluenciaArea::Encolar(int32_t u, int32_t v, float valor,
                                  const TClaseMovimiento& clase) {
    if (!ContieneCelda(u, v) || visitadas[u][v] != 0 || !EsPasable(u, v, clase)) {
        return;
    }
    // Marked on entering the queue, not on leaving it, so that two neighbours cannot queue the
    // same cell. This also bounds the queue by the table's size, so a spread ends even if the
    // decay does not shrink it.
    visitadas[u][v] = 1;
    cola.push_back({u, v, valor});
}

// Breadth-first from the cell already queued. With power 1000 and decay 0.6 the centre gets 1000,
// the four sides 600 and the four corners about 486; the next step would be 360, not above 400, so
// it ends there.
void CMapaInfluenciaArea::Propagar(const TClaseMovimiento& clase, float decaimiento,
                                   float umbral) {
    const float diagonal = Potencia(decaimiento, kExponenteDiagonal);
    for (size_t i = 0; i < cola.size(); i++) {
        // Copied rather than referenced, since Encolar appends to the queue and may move its
        // storage.
        const TPendiente pendiente = cola[i];
        valores[pendiente.u][pendiente.v] += pendiente.valor;
        const float lado = pendiente.valor * decaimiento;
        if (std::fabs(lado) > umbral) {
            for (const TVecino& vecino : kLados) {
                Encolar(pendiente.u + vecino.du, pendiente.v + vecino.dv, lado, clase);
            }
        }
        // Starts from the side value, which already holds one step of decay, and applies the extra
        // part of the diagonal.
        const float esquina = lado * diagonal;
        if (std::fabs(esquina) > umbral) {
            for (const TVecino& vecino : kDiagonales) {
                Encolar(pendiente.u + vecino.du, pendiente.v + vecino.dv, esquina, clase);
            }
        }
    }
}

void CMapaInfluenciaArea::Reconstruir() {
    Limpiar();
    // Without an area the table is simply left at zero and counts as valid.
    for (int32_t i = 0; area && i < area->DarNumEntradas(); i++) {
        AnyadirEntrada(area->DarEntrada(i), false);
    }
}

void CMapaInfluenciaArea::AnyadirEntrada(const TEntradaTropa& entrada, bool quitar) {
    Esparcir(entrada.potencia, entrada.extension, TCelda{entrada.casilla.x, entrada.casilla.y},
             entrada.clase, entrada.banderas, quitar);
}

// Differs from AnyadirEntrada in its slower base decay, 0.7 against 0.6, and in testing the full
// map. An entry added here must be removed here too; QuitarTropa would subtract a different
// spread.
void CMapaInfluenciaArea::AnyadirEntradaMapa(const TEntradaTropa& entrada, bool quitar) {
    EsparcirDesde(entrada.potencia, entrada.extension + kDecaimientoBaseMapa,
                  TCelda{entrada.casilla.x, entrada.casilla.y}, entrada.clase, entrada.banderas,
                  quitar, true);
}

void CMapaInfluenciaArea::AnyadirTropa(int32_t id) {
    const TEntradaTropa* entrada = area ? area->BuscarEntrada(id) : nullptr;
    if (entrada) {
        AnyadirEntrada(*entrada, false);
    }
}

// The entry is looked up by id, so the troop must still be in the area, unchanged, when this is
// called; an unknown id does nothing.
void CMapaInfluenciaArea::QuitarTropa(int32_t id) {
    const TEntradaTropa* entrada = area ? area->BuscarEntrada(id) : nullptr;
    if (entrada) {
        AnyadirEntrada(*entrada, true);
    }
}

int CMapaInfluenciaArea::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        return Cargar(archivo, contexto);
    }
    // Cargar reads this same sequence: block mark, debug entry and sizes, valid flag, the table
    // only when valid, block mark. A change to one needs the same change in the other.
    int resultado = SaltarBloqueArchivo(archivo);
    resultado = resultado ? resultado
                          : SerializarEnteros(archivo, {&entradaDepuracion, &columnas, &filas});
    resultado = resultado ? resultado : archivo->SerializarBool(&valido);
    if (resultado == 0 && valido) {
        resultado = SerializarTabla(archivo);
    }
    return resultado ? resultado : SaltarBloqueArchivo(archivo);
}

int CMapaInfluenciaArea::Cargar(CArchivo* archivo, CContextoSerializacion* contexto) {
    End();
    const CAreaCeldas* cargada = contexto ? contexto->DarAreaCeldas() : nullptr;
    int32_t depuracion = -1;
    int32_t columnasLeidas = 0;
    int32_t filasLeidas = 0;
    bool validoLeido = false;
    int resultado = SaltarBloqueArchivo(archivo);
    resultado = resultado ? resultado
                          : SerializarEnteros(archivo, {&depuracion, &columnasLeidas, &filasLeidas});
    resultado = resultado ? resultado : archivo->SerializarBool(&validoLeido);
    // The table is the area's: sized from its rectangle, never from what the file says.
    if (resultado == 0 && Init(cargada) == 0 && columnasLeidas == columnas &&
        filasLeidas == filas) {
        // Restored after Init, which resets both fields. If the saved map was not valid, no table
        // follows in the file and the values stay at zero.
        entradaDepuracion = depuracion;
        valido = validoLeido;
        resultado = valido ? SerializarTabla(archivo) : 0;
    } else if (resultado == 0) {
        resultado = 1;
    }
    resultado = resultado ? resultado : SaltarBloqueArchivo(archivo);
    // A failure at any step frees the tables, so a half-read map is not left in use.
    if (resultado != 0) {
        End();
    }
    return resultado;
}

// Serves both directions. The sizes go through local copies, so a load compares what it read with
// the table instead of overwriting its dimensions.
int CMapaInfluenciaArea::SerializarTabla(CArchivo* archivo) {
    int32_t columnasTabla = columnas;
    int32_t filasTabla = filas;
    int resultado = SerializarEnteros(archivo, {&columnasTabla, &filasTabla});
    if (resultado != 0 || columnasTabla != columnas || filasTabla != filas ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, columnas * filas, sizeof(float)))) {
        return 1;
    }
    for (int32_t u = 0; u < columnas && resultado == 0; u++) {
        for (int32_t v = 0; v < filas && resultado == 0; v++) {
            resultado = SerializarFinito(archivo, &valores[u][v]);
        }
    }
    return resultado;
}

// --- debug view ---

namespace {

constexpr uint32_t kColorInfluenciaPositiva = 0x800000ff;
constexpr uint32_t kColorInfluenciaNegativa = 0x80ff0000;
constexpr uint32_t kColorInfluenciaNula = 0x801f1f1f;
constexpr uint32_t kColorValorInfluencia = 0xffffffff;

// Only an exact zero gets the neutral colour; the smallest remainder is tinted by its sign.
uint32_t ColorInfluencia(float valor) {
    if (valor > 0.0f) return kColorInfluenciaPositiva;
    return valor < 0.0f ? kColorInfluenciaNegativa : kColorInfluenciaNula;
}

}  // namespace

void CMapaInfluenciaArea::DibujarDepuracion(IRenderContext* contexto) const {
    if (!contexto || !inicializado || !valido) {
        return;
    }
    // A debug entry (only a loaded game names one) is shown alone, spread over a table of its
    // own so that the map's influence stays as the game built it.
    if (area && entradaDepuracion >= 0 && entradaDepuracion < area->DarNumEntradas()) {
        CMapaInfluenciaArea sola;
        if (sola.Iniciar(casillasMitad, celdaMin, area->DarAncho(), area->DarAlto()) == 0) {
            sola.area = area;
            sola.AnyadirEntrada(area->DarEntrada(entradaDepuracion), false);
            // Draws directly, because the temporary map was never rebuilt and DibujarDepuracion
            // would refuse it as not valid. If its table cannot be set up, the whole map is drawn
            // instead.
            sola.DibujarValores(contexto);
            return;
        }
    }
    DibujarValores(contexto);
}

void CMapaInfluenciaArea::DibujarValores(IRenderContext* contexto) const {
    // The squares first, then the values, so that no square veils a value running over it.
    for (int32_t u = 0; u < columnas; ++u) {
        for (int32_t v = 0; v < filas; ++v) {
            // A value cell covers two map cells on a side; wound to face up, towards the camera.
            const float x = static_cast<float>(celdaMin.x + 2 * u);
            const float z = static_cast<float>(celdaMin.z + 2 * v);
            const TVector3 esquinas[4] = {CrearVector3(x, 0.0f, z), CrearVector3(x, 0.0f, z + 2.0f),
                                          CrearVector3(x + 2.0f, 0.0f, z + 2.0f),
                                          CrearVector3(x + 2.0f, 0.0f, z)};
            contexto->DibujarPoligono3D(4, esquinas, ColorInfluencia(valores[u][v]));
        }
    }
    for (int32_t u = 0; u < columnas; ++u) {
        for (int32_t v = 0; v < filas; ++v) {
            // One map cell in from the corner is the middle of the two-cell square, where the
            // value is written.
            const float x = static_cast<float>(celdaMin.x + 2 * u) + 1.0f;
            const float z = static_cast<float>(celdaMin.z + 2 * v) + 1.0f;
            const TVector3 centro = CrearVector3(x, 0.0f, z);
            TPuntoPantalla pantalla;
            // A centre that cannot be projected has no screen position, so its text is skipped.
            if (!contexto->ProyectarPunto(centro, &pantalla)) {
                continue;
            }
            char texto[32];
            std::snprintf(texto, sizeof texto, "%.0f", static_cast<double>(valores[u][v]));
            contexto->ImprimirTexto(static_cast<int32_t>(pantalla.x),
                                    static_cast<int32_t>(pantalla.y), kColorValorInfluencia, texto);
        }
    }
}
