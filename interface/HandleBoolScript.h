#pragma once
// How the interface sets the script's bool handles it keeps: by their number, found again in the
// world's script environment at each use, so a handle the script disposed is skipped.
#include <cstdint>

class CEntornoScript;
class CHandleBool;
class CMundo;

// The environment of the world's running script; null without one.
CEntornoScript* DarEntornoScript(CMundo* mundo);
// The environment's handle of that number when it is a bool handle; null otherwise.
CHandleBool* BuscarHandleBool(CEntornoScript* entorno, int32_t numero);
