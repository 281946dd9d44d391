#pragma once
// The registration table of the game's built-ins: every name a mission script may declare with
// the handler that runs it. Families whose handlers are free functions take the environment
// first; the table reaches them through CEntornoScriptJuego::LlamarFuncion.
#include "script/TablaSimbolos.h"

class CEntornoScriptJuego;
class CValorScript;

// A built-in of a family written as a free function of the game's environment.
using TFuncionJuego = int (*)(CEntornoScriptJuego& entorno, CValorScript* resultado,
                              CValorScript* argumentos, int cuenta);

struct TFilaFuncionScript {
    const char* nombre;
    // Null while the family is not written: the name then binds nothing.
    TFuncionNativa nativa;
};

constexpr int kNumFuncionesJuego = 244;

// The kNumFuncionesJuego rows, in family order.
const TFilaFuncionScript* DarTablaFuncionesScript();
