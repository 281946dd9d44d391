#pragma once
// A 128 x 64 texture that burns: a cellular fire rises through a heat buffer over a hot source
// row, cooled by a scrolling map of gradient noise, with two cold spots moved every eleventh step,
// and is coloured through the palette file "palFuego.act". Model materials whose texture name ends
// in "_FIRE" show one; it only burns on while something draws it.
#include <cstdint>

#include "render/device/Textura.h"

class CRenderContext;
class CRenderDevice;
namespace plat {
class GfxSystem;
}

// The palette file: 256 entries of red, green and blue, the hottest first.
constexpr const char* kFicheroPaletaFuego = "palFuego.act";

class CTexturaFuego {
public:
    static constexpr uint32_t kAncho = 128;
    static constexpr uint32_t kFilasVisibles = 64;
    static constexpr int32_t kFilasOcultas = 15;
    static constexpr uint32_t kFilas = kFilasVisibles + kFilasOcultas;
    static constexpr int32_t kMaxPuntosFrios = 256;
    // Cold spots are drawn again after this many updates.
    static constexpr int32_t kPeriodoPuntos = 10;

    CTexturaFuego() = default;
    ~CTexturaFuego() { End(); }
    CTexturaFuego(const CTexturaFuego&) = delete;
    CTexturaFuego& operator=(const CTexturaFuego&) = delete;

    // Creates the texture, reads the palette and builds the cooling map. 1 when the texture cannot
    // be created or the palette file is missing or short (nothing is then held).
    [[nodiscard]] int Init(CRenderDevice* renderDevice, plat::GfxSystem* directDraw);
    void End();

    // One step of the fire at that game time, uploaded into the texture; nothing when the texture
    // was not drawn since the previous step.
    void Actualizar(uint32_t milisegundos);
    // Steps the fire on a counter of its own and draws it at (300, 300), 128 x 128 pixels.
    void DibujarDebug(CRenderContext* contexto);

    bool EstaIniciado() const { return iniciado; }
    CTextura* DarTextura() { return &textura; }
    // The colour of a heat.
    uint32_t DarColor(uint8_t calor) const { return paleta[calor]; }
    // The heat of a cell of the picture (rows below it are the fire's hidden start).
    uint8_t DarCalor(uint32_t fila, uint32_t columna) const { return calorA[fila][columna]; }
    const uint8_t* DarFilaFuente() const { return fuente; }
    int32_t DarNumPuntosFrios() const { return numPuntos; }
    int32_t DarColumnaPuntoFrio(int32_t i) const { return columnasPuntos[i]; }
    int32_t DarAnchoPuntoFrio(int32_t i) const { return anchosPuntos[i]; }

private:
    [[nodiscard]] int CrearTextura(CRenderDevice* renderDevice, plat::GfxSystem* directDraw);
    [[nodiscard]] int LeerPaleta();
    void ConstruirMapaEnfriamiento();
    void CalentarFuente(uint32_t milisegundos);
    void MoverPuntosFrios();
    void EnfriarPuntos();
    void Propagar();
    void Subir();

    bool iniciado = false;
    uint32_t paleta[256] = {};
    uint8_t calorA[kFilas][kAncho] = {};
    uint8_t calorB[kFilas][kAncho] = {};
    CTextura textura;
    uint32_t filaSubida[kAncho] = {};
    uint8_t enfriamiento[kFilasVisibles][kAncho] = {};
    uint8_t fuente[kAncho] = {};
    int32_t columnasPuntos[kMaxPuntosFrios] = {};
    int32_t numPuntos = 0;
    int32_t anchosPuntos[kMaxPuntosFrios] = {};
    int32_t contador = 0;
    int32_t desplazamiento = 0;
    uint32_t contadorDebug = 0;
};
