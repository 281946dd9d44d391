#include "movement/MovimientoUnidad.h"

#include <new>

#include "combat/BloqueVacio.h"
#include "defs/DefUnidad.h"
#include "troops/Unidad.h"

namespace {

// *VELOCIDADGIRO is in radians a second; the world steps 15 times a second.
constexpr float kSegundosPorTick = 0.06666667f;
constexpr float kVueltaCompleta = 2.0f * 3.141592f;

}  // namespace

int CMovimientoUnidad::Init(CUnidad* nuevaUnidad) {
    unidad = nuevaUnidad;
    estado = MOVIMIENTO_PARADO;
    flags = FLAG_MOVIMIENTO_UNIDAD_INICIADA;
    orientar = 1;
    velocidad = 0.0f;
    const TDefUnidad* definicion = unidad ? unidad->DarDefUnidad() : nullptr;
    const float giro = definicion && definicion->velocidadGiro != 0.0f ? definicion->velocidadGiro
                                                                       : kVueltaCompleta;
    velocidadGiro = giro * kSegundosPorTick;
    return 0;
}

int CMovimientoUnidad::Serializar(CArchivo* archivo, CContextoSerializacion* /*contexto*/) {
    return SerializarBloqueVacio(archivo);
}

bool CMovimientoUnidad::MoverA(const TVector2D& punto) {
    return !EstaEscalando() && CMovimiento::MoverA(punto);
}

void CMovimientoUnidad::Girar(float orientacion) {
    if (!EstaEscalando()) {
        CMovimiento::Girar(orientacion);
    }
}

void CMovimientoUnidad::Parar() {
    if (!EstaEscalando()) {
        CMovimiento::Parar();
    }
}

void CMovimientoUnidad::PonerEscalada(bool valor) {
    flags = valor ? flags | FLAG_MOVIMIENTO_ESCALADA : flags & ~FLAG_MOVIMIENTO_ESCALADA;
}

CMovimientoUnidad* CrearMovimientoUnidad(int32_t tipo) {
    return tipo == kTipoMovimientoUnidad ? new (std::nothrow) CMovimientoUnidad : nullptr;
}
