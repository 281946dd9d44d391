#pragma once
// The world's table of live entities, addressed by entity id: the low 13 bits of an id pick one
// of 8,192 slots, and a lookup answers only while the slot still holds that same id. Game objects
// keep ids of each other, never pointers, and look them up here at each use.
#include <cstdint>

class CEnte;

constexpr int kNumSlotsEntes = 8192;
constexpr int32_t kMascaraSlotEnte = 0x1FFF;

class CTablaEntes {
public:
    struct TSlotEnte {
        CEnte* ente = nullptr;
        int32_t id = 0;
    };

    CTablaEntes() = default;
    ~CTablaEntes();
    CTablaEntes(const CTablaEntes&) = delete;
    CTablaEntes& operator=(const CTablaEntes&) = delete;

    // Makes every slot free, the next id 1 and the live count 0. Returns 1 when out of memory.
    [[nodiscard]] int Init();
    // Frees the slot block; every lookup then fails.
    void End();

    // Gives the entity a fresh id: the next id whose slot is free. -1 (nothing stored) when the
    // table is full or not initialised.
    int32_t RegistrarNuevo(CEnte* ente);
    // Puts the entity back under a saved id when that id's slot is free; a taken slot stores
    // nothing. Returns the id either way.
    int32_t RegistrarConId(CEnte* ente, int32_t id);
    // Frees the id's slot when it still holds that id.
    void Quitar(int32_t id);
    // The entity of the id, or null when the id's slot holds another id or none.
    CEnte* BuscarHandle(int32_t id) const {
        if (!slots) {
            return nullptr;
        }
        const TSlotEnte& slot = slots[id & kMascaraSlotEnte];
        return slot.ente && slot.id == id ? slot.ente : nullptr;
    }

    // The entity in a slot (0 to kNumSlotsEntes - 1), null when the slot is free or there are
    // no slots.
    CEnte* DarEnteEnSlot(int slot) const { return slots ? slots[slot].ente : nullptr; }
    bool EstaInicializada() const { return slots != nullptr; }
    int32_t DarSiguienteId() const { return siguienteId; }
    void PonerSiguienteId(int32_t id) { siguienteId = id; }
    int32_t DarNumVivos() const { return numVivos; }

private:
    int32_t siguienteId = 1;
    int32_t numVivos = 0;
    TSlotEnte* slots = nullptr;
};
