/*
 * Builds a window with one inset text child and renames Enter and Escape events after the answer
 * buttons before passing them on. The text setters do nothing until Init has made the child.
 */
#include "interface/DialogoMenu.h"

#include <algorithm>
#include <new>

#include "base/Texto.h"
#include "gui/StaticGUI.h"

int32_t CDialogoMenu::Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                           uint32_t nuevosFlags, const char* parametros) {
    End();
    if (CVentanaGUI::Init(gestor, desc, nuevosFlags, parametros) != 0) {
        return 1;
    }
    // A 640 by 480 window gives a text of 580 by 280 at (30, 100); a window smaller than its
    // margins gives size 0 instead of a negative one.
    const int32_t rect[4] = {kMargenX, kMargenY, std::max(DarAncho() - 2 * kMargenX, 0),
                             std::max(DarAlto() - 2 * kMargenY, 0)};
    TDescControlGUI descTexto;
    descTexto.padre = this;
    descTexto.rect = rect;
    descTexto.nombre = "Texto";
    descTexto.nombreEstilo = DarNombreEstilo();
    auto* nuevo = new (std::nothrow) CStaticGUI;
    if (nuevo == nullptr ||
        nuevo->Init(descTexto, ST_NORMAL | F_NOFOCUS | F_NOMOUSE, nullptr) != 0) {
        // The child has not been added to the window yet, so it must be deleted here.
        delete nuevo;
        End();
        return 1;
    }
    AnyadirHijo(nuevo);
    texto = nuevo;
    return 0;
}

void CDialogoMenu::End() {
    texto = nullptr;
    CVentanaGUI::End();
}

void CDialogoMenu::PonerTexto(const char* nuevo) {
    if (texto != nullptr) texto->PonerTexto(nuevo);
}

void CDialogoMenu::PonerTextoW(const char16_t* nuevo) {
    if (texto != nullptr) texto->PonerTextoW(nuevo);
}

// Enter and Escape count as the answers' buttons, so the listener knows them by name.
bool CDialogoMenu::NotificarEvento(const TEventoGUI& evento) {
    TEventoGUI reenviado = evento;
    const char* boton = evento.tipo == kEventoAceptar    ? "AceptarDialogo"
                        : evento.tipo == kEventoCancelar ? "CancelarDialogo"
                                                         : nullptr;
    const char* nombre = evento.origen != nullptr ? evento.origen->DarNombre() : "";
    // An event that already comes from the answer button keeps its origin. If the window lacks
    // that button, the event goes on unchanged.
    if (boton != nullptr && CompararSinMayusculas(nombre, boton) != 0) {
        if (CControlGUI* origen = BuscarHijo(boton); origen != nullptr) reenviado.origen = origen;
    }
    static_cast<void>(CVentanaGUI::NotificarEvento(reenviado));
    return false;
}
