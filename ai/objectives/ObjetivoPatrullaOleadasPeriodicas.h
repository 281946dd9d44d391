#pragma once
// Patrols sent out at random periods to roam the map over the objective's own exploration grid.
// Every 16th step each patrol looks at what its troops see, remembers enemy troops for a while,
// finds the enemy groups it can reach, weighs strengths and decides whether to keep exploring,
// attack, hide, sneak away or call for help; each action runs its own tactic. Troops that are not
// out on patrol hold their ground in small groups.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/objectives/EstadoOleada.h"
#include "ai/objectives/GruposEspera.h"
#include "ai/objectives/ObjetivoOleadas.h"
#include "ai/tactics/RejillaExploracion.h"
#include "ai/tactics/TacticaMantenerPosicion.h"

class CTactica;

class CObjetivoPatrullaOleadasPeriodicas : public CObjetivoOleadasPeriodicas {
public:
    ~CObjetivoPatrullaOleadasPeriodicas() override;

    // The grid, the rectangle, the holding groups and the decision records go, then the waves.
    void End() override;
    // The grid, the holding groups, the waves, then each patrol's evaluation when it is due.
    void Update() override;
    // The wave tactics, then the holding groups start.
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_PATRULLA_OLEADAS_PERIODICAS; }
    // A troop lent out and given back with its patrol's id joins that patrol, or a new patrol of
    // that id when its own has ended; otherwise as the wave base.
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    // The periodic record, then the grid, the patrol settings, the holding groups and the decision
    // records. A load points the exploring patrols at the grid again.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The patrol keywords; everything else, and what does not fit them, goes to the periodic
    // waves.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    // The reserve, then the troops of every exploring patrol.
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override;
    // A new period, then an exploring patrol of the troops with its decision record.
    void LanzarOleada(CLista<int32_t>* tropas) override;
    // The troop joins the first holding group within 10 cells, or a new one where it stands.
    void TropaAReserva(int32_t idTropa) override;
    void TropaSaleDeReserva(int32_t idTropa) override;
    bool ReservaCombatiendo() const override;
    // The grid forgets the patrol.
    void OleadaTerminada(int32_t idOleada) override;

    // The periodic waves' initialisation, then the grid from the strategy's attitude and the
    // patrol settings at their defaults. 0, or 1 when the base or the grid fails.
    int Init(CCerebroIA* nuevoCerebro, int32_t potenciaMinima, int32_t potenciaMaxima,
             uint32_t periodoMin, uint32_t periodoMax);

    // One evaluation of the patrol and the decision it leads to (the objective runs it every 16th
    // step).
    void EvaluarPatrulla(TEstadoOleada* estado);

    int32_t DarSiguienteIdOleada() const { return siguienteIdOleada; }
    CRejillaExploracion* DarRejilla() const { return rejilla.get(); }
    bool DarAccionForzadaActiva() const { return accionForzadaActiva; }
    int32_t DarAccionForzada() const { return accionForzada; }
    const TRectanguloRejilla* DarRectanguloProhibido() const { return rectangulo.get(); }
    const std::vector<std::unique_ptr<CTacticaMantenerPosicion>>& DarGruposEspera() const {
        return gruposEspera.DarGrupos();
    }
    const std::vector<std::unique_ptr<TEstadoOleada>>& DarEstadosOleada() const {
        return estados;
    }
    TEstadoOleada* BuscarEstado(int32_t idOleada) const;
    float DarFactorPotenciaEnemigos() const { return factorPotenciaEnemigos; }
    float DarFactorPotenciaTropas() const { return factorPotenciaTropas; }
    bool DarPermisoPedirAyuda() const { return permisoPedirAyuda; }
    float DarPercentPedirAyuda() const { return percentPedirAyuda; }
    float DarRadioPedirAyuda() const { return radioPedirAyuda; }
    bool DarMantenerDefensivo() const { return mantenerDefensivo; }

    // The waves' debug views, the grid's tracked routes, then every holding group's view.
    void DebugDraw(IRenderContext* contexto) override;

private:
    // A new exploring patrol tactic of that id on the grid, with the forbidden rectangle; null
    // when it cannot be made.
    std::unique_ptr<CTactica> NuevaExploracion(int32_t idOleada) const;
    // The exploring patrols point at the grid again under their ids.
    void EnlazarExploraciones();
    void PasoEstados();
    void VaciarEstado();
    // The answer of a patrol keyword, or -1 when it is not one (or its values do not fit).
    int SetParamPatrulla(const char* clave, const CValorScript* valores, int cuenta,
                         char* mensaje, size_t tamMensaje);
    int SetParamGrid(const char* clave, const CValorScript* valores, int cuenta, char* mensaje,
                     size_t tamMensaje);
    int PonerRectangulo(const CValorScript* valores, int cuenta);
    void PonerDefensivo(bool defensivo);
    [[nodiscard]] int SerializarEstados(CArchivo* archivo);

    // --- the evaluation ---
    // What the patrol's troops see around them.
    void ReunirSituacion(TSituacionPatrulla* situacion) const;
    void VerAlrededor(const CTropa* tropa, TSituacionPatrulla* situacion) const;
    void Recordar(TEstadoOleada* estado, TSituacionPatrulla* situacion) const;
    void BuscarDestinos(TSituacionPatrulla* situacion) const;
    void CompararFuerzas(TSituacionPatrulla* situacion) const;
    void Decidir(TEstadoOleada* estado, const TSituacionPatrulla& situacion);
    void DecidirContinuar(TEstadoOleada* estado, const TSituacionPatrulla& situacion);
    void DecidirEscabullirse(TEstadoOleada* estado, const TSituacionPatrulla& situacion);
    // Whether some enemy troop is attacked by a troop that is not the patrol's.
    bool EnemigoAtacadoPorOtros(const TSituacionPatrulla& situacion) const;
    // The power of troops the troop manager could hand out within the help radius of the point,
    // the patrol's own left out.
    int32_t PotenciaAyuda(const TVector2D& punto, const CLista<int32_t>& tropas) const;
    // A proposal of the action; false when forcing refuses it.
    bool Proponer(TEstadoOleada* estado, int32_t accion, int32_t forzada,
                  const TSituacionPatrulla& situacion, int32_t potenciaAyuda = 0);
    // Carries out an accepted proposal.
    void CambiarAccion(TEstadoOleada* estado, const TDecisionPatrulla& propuesta);
    // The tactic that carries out the action; null when it cannot be made.
    std::unique_ptr<CTactica> TacticaDeAccion(const TEstadoOleada& estado,
                                              const TDecisionPatrulla& propuesta) const;
    bool BuenEscondite(const TSituacionPatrulla& situacion) const;
    bool HayEsconditeCerca(const CTropa* tropa) const;

    int32_t siguienteIdOleada = 0;
    std::unique_ptr<CRejillaExploracion> rejilla;
    bool accionForzadaActiva = false;
    int32_t accionForzada = PATRULLA_NINGUNA;
    std::unique_ptr<TRectanguloRejilla> rectangulo;
    CGruposEspera gruposEspera;
    std::vector<std::unique_ptr<TEstadoOleada>> estados;
    float factorPotenciaEnemigos = 1.0f;
    float factorPotenciaTropas = 1.4f;
    bool permisoPedirAyuda = true;
    float percentPedirAyuda = 0.5f;
    float radioPedirAyuda = 50.0f;
    bool mantenerDefensivo = false;
};
