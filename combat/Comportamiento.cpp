#include "combat/Comportamiento.h"

#include "combat/BloqueVacio.h"

int CComportamiento::Serializar(CArchivo* archivo, CContextoSerializacion*) {
    return SerializarBloqueVacio(archivo);
}
