#pragma once
// The scenarios of the sample campaign's maps, made from nothing, each from a description: a
// 64 x 64 logic map with, as the map has them, a river that a gravel ford crosses, a forest, a
// hill whose slopes only a track climbs, and a walled fort with a gate in its west wall; its
// meadows; the fort's walls with their walkway and a stair down; rocks, a cart, a hut and a well.
// "Mapas\Romanos01" is the first mission's map: a river, its ford and a small fort. "Mapas\Romanos02"
// is the siege's: a large hill fort on open ground, no river. "Mapas\Barbaros01" is the forest
// ambush's: a road through woods, a Roman summer camp at its east end. "Mapas\Barbaros02" is
// Boudica's revolt: the Iceni hill fort on the east edge, a Roman town and a village.
// "Mapas\Egipcios02" is the Nile's at the second cataract: the river, its rapids and the fort of
// Buhen. Each map's four files go under its folder of a data root, with the same bytes on every run.
//
// Header only, so the generator program and the tests that load the scenario share it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EscritorEscenario.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"

namespace escenario_muestra {

// The names the first mission's scenario block gives its files, from the data root.
constexpr const char* kFicheroLogico = "Mapas\\Romanos01\\Romanos01.log";
constexpr const char* kFicheroPraderas = "Mapas\\Romanos01\\Romanos01.PRA";
constexpr const char* kFicheroMurallas = "Mapas\\Romanos01\\Romanos01.mur";
constexpr const char* kFicheroEsquivables = "Mapas\\Romanos01\\Romanos01.esq";

constexpr int32_t kLadoMapa = 64;
// The first map's ford rows, where the river runs over gravel.
constexpr int32_t kVadoDesde = 30;
constexpr int32_t kVadoHasta = 33;
// The first map's fort cells, walls included, and its gate's rows in the west wall.
constexpr int32_t kFuerteX0 = 42;
constexpr int32_t kFuerteX1 = 55;
constexpr int32_t kFuerteZ0 = 36;
constexpr int32_t kFuerteZ1 = 49;
constexpr int32_t kPuertaZ0 = 42;
constexpr int32_t kPuertaZ1 = 43;
constexpr const char* kNombreFuerte = "Castro";
constexpr float kAltoMuralla = 4.0f;
// The grass of the meadows: its unit definition and the visual meadow's model.
constexpr const char* kDefinicionPradera = "PRADERA";
constexpr const char* kModeloPradera = "Pradera_2";

constexpr float kPi = 3.14159265f;

// A fort: its cells, walls included, the rows of the gate in its west wall, and the column of
// the stair from its south wall into the yard.
struct TFuerteMuestra {
    int32_t x0, z0, x1, z1;
    int32_t puertaZ0, puertaZ1;
    const char* nombre;
    float escaleraX;
};

struct TCeldaMuestra {
    int32_t x, z;
};

// A meadow: the rectangle whose ellipse the grass fills.
struct TPraderaMuestra {
    int32_t ox, oz, columnas, filas;
};

// A decoration of the object map: its flags, its model, where it stands on the ground, its turn
// and how much it sways.
struct TDecoradoMuestra {
    int32_t flags;
    const char* modelo;
    float x, z, angulo, balanceo;
};

// A tree turned by where it stands; a swaying bush, fixed to its place.
inline TDecoradoMuestra Arbol(float x, float z) { return {0, "arbol", x, z, x * 0.7f, 0.0f}; }
inline TDecoradoMuestra Arbusto(float x, float z) { return {0x2, "arbusto", x, z, z, 1.0f}; }

// A map of the sample campaign: what differs from one to the other. The river steps one column
// east every 16 rows from its first column; a map without one gives a negative column.
struct TMapaMuestra {
    const char* nombre;  // the folder under "Mapas" and its files' stem
    TFuerteMuestra fuerte;
    int32_t rio;
    int32_t vadoDesde, vadoHasta;
    TCeldaMuestra bosque;
    TCeldaMuestra colina;
    std::vector<TPraderaMuestra> praderas;
    std::vector<TObstaculoEscrito> obstaculos;
    // Besides the fort's walls, which follow the fort.
    std::vector<TDecoradoMuestra> decorados;
    // More woods, each like the forest: dense within 4 cells of its centre, light within 7.
    std::vector<TCeldaMuestra> arboledas = {};

    bool TieneRio() const { return rio >= 0; }
    // A file of the map by its extension, as a scenario block names it.
    std::string Fichero(const std::string& sufijo) const {
        return std::string("Mapas\\") + nombre + "\\" + nombre + sufijo;
    }
};

// The first mission's map: the river and its ford, the small fort east of it, the forest to the
// north-west and the hill to the south-east.
inline const TMapaMuestra& MapaRomanos01() {
    static const TMapaMuestra mapa{
        "Romanos01",
        {kFuerteX0, kFuerteZ0, kFuerteX1, kFuerteZ1, kPuertaZ0, kPuertaZ1, kNombreFuerte, 49.0f},
        24,
        kVadoDesde,
        kVadoHasta,
        {11, 53},
        {50, 14},
        // One meadow between the Roman camp and the ford, one on the far bank before the fort.
        {{10, 20, 10, 8}, {32, 24, 8, 8}},
        {
            {OBSTACULO_CIRCULO, {34.5f, 20.5f}, 0.8f, 0.0f, 0.0f, 0.0f},  // rocks on the far bank
            {OBSTACULO_CIRCULO, {37.0f, 34.0f}, 0.6f, 0.0f, 0.0f, 0.0f},
            {OBSTACULO_CIRCULO, {20.5f, 36.5f}, 1.0f, 0.0f, 0.0f, 0.0f},
            {OBSTACULO_CAJA, {15.0f, 12.0f}, 1.6f, 1.2f, 0.6f, 0.5f},     // the camp's cart
            {OBSTACULO_CAJA, {51.0f, 46.0f}, 2.2f, 1.5f, 1.5f, 0.0f},     // a hut in the fort
            {OBSTACULO_CIRCULO, {48.5f, 41.5f}, 0.7f, 0.0f, 0.0f, 0.0f},  // its well
            {OBSTACULO_CIRCULO, {18.5f, 50.5f}, 0.5f, 0.0f, 0.0f, 0.0f},  // a stump by the forest
        },
        {
            // The forest round (11, 53).
            Arbol(9, 50), Arbol(12, 50.5f), Arbol(14, 53), Arbol(8, 53), Arbol(11, 55),
            Arbol(13.5f, 56), Arbol(9, 57), Arbol(11, 52), Arbol(6.5f, 55), Arbol(15, 50),
            {0, "roca", 34.5f, 20.5f, 0.4f, 0.0f},
            {0, "roca", 37.0f, 34.0f, 1.2f, 0.0f},
            {0, "roca", 20.5f, 36.5f, 2.0f, 0.0f},
            {0, "carro", 15.0f, 12.0f, 0.5f, 0.0f},
            {0, "choza", 51.0f, 46.0f, 0.0f, 0.0f},
            {0x1, "pozo", 48.5f, 41.5f, 0.0f, 0.0f},
            // Bushes at the forest's edge and by the camp, swaying.
            Arbusto(17, 48), Arbusto(18.5f, 52), Arbusto(16, 56), Arbusto(13, 14), Arbusto(17, 10),
        }};
    return mapa;
}

// The siege's map: the Gallic hill town in the middle, its gate to the west where the Roman
// lines close in; the forest to the north-east, where the relief comes from; the hill to the
// north-west; no river.
inline const TMapaMuestra& MapaRomanos02() {
    static const TMapaMuestra mapa{
        "Romanos02",
        {34, 22, 51, 41, 31, 32, "Alesia", 41.0f},
        -1,
        0,
        -1,
        {55, 55},
        {13, 50},
        // The Roman lines' field west of the gate, and a meadow south of the town.
        {{12, 26, 10, 10}, {36, 8, 10, 8}},
        {
            {OBSTACULO_CIRCULO, {24.5f, 18.5f}, 0.8f, 0.0f, 0.0f, 0.0f},  // rocks on the plain
            {OBSTACULO_CIRCULO, {27.0f, 45.0f}, 0.6f, 0.0f, 0.0f, 0.0f},
            {OBSTACULO_CAJA, {9.0f, 14.0f}, 1.6f, 1.2f, 0.6f, 0.5f},      // the camp's cart
            {OBSTACULO_CAJA, {47.0f, 37.0f}, 2.2f, 1.5f, 1.5f, 0.0f},     // a hut in the town
            {OBSTACULO_CIRCULO, {44.5f, 27.5f}, 0.7f, 0.0f, 0.0f, 0.0f},  // its well
        },
        {
            // The forest round (55, 55), where the relief gathers.
            Arbol(53, 52), Arbol(56, 52.5f), Arbol(58, 55), Arbol(52, 55), Arbol(55, 57),
            Arbol(57.5f, 58), Arbol(53, 59), Arbol(55, 54), Arbol(50.5f, 57), Arbol(59, 52),
            {0, "roca", 24.5f, 18.5f, 0.4f, 0.0f},
            {0, "roca", 27.0f, 45.0f, 1.2f, 0.0f},
            {0, "carro", 9.0f, 14.0f, 0.5f, 0.0f},
            {0, "choza", 47.0f, 37.0f, 0.0f, 0.0f},
            {0x1, "pozo", 44.5f, 27.5f, 0.0f, 0.0f},
            Arbusto(49, 50), Arbusto(47, 54), Arbusto(10, 18), Arbusto(15, 12),
        }};
    return mapa;
}

// The forest ambush's map: the road from the Roman summer camp in the east runs west between
// two woods to the Roman post of Aliso; the Cherusci village lies north beyond a third wood, the
// hill to the north-east; no river.
inline const TMapaMuestra& MapaBarbaros01() {
    static const TMapaMuestra mapa{
        "Barbaros01",
        {50, 25, 60, 37, 31, 32, "CampamentoVaro", 55.0f},
        -1,
        0,
        -1,
        {26, 39},
        {53, 53},
        // A clearing by Aliso and one south of the camp.
        {{3, 44, 8, 6}, {40, 8, 8, 6}},
        {
            {OBSTACULO_CIRCULO, {33.5f, 30.5f}, 0.7f, 0.0f, 0.0f, 0.0f},  // rocks by the road
            {OBSTACULO_CIRCULO, {18.5f, 33.5f}, 0.6f, 0.0f, 0.0f, 0.0f},
            {OBSTACULO_CAJA, {47.0f, 28.0f}, 1.6f, 1.2f, 0.6f, 0.5f},     // the column's baggage
            {OBSTACULO_CAJA, {56.0f, 34.0f}, 2.2f, 1.5f, 1.5f, 0.0f},     // a hut in the camp
            {OBSTACULO_CIRCULO, {53.5f, 28.5f}, 0.7f, 0.0f, 0.0f, 0.0f},  // its well
        },
        {
            // The north wood round (26, 39), where the Cherusci wait.
            Arbol(24, 36.5f), Arbol(27, 37), Arbol(29, 39), Arbol(23, 39.5f), Arbol(26, 41),
            Arbol(28.5f, 42), Arbol(24, 43), Arbol(26, 38.5f), Arbol(21.5f, 41), Arbol(30, 37.5f),
            // The south wood round (26, 23).
            Arbol(24, 25.5f), Arbol(27, 26), Arbol(29, 23), Arbol(23, 22.5f), Arbol(26, 21),
            Arbol(28.5f, 20), Arbol(24, 19), Arbol(26, 24), Arbol(21.5f, 21), Arbol(30, 25),
            // The wood before the village, round (38, 44), and the one south-west, round (15, 20).
            Arbol(36, 42), Arbol(39, 42.5f), Arbol(41, 45), Arbol(35, 45), Arbol(38, 47),
            Arbol(14, 18), Arbol(17, 19.5f), Arbol(15, 22), Arbol(12, 21),
            {0, "roca", 33.5f, 30.5f, 0.4f, 0.0f},
            {0, "roca", 18.5f, 33.5f, 1.2f, 0.0f},
            {0, "carro", 47.0f, 28.0f, 0.5f, 0.0f},
            {0, "choza", 56.0f, 34.0f, 0.0f, 0.0f},
            {0x1, "pozo", 53.5f, 28.5f, 0.0f, 0.0f},
            Arbusto(31, 33.5f), Arbusto(21, 29), Arbusto(33, 28), Arbusto(19, 35), Arbusto(43, 40),
        },
        {{26, 23}, {38, 44}, {15, 20}}};
    return mapa;
}

// Boudica's revolt: the Iceni hill fort on the east edge, its gate to the west, where the Roman
// columns march against it; Camulodunum in the south-west, with its huts and its well; the
// Trinovantes' village to the north, from which the Roman supply road runs south-west to the town;
// the forest to the north-west and a hill to the south-east, off the road, which carts cannot climb.
inline const TMapaMuestra& MapaBarbaros02() {
    static const TMapaMuestra mapa{
        "Barbaros02",
        {53, 40, 62, 53, 46, 47, "CastroIceno", 58.0f},
        -1,
        0,
        -1,
        {7, 54},
        {44, 14},
        // The field before the fort's gate, and a meadow by the supply road.
        {{42, 42, 8, 10}, {28, 30, 10, 8}},
        {
            {OBSTACULO_CAJA, {9.0f, 14.0f}, 2.2f, 1.5f, 1.5f, 0.0f},      // huts of Camulodunum
            {OBSTACULO_CAJA, {16.0f, 13.0f}, 2.2f, 1.5f, 1.5f, 0.3f},
            {OBSTACULO_CAJA, {8.0f, 22.0f}, 2.2f, 1.5f, 1.5f, 1.2f},
            {OBSTACULO_CIRCULO, {12.5f, 18.5f}, 0.7f, 0.0f, 0.0f, 0.0f},  // its well
            {OBSTACULO_CAJA, {58.0f, 50.0f}, 2.2f, 1.5f, 1.5f, 0.0f},     // a hut in the fort
            {OBSTACULO_CIRCULO, {36.5f, 22.5f}, 0.8f, 0.0f, 0.0f, 0.0f},  // rocks on the plain
            {OBSTACULO_CIRCULO, {20.0f, 46.0f}, 0.6f, 0.0f, 0.0f, 0.0f},
        },
        {
            // The forest round (7, 54).
            Arbol(5, 51), Arbol(8, 51.5f), Arbol(10, 54), Arbol(4, 54), Arbol(7, 56),
            Arbol(9.5f, 57), Arbol(5, 58), Arbol(7, 53), Arbol(2.5f, 56), Arbol(11, 51),
            {0, "choza", 9.0f, 14.0f, 0.0f, 0.0f},
            {0, "choza", 16.0f, 13.0f, 0.3f, 0.0f},
            {0, "choza", 8.0f, 22.0f, 1.2f, 0.0f},
            {0x1, "pozo", 12.5f, 18.5f, 0.0f, 0.0f},
            {0, "choza", 58.0f, 50.0f, 0.0f, 0.0f},
            {0, "roca", 36.5f, 22.5f, 0.4f, 0.0f},
            {0, "roca", 20.0f, 46.0f, 1.2f, 0.0f},
            Arbusto(14, 47), Arbusto(24, 56), Arbusto(48, 38), Arbusto(38, 8), Arbusto(20, 8),
        }};
    return mapa;
}

// The Nubian archers' map: the Nile down the middle, its rapids (the second cataract, a gravel
// ford) half way down; the Egyptian fort of Buhen on the west bank to the north-west, its gate to
// the west; a palm grove on the east bank between the villages; a rocky hill on the west bank to
// the south. The mission puts the bridges and the three villages on it.
inline const TMapaMuestra& MapaEgipcios02() {
    static const TMapaMuestra mapa{
        "Egipcios02",
        {8, 44, 17, 55, 49, 50, "Buhen", 12.0f},
        30,
        28,
        31,
        {56, 44},
        {14, 22},
        // Fields east of Buhen and before the northern village on the far bank.
        {{20, 40, 8, 8}, {40, 44, 8, 6}},
        {
            {OBSTACULO_CIRCULO, {42.5f, 22.5f}, 0.8f, 0.0f, 0.0f, 0.0f},  // rocks on the east bank
            {OBSTACULO_CIRCULO, {24.5f, 30.5f}, 0.6f, 0.0f, 0.0f, 0.0f},
            {OBSTACULO_CAJA, {21.0f, 52.0f}, 1.6f, 1.2f, 0.6f, 0.5f},     // a cart before Buhen
            {OBSTACULO_CAJA, {14.0f, 52.0f}, 2.2f, 1.5f, 1.5f, 0.0f},     // a hut in the fort
            {OBSTACULO_CIRCULO, {11.5f, 47.5f}, 0.7f, 0.0f, 0.0f, 0.0f},  // its well
        },
        {
            // The palm grove round (56, 44).
            Arbol(54, 41), Arbol(57, 41.5f), Arbol(59, 44), Arbol(53, 44), Arbol(56, 46),
            Arbol(58.5f, 47), Arbol(54, 48), Arbol(56, 43), Arbol(51.5f, 46), Arbol(60, 41),
            {0, "roca", 42.5f, 22.5f, 0.4f, 0.0f},
            {0, "roca", 24.5f, 30.5f, 1.2f, 0.0f},
            {0, "carro", 21.0f, 52.0f, 0.5f, 0.0f},
            {0, "choza", 14.0f, 52.0f, 0.0f, 0.0f},
            {0x1, "pozo", 11.5f, 47.5f, 0.0f, 0.0f},
            // Reeds along both banks, swaying.
            Arbusto(27, 40), Arbusto(27, 24), Arbusto(36, 28), Arbusto(37, 46), Arbusto(26, 14),
        }};
    return mapa;
}

// Every map the generators write, the first mission's first.
inline std::vector<const TMapaMuestra*> MapasMuestra() {
    return {&MapaRomanos01(), &MapaRomanos02(), &MapaBarbaros01(), &MapaBarbaros02(),
            &MapaEgipcios02()};
}

constexpr uint32_t Celda(uint32_t tipo, uint32_t flags) { return (tipo << kBitTerreno) | flags; }

inline int32_t DistanciaCuadrado(int32_t x, int32_t z, int32_t cx, int32_t cz) {
    return (x - cx) * (x - cx) + (z - cz) * (z - cz);
}

// The river's middle column at a row.
inline int32_t CentroRio(const TMapaMuestra& m, int32_t z) { return m.rio + z / 16; }
inline int32_t CentroRio(int32_t z) { return CentroRio(MapaRomanos01(), z); }

inline bool EnBorde(int32_t x, int32_t z) {
    return x == 0 || z == 0 || x == kLadoMapa - 1 || z == kLadoMapa - 1;
}

inline bool EnRectangulo(int32_t x, int32_t z, int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
    return x >= x0 && x <= x1 && z >= z0 && z <= z1;
}

// Walls all round, a two-cell gate in the west one, flat ground inside.
inline uint32_t CeldaFuerte(const TFuerteMuestra& f, int32_t x, int32_t z) {
    const bool muralla = x == f.x0 || x == f.x1 || z == f.z0 || z == f.z1;
    if (!muralla) {
        return Celda(NORMAL, FLAG_PLANO | FLAG_INTERIOR_FORTALEZA);
    }
    if (x == f.x0 && z >= f.puertaZ0 && z <= f.puertaZ1) {
        return Celda(MURALLA, FLAG_PUERTA);
    }
    return Celda(MURALLA, FLAG_MURALLA_IMPASABLE);
}

// Three cells of deep water between sloping shores; gravel across the ford.
inline uint32_t CeldaRio(const TMapaMuestra& m, int32_t distancia, int32_t z) {
    if (z >= m.vadoDesde && z <= m.vadoHasta) {
        return Celda(ARENA, FLAG_PLANO);
    }
    return distancia <= 1 ? Celda(AGUA_PROFUNDA, 0) : Celda(ORILLA, FLAG_PENDIENTE1);
}

// The hill's slope at a cell within its reach: a round top, a steep ring that a track on the
// west side and a crag on the north-east break, a gentle foot.
inline uint32_t PendienteColina(const TCeldaMuestra& c, int32_t x, int32_t z) {
    const int32_t d = DistanciaCuadrado(x, z, c.x, c.z);
    if (d < 9 || d >= 25) {
        return FLAG_PENDIENTE1;
    }
    if (x < c.x && z >= c.z - 1 && z <= c.z + 1) {
        return FLAG_PENDIENTE1;
    }
    return x > c.x + 1 && z > c.z + 1 ? FLAG_PENDIENTE3 : FLAG_PENDIENTE2;
}

// The squared distance to the nearest forest centre.
inline int32_t DistanciaBosque(const TMapaMuestra& m, int32_t x, int32_t z) {
    int32_t bosque = DistanciaCuadrado(x, z, m.bosque.x, m.bosque.z);
    for (const TCeldaMuestra& a : m.arboledas) {
        bosque = std::min(bosque, DistanciaCuadrado(x, z, a.x, a.z));
    }
    return bosque;
}

inline uint32_t CeldaCampo(const TMapaMuestra& m, int32_t x, int32_t z) {
    const int32_t bosque = DistanciaBosque(m, x, z);
    if (bosque < 16) {
        return Celda(BOSQUE_CERRADO, FLAG_PLANO);
    }
    if (bosque < 49) {
        return Celda(BOSQUE_LIGERO, FLAG_PLANO);
    }
    if (DistanciaCuadrado(x, z, m.colina.x, m.colina.z) < 49) {
        return Celda(NORMAL, PendienteColina(m.colina, x, z));
    }
    return Celda(NORMAL, FLAG_PLANO);
}

inline uint32_t CeldaMapa(const TMapaMuestra& m, int32_t x, int32_t z) {
    const TFuerteMuestra& f = m.fuerte;
    if (EnBorde(x, z)) {
        return Celda(FIN_ESCENARIO, FLAG_FIN_ESCENARIO);
    }
    if (EnRectangulo(x, z, f.x0, f.z0, f.x1, f.z1)) {
        return CeldaFuerte(f, x, z);
    }
    if (EnRectangulo(x, z, f.x0 - 1, f.z0 - 1, f.x1 + 1, f.z1 + 1)) {
        return Celda(NORMAL, FLAG_PLANO | FLAG_PIE_MURALLA);
    }
    if (m.TieneRio()) {
        const int32_t rio = std::abs(x - CentroRio(m, z));
        if (rio <= 2) {
            return CeldaRio(m, rio, z);
        }
    }
    return CeldaCampo(m, x, z);
}
inline uint32_t CeldaMapa(int32_t x, int32_t z) { return CeldaMapa(MapaRomanos01(), x, z); }

inline TMapaLogicoEscrito MapaLogico(const TMapaMuestra& m) {
    TMapaLogicoEscrito mapa;
    mapa.ancho = kLadoMapa;
    mapa.alto = kLadoMapa;
    for (int32_t z = 0; z < kLadoMapa; z++) {
        for (int32_t x = 0; x < kLadoMapa; x++) {
            mapa.celdas.push_back(CeldaMapa(m, x, z));
        }
    }
    return mapa;
}
inline TMapaLogicoEscrito MapaMuestra() { return MapaLogico(MapaRomanos01()); }

// --- meadows ---

// The grass inside the ellipse that fills the area's rectangle, tested at the cells' centres in
// half cells, so integers suffice; each cell drawn a little differently.
inline TZonaPraderaEscrita ZonaPradera(int32_t ox, int32_t oz, int32_t columnas, int32_t filas) {
    TZonaPraderaEscrita zona{ox, oz, columnas, filas, kDefinicionPradera, {}};
    const int64_t radioX = columnas;
    const int64_t radioZ = filas;
    for (int32_t z = oz; z < oz + filas; z++) {
        for (int32_t x = ox; x < ox + columnas; x++) {
            const int64_t dx = 2 * (x - ox) + 1 - columnas;
            const int64_t dz = 2 * (z - oz) + 1 - filas;
            if (dx * dx * radioZ * radioZ + dz * dz * radioX * radioX >
                radioX * radioX * radioZ * radioZ) {
                continue;
            }
            const float altura = 0.5f + 0.125f * float((x + 2 * z) % 4);
            zona.celdas.push_back({x, z, (x * 3 + z * 5) % 4, altura, uint8_t(90 + (x * 7) % 32),
                                   uint8_t(140 + (z * 11) % 48), uint8_t(40 + ((x + z) * 5) % 24)});
        }
    }
    return zona;
}

inline TPraderasEscritas Praderas(const TMapaMuestra& m) {
    TPraderasEscritas praderas{3, kModeloPradera, {}};
    for (const TPraderaMuestra& p : m.praderas) {
        praderas.zonas.push_back(ZonaPradera(p.ox, p.oz, p.columnas, p.filas));
    }
    return praderas;
}
inline TPraderasEscritas PraderasMuestra() { return Praderas(MapaRomanos01()); }

// --- walls ---

// A section over the cell rectangle [x0, x1] x [z0, z1], its top at the walkway's height, with
// a face on each long side.
inline TSeccionEscrita Seccion(int32_t id, float x0, float z0, float x1, float z1,
                               float orientacion) {
    TSeccionEscrita seccion;
    seccion.id = id;
    seccion.alturaPaseo = kAltoMuralla;
    seccion.orientacion = orientacion;
    const float h = kAltoMuralla;
    seccion.esquinas[0] = {x0, h, z1};
    seccion.esquinas[1] = {x1, h, z1};
    seccion.esquinas[2] = {x1, h, z0};
    seccion.esquinas[3] = {x0, h, z0};
    const bool aLoLargoDeZ = x1 - x0 < z1 - z0;
    for (int i = 0; i < 2; i++) {
        const float x = i ? x1 : x0;
        const float z = i ? z1 : z0;
        seccion.caras.push_back(
            aLoLargoDeZ ? TCaraEscrita{{{x, 0, z0}, {x, 0, z1}, {x, h, z1}, {x, h, z0}}}
                        : TCaraEscrita{{{x0, 0, z}, {x1, 0, z}, {x1, h, z}, {x0, h, z}}});
    }
    return seccion;
}

constexpr int32_t kIdPuerta = 1;

// The walkway runs round the fort over the middle of the walls, through the gate; segment i
// belongs to the i-th section of this list and joins its neighbours in the ring at both ends.
// The first of a segment's two values is its length, which the wall reach query compares.
inline void AnyadirPaseo(TFortalezaEscrita* fuerte, const std::vector<int32_t>& ids,
                         const std::vector<TPunto2>& esquinas) {
    const int32_t n = static_cast<int32_t>(ids.size());
    for (int32_t i = 0; i < n; i++) {
        const TPunto2 a = esquinas[size_t(i)];
        const TPunto2 b = esquinas[size_t((i + 1) % n)];
        const float largo = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
        const TPunto2 medio{(a.x + b.x) * 0.5f, (a.z + b.z) * 0.5f};
        fuerte->segmentos.push_back({0, a, b, ids[size_t(i)], {largo, 0.0f}, medio});
    }
    for (int32_t i = 0; i < n; i++) {
        const int32_t anterior = (i + n - 1) % n;
        const int32_t siguiente = (i + 1) % n;
        fuerte->enlacesSegmentos.push_back({1, ids[size_t(anterior)], i, anterior});
        fuerte->enlacesSegmentos.push_back({0, ids[size_t(siguiente)], i, siguiente});
    }
}

inline TFortalezaEscrita Fuerte(const TFuerteMuestra& f) {
    const float x0 = float(f.x0);
    const float x1 = float(f.x1 + 1);
    const float z0 = float(f.z0);
    const float z1 = float(f.z1 + 1);
    const float puerta0 = float(f.puertaZ0);
    const float puerta1 = float(f.puertaZ1 + 1);
    TFortalezaEscrita fuerte;
    fuerte.nombre = f.nombre;
    fuerte.esquinaA = {x0, z0};
    fuerte.esquinaB = {x1, z1};
    fuerte.puertas = {Seccion(kIdPuerta, x0, puerta0, x0 + 1, puerta1, 0.0f)};
    // Each section faces inwards, from its outer face across the wall, as the gate does: the way
    // an attacker before it looks, so its front and the places before it lie outside the fort.
    fuerte.secciones = {
        Seccion(10, x0, z0, x0 + 1, puerta0, 0.0f),         // west, south of the gate
        Seccion(11, x0, puerta1, x0 + 1, z1, 0.0f),         // west, north of the gate
        Seccion(12, x0 + 1, z1 - 1, x1 - 1, z1, -kPi / 2),  // north
        Seccion(13, x1 - 1, z0, x1, z1, kPi),               // east
        Seccion(14, x0 + 1, z0, x1 - 1, z0 + 1, kPi / 2),   // south
    };
    // The only way down: a stair from the south wall into the yard.
    const float e = f.escaleraX;
    fuerte.enlaces = {{0, 14, -1, {{e, z0 + 0.5f}, {e, z0 + 2.5f}, {e, z0 + 1.5f}, {e, z0 + 3.5f}}}};
    const float w = x0 + 0.5f;
    const float este = x1 - 0.5f;
    AnyadirPaseo(&fuerte, {10, kIdPuerta, 11, 12, 13, 14},
                 {{w, z0 + 0.5f}, {w, puerta0}, {w, puerta1}, {w, z1 - 0.5f}, {este, z1 - 0.5f},
                  {este, z0 + 0.5f}});
    return fuerte;
}
inline TFortalezaEscrita FuerteMuestra() { return Fuerte(MapaRomanos01().fuerte); }

// --- obstacles ---

inline TObstaculosEscritos ObstaculosMuestra() {
    TObstaculosEscritos obstaculos;
    obstaculos.obstaculos = MapaRomanos01().obstaculos;
    return obstaculos;
}

// --- the files ---

struct TFicheroMuestra {
    std::string nombre;
    std::vector<uint8_t> bytes;
};

inline std::vector<TFicheroMuestra> Ficheros(const TMapaMuestra& m) {
    return {
        {m.Fichero(".log"), BytesMapaLogico(MapaLogico(m))},
        {m.Fichero(".PRA"), BytesPraderas(Praderas(m))},
        {m.Fichero(".mur"), BytesMurallas({Fuerte(m.fuerte)})},
        {m.Fichero(".esq"), BytesObstaculos(TObstaculosEscritos{2, m.obstaculos})},
    };
}
inline std::vector<TFicheroMuestra> FicherosMuestra() { return Ficheros(MapaRomanos01()); }

// A data-tree name as a path under the root.
inline std::filesystem::path RutaBajo(const std::filesystem::path& raiz, std::string nombre) {
    for (char& c : nombre) {
        if (c == '\\') {
            c = '/';
        }
    }
    return raiz / nombre;
}

// Writes the files under the data root; false, with the reason, when one cannot be written.
inline bool EscribirFicherosMuestra(const std::filesystem::path& raiz,
                                    const std::vector<TFicheroMuestra>& ficheros,
                                    std::string& error) {
    for (const TFicheroMuestra& fichero : ficheros) {
        const std::filesystem::path ruta = RutaBajo(raiz, fichero.nombre);
        std::error_code codigo;
        std::filesystem::create_directories(ruta.parent_path(), codigo);
        std::ofstream salida(ruta, std::ios::binary | std::ios::trunc);
        salida.write(reinterpret_cast<const char*>(fichero.bytes.data()),
                     std::streamsize(fichero.bytes.size()));
        if (!salida.flush()) {
            error = "no se pudo escribir " + ruta.string();
            return false;
        }
    }
    return true;
}

// Writes every map's four files under the data root; false, with the reason, when one cannot be
// written.
inline bool GenerarEscenarioMuestra(const std::filesystem::path& raiz, std::string& error) {
    for (const TMapaMuestra* m : MapasMuestra()) {
        if (!EscribirFicherosMuestra(raiz, Ficheros(*m), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace escenario_muestra
