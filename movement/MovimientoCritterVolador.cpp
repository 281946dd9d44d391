/*
 * Flies a critter towards a point in three dimensions, at a set height above the ground and apart
 * from its flock. MoverA sets the target and the advancing state; Avanzar moves the critter by its
 * current velocity, then bends that velocity by vGuia for the next tick. CalcularGuia renews vGuia
 * every third tick from the target, the flock and the height error, and LimitarGiro turns it aside
 * when it points backwards. The flight stops near the target or on leaving the map.
 */
#include "movement/MovimientoCritterVolador.h"

#include <algorithm>
#include <cmath>

#include "base/Archivo.h"
#include "base/Lista.h"
#include "map/MapaLogico.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "troops/CerebroPajaro.h"
#include "troops/Critter.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// Ticks between two steerings.
constexpr uint8_t kTicksGuia = 3;
// The waver of the wanted velocity, and the climbing scatter.
constexpr float kOscilacion = 0.3f;
constexpr float kDispersion = 10.5f;
constexpr float kMinimaMediaBandada = 0.000001f;
constexpr float kPesoSeparacion = 2.0f;
constexpr float kPesoAltura = 0.5f;
constexpr float kFuerzaGuia = 0.015f;
constexpr float kInercia = 0.0045f;
constexpr float kCuartoVuelta = 1.570796f;
// Closer than this (squared) a flock member pushes; the end of the climb; the arrival.
constexpr float kSeparacion = 1.0f;
constexpr float kFinSubida = 0.3f;
constexpr float kLlegada = 1.0f;
// The smallest length a vector is made unit from.
constexpr float kMinimoNormalizar = 0.000001f;

TVector3 Unitario(const TVector3& v) {
    return v.Normalizado(kMinimoNormalizar);
}

// The nearest point of the map's cells to the point.
float Recortar(float valor, int lado) {
    // The largest float below the side, so a clamped point still falls in the last cell: side 64
    // gives about 63.999996. The max below keeps clamp's bounds in order for a negative side.
    const float maximo = std::nextafter(static_cast<float>(lado), 0.0f);
    return std::clamp(valor, 0.0f, std::max(maximo, 0.0f));
}

}  // namespace

int CMovimientoCritterVolador::Init(CCritter* nuevoCritter) {
    (void)CMovimiento::Init();
    pCritter = nuevoCritter;
    bSubiendo = 1;
    // At 1 the first Avanzar computes a guide at once.
    nCuentaGuia = 1;
    vVelocidad = vObjetivo = vGuia = TVector3{};
    fAltura = 0.0f;
    return 0;
}

bool CMovimientoCritterVolador::MoverA(const TVector2D& punto, int32_t /*idMuralla*/) {
    vObjetivo = CrearVector3(punto.x, vObjetivo.y, punto.z);
    vPuntoObjetivo = punto;
    nEstado = MOVIMIENTO_AVANZANDO;
    return true;
}

float CMovimientoCritterVolador::DarAlturaSuelo(float x, float z) const {
    const CMundo* mundo = pCritter ? pCritter->DarMundo() : nullptr;
    if (!mundo || mundo->DarAlturasTerreno().DarAncho() == 0) {
        return 0.0f;
    }
    // Whole units: the flight keeps to the terrain's steps, not its slopes.
    return std::trunc(mundo->DarAlturasTerreno().DarAltura(x, z));
}

void CMovimientoCritterVolador::Avanzar() {
    if (!pCritter) {
        return;
    }
    const TVector3 p = pCritter->DarPosicion3D();
    const TVector3 v = vVelocidad;
    // Uses the velocity from before this tick's steering, as the heading below does, so the bird
    // faces the way it moved.
    TVector3 siguiente = p.Sumar(v);
    const float error = vObjetivo.y - (p.y + v.y);
    // From 1, this tick steers and sets 3, the next two count down to 1 and the fourth steers
    // again. The ticks between reuse the same vGuia.
    if (nCuentaGuia-- == 1) {
        nCuentaGuia = kTicksGuia;
        CalcularGuia(p, error);
    }
    vVelocidad = vVelocidad.Sumar(vGuia);
    const float modulo = vVelocidad.Modulo();
    if (modulo > fVelocidad && modulo > 0.0f) {
        vVelocidad = vVelocidad.Escalar(fVelocidad / modulo);
    }
    // The heading follows the flight; a bird that hovers keeps its own.
    if (v.x != 0.0f || v.z != 0.0f) {
        pCritter->PonerAngulo(std::atan2(v.z, v.x));
    }
    pCritter->PonerMarcasVista(pCritter->DarMarcasVista() | MARCA_VISTA_MOVIDA);
    if (CCuerpoUnidad* cuerpo = pCritter->DarCuerpo()) {
        if (bSubiendo) {
            cuerpo->Despegar();
        } else {
            cuerpo->Volar();
        }
    }
    if (std::fabs(error) < kFinSubida) {
        bSubiendo = 0;
    }
    const CMapaLogico* mapa = pCritter->DarMapa();
    // Having no map counts as outside, which stops the flight, but only a real map gives bounds to
    // clamp to.
    const bool fuera = !mapa || !mapa->ContienePunto(CrearVector2D(siguiente.x, siguiente.z));
    if (p.Restar(vObjetivo).ModuloCuadrado() < kLlegada * kLlegada || fuera) {
        nEstado = MOVIMIENTO_PARADO;
    }
    if (fuera && mapa) {
        siguiente.x = Recortar(siguiente.x, mapa->DarAncho());
        siguiente.z = Recortar(siguiente.z, mapa->DarAlto());
    }
    pCritter->PonerPosicion(siguiente);
}

void CMovimientoCritterVolador::CalcularGuia(const TVector3& p, float error) {
    vObjetivo.y = DarAlturaSuelo(vObjetivo.x, vObjetivo.z) + fAltura;
    TVector3 deseada = Unitario(vObjetivo.Restar(p));
    // Half the range is taken off, so a draw of 0.3 adds 0.15 and a draw of 0 subtracts 0.15.
    deseada.x += AleatorioReal(kOscilacion) - kOscilacion / 2.0f;
    deseada.y += AleatorioReal(kOscilacion) - kOscilacion / 2.0f;
    deseada = deseada.Escalar(fVelocidad);
    vGuia = Unitario(deseada.Restar(vVelocidad));
    float media = 0.0f;
    const TVector3 empuje = SepararDeBandada(p, &media);
    vGuia = Unitario(vGuia.Sumar(empuje.Escalar(kPesoSeparacion)));
    // media is a mean squared distance, so a tight flock scatters more: a draw of 10.5 adds 1.05
    // at media 5 but 0.525 at 10. The threshold avoids dividing by almost zero.
    if (bSubiendo && media > kMinimaMediaBandada) {
        vGuia.x += (AleatorioReal(kDispersion) - kDispersion / 2.0f) / media;
        vGuia.z += (AleatorioReal(kDispersion) - kDispersion / 2.0f) / media;
    }
    vGuia.y += kPesoAltura * error;
    // Made unit before scaling, so the weights above only set proportions; the result is a push of
    // 0.015 plus 0.45 percent of the velocity.
    vGuia = Unitario(vGuia).Escalar(kFuerzaGuia).Sumar(vVelocidad.Escalar(kInercia));
    LimitarGiro();
}

TVector3 CMovimientoCritterVolador::SepararDeBandada(const TVector3& p, float* media) const {
    TVector3 empuje;
    *media = 0.0f;
    const auto* cerebro = dynamic_cast<const CCerebroPajaro*>(pCritter->DarCerebro());
    if (!cerebro || cerebro->DarBandada().DarNumElementos() == 0) {
        return empuje;
    }
    float suma = 0.0f;
    for (const auto* nodo = cerebro->DarBandada().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CCritter* otro = nodo->elemento == pCritter->DarHandle()
                                   ? nullptr
                                   : CCritter::Buscar(pCritter->DarMundo(), nodo->elemento);
        if (!otro) {
            continue;
        }
        const TVector3 lejos = p.Restar(otro->DarPosicion3D());
        const float g = lejos.ModuloCuadrado();
        suma += g;
        // Dividing the offset by its squared length gives a push of 1/distance: at distance 0.5, g
        // is 0.25 and the push 2 long. Birds at the same point have no direction between them and
        // add no push.
        if (g < kSeparacion && g > 0.0f) {
            empuje = empuje.Sumar(lejos.Escalar(1.0f / g));
        }
    }
    *media = suma / static_cast<float>(cerebro->DarBandada().DarNumElementos());
    return empuje;
}

void CMovimientoCritterVolador::LimitarGiro() {
    const TVector2D v = CrearVector2D(vVelocidad.x, vVelocidad.z);
    const TVector2D s = CrearVector2D(vGuia.x, vGuia.z);
    // Both lengths are divisors below, so a vector with no horizontal part leaves the guide as it
    // is.
    if (v.x == 0.0f && v.z == 0.0f) {
        return;
    }
    if (s.x == 0.0f && s.z == 0.0f) {
        return;
    }
    const float coseno = v.ProductoEscalar(s) / (v.Modulo() * s.Modulo());
    if (std::acos(std::clamp(coseno, -1.0f, 1.0f)) <= kCuartoVuelta) {
        return;
    }
    const bool izquierda = v.x * s.z - s.x * v.z >= 0.0f;
    // The right angle on the guide's own side, with the guide's horizontal length kept: v (1, 0)
    // and s (-1, 1) give (0, 1.414). The vertical part is untouched.
    const TVector2D perpendicular =
        izquierda ? CrearVector2D(-v.z, v.x) : CrearVector2D(v.z, -v.x);
    const TVector2D girada = perpendicular.Escalar(s.Modulo() / v.Modulo());
    vGuia.x = girada.x;
    vGuia.z = girada.z;
}

int CMovimientoCritterVolador::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CMovimiento::Serializar(archivo, contexto);
    }
    int cuenta = nCuentaGuia;
    int subiendo = bSubiendo;
    const bool fallo = resultado != 0 || archivo->SerializarByteEntero(&cuenta) != 0 ||
                       archivo->SerializarByteEntero(&subiendo) != 0 ||
                       SerializarFinito(archivo, &fAltura) != 0 ||
                       SerializarPunto(archivo, &vVelocidad) != 0 ||
                       SerializarPunto(archivo, &vObjetivo) != 0 ||
                       SerializarPunto(archivo, &vGuia) != 0;
    if (fallo) {
        return resultado != 0 ? resultado : 1;
    }
    nCuentaGuia = static_cast<uint8_t>(cuenta);
    bSubiendo = static_cast<uint8_t>(subiendo);
    if (!archivo->Escribiendo()) {
        // The critter comes from the context, not the record; a unit of another class gives null,
        // and Avanzar then does nothing.
        pCritter = dynamic_cast<CCritter*>(contexto->DarUnidad());
    }
    return SaltarBloqueArchivo(archivo);
}
