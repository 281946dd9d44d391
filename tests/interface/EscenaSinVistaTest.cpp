// The headless player's stand-in for the camera runs a script's queue of camera orders for as
// many world ticks as the game camera does, order kind by order kind: a script waiting on the
// queue's end resumes at the same tick with a display and without one.
#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

#include "../tools/EscenaSinVista.h"
#include "tests/interface/MundoCamara.h"

namespace {

using batalla_muestra::CEscenaSinVista;

// Far more steps than any queue below takes.
constexpr int kPasosMaximos = 400;

// A named route of two look-at and three eye key points, made anew for each camera that owns it.
TRutaCamara* Ruta() {
    auto* ruta = new TRutaCamara;
    std::snprintf(ruta->nombre, sizeof ruta->nombre, "Vuelo");
    (void)ruta->mira.Init(2, 32);
    (void)ruta->camara.Init(3, 32);
    (void)ruta->mira.Insertar(TNodoCamara{CrearVector3(2, 0, 2), 0.0f}, -1);
    (void)ruta->mira.Insertar(TNodoCamara{CrearVector3(6, 0, 6), 1.5f}, -1);
    for (const float tiempo : {0.0f, 1.0f, 2.5f}) {
        (void)ruta->camara.Insertar(TNodoCamara{CrearVector3(tiempo, 9, 0), tiempo}, -1);
    }
    return ruta;
}

struct TCola {
    const char* que;
    std::function<void(ICamara&)> encolar;
};

const TNodoCamara kNodos[] = {{CrearVector3(2, 8, 2), 0.0f}, {CrearVector3(8, 8, 8), 1.0f}};

const TCola kColas[] = {
    {"a path a second long", [](ICamara& c) { c.EncolarRecorridoPosicion(kNodos, 2); }},
    {"an empty path", [](ICamara& c) { c.EncolarRecorridoPosicion(kNodos, 0); }},
    {"two pauses", [](ICamara& c) {
         c.EncolarPausa(1000.0f);
         c.EncolarPausa(130.0f);
     }},
    {"key points of both kinds made into paths", [](ICamara& c) {
         c.EncolarPuntoPosicion(CrearVector3(1, 9, 1), 0.0f);
         c.EncolarPuntoMira(CrearVector3(5, 0, 5), 0.0f);
         c.EncolarPuntoPosicion(CrearVector3(3, 9, 3), 2.0f);
         c.EncolarPuntoMira(CrearVector3(6, 0, 6), 1.2f);
         c.CrearSplines();
     }},
    {"a lone key point among paths stands", [](ICamara& c) {
         c.EncolarPuntoPosicion(CrearVector3(1, 9, 1), 0.0f);
         c.EncolarPuntoPosicion(CrearVector3(3, 9, 3), 0.4f);
         c.EncolarPuntoMira(CrearVector3(5, 0, 5), 1.0f);
         c.CrearSplines();
     }},
    {"a placement, the game camera and a path", [](ICamara& c) {
         c.EncolarColocacion(CrearVector3(3, 9, 3), CrearVector3(10, 0, 10));
         c.EncolarModoJuego(true);
         c.EncolarRecorridoPosicion(kNodos, 2);
     }},
    {"a named route from the last point and back", [](ICamara& c) {
         c.AnyadirRuta(Ruta());
         c.EncolarTrayectoria("vuelo", true, true, 0.7f, 0.9f);
         c.EncolarTrayectoria("nadie", false, false, 1.0f, 1.0f);
     }},
    {"a named route as it stands", [](ICamara& c) {
         c.AnyadirRuta(Ruta());
         c.EncolarTrayectoria("Vuelo", false, false, 0.0f, 0.0f);
     }},
};

using EscenaSinVistaTest = MundoCamaraTest;

TEST_F(EscenaSinVistaTest, TheQueueRunsOutAtTheGameCamerasTick) {
    for (const TCola& cola : kColas) {
        SCOPED_TRACE(cola.que);
        CEscenaSinVista sinVista(&mundo);
        cola.encolar(camara);
        cola.encolar(sinVista);
        camara.EjecutarOrdenes();
        sinVista.EjecutarOrdenes();
        int pasos = 0;
        for (; pasos < kPasosMaximos && camara.movimiento == CAMARA_ORDENES; pasos++) {
            ASSERT_TRUE(sinVista.EjecutandoOrdenes()) << "ended before the camera, step " << pasos;
            PasoMundo();
            sinVista.Paso();
        }
        // A queue held by a lone key point runs on in both.
        EXPECT_EQ(sinVista.EjecutandoOrdenes(), camara.movimiento == CAMARA_ORDENES)
            << "after " << pasos << " steps";
        EXPECT_EQ(sinVista.DarNumOrdenes(), camara.ordenes.size());
        camara.VaciarOrdenes();
        camara.PararMovimiento();
    }
}

}  // namespace
