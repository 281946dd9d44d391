/*
 * Joins thrown debris and delayed dust, starting, firing and placing the two together.
 */
#include "engine3d/effects/EfectoHumoDestruccionConPiezas.h"

namespace {

constexpr float kAlturaPiezas = 2.0f;

}  // namespace

int32_t CEfectoHumoDestruccionConPiezas::Init(CListaEfectos* nuevaLista,
                                              const TParamsHumoDestruccion* polvo,
                                              const TParamsPiezasRotas* nuevasPiezas) {
    // The debris is set up first but takes the second record, and the dust the first.
    return IniciarPartes(
        nuevaLista, polvo, nuevasPiezas, &piezas,
        [&] { return piezas.Init(nuevaLista, &segundo); }, &humo,
        [&] { return humo.Init(nuevaLista, nullptr, &primero); });
}

void CEfectoHumoDestruccionConPiezas::Estallar() {
    piezas.Estallar();
    humo.Estallar();
}

void CEfectoHumoDestruccionConPiezas::PonerPosicion(float x, float y, float z) {
    // The order counts: for a y of 5 the debris is put at 5 and then at 7, where it stays.
    piezas.PonerPosicion(x, y, z);
    piezas.PonerPosicion(x, y + kAlturaPiezas, z);
    humo.PonerPosicion(x, y, z);
    humo.PonerPosicion(x, y, z);
    CEfecto::PonerPosicion(x, y, z);
}
