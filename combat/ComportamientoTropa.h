#pragma once
// A troop's attack behaviour, chosen by its troop type. Until the combat work lands the troop
// engages nobody: it is never fighting, never attacked, and an attack it is asked to start is
// refused.
#include <cstdint>

#include "combat/Comportamiento.h"

class CEnte;
class CTropa;

// Attack behaviour flag bits of a troop.
enum : uint32_t {
    FLAG_COMPORTAMIENTO_GUARDANDO = 0x40,  // guarding a point instead of a troop
};

class CComportamientoTropa : public CComportamiento {
public:
    using CComportamiento::CComportamiento;

    // Belongs to the troop from then on. 0.
    [[nodiscard]] int InitTropa(CTropa* nuevaTropa);
    // Engaged: attacking, or holding a target.
    bool EstaEnCombate() const { return DarIdObjetivo() != -1; }
    // Ends the engagement: the target is forgotten.
    void TerminarCombate(bool /*reagrupar*/) { PonerIdObjetivo(-1); }
    bool EstaAtacando(int32_t /*id*/) const { return false; }
    bool EstaSiendoAtacada() const { return false; }
    bool EsObjetivoAtacable(const CEnte* /*ente*/) const { return false; }
    // Starts an attack on the entity: refused until the troop can fight.
    bool Atacar(int32_t /*id*/, bool /*flag*/) { return false; }
    // How many of the troop's soldiers charge (their behaviour holds FLAG_COMPORTAMIENTO_CONTACTO):
    // one more, or one fewer, as such a soldier joins or leaves.
    void ContarUnidadCarga(bool anyadida) { unidadesCarga += anyadida ? 1 : -1; }
    int32_t DarUnidadesCarga() const { return unidadesCarga; }
    // The troop it protects, -1 none.
    int32_t DarIdTropaProtegida() const { return idTropaProtegida; }
    void DejarDeProteger() { idTropaProtegida = -1; }

    CTropa* DarTropa() const { return tropa; }

private:
    CTropa* tropa = nullptr;
    int32_t idTropaProtegida = -1;
    int32_t unidadesCarga = 0;
};
