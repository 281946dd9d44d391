#pragma once
// The sample data tree's debug font, "misc\Font8x8.tga": 128 x 64 pixels with alpha, 16 x 8 cells
// of 8 x 8 pixels for the characters from 32 on, the first row of cells holding 32 to 47. The
// glyphs come from our own sheet below (printable ASCII, 32 to 126); the cells from 127 on stay
// empty. Ink is opaque white, so the text takes the colour it is drawn with; the rest is fully
// transparent black.
//
// Header only, so the generator program and the tests that need the font share it.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CarpetaMuestra.h"
#include "base/Fichero.h"
#include "base/ImagenTga.h"

namespace fuente8x8 {

constexpr int kLadoCelda = 8;
constexpr int kColumnas = 16;
constexpr int kFilas = 8;
constexpr int kAncho = kColumnas * kLadoCelda;
constexpr int kAlto = kFilas * kLadoCelda;
constexpr int kPrimerCaracter = 32;
constexpr int kUltimoDibujado = 126;
constexpr const char* kCarpeta = "misc";
constexpr const char* kFichero = "Font8x8.tga";

constexpr int kGlifosPorBanda = 8;
// The glyph sheet: the characters from 32 to 126 in bands of eight, each band eight rows of
// eight pixels per glyph; '#' is ink. Capitals and digits stand on row 6, descenders use row 7.
inline constexpr const char* kHoja[] = {
    // space ! " # $ % & '
    "           #      # #     # #      #     ##       ##       #    ",
    "           #      # #     # #     ####   ##  #   #  #      #    ",
    "           #      # #    #####   # #        #    # #      #     ",
    "           #              # #     ###      #      #             ",
    "           #             #####     # #    #      # # #          ",
    "                          # #    ####    #  ##   #  #           ",
    "           #              # #      #        ##    ## #          ",
    "                                                                ",
    // ( ) * + , - . /
    "    #     #                                                  #  ",
    "   #       #       #       #                                 #  ",
    "  #         #    # # #     #                                #   ",
    "  #         #     ###    #####           #####             #    ",
    "  #         #    # # #     #                              #     ",
    "   #       #       #       #       #              ##     #      ",
    "    #     #                        #              ##     #      ",
    "                                  #                             ",
    // 0 1 2 3 4 5 6 7
    "  ###      #      ###    ####       #    #####     ##    #####  ",
    " #   #    ##     #   #       #     ##    #        #          #  ",
    " #  ##   # #         #       #    # #    ####    #          #   ",
    " # # #     #       ##     ###    #  #        #   ####      #    ",
    " ##  #     #      #          #   #####       #   #   #    #     ",
    " #   #     #     #           #      #    #   #   #   #    #     ",
    "  ###    #####   #####   ####       #     ###     ###     #     ",
    "                                                                ",
    // 8 9 : ; < = > ?
    "  ###     ###                       #             #       ###   ",
    " #   #   #   #    ##      ##       #               #     #   #  ",
    " #   #   #   #    ##      ##      #      #####      #        #  ",
    "  ###     ####                   #                   #     ##   ",
    " #   #       #    ##      ##      #      #####      #      #    ",
    " #   #      #     ##      ##       #               #            ",
    "  ###     ##              #         #             #        #    ",
    "                                                                ",
    // @ A B C D E F G
    "  ###      #     ####     ####   ###     #####   #####    ####  ",
    " #   #    # #    #   #   #       #  #    #       #       #      ",
    " # ###   #   #   #   #   #       #   #   #       #       #      ",
    " # # #   #   #   ####    #       #   #   ####    ####    #  ##  ",
    " # ###   #####   #   #   #       #   #   #       #       #   #  ",
    " #       #   #   #   #   #       #  #    #       #       #   #  ",
    "  ####   #   #   ####     ####   ###     #####   #        ####  ",
    "                                                                ",
    // H I J K L M N O
    " #   #   #####     ###   #   #   #       #   #   #   #    ###   ",
    " #   #     #        #    #  #    #       ## ##   ##  #   #   #  ",
    " #   #     #        #    # #     #       # # #   # # #   #   #  ",
    " #####     #        #    ##      #       # # #   #  ##   #   #  ",
    " #   #     #        #    # #     #       #   #   #   #   #   #  ",
    " #   #     #     #  #    #  #    #       #   #   #   #   #   #  ",
    " #   #   #####    ##     #   #   #####   #   #   #   #    ###   ",
    "                                                                ",
    // P Q R S T U V W
    " ####     ###    ####     ####   #####   #   #   #   #   #   #  ",
    " #   #   #   #   #   #   #         #     #   #   #   #   #   #  ",
    " #   #   #   #   #   #   #         #     #   #   #   #   #   #  ",
    " ####    #   #   ####     ###      #     #   #    # #    # # #  ",
    " #       # # #   # #         #     #     #   #    # #    # # #  ",
    " #       #  #    #  #        #     #     #   #     #     ## ##  ",
    " #        ## #   #   #   ####      #      ###      #     #   #  ",
    "                                                                ",
    // X Y Z [ \ ] ^ _
    " #   #   #   #   #####    ###    #        ###      #            ",
    "  # #    #   #       #    #      #          #     # #           ",
    "   #      # #       #     #       #         #    #   #          ",
    "   #       #       #      #        #        #                   ",
    "   #       #      #       #         #       #                   ",
    "  # #      #     #        #          #      #                   ",
    " #   #     #     #####    ###        #    ###                   ",
    "                                                         #####  ",
    // ` a b c d e f g
    "  #              #                   #             ##           ",
    "   #             #                   #            #             ",
    "          ###    ####     ####    ####    ###    ####     ####  ",
    "             #   #   #   #       #   #   #   #    #      #   #  ",
    "          ####   #   #   #       #   #   #####    #      #   #  ",
    "         #   #   #   #   #       #   #   #        #       ####  ",
    "          ####   ####     ####    ####    ###     #          #  ",
    "                                                          ###   ",
    // h i j k l m n o
    " #         #        #    #        ##                            ",
    " #                       #         #                            ",
    " ####     ##       ##    #  #      #     ## #    ####     ###   ",
    " #   #     #        #    # #       #     # # #   #   #   #   #  ",
    " #   #     #        #    ##        #     # # #   #   #   #   #  ",
    " #   #     #        #    # #       #     # # #   #   #   #   #  ",
    " #   #    ###    #  #    #  #     ###    #   #   #   #    ###   ",
    "                  ##                                            ",
    // p q r s t u v w
    "                                  #                             ",
    "                                  #                             ",
    " ####     ####   # ##     ####   ####    #   #   #   #   #   #  ",
    " #   #   #   #   ##  #   #        #      #   #   #   #   #   #  ",
    " #   #   #   #   #        ###     #      #   #    # #    # # #  ",
    " ####     ####   #           #    #  #   #  ##    # #    # # #  ",
    " #           #   #       ####      ##     ## #     #      # #   ",
    " #           #                                                  ",
    // x y z { | } ~
    "                            ##     #     ##             ",
    "                           #       #       #            ",
    " #   #   #   #   #####     #       #       #      #     ",
    "  # #    #   #      #     #        #        #    # # #  ",
    "   #     #   #     #       #       #       #        #   ",
    "  # #     ####    #        #       #       #            ",
    " #   #       #   #####      ##     #     ##             ",
    "          ###                                           ",
};

// Whether the character's glyph has ink at (x, y) of its cell.
inline bool Tinta(int caracter, int x, int y) {
    if (caracter < kPrimerCaracter || caracter > kUltimoDibujado) {
        return false;
    }
    const int glifo = caracter - kPrimerCaracter;
    const int banda = glifo / kGlifosPorBanda;
    const int fila = banda * kLadoCelda + y;
    return kHoja[fila][(glifo % kGlifosPorBanda) * kLadoCelda + x] == '#';
}

// The picture's pixels, 32-bit blue, green, red, alpha, top row first.
inline std::vector<uint32_t> Pixeles() {
    std::vector<uint32_t> pixeles(size_t(kAncho) * kAlto, 0);
    for (int y = 0; y < kAlto; y++) {
        for (int x = 0; x < kAncho; x++) {
            const int caracter = kPrimerCaracter + (y / kLadoCelda) * kColumnas + x / kLadoCelda;
            if (Tinta(caracter, x % kLadoCelda, y % kLadoCelda)) {
                pixeles[size_t(y) * kAncho + x] = 0xFFFFFFFF;
            }
        }
    }
    return pixeles;
}

// Writes the font under the data root; false with the reason on failure.
inline bool GenerarFuente(const std::string& raiz, std::string& error) {
    const std::filesystem::path carpeta = std::filesystem::path(raiz) / kCarpeta;
    if (!muestra::CrearCarpeta(carpeta, error)) {
        return false;
    }
    const std::string ruta = (carpeta / kFichero).string();
    CFichero* fichero = AbrirFichero(ruta.c_str(), FICHERO_ESCRITURA_BINARIA);
    if (fichero == nullptr) {
        error = "no se pudo abrir " + ruta;
        return false;
    }
    const std::vector<uint32_t> pixeles = Pixeles();
    const int escrito = EscribirTGA(fichero, kAncho, kAlto, pixeles.data());
    CerrarFichero(fichero);
    if (escrito != 0) {
        error = "no se pudo escribir " + ruta;
        return false;
    }
    return true;
}

}  // namespace fuente8x8
