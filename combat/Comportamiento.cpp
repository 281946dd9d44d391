/*
 * Keeps the state a combat behaviour shares with its derived classes: the engaged mark, the
 * ordered target, the tick counts and a list of attackers' ids that AnyadirAtacante keeps free of
 * duplicates. Init brings it to life and End releases the list, with the live flag deciding
 * whether there is anything to release. Serializar takes the same fields in one fixed order both
 * ways, so saving and loading run through the same lines.
 */
#include "combat/Comportamiento.h"

#include "base/Archivo.h"
#include "world/Ente.h"

int CComportamiento::Init() {
    // End is virtual, so a derived class drops its own lists here too, while the live flag still
    // stands.
    End();
    atacantes.Init();
    ticks = 0;
    idObjetivo = -1;
    inicializado = true;
    enCombate = false;
    tickGolpe = 0;
    return 0;
}

void CComportamiento::End() {
    if (inicializado) {
        atacantes.LiberarNodos();
        inicializado = false;
    }
}

void CComportamiento::PonerObjetivo(int32_t id) {
    enCombate = true;
    idObjetivo = id;
}

void CComportamiento::AnyadirAtacante(const CEnte* ente) {
    if (!ente) {
        atacantes.LiberarNodos();
        return;
    }
    if (!atacantes.Buscar(ente->DarHandle())) {
        atacantes.Anyadir(ente->DarHandle());
    }
}

bool CComportamiento::QuitarAtacante(int32_t id) {
    CLista<int32_t>::TNodo* nodo = atacantes.Buscar(id);
    if (!nodo) {
        return false;
    }
    atacantes.QuitarNodo(nodo);
    return true;
}

// The explicit test for a negative index is needed because the loop does not run for one and
// leaves the head node. With ids 7 and 9 listed, 1 gives 9 and 2 gives -1.
int32_t CComportamiento::DarAtacante(int32_t indice) {
    CLista<int32_t>::TNodo* nodo = atacantes.DarCabeza();
    for (int32_t i = 0; nodo && i < indice; ++i) {
        nodo = nodo->siguiente;
    }
    return indice >= 0 && nodo ? nodo->elemento : -1;
}

bool CComportamiento::EsAtacante(int32_t id) {
    return atacantes.Buscar(id) != nullptr;
}

int CComportamiento::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado != 0) {
        return resultado;
    }
    uint8_t enCombateByte = enCombate ? 1 : 0;
    if (archivo->SerializarBytes(&enCombateByte, 1, 1) != 0 ||
        archivo->SerializarBytes(&idObjetivo, 4, 1) != 0 ||
        archivo->SerializarBytes(&ticks, 4, 1) != 0 ||
        archivo->SerializarBytes(&tickGolpe, 4, 1) != 0 || SerializarAtacantes(archivo) != 0) {
        return 1;
    }
    // The engaged mark passes through a byte; the other fields are read in place, so a load that
    // fails halfway has already changed those before the failure.
    if (!archivo->Escribiendo()) {
        enCombate = enCombateByte != 0;
        inicializado = true;
    }
    return SaltarBloqueArchivo(archivo);
}

int CComportamiento::SerializarAtacantes(CArchivo* archivo) {
    if (!archivo->Escribiendo()) {
        atacantes.Init();
    }
    int32_t cuenta = atacantes.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (CLista<int32_t>::TNodo* nodo = atacantes.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (archivo->SerializarBytes(&nodo->elemento, 4, 1) != 0) {
                return 1;
            }
        }
        return 0;
    }
    // A count the bytes left cannot hold is a damaged save, not a reason to allocate.
    if (!CuentaLegible(archivo, cuenta, 4)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; ++i) {
        int32_t id = -1;
        if (archivo->SerializarBytes(&id, 4, 1) != 0 || !atacantes.Anyadir(id)) {
            return 1;
        }
    }
    return 0;
}
