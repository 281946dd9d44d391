#include "movement/MovimientoUnidad.h"

#include <cmath>
#include <new>

#include "combat/BloqueVacio.h"
#include "defs/DefUnidad.h"
#include "troops/Unidad.h"

namespace {

// *VELOCIDADGIRO is in radians a second; the world steps 15 times a second.
constexpr float kSegundosPorTick = 0.06666667f;
constexpr float kVueltaCompleta = 2.0f * 3.141592f;
constexpr float kMismoPunto = 1e-6f;

}  // namespace

int CMovimientoUnidad::Init(CUnidad* nuevaUnidad) {
    (void)CMovimiento::Init();
    pUnidad = nuevaUnidad;
    fAceleracion = 0.0f;
    nEspera = 0;
    nFlags = FLAG_MOVIMIENTO_UNIDAD_INICIADA;
    idMurallaObjetivo = -1;
    bCorrer = 0;
    const TDefUnidad* definicion = pUnidad ? pUnidad->DarDefUnidad() : nullptr;
    const float giro = definicion && definicion->velocidadGiro != 0.0f ? definicion->velocidadGiro
                                                                       : kVueltaCompleta;
    fVelocidadGiro = giro * kSegundosPorTick;
    return 0;
}

int CMovimientoUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* /*contexto*/) {
    return SerializarBloqueVacio(archivo);
}

bool CMovimientoUnidad::MoverA(const TVector2D& punto, int32_t idMuralla) {
    if (EstaEscalando()) {
        return true;
    }
    const TVector2D aqui = pUnidad ? pUnidad->DarPosicion2D() : vPuntoObjetivo;
    if (std::fabs(punto.x - aqui.x) <= kMismoPunto && std::fabs(punto.z - aqui.z) <= kMismoPunto &&
        idMuralla == DarIdMuralla()) {
        return true;
    }
    vPuntoObjetivo = punto;
    idMurallaObjetivo = idMuralla;
    nEstado = MOVIMIENTO_AVANZANDO;
    bOrientar = 1;
    return true;
}

void CMovimientoUnidad::Girar(float orientacion) {
    if (!EstaEscalando()) {
        fOrientacionObjetivo = orientacion;
        nEstado = MOVIMIENTO_GIRANDO;
    }
}

void CMovimientoUnidad::Parar() {
    if (!EstaEscalando()) {
        CMovimiento::Parar();
    }
}

void CMovimientoUnidad::PonerEscalada(bool valor) {
    nFlags = valor ? nFlags | FLAG_MOVIMIENTO_ESCALADA : nFlags & ~FLAG_MOVIMIENTO_ESCALADA;
}

CMovimientoUnidad* CrearMovimientoUnidad(int32_t tipo) {
    return tipo == kTipoMovimientoUnidad ? new (std::nothrow) CMovimientoUnidad : nullptr;
}
