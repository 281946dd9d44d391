// The retreat: the choice of the held village by route cost through the influence map, the
// strongest point when none is reachable, the given village of a script's retreat, the hand-over
// of the troops inside the zone, the troops the troop manager may take, the zone's life and the
// save record.
#include <cstddef>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/MapaInfluencia.h"
#include "ai/objectives/ObjetivoRetirada.h"
#include "tests/ai/MundoRetiradaPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "world/Zona.h"

namespace {

// The conquests and the retreat sit in the same strategy, where the retreat looks for its refuge.
// Retirada() stops short of Comenzar(), because a retreat without a given village chooses its
// destination only there and the conquests must be listed by then.
class ObjetivoRetiradaTest : public MundoRetiradaPrueba {
protected:
    // A retreat of the strategy's (for the village conquest, when given) with the troops.
    CObjetivoRetirada* Retirada(std::initializer_list<CTropa*> tropas,
                                const CObjetivo* conquista = nullptr) {
        // The strategy takes the objective over through Listar(); the cases never delete it, but
        // take it out with QuitarObjetivo().
        auto* retirada = new CObjetivoRetirada;
        EXPECT_EQ(retirada->Init(&Cerebro(), conquista), 0);
        return Listar(retirada, tropas);
    }
    // Every objective of the strategy goes.
    void Vaciar() {
        // The list is read afresh on each turn because every removal changes it.
        while (!estrategia->DarObjetivos().empty()) {
            estrategia->QuitarObjetivo(estrategia->DarObjetivos().back());
        }
    }
    // The map point of the strongest sector of the brain's influence map.
    TVector2D Maximo() {
        TCasilla celda;
        Cerebro().DarMapaInfluencia()->DarMaximo(&celda);
        // The cell's indices serve directly as map coordinates, its y becoming the z of the point.
        return CrearVector2D(float(celda.x), float(celda.y));
    }
};

TEST_F(ObjetivoRetiradaTest, TheRetreatGoesToTheHeldVillageOfCheapestRouteElseToTheStrongestPoint) {
    CTropa* tropa = NuevaTropa(roma, 20.0f, 50.0f);
    CPueblo* cerca = Pueblo(30.0f, 50.0f);
    CPueblo* lejos = Pueblo(40.0f, 90.0f);
    CPueblo* trasMuro = Pueblo(85.0f, 50.0f);
    struct TPueblo {
        const CPueblo* pueblo;
        bool asentado;
    };
    struct TCaso {
        const char* nombre;
        std::vector<TPueblo> conquistas;  // in the strategy's list, before the retreat
        int elegida;                      // index into conquistas; -1: the strongest point
    };
    // From the troop at (20, 50), `cerca` is 10 units away and `lejos` about 45. In the second row
    // `lejos` comes first, yet index 1 wins on cost. The first row lists one village twice: a
    // later conquest replaces an earlier one only if it is strictly cheaper, so index 0 stays.
    const std::vector<TCaso> casos = {
        {"equal costs keep the first", {{cerca, true}, {cerca, true}}, 0},
        {"the cheaper route wins though later", {{lejos, true}, {cerca, true}}, 1},
        {"an unsettled village is no refuge", {{cerca, false}, {lejos, true}}, 1},
        {"an unreachable village is never chosen", {{trasMuro, true}, {lejos, true}}, 1},
        {"none reachable", {{trasMuro, true}}, -1},
        {"no held village", {}, -1},
    };
    for (const TCaso& caso : casos) {
        std::vector<CObjetivo*> conquistas;
        for (const TPueblo& p : caso.conquistas) {
            conquistas.push_back(Conquista(p.pueblo, p.asentado));
        }
        CObjetivoRetirada* retirada = Retirada({tropa});
        retirada->Comenzar();
        // A village's refuge is its exit point, not its own position.
        const TVector2D esperado =
            caso.elegida < 0 ? Maximo()
                             : Salida(caso.conquistas[size_t(caso.elegida)].pueblo);
        // In the row with equal costs both conquests share one exit point, so only the id tells
        // which was chosen.
        const int32_t idEsperado =
            caso.elegida < 0 ? -1 : conquistas[size_t(caso.elegida)]->DarId();
        EXPECT_EQ(retirada->DarIdObjetivoPueblo(), idEsperado) << caso.nombre;
        EXPECT_EQ(retirada->DarPuntoRetirada().x, esperado.x) << caso.nombre;
        EXPECT_EQ(retirada->DarPuntoRetirada().z, esperado.z) << caso.nombre;
        // The zone round the destination is the flight's goal.
        const CZona* zona = Zona(retirada->DarZonaRetirada());
        ASSERT_NE(zona, nullptr) << caso.nombre;
        EXPECT_EQ(zona->DarCentro().x, esperado.x) << caso.nombre;
        EXPECT_EQ(zona->DarRadio(), CObjetivoRetirada::kRadioZona) << caso.nombre;
        ASSERT_NE(retirada->DarTactica(), nullptr) << caso.nombre;
        EXPECT_EQ(retirada->DarTactica()->DarZona(), zona) << caso.nombre;
        EXPECT_TRUE(retirada->DarTactica()->ContieneTropa(tropa->DarHandle())) << caso.nombre;
        // The rows share the strategy, and a conquest left over would compete in the next one. The
        // zone must go along with its retreat, which the count of zero checks; the troop stays and
        // serves every row.
        Vaciar();
        EXPECT_EQ(NumZonas(), 0) << caso.nombre;
    }
}

TEST_F(ObjetivoRetiradaTest, AScriptsRetreatForAVillageGoesToItsExitPointEvenUnsettled) {
    CTropa* tropa = NuevaTropa(roma, 20.0f, 50.0f);
    // A settled village only 10 units away would win a free choice. The given one is unsettled and
    // about 45 units off, so reaching it shows that no choice was made.
    Conquista(Pueblo(30.0f, 50.0f), true);
    CPueblo* lejos = Pueblo(40.0f, 90.0f);
    CObjetivoPrueba* dada = Conquista(lejos, false);
    CObjetivoRetirada* retirada = Retirada({tropa}, dada);
    // With a given conquest the id is known from Init() on, before the start; the check after
    // Comenzar() shows that starting does not replace it.
    EXPECT_EQ(retirada->DarIdObjetivoPueblo(), dada->DarId());
    retirada->Comenzar();
    EXPECT_EQ(retirada->DarPuntoRetirada().x, Salida(lejos).x);
    EXPECT_EQ(retirada->DarPuntoRetirada().z, Salida(lejos).z);
    EXPECT_EQ(retirada->DarIdObjetivoPueblo(), dada->DarId());

    // Made by name without an objective, the retreat chooses its place when it starts.
    const std::vector<CValorScript> valores = prueba::ValoresScript({"Retirada"});
    char mensaje[128] = "";
    // This objective is never put in the strategy's list, so the test owns it. On failure the text
    // in `mensaje` explains the null.
    std::unique_ptr<CObjetivo> porNombre(CrearObjetivoPorNombre(
        &mundo, estrategia, valores.data(), int(valores.size()), mensaje, sizeof mensaje));
    auto* libre = dynamic_cast<CObjetivoRetirada*>(porNombre.get());
    ASSERT_NE(libre, nullptr) << mensaje;
    EXPECT_EQ(libre->DarIdObjetivoPueblo(), -1);
    EXPECT_TRUE(libre->DarCreadoPorScript());

    // A conquest whose village is no structure: 1, its id kept, no destination.
    CObjetivoPrueba* sinPueblo = Conquista(nullptr, true);
    CObjetivoRetirada fallida;
    // Init() gives 1 here instead of the 0 of a good set-up, and the point stays at the origin.
    EXPECT_EQ(fallida.Init(&Cerebro(), sinPueblo), 1);
    EXPECT_EQ(fallida.DarIdObjetivoPueblo(), sinPueblo->DarId());
    EXPECT_EQ(fallida.DarPuntoRetirada().x, 0.0f);
    EXPECT_EQ(fallida.DarPuntoRetirada().z, 0.0f);
}

TEST_F(ObjetivoRetiradaTest, TroopsInsideTheZoneJoinTheVillageAndTheLastHandedOverAbortsIt) {
    // Both troops stand about 2.8 units from the village, so they are in the zone from the start
    // and a single step hands them over.
    CTropa* a = NuevaTropa(roma, 20.0f, 50.0f);
    CTropa* b = NuevaTropa(roma, 24.0f, 50.0f);
    CObjetivoPrueba* conquista = Conquista(Pueblo(22.0f, 52.0f), true);
    CObjetivoRetirada* retirada = Retirada({a, b});
    retirada->Comenzar();
    ASSERT_EQ(retirada->DarIdObjetivoPueblo(), conquista->DarId());
    retirada->Update();
    EXPECT_EQ(conquista->DarTropas(), (std::vector<int32_t>{a->DarHandle(), b->DarHandle()}));
    EXPECT_TRUE(retirada->DarTropas().empty());
    EXPECT_EQ(Gestor().DarObjetivoDeTropa(a->DarHandle()), conquista);
    EXPECT_EQ(Gestor().DarObjetivoDeTropa(b->DarHandle()), conquista);
    // With its last troop handed over the retreat ends as aborted, not finished; the finished
    // state comes from the tactic, as in the next case.
    EXPECT_EQ(retirada->GetEstado(), E_BASE_ABORTADO);
}

TEST_F(ObjetivoRetiradaTest, TowardTheStrongestPointNothingIsHandedOverAndTheTacticEndsIt) {
    CTropa* tropa = NuevaTropa(roma, 20.0f, 50.0f);
    CObjetivoRetirada* retirada = Retirada({tropa});
    retirada->Comenzar();
    ASSERT_EQ(retirada->DarIdObjetivoPueblo(), -1);
    // The troop is inside the zone, so its staying with the retreat cannot be put down to
    // distance: without a village objective there is nobody to receive it.
    ASSERT_TRUE(Zona(retirada->DarZonaRetirada())->Contiene(tropa->DarPosicion2D()));
    retirada->Update();
    EXPECT_EQ(retirada->DarTropas(), (std::vector<int32_t>{tropa->DarHandle()}));
    EXPECT_EQ(retirada->GetEstado(), E_BASE_FINALIZADO);
}

// A retreat whose troops are in a fight.
class CRetiradaEnCombate : public CObjetivoRetirada {
public:
    // Forces the answer, so the case needs no enemy and no real fight.
    bool EstoyCombatiendo() const override { return true; }
};

TEST_F(ObjetivoRetiradaTest, TheTroopManagerMayTakeItsTroopsWhileItFights) {
    CTropa* tropa = NuevaTropa(roma, 20.0f, 20.0f);
    CTropa* otra = NuevaTropa(roma, 22.0f, 20.0f);
    Conquista(Pueblo(30.0f, 90.0f), true);
    auto* retirada = new CRetiradaEnCombate;
    ASSERT_EQ(retirada->Init(&Cerebro(), nullptr), 0);
    Listar(retirada, {tropa, otra});
    retirada->Comenzar();
    // Starts at -1 so that the 0 read afterwards proves the call wrote it.
    float valor = -1.0f;
    EXPECT_TRUE(retirada->PuedeCederTropa(tropa->DarHandle(), &valor));
    EXPECT_EQ(valor, 0.0f);
    CObjetivoPrueba* otro = Objetivo(estrategia);
    // The new assignment must also take the troop out of the old holder's list and out of its
    // flight tactic, or two objectives would command it.
    Gestor().AsignarTropa(tropa->DarHandle(), otro, false);
    EXPECT_EQ(Gestor().DarObjetivoDeTropa(tropa->DarHandle()), otro);
    EXPECT_EQ(retirada->DarTropas(), (std::vector<int32_t>{otra->DarHandle()}));
    EXPECT_FALSE(retirada->DarTactica()->ContieneTropa(tropa->DarHandle()));
    EXPECT_FALSE(retirada->DebeRetirarse());
    EXPECT_EQ(retirada->GetPrioridad(), 1.0f);
}

TEST_F(ObjetivoRetiradaTest, TheZoneLivesAsLongAsTheRetreat) {
    CTropa* tropa = NuevaTropa(roma, 20.0f, 50.0f);
    CObjetivoRetirada* retirada = Retirada({tropa});
    retirada->Comenzar();
    // The number is copied first, because the retreat must not be touched once the strategy has
    // removed it.
    const int32_t zona = retirada->DarZonaRetirada();
    ASSERT_NE(Zona(zona), nullptr);
    estrategia->QuitarObjetivo(retirada);
    EXPECT_EQ(Zona(zona), nullptr);
}

TEST_F(ObjetivoRetiradaTest, RepeatedFailedSetUpsLeaveNoZoneBehind) {
    // A brain that loses its civilization: the flight tactic cannot be set up.
    cerebro.PonerMundo(&mundo);
    // The civilization has to be there for Init() to succeed and is taken away before Comenzar(),
    // so that the failure falls on the tactic's set-up alone.
    cerebro.PonerCivilizacion(roma);
    CTropa* tropa = NuevaTropa(roma, 20.0f, 50.0f);
    CObjetivoRetirada retirada;
    ASSERT_EQ(retirada.Init(&cerebro, nullptr), 0);
    ASSERT_TRUE(retirada.AnyadirTropa(tropa->DarHandle(), nullptr));
    cerebro.PonerCivilizacion(nullptr);
    retirada.Comenzar();
    // Repeated steps would pile up zones if each failed try left one; at most one may exist after
    // any step.
    for (int paso = 0; paso < 10; paso++) {
        retirada.Update();
        EXPECT_LE(NumZonas(), 1);
    }
    EXPECT_EQ(retirada.DarTactica(), nullptr);
    EXPECT_EQ(retirada.DarZonaRetirada(), -1);
    EXPECT_EQ(NumZonas(), 0);
    // A failed set-up does not end the retreat: it keeps running with neither tactic nor zone.
    EXPECT_EQ(retirada.GetEstado(), E_BASE_RUN);
}

TEST_F(ObjetivoRetiradaTest, SaveLoadSaveKeepsTheTacticAndTheZoneAndACutRecordFails) {
    // The village is about 71 units away, so after one step the troop is still fleeing and the
    // record holds a live tactic and zone.
    CTropa* tropa = NuevaTropa(roma, 20.0f, 20.0f);
    CObjetivoPrueba* conquista = Conquista(Pueblo(30.0f, 90.0f), true);
    CObjetivoRetirada* retirada = Retirada({tropa});
    retirada->Comenzar();
    retirada->Update();
    const prueba::TBytesArchivo bytes = Guardar(retirada);

    // The objective is made empty from its type number, and Cargar() fills it from the bytes.
    std::unique_ptr<CObjetivo> leido(CrearObjetivoPorTipo(OBJETIVO_RETIRADA));
    ASSERT_EQ(Cargar(leido.get(), bytes), 0);
    auto* cargada = dynamic_cast<CObjetivoRetirada*>(leido.get());
    ASSERT_NE(cargada, nullptr);
    EXPECT_EQ(cargada->DarZonaRetirada(), retirada->DarZonaRetirada());
    EXPECT_EQ(cargada->DarIdObjetivoPueblo(), conquista->DarId());
    ASSERT_NE(cargada->DarTactica(), nullptr);
    // The loaded tactic must point at the zone the world already has under that number, not at a
    // copy.
    EXPECT_EQ(cargada->DarTactica()->DarZona(), Zona(retirada->DarZonaRetirada()));
    EXPECT_EQ(Guardar(cargada), bytes);

    // Cut in the village objective's id, in the zone number, in the tactic's record: the load
    // fails and keeps neither tactic nor zone.
    const size_t finTactica = bytes.size() - 16;
    // The last 16 bytes follow the tactic's record. One byte short cuts the final field, the
    // village objective's id; 6 short reaches into the zone number before it; 20 short ends inside
    // the tactic.
    for (size_t corte : {bytes.size() - 1, bytes.size() - 6, finTactica - 4}) {
        const prueba::TBytesArchivo cortado(bytes.begin(), bytes.begin() + long(corte));
        CObjetivoRetirada rota;
        EXPECT_NE(Cargar(&rota, cortado), 0) << corte;
        EXPECT_EQ(rota.DarTactica(), nullptr) << corte;
        EXPECT_EQ(rota.DarZonaRetirada(), -1) << corte;
    }
}

}  // namespace
