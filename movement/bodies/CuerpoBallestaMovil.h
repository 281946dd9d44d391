#pragma once
// The mobile ballista's body: it rolls, turns on the spot, stands ready while its troop lets it
// move, loads and fires with its crew (each end is one crew answer), burns and breaks apart.
#include "movement/bodies/CuerpoUnidad.h"

constexpr int32_t kCuerpoBallestaMovil = 3;

class CCuerpoBallestaMovil : public CCuerpoUnidad {
public:
    CCuerpoBallestaMovil() : CCuerpoBallestaMovil(kCuerpoBallestaMovil) {}

    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override {
        return SerializarEnBloque(archivo, contexto);
    }
    bool ComprobarFinAnimacion() override;
    void PonerReposo() override;
    void PonerAndar() override;
    void GirarDerecha() override;
    void GirarIzquierda() override;
    void CargarMaquina() override { Trabajar(ESTADO_CUERPO_CARGAR, ANIM_CARGAR_MAQUINA); }
    void CargarMunicionMaquina() override {
        Trabajar(ESTADO_CUERPO_CARGAR, ANIM_CARGAR_MUNICION_MAQUINA);
    }
    void DispararMaquina() override { Trabajar(ESTADO_CUERPO_DISPARO_UNICO, ANIM_DISPARAR_MAQUINA); }
    void Morir() override { MorirMaquina(); }
    void PonerFuego(float intensidad) override { PonerFuegoMaquina(intensidad); }

protected:
    explicit CCuerpoBallestaMovil(int32_t tipoCuerpo) : CCuerpoUnidad(tipoCuerpo) {}
    // Whether the machine's work locks it from its start to its end (the catapult).
    virtual bool BloqueaTrabajo() const { return false; }

private:
    // Refused while the work locks the machine.
    bool Refusa() const { return BloqueaTrabajo() && Bloqueado(); }
    void Trabajar(int32_t nuevo, int32_t animacion);
};
