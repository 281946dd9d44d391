#include "ai/strategies/GestorTropasIA.h"

#include <algorithm>

void CGestorTropasIA::AnyadirTropa(int32_t idTropa) {
    if (!TieneTropa(idTropa)) {
        tropas.push_back(idTropa);
    }
}

bool CGestorTropasIA::TieneTropa(int32_t idTropa) const {
    return std::find(tropas.begin(), tropas.end(), idTropa) != tropas.end();
}

bool CGestorTropasIA::LiberarTropa(int32_t idTropa, bool) {
    const auto it = std::find(tropas.begin(), tropas.end(), idTropa);
    if (it == tropas.end()) {
        return false;
    }
    tropas.erase(it);
    return true;
}
