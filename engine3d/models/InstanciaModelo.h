#pragma once
// One placed use of a model: its transform, the mesh it shows, the animation it plays with frame,
// speed, looping and a blend from the previous one, the bone pose computed from them when asked,
// and four texture slots that override the shown mesh's sub-mesh textures.
#include <cstdint>
#include <vector>

#include "base/Matriz4.h"
#include "base/Transformacion.h"

class CModelo;
class CPoolMemoria;
class CTextura;
struct TAnimacion;
struct TObjetoModelo;

// Animation flags.
constexpr int32_t kAnimacionBucle = 0x01;
constexpr int32_t kAnimacionMezclando = 0x02;
constexpr int32_t kAnimacionOrigenAvanza = 0x04;  // the blend's source keeps advancing
constexpr int32_t kAnimacionOrigenBucle = 0x20;
constexpr int32_t kAnimacionFin = 0x40;  // the last advance reached the end or wrapped

// Texture slots of an instance.
constexpr int32_t kHuecosTextura = 4;

// A transform composed onto its parent's: the local rotation first, then the parent's.
TTransformacion ComponerTransformacion(const TTransformacion& padre,
                                       const TTransformacion& local);

// The row-vector matrix of a transform.
TMatriz4 MatrizDe(const TTransformacion& t);

struct TEstadoHueso {
    TTransformacion local;
    TTransformacion mundo;
};

class CInstanciaModelo {
public:
    CInstanciaModelo() = default;
    ~CInstanciaModelo() { End(); }
    CInstanciaModelo(const CInstanciaModelo&) = delete;
    CInstanciaModelo& operator=(const CInstanciaModelo&) = delete;

    // Shows the model's first mesh, plays nothing, at the origin and hidden. The bone states and
    // matrices come from the pool when one is given (and stay there at End). 0.
    int32_t Init(CModelo* nuevoModelo, CPoolMemoria* pool);
    void End();

    // Animation: a null animation plays nothing.
    void PonerAnimacion(const TAnimacion* nueva, int32_t frameInicio, bool bucle, float velocidad);
    // Blends from the playing animation into another over duracion of its frames; a null one
    // stops playing and blending.
    void MezclarAnimacion(const TAnimacion* nueva, int32_t frameInicio, bool bucle,
                          int32_t opciones, int32_t duracion, float velocidad);
    void ActualizarAnimacion(uint32_t tiempo);
    // The frame from a signed integer; the end flag cleared.
    void PonerFrameEntero(int32_t nuevoFrame);
    // 0 without an animation; else the truncated frame as a key frame of the animation.
    int32_t DarFrameActual() const;
    bool AnimacionTerminada() const;
    bool ConsumirFinAnimacion();
    bool EnBucle() const { return (flags & kAnimacionBucle) != 0; }
    void PonerBucle(bool bucle);
    // The animation by index (-1 none) or by name (none when absent), frame and flags untouched.
    void PonerAnimacionActual(int32_t indice);
    void PonerAnimacionActualPorNombre(const char* nombre);
    int32_t DarNumFramesPorNombre(const char* nombre) const;
    const TAnimacion* DarAnimacion() const { return animacion; }
    float DarFrame() const { return frame; }
    int32_t DarFlags() const { return flags; }

    // The shown mesh, with the texture slots refreshed from it.
    void PonerObjeto(int32_t indice);
    int32_t DarObjeto() const { return indiceObjeto; }
    // The shown mesh's kind and record (kind 0, none, for a model without that mesh).
    int32_t DarTipoObjeto() const;
    const TObjetoModelo* DarObjetoMostrado() const;

    void PonerTransformacion(const TTransformacion& nueva);
    const TTransformacion& DarTransformacion() const { return transformacion; }
    void PonerVisible(bool nuevo) { visible = nuevo; }
    bool IsVisible() const { return visible; }

    // The bones' world transforms from the current animation at its key frame (from their rest
    // pose without one), placed by the instance; computed once per change.
    void CalcularPose();
    const TTransformacion& DarMundoHueso(int32_t hueso) const { return huesos[hueso].mundo; }
    int32_t DarNumHuesos() const { return numHuesos; }
    // The bones' matrices, which the draw dispatch fills.
    TMatriz4* DarMatrices() { return matrices; }
    bool IsPoseValida() const { return poseValida; }

    // The blend's source and target positions of the shown mesh (buffers of its vertex count)
    // and the target's weight; false when not blending or a side has no vertex track for it.
    bool PrepararMezcla(TVector3* origen, TVector3* destino, float* peso);

    void PonerHuecoTextura(int32_t hueco, CTextura* textura, int32_t indice);
    // Takes the other instance's whole visible state (of the same model): shown mesh, animation
    // with its blend, transform, visibility, texture slots and the bones' pose and matrices.
    void CopiarEstado(const CInstanciaModelo& otra);
    CTextura* DarTexturaHueco(int32_t hueco) const { return texturas[hueco]; }
    int32_t DarIndiceHueco(int32_t hueco) const { return indicesTexturas[hueco]; }

    CModelo* DarModelo() const { return modelo; }
    bool IsIniciada() const { return iniciada; }

private:
    void RefrescarHuecos();

    bool iniciada = false;
    CModelo* modelo = nullptr;
    bool visible = false;
    bool poseValida = false;
    const TAnimacion* animacion = nullptr;
    const TObjetoModelo* objetoMostrado = nullptr;
    int32_t indiceObjeto = 0;
    float frame = 0.0f;
    float velocidad = 1.0f;
    TTransformacion transformacion;
    int32_t numHuesos = 0;
    TEstadoHueso* huesos = nullptr;
    TMatriz4* matrices = nullptr;
    int32_t flags = 0;
    const TAnimacion* origen = nullptr;
    float frameOrigen = 0.0f;
    int32_t duracionMezcla = 0;
    float frameInicioMezcla = 0.0f;
    float velocidadOrigen = 0.0f;
    float pesoMezcla = 0.0f;
    CTextura* texturas[kHuecosTextura] = {};
    int32_t indicesTexturas[kHuecosTextura] = {};
    bool externos = false;
    // The bone buffers when no pool gave them.
    std::vector<TEstadoHueso> huesosPropios;
    std::vector<TMatriz4> matricesPropias;
};
