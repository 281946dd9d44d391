#include "ai/tactics/Tactica.h"

#include <algorithm>

#include "troops/Tropa.h"

bool CTactica::AnyadirTropa(CTropa* tropa, int32_t opcion) {
    if (!tropa || TieneTropa(tropa->DarHandle())) {
        return false;
    }
    tropas.push_back(tropa->DarHandle());
    opciones.push_back(opcion);
    return true;
}

void CTactica::AnyadirTropas(const std::vector<CTropa*>& nuevas, int32_t opcion) {
    for (CTropa* tropa : nuevas) {
        AnyadirTropa(tropa, opcion);
    }
}

bool CTactica::TieneTropa(int32_t idTropa) const {
    return std::find(tropas.begin(), tropas.end(), idTropa) != tropas.end();
}
