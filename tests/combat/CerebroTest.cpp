// The brain base: its life (Init, End), its tick count in a save and in the debug dump, and a
// brain deleted through the base.
#include <memory>

#include <gtest/gtest.h>

#include "base/Fichero.h"
#include "combat/Cerebro.h"
#include "combat/FabricaComportamientos.h"
#include "tests/combat/MundoCombate.h"
#include "troops/CerebroTropa.h"

namespace {

using prueba::MundoCombate;

// Drives a CCerebroTropa made on the fixture's troop through Init, ticks, End and two storage
// paths: the game archive through Serializar and the debug dump through GuardarFichero and
// CargarFichero. The tick count is the state followed through both paths, and a brain that was
// only loaded must come out initialised without Init.
class CerebroTest : public MundoCombate {};

TEST_F(CerebroTest, InitLeavesNoTicksAndInitialisedAndEndMayRunTwice) {
    CCerebroTropa cerebro;
    EXPECT_FALSE(cerebro.EstaInicializado());
    ASSERT_EQ(cerebro.Init(tropa), 0);
    EXPECT_TRUE(cerebro.EstaInicializado());
    EXPECT_EQ(cerebro.DarTicks(), 0);
    cerebro.Actualizar();
    cerebro.Actualizar();
    EXPECT_EQ(cerebro.DarTicks(), 2);
    // Init runs again with no End in between: it succeeds and takes the count from 2 back to 0.
    ASSERT_EQ(cerebro.Init(tropa), 0);
    EXPECT_EQ(cerebro.DarTicks(), 0);

    // The qualified call runs the base's End, past any override: true the first time, false once
    // there is nothing left to end.
    EXPECT_TRUE(cerebro.CCerebro::End());
    EXPECT_FALSE(cerebro.CCerebro::End());
    EXPECT_FALSE(cerebro.EstaInicializado());
}

TEST_F(CerebroTest, ASaveOfItsTicksLoadsInitialisedWithThem) {
    CCerebroTropa guardado;
    ASSERT_EQ(guardado.Init(tropa), 0);
    for (int i = 0; i < 41; i++) {
        guardado.Actualizar();
    }
    ASSERT_EQ(Pasar(&guardado, true), 0);
    // Kept before the second save below, which is compared with it byte for byte.
    const prueba::TBytesArchivo bytes = Bytes();

    CCerebroTropa cargado;
    ASSERT_EQ(Pasar(&cargado, false), 0);
    EXPECT_TRUE(cargado.EstaInicializado());
    EXPECT_EQ(cargado.DarTicks(), 41);
    ASSERT_EQ(Pasar(&cargado, true), 0);
    EXPECT_EQ(Bytes(), bytes);
}

TEST_F(CerebroTest, SerializingWithoutArchiveOrContextFails) {
    CCerebroTropa cerebro;
    CContextoSerializacion contexto;
    EXPECT_EQ(cerebro.Serializar(nullptr, &contexto), 1);
    // A null context needs a real archive beside it, so this call goes through a file.
    EXPECT_EQ(prueba::Pasar(ruta, true,
                            [&](CArchivo* archivo) { return cerebro.Serializar(archivo, nullptr); }),
              1);
}

TEST_F(CerebroTest, TheDebugDumpWritesAndReadsTheTickCount) {
    CCerebroTropa guardado;
    ASSERT_EQ(guardado.Init(tropa), 0);
    for (int i = 0; i < 7; i++) {
        guardado.Actualizar();
    }
    {
        // The block closes the file before its bytes are read back.
        CFichero fichero;
        ASSERT_EQ(fichero.Abrir(ruta.c_str(), FICHERO_ESCRITURA_BINARIA), 0);
        ASSERT_EQ(guardado.GuardarFichero(&fichero), 0);
    }
    // The dump is the count alone, 7 as four bytes with the lowest first.
    EXPECT_EQ(Bytes(), (prueba::TBytesArchivo{7, 0, 0, 0}));

    CCerebroTropa cargado;
    CFichero fichero;
    ASSERT_EQ(fichero.Abrir(ruta.c_str(), FICHERO_LECTURA_BINARIA), 0);
    ASSERT_EQ(cargado.CargarFichero(&fichero), 0);
    EXPECT_TRUE(cargado.EstaInicializado());
    EXPECT_EQ(cargado.DarTicks(), 7);
    EXPECT_EQ(cargado.GuardarFichero(nullptr), 1);
    EXPECT_EQ(cargado.CargarFichero(nullptr), 1);
}

TEST_F(CerebroTest, EachTroopBrainDeletedThroughTheBaseReleasesItself) {
    for (int32_t tipo : {kTipoCerebroTropa, kTipoCerebroFamiliar}) {
        std::unique_ptr<CCerebro> cerebro(CrearCerebro(tipo));
        ASSERT_NE(cerebro, nullptr);
        auto* deTropa = dynamic_cast<CCerebroTropa*>(cerebro.get());
        ASSERT_NE(deTropa, nullptr);
        ASSERT_EQ(deTropa->Init(tropa), 0);
        // The patrol gives the brain state of its own before it is deleted through the base
        // pointer.
        deTropa->IniciarPatrulla(CrearVector2D(3.0f, 4.0f), -1);
        EXPECT_EQ(cerebro->DarTipo(), tipo);
        EXPECT_EQ(deTropa->DarTipoCerebro(), tipo);
    }
}

}  // namespace
