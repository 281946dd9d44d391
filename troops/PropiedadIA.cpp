#include "troops/PropiedadIA.h"

#include "base/GestorMemoria.h"

void CPropiedadIA::End() {
    Liberar(texto);
    texto = nullptr;
    inicializado = 0;
}
