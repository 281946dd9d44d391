/*
 * Turns a line of text into a typed property object, writes it back as text, and saves or loads
 * it. CrearPropiedadIA finds the type from the start of the line, makes an empty object and hands
 * Init the line and the text after the keyword; what Init leaves invalid is deleted, so the caller
 * gets a valid property or null. Loading takes another path: CrearPropiedadIAPorTipo makes the
 * empty object and Serializar fills it. Escribir does the appending for the whole family and
 * leaves the wording to the virtual FormatearLinea. Each property owns heap copies of its texts,
 * which End frees.
 */
#include "troops/PropiedadIA.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/Archivo.h"
#include "base/GestorMemoria.h"
#include "defs/ValorHabilidad.h"
#include "world/ContextoSerializacion.h"

namespace {

struct TTipoPropiedad {
    const char* clave;    // the line's keyword
    const char* nombre;   // the type's name
    // Null for PRIV_VIGIA, whose class keeps the base FormatearLinea and so writes its line as
    // given. A type that formats through the name kinds needs a word here.
    const char* palabra;  // the word its written line starts with
};

// By type number; the keywords are tried in this order.
const TTipoPropiedad kTipos[kNumTiposPropiedadIA] = {
    {"AI_PROTEGER_TROPA", "PROPIEDAD_AI_PROTEGER_TROPA", "PROTEGER_TROPA"},
    {"AI_PROTEGER_GRUPO", "PROPIEDAD_AI_PROTEGER_GRUPO", "PROTEGER_GRUPO"},
    {"GRUPO", "PROPIEDAD_GRUPO", "GRUPO"},
    {"AI_MAX_MOVIMIENTO", "PROPIEDAD_AI_MAX_MOVIMIENTO", "MAX_MOVIENTO"},
    {"AI_ATACAR_TROPA", "PROPIEDAD_AI_ATACAR_TROPA", "ATACAR_TROPA"},
    {"AI_ATACAR_GRUPO", "PROPIEDAD_AI_ATACAR_GRUPO", "ATACAR_GRUPO"},
    {"AI_SHARE_VISION", "PROPIEDAD_AI_SHARE_VISION", "SHARE_VISION"},
    {"PRIV_VIGIA", "PROPIEDAD_PRIV_VIGIA", nullptr},
};

// Room of a float written as "%f" writes it: 39 digits of the largest, sign, point, six decimals.
constexpr int kTamNumero = 64;

bool EsSeparador(char c) { return c == ' ' || c == '\t'; }

const char* SaltarSeparadores(const char* texto) {
    while (EsSeparador(*texto)) {
        texto++;
    }
    return texto;
}

// Only a blank, a tab or the terminator ends a token, so a newline would stay in the name. With no
// token it returns its argument, which is how IniciarNombre notices that the name is missing.
const char* FinDeToken(const char* texto) {
    while (*texto && !EsSeparador(*texto)) {
        texto++;
    }
    return texto;
}

// A heap copy of the first largo characters; null when out of memory.
char* CopiarTexto(const char* texto, size_t largo) {
    // One byte more for the terminator. The block comes from Reservar, so it has to go back
    // through Liberar, as the End methods do.
    auto* copia = static_cast<char*>(Reservar(largo + 1));
    if (copia) {
        std::memcpy(copia, texto, largo);
        copia[largo] = '\0';
    }
    return copia;
}

// "%f" in the C locale, whatever the user's locale: to_chars never looks at it.
void EscribirNumero(float valor, char* salida) {
    const auto fin = std::to_chars(salida, salida + kTamNumero - 1, double(valor),
                                   std::chars_format::fixed, 6);
    *fin.ptr = '\0';
}

// The number after the blanks that start the text; 0 when there is none.
float LeerNumero(const char* texto) { return LeerFloatDeTexto(SaltarSeparadores(texto)); }

// The block steps around a save routine's fields. 1 without an archive or a context.
template <class FCuerpo>
int SerializarEnBloque(CArchivo* archivo, CContextoSerializacion* contexto, FCuerpo cuerpo) {
    if (!archivo || !contexto) {
        return 1;
    }
    // The body runs only after the opening step succeeded, and the closing step only when the body
    // left the result at 0.
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        cuerpo(&resultado);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}

void SerializarValor(CArchivo* archivo, int* resultado, float* valor) {
    // Does nothing once an earlier step has failed, so that step's code is the one returned.
    if (*resultado == 0 && archivo->SerializarFloat(valor) != 0) {
        *resultado = 1;
    }
}

}  // namespace

// --- base: the line ---

CPropiedadIA::~CPropiedadIA() { CPropiedadIA::End(); }

void CPropiedadIA::Init(const char* linea, const char*) {
    inicializado = CopiarLinea(linea) ? 1 : 0;
}

void CPropiedadIA::End() {
    Liberar(texto);
    texto = nullptr;
    inicializado = 0;
}

bool CPropiedadIA::CopiarLinea(const char* linea) {
    // A virtual call, so it also frees the name in the kinds that have one. The line must not
    // point into the property's own text, which is gone before the copy is made.
    End();
    texto = linea ? CopiarTexto(linea, std::strlen(linea)) : nullptr;
    return texto != nullptr;
}

int CPropiedadIA::Escribir(char* buffer, size_t tamano) const {
    // A null buffer, a tamano of 0 and a buffer without a terminator all count as full, so they
    // leave below before anything is written.
    const size_t usado = buffer ? strnlen(buffer, tamano) : tamano;
    if (usado >= tamano) {
        return 1;
    }
    char linea[kTamLineaPropiedadIA] = {};
    const int formateado = FormatearLinea(linea);
    const size_t largo = std::strlen(linea);
    // One byte is kept for the terminator. With 10 bytes holding "abc" there are 7 left: a line of
    // 6 characters goes in whole, one of 7 is cut to 6 and the result is 1.
    const size_t copiado = largo < tamano - usado ? largo : tamano - usado - 1;
    std::memcpy(buffer + usado, linea, copiado);
    buffer[usado + copiado] = '\0';
    // The line can be cut in two places, by the caller's buffer or earlier by
    // kTamLineaPropiedadIA, and either one gives 1.
    return copiado == largo && formateado >= 0 && formateado < kTamLineaPropiedadIA ? 0 : 1;
}

int CPropiedadIA::FormatearLinea(char* linea) const {
    return std::snprintf(linea, kTamLineaPropiedadIA, "%s\n", texto ? texto : "");
}

int CPropiedadIA::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    const int resultado = SerializarEnBloque(archivo, contexto, [&](int* paso) {
        SerializarTexto(archivo, contexto, paso, &texto);
    });
    // Init does not run on a load, so the flag is set here, once the closing block step has
    // succeeded.
    if (resultado == 0 && !archivo->Escribiendo()) {
        inicializado = 1;
    }
    return resultado;
}

// --- a name ---

CPropiedadIANombre::~CPropiedadIANombre() { CPropiedadIANombre::End(); }

void CPropiedadIANombre::Init(const char* linea, const char* parametros) {
    IniciarNombre(linea, parametros);
}

const char* CPropiedadIANombre::IniciarNombre(const char* linea, const char* parametros) {
    if (!CopiarLinea(linea)) {
        return nullptr;
    }
    const char* inicio = SaltarSeparadores(parametros ? parametros : "");
    const char* fin = FinDeToken(inicio);
    // The property keeps its line but stays invalid, because CopiarLinea cleared the flag through
    // End.
    if (fin == inicio) {
        return nullptr;
    }
    nombre = CopiarTexto(inicio, size_t(fin - inicio));
    inicializado = nombre ? 1 : 0;
    // The result points into parametros, not into the copy, so the name and value kind can read on
    // from there.
    return nombre ? fin : nullptr;
}

void CPropiedadIANombre::End() {
    // Nulling the pointer keeps a second End, such as the destructor's, from freeing the same
    // block twice.
    Liberar(nombre);
    nombre = nullptr;
    CPropiedadIA::End();
}

int CPropiedadIANombre::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The base's pair of block steps nests inside this one: block, block, line, block, name,
    // block. Saved data depends on that order.
    return SerializarEnBloque(archivo, contexto, [&](int* paso) {
        *paso = CPropiedadIA::Serializar(archivo, contexto);
        SerializarTexto(archivo, contexto, paso, &nombre);
    });
}

int CPropiedadIANombre::FormatearLinea(char* linea) const {
    // DarTipo picks the row, and the line is rebuilt from the parsed name: "GRUPO asalto norte" is
    // written as "GRUPO asalto".
    return std::snprintf(linea, kTamLineaPropiedadIA, "%s %s\n", kTipos[DarTipo()].palabra,
                         NombreEscrito());
}

// --- a name and a value ---

void CPropiedadIANombreValor::Init(const char* linea, const char* parametros) {
    // Reset first, so that a failed Init does not leave the value of an earlier line.
    valor = 0.0f;
    const char* resto = IniciarNombre(linea, parametros);
    if (!resto) {
        return;
    }
    valor = LeerNumero(resto);
    // A weight of 0 would make the property mean nothing.
    if (valor == 0.0f) {
        // Frees the name and the line too. "AI_ATACAR_TROPA puerta" has no number and ends here,
        // while a negative value is kept.
        End();
    }
}

int CPropiedadIANombreValor::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarEnBloque(archivo, contexto, [&](int* paso) {
        *paso = CPropiedadIA::Serializar(archivo, contexto);
        // The value is stored before the name. That is why the base Serializar is called above and
        // not the name kind's, which would store the name first.
        SerializarValor(archivo, paso, &valor);
        SerializarTexto(archivo, contexto, paso, &nombre);
    });
}

int CPropiedadIANombreValor::FormatearLinea(char* linea) const {
    char numero[kTamNumero];
    EscribirNumero(valor, numero);
    return std::snprintf(linea, kTamLineaPropiedadIA, "%s %s %s\n", kTipos[DarTipo()].palabra,
                         NombreEscrito(), numero);
}

// --- the farthest move ---

void CPropiedadIAMaxMovimiento::Init(const char* linea, const char* parametros) {
    // Only the line decides validity here, so a missing number still gives a valid property with
    // value 0.
    inicializado = CopiarLinea(linea) ? 1 : 0;
    valor = LeerNumero(parametros ? parametros : "");
}

int CPropiedadIAMaxMovimiento::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    return SerializarEnBloque(archivo, contexto, [&](int* paso) {
        *paso = CPropiedadIA::Serializar(archivo, contexto);
        SerializarValor(archivo, paso, &valor);
    });
}

int CPropiedadIAMaxMovimiento::FormatearLinea(char* linea) const {
    char numero[kTamNumero];
    EscribirNumero(valor, numero);
    return std::snprintf(linea, kTamLineaPropiedadIA, "%s %s\n",
                         kTipos[PROPIEDAD_AI_MAX_MOVIMIENTO].palabra, numero);
}

// --- factories ---

int32_t DarTipoPropiedadIA(const char* linea) {
    if (!linea) {
        return -1;
    }
    // No keyword is the start of another, so the order does not affect the result. A longer
    // keyword that began with an existing one would have to be tried first, yet a row's place is
    // also its type number.
    for (int32_t tipo = 0; tipo < kNumTiposPropiedadIA; tipo++) {
        const char* clave = kTipos[tipo].clave;
        if (std::strncmp(linea, clave, std::strlen(clave)) == 0) {
            return tipo;
        }
    }
    return -1;
}

const char* DarNombreTipoPropiedadIA(int32_t tipo) {
    return tipo >= 0 && tipo < kNumTiposPropiedadIA ? kTipos[tipo].nombre : "DESCONOCIDO";
}

CPropiedadIA* CrearPropiedadIA(const char* linea) {
    const int32_t tipo = DarTipoPropiedadIA(linea);
    // Type -1 gives null, so the return below comes before kTipos is indexed or a null linea is
    // used.
    CPropiedadIA* propiedad = CrearPropiedadIAPorTipo(tipo);
    if (!propiedad) {
        return nullptr;
    }
    // For "AI_ATACAR_TROPA puerta 2.5" the keyword takes 15 characters and the parameters are "
    // puerta 2.5", which give the name "puerta" and the value 2.5.
    propiedad->Init(linea, linea + std::strlen(kTipos[tipo].clave));
    if (!propiedad->EsValida()) {
        delete propiedad;
        return nullptr;
    }
    return propiedad;
}

CPropiedadIA* CrearPropiedadIAPorTipo(int32_t tipo) {
    // The object comes back empty and invalid, and the caller owns it. A new type needs a case
    // here as well as its row in kTipos.
    switch (tipo) {
    case PROPIEDAD_AI_PROTEGER_TROPA: return new (std::nothrow) CPropiedadIAProtegerTropa;
    case PROPIEDAD_AI_PROTEGER_GRUPO: return new (std::nothrow) CPropiedadIAProtegerGrupo;
    case PROPIEDAD_GRUPO: return new (std::nothrow) CPropiedadIAGrupo;
    case PROPIEDAD_AI_MAX_MOVIMIENTO: return new (std::nothrow) CPropiedadIAMaxMovimiento;
    case PROPIEDAD_AI_ATACAR_TROPA: return new (std::nothrow) CPropiedadIAAtacarTropa;
    case PROPIEDAD_AI_ATACAR_GRUPO: return new (std::nothrow) CPropiedadIAAtacarGrupo;
    case PROPIEDAD_AI_SHARE_VISION: return new (std::nothrow) CPropiedadIAShareVision;
    case PROPIEDAD_PRIV_VIGIA: return new (std::nothrow) CPropiedadIAPrivVigia;
    default: return nullptr;
    }
}
