#include "engine3d/water/TexturaRio.h"

void CTexturaRio::Init(const uint32_t* pixelsFichero) {
    const int32_t lado = DarLado();
    const int32_t paso = kLadoTexturaRioFichero / lado;
    pixels.resize(static_cast<size_t>(lado * lado));
    for (int32_t y = 0; y < lado; y++) {
        for (int32_t x = 0; x < lado; x++) {
            pixels[static_cast<size_t>(y * lado + x)] =
                pixelsFichero[static_cast<size_t>(paso * y * kLadoTexturaRioFichero + paso * x)];
        }
    }
    salida = pixels;
    iniciada = true;
    MarcarCambio();
}

void CTexturaRio::Actualizar(const int32_t* tabla) {
    if (!cambiada || !tabla || !iniciada) return;
    const int32_t lado = DarLado();
    for (int32_t y = 0; y < lado; y++) {
        for (int32_t x = 0; x < lado; x++) {
            const int32_t desplazado = x + tabla[y * lado + x];
            // The remainder of a negative shift still lands inside the row.
            const int32_t columna = ((desplazado % lado) + lado) % lado;
            salida[static_cast<size_t>(y * lado + x)] = pixels[static_cast<size_t>(y * lado + columna)];
        }
    }
    cambiada = false;
}
