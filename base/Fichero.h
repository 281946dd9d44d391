#pragma once
// The file object every read and write of the program goes through: a plain file, or an entry of
// one of the archives open under the data root. Relative names are taken under the data root;
// reading tries the plain file first, then the archives; writing only ever makes plain files.
// Binary values are little-endian; strings carry their length in front (one byte below 255, else
// the byte 255 and a 16-bit length) and no terminator.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace zipdll {
class Archive;
}

// Mode flags.
constexpr int FICHERO_LEER = 0x1;
constexpr int FICHERO_ESCRIBIR = 0x2;
constexpr int FICHERO_ANYADIR = 0x4;
constexpr int FICHERO_BINARIO = 0x20;
constexpr int FICHERO_TEXTO = 0x10000;
// The two modes the program uses.
constexpr int FICHERO_LECTURA_BINARIA = FICHERO_LEER | FICHERO_BINARIO;      // 33
constexpr int FICHERO_ESCRITURA_BINARIA = FICHERO_ESCRIBIR | FICHERO_BINARIO;  // 34

// Origins of Posicionar.
constexpr int FICHERO_DESDE_INICIO = 0;
constexpr int FICHERO_DESDE_ACTUAL = 1;
constexpr int FICHERO_DESDE_FINAL = 2;

constexpr int kTamNombreFichero = 256;

class CFichero {
public:
    CFichero() = default;
    ~CFichero();
    CFichero(const CFichero&) = delete;
    CFichero& operator=(const CFichero&) = delete;

    // Opens a plain file by its full path (closing first). 1 when the flags combine read, write
    // and append, or binary and text, or the file cannot be opened or the path is too long.
    [[nodiscard]] int Abrir(const char* ruta, int modo);
    // Binds the object to an entry located in an archive (closing first). Returns 0.
    int AbrirEnArchivo(zipdll::Archive* archivo, int entrada, const char* nombre, int modo);
    // Abrir with the other's name and mode, then moves to the other's position; a writer is
    // reopened without truncating the file. 0 on success.
    [[nodiscard]] int Reabrir(const CFichero* otro);
    void Cerrar();

    // Whole items read (an archive entry: bytes read divided by the item size).
    size_t Leer(void* buffer, size_t tamElemento, size_t numElementos);
    // Whole items written; only plain files are written (0 for an archive entry).
    size_t Escribir(const void* buffer, size_t tamElemento, size_t numElementos);
    // True on failure.
    [[nodiscard]] bool Posicionar(int64_t desplazamiento, int origen);
    // Hands a plain file's buffered bytes to the system; nothing to do for an archive entry.
    // 0 on success, 1 when the system refuses them (a full disk).
    [[nodiscard]] int Vaciar();
    // The current position; -1 for a plain file once its end-of-file indicator is set.
    int64_t DarPosicion() const;
    // The size in bytes (-1 when unknown); the position is kept. A file open only for reading
    // is measured once: its size is what it was at the first question.
    int64_t DarTamano();
    bool FinDeFichero();

    // Typed reads from the current position; a short read gives 0 for what is missing.
    uint8_t LeerByte();
    // Steps back over the byte just read; true on failure, as Posicionar.
    [[nodiscard]] bool RetrocederByte();
    uint16_t LeerWord();
    int32_t LeerEntero();
    float LeerFloat();
    // Reads a string and stores at most capacidad - 1 of its characters, terminated (nothing
    // when capacidad is 0); the rest of a longer string is skipped, so the next value reads right.
    // Returns how many characters of the string were read from the file (its length unless the
    // file ended early).
    size_t LeerTexto(char* buffer, size_t capacidad);
    size_t LeerTextoAncho(char16_t* buffer, size_t capacidad);

    // Typed writes; each returns 0 on success, 1 when not everything was written.
    [[nodiscard]] int EscribirByte(uint8_t valor);
    [[nodiscard]] int EscribirWord(uint16_t valor);
    [[nodiscard]] int EscribirEntero(int32_t valor);
    [[nodiscard]] int EscribirFloat(float valor);
    // Writes the text up to its terminator in the string form. 1 for a text longer than 65,535
    // characters (nothing is written) or a failed write.
    [[nodiscard]] int EscribirTexto(const char* texto);
    [[nodiscard]] int EscribirTextoAncho(const char16_t* texto);

    const char* DarNombre() const { return nombre; }
    int DarModo() const { return modo; }
    bool EstaAbierto() const { return abierto; }
    bool EsDeArchivo() const { return archivo != nullptr; }

private:
    int64_t MedirTamano();
    // Abrir with the stdio mode given.
    int AbrirConModoC(const char* ruta, int nuevoModo, const std::string& modoC);
    // Reads the length in front of a string; false when the file ended.
    bool LeerLongitud(size_t& longitud);
    int EscribirLongitud(size_t longitud);
    // Reads cuenta units of unidad bytes into the buffer, keeping the first capacidad - 1 and
    // dropping the rest. Returns the units read from the file.
    size_t LeerUnidades(void* buffer, size_t unidad, size_t cuenta, size_t capacidad);
    // Reads a string's length and units; guardadas gets how many units are in the buffer.
    size_t LeerCadena(void* buffer, size_t unidad, size_t capacidad, size_t& guardadas);

    int modo = 0;
    char nombre[kTamNombreFichero] = {};
    FILE* flujo = nullptr;
    bool abierto = false;
    zipdll::Archive* archivo = nullptr;
    int entrada = 0;
    int64_t tamanoLectura = -1;  // kept by DarTamano for a file only read; -1 until then
};

// Opens a name (relative names under the data root) with the mode flags: the plain file first,
// then, when reading, the archives. Null on every failure, including a relative name that climbs
// out of the data root.
[[nodiscard]] CFichero* AbrirFichero(const char* nombre, int modo);
// Closes and frees; null is ignored.
void CerrarFichero(CFichero* fichero);

// Opens a file for binary reading, runs leer(CFichero*) on it and closes it again; 1 when the
// file cannot be opened, else what leer returned.
template <class Lector>
[[nodiscard]] int LeerConFichero(const char* nombre, Lector leer) {
    CFichero* fichero = AbrirFichero(nombre, FICHERO_LECTURA_BINARIA);
    if (!fichero) {
        return 1;
    }
    const int resultado = leer(fichero);
    CerrarFichero(fichero);
    return resultado;
}
// A new file object on the same file at the same position, or null.
[[nodiscard]] CFichero* DuplicarFichero(const CFichero* fichero);

// Header of a chunk of the binary data files: identifier (16 bits) and the size of the whole
// chunk (32 bits), its 6 header bytes included.
constexpr uint32_t kTamCabeceraBloque = 6;

struct TCabeceraBloque {
    int64_t inicio = 0;  // file position of the chunk's first byte
    uint16_t identificador = 0;
    uint32_t tamano = 0;
};

// Reads a header at the current position. 1 ends the reader's loop: a size of 0, a size too
// small for the header or reaching past the end of the file, or a short read. 0 otherwise.
[[nodiscard]] int LeerCabeceraBloque(TCabeceraBloque& cabecera, CFichero* fichero);
// Moves to the first byte after the chunk. Returns 0 (1 when the move fails).
[[nodiscard]] int SaltarFinBloque(const TCabeceraBloque& cabecera, CFichero* fichero);
// Starts a chunk: writes the identifier and a size of 0. Returns 0 (1 when the write fails).
[[nodiscard]] int EscribirCabeceraBloque(TCabeceraBloque& cabecera, CFichero* fichero,
                                         uint16_t identificador);
// Ends the chunk begun at cabecera: writes its size and comes back to its end. Returns 0 (1 on
// failure).
[[nodiscard]] int CompletarCabeceraBloque(TCabeceraBloque& cabecera, CFichero* fichero);
