#pragma once
// The chariot's body: it rolls, runs, swings about on the spot and strikes only in close combat,
// carrying its effects high and well behind its position.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoCuadriga = 14;

class CCuerpoCuadriga : public CCuerpoUnidad {
public:
    CCuerpoCuadriga() : CCuerpoUnidad(kCuerpoCuadriga) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    bool ComprobarFinEspera() override;
    void PonerReposo() override {
        Ciclo(ESTADO_CUERPO_REPOSO, {TPatronAnimacion::reposo, ANIM_REPOSO, {.aleatorio = true}});
    }
    void PonerAndar() override;
    void DarMediaVuelta() override { MediaVueltaEnSitio(); }
    void GirarDerecha() override { GirarEnSitio(ANIM_GIRO_180_DCHA); }
    void GirarIzquierda() override { GirarEnSitio(ANIM_GIRO_180_IZQ); }
    void Golpear() override { PedirGesto(ESTADO_CUERPO_ATACAR); }
    void Morir() override { MorirDePie(); }
    void ColocarEfecto(const TManejadorEfecto& efecto) override;
};
