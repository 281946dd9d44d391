// The free-troop management objective: troops gathered into waiting groups and loners at the
// start, arrivals joining the nearest waiting troop, leavers making their group again, the
// troops it offers, and its record.
#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "ai/objectives/ObjetivoGestionLibres.h"
#include "base/Geometria.h"
#include "tests/ai/ObjetivosBatallonPrueba.h"
#include "troops/Tropa.h"

namespace {

// Checks how free troops are sorted into waiting groups and loners, and how that sorting changes
// as troops come and go. Troops handed over before Preparar are only held; Preparar and Comenzar
// gather them by distance, and from then on an arrival is placed at once and a departure rebuilds
// the group it left. Empezada runs that order of calls, while Miembros and Libres turn the results
// into vectors that the tests compare in order. The last test takes the same state through a save
// record, whole and cut short.
class ObjetivoGestionLibresTest : public ObjetivosBatallonPrueba {
protected:
    CObjetivoGestionLibres* Nueva() {
        auto* objetivo = new CObjetivoGestionLibres;
        EXPECT_EQ(objetivo->Init(cerebro), 0);
        return Registrar(objetivo);
    }
    // The objective holding the troops, prepared and started.
    CObjetivoGestionLibres* Empezada(std::initializer_list<CTropa*> tropas) {
        CObjetivoGestionLibres* objetivo = Nueva();
        // The troops go in before the preparation so that they are sorted together by distance.
        // Given afterwards, each would be placed as a single arrival.
        Dar(Gestor(), objetivo, tropas);
        objetivo->Preparar();
        objetivo->Comenzar();
        return objetivo;
    }
    // The order of the group's list is kept, so comparisons check the order of the members as well
    // as who they are.
    static std::vector<int32_t> Miembros(const CBatallon& grupo) {
        CLista<int32_t> ids;
        grupo.DarTropas(&ids, nullptr, 0, 0, 0, 0);
        std::vector<int32_t> miembros;
        for (const auto* nodo = ids.DarCabeza(); nodo; nodo = nodo->siguiente) {
            miembros.push_back(nodo->elemento);
        }
        return miembros;
    }
    static std::vector<CTropa*> Libres(CObjetivo* objetivo) {
        std::vector<TTropaLibreListada> lista;
        objetivo->ListarTropasLibres(&lista);
        std::vector<CTropa*> tropas;
        for (const TTropaLibreListada& libre : lista) {
            // The objective offers its troops at value 0, and this is checked for each listed
            // troop whenever a test asks for the list.
            EXPECT_EQ(libre.valor, 0.0f);
            tropas.push_back(libre.tropa);
        }
        return tropas;
    }
};

TEST_F(ObjetivoGestionLibresTest, TroopsStandingCloseFormAWaitingGroupAtTheStart) {
    struct TCaso {
        float separacion;
        size_t grupos;
        size_t solitarias;
    };
    // The gathering distance lies between these two cases: 6 apart gives one group, 8 apart gives
    // two loners.
    for (const TCaso caso : {TCaso{6.0f, 1, 0}, TCaso{8.0f, 0, 2}}) {
        SCOPED_TRACE(caso.separacion);
        CTropa* a = Romana(20.0f, 20.0f);
        CTropa* b = Romana(20.0f + caso.separacion, 20.0f);
        CObjetivoGestionLibres* objetivo = Empezada({a, b});
        ASSERT_EQ(objetivo->DarGrupos().size(), caso.grupos);
        EXPECT_EQ(objetivo->DarSolitarias().size(), caso.solitarias);
        // Only the first case has a group to look at; indexing the empty list of the second would
        // be undefined.
        if (caso.grupos == 1) {
            const CBatallon* grupo = objetivo->DarGrupos()[0].get();
            EXPECT_EQ(Miembros(*grupo), (std::vector<int32_t>{a->DarHandle(), b->DarHandle()}));
            EXPECT_EQ(objetivo->GrupoDe(a->DarHandle()), grupo);
            EXPECT_TRUE(grupo->EstaEsperando());
        }
        EXPECT_EQ(Libres(objetivo), (std::vector<CTropa*>{a, b}));
        // The next case puts its troops on the same spot, so this one clears the world. The
        // objective goes first, while its troops still exist.
        Borrar(objetivo);
        mundo.DestruirTropa(a);
        mundo.DestruirTropa(b);
    }
}

TEST_F(ObjetivoGestionLibresTest, ArrivalsJoinTheNearestWaitingTroopWithinSixteen) {
    CTropa* a = Romana(10.0f, 20.0f);
    CTropa* b = Romana(14.0f, 20.0f);
    CObjetivoGestionLibres* objetivo = Empezada({a, b});
    ASSERT_EQ(objetivo->DarGrupos().size(), 1u);
    CBatallon* grupo = objetivo->DarGrupos()[0].get();

    // 15 from a member: it joins that group and walks to the member.
    CTropa* cerca = Romana(29.0f, 20.0f);
    // The arrival at 29 is 15 from b at 14 and 19 from a at 10, so only b is within reach.
    Dar(Gestor(), objetivo, {cerca});
    EXPECT_TRUE(grupo->ContieneTropa(cerca->DarHandle()));
    EXPECT_EQ(objetivo->GrupoDe(cerca->DarHandle()), grupo);

    // 17 from everybody: it waits alone.
    CTropa* lejos = Romana(46.0f, 20.0f);
    // No step has been run yet, so the earlier arrival still stands at 29. The new one at 46 is 17
    // from it, just beyond 16.
    Dar(Gestor(), objetivo, {lejos});
    EXPECT_EQ(objetivo->DarSolitarias(), std::vector<int32_t>{lejos->DarHandle()});
    EXPECT_EQ(objetivo->GrupoDe(lejos->DarHandle()), nullptr);

    const auto junto = [&] {
        return DistanciaPlano2(cerca->DarPosicion2D(), b->DarPosicion2D()) < 25.0f;
    };
    // The walk has a limit of 400 steps, so a troop that does not arrive fails the check below
    // instead of looping for ever.
    for (int i = 0; i < 400 && !junto(); i++) {
        PasosObjetivo(objetivo, 1);
    }
    EXPECT_TRUE(junto()) << "the first walks to the member";

    // 15.9 from the loner: the two form a new waiting group, and the loner leaves the loners.
    CTropa* pareja = Romana(46.0f, 35.9f);
    Dar(Gestor(), objetivo, {pareja});
    ASSERT_EQ(objetivo->DarGrupos().size(), 2u);
    const CBatallon* nuevo = objetivo->DarGrupos()[1].get();
    // The arrival comes first in the new group and the loner it found second.
    EXPECT_EQ(Miembros(*nuevo), (std::vector<int32_t>{pareja->DarHandle(), lejos->DarHandle()}));
    EXPECT_TRUE(nuevo->EstaEsperando());
    EXPECT_TRUE(objetivo->DarSolitarias().empty());
    EXPECT_EQ(objetivo->GrupoDe(lejos->DarHandle()), nuevo);

    // Every troop is offered once.
    std::vector<CTropa*> libres = Libres(objetivo);
    // Three troops in the first group and two in the second make five. With the count of one for
    // each below, this rules out both a missing and a repeated troop.
    EXPECT_EQ(libres.size(), 5u);
    for (CTropa* tropa : {a, b, cerca, lejos, pareja}) {
        EXPECT_EQ(std::count(libres.begin(), libres.end(), tropa), 1);
    }
}

TEST_F(ObjetivoGestionLibresTest, ALeavingMemberMakesItsGroupAgainWaiting) {
    CTropa* a = Romana(20.0f, 20.0f);
    CTropa* b = Romana(24.0f, 20.0f);
    CTropa* c = Romana(28.0f, 20.0f);
    CObjetivoGestionLibres* objetivo = Empezada({a, b, c});
    ASSERT_EQ(objetivo->DarGrupos().size(), 1u);
    const CBatallon* grupo = objetivo->DarGrupos()[0].get();
    objetivo->QuitarTropa(b->DarHandle());
    // With b gone, a and c are 8 apart, a distance that leaves two troops alone at the start. They
    // stay together all the same, and in the same group object, since the pointer taken before the
    // departure is still used here.
    EXPECT_EQ(Miembros(*grupo), (std::vector<int32_t>{a->DarHandle(), c->DarHandle()}));
    EXPECT_TRUE(grupo->EstaEsperando());
    EXPECT_EQ(objetivo->GrupoDe(b->DarHandle()), nullptr);
    EXPECT_EQ(objetivo->DarGrupos().size(), 1u);
}

TEST_F(ObjetivoGestionLibresTest, ArrivalsBeforeThePreparationAreOnlyListed) {
    CObjetivoGestionLibres* objetivo = Nueva();
    CTropa* a = Romana(20.0f, 20.0f);
    Dar(Gestor(), objetivo, {a});
    // Without Preparar the troop belongs to the objective but is in neither a group nor the
    // loners.
    EXPECT_TRUE(objetivo->DarSolitarias().empty());
    EXPECT_TRUE(objetivo->TieneTropa(a->DarHandle()));
}

TEST_F(ObjetivoGestionLibresTest, RecordsGoThroughASaveFileUnchangedAndDamagedOnesFail) {
    CTropa* a = Romana(20.0f, 20.0f);
    CTropa* b = Romana(25.0f, 20.0f);
    CTropa* solitaria = Romana(50.0f, 50.0f);
    CObjetivoGestionLibres* objetivo = Empezada({a, b, solitaria});
    PasosObjetivo(objetivo, 3);
    auto* leido = static_cast<CObjetivoGestionLibres*>(ComprobarIdaYVuelta(objetivo));
    ASSERT_EQ(leido->DarGrupos().size(), 1u);
    // Looking up the group by troop must also work in the loaded copy and lead to the copy's own
    // group.
    EXPECT_EQ(leido->GrupoDe(b->DarHandle()), leido->DarGrupos()[0].get());
    EXPECT_EQ(leido->DarSolitarias(), std::vector<int32_t>{solitaria->DarHandle()});

    const prueba::TBytesArchivo bytes = GuardarObjetivo(objetivo);
    std::unique_ptr<CObjetivo> danyado(CrearObjetivoPorTipo(OBJETIVO_GESTION_LIBRES));
    // Only the last 6 bytes are missing, so most of the record reads well before the load has to
    // fail.
    EXPECT_NE(CargarObjetivo(danyado.get(), prueba::TBytesArchivo(bytes.begin(), bytes.end() - 6)),
              0);
}

}  // namespace
