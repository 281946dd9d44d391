// The info panel rebuilt from the selection: one structure or one troop shows its info zone (a
// troop played here with its formations as buttons), several entries one icon per troop type.
#include <vector>

#include "base/Texto.h"
#include "defs/DefFormacion.h"
#include "interface/BotonOrden.h"
#include "interface/IconoTropa.h"
#include "interface/InterfazJuego.h"
#include "interface/PanelOrdenes.h"
#include "interface/PantallaInfo.h"
#include "interface/PantallaInterfaz.h"
#include "interface/PantallaOrdenes.h"
#include "interface/ResolverEnte.h"
#include "structures/Estructura.h"
#include "troops/Tropa.h"

CPantallaInfo* CInterfazJuego::DarPanelInfo() const {
    const auto* pantalla = dynamic_cast<const CPantallaInterfaz*>(pantallaInterfaz);
    return pantalla != nullptr ? dynamic_cast<CPantallaInfo*>(pantalla->DarPanelInfo()) : nullptr;
}

void CInterfazJuego::ActualizarPanelInfo() {
    CPantallaInfo* info = DarPanelInfo();
    if (info == nullptr) return;
    info->Limpiar();
    if (seleccion.empty()) return;
    if (seleccion.size() == 1) {
        const TRefEnte& ref = *seleccion.front();
        if (ref.tipo == REF_ESTRUCTURA) {
            info->MostrarEstructura(ref.id);
            return;
        }
        info->MostrarTropa(ref.tipo, ref.id);
        CTropa* tropa = ResolverTropa(DarMundo(), ref);
        if (tropa != nullptr && EsTropaPropia(tropa, false)) FormacionesEnZonaInfo({tropa});
        return;
    }
    for (const TRefEnte* ref : seleccion) static_cast<void>(info->AnyadirSeleccion(ref->tipo, ref->id));
    info->ColocarIconos();
    if (info->DarIconosSeleccion().DarNumElementos() == 1) {
        FormacionesEnZonaInfo(TropasSeleccionadas());
    }
}

void CInterfazJuego::AlternarIconoContenido(CIconoTropa* icono) {
    CPantallaInfo* info = DarPanelInfo();
    if (info == nullptr || icono == nullptr) return;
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
    if (info->DarTipoMostrado() == REF_ESTRUCTURA && info->DarEnteMostrado() == estructura->DarHandle()) {
        flags |= IJ_REHACER_INFO;
    }
}

void CInterfazJuego::FormacionesEnZonaInfo(const std::vector<CTropa*>& tropas) {
    CPantallaOrdenes* ordenes = DarPanelOrdenes();
    if (ordenes != nullptr) TPanelOrdenes::PanelFormaciones(*this, *ordenes, tropas, true);
}

// The info zone's button of the formation a selected troop keeps is its pending choice.
void CInterfazJuego::ResaltarFormacionInfo() {
    CPantallaInfo* info = DarPanelInfo();
    if (info == nullptr) return;
    for (const CTropa* tropa : TropasSeleccionadas()) {
        const CDefFormacion* formacion = tropa->DarFormacion();
        if (formacion == nullptr) continue;
        for (auto* nodo = info->DarBotonesInfo().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (nodo->elemento->DarCodigo() == BOTON_FORMACION &&
                CompararSinMayusculas(nodo->elemento->DarNombre(), formacion->identificador) == 0) {
                info->PonerBotonActivo(nodo->elemento);
            }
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
