#pragma once
// The visual scenery until the 3D engine's own work lands: it starts and steps, but loads no
// terrain, has no weather, wind, effects or meadow graphics and makes no graphic objects, so a
// world that holds it runs as a headless one.
#include <cstdint>
#include <string>

#include "world/IEscenarioVisual.h"

class CEscenarioVisual : public IEscenarioVisual {
public:
    int Init(int, uint32_t) override { return 0; }
    void End() override {}
    // No scenery file loads yet.
    int Cargar(const char*) override { return 1; }
    ITerrenoVisual* DarTerreno() override { return nullptr; }
    void Actualizar(int32_t) override {}
    void Render(IRenderContext*, bool) override {}
    ILluvia* DarLluvia() override { return nullptr; }
    void ActualizarLluvia(const TVector3&, const TVector3&, float, float) override {}
    ICampoViento* CrearCampoViento(int) override { return nullptr; }
    void PonerColorEfecto(int32_t, uint32_t) override {}
    void LiberarEfecto(int32_t) override {}
    int LanzarGeneradorParticulas(const TGeneradorParticulas&, ICampoViento*, int32_t*) override {
        return -1;
    }
    // Only the name is kept, so that a missing grass model does not stop a mission.
    int CargarGraficosPraderas(const char* nombre) override {
        modeloPraderas = nombre;
        return 0;
    }
    void PonerHierbaPradera(int, int, const THierbaPradera&) override {}
    IPraderaVisual* DarPraderaVisual() override { return nullptr; }
    IGestorEfectos* DarGestorEfectos() override { return nullptr; }
    int32_t CrearObjetoGrafico(const char*, const char*) override { return -1; }
    IObjetoGrafico* DarObjetoGrafico(int32_t) override { return nullptr; }
    void DestruirObjetoGrafico(int32_t) override {}

    const std::string& DarModeloPraderas() const { return modeloPraderas; }

private:
    std::string modeloPraderas;
};
