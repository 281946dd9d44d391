#pragma once
// A river texture: the file's 256 x 256 pixels kept at the ripple's size (128 or 256), redrawn
// with every texel shifted sideways by the ripple's output when marked changed.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int32_t kLadoTexturaRioFichero = 256;

class CTexturaRio {
public:
    virtual ~CTexturaRio() = default;
    // Keeps the pixels of a 256 x 256 file texture at this kind's size and marks it changed.
    void Init(const uint32_t* pixelsFichero);
    bool IsOk() const { return iniciada; }
    void MarcarCambio() { cambiada = true; }
    bool DarCambiada() const { return cambiada; }
    // When changed: out(x, y) = pixels(y, (x + tabla[y W + x]) mod W) and the flag is cleared.
    // tabla is the ripple's W x W output; null leaves the texture as it was.
    void Actualizar(const int32_t* tabla);
    virtual bool EsAltaCalidad() const = 0;
    int32_t DarLado() const { return EsAltaCalidad() ? 256 : 128; }
    const std::vector<uint32_t>& DarPixels() const { return pixels; }
    const std::vector<uint32_t>& DarSalida() const { return salida; }

private:
    bool iniciada = false;
    bool cambiada = false;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> salida;
};

class CTexturaRio128 : public CTexturaRio {
public:
    bool EsAltaCalidad() const override { return false; }
};

class CTexturaRio256 : public CTexturaRio {
public:
    bool EsAltaCalidad() const override { return true; }
};
