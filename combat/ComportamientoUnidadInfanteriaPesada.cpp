/*
 * Runs the standard combat step with its idle countdown and replaces how a soldier of a rigid
 * formation picks and strikes an opponent. CombatirEstandar calls CombatirRigido for a soldier
 * with a target; that method looks for a rival, stores it as the target and hands it to
 * IniciarGolpe, which starts the body's stroke and turns the soldier. In a testudo the turn
 * follows the troop's heading and the soldier's side.
 */
#include "combat/ComportamientoUnidadInfanteriaPesada.h"

#include <cmath>

#include "combat/ComportamientoTropa.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "movement/FilaFormacion.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

namespace {

constexpr float kPi = 3.14159265f;

// Into (-pi, pi].
float Normalizar(float angulo) {
    while (angulo > kPi) {
        angulo -= 2.0f * kPi;
    }
    // Exactly -kPi is raised to kPi, so the half turn has a single value.
    while (angulo <= -kPi) {
        angulo += 2.0f * kPi;
    }
    return angulo;
}

bool Tortuga(const CTropa* tropa) {
    const CDefFormacion* formacion = tropa ? tropa->DarFormacion() : nullptr;
    return formacion && (formacion->tortuga || (formacion->flags & FLAG_TORTUGA) != 0);
}

// Neither in the first nor the last row, nor at either end of its row.
bool Interior(const CTropa* tropa, const CUnidad* unidad) {
    const int32_t fila = unidad->DarFila();
    const int32_t columna = unidad->DarColumna();
    const CFilaFormacion* suFila = tropa->DarFila(fila);
    // A row of five places ends at column 4, so only its columns 1 to 3 can be interior; a missing
    // row gives 0.
    const int32_t ultima = suFila ? suFila->DarNumPosiciones() - 1 : 0;
    return fila != 0 && fila != tropa->DarNumFilas() - 1 && columna != 0 && columna != ultima;
}

}  // namespace

void CComportamientoUnidadInfanteriaPesada::Actualizar() {
    CombatirEstandar(true);
    CComportamientoUnidad::Actualizar();
}

int CComportamientoUnidadInfanteriaPesada::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarBloqueTipo(archivo, contexto, nullptr, nullptr);
}

// In a testudo each soldier of the edge strikes out from its own side, whatever its target's
// bearing: the shield wall keeps its shape.
void CComportamientoUnidadInfanteriaPesada::IniciarGolpe(CEnte* objetivo) {
    PonerGolpeando(true);
    if (SeMueve()) {
        TerminarMovimiento();
    }
    // With the drawn flag set and a target held, CombatirEstandar returns before its final
    // PonerGolpeando(false), so the stroke just begun is not called off.
    PonerFlag(FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO | FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA, true);
    CUnidad* unidad = DarUnidad();
    if (CCuerpoUnidad* cuerpo = unidad->DarCuerpo()) {
        cuerpo->Golpear();
    }
    const CTropa* tropa = DarTropa();
    const float rumbo = tropa ? tropa->DarAngulo() : 0.0f;
    // Outside a testudo the side is not looked up, so the default case faces the target itself.
    const int32_t lado = Tortuga(tropa) ? unidad->DarTipoPosicionFormacion() : POSICION_NINGUNA;
    switch (lado) {
    case POSICION_FRENTE:
        Orientar(Normalizar(rumbo));
        break;
    case POSICION_DETRAS:
        Orientar(Normalizar(rumbo - kPi));
        break;
    // With the troop heading 3pi/4, this side faces 5pi/4, which Normalizar brings to -3pi/4.
    case POSICION_FLANCO_IZQUIERDO:
        Orientar(Normalizar(rumbo + kPi / 2.0f));
        break;
    case POSICION_FLANCO_DERECHO:
        Orientar(Normalizar(rumbo - kPi / 2.0f));
        break;
    default: {
        const TVector2D d = objetivo->DarPosicion2D().Diferencia(unidad->DarPosicion2D());
        Orientar(Normalizar(std::atan2(d.z, d.x)));
    }
    }
}

// The rigid line strikes the opponent its troop gives it; inside a testudo, and on an inner
// place, a soldier keeps its shield up and never strikes.
void CComportamientoUnidadInfanteriaPesada::CombatirRigido() {
    CTropa* tropa = DarTropa();
    const CTropa* rival = DarTropaRival();
    CComportamientoTropa* deTropa = DarComportamientoTropa();
    if (!rival || !tropa->DarArma() || !deTropa) {
        DejarDeAtacar();
        return;
    }
    const CUnidad* unidad = DarUnidad();
    // Returning without DejarDeAtacar keeps the target while the soldier holds its place. Negative
    // rows and columns are turned away before Interior looks the row up.
    if (unidad->DarFila() < 0 || unidad->DarColumna() < 0 || (Tortuga(tropa) && Interior(tropa, unidad)) ||
        unidad->DarTipoPosicionFormacion() == POSICION_INTERIOR) {
        return;
    }
    CUnidad* hallada = nullptr;
    float distancia2 = -1.0f;
    deTropa->BuscarRivalEnTropa(DarUnidad(), rival->DarHandle(), 1, true, &hallada, &distancia2);
    // The second search, which is given no rival troop, runs only when the current rival yields
    // nobody.
    if (!hallada) {
        deTropa->BuscarRival(DarUnidad(), 1, true, &hallada, &distancia2);
    }
    if (!hallada) {
        DejarDeAtacar();
        return;
    }
    PonerObjetivo(hallada->DarHandle());
    IniciarGolpe(hallada);
    const float rangoMin = tropa->DarArma()->rangoMin;
    // A minimum range of 0 sets no limit. Both sides are squared: with rangoMin 2, a squared
    // distance of 4 still counts and 5 does not.
    PonerEnCombate(rangoMin == 0.0f ||
                   Distancia2(hallada->DarPosicion2D()) <= rangoMin * rangoMin);
}
