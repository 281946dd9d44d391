#pragma once
// The sample data tree's bitmap fonts (.fnb) and the fonts the tests load, drawn from our own 8x8
// glyph sheet (tools/Fuente8x8.h): printable ASCII and the Spanish letters (á é í ó ú Á É Í Ó
// Ú ñ Ñ ü Ü ¿ ¡, by their Windows-1252 codes, which are also their UTF-16 ones). Glyphs are cut
// to their ink, scaled (twice the size through Scale2x, which keeps diagonals smooth) and packed
// into texture pages row by row with one clear pixel between them. Ink is opaque white, so text
// takes the colour it is drawn with.
//
// Header only, so the generator program, the tests and the benchmarks share it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "CarpetaMuestra.h"
#include "Fuente8x8.h"
#include "base/Fichero.h"

namespace fuentes_muestra {

constexpr uint32_t kMarca = 0x424E462E;  // ".FNB"
constexpr uint32_t kVersion = 1;         // the word after the mark, which readers skip
constexpr uint32_t kTinta = 0xFFFFFFFF;

// One glyph as the file stores it.
struct TGlifoFnb {
    int32_t x = 0, y = 0, ancho = 0, alto = 0, avance = 0, pagina = 0, offsetX = 0, offsetY = 0;
};

struct TPaginaFnb {
    int32_t ancho = 0, alto = 0;
    std::vector<uint32_t> pixeles;  // ARGB, top row first
};

// A whole font. The newer form maps characters by pairs; the older one by 256 glyph numbers.
struct TFuenteFnb {
    bool formaAntigua = false;
    std::vector<std::pair<uint16_t, uint16_t>> pares;  // character, glyph
    std::array<int32_t, 256> indiceAntiguo{};
    std::vector<TGlifoFnb> glifos;
    int32_t avanceEspacio = 0;
    int32_t altoLinea = 0;
    std::vector<TPaginaFnb> paginas;
};

// Writes the font field by field, little-endian; false with the reason on failure.
inline bool EscribirFnb(const std::string& ruta, const TFuenteFnb& fuente, std::string& error) {
    CFichero* fichero = AbrirFichero(ruta.c_str(), FICHERO_ESCRITURA_BINARIA);
    if (fichero == nullptr) {
        error = "no se pudo abrir " + ruta;
        return false;
    }
    int fallos = 0;
    auto entero = [&](int32_t valor) { fallos += fichero->EscribirEntero(valor); };
    if (fuente.formaAntigua) {
        for (int32_t glifo : fuente.indiceAntiguo) {
            entero(glifo);
        }
    } else {
        entero(int32_t(kMarca));
        entero(int32_t(kVersion));
        entero(int32_t(fuente.pares.size()));
        for (const auto& [caracter, glifo] : fuente.pares) {
            fallos += fichero->EscribirWord(caracter) + fichero->EscribirWord(glifo);
        }
    }
    entero(int32_t(fuente.glifos.size()));
    for (const TGlifoFnb& g : fuente.glifos) {
        for (int32_t campo : {g.x, g.y, g.ancho, g.alto, g.avance, g.pagina, g.offsetX,
                              g.offsetY}) {
            entero(campo);
        }
    }
    entero(fuente.avanceEspacio);
    entero(fuente.altoLinea);
    entero(int32_t(fuente.paginas.size()));
    for (const TPaginaFnb& pagina : fuente.paginas) {
        entero(pagina.ancho);
        entero(pagina.alto);
        for (uint32_t pixel : pagina.pixeles) {
            entero(int32_t(pixel));  // bytes B, G, R, A
        }
    }
    CerrarFichero(fichero);
    if (fallos != 0) {
        error = "no se pudo escribir " + ruta;
        return false;
    }
    return true;
}

// Glyph masks: the sheet's 8 x 8 cell with three more rows above for the capitals' accents.
// Row kFilaBase is the baseline: capitals stand on the row above it.
constexpr int kFilasExtra = 3;
constexpr int kFilasMascara = fuente8x8::kLadoCelda + kFilasExtra;
constexpr int kFilaBase = 7;
using TMascara = std::array<std::array<bool, fuente8x8::kLadoCelda>, kFilasMascara>;

enum class EMarca { Ninguna, Aguda, Tilde, Dieresis };

// Two rows of each mark, eight columns as the sheet's cells.
inline const char* const* FilasMarca(EMarca marca) {
    static const char* const kAguda[2] = {"    #   ", "   #    "};
    static const char* const kTilde[2] = {"  ## #  ", " #  ##  "};
    static const char* const kDieresis[2] = {"        ", " #   #  "};
    switch (marca) {
        case EMarca::Aguda:
            return kAguda;
        case EMarca::Tilde:
            return kTilde;
        default:
            return kDieresis;
    }
}

// A letter of the sheet with a mark above it, or the sheet's glyph turned upside down.
struct TLetraCompuesta {
    uint8_t codigo;  // Windows-1252
    char base;
    EMarca marca;
    bool girada;
};

inline constexpr TLetraCompuesta kLetrasEspanolas[] = {
    {0xE1, 'a', EMarca::Aguda, false},    {0xE9, 'e', EMarca::Aguda, false},
    {0xED, 'i', EMarca::Aguda, false},    {0xF3, 'o', EMarca::Aguda, false},
    {0xFA, 'u', EMarca::Aguda, false},    {0xC1, 'A', EMarca::Aguda, false},
    {0xC9, 'E', EMarca::Aguda, false},    {0xCD, 'I', EMarca::Aguda, false},
    {0xD3, 'O', EMarca::Aguda, false},    {0xDA, 'U', EMarca::Aguda, false},
    {0xF1, 'n', EMarca::Tilde, false},    {0xD1, 'N', EMarca::Tilde, false},
    {0xFC, 'u', EMarca::Dieresis, false}, {0xDC, 'U', EMarca::Dieresis, false},
    {0xBF, '?', EMarca::Ninguna, true},   {0xA1, '!', EMarca::Ninguna, true},
};

// The sheet's glyph of a printable ASCII character in the mask's rows.
inline TMascara MascaraHoja(int caracter) {
    TMascara mascara{};
    for (int y = 0; y < fuente8x8::kLadoCelda; y++) {
        for (int x = 0; x < fuente8x8::kLadoCelda; x++) {
            mascara[y + kFilasExtra][x] = fuente8x8::Tinta(caracter, x, y);
        }
    }
    return mascara;
}

// A Spanish letter: small letters take the mark in place of their own top rows (the i its dot),
// capitals above them, with one clear row between; upside-down signs turn about the cell.
inline TMascara MascaraCompuesta(const TLetraCompuesta& letra) {
    const TMascara base = MascaraHoja(letra.base);
    if (letra.girada) {
        TMascara girada{};
        for (int y = 0; y <= kFilaBase; y++) {
            for (int x = 0; x + 1 < fuente8x8::kLadoCelda; x++) {
                girada[kFilaBase - y + kFilasExtra][fuente8x8::kLadoCelda - 2 - x] =
                    base[y + kFilasExtra][x];
            }
        }
        return girada;
    }
    TMascara mascara = base;
    const bool mayuscula = letra.base >= 'A' && letra.base <= 'Z';
    const int primera = mayuscula ? 0 : kFilasExtra - 1;
    for (int fila = 0; fila < 2; fila++) {
        const char* patron = FilasMarca(letra.marca)[fila];
        for (int x = 0; x < fuente8x8::kLadoCelda; x++) {
            mascara[primera + fila][x] = patron[x] == '#';
        }
    }
    if (!mayuscula) {
        mascara[kFilasExtra + 1] = {};
    }
    return mascara;
}

// A glyph's ink cut to its box, at the font's scale, with its place from the pen.
struct TTinta {
    int ancho = 0, alto = 0;
    int offsetY = 0;  // top of the box from the baseline
    std::vector<bool> pixeles;

    bool En(int x, int y) const {
        return x >= 0 && y >= 0 && x < ancho && y < alto && pixeles[size_t(y) * ancho + x];
    }
};

inline TTinta Recortar(const TMascara& mascara) {
    int x0 = fuente8x8::kLadoCelda, y0 = kFilasMascara, x1 = -1, y1 = -1;
    for (int y = 0; y < kFilasMascara; y++) {
        for (int x = 0; x < fuente8x8::kLadoCelda; x++) {
            if (mascara[y][x]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    }
    TTinta tinta;
    if (x1 < 0) {
        return tinta;
    }
    tinta.ancho = x1 - x0 + 1;
    tinta.alto = y1 - y0 + 1;
    tinta.offsetY = y0 - kFilasExtra - kFilaBase;
    for (int y = y0; y <= y1; y++) {
        for (int x = x0; x <= x1; x++) {
            tinta.pixeles.push_back(mascara[y][x]);
        }
    }
    return tinta;
}

// Scale2x: each pixel becomes four, a corner taking the colour of the two neighbours that meet
// there when they agree and the other two differ.
inline TTinta Doblar(const TTinta& t) {
    TTinta doble;
    doble.ancho = 2 * t.ancho;
    doble.alto = 2 * t.alto;
    doble.offsetY = 2 * t.offsetY;
    doble.pixeles.assign(size_t(doble.ancho) * doble.alto, false);
    for (int y = 0; y < t.alto; y++) {
        for (int x = 0; x < t.ancho; x++) {
            const bool p = t.En(x, y), a = t.En(x, y - 1), b = t.En(x + 1, y),
                       c = t.En(x - 1, y), d = t.En(x, y + 1);
            const bool esquinas[4] = {c == a && c != d && a != b ? a : p,
                                      a == b && a != c && b != d ? b : p,
                                      d == c && d != b && c != a ? c : p,
                                      b == d && b != a && d != c ? d : p};
            for (int i = 0; i < 4; i++) {
                doble.pixeles[size_t(2 * y + i / 2) * doble.ancho + 2 * x + i % 2] = esquinas[i];
            }
        }
    }
    return doble;
}

// What a font is made of: its characters in packing order, scale 1 or 2, and its page size.
struct TReceta {
    std::vector<uint8_t> caracteres;
    int escala = 1;
    int32_t avanceEspacio = 4;
    int32_t altoLinea = 10;
    int32_t anchoPagina = 128;
    int32_t altoPagina = 128;
};

inline TMascara MascaraDe(uint8_t caracter) {
    for (const TLetraCompuesta& letra : kLetrasEspanolas) {
        if (letra.codigo == caracter) {
            return MascaraCompuesta(letra);
        }
    }
    return MascaraHoja(caracter);
}

// Printable ASCII but the space (the font's space is an advance), then the Spanish letters.
inline std::vector<uint8_t> CaracteresMuestra() {
    std::vector<uint8_t> caracteres;
    for (int c = fuente8x8::kPrimerCaracter + 1; c <= fuente8x8::kUltimoDibujado; c++) {
        caracteres.push_back(uint8_t(c));
    }
    for (const TLetraCompuesta& letra : kLetrasEspanolas) {
        caracteres.push_back(letra.codigo);
    }
    return caracteres;
}

// Builds the font: glyphs in the recipe's order, one unit of space before each and none after,
// rows of glyphs filling each page before the next one starts.
inline TFuenteFnb ConstruirFuente(const TReceta& receta) {
    TFuenteFnb fuente;
    fuente.avanceEspacio = receta.avanceEspacio;
    fuente.altoLinea = receta.altoLinea;
    auto nuevaPagina = [&] {
        fuente.paginas.push_back({receta.anchoPagina, receta.altoPagina,
                                  std::vector<uint32_t>(size_t(receta.anchoPagina) *
                                                        size_t(receta.altoPagina))});
    };
    nuevaPagina();
    int x = 0, y = 0, altoFila = 0;
    for (uint8_t caracter : receta.caracteres) {
        TTinta tinta = Recortar(MascaraDe(caracter));
        if (receta.escala == 2) {
            tinta = Doblar(tinta);
        }
        if (x + tinta.ancho > receta.anchoPagina) {
            x = 0, y += altoFila + 1, altoFila = 0;
        }
        if (y + tinta.alto > receta.altoPagina) {
            x = 0, y = 0, altoFila = 0;
            nuevaPagina();
        }
        TPaginaFnb& pagina = fuente.paginas.back();
        for (int fy = 0; fy < tinta.alto; fy++) {
            for (int fx = 0; fx < tinta.ancho; fx++) {
                if (tinta.En(fx, fy)) {
                    pagina.pixeles[size_t(y + fy) * pagina.ancho + x + fx] = kTinta;
                }
            }
        }
        const int32_t unidad = receta.escala;
        fuente.pares.emplace_back(caracter, uint16_t(fuente.glifos.size()));
        fuente.glifos.push_back({x, y, tinta.ancho, tinta.alto, tinta.ancho + unidad,
                                 int32_t(fuente.paginas.size() - 1), unidad, tinta.offsetY});
        x += tinta.ancho + 1;
        altoFila = std::max(altoFila, tinta.alto);
    }
    return fuente;
}

// The same font in the older form, which maps the characters 0 to 255.
inline TFuenteFnb FormaAntigua(TFuenteFnb fuente) {
    fuente.formaAntigua = true;
    fuente.indiceAntiguo.fill(-1);
    for (const auto& [caracter, glifo] : fuente.pares) {
        if (caracter < fuente.indiceAntiguo.size()) {
            fuente.indiceAntiguo[caracter] = glifo;
        }
    }
    return fuente;
}

// The game's fonts, "Fonts\Arial_20.fnb" (twice the sheet, two pages) and "Fonts\Arial_10.FNB"
// (the sheet's size, one page), under the data root.
inline bool GenerarFuentes(const std::string& raiz, std::string& error) {
    const std::filesystem::path carpeta = std::filesystem::path(raiz) / "Fonts";
    const TReceta grande{CaracteresMuestra(), 2, 8, 20, 128, 128};
    const TReceta pequena{CaracteresMuestra(), 1, 4, 10, 128, 128};
    return muestra::CrearCarpeta(carpeta, error) &&
           EscribirFnb((carpeta / "Arial_20.fnb").string(), ConstruirFuente(grande), error) &&
           EscribirFnb((carpeta / "Arial_10.FNB").string(), ConstruirFuente(pequena), error);
}

// The tests' fonts at the sheet's size: digits, capitals and a few signs fill the first 64 x 32
// page of "dos_paginas.fnb" and the small letters the second; "antigua.fnb" is the older form of
// the capitals and the Spanish letters on one 64 x 64 page.
inline std::vector<uint8_t> Caracteres(const std::string& texto) {
    return {texto.begin(), texto.end()};
}

inline bool GenerarFixtures(const std::string& carpeta, std::string& error) {
    const std::filesystem::path ruta(carpeta);
    const TReceta dosPaginas{
        Caracteres("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-.,:!?abcdefghijklmnopqrstuvwxyz"), 1, 4,
        10, 64, 32};
    std::vector<uint8_t> antiguos = Caracteres("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (const TLetraCompuesta& letra : kLetrasEspanolas) {
        antiguos.push_back(letra.codigo);
    }
    const TReceta antigua{antiguos, 1, 4, 10, 64, 64};
    return muestra::CrearCarpeta(ruta, error) &&
           EscribirFnb((ruta / "dos_paginas.fnb").string(), ConstruirFuente(dosPaginas), error) &&
           EscribirFnb((ruta / "antigua.fnb").string(), FormaAntigua(ConstruirFuente(antigua)),
                       error);
}

}  // namespace fuentes_muestra
