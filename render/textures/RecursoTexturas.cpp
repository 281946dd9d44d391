/*
 * Ties a texture creator to a render device and to that device's resource registry. Registrar sets
 * both members only once everything has succeeded, so a non-null renderDevice means registered.
 * Between the two ends, the creator can be unbound and bound again while the object itself is
 * kept.
 */
#include "render/textures/RecursoTexturas.h"

#include "render/device/RenderDevice.h"
#include "render/textures/CreadorTexturas.h"

bool PuedeCrearTexturas(const CRenderDevice* dispositivo) {
    return dispositivo != nullptr && dispositivo->IsInit() &&
           dispositivo->DarDispositivo() != nullptr;
}

CRecursoTexturas::CRecursoTexturas() = default;

CRecursoTexturas::~CRecursoTexturas() {
    Desregistrar();
}

int CRecursoTexturas::Registrar(CRenderDevice* dispositivo, plat::GfxSystem* directDraw) {
    Desregistrar();
    if (dispositivo == nullptr) {
        return 1;
    }
    auto nuevo = std::make_unique<CCreadorTexturas>();
    // A device that cannot draw yet is still registered, with its creator unbound until
    // EnlazarCreador.
    if ((PuedeCrearTexturas(dispositivo) && nuevo->Init(dispositivo, directDraw) != 0) ||
        dispositivo->RegistrarRecurso(this) != 0) {
        return 1;
    }
    // Until here the new creator is local, so a failure destroys it.
    creador = std::move(nuevo);
    renderDevice = dispositivo;
    return 0;
}

void CRecursoTexturas::Desregistrar() {
    if (renderDevice == nullptr) {
        return;
    }
    creador.reset();
    (void)renderDevice->QuitarRecurso(this);  // registered since Registrar
    renderDevice = nullptr;
}

int CRecursoTexturas::EnlazarCreador(CRenderDevice& dispositivo, plat::GfxSystem& sistema) {
    return creador != nullptr ? creador->Init(&dispositivo, &sistema) : 1;
}

void CRecursoTexturas::DesenlazarCreador() {
    if (creador != nullptr) {
        creador->End();
    }
}

bool CRecursoTexturas::PuedeCargar() const {
    return PuedeCrearTexturas(renderDevice) && creador != nullptr && creador->EstaIniciado();
}
