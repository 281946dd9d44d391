#pragma once
// The visual world as the logic map's objects use it until the 3D engine's own work lands: it
// creates, finds and destroys graphic objects by id. Without a renderer it holds no objects, so
// the simulation runs the same with or without one.
#include <cstdint>

class CObjetoGrafico;

class CEscenarioVisual {
public:
    virtual ~CEscenarioVisual() = default;

    // A new graphic object of the model in the folder; its id, or -1 when none was made.
    virtual int32_t CrearObjetoGrafico(const char*, const char*) { return -1; }
    // The object of an id; null when there is none.
    virtual CObjetoGrafico* DarObjetoGrafico(int32_t) { return nullptr; }
    virtual void DestruirObjetoGrafico(int32_t) {}
};
