/*
 * Adds walking through a shared list of texts to the edit box. The field actual tells what is on
 * display: a node while an entry is shown, or null while the text is the user's own. Up and Down
 * move that node, and an edit or a new text sets it back to null, which makes the next Up save the
 * text first.
 */
#include "gui/EditBoxHistoricoGUI.h"

#include <string>

#include "base/GestorMemoria.h"
#include "gui/VentanaGUI.h"
#include "gui/WidgetsGUI.h"
#include "platform/KeyCodes.h"

int32_t CEditBoxHistoricoGUI::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                                   const char* parametros) {
    PonerHistorico(nullptr);
    return CEditBoxGUI::Init(desc, nuevosFlags, parametros);
}

void CEditBoxHistoricoGUI::End() {
    PonerHistorico(nullptr);
    CEditBoxGUI::End();
}

// The old list is let go before the new one is bound. The box does not own the list.
void CEditBoxHistoricoGUI::PonerHistorico(THistorico* nuevo) {
    (void)enlace.End();
    historico = nuevo;
    actual = nullptr;
    if (historico != nullptr) {
        (void)enlace.Init(historico);
        actual = historico->DarCabeza();
    }
}

const char16_t* CEditBoxHistoricoGUI::DarEntradaActual() const {
    return actual != nullptr ? actual->elemento : nullptr;
}

// The list stores pointers, so it gets its own copy, freed here if it cannot be added; actual then
// stays unchanged.
void CEditBoxHistoricoGUI::Guardar() {
    const char16_t* propio = DarTexto();
    if (historico == nullptr || propio[0] == u'\0') {
        return;
    }
    char16_t* copia = CopiarTextoAnchoGUI(propio);
    if (copia == nullptr || historico->Anyadir(copia) == nullptr) {
        Liberar(copia);
        return;
    }
    actual = historico->DarCola();
}

// Needs a non-null actual. It calls the base PonerTextoW and notifies the parent directly, because
// this class's PonerTextoW and TextoCambiado would set actual to null and lose the place.
void CEditBoxHistoricoGUI::MostrarActual() {
    CEditBoxGUI::PonerTextoW(actual->elemento);
    CursorAlFinal();
    if (padre != nullptr) {
        padre->NotificarEvento({this, kEventoWidget, kEditBoxTextoCambiado});
    }
}

void CEditBoxHistoricoGUI::TeclaArriba() {
    if (historico == nullptr || historico->DarNumElementos() == 0) {
        return;
    }
    // With entries a and b and "c" typed, c is saved and b shown, so Down brings c back. With
    // nothing typed, b is the last entry and is shown.
    if (actual == nullptr) {
        const int32_t antes = historico->DarNumElementos();
        Guardar();
        THistorico::TNodo* ultimo = historico->DarCola();
        // The entry before the text just saved; the last one when nothing was saved.
        actual = historico->DarNumElementos() > antes && ultimo->anterior != nullptr
                     ? ultimo->anterior
                     : ultimo;
    } else if (actual != historico->DarCabeza()) {
        actual = actual->anterior;
    }
    MostrarActual();
}

void CEditBoxHistoricoGUI::TeclaAbajo() {
    if (actual != nullptr) {
        actual = actual->siguiente;
    } else {
        Guardar();
        actual = nullptr;
    }
    if (actual != nullptr) {
        MostrarActual();
        return;
    }
    // Past the last entry only the prefix remains. The base call matters: with actual null, the
    // override would save the entry still on display a second time.
    if (DarLongitud() > DarPrefijo()) {
        const std::u16string fijo(DarTextoCompleto(), size_t(DarPrefijo()));
        CEditBoxGUI::PonerTextoW(fijo.c_str());
        if (padre != nullptr) {
            padre->NotificarEvento({this, kEventoWidget, kEditBoxTextoCambiado});
        }
    }
    CursorAlFinal();
}

bool CEditBoxHistoricoGUI::TeclaPulsada(uint32_t tecla, uint32_t datos) {
    bool usada = false;
    if (!TieneFlags(F_DISABLED) && (tecla == plat::VK_UP || tecla == plat::VK_DOWN)) {
        tecla == plat::VK_UP ? TeclaArriba() : TeclaAbajo();
        usada = !TieneFlags(F_TRANSPARENTE);
    }
    // The base class also gets the arrows; it does not use them, so usada carries the answer.
    return CEditBoxGUI::TeclaPulsada(tecla, datos) || usada;
}

void CEditBoxHistoricoGUI::PonerTextoW(const char16_t* nuevo) {
    // A shown entry is already in the list, so only the user's own text is saved before it is
    // replaced.
    if (actual == nullptr) {
        Guardar();
    }
    actual = nullptr;
    CEditBoxGUI::PonerTextoW(nuevo);
}

void CEditBoxHistoricoGUI::TextoCambiado() {
    actual = nullptr;
    CEditBoxGUI::TextoCambiado();
}
