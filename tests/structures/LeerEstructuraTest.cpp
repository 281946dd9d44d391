// The mission file's structure blocks: the class made from the definition's kind, its owner, its
// name, its path obstacle and the messages of what it cannot make.
#include <string>

#include <gtest/gtest.h>

#include "base/LectorDatos.h"
#include "defs/DefPueblo.h"
#include "map/Obstaculo.h"
#include "structures/Andamio.h"
#include "structures/Barracon.h"
#include "structures/Guarnicion.h"
#include "structures/Pueblo.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/EscritorioPrueba.h"
#include "tests/structures/EstructurasPrueba.h"
#include "tests/world/DefinicionesTropaPrueba.h"

namespace {

// Feeds short mission texts to the world's mission reader and checks what ends up on the map: the
// structures, the names registered for them, their path obstacles and the message boxes that were
// shown. A test first makes the definitions its text refers to, then calls Leer, then looks at the
// result through Ultima, PorNombre or the map's own lists. The world lasts for the whole test, so
// a second Leer adds to what the first one left. The count Leer returns is therefore the map's
// total, not the number of blocks just read.
class LeerEstructuraTest : public prueba::EstructurasPrueba {
protected:
    void TearDown() override {
        // The result of the removal is ignored, so a test that never wrote the file ends the same
        // way.
        std::remove(ruta.c_str());
        prueba::EstructurasPrueba::TearDown();
    }
    // Reads the mission text; the number of structures on the map afterwards.
    int Leer(const std::string& texto) {
        // The outer braces are added here, so a test passes just its blocks. The path is the same
        // on each call, and the next call reads its own text alone.
        prueba::Escribir(ruta, "{\n" + texto + "}\n");
        CLectorDatos lector;
        // EXPECT is used because the fatal ASSERT macros need a function that returns void. A
        // failure is recorded and the reading goes on.
        EXPECT_EQ(lector.Abrir(ruta.c_str(), false), 0);
        EXPECT_EQ(mundo.LeerMision(&lector), 0);
        lector.Cerrar(false);
        return mundo.DarMapa().DarEstructuras().DarNumElementos();
    }
    // The last element stands for the newest structure, which holds as long as the reader appends
    // to the list. It is null on an empty map, so callers check the count from Leer before they
    // use the pointer.
    CEstructura* Ultima() {
        CVectorDinamico<CEstructura*>& lista = mundo.DarMapa().DarEstructuras();
        return lista.DarNumElementos() > 0 ? lista[lista.DarNumElementos() - 1] : nullptr;
    }
    // A village definition of that kind, with no buildings.
    static void DefinicionPueblo(const char* tipo) {
        auto* pueblo = CrearDefinicion<TDefPueblo>();
        // The size comes from sizeof, so tipo has to stay an array member. With a pointer it would
        // give the size of the pointer instead of the room for the text.
        CopiarTextoCortado(pueblo->tipo, sizeof pueblo->tipo, tipo);
        ASSERT_NE(DarListaDefPueblos()->Anyadir(pueblo), nullptr);
    }
    // Null means the name is not registered, which lets a test check for absence as well as for
    // presence.
    CEnte* PorNombre(const char* nombre) {
        CMundo::TNodoEnte* nodo = mundo.DarNombresEntes().BuscarElemento(nombre);
        return nodo ? nodo->elemento : nullptr;
    }

    std::string ruta = prueba::RutaTemporal("estructuras", "mision.mss");
    CEscritorioPrueba escritorio;
};

TEST_F(LeerEstructuraTest, APlainStructureIsPlacedNamedAndKnownToAll) {
    Definicion("CASA", 100);
    ASSERT_EQ(Leer("*ESTRUCTURA { *DEFINICION CASA *NOMBRE Granero *POSICION 10.5 0 10.5 "
                   "*ORIENTACION 6.5 }\n"
                   "*ESTRUCTURA { *DEFINICION CASA *POSICION 20.5 0 20.5 }\n"),
              2);
    CEstructura* granero = mundo.DarMapa().DarEstructuras()[0];
    EXPECT_EQ(PorNombre("Granero"), granero);
    EXPECT_STREQ(granero->DarNombreEstructura(), "Granero");
    // The text gives 6.5, which is more than pi, so one full turn is taken off: 6.5 - 6.28319 is
    // about 0.21681. The tolerance covers float rounding.
    EXPECT_NEAR(granero->DarAngulo(), 6.5f - 2.0f * 3.14159265f, 1e-5f) << "into -pi..pi";
    EXPECT_EQ(Ultima()->DarNombre(), nullptr) << "no *NOMBRE, no registered name";
    for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
        EXPECT_NE(Ultima()->DarEstadoVista(jugador) & kEstructuraVista, 0u);
    }
    // The position 20.5 lies inside cell 20, so the second structure has to have marked the cell
    // (20, 20).
    EXPECT_NE(Palabra(20, 20) & FLAG_ESTRUCTURA, 0u);
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(LeerEstructuraTest, WhatCannotBeMadeIsToldAndPassedOver) {
    Definicion("CASA", 100);
    Definicion("RARA", 100, 0, "", "MURALLA");
    // Three blocks leave one structure. An unknown definition and a definition of a kind that
    // cannot be made give nothing, while an unknown special troop costs only its message and the
    // house is still placed.
    EXPECT_EQ(Leer("*ESTRUCTURA { *DEFINICION NADA }\n"
                   "*ESTRUCTURA { *DEFINICION RARA }\n"
                   "*ESTRUCTURA { *DEFINICION CASA *TROPA_ESPECIAL DRUIDA }\n"),
              1);
    EXPECT_TRUE(escritorio.HayCaja("Estructura NADA no definida"));
    EXPECT_TRUE(escritorio.HayCaja("Estructura RARA no definida"));
    EXPECT_TRUE(escritorio.HayCaja("Unidad especial DRUIDA no definida"));
}

TEST_F(LeerEstructuraTest, OwnersComeByNameAndAnUnknownNameGivesTheFirstCivilization) {
    Definicion("BARRACA", 100, 0, "", "BARRACON");
    const struct {
        const char* civilizacion;
        const char* duenyo;
    } casos[] = {{"GALIA", "GALIA"}, {"ATLANTIDA", "ROMA"}};
    // Both cases read into the same world, so the second finds the first barracks already there.
    // That is why the count is only required to be above zero, and why Ultima is used to reach the
    // new one.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.civilizacion);
        ASSERT_GT(Leer(std::string("*ESTRUCTURA { *DEFINICION BARRACA *CIVILIZACION_ESTR ") +
                       c.civilizacion + " }\n"),
                  0);
        ASSERT_NE(Ultima()->DarCivilizacion(), nullptr);
        EXPECT_STREQ(Ultima()->DarCivilizacion()->DarNombre(), c.duenyo);
        EXPECT_EQ(Ultima()->DarTipoEstructura(), BARRACON);
        // All the structures in this test are barracks, so the list of barracks has to grow in
        // step with the list of structures.
        EXPECT_EQ(mundo.DarMapa().DarBarracones().DarNumElementos(), mundo.DarMapa().DarEstructuras().DarNumElementos());
    }
}

TEST_F(LeerEstructuraTest, AGarrisonNeedsItsCivilizationAndItsVillage) {
    Definicion("ALDEA", 100, 0, "", "PUEBLO");
    Definicion("FUERTE", 100, 0, "", "GUARNICION");
    DefinicionPueblo("GALO");
    // One of three blocks is made. The first garrison names its village but no civilization, the
    // second names a civilization but no village, and both are dropped. The village asks for 300
    // inhabitants with a maximum of 200, which is checked further down.
    ASSERT_EQ(Leer("*ESTRUCTURA { *DEFINICION ALDEA *VISUAL GALO *NOMBRE Alesia "
                   "*HABITANTES 300 *MAX_HABITANTES 200 *POSICION 5.5 0 5.5 }\n"
                   "*ESTRUCTURA { *DEFINICION FUERTE *PUEBLO_GUARNICION Alesia }\n"
                   "*ESTRUCTURA { *DEFINICION FUERTE *CIVILIZACION_ESTR GALIA }\n"),
              1);
    EXPECT_TRUE(escritorio.cajas.empty()) << "no message for a garrison without its parts";
    // This garrison has both parts. Its village was read by the earlier call, so the name has to
    // be found in the world and not just among the blocks of the same text.
    ASSERT_EQ(Leer("*ESTRUCTURA { *DEFINICION FUERTE *CIVILIZACION_ESTR GALIA "
                   "*PUEBLO_GUARNICION Alesia *POSICION 9.5 0 5.5 }\n"),
              2);
    auto* pueblo = static_cast<CPueblo*>(mundo.DarMapa().DarEstructuras()[0]);
    // The link is kept as handles on both sides: the village holds the garrison's, and the
    // garrison holds the village's.
    EXPECT_EQ(pueblo->DarIdEnlazada(), Ultima()->DarHandle());
    EXPECT_EQ(pueblo->DarGuarnicionVisible(-1), Ultima());
    EXPECT_EQ(pueblo->DarMaxHabitantes(), 300) << "raised to the inhabitants";
    auto* guarnicion = static_cast<CGuarnicion*>(Ultima());
    EXPECT_EQ(guarnicion->DarIdPueblo(), pueblo->DarHandle());
    EXPECT_EQ(guarnicion->DarCivilizacion(), mundo.DarCivilizaciones()[1]);
}

TEST_F(LeerEstructuraTest, AVillageOffersTheSpecialTroopsOfItsBlockInOrder) {
    Definicion("ALDEA", 100, 0, "", "PUEBLO");
    DefinicionPueblo("GALO");
    TDefUnidad* druida = CDefinicionesTropaPrueba::Unidad("DRUIDA", "DRUIDA", -1, "CUADRO");
    TDefUnidad* hondero = CDefinicionesTropaPrueba::Unidad("HONDERO", "HONDERO", -1, "CUADRO");
    // NADIE has no definition and stands between two known troops, so the test shows that it is
    // skipped without leaving a gap: the list holds two entries, DRUIDA and then HONDERO.
    ASSERT_EQ(Leer("*ESTRUCTURA { *DEFINICION ALDEA *VISUAL GALO *TROPA_ESPECIAL DRUIDA "
                   "*TROPA_ESPECIAL NADIE *TROPA_ESPECIAL HONDERO *POSICION 5.5 0 5.5 }\n"),
              1);
    EXPECT_TRUE(escritorio.HayCaja("Unidad especial NADIE no definida"));
    const CVectorDinamico<TDefUnidad*>& tipos =
        static_cast<CPueblo*>(Ultima())->DarTiposTropa();
    ASSERT_EQ(tipos.DarNumElementos(), 2);
    EXPECT_EQ(tipos[0], druida);
    EXPECT_EQ(tipos[1], hondero);
}

TEST_F(LeerEstructuraTest, AMissionScaffoldStandsWithOneHitPointAndNoName) {
    // The definition carries the avoidable flag on purpose. Without it, the check for a missing
    // obstacle below would pass even if bridges got no special treatment.
    Definicion("OBRA", 100, FLAG_ESQUIVABLE_ESTRUCTURA, "", "ANDAMIO");
    Definicion(kDefinicionAndamio, 100, 0, "", "ANDAMIO");
    Definicion("PASO", 100, 0, "", "PUENTE");
    ASSERT_EQ(Leer("*ESTRUCTURA { *DEFINICION OBRA *NOMBRE Obra *TIPO_CONSTRUCCION PASO "
                   "*POSICION 10.5 0 10.5 }\n"),
              1);
    auto* andamio = static_cast<CAndamio*>(Ultima());
    // The scaffold starts at 1 and not at the 100 passed for its definition.
    EXPECT_EQ(andamio->DarVida(), 1);
    EXPECT_TRUE(andamio->ConstruyePuente());
    EXPECT_EQ(PorNombre("Obra"), nullptr);
    EXPECT_EQ(andamio->DarIdObstaculo(), -1) << "a scaffold that builds a bridge";
    EXPECT_EQ(Palabra(10, 10), prueba::kPalabraSuelo) << "scaffolds stamp nothing";
}

TEST_F(LeerEstructuraTest, AnAvoidableStructureGetsABoxOrACircle) {
    // The box case sets both side widths, and its radius is the length of their diagonal: the root
    // of 2.0 * 2.0 + 1.5 * 1.5 is 2.5. The circle case sets the X width without the Y width, which
    // is not enough for a box, so its radius is anchoRodeo, 3.0.
    TDefEstructura* caja = Definicion("CAJA", 100, FLAG_ESQUIVABLE_ESTRUCTURA);
    caja->anchoRodeoX = 2.0f;
    caja->anchoRodeoY = 1.5f;
    TDefEstructura* circulo = Definicion("CIRCULO", 100, FLAG_ESQUIVABLE_ESTRUCTURA);
    circulo->anchoRodeoX = 2.0f;
    circulo->anchoRodeo = 3.0f;
    const struct {
        const char* definicion;
        int32_t tipo;
        float radio;
    } casos[] = {{"CAJA", OBSTACULO_CAJA, 2.5f}, {"CIRCULO", OBSTACULO_CIRCULO, 3.0f}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.definicion);
        ASSERT_GT(Leer(std::string("*ESTRUCTURA { *DEFINICION ") + c.definicion +
                       " *POSICION 10.5 0 12.5 *ORIENTACION 0.5 }\n"),
                  0);
        CObstaculo* obstaculo = mundo.BuscarObstaculo(Ultima()->DarIdObstaculo());
        ASSERT_NE(obstaculo, nullptr);
        EXPECT_EQ(obstaculo->tipo, c.tipo);
        EXPECT_FLOAT_EQ(obstaculo->radio, c.radio);
        EXPECT_FLOAT_EQ(obstaculo->angulo, 0.5f);
        EXPECT_EQ(obstaculo->duenyo, Ultima()->DarHandle());
        EXPECT_FLOAT_EQ(obstaculo->centro.x, 10.5f);
    }
}

TEST_F(LeerEstructuraTest, ARemovedAvoidableStructureTakesItsObstacleAlong) {
    Definicion("CAJA", 100, FLAG_ESQUIVABLE_ESTRUCTURA)->anchoRodeo = 2.0f;
    ASSERT_EQ(Leer("*ESTRUCTURA { *DEFINICION CAJA *POSICION 10.5 0 10.5 }\n"), 1);
    CEstructura* estructura = Ultima();
    // The id is copied while the structure still has it. After the removal the structure answers
    // -1, and the old id is needed to show that the obstacle itself is gone.
    const int32_t id = estructura->DarIdObstaculo();
    ASSERT_NE(mundo.BuscarObstaculo(id), nullptr);
    (void)estructura->RecibirDanyo(100, 0, {});
    // The removal is checked after this tick, not straight after the damage. The structure is read
    // again below, so the object has to outlive the tick that takes it off the ground.
    estructura->Actualizar();
    EXPECT_EQ(mundo.BuscarObstaculo(id), nullptr);
    EXPECT_EQ(estructura->DarIdObstaculo(), -1);
    EXPECT_EQ(Palabra(10, 10), prueba::kPalabraSuelo);
}

}  // namespace
