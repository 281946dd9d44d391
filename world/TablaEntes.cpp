/*
 * Files entities under ids that keep growing while slots are reused, so an id kept after its
 * entity has left no longer matches the slot's next holder. Init must succeed first: before it,
 * and after End, registering and removing store nothing and change no count.
 */
#include "world/TablaEntes.h"

#include <cstring>

#include "base/GestorMemoria.h"

namespace {

// Ids keep growing; after the largest they wrap around rather than overflow.
int32_t Siguiente(int32_t id) {
    return static_cast<int32_t>(static_cast<uint32_t>(id) + 1u);
}

}  // namespace

CTablaEntes::~CTablaEntes() {
    End();
}

int CTablaEntes::Init() {
    if (!slots) {
        slots = static_cast<TSlotEnte*>(Reservar(sizeof(TSlotEnte) * kNumSlotsEntes));
        if (!slots) {
            return 1;
        }
    }
    std::memset(static_cast<void*>(slots), 0, sizeof(TSlotEnte) * kNumSlotsEntes);
    siguienteId = 1;
    numVivos = 0;
    return 0;
}

void CTablaEntes::End() {
    Liberar(slots);
    slots = nullptr;
    numVivos = 0;
}

int32_t CTablaEntes::RegistrarNuevo(CEnte* ente) {
    if (!slots || numVivos >= kNumSlotsEntes) {
        return -1;
    }
    int32_t id = siguienteId;
    // Fewer than kNumSlotsEntes live entities leave a slot free, so the walk ends. Id 8193 picks
    // slot 1; if that is taken, 8194 tries slot 2.
    while (id == -1 || slots[id & kMascaraSlotEnte].ente) {
        id = Siguiente(id);
    }
    slots[id & kMascaraSlotEnte] = {ente, id};
    numVivos++;
    siguienteId = Siguiente(id);
    return id;
}

int32_t CTablaEntes::RegistrarConId(CEnte* ente, int32_t id) {
    if (slots && id != -1 && !slots[id & kMascaraSlotEnte].ente) {
        slots[id & kMascaraSlotEnte] = {ente, id};
        numVivos++;
    }
    return id;
}

void CTablaEntes::Quitar(int32_t id) {
    if (!slots || id == -1) {
        return;
    }
    TSlotEnte& slot = slots[id & kMascaraSlotEnte];
    // Ids 1 and 8193 share slot 1, so an outdated id must not remove the newer entity.
    if (slot.ente && slot.id == id) {
        slot = {nullptr, 0};
        numVivos--;
    }
}
