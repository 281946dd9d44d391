/*
 * Shows the current tutorial step and lets the player page through the steps reached so far. The
 * state lives in datos, which this panel shares: pasoActual is the step shown, pasoMaximo the
 * furthest one open, and the saved rectangle belongs to folding. Paging changes pasoActual here
 * and redraws, while the advance and skip buttons only set script booleans.
 */
#include "interface/PanelTutorial.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "gui/StaticHipertextoGUI.h"
#include "interface/DatosTutorial.h"
#include "interface/HandleBoolScript.h"
#include "script/Handle.h"

namespace {

constexpr const char* kHyper = "Hyper";
constexpr const char* kIndice = "Indice";
constexpr const char* kSiguiente = "Next";
constexpr const char* kAnterior = "Prev";
constexpr const char* kSiguientePaso = "NextStep";
constexpr const char* kSaltar = "SkipTutorial";
constexpr const char* kMinimizar = "Min";
constexpr const char* kMarcoTitulo = "MarcoTitulo";

bool EsDe(const TEventoGUI& evento, const char* nombre) {
    return evento.origen != nullptr && std::strcmp(evento.origen->DarNombre(), nombre) == 0;
}

}  // namespace

void CPanelTutorial::Refrescar() {
    const TPasoTutorial* paso = datos != nullptr ? datos->DarPaso(datos->pasoActual) : nullptr;
    // Without a valid step the controls keep what they showed before.
    if (paso == nullptr) return;
    const bool enMaximo = datos->pasoActual == datos->pasoMaximo;
    if (CControlGUI* hyper = BuscarHijo(kHyper)) {
        hyper->PonerTextoW(paso->texto);
        if (auto* hipertexto = dynamic_cast<CStaticHipertextoGUI*>(hyper)) {
            // The highlight is on only for the newest step, not when looking back at earlier ones.
            hipertexto->PonerResaltado(enMaximo);
        }
    }
    if (CControlGUI* indice = BuscarHijo(kIndice)) {
        char numeros[32];
        // Steps count from 0 but are shown from 1: pasoActual 0 of 5 gives "1/5 " and then the
        // title.
        std::snprintf(numeros, sizeof numeros, "%d/%d ", int(datos->pasoActual + 1),
                      int(datos->DarNumPasos()));
        std::u16string texto(numeros, numeros + std::strlen(numeros));
        texto += paso->titulo;
        indice->PonerTextoW(texto.c_str());
    }
    Deshabilitar(kSiguiente, enMaximo);
    Deshabilitar(kAnterior, datos->pasoActual == 0);
    // Advancing depends on the furthest step, not the one shown: with 5 steps it is disabled once
    // pasoMaximo is 4, even while an earlier step is on view.
    Deshabilitar(kSiguientePaso, datos->pasoMaximo == datos->DarNumPasos() - 1);
}

void CPanelTutorial::Deshabilitar(const char* nombre, bool deshabilitar) const {
    CControlGUI* control = BuscarHijo(nombre);
    if (control == nullptr) return;
    if (deshabilitar) {
        control->AnyadirFlags(F_DISABLED);
    } else {
        control->QuitarFlags(F_DISABLED);
    }
}

// Folded, the panel keeps its place and width and is as high as its title frame; a panel without
// one does not fold.
void CPanelTutorial::Minimizar(bool minimizar, bool forzar) {
    // Without forzar, asking for the state already held does nothing, so the saved rectangle is
    // not overwritten by a folded one.
    if (datos == nullptr || (datos->minimizado == minimizar && !forzar)) return;
    int32_t* guardado = datos->rectGuardado;
    if (!minimizar) {
        datos->minimizado = false;
        PonerPosicion(guardado[0], guardado[1]);
        PonerTamano(guardado[2], guardado[3]);
        return;
    }
    const CControlGUI* marco = BuscarHijo(kMarcoTitulo);
    if (marco == nullptr) {
        datos->minimizado = false;
        return;
    }
    datos->minimizado = true;
    // Position and size are saved as x, y, width, height before shrinking, because unfolding
    // restores the panel from these four values.
    guardado[0] = DarX();
    guardado[1] = DarY();
    guardado[2] = DarAncho();
    guardado[3] = DarAlto();
    PonerTamano(DarAncho(), marco->DarAlto());
}

bool CPanelTutorial::NotificarEvento(const TEventoGUI& evento) {
    if (datos != nullptr) {
        if (EsDe(evento, kSaltar)) {
            PonerHandle(datos->handleSaltar);
            return true;
        }
        // The step does not change here; the panel moves on when IrAPaso is called.
        if (EsDe(evento, kSiguientePaso)) {
            PonerHandle(datos->handleSiguiente);
            return true;
        }
        if (EsDe(evento, kSiguiente)) {
            if (datos->pasoActual < datos->pasoMaximo) ++datos->pasoActual;
            Refrescar();
            return true;
        }
        if (EsDe(evento, kAnterior)) {
            if (datos->pasoActual > 0) --datos->pasoActual;
            Refrescar();
            return true;
        }
        // Unlike the buttons above, this one goes on to the base window's handling as well.
        if (EsDe(evento, kMinimizar)) Minimizar(!datos->minimizado, false);
    }
    return CVentanaGUI::NotificarEvento(evento);
}

void CPanelTutorial::PonerHandle(int32_t numero) const {
    // A number with no boolean handle behind it is ignored.
    if (CHandleBool* handle = BuscarHandleBool(DarEntornoScript(mundo), numero)) {
        handle->PonerValor(true);
    }
}

// The floating screen that holds the panel passes the window's size down; the panel keeps to its
// holder's right edge, folded or not.
void CPanelTutorial::Redimensionar(int32_t ancho, int32_t alto) {
    CVentanaGUI::Redimensionar(ancho, alto);
    // Without a holder the width passed in serves as the right edge.
    const int32_t borde = DarPadre() != nullptr ? DarPadre()->DarAncho() : ancho;
    PonerPosicion(borde - DarAncho(), DarY());
    // The saved x moves too, or unfolding would put the panel back at the old edge. A holder 1000
    // wide and a saved width of 300 give x 700.
    if (datos != nullptr) datos->rectGuardado[0] = borde - datos->rectGuardado[2];
}

void CPanelTutorial::IrAPaso(int32_t paso) {
    if (datos == nullptr) return;
    datos->IrAPaso(paso, true);
    Refrescar();
    // A folded panel opens so the new step is seen; an open one stays where it is.
    Minimizar(false, false);
}

void CPanelTutorial::Reconstruir() {
    if (datos == nullptr) return;
    // The step texts are renewed first, since Refrescar copies them into the controls.
    datos->Relocalizar();
    Refrescar();
}
