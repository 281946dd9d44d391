#pragma once
// Angles and the geometry of the map plane: lines, rays, segments, circles and polygons. Angles
// are radians; all arithmetic is single precision. Polygons are arrays of n vertices closed from
// the last back to the first.
#include <cstdint>

#include "base/Vector2D.h"
#include "base/Vector3.h"

// The game's own half turn and full turn, slightly below pi and 2 pi: they, not pi, bound the
// angle ranges, and every peer must step by exactly the same amount.
constexpr float kPi = 3.141592f;
constexpr float kDosPi = 6.283184f;

// Into [0, 2P] by whole turns of 2P.
void NormalizarAngulo2Pi(float* a);
// Into [-P - 1e-6, P + 1e-6] by whole turns of 2P.
void NormalizarAnguloPi(float* a);
// The shorter way between two angles of one range of width 2P.
float DistanciaAngular(float a, float b);
// acos((a . b) / |a|^2): the angle between two vectors of equal length.
float AnguloEntreVectores2D(const TVector2D& a, const TVector2D& b);
// A score in [0, 1]: 0.7 a / b up to a = b, then a straight rise to 1 at a = 3b.
float CurvaProporcion(float a, float b);

// Lines p + t d1 and q + s d2; false when nearly parallel.
bool IntersectarRectas2D(const TVector2D& p, const TVector2D& d1, const TVector2D& q,
                         const TVector2D& d2, TVector2D* out);
// Lines through p1p2 and q1q2 with the parameters of the crossing on each (t on p, s on q); false
// when exactly parallel, outputs then untouched.
bool IntersectarRectasParam(const TVector2D& p1, const TVector2D& p2, const TVector2D& q1,
                            const TVector2D& q2, TVector2D* punto, float* t, float* s);
// The ray o + g dir (g > -1e-6) against the segment ab.
bool IntersectarRayoSegmento2D(const TVector2D& a, const TVector2D& b, const TVector2D& o,
                               const TVector2D& dir, TVector2D* out);
// Segments p1p2 and q1q2; t is the crossing's parameter on p.
bool IntersectarSegmentos2D(const TVector2D& p1, const TVector2D& p2, const TVector2D& q1,
                            const TVector2D& q2, TVector2D* punto, float* t);
// The same with segments given as start and direction.
bool IntersectarSegmentosDir2D(const TVector2D& p, const TVector2D& d1, const TVector2D& q,
                               const TVector2D& d2, TVector2D* punto, float* t);
// The foot of the perpendicular from q on the line p1p2 and its parameter; false when
// |p2 - p1|^2 < 1e-6.
bool ProyectarPuntoEnRecta2D(const TVector2D& p1, const TVector2D& p2, const TVector2D& q,
                             TVector2D* punto, float* t);
// Squared distance on the map plane.
float DistanciaPlano2(const TVector2D& a, const TVector2D& b);
// The point at distance dist from b towards a; b itself when a and b nearly coincide.
void PuntoHaciaADistancia(const TVector2D& a, const TVector2D& b, float dist, TVector2D* out);
// The foot of the perpendicular from p on the line s1s2 with its parameter t, and the squared
// distance from p to the segment. For s1 = s2 the answer is false, with foot s1, t 0 and the
// squared distance to s1.
bool DistanciaCuadradoPuntoSegmento2D(const TVector2D& p, const TVector2D& s1,
                                      const TVector2D& s2, TVector2D* pie, float* t,
                                      float* dist2);
// The point of the segment nearest to p and its squared distance; false (s1 given) when s1 = s2.
bool PuntoMasCercanoEnSegmento2D(const TVector2D& p, const TVector2D& s1, const TVector2D& s2,
                                 TVector2D* cercano, float* dist2);
// The distance from p to the segment (to s1 when s1 = s2).
float DistanciaPuntoSegmento2D(const TVector2D& p, const TVector2D& s1, const TVector2D& s2);
// The point of the segment nearest to c when within squared distance r2.
bool SegmentoCercaDePunto2D(const TVector2D& c, const TVector2D& s1, const TVector2D& s2,
                            float r2, TVector2D* out);

// The parameter in [0, 1] where the segment p + t d meets the circle (c, squared radius r2).
bool SegmentoCortaCirculo(const TVector2D& p, const TVector2D& d, const TVector2D& c, float r2,
                          float* t);
// The parameter in [0, 1) where the ray p + t d enters (or, from inside, leaves) the circle.
bool RayoEntraEnCirculo(const TVector2D& p, const TVector2D& d, const TVector2D& c, float r2,
                        float* t);
// The distance e along d's unit direction at which p enters the circle; true when e in [0, 1].
bool EntradaEnCirculo(const TVector2D& p, const TVector2D& d, const TVector2D& c, float r2,
                      float* e);
// Whether the circle (c, radius r) touches the polygon.
bool CirculoTocaPoligono(const TVector2D* poligono, int n, const TVector2D& c, float r);
// Whether the circle (c, radius r) touches the rectangle from minimo to maximo.
bool CirculoTocaRectangulo(const TVector2D& minimo, const TVector2D& maximo, const TVector2D& c,
                           float r);

// Crossing number of (x, z) against the polygon; an edge counts on one side of its ends only.
bool PuntoEnPoligono2D(const TVector2D* poligono, int n, float x, float z);
// The same on the x and z of 3D vertices.
bool PuntoEnPoligono3D(const TVector3* vertices, int n, float x, float z);
// Crossing number with a ray towards +x that tells a touching vertex from a crossing one.
bool PuntoEnPoligono2DExacto(const TVector2D* poligono, int n, float x, float z);
// Separating-edge test for convex polygons.
bool PoligonosSeSolapan2D(const TVector2D* a, int n, const TVector2D* b, int m);
// True when a vertex of either polygon lies inside the other.
bool PoligonosConVerticesDentro(const TVector2D* a, int n, const TVector2D* b, int m);
// How a polygon meets an axis-aligned rectangle: 0 apart; 1 rectangle corner inside; 2 polygon
// vertex inside the rectangle; 3, 4, 5 an edge crossing the rectangle's top, bottom or left side.
int PoligonoYRectangulo(const TVector2D* poligono, int n, const TVector2D& minimo,
                        const TVector2D& maximo);

// 0xRGB into 0xFFRRGGBB.
uint32_t ColorARGBDesde12Bits(uint32_t c);
