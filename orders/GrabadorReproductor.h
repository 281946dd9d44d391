#pragma once
// The recorder and player of a game. It saves a running game into a ".gam" file and loads it
// back: its own header, then the sections their owners write through the archive (random state,
// diplomacy, game mode, world, interface), the recorded orders so far, and a preview picture as
// the file's last 76,800 bytes after a record of where it starts and of its checksum. It also
// records every order the dispatcher executes, with its tick, into a sequence (header block, order
// block, statistics block: the ".sec" image) and plays such a sequence back through the same
// dispatcher.
//
// Saved games and sequences are outside input: a load that fails anywhere leaves nothing of the
// file in play, and a sequence is checked whole before its mission restarts.
#include <cstdint>
#include <ctime>
#include <vector>

#include "base/Archivo.h"
#include "orders/BufferMensaje.h"
#include "orders/CodificadorOrdenes.h"
#include "orders/IGrabadorOrdenes.h"

class CFichero;
class CMundo;
class IConfiguracionJuego;
class IMiniaturaPartida;
class IModoJuego;

// The oldest saved games that still load (kVersionPartida is the current one). Sequences carry
// the difficulty level they were recorded at from version 10 on; one of 9 still replays, at the
// player's own level.
constexpr int32_t kVersionPartidaMinima = 11;
constexpr int32_t kVersionSecuencia = 10;
constexpr int32_t kVersionSecuenciaSinNivel = 9;
constexpr int kTamTextoPartida = 256;
// The preview: 160 x 120 pixels of 4 bytes.
constexpr int32_t kAnchoMiniatura = 160;
constexpr int32_t kAltoMiniatura = 120;
constexpr int32_t kPixelesMiniatura = kAnchoMiniatura * kAltoMiniatura;
constexpr int32_t kBytesMiniatura = kPixelesMiniatura * 4;
// The preview's record before its pixels: the file position where they start, then their
// checksum, each 32 bits.
constexpr int32_t kBytesRegistroMiniatura = 8;
// The blocks of a sequence.
constexpr int32_t kBloqueCabeceraSecuencia = 0x2000;
constexpr int32_t kBloqueOrdenesSecuencia = 0x4000;
constexpr int32_t kBloqueEstadisticasSecuencia = 0x8000;
// Where the final tick sits in a sequence: right after the header block's header and version.
constexpr int32_t kPosicionTickFinal = 12;
// The quick saves rotate through ten numbers.
constexpr int32_t kNumQuicksaves = 10;

// One objective of a saved game's header.
struct TObjetivoPartida {
    char16_t texto[kTamTextoPartida] = {};
    uint8_t estado = 0;
};

// A player name of a saved game's header.
struct TNombreJugadorPartida {
    char16_t nombre[kTamTextoPartida] = {};
};

// The header of a saved game (or, for the sequence browser, of a sequence: the scenario then
// holds the minimap picture).
struct TCabeceraPartida {
    char ficheroMision[kTamTextoPartida] = {};
    char nombreMision[kTamTextoPartida] = {};
    char escenario[kTamTextoPartida] = {};
    char fecha[kTamTextoPartida] = {};
    char hora[kTamTextoPartida] = {};
    int32_t tick = 0;
    int32_t tipoPartida = 0;
    std::vector<TNombreJugadorPartida> jugadores;
    std::vector<TObjetivoPartida> objetivos;
};

// The path of a save or sequence name: absolute as given, else under the data root; the file
// name's own extension (a dot in a folder is never one) becomes the one given. False when the
// path does not fit whole: a cut path names another file.
[[nodiscard]] bool RutaConExtension(const char* nombre, const char* extension, char* salida,
                                    int tamano);

// The number of the most recently written member of a quick-save series, stem + digit +
// extension (equal times: the higher number); -1 when none exists.
int32_t QuicksaveMasReciente(const char* raiz, const char* extension);

// The checksum of a preview's kBytesMiniatura bytes in file order (CRC-32), as its record keeps it.
uint32_t SumaControlMiniatura(const uint8_t* bytes);
// The preview a saved game ends with, into pixeles (kBytesMiniatura bytes in file order). 0 when
// its record names where the picture starts in this very file and its checksum matches; 1, with
// every byte zero, when the file cannot be read or the picture is not the one saved (a file cut
// short or changed).
[[nodiscard]] int32_t LeerMiniaturaPartida(const char* ruta, void* pixeles);

// The clock of dates and times written into saves and sequences; tests replace it.
using FRelojPartida = time_t (*)();
void PonerRelojPartida(FRelojPartida reloj);
// The date ("%x", the user's locale) and the time (hh:mm:ss) of the clock's now.
void DarFechaHoraPartida(char* fecha, char* hora, int tamano);

class CGrabadorReproductor : public CArchivoFichero, public IGrabadorOrdenes {
public:
    CGrabadorReproductor() = default;
    ~CGrabadorReproductor() override;

    // Ends a previous use and starts over with the world and the game mode (either may be null
    // for a browser's recorder). 0, or the first failing step's code.
    [[nodiscard]] int32_t Init(CMundo* nuevoMundo, IModoJuego* nuevoModo);
    // Frees the buffers, closes the sequence file and the archive.
    void End();

    // --- saved games ---
    // Saves (guardar) or loads a game under the name (taken under the data root unless absolute,
    // its extension made ".gam"); with mantenerNombre the recorder's name field is kept. 0 on
    // success. A load that fails leaves no world loaded and nothing of the file kept, and tells
    // the user which section failed.
    [[nodiscard]] int32_t SerializarPartida(const char* nombre, bool guardar, bool mantenerNombre);
    [[nodiscard]] int32_t GuardarPartida(const char* nombre) {
        return SerializarPartida(nombre, true, false);
    }
    [[nodiscard]] int32_t CargarPartida(const char* nombre) {
        return SerializarPartida(nombre, false, false);
    }
    // The header of the running game.
    void RellenarCabeceraPartida(TCabeceraPartida* cabecera) const;
    // Reads the header of a saved game; 1 when the file is missing or not of the current version.
    [[nodiscard]] int32_t LeerCabeceraPartida(const char* nombre, TCabeceraPartida* cabecera);
    // The "*NOMBRE_MISION" of a mission file, else the file name itself.
    static void DarNombreMision(const char* fichero, char* salida, int tamano);
    // The newest quick save (sequence: the quick-save sequences): true when one exists.
    static bool DarNombreQuicksave(char* salida, int tamano, bool secuencia);
    // The name the next quick save takes: one past the newest, 0 after 9 or when none exists;
    // false when it does not fit whole (a cut name would be another file).
    [[nodiscard]] static bool DarNombreNuevoQuicksave(char* salida, int tamano);
    // Tells the player in the chat how a save or a load went.
    void AvisarResultado(bool guardar, bool ok);
    // The full path of the last saved or loaded game, or of the played sequence.
    const char* DarNombre() const { return nombre; }
    int32_t DarSemillaCargada() const { return semillaCargada; }
    // Whether the user saw the box of the last failed load; false when it could only go to
    // standard error (no display, or one that cannot show boxes), so that the caller says why.
    bool FalloCargaVisto() const { return falloCargaVisto; }
    // Where each section of the last save began, in file order: header, random state,
    // diplomacy, game mode, world, interface, orders, preview.
    const std::vector<int64_t>& DarInicioSecciones() const { return inicioSecciones; }

    // --- sequences ---
    // grabar: starts a new recording (into the file as well, when one is named). Otherwise
    // loads the sequence of the name (its extension made ".sec"), checks it whole, and plays it
    // from its mission's start. 0; 1 when the file cannot be read, is damaged (the user is told)
    // or the mission cannot start.
    [[nodiscard]] int32_t IniciarSecuencia(bool grabar, const char* fichero, char* fecha,
                                           char* hora, int32_t* tickFinal);
    [[nodiscard]] int32_t EmpezarGrabacion() {
        return IniciarSecuencia(true, nullptr, nullptr, nullptr, nullptr);
    }
    [[nodiscard]] int32_t ReproducirSecuencia(const char* fichero) {
        return IniciarSecuencia(false, fichero, nullptr, nullptr, nullptr);
    }
    // A sequence's header for the browser: date, time and final tick; on success also the
    // mission, its name, the players and the minimap picture (in the scenario field).
    [[nodiscard]] int32_t LeerCabeceraSecuencia(const char* fichero, TCabeceraPartida* cabecera);
    // The in-game save of the sequence so far under the name (its extension made ".sec"): the
    // recording as it stands, closed with the end record at the current tick, so that a replay
    // stops where the save was made. It carries no statistics block: the replayed game counts
    // its own. The recording goes on untouched. 0; 1 when nothing is being recorded or the file
    // cannot be written whole (nothing of it is left).
    [[nodiscard]] int32_t GuardarSecuencia(const char* fichero);
    // Writes the image of a sequence into the file at that path. 0; 1 when it cannot be written
    // whole (nothing of it is left).
    [[nodiscard]] static int32_t EscribirSecuencia(const char* ruta, const uint8_t* datos,
                                                   int32_t tamano);
    // Runs the recorded orders of the tick while playing.
    void ReproducirTick(int32_t tick);
    void GrabarOrden(int32_t tipo, const TValoresOrden& valores,
                     TListaSeleccion* seleccion) override;
    void GrabarFinSecuencia();
    // Closes the order block and appends the statistics of the settings.
    void TerminarSecuencia();
    // A copy of the whole recording with the final tick filled in (the caller frees it with
    // delete[]); size 0 and null when the recording holds no header block.
    [[nodiscard]] int32_t DarSecuencia(uint8_t** bloque);
    // The statistics of the played sequence into the settings.
    void LeerEstadisticas();
    // The end of a game: the end record, the closed recording, handed to the settings, and the
    // played sequence's statistics.
    void FinalizarGrabacion();

    bool EstaGrabando() const { return grabacion.DarDatos() != nullptr; }
    bool EstaReproduciendo() const { return reproduciendo; }
    int32_t DarSiguienteTick() const { return siguienteTick; }
    int32_t DarNumOrdenesGrabadas() const { return ordenesGrabadas; }
    const CBufferMensaje& DarBufferGrabacion() const { return grabacion; }

    CMundo* DarMundo() const { return mundo; }
    IModoJuego* DarModo() const { return modo; }

private:
    IConfiguracionJuego* DarConfiguracionJuego() const;

    // SerializarPartida's steps.
    int32_t AbrirPartida(const char* ruta, bool guardar);
    int32_t FallarApertura(const char* ruta, bool guardar);
    int32_t SerializarSecciones(const char* ruta, const char** seccion);
    int32_t SerializarCabeceraPartida();
    int32_t EscribirCabeceraPartida(const TCabeceraPartida& cabecera);
    int32_t LeerCabeceraDeFichero(CFichero* fichero, TCabeceraPartida* cabecera);
    int32_t SerializarSemilla();
    int32_t ReleerDiplomacia();
    int32_t SerializarBufferOrdenes();
    void GuardarMiniatura();
    void DescartarCarga(const char* ruta, const char* seccion);
    // Rebuilds the recording from restored bytes with its order block open.
    void RestaurarGrabacion(const uint8_t* datos, int32_t tamano);

    // IniciarSecuencia's steps.
    int32_t EmpezarGrabacionSecuencia(const char* fichero, char* fecha, char* hora);
    void EscribirCabeceraSecuencia(const char* fecha, const char* hora);
    int32_t CargarSecuencia(const char* fichero, char* fecha, char* hora, int32_t* tickFinal);
    int32_t LeerCabeceraSecuenciaBuffer(IConfiguracionJuego* configuracion, char* fecha,
                                        char* hora, int32_t* tickFinal);
    // Tells the user, before its replay, that a sequence without its level plays at theirs.
    void AvisarSecuenciaSinNivel() const;
    void LeerSiguienteRegistro();
    void EjecutarRegistro();
    void VolcarSecuencia(int32_t desde);

    CMundo* mundo = nullptr;
    IModoJuego* modo = nullptr;
    bool iniciado = false;
    bool reproduciendo = false;
    int32_t siguienteTick = 0;
    // Where the played order block ends; 0 once its orders have all run.
    int32_t finOrdenes = 0;
    int32_t semillaCargada = 1;
    // Whether the last sequence header read carried its difficulty level.
    bool secuenciaConNivel = true;
    bool falloCargaVisto = true;
    int32_t ordenesGrabadas = 0;
    CCodificadorOrdenes codificadorGrabacion;
    CCodificadorOrdenes codificadorReproduccion;
    CBufferMensaje reproduccion;
    CBufferMensaje grabacion;
    CFichero* ficheroSecuencia = nullptr;
    char nombre[kTamTextoPartida] = {};
    std::vector<int64_t> inicioSecciones;
};

// The image of a sequence is checked whole before it plays: 0, or 1 with the reason. Block ids
// and sizes within the data, version 9, at most 16 players, start troops within the block,
// strings of at most 255 characters, record kinds 0 or 1, ticks never going back, every order
// parsing to its exact end, a mission file under the data root.
[[nodiscard]] int32_t ComprobarSecuencia(const uint8_t* datos, int32_t tamano,
                                         const char** motivo);
