/*
 * Answers the questions that troop actions ask about the world around a troop, and passes on a few
 * simple requests. The look-ups walk from an entity to its world, map or game mode and give null
 * or -1 as soon as a link is missing. They accept a null entity, whereas the functions that take a
 * troop use it unchecked and need a real one.
 */
#include "combat/actions/ConsultasAccion.h"

#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// Finds an entity of whatever kind; the three look-ups below narrow it with their Como call, so
// the id of another kind ends as null.
CEnte* BuscarEnte(const CEnte* quien, int32_t id) {
    CMundo* mundo = quien ? quien->DarMundo() : nullptr;
    return mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

}  // namespace

CTropa* BuscarTropaPorId(const CEnte* quien, int32_t id) {
    CEnte* ente = BuscarEnte(quien, id);
    return ente ? ente->ComoTropa() : nullptr;
}

CUnidad* BuscarUnidadPorId(const CEnte* quien, int32_t id) {
    CEnte* ente = BuscarEnte(quien, id);
    return ente ? ente->ComoUnidad() : nullptr;
}

CEstructura* BuscarEstructuraPorId(const CEnte* quien, int32_t id) {
    CEnte* ente = BuscarEnte(quien, id);
    return ente ? ente->ComoEstructura() : nullptr;
}

int32_t IdMurallaMovimiento(const CTropa* tropa) {
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    return movimiento && movimiento->DarMuralla() ? movimiento->DarMuralla()->id : -1;
}

int32_t IdMurallaEnPunto(const CTropa* tropa, const TVector2D& punto) {
    const CMapaLogico* mapa = tropa->DarMapa();
    const CMuralla* muralla = mapa ? mapa->DarMurallaEnPunto(punto, false) : nullptr;
    return muralla ? muralla->id : -1;
}

bool ControlQuieto(const CTropa* tropa) {
    const CControlTropa& control = tropa->DarControl();
    return control.DarEstado() == ESTADO_QUIETO && control.DarSubestado() == SUBESTADO_QUIETO;
}

bool OrdenarMover(CTropa* tropa, const TVector2D& punto, int32_t idMuralla) {
    return tropa->DarControl().OrdenMover(punto, idMuralla, false, 0, 1);
}

void MarcarCerebroOcupado(CTropa* tropa) {
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        cerebro->PonerOcupado(true);
    }
}

IInterfazJuego* InterfazDe(const CEnte* ente) {
    CMundo* mundo = ente ? ente->DarMundo() : nullptr;
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

bool PedirSalidaContenedor(CTropa* tropa, bool todas) {
    COcupacion* contenedor = tropa->DarContenedorObjetivo();
    if (!contenedor) {
        return false;
    }
    // The mark has to come first, because SacarMarcadas works on the marked troops. The true
    // result says that the exit was asked for, not that the troop is out.
    contenedor->SeleccionarMarcada(tropa->DarHandle(), true);
    contenedor->SacarMarcadas(todas);
    return true;
}
