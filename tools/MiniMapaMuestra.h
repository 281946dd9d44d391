#pragma once
// The picture of each sample map, "Mapas\<map>\<map>_minimapa.tga", that its missions name as
// their minimap: the in-game minimap draws it under its fog and troop dots, and the
// campaign menu shows it as the mission's small map. It is the logic map seen from above and
// turned as the minimap turns the map (corner (0, H) at the top, (W, H) at the right, (W, 0) at
// the bottom, (0, 0) at the left), so the map is a diamond on a transparent ground: grass shaded
// by its slope, forest, river, ford, the fort's walls, gate and yard, and the map's dark rim.
//
// Header only, so the generator program and the tests share it.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "CarpetaMuestra.h"
#include "EscenarioMuestra.h"
#include "LienzoMuestra.h"
#include "interface/MiniMapa.h"

namespace minimapa_muestra {

constexpr const char* kFichero = "Mapas\\Romanos01\\Romanos01_minimapa.tga";
constexpr int32_t kLadoImagen = 128;

// A cell's colour (opaque ARGB) by its terrain and flags.
inline uint32_t ColorCelda(uint32_t celda) {
    if ((celda & FLAG_PUERTA) != 0) return 0xFF6A4A2A;
    if ((celda & FLAG_INTERIOR_FORTALEZA) != 0) return 0xFF8C7A56;
    switch (DarTipoTerreno(celda)) {
        case ARENA: return 0xFFB8A878;
        case AGUA_PROFUNDA: return 0xFF2F5A8A;
        case ORILLA: return 0xFF5A86A8;
        case PRADERA: return 0xFF6A9A3A;
        case BOSQUE_LIGERO: return 0xFF2F5E22;
        case BOSQUE_CERRADO: return 0xFF1E4218;
        case MURALLA: return 0xFF8A8478;
        case FIN_ESCENARIO: return 0xFF202818;
        default: break;
    }
    // Grass, darker the steeper it climbs.
    if ((celda & FLAG_PENDIENTE3) != 0) return 0xFF2E4E1C;
    if ((celda & FLAG_PENDIENTE2) != 0) return 0xFF3C6426;
    return 0xFF4C7A2E;
}

// The picture's pixels, top row first; transparent outside the map. Each pixel's centre is taken
// back to the map through the minimap's own mapping, so the picture lies under the minimap's
// layer cell for cell.
inline muestra::TLienzo Dibujar(const escenario_muestra::TMapaMuestra& mapa) {
    constexpr int32_t kLadoMapa = escenario_muestra::kLadoMapa;
    CProyeccionMiniMapa proyeccion;
    proyeccion.Init(kLadoMapa, kLadoMapa, kLadoImagen, kLadoImagen);
    muestra::TLienzo lienzo(kLadoImagen, kLadoImagen);
    for (int32_t j = 0; j < kLadoImagen; j++) {
        for (int32_t i = 0; i < kLadoImagen; i++) {
            const TVector2D punto = proyeccion.WidgetAMapa(float(i) + 0.5f, float(j) + 0.5f);
            const float mx = std::floor(punto.x);
            const float mz = std::floor(punto.z);
            const bool fuera = mx < 0.0f || mz < 0.0f || mx >= float(kLadoMapa) ||
                               mz >= float(kLadoMapa);
            if (fuera) continue;
            const uint32_t celda = escenario_muestra::CeldaMapa(mapa, int32_t(mx), int32_t(mz));
            lienzo.Poner(i, j, ColorCelda(celda));
        }
    }
    return lienzo;
}
inline muestra::TLienzo Dibujar() { return Dibujar(escenario_muestra::MapaRomanos01()); }

// Writes every map's picture under the data root; false with the reason on failure.
inline bool Generar(const std::filesystem::path& raiz, std::string& error) {
    for (const escenario_muestra::TMapaMuestra* mapa : escenario_muestra::MapasMuestra()) {
        const std::filesystem::path ruta =
            escenario_muestra::RutaBajo(raiz, mapa->Fichero("_minimapa.tga"));
        if (!muestra::CrearCarpeta(ruta.parent_path(), error)) return false;
        if (!muestra::EscribirLienzo(ruta, Dibujar(*mapa), error)) return false;
    }
    return true;
}

}  // namespace minimapa_muestra
