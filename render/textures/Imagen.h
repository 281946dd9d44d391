#pragma once
// A picture of any size from an image file, shown on the screen. Devices take textures of limited
// sizes only, so the picture is cut into tiles, each in a texture of its own whose sides are
// powers of two chosen to waste little memory; neighbouring tiles' textures overlap by two pixels
// so that filtering at an edge reads the real neighbour. Drawing puts one screen quad per tile.
#include <cstdint>
#include <memory>
#include <vector>

class CCreadorTexturas;
class CLectorImagenes;
class CRenderContext;
class CRenderDevice;
class CTextura;
struct TVerticePantalla;

// Load flags: the texture format the tiles ask for.
constexpr uint32_t kImagenAlfa8 = 0x1;
constexpr uint32_t kImagenColor32 = 0x2;
constexpr uint32_t kImagenAlfa1 = 0x4;

// Tiles a picture may need along a side: more fails the load.
constexpr int32_t kMaxTeselasLado = 20;

// One tile: its rectangle in picture pixels, its texture and the window of the texture it shows.
struct TTeselaImagen {
    float x = 0.0f, y = 0.0f, ancho = 0.0f, alto = 0.0f;
    std::unique_ptr<CTextura> textura;
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
    uint32_t anchoTextura = 0, altoTextura = 0;  // as the texture was created
};

class CImagen {
public:
    // One piece of a side: where it starts in the picture, the pixels it shows, its texture's
    // size along the side.
    struct TTramo {
        uint32_t inicio = 0;
        uint32_t usado = 0;
        uint32_t textura = 0;
        bool operator==(const TTramo&) const = default;
    };

    CImagen();
    ~CImagen();
    CImagen(const CImagen&) = delete;
    CImagen& operator=(const CImagen&) = delete;

    // Loads the picture into tiles. With a creator that is not bound to a device the image stays
    // empty (it draws nothing) and the result is 0. 0, or the failure of the read, of a texture
    // or of an upload; 1 for a picture of another depth than 24 or 32 bits, too large, or that
    // needs more than kMaxTeselasLado tiles along a side.
    [[nodiscard]] int Init(const char* nombre, CCreadorTexturas* creador, CLectorImagenes* lector,
                           uint32_t flags);
    // Releases every tile.
    void End();

    // At the picture's own size, its top-left corner at (x, y).
    void Dibujar(float x, float y, CRenderContext* contexto, uint32_t color) const;
    // Stretched into (x0, y0)-(x1, y1).
    void DibujarEscalada(float x0, float y0, float x1, float y1, CRenderContext* contexto,
                         uint32_t color, bool filtrada) const;
    // At its own size at (x, y), only what lies within [izquierda, derecha] x [arriba, abajo].
    void DibujarRecortada(float x, float y, float izquierda, float arriba, float derecha,
                          float abajo, CRenderContext* contexto, uint32_t color,
                          bool filtrada) const;

    // The texture size a span of a pixels gets: a power of two that leaves less than a minimum
    // tile of texels unused, or smaller ones that take over the rest of the span.
    static uint32_t TamanoTextura(uint32_t a, uint32_t minimo, uint32_t maximo);
    // Cuts a span of a pixels into pieces; a ratio above 8 to anchoColumna (0: none) makes a row
    // piece taller or shorter. false when more than kMaxTeselasLado pieces are needed.
    [[nodiscard]] static bool Dividir(uint32_t a, uint32_t minimo, uint32_t maximo,
                                      uint32_t anchoColumna, std::vector<TTramo>* tramos);

    bool EstaCargada() const { return cargada; }
    uint32_t DarAncho() const { return ancho; }
    uint32_t DarAlto() const { return alto; }
    int32_t DarNumTeselas() const { return int32_t(teselas.size()); }
    const TTeselaImagen& DarTesela(int32_t i) const { return teselas[size_t(i)]; }
    // The flag word the tiles are drawn with.
    uint32_t DarFlagsEstado() const { return flagsEstado; }

private:
    // Reads the file's size, plans the tiles and loads them; 0, or the failure.
    [[nodiscard]] int Cargar(const char* nombre, CCreadorTexturas& creador, CLectorImagenes* lector,
                             uint32_t flags);
    // The columns of the picture and the rows of each for the creator's device; false when a
    // side needs more than kMaxTeselasLado tiles.
    [[nodiscard]] bool Planificar(const CCreadorTexturas& creador, std::vector<TTramo>* columnas,
                                  std::vector<std::vector<TTramo>>* filas) const;
    // Creates every tile's texture from the plan; 0, or the creator's failure.
    [[nodiscard]] int CrearTeselas(CCreadorTexturas& creador, uint32_t flagsCarga,
                                   const std::vector<TTramo>& columnas,
                                   const std::vector<std::vector<TTramo>>& filas);
    // Reads the picture and uploads each tile's rectangle; 0, or the failure.
    [[nodiscard]] int SubirPixeles(const char* nombre, CCreadorTexturas& creador,
                                   CLectorImagenes& lector, uint32_t bits);
    // The render device to draw with, or null when it cannot draw.
    static CRenderDevice* DispositivoDibujable(const CRenderContext* contexto);
    // The tile's quad over (x0, y0)-(x1, y1) with its texture window, in the screen quad order.
    static void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                     uint32_t color, TVerticePantalla quad[4]);
    // Draws the quad as one strip with the tile's texture, sub-pixel adjusted.
    void DibujarQuad(CRenderContext& contexto, CRenderDevice& dispositivo,
                     const TTeselaImagen& tesela, TVerticePantalla quad[4], bool filtrada) const;

    bool cargada = false;
    uint32_t ancho = 0, alto = 0;
    std::vector<TTeselaImagen> teselas;
    uint32_t flagsEstado = 0;
};
