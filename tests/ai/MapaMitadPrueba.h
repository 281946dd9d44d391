#pragma once
// A world whose logic map is open ground of a given size, with its half-resolution table built;
// cases give 2 x 2 blocks of it a terrain type. The area's influence and reach search run on it.
// DarMapaReducido gives a test world the table a scenario load would make.
#include <cstdint>

#include <gtest/gtest.h>

#include "ai/strategies/CerebroIA.h"
#include "base/Archivo.h"
#include "map/MapaLogico.h"
#include "map/MapaLogicoReducido.h"
#include "tests/map/CaminosPrueba.h"
#include "tests/orders/SemillaPartida.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

// The world gets a half-resolution table of its map, through the saved block that carries one.
inline void DarMapaReducido(CMundo* mundo) {
    struct TBloque {
        CMundo* mundo;
        CMapaLogicoReducido* reducido;
        int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
            if (!archivo->Escribiendo()) {
                return mundo->SerializarMapaReducido(archivo, contexto);
            }
            bool presente = true;
            return archivo->SerializarBool(&presente) != 0 ? 1
                                                            : reducido->Serializar(archivo, contexto);
        }
    };
    CMapaLogicoReducido reducido;
    ASSERT_EQ(reducido.Init(&mundo->DarMapa()), 0);
    CContextoSerializacion contexto;
    contexto.PonerMundo(mundo);
    CFicheroPrueba fichero("mapa_reducido");
    TBloque bloque{mundo, &reducido};
    ASSERT_EQ(fichero.Pasar(true, &bloque, &contexto), 0);
    ASSERT_EQ(fichero.Pasar(false, &bloque, &contexto), 0);
    ASSERT_NE(mundo->DarMapaReducido(), nullptr);
}

// The brain works for the civilization on the world, which gets its half-resolution table: what
// a cell area of the brain reads.
inline void PrepararCerebroArea(CCerebroIA* cerebro, CCivilizacion* civilizacion,
                                CMundo* mundo) {
    cerebro->PonerCivilizacion(civilizacion);
    cerebro->PonerMundo(mundo);
    DarMapaReducido(mundo);
}

class MapaMitadPrueba : public ::testing::Test {
protected:
    void CrearMapa(int lado) {
        prueba::SembrarPartida();
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, lado, lado), 0);
        ASSERT_EQ(reducido.Init(&mundo.DarMapa()), 0);
    }
    // Every cell of the map gets the terrain type; the blocks are rebuilt.
    void LlenarMapa(uint32_t tipo) {
        const int lado = mundo.DarMapa().DarAncho();
        for (int z = 0; z < lado; z++) {
            for (int x = 0; x < lado; x++) {
                PonerPalabra(x, z, PonerTipoTerreno(0, tipo));
            }
        }
        reducido.Construir();
    }
    // The four cells of value cell (u, v) of an area from the map's origin; the blocks are
    // rebuilt by the case (reducido.Construir) once it has set them all.
    void PonerBloque(int32_t u, int32_t v, uint32_t tipo) {
        for (int i = 0; i < 4; i++) {
            PonerPalabra(2 * u + i % 2, 2 * v + i / 2, PonerTipoTerreno(0, tipo));
        }
    }

    CMundo mundo;
    CMapaLogicoReducido reducido;

private:
    void PonerPalabra(int x, int z, uint32_t palabra) {
        mundo.DarMapa().PonerCasilla(z, x, TCasillaLogica{{palabra, palabra}});
    }
};
