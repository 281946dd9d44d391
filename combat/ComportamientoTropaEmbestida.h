#pragma once
// The attack behaviour of a ram run through enemy troops: the machine approaches its target,
// then runs at it, gathering speed up to the formation's running speed, striking each soldier
// in front of it and losing speed with every impact until the run ends. No troop type is given
// it at creation; a saved game brings it back. A troop of one soldier does nothing.
//
// Machine states: 0 approaching, 1 running at the target, 2 after an impact, 3 held.
#include "combat/ComportamientoTropa.h"

// Ticks between two steering corrections of a run.
constexpr int32_t kTicksGiroEmbestida = 40;
// The largest steering correction (5 degrees).
constexpr float kGiroEmbestida = 0.0872665f;
// Speed a run gains per tick, the deceleration a run starts with and its growth per impact.
constexpr float kAumentoVelocidadEmbestida = 0.002f;
constexpr float kAceleracionInicialEmbestida = 0.005f;
constexpr float kAumentoAceleracionEmbestida = 0.001f;

class CComportamientoTropaEmbestida : public CComportamientoTropa {
public:
    static constexpr int32_t kTipo = 0;

    CComportamientoTropaEmbestida() : CComportamientoTropa(kTipo) {}

    int32_t DarTipo() const override { return kTipo; }
    int32_t DarTipoComportamientoTropa() const override { return kTipo; }

    [[nodiscard]] int InitTropa(CTropa* nuevaTropa) override;
    void Actualizar() override;
    // The base record, then the run's four values and its counter-attack mark. 0, 1 without an
    // archive or context, or the error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The ram step against the troop.
    void Embestir(CTropa* objetivo);
    // Ends the run: the troop walks again at its formation's pace, without a target.
    void TerminarEmbestida();
    // The soldier is struck by the machine and the run slows.
    void ImpactoEmbestida(CUnidad* unidad);
    // The run's speed on the troop, its rows and its soldiers; false when a soldier was not at
    // its place (it is not applied to those after it). A speed outside [0, running speed) is
    // not applied and counts as done.
    bool AplicarVelocidadCarga(float velocidad);
    // Steers the run at the centre of the target's soldiers, or straight ahead after an impact.
    void DirigirEmbestida(CTropa* objetivo, bool trasImpacto);

    float DarVelocidadCarga() const { return fVelocidadCarga; }
    void PonerVelocidadCarga(float velocidad) { fVelocidadCarga = velocidad; }
    float DarAceleracion() const { return fAceleracion; }
    int32_t DarIdUltimaVictima() const { return nIdUltimaVictima; }
    bool EstaCargando() const { return bCargando; }

private:
    // The troop that comes at this one while it stands, whose crew then fights it; null.
    CTropa* ResponderAtacantes();
    // The living soldier of the troop nearest the machine on the side the machine moves to.
    CUnidad* UnidadDelante(const CTropa* otra) const;
    // Any soldier of the troop on the side the machine moves to.
    bool HayUnidadDelante(const CTropa* otra) const;
    void ArrollarOtras(CTropa* objetivo, bool* golpeado);
    void EmpezarEmbestida(CTropa* objetivo);
    // The first point 5, 4 ... 0 units ahead along the heading inside the map with a free line.
    TVector2D BuscarPuntoEmbestida(float rumbo) const;
    bool LineaLibre(const TVector2D& hasta) const;
    bool OrdenarEmbestida(const TVector2D& punto, int32_t idMuralla);
    float VelocidadFormacion() const;
    float VelocidadCorrerFormacion() const;

    int32_t nTickUltimoGiro = 0;
    float fVelocidadCarga = 0.0f;
    float fAceleracion = 0.0f;
    int32_t nIdUltimaVictima = -1;
    bool bCargando = false;
};
