#pragma once
// A computer side assaults one fortress in successive waves that a mission script defines: each
// definition says what kind of assault it is, how many troops go, where they strike and how long
// to wait before it. The objective composes each wave's troops by fortress roles, hands them to a
// frontal assault on the fortress and waits for the next; a scripted wave sends a named troop
// group instead. Between waves its troops wait in holding groups. Waves follow the order they
// were defined in (and stop after the last) or come at random. It never finishes by itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/objectives/ComposicionOleadaFortaleza.h"
#include "ai/objectives/GruposEspera.h"
#include "ai/objectives/Objetivo.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

class CTactica;
struct TTiposConstruccion;

// One wave definition.
struct TDefOleada {
    TDefOleada() = default;
    ~TDefOleada();
    TDefOleada(const TDefOleada&) = delete;
    TDefOleada& operator=(const TDefOleada&) = delete;

    int32_t clase = OLEADA_SIN_CLASE;
    int32_t cantidadMin = 0;
    int32_t cantidadMax = 0;
    int32_t retardoMin = 0;  // steps
    int32_t retardoMax = 0;
    TVector2D punto{};
    char* grupo = nullptr;  // owned; the named troop group of a scripted wave, else null
    bool admitirEspeciales = false;
};

class CObjetivoOleadasFortaleza : public CObjetivo {
public:
    ~CObjetivoOleadasFortaleza() override;

    // The holding groups, reserve, composition, lists, definitions and waves go; then the base.
    void End() override;
    // The base step, then holding groups and waves step (a finished wave's troops go to holding
    // groups); when the wait has run out the next wave is composed and launched.
    void Update() override;
    void Preparar() override {}
    // The wait before the first wave is drawn again.
    void Comenzar() override { ProgramarOleada(); }
    int32_t GetTipo() const override { return OBJETIVO_OLEADAS_FORTALEZA; }
    // A troop taken for a wave is left alone; one a wave awaits back joins it; any other enters
    // the reserve and a holding group.
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    // Out of the reserve, the holding groups and the waves.
    void TropaQuitada(int32_t idTropa) override;
    int32_t PotenciaDeseada() const override { return 0; }
    bool EstaAsentado() const override { return true; }
    // The base record, the fortress, the composition, holding groups, reserve, waves, lists,
    // flags, timers and definitions. 0; 1 without archive or context, for a count beyond the
    // bytes left or an unknown tactic type; else the first error. A failed load keeps nothing.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The wave keywords ("Oleada", "OleadaScriptada", "ResetOleadas", "Secuencial",
    // "RetardoSiguiente", "ResetComposicion", "AddComposicion", "ObjetivoAtracable",
    // "RobarTropasEducadamente", "GrupoFuente", "GrupoDebePertenecer", "MantenerDefensivo",
    // "MaxNumOleadas"); others go to the base. 1 with a message for a malformed call.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    // Every reserve troop that lives, each with value 0.
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override;

    // The base initialisation (its failure answered), the fortress's index in the logic map,
    // empty lists, a new composition, waves in order, the default wait range in steps (kept as
    // given), then the first wait drawn. 0.
    int Init(CCerebroIA* nuevoCerebro, int32_t indiceFortaleza, int32_t nuevoRetardoMin,
             int32_t nuevoRetardoMax);

    int32_t DarFortaleza() const { return fortaleza; }
    CComposicionOleadaFortaleza* DarComposicion() const { return composicion.get(); }
    const std::vector<int32_t>& DarReserva() const { return reserva; }
    const CGruposEspera& DarGruposEspera() const { return gruposEspera; }
    const std::vector<std::unique_ptr<CTactica>>& DarOleadas() const { return oleadas; }
    const std::vector<int32_t>& DarObjetivosAtracables() const { return objetivosAtracables; }
    const CLista<char*>& DarGruposFuente() const { return gruposFuente; }
    const CLista<char*>& DarGruposPertenecer() const { return gruposPertenecer; }
    bool DarRobarTropasEducadamente() const { return robarTropasEducadamente; }
    bool DarMantenerDefensivo() const { return mantenerDefensivo; }
    const std::vector<std::unique_ptr<TDefOleada>>& DarDefOleadas() const { return defOleadas; }
    int32_t DarCuentaOleada() const { return cuentaOleada; }
    int32_t DarRetardoMin() const { return retardoMin; }
    int32_t DarRetardoMax() const { return retardoMax; }
    int32_t DarNumOleadasLanzadas() const { return numOleadasLanzadas; }
    int32_t DarMaxNumOleadas() const { return maxNumOleadas; }
    bool DarSecuencial() const { return secuencial; }

    // Every holding group's debug view, then every wave tactic's.
    void DebugDraw(IRenderContext* contexto) override;

private:
    // One troop of a wave with the units it is to provide (null: none).
    struct TTropaOleada {
        int32_t idTropa;
        const TTiposConstruccion* tipos;
    };

    // The wait before the next wave, from the next definition's range or the default one.
    void ProgramarOleada();
    // The definition the next wave follows; null without definitions.
    const TDefOleada* ElegirDefOleada() const;
    bool SecuenciaAcabada() const;
    void PasoOleadas();
    void IntentarOleada();
    // The reserve, the attractable objectives' troops and the source groups' troops, filtered
    // by the groups they must belong to.
    void ReunirCandidatas(std::vector<int32_t>* candidatas) const;
    void FiltrarPertenencia(std::vector<int32_t>* candidatas) const;
    void LanzarOleadaScriptada(const TDefOleada& definicion);
    void LanzarOleadaCompuesta(const TDefOleada& definicion,
                               const std::vector<int32_t>& candidatas);
    void LanzarOleadaFortaleza(const std::vector<TTropaOleada>& tropas,
                               const TDefOleada& definicion);
    // The troop leaves the reserve, or is taken into the objective marked as taken for a wave.
    void TomarTropaFortaleza(int32_t idTropa);
    void VaciarEstado();

    int SetParamOleadas(const char* clave, const CValorScript* valores, int cuenta, char* mensaje,
                        size_t tamMensaje);
    int SetParamComposicion(const char* clave, const CValorScript* valores, int cuenta,
                            char* mensaje, size_t tamMensaje);
    int SetParamListas(const char* clave, const CValorScript* valores, int cuenta, char* mensaje,
                       size_t tamMensaje);
    int AnyadirAtracable(const CValorScript& valor, char* mensaje, size_t tamMensaje);
    int AnyadirDefinicion(std::unique_ptr<TDefOleada> definicion);

    [[nodiscard]] int SerializarComposicion(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarOleadas(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarDefiniciones(CArchivo* archivo,
                                             CContextoSerializacion* contexto);

    int32_t fortaleza = -1;
    std::unique_ptr<CComposicionOleadaFortaleza> composicion;
    std::vector<int32_t> reserva;
    CGruposEspera gruposEspera;
    std::vector<std::unique_ptr<CTactica>> oleadas;
    std::vector<int32_t> objetivosAtracables;
    CLista<char*> gruposFuente;      // owned texts
    CLista<char*> gruposPertenecer;  // owned texts
    bool robarTropasEducadamente = false;
    bool mantenerDefensivo = false;
    std::vector<std::unique_ptr<TDefOleada>> defOleadas;
    int32_t cuentaOleada = 0;
    int32_t retardoMin = 0;
    int32_t retardoMax = 0;
    int32_t numOleadasLanzadas = 0;
    int32_t maxNumOleadas = 0;  // kept for the script; no rule reads it
    bool secuencial = true;
};
