#pragma once
// What the simulation asks of a graphic object of the visual world: a model instance that can be
// shown, placed, posed and dressed. The 3D engine's CObjetoGrafico implements it. Everything
// past the first operations does nothing unless implemented, so that a fake implements only what
// it watches; the simulation decides nothing on what these answer (it keeps its own logical
// model), except the ladder's and the structures' placement.
#include <cstdint>

#include "base/Cuaternion.h"
#include "base/Vector3.h"

class IObjetoGrafico {
public:
    virtual ~IObjetoGrafico() = default;

    virtual void PonerVisible(bool visible) = 0;
    // Orientation and position of the model in the world.
    virtual void PonerTransformacion(const TCuaternion& orientacion, const TVector3& posicion) = 0;
    // Starts an animation by index at a frame.
    virtual void PonerAnimacion(int indice, int frameInicio, bool bucle, float velocidad) = 0;
    // The index of an animation by name; -1 when the model has none of that name.
    virtual int DarIndiceAnimacion(const char* nombre) const = 0;
    virtual int DarNumFrames(int indice) const = 0;

    virtual bool EstaVisible() const { return false; }
    // Blends from the animation playing into another over tiempo animation time units (a plain
    // start when none plays).
    virtual void MezclarAnimacion(int /*indice*/, int /*frameInicio*/, bool /*bucle*/,
                                  int /*modo*/, int /*tiempo*/, float /*velocidad*/) {}
    // Advances the animation by that much animation time times its speed.
    virtual void ActualizarAnimacion(uint32_t /*tiempo*/) {}
    // Whether the animation started has played to its end; an object that plays none has none
    // running.
    virtual bool AnimacionTerminada() const { return true; }
    // How often the animation plays again at its end; -1 without end.
    virtual void PonerRepeticiones(int32_t /*veces*/) {}
    virtual void PonerFrame(int /*frame*/) {}
    virtual int DarFrameActual() const { return 0; }
    // The shown mesh, by index or by name (the first for an unknown name).
    virtual void PonerObjeto(int /*indice*/) {}
    virtual void PonerObjetoPorNombre(const char* /*nombre*/) {}
    // One of the shown mesh's (up to four) texture slots takes that texture variant.
    virtual void PonerTextura(int /*hueco*/, int32_t /*variante*/) {}
    // The two shadow values (-1 none), the shadow's size and whether it turns with the model.
    virtual void PonerSombras(int32_t /*primera*/, int32_t /*segunda*/) {}
    virtual void PonerTamanyoSombra(float /*ancho*/, float /*alto*/) {}
    virtual void PonerSombraRotable(bool /*rotable*/) {}
    // The tint of a hidden soldier's look; 0 none.
    virtual void PonerTinte(int32_t /*tinte*/) {}
    // An outside byte the engine sets when it draws the model this frame.
    virtual void PonerReferenciaDibujo(const uint8_t* /*referencia*/) {}
    // The mark of a bird flying free (not carried on an arm).
    virtual void PonerPajaroLibre(bool /*libre*/) {}
};
