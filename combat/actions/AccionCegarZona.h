#pragma once
// "CEGAR_ZONA": the troop prays where it stands for the activation time and then lays a blinding
// zone over a point of the map; enemies standing in it see almost nothing until it fades.
#include "base/Vector2D.h"
#include "combat/actions/AccionHabilidadBase.h"

class CAccionCegarZona : public CAccionHabilidadBase {
public:
    // The ability at the point; the troop is not moved. The base start's failure, else 0.
    [[nodiscard]] int Iniciar(CTropa* tropa, const TVector2D& punto,
                              const char* nombre = "CEGAR_ZONA");
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override { return ACCION_CEGAR_ZONA; }

    int32_t DarCuentaActivacion() const { return nCuentaActivacion; }
    const TVector2D& DarPunto() const { return vPunto; }

private:
    void Situar();
    // The zone over the point for the troop's side, and the enemies around it see anew.
    void Colocar();

    int32_t nCuentaActivacion = 0;
    TVector2D vPunto = {0.0f, 0.0f};
};
