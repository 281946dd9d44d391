#pragma once
// Launches an attack group at a fixed period. At each period it weighs the troops of its named
// mission groups that their holders would give up, together with the troops waiting in its
// gathering tactic; once they reach the minimum power, the nearest to the attack's reference point
// go, just enough of them. An attack group patrols one of the objective's routes or, while the
// brain's memory knows where the enemy is strongest, attacks there; patrols that are not fighting
// turn into such attacks, and can move to another route at a second period. It never ends by itself
// and never gives a troop away.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/objectives/Objetivo.h"
#include "ai/tactics/TacticaLanzarAtaque.h"
#include "base/Lista.h"

class CObjetivoAtaquePeriodico : public CObjetivo {
public:
    ~CObjetivoAtaquePeriodico() override;

    // The gathering tactic, the attack groups, the routes and the group names go, then the base.
    void End() override;
    void Update() override;
    void Preparar() override {}
    // The gathering tactic starts.
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_ATAQUE_PERIODICO; }
    bool PuedeCederTropa(int32_t /*idTropa*/, float* /*valor*/) override { return false; }
    // While it accepts, the troop waits in the gathering tactic.
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    // The attack groups let the troop go; the gathering tactic is not told.
    void TropaQuitada(int32_t idTropa) override;
    int32_t PotenciaDeseada() const override { return 40000; }
    bool HaTerminado() const override { return false; }
    bool EstaAsentado() const override { return true; }
    // Whether an attack group fights.
    bool EstoyCombatiendo() const override;
    // The base record, then the attack groups, the gathering tactic, the power and period, the
    // routes, the group names and the timing fields. 0; 1 without archive or context, for a count
    // beyond the bytes left, an unknown tactic type or route; else the first error. A failed load
    // keeps no tactic.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "AnyadirRuta", "QuitarRuta", "PotenciaMinima", "Periodo", "AnyadirGrupo", "QuitarGrupo",
    // "MaxNumGrupos", "MoverFisico" (any letter case) and "CambiarRuta"; 1 with a message for a
    // keyword without value, an unknown route to add or an unknown keyword.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override { lista->clear(); }

    // The base initialisation (its failure answered), then no attack groups, a new gathering
    // tactic, the route when given, the group name, the minimum power and the period in steps; the
    // first attack one period away, no route changes, no group limit. 0, or 1 when the gathering
    // tactic cannot be made (the objective ended).
    int Init(CCerebroIA* nuevoCerebro, const char* nombreGrupo, CRuta* ruta,
             int32_t nuevaPotenciaMinima, int32_t nuevoPeriodo);

    const std::vector<std::unique_ptr<CTactica>>& DarAtaques() const { return ataques; }
    CTacticaLanzarAtaquePunto* DarReunion() const { return reunion.get(); }
    int32_t DarPotenciaMinima() const { return potenciaMinima; }
    int32_t DarPeriodo() const { return periodo; }
    const CLista<CRuta*>& DarRutas() const { return rutas; }
    const CLista<char*>& DarGrupos() const { return grupos; }
    int32_t DarMaxGrupos() const { return maxGrupos; }
    int32_t DarSiguienteAtaque() const { return siguienteAtaque; }
    int32_t DarSiguienteCambioRuta() const { return siguienteCambioRuta; }
    int32_t DarPeriodoCambioRuta() const { return periodoCambioRuta; }
    bool EstaAceptando() const { return aceptando; }
    bool DarMoverFisico() const { return moverFisico; }

private:
    // A new attack at the memory's targets, or a patrol of the route; physical movement passed on.
    // Null when it cannot be initialised.
    std::unique_ptr<CTactica> NuevoAtaquePunto() const;
    std::unique_ptr<CTactica> NuevoAtaqueRuta(CRuta* ruta) const;
    // The script parameter "MoverFisico" with the objective's setting.
    void PonerMoverFisico(CTactica* tactica) const;
    void QuitarAtaquesVacios();
    // Patrols that are not fighting attack the memory's strongest zone.
    void AtacarZonaMasFuerte();
    // The troops of the named groups free to go and those waiting; an attack when they are enough.
    void DecidirAtaque();
    void Lanzar(CLista<int32_t>* candidatas);
    // The selected troops pass to this objective without joining the gathering tactic.
    void Recibir(const CLista<int32_t>& seleccion);
    void CambiarRutas();
    // One of the routes by the game's generator; null without routes.
    CRuta* RutaAleatoria() const;
    // Every tactic, route and group name goes.
    void VaciarEstado();
    // The next tick of a period changed now: the sooner of the pending one and the period.
    int32_t Acercar(int32_t siguiente, int32_t nuevoPeriodo) const;
    int SetParamTiempo(const char* clave, const CValorScript& valor);
    int SetParamLista(const char* clave, const CValorScript& valor, char* mensaje,
                      size_t tamMensaje, bool* atendido);

    std::vector<std::unique_ptr<CTactica>> ataques;
    std::unique_ptr<CTacticaLanzarAtaquePunto> reunion;
    int32_t potenciaMinima = 0;
    int32_t periodo = 0;
    CLista<CRuta*> rutas;
    CLista<char*> grupos;  // owned texts
    int32_t maxGrupos = -1;
    int32_t siguienteAtaque = 0;
    int32_t siguienteCambioRuta = 0;
    int32_t periodoCambioRuta = 0;
    bool aceptando = true;
    bool moverFisico = false;
};
