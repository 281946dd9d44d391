#pragma once
// The deer's body, which villagers wear too: it grazes and walks; its debug view marks where it
// stands and where it goes.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoCiervo = 12;

class CCuerpoCiervo : public CCuerpoUnidad {
public:
    CCuerpoCiervo() : CCuerpoUnidad(kCuerpoCiervo) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    void PonerReposo() override { Ciclo(ESTADO_CUERPO_REPOSO, {TPatronAnimacion::reposo, ANIM_REPOSO}); }
    void PonerAndar() override { Ciclo(ESTADO_CUERPO_ANDAR, {TPatronAnimacion::andar, ANIM_ANDAR}); }
    void DibujarDepuracion(IRenderContext* contexto) const override;
};
