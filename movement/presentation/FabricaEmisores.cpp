/*
 * Chooses and creates sound emitters. TipoEmisorTropa turns a troop type into a factory number,
 * and CrearEmisorTropa turns a number into an object, which still needs an owner from
 * AsignarDuenyo or from loading.
 */
#include "movement/presentation/FabricaEmisores.h"

#include <new>

#include "combat/TipoPorBase.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "movement/presentation/EmisorEstructura.h"
#include "movement/presentation/EmisorUnidad.h"
#include "movement/presentation/EmisoresTropa.h"
#include "world/NombresInternos.h"

namespace {

// The first base that matches decides; a centurion's depends on its race.
constexpr TTipoPorBase kEmisoresPorBase[] = {
    {"INFANTERIA_PESADA", EMISOR_INFANTERIA_PESADA},
    {"PIQUERO", EMISOR_INFANTERIA_PESADA},
    {"CABALLERIA_PESADA", EMISOR_CABALLERIA},
    {"CABALLERIA_PARTHA", EMISOR_CABALLERIA},
    {"CABALLERIA_GERMANA", EMISOR_CABALLERIA},
    {"CABALLERIA_ARQUERA", EMISOR_CABALLERIA},
    {"CUADRIGA", EMISOR_CABALLERIA},
    {"CARRO", EMISOR_CABALLERIA},
    {"CATAPULTA", EMISOR_CATAPULTA},
    {"ARIETE", EMISOR_ARIETE},
    {"BALLESTA_MOVIL", EMISOR_BALLESTA_MOVIL},
    {"TORRE_ASALTO", EMISOR_TORRE_ASALTO},
};

bool EsCenturionRomano(const TDefUnidad* tipo) {
    // The type must not be null, which TipoEmisorTropa checks first. The base is compared by
    // pointer, so it must be interned. A race that is not found counts as not Roman.
    if (tipo->base != NombreInterno("CENTURION")) {
        return false;
    }
    const TDefRaza* raza = BuscarDefRaza(tipo->raza);
    return raza && (raza->flags & FLAG_SONIDO_ROMANO) != 0;
}

}  // namespace

CEmisorSonidosTropa* CrearEmisorTropa(int32_t tipo) {
    // Each number must create the class whose DarTipo returns it, or a saved emitter would come
    // back as another kind. For the machine and troop kinds that number stands in their sound
    // table. The caller has to handle null and owns the object.
    switch (tipo) {
        case EMISOR_ESTRUCTURA: return new (std::nothrow) CEmisorEstructura;
        case EMISOR_TROPA: return new (std::nothrow) CEmisorTropa;
        case EMISOR_ARIETE: return new (std::nothrow) CEmisorAriete;
        case EMISOR_BALLESTA_MOVIL: return new (std::nothrow) CEmisorBallestaMovil;
        case EMISOR_CARRO: return new (std::nothrow) CEmisorCarro;
        case EMISOR_CATAPULTA: return new (std::nothrow) CEmisorCatapulta;
        case EMISOR_CABALLERIA: return new (std::nothrow) CEmisorCaballeria;
        case EMISOR_INFANTERIA: return new (std::nothrow) CEmisorInfanteria;
        case EMISOR_INFANTERIA_PESADA: return new (std::nothrow) CEmisorInfanteriaPesada;
        case EMISOR_TORRE_ASALTO: return new (std::nothrow) CEmisorTorreAsalto;
        case EMISOR_UNIDAD: return new (std::nothrow) CEmisorUnidad;
        default: return nullptr;
    }
}

int32_t TipoEmisorTropa(const TDefUnidad* tipo) {
    if (!tipo) {
        return EMISOR_INFANTERIA;
    }
    const int32_t porBase = BuscarTipoPorBase(kEmisoresPorBase, tipo->base);
    // -1 means no base matched; 0 could not serve, being EMISOR_ESTRUCTURA. The base "CARRO" gives
    // EMISOR_CABALLERIA (6), not EMISOR_CARRO (4).
    if (porBase != -1) {
        return porBase;
    }
    return EsCenturionRomano(tipo) ? EMISOR_CABALLERIA : EMISOR_INFANTERIA;
}
