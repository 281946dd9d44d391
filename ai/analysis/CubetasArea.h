#pragma once
// A cell area cut into buckets of 4 x 4 cells, each with the facts the combat positioning and
// the group movement read when they pick places: the ground at its corner, a bridge standing in
// it, how much of the enemy power cannot see it, and marks of allied troops heading there.
// Rebuilt on demand and saved with its area.
#include <cstdint>
#include <memory>

#include "base/Lista.h"
#include "base/VectorDinamico.h"

class CAlturasTerreno;
class CArchivo;
class CAreaCeldas;
class CContextoSerializacion;
class CMapaLogico;
class IRenderContext;
struct TVector2D;

// A troop's mark on a bucket.
struct TMarcaCubeta {
    int32_t id = -1;
    int32_t valor = 0;
    uint8_t tipo = 0;
};

// Bits of TCubeta::banderas.
enum : int32_t {
    CUBETA_BOSQUE = 0x1,         // the corner cell is closed forest
    CUBETA_ORILLA = 0x2,         // shore
    CUBETA_ALTA = 0x4,           // the ground at the corner is higher than 1.9
    CUBETA_PUENTE = 0x8,         // a bridge stands in the bucket
    CUBETA_PRADERA = 0x10,       // meadow
    CUBETA_HIERBA = 0x20,        // meadow with living grass the player knows of nearby
    CUBETA_CELDA_10000 = 0x40,   // the corner cell's second word has bit 0x10000
};

struct TCubeta {
    CVectorDinamico<TMarcaCubeta> marcas;
    // Share of the enemy power whose visibility maps do not see the bucket.
    float ocultacion = 0.0f;
    int32_t banderas = 0;
};

class CCubetasArea {
public:
    CCubetasArea() = default;
    ~CCubetasArea() { End(); }
    CCubetasArea(const CCubetasArea&) = delete;
    CCubetasArea& operator=(const CCubetasArea&) = delete;

    // Binds the area, its world's map and heights, and sizes the table to a quarter of the area
    // on each side (rounded up): old storage is reused, every bucket's marks emptied. 0; 1
    // without an area or world, or out of memory.
    [[nodiscard]] int Init(const CAreaCeldas* nuevaArea);
    void End();
    // Concealment, ground flags, bridges and allied marks, in this order.
    void Reconstruir();
    // A mark on the bucket of map cell (x, y); nothing for a cell outside the area.
    void AnyadirMarca(int32_t x, int32_t y, int32_t id, int32_t valor, uint8_t tipo);
    // Takes the first mark of the id off the bucket of (x, y), the last mark taking its place.
    void QuitarMarca(int32_t x, int32_t y, int32_t id);
    // The live bridge of the area nearest to (x, y) when its bucket has one; -1 otherwise.
    int32_t PuenteCercano(int32_t x, int32_t y) const;
    // The bucket of a map point (coordinates truncated); null outside the area.
    const TCubeta* DarCubeta(const TVector2D& punto) const;
    // Moves the point onto the corner cell of its bucket; false, point untouched, outside the
    // area.
    bool AjustarACubeta(TVector2D* punto) const;

    // The block of the saved game; a load takes the area from the context. 0, or 1 on any
    // failure (a load then leaves the buckets not initialised).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaInicializado() const { return inicializado; }
    bool EsValido() const { return valido; }
    int32_t DarColumnas() const { return columnas; }
    int32_t DarFilas() const { return filas; }
    // Bucket (i, j), for map cell CeldaMin + 4 (i, j); it must lie in the table.
    const TCubeta& DarCubetaEn(int32_t i, int32_t j) const { return cubetas[Indice(i, j)]; }
    const CLista<int32_t>& DarPuentes() const { return puentes; }
    // Debug view: each bucket outlined in grey at its corner cell, crossed in green for forest or
    // blue for shore, with circles for high ground (yellow), bit 0x40 (blue) and living grass
    // (red); nothing while the table is not valid.
    void DibujarDepuracion(IRenderContext* contexto) const;

private:
    int32_t Indice(int32_t i, int32_t j) const { return i * filas + j; }
    // The bucket of map cell (x, y); null outside the area.
    TCubeta* CubetaDeCelda(int32_t x, int32_t y) const;
    // Sizes and clears the buckets; the bridge list stays, since a load reads it first.
    [[nodiscard]] int Dimensionar(int32_t nuevasColumnas, int32_t nuevasFilas);
    [[nodiscard]] int Enlazar(const CAreaCeldas* nuevaArea);
    void CalcularOcultacion();
    void CalcularSuelo();
    void BuscarPuentes();
    void MarcarAliados();
    int32_t BanderasSuelo(int32_t x, int32_t y) const;
    bool HayHierbaViva(int32_t x, int32_t y) const;
    bool ColumnasLeidasValidas() const;
    [[nodiscard]] int SerializarTabla(CArchivo* archivo);
    [[nodiscard]] static int SerializarCubeta(CArchivo* archivo, TCubeta* cubeta);

    bool inicializado = false;
    const CAreaCeldas* area = nullptr;
    const CMapaLogico* mapa = nullptr;
    const CAlturasTerreno* alturas = nullptr;
    // Column by column: bucket (i, j) at i * filas + j.
    std::unique_ptr<TCubeta[]> cubetas;
    int32_t capacidad = 0;
    CLista<int32_t> puentes;
    bool valido = false;
    int32_t columnas = 0;
    int32_t filas = 0;
};
