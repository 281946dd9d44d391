#pragma once
// The sample data tree's loading pictures, in "PantallasCarga", one set per width class of the
// display (up to 640, up to 800, wider):
// - the loading pictures "CARGA_6_Muestra.bmp", "CARGA_8_Muestra.bmp" and "CARGA_1_Muestra.bmp",
//   drawn over the whole screen while a mission loads: a dusk gradient in the class's own hue
//   with the game's name across it;
// - the overlays "LOADING6.TGA", "LOADING8.TGA" and "LOADING1.TGA", drawn at their own size over
//   the loading picture: "CARGANDO" in white with a dark outline, on transparent pixels;
// - the fallbacks "Load6.bmp", "Load8.bmp" and "Load1.bmp", shown when no loading picture of the
//   class is there and behind a client's wait for the host: the gradient without the name.
// - the progress bars "BARRA_640.BMP", "BARRA_800.BMP" and "BARRA_1024.BMP", drawn column by
//   column as a load goes on: a bronze bar, lighter along its top;
// - the restore pictures "RESTORE6.BMP", "RESTORE8.BMP" and "RESTORE1.BMP", shown above the bar
//   while the display device rebuilds its textures: "RESTAURANDO" on a dark framed panel.
// The pictures are 24-bit, half the class's screen on each side, since they are stretched over
// the screen anyway; the overlays are 32-bit with alpha; bars and restore pictures are drawn at
// their own size, centred on the screen where the loading screen puts them.
//
// Also the sample mission's timing files under "temp", one per variant ("Romanos01_0MIS.ldr" to
// "Romanos01_2MIS.ldr"): a pair per progress step of the sample mission's load, evenly over 2 s,
// so the bar moves from the first load on.
//
// Header only, so the generator program and the tests share it.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "CarpetaMuestra.h"
#include "Fuente8x8.h"
#include "base/Fichero.h"
#include "base/ImagenBmp.h"
#include "base/ImagenTga.h"

namespace pantallas_carga {

constexpr const char* kCarpeta = "PantallasCarga";
constexpr const char* kTitulo = "VARNHOLT";
constexpr const char* kTextoCarga = "CARGANDO";

// One width class: its files, its pictures' size, its hue and the overlay's letter scale.
struct TClaseAncho {
    const char* pantalla;
    const char* rotulo;
    const char* respaldo;
    int32_t ancho;
    int32_t alto;
    uint8_t tono[3];  // red, green, blue at the horizon
    int32_t escalaRotulo;
    const char* barra;
    int32_t anchoBarra;
    int32_t altoBarra;
    const char* restauracion;
    int32_t anchoRestauracion;
    int32_t altoRestauracion;
};

inline constexpr TClaseAncho kClases[] = {
    {"CARGA_6_Muestra.bmp", "LOADING6.TGA", "Load6.bmp", 320, 240, {200, 96, 40}, 2,
     "BARRA_640.BMP", 158, 12, "RESTORE6.BMP", 100, 32},
    {"CARGA_8_Muestra.bmp", "LOADING8.TGA", "Load8.bmp", 400, 300, {64, 144, 200}, 2,
     "BARRA_800.BMP", 196, 14, "RESTORE8.BMP", 110, 40},
    {"CARGA_1_Muestra.bmp", "LOADING1.TGA", "Load1.bmp", 512, 384, {120, 176, 72}, 3,
     "BARRA_1024.BMP", 252, 18, "RESTORE1.BMP", 164, 56},
};

// The sample mission's load: its timing files, one per variant, and its progress steps, which
// a test keeps equal to the steps the load takes (most of them the AI sector grid's, one per
// pair of neighbouring sectors).
constexpr const char* kCarpetaTiempos = "temp";
constexpr const char* kMisionTiempos = "Romanos01";
constexpr int32_t kVariantesMision = 3;
constexpr int32_t kPasosCargaMuestra = 177;
constexpr int32_t kTiempoCargaMuestra = 2000;

// Pixels blue, green, red (and alpha) packed as 0xAARRGGBB, top row first.
struct TLienzo {
    int32_t ancho = 0;
    int32_t alto = 0;
    std::vector<uint32_t> pixeles;

    TLienzo(int32_t a, int32_t h, uint32_t color)
        : ancho(a), alto(h), pixeles(size_t(a) * size_t(h), color) {}
    void Poner(int32_t x, int32_t y, uint32_t color) {
        if (x >= 0 && y >= 0 && x < ancho && y < alto) {
            pixeles[size_t(y) * size_t(ancho) + size_t(x)] = color;
        }
    }
    uint32_t Dar(int32_t x, int32_t y) const {
        return pixeles[size_t(y) * size_t(ancho) + size_t(x)];
    }
};

inline uint32_t Color(int32_t r, int32_t g, int32_t b, int32_t a = 255) {
    const auto canal = [](int32_t v) { return uint32_t(std::clamp(v, 0, 255)); };
    return canal(a) << 24 | canal(r) << 16 | canal(g) << 8 | canal(b);
}

// The text in the 8 x 8 font, each font pixel a square of the scale, its top-left corner at
// (x, y).
inline void Escribir(TLienzo* lienzo, const char* texto, int32_t x, int32_t y, int32_t escala,
                     uint32_t color) {
    for (int32_t c = 0; texto[c] != 0; c++) {
        for (int32_t py = 0; py < fuente8x8::kLadoCelda * escala; py++) {
            for (int32_t px = 0; px < fuente8x8::kLadoCelda * escala; px++) {
                if (fuente8x8::Tinta(texto[c], px / escala, py / escala)) {
                    lienzo->Poner(x + (c * fuente8x8::kLadoCelda) * escala + px, y + py, color);
                }
            }
        }
    }
}

inline int32_t AnchoTexto(const char* texto, int32_t escala) {
    return int32_t(std::char_traits<char>::length(texto)) * fuente8x8::kLadoCelda * escala;
}

// Night sky at the top to the class's hue at the horizon (two thirds down), then dark ground.
inline TLienzo Fondo(const TClaseAncho& clase) {
    TLienzo lienzo(clase.ancho, clase.alto, 0);
    const int32_t horizonte = clase.alto * 2 / 3;
    for (int32_t y = 0; y < clase.alto; y++) {
        int32_t rgb[3];
        for (int32_t i = 0; i < 3; i++) {
            const int32_t suelo = clase.tono[i] / 5;
            rgb[i] = y < horizonte ? 16 + (clase.tono[i] - 16) * y / horizonte
                                   : suelo * (clase.alto - y) / (clase.alto - horizonte);
        }
        for (int32_t x = 0; x < clase.ancho; x++) {
            lienzo.Poner(x, y, Color(rgb[0], rgb[1], rgb[2]));
        }
    }
    return lienzo;
}

inline TLienzo PantallaCarga(const TClaseAncho& clase) {
    TLienzo lienzo = Fondo(clase);
    const int32_t escala = clase.ancho / 80;
    const int32_t x = (clase.ancho - AnchoTexto(kTitulo, escala)) / 2;
    Escribir(&lienzo, kTitulo, x + escala, clase.alto / 4 + escala, escala, Color(0, 0, 0));
    Escribir(&lienzo, kTitulo, x, clase.alto / 4, escala, Color(240, 224, 176));
    return lienzo;
}

// "CARGANDO" in white, outlined one font pixel wide in dark grey, the rest transparent.
inline TLienzo Rotulo(const TClaseAncho& clase) {
    const int32_t escala = clase.escalaRotulo;
    const int32_t margen = escala;
    TLienzo lienzo(AnchoTexto(kTextoCarga, escala) + 2 * margen,
                   fuente8x8::kLadoCelda * escala + 2 * margen, 0);
    for (int32_t dy = -1; dy <= 1; dy++) {
        for (int32_t dx = -1; dx <= 1; dx++) {
            Escribir(&lienzo, kTextoCarga, margen + dx * escala, margen + dy * escala, escala,
                     Color(32, 32, 32));
        }
    }
    Escribir(&lienzo, kTextoCarga, margen, margen, escala, Color(255, 255, 255));
    return lienzo;
}

// Bronze, lighter towards the top edge, with a dark line along the bottom.
inline TLienzo Barra(const TClaseAncho& clase) {
    TLienzo lienzo(clase.anchoBarra, clase.altoBarra, 0);
    for (int32_t y = 0; y < clase.altoBarra; y++) {
        const int32_t luz = y == clase.altoBarra - 1 ? -120 : 60 - 90 * y / clase.altoBarra;
        for (int32_t x = 0; x < clase.anchoBarra; x++) {
            lienzo.Poner(x, y, Color(176 + luz, 120 + luz, 48 + luz));
        }
    }
    return lienzo;
}

// "RESTAURANDO" centred on a dark panel in a light frame.
inline TLienzo Restauracion(const TClaseAncho& clase) {
    const int32_t ancho = clase.anchoRestauracion;
    const int32_t alto = clase.altoRestauracion;
    TLienzo lienzo(ancho, alto, Color(24, 20, 16));
    for (int32_t x = 0; x < ancho; x++) {
        lienzo.Poner(x, 0, Color(200, 176, 120));
        lienzo.Poner(x, alto - 1, Color(200, 176, 120));
    }
    for (int32_t y = 0; y < alto; y++) {
        lienzo.Poner(0, y, Color(200, 176, 120));
        lienzo.Poner(ancho - 1, y, Color(200, 176, 120));
    }
    const char* texto = "RESTAURANDO";
    Escribir(&lienzo, texto, (ancho - AnchoTexto(texto, 1)) / 2,
             (alto - fuente8x8::kLadoCelda) / 2, 1, Color(240, 224, 176));
    return lienzo;
}

// A timing file as the loading screen reads it: the total, the pair count, then each step's time
// and number, little-endian 32-bit words. The count is given apart so that bad files can be made.
using TParesTiempos = std::vector<std::pair<int32_t, int32_t>>;
inline std::vector<uint8_t> CodificarTiempos(int32_t total, int32_t pares,
                                             const TParesTiempos& lista) {
    std::vector<uint8_t> bytes;
    const auto entero = [&bytes](int32_t v) {
        for (int i = 0; i < 4; i++) {
            bytes.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        }
    };
    entero(total);
    entero(pares);
    for (const auto& [tiempo, paso] : lista) {
        entero(tiempo);
        entero(paso);
    }
    return bytes;
}

inline std::vector<uint8_t> TiemposMuestra() {
    TParesTiempos lista;
    for (int32_t paso = 0; paso < kPasosCargaMuestra; paso++) {
        lista.emplace_back((paso + 1) * kTiempoCargaMuestra / kPasosCargaMuestra, paso);
    }
    return CodificarTiempos(kTiempoCargaMuestra, kPasosCargaMuestra, lista);
}

inline std::string NombreTiempos(int32_t variante) {
    return std::string(kMisionTiempos) + "_" + std::to_string(variante) + "MIS.ldr";
}

inline bool GuardarBytes(const std::filesystem::path& ruta, const std::vector<uint8_t>& bytes) {
    CFichero* fichero = AbrirFichero(ruta.string().c_str(), FICHERO_ESCRITURA_BINARIA);
    if (fichero == nullptr) {
        return false;
    }
    const bool escrito = fichero->Escribir(bytes.data(), 1, bytes.size()) == bytes.size();
    CerrarFichero(fichero);
    return escrito;
}

// The picture as a 24-bit BMP, rows from the bottom as the format keeps them.
inline bool GuardarBMP(const std::filesystem::path& ruta, const TLienzo& lienzo) {
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(lienzo.ancho) * size_t(lienzo.alto) * 3);
    for (int32_t y = lienzo.alto - 1; y >= 0; y--) {
        for (int32_t x = 0; x < lienzo.ancho; x++) {
            const uint32_t c = lienzo.Dar(x, y);
            bytes.insert(bytes.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
        }
    }
    CFichero* fichero = AbrirFichero(ruta.string().c_str(), FICHERO_ESCRITURA_BINARIA);
    if (fichero == nullptr) {
        return false;
    }
    const bool escrito =
        EscribirBMP(fichero, lienzo.ancho, lienzo.alto, 24, bytes.data(), 2835, 2835) == 0;
    CerrarFichero(fichero);
    return escrito;
}

inline bool GuardarTGA(const std::filesystem::path& ruta, const TLienzo& lienzo) {
    CFichero* fichero = AbrirFichero(ruta.string().c_str(), FICHERO_ESCRITURA_BINARIA);
    if (fichero == nullptr) {
        return false;
    }
    const bool escrito =
        EscribirTGA(fichero, lienzo.ancho, lienzo.alto, lienzo.pixeles.data()) == 0;
    CerrarFichero(fichero);
    return escrito;
}

inline bool GenerarTiempos(const std::string& raiz, std::string& error) {
    const std::filesystem::path carpeta = std::filesystem::path(raiz) / kCarpetaTiempos;
    if (!muestra::CrearCarpeta(carpeta, error)) {
        return false;
    }
    for (int32_t variante = 0; variante < kVariantesMision; variante++) {
        const std::filesystem::path ruta = carpeta / NombreTiempos(variante);
        if (!GuardarBytes(ruta, TiemposMuestra())) {
            error = "no se pudo escribir " + ruta.string();
            return false;
        }
    }
    return true;
}

// Writes the fifteen pictures and the timing files under the data root; false with the reason.
inline bool Generar(const std::string& raiz, std::string& error) {
    const std::filesystem::path carpeta = std::filesystem::path(raiz) / kCarpeta;
    if (!muestra::CrearCarpeta(carpeta, error)) {
        return false;
    }
    for (const TClaseAncho& clase : kClases) {
        const struct {
            const char* fichero;
            bool hecho;
        } escritos[] = {
            {clase.pantalla, GuardarBMP(carpeta / clase.pantalla, PantallaCarga(clase))},
            {clase.rotulo, GuardarTGA(carpeta / clase.rotulo, Rotulo(clase))},
            {clase.respaldo, GuardarBMP(carpeta / clase.respaldo, Fondo(clase))},
            {clase.barra, GuardarBMP(carpeta / clase.barra, Barra(clase))},
            {clase.restauracion, GuardarBMP(carpeta / clase.restauracion, Restauracion(clase))},
        };
        for (const auto& escrito : escritos) {
            if (!escrito.hecho) {
                error = "no se pudo escribir " + (carpeta / escrito.fichero).string();
                return false;
            }
        }
    }
    return GenerarTiempos(raiz, error);
}

}  // namespace pantallas_carga
