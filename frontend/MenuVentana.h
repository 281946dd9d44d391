#pragma once
// What the front end's own menus share: a window of the menu layout that finds its children by
// name, opens and closes its popups by kind and passes events on to the menu controller.
#include <cstddef>
#include <cstdint>

#include "gui/VentanaGUI.h"

class CDialogoPopupGUI;

class CMenuVentana : public CVentanaGUI {
public:
    // Whether the event is a click (bit 0 of its value).
    static bool EsActivacion(const TEventoGUI& evento) { return (evento.valor & 1) != 0; }
    // Whether the event's sender has that name (letter case aside).
    static bool DeControl(const TEventoGUI& evento, const char* nombre);
    // Copies a wide text (null: empty) into a buffer of tamano characters, cut and terminated.
    static void CopiarAncho(char16_t* salida, const char16_t* texto, size_t tamano);

protected:
    // The child of that name and class; null when there is none.
    template <class T>
    T* Hijo(const char* nombre) const {
        return dynamic_cast<T*>(BuscarHijo(nombre));
    }
    // Hides or shows, disables or enables the named child, when it exists.
    void MostrarHijo(const char* nombre, bool mostrar) const;
    void HabilitarHijo(const char* nombre, bool habilitar) const;
    void PonerTextoHijo(const char* nombre, const char16_t* texto) const;

    // A popup of that kind over the menu with the text of the key; 0, or 1 when it cannot be
    // made (nothing is then shown).
    int32_t AbrirPopup(int32_t tipo, int32_t botones, const char* nombre, const char* clave);
    // Closes the open popup when it is of that kind (any kind for -1).
    void CerrarPopup(int32_t tipo);
    // The open popup's kind; -1 when none is open.
    int32_t DarTipoPopup() const;

    // The event goes to the controller as the window's own.
    bool PasarAlControlador(const TEventoGUI& evento) { return CVentanaGUI::NotificarEvento(evento); }
    // This menu tells the controller it is done (value 2).
    void AvisarControlador(int32_t valor);
};
