#pragma once
// Reader of the keyword text data files (definitions, profiles, catalogues, cursors, layouts):
//
//     {
//         *KEYWORD value "quoted value" 0x1F 2.5     // comment up to the next CR or LF
//         *BLOCK "name"
//         {
//             *INNER 1 /* block comment */
//         }
//     }
//
// A file is one outer block; a record is a keyword (a token beginning with "*") and the values
// after it; braces are tokens only between separators (bytes 32 and below). Keywords are looked up
// case-sensitively in the reader's table, or without regard to case for a file whose reader asks
// for it (the mission file). Numbers are read in the C locale.
//
// A sub-block reader (AbrirBloque) reads a block with its own keyword table from the position of
// its parent: all readers of one file share one buffer, one position, one end flag and one
// error switch.
#include <cstdint>

#include "base/VectorDinamico.h"

class CFichero;

// Id of a keyword that is not in the table; it cannot be registered.
constexpr int32_t kIdPalabraDesconocida = 0xFFFF;
// Room of a keyword of the table: at most 31 characters and the terminator.
constexpr int kTamPalabraClave = 32;
// Room of the token buffer that holds the last keyword read.
constexpr int kTamTokenLector = 256;
// Bytes read from the file at a time.
constexpr int kTamBufferLector = 4096;
// Room of the token that the typed value readers read.
constexpr int kTamValorLector = 32;

struct TPalabraClave {
    int32_t id;
    char palabra[kTamPalabraClave];
};

class CLectorDatos {
public:
    CLectorDatos() = default;
    ~CLectorDatos();
    CLectorDatos(const CLectorDatos&) = delete;
    CLectorDatos& operator=(const CLectorDatos&) = delete;

    // Opens the file for reading. 0 on success, 1 when it cannot be opened (every read then
    // returns false). With mostrarErrores, unknown keywords are reported to the user.
    [[nodiscard]] int Abrir(const char* nombre, bool mostrarErrores);
    // Reads an open file object, which the reader then owns and closes. 0 when open, else 1.
    [[nodiscard]] int AbrirSobreFichero(CFichero* fichero, bool mostrarErrores);
    // Makes this reader read the block that starts at the parent's position: the first "{" it
    // meets opens its block, the matching "}" ends it. 0 when the parent is open, else 1.
    [[nodiscard]] int AbrirBloque(CLectorDatos* padre);
    // With saltarResto, first reads on to the end of this reader's block. A top-level reader
    // closes its file; a sub-block reader leaves the file to its parent. May be repeated.
    void Cerrar(bool saltarResto);

    // Adds a keyword ("*" put in front when missing, cut to 31 characters). False for the id
    // kIdPalabraDesconocida.
    bool RegistrarPalabraClave(const char* palabra, int32_t id);
    // Registers the entries in order, stopping at the first refusal.
    bool RegistrarPalabrasClave(const TPalabraClave* tabla, int cuenta);
    // Keywords of this file (every reader of it, sub-blocks included) match their table entry
    // without regard to case from now on, or case-sensitively again. Set after opening.
    void PonerClavesSinMayusculas(bool valor) { lectura->clavesSinMayusculas = valor; }

    // Reads on to the next keyword of this reader's block, skipping surplus values and nested
    // blocks, and gives its id (kIdPalabraDesconocida when unknown). False at the end of the block
    // or of the file.
    bool SiguientePalabraClave(int32_t* id);
    // The id of the last keyword read; kIdPalabraDesconocida when the table lacks it, after
    // asking the user (once the user answers No, not again for this file).
    int32_t BuscarPalabraClave();

    // Reads one token into the buffer (at most tamano - 1 characters, always terminated; a quoted
    // string loses its quotes). In value mode ("enClave" false) a brace or "*" ends the values of
    // the record and gives an empty token; in keyword mode a block met inside this reader's block
    // is skipped whole. True while neither the file has ended nor this reader's block.
    bool LeerToken(char* buffer, int tamano, bool enClave);

    // Typed values of the current record. Each reads one token and returns the LeerToken result;
    // when no value is left the default is stored.
    bool LeerEntero(int* valor, int porDefecto);
    // "0x1F" (any token whose second character is x or X) as hexadecimal, else decimal.
    bool LeerHex(int* valor, int porDefecto);
    bool LeerFloat(float* valor, float porDefecto);
    bool LeerEnteroBool(bool* valor, bool porDefecto);
    // Three (two) floats, 0 for each missing one.
    bool LeerVector3(float* valores);
    bool LeerVector2(float* valores);
    // A count followed by one character code per value. At most capacidad - 1 characters are
    // kept and the text is terminated (when capacidad > 0); the codes that do not fit are read
    // and dropped.
    bool LeerTextoAncho(char16_t* texto, int capacidad);

    // Reads on until this reader's depth equals the given one or the file ends; braces inside
    // quoted strings and comments do not count.
    void SaltarBloque(int profundidad);
    // Top-level readers only: back to the start of the file; the keyword table stays.
    void Rebobinar();
    // Reads keywords of this block until one equal to the word ignoring case. False at the end of
    // the block or of the file.
    bool BuscarPalabra(const char* palabra);
    // Finds a keyword by a path of keywords separated by white space ("*A *B *C"), each one looked
    // for in the block of the one before. With ocurrencia k above 0, the (k+1)-th match of the
    // last keyword. On success the position lies right after the keyword found.
    bool BuscarRuta(const char* ruta, int ocurrencia = 0);

    // BuscarRuta, then the value after the keyword found (default 0). True when the path was
    // found; otherwise the output is left alone.
    bool LeerValorEnRuta(const char* ruta, char* buffer, int tamano, int ocurrencia = 0);
    bool LeerEnteroEnRuta(const char* ruta, int* valor, int ocurrencia = 0);
    bool LeerHexEnRuta(const char* ruta, int* valor, int ocurrencia = 0);
    bool LeerFloatEnRuta(const char* ruta, float* valor, int ocurrencia = 0);
    bool LeerBoolEnRuta(const char* ruta, bool* valor, int ocurrencia = 0);
    bool LeerVector3EnRuta(const char* ruta, float* valores, int ocurrencia = 0);
    bool LeerVector2EnRuta(const char* ruta, float* valores, int ocurrencia = 0);

    bool EstaAbierto() const { return abierto; }
    // The last keyword token read.
    const char* DarToken() const { return token; }
    // The name of the file read; empty when none.
    const char* DarNombreFichero() const;
    int DarProfundidad() const { return profundidad; }

private:
    // What all readers of one file share; the top-level reader holds it.
    struct TLectura {
        CFichero* fichero = nullptr;
        uint8_t* buffer = nullptr;
        int numBytes = 0;
        int posicion = 0;
        bool fin = false;
        bool mostrarErrores = false;
        bool clavesSinMayusculas = false;
    };

    int LeerByte();
    void DevolverByte();
    int LeerCaracter(bool enComillas);
    void SaltarComentarioLinea();
    void SaltarComentarioBloque();
    // Reads the next value token; false (and an empty token) when the record has no more.
    bool LeerValor(char* valor, bool* resultado);
    bool LeerFloats(float* valores, int cuenta);
    // BuscarRuta, then leer() when the path was found.
    template <class FLeer>
    bool LeerEnRuta(const char* ruta, int ocurrencia, FLeer leer);
    bool Resultado() const;
    bool BuscarOcurrencia(const char* palabra, int ocurrencia);
    // Empties the keyword table; 1 when out of memory.
    [[nodiscard]] int ReiniciarTabla();
    void LiberarLectura();

    bool abierto = false;
    char token[kTamTokenLector] = {};
    CVectorDinamico<TPalabraClave> palabras;
    int profundidad = 0;
    CLectorDatos* padre = nullptr;
    TLectura propia;
    TLectura* lectura = &propia;  // the own one, or the top-level reader's
};
