/*
 * Hands out one shared catalogue, built on first use and kept until exit.
 */
#include "app/CatalogoMisiones.h"

int32_t CCatalogoMisiones::Cargar(const char* /*nombreFichero*/) {
    Vaciar();
    cargado_ = true;
    return 0;
}

CCatalogoMisiones* DarCatalogoMisiones() {
    static CCatalogoMisiones catalogo;
    return &catalogo;
}
