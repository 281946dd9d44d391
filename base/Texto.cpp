/*
 * Cleans, splits, searches, compares and converts zero-terminated texts, looks up name tables and
 * formats dates and times. The cleaning, word, parameter, comparison and conversion code sits in
 * templates over the character type, and the public functions only pick char or char16_t, so a
 * change to a template reaches both. Words are read through a cursor that ExtraerPalabra moves
 * forward, so repeated calls walk a text. Comparisons, parameter searches and name tables share
 * one case rule, MayusculaEspanol. No state is kept between calls.
 */
#include "base/Texto.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <type_traits>
#include <locale.h>

namespace {

// The same rules serve the narrow (Windows-1252) and the wide (UTF-16) texts.

template <class C>
bool EsBlanco(C c) {
    // '\t' to '\r' is 9 to 13, line breaks included. The no-break space (0xA0) does not count, so
    // it neither ends a word nor gets trimmed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool EsControl(char c) {
    // char may be signed: without the conversion 'ñ' (0xF1) would be -15, fall below 0x20 and be
    // dropped as a control character.
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// UTF-16 also has the C1 controls, which Windows-1252 uses for letters and signs.
bool EsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

template <class C>
size_t Longitud(const C* texto) {
    size_t n = 0;
    while (texto[n]) ++n;
    return n;
}

char Mayuscula(char c) { return MayusculaEspanol(c); }

// UTF-16 code points below 256 are ISO 8859-1, whose Spanish letters the narrow rule knows.
char16_t Mayuscula(char16_t c) {
    // unsigned char stops sign extension: 'ñ' becomes 0xD1, which as a signed char would widen to
    // 0xFFD1.
    return c < 0x100 ? static_cast<unsigned char>(MayusculaEspanol(static_cast<char>(c))) : c;
}

// Compares as unsigned code units; a null text counts as empty.
template <class C>
int CompararSinMayusculasT(const C* a, const C* b) {
    static constexpr C kVacio[] = {0};
    if (!a) a = kVacio;
    if (!b) b = kVacio;
    for (;; ++a, ++b) {
        const int ca = static_cast<std::make_unsigned_t<C>>(Mayuscula(*a));
        const int cb = static_cast<std::make_unsigned_t<C>>(Mayuscula(*b));
        // Zero ends the loop only when both texts end together. "Uno" against "unos" passes three
        // equal pairs, then returns 0 - 'S' = -83.
        if (ca != cb || ca == 0) return ca - cb;
    }
}

// Writing never overtakes reading, so salida may be texto itself. Line breaks inside the text are
// control characters and vanish without leaving a space: "a\nb" becomes "ab".
template <class C>
C* LimpiarTextoT(C* salida, const C* texto, bool cortarComentario) {
    const C* p = texto;
    if (!p) {
        salida[0] = 0;
        return salida;
    }
    while (*p && (EsBlanco(*p) || EsControl(*p))) ++p;
    size_t n = 0;
    for (; *p; ++p) {
        if (cortarComentario && p[0] == '/' && p[1] == '/') break;
        if (*p == '\t' || !EsControl(*p)) salida[n++] = *p;
    }
    while (n > 0 && (EsBlanco(salida[n - 1]) || EsControl(salida[n - 1]))) --n;
    // Trimming waits for the cut at "//", which can leave white space before it: "Uno // nota" is
    // stored as "Uno " and ends as "Uno".
    salida[n] = 0;
    return salida;
}

// The letters work in either case, so a quoted "C:\nuevo" holds a line feed after the colon; a
// literal backslash has to be doubled.
template <class C>
C CaracterEscapado(C c) {
    switch (c) {
        case 'a':
        case 'A':
            return 7;
        case 'b':
        case 'B':
            return 8;
        case 'n':
        case 'N':
            return 10;
        case 't':
        case 'T':
            return 9;
        case 'v':
        case 'V':
            return 11;
        default:
            return c;
    }
}

template <class C>
bool EsComilla(C c) {
    return c == '"' || c == '\'';
}

// Stores at most tamano - 1 characters of a word; the rest is skipped.
template <class C>
class CPalabra {
public:
    // A null salida gets size 0, which makes Guardar and Terminar do nothing, so skipping a word
    // uses the same reading code.
    CPalabra(C* salida, int tamano) : salida(salida), tamano(salida ? tamano : 0) {}
    void Guardar(C c) {
        // n stops at tamano - 1, leaving room for the terminator: size 4 takes three characters
        // and ends at salida[3].
        if (n + 1 < tamano) salida[n++] = c;
    }
    void Terminar() {
        if (tamano > 0) salida[n] = 0;
    }

private:
    C* salida;
    int tamano;
    int n = 0;
};

// A quoted word from just after its opening quote; returns the position after the closing one.
template <class C>
const C* LeerEntreComillas(const C* p, C comilla, CPalabra<C>& palabra) {
    while (*p && *p != comilla) {
        C c = *p++;
        // Taking both characters together keeps an escaped quote from closing the word. A
        // backslash that ends the text is stored as it is, so p does not step over the terminator.
        if (c == '\\' && *p) c = CaracterEscapado(*p++);
        palabra.Guardar(c);
    }
    // Without a closing quote the word runs to the end of the text.
    return *p ? p + 1 : p;
}

// An unquoted word; quotes inside it are kept and protect white space up to the same quote.
template <class C>
const C* LeerSinComillas(const C* p, CPalabra<C>& palabra) {
    // The quote now open, 0 when none. Nombre="Uno dos" x gives the word Nombre="Uno dos". Inside
    // the stretch the other kind of quote is plain text, and backslashes are not escapes here.
    C abierta = 0;
    while (*p && (abierta || !EsBlanco(*p))) {
        if (abierta && *p == abierta) {
            abierta = 0;
        } else if (!abierta && EsComilla(*p)) {
            abierta = *p;
        }
        palabra.Guardar(*p++);
    }
    return p;
}

template <class C>
bool ExtraerPalabraT(C* salida, int tamano, const C*& cursor) {
    CPalabra<C> palabra(salida, tamano);
    // Terminates before anything can fail, so a false return leaves an empty word instead of old
    // contents.
    palabra.Terminar();
    if (!cursor) return false;
    const C* p = cursor;
    while (EsBlanco(*p)) ++p;
    if (!*p) {
        cursor = p;
        return false;
    }
    p = EsComilla(*p) ? LeerEntreComillas(p + 1, *p, palabra) : LeerSinComillas(p, palabra);
    palabra.Terminar();
    while (EsBlanco(*p)) ++p;
    // The cursor now rests on the next word or on the terminator. An empty quoted word also gets
    // here: it returns true with an empty output.
    cursor = p;
    return true;
}

template <class C>
bool EmpiezaSinMayusculas(const C* texto, const C* nombre, size_t longitud) {
    for (size_t i = 0; i < longitud; ++i) {
        // The terminator is checked first, so a name longer than the remaining text fails without
        // reading past it.
        if (!texto[i] || Mayuscula(texto[i]) != Mayuscula(nombre[i])) return false;
    }
    return true;
}

template <class C>
const C* BuscarParametroT(const C* texto, const C* nombre) {
    if (!texto || !nombre) return nullptr;
    const size_t longitud = Longitud(nombre);
    // In "mision:Uno.mis Max=4", "max" gives "4" and "MISION" gives "Uno.mis Max=4": the result
    // points into texto and is not cut where the value ends.
    for (const C* p = texto; *p; ++p) {
        if (EsBlanco(*p) || !EmpiezaSinMayusculas(p, nombre, longitud)) continue;
        const C* despues = p + longitud;
        if (*despues == ':' || *despues == '=') return despues + 1;
        // Named without a value: the empty text at the end of the parameters.
        return p + Longitud(p);
    }
    return nullptr;
}

// Windows-1252 0x80 to 0x9F; the five bytes it leaves undefined keep their own code point.
constexpr char16_t kCp1252Altos[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t AnchoDe(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x80 && u < 0xA0 ? kCp1252Altos[u - 0x80] : u;
}

// Reverses AnchoDe for every byte. 0x0081 is in the table and returns to 0x81; 0x0080 is not and
// becomes '?'.
char EstrechoDe(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (kCp1252Altos[i] == c) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Unlike EstrechoDe it skips the table: 0x0080 stays byte 0x80 and the euro sign (0x20AC) becomes
// '_'.
char Latin1De(char16_t c) { return c > 0xFF ? '_' : static_cast<char>(c); }

// Converts up to cuenta characters (negative: up to and with the terminator), never reading past
// the input's terminator.
template <class D, class O, D (*Convertir)(O)>
D* ConvertirT(D* salida, const O* texto, int cuenta) {
    if (!salida || cuenta == 0) return salida;
    if (!texto || !*texto) {
        salida[0] = 0;
        return salida;
    }
    // The terminator is converted like any character and then stops the loop: "abc" with cuenta 3
    // is left unterminated, with 4 or 10 it is terminated.
    for (size_t i = 0; cuenta < 0 || i < static_cast<size_t>(cuenta); ++i) {
        salida[i] = Convertir(texto[i]);
        if (!texto[i]) break;
    }
    return salida;
}

// Converts at most cuenta - 1 characters and always terminates.
template <class D, class O, D (*Convertir)(O)>
D* ConvertirNT(D* salida, const O* texto, int cuenta) {
    if (!salida || cuenta == 0) return salida;
    if (cuenta < 0) return ConvertirT<D, O, Convertir>(salida, texto, -1);
    size_t n = 0;
    // The last place is kept for the terminator: "abcd" with cuenta 4 gives "abc".
    for (; texto && n + 1 < static_cast<size_t>(cuenta) && texto[n]; ++n) {
        salida[n] = Convertir(texto[n]);
    }
    salida[n] = 0;
    return salida;
}

// Length of the UTF-8 sequence that starts at p, 0 when it is malformed.
size_t SecuenciaUtf8(const unsigned char* p) {
    size_t extra;
    uint32_t codigo;
    if (p[0] < 0x80) return 1;
    if ((p[0] & 0xE0) == 0xC0) {
        extra = 1, codigo = p[0] & 0x1F;
    } else if ((p[0] & 0xF0) == 0xE0) {
        extra = 2, codigo = p[0] & 0x0F;
    } else if ((p[0] & 0xF8) == 0xF0) {
        extra = 3, codigo = p[0] & 0x07;
    } else {
        return 0;
    }
    for (size_t i = 1; i <= extra; ++i) {
        // Zero is not a continuation byte, so a sequence cut short by the terminator fails here
        // before anything beyond it is read.
        if ((p[i] & 0xC0) != 0x80) return 0;
        codigo = (codigo << 6) | (p[i] & 0x3F);
    }
    // The smallest code point that needs each number of extra bytes; longer forms are refused.
    // 0xC3 0xB1 gives 0xF1 and length 2, while 0xC0 0x80 gives 0, below 0x80.
    constexpr uint32_t kMinimos[] = {0, 0x80, 0x800, 0x10000};
    const bool valido = codigo >= kMinimos[extra] && codigo <= 0x10FFFF &&
                        (codigo < 0xD800 || codigo > 0xDFFF);
    return valido ? extra + 1 : 0;
}

bool EsUtf8(const char* texto) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(texto);
    while (*p) {
        const size_t n = SecuenciaUtf8(p);
        if (n == 0) return false;
        p += n;
    }
    return true;
}

// Three bytes are enough for one 16-bit unit: 0x20AC becomes E2 82 AC.
void AnyadirUtf8(std::string& salida, char16_t c) {
    if (c < 0x80) {
        salida += static_cast<char>(c);
    } else if (c < 0x800) {
        salida += static_cast<char>(0xC0 | (c >> 6));
        salida += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        salida += static_cast<char>(0xE0 | (c >> 12));
        salida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        salida += static_cast<char>(0x80 | (c & 0x3F));
    }
}

tm HoraLocal() {
    const time_t ahora = time(nullptr);
    tm local{};
    localtime_r(&ahora, &local);
    return local;
}

}  // namespace

void CopiarTextoCortado(char* salida, size_t tamano, std::string_view texto) {
    // With a size of 0, tamano - 1 would wrap round to a huge count.
    if (!salida || tamano == 0) {
        return;
    }
    const size_t n = std::min(texto.size(), tamano - 1);
    memcpy(salida, texto.data(), n);
    salida[n] = '\0';
}

char* LimpiarTexto(char* salida, const char* texto, bool cortarComentario) {
    return LimpiarTextoT(salida, texto, cortarComentario);
}

char16_t* LimpiarTextoAncho(char16_t* salida, const char16_t* texto, bool cortarComentario) {
    return LimpiarTextoT(salida, texto, cortarComentario);
}

bool ExtraerPalabra(char* salida, int tamano, const char*& cursor) {
    return ExtraerPalabraT(salida, tamano, cursor);
}

bool ExtraerPalabraAncha(char16_t* salida, int tamano, const char16_t*& cursor) {
    return ExtraerPalabraT(salida, tamano, cursor);
}

bool LeerBoolDeTexto(const char*& cursor, bool porDefecto) {
    char palabra[1000];
    if (!ExtraerPalabra(palabra, sizeof palabra, cursor)) return porDefecto;
    if (CompararSinMayusculas(palabra, "false") == 0) return false;
    if (CompararSinMayusculas(palabra, "true") == 0) return true;
    // A word that is not a number reads as 0, so "yes" gives false and not the default; "-1" gives
    // true.
    return std::strtol(palabra, nullptr, 10) != 0;
}

const char* BuscarParametro(const char* texto, const char* nombre) {
    return BuscarParametroT(texto, nombre);
}

const char16_t* BuscarParametroAncho(const char16_t* texto, const char16_t* nombre) {
    return BuscarParametroT(texto, nombre);
}

char16_t* AAncho(char16_t* salida, const char* texto, int cuenta) {
    return ConvertirT<char16_t, char, AnchoDe>(salida, texto, cuenta);
}

char* AEstrecho(char* salida, const char16_t* texto, int cuenta) {
    return ConvertirT<char, char16_t, EstrechoDe>(salida, texto, cuenta);
}

char16_t* AAnchoN(char16_t* salida, const char* texto, int cuenta) {
    return ConvertirNT<char16_t, char, AnchoDe>(salida, texto, cuenta);
}

char* AEstrechoN(char* salida, const char16_t* texto, int cuenta) {
    return ConvertirNT<char, char16_t, EstrechoDe>(salida, texto, cuenta);
}

char* AEstrechoLatin1(char* salida, const char16_t* texto, int cuenta) {
    return ConvertirT<char, char16_t, Latin1De>(salida, texto, cuenta);
}

std::string AUtf8(const char* texto) {
    if (!texto) return {};
    // Bytes decide, not the source: a lone 'ñ' (0xF1) before a plain letter is malformed UTF-8 and
    // gets converted, but Windows-1252 bytes that happen to form valid UTF-8 stay as they are.
    if (EsUtf8(texto)) return texto;
    std::string salida;
    for (const char* p = texto; *p; ++p) AnyadirUtf8(salida, AnchoDe(*p));
    return salida;
}

// Capitals lie 32 below their small letters: 241 (ñ) gives 209 (Ñ). Letters outside the list, such
// as ç, stay.
char MayusculaEspanol(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    switch (u) {
        case 225:  // á
        case 233:  // é
        case 237:  // í
        case 241:  // ñ
        case 243:  // ó
        case 250:  // ú
        case 252:  // ü
            return static_cast<char>(u - 32);
        default:
            return u >= 'a' && u <= 'z' ? static_cast<char>(u - 32) : c;
    }
}

char* MayusculasEspanol(char* texto) {
    for (char* p = texto; p && *p; ++p) *p = MayusculaEspanol(*p);
    return texto;
}

int CompararSinMayusculas(const char* a, const char* b) { return CompararSinMayusculasT(a, b); }

int CompararAnchoSinMayusculas(const char16_t* a, const char16_t* b) {
    return CompararSinMayusculasT(a, b);
}

int BuscarValorPorNombre(const char* nombre, const TValorNombre* tabla, int cuenta,
                         bool* noEncontrado) {
    for (int i = 0; i < cuenta; ++i) {
        if (CompararSinMayusculas(tabla[i].nombre, nombre) == 0) {
            if (noEncontrado) *noEncontrado = false;
            return tabla[i].valor;
        }
    }
    // An entry may itself hold -1, so only this flag tells that apart from a missing name.
    if (noEncontrado) *noEncontrado = true;
    return -1;
}

const char* BuscarNombrePorValor(int valor, const TValorNombre* tabla, int cuenta,
                                 bool* noEncontrado) {
    for (int i = 0; i < cuenta; ++i) {
        if (tabla[i].valor == valor) {
            if (noEncontrado) *noEncontrado = false;
            return tabla[i].nombre;
        }
    }
    if (noEncontrado) *noEncontrado = true;
    return nullptr;
}

char* FormatearDuracion(int segundos, char* salida) {
    // Widths pad with spaces, which the loop turns into zeros: 3725 gives " 1: 2: 5", then
    // "01:02:05". Hours do not wrap at 24.
    std::snprintf(salida, kTamDuracion, "%2d:%2d:%2d", segundos / 3600, segundos / 60 % 60,
                  segundos % 60);
    for (char* p = salida; *p; ++p) {
        if (*p == ' ') *p = '0';
    }
    return salida;
}

char* FechaActual(char* salida) {
    salida[0] = 0;
    // The user's date format without touching the program's locale, which stays "C" for numbers.
    locale_t usuario = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (!usuario) usuario = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
    if (!usuario) return salida;
    // uselocale changes the calling thread only, so other threads keep their locale.
    const locale_t anterior = uselocale(usuario);
    const tm local = HoraLocal();
    // On 0 strftime leaves the buffer's contents undefined, hence the reset to an empty text.
    if (strftime(salida, kTamFecha, "%x", &local) == 0) salida[0] = 0;
    // The earlier locale goes back first: one still in use must not be freed.
    uselocale(anterior);
    freelocale(usuario);
    return salida;
}

char* HoraActual(char* salida) {
    const tm local = HoraLocal();
    std::snprintf(salida, kTamHora, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return salida;
}
