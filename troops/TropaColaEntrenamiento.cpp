// The training queue a troop reduced to its centurion carries into a training
// structure.
#include <new>

#include "defs/Definiciones.h"
#include "structures/EstructuraEntrenamiento.h"
#include "structures/Pueblo.h"
#include "troops/RestriccionesCivilizacion.h"
#include "troops/Tropa.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/TablaEntes.h"

bool CTropa::PuedeEntrenar() const {
    return idCenturion != -1 && numUnidadesFormacion == 1 && !Restringido(ORDEN_ENTRENAR_TROPAS);
}

// Both checks ask for the lone centurion: a full troop that keeps its centurion
// trains nothing.
bool CTropa::PuedeEntrenarTipo(const char* nombre) const {
    if (idCenturion == -1 || numUnidadesFormacion != 1 || numEspeciales != 1) {
        return false;
    }
    return !Restringido(ORDEN_ENTRENAR_TROPAS, nombre ? BuscarDefUnidad(nombre) : nullptr);
}

bool CTropa::PuedeEncolarEntrenamiento(const char* nombre) const {
    return PuedeEntrenarTipo(nombre) && cola.DarNumElementos() < kMaxEntradasColaTropa;
}

void CTropa::EncolarEntrenamiento(const char* nombre) {
    if (!PuedeEncolarEntrenamiento(nombre)) {
        return;
    }
    auto* entrada = new (std::nothrow) TEntradaColaTropa;
    if (!entrada) {
        return;
    }
    entrada->tipo = DarNombreTipoUnidad(nombre);
    if (!cola.Anyadir(entrada)) {
        delete entrada;
        return;
    }
    RefrescarSiSeleccionada();
    ReordenarEnPueblo();
}

void CTropa::ReordenarEnPueblo() {
    CMundo* mundo = DarMundo();
    CEnte* ente = mundo && idEstructuraEntrada != -1
                      ? mundo->DarTablaEntes().BuscarHandle(idEstructuraEntrada)
                      : nullptr;
    auto* pueblo = dynamic_cast<CPueblo*>(ente);
    if (!pueblo || !pueblo->EstaEsperando(DarHandle())) {
        return;
    }
    pueblo->QuitarEspera(DarHandle());
    pueblo->AnyadirEsperaPrioridad(this);
}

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
        delete nodo->elemento;
        cola.QuitarNodo(nodo);
    }
    RefrescarSiSeleccionada();
}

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

void CTropa::EntregarColaEntrenamiento(CEstructuraEntrenamiento* estructura) {
    int32_t k = 0;
    while (auto* nodo = cola.DarCabeza()) {
        TEntradaColaTropa* entrada = nodo->elemento;
        if (estructura && entrada->tipo) {
            (void)estructura->EncolarEntrenamiento(entrada->tipo, nullptr);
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

void CTropa::RefrescarSiSeleccionada() const {
    CMundo* mundo = DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    if (EstaSeleccionada() && interfaz) {
        interfaz->RefrescarSeleccion();
    }
}
