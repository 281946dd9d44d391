// The controller's building orders: a new structure or machine at a point, a garrison on a
// structure, work resumed on a scaffold, work given up, and the boost of the building ability.
#include "combat/actions/AccionConstruir.h"
#include "combat/actions/FabricaAcciones.h"
#include "defs/DefEstructura.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "structures/Andamio.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

// The scaffold name a garrison's work goes under.
constexpr const char* kAndamioGuarnicion = "Andamio Guarnicion";

}  // namespace

// The shared last step of new, resumed and garrison work. idEstructura is the structure the work
// is associated with and idAndamio the one already standing to work on; -1 means there is none.
// The permission tests belong to the callers, since none is made here.
bool CControlTropa::IniciarConstruccion(const char* nombre, const char* nombreAndamio,
                                        const TVector2D& punto, float orientacion, bool maquina,
                                        int32_t idEstructura, int32_t idAndamio) {
    CAccion* accion = CrearAccion(ACCION_CONSTRUIR);
    return accion && Instalar(accion, static_cast<CAccionConstruir*>(accion)->Iniciar(
                                          tropa, nombre, nombreAndamio, punto, orientacion,
                                          maquina, idEstructura, idAndamio));
}

// Resuming rebuilds the arguments of the original order from what stands on the ground: name,
// position, angle and associated structure.
bool CControlTropa::ContinuarConstruccion(int32_t idEstructura) {
    CEstructura* estructura = BuscarEstructura(idEstructura);
    if (!estructura || !tropa->PuedeConstruir()) {
        return false;
    }
    const TDefEstructura* def = estructura->DarDefEstructura();
    // The cast is valid only once EsAndamio has answered yes. Null means an ordinary structure,
    // which is still passed on as the one to work on.
    const CAndamio* andamio =
        estructura->EsAndamio() ? static_cast<const CAndamio*>(estructura) : nullptr;
    const bool maquina = andamio && andamio->DarObjetivoMaquina();
    // The structure's own name is the fallback. On a scaffold the name of what it will become
    // replaces it: the target structure's if there is one, otherwise the target machine's type.
    const char* nombre = def ? def->nombre : "";
    if (andamio && andamio->DarObjetivoEstructura()) {
        nombre = andamio->DarObjetivoEstructura()->nombre;
    } else if (maquina) {
        nombre = andamio->DarObjetivoMaquina()->tipo;
    }
    const CEstructura* pueblo = andamio ? andamio->DarEstructuraAsociada() : nullptr;
    return IniciarConstruccion(nombre, andamio ? andamio->DarNombreObjetivo() : "",
                               estructura->DarPosicion2D(), estructura->DarAngulo(), maquina,
                               pueblo ? pueblo->DarHandle() : -1, idEstructura);
}

bool CControlTropa::Construir(const TOrdenTropa& orden) {
    // An empty name is the sign to resume, and valor then carries the structure's id.
    // ContinuarConstruccion makes its own PuedeConstruir test.
    if (orden.nombre[0] == '\0') {
        return ContinuarConstruccion(orden.valor);
    }
    if (!tropa->PuedeConstruir()) {
        return false;
    }
    // Structures are searched first, so a name known as both builds the structure, and the machine
    // flag below stays false.
    const TDefEstructura* estructura = tropa->BuscarEstructuraConstruible(orden.nombre);
    const TDefUnidad* unidad = estructura ? nullptr : tropa->BuscarTipoConstruible(orden.nombre);
    if (!estructura && !unidad) {
        // A name of nothing the troop knows builds nothing.
        return true;
    }
    // The order's extra field carries the orientation here. Both ids are -1, as the work is tied
    // to no village and has no scaffold yet.
    return IniciarConstruccion(orden.nombre, "", CrearVector2D(orden.x, orden.z), orden.extra,
                               unidad != nullptr, -1, -1);
}

bool CControlTropa::ConstruirGuarnicion(int32_t idEstructura) {
    CEstructura* estructura = BuscarEstructura(idEstructura);
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    // The race supplies the name of the garrison to build, so a troop without a civilization or
    // race cannot raise one.
    const TDefRaza* raza = civilizacion ? civilizacion->DarRaza() : nullptr;
    if (!estructura || !raza || !tropa->PuedeConstruirGuarnicion(idEstructura)) {
        return false;
    }
    // The garrison rises on the village's annex site, beside it rather than on top of it.
    const TVector3& anexo = estructura->DarPuntoAnexo();
    return IniciarConstruccion(raza->guarnicion, kAndamioGuarnicion,
                               CrearVector2D(anexo.x, anexo.z), estructura->DarAngulo(), false,
                               idEstructura, -1);
}

void CControlTropa::AbortarConstruccion() {
    if (!tropa->PuedeAbortarConstruccion()) {
        return;
    }
    // The structure may be gone by now. The troop's own state is reset further down all the same,
    // so it does not stay tied to the work.
    CEstructura* estructura = BuscarEstructura(tropa->DarIdConstruccion());
    if (estructura) {
        // The troop leaves before the builders are counted, so the count is taken after its
        // departure.
        estructura->QuitarTropa(tropa->DarHandle());
        const auto* andamio =
            estructura->EsAndamio() ? static_cast<const CAndamio*>(estructura) : nullptr;
        // A scaffold nobody works on that has not started yet is taken down.
        if (andamio && andamio->DarConstructores().DarNumElementos() == 0 &&
            andamio->DarProgreso() <= 0.0f) {
            // With no builders left, a scaffold at progress 0 goes and one at 0.1 stays, to be
            // resumed later.
            estructura->Retirar();
        }
    }
    // Reset after the lookup above, which needs the id.
    tropa->PonerConstruccion(-1);
    tropa->PonerFlags(tropa->DarFlags() | FLAG_TROPA_EN_FORMACION);
    AnularOrden();
    Formar(false);
    RefrescarSiSeleccionada();
}

// Any other action is left running. Unlike AbortarConstruccion, this touches neither the scaffold
// nor the troop's flags.
void CControlTropa::SoltarConstruccion() {
    if (DarTipoAccion() == kAccionConstruir) {
        BorrarAccion();
    }
}

// The value comes back unchanged unless the building action is running, so callers can pass any
// step through without asking first.
float CControlTropa::DarPasoConstruccion(float valor) const {
    const auto* accion = DarTipoAccion() == kAccionConstruir
                             ? static_cast<const CAccionConstruir*>(DarAccion())
                             : nullptr;
    return accion ? accion->FactorConstruccion(valor) : valor;
}

// The boost is kept in the action itself, so there is nothing to remove when another action is
// running.
void CControlTropa::QuitarIncrementoConstruccion() {
    if (DarTipoAccion() == kAccionConstruir) {
        static_cast<CAccionConstruir*>(DarAccion())->PonerConstruccionRapida(false);
    }
}
