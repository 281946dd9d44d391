#pragma once
// A computer player's group walking a mission route offensively, again and again when the route
// loops, and telling its owner when it has been alerted: a while after its last fight.
#include <cstdint>

#include "ai/tactics/TacticaBatallon.h"

class CRuta;

// Ticks after the last engaged step before the patrol counts as alerted, by default.
constexpr int32_t kTiempoAlertaPatrulla = 150;

class CTacticaPatrullarGrupo : public CTacticaBatallon {
public:
    // The group tactic's Init; then not alerted, the route kept (not owned), the alert time the
    // given one when positive. 0, or the group's failure.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, CRuta* nuevaRuta, int32_t nuevoTiempoAlerta);

    // The group set on the route from its start, looking 25 ahead; running. True.
    bool Start() override;
    // The group's step; the alert counted after fights; a looping route given again once walked.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override;
    // "Alertado": whether a fight was followed by the alert time.
    bool GetFlag(const char* nombre) const override;
    // Only "MoverFisico" (any letter case) with a bool: the group runs, also into attacks. 0.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    bool EstaAlertado() const { return alertado; }
    int32_t DarCuentaAlerta() const { return cuentaAlerta; }
    int32_t DarTiempoAlerta() const { return tiempoAlerta; }
    const CRuta* DarRuta() const { return ruta; }

private:
    void Recorrer(int32_t anticipacion);

    CRuta* ruta = nullptr;
    bool alertado = false;
    int32_t cuentaAlerta = 0;
    int32_t tiempoAlerta = kTiempoAlertaPatrulla;
};

extern const char kNombreTacticaPatrullarGrupo[];
