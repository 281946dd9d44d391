#pragma once
// A flight a mission script steers: the band goes to one map point, by default a village's exit
// point, and stays there. It never ends by itself; the script polls the leader's arrival and may
// move the goal or name another leader.
#include <cstdint>

#include "ai/objectives/ObjetivoHuida.h"

class CObjetivoHuidaLista : public CObjetivoHuida {
public:
    // The flight to the point. 0.
    int Init(CCerebroIA* nuevoCerebro, const TVector2D& punto);
    // The tactic steps, then the base step (destroyed troops leave silently).
    void Update() override;
    int32_t GetTipo() const override { return OBJETIVO_HUIDA_LISTA; }
    // The flight's record and the point.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "PuebloHuida" and a village's name: its exit point becomes the goal. "VIP" and a troop's
    // name: that troop leads. Anything else, or a name of nothing fitting, changes nothing.
    // Always 0, with no message.
    int SetParam(const CValorScript* valores, int cuenta, char* mensaje,
                 size_t tamMensaje) override;

    const TVector2D& DarPuntoHuida() const { return puntoHuida; }

private:
    TVector2D puntoHuida{};
};
