// The composite effect over parts the test puts together: it lives, stops, moves, builds its
// buffers and bounds its box through its parts only.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/EfectoCompuesto.h"
#include "engine3d/effects/EmisorParticulas.h"
#include "EfectosPrueba.h"

namespace {

// A part of a rectangle emitter and a still updater, whose buffer request can be made to fail.
class CParte : public efectos_prueba::CEfectoPrueba {
public:
    // The results of both Init calls are dropped; only the one from Iniciar comes back, and SetUp
    // asserts that it is 0. The emitter and updater are members handed over by address, so they
    // live exactly as long as the part that uses them.
    int32_t Preparar(CGestorEfectos& gestor, uint32_t vida) {
        (void)emisor.Init({vida, 0, 0.0f, 0.0f, 0.0f});
        (void)quieto.Init();
        return Iniciar(gestor, 16, &emisor, &quieto, nullptr);
    }
    int32_t CrearBuffers(CGestorEfectos* gestor) override {
        // Counted before the failure is decided, so a part that refuses still shows that it was
        // asked: with codes {0, 7, 0} the counts are {1, 1, 0}.
        pedidas++;
        return fallo != 0 ? fallo : CEfecto::CrearBuffers(gestor);
    }
    void Nacer() { Emitir(); }

    int32_t fallo = 0;
    int32_t pedidas = 0;

private:
    CEmisorRectangulo emisor;
    CActualizadorHumo quieto;
};

class CCompuestoPrueba : public CEfectoCompuesto {
public:
    // Init comes first because the buffers test composes the same object again for each case. The
    // composite is given plain pointers, so the caller keeps the parts and must let them outlive
    // it.
    void Componer(const std::vector<CEfecto*>& nuevas) {
        (void)CEfectoCompuesto::Init(nullptr);
        for (CEfecto* parte : nuevas) {
            AnyadirParte(parte);
        }
    }
    int32_t DarTipo() const override { return 98; }
    int32_t Configurar(CListaEfectos*, CTurbulencia*, const TParametrosEfecto*) override {
        return 0;
    }
};

class EfectoCompuestoTest : public efectos_prueba::EfectosTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since the parts are prepared on the gestor it provides.
        EfectosTest::SetUp();
        for (CParte& parte : partes) {
            ASSERT_EQ(parte.Preparar(gestor, 200), 0);
        }
    }
    static TVector3 Minimo(CEfecto& e) {
        TVector3 minimo, maximo;
        e.DarCaja(&minimo, &maximo);
        return minimo;
    }
    static TVector3 Maximo(CEfecto& e) {
        TVector3 minimo, maximo;
        e.DarCaja(&minimo, &maximo);
        return maximo;
    }

    // Declared before the composite on purpose of order: members are destroyed in reverse, so the
    // composite goes while the parts it was given still exist.
    CParte partes[3];
    CCompuestoPrueba compuesto;
};

TEST_F(EfectoCompuestoTest, WithoutPartsItIsNeverActiveAndBuildsNothing) {
    compuesto.Componer({});
    EXPECT_FALSE(compuesto.IsActivo());
    EXPECT_EQ(compuesto.CrearBuffers(&gestor), 0);
    compuesto.Actualizar(0);
    compuesto.Interpolar(nullptr, 0.5f);
    compuesto.Dibujar(nullptr);  // no part: nothing is drawn and nothing is reached
    // With nothing to cover, the box stays inverted: its minimum lies above its maximum.
    EXPECT_GT(Minimo(compuesto).x, Maximo(compuesto).x);
}

// The parts are asked in the order they were added, and the first non-zero code is returned as it
// is. In the last case part 0 answers 3, so the 5 of part 2 is never reached and its count stays
// 0.
TEST_F(EfectoCompuestoTest, BuffersStopAtTheFirstPartThatFails) {
    const struct {
        int32_t fallo[3];
        int32_t resultado;
        int32_t pedidas[3];
    } casos[] = {
        {{0, 0, 0}, 0, {1, 1, 1}},
        {{0, 7, 0}, 7, {1, 1, 0}},
        {{3, 0, 5}, 3, {1, 0, 0}},
    };
    for (const auto& caso : casos) {
        for (int i = 0; i < 3; i++) {
            partes[i].fallo = caso.fallo[i];
            // The parts are shared by the three cases, so the count must start again from zero in
            // each.
            partes[i].pedidas = 0;
        }
        compuesto.Componer({&partes[0], &partes[1], &partes[2]});
        EXPECT_EQ(compuesto.CrearBuffers(&gestor), caso.resultado);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(partes[i].pedidas, caso.pedidas[i]) << caso.resultado << " part " << i;
        }
    }
}

TEST_F(EfectoCompuestoTest, StoppedItLivesUntilItsLastPartHasDiedOut) {
    compuesto.Componer({&partes[0], &partes[1]});
    EXPECT_TRUE(compuesto.IsActivo());
    // Only part 1 gets a particle. Part 0 stays empty, so the two parts end at different times and
    // the composite has to wait for the later one.
    partes[1].Nacer();  // 200 ms of life: it dies in the fourth update
    compuesto.Activar(false);
    EXPECT_TRUE(partes[0].IsParando());
    uint32_t t = 0;
    compuesto.Actualizar(t);
    EXPECT_FALSE(partes[0].IsActivo());  // empty: ended at once
    EXPECT_TRUE(compuesto.IsActivo());
    int updates = 1;
    // The bound of 20 turns a composite that never ends into a failed check instead of a hang.
    while (compuesto.IsActivo() && updates < 20) {
        compuesto.Actualizar(t += 66);
        updates++;
    }
    EXPECT_FALSE(compuesto.IsActivo());
    // The first update runs at 0 ms and the later ones 66 ms apart, so the sixth is the one at 330
    // ms.
    EXPECT_EQ(updates, 6);
}

TEST_F(EfectoCompuestoTest, MovingItMovesEveryPartAndItsInterpolation) {
    compuesto.Componer({&partes[0], &partes[1]});
    compuesto.PonerPosicion(1.0f, 2.0f, 3.0f);
    // The second call makes the first position the start of the step. At a fraction of 0.25 the
    // interpolated x is 1 + 0.25 * (5 - 1) = 2, while the position itself already reads 5.
    compuesto.PonerPosicion(5.0f, 2.0f, 3.0f);
    compuesto.Interpolar(nullptr, 0.25f);
    for (CParte* parte : {&partes[0], &partes[1]}) {
        EXPECT_FLOAT_EQ(parte->DarPosicion().x, 5.0f);
        EXPECT_FLOAT_EQ(parte->DarPosicionInterpolada().x, 2.0f);
    }
    EXPECT_FLOAT_EQ(compuesto.DarPosicion().x, 5.0f);
    compuesto.PonerIntensidad(1.5f);
    // An intensity of 1.5 set on the composite reads back from its part as 1.0, the upper limit.
    EXPECT_FLOAT_EQ(partes[1].DarIntensidad(), 1.0f);
}

TEST_F(EfectoCompuestoTest, ItsBoxCoversItsPartsBoxesAndIsInvertedWhenAllAreEmpty) {
    compuesto.Componer({&partes[0], &partes[1], &partes[2]});
    compuesto.Interpolar(nullptr, 1.0f);
    constexpr float kMax = std::numeric_limits<float>::max();
    // The extremes of float are the neutral start for a union: the first real box replaces them on
    // both sides.
    EXPECT_EQ(Minimo(compuesto).y, kMax);
    EXPECT_EQ(Maximo(compuesto).y, -kMax);
    // The parts are moved one by one, not through the composite, to set them apart, and before
    // Nacer so that each particle is born at its new place. Part 1 stays empty and must add
    // nothing: x runs from -4 - 1 = -5 to 6 + 1 = 7.
    partes[0].PonerPosicion(CrearVector3(-4, 1, 0));
    partes[2].PonerPosicion(CrearVector3(6, 3, 2));
    partes[0].Nacer();
    partes[2].Nacer();
    compuesto.Actualizar(0);
    compuesto.Interpolar(nullptr, 1.0f);
    // Each particle's box reaches 1.0 around it.
    EXPECT_FLOAT_EQ(Minimo(compuesto).x, -5.0f);
    EXPECT_FLOAT_EQ(Minimo(compuesto).y, 0.0f);
    EXPECT_FLOAT_EQ(Maximo(compuesto).x, 7.0f);
    EXPECT_FLOAT_EQ(Maximo(compuesto).z, 3.0f);
    EXPECT_TRUE(compuesto.IsInterpolada());
}

}  // namespace
