#pragma once
// The wolf's body: it idles in one of two ways, chosen again at every cycle, runs with its pack,
// swings about on the spot, bites and dies.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoLobo = 21;

class CCuerpoLobo : public CCuerpoUnidad {
public:
    CCuerpoLobo() : CCuerpoUnidad(kCuerpoLobo) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    bool ComprobarFinEspera() override;
    void PonerReposo() override;
    void PonerAndar() override;
    void DarMediaVuelta() override { MediaVueltaEnSitio(); }
    void GirarDerecha() override { GirarEnSitio(ANIM_GIRO_180_DCHA); }
    void GirarIzquierda() override { GirarEnSitio(ANIM_GIRO_180_IZQ); }
    void Golpear() override { PedirGesto(ESTADO_CUERPO_ATACAR); }
    void Morir() override { MorirDePie(); }
};
