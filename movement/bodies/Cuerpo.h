#pragma once
// The base of the bodies: the visible side of a soldier, a projectile or a troop. A body keeps the
// colour of its side and the mark its owner shows (a civilization's mark in closed forest), and
// is stepped per tick and per frame. Until the bodies' models land a body draws nothing and saves
// an empty block after its type number, so that its owner saves and loads whole.
#include <cstdint>

class CArchivo;
class CContextoSerializacion;
class IRenderContext;

class CCuerpo {
public:
    CCuerpo() = default;
    virtual ~CCuerpo() = default;
    CCuerpo(const CCuerpo&) = delete;
    CCuerpo& operator=(const CCuerpo&) = delete;

    // The body factory's number of its class.
    virtual int32_t DarTipo() const = 0;
    // One logic step.
    virtual void Actualizar() {}
    // One frame between two steps.
    virtual void ActualizarInterpolado(float /*a*/, float /*b*/) {}
    virtual void DibujarDepuracion(IRenderContext* /*contexto*/) const {}
    // Its own block: empty. 0, or 1 when the archive fails.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    // Lets its model go.
    virtual void LiberarModelo() {}

    // The colour index of its side (the presentation turns it into the player's colour); -1
    // for none.
    void PonerColor(int32_t indice) { color = indice; }
    int32_t DarColor() const { return color; }
    // The mark shown on its model; 0 none.
    void PonerMarca(int32_t nueva) { marca = nueva; }
    int32_t DarMarca() const { return marca; }

private:
    int32_t color = -1;
    int32_t marca = 0;
};
