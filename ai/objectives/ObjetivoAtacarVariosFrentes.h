#pragma once
// Attacks enemy troops one at a time from several sides. Around the current target the ground
// is analysed (one stage per AI tick) for approach points by the kind of ground that leads to
// them; the troops are then split into fronts (one distribution step per tick), each front
// marching to its approach point and, once there, on at the target. While a troop is in no front
// it waits in the holding tactic: a front takes its troops out of it and gives them back when it
// is dissolved, so no troop answers to two tactics. A target that moves more than 15 units from
// where the plan was made gets a new plan; a dead one gives way to the next target.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/analysis/AnalisisPueblo.h"
#include "ai/objectives/DistribuidorFrentes.h"
#include "ai/objectives/Objetivo.h"
#include "ai/tactics/TacticaAtacarPunto.h"
#include "ai/tactics/TacticaMantenerPosicion.h"
#include "base/Lista.h"

// The steps of the plan.
enum : int32_t {
    FRENTES_ELEGIR = 0,
    FRENTES_ANALIZAR = 1,
    FRENTES_REPARTIR = 2,
    FRENTES_ATACAR = 3,
};
// Where the fronts are: none, on their way to the approach points, one at least sent on at the
// target.
enum : int32_t {
    FASE_SIN_FRENTES = 0,
    FASE_HACIA_ACCESOS = 1,
    FASE_REENVIADOS = 2,
};

struct TFrenteAtaque {
    std::unique_ptr<CTacticaAtacarPunto> tactica;
    bool reenviado = false;  // sent on at the target
};

class CObjetivoAtacarVariosFrentes : public CObjetivo {
public:
    ~CObjetivoAtacarVariosFrentes() override { CObjetivoAtacarVariosFrentes::End(); }

    // The base's, then the targets in order, no target, and a holding tactic on the troops' own
    // places. 0, or the first error (the objective is then ended).
    int Init(CCerebroIA* nuevoCerebro, const std::vector<int32_t>& nuevosObjetivos);

    // The fronts, the holding tactic, the analysis and the distribution go first.
    void End() override;
    void Update() override;
    void Preparar() override {}
    // The troops wait where they stand, and the first target is chosen.
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_ATACAR_VARIOS_FRENTES; }
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    void TropaQuitada(int32_t idTropa) override;
    int32_t PotenciaDeseada() const override { return 0; }
    bool EstaAsentado() const override { return true; }
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override { lista->clear(); }
    // The base record, then the targets, the current one and its point, the holding tactic, the
    // fronts, the step, the phase, whether unseen targets count, the analysis and the
    // distribution. 0; 1 for a count beyond the bytes left or a part that fails to load, and
    // then the objective is ended; else the archive's first error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    const CLista<int32_t>& DarObjetivos() const { return objetivos; }
    int32_t DarObjetivo() const { return objetivo; }
    const TVector2D& DarPuntoObjetivo() const { return puntoObjetivo; }
    int32_t DarPaso() const { return paso; }
    int32_t DarFase() const { return fase; }
    CTacticaMantenerPosicion* DarMantener() const { return mantener.get(); }
    const CAnalisisPueblo* DarAnalisis() const { return analisis.get(); }
    const CDistribuidorFrentes* DarDistribuidor() const { return distribuidor.get(); }
    const std::vector<std::unique_ptr<TFrenteAtaque>>& DarFrentes() const { return frentes; }
    // Only targets the brain's player sees count when false.
    void PonerObjetivosNoVistos(bool valor) { objetivosNoVistos = valor; }

    // The finished analysis's access lists, each in its own colour, and the cells paths go
    // round; then every front's tactic's view.
    void DebugDraw(IRenderContext* contexto) override;

private:
    // The first live, accepted target (dead ones leave the list) and the first stage of its
    // analysis; nothing when there is none.
    void ElegirObjetivo();
    bool Aceptado(const CTropa* tropa) const;
    // Where the target is now: seen, or as the memory last saw it. False when neither.
    bool PuntoActual(TVector2D* punto) const;
    bool ObjetivoVivo() const;
    // One distribution step; whether the fronts were made.
    bool Repartir();
    // The fronts' troops go back to the holding tactic and the fronts are deleted.
    void DevolverFrentes();
    // A front at the point with those of the troops that are still the objective's.
    void CrearFrente(const TVector2D& punto, const CLista<int32_t>& tropasFrente);
    // A new point attack at the point with the troops, started; null when it cannot be made.
    std::unique_ptr<CTacticaAtacarPunto> NuevoAtaque(const TVector2D& punto,
                                                     CLista<int32_t>* tropasAtaque) const;
    void ActualizarFrentes();
    // The front goes on at the target's current point; it keeps its attack when the target cannot
    // be located, and is left without one (its troops held) when no new attack can be made.
    void Reenviar(TFrenteAtaque* frente);
    // No target, no plan, no fronts: the troops are held again.
    void Reiniciar();
    [[nodiscard]] int SerializarPropio(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarFrentes(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarPlan(CArchivo* archivo, CContextoSerializacion* contexto);

    CLista<int32_t> objetivos;
    int32_t objetivo = -1;
    TVector2D puntoObjetivo = {0.0f, 0.0f};
    int32_t fase = FASE_SIN_FRENTES;
    int32_t paso = FRENTES_ELEGIR;
    std::unique_ptr<CTacticaMantenerPosicion> mantener;
    std::unique_ptr<CAnalisisPueblo> analisis;
    std::unique_ptr<CDistribuidorFrentes> distribuidor;
    std::vector<std::unique_ptr<TFrenteAtaque>> frentes;
    bool objetivosNoVistos = true;
};
