#pragma once
// For the life of the object the view's near plane sits that much further out, with the device's
// projection reloaded: what is drawn meanwhile wins the depth test against the ground or the
// objects it lies on without a depth bias.
#include "render/device/RenderDevice.h"
#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"

// How far each pass pushes the near plane.
constexpr float kEmpujeSuperpuestos = 0.05f;
constexpr float kEmpujeSombras = 0.025f;
constexpr float kEmpujeTintados = 0.1f;

class CEmpujeCerca {
public:
    CEmpujeCerca(CRenderContext* contexto, float delta)
        : vista(contexto->DarVista()), dispositivo(contexto->DarRenderDevice()) {
        if (vista) {
            cerca = vista->DarCerca();
            lejos = vista->DarLejos();
            Poner(cerca + delta);
        }
    }
    ~CEmpujeCerca() {
        if (vista) {
            Poner(cerca);
        }
    }
    CEmpujeCerca(const CEmpujeCerca&) = delete;
    CEmpujeCerca& operator=(const CEmpujeCerca&) = delete;

private:
    void Poner(float nueva) {
        vista->PonerCercaLejos(nueva, lejos);
        dispositivo->PonerMatrizProyeccion(vista->DarProyeccion());
    }

    CVista* vista = nullptr;
    CRenderDevice* dispositivo = nullptr;
    float cerca = 0.0f;
    float lejos = 0.0f;
};
