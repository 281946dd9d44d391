#pragma once
// A river texture: the file's 256 x 256 pixels kept at the ripple's size (128 or 256), redrawn
// with every texel shifted sideways by the ripple's output when marked changed, and uploaded
// into a dynamic device texture that follows device loss.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/device/RecursoDispositivo.h"

class CRenderDevice;
class CTextura;
class CTexturaRuido;

constexpr int32_t kLadoTexturaRioFichero = 256;

class CTexturaRio : public CRecursoDispositivo {
public:
    CTexturaRio();
    ~CTexturaRio() override;
    CTexturaRio(const CTexturaRio&) = delete;
    CTexturaRio& operator=(const CTexturaRio&) = delete;

    // Keeps the pixels of a 256 x 256 file texture at this kind's size and marks it changed.
    void Init(const uint32_t* pixelsFichero);
    // Creates the device texture on that device, registers with it and uploads the pixels.
    // 0, or 1 when the texture cannot be made.
    [[nodiscard]] int IniciarDispositivo(CRenderDevice* dispositivo, plat::GfxSystem* sistema);
    // Lets go of the device texture and leaves the device.
    void End();
    bool IsOk() const { return iniciada; }
    void MarcarCambio() { cambiada = true; }
    bool DarCambiada() const { return cambiada; }
    // When changed: out(x, y) = pixels(y, (x + tabla[y W + x]) mod W), uploaded, and the flag is
    // cleared. tabla is the ripple's W x W output; null leaves the texture as it was.
    void Actualizar(const int32_t* tabla);
    // The same, reading the ripple's output (which asks it for a step) only when changed. The
    // device texture to draw with, or none (not made, or this frame's upload failed).
    CTextura* Actualizar(CTexturaRuido* ruido);
    virtual bool EsAltaCalidad() const = 0;
    int32_t DarLado() const { return EsAltaCalidad() ? 256 : 128; }
    const std::vector<uint32_t>& DarPixels() const { return pixels; }
    const std::vector<uint32_t>& DarSalida() const { return salida; }
    CTextura* DarTextura() const { return textura.get(); }

    void Liberar() override;
    [[nodiscard]] int32_t Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) override;

private:
    int CrearTextura();
    // The output into the device texture; 0, or 1.
    int Subir();

    bool iniciada = false;
    bool cambiada = false;
    bool subidaFallida = false;
    std::vector<uint32_t> pixels;
    std::vector<uint32_t> salida;
    std::unique_ptr<CTextura> textura;
    CRenderDevice* renderDevice = nullptr;
    plat::GfxSystem* directDraw = nullptr;
    bool registrada = false;
};

class CTexturaRio128 : public CTexturaRio {
public:
    bool EsAltaCalidad() const override { return false; }
};

class CTexturaRio256 : public CTexturaRio {
public:
    bool EsAltaCalidad() const override { return true; }
};
