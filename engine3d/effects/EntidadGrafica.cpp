/*
 * Keeps the life flags of a drawn entity and passes its registration on to its list, if it has
 * one.
 */
#include "engine3d/effects/EntidadGrafica.h"

#include "engine3d/effects/ListaEfectos.h"

void CEntidadGrafica::Activar(bool activar) {
    if (activar) {
        activo = true;
        parando = false;
    } else {
        parando = true;
    }
}

int32_t CEntidadGrafica::Init(CListaEfectos* nuevaLista) {
    // Virtual, so a derived Reset runs too; it must precede the flags because it clears iniciada.
    Reset();
    activo = true;
    iniciada = true;
    parando = false;
    vista = true;
    mostrada = true;
    lista = nuevaLista;
    pasada = 0;
    interpolada = false;
    return 0;
}

void CEntidadGrafica::Registrar() {
    if (lista) {
        idRegistro = lista->Registrar(this);
    }
}

void CEntidadGrafica::Desregistrar() {
    if (lista) {
        lista->Desregistrar(idRegistro);
    }
}
