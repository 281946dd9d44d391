/*
 * Picks one request out of a list of candidates. CMotorReglas::Elegir copies the list and hands
 * the copy to the exclusion rules, the class 0 rules, the preferences and last the comparisons,
 * then returns the single survivor or draws among several. The rules share state through the
 * requests themselves: a preference sets a mark on a request, and a comparison win is recorded in
 * the winner's dominated list, so Elegir resets both before any rule runs. Filters decide which
 * requests a comparison rule pairs up, and a reader supplies the values and objective ids it
 * weighs. CrearReglasEscaramuza builds the skirmish rules, which have to be registered after Init.
 */
#include "ai/strategies/MotorReglas.h"

#include <algorithm>

#include "ai/objectives/Objetivo.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/Peticion.h"
#include "ai/strategies/PeticionApoyo.h"
#include "ai/strategies/PeticionConquistaPueblo.h"
#include "ai/strategies/PeticionRefuerzo.h"
#include "orders/Aleatorio.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

// Removes every entry equal to the pointer and keeps the order of the rest. A request that an
// earlier pair already removed is simply not found, so repeated losses do no harm.
void Quitar(std::vector<CPeticion*>* lista, const CPeticion* peticion) {
    std::erase(*lista, peticion);
}

// Marked, or beat (through any chain of wins) a marked one.
bool LlevaMarca(const CPeticion& peticion, int profundidad) {
    if (peticion.DarMarcada()) {
        return true;
    }
    // A chain longer than the candidates could only come from a cycle of wins.
    if (profundidad <= 0) {
        return false;
    }
    return std::any_of(peticion.DarDominadas().begin(), peticion.DarDominadas().end(),
                       [profundidad](const CPeticion* dominada) {
                           return LlevaMarca(*dominada, profundidad - 1);
                       });
}

// A missing brain, world or civilization counts as not human, so callers need no checks of their
// own.
bool EsHumana(const CCerebroIA* cerebro, int32_t indiceCivilizacion) {
    const CMundo* mundo = cerebro ? cerebro->DarMundo() : nullptr;
    const CCivilizacion* civilizacion =
        mundo ? mundo->BuscarCivilizacion(indiceCivilizacion) : nullptr;
    return civilizacion && civilizacion->EsHumana();
}

// Null without a brain; the rules that read it fall back to fixed values, a factor of 1 or a count
// of 3.
TActitudIA* Actitud(CCerebroIA* cerebro) { return cerebro ? cerebro->DarActitud() : nullptr; }

// A comparison rule that reads requests' values or served objectives.
class CReglaComparacionLectora : public CReglaComparacion {
public:
    CReglaComparacionLectora(CCerebroIA* cerebro, const CLectorPeticiones& nuevoLector,
                             std::unique_ptr<CFiltroPeticiones> filtroA,
                             std::unique_ptr<CFiltroPeticiones> filtroB)
        : CReglaComparacion(cerebro, std::move(filtroA), std::move(filtroB)),
          lector(&nuevoLector) {}

protected:
    float Valor(const CPeticion& peticion) const { return lector->Valor(peticion); }
    int32_t IdObjetivoServido(const CPeticion& peticion) const {
        return lector->IdObjetivoServido(peticion);
    }

private:
    // Kept by address, so the reader has to live as long as the rule.
    const CLectorPeticiones* lector;
};

// --- the skirmish rules ---

class CReglaObjetivosProhibidos : public CRegla {
public:
    using CRegla::CRegla;
    int32_t GetClase() const override { return REGLA_EXCLUSION; }
    void Aplicar(const std::vector<CPeticion*>&, std::vector<CPeticion*>* trabajo) override {
        const CEstrategia* estrategia = DarCerebro() ? DarCerebro()->DarEstrategia() : nullptr;
        if (!estrategia) {
            return;
        }
        // Each prohibited type is filtered out of the working list in turn. This may leave the
        // list empty, in which case Elegir returns null.
        for (const int32_t tipo : estrategia->DarTiposProhibidos()) {
            CFiltroTipo(tipo).Filtrar(trabajo, false);
        }
    }
};

class CReglaPreferirExploracion : public CRegla {
public:
    CReglaPreferirExploracion(CCerebroIA* cerebro, const CLectorPeticiones& lector)
        : CRegla(cerebro), filtro(cerebro, lector) {}
    int32_t GetClase() const override { return REGLA_PREFERENCIA; }
    void Aplicar(const std::vector<CPeticion*>& candidatas,
                 std::vector<CPeticion*>* preferidas) override {
        // Goes through the full candidates, so a request already excluded can still be named here.
        // That does not bring it back, because Preferir only picks from the working list.
        for (CPeticion* candidata : candidatas) {
            if (filtro.Coincide(*candidata)) {
                (void)AnyadirPeticionUnica(preferidas, candidata, nullptr);
            }
        }
    }

private:
    CFiltroExploracion filtro;
};

class CReglaCivilizacionServida : public CReglaComparacion {
public:
    // With no filters both sides hold the whole working list, so every request meets every other
    // one in both orders.
    explicit CReglaCivilizacionServida(CCerebroIA* cerebro)
        : CReglaComparacion(cerebro, nullptr, nullptr) {}
    int Comparar(const CPeticion& a, const CPeticion& b) const override {
        const bool sirveA = a.DarSirveAOtraCivilizacion();
        const bool sirveB = b.DarSirveAOtraCivilizacion();
        if (!sirveA && !sirveB) {
            return 0;
        }
        // When just one of the two serves another civilization it wins, unless the one that does
        // not is a support request, which then wins.
        if (!sirveA) {
            return a.GetTipo() == OBJETIVO_APOYO ? -1 : 1;
        }
        if (!sirveB) {
            return b.GetTipo() == OBJETIVO_APOYO ? 1 : -1;
        }
        // For the same civilization the later tick wins: tick 90 beats tick 40. Equal ticks give
        // the win to b whichever request is passed as b, so two such requests can knock each other
        // out.
        if (a.DarCivilizacionServida() == b.DarCivilizacionServida()) {
            return b.DarTick() < a.DarTick() ? -1 : 1;
        }
        // For different civilizations a human one goes first; two humans or two non-humans get no
        // verdict.
        const bool humanaA = EsHumana(DarCerebro(), a.DarCivilizacionServida());
        const bool humanaB = EsHumana(DarCerebro(), b.DarCivilizacionServida());
        if (humanaA == humanaB) {
            return 0;
        }
        return humanaA ? -1 : 1;
    }
};

class CReglaMejorConquista : public CReglaComparacionLectora {
public:
    CReglaMejorConquista(CCerebroIA* cerebro, const CLectorPeticiones& lector)
        : CReglaComparacionLectora(cerebro, lector, std::make_unique<CFiltroTipo>(OBJETIVO_CONQUISTA_PUEBLO2),
                                   std::make_unique<CFiltroTipo>(OBJETIVO_CONQUISTA_PUEBLO2)) {}
    int Comparar(const CPeticion& a, const CPeticion& b) const override {
        const bool sirveA = a.DarSirveAOtraCivilizacion();
        const bool sirveB = b.DarSirveAOtraCivilizacion();
        if (sirveA != sirveB) {
            return sirveA ? -1 : 1;
        }
        // The lower value gets 0 rather than 1. That is enough because both filters are the same,
        // so the pair also comes up the other way round. Equal values leave both requests in the
        // list.
        return Valor(b) < Valor(a) ? -1 : 0;
    }
};

class CReglaMejorApoyoRefuerzo : public CReglaComparacionLectora {
public:
    CReglaMejorApoyoRefuerzo(CCerebroIA* cerebro, const CLectorPeticiones& lector)
        : CReglaComparacionLectora(cerebro, lector, std::make_unique<CFiltroApoyoRefuerzo>(),
                                   std::make_unique<CFiltroApoyoRefuerzo>()) {}
    int Comparar(const CPeticion& a, const CPeticion& b) const override {
        // The type decides before the value: a support request worth 0.2 beats a reinforcement
        // worth 0.9. Values count only between two requests of the same type.
        if (a.GetTipo() != b.GetTipo()) {
            return a.GetTipo() == OBJETIVO_APOYO ? -1 : 1;
        }
        const float valorA = Valor(a);
        const float valorB = Valor(b);
        if (valorB < valorA) {
            return -1;
        }
        return valorB > valorA ? 1 : 0;
    }
};

class CReglaRefuerzoFrenteAConquista : public CReglaComparacionLectora {
public:
    CReglaRefuerzoFrenteAConquista(CCerebroIA* cerebro, const CLectorPeticiones& lector)
        : CReglaComparacionLectora(cerebro, lector, std::make_unique<CFiltroApoyoRefuerzo>(),
                                   std::make_unique<CFiltroTipo>(OBJETIVO_CONQUISTA_PUEBLO2)) {}
    // Here a is a support or reinforcement request and b a conquest. If the objective a serves
    // can't be found, the conquest wins; if that objective is not itself a conquest, the two are
    // not comparable and both stay.
    int Comparar(const CPeticion& a, const CPeticion& b) const override {
        const CObjetivo* servido =
            DarCerebro() ? DarCerebro()->BuscarObjetivo(IdObjetivoServido(a)) : nullptr;
        if (!servido) {
            return 1;
        }
        if (servido->GetTipo() != OBJETIVO_CONQUISTA_PUEBLO2) {
            return 0;
        }
        // A reinforcement is weighted by the priority of the objective it serves, while a support
        // request keeps its plain value. For example, a reinforcement of 0.5 for an objective of
        // priority 2 gives c = 1.0; a conquest of 0.8 with a factor of 1.5 gives d = 1.2, so the
        // conquest wins.
        float c = Valor(a);
        if (a.GetTipo() == OBJETIVO_REFUERZO) {
            c *= servido->GetPrioridad();
        }
        const TActitudIA* actitud = Actitud(DarCerebro());
        const float d = Valor(b) * (actitud ? actitud->evalPuebloVsRefuerzo : 1.0f);
        if (c > d) {
            return -1;
        }
        return c < d ? 1 : 0;
    }
};

class CReglaConquistaFrenteAAtaque : public CReglaComparacion {
public:
    explicit CReglaConquistaFrenteAAtaque(CCerebroIA* cerebro)
        : CReglaComparacion(cerebro, std::make_unique<CFiltroTipo>(OBJETIVO_CONQUISTA_PUEBLO2),
                            std::make_unique<CFiltroTipo>(OBJETIVO_ATACAR_ZONA2)) {}
    // The verdict depends on the brain's situation and not on the two requests, so it is the same
    // for all pairs, and one whole side is dropped. A missing brain or a revealed enemy favours
    // the attack.
    int Comparar(const CPeticion&, const CPeticion&) const override {
        CCerebroIA* cerebro = DarCerebro();
        if (!cerebro || cerebro->HayEnemigoRevelado()) {
            return 1;
        }
        const CGestorTropasIA* gestor = cerebro->DarGestorTropas();
        const TActitudIA* actitud = Actitud(cerebro);
        // Conquest wins while there are fewer structures than the preferred number. With the
        // fallback of 3, two structures still favour conquest and three favour the attack. A
        // missing troop manager counts as zero structures.
        const int32_t preferidos = actitud ? actitud->numPueblosPrefAtaque : 3;
        const int32_t estructuras = gestor ? gestor->DarNumEstructuras() : 0;
        return estructuras < preferidos ? -1 : 1;
    }
};

class CReglaRefuerzoFrenteAAtaque : public CReglaComparacion {
public:
    explicit CReglaRefuerzoFrenteAAtaque(CCerebroIA* cerebro)
        : CReglaComparacion(cerebro, std::make_unique<CFiltroTipo>(OBJETIVO_REFUERZO),
                            std::make_unique<CFiltroTipo>(OBJETIVO_ATACAR_ZONA2)) {}
    // A single reinforcement in the working list is enough to drop all the attack requests.
    int Comparar(const CPeticion&, const CPeticion&) const override { return -1; }
};

}  // namespace

// --- reading requests ---

float CLectorPeticiones::Valor(const CPeticion& peticion) const {
    // The casts are unchecked: a request reporting one of these types must really be of the
    // matching class. Requests of another class need a reader that overrides this method.
    switch (peticion.GetTipo()) {
    case OBJETIVO_CONQUISTA_PUEBLO2:
        return ValorPeticionConquista(static_cast<const CPeticionConquistaPueblo&>(peticion));
    case OBJETIVO_REFUERZO:
        return ValorPeticionRefuerzo(static_cast<const CPeticionRefuerzo&>(peticion));
    case OBJETIVO_APOYO: return ValorPeticionApoyo(static_cast<const CPeticionApoyo&>(peticion));
    default: return 0.0f;
    }
}

int32_t CLectorPeticiones::IdObjetivoServido(const CPeticion& peticion) const {
    switch (peticion.GetTipo()) {
    case OBJETIVO_REFUERZO:
        return static_cast<const CPeticionRefuerzo&>(peticion).DarIdObjetivoReforzado();
    case OBJETIVO_APOYO: return static_cast<const CPeticionApoyo&>(peticion).DarIdSolicitante();
    default: return -1;
    }
}

const CLectorPeticiones& LectorPeticionesPlanificador() {
    // Built on the first call and kept until the program ends, so rules can hold its address.
    static const CLectorPeticiones lector;
    return lector;
}

// --- filters ---

void CFiltroPeticiones::Filtrar(std::vector<CPeticion*>* lista, bool mantener) const {
    std::erase_if(*lista, [this, mantener](const CPeticion* peticion) {
        // Drops a request when its match differs from mantener: true keeps the matches, false
        // keeps the others. Only the pointers leave the list; the requests are not deleted.
        return Coincide(*peticion) != mantener;
    });
}

bool CFiltroTipo::Coincide(const CPeticion& peticion) const { return peticion.GetTipo() == tipo; }

bool CFiltroApoyoRefuerzo::Coincide(const CPeticion& peticion) const {
    return peticion.GetTipo() == OBJETIVO_APOYO || peticion.GetTipo() == OBJETIVO_REFUERZO;
}

bool CFiltroExploracion::Coincide(const CPeticion& peticion) const {
    if (peticion.GetTipo() == OBJETIVO_EXPLORACION) {
        return true;
    }
    // A reinforcement counts as exploration only through its objective, which has to be looked up
    // in the brain. Without a brain, or if the objective is gone, it does not match.
    if (peticion.GetTipo() != OBJETIVO_REFUERZO || !cerebro) {
        return false;
    }
    const CObjetivo* reforzado = cerebro->BuscarObjetivo(lector->IdObjetivoServido(peticion));
    return reforzado && reforzado->GetTipo() == OBJETIVO_EXPLORACION;
}

// --- comparison rules ---

CReglaComparacion::CReglaComparacion(CCerebroIA* cerebro,
                                     std::unique_ptr<CFiltroPeticiones> nuevoFiltroA,
                                     std::unique_ptr<CFiltroPeticiones> nuevoFiltroB)
    : CRegla(cerebro), filtroA(std::move(nuevoFiltroA)), filtroB(std::move(nuevoFiltroB)) {}

CReglaComparacion::~CReglaComparacion() = default;

void CReglaComparacion::Aplicar(const std::vector<CPeticion*>&,
                                std::vector<CPeticion*>* trabajo) {
    // Both sides are copied before anything is dropped, so removing losers from the working list
    // does not disturb the loops below.
    std::vector<CPeticion*> a = *trabajo;
    std::vector<CPeticion*> b = *trabajo;
    if (filtroA) {
        filtroA->Filtrar(&a, true);
    }
    if (filtroB) {
        filtroB->Filtrar(&b, true);
    }
    // First every a's wins over the b's, then the b's wins over the a's left.
    for (CPeticion* pa : a) {
        // The index moves on only when nothing was erased, because erasing shifts the next request
        // into position i.
        for (size_t i = 0; i < b.size();) {
            CPeticion* pb = b[i];
            // The same request may be on both sides when the filters overlap, and it must not beat
            // itself.
            if (pb != pa && Comparar(*pa, *pb) < 0) {
                Quitar(trabajo, pb);
                b.erase(b.begin() + static_cast<std::ptrdiff_t>(i));
                // A request that has lost still plays its own pairs as pa, which builds chains.
                // With values in the order 3, 5, 1, the 3 drops the 1 and then the 5 drops the 3,
                // leaving 5 over 3 over 1.
                pa->DarDominadas().push_back(pb);
            } else {
                ++i;
            }
        }
    }
    // Only the b's that survived the first pass play here, but against every a, including those
    // already dropped as b's. A pair can therefore be recorded twice.
    for (CPeticion* pb : b) {
        for (size_t i = 0; i < a.size();) {
            CPeticion* pa = a[i];
            if (pa != pb && Comparar(*pa, *pb) > 0) {
                Quitar(trabajo, pa);
                a.erase(a.begin() + static_cast<std::ptrdiff_t>(i));
                pb->DarDominadas().push_back(pa);
            } else {
                ++i;
            }
        }
    }
}

// --- the engine ---

int CMotorReglas::Init(CCerebroIA* nuevoCerebro) {
    // Only the pointers are forgotten; the rules belong to someone else. Rules added before this
    // call are lost, so Init comes first.
    exclusiones.clear();
    reglasClase0.clear();
    comparaciones.clear();
    preferencias.clear();
    cerebro = nuevoCerebro;
    activo = true;
    return 0;
}

void CMotorReglas::AnyadirRegla(CRegla* regla) {
    if (!regla) {
        return;
    }
    // Rules of one kind run in the order they were added. The kind decides the stage, whatever the
    // order between kinds.
    switch (regla->GetClase()) {
    case REGLA_CLASE_0: reglasClase0.push_back(regla); break;
    case REGLA_PREFERENCIA: preferencias.push_back(regla); break;
    case REGLA_COMPARACION: comparaciones.push_back(regla); break;
    case REGLA_EXCLUSION: exclusiones.push_back(regla); break;
    default: break;
    }
}

CPeticion* CMotorReglas::Elegir(const std::vector<CPeticion*>& candidatas) const {
    std::vector<CPeticion*> trabajo = candidatas;
    // Wins and marks live in the requests and outlast a choice, so those of an earlier call are
    // wiped here. Otherwise LlevaMarca would follow old wins, and the requests would keep old
    // preferences.
    for (CPeticion* candidata : candidatas) {
        candidata->DarDominadas().clear();
        candidata->PonerMarcada(false);
    }
    for (CRegla* regla : exclusiones) {
        regla->Aplicar(candidatas, &trabajo);
    }
    for (CRegla* regla : reglasClase0) {
        regla->Aplicar(candidatas, &trabajo);
    }
    Preferir(candidatas, &trabajo);
    // Comparing needs a pair, and Comparar reads the front of the list, so an empty one must not
    // reach it.
    if (trabajo.size() >= 2) {
        Comparar(candidatas, &trabajo);
    }
    if (trabajo.empty()) {
        return nullptr;
    }
    const auto n = static_cast<int32_t>(trabajo.size());
    // A lone survivor is returned without using the random generator, so the number of draws
    // depends on how many requests remain.
    if (n == 1) {
        return trabajo.front();
    }
    // The draw is capped at the last index: with three survivors, a result of 3 would still pick
    // index 2.
    return trabajo[static_cast<size_t>(std::min(AleatorioEntero(n), n - 1))];
}

void CMotorReglas::Preferir(const std::vector<CPeticion*>& candidatas,
                            std::vector<CPeticion*>* trabajo) const {
    std::vector<CPeticion*> preferidas;
    for (CRegla* regla : preferencias) {
        regla->Aplicar(candidatas, &preferidas);
    }
    if (preferidas.empty()) {
        return;
    }
    for (CPeticion* preferida : preferidas) {
        preferida->PonerMarcada(true);
    }
    // A chain of wins without repeats can't have more links than there are candidates, so this
    // bounds the search in LlevaMarca.
    const int profundidad = static_cast<int>(candidatas.size());
    std::vector<CPeticion*> marcadas;
    for (CPeticion* peticion : *trabajo) {
        if (LlevaMarca(*peticion, profundidad)) {
            marcadas.push_back(peticion);
        }
    }
    // Preferences narrow the list but never empty it: if no remaining request carries a mark, all
    // of them stay.
    if (!marcadas.empty()) {
        *trabajo = std::move(marcadas);
    }
}

void CMotorReglas::Comparar(const std::vector<CPeticion*>& candidatas,
                            std::vector<CPeticion*>* trabajo) const {
    // Remembered before the rules run, since they may drop every request.
    CPeticion* primera = trabajo->front();
    for (CRegla* regla : comparaciones) {
        regla->Aplicar(candidatas, trabajo);
    }
    // Two requests for the same civilization with equal ticks can eliminate each other. The
    // request that stood first then goes back, so comparing never turns a non-empty list into no
    // choice.
    if (trabajo->empty()) {
        trabajo->push_back(primera);
    }
}

std::vector<std::unique_ptr<CRegla>> CrearReglasEscaramuza(CCerebroIA* cerebro,
                                                           const CLectorPeticiones& lector) {
    // The order matters among the comparisons: each one works on what the previous ones left, so a
    // request dropped for the civilization it serves never reaches the value rules. The vector
    // must outlive the engine's use of the raw pointers.
    std::vector<std::unique_ptr<CRegla>> reglas;
    reglas.push_back(std::make_unique<CReglaObjetivosProhibidos>(cerebro));
    reglas.push_back(std::make_unique<CReglaPreferirExploracion>(cerebro, lector));
    reglas.push_back(std::make_unique<CReglaCivilizacionServida>(cerebro));
    reglas.push_back(std::make_unique<CReglaMejorConquista>(cerebro, lector));
    reglas.push_back(std::make_unique<CReglaMejorApoyoRefuerzo>(cerebro, lector));
    reglas.push_back(std::make_unique<CReglaRefuerzoFrenteAConquista>(cerebro, lector));
    reglas.push_back(std::make_unique<CReglaConquistaFrenteAAtaque>(cerebro));
    reglas.push_back(std::make_unique<CReglaRefuerzoFrenteAAtaque>(cerebro));
    return reglas;
}
