// The per-frame and per-tick upkeep that the panels, notices, title and closing bands hang on.
// The orders panel, the notice list and the title screen are not built yet: each step keeps its
// place in the frame and the tick, counts that it ran and answers as an empty panel would, so the
// frame's order stands when they land.
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"

// With no troop selected, or no ability record kept by the orders panel, the panel is current.
bool CInterfazJuego::PanelOrdenesDesfasado() {
    ++comprobacionesPanel;
    return false;
}

// Each page's highlights need the orders screen, which the layout does not hold yet.
void CInterfazJuego::ResaltarPaginaOrdenes() {
    ++resaltadosPanel;
}

// Notices age with the notice list; there is nothing to age until it is built.
void CInterfazJuego::EnvejecerAvisos() {
    ++envejecimientosAvisos;
}

// The title is shown at once and has no animation to wait for: it closes at the next tick.
void CInterfazJuego::CerrarTituloMision() {
    flags &= ~IJ_TITULO_MISION;
}

// The bands are in as soon as the cinemascope is on; the game mode then leaves the mission with
// the result it stored.
void CInterfazJuego::TerminarConCinemascope() {
    if ((flags & IJ_FIN_CON_CINE) == 0 || (flags & IJ_CINEMASCOPE) == 0) return;
    flags &= ~IJ_FIN_CON_CINE;
    if (modoJuego != nullptr) {
        static_cast<void>(modoJuego->FinalizarPartida(modoJuego->DarVictoria(), true));
    }
}

// The panels asked for are rebuilt (there are none to rebuild yet) and the requests cleared.
void CInterfazJuego::ActualizarPaneles() {
    if (PanelOrdenesDesfasado()) flags |= IJ_REHACER_ORDENES | IJ_REHACER_INFO;
    if (seleccion.size() == 1 && pantallaInterfaz != nullptr && cuentaSeleccionUnica > 0) {
        --cuentaSeleccionUnica;
    }
    if ((flags & IJ_SELECCION_CAMBIADA) != 0) {
        flags &= ~IJ_SELECCION_CAMBIADA;
        RefrescarBotonesGrupo();
    }
    // An armed order the new selection cannot carry out is cancelled before the panel follows.
    if ((flags & IJ_REHACER_ORDENES) != 0) ComprobarModoOrden();
    flags &= ~(IJ_REHACER_ORDENES | IJ_REHACER_INFO);
    ResaltarPaginaOrdenes();
}
