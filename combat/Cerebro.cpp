#include "combat/Cerebro.h"

#include "base/Archivo.h"

int CCerebro::Init() {
    End();
    inicializado = 1;
    ticks = 0;
    return 0;
}

int CCerebro::Serializar(CArchivo* archivo, CContextoSerializacion*) {
    if (!archivo) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = archivo->SerializarEntero32(&ticks);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        inicializado = 1;
    }
    return resultado;
}
