/*
 * Plays a game on one machine by feeding the queue of outgoing orders straight into propia. An
 * update drains that queue before it advances the step counter. The start chooses the civilization
 * played here, then hands it to the screen, the local player record and the civilization's own
 * human mark.
 */
#include "orders/GestorRedJuegoLocal.h"

#include "orders/BufferMensaje.h"
#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// The first civilization, in world order, that is not neutral and, when asked, human.
CCivilizacion* PrimeraNoNeutral(CMundo* mundo, bool humana) {
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        CCivilizacion* civilizacion = civilizaciones[i];
        if (!civilizacion->EsNeutral() && (!humana || civilizacion->EsHumana())) {
            return civilizacion;
        }
    }
    return nullptr;
}

}  // namespace

int CGestorRedJuegoLocal::Init(IModoJuego* nuevoModo) {
    const int resultado = CGestorRedJuego::Init(nuevoModo);
    if (resultado != 0) {
        End();
    }
    return resultado;
}

void CGestorRedJuegoLocal::Actualizar() {
    while (CBufferMensaje* buffer = SacarSaliente()) {
        // The first two bytes, message type and player number, are skipped because EjecutarOrden
        // expects the position at the order's content.
        buffer->EmpezarLectura();
        (void)buffer->LeerByte();
        (void)buffer->LeerByte();
        (void)propia.EjecutarOrden(buffer);
        // Taking a buffer from the queue also takes its ownership, so it is freed here even when
        // the order fails.
        delete buffer;
    }
    actualizaciones++;
}

void CGestorRedJuegoLocal::IniciarPartida() {
    CGestorRedJuego::IniciarPartida();
    CMundo* mundo = DarMundo();
    if (!mundo) {
        return;
    }
    mundo->CrearMapasVisibilidad(true, mundo->DarCivilizaciones().DarNumElementos());
    CCivilizacion* local = PrimeraNoNeutral(mundo, true);
    if (!local) {
        local = PrimeraNoNeutral(mundo, false);
    }
    // With neutral civilizations alone, the start ends here: the visibility maps exist, but no
    // local player is set.
    if (!local) {
        return;
    }
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    if (interfaz) {
        interfaz->PonerCivilizacion(local);
    }
    PonerJugadorLocal(DarJugadorDeCivilizacion(local));
    // Matters for the fallback choice, which was not marked human until now.
    local->PonerHumana(true);
}
