#include "troops/ControlTropa.h"

#include "movement/MovimientoTropa.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

constexpr int32_t kPasoAcompanyantes = 32;

// The troop of an id, or null when the id no longer names one.
CTropa* BuscarTropa(const CTropa* tropa, int32_t id) {
    CMundo* mundo = tropa ? tropa->DarMundo() : nullptr;
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoTropa() : nullptr;
}

}  // namespace

int CControlTropa::Init(CTropa* nuevaTropa) {
    End();
    tropa = nuevaTropa;
    return acompanyantes.Init(0, kPasoAcompanyantes);
}

void CControlTropa::End() {
    estado = ESTADO_QUIETO;
    subestado = 0;
    ticks = 0;
    bloqueado = 0;
    ultimaOrden = TOrdenTropa{};
    numOrdenes = 0;
    numFormar = 0;
    acompanyantes.End();
}

TOrdenTropa CControlTropa::Registro(int32_t codigo, const TVector2D& punto, int32_t valor) {
    TOrdenTropa orden;
    orden.codigo = codigo;
    orden.x = punto.x;
    orden.z = punto.z;
    orden.parametro = -1.0f;
    orden.valor = valor;
    return orden;
}

void CControlTropa::Anotar(const TOrdenTropa& orden) {
    ultimaOrden = orden;
    numOrdenes++;
}

bool CControlTropa::EjecutarOrdenTropa(const TOrdenTropa& orden) {
    Anotar(orden);
    return true;
}

void CControlTropa::EncolarOrden(const TOrdenTropa& orden) { Anotar(orden); }

bool CControlTropa::OrdenMover(const TVector2D& punto, int32_t idMuralla, bool /*mantenerRuta*/,
                               int32_t /*b*/, int32_t /*c*/) {
    TOrdenTropa orden = Registro(OT_MOVER, punto, idMuralla);
    orden.tipoAccion = kAccionMover;
    return EjecutarOrdenTropa(orden);
}

bool CControlTropa::AnyadirPuntoRuta(const TVector2D& punto, int32_t idMuralla,
                                     bool /*mantenerRuta*/) {
    return EjecutarOrdenTropa(Registro(OT_PUNTO_RUTA, punto, idMuralla));
}

bool CControlTropa::Girar(float orientacion) {
    TOrdenTropa orden = Registro(OT_ORIENTAR, tropa ? tropa->DarPosicion2D() : TVector2D{}, -1);
    orden.extra = orientacion;
    // The movement turns the troop; a route it stood still for goes on once the turn is done.
    if (CMovimientoTropa* movimiento = tropa ? tropa->DarMovimiento() : nullptr) {
        movimiento->Girar(orientacion);
        girando = 1;
    }
    return EjecutarOrdenTropa(orden);
}

void CControlTropa::Actualizar() {
    ticks++;
    CMovimientoTropa* movimiento = tropa ? tropa->DarMovimiento() : nullptr;
    if (girando && movimiento && movimiento->DarEstado() != MOVIMIENTO_GIRANDO) {
        girando = 0;
        movimiento->Reanudar();
    }
}

void CControlTropa::PonerFormacion(const CDefFormacion* formacion, bool /*pararDespues*/) {
    if (tropa) {
        tropa->PonerDefFormacion(formacion);
    }
}

void CControlTropa::Formar(bool /*pararRutaCerebro*/) { numFormar++; }

bool CControlTropa::AceptaOrdenes() const { return !tropa || !tropa->DarProyectil(); }

void CControlTropa::AnyadirAcompanyante(const CTropa* otra) {
    if (!otra || !tropa) {
        return;
    }
    const int32_t id = otra->DarHandle();
    for (int i = 0; i < acompanyantes.DarNumElementos(); i++) {
        if (acompanyantes[i].id == id) {
            return;
        }
    }
    const TVector2D diferencia = otra->DarPosicion2D().Diferencia(tropa->DarPosicion2D());
    (void)acompanyantes.Insertar(TAcompanyante{id, diferencia.ModuloCuadrado()}, -1);
}

void CControlTropa::QuitarAcompanyante(int32_t id) {
    for (int i = 0; i < acompanyantes.DarNumElementos(); i++) {
        if (acompanyantes[i].id == id) {
            const int ultimo = acompanyantes.DarNumElementos() - 1;
            acompanyantes[i] = acompanyantes[ultimo];
            acompanyantes.QuitarEn(ultimo);
            return;
        }
    }
}

void CControlTropa::LimpiarAcompanyantes() {
    for (int i = 0; i < acompanyantes.DarNumElementos(); i++) {
        if (CTropa* otra = BuscarTropa(tropa, acompanyantes[i].id)) {
            otra->DarControl().QuitarAcompanyante(tropa->DarHandle());
        }
    }
    (void)acompanyantes.Init(0, kPasoAcompanyantes);
}
