/*
 * Checks the reading of villages: class and default values, groups of villagers with their routes,
 * smoke positions and buildings. Text goes through the general loader into the village list, and
 * the tests inspect the first village there. A route is stored as a flat list of troop orders, so
 * one line of the file may become more than one order. The last test calls the two record readers
 * directly to see how they fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "AyudaDefiniciones.h"
#include "base/LectorDatos.h"
#include "defs/DefPueblo.h"
#include "defs/FicheroDefiniciones.h"

namespace {

class PueblosTest : public DefinicionesTest {
protected:
    // The key is a parameter because *BARRACON records are read into the same list as *PUEBLO
    // ones. The result is the head of that list, or null when it is empty, so an earlier village
    // must be freed before loading another.
    TDefPueblo* CargarUno(const std::string& lineas, const char* clave = "*PUEBLO") {
        EXPECT_EQ(CargarFicheroDefiniciones(
                      Escribir("Pueblos.dat",
                               std::string("{\n") + clave + "\n{\n" + lineas + "\n}\n}\n")
                          .c_str()),
                  0);
        CLista<TDefPueblo*>* pueblos = DarListaDefPueblos();
        return pueblos->DarCabeza() ? pueblos->DarCabeza()->elemento : nullptr;
    }
};

TEST_F(PueblosTest, ValoresYClase) {
    struct Caso {
        const char* tipo;
        int32_t clase;
    };
    // The class depends on the exact spelling: the known name gives its constant, the same name in
    // lower case gives 0 and an unrelated one gives -1. None of them causes a warning, and the
    // village can be found by its text in each case.
    for (const Caso& caso : {Caso{"PUEBLO_GALO1", PUEBLO_GALO1}, Caso{"pueblo_galo1", 0},
                             Caso{"ALDEA_NUEVA", -1}}) {
        TDefPueblo* p = CargarUno(std::string("*TIPO ") + caso.tipo);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->clase, caso.clase) << caso.tipo;
        EXPECT_EQ(p->velRegeneracion, 2);
        EXPECT_EQ(p->habitantes, 100);
        EXPECT_EQ(p->maxHabitantes, 500);
        EXPECT_EQ(BuscarDefPueblo(caso.tipo), p);
        // Without this the next turn would get the old village, since CargarUno returns the head
        // of the list.
        LiberarDefiniciones();
        ReiniciarDefiniciones();
    }
    EXPECT_TRUE(mensajes.empty());
}

TEST_F(PueblosTest, RutasDeAldeanos) {
    TDefPueblo* p = CargarUno(
        "*TIPO PUEBLO_GALO1\n*GRUPO_INDIVIDUOS {\n*INDIVIDUO ALDEANO\n*INDIVIDUO PASTOR\n"
        "*ORDEN { *TELETRANSPORTAR 1 2\n*IR_A_PUNTO 3 4 2.5 sacar_agua }\n"
        "*ORDEN { *IR_A_PUNTO 5 6 1 x }\n}\n*HUMOS { *POSICION 1 2 3 *POSICION 4 5 6 }",
        "*BARRACON");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->grupos.DarNumElementos(), 1);
    TGrupoIndividuos* grupo = p->grupos.DarCabeza()->elemento;
    ASSERT_EQ(grupo->individuos.DarNumElementos(), 2);
    EXPECT_STREQ(grupo->individuos.DarCola()->elemento, "PASTOR");
    ASSERT_EQ(grupo->rutas.DarNumElementos(), 2);
    CRutaIndividuos* ruta = grupo->rutas.DarCabeza()->elemento;
    // *TELETRANSPORTAR makes one order and *IR_A_PUNTO makes two, a move and then an action, so
    // the two lines give 1 + 2 = 3.
    ASSERT_EQ(ruta->DarNumElementos(), 3);
    const TOrdenTropa* tele = ruta->DarCabeza()->elemento;
    EXPECT_EQ(tele->codigo, OT_COLOCAR);
    EXPECT_FLOAT_EQ(tele->x, 1.0f);
    EXPECT_FLOAT_EQ(tele->z, 2.0f);
    EXPECT_EQ(tele->valor, -1);
    EXPECT_EQ(tele->bandera, 0);
    // The middle order is the walking half of *IR_A_PUNTO 3 4 2.5 sacar_agua and takes the point,
    // with 4 as z. The 2.5 and the name go to the action after it.
    const TOrdenTropa* mover = ruta->DarCabeza()->siguiente->elemento;
    EXPECT_EQ(mover->codigo, OT_MOVER);
    EXPECT_FLOAT_EQ(mover->z, 4.0f);
    EXPECT_EQ(mover->bandera, 1);
    EXPECT_EQ(mover->valor, -1);
    const TOrdenTropa* accion = ruta->DarCola()->elemento;
    EXPECT_EQ(accion->codigo, ORDEN_PUEBLO_ACCION);
    EXPECT_FLOAT_EQ(accion->extra, 2.5f);
    EXPECT_STREQ(accion->nombre, "sacar_agua");
    EXPECT_EQ(accion->parametro, 0.0f) << "the rest of a route record stays zero";
    EXPECT_EQ(accion->opciones, 0u);
    EXPECT_EQ(grupo->rutas.DarCola()->elemento->DarNumElementos(), 2);
    ASSERT_EQ(p->humos.DarNumElementos(), 2);
    EXPECT_FLOAT_EQ(p->humos.DarCola()->elemento->z, 6.0f);
}

TEST_F(PueblosTest, Edificios) {
    TDefPueblo* p = CargarUno(
        "*EDIFICIO { *MOTOR Casa *POSICION 1 2 *ORIENTACION 1.5 *FLAGS FLAG_DESTRUIBLE }\n"
        "*EDIFICIO { *MOTOR casa *FLAGS FLAG_NADA }");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->edificios.DarNumElementos(), 2);
    // Both motors are the same name apart from case, and the search ignores case, so the first
    // building in file order is returned.
    TEdificioPueblo* casa = p->BuscarEdificio("CASA");
    ASSERT_EQ(casa, p->edificios.DarCabeza()->elemento);
    EXPECT_EQ(casa->flags, FLAG_DESTRUIBLE);
    EXPECT_FLOAT_EQ(casa->posicion[1], 2.0f);
    EXPECT_FLOAT_EQ(casa->orientacion, 1.5f);
    EXPECT_EQ(p->BuscarEdificio("torre"), nullptr);
    // The unknown flag is only reported: the building that carries it is still one of the two
    // counted above.
    EXPECT_TRUE(HayMensaje("Flag de tipo de edificio FLAG_NADA desconocido"));
}

// A building block that cannot be read takes the whole village with it.
TEST_F(PueblosTest, EdificioFallidoDescartaElPueblo) {
    // This reader was never opened, so there is nothing to read from it and both functions must
    // report failure.
    CLectorDatos cerrado;
    TEdificioPueblo edificio = {};
    EXPECT_NE(LeerEdificioPueblo(&cerrado, &edificio), 0);
    EXPECT_EQ(LeerDefPueblo(&cerrado), 1);
    // No type could be read, so no name follows the final space of the message.
    EXPECT_TRUE(HayMensaje("Error en la carga de pueblo "));
    EXPECT_EQ(DarListaDefPueblos()->DarNumElementos(), 0);
}

}  // namespace
