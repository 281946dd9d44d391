#pragma once
// The assault ladder's body (a soldier of its own, carried by the bearers of its troop): taken
// up, put down, placed against the wall, where it keeps the end pose of its placing.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoEscala = 15;

class CCuerpoEscala : public CCuerpoUnidad {
public:
    CCuerpoEscala() : CCuerpoUnidad(kCuerpoEscala) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    void PonerReposo() override;
    void PonerAndar() override {
        Postura(ESTADO_CUERPO_ANDAR, {TPatronAnimacion::correr, ANIM_CORRER, {.mezclar = true}});
    }
    void CogerEscala() override {
        Inmediato(ESTADO_CUERPO_COGER_ESCALA, {TPatronAnimacion::unaVez, ANIM_COGER});
    }
    void SoltarEscala() override {
        Inmediato(ESTADO_CUERPO_SOLTAR_ESCALA, {TPatronAnimacion::unaVezAtras, ANIM_COGER});
    }
    void ColocarEscala() override {
        Inmediato(ESTADO_CUERPO_COLOCAR_ESCALA, {TPatronAnimacion::unaVez, ANIM_COLOCAR});
    }

private:
    // Some bearer of the troop holds it with its weapon sheathed.
    bool Llevada() const;
};
