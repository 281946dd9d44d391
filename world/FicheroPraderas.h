#pragma once
// The meadow file (.PRA): the magic ".PRA" (any letter case), a version (int32, 2 or 3), for
// version 3 the grass model's name (int32 length and its bytes), the area count, then each area:
// its cell count, origin cell (int32 x, z), size (int32 columns, rows) and grass definition
// (a length byte and its name), followed by its cells: map cell (int32 x, z), a value (int32),
// a real value (float32) and three bytes for the visual meadow.
#include "world/FicheroEscenario.h"

class CMundo;
class CZonaPradera;
class IEscenarioVisual;

// The model version 2 files draw their grass with.
constexpr const char* kModeloPraderaVersion2 = "Pradera_2";
constexpr int kLongitudModeloPradera = 256;

// A grass model name the visual meadow may load and a saved game can hold: at most
// kLongitudMaximaTexto characters, staying inside the meadow folder.
bool EsModeloPraderaValido(const char* modelo);

// Plugs the area into the troops' burning notice and the scenery's meadow services (none for a
// headless world), before its Init or load starts its fire.
void PrepararZonaPradera(CZonaPradera* zona, IEscenarioVisual* escenario);

// The grass model goes into modelo (empty when the file is not read), and the world's visual
// scenery, when it has one, loads its meadow graphics; their error is the result, and no area is
// read. Appends each area to the world's meadow areas, its index the number read before it,
// drawing with the scenery's meadow services and telling troops that burn; its cells hold intact
// grass, given to the visual meadow, and turn their logic map cells into PRADERA, flags kept. A
// file of another magic or version is not a meadow file: nothing is read, and the result is 0.
// 1 for a damaged file: a model name that is not valid, an area outside the map, a cell outside
// its area, or a truncation; the areas read until then stay with the world.
[[nodiscard]] int LeerFicheroPraderas(CFicheroEscenario* fichero, CMundo* mundo,
                                      char modelo[kLongitudModeloPradera]);
