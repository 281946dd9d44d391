#pragma once
// The charging horseman's body: a rider whose charge blow, once started, plays to its end and
// then sets the striking pose.
#include "movement/bodies/CuerpoJinete.h"

constexpr int32_t kCuerpoCaballeriaGermana = 5;

class CCuerpoCaballeriaGermana : public CCuerpoJinete {
public:
    CCuerpoCaballeriaGermana() : CCuerpoJinete(kCuerpoCaballeriaGermana) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarJinete(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    void GolpearEnCarga() override;
};
