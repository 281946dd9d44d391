#include "base/Entrada.h"

#include "platform/Keys.h"
#include "platform/Screen.h"

namespace {

bool Pulsada(uint32_t teclaVirtual) { return plat::AsyncKeyState(teclaVirtual) & plat::kKeyHeld; }

}  // namespace

bool TeclaMayusculas() { return Pulsada(plat::VK_SHIFT); }
bool TeclaAlt() { return Pulsada(plat::VK_MENU); }
bool TeclaControl() { return Pulsada(plat::VK_CONTROL); }
bool BotonIzquierdo() { return Pulsada(plat::VK_LBUTTON); }
bool BotonDerecho() { return Pulsada(plat::VK_RBUTTON); }
bool BotonCentral() { return Pulsada(plat::VK_MBUTTON); }

int16_t EstadoTecla(int teclaVirtual) {
    if (teclaVirtual < 0) return 0;
    return static_cast<int16_t>(plat::AsyncKeyState(static_cast<uint32_t>(teclaVirtual)));
}

void DarTamanoPantalla(int* ancho, int* alto) {
    if (!ancho) return;
    int altoPantalla = 0;
    plat::PrimaryScreenSize(*ancho, altoPantalla);
    if (alto) *alto = altoPantalla;
}
