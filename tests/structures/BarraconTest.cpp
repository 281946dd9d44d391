// The barracks: the generator's population for values left out, the owner's list of held
// structures, training and regeneration with nobody inside, who commands it, the mission
// reader's barracks and the save.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/LectorDatos.h"
#include "defs/DefPueblo.h"
#include "structures/Barracon.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/structures/GuardadoEstructuraPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "troops/Tropa.h"
#include "world/IModoJuego.h"

namespace {

// A game mode that answers only the debug flags, which a test changes through its public field; it
// has no camera or interface, so both come back null.
class CModoBarracon : public IModoJuego {
public:
    uint32_t DarFlagsDepuracion() const override { return depuracion; }
    ICamara* DarCamara() override { return nullptr; }
    IInterfazJuego* DarInterfaz() override { return nullptr; }
    void ReiniciarTemporizacion() override {}

    uint32_t depuracion = 0;
};

// Every test starts from two civilizations, a barracks definition CUARTEL and a generator
// CAMPAMENTO with 40 inhabitants, a maximum of 60 and a regeneration of 3. The three figures
// differ, so a test can tell which of them was filled in.
class BarraconTest : public prueba::EstructurasPrueba {
protected:
    void SetUp() override {
        // The base set-up goes first because it starts the definitions afresh; CUARTEL and
        // CAMPAMENTO are added to what it leaves.
        EstructurasPrueba::SetUp();
        Definicion("CUARTEL", 1000, 0, "", "BARRACON");
        auto* generador = CrearDefinicion<TDefPueblo>();
        CopiarTextoCortado(generador->tipo, sizeof generador->tipo, "CAMPAMENTO");
        generador->habitantes = 40;
        generador->maxHabitantes = 60;
        generador->velRegeneracion = 3;
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the generator.
        ASSERT_NE(DarListaDefPueblos()->Anyadir(generador), nullptr);
        // The order of the civilizations matters: the mission test writes GALIA in its text and
        // expects the one at index 1.
        roma = mundo.DarCivilizaciones()[0];
        galia = mundo.DarCivilizaciones()[1];
        mundo.PonerModoJuego(&modo);
    }
    void TearDown() override {
        // Most tests write no file; removing a missing one just returns an error, which is
        // ignored.
        std::remove(ruta.c_str());
        EstructurasPrueba::TearDown();
        // The world holds a pointer to a member of this fixture, which is destroyed before
        // anything in the base class. It is cleared after the base teardown, so the mode is still
        // there while that runs.
        mundo.PonerModoJuego(nullptr);
    }

    // A barracks at (10, 10) on the map's lists.
    CBarracon* Barracon(CCivilizacion* duenyo, int32_t habitantes, int32_t maximo,
                        int32_t regeneracion, const char* generador = "CAMPAMENTO") {
        // No test deletes the barracks it gets; it is handed over to the map's list below.
        auto* barracon = new CBarracon;
        // EXPECT and not ASSERT, since a fatal assertion needs a function returning void. Init
        // gives 0 when it succeeds.
        EXPECT_EQ(barracon->Init(CrearVector3(10.0f, 0.0f, 10.0f), 0.0f, "CUARTEL", "cuartel",
                                 &mundo, duenyo, habitantes, maximo, regeneracion, generador),
                  0);
        EXPECT_GT(mundo.DarMapa().AnyadirBarracon(barracon), 0);
        return barracon;
    }
    // Copies the ids from head to tail, so comparisons check the order of the owner's list as well
    // as its contents.
    static std::vector<int32_t> Lista(const CCivilizacion* civilizacion) {
        std::vector<int32_t> ids;
        for (auto* nodo = civilizacion->DarPueblos().DarCabeza(); nodo; nodo = nodo->siguiente) {
            ids.push_back(nodo->elemento);
        }
        return ids;
    }
    // Each call to Actualizar is one tick, so n is a time in ticks and not in seconds.
    static void Pasos(CEstructura* estructura, int n) {
        for (int i = 0; i < n; i++) {
            estructura->Actualizar();
        }
    }

    CDefinicionesTropaPrueba formaciones;  // before SetUp, which starts the definitions afresh
    CModoBarracon modo;
    CCivilizacion* roma = nullptr;
    CCivilizacion* galia = nullptr;
    std::string ruta = prueba::RutaTemporal("barracon", "guardado.sav");
};

// Each value is filled by itself: with 5, -1 and 7 given, only the maximum is taken from the
// generator, which gives 5, 60 and 7. The first case names the generator in lower case, so the
// name has to match whatever its case.
TEST_F(BarraconTest, ValuesGivenAsMinusOneAreTheGeneratorsWhenItNamesOne) {
    struct Caso {
        const char* nombre;
        // In the same order as the expected values.
        int32_t dados[3];
        const char* generador;
        int32_t esperados[3];  // inhabitants, maximum, regeneration
    } casos[] = {
        {"all left out", {-1, -1, -1}, "campamento", {40, 60, 3}},
        {"those given stay", {5, -1, 7}, "CAMPAMENTO", {5, 60, 7}},
        {"an unknown generator leaves -1", {-1, 9, -1}, "NINGUNO", {-1, 9, -1}},
        {"no generator leaves -1", {-1, -1, -1}, nullptr, {-1, -1, -1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CBarracon* barracon = Barracon(roma, c.dados[0], c.dados[1], c.dados[2], c.generador);
        EXPECT_EQ(barracon->DarHabitantes(), c.esperados[0]);
        EXPECT_EQ(barracon->DarMaxHabitantes(), c.esperados[1]);
        EXPECT_EQ(barracon->DarRegeneracion(), c.esperados[2]);
        EXPECT_EQ(barracon->DarTipoEstructura(), BARRACON);
        EXPECT_EQ(barracon->DarCivilizacion(), roma);
    }
}

// The owner can change in four ways here: to the same one, to another, back again and to nobody.
// After each, both the recorded owner and the lists must agree.
TEST_F(BarraconTest, ANewOwnerGetsTheIdAtTheEndOfItsListAndTheOldOneLosesIt) {
    CBarracon* barracon = Barracon(roma, 10, 10, 1);
    const int32_t id = barracon->DarHandle();
    EXPECT_TRUE(Lista(roma).empty()) << "the mission's owner is only recorded";
    barracon->PonerCivilizacion(roma);
    EXPECT_TRUE(Lista(roma).empty()) << "its own owner changes nothing";

    // A number already in the list shows that the barracks's id is added behind it and does not
    // replace it.
    ASSERT_TRUE(galia->AnyadirPueblo(77));
    // Roma's list never held the id, so this change must also cope with an old owner that has
    // nothing to remove.
    barracon->PonerCivilizacion(galia);
    EXPECT_EQ(barracon->DarCivilizacion(), galia);
    EXPECT_EQ(Lista(galia), (std::vector<int32_t>{77, id}));

    ASSERT_TRUE(roma->AnyadirPueblo(5));
    barracon->PonerCivilizacion(roma);
    // Only the barracks's own id leaves the list; 77 stays.
    EXPECT_EQ(Lista(galia), std::vector<int32_t>{77});
    EXPECT_EQ(Lista(roma), (std::vector<int32_t>{5, id}));

    // Null means nobody: the id is taken out of Roma's list, the 5 stays, and the owner id becomes
    // -1.
    barracon->PonerCivilizacion(nullptr);
    EXPECT_EQ(barracon->DarCivilizacion(), nullptr);
    EXPECT_EQ(barracon->DarIdDuenyo(), -1);
    EXPECT_EQ(Lista(roma), std::vector<int32_t>{5});
}

TEST_F(BarraconTest, AnOwnerIdThatNamesNoCivilizationGivesNoOwner) {
    CBarracon* barracon = Barracon(roma, 10, 10, 1);
    // The barracks knows its owner by index, so moving Roma to 9 leaves the recorded id pointing
    // at no civilization.
    roma->PonerIndice(9);
    EXPECT_EQ(barracon->DarCivilizacion(), nullptr);
    // The old owner cannot be found now, and the new one must still get the id.
    barracon->PonerCivilizacion(galia);
    EXPECT_EQ(Lista(galia), std::vector<int32_t>{barracon->DarHandle()});
}

TEST_F(BarraconTest, ItTrainsAndRegeneratesOnEveryTickWithNobodyInside) {
    TDefUnidad* legionario =
        CDefinicionesTropaPrueba::Unidad("LEGIONARIO", "INFANTERIA_LIGERA", -1, "CUADRO");
    legionario->incrementoEntrenamiento = 4;
    legionario->costeEntrenamiento = 2.0f;
    ASSERT_EQ(mundo.PrepararCaminos(), 0);
    CBarracon* barracon = Barracon(roma, 10, 20, 1);
    const TVector3 salida = CrearVector3(4.0f, 0.0f, 0.0f);
    barracon->PonerPuntoSalida(&salida);
    // The condition for all that follows: no troop is inside, so neither regeneration nor training
    // can owe anything to one.
    ASSERT_EQ(barracon->DarTropasDentro().DarNumElementos(), 0);

    // One inhabitant comes back once more than a second has passed since the last.
    Pasos(barracon, 2 * kTicksPorSegundo);
    // The wait has to exceed a second, so two seconds of ticks have room for one return and not
    // two: 10 becomes 11.
    EXPECT_EQ(barracon->DarHabitantes(), 11);

    ASSERT_EQ(barracon->EncolarEntrenamiento("LEGIONARIO", nullptr), 0);
    const int tropasAntes = roma->DarTropas().DarNumElementos();
    Pasos(barracon, 4 * 31 + 1);
    // 4 * 31 + 1 = 125 ticks must be enough for the entry to finish and leave the queue.
    EXPECT_EQ(barracon->DarCola().DarNumElementos(), 0);
    ASSERT_EQ(roma->DarTropas().DarNumElementos(), tropasAntes + 1);
    // Here DarCola is the tail of the troop list, where the newest troop is, not a training queue.
    // Its four soldiers match the training increment of 4 set above.
    EXPECT_EQ(roma->DarTropas().DarCola()->elemento->DarUnidades().DarNumElementos(), 4);
}

// Nobody is put inside any of the three, so a true answer from TieneTropasDentro comes from who
// commands the barracks. The debug switch needs both bits: DEPURACION_VER_OCULTAS alone changes
// nothing, while the two together open even the barracks without an owner.
TEST_F(BarraconTest, TheLocalPlayerCommandsItsOwnOrAnyByTheDebugSwitch) {
    CBarracon* propio = Barracon(roma, 10, 10, 1);
    CBarracon* ajeno = Barracon(galia, 10, 10, 1);
    CBarracon* deNadie = Barracon(nullptr, 10, 10, 1);
    roma->PonerLocal(true);
    const struct {
        const char* nombre;
        uint32_t depuracion;
        bool propio, ajeno, deNadie;
    } casos[] = {
        {"no debug", 0, true, false, false},
        {"the switch without the debug bit", DEPURACION_VER_OCULTAS, true, false, false},
        {"the debug switch", DEPURACION_ACTIVA | DEPURACION_VER_OCULTAS, true, true, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The world already holds this mode, so the new flags count from the next question on.
        modo.depuracion = c.depuracion;
        EXPECT_EQ(propio->TieneTropasDentro(), c.propio);
        EXPECT_EQ(ajeno->TieneTropasDentro(), c.ajeno);
        EXPECT_EQ(deNadie->TieneTropasDentro(), c.deNadie);
    }
}

TEST_F(BarraconTest, TheMissionReaderGivesTheBlocksOwnerPopulationAndGenerator) {
    // The block gives only the inhabitants. The 25 must win over the generator's 40, while the
    // maximum and the regeneration are left out and must come from it as 60 and 3.
    prueba::Escribir(ruta, std::string("{\n*ESTRUCTURA { *DEFINICION CUARTEL *POSICION 12.5 0 12.5 "
                                       "*CIVILIZACION_ESTR GALIA *GENERADOR CAMPAMENTO "
                                       "*HABITANTES 25 }\n}\n"));
    CLectorDatos lector;
    ASSERT_EQ(lector.Abrir(ruta.c_str(), false), 0);
    ASSERT_EQ(mundo.LeerMision(&lector), 0);
    lector.Cerrar(false);
    // Fatal, because the next line takes the first element of the list.
    ASSERT_EQ(mundo.DarMapa().DarBarracones().DarNumElementos(), 1);
    auto* barracon = static_cast<CBarracon*>(mundo.DarMapa().DarBarracones()[0]);
    EXPECT_EQ(barracon->DarCivilizacion(), galia);
    EXPECT_EQ(barracon->DarHabitantes(), 25);
    EXPECT_EQ(barracon->DarMaxHabitantes(), 60);
    EXPECT_EQ(barracon->DarRegeneracion(), 3);
}

TEST_F(BarraconTest, SaveLoadSaveIsIdenticalAndKeepsTheOwner) {
    CBarracon* barracon = Barracon(galia, 12, 30, 2);
    // A few ticks first, so that the save is of a barracks that has been running and not one just
    // initialized.
    Pasos(barracon, 3);
    ASSERT_EQ(prueba::PasarEstructura(ruta, &mundo, barracon, true), 0);
    // Kept in memory because the second save goes to the same path.
    const prueba::TBytesArchivo escrito = prueba::Leer(ruta);
    std::unique_ptr<CEstructura> cargada =
        prueba::CargarEstructura(ruta, &mundo, kCodigoClaseBarracon, escrito);
    ASSERT_NE(cargada, nullptr);
    EXPECT_EQ(cargada->DarCivilizacion(), galia);
    EXPECT_EQ(cargada->DarTipoEstructura(), BARRACON);
    ASSERT_EQ(prueba::PasarEstructura(ruta, &mundo, cargada.get(), true), 0);
    // Comparing whole files also covers fields that have no check of their own here.
    EXPECT_EQ(prueba::Leer(ruta), escrito);
    // A file cut before the owner is an error, not a barracks without one.
    prueba::TBytesArchivo cortado(escrito.begin(), escrito.end() - 6);
    // A failed load gives null and not a half-read barracks.
    EXPECT_EQ(prueba::CargarEstructura(ruta, &mundo, kCodigoClaseBarracon, cortado), nullptr);
}

}  // namespace
