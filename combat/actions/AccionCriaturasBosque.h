#pragma once
// "CRIATURAS_BOSQUE": the troop goes near a forest by the target troop, prays, and calls out of
// the forest a new troop of wolves, as many as its mana buys, that attacks the target.
#include "base/Vector2D.h"
#include "combat/actions/AccionHabilidadBase.h"

class CAccionCriaturasBosque : public CAccionHabilidadBase {
public:
    // 1 without a forest near the target, or with the target on a wall.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo,
                              const char* nombre = "CRIATURAS_BOSQUE");
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override { return ACCION_CRIATURAS_BOSQUE; }

    int32_t DarLobos() const { return nLobos; }
    const TVector2D& DarPuntoBosque() const { return vPuntoBosque; }

private:
    void Comprar();
    // The wolves' troop at the forest point; the id of the new troop, -1 for none.
    int32_t LlamarLobos();

    int32_t nLobos = 0;
    TVector2D vPuntoBosque = {0.0f, 0.0f};
    int32_t nCuentaActivacion = 0;
};
