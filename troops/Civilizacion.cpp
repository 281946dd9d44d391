#include "troops/Civilizacion.h"

#include <cstring>

#include "base/Texto.h"
#include "troops/Tropa.h"

CCivilizacion::~CCivilizacion() {
    while (CLista<CTropa*>::TNodo* nodo = tropas.DarCabeza()) {
        delete nodo->elemento;
        tropas.QuitarNodo(nodo);
    }
}

void CCivilizacion::Actualizar() {
    for (CIteradorLista<CTropa*> it(&tropas); !it.Terminado(); it.Siguiente()) {
        it.DarElemento()->Actualizar();
    }
}

bool CCivilizacion::AnyadirTropa(CTropa* tropa) {
    if (!tropas.Anyadir(tropa)) {
        return false;
    }
    tropa->PonerCivilizacion(this);
    return true;
}

void CCivilizacion::PonerNombre(const char* nuevo) {
    std::strncpy(nombre, nuevo ? nuevo : "", kLongitudNombreCivilizacion - 1);
    AAnchoN(nombreAncho, nombre, kLongitudNombreAnchoCivilizacion);
}
