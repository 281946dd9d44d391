#pragma once
// Fakes for GUI tests: the shell's services and the game sound manager, both recording what they
// were asked, plugged in for the life of one object.
#include <cstdint>
#include <string>
#include <vector>

#include "gui/ServiciosGUI.h"
#include "tests/gui/SonidosMudosPrueba.h"

// Records tooltips, the operating-system capture and the developer switch it answers.
class CServiciosGUIPrueba : public IServiciosGUI {
public:
    struct TTooltip {
        std::u16string texto;
        int32_t x = 0;
        int32_t y = 0;
        uint32_t fondo = 0;
        uint32_t marco = 0;
        uint32_t color = 0;
    };

    CServiciosGUIPrueba() { PonerServiciosGUI(this); }
    ~CServiciosGUIPrueba() override { PonerServiciosGUI(nullptr); }

    int32_t PonerTooltip(const char16_t* texto, int32_t px, int32_t py, uint32_t fondo,
                         uint32_t marco, uint32_t color) override {
        tooltips.push_back({texto, px, py, fondo, marco, color});
        return siguienteId++;
    }
    void QuitarTooltip(int32_t idQuitado) override { quitados.push_back(idQuitado); }
    void PonerFuenteTooltip(CFuente* fuente) override { fuenteTooltip = fuente; }
    void PonerVidaTooltip(int32_t vida) override { vidas.push_back(vida); }
    bool ModoDesarrollador() const override { return desarrollador; }
    void CapturarRatonSistema(bool capturar) override {
        (capturar ? capturas : liberaciones)++;
        capturado = capturar;
    }
    void DarTamanoPantalla(int32_t* ancho, int32_t* alto) const override {
        *ancho = anchoPantalla;
        *alto = altoPantalla;
    }

    std::vector<TTooltip> tooltips;
    std::vector<int32_t> quitados;
    std::vector<int32_t> vidas;
    CFuente* fuenteTooltip = nullptr;
    bool desarrollador = false;
    int32_t capturas = 0;
    int32_t liberaciones = 0;
    bool capturado = false;
    int32_t anchoPantalla = 640;
    int32_t altoPantalla = 480;
    int32_t siguienteId = 1;
};

// Records the codes played and the handles stopped; plays nothing.
class CSonidosGUIPrueba : public CSonidosMudosPrueba {
public:
    THandleSonido TocarCodigo(uint32_t codigo, float volumen) override {
        codigos.push_back(codigo);
        volumenes.push_back(volumen);
        return siguienteHandle++;
    }
    void Parar(THandleSonido sonido) override { parados.push_back(sonido); }

    std::vector<uint32_t> codigos;
    std::vector<float> volumenes;
    std::vector<THandleSonido> parados;
    THandleSonido siguienteHandle = 1;
};

// A sound code from its text: the first four characters, the first in the lowest byte.
constexpr uint32_t CodigoSonidoPrueba(const char (&texto)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(texto[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(texto[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(texto[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(texto[3])) << 24;
}

#include <functional>

#include "gui/ControlGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/ReceptorEventosGUI.h"
#include "gui/VentanaGUI.h"

// A control that records the keys and clicks it gets and answers keys as told; counts the live
// ones, so a test sees when one is freed.
class CControlPrueba : public CControlGUI {
public:
    CControlPrueba() { vivos++; }
    ~CControlPrueba() override { vivos--; }

    bool TeclaPulsada(uint32_t tecla, uint32_t) override {
        teclas.push_back(tecla);
        return aceptaTeclas;
    }
    bool BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton,
                    bool dentro) override {
        clicks++;
        if (alPulsar) alPulsar(this);
        return CControlGUI::BotonRaton(px, py, pulsado, boton, dentro);
    }
    void Dibujar(CRenderContext*, int32_t, int32_t) override { dibujos++; }
    // Holds the style without a resource manager (the test keeps it alive).
    void PonerEstiloPrueba(CEstiloGUI* nuevo) { estilo = nuevo; }

    std::vector<uint32_t> teclas;
    bool aceptaTeclas = false;
    int32_t clicks = 0;
    int32_t dibujos = 0;
    std::function<void(CControlPrueba*)> alPulsar;
    static inline int32_t vivos = 0;
};

// A window that counts how often it was activated and deactivated and can act on a key.
class CPantallaPrueba : public CVentanaGUI {
public:
    CPantallaPrueba() { vivas++; }
    ~CPantallaPrueba() override { vivas--; }

    void Activar() override { activaciones++; }
    void Desactivar() override { desactivaciones++; }
    bool TeclaPulsada(uint32_t tecla, uint32_t datos) override {
        if (alPulsarTecla) return alPulsarTecla(this);
        return CVentanaGUI::TeclaPulsada(tecla, datos);
    }

    // Holds the style without a resource manager (the test keeps it alive).
    void PonerEstiloPrueba(CEstiloGUI* nuevo) { estilo = nuevo; }

    int32_t activaciones = 0;
    int32_t desactivaciones = 0;
    std::function<bool(CPantallaPrueba*)> alPulsarTecla;
    static inline int32_t vivas = 0;
};

// Records the events its stack's screens pass up.
class CReceptorPrueba : public CReceptorEventosGUI {
public:
    void NotificarEvento(const TEventoGUI& evento) override { eventos.push_back(evento); }
    std::vector<TEventoGUI> eventos;
};

// The description of a test control or window.
inline TDescControlGUI DescPrueba(CVentanaGUI* padre, const char* nombre, const int32_t* rect) {
    TDescControlGUI desc;
    desc.padre = padre;
    desc.rect = rect;
    desc.nombre = nombre;
    return desc;
}

// A control of type T, started inside the window and added to it.
template <class T = CControlPrueba>
T* NuevoControl(CVentanaGUI* padre, const char* nombre, int32_t px, int32_t py, int32_t ancho,
                int32_t alto, uint32_t flags) {
    auto* control = new T;
    const int32_t rect[4] = {px, py, ancho, alto};
    (void)control->Init(DescPrueba(padre, nombre, rect), flags, nullptr);
    padre->AnyadirHijo(control);
    return control;
}

// A window of type T: a root screen of the stack when padre is null, else a nested one.
template <class T = CPantallaPrueba>
T* NuevaVentana(CGestorPantallas* gestor, CVentanaGUI* padre, const char* nombre, int32_t px,
                int32_t py, int32_t ancho, int32_t alto, uint32_t flags) {
    auto* ventana = new T;
    const int32_t rect[4] = {px, py, ancho, alto};
    (void)ventana->Init(padre == nullptr ? gestor : nullptr, DescPrueba(padre, nombre, rect),
                        flags, nullptr);
    if (padre != nullptr) padre->AnyadirHijo(ventana);
    return ventana;
}

// The name of the deepest control that has the focus under the window; "" when none.
inline std::string NombreFoco(const CVentanaGUI* ventana) {
    const CControlGUI* foco = ventana->DarHijoFoco();
    while (foco != nullptr && foco != ventana) {
        const auto* interior = dynamic_cast<const CVentanaGUI*>(foco);
        if (interior == nullptr || interior->DarHijoFoco() == nullptr ||
            interior->DarHijoFoco() == interior) {
            return foco->DarNombre();
        }
        ventana = interior;
        foco = interior->DarHijoFoco();
    }
    return "";
}
