#pragma once
// The fish's brain: a fish swims a few cells at a time, drifting from its swimming direction,
// fanning out its tries when water ends, and turning back when nothing ahead is open; a fish
// enclosed by land stays where it is.
#include <cstdint>

#include "base/Vector2D.h"
#include "troops/CerebroCritter.h"

enum : int32_t { PECES_NADANDO = 0, PECES_ELEGIR = 1 };

class CCerebroPeces : public CCerebroCritter {
public:
    ~CCerebroPeces() override { CCerebroPeces::End(); }

    // The critter brain's start, then choosing its first destination. 0, or the base's error.
    int Init(CCritter* nuevoCritter) override;
    int32_t DarTipo() const override { return kTipoCerebroPeces; }
    void Actualizar() override;
    // The critter brain's block, then the destination, the state, the pause and the direction.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // The fish's position and destination, and the line between them.
    void DibujarDepuracion(IRenderContext* contexto) const override;

    // The next destination; true only when the fish had to turn back to find it.
    bool ElegirDestino();

    int32_t DarEstado() const { return estado; }
    const TVector2D& DarDestino() const { return destino; }
    float DarDireccion() const { return direccion; }

private:
    // The point is open water for the fish and the straight way to it is free.
    bool PuntoBueno(const TVector2D& punto) const;
    // The try at the angle and distance: the nearer point first, then the point itself.
    bool Probar(float angulo, float distancia);

    TVector2D destino;
    int32_t estado = PECES_ELEGIR;
    int32_t pausa = 0;
    float direccion = 0.0f;
};
