// The orders panel's second and third pages of troops: unloading carried troops, formations,
// abilities with their records, and building.
#include <algorithm>
#include <string>

#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "interface/BotonOrden.h"
#include "interface/InterfazJuego.h"
#include "interface/PanelOrdenes.h"
#include "interface/PantallaInfo.h"
#include "interface/PantallaOrdenes.h"
#include "orders/CodificadorOrdenes.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

using TRestriccion = CInterfazJuego::TRestriccionHabilidad;
using Panel = TPanelOrdenes;

// The formations of the troop's type that it may take now, in the type's order.
std::vector<const CDefFormacion*> FormacionesUsables(const CTropa& tropa) {
    // A troop without a type definition yields an empty list, which PanelFormaciones treats like a
    // troop with no choice.
    std::vector<const CDefFormacion*> usables;
    const TDefUnidad* tipo = tropa.DarDefUnidad();
    if (tipo == nullptr) return usables;
    for (const auto* nodo = tipo->formaciones.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        const CDefFormacion* formacion = nodo->elemento;
        // Two filters: the formation must be selectable at all, and this troop must be able to
        // take it at this moment. The result can therefore change between rebuilds of the page.
        if ((formacion->flags & FLAG_NOSELECCIONABLE) == 0 && tropa.PuedePonerFormacion(formacion)) {
            usables.push_back(formacion);
        }
    }
    return usables;
}

// --- the abilities page ---

// Where the ability buttons go: the orders panel's page, or the info zone beside the icon of the
// troop shown, each with its own records.
class CDestinoHabilidades {
public:
    // The info zone's records, or the panel's; info null for the panel.
    CDestinoHabilidades(CInterfazJuego& ij, CPantallaOrdenes& panel, CPantallaInfo* info,
                        std::vector<TRestriccion>& registros)
        : ij(ij), panel(panel), info(info), registros(registros) {}

    // The info pointer doubles as the switch between the two destinations, so it must be null
    // exactly when the buttons go to the panel.
    bool EnZonaInfo() const { return info != nullptr; }
    std::vector<TRestriccion>& Registros() const { return registros; }
    // Searches only the destination in use, so the same ability can have a button in the panel and
    // another in the info zone.
    CBotonOrden* Buscar(int32_t codigo, const char* nombre) const {
        return EnZonaInfo() ? info->BuscarBotonInfo(codigo, nombre)
                            : panel.BuscarBotonOrdenNombre(codigo, nombre);
    }
    void Anyadir(const TBotonOrdenPedido& pedido) const {
        if (EnZonaInfo()) {
            Panel::AnyadirBotonZonaInfo(ij, pedido);
        } else {
            static_cast<void>(panel.AnyadirBotonOrden(pedido));
        }
    }

private:
    // Nothing here is owned. The object lives for one PanelHabilidades call, and registros refers
    // to a vector inside the interface, so records added through it remain after the call and are
    // what Desfasado later compares with the troops.
    CInterfazJuego& ij;
    CPantallaOrdenes& panel;
    CPantallaInfo* info;
    std::vector<TRestriccion>& registros;
};

// One troop's look at one of its abilities.
struct THabilidadTropa {
    // The null default is only a starting value: PanelHabilidades skips abilities without a
    // definition, so the helper functions dereference def freely.
    const TDefHabilidad* def = nullptr;
    const char* nombre = nullptr;
    bool activa = false;
    // Whether the troop could use it now. It is independent of activa, so both can be true
    // together.
    bool usable = false;
};

// Step 1: the records of the ability's name. Answers whether the ability is shown already.
bool FusionarRegistros(const CDestinoHabilidades& destino, const CTropa& tropa,
                       const THabilidadTropa& habilidad) {
    // Runs once per troop and ability, before any button is added, so the records come from
    // earlier troops or from what the vector already held. It also updates the last matching
    // record with what this troop can do.
    bool mostrada = false;
    TRestriccion* ultimo = nullptr;
    for (TRestriccion& registro : destino.Registros()) {
        if (registro.nombre != habilidad.nombre) continue;
        // A marked record of this same troop does not count as shown. One that belongs to another
        // troop, or that carries no mark, does.
        if (registro.idTropa != tropa.DarHandle() || registro.marcaActivacion == 0) {
            mostrada = true;
            // The button was added disabled on behalf of a troop that could not use the ability.
            // One troop that can is enough to enable it.
            if (registro.noUsable != 0 && habilidad.usable) {
                if (CBotonOrden* boton = destino.Buscar(BOTON_HABILIDAD, habilidad.nombre)) {
                    boton->QuitarFlags(F_DISABLED);
                }
            }
        }
        ultimo = &registro;
    }
    if (ultimo != nullptr) {
        ultimo->noUsable = habilidad.usable ? 0 : 1;
        // Once 0 it stays 0, while noUsable just follows the latest troop. Three troops able,
        // unable, able leave usable at 1, 0, 0 and noUsable at 0, 1, 0.
        ultimo->usable = ultimo->usable != 0 && habilidad.usable ? 1 : 0;
        if (ultimo->marcaActivacion == 0 &&
            (habilidad.def->flagsTipo & (FLAG_FAMILIAR_HABILIDAD | FLAG_CONTROL_SECUNDARIO)) != 0) {
            // Set after the loop has decided mostrada, so the mark has no effect on this visit's
            // answer, only on later ones.
            ultimo->marcaActivacion = 1;
        }
    }
    return mostrada;
}

// Whether the ability already has its button where the buttons go: on the panel its cancel
// button; in the info zone any record of it (a cancel button there leaves one for its troop, and
// so does a marked record).
bool YaMostrada(const CDestinoHabilidades& destino, const char* nombre) {
    if (!destino.EnZonaInfo()) {
        return destino.Buscar(BOTON_CANCELAR_HABILIDAD, nombre) != nullptr;
    }
    const std::vector<TRestriccion>& registros = destino.Registros();
    return std::any_of(registros.begin(), registros.end(),
                       [&](const TRestriccion& r) { return r.nombre == nombre; });
}

// Used to offer the automatic mark when several troops are selected, even if the troop that brings
// the button cannot use the ability itself.
bool AlgunaPuedeUsar(const std::vector<CTropa*>& tropas, const char* nombre) {
    return std::any_of(tropas.begin(), tropas.end(), [&](const CTropa* t) {
        return t->PuedeUsarHabilidadPorNombre(nombre, -1);
    });
}

// Step 4: a familiar ability's return button while it is active; whether the ability counts
// as shown and whether its button is disabled.
bool PasoFamiliar(const CDestinoHabilidades& destino, const CTropa& tropa,
                  const THabilidadTropa& habilidad, int32_t fila, bool* deshabilitada) {
    // Returns true to stop the ability from getting a button. Otherwise it may replace the
    // caller's deshabilitada, and when it leaves the value alone the caller's own reckoning
    // stands.
    const std::vector<TRestriccion>& registros = destino.Registros();
    const bool registradaSinMarca = std::any_of(
        registros.begin(), registros.end(), [&](const TRestriccion& r) {
            return r.nombre == habilidad.nombre && r.marcaActivacion == 0;
        });
    if (registradaSinMarca) return true;
    // With no familiar at all the ability's own button is still added, but disabled.
    if (tropa.DarFamiliar() == nullptr) {
        *deshabilitada = true;
        return false;
    }
    if (habilidad.activa) {
        // Only the icon changes: cell 2,2 of the sheet for this ability and 2,3 for the others.
        const bool lobo = CompararSinMayusculas(habilidad.nombre, "SOLTAR_FAMILIAR_LOBO") == 0;
        TBotonOrdenPedido regresar = Panel::Pedido(BOTON_REGRESAR_FAMILIAR, fila, 2, lobo ? 2 : 3,
                                            HOJA_HABILIDADES, "Regresar Familiar",
                                            "LTEXT_ORDEN_REGRESAR_FAMILIAR");
        // While the familiar action is in progress both buttons are disabled. Once it is over,
        // this also overrides the caller's rule that an active ability is disabled, so the
        // ability's button becomes usable next to the return button.
        const bool soltando = tropa.DarControl().EsAccionFamiliar();
        regresar.deshabilitado = soltando;
        *deshabilitada = soltando;
        destino.Anyadir(regresar);
    }
    return false;
}

void AnyadirBotonHabilidad(const CDestinoHabilidades& destino, const std::vector<CTropa*>& tropas,
                           const CTropa& tropa, const THabilidadTropa& habilidad, int32_t fila,
                           bool deshabilitada) {
    const TDefHabilidad& def = *habilidad.def;
    // An active ability with a secondary control gets a cancel button, drawn with its secondary
    // icon, in place of its normal one. It has no automatic mark and is not disabled here.
    if (habilidad.activa && (def.flagsTipo & FLAG_CONTROL_SECUNDARIO) != 0) {
        destino.Anyadir(Panel::Pedido(BOTON_CANCELAR_HABILIDAD, fila, def.iconoSecundarioCoord[0],
                                      def.iconoSecundarioCoord[1], def.iconoSecundario,
                                      habilidad.nombre, def.nombreTraducible));
        return;
    }
    TBotonOrdenPedido pedido = Panel::Pedido(BOTON_HABILIDAD, fila, def.iconoCoord[0], def.iconoCoord[1],
                                      def.icono, habilidad.nombre, def.nombreTraducible);
    pedido.deshabilitado = deshabilitada;
    // Two separate ways to qualify: the definition allows automatic use and the button is enabled,
    // or several troops are selected and at least one can use the ability. A lone troop therefore
    // depends on the definition's flag alone.
    const bool automatica =
        ((def.flagsTipo & FLAG_EJECUCION_AUTOMATICA) != 0 && !deshabilitada) ||
        (tropas.size() > 1 && AlgunaPuedeUsar(tropas, habilidad.nombre));
    if (automatica) {
        pedido.automaticaPosible = true;
        // The mark shown is that of the troop that brought the button, not a summary of the
        // selection.
        pedido.automatica = tropa.EsHabilidadAutomaticaPorNombre(habilidad.nombre);
        // Without this the second button would not reach the toggle in the Habilidad handler.
        pedido.escuchaDerecho = true;
    }
    destino.Anyadir(pedido);
}

}  // namespace

void TPanelOrdenes::PanelSacarTropas(CInterfazJuego& /*ij*/, CPantallaOrdenes& panel,
                                     const std::vector<CTropa*>& tropas) {
    // The starting values suit the folds below: vacias stays true only while each container seen
    // is empty, and bloqueada turns true at the first one in state 1. One empty and one loaded
    // container, neither in state 1, give an enabled button. One in state 1 disables it for the
    // whole selection.
    bool hay = false, vacias = true, bloqueada = false;
    for (const CTropa* tropa : tropas) {
        const COcupacionTorreAsalto* ocupacion = tropa->DarOcupacion();
        if (ocupacion == nullptr || !ocupacion->EstaInicializada()) continue;
        hay = true;
        vacias = vacias && ocupacion->EstaVacia();
        bloqueada = bloqueada || ocupacion->DarEstado() == 1;
    }
    // With no initialised container among the troops the button is left out rather than shown
    // disabled.
    if (!hay) return;
    TBotonOrdenPedido sacar = Panel::Pedido(BOTON_SACAR_TROPAS, 1, 2, 0, HOJA_ORDENES_BASICAS, "Sacar",
                                     "LTEXT_ORDEN_SACAR_TROPAS");
    sacar.deshabilitado = vacias || bloqueada;
    static_cast<void>(panel.AnyadirBotonOrden(sacar));
}

// Offers the union of what the troops can take, so a formation usable by just one of them is
// listed. The first troop to bring a formation decides its place in the row.
void TPanelOrdenes::PanelFormaciones(CInterfazJuego& ij, CPantallaOrdenes& panel,
                                     const std::vector<CTropa*>& tropas, bool enZonaInfo) {
    std::vector<const CDefFormacion*> listadas;
    for (const CTropa* tropa : tropas) {
        // Troops with a machine id contribute no formations; -1 means there is none.
        if (tropa->DarIdMaquina() != -1) continue;
        const std::vector<const CDefFormacion*> usables = FormacionesUsables(*tropa);
        // With a single usable formation there is nothing to choose.
        if (usables.size() < 2) continue;
        for (const CDefFormacion* formacion : usables) {
            // Different types may hold separate definitions of one formation, so the comparison is
            // by identifier, ignoring case, and not by pointer.
            const bool yaListada =
                std::any_of(listadas.begin(), listadas.end(), [&](const CDefFormacion* f) {
                    return CompararSinMayusculas(f->identificador, formacion->identificador) == 0;
                });
            if (yaListada) continue;
            listadas.push_back(formacion);
            const TBotonOrdenPedido pedido =
                Panel::Pedido(BOTON_FORMACION, 2, formacion->icono[0], formacion->icono[1],
                              formacion->idIcono, formacion->identificador, formacion->tooltip);
            if (enZonaInfo) {
                AnyadirBotonZonaInfo(ij, pedido);
            } else {
                static_cast<void>(panel.AnyadirBotonOrden(pedido));
            }
        }
    }
}

// Each ability of each troop goes through the same steps: merge with the records, decide whether
// it is shown already, handle the familiar, then add the button and its record. Both the panel and
// the info zone use it, each with its own vector. The vector is not emptied here, so records still
// in it from an earlier build would make abilities count as shown.
void TPanelOrdenes::PanelHabilidades(CInterfazJuego& ij, CPantallaOrdenes& panel,
                                     const std::vector<CTropa*>& tropas, bool enZonaInfo) {
    CPantallaInfo* info = enZonaInfo ? ij.DarPanelInfo() : nullptr;
    if (enZonaInfo && info == nullptr) return;
    // A lone troop's queue of unit types takes the info zone's row.
    if (enZonaInfo && tropas.size() == 1 && tropas.front()->DarNumEntradasCola() > 0) return;
    const CDestinoHabilidades destino(ij, panel, info,
                                      enZonaInfo ? ij.restriccionesInfo : ij.restriccionesHabilidad);
    std::vector<TRestriccion>& registros = destino.Registros();
    int32_t contadas = 0;
    bool explorar = false;
    for (const CTropa* tropa : tropas) {
        // Mirages add neither abilities nor the explore button.
        if ((tropa->DarFlags() & FLAG_TROPA_ESPEJISMO) != 0) continue;
        const TDefUnidad* tipo = tropa->DarDefUnidad();
        if (tipo == nullptr) continue;
        for (int32_t i = 0; i < tipo->habilidades.DarNumElementos(); i++) {
            THabilidadTropa habilidad;
            habilidad.nombre = tipo->habilidades[i];
            habilidad.def = BuscarDefHabilidad(habilidad.nombre);
            if (habilidad.def == nullptr) continue;
            habilidad.activa = tropa->DarControl().TieneHabilidadActiva(habilidad.nombre);
            habilidad.usable = tropa->PuedeUsarHabilidadPorNombre(habilidad.nombre, -1);
            const uint32_t flags = habilidad.def->flagsTipo;
            // Done before the flag tests below, so existing records are brought up to date even
            // when this ability ends up without a button.
            bool mostrada = FusionarRegistros(destino, *tropa, habilidad);
            if ((flags & FLAG_NO_BOTON) != 0) continue;
            // An unmet condition is treated as if the button were already there, which hides the
            // icon. No record is pushed either, and that absence is what CondicionesDesfasadas
            // looks for later.
            if ((flags & FLAG_MOSTRAR_ICONO_SI_CONDICION) != 0 &&
                !tropa->CumpleCondiciones(habilidad.def->condiciones)) {
                mostrada = true;
            }
            bool deshabilitada = habilidad.activa || !habilidad.usable || Panel::Ocupada(*tropa);
            mostrada = mostrada || YaMostrada(destino, habilidad.nombre);
            // The counter runs over all the troops and advances even for abilities that turn out
            // to be shown already, so those use up a place. With five buttons per row, for
            // example, counts 0 to 4 would fall in row 0 and count 5 in row 1.
            const int32_t fila = contadas++ / CPantallaOrdenes::kBotonesPorFila;
            if ((flags & FLAG_FAMILIAR_HABILIDAD) != 0 &&
                PasoFamiliar(destino, *tropa, habilidad, fila, &deshabilitada)) {
                mostrada = true;
            }
            // Leaving here also skips the record, so a button added for one troop is not recorded
            // again for the next.
            if (mostrada) continue;
            AnyadirBotonHabilidad(destino, tropas, *tropa, habilidad, fila, deshabilitada);
            TRestriccion registro;
            registro.nombre = habilidad.nombre;
            // The two fields are not opposites. An ability that is active and could still be used
            // gets 0 in both; one that is idle and usable gets 1 and 0; one that cannot be used
            // gets 0 and 1.
            registro.usable = habilidad.usable && !habilidad.activa ? 1 : 0;
            registro.noUsable = habilidad.usable ? 0 : 1;
            // Only abilities with a secondary control or a familiar are marked, and only while
            // idle. The mark lets the same troop's record be passed over when deciding whether the
            // ability is shown.
            registro.marcaActivacion =
                !habilidad.activa &&
                        (flags & (FLAG_CONTROL_SECUNDARIO | FLAG_FAMILIAR_HABILIDAD)) != 0
                    ? 1
                    : 0;
            registro.idTropa = tropa->DarHandle();
            registros.push_back(registro);
        }
        // One button serves all the explorers. The first one found adds it, and the flag outlives
        // the troop loop to keep the others from repeating it.
        if ((tipo->flags & FLAG_EXPLORADOR) != 0 && !explorar) {
            explorar = true;
            TBotonOrdenPedido pedido = Panel::Pedido(BOTON_EXPLORAR, 1, 4, 6, HOJA_HABILIDADES, "Explorar",
                                              "LTEXT_ORDEN_EXPLORAR");
            // A busy troop disables the button only when it is alone; in a group the others may
            // still obey.
            pedido.deshabilitado = tropas.size() == 1 && Panel::Ocupada(*tropa);
            destino.Anyadir(pedido);
        }
    }
}

namespace {

// The builders' race lists what they put up: structures in the first row, machines in the
// second.
void BotonConstruccion(CPantallaOrdenes& panel, const std::vector<CTropa*>& constructoras,
                       const char* nombre, int32_t fila, const int32_t celda[2], int32_t hoja,
                       const char* clave) {
    // PanelConstruccion walks the race's list once per builder, so builders of one race ask for
    // the same buttons again. This test is what keeps them from piling up.
    if (panel.BuscarBotonOrdenNombre(BOTON_CONSTRUIR, nombre) != nullptr) return;
    TBotonOrdenPedido pedido = Panel::Pedido(BOTON_CONSTRUIR, fila, celda[0], celda[1], hoja, nombre, clave);
    // Disabled only when no builder can put it up; one capable builder is enough.
    pedido.deshabilitado = std::none_of(constructoras.begin(), constructoras.end(),
                                        [&](const CTropa* t) { return t->PuedeConstruirTipo(nombre); });
    static_cast<void>(panel.AnyadirBotonOrden(pedido));
}

// A builder with no type or no known race makes the answer false, since it lists nothing.
bool TodasListan(const std::vector<CTropa*>& constructoras, const char* nombre) {
    return std::all_of(constructoras.begin(), constructoras.end(), [&](const CTropa* t) {
        const TDefUnidad* tipo = t->DarDefUnidad();
        const TDefRaza* raza = tipo != nullptr ? BuscarDefRaza(tipo->raza) : nullptr;
        if (raza == nullptr) return false;
        for (int32_t i = 0; i < raza->construye.DarNumElementos(); i++) {
            if (CompararSinMayusculas(raza->construye[i], nombre) == 0) return true;
        }
        return false;
    });
}

void ConstruccionesDeRaza(const CInterfazJuego& ij, CPantallaOrdenes& panel,
                          const std::vector<CTropa*>& constructoras, const TDefRaza& raza) {
    for (int32_t i = 0; i < raza.construye.DarNumElementos(); i++) {
        const char* nombre = raza.construye[i];
        // Each entry is just a name, looked up first among the structures and then among the
        // units. A name found in neither is passed over.
        if (const TDefEstructura* estructura = BuscarDefEstructura(nombre)) {
            if (!TPanelOrdenes::Restringido(ij, ORDEN_CONSTRUIR, nullptr)) {
                BotonConstruccion(panel, constructoras, estructura->nombre, 0,
                                  estructura->coordConstruir, estructura->idTexConstruir,
                                  estructura->nombreTraducible);
            }
        } else if (const TDefUnidad* maquina = BuscarDefUnidad(nombre)) {
            // Bridges get no button here. A machine must be listed by the races of all the
            // builders, whereas a structure needs only the race being walked.
            if (CompararSinMayusculas(maquina->tipo, "PUENTE") != 0 &&
                TodasListan(constructoras, nombre)) {
                BotonConstruccion(panel, constructoras, maquina->tipo, 1, maquina->coordConstruir,
                                  maquina->idTexConstruir, maquina->nombreTraducible);
            }
        }
    }
}

}  // namespace

// Fills the page from two groups of troops: building buttons come from those that can build, while
// repairing and aborting look at the whole selection.
void TPanelOrdenes::PanelConstruccion(CInterfazJuego& ij, CPantallaOrdenes& panel,
                                      const std::vector<CTropa*>& tropas) {
    panel.PonerTooltipPestanyaEntrenar(false);
    std::vector<CTropa*> constructoras;
    for (CTropa* tropa : tropas) {
        if (tropa->PuedeConstruir()) constructoras.push_back(tropa);
    }
    // Builders of different races each add their own list, so the page shows the structures of all
    // of them.
    for (const CTropa* constructora : constructoras) {
        const TDefUnidad* tipo = constructora->DarDefUnidad();
        if (const TDefRaza* raza = tipo != nullptr ? BuscarDefRaza(tipo->raza) : nullptr) {
            ConstruccionesDeRaza(ij, panel, constructoras, *raza);
        }
    }
    // A single troop able to repair brings the button, even if none can build.
    const bool reparar = std::any_of(tropas.begin(), tropas.end(), [](const CTropa* t) {
        const TDefUnidad* tipo = t->DarDefUnidad();
        return tipo != nullptr && (tipo->flags & FLAG_PUEDE_REPARAR) != 0;
    });
    if (reparar && !Restringido(ij, ORDEN_REPARAR, nullptr)) {
        TBotonOrdenPedido pedido = Panel::Pedido(BOTON_REPARAR, 2, 0, 4, HOJA_ORDENES_BASICAS, "Reparar",
                                          "LTEXT_ORDEN_REPARAR");
        // The same rule as for exploring: being busy matters only for a lone troop.
        pedido.deshabilitado = tropas.size() == 1 && Panel::Ocupada(*tropas.front());
        static_cast<void>(panel.AnyadirBotonOrden(pedido));
    }
    // One troop at work is enough. The button is never disabled here, because it appears only
    // while there is something to abort.
    if (std::any_of(tropas.begin(), tropas.end(),
                    [](const CTropa* t) { return t->DarControl().EstaConstruyendo(); })) {
        static_cast<void>(panel.AnyadirBotonOrden(
            Panel::Pedido(BOTON_ABORTAR_CONSTRUCCION, 2, 0, 3, HOJA_ORDENES_BASICAS,
                   "Abortar Construccion", "LTEXT_ORDEN_ABORTAR_CONSTRUCCION")));
    }
}
