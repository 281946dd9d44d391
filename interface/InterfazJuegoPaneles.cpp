// The per-frame upkeep of the panels: the orders panel's sync test and highlights, and the
// rebuilds the frame asked for.
#include <algorithm>
#include <vector>

#include "combat/ComportamientoTropa.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "interface/BotonOrden.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/PanelOrdenes.h"
#include "interface/PantallaOrdenes.h"
#include "interface/ResolverEnte.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

namespace {

// Bits of a troop brain's flag word the highlights read.
constexpr uint32_t kCerebroOfensiva = 0x1;
constexpr uint32_t kCerebroDefensiva = 0x2;
constexpr uint32_t kCerebroMantener = 0x4;
// Read only by BotonEstado, where it outweighs the offensive bit.
constexpr uint32_t kCerebroCorrer = 0x8;

// References to other things and troops that no longer resolve are left out, so the result can be
// shorter than the selection, or empty, and holds no null pointers.
std::vector<CTropa*> TropasDeRefs(const CMundo* mundo, const std::vector<TRefEnte*>& refs) {
    std::vector<CTropa*> tropas;
    for (const TRefEnte* ref : refs) {
        if (ref->tipo != REF_TROPA) continue;
        if (CTropa* tropa = ResolverTropa(mundo, *ref)) tropas.push_back(tropa);
    }
    return tropas;
}

// Looks at what the troop's type lists, not at what the troop can do now. A troop without a type
// lists nothing.
bool ListaHabilidad(const CTropa& tropa, const char* nombre) {
    const TDefUnidad* tipo = tropa.DarDefUnidad();
    if (tipo == nullptr) return false;
    for (int32_t i = 0; i < tipo->habilidades.DarNumElementos(); i++) {
        if (tipo->habilidades[i] == nombre) return true;
    }
    return false;
}

// A record whose troops cannot use the ability, or some troop's ability that became usable
// without a button: the ability records no longer say what the troops can do.
bool RegistrosDesfasados(const std::vector<CInterfazJuego::TRestriccionHabilidad>& registros,
                         const std::vector<CTropa*>& tropas) {
    bool desfasado = false;
    for (const CInterfazJuego::TRestriccionHabilidad& registro : registros) {
        const TDefHabilidad* def = BuscarDefHabilidad(registro.nombre);
        // Abilities that get no button are not looked up in the troops at all, so lista answers
        // false for them.
        const bool considerada = def != nullptr && (def->flagsTipo & FLAG_NO_BOTON) == 0;
        const auto lista = [&](const CTropa* t) {
            return considerada && ListaHabilidad(*t, registro.nombre);
        };
        if (registro.usable == 0) {
            // A record marked as not usable is presumed outdated until some troop that lists the
            // ability has it active or still cannot use it. For a lone troop whose ability has
            // just become usable no such troop exists, so the record is outdated and its button
            // needs enabling.
            desfasado = true;
            for (const CTropa* tropa : tropas) {
                if (lista(tropa) && (tropa->DarControl().TieneHabilidadActiva(registro.nombre) ||
                                     !tropa->PuedeUsarHabilidadPorNombre(registro.nombre, -1))) {
                    desfasado = false;
                }
            }
        } else if (registro.noUsable == 0) {
            // The opposite case: the record promises a usable ability, so at least one troop must
            // list it, not have it active and be able to use it.
            const bool disponible = std::any_of(tropas.begin(), tropas.end(), [&](const CTropa* t) {
                return lista(t) && !t->DarControl().TieneHabilidadActiva(registro.nombre) &&
                       t->PuedeUsarHabilidadPorNombre(registro.nombre, -1);
            });
            if (!disponible) desfasado = true;
        }
    }
    return desfasado;
}

// An ability shown only while its requirement holds that now holds without a record.
bool CondicionesDesfasadas(const std::vector<CInterfazJuego::TRestriccionHabilidad>& registros,
                           const std::vector<CTropa*>& tropas) {
    bool desfasado = false;
    for (const CTropa* tropa : tropas) {
        const TDefUnidad* tipo = tropa->DarDefUnidad();
        if (tipo == nullptr) continue;
        for (int32_t i = 0; i < tipo->habilidades.DarNumElementos(); i++) {
            const TDefHabilidad* def = BuscarDefHabilidad(tipo->habilidades[i]);
            // Only abilities whose icon depends on a condition are of interest, and only while
            // idle with the condition met. In the other cases a missing record is what
            // PanelHabilidades would leave.
            if (def == nullptr || (def->flagsTipo & FLAG_MOSTRAR_ICONO_SI_CONDICION) == 0 ||
                tropa->TieneHabilidadActivaDef(def) || !tropa->CumpleCondiciones(def->condiciones)) {
                continue;
            }
            desfasado = std::none_of(registros.begin(), registros.end(), [&](const auto& r) {
                return r.nombre == def->nombre;
            });
        }
    }
    return desfasado;
}

// The basic order a troop is carrying out now, -1 for none.
int32_t BotonEstado(const CTropa& tropa) {
    // The first match wins: fighting, then patrolling, then advancing, then turning. A troop that
    // patrols while fighting shows as attacking.
    const CComportamiento* comportamiento = tropa.DarComportamiento();
    if (comportamiento != nullptr && comportamiento->EstaEnCombate()) return BOTON_ATACAR;
    const CCerebroTropa* cerebro = tropa.DarCerebro();
    if (cerebro != nullptr && cerebro->EstaPatrullando()) return BOTON_PATRULLAR;
    const CMovimientoTropa* movimiento = tropa.DarMovimiento();
    if (movimiento != nullptr && movimiento->EstaAvanzando()) {
        // Only an offensive troop that is not running counts as attacking on the move. Flags 0x1
        // give the attack button and 0x9 the walk button, as do 0 and a troop without a brain.
        const uint32_t flags = cerebro != nullptr ? cerebro->DarFlags() : 0;
        return (flags & kCerebroCorrer) != 0 || (flags & kCerebroOfensiva) == 0 ? BOTON_ANDAR
                                                                                 : BOTON_ATACAR;
    }
    return tropa.DarControl().DarEstado() == ESTADO_GIRAR ? BOTON_ORIENTAR : -1;
}

// The page may not hold the button, and the search result is passed on unchecked, so PulsarBoton
// has to accept null.
void PulsarCodigo(CPantallaOrdenes& panel, int32_t codigo, const char* nombre = nullptr) {
    panel.PulsarBoton(panel.BuscarBotonOrdenNombre(codigo, nombre));
}

// The state button and the flag buttons are independent, so several can be lit for one troop:
// flags 0x5 light both the offensive attitude and holding position.
void ResaltarBasicas(CPantallaOrdenes& panel, const CTropa& tropa) {
    const int32_t estado = BotonEstado(tropa);
    if (estado != -1) PulsarCodigo(panel, estado);
    const CCerebroTropa* cerebro = tropa.DarCerebro();
    const uint32_t flags = cerebro != nullptr ? cerebro->DarFlags() : 0;
    if ((flags & kCerebroDefensiva) != 0) PulsarCodigo(panel, BOTON_ACTITUD_DEFENSIVA);
    if ((flags & kCerebroOfensiva) != 0) PulsarCodigo(panel, BOTON_ACTITUD_OFENSIVA);
    if ((flags & kCerebroMantener) != 0) PulsarCodigo(panel, BOTON_MANTENER_POSICION);
}

}  // namespace

bool TPanelOrdenes::Desfasado(const CInterfazJuego& ij) {
    const std::vector<CTropa*> tropas = TropasDeRefs(ij.DarMundo(), ij.seleccion);
    if (tropas.empty()) return false;
    // Any one test is enough and the rest are then skipped. The conditional icons are compared
    // only with the panel's records, not with the info zone's.
    return RegistrosDesfasados(ij.restriccionesHabilidad, tropas) ||
           CondicionesDesfasadas(ij.restriccionesHabilidad, tropas) ||
           RegistrosDesfasados(ij.restriccionesInfo, tropas) ||
           TransformacionDesfasada(ij, tropas);
}

void TPanelOrdenes::Resaltar(CInterfazJuego& ij) {
    CPantallaOrdenes* panel = ij.DarPanelOrdenes();
    if (panel == nullptr) return;
    // Everything is released first and then each troop adds its own buttons, so a mixed selection
    // ends up with the buttons of all its troops pushed.
    panel->SoltarBotones();
    const CMundo* mundo = ij.DarMundo();
    for (const CTropa* tropa : ij.TropasSeleccionadas()) {
        // The page showing decides what is looked up: 0 for basic orders and attitudes, 1 for the
        // current formation, 2 for the building assigned. Other pages stay with everything
        // released.
        if (panel->DarPestanya() == 0) {
            ResaltarBasicas(*panel, *tropa);
        } else if (panel->DarPestanya() == 1 && tropa->DarFormacion() != nullptr) {
            PulsarCodigo(*panel, BOTON_FORMACION, tropa->DarFormacion()->identificador);
        } else if (panel->DarPestanya() == 2) {
            // A troop with no assignment, or whose structure is gone, resolves to null and lights
            // nothing.
            const CEstructura* asignada = ResolverEstructura(
                mundo, TRefEnte{tropa->DarEstructuraAsignada(), REF_ESTRUCTURA});
            const TDefEstructura* def = asignada != nullptr ? asignada->DarDefEstructura() : nullptr;
            if (def != nullptr) PulsarCodigo(*panel, BOTON_CONSTRUIR, def->nombre);
        }
    }
}

// The panel is out of date when the abilities its records describe changed for the selection.
bool CInterfazJuego::PanelOrdenesDesfasado() {
    ++comprobacionesPanel;
    return TPanelOrdenes::Desfasado(*this);
}

// Each page pushes the buttons of what the selected troops are doing.
void CInterfazJuego::ResaltarPaginaOrdenes() {
    ++resaltadosPanel;
    TPanelOrdenes::Resaltar(*this);
    ResaltarFormacionInfo();
}

// The panels asked for are rebuilt and the requests cleared.
void CInterfazJuego::ActualizarPaneles() {
    TPanelOrdenes::VolverAPagina0SiNueva(*this);
    // Runs before the flags are read below, so an outdated panel is rebuilt in this same call.
    // Both panels are requested because either set of records may be the one that fell behind.
    if (PanelOrdenesDesfasado()) flags |= IJ_REHACER_ORDENES | IJ_REHACER_INFO;
    // Counts down once per call while a single thing is selected, and stops at 0.
    if (seleccion.size() == 1 && pantallaInterfaz != nullptr && cuentaSeleccionUnica > 0) {
        --cuentaSeleccionUnica;
    }
    if ((flags & IJ_SELECCION_CAMBIADA) != 0) {
        flags &= ~IJ_SELECCION_CAMBIADA;
        RefrescarBotonesGrupo();
    }
    // An armed order the new selection cannot carry out is cancelled before the panel follows.
    if ((flags & IJ_REHACER_ORDENES) != 0) {
        ComprobarModoOrden();
        ActualizarPanelOrdenes();
    }
    if ((flags & IJ_REHACER_INFO) != 0) ActualizarPanelInfo();
    // Cleared after the rebuilds, so a request raised while they run is dropped too instead of
    // causing another rebuild next time.
    flags &= ~(IJ_REHACER_ORDENES | IJ_REHACER_INFO);
    // Has to be last: a rebuild can replace the buttons, and the highlights must land on the ones
    // now in the panel.
    ResaltarPaginaOrdenes();
}
