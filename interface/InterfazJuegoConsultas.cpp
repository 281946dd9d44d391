// What the orders, panels and cursor ask of the selection. Every reference is resolved through
// the world's entity table at each use, so a stale one counts as gone; a soldier stands for its
// troop.
#include <algorithm>
#include <cstring>

#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "interface/Camara.h"
#include "interface/InterfazJuego.h"
#include "interface/ResolverEnte.h"
#include "platform/KeyCodes.h"
#include "structures/Estructura.h"
#include "structures/EstructuraEntrenamiento.h"
#include "structures/OcupacionTorreAsalto.h"
#include "structures/OcupacionTorreDefensa.h"
#include "structures/TorreDefensa.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// The brain's flag of a troop that holds its position.
constexpr uint32_t kCerebroMantenerPosicion = 0x4;
// The type flag of troops that climb walls.
constexpr uint32_t kTipoTrepaMurallas = 0x80;

// Squared distance is enough to compare two candidates and saves the root: a gap of 3 in x and 4
// in z gives 25.
float DistanciaCuadrado(const TVector2D& a, const TVector2D& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

}  // namespace

// Keeps the selection's order and lists each troop once, however many references lead to it. Three
// soldiers of one troop plus a structure yield a single entry. The queries below use this list
// when they need troops rather than references.
std::vector<CTropa*> CInterfazJuego::TropasSeleccionadas() const {
    std::vector<CTropa*> tropas;
    for (const TRefEnte* ref : seleccion) {
        CTropa* tropa = ResolverTropa(DarMundo(), *ref);
        if (tropa != nullptr && std::find(tropas.begin(), tropas.end(), tropa) == tropas.end()) {
            tropas.push_back(tropa);
        }
    }
    return tropas;
}

// True for a lone structure of whatever type, not just a village. The size test comes first, so
// front() is never called on an empty selection.
bool CInterfazJuego::EsPuebloUnico() const {
    return seleccion.size() == 1 && ResolverEstructura(DarMundo(), *seleccion.front()) != nullptr;
}

// Looks at the first reference alone and does not check the size: with three things selected it
// still returns the first one if that is a structure. Pair it with EsPuebloUnico where a lone
// structure is required.
CEstructura* CInterfazJuego::DarEstructuraUnica() const {
    return seleccion.empty() ? nullptr : ResolverEstructura(DarMundo(), *seleccion.front());
}

// The structures that take rally points are the training ones.
CEstructura* CInterfazJuego::DarEstructuraUnicaActiva() const {
    CEstructura* estructura = DarEstructuraUnica();
    return dynamic_cast<CEstructuraEntrenamiento*>(estructura) != nullptr ? estructura : nullptr;
}

// The reference itself must be of troop type, so a single selected soldier does not count even
// though it resolves to a troop.
bool CInterfazJuego::EsCenturionUnico() const {
    if (seleccion.size() != 1 || seleccion.front()->tipo != REF_TROPA) return false;
    const CTropa* tropa = DarTropaUnica();
    return tropa != nullptr && tropa->DarDefUnidad() != nullptr &&
           tropa->DarDefUnidad()->tipoEspecial == ESPECIAL_CENTURION;
}

// A reference that resolves to no troop makes the answer false, so one structure or one stale
// entry in a mixed selection is enough to fail. The empty check is needed because all_of is true
// on an empty range.
bool CInterfazJuego::TodasConCenturion() const {
    if (seleccion.empty() || EsPuebloUnico()) return false;
    return std::all_of(seleccion.begin(), seleccion.end(), [&](const TRefEnte* ref) {
        const CTropa* tropa = ResolverTropa(DarMundo(), *ref);
        return tropa != nullptr && tropa->DarIdCenturion() != -1;
    });
}

void CInterfazJuego::QuitarEstructuras() {
    DeseleccionarTipo(REF_ESTRUCTURA);
}

// The troops the local player may not command leave the selection with their selected mark.
void CInterfazJuego::QuitarAjenas() {
    // The loop runs over the separate vector TropasSeleccionadas returns, so SeleccionarEnte can
    // change the selection without upsetting the iteration. A troop with no civilization is
    // dropped too.
    for (CTropa* tropa : TropasSeleccionadas()) {
        const CCivilizacion* civilizacion = tropa->DarCivilizacion();
        if (civilizacion == nullptr || !civilizacion->EsLocal()) SeleccionarEnte(tropa, false);
    }
}

TVector2D CInterfazJuego::PuntoMiraCamara() const {
    return camara != nullptr ? camara->DarPuntoSuelo() : TVector2D{};
}

// Troops and stale references are skipped, and null comes back when no structure is left. The
// comparison is strict, so of two structures at equal distance the one selected earlier wins.
CEstructura* CInterfazJuego::DarEstructuraMasCercanaCamara() const {
    const TVector2D mira = PuntoMiraCamara();
    CEstructura* mejor = nullptr;
    for (const TRefEnte* ref : seleccion) {
        CEstructura* estructura = ResolverEstructura(DarMundo(), *ref);
        if (estructura != nullptr &&
            (mejor == nullptr || DistanciaCuadrado(estructura->DarPosicion2D(), mira) <
                                     DistanciaCuadrado(mejor->DarPosicion2D(), mira))) {
            mejor = estructura;
        }
    }
    return mejor;
}

CEnte* CInterfazJuego::DarMasCercanaCamara() const {
    const TVector2D mira = PuntoMiraCamara();
    CEnte* mejor = nullptr;
    for (const TRefEnte* ref : seleccion) {
        // The troop is tried first, so a soldier is measured from its troop's position; the
        // structure lookup runs just for references that gave no troop.
        CEnte* ente = ResolverTropa(DarMundo(), *ref);
        if (ente == nullptr) ente = ResolverEstructura(DarMundo(), *ref);
        if (ente != nullptr && (mejor == nullptr || DistanciaCuadrado(ente->DarPosicion2D(), mira) <
                                                        DistanciaCuadrado(mejor->DarPosicion2D(),
                                                                          mira))) {
            mejor = ente;
        }
    }
    return mejor;
}

// While Alt is held the given one stays.
TRefEnte* CInterfazJuego::DarSiguienteSeleccionado(TRefEnte* ref) const {
    if (seleccion.empty()) return nullptr;
    if (ref == nullptr) return seleccion.front();
    if (TeclaAbajo(plat::VK_MENU)) return ref;
    const auto it = std::find(seleccion.begin(), seleccion.end(), ref);
    if (it == seleccion.end() || it + 1 == seleccion.end()) return seleccion.front();
    return *(it + 1);
}

bool CInterfazJuego::HaySeleccionadasEn(const std::vector<TRefEnte*>& lista) const {
    if (seleccion.empty()) return false;
    // All references of troop type must be in the list; soldiers and structures are passed over. A
    // selection made of structures alone therefore answers true. Membership is by pointer, not by
    // id.
    return std::all_of(seleccion.begin(), seleccion.end(), [&](const TRefEnte* ref) {
        return ref->tipo != REF_TROPA ||
               std::find(lista.begin(), lista.end(), ref) != lista.end();
    });
}

bool CInterfazJuego::AlgunaEnemigaDe(const CCivilizacion* civilizacion) const {
    const std::vector<CTropa*> tropas = TropasSeleccionadas();
    return std::any_of(tropas.begin(), tropas.end(), [&](const CTropa* tropa) {
        return SonCivilizacionesEnemigasIU(tropa->DarCivilizacion(), civilizacion);
    });
}

// One troop that fits is enough. A null container or one without an occupation can take nobody.
bool CInterfazJuego::PuedenEntrarEn(const CTropa* contenedor) const {
    const COcupacion* portador = contenedor != nullptr ? contenedor->DarOcupacion() : nullptr;
    if (portador == nullptr) return false;
    const std::vector<CTropa*> tropas = TropasSeleccionadas();
    return std::any_of(tropas.begin(), tropas.end(),
                       [&](const CTropa* tropa) { return portador->PuedeEntrar(tropa); });
}

// Those of the tower's side stay where they are; every other one must fight at range and find
// room for its load.
bool CInterfazJuego::PuedenSubirATorre(const CEstructura* torre) const {
    const auto* defensa = dynamic_cast<const CTorreDefensa*>(torre);
    const CCivilizacion* duenyo = defensa != nullptr ? defensa->DarCivilizacion() : nullptr;
    if (duenyo == nullptr || duenyo->EstaDerrotada()) return false;
    const COcupacionTorreDefensa* ocupacion = defensa->DarOcupacionTorre();
    // Free room is the limit minus the troops inside: limit 3 with 1 inside leaves 2. It is
    // compared with each troop's load separately, so two troops of load 2 both pass. A tower
    // without an occupation has 0 free.
    const int32_t libre =
        ocupacion != nullptr ? ocupacion->DarLimiteTropas() - ocupacion->DarNumeroTropas() : 0;
    const std::vector<CTropa*> tropas = TropasSeleccionadas();
    // With no troops selected this is true, so callers that need a real boarder must check that
    // first; the tower cursor does so through AlgunaEnemigaDe.
    return std::all_of(tropas.begin(), tropas.end(), [&](const CTropa* tropa) {
        if (tropa->DarCivilizacion() == duenyo) return true;
        const TDefUnidad* tipo = tropa->DarDefUnidad();
        return tropa->AtacaADistancia() && tipo != nullptr && libre >= tipo->categoriaCarga;
    });
}

// A null pointer, another kind of structure or a tower without an occupation counts as not full.
bool CInterfazJuego::TorreLlena(const CEstructura* torre) {
    const auto* defensa = dynamic_cast<const CTorreDefensa*>(torre);
    const COcupacionTorreDefensa* ocupacion =
        defensa != nullptr ? defensa->DarOcupacionTorre() : nullptr;
    return ocupacion != nullptr && ocupacion->EstaLlena();
}

bool CInterfazJuego::AlgunaPuedeEjecutar(const std::vector<CTropa*>& tropas,
                                         const TDefHabilidad* habilidad, int32_t idObjetivo) {
    return habilidad != nullptr &&
           std::any_of(tropas.begin(), tropas.end(), [&](const CTropa* tropa) {
               return tropa->PuedeUsarHabilidad(habilidad, idObjetivo);
           });
}

// Wall climbers, and troops whose carrier does not move with the others, wait apart while the
// rest of the selection is planned.
int32_t CInterfazJuego::ApartarRestringidas(std::vector<TRefEnte*>* lista) {
    std::vector<TRefEnte*> quedan;
    int32_t apartadas = 0;
    for (TRefEnte* ref : seleccion) {
        const CTropa* tropa = ResolverTropa(DarMundo(), *ref);
        const TDefUnidad* tipo = tropa != nullptr ? tropa->DarDefUnidad() : nullptr;
        const COcupacion* portador = tropa != nullptr ? tropa->DarOcupacion() : nullptr;
        // A reference that resolves to no troop has neither a type nor a carrier, so it stays in
        // the selection.
        const bool restringida = (tipo != nullptr && (tipo->flags & kTipoTrepaMurallas) != 0) ||
                                 (portador != nullptr && !portador->EsMovil());
        if (!restringida) {
            quedan.push_back(ref);
            continue;
        }
        lista->push_back(ref);
        apartadas++;
    }
    seleccion.swap(quedan);
    return apartadas;
}

bool CInterfazJuego::AlgunaADistancia() const {
    const std::vector<CTropa*> tropas = TropasSeleccionadas();
    return std::any_of(tropas.begin(), tropas.end(),
                       [](const CTropa* tropa) { return tropa->AtacaADistancia(); });
}

// One troop holding its position is enough to report the state for the whole selection; troops
// without a brain are ignored.
bool CInterfazJuego::EstadoMantenerPosicion() const {
    const std::vector<CTropa*> tropas = TropasSeleccionadas();
    return std::any_of(tropas.begin(), tropas.end(), [](const CTropa* tropa) {
        const CCerebroTropa* cerebro = tropa->DarCerebro();
        return cerebro != nullptr && (cerebro->DarFlags() & kCerebroMantenerPosicion) != 0;
    });
}

bool CInterfazJuego::AlgunaRepara(const CEstructura* estructura) const {
    const std::vector<CTropa*> tropas = TropasSeleccionadas();
    return std::any_of(tropas.begin(), tropas.end(),
                       [&](const CTropa* tropa) { return tropa->PuedeReparar(estructura); });
}

// The empty list is ruled out first, since all_of would call it true and a selection without
// troops would pass for one made of machines.
bool CInterfazJuego::TodasConMaquina(const std::vector<CTropa*>& tropas) {
    return !tropas.empty() &&
           std::all_of(tropas.begin(), tropas.end(),
                       [](const CTropa* tropa) { return tropa->DarIdMaquina() != -1; });
}

bool CInterfazJuego::AlgunaPuedeConstruir(const std::vector<CTropa*>& tropas,
                                          const char* nombre) {
    return nombre != nullptr &&
           std::any_of(tropas.begin(), tropas.end(), [&](const CTropa* tropa) {
               return tropa->PuedeConstruirTipo(nombre);
           });
}
