#pragma once
// Tactics made by the kind name a mission script gives.
#include <cstddef>

#include "ai/tactics/Tactica.h"

class CCerebroIA;
class CValorScript;

// The tactic of the kind a script names (twelve names compared without regard to case, then
// five exactly) on the brain, its creator reading the kind's arguments (the values after its
// name). Null with a Spanish message in the caller's text ("Táctica [%s] no reconocida!!!!" for
// an unknown or missing kind), cut to the text's size.
CTactica* CrearTacticaPorNombre(CCerebroIA* cerebro, const char* tipo,
                                const CValorScript* argumentos, int cuenta, char* error,
                                size_t tamError);
