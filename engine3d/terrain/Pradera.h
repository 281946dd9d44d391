#pragma once
// The tall grass drawn over the terrain: a small grass model per cell, swaying in a travelling
// wave, tinted by the terrain's light, darkened and sunk while the grass burns and scorching the
// ground when it burns out. The rules decide which cells hold grass and how far each has burnt;
// this is only what is shown. Each cell's geometry is built once into one of a fixed number of
// cached blocks, reused least recently used first, so a frame recomputes only colours and sway.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/device/RecursoDispositivo.h"
#include "render/draw/RenderContext.h"
#include "world/IPraderaVisual.h"

class CModelo;
class CRenderContext;
class CRenderDevice;
class CSuperficie;
class CTerrenoVisual;
class CTextura;

// A grass model's vertex: position in its cell and texture coordinates.
struct TVerticeModeloPradera {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float u = 0.0f, v = 0.0f;
};

struct TModeloPradera {
    std::vector<TVerticeModeloPradera> vertices;
    std::vector<uint16_t> indices;
};

// What the meadow reads and writes of the ground under it, by colour sample (two per cell
// along each axis).
class ISueloPradera {
public:
    virtual ~ISueloPradera() = default;
    virtual uint32_t DarColorBase(int32_t sx, int32_t sz) const = 0;
    // Replaces red, green and blue, keeping alpha.
    virtual void PonerColorBase(uint32_t color, int32_t sx, int32_t sz) = 0;
    virtual uint8_t DarBrillo(int32_t sx, int32_t sz) const = 0;
};

constexpr int32_t kMaxVerticesModeloPradera = 30;
constexpr int32_t kMaxIndicesModeloPradera = 200;
constexpr int32_t kBloquesPradera = 2000;
constexpr uint8_t kSinHierba = 255;
// The largest side of a meadow's own grass texture.
constexpr int32_t kLadoMaximoTexturaPradera = 1024;

// A meadow's own grass texture as its file holds it: width and height (32-bit little-endian),
// then width x height 32-bit pixels (blue, green, red, alpha bytes), row by row.
struct TTexturaPradera {
    int32_t ancho = 0;
    int32_t alto = 0;
    std::vector<uint32_t> pixels;
};
// The texture record at byte `posicion` of the file. 0, or 1 when the file cannot be opened or
// the record does not fit it or a side is not within [1, kLadoMaximoTexturaPradera].
[[nodiscard]] int LeerTexturaPradera(const char* fichero, int32_t posicion,
                                     TTexturaPradera* salida);

struct TCeldaPradera;

struct TVerticeBloquePradera {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t color = 0;
    float balanceo = 1.0f;
};

struct TBloquePradera {
    TVerticeBloquePradera vertices[kMaxVerticesModeloPradera];
    TCeldaPradera* propietario = nullptr;
    TBloquePradera* anterior = nullptr;
    TBloquePradera* siguiente = nullptr;
};

struct TCeldaPradera {
    float hundimiento = -1.0f;  // 0 standing, to -0.8 burning, -1 no grass
    float alturaBase = 0.0f;
    uint8_t modelo = kSinHierba;
    uint8_t color[3] = {255, 255, 255};          // blue, green, red
    uint8_t colorOriginal[3] = {255, 255, 255};  // unburnt
    uint32_t coloresTerreno[4] = {0, 0, 0, 0};   // samples (2c, 2r), (2c+1, 2r), (2c, 2r+1), (2c+1, 2r+1)
    TBloquePradera* bloque = nullptr;
};

class CPradera : public IPraderaVisual, public CRecursoDispositivo {
public:
    static constexpr int32_t kVerticesLote = 1900;
    static constexpr int32_t kIndicesLote = 800;
    static constexpr int32_t kIndicesPendientesMaximos = 600;

    CPradera() = default;
    ~CPradera() override { End(); }
    CPradera(const CPradera&) = delete;
    CPradera& operator=(const CPradera&) = delete;

    // From the grass model: one grass model per object, each a vertex-animated mesh of one
    // sub-mesh, its positions the first frame of the model's first animation. 0, or 1 (no
    // meadow) when a mesh is unusable or larger than a block.
    [[nodiscard]] int Init(CModelo* modelo, int32_t ancho, int32_t alto, CTerrenoVisual* terreno);
    // The same from grass models already read; suelo may be null (no scorching, full light).
    [[nodiscard]] int IniciarModelos(std::vector<TModeloPradera> modelos, CSuperficie* textura,
                                     int32_t ancho, int32_t alto, ISueloPradera* suelo);
    // The same with a grass texture of its own: the record at byte `posicion` of the file, made
    // on the device (nothing is made without one) and made again from the file after a device
    // loss, for which the meadow registers. 0, or 1 (no meadow) when the models are unusable
    // or the texture cannot be read or made.
    [[nodiscard]] int IniciarConTextura(std::vector<TModeloPradera> modelos, const char* fichero,
                                        int32_t posicion, int32_t ancho, int32_t alto,
                                        ISueloPradera* suelo, CRenderDevice* dispositivo,
                                        plat::GfxSystem* sistema);
    void End();
    bool EstaIniciada() const { return iniciada; }
    // Whether the grass texture is the meadow's own (else the grass model's, or none).
    bool PoseeTextura() const { return posicionTextura >= 0; }
    CSuperficie* DarTextura() const { return textura; }

    // --- device resource (a meadow with its own texture only) ---
    // Lets go of the texture's surface.
    void Liberar() override;
    // Makes the texture again from its file; 1 when the file can no longer give it.
    [[nodiscard]] int32_t Restaurar(CRenderDevice& renderDevice,
                                    plat::GfxSystem& sistema) override;

    // The grass of one cell from the meadow file; kSinHierba removes it. Spreading gives hidden
    // neighbours the cell's model, colours and height to blend with at the meadow's edge.
    void PonerCelda(int32_t c, int32_t r, uint8_t modelo, float alturaBase, uint8_t azul,
                    uint8_t verde, uint8_t rojo, bool extender);
    // A cell from a saved game; the caller refreshes it and its neighbours after.
    void CargarCelda(int32_t c, int32_t r, uint8_t modelo, float hundimiento, float alturaBase,
                     const uint8_t colorActual[3], const uint8_t colorOriginal[3]);
    // The burnt share of a cell, 0 to 1.
    void Quemar(int32_t c, int32_t r, float parte);
    // Rebuilds the cached geometry of a cell and its eight neighbours.
    void InvalidarEntorno(int32_t c, int32_t r);

    // IPraderaVisual.
    void PonerQuemado(int x, int z, float parte) override { Quemar(x, z, parte); }
    void DarEstadoCelda(int x, int z, TEstadoCeldaPradera* estado) override;
    void RestaurarEstadoCelda(int x, int z, const TEstadoCeldaPradera& estado) override;

    // Once a world tick with the time in milliseconds; once a frame with the tick fraction.
    void Actualizar(int32_t tiempo);
    void Preparar(float t);
    void Dibujar(CRenderContext* contexto);

    const TCeldaPradera* DarCelda(int32_t c, int32_t r) const;
    // The vertices of a cell as drawn now: position (height swayed), colour and texture.
    int32_t DarVerticesCelda(int32_t c, int32_t r, TVerticeTextura* salida);
    float DarFaseDibujo() const { return faseDibujo; }
    int32_t DarBloquesReconstruidos() const { return bloquesReconstruidos; }
    int32_t DarLotesEnviados() const { return lotesEnviados; }

protected:
    // The view test of a rectangle of cells: kVisibleDentro, kVisibleCorta or kVisibleFuera.
    virtual int32_t ProbarRectangulo(CRenderContext* contexto, int32_t c0, int32_t r0, int32_t c1,
                                     int32_t r1);
    // Draws a batch; overridden by tests to see the batches.
    virtual void EnviarLote(CRenderContext* contexto, const TVerticeTextura* vertices,
                            int32_t numVertices, const uint16_t* indices, int32_t numIndices);
    // Walks the quadtree of visible cells and draws them in batches.
    void DibujarCeldas(CRenderContext* contexto);

private:
    TCeldaPradera* Celda(int32_t c, int32_t r);
    bool Dentro(int32_t c, int32_t r) const { return c >= 0 && r >= 0 && c < ancho && r < alto; }
    bool TieneHierbaVisible(int32_t c, int32_t r) const;
    bool VecinoConHierba(int32_t c, int32_t r) const;
    void TomarColoresTerreno(int32_t c, int32_t r, TCeldaPradera* celda) const;
    void Vaciar(TCeldaPradera* celda);
    void Extender(int32_t c, int32_t r, const TCeldaPradera& origen);
    void LimpiarVecinos(int32_t c, int32_t r);
    void Chamuscar(const TCeldaPradera& celda, int32_t c, int32_t r, float f);
    void Rellenar(int32_t c, int32_t r);
    void ColorearBloque(const TCeldaPradera& celda);
    // The four cells nearest a point and their bilinear weights.
    void Vecindad(float x, float z, int32_t columnas[4], int32_t filas[4], float pesos[4]) const;
    void TomarBloque(TCeldaPradera* celda);
    void MoverAlFrente(TBloquePradera* bloque);
    void Quitar(TBloquePradera* bloque);
    void DibujarNodo(CRenderContext* contexto, int32_t c0, int32_t r0, int32_t c1, int32_t r1,
                     int32_t profundidad);
    void DibujarRectangulo(CRenderContext* contexto, int32_t c0, int32_t r0, int32_t c1,
                           int32_t r1);
    void DibujarCelda(CRenderContext* contexto, int32_t c, int32_t r);
    void EnviarPendiente(CRenderContext* contexto);
    // The own texture read from its file and made on the device; 0 without a device.
    [[nodiscard]] int CargarTexturaPropia();
    // Unregisters and frees the own texture; the meadow's texture is the model's again.
    void SoltarTexturaPropia();

    bool iniciada = false;
    std::vector<TCeldaPradera> celdas;
    std::vector<TBloquePradera> bloques;
    int32_t ancho = 0;
    int32_t alto = 0;
    TBloquePradera* cola = nullptr;
    TBloquePradera* cabeza = nullptr;
    std::vector<TModeloPradera> modelos;
    std::vector<TVerticeTextura> lote;
    std::vector<uint16_t> indicesLote;
    int32_t numVerticesLote = 0;
    int32_t numIndicesLote = 0;
    CSuperficie* textura = nullptr;
    // The own texture, its file and the record's position there (-1: the texture is not owned).
    std::unique_ptr<CTextura> texturaPropia;
    std::string ficheroTextura;
    int32_t posicionTextura = -1;
    CRenderDevice* dispositivo = nullptr;
    plat::GfxSystem* sistema = nullptr;
    bool registrada = false;
    ISueloPradera* suelo = nullptr;
    std::unique_ptr<ISueloPradera> sueloTerreno;
    int32_t ultimoTiempo = 0;
    float pesoX = 0.3f;
    float pesoZ = 0.7f;
    float fase = 0.0f;
    float faseAnterior = 0.0f;
    float faseDibujo = 0.0f;
    float frecuencia = 128.0f;
    float amplitud = 0.1f;
    float velocidadFase = 2.0f;
    int32_t bloquesReconstruidos = 0;
    int32_t lotesEnviados = 0;
};
