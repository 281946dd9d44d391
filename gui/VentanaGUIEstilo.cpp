// The side of a window that reads its shared style: its background, the music a root screen
// starts and the sounds of its keys.
#include "gui/EstiloGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/VentanaGUI.h"
#include "render/draw/RenderContext.h"
#include "render/textures/Imagen.h"

// A musica of 0 means the style asks for none, and whatever is playing is left as it is.
void CVentanaGUI::EmpezarMusica() {
    if (gestorPantallas != nullptr && estilo != nullptr && estilo->musica != 0) {
        gestorPantallas->PonerMusica(estilo->musica);
    }
}

// The first source that applies is drawn: texture, image, then plain rectangle. A colour with a
// zero top byte, such as 0x00204060, rules out the texture and the rectangle but not the image.
void CVentanaGUI::DibujarFondo(CRenderContext* contexto, const int32_t rect[4]) const {
    if (estilo == nullptr) {
        return;
    }
    const uint32_t fondo = estilo->colorFondo;
    const bool conAlfa = (fondo >> 24) != 0;
    if (estilo->textura != nullptr && conAlfa) {
        if ((estilo->flags & F_TEXFRAME) != 0) {
            DibujarMarco(contexto, rect, fondo, 0, 0, estilo->padX, estilo->padY, 0);
        } else {
            // texX and texY count blocks: texX 2 with blocks 16 wide starts at 32.
            DibujarTexturaEstilo(contexto, rect, fondo, texX * estilo->anchoBloque,
                                 texY * estilo->altoBloque, 0);
        }
    } else if (estilo->imagen != nullptr) {
        const float x0 = static_cast<float>(rect[0]);
        const float y0 = static_cast<float>(rect[1]);
        if ((estilo->flags & F_SCALEIMG) != 0) {
            // rect holds a size, while the call takes the opposite corner, hence the sums.
            estilo->imagen->DibujarEscalada(x0, y0, x0 + static_cast<float>(rect[2]),
                                            y0 + static_cast<float>(rect[3]), contexto, fondo, true);
        } else {
            estilo->imagen->Dibujar(x0, y0, contexto, fondo);
        }
    } else if (conAlfa) {
        const TPuntoPantalla p1{static_cast<float>(rect[0]), static_cast<float>(rect[1])};
        const TPuntoPantalla p2{static_cast<float>(rect[0] + rect[2]),
                                static_cast<float>(rect[1] + rect[3])};
        contexto->DibujarRectangulo(p1, p2, fondo, true);
    }
}

// TeclaPulsada sets at most one of the two for a key: focus for Tab and arrows, escape for Escape.
void CVentanaGUI::TocarSonidosTecla(bool sonidoFoco, bool sonidoEscape) const {
    if (estilo == nullptr) {
        return;
    }
    if (sonidoFoco) TocarSonido(estilo->sonidoAbajo);
    if (sonidoEscape) TocarSonido(estilo->sonidoArriba);
}
