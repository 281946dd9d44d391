/*
 * Tracks the playback of one model's animation as a fractional frame, a speed and a loop flag.
 * PonerAnimacion checks the index against the model and sets the state, ActualizarAnimacion moves
 * the frame and wraps or clamps it, and DarFrameActual turns it into a whole frame. An animation
 * of -1 means none is playing, which is also what PonerAnimacion stores when there is no model.
 */
#include "world/AnimacionModelo.h"

#include <cmath>

#include "defs/DefModelo.h"

// With 10 frames, looping turns -3 into 7 and 12 into 2. Without looping, negative frames give 0
// and frames past the end give 10, the count itself, so the result can be one beyond the last
// index.
int32_t NormalizarFrame(int32_t frame, int32_t cuenta, bool bucle) {
    if (cuenta <= 0) {
        return 0;
    }
    if (frame < 0) {
        // -frame in 64 bits, so that the lowest integer does not overflow.
        return bucle ? cuenta - static_cast<int32_t>(-static_cast<int64_t>(frame) % cuenta) : 0;
    }
    if (frame < cuenta) {
        return frame;
    }
    return bucle ? frame % cuenta : cuenta;
}

// Returns true when the frame was out of range and had to be changed or held at the end. With 10
// frames, 10.5 becomes 0.5 when looping and 10 otherwise; a looping animation therefore reports
// true on the step that wraps.
bool AvanzarFrame(float* frame, int32_t cuenta, bool bucle) {
    const float c = static_cast<float>(cuenta);
    if (cuenta <= 0) {
        *frame = 0.0f;
        return true;
    }
    if (*frame >= 0.0f && *frame < c) {
        return false;
    }
    if (*frame >= c) {
        *frame = bucle ? std::fmod(*frame, c) : c;
    } else {
        *frame = bucle ? c - std::fmod(-*frame, c) : 0.0f;
    }
    return true;
}

// Assigning a fresh object first keeps any state of the earlier model from carrying over.
void CAnimacionModelo::Init(const TDefModelo* nuevoModelo) {
    *this = CAnimacionModelo{};
    modelo = nuevoModelo;
}

void CAnimacionModelo::PonerAnimacion(int32_t indice, int32_t frameInicio, bool nuevoBucle,
                                      float nuevaVelocidad) {
    const int32_t total = modelo ? modelo->DarNumAnimaciones() : 0;
    animacion = indice >= 0 && indice < total ? indice : -1;
    bucle = nuevoBucle;
    fin = false;
    frame = static_cast<float>(frameInicio);
    velocidad = nuevaVelocidad;
}

void CAnimacionModelo::MezclarAnimacion(int32_t indice, int32_t frameInicio, bool nuevoBucle,
                                        float nuevaVelocidad) {
    PonerAnimacion(indice, frameInicio, nuevoBucle, nuevaVelocidad);
}

void CAnimacionModelo::PonerAnimacionPorNombre(const char* nombre, int32_t frameInicio,
                                               bool nuevoBucle, float nuevaVelocidad) {
    PonerAnimacion(DarIndiceAnimacion(nombre), frameInicio, nuevoBucle, nuevaVelocidad);
}

void CAnimacionModelo::ActualizarAnimacion(uint32_t tiempo) {
    // The speed is in frames per unit of tiempo: 40 units at 0.025 advance one frame.
    frame = frame + static_cast<float>(tiempo) * velocidad;
    if (animacion >= 0) {
        fin = AvanzarFrame(&frame, DarNumFramesActual(), bucle);
    }
}

void CAnimacionModelo::PonerFrame(int32_t nuevoFrame) {
    fin = false;
    frame = static_cast<float>(nuevoFrame);
}

int32_t CAnimacionModelo::DarFrameActual() const {
    if (animacion < 0) {
        return 0;
    }
    return NormalizarFrame(static_cast<int32_t>(frame), DarNumFramesActual(), bucle);
}

int32_t CAnimacionModelo::DarIndiceAnimacion(const char* nombre) const {
    return modelo ? modelo->DarIndiceAnimacion(nombre) : -1;
}

int32_t CAnimacionModelo::DarNumFrames(int32_t indice) const {
    return modelo ? modelo->DarNumFrames(indice) : 0;
}

bool CAnimacionModelo::AnimacionTerminada() const {
    if (animacion < 0) {
        return false;
    }
    // The direction decides which end counts. Forward play without looping is held at exactly the
    // count, so this stays true after the end; backward play finishes at 0.
    if (velocidad >= 0.0f) {
        return static_cast<int32_t>(frame) >= DarNumFramesActual();
    }
    return frame <= 0.0f;
}

void CAnimacionModelo::PonerObjetoPorNombre(const char* nombre) {
    objeto = modelo ? modelo->DarIndiceObjeto(nombre) : 0;
}

int32_t CAnimacionModelo::DarNumTexturas() const {
    return modelo ? modelo->DarNumTexturas(objeto) : 0;
}
