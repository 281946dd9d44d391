/*
 * Blinds a target troop after a prayer of fixed length. Once the base action reaches step 1,
 * Lanzar stops and turns the troop, waits for it to be still, prays while the activation count
 * runs down, and applies the ability to the target. Losing the target at any of these steps
 * finishes the action without effect.
 */
#include "combat/actions/AccionCegarTropa.h"

#include <cmath>

#include "combat/ComportamientoTropa.h"
#include "combat/actions/ConsultasAccion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/NombresInternos.h"

CAccionCegarTropa::~CAccionCegarTropa() { CAccionCegarTropa::End(); }

int CAccionCegarTropa::Iniciar(CTropa* tropa, CTropa* objetivo, const char* nombre) {
    const int resultado = IniciarContraTropa(tropa, objetivo, nombre);
    if (resultado != 0) {
        return resultado;
    }
    if (!DarObjetivo()) {
        return 1;
    }
    nCuentaActivacion = pDefHabilidad->tiempoActivacion;
    PonerEnCurso();
    nPaso = 0;
    nTipo = ACCION_CEGAR_TROPA;
    OrdenAtaqueObjetivo();
    return 0;
}

void CAccionCegarTropa::End() {
    // Step 3 is the prayer, so an action cut short there halts the troop.
    if (bInicializada && pTropa && nPaso == 3) {
        (void)pTropa->DarControl().Parar();
    }
    CAccionHabilidad::End();
}

// Step 1: stopped and turned to the target, paid for when the target is still in range.
bool CAccionCegarTropa::Preparar(const CTropa* objetivo) {
    (void)pTropa->DarControl().Parar();
    CComportamientoTropa* comportamiento = pTropa->DarComportamiento();
    if (comportamiento) {
        comportamiento->DejarDeAtacar(false);
    }
    const float rango = pDefHabilidad->rangoMaximo;
    // Exactly at the maximum range still counts as inside: with range 10, 100 > 100 is false.
    // Outside, no mana is spent and the true returned below ends the action.
    const bool fuera = Distancia2(objetivo) > rango * rango;
    if (!fuera) {
        GastarManaPuntualTropa();
    }
    nPaso = 2;
    const TDefUnidad* tipo = pTropa->DarDefUnidad();
    // Troops with this base type also stop protecting, besides having stopped attacking.
    if (comportamiento && tipo && tipo->base == NombreInterno("MEDICO")) {
        comportamiento->DejarDeProteger();
    }
    const TVector2D desde = pTropa->DarPosicion2D();
    const TVector2D hacia = objetivo->DarPosicion2D();
    (void)pTropa->DarControl().Girar(std::atan2(hacia.z - desde.z, hacia.x - desde.x));
    return fuera;
}

bool CAccionCegarTropa::Lanzar() {
    CTropa* objetivo = DarObjetivo();
    if (!objetivo) {
        return true;
    }
    switch (nPaso) {
    case 1: return Preparar(objetivo);
    case 2:
        // The prayer starts only once the turn ordered by Preparar is over.
        if (ControlQuieto(pTropa)) {
            pTropa->RezarUnidades();
            nPaso = 3;
        }
        return false;
    case 3: nPaso = Descontar(&nCuentaActivacion) ? 4 : 3; return false;
    default: {
        const TDefUnidad* tipo = objetivo->DarDefUnidad();
        // A target without a type definition is blinded as well; only the type flag exempts it,
        // and the mana has been spent by then.
        if (!tipo || (tipo->flags & FLAG_NO_CEGUERA) == 0) {
            objetivo->ActivarHabilidad(pDefHabilidad, nullptr);
        }
        ReposarUnidades();
        return true;
    }
    }
}

int CAccionCegarTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarHabilidad(archivo, contexto, [this](CArchivo* a, int* resultado) {
        SerializarCampo32(a, resultado, &nCuentaActivacion);
    });
}
