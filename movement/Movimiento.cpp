/*
 * Keeps the state common to movements and hands each tick to the handler of the current state.
 * Init starts a use and End closes it, both hinging on bIniciado, while PonerMuralla is virtual so
 * that a derived class can react to leaving a wall section. Loading fills the fields without Init
 * and marks the object started itself.
 */
#include "movement/Movimiento.h"

#include <initializer_list>
#include <new>

#include "base/Archivo.h"
#include "map/Muralla.h"
#include "movement/MovimientoCritterVolador.h"
#include "movement/MovimientoTropa.h"
#include "world/ContextoSerializacion.h"

CMovimiento::~CMovimiento() { CMovimiento::End(); }

int CMovimiento::Init() {
    // Must come before the fields are cleared: End leaves the section through PonerMuralla while
    // pMuralla still names it.
    End();
    bIniciado = 1;
    bOrientar = 1;
    bPausado = 0;
    bGiroNegativo = 0;
    nTicks = 0;
    nEstado = MOVIMIENTO_PARADO;
    fVelocidadGiro = 0.0f;
    fVelocidad = 0.0f;
    vPuntoObjetivo = TVector2D();
    fOrientacionObjetivo = 0.0f;
    pMuralla = nullptr;
    return 0;
}

void CMovimiento::End() {
    if (bIniciado == 0) {
        return;
    }
    PonerMuralla(nullptr);
    bIniciado = 0;
}

void CMovimiento::Actualizar() {
    if (bPausado == 0) {
        // A state outside the five runs no handler, yet the tick still counts.
        switch (nEstado) {
            case MOVIMIENTO_PARADO:
                ActualizarParado();
                break;
            case MOVIMIENTO_AVANZANDO:
                ActualizarAvance();
                break;
            case MOVIMIENTO_GIRANDO:
                ActualizarGiro();
                break;
            case MOVIMIENTO_ESTADO3:
                ActualizarEstado3();
                break;
            case MOVIMIENTO_ESTADO4:
                ActualizarEstado4();
                break;
            default:
                break;
        }
    }
    nTicks++;
}

int CMovimiento::DarIdMuralla() const { return pMuralla ? pMuralla->id : -1; }

int CMovimiento::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk(archivo, nullptr, &resultado, &bPausado);
    SerializarSiOk(archivo, nullptr, &resultado, &bOrientar);
    SerializarSiOk(archivo, nullptr, &resultado, &bGiroNegativo);
    SerializarSiOk32(archivo, contexto, &resultado, &nTicks);
    SerializarSiOk32(archivo, contexto, &resultado, &nEstado);
    SerializarFinitosSiOk(archivo, &resultado,
                          {&fOrientacionObjetivo, &fVelocidadGiro, &fVelocidad,
                           &vPuntoObjetivo.x, &vPuntoObjetivo.z});
    SerializarRefMuralla(archivo, contexto, &resultado, &pMuralla, contexto->DarMundo());
    // The steps above share resultado, so one test here covers them all.
    if (resultado != 0) {
        return resultado;
    }
    // A loaded movement has skipped Init; without this mark End would return at once and not leave
    // the wall section.
    if (!archivo->Escribiendo()) {
        bIniciado = 1;
    }
    return SaltarBloqueArchivo(archivo);
}

CMovimiento* CrearMovimiento(int32_t tipo) {
    // The soldier and projectile classes are made by their owners' own factories.
    if (tipo == TIPO_MOVIMIENTO_TROPA) {
        return new (std::nothrow) CMovimientoTropa;
    }
    if (tipo == TIPO_MOVIMIENTO_CRITTER) {
        return new (std::nothrow) CMovimientoCritterVolador;
    }
    return nullptr;
}
