#pragma once
// Script handles that the camera and the cut-scene objects set are kept by number and looked up
// at each use, so that a handle the script has disposed of is skipped instead of written to.
#include <cstdint>

class CEntornoScript;
class CHandleBool;
class CMundo;

// The bool handle of that number in the environment, or without one in the world's mission
// script; null when none is registered under it or it is of another kind.
CHandleBool* BuscarHandleBool(const CEntornoScript* entorno, const CMundo* mundo, int32_t numero);
