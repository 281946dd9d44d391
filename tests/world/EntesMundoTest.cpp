// What entities are to each other: the soldiers' factory by class code, the entity seen as the
// class its type code names, and which entities movement steers around.
#include <memory>

#include <gtest/gtest.h>

#include "defs/DefEstructura.h"
#include "defs/DefUnidad.h"
#include "structures/Estructura.h"
#include "troops/Critter.h"
#include "troops/FabricaUnidades.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Soldiers, critters, troops and structures are built directly and asked what they are: what the
// factory returns for a class code, what each entity can be seen as, and whether movement avoids
// it. Init ties an entity to the world and gives it the type code those views depend on, so it has
// to come before them. The world belongs to the fixture and outlives the entities, which are local
// to the tests.
class EntesMundoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(mundo.Reiniciar(), 0); }

    CMundo mundo;
};

TEST_F(EntesMundoTest, TheSoldiersFactoryMakesEmptySoldiersAndCrittersOnly) {
    // Codes without a soldier class give null, including negative and zero ones, so a caller has
    // to check the result.
    for (int32_t codigo : {-1, 0, 5, 11, 12, 15}) {
        EXPECT_EQ(CrearUnidadPorTipo(codigo), nullptr) << codigo;
    }
    // The factory returns a raw pointer that the caller owns; the smart pointer frees it even when
    // an assertion ends the test early.
    std::unique_ptr<CUnidad> soldado(CrearUnidadPorTipo(kCodigoClaseUnidad));
    ASSERT_NE(soldado, nullptr);
    // The class code is already right before Init, while the handle is still -1.
    EXPECT_EQ(soldado->DarCodigoClase(), kCodigoClaseUnidad);
    EXPECT_FALSE(soldado->EstaInicializado());
    EXPECT_EQ(soldado->DarHandle(), -1);
    std::unique_ptr<CUnidad> critter(CrearUnidadPorTipo(kCodigoClaseCritter));
    ASSERT_NE(critter, nullptr);
    EXPECT_EQ(critter->DarCodigoClase(), kCodigoClaseCritter);
    ASSERT_EQ(critter->Init(&mundo), 0);
    EXPECT_EQ(critter->DarTipo(), TIPO_CRITTER);
}

TEST_F(EntesMundoTest, AnEntityIsTakenOnlyForTheClassItsTypeCodeNames) {
    CTropa tropa;
    CUnidad soldado;
    CCritter critter;
    CEstructura estructura;
    // The four classes share a list through their common base, so the call is made on a CEnte
    // pointer.
    for (CEnte* ente : std::initializer_list<CEnte*>{&tropa, &soldado, &critter, &estructura}) {
        EXPECT_EQ(ente->ComoUnidad(), nullptr) << "before Init every entity is of the base type";
    }
    ASSERT_EQ(tropa.Init(&mundo), 0);
    ASSERT_EQ(soldado.Init(&mundo), 0);
    ASSERT_EQ(critter.Init(&mundo), 0);
    ASSERT_EQ(estructura.Init(&mundo), 0);
    EXPECT_EQ(soldado.ComoUnidad(), &soldado);
    // The factory hands critters out as CUnidad, yet this view refuses them: the type code
    // decides, not the C++ base class.
    EXPECT_EQ(critter.ComoUnidad(), nullptr);
    EXPECT_EQ(tropa.ComoUnidad(), nullptr);
    EXPECT_EQ(estructura.ComoUnidad(), nullptr);
    EXPECT_EQ(tropa.ComoTropa(), &tropa);
    EXPECT_EQ(soldado.ComoTropa(), nullptr);
    EXPECT_EQ(estructura.ComoEstructura(), &estructura);
    EXPECT_EQ(soldado.ComoEstructura(), nullptr);
}

TEST_F(EntesMundoTest, OnlyStructuresAndSoldiersOfAvoidableDefinitionsAreAvoided) {
    // The definitions are declared before the entities that point at them, so they are destroyed
    // after them. The house and the infantryman keep their default flags and stand for the cases
    // that are not avoided.
    TDefEstructura muro;
    muro.flags = FLAG_ESQUIVABLE_ESTRUCTURA;
    TDefEstructura casa;
    TDefUnidad ariete;
    ariete.flags = FLAG_ESQUIVABLE;
    TDefUnidad infante;
    CEstructura conMuro, conCasa, sinDefinicion;
    CUnidad conAriete, conInfante;
    CCritter critterAriete;
    CTropa tropa;
    ASSERT_EQ(tropa.Init(&mundo), 0);
    ASSERT_EQ(conMuro.Init(&mundo), 0);
    ASSERT_EQ(conCasa.Init(&mundo), 0);
    // Initialised but given no definition, so the query must answer false without one.
    ASSERT_EQ(sinDefinicion.Init(&mundo), 0);
    ASSERT_EQ(conAriete.Init(&mundo), 0);
    ASSERT_EQ(conInfante.Init(&mundo), 0);
    ASSERT_EQ(critterAriete.Init(&mundo), 0);
    conMuro.PonerDefinicion(&muro);
    conCasa.PonerDefinicion(&casa);
    conAriete.PonerDefUnidad(&ariete);
    conInfante.PonerDefUnidad(&infante);
    // Shares the avoidable definition of conAriete, so the different answers in the table come
    // from the entity's type, not from the flag.
    critterAriete.PonerDefUnidad(&ariete);
    struct Caso {
        const CEnte* ente;
        bool esquivable;
    };
    const Caso casos[] = {
        {&conMuro, true},     {&conCasa, false},        {&sinDefinicion, false},
        {&conAriete, true},   {&conInfante, false},     {&critterAriete, false},
        {&tropa, false},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(caso.ente->EsEsquivable(), caso.esquivable);
    }
}

}  // namespace
