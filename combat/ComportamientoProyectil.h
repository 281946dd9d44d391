#pragma once
// The behaviour a projectile carries: whom its flight hurts. Until the projectile damage lands it
// only keeps its projectile: its step hurts nobody and its save is an empty block.
#include "combat/Comportamiento.h"
#include "combat/FabricaComportamientos.h"

class CProyectil;

class CComportamientoProyectil : public CComportamiento {
public:
    CComportamientoProyectil() : CComportamiento(kComportamientoProyectil) {}

    // Armed for the projectile. 0.
    int InitProyectil(CProyectil* nuevo);
    void End() override;
    void Actualizar() override {}
    // An empty block. 0, or 1 without an archive or context.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    CProyectil* DarProyectil() const { return proyectil; }

private:
    CProyectil* proyectil = nullptr;  // not owned
};
