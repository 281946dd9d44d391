/*
 * Answers the geometry questions about ground obstacles: whether a point or another obstacle hits
 * one, and where a point inside its box is pushed out to. Containment reads the owner's live
 * position and sizes through the entity table, while overlap, push-out and drawing start from the
 * stored centre, so a soldier's obstacle needs ActualizarDesdeUnidad after he moves. Containment
 * and push-out turn the world offset into the box's local axes and compare there against the half
 * sizes. The entity table is a borrowed pointer, set by hand or taken from the world on loading,
 * and without it an owned obstacle contains no point.
 */
#include "map/Obstaculo.h"

#include <cmath>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "base/Trigonometria.h"
#include "defs/DefUnidad.h"
#include "map/IRenderContext.h"
#include "structures/Estructura.h"
#include "world/ContextoSerializacion.h"
#include "world/Ente.h"
#include "world/Mundo.h"
#include "world/TablaEntes.h"

namespace {

// A local offset turned into the world by the angle.
TVector2D GirarALocal(const TVector2D& mundo, float angulo) {
    // Applies the inverse of the rotation in GirarAMundo, so the two must keep matching signs. At
    // a quarter turn c is 0 and s is 1, and the world offset (0, 1) comes out as local (1, 0).
    float c = Coseno(angulo);
    float s = Seno(angulo);
    return CrearVector2D(mundo.x * c + mundo.z * s, -mundo.x * s + mundo.z * c);
}

// Takes local (1, 0) at a quarter turn to world (0, 1), which GirarALocal turns back into (1, 0).
TVector2D GirarAMundo(float lx, float lz, float angulo) {
    float c = Coseno(angulo);
    float s = Seno(angulo);
    return CrearVector2D(lx * c - lz * s, lx * s + lz * c);
}

float DistanciaCuadrado(const TVector2D& a, const TVector2D& b) {
    return a.Diferencia(b).ModuloCuadrado();
}

// The cast is unchecked: callers confirm TIPO_UNIDAD first, then test the result for null before
// reading sizes.
const TDefUnidad* DefinicionUnidad(const CEnte* ente) {
    return static_cast<const TDefUnidad*>(ente->DarDefinicion());
}

}  // namespace

bool CObstaculo::DarGeometriaEfectiva(TGeometria* g) const {
    *g = {centro, mitadX, mitadZ, angulo};
    if (duenyo == -1) {
        return true;
    }
    // A missing table and a stale handle end the same way, with no entity and a false result.
    const CEnte* ente = entes ? entes->BuscarHandle(duenyo) : nullptr;
    if (!ente) {
        return false;
    }
    if (const CEstructura* estructura = ente->ComoEstructura()) {
        g->centro = estructura->DarCentro();
        float rodeoX = estructura->DarAnchoRodeoX();
        float rodeoY = estructura->DarAnchoRodeoY();
        // Zero means the structure gives no size for that axis, so the stored half size stands in,
        // each axis on its own.
        g->mitadX = rodeoX != 0.0f ? rodeoX : mitadX;
        g->mitadZ = rodeoY != 0.0f ? rodeoY : mitadZ;
        g->angulo = ente->DarAngulo();
    } else if (ente->DarTipo() == TIPO_UNIDAD && DefinicionUnidad(ente)) {
        g->centro = ente->DarPosicion2D();
        g->mitadX = DefinicionUnidad(ente)->radioRodeoX;
        g->mitadZ = DefinicionUnidad(ente)->radioRodeoY;
        g->angulo = ente->DarAngulo();
    } else {
        // Other owners do not occur; their circle alone answers.
        g->mitadX = 0.0f;
        g->mitadZ = 0.0f;
    }
    return true;
}

bool CObstaculo::ContienePunto(const TVector2D& punto, float margen) const {
    TGeometria g;
    if (!DarGeometriaEfectiva(&g)) {
        return false;
    }
    TVector2D desde = punto.Diferencia(g.centro);
    float alcance = radio + margen;
    // The comparison is strict: with radius 2 and margin 0.5 the reach is 2.5, and a point exactly
    // 2.5 away is outside. The circle also clips the box, since a point has to lie within both.
    if (alcance * alcance <= desde.ModuloCuadrado()) {
        return false;
    }
    // Without a box the circle answers alone, whatever the margin: growing a circle obstacle by
    // a margin must never shrink it to a box of that margin.
    if (g.mitadX == 0.0f || g.mitadZ == 0.0f) {
        return true;
    }
    TVector2D local = GirarALocal(desde, g.angulo);
    return std::fabs(local.x) < g.mitadX + margen && std::fabs(local.z) < g.mitadZ + margen;
}

// Only a live soldier replaces the stored sizes and angle; scenery, structures and vanished owners
// use the stored ones. At centre (10, 10) with half sizes 2 and 1 and angle 0 the corners are (8,
// 9), (12, 9), (12, 11) and (8, 11).
void CObstaculo::DarEsquinas(TVector2D esquinas[4]) const {
    float hx = mitadX;
    float hz = mitadZ;
    float a = angulo;
    const CEnte* ente = duenyo != -1 && entes ? entes->BuscarHandle(duenyo) : nullptr;
    if (ente && ente->DarTipo() == TIPO_UNIDAD && DefinicionUnidad(ente)) {
        hx = DefinicionUnidad(ente)->radioRodeoX;
        hz = DefinicionUnidad(ente)->radioRodeoY;
        a = ente->DarAngulo();
    }
    esquinas[0] = centro.Sumar(GirarAMundo(-hx, -hz, a));
    esquinas[1] = centro.Sumar(GirarAMundo(hx, -hz, a));
    esquinas[2] = centro.Sumar(GirarAMundo(hx, hz, a));
    esquinas[3] = centro.Sumar(GirarAMundo(-hx, hz, a));
}

bool CObstaculo::SeSolapa(const CObstaculo& otro) const { return SeSolapaEn(otro, centro); }

bool CObstaculo::CirculosAlcanzan(const CObstaculo& otro, const TVector2D& punto) const {
    // Touching counts as reaching: radii 1 and 2 with centres 3 apart give 9 >= 9.
    float suma = radio + otro.radio;
    return suma * suma >= DistanciaCuadrado(punto, otro.centro);
}

bool CObstaculo::SeSolapaEn(const CObstaculo& otro, const TVector2D& punto) const {
    if (TieneDuenyo() && otro.TieneDuenyo()) {
        TVector2D mias[4];
        TVector2D suyas[4];
        DarEsquinas(mias);
        otro.DarEsquinas(suyas);
        // The overlap test wants the other turning sense: the corners go in reverse.
        const TVector2D a[4] = {mias[0], mias[3], mias[2], mias[1]};
        const TVector2D b[4] = {suyas[0], suyas[3], suyas[2], suyas[1]};
        return PoligonosSeSolapan2D(a, 4, b, 4);
    }
    // Both having owners was handled above, so here the other has none and is taken as a plain
    // circle against this box. The circle comparison comes first as a cheap rejection.
    if (TieneDuenyo()) {
        if (!CirculosAlcanzan(otro, punto)) {
            return false;
        }
        TVector2D esquinas[4];
        DarEsquinas(esquinas);
        return CirculoTocaLadoCaja(esquinas, otro.centro, otro.radio);
    }
    if (otro.duenyo != 0) {
        if (!CirculosAlcanzan(otro, punto)) {
            return false;
        }
        TVector2D esquinas[4];
        otro.DarEsquinas(esquinas);
        return CirculoTocaLadoCaja(esquinas, punto, radio);
    }
    return CirculosAlcanzan(otro, punto);
}

bool CObstaculo::CirculoTocaLadoCaja(const TVector2D esquinas[4], const TVector2D& centro,
                                     float radio) {
    for (int i = 0; i < 4; i++) {
        const TVector2D& esquina = esquinas[i];
        TVector2D lado = esquinas[(i + 1) % 4].Diferencia(esquina);
        // A box with a zero half size has sides of no length, which give no direction to intersect
        // with. With mitadX 0 those are the sides from corner 0 and corner 2.
        if (lado.ModuloCuadrado() == 0.0f) {
            continue;
        }
        TVector2D pie;
        if (!IntersectarRectas2D(centro, lado, esquina, CrearVector2D(-lado.z, lado.x), &pie)) {
            continue;
        }
        if (DistanciaCuadrado(centro, pie) < radio * radio) {
            return true;
        }
    }
    return false;
}

void CObstaculo::ActualizarDesdeUnidad() {
    const CEnte* ente = duenyo != -1 && entes ? entes->BuscarHandle(duenyo) : nullptr;
    // Sizes are not copied, because DarEsquinas reads them from the definition on each call. When
    // the soldier is gone the last centre and angle stay.
    if (ente && ente->DarTipo() == TIPO_UNIDAD) {
        centro = ente->DarPosicion2D();
        angulo = ente->DarAngulo();
    }
}

bool CObstaculo::Expulsar(TVector2D* punto, TVector2D* pie, float margen) const {
    if (tipo != OBSTACULO_CAJA) {
        return true;
    }
    TVector2D local = GirarALocal(punto->Diferencia(centro), angulo);
    float gx = mitadX + margen;
    float gz = mitadZ + margen;
    // Reaching the grown edge already counts as outside, matching the pushed point, which lands on
    // that edge.
    if (std::fabs(local.x) >= gx || std::fabs(local.z) >= gz) {
        return false;
    }
    TVector2D base;
    // Compares the depth to the nearest side on each axis; the margin is equal on both and drops
    // out. With half sizes 2 and 1, margin 0.5 and local (1.5, 0.2), the depths are 0.5 in x and
    // 0.8 in z, so x moves to 2.5 and the foot is (0, 0.2). A tie goes out through z.
    if (mitadZ - std::fabs(local.z) > mitadX - std::fabs(local.x)) {
        local.x = local.x > 0.0f ? gx : -gx;
        base = CrearVector2D(0.0f, local.z);
    } else {
        local.z = local.z > 0.0f ? gz : -gz;
        base = CrearVector2D(local.x, 0.0f);
    }
    *punto = centro.Sumar(GirarAMundo(local.x, local.z, angulo));
    if (pie) {
        *pie = centro.Sumar(GirarAMundo(base.x, base.z, angulo));
    }
    return true;
}

void CObstaculo::DibujarDepuracion(IRenderContext* contexto) const {
    // A headless run has no render context.
    if (!contexto) {
        return;
    }
    if (tipo == OBSTACULO_CIRCULO) {
        contexto->DibujarCirculo3D(CrearVector3(centro.x, 0.0f, centro.z), radio, TCuaternion{},
                                   kColorDepuracionObstaculo);
        return;
    }
    if (tipo != OBSTACULO_CAJA) {
        return;
    }
    TVector2D esquinas[4];
    DarEsquinas(esquinas);
    for (int i = 0; i < 4; i++) {
        const TVector2D& a = esquinas[i];
        const TVector2D& b = esquinas[(i + 1) % 4];
        contexto->DibujarLinea3D(CrearVector3(a.x, 0.0f, a.z), CrearVector3(b.x, 0.0f, b.z),
                                 kColorDepuracionObstaculo);
    }
}

int CObstaculo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // The field order below is the record's layout, so saving and loading share this one sequence.
    // The first error stays in resultado and is what the caller gets.
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &tipo);
    if (resultado == 0 && SerializarPunto(archivo, &centro) != 0) {
        resultado = 1;
    }
    SerializarFinitosSiOk(archivo, &resultado, {&radio, &mitadX, &mitadZ, &angulo});
    SerializarSiOk32(archivo, contexto, &resultado, &id);
    SerializarSiOk32(archivo, contexto, &resultado, &duenyo);
    // Only loading sets the table; saving leaves it alone, and so does a context without a world.
    if (resultado == 0 && !archivo->Escribiendo() && contexto->DarMundo()) {
        entes = &contexto->DarMundo()->DarTablaEntes();
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
