#include <cstdint>
#include <new>

#include "combat/ComportamientoTropa.h"
#include "troops/Tropa.h"

void CComportamientoTropa::BuscarContacto() {}

void CComportamientoTropa::Enfrentar(CTropa*) {}

bool CComportamientoTropa::PuedeTrabarseCon(const CTropa*) const {
    return false;
}

bool CComportamientoTropa::HayRivalLibre(const CTropa*) const {
    return true;
}

bool CComportamientoTropa::EsContactoValido(const CTropa*) const {
    return false;
}

bool CComportamientoTropa::SeTocan(const CTropa*, const TVector2D*, const float*) const {
    return false;
}

void CComportamientoTropa::EmbestirTropa(CTropa*) {}

void CComportamientoTropa::TrabarTripulacion(const CTropa*) {}

bool CComportamientoTropa::ElegirRivalMasCercano(const CUnidad*, int32_t, float, bool,
                                                 CUnidad** rival, float* distancia2) const {
    *rival = nullptr;
    *distancia2 = -1.0f;
    return false;
}

bool CComportamientoTropa::ElegirRivalMasCercanoAlrededor(const CUnidad* unidad, bool soloCerca,
                                                          CUnidad** rival,
                                                          float* distancia2) const {
    return ElegirRivalMasCercano(unidad, -1, 0.0f, soloCerca, rival, distancia2);
}

bool CComportamientoTropa::ElegirRivalMenosAtacado(const CUnidad* unidad, int32_t idTropa, bool,
                                                   float, bool soloCerca, CUnidad** rival,
                                                   float* distancia2, bool) const {
    return ElegirRivalMasCercano(unidad, idTropa, 0.0f, soloCerca, rival, distancia2);
}

bool CComportamientoTropa::ElegirRivalMenosAtacadoAlrededor(const CUnidad* unidad, bool, float,
                                                            bool soloCerca, CUnidad** rival,
                                                            float* distancia2) const {
    return ElegirRivalMasCercano(unidad, -1, 0.0f, soloCerca, rival, distancia2);
}

void CComportamientoTropa::AvisarDanyoCausado(const CTropa*) {}

void CComportamientoTropa::AvisarDanyoCausadoCada12(const CTropa*, float) {}

void CComportamientoTropa::AnotarAgresor(int32_t idTropa) {
    constexpr int32_t kVidaAgresor = 45;
    for (CLista<TAgresor*>::TNodo* nodo = agresores.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->idTropa == idTropa) {
            nodo->elemento->cuenta = kVidaAgresor;
            return;
        }
    }
    // The last record kept for reuse is taken first.
    TAgresor* agresor = nullptr;
    const int libres = agresoresLibres.DarNumElementos();
    if (libres > 0) {
        agresor = agresoresLibres[libres - 1];
        agresoresLibres.QuitarEn(libres - 1);
    } else {
        agresor = new (std::nothrow) TAgresor();
    }
    if (!agresor) {
        return;
    }
    *agresor = TAgresor{idTropa, kVidaAgresor};
    if (!agresores.Anyadir(agresor)) {
        delete agresor;
    }
}

void CComportamientoTropa::EnvejecerAgresores() {}

void CComportamientoTropa::AnotarContacto(int32_t, int32_t) {}

void CComportamientoTropa::QuitarContacto(int32_t, int32_t) {}
