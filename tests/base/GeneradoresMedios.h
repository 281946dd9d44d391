#pragma once
// Test-side makers of sound and image files, byte by byte, so that every case is built here and
// shows exactly what it holds: RIFF WAVE files from chunks, TGA, BMP and DDS images.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace prueba {

inline void Poner16(std::string& bytes, uint32_t valor) {
    bytes += char(valor & 0xff);
    bytes += char((valor >> 8) & 0xff);
}

inline void Poner32(std::string& bytes, uint32_t valor) {
    Poner16(bytes, valor & 0xffff);
    Poner16(bytes, valor >> 16);
}

// A RIFF WAVE file built chunk by chunk; every chunk of odd size gets its pad byte.
class CreadorWav {
public:
    CreadorWav& Chunk(const std::string& identificador, const std::string& datos) {
        cuerpo += identificador.substr(0, 4);
        Poner32(cuerpo, uint32_t(datos.size()));
        cuerpo += datos;
        if (datos.size() % 2 == 1) {
            cuerpo += '\0';
        }
        return *this;
    }
    // A chunk header that claims a size of its own, with the data that really follows.
    CreadorWav& ChunkConTamano(const std::string& identificador, uint32_t tamano,
                               const std::string& datos) {
        cuerpo += identificador.substr(0, 4);
        Poner32(cuerpo, tamano);
        cuerpo += datos;
        return *this;
    }
    CreadorWav& Formato(uint32_t etiqueta, uint32_t canales, uint32_t frecuencia, uint32_t bits,
                        uint32_t alineacion = 4) {
        std::string datos;
        Poner16(datos, etiqueta);
        Poner16(datos, canales);
        Poner32(datos, frecuencia);
        Poner32(datos, frecuencia * alineacion);
        Poner16(datos, alineacion);
        Poner16(datos, bits);
        if (etiqueta == 17) {
            Poner16(datos, 2);                      // extra size
            Poner16(datos, alineacion * 2 - 7);     // samples per block, read and not used
        }
        return Chunk("fmt ", datos);
    }
    CreadorWav& Datos(const std::string& muestras) { return Chunk("data", muestras); }
    // "smpl": a 36-byte header counting the loops, then one 24-byte record per loop.
    CreadorWav& Bucles(const std::vector<std::pair<uint32_t, uint32_t>>& bucles) {
        std::string datos;
        for (int i = 0; i < 7; ++i) {
            Poner32(datos, 0);
        }
        Poner32(datos, uint32_t(bucles.size()));
        Poner32(datos, 0);
        for (const auto& [inicio, fin] : bucles) {
            Poner32(datos, 0);
            Poner32(datos, 0);
            Poner32(datos, inicio);
            Poner32(datos, fin);
            Poner32(datos, 0);
            Poner32(datos, 0);
        }
        return Chunk("smpl", datos);
    }
    // "cue ": the count, then one 24-byte point per position.
    CreadorWav& Marcas(const std::vector<uint32_t>& posiciones) {
        std::string datos;
        Poner32(datos, uint32_t(posiciones.size()));
        for (size_t i = 0; i < posiciones.size(); ++i) {
            Poner32(datos, uint32_t(i + 1));
            Poner32(datos, posiciones[i]);
            datos += "data";
            Poner32(datos, 0);
            Poner32(datos, 0);
            Poner32(datos, posiciones[i]);
        }
        return Chunk("cue ", datos);
    }
    CreadorWav& Muestras(uint32_t cuenta) {
        std::string datos;
        Poner32(datos, cuenta);
        return Chunk("fact", datos);
    }

    // "RIFF", its size, "WAVE" and the chunks.
    std::string Bytes() const {
        std::string bytes = "RIFF";
        Poner32(bytes, uint32_t(cuerpo.size() + 4));
        return bytes + "WAVE" + cuerpo;
    }

private:
    std::string cuerpo;
};

// A TGA file: the 18-byte header, the identification field, then the pixel bytes as given.
inline std::string Tga(uint8_t tipo, uint16_t ancho, uint16_t alto, uint8_t profundidad,
                       uint8_t descriptor, const std::string& pixeles,
                       const std::string& identificacion = "") {
    std::string bytes;
    bytes += char(identificacion.size());
    bytes += '\0';
    bytes += char(tipo);
    bytes += std::string(9, '\0');
    Poner16(bytes, ancho);
    Poner16(bytes, alto);
    bytes += char(profundidad);
    bytes += char(descriptor);
    return bytes + identificacion + pixeles;
}

// The rows of an image in the other vertical order.
inline std::string InvertirFilas(const std::string& pixeles, size_t bytesFila) {
    if (bytesFila == 0) {
        return pixeles;
    }
    std::string invertido;
    for (size_t filas = pixeles.size() / bytesFila; filas > 0; --filas) {
        invertido += pixeles.substr((filas - 1) * bytesFila, bytesFila);
    }
    return invertido;
}

// A 24-bit BMP from rows given top first; a positive height stores them from the bottom.
inline std::string Bmp24(int32_t ancho, int32_t alto, const std::string& filasArriba) {
    size_t bytesFila = size_t(ancho) * 3;
    size_t relleno = (4 - bytesFila % 4) % 4;
    std::string filas = alto > 0 ? InvertirFilas(filasArriba, bytesFila) : filasArriba;
    std::string pixeles;
    for (size_t i = 0; i < filas.size(); i += bytesFila) {
        pixeles += filas.substr(i, bytesFila) + std::string(relleno, '\0');
    }
    std::string bytes = "BM";
    Poner32(bytes, uint32_t(54 + pixeles.size()));
    Poner32(bytes, 0);
    Poner32(bytes, 54);
    Poner32(bytes, 40);
    Poner32(bytes, uint32_t(ancho));
    Poner32(bytes, uint32_t(alto));
    Poner16(bytes, 1);
    Poner16(bytes, 24);
    Poner32(bytes, 0);
    Poner32(bytes, uint32_t(pixeles.size()));
    Poner32(bytes, 2835);
    Poner32(bytes, 2834);
    Poner32(bytes, 0);
    Poner32(bytes, 0);
    return bytes + pixeles;
}

// A DDS file: "DDS ", the 124-byte description with the fields the readers use, the data.
inline std::string Dds(uint32_t ancho, uint32_t alto, uint32_t flagsFormato,
                       const std::string& codigo, const std::string& datos) {
    std::string descripcion(124, '\0');
    auto poner = [&](size_t posicion, uint32_t valor) {
        std::string v;
        Poner32(v, valor);
        descripcion.replace(posicion, 4, v);
    };
    poner(0, 124);
    poner(8, alto);
    poner(12, ancho);
    poner(72, 32);
    poner(76, flagsFormato);
    descripcion.replace(80, 4, (codigo + "    ").substr(0, 4));
    return "DDS " + descripcion + datos;
}

// The true size a DDS file may end with.
inline std::string TamanoReal(uint32_t ancho, uint32_t alto) {
    std::string bytes;
    Poner32(bytes, ancho);
    Poner32(bytes, alto);
    return bytes;
}

// A colour block: two 5:6:5 colours and one index byte per pixel row.
inline std::string BloqueColor(uint16_t color0, uint16_t color1, const uint8_t (&filas)[4]) {
    std::string bytes;
    Poner16(bytes, color0);
    Poner16(bytes, color1);
    for (uint8_t fila : filas) {
        bytes += char(fila);
    }
    return bytes;
}

}  // namespace prueba
