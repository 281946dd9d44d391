#pragma once
// The pikeman's body: it raises its pike on a wall, at a carrier and in the front row of a
// formation that raises its weapons, levels it in a planted formation, crouches with it, and
// switches its stroke to fit the fight.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoPiquero = 25;

class CCuerpoPiquero : public CCuerpoUnidad {
public:
    CCuerpoPiquero() : CCuerpoUnidad(kCuerpoPiquero) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    bool ComprobarFinEspera() override;
    void PonerReposo() override;
    void PonerAndar() override;
    void Agacharse() override { PedirGesto(ESTADO_CUERPO_AGACHARSE); }
    void Levantarse() override { PedirGesto(ESTADO_CUERPO_LEVANTARSE); }
    void Ocultarse() override { PedirGesto(ESTADO_CUERPO_OCULTARSE); }
    void Descubrirse() override { PedirGesto(ESTADO_CUERPO_DESCUBRIRSE); }
    void Golpear() override;
    void MorirCayendo() override { MorirAlCaer(); }
    void Morir() override { MorirDePie(); }

private:
    bool EnCarroOMuralla() const;
    bool EnPrimeraFila() const;
    // The gesture a requested stroke, crouch or rise starts; the pending state stays.
    void IniciarSinSoltar(int32_t nuevo, const TGesto& gesto);
};
