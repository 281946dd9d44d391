/*
 * Keeps one minimap pointer, without owning it, for other code to set and fetch.
 */
#include "interface/MiniMapaDepuracion.h"

namespace {

IMiniMapaDepuracion* g_miniMapa = nullptr;

}  // namespace

void PonerMiniMapaDepuracion(IMiniMapaDepuracion* miniMapa) {
    g_miniMapa = miniMapa;
}

IMiniMapaDepuracion* DarMiniMapaDepuracion() {
    return g_miniMapa;
}
