/*
 * Turns a list of threat positions into one point to run to. The positions are averaged, the line
 * from that mean to the troop gives the direction, and the clamped result goes to the caller.
 */
#include "ai/analysis/AnalisisTropa.h"

#include <algorithm>
#include <cmath>

#include "map/MapaLogico.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Below this the troop has no way to tell away from towards.
constexpr float kLargoMinimoHuida = 0.000001f;

// The bound is lado - 1, so on a 100-cell axis 104.3 becomes 99.0 and truncates to a valid index.
float DentroDe(float valor, int32_t lado) {
    return std::max(0.0f, std::min(valor, static_cast<float>(lado - 1)));
}

}  // namespace

bool DarPuntoHuida(const CTropa* tropa, const CLista<TVector2D>& posiciones, TVector2D* salida,
                   CMundo* mundo, float distancia) {
    const int numero = posiciones.DarNumElementos();
    if (!tropa || !salida || numero == 0) {
        return false;
    }
    TVector2D media;
    for (const auto* nodo = posiciones.DarCabeza(); nodo; nodo = nodo->siguiente) {
        media = media.Sumar(nodo->elemento);
    }
    media = media.Escalar(1.0f / static_cast<float>(numero));
    const TVector2D desde = tropa->DarPosicion2D();
    const TVector2D direccion = desde.Diferencia(media);
    const float largo = direccion.Modulo();
    if (largo < kLargoMinimoHuida) {
        return false;
    }
    // Dividing by largo makes the step distancia long: (3, 4) has length 5, so a distancia of 10
    // gives (6, 8).
    TVector2D punto = desde.Sumar(direccion.Escalar(distancia / largo));
    if (mundo) {
        punto.x = DentroDe(punto.x, mundo->DarMapa().DarAncho());
        punto.z = DentroDe(punto.z, mundo->DarMapa().DarAlto());
    }
    *salida = punto;
    return true;
}
