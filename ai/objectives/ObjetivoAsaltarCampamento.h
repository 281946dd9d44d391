#pragma once
// Takes an enemy camp that a script names without fighting itself: a village conquest made for
// the camp does the fighting, and this objective feeds it troops in timed waves, each chosen by
// power nearest a route point or the camp, until the camp is taken; after that one
// reinforcement per period keeps the camp held. Troops given to the objective itself wait where
// they stand, held by position-holding tactics, until a wave takes them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/objectives/Objetivo.h"
#include "base/Vector2D.h"

class CObjetivoConquistaPueblo2;
class CTacticaMantenerPosicion;
class CZona;
struct TDatosIAPueblo;

enum TEstadoAsaltoCampamento : int32_t {
    E_ASALTO_INIT = 0,
    E_ASALTO_ATACANDO = 1,
    E_ASALTO_CAMPAMENTO_CONQUISTADO = 2,
};
// "E_INIT", "E_ATACANDO", "E_CAMPAMENTO_CONQUISTADO"; "DESCONOCIDO" for any other value.
const char* NombreEstadoAsalto(int32_t estado);

// Room of the objective's group names with their terminator.
constexpr int kTamNombreGrupoAsalto = 256;
// Defaults of the wave period (ticks) and of a wave's summed power.
constexpr int32_t kPeriodoOleadaAsalto = 1000;
constexpr int32_t kPotenciaOleadaAsalto = 5000;

// The wave of that number takes one troop of each special kind whose flag is set.
struct TSeleccionForzada {
    int32_t oleada = 0;
    bool medico = false;
    bool centurion = false;
    bool explorador = false;
};

// The troops one wave would send: every kind of troop, and those of the wave's approach kind,
// each list with its summed power.
struct TSeleccionOleada {
    std::vector<int32_t> todas;
    int32_t potenciaTodas = 0;
    std::vector<int32_t> deTipo;
    int32_t potenciaTipo = 0;
};

class CObjetivoAsaltarCampamento : public CObjetivo {
public:
    CObjetivoAsaltarCampamento();
    ~CObjetivoAsaltarCampamento() override;

    // The camp structure's handle, the mission troop group waves are limited to (null or empty:
    // any troop) and the brain. The base initialisation's result (0 on success).
    int Init(int32_t idCampamento, const char* grupo, CCerebroIA* nuevoCerebro);

    // When active: the sub-objective leaves the strategy and the holding tactics are deleted.
    void End() override;
    // The holding tactics, the state step, then the base step.
    void Update() override;
    // Makes the conquest of the camp, registers it with the strategy and sends the first wave.
    void Preparar() override;
    // Starts the conquest and the holding tactics.
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_ASALTAR_CAMPAMENTO; }
    // The troop waits in a holding tactic (one within 10 of it, else a new one on its spot).
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    // The troop leaves its holding tactic; a troop sent in a wave leaves the conquest instead.
    void TropaQuitada(int32_t idTropa) override;
    int32_t PotenciaDeseada() const override { return 0; }
    bool EstaAsentado() const override { return true; }
    // The base record, then the objective's own. 0, 1 without archive, context or world, for a
    // count beyond the bytes left or a tactic that does not load, else the first error. A failed
    // load keeps no tactic and empty lists.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The wave and route keywords; the base keywords are not taken.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    void GetPosicion(TVector2D* punto) const override { *punto = puntoCampamento; }
    // A troop trained for the objective joins the generated group first, when there is one.
    void RecibirTropa(int32_t idTropa) override;
    // The holding troops while attacking; once the camp is taken, what its conquest would give.
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override;

    // The troops a wave of that power, approach kind and route point (null: the camp) takes now.
    void SeleccionarOleada(int32_t potencia, uint32_t tipo, const TVector2D* ruta,
                           TSeleccionOleada* seleccion) const;
    // The approach kind of the next wave, drawn among those the camp's AI record offers.
    uint32_t ElegirTipoAproximacion() const;

    // The conquest of the camp while the strategy holds it; null otherwise.
    CObjetivoConquistaPueblo2* DarSubObjetivo() const;
    int32_t DarEstadoAsalto() const { return estadoAsalto; }
    int32_t DarIdSubObjetivo() const { return idSubObjetivo; }
    int32_t DarIdCampamento() const { return idCampamento; }
    int32_t DarSiguienteOleada() const { return siguienteOleada; }
    int32_t DarPeriodoOleada() const { return periodoOleada; }
    int32_t DarPotenciaOleada() const { return potenciaOleada; }
    int32_t DarNumeroOleada() const { return numeroOleada; }
    const char* DarNombreGrupo() const { return nombreGrupo; }
    const char* DarNombreGrupoGenerado() const { return nombreGrupoGenerado; }
    const std::vector<TVector2D>& DarPuntosRuta() const { return puntosRuta; }
    const CZona* DarZona() const { return zona; }
    bool DarMantenerDefensivo() const { return mantenerDefensivo; }
    const std::vector<TSeleccionForzada>& DarSeleccionesForzadas() const { return forzadas; }
    const std::vector<int32_t>& DarTropasMantenidas() const { return tropasMantenidas; }
    const std::vector<std::unique_ptr<CTacticaMantenerPosicion>>& DarTacticasMantener() const {
        return tacticasMantener;
    }

    // The sub-objective's debug view, then a turning arrow at each route point.
    void DebugDraw(IRenderContext* contexto) override;

private:
    void Vaciar();
    void ActualizarTacticasMantener();
    void PasoAtacando();
    void PasoConquistado();
    // A wave of the power to the conquest: the first takes every kind, later ones are offered as
    // a conquest group. The power sent, or -1 when nothing was.
    int32_t EnviarOleada(int32_t potencia, bool primera);
    // Every kind, nearest the camp, straight to the conquest; -1 without the conquest.
    int32_t EnviarRefuerzo(int32_t potencia);
    // The chosen troops go to the conquest and are this objective's in the troop manager.
    void Entregar(const std::vector<int32_t>& tropas, CObjetivoConquistaPueblo2* sub);
    // The wave's candidates, nearest the point first.
    void Candidatos(const TVector2D& punto, CLista<int32_t>* lista) const;
    bool PuedeIr(int32_t idTropa) const;
    // A route point drawn among the stored ones into *punto; false when there are none.
    bool ElegirPuntoRuta(TVector2D* punto) const;
    const TDatosIAPueblo* DarDatosCampamento() const;
    // The base flag, and the conquest's when there is one.
    void PonerPuedePedirRefuerzos(bool valor);
    int SetParamForzada(const CValorScript* valores, int cuenta, char* mensaje,
                        size_t tamMensaje);
    // 0, or 1 with the message for a name that does not fit.
    int PonerNombreGrupoGenerado(const char* nombre, char* mensaje, size_t tamMensaje);
    TSeleccionForzada& SeleccionDeOleada(int32_t oleada);
    [[nodiscard]] int SerializarCampos(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarTacticas(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarForzadas(CArchivo* archivo, CContextoSerializacion* contexto);

    int32_t estadoAsalto = E_ASALTO_INIT;
    char nombreGrupo[kTamNombreGrupoAsalto] = {};
    int32_t idSubObjetivo = -1;
    int32_t siguienteOleada = 0;
    int32_t idCampamento = -1;
    int32_t periodoOleada = kPeriodoOleadaAsalto;
    int32_t potenciaOleada = kPotenciaOleadaAsalto;
    TVector2D puntoCampamento{};
    char nombreGrupoGenerado[kTamNombreGrupoAsalto] = {};
    std::vector<TVector2D> puntosRuta;
    CZona* zona = nullptr;
    int32_t numeroOleada = 1;
    std::vector<TSeleccionForzada> forzadas;  // by ascending wave number
    std::vector<int32_t> tropasMantenidas;
    bool mantenerDefensivo = false;
    std::vector<std::unique_ptr<CTacticaMantenerPosicion>> tacticasMantener;
    // Set while a wave's troops join the objective's list: they are the conquest's, not held.
    bool entregando = false;
};
