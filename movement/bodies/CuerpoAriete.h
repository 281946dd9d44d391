#pragma once
// The ram's body: it rolls, turns on the spot, strikes with its beam (a blow that nothing cuts
// short), burns and breaks apart.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoAriete = 1;

class CCuerpoAriete : public CCuerpoUnidad {
public:
    CCuerpoAriete() : CCuerpoUnidad(kCuerpoAriete) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    void PonerReposo() override;
    void PonerAndar() override;
    void GirarDerecha() override { Postura(ESTADO_CUERPO_GIRAR, kGiroDerecha); }
    void GirarIzquierda() override { Postura(ESTADO_CUERPO_GIRAR, kGiroIzquierda); }
    void Embestir() override {
        Inmediato(ESTADO_CUERPO_EMBESTIR, {TPatronAnimacion::unaVez, ANIM_EMBESTIR});
    }
    void Morir() override { MorirMaquina(); }
    void PonerFuego(float intensidad) override { PonerFuegoMaquina(intensidad); }

    // The machines turn on the spot with "GIRAR", forwards to the right and backwards to the
    // left.
    static constexpr TGesto kGiroDerecha{TPatronAnimacion::unaVez, ANIM_GIRAR};
    static constexpr TGesto kGiroIzquierda{TPatronAnimacion::unaVezAtras, ANIM_GIRAR_ATRAS};
};
