#include "base/GestorMemoria.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Cells a pool block of the manager yields: the block minus its link word, in whole cells.
constexpr int kCeldasPorBloque = (kTamBloqueCeldas - kTamEnlaceBloque) / kTamCelda;

// A manager of the test's own, so the cell queue starts empty and the program's manager is
// left alone.
class GestorMemoriaTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(gestor.Init(true), 0); }
    void TearDown() override { gestor.End(); }

    void* Celda() { return gestor.Reservar(kTamCelda); }

    CGestorMemoria gestor;
};

TEST_F(GestorMemoriaTest, CeroBytesDaNuloYLiberarNuloNoTocaLaCola) {
    void* a = Celda();
    gestor.Liberar(a);

    EXPECT_EQ(gestor.Reservar(0), nullptr);
    gestor.Liberar(nullptr);

    // The queue still holds exactly the one freed cell.
    EXPECT_EQ(Celda(), a);
    EXPECT_EQ(Reservar(0), nullptr);
    Liberar(nullptr);
}

TEST_F(GestorMemoriaTest, CeldasLiberadasVuelvenEnElOrdenEnQueSeLiberaron) {
    void* a = Celda();
    void* b = Celda();
    void* c = Celda();
    gestor.Liberar(a);
    gestor.Liberar(b);
    gestor.Liberar(c);

    EXPECT_EQ(Celda(), a);
    EXPECT_EQ(Celda(), b);
    EXPECT_EQ(Celda(), c);
}

TEST_F(GestorMemoriaTest, SoloElTamanyoDeNodoSaleDeLasCeldas) {
    void* celda = Celda();
    void* otro = gestor.Reservar(kTamCelda + 1);
    void* menor = gestor.Reservar(kTamCelda - 8);

    EXPECT_TRUE(gestor.EsCelda(celda));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(celda) % 8, 0u);
    EXPECT_FALSE(gestor.EsCelda(otro));
    EXPECT_FALSE(gestor.EsCelda(menor));
    gestor.Liberar(otro);
    gestor.Liberar(menor);
}

// Cells are carved one after another; the block's last cell uses it up exactly, and cells of an
// older block are still recognised (and queued) when freed.
TEST_F(GestorMemoriaTest, UnBloqueDaSusCeldasSeguidasYLasViejasSeReconocen) {
    std::vector<char*> celdas;
    for (int i = 0; i <= kCeldasPorBloque; i++) {
        celdas.push_back(static_cast<char*>(Celda()));
    }
    for (int i = 1; i < kCeldasPorBloque; i++) {
        ASSERT_EQ(celdas[i], celdas[i - 1] + kTamCelda) << "cell " << i;
    }
    char* primeraDelSegundo = celdas[kCeldasPorBloque];
    EXPECT_NE(primeraDelSegundo, celdas[kCeldasPorBloque - 1] + kTamCelda);

    EXPECT_TRUE(gestor.EsCelda(celdas.front()));
    EXPECT_TRUE(gestor.EsCelda(primeraDelSegundo));
    gestor.Liberar(celdas.front());
    EXPECT_EQ(Celda(), celdas.front());
}

TEST_F(GestorMemoriaTest, SinPoolElTamanyoDeNodoVaAlHeap) {
    ASSERT_EQ(gestor.Init(false), 0);
    EXPECT_TRUE(gestor.EstaIniciado());
    EXPECT_FALSE(gestor.UsaPool());

    void* a = Celda();
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(gestor.EsCelda(a));
    gestor.Liberar(a);  // a heap free: the sanitizer would object to anything else
}

TEST_F(GestorMemoriaTest, EndDevuelveLosBloquesYLoSiguienteVaAlHeap) {
    void* celda = Celda();
    ASSERT_TRUE(gestor.EsCelda(celda));

    gestor.End();
    EXPECT_FALSE(gestor.EstaIniciado());
    EXPECT_FALSE(gestor.UsaPool());
    gestor.End();  // a second End does nothing

    void* despues = Celda();
    EXPECT_FALSE(gestor.EsCelda(despues));
    gestor.Liberar(despues);
}

// Memory taken from the heap before the pool started is given back to the heap.
TEST_F(GestorMemoriaTest, LoReservadoAntesDelPoolVuelveAlHeap) {
    gestor.End();
    void* antes = Celda();
    ASSERT_EQ(gestor.Init(true), 0);

    EXPECT_FALSE(gestor.EsCelda(antes));
    gestor.Liberar(antes);
    void* celda = Celda();
    EXPECT_TRUE(gestor.EsCelda(celda));
}

TEST(GestorMemoriaPrograma, SinIniciarTodoVaAlHeap) {
    CGestorMemoria& gestor = DarGestorMemoria();
    ASSERT_FALSE(gestor.EstaIniciado());

    void* nodo = Reservar(kTamCelda);
    ASSERT_NE(nodo, nullptr);
    EXPECT_FALSE(gestor.EsCelda(nodo));
    Liberar(nodo);
}

TEST(GestorMemoriaPrograma, IniciadoSirveCeldasHastaEnd) {
    CGestorMemoria& gestor = DarGestorMemoria();
    ASSERT_EQ(gestor.Init(true), 0);

    void* a = Reservar(kTamCelda);
    void* b = Reservar(kTamCelda);
    EXPECT_TRUE(gestor.EsCelda(a));
    Liberar(a);
    Liberar(b);
    EXPECT_EQ(Reservar(kTamCelda), a);

    gestor.End();
}

}  // namespace
