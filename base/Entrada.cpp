/*
 * Answers key, mouse button and screen size queries by passing each one to the desktop installed
 * at the moment of the call, so nothing is cached here.
 */
#include "base/Entrada.h"

#include "base/Escritorio.h"
#include "platform/KeyCodes.h"

namespace {

// The raw state's bit while a key is held.
constexpr uint16_t kTeclaPulsada = 0x8000;

bool Pulsada(uint32_t teclaVirtual) { return DarEscritorio().TeclaPulsada(teclaVirtual); }

}  // namespace

bool TeclaMayusculas() { return Pulsada(plat::VK_SHIFT); }
bool TeclaAlt() { return Pulsada(plat::VK_MENU); }
bool TeclaControl() { return Pulsada(plat::VK_CONTROL); }
bool BotonIzquierdo() { return Pulsada(plat::VK_LBUTTON); }
bool BotonDerecho() { return Pulsada(plat::VK_RBUTTON); }
bool BotonCentral() { return Pulsada(plat::VK_MBUTTON); }

int16_t EstadoTecla(int teclaVirtual) {
    // Negative codes are refused before the cast, which would turn them into huge unsigned ones.
    if (teclaVirtual < 0 || !Pulsada(static_cast<uint32_t>(teclaVirtual))) return 0;
    return static_cast<int16_t>(kTeclaPulsada);
}

void DarTamanoPantalla(int* ancho, int* alto) {
    if (!ancho) return;
    // The desktop fills both sizes by reference, so the height needs a place even when alto is
    // null.
    int altoPantalla = 0;
    DarEscritorio().TamanoPantalla(*ancho, altoPantalla);
    if (alto) *alto = altoPantalla;
}
