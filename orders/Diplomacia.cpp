#include "orders/Diplomacia.h"

#include "troops/Civilizacion.h"

bool CivilizacionesAliadas(const CCivilizacion* a, const CCivilizacion* b) {
    if (!a || !b) {
        return false;
    }
    return a == b || JugadoresAliados(a->DarJugador(), b->DarJugador());
}
