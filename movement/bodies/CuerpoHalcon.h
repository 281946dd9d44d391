#pragma once
// The falcon's body, free or carried by its explorer: it sits, hops, takes off and flies,
// climbs, sinks and turns in the air. A carried falcon casts no shadow of its own.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoHalcon = 17;

class CCuerpoHalcon : public CCuerpoUnidad {
public:
    CCuerpoHalcon() : CCuerpoUnidad(kCuerpoHalcon) {}

    using CCuerpoUnidad::Init;
    [[nodiscard]] int Init(const char* motor, CUnidad* nuevaUnidad, const TVector3& posicion,
                           float angulo, IEscenarioVisual* escenario, bool llevado) override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    void PonerReposo() override {
        Postura(ESTADO_CUERPO_REPOSO, {TPatronAnimacion::reposo, ANIM_REPOSO, {.mezclar = true}});
    }
    void PonerAndar() override {
        Postura(ESTADO_CUERPO_ANDAR, {TPatronAnimacion::andar, ANIM_ANDAR, {.fase = true}});
    }
    void GirarDerecha() override { Volando({TPatronAnimacion::andarGiro, ANIM_ANDAR_GIRO_DCHA}); }
    void GirarIzquierda() override { Volando({TPatronAnimacion::andarGiro, ANIM_ANDAR_GIRO_IZQ}); }
    // Played once, not followed: its last frame stays until the flight.
    void Despegar() override {
        Postura(ESTADO_CUERPO_DESPEGAR, {TPatronAnimacion::despegue, ANIM_DESPEGAR});
    }
    void Volar() override { Volando({TPatronAnimacion::vuelo, ANIM_VOLAR}); }
    void Ascender() override { Volando({TPatronAnimacion::poseBucle, ANIM_SUBIR}); }
    void Descender() override { Volando({TPatronAnimacion::unaVez, ANIM_BAJAR}); }
    void Morir() override { MorirDePie(); }

private:
    void Volando(const TGesto& gesto) { Postura(ESTADO_CUERPO_VOLAR, gesto); }
};
