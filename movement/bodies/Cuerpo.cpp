#include "movement/bodies/Cuerpo.h"

#include "combat/BloqueVacio.h"

int CCuerpo::Serializar(CArchivo* archivo, CContextoSerializacion*) {
    return SerializarBloqueVacio(archivo);
}
