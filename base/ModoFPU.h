#pragma once
// The floating-point mode the simulation expects of every peer: round to nearest, every exception
// masked (quiet NaNs and infinities instead of traps).

// Puts the processor's floating-point mode in that state. True when it had to change anything,
// false when it already was.
bool AjustarModoFPU();
