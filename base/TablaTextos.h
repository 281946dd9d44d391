#pragma once
// The localized text tables: every text the user sees is looked up by a key ("LTEXT_...") in the
// ".dat" files of a folder ("Textos\"), read at start. A key that no table holds is shown as its
// own text, so a missing translation is visible but never fatal.
//
// Each file is UTF-16 little-endian and starts with the byte-order mark (else it is ignored):
//
//     // line comment           /* block comment */
//     LTEXT_SALIR = "Salir"
//     LTEXT_AVISO "Primera linea\nsegunda con \"comillas\""
//
// A key is a run of letters, digits and underscores; the character after it is consumed with it;
// anything up to the next double quote is ignored; a backslash escapes the next character (\a \b
// \n \t \v, any other character stands for itself). When a key occurs more than once, the first
// entry read wins. Keys are compared ignoring case.
#include <cstdint>

#include "base/PoolMemoria.h"
#include "base/TablaHash.h"
#include "base/VectorDinamico.h"

// Characters of a text that are kept; the rest of a longer text is skipped.
constexpr int kLongitudMaximaTextoLocalizado = 29999;
// Room of a key: longer keys are cut to kTamClaveTexto - 1 characters.
constexpr int kTamClaveTexto = 256;
// Room of the remembered folder name.
constexpr int kTamCarpetaTextos = 256;

struct TEntradaTexto {
    int32_t indice;    // position in the table
    char16_t* texto;   // null for an empty text
    char* clave;       // Windows-1252; null for an empty key
};

class CTablaTextos {
public:
    CTablaTextos() = default;
    ~CTablaTextos();
    CTablaTextos(const CTablaTextos&) = delete;
    CTablaTextos& operator=(const CTablaTextos&) = delete;

    // Unloads, then reads every "*.dat" of the folder (on disk and in the archives) in listing
    // order. Files that cannot be read are skipped. Returns 0; 1 (nothing loaded) when out of
    // memory or the folder cannot be listed (a name that climbs out of the data root).
    [[nodiscard]] int Cargar(const char* carpeta);
    // Cargar with the folder of the last load.
    [[nodiscard]] int Recargar();
    // Frees every table, text and missing-key copy.
    void Descargar();
    bool EstaCargada() const { return cargada; }
    // Appends the entries of one file. 1 when it cannot be opened or lacks the byte-order mark,
    // or the tables cannot be set up.
    [[nodiscard]] int CargarFichero(const char* nombre);

    // The key's text; an empty text for a null or empty key; for a key without a text, a copy
    // of the key itself, made once per key (exact case) and kept until the tables are unloaded.
    const char16_t* DarTexto(const char* clave);
    // The index of the first entry whose key equals the given one ignoring case; -1 when none.
    int BuscarIndice(const char* clave) const;
    // The text of BuscarIndice; null when none.
    const char16_t* DarTextoPorClave(const char* clave) const;
    // Null for an index outside the table.
    const char16_t* DarTextoPorIndice(int indice) const;
    const char* DarClave(int indice) const;
    int DarNumEntradas() const { return entradas.DarNumElementos(); }
    const char* DarCarpeta() const { return carpeta; }

private:
    // Sets up empty tables; 1 (nothing set up) when out of memory.
    [[nodiscard]] int Iniciar();
    void Anyadir(const char16_t* clave, const char16_t* texto);
    bool EntradaValida(int indice) const { return indice >= 0 && indice < DarNumEntradas(); }

    CVectorDinamico<TEntradaTexto> entradas;
    // Keys and texts of the entries.
    CPoolMemoria pool;
    // Copies of keys looked up and not found, by key, freed on unloading.
    CTablaHash<char16_t*> ausentes;
    // Upper-cased key to the index of its first entry: texts are looked up every frame.
    CTablaHash<int32_t> indices;
    char carpeta[kTamCarpetaTextos] = {};
    bool cargada = false;
};

// The program's tables.
CTablaTextos& DarTablaTextos();

[[nodiscard]] int CargarTextos(const char* carpeta);
[[nodiscard]] int RecargarTextos();
void DescargarTextos();
bool TextosCargados();
[[nodiscard]] int CargarFicheroTextos(const char* nombre);
const char16_t* DarTexto(const char* clave);
int BuscarIndiceTexto(const char* clave);
const char16_t* DarTextoPorClave(const char* clave);
const char16_t* DarTextoPorIndice(int indice);
const char* DarClaveTexto(int indice);
