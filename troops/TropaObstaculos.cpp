// The troop's nearby map obstacles: the ones its soldiers' places are checked against.
#include "map/Obstaculo.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

CObstaculo* CTropa::DarObstaculoEnPunto(const TVector2D& punto, float radio) const {
    CObstaculo* encontrado = nullptr;
    for (const auto* nodo = obstaculosCercanos.DarCabeza(); nodo && DarMundo();
         nodo = nodo->siguiente) {
        CObstaculo* obstaculo = DarMundo()->BuscarObstaculo(nodo->elemento);
        if (obstaculo && obstaculo->ContienePunto(punto, radio)) {
            // A point held by two obstacles has no one obstacle to be pushed out of.
            if (encontrado) {
                return nullptr;
            }
            encontrado = obstaculo;
        }
    }
    return encontrado;
}

bool CTropa::PuntoEnVariosObstaculos(const CObstaculo* obstaculo, const TVector2D& punto) const {
    int32_t cuenta = 0;
    for (const auto* nodo = obstaculosCercanos.DarCabeza(); nodo && DarMundo() && cuenta < 2;
         nodo = nodo->siguiente) {
        const CObstaculo* otro = DarMundo()->BuscarObstaculo(nodo->elemento);
        if (otro && otro != obstaculo && otro->ContienePunto(punto, 0.0f)) {
            cuenta++;
        }
    }
    return cuenta >= 2;
}
