/*
 * Reads the binary terrain file, whose blocks lie in the order header, cells, heights, colours.
 * Abrir must succeed first: it checks the announced sizes against the file's length, and the later
 * reads take their counts and offsets from that header. Each block read seeks to its own start, so
 * the blocks can be read in whatever order. LeerAlturasTerreno uses the class to fill the world's
 * height grid and leaves the colours unread.
 */
#include "world/FicheroTerreno.h"

#include <cmath>
#include <cstring>

#include "base/Fichero.h"
#include "base/GestorMemoria.h"
#include "base/OrdenBytes.h"
#include "world/AlturasTerreno.h"

namespace {

// Five 4-byte fields: magic, width, height, maxH and minH.
constexpr int64_t kTamCabecera = 20;
constexpr int64_t kTamCeldaTerreno = 8;
// A sample has a height byte and a 4-byte colour.
constexpr int64_t kTamMuestra = 5;
// Sample indices are ints: the grid never has more samples than that.
constexpr int64_t kMaxMuestras = 0x7FFFFFFF;
// The largest side whose 2 x side + 1 still fits an int32: 2 x 0x3FFFFFFF + 1 = 0x7FFFFFFF. Two
// such sides multiply without overflow in 64 bits.
constexpr int32_t kMaxLado = 0x3FFFFFFF;

// A scratch buffer freed at the end of the scope.
class CBufferBytes {
public:
    // The memory may be null, so users test bytes before touching it.
    explicit CBufferBytes(int64_t tam) : bytes(static_cast<uint8_t*>(Reservar(tam))) {}
    ~CBufferBytes() { Liberar(bytes); }
    CBufferBytes(const CBufferBytes&) = delete;
    CBufferBytes& operator=(const CBufferBytes&) = delete;
    uint8_t* bytes;
};

}  // namespace

int CFicheroTerreno::Abrir(const char* nombre) {
    Cerrar();
    fichero = AbrirFichero(nombre, FICHERO_LECTURA_BINARIA);
    if (!fichero) {
        return 1;
    }
    const int64_t tamano = fichero->DarTamano();
    // The length is tested first, so the header is read only from a file that can hold it. A 2 x 3
    // terrain has 6 cells and 5 x 7 = 35 samples, and needs 20 + 48 + 175 = 243 bytes.
    bool valido = tamano >= kTamCabecera && fichero->LeerEntero() == kMagiaTerreno;
    if (valido) {
        cabecera.ancho = fichero->LeerEntero();
        cabecera.alto = fichero->LeerEntero();
        cabecera.maxH = fichero->LeerFloat();
        cabecera.minH = fichero->LeerFloat();
        // Each side bounded first, so the counts below cannot overflow before they are checked.
        valido = cabecera.ancho >= 1 && cabecera.alto >= 1 && cabecera.ancho <= kMaxLado &&
                 cabecera.alto <= kMaxLado && std::isfinite(cabecera.maxH) &&
                 std::isfinite(cabecera.minH) && DarNumMuestras() <= kMaxMuestras &&
                 kTamCabecera + kTamCeldaTerreno * DarNumCeldas() + kTamMuestra * DarNumMuestras() <=
                     tamano;
    }
    if (!valido) {
        Cerrar();
        return 1;
    }
    return 0;
}

void CFicheroTerreno::Cerrar() {
    CerrarFichero(fichero);
    fichero = nullptr;
    // Back to zero sizes, so a refused file leaves none of its header behind.
    cabecera = TCabeceraTerreno();
}

int64_t CFicheroTerreno::DarNumCeldas() const {
    return static_cast<int64_t>(cabecera.ancho) * cabecera.alto;
}

// With no file open the sides are 0 and this still gives 1, while DarNumCeldas gives 0.
int64_t CFicheroTerreno::DarNumMuestras() const {
    return (2 * static_cast<int64_t>(cabecera.ancho) + 1) *
           (2 * static_cast<int64_t>(cabecera.alto) + 1);
}

// For the 2 x 3 terrain the heights start at 20 + 48 = 68, and the colours 35 bytes later, at 103.
int64_t CFicheroTerreno::DarInicioAlturas() const {
    return kTamCabecera + kTamCeldaTerreno * DarNumCeldas();
}

int CFicheroTerreno::LeerEn(int64_t posicion, void* destino, int64_t tam) {
    // Posicionar answers true when it fails.
    if (!fichero || fichero->Posicionar(posicion, FICHERO_DESDE_INICIO)) {
        return 1;
    }
    // Elements of one byte make the result a byte count; a short read gives 1 but may have filled
    // part of the destination.
    return fichero->Leer(destino, 1, static_cast<size_t>(tam)) == static_cast<size_t>(tam) ? 0
                                                                                           : 1;
}

int CFicheroTerreno::LeerCeldas(TCeldaTerreno* celdas) {
    const int64_t numCeldas = DarNumCeldas();
    CBufferBytes buffer(kTamCeldaTerreno * numCeldas);
    if (!buffer.bytes || LeerEn(kTamCabecera, buffer.bytes, kTamCeldaTerreno * numCeldas) != 0) {
        return 1;
    }
    for (int64_t i = 0; i < numCeldas; i++) {
        const uint8_t* bytes = buffer.bytes + kTamCeldaTerreno * i;
        // The signed cast turns a stored 0xFFFF into -1, the mark for no tile.
        celdas[i].tile0 = static_cast<int16_t>(ValorLE16(bytes));
        celdas[i].tile1 = static_cast<int16_t>(ValorLE16(bytes + 2));
        celdas[i].flags = ValorLE16(bytes + 4);
        celdas[i].tope = bytes[6];
        celdas[i].reservado = bytes[7];
    }
    return 0;
}

int CFicheroTerreno::LeerAlturas(uint8_t* alturas) {
    return LeerEn(DarInicioAlturas(), alturas, DarNumMuestras());
}

// The raw bytes go straight into the caller's array, which needs room for 4 bytes per sample, and
// are then decoded there. Bytes 01 02 03 04 become 0x04030201.
int CFicheroTerreno::LeerColores(uint32_t* colores) {
    const int64_t numMuestras = DarNumMuestras();
    if (LeerEn(DarInicioAlturas() + numMuestras, colores, 4 * numMuestras) != 0) {
        return 1;
    }
    // In place: each colour's bytes are read before its word is written.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(colores);
    for (int64_t i = 0; i < numMuestras; i++) {
        colores[i] = ValorLE32(bytes + 4 * i);
    }
    return 0;
}

int LeerAlturasTerreno(const char* nombre, CAlturasTerreno* alturas) {
    // The old grid goes first, so the early returns below leave none.
    alturas->End();
    CFicheroTerreno fichero;
    if (fichero.Abrir(nombre) != 0) {
        return 1;
    }
    const TCabeceraTerreno& cabecera = fichero.DarCabecera();
    // Sized by the struct in memory, not by the 8 bytes of a file record, because LeerCeldas fills
    // whole structs.
    CBufferBytes celdas(static_cast<int64_t>(sizeof(TCeldaTerreno)) * fichero.DarNumCeldas());
    CBufferBytes muestras(fichero.DarNumMuestras());
    CBufferBytes topes(fichero.DarNumCeldas());
    if (!celdas.bytes || !muestras.bytes || !topes.bytes) {
        return 1;
    }
    auto* registros = reinterpret_cast<TCeldaTerreno*>(celdas.bytes);
    if (fichero.LeerCeldas(registros) != 0 || fichero.LeerAlturas(muestras.bytes) != 0) {
        return 1;
    }
    for (int64_t i = 0; i < fichero.DarNumCeldas(); i++) {
        topes.bytes[i] = registros[i].tope;
    }
    // The scratch buffers are freed on return, so the grid must not keep pointers to them.
    return alturas->InitMuestras(cabecera.ancho, cabecera.alto, cabecera.maxH, cabecera.minH,
                                 muestras.bytes, topes.bytes);
}
