/*
 * Releases the current model before the base Init, then sets the shadows of a carried falcon only
 * if that Init returned 0 and a graphic exists.
 */
#include "movement/bodies/CuerpoHalcon.h"

#include "world/IObjetoGrafico.h"

int CCuerpoHalcon::Init(const char* motor, CUnidad* nuevaUnidad, const TVector3& posicion,
                        float angulo, IEscenarioVisual* escenario, bool llevado) {
    LiberarModelo();
    const int resultado =
        CCuerpoUnidad::Init(motor, nuevaUnidad, posicion, angulo, escenario, llevado);
    if (resultado == 0 && llevado && DarGrafico()) {
        DarGrafico()->PonerSombras(-1, DarSombra());
    }
    return resultado;
}
