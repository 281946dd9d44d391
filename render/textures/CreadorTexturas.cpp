/*
 * Creates device textures and fills them with pixels. Init gathers the formats the device offers;
 * CrearTextura turns a wish for colour and alpha into the nearest of them, fits the size to the
 * device and chooses the memory. The pixel loaders convert 24-bit or 32-bit rows to the texture's
 * own format with Convertir and write them with Subir. CargarTexturaDeFichero joins both halves
 * for an image file, and GenerarMipMaps reads a one-level texture back and creates it again with
 * two. Creating needs a successful Init, while the pixel loaders need only a texture with a
 * surface.
 */
#include "render/textures/CreadorTexturas.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/device/TexturaRender.h"
#include "render/textures/LectorImagenes.h"

namespace {

// Sides an image file may give before its pixels are allocated.
constexpr int32_t kLadoMaximoImagen = 16384;
constexpr uint32_t kVerdeOpaco = 0xFF00FF00;
// Formats with any of these flags store palette indices instead of colours, so AnadirFormato
// leaves them out.
constexpr uint32_t kPaletas = plat::pf::PaletteIndexed1 | plat::pf::PaletteIndexed2 |
                              plat::pf::PaletteIndexed4 | plat::pf::PaletteIndexed8;

// The width of a channel is the number of bits set in its mask: 0xF800 gives 5.
uint32_t Bits(uint32_t mascara) {
    return uint32_t(std::popcount(mascara));
}

// The smaller is taken from the larger because an unsigned difference below zero would wrap to a
// huge cost.
uint32_t Distancia(uint32_t a, uint32_t b) {
    return a > b ? a - b : b - a;
}

// A source pixel (24-bit blue, green, red, or 32-bit with alpha last) as a 32-bit work pixel;
// 24-bit sources have no alpha.
uint32_t LeerOrigen(const uint8_t* en, uint32_t bits) {
    // The bytes 0x10, 0x20, 0x30 become 0x302010: blue ends in the low byte and red in the third.
    const uint32_t color = uint32_t(en[0]) | uint32_t(en[1]) << 8 | uint32_t(en[2]) << 16;
    return bits == 32 ? color | uint32_t(en[3]) << 24 : color;
}

// A texture of that size and format on stage 0, opaque hint; the caller adds the memory.
plat::SurfaceDesc DescripcionTextura(uint32_t ancho, uint32_t alto,
                                     const plat::PixelFormat& formato) {
    plat::SurfaceDesc d;
    d.flags = plat::sd::Caps | plat::sd::Height | plat::sd::Width | plat::sd::PixelFormat |
              plat::sd::TextureStage;
    d.width = ancho;
    d.height = alto;
    d.format = formato;
    d.caps = plat::caps::Texture;
    d.caps2 = plat::caps::Opaque;
    return d;
}

// Tested by the pixel loaders before they touch the source, since LeerOrigen knows only these two
// depths.
bool OrigenValido(uint32_t bits, const void* pixeles) {
    return pixeles != nullptr && (bits == 24 || bits == 32);
}

}  // namespace

int CCreadorTexturas::Init(CRenderDevice* dispositivo, plat::GfxSystem* nuevoDirectDraw) {
    End();
    // End returns at once on a creator that is not started, so the list is emptied here in either
    // case.
    formatos.clear();
    if (dispositivo == nullptr || dispositivo->DarDispositivo() == nullptr) {
        return 1;
    }
    dispositivo3D = dispositivo->DarDispositivo();
    renderDevice = dispositivo;
    directDraw = nuevoDirectDraw;
    gestionTexturas = dispositivo->DarGestionTexturas();
    std::vector<plat::PixelFormat> ofrecidos;
    // A failed enumeration needs no branch of its own: the list stays empty and the test below
    // rejects it.
    if (dispositivo3D->EnumTextureFormats(ofrecidos) == plat::gfxerr::Ok) {
        for (const plat::PixelFormat& formato : ofrecidos) {
            AnadirFormato(formato);
        }
    }
    if (formatos.empty() || dispositivo3D->GetCaps(descripcionDispositivo) != plat::gfxerr::Ok) {
        formatos.clear();
        descripcionDispositivo = plat::DeviceDesc{};
        return 1;
    }
    capsTextura = descripcionDispositivo.textureCaps;
    const uint32_t filtrosMip = plat::kFilterCapsMipNearest | plat::kFilterCapsMipLinear;
    // Extra levels need a device that can filter between them and a quality setting that does not
    // forbid them; otherwise CrearTextura makes one level whatever it is asked for.
    mipMapsUsables = (descripcionDispositivo.textureFilterCaps & filtrosMip) != 0 &&
                     (dispositivo->DarFlagsCalidad() & kCalidadSinMipmap) == 0;
    // Set only after formats and capabilities are both in place, because the creating methods take
    // it as proof of them.
    iniciado = true;
    return 0;
}

void CCreadorTexturas::End() {
    if (!iniciado) {
        return;
    }
    formatos.clear();
    descripcionDispositivo = plat::DeviceDesc{};
    iniciado = false;
}

void CCreadorTexturas::AnadirFormato(const plat::PixelFormat& descripcion) {
    // Keeps RGB formats of at least 8 bits per pixel, whose channel masks ElegirFormato can
    // compare.
    if (descripcion.bitCount <= 7 || (descripcion.flags & plat::pf::Rgb) == 0 ||
        (descripcion.flags & kPaletas) != 0) {
        return;
    }
    TEntradaFormato entrada;
    entrada.descripcion = descripcion;
    entrada.formato.Init(descripcion);
    formatos.push_back(entrada);
}

// Turns the wishes into bits per channel. With color32 either alpha wish gives 8 bits of alpha.
// Without it alfa8 wins over alfa1, giving 4-4-4-4 before 5-5-5-1, and no alpha at all gives
// 5-6-5.
TFormatoPedido CCreadorTexturas::FormatoPedido(bool color32, bool alfa8, bool alfa1) {
    if (color32) {
        return {8, 8, 8, alfa8 || alfa1 ? 8u : 0u};
    }
    if (alfa8) {
        return {4, 4, 4, 4};
    }
    return alfa1 ? TFormatoPedido{5, 5, 5, 1} : TFormatoPedido{5, 6, 5, 0};
}

// Picks the offered format whose channel widths differ least from the request, or null when none
// fits. The result points into formatos, so it is good only until the next Init or End.
const plat::PixelFormat* CCreadorTexturas::ElegirFormato(const TFormatoPedido& pedido) const {
    const plat::PixelFormat* mejor = nullptr;
    uint32_t mejorCoste = 0;
    for (const TEntradaFormato& entrada : formatos) {
        const plat::PixelFormat& f = entrada.descripcion;
        const bool tieneAlfa = Bits(f.alphaMask) > 0;
        // Having alpha or not is a hard condition, not a cost: an opaque request never gets a
        // format with alpha, nor the reverse.
        if ((f.flags & plat::pf::FourCC) != 0 || tieneAlfa != (pedido.alfa > 0)) {
            continue;
        }
        // Alpha differences count double. For a 4-4-4-4 request, 5-5-5-1 costs 1 + 1 + 1 + 2 * 3 =
        // 9 and 8-8-8-8 costs 4 + 4 + 4 + 2 * 4 = 20, so the first wins.
        const uint32_t coste = Distancia(pedido.rojo, Bits(f.redMask)) +
                               Distancia(pedido.verde, Bits(f.greenMask)) +
                               Distancia(pedido.azul, Bits(f.blueMask)) +
                               2 * Distancia(pedido.alfa, Bits(f.alphaMask));
        // The strict comparison lets the format the device listed first win a tie.
        if (mejor == nullptr || coste < mejorCoste) {
            mejor = &f;
            mejorCoste = coste;
        }
    }
    return mejor;
}

// Changes both sides to ones the device accepts. The order matters: with both limits set, 300 x
// 100 becomes 512 x 128, then 512 x 512, and a largest side of 256 finally cuts it to 256 x 256.
void CCreadorTexturas::DarTamanoTextura(uint32_t& ancho, uint32_t& alto) const {
    if ((capsTextura & plat::kTexCapsPow2) != 0) {
        ancho = std::bit_ceil(ancho);
        alto = std::bit_ceil(alto);
    }
    if ((capsTextura & plat::kTexCapsSquareOnly) != 0) {
        ancho = alto = std::max(ancho, alto);
    }
    const plat::DeviceDesc& d = descripcionDispositivo;
    // The maximum is applied after the minimum, so the result never exceeds what the device can
    // hold.
    ancho = std::min(std::max(ancho, d.minTextureWidth), d.maxTextureWidth);
    alto = std::min(std::max(alto, d.minTextureHeight), d.maxTextureHeight);
}

// Creates the surface without filling it. The sides are changed only in this method's own copies,
// so a caller that needs the real size must ask the texture, as Convertir does.
int CCreadorTexturas::CrearTextura(uint32_t ancho, uint32_t alto, bool color32, bool alfa8,
                                   bool alfa1, CTextura* textura, uint32_t colocacion,
                                   uint32_t numNiveles) {
    if (textura == nullptr) {
        return 1;
    }
    const plat::PixelFormat* formato =
        iniciado ? ElegirFormato(FormatoPedido(color32, alfa8, alfa1)) : nullptr;
    if (formato == nullptr) {
        // Without a usable format the texture is left empty, so an earlier surface is not mistaken
        // for the new one.
        textura->Liberar();
        return 1;
    }
    if (!mipMapsUsables) {
        numNiveles = 1;
    }
    DarTamanoTextura(ancho, alto);
    plat::SurfaceDesc d = DescripcionTextura(ancho, alto, *formato);
    d.textureStage = (colocacion & kTexturaEtapa1) != 0 ? 1 : 0;
    if ((colocacion & kTexturaDinamica) != 0) {
        // This assignment replaces the opaque hint from DescripcionTextura, so it has to come
        // before the |= that may add texture management.
        d.caps2 = plat::caps::HintDynamic;
    }
    // Exactly one placement is chosen: system memory when asked for, else managed by the device
    // layer if the render device says so, else local video memory.
    if ((colocacion & kTexturaMemoriaSistema) != 0) {
        d.caps |= plat::caps::SystemMemory;
    } else if (gestionTexturas) {
        d.caps2 |= plat::caps::TextureManage;
    } else {
        d.caps |= plat::caps::VideoMemory | plat::caps::LocalVidMem;
    }
    // The count field is only announced in the flags when there is more than one level.
    if (numNiveles > 1) {
        d.flags |= plat::sd::MipMapCount;
        d.mipMapCount = numNiveles;
        d.caps |= plat::caps::MipMap | plat::caps::Complex;
    }
    return textura->Crear(directDraw, dispositivo3D, d);
}

// A drawing target always goes to local video memory and has a single level. Its size is passed on
// as given, without the rounding that CrearTextura does.
int CCreadorTexturas::CrearTexturaRender(uint32_t ancho, uint32_t alto, bool color32, bool alfa8,
                                         CDisplayDevice* display, CTexturaRender* textura) {
    const plat::PixelFormat* formato =
        iniciado ? ElegirFormato(FormatoPedido(color32, alfa8, false)) : nullptr;
    if (formato == nullptr || textura == nullptr) {
        return 1;
    }
    plat::SurfaceDesc d = DescripcionTextura(ancho, alto, *formato);
    d.caps |= plat::caps::Device3D | plat::caps::VideoMemory | plat::caps::LocalVidMem;
    return textura->Crear(display, d);
}

// Builds one whole level in the texture's format, tightly packed as Subir expects. paso is the
// source row length in pixels and may exceed columnas when only part of each row is wanted. Texels
// the source does not cover stay as zero bytes.
std::vector<uint8_t> CCreadorTexturas::Convertir(const uint8_t* origen, uint32_t bits,
                                                 uint32_t paso, uint32_t columnas,
                                                 uint32_t filas, const CTextura& textura,
                                                 uint32_t nivel) {
    const CFormatoPixel& formato = textura.DarFormato();
    const uint32_t bytesTexel = formato.DarBytesPorPixel();
    const uint32_t bytesOrigen = bits / 8;
    const uint32_t ancho = textura.DarAnchoNivel(nivel), alto = textura.DarAltoNivel(nivel);
    std::vector<uint8_t> destino(size_t(ancho) * alto * bytesTexel, 0);
    // Both directions stop at the smaller size. A 300 x 200 image on a 256 x 256 texture gives its
    // first 256 columns and all 200 rows, and the last 56 rows stay zero.
    const uint32_t copiadas = std::min(columnas, ancho);
    std::vector<uint32_t> argb(copiadas);
    for (uint32_t y = 0; y < std::min(filas, alto); y++) {
        const uint8_t* fila = origen + size_t(y) * paso * bytesOrigen;
        for (uint32_t x = 0; x < copiadas; x++) {
            argb[x] = LeerOrigen(fila + size_t(x) * bytesOrigen, bits);
        }
        // Conversion goes through a row of 32-bit pixels, so one format routine serves both source
        // depths.
        formato.ConvertirDesde32(destino.data() + size_t(y) * ancho * bytesTexel, argb.data(),
                                 copiadas);
    }
    return destino;
}

// Writes ready levels, niveles[0] being the largest. Each must hold a full level in the texture's
// format, and there must be no more of them than the texture has.
int CCreadorTexturas::Subir(const std::vector<std::vector<uint8_t>>& niveles,
                            CTextura* textura) {
    if (textura->BloquearNiveles() != 0) {
        return 1;
    }
    int resultado = 0;
    const uint32_t bytesTexel = textura->DarFormato().DarBytesPorPixel();
    for (uint32_t i = 0; i < niveles.size(); i++) {
        const size_t bytesFila = size_t(bytesTexel) * textura->DarAnchoNivel(i);
        for (uint32_t y = 0; y < textura->DarAltoNivel(i); y++) {
            // Failures are gathered instead of returned, so the unlock below is reached even after
            // a line fails.
            resultado |= textura->EscribirLinea(niveles[i].data() + y * bytesFila, y, i);
        }
    }
    resultado |= textura->DesbloquearNiveles();
    return resultado;
}

// An image of another size than the texture (the device rounded or clamped it) fills what both
// cover instead of running past either.
int CCreadorTexturas::CargarPixeles(uint32_t ancho, uint32_t alto, uint32_t bits,
                                    const void* pixeles, CTextura* textura) {
    return CargarPixelesRect(0, 0, ancho, alto, bits, pixeles, textura);
}

// Loads the part of an image that starts at x, y into the texture's top left corner. anchoImagen
// and altoImagen describe the whole image, because its width is the step from one row to the next.
int CCreadorTexturas::CargarPixelesRect(uint32_t x, uint32_t y, uint32_t anchoImagen,
                                        uint32_t altoImagen, uint32_t bits, const void* pixeles,
                                        CTextura* textura) {
    // A texture without a surface counts as success here and in the other pixel loaders, so
    // callers need no special case for it.
    if (textura == nullptr || !textura->TieneSuperficie()) {
        return 0;
    }
    if (!OrigenValido(bits, pixeles)) {
        return 1;
    }
    // A start beyond the image gives 0 columns or rows instead of an unsigned wrap; the texture is
    // then filled with zero bytes.
    const uint32_t columnas = anchoImagen > x ? anchoImagen - x : 0;
    const uint32_t filas = altoImagen > y ? altoImagen - y : 0;
    const auto* origen = static_cast<const uint8_t*>(pixeles);
    if (columnas > 0 && filas > 0) {
        // For x 64, y 2 in a 24-bit image 256 wide, the start is (2 * 256 + 64) * 3 = 1728 bytes
        // in.
        origen += (size_t(y) * anchoImagen + x) * (bits / 8);
    }
    return Subir({Convertir(origen, bits, anchoImagen, columnas, filas, *textura, 0)}, textura);
}

// Expects the levels one after the other without gaps, each with half the sides of the one before,
// and at least as many as the texture has. For 64 x 32 the second level is 32 x 16 and starts 2048
// pixels in.
int CCreadorTexturas::CargarPixelesMip(uint32_t ancho, uint32_t alto, uint32_t bits,
                                       const void* pixeles, CTextura* textura) {
    if (textura == nullptr || !textura->TieneSuperficie()) {
        return 0;
    }
    if (!OrigenValido(bits, pixeles)) {
        return 1;
    }
    std::vector<std::vector<uint8_t>> niveles;
    const auto* origen = static_cast<const uint8_t*>(pixeles);
    for (uint32_t i = 0; i < textura->DarNumNiveles(); i++) {
        const uint32_t anchoNivel = ancho >> i, altoNivel = alto >> i;
        niveles.push_back(Convertir(origen, bits, anchoNivel, anchoNivel, altoNivel, *textura, i));
        origen += size_t(anchoNivel) * altoNivel * (bits / 8);
    }
    return Subir(niveles, textura);
}

// Loads a grid of tiles, giving each a border one texel wide on every side, so a 16 x 16 tile
// takes 18 x 18 texels. The texture should be created for the enlarged size, since Convertir cuts
// off whatever does not fit.
int CCreadorTexturas::CargarAtlasConBordes(uint32_t anchoImagen, uint32_t altoImagen,
                                           uint32_t bits, uint32_t anchoTile, uint32_t altoTile,
                                           const void* pixeles, CTextura* textura) {
    if (textura == nullptr || !textura->TieneSuperficie()) {
        return 0;
    }
    if (!OrigenValido(bits, pixeles) || anchoTile == 0 || altoTile == 0 ||
        anchoImagen < anchoTile || altoImagen < altoTile) {
        return 1;
    }
    // Whole division: pixels to the right of or below the last full tile are not used.
    const uint32_t columnas = anchoImagen / anchoTile, filas = altoImagen / altoTile;
    const uint32_t anchoAtlas = columnas * (anchoTile + 2), altoAtlas = filas * (altoTile + 2);
    // A border texel repeats the source pixel just outside its tile, or the tile's own edge at
    // the edges of the grid.
    const auto fuente = [](uint32_t atlas, uint32_t tile, uint32_t numTiles) {
        // Position inside the tile: -1 on the first border and the tile size on the second, which
        // is why the sum is signed.
        const int64_t dentro = int64_t(atlas % (tile + 2)) - 1;
        // With tiles of 16, texel 17 reads pixel 16, the first of the next tile, and texel 18
        // reads pixel 15, the last of the previous one. Texel 0 gives -1, which the clamp turns
        // into 0.
        const int64_t x = int64_t(atlas / (tile + 2)) * tile + dentro;
        return uint32_t(std::clamp<int64_t>(x, 0, int64_t(numTiles) * tile - 1));
    };
    const auto* origen = static_cast<const uint8_t*>(pixeles);
    std::vector<uint32_t> atlas(size_t(anchoAtlas) * altoAtlas);
    for (uint32_t ay = 0; ay < altoAtlas; ay++) {
        const uint32_t sy = fuente(ay, altoTile, filas);
        for (uint32_t ax = 0; ax < anchoAtlas; ax++) {
            // The row step is the full image width, including columns outside the grid.
            const size_t s = size_t(sy) * anchoImagen + fuente(ax, anchoTile, columnas);
            atlas[size_t(ay) * anchoAtlas + ax] = LeerOrigen(origen + s * (bits / 8), bits);
        }
    }
    // On a little-endian machine these words read as blue, green, red, alpha bytes, the order
    // LeerOrigen takes for 32-bit sources.
    const auto* bytesAtlas = reinterpret_cast<const uint8_t*>(atlas.data());
    return Subir({Convertir(bytesAtlas, 32, anchoAtlas, anchoAtlas, altoAtlas, *textura, 0)},
                 textura);
}

// Reads the largest level back as 32-bit pixels, row by row. The caller must pass a texture that
// has a surface.
int CCreadorTexturas::LeerNivel0(CTextura* textura, std::vector<uint32_t>& pixeles) {
    if (textura->BloquearNivelesLectura() != 0) {
        return 1;
    }
    const uint32_t ancho = textura->DarAncho(), alto = textura->DarAlto();
    std::vector<uint8_t> fila(size_t(ancho) * textura->DarFormato().DarBytesPorPixel());
    pixeles.assign(size_t(ancho) * alto, 0);
    int resultado = 0;
    for (uint32_t y = 0; y < alto && resultado == 0; y++) {
        resultado = textura->LeerLinea(fila.data(), y, 0);
        textura->DarFormato().ConvertirA32(pixeles.data() + size_t(y) * ancho, fila.data(), ancho);
    }
    // Reading stops at the first bad line, but the unlock still runs, and its own failure is added
    // to the result.
    return textura->DesbloquearNivelesLectura() | resultado;
}

// When this quality flag is set, GenerarMipMaps fills the second level with plain green instead of
// the picture.
bool CCreadorTexturas::MarcarMipMaps() const {
    return renderDevice != nullptr && (renderDevice->DarFlagsCalidad() & kCalidadMipmap) != 0;
}

// Gives a one-level texture a second level of half the size. The surface has to be created again
// for that, so the picture is read out first and loaded back afterwards.
int CCreadorTexturas::GenerarMipMaps(CTextura* textura) {
    // Nothing to do is a success, which also makes a second call on a finished texture harmless.
    if (textura == nullptr || !textura->TieneSuperficie() || !mipMapsUsables ||
        textura->DarNumNiveles() != 1) {
        return 0;
    }
    std::vector<uint32_t> pixeles;
    if (LeerNivel0(textura, pixeles) != 0) {
        return 1;
    }
    const uint32_t ancho = textura->DarAncho(), alto = textura->DarAlto();
    const uint32_t ancho1 = ancho / 2, alto1 = alto / 2;
    const bool marcar = MarcarMipMaps();
    // Level 1 is appended behind level 0 in the same buffer, the layout CargarPixelesMip reads;
    // reserving avoids copying the large level while it grows.
    pixeles.reserve(pixeles.size() + size_t(ancho1) * alto1);
    for (uint32_t y = 0; y < alto1; y++) {
        for (uint32_t x = 0; x < ancho1; x++) {
            // Takes the top left pixel of each 2 x 2 group without averaging. At width 8, texel 1,
            // 1 comes from index 2 * 8 + 2 = 18.
            pixeles.push_back(marcar ? kVerdeOpaco : pixeles[size_t(2 * y) * ancho + 2 * x]);
        }
    }
    // Alpha depth and memory are asked of the old surface, so this must come before Liberar. More
    // than one alpha bit becomes the alfa8 wish, exactly one becomes alfa1.
    const uint32_t bitsAlfa = textura->DarFormato().DarBitsAlfa();
    const uint32_t colocacion = textura->EnMemoriaSistema() ? kTexturaMemoriaSistema : 0;
    textura->Liberar();
    if (CrearTextura(ancho, alto, false, bitsAlfa > 1, bitsAlfa == 1, textura, colocacion, 2) !=
        0) {
        return 1;
    }
    const int resultado = CargarPixelesMip(ancho, alto, 32, pixeles.data(), textura);
    textura->LiberarCopia();
    return resultado;
}

// Reads the whole image into memory, then creates a one-level texture and fills it. The reader
// must deliver rows without padding, in the size and depth DarInfo reported.
int CCreadorTexturas::CargarTexturaDeFichero(const char* nombre, CLectorImagenes* lector,
                                             bool color32, bool alfa1Basta, uint32_t colocacion,
                                             CTextura* textura) {
    int32_t ancho = 0, alto = 0, bits = 0;
    if (lector == nullptr || textura == nullptr ||
        lector->DarInfo(nombre, &ancho, &alto, &bits) != 0) {
        return 1;
    }
    // Rejecting zero, negative and oversized sides first keeps the buffer below at 16384 * 16384 *
    // 4 bytes, 1 GiB, at most.
    if (ancho <= 0 || alto <= 0 || ancho > kLadoMaximoImagen || alto > kLadoMaximoImagen ||
        (bits != 24 && bits != 32)) {
        return 1;
    }
    std::vector<uint8_t> pixeles(size_t(ancho) * size_t(alto) * size_t(bits / 8));
    if (lector->Leer(nombre, pixeles.data()) != 0) {
        return 1;
    }
    // Only 32-bit images carry alpha, so alfa1Basta has no effect on a 24-bit one.
    const bool alfa = bits == 32;
    if (CrearTextura(uint32_t(ancho), uint32_t(alto), color32, alfa && !alfa1Basta,
                     alfa && alfa1Basta, textura, colocacion, 1) != 0) {
        return 1;
    }
    // The image's own size is passed, not the texture's, because CrearTextura may have rounded or
    // limited the sides.
    return CargarPixeles(uint32_t(ancho), uint32_t(alto), uint32_t(bits), pixeles.data(),
                         textura);
}
