/*
 * Steals mana from a target troop after a countdown of prayer. Lanzar drives it by nPaso: step 1
 * sets the soldiers aside and starts the prayer, step 2 counts down, step 3 takes the mana and
 * brings the soldiers back. End undoes whatever is still open, both the mark on the target and the
 * soldiers set aside, so an action cut short leaves neither behind.
 */
#include "combat/actions/AccionRezarRobar.h"

#include <algorithm>

#include "defs/DefHabilidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "troops/CerebroTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"

CAccionRezarRobar::~CAccionRezarRobar() { CAccionRezarRobar::End(); }

int CAccionRezarRobar::Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre) {
    const int resultado = IniciarContraTropa(tropa, objetivo, nombre);
    // Cleared before the result is looked at, so End after a failed start takes nothing off a
    // target's count.
    bContado = 0;
    if (resultado != 0) {
        return resultado;
    }
    if (!DarObjetivo()) {
        return 1;
    }
    nTipo = ACCION_REZAR_ROBAR;
    nCuentaActivacion = pDefHabilidad->tiempoActivacion;
    const float rango = pDefHabilidad->rangoMaximo;
    nPaso = Distancia2(objetivo) < rango * rango ? 1 : 0;
    PonerEnCurso();
    if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
        cerebro->QuitarFlagOrden();
    }
    OrdenAtaqueObjetivo();
    return 0;
}

void CAccionRezarRobar::End() {
    if (bInicializada && pTropa) {
        CTropa* objetivo = DarObjetivo();
        // bContado pairs each +1 from Rezar with a single -1, however often End runs. A target
        // that is gone has no count left to correct.
        if (bContado && objetivo) {
            objetivo->SumarRobosMana(-1);
            bContado = 0;
        }
        if (pTropa->DarUnidadesApartadas().DarNumElementos() > 0) {
            pTropa->ReincorporarTodas();
        }
    }
    CAccionHabilidad::End();
}

void CAccionRezarRobar::Rezar(CTropa* objetivo) {
    GastarManaPuntualTropa();
    for (auto* nodo = pTropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        if (unidad && unidad->DarVida() > 0) {
            (void)pTropa->ApartarUnidad(unidad);
            if (CCuerpoUnidad* cuerpo = unidad->DarCuerpo()) {
                cuerpo->Rezar();
            }
        }
    }
    if (!bContado && objetivo) {
        objetivo->SumarRobosMana(1);
        bContado = 1;
    }
    nPaso = 2;
}

void CAccionRezarRobar::Robar(CTropa* objetivo) {
    if (objetivo) {
        // The theft is worked out from the target's full maximum, not its present mana, so it can
        // exceed what is there: 30 taken from 20 leaves 0.
        const int32_t robo = pDefHabilidad->roboMana.Calcular(
            static_cast<float>(objetivo->DarManaMaximoCompleto()));
        objetivo->PonerMana(std::max(0, objetivo->DarMana() - robo));
    }
    ReposarUnidades();
    pTropa->ReincorporarTodas();
}

bool CAccionRezarRobar::Lanzar() {
    CTropa* objetivo = DarObjetivo();
    switch (nPaso) {
    case 1: Rezar(objetivo); return !objetivo;
    case 2:
        if (nCuentaActivacion > 0) {
            nCuentaActivacion--;
        }
        // With an activation time of 3, three calls bring the count to 2, 1 and 0; the third sets
        // step 3, and the call after it does the theft. Losing the target during the prayer
        // finishes the action without one.
        nPaso = nCuentaActivacion == 0 ? 3 : 2;
        return !objetivo;
    default: Robar(objetivo); return true;
    }
}

int CAccionRezarRobar::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarHabilidad(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &nCuentaActivacion);
        SerializarCampo32(a, resultado, &bContado);
    });
}
