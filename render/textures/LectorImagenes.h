#pragma once
// How image files reach the texture creator: the size and depth of an image file and its pixels,
// the reader chosen by the extension (.TGA, .BMP, .DDS in any letter case). Owners of textures
// with files of their own format derive from it.
#include <cstdint>

class CLectorImagenes {
public:
    CLectorImagenes() = default;
    virtual ~CLectorImagenes() = default;

    // Width, height and bits per pixel of the file. 0, or non-zero for another extension or a
    // file that cannot be read.
    [[nodiscard]] virtual int DarInfo(const char* nombre, int32_t* ancho, int32_t* alto,
                                      int32_t* bits);
    // The pixels into a buffer of width x height x bits / 8 bytes (32-bit blue, green, red, alpha
    // or 24-bit blue, green, red, rows one after the other). 0, or non-zero.
    [[nodiscard]] virtual int Leer(const char* nombre, void* pixeles);

    void Init() {
        End();
        iniciado = true;
    }
    void End() { iniciado = false; }
    bool EstaIniciado() const { return iniciado; }

private:
    bool iniciado = false;
};
