#pragma once
// What the readers of the definition records share: texts, symbolic names and flags read from
// the current record, the warnings they show, the life of the records, and the guard that
// bounds the nesting of included files.
#include <cstdint>
#include <iterator>
#include <new>

#include "base/Lista.h"
#include "base/VectorDinamico.h"
#include "base/Texto.h"
#include "base/GestorMemoria.h"
#include "base/LectorDatos.h"

// Length of the text fields of the records.
constexpr int kLongitudTextoDefinicion = 256;
// Included files nest at most this deep; deeper (a file that includes itself) is an error.
constexpr int kMaxProfundidadInclude = 16;

// A new record with every field zeroed (or at its initialiser), from the memory manager; null
// when out of memory.
template <class T>
T* CrearDefinicion() {
    void* memoria = Reservar(sizeof(T));
    return memoria ? new (memoria) T{} : nullptr;
}

// Destroys and frees a record of CrearDefinicion; null is ignored.
template <class T>
void DestruirDefinicion(T* definicion) {
    if (definicion) {
        definicion->~T();
        Liberar(definicion);
    }
}

// Frees every record of a list with its own release, removing each node as it goes.
template <class T, class F>
void LiberarLista(CLista<T*>& lista, F liberar) {
    while (auto* nodo = lista.DarCabeza()) {
        liberar(nodo->elemento);
        lista.QuitarNodo(nodo);
    }
}

// Frees every record of a vector with its own release, then the vector's storage.
template <class T, class F>
void LiberarVector(CVectorDinamico<T*>& vector, F liberar) {
    for (int i = 0; i < vector.DarNumElementos(); i++) {
        liberar(vector[i]);
    }
    vector.End();
}

// Makes a record, reads it with its Leer and appends it to the list; a record that fails or
// cannot be listed is freed with the release. Returns 0, or the failure.
template <class T, class FLiberar>
[[nodiscard]] int LeerDefinicionEnLista(CLectorDatos* lector, CLista<T*>* lista, FLiberar liberar) {
    T* definicion = CrearDefinicion<T>();
    if (!definicion) {
        return 1;
    }
    int estado = definicion->Leer(lector);
    if (estado == 0 && !lista->Anyadir(definicion)) {
        estado = 1;
    }
    if (estado != 0) {
        liberar(definicion);
    }
    return estado;
}

// Makes a record, reads it with leer(record) and appends it to the vector even when the reading
// failed (the owner frees it with the rest); one that cannot be appended is freed with the
// release. Returns the reading's status, or 1 when out of memory.
template <class T, class FLeer, class FLiberar>
[[nodiscard]] int LeerEnVector(CVectorDinamico<T*>& vector, FLeer leer, FLiberar liberar) {
    T* registro = CrearDefinicion<T>();
    if (!registro) {
        return 1;
    }
    const int estado = leer(registro);
    if (vector.Insertar(registro, -1) != 0) {
        liberar(registro);
        return 1;
    }
    return estado;
}

// The first record of a list that passes the test, with the list's walk counter raised while it
// is walked; null when none.
template <class T, class F>
T* BuscarEnLista(CLista<T*>& lista, F cumple) {
    for (CIteradorLista<T*> it(&lista); !it.Terminado(); it.Siguiente()) {
        if (cumple(it.DarElemento())) {
            return it.DarElemento();
        }
    }
    return nullptr;
}

// The entry of a table of fields (each with its keyword id) for the id; null when none.
template <class Campo, int N>
const Campo* BuscarCampo(const Campo (&tabla)[N], int32_t id) {
    for (const Campo& campo : tabla) {
        if (campo.id == id) {
            return &campo;
        }
    }
    return nullptr;
}

// Times of the data files become logic ticks of this many a second.
constexpr int32_t kTicksPorSegundo = 15;
// Whole seconds of a data file in logic ticks (the 32-bit product, wrapping).
int32_t SegundosATicks(int32_t segundos);
// Milliseconds of a data file in logic ticks, truncated.
int32_t MilisegundosATicks(int32_t milisegundos);

// Copies a text into a record's text field, cut to fit.
void CopiarTexto(char (&destino)[kLongitudTextoDefinicion], const char* origen);

// A copy of the text from the memory manager, for the records that own their texts; null when
// out of memory.
char* DuplicarTexto(const char* texto);

// Reads the next value token into a text field (empty when none is left). Returns whether a
// token was read.
bool LeerTexto(CLectorDatos* lector, char (&texto)[kLongitudTextoDefinicion]);

// Reads the file name of an *INCLUDE. False when there is none, or when it is absolute: a data
// file only names files under the data root (that one is refused with a warning).
[[nodiscard]] bool LeerNombreInclude(CLectorDatos* lector,
                                     char (&fichero)[kLongitudTextoDefinicion]);

// Reads a yes/no word: true when it is "SI" without regard to case.
bool LeerSi(CLectorDatos* lector);

// The warning box of a data error (caption "Error"): the format gets the offending text. Both
// are Windows-1252, like the data files the text comes from.
void AvisarDefinicion(const char* formato, const char* texto);

// Reads a symbolic name and stores its value; an unknown name stores -1 and shows the warning
// (formatted with the name). Returns whether the name was known.
bool LeerSimbolo(CLectorDatos* lector, const TValorNombre* tabla, int num, const char* aviso,
                 int32_t* valor);
template <int N>
bool LeerSimbolo(CLectorDatos* lector, const TValorNombre (&tabla)[N], const char* aviso,
                 int32_t* valor) {
    return LeerSimbolo(lector, tabla, N, aviso, valor);
}

// Reads a flag name and ORs its value into the flags; an unknown name adds nothing and shows the
// warning. Returns whether the name was known.
bool LeerFlag(CLectorDatos* lector, const TValorNombre* tabla, int num, const char* aviso,
              uint32_t* flags);
template <int N>
bool LeerFlag(CLectorDatos* lector, const TValorNombre (&tabla)[N], const char* aviso,
              uint32_t* flags) {
    return LeerFlag(lector, tabla, N, aviso, flags);
}

// Registers a whole keyword table with a reader.
template <int N>
void RegistrarClaves(CLectorDatos* lector, const TPalabraClave (&tabla)[N]) {
    lector->RegistrarPalabrasClave(tabla, N);
}

// Reads the block that follows in the parent with its own keyword table: each keyword read goes
// to leer(id, bloque), and a non-zero result of it ends the block. What is left of the block is
// skipped, so the parent goes on after it. Returns the block's open status or that result.
template <int N, class F>
[[nodiscard]] int LeerBloque(CLectorDatos* padre, const TPalabraClave (&tabla)[N], F leer) {
    CLectorDatos bloque;
    int estado = bloque.AbrirBloque(padre);
    RegistrarClaves(&bloque, tabla);
    int32_t id;
    while (estado == 0 && bloque.SiguientePalabraClave(&id)) {
        estado = leer(id, &bloque);
    }
    bloque.Cerrar(true);
    return estado;
}

// Opens a data file (unknown keywords not reported), registers the table and hands every known
// keyword to leer(id, lector), until the file ends or, with pararAlFallar, until leer fails.
// Returns the open's status, or the status of the last keyword read; 1 for a file without a known
// keyword, which defines nothing (a file of another kind, or one the reader cannot make out).
template <int N, class F>
[[nodiscard]] int LeerFicheroDatos(const char* fichero, const TPalabraClave (&tabla)[N],
                                   bool pararAlFallar, F leer) {
    CLectorDatos lector;
    int estado = lector.Abrir(fichero, false);
    if (estado != 0) {
        return estado;
    }
    RegistrarClaves(&lector, tabla);
    bool definido = false;
    int32_t id;
    while (!(pararAlFallar && estado != 0) && lector.SiguientePalabraClave(&id)) {
        if (id != kIdPalabraDesconocida) {
            estado = leer(id, &lector);
            definido = true;
        }
    }
    lector.Cerrar(true);
    return definido ? estado : 1;
}

// Counts the files being read inside one another while it lives. A file that would nest deeper
// than kMaxProfundidadInclude is refused with a warning that names it.
class CGuardaInclude {
public:
    explicit CGuardaInclude(const char* fichero);
    ~CGuardaInclude();
    CGuardaInclude(const CGuardaInclude&) = delete;
    CGuardaInclude& operator=(const CGuardaInclude&) = delete;

    bool Permitido() const { return permitido; }

private:
    bool permitido;
};
