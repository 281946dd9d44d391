#pragma once
// The saved game's preview drawn by the renderer: the world seen through the game's view, over
// the whole frame (the game's own projection leaves out the interface panel), drawn into a render
// texture of the preview's size and read back. The shell plugs it in while a game runs.
#include <cstdint>

#include "orders/MiniaturaPartida.h"

class CDisplayDevice;
class CRenderContext;
class CTexturaRender;
class CVista;

class CMiniaturaPartidaRender final : public IMiniaturaPartida {
public:
    // Draws on the display's device from the view the game looks through; both outlive it.
    CMiniaturaPartidaRender(CDisplayDevice* nuevoDisplay, const CVista* nuevaVista)
        : display(nuevoDisplay), vista(nuevaVista) {}

    bool Dibujar(CMundo* mundo, int32_t ancho, int32_t alto, uint32_t* pixeles) override;

private:
    bool DibujarEn(CTexturaRender* objetivo, CMundo* mundo, int32_t ancho, int32_t alto,
                   uint32_t* pixeles);
    static bool Leer(CRenderContext* contexto, int32_t ancho, int32_t alto, uint32_t* pixeles);

    CDisplayDevice* display = nullptr;
    const CVista* vista = nullptr;
};
