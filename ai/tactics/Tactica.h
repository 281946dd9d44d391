#pragma once
// A computer player's tactic as the script reaches it until the tactics' own work lands: its id,
// its civilization and the troops it was given, by entity id in the order they came. It holds
// them and moves nobody.
#include <cstdint>
#include <vector>

class CCivilizacion;
class CTropa;

class CTactica {
public:
    CTactica(int32_t id, CCivilizacion* civilizacion) : id(id), civilizacion(civilizacion) {}
    virtual ~CTactica() = default;

    int32_t DarId() const { return id; }
    CCivilizacion* DarCivilizacion() const { return civilizacion; }
    // Takes the troop with the option value (kept with it). True when it was taken: a troop
    // the tactic holds already is not taken again.
    virtual bool AnyadirTropa(CTropa* tropa, int32_t opcion);
    // Takes each troop as AnyadirTropa does, in order.
    virtual void AnyadirTropas(const std::vector<CTropa*>& tropas, int32_t opcion);
    bool TieneTropa(int32_t idTropa) const;
    const std::vector<int32_t>& DarTropas() const { return tropas; }
    const std::vector<int32_t>& DarOpciones() const { return opciones; }

private:
    int32_t id;
    CCivilizacion* civilizacion;
    std::vector<int32_t> tropas;
    std::vector<int32_t> opciones;
};
