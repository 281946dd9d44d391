/*
 * Serialises wave and river files into a byte vector, least significant byte first. Both entry
 * points push their fields through one CEscritor, whose buffer grows in call order, so the order
 * of the calls is the file layout. Wave files are a plain run of counted records in the order
 * LeerFicheroOlas reads them back, while river files wrap their data in chunks whose size is
 * patched in once the content is written. The vectors passed in must already agree in length, as
 * described below.
 */
#include "engine3d/water/EscritorAgua.h"

#include <cstring>

namespace {

class CEscritor {
public:
    void U8(uint8_t v) { datos.push_back(v); }
    void U16(uint16_t v) {
        U8(static_cast<uint8_t>(v & 0xFF));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; i++) U8(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Float(float f) {
        uint32_t u = 0;
        std::memcpy(&u, &f, sizeof(u));
        U32(u);
    }
    void Punto(const TVector3& p) {
        Float(p.x);
        Float(p.y);
        Float(p.z);
    }
    void Puntos(const std::vector<TVector3>& puntos) {
        for (const TVector3& p : puntos) Punto(p);
    }
    // One count serves both lines, and LeerCosta reads that many points for each, so rotura must
    // hold as many points as inicio or everything after it is read out of place.
    void Costas(const std::vector<TCostaOlas>& costas) {
        I32(static_cast<int32_t>(costas.size()));
        for (const TCostaOlas& costa : costas) {
            I32(static_cast<int32_t>(costa.inicio.size()));
            Puntos(costa.inicio);
            Puntos(costa.rotura);
            I32(costa.textura);
        }
    }
    // A chunk's header; its size is written when the chunk ends.
    size_t AbrirBloque(uint16_t identificador) {
        const size_t inicio = datos.size();
        U16(identificador);
        U32(0);
        return inicio;
    }
    // The size includes the 6 header bytes and goes 2 bytes past the start, after the identifier.
    // A chunk of 256 x 256 pixels gives 262144 + 6 = 262150, stored as 06 00 04 00. The start is
    // kept as an offset because the buffer may move while it grows.
    void CerrarBloque(size_t inicio) {
        const auto tamano = static_cast<uint32_t>(datos.size() - inicio);
        for (int i = 0; i < 4; i++) datos[inicio + 2 + static_cast<size_t>(i)] = static_cast<uint8_t>((tamano >> (8 * i)) & 0xFF);
    }

    std::vector<uint8_t> datos;
};

}  // namespace

std::vector<uint8_t> EscribirFicheroOlas(const TFicheroOlas& fichero) {
    CEscritor e;
    e.U8('O');
    e.U8('L');
    e.U8('A');
    e.U8(fichero.version);
    e.Costas(fichero.olas);
    e.I32(static_cast<int32_t>(fichero.espumas.size()));
    for (const TLineaEspumaOlas& linea : fichero.espumas) {
        e.I32(static_cast<int32_t>(linea.puntos.size()));
        e.Puntos(linea.puntos);
        e.I32(linea.textura);
    }
    // Must match the reader, which looks for this group only in version 2; for other versions
    // ondas is left out.
    if (fichero.version == 2) e.Costas(fichero.ondas);
    e.I32(static_cast<int32_t>(fichero.texturas.size()));
    for (const TTexturaOlas& textura : fichero.texturas) {
        e.I32(textura.ancho);
        e.I32(textura.alto);
        // No pixel count is stored: the reader takes ancho * alto, so pixels must hold exactly
        // that many.
        for (uint32_t pixel : textura.pixels) e.U32(pixel);
    }
    return e.datos;
}

std::vector<uint8_t> EscribirFicheroRios(const std::vector<std::vector<uint32_t>>& texturas,
                                         const std::vector<TRioFichero>& rios) {
    CEscritor e;
    e.I32(kVersionRios);
    const size_t principal = e.AbrirBloque(kBloqueRios);
    e.I32(static_cast<int32_t>(texturas.size()));
    for (const std::vector<uint32_t>& pixels : texturas) {
        const size_t bloque = e.AbrirBloque(0x5981);
        for (uint32_t pixel : pixels) e.U32(pixel);
        e.CerrarBloque(bloque);
    }
    e.I32(static_cast<int32_t>(rios.size()));
    for (const TRioFichero& rio : rios) {
        const size_t bloque = e.AbrirBloque(0x5982);
        for (char c : rio.nombre) e.U8(static_cast<uint8_t>(c));
        e.Float(rio.flujoU);
        e.Float(rio.flujoV);
        e.I32(0);
        e.I32(rio.textura);
        e.I32(static_cast<int32_t>(rio.vertices.size()));
        for (const TVerticeRio& v : rio.vertices) {
            e.Float(v.x);
            e.Float(v.y);
            e.Float(v.z);
            e.U32(v.color);
            e.Float(v.u);
            e.Float(v.v);
        }
        e.I32(static_cast<int32_t>(rio.indices.size()));
        for (uint16_t indice : rio.indices) e.U16(indice);
        e.CerrarBloque(bloque);
    }
    // Closed last, so that its size spans the texture and river chunks inside it.
    e.CerrarBloque(principal);
    return e.datos;
}
