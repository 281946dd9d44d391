#include "app/ModoAplicacionJuego.h"

#include <cstdio>

#include "app/Aplicacion.h"
#include "app/Configuracion.h"
#include "app/GestorCursores.h"
#include "app/GestorSonidosJuego.h"
#include "app/PartidaMision.h"
#include "base/Mensajes.h"
#include "frontend/FrameVacio.h"
#include "render/device/ConfiguracionGrafica.h"
#include "render/device/DisplayDevice.h"

CModoAplicacionJuego::CModoAplicacionJuego()
    : frame_(std::make_unique<CFrameVacio>()), partida_(std::make_unique<CPartidaMision>()) {}

CModoAplicacionJuego::~CModoAplicacionJuego() {
    End();
}

int32_t CModoAplicacionJuego::Init(int32_t argumento) {
    if (CModoAplicacion::Init(argumento) != 0) {
        return 1;
    }
    tipoPeticion_ = 0;
    misionPedida_ = false;
    pasos_ = 0;
    if (CGestorSonidosJuego* sonidos = DarGestorSonidosJuego()) {
        sonidos->PararTodos();
    }
    static_cast<void>(DarGestorCursores()->QuitarTooltip(-1));
    // Without a display the game runs headless: nothing is drawn.
    if (frame_->Init(DarDisplayDevice()) == 0) {
        CargarFuente();
        IniciarCursores();
    }
    return 0;
}

// A game without its overlay font still runs: the player is told why the overlays are missing.
void CModoAplicacionJuego::CargarFuente() {
    const CDisplayDevice* display = DarDisplayDevice();
    if (fuente_.Cargar(kFicheroFuente, true, display->DarRenderDevice(),
                       display->DarDirectDraw()) != 0) {
        MostrarMensaje(fuente_.DarError().c_str(), "Error", kMensajeAviso);
    }
}

// The game's cursors as the settings ask for them: drawn by the system unless the card needs the
// software cursor, in colour unless it needs monochrome pictures.
void CModoAplicacionJuego::IniciarCursores() {
    const uint32_t ajustes = DarConfiguracion()->FLAGS_INIT_D3D;
    int32_t flags = (ajustes & kAjusteCursorSoftware) == 0 ? kCursorHardware : 0;
    flags |= (ajustes & kAjusteCursorMonocromo) != 0 ? kCursorMonocromo : 0;
    CGestorCursores* cursores = DarGestorCursores();
    cursores->PonerFlags(flags);
    // Without a cursor object the game still runs; no cursor is shown.
    static_cast<void>(cursores->PonerImagenCursor(&lectorCursores_));
    cursores->CargarFichero(kFicheroCursores);
    cursores->PonerCursor(kCursorJuego);
}

bool CModoAplicacionJuego::End() {
    tipoPeticion_ = 0;
    misionPedida_ = false;
    if (EstaActivo()) {
        CGestorCursores* cursores = DarGestorCursores();
        static_cast<void>(cursores->PonerImagenCursor(nullptr));
        cursores->PonerOculto(false);
        static_cast<void>(cursores->QuitarTooltip(-1));
        cursores->PonerSeguirRaton(true);
    }
    fuente_.End();
    partida_->Cerrar();
    frame_->End();
    return CModoAplicacion::End();
}

bool CModoAplicacionJuego::Actualizar(uint32_t tiempo) {
    ++pasos_;
    EmpezarMisionPedida();
    partida_->Actualizar();
    if (CGestorSonidosJuego* sonidos = DarGestorSonidosJuego()) {
        sonidos->Actualizar(tiempo);
    }
    return true;
}

void CModoAplicacionJuego::Render() {
    frame_->Dibujar([](CRenderContext* contexto) { DarGestorCursores()->Dibujar(contexto); });
}

int32_t CModoAplicacionJuego::PonerPeticion(int32_t tipo, const char* nombre, int32_t valor) {
    tipoPeticion_ = tipo;
    valorPeticion_ = valor;
    const int escritos = std::snprintf(nombrePeticion_, sizeof(nombrePeticion_), "%s",
                                       nombre != nullptr ? nombre : "");
    return escritos < kLongNombrePeticion ? escritos + 1 : kLongNombrePeticion;
}

void CModoAplicacionJuego::IniciarMision() {
    misionPedida_ = true;
}

// Until the interface's start key exists only a mission the command line named starts by
// itself; any other request waits.
void CModoAplicacionJuego::EmpezarMisionPedida() {
    const CConfiguracion* configuracion = DarConfiguracion();
    if (!misionPedida_ || !misionNombrada_ || configuracion == nullptr) {
        return;
    }
    misionPedida_ = false;
    partida_->PonerFlagsDepuracion(flagsDebug_);
    if (partida_->Cargar(configuracion->FASE, configuracion->LEVEL_SP,
                         configuracion->FLAGS_ENGINE) != 0) {
        // The player asked for this mission and nothing else: the run ends, as a failure.
        SalirAplicacionPorFallo();
    }
}
