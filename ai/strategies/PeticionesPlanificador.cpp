/*
 * Keeps a candidate list free of equal requests: an offered request is compared with the listed
 * ones through the virtual EsIgual and appended when none matches. The list stores plain pointers
 * and deletes nothing.
 */
#include "ai/strategies/PeticionesPlanificador.h"

bool AnyadirPeticionUnica(std::vector<CPeticion*>* candidatas, CPeticion* peticion,
                          CPeticion** igual) {
    for (CPeticion* candidata : *candidatas) {
        // The offered request does the comparing, so its own kind decides what equal means. The
        // first match ends the search and leaves the list unchanged.
        if (peticion->EsIgual(*candidata)) {
            if (igual) {
                *igual = candidata;
            }
            return false;
        }
    }
    candidatas->push_back(peticion);
    return true;
}

// No request is made until the planner's troop selection lands, so none is ever compared.

int CPeticionRefuerzo::Init(CReservaTropas*, const TPuntoRefuerzo&, int32_t, int32_t, int32_t,
                            int32_t) {
    return 1;
}
bool CPeticionRefuerzo::EsIgual(const CPeticion&) const { return false; }

int CPeticionApoyo::Init(CCerebroIA*, bool, int32_t, CReservaTropas*, int32_t, const TVector2D&,
                         float, int32_t, int32_t, bool, bool) {
    return 1;
}
bool CPeticionApoyo::EsIgual(const CPeticion&) const { return false; }

int CPeticionAtacarVariosFrentes::Init(CCerebroIA*, CReservaTropas*, int32_t, int32_t, int32_t,
                                       int32_t, float, const TVector2D&,
                                       const std::vector<int32_t>&) {
    return 1;
}
bool CPeticionAtacarVariosFrentes::EsIgual(const CPeticion&) const { return false; }

int CPeticionConquistaPueblo::Init(CReservaTropas*, CElementoMemoria*, CCerebroIA*, bool,
                                   int32_t) {
    return 1;
}
bool CPeticionConquistaPueblo::EsIgual(const CPeticion&) const { return false; }
