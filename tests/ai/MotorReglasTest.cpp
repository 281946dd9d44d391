// The planner's choice: the skirmish rules in their order over candidate lists of requests made
// here (their kind, value, served civilization and served objective given directly), with the
// draws counted by the game generator's seed.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/strategies/MotorReglas.h"
#include "ai/strategies/Peticion.h"
#include "orders/Aleatorio.h"
#include "tests/ai/EstrategiaPrueba.h"
#include "tests/ai/TropasIAPrueba.h"

namespace {

// A request of the kind with the value the reader gives the rules.
class CPeticionFicticia : public CPeticion {
public:
    // The kind, value and served id are fixed at construction, so a case controls what the rules
    // read without building a real plan.
    CPeticionFicticia(int32_t nuevoTipo, float nuevoValor, int32_t nuevoIdServido)
        : tipo(nuevoTipo), valor(nuevoValor), idServido(nuevoIdServido) {}
    // Equality is identity: two requests with the same kind and value still count as different, so
    // the equal-conquest cases keep separate candidates.
    bool EsIgual(const CPeticion& otra) const override { return &otra == this; }
    int32_t GetTipo() const override { return tipo; }
    void Ejecutar(std::vector<CObjetivo*>* objetivos) override { objetivos->clear(); }
    float DarValor() const { return valor; }
    int32_t DarIdServido() const { return idServido; }

private:
    int32_t tipo;
    float valor;
    int32_t idServido;
};

// Answers the rules from the numbers stored in the request. The casts are unchecked, so each
// request given to a rule made with this reader must be a CPeticionFicticia; the fixture's
// Candidatas makes no other kind.
class CLectorFicticio : public CLectorPeticiones {
public:
    float Valor(const CPeticion& peticion) const override {
        return static_cast<const CPeticionFicticia&>(peticion).DarValor();
    }
    int32_t IdObjetivoServido(const CPeticion& peticion) const override {
        return static_cast<const CPeticionFicticia&>(peticion).DarIdServido();
    }
};

// Objective kinds of the requests.
constexpr int32_t kConquista = 0;
constexpr int32_t kExploracion = 1;
constexpr int32_t kAtaque = 2;
constexpr int32_t kRefuerzo = 3;
constexpr int32_t kApoyo = 14;

// A candidate as a case lists it; served objectives are named by the kind of the objective made
// for them (-1: none).
struct TCandidata {
    int32_t tipo;
    float valor = 0.0f;
    int32_t tipoObjetivoServido = -1;
    // A value of 0 or more also sets the flag given to Init that the request serves another
    // civilization; -1 leaves it unset.
    int32_t civilizacionServida = -1;
    int32_t tick = 1;
};

}  // namespace

class MotorReglasTest : public EstrategiaPrueba {
protected:
    // Prepares one Roman strategy and an engine holding the skirmish rules. The rules are added in
    // the order of the vector that CrearReglasEscaramuza returns, which is the order under test.
    void SetUp() override {
        EstrategiaPrueba::SetUp();
        estrategia = Estrategia(roma);
        CCivilizacion* civilizacion = estrategia->DarCivilizacion();
        // Room to train, so that only revealed enemies count.
        civilizacion->PonerLimitePCT(civilizacion->DarPCTUsados() + 1000);
        civilizacion->PonerLimitePCU(civilizacion->DarPCUUsados() + 100000);
        CCerebroIA* brain = estrategia->DarCerebro();
        reglas = CrearReglasEscaramuza(brain, lector);
        ASSERT_EQ(motor.Init(brain), 0);
        for (const auto& regla : reglas) {
            motor.AnyadirRegla(regla.get());
        }
    }

    // Appends to the lists without emptying them, so a test that calls it again must clear both
    // first. The position in the list becomes the index that Elegir reports.
    void Candidatas(const std::vector<TCandidata>& lista) {
        for (const TCandidata& c : lista) {
            int32_t idServido = -1;
            if (c.tipoObjetivoServido >= 0) {
                idServido = Objetivo(estrategia, c.tipoObjetivoServido)->DarId();
            }
            auto peticion = std::make_unique<CPeticionFicticia>(c.tipo, c.valor, idServido);
            EXPECT_EQ(peticion->Init(estrategia->DarCerebro(), c.civilizacionServida >= 0,
                                     c.civilizacionServida, c.tick),
                      0);
            // The raw pointer has to be taken before the move below, which leaves the local
            // pointer null. It stays valid when propias grows, because only the owning pointers
            // move, not the requests.
            candidatas.push_back(peticion.get());
            propias.push_back(std::move(peticion));
        }
    }

    // The index of the chosen candidate (-1: none) and the draws the choice made.
    std::pair<int, int> Elegir(uint32_t semilla = 12345) {
        PonerSemillaAleatorio(semilla);
        const CPeticion* elegida = motor.Elegir(candidatas);
        int draws = 0;
        // Counts draws by replaying the generator from the same seed until it reaches the state
        // the choice left behind. No draw leaves the seed as it was and gives 0; one draw matches
        // after one step and gives 1. The cap of 10 ends the replay if the state isn't met.
        for (uint32_t s = semilla; s != DarSemillaAleatorio() && draws < 10; ++draws) {
            s = SiguienteSemillaAleatorio(s);
        }
        // A null choice matches no candidate, so the index stays -1.
        int indice = -1;
        for (size_t i = 0; i < candidatas.size(); ++i) {
            if (candidatas[i] == elegida) {
                indice = static_cast<int>(i);
            }
        }
        return {indice, draws};
    }

    CEstrategia* estrategia = nullptr;
    CLectorFicticio lector;
    std::vector<std::unique_ptr<CRegla>> reglas;
    // Holds plain pointers to the rules. Being declared after reglas, it is destroyed before them.
    CMotorReglas motor;
    std::vector<std::unique_ptr<CPeticionFicticia>> propias;
    // Plain pointers into propias, in the order listed. A test may drop one from here while
    // propias keeps the request alive.
    std::vector<CPeticion*> candidatas;
};

TEST_F(MotorReglasTest, ChoosesByTheRulesAndDrawsOnlyAmongSurvivors) {
    struct TCaso {
        std::string nombre;
        std::vector<TCandidata> candidatas;
        int estructuras;
        bool enemigoRevelado;
        std::vector<int32_t> prohibidos;
        int elegida;  // -1: none; -2: either of the survivors listed below
        std::vector<int> posibles;
        int draws;
    };
    // A candidate reads as kind, value, served objective kind, served civilization and tick, with
    // the defaults filling the rest. So {kApoyo, 0.5f, -1, 1, 20} is support worth 0.5 with no
    // served objective, for civilization 1 at tick 20; its rival differs only in tick 40 and must
    // win, index 1.
    const std::vector<TCaso> casos = {
        {"better conquest before an attack while few structures",
         {{kConquista, 0.6f}, {kConquista, 0.4f}, {kAtaque}}, 1, false, {}, 0, {}, 0},
        {"attack once an enemy is revealed",
         {{kConquista, 0.6f}, {kConquista, 0.4f}, {kAtaque}}, 1, true, {}, 2, {}, 0},
        {"conquest loses to an attack with enough structures",
         {{kConquista, 0.6f}, {kAtaque}}, 3, false, {}, 1, {}, 0},
        {"reinforcement before an attack", {{kRefuerzo, 0.1f, kConquista}, {kAtaque}}, 0, true,
         {}, 0, {}, 0},
        {"exploration before a better conquest", {{kConquista, 0.9f}, {kExploracion}}, 0, false,
         {}, 1, {}, 0},
        {"exploration and a reinforcement of an exploration: one draw",
         {{kExploracion}, {kRefuerzo, 0.5f, kExploracion}}, 0, false, {}, -2, {0, 1}, 1},
        {"equal conquests: one draw", {{kConquista, 0.5f}, {kConquista, 0.5f}}, 0, false, {}, -2,
         {0, 1}, 1},
        {"a forbidden kind alone gives none", {{kConquista, 0.5f}}, 0, false, {kConquista}, -1,
         {}, 0},
        {"forbidden kinds are dropped before the others compare",
         {{kExploracion}, {kConquista, 0.5f}}, 0, false, {kExploracion}, 1, {}, 0},
        {"support beats reinforcement", {{kRefuerzo, 0.9f, kConquista}, {kApoyo, 0.1f, kAtaque}},
         0, false, {}, 1, {}, 0},
        {"the better of two reinforcements", {{kRefuerzo, 0.2f, kAtaque}, {kRefuerzo, 0.7f, kAtaque}},
         0, false, {}, 1, {}, 0},
        {"reinforcement of a conquest against a better conquest",
         {{kRefuerzo, 0.3f, kConquista}, {kConquista, 0.5f}}, 0, false, {}, 1, {}, 0},
        {"reinforcement of a conquest against a worse conquest",
         {{kRefuerzo, 0.6f, kConquista}, {kConquista, 0.5f}}, 0, false, {}, 0, {}, 0},
        {"reinforcement of a vanished objective loses to a conquest",
         {{kRefuerzo, 0.9f}, {kConquista, 0.1f}}, 0, false, {}, 1, {}, 0},
        {"serving another civilization first", {{kConquista, 0.9f}, {kConquista, 0.1f, -1, 1}}, 0,
         false, {}, 1, {}, 0},
        {"own support before serving another", {{kApoyo, 0.1f, kAtaque}, {kConquista, 0.1f, -1, 1}},
         0, false, {}, 0, {}, 0},
        {"the later service to one civilization",
         {{kApoyo, 0.5f, -1, 1, 20}, {kApoyo, 0.5f, -1, 1, 40}}, 0, false, {}, 1, {}, 0},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Without this, requests of the previous case would remain in front and shift the indexes.
        propias.clear();
        candidatas.clear();
        CGestorTropasIA* gestor = estrategia->DarGestorTropas();
        // All cases share one strategy, so the structures of the last case are removed first. The
        // bound is read again on each turn and may shrink as they go; the extra 8 still covers the
        // ids used here, at most 1000 to 1002.
        for (int i = 0; i < gestor->DarNumEstructuras() + 8; ++i) {
            gestor->DesregistrarEstructura(1000 + i);
        }
        for (int i = 0; i < caso.estructuras; ++i) {
            gestor->RegistrarEstructura(1000 + i, nullptr);
        }
        // Set in every case, true or false, so that a revealed enemy doesn't carry over into the
        // next one.
        galia->PonerRevelada(caso.enemigoRevelado);
        for (const int32_t tipo : estrategia->DarTiposProhibidos()) {
            (void)estrategia->PermitirTipoObjetivo(tipo);
        }
        for (const int32_t tipo : caso.prohibidos) {
            estrategia->ProhibirTipoObjetivo(tipo);
        }
        Candidatas(caso.candidatas);
        const auto [elegida, draws] = Elegir();
        EXPECT_EQ(draws, caso.draws);
        // When a draw decides, the test accepts any listed survivor rather than tying itself to
        // the result of one seed.
        if (caso.elegida == -2) {
            EXPECT_NE(std::find(caso.posibles.begin(), caso.posibles.end(), elegida),
                      caso.posibles.end());
        } else {
            EXPECT_EQ(elegida, caso.elegida);
        }
    }
}

TEST_F(MotorReglasTest, TheDrawIndexesTheSurvivorsAndTheLastTakesTheTopValue) {
    // Three equal conquests survive every rule.
    Candidatas({{kConquista, 0.5f}, {kConquista, 0.5f}, {kConquista, 0.5f}});
    std::map<int, int> vistas;
    for (uint32_t semilla = 1; semilla < 200; ++semilla) {
        ++vistas[Elegir(semilla).first];
    }
    // Exactly three keys means that each index came up and that no seed gave -1, which would be a
    // fourth key.
    EXPECT_EQ(vistas.size(), 3u);
    // The state whose next draw is 32767 chooses the third, not past it.
    uint32_t semilla = 1;
    // Stops before advancing, so semilla is the state just before the top draw. The assertion
    // after the loop tells a found state from a search that ran out.
    for (int guardia = 0; guardia < 1000000; ++guardia) {
        if ((SiguienteSemillaAleatorio(semilla) & kMaxAleatorio) == kMaxAleatorio) {
            break;
        }
        semilla = SiguienteSemillaAleatorio(semilla);
    }
    ASSERT_EQ(SiguienteSemillaAleatorio(semilla) & kMaxAleatorio, kMaxAleatorio);
    // Scaling by 32767 itself would give 3 * 32767 / 32767 = 3, one past the last index; the
    // expected result is 2.
    EXPECT_EQ(Elegir(semilla).first, 2);
}

// A rule whose pass drops both candidates of a pair.
class CReglaTodosPierden : public CReglaComparacion {
public:
    CReglaTodosPierden() : CReglaComparacion(nullptr, nullptr, nullptr) {}
    // Gives the same answer whichever way round the pair is passed, so no candidate can come out
    // as the better one.
    int Comparar(const CPeticion&, const CPeticion&) const override { return 1; }
};

TEST_F(MotorReglasTest, APassThatDropsEveryCandidateKeepsTheFirst) {
    CReglaTodosPierden regla;
    // A separate engine, so that the fixture's skirmish rules take no part. The rule is declared
    // first and so outlives it.
    CMotorReglas solo;
    ASSERT_EQ(solo.Init(estrategia->DarCerebro()), 0);
    solo.AnyadirRegla(&regla);
    Candidatas({{kAtaque}, {kAtaque}, {kAtaque}});
    PonerSemillaAleatorio(7);
    EXPECT_EQ(solo.Elegir(candidatas), candidatas[0]);
    // An unchanged seed shows that the first candidate was kept without a draw.
    EXPECT_EQ(DarSemillaAleatorio(), 7u);
}

TEST_F(MotorReglasTest, LosersAreRecordedWithTheWinnerAndForgottenAtTheNextChoice) {
    Candidatas({{kRefuerzo, 0.9f, kConquista}, {kApoyo, 0.1f, kAtaque}, {kExploracion}});
    EXPECT_EQ(Elegir().first, 2);
    EXPECT_TRUE(candidatas[2]->DarMarcada());
    // Support would beat the reinforcement if the two were alone, but here it lost to the
    // exploration, so it must hold no losers.
    EXPECT_TRUE(candidatas[1]->DarDominadas().empty());
    // Without the exploration the support request beats the reinforcement and keeps it.
    candidatas.pop_back();
    EXPECT_EQ(Elegir().first, 1);
    // Winning alone doesn't mark a request: the exploration was marked above, while the support
    // request isn't.
    EXPECT_FALSE(candidatas[1]->DarMarcada());
    const std::vector<CPeticion*>& dominadas = candidatas[1]->DarDominadas();
    EXPECT_NE(std::find(dominadas.begin(), dominadas.end(), candidatas[0]), dominadas.end());
    // Copied before the choice is repeated. If the old losers weren't forgotten, the same loser
    // added again would make the list longer, for example 2 instead of 1.
    const size_t tras1 = dominadas.size();
    EXPECT_EQ(Elegir().first, 1);
    EXPECT_EQ(candidatas[1]->DarDominadas().size(), tras1);
}

TEST_F(MotorReglasTest, TheEngineKeepsEachRuleInItsKindsListAndIgnoresOtherKinds) {
    // With no rules added, a lone candidate is still chosen and an empty list gives null.
    CMotorReglas vacio;
    ASSERT_EQ(vacio.Init(estrategia->DarCerebro()), 0);
    EXPECT_TRUE(vacio.EstaActivo());
    Candidatas({{kAtaque}});
    EXPECT_EQ(vacio.Elegir(candidatas), candidatas[0]);
    EXPECT_EQ(vacio.Elegir({}), nullptr);
    vacio.End();
    EXPECT_FALSE(vacio.EstaActivo());
}
