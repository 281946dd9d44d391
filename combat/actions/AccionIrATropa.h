#pragma once
// A troop goes to another troop: to join it (join set), to bring a lone centurion or medic into
// it, or to board its carrier. The other troop is looked up by id every tick; the action gives up
// as soon as it is gone. On arrival a surplus of soldiers over a machine's formation splits off
// into a troop of its own.
#include <cstdint>

#include "combat/actions/Accion.h"

class CAccionIrATropa : public CAccion {
public:
    // 0, or 1 (the action ended again) when the troops may not meet: a carrier of another side
    // boarded without joining, more than one special soldier here, or a machine busy with a
    // ladder assault there.
    [[nodiscard]] int Iniciar(CTropa* tropa, CTropa* otra, bool nuevoUnir);
    bool Actualizar() override;
    bool HaTerminado() const override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarTipo() const override;

    bool DarUnir() const { return unir; }
    int32_t DarIdOtra() const { return idOtra; }

private:
    CTropa* DarOtra() const;
    // The steps after the give-up tests, on the other troop; true once finished.
    bool Avanzar(CTropa* otra);
    bool PuedeSeguir(const CTropa* otra) const;
    bool HaySobrante(const CTropa* otra) const;
    // True once finished.
    bool AlLlegar(CTropa* otra);
    void AcercarseA(CTropa* otra);
    // The soldiers the machine has no room for leave as a troop of their own; false when that
    // troop cannot be made.
    bool SepararSobrante(const CTropa* otra);
    // Stops the troop; true, for the finishing paths.
    bool Terminar();

    bool unir = false;
    int32_t idOtra = -1;
    int32_t marcaTicks = 0;
    float radioLlegada2 = 1.0f;
};
