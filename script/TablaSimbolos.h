#pragma once
// The compiler's symbol table: variables, declared functions and reserved words. A symbol
// declared while a scope is set (a trigger's name) is registered as "scope::name", so a trigger's
// locals hide globals of the same name and stay invisible to other triggers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/TablaHash.h"

class CEntornoScript;
class CValorScript;

// A built-in function: a method of the script environment that fills the result from the
// arguments and returns 1 to ask that the calling trigger wait, anything else to let it go on.
using TFuncionNativa = int (CEntornoScript::*)(CValorScript* resultado, CValorScript* argumentos,
                                               int cuenta);

enum TClaseSimbolo : int32_t {
    SIMBOLO_VARIABLE = 0,
    SIMBOLO_FUNCION = 1,
    SIMBOLO_FUNCION_ABIERTA = 2,  // takes more arguments after its declared ones ("...")
    SIMBOLO_RESERVADO = 3,
};

struct TSimboloScript {
    int32_t clase = SIMBOLO_VARIABLE;
    bool global = false;
    // Bytes into the globals or the trigger's locals block; -1 for functions.
    int32_t desplazamiento = -1;
    // The trigger whose locals hold a local variable; -1 otherwise.
    int32_t trigger = -1;
    std::vector<int32_t> parametros;
    std::string nombre;
    TFuncionNativa nativa = nullptr;
    // The variable's type or the function's result type.
    int32_t tipo = -1;
};

// Registered names, scope included, have at most this many characters.
constexpr int kLongitudMaximaNombreScript = 255;
constexpr int kCubetasSimbolosScript = 100;

class CTablaSimbolosScript {
public:
    // Empty, with no scope. 0, or 1 when out of memory.
    int Init();

    // A reserved word, found by no search. 0, or 1 when it is there already.
    int RegistrarReservada(const char* nombre);
    // Registers under the current scope. The table keeps the symbol; 1 (symbol dropped) when its
    // name is a reserved word, is taken in this scope or is too long.
    int RegistrarSimbolo(std::unique_ptr<TSimboloScript> simbolo);
    // "scope::name" first, then the plain name; reserved words are not found.
    TSimboloScript* BuscarSimbolo(const std::string& nombre) const;
    bool EsReservada(const std::string& nombre) const;

    // A trigger's name, or none (null).
    void PonerAmbito(const char* nombre);

    // Every symbol in registration order.
    const std::vector<std::unique_ptr<TSimboloScript>>& DarSimbolos() const { return simbolos; }

private:
    std::string NombreRegistrado(const std::string& nombre) const;

    std::vector<std::unique_ptr<TSimboloScript>> simbolos;
    CTablaHash<TSimboloScript*> hash;
    CTablaHash<int32_t> reservadas;
    std::string ambito;
    bool hayAmbito = false;
};
