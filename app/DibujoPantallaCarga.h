#pragma once
// The loading screen on the display: each step draws its pictures as screen quads over what the
// back buffer already shows (the loading picture the game mode drew) and presents the frame. The
// pictures load when first drawn and stay until the module lets them go; a display that cannot
// be used (none, inactive, lost or being restored) skips the drawing.
#include <cstdint>

#include "app/PantallaCarga.h"
#include "render/draw/RenderContext.h"
#include "render/draw/Vista.h"
#include "render/textures/ColeccionTexturas.h"
#include "render/textures/LectorImagenes.h"

class CDisplayDevice;

class CDibujoPantallaCarga : public IDibujoPantallaCarga {
public:
    // On that display; null: the shell's, whichever it is at each step.
    explicit CDibujoPantallaCarga(CDisplayDevice* propio = nullptr) : propio(propio) {}
    ~CDibujoPantallaCarga() override;
    CDibujoPantallaCarga(const CDibujoPantallaCarga&) = delete;
    CDibujoPantallaCarga& operator=(const CDibujoPantallaCarga&) = delete;

    int32_t DarAnchoPantalla() override;
    void Dibujar(const TDibujoCarga& dibujo) override;
    void Liberar() override;

private:
    // The display ready to draw on, with the context and the pictures bound to it; null when
    // there is none this step.
    CDisplayDevice* Preparar();
    void Cargar(const char* nombre);

    CDisplayDevice* Actual() const;

    CDisplayDevice* propio = nullptr;
    CDisplayDevice* display = nullptr;
    CLectorImagenes lector;
    CColeccionTexturas coleccion;
    CRenderContext contexto;
};
