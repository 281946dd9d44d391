/*
 * Moves a band to a point and hands its troops, as they arrive, to another objective of the same
 * brain. Init ties the two together by id, and Update looks the receiver up again by that id, so
 * no pointer to it is kept between steps. TropasLlegadas decides who has arrived, and the flight
 * finishes once the hand-overs leave its troop list empty. The saved record extends the flight's
 * own with the destination and the receiver's id.
 */
#include "ai/objectives/ObjetivoHuidaYRefuerzo.h"

#include <cstring>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "troops/Tropa.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"
#include "world/Zona.h"

namespace {

// Bytes between the destination's flag and its point: kept for the record's layout, always 0.
constexpr int kRellenoDestino = 3;

}  // namespace

int CObjetivoHuidaYRefuerzo::Init(CCerebroIA* nuevoCerebro, int32_t idReforzado,
                                  const TPuntoRefuerzo& nuevoDestino) {
    static_cast<void>(
        CObjetivoHuida::Init(nuevoCerebro, CrearVector2D(nuevoDestino.x, nuevoDestino.z)));
    destino = nuevoDestino;
    // A negative id or a null brain counts as no receiver and takes the same failure path as an id
    // the brain does not know.
    CObjetivo* reforzado = idReforzado >= 0 && nuevoCerebro
                               ? nuevoCerebro->BuscarObjetivo(idReforzado)
                               : nullptr;
    if (!reforzado) {
        End();
        return 1;
    }
    // Both sides of the link are made only after the receiver is known to exist, so a failed start
    // adds no reinforcement to anyone.
    idObjetivoReforzado = idReforzado;
    reforzado->AnyadirRefuerzo(DarId());
    return 0;
}

void CObjetivoHuidaYRefuerzo::End() {
    // The destructor calls End too, so an objective that is no longer active must pass through
    // here unchanged.
    if (!EstaActivo()) {
        return;
    }
    // The receiver keeps this id among its reinforcements; ids no longer in the table are
    // skipped there.
    idObjetivoReforzado = -1;
    CObjetivoHuida::End();
}

CObjetivo* CObjetivoHuidaYRefuerzo::Reforzado() const {
    return idObjetivoReforzado >= 0 && DarCerebro()
               ? DarCerebro()->BuscarObjetivo(idObjetivoReforzado)
               : nullptr;
}

void CObjetivoHuidaYRefuerzo::Update() {
    if (Tactica()) {
        Tactica()->Update();
    }
    // A script keeps its ended flight and steps it on: the end it reached stays.
    if (HaTerminado()) {
        return;
    }
    CObjetivo* reforzado = Reforzado();
    // Tested before the hand-over, so the receiver is never null in the loop below.
    if (!reforzado || !TieneTropasVivas()) {
        Abortar();
        return;
    }
    // The arrivals are a separate vector, so the flight's own troop list may shrink during the
    // loop without disturbing it.
    for (int32_t idTropa : TropasLlegadas()) {
        EntregarTropa(idTropa, reforzado);
    }
    if (DarTropas().empty()) {
        Finalizar();
    }
}

std::vector<int32_t> CObjetivoHuidaYRefuerzo::TropasLlegadas() const {
    CMundo* mundo = DarMundo();
    // No zone id, no world or an id missing from the list all leave the entry null, and arrival is
    // then judged by distance.
    const TEntradaZona* entrada =
        destino.zona != -1 && mundo ? mundo->DarListaZonas().BuscarPorId(destino.zona) : nullptr;
    const CZona* zona = entrada ? entrada->zona : nullptr;
    std::vector<int32_t> llegadas;
    for (int32_t idTropa : DarTropas()) {
        const CTropa* tropa = BuscarTropaViva(mundo, idTropa);
        if (!tropa) {
            continue;
        }
        const TVector2D posicion = tropa->DarPosicion2D();
        const float dx = posicion.x - destino.x;
        const float dz = posicion.z - destino.z;
        // A zone replaces the distance test altogether. The distance is compared squared: dx = 6
        // and dz = 8 give 36 + 64 = 100, which still counts as arrived, while dx = 6 and dz = 9
        // give 117 and do not.
        if (zona ? zona->Contiene(posicion) : dx * dx + dz * dz <= kDistanciaLlegada2) {
            llegadas.push_back(idTropa);
        }
    }
    return llegadas;
}

bool CObjetivoHuidaYRefuerzo::GetFlag(const char* nombre) const {
    if (nombre && std::strcmp(nombre, "RefuerzaPueblo") == 0) {
        const CObjetivo* reforzado = Reforzado();
        return reforzado && reforzado->GetTipo() == OBJETIVO_CONQUISTA_PUEBLO2;
    }
    return CObjetivoHuida::GetFlag(nombre);
}

CObjetivo* CObjetivoHuidaYRefuerzo::GetParamObjetivo(const char* nombre) const {
    if (nombre && std::strcmp(nombre, "ObjetivoAReforzar") == 0) {
        return Reforzado();
    }
    return CObjetivoHuida::GetParamObjetivo(nombre);
}

int CObjetivoHuidaYRefuerzo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = CObjetivoHuida::Serializar(archivo, contexto);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) resultado = SerializarDestino(archivo, contexto);
    SerializarSiOk32(archivo, contexto, &resultado, &idObjetivoReforzado);
    if (resultado == 0) resultado = SaltarBloqueArchivo(archivo);
    return resultado;
}

int CObjetivoHuidaYRefuerzo::SerializarDestino(CArchivo* archivo,
                                               CContextoSerializacion* contexto) {
    // The order fixes the 16 bytes: 1 for the flag, 3 of filler, 4 + 4 for the point and 4 for the
    // zone. The filler passes through a local buffer, so whatever is read into it is dropped.
    int resultado = archivo->SerializarBool(&destino.cualquierDistancia);
    char relleno[kRellenoDestino] = {};
    if (resultado == 0) resultado = archivo->SerializarBytes(relleno, 1, kRellenoDestino);
    SerializarFinitosSiOk(archivo, &resultado, {&destino.x, &destino.z});
    SerializarSiOk32(archivo, contexto, &resultado, &destino.zona);
    return resultado;
}
