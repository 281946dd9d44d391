/*
 * Plans the conquest of one remembered village, values it and launches it as an objective. Both
 * ways of starting leave the same state: the village, the flat troop list, the same troops split
 * into groups, and the powers. CalcularValor works from the groups, so it has to run after they
 * are filled. Ejecutar gives the flat list to the troop manager and the groups to the new
 * objective.
 */
#include "ai/strategies/PeticionConquistaPueblo.h"

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/EvaluacionPueblo.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/ObjetivoConquistaPueblo2.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "ai/strategies/ReservaTropas.h"
#include "structures/Pueblo.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// A request for another civilization never asks for more than this minimum power.
constexpr int32_t kMaxPotenciaMinimaServida = 10000;

// An element without a structure is no village either, so callers may read the structure unchecked
// after a true result.
bool EsPueblo(const CElementoMemoria* elemento) {
    const CEstructura* estructura = elemento ? elemento->DarEstructura() : nullptr;
    return estructura && estructura->DarClaseEstructura() == kCodigoClasePueblo;
}

}  // namespace

int CPeticionConquistaPueblo::Init(CReservaTropas* reserva, CElementoMemoria* elemento,
                                   CCerebroIA* nuevoCerebro, bool sirve, int32_t civilizacion) {
    static_cast<void>(CPeticion::Init(nuevoCerebro, sirve, civilizacion, 0));
    pueblo = elemento;
    grupos.clear();
    potencia = 0;
    // The order of the tests matters: the village is confirmed before its attack power is worked
    // out, and the selection below reads its structure without another check.
    if (!reserva || !EsPueblo(elemento) ||
        !CalcularPotenciaAtaquePueblo(elemento, nuevoCerebro, nullptr, &potenciaMinima,
                                      &potenciaDeseada)) {
        End();
        return 1;
    }
    // Lowered before the selection, so the reserve is asked for the reduced power and judged by
    // it: 14000 becomes 10000, while 8000 stays.
    if (sirve && potenciaMinima > kMaxPotenciaMinimaServida) {
        potenciaMinima = kMaxPotenciaMinimaServida;
    }
    CLista<TTropaPeso> seleccion;
    potencia = reserva->SeleccionarTropas("CENTURION", elemento->DarEstructura()->DarPosicion2D(),
                                          potenciaMinima, &seleccion);
    std::vector<int32_t> grupo;
    for (auto* nodo = seleccion.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento.tropa) {
            grupo.push_back(nodo->elemento.tropa->DarHandle());
        }
    }
    // The copy has to come before the move, which gives the contents of the local list away to the
    // groups.
    Tropas() = grupo;
    grupos.push_back(std::move(grupo));
    if (potencia < potenciaMinima) {
        End();
        return 1;
    }
    CalcularValor();
    return 0;
}

int CPeticionConquistaPueblo::Init(CObjetivo* objetivo, CCerebroIA* nuevoCerebro) {
    // The service data, its tick included, comes from the objective, so the renewed request serves
    // the same civilization as before.
    static_cast<void>(CPeticion::Init(nuevoCerebro, objetivo->DarSirveAOtraCivilizacion(),
                                      objetivo->DarCivilizacionServida(),
                                      objetivo->DarTickServicio()));
    grupos.clear();
    potencia = 0;
    const CMemoriaIA* memoria = nuevoCerebro ? nuevoCerebro->DarMemoria() : nullptr;
    pueblo = memoria ? memoria->DarElemento(objetivo->DarIdPueblo()) : nullptr;
    if (!EsPueblo(pueblo)) {
        End();
        return 1;
    }
    Tropas() = objetivo->DarTropas();
    potencia = PotenciaHandles(nuevoCerebro, Tropas());
    // The powers are only refreshed here. No minimum is enforced, so a conquest under way is not
    // dropped because of its losses.
    static_cast<void>(CalcularPotenciaAtaquePueblo(pueblo, nuevoCerebro, nullptr,
                                                   &potenciaMinima, &potenciaDeseada));
    grupos.push_back(Tropas());
    CalcularValor();
    return 0;
}

void CPeticionConquistaPueblo::End() {
    grupos.clear();
    CPeticion::End();
}

bool CPeticionConquistaPueblo::EsIgual(const CPeticion& otra) const {
    if (otra.GetTipo() != GetTipo()) {
        return false;
    }
    const auto& conquista = static_cast<const CPeticionConquistaPueblo&>(otra);
    // Villages are compared by their memory element, not by structure id. A conquest for this
    // civilization and one for another stay distinct even over the same village.
    return conquista.pueblo == pueblo &&
           conquista.DarSirveAOtraCivilizacion() == DarSirveAOtraCivilizacion();
}

int32_t CPeticionConquistaPueblo::GetTipo() const { return OBJETIVO_CONQUISTA_PUEBLO2; }

void CPeticionConquistaPueblo::Ejecutar(std::vector<CObjetivo*>* objetivos) {
    objetivos->clear();
    CCerebroIA* cerebro = DarCerebro();
    CObjetivoConquistaPueblo2* objetivo =
        pueblo ? CrearConquistaPueblo(cerebro, pueblo->DarIdEstructura()) : nullptr;
    if (!objetivo) {
        return;
    }
    if (CGestorTropasIA* gestor = cerebro->DarGestorTropas()) {
        gestor->ReasignarTropas(DarTropas(), objetivo);
    }
    // Each group becomes one conquest tactic.
    for (const std::vector<int32_t>& grupo : grupos) {
        for (int32_t idTropa : grupo) {
            (void)objetivo->AnyadirTropa(idTropa, nullptr);
        }
        // Called after the troops of a group have been added, so that they are not mixed with
        // those of the next one.
        objetivo->NuevoGrupo();
    }
    objetivos->push_back(objetivo);
}

void CPeticionConquistaPueblo::CalcularValor() {
    valor = 0.0f;
    CMundo* mundo = DarCerebro() ? DarCerebro()->DarMundo() : nullptr;
    if (!mundo || !pueblo) {
        return;
    }
    // The evaluator reads the groups as troop lists.
    std::vector<CLista<CTropa*>> tropasGrupos(grupos.size());
    // Holds the addresses of the vector's elements, so the vector is sized in full beforehand and
    // must not grow while the evaluation uses them.
    CLista<CLista<CTropa*>*> listas;
    for (size_t i = 0; i < grupos.size(); ++i) {
        for (int32_t handle : grupos[i]) {
            if (CTropa* tropa = BuscarTropaViva(mundo, handle)) {
                tropasGrupos[i].Anyadir(tropa);
            }
        }
        listas.Anyadir(&tropasGrupos[i]);
    }
    TEvaluacionPueblo evaluacion;
    if (evaluacion.Init(DarCerebro(), pueblo->DarIdEstructura(), &listas) != 0) {
        return;
    }
    const float evaluado = evaluacion.EvaluarPueblo();
    // A negative evaluation is stored as 0, so the renewal factor never multiplies a value below
    // zero: -0.3 becomes 0 and 0.6 stays.
    valor = evaluado < 0.0f ? 0.0f : evaluado;
}

float ValorPeticionConquista(const CPeticionConquistaPueblo& peticion) {
    return peticion.DarValor() * FactorEnCurso(peticion);
}
