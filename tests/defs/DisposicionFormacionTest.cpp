/*
 * Checks where formation layouts put their slots: rows with noise, loose discs, single slots and
 * machine positions. The random generator is global, so the fixture seeds it before each test, and
 * expected positions are found by seeding again and drawing the same numbers in the same order.
 * How many numbers a layout draws is part of what is checked, because an extra draw would shift
 * every later result that depends on the same sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AyudaDefiniciones.h"
#include "defs/DefFormacion.h"
#include "defs/DisposicionFormacion.h"
#include "orders/Aleatorio.h"

namespace {

// A slot grid over vectors, as a troop would hold it.
class Rejilla {
public:
    // The grid is sized before any row address is taken, and the row pointers are all in place
    // before punteros.data() is read, as growing either vector could move its contents. A copied
    // Rejilla would still point into the original's storage.
    Rejilla(int filas, int columnas) : puntos(filas, std::vector<TVector2D>(columnas)) {
        for (auto& fila : puntos) {
            punteros.push_back(fila.data());
        }
        rejilla = TRejillaSlots{punteros.data(), filas, columnas};
    }
    // Lets a test write &rejilla where a layout function wants a TRejillaSlots*; the address of
    // the wrapper itself is not what comes back.
    TRejillaSlots* operator&() { return &rejilla; }
    const TVector2D& operator()(int fila, int columna) const { return puntos[fila][columna]; }

private:
    std::vector<std::vector<TVector2D>> puntos;
    std::vector<TVector2D*> punteros;
    TRejillaSlots rejilla;
};

// The generator is counted by the steps its state takes.
class DisposicionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A frozen generator left by another test would break the draw counts.
        PonerAleatorioCongelado(false);
        PonerSemillaAleatorio(kSemilla);
        formacion.insercion = INSERCION_IZQUIERDA;
        formacion.amplitudF = 2.0f;
        formacion.amplitudC = 1.0f;
    }
    void TearDown() override { PonerSemillaAleatorio(1); }

    // Walks from the seed to the current state and counts the steps. The cap ends the loop when
    // the state is never met, in which case the count is simply wrong and the test fails.
    static int DrawsDesdeInicio() {
        uint32_t s = kSemilla;
        int pasos = 0;
        while (s != DarSemillaAleatorio() && pasos < 1000000) {
            s = SiguienteSemillaAleatorio(s);
            pasos++;
        }
        return pasos;
    }

    static constexpr uint32_t kSemilla = 4242;
    CDefFormacion formacion;
};

void EsperarPunto(const TVector2D& punto, float x, float z) {
    EXPECT_NEAR(punto.x, x, 1e-5f);
    EXPECT_NEAR(punto.z, z, 1e-5f);
}

TEST(DimensionesTortuga, TablaDeTamanyos) {
    struct Caso {
        int32_t unidades, filas, porFila;
    };
    // The entries sit on both sides of each change of size: 9 and 10, 15 and 16, 19 and 20, 26 and
    // 27, 31 and 32, 45 and 46. From 46 units the size stays at 8 by 5.
    const Caso casos[] = {
        {1, 1, 2},  {9, 1, 2},  {10, 2, 2}, {15, 2, 2}, {16, 4, 2},  {19, 4, 2},  {20, 4, 3},
        {26, 4, 3}, {27, 6, 3}, {30, 6, 3}, {31, 6, 3}, {32, 6, 4},  {45, 6, 4},  {46, 8, 5},
        {200, 8, 5},
    };
    for (const Caso& caso : casos) {
        int32_t filas = 0, porFila = 0;
        DimensionesTortuga(caso.unidades, &filas, &porFila);
        EXPECT_EQ(filas, caso.filas) << caso.unidades;
        EXPECT_EQ(porFila, caso.porFila) << caso.unidades;
    }
}

TEST_F(DisposicionTest, FilasConRuidoAcumuladoEnLaFila) {
    formacion.noiseX = 0.5f;
    formacion.noiseY = 0.25f;
    Rejilla rejilla(2, 3);
    const TVector2D centro = CrearVector2D(10.0f, 20.0f);
    ColocarFilasFormacion(&rejilla, 0.0f, centro, &formacion);
    // Two numbers for each of the 2 x 3 slots, 12 in all.
    EXPECT_EQ(DrawsDesdeInicio(), 2 * 2 * 3);

    // Heading 0: front (1, 0), side (0, 1). The start of each row moves by every slot's noise,
    // r1 along the side then r2 along the front.
    PonerSemillaAleatorio(kSemilla);
    // With 2 rows spaced 2 apart, row 0 is 2 * 0.5 * 2 = 2 ahead and row 1 is 2 - 2 = 0. Sideways
    // a row starts 3 * 0.5 * 1 = 1.5 before the centre.
    const float delante[] = {2.0f, 0.0f};  // row 0 lies R/2 spacings ahead
    for (int i = 0; i < 2; i++) {
        TVector2D inicio = CrearVector2D(centro.x + delante[i], centro.z - 1.5f);
        for (int j = 0; j < 3; j++) {
            // The order of these two draws matters. Centred, they give noise within 0.5 sideways
            // and 0.25 along the front, that is, noiseX and noiseY.
            const float r1 = AleatorioReal(1.0f);
            const float r2 = AleatorioReal(0.5f);
            // The first slot is placed after its own noise, the later ones before theirs. So slot
            // 2 shows the noise of slots 0 and 1, and its own numbers are drawn but move nothing.
            if (j == 0) {
                inicio.x += r2 - 0.25f;
                inicio.z += r1 - 0.5f;
                EsperarPunto(rejilla(i, 0), inicio.x, inicio.z);
                continue;
            }
            EsperarPunto(rejilla(i, j), inicio.x, inicio.z + j);
            inicio.x += r2 - 0.25f;
            inicio.z += r1 - 0.5f;
        }
    }
}

TEST_F(DisposicionTest, InsercionesSinRuido) {
    struct Caso {
        int32_t insercion;
        float lados[5];  // side offsets of the slots, in column spacings
    };
    // Five columns start 5 * 0.5 = 2.5 to one side and advance by 1, mirrored for the right.
    // Centred insertion starts on the centre and alternates outwards.
    const Caso casos[] = {
        {INSERCION_IZQUIERDA, {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f}},
        {INSERCION_CENTRO, {0.0f, -1.0f, 1.0f, -2.0f, 2.0f}},
        {INSERCION_DERECHA, {2.5f, 1.5f, 0.5f, -0.5f, -1.5f}},
    };
    for (const Caso& caso : casos) {
        formacion.insercion = caso.insercion;
        Rejilla rejilla(1, 5);
        ColocarFilasFormacion(&rejilla, 0.0f, CrearVector2D(0.0f, 0.0f), &formacion);
        for (int j = 0; j < 5; j++) {
            // The front offset is 0: a lone row stays on the centre instead of moving half a
            // spacing ahead, which would be 1 here.
            EsperarPunto(rejilla(0, j), 0.0f, caso.lados[j]);
        }
    }
}

TEST_F(DisposicionTest, UnaColumnaSobreLaLineaDelRumbo) {
    const float angulo = 0.7f;
    for (int32_t insercion : {INSERCION_IZQUIERDA, INSERCION_CENTRO, INSERCION_DERECHA}) {
        formacion.insercion = insercion;
        Rejilla rejilla(4, 1);
        const TVector2D centro = CrearVector2D(3.0f, -2.0f);
        ColocarFilasFormacion(&rejilla, angulo, centro, &formacion);
        for (int i = 0; i < 4; i++) {
            const TVector2D d = rejilla(i, 0).Diferencia(centro);
            // No sideways offset: the slot lies on the line through the centre.
            EXPECT_NEAR(d.ProductoCruzado(CrearVector2D(std::cos(angulo), std::sin(angulo))),
                        0.0f, 1e-5f);
            // For rows 0 to 3 the distances are 4, 2, 0 and 2.
            EXPECT_NEAR(d.Modulo(), std::fabs(4 * 0.5f * 2.0f - i * 2.0f), 1e-4f);
        }
    }
}

TEST_F(DisposicionTest, DesordenadaDeUnoSinNumeros) {
    formacion.noiseX = formacion.noiseY = 1.0f;
    Rejilla rejilla(1, 1);
    ColocarFormacionDesordenada(&rejilla, 1.0f, CrearVector2D(7.0f, 8.0f), &formacion);
    EsperarPunto(rejilla(0, 0), 7.0f, 8.0f);
    // A lone slot goes straight to the centre, and the noise settings must not cause a draw.
    EXPECT_EQ(DarSemillaAleatorio(), kSemilla);
}

TEST_F(DisposicionTest, DesordenadaDentroDelDiscoYSeparada) {
    formacion.amplitudF = 0.5f;
    Rejilla rejilla(2, 4);
    const TVector2D centro = CrearVector2D(-5.0f, 5.0f);
    ColocarFormacionDesordenada(&rejilla, 0.0f, centro, &formacion);
    const float radio = 8 * 0.09f + 0.5f;  // 1.22
    // At least one pair per slot; points that fall too close to an earlier one are drawn again, so
    // the exact count is left open.
    EXPECT_GE(DrawsDesdeInicio(), 2 * 8);
    for (int k = 0; k < 8; k++) {
        const TVector2D& p = rejilla(k / 4, k % 4);
        EXPECT_LE(p.Diferencia(centro).Modulo(), radio + 1e-4f) << k;
        for (int h = 0; h < k; h++) {
            // Squared distance against the squared spacing, 0.5 * 0.5 = 0.25.
            EXPECT_GE(p.Diferencia(rejilla(h / 4, h % 4)).ModuloCuadrado(), 0.25f) << k << h;
        }
    }
    // The same state gives the same disc.
    Rejilla otra(2, 4);
    PonerSemillaAleatorio(kSemilla);
    ColocarFormacionDesordenada(&otra, 0.0f, centro, &formacion);
    for (int k = 0; k < 8; k++) {
        EsperarPunto(otra(k / 4, k % 4), rejilla(k / 4, k % 4).x, rejilla(k / 4, k % 4).z);
    }
}

TEST_F(DisposicionTest, DesordenadaImposibleDeSepararTermina) {
    formacion.amplitudF = 50.0f;  // no two points of a disc of radius 4 can be that far apart
    Rejilla rejilla(3, 3);
    ColocarFormacionDesordenada(&rejilla, 0.0f, CrearVector2D(0.0f, 0.0f), &formacion);
    // Each point after the first spends its 200 redraws, two numbers each.
    EXPECT_EQ(DrawsDesdeInicio(), 2 * 9 + 2 * 200 * 8);
}

TEST_F(DisposicionTest, SlotSueltoComoLaFila) {
    // Without noise a slot computed alone is where its row puts it.
    for (int32_t insercion : {INSERCION_IZQUIERDA, INSERCION_DERECHA}) {
        formacion.insercion = insercion;
        Rejilla rejilla(3, 4);
        const TVector2D centro = CrearVector2D(1.0f, 2.0f);
        ColocarFilasFormacion(&rejilla, 1.1f, centro, &formacion);
        for (int i = 0; i < 3; i++) {
            for (int j = 0; j < 4; j++) {
                const TVector2D p = PosicionSlotFormacion(i, j, 3, 4, 1.1f, centro, &formacion);
                EsperarPunto(p, rejilla(i, j).x, rejilla(i, j).z);
            }
        }
    }
    // Centred, the slot is the row's base: no column offset and no noise drawn.
    formacion.insercion = INSERCION_CENTRO;
    formacion.noiseX = formacion.noiseY = 1.0f;
    PonerSemillaAleatorio(kSemilla);
    // Column 3 of 4 has no effect here: row 0 of 2 gives 2 * 0.5 * 2 = 2 ahead and 0 sideways.
    const TVector2D p = PosicionSlotFormacion(0, 3, 2, 4, 0.0f, CrearVector2D(0, 0), &formacion);
    EsperarPunto(p, 2.0f, 0.0f);
    EXPECT_EQ(DarSemillaAleatorio(), kSemilla);
}

class PosicionesMaquinaTest : public DefinicionesTest {};

TEST_F(PosicionesMaquinaTest, GiradasAlrededorDelCentro) {
    ASSERT_EQ(CargarFormaciones(Escribir("F.dat", "{\n*FORMACION\n{\n*IDENTIFICADOR M\n"
                                                  "*POSICIONES_MAQUINA\n{\n*FILAS 2\n"
                                                  "*POSICION 0 1.0 0.0 POSICION_EMPUJAR a\n"
                                                  "*POSICION 1 0.0 2.0 POSICION_DISPARAR b\n"
                                                  "*POSICION 1 -1.0 0.0 POSICION_DISPARAR c\n"
                                                  "}\n}\n}\n")
                                            .c_str()),
              0);
    const CDefFormacion* formacion = BuscarDefFormacion("M");
    ASSERT_NE(formacion, nullptr);
    TVector2D fila0[1], fila1[2];
    // Rows have their own lengths here, and the first number of each *POSICION picks the row.
    TFilaSlots filas[] = {{fila0, 1}, {fila1, 2}};
    // A quarter turn takes (x, z) to (-z, x): from the centre (10, 10), offset (1, 0) lands on
    // (10, 11), (0, 2) on (8, 10) and (-1, 0) on (10, 9).
    const float cuarto = 1.5707964f;
    ColocarPosicionesMaquina(filas, 2, formacion, cuarto, CrearVector2D(10.0f, 10.0f));
    EsperarPunto(fila0[0], 10.0f, 11.0f);
    EsperarPunto(fila1[0], 8.0f, 10.0f);
    EsperarPunto(fila1[1], 10.0f, 9.0f);
}

}  // namespace
