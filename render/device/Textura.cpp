/*
 * Pairs a texture surface with a system-memory copy of the same format, size and levels. Pixels
 * are written into the locked copy, and unlocking it for writing uploads it to the texture surface
 * with the device's Load; read locks reuse the copy and upload nothing. Bloquear, DarPixels and
 * Desbloquear add a 32-bit view on top, using a work buffer when the format has another depth. Row
 * access works only between a lock and its unlock.
 */
#include "render/device/Textura.h"

#include <algorithm>
#include <cstring>

#include "render/textures/GestorTexturas.h"

namespace {

constexpr uint32_t kCapsNivel = plat::caps::Texture | plat::caps::MipMap;

}  // namespace

int CTextura::Crear(plat::GfxSystem* nuevoDirectDraw, plat::GfxDevice* nuevoDispositivo,
                    const plat::SurfaceDesc& descripcion) {
    // Must come before the resets below, because it subtracts the old bytes from the counter that
    // the old memoriaSistema selects.
    Liberar();
    formato.Liberar();
    ancho = alto = bytes = 0;
    numNiveles = 0;
    memoriaSistema = 0;
    usada = 0;
    // Kept as raw pointers and used again by later locks and uploads, so both objects must still
    // exist then.
    directDraw = nuevoDirectDraw;
    dispositivo = nuevoDispositivo;
    if (directDraw == nullptr || dispositivo == nullptr) {
        return 1;
    }
    const plat::GfxResult resultado = directDraw->CreateSurface(descripcion, superficie);
    if (resultado == plat::gfxerr::UnsupportedMode) {
        // A placeholder: drawing it binds no texture, and it cannot be locked.
        superficie.reset();
        // With no bytes counted and no copy description, BloquearNiveles refuses this texture and
        // Liberar has nothing to subtract.
        ancho = descripcion.width;
        alto = descripcion.height;
        existe = 1;
        return 0;
    }
    if (resultado != plat::gfxerr::Ok) {
        AvisarError("CTextura::Crear", resultado);
        superficie.reset();
        return 1;
    }
    plat::SurfaceDesc creada;
    if (superficie == nullptr || superficie->GetSurfaceDesc(creada) != plat::gfxerr::Ok) {
        superficie.reset();
        return 1;
    }
    formato.Init(creada.format);
    const bool conNiveles = (creada.flags & plat::sd::MipMapCount) != 0;
    // Taken from the surface as created, not from the request; a surface without a level count has
    // one level.
    numNiveles = conNiveles ? std::max(creada.mipMapCount, 1u) : 1;
    ancho = creada.width;
    alto = creada.height;
    memoriaSistema = (descripcion.caps & plat::caps::SystemMemory) != 0;
    // DescribirCopia and Contar read numNiveles, ancho and alto, so they run after those are set.
    DescribirCopia(creada.format);
    descripcionesNiveles.assign(numNiveles, plat::SurfaceDesc{});
    Contar(creada);
    nivelesBloqueados = 0;
    existe = 1;
    return 0;
}

void CTextura::DescribirCopia(const plat::PixelFormat& formatoPixel) {
    descripcionCopia = std::make_unique<plat::SurfaceDesc>();
    plat::SurfaceDesc& d = *descripcionCopia;
    d.format = formatoPixel;
    d.flags = plat::sd::Caps | plat::sd::Height | plat::sd::Width | plat::sd::PixelFormat;
    d.caps = plat::caps::Texture | plat::caps::SystemMemory;
    // A single level is described as a plain texture, without the mipmap chain flags.
    if (numNiveles > 1) {
        d.flags |= plat::sd::MipMapCount;
        d.caps |= plat::caps::MipMap | plat::caps::Complex;
        d.mipMapCount = numNiveles;
    }
    d.caps2 = 0;
    d.width = ancho;
    d.height = alto;
}

void CTextura::Contar(const plat::SurfaceDesc& creada) {
    const uint32_t bytesPixel = creada.format.bitCount / 8;
    // For 256x256 at 16 bits with three levels: 2 * (65536 + 16384 + 4096) = 172032 bytes.
    for (uint32_t i = 0; i < numNiveles; i++) {
        bytes += bytesPixel * (ancho >> i) * (alto >> i);
    }
    CGestorTexturas* gestor = DarGestorTexturas();
    gestor->SumarBytesTexturas(memoriaSistema != 0, bytes);
    gestor->Anotar(ancho, alto, creada.format.bitCount, numNiveles, superficie.get());
}

void CTextura::Liberar() {
    if (!existe) {
        return;
    }
    CGestorTexturas* gestor = DarGestorTexturas();
    // The manager is given the surface's address, as in Contar, so the entry is removed while the
    // surface is still held.
    if (superficie != nullptr) {
        gestor->Quitar(superficie.get());
    }
    copia.reset();
    superficie.reset();
    descripcionCopia.reset();
    descripcionesNiveles.clear();
    bufferTrabajo.clear();
    // clear alone would keep the buffer's capacity.
    bufferTrabajo.shrink_to_fit();
    bufferEntregado = 0;
    nivelesBloqueados = 0;
    gestor->RestarBytesTexturas(memoriaSistema != 0, bytes);
    existe = 0;
}

const std::shared_ptr<plat::GfxSurface>& CTextura::DarSuperficie() {
    // Any request for the surface marks the texture as used; Crear resets the mark.
    usada = 1;
    return superficie;
}

uint32_t CTextura::DarAnchoNivel(uint32_t nivel) const {
    // Sides stop at 1: a 256x64 texture is 2x1 at level 7. The test on nivel avoids a shift by 32
    // or more, which is undefined for a 32-bit value.
    return nivel < 32 ? std::max(ancho >> nivel, 1u) : 1;
}

uint32_t CTextura::DarAltoNivel(uint32_t nivel) const {
    return nivel < 32 ? std::max(alto >> nivel, 1u) : 1;
}

std::vector<std::shared_ptr<plat::GfxSurface>> CTextura::NivelesCopia() const {
    std::vector<std::shared_ptr<plat::GfxSurface>> niveles;
    // Follows the chain from the top level by asking each level for its attached successor. It
    // gives at most numNiveles entries, so their indices fit descripcionesNiveles, and fewer if
    // the chain ends early.
    for (std::shared_ptr<plat::GfxSurface> nivel = copia;
         nivel != nullptr && niveles.size() < numNiveles;) {
        niveles.push_back(nivel);
        std::shared_ptr<plat::GfxSurface> siguiente;
        if (nivel->GetAttachedSurface(kCapsNivel, siguiente) != plat::gfxerr::Ok) {
            break;
        }
        nivel = std::move(siguiente);
    }
    return niveles;
}

// A lock that fails half way unlocks the levels it had locked, so the copy can be locked again.
int CTextura::BloquearCadena(uint32_t flags) {
    const auto niveles = NivelesCopia();
    for (size_t i = 0; i < niveles.size(); i++) {
        descripcionesNiveles[i] = plat::SurfaceDesc{};
        if (niveles[i]->Lock(nullptr, descripcionesNiveles[i], flags) != plat::gfxerr::Ok) {
            descripcionesNiveles[i] = plat::SurfaceDesc{};
            // If level 2 fails, levels 1 and 0 are unlocked, in that order.
            while (i-- > 0) {
                (void)niveles[i]->Unlock();  // only undoing this call's own locks
                descripcionesNiveles[i] = plat::SurfaceDesc{};
            }
            return 1;
        }
    }
    nivelesBloqueados = 1;
    return 0;
}

// Every level is unlocked even when one of them fails, so none stays locked behind the flag.
int CTextura::DesbloquearCadena() {
    int resultado = 0;
    const auto niveles = NivelesCopia();
    for (size_t i = 0; i < niveles.size(); i++) {
        if (niveles[i]->Unlock() != plat::gfxerr::Ok) {
            resultado = 1;
        }
        descripcionesNiveles[i] = plat::SurfaceDesc{};
    }
    nivelesBloqueados = 0;
    return resultado;
}

int CTextura::BloquearNiveles() {
    // Refuses a nested lock, and a texture that has no copy description.
    if (nivelesBloqueados || descripcionCopia == nullptr) {
        return 1;
    }
    // The copy is made at the first write lock and then kept, so later locks reuse it until
    // LiberarCopia or Liberar drops it.
    if (copia == nullptr &&
        (directDraw->CreateSurface(*descripcionCopia, copia) != plat::gfxerr::Ok ||
         copia == nullptr)) {
        copia.reset();
        return 1;
    }
    return BloquearCadena(plat::kLockWait | plat::kLockWriteOnly);
}

int CTextura::DesbloquearNiveles() {
    if (!nivelesBloqueados) {
        return 1;
    }
    // The copy must be unlocked before Load reads it. If a level fails to unlock, nothing is
    // uploaded and the texture surface keeps its earlier pixels.
    if (DesbloquearCadena() != 0) {
        return 1;
    }
    // Null rectangle and point mean the whole texture, so parts of the copy the caller didn't
    // write are uploaded as they stand.
    return dispositivo->Load(*superficie, nullptr, *copia, nullptr, 0) == plat::gfxerr::Ok ? 0 : 1;
}

int CTextura::BloquearNivelesLectura() {
    // Reading never creates the copy: it needs one left by an earlier write lock.
    if (nivelesBloqueados || copia == nullptr) {
        return 1;
    }
    return BloquearCadena(plat::kLockWait | plat::kLockReadOnly);
}

int CTextura::DesbloquearNivelesLectura() {
    if (!nivelesBloqueados) {
        return 1;
    }
    // Pairs with BloquearNivelesLectura; ending a write lock here would leave the new pixels in
    // the copy.
    return DesbloquearCadena();
}

uint8_t* CTextura::Fila(uint32_t fila, uint32_t nivel) const {
    if (!nivelesBloqueados || nivel >= descripcionesNiveles.size()) {
        return nullptr;
    }
    const plat::SurfaceDesc& d = descripcionesNiveles[nivel];
    if (d.memory == nullptr || fila >= d.height) {
        return nullptr;
    }
    // Steps by the pitch the lock returned, since rows may be padded beyond their pixels.
    return static_cast<uint8_t*>(d.memory) + size_t(fila) * size_t(d.pitch);
}

int CTextura::EscribirLinea(const void* origen, uint32_t fila, uint32_t nivel) {
    uint8_t* destino = Fila(fila, nivel);
    if (destino == nullptr) {
        return 1;
    }
    // Copies one full row of the level, so origen must hold that much: level 2 of a 256-wide
    // texture at 2 bytes per pixel takes 128 bytes.
    std::memcpy(destino, origen, size_t(formato.DarBytesPorPixel()) * DarAnchoNivel(nivel));
    return 0;
}

int CTextura::LeerLinea(void* destino, uint32_t fila, uint32_t nivel) const {
    const uint8_t* origen = Fila(fila, nivel);
    if (origen == nullptr) {
        return 1;
    }
    std::memcpy(destino, origen, size_t(formato.DarBytesPorPixel()) * DarAnchoNivel(nivel));
    return 0;
}

int CTextura::EscribirLinea32(const uint32_t* origen, uint32_t fila, uint32_t nivel) {
    uint8_t* destino = Fila(fila, nivel);
    if (destino == nullptr) {
        return 1;
    }
    // origen holds one 32-bit pixel for each pixel of the level's width, whatever the texture's
    // own format.
    formato.ConvertirDesde32(destino, origen, DarAnchoNivel(nivel));
    return 0;
}

int CTextura::Bloquear() {
    // Cleared so that Desbloquear converts the work buffer only if DarPixels handed out pixels
    // during this lock.
    bufferEntregado = 0;
    return BloquearNiveles();
}

int CTextura::DarPixels(uint32_t** pixeles, int32_t* pitch, int32_t* bits, uint32_t nivel) {
    // A 32-bit texture hands out the locked memory itself, with the surface's pitch; other formats
    // get a packed buffer, whose pitch for a width of 256 is 1024 bytes.
    if (formato.DarBitsPorPixel() == 32) {
        uint8_t* memoria = Fila(0, nivel);
        if (memoria == nullptr) {
            return 1;
        }
        *pixeles = reinterpret_cast<uint32_t*>(memoria);
        *pitch = descripcionesNiveles[nivel].pitch;
    } else {
        if (!nivelesBloqueados) {
            return 1;
        }
        // Not filled from the copy: it holds what an earlier lock left, or zeros where it has just
        // grown.
        bufferTrabajo.resize(size_t(ancho) * alto);
        *pixeles = bufferTrabajo.data();
        *pitch = int32_t(ancho * 4);
    }
    *bits = 32;
    bufferEntregado = 1;
    return 0;
}

void CTextura::ConvertirTrabajoANivel0() {
    for (uint32_t y = 0; y < alto; y++) {
        (void)EscribirLinea32(bufferTrabajo.data() + size_t(y) * ancho, y, 0);
    }
}

int CTextura::Desbloquear() {
    if (!nivelesBloqueados) {
        return 1;
    }
    // Conversion has to precede the unlock, because Fila gives null once the levels are unlocked.
    if (formato.DarBitsPorPixel() != 32 && bufferEntregado) {
        ConvertirTrabajoANivel0();
    }
    return DesbloquearNiveles();
}

void CTextura::LiberarCopia() {
    if (nivelesBloqueados) {
        (void)DesbloquearCadena();  // the copy goes: its locks go with it
    }
    // Saves the copy's memory; the texture surface stays, but read locks fail until a write lock
    // makes a new copy.
    copia.reset();
}
