#pragma once
// The animations of a model: per bone a track of rotation keys (with one fixed position) or of
// rotation and position keys, and per mesh a track of quantised vertex positions; with the
// arithmetic that reads a pose or a set of positions from them at a key frame.
#include <cstdint>
#include <vector>

#include "base/Transformacion.h"
#include "base/Vector3.h"
#include "engine3d/models/NombreModelo.h"

// Track types of a bone.
constexpr int32_t kPistaRotacion = 1;     // rotation keys, one fixed position
constexpr int32_t kPistaTransformacion = 2;  // rotation and position keys
constexpr int32_t kPistaVacia = 3;        // no track in the file

// A key of either type: type-1 keys leave the position at zero (the track's fixed one holds).
struct TClaveHueso {
    uint32_t frame = 0;
    TCuaternion rotacion;
    TVector3 posicion;
};

struct TPistaHueso {
    int32_t numClaves = 0;  // as the file gave it, even for a type whose keys are not read
    int32_t tipo = kPistaVacia;
    TVector3 posicionFija;
    std::vector<TClaveHueso> claves;  // sorted by frame
};

// Positions of one mesh's vertices at some frames, each axis a byte between two corners.
struct TPistaVertices {
    TVector3 minimo;
    TVector3 maximo;
    TVector3 escala;  // (maximo - minimo) / 255
    int32_t numVertices = 0;
    std::vector<int32_t> numerosFrame;  // sorted
    std::vector<uint8_t> bytes;         // numVertices x (x, y, z) per frame, frame after frame

    int32_t DarNumFrames() const { return int32_t(numerosFrame.size()); }
    const uint8_t* DarFrame(int32_t i) const { return bytes.data() + size_t(i) * numVertices * 3; }
};

struct TAnimacion {
    TNombrePBA nombre;
    int32_t numFrames = 0;
    std::vector<TPistaHueso> pistas;          // one per bone, in bone order
    std::vector<TPistaVertices> pistasVertices;  // one per mesh, by mesh index (may be empty)

    // The mesh's vertex track, or none when the animation has no frames for it.
    const TPistaVertices* DarPistaVertices(int32_t objeto) const;
};

// The local transform of a bone at key frame k; a track without keys gives the identity, a track
// of an unknown type with keys leaves the transform as it was.
void EvaluarPistaHueso(const TPistaHueso& pista, int32_t k, TTransformacion* local);

// The frames around key frame k: the last whose number is k or less (the first for a k before
// it) and, when k lies strictly between it and the next, the next with the weight of the next.
struct TFramesVertices {
    int32_t actual = 0;
    int32_t siguiente = -1;  // -1: no interpolation
    float t = 0.0f;
};
TFramesVertices BuscarFramesVertices(const TPistaVertices& pista, int32_t k);

// Vertex i's position from frame f of the track.
TVector3 PosicionVertice(const TPistaVertices& pista, int32_t f, int32_t i);
// Vertex i's position between two frames with the next's weight t.
TVector3 PosicionVerticeEntre(const TPistaVertices& pista, const TFramesVertices& frames,
                              int32_t i);
// All the track's vertex positions at key frame k, interpolated unless sinInterpolar; a track
// without frames leaves them as they are.
void EvaluarPistaVertices(const TPistaVertices& pista, int32_t k, bool sinInterpolar,
                          TVector3* posiciones);
