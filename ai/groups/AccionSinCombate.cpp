/*
 * Lets the base group action do the initialising and saving, then fixes the attitude; it adds no
 * fields of its own to the archive.
 */
#include "ai/groups/AccionSinCombate.h"

#include "ai/groups/Batallon.h"

int CAccionBatallonSinCombate::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                                    CCivilizacion* nuevaCivilizacion) {
    const int resultado = CAccionBatallon::Init(nuevoBatallon, nuevoMundo, nuevaCivilizacion);
    // Comes after the base Init, so whatever attitude the base leaves is replaced.
    actitud = E_ACTITUD_INAPELABLE;
    return resultado;
}

int CAccionBatallonSinCombate::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    return CerrarCampos(archivo, CAccionBatallon::Serialize(archivo, contexto));
}
