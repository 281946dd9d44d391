/*
 * Moves a fish in short hops through a two-state loop run from Actualizar. In PECES_ELEGIR it
 * picks a point with ElegirDestino, orders the move and goes to PECES_NADANDO; once the movement
 * stands still it picks again. ElegirDestino fans its tries around direccion, Probar turns each
 * one into a point, and PuntoBueno accepts or rejects it. A good try stores both destino and
 * direccion, so the next choice starts from the heading just taken.
 */
#include "troops/CerebroPeces.h"

#include <algorithm>
#include <cmath>

#include "base/Archivo.h"
#include "movement/Movimiento.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/bodies/DepuracionCritter.h"
#include "orders/Aleatorio.h"
#include "troops/Critter.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeriva = kPi / 4.0f;
constexpr float kGrado = kPi / 180.0f;
// Tries: offsets of 0, 30 and 60 degrees at each distance, from 3 down by 0.5 while it is at
// least 1; then the same turned back.
constexpr int kTamanyosDesvio = 3;
constexpr float kPasoDesvio = 30.0f * kGrado;
constexpr float kDistanciaInicial = 3.0f;
constexpr float kReduccion = 0.5f;
constexpr float kDistanciaMinima = 1.0f;
// The nearer point of a good try lies this much short of it.
constexpr float kAcortar = 1.5f;
constexpr uint32_t kColorPosicion = 0xFF00FFFFu;
constexpr uint32_t kColorDestino = 0xFF0000FFu;

}  // namespace

int CCerebroPeces::Init(CCritter* nuevoCritter) {
    const int resultado = CCerebroCritter::Init(nuevoCritter);
    if (resultado != 0) {
        return resultado;
    }
    destino = TVector2D{};
    // The picking itself is left to the first Actualizar.
    estado = PECES_ELEGIR;
    pausa = 0;
    direccion = 0.0f;
    return 0;
}

void CCerebroPeces::Actualizar() {
    CCerebroCritter::Actualizar();
    CCritter* pez = DarCritter();
    if (!pez) {
        return;
    }
    if (estado == PECES_NADANDO) {
        const CMovimiento* movimiento = pez->DarMovimientoBase();
        const bool llegado = !movimiento || movimiento->DarEstado() == MOVIMIENTO_PARADO;
        if (llegado) {
            if (pausa > 0) {
                pausa--;
            } else {
                estado = PECES_ELEGIR;
            }
        }
    }
    if (estado != PECES_ELEGIR) {
        return;
    }
    if (ElegirDestino()) {
        // Reached only after a turn back: the fish faces its new way at once. Probar builds
        // headings as (cos, sin), hence z before x in atan2.
        const TVector2D hacia = destino.Diferencia(pez->DarPosicion2D());
        pez->PonerAngulo(std::atan2(hacia.z, hacia.x));
        pez->PonerMarcasVista(pez->DarMarcasVista() | MARCA_VISTA_MOVIDA);
    }
    (void)pez->OrdenMover(destino, kSobreSuelo);
    pausa = 0;
    if (pez->DarCuerpo()) {
        pez->DarCuerpo()->PonerAndar();
    }
    estado = PECES_NADANDO;
}

bool CCerebroPeces::PuntoBueno(const TVector2D& punto) const {
    // The map test comes first, so the other two see only points on the map.
    return DentroDelMapa(punto) && EsTransitable(punto) &&
           TrazarLinea(DarCritter()->DarPosicion2D(), punto, 0, nullptr);
}

bool CCerebroPeces::Probar(float angulo, float distancia) {
    const TVector2D aqui = DarCritter()->DarPosicion2D();
    const TVector2D rumbo = CrearVector2D(std::cos(angulo), std::sin(angulo));
    if (!PuntoBueno(aqui.Sumar(rumbo.Escalar(distancia)))) {
        return false;
    }
    // The fish stops short of the point just proved open: a try at 3.0 gives 1.5, one at 2.0 gives
    // 1.0 through the lower bound.
    const TVector2D cerca = aqui.Sumar(rumbo.Escalar(std::max(distancia - kAcortar, 1.0f)));
    destino = PuntoBueno(cerca) ? cerca : aqui.Sumar(rumbo.Escalar(distancia));
    direccion = angulo;
    return true;
}

bool CCerebroPeces::ElegirDestino() {
    direccion += AleatorioReal(kDeriva) - kDeriva / 2.0f;
    int k = 0;
    for (const float vuelta : {0.0f, kPi}) {
        for (float distancia = kDistanciaInicial; distancia >= kDistanciaMinima;
             distancia -= kReduccion) {
            for (int tamanyo = 0; tamanyo < kTamanyosDesvio; tamanyo++, k++) {
                // k runs on across distances and the sizes are three, so the sides swap: 0, -30,
                // +60 at 3.0, then 0, +30, -60 at 2.5.
                const float desvio = (k % 2 == 0 ? 1.0f : -1.0f) * tamanyo * kPasoDesvio;
                if (Probar(direccion + vuelta + desvio, distancia)) {
                    return vuelta != 0.0f;
                }
            }
        }
    }
    // All 30 tries failed (five distances by three offsets, ahead and back). The fish is sent to
    // its own place, and Actualizar chooses again once it stands still.
    destino = DarCritter()->DarPosicion2D();
    return false;
}

void CCerebroPeces::DibujarDepuracion(IRenderContext* contexto) const {
    const CCritter* pez = DarCritter();
    if (!contexto || !pez) {
        return;
    }
    MarcaCritter(contexto, pez->DarPosicion2D(), 0.0f, kColorPosicion);
    MarcaCritter(contexto, destino, 0.0f, kColorDestino);
    LineaCritter(contexto, pez->DarPosicion2D(), 0.0f, destino, 0.0f, kColorDestino);
}

int CCerebroPeces::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CCerebroCritter::Serializar(archivo, contexto);
    // The order of these calls is the saved layout.
    Pasar(archivo, &resultado, &destino);
    Pasar(archivo, &resultado, &estado);
    Pasar(archivo, &resultado, &pausa);
    Pasar(archivo, &resultado, &direccion);
    CerrarBloque(archivo, &resultado);
    return resultado;
}
