#pragma once
// The squirrel's brain: every 15 ticks it looks for troops within its alarm radius. Left alone it
// sits, then walks a little round its home; threatened it runs into the nearest forest and hides
// there until no troop is in sight, or flees into the open field away from the troops, or, when
// the field gives no room, runs wherever a straight way is free. Every time it has to reverse its
// flight its panic grows, and with it the radius it watches.
#include <cstdint>

#include "base/Vector2D.h"
#include "troops/CerebroCritter.h"

class CTropa;

enum TEstadoArdilla : int32_t {
    ARDILLA_PARADA = 0,
    ARDILLA_MOVIENDOSE = 1,
    ARDILLA_HUYENDO_A_CAMPO = 2,
    ARDILLA_HUYENDO_A_BOSQUE = 3,
    ARDILLA_HUYENDO_SIN_CONTROL = 4,
    ARDILLA_ESCONDIDA = 5,
};

constexpr int32_t kMaxAmenazasArdilla = 50;

class CCerebroArdilla : public CCerebroCritter {
public:
    ~CCerebroArdilla() override { CCerebroArdilla::End(); }

    // The critter brain's start, then sitting, with no threats and its first step to come.
    int Init(CCritter* nuevoCritter) override;
    int32_t DarTipo() const override { return kTipoCerebroArdilla; }
    // The first step takes home; then once every 15 ticks the timers run and the state acts.
    void Actualizar() override;
    // The critter brain's block, then the fields (the threat ids are not saved: the next look
    // rebuilds them). 0, or 1 for a failed transfer or a threat count outside 0 to 50.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The state's text the body shows in its debug view; "" for a value without a state.
    static const char* DarNombreEstado(int32_t estado);

    // The troops within the alarm radius (8, grown by the extra alarm and the panic, at most 40).
    void Percibir();
    // The first flight that applies: to the forest, to the field, or anywhere free.
    void Huir();
    // The farthest forest cell within 6 cells, when the straight way to it is free.
    bool BuscarBosque();
    // The flight 5 away from the troops; *cerca tells a flight that found no room.
    bool BuscarHuidaCampo(bool* cerca);
    // The first free straight way round the squirrel, else the longest one.
    void BuscarHuidaCircular();

    int32_t DarEstado() const { return estado; }
    float DarRadioPanico() const { return radioPanico; }
    float DarRadioAlarmaExtra() const { return radioAlarmaExtra; }
    // The radius the squirrel watches now.
    float DarRadioAlarma() const;
    int32_t DarNumAmenazas() const { return numAmenazas; }
    const TVector2D& DarDestino() const { return destino; }
    const TVector2D& DarCasa() const { return casa; }

private:
    void PasoEstado();
    void EnParada();
    void EnMovimiento();
    void EnHuidaACampo();
    void EnHuidaSinControl();
    void Salir();
    void IniciarPaseo();
    // Sitting again: no panic, a new rest.
    void Sentarse();
    // Stops where it is, at rest.
    void Detener();
    bool HaLlegado() const;
    // Walks to the destination at the speed and turn step.
    void Correr(float velocidad, float giro);
    CTropa* BuscarTropa(int32_t id) const;

    int32_t estado = ARDILLA_PARADA;
    int32_t temporizadorReposo = 25;
    int32_t temporizadorCampo = 5;
    TVector2D casa;
    float anguloCasa = 0.0f;
    TVector2D destino;
    TVector2D ultimaHuida;
    uint8_t primerPaso = 1;
    float radioAlarmaExtra = 0.0f;
    float radioPanico = 0.0f;
    float maxDistancia2 = -1.0f;
    int32_t ticksSiguiente = 0;
    int32_t ultimoIntervalo = 0;
    int32_t amenazas[kMaxAmenazasArdilla] = {};
    int32_t numAmenazas = 0;
};
