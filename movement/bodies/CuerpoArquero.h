#pragma once
// The archer's body: it crouches and stands, lies down to hide, aims, loads and shoots standing
// or crouched, and strokes in close combat.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoArquero = 2;

class CCuerpoArquero : public CCuerpoUnidad {
public:
    CCuerpoArquero() : CCuerpoUnidad(kCuerpoArquero) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    bool ComprobarFinEspera() override;
    void PonerReposo() override;
    void PonerAndar() override { AndarAPie(false); }
    void Agacharse() override { Inmediato(ESTADO_CUERPO_AGACHARSE, Agachar()); }
    void Levantarse() override { PedirGesto(ESTADO_CUERPO_LEVANTARSE); }
    // Hiding is crouching with the forest tint at its end.
    void Ocultarse() override { Inmediato(ESTADO_CUERPO_OCULTARSE, Agachar()); }
    void Descubrirse() override { PedirGesto(ESTADO_CUERPO_DESCUBRIRSE); }
    void Golpear() override { PedirGesto(ESTADO_CUERPO_ATACAR); }
    void Apuntar() override;
    void Disparar() override;
    void Cargar() override { PedirGesto(ESTADO_CUERPO_CARGAR); }
    void Descargar() override { PedirGesto(ESTADO_CUERPO_DESCARGAR); }
    void MorirCayendo() override { MorirAlCaer(); }
    void Morir() override { MorirDePie(); }

private:
    // Crouching with the weapon loaded or still loading; backwards to stand up.
    TGesto Agachar() const;
    TGesto Levantar() const;
    TGesto Tiro() const;
    void TerminarGesto();
};
