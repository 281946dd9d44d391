/*
 * Describes areas of the map as rectangles, ellipses or polygons that can be tested for a point,
 * asked for a point to go to, drawn and saved. The shapes share a base that holds the name and id
 * and saves them ahead of the shape's own data. Rectangles and ellipses pick a random target and
 * pass it through a path search, so the answer suits the troop that asks. Zones made from a shape
 * get their starting name and id at once, while those made from a type number are bare objects for
 * Serializar to fill.
 */
#include "world/Zona.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "base/GestorMemoria.h"
#include "base/IteradorElipse.h"
#include "base/IteradorLinea.h"
#include "map/BuscadorCasillas.h"
#include "map/IRenderContext.h"
#include "orders/Aleatorio.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/AlturasTerreno.h"

namespace {

// A troop wider than this walks the wide-formation variant of the cell words.
constexpr float kAnchoFormacionAncha = 2.0f;
constexpr float kAlturaLineaZona = 0.5f;
constexpr float kDosPiZona = 6.283185f;
constexpr float kDireccionMinima = 0.000001f;

int SerializarPunto(CArchivo* archivo, float* x, float* z) {
    // The single bar runs both calls even when one fails, and joins their codes into one that is
    // non-zero if either was.
    return SerializarFinito(archivo, x) | SerializarFinito(archivo, z);
}

// The cast drops the fraction towards zero, so 3.9 becomes 3 and -0.5 becomes 0.
TCelda CeldaTruncada(float x, float z) {
    return TCelda{static_cast<int32_t>(x), static_cast<int32_t>(z)};
}

}  // namespace

// --- base ---

void CZona::Iniciar() {
    PonerNombre(this, "SIN_NOMBRE");
    id = -1;
    inicializada = 1;
}

// The base has no shape to leave, so it answers false and does not touch the output; the rectangle
// overrides it.
bool CZona::PuntoSalida(const TVector2D&, const TVector2D&, TVector2D*) const {
    return false;
}

int CZona::Serializar(CArchivo* archivo, CContextoSerializacion*) {
    int resultado = archivo->SerializarTexto(nombre, kLongitudNombreZonaGuardado);
    resultado |= archivo->SerializarEntero32(&id);
    // A zone made by CrearZonaPorTipo has not been through Iniciar, so reading is what marks it as
    // in use.
    if (!archivo->Escribiendo()) {
        inicializada = 1;
    }
    return resultado != 0 ? 1 : 0;
}

// Searches a path from the zone's centre to the target with the movement class's masks and answers
// the path's last point, not the target itself. The centre is the answer when the troop has no
// map, the searcher cannot start or the path is empty.
TVector2D CZona::HacerAlcanzable(const TVector2D& objetivo, const CTropa& tropa,
                                 const TClaseMovimiento& movimiento) const {
    const TVector2D centro = DarCentro();
    CMapaLogico* mapa = tropa.DarMapa();
    if (!mapa) {
        return centro;
    }
    CBuscadorCasillas buscador;
    CListaPuntos camino;
    const uint8_t ancha = tropa.DarAnchoFormacion() > kAnchoFormacionAncha ? 1 : 0;
    if (buscador.Init(mapa) == 0) {
        buscador.BuscarCamino(centro, objetivo, &camino, movimiento.mascaraCasilla,
                              movimiento.mascaraTerreno, ancha, false, 0xFFFFFFFFu, nullptr);
    }
    return camino.DarCola() ? camino.DarCola()->elemento : centro;
}

// Cuts the text at kLongitudMaximaNombreZona and returns the bytes used with the terminator: "ABC"
// gives 4. The text must not be null.
int PonerNombre(CZona* zona, const char* texto) {
    const size_t longitud = std::min(std::strlen(texto), size_t(kLongitudMaximaNombreZona));
    std::memcpy(zona->nombre, texto, longitud);
    zona->nombre[longitud] = 0;
    return static_cast<int>(longitud) + 1;
}

// --- rectangle ---

void CZonaRectangulo::PonerEsquinas(const TVector2D& esquina1, const TVector2D& esquina2) {
    x1 = esquina1.x;
    z1 = esquina1.z;
    x2 = esquina2.x;
    z2 = esquina2.z;
}

TVector2D CZonaRectangulo::DarCentro() const {
    return CrearVector2D((x1 + x2) * 0.5f, (z1 + z2) * 0.5f);
}

float CZonaRectangulo::DarRadio() const {
    // Half the longer side, not half the diagonal: a 10 by 4 rectangle gives 5, and its corners
    // lie farther out than that.
    return std::max(x2 - x1, z2 - z1) * 0.5f;
}

bool CZonaRectangulo::Contiene(const TVector2D& punto) const {
    // All four comparisons are strict, so a point on a side is outside.
    return x1 < punto.x && punto.x < x2 && z1 < punto.z && punto.z < z2;
}

TVector2D CZonaRectangulo::PuntoAleatorio(const CTropa& tropa,
                                          const TClaseMovimiento& movimiento) const {
    // One t serves both axes, so the target lies on the diagonal between the corners: with (0, 0)
    // and (10, 4), t = 0.25 gives (2.5, 1).
    const float t = AleatorioReal(1.0f);
    const TVector2D objetivo =
        CrearVector2D((1.0f - t) * x1 + t * x2, (1.0f - t) * z1 + t * z2);
    return HacerAlcanzable(objetivo, tropa, movimiento);
}

bool CZonaRectangulo::PuntoSalida(const TVector2D& punto, const TVector2D& direccion,
                                  TVector2D* salida) const {
    if (!Contiene(punto)) {
        return false;
    }
    // A direction too short to normalise becomes the zero vector, which avoids dividing by almost
    // zero.
    const float modulo = direccion.Modulo();
    const TVector2D unitaria =
        modulo < kDireccionMinima ? TVector2D{} : direccion.Escalar(1.0f / modulo);
    // The side the ray heads for across x first, then the one across z.
    const float x = unitaria.x > 0.0f ? x2 : x1;
    const float z = unitaria.z >= 0.0f ? z2 : z1;
    TVector2D corte;
    // Only the two sides chosen above are tried, the x side first. From (5, 2) in the rectangle
    // (0, 0) to (10, 4), direction (1, 0) meets the side x = 10 at (10, 2).
    if (IntersectarRayoSegmento2D(CrearVector2D(x, z1), CrearVector2D(x, z2), punto, unitaria,
                                  &corte) ||
        IntersectarRayoSegmento2D(CrearVector2D(x1, z), CrearVector2D(x2, z), punto, unitaria,
                                  &corte)) {
        *salida = corte;
    }
    // True tells that the point was inside; the output keeps its earlier value when neither side
    // is met.
    return true;
}

int CZonaRectangulo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (CZona::Serializar(archivo, contexto) != 0) {
        return 1;
    }
    return (SerializarPunto(archivo, &x1, &z1) | SerializarPunto(archivo, &x2, &z2)) != 0 ? 1 : 0;
}

// --- ellipse ---

void CZonaElipse::PonerForma(const TVector2D& centro, float nuevoRa, float nuevoRb) {
    cx = centro.x;
    cz = centro.z;
    ra = nuevoRa;
    rb = nuevoRb;
    // ka and kb stretch the axes until the ellipse is a circle of radius m, so Contiene needs no
    // division. Radii 4 and 2 give m = 4, ka = 1, kb = 2 and m2 = 16. Both radii must be non-zero.
    const float m = std::max(ra, rb);
    ka = m / ra;
    kb = m / rb;
    m2 = m * m;
}

float CZonaElipse::DarRadio() const {
    return std::max(ra, rb);
}

bool CZonaElipse::Contiene(const TVector2D& punto) const {
    const float dz = (punto.z - cz) * kb;
    const float dx = (punto.x - cx) * ka;
    // With radii 4 and 2, a point 1.5 from the centre along z gives 3 * 3 = 9, below 16 and
    // inside. At distance 2 it gives exactly 16, so the outline itself is outside.
    return dz * dz + dx * dx < m2;
}

TVector2D CZonaElipse::PuntoAleatorio(const CTropa& tropa,
                                      const TClaseMovimiento& movimiento) const {
    // Only the angle is random: the target is on the outline, and HacerAlcanzable then decides the
    // point returned.
    const float angulo = AleatorioReal(kDosPiZona);
    const TVector2D objetivo =
        CrearVector2D(cx + std::cos(angulo) * ra, cz + std::sin(angulo) * rb);
    return HacerAlcanzable(objetivo, tropa, movimiento);
}

void CZonaElipse::DarCeldasBorde(CLista<TCelda>* celdas) const {
    celdas->Vaciar();
    const TCelda centro = CeldaTruncada(cx, cz);
    CIteradorElipse elipse;
    // The radii lose their fractions here. On failure the caller gets the list already emptied
    // above.
    if (elipse.Init(centro, static_cast<int>(ra), static_cast<int>(rb)) != 0) {
        return;
    }
    // The walker's last point closes the outline on its first one: it is left out.
    const TCelda* puntos = elipse.DarPuntos();
    for (int i = 0; i + 1 < elipse.DarNumPuntos(); i++) {
        celdas->Anyadir(TCelda{centro.x + puntos[i].x, centro.z + puntos[i].z});
    }
    elipse.End();
}

void CZonaElipse::Dibujar(IRenderContext* contexto, const CAlturasTerreno*) const {
    if (contexto) {
        contexto->DibujarCirculo3D(CrearVector3(cx, 0.0f, cz), ra, TCuaternion{}, kColorZona);
    }
}

int CZonaElipse::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (CZona::Serializar(archivo, contexto) != 0) {
        return 1;
    }
    int resultado = SerializarPunto(archivo, &cx, &cz);
    // The derived factors are saved and read back rather than worked out again, so the order of
    // this list is part of the saved format.
    for (float* campo : {&ra, &rb, &ka, &kb, &m2}) {
        resultado |= SerializarFinito(archivo, campo);
    }
    return resultado != 0 ? 1 : 0;
}

// --- polygon ---

int CZonaPoligono::PonerVertices(int32_t numVertices, const TVector2D* puntos) {
    // ReservarVertices frees the old corners before the new ones are copied, so puntos must not
    // point into this zone's own array. A count below 1 is refused before that and leaves the old
    // corners in place.
    if (numVertices < 1 || !ReservarVertices(numVertices)) {
        return 1;
    }
    TVector2D suma;
    for (int32_t i = 0; i < n; i++) {
        vertices[i] = puntos[i];
        suma = suma.Sumar(puntos[i]);
    }
    // The centre is the mean of the corners, not of the area, so corners crowded on one side pull
    // it that way.
    cx = suma.x / static_cast<float>(n);
    cz = suma.z / static_cast<float>(n);
    // Squared distances are compared and one root is taken at the end. For the square (0, 0), (4,
    // 0), (4, 4), (0, 4) the centre is (2, 2), mayor is 8 and radio about 2.83.
    float mayor = 0.0f;
    for (int32_t i = 0; i < n; i++) {
        mayor = std::max(mayor, vertices[i].Diferencia(DarCentro()).ModuloCuadrado());
    }
    radio = std::sqrt(mayor);
    return 0;
}

bool CZonaPoligono::ReservarVertices(int32_t cuenta) {
    Liberar(vertices);
    vertices = static_cast<TVector2D*>(Reservar(sizeof(TVector2D) * size_t(cuenta)));
    // n stays in step with the block: after a failed reservation it is 0, so the loops over the
    // corners do nothing. The caller fills the new corners.
    n = vertices ? cuenta : 0;
    return vertices != nullptr;
}

void CZonaPoligono::End() {
    Liberar(vertices);
    vertices = nullptr;
    n = 0;
    CZona::End();
}

// An empty zone made for loading has no corner and holds nothing.
bool CZonaPoligono::Contiene(const TVector2D& punto) const {
    return n > 0 && PuntoEnPoligono2D(vertices, n, punto.x, punto.z);
}

bool CZonaPoligono::ContieneBorde(const TVector2D& punto) const {
    return n > 0 && PuntoEnPoligono2DExacto(vertices, n, punto.x, punto.z);
}

TVector2D CZonaPoligono::PuntoAleatorio(const CTropa&, const TClaseMovimiento&) const {
    // No random number is drawn and no path is searched: the troop and its movement do not affect
    // the answer.
    return DarCentro();
}

void CZonaPoligono::DarCeldasBorde(CLista<TCelda>* celdas) const {
    celdas->Vaciar();
    for (int32_t i = 0; i < n; i++) {
        const TVector2D& desde = vertices[i];
        // The remainder closes the outline: with 4 corners, i = 3 joins the last corner to corner
        // 0.
        const TVector2D& hasta = vertices[(i + 1) % n];
        CIteradorLinea linea;
        linea.Init(CeldaTruncada(desde.x, desde.z), CeldaTruncada(hasta.x, hasta.z));
        TCelda celda;
        linea.Primero(&celda);
        // The first cell is already in hand, so it is added before the walker is asked for
        // another. Repeats are not removed: a cell that two sides pass through is listed twice.
        do {
            celdas->Anyadir(celda);
        } while (linea.Siguiente(&celda));
    }
}

void CZonaPoligono::Dibujar(IRenderContext* contexto, const CAlturasTerreno* alturas) const {
    if (!contexto) {
        return;
    }
    auto punto3D = [alturas](const TVector2D& v) {
        // Without terrain heights the ground counts as 0, and the outline is drawn at
        // kAlturaLineaZona.
        const float suelo = alturas ? alturas->DarAltura(v.x, v.z) : 0.0f;
        return CrearVector3(v.x, suelo + kAlturaLineaZona, v.z);
    };
    for (int32_t i = 0; i < n; i++) {
        contexto->DibujarLinea3D(punto3D(vertices[i]), punto3D(vertices[(i + 1) % n]), kColorZona);
    }
}

int CZonaPoligono::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The saved order is the base's fields, the corners, then the centre and radius, which are
    // read back rather than recomputed. A failure stops before the later parts.
    if (CZona::Serializar(archivo, contexto) != 0 || SerializarVertices(archivo) != 0) {
        return 1;
    }
    int resultado = SerializarPunto(archivo, &cx, &cz);
    resultado |= SerializarFinito(archivo, &radio);
    return resultado != 0 ? 1 : 0;
}

// n, then the count of the corners that follow: the same number, stored twice.
int CZonaPoligono::SerializarVertices(CArchivo* archivo) {
    // Both numbers are read into copies, so n keeps matching the reserved block until
    // ReservarVertices changes it.
    int32_t numGuardado = n;
    int32_t cuenta = n;
    if ((archivo->SerializarEntero32(&numGuardado) | archivo->SerializarEntero32(&cuenta)) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // A polygon needs a corner, and the corners must be the ones n counts and the file holds.
        const int64_t bytesPunto = 2 * int64_t(sizeof(float));
        // The count is checked against the bytes left before anything is reserved, so a damaged
        // count cannot ask for a huge block. With 20 bytes left and 8 per corner, 2 corners pass
        // and 3 are refused.
        if (cuenta < 1 || cuenta != numGuardado ||
            cuenta > archivo->DarBytesRestantes() / bytesPunto || !ReservarVertices(cuenta)) {
            return 1;
        }
    }
    int resultado = 0;
    for (int32_t i = 0; i < n; i++) {
        resultado |= SerializarPunto(archivo, &vertices[i].x, &vertices[i].z);
    }
    return resultado != 0 ? 1 : 0;
}

// --- creation ---

namespace {

// The shape has to be set after this returns, because a polygon's End drops its corners. Null when
// out of memory, which the creators below pass on.
template <class TZona>
TZona* CrearIniciada() {
    auto* zona = new (std::nothrow) TZona;
    if (zona) {
        zona->End();
        zona->Iniciar();
    }
    return zona;
}

}  // namespace

CZona* CrearZonaRectangulo(const TVector2D& esquina1, const TVector2D& esquina2) {
    CZonaRectangulo* zona = CrearIniciada<CZonaRectangulo>();
    if (zona) {
        zona->PonerEsquinas(esquina1, esquina2);
    }
    return zona;
}

CZona* CrearZonaElipse(const TVector2D& centro, float ra, float rb) {
    CZonaElipse* zona = CrearIniciada<CZonaElipse>();
    if (zona) {
        zona->PonerForma(centro, ra, rb);
    }
    return zona;
}

CZona* CrearZonaPoligono(int32_t n, const TVector2D* puntos) {
    CZonaPoligono* zona = CrearIniciada<CZonaPoligono>();
    // A polygon without corners is not handed out: it is deleted, and the caller sees the same
    // null as when memory runs out.
    if (zona && zona->PonerVertices(n, puntos) != 0) {
        delete zona;
        return nullptr;
    }
    return zona;
}

// Iniciar is not called here, so the zone has no starting name or id until Serializar reads them.
// Null means an unknown type or no memory.
CZona* CrearZonaPorTipo(int32_t tipo) {
    switch (tipo) {
        case ZONA_RECTANGULO:
            return new (std::nothrow) CZonaRectangulo;
        case ZONA_ELIPSE:
            return new (std::nothrow) CZonaElipse;
        case ZONA_POLIGONO:
            return new (std::nothrow) CZonaPoligono;
        default:
            return nullptr;
    }
}

// --- queries ---

bool ContieneTropa(const CZona& zona, const CTropa& tropa) {
    return zona.Contiene(tropa.DarPosicion2D());
}

int32_t ContarUnidadesEnZona(const CZona& zona, CCivilizacion& civilizacion) {
    int32_t cuenta = 0;
    for (const auto* nodo = civilizacion.DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* tropa = nodo->elemento;
        // A troop counts whole or not at all, by its own position: one of 20 units standing just
        // inside adds 20, wherever its units are.
        if (tropa && ContieneTropa(zona, *tropa)) {
            cuenta += tropa->DarUnidades().DarNumElementos();
        }
    }
    return cuenta;
}
