/*
 * Packs a patrol's decision into seven 32-bit words and carries the whole wave state to or from an
 * archive. Some words are shared: accion tells which pair of methods may read them, since
 * PonerPunto and PonerAyuda lay a point out differently. One routine serves both directions, and a
 * load sizes each vector from its count before the loop that fills it.
 */
#include "ai/objectives/EstadoOleada.h"

#include <cstring>

#include "base/Archivo.h"

namespace {

// Copies the bit pattern, not the number: 1.0f becomes 0x3F800000, whereas a cast would give 1 and
// lose fractions.
uint32_t BitsDe(float valor) {
    uint32_t bits = 0;
    std::memcpy(&bits, &valor, sizeof bits);
    return bits;
}

float FloatDe(uint32_t bits) {
    float valor = 0.0f;
    std::memcpy(&valor, &bits, sizeof valor);
    return valor;
}

// The decision's words in order and the bytes they take.
constexpr int64_t kBytesDecision = 28;
// Two 32-bit words, idTropa and tick.
constexpr int64_t kBytesRecuerdo = 8;

}  // namespace

TVector2D TDecisionPatrulla::Punto() const {
    return CrearVector2D(FloatDe(valorA), FloatDe(valorB));
}

void TDecisionPatrulla::PonerPunto(const TVector2D& punto) {
    valorA = BitsDe(punto.x);
    valorB = BitsDe(punto.z);
}

TVector2D TDecisionPatrulla::PuntoAyuda() const {
    return CrearVector2D(FloatDe(valorB), FloatDe(static_cast<uint32_t>(cuentaEvaluacion)));
}

// The z lands in cuentaEvaluacion, so a step count held there is lost.
void TDecisionPatrulla::PonerAyuda(int32_t potencia, const TVector2D& punto) {
    valorA = static_cast<uint32_t>(potencia);
    valorB = BitsDe(punto.x);
    cuentaEvaluacion = static_cast<int32_t>(BitsDe(punto.z));
}

int TDecisionPatrulla::Serializar(CArchivo* archivo) {
    // This order is the saved layout; changing it makes existing records unreadable.
    void* campos[] = {&accion, &valorA, &valorB, &cuentaEvaluacion, &tickCambio, &idOleada,
                      &forzada};
    for (void* campo : campos) {
        if (archivo->SerializarEntero32(campo) != 0) {
            return 1;
        }
    }
    return 0;
}

int TEstadoOleada::Serializar(CArchivo* archivo) {
    if (!archivo) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = decision.Serializar(archivo);
    int32_t cuenta = static_cast<int32_t>(historia.size());
    SerializarSiOk32(archivo, nullptr, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        // Tested before allocating, so a damaged count cannot ask for huge memory: 3 entries need
        // 84 bytes left.
        if (!CuentaLegible(archivo, cuenta, kBytesDecision)) {
            return 1;
        }
        historia.assign(static_cast<size_t>(cuenta), TDecisionPatrulla{});
    }
    for (TDecisionPatrulla& entrada : historia) {
        if (resultado == 0) resultado = entrada.Serializar(archivo);
    }
    cuenta = static_cast<int32_t>(memoria.size());
    SerializarSiOk32(archivo, nullptr, &resultado, &cuenta);
    if (resultado == 0 && !archivo->Escribiendo()) {
        if (!CuentaLegible(archivo, cuenta, kBytesRecuerdo)) {
            return 1;
        }
        memoria.assign(static_cast<size_t>(cuenta), TRecuerdoEnemigo{});
    }
    for (TRecuerdoEnemigo& recuerdo : memoria) {
        SerializarSiOk32(archivo, nullptr, &resultado, &recuerdo.idTropa);
        SerializarSiOk32(archivo, nullptr, &resultado, &recuerdo.tick);
    }
    SerializarSiOk32(archivo, nullptr, &resultado, &tickAtaqueForzado);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}
