#pragma once
// A side of a network game for the order tests: a civilization added to the world with a player
// of its own.
#include <gtest/gtest.h>

#include "orders/Diplomacia.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace prueba {

inline CCivilizacion* NuevoBando(CMundo* mundo, const char* nombre) {
    CCivilizacion* civilizacion = mundo->NuevaCivilizacion(nombre);
    EXPECT_TRUE(mundo->AnyadirCivilizacion(civilizacion));
    AnyadirJugadorDeCivilizacion(civilizacion);
    return civilizacion;
}

}  // namespace prueba
