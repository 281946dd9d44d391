/*
 * Holds one generator state for the whole program, and both scaled draws go through Aleatorio, so
 * each costs exactly one step. While frozen, repeated draws give the same number, since each
 * starts from the same state.
 */
#include "orders/Aleatorio.h"

namespace {

constexpr uint32_t kMultiplicador = 16807;
constexpr uint32_t kModulo = 0x7FFFFFFF;
// The single-precision constant nearest to 1/32767.
constexpr float kInversoMaximo = 3.0518509447574615e-05f;

uint32_t semilla = 1;
bool congelado = false;

}  // namespace

uint32_t SiguienteSemillaAleatorio(uint32_t actual) {
    // Carta's split: the product in two halves, folded back below the modulus without a 64-bit
    // product.
    const uint32_t alto = actual >> 16;
    const uint32_t bajo = actual & 0xFFFF;
    const uint32_t p = kMultiplicador * alto;
    // The sum stays below 2^32 for any 16-bit half, so nothing is lost before the fold. Masking
    // with the modulus and adding 1 subtracts 2^31 - 1.
    uint32_t q = kMultiplicador * bajo + ((p & 0x7FFF) << 16);
    if (q > kModulo) {
        q = (q & kModulo) + 1;
    }
    q += p >> 15;
    if (q > kModulo) {
        q = (q & kModulo) + 1;
    }
    return q;
}

uint32_t PonerSemillaAleatorio(uint32_t nueva) {
    semilla = nueva == 0 ? 1 : nueva;
    return semilla;
}

uint32_t DarSemillaAleatorio() {
    return semilla;
}

int32_t Aleatorio() {
    const uint32_t siguiente = SiguienteSemillaAleatorio(semilla);
    if (!congelado) {
        semilla = siguiente;
    }
    return static_cast<int32_t>(siguiente & kMaxAleatorio);
}

float AleatorioReal(float limite) {
    const long double r = Aleatorio();
    return static_cast<float>(r * limite * kInversoMaximo);
}

int32_t AleatorioEntero(int32_t limite) {
    const uint32_t r = static_cast<uint32_t>(Aleatorio());
    // From state 1 the draw is 16807; with limit 10 the product 168070 divided by 32767 gives 5.
    const uint32_t producto = r * static_cast<uint32_t>(limite);
    return static_cast<int32_t>(producto / static_cast<uint32_t>(kMaxAleatorio));
}

void PonerAleatorioCongelado(bool nuevo) {
    congelado = nuevo;
}

bool EstaAleatorioCongelado() {
    return congelado;
}
