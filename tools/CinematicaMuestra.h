#pragma once
// Cinematic files (".CSG") written from plain records field by field, little-endian: the magic
// ".CSG", version 1, the header (texture block size, objects block size, animation block count,
// a word not read), the texture block, the objects block, then each animation block after its
// 32-bit length. And the sample data tree's cinematic "Mapas\Romanos01\Cinematica01.csg": a
// banner that waves as it flies over the river valley and a stone that follows it, in two
// animation blocks of a second each.
//
// Header only, so the generator program and the tests share it.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "AguaMuestra.h"
#include "EscritorEscenario.h"

namespace cinematica_muestra {

using escenario_muestra::CEscritorBytes;
using escenario_muestra::TPunto3;

constexpr const char* kFichero = "Mapas\\Romanos01\\Cinematica01.csg";

struct TImagen {
    int32_t ancho = 0;
    int32_t alto = 0;
    int32_t bits = 32;
    std::vector<uint8_t> pixeles;  // ancho x alto x bits / 8 bytes, B G R (A) per pixel
};

struct TVertice {
    TPunto3 p;
    uint32_t color = 0xFFFFFFFF;
    float u = 0.0f;
    float v = 0.0f;
};

struct TSubmalla {
    int32_t textura = -1;  // -1: none
    int32_t tipoMaterial = 0;
    int32_t numVertices = 0;
    std::vector<uint16_t> indices;
};

struct TObjeto {
    std::string nombre;
    TPunto3 centro;
    float radio = 1.0f;
    std::vector<TVertice> vertices;
    std::vector<TSubmalla> submallas;
};

struct TClaveVertices {
    int32_t tiempo = 0;
    std::vector<TPunto3> posiciones;  // quantised between the track's corners when written
};

struct TPistaVertices {
    TPunto3 minimo;
    TPunto3 maximo;
    std::vector<TClaveVertices> claves;
};

struct TClavePosicion {
    int32_t tiempo = 0;
    TPunto3 p;
};

struct TAnimacion {
    int32_t inicio = 0;
    int32_t fin = 0;
    std::vector<TPistaVertices> vertices;
    std::vector<std::vector<TClavePosicion>> posiciones;
};

inline std::vector<uint8_t> EscribirTexturas(const std::vector<TImagen>& imagenes) {
    CEscritorBytes b;
    b.Entero(int32_t(imagenes.size()));
    for (size_t i = 0; i < imagenes.size(); i++) {
        std::string nombre = "textura" + std::to_string(i);
        nombre.resize(32, '\0');
        b.Texto(nombre);
    }
    for (const TImagen& imagen : imagenes) {
        b.Entero(imagen.ancho).Entero(imagen.alto).Entero(imagen.bits);
        for (uint8_t byte : imagen.pixeles) {
            b.Byte(byte);
        }
    }
    return b.Bytes();
}

inline std::vector<uint8_t> EscribirObjetos(const std::vector<TObjeto>& objetos) {
    CEscritorBytes b;
    b.Entero(int32_t(objetos.size()));
    for (const TObjeto& objeto : objetos) {
        std::string nombre = objeto.nombre;
        nombre.resize(32, '\0');
        b.Ceros(6).Entero(0).Texto(nombre).Punto(objeto.centro).Float(objeto.radio * objeto.radio);
        b.Entero(int32_t(objeto.vertices.size()));
        for (const TVertice& v : objeto.vertices) {
            b.Punto(v.p).Ceros(12).Palabra(v.color).Float(v.u).Float(v.v);
        }
        b.Entero(int32_t(objeto.submallas.size()));
        for (const TSubmalla& s : objeto.submallas) {
            b.Entero(s.textura).Entero(s.tipoMaterial).Entero(s.numVertices);
            b.Entero(int32_t(s.indices.size()));
            for (uint16_t indice : s.indices) {
                b.Byte(uint8_t(indice)).Byte(uint8_t(indice >> 8));
            }
            b.Entero(0);
        }
    }
    return b.Bytes();
}

// A coordinate as its byte between the corners.
inline uint8_t Cuantizar(float valor, float minimo, float maximo) {
    if (maximo <= minimo) {
        return 0;
    }
    const float f = std::round((valor - minimo) / (maximo - minimo) * 255.0f);
    return uint8_t(f < 0.0f ? 0.0f : f > 255.0f ? 255.0f : f);
}

inline void EscribirPistaVertices(CEscritorBytes& b, const TPistaVertices& pista) {
    const int32_t numVertices =
        pista.claves.empty() ? 0 : int32_t(pista.claves.front().posiciones.size());
    b.Entero(0).Entero(int32_t(pista.claves.size())).Entero(numVertices);
    b.Punto(pista.minimo).Punto(pista.maximo);
    for (const TClaveVertices& clave : pista.claves) {
        b.Entero(clave.tiempo);
        for (const TPunto3& p : clave.posiciones) {
            b.Byte(Cuantizar(p.x, pista.minimo.x, pista.maximo.x))
                .Byte(Cuantizar(p.y, pista.minimo.y, pista.maximo.y))
                .Byte(Cuantizar(p.z, pista.minimo.z, pista.maximo.z));
        }
    }
}

inline std::vector<uint8_t> EscribirAnimacion(const TAnimacion& animacion) {
    CEscritorBytes b;
    b.Entero(int32_t(animacion.vertices.size())).Entero(animacion.inicio).Entero(animacion.fin);
    for (const TPistaVertices& pista : animacion.vertices) {
        EscribirPistaVertices(b, pista);
    }
    b.Entero(int32_t(animacion.posiciones.size()));
    for (const std::vector<TClavePosicion>& pista : animacion.posiciones) {
        b.Entero(int32_t(pista.size()));
        for (const TClavePosicion& clave : pista) {
            b.Entero(clave.tiempo).Punto(clave.p);
        }
    }
    return b.Bytes();
}

// The whole file; the header counts the animation blocks given unless told another count.
inline std::vector<uint8_t> EscribirCSG(const std::vector<uint8_t>& texturas,
                                        const std::vector<uint8_t>& objetos,
                                        const std::vector<std::vector<uint8_t>>& animaciones,
                                        int32_t numBloques = -1) {
    CEscritorBytes b;
    b.Texto(".CSG").Entero(1);
    b.Palabra(uint32_t(texturas.size())).Palabra(uint32_t(objetos.size()));
    b.Entero(numBloques < 0 ? int32_t(animaciones.size()) : numBloques).Entero(0);
    std::vector<uint8_t> bytes = b.Bytes();
    bytes.insert(bytes.end(), texturas.begin(), texturas.end());
    bytes.insert(bytes.end(), objetos.begin(), objetos.end());
    for (const std::vector<uint8_t>& animacion : animaciones) {
        CEscritorBytes longitud;
        longitud.Palabra(uint32_t(animacion.size()));
        bytes.insert(bytes.end(), longitud.Bytes().begin(), longitud.Bytes().end());
        bytes.insert(bytes.end(), animacion.begin(), animacion.end());
    }
    return bytes;
}

// --- the sample ---

constexpr int32_t kLadoEstandarte = 16;
constexpr int32_t kMsBloque = 1000;
constexpr int32_t kMsClave = 250;

// The banner's picture: red with a gold band and a gold disc in the middle, opaque.
inline TImagen ImagenEstandarte() {
    TImagen imagen{kLadoEstandarte, kLadoEstandarte, 32, {}};
    for (int32_t y = 0; y < kLadoEstandarte; y++) {
        for (int32_t x = 0; x < kLadoEstandarte; x++) {
            const float dx = float(x) - 7.5f, dy = float(y) - 7.5f;
            const bool oro = y < 2 || dx * dx + dy * dy < 12.0f;
            const uint8_t bgra[4] = {uint8_t(oro ? 0x30 : 0x20), uint8_t(oro ? 0xC0 : 0x20),
                                     uint8_t(oro ? 0xE8 : 0xB0), 0xFF};
            imagen.pixeles.insert(imagen.pixeles.end(), bgra, bgra + 4);
        }
    }
    return imagen;
}

// Columns x 2 rows of the banner's cloth, 2 units wide and 1 high, hanging from its top edge.
constexpr int32_t kColumnasEstandarte = 4;

inline TPunto3 PuntoEstandarte(int32_t columna, int32_t fila, float fase) {
    const float x = 2.0f * float(columna) / float(kColumnasEstandarte - 1);
    // The cloth waves more towards its free end.
    const float z = 0.3f * (x / 2.0f) * std::sin(fase + x * 2.0f);
    return {x, 1.0f - float(fila), z};
}

inline TObjeto Estandarte() {
    TObjeto objeto{"estandarte", {1.0f, 0.5f, 0.0f}, 1.3f, {}, {}};
    for (int32_t fila = 0; fila < 2; fila++) {
        for (int32_t c = 0; c < kColumnasEstandarte; c++) {
            objeto.vertices.push_back({PuntoEstandarte(c, fila, 0.0f), 0xFFFFFFFF,
                                       float(c) / float(kColumnasEstandarte - 1), float(fila)});
        }
    }
    TSubmalla tela{0, 0, 2 * kColumnasEstandarte, {}};
    for (uint16_t c = 0; c + 1 < kColumnasEstandarte; c++) {
        const uint16_t a = c, b = uint16_t(c + 1), d = uint16_t(c + kColumnasEstandarte),
                       e = uint16_t(c + 1 + kColumnasEstandarte);
        tela.indices.insert(tela.indices.end(), {a, b, d, b, e, d});
    }
    objeto.submallas.push_back(tela);
    return objeto;
}

// A grey four-sided stone without texture, its corners lit differently.
inline TObjeto Piedra() {
    TObjeto objeto{"piedra", {0.0f, 0.3f, 0.0f}, 0.6f, {}, {}};
    objeto.vertices = {{{0.0f, 0.8f, 0.0f}, 0xFFB0B0B0}, {{-0.5f, 0.0f, -0.4f}, 0xFF707070},
                       {{0.5f, 0.0f, -0.4f}, 0xFF909090}, {{0.0f, 0.0f, 0.5f}, 0xFF606060}};
    objeto.submallas.push_back({-1, 0, 4, {0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2}});
    return objeto;
}

inline TPistaVertices PistaEstandarte(int32_t inicio) {
    TPistaVertices pista{{0.0f, 0.0f, -0.3f}, {2.0f, 1.0f, 0.3f}, {}};
    for (int32_t t = inicio; t <= inicio + kMsBloque; t += kMsClave) {
        TClaveVertices clave{t, {}};
        for (int32_t fila = 0; fila < 2; fila++) {
            for (int32_t c = 0; c < kColumnasEstandarte; c++) {
                clave.posiciones.push_back(PuntoEstandarte(c, fila, float(t) * 0.006f));
            }
        }
        pista.claves.push_back(clave);
    }
    return pista;
}

// The stone keeps its shape: a track without keys.
inline TPistaVertices PistaPiedra() { return {{-0.5f, 0.0f, -0.4f}, {0.5f, 0.8f, 0.5f}, {}}; }

// Both fly from the west bank towards the east, the stone a little behind.
inline std::vector<TClavePosicion> Ruta(int32_t inicio, float retraso) {
    std::vector<TClavePosicion> claves;
    for (int32_t t = inicio; t <= inicio + kMsBloque; t += kMsClave) {
        const float s = float(t) / float(2 * kMsBloque) - retraso;
        claves.push_back({t, {20.0f + 20.0f * s, 5.0f + 2.0f * std::sin(s * 3.0f), 30.0f}});
    }
    return claves;
}

inline TAnimacion Animacion(int32_t bloque) {
    const int32_t inicio = bloque * kMsBloque;
    return {inicio,
            inicio + kMsBloque,
            {PistaEstandarte(inicio), PistaPiedra()},
            {Ruta(inicio, 0.0f), Ruta(inicio, 0.1f)}};
}

// The sample's blocks in file order.
struct TBloquesMuestra {
    std::vector<uint8_t> texturas;
    std::vector<uint8_t> objetos;
    std::vector<std::vector<uint8_t>> animaciones;
};

inline TBloquesMuestra BloquesMuestra() {
    return {EscribirTexturas({ImagenEstandarte()}), EscribirObjetos({Estandarte(), Piedra()}),
            {EscribirAnimacion(Animacion(0)), EscribirAnimacion(Animacion(1))}};
}

inline std::vector<uint8_t> BytesMuestra() {
    const TBloquesMuestra bloques = BloquesMuestra();
    return EscribirCSG(bloques.texturas, bloques.objetos, bloques.animaciones);
}

inline bool Generar(const std::filesystem::path& raiz, std::string& error) {
    return agua_muestra::Escribir(agua_muestra::Ruta(raiz, kFichero), BytesMuestra(), error);
}

}  // namespace cinematica_muestra
