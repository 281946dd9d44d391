#pragma once
// What the texture cache and the picture collection share as device resources: a texture creator
// of their own, bound while the device can draw and unbound while it is lost, and their place in
// the render device's registry from Init to End.
#include <cstdint>
#include <memory>

#include "render/device/RecursoDispositivo.h"

class CCreadorTexturas;

// Whether the render device has a 3D device that textures can be created on.
bool PuedeCrearTexturas(const CRenderDevice* dispositivo);

class CRecursoTexturas : public CRecursoDispositivo {
public:
    CRecursoTexturas();
    ~CRecursoTexturas() override;
    CRecursoTexturas(const CRecursoTexturas&) = delete;
    CRecursoTexturas& operator=(const CRecursoTexturas&) = delete;

protected:
    // Creates the creator, binds it when the device can draw and registers. 0, or 1 (no creator
    // is then kept and nothing is registered).
    [[nodiscard]] int Registrar(CRenderDevice* dispositivo, plat::GfxSystem* directDraw);
    // Deletes the creator and unregisters; nothing when not registered.
    void Desregistrar();
    // Binds the creator to the restored device; 0, or 1.
    [[nodiscard]] int EnlazarCreador(CRenderDevice& dispositivo, plat::GfxSystem& sistema);
    // Unbinds the creator from the lost device.
    void DesenlazarCreador();
    // Whether the textures can be created now: the device can draw and the creator is bound.
    bool PuedeCargar() const;

    CCreadorTexturas* DarCreador() const { return creador.get(); }
    CRenderDevice* DarRenderDevice() const { return renderDevice; }

private:
    std::unique_ptr<CCreadorTexturas> creador;
    CRenderDevice* renderDevice = nullptr;
};
