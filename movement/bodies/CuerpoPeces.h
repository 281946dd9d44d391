#pragma once
// The fish's body: it swims all the time, still or moving.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoPeces = 24;

class CCuerpoPeces : public CCuerpoUnidad {
public:
    CCuerpoPeces() : CCuerpoUnidad(kCuerpoPeces) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    // Still or moving, the swim.
    void PonerReposo() override { Nadar(ESTADO_CUERPO_REPOSO); }
    void PonerAndar() override { Nadar(ESTADO_CUERPO_ANDAR); }

private:
    void Nadar(int32_t nuevo) { Ciclo(nuevo, {TPatronAnimacion::andar, ANIM_ANDAR}); }
};
