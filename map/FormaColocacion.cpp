/*
 * Copies the few values that placement needs out of a structure definition, starting either from
 * the definition itself or from its name, which is looked up first.
 */
#include "map/FormaColocacion.h"

#include "defs/DefEstructura.h"
#include "defs/Definiciones.h"
#include "world/NombresInternos.h"

TFormaColocacion DarFormaColocacion(const TDefEstructura* definicion) {
    TFormaColocacion forma;
    if (!definicion) {
        return forma;
    }
    forma.esPuente = definicion->tipo == NombreInterno("PUENTE");
    forma.esTorreDefensa = definicion->tipo == NombreInterno("TORRE_DEFENSA");
    forma.esGuarnicion = definicion->tipo == NombreInterno("GUARNICION");
    forma.usaEntrada = (definicion->flags & FLAG_USA_ENTRADA) != 0;
    // Indices 0 and 2 are the ground coordinates; the component between them is dropped because
    // the shape is flat.
    forma.entrada[0] = definicion->puntoEntrada[0];
    forma.entrada[1] = definicion->puntoEntrada[2];
    for (int i = 0; i < 4; i++) {
        forma.esquinas[i][0] = definicion->esquinasSuperficie[i].x;
        forma.esquinas[i][1] = definicion->esquinasSuperficie[i].y;
    }
    forma.anchoRodeo = definicion->anchoRodeo;
    forma.ejeAjusteX = definicion->ejeAjusteX;
    return forma;
}

bool BuscarFormaColocacion(const char* nombre, TFormaColocacion* forma) {
    const TDefEstructura* definicion = nombre ? BuscarDefEstructura(nombre) : nullptr;
    if (!definicion) {
        // The caller's shape is left untouched here, so it must not be read as a result after
        // false.
        return false;
    }
    *forma = DarFormaColocacion(definicion);
    return true;
}
