#pragma once
// Views of the interface tests that look straight down on the ground, north up the screen, so
// that a point of the map stands at a place of the screen the test can name.
#include "base/Vector3.h"
#include "render/draw/Vista.h"
#include "tests/render/draw/PantallaPrueba.h"

namespace prueba {

// The view looks down on the ground point (x, z) from that height. 0, or 1.
inline int MirarDesdeArriba(CVista& vista, float x, float z, float altura) {
    return vista.MirarDesde(CrearVector3(x, altura, z), CrearVector3(x, 0.0f, z),
                            CrearVector3(0.0f, 0.0f, 1.0f));
}

// The recording display of 640 x 480 with its context started again over a view that looks down
// on the point (centro, centro) from 30 units up. 0, or 1.
inline int GrabarDesdeArriba(CPantallaPrueba& pantalla, float centro) {
    if (pantalla.IniciarGrabacion(640, 480) != 0) return 1;
    CVista vista = CrearVistaPorDefecto(480.0f / 640.0f);
    if (MirarDesdeArriba(vista, centro, centro, 30.0f) != 0) return 1;
    pantalla.contexto.End();
    return pantalla.contexto.Init(&pantalla.display, pantalla.display.DarBackBuffer(), vista);
}

}  // namespace prueba
