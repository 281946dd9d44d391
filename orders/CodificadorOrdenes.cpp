/*
 * Turns game orders into byte messages and back, with a single routine per order type serving both
 * directions. A caller picks a Codificar method directly, or hands a type and a TValoresOrden to
 * CodificarPorTipo. Each method builds a CCamposOrden, passes its fields through it in wire order
 * and returns Resultado, where 0 means complete and 1 means failed or cut short. The sequence of
 * field calls is therefore the message format, and changing it breaks peers and recordings made
 * with the old sequence. When writing, the coder's mode decides which header precedes the type
 * byte; when reading, the header and type must already have been consumed.
 */
#include "orders/CodificadorOrdenes.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <new>

#include "base/OrdenBytes.h"
#include "orders/BufferMensaje.h"
#include "world/Mundo.h"

// Pairs each order value with its own identifier as text. The bound is fixed by
// kNumNombresOrdenes: too many rows will not compile, while too few leave zeroed rows at the end,
// so change both together. This table and the switch in CodificarPorTipo cover different sets.
// ORDEN_EMBESTIR has a name here but no message, while ORDEN_ATACAR_PRADERA and ORDEN_MENSAJE_CHAT
// have a message but no row here.
const TValorNombre kNombresOrdenes[kNumNombresOrdenes] = {
    {ORDEN_MOVER_TROPAS, "ORDEN_MOVER_TROPAS"},
    {ORDEN_ATACAR, "ORDEN_ATACAR"},
    {ORDEN_TRANSPORTE, "ORDEN_TRANSPORTE"},
    {ORDEN_ROMPER_TROPA, "ORDEN_ROMPER_TROPA"},
    {ORDEN_VARIAR_UNIDADES, "ORDEN_VARIAR_UNIDADES"},
    {ORDEN_AVISO_MAPA, "ORDEN_AVISO_MAPA"},
    {ORDEN_RECOLOCAR, "ORDEN_RECOLOCAR"},
    {ORDEN_ENCOLAR_MOV, "ORDEN_ENCOLAR_MOV"},
    {ORDEN_QUITAR_PUNTO_RUTA, "ORDEN_QUITAR_PUNTO_RUTA"},
    {ORDEN_CAMBIO_FORMA_SIGUIENTE, "ORDEN_CAMBIO_FORMA_SIGUIENTE"},
    {ORDEN_UNIR_ESPECIAL, "ORDEN_UNIR_ESPECIAL"},
    {ORDEN_UNIR_MAQUINA, "ORDEN_UNIR_MAQUINA"},
    {ORDEN_CONSTRUIR_GUARNICION, "ORDEN_CONSTRUIR_GUARNICION"},
    {ORDEN_INTERACTUAR_ESTRUCTURA, "ORDEN_INTERACTUAR_ESTRUCTURA"},
    {ORDEN_UNIR_TROPAS, "ORDEN_UNIR_TROPAS"},
    {ORDEN_DISTRIBUIR_TROPAS, "ORDEN_DISTRIBUIR_TROPAS"},
    {ORDEN_GESTION_ESTRUCTURAS, "ORDEN_GESTION_ESTRUCTURAS"},
    {ORDEN_SACAR_TROPAS_CONTENEDOR, "ORDEN_SACAR_TROPAS_CONTENEDOR"},
    {ORDEN_MARCAR_SALIDA_CONTENEDOR, "ORDEN_MARCAR_SALIDA_CONTENEDOR"},
    {ORDEN_ABRIR_PUENTE_CONTENEDOR, "ORDEN_ABRIR_PUENTE_CONTENEDOR"},
    {ORDEN_ORIENTAR_TROPAS, "ORDEN_ORIENTAR_TROPAS"},
    {ORDEN_CAMBIO_FORMA_GRUPO, "ORDEN_CAMBIO_FORMA_GRUPO"},
    {ORDEN_PROTEGER_ZONA, "ORDEN_PROTEGER_ZONA"},
    {ORDEN_NINGUNA, "ORDEN_NINGUNA"},
    {ORDEN_PROTEGER_TROPA, "ORDEN_PROTEGER_TROPA"},
    {ORDEN_SACAR_ESPECIAL, "ORDEN_SACAR_ESPECIAL"},
    {ORDEN_PAUSA, "ORDEN_PAUSA"},
    {ORDEN_PASO, "ORDEN_PASO"},
    {ORDEN_PATRULLAR, "ORDEN_PATRULLAR"},
    {ORDEN_AVISO_MAPA_ALIADOS, "ORDEN_AVISO_MAPA_ALIADOS"},
    {ORDEN_HOLD_POSITION, "ORDEN_HOLD_POSITION"},
    {ORDEN_MOVER_LIBREMENTE, "ORDEN_MOVER_LIBREMENTE"},
    {ORDEN_ENGANCHAR_MURALLA, "ORDEN_ENGANCHAR_MURALLA"},
    {ORDEN_EMBESTIR, "ORDEN_EMBESTIR"},
    {ORDEN_ENTRENAR_TROPAS, "ORDEN_ENTRENAR_TROPAS"},
    {ORDEN_ENCOLAR_ENTRENAMIENTO, "ORDEN_ENCOLAR_ENTRENAMIENTO"},
    {ORDEN_ABORTAR_ENTRENAMIENTO, "ORDEN_ABORTAR_ENTRENAMIENTO"},
    {ORDEN_REDUCIR_ENTRENAMIENTO, "ORDEN_REDUCIR_ENTRENAMIENTO"},
    {ORDEN_RALLY_POINT, "ORDEN_RALLY_POINT"},
    {ORDEN_REPARAR, "ORDEN_REPARAR"},
    {ORDEN_TRANSFORMAR_A_LIGERA, "ORDEN_TRANSFORMAR_A_LIGERA"},
    {ORDEN_CONSTRUIR, "ORDEN_CONSTRUIR"},
    {ORDEN_CONTINUAR_CONSTRUCCION, "ORDEN_CONTINUAR_CONSTRUCCION"},
    {ORDEN_ABORTAR_CONSTRUCCION, "ORDEN_ABORTAR_CONSTRUCCION"},
    {ORDEN_SOLICITAR_ALIANZA, "ORDEN_SOLICITAR_ALIANZA"},
    {ORDEN_ROMPER_ALIANZA, "ORDEN_ROMPER_ALIANZA"},
    {ORDEN_CREAR_ALIANZA, "ORDEN_CREAR_ALIANZA"},
    {ORDEN_EJECUTAR_HABILIDAD, "ORDEN_EJECUTAR_HABILIDAD"},
    {ORDEN_EJECUTAR_HABILIDAD_MURALLA, "ORDEN_EJECUTAR_HABILIDAD_MURALLA"},
    {ORDEN_CANCELAR_HABILIDAD, "ORDEN_CANCELAR_HABILIDAD"},
    {ORDEN_COMPLETA_ESPECIAL, "ORDEN_COMPLETA_ESPECIAL"},
    {ORDEN_REGRESAR_FAMILIAR, "ORDEN_REGRESAR_FAMILIAR"},
    {ORDEN_SACAR_TROPA_ESPECIAL, "ORDEN_SACAR_TROPA_ESPECIAL"},
    {ORDEN_SELECCION_SIMPLE_CONTENEDOR, "ORDEN_SELECCION_SIMPLE_CONTENEDOR"},
    {ORDEN_SELECCION_GRUPO_CONTENEDOR, "ORDEN_SELECCION_GRUPO_CONTENEDOR"},
    {ORDEN_ENCOLAR_ORDEN, "ORDEN_ENCOLAR_ORDEN"},
    {ORDEN_CAMBIO_ACTITUD, "ORDEN_CAMBIO_ACTITUD"},
    {ORDEN_PONER_CORRIENDO, "ORDEN_PONER_CORRIENDO"},
    {ORDEN_EXPLORAR, "ORDEN_EXPLORAR"},
    {ORDEN_TRANSFORMAR_A_CENTURION, "ORDEN_TRANSFORMAR_A_CENTURION"},
    {ORDEN_CURAR_TROPA, "ORDEN_CURAR_TROPA"},
};

namespace {

// Bytes of a selection entry: kind, then the 32-bit id.
constexpr int32_t kTamEntradaSeleccion = 5;

// Bytes between the read position and the end of the data. Every length check on the reading side
// compares against this value before bytes are consumed.
int32_t Restantes(const CBufferMensaje& buffer) {
    return buffer.DarLongitud() - buffer.DarPosicion();
}

// Moves the read position to the end of the data.
void IrAlFinal(CBufferMensaje* buffer) {
    // Asks for more bytes than a message can hold, with no destination, and relies on Leer
    // stopping at the end of the data. Once this has run, Restantes gives 0, so later fields of
    // the same order also count as missing.
    buffer->Leer(nullptr, INT32_MAX);
}

// Counts 16-bit units up to the terminator, so a character stored as a surrogate pair counts as
// two. The text must be non-null and terminated, as nothing else bounds the loop.
int32_t LongitudAncha(const char16_t* texto) {
    int32_t n = 0;
    while (texto[n] != 0) {
        n++;
    }
    return n;
}

// The fields of one order in one direction. Writing starts the message (header and type byte);
// a header that cannot be written leaves the whole message unwritten. Reading follows the short
// read rule: a field that is not all there reads as zero and leaves the position, and the order
// is then marked short.
class CCamposOrden {
public:
    // Reading does no work here and never consults the coder, so it makes no difference how that
    // coder was set up. A null destination sets the failure flag before the header is tried, which
    // turns every later write into a no-op.
    CCamposOrden(const CCodificadorOrdenes& codificador, CBufferMensaje* destino, int32_t tipo,
                 bool escribiendo)
        : buffer(destino), escribir(escribiendo), fallo(destino == nullptr) {
        if (escribir && !fallo) {
            // The type byte goes through Escribir, which checks this flag, so a header failure
            // also suppresses the type. Without that, a message could begin with a type byte where
            // its header belongs.
            fallo = codificador.EscribirCabecera(buffer) != 0;
            Escribir([&] { buffer->EscribirByte(static_cast<uint8_t>(tipo)); });
        }
    }

    // Like the other field methods, this takes a pointer used both ways: the value is only read
    // when writing and is overwritten when reading. Callers must therefore pass real storage in
    // both directions.
    void Byte(uint8_t* valor) {
        if (escribir) {
            Escribir([&] { buffer->EscribirByte(*valor); });
            return;
        }
        *valor = Hay(1) ? buffer->LeerByte() : 0;
    }
    // Travels as one byte, 1 or 0. Reading accepts any non-zero byte as true, and a missing byte
    // gives false and marks the order short.
    void Logico(bool* valor) {
        if (escribir) {
            Escribir([&] { buffer->EscribirByte(*valor ? 1 : 0); });
            return;
        }
        *valor = Hay(1) && buffer->LeerByte() != 0;
    }
    // Only the low 16 bits travel, so the value has to lie between -32768 and 32767 to survive the
    // trip. For example, 70000 would be sent as 70000 - 65536 = 4464, with no error reported.
    void Corto(int32_t* valor) {
        if (escribir) {
            Escribir([&] { buffer->EscribirCorto(static_cast<int16_t>(*valor)); });
            return;
        }
        *valor = Hay(2) ? buffer->LeerCorto() : 0;
    }
    // Carries the full 32 bits, so unlike Corto it loses nothing. Flags, counts and entity ids go
    // through here.
    void Entero(int32_t* valor) {
        if (escribir) {
            Escribir([&] { buffer->EscribirEntero(*valor); });
            return;
        }
        *valor = Hay(4) ? buffer->LeerEntero() : 0;
    }
    // Entity ids travel in 32 bits, so every id reaches its entity.
    void Ente(int32_t* id) { Entero(id); }
    void Real(float* valor) {
        if (escribir) {
            Escribir([&] { buffer->EscribirReal(*valor); });
            return;
        }
        *valor = Hay(4) ? buffer->LeerReal() : 0.0f;
    }
    // A point that is not all there leaves the destination and moves to the end.
    void Punto(TVector2D* punto) {
        // The coordinates are sent as two 4-byte floats, x first and then z. The reading half
        // depends on that order and on the total of 8 bytes.
        if (escribir) {
            Escribir([&] {
                buffer->EscribirReal(punto->x);
                buffer->EscribirReal(punto->z);
            });
            return;
        }
        // Checking both coordinates at once avoids a half-updated point with a new x and an old z.
        // Unlike the plain numeric fields, which become zero, the caller's previous point
        // survives, so it must be initialised if it is used after a failed read.
        if (!Hay(8)) {
            IrAlFinal(buffer);
            return;
        }
        // Both coordinates are taken in a single read and decoded as little-endian words, bytes 0
        // to 3 for x and 4 to 7 for z. The bit cast keeps the exact float pattern, with no numeric
        // conversion.
        uint8_t bytes[8];
        buffer->Leer(bytes, 8);
        punto->x = std::bit_cast<float>(ValorLE32(bytes));
        punto->z = std::bit_cast<float>(ValorLE32(bytes + 4));
    }
    // When reading, the destination must have room for kTamNombreOrdenRed characters, because that
    // is the limit given to the buffer. When writing, the text is handed over without a length
    // check here.
    void Cadena(char* texto) {
        if (escribir) {
            Escribir([&] { buffer->EscribirCadena(texto); });
            return;
        }
        LeerTexto(1, [&] { return buffer->LeerCadena(texto, kTamNombreOrdenRed); });
    }
    void Nombre(char16_t* texto) { CadenaAncha(texto, kTamNombreOrdenRed); }
    // Differs from Nombre only in the destination size promised to the buffer. Passing a
    // name-sized array here would let a long chat line be written past its end.
    void Texto(char16_t* texto) { CadenaAncha(texto, kTamTextoChat); }
    // A 32-bit count n with the terminator, then n characters. A count past the name's room keeps
    // what fits; one that is not positive or runs past the data gives an empty name at the end.
    void Cadena32(char16_t* texto) {
        if (escribir) {
            Escribir([&] { EscribirCadena32(texto); });
            return;
        }
        // A missing count is turned into 0, so it falls into the same branch as a count that is
        // zero or negative.
        const int32_t n = Hay(4) ? buffer->LeerEntero() : 0;
        // The product is computed in 64 bits because a count near the 32-bit limit would overflow
        // when doubled and could pass the test. Past this point 2 * n is known to fit in the
        // remaining data, so the 32-bit arithmetic in the final skip cannot overflow either.
        if (n <= 0 || int64_t{n} * 2 > Restantes(*buffer)) {
            texto[0] = 0;
            IrAlFinal(buffer);
            corto = true;
            return;
        }
        // The terminator is included in n, hence n - 1 characters. For "abc", n is 4 and 3
        // characters are kept. With room for 256, an n of 300 keeps 255 and leaves 45 units to be
        // skipped.
        const int32_t guardados = std::min(n - 1, kTamNombreOrdenRed - 1);
        for (int32_t i = 0; i < guardados; i++) {
            texto[i] = static_cast<char16_t>(static_cast<uint16_t>(buffer->LeerCorto()));
        }
        texto[guardados] = 0;
        // Skips the terminator and any characters that did not fit, so the next field starts in
        // the right place. For "abc" that is 2 * (4 - 3) = 2 bytes; for the count of 300 it is 2 *
        // (300 - 255) = 90.
        buffer->Leer(nullptr, 2 * (n - guardados));
    }
    // The nested order travels as a fixed-size record of kTamOrdenTropa bytes, converted by the
    // order's own EscribirBytes and LeerBytes. The array starts zeroed, so an absent record is
    // still decoded, from zero bytes, and the destination does not keep its previous contents.
    void Orden(TOrdenTropa* orden) {
        uint8_t bytes[kTamOrdenTropa] = {};
        if (escribir) {
            orden->EscribirBytes(bytes);
            Escribir([&] { buffer->Escribir(bytes, kTamOrdenTropa); });
            return;
        }
        // A record that does not fit is absent, and so is whatever was to follow it.
        if (Hay(kTamOrdenTropa)) {
            buffer->Leer(bytes, kTamOrdenTropa);
        } else {
            IrAlFinal(buffer);
        }
        orden->LeerBytes(bytes);
    }
    // Joins the static selection routines to this object's status. The list may be null in both
    // directions: writing then sends a count of 0, and reading consumes the entries without
    // storing them.
    void Seleccion(TListaSeleccion* lista) {
        if (escribir) {
            Escribir([&] { CCodificadorOrdenes::EscribirSeleccion(buffer, lista); });
            return;
        }
        // The failure flag is tested first, so with no buffer the list is left as it was. A result
        // of 1 can mean truncated data or an entry that could not be stored; both end up in the
        // same short mark.
        if (fallo || CCodificadorOrdenes::LeerSeleccion(buffer, lista) != 0) {
            corto = true;
        }
    }
    // The orders without a selection end with one 0 byte.
    void ListaAusente() {
        // The byte matches what EscribirSeleccion emits for an empty list, so the tail looks like
        // a selection with no entries. When reading, the value lands in this local and is dropped;
        // only its presence matters.
        uint8_t cero = 0;
        Byte(&cero);
    }

    // Call this after the last field, since the short mark and a lost write can come from any of
    // them. It gives one answer for both directions and does not say which field went wrong.
    int32_t Resultado() const {
        // Individual writes report nothing, so the buffer is asked once at the end whether any
        // were lost, for example through lack of room. The failure flag is tested first because
        // the buffer pointer may be null in that case.
        const bool perdida = escribir && !fallo && buffer->EscrituraPerdida();
        return fallo || corto || perdida ? 1 : 0;
    }

private:
    // Runs the given write at once, or drops it if the message could not be started. Field methods
    // go through it so that none has to test the buffer itself.
    template <class TEscritura>
    void Escribir(TEscritura escritura) {
        if (!fallo) {
            escritura();
        }
    }
    // Whether n bytes remain to be read; marks the order short when not.
    bool Hay(int32_t n) {
        // The failure flag has to come first, since it is also set for a null buffer that
        // Restantes could not dereference.
        if (!fallo && Restantes(*buffer) >= n) {
            return true;
        }
        // The mark is permanent but does not stop later reads, and the position stays put. With 3
        // bytes left, Entero gives 0 and a following Corto still reads 2 of those bytes, yet the
        // order as a whole reports 1. Values from a short order should therefore not be acted on.
        corto = true;
        return false;
    }
    // Shared by Nombre and Texto. The maximum is a count of 16-bit characters for the destination
    // array and plays no part when writing.
    void CadenaAncha(char16_t* texto, int32_t max) {
        if (escribir) {
            Escribir([&] { buffer->EscribirCadenaW(texto); });
            return;
        }
        LeerTexto(2, [&] { return buffer->LeerCadenaW(texto, max); });
    }
    // Runs a string read and marks the order short when the string was not all there.
    template <class TLectura>
    void LeerTexto(int32_t tamCaracter, TLectura lectura) {
        // With no bytes left there is no prefix to inspect, so the length comparison below is
        // skipped. The read is still made so that the buffer's string routine deals with the
        // destination, and Hay has already marked the order short.
        if (!Hay(1)) {
            lectura();
            return;
        }
        const int32_t inicio = buffer->DarPosicion();
        // The first byte is peeked at without moving the position. It is either the length itself,
        // a 1-byte prefix, or a marker that makes the prefix 3 bytes long.
        const int32_t prefijo = buffer->DarDatos()[inicio] == kPrefijoCadenaLarga ? 3 : 1;
        const int64_t anunciada = lectura();
        // Compares the bytes consumed with those the string announced. A narrow string announcing
        // 10 characters with only 6 left consumes 1 + 6 = 7 bytes instead of 1 + 10 = 11, so it is
        // short. A complete wide string of 4 characters consumes 1 + 4 * 2 = 9 and matches.
        if (buffer->DarPosicion() - inicio != prefijo + anunciada * tamCaracter) {
            corto = true;
        }
    }
    // At most 255 characters travel, then the terminator.
    void EscribirCadena32(const char16_t* texto) {
        // Cuts the text to what the reader can store with its terminator. The count sent is one
        // more than the characters, so "abc" becomes a 4, three characters and a 0: 4 + 4 * 2 = 12
        // bytes.
        const int32_t longitud = std::min(LongitudAncha(texto), kTamNombreOrdenRed - 1);
        buffer->EscribirEntero(longitud + 1);
        for (int32_t i = 0; i < longitud; i++) {
            buffer->EscribirCorto(static_cast<int16_t>(texto[i]));
        }
        buffer->EscribirCorto(0);
    }

    // Borrowed from the caller, who must keep it alive while this object exists. It may be null,
    // in which case the failure flag is set from construction.
    CBufferMensaje* buffer = nullptr;
    bool escribir = false;
    // Means the message could not be started, so nothing more is written. It is settled in the
    // constructor and does not change afterwards.
    bool fallo = false;
    // Means a field was missing or incomplete while reading. Unlike the failure flag it does not
    // block the fields that follow; it only makes Resultado return 1.
    bool corto = false;
};

}  // namespace

// Chooses between live messages and recording, and may be called again to switch. The sender goes
// back to 0, so a value set earlier is lost. The world is only stored, not copied, and must
// outlive its use in headers; it may be null.
int32_t CCodificadorOrdenes::Init(bool grabacion, const CMundo* mundoGrabado) {
    End();
    emisor = 0;
    grabando = grabacion;
    mundo = mundoGrabado;
    inicializado = true;
    return 0;
}

// Returns whether the coder was initialised, so a second call in a row gives false. Only the flag
// is cleared: mode, sender and world pointer stay as they were until the next Init.
bool CCodificadorOrdenes::End() {
    const bool estaba = inicializado;
    inicializado = false;
    return estaba;
}

// Writes what precedes the type byte. The two modes treat the buffer differently: a live message
// starts the buffer afresh, while a recording adds to the content the caller already has there.
int32_t CCodificadorOrdenes::EscribirCabecera(CBufferMensaje* buffer) const {
    if (!buffer) {
        return 1;
    }
    if (!grabando) {
        // Prepares the buffer for one order message, so a live buffer carries one order at a time.
        // Writing two orders in a row to the same buffer without sending the first would lose it.
        if (buffer->Init(kTamMensajeOrden) != 0) {
            return 1;
        }
        buffer->EscribirByte(MSG_ORDEN);
        buffer->EscribirByte(emisor);
        return 0;
    }
    // With a world, a recorded order gets a 0 byte and the tick count twice, 1 + 4 + 4 = 9 bytes
    // ahead of the type. Without one, the type byte comes first, and whoever reads the recording
    // has to know which layout was used.
    if (mundo) {
        buffer->EscribirByte(0);
        buffer->EscribirEntero(mundo->DarTicks());
        buffer->EscribirEntero(mundo->DarTicks());
    }
    return 0;
}

// Writes a count byte and then 5 bytes per entry, so three entries take 1 + 3 * 5 = 16 bytes. The
// list and its entries are not changed, and a null list is written the same way as an empty one.
void CCodificadorOrdenes::EscribirSeleccion(CBufferMensaje* buffer, TListaSeleccion* lista) {
    // The count is fixed before the loop because it goes out first. A longer list is cut to its
    // first kMaxEntradasSeleccion entries without an error. That limit must stay at 255 or below,
    // since the count travels in a single byte.
    const int32_t cuenta = lista ? std::min(lista->DarNumElementos(), kMaxEntradasSeleccion) : 0;
    buffer->EscribirByte(static_cast<uint8_t>(cuenta));
    if (!lista) {
        return;
    }
    int32_t escritas = 0;
    // The second condition stops the loop at the announced count. Writing more entries than
    // announced would make the reader take the surplus bytes for whatever comes next.
    for (CIteradorLista<TEntradaSeleccion*> it(lista); !it.Terminado() && escritas < cuenta;
         it.Siguiente(), escritas++) {
        const TEntradaSeleccion* entrada = it.DarElemento();
        // A null element is still sent, as kind 0 and id 0, instead of being skipped. Skipping it
        // would leave fewer entries than the count promised and shift everything after them.
        buffer->EscribirByte(static_cast<uint8_t>(entrada ? entrada->tipo : 0));
        buffer->EscribirEntero(entrada ? entrada->id : 0);
    }
}

// Rebuilds a selection written by EscribirSeleccion. Entries are allocated here and belong to the
// caller, who releases them with LiberarSeleccion. With a null list the bytes are consumed but
// nothing is stored, which is what SaltarOrden relies on.
int32_t CCodificadorOrdenes::LeerSeleccion(CBufferMensaje* buffer, TListaSeleccion* lista) {
    // Done before the buffer is checked, so a failed read does not leave the previous selection
    // looking like the new one.
    if (lista) {
        lista->Vaciar();
    }
    if (!buffer || Restantes(*buffer) < 1) {
        return 1;
    }
    const int32_t cuenta = buffer->LeerByte();
    // The whole block is checked before any entry is read, so the loop needs no checks of its own.
    // A count of 4 needs 20 bytes; with 18 left, none of the entries is taken, the position goes
    // to the end and the list stays empty.
    if (int64_t{cuenta} * kTamEntradaSeleccion > Restantes(*buffer)) {
        IrAlFinal(buffer);
        return 1;
    }
    int32_t resultado = 0;
    for (int32_t i = 0; i < cuenta; i++) {
        // Kind comes before id on the wire, but the structure is initialised with id first.
        // Reading into two locals keeps the wire order; placing the reads directly inside the
        // braces would swap them.
        const int32_t tipo = buffer->LeerByte();
        const int32_t id = buffer->LeerEntero();
        if (!lista) {
            continue;
        }
        // A failed allocation or insertion does not stop the loop. The remaining entries are still
        // consumed so that the position ends just past the selection, and the caller receives 1
        // with a list that may be incomplete.
        auto* entrada = new (std::nothrow) TEntradaSeleccion{id, tipo};
        if (!entrada || !lista->Anyadir(entrada)) {
            // An entry that was not inserted has no other owner, so it is released here. After a
            // failed allocation the pointer is null and the delete does nothing.
            delete entrada;
            resultado = 1;
        }
    }
    return resultado;
}

// Destroys the entries and then empties the list, leaving the list object itself reusable. Entries
// must have been created with new, as LeerSeleccion does, and each may appear only once, or it
// would be deleted twice.
void CCodificadorOrdenes::LiberarSeleccion(TListaSeleccion* lista) {
    if (!lista) {
        return;
    }
    for (TListaSeleccion::TNodo* nodo = lista->DarCabeza(); nodo; nodo = nodo->siguiente) {
        delete nodo->elemento;
        // Cleared so that no node holds a pointer to a destroyed entry while Vaciar runs over the
        // list.
        nodo->elemento = nullptr;
    }
    lista->Vaciar();
}

// The fixed part takes 8 + 4 + 2 + 4 + 4 = 22 bytes. In a live message with three selected entries
// the total is 2 for the header, 1 for the type, 22 and 16, which makes 41. Note that the flags
// come before the 16-bit wall value here, the reverse of CodificarEncolarMov.
int32_t CCodificadorOrdenes::CodificarMoverTropas(TVector2D* destino, int32_t* flags,
                                                  int32_t* muralla, float* orientacion,
                                                  float* valor, TListaSeleccion* seleccion,
                                                  CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_MOVER_TROPAS, escribir);
    campos.Punto(destino);
    campos.Entero(flags);
    campos.Corto(muralla);
    campos.Real(orientacion);
    campos.Real(valor);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// Sends 4 bytes of target id and 4 of flags before the selection. Several other orders on an
// entity, such as CodificarReparar and CodificarCurarTropa, share this exact layout, so only the
// type byte tells them apart.
int32_t CCodificadorOrdenes::CodificarAtacar(int32_t* objetivo, int32_t* flags,
                                             TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                             bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ATACAR, escribir);
    campos.Ente(objetivo);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// The target is a 16-bit number and not a 32-bit entity id, so it goes through Corto, and
// CodificarPorTipo keeps it in a different member from the one used by CodificarAtacar. The fixed
// part is 2 + 8 + 4 = 14 bytes.
int32_t CCodificadorOrdenes::CodificarAtacarPradera(int32_t* pradera, TVector2D* punto,
                                                    int32_t* flags, TListaSeleccion* seleccion,
                                                    CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ATACAR_PRADERA, escribir);
    campos.Corto(pradera);
    campos.Punto(punto);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarTransporte(TVector2D* punto, TListaSeleccion* seleccion,
                                                 CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_TRANSPORTE, escribir);
    campos.Punto(punto);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarRomperTropa(bool* valor, TListaSeleccion* seleccion,
                                                  CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ROMPER_TROPA, escribir);
    campos.Logico(valor);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// The amount is signed and limited to 16 bits, so a negative change such as -3 can be sent.
int32_t CCodificadorOrdenes::CodificarVariarUnidades(int32_t* unidades, TListaSeleccion* seleccion,
                                                     CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_VARIAR_UNIDADES, escribir);
    campos.Corto(unidades);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// Ends after the point, 1 + 8 = 9 bytes in all. There is no selection and no trailing 0 byte
// either, unlike CodificarMensajeChat, so a reader must not expect one.
int32_t CCodificadorOrdenes::CodificarAvisoMapa(uint8_t* civilizacion, TVector2D* punto,
                                                CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_AVISO_MAPA, escribir);
    campos.Byte(civilizacion);
    campos.Punto(punto);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarRecolocar(TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                                bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_RECOLOCAR, escribir);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// The wall value precedes the flags, giving 8 + 2 + 4 = 14 bytes. CodificarPatrullar uses the same
// layout, so reading one with the other's routine would succeed without any sign of the mix-up.
int32_t CCodificadorOrdenes::CodificarEncolarMov(TVector2D* punto, int32_t* muralla, int32_t* flags,
                                                 TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                                 bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ENCOLAR_MOV, escribir);
    campos.Punto(punto);
    campos.Corto(muralla);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarQuitarPuntoRuta(TVector2D* punto, int32_t* valor,
                                                      TListaSeleccion* seleccion,
                                                      CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_QUITAR_PUNTO_RUTA, escribir);
    campos.Punto(punto);
    campos.Corto(valor);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarCambioFormaSiguiente(TListaSeleccion* seleccion,
                                                           CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_CAMBIO_FORMA_SIGUIENTE, escribir);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarUnirEspecial(int32_t* ente, int32_t* flags,
                                                   TListaSeleccion* seleccion,
                                                   CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_UNIR_ESPECIAL, escribir);
    campos.Ente(ente);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarUnirMaquina(int32_t* maquina, int32_t* flags,
                                                  TListaSeleccion* seleccion,
                                                  CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_UNIR_MAQUINA, escribir);
    campos.Ente(maquina);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarConstruirGuarnicion(int32_t* estructura, int32_t* flags,
                                                          TListaSeleccion* seleccion,
                                                          CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_CONSTRUIR_GUARNICION, escribir);
    campos.Ente(estructura);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarInteractuarEstructura(int32_t* estructura, int32_t* flags,
                                                            TListaSeleccion* seleccion,
                                                            CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_INTERACTUAR_ESTRUCTURA, escribir);
    campos.Ente(estructura);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarUnirTropas(int32_t* valor, TListaSeleccion* seleccion,
                                                 CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_UNIR_TROPAS, escribir);
    campos.Entero(valor);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarDistribuirTropas(int32_t* valor, TListaSeleccion* seleccion,
                                                       CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_DISTRIBUIR_TROPAS, escribir);
    campos.Entero(valor);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// The structure passes through Entero and not Ente. The bytes are the same, but in
// CodificarPorTipo the value is stored in entero instead of id, which matters to code that fills
// in or inspects a TValoresOrden.
int32_t CCodificadorOrdenes::CodificarGestionEstructuras(int32_t* estructura, uint8_t* accion,
                                                         CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_GESTION_ESTRUCTURAS, escribir);
    campos.Entero(estructura);
    campos.Byte(accion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarSacarTropasContenedor(TListaSeleccion* seleccion,
                                                            CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_SACAR_TROPAS_CONTENEDOR, escribir);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarMarcarSalidaContenedor(TListaSeleccion* seleccion,
                                                             CBufferMensaje* buffer,
                                                             bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_MARCAR_SALIDA_CONTENEDOR, escribir);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarAbrirPuenteContenedor(TListaSeleccion* seleccion,
                                                            CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ABRIR_PUENTE_CONTENEDOR, escribir);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarOrientarTropas(TVector2D* punto, TListaSeleccion* seleccion,
                                                     CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ORIENTAR_TROPAS, escribir);
    campos.Punto(punto);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// The text has no fixed size, so the position of the selection depends on it. If the text is cut
// short, the selection has no bytes left either, and the list comes back empty.
int32_t CCodificadorOrdenes::CodificarCambioFormaGrupo(char* formacion, TListaSeleccion* seleccion,
                                                       CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_CAMBIO_FORMA_GRUPO, escribir);
    campos.Cadena(formacion);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarProtegerZona(TVector2D* punto, int32_t* flags,
                                                   TListaSeleccion* seleccion,
                                                   CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_PROTEGER_ZONA, escribir);
    campos.Punto(punto);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarProtegerTropa(int32_t* tropa, int32_t* flags,
                                                    TListaSeleccion* seleccion,
                                                    CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_PROTEGER_TROPA, escribir);
    campos.Ente(tropa);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// The single entity is named by its id, so no list follows. The body is exactly 4 bytes.
int32_t CCodificadorOrdenes::CodificarSacarEspecial(int32_t* unidad, CBufferMensaje* buffer,
                                                    bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_SACAR_ESPECIAL, escribir);
    campos.Ente(unidad);
    return campos.Resultado();
}

// The flag carries the wanted state and is not a toggle, so receiving the same message twice gives
// the same value.
int32_t CCodificadorOrdenes::CodificarPausa(bool* pausa, CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_PAUSA, escribir);
    campos.Logico(pausa);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarPaso(CBufferMensaje* buffer, bool escribir) {
    return CodificarSinCampos(ORDEN_PASO, buffer, escribir);
}

int32_t CCodificadorOrdenes::CodificarNinguna(CBufferMensaje* buffer, bool escribir) {
    return CodificarSinCampos(ORDEN_NINGUNA, buffer, escribir);
}

// The header and type byte are the whole message. Writing happens entirely in the constructor, and
// reading consumes nothing, so a present buffer gives 0 even when it has no bytes left.
int32_t CCodificadorOrdenes::CodificarSinCampos(int32_t tipo, CBufferMensaje* buffer,
                                                bool escribir) {
    CCamposOrden campos(*this, buffer, tipo, escribir);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarPatrullar(TVector2D* punto, int32_t* valor, int32_t* flags,
                                                TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                                bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_PATRULLAR, escribir);
    campos.Punto(punto);
    campos.Corto(valor);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarAvisoMapaAliados(uint8_t* civilizacion, TVector2D* punto,
                                                       CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_AVISO_MAPA_ALIADOS, escribir);
    campos.Byte(civilizacion);
    campos.Punto(punto);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarHoldPosition(bool* mantener, TListaSeleccion* seleccion,
                                                   CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_HOLD_POSITION, escribir);
    campos.Logico(mantener);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarMoverLibremente(TListaSeleccion* seleccion,
                                                      CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_MOVER_LIBREMENTE, escribir);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// The extra value is sent in 32 bits here, while CodificarQuitarPuntoRuta sends the one after its
// point in 16. The bodies are therefore 12 and 10 bytes long before the selection and cannot be
// exchanged.
int32_t CCodificadorOrdenes::CodificarEngancharMuralla(TVector2D* punto, int32_t* valor,
                                                       TListaSeleccion* seleccion,
                                                       CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ENGANCHAR_MURALLA, escribir);
    campos.Punto(punto);
    campos.Entero(valor);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// The troop type is sent by name, not by number. When reading, the argument is an output array and
// needs room for kTamNombreOrdenRed characters; the same holds for the queueing and reducing
// orders below.
int32_t CCodificadorOrdenes::CodificarEntrenarTropas(char* tipoTropa, TListaSeleccion* seleccion,
                                                     CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ENTRENAR_TROPAS, escribir);
    campos.Cadena(tipoTropa);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarEncolarEntrenamiento(char* tipoTropa,
                                                           TListaSeleccion* seleccion,
                                                           CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ENCOLAR_ENTRENAMIENTO, escribir);
    campos.Cadena(tipoTropa);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// Refers to an item by a 16-bit position, whereas CodificarReducirEntrenamiento refers to one by
// type name. CodificarDesencolarEntrenamiento has the same body as this one and differs only in
// its type byte.
int32_t CCodificadorOrdenes::CodificarAbortarEntrenamiento(int32_t* posicion,
                                                           TListaSeleccion* seleccion,
                                                           CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ABORTAR_ENTRENAMIENTO, escribir);
    campos.Corto(posicion);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarDesencolarEntrenamiento(int32_t* posicion,
                                                              TListaSeleccion* seleccion,
                                                              CBufferMensaje* buffer,
                                                              bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_DESENCOLAR_ENTRENAMIENTO, escribir);
    campos.Corto(posicion);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarReducirEntrenamiento(char* tipoTropa,
                                                           TListaSeleccion* seleccion,
                                                           CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_REDUCIR_ENTRENAMIENTO, escribir);
    campos.Cadena(tipoTropa);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// The civilisation takes 32 bits here but a single byte in the map notice and alliance orders. The
// two widths are part of the format, so this field cannot be changed to Byte to match them.
int32_t CCodificadorOrdenes::CodificarRallyPoint(TVector2D* punto, int32_t* civilizacion,
                                                 TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                                 bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_RALLY_POINT, escribir);
    campos.Punto(punto);
    campos.Entero(civilizacion);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarReparar(int32_t* ente, int32_t* flags,
                                              TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                              bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_REPARAR, escribir);
    campos.Ente(ente);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarTransformarALigera(bool* valor, TListaSeleccion* seleccion,
                                                         CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_TRANSFORMAR_A_LIGERA, escribir);
    campos.Logico(valor);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// After the type name come 8 + 4 + 4 = 16 fixed bytes. If the message ends inside the name, the
// point keeps the caller's old value while the number and flags become 0, so the result must be
// checked before any of them is used.
int32_t CCodificadorOrdenes::CodificarConstruir(char* tipo, TVector2D* punto, float* valor,
                                                int32_t* flags, TListaSeleccion* seleccion,
                                                CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_CONSTRUIR, escribir);
    campos.Cadena(tipo);
    campos.Punto(punto);
    campos.Real(valor);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarContinuarConstruccion(int32_t* estructura, int32_t* flags,
                                                            TListaSeleccion* seleccion,
                                                            CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_CONTINUAR_CONSTRUCCION, escribir);
    campos.Ente(estructura);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarAbortarConstruccion(TListaSeleccion* seleccion,
                                                          CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ABORTAR_CONSTRUCCION, escribir);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// Two single bytes and nothing more. The order of the arguments is the order on the wire, so
// swapping them exchanges the two sides. Breaking and creating an alliance use the same body.
int32_t CCodificadorOrdenes::CodificarSolicitarAlianza(uint8_t* civilizacion, uint8_t* otra,
                                                       CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_SOLICITAR_ALIANZA, escribir);
    campos.Byte(civilizacion);
    campos.Byte(otra);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarRomperAlianza(uint8_t* civilizacion, uint8_t* otra,
                                                    CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ROMPER_ALIANZA, escribir);
    campos.Byte(civilizacion);
    campos.Byte(otra);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarCrearAlianza(uint8_t* civilizacion, uint8_t* otra,
                                                   CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_CREAR_ALIANZA, escribir);
    campos.Byte(civilizacion);
    campos.Byte(otra);
    return campos.Resultado();
}

// Target id and point are both sent on each call, whichever of them the ability needs, so the
// layout stays the same: name, 4 bytes of id, 8 of point and 4 of flags.
int32_t CCodificadorOrdenes::CodificarEjecutarHabilidad(char* habilidad, int32_t* objetivo,
                                                        TVector2D* punto, int32_t* flags,
                                                        TListaSeleccion* seleccion,
                                                        CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_EJECUTAR_HABILIDAD, escribir);
    campos.Cadena(habilidad);
    campos.Ente(objetivo);
    campos.Punto(punto);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// The same as CodificarEjecutarHabilidad without the target id, so 12 fixed bytes follow the name
// instead of 16. Its own type value is what keeps a reader from looking for the missing id.
int32_t CCodificadorOrdenes::CodificarEjecutarHabilidadMuralla(char* habilidad, TVector2D* punto,
                                                               int32_t* flags,
                                                               TListaSeleccion* seleccion,
                                                               CBufferMensaje* buffer,
                                                               bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_EJECUTAR_HABILIDAD_MURALLA, escribir);
    campos.Cadena(habilidad);
    campos.Punto(punto);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarCancelarHabilidad(char* habilidad, TListaSeleccion* seleccion,
                                                        CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_CANCELAR_HABILIDAD, escribir);
    campos.Cadena(habilidad);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarCompletaEspecial(TListaSeleccion* seleccion,
                                                       CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_COMPLETA_ESPECIAL, escribir);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarRegresarFamiliar(TListaSeleccion* seleccion,
                                                       CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_REGRESAR_FAMILIAR, escribir);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarSacarTropaEspecial(int32_t* tropa, TListaSeleccion* seleccion,
                                                         CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_SACAR_TROPA_ESPECIAL, escribir);
    campos.Ente(tropa);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// Carries one entity id in addition to the selection list, so a reader must not take the list as
// the only subject of the order. The group variant that follows has the same body.
int32_t CCodificadorOrdenes::CodificarSeleccionSimpleContenedor(int32_t* tropa, bool* valor,
                                                                TListaSeleccion* seleccion,
                                                                CBufferMensaje* buffer,
                                                                bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_SELECCION_SIMPLE_CONTENEDOR, escribir);
    campos.Ente(tropa);
    campos.Logico(valor);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarSeleccionGrupoContenedor(int32_t* tropa, bool* valor,
                                                               TListaSeleccion* seleccion,
                                                               CBufferMensaje* buffer,
                                                               bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_SELECCION_GRUPO_CONTENEDOR, escribir);
    campos.Ente(tropa);
    campos.Logico(valor);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// Puts one order inside another. If the inner record does not fit, reading moves to the end, so
// the selection fails too and the list is left empty. An outer list is thus not paired with a
// missing inner order.
int32_t CCodificadorOrdenes::CodificarEncolarOrden(TOrdenTropa* orden, TListaSeleccion* seleccion,
                                                   CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ENCOLAR_ORDEN, escribir);
    campos.Orden(orden);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarCambioActitud(bool* defensiva, TListaSeleccion* seleccion,
                                                    CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_CAMBIO_ACTITUD, escribir);
    campos.Logico(defensiva);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarPonerCorriendo(bool* correr, TListaSeleccion* seleccion,
                                                     CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_PONER_CORRIENDO, escribir);
    campos.Logico(correr);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarExplorar(TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                               bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_EXPLORAR, escribir);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarTransformarACenturion(bool* valor, TListaSeleccion* seleccion,
                                                            CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_TRANSFORMAR_A_CENTURION, escribir);
    campos.Logico(valor);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarCurarTropa(int32_t* tropa, int32_t* flags,
                                                 TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                                 bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_CURAR_TROPA, escribir);
    campos.Ente(tropa);
    campos.Entero(flags);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// The flag is sent between the name and the selection. CodificarCancelarHabilidad has no such
// byte, so reading one as the other would take the flag for the selection count.
int32_t CCodificadorOrdenes::CodificarActivarHabilidad(char* habilidad, bool* anyadir,
                                                       TListaSeleccion* seleccion,
                                                       CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ACTIVAR_HABILIDAD, escribir);
    campos.Cadena(habilidad);
    campos.Logico(anyadir);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

int32_t CCodificadorOrdenes::CodificarMarcarTropas(bool* valor, TListaSeleccion* seleccion,
                                                   CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_MARCAR_TROPAS, escribir);
    campos.Logico(valor);
    campos.Seleccion(seleccion);
    return campos.Resultado();
}

// Here the civilisation is a wide string, not the byte used by the alliance orders. When reading,
// the text needs room for kTamTextoChat characters and the two names for kTamNombreOrdenRed each.
// The strings have their own length prefixes, so each one must be complete for the next to start
// correctly.
int32_t CCodificadorOrdenes::CodificarMensajeChat(char16_t* texto, char16_t* civilizacion,
                                                  char16_t* destinatario, int32_t* tipoChat,
                                                  CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_MENSAJE_CHAT, escribir);
    campos.Texto(texto);
    campos.Nombre(civilizacion);
    campos.Nombre(destinatario);
    campos.Corto(tipoChat);
    campos.ListaAusente();
    return campos.Resultado();
}

// Uses the string form with a 32-bit count, not the prefixed form of the chat names. A name of
// three characters gives 4 + 4 * 2 = 12 bytes, and the closing 0 makes the body 13.
int32_t CCodificadorOrdenes::CodificarAbandonoJugador(char16_t* jugador, CBufferMensaje* buffer,
                                                      bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_ABANDONO_JUGADOR, escribir);
    campos.Cadena32(jugador);
    campos.ListaAusente();
    return campos.Resultado();
}

// The giver goes first and the receiver second. If the first name is damaged, reading jumps to the
// end, so the second also comes back empty and a damaged message does not yield a receiver on its
// own.
int32_t CCodificadorOrdenes::CodificarCederTropas(char16_t* jugador, char16_t* receptor,
                                                  CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_CEDER_TROPAS, escribir);
    campos.Cadena32(jugador);
    campos.Cadena32(receptor);
    campos.ListaAusente();
    return campos.Resultado();
}

// The body is only the closing 0 byte, so unlike the orders built on CodificarSinCampos, reading
// it needs one byte to be present.
int32_t CCodificadorOrdenes::CodificarFinSecuencia(CBufferMensaje* buffer, bool escribir) {
    CCamposOrden campos(*this, buffer, ORDEN_FIN_SECUENCIA, escribir);
    campos.ListaAusente();
    return campos.Resultado();
}

// Lets code that knows the type only at run time use the same routines. The members of the values
// object are shared: id, entero or corto mean different things from one order to another, and a
// read changes only those its order uses. For orders without a selection the list argument is
// ignored, so on reading it keeps its old contents. A new order type needs a case here as well as
// its own method.
int32_t CCodificadorOrdenes::CodificarPorTipo(int32_t tipo, TValoresOrden* valores,
                                              TListaSeleccion* seleccion, CBufferMensaje* buffer,
                                              bool escribir) {
    switch (tipo) {
        case ORDEN_MOVER_TROPAS:
            // The wall value goes in corto, the orientation in real and the remaining number in
            // otroReal. Writers and readers that use TValoresOrden have to agree on this mapping,
            // since the two floats would be swapped without an error.
            return CodificarMoverTropas(&valores->punto, &valores->flags, &valores->corto,
                                        &valores->real, &valores->otroReal, seleccion, buffer,
                                        escribir);
        case ORDEN_ATACAR:
            return CodificarAtacar(&valores->id, &valores->flags, seleccion, buffer, escribir);
        case ORDEN_ATACAR_PRADERA:
            return CodificarAtacarPradera(&valores->corto, &valores->punto, &valores->flags,
                                          seleccion, buffer, escribir);
        case ORDEN_TRANSPORTE:
            return CodificarTransporte(&valores->punto, seleccion, buffer, escribir);
        case ORDEN_ROMPER_TROPA:
            return CodificarRomperTropa(&valores->logico, seleccion, buffer, escribir);
        case ORDEN_VARIAR_UNIDADES:
            return CodificarVariarUnidades(&valores->corto, seleccion, buffer, escribir);
        case ORDEN_AVISO_MAPA:
            return CodificarAvisoMapa(&valores->byte, &valores->punto, buffer, escribir);
        case ORDEN_RECOLOCAR:
            return CodificarRecolocar(seleccion, buffer, escribir);
        case ORDEN_ENCOLAR_MOV:
            return CodificarEncolarMov(&valores->punto, &valores->corto, &valores->flags, seleccion,
                                       buffer, escribir);
        case ORDEN_QUITAR_PUNTO_RUTA:
            return CodificarQuitarPuntoRuta(&valores->punto, &valores->corto, seleccion, buffer,
                                            escribir);
        case ORDEN_CAMBIO_FORMA_SIGUIENTE:
            return CodificarCambioFormaSiguiente(seleccion, buffer, escribir);
        case ORDEN_UNIR_ESPECIAL:
            return CodificarUnirEspecial(&valores->id, &valores->flags, seleccion, buffer,
                                         escribir);
        case ORDEN_UNIR_MAQUINA:
            return CodificarUnirMaquina(&valores->id, &valores->flags, seleccion, buffer, escribir);
        case ORDEN_CONSTRUIR_GUARNICION:
            return CodificarConstruirGuarnicion(&valores->id, &valores->flags, seleccion, buffer,
                                                escribir);
        case ORDEN_INTERACTUAR_ESTRUCTURA:
            return CodificarInteractuarEstructura(&valores->id, &valores->flags, seleccion, buffer,
                                                  escribir);
        case ORDEN_UNIR_TROPAS:
            return CodificarUnirTropas(&valores->entero, seleccion, buffer, escribir);
        case ORDEN_DISTRIBUIR_TROPAS:
            return CodificarDistribuirTropas(&valores->entero, seleccion, buffer, escribir);
        case ORDEN_GESTION_ESTRUCTURAS:
            return CodificarGestionEstructuras(&valores->entero, &valores->byte, buffer, escribir);
        case ORDEN_SACAR_TROPAS_CONTENEDOR:
            return CodificarSacarTropasContenedor(seleccion, buffer, escribir);
        case ORDEN_MARCAR_SALIDA_CONTENEDOR:
            return CodificarMarcarSalidaContenedor(seleccion, buffer, escribir);
        case ORDEN_ABRIR_PUENTE_CONTENEDOR:
            return CodificarAbrirPuenteContenedor(seleccion, buffer, escribir);
        case ORDEN_ORIENTAR_TROPAS:
            return CodificarOrientarTropas(&valores->punto, seleccion, buffer, escribir);
        case ORDEN_CAMBIO_FORMA_GRUPO:
            return CodificarCambioFormaGrupo(valores->nombre, seleccion, buffer, escribir);
        case ORDEN_PROTEGER_ZONA:
            return CodificarProtegerZona(&valores->punto, &valores->flags, seleccion, buffer,
                                         escribir);
        case ORDEN_NINGUNA:
            return CodificarNinguna(buffer, escribir);
        case ORDEN_PROTEGER_TROPA:
            return CodificarProtegerTropa(&valores->id, &valores->flags, seleccion, buffer,
                                          escribir);
        case ORDEN_SACAR_ESPECIAL:
            return CodificarSacarEspecial(&valores->id, buffer, escribir);
        case ORDEN_PAUSA:
            return CodificarPausa(&valores->logico, buffer, escribir);
        case ORDEN_PASO:
            return CodificarPaso(buffer, escribir);
        case ORDEN_PATRULLAR:
            return CodificarPatrullar(&valores->punto, &valores->corto, &valores->flags, seleccion,
                                      buffer, escribir);
        case ORDEN_AVISO_MAPA_ALIADOS:
            return CodificarAvisoMapaAliados(&valores->byte, &valores->punto, buffer, escribir);
        case ORDEN_HOLD_POSITION:
            return CodificarHoldPosition(&valores->logico, seleccion, buffer, escribir);
        case ORDEN_MOVER_LIBREMENTE:
            return CodificarMoverLibremente(seleccion, buffer, escribir);
        case ORDEN_ENGANCHAR_MURALLA:
            return CodificarEngancharMuralla(&valores->punto, &valores->entero, seleccion, buffer,
                                             escribir);
        case ORDEN_ENTRENAR_TROPAS:
            return CodificarEntrenarTropas(valores->nombre, seleccion, buffer, escribir);
        case ORDEN_ENCOLAR_ENTRENAMIENTO:
            return CodificarEncolarEntrenamiento(valores->nombre, seleccion, buffer, escribir);
        case ORDEN_ABORTAR_ENTRENAMIENTO:
            return CodificarAbortarEntrenamiento(&valores->corto, seleccion, buffer, escribir);
        case ORDEN_DESENCOLAR_ENTRENAMIENTO:
            return CodificarDesencolarEntrenamiento(&valores->corto, seleccion, buffer, escribir);
        case ORDEN_REDUCIR_ENTRENAMIENTO:
            return CodificarReducirEntrenamiento(valores->nombre, seleccion, buffer, escribir);
        case ORDEN_RALLY_POINT:
            return CodificarRallyPoint(&valores->punto, &valores->entero, seleccion, buffer,
                                       escribir);
        case ORDEN_REPARAR:
            return CodificarReparar(&valores->id, &valores->flags, seleccion, buffer, escribir);
        case ORDEN_TRANSFORMAR_A_LIGERA:
            return CodificarTransformarALigera(&valores->logico, seleccion, buffer, escribir);
        case ORDEN_CONSTRUIR:
            return CodificarConstruir(valores->nombre, &valores->punto, &valores->real,
                                      &valores->flags, seleccion, buffer, escribir);
        case ORDEN_CONTINUAR_CONSTRUCCION:
            return CodificarContinuarConstruccion(&valores->id, &valores->flags, seleccion, buffer,
                                                  escribir);
        case ORDEN_ABORTAR_CONSTRUCCION:
            return CodificarAbortarConstruccion(seleccion, buffer, escribir);
        case ORDEN_SOLICITAR_ALIANZA:
            return CodificarSolicitarAlianza(&valores->byte, &valores->otroByte, buffer, escribir);
        case ORDEN_ROMPER_ALIANZA:
            return CodificarRomperAlianza(&valores->byte, &valores->otroByte, buffer, escribir);
        case ORDEN_CREAR_ALIANZA:
            return CodificarCrearAlianza(&valores->byte, &valores->otroByte, buffer, escribir);
        case ORDEN_EJECUTAR_HABILIDAD:
            return CodificarEjecutarHabilidad(valores->nombre, &valores->id, &valores->punto,
                                              &valores->flags, seleccion, buffer, escribir);
        case ORDEN_EJECUTAR_HABILIDAD_MURALLA:
            return CodificarEjecutarHabilidadMuralla(valores->nombre, &valores->punto,
                                                     &valores->flags, seleccion, buffer, escribir);
        case ORDEN_CANCELAR_HABILIDAD:
            return CodificarCancelarHabilidad(valores->nombre, seleccion, buffer, escribir);
        case ORDEN_COMPLETA_ESPECIAL:
            return CodificarCompletaEspecial(seleccion, buffer, escribir);
        case ORDEN_REGRESAR_FAMILIAR:
            return CodificarRegresarFamiliar(seleccion, buffer, escribir);
        case ORDEN_SACAR_TROPA_ESPECIAL:
            return CodificarSacarTropaEspecial(&valores->id, seleccion, buffer, escribir);
        case ORDEN_SELECCION_SIMPLE_CONTENEDOR:
            return CodificarSeleccionSimpleContenedor(&valores->id, &valores->logico, seleccion,
                                                      buffer, escribir);
        case ORDEN_SELECCION_GRUPO_CONTENEDOR:
            return CodificarSeleccionGrupoContenedor(&valores->id, &valores->logico, seleccion,
                                                     buffer, escribir);
        case ORDEN_ENCOLAR_ORDEN:
            return CodificarEncolarOrden(&valores->orden, seleccion, buffer, escribir);
        case ORDEN_CAMBIO_ACTITUD:
            return CodificarCambioActitud(&valores->logico, seleccion, buffer, escribir);
        case ORDEN_PONER_CORRIENDO:
            return CodificarPonerCorriendo(&valores->logico, seleccion, buffer, escribir);
        case ORDEN_EXPLORAR:
            return CodificarExplorar(seleccion, buffer, escribir);
        case ORDEN_TRANSFORMAR_A_CENTURION:
            return CodificarTransformarACenturion(&valores->logico, seleccion, buffer, escribir);
        case ORDEN_CURAR_TROPA:
            return CodificarCurarTropa(&valores->id, &valores->flags, seleccion, buffer, escribir);
        case ORDEN_ACTIVAR_HABILIDAD:
            return CodificarActivarHabilidad(valores->nombre, &valores->logico, seleccion, buffer,
                                             escribir);
        case ORDEN_MARCAR_TROPAS:
            return CodificarMarcarTropas(&valores->logico, seleccion, buffer, escribir);
        case ORDEN_MENSAJE_CHAT:
            // The chat text has its own, differently sized member, while the two wide names reuse
            // the ones that CodificarAbandonoJugador and CodificarCederTropas also use.
            return CodificarMensajeChat(valores->texto, valores->nombreAncho,
                                        valores->otroNombreAncho, &valores->corto, buffer,
                                        escribir);
        case ORDEN_ABANDONO_JUGADOR:
            return CodificarAbandonoJugador(valores->nombreAncho, buffer, escribir);
        case ORDEN_CEDER_TROPAS:
            return CodificarCederTropas(valores->nombreAncho, valores->otroNombreAncho, buffer,
                                        escribir);
        case ORDEN_FIN_SECUENCIA:
            return CodificarFinSecuencia(buffer, escribir);
        // Unknown types fail without touching the buffer, so nothing is written and the read
        // position stays where it was. ORDEN_EMBESTIR also ends up here, which is why SaltarOrden
        // deals with it first.
        default:
            return 1;
    }
}

// Moves the read position past the body of one order by decoding it and dropping the values. This
// avoids a separate table of sizes, which could not cover strings and selections anyway. The type
// must already have been read, and 1 means the position cannot be relied on as the start of the
// next order.
int32_t CCodificadorOrdenes::SaltarOrden(CBufferMensaje* buffer, int32_t tipo) {
    // The ramming order has no message form: none of its bytes travel.
    if (tipo == ORDEN_EMBESTIR) {
        // Succeeds without moving, since there are no bytes to pass over. Sending this type on to
        // the switch would report a failure instead.
        return buffer ? 0 : 1;
    }
    TValoresOrden valores;
    // A fresh coder without Init is enough, because mode, sender and world are used only for
    // headers and headers are only written.
    CCodificadorOrdenes lector;
    // The null list makes LeerSeleccion step over its entries without allocating any, so there is
    // nothing to release afterwards.
    return lector.CodificarPorTipo(tipo, &valores, nullptr, buffer, false);
}
