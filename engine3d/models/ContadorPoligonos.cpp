/*
 * Keeps one running total for the whole program, which grows until it is reset.
 */
#include "engine3d/models/ContadorPoligonos.h"

namespace {
uint32_t poligonosFrame = 0;
}

void SumarPoligonosFrame(uint32_t triangulos) { poligonosFrame += triangulos; }

uint32_t DarPoligonosFrame() { return poligonosFrame; }

void ReiniciarPoligonosFrame() { poligonosFrame = 0; }
