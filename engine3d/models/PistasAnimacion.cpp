/*
 * Reads poses and vertex positions out of key-frame tracks. A bone track gives one transform,
 * blended between the two keys around the asked frame. A mesh track goes through
 * BuscarFramesVertices, which picks the frames and the weight, and then through
 * PosicionVerticeEntre, which turns stored bytes into coordinates. The functions keep no state
 * between calls, so frames can be asked for in whatever order. Both searches are binary and rely
 * on the keys being sorted by frame.
 */
#include "engine3d/models/PistasAnimacion.h"

#include <algorithm>

const TPistaVertices* TAnimacion::DarPistaVertices(int32_t objeto) const {
    if (objeto < 0 || objeto >= int32_t(pistasVertices.size())) {
        return nullptr;
    }
    const TPistaVertices& pista = pistasVertices[size_t(objeto)];
    return pista.numerosFrame.empty() ? nullptr : &pista;
}

namespace {

// The last key whose frame is k or less; the first for a k before it.
size_t ClaveEn(const std::vector<TClaveHueso>& claves, int32_t k) {
    // upper_bound finds the first key past k, so the one before it is the answer: with keys at 0,
    // 10 and 20, k = 14 finds index 2 and gives 1. Frames are unsigned in the key and signed in k,
    // so both are compared as 64-bit values. The list must not be empty, since callers index with
    // the result.
    const auto despues = std::upper_bound(
        claves.begin(), claves.end(), k,
        [](int32_t frame, const TClaveHueso& clave) { return int64_t(frame) < clave.frame; });
    return despues == claves.begin() ? 0 : size_t(despues - claves.begin()) - 1;
}

TVector3 Mezclar(const TVector3& a, const TVector3& b, float t) {
    return CrearVector3((1.0f - t) * a.x + t * b.x, (1.0f - t) * a.y + t * b.y,
                        (1.0f - t) * a.z + t * b.z);
}

}  // namespace

void EvaluarPistaHueso(const TPistaHueso& pista, int32_t k, TTransformacion* local) {
    // Tested before the type, so an empty track of whatever type resets the transform instead of
    // leaving it.
    if (pista.claves.empty()) {
        *local = TTransformacion{};
        return;
    }
    if (pista.tipo != kPistaRotacion && pista.tipo != kPistaTransformacion) {
        return;
    }
    const size_t c = ClaveEn(pista.claves, k);
    const TClaveHueso& clave = pista.claves[c];
    const bool interpolar = int64_t(k) != int64_t(clave.frame) && c + 1 < pista.claves.size();
    local->orientacion = clave.rotacion;
    // Rotation keys carry no position of their own, so the track's fixed one is used, and it is
    // not blended below.
    local->posicion = pista.tipo == kPistaRotacion ? pista.posicionFija : clave.posicion;
    if (!interpolar) {
        return;
    }
    const TClaveHueso& siguiente = pista.claves[c + 1];
    // With keys at 10 and 20, k = 14 gives t = 0.4: six tenths of this key and four of the next.
    const float t = (float(k) - float(clave.frame)) / (float(siguiente.frame) - float(clave.frame));
    InterpolarCuaterniones(&local->orientacion, t, clave.rotacion, siguiente.rotacion);
    if (pista.tipo == kPistaTransformacion) {
        local->posicion = Mezclar(clave.posicion, siguiente.posicion, t);
    }
}

TFramesVertices BuscarFramesVertices(const TPistaVertices& pista, int32_t k) {
    const std::vector<int32_t>& numeros = pista.numerosFrame;
    TFramesVertices frames;
    // Needs at least one frame, because numeros[c] is read below; EvaluarPistaVertices tests for
    // that first.
    const auto despues = std::upper_bound(numeros.begin(), numeros.end(), k);
    frames.actual = despues == numeros.begin() ? 0 : int32_t(despues - numeros.begin()) - 1;
    const size_t c = size_t(frames.actual);
    if (k != numeros[c] && c + 1 < numeros.size()) {
        frames.siguiente = frames.actual + 1;
        frames.t = (float(k) - float(numeros[c])) / (float(numeros[c + 1]) - float(numeros[c]));
    }
    return frames;
}

TVector3 PosicionVertice(const TPistaVertices& pista, int32_t f, int32_t i) {
    // A byte scales from the lower corner: with minimo 10 and escala 0.2, byte 100 gives 30.
    const uint8_t* b = pista.DarFrame(f) + size_t(i) * 3;
    return CrearVector3(float(b[0]) * pista.escala.x + pista.minimo.x,
                        float(b[1]) * pista.escala.y + pista.minimo.y,
                        float(b[2]) * pista.escala.z + pista.minimo.z);
}

TVector3 PosicionVerticeEntre(const TPistaVertices& pista, const TFramesVertices& frames,
                              int32_t i) {
    if (frames.siguiente < 0) {
        return PosicionVertice(pista, frames.actual, i);
    }
    const uint8_t* a = pista.DarFrame(frames.actual) + size_t(i) * 3;
    const uint8_t* b = pista.DarFrame(frames.siguiente) + size_t(i) * 3;
    const float t = frames.t;
    const auto eje = [t](uint8_t actual, uint8_t siguiente, float escala, float minimo) {
        // The two bytes are blended before scaling, so scale and corner are applied once per axis.
        return minimo + escala * (t * float(siguiente) + (1.0f - t) * float(actual));
    };
    return CrearVector3(eje(a[0], b[0], pista.escala.x, pista.minimo.x),
                        eje(a[1], b[1], pista.escala.y, pista.minimo.y),
                        eje(a[2], b[2], pista.escala.z, pista.minimo.z));
}

void EvaluarPistaVertices(const TPistaVertices& pista, int32_t k, bool sinInterpolar,
                          TVector3* posiciones) {
    if (pista.numerosFrame.empty()) {
        return;
    }
    TFramesVertices frames = BuscarFramesVertices(pista, k);
    // Dropping the next frame makes PosicionVerticeEntre take the current one alone and ignore t.
    if (sinInterpolar) {
        frames.siguiente = -1;
    }
    for (int32_t i = 0; i < pista.numVertices; i++) {
        posiciones[i] = PosicionVerticeEntre(pista, frames, i);
    }
}
