/*
 * Turns platform messages into changes of window state and calls on the current event receiver,
 * and carries out display mode changes through the attached display device. Messages come in
 * through Procesar, which handles size, close, capture and paint itself and passes the rest to the
 * receiver. The visibility that size messages record also drives FalloRestauracion, which decides
 * from one failure to the next whether to give up. Crear clears the receiver and both devices, so
 * they have to be attached after it.
 */
#include "app/Ventana.h"

#include <algorithm>

#include "app/ModoAplicacion.h"
#include "frontend/MensajesVentana.h"
#include "frontend/ReceptorEventos.h"
#include "base/Mensajes.h"
#include "render/device/DisplayDevice.h"
#include "render/device/RenderDeviceEnum.h"

namespace {

namespace msg = plat::msg;

// The window that Crear made: there is only one.
CVentana* g_ventanaGlobal = nullptr;

// Sizes tried, in order, when a full-screen mode is not offered.
constexpr TModoPantalla kModosEstandar[] = {
    {640, 480, 0}, {800, 600, 0}, {1024, 768, 0}, {1280, 960, 0}, {1600, 1200, 0},
};

// A size message packs both sides in one value, width in the low 16 bits and height in the next
// 16: 0x01E00280 gives 640 by 480.
int32_t Ancho(intptr_t empaquetado) {
    return int32_t(empaquetado & 0xFFFF);
}

int32_t Alto(intptr_t empaquetado) {
    return int32_t((empaquetado >> 16) & 0xFFFF);
}

// The program's icon: a red shield with a golden rim and cross.
constexpr int kLadoIcono = 32;

// The shield is symmetric about the line between columns 15 and 16, so distancia is 0 for both and
// 15 at either edge. Its half width stays 13 down to row 16, is 6 at row 23 and reaches 0 at row
// 30, which leaves a two-pixel point.
uint32_t PixelIcono(int x, int y) {
    constexpr uint32_t kTransparente = 0x00000000;
    constexpr uint32_t kOro = 0xFFD4A017;
    constexpr uint32_t kRojo = 0xFF8B1A1A;
    const int distancia = x < 16 ? 15 - x : x - 16;
    // Straight sides down to the middle, then narrowing to the point.
    const int mitad = y < 16 ? 13 : 13 * (30 - y) / 14;
    if (y < 2 || y > 30 || distancia > mitad) return kTransparente;
    const bool borde = y < 4 || distancia > mitad - 2;
    const bool cruz = distancia < 2 || (y >= 10 && y < 13);
    return borde || cruz ? kOro : kRojo;
}

void PonerIcono(plat::Window& ventana) {
    uint32_t pixeles[kLadoIcono * kLadoIcono];
    for (int y = 0; y < kLadoIcono; ++y) {
        for (int x = 0; x < kLadoIcono; ++x) pixeles[y * kLadoIcono + x] = PixelIcono(x, y);
    }
    ventana.SetIcon(pixeles, kLadoIcono, kLadoIcono);
}

}  // namespace

namespace {

// A receiver that ends leaves the program's window when the window holds it.
void SoltarDeVentana(CReceptorEventos* receptor) {
    // The comparison keeps a receiver that ends late from removing another one that has already
    // taken its place.
    if (DarVentana()->DarReceptor() == receptor) DarVentana()->PonerReceptor(nullptr);
}

}  // namespace

CVentana* DarVentana() {
    static CVentana ventana;
    // The static initializer installs the release hook exactly once, on the first call; the comma
    // expression only gives it a value to store.
    static const bool soltarPuesto = (PonerSoltarReceptor(SoltarDeVentana), true);
    static_cast<void>(soltarPuesto);
    return &ventana;
}

bool ElegirModoPantallaCompleta(const TModoOfrecido& ofrecido, int32_t ancho, int32_t alto,
                                int32_t bpp, TModoPantalla& elegido) {
    // Any depth other than 16 falls back to 16. A request for 1024x768 at 16 on a display that
    // offers it only at 32 yields {1024, 768, 32}.
    const int32_t alternativa = bpp == 16 ? 32 : 16;
    auto probar = [&](int32_t w, int32_t h) {
        for (int32_t profundidad : {bpp, alternativa}) {
            if (ofrecido(w, h, profundidad)) {
                elegido = {w, h, profundidad};
                return true;
            }
        }
        return false;
    };
    if (probar(ancho, alto)) return true;
    for (const TModoPantalla& modo : kModosEstandar) {
        // The requested size has already failed at both depths, so it is not probed again. When
        // nothing matches, elegido keeps its former value.
        if ((modo.ancho != ancho || modo.alto != alto) && probar(modo.ancho, modo.alto)) {
            return true;
        }
    }
    return false;
}

CVentana::~CVentana() {
    Destruir();
}

int32_t CVentana::Crear(void* instancia, int32_t ancho, int32_t alto,
                        bool ocultarCursorSistema) {
    // Destroying first lets the same object be created again: it gives up g_ventanaGlobal, so the
    // check below refuses only a different window.
    Destruir();
    if (g_ventanaGlobal != nullptr && g_ventanaGlobal != this) return 1;
    g_ventanaGlobal = this;
    visible_ = true;
    visibleUltimoFallo_ = true;
    falloOculta_ = false;
    instancia_ = instancia;
    if (ventana_.Create("Varnholt", ancho, alto) != 0) {
        creada_ = false;
        return 1;
    }
    ventana_.SetHandler(this);
    PonerIcono(ventana_);
    creada_ = true;
    ancho_ = ancho;
    alto_ = alto;
    receptor_ = nullptr;
    displayDevice_ = nullptr;
    soundDevice_ = nullptr;
    minimizada_ = false;
    capturado_ = false;
    cursorHardwareVisible_ = false;
    ocultarCursorSistema_ = ocultarCursorSistema;
    AplicarCursorCliente();
    return 0;
}

void CVentana::Destruir() {
    // Makes a second call harmless, which the destructor relies on after an explicit Destruir.
    if (!creada_) return;
    ventana_.Destroy();
    creada_ = false;
    if (g_ventanaGlobal == this) g_ventanaGlobal = nullptr;
}

void CVentana::Mostrar() {
    ventana_.Show();
}

int32_t CVentana::DarAncho() const {
    // In full screen the device's size counts; the stored one serves in windowed mode or without a
    // device.
    if (displayDevice_ != nullptr && !displayDevice_->IsVentana()) {
        return int32_t(displayDevice_->DarAncho());
    }
    return ancho_;
}

int32_t CVentana::DarAlto() const {
    if (displayDevice_ != nullptr && !displayDevice_->IsVentana()) {
        return int32_t(displayDevice_->DarAlto());
    }
    return alto_;
}

bool CVentana::CambiarModoPantalla(int32_t ancho, int32_t alto, bool pantallaCompleta,
                                   bool deInmediato, int32_t bpp) {
    if (displayDevice_ == nullptr) return false;
    TModoPantalla modo{ancho, alto, bpp};
    if (pantallaCompleta) {
        const CRenderDeviceEnum* lista = listaDispositivos_;
        if (lista == nullptr) return false;
        const auto ofrecido = [lista](int32_t w, int32_t h, int32_t profundidad) {
            // Non-positive values are turned down before the casts, which would make huge unsigned
            // numbers of them.
            return w > 0 && h > 0 && profundidad > 0 &&
                   lista->ExisteModo(uint32_t(w), uint32_t(h), uint32_t(profundidad));
        };
        if (!ElegirModoPantallaCompleta(ofrecido, ancho, alto, bpp, modo)) return false;
    }
    // A windowed request arrives here unchecked, so each side is raised to at least 1 and the
    // depth to at least 0.
    const auto w = uint32_t(std::max(modo.ancho, 1));
    const auto h = uint32_t(std::max(modo.alto, 1));
    const auto profundidad = uint32_t(std::max(modo.bpp, 0));
    if (deInmediato) {
        // A mode that cannot be set leaves the display lost: the next frame's check retries.
        static_cast<void>(displayDevice_->PonerModo(w, h, profundidad, pantallaCompleta));
    } else {
        displayDevice_->PedirCambioModo(w, h, profundidad, pantallaCompleta);
    }
    // The stored size is what the device reports at this point, which need not be the size
    // requested.
    ancho_ = int32_t(displayDevice_->DarAncho());
    alto_ = int32_t(displayDevice_->DarAlto());
    ventana_.Show();
    ventana_.Raise();
    return true;
}

void CVentana::CapturarRaton() {
    if (capturado_) return;
    capturado_ = true;
    ventana_.CaptureMouse();
}

void CVentana::LiberarRaton() {
    if (!capturado_) return;
    // Cleared before the release, so that a CaptureChanged message caused by it finds nothing to
    // do and the receiver hears of the loss once.
    capturado_ = false;
    ventana_.ReleaseMouse();
    if (receptor_ != nullptr) receptor_->CapturaPerdida(1);
}

// Each ShowCursor call moves the count by one and returns the new value, so the direction is
// chosen again after every step. Showing from a count of 2 goes to 3 and then down through 2 and 1
// to 0.
void CVentana::MostrarCursor(bool mostrar) {
    // Steps the show count, whatever it was, to exactly 0 (shown) or -1 (hidden).
    const int objetivo = mostrar ? 0 : -1;
    bool subir = mostrar;
    for (;;) {
        const int cuenta = plat::ShowCursor(subir);
        if (cuenta == objetivo) return;
        subir = cuenta < objetivo;
    }
}

// Gives up only after a run of failures: one that finds the window hidden is noted in
// visibleUltimoFallo_, a second hidden one sets falloOculta_, and the next one with the window
// visible warns and asks to close. If the window shows again after just one hidden failure,
// nothing is reported. OlvidarFalloRestauracion or a new Crear clears falloOculta_.
void CVentana::FalloRestauracion() {
    if (displayDevice_ != nullptr) displayDevice_->PonerNumFallos(0);
    if (visibleUltimoFallo_) {
        visibleUltimoFallo_ = visible_;
        return;
    }
    if (visible_) {
        // The device was lost while hidden and still cannot be restored now that it shows.
        if (falloOculta_) {
            MostrarCursor(true);
            MostrarMensaje("Imposible restaurar el Display Device", "Error", kMensajeAviso);
            // Goes through the ordinary close path, so the current mode can still refuse.
            Procesar(plat::Message{msg::Close, 0, 0});
        }
        visibleUltimoFallo_ = visible_;
        return;
    }
    falloOculta_ = true;
    visibleUltimoFallo_ = false;
}

void CVentana::PonerCursorHardwareVisible(bool visible) {
    cursorHardwareVisible_ = visible;
    AplicarCursorCliente();
}

// The system arrow over the client area: hidden while the game draws its own cursor, shown when
// the cursor manager shows a hardware cursor.
void CVentana::AplicarCursorCliente() {
    ventana_.SetClientCursorHidden(ocultarCursorSistema_ && !cursorHardwareVisible_);
}

void CVentana::AlCambiarTamano(uint32_t tipo, int32_t ancho, int32_t alto) {
    visible_ = tipo != plat::kSizeMinimized && tipo != plat::kSizeMaxHide;
    // The receiver is told before ancho_ and alto_ change, so during this call they still hold the
    // previous size.
    if (receptor_ != nullptr) receptor_->Tamano(tipo, ancho, alto);
    if (tipo == plat::kSizeRestored || tipo == plat::kSizeMaximized) {
        minimizada_ = false;
        if (displayDevice_ != nullptr) displayDevice_->ComprobarTamanoVentana();
        ancho_ = ancho;
        alto_ = alto;
    } else if (tipo == plat::kSizeMinimized) {
        // Minimizing leaves ancho_ and alto_ alone, so the last usable size survives until the
        // window is restored.
        if (displayDevice_ != nullptr) displayDevice_->ComprobarTamanoVentana();
        minimizada_ = true;
    }
    if (receptor_ != nullptr) receptor_->ActualizarTeclas();
}

// A close is a question to the current mode, never a destruction of the window.
void CVentana::AlCerrar() {
    CModoAplicacion* modo = DarModoAplicacion();
    // Without a mode there is nobody to ask, and the program quits.
    if (modo == nullptr || modo->PeticionCerrar()) plat::PostQuitMessage(0);
}

intptr_t CVentana::Procesar(const plat::Message& mensaje) {
    switch (mensaje.id) {
    case msg::Size:
        AlCambiarTamano(uint32_t(mensaje.wparam), Ancho(mensaje.lparam), Alto(mensaje.lparam));
        return 0;
    case msg::Close:
        AlCerrar();
        return 0;
    case msg::CaptureChanged:
        // Brings capturado_ back in step when the system takes the capture away.
        LiberarRaton();
        return 0;
    case msg::Paint:
        if (receptor_ != nullptr) receptor_->Pintar(TInfoPintar{0, 0, ancho_, alto_});
        return 0;
    default:
        break;
    }
    EnviarMensajeReceptor(receptor_, mensaje);
    return 0;
}

bool ProcesarMensajes() {
    return plat::PumpMessages();
}
