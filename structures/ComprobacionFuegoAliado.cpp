#include "structures/ComprobacionFuegoAliado.h"

#include "base/Archivo.h"

int CComprobacionFuegoAliado::Serializar(CArchivo* archivo, CContextoSerializacion*) {
    if (!archivo) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado != 0) {
        return resultado;
    }
    if (archivo->SerializarBytes(&limite, 4, 1) != 0 || archivo->SerializarBytes(&modo, 4, 1) != 0 ||
        archivo->SerializarBytes(&valor, 4, 1) != 0) {
        return 1;
    }
    return SaltarBloqueArchivo(archivo);
}
