#pragma once
// The body of the cart and of its horses: they walk and run with the convoy, rein in, and die;
// the horse of the second horse position plays the animations of its own side.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoCarro = 8;

class CCuerpoCarro : public CCuerpoUnidad {
public:
    CCuerpoCarro() : CCuerpoUnidad(kCuerpoCarro) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    bool ComprobarFinEspera() override;
    void PonerReposo() override;
    void PonerAndar() override;
    void Frenar(bool conEspera) override { FrenarComun(conEspera); }
    void Morir() override;

private:
    // The second horse, not the cart itself.
    bool EsSegundoCaballo() const;
};
