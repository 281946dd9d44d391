/*
 * Turns a layout's type word into a new heap object by walking a constant table that pairs words
 * with creation functions. Both generic factories share that lookup and differ only in the miss:
 * screens fall back to a plain window, controls hand the null on. The caller receives a raw
 * pointer and initialises the object itself.
 */
#include "gui/FabricaGUI.h"

#include <span>

#include "base/Texto.h"
#include "gui/BotonGUI.h"
#include "gui/CheckBoxGUI.h"
#include "gui/DialogoPopupGUI.h"
#include "gui/EditBoxGUI.h"
#include "gui/EditBoxHistoricoGUI.h"
#include "gui/GridGUI.h"
#include "gui/ListBoxGUI.h"
#include "gui/SliderGUI.h"
#include "gui/StaticGUI.h"
#include "gui/StaticHipertextoGUI.h"
#include "gui/VentanaGUI.h"

namespace {

// A kind a generic factory knows: its word and how it is made.
struct TTipoGUI {
    const char* tipo;
    CControlGUI* (*crear)();
};

// Gives each class a plain function address, so that the tables can hold it as crear.
template <class T>
CControlGUI* Nuevo() {
    return new T;
}

const TTipoGUI kTiposPantalla[] = {
    {"DIALOGOPOPUP", Nuevo<CDialogoPopupGUI>},
};
const TTipoGUI kTiposControl[] = {
    {"PUSHBUTTON", Nuevo<CBotonGUI>},
    {"CHECKBOX", Nuevo<CCheckBoxGUI>},
    {"SLIDER", Nuevo<CSliderGUI>},
    {"EDITBOX", Nuevo<CEditBoxGUI>},
    {"EDITBOXHISTORICO", Nuevo<CEditBoxHistoricoGUI>},
    {"LISTBOX", Nuevo<CListBoxGUI>},
    {"STATIC", Nuevo<CStaticGUI>},
    {"STATICHYPERTEXT", Nuevo<CStaticHipertextoGUI>},
    {"GRID", Nuevo<CGridGUI>},
};

// The object of the table's entry for the word; null when the table has none.
CControlGUI* CrearDeTabla(std::span<const TTipoGUI> tabla, const char* tipo) {
    for (const TTipoGUI& entrada : tabla) {
        // Zero means equal, so "pushbutton" also finds the PUSHBUTTON entry.
        if (CompararSinMayusculas(entrada.tipo, tipo) == 0) {
            return entrada.crear();
        }
    }
    return nullptr;
}

}  // namespace

CControlGUI* CFabricaPantallasGUI::Crear(const char* tipo) {
    CControlGUI* pantalla = CrearDeTabla(kTiposPantalla, tipo);
    return pantalla != nullptr ? pantalla : Nuevo<CVentanaGUI>();
}

CControlGUI* CFabricaControles::Crear(const char* tipo) {
    return CrearDeTabla(kTiposControl, tipo);
}

CFabricaGUI* DarFabricaPantallasGUI() {
    // Built on the first call and kept until the program exits; callers must not delete it.
    static CFabricaPantallasGUI fabrica;
    return &fabrica;
}

CFabricaGUI* DarFabricaControles() {
    static CFabricaControles fabrica;
    return &fabrica;
}
