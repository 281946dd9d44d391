#include "ai/analysis/MapaInfluenciaArea.h"

#include <cmath>

#include "ai/analysis/BusquedasPosicion.h"
#include "base/Trigonometria.h"
#include "base/Vector2D.h"
#include "map/MapaLogicoReducido.h"

namespace {

// The cell areas of the game are far smaller; beyond this the reach search's byte coordinates
// would wrap.
constexpr int32_t kLadoMaximoArea = 512;
constexpr float kUmbral = 400.0f;
constexpr float kFraccionUmbralComprometida = 0.4f;
constexpr float kDecaimientoBase = 0.6f;
constexpr float kExponenteDiagonal = 0.41421354f;
constexpr int32_t kBanderaAliada = 1;
constexpr int32_t kBanderaComprometida = 16;
constexpr size_t kColaInicial = 128;

struct TVecino {
    int32_t du;
    int32_t dv;
};
constexpr TVecino kLados[] = {{0, 1}, {1, 0}, {-1, 0}, {0, -1}};
constexpr TVecino kDiagonales[] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};

}  // namespace

int CMapaInfluenciaArea::Iniciar(const CMapaLogicoReducido* reducido, const TCelda& celdaMin,
                                 int32_t ancho, int32_t alto) {
    if (!reducido || !reducido->DarMapa() || ancho < 1 || alto < 1 ||
        ancho > kLadoMaximoArea || alto > kLadoMaximoArea) {
        return 1;
    }
    columnas = (ancho + 1) / 2;
    filas = (alto + 1) / 2;
    if (valores.Init(columnas, filas) != 0 || visitadas.Init(columnas, filas) != 0) {
        End();
        return 1;
    }
    casillasMitad = reducido;
    mapa = reducido->DarMapa();
    this->celdaMin = celdaMin;
    // A troop added before the first rebuild must not add to whatever the storage held.
    Limpiar();
    valido = false;
    entradaDepuracion = -1;
    inicializado = true;
    return 0;
}

void CMapaInfluenciaArea::End() {
    valores.Liberar();
    visitadas.Liberar();
    cola = {};
    inicializado = false;
    valido = false;
}

void CMapaInfluenciaArea::Limpiar() {
    for (int32_t u = 0; u < columnas; u++) {
        for (int32_t v = 0; v < filas; v++) {
            valores[u][v] = 0.0f;
        }
    }
    valido = true;
}

bool CMapaInfluenciaArea::EsPasable(int32_t u, int32_t v, uint32_t mascaraCasilla,
                                    uint32_t mascaraTerreno) const {
    const int32_t x = celdaMin.x + 2 * u;
    const int32_t z = celdaMin.z + 2 * v;
    if (x < 0 || z < 0 || x / 2 >= casillasMitad->DarFilas() ||
        z / 2 >= casillasMitad->DarColumnas()) {
        return false;
    }
    const uint32_t palabra = casillasMitad->DarBloque(x / 2, z / 2);
    return (palabra & mascaraCasilla) == 0 &&
           (mascaraTerreno & (1u << DarTipoTerreno(palabra))) == 0;
}

void CMapaInfluenciaArea::Esparcir(float potencia, float extension, const TCelda& casilla,
                                   const TClaseMovimiento& clase, int32_t banderas, bool quitar) {
    if (!inicializado) {
        return;
    }
    const bool comprometida = (banderas & kBanderaComprometida) != 0;
    const float umbral = comprometida ? kFraccionUmbralComprometida * potencia : kUmbral;
    float inicial = (banderas & kBanderaAliada) != 0 ? potencia : -potencia;
    if (quitar) {
        inicial = -inicial;
    }
    TCelda celda;
    if (!(std::fabs(inicial) > umbral) || !CeldaInicial(casilla, clase, &celda)) {
        return;
    }
    for (int32_t u = 0; u < columnas; u++) {
        for (int32_t v = 0; v < filas; v++) {
            visitadas[u][v] = 0;
        }
    }
    cola.clear();
    cola.reserve(kColaInicial);
    Encolar(celda.x, celda.z, inicial, clase);
    Propagar(clase, extension + kDecaimientoBase, umbral);
}

bool CMapaInfluenciaArea::CeldaInicial(const TCelda& casilla, const TClaseMovimiento& clase,
                                       TCelda* celda) const {
    *celda = {(casilla.x - celdaMin.x) / 2, (casilla.z - celdaMin.z) / 2};
    // A troop standing on ground its class cannot cross (pushed there, or a mapped obstacle)
    // spreads from the nearest ground it can; a large one is left where it is.
    const bool grande = clase.variante != 0;
    if (!grande && ContieneCelda(celda->x, celda->z) &&
        !EsPasable(celda->x, celda->z, clase.mascaraCasilla, clase.mascaraTerreno)) {
        TVector2D punto{static_cast<float>(celdaMin.x + 2 * celda->x),
                        static_cast<float>(celdaMin.z + 2 * celda->z)};
        if (!BuscarCasillaAccesibleCercana(clase.mascaraCasilla, clase.mascaraTerreno, true, *mapa,
                                           &punto)) {
            return false;
        }
        *celda = {(static_cast<int32_t>(punto.x) - celdaMin.x) / 2,
                  (static_cast<int32_t>(punto.z) - celdaMin.z) / 2};
    }
    return ContieneCelda(celda->x, celda->z) &&
           EsPasable(celda->x, celda->z, clase.mascaraCasilla, clase.mascaraTerreno);
}

void CMapaInfluenciaArea::Encolar(int32_t u, int32_t v, float valor,
                                  const TClaseMovimiento& clase) {
    if (!ContieneCelda(u, v) || visitadas[u][v] != 0 ||
        !EsPasable(u, v, clase.mascaraCasilla, clase.mascaraTerreno)) {
        return;
    }
    visitadas[u][v] = 1;
    cola.push_back({u, v, valor});
}

void CMapaInfluenciaArea::Propagar(const TClaseMovimiento& clase, float decaimiento,
                                   float umbral) {
    const float diagonal = Potencia(decaimiento, kExponenteDiagonal);
    for (size_t i = 0; i < cola.size(); i++) {
        const TPendiente pendiente = cola[i];
        valores[pendiente.u][pendiente.v] += pendiente.valor;
        const float lado = pendiente.valor * decaimiento;
        if (std::fabs(lado) > umbral) {
            for (const TVecino& vecino : kLados) {
                Encolar(pendiente.u + vecino.du, pendiente.v + vecino.dv, lado, clase);
            }
        }
        const float esquina = lado * diagonal;
        if (std::fabs(esquina) > umbral) {
            for (const TVecino& vecino : kDiagonales) {
                Encolar(pendiente.u + vecino.du, pendiente.v + vecino.dv, esquina, clase);
            }
        }
    }
}
