#pragma once
// The small map of a setup menu ("MapaEstructuras"): the map's picture turned by 45 degrees, as
// its style shows it, with a marker over each village, barracks and bridge of the map file.
#include <cstdint>
#include <vector>

#include "gui/StaticGUI.h"

class CEstiloGUI;

enum TTipoMarcaEstructura : int32_t {
    MARCA_PUENTE = 0,
    MARCA_PUEBLO = 1,
    MARCA_BARRACON = 2,
};

struct TMarcaEstructura {
    int32_t tipo = MARCA_PUENTE;
    float x = 0.0f;
    float z = 0.0f;
};

class CMapaEstructurasGUI : public CStaticGUI {
public:
    static constexpr const char* kEstiloMarcas = "RT_EstiloMinimapaEA";
    static constexpr int32_t kAltoMarca = 9;
    static constexpr int32_t kAnchoMarcaPuente = 17;
    static constexpr int32_t kAnchoMarcaPueblo = 9;

    // An empty static text and the marker style.
    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    using CStaticGUI::Init;
    void End() override;
    // Reads the map file's size, structures and picture; nothing for an empty name or a file
    // that cannot be opened.
    void Cargar(const char* fichero);
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;

    const std::vector<TMarcaEstructura>& DarMarcas() const { return marcas; }
    // The top-left pixel of a marker for a drawing origin (dx, dy).
    void PosicionMarca(const TMarcaEstructura& marca, int32_t dx, int32_t dy, float* px,
                       float* py) const;
    const int32_t* DarCaja() const { return caja; }

private:
    void CalcularCaja();
    // The point turned by -45 degrees about the map's centre, relative to the centre.
    void Girar(float px, float pz, float* gx, float* gz) const;
    void DibujarMarca(CRenderContext* contexto, const TMarcaEstructura& marca, int32_t dx,
                      int32_t dy) const;

    std::vector<TMarcaEstructura> marcas;
    CEstiloGUI* estiloMarcas = nullptr;
    float centroX = 0.0f;
    float centroZ = 0.0f;
    float mitadAnchoCaja = 0.0f;
    float mitadFondoCaja = 0.0f;
    float anchoMapa = 0.0f;
    float fondoMapa = 0.0f;
    int32_t caja[4] = {};  // origin x, z; width, depth
};
