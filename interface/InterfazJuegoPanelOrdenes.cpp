// The orders panel's rebuild: which pages the selection has, its basic orders, its structure's
// pages and the training buttons.
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/TablaTextos.h"
#include "base/Texto.h"
#include "defs/DefFormacion.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "interface/BotonOrden.h"
#include "interface/InterfazJuego.h"
#include "interface/ModoJuegoInterfaz.h"
#include "interface/PanelOrdenes.h"
#include "interface/PantallaInterfaz.h"
#include "interface/PantallaOrdenes.h"
#include "interface/ResolverEnte.h"
#include "interface/TextoFormato.h"
#include "orders/CodificadorOrdenes.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreDefensa.h"
#include "structures/Pueblo.h"
#include "structures/TorreDefensa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/RestriccionesCivilizacion.h"
#include "troops/Tropa.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

using Panel = TPanelOrdenes;

// The transformations an order controller runs.
constexpr int32_t kTransformacionLigera = 1;
// PanelTransformacion compares with this value alone: every other mode gets the button that aborts
// Degradar.
constexpr int32_t kTransformacionCenturion = 2;

// A button from the right-hand side of its row.
TBotonOrdenPedido PedidoDerecha(int32_t codigo, int32_t fila, int32_t celdaX, int32_t celdaY,
                                int32_t hoja, const char* nombre, const char* clave) {
    TBotonOrdenPedido pedido = Panel::Pedido(codigo, fila, celdaX, celdaY, hoja, nombre, clave);
    pedido.modoColumna = 1;
    return pedido;
}

bool ConFlag(const CTropa& tropa, uint32_t flag) {
    const TDefUnidad* tipo = tropa.DarDefUnidad();
    return tipo != nullptr && (tipo->flags & flag) != 0;
}

bool ConMaquina(const CTropa& tropa) {
    return tropa.DarIdMaquina() != -1;
}

// False for an empty list, so without troops no order that has a restriction passes
// PanelOrdenesBasicas. The pointers are dereferenced unchecked, so the list must hold no nulls.
template <class F>
bool Alguna(const std::vector<CTropa*>& tropas, F prueba) {
    return std::any_of(tropas.begin(), tropas.end(), [&](const CTropa* t) { return prueba(*t); });
}

// --- the basic orders of troops ---

// When a basic order's button is shown, and when it is disabled, besides its restriction.
enum class EMuestra { Siempre, Upgrade, Reagrupar, Degradar };
// Ocupada applies to every order, because Deshabilitada tests it before looking at this value. The
// other values add a reason of their own for a selection that can be interrupted.
enum class EDeshabilita { Ocupada, OcupadaOAgresivas, Upgrade, Unir, Distribuir, Dividir };

struct TOrdenBasica {
    int32_t codigo;
    const char* nombre;
    const char* clave;
    // celdaX and celdaY are packed into one number by Pedido. columna is not among its arguments,
    // so PanelOrdenesBasicas copies it into the request afterwards.
    int32_t fila, columna, celdaX, celdaY;
    // This is the code of an order, looked up with Restringido for each selected troop's type. One
    // troop that is allowed the order is enough to keep the button.
    int32_t restriccion;  // -1: none
    EMuestra muestra;
    EDeshabilita deshabilita;
};

// Buttons are added in the order of this table. Both attitude buttons name ORDEN_CAMBIO_ACTITUD,
// so restricting that order removes the two together. Degradar has -1 and skips the restriction
// test, which leaves HechosBasicas::degradar as the only thing that decides whether it appears.
constexpr TOrdenBasica kOrdenesBasicas[] = {
    {BOTON_ANDAR, "Andar", "LTEXT_ORDEN_MOVER", 0, 0, 0, 2, ORDEN_MOVER_TROPAS, EMuestra::Siempre,
     EDeshabilita::OcupadaOAgresivas},
    {BOTON_ATACAR, "Atacar", "LTEXT_ORDEN_ATACAR", 0, 1, 0, 1, ORDEN_ATACAR, EMuestra::Siempre,
     EDeshabilita::Ocupada},
    {BOTON_ACTITUD_DEFENSIVA, "Actitud Defensiva", "LTEXT_ORDEN_ACTITUD_DEFENSIVA", 0, 2, 2, 1,
     ORDEN_CAMBIO_ACTITUD, EMuestra::Siempre, EDeshabilita::OcupadaOAgresivas},
    {BOTON_ACTITUD_OFENSIVA, "Actitud Ofensiva", "LTEXT_ORDEN_ACTITUD_OFENSIVA", 0, 3, 2, 2,
     ORDEN_CAMBIO_ACTITUD, EMuestra::Siempre, EDeshabilita::Ocupada},
    {BOTON_MANTENER_POSICION, "Hold Position", "LTEXT_ORDEN_HOLD_POSITION", 1, 0, 0, 5,
     ORDEN_HOLD_POSITION, EMuestra::Siempre, EDeshabilita::Ocupada},
    {BOTON_PATRULLAR, "Patrullar", "LTEXT_ORDEN_PATRULLAR", 1, 1, 1, 2, ORDEN_PATRULLAR,
     EMuestra::Siempre, EDeshabilita::Ocupada},
    {BOTON_PROTEGER, "Proteger", "LTEXT_ORDEN_PROTEGER", 1, 2, 1, 1, ORDEN_PROTEGER_TROPA,
     EMuestra::Siempre, EDeshabilita::Ocupada},
    {BOTON_UPGRADE, "Upgrade", "LTEXT_ORDEN_TRANSFORMAR_A_CENTURION", 1, 3, 2, 3,
     ORDEN_TRANSFORMAR_A_CENTURION, EMuestra::Upgrade, EDeshabilita::Upgrade},
    {BOTON_ORIENTAR, "Orientar", "LTEXT_ORDEN_ORIENTAR", 2, 0, 1, 0, ORDEN_ORIENTAR_TROPAS,
     EMuestra::Siempre, EDeshabilita::Ocupada},
    {BOTON_UNIR, "Unir", "LTEXT_ORDEN_UNIR", 2, 1, 1, 3, ORDEN_UNIR_TROPAS, EMuestra::Reagrupar,
     EDeshabilita::Unir},
    {BOTON_DISTRIBUIR, "Distribuir", "LTEXT_ORDEN_DISTRIBUIR", 2, 2, 1, 4,
     ORDEN_DISTRIBUIR_TROPAS, EMuestra::Reagrupar, EDeshabilita::Distribuir},
    {BOTON_DIVIDIR, "Dividir", "LTEXT_ORDEN_DIVIDIR", 2, 3, 1, 5, ORDEN_ROMPER_TROPA,
     EMuestra::Reagrupar, EDeshabilita::Dividir},
    {BOTON_DEGRADAR, "Degradar", "LTEXT_ORDEN_DEGRADAR", 2, 4, 1, 6, -1, EMuestra::Degradar,
     EDeshabilita::Ocupada},
};

// What the basic orders ask of the selected troops, worked out once per page.
struct THechosBasicas {
    bool ocupada = false;  // exactly one troop, whose action may not be interrupted
    // Starts true because it is narrowed with "and" over the troops, while the facts below start
    // false and are widened with "or". One troop without FLAG_SIEMPRE_AGRESIVO is enough to clear
    // it.
    bool todasAgresivas = true;
    bool upgradePosible = false;
    bool upgradeAhora = false;
    bool unir = false;
    bool distribuir = false;
    bool dividir = false;
    bool reagrupar = false;
    bool algunaNoEspecialSola = false;
    bool degradar = false;
};

// Tells whether the Upgrade button makes sense for this troop at all, not whether it can be
// pressed now; that second question is PuedeTransformarACenturion in HechosBasicas. A troop with a
// machine, a lone special unit, a type flagged as special and a type already named CENTURION in
// any letter case are all ruled out, as is a type under restriction.
bool UpgradePosible(const CInterfazJuego& ij, const CTropa& tropa) {
    const TDefUnidad* tipo = tropa.DarDefUnidad();
    return tipo != nullptr && !ConMaquina(tropa) && !tropa.EsUnidadEspecialSola() &&
           CompararSinMayusculas(tipo->tipo, "CENTURION") != 0 &&
           (tipo->flags & FLAG_TROPA_ESPECIAL) == 0 &&
           !TPanelOrdenes::Restringido(ij, ORDEN_TRANSFORMAR_A_CENTURION, tipo);
}

THechosBasicas HechosBasicas(const CInterfazJuego& ij, const std::vector<CTropa*>& tropas) {
    THechosBasicas hechos;
    // The size is tested first, so front() is not reached on an empty list. With two or more
    // troops the fact stays false even if one of them cannot be interrupted, and the buttons stay
    // enabled for the rest.
    hechos.ocupada = tropas.size() == 1 && Panel::Ocupada(*tropas.front());
    for (const CTropa* tropa : tropas) {
        hechos.todasAgresivas = hechos.todasAgresivas && ConFlag(*tropa, FLAG_SIEMPRE_AGRESIVO);
        if (UpgradePosible(ij, *tropa)) {
            hechos.upgradePosible = true;
            // Asked only of troops that passed UpgradePosible, so upgradeAhora can never be true
            // while upgradePosible is false. If one of three troops may transform at this moment,
            // the button is shown and enabled for the selection.
            hechos.upgradeAhora = hechos.upgradeAhora || tropa->PuedeTransformarACenturion(false);
        }
        hechos.unir = hechos.unir || tropa->PuedeUnirTropas(ORDEN_UNIR_TROPAS, nullptr);
        hechos.distribuir =
            hechos.distribuir || tropa->PuedeUnirTropas(ORDEN_DISTRIBUIR_TROPAS, nullptr);
        hechos.dividir = hechos.dividir || tropa->PuedeSepararse(1, true);
        // More than one unit is enough here even if no union, distribution or split is possible
        // right now. The three buttons then appear, and Deshabilitada greys out those whose own
        // fact is false.
        hechos.reagrupar = hechos.reagrupar || (tropa->DarUnidades().DarNumElementos() > 1 &&
                                                !ConFlag(*tropa, FLAG_TROPA_ESPECIAL) &&
                                                !ConMaquina(*tropa));
        hechos.algunaNoEspecialSola = hechos.algunaNoEspecialSola || !tropa->EsUnidadEspecialSola();
        hechos.degradar = hechos.degradar || tropa->PuedeTransformarALigera(false);
    }
    // Any single regrouping order that is possible brings up the whole group. If only dividir is
    // true, Unir and Distribuir are shown too, but disabled.
    hechos.reagrupar = hechos.reagrupar || hechos.unir || hechos.distribuir || hechos.dividir;
    return hechos;
}

bool Muestra(const TOrdenBasica& orden, const THechosBasicas& hechos) {
    switch (orden.muestra) {
        case EMuestra::Upgrade: return hechos.upgradePosible;
        // A selection made up only of lone special units gets no regrouping buttons, whatever the
        // other facts say.
        case EMuestra::Reagrupar: return hechos.reagrupar && hechos.algunaNoEspecialSola;
        case EMuestra::Degradar: return hechos.degradar;
        case EMuestra::Siempre: break;
    }
    return true;
}

bool Deshabilitada(const TOrdenBasica& orden, const THechosBasicas& hechos) {
    // Comes before the switch so that a lone troop in an action that may not be interrupted has
    // all its basic orders disabled, including those with their own condition.
    if (hechos.ocupada) return true;
    switch (orden.deshabilita) {
        case EDeshabilita::OcupadaOAgresivas: return hechos.todasAgresivas;
        case EDeshabilita::Upgrade: return !hechos.upgradeAhora;
        case EDeshabilita::Unir: return !hechos.unir;
        case EDeshabilita::Distribuir: return !hechos.distribuir;
        case EDeshabilita::Dividir: return !hechos.dividir;
        case EDeshabilita::Ocupada: break;
    }
    return false;
}

// A troop being transformed shows only the button that aborts it.
bool PanelTransformacion(CPantallaOrdenes& panel, const std::vector<CTropa*>& tropas,
                         bool ocupada) {
    // The first transforming troop in selection order decides the button for the whole page. If
    // the first is turning into a centurion and the second is being degraded, only "Abortar
    // Upgrade" is offered.
    const auto transformando = std::find_if(tropas.begin(), tropas.end(), [](const CTropa* t) {
        return t->DarControl().EstaTransformando();
    });
    if (transformando == tropas.end()) return false;
    const bool centurion = (*transformando)->DarControl().DarModoTransformacion() ==
                           kTransformacionCenturion;
    TBotonOrdenPedido pedido =
        centurion ? Panel::Pedido(BOTON_ABORTAR_UPGRADE, 0, 1, 7, HOJA_ORDENES_BASICAS, "Abortar Upgrade",
                           "LTEXT_ORDEN_ABORTAR_TRANSFORMAR_A_CENTURION")
                  : Panel::Pedido(BOTON_ABORTAR_DEGRADAR, 0, 1, 7, HOJA_ORDENES_BASICAS,
                           "Abortar Degradar", "LTEXT_ORDEN_ABORTAR_DEGRADAR");
    // The abort button obeys the same rule as the basic orders: it is greyed out only when a
    // single selected troop is in an action that may not be interrupted.
    pedido.deshabilitado = ocupada;
    static_cast<void>(panel.AnyadirBotonOrden(pedido));
    // True tells PanelOrdenesBasicas to stop, so the basic orders are not added beside the abort
    // button.
    return true;
}

// --- structures ---

// The village's troop that commands it, when it is alive and the village does not train
// specials.
CTropa* TropaPueblo(const CMundo* mundo, const CPueblo& pueblo) {
    // The stored id may resolve to nothing, so callers must accept a null commander.
    CEnte* ente = ResolverId(mundo, pueblo.DarTropaRetenida());
    return ente != nullptr ? TropaDeEnte(ente) : nullptr;
}

bool EntrenaEspeciales(const CPueblo& pueblo) {
    return pueblo.DarFlagsPanel()[0] != 0;
}

int32_t UnidadesCompletas(const TDefUnidad& tipo) {
    // The standard formation's capacity counts as a full troop when it is positive; otherwise the
    // type's own limit does. A formation with room for 30 gives 30, while a missing formation, or
    // one whose maximum is 0, gives maxUnidadesTropa.
    const CDefFormacion* estandar = tipo.formacionEstandar;
    return estandar != nullptr && estandar->maximoUnidades > 0 ? estandar->maximoUnidades
                                                                : tipo.maxUnidadesTropa;
}

// The special units the village may train while its commander is inside: the types of its list
// of its commander's race.
void BotonesEspecialesPueblo(CPantallaOrdenes& panel, const CPueblo& pueblo,
                             const CTropa& centurion) {
    const TDefUnidad* tipoCenturion = centurion.DarDefUnidad();
    const CVectorDinamico<TDefUnidad*>& tipos = pueblo.DarTiposTropa();
    for (int32_t i = 0; i < tipos.DarNumElementos(); i++) {
        const TDefUnidad* tipo = tipos[i];
        // The commander's type is part of the test because its race is read last: without that
        // type no button is added. Races are compared without regard to letter case.
        if (tipo == nullptr || tipo->tipoEspecial != -1 || (tipo->flags & FLAG_CRITTER) != 0 ||
            tipoCenturion == nullptr || CompararSinMayusculas(tipo->raza, tipoCenturion->raza) != 0) {
            continue;
        }
        TBotonOrdenPedido pedido = Panel::Pedido(BOTON_ENTRENAR, 0, tipo->coordOrden[0],
                                          tipo->coordOrden[1], tipo->idTexOrden, tipo->tipo,
                                          tipo->nombreTraducible);
        const CCivilizacion* civilizacion = pueblo.DarCivilizacion();
        // Only scouts are checked against the civilization's room for one more; other types stay
        // enabled here. The button is shown greyed out instead of being left out.
        pedido.deshabilitado = (tipo->flags & FLAG_EXPLORADOR) != 0 && civilizacion != nullptr &&
                               !civilizacion->CabenPCT(1, tipo);
        static_cast<void>(panel.AnyadirBotonOrden(pedido));
    }
}

void PanelPueblo(CInterfazJuego& ij, CPantallaOrdenes& panel, const CMundo* mundo,
                 const CPueblo& pueblo) {
    const bool entrenaEspeciales = EntrenaEspeciales(pueblo);
    CTropa* comandante = TropaPueblo(mundo, pueblo);
    // While the village trains specials its commander counts as absent for the ordinary pages, so
    // the training list, Sacar and Rellenar disappear together.
    const bool centurion = comandante != nullptr && !entrenaEspeciales;
    const bool especialesDentro = pueblo.DarTropasDentro().DarNumElementos() > 0;
    const bool ocupado = pueblo.TieneTropasDentro();
    // The rally point and the button that takes specials out need troops inside and the ordinary
    // mode. With a commander but TieneTropasDentro false, the training list and Sacar still
    // appear, and these two do not.
    const bool gestion = (centurion || especialesDentro) && ocupado && !entrenaEspeciales;
    if (centurion) {
        TPanelOrdenes::PanelEntrenamiento(ij, panel, pueblo.DarCivilizacion(),
                                          pueblo.DarTiposTropa(), BOTON_ENTRENAR);
    }
    if (gestion) {
        static_cast<void>(panel.AnyadirBotonOrden(
            PedidoDerecha(BOTON_RALLY_POINT, 2, 3, 1, HOJA_ENTRENAR_ROMANOS, "Rally point",
                          "LTEXT_ORDEN_RALLY_POINT")));
    }
    if (centurion) {
        TBotonOrdenPedido sacar = PedidoDerecha(BOTON_SACAR_CENTURION, 2, 3, 2,
                                                HOJA_ENTRENAR_ROMANOS, "Sacar",
                                                "LTEXT_ORDEN_SACAR_CENTURION");
        sacar.deshabilitado = pueblo.DarTropaRetenida() == -1;
        static_cast<void>(panel.AnyadirBotonOrden(sacar));
        const TDefUnidad* tipo = comandante->DarDefUnidad();
        if (tipo != nullptr && (tipo->flags & FLAG_TROPA_ESPECIAL) != 0) {
            TBotonOrdenPedido rellenar =
                Panel::Pedido(BOTON_RELLENAR_ESPECIAL, 2, 1, 2, HOJA_ENTRENAR_ROMANOS,
                       "Rellenar especial", "LTEXT_ORDEN_COMPLETA_ESPECIAL");
            // With a full size of 30, a troop of 29 can be refilled and one of 30 cannot. The test
            // uses >= so that a troop above the full size is treated as complete too.
            rellenar.deshabilitado =
                comandante->DarUnidades().DarNumElementos() >= UnidadesCompletas(*tipo);
            static_cast<void>(panel.AnyadirBotonOrden(rellenar));
        }
    }
    if (gestion) {
        TBotonOrdenPedido sacar = PedidoDerecha(BOTON_SACAR_ESPECIAL, 2, 3, 3,
                                                HOJA_ENTRENAR_ROMANOS, "Sacar especial",
                                                "LTEXT_ORDEN_SACAR_ESPECIAL");
        sacar.deshabilitado = !especialesDentro;
        static_cast<void>(panel.AnyadirBotonOrden(sacar));
    }
    // The special types are offered only while DarTropasDentro is empty; once a special is in that
    // list, it gets a button in the loop at the end instead.
    if (entrenaEspeciales && comandante != nullptr && !especialesDentro) {
        BotonesEspecialesPueblo(panel, pueblo, *comandante);
    }
    // In this mode gestion is false, so cancelling takes the place of the rally point and of
    // taking the specials out.
    if (ocupado && entrenaEspeciales) {
        static_cast<void>(panel.AnyadirBotonOrden(
            Panel::Pedido(BOTON_CANCELAR_ESPECIALES, 2, 0, 3, HOJA_ORDENES_BASICAS,
                   "Cancelar especiales", "LTEXT_ORDEN_CANCELAR_ESPECIAL")));
    }
    // Each troop inside gets a button of its own, placed by its type's order coordinates. Ids that
    // do not resolve to a troop, or troops without a type, are passed over without stopping the
    // loop.
    for (const auto* nodo = pueblo.DarTropasDentro().DarCabeza(); nodo != nullptr;
         nodo = nodo->siguiente) {
        CEnte* ente = ResolverId(mundo, nodo->elemento);
        const CTropa* especial = ente != nullptr ? TropaDeEnte(ente) : nullptr;
        const TDefUnidad* tipo = especial != nullptr ? especial->DarDefUnidad() : nullptr;
        if (tipo == nullptr) continue;
        // The button is named after the troop's id, since all of them share one order code.
        // Sixteen characters hold the longest 32-bit number, 11 with its sign, and the terminator.
        char nombre[16];
        std::snprintf(nombre, sizeof nombre, "%d", nodo->elemento);
        static_cast<void>(panel.AnyadirBotonOrden(
            Panel::Pedido(BOTON_SACAR_ESPECIAL_ID, 0, tipo->coordOrden[0], tipo->coordOrden[1],
                   tipo->idTexOrden, nombre, "LTEXT_ORDEN_SACAR_ESPECIAL")));
    }
}

void PanelTorre(CPantallaOrdenes& panel, const CEstructura& estructura) {
    const auto* torre = dynamic_cast<const CTorreDefensa*>(&estructura);
    const COcupacionTorreDefensa* ocupacion = torre != nullptr ? torre->DarOcupacionTorre() : nullptr;
    TBotonOrdenPedido sacar = Panel::Pedido(BOTON_SACAR_TROPAS, 1, 2, 0, HOJA_ORDENES_BASICAS, "Sacar",
                                     "LTEXT_ORDEN_SACAR_TROPAS");
    // A structure that is not a CTorreDefensa, or has no occupation, keeps the button but
    // disabled. The null test must stay first, as the two questions after it go through the
    // pointer.
    sacar.deshabilitado =
        ocupacion == nullptr || ocupacion->EstaVacia() || ocupacion->RecolocacionPendiente();
    static_cast<void>(panel.AnyadirBotonOrden(sacar));
}

// A training tooltip: the order's format with the type's name and costs, and the honour it
// costs on a line of its own.
std::u16string TooltipEntrenamiento(const TDefUnidad& tipo) {
    // The inhabitants and pcu are charged per soldier, so they are multiplied by the full troop,
    // while pct is passed as it stands. For 30 soldiers at 2 inhabitants each, the format receives
    // 60.
    const int32_t soldados = UnidadesCompletas(tipo);
    const char16_t* nombre = DarTexto(tipo.nombreTraducible);
    std::u16string texto = FormatearTextoAncho(
        DarTexto("LTEXT_TOOLTIP_ENTRENAMIENTO_ORDEN"),
        {std::u16string(nombre != nullptr ? nombre : u""), tipo.costeHabitantes * soldados,
         soldados * tipo.pcu, tipo.pct});
    // Types that cost no honour get no second line, so their tooltip does not end in an empty row.
    if (tipo.puntosHonor > 0) {
        texto += u'\n';
        texto += FormatearTextoAncho(DarTexto("LTEXT_TOOLTIP_ENTRENAMIENTO_HONOR"),
                                     {tipo.puntosHonor});
    }
    return texto;
}

}  // namespace

// --- the panel and its pages ---

CPantallaOrdenes* CInterfazJuego::DarPanelOrdenes() const {
    const auto* pantalla = dynamic_cast<const CPantallaInterfaz*>(pantallaInterfaz);
    return pantalla != nullptr ? pantalla->DarPanelOrdenes() : nullptr;
}

void CInterfazJuego::MostrarPagina(int32_t pagina) {
    CPantallaOrdenes* panel = DarPanelOrdenes();
    if (panel == nullptr) return;
    // The tab must be selected before the rebuild, because ActualizarPanelOrdenes reads the page
    // to build from the panel.
    panel->SeleccionarPestanya(pagina);
    ActualizarPanelOrdenes();
}

TBotonOrdenPedido TPanelOrdenes::Pedido(int32_t codigo, int32_t fila, int32_t celdaX,
                                        int32_t celdaY, int32_t hoja, const char* nombre,
                                        const char* clave) {
    TBotonOrdenPedido pedido;
    pedido.codigo = codigo;
    pedido.fila = fila;
    // Both cell coordinates travel in one number, x in the low 16 bits and y above them. The mask
    // keeps a negative or large x from spilling into y. Cell (2, 3) becomes 2 | (3 << 16), which
    // is 196610.
    pedido.celda = (celdaX & 0xFFFF) | (celdaY << 16);
    pedido.estilo = hoja;
    pedido.nombre = nombre;
    // A null or empty key gives a null tooltip without a text lookup. PanelEntrenamiento relies on
    // this and puts in its own text afterwards.
    pedido.tooltip = clave != nullptr && clave[0] != '\0' ? DarTexto(clave) : nullptr;
    return pedido;
}

bool TPanelOrdenes::Ocupada(const CTropa& tropa) {
    return tropa.DarControl().AccionNoInterrumpible();
}

bool TPanelOrdenes::Restringido(const CInterfazJuego& ij, int32_t codigo,
                                const TDefUnidad* tipo) {
    // The restrictions come from the civilization on display, not from the troop's own. Without a
    // civilization, or when it has no restrictions object, nothing is restricted and the buttons
    // stay available.
    const CCivilizacion* local = ij.civilizacionMostrada;
    const CRestriccionesCivilizacion* restricciones =
        local != nullptr ? local->DarRestricciones() : nullptr;
    return restricciones != nullptr && restricciones->EstaRestringido(codigo, tipo, nullptr, nullptr);
}

namespace {

// What the selection's troops offer beyond the basic orders.
struct THechosPanel {
    bool construir = false;
    bool reparar = false;
    bool habilidades = false;
    bool especial = false;
};

// Decides whether the second tab has anything to offer for this troop. One listed ability is
// enough; failing that, there must be at least two selectable formations, as a single one leaves
// no choice. Three formations with one marked FLAG_NOSELECCIONABLE count as two, so the tab is
// available.
bool ListaHabilidades(const CTropa& tropa) {
    const TDefUnidad* tipo = tropa.DarDefUnidad();
    if (tipo == nullptr) return false;
    if (tipo->habilidades.DarNumElementos() > 0) return true;
    int32_t formaciones = 0;
    for (const auto* nodo = tipo->formaciones.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if ((nodo->elemento->flags & FLAG_NOSELECCIONABLE) == 0) formaciones++;
    }
    return formaciones >= 2;
}

THechosPanel HechosPanel(const CInterfazJuego& ij, const std::vector<CTropa*>& tropas,
                         const CEstructura* estructura) {
    THechosPanel hechos;
    for (const CTropa* tropa : tropas) {
        const TDefUnidad* tipo = tropa->DarDefUnidad();
        // The flag and the restriction are tested on the same troop. A builder that is restricted
        // and an unrestricted troop that cannot build do not add up to a construction page.
        hechos.construir = hechos.construir || (ConFlag(*tropa, FLAG_PUEDE_CONSTRUIR) &&
                                                !TPanelOrdenes::Restringido(ij, ORDEN_CONSTRUIR, tipo));
        hechos.reparar = hechos.reparar || (ConFlag(*tropa, FLAG_PUEDE_REPARAR) &&
                                            !TPanelOrdenes::Restringido(ij, ORDEN_REPARAR, tipo));
        hechos.habilidades =
            hechos.habilidades || (ListaHabilidades(*tropa) &&
                                   !TPanelOrdenes::Restringido(ij, ORDEN_EJECUTAR_HABILIDAD, tipo));
    }
    // Holds for exactly one troop with a centurion id. ActualizarPanelOrdenes relies on this when
    // it calls tropas.front() without testing the list again.
    hechos.especial = tropas.size() == 1 && tropas.front()->DarIdCenturion() != -1;
    // A village has its own page from PanelPueblo, so the abilities tab is withheld, and a
    // centurion id alone does not open the third tab.
    if (estructura != nullptr && estructura->DarTipoEstructura() == PUEBLO) {
        hechos.habilidades = hechos.especial = false;
    }
    return hechos;
}

}  // namespace

void CInterfazJuego::ActualizarPanelOrdenes() {
    CPantallaOrdenes* panel = DarPanelOrdenes();
    if (panel == nullptr) return;
    panel->Vaciar();
    // The records say which ability buttons the panel shows: kept from another page they would
    // outdate every frame's panel and have it rebuilt at each.
    restriccionesHabilidad.clear();
    const bool reproduciendo = modoJuego != nullptr && modoJuego->ReproduciendoSecuencia();
    if (seleccion.empty() || !SeleccionControlable() || reproduciendo) {
        // All tabs are switched off first, and tab 0 is then switched back on during a sequence.
        // The current page number is left as it was, so it can still be used when orders return.
        for (int32_t pestanya = 0; pestanya < CPantallaOrdenes::kNumPestanyas; pestanya++) {
            panel->ActivarPestanya(pestanya, false);
        }
        if (reproduciendo) panel->ActivarPestanya(0, true);
        panel->MostrarVacio(true, panel->DarPestanya());
        return;
    }
    const std::vector<CTropa*> tropas = TropasSeleccionadas();
    // Resolved only for a selection of exactly one entry; in a larger selection no structure gets
    // its page.
    CEstructura* estructura =
        seleccion.size() == 1 ? ResolverEstructura(DarMundo(), *seleccion.front()) : nullptr;
    const THechosPanel hechos = HechosPanel(*this, tropas, estructura);
    const bool pagina2 = hechos.construir || hechos.reparar || hechos.especial;
    int32_t pagina = panel->DarPestanya();
    // The remembered page may not exist for the new selection. If page 2 was open and the new
    // troops can neither build nor repair and have no centurion, the basic orders are built
    // instead.
    if ((pagina == 1 && !hechos.habilidades) || (pagina == 2 && !pagina2)) pagina = 0;
    if (pagina == 0 || pagina == 1) {
        // A structure gets the same orders on page 0 and page 1, so this test comes before the two
        // pages are told apart.
        if (estructura != nullptr) {
            TPanelOrdenes::PanelOrdenesEstructura(*this, *panel, estructura->DarHandle());
        } else if (pagina == 0) {
            TPanelOrdenes::PanelOrdenesBasicas(*this, *panel, tropas);
        } else {
            TPanelOrdenes::PanelSacarTropas(*this, *panel, tropas);
            TPanelOrdenes::PanelFormaciones(*this, *panel, tropas, false);
            TPanelOrdenes::PanelHabilidades(*this, *panel, tropas, false);
        }
    } else if (pagina == 2) {
        // The id may no longer resolve. The race then stays null and the page falls back to the
        // construction buttons, as it does when the special troop's type is missing.
        CEnte* especial = hechos.especial ? ResolverId(DarMundo(), tropas.front()->DarIdCenturion())
                                          : nullptr;
        const CTropa* tropaEspecial = especial != nullptr ? TropaDeEnte(especial) : nullptr;
        const TDefRaza* raza = tropaEspecial != nullptr && tropaEspecial->DarDefUnidad() != nullptr
                                   ? BuscarDefRaza(tropaEspecial->DarDefUnidad()->raza)
                                   : nullptr;
        if (raza != nullptr) {
            // Lists what the special troop's race generates, under BOTON_ENCOLAR_ENTRENAMIENTO
            // instead of the code used by villages and barracks.
            TPanelOrdenes::PanelEntrenamiento(*this, *panel, tropas.front()->DarCivilizacion(),
                                              raza->genera, BOTON_ENCOLAR_ENTRENAMIENTO);
        } else {
            TPanelOrdenes::PanelConstruccion(*this, *panel, tropas);
        }
    } else {
        static_cast<void>(panel->AnyadirBotonOrden(
            Panel::Pedido(BOTON_DEGRADAR, 0, 1, 6, HOJA_ORDENES_BASICAS, "ConfirmarDegradar",
                   "LTEXT_ORDEN_CONFIRMAR_DEGRADAR")));
    }
    // The tabs are set after the page is built and before it is selected, since the selection
    // below asks whether tab 1 is active.
    panel->ActivarPestanya(0, true);
    panel->ActivarPestanya(2, pagina2);
    panel->ActivarPestanya(1, hechos.habilidades);
    panel->SeleccionarPestanya(pagina == 1 && !panel->PestanyaActiva(1) ? 0 : pagina);
    panel->MostrarVacio(false, -1);
    // Asked last, when the page's buttons have all been added, so the empty state appears only if
    // none of the builders above produced one.
    panel->MostrarVacio(!panel->HayBotones(), panel->DarPestanya());
}

void TPanelOrdenes::PanelOrdenesBasicas(CInterfazJuego& ij, CPantallaOrdenes& panel,
                                        const std::vector<CTropa*>& tropas) {
    // Worked out once and shared by all the entries, so the button conditions agree with each
    // other and the troops are not queried again for each fact.
    const THechosBasicas hechos = HechosBasicas(ij, tropas);
    if (PanelTransformacion(panel, tropas, hechos.ocupada)) return;
    for (const TOrdenBasica& orden : kOrdenesBasicas) {
        // Allowed if at least one selected troop's type may use the order. With one restricted and
        // one free type the button is still shown.
        const bool permitida = orden.restriccion == -1 || Alguna(tropas, [&](const CTropa& t) {
                                   return !Restringido(ij, orden.restriccion, t.DarDefUnidad());
                               });
        if (!permitida || !Muestra(orden, hechos)) continue;
        TBotonOrdenPedido pedido = Panel::Pedido(orden.codigo, orden.fila, orden.celdaX, orden.celdaY,
                                          HOJA_ORDENES_BASICAS, orden.nombre, orden.clave);
        pedido.columna = orden.columna;
        pedido.deshabilitado = Deshabilitada(orden, hechos);
        // Only Hold Position carries an automatic state. It is read on each rebuild, and the
        // button also listens to the right click.
        if (orden.codigo == BOTON_MANTENER_POSICION) {
            pedido.automaticaPosible = true;
            pedido.automatica = ij.EstadoMantenerPosicion();
            pedido.escuchaDerecho = true;
        }
        static_cast<void>(panel.AnyadirBotonOrden(pedido));
    }
}

// Compared with the selection the panel saw at its last change, not with the saved previous
// selection: that one is saved only now and then, and against it the reset would fire at every
// frame after a click selection of another type. As the previous selection, the one seen is kept
// only while something is selected; before any, the page is the one chosen for this selection.
void TPanelOrdenes::VolverAPagina0SiNueva(CInterfazJuego& ij) {
    if (ij.seleccion.empty()) return;
    std::vector<CInterfazJuego::TEntePanel> actual;
    // A reference that is not a troop is recorded with a null type, so it can match an earlier
    // entry by id only.
    for (const TRefEnte* ref : ij.seleccion) {
        const CTropa* tropa = ResolverTropa(ij.DarMundo(), *ref);
        actual.push_back(CInterfazJuego::TEntePanel{ref->id, tropa != nullptr ? tropa->DarDefUnidad() : nullptr});
    }
    const auto mismaLista = [](const auto& a, const auto& b) { return a.id == b.id; };
    // The ranges are compared with both ends given, so lists of different length differ. Order
    // counts too: ids {4, 7} and {7, 4} are not the same list, but they share entries and the page
    // therefore stays.
    if (std::equal(actual.begin(), actual.end(), ij.seleccionPanel.begin(), ij.seleccionPanel.end(),
                   mismaLista)) {
        return;
    }
    // Must be worked out before seleccionPanel is replaced below, or the new selection would be
    // compared with itself. Going from troop 5 to troop 9 of the same type keeps the page; if
    // their types differ and no id is shared, the page returns to 0. An empty record counts as
    // sharing.
    const bool comparte = ij.seleccionPanel.empty() || std::any_of(actual.begin(), actual.end(), [&](const auto& e) {
        return std::any_of(ij.seleccionPanel.begin(), ij.seleccionPanel.end(),
                           [&](const auto& a) {
                               return a.id == e.id || (e.tipo != nullptr && a.tipo == e.tipo);
                           });
    });
    // The record is updated even when the page stays or the panel is absent, so the next
    // comparison starts from this selection.
    ij.seleccionPanel = std::move(actual);
    CPantallaOrdenes* panel = ij.DarPanelOrdenes();
    if (comparte || panel == nullptr || panel->DarPestanya() == 0) return;
    panel->SeleccionarPestanya(0);
    // Only asks for the rebuild by raising the flag; the tab is already changed, so the rebuild
    // will read page 0.
    ij.flags |= IJ_REHACER_ORDENES;
}

// A transformation that started or ended since the basic orders were built changes which of
// "Degradar" and "Upgrade" the page shows, and whether "Upgrade" can be pressed.
bool TPanelOrdenes::TransformacionDesfasada(const CInterfazJuego& ij,
                                            const std::vector<CTropa*>& tropas) {
    const CPantallaOrdenes* panel = ij.DarPanelOrdenes();
    if (panel == nullptr || panel->DarPestanya() != 0) return false;
    // Both tests are made on the same troop. With several troops in different modes, the two
    // questions below can each be answered yes.
    const auto transformando = [&](int32_t modo) {
        return Alguna(tropas, [modo](const CTropa& t) {
            return t.DarControl().EstaTransformando() && t.DarControl().DarModoTransformacion() == modo;
        });
    };
    const bool ligera = transformando(kTransformacionLigera);
    const bool centurion = transformando(kTransformacionCenturion);
    if (!centurion) return false;
    const THechosBasicas hechos = HechosBasicas(ij, tropas);
    if (ligera) return panel->HayBotonOrden(BOTON_DEGRADAR) != hechos.degradar;
    const CBotonOrden* upgrade = panel->BuscarBotonOrden(BOTON_UPGRADE);
    if (upgrade == nullptr) return false;
    const bool permitido = !Restringido(ij, ORDEN_TRANSFORMAR_A_CENTURION, nullptr);
    return !hechos.upgradePosible ||
           (permitido && !hechos.upgradeAhora && !upgrade->TieneFlags(F_DISABLED));
}

void TPanelOrdenes::PanelOrdenesEstructura(CInterfazJuego& ij, CPantallaOrdenes& panel,
                                           int32_t id) {
    const CMundo* mundo = ij.DarMundo();
    CEnte* ente = ResolverId(mundo, id);
    // The type is checked before the static_cast, which does no check of its own. An id that now
    // belongs to something else gives null and adds no buttons.
    auto* estructura = ente != nullptr && ente->DarTipo() == TIPO_EA
                           ? static_cast<CEstructura*>(ente)
                           : nullptr;
    if (estructura == nullptr) return;
    const CCivilizacion* civilizacion = estructura->DarCivilizacion();
    const bool propia = civilizacion != nullptr && civilizacion->EsLocal();
    // Structures that are not local get buttons only while the debugging option to see hidden
    // things is on. A structure without a civilization counts as not local.
    if (!propia && !ij.DepuracionActiva(DEPURACION_VER_OCULTAS)) return;
    switch (estructura->DarTipoEstructura()) {
        case PUEBLO:
            if (const auto* pueblo = dynamic_cast<const CPueblo*>(estructura)) {
                PanelPueblo(ij, panel, mundo, *pueblo);
            }
            break;
        case TORRE_DEFENSA: PanelTorre(panel, *estructura); break;
        case BARRACON:
            if (const auto* barracon = dynamic_cast<const CEstructuraEntrenamiento*>(estructura)) {
                PanelEntrenamiento(ij, panel, civilizacion, barracon->DarTiposTropa(),
                                   BOTON_ENTRENAR);
            }
            break;
        default: break;
    }
}

void TPanelOrdenes::PanelEntrenamiento(CInterfazJuego& ij, CPantallaOrdenes& panel,
                                       const CCivilizacion* /*civilizacion*/,
                                       const CVectorDinamico<TDefUnidad*>& lista,
                                       int32_t codigo) {
    panel.PonerTooltipPestanyaEntrenar(true);
    for (int32_t i = 0; i < lista.DarNumElementos(); i++) {
        const TDefUnidad* tipo = lista[i];
        // The null test comes first because the other two conditions need the type. Restricted
        // types are left out altogether, not shown disabled.
        if (tipo == nullptr || (tipo->flags & FLAG_CRITTER) != 0 ||
            Restringido(ij, ORDEN_ENTRENAR_TROPAS, tipo)) {
            continue;
        }
        // The text is kept in a named variable because the request takes only c_str() from it; the
        // string must live until AnyadirBotonOrden has returned. The key passed to Pedido is null
        // for this reason, so no other text is looked up first.
        const std::u16string tooltip = TooltipEntrenamiento(*tipo);
        TBotonOrdenPedido pedido = Panel::Pedido(codigo, 0, tipo->coordOrden[0], tipo->coordOrden[1],
                                          tipo->idTexOrden, tipo->tipo, nullptr);
        pedido.tooltip = tooltip.c_str();
        static_cast<void>(panel.AnyadirBotonOrden(pedido));
    }
}
