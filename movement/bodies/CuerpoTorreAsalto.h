#pragma once
// The assault tower's body: it rolls, turns on the spot, lowers and raises its ramp (opening and
// closing its carrier's bridge at their ends), burns with a fire of its size and breaks apart.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoTorreAsalto = 26;

class CCuerpoTorreAsalto : public CCuerpoUnidad {
public:
    CCuerpoTorreAsalto() : CCuerpoUnidad(kCuerpoTorreAsalto) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    void PonerReposo() override;
    void PonerAndar() override {
        Postura(ESTADO_CUERPO_ANDAR, {TPatronAnimacion::andar, ANIM_ANDAR, {.aleatorio = true}});
    }
    void GirarDerecha() override;
    void GirarIzquierda() override;
    void Morir() override { MorirMaquina(); }
    void PonerFuego(float intensidad) override { PonerFuegoMaquina(intensidad); }
    bool CrearFuego() override;
    // Asked by the tower's carrier when troops board or leave it.
    void BajarRampa() {
        Inmediato(ESTADO_CUERPO_BAJAR_RAMPA, {TPatronAnimacion::unaVez, ANIM_BAJAR_RAMPA});
    }
    void SubirRampa() {
        Inmediato(ESTADO_CUERPO_SUBIR_RAMPA, {TPatronAnimacion::unaVez, ANIM_SUBIR_RAMPA});
    }

private:
    // Turning is taken at once, without preparing the state.
    void Girar(const TGesto& gesto);
};
