// The launch-attack tactics on the groups' 64 x 64 world: which remembered enemy or front cell
// they aim at, their retry budget, the phases of an attack order, the "MoverFisico" parameter,
// and their save record.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/MapaInfluencia.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/MovimientoGrupo.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/TacticaLanzarAtaque.h"
#include "script/ValorScript.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/map/MapaAscii.h"

namespace {

// Tests how the launch-attack tactics choose a target, give the order and choose again. Remembered
// enemies are mostly written straight into the brain's memory, so a test controls what can be
// chosen without placing troops. Start makes a choice at once, while Update counts down to the
// next one; failures use up a retry budget and a success restores it. The later tests cover the
// script parameter and the save record, both the tactic's own and the one an owner writes around
// it. The fixture owns one tactic at a time, and the save helpers share one file path.
class TacticaLanzarAtaqueTest : public BatallonPrueba {
protected:
    void TearDown() override {
        // The tactic holds on to the base fixture's world and brain through its setup, so it goes
        // before they are torn down.
        tactica.reset();
        BatallonPrueba::TearDown();
    }

    // A new initialised tactic of the variant with the default periods, holding the troops.
    CTacticaLanzarAtaque* Tactica(int32_t variante, std::initializer_list<CTropa*> tropas) {
        // The tactic from an earlier call is destroyed here, so pointers to it end with this line.
        tactica.reset(CrearTacticaLanzarAtaque(variante));
        EXPECT_NE(tactica, nullptr);
        if (!tactica) {
            return nullptr;
        }
        // Zero is below one for both periods, which selects the variant's own defaults: 150 and 30
        // for the point variant, 300 and 30 for the influence one.
        EXPECT_EQ(tactica->Init(&mundo, roma, cerebro, 0, 0), 0);
        for (CTropa* tropa : tropas) {
            tactica->AddTropa(tropa->DarHandle(), nullptr);
        }
        return tactica.get();
    }

    // An enemy the brain remembers at the point.
    void Recordar(float x, float z, int32_t potencia = 0) {
        TInfoTropaVista vista;
        // Ids count up from 5000, so two enemies recorded at the same point are still two separate
        // entries.
        vista.id = siguienteId++;
        vista.jugador = germania->DarIndice();
        vista.potencia = potencia;
        vista.posicion = CrearVector2D(x, z);
        // The entry goes directly into the memory; no troop stands at the point, so nothing there
        // can be seen, fought or engaged.
        cerebro->DarMemoria()->DarTropasVistas().push_back(vista);
    }

    // A ring of deep water, one cell thick, at Chebyshev distance radio around the cell.
    void Foso(int cx, int cz, int radio) {
        const uint32_t agua = PalabraDeCaracter('~');
        for (int z = cz - radio; z <= cz + radio; z++) {
            for (int x = cx - radio; x <= cx + radio; x++) {
                // Only cells whose larger offset equals the radius are flooded. With centre (20,
                // 10) and radius 3 that is the border of the square x 17 to 23, z 7 to 13: 24
                // cells, corners included, so there is no diagonal gap.
                if (std::max(std::abs(x - cx), std::abs(z - cz)) == radio) {
                    // The map takes the row z before the column x.
                    mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{agua, agua}});
                }
            }
        }
    }

    // The tactic's record through a file; the load goes into a new tactic of the stored variant.
    prueba::TBytesArchivo Guardar(CTactica* t) { return GuardarRegistro(t, ruta); }
    int Cargar(CTactica* t, const prueba::TBytesArchivo& bytes) {
        return CargarRegistro(t, ruta, bytes);
    }

    // Targets match within one unit, since the tests care which enemy or cell was chosen and not
    // about exact coordinates.
    static bool Cerca(const TVector2D& a, const TVector2D& b) {
        return a.Diferencia(b).Modulo() < 1.0f;
    }

    std::unique_ptr<CTacticaLanzarAtaque> tactica;
    int32_t siguienteId = 5000;
    std::string ruta = prueba::RutaTemporal("lanzar_ataque", "tactica.sav");
};

TEST_F(TacticaLanzarAtaqueTest, TheFactoryMakesEachVariantEmptyAndNothingElse) {
    struct TCaso {
        int32_t variante;
        const char* nombre;
        int32_t tipo;
    };
    const TCaso casos[] = {
        {VARIANTE_LANZAR_MAPA_INFLUENCIA, kNombreTacticaLanzarAtaqueMapaInfluencia,
         TACTICA_LANZAR_ATAQUE_MAPA_INFLUENCIA},
        {VARIANTE_LANZAR_PUNTO, kNombreTacticaLanzarAtaquePunto, TACTICA_LANZAR_ATAQUE_PUNTO},
    };
    for (const TCaso& caso : casos) {
        std::unique_ptr<CTacticaLanzarAtaque> nueva(CrearTacticaLanzarAtaque(caso.variante));
        ASSERT_NE(nueva, nullptr);
        // Both sides are character pointers, so this compares addresses and not text; a copy of
        // the name with the same letters would fail.
        EXPECT_EQ(nueva->GetName(), caso.nombre) << "owners compare the pointer";
        EXPECT_EQ(nueva->GetTipo(), caso.tipo);
        EXPECT_EQ(nueva->DarVariante(), caso.variante);
        EXPECT_FALSE(nueva->EstaActiva());
        EXPECT_FALSE(nueva->TieneTropas());
        // A saved game re-creates the same class by its type.
        std::unique_ptr<CTactica> porTipo(CrearTacticaPorTipo(caso.tipo));
        ASSERT_NE(porTipo, nullptr);
        EXPECT_EQ(porTipo->GetName(), caso.nombre);
        EXPECT_FALSE(porTipo->EstaActiva());
    }
    EXPECT_STREQ(kNombreTacticaLanzarAtaquePunto, "CTacticaLanzarAtaquePunto");
    EXPECT_STREQ(kNombreTacticaLanzarAtaqueMapaInfluencia, "CTacticaLanzarAtaqueMapaInfluencia");
    // Values on either side of the two variants give null, so a caller must check the result
    // before using it.
    EXPECT_EQ(CrearTacticaLanzarAtaque(2), nullptr);
    EXPECT_EQ(CrearTacticaLanzarAtaque(-1), nullptr);
}

TEST_F(TacticaLanzarAtaqueTest, InitTakesTheVariantsPeriodsBelowOne) {
    struct TCaso {
        int32_t variante;
        int32_t ataque;
        int32_t espera;
        int32_t ataqueEsperado;
        int32_t esperaEsperada;
    };
    // Each period is replaced on its own when below one, negative values included. The last case
    // shows that 1 is the smallest value kept as given.
    for (const TCaso& caso : {TCaso{VARIANTE_LANZAR_PUNTO, 0, -3, 150, 30},
                              TCaso{VARIANTE_LANZAR_MAPA_INFLUENCIA, 0, 0, 300, 30},
                              TCaso{VARIANTE_LANZAR_PUNTO, 1, 7, 1, 7}}) {
        std::unique_ptr<CTacticaLanzarAtaque> nueva(CrearTacticaLanzarAtaque(caso.variante));
        ASSERT_EQ(nueva->Init(&mundo, roma, cerebro, caso.ataque, caso.espera), 0);
        EXPECT_EQ(nueva->DarPeriodoAtaqueActual(), caso.ataqueEsperado);
        // The countdown starts at the full attack period even though no order has been given yet.
        EXPECT_EQ(nueva->DarCuenta(), caso.ataqueEsperado);
        EXPECT_EQ(nueva->DarPeriodoEsperaActual(), caso.esperaEsperada);
        EXPECT_EQ(nueva->DarReintentos(), kReintentosLanzarAtaque);
        EXPECT_EQ(nueva->DarFase(), E_LANZAR_SIN_ORDEN);
        EXPECT_TRUE(nueva->EstaActiva());
        EXPECT_EQ(nueva->DarEstado(), E_BASE_RUN);
    }
}

// Enemies at squared distances 100, 400 and 900 from the group; the nearest stands inside a
// moat of deep water that legionaries cannot cross.
TEST_F(TacticaLanzarAtaqueTest, TheNearestReachableRememberedEnemyIsTheTarget) {
    CTacticaLanzarAtaque* t = Tactica(VARIANTE_LANZAR_PUNTO, {Romana(10.0f, 10.0f)});
    // The moat encloses the enemy at (20.5, 10.5), which is about 10 units from the group and
    // would otherwise win.
    Foso(20, 10, 3);
    // The farthest enemy is recorded first and the expected one last, so taking the first entry
    // that can be reached would fail the test.
    Recordar(40.5f, 10.5f);
    Recordar(20.5f, 10.5f);
    Recordar(10.5f, 30.5f);
    ASSERT_TRUE(t->Start());
    EXPECT_EQ(t->DarFase(), E_LANZAR_ORDEN_DADA);
    EXPECT_TRUE(Cerca(t->DarObjetivo(), CrearVector2D(10.5f, 30.5f)))
        << t->DarObjetivo().x << ", " << t->DarObjetivo().z;
    EXPECT_EQ(t->DarGrupo().DarTipoAccion(), ACCION_BATALLON_MOVER_POR_RUTA);
    EXPECT_EQ(t->DarCuenta(), 150);
    EXPECT_EQ(t->DarReintentos(), kReintentosLanzarAtaque);

    // Without the moat the nearest one wins.
    std::unique_ptr<CTacticaLanzarAtaque> otra(CrearTacticaLanzarAtaque(VARIANTE_LANZAR_PUNTO));
    ASSERT_EQ(otra->Init(&mundo, roma, cerebro, 0, 0), 0);
    // From (40, 40) the squared distances are about 870 to (40.5, 10.5), 960 to (10.5, 30.5) and
    // 1250 to (20.5, 10.5), so the first of these is the target.
    otra->AddTropa(Romana(40.0f, 40.0f)->DarHandle(), nullptr);
    ASSERT_TRUE(otra->Start());
    EXPECT_TRUE(Cerca(otra->DarObjetivo(), CrearVector2D(40.5f, 10.5f)));
}

TEST_F(TacticaLanzarAtaqueTest, TheInfluenceVariantFallsBackToTheMemoryWithoutAFront) {
    // Enemies of no power leave the influence map without a front.
    CTacticaLanzarAtaque* t = Tactica(VARIANTE_LANZAR_MAPA_INFLUENCIA, {Romana(10.0f, 10.0f)});
    Recordar(30.5f, 30.5f);
    // From (10, 10) this one is at squared distance 116.5 against 840.5 for the other, so the
    // fallback also picks by distance and not by order of entry.
    Recordar(12.5f, 20.5f);
    CMapaInfluencia* mapa = cerebro->DarMapaInfluencia();
    ASSERT_NE(mapa, nullptr);
    // The test means something only while the front is empty, so a front here stops it before
    // Start.
    ASSERT_EQ(mapa->DarFrente().DarNumElementos(), 0);
    ASSERT_TRUE(t->Start());
    EXPECT_TRUE(Cerca(t->DarObjetivo(), CrearVector2D(12.5f, 20.5f)));
}

TEST_F(TacticaLanzarAtaqueTest, TheInfluenceVariantAimsAtAFrontSectorsCentre) {
    CTacticaLanzarAtaque* t = Tactica(VARIANTE_LANZAR_MAPA_INFLUENCIA, {Romana(10.0f, 10.0f)});
    // The power of 5000 is what gives the map a front, in contrast to the test above, where power
    // stays at zero.
    Recordar(50.5f, 50.5f, 5000);
    CMapaInfluencia* mapa = cerebro->DarMapaInfluencia();
    ASSERT_NE(mapa, nullptr);
    ASSERT_GT(mapa->DarFrente().DarNumElementos(), 0);
    ASSERT_TRUE(t->Start());
    bool esFrente = false;
    // Which front cell gets chosen is left open: the target only has to match the centre of one of
    // them.
    for (int i = 0; i < mapa->DarFrente().DarNumElementos(); i++) {
        const TCelda& celda = mapa->DarFrente()[i];
        const float lado = float(mapa->tamCelda);
        // A centre is the cell index times the side, plus the map's origin, plus half a side. With
        // side 4 and origin 0, cell 3 would give 12 + 0 + 2 = 14.
        const TVector2D centro =
            CrearVector2D(float(celda.x) * lado + float(mapa->origenX) + float(mapa->tamCelda / 2),
                          float(celda.z) * lado + float(mapa->origenY) + float(mapa->tamCelda / 2));
        esFrente = esFrente || Cerca(t->DarObjetivo(), centro);
    }
    EXPECT_TRUE(esFrente) << t->DarObjetivo().x << ", " << t->DarObjetivo().z;
    // The enemy's own position must not be the target, or the variant would have used the memory
    // instead of the front.
    EXPECT_FALSE(Cerca(t->DarObjetivo(), CrearVector2D(50.5f, 50.5f)));
}

TEST_F(TacticaLanzarAtaqueTest, AnEmptyGroupChoosesNothingAndAbortsAtItsFirstUpdate) {
    CTacticaLanzarAtaque* t = Tactica(VARIANTE_LANZAR_PUNTO, {});
    Recordar(20.5f, 20.5f);
    // Start succeeds without troops but spends no retry and gives no order; the empty group is
    // only acted on in Update.
    EXPECT_TRUE(t->Start());
    EXPECT_EQ(t->DarFase(), E_LANZAR_SIN_ORDEN);
    EXPECT_EQ(t->DarReintentos(), kReintentosLanzarAtaque);
    EXPECT_FALSE(t->HaTerminado());
    t->Update();
    EXPECT_EQ(t->DarEstado(), E_BASE_ABORTADO);
    EXPECT_EQ(t->DarViabilidad(), E_NO_VIABLE);
}

// Each Start makes one choice; with nothing remembered every one fails.
TEST_F(TacticaLanzarAtaqueTest, FiveFailedChoicesFinishItAndASuccessBringsItBack) {
    CTacticaLanzarAtaque* t = Tactica(VARIANTE_LANZAR_PUNTO, {Romana(10.0f, 10.0f)});
    struct TPaso {
        int32_t reintentos;
        bool terminada;
    };
    // The first failure leaves 4 of the 5 retries. The tactic is finished once the count reaches
    // 0, and it stays finished when a further Start takes it to -1.
    for (const TPaso& paso : {TPaso{4, false}, TPaso{3, false}, TPaso{2, false}, TPaso{1, false},
                              TPaso{0, true}, TPaso{-1, true}}) {
        t->Start();
        EXPECT_EQ(t->DarReintentos(), paso.reintentos);
        EXPECT_EQ(t->HaTerminado(), paso.terminada) << paso.reintentos;
        // A failed choice sets the countdown to the waiting period of 30, not to the attack period
        // of 150.
        EXPECT_EQ(t->DarCuenta(), 30);
    }
    EXPECT_EQ(t->DarEstado(), E_BASE_FINALIZADO);
    // Finished, it looks again once per retry period.
    Recordar(30.5f, 10.5f);
    // Twenty-nine updates take the countdown from 30 to 1, so the enemy recorded above is not
    // noticed yet; the thirtieth makes the choice.
    for (int i = 0; i < 29; i++) {
        t->Update();
    }
    EXPECT_EQ(t->DarEstado(), E_BASE_FINALIZADO);
    EXPECT_EQ(t->DarFase(), E_LANZAR_SIN_ORDEN);
    t->Update();
    EXPECT_EQ(t->DarEstado(), E_BASE_RUN);
    // Success gives back the whole budget, although the count stood at -1.
    EXPECT_EQ(t->DarReintentos(), kReintentosLanzarAtaque);
    EXPECT_TRUE(Cerca(t->DarObjetivo(), CrearVector2D(30.5f, 10.5f)));
}

TEST_F(TacticaLanzarAtaqueTest, PhaseZeroNeverChoosesByItself) {
    CTacticaLanzarAtaque* t = Tactica(VARIANTE_LANZAR_PUNTO, {Romana(10.0f, 10.0f)});
    Recordar(30.5f, 10.5f);
    // 400 updates are more than two attack periods of 150, so a countdown that ran out in this
    // phase would have shown itself.
    for (int i = 0; i < 400; i++) {
        t->Update();
    }
    EXPECT_EQ(t->DarFase(), E_LANZAR_SIN_ORDEN);
    EXPECT_EQ(t->DarGrupo().DarTipoAccion(), kSinAccionBatallon);
    EXPECT_EQ(t->DarEstado(), E_BASE_RUN);
    // A troop given now only waits in the group.
    t->AddTropa(Romana(14.0f, 10.0f)->DarHandle(), nullptr);
    t->Update();
    EXPECT_EQ(t->DarGrupo().NumTropas(), 2);
    EXPECT_EQ(t->DarFase(), E_LANZAR_SIN_ORDEN);
}

TEST_F(TacticaLanzarAtaqueTest, ATroopAddedDuringAnAttackMakesTheNextUpdateAimAgain) {
    CTacticaLanzarAtaque* t = Tactica(VARIANTE_LANZAR_PUNTO, {Romana(10.0f, 10.0f)});
    Recordar(40.5f, 10.5f);
    ASSERT_TRUE(t->Start());
    t->Update();
    ASSERT_NE(t->DarFase(), E_LANZAR_SIN_ORDEN);
    // A nearer enemy appears; the order under way keeps its target until a troop comes.
    Recordar(10.5f, 24.5f);
    t->Update();
    EXPECT_TRUE(Cerca(t->DarObjetivo(), CrearVector2D(40.5f, 10.5f)));
    // Adding the troop stops the order and sets the countdown to 1, so the very next Update runs
    // out and chooses again, now for both troops.
    t->AddTropa(Romana(6.0f, 10.0f)->DarHandle(), nullptr);
    EXPECT_EQ(t->DarGrupo().DarTipoAccion(), kSinAccionBatallon) << "orders stopped";
    EXPECT_EQ(t->DarCuenta(), 1);
    t->Update();
    // The new enemy is about 14 units from where the group set out, against about 30 for the old
    // target.
    EXPECT_TRUE(Cerca(t->DarObjetivo(), CrearVector2D(10.5f, 24.5f)));
    EXPECT_EQ(t->DarGrupo().DarTipoAccion(), ACCION_BATALLON_MOVER_POR_RUTA);
    EXPECT_EQ(t->DarGrupo().NumTropas(), 2);
}

TEST_F(TacticaLanzarAtaqueTest, AnAttackRunsItsPeriodThenAimsAgain) {
    CTacticaLanzarAtaque* t = Tactica(VARIANTE_LANZAR_PUNTO, {});
    // This second Init replaces the default periods with an attack period of 20; the troop is
    // added only after it.
    ASSERT_EQ(t->Init(&mundo, roma, cerebro, 20, 0), 0);
    t->AddTropa(Romana(10.0f, 10.0f)->DarHandle(), nullptr);
    Recordar(50.5f, 50.5f);
    ASSERT_TRUE(t->Start());
    // Far from any enemy the group's controller stays free: the order stays in phase 1 and
    // counts its period down.
    for (int i = 0; i < 19; i++) {
        // Nineteen updates take the countdown from 20 to 1, and the twentieth below renews the
        // order.
        t->Update();
    }
    EXPECT_EQ(t->DarFase(), E_LANZAR_ORDEN_DADA);
    EXPECT_EQ(t->DarCuenta(), 1);
    t->Update();
    EXPECT_EQ(t->DarCuenta(), 20) << "a new order with a new period";
}

// The world steps too: the brain remembers both axemen as it sees them.
TEST_F(TacticaLanzarAtaqueTest, AnOrderUnderWayEndsWhenTheGroupDisengagesAndAimsAgain) {
    CTacticaLanzarAtaque* t = Tactica(VARIANTE_LANZAR_PUNTO, {Romana(20.0f, 20.0f)});
    CBatallon& grupo = t->DarGrupo();
    grupo.DarParametros()->PonerCombateListo(false);
    ASSERT_EQ(grupo.DarMovimientoGrupo()->CambiarModoCombate(false), 0);
    // One enemy stands 7 units away to be engaged, the other about 48 units away to remain as the
    // next target.
    CTropa* cercano = Germana(27.0f, 20.0f);
    Germana(54.0f, 54.0f);
    auto pasos = [&](int n) {
        for (int i = 0; i < n; i++) {
            // The world moves before the tactic, so each Update works on what the brain saw in
            // that same step.
            mundo.Actualizar();
            t->Update();
        }
    };
    // These steps come before Start because a choice needs something remembered; with an empty
    // memory it would fail and cost a retry.
    pasos(20);
    ASSERT_EQ(cerebro->DarMemoria()->DarTropasVistas().size(), 2u);
    ASSERT_TRUE(t->Start());
    EXPECT_TRUE(Cerca(t->DarObjetivo(), cercano->DarPosicion2D()));
    // How many steps it takes to engage depends on the movement, so the loop waits for the phase
    // and gives up after 200.
    for (int i = 0; i < 200 && t->DarFase() != E_LANZAR_EN_MARCHA; i++) {
        pasos(1);
    }
    ASSERT_EQ(t->DarFase(), E_LANZAR_EN_MARCHA) << "engaged";
    ASSERT_TRUE(t->EstaCombatiendo());
    // Destroying the opponent ends the fight and leaves one living enemy. The pointer must not be
    // used after this call.
    mundo.DestruirTropa(cercano);
    for (int i = 0; i < 200 && t->DarFase() == E_LANZAR_EN_MARCHA; i++) {
        pasos(1);
    }
    EXPECT_EQ(t->DarFase(), E_LANZAR_ORDEN_DADA) << "a new order once it let go";
    EXPECT_TRUE(Cerca(t->DarObjetivo(), CrearVector2D(54.0f, 54.0f)))
        << t->DarObjetivo().x << ", " << t->DarObjetivo().z;
}

TEST_F(TacticaLanzarAtaqueTest, MoverFisicoTakesOnlyABool) {
    CTacticaLanzarAtaque* t = Tactica(VARIANTE_LANZAR_PUNTO, {Romana(10.0f, 10.0f)});
    CParejaBandosGrupo* pareja = t->DarGrupo().DarParametros();
    ASSERT_NE(pareja, nullptr);
    // The parameter sets or clears both options together, so the test treats them as one value and
    // a half-applied change fails.
    const uint32_t bits = PAREJA_CORRER | PAREJA_ATACAR_CORRIENDO;
    // Applied in order, each on what the one before left.
    struct TCaso {
        std::vector<CValorScript> valores;
        bool puestos;
    };
    // A case that must be ignored expects the state left before it: the number 1 must not set the
    // bits, and the text "FALSE" must not clear them. The name matches in whatever letter case,
    // but the value has to be a real bool.
    const TCaso casos[] = {
        {prueba::ValoresScript({"MoverFisico", 1.0f}), false},
        {prueba::ValoresScript({"MoverFisico", true}), true},
        {prueba::ValoresScript({"MoverFisico"}), true},
        {prueba::ValoresScript({"moverfisico", false}), false},
        {prueba::ValoresScript({"MOVERFISICO", true}), true},
        {prueba::ValoresScript({"MoverFisico", "FALSE"}), true},
        {prueba::ValoresScript({"Correr", false}), true},
        {prueba::ValoresScript({true, false}), true},
    };
    char mensaje[256] = "";
    int i = 0;
    for (const TCaso& caso : casos) {
        // Ignored values still return 0 and write no message, so a script gets no sign that its
        // parameter had no effect.
        EXPECT_EQ(t->SetParam(caso.valores.data(), int(caso.valores.size()), mensaje,
                              sizeof(mensaje)),
                  0);
        EXPECT_EQ(pareja->DarOpciones() & bits, caso.puestos ? bits : 0u) << "case " << i++;
    }
    EXPECT_STREQ(mensaje, "");
}

TEST_F(TacticaLanzarAtaqueTest, SaveLoadSaveGivesTheSameBytesForBothVariants) {
    // The second turn replaces the first turn's tactic and records the same point again under a
    // new id.
    for (int32_t variante : {VARIANTE_LANZAR_PUNTO, VARIANTE_LANZAR_MAPA_INFLUENCIA}) {
        CTacticaLanzarAtaque* t =
            Tactica(variante, {Romana(10.0f, 10.0f), Romana(10.0f, 14.0f, 4)});
        Recordar(40.5f, 30.5f);
        ASSERT_TRUE(t->Start());
        // A few steps of world and tactic are run first, so the record holds an order in progress
        // and not only starting values.
        for (int i = 0; i < 5; i++) {
            mundo.Actualizar();
            t->Update();
        }
        const prueba::TBytesArchivo primera = Guardar(t);
        // The tactic's own record is loaded into an object that already exists, so the caller has
        // to make the right variant first.
        std::unique_ptr<CTacticaLanzarAtaque> cargada(CrearTacticaLanzarAtaque(t->DarVariante()));
        ASSERT_EQ(Cargar(cargada.get(), primera), 0);
        EXPECT_TRUE(cargada->EstaActiva());
        EXPECT_EQ(cargada->DarFase(), t->DarFase());
        EXPECT_EQ(cargada->DarGrupo().NumTropas(), 2);
        // Comparing the bytes of a second save also covers fields that have no getter checked
        // here.
        EXPECT_EQ(Guardar(cargada.get()), primera) << variante;
    }
}

// An owner's record: presence, variant, the tactic's own record.
TEST_F(TacticaLanzarAtaqueTest, AnOwnersRecordMakesTheStoredVariantAgain) {
    // The owner's pointer is passed by address because loading replaces it: with a new tactic, or
    // with null when the record says there is none or cannot be read.
    auto pasar = [&](bool escribir, CTacticaLanzarAtaque** t) {
        return prueba::Pasar(ruta, escribir, [&](CArchivo* a) {
            CContextoSerializacion contexto;
            contexto.PonerCerebroIA(cerebro);
            return SerializarTacticaLanzarAtaque(a, &contexto, t);
        });
    };
    // The fixture still owns this tactic; it is only ever written, so its pointer is not replaced.
    CTacticaLanzarAtaque* guardada =
        Tactica(VARIANTE_LANZAR_MAPA_INFLUENCIA, {Romana(10.0f, 10.0f)});
    ASSERT_EQ(pasar(true, &guardada), 0);
    const prueba::TBytesArchivo bytes = prueba::Leer(ruta);
    // This raw pointer owns what gets loaded into it; the later loads take that tactic over, and
    // the test ends with it null.
    CTacticaLanzarAtaque* cargada = nullptr;
    ASSERT_EQ(pasar(false, &cargada), 0);
    ASSERT_NE(cargada, nullptr);
    EXPECT_EQ(cargada->GetName(), kNombreTacticaLanzarAtaqueMapaInfluencia);
    EXPECT_EQ(cargada->DarGrupo().NumTropas(), 1);
    ASSERT_EQ(pasar(true, &cargada), 0);
    EXPECT_EQ(prueba::Leer(ruta), bytes);

    // The variant follows the presence byte; 2 names no class.
    prueba::TBytesArchivo otraVariante = bytes;
    // Byte 0 says whether a tactic is present and byte 1 is the start of the variant, so only the
    // variant is changed.
    otraVariante[1] = 2;
    prueba::Escribir(ruta, otraVariante);
    EXPECT_EQ(pasar(false, &cargada), 1);
    EXPECT_EQ(cargada, nullptr) << "what it held is freed";

    CTacticaLanzarAtaque* ninguna = nullptr;
    ASSERT_EQ(pasar(true, &ninguna), 0);
    // Without a tactic the record is a single zero byte, with no variant after it.
    EXPECT_EQ(prueba::Leer(ruta), prueba::TBytesArchivo{0});
    // The pointer starts out set, so null after the load shows that the record of absence really
    // overwrote it.
    cargada = CrearTacticaLanzarAtaque(VARIANTE_LANZAR_PUNTO);
    EXPECT_EQ(pasar(false, &cargada), 0);
    EXPECT_EQ(cargada, nullptr);
}

TEST_F(TacticaLanzarAtaqueTest, AFinishedTacticLoadsActiveAndFinished) {
    CTacticaLanzarAtaque* t = Tactica(VARIANTE_LANZAR_PUNTO, {Romana(10.0f, 10.0f)});
    // Nothing is remembered, so each Start fails and the loop uses up the budget exactly, from 5
    // to 0.
    for (int i = 0; i < kReintentosLanzarAtaque; i++) {
        t->Start();
    }
    ASSERT_EQ(t->DarEstado(), E_BASE_FINALIZADO);
    std::unique_ptr<CTacticaLanzarAtaque> cargada(CrearTacticaLanzarAtaque(VARIANTE_LANZAR_PUNTO));
    ASSERT_EQ(Cargar(cargada.get(), Guardar(t)), 0);
    // Being active and being finished are separate: a finished tactic must load as active, since
    // it still counts down to another look.
    EXPECT_TRUE(cargada->EstaActiva());
    EXPECT_EQ(cargada->DarEstado(), E_BASE_FINALIZADO);
    EXPECT_EQ(cargada->DarReintentos(), 0);
}

// The base record is four 32-bit fields; the group's member count follows it.
TEST_F(TacticaLanzarAtaqueTest, DamagedRecordsFailToLoad) {
    CTacticaLanzarAtaque* t = Tactica(VARIANTE_LANZAR_PUNTO, {Romana(10.0f, 10.0f)});
    Recordar(40.5f, 30.5f);
    ASSERT_TRUE(t->Start());
    const prueba::TBytesArchivo bytes = Guardar(t);
    // The fixed offsets and cuts below, up to byte 30 and 12 bytes from the end, need a record at
    // least this long.
    ASSERT_GT(bytes.size(), 40u);

    prueba::TBytesArchivo cuentaEnorme = bytes;
    for (int i = 0; i < 4; i++) {
        // Four 32-bit fields put the count at byte 16. FF FF FF 7F in little-endian order is
        // 2147483647, the largest signed value, so a check against negative counts alone would let
        // it through.
        cuentaEnorme[16 + i] = i == 3 ? 0x7F : 0xFF;
    }
    // Six bytes fewer removes the last 32-bit field and half of the one before it, so the load
    // runs out of data near its end.
    prueba::TBytesArchivo cortado(bytes.begin(), bytes.end() - 6);
    // Cut inside the group's first member: what the group took so far is freed with it.
    prueba::TBytesArchivo enGrupo(bytes.begin(), bytes.begin() + 30);
    // The target's x, the third 32-bit field from the end, becomes a NaN.
    prueba::TBytesArchivo objetivoNaN = bytes;
    const size_t x = bytes.size() - 12;
    // 00 00 C0 7F in little-endian order is 0x7FC00000, a quiet NaN. Comparisons such as less than
    // or greater than are false for it, so a range check that only looks for values outside the
    // limits would accept it.
    objetivoNaN[x] = 0x00;
    objetivoNaN[x + 1] = 0x00;
    objetivoNaN[x + 2] = 0xC0;
    objetivoNaN[x + 3] = 0x7F;
    for (const prueba::TBytesArchivo* danyado : {&cuentaEnorme, &cortado, &enGrupo, &objetivoNaN}) {
        // Each damaged record gets a new tactic, so whatever a failed load left behind cannot
        // affect the next one, and destroying it half loaded is exercised as well.
        std::unique_ptr<CTacticaLanzarAtaque> cargada(
            CrearTacticaLanzarAtaque(VARIANTE_LANZAR_PUNTO));
        EXPECT_NE(Cargar(cargada.get(), *danyado), 0);
    }
}

}  // namespace
