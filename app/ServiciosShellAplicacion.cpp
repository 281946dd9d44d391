/*
 * Answers the interface and the menus by reaching the shell's window, settings, timer, sound
 * manager and current mode on each call. Most methods only forward; the rest cover a window not
 * yet created, a missing sound manager or a missing mode, and then do nothing or give a neutral
 * answer. The only state kept here is the reactivation flag, raised by PonerReactivada and taken
 * by TomarReactivacion.
 */
#include "app/ServiciosShellAplicacion.h"

#include "app/Aplicacion.h"
#include "app/BucleAplicacion.h"
#include "app/ColoresJugador.h"
#include "app/GestorSonidosJuego.h"
#include "app/ModoAplicacion.h"
#include "app/Videos.h"
#include "base/Lista.h"
#include "app/Temporizador.h"
#include "app/Ventana.h"
#include "frontend/Configuracion.h"

int32_t CServiciosShellAplicacion::DarAnchoVentana() const {
    return DarVentana()->DarAncho();
}

int32_t CServiciosShellAplicacion::DarAltoVentana() const {
    return DarVentana()->DarAlto();
}

bool CServiciosShellAplicacion::EnVentana() const {
    return !DarConfiguracion()->GAMEFS;
}

bool CServiciosShellAplicacion::AplicacionActiva() const {
    SDL_Window* handle = DarVentana()->DarHandle();
    // Active means holding the keyboard focus: a visible window without it gives false, and so
    // does a null handle, tested first.
    return handle != nullptr && (SDL_GetWindowFlags(handle) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

uint32_t CServiciosShellAplicacion::DarOpciones() const {
    return DarOpcionesAplicacion();
}

void CServiciosShellAplicacion::DarPosicionCursor(int32_t* x, int32_t* y) const {
    // Starting at 0 gives the caller the position 0, 0 when there is no window, as both outputs
    // are written in either case.
    int px = 0;
    int py = 0;
    if (DarVentana()->EstaCreada()) plat::GetCursorPosition(px, py);
    *x = px;
    *y = py;
}

bool CServiciosShellAplicacion::MoverCursor(int32_t x, int32_t y) {
    // False covers both no window, where the warp is not tried, and a warp that failed.
    return DarVentana()->EstaCreada() && plat::WarpCursor(x, y);
}

uint32_t CServiciosShellAplicacion::DarTiempoJuego() const {
    // Asks the clock itself and not the timer's Leer, so neither its fixed reading nor its minimum
    // wait applies.
    return DarTemporizador()->DarReloj()->DarTicks();
}

uint32_t CServiciosShellAplicacion::DarTiempoFrame() const {
    // Without the :: the name would find this method and recurse.
    return ::DarTiempoFrame();
}

void CServiciosShellAplicacion::PonerLimitesPasos(int32_t inferior, int32_t superior) {
    ::PonerLimitesPasos(inferior, superior);
}

uint32_t CServiciosShellAplicacion::DarColorJugador(int32_t indice) const {
    return ::DarColorJugador(indice);
}

void CServiciosShellAplicacion::PonerPausaSonido(bool pausa) {
    if (CGestorSonidosJuego* sonidos = DarGestorSonidosJuego()) sonidos->PonerPausaAplicacion(pausa);
}

void CServiciosShellAplicacion::CambiarModoAplicacion(int32_t tipo) {
    ::CambiarModoAplicacion(tipo);
}

void CServiciosShellAplicacion::PonerDescartarRetraso(bool descartar) {
    ::PonerDescartarRetraso(descartar);
}

void CServiciosShellAplicacion::SalirAplicacion() {
    ::SalirAplicacion();
}

bool CServiciosShellAplicacion::PonerResolucion(int32_t ancho, int32_t alto,
                                                bool pantallaCompleta, bool cambiarModo,
                                                int32_t bpp) {
    CVentana* ventana = DarVentana();
    // The window is tested first, so a mode change is tried only on a created one.
    return ventana->EstaCreada() &&
           ventana->CambiarModoPantalla(ancho, alto, pantallaCompleta, cambiarModo, bpp);
}

void CServiciosShellAplicacion::ProcesarMensajesModo() {
    CModoAplicacion* modo = DarModoAplicacion();
    // A quit met by this early pump is posted again for the main loop to see.
    if (modo != nullptr && modo->ProcesarMensajes()) {
        ::SalirAplicacion();
    }
}

void CServiciosShellAplicacion::PonerReceptorVentana(CReceptorEventos* receptor) {
    DarVentana()->PonerReceptor(receptor);
}

void CServiciosShellAplicacion::ReproducirVideos(const char* const* ficheros,
                                                 int32_t numFicheros) {
    // The list takes the pointers, not copies of the texts, so the strings must stay valid while
    // it is in use. With numFicheros at 0 it is passed on empty.
    CLista<const char*> lista;
    for (int32_t i = 0; i < numFicheros; i++) {
        lista.Anyadir(ficheros[i]);
    }
    static_cast<void>(::ReproducirVideos(&lista, true));
}

void CServiciosShellAplicacion::DispositivoPerdido() {
    DarVentana()->FalloRestauracion();
}

bool CServiciosShellAplicacion::TomarReactivacion() {
    // Read before it is cleared: two PonerReactivada calls followed by two calls here give true,
    // then false.
    const bool antes = reactivada;
    reactivada = false;
    return antes;
}

void CServiciosShellAplicacion::PonerDuracionPaso(int32_t milisegundos) {
    DarTemporizador()->PonerDuracionPaso(milisegundos);
}

CServiciosShellAplicacion* DarServiciosShellAplicacion() {
    static CServiciosShellAplicacion servicios;
    return &servicios;
}
