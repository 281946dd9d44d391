#pragma once
// What the tours over a shipped battle share: a troop found again by its id each time it is
// wanted, since a troop can die between two steps, and stepping until a state is reached.
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "../tools/BatallaMuestra.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "troops/Tropa.h"

namespace pasos_partida {

// The troop with that id, or null once it is gone (or for -1).
inline CTropa* Tropa(batalla_muestra::CPartidaBatalla& partida, int32_t id) {
    CEnte* ente = id == -1 ? nullptr : partida.Mundo().DarTablaEntes().BuscarHandle(id);
    return ente ? ente->ComoTropa() : nullptr;
}

// The id of the troop of that name of that side, or -1 when it has none.
inline int32_t Id(batalla_muestra::CPartidaBatalla& partida, const char* civilizacion,
                  const char* nombre) {
    const CTropa* tropa = partida.BuscarTropa(civilizacion, nombre);
    return tropa ? tropa->DarHandle() : -1;
}

// Steps until the condition holds, at most that many steps; whether it held.
inline bool PasarHasta(batalla_muestra::CPartidaBatalla& partida, int pasos,
                       const std::function<bool()>& condicion) {
    for (int i = 0; i < pasos; i++) {
        if (condicion()) {
            return true;
        }
        partida.Paso();
    }
    return condicion();
}

// Loads and starts the mission as the game does and steps until the player has the game, within
// the ticks a mission takes to hand it over; whether it did.
inline bool EmpezarHastaJugar(batalla_muestra::CPartidaBatalla& partida) {
    constexpr int kPasosInicio = 200;
    if (partida.Preparar() != 0 || partida.Empezar() != 0) {
        return false;
    }
    return PasarHasta(partida, kPasosInicio,
                      [&] { return partida.EnJuego() && partida.Mundo().DarTicks() > 2; });
}

// Plays the scene in two fresh games, each made with the arguments given, and checks that both end
// in the same world bytes, saved through the file. A scene that fails fatally ends it.
template <typename Juego, typename... Argumentos>
void JugarDosVeces(const std::string& fichero, const std::function<void(Juego&)>& escena,
                   const Argumentos&... argumentos) {
    prueba::TBytesArchivo bytes[2];
    for (prueba::TBytesArchivo& guardado : bytes) {
        Juego juego(argumentos...);
        escena(juego);
        if (testing::Test::HasFatalFailure()) {
            return;
        }
        guardado = GuardarMundo(&juego.partida.Mundo(), fichero);
    }
    ASSERT_FALSE(bytes[0].empty());
    EXPECT_EQ(PrimeraDiferencia(bytes[0], bytes[1]), -1) << "two games of the scene differ";
}

}  // namespace pasos_partida
