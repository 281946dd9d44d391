#pragma once
// The popup dialog ("DIALOGOPOPUP"): a 340 by 140 window centred in its owner with a text and one
// or two buttons ("AceptarDialogo", "CancelarDialogo"). While shown its owner is disabled, so the
// owner's input comes here; the buttons' events go on to the owner (or to the screen stack's
// listener when there is none).
#include <cstdint>

#include "gui/VentanaGUI.h"

class CStaticGUI;

class CDialogoPopupGUI : public CVentanaGUI {
public:
    static constexpr int32_t kAncho = 340;
    static constexpr int32_t kAlto = 140;

    ~CDialogoPopupGUI() override;

    // The window part only, without owner (as the layout reader makes it).
    [[nodiscard]] int32_t Init(CGestorPantallas* gestor, const TDescControlGUI& desc,
                               uint32_t flags, const char* parametros) override;
    // The popup of the description's parent with one or two buttons and the text (may be null);
    // 0, or 1 when a part fails.
    [[nodiscard]] int32_t InitPopup(CGestorPantallas* gestor, const TDescControlGUI& desc,
                                    int32_t valor, int32_t botones, uint32_t flags,
                                    const char16_t* texto);
    // Gives the owner back its input and its focus, then ends the window.
    void End() override;
    void PonerTexto(const char* texto) override;
    void PonerTextoW(const char16_t* texto) override;
    bool NotificarEvento(const TEventoGUI& evento) override;

    // Shows the popup over its disabled owner with the text, or removes it.
    void Mostrar(bool mostrar, const char16_t* texto);

    CVentanaGUI* DarDueno() const { return dueno; }
    int32_t DarValor() const { return valor; }
    CStaticGUI* DarTextoHijo() const { return textoHijo; }

private:
    [[nodiscard]] int32_t CrearBoton(const char* nombre, const char* clave, int32_t px,
                                     uint32_t flags);
    void DevolverDueno();

    CVentanaGUI* dueno = nullptr;
    CStaticGUI* textoHijo = nullptr;
    int32_t valor = 0;
};
