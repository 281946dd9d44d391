/*
 * Shows chat messages as list box lines that expire by tick count. AnyadirMensaje stamps a line
 * with its end tick and Tick counts the expired ones at the front; both then trim through
 * ConservarDesde, which rebuilds the box. The history is separate: trimming leaves it alone, and
 * Init and End clear it.
 */
#include "interface/ListaMensajesChat.h"

int32_t CListaMensajesChat::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                                 const char* parametros) {
    ticks = 0;
    historial.clear();
    return CListBoxGUI::Init(desc, nuevosFlags, parametros);
}

void CListaMensajesChat::End() {
    historial.clear();
    CListBoxGUI::End();
}

void CListaMensajesChat::ConservarDesde(int32_t primera) {
    if (primera <= 0) return;
    struct TCopia {
        std::u16string texto;
        int32_t fin;
    };
    // Texts and end ticks are copied before Vaciar empties the box, so a kept line holds on to its
    // first deadline.
    std::vector<TCopia> quedan;
    for (int32_t i = primera; i < DarNumLineas(); i++) {
        quedan.push_back({DarTextoLinea(i), DarDatoLinea(i)});
    }
    Vaciar();
    // Each kept line fitted the width already, so none is wrapped again.
    for (const TCopia& copia : quedan) {
        AnyadirLinea(CrearLineaListBox(copia.texto.c_str(), nullptr, copia.fin));
    }
}

int32_t CListaMensajesChat::PrimeraQueCabe() const {
    int32_t alto = 0;
    for (int32_t i = DarNumLineas() - 1; i >= 0; i--) {
        alto += DarAltoLinea();
        if (alto > h) return i + 1;
    }
    return 0;
}

void CListaMensajesChat::AnyadirMensaje(const char16_t* texto) {
    if (texto == nullptr) return;
    AnyadirLinea(CrearLineaListBox(texto, nullptr, ticks + kVidaLinea));
    ConservarDesde(PrimeraQueCabe());
    historial.emplace_back(texto);
}

// The lines are in the order they came, so those whose time is up lead the list.
void CListaMensajesChat::Tick(uint32_t tiempo) {
    CListBoxGUI::Tick(tiempo);
    ticks++;
    int32_t vencidas = 0;
    while (vencidas < DarNumLineas() && DarDatoLinea(vencidas) <= ticks) vencidas++;
    ConservarDesde(vencidas);
}
