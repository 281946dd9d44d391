#pragma once
// A mission strategy that escorts: the base behaviour, plus the one escort tactic the mission
// script hands it, stepped after the base.
#include <cstdint>

#include "ai/strategies/Estrategia.h"

class CTacticaEscoltar;

class CEstrategiaDulmar : public CEstrategia {
public:
    ~CEstrategiaDulmar() override;

    // Base step, then the escort tactic's.
    void Update() override;
    // Takes an escort tactic (told by its class name's very text) in place of the one held, not
    // started; 1, nothing kept, for any other tactic or none.
    int AnyadirTactica(CTactica* tactica, bool arrancar) override;
    const char* GetName() const override { return kNombreEstrategiaDulmar; }
    // The tactic the strategy read from its own record is freed; a script's stays the script's.
    void End() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Base, then the escort tactic gets the new brain.
    void IniciarCerebro() override;
    int32_t GetTipo() const override { return ESTRATEGIA_DULMAR; }

    // No attitude file of its own; the escort tactic cleared.
    int Init(CMundo* mundo);
    // A script's tactic that is going away is no longer stepped.
    void OlvidarTactica(const CTactica* tactica);
    const CTacticaEscoltar* DarEscolta() const { return escolta; }

private:
    // The tactic dropped, and freed when it is the strategy's own.
    void SoltarEscolta();

    CTacticaEscoltar* escolta = nullptr;
    // The tactic came from this strategy's record, not from a script's handle.
    bool escoltaPropia = false;
};

// The strategy when it is a Dulmar one, else null.
CEstrategiaDulmar* DarEstrategiaDulmar(CEstrategia* estrategia);
