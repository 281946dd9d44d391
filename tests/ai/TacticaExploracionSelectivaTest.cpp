// The selective explorers: their plan countdowns and the troops they refuse, the sightings of
// the troops looked for, the run from close enemies that see them, the danger discs their
// routes keep out of, the walk to the grid's cells, and the save record with its damaged loads.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/tactics/TacticaExploracionSelectiva.h"
#include "map/MapaLogico.h"
#include "tests/ai/ActitudExploracionPrueba.h"
#include "tests/ai/BatallonPrueba.h"

class TacticaExploracionSelectivaTest : public BatallonPrueba {
protected:
    void SetUp() override {
        BatallonPrueba::SetUp();
        // The map is set up a second time, at 128 cells a side, over the one the base fixture
        // made. The paths are prepared after it because they have to match the new size.
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLadoAmplio, kLadoAmplio), 0);
        ASSERT_EQ(mundo.PrepararCaminos(), 0);
    }
    void TearDown() override {
        // The tactic is released while the world and its troops still exist; the base fixture
        // takes those down afterwards.
        tactica.reset();
        BatallonPrueba::TearDown();
    }

    // Replaces the tactic the fixture holds, so a pointer from an earlier call is dead after this
    // one. The troops are added but Start is left to the test, because some tests act between the
    // two or need a tactic that has not started.
    CTacticaExploracionSelectiva* Nueva(std::initializer_list<CTropa*> tropas,
                                        std::initializer_list<CTropa*> buscadas = {}) {
        CLista<int32_t> ids;
        for (CTropa* buscada : buscadas) {
            (void)ids.Anyadir(buscada->DarHandle());
        }
        tactica = std::make_unique<CTacticaExploracionSelectiva>();
        EXPECT_EQ(tactica->Init(cerebro, &ids), 0);
        for (CTropa* tropa : tropas) {
            tactica->AddTropa(tropa->DarHandle(), nullptr);
        }
        return tactica.get();
    }
    CTropa* Explorador(float x, float z) { return Tropa(roma, "EXPLORADOR_ROMANO", x, z, 1); }
    std::vector<int32_t> CuentasPlan() const {
        std::vector<int32_t> cuentas;
        for (const auto& explorador : tactica->DarExploradores()) {
            cuentas.push_back(explorador->cuentaPlan);
        }
        return cuentas;
    }
    // Needs at least one explorer in the tactic: front() on an empty list is undefined.
    const TExploradorSelectivo& Primero() const { return *tactica->DarExploradores().front(); }

    // The bytes are in the machine's own order, the form in which the tests look for values in a
    // record and overwrite them there.
    static std::vector<uint8_t> BytesEntero(int32_t valor) {
        std::vector<uint8_t> bytes(4);
        std::memcpy(bytes.data(), &valor, 4);
        return bytes;
    }
    // Where the 32-bit values first lie in the record, one after the other.
    static size_t Buscar(const prueba::TBytesArchivo& bytes,
                         std::initializer_list<int32_t> valores) {
        // The values are joined into one pattern. A count of 1 alone would match in many places,
        // while a 1 followed by a troop's handle points to one list.
        std::vector<uint8_t> patron;
        for (int32_t valor : valores) {
            const std::vector<uint8_t> uno = BytesEntero(valor);
            patron.insert(patron.end(), uno.begin(), uno.end());
        }
        const auto it = std::search(bytes.begin(), bytes.end(), patron.begin(), patron.end());
        // An ASSERT cannot be used in a function that returns a value, so a miss is recorded as a
        // failure and the record's size is returned.
        EXPECT_NE(it, bytes.end());
        return static_cast<size_t>(it - bytes.begin());
    }
    // Overwrites four bytes in place and keeps the record's length, so what follows the changed
    // value stays where it was. The position must leave four bytes before the end.
    static void PonerEntero(prueba::TBytesArchivo* bytes, size_t donde, int32_t valor) {
        const std::vector<uint8_t> uno = BytesEntero(valor);
        std::copy(uno.begin(), uno.end(), bytes->begin() + static_cast<std::ptrdiff_t>(donde));
    }

    static constexpr int kLadoAmplio = 128;
    std::unique_ptr<CTacticaExploracionSelectiva> tactica;
};

TEST_F(TacticaExploracionSelectivaTest, TroopsStartedTogetherPlanSixUpdatesApart) {
    CTropa* ida = Explorador(20.0f, 20.0f);
    CTropa* enFortaleza = Explorador(60.0f, 60.0f);
    // The cell is marked before the tactic is built, since the fortress check takes place when the
    // troop is added and not at Start.
    mundo.DarMapa().DarCasilla(60, 60).palabra[0] |= FLAG_INTERIOR_FORTALEZA;
    CTacticaExploracionSelectiva* t = Nueva(
        {Explorador(10.0f, 10.0f), ida, enFortaleza, Explorador(30.0f, 10.0f),
         Explorador(40.0f, 10.0f)});
    t->AddTropa(ida->DarHandle(), nullptr);
    EXPECT_EQ(t->DarExploradores().size(), 4u) << "no troop twice, none inside a fortress";
    EXPECT_FALSE(t->ContieneTropa(enFortaleza->DarHandle()));
    // Destroyed between adding and Start, so its entry must go and leave no gap: the three
    // survivors get 1, 7 and 13, which is 1 + 6 * position.
    mundo.DestruirTropa(ida);
    EXPECT_TRUE(t->Start());
    EXPECT_TRUE(t->EstaIniciada());
    EXPECT_EQ(CuentasPlan(), (std::vector<int32_t>{1, 7, 13}));
}

TEST_F(TacticaExploracionSelectivaTest, AQuietExplorerWalksToARankedCellAndTheGridFollowsIt) {
    CTropa* tropa = Explorador(64.0f, 64.0f);
    CTacticaExploracionSelectiva* t = Nueva({tropa});
    ASSERT_TRUE(t->Start());
    Pasos(t, 1);
    EXPECT_TRUE(Primero().conDestino);
    EXPECT_TRUE(Primero().casillas.empty()) << "a walk ordered drops the ranking";
    EXPECT_GT(NumPuntosCerebroTropa(tropa), 0);
    const TExploradorSeguido* seguido = t->DarRejilla().BuscarExplorador(tropa->DarHandle());
    ASSERT_NE(seguido, nullptr);
    EXPECT_GT(seguido->ruta.DarNumElementos(), 0);
    // More than a cell away from the troop, so the grid follows a real walk and not a troop
    // recorded where it stands.
    EXPECT_GT(seguido->destino.Diferencia(tropa->DarPosicion2D()).ModuloCuadrado(), 1.0f);
    // A troop given once started plans at once.
    CTropa* otra = Explorador(20.0f, 100.0f);
    t->AddTropa(otra->DarHandle(), nullptr);
    EXPECT_GT(NumPuntosCerebroTropa(otra), 0);
    EXPECT_NE(t->DarRejilla().BuscarExplorador(otra->DarHandle()), nullptr);
}

TEST_F(TacticaExploracionSelectivaTest, GoneOrLifelessExplorersAreDroppedAndForgottenByTheGrid) {
    CTropa* ida = Explorador(20.0f, 20.0f);
    CTropa* sinVida = Explorador(40.0f, 20.0f);
    CTropa* queda = Explorador(60.0f, 20.0f);
    CTacticaExploracionSelectiva* t = Nueva({ida, sinVida, queda});
    ASSERT_TRUE(t->Start());
    Pasos(t, 1);
    ASSERT_NE(t->DarRejilla().BuscarExplorador(ida->DarHandle()), nullptr);
    // The handle is copied first because the troop's pointer cannot be used once the troop is
    // destroyed. The lifeless troop stays in the world, so its handle can still be read from it
    // later.
    const int32_t idIda = ida->DarHandle();
    mundo.DestruirTropa(ida);
    sinVida->SumarVida(-sinVida->DarVida());
    // Update is called directly so that the world does not step in between and the tactic itself
    // has to notice the troop with no life left.
    t->Update();
    EXPECT_FALSE(t->ContieneTropa(idIda));
    EXPECT_FALSE(t->ContieneTropa(sinVida->DarHandle()));
    EXPECT_TRUE(t->ContieneTropa(queda->DarHandle()));
    EXPECT_EQ(t->DarRejilla().BuscarExplorador(idIda), nullptr);
    EXPECT_EQ(t->DarRejilla().BuscarExplorador(sinVida->DarHandle()), nullptr);
    EXPECT_FALSE(t->HaTerminado()) << "it never finishes by itself";
}

TEST_F(TacticaExploracionSelectivaTest, ATroopLookedForSeenByTwoExplorersGivesOneSighting) {
    // The explorers stand 4 cells to either side of the line to the troop looked for and 16 cells
    // west of it, about 16.5 cells away each. Both see it in the same update, and the sighting is
    // credited to the one added first.
    CTropa* primero = Explorador(64.0f, 60.0f);
    CTropa* segundo = Explorador(64.0f, 68.0f);
    CTropa* buscada = Germana(80.0f, 64.0f);
    CTacticaExploracionSelectiva* t = Nueva({primero, segundo}, {buscada});
    ASSERT_TRUE(t->Start());
    Pasos(t, 1);
    ASSERT_EQ(t->DarAvistamientos().size(), 1u);
    EXPECT_EQ(t->DarAvistamientos()[0].idVisto, buscada->DarHandle());
    EXPECT_EQ(t->DarAvistamientos()[0].idExplorador, primero->DarHandle());
    EXPECT_EQ(Primero().cuentaAmenaza, kEsperaSinAmenaza) << "a troop looked for is no threat";
    Pasos(t, 1);
    EXPECT_TRUE(t->DarAvistamientos().empty()) << "sightings last one update";
}

TEST_F(TacticaExploracionSelectivaTest, OnlyAnEnemyCloserThanFourteenCellsMakesTheExplorerRun) {
    struct TCaso {
        float distancia;
        bool huye;
    };
    // The cases sit one cell to either side of the limit of 14. The enemy is offset along x alone,
    // so the offset is the exact distance.
    for (const TCaso caso : {TCaso{13.0f, true}, TCaso{15.0f, false}}) {
        SCOPED_TRACE(caso.distancia);
        CTropa* tropa = Explorador(64.0f, 64.0f);
        CTropa* enemigo = Germana(64.0f + caso.distancia, 64.0f);
        CTacticaExploracionSelectiva* t = Nueva({tropa});
        ASSERT_TRUE(t->Start());
        Pasos(t, 1);
        EXPECT_EQ(Primero().cuentaAmenaza, caso.huye ? kEsperaTrasHuida : kEsperaSinAmenaza);
        if (caso.huye) {
            // The run is read from the last point of the route ordered. The enemy stands to the
            // east, so a final x below 64 means the troop is heading away from it.
            TVector2D destino;
            ASSERT_TRUE(DarUltimoPuntoCerebro(tropa, &destino));
            EXPECT_LT(destino.x, 64.0f) << "away from the enemy";
        }
        tactica.reset();
        mundo.DestruirTropa(tropa);
        mundo.DestruirTropa(enemigo);
    }
}

TEST_F(TacticaExploracionSelectivaTest, DangerDiscsStopShortOfTheExplorerAndGrowToSixteen) {
    EXPECT_EQ(RadioDiscoPeligro(0), 0);
    struct TCaso {
        float distancia;
        int32_t radio;
    };
    // The radius is one less than the distance, so the explorer's own cell stays outside the disc,
    // and it stops growing at 16. At 10 cells it is 9; at 30 cells 29 is cut to 16; at 1 cell it
    // is 0 and no disc is listed.
    for (const TCaso caso : {TCaso{1.0f, 0}, TCaso{10.0f, 9}, TCaso{30.0f, 16}}) {
        SCOPED_TRACE(caso.distancia);
        CTropa* tropa = Explorador(40.0f, 64.0f);
        CTropa* enemigo = Germana(40.0f + caso.distancia, 64.0f);
        CTacticaExploracionSelectiva* t = Nueva({tropa});
        // Asked for before Start: the discs depend on the explorer and the enemies around it, not
        // on a tactic that is running.
        const std::vector<TDiscoPeligro> discos = t->DiscosPeligro(tropa);
        if (caso.radio == 0) {
            EXPECT_TRUE(discos.empty());
        } else {
            ASSERT_EQ(discos.size(), 1u);
            // A disc is centred on a cell, so the enemy's position is cut down to whole numbers
            // before the comparison.
            EXPECT_EQ(discos[0].x, static_cast<int32_t>(enemigo->DarPosicion2D().x));
            EXPECT_EQ(discos[0].radio, caso.radio);
        }
        tactica.reset();
        mundo.DestruirTropa(tropa);
        mundo.DestruirTropa(enemigo);
    }
}

TEST_F(TacticaExploracionSelectivaTest, TheWalkToARankedCellKeepsOutOfTheEnemysDisc) {
    SoloFactorDistancia(cerebro->DarActitud(), 1.0f);
    CTropa* tropa = Explorador(10.0f, 10.0f);
    // The enemy stands on the diagonal between the explorer's corner and the far one, so the
    // direct way to the farthest cells runs straight through its disc.
    const TVector2D enemigo = Germana(50.0f, 50.0f)->DarPosicion2D();
    CTacticaExploracionSelectiva* t = Nueva({tropa});
    ASSERT_TRUE(t->Start());
    Pasos(t, 1);
    CLista<TVector2D> puntos;
    (void)puntos.Anyadir(tropa->DarPosicion2D());
    CopiarPuntosCerebroTropa(tropa, &puntos);
    // The list begins with the troop's own position, so a direct walk would give two points. A
    // third one means the route bends.
    ASSERT_GT(puntos.DarNumElementos(), 2) << "a way around the disc, not a straight line";
    EXPECT_GT(puntos.DarCola()->elemento.x, 100.0f) << "toward the farthest cells";
    // Every point along the way stays outside the disc of radius 16 around the enemy's cell,
    // and the disc's marks are gone from the map once the route is planned.
    const TVector2D centro{float(int(enemigo.x)), float(int(enemigo.z))};
    // Ten cells west of the centre is well inside the radius of 16, so a mark left on the map
    // would show up here.
    EXPECT_EQ(mundo.DarMapa().DarPalabra(int(centro.x) - 10, int(centro.z), false) & FLAG_NOPASABLE,
              0u);
    for (const auto* nodo = puntos.DarCabeza(); nodo->siguiente; nodo = nodo->siguiente) {
        const TVector2D a = nodo->elemento;
        const TVector2D b = nodo->siguiente->elemento;
        // Twenty-one samples on each leg, both ends included. Checking the corners alone would
        // miss a leg that cuts through the disc between two good points.
        for (int paso = 0; paso <= 20; paso++) {
            const float f = float(paso) / 20.0f;
            const TVector2D p{a.x + (b.x - a.x) * f, a.z + (b.z - a.z) * f};
            // The bound is two cells under the radius, because the disc is marked in whole cells
            // while the sampled points are fractional.
            EXPECT_GT(p.Diferencia(centro).ModuloCuadrado(), 14.0f * 14.0f)
                << p.x << ", " << p.z;
        }
    }
}

TEST_F(TacticaExploracionSelectivaTest, EnteringAClaimedCellStepsAsideToAFreshCellAndGoesOn) {
    // Without the already-seen weight only the detours mark cells seen.
    SoloFactorDistancia(cerebro->DarActitud(), 1.0f);
    CTropa* tropa = Explorador(10.0f, 64.0f);
    CTacticaExploracionSelectiva* t = Nueva({tropa});
    ASSERT_TRUE(t->Start());
    Pasos(t, 1);
    TVector2D final;
    ASSERT_TRUE(DarUltimoPuntoCerebro(tropa, &final));
    ASSERT_GT(final.x, 100.0f);
    // Another explorer's route runs north to south across the way east.
    auto otro = std::make_unique<TExploradorSeguido>();
    // The id needs no troop behind it: the grid takes the explorer's position, destination and
    // route as they are given.
    otro->id = 9999;
    // At x = 25 the route spans z from 1 to 126 on a map 128 cells high, so a walk from x = 10 to
    // beyond 100 has to cross it.
    otro->posicion = CrearVector2D(25.0f, 1.0f);
    otro->destino = CrearVector2D(25.0f, 126.0f);
    (void)otro->ruta.Anyadir(otro->destino);
    CRejillaExploracion& rejilla = t->DarRejilla();
    // The grid takes ownership here, and the local pointer is null afterwards.
    rejilla.SeguirExplorador(std::move(otro));
    int32_t cx = 0;
    int32_t cz = 0;
    // Copies the route again on each call, since the detour replaces it while the test runs. With
    // no points left it falls back to where the troop stands.
    auto PrimerPunto = [&] {
        CLista<TVector2D> puntos;
        CopiarPuntosCerebroTropa(tropa, &puntos);
        return puntos.DarCabeza() ? puntos.DarCabeza()->elemento : tropa->DarPosicion2D();
    };
    // x = 20 is short of the other route at x = 25, yet the detour is expected by then, because a
    // claim covers a whole grid cell and not just the line through it.
    ASSERT_TRUE(PasosHasta(
        t, [&] { return tropa->DarPosicion2D().x >= 20.0f; }, 600));
    rejilla.DarCasillaDePunto(PrimerPunto(), &cx, &cz);
    EXPECT_GT(rejilla.DarCasilla(cx, cz).frescura, 0) << "the cell stepped to is marked seen";
    int32_t cxTropa = 0;
    int32_t czTropa = 0;
    rejilla.DarCasillaDePunto(tropa->DarPosicion2D(), &cxTropa, &czTropa);
    // A difference of at most one on both axes means the step aside leads to a neighbouring cell,
    // diagonals included, or stays within the troop's own.
    EXPECT_LE(std::abs(cx - cxTropa), 1);
    EXPECT_LE(std::abs(cz - czTropa), 1);
    TVector2D ahora;
    ASSERT_TRUE(DarUltimoPuntoCerebro(tropa, &ahora));
    EXPECT_LT(ahora.Diferencia(final).ModuloCuadrado(), 4.0f) << "on to where it was going";
}

TEST_F(TacticaExploracionSelectivaTest, SaveLoadSaveGivesTheSameBytes) {
    CTropa* buscada = Germana(80.0f, 64.0f);
    // Walled in, the first explorer finds no route and keeps the rest of its ranking.
    CMapaLogico& mapa = mundo.DarMapa();
    // Builds the four sides of a square ring from 17 to 23 on both axes, around the explorer at
    // (20, 20). The corners are visited twice, which changes nothing because the flag is set with
    // an OR.
    for (int32_t i = -3; i <= 3; i++) {
        for (const auto& [x, z] : {std::pair{20 + i, 17}, std::pair{20 + i, 23},
                                   std::pair{17, 20 + i}, std::pair{23, 20 + i}}) {
            // Both words of the cell are marked, so the wall stands whichever of the two the route
            // search reads.
            mapa.DarCasilla(x, z).palabra[0] |= FLAG_NOPASABLE;
            mapa.DarCasilla(x, z).palabra[1] |= FLAG_NOPASABLE;
        }
    }
    CTacticaExploracionSelectiva* t =
        Nueva({Explorador(20.0f, 20.0f), Explorador(64.0f, 60.0f)}, {buscada});
    ASSERT_TRUE(t->Start());
    Pasos(t, 1);
    ASSERT_FALSE(t->DarAvistamientos().empty());
    ASSERT_GT(Primero().casillas.size(), 1u);
    // Cell 0 of the ranking was tried and gave no route, so the index already points at cell 1
    // while the list itself is kept. Saving now covers a partly used ranking together with a live
    // sighting.
    EXPECT_EQ(Primero().siguienteCasilla, 1);
    EXPECT_EQ(Primero().cuentaPlan, 2) << "the next cell two calls later";
    ComprobarIdaYVueltaTactica(t, prueba::RutaTemporal("exploracion_selectiva", "ida"));
}

TEST_F(TacticaExploracionSelectivaTest, DamagedRecordsFailToLoadWithoutACrash) {
    CTropa* tropa = Explorador(64.0f, 60.0f);
    CTropa* buscada = Germana(80.0f, 64.0f);
    CTacticaExploracionSelectiva* t = Nueva({tropa}, {buscada});
    const std::string ruta = prueba::RutaTemporal("exploracion_selectiva", "danyada");
    // With one explorer and one troop looked for, both lists have a count of 1 followed by a known
    // handle, which is what the searches below rely on.
    const prueba::TBytesArchivo bytes = GuardarRegistro(t, ruta);
    // The explorer: its count, id, three bytes, next index and cell count.
    const size_t cuenta = Buscar(bytes, {1, tropa->DarHandle()});
    // Past the count (4 bytes), the id (4) and the three single bytes lies the next index, 11
    // bytes after the start of the count. The number of ranked cells follows 4 bytes later.
    const size_t indice = cuenta + 4 + 4 + 3;
    const size_t numCasillas = indice + 4;
    const size_t seleccionadas = Buscar(bytes, {1, buscada->DarHandle()});
    // Works on a copy, so each damaged record differs from the good one in a single value.
    auto Cambiado = [&](size_t donde, int32_t valor) {
        prueba::TBytesArchivo danyados = bytes;
        PonerEntero(&danyados, donde, valor);
        return danyados;
    };
    // The large counts also test the size arithmetic: 0x40000000 entries of four bytes come to
    // 2^32, which wraps to 0 in 32 bits and would slip past a check done at that width.
    for (const auto& [nombre, danyados] :
         {std::pair{"cut short", prueba::TBytesArchivo(bytes.begin(), bytes.end() - 4)},
          std::pair{"explorers beyond the bytes left", Cambiado(cuenta, 0x7F000000)},
          std::pair{"a negative explorer count", Cambiado(cuenta, -1)},
          std::pair{"ranked cells beyond the bytes left", Cambiado(numCasillas, 0x40000000)},
          std::pair{"a negative next index", Cambiado(indice, -1)},
          std::pair{"troops looked for beyond the bytes left", Cambiado(seleccionadas, 1 << 28)},
          std::pair{"cut in the grid", prueba::TBytesArchivo(bytes.begin(), bytes.begin() + 60)}}) {
        CTacticaExploracionSelectiva leida;
        EXPECT_NE(CargarRegistro(&leida, ruta, danyados), 0) << nombre;
    }
    std::remove(ruta.c_str());
}
