#pragma once
// The gladiator's body: it strokes, hides as the foot soldiers do, and throws to the side of its
// troop's centre line on which it stands.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoGladiador = 16;

class CCuerpoGladiador : public CCuerpoUnidad {
public:
    CCuerpoGladiador() : CCuerpoUnidad(kCuerpoGladiador) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    bool ComprobarFinEspera() override;
    void PonerReposo() override;
    void PonerAndar() override { AndarAPie(true); }
    void Ocultarse() override { PedirSinBloqueo(ESTADO_CUERPO_OCULTARSE); }
    void Descubrirse() override { PedirSinBloqueo(ESTADO_CUERPO_DESCUBRIRSE); }
    void Golpear() override { PedirGesto(ESTADO_CUERPO_ATACAR); }
    // The throw: right, centre or left by its place across the troop's heading.
    void Disparar() override;
    void MorirCayendo() override { MorirAlCaer(); }
    void Morir() override { MorirDePie(); }

    // How far the soldier stands to the right of its troop's centre line; 0 without a troop.
    float DarLugarLateral() const;
};
