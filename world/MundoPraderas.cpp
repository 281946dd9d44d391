// The world's saved blocks of the map's summaries: the meadows (the visual meadow's graphics name
// and the meadow areas with their grass) and the reduced logic map.
#include <new>

#include "base/Archivo.h"
#include "map/MapaLogicoReducido.h"
#include "map/ZonaPradera.h"
#include "world/FicheroPraderas.h"
#include "world/IEscenarioVisual.h"
#include "world/Mundo.h"

namespace {

// The saved areas in the form SerializarVectorObjetos writes. Each is plugged into the burning
// notice and the scenery's meadow services before its load hands its cells' drawing state back
// to the visual meadow and starts its fire.
void CargarZonas(CArchivo* archivo, CContextoSerializacion* contexto, IEscenarioVisual* escenario,
                 int* resultado, CVectorDinamico<CZonaPradera*>* praderas) {
    int32_t cuenta = 0;
    if (!EmpezarVector(archivo, resultado, praderas) ||
        !SerializarCuenta(archivo, resultado, &cuenta)) {
        return;
    }
    for (int32_t i = 0; i < cuenta && *resultado == 0; ++i) {
        bool presente = false;
        if (archivo->SerializarBool(&presente) != 0) {
            *resultado = 1;
            return;
        }
        if (!presente) {
            continue;
        }
        auto* zona = new (std::nothrow) CZonaPradera;
        if (!zona || praderas->Insertar(zona, -1) != 0) {
            delete zona;
            *resultado = 1;
            return;
        }
        PrepararZonaPradera(zona, escenario);
        SerializarObjetoSiOk(archivo, contexto, resultado, zona);
    }
}

}  // namespace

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
    if (hayPraderas &&
        (archivo->SerializarTexto(modeloPraderas, sizeof modeloPraderas) != 0 ||
         (cargando && !EsModeloPraderaValido(modeloPraderas)))) {
        return 1;
    }
    // The areas' cells are drawn with the graphics of the saved name.
    int resultado = 0;
    if (cargando && hayPraderas && escenarioVisual) {
        resultado = escenarioVisual->CargarGraficosPraderas(modeloPraderas);
    }
    if (cargando) {
        CargarZonas(archivo, contexto, escenarioVisual, &resultado, &praderas);
    } else {
        SerializarVectorObjetos(archivo, contexto, &resultado, &praderas);
    }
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
