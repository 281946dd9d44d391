/*
 * Leads a convoy's guards around its cart through three states. Iniciar sends the guards to their
 * places and starts positioning; Actualizar, run each tick, retries the late ones until
 * EstaColocada holds, then Arrancar sets the marching speed and following begins. While following,
 * a tick either hands the guards a newly planned cart path or adjusts their speeds. The cart and
 * the guards' records belong to the column, which is borrowed along with the world. Init must come
 * first, and Parar or Liberar lead back to the inactive state, from which Iniciar can start again.
 */
#include "ai/groups/SeguidorConvoy.h"

#include "ai/analysis/AreaBusqueda.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/ColumnaConvoy.h"
#include "ai/groups/GrupoEscolta.h"
#include "ai/groups/PasoSeguidor.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"

namespace {

TVector2D Destino(const TGuardiaConvoy& guardia) {
    return CrearVector2D(guardia.destino[0], guardia.destino[1]);
}

bool EnDestino(const CTropa& tropa, const TGuardiaConvoy& guardia) {
    // Measured against the destination stored at the last send, not against where the moving cart
    // would put the guard now.
    return DistanciaPlano2(tropa.DarPosicion2D(), Destino(guardia)) <= kLlegadaGuardia2;
}

TLadoGuardia LadoDeGuardia(const TGuardiaConvoy& guardia) {
    // A type other than the front one counts as behind.
    return guardia.tipo == GUARDIA_CONVOY_DELANTE ? TLadoGuardia::DELANTE : TLadoGuardia::DETRAS;
}

}  // namespace

int CSeguidorConvoy::Init(CMundo* nuevoMundo, CColumnaConvoy* nuevaColumna) {
    End();
    estado = ST_SEGUIDOR_CONVOY_INACTIVO;
    rumbo = 0.0f;
    mundo = nullptr;
    columna = nullptr;
    if (!nuevoMundo || !nuevaColumna) {
        return 1;
    }
    mundo = nuevoMundo;
    columna = nuevaColumna;
    activo = true;
    return 0;
}

// The offset is kept in the cart's frame: direction times gap, turned by the cart's angle and
// added to its position. With direction (1, 0), gap 5 and a cart at (20, 30) with angle 0, the
// wished point is (25, 30), which PuntoAlcanzableGuardia then settles for this troop. Without a
// cart the output is left untouched.
bool CSeguidorConvoy::DarPuesto(const TGuardiaConvoy& guardia, const CTropa& tropa,
                                TVector2D* puesto) const {
    const CTropa* carro = columna ? columna->DarCarro() : nullptr;
    if (!carro) {
        return false;
    }
    const TVector2D local =
        CrearVector2D(guardia.direccion[0], guardia.direccion[1]).Escalar(guardia.separacion);
    const TVector2D centro = carro->DarPosicion2D();
    *puesto = PuntoAlcanzableGuardia(tropa, centro, centro.Sumar(local.Rotar(carro->DarAngulo())));
    return true;
}

void CSeguidorConvoy::Enviar(TGuardiaConvoy* guardia, CTropa* tropa, bool directo) {
    TVector2D puesto;
    if (!DarPuesto(*guardia, *tropa, &puesto)) {
        return;
    }
    // Stored before the order is given, since EnDestino judges arrival and retries by it.
    guardia->destino[0] = puesto.x;
    guardia->destino[1] = puesto.z;
    const float angulo = columna->DarCarro()->DarAngulo();
    // The surround order is tried first unless a direct move was asked for; when it is refused,
    // the plain move below takes over. The cart exists here because DarPuesto succeeded.
    if (!directo && OrdenarRodearTropa(tropa, puesto, angulo, columna->DarCarro(), mundo)) {
        return;
    }
    (void)OrdenarMoverTropa(tropa, puesto, angulo, true);
}

void CSeguidorConvoy::Iniciar(float nuevoRumbo, bool directo) {
    if (!activo) {
        return;
    }
    rumbo = nuevoRumbo;
    for (int32_t i = 0; i < columna->DarNumGuardias(); i++) {
        TGuardiaConvoy* guardia = columna->DarGuardia(i);
        CTropa* tropa = columna->DarTropa(*guardia);
        // Guards without the colocado mark or without a troop get no order.
        if (guardia->colocado != 0 && tropa) {
            Enviar(guardia, tropa, directo);
        }
    }
    estado = ST_SEGUIDOR_CONVOY_POSICIONANDOSE;
}

void CSeguidorConvoy::Parar() {
    if (!activo) {
        return;
    }
    if (CTropa* carro = columna->DarCarro()) {
        (void)carro->DarControl().Parar();
        // The brain is halted as well as the movement, and Reanudar is what sets it going again.
        CCerebroTropa* cerebro = carro->DarCerebro();
        if (cerebro && !cerebro->EstaDetenido()) {
            (void)cerebro->Detener();
        }
    }
    for (int32_t i = 0; i < columna->DarNumGuardias(); i++) {
        const TGuardiaConvoy* guardia = columna->DarGuardia(i);
        CTropa* tropa = columna->DarTropa(*guardia);
        if (guardia->colocado != 0 && tropa) {
            (void)tropa->DarControl().Parar();
            tropa->VolverFormacionEstandar();
        }
    }
    estado = ST_SEGUIDOR_CONVOY_INACTIVO;
}

// Resets the orders of the cart and guards where Parar stops them. The follower stays active and
// keeps its column.
void CSeguidorConvoy::Liberar() {
    if (!activo) {
        return;
    }
    if (CTropa* carro = columna->DarCarro()) {
        ResetearOrdenesTropa(carro, true);
    }
    for (int32_t i = 0; i < columna->DarNumGuardias(); i++) {
        const TGuardiaConvoy* guardia = columna->DarGuardia(i);
        CTropa* tropa = columna->DarTropa(*guardia);
        if (guardia->colocado != 0 && tropa) {
            ResetearOrdenesTropa(tropa, true);
            tropa->VolverFormacionEstandar();
        }
    }
    estado = ST_SEGUIDOR_CONVOY_INACTIVO;
}

// Goes straight to following without passing through Arrancar, so the guards keep the base speed
// they had. The state changes even without a cart or when inactive; in the latter case Actualizar
// still does nothing.
void CSeguidorConvoy::Reanudar() {
    const CTropa* carro = activo ? columna->DarCarro() : nullptr;
    CCerebroTropa* cerebro = carro ? carro->DarCerebro() : nullptr;
    if (cerebro && cerebro->EstaDetenido()) {
        (void)cerebro->Reanudar();
    }
    estado = ST_SEGUIDOR_CONVOY_SIGUIENDO;
}

bool CSeguidorConvoy::EstaColocada() const {
    if (!activo) {
        return false;
    }
    for (int32_t i = 0; i < columna->DarNumGuardias(); i++) {
        const TGuardiaConvoy* guardia = columna->DarGuardia(i);
        const CTropa* tropa = columna->DarTropa(*guardia);
        // Both tests are needed: an idle guard may have stopped short, and one at its point may
        // still be moving. A column without guards counts as placed at once.
        if (!tropa || !EstaTropaQuieta(tropa) || !EnDestino(*tropa, *guardia)) {
            return false;
        }
    }
    return true;
}

// A tick that finds the column placed does no more than start it; following begins with the next
// call.
void CSeguidorConvoy::Actualizar() {
    if (!activo) {
        return;
    }
    if (estado == ST_SEGUIDOR_CONVOY_POSICIONANDOSE) {
        if (EstaColocada()) {
            Arrancar();
        } else {
            Reintentar();
        }
    } else if (estado == ST_SEGUIDOR_CONVOY_SIGUIENDO) {
        Seguir();
    }
}

// The column stands in place: the guards march at the cart's speed.
void CSeguidorConvoy::Arrancar() {
    // Set before the cart is looked up, so the state moves on even when there is no movement to
    // start.
    estado = ST_SEGUIDOR_CONVOY_SIGUIENDO;
    CTropa* carro = columna->DarCarro();
    CMovimientoTropa* movimiento = carro ? carro->DarMovimiento() : nullptr;
    if (!movimiento) {
        return;
    }
    const float velocidad = ArrancarLider(movimiento);
    for (int32_t i = 0; i < columna->DarNumGuardias(); i++) {
        TGuardiaConvoy* guardia = columna->DarGuardia(i);
        CTropa* tropa = columna->DarTropa(*guardia);
        if (!tropa || !tropa->DarMovimiento()) {
            continue;
        }
        ArrancarGuardia(tropa, velocidad);
        // The base stays as the reference for RegularVelocidadGuardia, while the current speed is
        // passed by address so that it can change from tick to tick.
        guardia->velocidadBase = velocidad;
        guardia->velocidadActual = velocidad;
    }
}

// Guards still off their place: a busy one waits 30 ticks once idle before it is sent again.
void CSeguidorConvoy::Reintentar() {
    for (int32_t i = 0; i < columna->DarNumGuardias(); i++) {
        TGuardiaConvoy* guardia = columna->DarGuardia(i);
        CTropa* tropa = columna->DarTropa(*guardia);
        if (guardia->colocado == 0 || !tropa || EnDestino(*tropa, *guardia)) {
            continue;
        }
        if (TocaReintentar(*tropa, &guardia->cuentaReintento)) {
            // The place is worked out again from where the cart stands now, and the surround order
            // gets another try.
            Enviar(guardia, tropa, false);
        }
    }
}

void CSeguidorConvoy::Seguir() {
    CTropa* carro = columna->DarCarro();
    const CMovimientoTropa* movimiento = carro ? carro->DarMovimiento() : nullptr;
    if (!movimiento) {
        return;
    }
    // A newly planned path takes the whole tick. Replanificar clears the flag, so speeds are
    // adjusted again from the next tick unless another plan arrives.
    if ((movimiento->DarFlags() & FLAG_MOVIMIENTO_CAMINO_PLANIFICADO) != 0) {
        Replanificar(carro);
    } else {
        RegularVelocidades(*carro);
    }
}

void CSeguidorConvoy::RegularVelocidades(const CTropa& carro) {
    const CMovimientoTropa* movimiento = carro.DarMovimiento();
    // Without a first segment in the cart's path there is no march to match, and the speeds stay
    // as they are.
    if (!DarPrimerTramo(*movimiento)) {
        return;
    }
    const bool liderGira = EstaEnGiro(*movimiento);
    for (int32_t i = 0; i < columna->DarNumGuardias(); i++) {
        TGuardiaConvoy* guardia = columna->DarGuardia(i);
        CTropa* tropa = columna->DarTropa(*guardia);
        if (!tropa) {
            continue;
        }
        TVector2D objetivo;
        bool fuera = false;
        bool acelerar = false;
        // A guard that does not hold its place now, or has none, keeps both flags false but still
        // goes through the speed call below.
        if (MantienePuesto(*tropa, liderGira) && DarPuesto(*guardia, *tropa, &objetivo)) {
            const TVector2D posicion = tropa->DarPosicion2D();
            // Compared with the place beside the cart at this moment, because the stored
            // destination dates from the last send.
            fuera = DistanciaPlano2(posicion, objetivo) > kLlegadaGuardia2;
            acelerar = DebeAcelerar(LadoDeGuardia(*guardia), carro.DarPosicion2D(),
                                    carro.DarAngulo(), posicion, objetivo, guardia->separacion);
        }
        RegularVelocidadGuardia(tropa, fuera, acelerar, guardia->velocidadBase,
                                &guardia->velocidadActual);
    }
}

// The cart planned a new path: each guard walks a copy of it, shifted ahead or back by its gap,
// and is told the copy's turns and whether the cart is in one now.
void CSeguidorConvoy::Replanificar(CTropa* carro) {
    CMovimientoTropa* movimiento = carro->DarMovimiento();
    // Cleared first, so one plan is handed out once and not at each tick.
    QuitarFlagsMovimiento(movimiento, FLAG_MOVIMIENTO_CAMINO_PLANIFICADO);
    CListaTramos copia;
    (void)CopiarCaminoTropa(*carro, &copia);
    std::vector<TVector2D> pivotes;
    for (const TNodoTramo* nodo = copia.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->nTipo == TRAMO_GIRO) {
            pivotes.push_back(nodo->elemento->vCentro);
        }
    }
    // Holds a pointer to the pivots, which must therefore live until the guards have their orders.
    // The turning state is read before the cart's path is recalculated.
    const TGirosLider giros{&pivotes, GiraAlReplanificar(*movimiento)};
    RecalcularCaminoTropa(carro);
    for (int32_t i = 0; i < columna->DarNumGuardias(); i++) {
        const TGuardiaConvoy* guardia = columna->DarGuardia(i);
        CTropa* tropa = columna->DarTropa(*guardia);
        if (!tropa) {
            continue;
        }
        (void)tropa->DarControl().OrdenMoverCamino(
            &copia, giros, guardia->tipo == GUARDIA_CONVOY_DELANTE, guardia->separacion);
        RecalcularCaminoTropa(tropa);
    }
    // Released after the loop, since each guard's order is built from this same copy.
    LiberarCopiaCamino(&copia);
}

int CSeguidorConvoy::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &estado);
    if (resultado == 0) {
        resultado = SerializarFinito(archivo, &rumbo);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    // The world comes from the context on a load, and the follower is active only if reading
    // worked and a world was found. The column is not part of the stream, so it must be set by the
    // time an active follower is used.
    if (!archivo->Escribiendo()) {
        mundo = MundoDeContexto(contexto);
        activo = resultado == 0 && mundo;
    }
    return resultado;
}
