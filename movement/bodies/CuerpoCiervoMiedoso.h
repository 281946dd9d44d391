#pragma once
// The shy deer's body: it grazes, walks, and runs while it flees (its movement then goes faster
// than its definition's speed); its debug view shows the brain's mood and the heading.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoCiervoMiedoso = 13;

class CCuerpoCiervoMiedoso : public CCuerpoUnidad {
public:
    CCuerpoCiervoMiedoso() : CCuerpoUnidad(kCuerpoCiervoMiedoso) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    void PonerReposo() override { Ciclo(ESTADO_CUERPO_REPOSO, {TPatronAnimacion::reposo, ANIM_REPOSO}); }
    // The run while the movement's speed is not the definition's, else the walk.
    void PonerAndar() override;
    void DibujarDepuracion(IRenderContext* contexto) const override;
};
