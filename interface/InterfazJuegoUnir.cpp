// Joining and distributing the selected troops: troops alike (same type, same civilization) are
// sent together, so each kind of troop joins or shares out among its own.
#include <vector>

#include "defs/DefUnidad.h"
#include "interface/InterfazJuego.h"
#include "interface/OrdenesInterfaz.h"
#include "interface/ResolverEnte.h"
#include "interface/SeleccionOrden.h"
#include "orders/GestorRedJuego.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// A troop joins a group led by a troop of its own type and civilization whose type has no
// machine positions; a machine's troops never mix.
bool AdmiteEnGrupo(const CTropa& primera, const CTropa& tropa) {
    const TDefUnidad* tipo = primera.DarDefUnidad();
    return tipo != nullptr && tipo == tropa.DarDefUnidad() &&
           primera.DarCivilizacion() == tropa.DarCivilizacion() && !tipo->TienePosicionesMaquina();
}

}  // namespace

void CInterfazJuego::UnirDistribuir(int32_t tipo) {
    if (gestorJuego == nullptr || !SeleccionControlable()) return;
    CMundo* mundo = DarMundo();
    std::vector<std::vector<TRefEnte*>> grupos;
    for (TRefEnte* ref : TOrdenesInterfaz::RefsTropas(*this)) {
        const CTropa* tropa = ResolverTropa(mundo, *ref);
        if (tropa->DarIdMaquina() != -1) continue;
        std::vector<TRefEnte*>* destino = nullptr;
        for (std::vector<TRefEnte*>& grupo : grupos) {
            if (AdmiteEnGrupo(*ResolverTropa(mundo, *grupo.front()), *tropa)) {
                destino = &grupo;
                break;
            }
        }
        if (destino == nullptr) destino = &grupos.emplace_back();
        destino->push_back(ref);
    }
    for (const std::vector<TRefEnte*>& grupo : grupos) {
        CSeleccionOrden lista(grupo);
        if (tipo == ORDEN_UNIR_TROPAS) {
            gestorJuego->DarOrdenUnirTropas(0, lista.Lista());
        } else {
            gestorJuego->DarOrdenDistribuirTropas(0, lista.Lista());
        }
    }
}

// The armed join: the troop under the pointer leads the selection while the join is given, so
// the selected troop joins it.
void CInterfazJuego::UnirConTropaBajoPuntero() {
    const CTropa* objetivo = TropaDeEnte(ResolverId(DarMundo(), DarRefBajoPuntero().id));
    TRefEnte* ref = objetivo != nullptr ? BuscarRef(objetivo->DarHandle(), REF_TROPA) : nullptr;
    if (ref == nullptr) return;
    const std::vector<TRefEnte*> antes = seleccion;
    seleccion.insert(seleccion.begin(), ref);
    UnirDistribuir(ORDEN_UNIR_TROPAS);
    seleccion = antes;
}
