/*
 * Turns a stored reference into a live object in two steps: the id is looked up in the world's
 * table, then the entity's own kind is checked before the cast. A null world or entity passes
 * through as null, so a caller tests only the result.
 */
#include "interface/ResolverEnte.h"

#include "structures/Estructura.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

CEnte* ResolverId(const CMundo* mundo, int32_t id) {
    return mundo != nullptr ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
}

CTropa* TropaDeEnte(CEnte* ente) {
    if (ente == nullptr) return nullptr;
    switch (ente->DarTipo()) {
    case TIPO_TROPA: return static_cast<CTropa*>(ente);
    case TIPO_UNIDAD: return static_cast<CUnidad*>(ente)->DarTropa();
    default: return nullptr;
    }
}

// The reference's kind is only a filter and the entity found decides: a REF_TROPA whose id belongs
// to a soldier still gives that soldier's troop.
CTropa* ResolverTropa(const CMundo* mundo, const TRefEnte& ref) {
    if (ref.tipo != REF_TROPA && ref.tipo != REF_SOLDADO) return nullptr;
    return TropaDeEnte(ResolverId(mundo, ref.id));
}

CEstructura* ResolverEstructura(const CMundo* mundo, const TRefEnte& ref) {
    if (ref.tipo != REF_ESTRUCTURA) return nullptr;
    CEnte* ente = ResolverId(mundo, ref.id);
    return ente != nullptr && ente->DarTipo() == TIPO_EA ? static_cast<CEstructura*>(ente)
                                                          : nullptr;
}

// A structure's selected mark is its highlighted presentation bit.
bool RefSeleccionadaEnMundo(const CMundo* mundo, const TRefEnte& ref) {
    // A structure reference that finds nothing goes on to ResolverTropa, which rejects its kind,
    // so the answer is false.
    if (const CEstructura* estructura = ResolverEstructura(mundo, ref)) {
        return (estructura->DarPresentacion() & kPresentacionResaltada) != 0;
    }
    const CTropa* tropa = ResolverTropa(mundo, ref);
    return tropa != nullptr && tropa->EstaSeleccionada();
}
