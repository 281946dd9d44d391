#pragma once
// Defends a fortress with one fortress-defence tactic and, while it may generate troops, has
// the fortress's training structures registered with the troop manager so that the troops they
// train come to it. It never finishes by itself.
#include "ai/objectives/ObjetivoTactica.h"
#include "ai/tactics/TacticaDefensaFortaleza.h"

class CFortaleza;

class CObjetivoDefensaFortaleza : public CObjetivoTactica<CTacticaDefensaFortaleza> {
public:
    ~CObjetivoDefensaFortaleza() override { CObjetivoDefensaFortaleza::End(); }

    // The structures' registration goes first, then the tactic and the base.
    void End() override;
    // The base step, the tactic's step, then the registration follows "GenerarTropas".
    void Update() override;
    // Running at once: no troop is waited for.
    void Preparar() override;
    int32_t GetTipo() const override { return OBJETIVO_DEFENSA_FORTALEZA; }
    int32_t PotenciaDeseada() const override { return 0; }
    // The base record, then the fortress, the two flags and the tactic.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "GenerarTropas" (a bool); "RATIO_ATQ_CABALLERIAS" and "RATIO_ATQ_ARQUEROS" (a number,
    // truncated, for the tactic; ignored otherwise). 1 with "Parametros Incorrectos" without a
    // keyword and a value; any other keyword is ignored.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;
    // The point of the fortress's first training structure, else of its first structure, else
    // (0, 0).
    void GetPosicion(TVector2D* punto) const override;
    void ListarTropasLibres(std::vector<TTropaLibreListada>* /*lista*/) override {}

    // The base initialisation and the tactic for the fortress of that index; troops generated,
    // nothing registered yet. 0, or the first error (the objective ended).
    int Init(CCerebroIA* nuevoCerebro, int32_t indice);

    int32_t DarIndiceFortaleza() const { return indiceFortaleza; }
    bool DarGenerarTropas() const { return generarTropas; }
    bool EstaRegistrada() const { return registrada; }

private:
    CFortaleza* DarFortaleza() const;
    // Every training structure of the fortress registered for this objective, or no longer.
    void Registrar(bool registrar);

    int32_t indiceFortaleza = -1;
    bool generarTropas = true;
    bool registrada = false;
};
