/*
 * Gives menus null-tolerant access to their children by name, and popups that are tracked as the
 * window's active dialog. No popup pointer is kept here: closing one and asking its kind both
 * start from DarDialogoActivo.
 */
#include "frontend/MenuVentana.h"

#include <algorithm>
#include <new>
#include <string_view>

#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "gui/DialogoPopupGUI.h"

namespace {

constexpr uint32_t kFlagsPopup = F_PANTALLA | F_DIALOG | F_TABSTOP | ST_NORMAL;

}  // namespace

bool CMenuVentana::DeControl(const TEventoGUI& evento, const char* nombre) {
    return evento.origen != nullptr &&
           CompararSinMayusculas(evento.origen->DarNombre(), nombre) == 0;
}

void CMenuVentana::CopiarAncho(char16_t* salida, const char16_t* texto, size_t tamano) {
    const std::u16string_view vista(texto != nullptr ? texto : u"");
    // One place is kept for the terminator: a buffer of 256 takes at most 255 characters. tamano
    // must be at least 1, since 0 would wrap around.
    const size_t n = std::min(vista.size(), tamano - 1);
    std::copy_n(vista.data(), n, salida);
    salida[n] = u'\0';
}

void CMenuVentana::MostrarHijo(const char* nombre, bool mostrar) const {
    if (CControlGUI* hijo = BuscarHijo(nombre)) {
        mostrar ? hijo->QuitarFlags(F_HIDDEN) : hijo->AnyadirFlags(F_HIDDEN);
    }
}

void CMenuVentana::HabilitarHijo(const char* nombre, bool habilitar) const {
    if (CControlGUI* hijo = BuscarHijo(nombre)) {
        habilitar ? hijo->QuitarFlags(F_DISABLED) : hijo->AnyadirFlags(F_DISABLED);
    }
}

void CMenuVentana::PonerTextoHijo(const char* nombre, const char16_t* texto) const {
    if (CControlGUI* hijo = BuscarHijo(nombre)) {
        hijo->PonerTextoW(texto);
    }
}

int32_t CMenuVentana::AbrirPopup(int32_t tipo, int32_t botones, const char* nombre,
                                 const char* clave) {
    // Whatever popup is open goes first, so a menu shows one at a time.
    CerrarPopup(-1);
    const int32_t rect[4] = {DarX(), DarY(), DarAncho(), DarAlto()};
    TDescControlGUI desc;
    desc.padre = this;
    desc.rect = rect;
    desc.nombre = nombre;
    auto* popup = new (std::nothrow) CDialogoPopupGUI;
    if (popup == nullptr ||
        popup->InitPopup(DarGestorPantallas(), desc, tipo, botones, kFlagsPopup, nullptr) != 0) {
        delete popup;
        return 1;
    }
    popup->Mostrar(true, ::DarTexto(clave));
    return 0;
}

void CMenuVentana::CerrarPopup(int32_t tipo) {
    // An active dialog of another class gives null in the cast and stays open.
    auto* popup = dynamic_cast<CDialogoPopupGUI*>(DarDialogoActivo());
    if (popup != nullptr && (tipo < 0 || popup->DarValor() == tipo)) {
        popup->Mostrar(false, nullptr);
    }
}

int32_t CMenuVentana::DarTipoPopup() const {
    const auto* popup = dynamic_cast<const CDialogoPopupGUI*>(DarDialogoActivo());
    return popup != nullptr ? popup->DarValor() : -1;
}

void CMenuVentana::AvisarControlador(int32_t valor) {
    TEventoGUI evento;
    evento.origen = this;
    evento.valor = valor;
    // The qualified call skips the menu's own NotificarEvento, which would otherwise receive its
    // own notice. Value 2 has bit 0 clear, so it does not count as a click.
    static_cast<void>(CVentanaGUI::NotificarEvento(evento));
}
