// The ambush placement on the sample world: who goes to which party, a group that cannot enter
// closed forest placed nowhere, missing arguments, forest troops that fall back to meadow or to
// high ground, and the clear square a forest place needs.
#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/Emboscada.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "tests/ai/BatallonPrueba.h"
#include "world/AlturasTerreno.h"

namespace {

// The party's troops lie to the north of the target, so the search keeps the cells beyond them.
constexpr TVector2D kObjetivo = {20.0f, 5.0f};
// This is no cap on the distance to the target: the forest place expected in the last test, (20.5,
// 30.5), lies about 25.5 cells from kObjetivo, well past 17.
constexpr float kRadio = 17.0f;

class EmboscadaTest : public BatallonPrueba {
protected:
    // The base set-up must run first, since the influence map is asked of cerebro. A failed ASSERT
    // here also keeps the test body from running, so no test works with a null map.
    void SetUp() override {
        BatallonPrueba::SetUp();
        mapaInfluencia = cerebro->DarMapaInfluencia();
        ASSERT_NE(mapaInfluencia, nullptr);
    }

    // The terrain type on both cell words of the box [x0, x1] x [z0, z1].
    void Terreno(int x0, int z0, int x1, int z1, uint32_t tipo) {
        for (int z = z0; z <= z1; z++) {
            for (int x = x0; x <= x1; x++) {
                for (uint32_t& palabra : mundo.DarMapa().DarCasilla(x, z).palabra) {
                    // The type is replaced rather than added, so a later call over the same box
                    // wins; one test turns its meadow into closed forest that way.
                    palabra = PonerTipoTerreno(palabra, tipo);
                }
            }
        }
    }
    // Bits are only ever added, to both words. A test that needs the cell as it was must write the
    // old word back itself.
    void Flag(int x, int z, uint32_t flag) {
        for (uint32_t& palabra : mundo.DarMapa().DarCasilla(x, z).palabra) {
            palabra |= flag;
        }
    }

    // Fills in everything but the troop list, which may be null. The answer goes into the shared
    // emboscada, so a test that calls this twice counts on the earlier result being overwritten.
    void Colocar(const CLista<int32_t>* tropas) {
        TPeticionEmboscada peticion;
        peticion.tropas = tropas;
        peticion.mundo = &mundo;
        peticion.influencia = mapaInfluencia;
        peticion.civilizacion = roma;
        peticion.radio = kRadio;
        peticion.objetivo = kObjetivo;
        ColocarEmboscada(peticion, &emboscada);
    }
    // Appends without clearing, and hands back the same list so that a call can be written inside
    // Colocar.
    static CLista<int32_t>* Ids(CLista<int32_t>* ids, std::initializer_list<const CTropa*> tropas) {
        for (const CTropa* tropa : tropas) {
            ids->Anyadir(tropa->DarHandle());
        }
        return ids;
    }
    // Looks at the three found marks only; troops left in a party's list have to be checked
    // separately.
    bool NingunaEncontrada() const {
        return !emboscada.bosque.encontrada && !emboscada.pradera.encontrada &&
               !emboscada.general.encontrada;
    }

    const CMapaInfluencia* mapaInfluencia = nullptr;
    TEmboscada emboscada;
};

TEST_F(EmboscadaTest, TroopsSplitByTheTerrainTheyMayEnterAndTheirFormation) {
    const CTropa* legionario = Romana(20.0f, 20.0f, 4);
    const CTropa* jinete = Tropa(roma, "EQUITE", 24.0f, 20.0f, 4, "EQUITE_LINEA");
    CTropa* sinPradera = Tropa(roma, "EQUITE", 28.0f, 20.0f, 4, "EQUITE_LINEA");
    // A set bit bars the troop from that terrain. This rider matches jinete in type and formation,
    // so the added meadow bit alone sends it to the general party. The bits already there are
    // kept.
    sinPradera->DarMovimiento()->PonerMascaraTerrenos(
        sinPradera->DarMovimiento()->DarMascaraTerrenos() | (1u << PRADERA));
    const CTropa* velite = Tropa(roma, "VELITE", 32.0f, 20.0f, 4, "VELITE_DISPERSA");
    CLista<int32_t> pool;
    Ids(&pool, {legionario, jinete, sinPradera, velite});
    // An id that belongs to no troop has to be dropped: the three parties below add up to 2 + 1 +
    // 1 = 4 out of five ids.
    pool.Anyadir(-5);
    CLista<int32_t> bosque;
    CLista<int32_t> pradera;
    CLista<int32_t> general;
    RepartirEmboscada(pool, &mundo, &bosque, &pradera, &general);
    // The count is asserted before the head and tail are dereferenced. Legionario first and velite
    // last shows that a party keeps the order of the pool.
    ASSERT_EQ(bosque.DarNumElementos(), 2);
    EXPECT_EQ(bosque.DarCabeza()->elemento, legionario->DarHandle());
    EXPECT_EQ(bosque.DarCola()->elemento, velite->DarHandle());
    ASSERT_EQ(pradera.DarNumElementos(), 1);
    EXPECT_EQ(pradera.DarCabeza()->elemento, jinete->DarHandle());
    ASSERT_EQ(general.DarNumElementos(), 1);
    EXPECT_EQ(general.DarCabeza()->elemento, sinPradera->DarHandle());
    // Without a forest list the veles, whose formation keeps out of meadow ambushes, is general.
    CLista<int32_t> soloGeneral;
    CLista<int32_t> soloPradera;
    RepartirEmboscada(pool, &mundo, nullptr, &soloPradera, &soloGeneral);
    // With no forest party, legionario joins jinete in the meadow, while sinPradera stays general.
    EXPECT_EQ(soloPradera.DarNumElementos(), 2);
    EXPECT_EQ(soloGeneral.DarNumElementos(), 2);
    EXPECT_EQ(soloGeneral.DarCola()->elemento, velite->DarHandle());
}

TEST_F(EmboscadaTest, NothingIsPlacedWithoutAForestTroopOrWithAMissingArgument) {
    Terreno(10, 26, 30, 40, PRADERA);
    const CTropa* jinete = Tropa(roma, "EQUITE", 20.0f, 20.0f, 4, "EQUITE_LINEA");
    CLista<int32_t> jinetes;
    Colocar(Ids(&jinetes, {jinete}));
    EXPECT_TRUE(NingunaEncontrada()) << "the meadow is near, but nobody enters closed forest";

    // Lays closed forest over the same box, so the refusals that follow cannot be put down to a
    // lack of forest.
    Terreno(10, 26, 30, 40, BOSQUE_CERRADO);
    CLista<int32_t> legionarios;
    Ids(&legionarios, {Romana(20.0f, 20.0f, 4)});
    Colocar(nullptr);
    EXPECT_TRUE(NingunaEncontrada());
    EXPECT_EQ(emboscada.bosque.tropas.DarNumElementos(), 0);
    TPeticionEmboscada peticion;
    peticion.tropas = &legionarios;
    peticion.radio = kRadio;
    ColocarEmboscada(peticion, &emboscada);
    EXPECT_TRUE(NingunaEncontrada()) << "no world, no influence map";
    // A group without vision answers a radius of -1.
    peticion.mundo = &mundo;
    peticion.influencia = mapaInfluencia;
    peticion.radio = -1.7f;
    ColocarEmboscada(peticion, &emboscada);
    EXPECT_TRUE(NingunaEncontrada()) << "no radius";
    // The control case: the same troops and wood now succeed with a full request.
    Colocar(&legionarios);
    EXPECT_TRUE(emboscada.bosque.encontrada) << "the same group with everything given";
}

TEST_F(EmboscadaTest, ForestTroopsWithoutAForestCellJoinTheMeadowWhenAllowedElseTheHighGround) {
    Terreno(10, 28, 18, 36, PRADERA);
    ASSERT_EQ(mundo.DarAlturasTerreno().Init(kLado, kLado), 0);
    // The raised block starts at x = 24, clear of the meadow that ends at x = 18, so the two
    // fallbacks lead to different ground.
    for (int z = 26; z <= 40; z++) {
        for (int x = 24; x <= 40; x++) {
            mundo.DarAlturasTerreno().PonerAlturaCasilla(x, z, 5.0f);
        }
    }
    const CTropa* legionario = Romana(20.0f, 20.0f, 4);
    const CTropa* velite = Tropa(roma, "VELITE", 24.0f, 20.0f, 4, "VELITE_DISPERSA");
    CLista<int32_t> tropas;
    Colocar(Ids(&tropas, {legionario, velite}));
    EXPECT_FALSE(emboscada.bosque.encontrada);
    // Troops that fall back are moved, not copied, so the forest list must end up empty.
    EXPECT_EQ(emboscada.bosque.tropas.DarNumElementos(), 0);
    ASSERT_TRUE(emboscada.pradera.encontrada);
    ASSERT_EQ(emboscada.pradera.tropas.DarNumElementos(), 1);
    EXPECT_EQ(emboscada.pradera.tropas.DarCabeza()->elemento, legionario->DarHandle());
    // Cutting off the fraction turns a place into its cell, as 20.5 gives cell 20.
    EXPECT_EQ(DarTipoTerreno(mundo.DarMapa().DarPalabra(
                  static_cast<int>(emboscada.pradera.punto.x),
                  static_cast<int>(emboscada.pradera.punto.z), false)),
              PRADERA);
    ASSERT_TRUE(emboscada.general.encontrada);
    ASSERT_EQ(emboscada.general.tropas.DarNumElementos(), 1);
    EXPECT_EQ(emboscada.general.tropas.DarCabeza()->elemento, velite->DarHandle());
    EXPECT_GT(mundo.DarAlturasTerreno().DarAltura(emboscada.general.punto.x,
                                                  emboscada.general.punto.z),
              0.0f);
}

TEST_F(EmboscadaTest, AForestPlaceNeedsItsWholeSquareClearOfSlopesAndBlocks) {
    const CTropa* legionario = Romana(20.0f, 20.0f, 16);
    // Half the troop's radius, rounded to the nearest cell: a radius of 3 gives int(1.5 + 0.5) =
    // 2, a square 5 cells wide.
    const auto medioLado = static_cast<int>(DarRadioTropa(legionario) * 0.5f + 0.5f);
    ASSERT_GE(medioLado, 1);
    // A wood just as large as the square, centred on (20, 30).
    Terreno(20 - medioLado, 30 - medioLado, 20 + medioLado, 30 + medioLado, BOSQUE_CERRADO);
    CLista<int32_t> tropas;
    Ids(&tropas, {legionario});
    Colocar(&tropas);
    ASSERT_TRUE(emboscada.bosque.encontrada);
    // Only a square centred on cell (20, 30) fits in the wood, and the place is the middle of that
    // cell, hence the added half.
    EXPECT_FLOAT_EQ(emboscada.bosque.punto.x, 20.5f);
    EXPECT_FLOAT_EQ(emboscada.bosque.punto.z, 30.5f);
    const uint32_t flags[] = {FLAG_NOPASABLE, FLAG_PENDIENTE1, FLAG_PENDIENTE2, FLAG_PENDIENTE3};
    for (uint32_t flag : flags) {
        const uint32_t antes = mundo.DarMapa().DarPalabra(20 + medioLado, 30 + medioLado, false);
        // Spoils the farthest corner alone. As no other centre fits, finding nothing shows that
        // the check reaches the edge of the square.
        Flag(20 + medioLado, 30 + medioLado, flag);
        Colocar(&tropas);
        EXPECT_FALSE(emboscada.bosque.encontrada) << flag;
        TCasillaLogica& esquina = mundo.DarMapa().DarCasilla(20 + medioLado, 30 + medioLado);
        // Puts the corner back before the next round, so that each flag is tried by itself.
        for (uint32_t& palabra : esquina.palabra) {
            palabra = antes;
        }
    }
    // A flag the test does not weigh leaves the place as it was.
    Flag(20 + medioLado, 30 + medioLado, FLAG_PLANO);
    Colocar(&tropas);
    EXPECT_TRUE(emboscada.bosque.encontrada);
}

}  // namespace
