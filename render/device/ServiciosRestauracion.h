#pragma once
// What a device restore asks of the program shell: the loading screen's restoration progress and
// a notice to the current application mode; and the loading screen's progress as textures, models
// and the scenery load. The shell lies above the render layer, so it installs its implementation
// at start; with none installed (tests, tools) the calls do nothing.
#include <cstdint>

class IServiciosRestauracion {
public:
    virtual ~IServiciosRestauracion() = default;

    // Puts the loading screen into its restoration state with that many steps.
    virtual void EmpezarPantallaRestauracion(int32_t total) = 0;
    // One step of the restoration progress.
    virtual void AvanzarPantallaRestauracion() = 0;
    // Leaves the restoration state.
    virtual void TerminarPantallaRestauracion() = 0;
    // Tells the current application mode that the registered resources are about to be restored.
    virtual void AvisarModoAplicacion() = 0;
    // Adds to the loading screen's progress: a texture cache adds 1 per texture it loads.
    virtual void SumarProgresoPantallaCarga(int32_t /*cantidad*/) {}
    // Advances the loading screen by one step: a model loader after each part of a model.
    virtual void AvanzarPantallaCarga() {}
    // The visual scenery holds a terrain (true from the start of its load until the scenery
    // ends): only then may a device restore show its progress display.
    virtual void IndicarCargaEscenario(bool /*cargando*/) {}
};

// Installs the shell's services (null: none). The object must outlive its installation.
void InstalarServiciosRestauracion(IServiciosRestauracion* servicios);

// The services, forwarded to the installed object.
void EmpezarPantallaRestauracion(int32_t total);
void AvanzarPantallaRestauracion();
void TerminarPantallaRestauracion();
void AvisarModoAplicacion();
void SumarProgresoPantallaCarga(int32_t cantidad);
void AvanzarPantallaCarga();
void IndicarCargaEscenario(bool cargando);
