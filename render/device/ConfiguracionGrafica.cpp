/*
 * Chooses the settings and options words for this machine and hands the settings on to the
 * devices. Detectar starts from the card database's answer, then lets free texture memory and the
 * command line change the settings word. AplicarConfiguracionGrafica is a separate step that turns
 * the bits of such a word into calls on the display and its render device.
 */
#include "render/device/ConfiguracionGrafica.h"

#include "platform/Gfx.h"
#include "render/device/BaseDatosTarjetas.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"

namespace {

// Texture memory in local video memory, as the old caps asked for it.
constexpr uint32_t kCapsMemoriaTexturas =
    plat::caps::Texture | plat::caps::VideoMemory | plat::caps::LocalVidMem;
// Below these many free bytes, textures are managed (kAjusteGestionTexturas), and below the
// second also of low quality.
constexpr uint32_t kMemoriaPoca = 0x800000;
// 0x800000 is 8 MiB and 0x500000 is 5 MiB.
constexpr uint32_t kMemoriaMuyPoca = 0x500000;

// A command-line option and its settings bit.
struct TOpcionAjuste {
    const char* nombre;
    uint32_t bit;
};
// A sub-pixel option clears the other two: the last one given wins.
constexpr TOpcionAjuste kOpcionesSubpixel[] = {
    {"subpixelDX", kAjusteSubpixelDX},
    {"subpixelOGL", kAjusteSubpixelOGL},
    {"subpixelFSAA", kAjusteSubpixelFSAA},
};
// Mask that clears whichever sub-pixel bit is set before another is put in.
constexpr uint32_t kAjustesSubpixel = kAjusteSubpixelDX | kAjusteSubpixelOGL | kAjusteSubpixelFSAA;

// Options that only add their bit.
constexpr TOpcionAjuste kOpcionesBit[] = {
    {"lowQuality", kAjusteTexturasBajas},    {"noMipMap", kAjusteSinMipmap},
    {"bltFullScreen", kAjusteBltPantallaCompleta}, {"swCursor", kAjusteCursorSoftware},
    {"monocromoCursor", kAjusteCursorMonocromo},
};

}  // namespace

int32_t CConfiguracionGrafica::Detectar(CDisplayDevice* display,
                                        const IOpcionesLineaComandos* linea) {
    detectada = false;
    CBaseDatosTarjetas baseDatos;
    baseDatos.Leer(kFicheroBaseDatosTarjetas);
    bool encontrada = false;
    // This assigns the whole word, so it has to come before the two steps that add or swap bits in
    // it.
    ajustes = baseDatos.Buscar(display, &encontrada, &opciones);
    baseDatos.Liberar();
    AjustarMemoriaLibre(display);
    AplicarLineaComandos(linea);
    // Set whether or not the card was found: it tells that the detection ran.
    detectada = true;
    return 0;
}

void CConfiguracionGrafica::AjustarMemoriaLibre(CDisplayDevice* display) {
    plat::GfxSystem* sistema = display != nullptr ? display->DarDirectDraw() : nullptr;
    uint32_t total = 0, libre = 0;
    // Without a display, a system or an answer about memory, the database's word stays as it is.
    if (sistema == nullptr ||
        sistema->GetAvailableVidMem(kCapsMemoriaTexturas, total, libre) != plat::gfxerr::Ok) {
        return;
    }
    // With 6 MiB free only texture management is added; with 4 MiB low-quality textures are added
    // too.
    if (libre < kMemoriaPoca) {
        ajustes |= kAjusteGestionTexturas;
        if (libre < kMemoriaMuyPoca) {
            ajustes |= kAjusteTexturasBajas;
        }
    }
}

void CConfiguracionGrafica::AplicarLineaComandos(const IOpcionesLineaComandos* linea) {
    auto hay = [linea](const char* nombre) { return linea != nullptr && linea->HayOpcion(nombre); };
    // The table's order decides, not the order typed: with subpixelDX and subpixelFSAA both given,
    // 0x10 is set first, then cleared for 0x40.
    for (const TOpcionAjuste& opcion : kOpcionesSubpixel) {
        if (hay(opcion.nombre)) {
            ajustes = (ajustes & ~kAjustesSubpixel) | opcion.bit;
        }
    }
    // Management is on unless the option is given. The option only keeps this line from adding the
    // bit; one set earlier by the database or by low memory stays.
    if (!hay("notextureManage")) {
        ajustes |= kAjusteGestionTexturas;
    }
    for (const TOpcionAjuste& opcion : kOpcionesBit) {
        if (hay(opcion.nombre)) {
            ajustes |= opcion.bit;
        }
    }
}

void AplicarConfiguracionGrafica(CDisplayDevice* display, uint32_t ajustes) {
    CRenderDevice* renderDevice = display != nullptr ? display->DarRenderDevice() : nullptr;
    if (renderDevice == nullptr) {
        return;
    }
    // The highest sub-pixel bit present wins; none is the half-pixel mode.
    int32_t modo = kSubpixelDX;
    // The DX bit needs no test, since its mode is the starting value. With 0x20 and 0x40 both set,
    // the second test overrides the first.
    if (ajustes & kAjusteSubpixelOGL) {
        modo = kSubpixelOpenGL;
    }
    if (ajustes & kAjusteSubpixelFSAA) {
        modo = kSubpixelFSAA;
    }
    renderDevice->PonerModoSubpixel(modo);
    if (ajustes & kAjusteGestionTexturas) {
        renderDevice->PonerGestionTexturas(true);
    }
    if (ajustes & kAjusteTexturasBajas) {
        renderDevice->PonerTexturasBajaCalidad(true);
    }
    if (ajustes & kAjusteSinMipmap) {
        renderDevice->PonerSinMipmap(true);
    }
    if (ajustes & kAjusteBltPantallaCompleta) {
        display->PonerBltPantallaCompleta(true);
    }
}
