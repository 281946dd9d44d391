/*
 * Draws the bars over a structure's large icon. The structure is looked up by its id at each draw,
 * and nothing is drawn when it is not found. The training bar appears only while the front entry
 * of the queue wants units; the hit point bar follows in either case.
 */
#include "interface/IconoEstructuraInfo.h"

#include "gui/WidgetsGUI.h"
#include "interface/IconoTropa.h"
#include "interface/RefEnte.h"
#include "interface/ResolverEnte.h"
#include "render/draw/RenderContext.h"
#include "structures/EstructuraEntrenamiento.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

void CIconoEstructuraInfo::DibujarBarras(CRenderContext* contexto, int32_t x0, int32_t y0) {
    const CMundo* mundo = DarMundo();
    const CEstructura* estructura = ResolverEstructura(mundo, TRefEnte{ente, REF_ESTRUCTURA});
    if (estructura == nullptr) return;
    const auto* entrenamiento = dynamic_cast<const CEstructuraEntrenamiento*>(estructura);
    const TEntradaEntrenamiento* frente =
        entrenamiento != nullptr && entrenamiento->EstaEntrenando() ? entrenamiento->DarEntrada(
                                                                          kBasePosicionCola)
                                                                    : nullptr;
    // Also keeps the division below from a zero divisor; 3 trained of 4 wanted fill the bar to
    // 0.75.
    if (frente != nullptr && frente->deseados > 0) {
        const int32_t xb = x0 + w - kBaseBarra;
        // Black goes first over the full height, because the coloured bar covers only its lower
        // part.
        contexto->DibujarRectangulo(PuntoGUI(xb, y0), PuntoGUI(xb + kAnchoBarra, y0 + h), kNegro,
                                    true);
        DibujarBarra(contexto, xb, y0, float(frente->entrenados) / float(frente->deseados),
                     kColorEntrenamiento);
    }
    const CCivilizacion* local = mundo->DarCivilizacionLocal();
    // Without a local civilization the fraction is asked for player -1.
    const float vida = estructura->DarFraccionVidaVista(local != nullptr ? local->DarJugador() : -1);
    DibujarBarra(contexto, x0, y0, vida, CIconoTropa::ColorVida(vida));
}
