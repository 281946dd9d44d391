// The troop movement's save and load: one routine for both directions, every field by the same
// call in the same order. The route is read before the references into it.
#include <initializer_list>
#include <new>

#include "base/Archivo.h"
#include "map/Camino.h"
#include "movement/MovimientoTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"

namespace {

// The smallest saved section: its fields without the optional wall ids.
constexpr int64_t kBytesTramo = 73;

// Both coordinates take the same finite-number call as the plain float fields, x before z in
// either direction.
void PasarPunto(CArchivo* archivo, int* resultado, TVector2D* punto) {
    SerializarFinitosSiOk(archivo, resultado, {&punto->x, &punto->z});
}

// A list count: written as it is; read and checked against what the archive can still hold.
bool PasarCuenta(CArchivo* archivo, int* resultado, int32_t* cuenta, int64_t bytesPorElemento) {
    SerializarSiOk32(archivo, nullptr, resultado, cuenta);
    // Only a count just read is checked, and before the caller uses it: a damaged count would
    // otherwise drive the loop that creates the elements. With 73 bytes for a section, a count of
    // 10 has to be covered by 730 bytes.
    if (*resultado == 0 && !archivo->Escribiendo() &&
        !CuentaLegible(archivo, *cuenta, bytesPorElemento)) {
        *resultado = 1;
    }
    return *resultado == 0;
}

// Zero-based place of the node counted from the head, or -1 when the list does not hold it, which
// is also the answer for a null node. This number stands for a node pointer in the archive, and
// NodoEn turns it back.
int32_t IndiceDe(const CListaTramos& lista, const TNodoTramo* buscado) {
    int32_t indice = 0;
    for (const TNodoTramo* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente, indice++) {
        if (nodo == buscado) {
            return indice;
        }
    }
    return -1;
}

// Inverse of IndiceDe. A negative index, or one at or past the end, gives null: in a list of 3 the
// index 3 walks off the tail. SerializarRefNodoTramo relies on that null to reject a bad index.
TNodoTramo* NodoEn(const CListaTramos& lista, int32_t indice) {
    TNodoTramo* nodo = indice >= 0 ? lista.DarCabeza() : nullptr;
    for (int32_t i = 0; nodo && i < indice; i++) {
        nodo = nodo->siguiente;
    }
    return nodo;
}

}  // namespace

// A reference into the route is saved as a presence flag, followed by the node's index only when
// it is present. On load the index is looked up in lista, so that list must already hold the
// loaded sections.
void SerializarRefNodoTramo(CArchivo* archivo, int* resultado, TNodoTramo** nodo,
                            const CListaTramos& lista) {
    if (*resultado != 0) {
        return;
    }
    bool presente = *nodo != nullptr;
    int32_t indice = archivo->Escribiendo() && presente ? IndiceDe(lista, *nodo) : 0;
    if (archivo->Escribiendo() && indice < 0) {
        // A node the list does not hold is written absent and fails.
        presente = false;
        *resultado = 1;
    }
    if (archivo->SerializarBool(&presente) != 0) {
        *resultado = 1;
        return;
    }
    // Cleared before the index is read, so that an absent reference or a failed read leaves null
    // and not a pointer to a node of the former route.
    if (!archivo->Escribiendo()) {
        *nodo = nullptr;
    }
    // An absent reference has no index in the archive, so the short circuit must skip that call in
    // both directions. The result is then left alone, which keeps the 1 set above for a node
    // outside the list.
    if (!presente || archivo->SerializarEntero32(&indice) != 0) {
        *resultado = presente ? 1 : *resultado;
        return;
    }
    if (!archivo->Escribiendo()) {
        *nodo = NodoEn(lista, indice);
        *resultado = *nodo ? 0 : 1;
    }
}

// Returns 0 on success. The sequence of calls is the file layout, so a field added, dropped or
// moved here changes both what is written and what is expected on load.
int CMovimientoTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CMovimiento::Serializar(archivo, contexto);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &nAvances);
    SerializarFinitosSiOk(archivo, &resultado,
                          {&fAceleracion, &fRadioObjetivo, &fAlturaObjetivo, &fVelocidadMaxima,
                           &fVelocidadFija, &fOrientacionFinal, &fFactorAvance});
    for (void* campo : {static_cast<void*>(&nIdEstructura), static_cast<void*>(&nTickProgreso),
                        static_cast<void*>(&nTickRodeo), static_cast<void*>(&nFlags),
                        static_cast<void*>(&nMascaraCasillas),
                        static_cast<void*>(&nMascaraTerrenos)}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    PasarPunto(archivo, &resultado, &vDestino);
    SerializarSiOk32(archivo, contexto, &resultado, &nMurallaDestino);
    SerializarSiOk32(archivo, contexto, &resultado, &bRodeando);
    PasarPunto(archivo, &resultado, &vReservado1);
    PasarPunto(archivo, &resultado, &vReservado2);
    SerializarFinitosSiOk(archivo, &resultado,
                          {&fAnchoGiro, &fValorEscolta, &fAnguloGiro, &fRecorrido,
                           &fLongitudTramo, &fCorreccion});
    CMundo* mundo = contexto->DarMundo();
    SerializarRefMuralla(archivo, contexto, &resultado, &pMurallaAuxiliar, mundo);
    SerializarRefUnionMuralla(archivo, contexto, &resultado, &pUnionMuralla, mundo);
    SerializarPuntosRodeo(archivo, &resultado);
    if (resultado == 0) {
        resultado = SerializarContadoresCamino(&contadores, archivo, contexto);
    }
    SerializarRuta(archivo, contexto, &resultado);
    SerializarRefNodoTramo(archivo, &resultado, &pTramoActual, lTramos);
    SerializarRefNodoTramo(archivo, &resultado, &pTramoSiguienteRecto, lTramos);
    SerializarCamino(archivo, contexto, &resultado);
    if (cargando && resultado != 0) {
        // A load failing part way keeps nothing it read.
        VaciarRuta();
        lPuntosRodeo.Vaciar();
        return resultado;
    }
    // The owning troop is not read from the archive: it comes from the context, and only once the
    // fields above have loaded.
    if (cargando) {
        pTropa = contexto->DarTropa();
    }
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

void CMovimientoTropa::SerializarPuntosRodeo(CArchivo* archivo, int* resultado) {
    int32_t cuenta = lPuntosRodeo.DarNumElementos();
    // Eight bytes a point: x and z at four each.
    if (!PasarCuenta(archivo, resultado, &cuenta, 8)) {
        return;
    }
    if (archivo->Escribiendo()) {
        for (TNodoLista<TVector2D>* nodo = lPuntosRodeo.DarCabeza(); nodo; nodo = nodo->siguiente) {
            PasarPunto(archivo, resultado, &nodo->elemento);
        }
        return;
    }
    lPuntosRodeo.Vaciar();
    for (int32_t i = 0; i < cuenta && *resultado == 0; i++) {
        TVector2D punto;
        PasarPunto(archivo, resultado, &punto);
        if (*resultado == 0 && !lPuntosRodeo.Anyadir(punto)) {
            *resultado = 1;
        }
    }
}

void CMovimientoTropa::SerializarRuta(CArchivo* archivo, CContextoSerializacion* contexto,
                                      int* resultado) {
    if (*resultado != 0) {
        return;
    }
    int32_t cuenta = lTramos.DarNumElementos();
    if (!PasarCuenta(archivo, resultado, &cuenta, kBytesTramo)) {
        return;
    }
    if (archivo->Escribiendo()) {
        for (TNodoTramo* nodo = lTramos.DarCabeza(); nodo && *resultado == 0;
             nodo = nodo->siguiente) {
            *resultado = SerializarTramoRuta(nodo->elemento, archivo, contexto);
        }
        return;
    }
    // Not VaciarRuta: the flag word just read stays as saved.
    VaciarLista(&lTramos);
    // Both pointed at nodes freed with the old list. Serializar sets them again through
    // SerializarRefNodoTramo once the new route is complete.
    pTramoActual = nullptr;
    pTramoSiguienteRecto = nullptr;
    for (int32_t i = 0; i < cuenta && *resultado == 0; i++) {
        TTramoRuta* tramo = new (std::nothrow) TTramoRuta;
        *resultado = tramo ? SerializarTramoRuta(tramo, archivo, contexto) : 1;
        // The list takes the section over only when Anyadir succeeds. Until then it belongs to
        // this loop, so a failed read or insertion has to free it here; deleting null after a
        // failed allocation does nothing.
        if (*resultado != 0 || !lTramos.Anyadir(tramo)) {
            delete tramo;
            *resultado = 1;
        }
    }
}

void CMovimientoTropa::SerializarCamino(CArchivo* archivo, CContextoSerializacion* contexto,
                                        int* resultado) {
    if (*resultado != 0) {
        return;
    }
    bool presente = pCamino != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        *resultado = 1;
        return;
    }
    // On load the former path is freed even when the archive holds none, and the new object must
    // exist before its own fields can be read into it.
    if (!archivo->Escribiendo()) {
        delete pCamino;
        pCamino = presente ? new (std::nothrow) CCamino : nullptr;
        if (presente && !pCamino) {
            *resultado = 1;
            return;
        }
    }
    if (presente) {
        *resultado = pCamino->Serializar(archivo, contexto);
    }
}
