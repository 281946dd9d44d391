#include "base/LectorDatos.h"

#include <locale.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>

#include "base/Fichero.h"
#include "base/GestorMemoria.h"
#include "base/Mensajes.h"
#include "base/Texto.h"

namespace {

// LeerByte's value at the end of the file.
constexpr int kFinFichero = -1;
constexpr int kRetornoCarro = '\r';
constexpr int kSaltoLinea = '\n';

bool EsSeparador(int c) {
    return c >= 0 && c <= ' ';
}

bool EsDigito(char c) {
    return c >= '0' && c <= '9';
}

int ValorHex(char c) {
    if (EsDigito(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const char* SaltarBlancos(const char* t) {
    while (*t == ' ' || (*t >= '\t' && *t <= '\r')) ++t;
    return t;
}

// Decimal as the C library reads it: blanks, a sign, the digits up to the first other character
// (0 when there are none); out-of-range values stop at the nearest 32-bit limit.
int ParsearDecimal(const char* texto) {
    const char* t = SaltarBlancos(texto);
    const bool negativo = *t == '-';
    if (*t == '+' || *t == '-') ++t;
    constexpr int64_t kTope = int64_t(INT32_MAX) + 1;
    int64_t valor = 0;
    for (; EsDigito(*t); ++t) {
        valor = valor * 10 + (*t - '0');
        if (valor > kTope) valor = kTope;
    }
    if (negativo) return int(-valor);
    return int(valor < kTope ? valor : INT32_MAX);
}

// The hexadecimal digits after a two-character prefix; values beyond 32 bits stop at 0xFFFFFFFF,
// and values from 0x80000000 up read as negative integers, as the writer writes them.
int ParsearHex(const char* texto) {
    uint64_t valor = 0;
    for (const char* t = texto + 2; ValorHex(*t) >= 0; ++t) {
        valor = valor * 16 + uint64_t(ValorHex(*t));
        if (valor > UINT32_MAX) valor = UINT32_MAX;
    }
    return int(uint32_t(valor));
}

// Length of the number at t: sign, digits, point and fraction, exponent; 0 without digits.
size_t LongitudFloat(const char* t) {
    size_t n = (*t == '+' || *t == '-') ? 1 : 0;
    size_t digitos = 0;
    for (; EsDigito(t[n]); ++n) ++digitos;
    if (t[n] == '.') {
        for (++n; EsDigito(t[n]); ++n) ++digitos;
    }
    if (digitos == 0) return 0;
    if (t[n] == 'e' || t[n] == 'E') {
        size_t e = n + 1;
        if (t[e] == '+' || t[e] == '-') ++e;
        if (EsDigito(t[e])) {
            for (n = e; EsDigito(t[n]); ++n) {
            }
        }
    }
    return n;
}

// Data files are written with a point, whatever the user's locale says.
float ParsearFloat(const char* texto) {
    static const locale_t localeC = newlocale(LC_ALL_MASK, "C", locale_t(0));
    const char* t = SaltarBlancos(texto);
    char numero[kTamValorLector];
    const size_t longitud = LongitudFloat(t);
    if (longitud == 0 || longitud >= sizeof numero) return 0.0f;
    std::memcpy(numero, t, longitud);
    numero[longitud] = 0;
    return strtof_l(numero, nullptr, localeC);
}

}  // namespace

CLectorDatos::~CLectorDatos() {
    Cerrar(false);
}

int CLectorDatos::Abrir(const char* nombre, bool mostrarErrores) {
    return AbrirSobreFichero(AbrirFichero(nombre, FICHERO_LECTURA_BINARIA), mostrarErrores);
}

int CLectorDatos::AbrirSobreFichero(CFichero* fichero, bool mostrarErrores) {
    Cerrar(true);
    profundidad = 0;
    propia.fichero = fichero;
    propia.mostrarErrores = mostrarErrores;
    const bool tabla = ReiniciarTabla() == 0;
    propia.buffer = static_cast<uint8_t*>(Reservar(kTamBufferLector));
    abierto = tabla && fichero && fichero->EstaAbierto() && propia.buffer;
    return abierto ? 0 : 1;
}

int CLectorDatos::AbrirBloque(CLectorDatos* nuevoPadre) {
    Cerrar(false);
    const bool tabla = ReiniciarTabla() == 0;
    profundidad = 0;
    if (!tabla || !nuevoPadre || !nuevoPadre->abierto) {
        return 1;
    }
    padre = nuevoPadre;
    lectura = nuevoPadre->lectura;
    abierto = true;
    return 0;
}

void CLectorDatos::Cerrar(bool saltarResto) {
    if (abierto && saltarResto) {
        SaltarBloque(0);
    }
    if (!padre) {
        LiberarLectura();
    }
    abierto = false;
    padre = nullptr;
    lectura = &propia;
    palabras.End();
}

void CLectorDatos::LiberarLectura() {
    CerrarFichero(propia.fichero);
    Liberar(propia.buffer);
    propia = TLectura();
}

int CLectorDatos::ReiniciarTabla() {
    return palabras.Init(kPasoVectorDinamico, kPasoVectorDinamico);
}

bool CLectorDatos::RegistrarPalabraClave(const char* palabra, int32_t id) {
    if (id == kIdPalabraDesconocida || !palabra) {
        return false;
    }
    TPalabraClave entrada{id, {}};
    std::snprintf(entrada.palabra, sizeof entrada.palabra, "%s%s", palabra[0] == '*' ? "" : "*",
                  palabra);
    return palabras.Insertar(entrada, -1) == 0;
}

bool CLectorDatos::RegistrarPalabrasClave(const TPalabraClave* tabla, int cuenta) {
    for (int i = 0; i < cuenta; ++i) {
        if (!RegistrarPalabraClave(tabla[i].palabra, tabla[i].id)) {
            return false;
        }
    }
    return true;
}

const char* CLectorDatos::DarNombreFichero() const {
    return lectura->fichero ? lectura->fichero->DarNombre() : "";
}

// Bytes come in chunks through the shared buffer; kFinFichero once the file is over.
int CLectorDatos::LeerByte() {
    TLectura& l = *lectura;
    if (l.posicion >= l.numBytes) {
        if (l.fin || !l.buffer) {
            l.fin = true;
            return kFinFichero;
        }
        l.numBytes = int(l.fichero->Leer(l.buffer, 1, kTamBufferLector));
        l.posicion = 0;
        if (l.numBytes <= 0) {
            l.numBytes = 0;
            l.fin = true;
            return kFinFichero;
        }
    }
    return l.buffer[l.posicion++];
}

// Puts back the byte just read, which always lies in the current buffer.
void CLectorDatos::DevolverByte() {
    if (lectura->posicion > 0) {
        lectura->posicion--;
    }
}

// One character with the comments taken out: a line comment yields a CR for the line end, a block
// comment a separator.
int CLectorDatos::LeerCaracter(bool enComillas) {
    const int c = LeerByte();
    if (enComillas || c != '/') {
        return c;
    }
    const int siguiente = LeerByte();
    if (siguiente == '/') {
        SaltarComentarioLinea();
        return lectura->fin ? kFinFichero : kRetornoCarro;
    }
    if (siguiente == '*') {
        SaltarComentarioBloque();
        return 0;
    }
    if (siguiente != kFinFichero) {
        DevolverByte();
    }
    return '/';
}

// Files are written with CR LF, whose CR ends the comment; a file edited here has LF alone, which
// ends it as well (else everything after the first comment would vanish).
void CLectorDatos::SaltarComentarioLinea() {
    int c;
    do {
        c = LeerByte();
    } while (c != kRetornoCarro && c != kSaltoLinea && c != kFinFichero);
}

// A "*/" inside a quoted stretch (closed by a quote or a CR) does not end the comment.
void CLectorDatos::SaltarComentarioBloque() {
    bool enComillas = false;
    int anterior = 0;
    for (int c = LeerByte(); c != kFinFichero; anterior = c, c = LeerByte()) {
        if (enComillas) {
            enComillas = c != '"' && c != kRetornoCarro;
        } else if (c == '"') {
            enComillas = true;
        } else if (anterior == '*' && c == '/') {
            return;
        }
    }
}

bool CLectorDatos::Resultado() const {
    return !lectura->fin && profundidad > 0;
}

bool CLectorDatos::LeerToken(char* buffer, int tamano, bool enClave) {
    if (!buffer || tamano <= 0) {
        return false;
    }
    buffer[0] = 0;
    if (!abierto) {
        return false;
    }
    int n = 0;
    auto guardar = [&](int c) {
        if (n < tamano - 1) buffer[n++] = char(c);
    };
    int c;
    for (;;) {
        c = LeerCaracter(false);
        if (c == kFinFichero) {
            return false;
        }
        if (EsSeparador(c)) {
            continue;
        }
        if (enClave && c == '{' && profundidad > 0) {
            // Keyword searches never descend into a block the caller does not read.
            profundidad++;
            SaltarBloque(profundidad - 1);
            continue;
        }
        if (!enClave && (c == '{' || c == '}' || c == '*')) {
            // The record has no more values: the brace or keyword is left for the next read.
            DevolverByte();
            return Resultado();
        }
        break;
    }
    if (c == '"') {
        while ((c = LeerCaracter(true)) != '"' && c != kFinFichero) {
            guardar(c);
        }
    } else {
        guardar(c);
        if (c == '{') {
            profundidad++;
        } else if (c == '}') {
            profundidad--;
        } else {
            while (!EsSeparador(c = LeerCaracter(false)) && c != kFinFichero) {
                guardar(c);
            }
        }
    }
    buffer[n] = 0;
    return Resultado();
}

bool CLectorDatos::SiguientePalabraClave(int32_t* id) {
    *id = kIdPalabraDesconocida;
    while (LeerToken(token, sizeof token, true)) {
        if (token[0] == '*') {
            *id = BuscarPalabraClave();
            return true;
        }
    }
    return false;
}

int32_t CLectorDatos::BuscarPalabraClave() {
    const bool sinMayusculas = lectura->clavesSinMayusculas;
    for (int i = 0; i < palabras.DarNumElementos(); ++i) {
        const char* palabra = palabras[i].palabra;
        if ((sinMayusculas ? CompararSinMayusculas(palabra, token) : std::strcmp(palabra, token)) ==
            0) {
            return palabras[i].id;
        }
    }
    if (lectura->mostrarErrores) {
        // The question is Windows-1252 text, like every text of the program: 0xBF opens it.
        char texto[kTamTokenLector + 64];
        std::snprintf(texto, sizeof texto,
                      "%s: Token desconocido. \xBF"
                      "Muestro los errores de este tipo?",
                      token);
        if (MostrarMensaje(texto, DarNombreFichero(), kMensajePregunta) != kRespuestaSi) {
            lectura->mostrarErrores = false;
        }
    }
    return kIdPalabraDesconocida;
}

bool CLectorDatos::LeerValor(char* valor, bool* resultado) {
    *resultado = LeerToken(valor, kTamValorLector, false);
    return valor[0] != 0;
}

bool CLectorDatos::LeerEntero(int* valor, int porDefecto) {
    char texto[kTamValorLector];
    bool resultado;
    *valor = LeerValor(texto, &resultado) ? ParsearDecimal(texto) : porDefecto;
    return resultado;
}

bool CLectorDatos::LeerHex(int* valor, int porDefecto) {
    char texto[kTamValorLector];
    bool resultado;
    if (!LeerValor(texto, &resultado)) {
        *valor = porDefecto;
    } else if (texto[1] == 'x' || texto[1] == 'X') {
        *valor = ParsearHex(texto);
    } else {
        *valor = ParsearDecimal(texto);
    }
    return resultado;
}

bool CLectorDatos::LeerFloat(float* valor, float porDefecto) {
    char texto[kTamValorLector];
    bool resultado;
    *valor = LeerValor(texto, &resultado) ? ParsearFloat(texto) : porDefecto;
    return resultado;
}

bool CLectorDatos::LeerEnteroBool(bool* valor, bool porDefecto) {
    int entero;
    const bool resultado = LeerEntero(&entero, porDefecto ? 1 : 0);
    *valor = entero != 0;
    return resultado;
}

// Stops reading at the first false; the floats not read are 0.
bool CLectorDatos::LeerFloats(float* valores, int cuenta) {
    bool resultado = true;
    for (int i = 0; i < cuenta; ++i) {
        if (resultado) {
            resultado = LeerFloat(&valores[i], 0.0f);
        } else {
            valores[i] = 0.0f;
        }
    }
    return resultado;
}

bool CLectorDatos::LeerVector3(float* valores) {
    return LeerFloats(valores, 3);
}

bool CLectorDatos::LeerVector2(float* valores) {
    return LeerFloats(valores, 2);
}

bool CLectorDatos::LeerTextoAncho(char16_t* texto, int capacidad) {
    int cuenta = 0;
    bool resultado = LeerEntero(&cuenta, 0);
    int guardados = 0;
    // The count comes from the file: the codes actually there bound the loop, the buffer bounds
    // what is kept.
    for (int i = 0; i < cuenta; ++i) {
        char valor[kTamValorLector];
        if (!LeerValor(valor, &resultado)) {
            break;
        }
        if (guardados < capacidad - 1) {
            texto[guardados++] = char16_t(ParsearDecimal(valor));
        }
    }
    if (capacidad > 0) {
        texto[guardados] = 0;
    }
    return resultado;
}

void CLectorDatos::SaltarBloque(int hasta) {
    bool enComillas = false;
    while (profundidad > hasta) {
        const int c = LeerCaracter(enComillas);
        if (c == kFinFichero) {
            return;
        }
        if (enComillas) {
            enComillas = c != '"' && c != kRetornoCarro;
        } else if (c == '"') {
            enComillas = true;
        } else if (c == '{') {
            profundidad++;
        } else if (c == '}') {
            profundidad--;
        }
    }
}

void CLectorDatos::Rebobinar() {
    if (!abierto || padre) {
        return;
    }
    propia.numBytes = 0;
    propia.posicion = 0;
    // A file that cannot go back to its start has nothing more to give.
    propia.fin = propia.fichero->Posicionar(0, FICHERO_DESDE_INICIO);
    profundidad = 0;
}

bool CLectorDatos::BuscarPalabra(const char* palabra) {
    if (!palabra) {
        return false;
    }
    while (LeerToken(token, sizeof token, true)) {
        if (token[0] == '*' && CompararSinMayusculas(token, palabra) == 0) {
            return true;
        }
    }
    return false;
}

bool CLectorDatos::BuscarOcurrencia(const char* palabra, int ocurrencia) {
    for (int i = 0; i < ocurrencia; ++i) {
        if (!BuscarPalabra(palabra)) {
            return false;
        }
    }
    return true;
}

bool CLectorDatos::BuscarRuta(const char* ruta, int ocurrencia) {
    char palabra[kTamTokenLector];
    const char* cursor = ruta;
    while (ExtraerPalabra(palabra, sizeof palabra, cursor)) {
        if (!BuscarPalabra(palabra)) {
            return false;
        }
        if (!*cursor) {
            return BuscarOcurrencia(palabra, ocurrencia);
        }
        CLectorDatos bloque;
        const bool encontrada =
            bloque.AbrirBloque(this) == 0 && bloque.BuscarRuta(cursor, ocurrencia);
        bloque.Cerrar(false);
        if (encontrada) {
            return true;
        }
        // Not in this keyword's block: the next word of the path is looked for at this level.
    }
    return false;
}

template <class FLeer>
bool CLectorDatos::LeerEnRuta(const char* ruta, int ocurrencia, FLeer leer) {
    if (!BuscarRuta(ruta, ocurrencia)) {
        return false;
    }
    leer();
    return true;
}

bool CLectorDatos::LeerValorEnRuta(const char* ruta, char* buffer, int tamano, int ocurrencia) {
    return LeerEnRuta(ruta, ocurrencia, [&] { LeerToken(buffer, tamano, false); });
}

bool CLectorDatos::LeerEnteroEnRuta(const char* ruta, int* valor, int ocurrencia) {
    return LeerEnRuta(ruta, ocurrencia, [&] { LeerEntero(valor, 0); });
}

bool CLectorDatos::LeerHexEnRuta(const char* ruta, int* valor, int ocurrencia) {
    return LeerEnRuta(ruta, ocurrencia, [&] { LeerHex(valor, 0); });
}

bool CLectorDatos::LeerFloatEnRuta(const char* ruta, float* valor, int ocurrencia) {
    return LeerEnRuta(ruta, ocurrencia, [&] { LeerFloat(valor, 0.0f); });
}

bool CLectorDatos::LeerBoolEnRuta(const char* ruta, bool* valor, int ocurrencia) {
    return LeerEnRuta(ruta, ocurrencia, [&] { LeerEnteroBool(valor, false); });
}

bool CLectorDatos::LeerVector3EnRuta(const char* ruta, float* valores, int ocurrencia) {
    return LeerEnRuta(ruta, ocurrencia, [&] { LeerVector3(valores); });
}

bool CLectorDatos::LeerVector2EnRuta(const char* ruta, float* valores, int ocurrencia) {
    return LeerEnRuta(ruta, ocurrencia, [&] { LeerVector2(valores); });
}
