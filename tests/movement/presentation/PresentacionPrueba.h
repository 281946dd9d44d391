#pragma once
// The troop overlays' world: the movement tests' open map with the recording screen, interface,
// game mode and visual world of PantallaPrueba.h plugged in, and troops shown on that screen.
#include <gtest/gtest.h>

#include "movement/presentation/DepuracionTropa.h"
#include "movement/presentation/PendonTropa.h"
#include "tests/movement/TropaMovimientoPrueba.h"
#include "tests/movement/presentation/PantallaPrueba.h"
#include "troops/Civilizacion.h"

namespace prueba {

class CPresentacionPrueba : public CTropaMovimientoPrueba {
protected:
    void SetUp() override {
        CTropaMovimientoPrueba::SetUp();
        mundo.PonerModoJuego(&modo);
        mundo.PonerEscenarioVisual(&escenario);
    }
    void TearDown() override {
        for (CTropa* tropa : tropas) {
            tropa->DarPendon()->End();
        }
        CTropaMovimientoPrueba::TearDown();
        mundo.PonerEscenarioVisual(nullptr);
        mundo.PonerModoJuego(nullptr);
    }
    CInterfazPantalla& Interfaz() { return modo.interfaz; }
    CTablaPrueba& Tabla() { return modo.interfaz.tabla; }
    CGestorMarcasPrueba& Efectos() { return escenario.marcas; }
    // A troop at map point (x, z), which the screen shows at pixel (10 x, 10 z), with its icons
    // and banners in the table.
    CTropa* Mostrada(float x, float z, int soldados = 4) {
        CTropa* tropa = Tropa(x, z);
        for (int i = 0; i < soldados; i++) {
            Soldado(tropa);
        }
        EXPECT_EQ(tropa->IniciarIconos(), 0);
        // Two ticks and a frame stand its drawn position on the troop.
        tropa->DarCuerpoDepuracion()->Actualizar();
        tropa->DarCuerpoDepuracion()->Actualizar();
        tropa->DarCuerpoDepuracion()->ActualizarInterpolado(1.0f, 0.0f);
        return tropa;
    }
    // The local player's civilization, player 1, owned by the world.
    CCivilizacion* Local() {
        auto* local = new CCivilizacion;
        local->PonerLocal(true);
        local->PonerJugador(1);
        EXPECT_TRUE(mundo.AnyadirCivilizacion(local));
        return local;
    }

    CModoPantalla modo;
    CEscenarioPantalla escenario;
    CContextoPantalla contexto;
};

}  // namespace prueba
