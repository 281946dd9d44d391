#pragma once
// What the simulation asks of the world's visual scenery: graphic objects made, found and
// destroyed by id. The 3D engine's CEscenarioVisual implements it; a headless world has none,
// and its objects make no graphic objects.
#include <cstdint>

class IObjetoGrafico;

class IEscenarioVisual {
public:
    virtual ~IEscenarioVisual() = default;

    // A new graphic object of the model in the folder; its id, or -1 when none was made.
    virtual int32_t CrearObjetoGrafico(const char* carpeta, const char* modelo) = 0;
    // The object of an id; null when there is none.
    virtual IObjetoGrafico* DarObjetoGrafico(int32_t id) = 0;
    virtual void DestruirObjetoGrafico(int32_t id) = 0;
};
