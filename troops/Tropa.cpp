#include "troops/Tropa.h"

#include <cstring>

#include "map/MapaLogico.h"
#include "movement/Proyectil.h"
#include "troops/Unidad.h"

CTropa::~CTropa() {
    while (CLista<CUnidad*>::TNodo* nodo = unidades.DarCabeza()) {
        delete nodo->elemento;
        unidades.QuitarNodo(nodo);
    }
    DestruirProyectil(proyectil);
}

bool CTropa::AnyadirUnidad(CUnidad* unidad) {
    if (!unidades.Anyadir(unidad)) {
        return false;
    }
    unidad->PonerTropa(this);
    return true;
}

void CTropa::QuitarUnidad(CUnidad* unidad) {
    unidades.QuitarNodo(unidades.Buscar(unidad));
    if (unidad->DarTropa() == this) {
        unidad->PonerTropa(nullptr);
    }
}

void CTropa::SustituirObjetivo(int32_t viejo, const int32_t* nuevos) {
    if (nuevos && idObjetivo == viejo) {
        idObjetivo = nuevos[0];
    }
}

bool CTropa::PerteneceAGrupo(const char* nombre) const {
    return grupo && nombre && std::strcmp(grupo, nombre) == 0;
}

void CTropa::ActualizarObstaculosCercanos() {
    obstaculosCercanos.Vaciar();
    if (DarMapa()) {
        DarMapa()->BuscarObstaculosCerca(DarPosicion2D(), &obstaculosCercanos);
    }
}
