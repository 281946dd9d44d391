#pragma once
// The four binary scenario files the world reads itself (the logic map, the meadows ".PRA", the
// walls and the obstacles), written from plain records field by field, little-endian, in the
// order the readers take them.
//
// Header only, so the scenario generator and the tests that load what it writes share it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace escenario_muestra {

struct TPunto2 {
    float x = 0.0f;
    float z = 0.0f;
};

struct TPunto3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// A scenario file's bytes.
class CEscritorBytes {
public:
    CEscritorBytes& Palabra(uint32_t valor) {
        for (int i = 0; i < 4; i++) {
            bytes.push_back(static_cast<uint8_t>(valor >> (8 * i)));
        }
        return *this;
    }
    CEscritorBytes& Entero(int32_t valor) { return Palabra(static_cast<uint32_t>(valor)); }
    CEscritorBytes& Float(float valor) {
        uint32_t bits = 0;
        std::memcpy(&bits, &valor, sizeof bits);
        return Palabra(bits);
    }
    CEscritorBytes& Byte(uint8_t valor) {
        bytes.push_back(valor);
        return *this;
    }
    CEscritorBytes& Texto(const std::string& texto) {
        bytes.insert(bytes.end(), texto.begin(), texto.end());
        return *this;
    }
    // A length byte and the characters; the names written here are at most 255 bytes.
    CEscritorBytes& Nombre(const std::string& texto) {
        return Byte(static_cast<uint8_t>(texto.size())).Texto(texto);
    }
    CEscritorBytes& Punto(const TPunto2& punto) { return Float(punto.x).Float(punto.z); }
    CEscritorBytes& Punto(const TPunto3& punto) {
        return Float(punto.x).Float(punto.y).Float(punto.z);
    }
    CEscritorBytes& Ceros(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    CEscritorBytes& Anyadir(const CEscritorBytes& otros) {
        bytes.insert(bytes.end(), otros.bytes.begin(), otros.bytes.end());
        return *this;
    }
    // A chunk: its identifier, its whole size with the 6-byte header, then the contents.
    CEscritorBytes& Bloque(uint16_t id, const CEscritorBytes& contenido) {
        Byte(static_cast<uint8_t>(id)).Byte(static_cast<uint8_t>(id >> 8));
        Palabra(static_cast<uint32_t>(contenido.bytes.size() + kTamCabecera));
        return Anyadir(contenido);
    }

    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    static constexpr size_t kTamCabecera = 6;
    std::vector<uint8_t> bytes;
};

// --- logic map ---

struct TMapaLogicoEscrito {
    int32_t ancho = 0;
    int32_t alto = 0;
    // Row after row, each from column 0: flags in bits 0-26, terrain in bits 27-31.
    std::vector<uint32_t> celdas;
};

inline std::vector<uint8_t> BytesMapaLogico(const TMapaLogicoEscrito& mapa) {
    CEscritorBytes b;
    b.Entero(mapa.ancho).Entero(mapa.alto);
    for (uint32_t celda : mapa.celdas) {
        b.Palabra(celda);
    }
    return b.Bytes();
}

// --- meadows ---

struct TCeldaPraderaEscrita {
    int32_t x = 0;
    int32_t z = 0;
    // What the visual meadow draws the grass of the cell with.
    int32_t valor = 0;
    float valorReal = 0.0f;
    uint8_t b1 = 0;
    uint8_t b2 = 0;
    uint8_t b3 = 0;
};

struct TZonaPraderaEscrita {
    int32_t origenX = 0;
    int32_t origenZ = 0;
    int32_t columnas = 0;
    int32_t filas = 0;
    std::string definicion;  // the grass's unit definition
    std::vector<TCeldaPraderaEscrita> celdas;
};

struct TPraderasEscritas {
    int32_t version = 3;
    std::string modelo;  // version 3 only
    std::vector<TZonaPraderaEscrita> zonas;
};

inline std::vector<uint8_t> BytesPraderas(const TPraderasEscritas& praderas) {
    CEscritorBytes b;
    b.Texto(".PRA").Entero(praderas.version);
    if (praderas.version == 3) {
        b.Entero(static_cast<int32_t>(praderas.modelo.size())).Texto(praderas.modelo);
    }
    b.Entero(static_cast<int32_t>(praderas.zonas.size()));
    for (const TZonaPraderaEscrita& zona : praderas.zonas) {
        b.Entero(static_cast<int32_t>(zona.celdas.size()));
        b.Entero(zona.origenX).Entero(zona.origenZ).Entero(zona.columnas).Entero(zona.filas);
        b.Nombre(zona.definicion);
        for (const TCeldaPraderaEscrita& celda : zona.celdas) {
            b.Entero(celda.x).Entero(celda.z).Entero(celda.valor).Float(celda.valorReal);
            b.Byte(celda.b1).Byte(celda.b2).Byte(celda.b3);
        }
    }
    return b.Bytes();
}

// --- walls ---

// A face of a section, for ray tests: four corners, its plane from the first three.
struct TCaraEscrita {
    TPunto3 esquinas[4];
};

// A gate or plain wall section. A gate has no facing: its file field is unused.
struct TSeccionEscrita {
    int32_t id = -1;
    TPunto3 esquinas[4];
    float alturaPaseo = 0.0f;
    float orientacion = 0.0f;
    std::vector<TCaraEscrita> caras;
};

// A way from section A to section B, or down to the ground when B is -1.
struct TEnlaceEscrito {
    int32_t tipo = 0;
    int32_t idA = -1;
    int32_t idB = -1;
    TPunto2 puntos[4];
};

struct TSegmentoEscrito {
    int32_t tipo = 0;
    TPunto2 a;
    TPunto2 b;
    int32_t idSeccion = -1;
    float valores[2] = {0.0f, 0.0f};
    TPunto2 pivote;
};

// Joins segment `segmento` to `otro` over end A (lado non-zero) or end B (lado 0); the indexes
// count this fortress's segments in file order.
struct TEnlaceSegmentosEscrito {
    uint8_t lado = 0;
    int32_t idSeccion = -1;
    int32_t segmento = 0;
    int32_t otro = 0;
};

struct TFortalezaEscrita {
    std::string nombre;
    TPunto2 esquinaA;
    TPunto2 esquinaB;
    std::vector<TSeccionEscrita> puertas;
    std::vector<TSeccionEscrita> secciones;
    std::vector<TEnlaceEscrito> enlaces;
    std::vector<TSegmentoEscrito> segmentos;
    std::vector<TEnlaceSegmentosEscrito> enlacesSegmentos;
};

// The chunk identifiers; the reader skips chunks by their size and does not check them.
constexpr uint16_t kBloqueFortaleza = 1;
constexpr uint16_t kBloqueSeccion = 2;
constexpr size_t kBytesReservadosFortaleza = 20;

inline CEscritorBytes BytesSeccion(const TSeccionEscrita& seccion, bool puerta) {
    CEscritorBytes c;
    c.Entero(seccion.id);
    for (const TPunto3& esquina : seccion.esquinas) {
        c.Punto(esquina);
    }
    c.Float(seccion.alturaPaseo);
    if (puerta) {
        c.Entero(0);
    } else {
        c.Float(seccion.orientacion);
    }
    c.Entero(static_cast<int32_t>(seccion.caras.size()));
    for (const TCaraEscrita& cara : seccion.caras) {
        for (const TPunto3& esquina : cara.esquinas) {
            c.Punto(esquina);
        }
    }
    return CEscritorBytes().Bloque(kBloqueSeccion, c);
}

inline void EscribirEnlace(CEscritorBytes* b, const TEnlaceEscrito& enlace) {
    b->Entero(enlace.tipo).Entero(enlace.idA).Entero(enlace.idB);
    for (const TPunto2& punto : enlace.puntos) {
        b->Punto(punto);
    }
}

inline void EscribirSegmento(CEscritorBytes* b, const TSegmentoEscrito& segmento) {
    b->Entero(segmento.tipo).Punto(segmento.a).Punto(segmento.b).Entero(segmento.idSeccion);
    b->Float(segmento.valores[0]).Float(segmento.valores[1]).Punto(segmento.pivote);
    b->Float(0.0f);  // unused by the reader
}

inline CEscritorBytes BytesFortaleza(const TFortalezaEscrita& fortaleza) {
    CEscritorBytes c;
    // The stored name keeps its terminating zero.
    c.Nombre(fortaleza.nombre + '\0').Punto(fortaleza.esquinaA).Punto(fortaleza.esquinaB);
    c.Entero(static_cast<int32_t>(fortaleza.secciones.size()));
    c.Entero(static_cast<int32_t>(fortaleza.enlaces.size()));
    c.Entero(static_cast<int32_t>(fortaleza.segmentos.size()));
    c.Entero(static_cast<int32_t>(fortaleza.enlacesSegmentos.size()));
    c.Entero(static_cast<int32_t>(fortaleza.puertas.size()));
    c.Ceros(kBytesReservadosFortaleza);
    for (const TSeccionEscrita& puerta : fortaleza.puertas) {
        c.Anyadir(BytesSeccion(puerta, true));
    }
    for (const TSeccionEscrita& seccion : fortaleza.secciones) {
        c.Anyadir(BytesSeccion(seccion, false));
    }
    for (const TEnlaceEscrito& enlace : fortaleza.enlaces) {
        EscribirEnlace(&c, enlace);
    }
    for (const TSegmentoEscrito& segmento : fortaleza.segmentos) {
        EscribirSegmento(&c, segmento);
    }
    for (const TEnlaceSegmentosEscrito& enlace : fortaleza.enlacesSegmentos) {
        c.Byte(enlace.lado).Entero(enlace.idSeccion).Entero(enlace.segmento).Entero(enlace.otro);
    }
    return CEscritorBytes().Bloque(kBloqueFortaleza, c);
}

// GCC 12 follows the count's four bytes into the growing vector and then warns that appending the
// fortresses writes into a region of size 0 (-Wstringop-overflow, its bug 106199): the vector has
// grown to hold them, as the generated file and its reader's tests show.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
inline std::vector<uint8_t> BytesMurallas(const std::vector<TFortalezaEscrita>& fortalezas) {
    CEscritorBytes b;
    b.Entero(static_cast<int32_t>(fortalezas.size()));
    for (const TFortalezaEscrita& fortaleza : fortalezas) {
        b.Anyadir(BytesFortaleza(fortaleza));
    }
    return b.Bytes();
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// --- obstacles ---

// Kind 0 a circle, 1 an oriented box inside its circle.
struct TObstaculoEscrito {
    int32_t tipo = 0;
    TPunto2 centro;
    float radio = 0.0f;
    float mitadX = 0.0f;
    float mitadZ = 0.0f;
    float angulo = 0.0f;
};

struct TObstaculosEscritos {
    int32_t version = 2;
    std::vector<TObstaculoEscrito> obstaculos;
};

inline std::vector<uint8_t> BytesObstaculos(const TObstaculosEscritos& obstaculos) {
    CEscritorBytes b;
    b.Entero(obstaculos.version).Entero(static_cast<int32_t>(obstaculos.obstaculos.size()));
    for (const TObstaculoEscrito& o : obstaculos.obstaculos) {
        b.Entero(o.tipo).Punto(o.centro).Float(o.radio);
        b.Float(o.mitadX).Float(o.mitadZ).Float(o.angulo);
    }
    return b.Bytes();
}

}  // namespace escenario_muestra
