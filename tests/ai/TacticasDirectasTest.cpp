// The two group tactics steered by positions they are told: the direct attack on listed soldiers
// (its targets, re-aiming, dead targets, restriction, script creator) and the exploration move
// over an objective's grid (legs, unreachable cells, the forbidden rectangle, the grid's
// tracking), with their save records and damaged loads.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/groups/AccionBatallon.h"
#include "ai/groups/AccionMoverPorRuta.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/CreacionTacticas.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/RejillaExploracion.h"
#include "ai/tactics/TacticaAtaqueDirectoTramposo.h"
#include "ai/tactics/TacticaMoverExploracion.h"
#include "map/MapaLogico.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "tests/map/MapaAscii.h"

namespace {

// Both edges count as inside. Cell n spans n to n + 1, so the upper bound is x1 + 1: for the
// rectangle 10, 10, 39, 39 a point passes from 10.0 up to and including 40.0 on both axes.
bool EnRectangulo(const TVector2D& punto, const TRectanguloRejilla& r) {
    return punto.x >= float(r.x0) && punto.x <= float(r.x1 + 1) && punto.z >= float(r.z0) &&
           punto.z <= float(r.z1 + 1);
}

}  // namespace

// The helpers hand out raw pointers, but the tactics belong to `tacticas`: a pointer from Ataque
// or Exploracion is dead once that vector is cleared. The exploration moves of a test share the
// one grid held here, so a test that makes several has to destroy the earlier move before it sets
// the grid up again.
class TacticasDirectasTest : public BatallonPrueba {
protected:
    void TearDown() override {
        // The tactics go first, while the grid and the base fixture's world still exist: an
        // exploration move holds the address of `rejilla`, and the tactics' groups refer to troops
        // of that world.
        tacticas.clear();
        rejilla.End();
        BatallonPrueba::TearDown();
    }

    // A direct attack of Roma's brain with the troops and the targets, not started.
    CTacticaAtaqueDirectoTramposo* Ataque(std::initializer_list<CTropa*> tropas,
                                          std::initializer_list<CTropa*> objetivos) {
        auto* ataque = new CTacticaAtaqueDirectoTramposo;
        // Ownership passes to the vector before anything is checked, so a failed expectation
        // further down leaks nothing.
        tacticas.emplace_back(ataque);
        // EXPECT is used because the function returns a value; gtest's ASSERT macros need a
        // function returning void.
        EXPECT_EQ(ataque->Init(cerebro), 0);
        for (CTropa* tropa : tropas) {
            ataque->AddTropa(tropa->DarHandle(), nullptr);
        }
        for (CTropa* tropa : objetivos) {
            // The handle given is the troop's, yet the tactic stores that of the troop's first
            // soldier, which is why the tests compare targets with DarUnidad(0).
            ataque->AnyadirObjetivo(tropa->DarHandle());
        }
        return ataque;
    }
    // An exploration move of the troops over the fixture's grid (only the distance weight, -1:
    // nearest cells first), under id 7, not started.
    CTacticaMoverExploracion* Exploracion(std::initializer_list<CTropa*> tropas) {
        TParametrosRejilla parametros;
        // Clearing every weight first makes the ranking independent of the defaults in
        // TParametrosRejilla. With the distance weight alone at -1, a cell 5 away scores above one
        // 20 away.
        std::fill(std::begin(parametros.factores), std::end(parametros.factores), 0.0f);
        parametros.factores[FACTOR_DISTANCIA] = -1.0f;
        EXPECT_EQ(rejilla.Init(cerebro, parametros), 0);
        auto* mover = new CTacticaMoverExploracion;
        tacticas.emplace_back(mover);
        EXPECT_EQ(mover->Init(cerebro), 0);
        // The grid tracks the group under this id, and the tests look it up again with
        // BuscarExplorador(kIdGrupo). The grid is not copied, so it has to outlive the move.
        mover->PonerRejilla(&rejilla, kIdGrupo);
        for (CTropa* tropa : tropas) {
            mover->AddTropa(tropa->DarHandle(), nullptr);
        }
        return mover;
    }
    // Map cells (x0, z0) to (x1, z1), both included, impassable for everyone.
    void Bloquear(int x0, int z0, int x1, int z1) {
        // The word comes from the character table of the text maps, so a blocked cell equals a '#'
        // drawn in one. It fills both entries of the cell.
        const uint32_t palabra = PalabraDeCaracter('#');
        for (int z = z0; z <= z1; z++) {
            for (int x = x0; x <= x1; x++) {
                // PonerCasilla takes the row first, z and then x, while the parameters of this
                // helper come as x and then z.
                mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
            }
        }
    }
    // The troop and every soldier moved by the same offset along x.
    static void Desplazar(CTropa* tropa, float dx) {
        const TVector3 antes = tropa->DarPosicion3D();
        tropa->PonerPosicion(CrearVector3(antes.x + dx, 0.0f, antes.z), true, -1, false);
        // The soldiers have to move along with the troop because the attack takes its aim from a
        // soldier's position, not from the troop's own.
        for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const TVector3 suya = nodo->elemento->DarPosicion3D();
            nodo->elemento->PonerPosicion(CrearVector3(suya.x + dx, 0.0f, suya.z));
        }
    }
    // The world steps until fresh troops have spread into their formations.
    void Formar() { Avanzar(kTicksFormar); }
    std::string Ruta(const char* nombre) const {
        return prueba::RutaTemporal("tacticas_directas", nombre);
    }

    static constexpr int32_t kIdGrupo = 7;
    static constexpr int kTicksFormar = 30;
    // Declared before `tacticas`, so that by the reverse order of destruction the tactics would go
    // before the grid even without TearDown.
    CRejillaExploracion rejilla;
    std::vector<std::unique_ptr<CTactica>> tacticas;
};

// --- the direct attack ---

TEST_F(TacticasDirectasTest, TargetsAreTakenThroughTheFirstSoldierOfTheirTroop) {
    CTropa* objetivo = Germana(56.0f, 56.0f);
    CTacticaAtaqueDirectoTramposo* ataque = Ataque({Romana(6.0f, 6.0f)}, {});
    const int32_t primera = objetivo->DarUnidad(0)->DarHandle();
    struct TCaso {
        const char* que;
        int32_t id;
        int32_t anyadidos;
    };
    // A troop's handle and the handle of its fourth soldier must lead to the same entry, the first
    // soldier. An id that finds nothing adds no entry.
    const TCaso casos[] = {
        {"a troop", objetivo->DarHandle(), 1},
        {"another soldier of it", objetivo->DarUnidad(3)->DarHandle(), 1},
        {"a stale id", 999999, 0},
        {"no id", -1, 0},
    };
    for (const TCaso& caso : casos) {
        // Init on a tactic already in use has to empty its target list: the stale id expects 0
        // entries right after a case that left 1.
        ASSERT_EQ(ataque->Init(cerebro), 0);
        ataque->AnyadirObjetivo(caso.id);
        // Fatal on purpose: with a wrong count the list could be empty, and the next check reads
        // through its head.
        ASSERT_EQ(ataque->DarObjetivos().DarNumElementos(), caso.anyadidos) << caso.que;
        if (caso.anyadidos > 0) {
            EXPECT_EQ(ataque->DarObjetivos().DarCabeza()->elemento, primera) << caso.que;
        }
    }
}

// From (6, 6) the target at (30, 10) is about 24 cells away and the one at (56, 56) about 71. The
// far one is listed first, so a choice by list order instead of distance would fail.
TEST_F(TacticasDirectasTest, StartAimsTheGroupAtTheNearestTargetsReachableCell) {
    CTropa* lejos = Germana(56.0f, 56.0f);
    CTropa* cerca = Germana(30.0f, 10.0f);
    CTacticaAtaqueDirectoTramposo* ataque = Ataque({Romana(6.0f, 6.0f)}, {lejos, cerca});
    // Adding targets chooses none of them; -1 stands until Start has picked one.
    EXPECT_EQ(ataque->DarObjetivoActual(), -1);
    EXPECT_TRUE(ataque->Start());
    EXPECT_EQ(ataque->DarObjetivoActual(), cerca->DarUnidad(0)->DarHandle());
    const TVector2D soldado = cerca->DarUnidad(0)->DarPosicion2D();
    // The distance is squared: 2.0 allows about 1.41 cells, the diagonal of one cell, since the
    // aim is a cell's point near the soldier and need not be his exact position.
    EXPECT_LE(ataque->DarUltimoPunto().Diferencia(soldado).ModuloCuadrado(), 2.0f);
    CBatallon* grupo = ataque->DarBatallon();
    EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_MOVER_POR_RUTA);
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_OFENSIVA);
}

TEST_F(TacticasDirectasTest, ATargetMovingFourCellsGivesNoNewMoveSixCellsOneAtTheNextReAim) {
    struct TCaso {
        float desplazamiento;
        bool nuevoMovimiento;
    };
    // The two shifts lie on either side of the distance that calls for a new move. Each pass makes
    // its own troops and tactic, so nothing carries over in the countdown.
    for (const TCaso caso : {TCaso{4.0f, false}, TCaso{6.0f, true}}) {
        SCOPED_TRACE(caso.desplazamiento);
        CTropa* objetivo = Germana(56.0f, 40.0f);
        CTacticaAtaqueDirectoTramposo* ataque = Ataque({Romana(6.0f, 6.0f)}, {objetivo});
        Formar();
        ASSERT_TRUE(ataque->Start());
        const TVector2D primero = ataque->DarUltimoPunto();
        Desplazar(objetivo, caso.desplazamiento);
        // One step short of the interval the aim must be unchanged for both shifts; the single
        // step after it is the one that re-aims.
        Pasos(ataque, kIntervaloReapuntarDirecto - 1);
        EXPECT_FLOAT_EQ(ataque->DarUltimoPunto().x, primero.x) << "not before the re-aim";
        Pasos(ataque, 1);
        // Comparing x is enough, because Desplazar shifts the target along x alone.
        EXPECT_EQ(ataque->DarUltimoPunto().x != primero.x, caso.nuevoMovimiento);
        // The countdown starts over at the full interval even when the target had moved too little
        // for a new order.
        EXPECT_EQ(ataque->DarCuentaReapuntar(), kIntervaloReapuntarDirecto);
        // The attack is destroyed before its target. The target then goes too, so that the next
        // pass finds a world without it.
        tacticas.clear();
        mundo.DestruirTropa(objetivo);
    }
}

TEST_F(TacticasDirectasTest, OnceTheMoveHasEndedAMovedTargetIsFollowedAtOnce) {
    CTropa* objetivo = Germana(40.0f, 40.0f);
    CTacticaAtaqueDirectoTramposo* ataque = Ataque({Romana(6.0f, 6.0f)}, {objetivo});
    Formar();
    ASSERT_TRUE(ataque->Start());
    const float primero = ataque->DarUltimoPunto().x;
    Pasos(ataque, 1);
    // Ten cells is well beyond the six that already cause a new move, so the distance cannot be
    // what holds the re-aim back.
    Desplazar(objetivo, 10.0f);
    // A group without an action has ended its move.
    ataque->DarBatallon()->PonerAccion(nullptr);
    Pasos(ataque, 1);
    // The tolerance of 1.5 covers the gap between the aimed cell and the soldier's exact position,
    // before and after the shift.
    EXPECT_NEAR(ataque->DarUltimoPunto().x, primero + 10.0f, 1.5f)
        << "re-aimed without waiting for the countdown";
    EXPECT_EQ(ataque->DarBatallon()->DarTipoAccion(), ACCION_BATALLON_MOVER_POR_RUTA);
    // An early re-aim also restarts the countdown, so the next regular one is a full interval
    // away.
    EXPECT_EQ(ataque->DarCuentaReapuntar(), kIntervaloReapuntarDirecto);
}

// Seen from (6, 6) the targets lie about 24, 50 and 71 cells away in the order primero, segundo,
// tercero, and are listed in another order. Once the first is gone, the second must be chosen.
TEST_F(TacticasDirectasTest, ADeadTargetTurnsTheGroupToTheNearestRemainingInTheSameStep) {
    CTropa* primero = Germana(30.0f, 10.0f);
    CTropa* segundo = Germana(10.0f, 56.0f);
    CTropa* tercero = Germana(56.0f, 56.0f);
    CTacticaAtaqueDirectoTramposo* ataque =
        Ataque({Romana(6.0f, 6.0f)}, {tercero, primero, segundo});
    ASSERT_TRUE(ataque->Start());
    ASSERT_EQ(ataque->DarObjetivoActual(), primero->DarUnidad(0)->DarHandle());
    mundo.DestruirTropa(primero);
    // A single step has to drop the dead target from the list, choose another and give the new
    // order.
    Pasos(ataque, 1);
    EXPECT_EQ(ataque->DarObjetivos().DarNumElementos(), 2);
    EXPECT_EQ(ataque->DarObjetivoActual(), segundo->DarUnidad(0)->DarHandle());
    // Together the two bounds fit only the target at (10, 56): the one at (56, 56) fails on x, and
    // the dead one at (30, 10) fails on z.
    EXPECT_LT(ataque->DarUltimoPunto().x, 20.0f);
    EXPECT_GT(ataque->DarUltimoPunto().z, 45.0f);
    EXPECT_FALSE(ataque->HaTerminadoAccion());
}

TEST_F(TacticasDirectasTest, TheAttackEndsOnceEveryTargetIsDead) {
    CTropa* objetivo = Germana(56.0f, 56.0f);
    CTacticaAtaqueDirectoTramposo* ataque = Ataque({Romana(6.0f, 6.0f)}, {objetivo});
    ASSERT_TRUE(ataque->Start());
    Pasos(ataque, 1);
    EXPECT_FALSE(ataque->HaTerminado());
    mundo.DestruirTropa(objetivo);
    // True before the tactic has stepped again, while the dead target is still listed: the answer
    // depends on whether the targets live, not on the length of the list. The next step empties
    // the list and closes the tactic.
    EXPECT_TRUE(ataque->HaTerminadoAccion());
    Pasos(ataque, 1);
    EXPECT_EQ(ataque->DarObjetivos().DarNumElementos(), 0);
    EXPECT_EQ(ataque->DarEstado(), E_BASE_FINALIZADO);
}

TEST_F(TacticasDirectasTest, RestrictingToTheTargetsReplacesTheGroupsRestrictedTroops) {
    CTropa* a = Germana(56.0f, 56.0f);
    CTropa* b = Germana(50.0f, 20.0f);
    CTacticaAtaqueDirectoTramposo* ataque = Ataque({Romana(6.0f, 6.0f)}, {a, b});
    CParejaBandosGrupo* pareja = ataque->DarBatallon()->DarParametros();
    ASSERT_NE(pareja, nullptr);
    // An entry that belongs to no target. It has to be gone afterwards, which shows that the list
    // is replaced and not extended.
    pareja->AnyadirTropaRestringida(12345);
    // The tactic takes no step after this, so its target list may still hold the dead troop's
    // soldier; the restriction has to leave that troop out by itself.
    mundo.DestruirTropa(b);
    ataque->RestringirAObjetivos();
    const CLista<int32_t>& restringidas = pareja->DarTropasRestringidas();
    ASSERT_EQ(restringidas.DarNumElementos(), 1);
    // The restriction lists troops while the targets are stored as soldiers, so each soldier is
    // traced back to his troop: the handle expected is the troop's, not DarUnidad(0)'s.
    EXPECT_EQ(restringidas.DarCabeza()->elemento, a->DarHandle());
}

TEST_F(TacticasDirectasTest, TheScriptCreatorAddsTheNamedTroopsAndRefusesAnUnknownOne) {
    CTropa* objetivo = Germana(56.0f, 56.0f);
    objetivo->PonerNombre("Jefe");
    // The trailing number names no troop. Creation still succeeds and one target results, so a
    // value that is not a string is passed over.
    const auto argumentos = prueba::ValoresScript({"Jefe", 3.0f});
    char error[kLongitudMensajeIA] = "";
    std::unique_ptr<CTactica> hecha(
        CrearTacticaPorNombre(cerebro, "AtaqueDirectoTramposo", argumentos.data(),
                              int(argumentos.size()), error, sizeof error));
    ASSERT_NE(hecha, nullptr) << error;
    EXPECT_STREQ(hecha->GetName(), "CTacticaAtaqueDirectoTramposo");
    const auto* ataque = static_cast<CTacticaAtaqueDirectoTramposo*>(hecha.get());
    ASSERT_EQ(ataque->DarObjetivos().DarNumElementos(), 1);
    EXPECT_EQ(ataque->DarObjetivos().DarCabeza()->elemento, objetivo->DarUnidad(0)->DarHandle());

    const auto desconocida = prueba::ValoresScript({"Nadie"});
    EXPECT_EQ(CrearTacticaPorNombre(cerebro, "AtaqueDirectoTramposo", desconocida.data(), 1,
                                    error, sizeof error),
              nullptr);
    EXPECT_STREQ(error, "CrearTacticaAtaqueDirectoTramposo: La tropa Nadie no existe");
    // The count of 1 passes just the valid name "Jefe", so the lower-case tactic name is the sole
    // reason for the refusal.
    EXPECT_EQ(CrearTacticaPorNombre(cerebro, "ataquedirectotramposo", argumentos.data(), 1, error,
                                    sizeof error),
              nullptr)
        << "the name is compared with case";
}

TEST_F(TacticasDirectasTest, TheFactoryMakesBothTacticsEmptyForLoading) {
    struct TCaso {
        int32_t tipo;
        const char* nombre;
    };
    // The type numbers are written out as literals, so a change in the numbering fails here even
    // if the factory and GetTipo still agree with each other.
    for (const TCaso caso : {TCaso{22, "CTacticaMoverExploracion"},
                             TCaso{24, "CTacticaAtaqueDirectoTramposo"}}) {
        std::unique_ptr<CTactica> vacia(CrearTacticaPorTipo(caso.tipo));
        ASSERT_NE(vacia, nullptr);
        EXPECT_STREQ(vacia->GetName(), caso.nombre);
        EXPECT_EQ(vacia->GetTipo(), caso.tipo);
        // A tactic from this factory has had no Init, so it stays inactive until a record is
        // loaded into it.
        EXPECT_FALSE(vacia->EstaActiva());
    }
}

TEST_F(TacticasDirectasTest, ADirectAttackSavesAndLoadsToTheSameBytes) {
    CTacticaAtaqueDirectoTramposo* ataque =
        Ataque({Romana(6.0f, 6.0f)}, {Germana(56.0f, 56.0f), Germana(50.0f, 20.0f)});
    ASSERT_TRUE(ataque->Start());
    // Stepping first means the record comes from a running attack, with its countdown under way,
    // and not from one that has just started.
    Pasos(ataque, 5);
    ComprobarIdaYVueltaTactica(ataque, Ruta("ataque"));
}

TEST_F(TacticasDirectasTest, DamagedDirectAttackRecordsFailToLoadWithoutACrash) {
    CTacticaAtaqueDirectoTramposo* ataque =
        Ataque({Romana(6.0f, 6.0f)}, {Germana(56.0f, 56.0f), Germana(50.0f, 20.0f)});
    ASSERT_TRUE(ataque->Start());
    const std::string ruta = Ruta("ataque_danyado");
    const prueba::TBytesArchivo bytes = GuardarRegistro(ataque, ruta);
    // The target count follows the group tactic's record: two ids, then 4 + 4 + 8 bytes (the
    // closing block step writes nothing).
    const size_t cuenta = bytes.size() - (4 + 2 * 4 + 4 + 4 + 8);
    prueba::TBytesArchivo enorme = bytes;
    // The highest byte of a little-endian count: 2 becomes 0x7F000002, or 2130706434 targets, far
    // more than the bytes left could hold.
    enorme[cuenta + 3] = 0x7F;
    prueba::TBytesArchivo negativa = bytes;
    // Setting the sign bit turns the count 2 into -2147483646.
    negativa[cuenta + 3] = 0x80;
    prueba::TBytesArchivo infinito = bytes;
    // These two bytes set all exponent bits of the point's last float. Whatever its lower bytes
    // hold, the value is then infinite or not a number, and the load must refuse it.
    infinito[bytes.size() - 2] = 0x80;
    infinito[bytes.size() - 1] = 0x7F;
    for (const auto& [nombre, danyados] :
         {std::pair{"cut short", prueba::TBytesArchivo(bytes.begin(), bytes.end() - 3)},
          std::pair{"a count beyond the bytes left", enorme},
          std::pair{"a negative count", negativa},
          std::pair{"an infinite aim point", infinito}}) {
        // A fresh tactic for every damaged record, so nothing left from a failed load can
        // influence the next.
        CTacticaAtaqueDirectoTramposo leida;
        EXPECT_NE(CargarRegistro(&leida, ruta, danyados), 0) << nombre;
    }
    std::remove(ruta.c_str());
}

// --- the exploration move ---

TEST_F(TacticasDirectasTest, WithoutAGridTheMoveDoesNotStart) {
    auto mover = std::make_unique<CTacticaMoverExploracion>();
    ASSERT_EQ(mover->Init(cerebro), 0);
    // The troop is added so that the missing grid is the reason Start gives up, not an empty
    // group.
    mover->AddTropa(Romana(10.0f, 10.0f)->DarHandle(), nullptr);
    EXPECT_FALSE(mover->Start());
    EXPECT_FALSE(mover->HaTerminadoAccion());
}

TEST_F(TacticasDirectasTest, TheFirstLegRanksThePathWaitsOneTickThenWalksToItsBestCell) {
    CTacticaMoverExploracion* mover = Exploracion({Romana(25.0f, 25.0f)});
    ASSERT_TRUE(mover->Start());
    CBatallon* grupo = mover->DarBatallon();
    ASSERT_FALSE(mover->DarCamino().empty());
    EXPECT_EQ(mover->DarSiguienteCasilla(), 0);
    EXPECT_EQ(mover->DarCuentaEspera(), 1);
    EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_ESPERAR);
    ASSERT_NE(rejilla.BuscarExplorador(kIdGrupo), nullptr) << "the leg is reported";

    // Kept now because the step that sets the group walking empties the path.
    const uint16_t mejor = mover->DarCamino().front();
    Pasos(mover, 1);
    EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_MOVER_CON_DESVIO);
    EXPECT_TRUE(mover->DarCamino().empty()) << "the next leg is ranked afresh";
    EXPECT_EQ(mover->DarSiguienteCasilla(), 0);
    // The record is taken here with an empty path and a move under way; the save test further down
    // covers a path that still holds cells.
    ComprobarIdaYVueltaTactica(mover, Ruta("mover_andando"));
    // A path cell packs two grid coordinates into 16 bits, the first in the low byte: 0x1905 gives
    // 5 and 25.
    const TVector2D centro = rejilla.DarCentroCasilla(uint8_t(mejor & 0xFF), uint8_t(mejor >> 8));
    const TExploradorSeguido* seguido = rejilla.BuscarExplorador(kIdGrupo);
    ASSERT_NE(seguido, nullptr);
    // Squared again: 4.0 lets the reported destination lie up to 2 units from the cell's centre,
    // as the group may be sent to a point beside it.
    EXPECT_LE(seguido->destino.Diferencia(centro).ModuloCuadrado(), 4.0f);
    EXPECT_FALSE(mover->HaTerminadoAccion());
}

TEST_F(TacticasDirectasTest, ACellOneTroopCannotReachMakesTheGroupWaitTwoTicksAndTryTheNext) {
    // The second troop is walled in, far from the cells nearest the group's mean position.
    Bloquear(44, 44, 54, 44);
    Bloquear(44, 54, 54, 54);
    Bloquear(44, 44, 44, 54);
    Bloquear(54, 44, 54, 54);
    CTacticaMoverExploracion* mover =
        Exploracion({Romana(10.0f, 10.0f, 1), Romana(49.0f, 49.0f, 1)});
    ASSERT_TRUE(mover->Start());
    CBatallon* grupo = mover->DarBatallon();
    Pasos(mover, 1);
    // The index has moved past the refused cell although nobody walks: it names the cell to try
    // next.
    EXPECT_EQ(mover->DarSiguienteCasilla(), 1);
    EXPECT_EQ(mover->DarCuentaEspera(), 2);
    EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_ESPERAR);
    Pasos(mover, 1);
    EXPECT_EQ(mover->DarSiguienteCasilla(), 1) << "still waiting";
    // The second waiting tick runs out and, in the same step, the cell at index 1 is tried and
    // refused as well, which moves the index to 2.
    Pasos(mover, 1);
    EXPECT_EQ(mover->DarSiguienteCasilla(), 2) << "the next cell tried";
    EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_ESPERAR);
}

TEST_F(TacticasDirectasTest, NoLegIsPlannedIntoTheOwnersForbiddenRectangle) {
    CTacticaMoverExploracion* mover = Exploracion({Romana(25.0f, 25.0f)});
    // The group stands at (25, 25), inside this rectangle, so with nearest cells ranked first the
    // path would begin in it if the rectangle were ignored.
    const TRectanguloRejilla prohibido{10, 10, 39, 39};
    // Set before Start, because Start is what ranks the first path.
    mover->PonerParametros(prohibido);
    ASSERT_TRUE(mover->Start());
    ASSERT_FALSE(mover->DarCamino().empty());
    for (uint16_t casilla : mover->DarCamino()) {
        const TVector2D centro =
            rejilla.DarCentroCasilla(uint8_t(casilla & 0xFF), uint8_t(casilla >> 8));
        EXPECT_FALSE(EnRectangulo(centro, prohibido)) << centro.x << ", " << centro.z;
    }
    Pasos(mover, 1);
    // The destination is checked apart from the path, since the point the group is sent to may
    // differ from the cell's centre.
    const TVector2D* destino = mover->DarBatallon()->DarDestinoAccion();
    ASSERT_NE(destino, nullptr);
    EXPECT_FALSE(EnRectangulo(*destino, prohibido));

    mover->QuitarParametros();
    EXPECT_FALSE(mover->DarParametros().has_value());
}

TEST_F(TacticasDirectasTest, AnExplorationMoveSavesAndLoadsToTheSameBytesWithoutItsGrid) {
    // The parameters are optional, and the record differs in length with and without them, so both
    // forms are saved and read.
    for (const bool conParametros : {false, true}) {
        SCOPED_TRACE(conParametros);
        CTacticaMoverExploracion* mover =
            Exploracion({Romana(10.0f, 10.0f, 1), Romana(12.0f, 10.0f, 1)});
        if (conParametros) {
            mover->PonerParametros(TRectanguloRejilla{1, 2, 3, 4});
        }
        ASSERT_TRUE(mover->Start());
        ASSERT_FALSE(mover->DarCamino().empty());
        const std::string ruta = Ruta("mover");
        const prueba::TBytesArchivo bytes = GuardarRegistro(mover, ruta);
        CTacticaMoverExploracion leida;
        ASSERT_EQ(CargarRegistro(&leida, ruta, bytes), 0);
        EXPECT_EQ(leida.DarRejilla(), nullptr) << "the owner sets it again";
        EXPECT_EQ(leida.DarIdRejilla(), -1);
        EXPECT_EQ(leida.DarCamino(), mover->DarCamino());
        EXPECT_EQ(leida.DarParametros().has_value(), conParametros);
        ComprobarIdaYVueltaTactica(mover, ruta);
        // The next pass sets up the shared grid again, so the move that still points to it has to
        // go first.
        tacticas.clear();
    }
}

TEST_F(TacticasDirectasTest, DamagedExplorationMoveRecordsFailToLoadWithoutACrash) {
    CTacticaMoverExploracion* mover = Exploracion({Romana(10.0f, 10.0f, 1)});
    ASSERT_TRUE(mover->Start());
    const std::string ruta = Ruta("mover_danyado");
    const prueba::TBytesArchivo bytes = GuardarRegistro(mover, ruta);
    // From the end: the absent parameters (1), the path cells (2 each), its count, the next cell
    // and the countdown (the closing block step writes nothing).
    const size_t celdas = mover->DarCamino().size();
    // With 10 cells, for example, the count starts 1 + 20 + 4 = 25 bytes before the end. The size
    // can be read from the live move because it has not stepped since Start.
    const size_t cuenta = bytes.size() - 1 - 2 * celdas - 4;
    const size_t siguiente = cuenta - 4;
    prueba::TBytesArchivo enorme = bytes;
    enorme[cuenta + 3] = 0x7F;
    prueba::TBytesArchivo negativa = bytes;
    negativa[cuenta + 3] = 0x80;
    prueba::TBytesArchivo pasada = bytes;
    // The next cell is 0 after Start, so a 1 in its third byte makes it 65536, past the end of the
    // path.
    pasada[siguiente + 2] = 0x01;
    prueba::TBytesArchivo siguienteNegativo = bytes;
    siguienteNegativo[siguiente + 3] = 0x80;
    // The cut of 6 bytes takes the parameters' flag and reaches into the path before it. The other
    // records keep their full length, so the load has to refuse them by their values.
    for (const auto& [nombre, danyados] :
         {std::pair{"cut short", prueba::TBytesArchivo(bytes.begin(), bytes.end() - 6)},
          std::pair{"a count beyond the bytes left", enorme},
          std::pair{"a negative count", negativa},
          std::pair{"a next cell past the path's end", pasada},
          std::pair{"a negative next cell", siguienteNegativo}}) {
        CTacticaMoverExploracion leida;
        EXPECT_NE(CargarRegistro(&leida, ruta, danyados), 0) << nombre;
    }
    std::remove(ruta.c_str());
}

TEST_F(TacticasDirectasTest, AGroupEnteringAClaimedCellTakesTheGridsDetourAndReportsIt) {
    CTacticaMoverExploracion* mover = Exploracion({Romana(25.0f, 25.0f, 1)});
    ASSERT_TRUE(mover->Start());
    // This step uses up the one-tick wait and puts the group on the move, the action the detour
    // belongs to.
    Pasos(mover, 1);
    CBatallon* grupo = mover->DarBatallon();
    ASSERT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_MOVER_CON_DESVIO);
    const TVector2D posicion = mover->GetPosicion();
    // As if the group were still on its way there: the cell it stands on is not its own yet.
    (void)rejilla.ActualizarExplorador(kIdGrupo, CrearVector2D(5.0f, 55.0f), 0);
    // Another explorer's route crosses the group's cell.
    auto otro = std::make_unique<TExploradorSeguido>();
    otro->id = 99;
    otro->posicion = CrearVector2D(posicion.x - 15.0f, posicion.z);
    // The route runs 30 cells along x with the group at its middle, so the claimed cells include
    // the one the group stands on.
    otro->destino = CrearVector2D(posicion.x + 15.0f, posicion.z);
    (void)otro->ruta.Anyadir(otro->destino);
    // The grid takes ownership here and `otro` is null afterwards.
    rejilla.SeguirExplorador(std::move(otro));
    int32_t cx = 0;
    int32_t cz = 0;
    rejilla.DarCasillaDePunto(posicion, &cx, &cz);
    // A check of the setup: without the claim on this cell, its absence after the step would prove
    // nothing.
    ASSERT_NE(rejilla.DarCasilla(cx, cz).flags & kCasillaReclamada, 0);
    // The same pointer is read again after the step, so the detour has to be added to this action;
    // one that replaced the action would leave the pointer dangling.
    const auto* accion = static_cast<const CAccionBatallonMoverConDesvio*>(grupo->DarAccion());
    ASSERT_FALSE(accion->HayDesvio());

    Pasos(mover, 1);
    EXPECT_EQ(rejilla.DarCasilla(cx, cz).flags & kCasillaReclamada, 0) << "the claim is taken";
    const TExploradorSeguido* seguido = rejilla.BuscarExplorador(kIdGrupo);
    ASSERT_NE(seguido, nullptr);
    const TVector2D* destino = grupo->DarDestinoAccion();
    ASSERT_NE(destino, nullptr);
    EXPECT_TRUE(accion->HayDesvio()) << "the detour taken";
    // At 0.01 squared, the tracked destination may differ from the group's by 0.1 at most, so the
    // grid follows the detour and not the earlier goal.
    EXPECT_LE(seguido->destino.Diferencia(*destino).ModuloCuadrado(), 0.01f) << "reported";
}
