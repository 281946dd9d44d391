// Arbitrary bytes as an order message after its header: the type byte, then the order. Reading
// must neither crash, trip a sanitizer nor leave the data; what it read must write a message that
// reads back to the same values, so writing it again gives the same bytes; the skip must stop
// where the read stopped.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "orders/BufferMensaje.h"
#include "orders/CodificadorOrdenes.h"

namespace {

using TBytes = std::vector<uint8_t>;

// An order written in the network form from the values and selection.
TBytes Escribir(int32_t tipo, TValoresOrden* valores, TListaSeleccion* seleccion) {
    CCodificadorOrdenes codificador;
    (void)codificador.Init(false);
    CBufferMensaje buffer;
    if (codificador.CodificarPorTipo(tipo, valores, seleccion, &buffer, true) != 0) {
        std::abort();
    }
    return TBytes(buffer.DarDatos(), buffer.DarDatos() + buffer.DarLongitud());
}

// Reads the order that follows the type byte; aborts when the read leaves the data. Returns the
// position where it stopped.
int32_t Leer(const uint8_t* datos, int32_t tamano, int32_t tipo, TValoresOrden* valores,
             TListaSeleccion* seleccion) {
    CBufferMensaje buffer;
    if (buffer.InitDesde(datos, tamano) != 0) {
        std::abort();
    }
    CCodificadorOrdenes codificador;
    (void)codificador.Init(false);
    (void)codificador.CodificarPorTipo(tipo, valores, seleccion, &buffer, false);
    if (buffer.DarPosicion() < 0 || buffer.DarPosicion() > buffer.DarLongitud()) {
        std::abort();
    }
    return buffer.DarPosicion();
}

int32_t Saltar(const uint8_t* datos, int32_t tamano, int32_t tipo) {
    CBufferMensaje buffer;
    if (buffer.InitDesde(datos, tamano) != 0) {
        std::abort();
    }
    (void)CCodificadorOrdenes::SaltarOrden(&buffer, tipo);
    return buffer.DarPosicion();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (tamano < 1 || tamano > 1 << 16) {
        return 0;
    }
    const int32_t tipo = datos[0];
    const uint8_t* orden = datos + 1;
    const auto largo = static_cast<int32_t>(tamano - 1);

    auto* valores = new TValoresOrden;
    TListaSeleccion seleccion;
    const int32_t leido = Leer(orden, largo, tipo, valores, &seleccion);
    if (Saltar(orden, largo, tipo) != leido) {
        std::abort();
    }
    const bool conOperacion = tipo != ORDEN_NINGUNA && tipo != ORDEN_EMBESTIR && tipo <= 68;
    if (conOperacion) {
        const TBytes mensaje = Escribir(tipo, valores, &seleccion);
        // The header: message type, sender and the type byte.
        auto* releidos = new TValoresOrden;
        TListaSeleccion releida;
        (void)Leer(mensaje.data() + 3, static_cast<int32_t>(mensaje.size() - 3), tipo, releidos,
                   &releida);
        if (Escribir(tipo, releidos, &releida) != mensaje) {
            std::abort();
        }
        CCodificadorOrdenes::LiberarSeleccion(&releida);
        delete releidos;
    }
    CCodificadorOrdenes::LiberarSeleccion(&seleccion);
    delete valores;
    return 0;
}
