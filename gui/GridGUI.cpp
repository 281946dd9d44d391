/*
 * Reads row and column bands from the control's parameter text and lays out a table of cell
 * pointers from them. Init parses the bands and then sizes the slot array to match, so cells can
 * only be placed after it. Each Dibujar works out the band positions anew from the current size
 * and passes every occupied slot its rectangle and its two bands.
 */
#include "gui/GridGUI.h"

#include <algorithm>
#include <cstdlib>

#include "base/Texto.h"

namespace {

// One band of a parameter word "R=colour,size" or "C=colour,size" (the size may start with '%'
// or '>'); the colour is -1 when missing.
TBandaGrid LeerBanda(const char* valor) {
    // For "0x00ff00,%25" this gives colour 0x00ff00, mode kBandaPorcentaje and size 25. Base 0
    // lets the colour be hexadecimal or decimal; the size is always read as decimal.
    TBandaGrid banda;
    char* fin = nullptr;
    const long long color = std::strtoll(valor, &fin, 0);
    // strtoll leaves fin at the start when it finds no number, which tells a missing colour from a
    // written 0. For ",40" the colour is then 0xffffffff and the size is still read as 40.
    banda.color = fin == valor ? 0xffffffffu : static_cast<uint32_t>(color);
    const char* p = fin;
    if (*p == ',') p++;
    if (*p == '%') {
        banda.modo = kBandaPorcentaje;
        p++;
    } else if (*p == '>') {
        banda.modo = kBandaResto;
        p++;
    }
    banda.tam = AcotarMedidaGUI(std::strtoll(p, nullptr, 10));
    return banda;
}

}  // namespace

CGridGUI::~CGridGUI() {
    End();
}

int32_t CGridGUI::Init(const TDescControlGUI& desc, uint32_t nuevosFlags,
                       const char* parametros) {
    if (CControlGUI::Init(desc, nuevosFlags, parametros) != 0) {
        return 1;
    }
    filas.clear();
    columnas.clear();
    LeerBandas(parametros);
    // Three rows and four columns give 12 slots, all null. A table with rows but no columns has a
    // product of 0 and still gets one slot, which DarCelda never hands out.
    celdas.assign(std::max<size_t>(filas.size() * columnas.size(), 1), nullptr);
    return 0;
}

void CGridGUI::LeerBandas(const char* parametros) {
    if (parametros == nullptr) {
        return;
    }
    char palabra[256];
    // The loop has no step of its own: ExtraerPalabra moves the cursor on and ends it.
    for (const char* cursor = parametros; ExtraerPalabra(palabra, sizeof palabra, cursor);) {
        const char letra = palabra[0];
        // The base class receives the same text, so words that are not bands are skipped without
        // error. The letters must be capitals.
        if ((letra != 'R' && letra != 'C') || palabra[1] != '=') {
            continue;
        }
        (letra == 'R' ? filas : columnas).push_back(LeerBanda(palabra + 2));
    }
}

void CGridGUI::End() {
    filas.clear();
    columnas.clear();
    // Only the pointers go; the cells belong to the code that placed them.
    celdas.clear();
    CControlGUI::End();
}

CCeldaGrid* CGridGUI::DarCelda(int32_t fila, int32_t columna) const {
    if (fila < 0 || columna < 0 || fila >= DarNumFilas() || columna >= DarNumColumnas()) {
        return nullptr;
    }
    // Slots run row by row: with four columns, row 2 and column 1 is slot 9.
    return celdas[size_t(fila) * columnas.size() + size_t(columna)];
}

void CGridGUI::PonerCelda(int32_t fila, int32_t columna, CCeldaGrid* celda) {
    if (fila >= 0 && columna >= 0 && fila < DarNumFilas() && columna < DarNumColumnas()) {
        // The previous pointer is overwritten, not deleted; null empties the slot.
        celdas[size_t(fila) * columnas.size() + size_t(columna)] = celda;
    }
}

void CGridGUI::Repartir(const std::vector<TBandaGrid>& bandas, int32_t total,
                        std::vector<int32_t>* inicios, std::vector<int32_t>* tams) {
    inicios->clear();
    tams->clear();
    int32_t posicion = 0;
    for (const TBandaGrid& banda : bandas) {
        int32_t tam = banda.tam;
        if (banda.modo == kBandaPorcentaje) {
            // Multiplied in 64 bits so that a large total cannot overflow; the division drops the
            // fraction, so 33 per cent of 101 is 33.
            tam = static_cast<int32_t>(int64_t{total} * banda.tam / 100);
        } else if (banda.modo == kBandaResto) {
            // With a total of 200 and bands of 30 pixels, 25 per cent and ">20", the first takes 0
            // to 30, the second 30 to 80 and this one 200 - 20 - 80 = 100, ending at 180. Later
            // bands are not looked at: the 20 is what leaves them room.
            tam = total - banda.tam - posicion;
        }
        inicios->push_back(posicion);
        tams->push_back(tam);
        posicion += tam;
    }
}

void CGridGUI::Dibujar(CRenderContext* contexto, int32_t dx, int32_t dy) {
    if (!Inicializado() || TieneFlags(F_HIDDEN)) {
        return;
    }
    std::vector<int32_t> ys, altos, xs, anchos;
    // Rows divide the height and columns the width.
    Repartir(filas, h, &ys, &altos);
    Repartir(columnas, w, &xs, &anchos);
    for (int32_t f = 0; f < DarNumFilas(); f++) {
        for (int32_t c = 0; c < DarNumColumnas(); c++) {
            if (CCeldaGrid* celda = DarCelda(f, c)) {
                celda->Dibujar(contexto, *this, x + dx + xs[size_t(c)], y + dy + ys[size_t(f)],
                               anchos[size_t(c)], altos[size_t(f)], columnas[size_t(c)],
                               filas[size_t(f)]);
            }
        }
    }
}
