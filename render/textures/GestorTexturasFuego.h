#pragma once
// The visual scenery's fire textures by name: the first request of a name starts a fire texture,
// every later one shares it, and the scenery's update steps them all. It is a device resource with
// nothing to release or restore: the textures keep their own system-memory copies.
#include <cstdint>

#include "base/Lista.h"
#include "base/TablaHash.h"
#include "render/device/RecursoDispositivo.h"

class CTextura;
class CTexturaFuego;

class CGestorTexturasFuego : public CRecursoDispositivo {
public:
    static constexpr int kCubetas = 100;

    CGestorTexturasFuego() = default;
    ~CGestorTexturasFuego() override { End(); }
    CGestorTexturasFuego(const CGestorTexturasFuego&) = delete;
    CGestorTexturasFuego& operator=(const CGestorTexturasFuego&) = delete;

    // Ends what it held and registers with the render device. 0, or 1 when the table cannot be
    // made or the device refuses the registration.
    [[nodiscard]] int Init(CRenderDevice* renderDevice, plat::GfxSystem* directDraw);
    // Ends and frees every fire texture and unregisters.
    void End();

    // The texture of the fire of that name, started at its first request. 0, or 1 (a null name, a
    // manager not started, or the fire texture's own failure: nothing is then kept).
    [[nodiscard]] int Crear(const char* nombre, CTextura** textura);
    // Steps every fire texture at that game time.
    void Actualizar(uint32_t milisegundos);

    bool EstaIniciado() const { return iniciado; }
    int DarNumTexturasFuego() const { return fuegos.DarNumElementos(); }

    void Liberar() override {}
    [[nodiscard]] int32_t Restaurar(CRenderDevice&, plat::GfxSystem&) override { return 0; }

private:
    bool iniciado = false;
    // The fire textures in the order they started, and by name.
    CLista<CTexturaFuego*> fuegos;
    CTablaHash<CTexturaFuego*> indice;
    CRenderDevice* renderDevice = nullptr;
    plat::GfxSystem* directDraw = nullptr;
};
