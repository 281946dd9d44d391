#pragma once
// Guards an area with defence posts: small groups that each hold a point or patrol a route. The
// posts act alone until one of them has fought and then stayed calm for the alert time; from then
// on the objective is alerted, and whenever some posts fight, the idle ones join the fight as
// attack forces, to go back to their posts once nobody fights and every attack has ended. Raising
// the alert can light the ground around the posts for the human players for a while, as if the camp
// lit its fires. It never ends by itself and never gives a troop away.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/objectives/Objetivo.h"
#include "ai/tactics/Tactica.h"

// What a post does while it defends.
enum TTipoPuesto : int32_t {
    PUESTO_PATRULLA = 0,
    PUESTO_MANTENER = 1,
};

// One defence post: the troops a script gave with one key, in one tactic.
struct TPuestoSemiCoordinado {
    int32_t tipo = PUESTO_MANTENER;
    int32_t clave = 0;
    bool combatio = false;     // its tactic was fighting at the last step
    int32_t cuentaAlerta = 0;  // steps left before it raises the alert; 0 idle
    bool atacando = false;     // its troops are in a counter-attack
    std::unique_ptr<CTactica> tactica;
    CRuta* ruta = nullptr;  // a patrol's route, of the world's bank
    TVector2D punto{};      // a holder's place
};

class CObjetivoDefensaSemiCoordinada : public CObjetivo {
public:
    ~CObjetivoDefensaSemiCoordinada() override { CObjetivoDefensaSemiCoordinada::End(); }

    // The posts and their tactics go, then the base.
    void End() override;
    // The base step; then, while running, the quiet or the counter-attack step.
    void Update() override;
    void Preparar() override {}
    // A holding post takes its tactic's position as its place; every post's tactic starts.
    void Comenzar() override;
    int32_t GetTipo() const override { return OBJETIVO_DEFENSA_SEMI_COORDINADA; }
    bool PuedeCederTropa(int32_t /*idTropa*/, float* /*valor*/) override { return false; }
    // The troop joins the post of its role's key (key 0 without a role), made first when new.
    bool TropaAnyadida(int32_t idTropa, const TRolTropa* rol) override;
    int32_t PotenciaDeseada() const override { return 0; }
    bool HaTerminado() const override { return false; }
    bool EstaAsentado() const override { return true; }
    bool EstoyCombatiendo() const override;
    // The base record, then the posts and the alert and lighting fields. 0; 1 without archive or
    // context, for a count beyond the bytes left, an unknown post kind or tactic type; else the
    // first error. A failed load keeps no post.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "IluminarZonas" (a bool), "RadioIluminacion" (cells, 1 to 49), "TiempoIluminacion" and
    // "TiempoAlertar" (milliseconds, 1 to 9999 steps). 1 with a message for a missing value
    // ("Numero de parametros incorrecto"), a value out of range or an unknown keyword.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    // "Alertado", "Combatiendo", else the base's flags.
    bool GetFlag(const char* nombre) const override;
    void ListarTropasLibres(std::vector<TTropaLibreListada>* lista) override { lista->clear(); }

    // No posts, not alerted, lighting on (radius 15, 15 steps), quiet; the alert time the given one
    // when above 0, else 150 steps. Then the base initialisation, whose result it answers.
    int Init(CCerebroIA* nuevoCerebro, int32_t nuevoTiempoAlerta = 0);

    const std::vector<std::unique_ptr<TPuestoSemiCoordinado>>& DarPuestos() const {
        return puestos;
    }
    bool EstaAlertado() const { return alertado; }
    bool DarIluminarZonas() const { return iluminarZonas; }
    int32_t DarRadioIluminacion() const { return radioIluminacion; }
    int32_t DarTiempoIluminacion() const { return tiempoIluminacion; }
    int32_t DarFase() const { return fase; }
    int32_t DarTiempoAlerta() const { return tiempoAlerta; }

    // Each post's tactic's debug view.
    void DebugDraw(IRenderContext* contexto) override;

private:
    // The defence tactic of the post's kind, initialised (a holder on the point when given, else
    // where its troops stand); null when that fails.
    std::unique_ptr<CTactica> CrearTacticaDefensa(int32_t tipo, CRuta* ruta,
                                                  const TVector2D* punto) const;
    TPuestoSemiCoordinado* BuscarPuesto(int32_t clave) const;
    // The post's tactic steps; false, the post deleted, when its tactic holds no troop.
    bool ActualizarPuesto(size_t indice);
    void PasoTranquilo();
    void PasoContraataque();
    // Every post that neither attacks nor fights goes on the attack.
    void Contraatacar();
    void AtacarConPuesto(TPuestoSemiCoordinado* puesto);
    void VolverAPuesto(TPuestoSemiCoordinado* puesto);
    // The calm post's alert countdown; true when it raised the alert.
    bool ContarAlerta(TPuestoSemiCoordinado* puesto);
    void IluminarZonas() const;
    int SerializarPuesto(CArchivo* archivo, CContextoSerializacion* contexto,
                         TPuestoSemiCoordinado* puesto);

    std::vector<std::unique_ptr<TPuestoSemiCoordinado>> puestos;
    bool alertado = false;
    bool iluminarZonas = true;
    int32_t radioIluminacion = 15;
    int32_t tiempoIluminacion = 15;
    int32_t fase = 0;
    int32_t tiempoAlerta = 150;
};
