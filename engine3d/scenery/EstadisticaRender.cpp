/*
 * Measures the frame rate and frame times and draws them as an overlay through an output
 * interface. Dibujar is the per-frame path: it updates the rate, prints it, records the frame time
 * and then draws the graph and the option lines, so the graph already includes the current frame.
 * DibujarEnContexto collects the options from the context's devices, reads the platform clock and
 * calls Dibujar with an adapter over the same context. Frame times sit in a ring that recording
 * fills and the graph reads; the displayed scale is renewed while drawing the graph.
 */
#include "engine3d/scenery/EstadisticaRender.h"

#include <cstdio>

#include "engine3d/models/ContadorPoligonos.h"
#include "platform/Time.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDevice.h"
#include "render/draw/RenderContext.h"

namespace {

// Serves both as the mark of an unfilled slot and as the starting minimum, which the first
// measured time can only lower or equal.
constexpr uint32_t kSinTiempo = 0xFFFFFFFFu;
constexpr uint32_t kColorFPS = 0xFFFF00FF;
constexpr uint32_t kColorGrafica = 0xFF0000FF;
constexpr uint32_t kColorOpciones = 0xFF00FFFF;
constexpr uint32_t kMuestrasEscala = 200;
constexpr int32_t kAltoGrafica = 100;
constexpr int32_t kYPoligonos = 400;
constexpr int32_t kYOpciones = 410;
constexpr int32_t kEntreLineas = 10;

std::string Formato(const char* formato, uint32_t a, uint32_t b = 0) {
    char texto[128];
    std::snprintf(texto, sizeof(texto), formato, a, b);
    return texto;
}

const char* NombreSubpixel(int32_t modo) {
    switch (modo) {
        case kSubpixelDX: return "Subpixel DX";
        case kSubpixelOpenGL: return "Subpixel OpenGL";
        case kSubpixelFSAA: return "Subpixel FSAA";
        default: return "Desconocido";
    }
}

}  // namespace

CEstadisticaRender::CEstadisticaRender() { tiempos.fill(kSinTiempo); }

// Assigning a fresh object also returns the counters and the scale to their start, so the next
// GuardarTiempo treats its frame as the first.
void CEstadisticaRender::Reiniciar() { *this = CEstadisticaRender(); }

void CEstadisticaRender::ContarFrame(uint32_t ahora) {
    // Unsigned subtraction stays right when the millisecond counter wraps past zero.
    const uint32_t transcurrido = ahora - ultimaActualizacion;
    if (transcurrido <= 1000) {
        framesContados++;
        return;
    }
    // The early return guarantees a divisor above 1000. For example, 60 counted frames over 1010
    // ms give 60000 / 1010 = 59.
    fps = framesContados * 1000 / transcurrido;
    ultimaActualizacion = ahora;
    framesContados = 0;
}

void CEstadisticaRender::GuardarTiempo(uint32_t ahora) {
    if (tiempos[0] == kSinTiempo) {
        minimo = kSinTiempo;
        maximo = 0;
        muestras = 0;
        // Only marks the slot as used: escritura is still 0, so the next frame overwrites this
        // clock reading with a real interval.
        tiempos[0] = ahora;
        minimoMostrado = 0;
        maximoMostrado = 1000;
    } else {
        const uint32_t tiempo = ahora - anterior;
        tiempos[size_t(escritura)] = tiempo;
        minimo = std::min(minimo, tiempo);
        maximo = std::max(maximo, tiempo);
        // After the step, escritura points at the oldest time once the ring is full, which is
        // where DibujarGrafica starts.
        escritura = (escritura + 1) % kNumTiempos;
        muestras++;
    }
    anterior = ahora;
}

// Screen y grows downwards: time 0 lies at 100 and the displayed maximum at 50. With a maximum of
// 40 ms, a 20 ms frame gives 100 - 100 * 20 / 80 = 75. The caller must rule out a zero maximum.
float CEstadisticaRender::AlturaGrafica(uint32_t tiempo) const {
    return float(kAltoGrafica) - float(kAltoGrafica) * float(tiempo) / (2.0f * float(maximoMostrado));
}

void CEstadisticaRender::DibujarGrafica(ISalidaEstadistica& salida) {
    // A window whose times were all 0 has no scale to draw against.
    if (maximoMostrado != 0) {
        // Joins 100 points with 99 segments, oldest at the left. With escritura at 3, the first
        // segment joins slots 3 and 4 and the last joins slots 1 and 2.
        for (int32_t d = 0; d < kNumTiempos - 1; d++) {
            const int32_t i = (escritura + d) % kNumTiempos;
            const int32_t siguiente = (i + 1) % kNumTiempos;
            salida.Linea(float(d), AlturaGrafica(tiempos[size_t(i)]), float(d + 1),
                         AlturaGrafica(tiempos[size_t(siguiente)]), kColorGrafica);
        }
        salida.Texto(110, int32_t(AlturaGrafica(maximoMostrado)), kColorGrafica,
                     Formato("%d", maximoMostrado));
        salida.Texto(110, int32_t(AlturaGrafica(minimoMostrado)), kColorGrafica,
                     Formato("%d", minimoMostrado));
    }
    // Kept outside the zero test so that a window whose maximum was 0 is still replaced later and
    // the graph can return.
    if (muestras > kMuestrasEscala) {
        minimoMostrado = minimo;
        maximoMostrado = maximo;
        minimo = kSinTiempo;
        maximo = 0;
        muestras = 0;
    }
}

void CEstadisticaRender::Dibujar(ISalidaEstadistica& salida, uint32_t ahora, uint32_t poligonos,
                                 const TOpcionesEstadistica& opciones) {
    ContarFrame(ahora);
    salida.Texto(10, 10, kColorFPS, Formato("FPS: %u", fps));
    GuardarTiempo(ahora);
    // Slots fill in order, so a filled last slot means the whole ring holds intervals.
    if (tiempos[kNumTiempos - 1] != kSinTiempo) {
        DibujarGrafica(salida);
    }
    salida.Texto(0, kYPoligonos, kColorOpciones,
                 Formato("Poligonos/frame %u, Poligonos/seg %u", poligonos, fps * poligonos));
    int32_t y = kYOpciones;
    // Captures y by reference, so an option that is off leaves no gap in the list.
    const auto linea = [&](const char* texto) {
        salida.Texto(0, y, kColorOpciones, texto);
        y += kEntreLineas;
    };
    if (opciones.gestionTexturas) {
        linea("Texture Manage");
    }
    if ((opciones.flagsCalidad & kCalidadTexturasBajas) != 0) {
        linea("LowQuality Textures");
    }
    if ((opciones.flagsCalidad & kCalidadSinMipmap) != 0) {
        linea("No mipmap");
    }
    linea(NombreSubpixel(opciones.modoSubpixel));
    linea(opciones.cursorHardware ? "HWCURSOR" : "SWCURSOR");
    linea(opciones.bltPantallaCompleta ? "BLT_FULLSCREEN" : "FLIP_FULLSCREEN");
}

void CEstadisticaRender::DibujarEnContexto(CRenderContext* contexto, bool cursorHardware) {
    TOpcionesEstadistica opciones;
    opciones.cursorHardware = cursorHardware;
    // A missing device leaves the option defaults in place; the context itself must not be null.
    if (const CRenderDevice* dispositivo = contexto->DarRenderDevice()) {
        opciones.gestionTexturas = dispositivo->DarGestionTexturas();
        opciones.flagsCalidad = dispositivo->DarFlagsCalidad();
        opciones.modoSubpixel = dispositivo->DarModoSubpixel();
    }
    if (const CDisplayDevice* display = contexto->DarDisplayDevice()) {
        opciones.bltPantallaCompleta = display->DarBltPantallaCompleta();
    }
    CSalidaEstadisticaContexto salida(contexto);
    Dibujar(salida, plat::TickCount(), DarPoligonosFrame(), opciones);
}

void CSalidaEstadisticaContexto::Texto(int32_t x, int32_t y, uint32_t color,
                                       const std::string& texto) {
    // Passing the text as an argument keeps a percent sign in it from being read as a format.
    ImprimirTextoDebug(contexto, x, y, color, "%s", texto.c_str());
}

void CSalidaEstadisticaContexto::Linea(float x0, float y0, float x1, float y1, uint32_t color) {
    contexto->DibujarLinea2D(TPuntoPantalla{x0, y0}, TPuntoPantalla{x1, y1}, color);
}
