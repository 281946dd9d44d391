// The recorder's saved games: the ".gam" file, its header, its sections and the quick saves.
#include "orders/GrabadorReproductor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "base/Fichero.h"
#include "base/LectorDatos.h"
#include "base/ListadoFicheros.h"
#include "base/Mensajes.h"
#include "base/SistemaFicheros.h"
#include "base/TablaTextos.h"
#include "orders/Aleatorio.h"
#include "orders/CopiaTexto.h"
#include "orders/Diplomacia.h"
#include "orders/MiniaturaPartida.h"
#include "troops/Civilizacion.h"
#include "world/ContextoSerializacion.h"
#include "world/IConfiguracionJuego.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/ListaObjetivos.h"
#include "world/Mundo.h"

namespace {

constexpr const char* kCarpetaPartidas = "Savegame";
constexpr const char* kQuicksave = "QuicksaveGAM";
constexpr const char* kQuicksaveSecuencia = "QuicksaveSEC";
constexpr const char* kExtensionPartida = ".gam";
constexpr const char* kExtensionQuicksaveSecuencia = ".zzs";
// The random state's chunk: id 0, its header and one 32-bit value.
constexpr uint16_t kIdBloqueSemilla = 0;
constexpr uint32_t kTamBloqueSemilla = kTamCabeceraBloque + 4;
// The chat kind of the recorder's notices.
constexpr int32_t kChatAviso = 4;
constexpr int32_t kTamRutaPartida = kTamTextoPartida;

// Replaces the system clock while set; null means std::time.
FRelojPartida g_reloj = nullptr;
// Borrowed, not freed here. While it is null, saved games get a preview of zero pixels.
IMiniaturaPartida* g_miniatura = nullptr;

time_t Ahora() {
    return g_reloj ? g_reloj() : std::time(nullptr);
}

// Whether snprintf's result fit whole in a buffer of the size: a cut path names another file.
bool Cabe(int escritos, size_t tamano) {
    // snprintf returns the length the whole text would have had, without its terminator. A result
    // equal to the size is therefore already a cut: 10 characters do not fit in 10 bytes. A
    // negative result is a formatting error.
    return escritos >= 0 && size_t(escritos) < tamano;
}

// The stem of a quick-save series under the data root: its folder and series name, before the
// member's digit.
bool RaizQuicksave(const char* serie, char* raiz, size_t tamano) {
    return Cabe(std::snprintf(raiz, tamano, "%s\\%s\\%s", DarRaizDatos(), kCarpetaPartidas, serie),
                tamano);
}

// A member of a quick-save series: stem, digit, extension.
bool NombreQuicksave(char* salida, size_t tamano, const char* raiz, int32_t numero,
                     const char* extension) {
    // With the stem of the QuicksaveGAM series, number 0 and ".gam", the name ends in
    // "QuicksaveGAM0.gam".
    return Cabe(std::snprintf(salida, tamano, "%s%d%s", raiz, int(numero), extension), tamano);
}

}  // namespace

void PonerMiniaturaPartida(IMiniaturaPartida* miniatura) {
    g_miniatura = miniatura;
}

IMiniaturaPartida* DarMiniaturaPartida() {
    return g_miniatura;
}

void PonerRelojPartida(FRelojPartida reloj) {
    g_reloj = reloj;
}

// Either output may be null. The date takes the locale's own form and the time is always two
// digits each, such as 09:05:00.
void DarFechaHoraPartida(char* fecha, char* hora, int tamano) {
    const time_t ahora = Ahora();
    std::tm local{};
    localtime_r(&ahora, &local);
    // strftime returns 0 when the date does not fit and leaves the buffer's contents undefined, so
    // it is made an empty string.
    if (fecha && std::strftime(fecha, size_t(tamano), "%x", &local) == 0) {
        fecha[0] = '\0';
    }
    if (hora) {
        std::snprintf(hora, size_t(tamano), "%02d:%02d:%02d", local.tm_hour, local.tm_min,
                      local.tm_sec);
    }
}

// Puts a relative name under the data root, then swaps or adds the extension: "uno.dos.gam" with
// ".zzs" ends in "uno.dos.zzs", and "uno" in "uno.zzs". The work is done on a copy, so salida may
// be the same buffer as nombre. Returns false when either step does not fit.
bool RutaConExtension(const char* nombre, const char* extension, char* salida, int tamano) {
    char ruta[kTamRutaPartida];
    const int escritos = EsRutaAbsoluta(nombre)
                             ? std::snprintf(ruta, sizeof ruta, "%s", nombre)
                             : std::snprintf(ruta, sizeof ruta, "%s\\%s", DarRaizDatos(), nombre);
    if (!Cabe(escritos, sizeof ruta)) {
        return false;
    }
    const char* fichero = DarNombreFichero(ruta);
    // The dot is searched only in the file name, so one in a folder's name is not taken for the
    // start of an extension. The subtraction below relies on fichero pointing into ruta.
    const char* punto = std::strrchr(fichero, '.');
    const size_t base = punto ? size_t(punto - ruta) : std::strlen(ruta);
    return Cabe(std::snprintf(salida, size_t(tamano), "%.*s%s", int(base), ruta, extension),
                size_t(tamano));
}

CGrabadorReproductor::~CGrabadorReproductor() {
    End();
}

int32_t CGrabadorReproductor::Init(CMundo* nuevoMundo, IModoJuego* nuevoModo) {
    // A second Init starts from a closed recorder, so the previous game's codecs and buffers are
    // released first.
    End();
    if (const int32_t resultado = CArchivoFichero::Abrir(); resultado != 0) {
        return resultado;
    }
    static_cast<void>(codificadorReproduccion.Init(false, nuevoMundo));
    static_cast<void>(codificadorGrabacion.Init(true, nuevoMundo));
    mundo = nuevoMundo;
    modo = nuevoModo;
    reproduciendo = false;
    siguienteTick = 0;
    semillaCargada = 1;
    ordenesGrabadas = 0;
    reproduccion.End();
    if (const int32_t resultado = grabacion.Init(kTamMensajeOrden); resultado != 0) {
        return resultado;
    }
    nombre[0] = '\0';
    // Set last: when a step above fails, iniciado stays false, SerializarPartida refuses to work
    // and End has only the archive to close.
    iniciado = true;
    return 0;
}

// May be called repeatedly or before Init, as the destructor does on a recorder that was not
// started: the codecs, buffers and sequence file are released only while iniciado is set.
void CGrabadorReproductor::End() {
    if (iniciado) {
        static_cast<void>(codificadorGrabacion.End());
        static_cast<void>(codificadorReproduccion.End());
        grabacion.End();
        reproduccion.End();
        CerrarFichero(ficheroSecuencia);
        ficheroSecuencia = nullptr;
        iniciado = false;
    }
    reproduciendo = false;
    CArchivoFichero::Cerrar();
}

IConfiguracionJuego* CGrabadorReproductor::DarConfiguracionJuego() const {
    return mundo ? mundo->DarConfiguracion() : nullptr;
}

// --- saving and loading ---

int32_t CGrabadorReproductor::SerializarPartida(const char* nombrePartida, bool guardar,
                                                bool mantenerNombre) {
    // Saving and loading share one path: resolve the name, open the file, run the sections, detach
    // the file, undo a failed load and tell the player. Returns 0 on success and 1 on any failure.
    if (!iniciado || !nombrePartida || !mundo) {
        return 1;
    }
    char ruta[kTamRutaPartida];
    if (!RutaConExtension(nombrePartida, kExtensionPartida, ruta, sizeof ruta)) {
        return FallarApertura(nombrePartida, guardar);
    }
    // Remembered before the file is opened, so nombre changes even when the opening then fails.
    if (!mantenerNombre) {
        std::snprintf(nombre, sizeof nombre, "%s", ruta);
    }
    if (AbrirPartida(ruta, guardar) != 0) {
        return FallarApertura(ruta, guardar);
    }
    const char* seccion = "";
    const int32_t resultado = SerializarSecciones(ruta, &seccion);
    // Closing lets go of the game's file, and opening again leaves the archive open as Init did.
    // This comes before the discard, so a failed load is undone with the file already detached.
    CArchivoFichero::Cerrar();
    CArchivoFichero::Abrir();
    // Only a load has changed the world, so a failed save leaves the game in play as it is and
    // just gives the notice.
    if (resultado != 0 && !guardar) {
        DescartarCarga(ruta, seccion);
    }
    AvisarResultado(guardar, resultado == 0);
    return resultado != 0 ? 1 : 0;
}

// A file that cannot be opened (or named): the player is told, and a load leaves nothing loaded.
int32_t CGrabadorReproductor::FallarApertura(const char* ruta, bool guardar) {
    AvisarResultado(guardar, false);
    if (!guardar) {
        DescartarCarga(ruta, "fichero");
    }
    return 1;
}

// On success the file is attached to the archive with its direction set, ready for
// SerializarSecciones. On failure it returns 1 before the archive is touched.
int32_t CGrabadorReproductor::AbrirPartida(const char* ruta, bool guardar) {
    IConfiguracionJuego* configuracion = DarConfiguracionJuego();
    CFichero* fichero = nullptr;
    if (guardar) {
        char viejo[kTamRutaPartida];
        // Saving "uno.gam" deletes a "uno.zzs" beside it, which would belong to the game being
        // replaced. The result is ignored, as there is often no such file.
        if (RutaConExtension(ruta, kExtensionQuicksaveSecuencia, viejo, sizeof viejo)) {
            static_cast<void>(BorrarFichero(viejo));
        }
        // The result is ignored because the folder may already exist; if it really is missing,
        // opening the file below fails.
        static_cast<void>(CrearDirectorio(kCarpetaPartidas));
        fichero = AbrirFichero(ruta, FICHERO_ESCRITURA_BINARIA);
    } else {
        fichero = AbrirFichero(ruta, FICHERO_LECTURA_BINARIA);
    }
    if (configuracion) {
        // The settings get the path even when the opening failed, but the profile is saved only
        // further down, once the file is known to be open.
        const TRutaPerfil clave = guardar ? RUTA_GUARDAR_PARTIDA
                                          : (reproduciendo ? RUTA_CARGAR_SECUENCIA
                                                           : RUTA_CARGAR_PARTIDA);
        configuracion->PonerRutaPerfil(clave, ruta);
    }
    if (!fichero) {
        return 1;
    }
    if (configuracion) {
        static_cast<void>(configuracion->GuardarPerfil());
    }
    CArchivoFichero::Abrir();
    PonerFichero(fichero);
    PonerEscribiendo(guardar);
    // Starts off for each game; when loading, the header's own flag sets it afterwards.
    PonerSaltarBloques(false);
    return 0;
}

// Runs the sections in order; the first that fails names itself.
int32_t CGrabadorReproductor::SerializarSecciones(const char* /*ruta*/, const char** seccion) {
    // Saving and loading run the same sections in the same order, because each one is read from
    // where the one before it ended. Moving, adding or removing a section changes the file format,
    // and also the index that ReleerDiplomacia uses.
    const bool guardar = Escribiendo();
    CContextoSerializacion contexto;
    inicioSecciones.clear();
    // Each step notes its name before running and its start in the file, and begins with a clean
    // context that knows the world. As later steps run only while resultado is 0, the name left in
    // *seccion after a failure is that of the failing one.
    auto paso = [&](const char* nombreSeccion, auto&& hacer) {
        *seccion = nombreSeccion;
        inicioSecciones.push_back(DarPosicion());
        contexto.Limpiar();
        contexto.PonerMundo(mundo);
        return hacer();
    };
    int32_t resultado = paso("cabecera", [&] { return SerializarCabeceraPartida(); });
    if (resultado == 0) resultado = paso("estado aleatorio", [&] { return SerializarSemilla(); });
    if (resultado == 0) {
        resultado = paso("diplomacia", [&] { return SerializarDiplomacia(this, &contexto); });
    }
    if (resultado == 0) {
        resultado = paso("modo de juego", [&] {
            // When a game is loaded without a mode, its block is skipped so that the world is
            // still read from its own start.
            return modo ? modo->SerializarModo(this, &contexto) : SaltarBloqueArchivo(this);
        });
    }
    if (resultado == 0) {
        resultado = paso("mundo", [&] { return mundo->Serializar(this, &contexto); });
    }
    // Loading the world starts its diplomacy afresh: the block read before it is read again.
    if (resultado == 0 && !guardar) {
        resultado = paso("diplomacia", [&] { return ReleerDiplomacia(); });
        // The second reading is not a section of its own in the file. Without its entry,
        // inicioSecciones keeps one start per section in file order, with the interface following
        // the world.
        inicioSecciones.pop_back();
    }
    // The interface's block, with the camera and the script's companions inside.
    if (resultado == 0) {
        resultado = paso("interfaz", [&] {
            IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
            return interfaz ? interfaz->Serializar(this, &contexto) : SaltarBloqueArchivo(this);
        });
    }
    // Comes after the interface's block but before the orders are read, so a load that has already
    // been refreshed can still fail and be discarded.
    if (resultado == 0 && !guardar && modo) {
        modo->RefrescarTrasCarga();
    }
    if (resultado == 0) resultado = paso("ordenes", [&] { return SerializarBufferOrdenes(); });
    // The preview is only written, not read back when a game is loaded. GuardarMiniatura returns
    // nothing, so it cannot turn a finished save into a failed one.
    if (resultado == 0 && guardar) {
        *seccion = "miniatura";
        inicioSecciones.push_back(DarPosicion());
        GuardarMiniatura();
    }
    return resultado;
}

int32_t CGrabadorReproductor::ReleerDiplomacia() {
    // Index into inicioSecciones: 0 is the header, 1 the random state and 2 the diplomacy. It must
    // follow the order of steps in SerializarSecciones.
    constexpr size_t kSeccionDiplomacia = 2;
    // The end of the world's block. The file must be back here before returning, as the interface
    // is read next.
    const int64_t fin = DarPosicion();
    CContextoSerializacion contexto;
    contexto.PonerMundo(mundo);
    CFichero* fichero = DarFichero();
    // Posicionar returns nonzero when it fails. The conditions stop at the first failure, so the
    // diplomacy is not read from a wrong position.
    if (inicioSecciones.size() <= kSeccionDiplomacia ||
        fichero->Posicionar(inicioSecciones[kSeccionDiplomacia], FICHERO_DESDE_INICIO) ||
        SerializarDiplomacia(this, &contexto) != 0) {
        return 1;
    }
    return fichero->Posicionar(fin, FICHERO_DESDE_INICIO) ? 1 : 0;
}

void CGrabadorReproductor::AvisarResultado(bool guardar, bool ok) {
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    if (!interfaz) {
        return;
    }
    const char* clave = guardar ? (ok ? "LTEXT_MSG_GAME_SAVED" : "LTEXT_MSG_ERROR_SAVING_GAME")
                                : (ok ? "LTEXT_MSG_GAME_LOADED" : "LTEXT_MSG_ERROR_LOADING_GAME");
    interfaz->AnyadirMensajeChat(kChatAviso, u"", DarTexto(clave), nullptr);
}

// Nothing of a failed load stays in play: the world is unloaded, the generator and the
// recording start over, and the user learns which file and section failed.
void CGrabadorReproductor::DescartarCarga(const char* ruta, const char* seccion) {
    // Unloading also ends a diplomacy read from the file, which names this world.
    mundo->Descargar();
    mundo->Cerrar();
    // The generator and semillaCargada must agree; 1 is also the value that Init gives
    // semillaCargada.
    PonerSemillaAleatorio(1);
    semillaCargada = 1;
    reproduciendo = false;
    reproduccion.End();
    // The recording is started again empty rather than just ended, because the recorder stays
    // initialized and goes on being used.
    static_cast<void>(grabacion.Init(kTamMensajeOrden));
    ordenesGrabadas = 0;
    char texto[2 * kTamRutaPartida];
    std::snprintf(texto, sizeof texto, "No se ha podido cargar la partida %s (%s)", ruta, seccion);
    MostrarMensaje(texto, "Error", kMensajeError, &falloCargaVisto);
}

// --- the header ---

void CGrabadorReproductor::DarNombreMision(const char* fichero, char* salida, int tamano) {
    // The file's own name is the fallback, written first: it stays when the mission file cannot be
    // opened or has no mission name. A null file gives an empty string.
    std::snprintf(salida, size_t(tamano), "%s", fichero ? fichero : "");
    CLectorDatos lector;
    if (!fichero || !*fichero || lector.Abrir(fichero, false) != 0) {
        return;
    }
    char valor[kTamTextoPartida] = {};
    if (lector.LeerValorEnRuta("*NOMBRE_MISION", valor, sizeof valor) && valor[0] != '\0') {
        std::snprintf(salida, size_t(tamano), "%s", valor);
    }
    lector.Cerrar(false);
}

void CGrabadorReproductor::RellenarCabeceraPartida(TCabeceraPartida* cabecera) const {
    const IConfiguracionJuego* configuracion = DarConfiguracionJuego();
    std::snprintf(cabecera->ficheroMision, sizeof cabecera->ficheroMision, "%s",
                  configuracion ? configuracion->DarFicheroMisionPartida() : "");
    // Uses the mission file copied just above, so the two steps cannot change places.
    DarNombreMision(cabecera->ficheroMision, cabecera->nombreMision,
                    sizeof cabecera->nombreMision);
    std::snprintf(cabecera->escenario, sizeof cabecera->escenario, "%s",
                  mundo->DarFicheroEscenario(ESCENARIO_VISUAL));
    DarFechaHoraPartida(cabecera->fecha, cabecera->hora, kTamTextoPartida);
    cabecera->tick = mundo->DarTicks();
    cabecera->tipoPartida = configuracion ? configuracion->DarTipoPartida() : 0;
    cabecera->objetivos.clear();
    const CListaObjetivos* objetivos = modo ? modo->DarListaObjetivos() : nullptr;
    for (int i = 0; objetivos && i < objetivos->DarNumObjetivos(); i++) {
        TObjetivoPartida entrada;
        CopiarTextoW(entrada.texto, objetivos->DarObjetivo(i).texto, kTamTextoPartida);
        entrada.estado = uint8_t(objetivos->DarObjetivo(i).estado);
        cabecera->objetivos.push_back(entrada);
    }
    cabecera->jugadores.clear();
    CIteradorLista<TJugador*> it;
    for (RecorrerJugadores(&it); !it.Terminado(); it.Siguiente()) {
        const TJugador* jugador = it.DarElemento();
        const CCivilizacion* primera = mundo->BuscarCivilizacion(jugador->DarPrimeraCivilizacion());
        // Players without a living entry in the world or with a neutral first civilization are
        // left out, so the header may list fewer players than RecorrerJugadores visits.
        if (!primera || primera->EsNeutral()) {
            continue;
        }
        TNombreJugadorPartida entrada;
        // The player's own name comes first; the civilization's wide name fills in when it is
        // empty.
        CopiarTextoW(entrada.nombre, jugador->nombre[0] ? jugador->nombre : primera->DarNombreAncho(),
                     kTamTextoPartida);
        cabecera->jugadores.push_back(entrada);
    }
    it.End();
}

int32_t CGrabadorReproductor::EscribirCabeceraPartida(const TCabeceraPartida& cabecera) {
    CFichero* f = DarFichero();
    // The zero is the field that LeerCabeceraDeFichero takes as the flag for skipping blocks, so
    // games written here are loaded with skipping off.
    int32_t fallo = f->EscribirEntero(kVersionPartida) | f->EscribirEntero(0) |
                    f->EscribirTexto(cabecera.fecha) | f->EscribirTexto(cabecera.hora) |
                    f->EscribirTexto(cabecera.ficheroMision) |
                    f->EscribirTexto(cabecera.nombreMision) | f->EscribirTexto(cabecera.escenario) |
                    f->EscribirEntero(cabecera.tick) |
                    f->EscribirByte(uint8_t(cabecera.tipoPartida));
    // The count is stored in one byte, so the list is cut to 255 entries. With 300 players the
    // byte alone would wrap to 44 while 300 names followed, and the reader would lose its place.
    // The objectives below follow the same rule.
    const int32_t jugadores = std::min(int32_t(cabecera.jugadores.size()), 255);
    fallo |= f->EscribirByte(uint8_t(jugadores));
    for (int32_t i = 0; i < jugadores; i++) {
        fallo |= f->EscribirTextoAncho(cabecera.jugadores[i].nombre);
    }
    const int32_t objetivos = std::min(int32_t(cabecera.objetivos.size()), 255);
    fallo |= f->EscribirByte(uint8_t(objetivos));
    for (int32_t i = 0; i < objetivos; i++) {
        fallo |= f->EscribirTextoAncho(cabecera.objetivos[i].texto) |
                 f->EscribirByte(cabecera.objetivos[i].estado);
    }
    return fallo != 0 ? 1 : 0;
}

// Strings are read with their destination's room; a file that ends inside the header fails.
int32_t CGrabadorReproductor::LeerCabeceraDeFichero(CFichero* f, TCabeceraPartida* cabecera) {
    // The reads from here on must follow the written layout field by field. A version outside the
    // supported range is refused before anything else is interpreted.
    const int32_t version = f->LeerEntero();
    if (version < kVersionPartidaMinima || version > kVersionPartida) {
        return 1;
    }
    const int32_t saltar = f->LeerEntero();
    f->LeerTexto(cabecera->fecha, sizeof cabecera->fecha);
    f->LeerTexto(cabecera->hora, sizeof cabecera->hora);
    f->LeerTexto(cabecera->ficheroMision, sizeof cabecera->ficheroMision);
    f->LeerTexto(cabecera->nombreMision, sizeof cabecera->nombreMision);
    f->LeerTexto(cabecera->escenario, sizeof cabecera->escenario);
    cabecera->tick = f->LeerEntero();
    cabecera->tipoPartida = f->LeerByte();
    cabecera->jugadores.clear();
    // The count is read once, before the loop. The end-of-file test stops a cut file whose count
    // promises more names than it holds.
    for (int32_t i = 0, n = f->LeerByte(); i < n && !f->FinDeFichero(); i++) {
        TNombreJugadorPartida entrada;
        f->LeerTextoAncho(entrada.nombre, kTamTextoPartida);
        cabecera->jugadores.push_back(entrada);
    }
    cabecera->objetivos.clear();
    for (int32_t i = 0, n = f->LeerByte(); i < n && !f->FinDeFichero(); i++) {
        TObjetivoPartida entrada;
        f->LeerTextoAncho(entrada.texto, kTamTextoPartida);
        entrada.estado = f->LeerByte();
        cabecera->objetivos.push_back(entrada);
    }
    // In a whole game other sections follow the header, so reaching the end of the file here means
    // that it was cut short.
    if (f->FinDeFichero()) {
        return 1;
    }
    // Set only once the header has proved complete, so a refused one changes neither value.
    // LeerCabeceraPartida comes through here too, but AbrirPartida clears the flag again and
    // saving sets the version anew.
    PonerSaltarBloques(saltar != 0);
    PonerVersion(version);
    return 0;
}

int32_t CGrabadorReproductor::SerializarCabeceraPartida() {
    auto cabecera = std::make_unique<TCabeceraPartida>();
    if (Escribiendo()) {
        // A game loaded from an older file is saved in the current form.
        PonerVersion(kVersionPartida);
        RellenarCabeceraPartida(cabecera.get());
        return EscribirCabeceraPartida(*cabecera);
    }
    if (LeerCabeceraDeFichero(DarFichero(), cabecera.get()) != 0) {
        return 1;
    }
    // Only the game's type is taken over from the header; its other fields are read to get past
    // them and are dropped with cabecera.
    if (IConfiguracionJuego* configuracion = DarConfiguracionJuego()) {
        configuracion->PonerTipoPartida(cabecera->tipoPartida);
    }
    return 0;
}

// Reads a game's header without loading the game, through a file of its own instead of the one
// attached to the archive. Returns 1 when the name does not fit or the header is refused.
int32_t CGrabadorReproductor::LeerCabeceraPartida(const char* nombrePartida,
                                                  TCabeceraPartida* cabecera) {
    if (!nombrePartida || !cabecera) {
        return 1;
    }
    char ruta[kTamRutaPartida];
    if (!RutaConExtension(nombrePartida, kExtensionPartida, ruta, sizeof ruta)) {
        return 1;
    }
    return LeerConFichero(ruta, [&](CFichero* f) { return LeerCabeceraDeFichero(f, cabecera); });
}

// --- the random state, the recorded orders and the preview ---

int32_t CGrabadorReproductor::SerializarSemilla() {
    CFichero* f = DarFichero();
    if (Escribiendo()) {
        TCabeceraBloque cabecera;
        return EscribirCabeceraBloque(cabecera, f, kIdBloqueSemilla) |
               f->EscribirEntero(int32_t(DarSemillaAleatorio())) |
               CompletarCabeceraBloque(cabecera, f);
    }
    TCabeceraBloque cabecera;
    // The block's size counts its header as well as the value. A larger block is accepted, and
    // SaltarFinBloque is left to pass over what remains of it.
    if (LeerCabeceraBloque(cabecera, f) != 0 || cabecera.identificador != kIdBloqueSemilla ||
        cabecera.tamano < kTamBloqueSemilla) {
        return 1;
    }
    // The casts keep all 32 bits: the state 4294967295 is stored as -1 and turns back into
    // 4294967295 for the generator.
    semillaCargada = f->LeerEntero();
    PonerSemillaAleatorio(uint32_t(semillaCargada));
    return SaltarFinBloque(cabecera, f);
}

int32_t CGrabadorReproductor::SerializarBufferOrdenes() {
    int32_t longitud = grabacion.DarLongitud();
    // One call for both directions: saving writes the recording's length, loading replaces it with
    // the one in the file.
    if (SerializarEntero32(&longitud) != 0) {
        return 1;
    }
    if (Escribiendo()) {
        return longitud > 0 ? EscribirBytes(grabacion.DarDatos(), 1, longitud) : 0;
    }
    // The recording ends where the preview's record begins.
    constexpr int64_t kBytesPrevia = kBytesRegistroMiniatura + kBytesMiniatura;
    // The length comes from the file and sizes an allocation, so it is checked first. If 1000
    // bytes remain besides the preview's, a length of 1000 passes and 1001 fails; a negative one
    // fails too.
    if (longitud < 0 || DarBytesRestantes() - kBytesPrevia < int64_t(longitud)) {
        return 1;
    }
    std::vector<uint8_t> datos(static_cast<size_t>(longitud));
    if (longitud > 0 && SerializarBytes(datos.data(), 1, longitud) != 0) {
        return 1;
    }
    RestaurarGrabacion(datos.data(), longitud);
    return 0;
}

// A recording holds its header block and its order block, left open; a restored one is laid
// out again so that the end of the game closes the order block as it would have.
void CGrabadorReproductor::RestaurarGrabacion(const uint8_t* datos, int32_t tamano) {
    // The first block's size lies in bytes 4 to 7. It counts the block's own 8-byte header, so it
    // is also the offset at which the order block begins.
    int32_t cabecera = 0;
    if (tamano >= 8) {
        std::memcpy(&cabecera, datos + 4, 4);
    }
    // Both 8-byte headers must fit. With 100 bytes and a first block of 40, bytes 0 to 39 are
    // copied, a new order block is opened in place of the header at 40 to 47, and the 52 bytes
    // from 48 on follow. A first block of 93 exceeds 92, so the data is copied as it stands,
    // without opening a block.
    const bool conBloques = tamano >= 16 && cabecera >= 8 && cabecera <= tamano - 8;
    // Leaves room for at least one order message even when the recording is short. If that much
    // cannot be had, the saved recording is dropped and an empty one of the smallest size takes
    // its place.
    if (grabacion.Init(std::max(tamano, kTamMensajeOrden)) != 0) {
        static_cast<void>(grabacion.Init(kTamMensajeOrden));
        return;
    }
    if (!conBloques) {
        grabacion.Escribir(datos, tamano);
        return;
    }
    grabacion.Escribir(datos, cabecera);
    grabacion.EmpezarBloque(kBloqueOrdenesSecuencia);
    grabacion.Escribir(datos + cabecera + 8, tamano - cabecera - 8);
}

// The picture goes after its record, so that a browser reading it from the file's end can tell
// it from the bytes of a file cut short or changed. What cannot be written is not reported: the
// game itself is saved by then.
void CGrabadorReproductor::GuardarMiniatura() {
    std::vector<uint32_t> pixeles(size_t(kPixelesMiniatura), 0u);
    // Without a drawer the pixels stay zero. A drawer that fails may already have written part of
    // the picture, so the buffer is cleared again.
    if (g_miniatura && !g_miniatura->Dibujar(mundo, kAnchoMiniatura, kAltoMiniatura,
                                             pixeles.data())) {
        std::fill(pixeles.begin(), pixeles.end(), 0u);
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(kBytesMiniatura));
    // Bytes are laid out lowest first whatever the machine's own order: the pixel 0x11223344
    // becomes 44 33 22 11. The checksum is taken over these bytes, so it does not depend on the
    // machine either.
    for (size_t i = 0; i < pixeles.size(); i++) {
        for (size_t b = 0; b < 4; b++) {
            bytes[4 * i + b] = uint8_t(pixeles[i] >> (8 * b));
        }
    }
    // The position where the picture itself will start, past the record. It must be worked out
    // before the record is written, since writing moves the file's position.
    uint32_t inicio = uint32_t(DarPosicion() + kBytesRegistroMiniatura);
    uint32_t suma = SumaControlMiniatura(bytes.data());
    if (SerializarEntero32(&inicio) == 0 && SerializarEntero32(&suma) == 0) {
        static_cast<void>(EscribirBytes(bytes.data(), 1, kBytesMiniatura));
    }
}

// The common CRC-32, computed bit by bit over exactly kBytesMiniatura bytes, which the buffer must
// hold. Saving and reading share it, so a change here would make the previews of existing games
// fail their check.
uint32_t SumaControlMiniatura(const uint8_t* bytes) {
    constexpr uint32_t kPolinomio = 0xEDB88320u;
    uint32_t suma = 0xFFFFFFFFu;
    for (int32_t i = 0; i < kBytesMiniatura; i++) {
        suma ^= bytes[i];
        for (int bit = 0; bit < 8; bit++) {
            // The low bit decides whether the polynomial is mixed in after the shift: from 2 the
            // result is 1, from 1 it is the polynomial itself.
            suma = (suma >> 1) ^ ((suma & 1u) != 0 ? kPolinomio : 0u);
        }
    }
    return ~suma;
}

// The record's position is compared, never used to seek: the picture is read from where the
// file's own size puts it.
int32_t LeerMiniaturaPartida(const char* ruta, void* pixeles) {
    // The caller's buffer must have room for kBytesMiniatura bytes.
    auto* bytes = static_cast<uint8_t*>(pixeles);
    const int resultado = LeerConFichero(ruta, [&](CFichero* f) {
        const int64_t inicio = f->DarTamano() - kBytesMiniatura;
        // A file too small for record and picture is refused first, which also keeps the seek from
        // going before the file's start.
        if (inicio < kBytesRegistroMiniatura ||
            f->Posicionar(inicio - kBytesRegistroMiniatura, FICHERO_DESDE_INICIO)) {
            return 1;
        }
        // Going through uint32_t first keeps a position of 2^31 or more from turning negative when
        // it is widened to 64 bits.
        const int64_t inicioGuardado = int64_t(uint32_t(f->LeerEntero()));
        const uint32_t suma = uint32_t(f->LeerEntero());
        const bool leida = f->Leer(bytes, 1, size_t(kBytesMiniatura)) == size_t(kBytesMiniatura);
        return leida && inicioGuardado == inicio && SumaControlMiniatura(bytes) == suma ? 0 : 1;
    });
    if (resultado != 0) {
        // Also wipes a picture that was read whole but failed its check, so on failure the caller
        // gets zeros and not doubtful pixels.
        std::memset(bytes, 0, size_t(kBytesMiniatura));
    }
    return resultado;
}

// --- quick saves ---

int32_t QuicksaveMasReciente(const char* raiz, const char* extension) {
    // Stays -1 when no file of the series is found; DarNombreNuevoQuicksave relies on that to
    // begin at number 0.
    int32_t numero = -1;
    time_t masReciente = 0;
    for (int32_t n = 0; n < kNumQuicksaves; n++) {
        char ruta[kTamRutaPartida];
        time_t fecha = 0;
        // The first file found is taken whatever its date. On equal dates the higher number wins:
        // if 0 and 1 carry the same time, the answer is 1.
        if (NombreQuicksave(ruta, sizeof ruta, raiz, n, extension) &&
            DarFechaModificacion(ruta, &fecha) && (numero < 0 || fecha >= masReciente)) {
            numero = n;
            masReciente = fecha;
        }
    }
    return numero;
}

bool CGrabadorReproductor::DarNombreQuicksave(char* salida, int tamano, bool secuencia) {
    const char* extension = secuencia ? kExtensionQuicksaveSecuencia : kExtensionPartida;
    char raiz[kTamRutaPartida];
    if (!RaizQuicksave(secuencia ? kQuicksaveSecuencia : kQuicksave, raiz, sizeof raiz)) {
        return false;
    }
    const int32_t numero = QuicksaveMasReciente(raiz, extension);
    if (numero >= 0) {
        return NombreQuicksave(salida, size_t(tamano), raiz, numero, extension);
    }
    // With no numbered file, the series name without a digit is tried, such as "QuicksaveGAM.gam".
    // It counts only if the file exists, so true means there is a quick save to load.
    return Cabe(std::snprintf(salida, size_t(tamano), "%s%s", raiz, extension), size_t(tamano)) &&
           ExisteFichero(salida, nullptr);
}

bool CGrabadorReproductor::DarNombreNuevoQuicksave(char* salida, int tamano) {
    char raiz[kTamRutaPartida];
    if (!RaizQuicksave(kQuicksave, raiz, sizeof raiz)) {
        return false;
    }
    // The number after the newest one, going back to 0 past the last: with none the result is 0,
    // after 0 comes 1, and after kNumQuicksaves - 1 comes 0 again. A save under this name may
    // therefore replace an earlier quick save.
    const int32_t numero = QuicksaveMasReciente(raiz, kExtensionPartida) + 1;
    return NombreQuicksave(salida, size_t(tamano), raiz, numero < kNumQuicksaves ? numero : 0,
                           kExtensionPartida);
}
