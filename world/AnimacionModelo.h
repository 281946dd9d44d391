#pragma once
// The logical side of a model instance: which catalogue model it is, the animation it plays with
// frame, speed and looping, and the mesh it shows. The simulation decides on it (gesture ends,
// start frames), so a world without a renderer plays the same game as a drawn one; the 3D
// engine's graphic object keeps one for the same arithmetic.
#include <cstdint>

struct TDefModelo;

// An integer frame of an animation of cuenta frames brought into the animation: wrapped when
// looping, else clamped to 0..cuenta; 0 for an animation without frames.
int32_t NormalizarFrame(int32_t frame, int32_t cuenta, bool bucle);
// Brings an advanced frame into the animation as NormalizarFrame does, on floats. True when the
// end was reached or the frame wrapped.
bool AvanzarFrame(float* frame, int32_t cuenta, bool bucle);

class CAnimacionModelo {
public:
    // Shows the model's first mesh and plays nothing. A null model plays nothing ever.
    void Init(const TDefModelo* nuevoModelo);
    const TDefModelo* DarModelo() const { return modelo; }

    // Starts an animation at a frame; an index the model has not plays none.
    void PonerAnimacion(int32_t indice, int32_t frameInicio, bool bucle, float velocidad);
    // A blend holds no pose of its own here, so it starts like PonerAnimacion.
    void MezclarAnimacion(int32_t indice, int32_t frameInicio, bool bucle, float velocidad);
    // Starts the animation of that name; none for a name the model has not.
    void PonerAnimacionPorNombre(const char* nombre, int32_t frameInicio, bool bucle,
                                 float velocidad);
    // Advances by the elapsed animation time times the speed.
    void ActualizarAnimacion(uint32_t tiempo);
    void PonerFrame(int32_t nuevoFrame);
    // 0 without an animation; else the truncated frame, normalised.
    int32_t DarFrameActual() const;
    int32_t DarAnimacionActual() const { return animacion; }
    int32_t DarIndiceAnimacion(const char* nombre) const;
    int32_t DarNumFrames(int32_t indice) const;
    int32_t DarNumFramesActual() const { return DarNumFrames(animacion); }
    bool EnBucle() const { return bucle; }
    float DarVelocidad() const { return velocidad; }
    // Whether the last advance reached the end or wrapped.
    bool FinAlcanzado() const { return fin; }
    // Past the last frame (forwards) or at the first (backwards); false without an animation.
    bool AnimacionTerminada() const;

    // The shown mesh by index or by name (the first mesh for an unknown name).
    void PonerObjeto(int32_t indice) { objeto = indice; }
    void PonerObjetoPorNombre(const char* nombre);
    int32_t DarObjeto() const { return objeto; }
    // The texture slots of the shown mesh.
    int32_t DarNumTexturas() const;

private:
    const TDefModelo* modelo = nullptr;
    int32_t animacion = -1;
    float frame = 0.0f;
    float velocidad = 1.0f;
    bool bucle = false;
    bool fin = false;
    int32_t objeto = 0;
};
