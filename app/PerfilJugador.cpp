/*
 * Saves and loads a player's settings through one table, kCampos, which ties each key of the text
 * file to a place in a CConfiguracion record and to a way of storing it. CPerfilJugador holds the
 * binding of name and record: Vincular comes first, then Cargar hands the open file to
 * CLectorPerfil, which picks the field by the key's index, while Guardar walks the same table in
 * order. Nested blocks have their own readers and writers; mission flags live in the shared
 * catalogue, computer players in arrays the record points to. Loading an opened file ends by
 * applying its sound settings. Input that does not fit is cut and remembered rather than refused.
 */
#include "app/PerfilJugador.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "app/Aplicacion.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"
#include "app/GestorSonidosJuego.h"
#include "base/EscritorDatos.h"
#include "base/LectorDatos.h"
#include "base/ListadoFicheros.h"
#include "base/SistemaFicheros.h"
#include "base/Texto.h"
#include "sound/SoundDevice.h"

namespace {

// Must agree with the folder and extension that DarRutaFichero builds, or the search by player
// name would list files that Cargar cannot find again.
constexpr const char* kPatronPerfiles = "Perfiles\\*.usr";
// Room to spare for the longest path: 9 characters of folder, 255 of name, 4 of extension and the
// terminator make 269, against 512 here.
constexpr int kTamRutaPerfil = 2 * CPerfilJugador::kLongNombre;
constexpr int kLongTexto = CConfiguracion::kLongTexto;

// How each stored field is written and read.
enum TTipoCampo {
    CAMPO_ENTERO,
    CAMPO_HEX,
    CAMPO_BOOL,
    CAMPO_TEXTO,
    CAMPO_ANCHO,
    CAMPO_CUENTA_SK,  // SK_NUM_CPU: the size of the next skirmish players block
    CAMPO_CUENTA_MP,  // MP_NUM_CPU: the size of the next block and the count of its array
    CAMPO_TARJETA,
    CAMPO_MISIONES,
    CAMPO_SKIRMISH,
    CAMPO_CPU_MP,
};

// One row of the table that both directions share. A count row has to stand before the row of the
// block it sizes, because the reader takes the capacity from the count read earlier in the file.
// Files hold keys and not indices, so adding a row does not disturb profiles already written.
struct TCampoPerfil {
    const char* clave;
    TTipoCampo tipo;
    size_t desplazamiento;  // of the field in the record; blocks have none
    int porDefecto;         // of an integer without a value
};

// The keys are the fields' own names.
#define CAMPO(nombre, tipo) TCampoPerfil{#nombre, tipo, offsetof(CConfiguracion, nombre), 0}
// The offset 0 is only a filler: blocks are handled by their type and must not go through Campo,
// which would give the start of the record.
#define BLOQUE(clave, tipo) TCampoPerfil{clave, tipo, 0, 0}

// The stored fields in the order they are written; a field's id in the reader is its index.
const TCampoPerfil kCampos[] = {
    CAMPO(VERSION, CAMPO_ENTERO),
    CAMPO(FASE, CAMPO_TEXTO),
    CAMPO(NOMBRE_JUGADOR, CAMPO_ANCHO),
    CAMPO(FASE_SP, CAMPO_TEXTO),
    CAMPO(GAME_SP, CAMPO_ANCHO),
    CAMPO(LEVEL_SP, CAMPO_ENTERO),
    BLOQUE("FLAGS_MISIONES", CAMPO_MISIONES),
    CAMPO(NOMBRE_SKIRMISH, CAMPO_ANCHO),
    CAMPO(FASE_SK, CAMPO_TEXTO),
    CAMPO(RAZA_SK, CAMPO_TEXTO),
    CAMPO(SK_NUM_CPU, CAMPO_CUENTA_SK),
    CAMPO(COLOR_SK, CAMPO_ENTERO),
    TCampoPerfil{"EQUIPO_SK", CAMPO_ENTERO, offsetof(CConfiguracion, EQUIPO_SK), 1},
    CAMPO(JUGADOR_SKIRMISH, CAMPO_BOOL),
    BLOQUE("SKIRMISH_PLAYERS", CAMPO_SKIRMISH),
    CAMPO(FASE_MP, CAMPO_TEXTO),
    CAMPO(RAZA_MP, CAMPO_TEXTO),
    CAMPO(PARTIDA_MP, CAMPO_ANCHO),
    CAMPO(MP_NUM_CPU, CAMPO_CUENTA_MP),
    CAMPO(COLOR_MP, CAMPO_ENTERO),
    CAMPO(TIPO_CONEXION, CAMPO_ENTERO),
    BLOQUE("MULTIPLAYER_CPU", CAMPO_CPU_MP),
    CAMPO(SAVE_GAME, CAMPO_TEXTO),
    CAMPO(LOAD_GAME, CAMPO_TEXTO),
    CAMPO(SAVE_SEQUENCE, CAMPO_TEXTO),
    CAMPO(LOAD_SEQUENCE, CAMPO_TEXTO),
    CAMPO(VOL_MUSICA, CAMPO_ENTERO),
    CAMPO(VOL_AMBIENTE, CAMPO_ENTERO),
    CAMPO(VOL_FX, CAMPO_ENTERO),
    CAMPO(VOL_VOZ, CAMPO_ENTERO),
    CAMPO(VOL_INTERFAZ, CAMPO_ENTERO),
    CAMPO(INTERCAMBIAR_CANALES, CAMPO_BOOL),
    CAMPO(ACK_ACTIVADO, CAMPO_BOOL),
    CAMPO(SOUND_MUTED, CAMPO_BOOL),
    CAMPO(SOUND_HQ, CAMPO_BOOL),
    CAMPO(SOUND_CARD_ID, CAMPO_TARJETA),
    CAMPO(GAME_RES, CAMPO_ENTERO),
    CAMPO(GAME_BPP, CAMPO_ENTERO),
    CAMPO(FLAGS_ENGINE, CAMPO_HEX),
    CAMPO(FLAGS_INIT_D3D, CAMPO_HEX),
    CAMPO(VEL_SCROLL, CAMPO_ENTERO),
    CAMPO(VEL_JUEGO, CAMPO_ENTERO),
    CAMPO(INVERT_MOUSE, CAMPO_BOOL),
    CAMPO(MOUSE_EXPLORER, CAMPO_BOOL),
    CAMPO(GROUP_BAR, CAMPO_BOOL),
    CAMPO(DISABLE_SPECIAL_KEYS, CAMPO_BOOL),
    CAMPO(DISABLE_TOOLTIPS, CAMPO_BOOL),
    CAMPO(SHOW_CIVILIZATION_COLORS, CAMPO_BOOL),
    CAMPO(SHOW_XTRA_INFO, CAMPO_BOOL),
    CAMPO(DISTANCIA_CAMARA, CAMPO_ENTERO),
    CAMPO(GAMEFS, CAMPO_BOOL),
};

#undef CAMPO
#undef BLOQUE

// Turns a row into a pointer to its field by adding the byte offset to the record's address. T has
// to match the field's real type; the compiler cannot check it, so a wrong type in the table would
// read or overwrite neighbouring fields.
template <class T>
T* Campo(CConfiguracion& config, const TCampoPerfil& campo) {
    return reinterpret_cast<T*>(reinterpret_cast<char*>(&config) + campo.desplazamiento);
}

template <class T>
const T* Campo(const CConfiguracion& config, const TCampoPerfil& campo) {
    return reinterpret_cast<const T*>(reinterpret_cast<const char*>(&config) +
                                      campo.desplazamiento);
}

// Keys of a computer player's block.
enum TClaveCPU : int32_t {
    CPU_NOMBRE,
    CPU_RAZA,
    CPU_RAZA_RANDOM,
    CPU_COLOR,
    CPU_EQUIPO,
    CPU_ID_MAQUINA,
    CPU_POSICION,
};
// Handed whole to the reader by LeerCPU, whose switch needs a case for each id listed here; an id
// without one falls to the default and its value is ignored.
constexpr TPalabraClave kClavesCPU[] = {
    {CPU_NOMBRE, "*NOMBRE_CPU"}, {CPU_RAZA, "*RAZA_CPU"},
    {CPU_RAZA_RANDOM, "*RAZA_RANDOM"}, {CPU_COLOR, "*COLOR"},
    {CPU_EQUIPO, "*EQUIPO"}, {CPU_ID_MAQUINA, "*ID_MAQUINA"},
    {CPU_POSICION, "*POSICION_INICIAL"},
};

// Keys of the mission progress block.
enum TClaveProgreso : int32_t {
    // Shared by two nested readers: LeerProgreso registers the first two keys and LeerDificultad
    // only the last, each on its own block.
    PROGRESO_NOMBRE_FASE,
    PROGRESO_DIFICULTAD,
    PROGRESO_VARIANTE,
};

constexpr int32_t kIdCPU = 0;

// ---- Writing ----

void EscribirJugadores(CEscritorDatos& escritor, const char* clave,
                       const TJugadorPartida* jugadores, int32_t cuenta) {
    escritor.AbrirBloque(clave, nullptr);
    // A null array gives an empty block instead of a failure, whatever the count says.
    for (int32_t i = 0; jugadores != nullptr && i < cuenta; ++i) {
        const TJugadorPartida& jugador = jugadores[i];
        // Human players are not stored, so the block may hold fewer entries than cuenta: of 4
        // players with one human, 3 "CPU" blocks are written. LeerCPU marks what it reads as a
        // computer player for the same reason.
        if (!jugador.cpu) {
            continue;
        }
        escritor.AbrirBloque("CPU", nullptr);
        escritor.EscribirTextoAncho("NOMBRE_CPU", jugador.nombre);
        escritor.EscribirTexto("RAZA_CPU", jugador.raza);
        escritor.EscribirBool("RAZA_RANDOM", jugador.razaAleatoria);
        escritor.EscribirEntero("COLOR", jugador.color);
        escritor.EscribirEntero("EQUIPO", jugador.equipo);
        escritor.EscribirEntero("ID_MAQUINA", jugador.idMaquina);
        escritor.EscribirVector2("POSICION_INICIAL", jugador.posicion, 0);
        escritor.CerrarBloque();
    }
    escritor.CerrarBloque();
}

void EscribirProgreso(CEscritorDatos& escritor) {
    escritor.AbrirBloque("FLAGS_MISIONES", nullptr);
    const CCatalogoMisiones* catalogo = DarCatalogoMisiones();
    // The catalogue is tested before its missions are counted; when it is not loaded the block is
    // written empty.
    for (int32_t i = 0; catalogo->EstaCargado() && i < catalogo->DarNumMisiones(); ++i) {
        TMision* mision = catalogo->DarMision(i);
        escritor.EscribirTextoAncho("NOMBRE_FASE", mision->nombre);
        escritor.AbrirBloque("DIFICULTAD", nullptr);
        for (int32_t v = 0; v < mision->variantes.DarNumElementos(); ++v) {
            // One key carries two values, the variant's id in decimal and then its flags in
            // hexadecimal. LeerDificultad reads them in this same order and base.
            escritor.EscribirClave("VARIANTE");
            escritor.EscribirValorEntero(mision->variantes[v].id);
            escritor.EscribirValorHex(mision->variantes[v].flags);
        }
        escritor.CerrarBloque();
    }
    escritor.CerrarBloque();
}

void EscribirTarjeta(CEscritorDatos& escritor, const char* clave, const TSoundDeviceID& id) {
    escritor.EscribirClave(clave);
    escritor.EscribirValorHex(int(id.datos1));
    escritor.EscribirValorEntero(id.datos2);
    escritor.EscribirValorEntero(id.datos3);
    for (uint8_t byte : id.datos4) {
        escritor.EscribirValorEntero(byte);
    }
}

void EscribirCampo(CEscritorDatos& escritor, const CConfiguracion& config,
                   const TCampoPerfil& campo) {
    // The type alone decides which C++ type the offset is read as, so a new TTipoCampo needs a
    // case here and another in CLectorPerfil::LeerCampo.
    switch (campo.tipo) {
    case CAMPO_ENTERO:
    case CAMPO_CUENTA_SK:
    case CAMPO_CUENTA_MP:
        escritor.EscribirEntero(campo.clave, *Campo<int32_t>(config, campo));
        break;
    case CAMPO_HEX: escritor.EscribirHex(campo.clave, int(*Campo<uint32_t>(config, campo))); break;
    case CAMPO_BOOL: escritor.EscribirBool(campo.clave, *Campo<bool>(config, campo)); break;
    case CAMPO_TEXTO:
        // Empty texts are written too, so that reading gives them back empty.
        escritor.EscribirClave(campo.clave);
        escritor.EscribirValorTexto(Campo<char>(config, campo));
        break;
    case CAMPO_ANCHO:
        escritor.EscribirClave(campo.clave);
        escritor.EscribirValorTextoAncho(Campo<char16_t>(config, campo));
        break;
    case CAMPO_TARJETA:
        EscribirTarjeta(escritor, campo.clave, *Campo<TSoundDeviceID>(config, campo));
        break;
    case CAMPO_MISIONES: EscribirProgreso(escritor); break;
    case CAMPO_SKIRMISH:
        // With a count of 0 the whole block is left out. The test is on SK_NUM_CPU, which sizes
        // the array on reading, while the loop runs over numJugadoresSkirmish, the entries the
        // array holds now.
        if (config.SK_NUM_CPU != 0) {
            EscribirJugadores(escritor, campo.clave, config.jugadoresSkirmish,
                              config.numJugadoresSkirmish);
        }
        break;
    case CAMPO_CPU_MP:
        if (config.MP_NUM_CPU != 0) {
            // Here the same field is both the test and the number of entries to go through, unlike
            // the skirmish block with its two counts.
            EscribirJugadores(escritor, campo.clave, config.JugadoresCPURed, config.MP_NUM_CPU);
        }
        break;
    }
}

// ---- Reading ----

// Reads the keys of one profile file into a record.
class CLectorPerfil {
public:
    // Keeps references to the reader and the record, so both must outlive this object. With
    // progreso false the mission block does not touch the catalogue.
    CLectorPerfil(CLectorDatos& lector, CConfiguracion& config, bool progreso)
        : lector_(lector), config_(config), progreso_(progreso) {}

    // Every key in file order; with soloCPUMultijugador only the network computer players.
    void LeerClaves(bool soloCPUMultijugador) {
        // Each key is registered under its position in kCampos, which lets the loop below find the
        // row by plain indexing with no search.
        for (size_t i = 0; i < std::size(kCampos); ++i) {
            lector_.RegistrarPalabraClave(kCampos[i].clave, int32_t(i));
        }
        int32_t id;
        while (lector_.SiguientePalabraClave(&id)) {
            // An id outside the table is skipped before it is used as an index; the sign is tested
            // first because the cast to size_t would turn a negative id into a huge one.
            if (id < 0 || size_t(id) >= std::size(kCampos)) {
                continue;
            }
            const TCampoPerfil& campo = kCampos[id];
            // The count has to be let through along with the block: without it the block would be
            // read with capacity 0 and lose its players.
            if (!soloCPUMultijugador || campo.tipo == CAMPO_CUENTA_MP ||
                campo.tipo == CAMPO_CPU_MP) {
                LeerCampo(campo);
            }
        }
    }

    bool HuboErrores() const { return errores_; }

private:
    void LeerCampo(const TCampoPerfil& campo) {
        switch (campo.tipo) {
        case CAMPO_ENTERO:
            lector_.LeerEntero(Campo<int>(config_, campo), campo.porDefecto);
            break;
        case CAMPO_HEX: lector_.LeerHex(Campo<int>(config_, campo), 0); break;
        case CAMPO_BOOL: lector_.LeerEnteroBool(Campo<bool>(config_, campo), false); break;
        case CAMPO_TEXTO: lector_.LeerToken(Campo<char>(config_, campo), kLongTexto, false); break;
        case CAMPO_ANCHO: LeerAncho(lector_, Campo<char16_t>(config_, campo)); break;
        case CAMPO_CUENTA_SK: config_.SK_NUM_CPU = LeerCuenta(); break;
        case CAMPO_CUENTA_MP:
            // MP_NUM_CPU counts the entries of its array: the value read only sizes the block.
            cuentaCPUMultijugador_ = LeerCuenta();
            break;
        case CAMPO_TARJETA: LeerTarjeta(*Campo<TSoundDeviceID>(config_, campo)); break;
        case CAMPO_MISIONES:
            if (progreso_) {
                LeerProgreso();
            }
            break;
        case CAMPO_SKIRMISH:
            // The skirmish block keeps the two numbers apart: SK_NUM_CPU stays as read and
            // numJugadoresSkirmish counts the blocks found.
            LeerJugadores(config_.SK_NUM_CPU, config_.jugadoresSkirmish,
                          config_.numJugadoresSkirmish);
            break;
        case CAMPO_CPU_MP:
            LeerJugadores(cuentaCPUMultijugador_, config_.JugadoresCPURed, config_.MP_NUM_CPU);
            break;
        }
    }

    // A wide value; one longer than its field is cut and noted.
    void LeerAncho(CLectorDatos& lector, char16_t* destino) {
        // One place larger than the field, so that a text too long by a single character still
        // shows as too long. A text of kLongTexto - 1 characters is copied whole; one of
        // kLongTexto loses its last character and sets errores_.
        char16_t texto[kLongTexto + 1];
        lector.LeerTextoAncho(texto, kLongTexto + 1);
        size_t longitud = std::char_traits<char16_t>::length(texto);
        if (longitud >= size_t(kLongTexto)) {
            errores_ = true;
            longitud = kLongTexto - 1;
        }
        std::memcpy(destino, texto, sizeof(char16_t) * longitud);
        destino[longitud] = 0;
    }

    // A player count; one outside 0 to kMaxJugadoresPartida is brought inside and noted.
    int32_t LeerCuenta() {
        int cuenta;
        lector_.LeerEntero(&cuenta, 0);
        // A count of -3 becomes 0 and one above the limit becomes the limit. The result is used as
        // an array size, so this bound also limits what a file can make the program allocate.
        if (cuenta < 0 || cuenta > kMaxJugadoresPartida) {
            errores_ = true;
            return cuenta < 0 ? 0 : kMaxJugadoresPartida;
        }
        return cuenta;
    }

    void LeerTarjeta(TSoundDeviceID& id) {
        int valor;
        lector_.LeerHex(&valor, 0);
        id.datos1 = uint32_t(valor);
        lector_.LeerHex(&valor, 0);
        id.datos2 = uint16_t(valor);
        lector_.LeerHex(&valor, 0);
        id.datos3 = uint16_t(valor);
        for (uint8_t& byte : id.datos4) {
            lector_.LeerHex(&valor, 0);
            byte = uint8_t(valor);
        }
    }

    // A new array of capacidad entries replaces the old one; each "CPU" block fills the next
    // entry and the count is the number of blocks. Blocks beyond the array are left out.
    void LeerJugadores(int32_t capacidad, TJugadorPartida*& jugadores, int32_t& cuenta) {
        // The old array goes before its pointer is overwritten, and the filling below starts at
        // the value cuenta has after this call, so it relies on the release setting it to 0.
        LiberarArrayJugadores(jugadores, cuenta);
        jugadores = NuevoArrayJugadores(capacidad);
        CLectorDatos bloque;
        // When the block does not open, the new array is already in place with no entries counted,
        // so the record still holds a consistent pair.
        if (!AbrirSubbloque(bloque, lector_)) {
            return;
        }
        bloque.RegistrarPalabraClave("*CPU", kIdCPU);
        int32_t id;
        while (bloque.SiguientePalabraClave(&id)) {
            if (id != kIdCPU) {
                continue;
            }
            // With room for 2 and three "CPU" blocks, the third arrives with cuenta at 2 and is
            // passed over and noted. The loop goes on to the end of the block instead of stopping
            // there.
            if (jugadores == nullptr || cuenta >= capacidad) {
                errores_ = true;
                continue;
            }
            // The entry is counted before its contents are read, so one whose inner block fails to
            // open still takes its place.
            LeerCPU(bloque, jugadores[cuenta++]);
        }
        bloque.Cerrar(true);
    }

    void LeerCPU(CLectorDatos& padre, TJugadorPartida& jugador) {
        // Set before the block is opened: an entry that cannot be read still counts as a computer
        // player, and EscribirJugadores will write it again.
        jugador.cpu = true;
        CLectorDatos bloque;
        if (!AbrirSubbloque(bloque, padre)) {
            return;
        }
        bloque.RegistrarPalabrasClave(kClavesCPU, int(std::size(kClavesCPU)));
        int32_t id;
        while (bloque.SiguientePalabraClave(&id)) {
            switch (id) {
            case CPU_NOMBRE: LeerAncho(bloque, jugador.nombre); break;
            case CPU_RAZA: bloque.LeerToken(jugador.raza, kLongTexto, false); break;
            case CPU_RAZA_RANDOM: bloque.LeerEnteroBool(&jugador.razaAleatoria, false); break;
            case CPU_COLOR: bloque.LeerEntero(&jugador.color, 0); break;
            case CPU_EQUIPO: bloque.LeerEntero(&jugador.equipo, 0); break;
            case CPU_ID_MAQUINA: bloque.LeerEntero(&jugador.idMaquina, 0); break;
            case CPU_POSICION: bloque.LeerVector2(jugador.posicion); break;
            default: break;
            }
        }
        bloque.Cerrar(true);
    }

    // "NOMBRE_FASE" names the mission whose "DIFICULTAD" block follows.
    void LeerProgreso() {
        CLectorDatos bloque;
        if (!AbrirSubbloque(bloque, lector_)) {
            return;
        }
        bloque.RegistrarPalabraClave("*NOMBRE_FASE", PROGRESO_NOMBRE_FASE);
        bloque.RegistrarPalabraClave("*DIFICULTAD", PROGRESO_DIFICULTAD);
        char16_t nombre[kLongTexto] = u"";
        int32_t id;
        while (bloque.SiguientePalabraClave(&id)) {
            if (id == PROGRESO_NOMBRE_FASE) {
                LeerAncho(bloque, nombre);
            } else if (id == PROGRESO_DIFICULTAD) {
                // The result may be null when the catalogue has no mission of that name. The block
                // is read all the same, so that the reader moves past it, and its flags are
                // dropped.
                LeerDificultad(bloque, DarCatalogoMisiones()->BuscarMision(nombre));
                // A mission stored without a name has no "NOMBRE_FASE": its flags must not go
                // to the mission named before it.
                nombre[0] = 0;
            }
        }
        bloque.Cerrar(true);
    }

    void LeerDificultad(CLectorDatos& padre, TMision* mision) {
        CLectorDatos bloque;
        if (!AbrirSubbloque(bloque, padre)) {
            return;
        }
        bloque.RegistrarPalabraClave("*VARIANTE", PROGRESO_VARIANTE);
        int32_t id;
        while (bloque.SiguientePalabraClave(&id)) {
            if (id != PROGRESO_VARIANTE) {
                continue;
            }
            int idVariante;
            int flags;
            // Both values are taken before the variant is looked up, which keeps the reader in
            // step even when the mission or the variant is unknown. Flags of an unknown variant
            // are dropped without being noted as an error.
            bloque.LeerEntero(&idVariante, 0);
            bloque.LeerHex(&flags, 0);
            TVarianteMision* variante = mision ? mision->BuscarVariante(idVariante) : nullptr;
            if (variante != nullptr) {
                variante->flags = flags;
            }
        }
        bloque.Cerrar(true);
    }

    // A block that cannot be opened is read as empty and counts as an error of the file.
    bool AbrirSubbloque(CLectorDatos& bloque, CLectorDatos& padre) {
        // AbrirBloque answers 0 on success, so the result is turned round here: true means the
        // caller may read the block and must close it.
        if (bloque.AbrirBloque(&padre) != 0) {
            errores_ = true;
            return false;
        }
        return true;
    }

    // Held by reference: what the keys give goes straight into the caller's record, with no copy
    // to undo if a later key is bad.
    CLectorDatos& lector_;
    CConfiguracion& config_;
    bool progreso_;
    // Only ever set to true, so one bad value anywhere marks the whole read; Cargar and
    // RecargarCPUMultijugador copy it to recortados_ at the end.
    bool errores_ = false;
    // Stays 0 until the count key is read, so a player block placed before its count has all its
    // entries left out and noted.
    int32_t cuentaCPUMultijugador_ = 0;
};

// The quick-save paths under the data root.
void PonerRutasRapidas(CConfiguracion& config) {
    // With a root of "D:\Juego" the two game paths become "D:\Juego\Savegame\Quicksave.gam" and
    // the two sequence paths the same with ".sec". Each load path is copied from the finished save
    // path, so the save path has to be built first.
    const char* raiz = DarRaizDatos();
    std::snprintf(config.SAVE_GAME, kLongTexto, "%s\\%s%s", raiz, "Savegame\\Quicksave", ".gam");
    std::snprintf(config.LOAD_GAME, kLongTexto, "%s", config.SAVE_GAME);
    std::snprintf(config.SAVE_SEQUENCE, kLongTexto, "%s\\%s%s", raiz, "Savegame\\Quicksave",
                  ".sec");
    std::snprintf(config.LOAD_SEQUENCE, kLongTexto, "%s", config.SAVE_SEQUENCE);
}

// The profile name of a listed file: the part after the last backslash of the name cut at its
// first dot.
void NombrePerfilDeFichero(const char* fichero, char* nombre, size_t tamano) {
    std::string base(fichero);
    base = base.substr(0, base.find('.'));
    const size_t barra = base.rfind('\\');
    if (barra != std::string::npos) {
        base = base.substr(barra + 1);
    }
    std::snprintf(nombre, tamano, "%s", base.c_str());
}

}  // namespace

int32_t CPerfilJugador::Vincular(const char* nombre, CConfiguracion* configuracion,
                                 bool progreso) {
    // Has to run before the new binding is stored, because it works on configuracion_, which at
    // this point is still the previous record.
    LiberarJugadores();
    std::snprintf(nombre_, sizeof(nombre_), "%s", nombre != nullptr ? nombre : "");
    configuracion_ = configuracion;
    vinculado_ = true;
    progreso_ = progreso;
    return 0;
}

void CPerfilJugador::Reiniciar() {
    // Comes first for the same reason as in Vincular: once the pointer and vinculado_ are cleared,
    // it would find nothing to free.
    LiberarJugadores();
    nombre_[0] = '\0';
    configuracion_ = nullptr;
    vinculado_ = false;
    progreso_ = false;
}

void CPerfilJugador::LiberarJugadores() {
    // The record belongs to the caller and may be null even while a name is bound, so both
    // conditions are tested. Only the record's arrays are freed here, not the record.
    if (vinculado_ && configuracion_ != nullptr) {
        configuracion_->LiberarJugadores();
    }
}

bool CPerfilJugador::DarRutaFichero(char* ruta, int tamano) const {
    // The name comes from the registry and the menus: it never leaves the profiles folder.
    if (std::strpbrk(nombre_, "\\/") != nullptr || std::strstr(nombre_, "..") != nullptr) {
        return false;
    }
    std::snprintf(ruta, size_t(tamano), "Perfiles\\%s.usr", nombre_);
    return true;
}

int32_t CPerfilJugador::Cargar() {
    recortados_ = false;
    if (configuracion_ == nullptr) {
        return 0;
    }
    char ruta[kTamRutaPerfil];
    CLectorDatos lector;
    const bool abierto = DarRutaFichero(ruta, sizeof(ruta)) && lector.Abrir(ruta, false) == 0;
    // Done even if the file did not open, so the record always leaves with usable quick-save
    // paths. It has to come before the keys are read, since the file may hold its own values for
    // these four fields and those win.
    PonerRutasRapidas(*configuracion_);
    configuracion_->LiberarJugadores();
    if (!abierto) {
        return kErrorPerfilNoLeido;
    }
    // Clears any version left from an earlier load, so that 0 after the read means the file has no
    // version key (or stores 0).
    configuracion_->VERSION = 0;
    CLectorPerfil perfil(lector, *configuracion_, progreso_);
    perfil.LeerClaves(false);
    // Closed before the version check, because Guardar may open this same file for writing.
    lector.Cerrar(false);
    recortados_ = perfil.HuboErrores();
    int32_t resultado = 0;
    if (configuracion_->VERSION == 0) {
        configuracion_->VERSION = CConfiguracion::kVersion;
        // Read all the same when it cannot be written back; the next save tries again.
        static_cast<void>(Guardar());
    } else if (configuracion_->VERSION != CConfiguracion::kVersion) {
        // The fields stay loaded and the sound settings below are still applied; only the result
        // tells the caller that the version differs.
        resultado = kErrorPerfilNoLeido;
    }
    AplicarOpcionesSonido(*configuracion_);
    return resultado;
}

int32_t CPerfilJugador::Guardar() {
    char ruta[kTamRutaPerfil];
    if (configuracion_ == nullptr || !DarRutaFichero(ruta, sizeof(ruta))) {
        return 1;
    }
    CEscritorDatos escritor;
    const int error = escritor.Abrir(ruta);
    if (error != 0) {
        return error;
    }
    // Set before the loop, since VERSION is a row of the table like the others and would otherwise
    // be written with its old value.
    configuracion_->VERSION = CConfiguracion::kVersion;
    for (const TCampoPerfil& campo : kCampos) {
        EscribirCampo(escritor, *configuracion_, campo);
    }
    // Closing can still fail, so its result is the one returned and the save counts as done only
    // when it is 0.
    return escritor.Cerrar();
}

int32_t CPerfilJugador::BuscarPorNombreJugador(const char16_t* nombreJugador,
                                               CConfiguracion* configuracion, bool progreso) {
    CConfiguracion temporal;
    CConfiguracion* registro = configuracion != nullptr ? configuracion : &temporal;
    // Without a record from the caller the search only asks whether such a player exists, so it
    // must not alter the catalogue's progress.
    progreso = progreso && configuracion != nullptr;
    CListaFicheros ficheros;
    // A folder that cannot be listed holds no profile of that player.
    (void)BuscarFicheros(kPatronPerfiles, ficheros);
    int32_t resultado = 1;
    // The condition tests resultado first, so the loop ends on the first match with that profile
    // still bound and its fields loaded.
    for (CIteradorLista<char*> it(&ficheros); resultado != 0 && !it.Terminado(); it.Siguiente()) {
        char nombre[kLongNombre];
        NombrePerfilDeFichero(it.DarElemento(), nombre, sizeof(nombre));
        // Emptied on each turn, so that a key absent from this file cannot keep the value, or the
        // player name, of the profile tried before it.
        registro->Vaciar();
        Vincular(nombre, registro, progreso);
        // A profile of another version is still compared: it names its player all the same.
        static_cast<void>(Cargar());
        if (CompararAnchoSinMayusculas(registro->NOMBRE_JUGADOR, nombreJugador) == 0) {
            resultado = 0;
        } else {
            registro->LiberarJugadores();
        }
    }
    LiberarListaFicheros(ficheros);
    // The temporary record dies on return, so the binding to it must be undone here or
    // configuracion_ would dangle. The pointer is compared because an empty listing never binds
    // the temporary, and then the earlier binding has to stay.
    if (configuracion == nullptr) {
        temporal.LiberarJugadores();
        if (configuracion_ == &temporal) {
            Reiniciar();
        }
    }
    return resultado;
}

int32_t CPerfilJugador::RecargarCPUMultijugador() {
    recortados_ = false;
    if (configuracion_ == nullptr) {
        return 1;
    }
    char ruta[kTamRutaPerfil];
    CLectorDatos lector;
    // The file is opened before the players are released, so a failure here leaves the current
    // ones in place.
    if (!DarRutaFichero(ruta, sizeof(ruta)) || lector.Abrir(ruta, false) != 0) {
        return 1;
    }
    LiberarArrayJugadores(configuracion_->JugadoresCPURed, configuracion_->MP_NUM_CPU);
    CLectorPerfil perfil(lector, *configuracion_, false);
    perfil.LeerClaves(true);
    lector.Cerrar(false);
    recortados_ = perfil.HuboErrores();
    return 0;
}

CPerfilJugador* DarPerfilJugador() {
    // Built on the first call and kept until the program ends; callers share this one object and
    // must not delete it.
    static CPerfilJugador perfil;
    return &perfil;
}

void AplicarOpcionesSonido(const CConfiguracion& configuracion) {
    CGestorSonidosJuego* gestor = DarGestorSonidosJuego();
    if (gestor == nullptr || !gestor->EstaIniciado()) {
        return;
    }
    // A profile of another card moves the running sound to it. A card that cannot start leaves
    // the sound where it is; a manager that could not follow plays nothing until the next start.
    const CSoundDevice* dispositivo = DarSoundDevice();
    if (dispositivo != nullptr &&
        !(*dispositivo->GetActualSoundDeviceID() == configuracion.SOUND_CARD_ID)) {
        static_cast<void>(CambiarSoundDevice(configuracion.SOUND_CARD_ID));
    }
    // The device is asked for again instead of using dispositivo, because the change of card above
    // may have replaced it.
    AplicarOpcionesSonido(configuracion, *gestor, DarSoundDevice());
}

void AplicarOpcionesSonido(const CConfiguracion& configuracion, CGestorSonidosJuego& gestor,
                           CSoundDevice* dispositivo) {
    // The loop passes the same index to the record and to the manager, so the two must have the
    // same number of volume types; a difference stops the build.
    static_assert(CGestorSonidosJuego::kNumTiposVolumen == NUM_TIPOS_VOLUMEN);
    for (int32_t tipo = 0; tipo < NUM_TIPOS_VOLUMEN; ++tipo) {
        gestor.PonerVolumenTipo(tipo, configuracion.DarVolumenTipo(TTipoVolumen(tipo)));
    }
    // The record stores what is switched on and the manager takes what is switched off, hence the
    // negations: SOUND_HQ true gives low quality false, and ACK_ACTIVADO false gives acks disabled
    // true.
    gestor.PonerBajaCalidad(!configuracion.SOUND_HQ);
    gestor.PonerAcksDesactivados(!configuracion.ACK_ACTIVADO);
    if (dispositivo != nullptr) {
        dispositivo->SetSwitchPanning(configuracion.INTERCAMBIAR_CANALES);
    }
}
