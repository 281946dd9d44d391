/*
 * Scores a village as a target for a set of troop groups and works out the power an attack on it
 * takes. Init condenses the groups into one starting point and one combined movement class;
 * EvaluarPueblo then needs these for its path search, so Init must have succeeded first. The score
 * combines remembered enemy power, path cost, inhabitants and the side's need for villages, each
 * put through CurvaProporcion with a limit from the brain's attitude and then weighted.
 * CalcularPotenciaAtaquePueblo and SumarHabitantes take all their input as arguments and can be
 * used without an evaluation.
 */
#include "ai/analysis/EvaluacionPueblo.h"

#include <algorithm>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/ListasTropas.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/analysis/RejillaSectores.h"
#include "ai/strategies/CerebroIA.h"
#include "base/Geometria.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Ente.h"
#include "world/Mundo.h"

namespace {

// The village of that id while it stands in the brain's world, or null.
const CPueblo* BuscarPueblo(const CCerebroIA* cerebro, int32_t id) {
    const CMundo* mundo = cerebro ? cerebro->DarMundo() : nullptr;
    const CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    if (!ente || ente->DarTipo() != TIPO_EA) {
        return nullptr;
    }
    // The class code is what makes the downcast valid: other structures pass the entity type test
    // too, and they must end as null.
    const CEstructura* estructura = ente->ComoEstructura();
    return estructura && estructura->DarClaseEstructura() == kCodigoClasePueblo
               ? static_cast<const CPueblo*>(estructura)
               : nullptr;
}

// Gives -1 when the brain has no civilisation.
int32_t DarJugador(const CCerebroIA& cerebro) {
    return cerebro.DarCivilizacion() ? cerebro.DarCivilizacion()->DarJugador() : -1;
}

// The square root is left out because the result is only compared with other squared distances,
// and the order stays the same.
float DistanciaCuadrado(const TVector2D& a, const TVector2D& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// How much the side needs villages: the unowned and enemy inhabitants it knows over its own and
// its allies', or 1000 when it holds none.
float Necesidad(CCerebroIA* cerebro, int32_t jugador) {
    if (!cerebro->DarMemoria()) {
        return 0.0f;
    }
    CMemoriaIA& memoria = *cerebro->DarMemoria();
    TPueblosPorDuenyo pueblos;
    memoria.ClasificarPueblos(&pueblos);
    const int32_t propios =
        SumarHabitantes(pueblos.propios, jugador) + SumarHabitantes(pueblos.aliados, jugador);
    // Avoids a division by zero. Otherwise the result is a plain ratio: 300 inhabitants in unowned
    // and enemy villages against 100 in own and allied ones give 3.0.
    if (propios == 0) {
        return 1000.0f;
    }
    const int32_t ajenos =
        SumarHabitantes(pueblos.sinDuenyo, jugador) + SumarHabitantes(pueblos.enemigos, jugador);
    return static_cast<float>(ajenos) / static_cast<float>(propios);
}

// The point moved to the nearest cell the class can reach, then to its sector's centre.
TVector2D CentroAccesible(const TEvaluacionPueblo& evaluacion, CMundo& mundo,
                          const CRejillaSectores& rejilla, TVector2D punto) {
    // The search result is dropped on purpose: whether or not a cell was found, the point goes on
    // to the sector step, which gets the same masks.
    static_cast<void>(BuscarCasillaAccesibleCercana(
        evaluacion.mascaraCasillas, evaluacion.mascaraTerrenos, true, mundo.DarMapa(), &punto));
    rejilla.LlevarACentroSector(&punto, evaluacion.mascaraCasillas, evaluacion.mascaraTerrenos);
    return punto;
}

}  // namespace

int TEvaluacionPueblo::Init(CCerebroIA* nuevoCerebro, int32_t id,
                            const CLista<CLista<CTropa*>*>* grupos) {
    *this = TEvaluacionPueblo{};
    // The brain and the id are set before the village is looked up, so they are stored even when
    // the call fails with 1.
    cerebro = nuevoCerebro;
    idPueblo = id;
    const CPueblo* pueblo = BuscarPueblo(cerebro, id);
    if (!pueblo) {
        return 1;
    }
    pueblo->DarPuntoEntrada(&posicionPueblo);
    TVector2D suma{};
    int32_t numTropas = 0;
    const CTropa* centurion = nullptr;
    float distanciaCenturion = 0.0f;
    TClaseMovimiento clase;
    // One pass over all troops gathers both candidates for the origin: the sum of positions for
    // the mean, and the centurion nearest to the village.
    for (const auto* grupo = grupos ? grupos->DarCabeza() : nullptr; grupo;
         grupo = grupo->siguiente) {
        for (const auto* nodo = grupo->elemento ? grupo->elemento->DarCabeza() : nullptr; nodo;
             nodo = nodo->siguiente) {
            const CTropa* tropa = nodo->elemento;
            if (!tropa) {
                continue;
            }
            const TVector2D posicion = tropa->DarPosicion2D();
            suma.x += posicion.x;
            suma.z += posicion.z;
            numTropas++;
            if (!EsTropaCenturion(tropa, cerebro)) {
                continue;
            }
            numCenturiones++;
            const float distancia = DistanciaCuadrado(posicion, posicionPueblo);
            // Strictly nearer: the first of equals stays.
            if (!centurion || distancia < distanciaCenturion) {
                centurion = tropa;
                distanciaCenturion = distancia;
            }
        }
        // The class is worked out per group and joined bit by bit, so the evaluation carries every
        // mask bit that occurs in one of the groups, and the variant is set as soon as one group
        // has it.
        TClaseMovimiento suya;
        DarClaseMovimientoListaTropas(grupo->elemento, &suya);
        clase.mascaraCasilla |= suya.mascaraCasilla;
        clase.mascaraTerreno |= suya.mascaraTerreno;
        clase.variante |= suya.variante;
    }
    // A centurion's own position wins over the mean. Without one, troops at (10, 20) and (30, 40)
    // give (20, 30). With no troops at all the origin keeps its initial value and the call still
    // succeeds.
    if (centurion) {
        origen = centurion->DarPosicion2D();
    } else if (numTropas > 0) {
        origen = CrearVector2D(suma.x / static_cast<float>(numTropas),
                               suma.z / static_cast<float>(numTropas));
    }
    mascaraCasillas = clase.mascaraCasilla;
    mascaraTerrenos = clase.mascaraTerreno;
    grande = clase.variante;
    // The world is known to exist here, because the village was found in it. The adjustment comes
    // last so that it applies to whichever origin was chosen.
    cerebro->DarMundo()->DarMapa().AjustarPunto(&origen);
    inicializado = true;
    return 0;
}

// Returns -1 when the village cannot be judged: it is gone, the memory has no element for it, its
// power cannot be worked out, or the influence map or grid is absent. A caller has to tell that
// apart from a real score.
float TEvaluacionPueblo::EvaluarPueblo() const {
    // Looked up again by id and not kept from Init, since the village may have disappeared in
    // between.
    const CPueblo* pueblo = BuscarPueblo(cerebro, idPueblo);
    const CElementoMemoria* elemento =
        pueblo && cerebro->DarMemoria() ? cerebro->DarMemoria()->DarElemento(idPueblo) : nullptr;
    int32_t potencia = 0;
    // A null village also gives a null element, so this one test covers both and the village can
    // be used freely below.
    if (!elemento ||
        !CalcularPotenciaAtaquePueblo(elemento, cerebro, &potencia, nullptr, nullptr)) {
        return -1.0f;
    }
    // Without the influence map and its grid there is no way to measure the path.
    CMapaInfluencia* influencia = cerebro->DarMapaInfluencia();
    CMundo& mundo = *cerebro->DarMundo();
    const CRejillaSectores* rejilla = mundo.DarDatosIA() ? mundo.DarDatosIA()->DarRejilla() : nullptr;
    if (!influencia || !rejilla) {
        return -1.0f;
    }
    // Both ends are placed with the same masks that the path search receives, so the start and the
    // goal are chosen for the class that has to travel between them.
    const TVector2D inicio = CentroAccesible(*this, mundo, *rejilla, origen);
    const TVector2D fin = CentroAccesible(*this, mundo, *rejilla, posicionPueblo);
    CLista<TVector2D> camino;
    float coste = 0.0f;
    if (!influencia->BuscarCamino(inicio, fin, &camino, &coste, mascaraCasillas, mascaraTerrenos,
                                  1)) {
        // An unreachable village is not rejected: it gets this fixed cost and still competes
        // through its other terms.
        coste = kCosteSinCamino;
    }

    const int32_t jugador = DarJugador(*cerebro);
    const TActitudIA& actitud = *cerebro->DarActitud();
    // Uses the inhabitants as this player sees them, the same measure SumarHabitantes applies for
    // the need.
    const float fH = CurvaProporcion(static_cast<float>(pueblo->DarHabitantesVistos(jugador)),
                                     actitud.evalPuebloMaxNumHabs);
    const float fN = CurvaProporcion(Necesidad(cerebro, jugador), actitud.evalPuebloMaxNecesidad);
    // How easy the village is to hold is not told apart yet: every village counts alike.
    const float fD = CurvaProporcion(1.0f, actitud.evalPuebloMaxFacilDef);
    const float fP = CurvaProporcion(static_cast<float>(potencia), actitud.evalPuebloMaxPotEnemiga);
    const float fC = CurvaProporcion(coste, actitud.evalPuebloMaxDistancia);
    const float pesos = actitud.evalPuebloFactorNumHabs + actitud.evalPuebloFactorNecesidad +
                        actitud.evalPuebloFactorPotEnemiga + actitud.evalPuebloFactorDistancia +
                        actitud.evalPuebloFactorFacilDef;
    // Weights that add up to nothing weigh nothing.
    if (pesos == 0.0f) {
        return 0.0f;
    }
    // Weighted mean in which distance and enemy power count inverted, so near and weakly held
    // villages score higher. With all five weights 1 and fC 0.25, fP 0.5, fD 1, fN 0.5, fH 0.75,
    // the sum is 0.75 + 0.5 + 1 + 0.5 + 0.75 = 3.5, and the score 0.7.
    return ((1.0f - fC) * actitud.evalPuebloFactorDistancia +
            (1.0f - fP) * actitud.evalPuebloFactorPotEnemiga +
            fD * actitud.evalPuebloFactorFacilDef + fN * actitud.evalPuebloFactorNecesidad +
            fH * actitud.evalPuebloFactorNumHabs) /
           pesos;
}

// Returns false without touching the outputs when the element, the brain, its memory or the
// element's structure is missing. Each output may be null when the caller does not want it;
// EvaluarPueblo asks for the village's power alone.
bool CalcularPotenciaAtaquePueblo(const CElementoMemoria* elemento, CCerebroIA* cerebro,
                                  int32_t* potenciaPueblo, int32_t* potenciaMinima,
                                  int32_t* potenciaDeseada) {
    if (!elemento || !cerebro || !cerebro->DarMemoria()) {
        return false;
    }
    const CMemoriaIA& memoria = *cerebro->DarMemoria();
    const CEstructura* estructura = elemento->DarEstructura();
    if (!estructura) {
        return false;
    }
    const TActitudIA& actitud = *cerebro->DarActitud();
    // This is the power the memory holds around the village, not what really stands there, so the
    // results are as old as the side's sightings.
    const int32_t potencia =
        memoria.DarPotenciaRecordadaCerca(estructura->DarPosicion2D(), kRadioPotenciaPueblo);
    // The casts cut off the fraction: a remembered power of 25 with an advantage of 1.5 gives 37.5
    // and so 37.
    auto minima = static_cast<int32_t>(actitud.ventajaMinimaAtaquePueblo *
                                       static_cast<float>(potencia));
    auto deseada = static_cast<int32_t>(static_cast<float>(potencia) *
                                        actitud.ventajaDeseadaAtaquePueblo);
    // Never seen since the element's first update: nothing is known of its defence.
    if (elemento->DarTickAvistamiento() == 0 && elemento->DarTickRevision() != 0) {
        // The attitude's values act as floors: a remembered power of 40 with an advantage of 1.5
        // gives 60, and a floor of 100 raises it to 100. An unseen village has one floor for the
        // minimum and another for the desired power.
        minima = std::max(minima, actitud.potMinimaAtaquePueblo);
        deseada = std::max(deseada, actitud.potDeseadaAtaquePueblo);
    } else {
        // Both figures share one floor here, so a village with a remembered power of 0 needs that
        // floor as minimum and as desired power alike.
        minima = std::max(minima, actitud.potMinAbsolutoAtaquePueblo);
        deseada = std::max(deseada, actitud.potMinAbsolutoAtaquePueblo);
    }
    if (potenciaPueblo) {
        *potenciaPueblo = potencia;
    }
    if (potenciaMinima) {
        *potenciaMinima = minima;
    }
    if (potenciaDeseada) {
        *potenciaDeseada = deseada;
    }
    return true;
}

// Null elements, elements without a structure and structures other than villages add nothing. An
// empty list gives 0, which for own and allied villages together leads Necesidad to its fixed
// value.
int32_t SumarHabitantes(const std::vector<CElementoMemoria*>& elementos, int32_t jugador) {
    int32_t suma = 0;
    for (const CElementoMemoria* elemento : elementos) {
        const CEstructura* estructura = elemento ? elemento->DarEstructura() : nullptr;
        if (estructura && estructura->DarClaseEstructura() == kCodigoClasePueblo) {
            suma += static_cast<const CPueblo*>(estructura)->DarHabitantesVistos(jugador);
        }
    }
    return suma;
}
