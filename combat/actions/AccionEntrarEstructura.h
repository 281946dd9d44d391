#pragma once
// A troop goes into a village or a defence tower. It walks to the structure's entry point, waits
// there until the structure is ready for it, and goes in: into a village its soldiers walk to
// their places on it and hide, bound to it; into a tower its occupancy takes the troop. A troop
// that cannot enter gives up and is marked as standing outside.
#include <cstdint>

#include "base/Vector2D.h"
#include "combat/actions/Accion.h"

class CEstructura;
class CPueblo;

// Steps.
enum : int32_t {
    PASO_ENTRAR_LLEGADA = 0,  // on the way to the entry point
    PASO_ENTRAR_DENTRO = 1,   // going in
    PASO_ENTRAR_PUESTOS = 2,  // in a village: the soldiers walk to their places
};

class CAccionEntrarEstructura : public CAccion {
public:
    ~CAccionEntrarEstructura() override;

    // The troop heads for the structure's entry point. 0; Init's failure, or 1 without a
    // structure.
    [[nodiscard]] int Iniciar(CTropa* tropa, CEstructura* estructura);
    // The brain is no longer busy.
    void End() override;
    bool Actualizar() override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    int32_t DarIdEstructura() const { return idEstructura; }
    const TVector2D& DarPuntoEntrada() const { return puntoEntrada; }

private:
    CEstructura* DarEstructura() const;
    int DarJugador() const;
    bool EsCenturionSolo() const;
    bool PuedeEntrar(const CEstructura* estructura) const;
    bool Lista(const CEstructura* estructura) const;
    // A structure that cannot take the troop now but whose side still lets the troop's side in
    // keeps it waiting.
    bool Admite(const CEstructura* estructura) const;
    // Gives up outside; true.
    bool Renunciar();
    // The selection follows the troop into the structure.
    void SeguirSeleccion(CEstructura* estructura);

    bool Pasos();
    void EntrarPueblo(CPueblo* pueblo);
    // True once finished.
    bool EntrarTorre(CEstructura* torre);
    bool PasoPuestos(CPueblo* pueblo);

    int32_t idEstructura = -1;
    TVector2D puntoEntrada;
};
