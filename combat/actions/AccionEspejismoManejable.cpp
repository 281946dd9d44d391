/*
 * Runs an ability against a target troop: Iniciar leaves the set-up to the shared ability class,
 * and Lanzar makes the mirage, pays and keeps its id in the troop's list.
 */
#include "combat/actions/AccionEspejismoManejable.h"

#include "defs/DefUnidad.h"
#include "troops/Tropa.h"

int CAccionEspejismoManejable::Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre) {
    const int resultado = IniciarContraTropa(tropa, objetivo, nombre);
    if (resultado == 0) {
        nTipo = ACCION_ESPEJISMO_MANEJABLE;
    }
    return resultado;
}

bool CAccionEspejismoManejable::Lanzar() {
    const CTropa* objetivo = DarObjetivo();
    const TDefUnidad* tipo = objetivo ? objetivo->DarDefUnidad() : nullptr;
    // With the target or its type gone there is nothing to copy, so it ends unpaid.
    if (!tipo) {
        return true;
    }
    const int32_t coste = pTropa->DarCosteActivacion(pDefHabilidad);
    const int32_t id = pTropa->CrearEspejismo(tipo->tipo, nullptr);
    Pagar(coste);
    if (id != -1) {
        (void)pTropa->DarEspejismos().Anyadir(id);
    }
    return true;
}

int CAccionEspejismoManejable::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarHabilidad(archivo, contexto, [](CArchivo*, int*) {});
}
