#pragma once
// A map's AI data file written from plain records: the record count, then each village's record
// in a chunk of its own, field by field, little-endian, in the order the reader takes them.
//
// Header only, so whatever prepares a map's AI data and the tests that load what it writes share
// it.
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "EscritorEscenario.h"

namespace escenario_muestra {

struct TCasillaEscrita {
    int32_t x = 0;
    int32_t y = 0;
};

struct TTernaEscrita {
    TCasillaEscrita a;
    TCasillaEscrita b;
    TCasillaEscrita c;
    int32_t valor = 0;
};

struct TPuebloIAEscrito {
    TCasillaEscrita casilla;  // the village's cell
    std::array<std::vector<TCasillaEscrita>, 7> puntos;
    std::array<std::vector<TTernaEscrita>, 4> ternas;
    int32_t valor1 = 0;
    int32_t valor2 = 0;
};

// The identifier of the records' chunks.
constexpr uint16_t kIdBloquePuebloIA = 254;

inline void EscribirCasilla(CEscritorBytes& bytes, const TCasillaEscrita& casilla) {
    bytes.Entero(casilla.x).Entero(casilla.y);
}

// One record's bytes, without its chunk header.
inline CEscritorBytes BytesPuebloIA(const TPuebloIAEscrito& pueblo) {
    CEscritorBytes bytes;
    EscribirCasilla(bytes, pueblo.casilla);
    for (const auto& lista : pueblo.puntos) {
        bytes.Entero(static_cast<int32_t>(lista.size()));
        for (const TCasillaEscrita& casilla : lista) {
            EscribirCasilla(bytes, casilla);
        }
    }
    for (const auto& lista : pueblo.ternas) {
        bytes.Entero(static_cast<int32_t>(lista.size()));
        for (const TTernaEscrita& terna : lista) {
            EscribirCasilla(bytes, terna.a);
            EscribirCasilla(bytes, terna.b);
            EscribirCasilla(bytes, terna.c);
            bytes.Entero(terna.valor);
        }
    }
    bytes.Entero(pueblo.valor1).Entero(pueblo.valor2);
    return bytes;
}

inline CEscritorBytes BytesDatosIA(const std::vector<TPuebloIAEscrito>& pueblos) {
    CEscritorBytes bytes;
    bytes.Entero(static_cast<int32_t>(pueblos.size()));
    for (const TPuebloIAEscrito& pueblo : pueblos) {
        bytes.Bloque(kIdBloquePuebloIA, BytesPuebloIA(pueblo));
    }
    return bytes;
}

// Writes the file; false when it cannot be written whole.
inline bool EscribirDatosIA(const std::string& ruta, const std::vector<TPuebloIAEscrito>& pueblos) {
    const CEscritorBytes escritas = BytesDatosIA(pueblos);
    const std::vector<uint8_t>& bytes = escritas.Bytes();
    std::ofstream salida(ruta, std::ios::binary | std::ios::trunc);
    salida.write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    return salida.good();
}

}  // namespace escenario_muestra
