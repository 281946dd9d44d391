#pragma once
// Sends one troop group straight at the nearest of a list of enemy soldiers wherever they are,
// not only where the side sees them, and re-aims while they move, until every one is dead.
#include <cstdint>

#include "ai/tactics/TacticaBatallon.h"
#include "base/Lista.h"
#include "base/Vector2D.h"

// Ticks between two re-aims while the group is still on its way.
constexpr int32_t kIntervaloReapuntarDirecto = 15;
// The group is sent again only when the aim point moved farther than this (squared, in cells).
constexpr float kDistancia2ReapuntarDirecto = 25.0f;

class CTacticaAtaqueDirectoTramposo : public CTacticaBatallon {
public:
    CTacticaAtaqueDirectoTramposo() = default;

    // Running; the nearest target taken and the group sent at it. True.
    bool Start() override;
    // The group step, then the dead targets dropped and the group re-aimed; finished once no
    // target lives.
    void Update() override;
    const char* GetName() const override;
    int32_t GetTipo() const override { return TACTICA_ATAQUE_DIRECTO_TRAMPOSO; }
    // The group tactic's record, then the targets, the countdown, the current target and the
    // last aim point. 1 without archive or context; else the first error.
    [[nodiscard]] int Serialize(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // No listed target lives any more.
    bool HaTerminadoAccion() const override;

    // The group tactic's initialisation; no targets, no current one, the countdown full and
    // no aim point yet. 0, or the group's error.
    int Init(CCerebroIA* nuevoCerebro);
    // A soldier by its id, a troop by its first soldier; anything else is ignored.
    void AnyadirObjetivo(int32_t idEnte);
    // The group's restricted troops become exactly the targets' troops.
    void RestringirAObjetivos();

    const CLista<int32_t>& DarObjetivos() const { return objetivos; }
    int32_t DarObjetivoActual() const { return objetivoActual; }
    int32_t DarCuentaReapuntar() const { return cuentaReapuntar; }
    const TVector2D& DarUltimoPunto() const { return ultimoPunto; }

private:
    // The live target nearest the group (first of equals); -1 when none.
    int32_t ObjetivoMasCercano() const;
    void QuitarObjetivosMuertos();
    // Sends the group at the current target when its reachable cell moved far enough.
    void Apuntar();

    // One soldier of each target troop, which follows the troop through splits.
    CLista<int32_t> objetivos;
    int32_t cuentaReapuntar = kIntervaloReapuntarDirecto;
    int32_t objetivoActual = -1;
    // Far from every map point, so that the first aim always sends the group.
    TVector2D ultimoPunto = PuntoSinApuntar();

    static TVector2D PuntoSinApuntar();
};
