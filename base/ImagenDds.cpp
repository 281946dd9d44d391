#include "base/ImagenDds.h"

#include <cstring>

#include "base/Imagen.h"
#include "base/OrdenBytes.h"

namespace {

constexpr int kTamCabecera = 4 + kTamDescripcionDDS;
// Offsets in the file of the header fields used.
constexpr int kPosTamDescripcion = 4;
constexpr int kPosAlto = 12;
constexpr int kPosAncho = 16;
constexpr int kPosFlagsFormato = 80;
constexpr int kPosCodigo = 84;
// Pixel format flags.
constexpr uint32_t kFlagCodigo = 4;
constexpr uint32_t kFlagRGB = 64;
constexpr uint32_t kFlagRGBA = 65;
// The true size of a compressed image that is not a multiple of 4: width and height at the end.
constexpr int kTamTamanoReal = 8;

constexpr int kLadoBloque = 4;
constexpr int kPixelesBloque = kLadoBloque * kLadoBloque;
constexpr uint32_t kTamBloqueColor = 8;

struct TCabeceraDDS {
    uint32_t ancho = 0;
    uint32_t alto = 0;
    int32_t tipo = 0;
    int64_t disponibles = 0;  // bytes after the header
};


bool EsComprimido(int32_t tipo) {
    return tipo == DDS_DXT1 || tipo == DDS_DXT3;
}

int BytesPixel(int32_t tipo) {
    return tipo == DDS_DXT1 || tipo == DDS_RGB ? 3 : 4;
}

// The kind of a pixel format; -1 for one not read.
int32_t TipoDeFormato(uint32_t flags, uint32_t codigo) {
    if (flags == kFlagCodigo && codigo == ValorLE32(reinterpret_cast<const uint8_t*>("DXT1"))) {
        return DDS_DXT1;
    }
    if (flags == kFlagCodigo && codigo == ValorLE32(reinterpret_cast<const uint8_t*>("DXT3"))) {
        return DDS_DXT3;
    }
    if (flags == kFlagRGB) {
        return DDS_RGB;
    }
    return flags == kFlagRGBA ? DDS_RGBA : -1;
}

uint64_t Bloques(uint64_t lado) {
    return (lado + kLadoBloque - 1) / kLadoBloque;
}

// Takes the true size from the end of the file when it covers the header's blocks. The file is
// left where it was.
int TomarTamanoReal(CFichero* fichero, TCabeceraDDS& cabecera) {
    int64_t posicion = fichero->DarPosicion();
    uint8_t bytes[kTamTamanoReal];
    if (cabecera.disponibles < kTamTamanoReal) {
        return 0;
    }
    if (fichero->Posicionar(-kTamTamanoReal, FICHERO_DESDE_FINAL) ||
        fichero->Leer(bytes, 1, sizeof bytes) != sizeof bytes ||
        fichero->Posicionar(posicion, FICHERO_DESDE_INICIO)) {
        return 1;
    }
    uint32_t ancho = ValorLE32(bytes), alto = ValorLE32(bytes + 4);
    if (cabecera.ancho / kLadoBloque == Bloques(ancho) &&
        cabecera.alto / kLadoBloque == Bloques(alto)) {
        cabecera.ancho = ancho;
        cabecera.alto = alto;
    }
    return 0;
}

int LeerCabecera(CFichero* fichero, TCabeceraDDS& cabecera) {
    uint8_t bytes[kTamCabecera];
    if (!fichero || fichero->Leer(bytes, 1, sizeof bytes) != sizeof bytes ||
        ValorLE32(bytes) != kFirmaDDS ||
        ValorLE32(bytes + kPosTamDescripcion) != kTamDescripcionDDS) {
        return 1;
    }
    cabecera.alto = ValorLE32(bytes + kPosAlto);
    cabecera.ancho = ValorLE32(bytes + kPosAncho);
    cabecera.tipo =
        TipoDeFormato(ValorLE32(bytes + kPosFlagsFormato), ValorLE32(bytes + kPosCodigo));
    int64_t posicion = fichero->DarPosicion();
    cabecera.disponibles = fichero->DarTamano() - posicion;
    if (cabecera.tipo < 0 || posicion < 0 || cabecera.disponibles < 0 ||
        (EsComprimido(cabecera.tipo) && TomarTamanoReal(fichero, cabecera) != 0) ||
        cabecera.ancho > uint32_t(INT32_MAX) || cabecera.alto > uint32_t(INT32_MAX)) {
        return 1;
    }
    uint64_t necesarios =
        EsComprimido(cabecera.tipo)
            ? BytesImagen(Bloques(cabecera.ancho), Bloques(cabecera.alto),
                          cabecera.tipo == DDS_DXT1 ? kTamBloqueColor : 2 * kTamBloqueColor)
            : BytesImagen(cabecera.ancho, cabecera.alto, uint64_t(BytesPixel(cabecera.tipo)));
    return necesarios <= uint64_t(cabecera.disponibles) ? 0 : 1;
}

// The colour of a 5:6:5 value as blue, green, red, alpha 255.
void Color565(uint32_t valor, uint8_t* color) {
    color[0] = uint8_t((valor & 0x1f) << 3);
    color[1] = uint8_t(((valor >> 5) & 0x3f) << 2);
    color[2] = uint8_t((valor >> 11) << 3);
    color[3] = 255;
}

// Decodes a colour block into 16 pixels of blue, green, red, alpha. DXT1 blocks whose first colour
// is not above the second are in three-colour mode: a half mix and transparent black.
void DecodificarColores(const uint8_t* bloque, bool dxt1, uint8_t pixeles[][4]) {
    uint8_t colores[4][4];
    uint32_t valor0 = ValorLE16(bloque), valor1 = ValorLE16(bloque + 2);
    Color565(valor0, colores[0]);
    Color565(valor1, colores[1]);
    bool tresColores = dxt1 && valor0 <= valor1;
    for (int c = 0; c < 3; ++c) {
        int a = colores[0][c], b = colores[1][c];
        colores[2][c] = uint8_t(tresColores ? (a + b) / 2 : (2 * a + b) / 3);
        colores[3][c] = uint8_t(tresColores ? 0 : (a + 2 * b) / 3);
    }
    colores[2][3] = 255;
    colores[3][3] = tresColores ? 0 : 255;
    for (int i = 0; i < kPixelesBloque; ++i) {
        int indice = (bloque[4 + i / kLadoBloque] >> (2 * (i % kLadoBloque))) & 3;
        memcpy(pixeles[i], colores[indice], 4);
    }
}

// A DXT3 block: explicit 4-bit alpha, then a colour block.
void DecodificarDXT3(const uint8_t* bloque, uint8_t pixeles[][4]) {
    DecodificarColores(bloque + kTamBloqueColor, false, pixeles);
    for (int i = 0; i < kPixelesBloque; ++i) {
        uint32_t fila = ValorLE16(bloque + 2 * (i / kLadoBloque));
        pixeles[i][3] = uint8_t(((fila >> (4 * (i % kLadoBloque))) & 0xf) * 17);
    }
}

// Decodes every block and keeps the part of each that lies inside the image.
int LeerBloques(CFichero* fichero, const TCabeceraDDS& cabecera, uint8_t* buffer) {
    bool dxt1 = cabecera.tipo == DDS_DXT1;
    size_t tamBloque = dxt1 ? kTamBloqueColor : 2 * kTamBloqueColor;
    size_t bytesPixel = size_t(BytesPixel(cabecera.tipo));
    uint8_t bloque[2 * kTamBloqueColor];
    uint8_t pixeles[kPixelesBloque][4];
    for (uint32_t by = 0; by < Bloques(cabecera.alto); ++by) {
        for (uint32_t bx = 0; bx < Bloques(cabecera.ancho); ++bx) {
            if (fichero->Leer(bloque, 1, tamBloque) != tamBloque) {
                return 1;
            }
            if (dxt1) {
                DecodificarColores(bloque, true, pixeles);
            } else {
                DecodificarDXT3(bloque, pixeles);
            }
            for (int i = 0; i < kPixelesBloque; ++i) {
                size_t x = size_t(bx) * kLadoBloque + size_t(i % kLadoBloque);
                size_t y = size_t(by) * kLadoBloque + size_t(i / kLadoBloque);
                if (x < cabecera.ancho && y < cabecera.alto) {
                    memcpy(buffer + (y * cabecera.ancho + x) * bytesPixel, pixeles[i], bytesPixel);
                }
            }
        }
    }
    return 0;
}

}  // namespace

int LeerInfoDDS(CFichero* fichero, int32_t& ancho, int32_t& alto, int32_t& bits, int32_t& tipo) {
    TCabeceraDDS cabecera;
    if (LeerCabecera(fichero, cabecera) != 0) {
        return 1;
    }
    ancho = int32_t(cabecera.ancho);
    alto = int32_t(cabecera.alto);
    bits = 8 * BytesPixel(cabecera.tipo);
    tipo = cabecera.tipo;
    return 0;
}

int LeerPixelesDDS(CFichero* fichero, void* buffer) {
    TCabeceraDDS cabecera;
    if (!buffer || LeerCabecera(fichero, cabecera) != 0) {
        return 1;
    }
    if (EsComprimido(cabecera.tipo)) {
        return LeerBloques(fichero, cabecera, static_cast<uint8_t*>(buffer));
    }
    size_t bytes = size_t(cabecera.ancho) * cabecera.alto * size_t(BytesPixel(cabecera.tipo));
    return fichero->Leer(buffer, 1, bytes) == bytes ? 0 : 1;
}
