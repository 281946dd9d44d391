// The walking explorers: their plan countdowns, the barred cells, planning below and patrolling
// above the explored share, the falcon's mana wait, the movement permission, the save record
// with its damaged loads, and a run over an empty map that spreads two explorers, survives a
// save at mid-run and steps to the same bytes whatever the process generator holds.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/AnalisisPueblo.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/tactics/HuidaExplorador.h"
#include "ai/tactics/TacticaExploracion3.h"
#include "base/AleatorioProceso.h"
#include "defs/Definiciones.h"
#include "tests/ai/ExploradoresPrueba.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "world/NombresInternos.h"

// A village its civilization owns whatever stands inside.
class CPuebloDe : public CPueblo {
public:
    // The owner is read from a plain field, so a test can make the village allied without
    // garrisoning it.
    CCivilizacion* DarCivilizacion() const override { return duenya; }
    CCivilizacion* duenya = nullptr;
};

// The base fixture holds the tactic in an owning pointer, tactica. Tests also keep the raw pointer
// that Nueva returns, and it is good until tactica is reset or replaced.
class TacticaExploracion3Test : public ExploradoresPrueba<CTacticaExploracion3> {
protected:
    // The counts come out in the order of the tactic's own list, so an expected vector also checks
    // that order.
    std::vector<int32_t> CuentasPlan() const {
        std::vector<int32_t> cuentas;
        for (const auto& e : tactica->DarExploradores()) {
            cuentas.push_back(e->cuentaPlan);
        }
        return cuentas;
    }
    // Needs a tactic with at least one explorer. The reference belongs to the tactic's current
    // list, so take it again after an update that may drop a troop.
    const TExploradorTactica& Primero() const { return *tactica->DarExploradores().front(); }
    // Every cell of the grid seen just now.
    void VerTodo() {
        // Marking goes through the centre of each cell, a point that cannot fall into a neighbour
        // by rounding. The casts to uint8_t hold for grids of up to 256 columns and rows.
        CRejillaExploracion& rejilla = tactica->DarRejilla();
        for (int32_t cx = 0; cx < rejilla.DarColumnas(); cx++) {
            for (int32_t cz = 0; cz < rejilla.DarFilas(); cz++) {
                rejilla.MarcarVisto(rejilla.DarCentroCasilla(uint8_t(cx), uint8_t(cz)));
            }
        }
    }
};

// The countdowns are handed out by place among the explorers still alive at the start: 1, then 1 +
// 6 = 7, then 1 + 12 = 13. If the destroyed troop kept its place, the last survivor would get 19.
TEST_F(TacticaExploracion3Test, ExplorersStartedTogetherPlanSixCallsApart) {
    CTropa* ida = Explorador(20.0f, 20.0f);
    CTacticaExploracion3* t = Nueva({Explorador(10.0f, 10.0f), ida, Explorador(30.0f, 10.0f),
                                     Explorador(40.0f, 10.0f)});
    // Added a second time on purpose; the size must stay at four.
    t->AddTropa(ida->DarHandle(), nullptr);
    EXPECT_EQ(t->DarExploradores().size(), 4u) << "no troop twice";
    EXPECT_FALSE(t->QuitarTropa(Romana(50.0f, 50.0f)->DarHandle())) << "not an explorer";
    // Destroyed after being added but before Start, so Start itself has to leave it out of the
    // numbering.
    mundo.DestruirTropa(ida);
    EXPECT_TRUE(t->Start());
    EXPECT_TRUE(t->EstaIniciada());
    EXPECT_EQ(CuentasPlan(), (std::vector<int32_t>{1, 7, 13}));
    EXPECT_EQ(t->GetTipo(), TACTICA_EXPLORACION);
    EXPECT_STREQ(t->GetName(), "CTacticaExploracion3");
}

TEST_F(TacticaExploracion3Test, ATroopOnABarredCellIsRefused) {
    CTropa* tropa = Explorador(20.5f, 20.5f);
    // The barred flag is kept per troop size: word 1 of the cell for a big troop, word 0 for the
    // others. The troop at 20.5 stands in cell 20, so the flag must be set there before Nueva
    // tries to add it.
    mundo.DarMapa().DarCasilla(20, 20).palabra[EsTropaGrande(tropa) ? 1 : 0] |=
        kCasillaVetadaExplorador;
    CTacticaExploracion3* t = Nueva({tropa});
    EXPECT_FALSE(t->ContieneTropa(tropa->DarHandle()));
}

// The same quiet explorer is run twice, with a fresh tactic each time; the explored share is the
// one thing that changes between the passes.
TEST_F(TacticaExploracion3Test, AQuietExplorerPlansBelowTheExploredShareAndPatrolsFromIt) {
    for (const bool todoVisto : {false, true}) {
        SCOPED_TRACE(todoVisto);
        CTropa* tropa = Explorador(60.0f, 60.0f);
        CTacticaExploracion3* t = Nueva({tropa});
        ASSERT_TRUE(t->Start());
        if (todoVisto) {
            VerTodo();
            ASSERT_GE(t->DarRejilla().DarFraccionExplorada(), kFraccionPatrulla);
        }
        // The first call ranks the cells, the next one walks to the best.
        Pasos(t, 2);
        EXPECT_EQ(Primero().patrullando != 0, todoVisto);
        EXPECT_EQ(EstaTropaQuieta(tropa), todoVisto) << "no village to patrol on this map";
        if (todoVisto) {
            // With no village to go to, the patrol choice fails and the shorter failure wait is
            // set. The first call sets it and the second takes one off, hence the minus one.
            EXPECT_EQ(Primero().cuentaPatrulla, kEsperaPatrullaFallida - 1)
                << "chosen on the first call, counted down on the second";
            // A failed patrol still leaves a tracked entry, whose destination is the troop's own
            // position, so it sends nobody anywhere.
            const TExploradorSeguido* seguido = t->DarRejilla().BuscarExplorador(
                tropa->DarHandle());
            ASSERT_NE(seguido, nullptr);
            EXPECT_EQ(seguido->destino.x, tropa->DarPosicion2D().x);
        } else {
            EXPECT_TRUE(Primero().tieneDestino);
            // The walk is ordered on the second call, so the route wait still has its full value
            // here.
            EXPECT_EQ(Primero().esperaRuta, kEsperaRutaExplorador);
        }
        // The tactic goes before its troop, so the next pass starts with neither of them.
        tactica.reset();
        mundo.DestruirTropa(tropa);
    }
}

// The pass without an enemy is the control: its route must come within 25 cells of the middle,
// which proves that the detour in the other pass is caused by the enemy.
TEST_F(TacticaExploracion3Test, ARouteKeepsClearOfTheRegionsAroundASeenEnemy) {
    // The farthest cell lies across the map, past the middle where the enemy may stand.
    SoloDistancia(1.0f);
    const TVector2D medio = CrearVector2D(64.0f, 64.0f);
    for (const bool enemigo : {false, true}) {
        SCOPED_TRACE(enemigo);
        CTropa* tropa = Explorador(5.0f, 5.0f);
        // With no mana the falcon stays down and the explorer's own route is what gets measured.
        tropa->PonerMana(0);
        CTropa* otra = enemigo ? Germana(medio.x, medio.z) : nullptr;
        CTacticaExploracion3* t = Nueva({tropa});
        ASSERT_TRUE(t->Start());
        Pasos(t, 2);
        ASSERT_TRUE(Primero().tieneDestino);
        CLista<TVector2D> puntos;
        CopiarPuntosCerebroTropa(tropa, &puntos);
        // A single point would say nothing about the way taken, so the route needs at least two.
        ASSERT_GT(puntos.DarNumElementos(), 1);
        float cercania = 1e9f;
        for (const auto* n = puntos.DarCabeza(); n; n = n->siguiente) {
            const TVector2D d = n->elemento.Diferencia(medio);
            // The larger of the two axis distances is used, which makes the kept-off area a
            // square. A route point at (90, 70) is max(26, 6) = 26 from the middle and counts as
            // clear; one at (80, 80) is 16 away and does not.
            cercania = std::min(cercania, std::max(std::fabs(d.x), std::fabs(d.z)));
        }
        // Regions within 25 cells of the enemy's region are left out of the way.
        EXPECT_EQ(cercania > 25.0f, enemigo) << cercania;
        tactica.reset();
        mundo.DestruirTropa(tropa);
        if (otra) {
            mundo.DestruirTropa(otra);
        }
    }
}

TEST_F(TacticaExploracion3Test, AnExplorerEnteringAClaimedCellTurnsToAFreeNeighbourCell) {
    CTropa* tropa = Explorador(15.0f, 15.0f);
    // No falcon flight to claim cells of its own.
    tropa->PonerMana(0);
    CTacticaExploracion3* t = Nueva({tropa});
    ASSERT_TRUE(t->Start());
    // One step makes the grid track the explorer, which the check below relies on.
    Pasos(t, 1);
    CRejillaExploracion& rejilla = t->DarRejilla();
    ASSERT_NE(rejilla.BuscarExplorador(tropa->DarHandle()), nullptr);
    // Walking east along the row, into the cell another explorer's route claims.
    const TVector2D meta = CrearVector2D(45.0f, 15.0f);
    // The test gives this order to the troop directly, so the goal is known and the tactic has to
    // cope with a walk it did not plan.
    ASSERT_TRUE(tropa->Mover(meta, 0x9, -1));
    // The rival is just a tracked route put into the grid; no troop walks it. Its point (25, 18)
    // lies in cell (2, 1), on the way from (15, 15) to (45, 15).
    auto otro = std::make_unique<TExploradorSeguido>();
    otro->id = 9999;
    otro->posicion = CrearVector2D(25.0f, 5.0f);
    otro->destino = CrearVector2D(25.0f, 18.0f);
    (void)otro->ruta.Anyadir(otro->destino);
    // The grid takes ownership here, so the position, destination and route have to be filled in
    // beforehand.
    rejilla.SeguirExplorador(std::move(otro));
    ASSERT_TRUE(rejilla.DarCasilla(2, 1).flags & kCasillaReclamada);
    const auto Celda = [&rejilla](const TVector2D& punto) {
        int32_t cx = 0;
        int32_t cz = 0;
        rejilla.DarCasillaDePunto(punto, &cx, &cz);
        return std::pair{cx, cz};
    };
    // Stops at the first step that puts the troop in column 2, the moment the turn is expected.
    // The 2000 steps are a limit for a troop that never gets there.
    ASSERT_TRUE(PasosHasta(t, [&] { return Celda(tropa->DarPosicion2D()).first == 2; }, 2000));
    EXPECT_EQ(Primero().esperaRuta, kEsperaRutaExplorador - 1) << "renewed, then counted down";
    CLista<TVector2D> puntos;
    CopiarPuntosCerebroTropa(tropa, &puntos);
    ASSERT_GE(puntos.DarNumElementos(), 1);
    // The first point left in the troop's route is the detour; the last one, checked further down,
    // is the old goal.
    const auto [qx, qz] = Celda(puntos.DarCabeza()->elemento);
    EXPECT_LE(std::abs(qx - 2), 1);
    EXPECT_LE(std::abs(qz - 1), 1);
    EXPECT_NE(std::pair(qx, qz), std::pair(2, 1)) << "a neighbour";
    // The neighbour gets full freshness as soon as it is chosen, before the troop has reached it.
    EXPECT_EQ(rejilla.DarCasilla(qx, qz).frescura, rejilla.DarMaxFrescura()) << "marked seen";
    TVector2D final;
    ASSERT_TRUE(DarUltimoPuntoCerebro(tropa, &final));
    EXPECT_LT(final.Diferencia(meta).ModuloCuadrado(), 1.0f) << "then on to where it went";
}

// The pass without an ally expects the first point of the village area; the pass with one expects
// the first point outside the ally's reach.
TEST_F(TacticaExploracion3Test, APatrolTakesTheFirstAlliedVillagePointNoAllyHeadsFor) {
    auto* pueblo = prueba::AnyadirPueblo<CPuebloDe>(&mundo, CrearVector2D(80.0f, 80.0f));
    ASSERT_NE(pueblo, nullptr);
    pueblo->duenya = roma;
    // Among the world's structures, as a loaded mission lists its villages.
    CVectorDinamico<int32_t>& estructuras = mundo.DarIdsEstructuras();
    ASSERT_EQ(estructuras.Insertar(pueblo->DarHandle(), estructuras.DarNumElementos()), 0);
    CDatosIAMapa* datosMapa = mundo.DarDatosIA()->DarDatosMapa();
    // Runs once the village is in the structure list, so that its data record can be found below.
    datosMapa->CompletarPueblos("");
    const TDatosIAPueblo* datos = datosMapa->DarDatosPueblo(pueblo->DarHandle());
    ASSERT_NE(datos, nullptr);
    const std::vector<TPuntoCasilla>& area = datos->puntos[PUNTOS_AREA_PUEBLO];
    ASSERT_FALSE(area.empty());
    // Points are stored as whole cells, while destinations are cell centres: cell (70, 75) becomes
    // (70.5, 75.5).
    const auto Punto = [](const TPuntoCasilla& c) {
        return CrearVector2D(float(c.x) + 0.5f, float(c.y) + 0.5f);
    };
    // Without an influence every point is worth the same: the first free one wins.
    const TVector2D primero = Punto(area.front());
    // An ally heading there holds the points within 10 cells of its destination's cell.
    const TVector2D celdaAliada = CrearVector2D(std::trunc(primero.x), std::trunc(primero.z));
    // Distance runs from the corner of the ally's cell to the centre of the candidate's. Nine
    // cells further along x gives 9.5² + 0.5² = 90.5, still held; ten cells gives 10.5² + 0.5² =
    // 110.5, free.
    const auto libre = std::find_if(area.begin(), area.end(), [&](const TPuntoCasilla& c) {
        return Punto(c).Diferencia(celdaAliada).ModuloCuadrado() >= 100.0f;
    });
    ASSERT_NE(libre, area.end());
    for (const bool aliado : {false, true}) {
        SCOPED_TRACE(aliado);
        CTropa* tropa = Explorador(20.0f, 20.0f);
        CTropa* otra = aliado ? Romana(100.0f, 100.0f) : nullptr;
        if (otra) {
            // The ally must already be heading there before the first step, because that step
            // picks the patrol point.
            ASSERT_TRUE(otra->Mover(primero, 0, -1));
        }
        CTacticaExploracion3* t = Nueva({tropa});
        ASSERT_TRUE(t->Start());
        VerTodo();
        Pasos(t, 1);
        EXPECT_TRUE(Primero().patrullando);
        // A successful choice sets the full patrol wait, and after a single step nothing has been
        // taken off it.
        EXPECT_EQ(Primero().cuentaPatrulla, kEsperaPatrullaExplorador);
        const TExploradorSeguido* seguido = t->DarRejilla().BuscarExplorador(tropa->DarHandle());
        ASSERT_NE(seguido, nullptr);
        const TVector2D esperado = aliado ? Punto(*libre) : primero;
        EXPECT_EQ(seguido->destino.x, esperado.x);
        EXPECT_EQ(seguido->destino.z, esperado.z);
        tactica.reset();
        mundo.DestruirTropa(tropa);
        if (otra) {
            mundo.DestruirTropa(otra);
        }
    }
}

TEST_F(TacticaExploracion3Test, BelowNinetyPercentOfItsManaAFalconExplorerWaitsThirtyToSixty) {
    CTropa* tropa = Explorador(20.0f, 20.0f);
    // 85 percent lies under the 90 percent threshold: with a maximum of 200 this gives 170,
    // against the 180 needed.
    tropa->PonerMana(tropa->DarManaMaximo() * 85 / 100);
    CTacticaExploracion3* t = Nueva({tropa});
    ASSERT_TRUE(Primero().tieneHalcon);
    // The falcon has its id as soon as the explorer is added, before Start.
    ASSERT_NE(Primero().idHalcon, -1);
    ASSERT_TRUE(t->Start());
    Pasos(t, 1);
    // The wait varies, so a range is checked: from kEsperaHalcon up to, but not including, twice
    // that value.
    EXPECT_GE(Primero().cuentaHalcon, kEsperaHalcon);
    EXPECT_LT(Primero().cuentaHalcon, 2 * kEsperaHalcon);
    EXPECT_FALSE(tropa->TieneHabilidadActivaDef(halcon));
}

TEST_F(TacticaExploracion3Test, AFalconExplorerWithManaSendsItsFalconWithinReach) {
    CTropa* tropa = Explorador(20.0f, 20.0f);
    CTacticaExploracion3* t = Nueva({tropa});
    ASSERT_TRUE(t->Start());
    Pasos(t, 1);
    EXPECT_TRUE(tropa->TieneHabilidadActivaDef(halcon));
    // The falcon has an entry of its own in the grid, under its own id and apart from the
    // soldier's.
    const TExploradorSeguido* seguido = t->DarRejilla().BuscarExplorador(Primero().idHalcon);
    ASSERT_NE(seguido, nullptr) << "the falcon's flight is tracked under its soldier";
    const float alcance = DarAlcanceFamiliar(tropa);
    EXPECT_GT(alcance, 0.0f);
    // Both sides are squared, which avoids the root. The check above that the reach is positive
    // keeps this from passing on a reach of zero.
    EXPECT_LE(seguido->destino.Diferencia(tropa->DarPosicion2D()).ModuloCuadrado(),
              alcance * alcance);
}

// Each case names the wait that the threat check should leave behind: one for finding nothing,
// another after running away from an enemy five cells off.
TEST_F(TacticaExploracion3Test, WithoutLeaveToMoveExplorersOnlyRunFromThreats) {
    struct TCaso {
        bool enemigo;
        int32_t cuentaAmenaza;
    };
    for (const TCaso caso : {TCaso{false, kEsperaSinAmenaza}, TCaso{true, kEsperaTrasHuida}}) {
        SCOPED_TRACE(caso.enemigo);
        CTropa* tropa = Explorador(40.0f, 40.0f);
        CTropa* enemigo = caso.enemigo ? Germana(45.0f, 40.0f) : nullptr;
        CTacticaExploracion3* t = Nueva({tropa});
        t->PonerPuedeMoverse(false);
        ASSERT_TRUE(t->Start());
        Pasos(t, 3);
        // The first of the three steps sets the wait and the other two each take one off.
        EXPECT_EQ(Primero().cuentaAmenaza, caso.cuentaAmenaza - 2);
        EXPECT_EQ(EstaTropaQuieta(tropa), !caso.enemigo);
        EXPECT_TRUE(Primero().casillas.empty()) << "no planning";
        EXPECT_FALSE(tropa->TieneHabilidadActivaDef(halcon)) << "no falcon";
        tactica.reset();
        mundo.DestruirTropa(tropa);
        if (enemigo) {
            mundo.DestruirTropa(enemigo);
        }
    }
}

TEST_F(TacticaExploracion3Test, AGoneTroopIsDroppedAndForgottenOnTheNextUpdate) {
    CTropa* tropa = Explorador(20.0f, 20.0f);
    CTacticaExploracion3* t = Nueva({tropa, Explorador(40.0f, 40.0f)});
    ASSERT_TRUE(t->Start());
    Pasos(t, 2);
    // Both ids are copied while the troop exists. After the update its pointer is no longer
    // usable, and Primero() would return the other explorer.
    const int32_t id = tropa->DarHandle();
    const int32_t idHalcon = Primero().idHalcon;
    ASSERT_NE(t->DarRejilla().BuscarExplorador(id), nullptr);
    mundo.DestruirTropa(tropa);
    t->Update();
    EXPECT_FALSE(t->ContieneTropa(id));
    EXPECT_EQ(t->DarExploradores().size(), 1u);
    EXPECT_EQ(t->DarRejilla().BuscarExplorador(id), nullptr);
    EXPECT_EQ(t->DarRejilla().BuscarExplorador(idHalcon), nullptr);
    EXPECT_FALSE(t->HaTerminado()) << "it never finishes by itself";
}

// One step is enough to rank the cells and leaves the list filled, so the round trip covers the
// variable-length part of the record too.
TEST_F(TacticaExploracion3Test, SaveLoadSaveGivesTheSameBytes) {
    CTacticaExploracion3* t = Nueva({Explorador(10.0f, 10.0f), Explorador(30.0f, 30.0f)});
    ASSERT_TRUE(t->Start());
    Pasos(t, 1);
    ASSERT_FALSE(Primero().casillas.empty()) << "ranked cells in the record";
    ComprobarIdaYVueltaTactica(t, prueba::RutaTemporal("exploracion3", "ida"));
}

// No step is run after Start, so the explorer has no ranked cells and its record has the fixed
// length that the offsets below count on.
TEST_F(TacticaExploracion3Test, DamagedRecordsFailToLoadWithoutACrash) {
    CTacticaExploracion3* t = Nueva({Explorador(10.0f, 10.0f)});
    ASSERT_TRUE(t->Start());
    const std::string ruta = prueba::RutaTemporal("exploracion3", "danyada");
    const prueba::TBytesArchivo bytes = GuardarRegistro(t, ruta);
    // From the end: the two flags (2), one explorer without ranked cells (31), its count (4).
    const size_t cuenta = bytes.size() - 2 - 31 - 4;
    const size_t casillas = bytes.size() - 2 - 4;
    // Works on a copy, so each case damages one thing in an otherwise whole record.
    const auto Cambiado = [&bytes](size_t indice, uint8_t valor) {
        prueba::TBytesArchivo cambiado = bytes;
        cambiado[indice] = valor;
        return cambiado;
    };
    // Counts are stored low byte first. The explorer count of 1 becomes 0x7F000001 with 0x7F in
    // its top byte and negative with 0x80. Writing 1 in the third byte of the ranked cell count
    // turns 0 into 65536. Cutting four bytes removes the two flags and half of that count.
    for (const auto& [nombre, danyados] :
         {std::pair{"cut short", prueba::TBytesArchivo(bytes.begin(), bytes.end() - 4)},
          std::pair{"an explorer count beyond the bytes left", Cambiado(cuenta + 3, 0x7F)},
          std::pair{"a negative explorer count", Cambiado(cuenta + 3, 0x80)},
          std::pair{"a ranked cell count beyond the bytes left", Cambiado(casillas + 2, 0x01)},
          std::pair{"cut in the grid", prueba::TBytesArchivo(bytes.begin(), bytes.begin() + 40)}}) {
        CTacticaExploracion3 leida;
        EXPECT_NE(CargarRegistro(&leida, ruta, danyados), 0) << nombre;
    }
    std::remove(ruta.c_str());
}

// Two explorers in neighbouring grid cells of the empty 128 x 128 map, the sides' vision on.
class ExploracionEscenarioTest : public TacticaExploracion3Test {
protected:
    // About 1,400 ticks with the sides' vision as the game computes it.
    static constexpr int kTicksMaximos = 2400;

    // The random weight is set before the tactic exists and before any step ranks cells. EXPECT is
    // used for Start because ASSERT cannot be used in a function that returns a value.
    CTacticaExploracion3* Escenario(float factorRandom) {
        cerebro->DarActitud()->explorarFactorRandom = factorRandom;
        mundo.CrearMapasVisibilidad(true, 2);
        CTacticaExploracion3* t = Nueva({Explorador(15.0f, 15.0f), Explorador(35.0f, 15.0f)});
        EXPECT_TRUE(t->Start());
        return t;
    }
    // The grid cells the two explorers' tracked routes lead to differ.
    bool DestinosSeparados(const CTacticaExploracion3* t) const {
        // An explorer that is not tracked, or has no route, is skipped. With fewer than two routes
        // there is nothing to compare and the answer is true.
        std::vector<std::pair<int32_t, int32_t>> celdas;
        for (const auto& e : t->DarExploradores()) {
            const TExploradorSeguido* seguido = t->DarRejilla().BuscarExplorador(e->idTropa);
            if (seguido && seguido->ruta.DarNumElementos() > 0) {
                int32_t cx = 0;
                int32_t cz = 0;
                t->DarRejilla().DarCasillaDePunto(seguido->destino, &cx, &cz);
                celdas.emplace_back(cx, cz);
            }
        }
        return celdas.size() < 2 || celdas[0] != celdas[1];
    }
    // Serializes the tactic through the file at ruta and returns the bytes, so two runs can be
    // compared whole.
    std::vector<uint8_t> Huella(CTactica* t) {
        return BatallonPrueba::Huella(ruta, [t](CArchivo* archivo, CContextoSerializacion* c) {
            return t->Serialize(archivo, c);
        });
    }
    // Steps, then the tactic saved and a new one loaded in its place.
    void Recargar(int ticks) {
        // Replacing tactica destroys the old tactic, so a pointer obtained from Escenario must not
        // be used after this; callers go through tactica.get().
        Pasos(tactica.get(), ticks);
        const std::string registro = prueba::RutaTemporal("exploracion3", "recarga");
        const prueba::TBytesArchivo bytes = GuardarRegistro(tactica.get(), registro);
        auto leida = std::make_unique<CTacticaExploracion3>();
        ASSERT_EQ(CargarRegistro(leida.get(), registro, bytes), 0);
        tactica = std::move(leida);
        std::remove(registro.c_str());
    }
    // Rebuilds the whole fixture inside one test, so that a second run starts from a new world
    // instead of the one the first run changed.
    void Reiniciar() {
        TearDown();
        SetUp();
    }

    // The process id keeps test processes running side by side from writing to the same file.
    std::string ruta =
        ::testing::TempDir() + "exploracion3_" + std::to_string(getpid()) + ".sav";
};

TEST_F(ExploracionEscenarioTest, TwoExplorersSpreadAndSeeMostOfAnEmptyMap) {
    CTacticaExploracion3* t = Escenario(0.0f);
    int tick = 0;
    bool separados = true;
    // Leaving the loop with tick below the limit means that 80 percent was reached in time, which
    // the first check after it relies on.
    for (; tick < kTicksMaximos && t->DarRejilla().DarFraccionExplorada() < 0.8f; ++tick) {
        Pasos(t, 1);
        // Once false it stays false, so a single step with both routes leading to one cell fails
        // the test.
        separados = separados && DestinosSeparados(t);
    }
    EXPECT_LT(tick, kTicksMaximos) << "explored " << t->DarRejilla().DarFraccionExplorada();
    EXPECT_TRUE(separados);
}

TEST_F(ExploracionEscenarioTest, ASaveAtMidRunContinuesAsTheUnbrokenRun) {
    constexpr int kMitad = 400;
    Escenario(0.0f);
    Pasos(tactica.get(), 2 * kMitad);
    // Taken before Reiniciar, which tears this run down.
    const std::vector<uint8_t> seguida = Huella(tactica.get());
    Reiniciar();
    Escenario(0.0f);
    // 400 steps, a save and load, then 400 more add up to the 800 of the unbroken run; any state
    // missing from the record would show up as different bytes.
    Recargar(kMitad);
    Pasos(tactica.get(), kMitad);
    EXPECT_EQ(Huella(tactica.get()), seguida);
}

TEST_F(ExploracionEscenarioTest, WithTheRandomWeightRunsStepToTheSameBytes) {
    constexpr int kTicks = 600;
    std::vector<std::vector<uint8_t>> huellas;
    // The two runs with seed 1 show that a run repeats itself; the third, with another seed, shows
    // that the process generator has no say in the result.
    for (const uint32_t semillaProceso : {1u, 1u, 987654u}) {
        Reiniciar();
        // Seeded after the rebuild, so each run enters the scenario with exactly the seed named.
        PonerSemillaAleatorioProceso(semillaProceso);
        Escenario(10.0f);
        Pasos(tactica.get(), kTicks);
        huellas.push_back(Huella(tactica.get()));
    }
    // Guards against a false pass, since empty records would also be equal.
    ASSERT_GT(huellas[0].size(), 100u);
    EXPECT_EQ(huellas[0], huellas[1]);
    EXPECT_EQ(huellas[0], huellas[2]);
}
