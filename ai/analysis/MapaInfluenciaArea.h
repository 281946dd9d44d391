#pragma once
// The influence of the troops of a cell area at half resolution: allied troops add their power,
// enemies subtract it, each decaying with distance along ground their movement class can cross.
// The group movement rebuilds it, the combat positioning adds and removes single troops while it
// tries places, and the reach search reads it as danger.
#include <cstdint>
#include <vector>

#include "base/Celda.h"
#include "base/Matriz2D.h"
#include "map/MapaLogico.h"  // TClaseMovimiento

class CArchivo;
class CAreaCeldas;
class CContextoSerializacion;
class CMapaLogicoReducido;
class IRenderContext;
struct TEntradaTropa;
struct TVector2D;

class CMapaInfluenciaArea {
public:
    CMapaInfluenciaArea() = default;
    ~CMapaInfluenciaArea() { End(); }
    CMapaInfluenciaArea(const CMapaInfluenciaArea&) = delete;
    CMapaInfluenciaArea& operator=(const CMapaInfluenciaArea&) = delete;

    // Binds the area and, through its world, the map and its half-resolution table; sizes the
    // table to half the area (rounded up), its old storage reused, its values 0 but not valid.
    // 0; 1 without an area or world, for an area over 512 cells on a side or out of memory.
    [[nodiscard]] int Init(const CAreaCeldas* area);
    // The same over a half-resolution table and a rectangle of ancho x alto map cells from
    // celdaMin, for an owner that has no area (the area's Init comes here).
    [[nodiscard]] int Iniciar(const CMapaLogicoReducido* reducido, const TCelda& celdaMin,
                              int32_t ancho, int32_t alto);
    void End();
    // Every value 0; the table then holds a built influence.
    void Limpiar();
    // Limpiar, then the influence of every entry of the area in order.
    void Reconstruir();
    // Adds the influence of one entry, or takes it away again with quitar.
    void AnyadirEntrada(const TEntradaTropa& entrada, bool quitar);
    // The same with a slower decay (Extension + 0.7 per side step), walking the logic map's own
    // cells under the class's masks and word instead of the half-resolution table.
    void AnyadirEntradaMapa(const TEntradaTropa& entrada, bool quitar);
    // The same for the area's entry of that troop; nothing when it has none.
    void AnyadirTropa(int32_t id);
    void QuitarTropa(int32_t id);
    // The spread of one troop of that power from map cell casilla: its power from the cell,
    // times Extension + 0.6 per side step, while above the threshold (400, or 0.4 of the power
    // when locked in an attack).
    void Esparcir(float potencia, float extension, const TCelda& casilla,
                  const TClaseMovimiento& clase, int32_t banderas, bool quitar);
    // The value of the value cell under a map point (coordinates truncated); 0 off the table.
    float DarValor(const TVector2D& punto) const;

    // The block of the saved game; a load takes the area from the context. 0, or 1 on any
    // failure (a load then leaves the map not initialised).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaInicializado() const { return inicializado; }
    bool EsValido() const { return valido; }
    int32_t DarColumnas() const { return columnas; }
    int32_t DarFilas() const { return filas; }
    // Value cell (u, v), for map cell celdaMin + 2 (u, v); it must lie in the table.
    float DarValorCelda(int32_t u, int32_t v) const { return valores[u][v]; }
    bool ContieneCelda(int32_t u, int32_t v) const {
        return u >= 0 && v >= 0 && u < columnas && v < filas;
    }
    // Passable for the class: the half-resolution word of the map cell has no bit of the cell
    // mask and a terrain type outside the terrain mask. A cell off the table is not.
    static bool EsPasable(const CMapaLogicoReducido& reducido, int32_t x, int32_t z,
                          uint32_t mascaraCasilla, uint32_t mascaraTerreno);
    // Debug view: each value cell as a translucent square on the ground, blue above 0, red
    // below, dark grey at 0, with its value printed; nothing until the map holds a build. When
    // the debug entry names an entry of the area, that entry's influence alone.
    void DibujarDepuracion(IRenderContext* contexto) const;

private:
    struct TPendiente {
        int32_t u;
        int32_t v;
        float valor;
    };
    bool EsPasable(int32_t u, int32_t v, const TClaseMovimiento& clase) const;
    void DibujarValores(IRenderContext* contexto) const;
    // The spread of Esparcir from the given base decay, testing passability on the logic map
    // itself with enMapa.
    void EsparcirDesde(float potencia, float decaimiento, const TCelda& casilla,
                       const TClaseMovimiento& clase, int32_t banderas, bool quitar, bool enMapa);
    bool CeldaInicial(const TCelda& casilla, const TClaseMovimiento& clase, TCelda* celda) const;
    void Encolar(int32_t u, int32_t v, float valor, const TClaseMovimiento& clase);
    void Propagar(const TClaseMovimiento& clase, float decaimiento, float umbral);
    [[nodiscard]] int Cargar(CArchivo* archivo, CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarTabla(CArchivo* archivo);

    bool inicializado = false;
    const CMapaLogico* mapa = nullptr;
    const CMapaLogicoReducido* casillasMitad = nullptr;
    const CAreaCeldas* area = nullptr;
    int32_t entradaDepuracion = -1;
    CMatriz2D<float> valores;
    bool valido = false;
    int32_t columnas = 0;
    int32_t filas = 0;
    TCelda celdaMin;
    // Work space of a spread, kept between spreads.
    CMatriz2D<uint8_t> visitadas;
    std::vector<TPendiente> cola;
    // The running spread tests the logic map's own cells rather than the half-resolution table.
    bool pruebaEnMapa = false;
};
