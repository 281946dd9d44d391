#pragma once
// Tactics an objective owns whose class varies as it goes: their record, the attack at the brain's
// remembered enemies that several objectives throw their troops into, and the hand-over of a
// tactic's troops to its replacement.
#include <memory>

class CArchivo;
class CCerebroIA;
class CContextoSerializacion;
class CTactica;

// A presence byte, then the tactic's type and its own record; loading makes an empty tactic of the
// stored type first. 0; 1 for a type no class answers or when the tactic cannot be made; else the
// first failing step's code. A load replaces what the pointer held, and a failed one leaves it
// empty.
[[nodiscard]] int SerializarTacticaPorTipo(CArchivo* archivo, CContextoSerializacion* contexto,
                                           std::unique_ptr<CTactica>* tactica);

// A new attack at the enemies the brain remembers, on the brain's world and civilization with the
// tactic's default periods; null when it cannot be initialised.
std::unique_ptr<CTactica> CrearAtaqueMemoria(CCerebroIA* cerebro);

// The troops of the current tactic go to the new one, which starts and takes its place.
void RelevarTactica(std::unique_ptr<CTactica>* actual, std::unique_ptr<CTactica> nueva);
