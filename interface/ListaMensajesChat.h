#pragma once
// The chat message list of the game screen ("ListaMensajesChat"): a list box whose lines leave
// 225 ticks after they came, and which keeps only the newest lines that fit its height. Every
// message added is also kept whole in its history.
#include <cstdint>
#include <string>
#include <vector>

#include "gui/ListBoxGUI.h"

class CListaMensajesChat : public CListBoxGUI {
public:
    static constexpr const char* kTipo = "ListaMensajesChat";
    static constexpr int32_t kVidaLinea = 225;

    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    using CListBoxGUI::Init;
    void End() override;
    // The list box's tick; the lines whose time is up leave.
    void Tick(uint32_t tiempo) override;

    // The message becomes a line (or several, wrapped) for 225 ticks; the oldest lines that no
    // longer fit the list's height leave.
    void AnyadirMensaje(const char16_t* texto);
    const std::vector<std::u16string>& DarHistorial() const { return historial; }
    int32_t DarTicks() const { return ticks; }

private:
    // Keeps the lines from the index on (the newest), in order; the others leave.
    void ConservarDesde(int32_t primera);
    // The index of the oldest line that still fits, counting heights from the newest.
    int32_t PrimeraQueCabe() const;

    // The lines carry the tick at which they leave.
    int32_t ticks = 0;
    std::vector<std::u16string> historial;
};
