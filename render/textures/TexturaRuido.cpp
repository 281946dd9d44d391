/*
 * Animates a grid of heights with two buffers that swap roles: each step overwrites the older grid
 * from the newer one, and the output is a scaled 3 x 3 sum of the newest. Reading the output is
 * what permits the next step, so the simulation advances at most once per step call and only after
 * a reader has come. A dirty flag spares the smoothing when nothing has moved since the last read.
 * The grid has to be loaded by Init first; until then steps do nothing and the output is null.
 */
#include "render/textures/TexturaRuido.h"

#include <algorithm>

#include "render/textures/LectorImagenes.h"

namespace {

constexpr int32_t kBitsPixel = 32;
constexpr int32_t kMinAltura = -32768;
constexpr int32_t kMaxAltura = 32767;

}  // namespace

// Only the picture name pointers are kept, so the strings must outlive the object; the two derived
// kinds pass literals.
CTexturaRuidoMalla::CTexturaRuidoMalla(int32_t lado, int32_t desplazamientoSalida,
                                       const char* imagen1, const char* imagen2)
    : lado(lado), desplazamientoSalida(desplazamientoSalida), imagenes{imagen1, imagen2} {}

CTexturaRuido128::CTexturaRuido128()
    : CTexturaRuidoMalla(128, 15, "FX\\pruebaNoise_128.tga", "FX\\pruebaNoise2_128.tga") {}

CTexturaRuido256::CTexturaRuido256()
    : CTexturaRuidoMalla(256, 14, "FX\\pruebaNoise.tga", "FX\\pruebaNoise2.tga") {}

void CTexturaRuidoMalla::End() {
    if (!iniciado) {
        return;
    }
    for (TMalla& malla : mallas) {
        // Swapping with an empty temporary frees the memory, which clear would keep reserved.
        TMalla().swap(malla);
    }
    TMalla().swap(salida);
    TMalla().swap(sumasFilas);
    iniciado = false;
}

int CTexturaRuidoMalla::Init() {
    End();
    siguiente = 0;
    salidaSucia = true;
    for (int i = 0; i < 2; i++) {
        if (CargarMalla(imagenes[i], mallas[i]) != 0) {
            mallas[0].clear();
            mallas[1].clear();
            return 1;
        }
    }
    salida.assign(size_t(lado) * lado, 0);
    sumasFilas.assign(size_t(lado) * lado, 0);
    iniciado = true;
    // Paso does nothing without a request or before iniciado is set, so both are arranged for this
    // first step.
    peticiones = 1;
    (void)Paso();  // always 0
    peticiones = 0;
    return 0;
}

int CTexturaRuidoMalla::CargarMalla(const char* nombre, TMalla& malla) const {
    CLectorImagenes lector;
    int32_t ancho = 0, alto = 0, bits = 0;
    if (lector.DarInfo(nombre, &ancho, &alto, &bits) != 0 || ancho != lado || alto != lado ||
        bits != kBitsPixel) {
        return 1;
    }
    std::vector<uint8_t> pixeles(size_t(lado) * lado * (kBitsPixel / 8));
    if (lector.Leer(nombre, pixeles.data()) != 0) {
        return 1;
    }
    malla.resize(size_t(lado) * lado);
    for (size_t i = 0; i < malla.size(); i++) {
        // Keeps the low seven bits, giving heights of 0 to 32512, inside the range Paso clamps to.
        // A byte of 200 leaves 72 and becomes 18432.
        malla[i] = (pixeles[i * 4] & 0x7F) * 256;
    }
    return 0;
}

int32_t CTexturaRuidoMalla::Indice(int32_t fila, int32_t columna) const {
    // Sides are powers of two: the mask wraps an index one past either edge.
    const int32_t mascara = lado - 1;
    // With a side of 128, row -1 becomes 127 and row 128 becomes 0.
    return (fila & mascara) * lado + (columna & mascara);
}

template <class F>
void CTexturaRuidoMalla::RecorrerFila(F celda) const {
    // The edge columns take their neighbour across the wrap; the rest run without masks.
    celda(0, lado - 1, 1);
    for (int32_t c = 1; c < lado - 1; c++) {
        celda(c, c - 1, c + 1);
    }
    celda(lado - 1, lado - 2, 0);
}

int CTexturaRuidoMalla::Paso() {
    if (!iniciado || peticiones < 1) {
        return 0;
    }
    // The grid about to be overwritten holds the heights of two steps ago, which the wave formula
    // needs. Updating in place works because a cell uses only its own old value from it; the
    // neighbours come from the other grid.
    TMalla& escrita = mallas[siguiente];
    const TMalla& leida = mallas[1 - siguiente];
    for (int32_t f = 0; f < lado; f++) {
        const int32_t* arriba = &leida[size_t(Indice(f - 1, 0))];
        const int32_t* centro = &leida[size_t(Indice(f, 0))];
        const int32_t* abajo = &leida[size_t(Indice(f + 1, 0))];
        int32_t* destino = &escrita[size_t(Indice(f, 0))];
        RecorrerFila([&](int32_t c, int32_t izquierda, int32_t derecha) {
            const int32_t vecinos = arriba[c] + abajo[c] + centro[izquierda] + centro[derecha];
            // Half the neighbours' sum less the old height: a sum of 10000 and an old 1500 give
            // 3500. The clamp keeps heights in the 16-bit range, so these sums cannot overflow.
            destino[c] = std::clamp((vecinos - 2 * destino[c]) / 2, kMinAltura, kMaxAltura);
        });
    }
    siguiente = 1 - siguiente;
    // However many reads were counted, they pay for a single step.
    peticiones = 0;
    salidaSucia = true;
    return 0;
}

void CTexturaRuidoMalla::Suavizar() {
    // The 3 x 3 sums in two passes: each cell with its left and right, then each such sum with
    // the ones above and below.
    const TMalla& ultima = mallas[1 - siguiente];
    for (int32_t f = 0; f < lado; f++) {
        const int32_t* fila = &ultima[size_t(Indice(f, 0))];
        int32_t* suma = &sumasFilas[size_t(Indice(f, 0))];
        RecorrerFila([&](int32_t c, int32_t izquierda, int32_t derecha) {
            suma[c] = fila[izquierda] + fila[c] + fila[derecha];
        });
    }
    // Needs the first pass finished for the whole grid, since row 0 also reads the sums of the
    // last row.
    for (int32_t f = 0; f < lado; f++) {
        const int32_t* arriba = &sumasFilas[size_t(Indice(f - 1, 0))];
        const int32_t* centro = &sumasFilas[size_t(Indice(f, 0))];
        const int32_t* abajo = &sumasFilas[size_t(Indice(f + 1, 0))];
        int32_t* destino = &salida[size_t(Indice(f, 0))];
        for (int32_t c = 0; c < lado; c++) {
            // Nine clamped heights add up to between -294912 and 294903, so a shift of 15 gives -9
            // to 8 and a shift of 14 gives -18 to 17.
            destino[c] = (arriba[c] + centro[c] + abajo[c]) >> desplazamientoSalida;
        }
    }
}

const int32_t* CTexturaRuidoMalla::DarSalida() {
    if (!iniciado) {
        return nullptr;
    }
    if (salidaSucia) {
        Suavizar();
        salidaSucia = false;
    }
    peticiones++;
    // The buffer is reused: a later call may rewrite it, and End frees it.
    return salida.data();
}

int32_t CTexturaRuidoMalla::DarAltura(int32_t fila, int32_t columna) const {
    return iniciado ? mallas[1 - siguiente][Indice(fila, columna)] : 0;
}
