#pragma once
// The slinger's body: it aims while its sling is loaded, loads and shoots standing, hides as
// the foot soldiers do and strokes in close combat.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoHondero = 18;

class CCuerpoHondero : public CCuerpoUnidad {
public:
    CCuerpoHondero() : CCuerpoUnidad(kCuerpoHondero) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override { return TerminarTiroDePie(); }
    bool ComprobarFinEspera() override { return IniciarTiroDePie(); }
    void PonerReposo() override;
    void PonerAndar() override { AndarAPie(false); }
    void Ocultarse() override { PedirGesto(ESTADO_CUERPO_OCULTARSE); }
    void Descubrirse() override { PedirGesto(ESTADO_CUERPO_DESCUBRIRSE); }
    void Golpear() override { PedirGesto(ESTADO_CUERPO_ATACAR); }
    void Apuntar() override { ApuntarCon({TPatronAnimacion::poseBucle, ANIM_APUNTAR}); }
    void Disparar() override {
        Inmediato(ESTADO_CUERPO_ATACAR, {TPatronAnimacion::unaVez, ANIM_DISPARAR});
    }
    void Cargar() override { PedirGesto(ESTADO_CUERPO_CARGAR); }
    void Descargar() override { PedirGesto(ESTADO_CUERPO_DESCARGAR); }
    void MorirCayendo() override { MorirAlCaer(); }
    void Morir() override { MorirDePie(); }
};
