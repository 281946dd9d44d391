// The info panel rebuilt from the selection: one structure or one troop shows its info zone (a
// troop played here with its formations and abilities as buttons), several entries one icon per
// troop type.
#include <vector>

#include "defs/DefFormacion.h"
#include "interface/BotonOrden.h"
#include "interface/IconoTropa.h"
#include "interface/InterfazJuego.h"
#include "interface/PanelOrdenes.h"
#include "interface/PantallaInfo.h"
#include "interface/PantallaInterfaz.h"
#include "interface/PantallaOrdenes.h"
#include "interface/ResolverEnte.h"
#include "orders/CodificadorOrdenes.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"

// Rebuilds the info panel from the current selection and keeps it in step with what it shows.
// ActualizarPanelInfo empties the panel, fills it for one structure, one troop or several entries,
// and hands the troops that get buttons to BotonesZonaInfo. Toggling a contained icon, or a notice
// about the shown structure, rebuilds nothing at once: it raises IJ_REHACER_INFO in the shared
// flags. The entry points fetch their panel first and do nothing when it is absent.
CPantallaInfo* CInterfazJuego::DarPanelInfo() const {
    const auto* pantalla = dynamic_cast<const CPantallaInterfaz*>(pantallaInterfaz);
    return pantalla != nullptr ? dynamic_cast<CPantallaInfo*>(pantalla->DarPanelInfo()) : nullptr;
}

void CInterfazJuego::ActualizarPanelInfo() {
    CPantallaInfo* info = DarPanelInfo();
    if (info == nullptr) return;
    info->Limpiar();
    restriccionesInfo.clear();
    // The panel is cleared before this test, so an empty selection leaves it blank instead of
    // showing the last entry.
    if (seleccion.empty()) return;
    if (seleccion.size() == 1) {
        const TRefEnte& ref = *seleccion.front();
        if (ref.tipo == REF_ESTRUCTURA) {
            info->MostrarEstructura(ref.id);
            return;
        }
        info->MostrarTropa(ref.tipo, ref.id);
        CTropa* tropa = ResolverTropa(DarMundo(), ref);
        // A reference that no longer resolves to a troop still gets its zone, but no buttons.
        if (tropa != nullptr && EsTropaPropia(tropa, false)) BotonesZonaInfo({tropa});
        return;
    }
    for (const TRefEnte* ref : seleccion) static_cast<void>(info->AnyadirSeleccion(ref->tipo, ref->id));
    info->ColocarIconos();
    // A single icon means that the whole selection fell under one type, so the buttons can serve
    // all its troops together.
    if (info->DarIconosSeleccion().DarNumElementos() == 1) {
        BotonesZonaInfo(TropasSeleccionadas());
    }
}

void CInterfazJuego::AlternarIconoContenido(CIconoTropa* icono) {
    CPantallaInfo* info = DarPanelInfo();
    if (info == nullptr || icono == nullptr) return;
    // An icon with key -1 never counts as the selected one, even when the panel reports -1, so it
    // goes to the selecting branch.
    if (icono->DarClave() != -1 && icono->DarClave() == info->DarIconoSeleccionado()) {
        info->DeseleccionarIconos();
    } else {
        info->SeleccionarIcono(icono, true);
    }
    flags |= IJ_REHACER_INFO;
}

void CInterfazJuego::ActualizarColaInfo(const CEstructura* estructura) {
    const CPantallaInfo* info = DarPanelInfo();
    if (info == nullptr || estructura == nullptr) return;
    // The type is compared as well as the id, so an entry of another type with the same number
    // causes no rebuild.
    if (info->DarTipoMostrado() == REF_ESTRUCTURA && info->DarEnteMostrado() == estructura->DarHandle()) {
        flags |= IJ_REHACER_INFO;
    }
}

void CInterfazJuego::BotonesZonaInfo(const std::vector<CTropa*>& tropas) {
    CPantallaOrdenes* ordenes = DarPanelOrdenes();
    if (ordenes == nullptr) return;
    TPanelOrdenes::PanelFormaciones(*this, *ordenes, tropas, true);
    // As on the orders panel, the local civilization may forbid a type its abilities.
    std::vector<CTropa*> conHabilidades;
    // Only the ability buttons are filtered; the formations above are built from the full list.
    for (CTropa* tropa : tropas) {
        if (!TPanelOrdenes::Restringido(*this, ORDEN_EJECUTAR_HABILIDAD, tropa->DarDefUnidad())) {
            conHabilidades.push_back(tropa);
        }
    }
    TPanelOrdenes::PanelHabilidades(*this, *ordenes, conHabilidades, true);
}

// The info zone's button of the formation a selected troop keeps is its pending choice.
void CInterfazJuego::ResaltarFormacionInfo() {
    CPantallaInfo* info = DarPanelInfo();
    if (info == nullptr) return;
    for (const CTropa* tropa : TropasSeleccionadas()) {
        const CDefFormacion* formacion = tropa->DarFormacion();
        if (formacion == nullptr) continue;
        if (CBotonOrden* boton = info->BuscarBotonInfo(BOTON_FORMACION, formacion->identificador)) {
            info->PonerBotonActivo(boton);
        }
    }
}

void TPanelOrdenes::AnyadirBotonZonaInfo(CInterfazJuego& ij, const TBotonOrdenPedido& pedido) {
    CPantallaInfo* info = ij.DarPanelInfo();
    if (info == nullptr) return;
    static_cast<void>(info->AnyadirBotonInfo(pedido.codigo, pedido.celda, pedido.estilo,
                                             pedido.nombre, pedido.tooltip, pedido.deshabilitado,
                                             pedido.escuchaDerecho, pedido.automatica));
}
