#pragma once
// The centurion on foot's body: it draws and sheathes its weapon between cycles (at once when
// its type prepares its weapon), walks and idles armed, strokes and hides. It has no run.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoCenturionAPie = 11;

class CCuerpoCenturionAPie : public CCuerpoUnidad {
public:
    CCuerpoCenturionAPie() : CCuerpoUnidad(kCuerpoCenturionAPie) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    bool ComprobarFinEspera() override;
    void PonerReposo() override;
    void PonerAndar() override;
    void Ocultarse() override { PedirGesto(ESTADO_CUERPO_OCULTARSE); }
    void Descubrirse() override { PedirGesto(ESTADO_CUERPO_DESCUBRIRSE); }
    void Enfundar() override { CambiarArma(ESTADO_CUERPO_ENFUNDAR); }
    void Desenfundar() override { CambiarArma(ESTADO_CUERPO_DESENFUNDAR); }
    void Golpear() override { PedirGesto(ESTADO_CUERPO_ATACAR); }
    void MorirCayendo() override { MorirAlCaer(); }
    void Morir() override { MorirDePie(); }

private:
    bool PreparaArma() const;
    // Drawing (3) or sheathing (2): at once when the type prepares its weapon, else after the
    // current cycle.
    void CambiarArma(int32_t nuevo);
};
