/*
 * Keeps two copies of a river's picture in memory, the still pixels and the rippled output, and
 * sends the output to a device texture. Init fills both copies, IniciarDispositivo makes the
 * texture, and each Actualizar rebuilds the output from the still copy if the changed flag is set.
 * Because both copies outlive the device texture, Restaurar can refill a new one without the file.
 */
#include "engine3d/water/TexturaRio.h"

#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/textures/CreadorTexturas.h"
#include "render/textures/TexturaRuido.h"

CTexturaRio::CTexturaRio() = default;

CTexturaRio::~CTexturaRio() { End(); }

void CTexturaRio::Init(const uint32_t* pixelsFichero) {
    const int32_t lado = DarLado();
    // The step is 1 at 256 and 2 at 128, where every second pixel of every second row is taken
    // unblended: texel (3, 5) comes from file pixel (6, 10).
    const int32_t paso = kLadoTexturaRioFichero / lado;
    pixels.resize(static_cast<size_t>(lado * lado));
    for (int32_t y = 0; y < lado; y++) {
        for (int32_t x = 0; x < lado; x++) {
            pixels[static_cast<size_t>(y * lado + x)] =
                pixelsFichero[static_cast<size_t>(paso * y * kLadoTexturaRioFichero + paso * x)];
        }
    }
    salida = pixels;
    iniciada = true;
    MarcarCambio();
}

int CTexturaRio::IniciarDispositivo(CRenderDevice* dispositivo, plat::GfxSystem* sistema) {
    renderDevice = dispositivo;
    directDraw = sistema;
    // Registration comes last, so a texture that could not be made is never registered here.
    if (!renderDevice || CrearTextura() != 0) return 1;
    registrada = renderDevice->RegistrarRecurso(this) == 0;
    return registrada ? 0 : 1;
}

int CTexturaRio::CrearTextura() {
    textura = std::make_unique<CTextura>();
    CCreadorTexturas creador;
    const auto lado = static_cast<uint32_t>(DarLado());
    if (creador.Init(renderDevice, directDraw) != 0 ||
        creador.CrearTextura(lado, lado, true, true, false, textura.get(), kTexturaDinamica, 1) !=
            0) {
        textura.reset();
        return 1;
    }
    // A failed upload does not fail the creation. The texture is withheld by Actualizar, and the
    // changed flag set below lets the next refresh try again.
    subidaFallida = Subir() != 0;
    MarcarCambio();
    return 0;
}

void CTexturaRio::End() {
    textura.reset();
    if (registrada && renderDevice) (void)renderDevice->QuitarRecurso(this);
    registrada = false;
    renderDevice = nullptr;
    directDraw = nullptr;
    pixels.clear();
    salida.clear();
    iniciada = false;
}

void CTexturaRio::Actualizar(const int32_t* tabla) {
    if (!cambiada || !tabla || !iniciada) return;
    const int32_t lado = DarLado();
    for (int32_t y = 0; y < lado; y++) {
        for (int32_t x = 0; x < lado; x++) {
            const int32_t desplazado = x + tabla[y * lado + x];
            // A negative shift wraps round to the row's other end, as a positive one does.
            const int32_t columna = ((desplazado % lado) + lado) % lado;
            // Reading from the still pixels keeps shifts from adding up between refreshes. With a
            // side of 128, x = 2 and a shift of -5 give -3, which wraps to column 125.
            salida[static_cast<size_t>(y * lado + x)] = pixels[static_cast<size_t>(y * lado + columna)];
        }
    }
    cambiada = false;
    subidaFallida = Subir() != 0;
}

CTextura* CTexturaRio::Actualizar(CTexturaRuido* ruido) {
    // The ripple's quality must match this texture's size, or its output would be misread.
    if (cambiada && ruido && ruido->EsAltaCalidad() == EsAltaCalidad()) Actualizar(ruido->DarSalida());
    return subidaFallida ? nullptr : textura.get();
}

int CTexturaRio::Subir() {
    // Having no device texture counts as success: the output is still up to date in memory and is
    // uploaded when CrearTextura runs.
    if (!textura) return 0;
    if (textura->BloquearNiveles() != 0) return 1;
    const int32_t lado = DarLado();
    for (int32_t y = 0; y < lado; y++) {
        (void)textura->EscribirLinea32(salida.data() + static_cast<size_t>(y * lado),
                                       static_cast<uint32_t>(y), 0);
    }
    return textura->DesbloquearNiveles() != 0 ? 1 : 0;
}

void CTexturaRio::Liberar() {
    if (textura) textura->Liberar();
}

int32_t CTexturaRio::Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) {
    renderDevice = &dispositivo;
    directDraw = &sistema;
    return CrearTextura();
}
