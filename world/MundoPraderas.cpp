// The world's saved blocks of the map's summaries: the meadows (the visual meadow's graphics name
// and the meadow areas with their grass) and the reduced logic map.
#include <new>

#include "base/Archivo.h"
#include "map/MapaLogicoReducido.h"
#include "map/ZonaPradera.h"
#include "world/FicheroPraderas.h"
#include "world/Mundo.h"

int CMundo::SerializarPraderas(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    if (cargando) {
        LiberarPraderas();
    }
    // The name is kept only while there are meadows to draw.
    bool hayPraderas = praderas.DarNumElementos() > 0;
    if (archivo->SerializarBool(&hayPraderas) != 0) {
        return 1;
    }
    // The visual scenery offers no meadow graphics loader yet: a loaded name is only checked and
    // kept, as the meadow file's is.
    if (hayPraderas &&
        (archivo->SerializarTexto(modeloPraderas, sizeof modeloPraderas) != 0 ||
         (cargando && !EsModeloPraderaValido(modeloPraderas)))) {
        return 1;
    }
    int resultado = 0;
    SerializarVectorObjetos(archivo, contexto, &resultado, &praderas);
    return resultado;
}

int CMundo::SerializarMapaReducido(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    bool presente = mapaReducido != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        delete mapaReducido;
        mapaReducido = presente ? new (std::nothrow) CMapaLogicoReducido : nullptr;
        if (presente && !mapaReducido) {
            return 1;
        }
    }
    return presente ? mapaReducido->Serializar(archivo, contexto) : 0;
}
