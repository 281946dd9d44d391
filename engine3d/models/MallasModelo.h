#pragma once
// The meshes of a model, one record per kind, with the renderers that draw them into a render
// context: 1 a rigid mesh on a bone (static vertex buffers), 2 a skin whose positions follow one
// or two bones with a weight, 3 a mesh animated by vertex tracks, 4 a skin whose vertices each
// follow one bone, 5 a rigid mesh placed once in the world. Vertices rebuilt per draw go through
// the render device's dynamic pool of their format.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/Matriz4.h"
#include "base/Vector3.h"
#include "engine3d/models/NombreModelo.h"
#include "render/device/BufferVertices.h"
#include "render/device/RenderDevice.h"
#include "render/draw/RenderContext.h"

class CTextura;
struct TPistaVertices;

// Mesh kinds.
constexpr int32_t kMallaEstatica = 1;
constexpr int32_t kMallaPonderada = 2;
constexpr int32_t kMallaAnimada = 3;
constexpr int32_t kMallaHuesos = 4;
constexpr int32_t kMallaFija = 5;

// Flag-word bits that belong to the model: a kind-1 sub-mesh of material kind 1, whose word
// follows the engine's alpha-test option; a sub-mesh kept in memory and drawn in a pass of its own.
constexpr uint32_t kEstadoMaterialAlfa = 0x40000;
constexpr uint32_t kEstadoEnMemoria = 0x80000000u;

// Engine flags (the first word of the display device's engine parameters) the models read.
constexpr uint32_t kMotorSinInterpolarVertices = 0x1;
constexpr uint32_t kMotorAlfaTest = 0x4;

// Pass filters: every sub-mesh, the opaque ones, the blended ones, the ones kept in memory.
constexpr uint32_t kFiltroTodas = 0;
constexpr uint32_t kFiltroOpacas = 5;
constexpr uint32_t kFiltroTransparentes = 3;
constexpr uint32_t kFiltroEnMemoria = 6;

// Whether a sub-mesh of that flag word is drawn in the pass of that filter.
bool PasaFiltro(uint32_t filtro, uint32_t flags);

// The vertex of model files and of format 0x152.
struct TVerticeModelo {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    uint32_t color = 0;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(TVerticeModelo) == 36);

// What sub-meshes of kinds 1, 3, 4 and 5 share: the state, a triangle list, the texture variants
// and the material's texture kept aside, so a draw can put another texture into the state.
struct TSubmalla {
    TEstadoRender estado;
    std::vector<uint16_t> indices;
    std::vector<TNombrePBA> variantes;
    CTextura* texturaDefecto = nullptr;
    int32_t indiceDefecto = -1;
    int32_t indiceTextura = -1;  // the texture cache's creation index, -1 when not cached
};

struct TMallaModelo {
    virtual ~TMallaModelo() = default;
    TNombrePBA nombre;
    TVector3 centro;
    float radio = 0.0f;
};

struct TSubmallaEstatica : TSubmalla {
    TBufferCompartido* compartido = nullptr;  // none for a sub-mesh kept in memory
    uint32_t primerVertice = 0;
    uint32_t numVertices = 0;
    std::vector<TVerticeTextura> enMemoria;
    TVector3 minimo;
    TVector3 maximo;
};

struct TMallaEstatica : TMallaModelo {
    std::vector<TSubmallaEstatica> submallas;
    int32_t indiceHueso = -1;  // -1: the model has no bones

    int32_t Dibujar(CRenderContext* ctx, uint32_t filtro);
    // The darkened copy sits right after the sub-mesh's own vertices.
    int32_t DibujarSubmalla(CRenderContext* ctx, bool oscurecida, int32_t submalla);
    // Gives every sub-mesh's buffer room back to the device.
    void Liberar(CRenderDevice* renderDevice);

private:
    void DibujarSubmallaDesde(CRenderContext* ctx, const TSubmallaEstatica& submalla,
                              uint32_t desplazamiento);
};

struct TSubmallaFija : TSubmalla {
    uint32_t primerVertice = 0;
    uint32_t numVertices = 0;
};

// One entry of a placed fixed mesh's lighting table.
struct TLuzVertice {
    int32_t desplazamiento = 0;  // the vertex's point among the terrain's visibility values
    uint32_t color = 0;
};

struct TMallaFija : TMallaModelo {
    std::unique_ptr<CBufferVertices> buffer;  // made at placement
    std::vector<TSubmallaFija> submallas;
    std::vector<TVerticeModelo> vertices;  // all sub-meshes', merged, until placement
    std::vector<TLuzVertice> luces;
    TVector3 centroColocado;
    TMatriz4 colocacion;
    bool colocada = false;
    int32_t indiceHueso = -1;

    int32_t Dibujar(CRenderContext* ctx);
    // Each vertex's placement colour scaled by the light byte of its point (of n); a vertex
    // without a point, or a failed lock, keeps what it has.
    int32_t Iluminar(const uint8_t* brillos, size_t n);
    uint32_t DarNumVertices() const;
};

struct TPosicionPonderada {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float peso = 0.0f;
    int32_t huesoA = 0;
    int32_t huesoB = -1;  // -1: bone A alone
};
struct TNormalPonderada {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int32_t hueso = 0;
};
struct TVerticePonderado {
    int32_t posicion = 0;
    int32_t normal = 0;
    uint32_t color = 0;
    float u = 0.0f, v = 0.0f;
};
struct TSubmallaPonderada {
    TEstadoRender estado;
    std::vector<uint16_t> indices;
};

// A skin's positions and normals are rebuilt into scratch arrays of this size.
constexpr int32_t kMaxPosicionesPonderadas = 2000;

struct TMallaPonderada : TMallaModelo {
    std::vector<TPosicionPonderada> posiciones;
    std::vector<TNormalPonderada> normales;
    std::vector<TVerticePonderado> vertices;
    std::vector<TSubmallaPonderada> submallas;

    // matrices: per bone, its rest transform undone and its current world transform applied.
    int32_t Dibujar(CRenderContext* ctx, const TMatriz4* matrices);
};

struct TSubmallaAnimada : TSubmalla {
    int32_t numVertices = 0;
    int32_t primerVertice = 0;
};
struct TColorTextura {
    uint32_t color = 0;
    float u = 0.0f, v = 0.0f;
};

struct TMallaAnimada : TMallaModelo {
    int32_t numVertices = 0;
    std::vector<TColorTextura> colores;
    std::vector<TVector3> posiciones;
    std::vector<TSubmallaAnimada> submallas;

    int32_t Dibujar(CRenderContext* ctx, uint32_t filtro, int32_t frame,
                    const TPistaVertices* pista);
    int32_t DibujarTransparente(CRenderContext* ctx, uint32_t filtro, int32_t frame,
                                const TPistaVertices* pista, uint32_t alfa);
    int32_t DibujarSubmalla(CRenderContext* ctx, int32_t submalla, int32_t frame,
                            const TPistaVertices* pista);
    int32_t DibujarMezcla(CRenderContext* ctx, uint32_t filtro, const TVector3* origen,
                          const TVector3* destino, float peso);
    int32_t DibujarSubmallaMezcla(CRenderContext* ctx, const TVector3* origen,
                                  const TVector3* destino, float peso, int32_t submalla);
    int32_t DibujarSubmallaColor(CRenderContext* ctx, const TVector3* origen,
                                 const TVector3* destino, float peso, int32_t submalla,
                                 uint32_t color, bool translucido);
    int32_t DibujarSubmallaColorPista(CRenderContext* ctx, int32_t frame,
                                      const TPistaVertices* pista, int32_t submalla,
                                      uint32_t color, bool translucido);
};

struct TVerticeHueso {
    float x = 0.0f, y = 0.0f, z = 0.0f;  // in the bone's frame
    uint32_t color = 0;
    float u = 0.0f, v = 0.0f;
};
struct TGrupoHueso {
    int32_t hueso = 0;
    std::vector<TVerticeHueso> vertices;
};
struct TSubmallaHuesos : TSubmalla {
    int32_t tipoMaterial = 0;
    int32_t numVertices = 0;
    std::vector<TGrupoHueso> grupos;
};

struct TMallaHuesos : TMallaModelo {
    int32_t numVertices = 0;
    std::vector<TSubmallaHuesos> submallas;

    // matrices: per bone, its current world transform.
    int32_t Dibujar(CRenderContext* ctx, uint32_t filtro, const TMatriz4* matrices);
    // The same with every vertex alpha replaced by alfa's top byte, blended by it (a body fading).
    int32_t DibujarTransparente(CRenderContext* ctx, uint32_t filtro, const TMatriz4* matrices,
                                uint32_t alfa);
    int32_t DibujarSubmalla(CRenderContext* ctx, const TMatriz4* matrices, int32_t submalla);
    int32_t DibujarSubmallaColor(CRenderContext* ctx, const TMatriz4* matrices, int32_t submalla,
                                 uint32_t color);
    // The sub-mesh's vertices moved by the bones, written from salida on, for a draw of several
    // skins in one buffer; how many were written (none for a sub-mesh it lacks).
    int32_t RellenarSubmalla(const TMatriz4* matrices, int32_t submalla,
                             TVerticeTextura* salida) const;

private:
    int32_t DibujarUna(CRenderContext* ctx, const TMatriz4* matrices, int32_t submalla,
                       const uint32_t* color);
};
