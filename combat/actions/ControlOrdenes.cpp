/*
 * Keeps the single current action of a controller and carries it through saves. The controller
 * owns pAccion: replacing it through PonerAccion, ending or destroying the controller deletes it.
 * A load rebuilds the action from its saved type number and then lets it read its own record.
 */
#include "combat/actions/ControlOrdenes.h"

#include <new>

#include "base/Archivo.h"
#include "combat/ControlUnidad.h"
#include "combat/actions/Accion.h"
#include "combat/actions/FabricaAcciones.h"

// A controller whose load failed was never initialised, yet holds the half-read action.
CControlOrdenes::~CControlOrdenes() {
    // In a destructor the call could not reach a derived End in any case, so a derived class with
    // more to release must do it in its own destructor.
    CControlOrdenes::End();
    BorrarAccion();
}

int CControlOrdenes::Init() {
    End();
    nTicks = 0;
    bInicializado = true;
    bActivo = true;
    pAccion = nullptr;
    nEstado = ESTADO_CONTROL_QUIETO;
    nSubestado = SUBESTADO_QUIETO;
    return 0;
}

void CControlOrdenes::End() {
    if (bInicializado) {
        BorrarAccion();
        bInicializado = false;
    }
}

void CControlOrdenes::Actualizar() { nTicks = SiguienteTick(nTicks); }

void CControlOrdenes::PonerAccion(CAccion* nueva) {
    // Without this test, setting the current action again would delete it and keep a dangling
    // pointer.
    if (nueva == pAccion) {
        return;
    }
    delete pAccion;
    pAccion = nueva;
}

int CControlOrdenes::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueSiOk(archivo, 0);
    SerializarCampo32(archivo, &resultado, &nTicks);
    SerializarCampo32(archivo, &resultado, &nEstado);
    SerializarCampo32(archivo, &resultado, &nSubestado);
    SerializarCampoBool(archivo, &resultado, &bActivo);
    if (resultado == 0) {
        resultado = SerializarAccion(archivo, contexto);
    }
    resultado = SaltarBloqueSiOk(archivo, resultado);
    // Set only after a complete load, so that a later End deletes the loaded action.
    if (resultado == 0 && !archivo->Escribiendo()) {
        bInicializado = true;
    }
    return resultado;
}

// The presence byte, then the type and the action's own record.
int CControlOrdenes::SerializarAccion(CArchivo* archivo, CContextoSerializacion* contexto) {
    bool presente = pAccion != nullptr;
    int32_t tipo = pAccion ? pAccion->DarTipo() : 0;
    int resultado = 0;
    SerializarCampoBool(archivo, &resultado, &presente);
    if (resultado != 0 || !presente) {
        // A record without an action also clears whatever the controller held before the load.
        if (resultado == 0 && !archivo->Escribiendo()) {
            BorrarAccion();
        }
        return resultado;
    }
    SerializarCampo32(archivo, &resultado, &tipo);
    if (resultado == 0 && !archivo->Escribiendo()) {
        // The half-read action stays current so that End frees it; a caller abandons the load.
        PonerAccion(CrearAccion(tipo));
        resultado = pAccion ? 0 : 1;
    }
    // pAccion cannot be null here: when writing, presente was true, and when reading, a failed
    // creation has set resultado to 1.
    return resultado != 0 ? resultado : pAccion->Serializar(archivo, contexto);
}

CControlOrdenes* CrearControlOrdenes(int32_t tipo) {
    switch (tipo) {
    case kTipoControlOrdenes:
        return new (std::nothrow) CControlOrdenes;
    case kTipoControlUnidad:
        return new (std::nothrow) CControlUnidad;
    default:
        return nullptr;
    }
}
