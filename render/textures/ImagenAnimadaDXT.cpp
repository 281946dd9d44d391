/*
 * Plays a DXT3 picture sequence through one texture, decoding blocks on the CPU into 32-bit
 * pixels. Init must succeed before updates or drawing do anything. Tick then advances the clock,
 * Actualizar turns clock and fraction into a moment and decodes its frame into the locked texture,
 * and Dibujar draws whatever that texture holds. The sequence is only pointed to, while the
 * texture can be released and created again without touching the clock.
 */
#include "render/textures/ImagenAnimadaDXT.h"

#include <cstring>

#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/draw/RenderContext.h"
#include "render/textures/CreadorTexturas.h"

namespace {

struct TColorDXT {
    uint32_t r = 0, g = 0, b = 0;
};

// A 5-6-5 colour widened to 8 bits per channel.
TColorDXT Expandir(uint16_t c) {
    // The low bits are left at zero, not filled by repetition, so full white becomes 248, 252,
    // 248.
    return {uint32_t(c >> 11) << 3, uint32_t((c >> 5) & 63) << 2, uint32_t(c & 31) << 3};
}

// (peso0 x a + peso1 x b) / 3 per channel.
TColorDXT Mezclar(const TColorDXT& a, const TColorDXT& b, uint32_t pesoA, uint32_t pesoB) {
    return {(pesoA * a.r + pesoB * b.r) / 3, (pesoA * a.g + pesoB * b.g) / 3,
            (pesoA * a.b + pesoB * b.b) / 3};
}

// Joins the bytes low one first, so the block data needs no alignment.
uint16_t Leer16(const uint8_t* en) {
    return static_cast<uint16_t>(en[0] | en[1] << 8);
}

// One 16-byte block into the 4 x 4 pixels from (x0, y0), those outside the destination left out.
void DecodificarBloque(const uint8_t* bloque, uint32_t x0, uint32_t y0,
                       const TDestinoPixeles& destino) {
    // DXT3 always uses four colours: unlike DXT1, the order of the two stored ones selects no
    // transparent mode. The 16-byte block holds 8 bytes of alpha, the two colours at 8 and 10,
    // then a byte of indices per row.
    TColorDXT colores[4];
    colores[0] = Expandir(Leer16(bloque + 8));
    colores[1] = Expandir(Leer16(bloque + 10));
    colores[2] = Mezclar(colores[0], colores[1], 2, 1);
    colores[3] = Mezclar(colores[0], colores[1], 1, 2);
    for (uint32_t fila = 0; fila < kLadoBloqueDXT && y0 + fila < destino.alto; fila++) {
        const uint32_t indices = bloque[12 + fila];
        const uint32_t alfas = Leer16(bloque + 2 * fila);
        uint8_t* salida =
            reinterpret_cast<uint8_t*>(destino.pixeles) + size_t(y0 + fila) * size_t(destino.pitch);
        for (uint32_t k = 0; k < kLadoBloqueDXT && x0 + k < destino.ancho; k++) {
            // The lowest two bits belong to the leftmost pixel: index byte 0xE4 gives colours 0,
            // 1, 2, 3 from left to right.
            const TColorDXT& c = colores[(indices >> (2 * k)) & 3];
            // Multiplying by 17 spreads 4 bits over the full range: 0 stays 0, 8 becomes 136 and
            // 15 becomes 255.
            const uint32_t alfa = ((alfas >> (4 * k)) & 15) * 17;
            const uint32_t pixel = alfa << 24 | c.r << 16 | c.g << 8 | c.b;
            std::memcpy(salida + size_t(x0 + k) * 4, &pixel, 4);
        }
    }
}

}  // namespace

int32_t DecodificarFrameDXT3(const TSecuenciaDXT& secuencia, int32_t tiempo,
                             const TDestinoPixeles& destino) {
    if (!SecuenciaDXTValida(secuencia)) {
        return 0;
    }
    // Unsigned division keeps the index in range for a negative time too. With 10 frames of 50 ms,
    // time 620 gives 12, then frame 2.
    const uint32_t frame =
        uint32_t(tiempo) / uint32_t(secuencia.duracionFrame) % uint32_t(secuencia.numFrames);
    const uint32_t columnas = uint32_t(secuencia.ancho) / kLadoBloqueDXT;
    const uint32_t filas = uint32_t(secuencia.alto) / kLadoBloqueDXT;
    // A 16-byte block covers 16 pixels, so a frame takes width x height bytes: frame 2 of a 64 x
    // 64 sequence starts at byte 8192.
    const uint8_t* datos =
        secuencia.datos.data() + size_t(frame) * size_t(secuencia.ancho) * size_t(secuencia.alto);
    for (uint32_t fila = 0; fila < filas; fila++) {
        for (uint32_t columna = 0; columna < columnas; columna++) {
            const uint8_t* bloque = datos + (size_t(fila) * columnas + columna) * kBytesBloqueDXT3;
            DecodificarBloque(bloque, columna * kLadoBloqueDXT, fila * kLadoBloqueDXT, destino);
        }
    }
    return int32_t(frame);
}

int CImagenAnimadaDXT::Init(const TSecuenciaDXT* nuevaSecuencia, CRenderDevice* nuevoRenderDevice,
                            plat::GfxSystem* nuevoDirectDraw) {
    End();
    if (nuevaSecuencia == nullptr || !SecuenciaDXTValida(*nuevaSecuencia) ||
        nuevoRenderDevice == nullptr) {
        return 1;
    }
    secuencia = nuevaSecuencia;
    renderDevice = nuevoRenderDevice;
    directDraw = nuevoDirectDraw;
    desplazamiento = 0;
    tiempo = 0;
    if (CrearTextura() != 0 || renderDevice->RegistrarRecurso(this) != 0) {
        // End does nothing while iniciado is false, so a texture left by a refused registration
        // has to be released here.
        textura.Liberar();
        return 1;
    }
    iniciado = true;
    return 0;
}

void CImagenAnimadaDXT::End() {
    if (!iniciado) {
        return;
    }
    renderDevice->QuitarRecurso(this);
    textura.Liberar();
    iniciado = false;
}

int CImagenAnimadaDXT::CrearTextura() {
    // The creator is needed only for this call; the texture stays in the member after it ends.
    CCreadorTexturas creador;
    if (creador.Init(renderDevice, directDraw) != 0) {
        return 1;
    }
    const int creada = creador.CrearTextura(uint32_t(secuencia->ancho), uint32_t(secuencia->alto),
                                            true, true, false, &textura, 0, 1);
    creador.End();
    return creada;
}

// Leaves iniciado and the clock alone, so the player stays registered and Restaurar can make the
// texture again.
void CImagenAnimadaDXT::Liberar() {
    textura.Liberar();
}

int32_t CImagenAnimadaDXT::Restaurar(CRenderDevice& nuevoRenderDevice, plat::GfxSystem& sistema) {
    renderDevice = &nuevoRenderDevice;
    directDraw = &sistema;
    return CrearTextura();
}

int32_t CImagenAnimadaDXT::DarPasosPorSegundo() const {
    const TParametrosMotor* parametros =
        renderDevice ? renderDevice->DarParametrosTiempo() : nullptr;
    // A zero rate would make the tick length a division by zero.
    return parametros && parametros->pasosPorSegundo > 0 ? parametros->pasosPorSegundo
                                                         : TParametrosMotor{}.pasosPorSegundo;
}

void CImagenAnimadaDXT::PonerTiempoEnPasos(int32_t n) {
    tiempo = n * DarPasosPorSegundo();
}

void CImagenAnimadaDXT::Tick() {
    // Millisecond clocks wrap like unsigned counters.
    tiempo = int32_t(uint32_t(tiempo) + uint32_t(DarDuracionTick()));
}

void CImagenAnimadaDXT::Actualizar(float fraccion) {
    if (!iniciado || textura.Bloquear() != 0) {
        return;
    }
    // The moment runs from the previous tick to the current one. At 15 steps per second a tick is
    // 66 ms: time 660 and fraction 0.5 give offset 33 and moment 627.
    const int32_t paso = DarDuracionTick();
    desplazamiento = int32_t(float(paso) * fraccion);
    TDestinoPixeles destino;
    int32_t bits = 0;
    // The lock has succeeded by now, so the unlock below runs even when the pixels cannot be had.
    if (textura.DarPixels(&destino.pixeles, &destino.pitch, &bits, 0) == 0) {
        destino.ancho = textura.DarAncho();
        destino.alto = textura.DarAlto();
        const uint32_t momento = uint32_t(tiempo) + uint32_t(desplazamiento) - uint32_t(paso);
        DecodificarFrameDXT3(*secuencia, int32_t(momento), destino);
    }
    (void)textura.Desbloquear();  // a failed upload shows the previous frame
}

void CImagenAnimadaDXT::Dibujar(CRenderContext* contexto, int32_t x, int32_t y, uint32_t color) {
    if (iniciado) {
        contexto->DibujarTextura(float(x), float(y), &textura, color, kFlagsPorDefecto);
    }
}
