#pragma once
// A layout of the game screen and the interface panel with the map panel alone: the minimap at
// (8, 4) of 144 x 80 inside the 160 x 88 map panel at the bottom of a 1024 x 768 window, and the
// panel's four buttons. Written under a data root of its own, with CR LF line ends.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace prueba {

constexpr int32_t kXMiniMapa = 8;
constexpr int32_t kYMiniMapa = 4;
constexpr int32_t kAnchoMiniMapa = 144;
constexpr int32_t kAltoMiniMapa = 80;
constexpr int32_t kYPantallaInterfaz = 680;
constexpr const char* kFicheroDisenyoMiniMapa = "GUI\\MiniMapa.GUI";

inline const char* const kDisenyoMiniMapa = R"({
*ESTILO "EstiloMiniMapa" { *CLRBACK 0xff102030 }
*ESTILO "EstiloBotonMapa" { *TEXBLOCKW 16 *TEXBLOCKH 16 }
*PANTALLA PantallaJuego "EstiloMiniMapa"
{
    *NOMBRE "PantallaJuego"
    *RECT 0 0 1024 768
    *GFLAGS { ST_NORMAL F_PANTALLA }
}
*PANTALLA PantallaInterfaz "EstiloMiniMapa"
{
    *NOMBRE "PantallaInterfaz"
    *RECT 0 680 1024 88
    *GFLAGS { ST_NORMAL F_PANTALLA }
    *PANTALLA PantallaMapa "EstiloMiniMapa"
    {
        *NOMBRE "PantallaMapa"
        *RECT 0 0 160 88
        *GFLAGS { ST_NORMAL F_PANTALLA }
        *CONTROL MiniMapa "EstiloMiniMapa" { *ID 1 *NOMBRE "MiniMapa" *RECT 8 4 144 80 *GFLAGS { ST_NORMAL } }
        *CONTROL BotonMiniMapa "EstiloBotonMapa" { *ID 14 *NOMBRE "Avisos" *RECT 0 0 8 8 *GFLAGS { ST_NORMAL F_DISABLED } }
        *CONTROL BotonMiniMapa "EstiloBotonMapa" { *ID 15 *NOMBRE "Exploradores" *RECT 0 8 8 8 *GFLAGS { ST_NORMAL F_DISABLED } }
        *CONTROL BotonMiniMapa "EstiloBotonMapa" { *ID 16 *NOMBRE "Especiales" *RECT 0 16 8 8 *GFLAGS { ST_NORMAL F_DISABLED } }
        *CONTROL BotonMiniMapa "EstiloBotonMapa" { *ID 17 *NOMBRE "Pueblos" *RECT 0 24 8 8 *GFLAGS { ST_NORMAL F_DISABLED } }
    }
}
}
)";

// Writes the layout under the folder (the data root) as kFicheroDisenyoMiniMapa names it.
inline void EscribirDisenyoMiniMapa(const std::filesystem::path& raiz) {
    std::string texto;
    for (const char* c = kDisenyoMiniMapa; *c != '\0'; c++) {
        if (*c == '\n') texto += '\r';
        texto += *c;
    }
    std::filesystem::create_directories(raiz / "GUI");
    std::ofstream(raiz / "GUI" / "MiniMapa.GUI", std::ios::binary) << texto;
}

}  // namespace prueba
