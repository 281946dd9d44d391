/*
 * Builds a small message window over an owner window and takes over the owner's input while it is
 * shown. InitPopup sets up the window through Init, then adds the text and one or two buttons as
 * children. Mostrar attaches the popup to the owner and disables it, and DevolverDueno undoes that
 * from End, Init or the destructor. Both halves share the owner pointer, which is null for a popup
 * made by Init alone; Mostrar then does nothing.
 */
#include "gui/DialogoPopupGUI.h"

#include "gui/BotonGUI.h"
#include "gui/GestorPantallas.h"
#include "gui/ReceptorEventosGUI.h"
#include "gui/StaticGUI.h"

namespace {

// In the 340-pixel width a single button leaves 120 on each side (120 + 100 + 120); two leave 50
// outside and 40 between them (50 + 100 + 40 + 100 + 50).
constexpr int32_t kAltoTexto = 100;
constexpr int32_t kAnchoBoton = 100;
constexpr int32_t kAltoBoton = 35;
constexpr int32_t kYBotones = 85;
constexpr int32_t kXAceptarSolo = 120;
constexpr int32_t kXAceptar = 50;
constexpr int32_t kXCancelar = 190;

}  // namespace

CDialogoPopupGUI::~CDialogoPopupGUI() {
    DevolverDueno();
}

int32_t CDialogoPopupGUI::Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                               uint32_t nuevosFlags, const char* parametros) {
    DevolverDueno();
    dueno = nullptr;
    textoHijo = nullptr;
    return CVentanaGUI::Init(gestor, desc, nuevosFlags, parametros);
}

int32_t CDialogoPopupGUI::InitPopup(CGestorPantallas* gestor, const TDescControlGUI& desc,
                                    int32_t nuevoValor, int32_t botones, uint32_t nuevosFlags,
                                    const char16_t* texto) {
    CVentanaGUI* nuevoDueno = desc.padre;
    const int32_t anchoDueno = nuevoDueno != nullptr ? nuevoDueno->DarAncho() : kAncho;
    const int32_t altoDueno = nuevoDueno != nullptr ? nuevoDueno->DarAlto() : kAlto;
    // An owner of 640 by 480 puts the popup at (150, 170); without an owner the sizes cancel out
    // and it sits at (0, 0).
    const int32_t rect[4] = {(anchoDueno - kAncho) / 2, (altoDueno - kAlto) / 2, kAncho, kAlto};
    TDescControlGUI propia = desc;
    propia.rect = rect;
    propia.nombreEstilo = "EstiloDialogoPopup";
    CGestorPantallas* gestorDueno =
        nuevoDueno != nullptr ? nuevoDueno->DarGestorPantallas() : gestor;
    if (Init(gestorDueno, propia, nuevosFlags | F_POPUP, nullptr) != 0) {
        return 1;
    }
    // Set only after Init, which clears the owner.
    dueno = nuevoDueno;
    valor = nuevoValor;
    // The text spans the popup's width: its style centres it.
    const int32_t rectTexto[4] = {0, 0, kAncho, kAltoTexto};
    TDescControlGUI descTexto;
    descTexto.padre = this;
    descTexto.rect = rectTexto;
    descTexto.nombre = "Texto";
    descTexto.nombreEstilo = "EstiloTextoDialogo";
    textoHijo = new CStaticGUI;
    if (textoHijo->Init(descTexto, F_NOFOCUS | F_NOMOUSE | ST_NORMAL, nullptr) != 0) {
        // Deleted by hand because it has not been added as a child yet.
        delete textoHijo;
        textoHijo = nullptr;
        return 1;
    }
    AnyadirHijo(textoHijo);
    if (texto != nullptr) {
        textoHijo->PonerTextoW(texto);
    }
    const bool dos = botones >= 2;
    // A lone accept button answers both Enter and Esc; with two, Esc belongs to the cancel button.
    // Any count below 2 gives one button.
    const uint32_t flagsAceptar = F_USEENTER | F_AUTOFOCUS | ST_NORMAL | (dos ? 0 : F_USEESC);
    if (CrearBoton("AceptarDialogo", "LTEXT_GUI_ACCEPT", dos ? kXAceptar : kXAceptarSolo,
                   flagsAceptar) != 0) {
        return 1;
    }
    if (dos && CrearBoton("CancelarDialogo", "LTEXT_GUI_CANCEL", kXCancelar,
                          F_USEESC | F_AUTOFOCUS | ST_NORMAL) != 0) {
        return 1;
    }
    return 0;
}

int32_t CDialogoPopupGUI::CrearBoton(const char* nombre, const char* clave, int32_t px,
                                     uint32_t flagsBoton) {
    const int32_t rect[4] = {px, kYBotones, kAnchoBoton, kAltoBoton};
    TDescControlGUI desc;
    desc.padre = this;
    desc.rect = rect;
    desc.nombre = nombre;
    desc.nombreEstilo = "EstiloBotonDialogo";
    auto* boton = new CBotonGUI;
    if (boton->InitTexto(desc, clave, flagsBoton, nullptr) != 0) {
        delete boton;
        return 1;
    }
    AnyadirHijo(boton);
    return 0;
}

void CDialogoPopupGUI::DevolverDueno() {
    // Clearing the owner at the end makes repeated calls harmless, as when the destructor follows
    // End.
    if (Inicializado() && dueno != nullptr) {
        dueno->QuitarFlags(F_DISABLED);
        (void)dueno->EnfocarPrimero();
    }
    dueno = nullptr;
}

void CDialogoPopupGUI::End() {
    // Must come before the base End, which resets the state that DevolverDueno tests.
    DevolverDueno();
    textoHijo = nullptr;
    CVentanaGUI::End();
}

void CDialogoPopupGUI::PonerTexto(const char* texto) {
    if (textoHijo != nullptr) textoHijo->PonerTexto(texto);
}

void CDialogoPopupGUI::PonerTextoW(const char16_t* texto) {
    if (textoHijo != nullptr) textoHijo->PonerTextoW(texto);
}

void CDialogoPopupGUI::Mostrar(bool mostrar, const char16_t* texto) {
    if (dueno == nullptr) {
        return;
    }
    if (!mostrar) {
        dueno->QuitarHijo(this);
        return;
    }
    // Showing a popup that is already attached must not add it twice.
    if (dueno->DarHijos().Buscar(this) == nullptr) {
        dueno->AnyadirHijo(this);
    }
    QuitarFlags(F_HIDDEN);
    // The owner's input now comes to the popup.
    dueno->AnyadirFlags(F_DISABLED);
    if (texto != nullptr) {
        PonerTextoW(texto);
    }
    if (CControlGUI* anterior = dueno->DarHijoFoco(); anterior != nullptr && anterior != this) {
        anterior->QuitarFlags(F_ROLLOVER);
    }
    // Finds the button by the name InitPopup gave it, so the two must match.
    PonerFocoHijo(BuscarHijo("AceptarDialogo"));
}

bool CDialogoPopupGUI::NotificarEvento(const TEventoGUI& evento) {
    if (dueno != nullptr) {
        (void)dueno->NotificarEvento(evento);
    } else if (CGestorPantallas* gestor = DarGestorPropio();
               gestor != nullptr && gestor->DarReceptor() != nullptr) {
        gestor->DarReceptor()->NotificarEvento(evento);
    }
    // The owner's answer is dropped: the result is false whoever received the event.
    return false;
}
