/*
 * Keeps, finds, frees and saves the formation records that troops own. A record is a plain value
 * holding an owning pointer: copying it copies the pointer, so at each moment just one copy may be
 * answerable for freeing the block. Anyadir and the load build a record in a local variable and
 * hand its block over by inserting it; when that fails, the local one must free it. One Serializar
 * serves both directions, so the order of its calls is the save format.
 */
#include "ai/groups/EstadoFormacionTropa.h"

#include <new>

#include "base/Archivo.h"

namespace {

// A recent cell as saved: tick, x and y.
constexpr int64_t kBytesCelda = 12;

// Goes through a local char because the archive works on that type; when the archive fails, the
// caller's value stays as it was.
int SerializarByte(CArchivo* archivo, uint8_t* valor) {
    char byte = static_cast<char>(*valor);
    if (archivo->SerializarByte(&byte) != 0) {
        return 1;
    }
    *valor = static_cast<uint8_t>(byte);
    return 0;
}

// The count comes first, then three 32-bit values per cell. On a failed load the cells already
// read stay in the list and go when the record's block is freed.
int SerializarCeldas(CArchivo* archivo, CLista<TCeldaReciente>* celdas) {
    int32_t cuenta = celdas->DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (auto* nodo = celdas->DarCabeza(); nodo; nodo = nodo->siguiente) {
            TCeldaReciente& celda = nodo->elemento;
            if (archivo->SerializarEntero32(&celda.tick) != 0 ||
                archivo->SerializarEntero32(&celda.x) != 0 ||
                archivo->SerializarEntero32(&celda.y) != 0) {
                return 1;
            }
        }
        return 0;
    }
    celdas->Init();
    // Checked before the loop so that a damaged count cannot drive it: 5 cells need 60 bytes left.
    if (!CuentaLegible(archivo, cuenta, kBytesCelda)) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; ++i) {
        TCeldaReciente celda;
        if (archivo->SerializarEntero32(&celda.tick) != 0 ||
            archivo->SerializarEntero32(&celda.x) != 0 ||
            archivo->SerializarEntero32(&celda.y) != 0 || !celdas->Anyadir(celda)) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

const char* TEstadoFormacionTropa::DarNombre() const {
    switch (tipo) {
        case ESTADO_FORMACION_NINGUNO: return "NINGUNO";
        case ESTADO_FORMACION_ARQUERO: return "ARQUERO";
        case ESTADO_FORMACION_NO_BOSQUE: return "NO_BOSQUE";
        case ESTADO_FORMACION_TORTUGA: return "TORTUGA";
        case ESTADO_FORMACION_LANZAS_LEVANTADAS: return "LANZAS_LEVANTADAS";
        default: return "UNDEFINED";
    }
}

// Drops the block the record had first, so calling it twice does not leak.
bool TEstadoFormacionTropa::CrearDatos() {
    LiberarDatos();
    datos = new (std::nothrow) TDatosEstadoFormacion;
    if (datos) {
        datos->celdas.Init();
    }
    return datos != nullptr;
}

void TEstadoFormacionTropa::LiberarDatos() {
    if (datos) {
        datos->celdas.Vaciar();
        delete datos;
        datos = nullptr;
    }
}

int TEstadoFormacionTropa::Serializar(CArchivo* archivo, CContextoSerializacion* /*contexto*/) {
    if (!archivo) {
        return 1;
    }
    if (archivo->SerializarEntero32(&tipo) != 0 || archivo->SerializarEntero32(&idTropa) != 0 ||
        archivo->SerializarEntero32(&tick) != 0) {
        return 1;
    }
    // Kinds outside 1 to 4 are saved as their three numbers alone, without a presence byte. That
    // is not an error: a record of kind 0 or 5 ends here with success.
    if (tipo < ESTADO_FORMACION_ARQUERO || tipo > ESTADO_FORMACION_LANZAS_LEVANTADAS) {
        return 0;
    }
    bool presente = datos != nullptr;
    if (archivo->SerializarBool(&presente) != 0) {
        return 1;
    }
    // When loading, the block is made anew to match the presence byte, whatever the record held
    // before. From here on, presente being true means datos can be used.
    if (!archivo->Escribiendo()) {
        LiberarDatos();
        if (presente && !CrearDatos()) {
            return 1;
        }
    }
    if (!presente || tipo == ESTADO_FORMACION_NO_BOSQUE) {
        return 0;
    }
    if (SerializarByte(archivo, &datos->bloqueada) != 0) {
        return 1;
    }
    return tipo == ESTADO_FORMACION_ARQUERO ? SerializarCeldas(archivo, &datos->celdas) : 0;
}

// Linear search that yields the element itself, not a copy, so changes through the pointer reach
// the stored record.
TEstadoFormacionTropa* CEstadosFormacion::BuscarEstado(int32_t idTropa, int32_t tipo) {
    for (int32_t i = 0; i < estados.DarNumElementos(); ++i) {
        TEstadoFormacionTropa& estado = estados[i];
        if (estado.idTropa == idTropa &&
            (tipo == ESTADO_FORMACION_NINGUNO || estado.tipo == tipo)) {
            return &estado;
        }
    }
    return nullptr;
}

// An existing record comes back untouched: its old tick stays and the tick passed in is ignored,
// so a caller that wants a new stamp must set it.
TEstadoFormacionTropa* CEstadosFormacion::Anyadir(int32_t idTropa, int32_t tipo, int32_t tick) {
    if (TEstadoFormacionTropa* existente = BuscarEstado(idTropa, tipo)) {
        return existente;
    }
    TEstadoFormacionTropa estado;
    estado.tipo = tipo;
    estado.idTropa = idTropa;
    estado.tick = tick;
    if (!estado.CrearDatos()) {
        return nullptr;
    }
    // The vector gets its storage on first use; until then its capacity is zero.
    if (estados.DarCapacidad() == 0 && estados.Init(kPasoVectorDinamico, kPasoVectorDinamico)) {
        estado.LiberarDatos();
        return nullptr;
    }
    // From here the vector's copy owns the block. The local record has no destructor that would
    // free it a second time.
    if (estados.Insertar(estado, -1) != 0) {
        estado.LiberarDatos();
        return nullptr;
    }
    return &estados[estados.DarNumElementos() - 1];
}

// With records A, B, C: A's block is freed, C is copied over A, and the old last place is blanked
// before it is removed, leaving C, B. Blanking it keeps C's block from having two owners.
void CEstadosFormacion::Vaciar() {
    while (estados.DarNumElementos() > 0) {
        const int32_t ultimo = estados.DarNumElementos() - 1;
        estados[0].LiberarDatos();
        estados[0] = estados[ultimo];
        estados[ultimo] = TEstadoFormacionTropa{};
        (void)estados.QuitarEn(ultimo);
    }
    estados.End();
}

int CEstadosFormacion::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo) {
        return 1;
    }
    int32_t cuenta = estados.DarNumElementos();
    if (archivo->SerializarEntero32(&cuenta) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (int32_t i = 0; i < cuenta; ++i) {
            if (estados[i].Serializar(archivo, contexto) != 0) {
                return 1;
            }
        }
        return 0;
    }
    // The old records go only once the count has been read, and a load that fails later keeps the
    // records read so far.
    Vaciar();
    // Kind, troop and tick at least.
    if (!CuentaLegible(archivo, cuenta, 12) ||
        estados.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; ++i) {
        TEstadoFormacionTropa estado;
        const int resultado = estado.Serializar(archivo, contexto);
        // A record that was not inserted still owns its block, which may exist even after a failed
        // read.
        if (resultado != 0 || estados.Insertar(estado, -1) != 0) {
            estado.LiberarDatos();
            return 1;
        }
    }
    return 0;
}
