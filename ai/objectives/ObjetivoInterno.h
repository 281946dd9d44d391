#pragma once
// The support objective: troops lent by objectives of this side fight at a point for another
// objective (of this side or an ally's) and, once the fight there is over, each goes back to
// the objective it came from with the role it had there. Only a support request makes it (and
// a load re-creates it); while it runs, the objective it serves lists it among its supporters.
#include <memory>
#include <vector>

#include "ai/objectives/ObjetivoTactica.h"
#include "ai/tactics/TacticaAtacarPunto.h"

// Where a lent troop came from: the objective (-1 for a free troop) and the role it held there.
struct TProcedenciaTropa {
    int32_t origen = -1;
    int32_t idTropa = -1;
    std::unique_ptr<TRolTropa> rol;
};

class CObjetivoInterno : public CObjetivoTactica<CTacticaAtacarPunto> {
public:
    ~CObjetivoInterno() override { CObjetivoInterno::End(); }

    // The tactic goes first; the troops still held go back, the objective served forgets this
    // support, then the base ends.
    void End() override;
    // The base step and the tactic's; no troop left aborts. Once the group's fight at the point
    // is over (or the objective served is gone) the troops go back, after the wait when asked.
    void Update() override;
    void Preparar() override {}
    // The tactic starts, its group running into a joint attack.
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_APOYO; }
    // The troop's origin is the objective itself and it has no role: a support request gives
    // its troops through AnyadirTropaPrestada instead.
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    // The role the troop came with, for a second support that takes it over.
    std::unique_ptr<TRolTropa> DarRolTropa(int32_t idTropa) const override;
    int32_t PotenciaDeseada() const override { return 40000; }
    // The base record, then the point, the objective served, the tactic, the origins and the
    // wait. 1 without archive or context, for an origin count beyond the bytes left or when the
    // tactic cannot be made; else the first error.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // No troop is ever offered.
    void ListarTropasLibres(std::vector<TTropaLibreListada>* /*lista*/) override {}

    // The base initialisation; the objective `idSolicitante` of the civilization of index
    // `civilizacion` is served (another civilization's is marked as served), the troops wait
    // TIEMPO_ESPERA_APOYO_ALIADO seconds after the fight when `esperar`, and the tactic goes
    // for the point. 0, or the first error (the objective ended).
    int Init(CCerebroIA* nuevoCerebro, int32_t civilizacion, int32_t idSolicitante,
             const TVector2D& punto, bool esperar);
    // AnyadirTropa with where the troop came from: an objective's id, or -1 for a free troop.
    bool AnyadirTropaPrestada(int32_t idTropa, int32_t origen, const TRolTropa* rol);
    // The origin of the troop's first entry; the objective's own id when it has none.
    int32_t DarOrigenTropa(int32_t idTropa) const;
    // Each troop still held goes back to its origin, else to the objective served when that is
    // in this brain, else it becomes free (origins that are supports or reinforcements do not
    // count); the origins are forgotten and the objective is finished.
    void DevolverTropas();
    // The objective served, or null when it is gone.
    CObjetivo* DarSolicitante() const;

    int32_t DarIdSolicitante() const { return idSolicitante; }
    const TVector2D& DarPunto() const { return punto; }
    bool DarEsperarAlAcabar() const { return esperarAlAcabar; }
    int32_t DarEspera() const { return espera; }
    int32_t DarEsperaInicial() const { return esperaInicial; }
    int32_t DarCivilizacionApoyada() const { return civilizacionApoyada; }
    const std::vector<TProcedenciaTropa>& DarProcedencias() const { return procedencias; }

    // A line from the tactic to the point it fights at.
    void DebugDraw(IRenderContext* contexto) override;

private:
    const TProcedenciaTropa* BuscarProcedencia(int32_t idTropa) const;
    // The objective of that id in this brain unless it is a support or a reinforcement.
    CObjetivo* DestinoValido(int32_t idObjetivo) const;
    int32_t IndicePropio() const;
    [[nodiscard]] int SerializarProcedencias(CArchivo* archivo, CContextoSerializacion* contexto);

    int32_t idSolicitante = -1;
    TVector2D punto{};
    bool esperarAlAcabar = false;
    int32_t espera = 0;
    int32_t esperaInicial = 0;
    int32_t civilizacionApoyada = -1;
    // In arrival order; an entry stays when its troop leaves.
    std::vector<TProcedenciaTropa> procedencias;
};
