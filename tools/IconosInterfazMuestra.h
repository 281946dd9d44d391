#pragma once
// The sample data tree's icon sheets of the in-game panels, "Imagenes\Interfaz\*.tga": the order
// button sheets, the troop and structure icon sheets, the order tabs, the minimap buttons, the
// automatic-use overlay and the minimap's own icons. Every cell that a layout or a definition
// names is drawn as a bevelled tile: an order, ability, formation or replay control carries a
// drawn symbol of what it does, any other cell its name in the 8 x 8 font, so a wrong cell shows
// at a glance; the rest of a sheet stays transparent. The definitions under "Def" name these
// cells and a test checks that each one is drawn here.
//
// Header only, so the generator program and the tests share it.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "CarpetaMuestra.h"
#include "Fuente8x8.h"
#include "LienzoMuestra.h"
#include "SimbolosIconosMuestra.h"

namespace iconos_interfaz {

constexpr const char* kCarpeta = "Imagenes/Interfaz";

using simbolos_iconos::ESimbolo;

// A drawn cell: its name, and the symbol that stands for it (none: the name is its caption); a
// rank's symbol takes its level.
struct TCelda {
    int32_t columna;
    int32_t fila;
    const char* rotulo;
    ESimbolo simbolo = ESimbolo::Ninguno;
    int32_t nivel = 0;
};

// One sheet: its file, the size of its cells, how many of them and the tiles' colour.
struct THoja {
    const char* fichero;
    int32_t anchoCelda;
    int32_t altoCelda;
    int32_t columnas;
    int32_t filas;
    uint32_t color;
    const TCelda* celdas;
    int32_t numCeldas;
};

// Sheet 0 of the order buttons: the basic orders and the structures' build buttons.
inline constexpr TCelda kOrdenesBasicas[] = {
    {0, 0, "CANCEL", ESimbolo::Cancelar},      {0, 1, "ATACAR", ESimbolo::Atacar},
    {0, 2, "ANDAR", ESimbolo::Andar},          {0, 3, "ABORT", ESimbolo::Abortar},
    {0, 4, "REPARAR", ESimbolo::Reparar},      {0, 5, "HOLD", ESimbolo::Mantener},
    {1, 0, "ORIENT", ESimbolo::Orientar},      {1, 1, "PROTEGER", ESimbolo::Proteger},
    {1, 2, "PATRULLA", ESimbolo::Patrullar},   {1, 3, "UNIR", ESimbolo::Unir},
    {1, 4, "DISTRIB", ESimbolo::Distribuir},   {1, 5, "DIVIDIR", ESimbolo::Dividir},
    {1, 6, "DEGRADAR", ESimbolo::Degradar},    {1, 7, "ABORT", ESimbolo::Abortar},
    {2, 0, "SACAR", ESimbolo::Sacar},          {2, 1, "DEFENS", ESimbolo::Defensiva},
    {2, 2, "OFENS", ESimbolo::Ofensiva},       {2, 3, "UPGRADE", ESimbolo::Mejorar},
    {3, 5, "PUENTE", ESimbolo::Puente},        {4, 5, "TORRE", ESimbolo::Torre},
};
// The village orders that every training sheet holds at the same cells.
#define ICONOS_INTERFAZ_ORDENES_PUEBLO                                            \
    {1, 2, "RELLENAR", ESimbolo::Rellenar}, {3, 1, "RALLY", ESimbolo::Reunion}, \
    {3, 2, "SACAR CENT", ESimbolo::Sacar}, {3, 3, "SACAR ESP", ESimbolo::SacarEspecial}
// Sheets 1 to 3: each people's training buttons from row 4, its machine's build button at (0, 7).
inline constexpr TCelda kOrdenesEntrenarRomanos[] = {
    ICONOS_INTERFAZ_ORDENES_PUEBLO, {0, 4, "VELITE"},  {1, 4, "LEGION"},
    {2, 4, "SAGIT"},   {3, 4, "EQUITE"},  {4, 4, "CENTUR"}, {5, 4, "CATAP"},
    {6, 4, "EXPLOR"},  {7, 4, "HALCON"},  {0, 7, "CATAP"},
};
inline constexpr TCelda kOrdenesEntrenarGalos[] = {
    ICONOS_INTERFAZ_ORDENES_PUEBLO, {0, 4, "GUERRERO"}, {1, 4, "HACHERO"},
    {2, 4, "ARQUERO"}, {3, 4, "JINETE"},   {4, 4, "JEFE"},   {5, 4, "ARIETE"},
    {0, 7, "ARIETE"},
    {6, 4, "EXPLOR"},  {7, 4, "LOBO"},
};
inline constexpr TCelda kOrdenesEntrenarEgipcios[] = {
    ICONOS_INTERFAZ_ORDENES_PUEBLO, {0, 4, "LANCERO"}, {1, 4, "GUARDIA"},
    {2, 4, "NUBIO"},   {3, 4, "JINETE"},  {4, 4, "GENERAL"}, {5, 4, "ESCORP"},
    {6, 4, "PIQUERO"}, {0, 7, "ESCORP"},
};
#undef ICONOS_INTERFAZ_ORDENES_PUEBLO
// Sheet 4: abilities from (0, 0), the familiar's return at (2, 2) and (2, 3), scouting at (4, 6),
// the formations on row 7.
inline constexpr TCelda kOrdenesHabilidades[] = {
    {0, 0, "PILUM", ESimbolo::Pilum},
    {1, 0, "FUEGO", ESimbolo::Fuego},
    {2, 0, "RAPIDO", ESimbolo::DisparoRapido},
    {3, 0, "FRENESI", ESimbolo::Frenesi},
    {4, 0, "FRANCIS", ESimbolo::Francisca},
    {5, 0, "CARGA", ESimbolo::Carga},
    {6, 0, "CENT 0", ESimbolo::RangoCenturion, 0},
    {7, 0, "CENT 1", ESimbolo::RangoCenturion, 1},
    {8, 0, "CENT 2", ESimbolo::RangoCenturion, 2},
    {9, 0, "CENT 3", ESimbolo::RangoCenturion, 3},
    {0, 1, "CENT 4", ESimbolo::RangoCenturion, 4},
    {1, 1, "JEFE 0", ESimbolo::RangoJefe, 0},
    {2, 1, "JEFE 1", ESimbolo::RangoJefe, 1},
    {3, 1, "JEFE 2", ESimbolo::RangoJefe, 2},
    {4, 1, "JEFE 3", ESimbolo::RangoJefe, 3},
    {5, 1, "JEFE 4", ESimbolo::RangoJefe, 4},
    {6, 1, "GEN 0", ESimbolo::RangoGeneral, 0},
    {7, 1, "GEN 1", ESimbolo::RangoGeneral, 1},
    {8, 1, "GEN 2", ESimbolo::RangoGeneral, 2},
    {9, 1, "GEN 3", ESimbolo::RangoGeneral, 3},
    {0, 2, "GEN 4", ESimbolo::RangoGeneral, 4},
    {1, 2, "FISICO", ESimbolo::Fisico},
    {3, 2, "SORPRESA", ESimbolo::Sorpresa},
    {4, 2, "REGENER", ESimbolo::Regenerar},
    {5, 2, "CEGAR", ESimbolo::Cegar},
    {6, 2, "AURA", ESimbolo::Aura},
    {7, 2, "CURAR", ESimbolo::Curar},
    {8, 2, "HALCON", ESimbolo::Halcon},
    {9, 2, "LOBO", ESimbolo::Lobo},
    {2, 2, "VUELVE LOBO", ESimbolo::RegresaLobo},
    {2, 3, "VUELVE", ESimbolo::Regresa},
    // The priests', hunters' and marksmen's abilities: rows 4 and 5.
    {0, 4, "VENENO", ESimbolo::Veneno},
    {1, 4, "METRALLA", ESimbolo::Metralla},
    {2, 4, "PARTO", ESimbolo::Parto},
    {3, 4, "ARENGA", ESimbolo::Arenga},
    {4, 4, "VETER 1", ESimbolo::Veterania, 1},
    {5, 4, "VETER 2", ESimbolo::Veterania, 2},
    {6, 4, "VETER 3", ESimbolo::Veterania, 3},
    {7, 4, "CABEZA", ESimbolo::Cabeza},
    {0, 5, "RED", ESimbolo::Red},
    {1, 5, "BOLAS", ESimbolo::Bolas},
    {2, 5, "REZAR", ESimbolo::Rezar},
    {3, 5, "PROJIMO", ESimbolo::Projimo},
    {4, 5, "ROBAR", ESimbolo::Robar},
    {5, 5, "NIEBLA", ESimbolo::Niebla},
    {6, 5, "BOSQUE", ESimbolo::Bosque},
    {7, 5, "ALMAS", ESimbolo::Almas},
    {8, 5, "BOTIQUIN", ESimbolo::Botiquin},
    {9, 5, "ESPEJISMO", ESimbolo::Espejismo},
    {4, 6, "EXPLORAR", ESimbolo::Explorar},
    {0, 7, "CUADRO", ESimbolo::Cuadro},
    {1, 7, "LINEA", ESimbolo::Linea},
    {2, 7, "COLUMNA", ESimbolo::Columna},
    {3, 7, "TORTUGA", ESimbolo::Tortuga},
    {4, 7, "CUNYA", ESimbolo::Cunya},
    {5, 7, "DISPERSA", ESimbolo::Dispersa},
    {6, 7, "TIRO", ESimbolo::Tiro},
    {7, 7, "MURALLA", ESimbolo::Muralla},
    {8, 7, "DEFENSA", ESimbolo::Defensa},
    {9, 7, "DOTACION", ESimbolo::Dotacion},
};
// Sheet 5: the controls of a replayed sequence.
inline constexpr TCelda kOrdenesControlSecuencias[] = {
    {0, 0, "PLAY", ESimbolo::Reproducir}, {1, 0, "PAUSA", ESimbolo::Pausa},
    {2, 0, "STOP", ESimbolo::Parar},      {3, 0, "RAPIDO", ESimbolo::Adelante},
    {4, 0, "LENTO", ESimbolo::Lento},     {5, 0, "ATRAS", ESimbolo::Atras},
};
// The 32-pixel icons: structures on rows 0 and 1, troops from row 2, a mixed group at (5, 5).
inline constexpr TCelda kTropasSeleccion[] = {
    {0, 0, "PUEBLO"},  {1, 0, "BARRACON"}, {2, 0, "GUARNIC"}, {3, 0, "PUENTE"},
    {4, 0, "PUERTA"},  {5, 0, "TEJADO"},   {6, 0, "TORRE"},   {7, 0, "ANDAMIO"},
    {0, 1, "ANDAMIO"}, {1, 1, "EMPALIZ"},
    {0, 2, "VELITE"},  {1, 2, "LEGION"},   {2, 2, "SAGIT"},   {3, 2, "EQUITE"},
    {4, 2, "CENTUR"},  {5, 2, "CATAP"},    {6, 2, "EXPLOR"},  {7, 2, "HALCON"},
    {0, 3, "GUERRERO"}, {1, 3, "HACHERO"}, {2, 3, "ARQUERO"}, {3, 3, "JINETE"},
    {4, 3, "JEFE"},    {5, 3, "ARIETE"},   {6, 3, "LANCERO"}, {7, 3, "GUARDIA"},
    {0, 4, "NUBIO"},   {1, 4, "JINETE"},   {2, 4, "GENERAL"}, {3, 4, "ESCORP"},
    {5, 5, "MIXTO"},
    {4, 4, "EXPLOR G"}, {5, 4, "LOBO"},
};
// The 64-pixel troop icons, one sheet per people, and a spare one.
inline constexpr TCelda kTropasGrandesRomanos[] = {
    {0, 0, "VELITE"}, {1, 0, "LEGION"}, {2, 0, "SAGITAR"}, {3, 0, "EQUITE"},
    {0, 1, "CENTUR"}, {1, 1, "CATAPULT"}, {2, 1, "EXPLORA"}, {3, 1, "HALCON"},
};
inline constexpr TCelda kTropasGrandesBarbaros[] = {
    {0, 0, "GUERRERO"}, {1, 0, "HACHERO"}, {2, 0, "ARQUERO"}, {3, 0, "JINETE"},
    {0, 1, "JEFE GALO"}, {1, 1, "ARIETE"},
    {2, 1, "EXPLORA"}, {3, 1, "LOBO"},
};
inline constexpr TCelda kTropasGrandesEgipcios[] = {
    {0, 0, "LANCERO"}, {1, 0, "GUARDIA"}, {2, 0, "NUBIO"}, {3, 0, "JINETE"},
    {0, 1, "GENERAL"}, {1, 1, "ESCORPION"},
};
inline constexpr TCelda kTropasGrandesOtras[] = {{0, 0, "OTRA TROPA"}};
// The 64-pixel structure icons, at the cells of their 32-pixel ones.
inline constexpr TCelda kInfoEstructuras[] = {
    {0, 0, "PUEBLO"},   {1, 0, "BARRACON"}, {2, 0, "GUARNIC"}, {3, 0, "PUENTE"},
    {4, 0, "PUERTA"},   {5, 0, "TEJADO"},   {6, 0, "TORRE"},      {7, 0, "ANDAMIO"},
    {0, 1, "ANDAMIO"},  {1, 1, "EMPALIZA"},
};
// The orders panel's tabs: basic orders, abilities, and the third tab's training and building
// faces.
inline constexpr TCelda kPestanyasOrdenes[] = {
    {0, 0, "ORDEN"}, {0, 1, "HABIL"}, {1, 0, "ENTREN"}, {0, 2, "CONSTR"},
};
// The minimap buttons: one row per button, one column per state (normal, under the mouse, pushed,
// disabled).
inline constexpr TCelda kBotonesMiniMapa[] = {
    {0, 0, "AV"}, {1, 0, "AV"}, {2, 0, "AV"}, {3, 0, "AV"},
    {0, 1, "EX"}, {1, 1, "EX"}, {2, 1, "EX"}, {3, 1, "EX"},
    {0, 2, "ES"}, {1, 2, "ES"}, {2, 2, "ES"}, {3, 2, "ES"},
    {0, 3, "PU"}, {1, 3, "PU"}, {2, 3, "PU"}, {3, 3, "PU"},
};

template <size_t N>
constexpr THoja Hoja(const char* fichero, int32_t lado, int32_t columnas, int32_t filas,
                     uint32_t color, const TCelda (&celdas)[N]) {
    return {fichero, lado, lado, columnas, filas, color, celdas, int32_t(N)};
}

// The order sheets by the index that buttons and definitions give (0 to 5), then the icon sheets
// in the order of the panels' style table.
inline constexpr THoja kHojas[] = {
    Hoja("OrdenesBasicas.tga", 32, 8, 8, 0xFF3A5070, kOrdenesBasicas),
    Hoja("OrdenesEntrenarRomanos.tga", 32, 8, 8, 0xFF803030, kOrdenesEntrenarRomanos),
    Hoja("OrdenesEntrenarGalos.tga", 32, 8, 8, 0xFF307030, kOrdenesEntrenarGalos),
    Hoja("OrdenesEntrenarEgipcios.tga", 32, 8, 8, 0xFF8A7020, kOrdenesEntrenarEgipcios),
    Hoja("OrdenesHabilidades.tga", 32, 10, 8, 0xFF603080, kOrdenesHabilidades),
    Hoja("OrdenesControlSecuencias.tga", 32, 8, 1, 0xFF404040, kOrdenesControlSecuencias),
    Hoja("TropasSeleccion.tga", 32, 8, 8, 0xFF505848, kTropasSeleccion),
    Hoja("TropasGrandesRomanos.tga", 64, 4, 2, 0xFF803030, kTropasGrandesRomanos),
    Hoja("TropasGrandesBarbaros.tga", 64, 4, 2, 0xFF307030, kTropasGrandesBarbaros),
    Hoja("TropasGrandesEgipcios.tga", 64, 4, 2, 0xFF8A7020, kTropasGrandesEgipcios),
    Hoja("TropasGrandesOtras.tga", 64, 1, 1, 0xFF505050, kTropasGrandesOtras),
    Hoja("InfoEstructuras.tga", 64, 8, 2, 0xFF5A4A3A, kInfoEstructuras),
    Hoja("PestanyasOrdenes.tga", 32, 2, 3, 0xFF3A5070, kPestanyasOrdenes),
    Hoja("BotonesMiniMapa.tga", 24, 4, 4, 0xFF3A5070, kBotonesMiniMapa),
};
constexpr int32_t kHojasOrdenes = 6;
constexpr int32_t kPrimeraHojaIconos = 6;
constexpr int32_t kHojaBotonesMiniMapa = 13;

// The automatic-use overlay: column 0 off, column 1 on, each a corner badge over a clear cell.
constexpr const char* kFicheroGestionAutomatica = "GestionAutomatica.tga";
constexpr int32_t kLadoGestionAutomatica = 32;
// The minimap's icons: a structure 9 x 9 at (0, 0) and a bridge 17 x 9 at (9, 0), in white so the
// minimap tints them with the owner's colour.
constexpr const char* kFicheroMiniMapa = "MiniMapaIconos.tga";
constexpr int32_t kAnchoMiniMapa = 32;
constexpr int32_t kAltoMiniMapa = 16;

// Whether the sheet draws the cell.
inline bool TieneCelda(const THoja& hoja, int32_t columna, int32_t fila) {
    return std::any_of(hoja.celdas, hoja.celdas + hoja.numCeldas, [&](const TCelda& celda) {
        return celda.columna == columna && celda.fila == fila;
    });
}

using muestra::Mezclar;
using muestra::TLienzo;

// A caption laid out for a tile: the glyphs' advance and the lines. The capitals' ink is five
// pixels wide, so they space at 8 pixels where the words fit, else at 6, else at 5 with one ink
// column left out; a word that fits none of these is shortened. Words are never broken across
// lines.
struct TRotulo {
    int32_t avance;
    std::vector<std::string> lineas;
};

constexpr int32_t kAltoLinea = 9;
constexpr int32_t kAvancesRotulo[] = {fuente8x8::kLadoCelda, 6, 5};

inline std::vector<std::string> Palabras(const char* rotulo) {
    std::vector<std::string> palabras;
    std::string palabra;
    for (const char* p = rotulo;; p++) {
        if (*p != ' ' && *p != 0) {
            palabra += *p;
            continue;
        }
        if (!palabra.empty()) palabras.push_back(palabra);
        palabra.clear();
        if (*p == 0) break;
    }
    return palabras;
}

inline TRotulo Rotular(const char* rotulo, int32_t ancho) {
    std::vector<std::string> palabras = Palabras(rotulo);
    size_t mayor = 0;
    for (const std::string& palabra : palabras) mayor = std::max(mayor, palabra.size());
    int32_t avance = kAvancesRotulo[std::size(kAvancesRotulo) - 1];
    for (int32_t candidato : kAvancesRotulo) {
        if (mayor * size_t(candidato) <= size_t(ancho)) {
            avance = candidato;
            break;
        }
    }
    const size_t porLinea = size_t(std::max(1, ancho / avance));
    TRotulo salida{avance, {}};
    std::string linea;
    for (std::string& palabra : palabras) {
        palabra.resize(std::min(palabra.size(), porLinea));
        if (!linea.empty() && linea.size() + 1 + palabra.size() <= porLinea) {
            linea += " " + palabra;
            continue;
        }
        if (!linea.empty()) salida.lineas.push_back(linea);
        linea = palabra;
    }
    if (!linea.empty()) salida.lineas.push_back(linea);
    return salida;
}

// The ink's width of a line: the last glyph's trailing gap is not ink.
inline int32_t AnchoLinea(const std::string& linea, int32_t avance) {
    const int32_t tinta = avance > 5 ? 5 : 4;
    return int32_t(linea.size()) * avance - (avance - tinta);
}

// A glyph at the advance: whole below 8 down to 6, and at 5 without its fourth ink column.
inline void LetraConAvance(TLienzo* lienzo, char letra, int32_t x, int32_t y, uint32_t color,
                           int32_t avance) {
    constexpr int32_t kColumnasEstrechas[] = {1, 2, 3, 5};
    for (int32_t py = 0; py < fuente8x8::kLadoCelda; py++) {
        if (avance > 5) {
            for (int32_t px = 0; px < fuente8x8::kLadoCelda; px++) {
                if (fuente8x8::Tinta(letra, px, py)) lienzo->Poner(x + px - 1, y + py, color);
            }
            continue;
        }
        for (int32_t d = 0; d < int32_t(std::size(kColumnasEstrechas)); d++) {
            if (fuente8x8::Tinta(letra, kColumnasEstrechas[d], py)) lienzo->Poner(x + d, y + py, color);
        }
    }
}

// A bevelled tile in the colour.
inline void Fondo(TLienzo* lienzo, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color) {
    lienzo->Rectangulo(x, y, w, h, color);
    lienzo->Rectangulo(x, y, w, 1, Mezclar(color, 80));
    lienzo->Rectangulo(x, y, 1, h, Mezclar(color, 80));
    lienzo->Rectangulo(x, y + h - 1, w, 1, Mezclar(color, -80));
    lienzo->Rectangulo(x + w - 1, y, 1, h, Mezclar(color, -80));
}

// A bevelled tile in the colour with the label centred on it, white with a black shadow.
inline void Baldosa(TLienzo* lienzo, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t color,
                    const char* rotulo) {
    Fondo(lienzo, x, y, w, h, color);
    const TRotulo texto = Rotular(rotulo, w);
    const int32_t caben = std::min(int32_t(texto.lineas.size()), std::max(1, h / kAltoLinea));
    const int32_t y0 = y + (h - caben * kAltoLinea) / 2 + 1;
    for (int32_t l = 0; l < caben; l++) {
        const std::string& linea = texto.lineas[size_t(l)];
        const int32_t x0 = x + (w - AnchoLinea(linea, texto.avance)) / 2;
        for (size_t c = 0; c < linea.size(); c++) {
            const int32_t lx = x0 + int32_t(c) * texto.avance;
            const int32_t ly = y0 + l * kAltoLinea;
            LetraConAvance(lienzo, linea[c], lx + 1, ly + 1, 0xFF000000, texto.avance);
            LetraConAvance(lienzo, linea[c], lx, ly, 0xFFFFFFFF, texto.avance);
        }
    }
}

// The minimap buttons' states differ in their light: normal, lit, sunk and greyed.
inline uint32_t ColorEstadoMiniMapa(uint32_t color, int32_t estado) {
    constexpr int32_t kLuz[] = {0, 50, -40, 0};
    return estado == 3 ? 0xFF606060 : Mezclar(color, kLuz[estado]);
}

inline TLienzo DibujarHoja(const THoja& hoja) {
    TLienzo lienzo(hoja.anchoCelda * hoja.columnas, hoja.altoCelda * hoja.filas);
    const bool miniMapa = &hoja == &kHojas[kHojaBotonesMiniMapa];
    for (int32_t i = 0; i < hoja.numCeldas; i++) {
        const TCelda& celda = hoja.celdas[i];
        const uint32_t color = miniMapa ? ColorEstadoMiniMapa(hoja.color, celda.columna) : hoja.color;
        const int32_t x = celda.columna * hoja.anchoCelda;
        const int32_t y = celda.fila * hoja.altoCelda;
        if (celda.simbolo == ESimbolo::Ninguno) {
            Baldosa(&lienzo, x, y, hoja.anchoCelda, hoja.altoCelda, color, celda.rotulo);
            continue;
        }
        // Symbols are drawn for the order sheets' 32-pixel cells.
        Fondo(&lienzo, x, y, hoja.anchoCelda, hoja.altoCelda, color);
        simbolos_iconos::DibujarSimbolo(&lienzo, x, y, celda.simbolo, celda.nivel);
    }
    return lienzo;
}

inline TLienzo DibujarGestionAutomatica() {
    TLienzo lienzo(2 * kLadoGestionAutomatica, kLadoGestionAutomatica);
    Baldosa(&lienzo, kLadoGestionAutomatica - 11, 1, 10, 10, 0xFF505050, "A");
    Baldosa(&lienzo, 2 * kLadoGestionAutomatica - 11, 1, 10, 10, 0xFF20A040, "A");
    return lienzo;
}

inline TLienzo DibujarMiniMapa() {
    TLienzo lienzo(kAnchoMiniMapa, kAltoMiniMapa);
    // A structure: a white square with a dark outline.
    lienzo.Rectangulo(0, 0, 9, 9, 0xFF202020);
    lienzo.Rectangulo(1, 1, 7, 7, 0xFFFFFFFF);
    // A bridge: a white deck with its two rails.
    lienzo.Rectangulo(9, 2, 17, 5, 0xFFFFFFFF);
    lienzo.Rectangulo(9, 0, 17, 2, 0xFF202020);
    lienzo.Rectangulo(9, 7, 17, 2, 0xFF202020);
    return lienzo;
}

inline bool Escribir(const std::filesystem::path& carpeta, const char* fichero,
                     const TLienzo& lienzo, std::string& error) {
    return muestra::EscribirLienzo(carpeta / fichero, lienzo, error);
}

// Writes every sheet under the data root; false with the reason on failure.
inline bool Generar(const std::string& raiz, std::string& error) {
    const std::filesystem::path carpeta = std::filesystem::path(raiz) / kCarpeta;
    if (!muestra::CrearCarpeta(carpeta, error)) {
        return false;
    }
    for (const THoja& hoja : kHojas) {
        if (!Escribir(carpeta, hoja.fichero, DibujarHoja(hoja), error)) return false;
    }
    return Escribir(carpeta, kFicheroGestionAutomatica, DibujarGestionAutomatica(), error) &&
           Escribir(carpeta, kFicheroMiniMapa, DibujarMiniMapa(), error);
}

}  // namespace iconos_interfaz
