/*
 * Shows a picture as a set of tiles, each a texture with sides the device can take, and draws one
 * quad per tile. Init runs Cargar, which asks the reader for the size, plans columns and rows,
 * creates the textures and uploads the pixels; each step needs what the one before left behind.
 * The drawing methods share the tiles, the picture's size and flagsEstado, draw nothing without
 * tiles or a usable device, and work with the depth test off.
 */
#include "render/textures/Imagen.h"

#include <algorithm>
#include <bit>

#include "render/device/RenderDevice.h"
#include "render/device/Textura.h"
#include "render/draw/RenderContext.h"
#include "render/textures/CreadorTexturas.h"
#include "render/textures/GestorTexturas.h"
#include "render/textures/LectorImagenes.h"
#include "render/textures/RecursoTexturas.h"

namespace {

// Sides a file may give before its pixels are allocated.
constexpr int32_t kLadoMaximoImagen = 16384;
// Tiles are never smaller than this along a side, whatever the device allows.
constexpr uint32_t kTeselaMinima = 32;
// Neither side of a tile's texture may be more than this many times the other.
constexpr uint32_t kProporcionMaxima = 8;
// Pixels a tile's texture holds beyond what its quad shows, read by filtering at the seam.
constexpr uint32_t kSolape = 2;

// Textured, modulated by the colour: alpha blended, alpha tested or opaque; a picture without
// alpha also filtered.
constexpr uint32_t kEstadoImagenAlfa = kEstadoTextura | kEstadoAlfa;
constexpr uint32_t kEstadoImagenAlfaTest = kEstadoTextura | kEstadoOpaco | kEstadoAlfaTest;
constexpr uint32_t kEstadoImagenOpaca = kEstadoTextura | kEstadoOpaco;
constexpr uint32_t kEstadoImagen24 = kEstadoImagenOpaca | kEstadoFiltroLineal;

// Eight-bit alpha wins when both alpha flags are set; with neither, the picture is drawn opaque.
uint32_t FlagsEstado(uint32_t flags) {
    if ((flags & kImagenAlfa8) != 0) {
        return kEstadoImagenAlfa;
    }
    return (flags & kImagenAlfa1) != 0 ? kEstadoImagenAlfaTest : kEstadoImagenOpaca;
}

// Zero for otro means that no other side is known yet, so there is no ratio to break. The limit
// itself is allowed: 256 against 32 passes, 512 against 32 does not. The product is taken in 64
// bits so that a large side cannot wrap.
bool FueraDeProporcion(uint32_t lado, uint32_t otro) {
    return otro != 0 &&
           uint64_t(std::max(lado, otro)) > uint64_t(kProporcionMaxima) * std::min(lado, otro);
}

// The part of the span [inicio, inicio + largo] inside [minimo, maximo], with its texture window
// [t0, t1] moved one texel per picture pixel cut away.
struct TCorte {
    float desde = 0.0f, hasta = 0.0f, t0 = 0.0f, t1 = 0.0f;
};

// texels is the texture's real side, not the part in use. For a tile at 254, 46 wide in a 64-texel
// texture, a right limit of 280 cuts 20 pixels, so t1 goes from 46/64 to 26/64. A span that just
// touches a limit is kept with zero width. minimo must not exceed maximo.
bool Cortar(float inicio, float largo, float minimo, float maximo, float t0, float t1,
            uint32_t texels, TCorte* corte) {
    const float fin = inicio + largo;
    if (inicio > maximo || fin < minimo) {
        return false;
    }
    corte->desde = std::max(inicio, minimo);
    corte->hasta = std::min(fin, maximo);
    corte->t0 = t0 + (corte->desde - inicio) / float(texels);
    corte->t1 = t1 - (fin - corte->hasta) / float(texels);
    return true;
}

// Runs the drawing with the depth test off and puts the test back as it was.
template <class FDibujo>
void SinZBuffer(CRenderDevice& dispositivo, FDibujo dibujo) {
    const bool antes = (dispositivo.DarBitsEstado() & kBitZBuffer) != 0;
    dispositivo.PonerZBuffer(false);
    dibujo();
    dispositivo.PonerZBuffer(antes);
}

}  // namespace

// Constructor and destructor are defined here, where CTextura is a complete type, as destroying
// the textures the tiles own requires.
CImagen::CImagen() = default;

CImagen::~CImagen() {
    End();
}

// Picks a power of two for a span when the limits are powers of two. The next one up is taken if
// it wastes fewer than minimo pixels: with limits 32 and 256, 100 gives 128. The result may be
// below minimo, since 5 gives 8.
uint32_t CImagen::TamanoTextura(uint32_t a, uint32_t minimo, uint32_t maximo) {
    // In 64 bits, because rounding up a value above 2^31 would not fit in 32.
    const uint64_t d = std::bit_ceil(uint64_t(std::max(a, 1u)));
    if (maximo >= d) {
        if (d < uint64_t(a) + minimo) {
            return uint32_t(d);
        }
        // Half of d would leave fewer than minimo pixels for the next tile, so a quarter is used
        // first: 92 gives 32, and the rest then fits a 64.
        return a < d / 2 + minimo ? uint32_t(d / 4) : uint32_t(d / 2);
    }
    return a < uint64_t(maximo) + minimo ? maximo / 2 : maximo;
}

// Splits a side into spans of start, pixels shown and texture size. With limits 32 and 256, a side
// of 300 becomes {0, 254, 256} and {254, 46, 64}. anchoColumna is the texture width the rows must
// stay in proportion with, or 0 when cutting columns. False means that the side cannot be covered
// within kMaxTeselasLado spans.
bool CImagen::Dividir(uint32_t a, uint32_t minimo, uint32_t maximo, uint32_t anchoColumna,
                      std::vector<TTramo>* tramos) {
    tramos->clear();
    const uint32_t entero = TamanoTextura(a, minimo, maximo);
    // A side that is exactly a usable size needs one tile, so no seam and no overlap.
    if (entero == a && !FueraDeProporcion(entero, anchoColumna)) {
        tramos->push_back({0, a, a});
        return true;
    }
    // A row too tall or too flat for its column is chosen among the sizes that keep the ratio.
    const uint32_t minimoProporcion = std::max(anchoColumna / kProporcionMaxima, minimo);
    // A column 32 wide limits its rows to 256, so a rest of 1002 that would take 1024 is cut at
    // 256 instead.
    const uint32_t maximoProporcion =
        uint32_t(std::min(uint64_t(maximo), uint64_t(kProporcionMaxima) * anchoColumna));
    uint32_t inicio = 0, resto = a;
    while (tramos->size() < size_t(kMaxTeselasLado)) {
        const uint32_t conSolape = resto + kSolape;
        uint32_t d = TamanoTextura(conSolape, minimo, maximo);
        if (FueraDeProporcion(d, anchoColumna)) {
            d = std::max(TamanoTextura(conSolape, minimoProporcion, maximoProporcion),
                         minimoProporcion);
        }
        if (d >= conSolape) {
            tramos->push_back({inicio, resto, d});
            return true;
        }
        if (d <= kSolape) {
            return false;  // a texture that small shows nothing and the span never ends
        }
        // The next span starts where this one stops showing, two pixels before its texture ends,
        // so both textures hold the pixels at the seam.
        tramos->push_back({inicio, d - kSolape, d});
        inicio += d - kSolape;
        resto = conSolape - d;
    }
    return false;
}

int CImagen::Init(const char* nombre, CCreadorTexturas* creador, CLectorImagenes* lector,
                  uint32_t flags) {
    End();
    // Set before Cargar, which replaces it for a 24-bit picture.
    flagsEstado = FlagsEstado(flags);
    if (creador == nullptr || !creador->EstaIniciado()) {
        cargada = true;  // empty until a device can hold its tiles
        return 0;
    }
    if (const int error = Cargar(nombre, *creador, lector, flags)) {
        // Drops the tiles already created, so a failed load leaves the picture empty.
        End();
        return error;
    }
    cargada = true;
    return 0;
}

int CImagen::Cargar(const char* nombre, CCreadorTexturas& creador, CLectorImagenes* lector,
                    uint32_t flags) {
    int32_t anchoFichero = 0, altoFichero = 0, bits = 0;
    if (lector == nullptr) {
        return 1;
    }
    if (const int error = lector->DarInfo(nombre, &anchoFichero, &altoFichero, &bits)) {
        return error;
    }
    if (anchoFichero <= 0 || altoFichero <= 0 || anchoFichero > kLadoMaximoImagen ||
        altoFichero > kLadoMaximoImagen || (bits != 24 && bits != 32)) {
        return 1;
    }
    // Such pixels carry no alpha, so the request for an alpha channel is dropped along with the
    // blended or tested state.
    if (bits == 24) {
        flags &= ~(kImagenAlfa8 | kImagenAlfa1);
        flagsEstado = kEstadoImagen24;
    }
    ancho = uint32_t(anchoFichero);
    alto = uint32_t(altoFichero);
    std::vector<TTramo> columnas;
    std::vector<std::vector<TTramo>> filas;
    if (!Planificar(creador, &columnas, &filas)) {
        return 1;
    }
    if (const int error = CrearTeselas(creador, flags, columnas, filas)) {
        return error;
    }
    return SubirPixeles(nombre, creador, *lector, uint32_t(bits));
}

// Columns are cut first, and each then gets its own rows, because the allowed heights depend on
// its width. For a 600 x 20 picture with limits 32 and 512, the column 512 wide needs textures 64
// high, while those 32 and 64 wide take 32.
bool CImagen::Planificar(const CCreadorTexturas& creador, std::vector<TTramo>* columnas,
                         std::vector<std::vector<TTramo>>* filas) const {
    // The device's limits are what the creator makes of the smallest and the largest request.
    uint32_t minimoAncho = 1, minimoAlto = 1, maximoAncho = 1u << 31, maximoAlto = 1u << 31;
    creador.DarTamanoTextura(minimoAncho, minimoAlto);
    creador.DarTamanoTextura(maximoAncho, maximoAlto);
    const uint32_t teselaAncho = std::max(kTeselaMinima, minimoAncho);
    const uint32_t teselaAlto = std::max(kTeselaMinima, minimoAlto);
    if (!Dividir(ancho, teselaAncho, maximoAncho, 0, columnas)) {
        return false;
    }
    filas->resize(columnas->size());
    for (size_t i = 0; i < columnas->size(); i++) {
        if (!Dividir(alto, teselaAlto, maximoAlto, (*columnas)[i].textura, &(*filas)[i])) {
            return false;
        }
    }
    return true;
}

int CImagen::CrearTeselas(CCreadorTexturas& creador, uint32_t flagsCarga,
                          const std::vector<TTramo>& columnas,
                          const std::vector<std::vector<TTramo>>& filas) {
    // Every tile counts under the category that was current when the load began.
    CGestorTexturas& estadistica = *DarGestorTexturas();
    const int32_t categoria = estadistica.DarCategoria();
    for (size_t c = 0; c < columnas.size(); c++) {
        const TTramo& columna = columnas[c];
        for (const TTramo& fila : filas[c]) {
            TTeselaImagen tesela;
            tesela.x = float(columna.inicio);
            tesela.y = float(fila.inicio);
            tesela.ancho = float(columna.usado);
            tesela.alto = float(fila.usado);
            tesela.textura = std::make_unique<CTextura>();
            // Recording a texture puts the category back to miscellaneous, so it is set again for
            // every tile.
            estadistica.PonerCategoria(categoria);
            if (const int error = creador.CrearTextura(
                    columna.textura, fila.textura, (flagsCarga & kImagenColor32) != 0,
                    (flagsCarga & kImagenAlfa8) != 0, (flagsCarga & kImagenAlfa1) != 0,
                    tesela.textura.get(), 0, 1)) {
                return error;
            }
            // The creator may settle on another size than the planned one; the texture window must
            // follow the real size or the tile would be stretched.
            tesela.anchoTextura = tesela.textura->DarAncho();
            tesela.altoTextura = tesela.textura->DarAlto();
            tesela.u1 = tesela.ancho / float(tesela.anchoTextura);
            tesela.v1 = tesela.alto / float(tesela.altoTextura);
            teselas.push_back(std::move(tesela));
        }
    }
    return 0;
}

// Reads the whole picture once and lets every tile take its rectangle from that buffer. The copy
// fills as much as the texture holds, which is how the overlap gets the neighbour's pixels.
int CImagen::SubirPixeles(const char* nombre, CCreadorTexturas& creador, CLectorImagenes& lector,
                          uint32_t bits) {
    std::vector<uint8_t> pixeles(size_t(ancho) * alto * (bits / 8));
    if (const int error = lector.Leer(nombre, pixeles.data())) {
        return error;
    }
    for (TTeselaImagen& tesela : teselas) {
        // Tile positions are whole numbers below 16384, which a float holds exactly, so the
        // conversion back loses nothing.
        if (const int error =
                creador.CargarPixelesRect(uint32_t(tesela.x), uint32_t(tesela.y), ancho, alto, bits,
                                          pixeles.data(), tesela.textura.get())) {
            return error;
        }
    }
    return 0;
}

// Leaves flagsEstado alone; Init sets it again. Size and tiles are cleared together, so a picture
// with tiles never has a zero side.
void CImagen::End() {
    teselas.clear();
    ancho = alto = 0;
    cargada = false;
}

// Null, for a missing context or a device that cannot create textures, tells the drawing methods
// to skip.
CRenderDevice* CImagen::DispositivoDibujable(const CRenderContext* contexto) {
    CRenderDevice* dispositivo = contexto != nullptr ? contexto->DarRenderDevice() : nullptr;
    return PuedeCrearTexturas(dispositivo) ? dispositivo : nullptr;
}

// Corners go top right, bottom right, top left, bottom left: as a triangle strip, the two
// triangles share the diagonal from (x1, y1) to (x0, y0).
void CImagen::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                   uint32_t color, TVerticePantalla quad[4]) {
    quad[0] = {x1, y0, 0.0f, 1.0f, color, u1, v0};
    quad[1] = {x1, y1, 0.0f, 1.0f, color, u1, v1};
    quad[2] = {x0, y0, 0.0f, 1.0f, color, u0, v0};
    quad[3] = {x0, y1, 0.0f, 1.0f, color, u0, v1};
}

void CImagen::DibujarQuad(CRenderContext& contexto, CRenderDevice& dispositivo,
                          const TTeselaImagen& tesela, TVerticePantalla quad[4],
                          bool filtrada) const {
    // The adjustment works on the vertices themselves, so it has to come before they are drawn.
    dispositivo.AjustarSubpixel(quad, 4);
    const uint32_t filtro = filtrada ? kEstadoFiltroLineal : kEstadoFiltroPunto;
    dispositivo.PonerEstado(TEstadoRender{tesela.textura.get(), nullptr, flagsEstado | filtro});
    contexto.DibujarPrimitiva(plat::Primitive::TriangleStrip, kFormatoPantalla, quad, 4);
}

void CImagen::Dibujar(float x, float y, CRenderContext* contexto, uint32_t color) const {
    CRenderDevice* dispositivo = DispositivoDibujable(contexto);
    if (dispositivo == nullptr || teselas.empty()) {
        return;
    }
    SinZBuffer(*dispositivo, [&] {
        for (const TTeselaImagen& t : teselas) {
            TVerticePantalla quad[4];
            Quad(x + t.x, y + t.y, x + t.x + t.ancho, y + t.y + t.alto, t.u0, t.v0, t.u1, t.v1,
                 color, quad);
            contexto->DibujarQuadTexturado(quad, t.textura.get(), 0, int32_t(flagsEstado));
        }
    });
}

void CImagen::DibujarEscalada(float x0, float y0, float x1, float y1, CRenderContext* contexto,
                              uint32_t color, bool filtrada) const {
    CRenderDevice* dispositivo = DispositivoDibujable(contexto);
    if (dispositivo == nullptr || teselas.empty()) {
        return;
    }
    // The check for tiles above also rules out a division by zero. Drawn 600 wide, a 300-pixel
    // picture has sx = 2: its first tile ends at 508, just where the second, at 254, begins.
    const float sx = (x1 - x0) / float(ancho), sy = (y1 - y0) / float(alto);
    SinZBuffer(*dispositivo, [&] {
        for (const TTeselaImagen& t : teselas) {
            const float qx = x0 + sx * t.x, qy = y0 + sy * t.y;
            TVerticePantalla quad[4];
            Quad(qx, qy, qx + sx * t.ancho, qy + sy * t.alto, t.u0, t.v0, t.u1, t.v1, color, quad);
            DibujarQuad(*contexto, *dispositivo, t, quad, filtrada);
        }
    });
}

void CImagen::DibujarRecortada(float x, float y, float izquierda, float arriba, float derecha,
                               float abajo, CRenderContext* contexto, uint32_t color,
                               bool filtrada) const {
    CRenderDevice* dispositivo = DispositivoDibujable(contexto);
    if (dispositivo == nullptr || teselas.empty()) {
        return;
    }
    SinZBuffer(*dispositivo, [&] {
        for (const TTeselaImagen& t : teselas) {
            TCorte h, v;
            // The clip rectangle is moved into the picture's own coordinates, where tiles are
            // placed; Quad then adds x and y back. A tile outside on either axis is skipped.
            if (!Cortar(t.x, t.ancho, izquierda - x, derecha - x, t.u0, t.u1, t.anchoTextura, &h) ||
                !Cortar(t.y, t.alto, arriba - y, abajo - y, t.v0, t.v1, t.altoTextura, &v)) {
                continue;
            }
            TVerticePantalla quad[4];
            Quad(x + h.desde, y + v.desde, x + h.hasta, y + v.hasta, h.t0, v.t0, h.t1, v.t1, color,
                 quad);
            DibujarQuad(*contexto, *dispositivo, t, quad, filtrada);
        }
    });
}
