/*
 * Turns the needs of a scripted side's objectives into running objectives. In each update the base
 * steps first; then the settled objectives convert their needs into requests against a reserve of
 * troops, the requests are executed and deleted, and the objectives they created are started and
 * added. The tactics step last. The requests live only within one update.
 */
#include "ai/strategies/EstrategiaScript.h"

#include <algorithm>

#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/AcksCPU.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/Peticion.h"
#include "ai/strategies/ReservaTropas.h"
#include "base/Archivo.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

namespace {

// Troops already reinforcing or supporting stay where they are.
const std::vector<int32_t> kTiposFueraDeReserva = {OBJETIVO_REFUERZO, OBJETIVO_APOYO};

}  // namespace

int CEstrategiaScript::Init(CMundo* nuevoMundo, const char* ficheroActitud) {
    const int resultado = CEstrategia::Init(nuevoMundo, ficheroActitud);
    VaciarTacticas();
    return resultado;
}

void CEstrategiaScript::End() {
    VaciarTacticas();
    CEstrategia::End();
}

void CEstrategiaScript::Update() {
    CEstrategia::Update();
    // Tested after the base step, so requests are handled only if the strategy is still
    // initialised by then; the tactics step either way.
    if (EstaInicializada()) {
        AtenderPeticiones();
    }
    ActualizarTacticas();
}

bool CEstrategiaScript::HayNecesidades() const {
    return !DarNecesidades().empty() ||
           std::any_of(DarObjetivos().begin(), DarObjetivos().end(),
                       [](const CObjetivo* objetivo) { return objetivo->TieneNecesidades(); });
}

void CEstrategiaScript::AtenderPeticiones() {
    CGestorTropasIA* gestor = DarGestorTropas();
    // With no needs the update ends here, which spares building the reserve.
    if (!gestor || !HayNecesidades()) {
        return;
    }
    CReservaTropas reserva;
    gestor->ConstruirReserva(&reserva, &kTiposFueraDeReserva);
    std::vector<CPeticion*> peticiones;
    // The list may grow while objectives are started; walk a copy.
    const std::vector<CObjetivo*> objetivos = DarObjetivos();
    for (CObjetivo* objetivo : objetivos) {
        if (objetivo->EstaAsentado()) {
            objetivo->ConvertirNecesidades(&peticiones, &reserva);
        }
    }
    EjecutarPeticiones(&peticiones);
    // ConvertirNecesidades worked with this reserve, so it is ended only once the requests have
    // been executed.
    reserva.End();
}

void CEstrategiaScript::EjecutarPeticiones(std::vector<CPeticion*>* peticiones) {
    // New objectives are gathered here and started in a second pass, when every request has been
    // executed and deleted. Two requests creating one and two objectives give three, started in
    // request order.
    std::vector<CObjetivo*> nuevos;
    for (CPeticion* peticion : *peticiones) {
        if (peticion->DarSirveAOtraCivilizacion()) {
            if (peticion->GetTipo() == OBJETIVO_APOYO) {
                EnviarAck(ACK_CPU_APOYO);
            } else if (peticion->GetTipo() == OBJETIVO_CONQUISTA_PUEBLO2) {
                EnviarAck(ACK_CPU_PUEBLO);
            }
        }
        std::vector<CObjetivo*> creados;
        peticion->Ejecutar(&creados);
        nuevos.insert(nuevos.end(), creados.begin(), creados.end());
        delete peticion;
    }
    peticiones->clear();
    for (CObjetivo* objetivo : nuevos) {
        objetivo->Preparar();
        objetivo->Comenzar();
        AnyadirObjetivo(objetivo, true);
    }
}

void CEstrategiaScript::RecibirAviso(CCivilizacion* emisora, const TVector2D&) {
    if (emisora && !emisora->DarEstrategia()) {
        EnviarAck(ACK_CPU_NO_DISPONIBLE);
    }
}

void CEstrategiaScript::DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton) {
    const CMundo* mundo = DarMundo();
    if (mundo && DarCivilizacion() && mundo->DarCivilizacionLocal() == DarCivilizacion()) {
        CEstrategia::DibujarDebug(contexto, puntoRaton);
    }
}

int CEstrategiaScript::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The list holds pointers the strategy does not own; a load drops them before reading the
    // record.
    if (archivo && !archivo->Escribiendo()) {
        VaciarTacticas();
    }
    return SerializarEnBloque(archivo, contexto);
}
