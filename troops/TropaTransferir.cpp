// Soldiers passing from one troop to another.
#include "troops/Tropa.h"

// The transfer lands with the row table the newcomers are placed in; until then nothing moves.
void CTropa::TransferirUnidades(int32_t /*n*/, CTropa* /*otra*/) {}
