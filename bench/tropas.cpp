// The troops' hot paths: one civilization step over 200 troops of 16 soldiers, which the world
// runs for every civilization each tick, also with two ability effects on every troop and a
// centurion and a medic giving their auras; a soldier leaving its troop and joining it again, which
// splits, merges, deaths and crews repeat; and one tick of the order controllers of 200 idle and
// 50 marching troops in formation, their soldiers sent to their places row by row.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "Banco.h"
#include "base/GestorMemoria.h"
#include "TropaBanco.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 256;
constexpr int kTropas = 200;
constexpr int kUnidadesTropa = 16;
constexpr int kParesUnidad = 10000;
constexpr int kTropasMarchando = 50;
// The centurion's and medic's aura reaches this far.
constexpr float kRadioAura = 12.0f;
// Soldiers per row of the bench's formation: four rows of four.
constexpr float kColumnas = 4.0f;

// A headless world with one civilization of kTropas troops of kUnidadesTropa soldiers each,
// spread over the map.
class EscenarioTropas {
public:
    // With enFormacion each troop takes a movable formation of four rows and its places, and
    // there are kTropasMarchando troops more.
    explicit EscenarioTropas(bool enFormacion = false) : enFormacion(enFormacion) {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0;
        auto* definicion = CrearDefinicion<TDefUnidad>();
        std::snprintf(definicion->tipo, sizeof(definicion->tipo), "LEGIONARIO");
        definicion->base = InternarNombre("INFANTERIA_PESADA");
        definicion->vida = 10;
        listo = listo && DarListaDefUnidades()->Anyadir(definicion) != nullptr && Formacion();
        // The world's blocks come from the memory manager just started.
        mundo = std::make_unique<CMundo>();
        listo = listo && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 && Poblar();
    }
    ~EscenarioTropas() {
        mundo.reset();
        Liberar(formacion.funcion);
        formacion.funcion = nullptr;
        LiberarDefiniciones();
        DarGestorMemoria().End();
    }

    CCivilizacion& Civilizacion() { return *civilizacion; }
    CTropa& PrimeraTropa() { return *civilizacion->DarTropas().DarCabeza()->elemento; }
    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }

    // The last kTropasMarchando troops set off six cells ahead, and their controllers start
    // the march.
    bool Marchar() {
        int i = 0;
        for (auto* nodo = civilizacion->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente, i++) {
            CTropa* tropa = nodo->elemento;
            if (i < kTropas) {
                continue;
            }
            const TVector2D destino = tropa->DarPosicion2D().Sumar(CrearVector2D(0.0f, 6.0f));
            if (!tropa->DarControl().OrdenMover(destino, -1, false, 0, 1)) {
                return false;
            }
            tropa->DarControl().Actualizar();
        }
        return true;
    }

    // Every troop carries two lasting effects; the first troop's first soldier is a centurion
    // and the second's a medic, both rebuilding their auras.
    bool PonerEfectos() {
        const TDefHabilidad* frenesi = Habilidad("FRENESI", 0.0f);
        const TDefHabilidad* fisico = Habilidad("FISICO", 0.0f);
        TDefUnidad* centurion = Especial("CENTURION_ROMANO", ESPECIAL_CENTURION);
        TDefUnidad* medico = Especial("MEDICO", ESPECIAL_MEDICO);
        if (!frenesi || !fisico || !Habilidad("RANGO_REGENERACION", kRadioAura) || !centurion ||
            !medico) {
            return false;
        }
        centurion->radioAccionCenturion = kRadioAura;
        for (auto* nodo = civilizacion->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->ActivarHabilidad(frenesi, nullptr);
            nodo->elemento->ActivarHabilidad(fisico, nullptr);
        }
        auto* segunda = civilizacion->DarTropas().DarCabeza()->siguiente;
        PrimeraTropa().DarUnidad(0)->PonerDefUnidad(centurion);
        segunda->elemento->DarUnidad(0)->PonerDefUnidad(medico);
        return true;
    }

private:
    // A lasting ability of the interned name with the range.
    static TDefHabilidad* Habilidad(const char* nombre, float rango) {
        auto* habilidad = CrearDefinicion<TDefHabilidad>();
        habilidad->nombre = InternarNombre(nombre);
        habilidad->flagsTipo = FLAG_PERMANECER_ON;
        habilidad->rangoMaximo = rango;
        return RegistrarDefHabilidad(habilidad) == 0 ? habilidad : nullptr;
    }
    static TDefUnidad* Especial(const char* tipo, int32_t especial) {
        auto* definicion = CrearDefinicion<TDefUnidad>();
        std::snprintf(definicion->tipo, sizeof(definicion->tipo), "%s", tipo);
        definicion->vida = 10;
        definicion->tipoEspecial = especial;
        return DarListaDefUnidades()->Anyadir(definicion) ? definicion : nullptr;
    }
    bool Formacion() {
        if (!PonerColumnasBanco(&formacion, kColumnas, 1.0f, 1.0f)) {
            return false;
        }
        formacion.velocidad = 0.1f;
        formacion.flags = FLAG_MOVIBLE;
        return true;
    }
    bool Poblar() {
        civilizacion = mundo->CrearCivilizacion("Roma", nullptr, 0, "HUMANA");
        if (!civilizacion) {
            return false;
        }
        const int tropas = enFormacion ? kTropas + kTropasMarchando : kTropas;
        for (int i = 0; i < tropas; i++) {
            const TVector3 punto = CrearVector3(static_cast<float>(5 + i % 20 * 12), 0.0f,
                                                static_cast<float>(5 + i / 20 * 12));
            if (!CrearTropa(punto)) {
                return false;
            }
        }
        return true;
    }
    // The troop in the civilization, then its soldiers.
    bool CrearTropa(const TVector3& punto) {
        CTropa* tropa =
            CrearTropaBanco(mundo.get(), civilizacion, "LEGIONARIO", punto, kUnidadesTropa);
        if (!tropa) {
            return false;
        }
        if (enFormacion) {
            tropa->CrearFilas(&formacion);
            tropa->AsignarPuestos();
        }
        return true;
    }

    bool enFormacion = false;
    CDefFormacion formacion;
    std::unique_ptr<CMundo> mundo;
    CCivilizacion* civilizacion = nullptr;
    bool listo = false;
};

void BM_PasoCivilizacion(benchmark::State& state) {
    EscenarioTropas escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        escenario.Civilizacion().Actualizar();
    }
    state.SetItemsProcessed(state.iterations() * kTropas * kUnidadesTropa);
}
BENCHMARK(BM_PasoCivilizacion)->Unit(benchmark::kMicrosecond);

void BM_PasoCivilizacionConEfectos(benchmark::State& state) {
    EscenarioTropas escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    if (!escenario.PonerEfectos()) {
        state.SkipWithError("no effects");
        return;
    }
    for (auto _ : state) {
        escenario.Civilizacion().Actualizar();
    }
    state.SetItemsProcessed(state.iterations() * kTropas * kUnidadesTropa);
}
BENCHMARK(BM_PasoCivilizacionConEfectos)->Unit(benchmark::kMicrosecond);

void BM_QuitarYAnyadirUnidad(benchmark::State& state) {
    EscenarioTropas escenario;
    if (!escenario.Listo(state)) {
        return;
    }
    CTropa& tropa = escenario.PrimeraTropa();
    for (auto _ : state) {
        for (int i = 0; i < kParesUnidad; i++) {
            CUnidad* unidad = tropa.DarUnidad(i % kUnidadesTropa);
            tropa.QuitarUnidad(unidad);
            benchmark::DoNotOptimize(tropa.AnyadirUnidad(unidad));
        }
    }
    state.SetItemsProcessed(state.iterations() * kParesUnidad);
}
BENCHMARK(BM_QuitarYAnyadirUnidad)->Unit(benchmark::kMicrosecond);

void BM_PasoControlesTropas(benchmark::State& state) {
    EscenarioTropas escenario(true);
    if (!escenario.Listo(state)) {
        return;
    }
    if (!escenario.Marchar()) {
        state.SkipWithError("no march");
        return;
    }
    CLista<CTropa*>& tropas = escenario.Civilizacion().DarTropas();
    for (auto _ : state) {
        for (auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->DarControl().Actualizar();
        }
    }
    state.SetItemsProcessed(state.iterations() * (kTropas + kTropasMarchando));
}
BENCHMARK(BM_PasoControlesTropas)->Unit(benchmark::kMicrosecond);

}  // namespace
