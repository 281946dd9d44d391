/*
 * Wraps one vertex buffer of the graphics system, with its format, vertex size and lock state.
 * Crear stores the description and makes the buffer; Recrear repeats that with the stored values
 * on another system or device. Vertices are written between Bloquear and Desbloquear. Calls that
 * need the buffer return 1 when it has not been created.
 */
#include "render/device/BufferVertices.h"

namespace {

struct TTamanoFormato {
    uint32_t formato;
    uint32_t bytes;
};

// The sizes add up by parts: position 12, normal 12, colour 4, 8 per texture coordinate pair, so
// kFormatoXyzNormalTex is 32.
constexpr TTamanoFormato kTamanos[] = {
    {kFormatoXyzNormal, 24},      {kFormatoXyzColor, 16},          {kFormatoPantallaColor, 20},
    {kFormatoXyzNormalColor, 28}, {kFormatoXyzTex, 20},            {kFormatoXyzNormalTex, 32},
    {kFormatoXyzColorTex, 24},    {kFormatoPantalla, 28},          {kFormatoModelo, 36},
    {kFormatoXyzNormalTex2, 40},  {kFormatoXyzColorTex2, 32},      {kFormatoPantallaColorTex2, 36},
    {kFormatoXyzNormalColorTex2, 44},
};

// Capabilities of a buffer with the creation flags: write-only unless readable is asked.
uint32_t CapsBuffer(uint32_t flags) {
    uint32_t caps = plat::kVbWriteOnly;
    if (flags & kBufferMemoriaSistema) {
        caps |= plat::kVbSystemMemory;
    }
    if (flags & kBufferLectura) {
        caps &= ~plat::kVbWriteOnly;
    }
    return caps;
}

}  // namespace

uint32_t TamanoVertice(uint32_t formato) {
    for (const TTamanoFormato& entrada : kTamanos) {
        if (entrada.formato == formato) {
            return entrada.bytes;
        }
    }
    return 0;
}

CBufferVertices::~CBufferVertices() {
    Liberar();
}

int32_t CBufferVertices::Crear(plat::GfxSystem* sistema, plat::GfxDevice* dispositivoNuevo,
                               uint32_t numVerticesNuevo, uint32_t formatoNuevo,
                               uint32_t flagsNuevos) {
    Liberar();
    // Stored before the system is checked, so Recrear can repeat the request even after a failed
    // creation.
    formato = formatoNuevo;
    flags = flagsNuevos;
    numVertices = numVerticesNuevo;
    dispositivo = dispositivoNuevo;
    tamanoVertice = TamanoVertice(formato);
    if (!sistema) {
        return 1;
    }
    const plat::VertexBufferDesc desc{CapsBuffer(flags), formato, numVertices};
    if (sistema->CreateVertexBuffer(desc, buffer) != plat::gfxerr::Ok) {
        buffer.reset();
        return 1;
    }
    creado = true;
    bloqueado = false;
    return 0;
}

void CBufferVertices::Liberar() {
    if (creado) {
        buffer.reset();
        creado = false;
        bloqueado = false;
    }
}

int32_t CBufferVertices::Recrear(plat::GfxSystem* sistema, plat::GfxDevice* dispositivoNuevo) {
    // The new buffer has the old size and format but not its vertices; the caller writes them
    // again.
    return Crear(sistema, dispositivoNuevo, numVertices, formato, flags);
}

int32_t CBufferVertices::Bloquear(uint32_t flagsBloqueo, void** datos) {
    // One lock at a time: a second Bloquear fails and leaves datos untouched.
    if (!creado || bloqueado) {
        return 1;
    }
    void* memoria = nullptr;
    if (buffer->Lock(flagsBloqueo, memoria, nullptr) != plat::gfxerr::Ok) {
        return 1;
    }
    *datos = memoria;
    bloqueado = true;
    return 0;
}

int32_t CBufferVertices::Desbloquear() {
    // If Unlock fails, bloqueado stays true and the call can be repeated.
    if (!creado || !bloqueado || buffer->Unlock() != plat::gfxerr::Ok) {
        return 1;
    }
    bloqueado = false;
    return 0;
}

int32_t CBufferVertices::Optimizar() {
    if (!creado || !dispositivo) {
        return 1;
    }
    return buffer->Optimize(*dispositivo, 0) == plat::gfxerr::Ok ? 0 : 1;
}
