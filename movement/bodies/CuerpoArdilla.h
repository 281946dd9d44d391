#pragma once
// The squirrel's body: it sits and scurries; its debug view names its brain's state.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoArdilla = 0;

class CCuerpoArdilla : public CCuerpoUnidad {
public:
    CCuerpoArdilla() : CCuerpoUnidad(kCuerpoArdilla) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    void PonerReposo() override { Ciclo(ESTADO_CUERPO_REPOSO, {TPatronAnimacion::reposo, ANIM_REPOSO}); }
    void PonerAndar() override { Ciclo(ESTADO_CUERPO_ANDAR, {TPatronAnimacion::andar, ANIM_ANDAR}); }
    void DibujarDepuracion(IRenderContext* contexto) const override;
};
