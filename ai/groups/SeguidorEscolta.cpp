#include "ai/groups/SeguidorEscolta.h"

#include <algorithm>

#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/ColocacionEscolta.h"
#include "ai/groups/GrupoEscolta.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "movement/MovimientoTropa.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

namespace {

// A guard this close (squared) to its destination stands on it.
constexpr float kLlegada2 = 0.0001f;

bool EstaOciosa(const CTropa& tropa) {
    const CControlTropa& control = tropa.DarControl();
    return control.DarEstado() == ESTADO_QUIETO && control.DarSubestado() == SUBESTADO_QUIETO &&
           !control.DarAccion();
}

TVector2D Destino(const TGuardiaEscolta& guardia) {
    return CrearVector2D(guardia.destino[0], guardia.destino[1]);
}

bool EnDestino(const CTropa& tropa, const TGuardiaEscolta& guardia) {
    return DistanciaPlano2(tropa.DarPosicion2D(), Destino(guardia)) <= kLlegada2;
}

void QuitarFlags(CMovimientoTropa* movimiento, uint32_t flags) {
    if (movimiento) {
        movimiento->PonerFlags(movimiento->DarFlags() & ~flags);
    }
}

}  // namespace

int CSeguidorEscolta::Init(CGrupoEscolta* nuevoGrupo, CColocacionEscolta* nuevaColocacion) {
    End();
    estado = ST_SEGUIDOR_INACTIVO;
    grupo = nullptr;
    colocacion = nullptr;
    if (!nuevoGrupo || !nuevaColocacion) {
        return 1;
    }
    grupo = nuevoGrupo;
    colocacion = nuevaColocacion;
    activo = true;
    return 0;
}

void CSeguidorEscolta::Enviar(TGuardiaEscolta* guardia, CTropa* tropa) {
    const TPuestoEscolta* puesto = colocacion->DarPuesto(guardia->lado, guardia->anillo);
    if (!puesto || puesto->idGuardia != guardia->idTropa) {
        return;
    }
    guardia->destino[0] = puesto->posicion.x;
    guardia->destino[1] = puesto->posicion.z;
    (void)OrdenarMoverTropa(tropa, puesto->posicion, rumbo, true);
}

void CSeguidorEscolta::Iniciar(float nuevoRumbo) {
    if (!activo) {
        return;
    }
    rumbo = nuevoRumbo;
    for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
        TGuardiaEscolta* guardia = grupo->DarGuardia(i);
        CTropa* tropa = grupo->DarTropa(*guardia);
        if (guardia->colocado && tropa) {
            Enviar(guardia, tropa);
        }
    }
    estado = ST_SEGUIDOR_POSICIONANDOSE;
}

void CSeguidorEscolta::Parar() {
    if (!activo) {
        return;
    }
    if (CTropa* escoltado = grupo->DarEscoltado()) {
        (void)escoltado->DarControl().Parar();
        CCerebroTropa* cerebro = escoltado->DarCerebro();
        if (cerebro && !cerebro->EstaDetenido()) {
            (void)cerebro->Detener();
        }
    }
    for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = grupo->DarGuardia(i);
        CTropa* tropa = grupo->DarTropa(*guardia);
        if (guardia->colocado && tropa) {
            (void)tropa->DarControl().Parar();
        }
    }
    estado = ST_SEGUIDOR_INACTIVO;
}

void CSeguidorEscolta::Actualizar() {
    if (!activo || estado != ST_SEGUIDOR_POSICIONANDOSE) {
        return;
    }
    if (HanLlegado()) {
        Arrancar();
    } else {
        Reintentar();
    }
}

bool CSeguidorEscolta::HanLlegado() const {
    for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
        const TGuardiaEscolta* guardia = grupo->DarGuardia(i);
        const CTropa* tropa = grupo->DarTropa(*guardia);
        if (!tropa || !EstaOciosa(*tropa) || !EnDestino(*tropa, *guardia)) {
            return false;
        }
    }
    return true;
}

// Every guard on its slot: the escorted troop goes on and the guards march at its speed.
void CSeguidorEscolta::Arrancar() {
    estado = ST_SEGUIDOR_SIGUIENDO_ESCOLTA;
    CTropa* escoltado = grupo->DarEscoltado();
    CMovimientoTropa* movimiento = escoltado ? escoltado->DarMovimiento() : nullptr;
    if (!movimiento) {
        return;
    }
    if (CCerebroTropa* cerebro = escoltado->DarCerebro()) {
        (void)cerebro->Reanudar();
    }
    QuitarFlags(movimiento, FLAG_MOVIMIENTO_CAMINO_PLANIFICADO);
    const float velocidad = movimiento->DarVelocidad();
    float ancho = escoltado->DarAnchoFormacion();
    for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
        TGuardiaEscolta* guardia = grupo->DarGuardia(i);
        CTropa* tropa = grupo->DarTropa(*guardia);
        if (!tropa || !tropa->DarMovimiento()) {
            continue;
        }
        tropa->DarControl().ForzarVelocidad(true, velocidad);
        QuitarFlags(tropa->DarMovimiento(), FLAG_MOVIMIENTO_PODAR);
        guardia->velocidadBase = velocidad;
        guardia->velocidadActual = velocidad;
        ancho = std::max(ancho, tropa->DarAnchoFormacion());
    }
    QuitarFlags(movimiento, FLAG_MOVIMIENTO_PODAR);
    movimiento->PonerAnchoGiro(ancho);
    movimiento->PonerValorEscolta(colocacion->DarRadio());
}

// Guards still off their slot: a busy one waits 30 ticks once idle before it is sent again.
void CSeguidorEscolta::Reintentar() {
    for (int32_t i = 0; i < grupo->DarNumGuardias(); i++) {
        TGuardiaEscolta* guardia = grupo->DarGuardia(i);
        CTropa* tropa = grupo->DarTropa(*guardia);
        if (!guardia->colocado || !tropa || EnDestino(*tropa, *guardia)) {
            continue;
        }
        if (!EstaOciosa(*tropa)) {
            guardia->cuentaReintento = kEsperaReintentoGuardia;
        } else if (guardia->cuentaReintento > 0) {
            guardia->cuentaReintento--;
        } else {
            Enviar(guardia, tropa);
        }
    }
}

int CSeguidorEscolta::Serializar(CArchivo* archivo, CContextoSerializacion* /*contexto*/) {
    if (!archivo) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = archivo->SerializarEntero32(&estado);
    }
    if (resultado == 0) {
        resultado = SerializarFinito(archivo, &rumbo);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        activo = true;
    }
    return resultado;
}
