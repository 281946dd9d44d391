#pragma once
// The object everything is drawn through: one render target (the back buffer or a render-target
// texture), one viewport on it and one vista, bound to the display device's render device. A frame
// is drawn between Activar and Desactivar. It carries the immediate drawing operations (screen
// rectangles, lines, textured quads clipped to the viewport, nine-slice frames, meshes, the 8x8
// debug text, read-back), the world-space debug lines, circles and polygons the simulation asks
// for, and the view queries (projection, picking, culling).
#include <array>
#include <cstdint>
#include <memory>

#include "base/Cuaternion.h"
#include "base/Matriz4.h"
#include "base/Vector3.h"
#include "map/IRenderContext.h"
#include "platform/GfxTypes.h"
#include "render/device/BufferVertices.h"

class CDisplayDevice;
class CRenderDevice;
class CSuperficie;
class CVista;
struct TParametrosMotor;

// Pre-transformed position and colour (format 0x44).
struct TVerticePantallaColor {
    float x = 0.0f, y = 0.0f, z = 0.0f, rhw = 1.0f;
    uint32_t color = 0;
};
static_assert(sizeof(TVerticePantallaColor) == 20);

// World position and colour (format 0x42).
struct TVerticeColor {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t color = 0;
};
static_assert(sizeof(TVerticeColor) == 16);

// World position, colour and one texture coordinate set (format 0x142).
struct TVerticeTextura {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t color = 0;
    float u = 0.0f, v = 0.0f;
};
static_assert(sizeof(TVerticeTextura) == 24);

// World position, colour and two texture coordinate sets (format 0x242).
struct TVerticeTextura2 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    uint32_t color = 0;
    float u1 = 0.0f, v1 = 0.0f;
    float u2 = 0.0f, v2 = 0.0f;
};
static_assert(sizeof(TVerticeTextura2) == 32);

// Texture coordinates of a world quad's or terrain cell's corner.
struct TCoordTextura {
    float u = 0.0f;
    float v = 0.0f;
};

// Flags of DibujarCajaEjes: the axes start at the box's centre in x (y, z) instead of its
// minimum corner, and an axis takes the largest half extent as its length.
constexpr uint32_t kEjesCentroX = 0x1, kEjesCentroY = 0x2, kEjesCentroZ = 0x4;
constexpr uint32_t kEjesMaximoX = 0x8, kEjesMaximoY = 0x10, kEjesMaximoZ = 0x20;

// Side in pixels of a tile of DibujarTexturaEnBaldosas.
constexpr int32_t kLadoBaldosa = 62;

// Answers of the visibility tests.
constexpr int32_t kVisibleDentro = 1, kVisibleFuera = 2, kVisibleCorta = 3;

// Each of red, green and blue times k / 255, plus k - 255 when k > 255, at most 255; alpha 255.
uint32_t EscalarColor(uint32_t color, int32_t k);

// The virtual key codes the debug views can read.
constexpr size_t kNumTeclasDepuracion = 256;

class CRenderContext : public IRenderContext {
public:
    CRenderContext() = default;
    ~CRenderContext() override;
    CRenderContext(const CRenderContext&) = delete;
    CRenderContext& operator=(const CRenderContext&) = delete;

    // InitRect over the whole target.
    [[nodiscard]] int32_t Init(CDisplayDevice* display, CSuperficie* objetivo,
                               const CVista& plantilla);
    // Viewport (x0, y0)-(x1, y1), a vista configured from the template. 1 when the display device
    // has no render device or there is no target.
    [[nodiscard]] int32_t InitRect(CDisplayDevice* display, CSuperficie* objetivo, int32_t x0,
                                   int32_t y0, int32_t x1, int32_t y1, const CVista& plantilla);
    // A context on the parent's target with its own vista; the parent is deactivated and gets the
    // target back at this one's End.
    [[nodiscard]] int32_t InitHijo(CRenderContext* padre, const CVista& plantilla);
    void End();

    // Makes the target current, sets the viewport, clears what is asked and loads the vista's
    // transforms. 0, or the failure of the target switch.
    int32_t Activar(bool limpiarColor, uint32_t color, bool limpiarProfundidad,
                    float profundidad);
    // Hands the back buffer back to the device; counts the frame. 0.
    int32_t Desactivar();

    void DarViewport(TRectViewport* out) const override { *out = viewport; }
    // The viewport (x0, y0)-(x1, y1) clipped to the display; 1 when nothing is left of it.
    int32_t PonerViewport(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;
    int32_t PonerViewportRect(const TRectViewport& rect);
    TParametrosMotor* DarParametrosTiempo() const;
    int32_t DarAnchoPantalla() const;
    int32_t DarAltoPantalla() const;

    bool EstaInicializado() const { return inicializado; }
    CVista* DarVista() const { return vista.get(); }
    CRenderDevice* DarRenderDevice() const { return renderDevice; }
    CDisplayDevice* DarDisplayDevice() const { return display; }
    CSuperficie* DarObjetivo() const { return objetivo; }
    int32_t DarNumFrames() const { return numFrames; }
    // The vista's matrices as the last Activar loaded them into the device.
    const TMatriz4& DarMatrizVista() const { return matrizVista; }
    const TMatriz4& DarMatrizProyeccion() const { return matrizProyeccion; }
    const TMatriz4& DarMatrizVistaProyeccion() const { return matrizVistaProyeccion; }
    // Corner order (top-left 0, top-right 1, bottom-left 2, bottom-right 3) of entry e & 31:
    // bit 3 mirrors left-right, bit 4 top-bottom, bits 0-2 add one, two and three quarter turns.
    const int32_t* DarOrientacion(int32_t e) const { return orientaciones[e & 31]; }

    // Draws the vertices through the render device's pool of the format.
    void DibujarPrimitiva(plat::Primitive tipo, uint32_t formato, const void* vertices,
                          uint32_t numVertices);
    void DibujarPrimitivaIndexada(plat::Primitive tipo, uint32_t formato, const void* vertices,
                                  uint32_t numVertices, const uint16_t* indices,
                                  uint32_t numIndices);

    // Screen space, in pixels of the target.
    void DibujarRectangulo(const TPuntoPantalla& p1, const TPuntoPantalla& p2, uint32_t color,
                           bool relleno) override;
    // A body with a one-pixel light line along the top and a dark one along the right.
    void DibujarMarcoRelieve(float x0, float y0, float x1, float y1, uint32_t color) override;
    // One DibujarQuadTexturado over the corners with the texture rectangle.
    void DibujarQuadTexturado2D(const TPuntoPantalla& p1, const TPuntoPantalla& p2,
                                const TRectTextura& coordenadas, uint32_t color,
                                CSuperficie* textura, int32_t flags) override;
    // The debug text.
    void ImprimirTexto(int32_t x, int32_t y, uint32_t color, const char* texto) override;
    // The input the debug views read this frame, as the interface gives it: the keys held by
    // virtual key code, and the map point under the cursor (null: the cursor is over no ground).
    void PonerEntradaDepuracion(const std::array<uint8_t, kNumTeclasDepuracion>& teclas,
                                const TVector2D* punto);
    bool TeclaPulsada(uint32_t tecla) const override;
    bool DarPuntoCursor(TVector2D* punto) const override;
    void DibujarLinea2D(const TPuntoPantalla& p1, const TPuntoPantalla& p2, uint32_t color);
    void DibujarPoligono2D(int32_t n, const TPuntoPantalla* puntos, uint32_t color);
    void DibujarPunto2D(const TPuntoPantalla& punto, uint32_t color);
    void DibujarCirculo2D(const TPuntoPantalla& centro, float radio, uint32_t color);
    void DibujarArco2D(const TPuntoPantalla& centro, float radio, uint32_t color, float inicio,
                       float fin);
    // One quad between the corners, not clipped; textura may be null. noLeida is not read.
    void DibujarRectanguloTexturado(const TPuntoPantalla& p1, const TPuntoPantalla& p2,
                                    uint32_t color, CSuperficie* textura, uint32_t noLeida,
                                    int32_t flags);
    void DibujarRectanguloTexturado(float x1, float y1, float x2, float y2, uint32_t color,
                                    CSuperficie* textura, uint32_t noLeida, int32_t flags);
    // Four vertices top-right, bottom-right, top-left, bottom-left of an axis-aligned quad,
    // clipped to the viewport. Leaves the depth test and clipping off.
    void DibujarQuadTexturado(const TVerticePantalla quad[4], CSuperficie* textura,
                              uint32_t noLeida, int32_t flags);
    // Texture coordinates 0 to 1 over (x, y)-(x + ancho, y + alto); not clipped.
    void DibujarImagen(float x, float y, float ancho, float alto, CSuperficie* textura,
                       uint32_t color, int32_t flags);
    // The texture at its own size from the point.
    void DibujarTextura(const TPuntoPantalla& punto, CSuperficie* textura, uint32_t color,
                        int32_t flags);
    void DibujarTextura(float x, float y, CSuperficie* textura, uint32_t color, int32_t flags);
    // Indexed triangle list; the vertices get the sub-pixel adjustment in place.
    void DibujarMallaTexturada2D(uint32_t numIndices, const uint16_t* indices,
                                 uint32_t numVertices, TVerticePantalla* vertices,
                                 CSuperficie* textura, int32_t flags);
    void DibujarMallaTexturada3D(uint32_t numIndices, const uint16_t* indices,
                                 uint32_t numVertices, const TVerticeTextura* vertices,
                                 CSuperficie* textura, int32_t flags);
    // Nine-slice frame of borders bx, by cut from the texture, clipped to the viewport; the
    // centre filled with the colour unless its alpha is 0.
    void DibujarMarcoTexturado(const TPuntoPantalla& p1, const TPuntoPantalla& p2, int32_t bx,
                               int32_t by, CSuperficie* textura, uint32_t relleno);
    // Debug lines naming the sub-pixel mode and the texture options.
    void ImprimirOpcionesRender(int32_t x, int32_t y);
    // The current viewport's size of pixels from the target's top-left corner, as A8R8G8B8 rows
    // top to bottom in a buffer the caller frees with Liberar. 1 with zero outputs on failure.
    int32_t CapturarImagen(uint32_t* ancho, uint32_t* alto, uint32_t** pixels);
    // Whether any point, truncated, lies outside [x, x + ancho) x [y, y + alto).
    static bool PuntosFueraDeRect(int32_t n, const TPuntoPantalla* puntos,
                                  const TRectViewport& rect);
    // Clips an axis-aligned quad in the order of DibujarQuadTexturado, moving its texture
    // coordinates with its edges; false when nothing is left.
    static bool RecortarQuad(TVerticePantalla quad[4], const TRectViewport& rect);

    // World space (IRenderContext).
    void DibujarLinea3D(const TVector3& a, const TVector3& b, uint32_t color) override;
    // A circle of 60 segments in the plane y = 0 of the orientation at the centre; the world
    // transform stays at that frame.
    void DibujarCirculo3D(const TVector3& centro, float radio, const TCuaternion& orientacion,
                          uint32_t color) override;
    void DibujarPoligono3D(int numPuntos, const TVector3* puntos, uint32_t color) override;
    // One line in whatever world transform is set.
    void DibujarSegmentoLocal(const TVector3& a, const TVector3& b, uint32_t color);

    // World-space debug and gizmo drawing. Operations given world points reset the world
    // transform; those given a position and an orientation leave it at that frame.
    // A line at height y between two map points (x, z).
    void DibujarLineaMapa(float x1, float z1, float x2, float z2, uint32_t color, float y);
    // The circle's arc from inicio to fin (radians) in 60 steps.
    void DibujarArco3D(const TVector3& centro, float radio, const TCuaternion& orientacion,
                       uint32_t color, float inicio, float fin);
    // A filled disc in the plane y = 0 of the orientation: a fan of trunc(8 radio) + 1 segments,
    // drawn from both sides.
    void DibujarDisco(const TVector3& centro, float radio, const TCuaternion& orientacion,
                      uint32_t color);
    void DibujarDiscoMapa(float x, float z, float radio, const TCuaternion& orientacion,
                          uint32_t color, float y);
    void DibujarPunto3D(const TVector3& punto, uint32_t color);
    // A rectangle of the ground plane at the corner's height, from the corner to the corner plus
    // (tamX, tamZ).
    void DibujarRectanguloMapa(const TVector3& esquina, float tamX, float tamZ, uint32_t color,
                               bool relleno);
    // Two circles: one level, one upright.
    void DibujarEsfera(const TVector3& centro, float radio, uint32_t color);
    // The twelve edges of a box of half extents ex, ey, ez turned by the orientation about its
    // centre at the position.
    void DibujarCajaAlambre(const TVector3& posicion, const TCuaternion& orientacion, float ex,
                            float ey, float ez, uint32_t color);
    // The edges of a pyramid whose base (2a x 2b) lies at z = -h and whose apex is at z = h.
    void DibujarPiramide(const TVector3& posicion, const TCuaternion& orientacion, float a,
                         float b, float h, uint32_t color);
    // The orientation's x, y and z axes from the position, red, green and blue, each with a
    // pyramid at its tip; in the current state.
    void DibujarEjes(const TVector3& posicion, const TCuaternion& orientacion, float lx, float ly,
                     float lz);
    void DibujarEjesOpacos(const TVector3& posicion, const TCuaternion& orientacion, float lx,
                           float ly, float lz);
    // A box with axes from its minimum corner (or centre, kEjesCentro*) along its half extents
    // (or the largest one, kEjesMaximo*).
    void DibujarCajaEjes(const TVector3& posicion, const TCuaternion& orientacion, float ex,
                         float ey, float ez, uint32_t color, uint32_t flags);
    // A box between two corners of the orientation's frame at the position: each face's outline
    // with the depth test on, or the faces filled with it off.
    void DibujarCajaAlambreLocal(const TVector3& minimo, const TVector3& maximo,
                                 const TCuaternion& orientacion, const TVector3& posicion,
                                 uint32_t color);
    void DibujarCajaSolidaLocal(const TVector3& minimo, const TVector3& maximo,
                                const TCuaternion& orientacion, const TVector3& posicion,
                                uint32_t color);
    // The six edges of a tetrahedron of size s, apex down.
    void DibujarTetraedro(const TCuaternion& orientacion, const TVector3& posicion, float lado,
                          uint32_t color);

    // Textured world geometry, with the depth test on during each call. Quads take their four
    // corners in the order top-left, top-right, bottom-right, bottom-left of the texture.
    void DibujarQuadMundo(const TVector3 esquinas[4], CSuperficie* textura);
    // Drawn twice, the second texture blended over the first.
    void DibujarQuadMundoDoble(const TVector3 esquinas[4], const uint32_t colores[4],
                               CSuperficie* textura1, CSuperficie* textura2);
    void DibujarQuadMundoCoords(const TVector3 esquinas[4], const uint32_t colores[4],
                                const TCoordTextura coords1[4], const TCoordTextura coords2[4],
                                CSuperficie* textura1, CSuperficie* textura2);
    // The same with every coordinate moved one texel of the first texture inwards.
    void DibujarQuadMundoCoordsInset(const TVector3 esquinas[4], const uint32_t colores[4],
                                     const TCoordTextura coords1[4],
                                     const TCoordTextura coords2[4], CSuperficie* textura1,
                                     CSuperficie* textura2);
    // The texture on the screen from (x, y) as whole kLadoBaldosa tiles; what is left over at
    // the right and bottom is not drawn.
    void DibujarTexturaEnBaldosas(float x, float y, CSuperficie* textura);
    // A terrain cell of 3 x 3 vertices (rows of three) in eight triangles: flag bits 1, 2, 4, 8
    // turn the diagonal of the top-left, top-right, bottom-left, bottom-right quarter, bits 4 to
    // 8 choose the orientation entry of the texture rectangles. The second texture (may be
    // null) is blended over the first.
    void DibujarCeldaTerreno(const TVector3 posiciones[9], const uint32_t colores[9],
                             uint32_t flags, const TRectTextura& rect1, const TRectTextura& rect2,
                             CSuperficie* textura1, CSuperficie* textura2);

    // View queries over the vista and the current viewport.
    // True and the screen point when the point lies in the view volume.
    bool ProyectarPunto(const TVector3& punto, TPuntoPantalla* pantalla) const override;
    bool EstaEnVista(const TVector3& punto) const override {
        TPuntoPantalla pantalla;
        return ProyectarPunto(punto, &pantalla);
    }
    // The clip flags; the screen point is always written.
    uint32_t ProyectarPuntoClip(const TVector3& punto, TPuntoPantalla* pantalla) const override;
    // Height in pixels of a vertical segment of that length at the point; the screen point (may
    // be null) as ProyectarPunto gives it.
    float DarAlturaProyectada(const TVector3& punto, float longitud,
                              TPuntoPantalla* pantalla) const;
    // The world ray under a point of the target.
    void DarRayoPantalla(const TPuntoPantalla& pantalla, TVector3* origen,
                         TVector3* direccion) const;
    bool DarRayoPantalla(float x, float y, TVector3* origen, TVector3* direccion) const override;
    // kVisibleDentro, kVisibleFuera or kVisibleCorta.
    int32_t TestEsfera(const TVector3& centro, float radio) const;
    int32_t TestCaja(const TVector3& minimo, const TVector3& maximo) const;
    // -1 when outside one of the planes of the mask, else the mask of those it straddles.
    int32_t TestCajaPlanos(const TVector3& minimo, const TVector3& maximo, int32_t mascara) const;
    int32_t TestPuntos(int32_t n, const TVector3* puntos) const;

private:
    friend void ImprimirTextoDebug(CRenderContext* contexto, int32_t x, int32_t y, uint32_t color,
                                   const char* formato, ...);

    void CrearTablaOrientaciones();
    // Makes the target the device's render target; 0 or 1.
    [[nodiscard]] int32_t PonerObjetivo();
    // The state request of an operation: texture and flag word (-1 for the default).
    void PonerEstado(CSuperficie* textura, int32_t flags);
    // Copies the vertices into the pool of the format and draws them from it, indexed when
    // indices are given; nothing when the pool cannot be locked or the device is lost.
    void DibujarDesdePool(plat::Primitive tipo, uint32_t formato, const void* vertices,
                          uint32_t numVertices, const uint16_t* indices, uint32_t numIndices);
    // A textured quad of four screen vertices as one strip, sub-pixel adjusted.
    void DibujarQuad(TVerticePantalla quad[4]);
    // Screen-space colour vertices in state 0x22 with the depth test off during the call.
    void DibujarColorPantalla(plat::Primitive tipo, const TVerticePantallaColor* vertices,
                              uint32_t numVertices, const uint16_t* indices, uint32_t numIndices);
    // Lines between the points of a screen circle from inicio, paso apart while below fin, then
    // a closing line to fin.
    void DibujarArcoPasos(const TPuntoPantalla& centro, float radio, uint32_t color, float inicio,
                          float fin, float paso);
    // The world transform of the orientation at the position.
    void PonerMundo(const TCuaternion& orientacion, const TVector3& posicion);
    // The corners of a box turned and moved to the world, joined by the indexed lines.
    void DibujarEsquinasUnidas(int32_t numEsquinas, const TVector3* esquinas,
                               const TCuaternion& orientacion, const TVector3& posicion,
                               const uint16_t* indices, uint32_t numIndices, uint32_t color);
    // The eight corners of a box of two corners in its own frame, indexed in that frame.
    void DibujarCajaLocal(const TVector3& minimo, const TVector3& maximo,
                          const TCuaternion& orientacion, const TVector3& posicion,
                          plat::Primitive tipo, const uint16_t* indices, uint32_t numIndices,
                          uint32_t color);
    // A world quad's strip drawn with each texture and coordinate set in turn.
    void DibujarQuadMundoPasadas(const TVector3 esquinas[4], const uint32_t colores[4],
                                 const TCoordTextura* coords[2], CSuperficie* texturas[2]);
    // Screen position of a point of normalised device coordinates.
    void PonerPuntoPantalla(float xNdc, float yNdc, TPuntoPantalla* pantalla) const;
    int32_t DarAnchoObjetivo() const;
    int32_t DarAltoObjetivo() const;

    bool inicializado = false;
    CSuperficie* objetivo = nullptr;
    TRectViewport viewport;
    std::unique_ptr<CVista> vista;
    CRenderDevice* renderDevice = nullptr;
    CDisplayDevice* display = nullptr;
    TMatriz4 matrizVista;
    TMatriz4 matrizProyeccion;
    TMatriz4 matrizVistaProyeccion;
    int32_t orientaciones[32][4] = {};
    int32_t numFrames = 0;
    TRectViewport viewportPedido;
    CRenderContext* padre = nullptr;
    std::array<uint8_t, kNumTeclasDepuracion> teclasDepuracion{};
    TVector2D puntoCursor{};
    bool hayPuntoCursor = false;
};

// The 8x8 debug text at (x, y) in the display device's debug font, formatted with at most 1,023
// characters; nothing without the font.
void ImprimirTextoDebug(CRenderContext* contexto, int32_t x, int32_t y, uint32_t color,
                        const char* formato, ...) __attribute__((format(printf, 5, 6)));
