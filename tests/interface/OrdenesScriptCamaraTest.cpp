// The camera orders scripts queue through the world's camera service: a trajectory of key
// points, an empty one, a placement, a key point of the eye, the switch back to the game camera,
// and a sequence stopped with its orders kept.
#include <gtest/gtest.h>

#include "interface/Camara.h"
#include "tests/interface/MundoCamara.h"

namespace {

// Queues camera orders through the ICamara interface and reads their effect on the concrete camera
// behind it. The Encolar calls only append to camara.ordenes; EjecutarOrdenes starts the queue and
// each PasoMundo then advances it, with camara.movimiento at CAMARA_ORDENES while it runs and at
// CAMARA_QUIETA once it has run out or been stopped. A test must therefore call EjecutarOrdenes
// before it counts steps, or PasosHastaQuieta returns 0 at once.
class OrdenesScriptCamaraTest : public MundoCamaraTest {
protected:
    // World steps until the queue has run out; the steps taken.
    int PasosHastaQuieta() {
        int pasos = 0;
        // The cap of 200 keeps a queue that never ends from hanging the test: the count comes back
        // as 200 and fails the comparison with 16 or 1.
        while (camara.movimiento == CAMARA_ORDENES && pasos < 200) {
            PasoMundo();
            pasos++;
        }
        return pasos;
    }
};

TEST_F(OrdenesScriptCamaraTest, ATrajectoryFliesTheEyeThroughItsPointsAndAnEmptyOneMovesNothing) {
    ICamara& servicio = camara;
    camara.MirarLibrePosPunto(CrearVector3(5, 10, 5), CrearVector3(6, 0, 6));
    const TNodoCamara nodos[] = {{CrearVector3(2, 8, 2), 0.0f}, {CrearVector3(8, 8, 8), 1.0f}};
    servicio.EncolarRecorridoPosicion(nodos, 2);
    servicio.EjecutarOrdenes();
    EXPECT_EQ(PasosHastaQuieta(), 16);
    EXPECT_EQ(camara.puntoMira.x, 8.0f);
    EXPECT_EQ(camara.puntoMira.z, 8.0f);

    const TVector3 antes = camara.puntoMira;
    // The same array with a count of 0: the order still takes one step to leave the queue, but the
    // eye stays where it was.
    servicio.EncolarRecorridoPosicion(nodos, 0);
    servicio.EjecutarOrdenes();
    EXPECT_EQ(PasosHastaQuieta(), 1);
    EXPECT_EQ(camara.puntoMira.x, antes.x);
    EXPECT_EQ(camara.puntoMira.z, antes.z);
}

TEST_F(OrdenesScriptCamaraTest, PlacementsKeyPointsAndTheGameCameraAreQueuedInOrder) {
    ICamara& servicio = camara;
    servicio.EncolarColocacion(CrearVector3(3, 9, 3), CrearVector3(10, 0, 10));
    servicio.EncolarPuntoPosicion(CrearVector3(4, 9, 4), 2.0f);
    servicio.EncolarPuntoMira(CrearVector3(5, 0, 5), 3.0f);
    servicio.EncolarModoJuego(true);
    ASSERT_EQ(camara.ordenes.size(), 4u);
    auto orden = camara.ordenes.begin();
    EXPECT_EQ(orden->tipo, ORDEN_CAMARA_COLOCACION);
    EXPECT_EQ(orden->punto1.x, 3.0f);
    EXPECT_EQ(orden->punto2.x, 10.0f);
    ++orden;
    EXPECT_EQ(orden->tipo, ORDEN_CAMARA_POSICION);
    EXPECT_EQ(orden->punto1.x, 4.0f);
    EXPECT_EQ(orden->tiempo, 2.0f);
    ++orden;
    EXPECT_EQ(orden->tipo, ORDEN_CAMARA_MIRA);
    EXPECT_EQ(orden->punto2.x, 5.0f);
    EXPECT_EQ(orden->tiempo, 3.0f);
    ++orden;
    EXPECT_EQ(orden->tipo, ORDEN_CAMARA_MODO);
    EXPECT_TRUE(orden->bandera);

    // Drops the middle two of the four orders, the key points, so that the placement runs in the
    // first step and the mode switch in the second.
    camara.ordenes.erase(std::next(camara.ordenes.begin()), std::prev(camara.ordenes.end()));
    servicio.EjecutarOrdenes();
    PasoMundo();
    EXPECT_FALSE(camara.EstaEnModoJuego()) << "placed as a free camera";
    PasoMundo();
    EXPECT_TRUE(camara.EstaEnModoJuego());
    EXPECT_EQ(camara.movimiento, CAMARA_QUIETA);
}

TEST_F(OrdenesScriptCamaraTest, StoppingARunningSequenceKeepsItsOrders) {
    ICamara& servicio = camara;
    servicio.EncolarPausa(1000.0f);
    servicio.EncolarPausa(1000.0f);
    servicio.EjecutarOrdenes();
    PasoMundo();
    servicio.PararMovimiento();
    EXPECT_EQ(camara.movimiento, CAMARA_QUIETA);
    EXPECT_EQ(camara.ordenes.size(), 2u);
    PasoMundo();
    EXPECT_EQ(camara.ordenes.front().inicio, 1.0f) << "the pause waits while stopped";
}

}  // namespace
