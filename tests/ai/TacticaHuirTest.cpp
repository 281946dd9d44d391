// The flight to a script zone: the run with the never-fighting attitude, when it counts as done,
// its save record and the script creator's messages.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/groups/AccionBatallon.h"
#include "ai/groups/Batallon.h"
#include "ai/tactics/CreacionTacticas.h"
#include "ai/tactics/CreadoresTacticas.h"
#include "ai/tactics/TacticaHuir.h"
#include "tests/ai/BatallonPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"
#include "world/ListaZonas.h"
#include "world/Zona.h"

namespace {

// Checks the flight tactic from setup to its end on the fixture's test world. The helpers add a
// rectangular zone and start a flight of given troops to it, then the tests step that flight and
// read its state and its list of troops inside. Two ways of finishing are covered: the whole group
// stands in the zone, or the group's move ends first. The last tests put the tactic through a save
// record and through the script creator, whose answer depends on the zones the world holds.
class TacticaHuirTest : public BatallonPrueba {
protected:
    void TearDown() override {
        // The tactic was set up with the base fixture's world, side and brain, so it is destroyed
        // before the base class tears down.
        huida.reset();
        BatallonPrueba::TearDown();
    }

    CZona* Zona(float x0, float z0, float x1, float z1, const char* nombre = "Refugio") {
        TEntradaZona* entrada = nullptr;
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; the null
        // check below does the early exit instead.
        EXPECT_EQ(mundo.DarListaZonas().AnyadirZonaRectangulo(
                      CrearVector2D(x0, z0), CrearVector2D(x1, z1), false, &entrada),
                  0);
        if (!entrada) {
            return nullptr;
        }
        PonerNombre(entrada->zona, nombre);
        return entrada->zona;
    }
    // A started flight of the troops to the zone.
    CTacticaHuir* Huida(CZona* zona, std::initializer_list<CTropa*> tropas) {
        // A second call destroys the flight made before, so a pointer returned earlier must not be
        // used after it.
        huida = std::make_unique<CTacticaHuir>();
        EXPECT_EQ(huida->Init(&mundo, roma, cerebro, zona), 0);
        for (CTropa* tropa : tropas) {
            huida->AddTropa(tropa->DarHandle(), nullptr);
        }
        EXPECT_TRUE(huida->Start());
        return huida.get();
    }

    std::unique_ptr<CTacticaHuir> huida;
};

TEST_F(TacticaHuirTest, InitNeedsEveryArgument) {
    CZona* zona = Zona(40.0f, 40.0f, 50.0f, 50.0f);
    CTacticaHuir tactica;
    EXPECT_EQ(tactica.Init(nullptr, roma, cerebro, zona), 1);
    EXPECT_EQ(tactica.Init(&mundo, nullptr, cerebro, zona), 1);
    EXPECT_EQ(tactica.Init(&mundo, roma, nullptr, zona), 1);
    EXPECT_EQ(tactica.Init(&mundo, roma, cerebro, nullptr), 1);
    // The refused calls leave no group behind, and the same object can still be initialised
    // afterwards.
    EXPECT_EQ(tactica.DarBatallon(), nullptr);
    EXPECT_EQ(tactica.Init(&mundo, roma, cerebro, zona), 0);
    EXPECT_NE(tactica.DarBatallon(), nullptr);
    EXPECT_EQ(tactica.DarZona(), zona);
    EXPECT_FALSE(tactica.GetFlag("Huir"));
}

TEST_F(TacticaHuirTest, AGroupAlreadyInsideFinishesOnItsFirstStep) {
    CTropa* tropa = Romana(45.0f, 45.0f);
    CTacticaHuir* t = Huida(Zona(30.0f, 30.0f, 60.0f, 60.0f), {tropa});
    EXPECT_EQ(t->DarEstado(), E_BASE_RUN);
    EXPECT_EQ(t->DarSubEstado(), E_SUB_BASE_RUN);
    Pasos(t, 1);
    EXPECT_EQ(t->DarEstado(), E_BASE_FINALIZADO);
    EXPECT_EQ(t->DarTropasDentro().DarNumElementos(), 1);
}

TEST_F(TacticaHuirTest, TheGroupRunsToTheZoneAndIsDoneWhenEveryTroopIsInside) {
    CTropa* tropa = Romana(10.0f, 10.0f);
    CZona* zona = Zona(40.0f, 40.0f, 54.0f, 54.0f);
    CTacticaHuir* t = Huida(zona, {tropa});
    EXPECT_EQ(t->DarBatallon()->DarTipoAccion(), ACCION_BATALLON_MOVER);
    Pasos(t, 1);
    EXPECT_EQ(t->DarEstado(), E_BASE_RUN);
    EXPECT_EQ(t->DarTropasDentro().DarNumElementos(), 0);
    // The limit of 2000 steps makes a flight that never arrives fail the test rather than hang it.
    ASSERT_TRUE(PasosHasta(t, [&] { return t->HaTerminado(); }, 2000));
    EXPECT_EQ(t->DarEstado(), E_BASE_FINALIZADO);
    const TVector2D posicion = tropa->DarPosicion2D();
    EXPECT_TRUE(zona->Contiene(posicion)) << posicion.x << ", " << posicion.z;
    // A finished flight steps nothing more and lists nobody inside.
    Pasos(t, 1);
    EXPECT_EQ(t->DarTropasDentro().DarNumElementos(), 0);
}

TEST_F(TacticaHuirTest, AGroupWhoseMoveEndsBeforeEverybodyIsInsideStillFinishes) {
    // A strip narrower than the formation: the move ends with soldiers' troops outside.
    CTropa* a = Romana(10.0f, 10.0f);
    CTropa* b = Romana(14.0f, 10.0f);
    // The strip is 0.5 wide in x and 20 long in z, from (40, 30) to (40.5, 50).
    CZona* zona = Zona(40.0f, 30.0f, 40.5f, 50.0f);
    CTacticaHuir* t = Huida(zona, {a, b});
    ASSERT_TRUE(PasosHasta(t, [&] { return t->HaTerminado(); }, 2000));
    EXPECT_EQ(t->DarEstado(), E_BASE_FINALIZADO);
    EXPECT_TRUE(t->DarBatallon()->HaTerminadoAccion());
    // Fewer than two inside shows that the end of the move finished the flight, not the count of
    // troops.
    EXPECT_LT(t->DarTropasDentro().DarNumElementos(), 2);
}

TEST_F(TacticaHuirTest, SaveLoadSaveIsIdenticalAndAnUnknownZoneFails) {
    CTropa* tropa = Romana(10.0f, 10.0f);
    CZona* zona = Zona(40.0f, 40.0f, 54.0f, 54.0f);
    CTacticaHuir* t = Huida(zona, {tropa});
    Pasos(t, 5);
    ComprobarIdaYVueltaTactica(t, prueba::RutaTemporal("huir", "ida"));

    const std::string ruta = prueba::RutaTemporal("huir", "zona");
    const prueba::TBytesArchivo bytes = GuardarRegistro(t, ruta);
    // The bytes were taken while the zone existed; with the zone gone from the world, the same
    // record has nothing to refer to and the load must report an error.
    mundo.DarListaZonas().Borrar(zona->DarId());
    CTacticaHuir leida;
    EXPECT_NE(CargarRegistro(&leida, ruta, bytes), 0);
    std::remove(ruta.c_str());
}

TEST_F(TacticaHuirTest, TheScriptCreatorNamesWhatIsWrong) {
    Zona(40.0f, 40.0f, 54.0f, 54.0f, "Refugio");
    struct TCaso {
        std::vector<CValorScript> argumentos;
        const char* mensaje;  // null: made
    };
    // In order: no argument, a name no zone has, a number where a name belongs, and the zone's
    // name in lower case, which still finds "Refugio". The texts are compared byte for byte,
    // accents included.
    const std::vector<TCaso> casos = {
        {{}, "La tactica 'Huir' necesita la zona por donde se va a escapar"},
        {prueba::ValoresScript({"Cueva"}), "No existe la Zona [Cueva]"},
        {prueba::ValoresScript({3.0f}), "Error al crear la táctica Huir"},
        {prueba::ValoresScript({"refugio"}), nullptr},
    };
    for (const TCaso& caso : casos) {
        char error[256] = "";
        // The creator hands over a raw pointer, so each result is owned here and freed at the end
        // of its turn.
        std::unique_ptr<CTactica> hecha(
            CrearTacticaPorNombre(cerebro, "Huir", caso.argumentos.data(),
                                  int(caso.argumentos.size()), error, sizeof error));
        if (caso.mensaje) {
            EXPECT_EQ(hecha, nullptr);
            EXPECT_STREQ(error, caso.mensaje);
        } else {
            ASSERT_NE(dynamic_cast<CTacticaHuir*>(hecha.get()), nullptr);
            EXPECT_EQ(hecha->GetTipo(), TACTICA_HUIR);
        }
    }
    std::unique_ptr<CTactica> porTipo(CrearTacticaPorTipo(TACTICA_HUIR));
    EXPECT_NE(dynamic_cast<CTacticaHuir*>(porTipo.get()), nullptr);
}

}  // namespace
