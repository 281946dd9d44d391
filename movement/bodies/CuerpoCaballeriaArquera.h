#pragma once
// The horse archer's body: a rider that loads standing in the saddle and shoots with whatever
// its horse is doing.
#include "movement/bodies/CuerpoJinete.h"

constexpr int32_t kCuerpoCaballeriaArquera = 4;

class CCuerpoCaballeriaArquera : public CCuerpoJinete {
public:
    CCuerpoCaballeriaArquera() : CCuerpoJinete(kCuerpoCaballeriaArquera) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarJinete(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    bool ComprobarFinEspera() override;
    // No animation of its own: the end of the one that plays ends the shot.
    void Disparar() override;
    void Cargar() override { PedirGesto(ESTADO_CUERPO_CARGAR); }
    void Descargar() override { PedirGesto(ESTADO_CUERPO_DESCARGAR); }
};
