#pragma once
// The rivers of a map: textured meshes read from its river file, whose texture flows with time
// and ripples, and whose vertex colours are darkened by the terrain's light.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "base/Vector3.h"
#include "engine3d/water/TexturaRio.h"
#include "render/device/RecursoDispositivo.h"

class CDisplayDevice;
class CRenderContext;
class CRenderDevice;
class CTexturaRuido;
struct TBufferCompartido;

struct TVerticeRio {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t color = 0;
    float u = 0.0f, v = 0.0f;
};

struct TRio {
    std::vector<TVerticeRio> vertices;  // as in the file
    std::vector<TVerticeRio> iluminados;  // what is drawn: the file's colours, lit
    std::vector<uint16_t> indices;
    std::vector<int32_t> luces;
    float flujoU = 0.0f, flujoV = 0.0f;  // texture widths per second, in [-1, 1]
    char nombre[32] = {};
    TVector3 minimo, maximo;
    bool visible = false;
    bool pendienteLuz = true;
    uint32_t ultimoFlujo = 0;
    int32_t textura = -1;  // -1: drawn untextured
    float desplazamientoU = 0.0f, desplazamientoV = 0.0f;
    size_t posicionVertices = 0;
    // Its room in the device's shared static buffers, when made.
    TBufferCompartido* compartido = nullptr;
    uint32_t inicio = 0;
};

struct TTexturaRio {
    std::unique_ptr<CTexturaRio> textura;
    uint32_t ultimoRefresco = 0;
    int32_t indice = 0;
    int32_t usuarios = 0;
    size_t posicionPixels = 0;
};

constexpr int32_t kVersionRios = 2;
constexpr uint16_t kBloqueRios = 0x5980;

class CRios : public CRecursoDispositivo {
public:
    CRios() = default;
    ~CRios() override;
    CRios(const CRios&) = delete;
    CRios& operator=(const CRios&) = delete;

    // The named river file for a terrain of ancho x alto cells, its textures at the ripple's
    // quality, its meshes in the display's shared static buffers; registers with the device.
    // 0, or 1 when the file cannot be read, is malformed or a device object cannot be made.
    [[nodiscard]] int Init(const char* nombre, CDisplayDevice* display, int32_t ancho,
                           int32_t alto, CTexturaRuido* ruido);
    // Reads a river file held in memory for a terrain of ancho x alto cells, its textures at the
    // ripple's quality. 0, or 1 for a wrong version or main chunk, or any count, size, vertex
    // or index the file cannot hold; nothing is kept then.
    [[nodiscard]] int CargarDeMemoria(const uint8_t* datos, size_t tamano, int32_t ancho,
                                      int32_t alto, bool altaCalidad);
    // The same from a named file; 1 when it cannot be read.
    [[nodiscard]] int Cargar(const char* nombre, int32_t ancho, int32_t alto, bool altaCalidad);
    // Frees everything and leaves the device.
    void End();
    bool EstaCargado() const { return cargado; }
    bool EstaRegistrado() const { return registrado; }

    // Once a world tick with the game time in milliseconds: re-ripples at most one texture used
    // by a visible river and not refreshed for 100 ms.
    void Actualizar(uint32_t tiempo);
    // Once a frame: which rivers are in view (visibles[i] for river i) and the ripple's output
    // for the textures they use.
    void Preparar(const std::vector<bool>& visibles, const int32_t* ondulacion);
    // The terrain's lighting table of (2W + 1) x (2H + 1) bytes; every river is relit when drawn.
    void PonerLuz(const uint8_t* tabla, size_t tamano);
    // The same with the view's test and the ripple texture.
    void Preparar(CRenderContext* contexto);
    // The flow step and relight of a visible river before it is drawn.
    void PrepararDibujo(TRio* rio);
    // The visible rivers, each with its flow's texture scroll.
    void Dibujar(CRenderContext* contexto);
    // Every texture again for another ripple (another quality), from the file. 0; the old
    // textures stay when the file can no longer be read.
    [[nodiscard]] int RecrearTexturas(CTexturaRuido* nuevoRuido, CDisplayDevice* display);

    // Device loss: the shared buffers are the device's; the restore fills them again.
    void Liberar() override {}
    [[nodiscard]] int32_t Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) override;

    const std::vector<TRio>& DarRios() const { return rios; }
    std::vector<TRio>& DarRios() { return rios; }
    const std::vector<TTexturaRio>& DarTexturas() const { return texturas; }
    uint32_t DarTiempo() const { return tiempoActual; }
    // The lighting table rivers are relit with, or none.
    const uint8_t* DarLuz() const { return luz; }
    // The terrain's nearest-sample index of a point.
    int32_t IndiceLuz(float x, float z) const;

private:
    int LeerTexturas(class CLectorAgua* lector, bool altaCalidad);
    int LeerRios(class CLectorAgua* lector);
    void Iluminar(TRio* rio) const;
    // Empties the rivers and textures, keeping the device.
    void Vaciar();
    // The textures and meshes on the device. 0, or 1.
    int CrearDispositivo();
    int CrearTexturasDispositivo();
    // The river's drawn vertices into its room of the shared buffer. 0, or 1.
    int EscribirBuffer(const TRio& rio) const;
    template <class FSalida>
    void PrepararCon(const std::vector<bool>& visibles, FSalida ondulacion);

    bool cargado = false;
    std::vector<TRio> rios;
    std::vector<TTexturaRio> texturas;
    std::list<int32_t> ordenRefresco;  // texture records, least recently refreshed first
    int32_t ancho = 0;
    int32_t alto = 0;
    const uint8_t* luz = nullptr;
    size_t tamanoLuz = 0;
    uint32_t tiempoActual = 0;
    CRenderDevice* renderDevice = nullptr;
    plat::GfxSystem* directDraw = nullptr;
    CTexturaRuido* ruido = nullptr;
    bool registrado = false;
    char nombre[80] = "";
};
