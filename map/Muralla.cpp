/*
 * Answers geometric questions about a wall section and keeps the lists attached to it. Points and
 * headings are worked out from the mean of the corners and the distance from it to corner 0, which
 * serves as half size along x and z, so they suit sections whose sides follow the axes. Segments
 * record which section lies at each end, and the searches by neighbour or by angle go through them
 * in list order, so insertion order can decide the answer. Segments and accesses are deleted with
 * the section, faces are not, and only the occupants are serialized here.
 */
#include "map/Muralla.h"

#include <cmath>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "base/Trigonometria.h"
#include "map/AccesoMuralla.h"
#include "map/RegistroPropio.h"
#include "map/SegmentoMuralla.h"

namespace {

constexpr float kToleranciaAngulo = 0.1f;
constexpr float kLongitudMinima = 1e-6f;

}  // namespace

CMuralla::CMuralla() = default;

CMuralla::~CMuralla() {
    for (int i = 0; i < segmentos.DarNumElementos(); i++) {
        delete segmentos[i];
    }
    for (int i = 0; i < accesos.DarNumElementos(); i++) {
        delete accesos[i];
    }
}

bool CMuralla::ContienePunto(const TVector2D& punto) const {
    return PuntoEnPoligono3D(esquinas, 4, punto.x, punto.z);
}

bool CMuralla::EnCaja(const TVector2D& punto) const {
    // Corners 0 and 2 are opposite but may come in either order, so the bounds are sorted on each
    // axis first.
    float x0 = std::fmin(esquinas[0].x, esquinas[2].x);
    float x1 = std::fmax(esquinas[0].x, esquinas[2].x);
    float z0 = std::fmin(esquinas[0].z, esquinas[2].z);
    float z1 = std::fmax(esquinas[0].z, esquinas[2].z);
    return punto.x >= x0 && punto.x <= x1 && punto.z >= z0 && punto.z <= z1;
}

TVector3 CMuralla::DarCentro() const {
    TVector3 suma = esquinas[0].Sumar(esquinas[1]).Sumar(esquinas[2]).Sumar(esquinas[3]);
    return suma.Escalar(0.25f);
}

CSegmentoMuralla* CMuralla::BuscarUnionCon(const CMuralla* otra) const {
    for (int i = 0; i < segmentos.DarNumElementos(); i++) {
        CSegmentoMuralla* segmento = segmentos[i];
        // A null section would match a segment with an open end, so callers pass a real one.
        if (segmento->murallaEnA == otra || segmento->murallaEnB == otra) {
            return segmento;
        }
    }
    return nullptr;
}

CSegmentoMuralla* CMuralla::DarSegmentoPorAngulo(float angulo) const {
    CSegmentoMuralla* ultimoTipo1 = nullptr;
    for (int i = 0; i < segmentos.DarNumElementos(); i++) {
        CSegmentoMuralla* segmento = segmentos[i];
        if (segmento->tipo == 1) {
            ultimoTipo1 = segmento;
        } else if (std::fabs(std::fabs(segmento->angulo) - std::fabs(angulo)) <
                   kToleranciaAngulo) {
            return segmento;
        }
    }
    if (ultimoTipo1) {
        return ultimoTipo1;
    }
    return segmentos.DarNumElementos() > 0 ? segmentos[0] : nullptr;
}

void CMuralla::DarPuntoCercano(TVector2D* punto, float angulo) const {
    const CSegmentoMuralla* segmento = DarSegmentoPorAngulo(angulo);
    if (segmento && segmento->tipo == 0) {
        *punto = segmento->DarPuntoCercano(*punto);
    }
}

TVector2D CMuralla::DarPuntoFrente(const TVector2D& punto) const {
    return DarPuntoFrente(punto, orientacion);
}

// Works on the section's half sizes. A square section ignores the point and steps back from the
// centre against the angle. A longer one keeps the point's place along its long axis and moves it
// to one edge of the short axis, chosen by the sign of the sine or cosine. With centre (10, 10),
// corner 0 at (6, 9), a sine of 1 and the point (12, 10), the half sizes are 4 and 1 and the
// result is (12, 9).
TVector2D CMuralla::DarPuntoFrente(const TVector2D& punto, float angulo) const {
    TVector3 centro = DarCentro();
    float hx = std::fabs(centro.x - esquinas[0].x);
    float hz = std::fabs(centro.z - esquinas[0].z);
    float dx = punto.x - centro.x;
    float dz = punto.z - centro.z;
    TVector2D desplazamiento;
    if (hx == hz) {
        desplazamiento = CrearVector2D(-hx * Coseno(angulo), -hz * Seno(angulo));
    } else if (hx > hz) {
        desplazamiento = CrearVector2D(dx, Seno(angulo) >= 0.0f ? -hz : hz);
    } else {
        desplazamiento = CrearVector2D(Coseno(angulo) >= 0.0f ? -hx : hx, dz);
    }
    return CrearVector2D(centro.x + desplazamiento.x, centro.z + desplazamiento.z);
}

// The result lies along one of the axes. The centre is displaced against the facing, and the two
// coordinates of the displacement form an L whose leg along x starts at the centre. A vertical ray
// from the point that meets this leg gives a heading along x; otherwise the heading follows z.
float CMuralla::DarRumboHacia(const TVector2D& punto) const {
    TVector3 centro = DarCentro();
    float h = std::fabs(centro.x - esquinas[0].x);
    float x = centro.x - h * Coseno(orientacion);
    float z = centro.z - h * Seno(orientacion);
    float alto = z - centro.z;
    float sentido = alto > 0.0f ? 1.0f : -1.0f;
    // When the facing runs along x the z difference is only rounding noise, so the ray gets no
    // direction at all instead of one picked by that noise.
    TVector2D rayo = CrearVector2D(0.0f, std::fabs(alto) < kLongitudMinima ? 0.0f : sentido);
    TVector2D impacto;
    if (IntersectarRayoSegmento2D(punto, CrearVector2D(centro.x, centro.z),
                                  CrearVector2D(x, centro.z), rayo, &impacto)) {
        return ArcoTangente2(0.0f, impacto.x - x);
    }
    return ArcoTangente2(centro.z - z, 0.0f);
}

TVector2D CMuralla::DarExtremoHacia(const CMuralla* otra) const {
    for (int i = 0; i < segmentos.DarNumElementos(); i++) {
        const CSegmentoMuralla* segmento = segmentos[i];
        if (segmento->murallaEnA == otra) {
            return segmento->extremoA;
        }
        if (segmento->murallaEnB == otra) {
            return segmento->extremoB;
        }
    }
    // This value cannot be told from a real end at the origin; BuscarUnionCon tells whether a link
    // exists.
    return CrearVector2D(0.0f, 0.0f);
}

CSegmentoMuralla* CMuralla::DarSegmentoInterior() const {
    for (int i = 0; i < segmentos.DarNumElementos(); i++) {
        CSegmentoMuralla* segmento = segmentos[i];
        if (segmento->murallaEnA && segmento->murallaEnB) {
            return segmento;
        }
    }
    return nullptr;
}

int CMuralla::AnyadirOcupante(int32_t valor) { return ocupantes.Insertar(valor, -1); }

void CMuralla::QuitarOcupante(int32_t valor) {
    int i = 0;
    while (i < ocupantes.DarNumElementos()) {
        if (ocupantes[i] != valor) {
            i++;
            continue;
        }
        // The index stays put after a removal because the entry moved into the hole has not been
        // tested yet. Removing 5 from 5, 7, 5 gives 5, 7, then 7. The order of the remaining
        // values is not kept.
        int ultimo = ocupantes.DarNumElementos() - 1;
        ocupantes[i] = ocupantes[ultimo];
        ocupantes.QuitarEn(ultimo);
    }
}

int CMuralla::AnyadirSegmento(CSegmentoMuralla* segmento) {
    return AnyadirRegistroPropio(&segmentos, segmento, &CSegmentoMuralla::muralla, this);
}

int CMuralla::AnyadirAcceso(TAccesoMuralla* acceso) {
    return AnyadirRegistroPropio(&accesos, acceso, &TAccesoMuralla::muralla, this);
}

int CMuralla::AnyadirCara(TCaraMuralla* cara) { return caras.Insertar(cara, -1); }

bool CMuralla::TieneAcceso(const TAccesoMuralla* acceso) const {
    for (int i = 0; i < accesos.DarNumElementos(); i++) {
        if (accesos[i] == acceso) {
            return true;
        }
    }
    return false;
}

// One routine serves both directions, so what is saved and what is loaded follow the same order
// and must be changed together.
int CMuralla::SerializarOcupantes(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    int32_t cuenta = ocupantes.DarNumElementos();
    if (resultado != 0 || !SerializarCuenta(archivo, &resultado, &cuenta)) {
        return resultado;
    }
    // Only a load prepares the list anew; a save still has to read its values from it.
    if (!archivo->Escribiendo() && ocupantes.Init(kPasoVectorDinamico, kPasoVectorDinamico)) {
        return 1;
    }
    // The first error ends the loop. A load that fails midway leaves the values inserted so far in
    // the list, so the caller must go by the returned code.
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        int32_t valor = archivo->Escribiendo() ? ocupantes[i] : 0;
        SerializarSiOk32(archivo, contexto, &resultado, &valor);
        if (resultado == 0 && !archivo->Escribiendo() && ocupantes.Insertar(valor, -1) != 0) {
            resultado = 1;
        }
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
