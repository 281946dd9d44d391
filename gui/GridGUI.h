#pragma once
// The grid ("GRID"): a table of cells laid out by row and column bands. Each band has a colour and
// a size in pixels, in per cent of the grid's size, or the rest of it. Program code places cell
// objects in the table; the grid draws them but does not own them.
#include <cstdint>
#include <vector>

#include "gui/ControlGUI.h"

class CGridGUI;

// How a band measures its size.
constexpr int32_t kBandaPixeles = 0;
constexpr int32_t kBandaPorcentaje = 1;
constexpr int32_t kBandaResto = 2;  // the grid's size less the bands before it, less the size

struct TBandaGrid {
    uint32_t color = 0;
    int32_t tam = 0;
    int32_t modo = kBandaPixeles;
};

// What a grid cell draws in its rectangle.
class CCeldaGrid {
public:
    virtual ~CCeldaGrid() = default;
    virtual void Dibujar(CRenderContext* contexto, const CGridGUI& grid, int32_t px, int32_t py,
                         int32_t ancho, int32_t alto, const TBandaGrid& columna,
                         const TBandaGrid& fila) = 0;
};

class CGridGUI : public CControlGUI {
public:
    ~CGridGUI() override;

    // Reads the bands: entries "R=colour,size" and "C=colour,size", the size with an optional
    // '%' or '>' before it.
    [[nodiscard]] int32_t Init(const TDescControlGUI& desc, uint32_t flags,
                               const char* parametros) override;
    void End() override;
    void Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) override;

    int32_t DarNumFilas() const { return int32_t(filas.size()); }
    int32_t DarNumColumnas() const { return int32_t(columnas.size()); }
    const TBandaGrid& DarFila(int32_t i) const { return filas[size_t(i)]; }
    const TBandaGrid& DarColumna(int32_t i) const { return columnas[size_t(i)]; }
    // The cell slot of a row and column (null outside the table); the slot array has at least one
    // entry.
    CCeldaGrid* DarCelda(int32_t fila, int32_t columna) const;
    void PonerCelda(int32_t fila, int32_t columna, CCeldaGrid* celda);
    int32_t DarNumCeldas() const { return int32_t(celdas.size()); }

    // Start and size of each band against the grid's size along its axis.
    static void Repartir(const std::vector<TBandaGrid>& bandas, int32_t total,
                         std::vector<int32_t>* inicios, std::vector<int32_t>* tams);

private:
    void LeerBandas(const char* parametros);

    std::vector<TBandaGrid> filas;
    std::vector<TBandaGrid> columnas;
    std::vector<CCeldaGrid*> celdas;
};
