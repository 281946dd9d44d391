// The planner's troop requests: the attack powers and the attack's troop choice, what each kind
// takes from the reserve, which requests count as the same, renewals of running objectives and
// the objectives each kind makes when executed.
#include "ai/strategies/Peticion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <memory>
#include <vector>

#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/Necesidades.h"
#include "ai/objectives/ObjetivoAtacarVariosFrentes.h"
#include "ai/objectives/ObjetivoAtacarZona2.h"
#include "ai/objectives/ObjetivoInterno.h"
#include "ai/objectives/ObjetivoRefuerzo.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/PeticionApoyo.h"
#include "ai/strategies/PeticionAtacarVariosFrentes.h"
#include "ai/strategies/PeticionAtacarZona.h"
#include "ai/strategies/PeticionConquistaPueblo.h"
#include "ai/strategies/PeticionExploracion.h"
#include "ai/strategies/PeticionRefuerzo.h"
#include "ai/strategies/ReservaTropas.h"
#include "ai/tactics/TacticaLanzarAtaque.h"
#include "map/BuscadorCasillas.h"
#include "tests/ai/EstrategiaPrueba.h"
#include "tests/ai/MapaInfluenciaPrueba.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/TropasIAPrueba.h"

namespace {

// A village far from everything of the cases: sector (8, 8).
constexpr TVector2D kPueblo{85.0f, 85.0f};

// Checks the planner's requests along their whole way: a reserve is filled with free troops, a
// request picks some of them by power, distance or role, requests are compared with each other,
// and executing one makes objectives. This fixture uses a bare brain with an influence map and one
// remembered village, and registers objectives by hand; the second fixture uses a full strategy,
// so that its troop manager really hands the troops over. The world, the brain and the reserve are
// shared by the helpers, and the reserve must be filled before a request is made from it.
class PeticionTest : public MapaInfluenciaPrueba {
protected:
    void SetUp() override {
        MapaInfluenciaPrueba::SetUp();
        // Objective numbering starts over, so the ids in a test do not depend on the tests run
        // before it.
        ReiniciarContadorObjetivos();
        pueblo = prueba::AnyadirPueblo(&mundo, kPueblo);
        ASSERT_NE(pueblo, nullptr);
        // Enough inhabitants to make the village a candidate for conquest; the candidate test
        // shows that 63 are too few.
        pueblo->PonerHabitantes(70);
        pueblo->PonerVista(roma->DarJugador(), kEstructuraVista, pueblo->DarVida());
        pueblo->ActualizarVistaJugador(roma->DarJugador());
        // The village and Rome's view of it are in place before the grid is built. The assertion
        // that follows makes sure the brain remembers the village, as several tests use that
        // element without checking it.
        ConstruirRejilla();
        ASSERT_NE(Elemento(), nullptr);
    }
    void TearDown() override {
        // The generators add plain pointers to this list and nobody else deletes them.
        for (CPeticion* peticion : candidatas) {
            delete peticion;
        }
        // A support hands its troops back as it goes, while the world stands.
        for (const auto& apoyo : apoyos) {
            // The brain's table holds a plain pointer, so the support is taken out of it before
            // being destroyed.
            cerebro.QuitarObjetivo(apoyo.get());
        }
        // Must come before the base TearDown: destroying the supports there, with the other
        // members, would be after the world has gone.
        apoyos.clear();
        MapaInfluenciaPrueba::TearDown();
    }

    // Looked up at each call instead of being kept, so the tests do not hold a pointer across
    // changes in the memory.
    CElementoMemoria* Elemento() { return cerebro.DarMemoria()->DarElemento(pueblo->DarHandle()); }

    // A one-soldier Roman troop of that power at (x, z).
    CTropa* Tropa(float x, float z, int32_t potencia, const char* tipo = "SOLDADO") {
        CTropa* tropa = NuevaTropa(roma, x, z, 1, tipo);
        if (tropa) {
            // Power is 100 for each soldier's 10 hit points.
            tropa->SumarVida(potencia / 10 - tropa->DarVida());
            EXPECT_EQ(PotenciaTropa(tropa), potencia);
        }
        return tropa;
    }
    // The troops as the free troops of a fresh reserve.
    void Llenar(const std::vector<CTropa*>& tropas) {
        // Starting the reserve again lets one test fill it several times, each time with just the
        // given troops.
        reserva.Init(&mundo);
        CLista<CTropa*> lista;
        for (CTropa* tropa : tropas) {
            lista.Anyadir(tropa);
        }
        reserva.AnyadirTropasLibres(lista, nullptr, 0.0f);
        // Closes the filling; the requests are made from the reserve after this step.
        ASSERT_TRUE(reserva.Terminar());
    }
    // Keeps the order of the troops, so comparing with a request's list also checks the order in
    // which it took them.
    static std::vector<int32_t> Handles(const std::vector<CTropa*>& tropas) {
        std::vector<int32_t> handles;
        for (const CTropa* tropa : tropas) {
            handles.push_back(tropa->DarHandle());
        }
        return handles;
    }
    // The objective on the brain, in its table, holding the troops.
    template <class T>
    T* Registrar(T* objetivo, const std::vector<CTropa*>& tropas) {
        // The fixture becomes the owner here; the brain's table receives the plain pointer.
        objetivos.emplace_back(objetivo);
        cerebro.AnyadirObjetivo(objetivo);
        for (const CTropa* tropa : tropas) {
            EXPECT_TRUE(objetivo->AnyadirTropa(tropa->DarHandle(), nullptr));
        }
        return objetivo;
    }
    // An objective of the kind as the factory initialises it.
    CObjetivo* Objetivo(int32_t tipo, const std::vector<CTropa*>& tropas = {}) {
        return Registrar(CrearObjetivoIniciado(tipo, &cerebro), tropas);
    }
    // A conquest of the fixture's village.
    CObjetivo* Conquista(const std::vector<CTropa*>& tropas = {}) {
        return Registrar(CrearConquistaPueblo(&cerebro, pueblo->DarHandle()), tropas);
    }
    // A reinforcement of nothing towards the point.
    CObjetivoRefuerzo* Refuerzo(float x, float z, const std::vector<CTropa*>& tropas) {
        const TPuntoRefuerzo punto{false, x, z, -1};
        return Registrar(CrearObjetivoClase<CObjetivoRefuerzo>(&cerebro, -1, punto, 0), tropas);
    }

    // An objective of the test kind on the brain, in its table.
    const CObjetivo* ObjetivoPrueba() {
        pruebas.push_back(std::make_unique<CObjetivoPrueba>());
        EXPECT_EQ(pruebas.back()->Init(&cerebro), 0);
        cerebro.AnyadirObjetivo(pruebas.back().get());
        return pruebas.back().get();
    }

    // A support objective on the brain, in its table, for the requester at the point, holding
    // the troops.
    CObjetivoInterno* Apoyo(const TVector2D& punto, int32_t idSolicitante,
                            const std::vector<CTropa*>& tropas) {
        // Kept apart from the other objectives because TearDown has to let go of the supports
        // early.
        apoyos.push_back(std::make_unique<CObjetivoInterno>());
        CObjetivoInterno* apoyo = apoyos.back().get();
        EXPECT_EQ(apoyo->Init(&cerebro, -1, idSolicitante, punto, false), 0);
        cerebro.AnyadirObjetivo(apoyo);
        for (const CTropa* tropa : tropas) {
            EXPECT_TRUE(apoyo->AnyadirTropa(tropa->DarHandle(), nullptr));
        }
        return apoyo;
    }

    CPueblo* pueblo = nullptr;
    CReservaTropas reserva;
    std::vector<CPeticion*> candidatas;
    std::vector<std::unique_ptr<CObjetivo>> objetivos;
    std::vector<std::unique_ptr<CObjetivoPrueba>> pruebas;
    std::vector<std::unique_ptr<CObjetivoInterno>> apoyos;
};

TEST_F(PeticionTest, AttackPowersAreTheAdvantagesOverTheRememberedEnemiesWithAFloor) {
    struct TCaso {
        int32_t recordada;
        float ventajaMinima;
        float ventajaDeseada;
        int32_t minima;
        int32_t deseada;
    };
    // In the first case 8000 x 1 falls below the floor of 10000 and is raised to it, while 8000 x
    // 2 = 16000 stands. With nothing remembered both powers are the floor. In the last case
    // 2000000000 x 1.5 does not fit in 32 bits, so the result stops at the largest value.
    const TCaso casos[] = {
        {8000, 1.0f, 2.0f, 10000, 16000},
        {0, 1.0f, 2.0f, 10000, 10000},
        {20000, 1.5f, 2.25f, 30000, 45000},
        {7001, 1.5f, 2.0f, 10501, 14002},  // truncated toward zero
        {2000000000, 1.5f, 2.0f, INT32_MAX, INT32_MAX},  // no overflow
    };
    TActitudIA* actitud = cerebro.DarActitud();
    actitud->potMinLanzarAtaque = 10000;
    for (const TCaso& caso : casos) {
        // Without this the remembered troops of the earlier cases would add to the power of the
        // present one.
        cerebro.DarMemoria()->DarTropasVistas().clear();
        Recordar(0, 0, caso.recordada, 0);
        actitud->ventajaMinimaAtaque = caso.ventajaMinima;
        actitud->ventajaDeseadaAtaque = caso.ventajaDeseada;
        int32_t minima = 0;
        int32_t deseada = 0;
        CalcularPotenciasAtaque(&cerebro, &minima, &deseada);
        EXPECT_EQ(minima, caso.minima) << caso.recordada;
        EXPECT_EQ(deseada, caso.deseada) << caso.recordada;
    }
}

TEST_F(PeticionTest, AnAttackTakesTheTroopsNearestTheWeakestSectorUpToTheDesiredPower) {
    // The enemy holds sector (0, 0) so strongly that it stays the lowest; the advantages give
    // 10000 and 16000.
    Recordar(0, 0, 100000, 0);
    cerebro.DarActitud()->potMinLanzarAtaque = 10000;
    // A tenth of 100000 gives the minimum of 10000, and 0.16 of it the desired 16000. Such small
    // advantages let the enemy be strong on the map while the troops needed stay few.
    cerebro.DarActitud()->ventajaMinimaAtaque = 0.1f;
    cerebro.DarActitud()->ventajaDeseadaAtaque = 0.16f;
    ASSERT_NE(cerebro.DarMapaInfluencia(), nullptr);
    TCasilla celda{};
    // The troops are placed around the centre of the lowest cell, the point from which the request
    // measures how near they are.
    cerebro.DarMapaInfluencia()->DarMinimo(&celda);
    const TVector2D centro = CentroCasilla(celda);

    struct TCaso {
        std::vector<int32_t> potencias;  // at 1, 5, 10, 20 and 30 cells from the centre
        bool hecha;
        std::vector<int> tomadas;  // indices into potencias
    };
    // First case: 7000 + 5000 = 12000 is still short of 16000, the next 6000 brings it to 18000
    // and the taking stops, so the troop at 30 cells stays. The troop of power 10 is passed over
    // although it is the nearest. In the second case the whole reserve adds up to 30, far below
    // the minimum, and there is no request.
    const TCaso casos[] = {
        {{10, 7000, 5000, 6000, 4000}, true, {1, 2, 3}},
        {{10, 10, 10}, false, {}},
    };
    const float distancias[] = {1.0f, 5.0f, 10.0f, 20.0f, 30.0f};
    for (const TCaso& caso : casos) {
        std::vector<CTropa*> tropas;
        for (size_t i = 0; i < caso.potencias.size(); ++i) {
            tropas.push_back(Tropa(centro.x + distancias[i], centro.z, caso.potencias[i]));
        }
        Llenar(tropas);
        CPeticionAtacarZona peticion;
        ASSERT_EQ(peticion.Init(&cerebro, &reserva) == 0, caso.hecha) << caso.potencias.size();
        std::vector<int32_t> esperadas;
        for (int i : caso.tomadas) {
            esperadas.push_back(tropas[size_t(i)]->DarHandle());
        }
        if (caso.hecha) {
            EXPECT_EQ(peticion.DarTropas(), esperadas);
        }
        for (CTropa* tropa : tropas) {
            // The next case must find just its own troops on the map.
            mundo.DestruirTropa(tropa);
        }
    }
}

TEST_F(PeticionTest, ReinforcementsTakeTheKindsTheirBitsNameFirst) {
    CDefinicionesTropaPrueba::Unidad("EXPLORA", "INFANTERIA_LIGERA", -1, "CUADRO");
    // The role bits of a reinforcement are matched here through these type groups; the exploration
    // test at the end marks its unit with a flag instead.
    PonerEnGrupo("EXPLORADOR", "EXPLORA");
    PonerEnGrupo("CENTURION", "CENTURIA");
    const CObjetivo* reforzado = ObjetivoPrueba();
    TPuntoRefuerzo punto;
    punto.x = 20.0f;
    punto.z = 20.0f;

    // An explorer is wanted: the one of fewest soldiers, and nothing else however much power.
    CTropa* grande = NuevaTropa(roma, 22.0f, 20.0f, 9, "EXPLORA");
    CTropa* pequenyo = NuevaTropa(roma, 30.0f, 20.0f, 5, "EXPLORA");
    // Guards the premise of the case: the sizes asked for must really give troops of different
    // strength.
    ASSERT_LT(pequenyo->DarUnidades().DarNumElementos(), grande->DarUnidades().DarNumElementos());
    CTropa* soldado = Tropa(21.0f, 20.0f, 5000);
    Llenar({grande, pequenyo, soldado});
    CPeticionRefuerzo explorador;
    // The maximum of 100000 leaves plenty of room for the soldier of power 5000, yet the request
    // ends with one troop in one group.
    ASSERT_EQ(explorador.Init(&reserva, punto, ROL_EXPLORADOR, 0, 100000, reforzado->DarId(),
                              &cerebro),
              0);
    EXPECT_EQ(explorador.DarTropas(), Handles({pequenyo}));
    EXPECT_EQ(explorador.DarGrupos().size(), 1u);

    // A centurion is wanted and there is none: no request, though the power would do.
    Llenar({soldado});
    CPeticionRefuerzo centurion;
    // The soldier's 5000 is well over the minimum of 100, so the refusal can come from the missing
    // centurion alone.
    EXPECT_EQ(centurion.Init(&reserva, punto, ROL_CENTURION, 100, 1000, reforzado->DarId(),
                             &cerebro),
              1);
    EXPECT_FALSE(centurion.EstaActiva());

    // Without bits the near clusters go up to the maximum; short of the minimum is no request.
    CPeticionRefuerzo cumulos;
    // The maximum of 1000 is not a limit for a single cluster: the soldier's 5000 is taken whole.
    // It tells when to stop adding more.
    ASSERT_EQ(cumulos.Init(&reserva, punto, 0, 100, 1000, reforzado->DarId(), &cerebro), 0);
    EXPECT_EQ(cumulos.DarTropas(), Handles({soldado}));
    CPeticionRefuerzo corto;
    // The reserve offers 5000 and the minimum is 6000.
    EXPECT_EQ(corto.Init(&reserva, punto, 0, 6000, 9000, reforzado->DarId(), &cerebro), 1);

    // The centurion taken for its bit is not taken again with its cluster.
    CTropa* jefe = Tropa(20.0f, 21.0f, 100, "CENTURIA");
    Llenar({soldado, jefe});
    CPeticionRefuerzo conJefe;
    // The centurion's 100 leaves the request far below its maximum, so the clusters are gone
    // through next and add the soldier.
    ASSERT_EQ(conJefe.Init(&reserva, punto, ROL_CENTURION, 100, 100000, reforzado->DarId(),
                           &cerebro),
              0);
    // Troops taken for a role come before those taken with the clusters.
    EXPECT_EQ(conJefe.DarTropas().front(), jefe->DarHandle());
    EXPECT_EQ(std::count(conJefe.DarTropas().begin(), conJefe.DarTropas().end(),
                         jefe->DarHandle()),
              1);
    EXPECT_EQ(conJefe.DarTropas().size(), 2u);
}

TEST_F(PeticionTest, AConquestForAnotherCivilizationAsksAtMost10000) {
    // 20000 remembered near the village: an own conquest needs 30000.
    TInfoTropaVista info;
    // No troop in the world has this id: the enemy exists in the brain's memory alone, and that is
    // what the request weighs.
    info.id = 777;
    info.potencia = 20000;
    info.posicion = CrearVector2D(kPueblo.x - 10.0f, kPueblo.z);
    cerebro.DarMemoria()->DarTropasVistas().push_back(info);
    // Its 12000 lies between the two minimums, 10000 and 30000, so the same troop is too weak for
    // the own conquest and enough for the one that serves another civilization.
    CTropa* tropa = Tropa(70.0f, 85.0f, 12000, "CENTURIA");
    Llenar({tropa});

    CPeticionConquistaPueblo propia;
    EXPECT_EQ(propia.Init(&reserva, Elemento(), &cerebro, false, -1), 1);
    CPeticionConquistaPueblo servida;
    ASSERT_EQ(servida.Init(&reserva, Elemento(), &cerebro, true, etruria->DarIndice()), 0);
    EXPECT_EQ(servida.DarPotenciaMinima(), 10000);
    EXPECT_EQ(servida.DarTropas(), Handles({tropa}));
    EXPECT_GE(servida.DarValor(), 0.0f);

    // Executed, it makes the conquest of that village with the troops.
    std::vector<CObjetivo*> hechos;
    servida.Ejecutar(&hechos);
    ASSERT_EQ(hechos.size(), 1u);
    // The objective made has no other owner in this test, since it was not given to the brain's
    // table or to a strategy.
    std::unique_ptr<CObjetivo> conquista(hechos[0]);
    EXPECT_EQ(conquista->GetTipo(), OBJETIVO_CONQUISTA_PUEBLO2);
    EXPECT_EQ(conquista->DarIdPueblo(), pueblo->DarHandle());
    EXPECT_EQ(conquista->DarTropas(), Handles({tropa}));
}

TEST_F(PeticionTest, RenewalsAndCandidatesAskingTheSameAreNotAddedTwice) {
    // Strong enough to cover the minimum, so that the generator does make a candidate.
    CTropa* tropa = Tropa(80.0f, 85.0f, 40000, "CENTURIA");
    Llenar({tropa});
    ASSERT_TRUE(EsPuebloCandidato(&cerebro, Elemento()));
    GenerarPeticionConquista(&reserva, &cerebro, &candidatas);
    ASSERT_EQ(candidatas.size(), 1u);

    // A running conquest of the same village renews it: refused as equal to the candidate.
    CObjetivo* conquista = Conquista({tropa});
    // A request can also be built back from a running objective. It then carries that objective's
    // id and the mark of coming from an existing one.
    std::unique_ptr<CPeticion> renovacion(CrearPeticionPorObjetivo(conquista, &cerebro));
    ASSERT_NE(renovacion, nullptr);
    EXPECT_TRUE(renovacion->DarDeObjetivoExistente());
    EXPECT_EQ(renovacion->DarIdObjetivo(), conquista->DarId());
    CPeticion* igual = nullptr;
    // On refusal the list does not keep the request, which stays with the caller, and the third
    // argument receives the candidate it equals.
    EXPECT_FALSE(AnyadirPeticionUnica(&candidatas, renovacion.get(), &igual));
    EXPECT_EQ(igual, candidatas[0]);

    // Two equal support needs make one candidate.
    for (int i = 0; i < 2; ++i) {
        CNecesidadApoyo apoyo;
        ASSERT_EQ(apoyo.Init(&cerebro, false, -1, 3, CrearVector2D(80.0f, 80.0f), 30.0f, 100,
                             1000, false, true),
                  0);
        // True for the first need and false for the second: the result tells whether a candidate
        // was added.
        EXPECT_EQ(apoyo.CrearPeticion(&candidatas, &reserva), i == 0) << i;
    }
    // The conquest plus one support; neither the renewal nor the second need left anything in the
    // list.
    EXPECT_EQ(candidatas.size(), 2u);
    EXPECT_EQ(candidatas[1]->GetTipo(), OBJETIVO_APOYO);

    // Kinds without a renewal make none.
    EXPECT_EQ(CrearPeticionPorObjetivo(Objetivo(OBJETIVO_EXPLORACION), &cerebro), nullptr);
}

TEST_F(PeticionTest, AVillageIsACandidateWhenInhabitedAndNobodyFriendlyIsTakingIt) {
    struct TCaso {
        const char* nombre;
        int32_t habitantes;
        int32_t aliadasHacia;  // allied human troops heading for the village
        bool reclamado;        // an own conquest claims it
        bool candidato;
    };
    // The allied limit lies between the third and fourth cases: three troops are tolerated, four
    // mean that the ally is taking the village. The claimed case has no allies, so the own claim
    // is enough to rule it out.
    const TCaso casos[] = {
        {"70 inhabitants", 70, 0, false, true},
        {"63 inhabitants", 63, 0, false, false},
        {"three allied troops", 70, 3, false, true},
        {"four allied troops", 70, 4, false, false},
        {"claimed", 70, 0, true, false},
    };
    for (const TCaso& caso : casos) {
        pueblo->PonerHabitantes(caso.habitantes);
        // The village is judged by what Rome has seen, so the new number of inhabitants must reach
        // the player's view first.
        pueblo->ActualizarVistaJugador(roma->DarJugador());
        std::vector<CTropa*> aliadas;
        for (int i = 0; i < caso.aliadasHacia; ++i) {
            aliadas.push_back(NuevaTropa(etruria, kPueblo.x - 5.0f + float(i), kPueblo.z - 5.0f));
        }
        CObjetivo* conquista = caso.reclamado ? Conquista() : nullptr;
        if (conquista) {
            // Started before the checks and ended after them, so the claim is in force just for
            // its own case.
            conquista->Comenzar();
        }
        // Checked apart from the candidate test: in the claimed case this must be false while the
        // village is still no candidate.
        EXPECT_EQ(AliadoConquistaPueblo(&cerebro, Elemento()), caso.aliadasHacia > 3)
            << caso.nombre;
        EXPECT_EQ(EsPuebloCandidato(&cerebro, Elemento()), caso.candidato) << caso.nombre;
        if (conquista) {
            conquista->End();
        }
        // Otherwise the three allies of one case would be added to the four of the next.
        for (CTropa* tropa : aliadas) {
            mundo.DestruirTropa(tropa);
        }
    }
}

TEST_F(PeticionTest, TheEqualityOfEachKind) {
    CTropa* tropa = Tropa(20.0f, 20.0f, 1000);
    struct TCaso {
        const char* nombre;
        TVector2D puntoA;
        TVector2D puntoB;
        int32_t asociadoB;
        bool igual;
    };
    // The distance is compared strictly: supports 9.9 apart are the same request and those exactly
    // 10 apart are not. The last case has the same point but another requester, which is enough to
    // tell them apart.
    const TCaso casos[] = {
        {"same point", {20.0f, 20.0f}, {20.0f, 20.0f}, 0, true},
        {"support 9.9 apart", {20.0f, 20.0f}, {29.9f, 20.0f}, 0, true},
        {"10 apart", {20.0f, 20.0f}, {30.0f, 20.0f}, 0, false},
        {"another requester", {20.0f, 20.0f}, {20.0f, 20.0f}, 1, false},
    };
    for (const TCaso& caso : casos) {
        // Both objectives hold the same troop in every case, so the point and the requester are
        // what the results depend on.
        CObjetivoInterno* a = Apoyo(caso.puntoA, 0, {tropa});
        CObjetivoInterno* b = Apoyo(caso.puntoB, caso.asociadoB, {tropa});
        std::unique_ptr<CPeticion> pa(CrearPeticionPorObjetivo(a, &cerebro));
        std::unique_ptr<CPeticion> pb(CrearPeticionPorObjetivo(b, &cerebro));
        ASSERT_TRUE(pa && pb);
        EXPECT_EQ(pa->EsIgual(*pb), caso.igual) << caso.nombre;
    }

    // Reinforcements: points closer than 1.
    CObjetivoRefuerzo* r1 = Refuerzo(20.0f, 20.0f, {tropa});
    CObjetivoRefuerzo* r2 = Refuerzo(20.9f, 20.0f, {tropa});
    // Exactly 1 from the first point, which already counts as a different request; 0.9 does not.
    CObjetivoRefuerzo* r3 = Refuerzo(21.0f, 20.0f, {tropa});
    std::unique_ptr<CPeticion> p1(CrearPeticionPorObjetivo(r1, &cerebro));
    std::unique_ptr<CPeticion> p2(CrearPeticionPorObjetivo(r2, &cerebro));
    std::unique_ptr<CPeticion> p3(CrearPeticionPorObjetivo(r3, &cerebro));
    EXPECT_TRUE(p1->EsIgual(*p2));
    EXPECT_FALSE(p1->EsIgual(*p3));
    // A support at the very same point is still another kind of request, so kinds are told apart
    // before places.
    EXPECT_FALSE(p1->EsIgual(*std::unique_ptr<CPeticion>(
        CrearPeticionPorObjetivo(Apoyo(CrearVector2D(20.0f, 20.0f), -1, {tropa}), &cerebro))));

    // Exploration and zone attack: one of each kind at most.
    CPeticionExploracion e1;
    CPeticionExploracion e2;
    ASSERT_EQ(e1.Init(&cerebro, {tropa->DarHandle()}), 0);
    // An exploration without troops is accepted, and it equals one that has a troop: the troops
    // play no part in the comparison.
    ASSERT_EQ(e2.Init(&cerebro, {}), 0);
    EXPECT_TRUE(e1.EsIgual(e2));
    std::unique_ptr<CPeticion> ataque(
        CrearPeticionPorObjetivo(
        Registrar(CrearObjetivoIniciado(OBJETIVO_ATACAR_ZONA2, &cerebro), {tropa}), &cerebro));
    EXPECT_FALSE(e1.EsIgual(*ataque));

    // Attacks on several fronts: equal when the targets share a troop.
    CTropa* e = NuevaTropa(galia, 5.0f, 5.0f);
    CTropa* f = NuevaTropa(galia, 6.0f, 5.0f);
    CTropa* g = NuevaTropa(galia, 7.0f, 5.0f);
    Llenar({tropa});
    // Builds a request that differs from the others in its targets alone. The minimum power is 0,
    // so the one troop in the reserve is enough.
    const auto frentes = [&](std::vector<int32_t> objetivos) {
        auto peticion = std::make_unique<CPeticionAtacarVariosFrentes>();
        EXPECT_EQ(peticion->Init(&cerebro, &reserva, 0, 1, 0, 5000, 10000.0f,
                                 CrearVector2D(20.0f, 20.0f), &objetivos),
                  0);
        return peticion;
    };
    const auto ef = frentes({e->DarHandle(), f->DarHandle()});
    // The lists share f though they differ in the other target, and one common troop makes them
    // equal. With g alone there is none.
    EXPECT_TRUE(ef->EsIgual(*frentes({g->DarHandle(), f->DarHandle()})));
    EXPECT_FALSE(ef->EsIgual(*frentes({g->DarHandle()})));
}

TEST_F(PeticionTest, ASupportWhoseTroopsAreAllDeadScoresZero) {
    CTropa* viva = Tropa(20.0f, 20.0f, 1000);
    CTropa* muerta = Tropa(25.0f, 20.0f, 1000);
    CObjetivoInterno* conViva = Apoyo(CrearVector2D(30.0f, 20.0f), -1, {viva});
    CObjetivoInterno* conMuerta = Apoyo(CrearVector2D(30.0f, 20.0f), -1, {muerta});
    // Destroyed after it joined the support, so the objective still lists a handle that no longer
    // leads to a troop.
    mundo.DestruirTropa(muerta);

    std::unique_ptr<CPeticion> a(CrearPeticionPorObjetivo(conViva, &cerebro));
    std::unique_ptr<CPeticion> b(CrearPeticionPorObjetivo(conMuerta, &cerebro));
    // Dead troops do not prevent the renewal from being made; they show in its score.
    ASSERT_TRUE(a && b);
    EXPECT_GT(static_cast<CPeticionApoyo&>(*a).DarValor(), 0.0f);
    // Both supports are for the same point, so the difference in score comes from the troops
    // alone.
    EXPECT_EQ(static_cast<CPeticionApoyo&>(*b).DarValor(), 0.0f);
    // With no troops there is no nearest one, and the largest float stands for that; code that
    // divides by or compares this distance must expect it.
    EXPECT_EQ(DistanciaTropasAPunto(&cerebro, {}, CrearVector2D(1.0f, 1.0f)), FLT_MAX);
}

}  // namespace

namespace {

// Requests executed by a Roman strategy whose troop manager hands the troops over: the kind of
// each objective made, its troops and the troop manager's record of them.
class PeticionEjecutarTest : public EstrategiaPrueba {
protected:
    void SetUp() override {
        EstrategiaPrueba::SetUp();
        estrategia = Estrategia(roma);
        // The brain belongs to the strategy here, so objectives given to the strategy and troops
        // freed through the brain's manager refer to the same records.
        cerebro = estrategia->DarCerebro();
        for (float x : {5.0f, 7.0f, 9.0f}) {
            tropas.push_back(NuevaTropa(roma, x, 5.0f));
        }
        reserva.Init(&mundo);
        CLista<CTropa*> lista;
        for (CTropa* tropa : tropas) {
            lista.Anyadir(tropa);
        }
        reserva.AnyadirTropasLibres(lista, nullptr, 0.0f);
        ASSERT_TRUE(reserva.Terminar());
    }
    void TearDown() override {
        // The reserve was filled from the world, so it is ended while the world still stands.
        reserva.End();
        EstrategiaPrueba::TearDown();
    }

    // Executes the request on the troops set free; every objective it makes joins the strategy
    // (which deletes them).
    std::vector<CObjetivo*> Ejecutar(CPeticion* peticion) {
        for (const CTropa* tropa : tropas) {
            // The kinds are run one after another on the same three troops, which the objective
            // made before may still hold.
            cerebro->DarGestorTropas()->LiberarTropa(tropa->DarHandle(), true);
        }
        // The list starts with a null element on purpose. Ejecutar has to empty it before adding
        // its own, or the tests would count one objective too many.
        std::vector<CObjetivo*> hechos{nullptr};
        peticion->Ejecutar(&hechos);
        for (CObjetivo* objetivo : hechos) {
            // From here on the strategy owns the objectives, so the tests must not delete what
            // they get back.
            estrategia->AnyadirObjetivo(objetivo, true);
        }
        return hechos;
    }
    std::vector<int32_t> Handles() const {
        std::vector<int32_t> handles;
        for (const CTropa* tropa : tropas) {
            handles.push_back(tropa->DarHandle());
        }
        return handles;
    }
    bool TodasDe(const CObjetivo* objetivo) const {
        for (const CTropa* tropa : tropas) {
            // Asks the troop manager and not the objective, so the tests see that both records
            // agree on who holds each troop.
            if (cerebro->DarGestorTropas()->DarObjetivoDeTropa(tropa->DarHandle()) != objetivo) {
                return false;
            }
        }
        return true;
    }

    CEstrategia* estrategia = nullptr;
    CCerebroIA* cerebro = nullptr;
    std::vector<CTropa*> tropas;
    CReservaTropas reserva;
};

TEST_F(PeticionEjecutarTest, EachKindMakesItsObjectiveWithTheTroops) {
    CPeticionExploracion exploracion;
    // Exploration takes the handles it is given, without going through the reserve.
    ASSERT_EQ(exploracion.Init(cerebro, Handles()), 0);
    std::vector<CObjetivo*> hechos = Ejecutar(&exploracion);
    ASSERT_EQ(hechos.size(), 1u);
    EXPECT_EQ(hechos[0]->GetTipo(), OBJETIVO_EXPLORACION);
    EXPECT_EQ(hechos[0]->DarTropas(), Handles());
    EXPECT_TRUE(TodasDe(hechos[0]));

    // A zone attack with the troops of that objective.
    CPeticionAtacarZona zona;
    // This form takes its troops from an existing objective, here the exploration just made.
    ASSERT_EQ(zona.Init(hechos[0], cerebro), 0);
    hechos = Ejecutar(&zona);
    ASSERT_EQ(hechos.size(), 1u);
    EXPECT_EQ(hechos[0]->GetTipo(), OBJETIVO_ATACAR_ZONA2);
    EXPECT_TRUE(TodasDe(hechos[0]));
    // It attacks by the influence map with those troops once the strategy starts it.
    const CTacticaLanzarAtaque* tactica =
        static_cast<CObjetivoAtacarZona2*>(hechos[0])->DarTactica();
    ASSERT_NE(tactica, nullptr);
    EXPECT_EQ(tactica->DarVariante(), VARIANTE_LANZAR_MAPA_INFLUENCIA);
    EXPECT_EQ(size_t(tactica->DarGrupo().NumTropas()), Handles().size());
    // Preparing comes before starting, here and for the reinforcements below; the desired power is
    // read after both.
    hechos[0]->Preparar();
    hechos[0]->Comenzar();
    EXPECT_GT(hechos[0]->PotenciaDeseada(), 0);

    // A reinforcement: one objective for each cluster taken, none once the target is gone.
    CObjetivo* reforzado = Objetivo(estrategia);
    TPuntoRefuerzo punto;
    punto.x = 6.0f;
    punto.z = 5.0f;
    CPeticionRefuerzo refuerzo;
    // The reserve still lists the three troops from SetUp, whatever the objectives above did with
    // them.
    ASSERT_EQ(refuerzo.Init(&reserva, punto, 0, 100, 100000, reforzado->DarId(), cerebro), 0);
    hechos = Ejecutar(&refuerzo);
    ASSERT_EQ(hechos.size(), refuerzo.DarGrupos().size());
    std::vector<int32_t> registrados;
    for (CObjetivo* objetivo : hechos) {
        ASSERT_EQ(objetivo->GetTipo(), OBJETIVO_REFUERZO);
        const auto* nuevo = static_cast<CObjetivoRefuerzo*>(objetivo);
        EXPECT_EQ(nuevo->DarIdObjetivoReforzado(), reforzado->DarId());
        EXPECT_EQ(nuevo->DarDestino().x, 6.0f);
        registrados.push_back(objetivo->DarId());
        // Started, its group heads for the point.
        objetivo->Preparar();
        objetivo->Comenzar();
        EXPECT_EQ(nuevo->DarGrupo()->DarTipoAccion(), ACCION_BATALLON_MOVER);
    }
    // The reinforced objective keeps the ids of its reinforcements in the order in which they were
    // made.
    EXPECT_EQ(reforzado->DarRefuerzos(), registrados);
    std::vector<int32_t> repartidas;
    for (const CObjetivo* objetivo : hechos) {
        repartidas.insert(repartidas.end(), objetivo->DarTropas().begin(),
                          objetivo->DarTropas().end());
    }
    // Joining the troops of all the objectives gives the request's own list again: none is lost,
    // none is repeated and the order holds.
    EXPECT_EQ(repartidas, refuerzo.DarTropas());
    // The same request ran a moment ago, so the target is looked up at execution, not just when
    // the request is made.
    estrategia->QuitarObjetivo(reforzado);
    EXPECT_TRUE(Ejecutar(&refuerzo).empty());

    // A support takes the troops by force.
    CPeticionApoyo apoyo;
    // The reserve's three troops stay far below the maximum of 100000, so all of them are taken.
    ASSERT_EQ(apoyo.Init(cerebro, false, -1, &reserva, -1, CrearVector2D(6.0f, 5.0f), 20.0f, 100,
                         100000, false, false),
              0);
    hechos = Ejecutar(&apoyo);
    ASSERT_EQ(hechos.size(), 1u);
    EXPECT_EQ(hechos[0]->GetTipo(), OBJETIVO_APOYO);
    EXPECT_EQ(hechos[0]->DarTropas(), Handles());
    EXPECT_TRUE(TodasDe(hechos[0]));

    // An attack on several fronts needs its requester.
    CObjetivo* solicitante = Objetivo(estrategia);
    const std::vector<int32_t> enemigas{NuevaTropa(galia, 20.0f, 20.0f)->DarHandle()};
    CPeticionAtacarVariosFrentes frentes;
    // The requester's id must lead to a live objective when the request is executed; being valid
    // at Init is not enough, as the last check of this test shows.
    ASSERT_EQ(frentes.Init(cerebro, &reserva, solicitante->DarId(), 7, 100, 100000, 400.0f,
                           CrearVector2D(6.0f, 5.0f), &enemigas),
              0);
    hechos = Ejecutar(&frentes);
    ASSERT_EQ(hechos.size(), 1u);
    EXPECT_EQ(hechos[0]->GetTipo(), OBJETIVO_ATACAR_VARIOS_FRENTES);
    const CLista<int32_t>& objetivos =
        static_cast<CObjetivoAtacarVariosFrentes*>(hechos[0])->DarObjetivos();
    ASSERT_EQ(objetivos.DarNumElementos(), 1);
    EXPECT_EQ(objetivos.DarCabeza()->elemento, enemigas[0]);
    estrategia->QuitarObjetivo(solicitante);
    EXPECT_TRUE(Ejecutar(&frentes).empty());
}

}  // namespace

namespace {

TEST_F(PeticionEjecutarTest, APrioritySupportTakesOnlyWhatObjectivesCanSpare) {
    // The reserve's free troops stand by the point; an objective holds a troop farther away.
    CObjetivoPrueba* objetivo = Objetivo(estrategia);
    CTropa* lejana = NuevaTropa(roma, 20.0f, 5.0f);
    // The troop belongs to the objective and was never in the reserve, so the support can get it
    // from the objective alone.
    ASSERT_TRUE(objetivo->AnyadirTropa(lejana->DarHandle(), nullptr));
    for (const bool combatiendo : {false, true}) {
        // The same objective is tried at peace and in combat; nothing else changes between the two
        // rounds.
        objetivo->combatiendo = combatiendo;
        CPeticionApoyo apoyo;
        const int resultado = apoyo.Init(cerebro, false, -1, &reserva, -1,
                                         CrearVector2D(6.0f, 5.0f), 30.0f, 100, 100000, true,
                                         false);
        if (combatiendo) {
            EXPECT_EQ(resultado, 1) << "a fighting objective spares nothing";
        } else {
            ASSERT_EQ(resultado, 0);
            // The three free troops stand within 3 cells of the point and the one taken is 14
            // away, so distance has no say here: the free troops are not used at all.
            EXPECT_EQ(apoyo.DarTropas(), std::vector<int32_t>{lejana->DarHandle()});
        }
    }
}

}  // namespace

namespace {

TEST_F(PeticionEjecutarTest, ExplorationTakesEveryExplorerWhileNoExplorationRuns) {
    std::vector<CPeticion*> candidatas;
    // The three troops from SetUp are in the reserve, but none is an explorer, so no candidate
    // appears.
    GenerarPeticionExploracion(&reserva, cerebro, &candidatas);
    EXPECT_TRUE(candidatas.empty()) << "no explorer";

    TDefUnidad* explora = CDefinicionesTropaPrueba::Unidad("EXPLORA", "INFANTERIA_LIGERA", -1,
                                                           "CUADRO");
    // The flag goes on the definition before the troop is made from it.
    explora->flags |= FLAG_EXPLORADOR;
    CTropa* explorador = NuevaTropa(roma, 12.0f, 5.0f, 4, "EXPLORA");
    // The filling done by SetUp does not know the new troop, so the reserve is started again.
    reserva.Init(&mundo);
    CLista<CTropa*> lista;
    // An ordinary troop beside the explorer, to show that the request leaves it out.
    lista.Anyadir(tropas[0]);
    lista.Anyadir(explorador);
    reserva.AnyadirTropasLibres(lista, nullptr, 0.0f);
    ASSERT_TRUE(reserva.Terminar());
    GenerarPeticionExploracion(&reserva, cerebro, &candidatas);
    ASSERT_EQ(candidatas.size(), 1u);
    EXPECT_EQ(candidatas[0]->DarTropas(), std::vector<int32_t>{explorador->DarHandle()});
    // The candidate belongs to the test. It is deleted and the list emptied, so the last check
    // sees just what the next call adds.
    delete candidatas[0];
    candidatas.clear();

    Objetivo(estrategia, OBJETIVO_EXPLORACION);
    // The reserve has not changed and the explorer is still in it, so the running exploration is
    // what prevents a second request.
    GenerarPeticionExploracion(&reserva, cerebro, &candidatas);
    EXPECT_TRUE(candidatas.empty()) << "an exploration runs";
}

}  // namespace
