#pragma once
// Objectives that keep a reserve of troops and send groups of them out together as waves: a wave
// is composed up to a set power, shaped by weighted kinds and taken from the reserve, from
// attractable objectives and from named source groups, and is handed to one tactic until that
// tactic ends; its surviving troops then come back to the reserve. The troops of the objective
// report their splits to it, so that what comes out of a wave's troop joins the same wave.
// Subclasses decide when a wave may go and how a composed group is launched.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/objectives/Objetivo.h"
#include "base/Lista.h"
#include "troops/ReceptorTropa.h"

class CTactica;

// One launched wave.
struct TOleada {
    int32_t id = 0;
    std::unique_ptr<CTactica> tactica;
    int32_t tickCreacion = 0;
    int32_t reservado = 0;  // always 0; kept in the record
};

// What a composition entry's definition is.
enum TClaseComposicion : int32_t {
    COMPOSICION_DEF_UNIDAD = 0,
    COMPOSICION_GRUPO_TIPO_TROPA = 1,
};

// One entry of a wave's composition, or of the troops a wave should hold one each of.
struct TElementoComposicion {
    float peso = 0.0f;  // 0 for the special requests
    int32_t clase = COMPOSICION_DEF_UNIDAD;
    TDefUnidad* defUnidad = nullptr;     // with COMPOSICION_DEF_UNIDAD
    CGrupoTipoTropa* grupo = nullptr;    // with COMPOSICION_GRUPO_TIPO_TROPA

    bool TieneDefinicion() const;
    bool Coincide(const CTropa* tropa) const;
};

// A troop that, when it is next given to the objective, joins that wave instead of the reserve.
struct TUnionPendiente {
    int32_t idTropa = -1;
    int32_t idOleada = 0;
};

// One parameter call every wave tactic receives.
struct TParametrosTactica {
    std::vector<CValorScript> valores;
};

class CObjetivoOleadas : public CObjetivo, public CReceptorTropa {
public:
    ~CObjetivoOleadas() override;

    // The troops hear the troop manager again, the waves' tactics and the lists go, then the base.
    void End() override;
    // The base step, dead reserve handles go, the waves step (a finished one gives its troops back
    // to the reserve), and every 15th step a wave is composed and launched when it may go.
    void Update() override;
    void Preparar() override {}
    // Every wave tactic starts, in wave order.
    void Comenzar() override;
    // Without a role a troop joins the wave a split of it is pending for, else the reserve; with
    // one it joins the wave whose id the role holds. The troop's splits report here.
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    // Out of the reserve and every wave; the troop's splits report to the troop manager again.
    void TropaQuitada(int32_t idTropa) override;
    // The id of the wave the troop is in, so that a lent troop comes back to it.
    std::unique_ptr<TRolTropa> DarRolTropa(int32_t idTropa) const override;
    int32_t PotenciaDeseada() const override { return 40000; }
    // Settled: it keeps its hold countdown and gives only its reserve's troops.
    bool EstaAsentado() const override { return true; }
    bool EstoyCombatiendo() const override;
    // The base record, the powers and limits, the waves with their tactics by type, the reserve,
    // the attractable objectives, the group names, the compositions, the tactic parameters and
    // the pending joins. 0; 1 without archive or context, for a count beyond the bytes left, an
    // unknown tactic type or definition; else the first error. A failed load keeps nothing.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The wave keywords; others go to the base. 1 with a message for a malformed call.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    // "PotenciaSuficiente": the whole reserve and the other candidates reach the minimum power.
    bool GetFlag(const char* nombre) const override;
    // Every reserve troop that lives, each with value 0.
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override;

    // A troop of the objective split or made a new troop: what came out of a wave's troop joins
    // that wave when it is given to the objective; the troop manager then takes it as usual.
    void TropasDerivadas(int32_t idTropa, int32_t numero, const int32_t* tropas) override;
    void TropaDerivada(int32_t idTropa, int32_t idNueva) override;

    // --- what subclasses decide ---

    // Whether a wave may go now.
    virtual bool EsMomentoDeLanzar() = 0;
    // The composed troops go out as a wave.
    virtual void LanzarOleada(CLista<int32_t>* tropas) = 0;
    // A troop entered the reserve; it left it.
    virtual void TropaAReserva(int32_t /*idTropa*/) {}
    virtual void TropaSaleDeReserva(int32_t /*idTropa*/) {}
    // Whether a reserve troop is fighting.
    virtual bool ReservaCombatiendo() const;
    // A finished wave was removed.
    virtual void OleadaTerminada(int32_t /*idOleada*/) {}

    // The base initialisation (its failure answered); the minimum power, the larger of the two as
    // maximum, no wave limit, launching on, every list empty, a launch check in 15 steps. 0.
    int Init(CCerebroIA* nuevoCerebro, int32_t potenciaMinima, int32_t potenciaMaxima);

    // The troops of a wave up to the minimum power, by composition. False when there is not
    // enough power, or a strict composition cannot be filled (the list keeps what was moved).
    bool ComponerOleada(CLista<int32_t>* tropas);
    // The troops of the list leave the reserve (taken into the objective first when not in it)
    // and join the tactic.
    void TomarTropasOleada(const CLista<int32_t>& tropas, CTactica* tactica);
    // Every stored parameter call goes to the tactic; its errors are ignored.
    void AplicarParametrosTacticas(CTactica* tactica) const;
    // The tactic goes out as a wave of that id, launched now.
    void AnyadirOleada(int32_t idOleada, std::unique_ptr<CTactica> tactica);

    int32_t DarPotenciaMinima() const { return potenciaMinima; }
    int32_t DarPotenciaMaxima() const { return potenciaMaxima; }
    int32_t DarMaxNumOleadas() const { return maxNumOleadas; }
    int32_t DarCuentaLanzamiento() const { return cuentaLanzamiento; }
    bool DarLanzarOleadas() const { return lanzarOleadas; }
    const std::vector<std::unique_ptr<TOleada>>& DarOleadas() const { return oleadas; }
    // The wave of that id, or null.
    TOleada* BuscarOleada(int32_t idOleada) const;
    const CLista<int32_t>& DarReserva() const { return reserva; }
    const CLista<int32_t>& DarObjetivosAtracables() const { return objetivosAtracables; }
    const CLista<char*>& DarGruposFuente() const { return gruposFuente; }
    const CLista<char*>& DarGruposPertenecer() const { return gruposPertenecer; }
    bool DarComposicionEstricta() const { return composicionEstricta; }
    bool DarRobarTropasEducadamente() const { return robarTropasEducadamente; }
    const std::vector<TUnionPendiente>& DarUnionesPendientes() const { return uniones; }
    const std::vector<TParametrosTactica>& DarParametrosTacticas() const { return parametros; }
    const std::vector<TElementoComposicion>& DarComposicion() const { return composicion; }
    const std::vector<TElementoComposicion>& DarPeticionesEspeciales() const {
        return peticiones;
    }

    // Every wave tactic's debug view.
    void DebugDraw(IRenderContext* contexto) override;

protected:
    // The troop, when the handle names a live one.
    CTropa* TropaViva(int32_t idTropa) const;
    // The listener the objective's troops go back to: the troop manager, or none.
    CReceptorTropa* ReceptorGestor() const;

private:
    // The other candidates: the attractable objectives' troops, then the source groups' troops.
    void ReunirCandidatas(CLista<int32_t>* atracables, CLista<int32_t>* fuentes) const;
    // Only the troops that carry one of the groups they must belong to stay.
    void FiltrarPertenencia(CLista<int32_t>* tropas) const;
    // Power by power from the three candidate lists, whatever kind.
    void Rellenar(CLista<int32_t>* candidatas[3], CLista<int32_t>* tropas, int32_t potencia);
    void TomarPeticionesEspeciales(CLista<int32_t>* candidatas[3], CLista<int32_t>* tropas) const;
    // The troops that match the entry, walking the candidate lists in order until the quota is
    // taken (the one crossing it whole). The power taken.
    int32_t TomarCuota(CLista<int32_t>* candidatas[3], CLista<int32_t>* tropas,
                       const TElementoComposicion& elemento, int32_t cuota) const;
    void PasoOleadas();
    void IntentarLanzar();
    void VaciarListas();
    // Appends the id to the pending joins of every handle other than the troop itself.
    void RegistrarUniones(int32_t idTropa, int32_t numero, const int32_t* tropas);
    int AplicarATacticas(int32_t idOleada, const CValorScript* valores, int cuenta, char* mensaje,
                         size_t tamMensaje);
    // The keyword's own answer, or -1 when it is not a wave keyword.
    int SetParamNumerico(const char* clave, const CValorScript* valores, int cuenta);
    int SetParamListas(const char* clave, const CValorScript* valores, int cuenta, char* mensaje,
                       size_t tamMensaje);
    int SetParamComposicion(const char* clave, const CValorScript* valores, int cuenta,
                            char* mensaje, size_t tamMensaje);
    int SetParamTacticas(const char* clave, const CValorScript* valores, int cuenta,
                         char* mensaje, size_t tamMensaje);
    int AnyadirAtracable(const CValorScript& valor, char* mensaje, size_t tamMensaje);
    int SerializarOleadas(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarComposicion(CArchivo* archivo, CContextoSerializacion* contexto,
                              std::vector<TElementoComposicion>* lista);
    int SerializarParametros(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarUniones(CArchivo* archivo, CContextoSerializacion* contexto);
    void RecuperarReceptores();

    int32_t potenciaMinima = 0;
    int32_t potenciaMaxima = 0;
    int32_t maxNumOleadas = -1;
    int32_t cuentaLanzamiento = 15;
    bool lanzarOleadas = true;
    std::vector<std::unique_ptr<TOleada>> oleadas;
    CLista<int32_t> reserva;
    CLista<int32_t> objetivosAtracables;
    CLista<char*> gruposFuente;      // owned texts
    CLista<char*> gruposPertenecer;  // owned texts
    bool composicionEstricta = false;
    bool robarTropasEducadamente = false;
    std::vector<TUnionPendiente> uniones;
    std::vector<TParametrosTactica> parametros;
    std::vector<TElementoComposicion> composicion;
    std::vector<TElementoComposicion> peticiones;
    // Set by a load: the troops' listener is pointed back at the objective at its next step.
    bool recuperarReceptores = false;
};

// Waves that go at random periods: the next one may go once a period drawn between a minimum
// and a maximum has passed since the last launch.
class CObjetivoOleadasPeriodicas : public CObjetivoOleadas {
public:
    // The wave step, then one more step since the last launch.
    void Update() override;
    // The wave record, then the periods and the timer.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "PeriodoMin", "PeriodoMax", "RetardoSiguiente" (seconds); others go to the wave base.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    bool EsMomentoDeLanzar() override { return ticksDesdeOleada >= ticksParaOleada; }
    // Only draws the next period; the concrete class launches.
    void LanzarOleada(CLista<int32_t>* tropas) override;

    // The wave base's initialisation, then the periods (in steps; the maximum never below the
    // minimum) and the first draw. 0, or the base's error.
    int Init(CCerebroIA* nuevoCerebro, int32_t potenciaMinima, int32_t potenciaMaxima,
             uint32_t periodoMin, uint32_t periodoMax);
    // The timer restarts and the next period is drawn with the game's generator.
    void SortearPeriodo();

    uint32_t DarPeriodoMin() const { return periodoMin; }
    uint32_t DarPeriodoMax() const { return periodoMax; }
    uint32_t DarTicksDesdeOleada() const { return ticksDesdeOleada; }
    uint32_t DarTicksParaOleada() const { return ticksParaOleada; }

private:
    uint32_t periodoMin = 0;
    uint32_t periodoMax = 0;
    uint32_t ticksDesdeOleada = 0;
    uint32_t ticksParaOleada = 0;
};
