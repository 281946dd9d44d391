// The village analysis grid's debug view: what each sector holds and where its links stop, drawn
// on the ground in the link class the influence debug mode picks.
#include <array>
#include <cstdio>

#include "ai/analysis/MapaInfluencia.h"
#include "ai/analysis/RejillaSectores2.h"
#include "map/IRenderContext.h"

namespace {

constexpr uint32_t kColorPositivo = 0x60ff0000;
constexpr uint32_t kColorNegativo = 0x600000ff;
constexpr uint32_t kColorBorde = 0x80ffff00;
constexpr uint32_t kColorRejilla = 0xff808080;
constexpr uint32_t kColorSinEnlace = 0xff000000;
constexpr uint32_t kColorTexto = 0xffffffff;
// Below the lines of the brain's influence view, which may be drawn in the same frame.
constexpr int32_t kMargenTexto = 10;
constexpr int32_t kYValor = 110;
constexpr int32_t kYClase = 120;
constexpr int32_t kYCasilla = 130;
// A missing diagonal link cuts the corner this fraction of a side from it.
constexpr float kCorteEsquina = 0.25f;

struct TLado {
    uint8_t enlace;
    // The edge from corner a to corner b of the unit square, (0, 0) at the sector's origin.
    float ax, az, bx, bz;
};

// The four sides, then the four corners cut across.
constexpr TLado kLados[] = {
    {ENLACE_COLUMNA_MAS, 1, 0, 1, 1},
    {ENLACE_FILA_MENOS, 0, 0, 1, 0},
    {ENLACE_COLUMNA_MENOS, 0, 0, 0, 1},
    {ENLACE_FILA_MAS, 0, 1, 1, 1},
    {ENLACE_COLUMNA_MAS_FILA_MAS, 1 - kCorteEsquina, 1, 1, 1 - kCorteEsquina},
    {ENLACE_COLUMNA_MENOS_FILA_MAS, 0, 1 - kCorteEsquina, kCorteEsquina, 1},
    {ENLACE_COLUMNA_MAS_FILA_MENOS, 1 - kCorteEsquina, 0, 1, kCorteEsquina},
    {ENLACE_COLUMNA_MENOS_FILA_MENOS, 0, kCorteEsquina, kCorteEsquina, 0},
};

}  // namespace

void CRejillaSectores2::DibujarDepuracion(IRenderContext* contexto) const {
    if (!contexto || !inicializada) {
        return;
    }
    const int32_t modo = DarModoDepuracionInfluencia();
    TVector2D punto;
    const bool conCursor = contexto->DarPuntoCursor(&punto);
    if (modo == 0) {
        if (conCursor) {
            char texto[64];
            std::snprintf(texto, sizeof texto, "Mapa (%d, %d)", static_cast<int>(punto.x),
                          static_cast<int>(punto.z));
            contexto->ImprimirTexto(kMargenTexto, kYCasilla, kColorTexto, texto);
        }
        return;
    }
    // Any other mode draws class 0 and names none.
    const bool claseValida = modo >= 1 && modo <= kNumVariantesEnlace;
    const int clase = claseValida ? modo - 1 : 0;
    for (int32_t c = 0; c < columnas; c++) {
        for (int32_t f = 0; f < filas; f++) {
            DibujarSector(contexto, c, f, clase);
        }
    }
    for (int32_t i = 0; i < bordes.DarNumElementos(); i++) {
        RellenarSector(contexto, bordes[i].x, bordes[i].z, kColorBorde);
    }
    if (conCursor) {
        DibujarCursor(contexto, punto, claseValida ? clase : -1);
    }
}

// The sector's square on the ground, wound to face up, towards the camera.
std::array<TVector3, 4> CRejillaSectores2::EsquinasSector(int32_t columna, int32_t fila) const {
    const float lado = static_cast<float>(paso);
    const float x0 = static_cast<float>(celdaMin.x + columna * paso);
    const float z0 = static_cast<float>(celdaMin.y + fila * paso);
    return {CrearVector3(x0, 0.0f, z0), CrearVector3(x0, 0.0f, z0 + lado),
            CrearVector3(x0 + lado, 0.0f, z0 + lado), CrearVector3(x0 + lado, 0.0f, z0)};
}

void CRejillaSectores2::RellenarSector(IRenderContext* contexto, int32_t columna, int32_t fila,
                                       uint32_t color) const {
    const std::array<TVector3, 4> esquinas = EsquinasSector(columna, fila);
    contexto->DibujarPoligono3D(4, esquinas.data(), color);
}

void CRejillaSectores2::DibujarSector(IRenderContext* contexto, int32_t columna, int32_t fila,
                                      int clase) const {
    const float lado = static_cast<float>(paso);
    const std::array<TVector3, 4> esquinas = EsquinasSector(columna, fila);
    const float x0 = esquinas[0].x;
    const float z0 = esquinas[0].z;
    const TSectorRejilla2& sector = Sector(columna, fila);
    if (sector.valor != 0.0f) {
        RellenarSector(contexto, columna, fila,
                       sector.valor > 0.0f ? kColorPositivo : kColorNegativo);
    }
    for (int k = 0; k < 4; k++) {
        contexto->DibujarLinea3D(esquinas[k], esquinas[(k + 1) % 4], kColorRejilla);
    }
    for (const TLado& borde : kLados) {
        if ((sector.enlaces[clase] & borde.enlace) == 0) {
            contexto->DibujarLinea3D(CrearVector3(x0 + borde.ax * lado, 0.0f, z0 + borde.az * lado),
                                     CrearVector3(x0 + borde.bx * lado, 0.0f, z0 + borde.bz * lado),
                                     kColorSinEnlace);
        }
    }
}

void CRejillaSectores2::DibujarCursor(IRenderContext* contexto, const TVector2D& punto,
                                      int clase) const {
    const int x = static_cast<int>(punto.x);
    const int z = static_cast<int>(punto.z);
    char texto[96];
    TCelda sector;
    if (SectorDePunto(punto, &sector)) {
        std::snprintf(texto, sizeof texto, "Mapa (%d, %d): %.1f", x, z,
                      static_cast<double>(Sector(sector.x, sector.z).valor));
    } else {
        std::snprintf(texto, sizeof texto, "Mapa (%d, %d): Fuera de rango", x, z);
    }
    contexto->ImprimirTexto(kMargenTexto, kYValor, kColorTexto, texto);
    contexto->ImprimirTexto(kMargenTexto, kYClase, kColorTexto, DarNombreVariante(clase));
}
