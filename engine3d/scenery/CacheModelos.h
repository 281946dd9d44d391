#pragma once
// The scenery's model cache: each model file loads once per folder and name, whatever their
// letter case, and every graphic object that shows it shares it. A model whose rigid meshes
// were placed in world space belongs to one placement, so each such request loads its own copy.
// The cache owns every model it loaded until End.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/TablaHash.h"

class CCacheTexturas;
class CGestorTexturasFuego;
class CModelo;
class CRenderDevice;
namespace plat {
class GfxSystem;
}

// What a model load needs from the display: the texture cache, the devices, the fire textures
// and the engine option word.
struct TServiciosCargaModelo {
    CCacheTexturas* texturas = nullptr;
    CRenderDevice* renderDevice = nullptr;
    plat::GfxSystem* directDraw = nullptr;
    CGestorTexturasFuego* fuego = nullptr;
    uint32_t flagsMotor = 0;
};

// Engine option bit: models try their "_SM" file first.
constexpr uint32_t kMotorModelosSM = 0x20;

class CCacheModelos {
public:
    CCacheModelos();
    ~CCacheModelos();
    CCacheModelos(const CCacheModelos&) = delete;
    CCacheModelos& operator=(const CCacheModelos&) = delete;

    // Starts empty, loading through those services. 0, or 1 when out of memory.
    [[nodiscard]] int32_t Init(const TServiciosCargaModelo& servicios);
    // Frees every model loaded; the cache is empty.
    void End();

    // The model "<carpeta>\<nombre>.pba" (upper-cased), from the cache or loaded with the load
    // options. 0 with the model written (when asked for); otherwise the load's failure with null
    // written. Without an out pointer a model not yet cached is loaded only to check it.
    [[nodiscard]] int32_t CargarModelo(const char* carpeta, const char* nombre, CModelo** salida,
                                       int32_t opciones);
    // Every model loaded, shared or not, in load order.
    int32_t DarNumModelos() const { return int32_t(modelos.size()); }
    CModelo* DarModelo(int32_t indice) const { return modelos[size_t(indice)].get(); }

private:
    std::unique_ptr<CModelo> Cargar(const char* carpeta, const char* nombre, int32_t opciones,
                                    int32_t* resultado) const;

    TServiciosCargaModelo servicios;
    CTablaHash<CModelo*> tabla;
    std::vector<std::unique_ptr<CModelo>> modelos;
};
