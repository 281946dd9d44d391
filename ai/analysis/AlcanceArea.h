#pragma once
// The places of a cell area a troop can reach from a start within a cost: a cheapest-first search
// over the area's half-resolution cells where each step costs its length plus 0.02 per unit of
// enemy influence on the cell entered. The combat positioning lists candidate positions with it.
#include <cstdint>
#include <vector>

#include "base/Celda.h"
#include "base/Matriz2D.h"

class CArchivo;
class CAreaCeldas;
class CContextoSerializacion;
class CMapaInfluenciaArea;
class CMapaLogicoReducido;

// One result: a map cell and what it costs to get there.
struct TPuntoCoste {
    int32_t x = 0;
    int32_t y = 0;
    float coste = 0.0f;
};

enum TEstadoNodo : uint8_t { NODO_SIN_VER = 0, NODO_ABIERTO = 1, NODO_CERRADO = 2 };

// A half-resolution cell of the search; only a node whose stamp is the current search's is
// meaningful. The open list is linked through siguiente.
struct TNodoAlcance {
    float coste;
    TNodoAlcance* padre;
    TNodoAlcance* siguiente;
    TCelda casilla;
    uint8_t u;
    uint8_t v;
    uint8_t estado;
    uint8_t sello;
};

class CAlcanceArea {
public:
    CAlcanceArea() = default;
    ~CAlcanceArea() { End(); }
    CAlcanceArea(const CAlcanceArea&) = delete;
    CAlcanceArea& operator=(const CAlcanceArea&) = delete;

    // Binds the area and its world's half-resolution table, and sizes a cleared node table to
    // half the area (rounded up). The danger is read from the area's influence map at each
    // search (a load meets the area before its influence map). 0; 1 without an area or world,
    // for an area over 512 cells on a side or out of memory.
    [[nodiscard]] int Init(const CAreaCeldas* area);
    // The same without an area, the danger read from influencia (none when null).
    [[nodiscard]] int Iniciar(const CMapaLogicoReducido* reducido,
                              const CMapaInfluenciaArea* influencia, const TCelda& celdaMin,
                              int32_t ancho, int32_t alto);
    void End();

    // Fills salida with the even half-resolution cells reached from map cell punto for the
    // class's masks, cheapest first, until a node beyond costeMaximo or the 1001st node is taken.
    // A start outside the area gives nothing.
    void BuscarAlcance(const TCelda& punto, std::vector<TPuntoCoste>* salida,
                       uint32_t mascaraCasilla, uint32_t mascaraTerreno, float costeMaximo);

    // The block of the saved game; a load takes the area from the context. 0, or 1 on any
    // failure (a load then leaves the search not initialised).
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    bool EstaInicializado() const { return inicializado; }
    int32_t DarColumnas() const { return columnas; }
    int32_t DarFilas() const { return filas; }
    uint8_t DarSello() const { return sello; }

private:
    void NuevoSello();
    void Relajar(TNodoAlcance* nodo, int32_t u, int32_t v, float paso, uint32_t mascaraCasilla,
                 uint32_t mascaraTerreno);
    void QuitarAbierto(TNodoAlcance* nodo);
    void InsertarAbierto(TNodoAlcance* nodo);
    float Peligro(int32_t u, int32_t v) const;
    [[nodiscard]] int Cargar(CArchivo* archivo, CContextoSerializacion* contexto);
    void LimpiarNodos();

    bool inicializado = false;
    const CAreaCeldas* area = nullptr;
    const CMapaLogicoReducido* casillasMitad = nullptr;
    const CMapaInfluenciaArea* influencia = nullptr;
    int32_t columnas = 0;
    int32_t filas = 0;
    uint8_t sello = 0;
    CMatriz2D<TNodoAlcance> nodos;
    TCelda celdaMin;
    TNodoAlcance* abiertos = nullptr;
};
