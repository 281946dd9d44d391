/*
 * Checks the byte form of game orders in both directions. The same call writes or reads according
 * to its last argument, so the fields travel in one order: values and a selection go into a
 * buffer, and the bytes are then read into fresh values or stepped over by SaltarOrden. A result
 * of 0 means the order was whole and 1 that it was short or had no operation. In the network form
 * a message starts with MSG_ORDEN, the sender and the type, and these three bytes must be consumed
 * before the body is read.
 */
#include "orders/CodificadorOrdenes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orders/BufferMensaje.h"
#include "world/Mundo.h"

namespace {

using TBytes = std::vector<uint8_t>;

TBytes BytesDe(const CBufferMensaje& buffer) {
    return TBytes(buffer.DarDatos(), buffer.DarDatos() + buffer.DarLongitud());
}

// A selection the test owns: its entries are freed with it.
class CSeleccion {
public:
    CSeleccion() = default;
    CSeleccion(std::initializer_list<TEntradaSeleccion> entradas) {
        // The list holds pointers and LiberarSeleccion frees what they point to, so each entry is
        // copied to the heap. Entries added by a read are freed the same way.
        for (const TEntradaSeleccion& entrada : entradas) {
            lista.Anyadir(new TEntradaSeleccion(entrada));
        }
    }
    ~CSeleccion() { CCodificadorOrdenes::LiberarSeleccion(&lista); }
    // Two copies would free the same entries twice.
    CSeleccion(const CSeleccion&) = delete;
    CSeleccion& operator=(const CSeleccion&) = delete;

    TListaSeleccion* operator->() { return &lista; }
    TListaSeleccion* Lista() { return &lista; }
    const TEntradaSeleccion& Entrada(int i) const {
        // The walk has no bounds check, so i must be below the element count; the caller asserts
        // the count first.
        const TListaSeleccion::TNodo* nodo = lista.DarCabeza();
        for (; i > 0; i--) {
            nodo = nodo->siguiente;
        }
        return *nodo->elemento;
    }

private:
    TListaSeleccion lista;
};

// A received message: reading mode over the bytes.
void Recibir(CBufferMensaje* buffer, const TBytes& bytes) {
    ASSERT_EQ(buffer->InitDesde(bytes.data(), static_cast<int32_t>(bytes.size())), 0);
}

// Every field a value of its own, so a field read in another's place shows.
TValoresOrden ValoresDistintos() {
    TValoresOrden valores;
    // Some values show a wrong width: 40000 does not fit a signed 16-bit field, and 70000 no
    // 16-bit field at all. The fractions are exact in binary, so writing back what was read gives
    // the same bytes.
    valores.punto = CrearVector2D(1.5f, -2.5f);
    valores.id = 40000;
    valores.flags = 0x21;
    valores.corto = -3;
    valores.entero = 70000;
    valores.real = 0.75f;
    valores.otroReal = 8.0f;
    valores.logico = true;
    valores.byte = 7;
    valores.otroByte = 9;
    std::strcpy(valores.nombre, "Arquero");
    // copy adds no terminator, so the three wide texts end correctly only if the arrays already
    // hold zeros behind them.
    std::u16string(u"Hola").copy(valores.texto, 4);
    std::u16string(u"Ana").copy(valores.nombreAncho, 3);
    std::u16string(u"Beto").copy(valores.otroNombreAncho, 4);
    valores.orden.codigo = OT_MOVER;
    valores.orden.parametro = -1.0f;
    std::strcpy(valores.orden.nombre, "Cuadro");
    return valores;
}

// The network form of an order of that type written from those values.
TBytes Escribir(int32_t tipo, TValoresOrden* valores, TListaSeleccion* seleccion) {
    CCodificadorOrdenes codificador;
    (void)codificador.Init(false);
    // Sender 3 becomes the second byte of the message. The buffer needs no Init of its own,
    // because a network write starts it anew.
    codificador.PonerEmisor(3);
    CBufferMensaje buffer;
    EXPECT_EQ(codificador.CodificarPorTipo(tipo, valores, seleccion, &buffer, true), 0) << tipo;
    return BytesDe(buffer);
}

// Reads the order at the buffer's position into fresh values.
int32_t Leer(CBufferMensaje* buffer, int32_t tipo, TValoresOrden* valores,
             TListaSeleccion* seleccion) {
    // The header must already be behind the position, as the call below begins with the first
    // field of the body.
    CCodificadorOrdenes codificador;
    (void)codificador.Init(false);
    return codificador.CodificarPorTipo(tipo, valores, seleccion, buffer, false);
}

// The body of a network message: what follows the type byte.
TBytes Cuerpo(const TBytes& mensaje) {
    // The three bytes dropped are MSG_ORDEN, the sender and the type; with a shorter message the
    // start would lie past the end.
    return TBytes(mensaje.begin() + 3, mensaje.end());
}

// Expected lengths, stated apart from the encoder so that a changed field shows.
// ORDEN_MOVER_TROPAS has 8 + 4 + 2 + 4 + 4 bytes of values and 11 of selection, 33 in all. A new
// order type needs a row here, because the skip test expects zero bytes for a type it does not
// find.
struct TLongitudOrden {
    int32_t tipo;
    int32_t bytes;  // after the type byte, for ValoresDistintos and a two-entry selection
};

// Field sizes: point 8, i32 and ids 4, i16 2, f32 4, bool and u8 1, "Arquero" 8, wide "Hola" 9,
// "Ana" 7 and "Beto" 9, as 32-bit-count names 12 and 14, a record 296, the selection 11, an
// absent one 1.
const TLongitudOrden kLongitudes[] = {
    {ORDEN_MOVER_TROPAS, 33},
    {ORDEN_ATACAR, 19},
    {ORDEN_ATACAR_PRADERA, 25},
    {ORDEN_TRANSPORTE, 19},
    {ORDEN_ROMPER_TROPA, 12},
    {ORDEN_VARIAR_UNIDADES, 13},
    {ORDEN_AVISO_MAPA, 9},
    {ORDEN_RECOLOCAR, 11},
    {ORDEN_ENCOLAR_MOV, 25},
    {ORDEN_QUITAR_PUNTO_RUTA, 21},
    {ORDEN_CAMBIO_FORMA_SIGUIENTE, 11},
    {ORDEN_UNIR_ESPECIAL, 19},
    {ORDEN_UNIR_MAQUINA, 19},
    {ORDEN_CONSTRUIR_GUARNICION, 19},
    {ORDEN_INTERACTUAR_ESTRUCTURA, 19},
    {ORDEN_UNIR_TROPAS, 15},
    {ORDEN_DISTRIBUIR_TROPAS, 15},
    {ORDEN_GESTION_ESTRUCTURAS, 5},
    {ORDEN_SACAR_TROPAS_CONTENEDOR, 11},
    {ORDEN_MARCAR_SALIDA_CONTENEDOR, 11},
    {ORDEN_ABRIR_PUENTE_CONTENEDOR, 11},
    {ORDEN_ORIENTAR_TROPAS, 19},
    {ORDEN_CAMBIO_FORMA_GRUPO, 19},
    {ORDEN_PROTEGER_ZONA, 23},
    {ORDEN_NINGUNA, 0},
    {ORDEN_PROTEGER_TROPA, 19},
    {ORDEN_SACAR_ESPECIAL, 4},
    {ORDEN_PAUSA, 1},
    {ORDEN_PASO, 0},
    {ORDEN_PATRULLAR, 25},
    {ORDEN_AVISO_MAPA_ALIADOS, 9},
    {ORDEN_HOLD_POSITION, 12},
    {ORDEN_MOVER_LIBREMENTE, 11},
    {ORDEN_ENGANCHAR_MURALLA, 23},
    {ORDEN_ENTRENAR_TROPAS, 19},
    {ORDEN_ENCOLAR_ENTRENAMIENTO, 19},
    {ORDEN_ABORTAR_ENTRENAMIENTO, 13},
    {ORDEN_DESENCOLAR_ENTRENAMIENTO, 13},
    {ORDEN_REDUCIR_ENTRENAMIENTO, 19},
    {ORDEN_RALLY_POINT, 23},
    {ORDEN_REPARAR, 19},
    {ORDEN_TRANSFORMAR_A_LIGERA, 12},
    {ORDEN_CONSTRUIR, 35},
    {ORDEN_CONTINUAR_CONSTRUCCION, 19},
    {ORDEN_ABORTAR_CONSTRUCCION, 11},
    {ORDEN_SOLICITAR_ALIANZA, 2},
    {ORDEN_ROMPER_ALIANZA, 2},
    {ORDEN_CREAR_ALIANZA, 2},
    {ORDEN_EJECUTAR_HABILIDAD, 35},
    {ORDEN_EJECUTAR_HABILIDAD_MURALLA, 31},
    {ORDEN_CANCELAR_HABILIDAD, 19},
    {ORDEN_COMPLETA_ESPECIAL, 11},
    {ORDEN_REGRESAR_FAMILIAR, 11},
    {ORDEN_SACAR_TROPA_ESPECIAL, 15},
    {ORDEN_SELECCION_SIMPLE_CONTENEDOR, 16},
    {ORDEN_SELECCION_GRUPO_CONTENEDOR, 16},
    {ORDEN_ENCOLAR_ORDEN, 307},
    {ORDEN_CAMBIO_ACTITUD, 12},
    {ORDEN_PONER_CORRIENDO, 12},
    {ORDEN_EXPLORAR, 11},
    {ORDEN_TRANSFORMAR_A_CENTURION, 12},
    {ORDEN_CURAR_TROPA, 19},
    {ORDEN_ACTIVAR_HABILIDAD, 20},
    {ORDEN_MARCAR_TROPAS, 12},
    {ORDEN_MENSAJE_CHAT, 28},
    {ORDEN_ABANDONO_JUGADOR, 13},
    {ORDEN_CEDER_TROPAS, 27},
    {ORDEN_FIN_SECUENCIA, 1},
};

}  // namespace

TEST(CodificadorOrdenes, MoveOrderHasTheListedBytes) {
    CCodificadorOrdenes codificador;
    ASSERT_EQ(codificador.Init(false), 0);
    codificador.PonerEmisor(3);
    TVector2D destino = CrearVector2D(10.0f, 20.0f);
    int32_t flags = 0x21;
    // Held in 32 bits here but sent in two bytes, so -1 appears as 0xFF, 0xFF.
    int32_t muralla = -1;
    float orientacion = 1.5f;
    float valor = 8.0f;
    CSeleccion seleccion{{7, ENTRADA_TROPA}};
    CBufferMensaje buffer;
    ASSERT_EQ(codificador.CodificarMoverTropas(&destino, &flags, &muralla, &orientacion, &valor,
                                               seleccion.Lista(), &buffer, true),
              0);
    // In order: message byte, sender, type, the point (10.0f is 00 00 20 41), flags, wall, 1.5f
    // and 8.0f. The selection closes the message with a count byte and, for each entry, its kind
    // in one byte and its id in four.
    const TBytes esperados = {0x04, 0x03, 0x00, 0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0xA0,
                              0x41, 0x21, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xC0,
                              0x3F, 0x00, 0x00, 0x00, 0x41, 0x01, 0x01, 0x07, 0x00, 0x00,
                              0x00};
    EXPECT_EQ(BytesDe(buffer), esperados);
}

TEST(CodificadorOrdenes, EntityIdsBeyond32767ReachTheirEntity) {
    CCodificadorOrdenes codificador;
    ASSERT_EQ(codificador.Init(false), 0);
    int32_t objetivo = 40000;
    int32_t flags = 1;
    // Cut to 16 bits, 40000 would come back as -25536 and 70000 as 4464, and both would name
    // another entity.
    CSeleccion seleccion{{40000, ENTRADA_TROPA}, {70000, ENTRADA_ESTRUCTURA}};
    CBufferMensaje buffer;
    ASSERT_EQ(codificador.CodificarAtacar(&objetivo, &flags, seleccion.Lista(), &buffer, true), 0);
    // The buffer just written turns to reading, and the three header bytes are taken off here
    // because the codec's read starts at the body.
    buffer.EmpezarLectura();
    EXPECT_EQ(buffer.LeerByte(), MSG_ORDEN);
    buffer.LeerByte();
    EXPECT_EQ(buffer.LeerByte(), ORDEN_ATACAR);
    objetivo = flags = 0;
    CSeleccion leida;
    EXPECT_EQ(codificador.CodificarAtacar(&objetivo, &flags, leida.Lista(), &buffer, false), 0);
    EXPECT_EQ(objetivo, 40000);
    EXPECT_EQ(flags, 1);
    ASSERT_EQ(leida->DarNumElementos(), 2);
    EXPECT_EQ(leida.Entrada(0).id, 40000);
    EXPECT_EQ(leida.Entrada(0).tipo, ENTRADA_TROPA);
    EXPECT_EQ(leida.Entrada(1).id, 70000);
    EXPECT_EQ(leida.Entrada(1).tipo, ENTRADA_ESTRUCTURA);
}

TEST(CodificadorOrdenes, RecordingFormStartsWithTheWorldTickOrWithTheTypeWithoutAGame) {
    CMundo mundo;
    // Each update advances the world tick by one, so it ends at 300, which is 0x012C.
    for (int i = 0; i < 300; i++) {
        mundo.ActualizarEscenarioYScript();
    }
    struct TCaso {
        const CMundo* mundo;
        TBytes esperados;
    } casos[] = {
        {&mundo, {0x00, 0x2C, 0x01, 0x00, 0x00, 0x2C, 0x01, 0x00, 0x00, ORDEN_PASO}},
        {nullptr, {ORDEN_PASO}},
    };
    // With a world the order is preceded by a zero byte and the tick twice, in four bytes each;
    // without one the type stands alone.
    for (const TCaso& caso : casos) {
        CCodificadorOrdenes codificador;
        ASSERT_EQ(codificador.Init(true, caso.mundo), 0);
        CBufferMensaje buffer;
        ASSERT_EQ(buffer.Init(16), 0);
        ASSERT_EQ(codificador.CodificarPaso(&buffer, true), 0);
        EXPECT_EQ(BytesDe(buffer), caso.esperados);
    }
}

TEST(CodificadorOrdenes, NetworkFormStartsEachOrderAnew) {
    CCodificadorOrdenes codificador;
    ASSERT_EQ(codificador.Init(false), 0);
    CBufferMensaje buffer;
    ASSERT_EQ(codificador.CodificarPaso(&buffer, true), 0);
    bool pausa = true;
    // This order goes into the buffer that still holds the previous one, and only its own 4 bytes
    // remain. The sender is 0 because none was set.
    ASSERT_EQ(codificador.CodificarPausa(&pausa, &buffer, true), 0);
    EXPECT_EQ(BytesDe(buffer), (TBytes{MSG_ORDEN, 0, ORDEN_PAUSA, 1}));
    // The first End after Init returns true, and a second one finds nothing left to close.
    EXPECT_TRUE(codificador.End());
    EXPECT_FALSE(codificador.End());
}

TEST(CodificadorOrdenes, ReadsFollowTheShortReadRule) {
    CBufferMensaje buffer;
    CCodificadorOrdenes codificador;
    ASSERT_EQ(codificador.Init(false), 0);

    // A bool byte of 2 reads as 1.
    Recibir(&buffer, {0x02, 0x00});
    bool valor = false;
    CSeleccion seleccion;
    EXPECT_EQ(codificador.CodificarRomperTropa(&valor, seleccion.Lista(), &buffer, false), 0);
    EXPECT_TRUE(valor);

    // A move cut inside its wall section: the fields that are not all there read as zero and
    // leave the position, so the selection count is the cut field's byte.
    Recibir(&buffer, {0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0xA0, 0x41, 0x21, 0x00, 0x00, 0x00,
                      0xFF});
    TVector2D destino;
    // Starting at 5 separates a field read as zero from one left untouched.
    int32_t flags = 5, muralla = 5;
    float orientacion = 5.0f, otro = 5.0f;
    // After 12 bytes only 0xFF is left. The two-byte wall and both floats fail on it, and then it
    // is taken as a count of 255 entries. None of them is there, so the list stays empty and the
    // result is 1.
    EXPECT_EQ(codificador.CodificarMoverTropas(&destino, &flags, &muralla, &orientacion, &otro,
                                               seleccion.Lista(), &buffer, false),
              1);
    EXPECT_FLOAT_EQ(destino.x, 10.0f);
    EXPECT_EQ(flags, 0x21);
    EXPECT_EQ(muralla, 0);
    EXPECT_EQ(orientacion, 0.0f);
    EXPECT_EQ(buffer.DarPosicion(), buffer.DarLongitud());
    EXPECT_EQ(seleccion->DarNumElementos(), 0);

    // A point that is not all there leaves its destination and moves to the end.
    Recibir(&buffer, {0x00, 0x00, 0x20});
    // Preset because a short point is not zeroed as the single numbers are: the caller keeps what
    // was there.
    destino = CrearVector2D(3.0f, 4.0f);
    EXPECT_EQ(codificador.CodificarTransporte(&destino, seleccion.Lista(), &buffer, false), 1);
    EXPECT_FLOAT_EQ(destino.x, 3.0f);
    EXPECT_EQ(buffer.DarPosicion(), 3);
}

TEST(CodificadorOrdenes, CountedWideNamesKeepTheirRoomAndNeverReadPastTheData) {
    struct TCaso {
        const char* nombre;
        int32_t cuenta;
        int32_t caracteres;  // present after the count
        size_t longitud;     // of the name read
        int32_t resultado;
    } casos[] = {
        {"a name with its terminator", 4, 4, 3, 0},
        {"a count past the room keeps 255", 300, 300, 255, 0},
        {"a count of a million past the data", 1000000, 10, 0, 1},
        {"a count of zero", 0, 10, 0, 1},
        {"a negative count", -2, 10, 0, 1},
    };
    for (const TCaso& caso : casos) {
        // No character is zero, so the name can only end at a terminator set by the read. A count
        // of 4 therefore gives three characters, the fourth place going to the terminator.
        TBytes bytes(4 + 2 * static_cast<size_t>(caso.caracteres), 'x');
        for (int i = 0; i < 4; i++) {
            bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(caso.cuenta) >> (8 * i));
        }
        bytes.push_back(0);  // the absent list
        CBufferMensaje buffer;
        Recibir(&buffer, bytes);
        char16_t nombre[kTamNombreOrdenRed];
        std::fill(std::begin(nombre), std::end(nombre), u'?');
        CCodificadorOrdenes codificador;
        // A count past the room still consumes all its characters, or the list byte behind them
        // would be misread. A count that is zero, negative or beyond the data empties the name,
        // moves to the end and returns 1.
        EXPECT_EQ(codificador.CodificarAbandonoJugador(nombre, &buffer, false), caso.resultado)
            << caso.nombre;
        EXPECT_EQ(std::char_traits<char16_t>::length(nombre), caso.longitud) << caso.nombre;
        EXPECT_EQ(buffer.DarPosicion(), buffer.DarLongitud()) << caso.nombre;
    }
}

TEST(CodificadorOrdenes, LongNamesTravelWhole) {
    // A name of 300 characters travels with the long prefix and is cut where it is read.
    TValoresOrden valores;
    std::string largo(300, 'n');
    CCodificadorOrdenes codificador;
    ASSERT_EQ(codificador.Init(false), 0);
    char texto[301];
    std::strcpy(texto, largo.c_str());
    CSeleccion seleccion;
    CBufferMensaje buffer;
    ASSERT_EQ(codificador.CodificarEntrenarTropas(texto, seleccion.Lista(), &buffer, true), 0);
    const TBytes bytes = BytesDe(buffer);
    // 300 is past the one-byte form, so the prefix is 0xFF followed by 0x012C.
    EXPECT_EQ(TBytes(bytes.begin() + 3, bytes.begin() + 6), (TBytes{0xFF, 0x2C, 0x01}));
    buffer.EmpezarLectura();
    // With a null destination the read only moves the position, here over the header.
    buffer.Leer(nullptr, 3);
    EXPECT_EQ(codificador.CodificarEntrenarTropas(valores.nombre, seleccion.Lista(), &buffer,
                                                  false),
              0);
    // The room holds 255 characters and the terminator; the other 45 are skipped so that the
    // selection is found behind them.
    EXPECT_EQ(std::strlen(valores.nombre), size_t{kTamNombreOrdenRed - 1});
    EXPECT_EQ(buffer.DarPosicion(), buffer.DarLongitud());

    // A whole order record without a terminator reads as a 255-character name.
    TBytes registro(kTamOrdenTropa, 'r');
    registro.push_back(0);
    Recibir(&buffer, registro);
    EXPECT_EQ(codificador.CodificarEncolarOrden(&valores.orden, seleccion.Lista(), &buffer, false),
              0);
    EXPECT_EQ(std::strlen(valores.orden.nombre), size_t{kTamNombreOrden - 1});
}

TEST(CodificadorOrdenes, SelectionsTravelUpTo255EntriesAndAnAbsentOneAsEmpty) {
    CCodificadorOrdenes codificador;
    ASSERT_EQ(codificador.Init(false), 0);
    CSeleccion muchas;
    for (int i = 0; i < 300; i++) {
        muchas->Anyadir(new TEntradaSeleccion{i, ENTRADA_TROPA});
    }
    CBufferMensaje buffer;
    ASSERT_EQ(codificador.CodificarRecolocar(muchas.Lista(), &buffer, true), 0);
    // The count is a single byte, so 255 of the 300 entries travel: 3 bytes of header, 1 of count
    // and 255 entries of 5 bytes, 1279 in all.
    EXPECT_EQ(buffer.DarLongitud(), 3 + 1 + 255 * 5);
    EXPECT_EQ(buffer.DarDatos()[3], 255);

    // A null list is written as a count of 0, so the reader cannot tell it from an empty one.
    ASSERT_EQ(codificador.CodificarRecolocar(nullptr, &buffer, true), 0);
    EXPECT_EQ(BytesDe(buffer), (TBytes{MSG_ORDEN, 0, ORDEN_RECOLOCAR, 0}));
    buffer.EmpezarLectura();
    buffer.Leer(nullptr, 3);
    CSeleccion leida;
    EXPECT_EQ(codificador.CodificarRecolocar(leida.Lista(), &buffer, false), 0);
    EXPECT_EQ(leida->DarNumElementos(), 0);
    EXPECT_EQ(buffer.DarPosicion(), buffer.DarLongitud());
}

TEST(CodificadorOrdenes, EveryOrderTypeRoundTripsIsSkippedExactlyAndSurvivesEveryCut) {
    for (const TLongitudOrden& caso : kLongitudes) {
        SCOPED_TRACE(caso.tipo);
        TValoresOrden valores = ValoresDistintos();
        CSeleccion seleccion{{40000, ENTRADA_TROPA}, {12, ENTRADA_UNIDAD}};
        const TBytes mensaje = Escribir(caso.tipo, &valores, seleccion.Lista());
        ASSERT_GE(mensaje.size(), 3u);
        EXPECT_EQ(mensaje[2], caso.tipo);
        const TBytes cuerpo = Cuerpo(mensaje);
        EXPECT_EQ(cuerpo.size(), static_cast<size_t>(caso.bytes));

        // Read back, the values write the same message.
        CBufferMensaje buffer;
        Recibir(&buffer, cuerpo);
        TValoresOrden leidos;
        CSeleccion leida;
        EXPECT_EQ(Leer(&buffer, caso.tipo, &leidos, leida.Lista()), 0);
        EXPECT_EQ(buffer.DarPosicion(), buffer.DarLongitud());
        // Writing the read values again and comparing bytes covers the fields this order carries
        // without naming them. The sender matches because Escribir sets 3 each time.
        EXPECT_EQ(Escribir(caso.tipo, &leidos, leida.Lista()), mensaje);

        // The skip takes exactly the order, even with more data behind it.
        TBytes seguido = cuerpo;
        // The extra byte tells a skip that stops at the order's end from one that runs to the end
        // of the data.
        seguido.push_back(0xEE);
        Recibir(&buffer, seguido);
        EXPECT_EQ(CCodificadorOrdenes::SaltarOrden(&buffer, caso.tipo), 0);
        EXPECT_EQ(buffer.DarPosicion(), caso.bytes);

        // Every cut reads within the data and is reported short.
        for (size_t largo = 0; largo < cuerpo.size(); largo++) {
            // The cuts go from no bytes to one short of the whole. An order with an empty body,
            // such as ORDEN_PASO, has no cuts and never gets here.
            SCOPED_TRACE(largo);
            Recibir(&buffer, TBytes(cuerpo.begin(), cuerpo.begin() + largo));
            TValoresOrden cortados;
            CSeleccion cortada;
            EXPECT_EQ(Leer(&buffer, caso.tipo, &cortados, cortada.Lista()), 1);
            EXPECT_LE(buffer.DarPosicion(), buffer.DarLongitud());
            Recibir(&buffer, TBytes(cuerpo.begin(), cuerpo.begin() + largo));
            EXPECT_EQ(CCodificadorOrdenes::SaltarOrden(&buffer, caso.tipo), 1);
        }
    }
}

// A turn packet is walked order by order, so every type must step over exactly its own bytes:
// the empty order and the ramming order have none.
TEST(CodificadorOrdenes, EveryTypeFrom0To68IsSkippedOverExactlyItsBytes) {
    for (int32_t tipo = 0; tipo <= ORDEN_FIN_SECUENCIA; tipo++) {
        SCOPED_TRACE(tipo);
        TBytes cuerpo;
        // The ramming order is not written; its body stays empty and only the skip is tried on it.
        if (tipo != ORDEN_EMBESTIR) {
            TValoresOrden valores = ValoresDistintos();
            CSeleccion seleccion{{40000, ENTRADA_TROPA}, {12, ENTRADA_UNIDAD}};
            cuerpo = Cuerpo(Escribir(tipo, &valores, seleccion.Lista()));
        }
        const TLongitudOrden* longitud = std::find_if(
            std::begin(kLongitudes), std::end(kLongitudes),
            [&](const TLongitudOrden& caso) { return caso.tipo == tipo; });
        const int32_t bytes = longitud != std::end(kLongitudes) ? longitud->bytes : 0;
        EXPECT_EQ(cuerpo.size(), static_cast<size_t>(bytes));
        // Stands for the start of the next order in a packet. A skip that took one byte too many
        // would leave the rest of the packet out of step.
        cuerpo.push_back(MSG_ORDEN);
        CBufferMensaje buffer;
        Recibir(&buffer, cuerpo);
        EXPECT_EQ(CCodificadorOrdenes::SaltarOrden(&buffer, tipo), 0);
        EXPECT_EQ(buffer.DarPosicion(), bytes);
    }
}

TEST(CodificadorOrdenes, TheEmptyOrderIsTheHeaderAndItsType) {
    TValoresOrden valores;
    // Not even a selection count follows, although in other orders an absent list takes one byte.
    EXPECT_EQ(Escribir(ORDEN_NINGUNA, &valores, nullptr), (TBytes{MSG_ORDEN, 3, ORDEN_NINGUNA}));
}

// A queued order's record that is cut short is absent, and so is the list behind it: nothing is
// read out of the record's own bytes.
TEST(CodificadorOrdenes, ACutQueuedOrderRecordReadsAsAbsentWithAnEmptySelection) {
    for (size_t largo : {size_t{1}, size_t{16}, size_t{kTamOrdenTropa - 1}}) {
        SCOPED_TRACE(largo);
        TBytes bytes(largo, 0);
        bytes[0] = 2;  // would read as a count of two entries
        CBufferMensaje buffer;
        Recibir(&buffer, bytes);
        // The values start filled: a cut record has to leave code 0, whereas a cut point keeps
        // what was there.
        TValoresOrden valores = ValoresDistintos();
        CSeleccion seleccion;
        EXPECT_EQ(Leer(&buffer, ORDEN_ENCOLAR_ORDEN, &valores, seleccion.Lista()), 1);
        EXPECT_EQ(valores.orden.codigo, 0);
        EXPECT_EQ(seleccion->DarNumElementos(), 0);
        EXPECT_EQ(buffer.DarPosicion(), buffer.DarLongitud());
    }
}

TEST(CodificadorOrdenes, TypesWithoutAnOperationAreNotSkipped) {
    CBufferMensaje buffer;
    Recibir(&buffer, {0x00, 0x00});
    // Types with an operation run from 0 to 68, so these are the neighbours on both sides and the
    // top of a byte. Nothing is consumed, and the result of 1 tells the caller that it cannot step
    // to a next order.
    for (int32_t tipo : {-1, 69, 255}) {
        EXPECT_EQ(CCodificadorOrdenes::SaltarOrden(&buffer, tipo), 1) << tipo;
        EXPECT_EQ(buffer.DarPosicion(), 0);
    }
}

TEST(CodificadorOrdenes, OrderNameTableHoldsCodes0To62But2And38) {
    std::vector<int32_t> codigos;
    for (const TValorNombre& par : kNombresOrdenes) {
        codigos.push_back(par.valor);
        bool noEncontrado = true;
        // Two codes under one name would show here, since the lookup returns a single value for
        // it.
        EXPECT_EQ(BuscarValorPorNombre(par.nombre, kNombresOrdenes, kNumNombresOrdenes,
                                       &noEncontrado),
                  par.valor);
    }
    std::vector<int32_t> esperados;
    for (int32_t codigo = 0; codigo <= 62; codigo++) {
        if (codigo != 2 && codigo != 38) {
            esperados.push_back(codigo);
        }
    }
    // The comparison includes the order, so the table must be ascending, with 63 - 2 = 61 entries.
    EXPECT_EQ(codigos, esperados);
    // The lookup ignores case and accepts a null flag.
    EXPECT_EQ(BuscarValorPorNombre("orden_mover_tropas", kNombresOrdenes, kNumNombresOrdenes,
                                   nullptr),
              ORDEN_MOVER_TROPAS);
    EXPECT_EQ(BuscarValorPorNombre("ORDEN_EMBESTIR", kNombresOrdenes, kNumNombresOrdenes, nullptr),
              ORDEN_EMBESTIR);
}
