/*
 * Checks race records and how they refer to units and structures. Units named by a race are looked
 * up while the race is being read, so the fixture loads a units file first and the races after it.
 * Structures are matched by name when somebody asks, so they may be loaded later. The tests also
 * cover default limits, troop packs, centurion levels and flags.
 */
#include <gtest/gtest.h>

#include <string>

#include "AyudaDefiniciones.h"
#include "defs/DefEstructura.h"
#include "defs/DefRaza.h"
#include "defs/FicheroDefiniciones.h"

namespace {

// LEGIONARIO and JEFE are the units that the races below can refer to; NADIE is left out on
// purpose to stand for a missing one.
const char kUnidades[] =
    "{\n*UNIDAD { *TIPO LEGIONARIO *RAZA R *BASE INFANTERIA_PESADA }\n"
    "*UNIDAD { *TIPO JEFE *RAZA R *BASE CENTURION }\n}\n";

class RazasTest : public DefinicionesTest {
protected:
    const TDefRaza* CargarUna(const std::string& lineas) {
        // This load has to come first: a unit that is not yet known when the race is read is
        // dropped from it and not looked up again.
        EXPECT_EQ(CargarFicheroDefiniciones(Escribir("Unidades.dat", kUnidades).c_str()), 0);
        EXPECT_EQ(CargarFicheroDefiniciones(
                      Escribir("Razas.dat", "{\n*RAZA\n{\n*NOMBRE_RAZA R\n" + lineas + "\n}\n}\n")
                          .c_str()),
                  0);
        return BuscarDefRaza("r");
    }
};

TEST_F(RazasTest, LimitesPorDefecto) {
    const TDefRaza* r = CargarUna("");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->maxTropas, 50);
    EXPECT_EQ(r->maxUnidades, 500);
    EXPECT_EQ(r->maxExploradores, 5);
    EXPECT_EQ(r->maxMedicos, 2);
    // A race without *UNIDAD_CENTURION has a null pointer here, so users of the field must check
    // it.
    EXPECT_EQ(r->unidadCenturion, nullptr);
}

TEST_F(RazasTest, UnidadesListasYPacks) {
    const TDefRaza* r = CargarUna(
        "*GENERA LEGIONARIO\n*GENERA NADIE\n*GENERA jefe\n*UNIDAD_CENTURION JEFE\n"
        "*UNIDAD_CENTURION NADIE\n*UNIDAD_DEGRADACION LEGIONARIO\n*TIENDA LEGIONARIO\n"
        "*CONSTRUYE Puente\n*PACK { *TROPA LEGIONARIO 3 *TROPA JEFE }\n*PACK { *TROPA JEFE 1 }\n"
        "*NIVELES_CENTURION { *NIVEL { *EXPERIENCIA 100 *HABILIDAD MEJORIA_CENTURION_NIVEL_1 }\n"
        "*NIVEL { *EXPERIENCIA 300 } }\n*FLAG FLAG_SONIDO_ROMANO\n*MAX_TROPAS 7");
    ASSERT_NE(r, nullptr);
    // Three *GENERA lines give two entries because NADIE is skipped without a warning. The entries
    // point to unit definitions, so jefe shows up with the spelling of its own record, JEFE.
    ASSERT_EQ(r->genera.DarNumElementos(), 2);
    EXPECT_STREQ(r->genera[0]->tipo, "LEGIONARIO");
    EXPECT_STREQ(r->genera[1]->tipo, "JEFE");
    // A name not found leaves the field as it was.
    ASSERT_NE(r->unidadCenturion, nullptr);
    EXPECT_STREQ(r->unidadCenturion->tipo, "JEFE");
    EXPECT_STREQ(r->unidadDegradacion->tipo, "LEGIONARIO");
    ASSERT_EQ(r->packs.DarNumElementos(), 2);
    ASSERT_EQ(r->packs[0]->DarNumElementos(), 2);
    // A pack is held by pointer and is itself a vector, hence the dereference before the second
    // index.
    EXPECT_EQ((*r->packs[0])[0]->cantidad, 3);
    EXPECT_STREQ((*r->packs[0])[1]->tropa, "JEFE");
    // A troop without a number gets a count of 0, not 1.
    EXPECT_EQ((*r->packs[0])[1]->cantidad, 0);
    ASSERT_EQ(r->nivelesCenturion.DarNumElementos(), 2);
    EXPECT_EQ(r->nivelesCenturion[1]->experiencia, 300);
    EXPECT_STREQ(r->nivelesCenturion[0]->habilidad, "MEJORIA_CENTURION_NIVEL_1");
    EXPECT_STREQ(r->tienda[0], "LEGIONARIO");
    EXPECT_EQ(r->flags, FLAG_SONIDO_ROMANO);
    EXPECT_EQ(r->maxTropas, 7);
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(RazasTest, UnidadLeidaDespuesNoSeEncuentra) {
    // Here the race stands before its unit in one file. The unit exists by the end of the load,
    // yet the race's list remains empty.
    ASSERT_EQ(CargarFicheroDefiniciones(
                  Escribir("Todo.dat", "{\n*RAZA { *NOMBRE_RAZA R *GENERA TARDE }\n"
                                       "*UNIDAD { *TIPO TARDE *BASE ARQUERO }\n}\n")
                      .c_str()),
              0);
    ASSERT_NE(BuscarDefRaza("R"), nullptr);
    EXPECT_EQ(BuscarDefRaza("R")->genera.DarNumElementos(), 0);
    EXPECT_NE(BuscarDefUnidad("TARDE"), nullptr);
}

TEST_F(RazasTest, ConstruyeSinMayusculasYEstructuraDeRaza) {
    CargarUna("*CONSTRUYE puente_madera");
    ASSERT_EQ(CargarFicheroDefiniciones(
                  Escribir("Estructuras.dat",
                           "{\n*ESTRUCTURA { *NOMBRE TORRE *TIPO TORRE_DEFENSA }\n"
                           "*ESTRUCTURA { *NOMBRE PUENTE_MADERA *TIPO PUENTE }\n"
                           "*ESTRUCTURA { *NOMBRE PUENTE_PIEDRA *TIPO PUENTE }\n}\n")
                      .c_str()),
              0);
    const TDefRaza* r = BuscarDefRaza("R");
    // The race wrote puente_madera before the structure was loaded, and the names still match
    // because they are compared at this call, without regard to case.
    EXPECT_TRUE(r->PuedeConstruir(BuscarDefEstructura("PUENTE_MADERA")));
    EXPECT_FALSE(r->PuedeConstruir(BuscarDefEstructura("TORRE")));
    EXPECT_STREQ(BuscarDefEstructuraDeRaza("PUENTE", "R")->nombre, "PUENTE_MADERA");
    // With no race the first structure of the type in file order is returned, which is
    // PUENTE_MADERA and not PUENTE_PIEDRA.
    EXPECT_STREQ(BuscarDefEstructuraDeRaza("puente", nullptr)->nombre, "PUENTE_MADERA");
    // A race nobody defines is as no race at all.
    EXPECT_STREQ(BuscarDefEstructuraDeRaza("PUENTE", "Nadie")->nombre, "PUENTE_MADERA");
    // A tower of this type exists, but race R may not build it, so the result is null. An unknown
    // type gives null as well.
    EXPECT_EQ(BuscarDefEstructuraDeRaza("TORRE_DEFENSA", "R"), nullptr);
    EXPECT_EQ(BuscarDefEstructuraDeRaza("NO_ES_TIPO", nullptr), nullptr);
}

TEST_F(RazasTest, FlagDesconocidoAvisa) {
    const TDefRaza* r = CargarUna("*FLAG FLAG_SONIDO_MARCIANO");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->flags, 0u);
    EXPECT_TRUE(HayMensaje("Tipo de flag de raza FLAG_SONIDO_MARCIANO no reconocido"));
}

}  // namespace
