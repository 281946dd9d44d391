#pragma once
// The debug shape view's render target and drawing: a 32-bit render texture made by a texture
// creator of its own, a render context on it while the view draws, and a device resource that
// gives the texture up when the device is lost (the view makes it again at its next Vaciar).
#include <cstdint>

#include "render/device/RecursoDispositivo.h"
#include "render/device/TexturaRender.h"
#include "render/draw/RenderContext.h"
#include "render/textures/CreadorTexturas.h"
#include "world/IVistaDepuracionMapa.h"

class CDisplayDevice;

class CVistaDepuracionMapaRender : public IVistaDepuracionMapa, public CRecursoDispositivo {
public:
    CVistaDepuracionMapaRender() = default;
    ~CVistaDepuracionMapaRender() override;

    // Binds the texture creator to the display's render device. 0, or 1 without a device.
    [[nodiscard]] int Init(CDisplayDevice* nuevoDisplay);

    [[nodiscard]] int CrearObjetivo(int32_t ancho, int32_t alto) override;
    void DestruirObjetivo() override;
    bool TieneObjetivo() const override { return conObjetivo; }
    [[nodiscard]] int Registrar() override;
    void Quitar() override;
    bool Empezar() override;
    void Linea(const TPuntoVistaDepuracion& a, const TPuntoVistaDepuracion& b,
               uint32_t color) override;
    void Rectangulo(const TPuntoVistaDepuracion& a, const TPuntoVistaDepuracion& b,
                    uint32_t color, bool relleno) override;
    void Circulo(const TPuntoVistaDepuracion& centro, float radio, uint32_t color) override;
    void Terminar() override;

    // The device is lost: the target goes.
    void Liberar() override { DestruirObjetivo(); }
    // The view makes the target again itself.
    [[nodiscard]] int32_t Restaurar(CRenderDevice& /*renderDevice*/,
                                    plat::GfxSystem& /*sistema*/) override {
        return 0;
    }

    CTexturaRender* DarObjetivo() { return conObjetivo ? &objetivo : nullptr; }

private:
    CDisplayDevice* display = nullptr;
    CCreadorTexturas creador;
    CTexturaRender objetivo;
    bool conObjetivo = false;
    bool registrado = false;
    CRenderContext contexto;
    bool dibujando = false;
};

// The maker the shell plugs into the world: a view over the display device of the application.
IVistaDepuracionMapa* CrearVistaDepuracionMapaRender(CDisplayDevice* display);
