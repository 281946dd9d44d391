// The attack tactics: the hunt of listed troops with a pool (its parameters, its launches in
// turn, re-aiming, garrisoned and dead targets, auxiliaries), the march on a point that turns
// offensive on arrival, the bridge attack's phases and builder choice, their save records and
// the hunt's lock-step determinism.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/strategies/RegistroGrupos.h"
#include "ai/tactics/TacticaAtacarPorPuente.h"
#include "ai/tactics/TacticaAtacarPunto.h"
#include "ai/tactics/TacticaAtacarTropas.h"
#include "base/AleatorioProceso.h"
#include "base/Geometria.h"
#include "base/LectorDatos.h"
#include "defs/DefUnidad.h"
#include "script/ValorScript.h"
#include "structures/OcupacionTorreAsalto.h"
#include "structures/Pueblo.h"
#include "structures/Puente.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"

// Each test builds troops in the small world of the base fixture, hands them to a tactic bound to
// Roma's brain and steps that tactic a counted number of ticks before reading its state. The
// tactics made by the helpers belong to the fixture's list, so tests hold plain pointers to them.
// Saves go through temporary files: a tactic is written, read back or damaged, and compared byte
// by byte. The bridge and determinism fixtures extend this class with their own scenery and
// recording, and cases that need a clean world inside one test rebuild the fixture through
// Reiniciar.
class TacticasAtaqueTest : public BatallonPrueba {
protected:
    // The tactics were bound to the brain by Init, so they are destroyed while the base fixture
    // still stands; tearing the base down first would leave them pointing at a brain and troops
    // that are gone.
    void TearDown() override {
        tacticas.clear();
        BatallonPrueba::TearDown();
    }

    // A started hunt on Roma's brain with the pool and the targets, owned by the fixture.
    CTacticaAtacarTropas* Caza(std::initializer_list<CTropa*> pool,
                               std::initializer_list<CTropa*> objetivos) {
        // The list takes ownership before Init runs, so the fixture frees the hunt whatever the
        // checks that follow say. The order is Init, pool, targets, Start; parameters are set by
        // the tests afterwards, which is still in time because the first launch happens in the
        // first step.
        auto* caza = new CTacticaAtacarTropas;
        tacticas.emplace_back(caza);
        EXPECT_EQ(caza->Init(cerebro), 0);
        for (CTropa* tropa : pool) {
            caza->AddTropa(tropa->DarHandle(), nullptr);
        }
        for (CTropa* tropa : objetivos) {
            EXPECT_TRUE(caza->AnyadirObjetivo(tropa->DarHandle()));
        }
        EXPECT_TRUE(caza->Start());
        return caza;
    }
    // Returns the march initialised and manned but not started: tests that need the group's
    // attitude or arrival call Start themselves. The checks inside are EXPECT because gtest's
    // fatal ASSERT macros compile only in functions returning void.
    CTacticaAtacarPunto* Marcha(const TVector2D& punto, std::initializer_list<CTropa*> tropas) {
        auto* marcha = new CTacticaAtacarPunto;
        tacticas.emplace_back(marcha);
        EXPECT_EQ(marcha->Init(punto, cerebro), 0);
        for (CTropa* tropa : tropas) {
            marcha->AddTropa(tropa->DarHandle(), nullptr);
        }
        return marcha;
    }
    // Init takes the brain first and the point second here, the reverse of the march. Nothing
    // calls Start on the result; the tests take it out of FASE_PUENTE_SIN_EMPEZAR with their first
    // step.
    CTacticaAtacarPorPuente* Puente(const TVector2D& punto, std::initializer_list<CTropa*> tropas) {
        auto* puente = new CTacticaAtacarPorPuente;
        tacticas.emplace_back(puente);
        EXPECT_EQ(puente->Init(cerebro, punto), 0);
        for (CTropa* tropa : tropas) {
            puente->AddTropa(tropa->DarHandle(), nullptr);
        }
        return puente;
    }

    // The tactic's SetParam with the keyword and its values; its answer.
    static int Parametro(CTactica* tactica, std::initializer_list<prueba::TArgumentoScript> args) {
        // SetParam gets a bare pointer and a count, so the values are kept in a local that lives
        // through the call. The null message buffer goes with a size of 0.
        const std::vector<CValorScript> valores = prueba::ValoresScript(args);
        return tactica->SetParam(valores.data(), int(valores.size()), nullptr, 0);
    }

    // Returns the tactic's record as raw bytes by writing it to a temporary file and reading that
    // back, so the damage tests can cut or alter it. The context carries the brain, as it does on
    // loading.
    prueba::TBytesArchivo Guardar(CTactica* tactica, const std::string& nombre) {
        const std::string ruta = prueba::RutaTemporal("tacticas_ataque", nombre.c_str());
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(cerebro);
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* a) { return tactica->Serialize(a, &contexto); }),
                  0);
        prueba::TBytesArchivo bytes = prueba::Leer(ruta);
        std::remove(ruta.c_str());
        return bytes;
    }
    // Hands back the result of Serialize instead of checking it, because its callers feed it
    // damaged bytes and expect something other than 0.
    int Cargar(CTactica* tactica, const std::string& nombre, const prueba::TBytesArchivo& bytes) {
        const std::string ruta = prueba::RutaTemporal("tacticas_ataque", nombre.c_str());
        prueba::Escribir(ruta, bytes);
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(cerebro);
        const int resultado = prueba::Pasar(
            ruta, false, [&](CArchivo* a) { return tactica->Serialize(a, &contexto); });
        std::remove(ruta.c_str());
        return resultado;
    }
    // Saved, loaded into a fresh tactic of the same type and saved again: the same bytes.
    void ComprobarIdaYVuelta(CTactica* tactica, const char* nombre) {
        ComprobarIdaYVueltaTactica(tactica, prueba::RutaTemporal("tacticas_ataque", nombre));
    }

    // The target troop of each attack, in the order the attacks were launched.
    static std::vector<int32_t> Objetivos(const CTacticaAtacarTropas& caza) {
        std::vector<int32_t> ids;
        for (const auto* nodo = caza.DarAtaques().DarCabeza(); nodo; nodo = nodo->siguiente) {
            ids.push_back(nodo->elemento->idTropaObjetivo);
        }
        return ids;
    }
    // Gives null when no attack is under way. The attack belongs to the hunt and may end in a
    // later step, so the tests ask for it again after stepping rather than keep the pointer.
    static const TAtaqueTropas* PrimerAtaque(const CTacticaAtacarTropas& caza) {
        const auto* cabeza = caza.DarAtaques().DarCabeza();
        return cabeza ? cabeza->elemento : nullptr;
    }
    static void Teletransportar(CTropa* tropa, float x, float z) {
        tropa->PonerPosicion(CrearVector3(x, 0.0f, z), true, -1, false);
    }

    // The fixture built again from the start for the next case.
    void Reiniciar() {
        // Ends the tactics and the world together, so troop, tactic and structure pointers
        // obtained before the call must not be used after it. Cases run in a loop take their
        // handles again from the new world.
        TearDown();
        SetUp();
    }

    // Owns what Caza, Marcha and Puente return. A tactic declared as a local in a test is not
    // listed here and ends with its scope, before TearDown.
    std::vector<std::unique_ptr<CTactica>> tacticas;
};

// --- the hunt ---

TEST_F(TacticasAtaqueTest, HuntParametersFollowTheirKeywordsAndFallBackToTheirDefaults) {
    struct Caso {
        const char* nombre;
        std::vector<CValorScript> valores;
        int32_t periodo;
        int32_t potencia;
    };
    // Times are seconds turned into steps at 15 a second and truncated: 0.5 gives 7.5 and so 7,
    // 2.0 gives 30. Power is truncated too, 1234.9 to 1234. A zero brings the default, 300 steps
    // or 5000 power, while a wrong type, a missing value or an unknown keyword leaves both
    // defaults standing.
    const Caso casos[] = {
        {"half a second", prueba::ValoresScript({"TiempoParaAtaque", 0.5f}), 7, 5000},
        {"no time", prueba::ValoresScript({"TiempoParaAtaque", 0.0f}), 300, 5000},
        {"any letter case", prueba::ValoresScript({"tiempoparaataque", 2.0f}), 30, 5000},
        {"no power", prueba::ValoresScript({"PotenciaAtaque", 0.0f}), 300, 5000},
        {"power truncated", prueba::ValoresScript({"PotenciaAtaque", 1234.9f}), 300, 1234},
        {"a text for a number", prueba::ValoresScript({"PotenciaAtaque", "12"}), 300, 5000},
        {"a bool for a number", prueba::ValoresScript({"PotenciaAtaque", true}), 300, 5000},
        {"no value", prueba::ValoresScript({"PotenciaAtaque"}), 300, 5000},
        {"an unknown keyword", prueba::ValoresScript({"Potencia", 12.0f}), 300, 5000},
    };
    for (const Caso& caso : casos) {
        // A new hunt for each case, so a value set by one row cannot pass for the default in the
        // next.
        CTacticaAtacarTropas caza;
        ASSERT_EQ(caza.Init(cerebro), 0);
        char mensaje[64] = "";
        // Bad input is not an error here: the answer stays 0 and the message buffer, given this
        // time, stays empty for the malformed rows as well.
        EXPECT_EQ(caza.SetParam(caso.valores.data(), int(caso.valores.size()), mensaje,
                                sizeof mensaje),
                  0)
            << caso.nombre;
        EXPECT_EQ(caza.DarPeriodoAtaque(), caso.periodo) << caso.nombre;
        EXPECT_EQ(caza.DarPotenciaAtaque(), caso.potencia) << caso.nombre;
        EXPECT_STREQ(mensaje, "") << caso.nombre;
    }
}

TEST_F(TacticasAtaqueTest, TheAuxiliaryGroupNameIsCutToWhatASaveHolds) {
    CTacticaAtacarTropas caza;
    ASSERT_EQ(caza.Init(cerebro), 0);
    // 400 characters is meant to exceed kLongitudMaximaTexto. Cutting when the parameter is set,
    // not when it is saved, is what lets the round trip below give the same name and the same
    // bytes.
    const std::string largo(400, 'a');
    EXPECT_EQ(Parametro(&caza, {"GrupoAuxiliar", largo.c_str()}), 0);
    EXPECT_EQ(std::string(caza.DarGrupoAuxiliar()), largo.substr(0, kLongitudMaximaTexto));
    ComprobarIdaYVuelta(&caza, "auxiliar");
}

TEST_F(TacticasAtaqueTest, TargetsAreTakenThroughTheFirstSoldierOfTheirTroop) {
    CTropa* germana = Germana(40.0f, 40.0f);
    CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(30.0f, 30.0f));
    ASSERT_NE(pueblo, nullptr);
    CTacticaAtacarTropas caza;
    ASSERT_EQ(caza.Init(cerebro), 0);
    const int32_t primera = germana->DarUnidad(0)->DarHandle();
    // The troop's own handle and that of its fourth soldier both resolve to the handle of soldier
    // 0. The same troop is accepted twice and listed twice, hence 2 elements with equal head and
    // tail; a town and the handle -1 are refused and add nothing.
    EXPECT_TRUE(caza.AnyadirObjetivo(germana->DarHandle()));
    EXPECT_TRUE(caza.AnyadirObjetivo(germana->DarUnidad(3)->DarHandle()));
    EXPECT_FALSE(caza.AnyadirObjetivo(pueblo->DarHandle()));
    EXPECT_FALSE(caza.AnyadirObjetivo(-1));
    ASSERT_EQ(caza.DarObjetivos().DarNumElementos(), 2);
    EXPECT_EQ(caza.DarObjetivos().DarCabeza()->elemento, primera);
    EXPECT_EQ(caza.DarObjetivos().DarCola()->elemento, primera);
}

TEST_F(TacticasAtaqueTest, TheFirstAttackLeavesOnTheFirstStepWithThePoolNearestTheTarget) {
    CTropa* cerca = Romana(40.0f, 30.0f);
    CTropa* lejos = Romana(6.0f, 6.0f);
    CTropa* objetivo = Germana(50.0f, 30.0f);
    // The far troop is put in the pool first, so choosing the near one cannot be a result of list
    // order: cerca stands 10 cells from the target, lejos about 50.
    CTacticaAtacarTropas* caza = Caza({lejos, cerca}, {objetivo});
    // With a wanted power of 1 a single troop is enough, which leaves the other one free and lets
    // the test tell the two apart.
    EXPECT_EQ(Parametro(caza, {"PotenciaAtaque", 1.0f}), 0);
    Pasos(caza, 1);
    EXPECT_EQ(caza->DarTick(), 1);
    ASSERT_EQ(Objetivos(*caza), std::vector<int32_t>{objetivo->DarHandle()});
    // The next launch is counted from the tick of this one, which is 1, and not from the start of
    // the hunt at 0.
    EXPECT_EQ(caza->DarSiguienteAtaque(), 1 + kPeriodoAtaque);
    const CBatallon* grupo = PrimerAtaque(*caza)->batallon;
    EXPECT_TRUE(grupo->ContieneTropa(cerca->DarHandle()));
    EXPECT_FALSE(grupo->ContieneTropa(lejos->DarHandle()));
    EXPECT_EQ(grupo->DarTipoAccion(), ACCION_BATALLON_MOVER_POR_RUTA);
    EXPECT_EQ(grupo->DarActitud(), E_ACTITUD_OFENSIVA);
    EXPECT_EQ(caza->DarTropasLibres().DarNumElementos(), 1);
    CLista<int32_t> todas;
    // GetTropas joins the free troops and those in attacks, so it gives 2 although DarTropasLibres
    // holds 1.
    caza->GetTropas(&todas);
    EXPECT_EQ(todas.DarNumElementos(), 2);
    // Free or attacking, the troops are the hunt's until the last of them dies.
    EXPECT_TRUE(caza->ContieneTropa(cerca->DarHandle()));
    EXPECT_TRUE(caza->ContieneTropa(lejos->DarHandle()));
    EXPECT_FALSE(caza->ContieneTropa(objetivo->DarHandle()));
    EXPECT_TRUE(caza->TieneTropas());
    mundo.DestruirTropa(lejos);
    EXPECT_TRUE(caza->TieneTropas()) << "the attacking one is left";
    mundo.DestruirTropa(cerca);
    EXPECT_FALSE(caza->TieneTropas());
}

TEST_F(TacticasAtaqueTest, WithTroopsForOneAttackTheLaunchesAlternateBetweenTwoTargets) {
    // Roma's own troops as targets: nothing fights, so each attack ends where its target stands.
    CTropa* primera = Romana(20.0f, 10.0f);
    CTropa* segunda = Romana(10.0f, 24.0f);
    // A single hunter for two targets: a launch has to wait until the attack before it has ended
    // and given the troop back.
    CTacticaAtacarTropas* caza = Caza({Romana(10.0f, 10.0f)}, {primera, segunda});
    std::vector<int32_t> lanzados;
    const CBatallon* ultimo = nullptr;
    // The bound keeps a hunt that never relaunches from looping for ever; at the default 300 steps
    // between launches, four of them fit well inside 3000.
    for (int tick = 0; tick < 3000 && lanzados.size() < 4; tick++) {
        Pasos(caza, 1);
        const TAtaqueTropas* ataque = PrimerAtaque(*caza);
        // A launch is recognised by a battalion different from the last one seen. That pointer is
        // compared and never read through, since its attack may have ended by now.
        if (ataque && ataque->batallon != ultimo) {
            ultimo = ataque->batallon;
            lanzados.push_back(ataque->idTropaObjetivo);
        }
        EXPECT_LE(caza->DarAtaques().DarNumElementos(), 1);
    }
    const int32_t a = primera->DarHandle();
    const int32_t b = segunda->DarHandle();
    // Taking the targets in turn gives a, b, a, b; a hunt that went back to the head of its list
    // would give a four times.
    EXPECT_EQ(lanzados, (std::vector<int32_t>{a, b, a, b}));
}

TEST_F(TacticasAtaqueTest, AnAttackReAimsOnlyAtItsCountdownAndOnlyAfterAMoveOfMoreThanThreeCells) {
    CTropa* objetivo = Germana(56.0f, 56.0f);
    CTacticaAtacarTropas* caza = Caza({Romana(6.0f, 6.0f)}, {objetivo});
    Pasos(caza, 1);
    ASSERT_NE(PrimerAtaque(*caza), nullptr);
    const TVector2D inicial = PrimerAtaque(*caza)->ultimoPuntoAtaque;
    EXPECT_FLOAT_EQ(inicial.x, 56.0f);

    // From the stored aim at 56.0 to 58.9 is 2.9 cells, under the threshold of 3. The steps that
    // follow are enough for the countdown to run out once, so the aim was looked at and left
    // alone.
    Teletransportar(objetivo, 58.9f, 56.0f);
    Pasos(caza, kIntervaloReapuntar + 1);
    ASSERT_NE(PrimerAtaque(*caza), nullptr);
    EXPECT_FLOAT_EQ(PrimerAtaque(*caza)->ultimoPuntoAtaque.x, 56.0f) << "2.9 cells: no new move";

    // The distance is measured from the last point aimed at, not from where the target stood
    // before: 59.1 is 0.2 cells from 58.9 but 3.1 from 56.0, so this small hop is what sets off
    // the new move.
    Teletransportar(objetivo, 59.1f, 56.0f);
    // The previous countdown ended exactly at the last step, so a full kIntervaloReapuntar steps
    // pass with the old aim, and the one after them applies the new point.
    Pasos(caza, kIntervaloReapuntar);
    EXPECT_FLOAT_EQ(PrimerAtaque(*caza)->ultimoPuntoAtaque.x, 56.0f) << "not before the re-aim";
    Pasos(caza, 1);
    ASSERT_NE(PrimerAtaque(*caza), nullptr);
    EXPECT_FLOAT_EQ(PrimerAtaque(*caza)->ultimoPuntoAtaque.x, 59.1f) << "3.1 cells: followed";
    EXPECT_EQ(PrimerAtaque(*caza)->batallon->DarTipoAccion(), ACCION_BATALLON_MOVER_POR_RUTA);
}

TEST_F(TacticasAtaqueTest, AGarrisonedTargetIsAttackedAtItsStructuresEntryPoint) {
    CPueblo* pueblo = prueba::AnyadirPueblo(&mundo, CrearVector2D(44.0f, 40.0f));
    ASSERT_NE(pueblo, nullptr);
    CTropa* objetivo = Germana(50.0f, 50.0f);
    // The troop keeps its own position at (50, 50) while assigned to the town at (44, 40), so
    // aiming at the troop and aiming at the structure's entrance give different points.
    objetivo->AsignarEstructura(pueblo->DarHandle());
    CTacticaAtacarTropas* caza = Caza({Romana(6.0f, 6.0f)}, {objetivo});
    Pasos(caza, 1);
    ASSERT_NE(PrimerAtaque(*caza), nullptr);
    TVector2D entrada;
    pueblo->DarPuntoEntrada(&entrada);
    EXPECT_FLOAT_EQ(PrimerAtaque(*caza)->ultimoPuntoAtaque.x, entrada.x);
    EXPECT_FLOAT_EQ(PrimerAtaque(*caza)->ultimoPuntoAtaque.z, entrada.z);
}

// A target inside an assault tower is attacked where the tower takes troops in, not where the
// carried troop itself was left standing.
TEST_F(TacticasAtaqueTest, ACarriedTargetIsAttackedAtItsCarrier) {
    const TDefUnidad* tipo = BuscarDefUnidad("TORRE_ASALTO_ROMANA");
    ASSERT_TRUE(tipo && tipo->formacionEstandar);
    CTropa* torre = Tropa(roma, tipo->tipo, 40.0f, 40.0f, 1, tipo->formacionEstandar->identificador);
    ASSERT_NE(torre, nullptr);
    COcupacion* ocupacion = torre->DarOcupacion();
    ASSERT_NE(ocupacion, nullptr);
    CTropa* objetivo = Romana(50.0f, 50.0f);
    // The flag that marks a troop as outside a container is cleared before the troop is put into
    // the tower, so that its state agrees with being carried.
    objetivo->PonerFlags(objetivo->DarFlags() & ~kTropaFueraContenedor);
    ocupacion->MeterTropa(objetivo, false);
    objetivo->PonerObjetivo(torre);
    // A precondition of the test: unless the troop's target resolves to the tower's occupation,
    // the hunt would see an ordinary troop in the open and the checks below would say nothing
    // about carriers.
    ASSERT_EQ(objetivo->DarOcupacionObjetivo(), ocupacion);
    CTacticaAtacarTropas* caza = Caza({Romana(6.0f, 6.0f)}, {objetivo});
    Pasos(caza, 1);
    ASSERT_NE(PrimerAtaque(*caza), nullptr);
    TVector3 embarque{};
    ocupacion->DarPuntoEmbarque(&embarque);
    EXPECT_FLOAT_EQ(PrimerAtaque(*caza)->ultimoPuntoAtaque.x, embarque.x);
    EXPECT_FLOAT_EQ(PrimerAtaque(*caza)->ultimoPuntoAtaque.z, embarque.z);
    // The tower and the carried troop are 10 cells apart on each axis. This rules out an aim that
    // fell back to the troop's own place at (50, 50).
    EXPECT_GT(DistanciaPlano2(PrimerAtaque(*caza)->ultimoPuntoAtaque, CrearVector2D(50.0f, 50.0f)),
              25.0f);
}

TEST_F(TacticasAtaqueTest, ADeadTargetEndsItsAttackAndFreesItsTroops) {
    CTropa* objetivo = Germana(56.0f, 56.0f);
    CTropa* cazadora = Romana(6.0f, 6.0f);
    CTacticaAtacarTropas* caza = Caza({cazadora}, {objetivo});
    Pasos(caza, 1);
    ASSERT_EQ(caza->DarAtaques().DarNumElementos(), 1);
    EXPECT_EQ(caza->DarTropasLibres().DarNumElementos(), 0);
    mundo.DestruirTropa(objetivo);
    // The death is not expected to show at once: the test lets a whole re-aim countdown run out,
    // after which the attack is gone, the target is off the list and the hunter is back in the
    // pool.
    Pasos(caza, kIntervaloReapuntar + 1);
    EXPECT_EQ(caza->DarAtaques().DarNumElementos(), 0);
    EXPECT_EQ(caza->DarObjetivos().DarNumElementos(), 0);
    ASSERT_EQ(caza->DarTropasLibres().DarNumElementos(), 1);
    EXPECT_EQ(caza->DarTropasLibres().DarCabeza()->elemento, cazadora->DarHandle());
    EXPECT_FALSE(caza->HaTerminado()) << "the hunt goes on until its owner stops it";
}

TEST_F(TacticasAtaqueTest, AuxiliariesComeFromTheNamedGroupUpToTheAttackPower) {
    // All four troops are put in the named group, each for a reason: propia is already in the hunt
    // and must not be counted twice, muerta leaves a dead handle in the list, auxiliar is the one
    // wanted, and sobrante would go past the power asked for.
    CTropa* propia = Romana(10.0f, 10.0f, 2);
    CTropa* muerta = Romana(12.0f, 10.0f);
    CTropa* auxiliar = Romana(14.0f, 10.0f);
    CTropa* sobrante = Romana(16.0f, 10.0f);
    for (CTropa* tropa : {propia, muerta, auxiliar, sobrante}) {
        ASSERT_TRUE(mundo.DarDatosIA()->DarRegistroGrupos().AnyadirTropa(tropa->DarHandle(),
                                                                        "Refuerzos"));
    }
    CGestorTropasIA* gestor = cerebro->DarGestorTropas();
    for (CTropa* tropa : {auxiliar, sobrante}) {
        // The two candidates are first held by the troop manager, so the test can see that an
        // auxiliary is released from it when the hunt takes it.
        gestor->AsignarTropa(tropa->DarHandle(), nullptr, true);
    }
    mundo.DestruirTropa(muerta);
    CTacticaAtacarTropas* caza = Caza({propia}, {Germana(56.0f, 56.0f)});
    // The wanted power is exactly that of propia and auxiliar together, so one reinforcement fills
    // it. Sobrante stays out although it stands 2 cells nearer the target than auxiliar.
    const int32_t potencia = PotenciaTropa(propia) + PotenciaTropa(auxiliar);
    EXPECT_EQ(Parametro(caza, {"GrupoAuxiliar", "Refuerzos"}), 0);
    EXPECT_EQ(Parametro(caza, {"PotenciaAtaque", float(potencia)}), 0);
    Pasos(caza, 1);
    CLista<int32_t> suyas;
    caza->GetTropas(&suyas);
    EXPECT_NE(suyas.Buscar(auxiliar->DarHandle()), nullptr);
    EXPECT_EQ(suyas.Buscar(sobrante->DarHandle()), nullptr);
    EXPECT_EQ(suyas.DarNumElementos(), 2);
    EXPECT_FALSE(gestor->EstaAsignada(auxiliar->DarHandle()));
    ASSERT_NE(PrimerAtaque(*caza), nullptr);
    EXPECT_TRUE(PrimerAtaque(*caza)->batallon->ContieneTropa(auxiliar->DarHandle()));
}

TEST_F(TacticasAtaqueTest, AHuntSavesAndLoadsToTheSameBytesWithItsAttacks) {
    CTacticaAtacarTropas* caza =
        Caza({Romana(6.0f, 6.0f), Romana(6.0f, 12.0f)},
             {Germana(56.0f, 56.0f), Germana(50.0f, 10.0f)});
    // One troop a launch, a launch every step.
    EXPECT_EQ(Parametro(caza, {"PotenciaAtaque", 1.0f}), 0);
    EXPECT_EQ(Parametro(caza, {"TiempoParaAtaque", 0.1f}), 0);
    // Twenty steps leave room for both launches, so the record holds two attacks with their
    // battalions and an empty pool, not just the counters and lists.
    Pasos(caza, 20);
    ASSERT_EQ(caza->DarAtaques().DarNumElementos(), 2);
    ComprobarIdaYVuelta(caza, "caza");
}

TEST_F(TacticasAtaqueTest, DamagedHuntRecordsFailToLoadWithoutACrash) {
    CTacticaAtacarTropas* caza = Caza({Romana(6.0f, 6.0f)}, {Germana(56.0f, 56.0f)});
    // The launch comes in the first of these steps, so the record saved below includes an attack
    // to cut into.
    Pasos(caza, 3);
    const prueba::TBytesArchivo bytes = Guardar(caza, "danyada");
    // The base record (4 × 4 bytes) and the five counters come first, then the troop count.
    const size_t cuentaTropas = 16 + 20;
    prueba::TBytesArchivo enorme = bytes;
    // The count starts at byte 36 and is stored low byte first, so byte 39 is its highest. Setting
    // it to 0x7F makes the count at least 2130706432, still positive as a signed number but far
    // beyond what the file can hold; the loader has to refuse it instead of reading or reserving
    // that much.
    enorme[cuentaTropas + 3] = 0x7F;
    for (const auto& [nombre, danyados] :
         {std::pair{"cut short", prueba::TBytesArchivo(bytes.begin(), bytes.end() - 5)},
          std::pair{"a count beyond the bytes left", enorme},
          std::pair{"cut in the attacks",
                    prueba::TBytesArchivo(bytes.begin(), bytes.begin() + 70)}}) {
        // Loaded without Init, as a tactic made for loading would be; a new one for each damage,
        // so nothing left by one failed load reaches the next.
        CTacticaAtacarTropas leida;
        EXPECT_NE(Cargar(&leida, "danyada", danyados), 0) << nombre;
    }
}

TEST_F(TacticasAtaqueTest, TheFactoryMakesTheAttackTacticsEmptyForLoading) {
    struct Caso {
        int32_t tipo;
        const char* nombre;
    };
    for (const Caso& caso : {Caso{11, "CTacticaAtacarPorPuente"}, Caso{12, "CTacticaAtacarPunto"},
                             Caso{13, "CTacticaAtacarTropas"}}) {
        // The type given must come back from GetTipo, because the loading tests make their empty
        // tactic from the type of the one they saved.
        std::unique_ptr<CTactica> tactica(CrearTacticaPorTipo(caso.tipo));
        ASSERT_NE(tactica, nullptr) << caso.nombre;
        EXPECT_EQ(tactica->GetTipo(), caso.tipo);
        EXPECT_STREQ(tactica->GetName(), caso.nombre);
        EXPECT_FALSE(tactica->EstaActiva()) << caso.nombre;
        EXPECT_FALSE(tactica->TieneTropas()) << caso.nombre;
    }
}

// --- the march on a point ---

TEST_F(TacticasAtaqueTest, APointAttackTurnsOffensiveOnlyOnceEveryMemberHasArrived) {
    const TVector2D punto = CrearVector2D(30.0f, 30.0f);
    // Both members stand within about 2.3 cells of the point, so this group counts as arrived in
    // its first step. In the other group one member is as close, but the second starts some 31
    // cells away and holds the whole group back.
    CTacticaAtacarPunto* todas = Marcha(punto, {Romana(28.0f, 30.0f), Romana(32.0f, 31.0f)});
    CTacticaAtacarPunto* unaLejos = Marcha(punto, {Romana(29.0f, 28.0f), Romana(8.0f, 8.0f)});
    for (CTacticaAtacarPunto* marcha : {todas, unaLejos}) {
        ASSERT_TRUE(marcha->Start());
        EXPECT_EQ(marcha->DarBatallon()->DarActitud(), E_ACTITUD_DEFENSIVA);
    }
    Pasos(todas, 1);
    EXPECT_TRUE(todas->HaLlegado());
    EXPECT_EQ(todas->DarBatallon()->DarActitud(), E_ACTITUD_OFENSIVA);
    Pasos(unaLejos, 1);
    EXPECT_FALSE(unaLejos->HaLlegado());
    EXPECT_FALSE(unaLejos->HaTerminadoAccion());
    EXPECT_EQ(unaLejos->DarBatallon()->DarActitud(), E_ACTITUD_DEFENSIVA);
    ASSERT_TRUE(PasosHasta(unaLejos, [&] { return unaLejos->HaLlegado(); }, 1500));
    // Arrival and attitude are waited for separately: the turn to offensive may come some steps
    // after HaLlegado first answers true, so checking it at once would ask for more than the
    // tactic promises.
    ASSERT_TRUE(PasosHasta(
        unaLejos, [&] { return unaLejos->DarBatallon()->DarActitud() == E_ACTITUD_OFENSIVA; },
        200));
    EXPECT_TRUE(unaLejos->HaTerminadoAccion());
}

TEST_F(TacticasAtaqueTest, AlwaysOffensiveTurnsAGroupOnItsWayOffensiveAtOnce) {
    CTacticaAtacarPunto* marcha = Marcha(CrearVector2D(50.0f, 50.0f), {Romana(8.0f, 8.0f)});
    ASSERT_TRUE(marcha->Start());
    // The group has about 59 cells to go and is not stepped, so the change of attitude comes from
    // the call itself and not from arriving. Switching the option off on the way puts the
    // defensive attitude back.
    marcha->PonerSiempreOfensivo(true);
    EXPECT_EQ(marcha->DarBatallon()->DarActitud(), E_ACTITUD_OFENSIVA);
    marcha->PonerSiempreOfensivo(false);
    EXPECT_EQ(marcha->DarBatallon()->DarActitud(), E_ACTITUD_DEFENSIVA);
}

TEST_F(TacticasAtaqueTest, ThePointAttacksGroupOptionsSetAndClearTheirBits) {
    CTacticaAtacarPunto* marcha = Marcha(CrearVector2D(50.0f, 50.0f), {Romana(8.0f, 8.0f)});
    const CParejaBandosGrupo* pareja = marcha->DarBatallon()->DarParametros();
    marcha->PonerAtaqueConjunto(true);
    marcha->PonerAtacarCorriendo(true);
    marcha->PonerCorrer(true);
    // 0x460 is 0x400 + 0x40 + 0x20, one bit for each option set. Switching PonerAtacarCorriendo
    // off leaves 0x420, so its bit is 0x40 and the other two must survive the clearing. The mask
    // keeps unrelated options of the group out of the comparison.
    EXPECT_EQ(pareja->DarOpciones() & 0x460u, 0x460u);
    marcha->PonerAtacarCorriendo(false);
    EXPECT_EQ(pareja->DarOpciones() & 0x460u, 0x420u);
}

TEST_F(TacticasAtaqueTest, APointAttackSavesAndLoadsToTheSameBytes) {
    CTacticaAtacarPunto* marcha = Marcha(CrearVector2D(40.0f, 40.0f), {Romana(8.0f, 8.0f)});
    ASSERT_TRUE(marcha->Start());
    // Set before saving so that the record carries a value other than the one a fresh tactic
    // starts with; a field lost on loading would then change the second save.
    marcha->PonerSiempreOfensivo(true);
    Pasos(marcha, 10);
    ComprobarIdaYVuelta(marcha, "punto");
}

// --- the bridge attack ---

class TacticaPuenteTest : public TacticasAtaqueTest {
protected:
    // The sample data's wooden bridge standing at the point, known to every side.
    CPuente* TenderPuente(const TVector2D& punto) {
        auto* puente = new CPuente;
        EXPECT_EQ(puente->Init(CrearVector3(punto.x, 0.0f, punto.z), 0.0f, "PUENTE_MADERA", "Paso",
                               &mundo, true),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirPuente(puente), 0);
        // A side acts on the view it holds of a structure, so adding the bridge to the map is not
        // enough. Filling all kNumVistasEstructura slots at full life spares the tests from
        // knowing which one is Roma's.
        for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
            puente->PonerVista(jugador, kEstructuraVista, puente->DarVidaMaxima());
        }
        return puente;
    }
    // The sample's temperate terrain, whose bridge is the wooden one.
    void PonerTerreno() {
        const std::string ruta = prueba::RutaTemporal("tacticas_ataque", "terreno.mss");
        // The terrain comes in the way a mission brings it: a minimal text with a single setting
        // is written to a temporary file, read by the world and removed. A failed ASSERT here
        // leaves only this helper, and the calling test goes on with its failure recorded.
        prueba::Escribir(ruta, std::string("{\r\n*ESCENARIO\r\n{\r\n*CONFIG_TERRENO TEMPLADO\r\n}"
                                           "\r\n}\r\n"));
        CLectorDatos lector;
        ASSERT_EQ(lector.Abrir(ruta.c_str(), false), 0);
        EXPECT_EQ(mundo.LeerMision(&lector), 0);
        lector.Cerrar(false);
        std::remove(ruta.c_str());
        ASSERT_NE(mundo.DarConfigTerreno(), nullptr);
    }
    // Heavy infantry of n soldiers, which can turn light to build.
    CTropa* Pesada(float x, int32_t n) { return Romana(x, 30.0f, n); }
    // A tactic with the troops at the building phase, the bridge's site marked by a structure
    // on its point; null when it does not get there.
    CTacticaAtacarPorPuente* EnObra(const std::vector<CTropa*>& tropas) {
        const TVector2D punto = CrearVector2D(40.0f, 40.0f);
        EXPECT_NE(prueba::AnyadirPueblo(&mundo, punto), nullptr);
        // Made without troops, which are added one by one below, because Puente takes an
        // initializer list and that cannot be built from a vector.
        CTacticaAtacarPorPuente* puente = Puente(punto, {});
        for (CTropa* tropa : tropas) {
            puente->AddTropa(tropa->DarHandle(), nullptr);
        }
        Pasos(puente, 1);
        EXPECT_EQ(puente->DarFase(), FASE_PUENTE_MARCHA);
        // The march may take many steps, so the phase is polled, up to 1500 steps. Callers check
        // the result for null before using it.
        const bool enObra = PasosHasta(
            puente, [&] { return puente->DarFase() == FASE_PUENTE_CONSTRUCCION; }, 1500);
        return enObra ? puente : nullptr;
    }
    static std::vector<int32_t> Ids(const CLista<int32_t>& lista) {
        std::vector<int32_t> ids;
        for (const auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
            ids.push_back(nodo->elemento);
        }
        return ids;
    }
};

TEST_F(TacticaPuenteTest, ABridgeThatAlreadyStandsTakesTheTacticFromMarchingToFinished) {
    const TVector2D punto = CrearVector2D(30.5f, 30.5f);
    TenderPuente(punto);
    CTacticaAtacarPorPuente* puente = Puente(punto, {Romana(10.0f, 10.0f)});
    EXPECT_EQ(puente->DarFase(), FASE_PUENTE_SIN_EMPEZAR);
    Pasos(puente, 1);
    EXPECT_EQ(puente->DarFase(), FASE_PUENTE_MARCHA);
    EXPECT_TRUE(puente->PuenteConstruido());
    // The march phase is entered even though the bridge is already there; the second step is the
    // one that sees it and finishes. The construction phase is skipped, so no builders are picked.
    Pasos(puente, 1);
    EXPECT_EQ(puente->DarFase(), FASE_PUENTE_TERMINADO);
    EXPECT_EQ(puente->DarConstructores().DarNumElementos(), 0);
}

TEST_F(TacticaPuenteTest, BuildersAreChosenNearestTheLimitAndLightInfantryNearestTheWantedWorkers) {
    struct Caso {
        const char* nombre;
        // The troops can build the terrain's bridge; else they can only turn light.
        bool constructoras;
        std::vector<int32_t> soldados;
        // Indices of the troops taken as builders, in order.
        std::vector<size_t> elegidas;
    };
    // Real builders go by closeness to the limit of 30: 28 is 2 away, 12 is 18 away. Light
    // infantry goes by closeness to 10 workers, and more are added while the sum is short: 8 is
    // nearer than 14 but too few, so 14 follows; 6 and 6 make 12, which is enough; 12 and 8 are
    // equally near, so the first wins and suffices alone.
    const Caso casos[] = {
        {"builders of 12 and 28 under a limit of 30: the 28", true, {12, 28}, {1}},
        {"light 8 of 14 and 8, then the 14 as 8 are too few", false, {14, 8}, {1, 0}},
        {"two light 6 at work reach 10: no third", false, {6, 6, 20}, {0, 1}},
        {"the first of equals", false, {12, 8}, {0}},
    };
    for (const Caso& caso : casos) {
        if (caso.constructoras) {
            PonerTerreno();
            // The flag is set on the unit definition, not on one troop, and before the troops are
            // created, so all the legionaries of this case can build.
            BuscarDefUnidad("LEGIONARIO")->flags |= FLAG_PUEDE_CONSTRUIR;
        }
        std::vector<CTropa*> tropas;
        for (size_t i = 0; i < caso.soldados.size(); i++) {
            tropas.push_back(Pesada(20.0f + 6.0f * float(i), caso.soldados[i]));
        }
        CTacticaAtacarPorPuente* puente = EnObra(tropas);
        ASSERT_NE(puente, nullptr) << caso.nombre;
        Pasos(puente, 10);
        std::vector<int32_t> esperadas;
        for (size_t i : caso.elegidas) {
            esperadas.push_back(tropas[i]->DarHandle());
        }
        EXPECT_EQ(Ids(puente->DarConstructores()), esperadas) << caso.nombre;
        for (int32_t id : esperadas) {
            // A chosen builder leaves the battalion, so it does not follow the group's orders, yet
            // GetTropas below still counts it among the tactic's troops.
            EXPECT_FALSE(puente->DarBatallon()->ContieneTropa(id)) << caso.nombre;
        }
        CLista<int32_t> todas;
        puente->GetTropas(&todas);
        EXPECT_EQ(size_t(todas.DarNumElementos()), tropas.size()) << caso.nombre;
        EXPECT_FALSE(puente->SinConstructores()) << caso.nombre;
        // Builders and members alike are the tactic's until the last of them dies.
        for (CTropa* tropa : tropas) {
            EXPECT_TRUE(puente->ContieneTropa(tropa->DarHandle())) << caso.nombre;
            EXPECT_TRUE(puente->TieneTropas()) << caso.nombre;
            mundo.DestruirTropa(tropa);
        }
        EXPECT_FALSE(puente->TieneTropas()) << caso.nombre;
        // Needed between cases because this one leaves a town on the bridge's point, a tactic and
        // destroyed troops in the world.
        Reiniciar();
    }
}

TEST_F(TacticaPuenteTest, BuildersRejoinTheGroupOnceTheBridgeStands) {
    // Ten soldiers are exactly the workers wanted, so this troop is chosen alone and the one of 8
    // stays in the battalion as escort.
    CTropa* ligera = Pesada(30.0f, 10);
    CTropa* escolta = Pesada(36.0f, 8);
    CTacticaAtacarPorPuente* puente = EnObra({ligera, escolta});
    ASSERT_NE(puente, nullptr);
    Pasos(puente, 2);
    ASSERT_EQ(Ids(puente->DarConstructores()), std::vector<int32_t>{ligera->DarHandle()});
    CParejaBandosGrupo* pareja = puente->DarBatallon()->DarParametros();
    EXPECT_EQ(pareja->DarProteger().DarTropas().DarNumElementos(), 1) << "the builder protected";
    // The bridge is put up directly at the tactic's own bridge point, so the test does not depend
    // on how long the builders would need.
    TenderPuente(puente->DarPuntoPuente());
    Pasos(puente, 1);
    EXPECT_EQ(puente->DarFase(), FASE_PUENTE_TERMINADO);
    // Finishing takes two steps: the first one notices the bridge and changes phase, the second
    // has brought the builders back into the battalion and emptied the list of protected troops.
    Pasos(puente, 1);
    EXPECT_EQ(puente->DarConstructores().DarNumElementos(), 0);
    EXPECT_TRUE(puente->DarBatallon()->ContieneTropa(ligera->DarHandle()));
    EXPECT_EQ(pareja->DarProteger().DarTropas().DarNumElementos(), 0);
}

TEST_F(TacticaPuenteTest, ABridgeAttackSavesAndLoadsToTheSameBytes) {
    CTacticaAtacarPorPuente* puente = Puente(CrearVector2D(40.0f, 40.0f), {Pesada(20.0f, 8)});
    Pasos(puente, 5);
    ComprobarIdaYVuelta(puente, "puente");
}

TEST_F(TacticasAtaqueTest, CutPointAndBridgeRecordsFailToLoadWithoutACrash) {
    CTacticaAtacarPunto* marcha = Marcha(CrearVector2D(40.0f, 40.0f), {Romana(8.0f, 8.0f)});
    CTacticaAtacarPorPuente* puente = Puente(CrearVector2D(40.0f, 40.0f), {Romana(20.0f, 30.0f)});
    // The list type is written out because the two pointers have different classes, and a braced
    // list without it could not deduce one common type.
    for (CTactica* tactica : std::initializer_list<CTactica*>{marcha, puente}) {
        Pasos(tactica, 2);
        const prueba::TBytesArchivo bytes = Guardar(tactica, "cortada");
        // The cuts fall inside the 16-byte base record, in the middle of the record and one byte
        // before its end. The last shows that even the final field is checked for having been read
        // whole.
        for (size_t corte : {size_t(10), bytes.size() / 2, bytes.size() - 1}) {
            std::unique_ptr<CTactica> leida(CrearTacticaPorTipo(tactica->GetTipo()));
            EXPECT_NE(Cargar(leida.get(), "cortada",
                             prueba::TBytesArchivo(bytes.begin(), bytes.begin() + corte)),
                      0)
                << tactica->GetName() << " cut at " << corte;
        }
    }
}

// --- lock-step ---

class DeterminismoCazaTest : public TacticasAtaqueTest {
protected:
    // A hunt of two Germania troops by four Roma troops, launched every 5 seconds with half the
    // pool, stepped 600 ticks with the process generator seeded so: the world's saved block,
    // the tactic's record and the game generator's seed.
    std::vector<uint8_t> Caza600(uint32_t semillaProceso) {
        PonerSemillaAleatorioProceso(semillaProceso);
        CTropa* primera = Romana(10.0f, 10.0f);
        CTacticaAtacarTropas* caza =
            Caza({primera, Romana(10.0f, 16.0f), Romana(16.0f, 10.0f), Romana(16.0f, 16.0f)},
                 {Germana(40.0f, 34.0f), Germana(30.0f, 44.0f)});
        EXPECT_EQ(Parametro(caza, {"TiempoParaAtaque", 5.0f}), 0);
        // The four troops are alike, so twice the power of one is reached by two of them, and the
        // other two wait for the second launch 75 steps later.
        EXPECT_EQ(Parametro(caza, {"PotenciaAtaque", float(2 * PotenciaTropa(primera))}), 0);
        // The first step is taken apart from the other 599 so that the first launch can be checked
        // before further launches or fighting change the number of attacks.
        Pasos(caza, 1);
        EXPECT_EQ(caza->DarAtaques().DarNumElementos(), 1) << "the first half of the pool left";
        Pasos(caza, 599);
        const std::string ruta = prueba::RutaTemporal("determinismo_caza", "huella.sav");
        CContextoSerializacion contexto;
        EXPECT_EQ(prueba::Pasar(ruta, true,
                                [&](CArchivo* a) {
                                    // The world is written first and the tactic after it with the
                                    // same context, to which the brain is added in between. The
                                    // results are joined with OR, so an error in one part is not
                                    // hidden by a later success.
                                    int resultado = mundo.Serializar(a, &contexto);
                                    contexto.PonerCerebroIA(cerebro);
                                    resultado |= caza->Serialize(a, &contexto);
                                    // The seed is copied into a signed local because the archive
                                    // takes the address of a 32-bit signed integer. Saving it
                                    // catches runs that drew a different number of random values
                                    // yet ended in the same positions.
                                    int32_t semilla = static_cast<int32_t>(DarSemillaAleatorio());
                                    return resultado | a->SerializarEntero32(&semilla);
                                }),
                  0);
        std::vector<uint8_t> bytes = prueba::Leer(ruta);
        std::remove(ruta.c_str());
        return bytes;
    }
};

TEST_F(DeterminismoCazaTest, AHuntStepsToTheSameBytesWhateverTheProcessGeneratorHolds) {
    const std::vector<uint8_t> primera = Caza600(1);
    // Each run adds its troops to the fixture's world, so it has to start from a rebuilt one;
    // otherwise the second would hold the troops of both.
    Reiniciar();
    const std::vector<uint8_t> segunda = Caza600(1);
    Reiniciar();
    const std::vector<uint8_t> otraSemilla = Caza600(987654);
    // Guards the comparisons below, since two empty records would also be equal. The first
    // comparison shows that the hunt repeats itself with the same seed, the second that the
    // process generator has no influence on the game's state.
    ASSERT_GT(primera.size(), 100u);
    EXPECT_EQ(primera, segunda);
    EXPECT_EQ(primera, otraSemilla);
}
