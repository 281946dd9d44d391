#pragma once
// The archive that every save and load goes through. One method per class serves both
// directions: it calls the archive's typed operations on its fields in a fixed order, and each
// operation writes the field when the archive writes and overwrites it when the archive reads.
//
//     int TTropa::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
//         int resultado = SaltarBloqueArchivo(archivo);
//         archivo->SerializarEntero(&vida);
//         archivo->SerializarTexto(nombre, sizeof nombre);
//         SerializarReferencia(archivo, contexto, &resultado, &objetivo, &tropas);
//         return resultado;
//     }
//
// CArchivoFichero writes the values little-endian with nothing between them: no tags, no
// padding. Its typed operations return 0, or 1 when the file is missing, a read or write falls
// short or a value does not fit its stored form.
#include <cstdint>
#include <initializer_list>
#include <new>

#include "base/Lista.h"
#include "base/VectorDinamico.h"

class CFichero;
class CContextoSerializacion;
struct TVector2D;
struct TVector3;

// Node values of the list operations: two or three 32-bit values, or one.
struct TParEnteros {
    int32_t a;
    int32_t b;
};
struct TTernaEnteros {
    int32_t a;
    int32_t b;
    int32_t c;
};
using TEntero32 = int32_t;

// The version mark of save files.
constexpr char kMarcaArchivo[] = "05012003";
// The format version of saved games. They carry the interface block from version 10 on, the
// preview's record and the camera's end-of-flight flag from 11 on, the meadows' standing
// grass from 12 on, and the running tactics of the explorers' mission strategy from 13 on.
constexpr int32_t kVersionPartida = 13;
// Room the mark is read back into (it is not compared).
constexpr int kTamMarcaLeida = 20;
// A text is stored after its length + 1 in one byte (a wide text in 16 bits).
constexpr int kLongitudMaximaTexto = 254;
constexpr int kLongitudMaximaTextoAncho = 0xFFFE;

class CArchivo {
public:
    virtual ~CArchivo() = default;

    virtual int Abrir() {
        abierto = true;
        return 0;
    }
    virtual void Cerrar() { abierto = false; }
    virtual int64_t DarPosicion() = 0;

    // 16 bits: the low half of the int; reading sign-extends.
    [[nodiscard]] virtual int SerializarEntero16(int* valor) = 0;
    // 4 raw bytes.
    [[nodiscard]] virtual int SerializarEntero32(void* valor) = 0;
    // One byte; reading takes any non-zero byte for true.
    [[nodiscard]] virtual int SerializarBool(bool* valor) = 0;
    [[nodiscard]] virtual int SerializarByte(char* valor) = 0;
    // One byte: the low 8 bits; reading zero-extends.
    [[nodiscard]] virtual int SerializarByteEntero(int* valor) = 0;
    // 16 bits: the low half of the int; reading zero-extends.
    [[nodiscard]] virtual int SerializarWord(int* valor) = 0;
    [[nodiscard]] virtual int SerializarEntero(int* valor) = 0;
    [[nodiscard]] virtual int SerializarFloat(float* valor) = 0;
    // Length + 1 in one byte, then the characters and the terminator. Writing refuses a text of
    // more than kLongitudMaximaTexto characters (nothing is written). Reading into a smaller
    // buffer keeps what fits, terminated, and skips the rest.
    [[nodiscard]] virtual int SerializarTexto(char* texto, int tamano) = 0;
    // The same with a 16-bit length and 16-bit characters; the size is in characters.
    [[nodiscard]] virtual int SerializarTextoAncho(char16_t* texto, int tamano) = 0;
    // Two (three) 32-bit values.
    [[nodiscard]] virtual int SerializarVector2(void* valores) = 0;
    [[nodiscard]] virtual int SerializarVector3(void* valores) = 0;
    [[nodiscard]] virtual int SerializarPar(void* valores) = 0;
    // Write in either direction; for fields that are only ever saved.
    [[nodiscard]] virtual int EscribirTexto(const char* texto) = 0;
    [[nodiscard]] virtual int EscribirTextoAncho(const char16_t* texto) = 0;
    // The text kMarcaArchivo; reading takes any text and does not compare it.
    [[nodiscard]] virtual int SerializarMarca() = 0;
    // A 32-bit count, then the values of each node. Reading empties the list and rebuilds it.
    // A missing list is saved as empty and reported (1).
    [[nodiscard]] virtual int SerializarListaTernas(CLista<TTernaEnteros>* lista) = 0;
    [[nodiscard]] virtual int SerializarListaPares(CLista<TParEnteros>* lista) = 0;
    [[nodiscard]] virtual int SerializarListaEnteros(CLista<TEntero32>* lista) = 0;
    // Raw bytes, written in either direction.
    [[nodiscard]] virtual int EscribirBytes(const void* datos, int tamElemento, int cuenta) = 0;
    [[nodiscard]] virtual int SerializarBytes(void* datos, int tamElemento, int cuenta) = 0;
    // Moves forward by that many bytes (either direction).
    [[nodiscard]] virtual int Saltar(int bytes) = 0;
    // Bytes left to read; -1 when unknown. Counts read from the file are checked against it.
    virtual int64_t DarBytesRestantes() = 0;

    bool Escribiendo() const { return escribiendo; }
    void PonerEscribiendo(bool valor) { escribiendo = valor; }
    // Set by the owner when the stream carries block sizes that SaltarBloqueArchivo skips.
    bool SaltaBloques() const { return saltarBloques; }
    void PonerSaltarBloques(bool valor) { saltarBloques = valor; }
    bool EstaAbierto() const { return abierto; }
    // The saved-game format version of the stream: the owner sets the one a file's header
    // names, and the savers pass the fields of that version, so that older files still load.
    int32_t DarVersion() const { return version; }
    void PonerVersion(int32_t valor) { version = valor; }

protected:
    bool escribiendo = false;
    bool saltarBloques = false;
    bool abierto = false;
    int32_t version = kVersionPartida;
};

class CArchivoFichero : public CArchivo {
public:
    CArchivoFichero() = default;
    ~CArchivoFichero() override;
    CArchivoFichero(const CArchivoFichero&) = delete;
    CArchivoFichero& operator=(const CArchivoFichero&) = delete;

    // Open, without a file yet (the owner sets it) and without flushing.
    int Abrir() override;
    // Closes and frees the file.
    void Cerrar() override;
    int64_t DarPosicion() override;

    [[nodiscard]] int SerializarEntero16(int* valor) override;
    [[nodiscard]] int SerializarEntero32(void* valor) override;
    [[nodiscard]] int SerializarBool(bool* valor) override;
    [[nodiscard]] int SerializarByte(char* valor) override;
    [[nodiscard]] int SerializarByteEntero(int* valor) override;
    [[nodiscard]] int SerializarWord(int* valor) override;
    [[nodiscard]] int SerializarEntero(int* valor) override;
    [[nodiscard]] int SerializarFloat(float* valor) override;
    [[nodiscard]] int SerializarTexto(char* texto, int tamano) override;
    [[nodiscard]] int SerializarTextoAncho(char16_t* texto, int tamano) override;
    [[nodiscard]] int SerializarVector2(void* valores) override;
    [[nodiscard]] int SerializarVector3(void* valores) override;
    [[nodiscard]] int SerializarPar(void* valores) override;
    [[nodiscard]] int EscribirTexto(const char* texto) override;
    [[nodiscard]] int EscribirTextoAncho(const char16_t* texto) override;
    [[nodiscard]] int SerializarMarca() override;
    [[nodiscard]] int SerializarListaTernas(CLista<TTernaEnteros>* lista) override;
    [[nodiscard]] int SerializarListaPares(CLista<TParEnteros>* lista) override;
    [[nodiscard]] int SerializarListaEnteros(CLista<TEntero32>* lista) override;
    [[nodiscard]] int EscribirBytes(const void* datos, int tamElemento, int cuenta) override;
    [[nodiscard]] int SerializarBytes(void* datos, int tamElemento, int cuenta) override;
    [[nodiscard]] int Saltar(int bytes) override;
    int64_t DarBytesRestantes() override;

    // The file written or read, which the archive then owns.
    void PonerFichero(CFichero* nuevo) { fichero = nuevo; }
    CFichero* DarFichero() const { return fichero; }
    // Hands every write to the system at once (16-bit values and lists always are).
    void PonerVaciarSiempre(bool valor) { vaciarSiempre = valor; }

private:
    int Escribir(const void* datos, int64_t bytes);
    int Leer(void* datos, int64_t bytes);
    int Pasar(void* datos, int64_t bytes);
    // Hands the buffered bytes to the system; 1 when there is no file or the system refuses them.
    [[nodiscard]] int Vaciar();
    // The value stored as TDisco, converted to and from the caller's type.
    template <class TDisco, class TMemoria>
    int PasarComo(TMemoria* valor);
    template <class TLongitud, class TUnidad>
    [[nodiscard]] int EscribirTextoComo(const TUnidad* texto, int64_t longitudMaxima);
    template <class TLongitud, class TUnidad>
    int PasarTexto(TUnidad* texto, int tamano, int64_t longitudMaxima);
    template <class T>
    int PasarLista(CLista<T>* lista);

    CFichero* fichero = nullptr;
    bool vaciarSiempre = false;
};

// The step between groups of fields: when reading with the skip flag set, reads a 32-bit byte
// count and skips that many bytes; otherwise nothing (and it writes nothing). 0, or 1 for a
// missing archive, a count that is negative or reaches past the end, or a failed read.
[[nodiscard]] int SaltarBloqueArchivo(CArchivo* archivo);

// True when a count read from the archive is not negative and count items of at least
// bytesPorElemento bytes each can still be in it.
bool CuentaLegible(CArchivo* archivo, int32_t cuenta, int64_t bytesPorElemento);

// Helpers that continue a sequence: they do nothing once *resultado holds an error, and leave
// their own error (1) in it.
void SerializarSiOk(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                    uint8_t* valor);
void SerializarSiOk32(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                      void* valor);
void SerializarSiOk64(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                      void* valor);

// A float that places, aims or measures something (a point, a destination, a distance, an angle,
// a speed), stored as SerializarFloat stores it. Reading refuses a value that is not finite: it
// becomes 0 and the answer is 1, so a damaged save fails where the value enters and never feeds
// the simulation a NaN or an infinity.
[[nodiscard]] int SerializarFinito(CArchivo* archivo, float* valor);
// The same for the coordinates of a point in order: x and z, or x, y and z.
[[nodiscard]] int SerializarPunto(CArchivo* archivo, TVector2D* punto);
[[nodiscard]] int SerializarPunto(CArchivo* archivo, TVector3* punto);
// Continues a sequence as SerializarSiOk32 does, each field through SerializarFinito.
void SerializarFinitosSiOk(CArchivo* archivo, int* resultado, std::initializer_list<float*> campos);

// Runs the object's own save/load method: int T::Serializar(CArchivo*, CContextoSerializacion*).
template <class T>
void SerializarObjetoSiOk(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                          T* objeto) {
    if (*resultado == 0) {
        *resultado = objeto ? objeto->Serializar(archivo, contexto) : 1;
    }
}

// A pointer to an item of the reference list, as a presence bool and the 0-based position of the
// first node holding it. A pointer the list does not hold is stored as absent and is an error;
// reading a position the list lacks, or one holding null, is an error.
template <class T>
void SerializarReferencia(CArchivo* archivo, CContextoSerializacion*, int* resultado,
                          T** puntero, CLista<T*>* referencias) {
    if (*resultado != 0) {
        return;
    }
    bool presente = false;
    int32_t posicion = 0;
    if (archivo->Escribiendo() && *puntero) {
        const TNodoLista<T*>* nodo = referencias ? referencias->DarCabeza() : nullptr;
        for (; nodo && nodo->elemento != *puntero; nodo = nodo->siguiente) {
            posicion++;
        }
        presente = nodo != nullptr;
        *resultado = presente ? 0 : 1;
    }
    if (archivo->SerializarBool(&presente) != 0) {
        *resultado = 1;
        return;
    }
    if (!presente) {
        if (!archivo->Escribiendo()) *puntero = nullptr;
        return;
    }
    if (archivo->SerializarEntero32(&posicion) != 0) {
        *resultado = 1;
        return;
    }
    if (!archivo->Escribiendo()) {
        const TNodoLista<T*>* nodo = referencias && posicion >= 0 ? referencias->DarCabeza()
                                                                  : nullptr;
        for (int32_t i = 0; nodo && i < posicion; ++i) {
            nodo = nodo->siguiente;
        }
        *puntero = nodo ? nodo->elemento : nullptr;
        *resultado = *puntero ? 0 : 1;
    }
}

// The count of a sequence: written from cuenta, or read into it and checked (each item takes at
// least one byte). False, with the error (1) left in *resultado, when it cannot go on.
[[nodiscard]] bool SerializarCuenta(CArchivo* archivo, int* resultado, int32_t* cuenta);

// A list of pointers into the reference list: a count, then one reference per node. Reading
// empties the list first; null references come back as null nodes.
template <class T>
void SerializarListaReferencias(CArchivo* archivo, CContextoSerializacion* contexto,
                                int* resultado, CLista<T*>* lista, CLista<T*>* referencias) {
    if (*resultado != 0) {
        return;
    }
    if (!lista) {
        *resultado = 1;
        return;
    }
    if (!archivo->Escribiendo()) {
        lista->Init();
        if (!referencias) {
            *resultado = 1;
            return;
        }
    }
    int32_t cuenta = lista->DarNumElementos();
    if (!SerializarCuenta(archivo, resultado, &cuenta)) {
        return;
    }
    if (archivo->Escribiendo()) {
        for (TNodoLista<T*>* nodo = lista->DarCabeza(); nodo && *resultado == 0;
             nodo = nodo->siguiente) {
            SerializarReferencia(archivo, contexto, resultado, &nodo->elemento, referencias);
        }
        return;
    }
    for (int32_t i = 0; i < cuenta && *resultado == 0; ++i) {
        T* puntero = nullptr;
        SerializarReferencia(archivo, contexto, resultado, &puntero, referencias);
        if (*resultado == 0 && !lista->Anyadir(puntero)) *resultado = 1;
    }
}

// Starts a sequence over a growable array: false when an error is pending, or the array is
// missing or cannot be re-created (error 1); reading re-creates it (capacity 32, step 32).
template <class T>
bool EmpezarVector(CArchivo* archivo, int* resultado, CVectorDinamico<T*>* vector) {
    if (*resultado != 0) {
        return false;
    }
    if (!vector) {
        *resultado = 1;
        return false;
    }
    if (!archivo->Escribiendo() && vector->Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        *resultado = 1;
        return false;
    }
    return true;
}

// The same for a growable array; reading re-creates it (capacity 32, step 32).
template <class T>
void SerializarVectorReferencias(CArchivo* archivo, CContextoSerializacion* contexto,
                                 int* resultado, CVectorDinamico<T*>* vector,
                                 CLista<T*>* referencias) {
    if (!EmpezarVector(archivo, resultado, vector)) {
        return;
    }
    if (!archivo->Escribiendo() && !referencias) {
        *resultado = 1;
        return;
    }
    int32_t cuenta = vector->DarNumElementos();
    if (!SerializarCuenta(archivo, resultado, &cuenta)) {
        return;
    }
    for (int32_t i = 0; i < cuenta && *resultado == 0; ++i) {
        T* puntero = archivo->Escribiendo() ? (*vector)[i] : nullptr;
        SerializarReferencia(archivo, contexto, resultado, &puntero, referencias);
        if (*resultado == 0 && !archivo->Escribiendo() && vector->Insertar(puntero, i) != 0) {
            *resultado = 1;
        }
    }
}

// A growable array of owned objects: a count, then per element a presence bool and its own
// save/load data. Reading re-creates the array (capacity 32, step 32), creates each present
// element with new, loads it and appends it (the owner deletes them); absent ones are left out.
template <class T>
void SerializarVectorObjetos(CArchivo* archivo, CContextoSerializacion* contexto,
                             int* resultado, CVectorDinamico<T*>* vector) {
    if (!EmpezarVector(archivo, resultado, vector)) {
        return;
    }
    int32_t cuenta = vector->DarNumElementos();
    if (!SerializarCuenta(archivo, resultado, &cuenta)) {
        return;
    }
    for (int32_t i = 0; i < cuenta && *resultado == 0; ++i) {
        T* objeto = archivo->Escribiendo() ? (*vector)[i] : nullptr;
        bool presente = objeto != nullptr;
        if (archivo->SerializarBool(&presente) != 0) {
            *resultado = 1;
        } else if (presente && !archivo->Escribiendo()) {
            objeto = new (std::nothrow) T();
            if (!objeto || vector->Insertar(objeto, -1) != 0) {
                delete objeto;
                *resultado = 1;
            }
        }
        if (presente) {
            SerializarObjetoSiOk(archivo, contexto, resultado, objeto);
        }
    }
}

// Save-game records that other modules keep, each framed as one block: a block step
// (SaltarBloqueArchivo), then its fields in order. Each routine returns 1 without an archive or a
// record, else the first non-zero result of its steps.

// Room of the texts of these records: at most kLongitudMaximaTexto characters are stored.
constexpr int kTamTextoRegistro = 256;

// A pair of values (the in-game interface keeps one): int32, int32.
[[nodiscard]] int SerializarPar(TParEnteros* par, CArchivo* archivo,
                                CContextoSerializacion* contexto);

// A control order: int32; 8 bytes; five int32; two bytes; int32; text.
struct TOrdenControl {
    int32_t codigo = 0;
    uint8_t datos[8] = {};
    int32_t valores[5] = {};
    uint8_t marcas[2] = {};
    int32_t valor = 0;
    char texto[kTamTextoRegistro] = {};
};
[[nodiscard]] int SerializarOrdenControl(TOrdenControl* orden, CArchivo* archivo,
                                         CContextoSerializacion* contexto);

// A diplomacy record: text; a count and that many int32; a nested diplomacy entry; int32; byte.
// The entry is saved by its own routine, found by its type:
// int SerializarEntradaDiplomacia(TEntrada*, CArchivo*, CContextoSerializacion*).
template <class TEntrada>
struct TRegistroDiplomacia {
    char nombre[kTamTextoRegistro] = {};
    CLista<TEntero32> valores;
    TEntrada entrada{};
    int32_t valor = 0;
    uint8_t marca = 0;
};

template <class TEntrada>
[[nodiscard]] int SerializarRegistroDiplomacia(TRegistroDiplomacia<TEntrada>* registro,
                                               CArchivo* archivo,
                                               CContextoSerializacion* contexto) {
    if (!archivo || !registro) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = archivo->SerializarTexto(registro->nombre, sizeof registro->nombre);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarListaEnteros(&registro->valores);
    }
    if (resultado == 0) {
        resultado = SerializarEntradaDiplomacia(&registro->entrada, archivo, contexto);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarEntero32(&registro->valor);
    }
    return resultado != 0 ? resultado : archivo->SerializarBytes(&registro->marca, 1, 1);
}
