// The troop's rows of slots: which soldier stands where.
#include "troops/Tropa.h"
#include "troops/Unidad.h"

// The slot assignment lands with the row table; until then every soldier keeps its slot.
void CTropa::AsignarPuestos() {}

bool CTropa::EstaApartada(const CUnidad* unidad) const {
    return unidad && unidadesApartadas.Buscar(unidad->DarHandle()) != nullptr;
}
