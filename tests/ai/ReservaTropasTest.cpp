// The troop reserve: its grouping by holder and by place, its selections, and how the troop
// manager fills it from its free troops and what its objectives would give up.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/RegistroGrupos.h"
#include "ai/strategies/ReservaTropas.h"
#include "tests/ai/EstrategiaPrueba.h"
#include "tests/ai/TropasIAPrueba.h"
#include "troops/Tropa.h"

namespace {

// One troop of a case: where it stands, its unit type and the value its holder puts on it.
struct TTropaCaso {
    float x;
    float z;
    const char* tipo;
    // Llenar copies it unchanged into the pair's peso. The free troops of these cases carry 0.
    float valor;
};

// One holder of a case: the free troops (no holder) or an objective's.
struct TGrupoCaso {
    // True makes Llenar pass a null holder; false makes it ask Objetivo for one, group by group.
    bool libre;
    std::vector<TTropaCaso> tropas;
};

// Turns case tables into a filled reserve. Llenar returns the troops in listing order and Indices
// turns any list the reserve gives back into positions in that order, so the tests can compare
// plain numbers instead of pointers.
class ReservaTropasTest : public EstrategiaPrueba {
protected:
    // The base fixture is set up first, since the strategy is made for a side that the base holds.
    void SetUp() override {
        EstrategiaPrueba::SetUp();
        estrategia = Estrategia(roma);
    }

    // A one-soldier Roman troop at (x, z): a centurion weighs 100, a soldier 400.
    CTropa* TropaEn(float x, float z, const char* tipo = "SOLDADO") {
        return NuevaTropa(roma, x, z, 1, tipo);
    }

    // The reserve made of the holders' troops, each holder one group, and grouped by place; the
    // troops in the order the case lists them.
    std::vector<CTropa*> Llenar(CReservaTropas* reserva, const std::vector<TGrupoCaso>& grupos) {
        std::vector<CTropa*> tropas;
        // Init drops what an earlier fill left, so one reserve can be filled several times within
        // a test; without it the old groups would mix with the new ones.
        reserva->Init(&mundo);
        for (const TGrupoCaso& grupo : grupos) {
            CLista<TTropaPeso> pares;
            for (const TTropaCaso& tropa : grupo.tropas) {
                tropas.push_back(TropaEn(tropa.x, tropa.z, tropa.tipo));
                pares.Anyadir(TTropaPeso{tropas.back(), tropa.valor});
            }
            // An empty list would add no group, so a case's group numbers match the reserve's only
            // while each group lists a troop.
            reserva->AnyadirGrupo(pares, grupo.libre ? nullptr : Objetivo(estrategia));
        }
        // Terminar does the grouping by place, so the clusters can be read only after it. It
        // returns false for a reserve without troops, which makes this helper unfit for an empty
        // case.
        EXPECT_TRUE(reserva->Terminar());
        return tropas;
    }

    // The positions in the list of troops of each pair's troop (-1 for one not there).
    static std::vector<int> Indices(const CLista<TTropaPeso>& pares,
                                    const std::vector<CTropa*>& tropas) {
        // A troop listed twice in the pairs gives its position twice, which is how the tests see
        // duplicates.
        std::vector<int> indices;
        for (const auto* nodo = pares.DarCabeza(); nodo; nodo = nodo->siguiente) {
            const auto it = std::find(tropas.begin(), tropas.end(), nodo->elemento.tropa);
            indices.push_back(it == tropas.end() ? -1 : int(it - tropas.begin()));
        }
        return indices;
    }
    // Goes in list order like Indices, so the two results can be read side by side, entry by
    // entry.
    static std::vector<float> Valores(const CLista<TTropaPeso>& pares) {
        std::vector<float> valores;
        for (const auto* nodo = pares.DarCabeza(); nodo; nodo = nodo->siguiente) {
            valores.push_back(nodo->elemento.peso);
        }
        return valores;
    }

    CEstrategia* estrategia = nullptr;
};

// Covers the reserve's building steps: an empty fill, clusters made by chaining, a troop offered
// by two holders, and a group added from ids.
TEST_F(ReservaTropasTest, ClustersChainTroopsStandingNearOneAlready) {
    CReservaTropas reserva;
    reserva.Init(&mundo);
    const CLista<TTropaPeso> vacia;
    // The group is refused for its empty list even though it has a holder.
    reserva.AnyadirGrupo(vacia, Objetivo(estrategia));
    EXPECT_EQ(reserva.DarGrupos().DarNumElementos(), 0) << "no troop, no group";
    EXPECT_FALSE(reserva.Terminar()) << "no troop, no cluster";

    // 0 starts the first cluster; 2 joins through 1 and 4 through 0; 3 stands alone. The troop
    // a refusing holder keeps is listed twice, with both values, in the cluster of its place.
    const std::vector<CTropa*> tropas =
        Llenar(&reserva, {{true, {{2, 2, "SOLDADO", 0}, {8, 2, "SOLDADO", 0}}},
                          {false, {{20, 20, "SOLDADO", 1}, {14, 2, "SOLDADO", 2}}},
                          {false, {{2, 8, "SOLDADO", 3}}}});
    // Troop 1 is already in the free group. Adding it after Terminar needs a second Terminar,
    // which groups the whole reserve afresh: the earlier members show up once, not twice, in the
    // clusters below.
    CLista<TTropaPeso> otra;
    otra.Anyadir(TTropaPeso{tropas[1], 5});
    reserva.AnyadirGrupo(otra, Objetivo(estrategia));
    ASSERT_TRUE(reserva.Terminar());

    std::vector<std::vector<int>> indices;
    std::vector<std::vector<float>> valores;
    for (const auto* nodo = reserva.DarCumulos().DarCabeza(); nodo; nodo = nodo->siguiente) {
        indices.push_back(Indices(*nodo->elemento, tropas));
        valores.push_back(Valores(*nodo->elemento));
    }
    // Position 3 at (14, 2) is 12 from troop 0 but 6 from troop 1, so it is chained in through 1;
    // position 4 at (2, 8) is 6 from troop 0. Position 2 at (20, 20) is almost 19 from its nearest
    // neighbour and gets its own cluster. Inside a cluster the order is that of adding, so the
    // second entry of troop 1 comes last.
    EXPECT_EQ(indices, (std::vector<std::vector<int>>{{0, 1, 3, 4, 1}, {2}}));
    EXPECT_EQ(valores, (std::vector<std::vector<float>>{{0, 0, 2, 3, 5}, {1}}));
    // Three groups from Llenar and the one added afterwards; sharing a troop does not merge two
    // groups.
    EXPECT_EQ(reserva.DarGrupos().DarNumElementos(), 4);

    // Ids join as the troops they name, at the value given; a dead one is left out.
    reserva.Init(&mundo);
    CLista<int32_t> handles;
    // The dead id goes first, so the test also shows that skipping it does not end the walk over
    // the list.
    handles.Anyadir(HandleMuerto());
    handles.Anyadir(tropas[2]->DarHandle());
    reserva.AnyadirHandles(handles, nullptr, 4);
    ASSERT_EQ(reserva.DarPares().DarNumElementos(), 1);
    EXPECT_EQ(reserva.DarPares().DarCabeza()->elemento.tropa, tropas[2]);
    EXPECT_EQ(reserva.DarPares().DarCabeza()->elemento.peso, 4.0f);
    EXPECT_EQ(reserva.DarGrupos().DarNumElementos(), 1);
}

// Sorting by value must reach the three views of the reserve: the full list of pairs, the clusters
// and each group's own list.
TEST_F(ReservaTropasTest, AFreeTroopSortsBeforeEveryValuedOne) {
    CReservaTropas reserva;
    const std::vector<CTropa*> tropas =
        Llenar(&reserva, {{false, {{5, 5, "SOLDADO", 3}, {6, 5, "SOLDADO", 1}}},
                          {true, {{7, 5, "SOLDADO", 0}}},
                          {false, {{8, 5, "SOLDADO", 1}}}});
    // Values in listing order are 3, 1, 0, 1. Sorted they give positions 2, 1, 3, 0: the two
    // troops of value 1 keep their listing order.
    reserva.Reordenar(true, true);

    EXPECT_EQ(Indices(reserva.DarPares(), tropas), (std::vector<int>{2, 1, 3, 0}));
    ASSERT_EQ(reserva.DarCumulos().DarNumElementos(), 1);
    EXPECT_EQ(Valores(*reserva.DarCumulos().DarCabeza()->elemento),
              (std::vector<float>{0, 1, 1, 3}));
    // The first group is still the one added first, although another holds the lowest value: its
    // troops are sorted inside it, the groups are not.
    EXPECT_EQ(Valores(reserva.DarGrupos().DarCabeza()->elemento->grupo.DarTropas()),
              (std::vector<float>{1, 3}));
    CLista<float> distintos;
    reserva.DarValoresOrdenados(&distintos);
    std::vector<float> vistos;
    for (const auto* nodo = distintos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        vistos.push_back(nodo->elemento);
    }
    // The value 1, held by two troops, is given once.
    EXPECT_EQ(vistos, (std::vector<float>{0, 1, 3}));
    CLista<int32_t> handles;
    reserva.DarTropas(&handles);
    ASSERT_EQ(handles.DarNumElementos(), 4);
    // The ids follow the sorted pairs, so the free troop's id leads.
    EXPECT_EQ(handles.DarCabeza()->elemento, tropas[2]->DarHandle());

    // End empties the groups and pairs as well as marking the reserve inactive.
    reserva.End();
    EXPECT_FALSE(reserva.EstaActiva());
    EXPECT_EQ(reserva.DarGrupos().DarNumElementos(), 0);
    EXPECT_EQ(reserva.DarPares().DarNumElementos(), 0);
}

// Runs SeleccionarTropas over one table. When a group holds the wanted type, the choice starts
// there; otherwise the value decides first and the distance to the point after it.
TEST_F(ReservaTropasTest, SelectionStartsFromTheBestGroupAndTakesCheapAndNearTroopsFirst) {
    struct Caso {
        const char* caso;
        std::vector<TGrupoCaso> grupos;
        TVector2D punto;
        const char* tipo;
        // Power to gather. Choosing stops once it is reached, except that a free group is taken
        // whole, and falls short when the troops run out.
        int32_t deseada;
        // Positions in the order of choice, which is compared too.
        std::vector<int> elegidas;
        int sinPotencia = -1;  // a troop whose soldiers are all down
    };
    // Cases three, five and six have no centurion, so no group is best for the wanted type. In
    // case three the tie at 25 goes to the holder listed later, B before A. In case four the
    // centurion opens although it costs 2, and its 100 is short of 200; then the soldier at value
    // 1 is taken before the one at value 2.
    const Caso casos[] = {
        {"a wanted power below the first troop's gives that one troop",
         {{false, {{10, 10, "SOLDADO", 1}, {11, 10, "CENTURIA", 1}}},
          {true, {{25, 25, "SOLDADO", 0}}}},
         {10, 12},
         "CENTURIA",
         50,
         {1}},
        {"the best group being the free troops, all of them are taken",
         {{true, {{10, 10, "CENTURIA", 0}, {11, 10, "SOLDADO", 0}, {25, 25, "SOLDADO", 0}}},
          {false, {{12, 10, "SOLDADO", 1}}}},
         {10, 12},
         "CENTURIA",
         1,
         {0, 1, 2}},
        {"holders at squared distances 25, 25 and 1 are walked C, B, A",
         {{false, {{10, 15, "SOLDADO", 1}}},
          {false, {{20, 15, "SOLDADO", 1}}},
          {false, {{15, 16, "SOLDADO", 1}}}},
         {15, 15},
         "CENTURIA",
         1000,
         {2, 1, 0}},
        {"after the first choice, the holder's cheapest troops",
         {{false, {{10, 10, "CENTURIA", 2}, {11, 10, "SOLDADO", 2}, {12, 10, "SOLDADO", 1}}}},
         {10, 12},
         "CENTURIA",
         200,
         {0, 2}},
        {"a far free group is taken whole at value 0 before a near holder's troops",
         {{false, {{10, 10, "SOLDADO", 1}}},
          {true, {{25, 25, "SOLDADO", 0}, {26, 25, "SOLDADO", 0}}}},
         {10, 12},
         "CENTURIA",
         150,
         {1, 2}},
        {"a troop without power is never added for its value",
         {{false, {{10, 10, "SOLDADO", 1}, {11, 10, "SOLDADO", 1}}}},
         {10, 12},
         "CENTURIA",
         1000,
         {1},
         0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CReservaTropas reserva;
        const std::vector<CTropa*> tropas = Llenar(&reserva, caso.grupos);
        if (caso.sinPotencia >= 0) {
            // The life is taken away after the fill, so the troop is still in the reserve and it
            // is the selection that has to pass over it.
            CTropa* tropa = tropas[size_t(caso.sinPotencia)];
            tropa->SumarVida(-tropa->DarVida());
            ASSERT_EQ(PotenciaTropa(tropa), 0);
        }
        // The result is the power really gathered, not the wanted one: it may exceed it, as when 1
        // is wanted and three free troops come, or stay below it.
        int32_t reunida = 0;
        for (int i : caso.elegidas) {
            reunida += PotenciaTropa(tropas[size_t(i)]);
        }
        CLista<TTropaPeso> elegidas;
        EXPECT_EQ(reserva.SeleccionarTropas(caso.tipo, caso.punto, caso.deseada, &elegidas),
                  reunida);
        EXPECT_EQ(Indices(elegidas, tropas), caso.elegidas);
    }
}

TEST_F(ReservaTropasTest, TheBestGroupWeighsItsDistanceByItsPositiveMean) {
    CReservaTropas reserva;
    // A near holder that prizes its centurion (mean 2: score 1 x 5) and a farther one that does
    // not (score 4).
    Llenar(&reserva, {{false, {{10, 11, "CENTURIA", 2}}}, {false, {{10, 12, "CENTURIA", 0}}}});
    const TVector2D punto = CrearVector2D(10, 10);
    // The lowest score wins. The score is the squared distance times (2 x mean + 1): 1 x 5 = 5 for
    // the near holder against 4 x 1 = 4 for the far one.
    const CGrupoReserva* mejor = reserva.ElegirMejorGrupo("CENTURIA", punto);
    ASSERT_NE(mejor, nullptr);
    // The result is the reserve's own group, not a copy, so it is compared by address and read
    // before the next fill.
    EXPECT_EQ(mejor, reserva.DarGrupos().DarCola()->elemento);
    // Neither group has a troop of this type, and then there is no best group.
    EXPECT_EQ(reserva.ElegirMejorGrupo("SOLDADO", punto), nullptr);

    Llenar(&reserva, {{false, {{10, 11, "SOLDADO", 2}}}, {true, {{10, 14, "SOLDADO", 0}}}});
    CLista<TCumuloDistancia> orden;
    reserva.OrdenarPorDistancia(&orden, punto);
    ASSERT_EQ(orden.DarNumElementos(), 1) << "within 7 of each other: one cluster";
    // Measured from the cluster's centre: the midpoint of (10, 11) and (10, 14) is (10, 12.5), 2.5
    // from the point, and 2.5 squared is 6.25.
    EXPECT_FLOAT_EQ(orden.DarCabeza()->elemento.distancia, 6.25f);
    // Troops of value 0 are left out of the mean: counting the free one would give 1.
    EXPECT_FLOAT_EQ(orden.DarCabeza()->elemento.media, 2.0f);

    Llenar(&reserva, {{false, {{10, 11, "SOLDADO", 2}}}, {true, {{10, 20, "SOLDADO", 0}}}});
    // The list still holds the cluster of the fill before; the call empties it first.
    reserva.OrdenarPorDistancia(&orden, punto);
    std::vector<float> distancias;
    for (const auto* nodo = orden.DarCabeza(); nodo; nodo = nodo->siguiente) {
        distancias.push_back(nodo->elemento.distancia);
    }
    // (2 x 2 + 1) x 1 = 5 before (2 x 0 + 1) x 100.
    EXPECT_EQ(distancias, (std::vector<float>{1, 100}));
    // The near cluster's value 2 puts it behind the far one: 5 x 16 = 80 against 1 x 49.
    Llenar(&reserva, {{false, {{10, 14, "SOLDADO", 2}}}, {true, {{10, 3, "SOLDADO", 0}}}});
    reserva.OrdenarPorDistancia(&orden, punto);
    distancias.clear();
    for (const auto* nodo = orden.DarCabeza(); nodo; nodo = nodo->siguiente) {
        distancias.push_back(nodo->elemento.distancia);
    }
    // The entry keeps the plain squared distance while the order comes from the weighted one, so
    // the distances need not rise along the list.
    EXPECT_EQ(distancias, (std::vector<float>{49, 16}));
}

TEST_F(ReservaTropasTest, TroopTypeGroupsAndNamedGroupsPickTheirTroops) {
    // Makes the unit type CENTURIA a member of the type group CENTURION; the searches below ask
    // for the group, not for the type.
    PonerEnGrupo("CENTURION", "CENTURIA");
    CReservaTropas reserva;
    const std::vector<CTropa*> tropas =
        Llenar(&reserva, {{true, {{10, 10, "CENTURIA", 0}, {11, 10, "SOLDADO", 0}}},
                          {false, {{20, 20, "CENTURIA", 1}, {13, 10, "CENTURIA", 1}}}});
    // Squared distances 11.25 and 11.25: the first of equals, in cluster order.
    EXPECT_EQ(reserva.BuscarTropaDeGrupo(&tiposTropa, "CENTURION", CrearVector2D(11.5f, 13)),
              tropas[0]);
    // Troop 2 at (20, 20) is at squared distance 2, far nearer than the rest.
    EXPECT_EQ(reserva.BuscarTropaDeGrupo(&tiposTropa, "CENTURION", CrearVector2D(19, 19)),
              tropas[2]);
    EXPECT_EQ(reserva.BuscarTropaDeGrupo(&tiposTropa, "ARQUERO", CrearVector2D(10, 10)), nullptr);

    CLista<TTropaPeso> pares;
    reserva.DarTropasDeGrupo(&pares, &tiposTropa, "CENTURION");
    // Troop 3 stands by troop 0 and shares its cluster, so it comes before troop 2, which was
    // listed earlier.
    EXPECT_EQ(Indices(pares, tropas), (std::vector<int>{0, 3, 2})) << "cluster by cluster";
    // The list passed in is emptied even when nothing matches.
    reserva.DarTropasDeGrupo(&pares, &tiposTropa, "ARQUERO");
    EXPECT_EQ(pares.DarNumElementos(), 0);

    // The reserve gets only names, so it finds the registry through the world it was given at
    // Init; the data must be in the world before the lookup.
    auto* datos = new CDatosIAMision;
    mundo.PonerDatosIA(datos);
    CRegistroGrupos& registro = datos->DarRegistroGrupos();
    ASSERT_TRUE(registro.AnyadirTropa(tropas[3]->DarHandle(), "Ala"));
    ASSERT_TRUE(registro.AnyadirTropa(tropas[1]->DarHandle(), "Ala"));
    // Troop 1 is in two of the groups asked for, to show that it is given once; troop 2 is in a
    // group that is not asked for.
    ASSERT_TRUE(registro.AnyadirTropa(tropas[1]->DarHandle(), "Flanco"));
    ASSERT_TRUE(registro.AnyadirTropa(tropas[2]->DarHandle(), "Reserva"));
    char ala[] = "Ala";
    char flanco[] = "Flanco";
    char nadie[] = "Nadie";
    CLista<char*> nombres;
    // A name without a group adds nothing and does not stop the search.
    nombres.Anyadir(nadie);
    nombres.Anyadir(flanco);
    nombres.Anyadir(ala);
    reserva.DarTropasDeGruposNombrados(&pares, nombres);
    EXPECT_EQ(Indices(pares, tropas), (std::vector<int>{1, 3})) << "each troop once";
}

TEST_F(ReservaTropasTest, TheManagerOffersItsFreeTroopsAndWhatItsObjectivesGiveUp) {
    CGestorTropasIA* gestor = estrategia->DarGestorTropas();
    ASSERT_NE(gestor, nullptr);
    // Troops in this named group are not to be offered, whether they are free or an objective
    // would give them up.
    estrategia->AnyadirGrupoNoLibre("Guardia");
    CRegistroGrupos guardia;
    // A free troop, a free guard, and the troops of a settled objective: one it gives up at
    // value 2, one it keeps, a guard and an ally's troop it would give up. A reinforcement
    // objective gives up its troop at value 1.
    CTropa* libre = TropaEn(5, 5);
    CTropa* guardiaLibre = TropaEn(6, 5);
    CTropa* cedida = TropaEn(15, 15);
    CTropa* retenida = TropaEn(16, 15);
    CTropa* guardiaCedida = TropaEn(17, 15);
    CTropa* aliada = NuevaTropa(etruria, 18, 15, 1);
    CTropa* refuerzo = TropaEn(25, 25);
    guardia.PonerTropaEnGrupo(guardiaLibre, "Guardia");
    guardia.PonerTropaEnGrupo(guardiaCedida, "Guardia");
    CObjetivoPrueba* asentado = Objetivo(estrategia);
    asentado->asentado = true;
    // What the objective would give up, with its values. The kept troop is missing here, which is
    // what keeps it out of the reserve.
    asentado->libres = {{cedida, 2}, {guardiaCedida, 1}, {aliada, 1}};
    CObjetivoPrueba* reforzar = Objetivo(estrategia, OBJETIVO_REFUERZO);
    reforzar->asentado = true;
    reforzar->libres = {{refuerzo, 1}};
    for (CTropa* tropa : {libre, guardiaLibre}) {
        // A null objective enters the troop with the manager as a free one.
        gestor->AsignarTropa(tropa->DarHandle(), nullptr, false);
    }
    for (CTropa* tropa : {cedida, retenida, guardiaCedida, aliada}) {
        gestor->AsignarTropa(tropa->DarHandle(), asentado, true);
    }
    gestor->AsignarTropa(refuerzo->DarHandle(), reforzar, true);
    // Makes sure that the ally's troop did get assigned, so its absence from the reserve comes
    // from the building and not from a failed assignment.
    ASSERT_EQ(gestor->DarObjetivoDeTropa(aliada->DarHandle()), asentado);

    struct Caso {
        const char* caso;
        // Objective types whose troops are left out; null leaves out none.
        const std::vector<int32_t>* excluidos;
        std::vector<CTropa*> tropas;
        std::vector<float> valores;
        // One holder per group, null for the free troops.
        std::vector<CObjetivo*> titulares;
    };
    // The free troops have no holder, so they are still offered with this list.
    const std::vector<int32_t> sinRefuerzos{OBJETIVO_REFUERZO, OBJETIVO_GESTION_LIBRES};
    const Caso casos[] = {
        {"every holder", nullptr, {libre, cedida, refuerzo}, {0, 2, 1},
         {nullptr, asentado, reforzar}},
        {"reinforcements left out", &sinRefuerzos, {libre, cedida}, {0, 2}, {nullptr, asentado}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CReservaTropas reserva;
        // The reserve comes in without Init: the manager starts it, fills it and groups it by
        // place. The pairs stay in filling order, free troops first, and are not sorted: the
        // values read 0, 2, 1.
        gestor->ConstruirReserva(&reserva, caso.excluidos);
        EXPECT_TRUE(reserva.EstaActiva());
        std::vector<CTropa*> tropas;
        for (const auto* nodo = reserva.DarPares().DarCabeza(); nodo; nodo = nodo->siguiente) {
            tropas.push_back(nodo->elemento.tropa);
        }
        EXPECT_EQ(tropas, caso.tropas);
        EXPECT_EQ(Valores(reserva.DarPares()), caso.valores);
        std::vector<CObjetivo*> titulares;
        for (const auto* nodo = reserva.DarGrupos().DarCabeza(); nodo; nodo = nodo->siguiente) {
            titulares.push_back(nodo->elemento->titular);
        }
        EXPECT_EQ(titulares, caso.titulares);
        EXPECT_FALSE(reserva.DarCumulos().DarCabeza() == nullptr) << "grouped by place";
    }
    // The reserve changes no assignment.
    EXPECT_EQ(gestor->DarObjetivoDeTropa(cedida->DarHandle()), asentado);
    // A free troop counts as assigned too, with no objective.
    EXPECT_TRUE(gestor->EstaAsignada(libre->DarHandle()));
}

}  // namespace
