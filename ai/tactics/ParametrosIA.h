#pragma once
// Named parameters that scripts set on a computer player's tactic, objective or strategy: each
// name once, in the order first set, the last value given winning. The AI's own classes read
// them as their work lands; until then they are kept and answered back.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CValorScript;

// Bytes of the message text the script built-ins give the AI.
constexpr size_t kLongitudMensajeIA = 256;

// Formats an AI message into the caller's text of tamano bytes, cut and terminated there;
// nothing without a text or room.
void EscribirMensajeIA(char* mensaje, size_t tamano, const char* formato, ...)
    __attribute__((format(printf, 3, 4)));
void EscribirMensajeIAV(char* mensaje, size_t tamano, const char* formato, va_list argumentos)
    __attribute__((format(printf, 3, 0)));

// Whether the call is "MoverFisico" (any letter case) with a bool, the keyword that makes a
// group run, also into its attacks.
bool EsParamMoverFisico(const CValorScript* valores, int cuenta);

struct TParametroIA {
    std::string nombre;
    int32_t tipo = 0;  // the script value's type tag
    float real = 0.0f;
    bool logico = false;
    std::string texto;
};

class CParametrosIA {
public:
    // Reads name and value pairs: a string name, then its value (a float, bool or string). A
    // name without a value, or a name that is not a string, ends the reading. Returns the pairs
    // taken.
    int Poner(const CValorScript* valores, int cuenta);
    // The parameter of that exact name, or null.
    const TParametroIA* Buscar(const char* nombre) const;
    // The bool parameter of that name, or the default when there is none of that type.
    bool DarBool(const char* nombre, bool porDefecto) const;
    const std::vector<TParametroIA>& DarTodos() const { return parametros; }

private:
    std::vector<TParametroIA> parametros;
};
