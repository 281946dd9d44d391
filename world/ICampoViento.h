#pragma once
// The wind of the visual world: a few values that drift every logic tick and sway what the 3D
// engine draws. The world owns one, made by its visual world.
class ICampoViento {
public:
    virtual ~ICampoViento() = default;

    virtual void Actualizar() = 0;
};
