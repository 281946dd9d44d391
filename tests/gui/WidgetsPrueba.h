#pragma once
// Helpers of the widget tests: a widget holding a style the test owns, a style with sounds, and a
// root screen on a started stack whose listener records the events.
#include <cstdint>
#include <string>
#include <type_traits>

#include "gui/EstiloGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/StaticGUI.h"
#include "render/draw/PantallaPrueba.h"
#include "render/text/Fuente.h"
#include "tests/CarpetasPrueba.h"
#include "tests/gui/GUIPrueba.h"

constexpr uint32_t kSonidoAbajo = CodigoSonidoPrueba("DOWN");
constexpr uint32_t kSonidoArriba = CodigoSonidoPrueba("UPUP");

// The defaults of a style block with two sounds.
inline CEstiloGUI EstiloPrueba(uint32_t flags = 0) {
    CEstiloGUI estilo;
    static_cast<TValoresEstiloGUI&>(estilo) = ValoresEstiloPorDefecto();
    estilo.sonidoAbajo = kSonidoAbajo;
    estilo.sonidoArriba = kSonidoArriba;
    estilo.flags = flags;
    return estilo;
}

// A widget that draws with a style the test keeps alive (and gives it back before it ends).
template <class T>
class CConEstilo : public T {
public:
    ~CConEstilo() override { this->estilo = nullptr; }
    void UsarEstilo(CEstiloGUI* nuevo) {
        this->estilo = nuevo;
        if constexpr (std::is_base_of_v<CStaticGUI, T>) {
            this->MedirLineasVisibles();
        }
    }
};

// A started stack with one root screen of 640 by 480 and a listener.
class CEscenaPrueba {
public:
    CEscenaPrueba() {
        (void)gestor.Init(nullptr);
        gestor.PonerReceptor(&receptor);
        raiz = NuevaVentana<CPantallaPrueba>(&gestor, nullptr, "raiz", 0, 0, 640, 480,
                                             ST_NORMAL | F_PANTALLA | F_DIALOG);
        gestor.Apilar(raiz);
    }

    // Widget events (kind 0) and their values, in order.
    std::vector<int32_t> ValoresWidget() const {
        std::vector<int32_t> valores;
        for (const TEventoGUI& evento : receptor.eventos) {
            if (evento.tipo == kEventoWidget) valores.push_back(evento.valor);
        }
        return valores;
    }

    CServiciosGUIPrueba servicios;
    CSonidosGUIPrueba sonidos;
    CReceptorPrueba receptor;
    CGestorPantallas gestor;
    CPantallaPrueba* raiz = nullptr;
};

// The recording display with the two-page test font loaded on its device.
class CFuentePrueba {
public:
    // 0, or 1 when the display or the font cannot be had.
    int Iniciar() {
        if (pantalla.IniciarGrabacion(320, 240) != 0) {
            return 1;
        }
        const std::string ruta = std::string(VARNHOLT_FIXTURES) + "/render/fuentes/dos_paginas.fnb";
        return fuente.Cargar(ruta.c_str(), true, pantalla.DarRenderDevice(),
                             pantalla.display.DarDirectDraw());
    }
    ~CFuentePrueba() { fuente.End(); }

    prueba::CPantallaPrueba pantalla;
    CFuente fuente;
};
