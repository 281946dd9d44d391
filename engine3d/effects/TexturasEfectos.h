#pragma once
// The particle texture cells every particle renderer draws with: 37 cells, each a file, the grid
// that divides it and the cell's column and row. Cells sharing a file share one cached texture.
#include <array>
#include <cstdint>

#include "render/device/RenderDevice.h"

class CCacheTexturas;
class CTextura;

constexpr int32_t kNumCeldasEfectos = 37;

// What a renderer draws a cell with: the four texture corners (left-top, right-top,
// right-bottom, left-bottom), the cell and the device state.
struct TRegistroDibujo {
    float u[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t celda = 0;
    TEstadoRender estado;
};

class CTexturasEfectos {
public:
    // Loads every cell's file through the cache, counted as effect textures, in cell order until
    // the first failure; 0 or the cache's error. Without a cache nothing loads and cells draw
    // untextured.
    [[nodiscard]] int32_t Init(CCacheTexturas* cache);
    // The textures belong to the cache.
    void End();

    bool IsCargada() const { return cargada; }
    // Null out of range or not loaded.
    CTextura* DarTextura(int32_t celda) const;
    // The cell's texture into the state, the state applied, the corners written.
    void AplicarCelda(CRenderDevice* dispositivo, TRegistroDibujo* registro) const;
    // The corners of the record's cell; a cell out of range gives the whole texture.
    static void CalcularCoordenadas(TRegistroDibujo* registro);
    static const char* DarFichero(int32_t celda);

private:
    bool cargada = false;
    std::array<CTextura*, kNumCeldasEfectos> texturas{};
};
