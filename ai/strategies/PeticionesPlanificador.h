#pragma once
// The planner's candidate requests, as the troop needs reach them until the skirmish planner
// lands: a need initialises the request of its kind and offers it to the candidate list. The
// kinds are declared with their initialisation from a need, which fails until their troop
// selection lands, so no need makes a request meanwhile.
#include <cstdint>
#include <vector>

#include "base/Vector2D.h"

class CCerebroIA;
class CReservaTropas;
class CElementoMemoria;
struct TPuntoRefuerzo;

class CPeticion {
public:
    CPeticion() = default;
    virtual ~CPeticion() = default;
    CPeticion(const CPeticion&) = delete;
    CPeticion& operator=(const CPeticion&) = delete;

    // Whether the other candidate asks for the same thing.
    virtual bool EsIgual(const CPeticion& otra) const = 0;
};

// Appends the request unless a listed candidate is equal to it (that one goes into igual when
// asked). False when not appended: the caller deletes it.
bool AnyadirPeticionUnica(std::vector<CPeticion*>* candidatas, CPeticion* peticion,
                          CPeticion** igual);

// Each Init answers 1 until the planner's troop selection lands.
class CPeticionRefuerzo : public CPeticion {
public:
    [[nodiscard]] int Init(CReservaTropas* reserva, const TPuntoRefuerzo& punto, int32_t roles,
                           int32_t potenciaMinima, int32_t potenciaMaxima, int32_t idObjetivo);
    bool EsIgual(const CPeticion& otra) const override;
};

class CPeticionApoyo : public CPeticion {
public:
    [[nodiscard]] int Init(CCerebroIA* cerebro, bool sirveAOtraCivilizacion,
                           int32_t civilizacionServida, CReservaTropas* reserva,
                           int32_t idSolicitante, const TVector2D& punto, float distanciaMaxima,
                           int32_t potenciaMinima, int32_t potenciaMaxima, bool prioritario,
                           bool esperarAlAcabar);
    bool EsIgual(const CPeticion& otra) const override;
};

class CPeticionAtacarVariosFrentes : public CPeticion {
public:
    [[nodiscard]] int Init(CCerebroIA* cerebro, CReservaTropas* reserva, int32_t idSolicitante,
                           int32_t clave, int32_t potenciaMinima, int32_t potenciaMaxima,
                           float distanciaMaxima2, const TVector2D& punto,
                           const std::vector<int32_t>& objetivos);
    bool EsIgual(const CPeticion& otra) const override;
};

class CPeticionConquistaPueblo : public CPeticion {
public:
    [[nodiscard]] int Init(CReservaTropas* reserva, CElementoMemoria* pueblo, CCerebroIA* cerebro,
                           bool sirveAOtraCivilizacion, int32_t civilizacionServida);
    bool EsIgual(const CPeticion& otra) const override;
};
