/*
 * Turns decoded frames into an image and draws that image with OpenGL. The calls build on one
 * another: Init, then AceptarTipoMedio, which settles the surface format and records the accepted
 * type, then CrearSuperficie, which sizes the image and derives the channel shifts, and only then
 * CopiarMuestra. The accepted format, size and depth are the state these steps share. Drawing
 * reads the image without changing it, so one copied frame can be drawn many times.
 */
#include "video/RenderizadorVideo.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/media/GlImageDrawer.h"
#include "platform/media/Image.h"

namespace {

bool CabeSuperficie(int32_t ancho, int32_t alto, const TCapacidadesVideo& dispositivo) {
    return dispositivo.tamanoMaximo == 0 ||
           (ancho <= dispositivo.tamanoMaximo && alto <= dispositivo.tamanoMaximo);
}

plat::PixelFormat FormatoImagen(int32_t formato, uint32_t bits) {
    switch (formato) {
        case kFormatoYuy2: return plat::PixelFormat::Yuy2;
        case kFormatoUyvy: return plat::PixelFormat::Uyvy;
        // The depth counts only for RGB: 16 gives 565 pixels and any other value a 32-bit image.
        default: return bits == 16 ? plat::PixelFormat::Rgb565 : plat::PixelFormat::Xrgb32;
    }
}

plat::PixelFormat FormatoMuestra(int32_t formato) {
    switch (formato) {
        case kFormatoYuy2: return plat::PixelFormat::Yuy2;
        case kFormatoUyvy: return plat::PixelFormat::Uyvy;
        // RGB frames arrive as 24-bit whatever the surface's depth; PixelRgb does the conversion.
        default: return plat::PixelFormat::Bgr24;
    }
}

}  // namespace

TCapacidadesVideo CapacidadesOpenGL() {
    TCapacidadesVideo capacidades;
    capacidades.blit = true;
    capacidades.estirar = true;
    capacidades.superficieRgb = true;
    capacidades.formatoRgb = TFormatoPixel{32, 0xFF0000, 0x00FF00, 0x0000FF};
    return capacidades;
}

// Constructor and destructor are defined here because the unique_ptr members need the complete
// image and drawer types, which the header only declares.
CRenderizadorVideo::CRenderizadorVideo() = default;

CRenderizadorVideo::~CRenderizadorVideo() {
    End();
}

TError CRenderizadorVideo::Init(const TCapacidadesVideo* dispositivo) {
    // Ending first frees an earlier surface, and clearing both formats makes the next
    // AceptarTipoMedio choose again for the new display. The capabilities are kept by pointer, so
    // they must stay alive while the renderer is used.
    End();
    formatoSuperficie = kFormatoNinguno;
    formatoAceptado = kFormatoNinguno;
    this->dispositivo = dispositivo;
    dibujante = std::make_unique<plat::GlImageDrawer>();
    inicializado = true;
    return 0;
}

void CRenderizadorVideo::End() {
    if (!inicializado) {
        return;
    }
    superficie.reset();
    // Releasing GL objects needs a context; when there is none, the drawer is destroyed without
    // the call to Release.
    if (plat::GlImageDrawer::HasContext()) {
        dibujante->Release();
    }
    dibujante.reset();
    inicializado = false;
}

void CRenderizadorVideo::ProbarFormatos(int32_t ancho, int32_t alto,
                                        const TCapacidadesVideo* dispositivo) {
    const TCapacidadesVideo& d = *dispositivo;
    bool cabe = CabeSuperficie(ancho, alto, d);
    bool yuv = d.blit && d.blitFourcc && cabe;
    bool yuy2 = yuv && d.superficieYuy2;
    bool uyvy = yuv && d.superficieUyvy;
    bool rgb = d.blit && cabe && d.superficieRgb;
    estirarHardware = d.estirar;
    // The order of the tests is the order of preference. With the values of CapacidadesOpenGL,
    // blitFourcc is false, so both YUV choices fall away and RGB is taken.
    formatoSuperficie = yuy2 ? kFormatoYuy2 : uyvy ? kFormatoUyvy : rgb ? kFormatoRgb : kFormatoNinguno;
    // Without stretching the picture is scaled from an RGB surface.
    if (!estirarHardware) {
        formatoSuperficie = kFormatoRgb;
    }
}

// Example: mask 0xF800 has its lowest bit at 11 and is 5 wide, giving shift 11 and loss 3. A mask
// of 0 gives shift 0 and loss 8, which reduces the channel to 0. The mask must have at most 8 bits
// set, or the unsigned subtraction wraps.
void CRenderizadorVideo::CalcularDesplazamiento(uint32_t* desplazamiento, uint32_t* perdida,
                                                uint32_t mascara) {
    *desplazamiento = mascara == 0 ? 0 : static_cast<uint32_t>(std::countr_zero(mascara));
    *perdida = 8 - static_cast<uint32_t>(std::popcount(mascara));
}

bool CRenderizadorVideo::AceptarTipoMedio(const TTipoMedio& tipo) {
    if (!inicializado || !tipo.formatoVideoInfo || !tipo.video) {
        return false;
    }
    // The size matters only in this first choice. If no format was found, the next call probes
    // again with its own size.
    if (formatoSuperficie == kFormatoNinguno) {
        ProbarFormatos(tipo.ancho, std::abs(tipo.alto), dispositivo);
    }
    bool rgbDe24 = tipo.subtipo != kFormatoRgb || tipo.bitsPorPixel == 24;
    if (tipo.subtipo == kFormatoNinguno || tipo.subtipo != formatoSuperficie || !rgbDe24) {
        return false;
    }
    formatoAceptado = tipo.subtipo;
    return true;
}

TError CRenderizadorVideo::CrearSuperficie(const TTipoMedio& tipo) {
    if (formatoAceptado == kFormatoNinguno || tipo.ancho <= 0 || tipo.alto == 0) {
        return 1;
    }
    ancho = tipo.ancho;
    // A negative height only tells the row order, so the surface takes its absolute value.
    alto = std::abs(tipo.alto);
    bytesFilaOrigen = tipo.bitsPorPixel / 8 * ancho;
    // Stays 0 for packed YUV, whose image format does not depend on the depth.
    bitsPorPixel = 0;
    if (formatoAceptado == kFormatoRgb) {
        const TFormatoPixel& formato = dispositivo->formatoRgb;
        CalcularDesplazamiento(&desplazamientoRojo, &perdidaRojo, formato.mascaraRojo);
        CalcularDesplazamiento(&desplazamientoVerde, &perdidaVerde, formato.mascaraVerde);
        CalcularDesplazamiento(&desplazamientoAzul, &perdidaAzul, formato.mascaraAzul);
        bitsPorPixel = formato.bits;
    }
    superficie = std::make_unique<plat::Image>();
    plat::ResizeImage(*superficie, ancho, alto, FormatoImagen(formatoAceptado, bitsPorPixel));
    return 0;
}

TError CRenderizadorVideo::CopiarMuestra(const plat::Image& muestra) {
    // A frame that does not match the surface is dropped without touching it.
    if (superficie == nullptr || muestra.width != ancho || muestra.height != alto ||
        muestra.format != FormatoMuestra(formatoAceptado)) {
        return 1;
    }
    if (formatoAceptado != kFormatoRgb) {
        CopiarYuv(muestra);
        return 0;
    }
    // CopiarRgb writes two bytes per pixel at 16 bits and four otherwise, so other depths are
    // turned away before it runs.
    if (bitsPorPixel != 16 && bitsPorPixel != 32) {
        return 1;
    }
    CopiarRgb(muestra);
    return 0;
}

// Both images share the same packed layout, so whole rows are copied without converting pixels.
// The length is the surface's pitch, so each row of the frame must have at least that many
// readable bytes.
void CRenderizadorVideo::CopiarYuv(const plat::Image& muestra) {
    for (int32_t y = 0; y < alto; ++y) {
        std::memcpy(superficie->Row(y), muestra.Row(y), static_cast<size_t>(superficie->pitch));
    }
}

// The frame's rows come bottom first; the surface is filled from the top, so the picture
// stands upright.
void CRenderizadorVideo::CopiarRgb(const plat::Image& muestra) {
    for (int32_t y = 0; y < alto; ++y) {
        const uint8_t* origen = muestra.Row(y);
        uint8_t* destino = superficie->Row(y);
        for (int32_t x = 0; x < ancho; ++x) {
            uint32_t pixel = PixelRgb(origen + x * 3);
            if (bitsPorPixel == 16) {
                uint16_t corto = static_cast<uint16_t>(pixel);
                std::memcpy(destino + x * 2, &corto, sizeof(corto));
            } else {
                std::memcpy(destino + x * 4, &pixel, sizeof(pixel));
            }
        }
    }
}

// Each byte loses its low bits and moves to its mask's place. Example with masks 0xF800, 0x07E0
// and 0x001F: red 255, green 128 and blue 64 become 31 << 11, 32 << 5 and 8, together 0xFC08.
uint32_t CRenderizadorVideo::PixelRgb(const uint8_t* bgr) const {
    return (static_cast<uint32_t>(bgr[2]) >> perdidaRojo) << desplazamientoRojo |
           (static_cast<uint32_t>(bgr[1]) >> perdidaVerde) << desplazamientoVerde |
           (static_cast<uint32_t>(bgr[0]) >> perdidaAzul) << desplazamientoAzul;
}

// Here ancho and alto are the target rectangle and hide the members holding the surface's size.
// Before CrearSuperficie and after End there is no surface, so nothing is drawn.
void CRenderizadorVideo::DibujarEnSuperficie(int x, int y, int ancho, int alto) {
    if (superficie != nullptr && dibujante != nullptr) {
        dibujante->DrawInViewport(*superficie, x, y, ancho, alto);
    }
}
