#pragma once
// A row of the diplomacy screen: a check box the player clicks to ask for or break an alliance
// with the row's player, then that player's colour bar and a mark of how the alliance stands.
// The alliance state and the colour are the screen's to set every tick; only clicks change the
// box itself.
#include <cstdint>

#include "gui/CheckBoxGUI.h"

// How the local player stands with a row's player.
enum : int32_t {
    ALIANZA_NINGUNA = 0,
    ALIANZA_PEDIDA = 1,    // the local player asked
    ALIANZA_OFRECIDA = 2,  // the other player asked
    ALIANZA_HECHA = 3,
    NUM_ESTADOS_ALIANZA = 4,
};

class CFilaDiplomacia : public CCheckBoxGUI {
public:
    static constexpr const char* kNombre = "CheckBox";

    // The state (held to 0-3) and the ARGB colour of the bar.
    void PonerAlianza(int32_t estado, uint32_t color);
    int32_t DarEstadoAlianza() const { return estadoAlianza; }
    uint32_t DarColor() const { return color; }
    // The text key of a state's mark; null outside 0-3 and for no alliance.
    static const char* DarClaveEstado(int32_t estado);

    // The box in the row's first square, the bar and the mark after it.
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;

private:
    void DibujarCaja(CRenderContext* contexto, const int32_t caja[4]) const;

    int32_t estadoAlianza = ALIANZA_NINGUNA;
    uint32_t color = 0;
};
