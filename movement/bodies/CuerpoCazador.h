#pragma once
// The hunter's body: it idles hidden while its troop hides in a forest, takes cover, aims,
// loads and shoots, and strokes in close combat.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoCazador = 10;

class CCuerpoCazador : public CCuerpoUnidad {
public:
    CCuerpoCazador() : CCuerpoUnidad(kCuerpoCazador) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override { return TerminarTiroDePie(); }
    bool ComprobarFinEspera() override { return IniciarTiroDePie(); }
    void PonerReposo() override;
    void PonerAndar() override { AndarAPie(true); }
    void Ocultarse() override { PedirSinBloqueo(ESTADO_CUERPO_OCULTARSE); }
    void Descubrirse() override { PedirSinBloqueo(ESTADO_CUERPO_DESCUBRIRSE); }
    // Its end is not followed: the last frame stays until the next posture.
    void Esconderse() override {
        Inmediato(ESTADO_CUERPO_ESCONDERSE, {TPatronAnimacion::unaVezSentido, ANIM_OCULTAR});
    }
    void Golpear() override { PedirGesto(ESTADO_CUERPO_ATACAR); }
    void Apuntar() override;
    void Disparar() override;
    void Cargar() override { PedirGesto(ESTADO_CUERPO_CARGAR); }
    void Descargar() override { PedirGesto(ESTADO_CUERPO_DESCARGAR); }
    void MorirCayendo() override { MorirAlCaer(); }
    void Morir() override { MorirDePie(); }
};
