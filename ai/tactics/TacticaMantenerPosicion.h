#pragma once
// Holds one troop group on a point, or where it stands: the group waits and fights what comes,
// and after a fight walks back to the point when it drifted away. The checks come at growing
// intervals, so a group that keeps being pulled into fights does not shuttle back and forth. The
// tactic also reports, as "Alertado", that it has had a fight and calmed down since.
#include <cstdint>

#include "ai/tactics/TacticaBatallon.h"

// Ticks a calm group waits after a fight before it counts as alerted, unless Init gives its own.
constexpr int32_t kTiempoAlertaMantener = 150;
// Ticks between two checks of the distance to the point, before the growing factor.
constexpr int32_t kPeriodoRetornoMantener = 150;
// The factor starts at the first value and grows by the step after each check, up to the last.
constexpr float kFactorRetornoInicial = 1.0f;
constexpr float kIncrementoFactorRetorno = 0.6f;
constexpr float kFactorRetornoMaximo = 3.0f;
// A group whose accessible mean position lies farther than this (squared) walks back.
constexpr float kDistancia2DerivaMantener = 16.0f;

// Whether a point was given (or the group walks back to it) or the group holds where it stands.
enum TModoMantener : int32_t {
    MODO_MANTENER_PUNTO = 0,
    MODO_MANTENER_DONDE_ESTA = 1,
};

class CTacticaMantenerPosicion : public CTacticaBatallon {
public:
    CTacticaMantenerPosicion() = default;

    // Running; where the group stands becomes the point and it waits there, or it walks to the
    // given point on the defensive. True.
    bool Start() override;
    // The group step (aborting on an empty group), then the fight, alert and return checks.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_MANTENER_POSICION; }
    // A live troop joins with the limits its AI properties set, allowed to flee.
    void AddTropa(int32_t idTropa, void* datos) override;
    // "Alertado"; false for any other name.
    bool GetFlag(const char* nombre) const override;
    // The group tactic's record, then the tactic's fields. 1 without archive or context, or for a
    // loaded value the tactic never holds (a negative countdown or period, a factor outside its
    // range); else the first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The group tactic's initialisation; with a point, the group is to hold it, without, where it
    // stands. A wait of 0 or less gives kTiempoAlertaMantener; defensive makes the waiting
    // action defensive. 0, or the group's error.
    int Init(CCerebroIA* nuevoCerebro, const TVector2D* nuevoPunto, int32_t tiempoAlerta,
             bool nuevoDefensivo);
    // The attitude of the group's current action: defensive or offensive.
    void PonerActitudDefensiva(bool defensiva);
    // Whether the waiting action it gives the group from now on is defensive.
    void PonerDefensivo(bool valor) { defensivo = valor; }

    int32_t DarModo() const { return modo; }
    const TVector2D& DarPunto() const { return punto; }
    bool EstaAlertado() const { return alertado; }
    bool EsDefensivo() const { return defensivo; }
    int32_t DarTiempoAlerta() const { return tiempoAlerta; }
    int32_t DarCuentaRetorno() const { return cuentaRetorno; }
    float DarFactorRetorno() const { return factorRetorno; }

private:
    // The countdown to the next distance check: the period times the factor, truncated.
    int32_t PlazoRetorno() const;
    // The steps of a calm update.
    void TrasCombate();
    void ComprobarRetorno();
    void VolverAlPunto();
    bool RegistroValido() const;

    int32_t modo = MODO_MANTENER_DONDE_ESTA;
    TVector2D punto;
    bool alertado = false;
    bool defensivo = false;
    int32_t cuentaAlerta = 0;
    int32_t tiempoAlerta = kTiempoAlertaMantener;
    int32_t cuentaRetorno = 0;
    int32_t periodoRetorno = kPeriodoRetornoMantener;
    float factorRetorno = kFactorRetornoInicial;
    bool combatiendo = false;
};
