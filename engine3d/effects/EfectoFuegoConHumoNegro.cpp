/*
 * Runs a fire and a black smoke as the two parts of one compound effect, passing angle and colour
 * on to both.
 */
#include "engine3d/effects/EfectoFuegoConHumoNegro.h"

int32_t CEfectoFuegoConHumoNegro::Init(CListaEfectos* nuevaLista, CTurbulencia* viento,
                                       const TParamsEfectoFuego* fuego,
                                       const TParamsEfectoHumo* nuevoHumo) {
    angulo = 0.0f;
    // The callbacks take their records from primero and segundo, since the arguments may be null.
    return IniciarPartes(
        nuevaLista, fuego, nuevoHumo, &llamas,
        [&] { return llamas.Init(nuevaLista, viento, &primero); }, &humo,
        [&] { return humo.Init(nuevaLista, viento, &segundo); });
}

void CEfectoFuegoConHumoNegro::PonerAngulo(float valor) {
    angulo = valor;
    llamas.PonerAngulo(valor);
    humo.PonerAngulo(valor);
}

void CEfectoFuegoConHumoNegro::PonerColor(uint32_t valor) {
    CEfecto::PonerColor(valor);
    llamas.PonerColor(valor);
    humo.PonerColor(valor);
}
