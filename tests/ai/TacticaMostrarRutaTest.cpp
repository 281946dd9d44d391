// The guide that walks a route ahead of another side's troops: waiting for them, walking while
// they keep close, turning back for them, fleeing from danger, its save record and its script
// creator.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/tactics/CreacionTacticas.h"
#include "ai/tactics/CreadoresTacticas.h"
#include "ai/tactics/TacticaMostrarRuta.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"

namespace {

// Drives one guide tactic through the shared test world: a Roman troop is put near the start of a
// three-point route and the tactic is told to lead Germania along it. The tests place, move or
// remember troops, step the tactic and then read its state, the group's current action and the
// return timer. Scans happen periodically, so a moved troop is noticed only once enough ticks have
// passed. The remaining tests send the guide through its save record and through the script
// creator, which finds the route by the name given in the set-up.
class TacticaMostrarRutaTest : public BatallonPrueba {
protected:
    // The base set-up has to run first, because the route is built with the helpers and the world
    // it prepares. The name "Sendero" is what the script creator test later looks up.
    void SetUp() override {
        BatallonPrueba::SetUp();
        ruta = RutaMision(3, {CrearVector2D(10.0f, 32.0f), CrearVector2D(30.0f, 32.0f),
                              CrearVector2D(54.0f, 32.0f)},
                          RUTA_NORMAL, "Sendero");
    }
    // The guide is destroyed before the base is torn down, since Init handed it the world, the
    // side, the brain and the route, and it must not outlive them.
    void TearDown() override {
        guia.reset();
        BatallonPrueba::TearDown();
    }

    // A guide of one legion troop at the route's start, guiding Germania; started and stepped
    // once (the scan runs on the first step).
    CTacticaMostrarRuta* Guia(bool puedeHuir) {
        // A second call replaces the guide, so a pointer returned earlier dangles from then on.
        // The loop over the flee cases relies on this to get a fresh guide per case.
        guia = std::make_unique<CTacticaMostrarRuta>();
        // EXPECT and not ASSERT: the fatal macros return without a value, which does not compile
        // in a function that returns a pointer.
        EXPECT_EQ(guia->Init(&mundo, roma, cerebro, ruta, germania), 0);
        guia->PonerPuedeHuir(puedeHuir);
        guia->AddTropa(Romana(12.0f, 32.0f)->DarHandle(), nullptr);
        // No step has been taken at this point, so the guide is still in ST_INICIO_PENDIENTE; a
        // test makes the first step itself.
        return guia.get();
    }
    // Ticks until the guide's next scan has run.
    void HastaExplorar(CTacticaMostrarRuta* t) { Pasos(t, kPeriodoExploracionGuia); }

    // Plain pointer from the base's route helper; the fixture does not delete it.
    CRuta* ruta = nullptr;
    std::unique_ptr<CTacticaMostrarRuta> guia;
};

// Covers three separate things: the text of the state ids, the detection range with its script
// parameter, and an Init that is refused. ST_INICIO_PENDIENTE is a real state yet prints
// "Unknown", exactly like the out-of-range 6.
TEST_F(TacticaMostrarRutaTest, TheStateNamesAndTheDefaults) {
    const std::vector<std::pair<int32_t, const char*>> nombres = {
        {CTacticaMostrarRuta::ST_UNDEFINED, "ST_UNDEFINED"},   {CTacticaMostrarRuta::ST_INICIO_PENDIENTE, "Unknown"},
        {CTacticaMostrarRuta::ST_SIN_TROPAS, "ST_SIN_TROPAS"}, {CTacticaMostrarRuta::ST_ESPERANDO_APROXIMACION, "ST_ESPERANDO_APROXIMACION"},
        {CTacticaMostrarRuta::ST_EN_MOVIMIENTO, "ST_EN_MOVIMIENTO"}, {CTacticaMostrarRuta::HUYENDO, "HUYENDO"}, {6, "Unknown"}};
    for (const auto& [estado, nombre] : nombres) {
        EXPECT_STREQ(NombreEstadoMostrarRuta(estado), nombre) << estado;
    }
    CTacticaMostrarRuta* t = Guia(true);
    EXPECT_EQ(t->DarEstadoGuia(), CTacticaMostrarRuta::ST_INICIO_PENDIENTE);
    // The range is kept squared, so it can be compared with a squared distance: 15 cells give 225,
    // and the 10 set below gives 100.
    EXPECT_FLOAT_EQ(t->DarRangoDeteccion(), 225.0f);
    // The guide was made with fleeing allowed, and still the query by this name answers false:
    // GetFlag does not expose the setting.
    EXPECT_FALSE(t->GetFlag("PuedeHuir"));
    char mensaje[64] = "";
    const auto rango = prueba::ValoresScript({"rangodetecciontropas", 10.0f});
    // The count 2 covers the name and its value.
    EXPECT_EQ(t->SetParam(rango.data(), 2, mensaje, sizeof mensaje), 0);
    EXPECT_FLOAT_EQ(t->DarRangoDeteccion(), 100.0f);
    // The waiting range is a separate parameter; setting it to 3 must leave the detection range at
    // 100.
    const auto otro = prueba::ValoresScript({"RangoEsperaTropas", 3.0f});
    EXPECT_EQ(t->SetParam(otro.data(), 2, mensaje, sizeof mensaje), 0);
    EXPECT_FLOAT_EQ(t->DarRangoDeteccion(), 100.0f);

    // A null route makes Init return 1 before there is a group, so DarBatallon stays null and a
    // caller has to check the result first.
    CTacticaMostrarRuta sinRuta;
    EXPECT_EQ(sinRuta.Init(&mundo, roma, cerebro, nullptr, germania), 1);
    EXPECT_EQ(sinRuta.DarBatallon(), nullptr);
}

// Init alone succeeds without troops; the lack of members shows up on the first step. The Guia
// helper is not used because it adds a troop.
TEST_F(TacticaMostrarRutaTest, AGuideWithoutMembersAbortsOnItsNextStep) {
    guia = std::make_unique<CTacticaMostrarRuta>();
    ASSERT_EQ(guia->Init(&mundo, roma, cerebro, ruta, germania), 0);
    Pasos(guia.get(), 1);
    EXPECT_EQ(guia->DarEstado(), E_BASE_ABORTADO);
}

TEST_F(TacticaMostrarRutaTest, ItWaitsForTroopsInDetectionRangeAndWalksOnceOneIsWithinWaitingRange) {
    CTacticaMostrarRuta* t = Guia(false);
    Pasos(t, 1);
    EXPECT_EQ(t->DarEstadoGuia(), CTacticaMostrarRuta::ST_SIN_TROPAS);
    EXPECT_TRUE(t->DarDireccion()) << "most of the route lies ahead of the start";
    // 12 cells away: detected (15) but beyond the waiting range (9).
    CTropa* guiada = Germana(12.0f, 44.0f);
    // The troop was created after the first scan, so the guide cannot know of it until the next
    // one.
    HastaExplorar(t);
    EXPECT_EQ(t->DarTropasCerca().DarNumElementos(), 1);
    EXPECT_EQ(t->DarEstadoGuia(), CTacticaMostrarRuta::ST_ESPERANDO_APROXIMACION);
    EXPECT_NE(t->DarBatallon()->DarTipoAccion(), ACCION_BATALLON_SEGUIR_RUTA);
    // Now 6 cells from the guide (38 - 32), inside the waiting range of 9. The ground position is
    // x and z; the middle coordinate is the height.
    guiada->PonerPosicion(CrearVector3(12.0f, 0.0f, 38.0f), true, -1, false);
    HastaExplorar(t);
    EXPECT_EQ(t->DarEstadoGuia(), CTacticaMostrarRuta::ST_EN_MOVIMIENTO);
    EXPECT_EQ(t->DarBatallon()->DarTipoAccion(), ACCION_BATALLON_SEGUIR_RUTA);
}

// The enemy exists only as an entry in the brain's memory; no Germanic troop is placed. At 28
// cells (60 - 32) it lies far beyond the 15-cell detection range, so that range does not limit
// what counts as danger here.
TEST_F(TacticaMostrarRutaTest, ARememberedEnemyMakesTheGuideFleeOnlyWhenItMay) {
    TInfoTropaVista enemigo;
    enemigo.id = 999;
    enemigo.potencia = 100;
    enemigo.posicion = CrearVector2D(12.0f, 60.0f);  // 28 cells from the guide
    struct TCaso {
        bool puedeHuir;
        bool estatua;
        int32_t estado;
        // -1 means that the group's action is not checked for the case.
        int32_t accion;
    };
    // Without permission the memory is ignored. With it the state is HUYENDO, and the statue
    // option decides how the group behaves: skirmishing when off, standing and waiting when on.
    const std::vector<TCaso> casos = {
        {false, false, CTacticaMostrarRuta::ST_SIN_TROPAS, -1},
        {true, false, CTacticaMostrarRuta::HUYENDO, ACCION_BATALLON_ESCARAMUZA},
        {true, true, CTacticaMostrarRuta::HUYENDO, ACCION_BATALLON_ESPERAR},
    };
    for (const TCaso& caso : casos) {
        CTacticaMostrarRuta* t = Guia(caso.puedeHuir);
        t->PonerHacerLaEstatua(caso.estatua);
        // Update is called directly, so the world does not tick. The first call takes the guide
        // out of its pending start before the enemy is added.
        t->Update();
        ASSERT_EQ(t->DarEstadoGuia(), CTacticaMostrarRuta::ST_SIN_TROPAS);
        cerebro->DarMemoria()->DarTropasVistas().push_back(enemigo);
        // The change is expected on this very Update, with no wait for a scan period.
        t->Update();
        EXPECT_EQ(t->DarEstadoGuia(), caso.estado) << caso.puedeHuir << caso.estatua;
        if (caso.accion >= 0) {
            EXPECT_EQ(t->DarBatallon()->DarTipoAccion(), caso.accion);
        }
        if (caso.estatua) {
            EXPECT_EQ(t->DarBatallon()->DarActitud(), E_ACTITUD_INAPELABLE);
        }
        // Emptying the memory ends the flight, and it is also needed for the next case, which
        // shares this brain and must start without a known enemy.
        cerebro->DarMemoria()->DarTropasVistas().clear();
        t->Update();
        EXPECT_EQ(t->DarEstadoGuia(), CTacticaMostrarRuta::ST_SIN_TROPAS) << "the danger gone";
    }
}

TEST_F(TacticaMostrarRutaTest, LostWhileWalkingItTurnsBackOnlyAfterTheReturnTimer) {
    CTacticaMostrarRuta* t = Guia(false);
    Pasos(t, 1);
    CTropa* guiada = Germana(12.0f, 38.0f);
    HastaExplorar(t);
    ASSERT_EQ(t->DarEstadoGuia(), CTacticaMostrarRuta::ST_EN_MOVIMIENTO);
    // The guided troops fall away: the next scan finds nobody and the guide turns back at once
    // (it walks towards the route's end, not with the direction option clear).
    guiada->PonerPosicion(CrearVector3(12.0f, 0.0f, 60.0f), true, -1, false);
    ASSERT_TRUE(PasosHasta(t, [&] { return t->EstaVolviendo(); }, kPeriodoExploracionGuia));
    // The timer has to be read right at the turn, while it still holds its full value; it then
    // loses one per step, which is why one step less than the full time leaves exactly 1.
    EXPECT_EQ(t->DarTiempoRetorno(), kTiempoRetornoGuia);
    // Walking back (direction option clear) and unfinished: no new turn after the timer.
    Pasos(t, kTiempoRetornoGuia - 1);
    EXPECT_EQ(t->DarTiempoRetorno(), 1);
    Pasos(t, 1);
    EXPECT_EQ(t->DarTiempoRetorno(), 0);
    EXPECT_TRUE(t->EstaVolviendo());
    // Walking back is not a state of its own: the guide stays in ST_EN_MOVIMIENTO and
    // EstaVolviendo tells the two directions apart.
    EXPECT_EQ(t->DarEstadoGuia(), CTacticaMostrarRuta::ST_EN_MOVIMIENTO);
    // Found again: the guide stops and waits for them to come near.
    guiada->PonerPosicion(CrearVector3(20.0f, 0.0f, 40.0f), true, -1, false);
    ASSERT_TRUE(PasosHasta(t, [&] { return t->DarEstadoGuia() != CTacticaMostrarRuta::ST_EN_MOVIMIENTO; },
                           2 * kPeriodoExploracionGuia));
    // Being found while walking back does not turn the guide round again directly; it goes through
    // the waiting state first, which also clears EstaVolviendo.
    EXPECT_EQ(t->DarEstadoGuia(), CTacticaMostrarRuta::ST_ESPERANDO_APROXIMACION);
    EXPECT_FALSE(t->EstaVolviendo());
}

TEST_F(TacticaMostrarRutaTest, SaveLoadSaveIsIdenticalAndAnUnknownGuidedSideFails) {
    CTacticaMostrarRuta* t = Guia(false);
    Pasos(t, 1);
    Germana(12.0f, 38.0f);
    HastaExplorar(t);
    // A few steps more, so that the record is taken in the middle of a walk and not at rest.
    Pasos(t, 3);
    ComprobarIdaYVueltaTactica(t, prueba::RutaTemporal("mostrar_ruta", "ida"));

    // This local path hides the fixture's route of the same name until the end of the test.
    const std::string ruta = prueba::RutaTemporal("mostrar_ruta", "danyada");
    prueba::TBytesArchivo bytes = GuardarRegistro(t, ruta);
    // The guided side's name closes the record: "Germania" becomes "Xermania".
    const std::string nombre = "Germania";
    const auto it = std::search(bytes.begin(), bytes.end(), nombre.begin(), nombre.end());
    // Must stop the test when the name is not found, as writing through the end iterator would be
    // undefined. Replacing one letter keeps the length, so the record stays well formed and fails
    // on the unknown side.
    ASSERT_NE(it, bytes.end());
    *it = 'X';
    CTacticaMostrarRuta leida;
    EXPECT_NE(CargarRegistro(&leida, ruta, bytes), 0);
    // Second kind of damage: a record cut in half. It is read into a fresh object, so nothing left
    // by the failed load above can affect the result.
    bytes.resize(bytes.size() / 2);
    CTacticaMostrarRuta corta;
    EXPECT_NE(CargarRegistro(&corta, ruta, bytes), 0);
    std::remove(ruta.c_str());
}

TEST_F(TacticaMostrarRutaTest, TheScriptCreatorChecksTheRouteAndTheSide) {
    struct TCaso {
        std::vector<CValorScript> argumentos;
        const char* mensaje;  // "" : null without a message; null: made
    };
    // The table fixes the order of the checks. No arguments give null without a message. A missing
    // second argument is reported like one of the wrong type. With both names unknown ("Atajo",
    // "Vandalos") the message is about the side, so the side is looked up before the route.
    const std::vector<TCaso> casos = {
        {{}, ""},
        {prueba::ValoresScript({"Sendero"}), "El parámetro [1] no es de tipo cadena"},
        {prueba::ValoresScript({"Atajo", "Germania"}), "La ruta [Atajo] no existe"},
        {prueba::ValoresScript({3.0f, "Germania"}), "El parámetro [0] no es de tipo cadena"},
        {prueba::ValoresScript({"Atajo", "Vandalos"}), "La civilizacion [Vandalos] no existe"},
        {prueba::ValoresScript({"Sendero", 2.0f}), "El parámetro [1] no es de tipo cadena"},
        {prueba::ValoresScript({"Sendero", "Germania"}), nullptr},
    };
    for (const TCaso& caso : casos) {
        // Cleared for each case, so the empty text expected without arguments cannot be a
        // leftover.
        char error[256] = "";
        std::unique_ptr<CTactica> hecha(
            CrearTacticaPorNombre(cerebro, "tacticamostrarruta", caso.argumentos.data(),
                                  int(caso.argumentos.size()), error, sizeof error));
        if (caso.mensaje) {
            EXPECT_EQ(hecha, nullptr);
            EXPECT_STREQ(error, caso.mensaje);
        } else {
            // The cast proves the concrete class; being active shows that the creator has already
            // run Init on it.
            ASSERT_NE(dynamic_cast<CTacticaMostrarRuta*>(hecha.get()), nullptr);
            EXPECT_TRUE(hecha->EstaActiva());
        }
    }
}

}  // namespace
