// Villages scored as targets with the default attitude: the five factors and their weighted
// mean, the groups' starting point, the villages that cannot be scored, the attack powers an
// objective must gather, and a choice between two villages.
#include "ai/analysis/EvaluacionPueblo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/analysis/DatosIAMision.h"
#include "ai/strategies/MemoriaIA.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/TropasIAPrueba.h"

namespace {

// A 64 x 64 map of sectors of 10 cells, cut in two by a closed band over columns 30 and 31.
// Villages A (11, 11) and B (18, 18) share sector (1, 1); Roma's own village stands at (5, 55).
// An enemy remembered at (53, 53) is within 50 cells of B (49.5) and not of A (59.4).
constexpr int kLado = 64;
constexpr TVector2D kPuebloA{11.0f, 11.0f};
constexpr TVector2D kPuebloB{18.0f, 18.0f};
constexpr TVector2D kPuebloPropio{5.0f, 55.0f};
constexpr TVector2D kEnemigoCercaDeB{53.0f, 53.0f};

class EvaluacionPuebloTest : public TropasIAPrueba {
protected:
    void SetUp() override {
        TropasIAPrueba::SetUp();
        CMapaLogico& mapa = mundo.DarMapa();
        ASSERT_EQ(mapa.Init(&mundo, kLado, kLado), 0);
        const uint32_t cerrada = PonerTipoTerreno(0, BLOQUEADO);
        for (int z = 0; z < kLado; z++) {
            for (int x = 30; x < 32; x++) {
                mapa.PonerCasilla(z, x, TCasillaLogica{{cerrada, cerrada}});
            }
        }
        a = Pueblo(kPuebloA, 1000);
        b = Pueblo(kPuebloB, 0);
        propio = Pueblo(kPuebloPropio, 100);
        ASSERT_TRUE(a && b && propio);
        auto* datos = new CDatosIAMision;
        mundo.PonerDatosIA(datos);
        ASSERT_EQ(datos->Init(&mundo, ""), 0);
        ASSERT_NE(datos->DarRejilla(), nullptr);

        cerebro.PonerCivilizacion(roma);
        cerebro.PonerMundo(&mundo);
        // Roma holds its village through a troop of its own, and its memory saw it.
        guarnicion = NuevaTropa(roma, 6.0f, 50.0f);
        ASSERT_NE(guarnicion, nullptr);
        propio->EntrarTropa(guarnicion->DarHandle());
        cerebro.DarMemoria()->VerTodosLosEnemigos();
        ASSERT_EQ(Elemento(propio)->DarIndiceDuenyoActivo(), roma->DarIndice());

        grupo = NuevaTropa(roma, 15.0f, 15.0f);
        ASSERT_NE(grupo, nullptr);
        ASSERT_NE(tropas.Anyadir(grupo), nullptr);
        ASSERT_NE(grupos.Anyadir(&tropas), nullptr);
    }

    // A standing village at the point, entered there, that Roma saw with that many
    // inhabitants.
    CPueblo* Pueblo(const TVector2D& punto, int32_t habitantes) {
        CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, punto);
        if (pueblo) {
            const TVector3 cero{};
            pueblo->PonerPuntoEntrada(&cero);
            Habitantes(pueblo, habitantes);
        }
        return pueblo;
    }
    // The village has that many inhabitants, and Roma saw them.
    void Habitantes(CPueblo* pueblo, int32_t habitantes) {
        pueblo->PonerHabitantes(habitantes);
        pueblo->PonerVista(roma->DarJugador(), kEstructuraVista, pueblo->DarVida());
        pueblo->ActualizarVistaJugador(roma->DarJugador());
    }
    CElementoMemoria* Elemento(const CPueblo* pueblo) {
        return cerebro.DarMemoria()->DarElemento(pueblo->DarHandle());
    }
    void RecordarEnemigo(const TVector2D& punto, int32_t potencia) {
        TInfoTropaVista info;
        info.id = 9000 + static_cast<int32_t>(cerebro.DarMemoria()->DarTropasVistas().size());
        info.jugador = galia->DarIndice();
        info.potencia = potencia;
        info.posicion = punto;
        cerebro.DarMemoria()->DarTropasVistas().push_back(info);
    }
    float Evaluar(const CPueblo* pueblo) {
        TEvaluacionPueblo evaluacion;
        EXPECT_EQ(evaluacion.Init(&cerebro, pueblo->DarHandle(), &grupos), 0);
        return evaluacion.EvaluarPueblo();
    }

    CPueblo* a = nullptr;
    CPueblo* b = nullptr;
    CPueblo* propio = nullptr;
    CTropa* guarnicion = nullptr;
    CTropa* grupo = nullptr;
    CLista<CTropa*> tropas;
    CLista<CLista<CTropa*>*> grupos;
};

TEST_F(EvaluacionPuebloTest, TheScoreIsTheWeightedMeanOfTheFiveFactors) {
    // fH 0.7, fN 0.7 (1000 unowned inhabitants against 100 own), fD 0.7, fP 0, fC 0.
    EXPECT_NEAR(Evaluar(a), 0.82f, 1e-5f);

    // fP 0.7 from 50,000 remembered within 50 cells; one just outside does not count.
    RecordarEnemigo(CrearVector2D(kPuebloA.x + 50.0f, kPuebloA.z), 90000);
    EXPECT_NEAR(Evaluar(a), 0.82f, 1e-5f);
    RecordarEnemigo(CrearVector2D(kPuebloA.x + 30.0f, kPuebloA.z + 30.0f), 50000);
    EXPECT_NEAR(Evaluar(a), 0.68f, 1e-5f);
    cerebro.DarMemoria()->DarTropasVistas().clear();

    // No path: the groups stand beyond the closed band, so fC is 1.
    grupo->PonerPosicion3D(CrearVector3(45.0f, 0.0f, 15.0f));
    EXPECT_NEAR(Evaluar(a), 0.62f, 1e-5f);
}

TEST_F(EvaluacionPuebloTest, ASideWithoutVillagesNeedsThemMost) {
    // The holder stands no more for Roma: N 1000, fN 1.
    mundo.DestruirTropa(guarnicion);
    EXPECT_NEAR(Evaluar(a), (1.0f + 1.0f + 0.7f + 1.0f + 0.7f) / 5.0f, 1e-5f);

    // Weights that add up to nothing.
    TActitudIA* actitud = cerebro.DarActitud();
    actitud->evalPuebloFactorNumHabs = 1.0f;
    actitud->evalPuebloFactorNecesidad = -1.0f;
    actitud->evalPuebloFactorFacilDef = 0.0f;
    actitud->evalPuebloFactorPotEnemiga = 0.0f;
    actitud->evalPuebloFactorDistancia = 0.0f;
    EXPECT_EQ(Evaluar(a), 0.0f);
}

TEST_F(EvaluacionPuebloTest, TheKnownInhabitantsCountNotTheTrueOnes) {
    // Roma saw A with 1000 inhabitants; there are 3000 now, out of its sight.
    a->PonerHabitantes(3000);
    ASSERT_EQ(a->DarHabitantesVistos(roma->DarJugador()), 1000);
    EXPECT_NEAR(Evaluar(a), 0.82f, 1e-5f);
    const std::vector<CElementoMemoria*> elementos = {Elemento(a), Elemento(b), Elemento(propio)};
    EXPECT_EQ(SumarHabitantes(elementos, roma->DarJugador()), 1100);
    EXPECT_EQ(SumarHabitantes(elementos, -1), 3100) << "the true count";
}

TEST_F(EvaluacionPuebloTest, AVillageThatIsNotThereOrNotRememberedIsNotScored) {
    TEvaluacionPueblo evaluacion;
    EXPECT_EQ(evaluacion.Init(&cerebro, grupo->DarHandle(), &grupos), 1) << "a troop";
    EXPECT_EQ(evaluacion.Init(&cerebro, 77777, &grupos), 1) << "no entity";
    EXPECT_FALSE(evaluacion.inicializado);

    CPueblo* nuevo = Pueblo(CrearVector2D(14.0f, 14.0f), 500);
    ASSERT_NE(nuevo, nullptr);
    ASSERT_EQ(evaluacion.Init(&cerebro, nuevo->DarHandle(), &grupos), 0);
    EXPECT_EQ(evaluacion.EvaluarPueblo(), -1.0f) << "unknown to the memory";

    ASSERT_EQ(evaluacion.Init(&cerebro, a->DarHandle(), &grupos), 0);
    mundo.DarTablaEntes().Quitar(a->DarHandle());
    EXPECT_EQ(evaluacion.EvaluarPueblo(), -1.0f) << "gone since Init";
}

TEST_F(EvaluacionPuebloTest, TheAttackStartsFromTheNearestCenturionElseFromTheGroupsMiddle) {
    CTropa* otra = NuevaTropa(roma, 25.0f, 5.0f);
    CLista<CTropa*> segundo;
    ASSERT_NE(segundo.Anyadir(otra), nullptr);
    ASSERT_NE(grupos.Anyadir(&segundo), nullptr);
    TEvaluacionPueblo evaluacion;
    ASSERT_EQ(evaluacion.Init(&cerebro, a->DarHandle(), &grupos), 0);
    EXPECT_TRUE(evaluacion.inicializado);
    EXPECT_EQ(evaluacion.numCenturiones, 0);
    EXPECT_FLOAT_EQ(evaluacion.origen.x, 20.0f);
    EXPECT_FLOAT_EQ(evaluacion.origen.z, 10.0f);
    EXPECT_FLOAT_EQ(evaluacion.posicionPueblo.x, kPuebloA.x);
    EXPECT_FLOAT_EQ(evaluacion.posicionPueblo.z, kPuebloA.z);

    // Two centurions as near as each other to A, and a farther one: the first of the near
    // ones leads.
    CTropa* lejos = NuevaTropa(roma, 40.0f, 40.0f, 1, "CENTURIA");
    CTropa* primera = NuevaTropa(roma, 11.0f, 16.0f, 1, "CENTURIA");
    CTropa* segunda = NuevaTropa(roma, 16.0f, 11.0f, 1, "CENTURIA");
    for (CTropa* centuria : {lejos, primera, segunda}) {
        ASSERT_NE(segundo.Anyadir(centuria), nullptr);
    }
    ASSERT_EQ(evaluacion.Init(&cerebro, a->DarHandle(), &grupos), 0);
    EXPECT_EQ(evaluacion.numCenturiones, 3);
    EXPECT_FLOAT_EQ(evaluacion.origen.x, primera->DarPosicion2D().x);
    EXPECT_FLOAT_EQ(evaluacion.origen.z, primera->DarPosicion2D().z);

    // Groups without troops start at (0, 0), clamped into the map.
    CLista<CTropa*> vacio;
    CLista<CLista<CTropa*>*> sinTropas;
    ASSERT_NE(sinTropas.Anyadir(&vacio), nullptr);
    ASSERT_EQ(evaluacion.Init(&cerebro, a->DarHandle(), &sinTropas), 0);
    TVector2D esquina{};
    mundo.DarMapa().AjustarPunto(&esquina);
    EXPECT_FLOAT_EQ(evaluacion.origen.x, esquina.x);
    EXPECT_FLOAT_EQ(evaluacion.origen.z, esquina.z);
    EXPECT_EQ(evaluacion.mascaraCasillas, 0u);
}

TEST_F(EvaluacionPuebloTest, AttackPowersFollowTheRememberedEnemiesWithFloors) {
    struct TCaso {
        const char* nombre;
        bool visto;
        int32_t potenciaCerca;
        int32_t minima;
        int32_t deseada;
    };
    const TCaso casos[] = {
        {"never seen", false, 0, 30000, 70000},
        {"never seen, strong enemies", false, 30000, 45000, 70000},
        {"seen, 4000 near", true, 4000, 10000, 10000},
        {"seen, 20000 near", true, 20000, 30000, 40000},
    };
    // A memory anew, updated once with the village out of sight.
    CMemoriaIA& memoria = *cerebro.DarMemoria();
    memoria.Init(&mundo, roma);
    memoria.Actualizar();
    const CElementoMemoria* elemento = Elemento(b);
    ASSERT_NE(elemento, nullptr);
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        if (caso.visto) {
            memoria.VerTodosLosEnemigos();
        }
        memoria.DarTropasVistas().clear();
        RecordarEnemigo(kEnemigoCercaDeB, caso.potenciaCerca);
        int32_t potencia = -1;
        int32_t minima = -1;
        int32_t deseada = -1;
        ASSERT_TRUE(CalcularPotenciaAtaquePueblo(elemento, &cerebro, &potencia, &minima, &deseada));
        EXPECT_EQ(potencia, caso.potenciaCerca);
        EXPECT_EQ(minima, caso.minima);
        EXPECT_EQ(deseada, caso.deseada);
    }
    EXPECT_TRUE(CalcularPotenciaAtaquePueblo(elemento, &cerebro, nullptr, nullptr, nullptr));

    mundo.DarTablaEntes().Quitar(b->DarHandle());
    int32_t minima = -1;
    EXPECT_FALSE(CalcularPotenciaAtaquePueblo(elemento, &cerebro, nullptr, &minima, nullptr));
    EXPECT_EQ(minima, -1) << "nothing written for a village gone";
}

TEST_F(EvaluacionPuebloTest, TheRichUnthreatenedVillageIsChosen) {
    // B: 600 inhabitants and 50,000 remembered within 50 cells; N stays 10 (1600 against 160).
    Habitantes(b, 600);
    Habitantes(propio, 160);
    RecordarEnemigo(kEnemigoCercaDeB, 50000);
    const float puntosA = Evaluar(a);
    const float puntosB = Evaluar(b);
    EXPECT_NEAR(puntosA, 0.82f, 1e-5f);
    EXPECT_NEAR(puntosB, 0.624f, 1e-5f);
    EXPECT_GT(puntosA, puntosB);
}

}  // namespace
