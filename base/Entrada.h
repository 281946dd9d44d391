#pragma once
// Keyboard, mouse and screen queries of the moment, answered by the installed desktop
// (base/Escritorio.h).
#include <cstdint>

// True while the key or button is held at the moment of the call.
bool TeclaMayusculas();
bool TeclaAlt();
bool TeclaControl();
bool BotonIzquierdo();
bool BotonDerecho();
bool BotonCentral();

// The raw state of a virtual key (the codes of platform/KeyCodes.h): the high bit (0x8000, a
// negative value) while held, else 0.
int16_t EstadoTecla(int teclaVirtual);

// The primary screen's size in pixels. Nothing is written when ancho is null; alto may be null.
void DarTamanoPantalla(int* ancho, int* alto);
