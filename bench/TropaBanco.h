#pragma once
// The benchmarks' troops: a troop of a unit type joined to its civilization, with its soldiers,
// and the sword fighters' definitions made in code.
#include <cstdio>

#include "base/GestorMemoria.h"
#include "base/Vector3.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/LecturaDefiniciones.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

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

// The definitions of a headless fight made in code, freed with it: a derived class makes the
// soldier type from NuevoSoldado and the formation from FormarEspada, adding its own fields.
class CDefinicionesEspadaBanco {
public:
    CDefinicionesEspadaBanco() = default;
    ~CDefinicionesEspadaBanco() {
        Liberar(formacion.funcion);
        formacion.funcion = nullptr;
        LiberarDefiniciones();
    }
    CDefinicionesEspadaBanco(const CDefinicionesEspadaBanco&) = delete;
    CDefinicionesEspadaBanco& operator=(const CDefinicionesEspadaBanco&) = delete;

    bool Listo() const { return listo; }
    const CDefFormacion* DarFormacion() const { return &formacion; }

protected:
    // The light infantry type "SOLDADO" of 100 hit points, not listed yet; null without memory.
    static TDefUnidad* NuevoSoldado() {
        auto* tipo = CrearDefinicion<TDefUnidad>();
        if (tipo) {
            std::snprintf(tipo->tipo, sizeof(tipo->tipo), "SOLDADO");
            tipo->base = InternarNombre("INFANTERIA_LIGERA");
            tipo->vida = 100;
        }
        return tipo;
    }
    // A sword (reach 1.5, a stroke a second) in a formation `columnas` wide at a pace's spacing
    // that moves; false when the formation's width function cannot be allocated.
    bool FormarEspada(float columnas) {
        espada.tipo = TIPO_CC;
        espada.tipologiaDanyo = TIPOLOGIA_CUERPO_A_CUERPO;
        espada.rangoMax = 1.5f;
        // As the reader holds a rate: ticks between strokes, and its inverse per tick.
        espada.periodo = kTicksPorSegundoRitmo;
        espada.ritmo = 1.0f / espada.periodo;
        if (!PonerColumnasBanco(&formacion, columnas, 1.0f, 1.0f)) {
            return false;
        }
        formacion.velocidad = 1.0f;
        formacion.flags = FLAG_MOVIBLE;
        formacion.armaCuerpoCuerpo = &espada;
        return true;
    }

    TDefArma espada;
    CDefFormacion formacion;
    bool listo = false;
};

// The "SOLDADO" type alone, listed, with swords in a formation `columnas` wide; a vision radius
// above 0 replaces the type's own.
class CDefinicionesSoldadoBanco : public CDefinicionesEspadaBanco {
public:
    explicit CDefinicionesSoldadoBanco(float columnas = 4.0f, int32_t radioVision = 0) {
        listo = ReiniciarDefiniciones() == 0 && Tipo(radioVision) && FormarEspada(columnas);
    }

private:
    static bool Tipo(int32_t radioVision) {
        TDefUnidad* tipo = NuevoSoldado();
        if (tipo && radioVision > 0) {
            tipo->radioVision = radioVision;
        }
        return tipo && DarListaDefUnidades()->Anyadir(tipo) != nullptr;
    }
};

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
