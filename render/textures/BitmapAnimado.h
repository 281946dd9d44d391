#pragma once
// Animated pictures: a sequence of equal frames stored as DXT3 blocks (4 x 4 pixels in 16 bytes,
// colour with explicit 4-bit alpha), and the reader of its file, which holds the sequence as
// stored: frame duration in milliseconds, frame count, width and height (int32 each,
// little-endian), then every frame's blocks, row by row, one frame after the other.
#include <cstdint>
#include <vector>

constexpr int32_t kLadoBloqueDXT = 4;
constexpr int32_t kBytesBloqueDXT3 = 16;

struct TSecuenciaDXT {
    int32_t duracionFrame = 0;  // milliseconds
    int32_t numFrames = 0;
    int32_t ancho = 0;  // pixels, a multiple of 4
    int32_t alto = 0;
    std::vector<uint8_t> datos;  // width x height bytes per frame
};

// Bytes of the frames of a sequence of that size, or -1 for a size that is not one: a duration,
// count or side below 1, a side that is not a multiple of 4, or more frames than memory can hold.
int64_t BytesSecuenciaDXT(int32_t duracionFrame, int32_t numFrames, int32_t ancho, int32_t alto);
// Whether the sequence has such a size and holds the bytes of all its frames.
bool SecuenciaDXTValida(const TSecuenciaDXT& secuencia);

class CBitmapAnimado {
public:
    // Reads the file (relative names under the data root). 0, or 1 with a message naming the file
    // when it is missing, its size is not a sequence's, or its length is not its frames' (nothing
    // is then kept).
    [[nodiscard]] int Cargar(const char* nombre);
    // Takes a sequence read elsewhere (a table file). 0, or 1 with a message naming the file when
    // its size is not a sequence's or its bytes are not its frames' (nothing is then kept).
    [[nodiscard]] int Tomar(TSecuenciaDXT nueva, const char* nombre);
    void End();

    bool EstaCargado() const { return cargado; }
    const TSecuenciaDXT& DarSecuencia() const { return secuencia; }
    int32_t DarNumFrames() const { return secuencia.numFrames; }

private:
    bool cargado = false;
    TSecuenciaDXT secuencia;
};
