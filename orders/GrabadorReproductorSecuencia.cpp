// The recorder's sequences: recording the executed orders, the ".sec" image, its whole-file check
// and the playback through the dispatcher.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "base/Fichero.h"
#include "base/GestorMemoria.h"
#include "base/LectorDatos.h"
#include "base/ListadoFicheros.h"
#include "base/Mensajes.h"
#include "base/SistemaFicheros.h"
#include "orders/CopiaTexto.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuego.h"
#include "orders/GrabadorReproductor.h"
#include "orders/InterfazRed.h"
#include "orders/JugadorPartida.h"
#include "world/IConfiguracionJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kExtensionSecuencia = ".sec";
// A sequence is read whole into memory; a larger file is refused rather than allocated.
constexpr int64_t kMaxTamanoSecuencia = 64 * 1024 * 1024;
// Together with the terminator this makes 256, the size of the kTamTextoPartida buffers the header
// reader fills, so a checked date, time or mission path is read without being cut.
constexpr int32_t kMaxLongitudTextoSecuencia = 255;
// Record kinds of the order block.
constexpr uint8_t kRegistroOrden = 0;
// A record that holds no order: its kind byte and two 32-bit values, 9 bytes in all. Playback
// steps over it, and its tick takes no part in the check that ticks do not go back.
constexpr uint8_t kRegistroRelleno = 1;
// The bytes of a record header after its kind byte.
constexpr int32_t kBytesTicksRegistro = 8;
// The smallest start troop: an empty name and its count.
constexpr int32_t kBytesMinimosTropa = 2;
// The fixed part of a statistics record: three bytes and six 32-bit values.
constexpr int32_t kBytesFijosEstadistica = 3 + 6 * 4;

// These orders may stand in a recording but are not run on playback. EjecutarRegistro still parses
// past them so that the next record is read from its right place.
bool EsOrdenSinEjecutar(int32_t tipo) {
    return tipo == ORDEN_NINGUNA || tipo == 27 || tipo == 28 || tipo == 34;
}

// Reads the image of a sequence within the limits of its blocks, stopping at the first fault.
class CComprobadorSecuencia {
public:
    // If the buffer cannot take the data, ok starts out false. Comprobar then skips its loop and
    // returns 1 with an empty reason.
    CComprobadorSecuencia(const uint8_t* datos, int32_t tamano) : total(tamano) {
        ok = buffer.InitDesde(datos, tamano) == 0;
    }

    // Walks the blocks in file order: one header, then one order block, then statistics blocks if
    // there are any. A block's size counts its own 8 bytes of id and size, so an empty block has
    // size 8. CargarSecuencia relies on this order when it takes the block after the header to be
    // the orders.
    int32_t Comprobar(const char** motivo) {
        bool cabecera = false;
        bool ordenes = false;
        while (ok && buffer.DarPosicion() < total) {
            const int32_t inicio = buffer.DarPosicion();
            // The id and the size take 8 bytes, so those must be there before LeerBloque reads
            // them.
            Exigir(total - inicio >= 8, "bloque cortado");
            const int32_t id = ok ? buffer.LeerBloque() : 0;
            const int32_t tamano = buffer.DarTamanoBloque();
            Exigir(tamano >= 8 && tamano <= total - inicio, "tama\xF1o de bloque");
            fin = inicio + tamano;
            if (!ok) break;
            if (id == kBloqueCabeceraSecuencia && !cabecera) {
                cabecera = true;
                Cabecera();
            } else if (id == kBloqueOrdenesSecuencia && cabecera && !ordenes) {
                ordenes = true;
                Ordenes();
            } else if (id == kBloqueEstadisticasSecuencia && ordenes) {
                Estadisticas();
            } else {
                Exigir(false, "bloque desconocido");
            }
            // Each block has to be used up to its last byte. A block of size 40 starting at 100
            // must leave the position at 140; stopping at 136 means that the fields and the
            // declared size disagree.
            Exigir(buffer.DarPosicion() == fin, "bloque con datos de m\xE1s");
            buffer.SaltarBloque();
        }
        // An order block is accepted only after a header, so this one test also refuses a sequence
        // without a header.
        Exigir(ordenes, "sin bloque de \xF3rdenes");
        if (motivo) *motivo = fallo;
        return ok ? 0 : 1;
    }

private:
    // Keeps the first fault and ignores later ones, so the reason given is the original one and
    // not a consequence of it. It does not stop the caller: code that goes on after a failed check
    // must test ok or read through Hay.
    void Exigir(bool condicion, const char* texto) {
        if (ok && !condicion) {
            ok = false;
            fallo = texto;
        }
    }
    // Measures against the end of the current block, not of the file, so a field cannot borrow
    // bytes from the next block. After a fault it returns false, which makes Entero and Byte give
    // 0 without reading.
    bool Hay(int32_t bytes) {
        Exigir(bytes >= 0 && fin - buffer.DarPosicion() >= bytes, "datos cortados");
        return ok;
    }
    int32_t Entero() { return Hay(4) ? buffer.LeerEntero() : 0; }
    uint8_t Byte() { return Hay(1) ? buffer.LeerByte() : 0; }
    // Steps over one string, copying it to destino if given, which then needs room for 256
    // characters. The prefix is one byte, or three when it begins with the long-string mark. The
    // reads with a null destination give just the length and must leave the position alone,
    // because the next Hay counts the prefix again: a wide string of 10 characters with a short
    // prefix needs 1 + 20 = 21 bytes.
    void Texto(char* destino, bool ancho) {
        if (!Hay(1)) return;
        const int32_t prefijo =
            buffer.DarDatos()[buffer.DarPosicion()] == kPrefijoCadenaLarga ? 3 : 1;
        if (!Hay(prefijo)) return;
        const int32_t longitud =
            ancho ? buffer.LeerCadenaW(nullptr, 0) : buffer.LeerCadena(nullptr, 0);
        // This comes before the copies below, whose local buffers hold 255 characters and a
        // terminator.
        Exigir(longitud <= kMaxLongitudTextoSecuencia, "texto demasiado largo");
        if (!Hay(prefijo + longitud * (ancho ? 2 : 1))) return;
        if (ancho) {
            char16_t texto[kMaxLongitudTextoSecuencia + 1];
            buffer.LeerCadenaW(texto, kMaxLongitudTextoSecuencia + 1);
        } else {
            char texto[kMaxLongitudTextoSecuencia + 1];
            buffer.LeerCadena(destino ? destino : texto, kMaxLongitudTextoSecuencia + 1);
        }
    }

    // Follows the same field order as EscribirCabeceraSecuencia and LeerCabeceraSecuenciaBuffer. A
    // field added to one of them has to be added to the other two, and the version must change
    // with it.
    void Cabecera() {
        const int32_t version = Entero();
        Exigir(version == kVersionSecuencia || version == kVersionSecuenciaSinNivel,
               "versi\xF3n");
        // The final tick, for which any value is accepted.
        Entero();
        Texto(nullptr, false);
        Texto(nullptr, false);
        char mision[kMaxLongitudTextoSecuencia + 1] = {};
        Texto(mision, false);
        char ruta[kTamRuta];
        // The mission must be a relative path that resolves under the data root. The test is
        // skipped after an earlier fault, since the name may then not have been read.
        Exigir(!ok || (!EsRutaAbsoluta(mision) && RutaBajoRaiz(mision, ruta, sizeof ruta) == 0),
               "misi\xF3n fuera de los datos");
        Byte();
        // The catalogue name is present only when this flag is not zero.
        if (Byte() != 0) Texto(nullptr, true);
        if (version == kVersionSecuencia) Entero();
        const int32_t jugadores = Entero();
        // Bounds the count before LeerCabeceraSecuenciaBuffer allocates an array of that many
        // players.
        Exigir(jugadores >= 0 && jugadores <= kMaxJugadoresPartida, "n\xFAmero de jugadores");
        for (int32_t i = 0; ok && i < jugadores; i++) {
            Jugador();
        }
    }
    void Jugador() {
        Byte();
        Texto(nullptr, true);
        Texto(nullptr, false);
        // Machine id, colour, team and the two coordinates of the start position. The coordinates
        // are reals, stepped over here as 4 bytes each.
        for (int v = 0; v < 5; v++) Entero();
        const int32_t tropas = Entero();
        // A troop takes at least 2 bytes, so the bytes left in the block limit how many there can
        // be: with 100 left, at most 50. Without this limit a false count would make the header
        // reader reserve memory for troops that are not in the file.
        Exigir(tropas >= 0 && tropas <= (fin - buffer.DarPosicion()) / kBytesMinimosTropa,
               "n\xFAmero de tropas");
        for (int32_t t = 0; ok && t < tropas; t++) {
            Texto(nullptr, false);
            Byte();
        }
    }
    void Ordenes() {
        // Starts at the lowest value so that the first order may have any tick.
        int32_t ultimo = INT32_MIN;
        while (ok && buffer.DarPosicion() < fin) {
            const uint8_t tipo = Byte();
            Exigir(tipo == kRegistroOrden || tipo == kRegistroRelleno, "tipo de registro");
            if (!Hay(kBytesTicksRegistro)) return;
            const int32_t tick = buffer.LeerEntero();
            buffer.LeerEntero();
            if (tipo == kRegistroRelleno) continue;
            // Equal ticks are fine, since several orders can fall on one. A lower tick would stall
            // the replay: ReproducirTick waits for an exact match, so an order of tick 90 placed
            // after one of tick 120 would not run, and neither would those behind it.
            Exigir(tick >= ultimo, "tick hacia atr\xE1s");
            ultimo = tick;
            const int32_t orden = Byte();
            Exigir(orden <= ORDEN_FIN_SECUENCIA, "tipo de orden");
            // After a fault orden is just the 0 that Byte returned, so nothing is parsed then.
            Exigir(!ok || CCodificadorOrdenes::SaltarOrden(&buffer, orden) == 0, "orden cortada");
            // SaltarOrden knows nothing of fin, so an order that parsed well may still have run on
            // into the next block.
            Exigir(buffer.DarPosicion() <= fin, "orden cortada");
        }
    }
    void Estadisticas() {
        const int32_t cuenta = Byte();
        for (int32_t i = 0; ok && i < cuenta; i++) {
            // One check covers the 27 fixed bytes, and the loop then reads them without testing
            // each one.
            Hay(kBytesFijosEstadistica);
            for (int b = 0; ok && b < kBytesFijosEstadistica; b++) buffer.LeerByte();
            Texto(nullptr, true);
        }
    }

    CBufferMensaje buffer;
    int32_t total = 0;
    int32_t fin = 0;
    bool ok = true;
    const char* fallo = "";
};

// The settings a browser's header read fills, kept apart from the program's.
class CConfiguracionTemporal : public IConfiguracionJuego {
public:
    ~CConfiguracionTemporal() override { LiberarArrayJugadores(jugadores, numJugadores); }
    uint32_t DarFlagsEngine() const override { return 0; }
    int32_t DarDificultad() const override { return 0; }
    void PonerFicheroMisionPartida(const char* fichero) override {
        std::snprintf(mision, sizeof mision, "%s", fichero);
    }
    const char* DarFicheroMisionPartida() const override { return mision; }
    // Takes over the array: the one held before is freed here and the last one by the destructor,
    // so the caller must not free what it passes.
    void PonerJugadoresPartida(TJugadorPartida* nuevos, int32_t cuenta) override {
        LiberarArrayJugadores(jugadores, numJugadores);
        jugadores = nuevos;
        numJugadores = cuenta;
    }
    int32_t DarNumJugadoresPartida() const override { return numJugadores; }
    const TJugadorPartida* DarJugadoresPartida() const override { return jugadores; }

private:
    char mision[kTamTextoPartida] = {};
    TJugadorPartida* jugadores = nullptr;
    int32_t numJugadores = 0;
};

// The whole file, or nothing when it cannot be read or is too large.
bool LeerFicheroEntero(const char* ruta, std::vector<uint8_t>* datos) {
    return LeerConFichero(ruta, [&](CFichero* f) {
               const int64_t tamano = f->DarTamano();
               if (tamano < 0 || tamano > kMaxTamanoSecuencia) {
                   return 1;
               }
               datos->resize(size_t(tamano));
               // An empty file counts as read and gives an empty vector, which ComprobarSecuencia
               // then refuses. Otherwise the file is read as a single item of its full size, so a
               // short read does not return 1 and fails.
               return tamano == 0 || f->Leer(datos->data(), size_t(tamano), 1) == 1 ? 0 : 1;
           }) == 0;
}

}  // namespace

int32_t ComprobarSecuencia(const uint8_t* datos, int32_t tamano, const char** motivo) {
    if (!datos || tamano <= 0) {
        // The literal is split because a hexadecimal escape takes in every hex digit that follows
        // it, and the letter a is one.
        if (motivo) *motivo = "vac\xED" "a";
        return 1;
    }
    CComprobadorSecuencia comprobador(datos, tamano);
    return comprobador.Comprobar(motivo);
}

// --- recording ---

int32_t CGrabadorReproductor::IniciarSecuencia(bool grabar, const char* fichero, char* fecha,
                                               char* hora, int32_t* tickFinal) {
    // Neither recording nor playback starts before a successful Init.
    if (!iniciado) {
        return 1;
    }
    return grabar ? EmpezarGrabacionSecuencia(fichero, fecha, hora)
                  : CargarSecuencia(fichero, fecha, hora, tickFinal);
}

int32_t CGrabadorReproductor::EmpezarGrabacionSecuencia(const char* fichero, char* fecha,
                                                        char* hora) {
    CerrarFichero(ficheroSecuencia);
    // The path is used as given, with no change of extension. If the file cannot be opened the
    // pointer stays null and the recording goes on in memory alone.
    ficheroSecuencia = fichero ? AbrirFichero(fichero, FICHERO_ESCRITURA_BINARIA) : nullptr;
    if (grabacion.Init(kTamMensajeOrden) != 0) {
        return 1;
    }
    ordenesGrabadas = 0;
    char fechaAhora[kTamTextoPartida];
    char horaAhora[kTamTextoPartida];
    DarFechaHoraPartida(fechaAhora, horaAhora, kTamTextoPartida);
    // Buffers passed for the date and the time must hold kTamTextoPartida characters.
    if (fecha) std::snprintf(fecha, kTamTextoPartida, "%s", fechaAhora);
    if (hora) std::snprintf(hora, kTamTextoPartida, "%s", horaAhora);
    EscribirCabeceraSecuencia(fechaAhora, horaAhora);
    // The order block stays open from here on. GrabarOrden and GrabarFinSecuencia append to it,
    // and TerminarSecuencia closes it.
    grabacion.EmpezarBloque(kBloqueOrdenesSecuencia);
    VolcarSecuencia(0);
    return 0;
}

void CGrabadorReproductor::EscribirCabeceraSecuencia(const char* fecha, const char* hora) {
    const IConfiguracionJuego* configuracion = DarConfiguracionJuego();
    grabacion.EmpezarBloque(kBloqueCabeceraSecuencia);
    grabacion.EscribirEntero(kVersionSecuencia);
    // Holds the place of the final tick, not known yet. It falls at byte 12, after 8 bytes of
    // block header and 4 of version, which is kPosicionTickFinal; a field put before it would
    // break DarSecuencia.
    grabacion.EscribirEntero(0);
    grabacion.EscribirCadena(fecha);
    grabacion.EscribirCadena(hora);
    grabacion.EscribirCadena(configuracion ? configuracion->DarFicheroMisionPartida() : "");
    grabacion.EscribirByte(configuracion && configuracion->DarJugadorSkirmish() ? 1 : 0);
    const char16_t* catalogo = configuracion ? configuracion->DarNombreMisionCatalogo() : nullptr;
    grabacion.EscribirByte(catalogo ? 1 : 0);
    if (catalogo) grabacion.EscribirCadenaW(catalogo);
    grabacion.EscribirEntero(configuracion ? configuracion->DarDificultad() : 0);
    const int32_t numJugadores = configuracion ? configuracion->DarNumJugadoresPartida() : 0;
    const TJugadorPartida* jugadores = configuracion ? configuracion->DarJugadoresPartida() : nullptr;
    // Without an array the count is written as 0, so that it agrees with the loop below, which
    // then writes no player.
    grabacion.EscribirEntero(jugadores ? numJugadores : 0);
    for (int32_t i = 0; jugadores && i < numJugadores; i++) {
        const TJugadorPartida& jugador = jugadores[i];
        grabacion.EscribirByte(jugador.cpu ? 1 : 0);
        grabacion.EscribirCadenaW(jugador.nombre);
        grabacion.EscribirCadena(jugador.raza);
        grabacion.EscribirEntero(jugador.idMaquina);
        grabacion.EscribirEntero(jugador.color);
        grabacion.EscribirEntero(jugador.equipo);
        grabacion.EscribirReal(jugador.posicion[0]);
        grabacion.EscribirReal(jugador.posicion[1]);
        const int32_t tropas = jugador.tropas ? jugador.numTropas : 0;
        grabacion.EscribirEntero(tropas);
        for (int32_t t = 0; t < tropas; t++) {
            grabacion.EscribirCadena(jugador.tropas[t].nombre);
            // The value is stored in one byte: 300 is written as 255 and -5 as 0.
            grabacion.EscribirByte(uint8_t(std::clamp(jugador.tropas[t].valor, 0, 255)));
        }
    }
    grabacion.TerminarBloque();
}

void CGrabadorReproductor::GrabarOrden(int32_t tipo, const TValoresOrden& valores,
                                       TListaSeleccion* seleccion) {
    if (!grabacion.DarDatos()) {
        return;
    }
    // The length before the order marks where its bytes begin, so that VolcarSecuencia writes just
    // those to the file.
    const int32_t desde = grabacion.DarLongitud();
    // The codec takes values it may modify, because the same call fills them in when reading. The
    // copy keeps the dispatcher's own values as they are.
    auto copia = std::make_unique<TValoresOrden>(valores);
    static_cast<void>(
        codificadorGrabacion.CodificarPorTipo(tipo, copia.get(), seleccion, &grabacion, true));
    ordenesGrabadas++;
    VolcarSecuencia(desde);
}

// Appends the record at which a replay stops. It is not counted in ordenesGrabadas.
void CGrabadorReproductor::GrabarFinSecuencia() {
    if (!grabacion.DarDatos()) {
        return;
    }
    const int32_t desde = grabacion.DarLongitud();
    static_cast<void>(codificadorGrabacion.CodificarFinSecuencia(&grabacion, true));
    VolcarSecuencia(desde);
}

// Write errors of the sequence file are ignored: the recording in memory is the one handed over.
void CGrabadorReproductor::VolcarSecuencia(int32_t desde) {
    // Writes the bytes from desde to the end and flushes them each time, so that the file follows
    // the recording order by order.
    if (!ficheroSecuencia || grabacion.DarLongitud() <= desde) {
        return;
    }
    static_cast<void>(ficheroSecuencia->Escribir(grabacion.DarDatos() + desde, 1,
                                                 size_t(grabacion.DarLongitud() - desde)));
    static_cast<void>(ficheroSecuencia->Vaciar());
}

void CGrabadorReproductor::TerminarSecuencia() {
    if (!grabacion.DarDatos()) {
        return;
    }
    grabacion.TerminarBloque();
    // Closing a block settles its size, which stands ahead of bytes already in the file, so
    // appending is not enough and the image is written again from position 0. It runs twice, so
    // the file holds a closed order block even before the statistics are gathered.
    auto reescribir = [this] {
        if (ficheroSecuencia && !ficheroSecuencia->Posicionar(0, FICHERO_DESDE_INICIO)) {
            VolcarSecuencia(0);
        }
    };
    reescribir();
    const IConfiguracionJuego* configuracion = DarConfiguracionJuego();
    // The count is stored in one byte, hence the limit of 255.
    const int32_t cuenta =
        configuracion ? std::clamp(configuracion->DarNumEstadisticas(), 0, 255) : 0;
    grabacion.EmpezarBloque(kBloqueEstadisticasSecuencia);
    grabacion.EscribirByte(uint8_t(cuenta));
    for (int32_t i = 0; i < cuenta; i++) {
        // A missing entry is written as an empty record, so that the number of records still
        // matches the count.
        const TEstadisticaJugador* e = configuracion->DarEstadistica(i);
        const TEstadisticaJugador vacia;
        const TEstadisticaJugador& estadistica = e ? *e : vacia;
        grabacion.EscribirByte(estadistica.local);
        grabacion.EscribirByte(estadistica.ganador);
        grabacion.EscribirByte(uint8_t(estadistica.color));
        grabacion.EscribirEntero(estadistica.experiencia);
        grabacion.EscribirEntero(estadistica.pueblos);
        grabacion.EscribirEntero(estadistica.tickFin);
        grabacion.EscribirEntero(estadistica.entrenadas);
        grabacion.EscribirEntero(estadistica.muertes);
        grabacion.EscribirEntero(estadistica.bajas);
        grabacion.EscribirCadenaW(estadistica.nombre);
    }
    grabacion.TerminarBloque();
    reescribir();
}

int32_t CGrabadorReproductor::DarSecuencia(uint8_t** bloque) {
    *bloque = nullptr;
    const int32_t tamano = grabacion.DarLongitud();
    int32_t id = 0;
    // With fewer than 16 bytes there is no room for the final tick. The id then stays 0, which is
    // not the header's, and the function returns 0.
    if (tamano >= kPosicionTickFinal + 4) {
        std::memcpy(&id, grabacion.DarDatos(), 4);
    }
    if (id != kBloqueCabeceraSecuencia) {
        return 0;
    }
    *bloque = new uint8_t[size_t(tamano)];
    std::memcpy(*bloque, grabacion.DarDatos(), size_t(tamano));
    // The tick goes into the copy; the recording keeps its 0 and can go on growing. Without a
    // world the final tick is 0.
    const int32_t tick = mundo ? mundo->DarTicks() : 0;
    std::memcpy(*bloque + kPosicionTickFinal, &tick, 4);
    return tamano;
}

int32_t CGrabadorReproductor::GuardarSecuencia(const char* fichero) {
    // The order block must still be the open one, because its start is where the image is divided.
    // After TerminarSecuencia the last block begun is the statistics one.
    const int32_t ordenes = grabacion.DarInicioBloque();
    if (!fichero || !EstaGrabando() || ordenes < 0 ||
        grabacion.DarIdBloque() != kBloqueOrdenesSecuencia) {
        return 1;
    }
    uint8_t* bloque = nullptr;
    const int32_t tamano = DarSecuencia(&bloque);
    // Takes over the copy so that every return below frees it.
    const std::unique_ptr<uint8_t[]> secuencia(bloque);
    CBufferMensaje imagen;
    // Leaves room for the end record besides the copied bytes. A size of 0 from DarSecuencia is
    // refused here too.
    if (tamano <= ordenes || imagen.Init(tamano + kTamMensajeOrden) != 0) {
        return 1;
    }
    // The order block is laid out again so that it can be closed without closing the recording's.
    imagen.Escribir(secuencia.get(), ordenes);
    imagen.EmpezarBloque(kBloqueOrdenesSecuencia);
    // EmpezarBloque has just written a new 8-byte block header, so the old one is left out. With
    // 1000 bytes recorded and the order block at 300, the image gets the first 300 bytes, the new
    // header and the remaining 692 bytes of records.
    imagen.Escribir(secuencia.get() + ordenes + 8, tamano - ordenes - 8);
    static_cast<void>(codificadorGrabacion.CodificarFinSecuencia(&imagen, true));
    imagen.TerminarBloque();
    char ruta[kTamTextoPartida];
    if (!RutaConExtension(fichero, kExtensionSecuencia, ruta, sizeof ruta)) {
        return 1;
    }
    return EscribirSecuencia(ruta, imagen.DarDatos(), imagen.DarLongitud());
}

int32_t CGrabadorReproductor::EscribirSecuencia(const char* ruta, const uint8_t* datos,
                                                int32_t tamano) {
    if (!ruta || !datos || tamano <= 0) {
        return 1;
    }
    CFichero* fichero = AbrirFichero(ruta, FICHERO_ESCRITURA_BINARIA);
    if (!fichero) {
        return 1;
    }
    // Items of one byte make the result a byte count that can be compared with the size. The flush
    // is checked as well, since a full disk may show up only then.
    const bool escrito = fichero->Escribir(datos, 1, size_t(tamano)) == size_t(tamano) &&
                         fichero->Vaciar() == 0;
    CerrarFichero(fichero);
    if (!escrito) {
        // The file is closed before this, because some systems refuse to delete a file that is
        // still open.
        static_cast<void>(BorrarFichero(ruta));
        return 1;
    }
    return 0;
}

// The order matters: the end record needs the order block open, the image must be taken before the
// buffer is freed, and the recording's statistics must be written before those of the played
// sequence replace them in the settings.
void CGrabadorReproductor::FinalizarGrabacion() {
    GrabarFinSecuencia();
    TerminarSecuencia();
    uint8_t* bloque = nullptr;
    const int32_t tamano = DarSecuencia(&bloque);
    if (IConfiguracionJuego* configuracion = DarConfiguracionJuego()) {
        // The block is freed right after this call, so the settings cannot keep the pointer. With
        // nothing recorded they get null and size 0.
        configuracion->PonerUltimaSecuencia(bloque, tamano);
    }
    delete[] bloque;
    CerrarFichero(ficheroSecuencia);
    ficheroSecuencia = nullptr;
    grabacion.End();
    if (reproduciendo) {
        LeerEstadisticas();
        reproduciendo = false;
    }
}

// --- playback ---

int32_t CGrabadorReproductor::CargarSecuencia(const char* fichero, char* fecha, char* hora,
                                              int32_t* tickFinal) {
    // Up to the end of the whole-file check just local data is touched, so a file that is missing
    // or damaged leaves the name and the playback state as they were.
    if (!fichero) {
        return 1;
    }
    char ruta[kTamTextoPartida];
    std::vector<uint8_t> datos;
    if (!RutaConExtension(fichero, kExtensionSecuencia, ruta, sizeof ruta) ||
        !LeerFicheroEntero(ruta, &datos)) {
        return 1;
    }
    if (datos.size() > size_t(INT32_MAX) ||
        ComprobarSecuencia(datos.data(), int32_t(datos.size()), nullptr) != 0) {
        char texto[2 * kTamTextoPartida];
        std::snprintf(texto, sizeof texto, "La secuencia %s est\xE1 da\xF1" "ada", ruta);
        MostrarMensaje(texto, "Error", kMensajeError);
        return 1;
    }
    std::snprintf(nombre, sizeof nombre, "%s", ruta);
    // The header goes straight into the program's settings: mission, players and level are those
    // of the sequence from here on.
    if (reproduccion.InitDesde(datos.data(), int32_t(datos.size())) != 0 ||
        LeerCabeceraSecuenciaBuffer(DarConfiguracionJuego(), fecha, hora, tickFinal) != 0) {
        reproduccion.End();
        return 1;
    }
    if (!secuenciaConNivel) {
        AvisarSecuenciaSinNivel();
    }
    // The header reader left the position at the end of its block, and the check has proved that
    // the order block comes next. Its end is start plus size: a block at 300 of size 700 ends at
    // 1000.
    reproduccion.LeerBloque();
    finOrdenes = reproduccion.DarInicioBloque() + reproduccion.DarTamanoBloque();
    reproduciendo = true;
    // Loads siguienteTick with the first order's tick, which ReproducirTick compares against.
    LeerSiguienteRegistro();
    // The recording becomes a copy of the file's bytes, so that DarSecuencia has a sequence to
    // hand over for a replayed game too.
    static_cast<void>(grabacion.Init(int32_t(datos.size())));
    grabacion.Escribir(datos.data(), int32_t(datos.size()));
    // Without a game mode, or within a network session, the sequence is left ready to play and the
    // mission is not started here.
    if (!modo || modo->HaySesionRed()) {
        return 0;
    }
    if (modo->IniciarMisionJuego() != 0) {
        reproduciendo = false;
        return 1;
    }
    if (CGestorRedJuego* gestor = modo->DarGestorRedJuego()) {
        // The lock stays on between orders; ReproducirTick lifts it just while a recorded order
        // runs.
        gestor->PonerBloqueoReproduccion(true);
    }
    modo->OcultarInterfaz();
    return 0;
}

// An older sequence plays at the player's level, which may not be the one it was recorded at;
// it may then take another course than the recorded game did.
void CGrabadorReproductor::AvisarSecuenciaSinNivel() const {
    char texto[2 * kTamTextoPartida];
    std::snprintf(texto, sizeof texto,
                  "La secuencia %s no guarda su nivel de dificultad: se reproduce con el del "
                  "jugador",
                  nombre);
    MostrarMensaje(texto, "Aviso", kMensajeAviso);
}

// The header was checked with the whole file: its values are read as they stand.
int32_t CGrabadorReproductor::LeerCabeceraSecuenciaBuffer(IConfiguracionJuego* configuracion,
                                                          char* fecha, char* hora,
                                                          int32_t* tickFinal) {
    if (reproduccion.LeerBloque() != kBloqueCabeceraSecuencia) {
        return 1;
    }
    const int32_t version = reproduccion.LeerEntero();
    if (version != kVersionSecuencia && version != kVersionSecuenciaSinNivel) {
        return 1;
    }
    const int32_t tick = reproduccion.LeerEntero();
    if (tickFinal) *tickFinal = tick;
    char texto[kTamTextoPartida];
    reproduccion.LeerCadena(fecha ? fecha : texto, kTamTextoPartida);
    reproduccion.LeerCadena(hora ? hora : texto, kTamTextoPartida);
    // The buffer may have held the date and the time before. From here it holds the mission's
    // path, which is handed to the settings below, so it must not be used again in between.
    reproduccion.LeerCadena(texto, kTamTextoPartida);
    const bool skirmish = reproduccion.LeerByte() != 0;
    char16_t catalogo[kTamTextoPartida] = {};
    const bool deCatalogo = reproduccion.LeerByte() != 0;
    if (deCatalogo) reproduccion.LeerCadenaW(catalogo, kTamTextoPartida);
    secuenciaConNivel = version == kVersionSecuencia;
    // Version 9 stores no level, so nothing is read for it and the settings receive an empty value
    // instead of a number.
    const std::optional<int32_t> nivel =
        secuenciaConNivel ? std::optional<int32_t>(reproduccion.LeerEntero()) : std::nullopt;
    const int32_t numJugadores = reproduccion.LeerEntero();
    TJugadorPartida* jugadores = NuevoArrayJugadores(numJugadores);
    for (int32_t i = 0; jugadores && i < numJugadores; i++) {
        TJugadorPartida& jugador = jugadores[i];
        jugador.cpu = reproduccion.LeerByte() != 0;
        reproduccion.LeerCadenaW(jugador.nombre, kLongTextoJugadorPartida);
        reproduccion.LeerCadena(jugador.raza, kLongTextoJugadorPartida);
        jugador.idMaquina = reproduccion.LeerEntero();
        jugador.color = reproduccion.LeerEntero();
        jugador.equipo = reproduccion.LeerEntero();
        jugador.posicion[0] = reproduccion.LeerReal();
        jugador.posicion[1] = reproduccion.LeerReal();
        const int32_t tropas = reproduccion.LeerEntero();
        jugador.tropas = tropas > 0 ? static_cast<TTropaInicial*>(
                                          Reservar(sizeof(TTropaInicial) * size_t(tropas)))
                                    : nullptr;
        jugador.numTropas = jugador.tropas ? tropas : 0;
        // Goes by the count in the file, not by numTropas: if the memory could not be reserved,
        // the troops are still read, so that the next player starts at the right byte.
        for (int32_t t = 0; t < tropas; t++) {
            TTropaInicial tropa{};
            reproduccion.LeerCadena(tropa.nombre, kLongTextoJugadorPartida);
            tropa.valor = reproduccion.LeerByte();
            if (jugador.tropas) jugador.tropas[t] = tropa;
        }
    }
    if (configuracion) {
        configuracion->PonerFicheroMisionPartida(texto);
        configuracion->PonerJugadorSkirmish(skirmish);
        configuracion->PonerMisionCatalogo(deCatalogo ? catalogo : nullptr);
        // The settings take over the array and its troops. Without settings nobody would, so the
        // other branch frees them.
        configuracion->PonerJugadoresPartida(jugadores, jugadores ? numJugadores : 0);
        configuracion->PonerDificultadSecuencia(nivel);
    } else {
        int32_t cuenta = numJugadores;
        LiberarArrayJugadores(jugadores, cuenta);
    }
    // Moves to the end of the block wherever the reads stopped, which also covers the case where
    // the player array could not be created and its fields were left unread.
    reproduccion.SaltarBloque();
    return 0;
}

// Moves on to the next order and stops right after its tick, with the second 32-bit value of the
// record still unread; ReproducirTick takes that one. If just filler is left, siguienteTick keeps
// its old value and the position reaches finOrdenes, which ends the playing.
void CGrabadorReproductor::LeerSiguienteRegistro() {
    while (reproduccion.DarPosicion() < finOrdenes) {
        const uint8_t tipo = reproduccion.LeerByte();
        if (tipo == kRegistroOrden) {
            siguienteTick = reproduccion.LeerEntero();
            return;
        }
        if (tipo == kRegistroRelleno) {
            reproduccion.LeerEntero();
            reproduccion.LeerEntero();
        }
    }
}

void CGrabadorReproductor::ReproducirTick(int32_t tick) {
    CGestorRedJuego* gestor = modo ? modo->DarGestorRedJuego() : nullptr;
    // Runs every order of this tick: with orders at 50, 50 and 73, the call for 50 runs two and
    // leaves siguienteTick at 73. The match is exact, so the function has to be called for each
    // tick in turn.
    while (reproduciendo && tick == siguienteTick && reproduccion.DarPosicion() < finOrdenes) {
        reproduccion.LeerEntero();
        if (gestor) gestor->PonerBloqueoReproduccion(false);
        EjecutarRegistro();
        if (gestor) gestor->PonerBloqueoReproduccion(true);
        // Also true after the end record, because EjecutarRegistro sets finOrdenes to 0. Playback
        // stays marked as active until FinalizarGrabacion.
        if (reproduccion.DarPosicion() >= finOrdenes) {
            // Every order has run; the ones after the end, if any, are never played.
            finOrdenes = 0;
            return;
        }
        LeerSiguienteRegistro();
    }
}

void CGrabadorReproductor::EjecutarRegistro() {
    const int32_t tipo = reproduccion.LeerByte();
    if (EsOrdenSinEjecutar(tipo)) {
        static_cast<void>(CCodificadorOrdenes::SaltarOrden(&reproduccion, tipo));
        return;
    }
    if (tipo == ORDEN_FIN_SECUENCIA) {
        static_cast<void>(codificadorReproduccion.CodificarFinSecuencia(&reproduccion, false));
        // The statistics are put into the settings before the end of the sequence is shown. An
        // image without a statistics block leaves the settings' own figures in place.
        LeerEstadisticas();
        finOrdenes = 0;
        if (modo) modo->MostrarFinSecuencia();
        return;
    }
    auto valores = std::make_unique<TValoresOrden>();
    TListaSeleccion seleccion;
    static_cast<void>(
        codificadorReproduccion.CodificarPorTipo(tipo, valores.get(), &seleccion, &reproduccion,
                                                 false));
    CBufferMensaje mensaje;
    CGestorRedJuego* gestor = modo ? modo->DarGestorRedJuego() : nullptr;
    // The dispatcher takes orders as messages, so the decoded order is encoded again into one. An
    // order that does not encode is dropped.
    if (gestor && codificadorReproduccion.CodificarPorTipo(tipo, valores.get(), &seleccion,
                                                           &mensaje, true) == 0) {
        mensaje.EmpezarLectura();
        // The first two bytes of the message come before the part that EjecutarOrden reads.
        mensaje.LeerByte();
        mensaje.LeerByte();
        static_cast<void>(gestor->DarInterfazPropia().EjecutarOrden(&mensaje));
    }
    // The codec filled the selection while decoding, so it is freed here whether or not the order
    // was run.
    CCodificadorOrdenes::LiberarSeleccion(&seleccion);
}

void CGrabadorReproductor::LeerEstadisticas() {
    if (!reproduccion.DarDatos()) {
        return;
    }
    const int32_t total = reproduccion.DarLongitud();
    int32_t inicio = 0;
    // Scan from the start: a block of size 0 or past the data ends the scan with nothing read.
    CBufferMensaje lector;
    // A separate reader goes over the same bytes, so the position of the playback does not move.
    if (lector.InitDesde(reproduccion.DarDatos(), total) != 0) {
        return;
    }
    while (total - inicio >= 8) {
        const int32_t id = lector.LeerBloque();
        const int32_t tamano = lector.DarTamanoBloque();
        if (tamano < 8 || tamano > total - inicio) {
            return;
        }
        if (id == kBloqueEstadisticasSecuencia) {
            break;
        }
        lector.SaltarBloque();
        inicio = lector.DarPosicion();
    }
    // No statistics block was found. The settings are cleared only after this point, so they keep
    // what they had.
    if (total - inicio < 8) {
        return;
    }
    IConfiguracionJuego* configuracion = DarConfiguracionJuego();
    if (configuracion) configuracion->VaciarEstadisticas();
    const int32_t cuenta = lector.LeerByte();
    for (int32_t i = 0; i < cuenta; i++) {
        TEstadisticaJugador e;
        e.local = lector.LeerByte();
        e.ganador = lector.LeerByte();
        e.color = lector.LeerByte();
        e.experiencia = lector.LeerEntero();
        e.pueblos = lector.LeerEntero();
        e.tickFin = lector.LeerEntero();
        e.entrenadas = lector.LeerEntero();
        e.muertes = lector.LeerEntero();
        e.bajas = lector.LeerEntero();
        lector.LeerCadenaW(e.nombre, kLongitudNombreJugador);
        if (configuracion) configuracion->AnyadirEstadistica(e);
    }
}

int32_t CGrabadorReproductor::LeerCabeceraSecuencia(const char* fichero,
                                                    TCabeceraPartida* cabecera) {
    if (!fichero || !cabecera) {
        return 1;
    }
    char ruta[kTamTextoPartida];
    std::vector<uint8_t> datos;
    // Reads through the same buffer that playback uses and empties it afterwards, so it must not
    // be called while a sequence is playing.
    if (!RutaConExtension(fichero, kExtensionSecuencia, ruta, sizeof ruta) ||
        !LeerFicheroEntero(ruta, &datos) || datos.size() > size_t(INT32_MAX) ||
        ComprobarSecuencia(datos.data(), int32_t(datos.size()), nullptr) != 0 ||
        reproduccion.InitDesde(datos.data(), int32_t(datos.size())) != 0) {
        return 1;
    }
    // Receives the mission and the players in place of the program's settings, and frees the
    // players on return.
    CConfiguracionTemporal temporal;
    const int32_t resultado =
        LeerCabeceraSecuenciaBuffer(&temporal, cabecera->fecha, cabecera->hora, &cabecera->tick);
    reproduccion.End();
    if (resultado != 0) {
        return resultado;
    }
    std::snprintf(cabecera->ficheroMision, sizeof cabecera->ficheroMision, "%s",
                  temporal.DarFicheroMisionPartida());
    // A header may be used for one file after another, so the names of the previous one are
    // removed first.
    cabecera->jugadores.clear();
    for (int32_t i = 0; i < temporal.DarNumJugadoresPartida(); i++) {
        TNombreJugadorPartida entrada;
        CopiarTextoW(entrada.nombre, temporal.DarJugadoresPartida()[i].nombre, kTamTextoPartida);
        cabecera->jugadores.push_back(entrada);
    }
    DarNombreMision(cabecera->ficheroMision, cabecera->nombreMision,
                    sizeof cabecera->nombreMision);
    // The minimap is optional: if the mission cannot be opened or names none, the field stays
    // empty and the header still counts as read.
    cabecera->escenario[0] = '\0';
    CLectorDatos lector;
    if (lector.Abrir(cabecera->ficheroMision, false) == 0) {
        static_cast<void>(lector.LeerValorEnRuta("*ESCENARIO *MINIMAPA", cabecera->escenario,
                                                 sizeof cabecera->escenario));
        lector.Cerrar(false);
    }
    return 0;
}
