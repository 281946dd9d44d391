#pragma once
// A computer player's strategy as the world and the script reach it until the strategies' own
// planning lands. The world tells it of points players mark on the map; the script creates it
// by kind, gives it a civilization, parameters, objectives and tactics, forbids it kinds of
// objectives and starts it. Each kind keeps its type code and what it was given; none plans yet.
#include <cstdint>
#include <string>
#include <vector>

#include "ai/strategies/CerebroIA.h"
#include "ai/tactics/ParametrosIA.h"
#include "base/Vector2D.h"

class CArchivo;
class CCivilizacion;
class CContextoSerializacion;
class CMundo;
class CObjetivo;
class CTactica;
class CValorScript;

// Strategy type codes.
enum TTipoEstrategia : int32_t {
    ESTRATEGIA_DEFENSIVA = -1,
    ESTRATEGIA_ESCARAMUZA = 0,
    ESTRATEGIA_DULMAR = 1,
    ESTRATEGIA_BROVIN = 2,
    ESTRATEGIA_PRUEBA = 3,
    ESTRATEGIA_FENDRI = 4,
    ESTRATEGIA_PLAYER = 5,
    ESTRATEGIA_SCRIPT = 6,
};

class CEstrategia {
public:
    CEstrategia() = default;
    // Gives back its reference to the game's acknowledgement texts.
    virtual ~CEstrategia();
    CEstrategia(const CEstrategia&) = delete;
    CEstrategia& operator=(const CEstrategia&) = delete;

    // The civilization marked the point on the map.
    virtual void RecibirAviso(CCivilizacion* /*civilizacion*/, const TVector2D& /*punto*/) {}

    virtual int32_t GetTipo() const { return ESTRATEGIA_DEFENSIVA; }
    virtual const char* GetName() const { return "CEstrategiaDefensiva"; }
    // Sets the strategy up on the world with the attitude name (null: none) and takes a reference
    // to the game's acknowledgement texts. 0 when done.
    virtual int Init(CMundo* mundo, const char* actitud);
    bool EstaInicializada() const { return inicializada; }
    const std::string& DarActitud() const { return actitud; }

    CCivilizacion* DarCivilizacion() const { return cerebro.DarCivilizacion(); }
    void PonerCivilizacion(CCivilizacion* nueva) { cerebro.PonerCivilizacion(nueva); }
    CCerebroIA& DarCerebro() { return cerebro; }
    CGestorTropasIA& DarGestorTropas() { return cerebro.DarGestorTropas(); }

    // Starts the brain.
    virtual void IniciarCerebro() { iniciada = true; }
    // Starts the strategy: its brain begins to plan.
    void Empezar() { IniciarCerebro(); }
    bool EstaIniciada() const { return iniciada; }

    // Appends the objective to the list (registering it with the brain when asked).
    virtual void AnyadirObjetivo(CObjetivo* objetivo, bool registrar);
    // The troop manager lets the objective's troops go, the brain forgets it, the list drops it
    // and it is deleted.
    virtual void QuitarObjetivo(CObjetivo* objetivo);
    const std::vector<CObjetivo*>& DarObjetivos() const { return objetivosActivos; }

    // The strategy works with the tactic from now on (not owned: its script handle owns it).
    virtual void AnyadirTactica(CTactica* tactica, int32_t flag);
    void QuitarTactica(const CTactica* tactica);
    const std::vector<CTactica*>& DarTacticas() const { return tacticas; }

    // The code enters the forbidden list once / leaves it.
    void ProhibirTipoObjetivo(int32_t tipo);
    void PermitirTipoObjetivo(int32_t tipo);
    const std::vector<int32_t>& DarTiposProhibidos() const { return prohibidos; }

    // Tells the local player, when allied, the acknowledgement of that kind (TTipoAckCPU).
    void EnviarAck(int32_t tipo);

    // Named parameters of the strategy and of its attitude.
    virtual void SetParam(const CValorScript* valores, int cuenta) {
        parametros.Poner(valores, cuenta);
    }
    void SetParamActitud(const CValorScript* valores, int cuenta) {
        parametrosActitud.Poner(valores, cuenta);
    }
    const CParametrosIA& DarParametros() const { return parametros; }
    const CParametrosIA& DarParametrosActitud() const { return parametrosActitud; }

    // Its set-up and started flags, its attitude name and its forbidden objective kinds, in a
    // block of its own; loading sets the brain up on the context's world. Objectives, requests,
    // village switches, tactics and parameters are not kept yet. A loaded strategy takes its
    // reference to the acknowledgement texts. 0, or 1 on a damaged block.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

private:
    void TomarAcks();

    CCerebroIA cerebro{this};
    bool conAcks = false;
    bool inicializada = false;
    bool iniciada = false;
    std::string actitud;
    std::vector<CObjetivo*> objetivosActivos;  // owned by the brain
    std::vector<CTactica*> tacticas;
    std::vector<int32_t> prohibidos;
    CParametrosIA parametros;
    CParametrosIA parametrosActitud;

public:
    // Whether the objective is one of the flagged ones the influence map may be built from; none
    // is in the base strategy.
    virtual bool EsObjetivoMarcado(const CObjetivo* /*objetivo*/) const { return false; }
};

// The kinds a script creates: each answers its type code and class name.
template <int32_t Tipo>
class CEstrategiaDeTipo : public CEstrategia {
public:
    explicit CEstrategiaDeTipo(const char* nombre) : nombre(nombre) {}
    int32_t GetTipo() const override { return Tipo; }
    const char* GetName() const override { return nombre; }

private:
    const char* nombre;
};

class CEstrategiaDefensiva : public CEstrategia {};
class CEstrategiaDulmar : public CEstrategiaDeTipo<ESTRATEGIA_DULMAR> {
public:
    CEstrategiaDulmar() : CEstrategiaDeTipo("CEstrategiaDulmar") {}
};
class CEstrategiaBrovin : public CEstrategiaDeTipo<ESTRATEGIA_BROVIN> {
public:
    CEstrategiaBrovin() : CEstrategiaDeTipo("CEstrategiaBrovin") {}
};
class CEstrategiaPrueba : public CEstrategiaDeTipo<ESTRATEGIA_PRUEBA> {
public:
    CEstrategiaPrueba() : CEstrategiaDeTipo("CEstrategiaPrueba") {}
};
class CEstrategiaFendri : public CEstrategiaDeTipo<ESTRATEGIA_FENDRI> {
public:
    CEstrategiaFendri() : CEstrategiaDeTipo("CEstrategiaFendri") {}
};
class CEstrategiaPlayer : public CEstrategiaDeTipo<ESTRATEGIA_PLAYER> {
public:
    CEstrategiaPlayer() : CEstrategiaDeTipo("CEstrategiaPlayer") {}
};
class CEstrategiaScript : public CEstrategiaDeTipo<ESTRATEGIA_SCRIPT> {
public:
    CEstrategiaScript() : CEstrategiaDeTipo("CEstrategiaScript") {}
};
// The skirmish strategy: its planner switch starts on. The game start sets it up with the
// computer player's attitude (null: none) and its rule-set value, which it keeps until its
// rule set plans with them.
class CEstrategiaEscaramuza : public CEstrategiaDeTipo<ESTRATEGIA_ESCARAMUZA> {
public:
    CEstrategiaEscaramuza() : CEstrategiaDeTipo("CEstrategiaEscaramuza") {}
    using CEstrategia::Init;
    // 0.
    int Init(CMundo* mundo, const char* actitud, int32_t nuevoValor) {
        valor = nuevoValor;
        return CEstrategia::Init(mundo, actitud);
    }
    int32_t DarValor() const { return valor; }
    void PonerPlanificador(bool activo) { planificador = activo; }
    bool DarPlanificador() const { return planificador; }

private:
    bool planificador = true;
    int32_t valor = 0;
};

// A new empty strategy of the type for loading, or null outside 0 to 6.
CEstrategia* CrearEstrategiaPorTipo(int32_t tipo);
// The strategy of the kind the first value names ("Prueba" only), set up on the world; null
// with "Estrategia [%s] desconocida" otherwise.
CEstrategia* CrearEstrategiaPorNombre(CMundo* mundo, const CValorScript* valores, int cuenta);
