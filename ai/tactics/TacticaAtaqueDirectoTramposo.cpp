/*
 * Keeps one troop group aimed at one soldier out of a list and moves on to another when he dies.
 * Start picks the nearest target and sends the group; each Update then drops the dead, keeps or
 * replaces the current target and lets Apuntar decide whether a new order is worth giving. Targets
 * must be added after Init, which empties the list, and before the first running Update, which
 * finishes the tactic when it finds none.
 */
#include "ai/tactics/TacticaAtaqueDirectoTramposo.h"

#include <limits>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/Batallon.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

const char kNombreAtaqueDirecto[] = "CTacticaAtaqueDirectoTramposo";

}  // namespace

// The squared distance from this point to a map point goes beyond the float range and becomes
// infinite, which is still greater than the re-aim limit.
TVector2D CTacticaAtaqueDirectoTramposo::PuntoSinApuntar() {
    const float lejos = std::numeric_limits<float>::max();
    return CrearVector2D(lejos, lejos);
}

const char* CTacticaAtaqueDirectoTramposo::GetName() const { return kNombreAtaqueDirecto; }

int CTacticaAtaqueDirectoTramposo::Init(CCerebroIA* nuevoCerebro) {
    const int resultado = CTacticaBatallon::Init(nuevoCerebro);
    if (resultado != 0) {
        return resultado;
    }
    objetivos.Vaciar();
    cuentaReapuntar = kIntervaloReapuntarDirecto;
    objetivoActual = -1;
    ultimoPunto = PuntoSinApuntar();
    return 0;
}

void CTacticaAtaqueDirectoTramposo::AnyadirObjetivo(int32_t idEnte) {
    const int32_t primera = PrimeraUnidadDeEnte(mundo, idEnte);
    if (primera >= 0) {
        (void)objetivos.Anyadir(primera);
    }
}

// Works from the targets listed at the moment of the call, so targets added later need another
// call.
void CTacticaAtaqueDirectoTramposo::RestringirAObjetivos() {
    CParejaBandosGrupo* pareja = batallon ? batallon->DarParametros() : nullptr;
    if (!pareja) {
        return;
    }
    pareja->VaciarTropasRestringidas();
    for (const auto* nodo = objetivos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (const CTropa* tropa = TropaDeUnidadViva(mundo, nodo->elemento)) {
            pareja->AnyadirTropaRestringida(tropa->DarHandle());
        }
    }
}

bool CTacticaAtaqueDirectoTramposo::Start() {
    estado = E_BASE_RUN;
    subEstado = E_SUB_BASE_RUN;
    objetivoActual = ObjetivoMasCercano();
    Apuntar();
    return true;
}

void CTacticaAtaqueDirectoTramposo::Update() {
    CTacticaBatallon::Update();
    if (!batallon || HaTerminado()) {
        return;
    }
    QuitarObjetivosMuertos();
    if (objetivos.DarNumElementos() == 0) {
        Finalizar();
        return;
    }
    if (BuscarUnidadViva(mundo, objetivoActual)) {
        // A group that has finished its action is re-aimed at once, without touching the count.
        // Otherwise the count falls by one each step: from 15, the first fourteen steps return
        // here and the fifteenth reaches 0 and aims again.
        if (!batallon->HaTerminadoAccion() && --cuentaReapuntar > 0) {
            return;
        }
        cuentaReapuntar = kIntervaloReapuntarDirecto;
    } else {
        // The replacement is the target nearest to where the group is now. The countdown is not
        // refilled here.
        objetivoActual = ObjetivoMasCercano();
    }
    Apuntar();
}

// An empty list also counts as finished.
bool CTacticaAtaqueDirectoTramposo::HaTerminadoAccion() const {
    for (const auto* nodo = objetivos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (BuscarUnidadViva(mundo, nodo->elemento)) {
            return false;
        }
    }
    return true;
}

int32_t CTacticaAtaqueDirectoTramposo::ObjetivoMasCercano() const {
    const TVector2D desde = GetPosicion();
    int32_t mejor = -1;
    float mejorDistancia2 = 0.0f;
    for (const auto* nodo = objetivos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CUnidad* unidad = BuscarUnidadViva(mundo, nodo->elemento);
        if (!unidad) {
            continue;
        }
        const float distancia2 = unidad->DarPosicion2D().Diferencia(desde).ModuloCuadrado();
        if (mejor < 0 || distancia2 < mejorDistancia2) {
            mejor = nodo->elemento;
            mejorDistancia2 = distancia2;
        }
    }
    return mejor;
}

void CTacticaAtaqueDirectoTramposo::QuitarObjetivosMuertos() {
    auto* nodo = objetivos.DarCabeza();
    while (nodo) {
        // The next node is read before this one can be removed.
        auto* siguiente = nodo->siguiente;
        if (!BuscarUnidadViva(mundo, nodo->elemento)) {
            objetivos.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

void CTacticaAtaqueDirectoTramposo::Apuntar() {
    const CUnidad* unidad = batallon ? BuscarUnidadViva(mundo, objetivoActual) : nullptr;
    if (!unidad) {
        return;
    }
    TVector2D punto = unidad->DarPosicion2D();
    (void)batallon->AcercarACasillaAccesible(&punto);
    // The comparison uses the reachable cell, not the soldier's own position, so his moves matter
    // only when they shift that cell. A shift of 5 cells gives 25 and sends nothing; 6 cells give
    // 36 and send the group again.
    if (punto.Diferencia(ultimoPunto).ModuloCuadrado() <= kDistancia2ReapuntarDirecto) {
        return;
    }
    ultimoPunto = punto;
    batallon->MoverPorRuta(punto, E_ACTITUD_OFENSIVA);
    batallon->IniciarAccion();
}

int CTacticaAtaqueDirectoTramposo::Serialize(CArchivo* archivo,
                                             CContextoSerializacion* contexto) {
    int resultado = CTacticaBatallon::Serialize(archivo, contexto);
    // The base result is tested first, so after an error there the archive is not used for the
    // list.
    if (resultado == 0 && archivo->SerializarListaEnteros(&objetivos) != 0) {
        resultado = 1;
    }
    SerializarSiOk32(archivo, contexto, &resultado, &cuentaReapuntar);
    SerializarSiOk32(archivo, contexto, &resultado, &objetivoActual);
    if (resultado == 0) {
        resultado = SerializarPunto(archivo, &ultimoPunto);
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
