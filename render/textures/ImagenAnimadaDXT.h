#pragma once
// The player of an animated picture: one texture the size of a frame, into which every update
// decodes the frame due at the current time, straight into the locked texture. Its clock moves
// one game tick per tick of its owner and is interpolated within the tick. It is a device
// resource, so its texture goes and comes back with the device.
#include <cstdint>

#include "render/device/RecursoDispositivo.h"
#include "render/device/Textura.h"
#include "render/textures/BitmapAnimado.h"

class CRenderContext;

// Where a frame is decoded: 32-bit ARGB pixels, rows pitch bytes apart, and the size they hold.
struct TDestinoPixeles {
    uint32_t* pixeles = nullptr;
    int32_t pitch = 0;
    uint32_t ancho = 0;
    uint32_t alto = 0;
};

// Decodes the frame due at the time ((time / duration) mod count, unsigned) into the destination
// and gives its number. Pixels outside the destination are not written; nothing is written for a
// sequence SecuenciaDXTValida refuses (frame 0 is given).
int32_t DecodificarFrameDXT3(const TSecuenciaDXT& secuencia, int32_t tiempo,
                             const TDestinoPixeles& destino);

class CImagenAnimadaDXT : public CRecursoDispositivo {
public:
    CImagenAnimadaDXT() = default;
    ~CImagenAnimadaDXT() override { End(); }
    CImagenAnimadaDXT(const CImagenAnimadaDXT&) = delete;
    CImagenAnimadaDXT& operator=(const CImagenAnimadaDXT&) = delete;

    // Keeps the sequence (which must outlive the player), creates the texture and registers with
    // the device; time 0. 0, or 1 for a sequence SecuenciaDXTValida refuses, a texture that cannot
    // be made or a refused registration.
    [[nodiscard]] int Init(const TSecuenciaDXT* secuencia, CRenderDevice* renderDevice,
                           plat::GfxSystem* directDraw);
    void End();

    void Liberar() override;
    // Keeps the new device and creates the texture again; the next update fills it. 0, or 1.
    [[nodiscard]] int32_t Restaurar(CRenderDevice& renderDevice, plat::GfxSystem& sistema) override;

    void PonerTiempo(int32_t milisegundos) { tiempo = milisegundos; }
    // The time at n steps of the device's time parameter, so equal pictures started at different
    // steps do not animate together.
    void PonerTiempoEnPasos(int32_t n);
    // One tick of game time.
    void Tick();
    // Decodes the frame due at the fraction (0 to 1) of the current tick into the texture.
    void Actualizar(float fraccion);
    // The texture at its own size from (x, y), tinted by the colour.
    void Dibujar(CRenderContext* contexto, int32_t x, int32_t y, uint32_t color);

    bool EstaIniciado() const { return iniciado; }
    int32_t DarTiempo() const { return tiempo; }
    int32_t DarDesplazamiento() const { return desplazamiento; }
    CTextura* DarTextura() { return &textura; }

private:
    [[nodiscard]] int CrearTextura();
    // Steps per second of the device's time parameters (15 when it has none).
    int32_t DarPasosPorSegundo() const;
    int32_t DarDuracionTick() const { return 1000 / DarPasosPorSegundo(); }

    bool iniciado = false;
    CRenderDevice* renderDevice = nullptr;
    plat::GfxSystem* directDraw = nullptr;
    const TSecuenciaDXT* secuencia = nullptr;
    CTextura textura;
    int32_t desplazamiento = 0;
    int32_t tiempo = 0;
};
