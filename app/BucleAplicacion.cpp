/*
 * Paces the application by millisecond clocks. Each frame takes one reading, ahora, and the ticks
 * and the steps move their own clocks towards it in fixed lengths, until less than one length is
 * left or a limit stops them. The time left over becomes the interpolation fractions for drawing.
 * The clocks live in the object, while the published times, the resynchronisation request and the
 * limits are globals that the free functions reach from outside the loop. Preparar has to come
 * before the first Iterar, or the zeroed clocks would count as a long delay.
 */
#include "app/BucleAplicacion.h"

#include <algorithm>

#include "app/Aplicacion.h"
#include "app/GestorCursores.h"
#include "app/ModoAplicacion.h"
#include "app/Temporizador.h"
#include "app/Ventana.h"
#include "base/ModoFPU.h"
#include "platform/Window.h"
#include "render/device/DisplayDevice.h"
#include "sound/SoundDevice.h"

namespace {

uint32_t g_tiempoPaso = 0;
uint32_t g_tiempoFrame = 0;
// Cleared by Iterar or by TomarResincronizacion, whichever comes first.
bool g_resincronizar = false;
bool g_descartarRetraso = true;
int32_t g_limiteInferior = 10;
int32_t g_limiteSuperior = 1;

// The wait before the volumes are put right again after the application regains focus.
constexpr uint32_t kEsperaRestaurarVolumenes = 500;
// The inverse of kDuracionTick, to be changed together with it: 33 ms after a tick gives 0.5.
constexpr float kInversaTick = 0.015151516f;

bool NonStop() {
    return (DarOpcionesAplicacion() & kOpcionNonStop) != 0;
}

// Elapsed time over a length, as a fraction no larger than 1.
float Fraccion(uint32_t transcurrido, float factor) {
    return std::min(float(transcurrido) * factor, 1.0f);
}

// Keeps the mouse inside the drawable area and tells the cursor manager where it is.
void LimitarRaton() {
    CVentana* ventana = DarVentana();
    int x = 0;
    int y = 0;
    plat::GetCursorPosition(x, y);
    bool limitado = false;
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (x > ventana->DarAncho()) {
        x = ventana->DarAncho();
        limitado = true;
    }
    if (y > ventana->DarAlto()) {
        y = ventana->DarAlto();
        limitado = true;
    }
    CGestorCursores* cursores = DarGestorCursores();
    if (cursores->SigueRaton()) {
        cursores->PonerPosicion(x, y);
    }
    const CDisplayDevice* dispositivo = DarDisplayDevice();
    // The system pointer is pushed back only in full screen; in a window it stays free to leave.
    if (limitado && dispositivo != nullptr && !dispositivo->IsInactivo() &&
        !dispositivo->IsVentana() && !ventana->EstaMinimizada()) {
        plat::SetCursorPosition(x, y);
    }
}

// Whether the display device can draw this frame; a device that stays dead is the window's
// problem. Without a device every frame is drawable.
bool DispositivoUsable() {
    CDisplayDevice* dispositivo = DarDisplayDevice();
    if (dispositivo == nullptr) {
        return true;
    }
    if (dispositivo->ComprobarDispositivo() == 0) {
        return true;
    }
    if (dispositivo->IsMuerto()) {
        DarVentana()->FalloRestauracion();
    }
    return false;
}

}  // namespace

uint32_t CBucleAplicacion::LeerReloj(uint32_t esperaMinima) const {
    return DarTemporizador()->Leer(!GrabandoPartida(), esperaMinima);
}

void CBucleAplicacion::Preparar() {
    limitePasos_ = g_limiteSuperior;
    framesTranquilos_ = 0;
    const uint32_t t = LeerReloj(0);
    // One reading for all four clocks, so the first frame starts without a backlog.
    relojPasos_ = relojTicks_ = referenciaTick_ = ultimoPasoContado_ = t;
    AjustarModoFPU();
    EjecutarPasoLogico(LeerReloj(0));
}

void CBucleAplicacion::EjecutarTicks(uint32_t ahora) {
    int32_t ticks = 0;
    // The unsigned difference stays right when the millisecond counter wraps past zero.
    while (ahora - relojTicks_ >= kDuracionTick && ticks < kMaxTicksFrame) {
        if (CModoAplicacion* modo = DarModoAplicacion()) {
            modo->ActualizarTick(relojTicks_);
        }
        relojTicks_ += kDuracionTick;
        referenciaTick_ = relojTicks_;
        ++ticks;
    }
    // After a 1000 ms delay ten ticks cover 660 ms and the other 340 are dropped. referenciaTick_
    // stays at the last tick run, so the tick fraction of this frame is capped at 1.
    if (g_descartarRetraso && ticks == kMaxTicksFrame) {
        relojTicks_ = ahora;
    }
}

bool CBucleAplicacion::EjecutarPasos(uint32_t ahora, bool& segundaPasada) {
    const uint32_t duracion = uint32_t(DarTemporizador()->DarDuracionPaso());
    segundaPasada = false;
    if (ahora - relojPasos_ < duracion) {
        return false;
    }
    int32_t pasos = 0;
    do {
        // Set as soon as a second step is due, even if the limit then refuses it. With limit 1 and
        // 66 ms steps, a delay of 140 ms runs one step, leaves 74 and returns true with
        // segundaPasada set; a delay of 70 leaves 4 and returns false.
        segundaPasada = pasos >= 1;
        if (pasos >= limitePasos_) {
            return true;
        }
        // Only a request of the step itself cuts the frame short; one already pending (from a
        // tick) is the next frame's.
        const bool pedidaAntes = g_resincronizar;
        const bool cuenta = EjecutarPasoLogico(relojPasos_);
        if (g_resincronizar && !pedidaAntes) {
            // With the clock at ahora the loop condition fails and no further step runs. The
            // request stays set, so the next Iterar resynchronises too.
            relojPasos_ = relojTicks_ = ahora;
        } else {
            relojPasos_ += duracion;
        }
        g_tiempoPaso = relojPasos_;
        if (cuenta) {
            // Taken after the clock has advanced, so DibujarFrame measures from the end of the
            // last step the mode counted.
            ultimoPasoContado_ = relojPasos_;
        }
        ++pasos;
    } while (ahora - relojPasos_ >= duracion);
    return false;
}

// Falls by one in a frame where a second step was due and rises by one on the eleventh quiet frame
// in a row. The new value applies from the next frame.
void CBucleAplicacion::AdaptarLimite(bool segundaPasada) {
    if (segundaPasada) {
        framesTranquilos_ = 0;
        if (limitePasos_ > g_limiteInferior) {
            --limitePasos_;
        }
    } else if (++framesTranquilos_ > kFramesTranquilos && limitePasos_ < g_limiteSuperior) {
        framesTranquilos_ = 0;
        ++limitePasos_;
    }
}

void CBucleAplicacion::DibujarFrame() {
    if (DarVentana()->EstaMinimizada() || !DispositivoUsable()) {
        return;
    }
    CModoAplicacion* modo = DarModoAplicacion();
    if (modo == nullptr) {
        return;
    }
    const float duracion = float(DarTemporizador()->DarDuracionPaso());
    modo->InterpolarTick(Fraccion(LeerReloj(0) - referenciaTick_, kInversaTick));
    // With 66 ms steps, 33 ms after the last counted step gives 0.5; later than a full step stays
    // at 1.
    modo->Interpolar(Fraccion(LeerReloj(0) - ultimoPasoContado_, 1.0f / duracion));
    modo->Render();
}

bool CBucleAplicacion::Iterar() {
    // Comes first, so that the whole frame works with the new mode.
    RealizarCambioModo();
    CTemporizador* temporizador = DarTemporizador();
    if (GrabandoPartida()) {
        temporizador->AvanzarRelojFijo();
    }
    const uint32_t duracion = uint32_t(temporizador->DarDuracionPaso());
    const uint32_t ahora = LeerReloj(NonStop() ? 0 : kEsperaMinimaFrame);
    temporizador->MarcarInicioFrame();

    const bool resincronizado = g_resincronizar;
    if (resincronizado) {
        // Cleared before the ticks and steps, so a request made during them survives for the next
        // frame.
        g_resincronizar = false;
        // Leaves a backlog of exactly one step, whatever the real delay was.
        relojPasos_ = relojTicks_ = ahora - duracion;
    }
    g_tiempoPaso = relojPasos_;
    g_tiempoFrame = ahora;
    if (NonStop()) {
        // Every NonStop frame gets one step in the same way, however little time has passed.
        relojPasos_ = relojTicks_ = ahora - duracion;
    }

    EjecutarTicks(ahora);
    bool segundaPasada = false;
    // The loop does not move the step clock here: the mode receives its address. Without a mode,
    // or with the switch off, the backlog carries over to the next frame.
    if (EjecutarPasos(ahora, segundaPasada) && g_descartarRetraso) {
        if (CModoAplicacion* modo = DarModoAplicacion()) {
            modo->DescartarRetraso(&relojPasos_, &ahora);
        }
    }
    AdaptarLimite(segundaPasada);
    LimitarRaton();
    DibujarFrame();

    CModoAplicacion* modo = DarModoAplicacion();
    // Messages are pumped without a mode too, or the quit message could not end BucleAplicacion.
    const bool salir = modo != nullptr ? modo->ProcesarMensajes() : ProcesarMensajes();
    if (resincronizado) {
        // The time this frame spent on steps and drawing is not owed to the next one.
        relojPasos_ = relojTicks_ = LeerReloj(0);
    }
    return salir;
}

void BucleAplicacion() {
    CBucleAplicacion bucle;
    bucle.Preparar();
    while (!bucle.Iterar()) {
    }
}

bool EjecutarPasoLogico(uint32_t tiempo) {
    CModoAplicacion* modo = DarModoAplicacion();
    const bool cuenta = modo != nullptr && modo->Actualizar(tiempo);
    if (TomarPeticionRestaurarVolumenes()) {
        DarTemporizador()->DarReloj()->Dormir(kEsperaRestaurarVolumenes);
        if (CSoundDevice* sonido = DarSoundDevice()) {
            sonido->RestaurarVolumenesCorrectos();
        }
    }
    DarGestorCursores()->ContarTooltip();
    return cuenta;
}

uint32_t DarTiempoPaso() {
    return g_tiempoPaso;
}

uint32_t DarTiempoFrame() {
    return g_tiempoFrame;
}

// Changes only the published copy; relojPasos_ keeps its value, and the next frame or step
// publishes over it.
void IgualarTiempoPaso() {
    g_tiempoPaso = g_tiempoFrame;
}

void PedirResincronizacion() {
    g_resincronizar = true;
}

// A caller that takes the request before Iterar sees it keeps the loop from resynchronising.
bool TomarResincronizacion() {
    const bool pedida = g_resincronizar;
    g_resincronizar = false;
    return pedida;
}

void PonerDescartarRetraso(bool descartar) {
    g_descartarRetraso = descartar;
}

bool DarDescartarRetraso() {
    return g_descartarRetraso;
}

// A running loop keeps its current limit, which AdaptarLimite then moves one at a time.
void PonerLimitesPasos(int32_t inferior, int32_t superior) {
    g_limiteInferior = inferior;
    g_limiteSuperior = superior;
}

int32_t DarLimiteInferiorPasos() {
    return g_limiteInferior;
}

int32_t DarLimiteSuperiorPasos() {
    return g_limiteSuperior;
}
