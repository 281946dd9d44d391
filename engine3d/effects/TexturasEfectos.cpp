/*
 * Maps a cell number to a texture and to the rectangle it takes in that texture. A constant table
 * gives each cell's file and grid place, and a parallel array, filled through the cache, holds the
 * texture pointers under the same index. To draw, a renderer sets the cell number in its record
 * and has it completed here with texture, device state and corners. The corners depend on the
 * constant table alone, so they can be computed before anything is loaded.
 */
#include "engine3d/effects/TexturasEfectos.h"

#include "render/device/Textura.h"
#include "render/textures/CacheTexturas.h"
#include "render/textures/GestorTexturas.h"

namespace {

// Column and row count from 0 at the left and top, in units of the entry's own grid.
struct TCeldaEfecto {
    const char* fichero;
    int32_t columnas;
    int32_t filas;
    float columna;
    float fila;
};

constexpr const char* kParticulas = "FX\\Particulas1.tga";

// The position in this list is the cell number that renderers store, so entries can't be
// reordered: the net's cell 17, for example, must stay on its own file. Entry 14 uses a 4 x 4
// grid, so it covers four cells of the 8 x 8 one.
constexpr TCeldaEfecto kCeldas[kNumCeldasEfectos] = {
    {kParticulas, 8, 8, 0, 0},        {kParticulas, 8, 8, 1, 0},
    {kParticulas, 8, 8, 0, 1},        {kParticulas, 8, 8, 2, 1},
    {kParticulas, 8, 8, 1, 1},        {kParticulas, 8, 8, 0, 2},
    {kParticulas, 8, 8, 0, 3},        {kParticulas, 8, 8, 1, 3},
    {kParticulas, 8, 8, 2, 3},        {kParticulas, 8, 8, 3, 3},
    {kParticulas, 8, 8, 4, 3},        {kParticulas, 8, 8, 5, 3},
    {kParticulas, 8, 8, 6, 3},        {kParticulas, 8, 8, 7, 3},
    {kParticulas, 4, 4, 0, 2},        {kParticulas, 8, 8, 0, 6},
    {kParticulas, 8, 8, 1, 6},        {"FX\\Red.tga", 1, 1, 0, 0},
    {kParticulas, 8, 8, 3, 1},        {kParticulas, 8, 8, 4, 1},
    {kParticulas, 8, 8, 5, 1},        {kParticulas, 8, 8, 4, 7},
    {kParticulas, 8, 8, 3, 7},        {"FX\\Ventisca.tga", 1, 1, 0, 0},
    {"FX\\SandStorm.tga", 1, 1, 0, 0}, {kParticulas, 8, 8, 6, 5},
    {kParticulas, 8, 8, 7, 5},        {kParticulas, 8, 8, 5, 5},
    {"FX\\Ring_2.tga", 1, 1, 0, 0},   {"FX\\RingB_2.tga", 1, 1, 0, 0},
    {"FX\\RingC_2.tga", 1, 1, 0, 0},  {kParticulas, 8, 8, 3, 5},
    {kParticulas, 8, 8, 3, 4},        {kParticulas, 8, 8, 4, 4},
    {"FX\\Atack_w.tga", 1, 1, 0, 0},  {kParticulas, 8, 8, 4, 5},
    {"FX\\Hold_w.tga", 1, 1, 0, 0},
};

bool CeldaValida(int32_t celda) { return celda >= 0 && celda < kNumCeldasEfectos; }

}  // namespace

const char* CTexturasEfectos::DarFichero(int32_t celda) {
    return CeldaValida(celda) ? kCeldas[celda].fichero : nullptr;
}

int32_t CTexturasEfectos::Init(CCacheTexturas* cache) {
    // Dropping the old pointers first means a call without a cache leaves no texture from an
    // earlier load.
    End();
    if (cache == nullptr) {
        return 0;
    }
    for (int32_t i = 0; i < kNumCeldasEfectos; i++) {
        DarGestorTexturas()->PonerCategoria(TEXTURA_EFECTOS);
        const int resultado =
            cache->CargarTextura(kCeldas[i].fichero, true, false, &texturas[size_t(i)], false);
        if (resultado != 0) {
            // Cells loaded before the failure keep their pointers, but the loaded flag stays
            // false.
            return resultado;
        }
    }
    cargada = true;
    return 0;
}

void CTexturasEfectos::End() {
    cargada = false;
    texturas.fill(nullptr);
}

CTextura* CTexturasEfectos::DarTextura(int32_t celda) const {
    return CeldaValida(celda) ? texturas[size_t(celda)] : nullptr;
}

void CTexturasEfectos::AplicarCelda(CRenderDevice* dispositivo, TRegistroDibujo* registro) const {
    // The texture has to be in the state before the state is applied, or the draw would use the
    // previous one.
    registro->estado.textura0 = DarTextura(registro->celda);
    dispositivo->PonerEstado(registro->estado);
    CalcularCoordenadas(registro);
}

void CTexturasEfectos::CalcularCoordenadas(TRegistroDibujo* registro) {
    const TCeldaEfecto celda =
        CeldaValida(registro->celda) ? kCeldas[registro->celda] : TCeldaEfecto{"", 1, 1, 0, 0};
    const float c = float(celda.columnas), r = float(celda.filas);
    // Cell 3 is column 2, row 1 of an 8 x 8 grid: u runs from 0.25 to 0.375 and v from 0.125 to
    // 0.25.
    const float izquierda = celda.columna / c, derecha = (celda.columna + 1.0f) / c;
    const float arriba = celda.fila / r, abajo = (celda.fila + 1.0f) / r;
    registro->u[0] = izquierda;
    registro->v[0] = arriba;
    registro->u[1] = derecha;
    registro->v[1] = arriba;
    registro->u[2] = derecha;
    registro->v[2] = abajo;
    registro->u[3] = izquierda;
    registro->v[3] = abajo;
}
