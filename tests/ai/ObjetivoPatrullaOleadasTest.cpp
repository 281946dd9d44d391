// The patrol waves: their parameters, the holding groups of the reserve, troops lent out and
// given back, the decisions a patrol takes from a known situation, the creation by name and the
// save record.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/Necesidades.h"
#include "ai/objectives/ObjetivoPatrullaOleadasPeriodicas.h"
#include "ai/tactics/TacticaAtacarPunto.h"
#include "ai/tactics/TacticaMoverExploracion.h"
#include "script/EntornoScriptJuego.h"
#include "script/Handle.h"
#include "tests/ai/EstructuraDuenyaPrueba.h"
#include "tests/ai/ObjetivosTacticaPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "tests/base/ArchivoPrueba.h"

namespace {

// Tests the patrol waves by setting up a known scene, launching one patrol and then asking for its
// decision. Lanzar gives the troops, runs the 15 steps to the first check and returns the patrol's
// decision record, which belongs to the objective and goes when its wave does. Tests then call
// EvaluarPatrulla on that record directly, or step the objective until it evaluates by itself, and
// compare the action with the type of tactic now in charge. Factors, permissions and forced
// actions are set through Parametro so that the power comparison has one outcome.
class ObjetivoPatrullaOleadasTest : public ObjetivosTacticaPrueba {
protected:
    // Patrols of that minimum power, launched at every check (periods 0).
    CObjetivoPatrullaOleadasPeriodicas* Patrullas(int32_t potencia) {
        auto* patrullas = Registrar(new CObjetivoPatrullaOleadasPeriodicas);
        EXPECT_EQ(patrullas->Init(cerebro, potencia, 0, 0, 0), 0);
        patrullas->Comenzar();
        return patrullas;
    }
    // The troops given, then the first check launches them as patrol 0; its decision record.
    TEstadoOleada* Lanzar(CObjetivoPatrullaOleadasPeriodicas* patrullas,
                          std::initializer_list<CTropa*> tropas) {
        for (CTropa* tropa : tropas) {
            Dar(patrullas, tropa);
        }
        // This works on a new objective whose reserve reaches the minimum power: the first check
        // comes at step 15 and the first patrol gets id 0. If none was launched, BuscarEstado
        // finds no record and callers stop at their ASSERT_NE.
        Pasos(patrullas, 15);
        EXPECT_EQ(patrullas->DarOleadas().size(), 1u);
        return patrullas->BuscarEstado(0);
    }
    int Parametro(CObjetivo* objetivo, std::initializer_list<prueba::TArgumentoScript> valores) {
        const std::vector<CValorScript> script = prueba::ValoresScript(valores);
        // Cleared so that the rows expecting an empty message are not answered by the refusal
        // before them.
        mensaje[0] = '\0';
        return objetivo->SetParam(script.data(), static_cast<int>(script.size()), mensaje,
                                  sizeof mensaje);
    }
    static int32_t TipoTactica(const CObjetivoOleadas* oleadas, size_t i) {
        // The tactic's type is how tests see a decision carried out, apart from the action written
        // in the record.
        return oleadas->DarOleadas().at(i)->tactica->GetTipo();
    }
    // Free troops of Roma standing around the point until their power reaches the amount.
    void Reserva(float x, float z, int32_t potencia) {
        // Troops stand in rows of six, 2 cells apart: number 7 goes to x + 2, z + 2. They are not
        // given to the objective, and the last one may take the sum past the amount.
        for (int32_t suma = 0, i = 0; suma < potencia; i++) {
            suma += PotenciaTropa(Romana(x + 2.0f * static_cast<float>(i % 6),
                                         z + 2.0f * static_cast<float>(i / 6)));
        }
    }

    char mensaje[256] = {};
};

TEST_F(ObjetivoPatrullaOleadasTest, PatrolParametersAreCheckedAndStored) {
    auto* patrullas = Patrullas(100);
    const struct TCaso {
        std::initializer_list<prueba::TArgumentoScript> valores;
        int resultado;
        const char* mensaje;
    } casos[] = {
        {{"ForzarAccion", "ATACAR"}, 0, ""},
        {{"PercentPedirAyuda", 10.0f}, 0, ""},
        {{"PercentPedirAyuda", 10.5f},
         1,
         "Los valores de PercentPedirAyuda son probablemente incorrectos. Deben estar entre 0 y "
         "10"},
        {{"PercentPedirAyuda", -0.1f},
         1,
         "Los valores de PercentPedirAyuda son probablemente incorrectos. Deben estar entre 0 y "
         "10"},
        {{"FACTOR_POTENCIA_TROPAS", "mucho"}, 1, "Parametros Incorrectos"},
        {{"PermisoPedirAyuda", 1.0f}, 1, "Parametros Incorrectos"},
        {{"RadioPedirAyuda", 30.0f}, 0, ""},
        {{"EXPLORAR_FACTOR_RANDOM", 3.5f}, 0, ""},
        {{"RectanguloProhibido", 50.0f, 40.0f, 10.0f, 20.0f}, 0, ""},
    };
    for (const TCaso& caso : casos) {
        // Each row starts with its keyword, so the first argument is always text and can name the
        // row in a failure.
        const std::string nombre = std::get<const char*>(*caso.valores.begin());
        EXPECT_EQ(Parametro(patrullas, caso.valores), caso.resultado) << nombre;
        EXPECT_STREQ(mensaje, caso.mensaje) << nombre;
    }
    EXPECT_TRUE(patrullas->DarAccionForzadaActiva());
    EXPECT_EQ(patrullas->DarAccionForzada(), PATRULLA_ATACAR);
    // Both ends count as valid: 10 was accepted, while 10.5 and -0.1 were refused and left the 10
    // in place.
    EXPECT_EQ(patrullas->DarPercentPedirAyuda(), 10.0f) << "the refused values changed nothing";
    EXPECT_EQ(patrullas->DarRadioPedirAyuda(), 30.0f);
    EXPECT_EQ(patrullas->DarRejilla()->DarFactor(FACTOR_RANDOM), 3.5f);
    const TRectanguloRejilla* rectangulo = patrullas->DarRectanguloProhibido();
    ASSERT_NE(rectangulo, nullptr);
    // The corners came in as (50, 40) and (10, 20) and are stored sorted, the lower of each pair
    // first.
    EXPECT_EQ(std::vector<int32_t>({rectangulo->x0, rectangulo->z0, rectangulo->x1,
                                    rectangulo->z1}),
              std::vector<int32_t>({10, 20, 50, 40}));

    // A second rectangle replaces the first. Its far corner lies outside the map and is pulled
    // back to the last cell.
    ASSERT_EQ(Parametro(patrullas, {"RectanguloProhibido", 5.0f, 5.0f, 90.0f, 70.0f}), 0);
    EXPECT_EQ(patrullas->DarRectanguloProhibido()->x1, kLado - 1) << "clamped into the map";
    EXPECT_EQ(patrullas->DarRectanguloProhibido()->z1, kLado - 1);
    // An unknown action is accepted with result 0, so a script can use it to switch forcing off
    // again.
    ASSERT_EQ(Parametro(patrullas, {"ForzarAccion", "VOLAR"}), 0);
    EXPECT_FALSE(patrullas->DarAccionForzadaActiva()) << "an unknown action turns forcing off";
    ASSERT_EQ(Parametro(patrullas, {"QuitarRectanguloProhibido"}), 0);
    EXPECT_EQ(patrullas->DarRectanguloProhibido(), nullptr);
    EXPECT_EQ(Parametro(patrullas, {"PeriodoMin", 2.0f}), 0) << "the periodic waves' keyword";
    EXPECT_EQ(patrullas->DarPeriodoMin(), 30u);
}

TEST_F(ObjetivoPatrullaOleadasTest, ReserveTroopsWithinTenCellsHoldTogether) {
    // The minimum is far above what three troops have, so no patrol can take them out of the
    // reserve.
    auto* patrullas = Patrullas(100000);
    CTropa* a = Romana(10.0f, 10.0f);
    CTropa* cerca = Romana(19.0f, 10.0f);
    CTropa* lejos = Romana(10.0f, 21.0f);
    Dar(patrullas, a);
    Dar(patrullas, cerca);
    Dar(patrullas, lejos);
    // cerca stands 9 cells from the first troop and joins its group. lejos is 11 cells from the
    // first and about 14 from cerca, so it opens a second group.
    ASSERT_EQ(patrullas->DarGruposEspera().size(), 2u);
    EXPECT_TRUE(Lleva(patrullas->DarGruposEspera()[0].get(), cerca));
    EXPECT_TRUE(Lleva(patrullas->DarGruposEspera()[1].get(), lejos));
    // The keyword reaches groups that already exist, not just the ones made later.
    ASSERT_EQ(Parametro(patrullas, {"MantenerDefensivo", true}), 0);
    EXPECT_TRUE(patrullas->DarGruposEspera()[0]->EsDefensivo());
    patrullas->QuitarTropa(lejos->DarHandle());
    EXPECT_FALSE(Lleva(patrullas->DarGruposEspera()[1].get(), lejos));
}

TEST_F(ObjetivoPatrullaOleadasTest, ALaunchedPatrolExploresTheGridUnderItsId) {
    CTropa* a = Romana(10.0f, 10.0f);
    auto* patrullas = Patrullas(PotenciaTropa(a));
    const TEstadoOleada* estado = Lanzar(patrullas, {a});
    ASSERT_NE(estado, nullptr);
    // A patrol starts by carrying on with its exploration, before any enemy has changed its mind.
    EXPECT_EQ(estado->decision.accion, PATRULLA_CONTINUAR);
    EXPECT_EQ(patrullas->DarSiguienteIdOleada(), 1);
    ASSERT_EQ(TipoTactica(patrullas, 0), TACTICA_MOVER_EXPLORACION);
    const auto* exploracion =
        static_cast<const CTacticaMoverExploracion*>(patrullas->DarOleadas()[0]->tactica.get());
    // The tactic uses the objective's own grid and not a copy, and marks it under the patrol's id.
    EXPECT_EQ(exploracion->DarRejilla(), patrullas->DarRejilla());
    EXPECT_EQ(exploracion->DarIdRejilla(), 0);
    EXPECT_TRUE(Lleva(exploracion, a));
    std::vector<TTropaLibreListada> libres;
    patrullas->ListarTropasLibres(&libres);
    ASSERT_EQ(libres.size(), 1u) << "an exploring patrol's troops are offered";
    EXPECT_EQ(libres[0].tropa, a);
}

TEST_F(ObjetivoPatrullaOleadasTest, ALentTroopComesBackToItsPatrolOrToANewOneOfItsId) {
    CTropa* a = Romana(10.0f, 10.0f);
    CTropa* b = Romana(11.0f, 10.0f);
    // The minimum is the power of both troops together, so the single patrol takes the two of
    // them.
    auto* patrullas = Patrullas(PotenciaTropa(a) + PotenciaTropa(b));
    Lanzar(patrullas, {a, b});
    // Asked for before the troop leaves: the role holds the id of the patrol it is in, here 0, and
    // that is what brings it back later.
    std::unique_ptr<TRolTropa> rol = patrullas->DarRolTropa(b->DarHandle());
    ASSERT_NE(rol, nullptr);
    EXPECT_EQ(rol->valores[0], 0);
    patrullas->QuitarTropa(b->DarHandle());
    EXPECT_TRUE(patrullas->AnyadirTropa(b->DarHandle(), rol.get()));
    EXPECT_TRUE(Lleva(patrullas->DarOleadas()[0]->tactica.get(), b)) << "back into its patrol";

    patrullas->QuitarTropa(b->DarHandle());
    patrullas->DarOleadas()[0]->tactica->Finalizar();
    // The patrol ends while b is away, and this step removes both the wave and its record. The
    // role in the test's hands still names id 0.
    Pasos(patrullas, 1);
    ASSERT_TRUE(patrullas->DarOleadas().empty());
    EXPECT_EQ(patrullas->BuscarEstado(0), nullptr) << "freed with its wave";
    EXPECT_TRUE(patrullas->AnyadirTropa(b->DarHandle(), rol.get()));
    ASSERT_EQ(patrullas->DarOleadas().size(), 1u);
    EXPECT_EQ(patrullas->DarOleadas()[0]->id, 0) << "a new patrol of the same id";
    EXPECT_EQ(TipoTactica(patrullas, 0), TACTICA_MOVER_EXPLORACION);
    EXPECT_TRUE(Lleva(patrullas->DarOleadas()[0]->tactica.get(), b));
    EXPECT_EQ(patrullas->BuscarEstado(0), nullptr) << "no decision record";
    // Making patrol 0 again does not use up a new id.
    EXPECT_EQ(patrullas->DarSiguienteIdOleada(), 1);
}

TEST_F(ObjetivoPatrullaOleadasTest, AWeakerPatrolCallsForHelpWhenTheReserveNearTheEnemyHasIt) {
    CTropa* a = Romana(10.0f, 10.0f);
    auto* patrullas = Patrullas(PotenciaTropa(a));
    TEstadoOleada* estado = Lanzar(patrullas, {a});
    ASSERT_NE(estado, nullptr);
    CTropa* enemiga = Germana(10.0f, 22.0f);
    // The row starts about 20 cells from the enemy, well within the 50 cells a call for help
    // covers.
    Reserva(2.0f, 40.0f, 6000);
    // Weaker after the factors, whatever the two troops' raw powers.
    const float factor =
        0.9f * static_cast<float>(PotenciaTropa(enemiga)) / static_cast<float>(PotenciaTropa(a));
    ASSERT_EQ(Parametro(patrullas, {"FACTOR_POTENCIA_TROPAS", factor}), 0);
    patrullas->EvaluarPatrulla(estado);
    ASSERT_EQ(estado->decision.accion, PATRULLA_PEDIR_AYUDA);
    EXPECT_EQ(static_cast<int32_t>(estado->decision.valorA), 5000) << "raised to the least";
    EXPECT_EQ(estado->decision.PuntoAyuda().x, enemiga->DarPosicion2D().x);
    EXPECT_EQ(estado->decision.PuntoAyuda().z, enemiga->DarPosicion2D().z);
    // While it waits for help the patrol already runs an attack tactic, so the action and the
    // tactic type have to be checked apart.
    EXPECT_EQ(TipoTactica(patrullas, 0), TACTICA_ATACAR_PUNTO);
    // The call for help is a need the objective shows to the rest of the strategy, with the same
    // least power as the decision.
    ASSERT_EQ(patrullas->DarNecesidades().size(), 1u);
    const auto* apoyo = static_cast<const CNecesidadApoyo*>(patrullas->DarNecesidades()[0]);
    EXPECT_EQ(apoyo->DarPotenciaMinima(), 5000);
    EXPECT_EQ(apoyo->DarDistanciaMaxima(), 50.0f);
    ASSERT_EQ(estado->historia.size(), 1u);
    EXPECT_EQ(estado->historia[0].accion, PATRULLA_PEDIR_AYUDA);

    mundo.DestruirTropa(enemiga);
    // Evaluating again with nobody in sight sends the patrol back to the grid.
    patrullas->EvaluarPatrulla(estado);
    EXPECT_EQ(estado->decision.accion, PATRULLA_CONTINUAR) << "the enemy is gone";
    EXPECT_EQ(TipoTactica(patrullas, 0), TACTICA_MOVER_EXPLORACION);
}

TEST_F(ObjetivoPatrullaOleadasTest, DecisionsFromAKnownSituation) {
    const struct TCaso {
        const char* caso;
        bool enemigoIgual;   // an enemy of the patrol's own kind 12 cells away
        bool muro;           // a blocked row between the patrol and the enemy
        bool estructura;     // only an enemy structure in sight
        const char* forzar;  // "ForzarAccion"
        float factor;        // FACTOR_POTENCIA_TROPAS
        int32_t accion;
        int32_t tactica;
    } casos[] = {
        {"equal raw powers: stronger by the factor", true, false, false, "", 1.4f,
         PATRULLA_ATACAR, TACTICA_ATACAR_PUNTO},
        {"no path shorter than 35", true, true, false, "", 1.4f, PATRULLA_CONTINUAR,
         TACTICA_MOVER_EXPLORACION},
        {"only a structure", false, false, true, "", 1.4f, PATRULLA_ATACAR, TACTICA_ATACAR_PUNTO},
        {"forced to attack, weaker", true, false, false, "ATACAR", 0.5f, PATRULLA_CONTINUAR,
         TACTICA_MOVER_EXPLORACION},
    };
    // Declared outside the loop because the map is given the bare address of the structure; its
    // life must not end inside the block that builds it.
    std::unique_ptr<CEstructuraDuenyaPrueba> torre;
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The fixture is torn down and built again for each row, so walls, enemies and parameters
        // do not carry over. The last SetUp is matched by the TearDown gtest runs itself.
        TearDown();
        SetUp();
        CTropa* a = Romana(10.0f, 40.0f);
        auto* patrullas = Patrullas(PotenciaTropa(a));
        TEstadoOleada* estado = Lanzar(patrullas, {a});
        ASSERT_NE(estado, nullptr);
        // With calls for help off, a weaker patrol cannot take that way out and the rows below
        // have a single answer.
        ASSERT_EQ(Parametro(patrullas, {"PermisoPedirAyuda", false}), 0);
        ASSERT_EQ(Parametro(patrullas, {"FACTOR_POTENCIA_TROPAS", caso.factor}), 0);
        if (*caso.forzar) {
            ASSERT_EQ(Parametro(patrullas, {"ForzarAccion", caso.forzar}), 0);
        }
        const TVector2D patrulla = a->DarPosicion2D();
        if (caso.muro) {
            // The patrol stands at z 40 and the enemy at 52. Row 46 is blocked over the whole
            // width of the map, so no way leads around it. Both words of each cell get the
            // terrain.
            for (int x = 0; x < kLado; x++) {
                TCasillaLogica& casilla = mundo.DarMapa().DarCasilla(x, 46);
                casilla.palabra[0] = PonerTipoTerreno(casilla.palabra[0], BLOQUEADO);
                casilla.palabra[1] = PonerTipoTerreno(casilla.palabra[1], BLOQUEADO);
            }
        }
        TVector2D blanco{};
        if (caso.enemigoIgual) {
            // The enemy is also a LEGIONARIO troop, so the raw powers are equal and the factor
            // alone decides: 1.4 makes the patrol stronger, 0.5 weaker.
            blanco = Tropa(germania, "LEGIONARIO", patrulla.x, patrulla.z + 12.0f)->DarPosicion2D();
        }
        if (caso.estructura) {
            torre = std::make_unique<CEstructuraDuenyaPrueba>();
            LevantarEstructuraDuenya(torre.get(), &mundo, germania, patrulla.x + 8.0f,
                                     patrulla.z + 8.0f);
            // The structure is made visible and marked as seen by Roma's player, then entered in
            // its map sector; the evaluation has to find it among the structures, as no enemy
            // troop is there.
            torre->PonerMascaraVisibilidad(0xFFFF);
            torre->PonerVista(roma->DarJugador(), kEstructuraVisibleAhora | kEstructuraVista, 100);
            mundo.DarMapa().AnyadirEstructuraASector(torre.get());
            blanco = torre->DarPosicion2D();
        }
        patrullas->EvaluarPatrulla(estado);
        EXPECT_EQ(estado->decision.accion, caso.accion);
        EXPECT_EQ(TipoTactica(patrullas, 0), caso.tactica);
        if (caso.accion == PATRULLA_ATACAR) {
            EXPECT_EQ(estado->decision.Punto().x, blanco.x);
            EXPECT_EQ(estado->decision.Punto().z, blanco.z);
            EXPECT_EQ(estado->decision.forzada, 0) << "not a determined attack";
        }
        if (torre) {
            // Taken out of its sector while the handle and position can still be read; freeing it
            // first would leave the map with a dead address.
            mundo.DarMapa().QuitarEstructuraDeSector(torre->DarHandle(), torre->DarPosicion2D());
            torre.reset();
        }
    }
}

TEST_F(ObjetivoPatrullaOleadasTest, AnEnemySeenOnceIsRememberedFor60Steps) {
    CTropa* a = Romana(10.0f, 10.0f);
    auto* patrullas = Patrullas(PotenciaTropa(a));
    TEstadoOleada* estado = Lanzar(patrullas, {a});
    ASSERT_NE(estado, nullptr);
    ASSERT_EQ(Parametro(patrullas, {"ForzarAccion", "PARARSE"}), 0);
    // A fresh record's countdown is 0: the launch step evaluated it at once.
    EXPECT_EQ(estado->decision.cuentaEvaluacion, 15);
    CTropa* enemiga = Germana(10.0f, 20.0f);
    // The objective alone steps, so that nobody moves and the enemy stays as set.
    const auto pasos = [&](int n) {
        for (int i = 0; i < n; i++) {
            patrullas->Update();
        }
    };
    pasos(16);
    // The first evaluation after the enemy was placed writes it into the memory, with the step at
    // which it was seen.
    ASSERT_EQ(estado->memoria.size(), 1u);
    const int32_t visto = estado->memoria[0].tick;
    enemiga->PonerMascaraVisibilidad(0);
    // The hidden enemy is 16, 32 and 48 steps old at these evaluations, all within 60. At the
    // fourth it is 64 steps old and is dropped.
    for (int evaluacion = 1; evaluacion <= 3; evaluacion++) {
        pasos(16);
        ASSERT_EQ(estado->memoria.size(), 1u) << evaluacion;
        // An unchanged step proves that the entry is only being kept; a new sighting would have
        // moved it.
        EXPECT_EQ(estado->memoria[0].tick, visto) << "not seen again";
    }
    pasos(16);
    EXPECT_TRUE(estado->memoria.empty()) << "forgotten 64 steps later";
}

TEST_F(ObjetivoPatrullaOleadasTest, TheHistoryKeepsTheLastSevenChanges) {
    CTropa* a = Romana(10.0f, 10.0f);
    auto* patrullas = Patrullas(PotenciaTropa(a));
    TEstadoOleada* estado = Lanzar(patrullas, {a});
    ASSERT_NE(estado, nullptr);
    CTropa* enemiga = Tropa(germania, "VELITE", 10.0f, 20.0f, 2);
    // Within one step a seen enemy counts only while visible: attack, then back to exploring.
    for (int i = 0; i < 10; i++) {
        enemiga->PonerMascaraVisibilidad(i % 2 == 0 ? 0xFFFF : 0);
        patrullas->EvaluarPatrulla(estado);
        EXPECT_EQ(estado->decision.accion, i % 2 == 0 ? PATRULLA_ATACAR : PATRULLA_CONTINUAR) << i;
    }
    ASSERT_EQ(estado->historia.size(), 7u);
    EXPECT_EQ(estado->historia.back().accion, PATRULLA_CONTINUAR);
    EXPECT_EQ(estado->historia.front().accion, PATRULLA_CONTINUAR) << "the oldest three dropped";
}

TEST_F(ObjetivoPatrullaOleadasTest, RecentSneakingTurnsSomeWeakerEvaluationsIntoADeterminedAttack) {
    CTropa* a = Romana(10.0f, 10.0f);
    auto* patrullas = Patrullas(PotenciaTropa(a));
    TEstadoOleada* estado = Lanzar(patrullas, {a});
    ASSERT_NE(estado, nullptr);
    ASSERT_EQ(Parametro(patrullas, {"PermisoPedirAyuda", false}), 0);
    ASSERT_EQ(Parametro(patrullas, {"FACTOR_POTENCIA_TROPAS", 0.1f}), 0);
    Germana(10.0f, 20.0f);
    // A record of sneaking dated step 5, shortly before the first evaluation at step 15, so it
    // counts as recent.
    TDecisionPatrulla escabullida;
    escabullida.accion = PATRULLA_ESCABULLIRSE;
    escabullida.tickCambio = 5;
    // Each call puts the action, the history and the step of the last determined attack back to
    // the same start, so that results differ by the random draw alone and not by the call before.
    const auto evaluar = [&](size_t escabullidas) {
        estado->decision.accion = PATRULLA_CONTINUAR;
        estado->historia.assign(escabullidas, escabullida);
        estado->tickAtaqueForzado = 0;
        patrullas->EvaluarPatrulla(estado);
        return estado->decision.accion == PATRULLA_ATACAR;
    };
    // Repeated because the result is drawn: one refusal would not show that an empty history rules
    // the attack out.
    for (int i = 0; i < 12; i++) {
        EXPECT_FALSE(evaluar(0)) << "never without recent sneaking";
    }
    int ataques = 0;
    for (int i = 0; i < 30; i++) {
        if (evaluar(2)) {
            ataques++;
            EXPECT_EQ(estado->decision.forzada, kAtaqueDecidido);
            EXPECT_EQ(estado->tickAtaqueForzado, patrullas->DarTicks());
        }
    }
    // Two in three of 30 is 20. The bounds are wide on purpose, and the upper one demands that at
    // least one evaluation did not attack.
    EXPECT_GT(ataques, 10) << "about two in three";
    EXPECT_LT(ataques, 30);
    // Stops at the first attack, so the record is left in the middle of a determined attack for
    // the two evaluations below.
    ASSERT_TRUE(evaluar(2) || evaluar(2) || evaluar(2) || evaluar(2));
    patrullas->EvaluarPatrulla(estado);
    EXPECT_EQ(estado->decision.accion, PATRULLA_ATACAR) << "a determined attack does not sneak";
    // Only the mark is cleared. The power, the enemy and the history stay as they were, so the
    // change of action comes from the mark.
    estado->decision.forzada = 0;
    patrullas->EvaluarPatrulla(estado);
    EXPECT_EQ(estado->decision.accion, PATRULLA_ESCABULLIRSE) << "a plain one does";
}

TEST_F(ObjetivoPatrullaOleadasTest, AWeakerPatrolHidesInAForestNearbyElseSlipsAway) {
    for (const bool bosque : {false, true}) {
        SCOPED_TRACE(bosque);
        // Built again for each pass, so that the forest is the one difference between the two
        // maps.
        TearDown();
        SetUp();
        if (bosque) {
            // Closed forest 12 to 14 cells west of the patrol, away from the enemy.
            for (int x = 0; x <= 4; x++) {
                for (int z = 4; z <= 16; z++) {
                    // This is a copy of the cell, so the change needs PonerCasilla to reach the
                    // map. Mind the order: DarCasilla takes x first, PonerCasilla takes z first.
                    TCasillaLogica casilla = mundo.DarMapa().DarCasilla(x, z);
                    casilla.palabra[0] = PonerTipoTerreno(casilla.palabra[0], BOSQUE_CERRADO);
                    casilla.palabra[1] = PonerTipoTerreno(casilla.palabra[1], BOSQUE_CERRADO);
                    mundo.DarMapa().PonerCasilla(z, x, casilla);
                }
            }
        }
        CTropa* a = Romana(16.0f, 10.0f);
        auto* patrullas = Patrullas(PotenciaTropa(a));
        TEstadoOleada* estado = Lanzar(patrullas, {a});
        ASSERT_NE(estado, nullptr);
        ASSERT_EQ(Parametro(patrullas, {"PermisoPedirAyuda", false}), 0);
        ASSERT_EQ(Parametro(patrullas, {"FACTOR_POTENCIA_TROPAS", 0.1f}), 0);
        // The enemy stands 12 cells to the east, so the forest, whose nearest column is also 12
        // cells away, lies on the far side.
        Germana(a->DarPosicion2D().x + 12.0f, a->DarPosicion2D().z);
        patrullas->EvaluarPatrulla(estado);
        EXPECT_EQ(estado->decision.accion, bosque ? PATRULLA_OCULTARSE : PATRULLA_ESCABULLIRSE);
        EXPECT_EQ(TipoTactica(patrullas, 0), bosque ? TACTICA_OCULTARSE : TACTICA_ESCABULLIRSE);
    }
}

TEST_F(ObjetivoPatrullaOleadasTest, ScriptsCreateItByNameWithPeriodsInSteps) {
    const std::vector<CValorScript> valores =
        prueba::ValoresScript({"PatrullaOleadasPeriodicas", 500.9f, 300.0f, 2.05f, 4.0f});
    // The factory returns a bare pointer that the caller owns. It is not registered with the
    // fixture, so the unique_ptr has to free it.
    std::unique_ptr<CObjetivo> hecho(
        CrearObjetivoPorNombre(&mundo, roma->DarEstrategia(), valores.data(),
                               static_cast<int>(valores.size()), mensaje, sizeof mensaje));
    ASSERT_NE(hecho, nullptr) << mensaje;
    auto* patrullas = static_cast<CObjetivoPatrullaOleadasPeriodicas*>(hecho.get());
    EXPECT_EQ(patrullas->GetTipo(), OBJETIVO_PATRULLA_OLEADAS_PERIODICAS);
    // Powers lose their fraction: 500.9 gives 500. The maximum of 300 lies below that and is
    // raised to it, where a period maximum below its minimum is ignored by its keyword.
    EXPECT_EQ(patrullas->DarPotenciaMinima(), 500);
    EXPECT_EQ(patrullas->DarPotenciaMaxima(), 500) << "raised to the minimum";
    EXPECT_EQ(patrullas->DarPeriodoMin(), 30u) << "trunc(30.75)";
    // 4 seconds at 15 steps each.
    EXPECT_EQ(patrullas->DarPeriodoMax(), 60u);
    EXPECT_NE(patrullas->DarRejilla(), nullptr);
    EXPECT_EQ(patrullas->PotenciaDeseada(), 40000);
    EXPECT_TRUE(patrullas->EstaAsentado());
}

// A save context with the script environment whose handles the tactic parameters name.
class RegistroPatrullasTest : public ObjetivoPatrullaOleadasTest {
protected:
    void SetUp() override {
        ObjetivoPatrullaOleadasTest::SetUp();
        ASSERT_EQ(entorno.Init(&mundo), 0);
        auto* bandera = new CHandleBool;
        ASSERT_EQ(bandera->Init(), 0);
        // The handle has to be known to the environment, so that a saved parameter can name it and
        // a load can find the same object again. The field handle just points to it; the fixture
        // does not delete it.
        entorno.RegistrarHandle(bandera);
        handle = bandera;
    }
    // Saving and loading share this path, because Serializar works in both directions and the flag
    // picks one. Each pass gets a new context with the world, the strategy and the script
    // environment, so a load cannot lean on something left over from the save.
    int Pasar(CObjetivo* objetivo, bool escribir) {
        CContextoSerializacion contexto;
        contexto.PonerMundo(&mundo);
        contexto.PonerCerebroIA(cerebro);
        contexto.PonerEntornoScript(&entorno);
        return prueba::Pasar(ruta, escribir,
                             [&](CArchivo* a) { return objetivo->Serializar(a, &contexto); });
    }
    prueba::TBytesArchivo Guardar(CObjetivo* objetivo) {
        EXPECT_EQ(Pasar(objetivo, true), 0);
        return prueba::Leer(ruta);
    }
    int Cargar(CObjetivo* objetivo, const prueba::TBytesArchivo& bytes) {
        // The bytes are written to the file first, which lets a test load a record it has cut or
        // changed.
        prueba::Escribir(ruta, bytes);
        return Pasar(objetivo, false);
    }

    CEntornoScriptJuego entorno;
    CHandle* handle = nullptr;
    std::string ruta = prueba::RutaTemporal("patrullas", "registro");
};

TEST_F(RegistroPatrullasTest, TwoPatrolsMidDecisionGoThroughTheRecordUnchanged) {
    CTropa* a = Romana(10.0f, 10.0f);
    CTropa* b = Romana(40.0f, 10.0f);
    auto* patrullas = Patrullas(PotenciaTropa(a));
    std::vector<CValorScript> parametros =
        prueba::ValoresScript({"ParametrosTacticas", "Nada", 2.5f, "texto"});
    parametros.emplace_back();
    // The parameter call now holds a name, a number, a text and a handle, one of each sort of
    // value the record has to carry.
    parametros.back().PonerHandle(handle);
    ASSERT_EQ(patrullas->SetParam(parametros.data(), static_cast<int>(parametros.size()),
                                  mensaje, sizeof mensaje),
              0);
    ASSERT_EQ(Parametro(patrullas, {"RectanguloProhibido", 1.0f, 1.0f, 5.0f, 5.0f}), 0);
    ASSERT_EQ(Parametro(patrullas, {"GrupoTendraDefUnidad", "LEGIONARIO", 1.0f}), 0);
    Dar(patrullas, a);
    Dar(patrullas, b);
    // The minimum is one troop's power, so the check at step 15 sends out patrol 0 and the one at
    // step 30 sends out patrol 1.
    Pasos(patrullas, 15);
    Pasos(patrullas, 15);
    ASSERT_EQ(patrullas->DarOleadas().size(), 2u);
    CTropa* enemiga = Tropa(germania, "VELITE", 10.0f, 20.0f, 2);
    TEstadoOleada* estado = patrullas->BuscarEstado(0);
    patrullas->EvaluarPatrulla(estado);
    ASSERT_EQ(estado->decision.accion, PATRULLA_ATACAR);
    // Hiding the enemy and running three steps leaves the record between two evaluations: a
    // countdown under way, an entry in the memory and a change in the history.
    enemiga->PonerMascaraVisibilidad(0);
    Pasos(patrullas, 3);
    ASSERT_FALSE(estado->historia.empty());
    ASSERT_FALSE(estado->memoria.empty());

    const prueba::TBytesArchivo bytes = Guardar(patrullas);
    CObjetivoPatrullaOleadasPeriodicas leido;
    ASSERT_EQ(Cargar(&leido, bytes), 0);
    EXPECT_EQ(Guardar(&leido), bytes);
    ASSERT_EQ(leido.DarOleadas().size(), 2u);
    const auto& valores = leido.DarParametrosTacticas().at(0).valores;
    // Four values, as the keyword ParametrosTacticas itself is not stored; index 0 is the name.
    ASSERT_EQ(valores.size(), 4u);
    EXPECT_EQ(valores[1].DarFloat(), 2.5f);
    EXPECT_STREQ(valores[2].DarTexto(), "texto");
    EXPECT_EQ(valores[3].DarHandle(), handle);
    const TOleada& explorando = *leido.DarOleadas()[1];
    ASSERT_EQ(explorando.tactica->GetTipo(), TACTICA_MOVER_EXPLORACION);
    const auto* exploracion =
        static_cast<const CTacticaMoverExploracion*>(explorando.tactica.get());
    // The loaded tactic has to point to the loaded objective's grid. The pointer cannot come from
    // the file, so the link has to be made anew on load.
    EXPECT_EQ(exploracion->DarRejilla(), leido.DarRejilla()) << "the same grid again";
    EXPECT_EQ(exploracion->DarIdRejilla(), explorando.id);
    EXPECT_EQ(leido.BuscarEstado(0)->historia.size(), estado->historia.size());

    // The troop manager, loaded after its objectives, takes the troops' listener; the loaded
    // objective takes it back at its first step.
    a->PonerReceptor(cerebro->DarGestorTropas());
    leido.Update();
    EXPECT_EQ(a->DarReceptor(), &leido);
    // The original gets its troops back before it goes.
    a->PonerReceptor(patrullas);
}

TEST_F(RegistroPatrullasTest, ACutRecordOrAnUnknownTacticLoadsNothing) {
    CTropa* a = Romana(10.0f, 10.0f);
    auto* patrullas = Patrullas(PotenciaTropa(a));
    Lanzar(patrullas, {a});
    const prueba::TBytesArchivo bytes = Guardar(patrullas);
    // Cuts at a quarter, at half and two bytes before the end, so that loading stops at different
    // depths, the last with nearly everything already read.
    for (size_t corte : {bytes.size() / 4, bytes.size() / 2, bytes.size() - 2}) {
        CObjetivoPatrullaOleadasPeriodicas leido;
        EXPECT_NE(Cargar(&leido, prueba::TBytesArchivo(bytes.begin(), bytes.begin() + corte)), 0)
            << corte;
        EXPECT_TRUE(leido.DarOleadas().empty());
        EXPECT_TRUE(leido.DarEstadosOleada().empty());
        // Even the grid is given up, so a refused record leaves no half-filled objective behind.
        EXPECT_EQ(leido.DarRejilla(), nullptr);
    }
}

TEST_F(RegistroPatrullasTest, AnUnknownTacticOrAValueCountBeyondTheBytesLoadsNothing) {
    CTropa* a = Romana(10.0f, 10.0f);
    auto* patrullas = Patrullas(PotenciaTropa(a));
    // Five values, the name and four numbers, which give the count of 5 that the second pattern
    // looks for.
    ASSERT_EQ(Parametro(patrullas, {"ParametrosTacticas", "Nada", 1.0f, 2.0f, 3.0f, 4.0f}), 0);
    Lanzar(patrullas, {a});
    const prueba::TBytesArchivo bytes = Guardar(patrullas);
    // Wave 0, its tactic present, of type 22; then the parameter call's count of 5, twice.
    const std::vector<uint8_t> tactica = {0, 0, 0, 0, 1, 22, 0, 0, 0};
    const std::vector<uint8_t> cuenta = {5, 0, 0, 0, 5, 0, 0, 0};
    const auto parchear = [&](const std::vector<uint8_t>& patron, size_t desde,
                              std::vector<uint8_t> nuevo) {
        // Each change starts from a new copy of the good record, so a case has just one thing
        // wrong.
        prueba::TBytesArchivo danyado = bytes;
        const auto it = std::search(danyado.begin(), danyado.end(), patron.begin(), patron.end());
        // EXPECT with a check after it, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_NE(it, danyado.end());
        if (it != danyado.end()) {
            std::copy(nuevo.begin(), nuevo.end(), it + static_cast<std::ptrdiff_t>(desde));
        }
        return danyado;
    };
    // Offset 5 skips the four bytes of the wave's id and the byte saying a tactic follows, and
    // lands on the low byte of the type. In the second case both counts become 65535, more values
    // than the file has bytes for, which has to be refused.
    const prueba::TBytesArchivo casos[] = {
        parchear(tactica, 5, {99}),
        parchear(cuenta, 0, {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}),
    };
    for (const prueba::TBytesArchivo& caso : casos) {
        CObjetivoPatrullaOleadasPeriodicas leido;
        EXPECT_EQ(Cargar(&leido, caso), 1);
        EXPECT_TRUE(leido.DarOleadas().empty());
        // The parameters are dropped in both cases, including the one where just the tactic's type
        // was changed.
        EXPECT_TRUE(leido.DarParametrosTacticas().empty());
    }
}

}  // namespace
