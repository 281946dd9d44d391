#pragma once
// A launched ability: the troop walks until the target troop is within reach of the ability's
// weapon, or until the point is within the launch distance, then launches every tick until the
// launch says it has finished, and resumes its attack on the target. Any ability that can be
// launched and has no class of its own is carried out by this one on a point.
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/actions/AccionHabilidadBase.h"
#include "defs/DefArma.h"

// How long a troop walks to a target troop before it is sent again.
constexpr int32_t kTicksNuevaOrdenHabilidad = 30;

class CAccionHabilidad : public CAccionHabilidadBase {
public:
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override { return ACCION_HABILIDAD; }
    // The ability's effect once in position; true when the action has finished.
    virtual bool Lanzar();

    // The two starts: at a target troop, and at a point the troop is sent to. 0, or the start's
    // failure.
    [[nodiscard]] int IniciarContraTropa(CTropa* tropa, CTropa* objetivo, const char* nombre);
    [[nodiscard]] int IniciarEnPunto(CTropa* tropa, const TVector2D& punto, const char* nombre);

    const TVector2D& DarPunto() const { return vPunto; }
    float DarDistanciaLanzamiento() const { return fDistanciaLanzamiento; }
    int32_t DarModo() const { return nModo; }
    int32_t DarTickUltimaOrden() const { return nTickUltimaOrden; }

protected:
    // The start both starts share.
    [[nodiscard]] int IniciarComun(CTropa* tropa, const char* nombre);
    // The weapon record the ability strikes with: the troop type's weapon of its name, else one
    // of the ability's own ranges.
    TDefArma CopiarArma() const;
    // The attack behaviour's current target is gone, or nearer than the ability weapon's
    // minimum range.
    bool ObjetivoActualDemasiadoCerca() const;
    // When the attack behaviour holds no target, an attack order on the target is queued.
    void ReanudarAtaque();
    // A derived kind's save: the block step, this class's record, its fields, the block step.
    template <class FCampos>
    int SerializarHabilidad(CArchivo* archivo, CContextoSerializacion* contexto, FCampos campos);

    TVector2D vPunto = {0.0f, 0.0f};
    float fDistanciaLanzamiento = -1.0f;
    int32_t nModo = 0;
    int32_t nTickUltimaOrden = 0;

private:
    void Reiniciar();
    bool AproximarPunto();
    bool AproximarTropa();
    // In position: the troop stops and its brain engages again.
    void EnPosicion();
};

template <class FCampos>
int CAccionHabilidad::SerializarHabilidad(CArchivo* archivo, CContextoSerializacion* contexto,
                                          FCampos campos) {
    return SerializarSobre(
        archivo, contexto, [&] { return CAccionHabilidad::Serializar(archivo, contexto); },
        campos);
}
