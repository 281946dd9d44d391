/*
 * Saves and loads binary fields through the same calls: the archive's direction decides whether
 * Pasar writes or reads, so one sequence of calls defines both sides of a format. Results are 0
 * for success and 1 for failure, and can therefore be joined with a bitwise or. Texts are preceded
 * by their length and lists by their count. The free functions at the end build on the abstract
 * CArchivo, check counts against the bytes left, and stop a chain of fields at its first failure.
 */
#include "base/Archivo.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

#include "base/Fichero.h"
#include "base/Vector2D.h"
#include "base/Vector3.h"

// Values go to and come from the file as the machine holds them: that is little-endian.
static_assert(std::endian::native == std::endian::little);

CArchivoFichero::~CArchivoFichero() {
    Cerrar();
}

// Opens no file itself: it drops the current one and resets the flush flag, so both have to be set
// after this call.
int CArchivoFichero::Abrir() {
    Cerrar();
    fichero = nullptr;
    vaciarSiempre = false;
    return CArchivo::Abrir();
}

void CArchivoFichero::Cerrar() {
    if (abierto) {
        CerrarFichero(fichero);
        // With the pointer cleared, later reads and writes report failure instead of reaching a
        // closed file.
        fichero = nullptr;
    }
    CArchivo::Cerrar();
}

int64_t CArchivoFichero::DarPosicion() {
    return fichero ? fichero->DarPosicion() : -1;
}

int64_t CArchivoFichero::DarBytesRestantes() {
    // A plain file has no position once a read ran past its end, but nothing is left then.
    if (!fichero || fichero->FinDeFichero()) {
        return 0;
    }
    const int64_t posicion = fichero->DarPosicion();
    const int64_t tamano = fichero->DarTamano();
    // -1 means that the amount left is unknown, which CuentaLegible accepts; a position past the
    // end counts as 0 left.
    return posicion < 0 || tamano < 0 ? -1 : std::max<int64_t>(tamano - posicion, 0);
}

int CArchivoFichero::Vaciar() {
    return fichero ? fichero->Vaciar() : 1;
}

int CArchivoFichero::Escribir(const void* datos, int64_t bytes) {
    if (!fichero || bytes < 0) {
        return 1;
    }
    // Writing zero bytes succeeds without touching datos, but still needs a file.
    const size_t escritos = bytes > 0 ? fichero->Escribir(datos, 1, size_t(bytes)) : 0;
    // A flush the system refuses (a full disk) loses the bytes as surely as a short write.
    const int vaciado = vaciarSiempre ? Vaciar() : 0;
    return int64_t(escritos) == bytes && vaciado == 0 ? 0 : 1;
}

// What a short read leaves out is zero, so a cut file never leaves stale values behind.
int CArchivoFichero::Leer(void* datos, int64_t bytes) {
    if (bytes < 0) {
        return 1;
    }
    const size_t leidos = fichero && bytes > 0 ? fichero->Leer(datos, 1, size_t(bytes)) : 0;
    if (int64_t(leidos) < bytes) {
        // If 3 of 8 bytes arrive, the last 5 become zero and the result is 1. Without a file the
        // whole buffer is zeroed.
        std::memset(static_cast<char*>(datos) + leidos, 0, size_t(bytes) - leidos);
    }
    return fichero && int64_t(leidos) == bytes ? 0 : 1;
}

int CArchivoFichero::Pasar(void* datos, int64_t bytes) {
    return escribiendo ? Escribir(datos, bytes) : Leer(datos, bytes);
}

// Passes a value through the type it has on disk, which fixes its width and sign: the bytes FF FF
// load as -1 through int16_t and as 65535 through uint16_t. Writing narrows silently, so 300
// stored as uint8_t becomes 44. After a failed read the value is still assigned, from the
// zero-filled disk form.
template <class TDisco, class TMemoria>
int CArchivoFichero::PasarComo(TMemoria* valor) {
    TDisco disco{};
    if (escribiendo) {
        disco = TDisco(*valor);
    }
    const int resultado = Pasar(&disco, sizeof disco);
    if (!escribiendo) {
        *valor = TMemoria(disco);
    }
    return resultado;
}

int CArchivoFichero::SerializarEntero16(int* valor) {
    const int resultado = PasarComo<int16_t>(valor);
    // Flushes after each write, whatever vaciarSiempre says, and a failed flush counts as a failed
    // write.
    return escribiendo ? resultado | Vaciar() : resultado;
}

int CArchivoFichero::SerializarEntero32(void* valor) {
    return Pasar(valor, 4);
}

int CArchivoFichero::SerializarBool(bool* valor) {
    return PasarComo<uint8_t>(valor);
}

int CArchivoFichero::SerializarByte(char* valor) {
    return Pasar(valor, 1);
}

int CArchivoFichero::SerializarByteEntero(int* valor) {
    return PasarComo<uint8_t>(valor);
}

int CArchivoFichero::SerializarWord(int* valor) {
    return PasarComo<uint16_t>(valor);
}

int CArchivoFichero::SerializarEntero(int* valor) {
    return PasarComo<int32_t>(valor);
}

int CArchivoFichero::SerializarFloat(float* valor) {
    return Pasar(valor, sizeof(float));
}

template <class TLongitud, class TUnidad>
int CArchivoFichero::EscribirTextoComo(const TUnidad* texto, int64_t longitudMaxima) {
    // A null text is stored as an empty one: length 1 and the terminator.
    const TUnidad vacio = 0;
    const TUnidad* fuente = texto ? texto : &vacio;
    const int64_t longitud = int64_t(std::char_traits<TUnidad>::length(fuente));
    if (longitud > longitudMaxima) {
        // The length would not fit its stored form and would corrupt every later field.
        return 1;
    }
    // The stored length includes the terminator, so "abc" is written as 4 followed by four units.
    // A one-byte length therefore has room for at most 254 characters.
    const TLongitud unidades = TLongitud(longitud + 1);
    if (Escribir(&unidades, sizeof unidades) != 0) {
        return 1;
    }
    return Escribir(fuente, int64_t(unidades) * int64_t(sizeof(TUnidad)));
}

// Reading keeps what fits and skips the rest, so the next field starts in the right place even
// when the buffer is small. With 10 units stored and room for 4, it reads 4, skips 6 and puts the
// terminator over the fourth, leaving 3 characters; the cut is not an error. A null buffer skips
// the whole text.
template <class TLongitud, class TUnidad>
int CArchivoFichero::PasarTexto(TUnidad* texto, int tamano, int64_t longitudMaxima) {
    if (escribiendo) {
        return EscribirTextoComo<TLongitud>(texto, longitudMaxima);
    }
    if (!texto) {
        tamano = 0;
    }
    TLongitud unidades = 0;
    int resultado = Leer(&unidades, sizeof unidades);
    // A stored text always holds at least its terminator.
    if (unidades == 0) {
        resultado = 1;
    }
    const int guardadas = std::min<int>(unidades, std::max(tamano, 0));
    resultado |= Leer(texto, int64_t(guardadas) * int64_t(sizeof(TUnidad)));
    resultado |= Saltar((int(unidades) - guardadas) * int(sizeof(TUnidad)));
    if (tamano > 0) {
        // Terminates even after a failed read or a stored length of 0, when the first unit is the
        // one cleared.
        texto[std::max(guardadas, 1) - 1] = 0;
    }
    return resultado;
}

int CArchivoFichero::SerializarTexto(char* texto, int tamano) {
    return PasarTexto<uint8_t>(texto, tamano, kLongitudMaximaTexto);
}

int CArchivoFichero::SerializarTextoAncho(char16_t* texto, int tamano) {
    return PasarTexto<uint16_t>(texto, tamano, kLongitudMaximaTextoAncho);
}

int CArchivoFichero::EscribirTexto(const char* texto) {
    return EscribirTextoComo<uint8_t>(texto, kLongitudMaximaTexto);
}

int CArchivoFichero::EscribirTextoAncho(const char16_t* texto) {
    return EscribirTextoComo<uint16_t>(texto, kLongitudMaximaTextoAncho);
}

int CArchivoFichero::SerializarMarca() {
    if (escribiendo) {
        return EscribirTexto(kMarcaArchivo);
    }
    char marca[kTamMarcaLeida];
    return SerializarTexto(marca, sizeof marca);
}

int CArchivoFichero::SerializarVector2(void* valores) {
    return Pasar(valores, 8);
}

int CArchivoFichero::SerializarVector3(void* valores) {
    return Pasar(valores, 12);
}

int CArchivoFichero::SerializarPar(void* valores) {
    return Pasar(valores, 8);
}

// Stores a 32-bit count and then the raw bytes of each element from head to tail, so sizeof(T) and
// the layout of T are part of the format. Reading replaces the list's content; if it fails midway,
// the elements already added stay in the list.
template <class T>
int CArchivoFichero::PasarLista(CLista<T>* lista) {
    int32_t cuenta = lista ? lista->DarNumElementos() : 0;
    if (escribiendo) {
        int resultado = Escribir(&cuenta, sizeof cuenta);
        for (const TNodoLista<T>* nodo = lista ? lista->DarCabeza() : nullptr; nodo;
             nodo = nodo->siguiente) {
            resultado |= Escribir(&nodo->elemento, sizeof(T));
        }
        resultado |= Vaciar();
        // A null list still writes a count of 0, which keeps the file readable, but the call
        // reports failure.
        return lista ? resultado : 1;
    }
    if (!lista) {
        return 1;
    }
    // Emptied first, so a count that cannot be read leaves no stale nodes behind.
    lista->Init();
    // The count is compared with the bytes left before the loop, so a damaged one cannot start a
    // huge run of insertions.
    if (Leer(&cuenta, sizeof cuenta) != 0 || !CuentaLegible(this, cuenta, sizeof(T))) {
        return 1;
    }
    for (int32_t i = 0; i < cuenta; ++i) {
        T valor;
        if (Leer(&valor, sizeof valor) != 0 || !lista->Anyadir(valor)) {
            return 1;
        }
    }
    return 0;
}

int CArchivoFichero::SerializarListaTernas(CLista<TTernaEnteros>* lista) {
    return PasarLista(lista);
}

int CArchivoFichero::SerializarListaPares(CLista<TParEnteros>* lista) {
    return PasarLista(lista);
}

int CArchivoFichero::SerializarListaEnteros(CLista<TEntero32>* lista) {
    return PasarLista(lista);
}

int CArchivoFichero::EscribirBytes(const void* datos, int tamElemento, int cuenta) {
    if (tamElemento < 0 || cuenta < 0) {
        return 1;
    }
    // One factor is widened first, so the product is formed in 64 bits and two large int values do
    // not overflow.
    return Escribir(datos, int64_t(tamElemento) * cuenta);
}

int CArchivoFichero::SerializarBytes(void* datos, int tamElemento, int cuenta) {
    if (tamElemento < 0 || cuenta < 0) {
        return 1;
    }
    return Pasar(datos, int64_t(tamElemento) * cuenta);
}

int CArchivoFichero::Saltar(int bytes) {
    if (!fichero || bytes < 0) {
        return 1;
    }
    // Skipping zero bytes needs no seek and succeeds as long as there is a file.
    return bytes == 0 || !fichero->Posicionar(bytes, FICHERO_DESDE_ACTUAL) ? 0 : 1;
}

// Tells whether a count read from the archive can be real. With 600 bytes left and 12 per element,
// up to 50 pass and 51 is refused. If the bytes left are unknown or the element size is not
// positive, any count from 0 up passes.
bool CuentaLegible(CArchivo* archivo, int32_t cuenta, int64_t bytesPorElemento) {
    if (cuenta < 0) {
        return false;
    }
    const int64_t restantes = archivo->DarBytesRestantes();
    // Divided, not multiplied: a count and a size both read from a file can overflow a product.
    return restantes < 0 || bytesPorElemento <= 0 || cuenta <= restantes / bytesPorElemento;
}

// When reading an archive that skips blocks, takes a 32-bit byte count and jumps over that many
// bytes. In the other cases it consumes nothing, so callers can put it in front of their fields
// unconditionally.
int SaltarBloqueArchivo(CArchivo* archivo) {
    if (!archivo) {
        return 1;
    }
    if (archivo->Escribiendo() || !archivo->SaltaBloques()) {
        return 0;
    }
    int32_t bytes = 0;
    if (archivo->SerializarEntero32(&bytes) != 0 || !CuentaLegible(archivo, bytes, 1)) {
        return 1;
    }
    return archivo->Saltar(bytes);
}

// On success *resultado keeps its value, so an earlier error is not erased. Reading demands at
// least one byte left per counted element, as the element size is not known here.
bool SerializarCuenta(CArchivo* archivo, int* resultado, int32_t* cuenta) {
    if (archivo->SerializarEntero32(cuenta) != 0 ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, *cuenta, 1))) {
        *resultado = 1;
        return false;
    }
    return true;
}

// Once *resultado is nonzero nothing more is read or written, and later fields keep the values
// they had. Callers can list their fields and test the result once at the end.
void SerializarSiOk(CArchivo* archivo, CContextoSerializacion*, int* resultado, uint8_t* valor) {
    if (*resultado == 0 && archivo->SerializarBytes(valor, 1, 1) != 0) {
        *resultado = 1;
    }
}

void SerializarSiOk32(CArchivo* archivo, CContextoSerializacion*, int* resultado, void* valor) {
    if (*resultado == 0 && archivo->SerializarBytes(valor, 4, 1) != 0) {
        *resultado = 1;
    }
}

void SerializarSiOk64(CArchivo* archivo, CContextoSerializacion*, int* resultado, void* valor) {
    if (*resultado == 0 && archivo->SerializarBytes(valor, 8, 1) != 0) {
        *resultado = 1;
    }
}

int SerializarFinito(CArchivo* archivo, float* valor) {
    if (archivo->SerializarFloat(valor) != 0) {
        return 1;
    }
    // A NaN or infinity that was read becomes 0 and fails the load, so it cannot spread into later
    // calculations.
    if (!archivo->Escribiendo() && !std::isfinite(*valor)) {
        *valor = 0.0f;
        return 1;
    }
    return 0;
}

int SerializarPunto(CArchivo* archivo, TVector2D* punto) {
    int resultado = 0;
    SerializarFinitosSiOk(archivo, &resultado, {&punto->x, &punto->z});
    return resultado;
}

int SerializarPunto(CArchivo* archivo, TVector3* punto) {
    int resultado = 0;
    SerializarFinitosSiOk(archivo, &resultado, {&punto->x, &punto->y, &punto->z});
    return resultado;
}

void SerializarFinitosSiOk(CArchivo* archivo, int* resultado,
                           std::initializer_list<float*> campos) {
    for (float* campo : campos) {
        // The first field that fails ends the transfers; those after it stay unchanged.
        if (*resultado == 0 && SerializarFinito(archivo, campo) != 0) {
            *resultado = 1;
        }
    }
}

// The second value is passed only if the first one succeeded, so a failure cannot be hidden by a
// later success.
int SerializarPar(TParEnteros* par, CArchivo* archivo, CContextoSerializacion*) {
    if (!archivo || !par) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = archivo->SerializarEntero32(&par->a);
    }
    return resultado != 0 ? resultado : archivo->SerializarEntero32(&par->b);
}

// The order of these steps is the stored layout: code, data bytes, values, marks, one more value
// and the text. Moving one would make existing data load into the wrong fields.
int SerializarOrdenControl(TOrdenControl* orden, CArchivo* archivo, CContextoSerializacion*) {
    if (!archivo || !orden) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = archivo->SerializarEntero32(&orden->codigo);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBytes(orden->datos, 1, int(sizeof orden->datos));
    }
    // After a failure the loop still runs to its end, but transfers nothing more.
    for (int32_t& valor : orden->valores) {
        if (resultado == 0) {
            resultado = archivo->SerializarEntero32(&valor);
        }
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBytes(orden->marcas, 1, int(sizeof orden->marcas));
    }
    if (resultado == 0) {
        resultado = archivo->SerializarEntero32(&orden->valor);
    }
    // Passing the field's own size makes a longer stored text come in cut and terminated.
    return resultado != 0 ? resultado : archivo->SerializarTexto(orden->texto, sizeof orden->texto);
}
