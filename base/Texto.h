#pragma once
// Text helpers: cleaning, words, parameters, Windows-1252 and UTF-16 conversions, upper case with
// Spanish letters, name tables, dates and times. Narrow texts are Windows-1252 bytes; wide texts
// are UTF-16 (char16_t).
#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

// Copies texto into salida, a buffer of tamano bytes: at most tamano - 1 characters, terminated.
// Nothing for a null salida or a tamano of 0.
void CopiarTextoCortado(char* salida, size_t tamano, std::string_view texto);

// Copies the text without leading white space and control characters, without control characters
// other than tab, and without trailing white space; with cortarComentario the copy ends before the
// first "//". salida needs room for the whole text; a null text gives an empty one. Returns salida.
char* LimpiarTexto(char* salida, const char* texto, bool cortarComentario);
char16_t* LimpiarTextoAncho(char16_t* salida, const char16_t* texto, bool cortarComentario);

// Takes the next word at the cursor into salida (at most tamano - 1 characters, the rest of the
// word skipped; salida may be null to skip a word) and moves the cursor past the word and the
// white space after it. A word runs to the next white space; a word that starts with a quote (' or
// ") runs to the same quote, which is not stored, and inside it a backslash escapes the next
// character (\a \b \n \t \v, any other character stands for itself). A quote inside an unquoted
// word is kept and opens a stretch in which white space does not end the word. False at the end
// of the text.
bool ExtraerPalabra(char* salida, int tamano, const char*& cursor);
bool ExtraerPalabraAncha(char16_t* salida, int tamano, const char16_t*& cursor);

// The next word as a truth value: "true" and "false" in any case, else a decimal integer (non-zero
// is true); the default when no word is left.
bool LeerBoolDeTexto(const char*& cursor, bool porDefecto);

// Finds a parameter in a text like "mision:Uno.mis Max=4": the first place (not white space) where
// the name occurs, ignoring case, even inside a longer word. Returns the text after the ":" or "="
// that follows the name, an empty text when something else follows it, null when the name occurs
// nowhere.
const char* BuscarParametro(const char* texto, const char* nombre);
const char16_t* BuscarParametroAncho(const char16_t* texto, const char16_t* nombre);

// Windows-1252 to UTF-16 and back. cuenta -1 means the input's length plus its terminator; at most
// cuenta characters are written, so the output is terminated only when the input (terminator
// included) fits. Characters without a Windows-1252 form become '?'. A null or empty input gives
// an empty output. Return the output.
char16_t* AAncho(char16_t* salida, const char* texto, int cuenta);
char* AEstrecho(char* salida, const char16_t* texto, int cuenta);
// The same, but at most cuenta - 1 characters are converted and the output is always terminated.
char16_t* AAnchoN(char16_t* salida, const char* texto, int cuenta);
char* AEstrechoN(char* salida, const char16_t* texto, int cuenta);
// Copies cuenta characters (-1: the length plus the terminator; the copy never reads past the
// terminator), each above 255 becoming '_', every other keeping its low byte.
char* AEstrechoLatin1(char* salida, const char16_t* texto, int cuenta);

// A Windows-1252 text as UTF-8, for showing it through the system; a text that already is valid
// UTF-8 is kept as it is. A null text gives an empty one.
std::string AUtf8(const char* texto);

// Upper case of a Windows-1252 character: a-z and the Spanish small letters with accent, tilde or
// diaeresis (á é í ñ ó ú ü) become capitals; every other character stays.
char MayusculaEspanol(char c);
// Upper-cases a text in place; returns it.
char* MayusculasEspanol(char* texto);
// Compares two texts after MayusculaEspanol: the difference (a minus b, as unsigned bytes) of the
// first differing pair, 0 when equal; a prefix compares lower. A null text counts as empty.
int CompararSinMayusculas(const char* a, const char* b);
// The same for UTF-16 texts: the letters below 256 are those of Windows-1252 and change case
// alike; every other character compares as it is.
int CompararAnchoSinMayusculas(const char16_t* a, const char16_t* b);

// An entry of a name table: keywords of data files and scripts turned into numbers.
struct TValorNombre {
    int32_t valor;
    const char* nombre;
};

// The value of the first entry whose name equals the given one (CompararSinMayusculas); -1 when
// none. noEncontrado (may be null) tells which.
int BuscarValorPorNombre(const char* nombre, const TValorNombre* tabla, int cuenta,
                         bool* noEncontrado);
// The name of the first entry with that value; null when none. noEncontrado (may be null) tells
// which.
const char* BuscarNombrePorValor(int valor, const TValorNombre* tabla, int cuenta,
                                 bool* noEncontrado);

// Room needed by FormatearDuracion's output.
constexpr int kTamDuracion = 24;
// Seconds as hours, minutes and seconds, "hh:mm:ss" with two digits at least ("01:02:05").
// Returns salida.
char* FormatearDuracion(int segundos, char* salida);

// Room needed by FechaActual's and HoraActual's outputs.
constexpr int kTamFecha = 256;
constexpr int kTamHora = 9;
// Today's date in the user's short date format (LC_TIME of the environment). Returns salida.
char* FechaActual(char* salida);
// The current local time as "hh:mm:ss". Returns salida.
char* HoraActual(char* salida);
