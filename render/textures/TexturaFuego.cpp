/*
 * Runs the fire as a chain of passes over shared buffers: noise and cold spots shape the source
 * row, the heat moves up one row into a second buffer, and the visible rows are coloured through
 * the palette and uploaded. Init has to succeed before a step does anything, and the noise tables
 * need to be built before it, since a cooling map made without them is flat. The order of the
 * passes matters, because each one works on what the one before it left.
 */
#include "render/textures/TexturaFuego.h"

#include <algorithm>
#include <cstring>

#include "base/Fichero.h"
#include "render/AleatorioPresentacion.h"
#include "render/draw/RenderContext.h"
#include "render/textures/CreadorTexturas.h"
#include "render/textures/RuidoGradiente.h"

namespace {

constexpr size_t kBytesPaleta = 256 * 3;
constexpr int32_t kCalorFuente = 200;
constexpr float kVariacionFuente = 27.5f;
constexpr float kEscalaFuenteX = 0.0625f;
constexpr float kEscalaFuenteTiempo = 0.1f;
constexpr float kEscalaEnfriamiento = 0.01f;
constexpr float kMaxEnfriamiento = 8.0f;
constexpr int32_t kAnchoMinimoPunto = 3;
constexpr float kVariacionAnchoPunto = 8.0f;
// Both masks wrap an index with a bitwise AND, so the width and the number of visible rows must
// stay powers of two.
constexpr int32_t kMascaraColumna = CTexturaFuego::kAncho - 1;
constexpr int32_t kMascaraEnfriamiento = CTexturaFuego::kFilasVisibles - 1;
constexpr float kXDebug = 300.0f, kYDebug = 300.0f, kLadoDebug = 128.0f;

// A draw of presentation's generator scaled to [0, escala].
int32_t Sorteo(float escala) {
    // The cast drops the fraction: with a scale of 8, a draw of 0.99 gives 7, and only a draw of 1
    // gives 8.
    return static_cast<int32_t>(AleatorioPresentacion01() * escala);
}

}  // namespace

int CTexturaFuego::Init(CRenderDevice* renderDevice, plat::GfxSystem* directDraw) {
    End();
    if (CrearTextura(renderDevice, directDraw) != 0) {
        return 1;
    }
    if (LeerPaleta() != 0) {
        // End releases nothing while iniciado is false, so this path has to give the texture back
        // itself.
        textura.Liberar();
        return 1;
    }
    std::memset(calorA, 0, sizeof(calorA));
    // Propagar never writes this buffer's last row, nor the edge columns above the copied source
    // row, so the zeros set here stay there.
    std::memset(calorB, 0, sizeof(calorB));
    std::memset(filaSubida, 0, sizeof(filaSubida));
    ConstruirMapaEnfriamiento();
    std::memset(fuente, 0, sizeof(fuente));
    numPuntos = 0;
    contador = 0;
    desplazamiento = 0;
    contadorDebug = 0;
    iniciado = true;
    return 0;
}

void CTexturaFuego::End() {
    if (iniciado) {
        textura.Liberar();
        iniciado = false;
    }
}

int CTexturaFuego::CrearTextura(CRenderDevice* renderDevice, plat::GfxSystem* directDraw) {
    CCreadorTexturas creador;
    if (creador.Init(renderDevice, directDraw) != 0) {
        return 1;
    }
    const int creada =
        creador.CrearTextura(kAncho, kFilasVisibles, true, true, false, &textura, 0, 1);
    creador.End();
    return creada;
}

int CTexturaFuego::LeerPaleta() {
    CFichero* fichero = AbrirFichero(kFicheroPaletaFuego, FICHERO_LECTURA_BINARIA);
    if (fichero == nullptr) {
        return 1;
    }
    uint8_t bytes[kBytesPaleta];
    const size_t leidos = fichero->Leer(bytes, 1, kBytesPaleta);
    CerrarFichero(fichero);
    if (leidos != kBytesPaleta) {
        return 1;
    }
    // The file lists the hottest colour first; the alpha is the colour's brightness, so the cold
    // end fades out.
    for (size_t k = 0; k < 256; k++) {
        const uint32_t r = bytes[3 * k], g = bytes[3 * k + 1], b = bytes[3 * k + 2];
        // The index is reversed so that a higher heat finds a hotter colour. An entry of 255, 128,
        // 0 has a mean of 127 and becomes 0x7FFF8000.
        paleta[255 - k] = ((r + g + b) / 3) << 24 | r << 16 | g << 8 | b;
    }
    return 0;
}

void CTexturaFuego::ConstruirMapaEnfriamiento() {
    for (uint32_t i = 0; i < kFilasVisibles; i++) {
        for (uint32_t j = 0; j < kAncho; j++) {
            const float ruido =
                CRuidoGradiente::Ruido2(static_cast<float>(j) * kEscalaEnfriamiento,
                                        static_cast<float>(i) * kEscalaEnfriamiento);
            // Noise from -1 to 1 becomes a loss of 0 to 8 heat units per step: noise 0 gives 4,
            // noise 0.5 gives 6.
            enfriamiento[i][j] = static_cast<uint8_t>((ruido * 0.5f + 0.5f) * kMaxEnfriamiento);
        }
    }
}

void CTexturaFuego::Actualizar(uint32_t milisegundos) {
    if (!iniciado || !textura.EstaUsada()) {
        return;
    }
    CalentarFuente(milisegundos);
    MoverPuntosFrios();
    EnfriarPuntos();
    Propagar();
    Subir();
    // Cleared even when the upload failed, so the next step waits until the texture is marked as
    // used again.
    textura.QuitarUsada();
}

void CTexturaFuego::CalentarFuente(uint32_t milisegundos) {
    const float tiempo = static_cast<float>(milisegundos) * kEscalaFuenteTiempo;
    for (uint32_t i = 0; i < kAncho; i++) {
        const float ruido = CRuidoGradiente::Ruido2(static_cast<float>(i) * kEscalaFuenteX, tiempo);
        // Noise from -1 to 1 gives a heat of 200 to 255, which just fits the byte; noise 0 gives
        // 227.
        fuente[i] = static_cast<uint8_t>(kCalorFuente +
                                         static_cast<int32_t>(kVariacionFuente * (ruido + 1.0f)));
    }
}

void CTexturaFuego::MoverPuntosFrios() {
    // The count passes ten on the eleventh call, so a new fire burns its first ten steps without
    // cold spots.
    if (++contador <= kPeriodoPuntos) {
        return;
    }
    numPuntos = 2;
    for (int32_t p = 0; p < numPuntos; p++) {
        columnasPuntos[p] = Sorteo(static_cast<float>(kMascaraColumna));
    }
    contador = 0;
}

void CTexturaFuego::EnfriarPuntos() {
    for (int32_t p = 0; p < numPuntos; p++) {
        // The width, 3 to 11 columns, is drawn again each step while the column stays put, so a
        // spot flickers in place.
        const int32_t ancho = kAnchoMinimoPunto + Sorteo(kVariacionAnchoPunto);
        anchosPuntos[p] = ancho;
        const int32_t columna = columnasPuntos[p];
        for (int32_t j = 0; j < ancho; j++) {
            // The mask wraps a spot across the row's ends: column 1 with width 5 clears columns
            // 127, 0, 1, 2 and 3.
            fuente[(columna + j - ancho / 2) & kMascaraColumna] = 0;
        }
        fuente[columna] = 0;
    }
}

void CTexturaFuego::Propagar() {
    // The copy that ends each step leaves this row zero, so the source has to be put back before
    // the neighbours are read.
    std::memcpy(calorA[kFilas - 1], fuente, kAncho);
    // Each cell takes the mean of its four neighbours one row lower, so the fire rises; the edge
    // columns stay as they are.
    for (uint32_t i = 1; i < kFilas - 1; i++) {
        // The map moves up one row per step, as the heat does, so rising heat keeps meeting the
        // same map row.
        const uint8_t* frio = enfriamiento[(i + desplazamiento) & kMascaraEnfriamiento];
        for (uint32_t j = 1; j < kAncho - 1; j++) {
            const int32_t media =
                (calorA[i + 1][j] + calorA[i - 1][j] + calorA[i][j - 1] + calorA[i][j + 1]) >> 2;
            // Neighbours adding up to 760 give 190, and a loss of 4 leaves 186. Without the floor
            // at 0, a mean of 5 less 8 would wrap to 253 in the byte.
            calorB[i - 1][j] = static_cast<uint8_t>(std::max(0, media - frio[j]));
        }
    }
    std::memcpy(calorB[kFilas - 2], calorA[kFilas - 1], kAncho);
    desplazamiento = (desplazamiento + 1) & kMascaraEnfriamiento;
    std::memcpy(calorA, calorB, sizeof(calorA));
}

void CTexturaFuego::Subir() {
    if (textura.BloquearNiveles() != 0) {
        return;
    }
    // The 15 rows nearest the source are left out, so the picture starts where the flames have
    // already taken shape.
    for (uint32_t fila = 0; fila < kFilasVisibles; fila++) {
        for (uint32_t k = 0; k < kAncho; k++) {
            filaSubida[k] = paleta[calorB[fila][k]];
        }
        (void)textura.EscribirLinea32(filaSubida, fila, 0);  // a row the texture lacks is skipped
    }
    (void)textura.DesbloquearNiveles();  // a failed upload shows the previous step
}

void CTexturaFuego::DibujarDebug(CRenderContext* contexto) {
    // The counter stands in for milliseconds, so the source noise moves on by 0.1 per call
    // whatever the real time.
    Actualizar(++contadorDebug);
    contexto->DibujarImagen(kXDebug, kYDebug, kLadoDebug, kLadoDebug, &textura, 0xFFFFFFFF,
                            kFlagsPorDefecto);
}
