#pragma once
// Writer of the keyword text data files that CLectorDatos reads: CR LF line ends, one tab per
// open block, numbers in the C locale.
//
//     {
//         *NOMBRE "Marco"
//         *EQUIPO "Rojo"
//         {
//             *COLOR 255 0x10000 0.5
//         }
//     }
#include <cstddef>
#include <cstdint>

class CFichero;

class CEscritorDatos {
public:
    CEscritorDatos() = default;
    ~CEscritorDatos();
    CEscritorDatos(const CEscritorDatos&) = delete;
    CEscritorDatos& operator=(const CEscritorDatos&) = delete;

    // Creates the file and writes the outer "{". 0 on success, 1 when it cannot be created.
    [[nodiscard]] int Abrir(const char* nombre);
    // The same over an open file object that stays the caller's. 0 on success, else 1.
    [[nodiscard]] int AbrirSobreFichero(CFichero* fichero);
    // Closes every open block, the outer one included, ends the last line and, when the writer
    // opened the file, closes it. 0 when everything written reached the file, 1 when a write
    // fell short (a full disk), so a caller never takes a cut file for a saved one.
    [[nodiscard]] int Cerrar();

    // Starts a record: a new line, one tab per open block, the key ("*" put in front when
    // missing).
    void EscribirClave(const char* clave);
    // A record whose block follows: the key line (with the quoted value when one is given), then
    // "{" on its own line. Its records are indented one tab more.
    void AbrirBloque(const char* clave, const char* valor);
    void CerrarBloque();

    // Whole records. A null or empty text writes nothing at all, so a reader keeps its default.
    void EscribirTexto(const char* clave, const char* texto);
    void EscribirTextoAncho(const char* clave, const char16_t* texto);
    void EscribirEntero(const char* clave, int valor);
    // Decimal below 0x10000 (taken unsigned), else "0x..." (so negative values are hexadecimal).
    void EscribirHex(const char* clave, int valor);
    // Rounded to the decimals given (none for 0), magnitudes below 0.0001 written as 0.
    void EscribirFloat(const char* clave, float valor, int decimales);
    void EscribirBool(const char* clave, bool valor);
    void EscribirVector3(const char* clave, const float* valores, int decimales);
    void EscribirVector2(const char* clave, const float* valores, int decimales);

    // One more value on the current record line. The format cannot hold a double quote in a
    // text: one is written as a single quote.
    void EscribirValorTexto(const char* texto);
    // The character count, then each character's code.
    void EscribirValorTextoAncho(const char16_t* texto);
    void EscribirValorEntero(int valor);
    void EscribirValorHex(int valor);
    void EscribirValorFloat(float valor, int decimales);
    void EscribirValorBool(bool valor);
    void EscribirValorVector3(const float* valores, int decimales);
    void EscribirValorVector2(const float* valores, int decimales);

    bool EstaAbierto() const { return abierto; }
    // Open blocks, the outer one included.
    int DarProfundidad() const { return profundidad; }

private:
    int Empezar(CFichero* nuevo, bool propio);
    // Closes a writer its owner left open, with no one to tell the result to.
    void Abandonar();
    void Escribir(const char* texto, size_t longitud);
    void Escribir(const char* texto);
    void NuevaLinea(int tabuladores);

    CFichero* fichero = nullptr;
    bool abierto = false;
    bool fallo = false;
    bool propio = false;
    int profundidad = 0;
};
