#pragma once
// The blocks of a cinematic file as the player uses them: its pictures, its vertex-animated
// objects and its timed animation blocks. Every count and size is checked against the bytes of
// the block, so a damaged block is refused whole instead of read past its end.
//
// Textures: int32 T; T x 32-byte names; T x {int32 width, height, bits per pixel; the pixels}.
// Objects: int32 N; N x {10 bytes; name[32]; centre offset (3 floats); squared radius; int32 V;
// V x 36-byte vertices {x, y, z; 12 bytes; three 32-bit attributes}; int32 S; S x {int32 texture
// (-1 none), material kind, vertex count, index count; the uint16 indices; int32}}.
// Animation: int32 K; int32 start, end (ms); K vertex tracks {int32; int32 keys n, vertices f;
// minimum, maximum (3 floats each); n x {int32 time; f x 3 bytes}}; int32 P; P position tracks
// {int32 keys c; c x {int32 time; x, y, z}}.
#include <cstdint>
#include <vector>

#include "base/Vector3.h"
#include "engine3d/models/MallasModelo.h"
#include "engine3d/models/PistasAnimacion.h"

class CTextura;

// One picture of the texture block; the pixels stay in the block.
struct TImagenCinematica {
    uint32_t ancho = 0;
    uint32_t alto = 0;
    uint32_t bits = 0;
    const uint8_t* pixeles = nullptr;
};

struct TClavePosicion {
    int32_t tiempo = 0;
    TVector3 posicion;
};

// Where an object stands over time: the key at or before the time (the first before it),
// moving in a straight line towards the next.
struct TPistaPosicion {
    std::vector<TClavePosicion> claves;

    // The origin without keys.
    TVector3 Evaluar(int32_t tiempo) const;
};

// One stretch of the sequence: per object a vertex track (its key frames are milliseconds) and a
// position track. An object the block has no track for stays as it is.
struct TBloqueAnimacion {
    int32_t inicio = 0;
    int32_t fin = 0;
    std::vector<TPistaVertices> pistasVertices;
    std::vector<TPistaPosicion> pistasPosicion;

    const TPistaVertices* DarPistaVertices(size_t objeto) const {
        return objeto < pistasVertices.size() ? &pistasVertices[objeto] : nullptr;
    }
    TVector3 DarPosicion(size_t objeto, int32_t tiempo) const {
        return objeto < pistasPosicion.size() ? pistasPosicion[objeto].Evaluar(tiempo)
                                              : TVector3{};
    }
};

// The flag word of a sub-mesh of that material kind with a texture.
uint32_t FlagsMaterialCinematica(int32_t tipoMaterial);

// The pictures of a texture block; false for a damaged block.
[[nodiscard]] bool LeerTexturasCinematica(const uint8_t* datos, uint32_t tamano,
                                          std::vector<TImagenCinematica>* imagenes);
// The objects of an objects block, their sub-meshes drawn with those textures; false for a
// damaged block or a sub-mesh naming a texture there is none of.
[[nodiscard]] bool LeerObjetosCinematica(const uint8_t* datos, uint32_t tamano,
                                         const std::vector<CTextura*>& texturas,
                                         std::vector<TMallaAnimada>* objetos);
// An animation block for those objects; false for a damaged block or a vertex track whose
// vertex count is not its object's.
[[nodiscard]] bool LeerBloqueAnimacion(const uint8_t* datos, uint32_t tamano,
                                       const std::vector<TMallaAnimada>& objetos,
                                       TBloqueAnimacion* bloque);
