#include "movement/Proyectil.h"

#include "world/Mundo.h"

namespace {

void QuitarId(CLista<int32_t>* lista, int32_t id) {
    lista->QuitarNodo(lista->Buscar(id));
}

}  // namespace

int CProyectil::Init(CMundo* nuevoMundo, const TDefProyectil* nuevaDefinicion,
                     int32_t nuevoTirador) {
    definicion = nuevaDefinicion;
    idTirador = nuevoTirador;
    CTablaIds<CProyectil>& indice = nuevoMundo->DarIndiceProyectiles();
    int32_t nuevoId = indice.DarSiguienteId();
    if (indice.Insertar(nuevoId, this) != 0) {
        return 1;
    }
    id = nuevoId;
    mundo = nuevoMundo;
    return 0;
}

void CProyectil::Eliminar() {
    if (!mundo) {
        return;
    }
    mundo->DarIndiceProyectiles().Quitar(id);
    QuitarId(&mundo->DarProyectilesVolando(), id);
    QuitarId(&mundo->DarProyectilesReposo(), id);
    mundo = nullptr;
}

void DestruirProyectil(CProyectil* proyectil) {
    if (proyectil) {
        proyectil->Eliminar();
        delete proyectil;
    }
}
