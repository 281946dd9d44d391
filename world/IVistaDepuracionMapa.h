#pragma once
// What the debug shape view asks of presentation: a small render target it owns as a device
// resource (a lost device frees it), and lines, rectangles and circles drawn on it in pixels.
// The renderer implements it; the shell plugs its maker in at start under "mapaDebug", and a
// headless run plugs in nothing, so the world makes no view.
#include <cstdint>

// A point of the view, in pixels from its top-left corner.
struct TPuntoVistaDepuracion {
    float x = 0.0f;
    float y = 0.0f;
};

class IVistaDepuracionMapa {
public:
    virtual ~IVistaDepuracionMapa() = default;

    // The render target of that size; 0, or the creation's error (with no target held).
    [[nodiscard]] virtual int CrearObjetivo(int32_t ancho, int32_t alto) = 0;
    virtual void DestruirObjetivo() = 0;
    virtual bool TieneObjetivo() const = 0;
    // Joins the render device's resources, which give up the target when the device is lost;
    // 0 or the device's error. Quitar leaves them.
    [[nodiscard]] virtual int Registrar() = 0;
    virtual void Quitar() = 0;
    // A render context on the target, made current; false when none can be made.
    virtual bool Empezar() = 0;
    virtual void Linea(const TPuntoVistaDepuracion& a, const TPuntoVistaDepuracion& b,
                       uint32_t color) = 0;
    virtual void Rectangulo(const TPuntoVistaDepuracion& a, const TPuntoVistaDepuracion& b,
                            uint32_t color, bool relleno) = 0;
    virtual void Circulo(const TPuntoVistaDepuracion& centro, float radio, uint32_t color) = 0;
    // The context given up and ended.
    virtual void Terminar() = 0;
};

// The maker the shell plugs in; null (the default) makes no view.
using FCrearVistaDepuracionMapa = IVistaDepuracionMapa* (*)();
void PonerCreadorVistaDepuracionMapa(FCrearVistaDepuracionMapa creador);
FCrearVistaDepuracionMapa DarCreadorVistaDepuracionMapa();
