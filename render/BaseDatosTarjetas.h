#pragma once
// The start's former name for the graphics settings detection, kept until the shell calls
// CConfiguracionGrafica::Detectar and AplicarConfiguracionGrafica itself; then this header goes.
#include <cstdint>

#include "render/device/ConfiguracionGrafica.h"

// The shell's command line as the detection asks it.
template <class TLinea>
class COpcionesDeLinea : public IOpcionesLineaComandos {
public:
    explicit COpcionesDeLinea(const TLinea* linea) : linea(linea) {}
    bool HayOpcion(const char* nombre) const override {
        return linea != nullptr && linea->HayOpcion(nombre) != nullptr;
    }

private:
    const TLinea* linea;
};

class CDeteccionGraficaInicio {
public:
    template <class TLinea>
    [[nodiscard]] int32_t Init(CDisplayDevice* display, const TLinea* linea) {
        const COpcionesDeLinea<TLinea> opciones(linea);
        return configuracion.Detectar(display, &opciones);
    }
    uint8_t DarFlagsGraficos() const { return static_cast<uint8_t>(configuracion.DarOpciones()); }
    uint32_t DarFlagsInicioD3D() const { return configuracion.DarAjustes(); }

private:
    CConfiguracionGrafica configuracion;
};
using CBaseDatosTarjetas = CDeteccionGraficaInicio;
