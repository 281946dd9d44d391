/*
 * Checks the defence of a fortress from its set-up through posting, fighting and saving. Troops
 * handed to the tactic are sorted into lists by role; once started, each update advances a tick
 * counter and either hands out posts or runs combat scans, which fill the targets, the remembered
 * threats and the danger points that decide where each role goes. Some tests drive that loop
 * through Pasos or HastaFase, others call a single step directly with lists of their own. The
 * table tests that rerun the tactic call Init for each row and destroy the row's troops at its
 * end, because tactic and world are shared within a test.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/tactics/CreacionTacticas.h"
#include "ai/tactics/RespuestasDefensaFortaleza.h"
#include "ai/tactics/TacticaDefensaFortaleza.h"
#include "combat/ComportamientoTropa.h"
#include "movement/MovimientoTropa.h"
#include "script/ValorScript.h"
#include "tests/ai/DefensaFortalezaPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own beside the
// save tests, which derive from the same base.
class TacticaDefensaFortalezaTest : public DefensaFortalezaPrueba {};

// --- Defence ---

TEST_F(TacticaDefensaFortalezaTest, InitWatchesTheFortressBoxWidenedByTenAndWaitsForStart) {
    EXPECT_EQ(tactica->DarFase(), E_DEFENSA_SIN_EMPEZAR);
    EXPECT_EQ(tactica->DarIndiceFortaleza(), 0);
    EXPECT_EQ(tactica->DarRatioArqueros(), 3);
    EXPECT_EQ(tactica->DarRatioCaballerias(), 3);
    ASSERT_NE(tactica->DarMemoria(), nullptr);
    // The box is widened by ten on each side, so limits of 10 and 50 mean a fortress from 20 to 40
    // in both directions. Positions in the tests below can be read against that: z 30 is inside, z
    // 44 is outside but still watched.
    EXPECT_EQ(tactica->DarZonaMin().x, 10.0f);
    EXPECT_EQ(tactica->DarZonaMin().z, 10.0f);
    EXPECT_EQ(tactica->DarZonaMax().x, 50.0f);
    EXPECT_EQ(tactica->DarZonaMax().z, 50.0f);
    // The comparison is strict: x 10 equals the limit and is out, while 10.5 is in.
    EXPECT_FALSE(tactica->EnZonaVigilada(CrearVector2D(10.0f, 30.0f))) << "the edge is out";
    EXPECT_TRUE(tactica->EnZonaVigilada(CrearVector2D(10.5f, 49.5f)));
    EXPECT_STREQ(tactica->GetName(), "CTacticaDefensaFortaleza");
    EXPECT_EQ(tactica->GetTipo(), 20);
    EXPECT_STREQ(NombreFaseDefensa(E_DISTRIBUYENDO), "E_DISTRIBUYENDO");
    EXPECT_STREQ(NombreFaseDefensa(E_COMBATE), "E_COMBATE");
    // The phase before Start has no name of its own and falls through to the text for unknown
    // values.
    EXPECT_STREQ(NombreFaseDefensa(E_DEFENSA_SIN_EMPEZAR), "Desconocido");
}

TEST_F(TacticaDefensaFortalezaTest, ATacticNotStartedStaysInPhaseTwoAndGivesNoOrder) {
    CTropa* legionarios = Defensor("LEGIONARIO", 30.0f, 30.0f);
    // The ram stands inside the watched area, where it would start the fight at once in a started
    // tactic, so the quiet below is due to the missing Start and not to a lack of enemies.
    ASSERT_NE(Ariete(15.0f, 30.0f), nullptr);
    ASSERT_NE(legionarios, nullptr);
    const TVector2D antes = DarDestinoTropa(legionarios);
    // Combat scans lie 15 ticks apart, so 40 updates leave room for more than one.
    Pasos(tactica.get(), 40);
    EXPECT_EQ(tactica->DarFase(), E_DEFENSA_SIN_EMPEZAR);
    EXPECT_TRUE(tactica->DebeRedistribuir()) << "nothing was handed out";
    EXPECT_TRUE(EstaTropaQuieta(legionarios));
    EXPECT_EQ(DarDestinoTropa(legionarios).x, antes.x);
    EXPECT_EQ(DarDestinoTropa(legionarios).z, antes.z);
}

TEST_F(TacticaDefensaFortalezaTest, TroopsJoinTheRoleOfTheirFirstGroupAndLeaveByHandle) {
    // One troop type for each role, with centurions falling into the remaining group. The ids are
    // collected in table order, which makes ids.back() the centurion.
    const struct {
        const char* tipo;
        int32_t rol;
        const char* formacion;
    } kCasos[] = {{"LEGIONARIO", DEFENSA_MELEE, nullptr},
                  {"VELITE", DEFENSA_PIQUEROS, nullptr},
                  {"SAGITARIO", DEFENSA_ARQUEROS, nullptr},
                  {"EQUITE", DEFENSA_CABALLERIA, "EQUITE_CUNYA"},
                  {"CENTURION_ROMANO", DEFENSA_OTRAS, nullptr}};
    std::vector<int32_t> ids;
    for (const auto& caso : kCasos) {
        CTropa* tropa = Defensor(caso.tipo, 30.0f, 30.0f, caso.rol == DEFENSA_OTRAS ? 1 : 8,
                                 caso.formacion);
        ASSERT_NE(tropa, nullptr) << caso.tipo;
        ASSERT_EQ(tactica->DarLista(caso.rol).size(), 1u) << caso.tipo;
        EXPECT_EQ(tactica->DarLista(caso.rol)[0].idTropa, tropa->DarHandle());
        // -1 stands for no wall section; a troop that has just joined has no post yet.
        EXPECT_EQ(tactica->DarLista(caso.rol)[0].idMuralla, -1);
        ids.push_back(tropa->DarHandle());
    }
    // No troop carries this handle, so the total counted over the roles has to stay at 5.
    tactica->AddTropa(987654, nullptr);
    size_t total = 0;
    for (int32_t rol = 0; rol < kNumRolesDefensa; rol++) {
        total += tactica->DarLista(rol).size();
    }
    EXPECT_EQ(total, 5u) << "a dead handle joins no list";
    // Removal goes by handle alone, without being told the role, and has to find the troop in the
    // last list too; the second call finds nothing and says so.
    EXPECT_TRUE(tactica->QuitarTropa(ids.back())) << "the other troops";
    EXPECT_TRUE(tactica->DarLista(DEFENSA_OTRAS).empty());
    EXPECT_FALSE(tactica->QuitarTropa(ids.back()));
    EXPECT_FALSE(tactica->TieneTropas()) << "the base answer: owners delete it when done";
}

TEST_F(TacticaDefensaFortalezaTest, TheRatiosComeFromTheirKeywordsTruncatedAndNothingElse) {
    using prueba::ValoresScript;
    // Decimals are cut off, not rounded: 2.9 gives 2 and 0.5 gives 0. A surplus value is ignored,
    // and a keyword in lower case, a string in place of the number or a missing number leaves the
    // ratio at 3.
    const struct {
        std::vector<CValorScript> valores;
        int32_t caballerias;
        int32_t arqueros;
    } kCasos[] = {
        {ValoresScript({"RATIO_ATQ_ARQUEROS", 2.9f}), 3, 2},
        {ValoresScript({"RATIO_ATQ_CABALLERIAS", 0.5f}), 0, 3},
        {ValoresScript({"RATIO_ATQ_CABALLERIAS", 4.0f, 1.0f}), 4, 3},
        {ValoresScript({"ratio_atq_arqueros", 1.0f}), 3, 3},
        {ValoresScript({"RATIO_ATQ_ARQUEROS", "1"}), 3, 3},
        {ValoresScript({"RATIO_ATQ_ARQUEROS"}), 3, 3},
        {ValoresScript({"OTRO", 7.0f}), 3, 3},
    };
    for (const auto& caso : kCasos) {
        // Init puts both ratios back to 3, so each row is judged on its own keyword and not on the
        // one before.
        ASSERT_EQ(tactica->Init(cerebro, 0), 0);
        char mensaje[32] = "";
        EXPECT_EQ(tactica->SetParam(caso.valores.data(), int(caso.valores.size()), mensaje,
                                    sizeof mensaje),
                  0);
        EXPECT_STREQ(mensaje, "") << "never a message";
        EXPECT_EQ(tactica->DarRatioCaballerias(), caso.caballerias);
        EXPECT_EQ(tactica->DarRatioArqueros(), caso.arqueros);
    }
    tactica->PonerRatioArqueros(5);
    tactica->PonerRatioCaballerias(6);
    EXPECT_EQ(tactica->DarRatioArqueros(), 5);
    EXPECT_EQ(tactica->DarRatioCaballerias(), 6);
}

TEST_F(TacticaDefensaFortalezaTest, ATroopAddedWhileDistributingPostsEveryTroopAtTheNextUpdate) {
    ASSERT_NE(Defensor("LEGIONARIO", 25.0f, 30.0f), nullptr);
    ASSERT_TRUE(tactica->Start());
    Pasos(tactica.get(), 1);
    EXPECT_EQ(tactica->DarFase(), E_DISTRIBUYENDO);
    EXPECT_FALSE(tactica->DebeRedistribuir());
    // The first update runs at tick 0 and sets the next distribution 105 ticks ahead.
    EXPECT_EQ(tactica->DarSiguienteDistribucion(), 105);
    Pasos(tactica.get(), 4);
    EXPECT_EQ(tactica->DarSiguienteDistribucion(), 105) << "posts stay while quiet";
    // Joining marks the posts as out of date straight away, but they are handed out at the next
    // update and not inside the call.
    CTropa* piqueros = Defensor("VELITE", 35.0f, 35.0f);
    ASSERT_NE(piqueros, nullptr);
    EXPECT_TRUE(tactica->DebeRedistribuir());
    Pasos(tactica.get(), 1);
    EXPECT_FALSE(tactica->DebeRedistribuir());
    // Five updates have run, so this one is tick 5 and the timer restarts from there, reaching 110
    // instead of keeping the old 105.
    EXPECT_EQ(tactica->DarSiguienteDistribucion(), 5 + 105);
    // The pikemen head for the gate's inner point, 2 behind the gate.
    EXPECT_LT(DistanciaPlano2(DarDestinoTropa(piqueros), CrearVector2D(30.0f, 22.5f)), 36.0f);
}

TEST_F(TacticaDefensaFortalezaTest, TheCavalryPostsFollowTheFortresssOwnOrderRoofsFirst) {
    // One rider, halfway between the gate (x 30) and the roof (x 36): the first structure's
    // post takes it, 3 to 11 behind that structure.
    CTropa* jinetes = Defensor("EQUITE", 33.0f, 30.0f, 8, "EQUITE_CUNYA");
    ASSERT_NE(jinetes, nullptr);
    ASSERT_TRUE(tactica->Start());
    Pasos(tactica.get(), 1);
    const TVector2D destino = DarDestinoTropa(jinetes);
    // At x 33 the rider is 3 from either structure, so distance cannot decide; a destination near
    // 36 shows that the roof's post was filled before the gate's.
    EXPECT_NEAR(destino.x, 36.0f, 1.0f);
    EXPECT_GT(destino.z, 22.0f);
}

TEST_F(TacticaDefensaFortalezaTest, ARamInTheWatchAreaStartsTheFightAndFiveQuietScansEndIt) {
    CTropa* ariete = Ariete(15.0f, 30.0f);
    ASSERT_NE(ariete, nullptr);
    ASSERT_TRUE(tactica->Start());
    Pasos(tactica.get(), 1);
    ASSERT_EQ(tactica->DarFase(), E_COMBATE) << "the scan of tick 0";
    // The first update only switched to combat; the combat scan of this one fills the target list.
    Pasos(tactica.get(), 1);
    EXPECT_EQ(tactica->DarObjetivos(), (std::vector<int32_t>{ariete->DarHandle()}));
    EXPECT_EQ(tactica->DarEscaneosQuietos(), 0);
    // Takes the ram out of the watched area, which ends at 50, without destroying it, so the scans
    // fall quiet although the enemy lives.
    ariete->Colocar(CrearVector2D(60.0f, 60.0f), true);
    // Quiet scans at ticks 16, 31, 46, 61; the fifth, at 76, ends the fight.
    Pasos(tactica.get(), 74);
    // Two updates ran before, so 74 more cover ticks 2 to 75 and stop one short of the fifth quiet
    // scan.
    EXPECT_EQ(tactica->DarFase(), E_COMBATE);
    EXPECT_EQ(tactica->DarEscaneosQuietos(), 4);
    Pasos(tactica.get(), 1);
    EXPECT_EQ(tactica->DarFase(), E_DISTRIBUYENDO);
    // Leaving the fight must leave no danger points and no remembered threats behind, or they
    // would steer the posts of the next distribution.
    EXPECT_TRUE(tactica->DarPeligros().empty());
    EXPECT_TRUE(tactica->DarMemoria()->tropas.empty());
}

TEST_F(TacticaDefensaFortalezaTest, AttackersWithinSevenOfAnyClusterMemberJoinIt) {
    const struct {
        std::vector<float> xs;
        std::vector<size_t> tamanyos;
    } kCasos[] = {
        {{0.0f, 6.0f, 12.0f}, {3}},
        {{0.0f, 8.0f}, {1, 1}},
        {{12.0f, 0.0f, 6.0f}, {3}},
        {{0.0f, 20.0f, 3.0f}, {2, 1}},
    };
    for (const auto& caso : kCasos) {
        std::vector<CTropa*> atacantes;
        for (float x : caso.xs) {
            atacantes.push_back(Germana(5.0f + x, 5.0f, 4));
            ASSERT_NE(atacantes.back(), nullptr);
        }
        std::vector<TGrupoAtacantes> grupos;
        CTacticaDefensaFortaleza::AgruparAtacantes(atacantes, &grupos);
        ASSERT_EQ(grupos.size(), caso.tamanyos.size());
        for (size_t i = 0; i < grupos.size(); i++) {
            EXPECT_EQ(grupos[i].tropas.size(), caso.tamanyos[i]);
        }
        // Applies to the rows with a cluster of three: the troops stand at 5, 11 and 17, the mean
        // is 11, so the middle one has to lead whatever the input order. For the other rows both
        // sides are 0.
        EXPECT_EQ(grupos[0].tropas.size() == 3 ? grupos[0].tropas[0]->DarPosicion2D().x : 0.0f,
                  grupos[0].tropas.size() == 3 ? 11.0f : 0.0f)
            << "nearest to the cluster's mean first";
        for (CTropa* tropa : atacantes) {
            // The attackers of this row leave the world before the next row places its own.
            mundo.DestruirTropa(tropa);
        }
    }
}

TEST_F(TacticaDefensaFortalezaTest, WallPostsTouchingAStructureAreFilledFirst) {
    CTropa* aPuerta = Tropa(roma, "SAGITARIO", 30.0f, 23.0f);
    CTropa* alNorte = Tropa(roma, "SAGITARIO", 30.0f, 38.0f);
    ASSERT_TRUE(aPuerta && alNorte);
    std::vector<CTropa*> arqueros = {alNorte, aPuerta};
    // The list goes in by pointer and is changed: an archer given to the gate section is taken out
    // of it, so what is left is still free for the posts returned.
    std::vector<TPuestoFortaleza> puestos = tactica->PuestosMurallas(&arqueros);
    ASSERT_EQ(arqueros, (std::vector<CTropa*>{alNorte})) << "the gate section took the nearest";
    ASSERT_EQ(puestos.size(), 2u) << "section 1 is short and touches nothing";
    EXPECT_EQ(puestos[0].idMuralla, 3) << "under the roof";
    EXPECT_TRUE(puestos[0].tocaEstructura);
    EXPECT_EQ(puestos[1].idMuralla, 4);
    AsignarPuestos(&puestos, &arqueros);
    // The posts come back with those touching a structure in front, and AsignarPuestos fills them
    // in that order, so the single free archer goes to section 3 even though it stands close to
    // section 4.
    EXPECT_EQ(puestos[0].tropas, (std::vector<CTropa*>{alNorte}))
        << "the post under the roof first, though the north wall is nearer";
    EXPECT_TRUE(puestos[1].tropas.empty());

    tactica->AnyadirPeligro(CrearVector2D(36.0f, 22.0f));
    // A full list again, because the first call took an archer out of the old one. The danger
    // point lies at the roof, so section 3 loses its post and the north wall keeps its own.
    std::vector<CTropa*> otra = {alNorte, aPuerta};
    puestos = tactica->PuestosMurallas(&otra);
    ASSERT_EQ(puestos.size(), 1u) << "no post next to a danger point";
    EXPECT_EQ(puestos[0].idMuralla, 4);
}

TEST_F(TacticaDefensaFortalezaTest, GatePostsNeedAStandingClosedGateWithItsInnerPointInside) {
    ASSERT_EQ(tactica->PuestosPuertas().size(), 1u);
    EXPECT_EQ(tactica->PuestosPuertas()[0].punto.x, 30.0f);
    // The point lies 2 behind the gate along its facing, which is worked out from an angle, hence
    // a tolerance in place of an exact match.
    EXPECT_NEAR(tactica->PuestosPuertas()[0].punto.z, 22.5f, 1e-5f);
    puerta->PonerAbierta(true);
    EXPECT_TRUE(tactica->PuestosPuertas().empty()) << "open";
    // Each condition is undone before the next one is tried, so the empty result has one possible
    // cause each time: open, then broken, then turned by a quarter.
    puerta->PonerAbierta(false);
    puerta->PonerVida(0);
    EXPECT_TRUE(tactica->PuestosPuertas().empty()) << "broken";
    puerta->PonerVida(100);
    puerta->PonerAngulo(std::numbers::pi_v<float> / 2.0f);
    EXPECT_TRUE(tactica->PuestosPuertas().empty()) << "facing in: its inner point is outside";

    // With no post, melee troops and pikemen stay where they are.
    CTropa* legionarios = Defensor("LEGIONARIO", 25.0f, 30.0f);
    ASSERT_NE(legionarios, nullptr);
    ASSERT_TRUE(tactica->Start());
    // One update distributes and the second shows that nothing follows; with the gate still turned
    // there is no gate post, and the legionaries keep their starting point as destination.
    Pasos(tactica.get(), 2);
    EXPECT_TRUE(EstaTropaQuieta(legionarios));
    EXPECT_EQ(DarDestinoTropa(legionarios).x, 25.0f);
}

TEST_F(TacticaDefensaFortalezaTest, DangerPointsMergeIntoTheirMeanAndGo201TicksAfterTheirStamp) {
    // The ram stays in the watched area for the whole test, because the end of the fight would
    // empty the danger list before the points could age.
    ASSERT_NE(Ariete(15.0f, 30.0f), nullptr);
    ASSERT_TRUE(tactica->Start());
    ASSERT_TRUE(HastaFase(E_COMBATE, 2));
    // Runs up to tick 11 so that the points added next carry that number as their stamp.
    while (tactica->DarTicks() < 11) {
        tactica->Update();
    }
    tactica->AnyadirPeligro(CrearVector2D(1.0f, 1.0f));
    tactica->AnyadirPeligro(CrearVector2D(1.5f, 1.0f));
    tactica->AnyadirPeligro(CrearVector2D(3.0f, 1.0f));
    ASSERT_EQ(tactica->DarPeligros().size(), 2u);
    // 1.0 and 1.5 lie close enough to merge and leave their mean, 1.25. The third point is 1.75
    // from that mean and stays separate, which gives two entries from three calls.
    EXPECT_EQ(tactica->DarPeligros()[0].punto.x, 1.25f);
    EXPECT_EQ(tactica->DarPeligros()[0].tick, 11);
    // The limit is 5: this position is 4.9 from the merged point, and the next one is 5.1 from the
    // point at x 3, the nearer of the two.
    EXPECT_TRUE(tactica->CercaDePeligro(CrearVector2D(1.25f, 5.9f)));
    EXPECT_FALSE(tactica->CercaDePeligro(CrearVector2D(8.1f, 1.0f)));
    // Combat scans run at ticks 1 + 15k: the one at 211 keeps a 200-tick-old point.
    while (tactica->DarTicks() <= 211) {
        tactica->Update();
    }
    EXPECT_EQ(tactica->DarPeligros().size(), 2u);
    // Includes the update of tick 226 itself. That is the first scan after 211, so the points go
    // at an age of 215 although the limit was passed earlier; between scans nothing removes them.
    while (tactica->DarTicks() <= 226) {
        tactica->Update();
    }
    EXPECT_TRUE(tactica->DarPeligros().empty());
    // The fight is still on, so the points went because of their age and not because the phase
    // ended.
    EXPECT_EQ(tactica->DarFase(), E_COMBATE);
}

// --- Responses ---

TEST_F(TacticaDefensaFortalezaTest, ArchersGoToFiringSpotsWithAPositiveRatioAwayFromDanger) {
    const struct {
        const char* caso;
        int32_t ratio;
        bool peligro;
        // The wall section expected in the archer's record, with -1 for an archer that was sent to
        // no firing spot.
        int32_t idMuralla;
    } kCasos[] = {
        {"the wall point nearest the ram", 3, false, 1},
        {"a ratio of 0 sends nobody", 0, false, -1},
        {"no spot within 5 of a danger point", 3, true, -1},
    };
    for (const auto& caso : kCasos) {
        // Each row begins with empty lists, no danger points and the tactic not started.
        ASSERT_EQ(tactica->Init(cerebro, 0), 0);
        tactica->PonerRatioArqueros(caso.ratio);
        CTropa* arqueros = Defensor("SAGITARIO", 27.0f, 30.0f);
        CTropa* ariete = Ariete(27.0f, 14.0f);
        ASSERT_TRUE(arqueros && ariete);
        ASSERT_TRUE(tactica->Start());
        ASSERT_TRUE(HastaFase(E_COMBATE, 2));
        if (caso.peligro) {
            // Added between the start of the fight and the update that sends the archers. It is
            // about 4.6 from the firing spot (27, 20.5), inside the limit of 5, so the spot the
            // first row uses is ruled out here.
            tactica->AnyadirPeligro(CrearVector2D(26.0f, 16.0f));
        }
        tactica->Update();
        const TTropaDefensa& registro = tactica->DarLista(DEFENSA_ARQUEROS)[0];
        EXPECT_EQ(registro.idMuralla, caso.idMuralla) << caso.caso;
        if (caso.idMuralla >= 0) {
            // The spot shares its x with the ram at 27, so the archers stand straight in front of
            // it on the wall.
            EXPECT_EQ(registro.puesto.x, 27.0f);
            EXPECT_EQ(registro.puesto.z, 20.5f);
        }
        mundo.DestruirTropa(arqueros);
        mundo.DestruirTropa(ariete);
    }
}

TEST_F(TacticaDefensaFortalezaTest, AnArchersReachShrinksByTheTargetsHeightAboveIt) {
    CTropa* arqueros = Tropa(roma, "SAGITARIO", 30.0f, 30.0f);
    CTropa* germanos = Germana(32.0f, 30.0f);
    ASSERT_TRUE(arqueros && germanos);
    const float rango = DarRangoMaxTropa(arqueros);
    // The rows take up to 1 from the range or add to it, so it must be wide enough for them to
    // keep their meaning.
    ASSERT_GT(rango, 4.0f);
    const struct {
        float altura;
        float x;
        bool enRango;
    } kCasos[] = {
        {0.0f, 32.0f, true},
        {rango + 1.0f, 32.0f, false},
        {rango - 1.0f, 30.5f, true},
        {-3.0f, 30.0f + rango + 2.0f, true},
        {0.0f, 30.0f + rango + 0.5f, false},
    };
    for (const auto& caso : kCasos) {
        germanos->PonerPosicion3D(CrearVector3(caso.x, caso.altura, 30.0f));
        EXPECT_EQ(ObjetivoEnRangoArquero(arqueros, germanos), caso.enRango)
            << caso.altura << " " << caso.x;
    }
}

TEST_F(TacticaDefensaFortalezaTest, AnArcherOnAListedWorthyTargetInRangeKeepsIt) {
    CTropa* arqueros = Defensor("SAGITARIO", 30.0f, 36.0f);
    CTropa* primeros = Germana(28.0f, 44.0f);
    CTropa* segundos = Germana(33.0f, 44.0f);
    ASSERT_TRUE(arqueros && primeros && segundos);
    ASSERT_TRUE(tactica->Start());
    ASSERT_TRUE(HastaFase(E_COMBATE, 2));
    tactica->Update();
    // Fixes the order of the list: the first target comes before the second and is also slightly
    // nearer to the archer, so a fresh choice would have a reason to prefer it.
    ASSERT_EQ(tactica->DarObjetivos(),
              (std::vector<int32_t>{primeros->DarHandle(), segundos->DarHandle()}));
    ASSERT_TRUE(ObjetivoEnRangoArquero(arqueros, segundos));
    (void)arqueros->DarComportamiento()->PonerObjetivoActual(segundos->DarHandle(), false);
    // Called directly and not through Update, so no scan can change the target list between
    // setting the archer's target and the check.
    tactica->RepartirDisparos();
    EXPECT_EQ(DarObjetivoAtaqueTropa(arqueros), segundos->DarHandle());
}

TEST_F(TacticaDefensaFortalezaTest, APikemanTargetNeverDrawsMoreThanThree) {
    const struct {
        int numPiqueros;
        int numObjetivos;
        // How many pikemen each target gets, in target order, and in the next field how many stay
        // free. Five on one target send 3 and leave 2; four on two targets are shared 2 and 2, not
        // 3 and 1.
        std::vector<int32_t> enviados;
        size_t sobran;
    } kCasos[] = {
        {5, 1, {3}, 2},
        {7, 2, {3, 3}, 1},
        {4, 2, {2, 2}, 0},
    };
    for (const auto& caso : kCasos) {
        std::vector<CTropa*> piqueros;
        for (int i = 0; i < caso.numPiqueros; i++) {
            piqueros.push_back(Tropa(roma, "VELITE", 24.0f + float(i), 30.0f));
        }
        std::vector<TObjetivoPiquero> objetivos(size_t(caso.numObjetivos));
        for (int j = 0; j < caso.numObjetivos; j++) {
            objetivos[size_t(j)].punto = CrearVector2D(24.0f + 4.0f * float(j), 21.0f);
        }
        // A copy, because the function takes the pikemen it sends out of the list, while the full
        // list is still needed to destroy them at the end of the row.
        std::vector<CTropa*> libres = piqueros;
        std::vector<TEnvioPiquero> envios;
        RepartirObjetivosPiqueros(&objetivos, &libres, &mundo, &envios);
        for (size_t j = 0; j < objetivos.size(); j++) {
            EXPECT_EQ(objetivos[j].enviados, caso.enviados[j]) << j;
        }
        EXPECT_EQ(libres.size(), caso.sobran);
        // Pikeman 0 stands at x 24, the x of the first target, and the others stand further along
        // the row.
        EXPECT_EQ(envios[0].piquero, piqueros[0]) << "the nearest to the first target first";
        for (CTropa* tropa : piqueros) {
            mundo.DestruirTropa(tropa);
        }
    }
}

TEST_F(TacticaDefensaFortalezaTest, TheNearestWallPointSkipsGatesAndShortOrFlaggedJoints) {
    TVector2D punto;
    int32_t id = -1;
    // The joints at x 28 and x 32 are both 2 to the side of the point asked for, so this is a tie,
    // and section 1 wins it by coming first.
    ASSERT_TRUE(PuntoMurallaCercano(fortaleza, CrearVector2D(30.0f, 15.0f), &punto, &id));
    EXPECT_EQ(id, 1) << "the gate section is never a firing wall; ties keep the first";
    EXPECT_EQ(punto.x, 28.0f);
    // A joint with this type no longer counts as a firing point; with the one at 28 gone, its
    // equal at 32 on section 3 is next.
    fortaleza->murallas[0]->segmentos[0]->tipo = 1;
    ASSERT_TRUE(PuntoMurallaCercano(fortaleza, CrearVector2D(30.0f, 15.0f), &punto, &id));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(punto.x, 32.0f);
    // Without a fortress the answer is false, so callers must look at the result before they use
    // the point.
    EXPECT_FALSE(PuntoMurallaCercano(nullptr, CrearVector2D(0, 0), &punto, &id));
}

TEST_F(TacticaDefensaFortalezaTest, AThreatToTheStructuresIsRememberedUntilSomeoneElseFightsIt) {
    CTropa* arqueros = Defensor("SAGITARIO", 30.0f, 36.0f);
    CTropa* germanos = Germana(30.0f, 44.0f);
    ASSERT_TRUE(arqueros && germanos);
    ASSERT_TRUE(ObjetivoEnRangoArquero(arqueros, germanos));
    TEscaneoDefensa escaneo;
    // Called directly on a scan record of the test's own, without Start or Update, so the threat
    // list holds what this one search found.
    tactica->BuscarAmenazas(&escaneo, false);
    EXPECT_EQ(escaneo.amenazas, (std::vector<int32_t>{germanos->DarHandle()}))
        << "an enemy within reach of a defender inside the fortress";
    // The tactic has no cavalry here, so nobody can ride out and the threat is kept in the memory
    // for later.
    tactica->SalidaCaballeria(escaneo);
    EXPECT_EQ(tactica->DarMemoria()->tropas, (std::vector<int32_t>{germanos->DarHandle()}));
}

TEST_F(TacticaDefensaFortalezaTest, TheCavalryRidesOutByItsRatioUnlessAStructureIsDown) {
    const struct {
        const char* caso;
        int32_t ratio;
        bool puertaRota;
        TVector2D amenaza;
        // Two checks on the rider's destination: whether it lies within 1 of the threat, and
        // whether it has not changed at all. Both false, as in the second row, means that the
        // rider was sent to a post.
        bool haciaAmenaza;
        bool quieta;
    } kCasos[] = {
        {"a sortie against the threat inside", 3, false, CrearVector2D(30.0f, 33.0f), true,
         false},
        {"no sortie: back to its post", 0, false, CrearVector2D(30.0f, 33.0f), false, false},
        {"a structure down, no intruder: it stays", 3, true, CrearVector2D(30.0f, 45.0f), false,
         true},
    };
    for (const auto& caso : kCasos) {
        ASSERT_EQ(tactica->Init(cerebro, 0), 0);
        tactica->PonerRatioCaballerias(caso.ratio);
        // Set in each row, so a gate broken in one row is whole again in the next unless that row
        // breaks it too.
        puerta->PonerVida(caso.puertaRota ? 0 : 100);
        CTropa* arqueros = Defensor("SAGITARIO", 30.0f, 36.0f);
        CTropa* jinetes = Defensor("EQUITE", 34.0f, 30.0f, 8, "EQUITE_CUNYA");
        CTropa* germanos = Germana(caso.amenaza.x, caso.amenaza.z);
        ASSERT_TRUE(arqueros && jinetes && germanos) << caso.caso;
        // Taken before Start, so it is the destination the rider had before the tactic gave any
        // order.
        const TVector2D antes = DarDestinoTropa(jinetes);
        ASSERT_TRUE(tactica->Start());
        ASSERT_TRUE(HastaFase(E_COMBATE, 2)) << caso.caso;
        tactica->Update();
        // Required in each row, even with a ratio of 0: the threat is noticed every time, so the
        // rows differ in the cavalry's answer and not in what was detected.
        ASSERT_EQ(tactica->DarMemoria()->tropas, (std::vector<int32_t>{germanos->DarHandle()}))
            << caso.caso;
        const TVector2D destino = DarDestinoTropa(jinetes);
        EXPECT_EQ(DistanciaPlano2(destino, caso.amenaza) < 1.0f, caso.haciaAmenaza) << caso.caso;
        EXPECT_EQ(DistanciaPlano2(destino, antes) < 0.01f, caso.quieta) << caso.caso;
        for (CTropa* tropa : {arqueros, jinetes, germanos}) {
            mundo.DestruirTropa(tropa);
        }
    }
}

TEST_F(TacticaDefensaFortalezaTest, WithAStructureDownTheCavalryOnlyMeetsIntrudersOffTheWalls) {
    puerta->PonerVida(0);
    CTropa* enMuralla = Germana(30.0f, 39.5f);
    CTropa* enSuelo = Germana(30.0f, 33.0f);
    CTropa* cerca = Defensor("EQUITE", 34.0f, 30.0f, 8, "EQUITE_CUNYA");
    CTropa* lejos = Defensor("EQUITE", 24.0f, 30.0f, 8, "EQUITE_CUNYA");
    ASSERT_TRUE(enMuralla && enSuelo && cerca && lejos);
    // Attaches the first enemy to a wall section, which is what makes it count as on the wall; its
    // position alone does not decide that here.
    enMuralla->DarMovimiento()->PonerMuralla(fortaleza->murallas[3]);
    ASSERT_TRUE(enMuralla->EstaEnMuralla());
    ASSERT_TRUE(tactica->Start());
    ASSERT_TRUE(HastaFase(E_COMBATE, 2));
    tactica->Update();
    // The broken gate has to be counted as a structure down, otherwise the riders would follow the
    // ordinary sortie by ratio.
    ASSERT_EQ(tactica->ContarDestruidos(), 1);
    for (const CTropa* jinetes : {cerca, lejos}) {
        EXPECT_LT(DistanciaPlano2(DarDestinoTropa(jinetes), enSuelo->DarPosicion2D()), 1.0f)
            << "every pass sends the cavalry left to the one intruder on the ground";
    }
    // Takes the enemy off the wall again, so it holds no pointer to the section when the fixture
    // takes the world down.
    enMuralla->DarMovimiento()->PonerMuralla(nullptr);
}

// --- save ---

class TacticaDefensaFortalezaGuardadoTest : public DefensaFortalezaPrueba {
protected:
    // Mid-combat: troops in three roles, a target, a threat remembered, two danger points.
    void EnCombate() {
        // A failed ASSERT in this helper ends the helper and not the test that called it.
        ASSERT_NE(Defensor("SAGITARIO", 30.0f, 36.0f), nullptr);
        ASSERT_NE(Defensor("LEGIONARIO", 25.0f, 30.0f), nullptr);
        ASSERT_NE(Defensor("EQUITE", 34.0f, 30.0f, 8, "EQUITE_CUNYA"), nullptr);
        ASSERT_NE(Germana(30.0f, 44.0f), nullptr);
        ASSERT_TRUE(tactica->Start());
        ASSERT_TRUE(HastaFase(E_COMBATE, 2));
        tactica->Update();
        // Far enough apart not to merge, so two danger points go into the record. They are added
        // after the update, so no scan has a chance to drop them.
        tactica->AnyadirPeligro(CrearVector2D(12.0f, 12.0f));
        tactica->AnyadirPeligro(CrearVector2D(45.0f, 12.0f));
        // Differs from the starting value of 3, so a load that left the ratio at its default would
        // show up in the bytes.
        tactica->PonerRatioArqueros(2);
        // The offset helpers and the damaged records need a real target in the record, so an empty
        // list would make the save tests meaningless.
        ASSERT_FALSE(tactica->DarMemoria()->tropas.empty());
        ASSERT_FALSE(tactica->DarObjetivos().empty());
    }
    // Where the target count lies in the record: after the base part and five lists of 20-byte
    // records.
    size_t OffsetObjetivos() const {
        size_t registros = 0;
        for (int32_t rol = 0; rol < kNumRolesDefensa; rol++) {
            registros += tactica->DarLista(rol).size();
        }
        // Base part, one 4-byte count for each of the five lists, then the troops. With the three
        // defenders of EnCombate this is 16 + 20 + 60 = 96.
        return 16 + 5 * 4 + 20 * registros;
    }
    // Then the targets, the tick counter and the saved value come before the fortress index.
    size_t OffsetIndice() const {
        // With one target: 96 + 4 for the count + 4 for the handle + 8 for the two numbers = 112.
        // Both offsets repeat the order in which the tactic is saved, so a change to that layout
        // has to be made here as well.
        return OffsetObjetivos() + 4 + 4 * tactica->DarObjetivos().size() + 8;
    }
};

TEST_F(TacticaDefensaFortalezaGuardadoTest, MidCombatSaveLoadSaveGivesTheSameBytes) {
    EnCombate();
    ComprobarIdaYVueltaTactica(tactica.get(), prueba::RutaTemporal("defensa", "combate.sav"));
    // The opposite case: initialised but not started, with empty lists, so each count in the
    // record is 0.
    CTacticaDefensaFortaleza sinEmpezar;
    ASSERT_EQ(sinEmpezar.Init(cerebro, 0), 0);
    ComprobarIdaYVueltaTactica(&sinEmpezar, prueba::RutaTemporal("defensa", "nueva.sav"));
}

TEST_F(TacticaDefensaFortalezaGuardadoTest, ALoadFailsOnAMissingFortressOrABadCountOrPhase) {
    EnCombate();
    const std::string ruta = prueba::RutaTemporal("defensa", "rota.sav");
    const prueba::TBytesArchivo bytes = GuardarRegistro(tactica.get(), ruta);
    const size_t indice = OffsetIndice();
    ASSERT_LT(indice + 8, bytes.size());
    // The index of the map's first fortress is 0; finding it here backs up the offset before the
    // cases below write to it.
    ASSERT_EQ(bytes[indice], 0);
    // Overwrites four bytes in a copy, so each damaged record differs from the good one in a
    // single value.
    const auto con = [&](size_t offset, uint32_t valor) {
        prueba::TBytesArchivo copia = bytes;
        std::memcpy(&copia[offset], &valor, 4);
        return copia;
    };
    const struct {
        const char* caso;
        // Offset 16 is the first list count, just behind the base part; 0x01000000 asks for more
        // than sixteen million troops. 0xFFFFFFFF reads as -1 for a signed count, and the phase
        // lies in the four bytes after the fortress index.
        prueba::TBytesArchivo datos;
    } kCasos[] = {
        {"fortress the map lacks", con(indice, 7)},
        {"phase", con(indice + 4, 5)},
        {"archer count past the end", con(16, 0x01000000)},
        {"negative target count", con(OffsetObjetivos(), 0xFFFFFFFF)},
        {"cut short", prueba::TBytesArchivo(bytes.begin(), bytes.end() - 6)},
    };
    for (const auto& caso : kCasos) {
        std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(TACTICA_DEFENSA_FORTALEZA));
        ASSERT_NE(leida, nullptr);
        EXPECT_NE(CargarRegistro(leida.get(), ruta, caso.datos), 0) << caso.caso;
    }
    // The control case: the untouched bytes load through the same path, so the failures above come
    // from the altered values.
    std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(TACTICA_DEFENSA_FORTALEZA));
    EXPECT_EQ(CargarRegistro(leida.get(), ruta, bytes), 0) << "the record itself loads";
    std::remove(ruta.c_str());
}

TEST_F(TacticaDefensaFortalezaTest, ScriptsDefendTheMapsFirstFortressAndNeedOne) {
    char error[96] = "";
    // Without an argument the script gets the fortress at index 0, the first on the map.
    std::unique_ptr<CTactica> hecha(
        CrearTacticaPorNombre(cerebro, "DefensaFortaleza", nullptr, 0, error, sizeof error));
    ASSERT_NE(hecha, nullptr);
    EXPECT_EQ(hecha->GetTipo(), TACTICA_DEFENSA_FORTALEZA);
    EXPECT_EQ(static_cast<CTacticaDefensaFortaleza*>(hecha.get())->DarIndiceFortaleza(), 0);
    std::unique_ptr<CTactica> cargada(CrearTacticaPorTipo(TACTICA_DEFENSA_FORTALEZA));
    // Made by type, the tactic has its name but no fortress and is not active; a load has to
    // supply the rest.
    ASSERT_NE(cargada, nullptr);
    EXPECT_STREQ(cargada->GetName(), "CTacticaDefensaFortaleza");
    EXPECT_FALSE(cargada->EstaActiva());

    // Taken out of the map's list before it is deleted, so the map holds no dangling pointer, and
    // then set to null so that the fixture does not touch the deleted object.
    ASSERT_EQ(mundo.DarMapa().DarFortalezas().QuitarEn(0), 0);
    delete fortaleza;
    fortaleza = nullptr;
    const std::vector<CValorScript> nombre = prueba::ValoresScript({"Norte"});
    EXPECT_EQ(CrearTacticaPorNombre(cerebro, "DefensaFortaleza", nombre.data(), 1, error,
                                    sizeof error),
              nullptr);
    // The creation returns null and puts the requested name into the message, so a script writer
    // can see which fortress was not found.
    EXPECT_STREQ(error, "CrearTacticaDefensaFortaleza: La fortaleza Norte no existe");
}

}  // namespace
