#include "interface/ListaReproduccion.h"

int32_t CListaReproduccion::Cargar(const char* /*nombre*/, IModoJuego* /*modo*/) {
    cargada = false;
    pasos = 0;
    return 1;
}
