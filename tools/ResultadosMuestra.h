#pragma once
// The result screens' sample pictures, made from nothing: a banner for each player colour, won
// ("GUI\Menus\Graficos\PlayerWin<n>.tga": the colour with a gold border and a wreath) and lost
// ("PlayerLose<n>.tga": the colour darkened with a torn lower edge), 512 x 32, drawn stretched over
// a results row of 600 x 32 (its wreath round on the screen, before the player's name); and two
// decorations of a won campaign mission, "Imagenes\Single\MisionDecor_1.dds" and "_2.dds",
// 128 x 64 uncompressed RGBA. The same bytes every run.
//
// Header only, so the generator program and the tests that need the files share it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "CarpetaMuestra.h"
#include "base/Fichero.h"
#include "base/ImagenDds.h"
#include "base/ImagenTga.h"

namespace resultados {

constexpr int kAnchoPendon = 512;
constexpr int kAltoPendon = 32;
// The results row the banner is stretched over, and the wreath's centre and radii there, in
// pixels of the screen: it lies left of the row's first column, the player's name.
constexpr int kAnchoFila = 600;
constexpr int kAltoFila = 32;
constexpr int kCentroCorona = 16;
constexpr int kRadioCoronaDentro = 7;
constexpr int kRadioCoronaFuera = 12;
constexpr int kAnchoDecoracion = 128;
constexpr int kAltoDecoracion = 64;
constexpr int kNumColores = 8;
constexpr int kNumDecoraciones = 2;
constexpr const char* kCarpetaPendones = "GUI/Menus/Graficos";
constexpr const char* kCarpetaDecoraciones = "Imagenes/Single";

struct TColor {
    uint8_t r, g, b;
};

// The player colours, as the game draws them.
constexpr TColor kColores[kNumColores] = {
    {0xff, 0x50, 0x30}, {0x1a, 0xde, 0x00}, {0xff, 0xa1, 0x00}, {0x00, 0xc0, 0xff},
    {0xff, 0x30, 0xe0}, {0xe0, 0xe0, 0x00}, {0xb0, 0x7a, 0x26}, {0x90, 0x90, 0x90},
};

inline void Poner(std::vector<uint8_t>& pixeles, TColor c, uint8_t alfa) {
    pixeles.insert(pixeles.end(), {c.b, c.g, c.r, alfa});
}

// A banner as 32-bit BGRA, rows from the top.
inline std::vector<uint8_t> Pendon(int color, bool ganador) {
    const TColor base = kColores[color];
    const TColor oro = {230, 190, 60};
    std::vector<uint8_t> pixeles;
    pixeles.reserve(size_t(kAnchoPendon) * kAltoPendon * 4);
    for (int y = 0; y < kAltoPendon; ++y) {
        for (int x = 0; x < kAnchoPendon; ++x) {
            if (ganador) {
                const bool borde = y < 3 || y >= kAltoPendon - 3 || x < 3 || x >= kAnchoPendon - 3;
                // A wreath: a ring of leaves at the banner's left end, round once stretched.
                const int dx = x * kAnchoFila / kAnchoPendon - kCentroCorona;
                const int dy = (y * kAltoFila / kAltoPendon) - kAltoFila / 2;
                const int d2 = dx * dx + dy * dy;
                const bool corona = d2 >= kRadioCoronaDentro * kRadioCoronaDentro &&
                                    d2 <= kRadioCoronaFuera * kRadioCoronaFuera &&
                                    (dx + dy) % 3 != 0;
                Poner(pixeles, borde || corona ? oro : base, 255);
            } else {
                // Torn: the lower edge comes and goes along the banner.
                const int rasgado = kAltoPendon - 6 - (x * 7 % 11) / 2;
                const TColor oscuro = {uint8_t(base.r / 2), uint8_t(base.g / 2), uint8_t(base.b / 2)};
                Poner(pixeles, oscuro, y < rasgado ? 255 : 0);
            }
        }
    }
    return pixeles;
}

// A decoration: crossed spears (1) or a shield (2) on a clear ground.
inline std::vector<uint8_t> Decoracion(int n) {
    std::vector<uint8_t> pixeles;
    pixeles.reserve(size_t(kAnchoDecoracion) * kAltoDecoracion * 4);
    const TColor madera = {120, 80, 40};
    const TColor bronce = {200, 150, 60};
    for (int y = 0; y < kAltoDecoracion; ++y) {
        for (int x = 0; x < kAnchoDecoracion; ++x) {
            bool lleno;
            if (n == 1) {
                const int a = x - 2 * y - 0;
                const int b = x + 2 * y - kAnchoDecoracion;
                lleno = (a >= -2 && a <= 2) || (b >= -2 && b <= 2);
            } else {
                const int dx = x - kAnchoDecoracion / 2;
                const int dy = y - kAltoDecoracion / 2;
                lleno = dx * dx / 4 + dy * dy <= 28 * 28 / 4;
            }
            Poner(pixeles, n == 1 ? madera : bronce, lleno ? 255 : 0);
        }
    }
    return pixeles;
}

inline void PonerLE32(std::vector<uint8_t>& bytes, size_t posicion, uint32_t valor) {
    for (int i = 0; i < 4; ++i) {
        bytes[posicion + size_t(i)] = uint8_t(valor >> (8 * i));
    }
}

// An uncompressed RGBA DDS file: the signature, the 124-byte description, the pixels.
inline std::vector<uint8_t> ArchivoDDS(int ancho, int alto, const std::vector<uint8_t>& pixeles) {
    // Sized whole at once: the pixels are copied in place, with no growth of the vector.
    const size_t cabecera = 4 + kTamDescripcionDDS;
    std::vector<uint8_t> bytes(cabecera + pixeles.size(), 0);
    PonerLE32(bytes, 0, kFirmaDDS);
    PonerLE32(bytes, 4, kTamDescripcionDDS);
    PonerLE32(bytes, 8, 0x100F);  // caps, height, width, pitch, pixel format
    PonerLE32(bytes, 12, uint32_t(alto));
    PonerLE32(bytes, 16, uint32_t(ancho));
    PonerLE32(bytes, 20, uint32_t(ancho) * 4);
    PonerLE32(bytes, 76, 32);  // the pixel format's size
    PonerLE32(bytes, 80, 0x41);  // RGB with alpha
    PonerLE32(bytes, 88, 32);
    PonerLE32(bytes, 92, 0x00FF0000);
    PonerLE32(bytes, 96, 0x0000FF00);
    PonerLE32(bytes, 100, 0x000000FF);
    PonerLE32(bytes, 104, 0xFF000000);
    PonerLE32(bytes, 108, 0x1000);  // a texture
    std::copy(pixeles.begin(), pixeles.end(), bytes.begin() + std::ptrdiff_t(cabecera));
    return bytes;
}

inline bool Escribir(const std::filesystem::path& ruta, const void* datos, size_t tamano) {
    CFichero* fichero = AbrirFichero(ruta.string().c_str(), FICHERO_ESCRITURA_BINARIA);
    if (fichero == nullptr) {
        return false;
    }
    const bool escrito = fichero->Escribir(datos, 1, tamano) == tamano;
    CerrarFichero(fichero);
    return escrito;
}

inline bool EscribirPendon(const std::filesystem::path& ruta, int color, bool ganador) {
    const std::vector<uint8_t> pixeles = Pendon(color, ganador);
    CFichero* fichero = AbrirFichero(ruta.string().c_str(), FICHERO_ESCRITURA_BINARIA);
    if (fichero == nullptr) {
        return false;
    }
    const bool escrito = EscribirTGA(fichero, kAnchoPendon, kAltoPendon, pixeles.data()) == 0;
    CerrarFichero(fichero);
    return escrito;
}

inline std::string NombrePendon(int color, bool ganador) {
    return std::string(ganador ? "PlayerWin" : "PlayerLose") + std::to_string(color) + ".tga";
}

inline std::string NombreDecoracion(int n) {
    return "MisionDecor_" + std::to_string(n) + ".dds";
}

inline bool Generar(const std::filesystem::path& raiz, std::string& error) {
    const std::filesystem::path pendones = raiz / kCarpetaPendones;
    const std::filesystem::path decoraciones = raiz / kCarpetaDecoraciones;
    if (!muestra::CrearCarpeta(pendones, error) || !muestra::CrearCarpeta(decoraciones, error)) {
        return false;
    }
    for (int color = 0; color < kNumColores; ++color) {
        for (const bool ganador : {true, false}) {
            const std::filesystem::path ruta = pendones / NombrePendon(color, ganador);
            if (!EscribirPendon(ruta, color, ganador)) {
                error = "no se pudo escribir " + ruta.string();
                return false;
            }
        }
    }
    for (int n = 1; n <= kNumDecoraciones; ++n) {
        const std::vector<uint8_t> archivo =
            ArchivoDDS(kAnchoDecoracion, kAltoDecoracion, Decoracion(n));
        const std::filesystem::path ruta = decoraciones / NombreDecoracion(n);
        if (!Escribir(ruta, archivo.data(), archivo.size())) {
            error = "no se pudo escribir " + ruta.string();
            return false;
        }
    }
    return true;
}

}  // namespace resultados
