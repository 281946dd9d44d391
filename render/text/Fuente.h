#pragma once
// The bitmap font: glyph pictures packed into a few texture pages, read from a .fnb file and drawn
// as textured quads in screen space through a render context. Text carries the inline codes of
// CLectorTexto; drawing, measuring and applying codes read it the same way, narrow or wide.
//
// .fnb (little-endian): ".FNB", 4 bytes not read, the pair count and pairs {uint16 character,
// uint16 glyph}; the glyph count and glyphs (eight int32: x, y, width, height, advance, page,
// x offset, y offset); space advance, line height; the page count and pages {int32 width,
// height, width x height pixels of bytes B, G, R, A, top row first}. A file without the mark is
// the older form: 256 int32 glyph numbers for the characters 0 to 255, then the glyph count and
// the rest. The pen's y is the baseline: glyph boxes start at their offsets from the pen.
//
// The font keeps its file open to reload the pages after a device loss.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/device/RecursoDispositivo.h"
#include "render/text/EstiloTexto.h"

class CCreadorTexturas;
class CFichero;
class CLectorTexto;
class CRenderContext;
class CTextura;

constexpr uint32_t kMarcaFnb = 0x424E462E;  // ".FNB"
constexpr int32_t kNumCaracteres = 65536;
constexpr int32_t kNumCaracteresFormaAntigua = 256;
// Characters the printf entries format at most; longer results are cut.
constexpr int32_t kLongitudFormato = 1023;

// A glyph as the file stores it.
struct TGlifoFuente {
    int32_t x = 0, y = 0;  // of the rectangle in its page, pixels
    int32_t ancho = 0, alto = 0;
    int32_t avance = 0;
    int32_t pagina = 0;
    int32_t offsetX = 0, offsetY = 0;  // of the glyph's box from the pen
};

class CFuente : public CRecursoDispositivo {
public:
    CFuente();
    ~CFuente() override;
    CFuente(const CFuente&) = delete;
    CFuente& operator=(const CFuente&) = delete;

    // Opens the file, Init, closes it: 1 when it cannot be opened, else what Init gives.
    [[nodiscard]] int32_t Cargar(const char* nombre, bool paginas32, CRenderDevice* renderDevice,
                                 plat::GfxSystem* directDraw);
    // Reads the font from the open file (keeping a handle of its own), loads its pages when the
    // device is ready (else the first restore does) and registers with the render device. 0, or
    // 1 with DarError saying why; a failed Init keeps nothing.
    [[nodiscard]] int32_t Init(CFichero* fichero, bool paginas32, CRenderDevice* renderDevice,
                               plat::GfxSystem* directDraw);
    // Frees everything and unregisters; nothing when not initialised.
    void End();

    // Device loss: the page textures go, the glyphs and the file stay.
    void Liberar() override;
    [[nodiscard]] int32_t Restaurar(CRenderDevice& renderDevice,
                                    plat::GfxSystem& directDraw) override;

    // Draws from the pen (x, y); the caller's style is not changed. The pen's final x minus x.
    int32_t DibujarTexto(int32_t x, int32_t y, const TEstiloTexto& estilo,
                         CRenderContext* contexto, const char* texto);
    int32_t DibujarTextoW(int32_t x, int32_t y, const TEstiloTexto& estilo,
                          CRenderContext* contexto, const char16_t* texto);
    int32_t ImprimirF(int32_t x, int32_t y, const TEstiloTexto& estilo, CRenderContext* contexto,
                      const char* formato, ...) __attribute__((format(printf, 6, 7)));
    int32_t ImprimirFW(int32_t x, int32_t y, const TEstiloTexto& estilo, CRenderContext* contexto,
                       const char16_t* formato, ...);

    // The box of the text drawn from (x, y), start point included; extra spacing is not
    // counted. Each output may be null.
    void MedirTexto(int32_t x, int32_t y, int32_t* minX, int32_t* minY, int32_t* ancho,
                    int32_t* alto, const TEstiloTexto& estilo, const char* texto) const;
    void MedirTextoW(int32_t x, int32_t y, int32_t* minX, int32_t* minY, int32_t* ancho,
                     int32_t* alto, const TEstiloTexto& estilo, const char16_t* texto) const;
    void MedirF(int32_t x, int32_t y, int32_t* minX, int32_t* minY, int32_t* ancho,
                int32_t* alto, const TEstiloTexto& estilo, const char* formato, ...) const
        __attribute__((format(printf, 9, 10)));
    void MedirFW(int32_t x, int32_t y, int32_t* minX, int32_t* minY, int32_t* ancho,
                 int32_t* alto, const TEstiloTexto& estilo, const char16_t* formato, ...) const;

    // Every code of the text applied to the style, in order, without drawing.
    void AplicarCodigos(TEstiloTexto& estilo, const char* texto) const;
    void AplicarCodigosW(TEstiloTexto& estilo, const char16_t* texto) const;
    void AplicarCodigosF(TEstiloTexto& estilo, const char* formato, ...) const
        __attribute__((format(printf, 3, 4)));
    void AplicarCodigosFW(TEstiloTexto& estilo, const char16_t* formato, ...) const;

    // How far above the pen capitals reach: the top of "F" measured from (0, 0), at most 0.
    int32_t DarTopeMayuscula() const;

    bool IsInit() const { return iniciado; }
    int32_t DarAvanceEspacio() const { return avanceEspacio; }
    int32_t DarAltoLinea() const { return altoLinea; }
    int32_t DarNumGlifos() const { return int32_t(glifos.size()); }
    int32_t DarNumPaginas() const { return int32_t(paginas.size()); }
    // The glyph of a character, or null when the font has none.
    const TGlifoFuente* DarGlifo(uint32_t caracter) const;
    // A page's texture (it holds no surface while the device is lost), or null.
    CTextura* DarTexturaPagina(int32_t pagina) const;
    // Why the last Cargar or Init failed ("" after a success).
    const std::string& DarError() const { return error; }

private:
    struct TPagina {
        int32_t ancho = 0, alto = 0;
        std::unique_ptr<CTextura> textura;
        int64_t posicion = 0;  // of the pixels in the file
    };
    struct TCierreFichero {
        void operator()(CFichero* fichero) const;
    };

    // The file's tables, checked against the file; false with the error set.
    bool Leer();
    bool LeerIndice();
    bool LeerIndiceAntiguo();
    bool LeerGlifos();
    bool LeerPaginas();
    bool ComprobarIndice();
    bool ComprobarGlifos();
    bool Fallar(const char* formato, ...) __attribute__((format(printf, 2, 3)));
    // Whether the file holds that many more bytes; sets the error naming what is missing.
    bool Quedan(int64_t bytes, const char* que);
    // The page textures; 0 (nothing done) while the creator is unbound or the device not ready.
    [[nodiscard]] int32_t CargarPaginas();
    [[nodiscard]] int32_t CargarPagina(TPagina& pagina);
    void Vaciar();

    int32_t Dibujar(int32_t x, int32_t y, const TEstiloTexto& estilo, CRenderContext* contexto,
                    CLectorTexto lector);
    void Medir(int32_t x, int32_t y, int32_t* minX, int32_t* minY, int32_t* ancho,
               int32_t* alto, const TEstiloTexto& estilo, CLectorTexto lector) const;
    // The pen's move for a space, new line or tab; false for any other character.
    bool MoverPluma(uint32_t c, const TEstiloTexto& estilo, int32_t x, int64_t& px,
                    int64_t& py, bool conEspaciado) const;

    bool iniciado = false;
    std::unique_ptr<CFichero, TCierreFichero> fichero;
    std::vector<int32_t> indice;  // glyph of each character, -1 for none
    std::vector<TGlifoFuente> glifos;
    int32_t avanceEspacio = 0;
    int32_t altoLinea = 0;
    std::unique_ptr<CCreadorTexturas> creador;
    CRenderDevice* renderDevice = nullptr;
    bool paginas32 = false;
    std::vector<TPagina> paginas;
    std::string error;
};
