#pragma once
// The skirmish computer player's strategy: it plays by itself. Every 31 ticks (staggered by
// civilization) its rule set gathers candidate requests, lets the rule engine choose one and
// turns it into objectives; it answers a human ally's map notices with needs, and adopts the
// troops and villages handed to its civilization.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/strategies/Estrategia.h"

class CElementoMemoria;
class CEstructura;
class CMotorReglas;
class CRegla;

// Ticks between two rule evaluations after the first: the countdown restarts at this.
constexpr int32_t kTicksPlanificacion = 30;
// Ticks of stagger per civilization index before the second evaluation.
constexpr int32_t kDesfasePlanificacion = 4;
// The mode every creator passes; mode 0 reads the easiest "*DIFICULTAD" blocks, 2 the hardest.
constexpr int32_t kModoEscaramuzaNormal = 1;

class CEstrategiaEscaramuza;

// The rule set: the eight rules and the engine that choose one candidate request per
// evaluation. Rules and engine are rebuilt on load; only the two counters are stored.
class CReglasEscaramuza {
public:
    CReglasEscaramuza();
    ~CReglasEscaramuza();
    CReglasEscaramuza(const CReglasEscaramuza&) = delete;
    CReglasEscaramuza& operator=(const CReglasEscaramuza&) = delete;

    // Keeps brain and strategy, builds rules and engine and becomes the brain's rule set.
    void Init(CCerebroIA* nuevoCerebro, CEstrategiaEscaramuza* nuevaEstrategia);
    // Deletes the rules and the engine; nothing when not initialised.
    void End();
    // Gathers the candidates, chooses one and executes it into nuevos (prepared and started,
    // not yet listed). Every candidate is deleted before it returns.
    void Planificar(std::vector<CObjetivo*>* nuevos);
    // The counters between two block steps; loading takes strategy and brain from the context
    // and builds anew. 0, or the first failing step's code.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaInicializada() const { return inicializada; }
    CMotorReglas* DarMotor() const { return motor.get(); }
    int32_t DarPrimerContador() const { return primerContador; }
    int32_t DarSegundoContador() const { return segundoContador; }

private:
    void Construir();
    void Desmontar();
    void ReunirCandidatas(std::vector<CPeticion*>* candidatas);
    void Actuar(CPeticion* elegida, std::vector<CObjetivo*>* nuevos);

    bool inicializada = false;
    CCerebroIA* cerebro = nullptr;
    std::vector<std::unique_ptr<CRegla>> reglas;
    // Ended and freed before the rules it points at.
    std::unique_ptr<CMotorReglas> motor;
    // Kept in the record only: nothing changes them.
    int32_t primerContador = 0;
    int32_t segundoContador = 0;
    CEstrategiaEscaramuza* estrategia = nullptr;
};

class CEstrategiaEscaramuza : public CEstrategia {
public:
    ~CEstrategiaEscaramuza() override { CEstrategiaEscaramuza::End(); }

    // Evaluates the rules when the countdown runs out, then the base step.
    void Update() override;
    // Tactics are not for this strategy.
    int AnyadirTactica(CTactica*, bool) override { return 0; }
    const char* GetName() const override { return kNombreEstrategiaEscaramuza; }
    // The rule set goes first, then the base.
    void End() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The brain, the force pair's options, the rule set and a first evaluation.
    void IniciarCerebro() override;
    int32_t GetTipo() const override { return ESTRATEGIA_ESCARAMUZA; }
    // A human player's notice places a support or conquest need for the next evaluation.
    void RecibirAviso(CCivilizacion* civilizacion, const TVector2D& punto) override;
    int32_t DarDificultad() const override;

    // Stores the mode first, so the attitude is read at its difficulty. 0.
    int Init(CMundo* mundo, const char* ficheroActitud, int32_t nuevoModo);

    // Troops and structures another civilization handed over to this one.
    void RecibirTropas(const std::vector<int32_t>& tropas);
    void RecibirEstructuras(const std::vector<CEstructura*>& estructuras);

    // What a notice at the point asks for: 1 support now, 2 support once the troops are done,
    // 3 the conquest of the village written to idPueblo.
    int32_t EvaluarAviso(const CCivilizacion* emisora, const TVector2D& punto,
                         int32_t* idPueblo) const;
    // The civilization that holds the village in effect, or null when none does or two hostile
    // sides contest it.
    CCivilizacion* DarDuenyoPueblo(const CEstructura* pueblo) const;

    int32_t DarModo() const { return modo; }
    void PonerReglasActivas(bool activas) { reglasActivas = activas; }
    bool DarReglasActivas() const { return reglasActivas; }
    int32_t DarCuentaAtras() const { return cuentaAtras; }
    CReglasEscaramuza* DarReglas() const { return reglas; }

private:
    void Planificar();
    void TomarExploradores(const std::vector<int32_t>& tropas);
    void TomarCenturiones(const std::vector<int32_t>& tropas);
    // A new conquest of the element's village, claimed, registered, listed, prepared and
    // started; the troop (when 0 or more) joins it first.
    void ConquistarPuebloRecibido(CElementoMemoria* elemento, int32_t idTropa);
    void LiberarReglas();

    int32_t cuentaAtras = 0;
    CReglasEscaramuza* reglas = nullptr;  // owned
    bool reglasActivas = true;
    int32_t modo = 0;
};
