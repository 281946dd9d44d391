// The render context's world-space gizmos: map lines and discs, arcs, points, boxes, pyramids,
// axes and tetrahedra for the debug views, and the textured world quads, screen tiles and
// terrain cells of the same family.
#include <cmath>
#include <cstring>

#include "render/device/RenderDevice.h"
#include "render/device/Superficie.h"
#include "render/draw/RenderContext.h"

namespace {

using plat::Primitive;

// A full turn in radians. The quarter turn below follows from it: 6.2832 * 90 / 360 = 1.5708.
constexpr float kDosPi = 6.28318530718f;
constexpr float kCuartoVuelta = kDosPi * 90.0f / 360.0f;
constexpr int kSegmentosArco = 60;
constexpr uint32_t kBlanco = 0xFFFFFFFF;
constexpr uint32_t kRojo = 0xFFFF0000, kVerde = 0xFF00FF00, kAzul = 0xFF0000FF;
// Gizmos and their pyramids: opaque with depth writes; blended without.
constexpr uint32_t kEstadoGizmo = kEstadoTextura | kEstadoOpaco;
constexpr uint32_t kEstadoGizmoAlfa = kEstadoTextura | kEstadoAlfa;
// Textured world geometry: the first pass opaque, the second blended over it.
constexpr uint32_t kEstadoMundoBase = kEstadoFiltroLineal | kEstadoTextura | kEstadoOpaco;
constexpr uint32_t kEstadoMundoEncima = kEstadoFiltroLineal | kEstadoTextura | kEstadoAlfa;
// A disc of more segments than this cannot be held by a dynamic buffer anyway.
constexpr double kMaxSegmentosDisco = 65534.0;

// The twelve edges of the box corners of DibujarCajaAlambre.
constexpr uint16_t kAristasCaja[24] = {0, 1, 0, 3, 2, 3, 1, 2, 1, 5, 5, 6,
                                       6, 2, 5, 4, 0, 4, 3, 7, 7, 6, 4, 7};
// Edges as pairs for a line list: the first four pairs close the base square 0-1-2-3, the last
// four join each base corner to the apex, corner 4.
constexpr uint16_t kAristasPiramide[16] = {0, 1, 0, 3, 2, 3, 1, 2, 0, 4, 1, 4, 2, 4, 3, 4};
// Each face of a local box outlined as a closed loop.
constexpr uint16_t kContornosCaja[48] = {0, 1, 1, 2, 2, 3, 3, 0, 1, 5, 5, 6, 6, 2, 2, 1,
                                         0, 4, 4, 7, 7, 3, 3, 0, 3, 2, 2, 6, 6, 7, 7, 3,
                                         4, 5, 5, 6, 6, 7, 7, 4, 0, 1, 1, 5, 5, 4, 4, 0};
// The same faces as two triangles each.
constexpr uint16_t kCarasCaja[36] = {0, 1, 2, 0, 2, 3, 1, 5, 6, 1, 6, 2, 0, 4, 7, 0, 7, 3,
                                     3, 2, 6, 3, 6, 7, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4};
// The quarters of a terrain cell: with their flag, the two diagonals' triangles.
constexpr uint16_t kTriangulosCelda[4][2][6] = {
    {{0, 1, 4, 0, 4, 3}, {0, 1, 3, 1, 4, 3}},
    {{1, 2, 5, 1, 5, 4}, {1, 2, 4, 2, 5, 4}},
    {{3, 4, 7, 3, 7, 6}, {3, 4, 6, 4, 7, 6}},
    {{4, 5, 8, 4, 8, 7}, {4, 5, 7, 5, 8, 7}},
};
// The strip order of a world quad's corners, and each corner's texture coordinates.
constexpr int kOrdenQuad[4] = {1, 2, 0, 3};
constexpr TCoordTextura kCoordsQuad[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

TVerticeColor VerticeColor(const TVector3& p, uint32_t color) {
    return TVerticeColor{p.x, p.y, p.z, color};
}

// A point on the circle in the local xz plane, with y at 0. Angle 0 lies on +x and a quarter turn
// on +z. Arcs and discs get their tilt from the world matrix, not from here.
TVector3 PuntoCirculo(float radio, float angulo) {
    return CrearVector3(radio * std::cos(angulo), 0.0f, radio * std::sin(angulo));
}

// One texel of the texture in u and v; none without a texture.
TCoordTextura Texel(const CSuperficie* textura) {
    // The size check keeps the divisions below from dividing by zero. A texture 256 wide gives u =
    // 1/256 = 0.0039.
    if (textura == nullptr || textura->DarAncho() == 0 || textura->DarAlto() == 0) {
        return TCoordTextura{};
    }
    return TCoordTextura{1.0f / float(textura->DarAncho()), 1.0f / float(textura->DarAlto())};
}

// su and sv count texels, and their sign gives the direction: su = -1 with a 256-wide texture
// takes u from 1 to 0.9961. With no texture the texel is zero and the coordinates come back
// unchanged.
TCoordTextura Desplazar(const TCoordTextura& c, const TCoordTextura& texel, float su, float sv) {
    return TCoordTextura{c.u + su * texel.u, c.v + sv * texel.v};
}

TCoordTextura Media(const TCoordTextura& a, const TCoordTextura& b) {
    return TCoordTextura{(a.u + b.u) * 0.5f, (a.v + b.v) * 0.5f};
}

// The depth test on or off for the life of the object, then as it was.
class CZBufferDurante {
public:
    // The previous state is read in the initializer list, before the body changes it. The device
    // pointer is used unchecked and must outlive the object.
    CZBufferDurante(CRenderDevice* dispositivo, bool activo)
        : renderDevice(dispositivo), estaba((dispositivo->DarBitsEstado() & kBitZBuffer) != 0) {
        renderDevice->PonerZBuffer(activo);
    }
    // Running in the destructor, the restore also covers early returns, so drawing code needs only
    // a local object declared before its draws.
    ~CZBufferDurante() { renderDevice->PonerZBuffer(estaba); }
    // Not copyable, since a second object would restore the state a second time, possibly after
    // other code had changed it.
    CZBufferDurante(const CZBufferDurante&) = delete;
    CZBufferDurante& operator=(const CZBufferDurante&) = delete;

private:
    CRenderDevice* renderDevice;
    bool estaba;
};

}  // namespace

// Sets the device's world matrix from a rotation and a translation, for methods that pass local
// vertices. It is not undone afterwards, so methods that pass world coordinates call
// QuitarMatrizMundo before they draw.
void CRenderContext::PonerMundo(const TCuaternion& orientacion, const TVector3& posicion) {
    TMatriz4 mundo;
    mundo.DesdeCuaternion(orientacion, posicion);
    renderDevice->PonerMatrizMundo(mundo);
}

// Map coordinates are the world's x and z; y is the one height shared by both ends.
void CRenderContext::DibujarLineaMapa(float x1, float z1, float x2, float z2, uint32_t color,
                                      float y) {
    DibujarLinea3D(CrearVector3(x1, y, z1), CrearVector3(x2, y, z2), color);
}

// Draws the arc as a chain of chords in the circle's local plane, turned and placed by the world
// matrix. The angles are in radians and should rise from inicio to fin; if fin is not greater, the
// loop does not run and a single chord joins the two ends.
void CRenderContext::DibujarArco3D(const TVector3& centro, float radio,
                                   const TCuaternion& orientacion, uint32_t color, float inicio,
                                   float fin) {
    PonerEstado(nullptr, kEstadoGizmo);
    PonerMundo(orientacion, centro);
    // The arc is cut into 60 steps whatever its span or radius: a full turn gives 0.1047 radians,
    // or 6 degrees, for each chord.
    const float paso = (fin - inicio) / kSegmentosArco;
    TVector3 anterior = PuntoCirculo(radio, inicio);
    // The angle is computed from i each time instead of being accumulated, so rounding errors do
    // not add up. The strict comparison leaves the end point to the call after the loop.
    for (int i = 1; inicio + paso * static_cast<float>(i) < fin; i++) {
        const TVector3 siguiente = PuntoCirculo(radio, inicio + paso * static_cast<float>(i));
        DibujarSegmentoLocal(anterior, siguiente, color);
        anterior = siguiente;
    }
    // The last chord ends at fin itself, so the arc closes exactly even when rounding makes the
    // steps fall a little short of it.
    DibujarSegmentoLocal(anterior, PuntoCirculo(radio, fin), color);
}

// Fills a disc with a triangle fan written straight into a dynamic vertex buffer: lock, fill,
// unlock, draw. A failed lock or unlock skips the disc silently, with the state and world matrix
// set here left in place.
void CRenderContext::DibujarDisco(const TVector3& centro, float radio,
                                  const TCuaternion& orientacion, uint32_t color) {
    // The count grows with the radius, about eight segments for each unit: a radius of 2.6 gives
    // 20.8, truncated to 20, plus 1, so 21 segments. It stays a double until its range is checked,
    // because converting an out-of-range value to an integer is undefined.
    const double segmentos = std::trunc(double(kDosPi * radio * 8.0f / kDosPi)) + 1.0;
    // Written as a negated range so that a NaN radius, which fails both comparisons, is turned
    // away as well. At the upper limit the fan takes 65534 + 2 = 65536 vertices.
    if (!(segmentos >= 1.0 && segmentos <= kMaxSegmentosDisco)) {
        return;
    }
    const uint32_t m = static_cast<uint32_t>(segmentos);
    PonerEstado(nullptr, kEstadoGizmoAlfa);
    PonerMundo(orientacion, centro);
    void* datos = nullptr;
    CBufferVertices* buffer = nullptr;
    plat::GfxVertexBuffer* salida = nullptr;
    // The fan needs m + 2 vertices: the centre, m points on the rim, and the first rim point again
    // to close it. For 21 segments that is 23.
    if (renderDevice->DarDispositivo() == nullptr ||
        renderDevice->BloquearVertices(kFormatoXyzColorTex, m + 2, &datos, &buffer) != 0) {
        return;
    }
    auto* abanico = static_cast<TVerticeTextura*>(datos);
    abanico[0] = TVerticeTextura{0.0f, 0.0f, 0.0f, color};
    // The inclusive bound writes m + 1 rim points. The last, at a full turn, falls on the first
    // and closes the final triangle; stopping at m - 1 would leave a wedge open.
    for (uint32_t i = 0; i <= m; i++) {
        const TVector3 p = PuntoCirculo(radio, kDosPi * float(i) / float(m));
        abanico[i + 1] = TVerticeTextura{p.x, p.y, p.z, color};
    }
    if (renderDevice->DesbloquearVertices(buffer, &salida) != 0) {
        return;
    }
    // With culling off the disc shows from both sides, whatever its orientation. Afterwards the
    // mode is set to kCullAntihorario, not to whatever was active before the call.
    renderDevice->PonerModoCull(kCullNinguno);
    (void)renderDevice->DarDispositivo()->DrawPrimitiveVB(Primitive::TriangleFan, *salida, 0,
                                                          m + 2, 0);
    renderDevice->PonerModoCull(kCullAntihorario);
}

void CRenderContext::DibujarDiscoMapa(float x, float z, float radio,
                                      const TCuaternion& orientacion, uint32_t color, float y) {
    DibujarDisco(CrearVector3(x, y, z), radio, orientacion, color);
}

// The point is already in world coordinates, so the world matrix has to be removed first or a
// previous gizmo's transform would move it.
void CRenderContext::DibujarPunto3D(const TVector3& punto, uint32_t color) {
    PonerEstado(nullptr, kEstadoGizmoAlfa);
    renderDevice->QuitarMatrizMundo();
    const TVerticeColor vertice = VerticeColor(punto, color);
    DibujarPrimitiva(Primitive::PointList, kFormatoXyzColor, &vertice, 1);
}

// Draws an axis-aligned rectangle at the height of esquina, which is the corner from which tamX
// and tamZ extend. One set of four vertices serves both the filled and the outlined form.
void CRenderContext::DibujarRectanguloMapa(const TVector3& esquina, float tamX, float tamZ,
                                           uint32_t color, bool relleno) {
    PonerEstado(nullptr, kEstadoGizmoAlfa);
    renderDevice->QuitarMatrizMundo();
    const float x = esquina.x, y = esquina.y, z = esquina.z;
    const TVerticeColor vertices[4] = {{x + tamX, y, z, color},
                                       {x + tamX, y, z + tamZ, color},
                                       {x, y, z, color},
                                       {x, y, z + tamZ, color}};
    if (relleno) {
        DibujarPrimitiva(Primitive::TriangleStrip, kFormatoXyzColor, vertices, 4);
    } else {
        // The vertices are in strip order, which zigzags across the rectangle. Visiting 0, 1, 3, 2
        // walks the perimeter instead, and the final 0 closes the line.
        static constexpr uint16_t kContorno[5] = {0, 1, 3, 2, 0};
        DibujarPrimitivaIndexada(Primitive::LineStrip, kFormatoXyzColor, vertices, 4, kContorno,
                                 5);
    }
}

// Suggests a sphere with two circles of the same centre and radius, the second turned a quarter
// turn about the x axis so that it stands across the first.
void CRenderContext::DibujarEsfera(const TVector3& centro, float radio, uint32_t color) {
    DibujarCirculo3D(centro, radio, TCuaternion{}, color);
    TCuaternion vertical;
    vertical.DesdeEjeAngulo(kCuartoVuelta, CrearVector3(1.0f, 0.0f, 0.0f));
    DibujarCirculo3D(centro, radio, vertical, color);
}

// Rotates and translates the corners on the CPU and draws them as world coordinates in one indexed
// line list. It does not call PonerEstado, so the caller's render state applies.
void CRenderContext::DibujarEsquinasUnidas(int32_t numEsquinas, const TVector3* esquinas,
                                           const TCuaternion& orientacion,
                                           const TVector3& posicion, const uint16_t* indices,
                                           uint32_t numIndices, uint32_t color) {
    renderDevice->QuitarMatrizMundo();
    // Room for a box's eight corners. numEsquinas is not checked, so it must not exceed 8, and
    // each index must be below it.
    TVerticeColor vertices[8];
    for (int32_t i = 0; i < numEsquinas; i++) {
        TVector3 girada;
        esquinas[i].Rotar(orientacion, &girada);
        vertices[i] = VerticeColor(girada.Sumar(posicion), color);
    }
    DibujarPrimitivaIndexada(Primitive::LineList, kFormatoXyzColor, vertices,
                             static_cast<uint32_t>(numEsquinas), indices, numIndices);
}

// ex, ey and ez are half sizes, measured from the centre at posicion: ex = 2 gives a box 4 wide.
// The render state must be set beforehand, as DibujarCajaEjes does.
void CRenderContext::DibujarCajaAlambre(const TVector3& posicion, const TCuaternion& orientacion,
                                        float ex, float ey, float ez, uint32_t color) {
    const TVector3 esquinas[8] = {
        CrearVector3(-ex, ey, -ez), CrearVector3(ex, ey, -ez),  CrearVector3(ex, -ey, -ez),
        CrearVector3(-ex, -ey, -ez), CrearVector3(-ex, ey, ez), CrearVector3(ex, ey, ez),
        CrearVector3(ex, -ey, ez),  CrearVector3(-ex, -ey, ez)};
    DibujarEsquinasUnidas(8, esquinas, orientacion, posicion, kAristasCaja, 24, color);
}

// The base is 2a by 2b at local z = -h and the apex lies at +h, so posicion is halfway up the
// height. The render state is left to the caller.
void CRenderContext::DibujarPiramide(const TVector3& posicion, const TCuaternion& orientacion,
                                     float a, float b, float h, uint32_t color) {
    const TVector3 esquinas[5] = {CrearVector3(-a, b, -h), CrearVector3(a, b, -h),
                                  CrearVector3(a, -b, -h), CrearVector3(-a, -b, -h),
                                  CrearVector3(0.0f, 0.0f, h)};
    DibujarEsquinasUnidas(5, esquinas, orientacion, posicion, kAristasPiramide, 16, color);
}

// Draws three coloured segments from posicion, each with a pyramid as its head. It leaves the
// render state to the caller; DibujarEjesOpacos and DibujarCajaEjes set it first.
void CRenderContext::DibujarEjes(const TVector3& posicion, const TCuaternion& orientacion,
                                 float lx, float ly, float lz) {
    // Each axis, its colour, its length and the turn carrying a pyramid's z axis onto it.
    const struct {
        TVector3 eje;
        uint32_t color;
        float longitud;
        TVector3 ejeGiro;
        float giro;
    } ejes[3] = {
        {CrearVector3(1, 0, 0), kRojo, lx, CrearVector3(0, 1, 0), kCuartoVuelta},
        {CrearVector3(0, 1, 0), kVerde, ly, CrearVector3(1, 0, 0), -kCuartoVuelta},
        {CrearVector3(0, 0, 1), kAzul, lz, CrearVector3(1, 0, 0), 0.0f},
    };
    for (const auto& eje : ejes) {
        // The segment's ends are computed in world coordinates, so no world matrix may be active.
        renderDevice->QuitarMatrizMundo();
        TVector3 direccion;
        eje.eje.Rotar(orientacion, &direccion);
        const TVector3 punta = posicion.Sumar(direccion.Escalar(eje.longitud));
        DibujarSegmentoLocal(posicion, punta, eje.color);
        // The head first needs its own z axis turned onto this axis, then the orientation of the
        // whole set, so the two rotations are combined into one.
        TCuaternion giro, orientacionPunta;
        giro.DesdeEjeAngulo(eje.giro, eje.ejeGiro);
        giro.Multiplicar(orientacion, &orientacionPunta);
        // The head is centred on the tip, and its half height is a tenth of lz for all three axes.
        // With lz = 10 the z head runs from 9 to 11 along its axis.
        DibujarPiramide(punta, orientacionPunta, 0.1f * lx, 0.1f * ly, 0.1f * lz, eje.color);
    }
}

void CRenderContext::DibujarEjesOpacos(const TVector3& posicion, const TCuaternion& orientacion,
                                       float lx, float ly, float lz) {
    PonerEstado(nullptr, kEstadoGizmo);
    DibujarEjes(posicion, orientacion, lx, ly, lz);
}

// Draws a wire box and its axes together. The state is set once here because neither DibujarEjes
// nor DibujarCajaAlambre sets it.
void CRenderContext::DibujarCajaEjes(const TVector3& posicion, const TCuaternion& orientacion,
                                     float ex, float ey, float ez, uint32_t color,
                                     uint32_t flags) {
    PonerEstado(nullptr, kEstadoGizmo);
    // For each coordinate the axes start at the box centre if its flag is set, otherwise one half
    // size below it: posicion.x = 10 and ex = 2 give 8.
    const TVector3 origen = CrearVector3((flags & kEjesCentroX) ? posicion.x : posicion.x - ex,
                                         (flags & kEjesCentroY) ? posicion.y : posicion.y - ey,
                                         (flags & kEjesCentroZ) ? posicion.z : posicion.z - ez);
    // A flagged axis takes the largest half size as its length. With 2, 5 and 1, kEjesMaximoX
    // lengthens the x axis from 2 to 5.
    const float maximo = std::fmax(ex, std::fmax(ey, ez));
    DibujarEjes(origen, orientacion, (flags & kEjesMaximoX) ? maximo : ex,
                (flags & kEjesMaximoY) ? maximo : ey, (flags & kEjesMaximoZ) ? maximo : ez);
    DibujarCajaAlambre(posicion, orientacion, ex, ey, ez, color);
}

// Shared by the wire and solid local boxes, which differ in primitive type, index table and depth
// test. The corners stay local and the world matrix places them, so the box need not be centred on
// posicion.
void CRenderContext::DibujarCajaLocal(const TVector3& minimo, const TVector3& maximo,
                                      const TCuaternion& orientacion, const TVector3& posicion,
                                      Primitive tipo, const uint16_t* indices,
                                      uint32_t numIndices, uint32_t color) {
    PonerEstado(nullptr, kEstadoGizmoAlfa);
    PonerMundo(orientacion, posicion);
    TVerticeColor esquinas[8];
    for (int i = 0; i < 8; i++) {
        // Corners 0 to 3 go round the minimum z face from the minimum corner, 4 to 7 likewise.
        const bool xMax = i % 4 >= 2, yMax = i % 4 == 1 || i % 4 == 2, zMax = i >= 4;
        esquinas[i] = TVerticeColor{xMax ? maximo.x : minimo.x, yMax ? maximo.y : minimo.y,
                                    zMax ? maximo.z : minimo.z, color};
    }
    DibujarPrimitivaIndexada(tipo, kFormatoXyzColor, esquinas, 8, indices, numIndices);
}

void CRenderContext::DibujarCajaAlambreLocal(const TVector3& minimo, const TVector3& maximo,
                                             const TCuaternion& orientacion,
                                             const TVector3& posicion, uint32_t color) {
    // Must be a named local: a temporary would be destroyed at the end of this statement,
    // restoring the depth test before the box is drawn.
    const CZBufferDurante zBuffer(renderDevice, true);
    DibujarCajaLocal(minimo, maximo, orientacion, posicion, Primitive::LineList, kContornosCaja,
                     48, color);
}

// The same corners as the wire version, filled as twelve triangles. The depth test is switched off
// for the draw, so the box is meant to show through what stands in front of it, then put back on
// return.
void CRenderContext::DibujarCajaSolidaLocal(const TVector3& minimo, const TVector3& maximo,
                                            const TCuaternion& orientacion,
                                            const TVector3& posicion, uint32_t color) {
    const CZBufferDurante zBuffer(renderDevice, false);
    DibujarCajaLocal(minimo, maximo, orientacion, posicion, Primitive::TriangleList, kCarasCaja,
                     36, color);
}

void CRenderContext::DibujarTetraedro(const TCuaternion& orientacion, const TVector3& posicion,
                                      float lado, uint32_t color) {
    PonerEstado(nullptr, kEstadoGizmo);
    PonerMundo(orientacion, posicion);
    // lado is the height along y: one corner lies at -h and the other three at +h. For lado = 2, h
    // is 1 and c is the square root of 2, about 1.414.
    const float h = lado / 2.0f;
    const float c = std::sqrt(2.0f * h * h);
    const TVector3 a = CrearVector3(0.0f, -h, 0.0f), b = CrearVector3(-c, h, c),
                   cc = CrearVector3(c, h, c), d = CrearVector3(0.0f, h, -c);
    // Four corners make six pairs, and each pair appears once, so no edge is drawn twice.
    const TVector3* aristas[6][2] = {{&a, &b}, {&b, &cc}, {&cc, &a},
                                     {&a, &d}, {&b, &d},  {&cc, &d}};
    for (const auto& arista : aristas) {
        DibujarSegmentoLocal(*arista[0], *arista[1], color);
    }
}

// Draws the same quad once for each coordinate set, the second pass blended over the first.
// Corners must go round the quad in order, with colours and coordinates numbered alike; kOrdenQuad
// then turns them into a strip.
void CRenderContext::DibujarQuadMundoPasadas(const TVector3 esquinas[4],
                                             const uint32_t colores[4],
                                             const TCoordTextura* coords[2],
                                             CSuperficie* texturas[2]) {
    const CZBufferDurante zBuffer(renderDevice, true);
    renderDevice->QuitarMatrizMundo();
    const uint32_t estados[2] = {kEstadoMundoBase, kEstadoMundoEncima};
    // The passes stop at the first null coordinate set, which is how DibujarQuadMundo asks for a
    // single pass. It is the coordinates, not the texture, that decide.
    for (int pasada = 0; pasada < 2 && coords[pasada] != nullptr; pasada++) {
        TVerticeTextura tira[4];
        for (int i = 0; i < 4; i++) {
            // Strip order 1, 2, 0, 3 gives the triangles 1-2-0 and 2-0-3, which share the diagonal
            // from corner 0 to corner 2. Taking the corners in order would make the triangles
            // overlap and leave part of the quad uncovered.
            const int esquina = kOrdenQuad[i];
            const TVector3& p = esquinas[esquina];
            const TCoordTextura& c = coords[pasada][esquina];
            tira[i] = TVerticeTextura{p.x, p.y, p.z, colores[esquina], c.u, c.v};
        }
        PonerEstado(texturas[pasada], static_cast<int32_t>(estados[pasada]));
        DibujarPrimitiva(Primitive::TriangleStrip, kFormatoXyzColorTex, tira, 4);
    }
}

// One opaque pass with white vertices and the whole texture, corner 0 taking (0, 0) and corner 2
// taking (1, 1).
void CRenderContext::DibujarQuadMundo(const TVector3 esquinas[4], CSuperficie* textura) {
    const uint32_t blancos[4] = {kBlanco, kBlanco, kBlanco, kBlanco};
    const TCoordTextura* coords[2] = {kCoordsQuad, nullptr};
    CSuperficie* texturas[2] = {textura, nullptr};
    DibujarQuadMundoPasadas(esquinas, blancos, coords, texturas);
}

// Here both passes use the full texture, so the strip is built once, with the same coordinates in
// both sets, and drawn twice with only the state and texture changed.
void CRenderContext::DibujarQuadMundoDoble(const TVector3 esquinas[4], const uint32_t colores[4],
                                           CSuperficie* textura1, CSuperficie* textura2) {
    const CZBufferDurante zBuffer(renderDevice, true);
    renderDevice->QuitarMatrizMundo();
    TVerticeTextura2 tira[4];
    for (int i = 0; i < 4; i++) {
        const int esquina = kOrdenQuad[i];
        const TVector3& p = esquinas[esquina];
        const TCoordTextura& c = kCoordsQuad[esquina];
        tira[i] = TVerticeTextura2{p.x, p.y, p.z, colores[esquina], c.u, c.v, c.u, c.v};
    }
    PonerEstado(textura1, static_cast<int32_t>(kEstadoMundoBase));
    DibujarPrimitiva(Primitive::TriangleStrip, kFormatoXyzColorTex2, tira, 4);
    PonerEstado(textura2, static_cast<int32_t>(kEstadoMundoEncima));
    DibujarPrimitiva(Primitive::TriangleStrip, kFormatoXyzColorTex2, tira, 4);
}

void CRenderContext::DibujarQuadMundoCoords(const TVector3 esquinas[4], const uint32_t colores[4],
                                            const TCoordTextura coords1[4],
                                            const TCoordTextura coords2[4],
                                            CSuperficie* textura1, CSuperficie* textura2) {
    const TCoordTextura* coords[2] = {coords1, coords2};
    CSuperficie* texturas[2] = {textura1, textura2};
    DibujarQuadMundoPasadas(esquinas, colores, coords, texturas);
}

// Shifts the coordinates by one texel and hands them to DibujarQuadMundoCoords. The caller's
// arrays are left untouched, as the shifted values go into local copies.
void CRenderContext::DibujarQuadMundoCoordsInset(const TVector3 esquinas[4],
                                                 const uint32_t colores[4],
                                                 const TCoordTextura coords1[4],
                                                 const TCoordTextura coords2[4],
                                                 CSuperficie* textura1, CSuperficie* textura2) {
    const TCoordTextura texel = Texel(textura1);
    static constexpr float kSignos1[4] = {1, -1, -1, 1};
    // Signs for u and v that pull each corner towards the middle. With a 256 by 256 first texture,
    // (1, 0) becomes (255/256, 1/256).
    static constexpr float kSignos2[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    TCoordTextura dentro1[4], dentro2[4];
    for (int i = 0; i < 4; i++) {
        dentro1[i] = Desplazar(coords1[i], texel, kSignos1[i], kSignos1[i]);
        dentro2[i] = Desplazar(coords2[i], texel, kSignos2[i][0], kSignos2[i][1]);
    }
    DibujarQuadMundoCoords(esquinas, colores, dentro1, dentro2, textura1, textura2);
}

// Draws a texture at its own scale as a grid of square screen tiles, with (x, y) as the corner of
// the first tile. One state call before the loops serves all the tiles.
void CRenderContext::DibujarTexturaEnBaldosas(float x, float y, CSuperficie* textura) {
    if (textura == nullptr) {
        return;
    }
    // Integer division counts whole tiles only, so a remainder at the edge adds no extra column or
    // row.
    const uint32_t columnas = textura->DarAncho() / kLadoBaldosa;
    const uint32_t filas = textura->DarAlto() / kLadoBaldosa;
    // A texture smaller than one tile in either direction draws nothing. This also protects the
    // divisions by columnas and filas below.
    if (columnas == 0 || filas == 0) {
        return;
    }
    PonerEstado(textura, static_cast<int32_t>(kEstadoMundoBase));
    const TCoordTextura texel = Texel(textura);
    const float lado = static_cast<float>(kLadoBaldosa);
    for (uint32_t j = 0; j < filas; j++) {
        for (uint32_t m = 0; m < columnas; m++) {
            const float x0 = x + lado * float(m), y0 = y + lado * float(j);
            // Each tile covers an equal share of the texture, drawn in by a texel at both ends so
            // that linear filtering does not blend in the neighbouring tile. With 4 columns, tile
            // 1 runs from 0.25 + texel.u to 0.5 - texel.u.
            const float u0 = float(m) / float(columnas) + texel.u;
            const float u1 = float(m + 1) / float(columnas) - texel.u;
            const float v0 = float(j) / float(filas) + texel.v;
            const float v1 = float(j + 1) / float(filas) - texel.v;
            TVerticePantalla quad[4] = {{x0 + lado, y0, 0, 1, kBlanco, u1, v0},
                                        {x0 + lado, y0 + lado, 0, 1, kBlanco, u1, v1},
                                        {x0, y0, 0, 1, kBlanco, u0, v0},
                                        {x0, y0 + lado, 0, 1, kBlanco, u0, v1}};
            DibujarQuad(quad);
        }
    }
}

// Draws a cell of three by three vertices, numbered row by row with 4 in the centre, as eight
// triangles. The low four bits of flags choose the diagonal of each quarter, and the next five
// choose how the texture is oriented.
void CRenderContext::DibujarCeldaTerreno(const TVector3 posiciones[9], const uint32_t colores[9],
                                         uint32_t flags, const TRectTextura& rect1,
                                         const TRectTextura& rect2, CSuperficie* textura1,
                                         CSuperficie* textura2) {
    uint16_t indices[24];
    for (int cuarto = 0; cuarto < 4; cuarto++) {
        // With flags = 0x25, bits 0 and 2 are set: quarter 0 is split along 1-3 instead of 0-4,
        // and quarter 2 along 4-6 instead of 3-7.
        const bool girado = (flags & (1u << cuarto)) != 0;
        std::memcpy(indices + 6 * cuarto, kTriangulosCelda[cuarto][girado ? 1 : 0],
                    sizeof(uint16_t) * 6);
    }
    // The five bits above the diagonals give an index from 0 to 31; 0x25 gives 2. The result is
    // read as four positions in the rectangle's corner array, so each must be from 0 to 3.
    const int32_t* orden = DarOrientacion(static_cast<int32_t>((flags >> 4) & 31));
    TVerticeTextura vertices[9];
    // Fills the shared vertex array for one texture. Positions and colours are the same on both
    // calls and only the coordinates change, so each call must come just before its own draw.
    auto rellenar = [&](const TRectTextura& rect, const CSuperficie* textura) {
        const TCoordTextura texel = Texel(textura);
        // The rectangle's corners, each moved one texel inwards, in the order orden refers to:
        // both u ends at v0, then both at v1.
        const TCoordTextura r[4] = {Desplazar({rect.u0, rect.v0}, texel, 1, 1),
                                    Desplazar({rect.u1, rect.v0}, texel, -1, 1),
                                    Desplazar({rect.u0, rect.v1}, texel, 1, -1),
                                    Desplazar({rect.u1, rect.v1}, texel, -1, -1)};
        TCoordTextura c[9];
        // The corners are assigned in the order 0, 6, 2, 8, not row by row. An orden of 0, 1, 2, 3
        // therefore puts (u1, v0) on vertex 6 and (u0, v1) on vertex 2.
        c[0] = r[orden[0]];
        c[6] = r[orden[1]];
        c[2] = r[orden[2]];
        c[8] = r[orden[3]];
        // Edge and centre coordinates are averaged from the corners already placed, so they follow
        // any orientation. Vertex 4 comes last because it needs 1 and 7.
        c[1] = Media(c[0], c[2]);
        c[7] = Media(c[6], c[8]);
        c[3] = Media(c[0], c[6]);
        c[5] = Media(c[2], c[8]);
        c[4] = Media(c[1], c[7]);
        for (int i = 0; i < 9; i++) {
            const TVector3& p = posiciones[i];
            vertices[i] = TVerticeTextura{p.x, p.y, p.z, colores[i], c[i].u, c[i].v};
        }
    };
    const CZBufferDurante zBuffer(renderDevice, true);
    renderDevice->QuitarMatrizMundo();
    rellenar(rect1, textura1);
    PonerEstado(textura1, static_cast<int32_t>(kEstadoMundoBase));
    DibujarPrimitivaIndexada(Primitive::TriangleList, kFormatoXyzColorTex, vertices, 9, indices,
                             24);
    // The second layer is optional. It reuses the same indices, so its triangles match the first
    // layer's exactly, and is blended over it.
    if (textura2 != nullptr) {
        rellenar(rect2, textura2);
        PonerEstado(textura2, static_cast<int32_t>(kEstadoMundoEncima));
        DibujarPrimitivaIndexada(Primitive::TriangleList, kFormatoXyzColorTex, vertices, 9,
                                 indices, 24);
    }
}
