// The training queue a troop reduced to its centurion carries into a training
// structure, and its part of the troop's save.
#include <new>

#include "base/Archivo.h"
#include "defs/Definiciones.h"
#include "structures/EstructuraEntrenamiento.h"
#include "structures/Pueblo.h"
#include "troops/RestriccionesCivilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/TablaEntes.h"

namespace {

// One entry's saved form: a step, the type by its name, value 1, value 2, a step.
int PasarEntradaCola(CArchivo* archivo, CContextoSerializacion* contexto,
                     TEntradaColaTropa* entrada) {
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarNombreTipoUnidad(archivo, contexto, &resultado, &entrada->tipo);
    // The same calls read or write according to the archive's direction, so the order of the
    // fields is the save format. Value 2 takes a single byte.
    if (resultado == 0 && (archivo->SerializarEntero32(&entrada->valor1) != 0 ||
                           archivo->SerializarBytes(&entrada->valor2, 1, 1) != 0)) {
        resultado = 1;
    }
    return resultado == 0 ? SaltarBloqueArchivo(archivo) : resultado;
}

}  // namespace

bool CTropa::PuedeEntrenar() const {
    return idCenturion != -1 && numUnidadesFormacion == 1 && !Restringido(ORDEN_ENTRENAR_TROPAS);
}

// Both checks ask for the lone centurion: a full troop that keeps its centurion
// trains nothing.
bool CTropa::PuedeEntrenarTipo(const char* nombre) const {
    if (idCenturion == -1 || numUnidadesFormacion != 1 || numEspeciales != 1) {
        return false;
    }
    // Without a name the restriction is asked for training in general, not for one unit type.
    return !Restringido(ORDEN_ENTRENAR_TROPAS, nombre ? BuscarDefUnidad(nombre) : nullptr);
}

bool CTropa::PuedeEncolarEntrenamiento(const char* nombre) const {
    return PuedeEntrenarTipo(nombre) && cola.DarNumElementos() < kMaxEntradasColaTropa;
}

// Does nothing, and reports nothing, when the type may not be trained, the queue is full or memory
// runs out.
void CTropa::EncolarEntrenamiento(const char* nombre) {
    if (!PuedeEncolarEntrenamiento(nombre)) {
        return;
    }
    TEntradaColaTropa entrada;
    // The entry keeps the name that DarNombreTipoUnidad returns, not the caller's argument.
    entrada.tipo = DarNombreTipoUnidad(nombre);
    if (AnyadirEntradaCola(entrada) != 0) {
        return;
    }
    RefrescarSiSeleccionada();
    ReordenarEnPueblo();
}

// Stores a heap copy that the queue then owns; whoever removes a node must delete its element.
// Returns 0 on success and 1 on failure, with the copy already freed.
int CTropa::AnyadirEntradaCola(const TEntradaColaTropa& entrada) {
    auto* nueva = new (std::nothrow) TEntradaColaTropa(entrada);
    if (!nueva || !cola.Anyadir(nueva)) {
        delete nueva;
        return 1;
    }
    return 0;
}

// Moves a troop already waiting in a town to the place its changed queue now gives it. A troop
// that is not inside a town, or not waiting there, is left alone.
void CTropa::ReordenarEnPueblo() {
    CMundo* mundo = DarMundo();
    CEnte* ente = mundo && idEstructuraEntrada != -1
                      ? mundo->DarTablaEntes().BuscarHandle(idEstructuraEntrada)
                      : nullptr;
    auto* pueblo = dynamic_cast<CPueblo*>(ente);
    if (!pueblo || !pueblo->EstaEsperando(DarHandle())) {
        return;
    }
    // It leaves the waiting list before joining again, so it is not listed twice.
    pueblo->QuitarEspera(DarHandle());
    pueblo->AnyadirEsperaPrioridad(this);
}

// Entry numbers start at kBaseNumeroColaTropa: the base is the first entry and base + 2 the third.
// A number below the base or past the end gives null.
CLista<TEntradaColaTropa*>::TNodo* CTropa::NodoCola(int32_t numero) const {
    int32_t indice = numero - kBaseNumeroColaTropa;
    if (indice < 0) {
        return nullptr;
    }
    auto* nodo = cola.DarCabeza();
    for (; nodo && indice > 0; indice--) {
        nodo = nodo->siguiente;
    }
    return nodo;
}

void CTropa::Desencolar(int numero) {
    if (auto* nodo = NodoCola(numero)) {
        // The element goes first, while the node still holds the pointer to it.
        delete nodo->elemento;
        cola.QuitarNodo(nodo);
    }
    RefrescarSiSeleccionada();
}

// A number that matches no entry changes nothing.
void CTropa::PonerDatosEntrada(int32_t numero, int32_t valor1, uint8_t valor2) {
    if (TEntradaColaTropa* entrada = DarEntradaCola(numero)) {
        entrada->valor1 = valor1;
        entrada->valor2 = valor2;
    }
}

TEntradaColaTropa* CTropa::DarEntradaCola(int32_t numero) const {
    auto* nodo = NodoCola(numero);
    return nodo ? nodo->elemento : nullptr;
}

void CTropa::IniciarRecorridoCola(CIteradorLista<TEntradaColaTropa*>* iterador) {
    (void)iterador->Init(&cola);
}

// Hands the entries over from the front, keeping their order, and always leaves the queue empty.
// Without a structure the entries are simply discarded.
void CTropa::EntregarColaEntrenamiento(CEstructuraEntrenamiento* estructura) {
    int32_t k = 0;
    while (auto* nodo = cola.DarCabeza()) {
        TEntradaColaTropa* entrada = nodo->elemento;
        if (estructura && entrada->tipo) {
            (void)estructura->EncolarEntrenamiento(entrada->tipo, nullptr);
            // The group number repeats the entry's old place in the troop's queue, since k also
            // advances over entries that were skipped: the third entry gets base + 2.
            estructura->PonerGrupoEntrada(kBaseNumeroColaTropa + k, entrada->valor1,
                                          entrada->valor2 != 0);
        }
        delete entrada;
        cola.QuitarNodo(nodo);
        k++;
    }
}

void CTropa::VaciarColaEntrenamiento() {
    while (auto* nodo = cola.DarCabeza()) {
        delete nodo->elemento;
        cola.QuitarNodo(nodo);
    }
}

// Saves or loads the queue as a count followed by its entries. Returns 0 on success and stops at
// the first entry that fails.
int CTropa::SerializarColaEntrenamiento(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    int32_t numero = cola.DarNumElementos();
    // A queue never holds more than its seven entries: a larger count is no queue of a troop.
    if (archivo->SerializarEntero32(&numero) != 0 || numero < 0 ||
        numero > kMaxEntradasColaTropa) {
        return 1;
    }
    // The old entries are dropped only once the count has proved valid, so a bad count leaves the
    // queue untouched.
    if (cargando) {
        VaciarColaEntrenamiento();
    }
    int resultado = 0;
    const auto* nodo = cola.DarCabeza();
    for (int32_t i = 0; i < numero && resultado == 0; i++) {
        // When saving, the count came from this same queue, so the node is not null while i is
        // below it. When loading, the entry starts blank and is filled from the archive.
        TEntradaColaTropa entrada = cargando ? TEntradaColaTropa{} : *nodo->elemento;
        resultado = PasarEntradaCola(archivo, contexto, &entrada);
        if (!cargando) {
            nodo = nodo->siguiente;
        } else if (resultado == 0) {
            resultado = AnyadirEntradaCola(entrada);
        }
    }
    return resultado;
}

// Each link may be null, so without a world, game mode or interface nothing is refreshed.
void CTropa::RefrescarSiSeleccionada() const {
    CMundo* mundo = DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    if (EstaSeleccionada() && interfaz) {
        interfaz->RefrescarSeleccion();
    }
}
