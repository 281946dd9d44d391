#pragma once
// A computer player's picture of which parts of the map it has explored: square grid cells of a
// few map cells, each remembering how recently the side saw it, whether an explorer's route
// claims it, whether it cannot be reached, how much is seen from it and which cells surround it.
// With the attitude's exploring weights it scores cells to pick where explorers go next, and it
// tracks the explorers' routes so that several of them spread over the map. Every draw comes from
// the game's generator, so every peer picks the same cells.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Lista.h"
#include "base/Matriz2D.h"
#include "base/Vector2D.h"

class CArchivo;
class CBusquedaCamino;
class CCerebroIA;
class CContextoSerializacion;
class CMapaInfluencia;
class CMapaLogico;
class CMemoriaIA;
struct TActitudIA;

// Cell coordinates are stored in bytes, so a grid has at most this many columns and rows.
constexpr int32_t kMaxLadoRejilla = 256;
// Adjacent cells, then the ring at distance 2.
constexpr int32_t kMaxVecinosRejilla = 24;
// The cell flags.
constexpr uint8_t kCasillaReclamada = 0x01;
constexpr uint8_t kCasillaInalcanzable = 0x02;
// What a claimed cell loses of its value.
constexpr int32_t kPenalizacionReclamada = 5;
// Calls of Actualizar between two freshness refreshes.
constexpr int32_t kCuentaRefrescoRejilla = 15;
// The movement class whose reachability the unreachable marks cache: a large troop.
constexpr uint32_t kMascaraCasillaRejilla = 193;
constexpr uint32_t kMascaraTerrenoRejilla = 2436;
// Radius (map cells) of the view count of a cell, and the coverage step it is counted at.
constexpr int32_t kRadioVistasRejilla = 20;
constexpr int32_t kPasoVistasRejilla = 3;
// Radius (map cells) of the structure search around a cell's centre.
constexpr float kRadioEstructurasRejilla = 10.0f;
// Colour of the tracked routes in the debug view.
constexpr uint32_t kColorRutasRejilla = 0xFFFF0000;

// The scoring weights, in the order the parameters and the save record keep them.
enum : int32_t {
    FACTOR_DISTANCIA = 0,
    FACTOR_DIST_OTROS,
    FACTOR_CUADROS_LIBRES,
    FACTOR_ESTRUCTURAS,
    FACTOR_PUEBLOS,
    FACTOR_VISIBILIDAD,
    FACTOR_RANDOM,
    FACTOR_POS_INICIO,
    FACTOR_ENEMIGOS,
    FACTOR_VISTA_YA,
    NUM_FACTORES_REJILLA
};

// One grid cell.
struct TCasillaExploracion {
    uint8_t flags = 0;
    // The maximum while the side sees the cell, then counted down; 0: not seen for long.
    uint8_t frescura = 0;
    uint8_t vistas = 0;
    uint8_t numVecinos = 0;
    // cx in the low byte, cz in the high byte.
    uint16_t vecinos[kMaxVecinosRejilla] = {};
};

// An explorer as the queries take it: where it stands and the movement class it walks with.
struct TExploradorRejilla {
    float x = 0.0f;
    float z = 0.0f;
    uint32_t mascaraCasilla = 0;
    uint32_t mascaraTerreno = 0;
    uint8_t grande = 0;
};

// A list of explorers by value. Emptying a list that does not own its nodes leaves it alone.
class CListaExploradores : public CLista<TExploradorRejilla> {
public:
    void Vaciar() override {
        if (propietaria) {
            LiberarNodos();
        }
    }
    bool propietaria = true;
};

// One explorer the grid follows, with the way it still has to go.
struct TExploradorSeguido {
    int32_t id = -1;
    TVector2D posicion;
    TVector2D destino;
    CLista<TVector2D> ruta;
};

// A rectangle in map cells.
struct TRectanguloRejilla {
    int32_t x0 = 0;
    int32_t z0 = 0;
    int32_t x1 = 0;
    int32_t z1 = 0;
};

// What a tactic fills from its attitude before Init.
struct TParametrosRejilla {
    int32_t tamanyo = 10;
    int32_t maxFrescura = 200;
    float factores[NUM_FACTORES_REJILLA] = {-1.0f, 1.0f, 1.5f, 5.0f, 10.0f,
                                            0.0f,  10.0f, 10.0f, 0.0f, 1.0f};
};

// The parameters of the attitude's exploring keys.
TParametrosRejilla ParametrosRejillaDeActitud(const TActitudIA& actitud);

class CRejillaExploracion {
public:
    CRejillaExploracion() = default;
    ~CRejillaExploracion() { End(); }
    CRejillaExploracion(const CRejillaExploracion&) = delete;
    CRejillaExploracion& operator=(const CRejillaExploracion&) = delete;

    // Builds the grid over the brain's world map with the parameters; a size below 1, or one that
    // would make more than 256 columns or rows, is raised, and the freshness kept in 0..255.
    // 0; 1 without a brain or map or when the cells cannot be allocated (the grid then stays as
    // it was). May be called again.
    [[nodiscard]] int Init(CCerebroIA* cerebro, const TParametrosRejilla& parametros);
    // Frees the cells and the tracked explorers.
    void End();
    // The owner's update: every 15th call refreshes the freshness from the side's vision.
    void Actualizar();

    TVector2D DarCentroCasilla(uint8_t cx, uint8_t cz) const;
    // The best reachable cell for the explorers together (their mean position, their combined
    // movement class), within the include rectangle when given. True and the point to walk to;
    // the all-seen flag (may be null) tells whether no scanned cell is unclaimed and unseen.
    bool ElegirMejorCasilla(const CListaExploradores& exploradores, TVector2D* punto,
                            const TRectanguloRejilla* incluir = nullptr,
                            bool* todoVisto = nullptr);
    bool ElegirMejorCasillaExplorador(const TExploradorRejilla& explorador, TVector2D* punto,
                                      const TRectanguloRejilla* incluir = nullptr,
                                      bool* todoVisto = nullptr);
    // Every reachable cell of the range, highest value first, as cx | cz << 8 (no path test).
    void OrdenarCasillas(const TVector2D& referencia, std::vector<uint16_t>* casillas,
                         const TRectanguloRejilla* incluir = nullptr,
                         const TRectanguloRejilla* excluir = nullptr, bool* todoVisto = nullptr);
    // The first unseen, unclaimed cell of the five ahead of the heading (radians) that every
    // explorer reaches within the rectangle spanning both cells; it gets claimed. True and its
    // point.
    bool ElegirCasillaVecina(const CListaExploradores& exploradores, float rumbo,
                             TVector2D* punto);
    bool ElegirCasillaVecinaExplorador(const TExploradorRejilla& explorador, float rumbo,
                                       TVector2D* punto);

    // Takes ownership of the explorer, replacing (and freeing) one with the same id, and marks
    // every tracked route again.
    void SeguirExplorador(std::unique_ptr<TExploradorSeguido> explorador);
    // Frees the explorer; its claims stay until the routes are marked again. False when unknown.
    bool OlvidarExplorador(int32_t id);
    // Drops route points from the front down to the number to keep, moves the explorer and
    // clears the claim of the cell it entered. Whether that cell was claimed; false when unknown.
    bool ActualizarExplorador(int32_t id, const TVector2D& posicion, int32_t puntosConservar);
    const TExploradorSeguido* BuscarExplorador(int32_t id) const;
    int32_t DarNumExploradores() const { return static_cast<int32_t>(seguidos.size()); }

    void MarcarVisto(const TVector2D& punto);
    // The share of the reachable cells seen (freshness above 0); 0 when none is reachable.
    float DarFraccionExplorada() const;

    // Both directions; a load takes the brain from the context. 0, or 1 on a damaged record
    // (the grid is then left empty and not initialised).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    // Queues the tracked routes on the world's debug view, when there is one.
    void DibujarDebug() const;

    bool EstaInicializada() const { return inicializada; }
    int32_t DarColumnas() const { return columnas; }
    int32_t DarFilas() const { return filas; }
    int32_t DarTamanyo() const { return tamanyo; }
    int32_t DarMaxFrescura() const { return maxFrescura; }
    float DarFactor(int32_t indice) const { return factores[indice]; }
    // The owner's setters after Init: the freshness is kept in 0..255 as Init keeps it, and an
    // index outside the weights is ignored.
    void PonerMaxFrescura(int32_t valor);
    void PonerFactor(int32_t indice, float valor);
    // The grid cell of a map point, clamped into the grid.
    void DarCasillaDePunto(const TVector2D& punto, int32_t* cx, int32_t* cz) const;
    const TCasillaExploracion& DarCasilla(int32_t cx, int32_t cz) const { return celdas[cx][cz]; }
    // The debug level the owner sets; it changes no result.
    int32_t nivelTraza = 0;

private:
    struct TCandidato {
        int32_t valor = 0;
        int32_t cx = 0;
        int32_t cz = 0;
    };
    // What the queries learn of their explorers together.
    struct TCombinacion {
        TVector2D centro;
        uint32_t mascaraCasilla = 0;
        uint32_t mascaraTerreno = 0;
        uint8_t grande = 0;
    };
    // What every cell of one query is scored against.
    struct TConsulta {
        int32_t cxInicio = 0;
        int32_t czInicio = 0;
        const CMapaInfluencia* influencia = nullptr;
    };
    // The columns and rows of a range in the grid, ends excluded.
    struct TRango {
        int32_t cx0 = 0;
        int32_t cz0 = 0;
        int32_t cx1 = 0;
        int32_t cz1 = 0;
    };

    void TomarParametros(const TParametrosRejilla& parametros, const CMapaLogico& mapaNuevo);
    void CalcularVecinos(int32_t cx, int32_t cz);
    void ContarVistas();
    void MarcarInalcanzables();
    void RefrescarFrescura();
    void VaciarSeguidos();
    // The explorer's place in the list; the list's size when it is not followed.
    size_t IndiceSeguido(int32_t id) const;
    void MarcarRutas();
    void MarcarSegmento(const TVector2D& a, const TVector2D& b);
    void MarcarReclamada(int32_t cx, int32_t cz);

    static TCombinacion CombinarExploradores(const CListaExploradores& exploradores);
    bool EnCasilla(const TVector2D& punto, int32_t cx, int32_t cz) const;
    bool EnRejilla(int32_t cx, int32_t cz) const {
        return cx >= 0 && cz >= 0 && cx < columnas && cz < filas;
    }
    TRango RangoIncluido(const TRectanguloRejilla* incluir) const;
    // The candidates of the range in scan order, scored from the start cell.
    std::vector<TCandidato> Candidatos(int32_t cxInicio, int32_t czInicio, const TRango& rango,
                                       const TRectanguloRejilla* excluir, bool* todoVisto);
    bool Excluida(const TRectanguloRejilla* excluir, int32_t cx, int32_t cz) const;
    // The cell's score: the weighted terms summed in order, truncated.
    int32_t Puntuar(int32_t cx, int32_t cz, const TConsulta& consulta);
    int32_t DistanciaAOtros(int32_t cx, int32_t cz) const;
    int32_t ContarLibres(const TCasillaExploracion& casilla) const;
    // The sum with the structures' and villages' terms added.
    float SumarEstructuras(int32_t cx, int32_t cz, float suma) const;
    int32_t ContarInicios(int32_t cx, int32_t cz) const;
    float ValorEnemigos(int32_t cx, int32_t cz, const CMapaInfluencia* influencia) const;
    // Index of the best candidate, equal values drawn among.
    static size_t ElegirCandidato(const std::vector<TCandidato>& candidatos);
    bool ProbarMejorCasilla(const TCandidato& candidato, const CListaExploradores& exploradores,
                            const TCombinacion& combinacion, CBusquedaCamino* busqueda,
                            TVector2D* punto);
    bool ProbarCasillaVecina(int32_t cx, int32_t cz, const CListaExploradores& exploradores,
                             const TCombinacion& combinacion, CBusquedaCamino* busqueda,
                             TVector2D* punto) const;
    bool MoverAAccesible(int32_t cx, int32_t cz, uint32_t mascaraCasilla, uint32_t mascaraTerreno,
                         bool grande, TVector2D* punto) const;
    TVector2D CentroEntero(int32_t cx, int32_t cz) const;

    [[nodiscard]] int SerializarCeldas(CArchivo* archivo);
    [[nodiscard]] int SerializarCasilla(CArchivo* archivo, TCasillaExploracion* casilla) const;
    [[nodiscard]] int SerializarSeguidos(CArchivo* archivo);
    [[nodiscard]] int SerializarSeguido(CArchivo* archivo, TExploradorSeguido* explorador) const;
    [[nodiscard]] int SerializarEscalares(CArchivo* archivo);
    [[nodiscard]] int TomarReferencias(CContextoSerializacion* contexto);

    bool inicializada = false;
    // [cx][cz].
    CMatriz2D<TCasillaExploracion> celdas;
    int32_t columnas = 0;
    int32_t filas = 0;
    // Followed in the order they were handed over.
    std::vector<std::unique_ptr<TExploradorSeguido>> seguidos;
    CMapaLogico* mapa = nullptr;
    CMemoriaIA* memoria = nullptr;
    CCerebroIA* cerebro = nullptr;
    int32_t tamanyo = 10;
    float inverso = 0.1f;
    float mitad = 5.0f;
    int32_t mitadEntera = 5;
    int32_t maxFrescura = 200;
    float factores[NUM_FACTORES_REJILLA] = {};
    int32_t penalizacion = kPenalizacionReclamada;
    int32_t cuentaRefresco = kCuentaRefrescoRejilla;
};
