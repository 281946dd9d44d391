#pragma once
// A computer player's objective as the script reaches it until the objectives' own work lands:
// its id from the program-wide counter, its kind, its brain, the troops it was given by entity id
// with their roles, its start state, its destination, leader and village where its kind has them,
// the parameters scripts set, and its script-created mark and CPU flag. It runs nothing.
#include <cstdint>
#include <vector>

#include "ai/tactics/ParametrosIA.h"
#include "base/Vector2D.h"

class CCerebroIA;
class CEstrategia;
class CMundo;
class CRuta;
class CValorScript;

// The objective kinds by type code; 25 kinds, 0 to 24.
enum TTipoObjetivo : int32_t {
    OBJETIVO_CONQUISTA_PUEBLO2 = 0,
    OBJETIVO_ATACAR_ZONA2 = 2,
    OBJETIVO_DEFENSA_SEMI_COORDINADA = 5,
    OBJETIVO_CAZA_Y_CAPTURA = 6,
    OBJETIVO_HUIDA_LISTA = 18,
    OBJETIVO_HUIDA_Y_REFUERZO = 19,
    OBJETIVO_ATACAR_PUNTO = 22,
};
constexpr int32_t kNumTiposObjetivo = 25;

// The kind's script name ("ConquistaPueblo2" ...), or null outside 0 to 24.
const char* DarNombreTipoObjetivo(int32_t tipo);
// The code of the kind name, compared without regard to case; -1 when unknown.
int32_t BuscarTipoObjetivo(const char* nombre);

// What a script says of a troop it gives to an objective: up to two values and a route.
struct TRolTropa {
    int32_t valores[2] = {0, 0};
    int32_t numValores = 0;
    CRuta* ruta = nullptr;
};

class CObjetivo {
public:
    // A new objective of the kind on the brain takes the next id.
    CObjetivo(int32_t tipo, CCerebroIA* cerebro);
    virtual ~CObjetivo() = default;
    CObjetivo(const CObjetivo&) = delete;
    CObjetivo& operator=(const CObjetivo&) = delete;

    // The id the next objective takes; each saved objective carries it and reading one sets it.
    static int32_t DarContador() { return contador; }
    static void PonerContador(int32_t valor) { contador = valor; }

    int32_t DarId() const { return id; }
    int32_t GetTipo() const { return tipo; }
    CCerebroIA* DarCerebro() const { return cerebro; }

    // Takes a live troop of the world that is not an enemy of the brain's civilization and that
    // another computer player's troop manager does not hold; keeps its role. False otherwise or
    // when it holds the troop already.
    virtual bool AnyadirTropa(int32_t idTropa, const TRolTropa* rol);
    // The troop leaves the objective; false when it did not hold it.
    bool QuitarTropa(int32_t idTropa);
    bool TieneTropa(int32_t idTropa) const;
    const std::vector<int32_t>& DarTropas() const { return tropas; }
    const std::vector<TRolTropa>& DarRoles() const { return roles; }

    // The two start operations, in this order once the objective is added to its strategy.
    virtual void Iniciar() { iniciado = true; }
    virtual void Arrancar() { arrancado = true; }
    bool EstaIniciado() const { return iniciado; }
    bool EstaArrancado() const { return arrancado; }
    // Whether the objective lets the troop go to another; every kind does until they plan.
    virtual bool PuedeCederTropa(int32_t /*idTropa*/, int32_t /*flag*/) { return true; }
    // Hands on the batch of troops just added: nothing until the kinds plan.
    virtual void CerrarLote() {}
    // The troops added from now on start a new batch.
    void NuevoLote() { inicioLote = int32_t(tropas.size()); }
    int32_t DarInicioLote() const { return inicioLote; }
    // Whether the objective takes in fleeing troops: none does until the kinds plan.
    virtual bool PuedeAcogerHuidos() const { return false; }

    // Name and value pairs from the script.
    virtual void SetParam(const CValorScript* valores, int cuenta);
    // A bool parameter the script set; false for any other name ("EstoyCombatiendo",
    // "HaTerminado", "Abortado" while nothing runs).
    virtual bool GetFlag(const char* nombre) const;
    // "Potencia": the sum of its live troops' strength; -1 for any other name.
    virtual float DarValor(const char* nombre) const;
    // No kind answers an objective by name yet.
    virtual CObjetivo* DarObjetivoParam(const char* /*nombre*/) const { return nullptr; }
    // "MiEstrategia": the brain's strategy; null for any other name.
    virtual CEstrategia* DarEstrategiaParam(const char* nombre) const;

    // Where the kind goes (an attack point, a flight's destination).
    void PonerDestino(const TVector2D& punto) { destino = punto; tieneDestino = true; }
    bool DarDestino(TVector2D* punto) const;
    // The flight's leader troop, -1 none.
    void PonerLider(int32_t idTropa) { lider = idTropa; }
    int32_t DarLider() const { return lider; }
    // The objective a flight reinforces, -1 none.
    void PonerObjetivoRefuerzo(int32_t idObjetivo) { objetivoRefuerzo = idObjetivo; }
    int32_t DarObjetivoRefuerzo() const { return objetivoRefuerzo; }
    // The village the objective is about (entity id), -1 none.
    void PonerIdPueblo(int32_t idPueblo) { pueblo = idPueblo; }
    int32_t DarIdPueblo() const { return pueblo; }
    void MarcarDeScript() { deScript = true; }
    bool EsDeScript() const { return deScript; }
    void PonerCPU(bool valor) { cpu = valor; }
    bool DarCPU() const { return cpu; }

private:
    CMundo* DarMundo() const;

    static inline int32_t contador = 0;

    int32_t id;
    int32_t tipo;
    CCerebroIA* cerebro;
    std::vector<int32_t> tropas;
    std::vector<TRolTropa> roles;
    int32_t inicioLote = 0;
    bool iniciado = false;
    bool arrancado = false;
    CParametrosIA parametros;
    TVector2D destino{};
    bool tieneDestino = false;
    int32_t lider = -1;
    int32_t objetivoRefuerzo = -1;
    int32_t pueblo = -1;
    bool deScript = false;
    bool cpu = false;
};

// A newly loaded mission numbers its objectives from 0.
inline void ReiniciarContadorObjetivos() { CObjetivo::PonerContador(0); }

// The objective of the kind the first value names, made on the strategy's brain with the kind's
// parameters (two leading floats are its destination; for "ConquistaPueblo2" a leading string
// naming a structure is its village) and marked script-created. Null with "Hacen falta el nombre
// del objetivo" or "Objetivo [%s] desconocido!!" on error.
CObjetivo* CrearObjetivoPorNombre(CMundo* mundo, CEstrategia* estrategia,
                                  const CValorScript* valores, int cuenta);
