// The player's selection groups: assigning the selection to a group slot, recalling a group,
// emptying it, the group numbers of trained troops, and the whole-army selections.
#include <algorithm>

#include "interface/BotonGrupoSeleccion.h"
#include "interface/InterfazJuego.h"
#include "interface/PantallaInfo.h"
#include "interface/PantallaInterfaz.h"
#include "interface/ResolverEnte.h"
#include "movement/presentation/IconosTropa.h"
#include "platform/KeyCodes.h"
#include "structures/EstructuraEntrenamiento.h"
#include "structures/Ocupacion.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// A watch entry's kind: 2 a structure, 1 a troop, 0 anything else.
TEnteVigilado Vigilado(const CEnte& ente) {
    const int32_t tipo = ente.DarTipo() == TIPO_EA      ? REF_ESTRUCTURA
                         : ente.DarTipo() == TIPO_TROPA ? REF_TROPA
                                                        : REF_SOLDADO;
    return TEnteVigilado{ente.DarHandle(), tipo};
}

// A null troop is accepted, so callers can pass the result of a lookup straight in. VaciarGrupo
// passes -1 for a troop that is left without a group.
void PonerNumeroGrupo(CTropa* tropa, int32_t numero) {
    if (tropa != nullptr && tropa->DarIconos() != nullptr) {
        tropa->DarIconos()->PonerNumeroGrupo(numero);
    }
}

// Gives null when the interface screen or its info panel is absent or of another type, so callers
// test the result.
CPantallaInfo* ZonaInfo(const CVentanaGUI* pantallaInterfaz) {
    const auto* pantalla = dynamic_cast<const CPantallaInterfaz*>(pantallaInterfaz);
    return pantalla != nullptr ? dynamic_cast<CPantallaInfo*>(pantalla->DarPanelInfo()) : nullptr;
}

}  // namespace

CControlGUI* CInterfazJuego::DarBotonGrupo(int32_t grupo) const {
    // A non-null result also proves that the index is valid in grupos. VaciarGrupo, AsignarGrupo
    // and SeleccionarGrupo rely on this and index the vector without a further check.
    if (grupo < 0 || grupo >= int32_t(grupos.size()) || grupo >= int32_t(botonesGrupo.size())) {
        return nullptr;
    }
    return botonesGrupo[size_t(grupo)];
}

int32_t CInterfazJuego::AnyadirRanuraGrupo(CControlGUI* boton, bool conVector) {
    // The slot number is the size of grupos, which grows only with conVector. With 10 groups, a
    // call without it returns 10 and so does the next one, which then replaces the button stored
    // there.
    const int32_t ranura = int32_t(grupos.size());
    if (int32_t(botonesGrupo.size()) <= ranura) botonesGrupo.resize(size_t(ranura) + 1, nullptr);
    botonesGrupo[size_t(ranura)] = boton;
    if (conVector) {
        grupos.emplace_back();
        // Kept the same length as grupos, because VaciarGrupo indexes both with one number.
        gruposResaltados.push_back(false);
    }
    return ranura;
}

int32_t CInterfazJuego::DarGrupoDe(int32_t id) const {
    // Only the first kNumGrupos slots are searched, and the lowest one wins when a hero belongs to
    // several.
    for (int32_t grupo = 0; grupo < std::min(kNumGrupos, int32_t(grupos.size())); grupo++) {
        const std::vector<int32_t>& ids = grupos[size_t(grupo)];
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) return grupo;
    }
    return -1;
}

int32_t CInterfazJuego::PrimeroDeGrupo(int32_t grupo) const {
    const std::vector<int32_t>& ids = DarGrupo(grupo);
    return ids.empty() ? -1 : ids.front();
}

void CInterfazJuego::QuitarDeGrupos(int32_t id) {
    for (int32_t grupo = 0; grupo < kNumGrupos; grupo++) {
        if (DarBotonGrupo(grupo) != nullptr) QuitarDeGrupo(grupo, id);
    }
}

void CInterfazJuego::QuitarSeleccionDeGrupos() {
    // The ids are copied out first, so the removals do not run while the selection itself is being
    // walked.
    std::vector<int32_t> ids;
    for (const TRefEnte* ref : DarSeleccion()) ids.push_back(ref->id);
    for (const int32_t id : ids) QuitarDeGrupos(id);
    if (CPantallaInfo* info = DarPanelInfo()) info->BorrarGruposIconos();
}

// A troop that is not a hero leaves its other groups, so it shows one number.
void CInterfazJuego::AsignarNumeroGrupo(int32_t grupo, int32_t idTropa) {
    if (grupo < 0 || grupo >= int32_t(grupos.size())) return;
    CTropa* tropa = TropaDeEnte(ResolverId(DarMundo(), idTropa));
    // This must come before the id is added: QuitarDeGrupos goes through the target group as well
    // and would take the new member out again.
    if (tropa != nullptr && !tropa->EsUnidadUnicaConNombre()) QuitarDeGrupos(idTropa);
    // Members of slot 0, or of a slot from kNumGrupos on, are given no number here.
    if (grupo >= 1 && grupo < kNumGrupos) PonerNumeroGrupo(tropa, grupo);
    // A grouped troop leaves refsTropas, and VaciarGrupo puts it back when the group is emptied.
    if (TRefEnte* ref = BuscarRef(idTropa, REF_TROPA)) QuitarDeLista(refsTropas, ref);
    std::vector<int32_t>& ids = grupos[size_t(grupo)];
    // A hero skips the removal above and may already be in this group, so the search prevents a
    // second entry.
    if (std::find(ids.begin(), ids.end(), idTropa) == ids.end()) ids.push_back(idTropa);
    if (auto* boton = dynamic_cast<CBotonGrupoSeleccion*>(DarBotonGrupo(grupo))) {
        boton->MarcarCambio();
    }
}

void CInterfazJuego::VaciarGrupo(int32_t grupo) {
    if (DarBotonGrupo(grupo) == nullptr) return;
    for (const int32_t id : grupos[size_t(grupo)]) {
        TRefEnte* ref = BuscarRef(id, REF_TROPA);
        if (ref == nullptr) continue;
        PonerNumeroGrupo(ResolverTropa(DarMundo(), *ref), -1);
        // The search keeps a troop from being listed twice in refsTropas.
        if (std::find(refsTropas.begin(), refsTropas.end(), ref) == refsTropas.end()) {
            refsTropas.push_back(ref);
        }
    }
    grupos[size_t(grupo)].clear();
    gruposResaltados[size_t(grupo)] = false;
    flags |= IJ_SELECCION_CAMBIADA;
}

void CInterfazJuego::VaciarGrupoSeleccion(int32_t grupo, uint32_t /*flagsGrupo*/) {
    VaciarGrupo(grupo);
}

void CInterfazJuego::AsignarGrupo(int32_t grupo, bool anyadir, bool sinIcono) {
    // When the selection allows it, the group goes to the chosen queue entry and the selected
    // troops keep theirs; sinIcono forces the ordinary assignment.
    if (!sinIcono && PuedeAsignarGrupoIcono()) {
        AsignarGrupoIcono(grupo, anyadir);
    } else if (DarBotonGrupo(grupo) != nullptr) {
        if (!anyadir) VaciarGrupo(grupo);
        // The loop walks a copy, so it stays valid if the calls inside change seleccion.
        for (const TRefEnte* ref : std::vector<TRefEnte*>(seleccion)) {
            if (!EsEnteControlable(ref->id)) continue;
            // Done for heroes too, which AsignarNumeroGrupo alone would leave in their other
            // groups.
            QuitarDeGrupos(ref->id);
            AsignarNumeroGrupo(grupo, ref->id);
        }
        // The notice carries the whole group, including members it had before an addition. Ids
        // that no longer resolve are left out, and an empty list sends nothing.
        std::vector<TEnteVigilado> entes;
        for (const int32_t id : grupos[size_t(grupo)]) {
            if (const CEnte* ente = ResolverId(DarMundo(), id)) entes.push_back(Vigilado(*ente));
        }
        if (!entes.empty()) {
            NotificarOrden(VIGILAR_ASIGNAR_GRUPO, entes.data(), int32_t(entes.size()), nullptr);
        }
    }
    flags |= IJ_SELECCION_CAMBIADA;
}

// A busy troop alone stands for the structure it is bound to, and a troop boarding or inside a
// carrier for the carrier; in a larger group both are left out.
CEnte* CInterfazJuego::EnteDeMiembro(int32_t id, bool unico) const {
    CMundo* mundo = DarMundo();
    CEnte* ente = ResolverId(mundo, id);
    if (CTropa* tropa = TropaDeEnte(ente)) {
        if (tropa->EstaOcupada()) {
            if (!unico) return nullptr;
            CEnte* estructura = ResolverId(mundo, tropa->DarEstructuraAsignada());
            // If the structure no longer resolves, the troop stands for itself.
            return estructura != nullptr ? estructura : tropa;
        }
        if (const COcupacion* contenedor = tropa->DarContenedorObjetivo()) {
            return unico ? ResolverId(mundo, contenedor->DarIdContenedor()) : nullptr;
        }
    }
    return ente != nullptr && !ente->TieneObjetivo() ? ente : nullptr;
}

void CInterfazJuego::NotificarEntes(int32_t codigo, const std::vector<TRefEnte*>& refs) {
    std::vector<TEnteVigilado> entes;
    for (const TRefEnte* ref : refs) entes.push_back(TEnteVigilado{ref->id, ref->tipo});
    NotificarOrden(codigo, entes.data(), int32_t(entes.size()), nullptr);
}

void CInterfazJuego::HablarMasCercana() {
    if (CTropa* cercana = DarTropaMasCercanaCamara(nullptr)) {
        vocesUnidades.VozSeleccion(cercana->DarPosicion2D(), cercana);
    }
}

void CInterfazJuego::SeleccionarGrupo(int32_t grupo, bool anyadir) {
    if (DarBotonGrupo(grupo) == nullptr) return;
    // Saved before anything is deselected; afterwards there would only be the emptied selection to
    // save.
    GuardarSeleccionAnterior();
    if (!anyadir) DeseleccionarTipo(-1);
    const std::vector<int32_t> ids = grupos[size_t(grupo)];
    std::vector<CEnte*> entes;
    for (const int32_t id : ids) {
        // Being alone is judged by the stored ids: a group of two with one id that no longer
        // resolves still follows the rule for larger groups.
        CEnte* ente = EnteDeMiembro(id, ids.size() == 1);
        if (ente != nullptr && std::find(entes.begin(), entes.end(), ente) == entes.end()) {
            entes.push_back(ente);
        }
    }
    // Adding a group that is already wholly selected removes it instead: with 3 of 5 members
    // selected all five end up selected, with 5 of 5 they are deselected. For an empty list all_of
    // is true, but the loop below then has nothing to do.
    const bool quitar = anyadir && std::all_of(entes.begin(), entes.end(), [&](CEnte* ente) {
        const CTropa* tropa = TropaDeEnte(ente);
        return tropa != nullptr ? tropa->EstaSeleccionada() : ContieneTropa(ente->DarHandle());
    });
    for (CEnte* ente : entes) SeleccionarEnte(ente, !quitar);
    if (!entes.empty()) {
        std::vector<TEnteVigilado> vigilados;
        for (const CEnte* ente : entes) vigilados.push_back(Vigilado(*ente));
        NotificarOrden(VIGILAR_RECUPERAR_GRUPO, vigilados.data(), int32_t(vigilados.size()),
                       nullptr);
        // Sent after the recall notice and once the entities are in place, so it lists the
        // resulting selection, which may hold more than the group.
        NotificarEntes(VIGILAR_SELECCION, seleccion);
    }
    HablarMasCercana();
}

// --- group numbers of trained troops ---

bool CInterfazJuego::PuedeAsignarGrupoIcono() const {
    // A lone town qualifies even with no icon chosen; AsignarGrupoIcono then finds key -1 and
    // changes nothing.
    if (EsPuebloUnico()) return true;
    const CPantallaInfo* info = ZonaInfo(pantallaInterfaz);
    return EsCenturionUnico() && info != nullptr && info->DarIconoSeleccionado() != -1;
}

// The content icon's key is its queue position: the training structure, or the lone
// centurion, puts the troop trained from that entry into the group.
void CInterfazJuego::AsignarGrupoIcono(int32_t grupo, bool anyadir) {
    CPantallaInfo* info = ZonaInfo(pantallaInterfaz);
    const int32_t clave = info != nullptr ? info->DarIconoSeleccionado() : -1;
    if (clave == -1) return;
    if (auto* estructura = dynamic_cast<CEstructuraEntrenamiento*>(DarEstructuraUnicaActiva())) {
        estructura->PonerGrupoEntrada(clave, grupo, anyadir);
    } else if (EsCenturionUnico()) {
        DarTropaUnica()->PonerDatosEntrada(clave, grupo, anyadir ? 1 : 0);
    } else {
        return;
    }
    // Reached only once the queue entry has been updated. The panel cannot be null here, since
    // without one the key would have been -1.
    static_cast<void>(info->AsignarGrupoIcono(grupo, clave, false));
    flags |= IJ_REHACER_INFO;
}

void CInterfazJuego::OlvidarPosicionCola(int32_t posicion) {
    if (CPantallaInfo* info = ZonaInfo(pantallaInterfaz)) {
        static_cast<void>(info->OlvidarIconoSeleccionado(posicion));
        info->AjustarIconoSeleccionado(posicion);
    }
}

// --- whole-army selections ---

void CInterfazJuego::SeleccionarMismosTipos() {
    CMundo* mundo = DarMundo();
    // The definitions are gathered before DeseleccionarTipo runs, because they come from the
    // selection it clears. They are compared by address, and each is kept once.
    std::vector<const void*> tipos;
    for (const TRefEnte* ref : seleccion) {
        const CEnte* ente = ResolverId(mundo, ref->id);
        const void* tipo = ente != nullptr ? ente->DarDefinicion() : nullptr;
        if (tipo != nullptr && std::find(tipos.begin(), tipos.end(), tipo) == tipos.end()) {
            tipos.push_back(tipo);
        }
    }
    if (tipos.empty() || mundo->DarCivilizacionLocal() == nullptr) return;
    GuardarSeleccionAnterior();
    if (!ShiftPulsado()) DeseleccionarTipo(-1);
    CVectorDinamico<CCivilizacion*>& bandos = mundo->DarCivilizaciones();
    for (int32_t b = 0; b < bandos.DarNumElementos(); b++) {
        // Every civilization that reports itself local is searched, not just the one
        // DarCivilizacionLocal returns.
        if (!bandos[b]->EsLocal()) continue;
        for (auto* nodo = bandos[b]->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            CTropa* tropa = nodo->elemento;
            const void* tipo = tropa->DarDefinicion();
            if (std::find(tipos.begin(), tipos.end(), tipo) != tipos.end()) {
                SeleccionarEnte(tropa, true);
            }
        }
    }
}

void CInterfazJuego::SeleccionarTodasPropias() {
    if (civilizacionMostrada == nullptr) return;
    if (!ShiftPulsado()) DeseleccionarTipo(-1);
    for (auto* nodo = civilizacionMostrada->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = nodo->elemento;
        // Troops bound to a carrier, already selected or busy are passed over;
        // SeleccionarMismosTipos has no such filter.
        if (tropa->DarContenedorObjetivo() == nullptr && !tropa->EstaSeleccionada() &&
            !tropa->EstaOcupada()) {
            SeleccionarEnte(tropa, true);
        }
    }
    HablarMasCercana();
}
