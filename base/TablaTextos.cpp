/*
 * Loads keyed texts from a folder's files and looks them up by key or by position. Cargar empties
 * the tables and sends each file through CargarFichero, where a reader splits it into entries and
 * Anyadir copies them into the pool, appends them to entradas and indexes their upper-cased keys.
 * DarTexto falls back on ausentes, which keeps one copy of each key without a text. The free
 * functions at the end pass their calls to one shared table.
 */
#include "base/TablaTextos.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/Fichero.h"
#include "base/GestorMemoria.h"
#include "base/ListadoFicheros.h"
#include "base/OrdenBytes.h"
#include "base/Texto.h"

namespace {

// Blocks of the pool that keeps keys and texts.
constexpr int kTamBloqueTextos = 0x8000;
constexpr int kCubetasIndice = 4093;
constexpr int kCubetasAusentes = 211;
constexpr int kMarcaOrden = 0xFEFF;
constexpr int kFin = -1;
// 16-bit units read from the file at a time.
constexpr int kUnidadesLeidas = 2048;

bool EsCaracterClave(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_';
}

int Escapado(int c) {
    switch (c) {
    case 'a': case 'A': return 7;
    case 'b': case 'B': return 8;
    case 'n': case 'N': return 10;
    case 't': case 'T': return 9;
    case 'v': case 'V': return 11;
    default: return c;
    }
}

// The entries of one UTF-16 little-endian file.
class CLectorTextos {
public:
    explicit CLectorTextos(CFichero* fichero) : fichero(fichero) {
        texto = static_cast<char16_t*>(
            Reservar(sizeof(char16_t) * (kLongitudMaximaTextoLocalizado + 1)));
    }
    ~CLectorTextos() {
        Liberar(texto);
        CerrarFichero(fichero);
    }
    CLectorTextos(const CLectorTextos&) = delete;
    CLectorTextos& operator=(const CLectorTextos&) = delete;

    // Must be called once before LeerEntrada: it consumes the byte-order mark and makes sure the
    // text buffer exists. A null file reads as ended, so it gives false too.
    bool EmpiezaBien() { return texto && Leer() == kMarcaOrden; }
    // Reads the next complete entry; false at the end of the file.
    bool LeerEntrada() { return LeerClave() && LeerTexto(); }

    char16_t clave[kTamClaveTexto] = {};
    char16_t* texto = nullptr;

private:
    int Leer() {
        if (devuelto != kFin) {
            const int c = devuelto;
            devuelto = kFin;
            return c;
        }
        if (posicion >= numUnidades) {
            numUnidades = fichero ? int(fichero->Leer(bytes, 2, kUnidadesLeidas)) : 0;
            posicion = 0;
            if (numUnidades <= 0) {
                numUnidades = 0;
                return kFin;
            }
        }
        const uint8_t* unidad = bytes + 2 * posicion++;
        return ValorLE16(unidad);
    }

    void SaltarHasta(int final) {
        int c;
        do {
            c = Leer();
        } while (c != final && c != kFin);
    }

    void SaltarComentarioBloque() {
        for (int anterior = 0, c = Leer(); c != kFin; anterior = c, c = Leer()) {
            if (anterior == '*' && c == '/') return;
        }
    }

    // The first character of the key, past white space and comments; kFin at the end.
    int InicioClave() {
        for (;;) {
            int c = Leer();
            if (c != '/') {
                if (c == kFin || c > ' ') return c;
                continue;
            }
            c = Leer();
            if (c == '/') {
                SaltarHasta('\n');
            } else if (c == '*') {
                SaltarComentarioBloque();
            } else {
                // A lone slash is passed over.
                devuelto = c;
            }
        }
    }

    // The run of key characters; the character that ends it goes with it.
    bool LeerClave() {
        // Characters past the 255th are read but not stored, so the whole run is consumed. The
        // character that ends it is gone too, so the opening quote must not follow the key
        // directly. A start that is no key character gives an empty key.
        int c = InicioClave();
        int n = 0;
        for (; EsCaracterClave(c); c = Leer()) {
            if (n < kTamClaveTexto - 1) clave[n++] = char16_t(c);
        }
        clave[n] = 0;
        return c != kFin;
    }

    bool LeerTexto() {
        SaltarHasta('"');
        int n = 0;
        // The closing quote is tested before escapes are resolved, so \" is stored as a quote and
        // does not end the text. A backslash at the end of the file passes kFin through Escapado,
        // and the unfinished entry is dropped.
        for (int c = Leer(); c != '"'; c = Leer()) {
            if (c == '\\') c = Escapado(Leer());
            if (c == kFin) return false;
            if (n < kLongitudMaximaTextoLocalizado) texto[n++] = char16_t(c);
        }
        texto[n] = 0;
        return true;
    }

    CFichero* fichero;
    uint8_t bytes[2 * kUnidadesLeidas];
    int numUnidades = 0;
    int posicion = 0;
    int devuelto = kFin;
};

// The key as the index holds it; false when it is too long to be in the table.
bool ClaveIndice(const char* clave, char* salida) {
    // Stored keys have at most 255 characters, so a longer one cannot match. The test also keeps
    // strcpy within salida, which needs room for kTamClaveTexto characters.
    if (std::strlen(clave) >= size_t(kTamClaveTexto)) {
        return false;
    }
    std::strcpy(salida, clave);
    MayusculasEspanol(salida);
    return true;
}

}  // namespace

CTablaTextos::~CTablaTextos() {
    Descargar();
}

int CTablaTextos::Iniciar() {
    if (pool.Init(kTamBloqueTextos, true) != 0 ||
        entradas.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0 ||
        ausentes.Init(kCubetasAusentes) != 0 || indices.Init(kCubetasIndice) != 0) {
        Descargar();
        return 1;
    }
    cargada = true;
    return 0;
}

int CTablaTextos::Cargar(const char* nuevaCarpeta) {
    Descargar();
    if (Iniciar() != 0) {
        return 1;
    }
    std::snprintf(carpeta, sizeof carpeta, "%s", nuevaCarpeta ? nuevaCarpeta : "");
    char patron[kTamCarpetaTextos + sizeof "*.dat"];
    // The pattern is joined to the folder as it stands, so the name must bring its own separator:
    // "Textos\" gives "Textos\*.dat".
    std::snprintf(patron, sizeof patron, "%s*%s", carpeta, ".dat");
    CListaFicheros ficheros;
    if (BuscarFicheros(patron, ficheros) != 0) {
        return 1;
    }
    for (const TNodoLista<char*>* nodo = ficheros.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // A file that cannot be read is skipped: the others still load.
        static_cast<void>(CargarFichero(nodo->elemento));
    }
    LiberarListaFicheros(ficheros);
    return 0;
}

int CTablaTextos::Recargar() {
    // Cargar writes carpeta while reading its argument, so it must be given a copy and not the
    // member itself.
    char anterior[kTamCarpetaTextos];
    std::strcpy(anterior, carpeta);
    return Cargar(anterior);
}

void CTablaTextos::Descargar() {
    // ausentes frees its entries and keys but not the items, so the copies must go before the
    // table does. carpeta is kept, which lets Recargar work after an unload.
    for (int i = 0; i < ausentes.DarNumCubetas(); ++i) {
        for (auto* entrada = ausentes.DarCubeta(i); entrada; entrada = entrada->siguiente) {
            Liberar(entrada->elemento);
        }
    }
    ausentes.Liberar();
    entradas.End();
    indices.Liberar();
    pool.Liberar();
    cargada = false;
}

int CTablaTextos::CargarFichero(const char* nombre) {
    if (!cargada && Iniciar() != 0) {
        return 1;
    }
    CLectorTextos lector(AbrirFichero(nombre, FICHERO_LECTURA_BINARIA));
    if (!lector.EmpiezaBien()) {
        return 1;
    }
    while (lector.LeerEntrada()) {
        Anyadir(lector.clave, lector.texto);
    }
    return 0;
}

void CTablaTextos::Anyadir(const char16_t* clave, const char16_t* texto) {
    char estrecha[kTamClaveTexto];
    AEstrechoN(estrecha, clave, kTamClaveTexto);
    // The index is the count before the insertion, so the entry has to go in at the end for indice
    // to match its position.
    const TEntradaTexto entrada{DarNumEntradas(), pool.DuplicarTextoAncho(texto),
                                pool.DuplicarTexto(estrecha)};
    if (entradas.Insertar(entrada, -1) != 0 || !entrada.clave) {
        return;
    }
    // A key already there keeps its first entry: the index refuses the later one.
    char clavesIndice[kTamClaveTexto];
    if (ClaveIndice(entrada.clave, clavesIndice)) {
        // With LTEXT_SALIR at 0 and ltext_salir at 1, a lookup of either gives 0, while
        // DarTextoPorIndice(1) still gives the second text.
        static_cast<void>(indices.Insertar(clavesIndice, entrada.indice));
    }
}

int CTablaTextos::BuscarIndice(const char* clave) const {
    char claveIndice[kTamClaveTexto];
    int32_t indice = -1;
    if (!clave || !clave[0] || !ClaveIndice(clave, claveIndice) ||
        indices.Buscar(claveIndice, &indice) != 0) {
        return -1;
    }
    return indice;
}

const char16_t* CTablaTextos::DarTextoPorClave(const char* clave) const {
    return DarTextoPorIndice(BuscarIndice(clave));
}

const char16_t* CTablaTextos::DarTextoPorIndice(int indice) const {
    return EntradaValida(indice) ? entradas[indice].texto : nullptr;
}

const char* CTablaTextos::DarClave(int indice) const {
    return EntradaValida(indice) ? entradas[indice].clave : nullptr;
}

const char16_t* CTablaTextos::DarTexto(const char* clave) {
    static const char16_t vacio[] = u"";
    if (!clave || !clave[0]) {
        return vacio;
    }
    // An entry with an empty text holds null, so its key is treated like an absent one and shown
    // itself.
    if (const char16_t* texto = DarTextoPorClave(clave)) {
        return texto;
    }
    if (char16_t* copia = ausentes.BuscarElemento(clave)) {
        return copia;
    }
    const size_t unidades = std::strlen(clave) + 1;
    char16_t* copia = static_cast<char16_t*>(Reservar(sizeof(char16_t) * unidades));
    if (!copia) {
        return vacio;
    }
    AAncho(copia, clave, int(unidades));
    // Fails when the tables are not set up, so before a load the result is the empty text. The
    // copy belongs to ausentes only after a successful insertion.
    if (ausentes.Insertar(clave, copia) != 0) {
        Liberar(copia);
        return vacio;
    }
    return copia;
}

CTablaTextos& DarTablaTextos() {
    // Never destroyed: the program unloads the texts before it ends its memory manager.
    static CTablaTextos& tabla = *new CTablaTextos();
    return tabla;
}

int CargarTextos(const char* carpeta) {
    return DarTablaTextos().Cargar(carpeta);
}

// Texts and keys handed out earlier point into memory that is released here, so callers must fetch
// them again.
int RecargarTextos() {
    return DarTablaTextos().Recargar();
}

void DescargarTextos() {
    DarTablaTextos().Descargar();
}

bool TextosCargados() {
    return DarTablaTextos().EstaCargada();
}

// Adds to what is loaded, and keys already there win. A later reload reads only the folder, so
// entries of a file outside it are lost.
int CargarFicheroTextos(const char* nombre) {
    return DarTablaTextos().CargarFichero(nombre);
}

const char16_t* DarTexto(const char* clave) {
    return DarTablaTextos().DarTexto(clave);
}

int BuscarIndiceTexto(const char* clave) {
    return DarTablaTextos().BuscarIndice(clave);
}

const char16_t* DarTextoPorClave(const char* clave) {
    return DarTablaTextos().DarTextoPorClave(clave);
}

const char16_t* DarTextoPorIndice(int indice) {
    return DarTablaTextos().DarTextoPorIndice(indice);
}

// Gives the key in the case the file used, cut if too long, not the upper-cased form of the index.
const char* DarClaveTexto(int indice) {
    return DarTablaTextos().DarClave(indice);
}
