/*
 * Checks a growable array whose capacity changes by a fixed step, not by doubling. Most tests fill
 * it through Llenar with 0, 1, 2 and so on, change it, and compare contents and capacity, using
 * std::vector as the model of the expected elements. Calls that change the array return 0 on
 * success and 1 when they refuse.
 */
#include "base/VectorDinamico.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/ConGestorMemoria.h"

namespace {

class VectorDinamicoTest : public ConGestorMemoria {};

std::vector<int> Elementos(const CVectorDinamico<int>& vector) {
    // An empty array may have a null pointer here; null plus 0 is still a valid empty range.
    return std::vector<int>(vector.DarElementos(), vector.DarElementos() + vector.DarNumElementos());
}

void Llenar(CVectorDinamico<int>& vector, int paso, int numero) {
    // ASSERT needs a function returning void, and a failure here leaves just this helper, not the
    // test that called it. Starting from capacity 0 makes each growth come from Insertar, where
    // index -1 appends.
    ASSERT_EQ(vector.Init(0, paso), 0);
    for (int i = 0; i < numero; i++) {
        ASSERT_EQ(vector.Insertar(i, -1), 0);
    }
}

TEST_F(VectorDinamicoTest, CreceDeUnPasoCadaVezQueSeLlena) {
    struct Caso {
        int paso;
        int elementos;
        int capacidad;
    };
    // With step 5, the first insertion reserves 5 places and the sixth element brings them to 10;
    // element 33 with step 32 gives 64 likewise.
    const Caso casos[] = {{32, 0, 0}, {32, 1, 32}, {32, 32, 32}, {32, 33, 64}, {5, 6, 10},
                          {1, 3, 3}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.paso << " " << caso.elementos);
        CVectorDinamico<int> vector;
        Llenar(vector, caso.paso, caso.elementos);
        EXPECT_EQ(vector.DarCapacidad(), caso.capacidad);
        std::vector<int> esperados;
        for (int i = 0; i < caso.elementos; i++) {
            esperados.push_back(i);
        }
        EXPECT_EQ(Elementos(vector), esperados);
    }
}

// The array shrinks by a step exactly when the count before the removal is one more than the
// capacity less a step, and only while the step is below the capacity.
TEST_F(VectorDinamicoTest, QuitarEnEncogeUnPaso) {
    struct Caso {
        int paso;
        int elementos;
        int indice;
        int capacidad;
    };
    // With step 4, nine elements sit in a capacity of 12, and 9 equals 12 - 4 + 1, so it drops to
    // 8; with ten it stays. One element in a capacity of 32 meets that sum too, but the step is
    // not below the capacity, so nothing shrinks.
    const Caso casos[] = {
        {32, 33, 0, 32}, {32, 33, 10, 32}, {32, 33, 32, 32}, {32, 34, 0, 64},
        {32, 32, 5, 32}, {32, 1, 0, 32},   {4, 9, 4, 8},     {4, 10, 4, 12},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.paso << " " << caso.elementos << " " << caso.indice);
        CVectorDinamico<int> vector;
        Llenar(vector, caso.paso, caso.elementos);
        std::vector<int> esperados = Elementos(vector);
        esperados.erase(esperados.begin() + caso.indice);

        EXPECT_EQ(vector.QuitarEn(caso.indice), 0);
        EXPECT_EQ(vector.DarCapacidad(), caso.capacidad);
        EXPECT_EQ(Elementos(vector), esperados);
    }
}

TEST_F(VectorDinamicoTest, QuitarEnFueraDeLaCuentaNoToca) {
    CVectorDinamico<int> vector;
    Llenar(vector, 32, 3);
    // Index 3 equals the count; -1 means the end for Insertar but is refused here.
    for (int indice : {-1, 3, 100}) {
        EXPECT_EQ(vector.QuitarEn(indice), 1) << indice;
    }
    EXPECT_EQ(Elementos(vector), (std::vector<int>{0, 1, 2}));
}

TEST_F(VectorDinamicoTest, InsertarEnMedioDesplazaLosSiguientes) {
    CVectorDinamico<int> vector;
    // Four elements fill the capacity exactly, so this insertion must grow the array as well as
    // move the last two.
    Llenar(vector, 2, 4);
    EXPECT_EQ(vector.Insertar(9, 2), 0);
    EXPECT_EQ(Elementos(vector), (std::vector<int>{0, 1, 9, 2, 3}));
    EXPECT_EQ(vector.DarCapacidad(), 6);
}

TEST_F(VectorDinamicoTest, InitConArgumentosMalosFallaYDejaElVectorVacio) {
    struct Caso {
        int capacidad;
        int paso;
    };
    const Caso casos[] = {{-1, 32}, {8, 0}, {8, -2}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.capacidad << " " << caso.paso);
        CVectorDinamico<int> vector;
        // Elements are put in first to show that a refused Init also discards what the array held.
        Llenar(vector, 32, 5);
        EXPECT_EQ(vector.Init(caso.capacidad, caso.paso), 1);
        EXPECT_EQ(vector.DarNumElementos(), 0);
        EXPECT_EQ(vector.DarCapacidad(), 0);
        EXPECT_EQ(vector.DarElementos(), nullptr);
    }
}

TEST_F(VectorDinamicoTest, InitReservaLaCapacidadPedida) {
    CVectorDinamico<void*> vector;
    ASSERT_EQ(vector.Init(3, 7), 0);
    EXPECT_NE(vector.DarElementos(), nullptr);
    EXPECT_EQ(vector.DarCapacidad(), 3);
    EXPECT_EQ(vector.DarPaso(), 7);

    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(vector.Insertar(&vector, -1), 0);
    }
    // The fourth element exceeds the initial 3, so one step of 7 is added.
    EXPECT_EQ(vector.DarCapacidad(), 10);
    vector.End();
    EXPECT_EQ(vector.DarNumElementos(), 0);
    EXPECT_EQ(vector.DarElementos(), nullptr);
}

// Keyword entries of the text reader are copied whole.
TEST_F(VectorDinamicoTest, GuardaRegistros) {
    struct TPalabraClave {
        int32_t id;
        char palabra[32];
    };
    // No Init is called, so a newly constructed array must accept elements.
    CVectorDinamico<TPalabraClave> tabla;
    for (int i = 0; i < 40; i++) {
        TPalabraClave entrada{i, "*NOMBRE"};
        // "*NOMBRE" fills positions 0 to 6, so the letter replaces its terminator; the rest of the
        // array was zeroed by the initialization and still ends the text. Inserting at 0 reverses
        // the order, which puts the entry of i = 0, with its 'A', at 39.
        entrada.palabra[7] = static_cast<char>('A' + i % 26);
        EXPECT_EQ(tabla.Insertar(entrada, 0), 0);
    }
    ASSERT_EQ(tabla.DarNumElementos(), 40);
    EXPECT_EQ(tabla[0].id, 39);
    EXPECT_STREQ(tabla[39].palabra, "*NOMBREA");
}

}  // namespace
