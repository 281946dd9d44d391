#pragma once
// The triangles the model renderers send in the current frame, for the render statistics. The
// frame's owner clears it when a frame starts.
#include <cstdint>

void SumarPoligonosFrame(uint32_t triangulos);
uint32_t DarPoligonosFrame();
void ReiniciarPoligonosFrame();
