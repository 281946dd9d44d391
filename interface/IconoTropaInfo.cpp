/*
 * Shares the drawing of the info zone's large icons and adds the troop's own bars and clicks.
 * Dibujar paints the picture and then calls the virtual DibujarBarras, where each icon kind
 * chooses its bars and draws them through DibujarBarra. The troop icon resolves its entity at each
 * draw and reports mouse events to the parent with that entity's id.
 */
#include "interface/IconoTropaInfo.h"

#include <algorithm>

#include "gui/EstiloGUI.h"
#include "gui/VentanaGUI.h"
#include "gui/WidgetsGUI.h"
#include "interface/BotonOrden.h"
#include "interface/IconoTropa.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/ResolverEnte.h"
#include "render/draw/RenderContext.h"
#include "troops/Tropa.h"

CMundo* CIconoZonaInfo::DarMundo() const {
    const CInterfazJuego* interfaz = InterfazDeControl(this);
    IModoJuegoInterfaz* modo = interfaz != nullptr ? interfaz->DarModo() : nullptr;
    return modo != nullptr ? modo->DarMundoJuego() : nullptr;
}

// Fraction 0 still shows kBaseBarra pixels and fraction 1 fills alto, with the rest growing evenly
// between. The min matters when alto is below kBaseBarra, as the bar would otherwise rise above
// the icon.
int32_t CIconoZonaInfo::AltoBarra(float fraccion, int32_t alto) {
    const float f = std::clamp(fraccion, 0.0f, 1.0f);
    return std::min(alto, kBaseBarra + int32_t(f * float(alto - kBaseBarra)));
}

void CIconoZonaInfo::DibujarBarra(CRenderContext* contexto, int32_t x0, int32_t y0,
                                  float fraccion, uint32_t color) const {
    const int32_t alto = AltoBarra(fraccion, h);
    // Anchored at the icon's lower edge, so a bar grows upwards.
    contexto->DibujarRectangulo(PuntoGUI(x0, y0 + h - alto), PuntoGUI(x0 + kAnchoBarra, y0 + h),
                                color, true);
}

void CIconoZonaInfo::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (!Inicializado() || TieneFlags(F_HIDDEN) || estilo == nullptr) return;
    const int32_t x0 = x + dx, y0 = y + dy;
    const int32_t imagen[4] = {x0, y0, w, h};
    constexpr uint32_t kBlanco = 0xFFFFFFFF;
    if (estilo->TieneFlags(F_TEXFRAME)) {
        DibujarMarco(contexto, imagen, kBlanco, 0, 0, estilo->padX, estilo->padY, 0);
    } else {
        DibujarTexturaEstilo(contexto, imagen, kBlanco, texX * estilo->anchoBloque,
                             texY * estilo->altoBloque, 0);
    }
    DibujarBarras(contexto, x0, y0);
}

void CIconoTropaInfo::DibujarBarras(CRenderContext* contexto, int32_t x0, int32_t y0) {
    const CTropa* tropa = TropaDeEnte(ResolverId(DarMundo(), ente));
    if (tropa == nullptr) return;
    DibujarBarra(contexto, x0, y0, tropa->DarFraccionUnidades(),
                 CIconoTropa::ColorVida(tropa->DarProporcionVida()));
    // The divisor is at least 1; a result above 1 is clamped later in AltoBarra.
    const float mana = float(tropa->DarMana()) / float(std::max(1, tropa->DarManaMaximo()));
    DibujarBarra(contexto, x0 + w - kBaseBarra, y0, mana, kColorMana);
}

void CIconoTropaInfo::Notificar(int32_t tipo) {
    if (padre != nullptr) padre->NotificarEvento(TEventoGUI{this, tipo, ente});
}

// The mouse stays captured while a button is down, so a release outside still reports.
bool CIconoTropaInfo::BotonRaton(int32_t /*px*/, int32_t /*py*/, uint32_t pulsado, int32_t boton,
                                 bool dentro) {
    if (boton != kBotonIzquierdo && boton != kBotonDerecho) return RespuestaRaton(dentro);
    // True only with a parent, which is why the release below uses padre without testing it.
    const bool capturado = padre != nullptr && padre->DarHijoCapturado() == this;
    if ((pulsado & 1) != 0) {
        if (dentro && padre != nullptr) padre->CapturarRaton(this, true);
        return RespuestaRaton(dentro);
    }
    // The capture ends before the click is reported, so the parent handles the event with the
    // mouse already released.
    if (capturado) padre->CapturarRaton(this, false);
    if (dentro || capturado) {
        Notificar(boton == kBotonIzquierdo ? kEventoClicIzquierdo : kEventoClicDerecho);
    }
    return RespuestaRaton(dentro);
}

bool CIconoTropaInfo::DobleClick(int32_t /*px*/, int32_t /*py*/, int32_t boton, bool dentro) {
    const bool capturado = padre != nullptr && padre->DarHijoCapturado() == this;
    // A captured mouse counts here even outside the icon, unlike in CIconoTropa::DobleClick.
    if ((dentro || capturado) && (boton == kBotonIzquierdo || boton == kBotonDerecho)) {
        Notificar(boton == kBotonIzquierdo ? kEventoDobleClicIzquierdo : kEventoDobleClicDerecho);
    }
    return RespuestaRaton(dentro);
}
