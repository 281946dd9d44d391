/*
 * Holds what orders have in common: the cycle of start, tick and end, and the save of the shared
 * fields. A start ends what ran before, resets the fields through Init and only then sets the
 * owner, a soldier or a troop. Saving and loading go through the same calls, which pass one error
 * word along; after the first failure the remaining fields are left alone.
 */
#include "combat/actions/Accion.h"

#include <cmath>

#include "base/Archivo.h"
#include "base/Geometria.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

// Headings of 3.14 and -3.14 differ by 6.28, which normalises to about -0.003, so they count as
// the same heading.
bool DifiereOrientacion(float orientacion, float objetivo) {
    float diferencia = orientacion - objetivo;
    NormalizarAnguloPi(&diferencia);
    return std::fabs(diferencia) > kToleranciaGiro;
}

CAccion::~CAccion() { CAccion::End(); }

int CAccion::Init() {
    // End is virtual and runs before the owner is cleared, so a kind that undoes something on its
    // troop or soldier can still reach it.
    End();
    bInicializada = true;
    pUnidad = nullptr;
    pTropa = nullptr;
    nPaso = nTicks = nTipo = 0;
    bOrdenAutomaticaAlAcabar = bActualizando = bHabilidad = false;
    nFlags = FLAG_ACCION_INTERRUMPIBLE | FLAG_ACCION_CEDE_AL_ATAQUE;
    return 0;
}

void CAccion::End() { bInicializada = false; }

bool CAccion::Actualizar() {
    nTicks = SiguienteTick(nTicks);
    return false;
}

int CAccion::IniciarEnUnidad(CUnidad* unidad) {
    End();
    const int resultado = Init();
    if (resultado == 0) {
        // Set after Init, which clears both owners.
        pUnidad = unidad;
    } else {
        End();
    }
    return resultado;
}

int CAccion::IniciarEnTropa(CTropa* tropa) {
    End();
    const int resultado = Init();
    if (resultado == 0) {
        pTropa = tropa;
    } else {
        End();
    }
    return resultado;
}

int CAccion::IniciarEnTropa(CTropa* tropa, const CEnte* objetivo) {
    if (!objetivo) {
        End();
        return 1;
    }
    return IniciarEnTropa(tropa);
}

int CAccion::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueSiOk(archivo, 0);
    // The order of these calls is the layout of the save; changing it breaks existing saves.
    SerializarCampoBool(archivo, &resultado, &bOrdenAutomaticaAlAcabar);
    SerializarCampoBool(archivo, &resultado, &bActualizando);
    SerializarCampo32(archivo, &resultado, &nPaso);
    SerializarCampo32(archivo, &resultado, &nTicks);
    SerializarCampo32(archivo, &resultado, &nTipo);
    SerializarCampoBool(archivo, &resultado, &bHabilidad);
    SerializarCampo32(archivo, &resultado, &nFlags);
    SerializarRefTropa(archivo, contexto, &resultado, &pTropa, contexto->DarMundo());
    SerializarRefUnidad(archivo, contexto, &resultado, &pUnidad, contexto->DarMundo());
    resultado = SaltarBloqueSiOk(archivo, resultado);
    // Only a load marks the action as started; a write leaves the flag as it was.
    if (resultado == 0 && !archivo->Escribiendo()) {
        bInicializada = true;
    }
    return resultado;
}

void SerializarCampoBool(CArchivo* archivo, int* resultado, bool* valor) {
    if (*resultado == 0 && archivo->SerializarBool(valor) != 0) {
        *resultado = 1;
    }
}

void SerializarCampo32(CArchivo* archivo, int* resultado, void* valor) {
    if (*resultado == 0 && archivo->SerializarEntero32(valor) != 0) {
        *resultado = 1;
    }
}

void SerializarCampoPunto(CArchivo* archivo, int* resultado, TVector2D* punto) {
    SerializarCampo32(archivo, resultado, &punto->x);
    SerializarCampo32(archivo, resultado, &punto->z);
}

int SaltarBloqueSiOk(CArchivo* archivo, int resultado) {
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}
