#include "interface/SecuenciaCamara.h"

#include <cstdio>
#include <cstring>

int32_t CSecuenciaCamara::Cargar(const char* nombre, IModoJuego* /*modo*/) {
    const char* texto = nombre != nullptr ? nombre : "";
    const size_t base = std::strcspn(texto, ".");
    std::snprintf(fichero, sizeof fichero, "%.*s.cam", int(base), texto);
    pasos = 0;
    return 1;
}
