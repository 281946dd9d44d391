#pragma once
// The program's only window: creates it, forwards its messages to the current event receiver,
// decides the drawable size, changes the display mode, handles the mouse capture and the system
// cursor, and reacts when the display device cannot be restored.
#include <cstdint>
#include <functional>

#include "platform/Window.h"

class CReceptorEventos;
class CDisplayDevice;
class CRenderDeviceEnum;
class CSoundDevice;

// One display mode.
struct TModoPantalla {
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t bpp = 0;
};

class CVentana : private plat::MessageHandler {
public:
    CVentana() = default;
    ~CVentana() override;
    CVentana(const CVentana&) = delete;
    CVentana& operator=(const CVentana&) = delete;

    // 0 on success; 1 when another window exists or the window cannot be created.
    [[nodiscard]] int32_t Crear(void* instancia, int32_t ancho, int32_t alto,
                                bool ocultarCursorSistema);
    void Destruir();
    void Mostrar();

    int32_t DarAncho() const;
    int32_t DarAlto() const;
    [[nodiscard]] bool CambiarModoPantalla(int32_t ancho, int32_t alto, bool pantallaCompleta,
                                           bool deInmediato, int32_t bpp);

    void CapturarRaton();
    void LiberarRaton();
    void MostrarCursor(bool mostrar);

    void FalloRestauracion();
    void OlvidarFalloRestauracion() { falloOculta_ = false; }

    CReceptorEventos* DarReceptor() const { return receptor_; }
    void PonerReceptor(CReceptorEventos* receptor) { receptor_ = receptor; }
    CDisplayDevice* DarDisplayDevice() const { return displayDevice_; }
    void PonerDisplayDevice(CDisplayDevice* device) { displayDevice_ = device; }
    // The display device list that full-screen mode changes consult; set by the start-up.
    const CRenderDeviceEnum* DarListaDispositivos() const { return listaDispositivos_; }
    void PonerListaDispositivos(const CRenderDeviceEnum* lista) { listaDispositivos_ = lista; }
    CSoundDevice* DarSoundDevice() const { return soundDevice_; }
    void PonerSoundDevice(CSoundDevice* device) { soundDevice_ = device; }
    // Set by the cursor manager while it shows a hardware cursor.
    void PonerCursorHardwareVisible(bool visible);
    bool CursorHardwareVisible() const { return cursorHardwareVisible_; }

    bool EstaCreada() const { return creada_; }
    bool EstaMinimizada() const { return minimizada_; }
    bool EstaCapturado() const { return capturado_; }
    bool EsVisible() const { return visible_; }
    void* DarInstancia() const { return instancia_; }
    // The platform window: the display device makes its GL context in it.
    plat::Window& DarVentanaPlataforma() { return ventana_; }
    SDL_Window* DarHandle() const { return ventana_.Handle(); }

    // The window procedure: what one message does. Public for the pump and for tests.
    intptr_t Procesar(const plat::Message& mensaje);

private:
    intptr_t HandleMessage(const plat::Message& mensaje) override { return Procesar(mensaje); }
    void AlCambiarTamano(uint32_t tipo, int32_t ancho, int32_t alto);
    void AlCerrar();
    void AplicarCursorCliente();

    plat::Window ventana_;
    void* instancia_ = nullptr;
    bool creada_ = false;
    CReceptorEventos* receptor_ = nullptr;
    CDisplayDevice* displayDevice_ = nullptr;
    const CRenderDeviceEnum* listaDispositivos_ = nullptr;
    CSoundDevice* soundDevice_ = nullptr;
    int32_t ancho_ = 0;
    int32_t alto_ = 0;
    bool ocultarCursorSistema_ = false;
    bool minimizada_ = false;
    bool capturado_ = false;
    bool visible_ = true;
    bool visibleUltimoFallo_ = true;
    bool falloOculta_ = false;
    bool cursorHardwareVisible_ = false;
};

// The main window.
CVentana* DarVentana();

// Whether the display offers a mode (width, height, bits per pixel).
using TModoOfrecido = std::function<bool(int32_t, int32_t, int32_t)>;

// The full-screen mode used for a request: the one asked for at its depth or at the other one
// (16 and 32 stand in for each other), else the first standard size offered at either depth;
// false when none is offered.
bool ElegirModoPantallaCompleta(const TModoOfrecido& ofrecido, int32_t ancho, int32_t alto,
                                int32_t bpp, TModoPantalla& elegido);

// The window message pump of the application modes: dispatches every waiting message; true when
// the quit message came.
bool ProcesarMensajes();
