#pragma once
// The video renderer of CVideoPlayer: chooses the surface format the display can take, accepts
// only frames it can copy straight into that surface (packed YUV as YUY2 or UYVY, or 24-bit RGB
// converted to the surface's 16- or 32-bit pixels), keeps the last frame in the surface image
// and draws it into the current GL framebuffer.
#include <cstdint>
#include <memory>

#include "video/Cinelo.h"

namespace plat {
class GlImageDrawer;
struct Image;
}  // namespace plat

// A surface pixel format: bits per pixel and the channel masks.
struct TFormatoPixel {
    uint32_t bits = 0;
    uint32_t mascaraRojo = 0;
    uint32_t mascaraVerde = 0;
    uint32_t mascaraAzul = 0;
};

// What the display can do with surfaces, in place of asking a device by creating test surfaces.
struct TCapacidadesVideo {
    bool blit = false;          // copies surfaces onto others
    bool blitFourcc = false;    // also from four-character-code (packed YUV) surfaces
    bool estirar = false;       // stretches while it copies
    bool superficieYuy2 = false;
    bool superficieUyvy = false;
    bool superficieRgb = false;  // a plain off-screen surface
    int32_t tamanoMaximo = 0;    // the widest and tallest surface; 0 no limit
    TFormatoPixel formatoRgb;    // the plain surface's pixels
};

// OpenGL's: 32-bit RGB surfaces (textures) that stretch, no packed YUV.
TCapacidadesVideo CapacidadesOpenGL();

// Formats of the surface and of the frames (media subtypes) by code.
enum TFormatoSuperficie : int32_t {
    kFormatoNinguno = 0,
    kFormatoRgb = 1,  // 24-bit RGB frames, bytes blue, green, red, bottom row first
    kFormatoYuy2 = 2,
    kFormatoUyvy = 3,
};

// A frame type the decoder can give.
struct TTipoMedio {
    bool video = true;
    bool formatoVideoInfo = true;  // the format carries a bitmap header
    int32_t subtipo = kFormatoNinguno;
    int32_t ancho = 0;
    int32_t alto = 0;  // negative: top row first
    int32_t bitsPorPixel = 0;
};

class CRenderizadorVideo {
public:
    CRenderizadorVideo();
    ~CRenderizadorVideo();
    CRenderizadorVideo(const CRenderizadorVideo&) = delete;
    CRenderizadorVideo& operator=(const CRenderizadorVideo&) = delete;

    // Binds the renderer to the display's capabilities; 0.
    TError Init(const TCapacidadesVideo* dispositivo);
    // Frees the surface and the texture (the latter needs the GL context drawing used).
    void End();

    // Whether frames of the type can be copied into the surface. The surface format is chosen
    // at the first check and kept; only the subtype matching it is accepted.
    bool AceptarTipoMedio(const TTipoMedio& tipo);
    // Makes the surface for the accepted type; 1 when there is none or it cannot be made.
    TError CrearSuperficie(const TTipoMedio& tipo);
    // Copies a frame of the accepted type into the surface; 1 (the frame dropped) when it does
    // not match the surface or the surface's depth takes no RGB.
    TError CopiarMuestra(const plat::Image& muestra);
    // Draws the surface onto the rectangle of the current GL viewport (top-left origin).
    void DibujarEnSuperficie(int x, int y, int ancho, int alto);

    // Chooses the surface format for a video of the size: YUY2, else UYVY, else RGB, as the
    // display can; RGB whenever it cannot stretch.
    void ProbarFormatos(int32_t ancho, int32_t alto, const TCapacidadesVideo* dispositivo);
    // The position of a mask's lowest bit and 8 less its width.
    static void CalcularDesplazamiento(uint32_t* desplazamiento, uint32_t* perdida, uint32_t mascara);

    int32_t DarFormatoSuperficie() const { return formatoSuperficie; }
    int32_t DarFormatoAceptado() const { return formatoAceptado; }
    bool DarEstirarHardware() const { return estirarHardware; }
    // The surface's pixels; null before CrearSuperficie.
    const plat::Image* DarSuperficie() const { return superficie.get(); }

private:
    void CopiarYuv(const plat::Image& muestra);
    void CopiarRgb(const plat::Image& muestra);
    uint32_t PixelRgb(const uint8_t* bgr) const;

    bool inicializado = false;
    const TCapacidadesVideo* dispositivo = nullptr;
    int32_t formatoSuperficie = kFormatoNinguno;
    int32_t formatoAceptado = kFormatoNinguno;
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t bytesFilaOrigen = 0;
    std::unique_ptr<plat::Image> superficie;
    std::unique_ptr<plat::GlImageDrawer> dibujante;
    uint32_t desplazamientoRojo = 0;
    uint32_t desplazamientoVerde = 0;
    uint32_t desplazamientoAzul = 0;
    uint32_t perdidaRojo = 0;
    uint32_t perdidaVerde = 0;
    uint32_t perdidaAzul = 0;
    uint32_t bitsPorPixel = 0;
    bool estirarHardware = false;
};
