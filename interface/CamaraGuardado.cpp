// The camera block of saved games: the camera's state, its end-of-flight flag, its order queue,
// its routes and its placements. Every count read is checked against the bytes left, and a record
// that fails to load is dropped whole, so a damaged block leaves no half-built order, route or
// placement.
#include <new>

#include "base/Archivo.h"
#include "interface/Camara.h"
#include "world/ContextoSerializacion.h"

namespace {

// Smallest saved sizes: an order (tipo .. punto2 and two presence bytes), a route, a placement.
constexpr int64_t kBytesOrden = 4 + 1 + 4 + 4 + 4 + 12 + 12 + 2;
constexpr int64_t kBytesRuta = 1;
constexpr int64_t kBytesColocacion = 1;

int Paso(CArchivo* archivo) {
    return SaltarBloqueArchivo(archivo);
}

// A count written from the table or read and checked before anything is made.
int SerializarCuenta(CArchivo* archivo, int32_t* cuenta, int64_t bytesPorElemento) {
    if (archivo->SerializarEntero32(cuenta) != 0) {
        return 1;
    }
    return archivo->Escribiendo() || CuentaLegible(archivo, *cuenta, bytesPorElemento) ? 0 : 1;
}

// A key-point track as a count and its points, then later a count and its times.
int SerializarPuntos(CArchivo* archivo, CVectorDinamico<TNodoCamara>* nodos, int32_t esperados) {
    int32_t cuenta = nodos->DarNumElementos();
    if (SerializarCuenta(archivo, &cuenta, 12) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        if (cuenta != esperados || nodos->Init(cuenta > 0 ? cuenta : 1, 32) != 0) {
            return 1;
        }
        for (int32_t i = 0; i < cuenta; i++) {
            if (nodos->Insertar(TNodoCamara{}, -1) != 0) {
                return 1;
            }
        }
    }
    for (int32_t i = 0; i < cuenta; i++) {
        if (archivo->SerializarVector3(&(*nodos)[i].punto) != 0) {
            return 1;
        }
    }
    return 0;
}

int SerializarTiempos(CArchivo* archivo, CVectorDinamico<TNodoCamara>* nodos) {
    int32_t cuenta = nodos->DarNumElementos();
    if (SerializarCuenta(archivo, &cuenta, 4) != 0 ||
        (!archivo->Escribiendo() && cuenta != nodos->DarNumElementos())) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; i++) {
        if (archivo->SerializarFloat(&(*nodos)[i].tiempo) != 0) {
            return 1;
        }
    }
    return 0;
}

int SerializarRuta(CArchivo* archivo, TRutaCamara* ruta) {
    int32_t numMira = ruta->mira.DarNumElementos();
    int32_t numCamara = ruta->camara.DarNumElementos();
    return Paso(archivo) != 0 || Paso(archivo) != 0 ||
                   archivo->SerializarTexto(ruta->nombre, kLongitudNombreCamara) != 0 ||
                   Paso(archivo) != 0 || archivo->SerializarEntero32(&numMira) != 0 ||
                   archivo->SerializarEntero32(&numCamara) != 0 ||
                   SerializarPuntos(archivo, &ruta->mira, numMira) != 0 ||
                   SerializarPuntos(archivo, &ruta->camara, numCamara) != 0 ||
                   SerializarTiempos(archivo, &ruta->mira) != 0 ||
                   SerializarTiempos(archivo, &ruta->camara) != 0 || Paso(archivo) != 0
               ? 1
               : 0;
}

int SerializarColocacion(CArchivo* archivo, TColocacionCamara* colocacion) {
    return Paso(archivo) != 0 || Paso(archivo) != 0 ||
                   archivo->SerializarTexto(colocacion->nombre, kLongitudNombreCamara) != 0 ||
                   Paso(archivo) != 0 || archivo->SerializarVector3(&colocacion->mira) != 0 ||
                   archivo->SerializarVector3(&colocacion->posicion) != 0 || Paso(archivo) != 0
               ? 1
               : 0;
}

// A table of owned records, each behind a presence byte; loading rebuilds it.
template <class T, class F>
int SerializarTabla(CArchivo* archivo, std::vector<std::unique_ptr<T>>* tabla, int64_t bytes,
                    F serializar) {
    int32_t cuenta = int32_t(tabla->size());
    if (SerializarCuenta(archivo, &cuenta, bytes) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (auto& registro : *tabla) {
            bool presente = true;
            if (archivo->SerializarBool(&presente) != 0 || serializar(archivo, registro.get()) != 0) {
                return 1;
            }
        }
        return 0;
    }
    tabla->clear();
    for (int32_t i = 0; i < cuenta; i++) {
        bool presente = false;
        if (archivo->SerializarBool(&presente) != 0) {
            return 1;
        }
        if (!presente) {
            continue;
        }
        std::unique_ptr<T> registro(new (std::nothrow) T);
        if (!registro || serializar(archivo, registro.get()) != 0) {
            return 1;
        }
        tabla->push_back(std::move(registro));
    }
    return 0;
}

}  // namespace

// The queue: loading empties it and appends each order read whole.
static int SerializarOrdenes(CArchivo* archivo, CContextoSerializacion* contexto,
                             std::list<TOrdenCamara>* ordenes) {
    int32_t cuenta = int32_t(ordenes->size());
    if (SerializarCuenta(archivo, &cuenta, kBytesOrden) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (TOrdenCamara& orden : *ordenes) {
            if (orden.Serializar(archivo, contexto) != 0) {
                return 1;
            }
        }
        return 0;
    }
    ordenes->clear();
    for (int32_t i = 0; i < cuenta; i++) {
        TOrdenCamara orden;
        if (orden.Serializar(archivo, contexto) != 0) {
            return 1;
        }
        ordenes->push_back(std::move(orden));
    }
    return 0;
}

int CCamara::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    int resultado = Paso(archivo);
    if (resultado == 0 && archivo->SerializarMarca() != 0) {
        resultado = 1;
    }
    if (resultado == 0 &&
        (archivo->SerializarBool(&modoJuego) != 0 || archivo->SerializarVector3(&puntoMira) != 0 ||
         archivo->SerializarVector3(&adelante) != 0 || archivo->SerializarVector3(&derecha) != 0 ||
         archivo->SerializarVector3(&destinoMovimiento) != 0 ||
         archivo->SerializarVector2(&direccionVagar) != 0)) {
        resultado = 1;
    }
    void* seguido = &enteSeguido;
    SerializarBloqueOpcional(archivo, contexto, &resultado, &seguido, int(sizeof enteSeguido));
    void* valores[] = {&angulo.x,        &angulo.y,        &angulo.z,
                       &inclinacionZoom, &inclinacionZoomInicio, &distanciaZoom,
                       &distanciaZoomInicio, &distanciaExtra, &distancia,
                       &pasoZoom,        &velocidadBajada, &velocidadMovimiento,
                       &movimiento,      &cuentaVagar,     &progresoZoom,
                       &progresoExtra};
    for (void* valor : valores) {
        if (resultado == 0 && archivo->SerializarEntero32(valor) != 0) {
            resultado = 1;
        }
    }
    // The script flag the flight sets at its end: a game saved during a flight that a script
    // waits on (the opening one) must still end it after a load. -1 when none.
    int32_t finLeido = handleFin;
    if (resultado == 0 && (archivo->SerializarEntero32(&finLeido) != 0 ||
                           (!archivo->Escribiendo() && finLeido < -1))) {
        resultado = 1;
    }
    // Loading reads the queue and the tables aside and puts them in place only once the block is
    // whole, so a failure anywhere leaves the camera's own as they were.
    const bool escribiendo = archivo->Escribiendo();
    std::list<TOrdenCamara> ordenesLeidas;
    decltype(rutas) rutasLeidas;
    decltype(colocaciones) colocacionesLeidas;
    if (resultado == 0 &&
        (SerializarOrdenes(archivo, contexto, escribiendo ? &ordenes : &ordenesLeidas) != 0 ||
         SerializarTabla(archivo, escribiendo ? &rutas : &rutasLeidas, kBytesRuta,
                         SerializarRuta) != 0 ||
         SerializarTabla(archivo, escribiendo ? &colocaciones : &colocacionesLeidas,
                         kBytesColocacion, SerializarColocacion) != 0)) {
        resultado = 1;
    }
    if (resultado == 0 && (archivo->SerializarMarca() != 0 || Paso(archivo) != 0)) {
        resultado = 1;
    }
    if (resultado == 0 && !escribiendo) {
        ordenes = std::move(ordenesLeidas);
        rutas = std::move(rutasLeidas);
        colocaciones = std::move(colocacionesLeidas);
        handleFin = finLeido;
        if (!seguido) {
            enteSeguido = TEnteSeguido{};
        }
        Cambiar();
        puntoMiraAnterior = puntoMira;
        anguloAnterior = angulo;
        progresoZoomAnterior = progresoZoom;
        progresoExtraAnterior = progresoExtra;
        // The scroll axes stored raw are not trusted: games saved before they followed the yaw
        // hold a pair turned a quarter off the view.
        OrientarDesplazamiento();
    }
    return resultado;
}
