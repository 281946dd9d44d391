#include "troops/Unidad.h"

#include "defs/DefUnidad.h"
#include "troops/Tropa.h"

void CUnidad::Retirar() {
    if (tropa) {
        tropa->QuitarUnidad(this);
    }
    SalirDeTabla();
}

bool CUnidad::EsEspecial() const {
    return definicion && definicion->tipoEspecial != -1;
}

bool CUnidad::EsEsquivable() const {
    return definicion && (definicion->flags & FLAG_ESQUIVABLE) != 0;
}
