// The controller's attacks: on an entity by id, on a troop or structure (a ram passes a gate,
// a protecting troop guards the structure it attacks), on a meadow's grass cell, and the two
// healing actions on another troop.
#include <cmath>
#include <cstring>
#include <new>

#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionAtacarProtegiendo.h"
#include "combat/actions/AccionCambiarObjetivo.h"
#include "combat/actions/AccionCuracionRapida.h"
#include "combat/actions/AccionKitCuracionExtra.h"
#include "combat/actions/AccionPuerta.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "map/EnteCasilla.h"
#include "map/ZonaPradera.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

// An id that finds no entity gives false. With conAccion, a troop target goes to AtacarDesdeDentro
// when the attacker has a target of its own, and that route skips the PuedeAtacar test in Atacar.
// Structures and grass cells go through Atacar either way.
bool CControlTropa::AtacarPorId(int32_t id, bool conAccion) {
    CEnte* objetivo = BuscarEnte(id);
    if (!objetivo) {
        return false;
    }
    CTropa* otra = objetivo->ComoTropa();
    if (conAccion && otra && tropa->TieneObjetivo()) {
        return AtacarDesdeDentro(otra);
    }
    return Atacar(objetivo, conAccion);
}

// Action 28: a troop inside a tower or carrier turns on the troop.
bool CControlTropa::AtacarDesdeDentro(CTropa* objetivo) {
    // The cast relies on the factory giving the class that belongs to the type asked for. A null
    // action ends in false before any start.
    CAccion* accion = CrearAccion(ACCION_CAMBIAR_OBJETIVO);
    return accion &&
           Instalar(accion, static_cast<CAccionCambiarObjetivo*>(accion)->Iniciar(tropa, objetivo));
}

bool CControlTropa::Atacar(CEnte* objetivo, bool conAccion) {
    CComportamientoTropa* comportamiento = Comportamiento();
    if (!objetivo || !tropa->PuedeAtacar(objetivo) || !comportamiento) {
        return false;
    }
    // A repeated order against the enemy already being fought succeeds without restarting the
    // fight or dropping the current action.
    if (comportamiento->EstaEnCombate() &&
        comportamiento->DarIdObjetivoActual() == objetivo->DarHandle()) {
        return true;
    }
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    // Without a unit type both flag words are 0, so neither special case applies and the plain
    // attack follows.
    const uint32_t flags = tipo ? tipo->flags : 0;
    const uint32_t flags2 = tipo ? tipo->flags2 : 0;
    if (CEstructura* estructura = objetivo->ComoEstructura()) {
        const TDefEstructura* def = estructura->DarDefEstructura();
        // Ramming is tried before protecting, so a unit with both flags rams a structure that can
        // be rammed and attacks the others protecting.
        if ((flags & FLAG_PUEDE_EMBESTIR) != 0 && def && (def->flags & FLAG_EMBESTIBLE) != 0) {
            return EmbestirEstructura(estructura);
        }
        if ((flags2 & FLAG_ATACA_PROTEGIENDO) != 0) {
            return AtacarProtegiendo(estructura);
        }
    }
    comportamiento->Atacar(objetivo->DarHandle(), conAccion);
    // A troop target gets the protection on top of the ordinary attack, whereas a structure has
    // already left through AtacarProtegiendo.
    if (objetivo->ComoTropa() && (flags2 & FLAG_ATACA_PROTEGIENDO) != 0) {
        comportamiento->Proteger(objetivo->DarHandle());
    }
    // Only an action flagged as giving way is let go; any other goes on beside the attack.
    const CAccion* accion = DarAccion();
    if (accion && (accion->DarFlags() & FLAG_ACCION_CEDE_AL_ATAQUE) != 0) {
        SoltarAccion();
    }
    EncararConFormacionPendiente(objetivo);
    return true;
}

bool CControlTropa::AtacarProtegiendo(CEstructura* estructura) {
    CAccion* accion = CrearAccion(ACCION_ATACAR_PROTEGIENDO);
    return accion && Instalar(accion, static_cast<CAccionAtacarProtegiendo*>(accion)
                                          ->IniciarContraEstructura(tropa, estructura));
}

// A ram goes through the gate's action (14) unless it already batters that very structure.
bool CControlTropa::EmbestirEstructura(CEstructura* estructura) {
    const int32_t id = static_cast<CEnte*>(estructura)->DarHandle();
    // The type is checked before the cast, which is valid for a gate action alone. Another gate's
    // id falls through to a new order.
    if (DarTipoAccion() == kAccionPuerta &&
        static_cast<const CAccionPuerta*>(DarAccion())->DarIdEstructura() == id) {
        return true;
    }
    TOrdenTropa orden = Registro(OT_CRUZAR_PUERTA, TVector2D{}, id);
    orden.tipoAccion = kAccionPuerta;
    return EjecutarOrdenTropa(orden);
}

// A formation kept by name for the fight is taken facing the target.
void CControlTropa::EncararConFormacionPendiente(const CEnte* objetivo) {
    const char* nombre = tropa->DarFormacionPendiente();
    // With no formation pending the troop returns before the turn, so its facing stays as it was.
    if (nombre[0] == '\0') {
        return;
    }
    const TVector2D desde = tropa->DarPosicion2D();
    const TVector2D hacia = objetivo->DarPosicion2D();
    // The angle is measured from the x axis towards z: a target 3 further along both gives pi/4,
    // and one straight along z gives pi/2.
    tropa->PonerOrientacion(std::atan2(hacia.z - desde.z, hacia.x - desde.x), true);
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    for (auto* nodo = tipo ? tipo->formaciones.DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        if (std::strcmp(nodo->elemento->identificador, nombre) == 0) {
            tropa->CambiarFormacion(nodo->elemento);
            break;
        }
    }
    // Cleared even when no formation of the unit type bears the name, so the request is tried
    // once. It comes after the loop because the name was obtained from the troop.
    tropa->CancelarFormacionPendiente();
}

bool CControlTropa::AtacarPradera(const TOrdenTropa& orden) {
    CMundo* mundo = tropa->DarMundo();
    // The index comes from peers: one outside the list names no meadow.
    if (!mundo || orden.valor < 0 || orden.valor >= mundo->DarPraderas().DarNumElementos() ||
        !tropa->PuedeAtacarPradera()) {
        return false;
    }
    // The list may hold a null meadow, which ends as a null cell and false. The order's
    // coordinates are cut to whole cells: 12.9 becomes 12.
    CZonaPradera* pradera = mundo->DarPraderas()[orden.valor];
    // Player 0 therefore asks as 1 and player 2 as 3, while a troop without a civilization asks as
    // 0.
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    // Meadows number the civilizations from 1.
    CEnteCasilla* casilla =
        pradera ? pradera->DarEnteCasilla(static_cast<int>(orden.x), static_cast<int>(orden.z),
                                          civilizacion ? civilizacion->DarJugador() + 1 : 0)
                : nullptr;
    return casilla && Atacar(casilla, orden.bandera != 0);
}

bool CControlTropa::CurarTropa(int32_t idTropa, int32_t espera) {
    CTropa* otra = BuscarTropa(idTropa);
    const CComportamientoTropa* suyo = otra ? otra->DarComportamiento() : nullptr;
    // A target without a behaviour is accepted; it is the flag on an existing one that refuses the
    // healing.
    if (!otra || (suyo && (suyo->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) != 0)) {
        return false;
    }
    auto* accion = new (std::nothrow) CAccionCuracionRapida;
    return accion && Instalar(accion, accion->Iniciar(tropa, otra, espera));
}

// Unlike CurarTropa, this does not look at the target's behaviour flags; finding the troop is
// enough.
bool CControlTropa::KitCuracion(int32_t idTropa, int32_t espera) {
    CTropa* otra = BuscarTropa(idTropa);
    if (!otra) {
        return false;
    }
    auto* accion = new (std::nothrow) CAccionKitCuracionExtra;
    return accion && Instalar(accion, accion->Iniciar(tropa, otra, espera));
}
