/*
 * Runs the menus as an application mode: it starts what they draw and listen with, steps their
 * logic and puts their frames on the display. Init goes through IniciarDibujo, the display mode,
 * IniciarMiembros and Conectar in that order, and End takes the same objects down. While the mode
 * runs, Actualizar advances the logic, Interpolar readies camera and context for the frame, and
 * Render draws through DibujarEscena. The display may be null, so the drawing paths test it first;
 * the shell services are used untested and must exist before Init.
 */
#include "frontend/ModoAplicacionMenu.h"

#include <algorithm>
#include <array>
#include <new>

#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"
#include "frontend/Configuracion.h"
#include "frontend/IGestorCursores.h"
#include "frontend/ServiciosShell.h"
#include "gui/GestorPantallas.h"
#include "interface/Camara.h"
#include "render/device/GestorSuperficies.h"
#include "render/draw/RenderContext.h"
#include "render/textures/CacheTexturas.h"
#include "render/textures/LectorImagenes.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderBuffer.h"
#include "render/device/RenderDevice.h"
#include "world/IGestorSonidosJuego.h"

namespace {

// The overlay text is kept scrambled: each byte combined by exclusive-or with its index plus the
// addend.
constexpr uint8_t kSumandoOculto = 0x5A;
constexpr char kTextoClaro[] = "Varnholt 1.0";
// Evaluated at compile time to fill kTextoOculto. The closing zero is left out, so the array holds
// the 12 characters alone.
constexpr auto Ocultar() {
    std::array<uint8_t, sizeof(kTextoClaro) - 1> ocultos{};
    for (size_t i = 0; i < ocultos.size(); ++i) {
        // The key changes with the index: 'V' (0x56) at index 0 is combined with 0x5A and gives
        // 0x0C, 'a' (0x61) at index 1 with 0x5B and gives 0x3A.
        ocultos[i] = uint8_t(uint8_t(kTextoClaro[i]) ^ uint8_t(i + kSumandoOculto));
    }
    return ocultos;
}
constexpr auto kTextoOculto = Ocultar();

constexpr uint32_t kBlanco = 0xFFFFFFFF;

}  // namespace

void CModoAplicacionMenu::DarTextoSuperpuesto(char* buffer, int32_t n) {
    if (buffer == nullptr || n <= 0) {
        return;
    }
    // The smallest of three limits: the caller's room less the closing zero, the overlay buffer's
    // room, and the text itself. With n = 5 the result is "Varn" and its zero; with n = 256 all 12
    // characters fit.
    const size_t cuantos = std::min({size_t(n - 1), size_t(kLongTextoOculto - 1),
                                     kTextoOculto.size()});
    for (size_t i = 0; i < cuantos; ++i) {
        // The same exclusive-or with the same key undoes the scrambling: 0x0C with 0x5A is 'V'
        // again. The addend and the index must match those in Ocultar.
        buffer[i] = char(kTextoOculto[i] ^ uint8_t(i + kSumandoOculto));
    }
    buffer[cuantos] = '\0';
}

// Builds the objects without starting them; that is left to Init. The display is kept as a plain
// pointer and is not deleted here.
CModoAplicacionMenu::CModoAplicacionMenu(CDisplayDevice* dispositivo)
    : display(dispositivo),
      contexto(std::make_unique<CRenderContext>()),
      camara(std::make_unique<CCamara>()),
      superficies(std::make_unique<CGestorSuperficies>()),
      lectorImagenes(std::make_unique<CLectorImagenes>()),
      cacheTexturas(std::make_unique<CCacheTexturas>()) {}

CModoAplicacionMenu::~CModoAplicacionMenu() {
    // Runs while the members still exist, since they are destroyed after this body. For a mode
    // that is not active it comes down to the base class's End.
    End();
}

int32_t CModoAplicacionMenu::Init(int32_t argumento) {
    // A mode that is still running is taken down first, so a second Init starts from ended
    // members.
    End();
    if (CModoAplicacion::Init(argumento) != 0) {
        return 1;
    }
    // The error is held back rather than returned at once, so that the resolution is set and the
    // mode messages are processed before the mode ends.
    const int32_t errorDibujo = IniciarDibujo();
    // The menus' screen size, whatever became of the step before.
    const CConfiguracion* config = DarConfiguracion();
    IServiciosShell* shell = DarServiciosShell();
    static_cast<void>(
        shell->PonerResolucion(kAnchoMenus, kAltoMenus, config->GAMEFS, true, config->GAME_BPP));
    shell->ProcesarMensajesModo();
    if (errorDibujo != 0) {
        End();
        return errorDibujo;
    }
    if (const int32_t error = IniciarMiembros(); error != 0) {
        End();
        return error;
    }
    Conectar();
    // -1 means no pop is waiting and 0 asks for one. Setting it here drops a request left from an
    // earlier run.
    peticionDesapilar = -1;
    return 0;
}

// The device's current render target; its back buffer before one was chosen.
CSuperficie* CModoAplicacionMenu::Objetivo() const {
    // Needs a display: the callers test for null before they come here.
    CSuperficie* objetivo = display->DarRenderTarget();
    return objetivo != nullptr ? objetivo : display->DarBackBuffer();
}

int32_t CModoAplicacionMenu::IniciarDibujo() {
    static_cast<void>(ReiniciarDefiniciones());
    // The setup menus and the mission previews need the races and the structures.
    for (const char* fichero : {kFicheroRazas, kFicheroEstructuras}) {
        if (const int error = CargarFicheroDefiniciones(fichero); error != 0) {
            return error;
        }
    }
    // The camera comes before the context, whose Init takes it as an argument.
    if (const int32_t error = camara->Init(); error != 0) {
        return error;
    }
    // Without a display the menus run and draw nothing.
    if (display == nullptr) {
        return 0;
    }
    return contexto->Init(display, Objetivo(), *camara);
}

// The order matters: the event receiver needs the screen stack that the controller hands out, and
// the texture cache needs the picture reader. Without a render device the surfaces and the cache
// are not started, while the controller, the reader and both receivers still are.
int32_t CModoAplicacionMenu::IniciarMiembros() {
    CRenderDevice* renderDevice = display != nullptr ? display->DarRenderDevice() : nullptr;
    plat::GfxSystem* directDraw = display != nullptr ? display->DarDirectDraw() : nullptr;
    if (const int32_t error = gestorMenus.Init(this, display); error != 0) {
        return error;
    }
    static_cast<void>(receptorEventos.Init(this, gestorMenus.DarPantallas()));
    if (renderDevice != nullptr) {
        if (const int32_t error = superficies->Init(renderDevice, directDraw); error != 0) {
            return error;
        }
    }
    lectorImagenes->Init();
    if (renderDevice != nullptr) {
        if (const int error = cacheTexturas->Init(lectorImagenes.get(), renderDevice, directDraw, 0);
            error != 0) {
            return error;
        }
    }
    return receptorRed.Init(this);
}

// Comes last in Init, once the members it hands to others are started. Sound, render device and
// cursors are each skipped when absent, so nothing here makes Init fail.
void CModoAplicacionMenu::Conectar() {
    // Nothing of a game that ended goes on sounding in the menus.
    if (IGestorSonidosJuego* sonidos = DarServicioSonidosJuego()) {
        sonidos->PararTodos();
    }
    if (CRenderDevice* renderDevice = display != nullptr ? display->DarRenderDevice() : nullptr) {
        // Remembers whether the registration succeeded, so that End withdraws the surfaces only if
        // the device took them.
        registrado = renderDevice->RegistrarRecurso(superficies.get()) == 0;
    }
    DarServiciosShell()->PonerReceptorVentana(&receptorEventos);
    // The menus draw their colour cursors themselves, whatever the game's settings say.
    if (IGestorCursores* cursores = DarServicioCursores()) {
        cursores->PonerFlags(0);
        // Without a cursor object the menus still run; no cursor is drawn.
        static_cast<void>(cursores->PonerImagenCursor(lectorImagenes.get()));
        cursores->CargarFichero(kFicheroCursores);
        cursores->PonerCursor(kCursorMenu);
    }
}

// Called by Init, by its failure paths and by the destructor, so it must bear being called when
// there is nothing to end. The activity test sends such a call straight to the base class.
bool CModoAplicacionMenu::End() {
    if (!EstaActivo()) {
        return CModoAplicacion::End();
    }
    if (IGestorCursores* cursores = DarServicioCursores()) {
        // The cursors were given this mode's picture reader in Conectar; it is taken back before
        // the reader ends below.
        static_cast<void>(cursores->PonerImagenCursor(nullptr));
    }
    gestorMenus.End();
    camara->End();
    // The surfaces leave the device's list before their own End further down.
    if (registrado && display != nullptr && display->DarRenderDevice() != nullptr) {
        display->DarRenderDevice()->QuitarRecurso(superficies.get());
    }
    registrado = false;
    cacheTexturas->End();
    lectorImagenes->End();
    receptorEventos.End();
    superficies->End();
    receptorRed.End();
    contexto->End();
    LiberarDefiniciones();
    return CModoAplicacion::End();
}

bool CModoAplicacionMenu::Actualizar(uint32_t tiempo) {
    // The controller ticks before the pop below, so a pop asked for during the tick happens in
    // this same step, after the controller has returned.
    gestorMenus.Tick(tiempo);
    // Menu sounds end, fade and duck as in a game.
    if (IGestorSonidosJuego* sonidos = DarServicioSonidosJuego()) {
        sonidos->Actualizar(tiempo);
    }
    if (peticionDesapilar == 0) {
        gestorMenus.DarPantallas()->Desapilar();
    }
    // Cleared at each step: several requests made before the same step remove one screen, not
    // several.
    peticionDesapilar = -1;
    return true;
}

// A device that failed its last check draws nothing until it passes again.
bool CModoAplicacionMenu::DispositivoListo() const {
    // The null test stands first because the later terms use the display.
    return display != nullptr && contexto->EstaInicializado() && !display->IsInactivo() &&
           display->DarNumFallos() == 0;
}

void CModoAplicacionMenu::Interpolar(float fraccion) {
    if (!DispositivoListo()) {
        // One that keeps failing is the window's to handle.
        if (display != nullptr && display->IsMuerto()) {
            DarServiciosShell()->DispositivoPerdido();
        }
        return;
    }
    // Height over width: 1024 by 768 gives 0.75.
    camara->PonerAspecto(float(display->DarAlto()) / float(display->DarAncho()));
    camara->Actualizar(fraccion);
    // The context is ended and set up again on each call, so that it follows the current render
    // target and the camera just updated.
    contexto->End();
    if (contexto->Init(display, Objetivo(), *camara) != 0) {
        return;
    }
    static_cast<void>(
        contexto->PonerViewport(0, 0, int32_t(display->DarAncho()), int32_t(display->DarAlto())));
    if (gestorMenus.EstaActivo()) {
        gestorMenus.Actualizar(contexto.get(), fraccion);
    }
}

void CModoAplicacionMenu::Render() {
    if (!DispositivoListo()) {
        return;
    }
    // The scene is passed as a callback, so DibujarSiCambia decides when it is drawn. Presentar is
    // called from here only when the answer is SinEscena.
    if (display->DibujarSiCambia([this] { DibujarEscena(); }) == TFrameGrabado::SinEscena) {
        static_cast<void>(display->Presentar(kPresentarEsperar));
    }
}

// Draws nothing itself: it makes the display forget what it shows, and the next Render does the
// work. The window's paint message arrives here through the event receiver.
void CModoAplicacionMenu::PedirRedibujo() {
    if (display != nullptr) {
        display->OlvidarPantalla();
    }
}

// Later calls paint over earlier ones: first the menus, then the overlay text, and the cursor last
// so that it lies on top. Render passes this on only after DispositivoListo, so the display is not
// null here.
void CModoAplicacionMenu::DibujarEscena() {
    static_cast<void>(contexto->Activar(true, kColorFondo, true, 1.0f));
    const auto alto = int32_t(display->DarAlto());
    static_cast<void>(contexto->PonerViewport(0, 0, int32_t(display->DarAncho()), alto));
    gestorMenus.Dibujar(contexto.get());
    char texto[kLongTextoOculto];
    DarTextoSuperpuesto(texto, sizeof(texto));
    // Counted from the bottom edge: with a height of 768 the text starts at row 758.
    ImprimirTextoDebug(contexto.get(), 0, alto - kMargenTexto, kBlanco, "%s", texto);
    if (IGestorCursores* cursores = DarServicioCursores()) {
        cursores->Dibujar(contexto.get());
    }
    contexto->Desactivar();
}

// Gives null when there is no memory for the mode object, so the result needs a test before Init.
CModoAplicacion* CrearModoAplicacionMenu(CDisplayDevice* dispositivo) {
    return new (std::nothrow) CModoAplicacionMenu(dispositivo);
}
