#pragma once
// The sample skirmish's players as its menu's start writes them into the settings, for the tests
// that play the sample skirmish.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/InfoMapa.h"
#include "frontend/JugadorMenu.h"
#include "frontend/PosicionesIniciales.h"
#include "orders/JugadorPartida.h"
#include "tests/app/PartidaPrueba.h"

namespace escaramuza_muestra {

// The sample skirmish map, as the skirmish menu leaves it in the settings.
constexpr const char* kMapaEscaramuza = "Misiones\\Escaramuza.MSS";

// The start positions' coin flips: one fixed draw, so every game starts alike.
inline int32_t SorteoFijo() {
    return 0;
}
// The other fall of every coin: in a game of two, the players swap starts.
inline int32_t SorteoContrario() {
    return 0x7FFF;
}

inline void CopiarAncho(char16_t* destino, const std::u16string& texto) {
    texto.copy(destino, texto.size());
    destino[texto.size()] = u'\0';
}

// The game setup the skirmish menu's start writes: the profile's player (its name, race, colour
// and team) and computer players as "Add computer player" makes them, each on a team of its own,
// on the map's start positions as the coin flips fall; the first computer player on the given
// start instead when there is one.
inline void PrepararJugadores(const TPosicionInicial* salidaCPU, int numCPU = 1,
                              FAleatorio15 sorteo = SorteoFijo) {
    CConfiguracion* configuracion = DarConfiguracion();
    TJugadorMenu humano;
    CopiarAncho(humano.nombre, u"Jugador");
    humano.PonerRaza("Romanos");
    humano.color = 0;
    humano.equipo = 1;
    std::vector<TJugadorMenu> cpus(static_cast<size_t>(numCPU));
    std::vector<const TJugadorMenu*> jugadores{&humano};
    for (int i = 0; i < numCPU; i++) {
        TJugadorMenu& cpu = cpus[size_t(i)];
        CopiarAncho(cpu.nombre, u"CPU" + std::u16string(1, char16_t(u'1' + i)));
        cpu.PonerRaza(PrimeraRaza());
        cpu.color = 1 + i;
        cpu.equipo = 2 + i;
        cpu.cpu = true;
        jugadores.push_back(&cpu);
    }
    TInfoMapa info;
    ASSERT_TRUE(LeerInfoMapa(kMapaEscaramuza, &info));
    ASSERT_GE(info.posiciones.size(), jugadores.size());
    std::vector<TPosicionInicial> posiciones =
        AsignarPosicionesIniciales(jugadores, info.posiciones, sorteo);
    if (salidaCPU != nullptr) {
        posiciones[1] = *salidaCPU;
    }
    configuracion->LiberarJugadoresPartida();
    configuracion->jugadoresPartida = NuevoArrayJugadores(int32_t(jugadores.size()));
    ASSERT_NE(configuracion->jugadoresPartida, nullptr);
    configuracion->numJugadoresPartida = int32_t(jugadores.size());
    for (size_t i = 0; i < jugadores.size(); i++) {
        ASSERT_EQ(LlenarJugadorPartida(*jugadores[i], posiciones[i], SorteoFijo,
                                       &configuracion->jugadoresPartida[i]),
                  0);
    }
}

}  // namespace escaramuza_muestra
