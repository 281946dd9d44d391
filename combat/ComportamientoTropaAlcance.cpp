// How a troop's attack behaviour closes in on its target and tells whether it is in reach.
#include "combat/ComportamientoTropa.h"

#include "base/Vector2D.h"

void CComportamientoTropa::AtacarTropa(CTropa*) {}
void CComportamientoTropa::AtacarEstructura(CEstructura*) {}
void CComportamientoTropa::AtacarCasilla(CEnte*) {}
bool CComportamientoTropa::EstaAlAlcance(const CEnte*, const TDefArma*, float*) const {
    return false;
}
bool CComportamientoTropa::DebeInterceptar(const CEnte*, const TDefArma*) const { return false; }
float CComportamientoTropa::AproximarATropa(CTropa*) { return 0.0f; }
void CComportamientoTropa::EnAlcance(CTropa*, bool, const TDefArma*, float) {}
void CComportamientoTropa::Acercarse(CTropa*, bool, const TDefArma*, float) {}
bool CComportamientoTropa::PuedePerseguir(const CEnte*) const { return false; }
bool CComportamientoTropa::OrdenarAcercamiento(TVector2D, int32_t, const TDefArma*,
                                               const CEnte*) {
    return false;
}
float CComportamientoTropa::AcercarseEnFormacionRigida(CTropa*) { return 0.0f; }
void CComportamientoTropa::AcercarseAUnidad(CTropa*) {}
void CComportamientoTropa::AcercarseAEstructura(CEstructura*) {}
void CComportamientoTropa::MoverHaciaEstructura(CEstructura*, bool, const TDefArma*, float) {}
void CComportamientoTropa::AcercarseACasilla(CEnte*) {}
bool CComportamientoTropa::DejaConstruccion(const CEnte*) { return true; }
bool CComportamientoTropa::PuntoEstrechoParaTropa(const TVector2D&) const { return false; }
float CComportamientoTropa::DistanciaEntreFormaciones(const CTropa*) const { return 0.0f; }
