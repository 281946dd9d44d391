// The village tactics of a computer player: the conquest march (its phases, the wait at the
// gathering point, the enemy-held village, the dead group, the march attitude, centurions) and
// the lookouts (their village record, the owner asked for more, the nearest-pair assignment,
// impassable points, threats), with their save records and damaged loads.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/AnalisisPueblo.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMapa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/TacticaConquistaPueblo2.h"
#include "ai/tactics/TacticaVigiaPueblo.h"
#include "structures/Pueblo.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/ObjetivoPrueba.h"
#include "tests/map/MapaAscii.h"
#include "troops/PropiedadIA.h"
#include "troops/Ruta.h"
#include "world/NombresInternos.h"

namespace {

// An objective that counts the lookouts it was asked for.
class CObjetivoVigias : public CObjetivoPrueba {
public:
    using CObjetivoPrueba::CObjetivoPrueba;
    // Counts the request and does nothing else, so no new troop reaches the watch and the test
    // sees only whether it was asked.
    void SepararVigia() override { peticionesVigia++; }
    int peticionesVigia = 0;
};

}  // namespace

// Sets up villages, conquests, watches and objectives in the base world and steps each tactic by
// hand. Tactics and objectives belong to the fixture, though the objectives are also registered
// with Roma's brain and so have to be taken out of it before they are destroyed. Conquista returns
// a tactic that isn't started, so a test can look at it or change it first, while Vigia returns a
// started one. A watch also needs the village's lookout points, which PuntosVigia must write
// beforehand.
class TacticasPuebloTest : public BatallonPrueba {
protected:
    // The brain still lists the objectives, so they are withdrawn before anything is freed.
    // Tactics are destroyed next, then the objectives, and the world they refer to comes last.
    void TearDown() override {
        for (CObjetivo* objetivo : objetivos) {
            cerebro->QuitarObjetivo(objetivo);
        }
        objetivos.clear();
        propios.clear();
        objetivosPropios.clear();
        BatallonPrueba::TearDown();
    }

    // A village of the sample tree at the point; its entry point is its position.
    CPueblo* Pueblo(float x, float z) {
        auto* pueblo = new CPueblo;
        EXPECT_EQ(pueblo->Init(CrearVector3(x, 0.0f, z), 0.0f, "PUEBLO_GALO", "Aldea", &mundo, -1,
                               -1, -1, nullptr, "PUEBLO_GALO1"),
                  0);
        // The map takes the village and the fixture keeps no owner for it, so the pointer is good
        // only while the world lasts.
        EXPECT_GT(mundo.DarMapa().AnyadirPueblo(pueblo), 0);
        return pueblo;
    }

    // A conquest of the village by Roma with the troops, its route from (6, 6) to the village.
    CTacticaConquistaPueblo2* Conquista(const CPueblo* pueblo, bool esperar,
                                        std::initializer_list<CTropa*> tropas) {
        auto* conquista = new CTacticaConquistaPueblo2;
        // Owned by the fixture before Init runs, so a failed check doesn't leak it.
        propios.emplace_back(conquista);
        EXPECT_EQ(conquista->Init(pueblo->DarHandle(), cerebro, esperar), 0);
        CLista<TVector2D> puntos;
        (void)puntos.Anyadir(CrearVector2D(6.0f, 6.0f));
        (void)puntos.Anyadir(pueblo->DarPosicion2D());
        conquista->PonerRuta(puntos);
        for (CTropa* tropa : tropas) {
            conquista->AddTropa(tropa->DarHandle(), nullptr);
        }
        return conquista;
    }

    // The village's AI record with exactly these lookout cells.
    void PuntosVigia(const CPueblo* pueblo, const std::vector<TPuntoCasilla>& puntos) {
        CDatosIAMapa* datos = mundo.DarDatosIA()->DarDatosMapa();
        ASSERT_NE(datos, nullptr);
        // The record is made only if the village has none, so a second call keeps the existing one
        // and just replaces its points. A test that needs a village without a record must not call
        // this first.
        if (!datos->DarDatosPueblo(pueblo->DarHandle())) {
            datos->CompletarPueblos("");
        }
        for (const auto* nodo = datos->DarPueblos().DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (nodo->elemento->idPueblo == pueblo->DarHandle()) {
                // The whole list is replaced, in the order given; an empty list leaves a record
                // with no lookout points.
                nodo->elemento->puntos[PUNTOS_MIRADORES] = puntos;
                return;
            }
        }
        FAIL() << "no record for the village";
    }

    // A started watch of the village for the objective id, with the lookouts.
    CTacticaVigiaPueblo* Vigia(const CPueblo* pueblo, int32_t idObjetivo,
                               std::initializer_list<CTropa*> tropas) {
        // The objective id isn't checked here. Tests pass -1 or an id that names nothing when the
        // watch is to have no owner.
        auto* vigia = new CTacticaVigiaPueblo;
        propios.emplace_back(vigia);
        EXPECT_EQ(vigia->Init(pueblo->DarHandle(), idObjetivo, cerebro), 0);
        for (CTropa* tropa : tropas) {
            vigia->AddTropa(tropa->DarHandle(), nullptr);
        }
        EXPECT_TRUE(vigia->Start());
        return vigia;
    }

    // An objective of the type in Roma's table, owned by the fixture.
    CObjetivoVigias* Objetivo(int32_t tipo) {
        // The objective goes into two lists: one owns it, the other notes that the brain has it
        // too, so that TearDown can withdraw it. It is initialised before it is registered.
        auto* objetivo = new CObjetivoVigias(tipo);
        objetivosPropios.emplace_back(objetivo);
        EXPECT_EQ(objetivo->Init(cerebro), 0);
        cerebro->AnyadirObjetivo(objetivo);
        objetivos.push_back(objetivo);
        return objetivo;
    }

    // The file is deleted once its bytes are in memory, so a later load can't pick up an old
    // record by mistake.
    prueba::TBytesArchivo Guardar(CTactica* tactica, const char* nombre) {
        const std::string ruta = prueba::RutaTemporal("tacticas_pueblo", nombre);
        prueba::TBytesArchivo bytes = GuardarRegistro(tactica, ruta);
        std::remove(ruta.c_str());
        return bytes;
    }
    // Writes the bytes to the path, loads them into the tactic and removes the file whatever the
    // answer was. The answer is 0 when the record loads.
    int Cargar(CTactica* tactica, const char* nombre, const prueba::TBytesArchivo& bytes) {
        const std::string ruta = prueba::RutaTemporal("tacticas_pueblo", nombre);
        const int resultado = CargarRegistro(tactica, ruta, bytes);
        std::remove(ruta.c_str());
        return resultado;
    }
    void ComprobarIdaYVuelta(CTactica* tactica, const char* nombre) {
        ComprobarIdaYVueltaTactica(tactica, prueba::RutaTemporal("tacticas_pueblo", nombre));
    }
    // Every cut of the record and the record with the 32-bit value at `posicion` made huge fail
    // to load into a fresh tactic of the type, without a crash.
    void ComprobarCargasDanyadas(CTactica* tactica, const char* nombre, size_t posicion) {
        const prueba::TBytesArchivo bytes = Guardar(tactica, nombre);
        // Cuts fall at 0, 3, 6, 9, 12 bytes and so on, so the empty record is among them, and cuts
        // land both between 32-bit values and inside them. The full length is left out, as that
        // record would load.
        for (size_t corte = 0; corte < bytes.size(); corte += 3) {
            // Each attempt gets a new tactic, so nothing read by one failed load can affect the
            // next.
            std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(tactica->GetTipo()));
            const prueba::TBytesArchivo parte(bytes.begin(), bytes.begin() + corte);
            EXPECT_NE(Cargar(leida.get(), nombre, parte), 0) << "cut at " << corte;
        }
        ASSERT_LT(posicion + 4, bytes.size());
        prueba::TBytesArchivo enorme = bytes;
        // Sets the top byte of a little-endian 32-bit count. A count of 2 becomes 0x7F000002, or
        // 2130706434: still positive, so it has to be refused for its size and not for its sign.
        enorme[posicion + 3] = 0x7F;
        std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(tactica->GetTipo()));
        EXPECT_NE(Cargar(leida.get(), nombre, enorme), 0) << "a count past the bytes left";
    }

    // Owns the tactics that the helpers make.
    std::vector<std::unique_ptr<CTactica>> propios;
    std::vector<std::unique_ptr<CObjetivo>> objetivosPropios;
    // The objectives now in the brain's table, without ownership. TearDown goes through this list
    // before it empties `objetivosPropios`.
    std::vector<CObjetivo*> objetivos;
};

// --- the conquest ---

TEST_F(TacticasPuebloTest, ConquestOfAnIdThatNamesNoStructureFails) {
    CTropa* tropa = Romana(10.0f, 10.0f);
    // The last id is a real handle in this world but names a troop, so the conquest has to check
    // what kind of thing it found and not just that it found something.
    for (int32_t id : {-1, 999999, tropa->DarHandle()}) {
        CTacticaConquistaPueblo2 conquista;
        EXPECT_EQ(conquista.Init(id, cerebro, false), 1) << id;
        EXPECT_FALSE(conquista.EstaActiva()) << id;
        // A failed Init leaves no group behind, so callers have to look at its answer before they
        // use one.
        EXPECT_EQ(conquista.DarBatallon(), nullptr) << id;
    }
}

TEST_F(TacticasPuebloTest, ConquestInitKeepsTheVillagesEntryPointAndStartsMarching) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    CTacticaConquistaPueblo2* conquista = Conquista(pueblo, false, {Romana(8.0f, 8.0f)});
    // The expected gathering point is asked of the village itself, so the check doesn't repeat any
    // rule for where the entry lies.
    TVector2D entrada;
    pueblo->DarPuntoEntrada(&entrada);
    EXPECT_FLOAT_EQ(conquista->DarPuntoReunion().x, entrada.x);
    EXPECT_FLOAT_EQ(conquista->DarPuntoReunion().z, entrada.z);
    EXPECT_EQ(conquista->DarFase(), FASE_CONQUISTA_SIN_EMPEZAR);
    ASSERT_NE(conquista->DarRuta(), nullptr);
    EXPECT_STREQ(conquista->DarRuta()->DarNombre(), "NOMBRE_CHUNGO");
    // Start alone moves the phase on and gives the group its route; no step has been taken when
    // the checks below run.
    EXPECT_TRUE(conquista->Start());
    EXPECT_EQ(conquista->DarFase(), FASE_CONQUISTA_MARCHA);
    EXPECT_EQ(conquista->DarSubEstado(), E_SUB_BASE_RUN);
    EXPECT_TRUE(conquista->DarBatallon()->DarParametros()->TieneOpcion(PAREJA_ATAQUE_CONJUNTO));
    EXPECT_EQ(conquista->DarBatallon()->DarTipoAccion(), ACCION_BATALLON_RECORRER_RUTA);
    EXPECT_GT(conquista->DarPotencia(), 0);
}

TEST_F(TacticasPuebloTest, TheSidesAttitudePicksTheMarchAttitude) {
    struct Caso {
        bool ofensivo;
        int32_t actitud;
    };
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    for (const Caso& caso : {Caso{false, E_ACTITUD_DEFENSIVA}, Caso{true, E_ACTITUD_OFENSIVA}}) {
        // Written before Start, where the march attitude is picked. The value stays in the brain,
        // so each row sets it again.
        cerebro->DarActitud()->moverAPuebloOfensivo = caso.ofensivo;
        CTacticaConquistaPueblo2* conquista = Conquista(pueblo, false, {Romana(8.0f, 8.0f)});
        ASSERT_TRUE(conquista->Start());
        EXPECT_EQ(conquista->DarBatallon()->DarActitud(), caso.actitud) << caso.ofensivo;
    }
}

TEST_F(TacticasPuebloTest, WithTheWaitFlagTheGroupWaitsAtTheGatheringPointUntilToldToGoOn) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    // Already within 11 cells of the gathering point: it arrives on the first step.
    CTacticaConquistaPueblo2* conquista = Conquista(pueblo, true, {Romana(40.0f, 32.0f)});
    // Before the start this call is ignored. If it worked, the phase would jump ahead of a march
    // that hasn't begun.
    conquista->Entrar(false);
    EXPECT_EQ(conquista->DarFase(), FASE_CONQUISTA_SIN_EMPEZAR) << "not before the start";
    ASSERT_TRUE(conquista->Start());
    Pasos(conquista, 1);
    EXPECT_EQ(conquista->DarFase(), FASE_CONQUISTA_ESPERA);
    // Forty more steps show that the wait doesn't run out by itself; the owner has to call
    // Reanudar or Entrar.
    Pasos(conquista, 40);
    EXPECT_EQ(conquista->DarFase(), FASE_CONQUISTA_ESPERA);
    EXPECT_FALSE(conquista->HaTerminado());

    // Goes back to marching at once, without a step. The troop is still 8 cells from the point,
    // inside the 11 that count as arrived, so the next step makes it wait again.
    conquista->Reanudar();
    EXPECT_EQ(conquista->DarFase(), FASE_CONQUISTA_MARCHA);
    EXPECT_EQ(conquista->DarBatallon()->DarTipoAccion(), ACCION_BATALLON_RECORRER_RUTA);
    Pasos(conquista, 1);
    EXPECT_EQ(conquista->DarFase(), FASE_CONQUISTA_ESPERA) << "still at the point";

    // Going in changes more than the phase: the group gets a new route, turns offensive whatever
    // its march attitude was, and may attack all kinds of target, garrisons included.
    conquista->Entrar(false);
    EXPECT_EQ(conquista->DarFase(), FASE_CONQUISTA_ENTRADA);
    EXPECT_EQ(conquista->DarBatallon()->DarTipoAccion(), ACCION_BATALLON_MOVER_POR_RUTA);
    EXPECT_EQ(conquista->DarBatallon()->DarActitud(), E_ACTITUD_OFENSIVA);
    const CParejaBandosGrupo* pareja = conquista->DarBatallon()->DarParametros();
    EXPECT_TRUE(pareja->TieneOpcion(PAREJA_TODOS_LOS_TIPOS));
    EXPECT_TRUE(pareja->EsTipoObjetivoPermitido(InternarNombre("GUARNICION")));
    conquista->Reanudar();
    EXPECT_EQ(conquista->DarFase(), FASE_CONQUISTA_ENTRADA) << "only a waiting group marches on";
}

TEST_F(TacticasPuebloTest, WithoutTheWaitFlagTheGroupGoesStraightIn) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    // The same distance of 8 cells as in the waiting test, so the flag is the only difference: the
    // first step goes from the march straight to the entry.
    CTacticaConquistaPueblo2* conquista = Conquista(pueblo, false, {Romana(40.0f, 32.0f)});
    ASSERT_TRUE(conquista->Start());
    Pasos(conquista, 1);
    EXPECT_EQ(conquista->DarFase(), FASE_CONQUISTA_ENTRADA);
    EXPECT_TRUE(conquista->HayTropaCercaDelPueblo());
}

TEST_F(TacticasPuebloTest, WithoutAGarrisonTheGroupIsSentAtTheStandableCellNearestTheVillage) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    // Ten cells from the village and so within the arrival distance, which gives the wait on the
    // first step.
    CTropa* tropa = Romana(40.0f, 30.0f);
    CTacticaConquistaPueblo2* conquista = Conquista(pueblo, true, {tropa});
    ASSERT_TRUE(conquista->Start());
    Pasos(conquista, 1);
    ASSERT_EQ(conquista->DarFase(), FASE_CONQUISTA_ESPERA);
    // True asks for an attack on the garrison, but this village has none, so the group falls back
    // to an ordinary march.
    conquista->Entrar(true);
    EXPECT_EQ(conquista->DarFase(), FASE_CONQUISTA_ENTRADA);
    const CBatallon* grupo = conquista->DarBatallon();
    EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_MOVER_POR_RUTA);
    ASSERT_NE(grupo->DarRutaAccion(), nullptr);
    ASSERT_NE(grupo->DarRutaAccion()->DarCola(), nullptr);
    // The last point of the route is where the group will end up. It needn't be the village's own
    // position, so the check allows up to 5 cells and asks instead that this troop can stand
    // there.
    const TVector2D destino = grupo->DarRutaAccion()->DarCola()->elemento;
    EXPECT_LT(std::hypot(destino.x - 40.0f, destino.z - 40.0f), 5.0f);
    EXPECT_TRUE(mundo.DarMapa().EsPuntoTransitable(destino, DarMascaraCasillaTropa(tropa),
                                                   DarMascaraTerrenoTropa(tropa), false));
}

TEST_F(TacticasPuebloTest, TheConquestDoesNotFinishWhileAnEnemyHoldsTheVillage) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    // Made at (56, 56), more than 22 cells from the village. What holds up the conquest is the
    // village's record of who is inside, set by the next call.
    CTropa* ocupante = Germana(56.0f, 56.0f, 1);
    pueblo->EntrarTropa(ocupante->DarHandle());
    CTacticaConquistaPueblo2* conquista = Conquista(pueblo, false, {Romana(40.0f, 34.0f)});
    ASSERT_TRUE(conquista->Start());
    Pasos(conquista, 1);
    ASSERT_EQ(conquista->DarFase(), FASE_CONQUISTA_ENTRADA);
    // 150 steps with the group already in its entry phase, so a finish that ignored the occupant
    // would have time to show.
    Pasos(conquista, 150);
    EXPECT_FALSE(conquista->HaTerminado());

    // With -1 nobody holds the village any more, and the same conquest can then finish without
    // being started again.
    pueblo->EntrarTropa(-1);
    EXPECT_TRUE(PasosHasta(conquista, [&] { return conquista->HaTerminado(); }, 600));
    EXPECT_EQ(conquista->DarEstado(), E_BASE_FINALIZADO);
    EXPECT_EQ(conquista->DarViabilidad(), E_VIABLE);
}

TEST_F(TacticasPuebloTest, AConquestWhoseTroopsAllDieAbortsInTheSameStep) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    CTropa* a = Romana(8.0f, 8.0f);
    CTropa* b = Romana(12.0f, 8.0f);
    CTacticaConquistaPueblo2* conquista = Conquista(pueblo, false, {a, b});
    ASSERT_TRUE(conquista->Start());
    // Two steps put the march under way before the losses, so this covers a group that dies and
    // not one that was empty from the start.
    Pasos(conquista, 2);
    mundo.DestruirTropa(a);
    mundo.DestruirTropa(b);
    // A single Update has to notice the empty group. It ends as aborted and not viable, unlike the
    // finished conquest above, which stays viable.
    conquista->Update();
    EXPECT_EQ(conquista->DarEstado(), E_BASE_ABORTADO);
    EXPECT_EQ(conquista->DarViabilidad(), E_NO_VIABLE);
    EXPECT_EQ(conquista->DarPotencia(), 0);
}

TEST_F(TacticasPuebloTest, CenturionsAreKeptOutOfFightsAndPutFirst) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    CTropa* centurion = Tropa(roma, "CENTURION_ROMANO", 10.0f, 10.0f, 1);
    CTropa* legion = Romana(8.0f, 8.0f);
    CTacticaConquistaPueblo2* conquista = Conquista(pueblo, false, {legion, centurion});
    // The centurion is noted when it is added, before any start, and is also an ordinary member:
    // the group holds both troops.
    ASSERT_EQ(conquista->DarCenturiones().DarNumElementos(), 1);
    EXPECT_EQ(conquista->DarCenturiones().DarCabeza()->elemento, centurion->DarHandle());
    const CBatallon* grupo = conquista->DarBatallon();
    // These bits belong to the one member. The legion added beside it keeps 0, so the special
    // treatment doesn't spread to the group.
    EXPECT_EQ(grupo->DarDatosMiembro(centurion->DarHandle())->DarBitsPropios(), 0x5u);
    EXPECT_EQ(grupo->DarDatosMiembro(legion->DarHandle())->DarBitsPropios(), 0u);
    conquista->PriorizarCenturiones();
    EXPECT_TRUE(grupo->DarParametros()->TieneOpcion(PAREJA_PROTEGE_TROPA));
    CLista<int32_t> tropas;
    conquista->GetTropas(&tropas);
    EXPECT_EQ(tropas.DarNumElementos(), 2);
    EXPECT_TRUE(conquista->QuitarTropa(legion->DarHandle()));
    // The second removal finds nothing and says so, which lets a caller tell a member from a
    // stranger.
    EXPECT_FALSE(conquista->QuitarTropa(legion->DarHandle()));
}

TEST_F(TacticasPuebloTest, AConquestRecordLoadsAndSavesTheSameBytes) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    CTropa* centurion = Tropa(roma, "CENTURION_ROMANO", 10.0f, 10.0f, 1);
    CTacticaConquistaPueblo2* conquista = Conquista(pueblo, true, {Romana(8.0f, 8.0f), centurion});
    // The owner's fields get values that differ from one another, so that a field left out of the
    // record or read in the wrong place is noticed.
    conquista->flagsDuenyo = 0x9;
    conquista->hayPuntoDuenyo = true;
    conquista->puntoDuenyo = CrearVector2D(3.0f, 4.0f);
    ASSERT_TRUE(conquista->Start());
    Pasos(conquista, 5);
    // Still on the march when it is saved, because the end of the test has the loaded copy finish
    // that march.
    ASSERT_EQ(conquista->DarFase(), FASE_CONQUISTA_MARCHA);
    ComprobarIdaYVuelta(conquista, "conquista");

    std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(TACTICA_CONQUISTA_PUEBLO));
    // The save completes before the load begins, as its bytes are an argument, so both can use the
    // same path.
    ASSERT_EQ(Cargar(leida.get(), "conquista", Guardar(conquista, "conquista")), 0);
    auto* copia = static_cast<CTacticaConquistaPueblo2*>(leida.get());
    EXPECT_EQ(copia->DarPueblo(), pueblo->DarHandle());
    EXPECT_EQ(copia->DarCenturiones().DarNumElementos(), 1);
    // The wait flag has to survive the record: without it the copy would go straight in and not
    // stop at the gathering point, as the last check expects.
    EXPECT_TRUE(copia->DebeEsperar());
    EXPECT_EQ(copia->flagsDuenyo, 0x9u);
    EXPECT_FLOAT_EQ(copia->puntoDuenyo.z, 4.0f);
    ASSERT_NE(copia->DarRuta(), nullptr);
    EXPECT_STREQ(copia->DarRuta()->DarNombre(), "NOMBRE_CHUNGO");
    // The loaded march goes on: it reaches the gathering point and waits there.
    EXPECT_TRUE(PasosHasta(copia, [&] { return copia->DarFase() == FASE_CONQUISTA_ESPERA; },
                           3000));
}

// --- the lookouts ---

TEST_F(TacticasPuebloTest, AWatchNeedsTheVillagesLookoutPoints) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    // This has to come before the first call to PuntosVigia, which would create the missing
    // record.
    CTacticaVigiaPueblo sinRegistro;
    EXPECT_EQ(sinRegistro.Init(pueblo->DarHandle(), -1, cerebro), 1) << "no AI record";
    PuntosVigia(pueblo, {});
    CTacticaVigiaPueblo sinPuntos;
    EXPECT_EQ(sinPuntos.Init(pueblo->DarHandle(), -1, cerebro), 1) << "no lookout point";
    // Two points are enough for Init, which neither looks for the objective 7 nor needs troops.
    // The points keep the order in which they were written.
    PuntosVigia(pueblo, {{30, 40}, {50, 40}});
    CTacticaVigiaPueblo vigia;
    ASSERT_EQ(vigia.Init(pueblo->DarHandle(), 7, cerebro), 0);
    ASSERT_EQ(vigia.DarPuntos().DarNumElementos(), 2);
    EXPECT_EQ(vigia.DarPuntos().DarCola()->elemento, (TPuntoCasilla{50, 40}));
    EXPECT_EQ(vigia.DarObjetivo(), 7);
    EXPECT_TRUE(vigia.Start());
    EXPECT_EQ(vigia.DarResultado(), VIGIAS_FALLIDO);
    // A countdown of 1 means that the first step already tries to place the lookouts; the tests
    // below rely on it when they take a single step.
    EXPECT_EQ(vigia.DarCuentaAtras(), 1);
}

TEST_F(TacticasPuebloTest, LookoutsCarryTheirPropertyWhileTheyServe) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    PuntosVigia(pueblo, {{30, 40}});
    CTropa* tropa = Romana(10.0f, 10.0f);
    CTropa* muerta = Romana(14.0f, 10.0f);
    CTacticaVigiaPueblo* vigia = Vigia(pueblo, -1, {tropa, muerta});
    EXPECT_TRUE(tropa->TienePropiedadIA(PROPIEDAD_PRIV_VIGIA));
    EXPECT_TRUE(vigia->ContieneVigia(tropa->DarHandle()));
    mundo.DestruirTropa(muerta);
    // The watch is stopped first, so the Update that follows does no placing and shows only the
    // removal of the dead lookout.
    vigia->Abortar();
    vigia->Update();
    EXPECT_EQ(vigia->DarVigias().DarNumElementos(), 1) << "the dead leave even when stopped";
    EXPECT_TRUE(vigia->QuitarTropa(tropa->DarHandle()));
    // The property must go when the lookout leaves, or the troop would still be marked as serving
    // a watch that no longer holds it.
    EXPECT_FALSE(tropa->TienePropiedadIA(PROPIEDAD_PRIV_VIGIA));
    EXPECT_FALSE(vigia->QuitarTropa(tropa->DarHandle()));
    EXPECT_FALSE(vigia->ContieneVigia(tropa->DarHandle()));
}

TEST_F(TacticasPuebloTest, TooFewLookoutsAskTheConquestOwnerAndAnyOtherOwnerEndsTheWatch) {
    struct Caso {
        const char* nombre;
        int32_t tipo;  // of the owner; -1 none
        bool abortada;
        int peticiones;
    };
    // What the watch does depends on who owns it. A conquest objective is asked once and the watch
    // goes on; with another type of owner, or none, it ends.
    const Caso casos[] = {
        {"conquest owner", OBJETIVO_CONQUISTA_PUEBLO2, false, 1},
        {"another owner", OBJETIVO_ATACAR_PUNTO, true, 0},
        {"no owner", -1, true, 0},
    };
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    // Three points for two lookouts, so the placing fails in each row whatever the distances are.
    PuntosVigia(pueblo, {{30, 40}, {50, 40}, {40, 52}});
    for (const Caso& caso : casos) {
        CObjetivoVigias* duenyo = caso.tipo >= 0 ? Objetivo(caso.tipo) : nullptr;
        CTropa* a = Romana(10.0f, 10.0f);
        CTropa* b = Romana(14.0f, 10.0f);
        // Without an owner the id 12345 names no objective in the brain's table.
        CTacticaVigiaPueblo* vigia = Vigia(pueblo, duenyo ? duenyo->DarId() : 12345, {a, b});
        Pasos(vigia, 1);
        EXPECT_EQ(vigia->DarResultado(), VIGIAS_FALLIDO) << caso.nombre;
        EXPECT_EQ(vigia->DarCuentaAtras(), kEsperaVigiasFallido) << caso.nombre;
        EXPECT_EQ(vigia->HaTerminado(), caso.abortada) << caso.nombre;
        EXPECT_EQ(duenyo ? duenyo->peticionesVigia : 0, caso.peticiones) << caso.nombre;
        for (CTropa* tropa : {a, b}) {
            EXPECT_TRUE(EstaTropaQuieta(tropa)) << caso.nombre << ": nobody moves";
            // The two lookouts are removed so that the next row starts with just its own pair.
            mundo.DestruirTropa(tropa);
        }
    }
}

TEST_F(TacticasPuebloTest, EveryPointGetsItsNearestLookoutFirstAndTheRestJoinTheirNearestPoint) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    PuntosVigia(pueblo, {{20, 40}, {56, 40}});
    // The nearest pair of all is taken first (cerca to the west), then the east point gets the
    // nearest of those left (tercera) although lejos was listed first; lejos, left over, joins
    // the point nearest to it.
    CTropa* lejos = Romana(24.0f, 30.0f);
    // Distances to the cell centres (20.5, 40.5) and (56.5, 40.5): cerca is 4.5 from the west
    // point and goes first. For the east point tercera is 13.2 away against 34.2 for lejos. Then
    // lejos, 11.1 from the west point, joins it there.
    CTropa* tercera = Romana(50.0f, 52.0f);
    CTropa* cerca = Romana(16.0f, 40.0f);
    CTacticaVigiaPueblo* vigia = Vigia(pueblo, -1, {lejos, tercera, cerca});
    Pasos(vigia, 1);
    ASSERT_EQ(vigia->DarResultado(), VIGIAS_HECHO);
    EXPECT_EQ(vigia->DarCuentaAtras(), kEsperaVigiasHecho);
    struct Esperado {
        const char* nombre;
        CTropa* tropa;
        TVector2D punto;
    };
    const Esperado esperados[] = {
        {"cerca", cerca, {20.5f, 40.5f}},
        {"lejos", lejos, {20.5f, 40.5f}},
        {"tercera", tercera, {56.5f, 40.5f}},
    };
    for (const Esperado& e : esperados) {
        const TVector2D destino = DarDestinoTropa(e.tropa);
        // Two lookouts share the west point and needn't get the same cell, so 6 cells of slack are
        // allowed. The points are 36 apart, which leaves no doubt about which one was meant.
        EXPECT_LT(std::hypot(destino.x - e.punto.x, destino.z - e.punto.z), 6.0f)
            << e.nombre << " goes to " << destino.x << ", " << destino.z;
    }
    // The first step loaded the full wait, and one step less than that leaves a countdown of 1.
    Pasos(vigia, kEsperaVigiasHecho - 1);
    EXPECT_EQ(vigia->DarCuentaAtras(), 1) << "the next reassignment in 30 steps";
}

TEST_F(TacticasPuebloTest, AnImpassablePointTurnsItsLookoutIntoLightInfantryAndWaits) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    // The first point lies on a cell no troop can stand on.
    const uint32_t bosque = PalabraDeCaracter('#');
    // The row comes first here and the column second, so this is the cell x = 24, z = 40 of the
    // first lookout point.
    mundo.DarMapa().PonerCasilla(40, 24, TCasillaLogica{{bosque, bosque}});
    PuntosVigia(pueblo, {{24, 40}, {56, 40}});
    CTropa* bloqueada = Romana(24.0f, 30.0f);
    CTropa* libre = Romana(56.0f, 30.0f);
    // Makes sure the ground is closed to this very troop; otherwise the test would pass or fail
    // for another reason.
    ASSERT_FALSE(mundo.DarMapa().EsPuntoTransitable(CrearVector2D(24.5f, 40.5f),
                                                    DarMascaraCasillaTropa(bloqueada),
                                                    DarMascaraTerrenoTropa(bloqueada), false));
    const TVector2D antes = DarDestinoTropa(bloqueada);
    CTacticaVigiaPueblo* vigia = Vigia(pueblo, -1, {bloqueada, libre});
    Pasos(vigia, 1);
    EXPECT_EQ(vigia->DarResultado(), VIGIAS_HECHO);
    // Only z is compared because the troop already stands almost level with the point in x, 24
    // against 24.5. A march there would take z from 30 to about 40.5.
    EXPECT_FLOAT_EQ(DarDestinoTropa(bloqueada).z, antes.z) << "not sent to the point";
    EXPECT_TRUE(bloqueada->EstaTransformandoALigera());
    EXPECT_LT(std::hypot(DarDestinoTropa(libre).x - 56.5f, DarDestinoTropa(libre).z - 40.5f),
              6.0f);
    // While it changes, no reassignment can be made.
    Pasos(vigia, kEsperaVigiasHecho);
    EXPECT_EQ(vigia->DarResultado(), VIGIAS_FALLIDO);
}

TEST_F(TacticasPuebloTest, APointNearRememberedEnemiesIsLeftUnmanned) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    PuntosVigia(pueblo, {{20, 40}, {56, 40}});
    Germana(58.0f, 44.0f);
    // The threat is judged from what the side remembers and not from what stands on the map, so
    // the enemy, about 3.8 cells from the east point, has to be seen first.
    cerebro->DarMemoria()->VerTodosLosEnemigos();
    ASSERT_GT(cerebro->DarMemoria()->DarPotenciaRecordadaCerca(CrearVector2D(56.5f, 40.5f),
                                                               kDistanciaAmenazaVigia),
              0);
    // Standing by the west point, its own influence keeps that point safe.
    CTropa* unica = Romana(18.0f, 40.0f);
    CTacticaVigiaPueblo* vigia = Vigia(pueblo, -1, {unica});
    Pasos(vigia, 1);
    // Only the east point is dropped. This also settles the count: one lookout for two points
    // would be too few, but with one point left it is enough and the placing succeeds.
    ASSERT_EQ(vigia->DarAmenazados().DarNumElementos(), 1);
    EXPECT_EQ(vigia->DarAmenazados().DarCabeza()->elemento, (TPuntoCasilla{56, 40}));
    EXPECT_EQ(vigia->DarResultado(), VIGIAS_HECHO) << "one lookout for the one safe point";
    EXPECT_LT(std::hypot(DarDestinoTropa(unica).x - 20.5f, DarDestinoTropa(unica).z - 40.5f),
              6.0f);
}

TEST_F(TacticasPuebloTest, AWatchRecordLoadsAndSavesTheSameBytesAndRefusesDamage) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    PuntosVigia(pueblo, {{20, 40}, {56, 40}});
    CTacticaVigiaPueblo* vigia =
        Vigia(pueblo, 3, {Romana(16.0f, 40.0f), Romana(24.0f, 30.0f)});
    // Four steps put the save after the first placing, with the countdown running, and not in the
    // freshly started state.
    Pasos(vigia, 4);
    ComprobarIdaYVuelta(vigia, "vigia");
    // Base record (tag, state, sub-state, viability), village and objective: the lookout count.
    ComprobarCargasDanyadas(vigia, "vigia", 6 * 4);
}

TEST_F(TacticasPuebloTest, DamagedConquestRecordsFailToLoad) {
    CPueblo* pueblo = Pueblo(40.0f, 40.0f);
    CTacticaConquistaPueblo2* conquista = Conquista(pueblo, false, {Romana(8.0f, 8.0f)});
    ASSERT_TRUE(conquista->Start());
    // Every cut, in the group's record or in the tactic's own fields, fails.
    const prueba::TBytesArchivo bytes = Guardar(conquista, "conquista_danyada");
    // Cuts at 0, 5, 10 and so on, so over the length of the record they fall at every position
    // within a 32-bit value. Each one loads into a new tactic.
    for (size_t corte = 0; corte < bytes.size(); corte += 5) {
        std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(TACTICA_CONQUISTA_PUEBLO));
        const prueba::TBytesArchivo parte(bytes.begin(), bytes.begin() + corte);
        EXPECT_NE(Cargar(leida.get(), "conquista_danyada", parte), 0) << "cut at " << corte;
    }
}

TEST_F(TacticasPuebloTest, TheFactoryMakesBothVillageTactics) {
    for (int32_t tipo : {TACTICA_CONQUISTA_PUEBLO, TACTICA_VIGIA_PUEBLO}) {
        std::unique_ptr<CTactica> tactica(CrearTacticaPorTipo(tipo));
        ASSERT_NE(tactica, nullptr);
        EXPECT_EQ(tactica->GetTipo(), tipo);
        // A tactic fresh from the factory does nothing yet; it needs Init or a loaded record
        // first.
        EXPECT_FALSE(tactica->EstaActiva());
    }
    // The factory returns the base type, so the class names are what show that each type number
    // gave the right tactic.
    std::unique_ptr<CTactica> conquista(CrearTacticaPorTipo(TACTICA_CONQUISTA_PUEBLO));
    std::unique_ptr<CTactica> vigia(CrearTacticaPorTipo(TACTICA_VIGIA_PUEBLO));
    EXPECT_STREQ(conquista->GetName(), "CTacticaConquistaPueblo2");
    EXPECT_STREQ(vigia->GetName(), "CTacticaVigiaPueblo");
}
