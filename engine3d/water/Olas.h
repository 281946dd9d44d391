#pragma once
// The shore waves of a map, from its wave file: breaking-wave coasts, foam lines and wavelet
// coasts, stepped in that order, and the textures they draw with. The textures are device
// objects: released when the device is lost and built again from the file's pixels after.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine3d/water/FicheroOlas.h"
#include "engine3d/water/LineaEspuma.h"
#include "engine3d/water/TramoOlas.h"
#include "render/device/RecursoDispositivo.h"
#include "render/device/RenderDevice.h"

class CDisplayDevice;
class CRenderContext;
class CTextura;

class COlas : public CRecursoDispositivo {
public:
    COlas();
    ~COlas() override;
    COlas(const COlas&) = delete;
    COlas& operator=(const COlas&) = delete;

    // Draws on that display's device and registers with it; 0, or the registration's failure.
    // Without a display nothing is registered and the textures stay pixels only.
    [[nodiscard]] int Init(CDisplayDevice* display);
    // A wave file held in memory; new coasts are not pre-run. 0, or 1 (nothing kept).
    [[nodiscard]] int CargarDeMemoria(const uint8_t* datos, size_t tamano, int32_t pasosPorSegundo);
    // A named file; new coasts are pre-run so the shore does not start empty. 1 when it cannot
    // be read or is malformed.
    [[nodiscard]] int Cargar(const char* nombre, int32_t pasosPorSegundo);
    // Frees everything and leaves the device.
    void End();
    bool EstaCargado() const { return cargado; }

    // Once a world tick: breaking-wave coasts, wavelet coasts, then foam lines.
    void Actualizar();
    // Once a frame, in the same order.
    void Interpolar(float f);
    // Once a frame before drawing: the view test and the terrain's light of every wave and
    // foam segment.
    void CalcularVisibles(const TLuzTerreno& luz, CRenderContext* contexto);
    void ProbarVista(const TPruebaVista& enVista, const TLuzTerreno* luz);
    void Dibujar(CRenderContext* contexto) const;
    void DibujarDepuracion(CRenderContext* contexto) const;
    // Sets the wave texture of that index for a strip's draw; none for an index the file does
    // not hold.
    void PonerTextura(int32_t indice, CRenderDevice* dispositivo);

    // Device loss: the textures let go of their surfaces; the restore builds them again.
    void Liberar() override;
    [[nodiscard]] int32_t Restaurar(CRenderDevice& dispositivo, plat::GfxSystem& sistema) override;

    const std::vector<std::unique_ptr<CTramoOlas>>& DarTramosOlas() const { return olas; }
    const std::vector<std::unique_ptr<CTramoOlas>>& DarTramosOndas() const { return ondas; }
    const std::vector<CLineaEspuma>& DarEspumas() const { return espumas; }
    const std::vector<TTexturaOlas>& DarTexturas() const { return texturas; }
    // A record's texture, or none (drawn untextured) for an index the file does not hold.
    const TTexturaOlas* DarTextura(int32_t indice) const;
    // The device texture of that index, or none.
    CTextura* DarTexturaDispositivo(int32_t indice) const;
    bool EstaRegistrado() const { return registrado; }

private:
    int Construir(const TFicheroOlas& fichero, bool sinPreejecutar, int32_t pasosPorSegundo);
    // Empties the coasts, lines and textures, keeping the device.
    void Vaciar();
    // The device textures from the kept pixels, in place of any earlier ones. 0, or 1.
    int CrearTexturas();

    bool cargado = false;
    bool registrado = false;
    std::vector<std::unique_ptr<CTramoOlas>> olas;
    std::vector<CLineaEspuma> espumas;
    std::vector<std::unique_ptr<CTramoOlas>> ondas;
    CRenderDevice* renderDevice = nullptr;
    plat::GfxSystem* directDraw = nullptr;
    std::vector<TTexturaOlas> texturas;
    std::vector<std::unique_ptr<CTextura>> texturasDispositivo;
    TEstadoRender estado;
};
