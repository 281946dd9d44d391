/*
 * Answers the map's questions about structures from their class code, position and definition. The
 * object needs no setup, and one shared instance serves callers that bring no answers of their
 * own. The structures passed in must not be null, as they are used unchecked.
 */
#include "map/EstructurasMapa.h"

#include "structures/Andamio.h"
#include "structures/Puente.h"
#include "structures/Puerta.h"

struct TDefEstructura;

int32_t CEstructurasMapa::DarTipoPaso(const CEstructura* estructura) const {
    switch (estructura->DarCodigoClase()) {
    case kCodigoClasePuente: return PASO_PUENTE;
    case kCodigoClasePuerta: return PASO_PUERTA;
    default: return PASO_NINGUNO;
    }
}

bool CEstructurasMapa::ConstruyePuente(const CEstructura* andamio) const {
    // The class code is tested first because the static cast is valid only for a CAndamio.
    return andamio->DarCodigoClase() == kCodigoClaseAndamio &&
           static_cast<const CAndamio*>(andamio)->ConstruyePuente();
}

// The bridge takes the site's place and heading; it enters no list of the world or the map.
CEstructura* CEstructurasMapa::CrearPuenteTemporal(const CEstructura* andamio) {
    // The caller owns this bridge and hands it back to DestruirPuenteTemporal.
    CPuente* puente = new CPuente;
    puente->PonerPosicion3D(andamio->DarPosicion3D());
    puente->PonerAngulo(andamio->DarAngulo());
    return puente;
}

void CEstructurasMapa::DestruirPuenteTemporal(CEstructura* puente) { delete puente; }

TFormaColocacion CEstructurasMapa::DarForma(const CEstructura* estructura) const {
    return DarFormaColocacion(estructura->DarDefEstructura());
}

// Entrance, exit and annex all fall on the structure's own position here, so the three points
// coincide.
TVector2D CEstructurasMapa::DarPuntoEntrada(const CEstructura* estructura) const {
    return estructura->DarPosicion2D();
}

TVector2D CEstructurasMapa::DarPuntoSalida(const CEstructura* estructura) const {
    return estructura->DarPosicion2D();
}

TVector2D CEstructurasMapa::DarPuntoAnexo(const CEstructura* estructura) const {
    return estructura->DarPosicion2D();
}

int CEstructurasMapa::DarNumeroConstructores(const CEstructura* andamio) const {
    // Anything but a scaffold has 0 builders.
    return andamio->DarCodigoClase() == kCodigoClaseAndamio
               ? static_cast<const CAndamio*>(andamio)->DarNumeroConstructores()
               : 0;
}

CEstructurasMapa* DarEstructurasMapaBasicas() {
    // Built on the first call and kept until the program ends; callers must not delete it.
    static CEstructurasMapa basicas;
    return &basicas;
}
