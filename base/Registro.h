#pragma once
// The program's settings key (start-up opens "Software\Quendel\Varnholt"): values of its subkeys
// are read and written in the user's settings; reads may fall back to the machine-wide settings.
// Beside it, free helpers read and write string and integer values of any key path. Nothing here
// is reported to the user: a missing key or value gives null, the caller's default, or nothing.
#include <cstdint>

// Value types.
constexpr uint32_t REG_TIPO_TEXTO = 1;
constexpr uint32_t REG_TIPO_ENTERO = 4;  // 32 bits, little-endian

class CRegistro {
public:
    // Opens the key path (closing first), creating it in the user's settings when missing.
    // 0; 1 for a null or empty path.
    [[nodiscard]] static int Abrir(const char* ruta);
    static void Cerrar();
    static bool EstaAbierto();

    // Creates a subkey of the program's key. 0 on success.
    [[nodiscard]] static int CrearSubclave(const char* subclave);
    // Sets a value of a subkey ("" or null: the key itself), creating the subkey. 0 on success.
    [[nodiscard]] static int EscribirValor(const char* subclave, const char* nombre,
                                           const void* datos, uint32_t tipo, uint32_t tamano);
    // A string value, terminator included in its size.
    [[nodiscard]] static int EscribirTexto(const char* subclave, const char* nombre,
                                           const char* texto);

    // A new buffer with the value's data (a string terminated; every buffer has a zero byte past
    // the data), its type in tipo (may be null); null when the key or value is missing. Release
    // it with LiberarValor.
    [[nodiscard]] static void* LeerValor(const char* subclave, const char* nombre, uint32_t* tipo);
    // The same; with respaldo, a value missing from the user's settings is read from the
    // machine-wide ones.
    [[nodiscard]] static void* LeerValorConRespaldo(const char* subclave, const char* nombre,
                                                    uint32_t* tipo, bool respaldo);
    // Releases a buffer of the two readers; null is ignored.
    static void LiberarValor(void* valor);
    // Buffers handed out and not yet released.
    static int DarValoresPendientes();

    // Copies a string value into buffer, at most tamano - 1 characters, terminated; otherwise the
    // buffer keeps what it held (the caller's default). Returns buffer.
    static char* LeerTexto(const char* subclave, const char* nombre, char* buffer, int tamano);

    // Writes the key and its direct subkeys' string and number values as a REGEDIT4 text file
    // (relative names under the data root). False when no key is open or the file cannot be
    // made.
    [[nodiscard]] static bool Exportar(const char* fichero);
};

// Copies the default into buffer (at most tamano - 1 characters, terminated), then, when the key
// path and value name are both given and the string value exists, the value in its place, cut
// the same way. usuario chooses the user's settings, else the machine-wide ones. A tamano below
// 1 writes nothing.
void LeerValorRegistro(const char* subclave, const char* nombre, char* buffer, int tamano,
                       const char* porDefecto, bool usuario);
// A number stored as text ("%x" or "%d") in the user's settings; the default when missing.
int LeerValorRegistroEntero(const char* subclave, const char* nombre, int porDefecto,
                            bool hexadecimal);
// Stores a string value; an empty or null text deletes the value. The machine-wide settings are
// read-only: with usuario false nothing is written.
void EscribirValorRegistro(const char* subclave, const char* nombre, const char* texto,
                           bool usuario);
// Stores a number as text ("%x" or "%d") in the user's settings.
void EscribirValorRegistroEntero(const char* subclave, const char* nombre, int valor,
                                 bool hexadecimal);
