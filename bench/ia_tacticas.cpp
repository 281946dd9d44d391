// The computer players' tactics on a 256 x 256 world of open ground.
//
// The launch attack's choice of target among 60 remembered enemies: the 30 nearest stand on an
// island walled off by impassable ground, so each of them costs a path search that floods the
// whole mainland before it fails; the first of the 30 far ones on the mainland is the target.
//
// A step of the hunt of listed troops while it runs 4 attacks: 16 troops in 4 groups sent
// across the map after 4 targets, each group stepped, the re-aims every 31 steps and a launch
// tried every step with no free troop left.
//
// The escorted flight's steering: a leader with 20 enemies in four rows of its 36 x 36 window; each
// round is three updates, one of which builds the enemies' cell marks and searches the window for
// a cell path between them.
//
// A look of the shadowing tactic with the watch radius (sight grid radius 15): the grid rebuilt
// from the side's field of view, the 4 troops of the target's side around the target listed and
// asked whether they spot the shadow, then the follow order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "TropaBanco.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/tactics/TacticaAtacarTropas.h"
#include "ai/tactics/TacticaExploracionSeguir.h"
#include "ai/tactics/TacticaHuidaLista.h"
#include "ai/tactics/TacticaLanzarAtaque.h"
#include "script/ValorScript.h"
#include "base/GestorMemoria.h"
#include "map/MapaLogico.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr int kLado = 256;
constexpr int kUnidadesTropa = 8;
constexpr int kTropasGrupo = 4;
constexpr int kEnemigosIsla = 30;
constexpr int kEnemigosLejanos = 30;
// The island: a square of this half side around its centre, inside a wall three cells thick.
constexpr int kIslaX = 110;
constexpr int kIslaZ = 128;
constexpr int kRadioIsla = 30;
constexpr int kGrosorMuro = 3;

class CDefinicionesTacticas : public CDefinicionesEspadaBanco {
public:
    CDefinicionesTacticas() {
        TDefUnidad* tipo = NuevoSoldado();
        listo = ReiniciarDefiniciones() == 0 && tipo &&
                DarListaDefUnidades()->Anyadir(tipo) != nullptr && FormarEspada(1.0f);
    }
};

// The world with its island, a group of 4 troops at (40, 128) in a launch attack of the point
// variant, and the 60 enemies in the brain's memory.
class EscenarioLanzarAtaque {
public:
    explicit EscenarioLanzarAtaque(const CDefFormacion* formacion) {
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0;
        propia = listo ? mundo->CrearCivilizacion("Propia", nullptr, 0, "HUMANA") : nullptr;
        if (!propia) {
            listo = false;
            return;
        }
        propia->PonerJugador(0);
        cerebro.PonerMundo(mundo.get());
        cerebro.PonerCivilizacion(propia);
        listo = tactica.Init(mundo.get(), propia, &cerebro, 0, 0) == 0 && cerebro.DarMemoria();
        if (!listo) {
            return;
        }
        PonerIsla();
        for (int i = 0; i < kTropasGrupo; i++) {
            const TVector3 punto = CrearVector3(38.0f + 4.0f * float(i % 2), 0.0f,
                                                126.0f + 4.0f * float(i / 2));
            CTropa* tropa = CrearTropaFormadaBanco(mundo.get(), propia, "SOLDADO", punto,
                                                   kUnidadesTropa, formacion);
            if (tropa) {
                tactica.AddTropa(tropa->DarHandle(), nullptr);
            }
        }
        RecordarEnemigos();
        listo = tactica.DarGrupo().NumTropas() == kTropasGrupo;
    }
    ~EscenarioLanzarAtaque() { tactica.End(); }
    bool Listo() const { return listo; }
    CTacticaLanzarAtaquePunto& Tactica() { return tactica; }

private:
    void PonerIsla() {
        CMapaLogico& mapa = mundo->DarMapa();
        for (int z = kIslaZ - kRadioIsla; z <= kIslaZ + kRadioIsla; z++) {
            for (int x = kIslaX - kRadioIsla; x <= kIslaX + kRadioIsla; x++) {
                const int d = std::max(std::abs(x - kIslaX), std::abs(z - kIslaZ));
                if (d > kRadioIsla - kGrosorMuro) {
                    mapa.PonerCasilla(z, x, TCasillaLogica{{FLAG_NOPASABLE, FLAG_NOPASABLE}});
                }
            }
        }
    }
    // Island enemies in a 6 x 5 block on its near half; mainland ones in a column at x 220.
    void RecordarEnemigos() {
        std::vector<TInfoTropaVista>& vistas = cerebro.DarMemoria()->DarTropasVistas();
        int32_t id = 100000;
        for (int i = 0; i < kEnemigosLejanos; i++) {
            vistas.push_back(Enemigo(id++, 220.5f, 40.5f + 6.0f * float(i)));
        }
        for (int i = 0; i < kEnemigosIsla; i++) {
            vistas.push_back(
                Enemigo(id++, 90.5f + 4.0f * float(i % 6), 112.5f + 8.0f * float(i / 6)));
        }
    }
    static TInfoTropaVista Enemigo(int32_t id, float x, float z) {
        TInfoTropaVista vista;
        vista.id = id;
        vista.jugador = 1;
        vista.potencia = 100;
        vista.posicion = CrearVector2D(x, z);
        return vista;
    }

    std::unique_ptr<CMundo> mundo;
    CCerebroIA cerebro;
    CCivilizacion* propia = nullptr;
    CTacticaLanzarAtaquePunto tactica;
    bool listo = false;
};

void BM_LanzarAtaqueElegirObjetivo(benchmark::State& state) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    {
        CDefinicionesTacticas definiciones;
        auto escenario = std::make_unique<EscenarioLanzarAtaque>(definiciones.DarFormacion());
        if (!definiciones.Listo() || !escenario->Listo()) {
            state.SkipWithError("no world");
        } else {
            TVector2D objetivo{};
            bool elegido = false;
            for (auto _ : state) {
                elegido = escenario->Tactica().ElegirObjetivo(&objetivo);
                benchmark::DoNotOptimize(objetivo);
            }
            // The nearest mainland enemy, not one on the island.
            if (!elegido || objetivo.x < 200.0f) {
                state.SkipWithError("wrong target");
            }
            state.SetItemsProcessed(state.iterations());
        }
    }
    DarGestorMemoria().End();
}
BENCHMARK(BM_LanzarAtaqueElegirObjetivo)->Unit(benchmark::kMillisecond);

// A world of open ground with two hostile sides, "Propia" (player 0, the brain's) and "Enemiga"
// (player 1), whose troops stand in the formation; with caminos its path planners are built.
class CEscenarioDosBandos {
public:
    CEscenarioDosBandos(const CDefFormacion* formacion, bool caminos) : formacion(formacion) {
        mundo = std::make_unique<CMundo>();
        listo = mundo->Reiniciar() == 0 && mundo->DarMapa().Init(mundo.get(), kLado, kLado) == 0 &&
                (!caminos || mundo->PrepararCaminos() == 0);
        propia = listo ? mundo->CrearCivilizacion("Propia", nullptr, 0, "HUMANA") : nullptr;
        enemiga = listo ? mundo->CrearCivilizacion("Enemiga", nullptr, 0, "HUMANA") : nullptr;
        if (!propia || !enemiga) {
            listo = false;
            return;
        }
        propia->PonerJugador(0);
        enemiga->PonerJugador(1);
        cerebro.PonerMundo(mundo.get());
        cerebro.PonerCivilizacion(propia);
    }
    bool Listo() const { return listo; }

protected:
    CTropa* Tropa(CCivilizacion* civilizacion, float x, float z, int unidades = kUnidadesTropa) {
        return CrearTropaFormadaBanco(mundo.get(), civilizacion, "SOLDADO",
                                      CrearVector3(x, 0.0f, z), unidades, formacion);
    }

    const CDefFormacion* formacion;
    std::unique_ptr<CMundo> mundo;
    CCerebroIA cerebro;
    CCivilizacion* propia = nullptr;
    CCivilizacion* enemiga = nullptr;
    bool listo = false;
};

// Times the step on the scenario made in a world of the definitions; afterwards `fallo` names
// what went wrong in the run, or gives null.
template <class TDefiniciones, class TEscenario, class TPaso, class TFallo>
void CorrerEscenario(benchmark::State& state, TPaso paso, TFallo fallo) {
    if (DarGestorMemoria().Init(true) != 0) {
        state.SkipWithError("no memory manager");
        return;
    }
    {
        TDefiniciones definiciones;
        auto escenario = std::make_unique<TEscenario>(definiciones.DarFormacion());
        if (!definiciones.Listo() || !escenario->Listo()) {
            state.SkipWithError("no world");
        } else {
            for (auto _ : state) {
                paso(escenario->Tactica());
            }
            if (const char* error = fallo(escenario->Tactica())) {
                state.SkipWithError(error);
            }
            state.SetItemsProcessed(state.iterations());
        }
    }
    DarGestorMemoria().End();
}

constexpr int kAtaques = 4;
constexpr int kTropasPorAtaque = 4;

// The hunt's pool of 16 troops at the west edge and its 4 targets, unseen, at the east edge;
// after 4 steps every troop is in one of the 4 attacks.
class EscenarioAtacarTropas : public CEscenarioDosBandos {
public:
    explicit EscenarioAtacarTropas(const CDefFormacion* formacion)
        : CEscenarioDosBandos(formacion, false) {
        listo = listo && tactica.Init(&cerebro) == 0 && Poblar();
        for (int i = 0; listo && i < kAtaques; i++) {
            tactica.Update();
        }
        listo = listo && tactica.DarAtaques().DarNumElementos() == kAtaques &&
                tactica.DarTropasLibres().DarNumElementos() == 0;
    }
    ~EscenarioAtacarTropas() { tactica.End(); }
    CTacticaAtacarTropas& Tactica() { return tactica; }

private:
    bool Poblar() {
        CTropa* primera = nullptr;
        for (int i = 0; i < kAtaques * kTropasPorAtaque; i++) {
            CTropa* tropa = Tropa(propia, 20.0f + 4.0f * float(i % 4), 40.0f + 12.0f * float(i));
            if (!tropa) {
                return false;
            }
            primera = primera ? primera : tropa;
            tactica.AddTropa(tropa->DarHandle(), nullptr);
        }
        for (int i = 0; i < kAtaques; i++) {
            CTropa* objetivo = Tropa(enemiga, 230.0f, 40.0f + 50.0f * float(i));
            if (!objetivo || !tactica.AnyadirObjetivo(objetivo->DarHandle())) {
                return false;
            }
        }
        // One launch a step, four troops an attack.
        CValorScript valores[2];
        valores[0].PonerTexto("TiempoParaAtaque");
        valores[1].PonerFloat(0.1f);
        (void)tactica.SetParam(valores, 2, nullptr, 0);
        valores[0].PonerTexto("PotenciaAtaque");
        valores[1].PonerFloat(float(kTropasPorAtaque * PotenciaTropa(primera)));
        (void)tactica.SetParam(valores, 2, nullptr, 0);
        return tactica.Start();
    }

    CTacticaAtacarTropas tactica;
};

void BM_AtacarTropasPaso(benchmark::State& state) {
    CorrerEscenario<CDefinicionesTacticas, EscenarioAtacarTropas>(
        state, [](CTacticaAtacarTropas& tactica) { tactica.Update(); },
        [](const CTacticaAtacarTropas& tactica) {
            return tactica.DarAtaques().DarNumElementos() != kAtaques ? "an attack ended"
                                                                       : nullptr;
        });
}
BENCHMARK(BM_AtacarTropasPaso)->Unit(benchmark::kMicrosecond);

constexpr int kEnemigosVentana = 20;

// The soldiers walk the open ground of a region planner's class, as the flight plans its route
// with one.
class CDefinicionesHuida : public CDefinicionesEspadaBanco {
public:
    CDefinicionesHuida() {
        TDefUnidad* tipo = NuevoSoldado();
        if (tipo) {
            tipo->flagsNoPasables =
                FLAG_NOPASABLE | FLAG_PENDIENTE2 | FLAG_PENDIENTE3 | FLAG_FIN_ESCENARIO;
            tipo->mascaraTerreno = kMascaraTerrenoHuida;
        }
        listo = ReiniciarDefiniciones() == 0 && tipo &&
                DarListaDefUnidades()->Anyadir(tipo) != nullptr && FormarEspada(1.0f);
    }

private:
    // Deep water, closed forest and blocked ground.
    static constexpr uint32_t kMascaraTerrenoHuida = 0x904;
};

// A leader at (120.5, 128.5) fleeing east to (220, 128). Its window spans cells 112 to 147 on both
// axes; the 20 enemies stand in it in four rows of five, two rows either side of the lane the
// leader and its next point (the centre (132, 132) of its next region) lie in.
class EscenarioHuidaLista : public CEscenarioDosBandos {
public:
    explicit EscenarioHuidaLista(const CDefFormacion* formacion)
        : CEscenarioDosBandos(formacion, true) {
        listo = listo && tactica.Init(&cerebro, CrearVector2D(220.0f, 128.0f)) == 0 && Poblar();
        // Past the first enemy scan: steering from here on.
        for (int i = 0; listo && i < 11; i++) {
            tactica.Update();
        }
        listo = listo && tactica.DarModo() == MODO_HUIDA_ESQUIVAR &&
                tactica.DarCercanos().DarNumElementos() == kEnemigosVentana;
    }
    ~EscenarioHuidaLista() { tactica.End(); }
    CTacticaHuidaLista& Tactica() { return tactica; }

private:
    bool Poblar() {
        CTropa* lider = Tropa(propia, 120.5f, 128.5f);
        if (!lider) {
            return false;
        }
        tactica.PonerLider(lider->DarHandle());
        for (int i = 0; i < kEnemigosVentana; i++) {
            const float x = 116.5f + 7.0f * float(i % 5);
            const float z = kFilasEnemigos[i / 5] + 0.5f;
            if (!Tropa(enemiga, x, z, kUnidadesEnemigo)) {
                return false;
            }
        }
        return tactica.Start();
    }

    // Four soldiers in a column: each enemy marks a square of 5 x 5 cells.
    static constexpr int kUnidadesEnemigo = 4;
    static constexpr float kFilasEnemigos[4] = {117.0f, 124.0f, 137.0f, 144.0f};

    CTacticaHuidaLista tactica;
};

void BM_HuidaListaPasoEsquivar(benchmark::State& state) {
    CorrerEscenario<CDefinicionesHuida, EscenarioHuidaLista>(
        state,
        [](CTacticaHuidaLista& tactica) {
            tactica.Update();
            tactica.Update();
            tactica.Update();
        },
        // A path was found every time: the leader never counted as stuck.
        [](const CTacticaHuidaLista& tactica) {
            const bool atascada = tactica.DarModo() != MODO_HUIDA_ESQUIVAR ||
                                  tactica.EvitaAtascos() || tactica.DebeReplanificar() ||
                                  tactica.DarTickRuta() != 0;
            return atascada ? "the steering found no path" : nullptr;
        });
}
BENCHMARK(BM_HuidaListaPasoEsquivar)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The bench's soldier seeing as far as the watch radius, so the sight grid spans all of it.
class CDefinicionesSeguir : public CDefinicionesSoldadoBanco {
public:
    CDefinicionesSeguir() : CDefinicionesSoldadoBanco(1.0f, kRadioVisionVigilada) {}
};

// A shadow at (100, 128) and a target 30 cells ahead with 3 more troops of its side around it,
// beyond the shadow's sight; the shadow watches with the radius of 15.
class EscenarioSeguir : public CEscenarioDosBandos {
public:
    explicit EscenarioSeguir(const CDefFormacion* formacion)
        : CEscenarioDosBandos(formacion, false) {
        CTropa* sombra = listo ? Tropa(propia, 100.0f, 128.0f) : nullptr;
        CTropa* objetivo = listo ? Tropa(enemiga, 130.0f, 128.0f) : nullptr;
        listo = sombra && objetivo && tactica.Init(&cerebro, objetivo->DarHandle()) == 0;
        for (int i = 0; listo && i < 3; i++) {
            listo = Tropa(enemiga, 132.0f + 2.0f * float(i), 131.0f) != nullptr;
        }
        if (!listo) {
            return;
        }
        tactica.AddTropa(sombra->DarHandle(), nullptr);
        CValorScript valores[2];
        valores[0].PonerTexto("RadioVisionVigilada");
        valores[1].PonerBool(true);
        (void)tactica.SetParam(valores, 2, nullptr, 0);
        listo = tactica.Start() && tactica.DarVision() >= kRadioVisionVigilada;
    }
    ~EscenarioSeguir() { tactica.End(); }
    CTacticaExploracionSeguir& Tactica() { return tactica; }

private:
    CTacticaExploracionSeguir tactica;
};

}  // namespace

// Two updates a round: the tactic looks every second step.
void BM_SeguirTropaMirada(benchmark::State& state) {
    CorrerEscenario<CDefinicionesSeguir, EscenarioSeguir>(
        state,
        [](CTacticaExploracionSeguir& tactica) {
            tactica.Update();
            tactica.Update();
        },
        [](const CTacticaExploracionSeguir& tactica) {
            return tactica.DarFase() != FASE_SEGUIR_SIGUIENDO ? "the shadow stopped following"
                                                              : nullptr;
        });
}
BENCHMARK(BM_SeguirTropaMirada)->Unit(benchmark::kMicrosecond);
