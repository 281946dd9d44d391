#pragma once
// The record of a tactic an objective owns whose class varies: a presence byte,
// then the tactic's type and its own record. Loading makes an empty tactic of
// the stored type first.
#include <memory>

class CArchivo;
class CContextoSerializacion;
class CTactica;

// 0; 1 for a type no class answers or when the tactic cannot be made; else the
// first failing step's code. A load replaces what the pointer held, and a
// failed one leaves it empty.
[[nodiscard]] int SerializarTacticaPorTipo(CArchivo* archivo, CContextoSerializacion* contexto,
                                           std::unique_ptr<CTactica>* tactica);
