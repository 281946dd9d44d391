/*
 * Keeps an OpenGL context on a window it borrows and runs each frame through BeginScene, EndScene
 * and Presentar. A null ventana_ means the device is not started; a window with a null contexto_
 * means it runs without GL, and the frame calls then succeed without drawing. Mode changes are
 * made at once by CambiarModo, or stored by PedirCambioModo until Presentar has shown the current
 * frame.
 */
#include "render/DisplayDevice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cstring>

#include "platform/Window.h"
#include "render/GestorTexturas.h"

namespace {

// SDL's "dummy" video driver has windows but no GL.
bool PantallaSinGL() {
    // The driver name is null while SDL's video is not initialised; that does not count as
    // headless.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "dummy") == 0;
}

}  // namespace

CDisplayDevice::~CDisplayDevice() {
    End();
}

int32_t CDisplayDevice::Init(plat::Window* ventana, const TDispositivoElegido& eleccion,
                             int32_t opcionInicio, int32_t /*valor*/) {
    // A repeated Init first drops the earlier context and window.
    End();
    if (ventana == nullptr || ventana->Handle() == nullptr) {
        return 1;
    }
    if (!PantallaSinGL()) {
        // SDL reads these attributes when it creates the context, so they must be set before that
        // call.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        contexto_ = SDL_GL_CreateContext(ventana->Handle());
        if (contexto_ == nullptr) {
            // ventana_ is not set yet, so the device still counts as not started.
            return 1;
        }
        // The frame limiter paces the loop; waiting for the vertical blank would add to it.
        SDL_GL_SetSwapInterval(0);
    }
    ventana_ = ventana;
    modo_ = eleccion.modo;
    pantallaCompleta_ = false;
    opcionInicio_ = opcionInicio;
    fallosRestauracion_ = 0;
    cambioPendiente_ = false;
    ventana_->SetClientSize(modo_.ancho, modo_.alto);
    return 0;
}

void CDisplayDevice::End() {
    if (contexto_ != nullptr) {
        // Only the context is destroyed here; the window stays with its owner.
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(contexto_));
        contexto_ = nullptr;
    }
    ventana_ = nullptr;
    cambioPendiente_ = false;
}

int32_t CDisplayDevice::BeginScene() {
    if (ventana_ == nullptr) {
        return 1;
    }
    if (contexto_ != nullptr) {
        // Other code may have made another context current since the last frame. The viewport is
        // also set anew each time, so it follows a resized window.
        SDL_GL_MakeCurrent(ventana_->Handle(), static_cast<SDL_GLContext>(contexto_));
        int ancho = 0;
        int alto = 0;
        SDL_GL_GetDrawableSize(ventana_->Handle(), &ancho, &alto);
        glViewport(0, 0, ancho, alto);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    return 0;
}

void CDisplayDevice::EndScene() {
    if (contexto_ != nullptr) {
        glFlush();
    }
}

int32_t CDisplayDevice::Presentar(bool /*esperar*/) {
    if (ventana_ == nullptr) {
        return 1;
    }
    if (contexto_ != nullptr) {
        SDL_GL_SwapWindow(ventana_->Handle());
    }
    // The change waits until after the swap, so the finished frame is shown in the mode it was
    // drawn for.
    if (cambioPendiente_) {
        cambioPendiente_ = false;
        CambiarModo(modoPendiente_.ancho, modoPendiente_.alto, modoPendiente_.bpp,
                    pantallaCompletaPendiente_);
    }
    return 0;
}

void CDisplayDevice::DibujarFrameVacio() {
    if (BeginScene() == 0) {
        EndScene();
        // A frame that cannot be shown is lost; the next one tries again.
        static_cast<void>(Presentar(false));
    }
}

void CDisplayDevice::ComprobarTamanoVentana() {
    if (ventana_ == nullptr || pantallaCompleta_) {
        return;
    }
    int ancho = 0;
    int alto = 0;
    ventana_->ClientSize(ancho, alto);
    // A size of zero is ignored and the last usable one stays in the mode.
    if (ancho > 0 && alto > 0) {
        modo_.ancho = ancho;
        modo_.alto = alto;
    }
}

int32_t CDisplayDevice::ComprobarPerdido() {
    if (ventana_ != nullptr) {
        return 0;
    }
    // The count grows with each failed test; a successful one does not reset it, while Init does.
    ++fallosRestauracion_;
    return 1;
}

bool CDisplayDevice::ModoIgual(int32_t ancho, int32_t alto, int32_t bpp,
                               bool pantallaCompleta) const {
    return modo_.ancho == ancho && modo_.alto == alto && modo_.bpp == bpp &&
           pantallaCompleta_ == pantallaCompleta;
}

void CDisplayDevice::CambiarModo(int32_t ancho, int32_t alto, int32_t bpp,
                                 bool pantallaCompleta) {
    if (ventana_ == nullptr || ModoIgual(ancho, alto, bpp, pantallaCompleta)) {
        return;
    }
    // Full screen is left before the client size is set and entered after it, so the size is
    // applied to a normal window. The colour depth is only recorded.
    if (pantallaCompleta_ && !pantallaCompleta) {
        ventana_->SetFullScreen(false);
    }
    ventana_->SetClientSize(ancho, alto);
    if (pantallaCompleta) {
        ventana_->SetFullScreen(true);
    }
    modo_ = TModoPantalla{ancho, alto, bpp};
    pantallaCompleta_ = pantallaCompleta;
}

void CDisplayDevice::PedirCambioModo(int32_t ancho, int32_t alto, int32_t bpp,
                                     bool pantallaCompleta) {
    // Asking for the mode already in use cancels a waiting request: at 800x600, asking for
    // 1024x768 and then 800x600 before Presentar changes nothing. Otherwise the latest request
    // replaces the one before.
    if (ModoIgual(ancho, alto, bpp, pantallaCompleta)) {
        cambioPendiente_ = false;
        return;
    }
    cambioPendiente_ = true;
    modoPendiente_ = TModoPantalla{ancho, alto, bpp};
    pantallaCompletaPendiente_ = pantallaCompleta;
}

CGestorTexturas* CDisplayDevice::DarGestorTexturas() const {
    // The leading colons pick the global function; without them the method would call itself
    // without end.
    return ::DarGestorTexturas();
}
