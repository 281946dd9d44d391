#pragma once
// Brings troops of another side over to the computer player: every other step, each troop of
// that side that the player sees within the recruiting radius of a named recruiter troop changes
// sides and stops. It holds no troops of its own and runs until its owner stops it.
#include <cstdint>

#include "ai/tactics/Tactica.h"

class CEnte;

// The recruiting radius until a script sets another.
constexpr float kRadioReclutamiento = 10.0f;
// Room of the recruiter's name, terminator included; a longer name keeps what a save can hold.
constexpr int kTamNombreReclutador = 256;

class CTacticaReclutarTropas : public CTactica {
public:
    CTacticaReclutarTropas() = default;

    // Running. True.
    bool Start() override;
    // Counts the step; every second one, the recruiting around the recruiter.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_RECLUTAR_TROPAS; }
    // "DistanciaReclutamiento" (any letter case) with a number sets the radius. 0.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    // The recruiting circle around the recruiter, in red.
    void DebugDraw(IRenderContext* contexto) override;
    // The base record, then the radius, the recruiter's name, the step count, the countdown and
    // the source side. 1 without archive or context, for a radius that is not a finite number
    // or a countdown the tactic never holds; else the first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // The base initialisation; the recruiter is the entity of that id (its name is kept; none
    // when the id names nothing or the entity has no name), the troops come from the side of
    // that id. 0.
    int Init(CCerebroIA* nuevoCerebro, int32_t idReclutador, int32_t idCivilizacionOrigen);

    float DarRadio() const { return radio; }
    const char* DarReclutador() const { return reclutador; }
    int32_t DarPasos() const { return pasos; }
    int32_t DarCivilizacionOrigen() const { return civilizacionOrigen; }

private:
    // The recruiter by its name, null when it no longer exists.
    CEnte* BuscarReclutador() const;
    void Reclutar(const CEnte& ente);

    float radio = kRadioReclutamiento;
    char reclutador[kTamNombreReclutador] = {};
    int32_t pasos = 0;
    int32_t cuenta = 0;
    int32_t civilizacionOrigen = -1;
};
