#pragma once
// A flight to the exit point of a village another objective of the same brain holds: every troop
// that arrives is handed over to that objective, and the flight is over with its last troop.
#include <cstdint>

#include "ai/objectives/ObjetivoHuida.h"

class CObjetivoHuidaYRefuerzo : public CObjetivoHuida {
public:
    // A troop this close to the destination's point has arrived (no zone).
    static constexpr float kDistanciaLlegada2 = 100.0f;

    ~CObjetivoHuidaYRefuerzo() override { CObjetivoHuidaYRefuerzo::End(); }

    // The flight to the destination's point for the objective of that id, which counts this one
    // among its reinforcements. 1, the objective ended, when the brain holds no objective of
    // that id.
    [[nodiscard]] int Init(CCerebroIA* nuevoCerebro, int32_t idReforzado,
                           const TPuntoRefuerzo& nuevoDestino);
    // No receiver, then the flight's End.
    void End() override;
    // The tactic steps; the arrived troops go to the receiver, and the last one finishes the
    // flight. Aborted once the receiver is gone or no troop lives; an ended flight keeps its
    // state. The base step does not run.
    void Update() override;
    int32_t GetTipo() const override { return OBJETIVO_HUIDA_Y_REFUERZO; }
    // The flight's record, the destination (16 bytes) and the receiver's id.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // "RefuerzaPueblo": the receiver exists and is a village conquest; else the flight's flags.
    bool GetFlag(const char* nombre) const override;
    // "ObjetivoAReforzar": the receiver while it exists.
    CObjetivo* GetParamObjetivo(const char* nombre) const override;

    const TPuntoRefuerzo& DarDestino() const { return destino; }
    int32_t DarIdObjetivoReforzado() const { return idObjetivoReforzado; }

private:
    CObjetivo* Reforzado() const;
    // The troops inside the destination's zone (or near its point), in the order of the list.
    std::vector<int32_t> TropasLlegadas() const;
    [[nodiscard]] int SerializarDestino(CArchivo* archivo, CContextoSerializacion* contexto);

    TPuntoRefuerzo destino;
    int32_t idObjetivoReforzado = -1;
};
