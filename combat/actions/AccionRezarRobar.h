#pragma once
// "REZAR_ROBAR": in reach of the target the soldiers step aside and pray for the activation
// time; then the target loses part of its mana. While praying the action counts itself in the
// target's mana-theft count, and always counts itself out again.
#include "combat/actions/AccionHabilidad.h"

class CAccionRezarRobar : public CAccionHabilidad {
public:
    ~CAccionRezarRobar() override;
    // The launched start at a target troop (1 without one); within range the approach is
    // skipped.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre = "REZAR_ROBAR");
    void End() override;
    bool Lanzar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override { return ACCION_REZAR_ROBAR; }

    int32_t DarCuentaActivacion() const { return nCuentaActivacion; }
    bool EstaContada() const { return bContado != 0; }

private:
    void Rezar(CTropa* objetivo);
    void Robar(CTropa* objetivo);

    int32_t nCuentaActivacion = 0;
    int32_t bContado = 0;
};
