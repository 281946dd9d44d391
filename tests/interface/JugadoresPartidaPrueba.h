#pragma once
// The game setup of a four-player network game as the menus would fill it: Ana, Bruno, the
// computer player "CPU 1" and Dora, colours 0 to 3, teams 0 and 1 in turn.
#include <string>

#include "frontend/Configuracion.h"

namespace prueba {

inline void PonerCuatroJugadores() {
    CConfiguracion* configuracion = DarConfiguracion();
    configuracion->LiberarJugadoresPartida();
    configuracion->jugadoresPartida = NuevoArrayJugadores(4);
    configuracion->numJugadoresPartida = 4;
    const char16_t* nombres[] = {u"Ana", u"Bruno", u"CPU 1", u"Dora"};
    for (int i = 0; i < 4; i++) {
        TJugadorPartida& jugador = configuracion->jugadoresPartida[i];
        std::char_traits<char16_t>::copy(jugador.nombre, nombres[i],
                                         std::char_traits<char16_t>::length(nombres[i]) + 1);
        jugador.color = i;
        jugador.equipo = i % 2;
        jugador.cpu = i == 2;
    }
}

}  // namespace prueba
