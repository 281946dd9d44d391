#pragma once
// The Ogg Vorbis stream loader's creation and destruction. That loader is not part of the library
// yet: none can be made, so a program that falls back to Ogg for a stream finds no loader and the
// stream does not play.
#include "sound/CargadorStreamDatosSonido.h"

// An uninitialised Ogg loader; null while the library has none.
CCargadorStreamDatosSonido* CreateCargadorStreamOGGs();
// Ends and frees an Ogg loader; null is ignored.
void DestroyCargadorStreamOGGs(CCargadorStreamDatosSonido* cargador);
