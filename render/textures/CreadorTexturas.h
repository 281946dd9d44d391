#pragma once
// Turns a request such as "256 x 128, 16-bit colour, 8-bit alpha, 3 mip levels" into a texture
// in the best pixel format the 3D device offers, at a size it accepts, in the memory asked for;
// and converts 32-bit or 24-bit pixels into that format and uploads them. Every owner of
// textures holds its own creator, unbinds it when the device is lost and binds it again on
// restore.
#include <cstdint>
#include <vector>

#include "platform/Gfx.h"
#include "render/device/FormatoPixel.h"

class CDisplayDevice;
class CLectorImagenes;
class CRenderDevice;
class CTextura;
class CTexturaRender;

// Placement flags of CrearTextura.
constexpr uint32_t kTexturaMemoriaSistema = 1;
constexpr uint32_t kTexturaEtapa1 = 2;
constexpr uint32_t kTexturaDinamica = 4;

// Channel sizes a request wants.
struct TFormatoPedido {
    uint32_t rojo = 0, verde = 0, azul = 0, alfa = 0;
};

class CCreadorTexturas {
public:
    CCreadorTexturas() = default;
    virtual ~CCreadorTexturas() { End(); }
    CCreadorTexturas(const CCreadorTexturas&) = delete;
    CCreadorTexturas& operator=(const CCreadorTexturas&) = delete;

    // Binds the creator to the render device's 3D device: keeps the texture formats it offers
    // (RGB, 8 bits or more, not palettised) and its capabilities. 1 when it offers none or its
    // capabilities cannot be read.
    [[nodiscard]] int Init(CRenderDevice* dispositivo, plat::GfxSystem* nuevoDirectDraw);
    void End();
    bool EstaIniciado() const { return iniciado; }

    // Creates the texture's surfaces. 0, or 1 (no format fits the alpha asked for, or the surface
    // cannot be made; the texture then holds none).
    [[nodiscard]] int CrearTextura(uint32_t ancho, uint32_t alto, bool color32, bool alfa8,
                                   bool alfa1, CTextura* textura, uint32_t colocacion,
                                   uint32_t numNiveles);
    // A 32-bit video-memory texture the device can draw into, of exactly that size.
    [[nodiscard]] int CrearTexturaRender(uint32_t ancho, uint32_t alto, bool color32, bool alfa8,
                                         CDisplayDevice* display, CTexturaRender* textura);

    // Uploads (32-bit or 24-bit source pixels). 0, also for a texture without surface (nothing
    // done); 1 when the texture cannot be locked or the source depth is not 24 or 32 bits.
    // An image of another size than the texture fills what both cover; the rest is zero.
    [[nodiscard]] int CargarPixeles(uint32_t ancho, uint32_t alto, uint32_t bits,
                                    const void* pixeles, CTextura* textura);
    // The image's rectangle from (x, y), as much as the texture holds.
    [[nodiscard]] int CargarPixelesRect(uint32_t x, uint32_t y, uint32_t anchoImagen,
                                        uint32_t altoImagen, uint32_t bits, const void* pixeles,
                                        CTextura* textura);
    // Every mip level, the source holding them one after the other (level i is
    // (ancho >> i) x (alto >> i) pixels).
    [[nodiscard]] int CargarPixelesMip(uint32_t ancho, uint32_t alto, uint32_t bits,
                                       const void* pixeles, CTextura* textura);
    // A grid of tiles, each put into the texture with a border of one texel copied from its
    // neighbours (or from itself at the image's edges).
    [[nodiscard]] int CargarAtlasConBordes(uint32_t anchoImagen, uint32_t altoImagen,
                                           uint32_t bits, uint32_t anchoTile, uint32_t altoTile,
                                           const void* pixeles, CTextura* textura);
    // Gives a one-level texture a second level (every other texel of level 0, or opaque green
    // when the render device marks mip levels). 0 also when there is nothing to do.
    [[nodiscard]] int GenerarMipMaps(CTextura* textura);
    // Creates the texture at the image's size and fills it from the file. 0, or 1.
    [[nodiscard]] int CargarTexturaDeFichero(const char* nombre, CLectorImagenes* lector,
                                             bool color32, bool alfa1Basta, uint32_t colocacion,
                                             CTextura* textura);

    // The channel sizes of a request, the kept format that fits them best (null when none), and
    // the size the device accepts for a wanted size.
    static TFormatoPedido FormatoPedido(bool color32, bool alfa8, bool alfa1);
    const plat::PixelFormat* ElegirFormato(const TFormatoPedido& pedido) const;
    void DarTamanoTextura(uint32_t& ancho, uint32_t& alto) const;

    bool MipMapsUsables() const { return mipMapsUsables; }
    uint32_t DarNumFormatos() const { return uint32_t(formatos.size()); }

private:
    struct TEntradaFormato {
        plat::PixelFormat descripcion;
        CFormatoPixel formato;
    };

    void AnadirFormato(const plat::PixelFormat& descripcion);
    // Converts the source's columns x rows pixels (rows advanced by paso pixels) into a buffer of
    // a level's size in the texture's format; what the source does not cover stays zero.
    static std::vector<uint8_t> Convertir(const uint8_t* origen, uint32_t bits, uint32_t paso,
                                          uint32_t columnas, uint32_t filas,
                                          const CTextura& textura, uint32_t nivel);
    // Writes converted levels into the texture and uploads them.
    static int Subir(const std::vector<std::vector<uint8_t>>& niveles, CTextura* textura);
    // Level 0 read back as 32-bit pixels.
    static int LeerNivel0(CTextura* textura, std::vector<uint32_t>& pixeles);
    bool MarcarMipMaps() const;

    plat::GfxDevice* dispositivo3D = nullptr;
    bool iniciado = false;
    plat::GfxSystem* directDraw = nullptr;
    plat::DeviceDesc descripcionDispositivo;
    uint32_t capsTextura = 0;
    std::vector<TEntradaFormato> formatos;
    bool gestionTexturas = false;
    CRenderDevice* renderDevice = nullptr;
    bool mipMapsUsables = false;
};
