// The delayed queue on its own: what it keeps of a message, its limit, its reset, and times
// across the wrap of the millisecond clock.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "orders/ColaRetardo.h"

namespace {

// Time in milliseconds that the queue under test sees. It moves only when a test assigns it, so
// each wait is exact.
uint32_t g_ahora = 0;

uint32_t Reloj() {
    return g_ahora;
}

class ColaRetardoTest : public ::testing::Test {
protected:
    // The clock goes in before Init, which keeps it, so arrivals are stamped 5000 until a test
    // moves g_ahora.
    void SetUp() override {
        g_ahora = 5000;
        cola.PonerReloj(Reloj);
        cola.Init();
    }

    CColaRetardo cola;
};

TEST_F(ColaRetardoTest, AMessageComesOutWithItsBytesSenderAndReceiver) {
    const uint8_t datos[3] = {7, 8, 9};
    ASSERT_EQ(cola.Encolar(datos, 3, 4, 5), 0);
    // A null pointer with size 0 is a valid message: it takes a place in the queue and comes out
    // with size 0.
    ASSERT_EQ(cola.Encolar(nullptr, 0, 6, 5), 0);
    TMensajeRetenido mensaje;
    ASSERT_TRUE(cola.Sacar(mensaje));
    EXPECT_EQ(std::vector<uint8_t>(mensaje.datos, mensaje.datos + mensaje.tamano),
              (std::vector<uint8_t>{7, 8, 9}));
    EXPECT_EQ(mensaje.emisor, 4);
    EXPECT_EQ(mensaje.receptor, 5);
    EXPECT_EQ(mensaje.llegada, 5000u);
    // Each message taken out is released before the same variable is passed to Sacar again.
    LiberarMensajeRetenido(mensaje);
    ASSERT_TRUE(cola.Sacar(mensaje));
    EXPECT_EQ(mensaje.tamano, 0);
    EXPECT_EQ(mensaje.emisor, 6);
    LiberarMensajeRetenido(mensaje);
    EXPECT_FALSE(cola.Sacar(mensaje));
}

TEST_F(ColaRetardoTest, TheQueueHoldsAtMostItsLimitAndKeepsTheirOrder) {
    for (int32_t i = 0; i < kMaxMensajesRetenidos; i++) {
        // The cast wraps above 255, so the order is checked below by the sender, i + 1, and not by
        // the byte.
        const uint8_t byte = static_cast<uint8_t>(i);
        ASSERT_EQ(cola.Encolar(&byte, 1, i + 1, 0), 0);
    }
    const uint8_t mas = 0;
    // A full queue answers 1 and leaves its contents alone: sender 9999 is not among those taken
    // out below.
    EXPECT_EQ(cola.Encolar(&mas, 1, 9999, 0), 1);
    EXPECT_EQ(cola.DarNumMensajes(), kMaxMensajesRetenidos);
    TMensajeRetenido mensaje;
    for (int32_t i = 0; i < kMaxMensajesRetenidos; i++) {
        ASSERT_TRUE(cola.Sacar(mensaje));
        EXPECT_EQ(mensaje.emisor, i + 1);
        LiberarMensajeRetenido(mensaje);
    }
    EXPECT_FALSE(cola.Sacar(mensaje));
}

TEST_F(ColaRetardoTest, InitDropsHeldMessagesAndEverySetting) {
    cola.PonerLatencia(100);
    cola.PonerLag(200);
    cola.PonerPerdida(300, 400);
    const uint8_t byte = 1;
    ASSERT_EQ(cola.Encolar(&byte, 1, 1, 0), 0);
    cola.Init();
    EXPECT_EQ(cola.DarNumMensajes(), 0);
    EXPECT_EQ(cola.DarLatencia(), 0);
    EXPECT_EQ(cola.DarLag(), 0);
    EXPECT_EQ(cola.DarPeriodoPerdida(), 0);
    EXPECT_EQ(cola.DarDuracionPerdida(), 0);
    // The clock stays the injected one.
    ASSERT_EQ(cola.Encolar(&byte, 1, 1, 0), 0);
    TMensajeRetenido mensaje;
    ASSERT_TRUE(cola.Sacar(mensaje));
    EXPECT_EQ(mensaje.llegada, 5000u);
    LiberarMensajeRetenido(mensaje);
}

TEST_F(ColaRetardoTest, WaitsAreMeasuredAcrossTheWrapOfTheClock) {
    // This is 256 ms before the 32-bit clock wraps to 0. A reading of 0xF4 (244) is therefore 256
    // + 244 = 500 ms later, exactly the latency, while 0xF3 is still one short. Unsigned
    // subtraction gives the same: 0xF4 - 0xFFFFFF00 = 500.
    g_ahora = 0xFFFFFF00u;
    cola.PonerLatencia(500);
    const uint8_t byte = 1;
    ASSERT_EQ(cola.Encolar(&byte, 1, 1, 0), 0);
    TMensajeRetenido mensaje;
    g_ahora = 0xF3;  // 499 ms later
    EXPECT_FALSE(cola.Sacar(mensaje));
    g_ahora = 0xF4;
    ASSERT_TRUE(cola.Sacar(mensaje));
    LiberarMensajeRetenido(mensaje);
}

}  // namespace
