// Critters by kind: their movement, body, brain and sound emitter, the brain factory's critter
// numbers, and the critter's saved block with its brain and flight.
#include <gtest/gtest.h>

#include "combat/FabricaComportamientos.h"
#include "movement/Movimiento.h"
#include "movement/MovimientoCritterVolador.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/bodies/FabricaCuerpos.h"
#include "tests/troops/CritterPrueba.h"
#include "troops/CerebroCritter.h"
#include "troops/CerebroTropa.h"
#include "troops/FabricaUnidades.h"
#include "movement/presentation/EmisorSonidosTropa.h"

namespace {

class CritterTest : public CritterPrueba {};

TEST_F(CritterTest, EachKindGetsTheBodyBrainAndMovementOfItsTable) {
    struct Caso {
        const char* tipo;
        int32_t cuerpo;
        int32_t cerebro;  // -1: none
        int32_t movimiento;
    };
    // GORRION is the row whose definition carries FLAG_VOLADORA, and the only one to get the
    // critter movement. ALDEANO has a body but no brain, and LOBO falls back on the plain unit
    // body and brain 7.
    const Caso casos[] = {
        {"CIERVO", 12, 1, TIPO_MOVIMIENTO_UNIDAD},
        {"ARDILLA", 0, 0, TIPO_MOVIMIENTO_UNIDAD},
        {"ALDEANO", 12, -1, TIPO_MOVIMIENTO_UNIDAD},
        {"CIERVO_MIEDOSO", 13, 2, TIPO_MOVIMIENTO_UNIDAD},
        {"GORRION", 23, 3, TIPO_MOVIMIENTO_CRITTER},
        {"PECES", 24, 4, TIPO_MOVIMIENTO_UNIDAD},
        {"LOBO", kCuerpoUnidad, 7, TIPO_MOVIMIENTO_UNIDAD},
    };
    for (const Caso& c : casos) {
        CCritter* critter = Critter(c.tipo, 5.5f, 5.5f);
        ASSERT_NE(critter->DarCuerpo(), nullptr) << c.tipo;
        EXPECT_EQ(critter->DarCuerpo()->DarTipo(), c.cuerpo) << c.tipo;
        // Absence is written as -1 because 0 is a real brain number, the squirrel's.
        EXPECT_EQ(critter->DarCerebro() ? critter->DarCerebro()->DarTipo() : -1, c.cerebro)
            << c.tipo;
        if (critter->DarCerebro()) {
            EXPECT_TRUE(critter->DarCerebro()->EstaInicializado()) << c.tipo;
        }
        ASSERT_NE(critter->DarMovimientoBase(), nullptr) << c.tipo;
        EXPECT_EQ(critter->DarMovimientoBase()->DarTipo(), c.movimiento) << c.tipo;
        EXPECT_NE(dynamic_cast<CEmisorSonidosTropa*>(critter->DarEmisor()), nullptr) << c.tipo;
        EXPECT_EQ(critter->DarComportamiento(), nullptr) << c.tipo;
        // The definitions give 40 life, yet a critter starts with 10: its life does not come from
        // the definition.
        EXPECT_EQ(critter->DarVida(), 10) << c.tipo;
    }
}

TEST_F(CritterTest, ThePlainCritterBrainOnlyCountsTicks) {
    CCritter* lobo = Critter("LOBO", 5.5f, 5.5f);
    // The seed is compared before and after, because a draw in this brain would shift the random
    // sequence for all that draws later.
    const uint32_t semilla = DarSemillaAleatorio();
    Pasos(5);
    EXPECT_EQ(lobo->DarCerebro()->DarTicks(), 5);
    EXPECT_EQ(DarSemillaAleatorio(), semilla) << "no draw";
    EXPECT_EQ(lobo->DarPosicion2D().x, 5.5f);
}

TEST_F(CritterTest, TheCritterFactoryMakesTheCritterBrainsOnly) {
    // Runs one past each end of the numbers 0 to 7. The two factories split them: 0 to 4 and 7 are
    // critter brains, 5 and 6 troop brains, and -1 and 8 give null from both.
    for (int32_t tipo = -1; tipo <= 8; tipo++) {
        CCerebro* cerebro = CrearCerebroCritter(tipo);
        const bool critter = (tipo >= 0 && tipo <= 4) || tipo == 7;
        EXPECT_EQ(cerebro != nullptr, critter) << tipo;
        if (cerebro) {
            EXPECT_EQ(cerebro->DarTipo(), tipo);
            // The factory only constructs. A brain that comes through the critter's Init is
            // initialized, as the table test checks.
            EXPECT_FALSE(cerebro->EstaInicializado());
        }
        delete cerebro;
        CCerebroTropa* tropa = CrearCerebroTropa(tipo);
        EXPECT_EQ(tropa != nullptr, tipo == 5 || tipo == 6) << tipo;
        delete tropa;
    }
    // The critter body numbers from the table test, each made by the general body factory.
    for (int32_t tipo : {0, 12, 13, 23, 24}) {
        CCuerpo* cuerpo = CrearCuerpo(tipo);
        ASSERT_NE(cuerpo, nullptr) << tipo;
        EXPECT_EQ(cuerpo->DarTipo(), tipo);
        delete cuerpo;
    }
    CMovimiento* vuelo = CrearMovimiento(TIPO_MOVIMIENTO_CRITTER);
    EXPECT_NE(dynamic_cast<CMovimientoCritterVolador*>(vuelo), nullptr);
    delete vuelo;
}

// Each kind, after some steps near a troop, saves, loads into an empty critter and saves again
// to the same bytes: the brain, the body and the flight come back by their types.
TEST_F(CritterTest, EveryKindSavesAndLoadsBackToTheSameBlock) {
    for (const char* tipo :
         {"CIERVO", "ARDILLA", "ALDEANO", "CIERVO_MIEDOSO", "GORRION", "PECES", "LOBO"}) {
        CCritter* critter = Critter(tipo, 10.5f, 10.5f);
        if (std::strcmp(tipo, "GORRION") == 0) {
            // A second sparrow 0.5 away gives the first a flock, so the saved list holds more than
            // the bird itself.
            Critter(tipo, 11.0f, 10.5f);
        }
        // The troop stands 2.5 from the critter, so that forty steps give the brains something to
        // react to before they are saved.
        Tropa(13.0f, 10.5f);
        Pasos(40);
        ASSERT_EQ(Pasar(critter, true), 0) << tipo;
        // Read into memory now, because the second save below overwrites the same path.
        const prueba::TBytesArchivo primero = prueba::Leer(ruta);

        CUnidad* leido = CrearUnidadPorTipo(kCodigoClaseCritter);
        ASSERT_EQ(Pasar(leido, false), 0) << tipo;
        if (critter->DarCerebro()) {
            ASSERT_NE(leido->DarCerebro(), nullptr) << tipo;
            EXPECT_EQ(leido->DarCerebro()->DarTipo(), critter->DarCerebro()->DarTipo());
            // The loaded brain has to point at the critter that was loaded, not at the one that
            // was saved.
            EXPECT_EQ(static_cast<CCerebroCritter*>(leido->DarCerebro())->DarCritter(), leido)
                << tipo;
        }
        EXPECT_EQ(leido->DarMovimientoBase()->DarTipo(), critter->DarMovimientoBase()->DarTipo());
        ASSERT_EQ(Pasar(leido, true), 0) << tipo;
        EXPECT_EQ(prueba::Leer(ruta), primero) << tipo;
        // The loaded critter was never added to the world's list, so the test ends and deletes it
        // itself.
        leido->End();
        delete leido;
        VaciarMundo();
    }
}

// Damaged brain blocks fail the load instead of leaving a brain with counts it cannot hold.
TEST_F(CritterTest, BrainBlocksWithImpossibleCountsFailTheLoad) {
    CCritter* ardilla = Critter("ARDILLA", 10.5f, 10.5f);
    CCritter* pajaro = Critter("GORRION", 20.5f, 20.5f);
    Critter("GORRION", 21.5f, 20.5f);
    CCritter* ciervo = Critter("CIERVO_MIEDOSO", 30.5f, 30.5f);
    // Two steps let the sparrows form their flock of two, which the offset in the third row
    // depends on. No troop is placed, so the threat lists stay empty.
    Pasos(2);
    struct Caso {
        const char* nombre;
        CCritter* critter;
        int desdeElFinal;  // -1: from the start
        int posicion;
        uint32_t valor;
    };
    // Each row overwrites four bytes of a saved brain. An empty threat list leaves its count as
    // the last 4 bytes. The flock's count sits 12 from the end: 4 for itself and 4 for each of two
    // birds, so a count of 1000 cannot fit in the 8 bytes that follow.
    const Caso casos[] = {
        {"squirrel with 51 threats", ardilla, 4, 0, 51},
        {"squirrel with a negative threat count", ardilla, 4, 0, 0xFFFFFFFFu},
        {"flock beyond the bytes left", pajaro, 12, 0, 1000},
        {"shy deer with a third threat list", ciervo, -1, 4, 2},
        {"shy deer list beyond the bytes left", ciervo, 4, 0, 1000},
    };
    for (const Caso& c : casos) {
        CCerebro* cerebro = c.critter->DarCerebro();
        ASSERT_EQ(Pasar(cerebro, true, c.critter), 0) << c.nombre;
        prueba::TBytesArchivo bytes = prueba::Leer(ruta);
        // The untouched bytes are loaded first, so the later failure can only come from the
        // overwritten value.
        CCerebro* bueno = CrearCerebroCritter(cerebro->DarTipo());
        EXPECT_EQ(Pasar(bueno, false, c.critter), 0) << c.nombre;
        delete bueno;
        const size_t en = c.desdeElFinal < 0 ? static_cast<size_t>(c.posicion)
                                             : bytes.size() - static_cast<size_t>(c.desdeElFinal);
        for (int i = 0; i < 4; i++) {
            // Written lowest byte first: 1000, or 0x3E8, becomes E8 03 00 00.
            bytes[en + i] = static_cast<uint8_t>(c.valor >> (8 * i));
        }
        prueba::Escribir(ruta, bytes);
        CCerebro* roto = CrearCerebroCritter(cerebro->DarTipo());
        EXPECT_EQ(Pasar(roto, false, c.critter), 1) << c.nombre;
        // A brain whose load failed halfway must still be fit to delete.
        delete roto;
    }
}

}  // namespace
