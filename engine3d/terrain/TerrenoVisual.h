#pragma once
// The visible ground of a mission: the terrain file's cells with their two tile layers and their
// flags, a base colour per height sample and the colour drawn after lighting, the ground texture
// set and one tile cache per layer. Heights are the world's grid (the terrain file read once, with
// or without a renderer); this class reads its cells and colours itself. The local player's
// visibility sets bit 15 of the cells and asks for a relight; cells unseen are darkened, and soft
// cloud shadows drift over the ground.
#include <cstdint>
#include <vector>

#include "base/Cuaternion.h"
#include "base/Vector3.h"
#include "engine3d/terrain/CacheSuelo.h"
#include "engine3d/terrain/FicheroPaletaSuelo.h"
#include "engine3d/terrain/PaletaSuelo.h"
#include "world/FicheroTerreno.h"
#include "world/ITerrenoVisual.h"

class CAlturasTerreno;
class CRenderContext;
class CRenderDevice;
struct TEstadoRender;
struct TVerticeTextura;
struct TVerticeTextura2;

// Option flags: bit 0 reduced tile textures, bit 1 simple cells.
constexpr uint32_t kTerrenoTexturasReducidas = 0x1;
constexpr uint32_t kTerrenoCeldasSimples = 0x2;
// The cloud map's side in texels (one texel per sample, so the pattern repeats every 128 cells).
constexpr int32_t kLadoNubes = 256;
// The render context's engine flags the terrain reads.
constexpr uint32_t kMotorCeldasSimples = 0x2;
constexpr uint32_t kMotorSinNubes = 0x10;
// Cells listed per frame at most: the node pool.
constexpr int32_t kNodosCeldas = 4000;
// Vertex budget of a normal frame (at most 2,212 cells of 9 vertices) and of the whole map.
constexpr int32_t kPresupuestoVertices = 19900;
constexpr int32_t kPresupuestoMapaCompleto = 800000;

// The eight triangles of a cell over its nine vertices V(3i + j) (column half i, row half j),
// quadrant by quadrant: the second pair when the quadrant's flip bit is set.
inline constexpr int kTriangulosCeldaTerreno[4][2][6] = {
    {{0, 1, 4, 0, 4, 3}, {0, 1, 3, 1, 4, 3}},
    {{1, 2, 5, 1, 5, 4}, {1, 2, 4, 2, 5, 4}},
    {{3, 4, 7, 3, 7, 6}, {3, 4, 6, 4, 7, 6}},
    {{4, 5, 8, 4, 8, 7}, {4, 5, 7, 5, 8, 7}},
};

// The grid record handed to the parts that draw on the ground.
struct TMallaTerreno {
    int32_t ancho = 0;
    int32_t alto = 0;
    float d = 0.0f;  // base plane y = minH as normal (0, 1, 0) and d = -minH
    TVector3 normal{0.0f, 1.0f, 0.0f};
    TCeldaTerreno* celdas = nullptr;
    uint32_t* coloresIluminados = nullptr;
    uint32_t* coloresBase = nullptr;
    uint8_t* brillos = nullptr;
};

class CTerrenoVisual : public ITerrenoVisual {
public:
    CTerrenoVisual() = default;
    ~CTerrenoVisual() override { End(); }
    CTerrenoVisual(const CTerrenoVisual&) = delete;
    CTerrenoVisual& operator=(const CTerrenoVisual&) = delete;

    // Loads the terrain file over the world's height grid (of the file's size), its texture set
    // "<dir>TEXTURAS\<name>.pte", the tile caches and the cloud map "FX\nubes.tga" (256 x 256,
    // 24 bits). 0, or 1 when any of them fails, leaving the terrain empty.
    [[nodiscard]] int Init(const char* nombre, const CAlturasTerreno* alturas,
                           CRenderDevice* dispositivo, plat::GfxSystem* directDraw,
                           uint32_t opciones);
    // Releases everything; harmless when not initialised.
    void End();
    bool EstaIniciado() const { return iniciado; }

    // --- what the world asks ---
    int DarColumnas() const override { return malla.ancho; }
    int DarFilas() const override { return malla.alto; }
    // Bit 15 of the cell's flags.
    void PonerCeldaVisible(int x, int z, bool revelada) override;
    // The relight request.
    void MarcarCambiado() override { peticionIluminar = true; }
    int DarAnchoColor() const override { return iniciado ? 2 * malla.ancho + 1 : 0; }
    int DarAltoColor() const override { return iniciado ? 2 * malla.alto + 1 : 0; }
    uint32_t DarColor(int columna, int fila) const override {
        return DarColorBase(columna, fila);
    }
    void PonerColor(int columna, int fila, uint32_t color) override {
        PonerColorBase(color, columna, fila);
    }

    // --- queries ---
    // The ground height, from the world's grid.
    float DarAltura(float x, float z) const;
    // A sample's base colour; 0 outside the samples.
    uint32_t DarColorBase(int32_t sx, int32_t sz) const;
    // Replaces R, G and B of a sample's base colour, keeping its alpha (the second layer's
    // weight), and marks the colours changed. Nothing outside the samples.
    void PonerColorBase(uint32_t color, int32_t sx, int32_t sz);
    // The base colours of filas x columnas cells from (c0, r0), all nine samples of each, from
    // rows of 2 x columnas + 1 entries; cells outside the map are left alone.
    void PonerColoresBloque(int32_t c0, int32_t r0, int32_t filas, int32_t columnas,
                            const uint32_t* colores);
    uint32_t DarColorIluminado(int32_t sx, int32_t sz) const;
    uint8_t DarBrillo(int32_t sx, int32_t sz) const;
    const TCeldaTerreno& DarCelda(int32_t c, int32_t r) const;
    const TMallaTerreno& DarMalla() const { return malla; }
    // The index of the sample nearest a map point, clamped into the map (the world grid's
    // rule); -1 without a terrain.
    int32_t DarIndiceMuestra(float x, float z) const;
    // Nearest hit of a ray with the cells listed since the last prepare: its point, column and
    // row (each may be null). False, nothing written, when nothing is hit or nothing is listed.
    bool IntersectarRayo(const TVector3& origen, const TVector3& direccion, TVector3* punto,
                         int32_t* columna, int32_t* fila) const;

    // --- lighting ---
    bool DarPeticionIluminar() const { return peticionIluminar; }
    void LimpiarPeticionIluminar() { peticionIluminar = false; }
    bool DarColoresCambiados() const { return coloresCambiados; }
    // The cell's light, 0.5 (unseen all around) to 1.0 (seen all around), once per frame.
    float DarLuzCelda(int32_t c, int32_t r);
    // Relights the samples the cell owns; with clouds each brightness takes the cloud shade.
    void IluminarCelda(int32_t c, int32_t r, bool conNubes, bool primeraFila);
    // Raises the frame counter: light values are computed afresh.
    void AvanzarMarco() { marco++; }

    // --- clouds ---
    // Once per world tick: the shadows move on.
    void Actualizar();
    // The weather's shadow strength (255 full, 0 none), reached over the next tick.
    void PonerIntensidadNubes(uint8_t intensidad) { intensidadObjetivo = intensidad; }
    // The frame's clouds at fraction t of the tick: the strength, the shade table, the drawn
    // offsets and filter weights, and the relight request while clouds show (once when they
    // stop). Without clouds (strength 0 or sinNubes) nothing else changes.
    void PrepararNubes(float t, bool sinNubes);
    bool NubesDibujadas() const { return nubesDibujadas; }
    uint8_t DarIntensidadNubes() const { return intensidadActual; }
    uint8_t DarSombra(int32_t i) const { return tablaSombras[static_cast<size_t>(i & 255)]; }
    // The cloud shade over sample (sx, sz): the cloud map filtered at the drawn offset.
    uint8_t DarSombraNubes(int32_t sx, int32_t sz) const;
    int32_t DarVelocidadNubesX() const { return velocidadNubes[0]; }
    int32_t DarVelocidadNubesZ() const { return velocidadNubes[1]; }

    // --- frames ---
    // Once per frame before drawing, at fraction t of the tick: the clouds, the lists emptied,
    // the caches aged and, unless in whole-map mode, the cells in view listed and relit where
    // asked.
    void Preparar(CRenderContext* contexto, bool mapaCompleto, float t);
    // Draws the listed cells, both layers, then raises the frame counter.
    void Dibujar(CRenderContext* contexto, bool estadisticas);
    // Whole-map mode: lists, lights and draws every cell in the view, then raises the frame.
    void DibujarMapaCompleto(CRenderContext* contexto);
    // Lists a cell for this frame's drawing: its tiles fetched through the caches; refused
    // beyond the vertex budget or the node pool, or without a layer-0 tile.
    void ListarCelda(int32_t c, int32_t r);
    int32_t DarCeldasListadas(int capa) const { return celdasListadas[capa]; }
    int32_t DarMarco() const { return marco; }
    // The texture corner (0 to 3) entry e uses at cell corner k: (x0, z0), (x0+1, z0),
    // (x0, z0+1), (x0+1, z0+1).
    int32_t DarOrientacion(int32_t e, int32_t k) const { return orientaciones[e & 31][k & 3]; }

private:
    struct TNodoCelda {
        int16_t hueco[2] = {-1, -1};
        int16_t columna = 0;
        int16_t fila = 0;
    };
    struct TLuzCelda {
        float valor = 1.0f;
        int32_t marca = -1;
    };

    [[nodiscard]] int LeerFichero(const char* nombre);
    [[nodiscard]] int CargarNubes();
    [[nodiscard]] int IniciarPaleta(const char* nombre);
    void IniciarVelocidadNubes();
    void ConstruirTablaSombras();
    bool DentroMapa(int32_t c, int32_t r) const {
        return c >= 0 && r >= 0 && c < malla.ancho && r < malla.alto;
    }
    bool DentroMuestras(int32_t sx, int32_t sz) const {
        return sx >= 0 && sz >= 0 && sx <= 2 * malla.ancho && sz <= 2 * malla.alto;
    }
    size_t IndiceMuestra(int32_t sx, int32_t sz) const {
        return static_cast<size_t>(sz) * (2 * malla.ancho + 1) + static_cast<size_t>(sx);
    }
    float LuzMedia(const int32_t (*celdas)[2], int n);
    void IluminarMuestra(int32_t sx, int32_t sz, float luz, bool conNubes);
    void CopiarMuestra(int32_t sx, int32_t sz, int32_t desdeX, int32_t desdeZ);
    bool IntersectarCelda(int32_t c, int32_t r, const TVector3& origen, const TVector3& direccion,
                          float* mejor, TVector3* punto) const;

    bool iniciado = false;
    const CAlturasTerreno* alturas = nullptr;
    CFicheroPaletaSuelo ficheroPaleta;
    CPaletaSuelo paleta;
    CCacheSuelo caches[2];
    TMallaTerreno malla;
    std::vector<TCeldaTerreno> celdas;
    std::vector<uint32_t> coloresBase;
    std::vector<uint32_t> coloresIluminados;
    std::vector<uint8_t> brillos;
    std::vector<TLuzCelda> luces;
    bool peticionIluminar = false;
    bool coloresCambiados = false;
    float topeListado = -100000.0f;
    int32_t marco = 0;
    uint32_t opciones = 0;
    int32_t tamTextura = 256;
    // Clouds: velocity, offsets with 8 fraction bits, the map and the shade table.
    int32_t velocidadNubes[2] = {0, 0};
    int32_t desplazamientoNubes[2] = {0, 0};
    int32_t desplazamientoPrevio[2] = {0, 0};
    int32_t desplazamientoDibujado[2] = {0, 0};
    std::vector<uint8_t> mapaNubes;
    uint8_t tablaSombras[256] = {};
    uint8_t intensidadObjetivo = 255;
    uint8_t intensidadPrevia = 255;
    uint8_t intensidadActual = 255;
    int32_t pesos[5] = {0, 0, 0, 0, 0};  // four corners and their sum
    bool nubesDibujadas = false;
    // The frame's lists: nodes, and per layer and cache texture the nodes drawn together.
    std::vector<TNodoCelda> nodos;
    std::vector<int32_t> lotes[2][kTexturasCacheSuelo];
    // A layer-0 batch drawn in one pass: its cells without layer 1, and those with it by layer-1
    // cache texture; and a chunk's indices.
    std::vector<int32_t> solas;
    std::vector<int32_t> conCapa1[kTexturasCacheSuelo];
    std::vector<uint16_t> indicesTrozo;
    int32_t celdasListadas[2] = {0, 0};
    int32_t presupuesto = kPresupuestoVertices;
    bool mapaCompletoPrevio = false;
    float referencia[2] = {100000.0f, 100000.0f};
    TVector3 posicionCamara;
    TCuaternion orientacionCamara;
    int32_t orientaciones[32][4] = {};

    void ConstruirOrientaciones();
    void EmpezarListado();
    // The cache slot of a layer's tile, -1 for none.
    int32_t DarHuecoTile(int capa, int32_t tile);
    void SeleccionarCeldasVisibles(CRenderContext* contexto);
    void RecorrerFilas(const TVector3 quad[4], bool conNubes);
    void RecorrerArbol(CRenderContext* contexto, int32_t c0, int32_t r0, int32_t c1, int32_t r1,
                       int32_t profundidad, int32_t mascara, bool conNubes);
    void DibujarLotes(CRenderContext* contexto);
    void DibujarLotesUnaPasada(CRenderDevice& dispositivo);
    void DibujarCapa(CRenderDevice& dispositivo, int capa, int32_t lote,
                     const std::vector<int32_t>& lista);
    template <class TVertice, class Construir>
    void DibujarCeldas(CRenderDevice& dispositivo, const TEstadoRender& estado, uint32_t formato,
                       const std::vector<int32_t>& lista, Construir construir);
    // A cell's vertices (9, or 4 as simple cells) with the coordinates of a layer's slot, and its
    // triangles' indices from `base`; the vertex count.
    int32_t ConstruirCelda(const TNodoCelda& nodo, int capa, TVerticeTextura* vertices,
                           uint16_t* indices, uint16_t base) const;
    // The same with layer 1's coordinates first and layer 0's second.
    int32_t ConstruirCeldaDoble(const TNodoCelda& nodo, TVerticeTextura2* vertices,
                                uint16_t* indices, uint16_t base) const;
    bool ConNubes(uint32_t flagsMotor) const {
        return intensidadActual != 0 && (flagsMotor & kMotorSinNubes) == 0;
    }
};
