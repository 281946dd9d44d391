#pragma once
// A troop request of the planner: a plan to make an objective of one kind with troops chosen
// from the troop reserve when the request is initialised. A planning step makes a fresh list of
// candidates (from the generators, the troop needs and the running objectives), the rules choose
// one, the strategy executes it and every candidate is deleted; requests are never saved.
#include <cstdint>
#include <vector>

#include "base/Vector2D.h"

class CCerebroIA;
class CElementoMemoria;
class CObjetivo;
class CReservaTropas;

class CPeticion {
public:
    CPeticion() = default;
    virtual ~CPeticion() = default;
    CPeticion(const CPeticion&) = delete;
    CPeticion& operator=(const CPeticion&) = delete;

    // The common start of every initialisation: empty lists, no mark, no renewed objective; the
    // tick given, or the world's current one for 0. 0.
    int Init(CCerebroIA* nuevoCerebro, bool sirve, int32_t civilizacion, int32_t nuevoTick);
    // Clears the active flag; classes with groups free them first.
    virtual void End() { activo = false; }
    // Whether the request asks for what the other (a listed candidate) asks for.
    virtual bool EsIgual(const CPeticion& otra) const = 0;
    // The objective kind the request makes (TTipoObjetivo).
    virtual int32_t GetTipo() const = 0;
    // Empties the list, then makes the objective(s), hands them the selected troops through the
    // troop manager and appends them. The caller prepares and starts them.
    virtual void Ejecutar(std::vector<CObjetivo*>* objetivos) = 0;
    // Empties the list and copies the selected troops' handles into it.
    virtual void DarTropas(std::vector<int32_t>* lista) const;

    bool EstaActiva() const { return activo; }
    CCerebroIA* DarCerebro() const { return cerebro; }
    const std::vector<int32_t>& DarTropas() const { return tropas; }
    bool DarDeObjetivoExistente() const { return deObjetivoExistente; }
    void PonerDeObjetivoExistente(bool valor) { deObjetivoExistente = valor; }
    bool DarSirveAOtraCivilizacion() const { return sirveAOtraCivilizacion; }
    int32_t DarTick() const { return tick; }
    int32_t DarCivilizacionServida() const { return civilizacionServida; }
    int32_t DarIdObjetivo() const { return idObjetivo; }
    void PonerIdObjetivo(int32_t id) { idObjetivo = id; }
    // The candidates this one beat in the comparison rules.
    std::vector<CPeticion*>& DarDominadas() { return dominadas; }
    const std::vector<CPeticion*>& DarDominadas() const { return dominadas; }
    bool DarMarcada() const { return marcada; }
    void PonerMarcada(bool valor) { marcada = valor; }

protected:
    std::vector<int32_t>& Tropas() { return tropas; }
    // The troops leave their holders for the new objective (through the troop manager, when the
    // brain has one) and join it.
    void EntregarTropas(CObjetivo* objetivo, const std::vector<int32_t>& handles) const;

private:
    bool activo = false;
    CCerebroIA* cerebro = nullptr;
    std::vector<int32_t> tropas;
    bool deObjetivoExistente = false;
    bool sirveAOtraCivilizacion = false;
    int32_t tick = 0;
    int32_t civilizacionServida = -1;
    int32_t idObjetivo = -1;
    std::vector<CPeticion*> dominadas;  // not owned
    bool marcada = false;
};

// The renewal request of a running objective (kinds 0, 2, 3 and 14), marked as renewing it;
// null for any other kind or when it cannot be made.
CPeticion* CrearPeticionPorObjetivo(CObjetivo* objetivo, CCerebroIA* cerebro);

// Appends the request unless a listed candidate is equal to it (that one goes into igual when
// asked). False when not appended: the caller deletes it.
bool AnyadirPeticionUnica(std::vector<CPeticion*>* candidatas, CPeticion* peticion,
                          CPeticion** igual);

// The generators of the planner's own requests; each adds at most what it made to the list.
void GenerarPeticionConquista(CReservaTropas* reserva, CCerebroIA* cerebro,
                              std::vector<CPeticion*>* candidatas);
void GenerarPeticionExploracion(CReservaTropas* reserva, CCerebroIA* cerebro,
                                std::vector<CPeticion*>* candidatas);
void GenerarPeticionAtaque(CCerebroIA* cerebro, CReservaTropas* reserva,
                           std::vector<CPeticion*>* candidatas);

// A standing village the civilization knows inhabited or owned, of no friend, that neither the
// civilization nor an ally is conquering already.
bool EsPuebloCandidato(CCerebroIA* cerebro, const CElementoMemoria* elemento);
// An allied human side holds or heads for the village, or an allied computer player's conquest
// claims it.
bool AliadoConquistaPueblo(CCerebroIA* cerebro, const CElementoMemoria* elemento);
// The route length from the live troops' mean position to the point for their combined class;
// the straight distance without a planner for the class; the largest float with no live troop
// or no route.
float DistanciaTropasAPunto(CCerebroIA* cerebro, const std::vector<int32_t>& handles,
                            const TVector2D& punto);
// The minimum and desired powers of an attack on the remembered enemies: the attitude's
// advantages times their power, raised to the attitude's floor. Either output may be null.
void CalcularPotenciasAtaque(CCerebroIA* cerebro, int32_t* minima, int32_t* deseada);

// --- shared by the request classes ---

// The summed power of the live troops of the handles.
int32_t PotenciaHandles(CCerebroIA* cerebro, const std::vector<int32_t>& handles);
// The value a renewal of a running objective weighs more by (the attitude's advantage of what is
// under way); 1 for a new request.
float FactorEnCurso(const CPeticion& peticion);
