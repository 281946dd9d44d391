#pragma once
// "BOLEADORAS": as many soldiers as the troop's mana pays for (all of them with full mana), and
// no more than the target has soldiers, throw bolas at the target; the action ends once they
// have thrown. A target in tortoise formation is not attacked.
#include "combat/actions/AccionHabilidad.h"

class CAccionBoleadoras : public CAccionHabilidad {
public:
    ~CAccionBoleadoras() override;
    // The launched start at the target; 1 when a soldier of the target is already entangled or
    // a projectile of the troop already flies at it; then the attack order.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre = "BOLEADORAS");
    void End() override;
    bool Lanzar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override { return ACCION_BOLEADORAS; }

private:
    // The throwers: the mana below its maximum, else every soldier; at most the target's
    // soldiers.
    int32_t ContarLanzadores(const CTropa* objetivo) const;
};
