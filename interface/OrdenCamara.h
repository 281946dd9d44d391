#pragma once
// One queued camera order of a script: a placement to look from, a key point or a path of the
// eye or of the point looked at, a switch between game and free camera, a pause, a look at an
// entity, or a wait mark the interface holds a shot at. Copies are deep: each order owns its
// paths.
#include <cstdint>
#include <memory>

#include "base/Vector3.h"
#include "interface/RecorridoCamara.h"

class CArchivo;
class CContextoSerializacion;

enum TTipoOrdenCamara : int32_t {
    ORDEN_CAMARA_COLOCACION = 2,
    ORDEN_CAMARA_MIRA = 4,
    ORDEN_CAMARA_RECORRIDO = 5,
    ORDEN_CAMARA_POSICION = 6,
    ORDEN_CAMARA_MODO = 7,
    ORDEN_CAMARA_PAUSA = 8,
    ORDEN_CAMARA_MIRAR_ENTE = 9,
    ORDEN_CAMARA_ESPERA = 10,
};

struct TOrdenCamara {
    TOrdenCamara() = default;
    TOrdenCamara(const TOrdenCamara& otra);
    TOrdenCamara& operator=(const TOrdenCamara& otra);
    TOrdenCamara(TOrdenCamara&&) = default;
    TOrdenCamara& operator=(TOrdenCamara&&) = default;

    // Whether the order carries a path of the kind it is executed by.
    bool TieneRecorrido() const { return recorridoPosicion || recorridoMira; }
    // Group step, the fields, each path behind a presence byte, group step. 0 or the first
    // error; a failed load leaves the order without paths.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    int32_t tipo = 0;
    // Kind 7: game camera (true) or free camera.
    bool bandera = false;
    // Paths: the world tick they started at, 0 before; pauses: ticks waited.
    float inicio = 0.0f;
    // Key points: the key time in seconds; pauses: the length in ticks.
    float tiempo = 0.0f;
    int32_t idEnte = 0;
    TVector3 punto1;
    TVector3 punto2;
    std::unique_ptr<CRecorridoCamara> recorridoPosicion;
    std::unique_ptr<CRecorridoCamara> recorridoMira;
};
