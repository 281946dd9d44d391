// The side of a window that reads its shared style. Until the styles land a window has no
// background, starts no music and plays no key sounds.
#include "gui/VentanaGUI.h"

void CVentanaGUI::EmpezarMusica() {}

void CVentanaGUI::DibujarFondo(CRenderContext*, const int32_t*) const {}

void CVentanaGUI::TocarSonidosTecla(bool, bool) const {}
