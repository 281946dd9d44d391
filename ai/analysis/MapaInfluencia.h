#pragma once
// A computer player's influence map: one value per sector of the mission's sector grid saying how
// strongly its own side (positive) or the enemies it remembers (negative) hold that part of the
// map. Each troop's power spreads from its sector over the sector links and bridge crossings,
// shrinking by a decay per step until it falls to a threshold. The map is rebuilt lazily, at most
// once per brain update for the same options; it gives the front line, the strongest and weakest
// sectors and a least-cost sector path around enemy ground. The region planner reads its values
// as cost through DarValor, origenX, origenY and tamCelda.
//
// Float sums depend on their order, so the order is lock-step state: sources in merge order,
// remembered enemies in the memory's order, spreads in a fixed neighbour order.
#include <cstdint>
#include <vector>

#include "base/Celda.h"
#include "base/Lista.h"
#include "base/Matriz2D.h"
#include "base/Vector2D.h"
#include "base/VectorDinamico.h"
#include "map/MapaLogico.h"

class CArchivo;
class CCerebroIA;
class CCivilizacion;
class CContextoSerializacion;
class CMemoriaIA;
class CRejillaSectores;
class CTropa;
class IRenderContext;
struct TInfoTropaVista;

// Option bits of a build: the kinds of source it took.
enum : int32_t {
    INFLUENCIA_PROPIAS = 0x1,     // own troops, or every objective's troops
    INFLUENCIA_ALIADAS = 0x2,     // allied troops
    INFLUENCIA_TROPAS = 0x4,      // built from the civilizations' troops
    INFLUENCIA_EXCLUIDOS = 0x8,   // some objectives left out
    INFLUENCIA_MARCADOS = 0x10,   // only the flagged objectives' troops
};

// Bit of a sector's mark byte: the sector is on the front.
constexpr uint8_t kMarcaFrente = 0x1;


// Remembered enemies fade out over this many ticks; older ones weigh nothing.
constexpr int32_t kEdadMaximaInfluencia = 1800;

// One source of a build: the power of one or more troops in one sector with one passability.
struct TFuenteInfluencia {
    int32_t columna = 0;
    int32_t fila = 0;
    int32_t potencia = 0;
    uint8_t bosqueLibre = 0;  // closed forest does not block the troops
    uint8_t orillaLibre = 0;  // shore does not block them
};

// The link variant of a source's passability.
int DarVarianteFuente(const TFuenteInfluencia& fuente);
// The link variant of a path search's terrain mask (closed forest 0x40, shore 0x08 blocking).
int DarVarianteMascaraTerrenos(uint32_t mascaraTerrenos);
// Adds the source's power to the one of the same sector and passability, else appends it: the
// troops of one sector that move alike spread as one.
void SumarFuente(std::vector<TFuenteInfluencia>* fuentes, const TFuenteInfluencia& nueva);
// The power a remembered enemy weighs: its power fading with its age, 0 past
// kEdadMaximaInfluencia.
int32_t DarPesoRecordado(const TInfoTropaVista& tropa);

// The influence debug view: 0 off (headless), 1 to 4 the link variant 0 to 3 drawn. Presentation
// reads and cycles it; the simulation never does.
int32_t DarModoDepuracionInfluencia();
void PonerModoDepuracionInfluencia(int32_t modo);
// 0, 1, 2, 3, 4, 0 ...
void CambiarModoDepuracionInfluencia();

class CMapaInfluencia {
public:
    CMapaInfluencia() = default;
    virtual ~CMapaInfluencia() { End(); }
    CMapaInfluencia(const CMapaInfluencia&) = delete;
    CMapaInfluencia& operator=(const CMapaInfluencia&) = delete;

    // Takes the sector grid of the brain's world's mission AI data and sizes the tables to it
    // (kept when large enough). 0; 1, not initialised, without a brain, world or grid or when a
    // table cannot be allocated.
    [[nodiscard]] int Init(float decaimiento, float umbral, CCivilizacion* civilizacion,
                           CMemoriaIA* memoria, CCerebroIA* cerebro);
    // Frees the tables; may be called again.
    void End();
    bool EstaInicializado() const { return inicializado; }

    // A new brain update: the next request rebuilds.
    void Invalidar() { sello++; }
    // Rebuilds from the own and/or allied troops and the remembered enemies, unless already built
    // in this brain update with the same options.
    void Actualizar(bool propias, bool aliadas);
    // Rebuilds from the troops of the strategy's objectives (only the flagged ones, when asked),
    // leaving out the objectives of the listed ids, and the remembered enemies.
    void ActualizarConObjetivos(bool soloMarcados, const std::vector<int32_t>& excluidos);

    // The smallest (largest) value and, when asked, the centre cell of its sector; the first
    // sector wins a tie, columns then rows in increasing order. With no sector, the largest
    // (smallest) float.
    float DarMinimo(TCasilla* celda) const;
    float DarMaximo(TCasilla* celda) const;

    // The least-cost sector path from inicio to fin for a troop of those masks, as sector centre
    // points from the start to the goal (a single sector gives its point twice); each step costs
    // its length plus 500 minus the value entered, when the value is not above 500. Only the
    // terrain mask picks the links (closed forest and shore); the cell mask and word are the
    // troop's class as callers hold it, and the grid's links already account for them. True and
    // the cost (when asked); false, list empty, for a point outside the grid or an unreachable
    // goal.
    bool BuscarCamino(const TVector2D& inicio, const TVector2D& fin, CLista<TVector2D>* camino,
                      float* coste, uint32_t mascaraCasillas, uint32_t mascaraTerrenos,
                      uint8_t palabra) const;

    // Both directions. A load re-creates the tables at the saved size (which must be the grid's
    // and fit in the bytes left) and takes brain, memory, civilization and grid from the context.
    // 0; 1 without a brain or grid in the context or on a damaged record.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // The sectors' tints, the links of the variant the debug mode names, the crossings and the
    // front, and the value under the point (null: no point).
    void DibujarDepuracion(IRenderContext* contexto, const TVector2D* puntoRaton) const;

    // The value of sector (column, row); 0 outside the table. Virtual so that a planner test can
    // lay out values of its own.
    virtual float DarValor(int columna, int fila) const;
    // The value of the sector that holds the point; false, nothing written, for a point outside
    // the grid or a map not set up.
    bool DarValorEnPunto(const TVector2D& punto, float* valor) const;
    // The mark byte of the sector; 0 outside the table.
    uint8_t DarMarca(int columna, int fila) const;
    // The front sectors of the last build, {column, row}.
    const CVectorDinamico<TCelda>& DarFrente() const { return frente; }
    int32_t DarColumnas() const { return columnas; }
    int32_t DarFilas() const { return filas; }
    int32_t DarSello() const { return sello; }
    int32_t DarSelloConstruido() const { return selloConstruido; }
    int32_t DarOpcionesConstruidas() const { return opcionesConstruidas; }
    float DarDecaimiento() const { return decaimiento; }
    float DarDecaimientoDiagonal() const { return decaimientoDiagonal; }
    float DarUmbral() const { return umbral; }

    // The grid's first cell and sector side, as the region planner reads them.
    int32_t origenX = 0;
    int32_t origenY = 0;
    int32_t tamCelda = 1;

private:
    // One entry of a spreading's queue.
    struct TEntradaCola {
        int columna;
        int fila;
        float potencia;
    };

    [[nodiscard]] int PrepararTablas(int32_t nuevasColumnas, int32_t nuevasFilas);
    void LimpiarTablas();
    // Whether a build with these options already stands in this brain update.
    bool EstaConstruido(int32_t opciones) const;
    void Construir(const std::vector<TFuenteInfluencia>& fuentes, int32_t opciones);
    TFuenteInfluencia FuenteEn(const TVector2D& punto, int32_t potencia, bool bosqueLibre,
                               bool orillaLibre) const;
    void AnyadirFuente(std::vector<TFuenteInfluencia>* fuentes, const CTropa* tropa) const;
    void AnyadirTropasCivilizaciones(std::vector<TFuenteInfluencia>* fuentes, bool propias,
                                     bool aliadas) const;
    void AnyadirTropasObjetivos(std::vector<TFuenteInfluencia>* fuentes, bool soloMarcados,
                                const std::vector<int32_t>& excluidos) const;
    void RestarRecordadas();
    void PropagarFuente(const TFuenteInfluencia& fuente, bool restar);
    template <class TVisitar>
    void VisitarPuentes(int columna, int fila, float potencia, TVisitar visitar) const;
    void MarcarFrente();
    bool EsFrente(int columna, int fila) const;
    bool TieneSector(int columna, int fila) const;
    // The sector's place in the scratch tables, column by column.
    int Indice(int columna, int fila) const { return columna * filas + fila; }
    TCasilla DarCentro(int columna, int fila) const;
    template <class TMejor>
    float BuscarExtremo(float inicial, TCasilla* celda, TMejor mejor) const;
    bool SectorDePunto(const TVector2D& punto, int* columna, int* fila) const;
    [[nodiscard]] int TomarContexto(CContextoSerializacion* contexto);
    template <class T>
    [[nodiscard]] int SerializarTabla(CArchivo* archivo, CMatriz2D<T>* tabla, int tamElemento);
    [[nodiscard]] int SerializarFrente(CArchivo* archivo);
    void DibujarSector(IRenderContext* contexto, int columna, int fila, int variante) const;
    void DibujarPuentes(IRenderContext* contexto, int columna, int fila) const;
    void DibujarRaton(IRenderContext* contexto, const TVector2D& punto, int variante) const;

    bool inicializado = false;
    int32_t sello = 0;
    int32_t selloConstruido = -1;
    int32_t opcionesConstruidas = 0;
    CMemoriaIA* memoria = nullptr;
    CCivilizacion* civilizacion = nullptr;
    CCerebroIA* cerebro = nullptr;
    CRejillaSectores* rejilla = nullptr;  // not owned
    float decaimiento = 0.0f;
    float decaimientoDiagonal = 0.0f;
    float umbral = 0.0f;
    int32_t columnas = 0;
    int32_t filas = 0;
    // [column][row].
    CMatriz2D<float> valores;
    CMatriz2D<uint8_t> marcas;
    CVectorDinamico<TCelda> frente;
    // A spreading's scratch: the sectors it reached and its queue.
    std::vector<uint8_t> visitados;
    std::vector<TEntradaCola> cola;
};
