// The logic map's debug vocabulary and view: names of flags and terrain types, colours, view
// modes, and the drawing of the cells and the fortresses.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "map/CaraMuralla.h"
#include "map/Fortaleza.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/SegmentoMuralla.h"
#include "structures/Estructura.h"
#include "world/Mundo.h"

namespace {

// Turns the words of map cells into readable text and colours, and paints them over the scene.
// DibujarDepuracion is the entry point: it projects a stored screen rectangle onto the ground to
// get a cell range, paints the grid and cells in that range, then the fortresses and, when the
// world's debug word asks for it, the structures. Drawing relies on two pieces of map state: the
// rectangle set through PonerRectanguloDepuracion, and the mode, which picks the cell word to read
// and the way to colour it. One flag table feeds both texts and colours, so changing an entry
// affects both.
struct TNombreFlag {
    uint32_t flag;
    const char* nombre;
    uint32_t color;
};

// The flags that have a name in the debug texts, in text order, with their debug colours.
constexpr TNombreFlag kFlagsConNombre[] = {
    {FLAG_NOPASABLE, "FLAG_NOPASABLE", 0x7FFF0000},
    {FLAG_PLANO, "FLAG_PLANO", 0x7F00FF00},
    {FLAG_PENDIENTE1, "FLAG_PENDIENTE1", 0x7FFFFF00},
    {FLAG_PENDIENTE2, "FLAG_PENDIENTE2", 0x7FFF7F00},
    {FLAG_PENDIENTE3, "FLAG_PENDIENTE3", 0x7F7F007F},
    {FLAG_ESTRUCTURA, "FLAG_ESTRUCTURA", 0x7F00FF00},
    {FLAG_PUENTE, "FLAG_PUENTE", 0x9F0000FF},
    {FLAG_MODIFICADA, "FLAG_MODIFICADA", 0x7FFF00FF},
    {FLAG_PUERTA, "FLAG_PUERTA", 0x7FFFFF00},
    {FLAG_NO_ASALTABLE, "FLAG_NO_ASALTABLE", 0x7F00FFFF},
    {FLAG_CONSTRUIBLE, "FLAG_CONSTRUIBLE", 0x7F8800FF},
    {FLAG_ESTRUCTURA_PLANA, "FLAG_ESTRUCTURA_PLANA", 0x7F00FF00},
    {FLAG_FIN_ESCENARIO, "FLAG_FIN_ESCENARIO", 0},
    {FLAG_PIE_MURALLA, "FLAG_PIE_MURALLA", 0},
};

// Indexed by terrain type, and also by bit number in DarTextoMascaraTerreno, so the order must
// follow the terrain type values; swapping two entries would mislabel both uses.
constexpr const char* kNombresTerreno[] = {
    "NORMAL",         "ARENA",   "AGUA_PROFUNDA", "ORILLA",   "PRADERA",      "BOSQUE_LIGERO",
    "BOSQUE_CERRADO", "MURALLA", "BLOQUEADO",     "NIEVE",    "NO USADO",     "FIN_ESCENARIO",
};
constexpr int kNumTerrenosConNombre = sizeof(kNombresTerreno) / sizeof(kNombresTerreno[0]);

// Indexed by terrain type like the names, but one entry shorter: type 11 has a name and no colour.
// The 0 for type 0 makes DibujarCeldasDepuracion leave those cells unpainted.
constexpr uint32_t kColoresTerreno[] = {
    0,          0x7FFFFFFF, 0x7F0000FF, 0x7F00FFFF, 0x7F00C896, 0x7F96C800,
    0x7F007F00, 0x7FFF0080, 0x7F000000, 0x7FC896C8, 0x7FFF7FFF,
};
constexpr int kNumColoresTerreno = sizeof(kColoresTerreno) / sizeof(kColoresTerreno[0]);

constexpr uint32_t kColorRejilla = 0xFFFFFFFF;
constexpr uint32_t kColorSeccion = 0x5522AA22;
constexpr uint32_t kColorContorno = 0xFF000000;
constexpr uint32_t kColorPaseoPar = 0xFF0000AA;
constexpr uint32_t kColorPaseoImpar = 0xFF00CCCC;
constexpr uint32_t kColorPaseoTercero = 0xFFCCCC00;
constexpr uint32_t kColorCara = 0x55AA2222;
constexpr float kRadioCentroSeccion = 0.3f;
// Both bits of the world's debug word ask every structure for its own shape.
constexpr uint32_t kDepuracionEstructuras = (1u << 3) | (1u << 14);

// The index is modoDepuracion, and DibujarCeldasDepuracion decodes the same numbers: 1 and 3 read
// the extra word, 2 and 3 colour by terrain. Reordering the names means changing that decoding
// too.
constexpr const char* kNombresModo[] = {"Flags", "Flags Extra", "Terreno", "Terreno Extra"};
constexpr int kNumModosDepuracion = 4;

// Appends each chosen name and a "-" while it fits; the last "-" becomes a space.
template <class TElegido>
void JuntarNombres(const char* const* nombres, int numNombres, TElegido elegido, char* buffer,
                   int tamBuffer) {
    if (tamBuffer <= 0) {
        return;
    }
    int escrito = 0;
    int libre = tamBuffer;
    for (int i = 0; i < numNombres; i++) {
        int longitud = static_cast<int>(std::strlen(nombres[i]));
        // A name that does not fit is skipped without ending the loop, so a shorter one further on
        // can still enter. With tamBuffer 12, "ARENA-" takes 6 and leaves 6; "ORILLA" needs 7 and
        // is passed over. The >= keeps at least one byte free for the terminator.
        if (!elegido(i) || longitud + 1 >= libre) {
            continue;
        }
        std::memcpy(buffer + escrito, nombres[i], longitud);
        buffer[escrito + longitud] = '-';
        escrito += longitud + 1;
        libre -= longitud + 1;
    }
    // With nothing chosen there is no last "-" to replace, and index -1 would be written; the
    // result is then an empty string.
    if (escrito > 0) {
        buffer[escrito - 1] = ' ';
    }
    buffer[escrito] = '\0';
}

// A hit's coordinate clamped to [0, limite], else rounded down.
int AjustarAlBorde(float valor, int limite) {
    // Both limits are tested before the conversion, because a ray close to the horizon can hit the
    // plane so far away that the float would not fit in an int.
    if (valor < 0.0f) {
        return 0;
    }
    return valor > static_cast<float>(limite) ? limite : static_cast<int>(std::floor(valor));
}

TVector3 Suelo(float x, float z) { return CrearVector3(x, 0.0f, z); }

// The colour of walkway line i of a section with n lines, section numbered j in its fortress.
uint32_t ColorPaseo(int i, int n, int j) {
    if (n == 1) {
        return kColorContorno;
    }
    if (i % 3 == 0) {
        return kColorPaseoTercero;
    }
    return j % 2 == 0 ? kColorPaseoPar : kColorPaseoImpar;
}

}  // namespace

// Bits without an entry in kFlagsConNombre leave no trace in the text.
void DarTextoFlagsCasilla(uint32_t palabra, char* buffer, int tamBuffer) {
    constexpr int kNumFlags = sizeof(kFlagsConNombre) / sizeof(kFlagsConNombre[0]);
    const char* nombres[kNumFlags];
    for (int i = 0; i < kNumFlags; i++) {
        nombres[i] = kFlagsConNombre[i].nombre;
    }
    JuntarNombres(
        nombres, kNumFlags, [&](int i) { return (palabra & kFlagsConNombre[i].flag) != 0; },
        buffer, tamBuffer);
}

// Bit i of the mask stands for terrain type i, unlike a cell word, from which DarTipoTerreno reads
// a single type. Mask 0x6 has bits 1 and 2, so it gives "ARENA-AGUA_PROFUNDA " with its closing
// space.
void DarTextoMascaraTerreno(uint32_t mascara, char* buffer, int tamBuffer) {
    JuntarNombres(
        kNombresTerreno, kNumTerrenosConNombre,
        [&](int i) { return (mascara & (1u << i)) != 0; }, buffer, tamBuffer);
}

// The result points to static text, so the caller must not free it; a type past the table gets the
// fallback text.
const char* DarNombreTerreno(uint32_t palabra) {
    uint32_t tipo = DarTipoTerreno(palabra);
    return tipo < kNumTerrenosConNombre ? kNombresTerreno[tipo] : "Desconocido";
}

bool EsTerrenoCasilla(const CMapaLogico* mapa, int columna, int fila, uint32_t tipo,
                      bool palabraExtra) {
    return mapa && DarTipoTerreno(mapa->DarPalabra(columna, fila, palabraExtra)) == tipo;
}

bool TieneFlagsCasilla(const CMapaLogico* mapa, int columna, int fila, uint32_t mascara,
                       bool palabraExtra) {
    return mapa && (mapa->DarPalabra(columna, fila, palabraExtra) & mascara) != 0;
}

// Not the plain negation of TieneFlagsCasilla: with a null map both return false. For a mask of
// several bits, that one needs at least one set and this one needs them all clear.
bool NoTieneFlagsCasilla(const CMapaLogico* mapa, int columna, int fila, uint32_t mascara,
                         bool palabraExtra) {
    return mapa && (mapa->DarPalabra(columna, fila, palabraExtra) & mascara) == 0;
}

uint32_t CMapaLogico::DarColorDepuracion(uint32_t palabra, bool porTerreno) {
    if (porTerreno) {
        uint32_t tipo = DarTipoTerreno(palabra);
        return tipo < kNumColoresTerreno ? kColoresTerreno[tipo] : 0;
    }
    uint32_t color = 0;
    for (const TNombreFlag& flag : kFlagsConNombre) {
        if (palabra & flag.flag) {
            // Colours are ORed, not averaged: FLAG_NOPASABLE with FLAG_PLANO gives 0x7FFF0000 |
            // 0x7F00FF00 = 0x7FFFFF00, the same as FLAG_PENDIENTE1 alone.
            color |= flag.color;
        }
    }
    return color;
}

int CMapaLogico::CambiarModoDepuracion() {
    int siguiente = modoDepuracion + 1;
    // The stored mode wraps to stay within 0 to 3, which the unchecked index in
    // DarNombreModoDepuracion depends on.
    modoDepuracion = siguiente < kNumModosDepuracion ? siguiente : 0;
    return siguiente;
}

void CMapaLogico::DarNombreModoDepuracion(char* buffer, int longitud) const {
    if (longitud > 0) {
        std::strncpy(buffer, kNombresModo[modoDepuracion], static_cast<size_t>(longitud));
    }
}

void CMapaLogico::PonerRectanguloDepuracion(int izquierda, int arriba, int derecha, int abajo) {
    rectDepuracion[0] = izquierda;
    rectDepuracion[1] = arriba;
    rectDepuracion[2] = derecha;
    rectDepuracion[3] = abajo;
}

// The result is the bounding box of the four corner hits on the plane y = 0, ordered x min, x max,
// z min, z max. On false, rango may be half computed and must be ignored.
bool CMapaLogico::DarRangoDepuracion(const IRenderContext* contexto, int rango[4]) const {
    const float esquinas[4][2] = {
        {static_cast<float>(rectDepuracion[0]), static_cast<float>(rectDepuracion[1])},
        {static_cast<float>(rectDepuracion[2]), static_cast<float>(rectDepuracion[1])},
        {static_cast<float>(rectDepuracion[2]), static_cast<float>(rectDepuracion[3])},
        {static_cast<float>(rectDepuracion[0]), static_cast<float>(rectDepuracion[3])},
    };
    // Minimums start at the far limit and maximums at 0, so the first clamped corner sets them
    // all.
    rango[0] = ancho;
    rango[1] = 0;
    rango[2] = alto;
    rango[3] = 0;
    for (const auto& esquina : esquinas) {
        TVector3 origen;
        TVector3 direccion;
        if (!contexto->DarRayoPantalla(esquina[0], esquina[1], &origen, &direccion) ||
            direccion.y == 0.0f) {
            return false;
        }
        // Solves origen.y + t * direccion.y = 0: from height 10 with direccion.y at -0.5, t is 20.
        // The zero test above keeps the division defined.
        float t = -origen.y / direccion.y;
        int x = AjustarAlBorde(origen.x + direccion.x * t, ancho);
        int z = AjustarAlBorde(origen.z + direccion.z * t, alto);
        rango[0] = std::min(rango[0], x);
        rango[1] = std::max(rango[1], x);
        rango[2] = std::min(rango[2], z);
        rango[3] = std::max(rango[3], z);
    }
    return true;
}

void CMapaLogico::DibujarCeldasDepuracion(IRenderContext* contexto, const int rango[4]) const {
    const int x0 = rango[0], x1 = rango[1], z0 = rango[2], z1 = rango[3];
    for (int fila = z0; fila < z1; fila++) {
        float z = static_cast<float>(fila);
        contexto->DibujarLinea3D(Suelo(static_cast<float>(x0), z),
                                 Suelo(static_cast<float>(x1), z), kColorRejilla);
        // Each column line spans the whole depth of the range, so they are drawn only during the
        // first row's pass; without fila == z0 they would be repeated for every row.
        for (int columna = x0; fila == z0 && columna < x1; columna++) {
            float x = static_cast<float>(columna);
            contexto->DibujarLinea3D(Suelo(x, static_cast<float>(z0)),
                                     Suelo(x, static_cast<float>(z1)), kColorRejilla);
        }
    }
    const bool extra = modoDepuracion == 1 || modoDepuracion == 3;
    const bool porTerreno = modoDepuracion >= 2;
    for (int fila = z0; fila < z1; fila++) {
        for (int columna = x0; columna < x1; columna++) {
            uint32_t palabra = DarPalabra(columna, fila, extra);
            uint32_t color = palabra != 0 ? DarColorDepuracion(palabra, porTerreno) : 0;
            // Colour 0 means there is nothing to paint, whether the word is empty, its flags carry
            // no colour or its terrain has none.
            if (color == 0) {
                continue;
            }
            float x = static_cast<float>(columna);
            float z = static_cast<float>(fila);
            TVector3 quad[4] = {Suelo(x, z), Suelo(x, z + 1.0f), Suelo(x + 1.0f, z + 1.0f),
                                Suelo(x + 1.0f, z)};
            contexto->DibujarPoligono3D(4, quad, color);
        }
    }
}

void CMapaLogico::DibujarFortalezasDepuracion(IRenderContext* contexto) const {
    for (int f = 0; f < fortalezas.DarNumElementos(); f++) {
        const CFortaleza* fortaleza = fortalezas[f];
        for (int j = 0; j < fortaleza->murallas.DarNumElementos(); j++) {
            const CMuralla* muralla = fortaleza->murallas[j];
            contexto->DibujarPoligono3D(4, muralla->esquinas, kColorSeccion);
            contexto->DibujarCirculo3D(muralla->DarCentro(), kRadioCentroSeccion, TCuaternion{},
                                       kColorContorno);
            const int lineas = muralla->segmentos.DarNumElementos();
            for (int i = 0; i < lineas; i++) {
                const CSegmentoMuralla* segmento = muralla->segmentos[i];
                // Segments supply only x and z; the height comes from the section, so its lines
                // lie level whatever the y of their ends.
                float y = muralla->alturaPaseo;
                contexto->DibujarLinea3D(
                    CrearVector3(segmento->extremoA.x, y, segmento->extremoA.z),
                    CrearVector3(segmento->extremoB.x, y, segmento->extremoB.z),
                    ColorPaseo(i, lineas, j));
            }
            for (int i = 0; i < 4; i++) {
                // The % 4 closes the outline: the last edge joins corner 3 to corner 0.
                contexto->DibujarLinea3D(muralla->esquinas[i], muralla->esquinas[(i + 1) % 4],
                                         kColorContorno);
            }
        }
        for (int i = 0; i < fortaleza->caras.DarNumElementos(); i++) {
            contexto->DibujarPoligono3D(4, fortaleza->caras[i]->esquinas, kColorCara);
        }
    }
}

void CMapaLogico::DibujarDepuracion(IRenderContext* contexto) const {
    if (!inicializado || !contexto) {
        return;
    }
    int rango[4];
    // A failed range drops only the cells; fortresses and structures do not use it and are still
    // drawn.
    if (DarRangoDepuracion(contexto, rango)) {
        DibujarCeldasDepuracion(contexto, rango);
    }
    DibujarFortalezasDepuracion(contexto);
    // Comparing with the whole mask demands both bits: 0x8 or 0x4000 alone draws no structures.
    if (mundo && (mundo->DarPalabraDepuracion() & kDepuracionEstructuras) ==
                     kDepuracionEstructuras) {
        for (int i = 0; i < estructuras.DarNumElementos(); i++) {
            estructuras[i]->DibujarDepuracion(contexto);
        }
    }
}
