#pragma once
// A 40 x 40 world for whole battles through the world step: civilizations of a race, troops seen
// by everybody, and the user messages the step shows. The definitions are whatever registry the
// test loads before SetUp.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orders/Aleatorio.h"
#include "tests/defs/AyudaDefiniciones.h"
#include "tests/world/ServiciosPrueba.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

class BatallaPrueba : public ::testing::Test {
protected:
    explicit BatallaPrueba(uint32_t nuevaSemilla) : semilla(nuevaSemilla) {}

    void SetUp() override {
        InstalarEscritorio(&escritorio);
        PonerSemillaAleatorio(semilla);
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 40, 40), 0);
        mundo.PonerModoJuego(&modo);
    }
    void TearDown() override {
        mundo.Descargar();
        InstalarEscritorio(nullptr);
    }

    CCivilizacion* Civilizacion(const char* nombre, const char* raza, int32_t jugador) {
        CCivilizacion* civilizacion = mundo.CrearCivilizacion(nombre, raza, jugador, "HUMANA");
        EXPECT_NE(civilizacion, nullptr);
        if (civilizacion) {
            civilizacion->PonerJugador(jugador);
        }
        return civilizacion;
    }
    // A troop at (x, 20) seen by everybody; a machine troop comes with its crew.
    CTropa* Tropa(CCivilizacion* civilizacion, const char* tipo, const char* formacion, float x,
                  int32_t soldados, bool tripulacion) {
        CTropa* tropa = mundo.CrearTropa(civilizacion, 0.0f, CrearVector3(x, 0.0f, 20.0f),
                                         soldados, tipo, formacion, tripulacion);
        EXPECT_NE(tropa, nullptr);
        if (!tropa) {
            return nullptr;
        }
        tropa->PonerMascaraVisibilidad(0xFFFF);
        for (auto* n = tropa->DarUnidades().DarCabeza(); n; n = n->siguiente) {
            n->elemento->PonerMascaraVisibilidad(0xFFFF);
        }
        return tropa;
    }
    bool Existe(int32_t id) { return mundo.DarTablaEntes().BuscarHandle(id) != nullptr; }

    uint32_t semilla;
    std::vector<std::string> mensajes;
    CEscritorioMensajes escritorio{&mensajes};
    CModoJuegoPrueba modo;
    CMundo mundo;
};
