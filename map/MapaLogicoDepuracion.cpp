// The logic map's debug vocabulary: names of flags and terrain types, colours and view modes.
#include <cstring>

#include "map/MapaLogico.h"

namespace {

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

constexpr const char* kNombresTerreno[] = {
    "NORMAL",         "ARENA",   "AGUA_PROFUNDA", "ORILLA",   "PRADERA",      "BOSQUE_LIGERO",
    "BOSQUE_CERRADO", "MURALLA", "BLOQUEADO",     "NIEVE",    "NO USADO",     "FIN_ESCENARIO",
};
constexpr int kNumTerrenosConNombre = sizeof(kNombresTerreno) / sizeof(kNombresTerreno[0]);

constexpr uint32_t kColoresTerreno[] = {
    0,          0x7FFFFFFF, 0x7F0000FF, 0x7F00FFFF, 0x7F00C896, 0x7F96C800,
    0x7F007F00, 0x7FFF0080, 0x7F000000, 0x7FC896C8, 0x7FFF7FFF,
};
constexpr int kNumColoresTerreno = sizeof(kColoresTerreno) / sizeof(kColoresTerreno[0]);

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
        if (!elegido(i) || longitud + 1 >= libre) {
            continue;
        }
        std::memcpy(buffer + escrito, nombres[i], longitud);
        buffer[escrito + longitud] = '-';
        escrito += longitud + 1;
        libre -= longitud + 1;
    }
    if (escrito > 0) {
        buffer[escrito - 1] = ' ';
    }
    buffer[escrito] = '\0';
}

}  // namespace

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

void DarTextoMascaraTerreno(uint32_t mascara, char* buffer, int tamBuffer) {
    JuntarNombres(
        kNombresTerreno, kNumTerrenosConNombre,
        [&](int i) { return (mascara & (1u << i)) != 0; }, buffer, tamBuffer);
}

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
            color |= flag.color;
        }
    }
    return color;
}

int CMapaLogico::CambiarModoDepuracion() {
    int siguiente = modoDepuracion + 1;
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
