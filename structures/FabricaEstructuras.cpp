/*
 * Turns a class code into a new default-constructed structure through a single switch. Nothing is
 * placed or initialised here, and the object passes to the caller, who owns it from then on.
 */
#include "structures/FabricaEstructuras.h"

#include <new>

#include "combat/actions/EscalaMuralla.h"
#include "structures/Andamio.h"
#include "structures/Barracon.h"
#include "structures/Estructura.h"
#include "structures/EstructuraEntrenamiento.h"
#include "structures/Guarnicion.h"
#include "structures/Pueblo.h"
#include "structures/Puente.h"
#include "structures/Puerta.h"
#include "structures/Tejado.h"
#include "structures/TorreDefensa.h"

CEstructura* CrearEstructuraPorTipo(int32_t codigo) {
    switch (codigo) {
    // Code 0 stands for the plain base class, written as a bare number while the derived classes
    // use their own constants.
    case 0:
        return new (std::nothrow) CEstructura;
    case kCodigoClaseEscalaMuralla:
        return new (std::nothrow) CEscalaMuralla;
    case kCodigoClaseAndamio:
        return new (std::nothrow) CAndamio;
    case kCodigoClaseEntrenamiento:
        return new (std::nothrow) CEstructuraEntrenamiento;
    case kCodigoClaseBarracon:
        return new (std::nothrow) CBarracon;
    case kCodigoClasePueblo:
        return new (std::nothrow) CPueblo;
    case kCodigoClaseGuarnicion:
        return new (std::nothrow) CGuarnicion;
    case kCodigoClasePuente:
        return new (std::nothrow) CPuente;
    case kCodigoClasePuerta:
        return new (std::nothrow) CPuerta;
    case kCodigoClaseTorreDefensa:
        return new (std::nothrow) CTorreDefensa;
    case kCodigoClaseTejado:
        return new (std::nothrow) CTejado;
    // An unknown code gives null, the same answer as a failed nothrow allocation, so a caller
    // can't tell the two apart.
    default:
        return nullptr;
    }
}
