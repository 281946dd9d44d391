#pragma once
// A world of open ground drawn as text for the fog-of-war tests: one character a cell ('.' open
// ground, 'B' closed forest, 'M' a wall cell marked impassable, 'm' an unmarked wall cell, 'H' a
// hill 0.8 above the ground, 'L' one 0.79 above it), row z of the text being row z of the map.
// Civilizations get indices and players of their own, the visibility maps are made over the map,
// and troops of a one-soldier-per-slot type stand where the tests put them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "tests/world/DefinicionesTropaPrueba.h"
#include "tests/world/ServiciosPrueba.h"
#include "tests/orders/SemillaPartida.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IModoJuego.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

class VisionPrueba : public ::testing::Test {
protected:
    static constexpr int kLado = 40;

    void SetUp() override {
        prueba::SembrarPartida();
        escenario.terreno = &terreno;
        escenario.cargado = "Mapa.vis";
        mundo.PonerEscenarioVisual(&escenario);
        mundo.PonerModoJuego(&modo);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, kLado, kLado), 0);
        ASSERT_EQ(mundo.DarAlturasTerreno().Init(kLado, kLado), 0);
        soldado = CDefinicionesTropaPrueba::Unidad("SOLDADO", "INFANTERIA_LIGERA", -1, "CUADRO");
        soldado->radioVision = 6;
        aguila = CDefinicionesTropaPrueba::Unidad("AGUILA", "INFANTERIA_LIGERA", -1, "CUADRO");
        aguila->radioVision = 6;
        aguila->flags |= FLAG_VOLADORA;
    }
    void TearDown() override { mundo.Descargar(); }

    // Lays the drawing over the map's top-left corner.
    void Dibujar(const std::vector<std::string>& filas) {
        for (int z = 0; z < static_cast<int>(filas.size()); z++) {
            for (int x = 0; x < static_cast<int>(filas[z].size()); x++) {
                Casilla(x, z, filas[z][x]);
            }
        }
    }
    void Casilla(int x, int z, char c) {
        uint32_t tipo = NORMAL;
        uint32_t flags = 0;
        float altura = 0.0f;
        switch (c) {
            case 'B': tipo = BOSQUE_CERRADO; break;
            case 'M': tipo = MURALLA; flags = FLAG_MURALLA_IMPASABLE; break;
            case 'm': tipo = MURALLA; break;
            case 'H': altura = 0.8f; break;
            case 'L': altura = 0.79f; break;
            default: break;
        }
        const uint32_t palabra = PonerTipoTerreno(flags, tipo);
        mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
        mundo.DarAlturasTerreno().PonerAlturaCasilla(x, z, altura);
    }

    // A civilization of that index and player, initialised in the world.
    CCivilizacion* Civilizacion(int32_t indice, int32_t jugador, bool local = false) {
        auto* civilizacion = new CCivilizacion;
        EXPECT_EQ(civilizacion->Init(&mundo), 0);
        civilizacion->PonerIndice(indice);
        civilizacion->PonerJugador(jugador);
        civilizacion->PonerLocal(local);
        civilizacion->PonerNombre(("civ" + std::to_string(indice)).c_str());
        EXPECT_TRUE(mundo.AnyadirCivilizacion(civilizacion));
        return civilizacion;
    }
    // After the civilizations: one map each, linked.
    void CrearMapas() {
        mundo.CrearMapasVisibilidad(true, mundo.DarCivilizaciones().DarNumElementos());
    }
    // A troop of the civilization with n soldiers of the type at the cell's centre.
    CTropa* Tropa(CCivilizacion* civilizacion, float x, float z, int n = 1,
                  const char* tipo = "SOLDADO") {
        auto* tropa = new CTropa;
        EXPECT_EQ(tropa->Init(0.0f, tipo, CrearVector3(x, 0.0f, z), &mundo.DarMapa(), &mundo), 0);
        for (int i = 0; i < n; i++) {
            auto* unidad = new CUnidad;
            EXPECT_EQ(unidad->Init(tipo, CrearVector3(x, 0.0f, z), 0.0f, &mundo), 0);
            unidad->PonerVida(10);
            EXPECT_TRUE(tropa->AnyadirUnidad(unidad));
        }
        EXPECT_TRUE(civilizacion->AnyadirTropa(tropa));
        return tropa;
    }
    uint8_t Celda(const CCivilizacion* civilizacion, int x, int z) const {
        return civilizacion->DarMapaVisibilidad()->DarCelda(x, z);
    }
    static bool Contiene(const CVectorDinamico<int32_t>& celdas, int x, int z) {
        for (int i = 0; i < celdas.DarNumElementos(); i++) {
            if (celdas[i] == EmpaquetarCelda(x, z)) {
                return true;
            }
        }
        return false;
    }

    CDefinicionesTropaPrueba definiciones;
    CTerrenoVisualPrueba terreno{kLado, kLado};
    CEscenarioVisualPrueba escenario;
    CModoJuegoPrueba modo;
    CMundo mundo;
    TDefUnidad* soldado = nullptr;
    TDefUnidad* aguila = nullptr;
};
