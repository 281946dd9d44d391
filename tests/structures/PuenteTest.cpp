// The bridge: fire on it hurts the soldiers on its middle, not those on its banks; its
// destruction kills them; it comes back as a scaffold when it leaves ruins; only a buildable one
// can be attacked; its deck, approach point and save.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "base/Texto.h"
#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "structures/Andamio.h"
#include "structures/FabricaEstructuras.h"
#include "structures/Puente.h"
#include "tests/combat/MundoComportamientos.h"
#include "world/NombresInternos.h"

namespace {

// Fixture for the bridge tests. It registers three bridge definitions that differ only in their
// flags and keeps one bridge at a time in puente. Tender lays that bridge and SoldadoEn puts a
// soldier of the Roman troop at a chosen x along its centre line.
class PuenteTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        Definicion("PASO", FLAG_CONSTRUIBLE_ESTRUCTURA);
        Definicion("PASO_RUINAS", FLAG_CONSTRUIBLE_ESTRUCTURA | FLAG_DEJA_RUINAS);
        Definicion("PASO_FIJO", 0);
        // A bridge that leaves ruins comes back as a scaffold, so the scaffold's definition has to
        // be registered under its internal name as well.
        auto* andamio = CrearDefinicion<TDefEstructura>();
        ASSERT_EQ(andamio->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(andamio->nombre, sizeof andamio->nombre, kDefinicionAndamio);
        andamio->tipo = InternarNombre("ANDAMIO");
        DarListaDefEstructuras()->Anyadir(andamio);
        tropa = Tropa(roma, 3.0f);
        ASSERT_NE(tropa, nullptr);
    }
    void TearDown() override {
        // The bridge goes before the world it was put in. Tests that have already deleted theirs
        // leave null here, which delete accepts.
        delete puente;
        MundoComportamientos::TearDown();
    }
    // A bridge 10 long and 2 wide along x, its 11 x 3 cells stamped as bridge.
    static void Definicion(const char* nombre, uint32_t flags) {
        auto* definicion = CrearDefinicion<TDefEstructura>();
        ASSERT_EQ(definicion->PonerValoresPorDefecto(), 0);
        CopiarTextoCortado(definicion->nombre, sizeof definicion->nombre, nombre);
        definicion->tipo = InternarNombre("PUENTE");
        definicion->vida = 800;
        definicion->flags = flags;
        // The four corners go in order round the outline, and CalcularSuperficie runs only once
        // all of them are there.
        for (TPuntoSuperficie p : {TPuntoSuperficie{-5, 0, -1}, TPuntoSuperficie{5, 0, -1},
                                   TPuntoSuperficie{5, 0, 1}, TPuntoSuperficie{-5, 0, 1}}) {
            ASSERT_EQ(definicion->puntosSuperficie.Insertar(p, -1), 0);
        }
        definicion->CalcularSuperficie();
        // Rows run across the bridge and columns along it. Both edges count, so 2 wide gives 3
        // cells and 10 long gives 11.
        ASSERT_EQ(definicion->casillas.Init(3, 11), 0);
        ASSERT_EQ(definicion->terrenos.Init(3, 11), 0);
        for (int i = 0; i < 3; i++) {
            for (int j = 0; j < 11; j++) {
                definicion->casillas[i][j] = true;
                definicion->terrenos[i][j] = FLAG_PUENTE | FLAG_PLANO;
            }
        }
        DarListaDefEstructuras()->Anyadir(definicion);
    }
    // The bridge from (10.5, 10.5) to (20.5, 10.5); its middle runs from x 12.5 to 18.5.
    void Tender(const char* definicion) {
        // The old pointer is overwritten, so a test that lays a second bridge must delete the
        // first one before calling this.
        puente = new CPuente;
        ASSERT_EQ(puente->Init(CrearVector3(15.5f, 0.0f, 10.5f), 0.0f, definicion, "Paso",
                               &mundo, true),
                  0);
        ASSERT_GT(mundo.DarMapa().AnyadirPuente(puente), 0);
    }
    CUnidad* SoldadoEn(int n, float x) {
        CUnidad* unidad = Soldado(tropa, n);
        unidad->PonerPosicion(CrearVector3(x, 0.0f, 10.5f));
        return unidad;
    }

    CTropa* tropa = nullptr;
    CPuente* puente = nullptr;
};

TEST_F(PuenteTest, FireHurtsTheSoldiersOnTheMiddleByItsExcess) {
    Tender("PASO");
    const struct {
        int32_t fuego;
        int32_t danyo;
    } casos[] = {{300, 0}, {324, 1}, {1500, 50}};
    // With more than 1 life the first soldier survives the case that costs 1 point, so that loss
    // can be measured exactly.
    ASSERT_GT(Soldado(tropa, 0)->DarVida(), 1);
    // The three cases fit one point of damage for each 24 of fire above 300: (324 - 300) / 24 = 1
    // and (1500 - 300) / 24 = 50.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fuego);
        CUnidad* enMedio = SoldadoEn(0, 15.5f);
        CUnidad* enOrilla = SoldadoEn(1, 11.0f);
        const int32_t vidaMedio = enMedio->DarVida();
        const int32_t vidaOrilla = enOrilla->DarVida();
        // Fire adds up, so what the last case left is put out before this case's amount goes on.
        puente->ApagarFuego(kFuegoTopeEstructura);
        puente->SumarFuego(c.fuego);
        // The bridge gets its full life back in each case, so the earlier fires cannot add up to
        // its destruction.
        puente->PonerVida(800);
        puente->Actualizar();
        // A soldier cannot lose more than it has.
        EXPECT_EQ(vidaMedio - enMedio->DarVida(), std::min(c.danyo, vidaMedio));
        EXPECT_EQ(enOrilla->DarVida(), vidaOrilla) << "the banks do not burn";
    }
}

TEST_F(PuenteTest, TheMiddleIsAllButTheFirstAndLastFifth) {
    Tender("PASO");
    const struct {
        float x;
        // A fifth of 10 is 2, so the middle runs from 10.5 + 2 = 12.5 to 20.5 - 2 = 18.5, with
        // both limits included. The last case is off the bridge altogether.
        bool enMitad;
    } casos[] = {{12.4f, false}, {12.5f, true}, {15.5f, true}, {18.5f, true}, {18.6f, false},
                 {25.0f, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.x);
        CUnidad* soldado = SoldadoEn(0, c.x);
        EXPECT_EQ(puente->EstaEnMitad(soldado), c.enMitad);
        // Only the middle holds its troop's formation on the deck.
        int32_t id = 0;
        EXPECT_EQ(soldado->EstaSobrePuente(&id), c.enMitad);
        // id starts at 0, so the -1 shows that it is written even when the soldier is not on the
        // bridge.
        EXPECT_EQ(id, c.enMitad ? puente->DarHandle() : -1);
    }
}

TEST_F(PuenteTest, ADestroyedBridgeKillsWhoIsOnItsMiddleAndComesBackAsAScaffoldOnlyWithRuins) {
    for (const char* definicion : {"PASO", "PASO_RUINAS"}) {
        SCOPED_TRACE(definicion);
        Tender(definicion);
        CUnidad* enMedio = SoldadoEn(0, 15.5f);
        CUnidad* enOrilla = SoldadoEn(1, 11.0f);
        const int32_t vidaOrilla = enOrilla->DarVida();
        // 800 is the whole life of the bridge, so one blow destroys it. The effects are looked at
        // after the update.
        EXPECT_TRUE(puente->RecibirDanyo(800, 0, {}));
        puente->Actualizar();
        EXPECT_LE(enMedio->DarVida(), 0);
        EXPECT_EQ(enOrilla->DarVida(), vidaOrilla);
        EXPECT_EQ(mundo.DarMapa().DarCasilla(15, 10).palabra[0] & FLAG_PUENTE, 0u)
            << "the cells are given back";
        const bool conRuinas = std::string(definicion) == "PASO_RUINAS";
        // Both definitions are buildable and only the ruins flag differs, so that flag alone
        // decides whether there is a scaffold.
        ASSERT_EQ(mundo.DarMapa().DarAndamios().DarNumElementos(), conRuinas ? 1 : 0);
        if (conRuinas) {
            auto* andamio = static_cast<CAndamio*>(mundo.DarMapa().DarAndamios()[0]);
            // The scaffold starts with the least life it can stand on, so the bridge has to be
            // built up again.
            EXPECT_EQ(andamio->DarVida(), 1);
            EXPECT_TRUE(andamio->ConstruyePuente());
            delete andamio;
        }
        delete puente;
        // Cleared so that TearDown does not delete the same bridge twice if the test ends here.
        puente = nullptr;
        // The soldier on the middle is dead by now, so the next round needs a new troop with
        // living soldiers.
        tropa = Tropa(roma, 3.0f);
    }
}

TEST_F(PuenteTest, AFlyerOverTheMiddleNeitherBurnsNorFallsWithIt) {
    TDefUnidad* aguila =
        CDefinicionesTropaPrueba::Unidad("AGUILA", "INFANTERIA_LIGERA", -1, "CUADRO");
    // Set before the troop is created, and added to the flags the definition already has.
    aguila->flags |= FLAG_VOLADORA;
    CTropa* bandada = Tropa(roma, 3.0f, "AGUILA");
    ASSERT_NE(bandada, nullptr);
    Tender("PASO");
    CUnidad* volando = Soldado(bandada, 0);
    volando->PonerPosicion(CrearVector3(15.5f, 0.0f, 10.5f));
    const int32_t vida = volando->DarVida();
    // The strongest fire there can be, which would hurt a soldier standing at this spot.
    puente->SumarFuego(kFuegoTopeEstructura);
    puente->Actualizar();
    EXPECT_EQ(volando->DarVida(), vida) << "fire";
    EXPECT_TRUE(puente->RecibirDanyo(800, 0, {}));
    puente->Actualizar();
    EXPECT_EQ(volando->DarVida(), vida) << "the fall";
}

TEST_F(PuenteTest, OnlyABuildableBridgeCanBeAttacked) {
    Tender("PASO_FIJO");
    EXPECT_FALSE(puente->EsAtacablePara(-1));
    // The damage is turned away by RecibirDanyo itself, so callers that do not ask EsAtacablePara
    // first still cannot destroy the bridge.
    EXPECT_FALSE(puente->RecibirDanyo(800, 0, {}));
    // Tender overwrites puente, so the fixed bridge is deleted before the other is laid.
    delete puente;
    Tender("PASO");
    EXPECT_TRUE(puente->EsAtacablePara(-1));
}

TEST_F(PuenteTest, TheDeckIsSampledAndCoveredByTrianglesAndSavesItsLists) {
    Tender("PASO");
    // The ring of 24 unit samples round the 10 x 2 deck.
    EXPECT_EQ(puente->DarMuestras().DarNumElementos(), 0) << "a working list, emptied by Init";
    // Two triangles would cover a bare rectangle. More than that shows the sampled edge was used
    // as well.
    EXPECT_GT(puente->DarNumTriangulos(), 2);
    TVector3 corte;
    // A ray straight down from height 10. Its foot at (14.2, 10.9) lies within the deck, which
    // spans x 10.5 to 20.5 and z 9.5 to 11.5.
    EXPECT_TRUE(puente->IntersectaTriangulos(CrearVector3(14.2f, 10.0f, 10.9f),
                                             CrearVector3(0.0f, -1.0f, 0.0f), &corte));
    EXPECT_GT(puente->DarContornoLateral().DarNumElementos(), 3);

    CPuente* cargado = static_cast<CPuente*>(CrearEstructuraPorTipo(kCodigoClasePuente));
    CContextoSerializacion contexto;
    contexto.PonerMundo(&mundo);
    ASSERT_GT(Pasar<CEstructura>(puente, cargado, &contexto), 0);
    // The loaded bridge never had an Init, so its side outline can only have come from the save.
    EXPECT_EQ(cargado->DarContornoLateral().DarNumElementos(),
              puente->DarContornoLateral().DarNumElementos());
    EXPECT_EQ(cargado->DarTipoEstructura(), PUENTE);
    delete cargado;
}

TEST_F(PuenteTest, ATroopApproachesAtTheBankOnItsSide) {
    TDefEstructura* definicion = BuscarDefEstructura("PASO");
    // Changed before the bridge is laid. The 5 is half the length of the deck, from its centre to
    // either bank.
    definicion->ejeAjusteX = 5.0f;
    definicion->ejeAjusteY = 1.0f;
    Tender("PASO");
    TVector2D punto;
    puente->DarPosicion(tropa, &punto, nullptr);
    // The point lies 0.1 beyond the end of the deck: 15.5 - 5 - 0.1 = 10.4. The z stays on the
    // centre line of the bridge.
    EXPECT_FLOAT_EQ(punto.x, 15.5f - 5.1f) << "the west bank, toward the troop at x 3";
    EXPECT_FLOAT_EQ(punto.z, 10.5f);
}

}  // namespace
