#pragma once
// The benchmarks' troops: a troop of a unit type joined to its civilization, with its soldiers.
#include "base/GestorMemoria.h"
#include "base/Vector3.h"
#include "defs/DefFormacion.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

// A formation `columnas` soldiers wide in every row, its spacings across and along; false when
// its width function cannot be allocated.
inline bool PonerColumnasBanco(CDefFormacion* formacion, float columnas, float amplitudC,
                               float amplitudF) {
    formacion->funcion = static_cast<float*>(Reservar(2 * sizeof(float)));
    if (!formacion->funcion) {
        return false;
    }
    formacion->funcion[0] = static_cast<float>(OPERACION_CONST);
    formacion->funcion[1] = columnas;
    formacion->longitudFuncion = 2;
    formacion->amplitudC = amplitudC;
    formacion->amplitudF = amplitudF;
    return true;
}

// The troop with that many soldiers of its type at the point; null when the troop or a soldier
// cannot be made (a troop already in its civilization is the civilization's to free).
inline CTropa* CrearTropaBanco(CMundo* mundo, CCivilizacion* civilizacion, const char* tipo,
                               const TVector3& punto, int unidades) {
    auto* tropa = new CTropa;
    if (tropa->Init(0.0f, tipo, punto, &mundo->DarMapa(), mundo) != 0 ||
        !civilizacion->AnyadirTropa(tropa)) {
        delete tropa;
        return nullptr;
    }
    for (int j = 0; j < unidades; j++) {
        auto* unidad = new CUnidad;
        if (unidad->Init(tipo, punto, 0.0f, mundo) != 0 || !tropa->AnyadirUnidad(unidad)) {
            delete unidad;
            return nullptr;
        }
    }
    return tropa;
}

// The same troop in the formation's rows, seen by every side.
inline CTropa* CrearTropaFormadaBanco(CMundo* mundo, CCivilizacion* civilizacion, const char* tipo,
                                      const TVector3& punto, int unidades,
                                      const CDefFormacion* formacion) {
    CTropa* tropa = CrearTropaBanco(mundo, civilizacion, tipo, punto, unidades);
    if (!tropa) {
        return nullptr;
    }
    for (int j = 0; j < unidades; j++) {
        tropa->DarUnidad(j)->PonerMascaraVisibilidad(0xFFFF);
    }
    tropa->PonerDefFormacion(formacion);
    tropa->CrearFilas(formacion);
    tropa->AsignarPuestos();
    tropa->PonerMascaraVisibilidad(0xFFFF);
    return tropa;
}
