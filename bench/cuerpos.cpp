// One tick of 3,200 soldier bodies (200 troops of 16), half walking and half idle: headless, and
// with a graphic service that records what it is told, so the cost of the drawn side shows
// apart from the logical model's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "Banco.h"
#include "base/GestorMemoria.h"
#include "TropaBanco.h"
#include "defs/DefModelo.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IEscenarioVisual.h"
#include "world/IObjetoGrafico.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int kLado = 256;
constexpr int kTropas = 200;
constexpr int kUnidadesTropa = 16;

// A graphic object that keeps the last of what it is told.
class CObjetoContador : public IObjetoGrafico {
public:
    void PonerVisible(bool nuevo) override { visible = nuevo; }
    void PonerTransformacion(const TCuaternion&, const TVector3& nueva) override {
        posicion = nueva;
    }
    // Only the animation's index and its starting frame are kept, here and in MezclarAnimacion;
    // the other arguments are dropped, so the recording costs a couple of stores.
    void PonerAnimacion(int indice, int frameInicio, bool, float) override {
        animacion = indice;
        frame = frameInicio;
    }
    void MezclarAnimacion(int indice, int frameInicio, bool, int, int, float) override {
        animacion = indice;
        frame = frameInicio;
    }
    // The steps add up in 64 bits, since a long run of 32-bit times could pass what 32 bits hold.
    void ActualizarAnimacion(uint32_t tiempo) override { avanzado += tiempo; }
    // No name is ever found and DarNumFrames gives 0 for any index, so this object offers no
    // animation data of its own; the durations in this benchmark come from the model definition.
    int DarIndiceAnimacion(const char*) const override { return -1; }
    int DarNumFrames(int) const override { return 0; }

    bool visible = false;
    TVector3 posicion;
    int animacion = -1;
    int frame = 0;
    uint64_t avanzado = 0;
};

// A scenery with counting graphic objects and nothing else: no terrain, weather, wind, effects
// or meadow.
class CEscenarioContador : public IEscenarioVisual {
public:
    int Init(int, uint32_t) override { return 0; }
    void End() override {}
    int Cargar(const char*) override { return 1; }
    ITerrenoVisual* DarTerreno() override { return nullptr; }
    void Actualizar(int32_t) override {}
    void Render(IRenderContext*, bool) override {}
    ILluvia* DarLluvia() override { return nullptr; }
    void ActualizarLluvia(const TVector3&, const TVector3&, float, float) override {}
    ICampoViento* CrearCampoViento(int) override { return nullptr; }
    void PonerColorEfecto(int32_t, uint32_t) override {}
    void LiberarEfecto(int32_t) override {}
    // Nothing is launched: the answer is -1 and the output argument is left unwritten.
    int LanzarGeneradorParticulas(const TGeneradorParticulas&, ICampoViento*, int32_t*) override {
        return -1;
    }
    int CargarGraficosPraderas(const char*) override { return 0; }
    void PonerHierbaPradera(int, int, const THierbaPradera&) override {}
    IPraderaVisual* DarPraderaVisual() override { return nullptr; }
    IGestorEfectos* DarGestorEfectos() override { return nullptr; }
    // The names are ignored, so any model gets an object. Ids start at 1, because the counter goes
    // up before it is used, and an id is not given again after its object is destroyed.
    int32_t CrearObjetoGrafico(const char*, const char*) override {
        objetos[++ultimo] = std::make_unique<CObjetoContador>();
        return ultimo;
    }
    // Null for an id that was not given out or whose object is already destroyed. The map keeps
    // ownership, so the pointer holds only until DestruirObjetoGrafico is called for that id.
    IObjetoGrafico* DarObjetoGrafico(int32_t id) override {
        auto it = objetos.find(id);
        return it == objetos.end() ? nullptr : it->second.get();
    }
    void DestruirObjetoGrafico(int32_t id) override { objetos.erase(id); }

private:
    int32_t ultimo = 0;
    std::map<int32_t, std::unique_ptr<CObjetoContador>> objetos;
};

// Appends one named animation with its duration to the model. The model's animaciones array must
// have been through Init first, and a name longer than the field is cut to fit.
void AnyadirAnimacion(TDefModelo* modelo, const char* nombre, int32_t duracion) {
    TAnimacionDefModelo animacion;
    std::snprintf(animacion.nombre, sizeof animacion.nombre, "%s", nombre);
    animacion.duracion = duracion;
    (void)modelo->animaciones.Insertar(animacion, -1);
}

class EscenarioCuerpos {
public:
    // Each stage runs only if the ones before it succeeded, but the world object is made in any
    // case. The definitions come before the troops, which are created by the type name LEGIONARIO.
    explicit EscenarioCuerpos(bool dibujado) {
        listo = DarGestorMemoria().Init(true) == 0 && ReiniciarDefiniciones() == 0 &&
                Definiciones();
        mundo = std::make_unique<CMundo>();
        listo = listo && mundo->Reiniciar() == 0 &&
                mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0;
        // The world is given the address of a member, and before Poblar, so that the soldiers are
        // created with the graphic service already in place. Without this call the world stays
        // headless.
        if (dibujado) {
            mundo->PonerEscenarioVisual(&escenario);
        }
        listo = listo && Poblar();
    }
    // The world goes first, while the scenery it may point to, the definitions and the memory
    // manager are all still there.
    ~EscenarioCuerpos() {
        mundo.reset();
        LiberarDefiniciones();
        DarGestorMemoria().End();
    }
    bool Listo(benchmark::State& state) const { return ListoBanco(state, listo, "no world"); }
    // Steps the bodies alone, through the pointers gathered by CrearTropa; the world's own
    // Actualizar is not called, so its cost stays out of the measure.
    void Tick() {
        for (CUnidad* unidad : unidades) {
            unidad->DarCuerpo()->Actualizar();
        }
    }

private:
    // Makes one unit type and the model it uses. The two are tied by name: the unit's motor and
    // the model's nombre are both "legionario" and must change together.
    static bool Definiciones() {
        auto* definicion = CrearDefinicion<TDefUnidad>();
        std::snprintf(definicion->tipo, sizeof definicion->tipo, "LEGIONARIO");
        std::snprintf(definicion->motor, sizeof definicion->motor, "legionario");
        definicion->base = InternarNombre("INFANTERIA_PESADA");
        definicion->vida = 10;
        // These counts go with the animations added below: two for REPOSO_E and REPOSO_E1, one for
        // ANDAR_E. Adding or removing a variant means changing both places.
        definicion->repososE = 2;
        definicion->andaresE = 1;
        auto* modelo = CrearDefinicion<TDefModelo>();
        std::snprintf(modelo->nombre, sizeof modelo->nombre, "legionario");
        if (modelo->animaciones.Init(0, kPasoVectorDinamico) != 0 ||
            modelo->objetos.Init(1, kPasoVectorDinamico) != 0) {
            return false;
        }
        AnyadirAnimacion(modelo, "REPOSO", 990);
        AnyadirAnimacion(modelo, "REPOSO_E", 660);
        AnyadirAnimacion(modelo, "REPOSO_E1", 792);
        AnyadirAnimacion(modelo, "ANDAR", 660);
        AnyadirAnimacion(modelo, "ANDAR_E", 660);
        TObjetoDefModelo cuerpo;
        std::snprintf(cuerpo.nombre, sizeof cuerpo.nombre, "cuerpo");
        cuerpo.texturas = 2;
        (void)modelo->objetos.Insertar(cuerpo, -1);
        return DarListaDefUnidades()->Anyadir(definicion) != nullptr &&
               DarListaDefModelos()->Anyadir(modelo) != nullptr;
    }
    bool Poblar() {
        civilizacion = mundo->CrearCivilizacion("Roma", nullptr, 0, "HUMANA");
        if (!civilizacion) {
            return false;
        }
        for (int i = 0; i < kTropas; i++) {
            // Twenty columns by ten rows, 12 apart; % and * bind left to right, so the column is
            // taken before it is scaled. Troop 27 falls in column 7, row 1, at (89, 17), and the
            // last, 199, at (233, 113).
            const TVector3 punto = CrearVector3(static_cast<float>(5 + i % 20 * 12), 0.0f,
                                                static_cast<float>(5 + i / 20 * 12));
            // Even troops walk and odd ones stand, 100 troops or 1,600 soldiers of each. As a row
            // has an even number of columns, whole columns share the same state.
            if (!CrearTropa(punto, i % 2 == 0)) {
                return false;
            }
        }
        return true;
    }
    bool CrearTropa(const TVector3& punto, bool andando) {
        CTropa* tropa =
            CrearTropaBanco(mundo.get(), civilizacion, "LEGIONARIO", punto, kUnidadesTropa);
        if (!tropa) {
            return false;
        }
        for (int j = 0; j < kUnidadesTropa; j++) {
            CUnidad* unidad = tropa->DarUnidad(j);
            // Set in both variants, so the headless and the drawn runs prepare their soldiers with
            // the same calls.
            unidad->PonerVisible(true);
            // The state is chosen once, before the measure; Tick does not set it again.
            if (andando) {
                unidad->DarCuerpo()->PonerAndar();
            } else {
                unidad->DarCuerpo()->PonerReposo();
            }
            unidades.push_back(unidad);
        }
        return true;
    }

    // Declared before the world and so destroyed after it, which matters because the world may
    // hold its address.
    CEscenarioContador escenario;
    std::unique_ptr<CMundo> mundo;
    CCivilizacion* civilizacion = nullptr;
    // Borrowed pointers to the soldiers of the troops created in the world, good only while those
    // soldiers live.
    std::vector<CUnidad*> unidades;
    bool listo = false;
};

// The common part of both benchmarks. The scenario is built outside the timed loop and carries its
// animation state from one iteration to the next. An item is one body's step, 200 * 16 = 3,200 per
// iteration.
void PasoCuerpos(benchmark::State& state, bool dibujado) {
    EscenarioCuerpos escenario(dibujado);
    if (!escenario.Listo(state)) {
        return;
    }
    for (auto _ : state) {
        escenario.Tick();
    }
    state.SetItemsProcessed(state.iterations() * kTropas * kUnidadesTropa);
}

void BM_PasoCuerposSinDibujo(benchmark::State& state) {
    PasoCuerpos(state, false);
}
BENCHMARK(BM_PasoCuerposSinDibujo)->Unit(benchmark::kMicrosecond);

void BM_PasoCuerposDibujados(benchmark::State& state) {
    PasoCuerpos(state, true);
}
BENCHMARK(BM_PasoCuerposDibujados)->Unit(benchmark::kMicrosecond);

}  // namespace
