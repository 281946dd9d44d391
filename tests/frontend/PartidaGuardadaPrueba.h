#pragma once
// A saved game as the browsers read it, written by the test: the header the recorder writes
// first, and the 160 x 120 picture of 32-bit pixels it ends with (a gradient of the given tint)
// after its record. Between them no section of a real game: the browsers never read one.
#include <cstdint>
#include <string>
#include <vector>

#include "base/Fichero.h"
#include "orders/GrabadorReproductor.h"

namespace prueba {

// The pixel (x, y) of the picture: blue, green, red, alpha.
inline uint32_t PixelMiniatura(int32_t x, int32_t y, uint32_t tinte) {
    const uint32_t r = uint32_t(x * 255 / (kAnchoMiniatura - 1));
    const uint32_t g = uint32_t(y * 255 / (kAltoMiniatura - 1));
    return 0xFF000000 | (((r << 16) | (g << 8) | 0x40) ^ tinte);
}

// The picture's bytes in file order: little-endian words, blue, green, red, alpha.
inline std::vector<uint8_t> BytesMiniatura(uint32_t tinte) {
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < kAltoMiniatura; y++) {
        for (int32_t x = 0; x < kAnchoMiniatura; x++) {
            const uint32_t pixel = PixelMiniatura(x, y, tinte);
            for (int b = 0; b < 4; b++) bytes.push_back(uint8_t(pixel >> (8 * b)));
        }
    }
    return bytes;
}

// True when the file was written whole.
inline bool EscribirPartidaGuardada(const std::string& ruta, const TCabeceraPartida& cabecera,
                                    uint32_t tinte) {
    CFichero f;
    if (f.Abrir(ruta.c_str(), FICHERO_ESCRITURA_BINARIA) != 0) {
        return false;
    }
    int fallo = f.EscribirEntero(kVersionPartida) | f.EscribirEntero(0) |
                f.EscribirTexto(cabecera.fecha) | f.EscribirTexto(cabecera.hora) |
                f.EscribirTexto(cabecera.ficheroMision) | f.EscribirTexto(cabecera.nombreMision) |
                f.EscribirTexto(cabecera.escenario) | f.EscribirEntero(cabecera.tick) |
                f.EscribirByte(uint8_t(cabecera.tipoPartida)) |
                f.EscribirByte(uint8_t(cabecera.jugadores.size()));
    for (const TNombreJugadorPartida& jugador : cabecera.jugadores) {
        fallo |= f.EscribirTextoAncho(jugador.nombre);
    }
    fallo |= f.EscribirByte(0);
    const std::vector<uint8_t> imagen = BytesMiniatura(tinte);
    fallo |= f.EscribirEntero(int32_t(f.DarPosicion() + kBytesRegistroMiniatura)) |
             f.EscribirEntero(int32_t(SumaControlMiniatura(imagen.data())));
    const bool escrito = fallo == 0 && f.Escribir(imagen.data(), 1, imagen.size()) == imagen.size();
    f.Cerrar();
    return escrito;
}

// A header of a mission played for the given seconds by the named players.
inline TCabeceraPartida CabeceraPrueba(const char* mision, int32_t segundos,
                                       const std::vector<std::u16string>& jugadores) {
    TCabeceraPartida cabecera;
    std::string(mision).copy(cabecera.nombreMision, sizeof cabecera.nombreMision - 1);
    std::string("Misiones\\MisionPrueba.MIS").copy(cabecera.ficheroMision, kTamTextoPartida - 1);
    std::string("14/12/2026").copy(cabecera.fecha, kTamTextoPartida - 1);
    std::string("13:45:10").copy(cabecera.hora, kTamTextoPartida - 1);
    cabecera.tick = segundos * 15;
    for (const std::u16string& nombre : jugadores) {
        TNombreJugadorPartida jugador;
        nombre.copy(jugador.nombre, kTamTextoPartida - 1);
        cabecera.jugadores.push_back(jugador);
    }
    return cabecera;
}

}  // namespace prueba
