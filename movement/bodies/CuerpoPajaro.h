#pragma once
// The bird's body: the soldier body's idle and walk while it perches; in the air it beats its
// wings while it climbs and glides otherwise. Its debug view shows its flight.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoPajaro = 23;

class CCuerpoPajaro : public CCuerpoUnidad {
public:
    CCuerpoPajaro() : CCuerpoUnidad(kCuerpoPajaro) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    // Climbing: the wings beat ("DESPEGAR", looping).
    void Despegar() override;
    // Gliding ("VOLAR").
    void Volar() override;
    void DibujarDepuracion(IRenderContext* contexto) const override;
};
