// The mission file's emplacement groups, read by the world into its AI data: the zones only a
// circular shape given before its data makes, the attack forces and their defaults, and the
// groups kept in file order or dropped with a failing block.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMision.h"
#include "base/LectorDatos.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "world/Mundo.h"
#include "world/Zona.h"

namespace {

// Hand-written mission text goes through a temporary file and a reader into a world, and the tests
// then inspect the emplacement groups left in its AI data. Leer writes the file, has the world
// parse it and returns the world's result, 0 meaning success. Grupos and Emplazamiento walk from
// the AI data down to the stored entries. The world has to be reset first, because the reset is
// what leaves the AI data they read through.
class EmplazamientosMisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        mundo.PonerConfiguracion(&configuracion);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        // A fatal failure here keeps the test body from running, which matters because Grupos goes
        // through this pointer unchecked.
        ASSERT_NE(mundo.DarDatosIA(), nullptr) << "a mission load keeps its groups from the reset";
    }
    void TearDown() override { mundo.Descargar(); }

    // Adds the outer braces, so callers pass just the blocks inside them. The parse result is
    // returned unchecked, leaving the expected value to the caller.
    int Leer(const std::string& texto) {
        const std::string ruta = prueba::RutaTemporal("emplazamientos", "prueba.mss");
        prueba::Escribir(ruta, "{\n" + texto + "}\n");
        CLectorDatos lector;
        // EXPECT rather than ASSERT: the fatal macros return without a value, which a function
        // returning int does not allow.
        EXPECT_EQ(lector.Abrir(ruta.c_str(), false), 0);
        // The result is held so that the reader can be closed before returning.
        const int resultado = mundo.LeerMision(&lector);
        lector.Cerrar(false);
        return resultado;
    }
    const CLista<TGrupoEmplazamientos*>* Grupos() const {
        const CListaGruposEmplazamientos* lista = mundo.DarDatosIA()->DarEmplazamientos();
        // Null means there is no list at all, which is different from a list holding no groups.
        return lista ? &lista->grupos : nullptr;
    }
    // The only emplacement of the only group.
    const TEmplazamiento* Emplazamiento() const {
        const CLista<TGrupoEmplazamientos*>* grupos = Grupos();
        // Both counts must be exactly one. Two groups, or a group with two emplacements, give null
        // just as none does, so a caller's null check also covers duplicates.
        if (!grupos || grupos->DarNumElementos() != 1) {
            return nullptr;
        }
        const CLista<TEmplazamiento*>& emplazamientos =
            grupos->DarCabeza()->elemento->emplazamientos;
        return emplazamientos.DarNumElementos() == 1 ? emplazamientos.DarCabeza()->elemento
                                                     : nullptr;
    }

    // Declared ahead of the world, which is given its address: members are destroyed in reverse
    // order, so the configuration outlives the world.
    CConfiguracionPrueba configuracion;
    CMundo mundo;
};

// The zone text is spliced in as it stands and the closing braces follow it. A caller may
// therefore close the zone block itself and open a second one, which the braces here then close.
std::string GrupoConZona(const std::string& zona) {
    return "*GRUPO_EMPLAZAMIENTOS { *EMPLAZAMIENTO { *ZONA_LOGICA { " + zona + " } } }\n";
}

TEST_F(EmplazamientosMisionTest, OnlyACircularShapeGivenBeforeItsDataMakesAZone) {
    // The last two rows carry a position and a radius and still make no zone, so it is the exact
    // spelling of the shape and its place before the data that decide.
    const struct {
        const char* caso;
        const char* zona;
    } sinZona[] = {
        {"no data", "*TIPO CIRCULAR *NOMBRE Z"},
        {"another shape", "*TIPO POLIGONAL *NOMBRE Z *DATA { *POSICION 1 2 *RADIO 3 }"},
        {"the shape in another case", "*TIPO circular *DATA { *POSICION 1 2 *RADIO 3 }"},
        {"data before the shape", "*NOMBRE Z *DATA { *POSICION 1 2 *RADIO 3 } *TIPO CIRCULAR"},
    };
    for (const auto& caso : sinZona) {
        SCOPED_TRACE(caso.caso);
        // Each case starts from a reset world, since Emplazamiento accepts exactly one group.
        ASSERT_EQ(mundo.Reiniciar(), 0);
        // An unusable zone is not a read error: the result is still 0 and the emplacement is kept
        // with a null zone.
        ASSERT_EQ(Leer(GrupoConZona(caso.zona)), 0);
        const TEmplazamiento* emplazamiento = Emplazamiento();
        ASSERT_NE(emplazamiento, nullptr);
        EXPECT_EQ(emplazamiento->zona, nullptr);
    }
}

TEST_F(EmplazamientosMisionTest, ACircularZoneIsAnEllipseOfOneRadiusNamedAtTheBlocksEnd) {
    // The name follows the data here, so it has to reach a zone whose shape and data were already
    // read.
    ASSERT_EQ(Leer(GrupoConZona("*TIPO CIRCULAR *DATA { *POSICION 10 20 *RADIO 5 } *NOMBRE Z")),
              0);
    const TEmplazamiento* emplazamiento = Emplazamiento();
    ASSERT_NE(emplazamiento, nullptr);
    const CZona* zona = emplazamiento->zona;
    ASSERT_NE(zona, nullptr);
    EXPECT_EQ(zona->DarTipo(), ZONA_ELIPSE);
    EXPECT_EQ(zona->DarCentro().x, 10.0f);
    // The second number of the position is the zone's z, not a height.
    EXPECT_EQ(zona->DarCentro().z, 20.0f);
    EXPECT_EQ(zona->DarRadio(), 5.0f);
    // With centre (10, 20) and radius 5, the first point lies 4.9 away along x and is inside; the
    // next lies 5.1 away along z and is outside.
    EXPECT_TRUE(zona->Contiene(CrearVector2D(14.9f, 20.0f)));
    EXPECT_FALSE(zona->Contiene(CrearVector2D(10.0f, 25.1f)));
    EXPECT_STREQ(zona->DarNombre(), "Z");
}

TEST_F(EmplazamientosMisionTest, TheLastZoneBlockOfAnEmplacementCounts) {
    // The argument closes a circular block and opens a second one with an unknown shape. The null
    // zone below shows that the second block discards the first one's circle instead of leaving it
    // in place.
    ASSERT_EQ(Leer(GrupoConZona("*TIPO CIRCULAR *DATA { *RADIO 5 } } *ZONA_LOGICA { *TIPO X")), 0);
    const TEmplazamiento* emplazamiento = Emplazamiento();
    ASSERT_NE(emplazamiento, nullptr);
    EXPECT_EQ(emplazamiento->zona, nullptr);
}

TEST_F(EmplazamientosMisionTest, ForcesKeepTheirOrderAndDefaultToAnUnknownTypeOfNoPower) {
    // The empty force block shows the defaults. The other gives its power before its type, so that
    // order is accepted too.
    ASSERT_EQ(Leer("*GRUPO_EMPLAZAMIENTOS { *NOMBRE Norte *EMPLAZAMIENTO { *FUERZA_ATAQUE { } "
                   "*FUERZA_ATAQUE { *POTENCIA 12 *TIPO LEGIONARIOS } } }\n"),
              0);
    EXPECT_STREQ(Grupos()->DarCabeza()->elemento->nombre, "Norte");
    const TEmplazamiento* emplazamiento = Emplazamiento();
    ASSERT_NE(emplazamiento, nullptr);
    // Exactly two forces, so head and tail are the first and second blocks of the text.
    ASSERT_EQ(emplazamiento->fuerzas.DarNumElementos(), 2);
    const TFuerzaAtaque* vacia = emplazamiento->fuerzas.DarCabeza()->elemento;
    const TFuerzaAtaque* legion = emplazamiento->fuerzas.DarCola()->elemento;
    EXPECT_STREQ(vacia->tipo, "UNKNOWN");
    EXPECT_EQ(vacia->potencia, 0);
    EXPECT_STREQ(legion->tipo, "LEGIONARIOS");
    EXPECT_EQ(legion->potencia, 12);
}

TEST_F(EmplazamientosMisionTest, GroupsJoinOneActiveListInFileOrder) {
    // The first group has no name and two empty emplacements; the second has a name and no
    // emplacement. Both are kept, the unnamed one as NONAME.
    ASSERT_EQ(Leer("*GRUPO_EMPLAZAMIENTOS { *EMPLAZAMIENTO { } *EMPLAZAMIENTO { } }\n"
                   "*GRUPO_EMPLAZAMIENTOS { *NOMBRE Sur }\n"),
              0);
    ASSERT_TRUE(mundo.DarDatosIA()->DarEmplazamientos()->activa);
    const CLista<TGrupoEmplazamientos*>* grupos = Grupos();
    ASSERT_EQ(grupos->DarNumElementos(), 2);
    EXPECT_STREQ(grupos->DarCabeza()->elemento->nombre, "NONAME");
    EXPECT_EQ(grupos->DarCabeza()->elemento->emplazamientos.DarNumElementos(), 2);
    EXPECT_STREQ(grupos->DarCola()->elemento->nombre, "Sur");
    EXPECT_EQ(grupos->DarCola()->elemento->emplazamientos.DarNumElementos(), 0);
}

// A block can fail to open only when its reader cannot go on (a reader that is not open here):
// the failure comes back and no group is kept.
TEST_F(EmplazamientosMisionTest, AGroupWhoseBlockCannotOpenFailsAndIsNotKept) {
    // Never opened, so there is nothing to read a block from.
    CLectorDatos cerrado;
    // Calls the group reader directly on the AI data, without going through the world's mission
    // reading.
    EXPECT_NE(mundo.DarDatosIA()->LeerGrupoEmplazamientos(&cerrado), 0);
    // The list itself must exist, so that the zero below counts groups in a real list.
    ASSERT_NE(Grupos(), nullptr);
    EXPECT_EQ(Grupos()->DarNumElementos(), 0);
}

}  // namespace
