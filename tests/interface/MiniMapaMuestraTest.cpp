// The sample map's picture lies under the minimap cell for cell: at the widget pixel where the
// minimap puts a place of the map, the picture shows that place's ground; outside the turned map
// it is transparent.
#include <gtest/gtest.h>

#include <vector>

#include "../tools/MiniMapaMuestra.h"
#include "interface/MiniMapa.h"

namespace {

TEST(MiniMapaMuestraTest, EachPlaceOfTheMapShowsWhereTheMinimapPutsIt) {
    struct TLugar {
        const char* nombre;
        int32_t x, z;
        uint32_t color;
    };
    const TLugar lugares[] = {
        {"the ford", escenario_muestra::CentroRio(31), 31, 0xFFB8A878},
        {"the river", escenario_muestra::CentroRio(10), 10, 0xFF2F5A8A},
        {"the fort's yard", 48, 42, 0xFF8C7A56},
        {"the fort's gate", escenario_muestra::kFuerteX0, escenario_muestra::kPuertaZ0, 0xFF6A4A2A},
        {"the forest", 11, 53, 0xFF1E4218},
        {"the map's rim", 0, 32, 0xFF202818},
    };
    constexpr int32_t kLado = minimapa_muestra::kLadoImagen;
    constexpr int32_t kLadoMapa = escenario_muestra::kLadoMapa;
    const std::vector<uint32_t> pixeles = minimapa_muestra::Dibujar().pixeles;
    ASSERT_EQ(pixeles.size(), size_t(kLado) * size_t(kLado));
    CProyeccionMiniMapa proyeccion;
    proyeccion.Init(kLadoMapa, kLadoMapa, kLado, kLado);
    for (const TLugar& lugar : lugares) {
        const TPuntoPantalla p =
            proyeccion.MapaAWidget(float(lugar.x) + 0.5f, float(lugar.z) + 0.5f);
        const size_t i = size_t(int32_t(p.y)) * size_t(kLado) + size_t(int32_t(p.x));
        EXPECT_EQ(pixeles[i], lugar.color) << lugar.nombre;
    }
    for (const size_t esquina : {size_t(0), size_t(kLado - 1), pixeles.size() - 1}) {
        EXPECT_EQ(pixeles[esquina], 0u);
    }
}

}  // namespace
