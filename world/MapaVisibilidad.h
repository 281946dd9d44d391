#pragma once
// The fog-of-war memory of one civilization (or of allies sharing it): one byte per map cell.
// Bit 7 set: seen now, and bits 0 to 6 count the viewers. Bit 7 clear with bits 0 to 6 non-zero:
// nobody sees it, but it stays shown for that many more ageing passes. 0: not shown. One seventh
// of the rows ages per tick, so every cell ages once every seven ticks. The local player's map
// also drives the visual terrain: it hides a cell there when the cell's fade runs out.
//
// The game mode's debug word decides some of it: with kDepuracionActiva, kDepuracionVerTodo
// keeps everything shown and stops fading, and kDepuracionTerrenoDescubierto leaves the terrain
// alone while fading.
#include <cstdint>
#include <vector>

#include "base/Matriz2D.h"

class CArchivo;
class CCivilizacion;
class CContextoSerializacion;
class ITerrenoVisual;

constexpr uint32_t kDepuracionActiva = 0x8;
constexpr uint32_t kDepuracionVerTodo = 0x100;
constexpr uint32_t kDepuracionTerrenoDescubierto = 0x20000;

constexpr uint8_t kCeldaVistaAhora = 0x80;
constexpr uint8_t kCuentaCelda = 0x7F;
constexpr int kFasesVisibilidad = 7;

// A packed cell, as viewers keep the cells they reveal: its column in the high 16 bits, its row
// in the low 16.
inline int32_t EmpaquetarCelda(int x, int z) {
    return static_cast<int32_t>((static_cast<uint32_t>(x) << 16) |
                                (static_cast<uint32_t>(z) & 0xFFFFu));
}
inline int ColumnaCelda(int32_t celda) { return static_cast<int>(static_cast<uint32_t>(celda) >> 16); }
inline int FilaCelda(int32_t celda) { return static_cast<int>(static_cast<uint32_t>(celda) & 0xFFFFu); }

// One more viewer: an unseen or fading cell becomes seen by one. The count stops at 127, so a
// 128th viewer never carries into the seen bit and wraps the cell to unseen.
inline uint8_t SumarVisor(uint8_t celda) {
    if ((celda & kCeldaVistaAhora) == 0) {
        return kCeldaVistaAhora | 1;
    }
    return (celda & kCuentaCelda) == kCuentaCelda ? celda : static_cast<uint8_t>(celda + 1);
}
// Nobody sees it now, but it is still shown for a while.
inline bool EsCeldaDesvaneciendo(uint8_t celda) {
    return (celda & kCeldaVistaAhora) == 0 && (celda & kCuentaCelda) != 0;
}

// One viewer less: the last one leaves the fade value. A cell nobody counts stays as it is, so a
// second withdrawal is harmless.
inline uint8_t RestarVisor(uint8_t celda, uint8_t fade) {
    if ((celda & kCeldaVistaAhora) == 0) {
        return celda;
    }
    return (celda & kCuentaCelda) <= 1 ? fade : static_cast<uint8_t>(celda - 1);
}

class CMapaVisibilidad {
public:
    CMapaVisibilidad() = default;
    ~CMapaVisibilidad() { End(); }
    CMapaVisibilidad(const CMapaVisibilidad&) = delete;
    CMapaVisibilidad& operator=(const CMapaVisibilidad&) = delete;

    // Sizes the map to alto rows of ancho cells, all 0 (all 1 when the debug word shows
    // everything), phase 0, not driving the terrain. True on failure: a bad size or no memory,
    // which leaves the map invalid.
    [[nodiscard]] bool Init(ITerrenoVisual* terreno, int ancho, int alto,
                            int32_t indice, uint32_t depuracion);
    void End();
    // Ages this tick's seventh of the rows and moves on to the next phase.
    void Actualizar(uint32_t depuracion);
    // borrar: every cell 0. Otherwise, when the map has a terrain, every cell seen by one viewer.
    void Reiniciar(bool borrar);
    // The phase, the sizes, the civilization, whether it drives the terrain and the fading
    // cells, then the end marker (-1, -1). Loading takes the terrain of the context's visual
    // scenery (none without one), re-makes the table at the size of the world's logic map and
    // refreshes the terrain when the map drives it. 0 on success, 1 when the archive fails, a
    // size or cell is outside the map or the table cannot be made.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    // Shows on the terrain what the map shows: every fading cell, or every cell when the debug
    // word uncovers the terrain.
    void RefrescarTerreno(ITerrenoVisual* nuevo, uint32_t depuracion);

    bool EstaInicializada() const { return inicializada != 0; }
    bool EsValida() const { return celdas.EsValida(); }
    int DarAncho() const { return celdas.DarColumnas(); }
    int DarAlto() const { return celdas.DarFilas(); }
    bool Contiene(int x, int z) const {
        return x >= 0 && z >= 0 && x < celdas.DarColumnas() && z < celdas.DarFilas();
    }
    // The packed cell's coordinates, when it lies inside the map.
    bool ContieneCelda(int32_t celda, int* x, int* z) const {
        *x = ColumnaCelda(celda);
        *z = FilaCelda(celda);
        return Contiene(*x, *z);
    }
    // Cell (x, z); the caller keeps inside the map.
    uint8_t DarCelda(int x, int z) const { return celdas[z][x]; }
    void PonerCelda(int x, int z, uint8_t valor) {
        const uint8_t antes = celdas[z][x];
        if (((antes & kCuentaCelda) == 0) != ((valor & kCuentaCelda) == 0)) {
            AnotarCambio();
        }
        if (EsCeldaDesvaneciendo(valor)) {
            filasDesvaneciendo[static_cast<size_t>(z)] = 1;
        }
        celdas[z][x] = valor;
    }
    // Moves whenever a cell of any map starts or stops counting as seen, a map is sized, filled,
    // loaded or dropped, or a civilization takes another map or player bit: what a reader took
    // from the maps under one value still holds while the value stays. Never 0, so 0 can mark
    // "never read". The simulation runs on one thread.
    static uint64_t DarGeneracion() { return generacion; }
    static void AnotarCambio() { generacion++; }
    int32_t DarFase() const { return fase; }
    int32_t DarFilasPorFase() const { return filasPorFase; }
    int32_t DarIndiceCivilizacion() const { return indiceCivilizacion; }
    // The civilization of the map's index, once the world links them; allies that share the map
    // do not change it. Not saved: the world links it again after a load.
    CCivilizacion* DarDuenyo() const { return duenyo; }
    void PonerDuenyo(CCivilizacion* civilizacion) { duenyo = civilizacion; }
    bool ControlaTerreno() const { return controlaTerreno != 0; }
    void PonerControlaTerreno(bool valor) { controlaTerreno = valor ? 1 : 0; }
    ITerrenoVisual* DarTerreno() const { return terreno; }

private:
    // The rows this phase ages: [primera, ultima).
    void DarFilasFase(int* primera, int* ultima) const;
    void Llenar(uint8_t valor);
    [[nodiscard]] int SerializarCabecera(CArchivo* archivo);
    [[nodiscard]] int SerializarCeldas(CArchivo* archivo);
    [[nodiscard]] int LeerCeldas(CArchivo* archivo);

    uint8_t inicializada = 0;
    ITerrenoVisual* terreno = nullptr;
    CMatriz2D<uint8_t> celdas;
    int32_t fase = 0;
    int32_t filasPorFase = 0;
    int32_t indiceCivilizacion = 0;
    uint8_t controlaTerreno = 0;
    CCivilizacion* duenyo = nullptr;
    // 1 for each row that may hold fading cells: a row without any has nothing to age. Set by
    // every write of a fading cell, cleared by the pass that finds none left.
    std::vector<uint8_t> filasDesvaneciendo;
    inline static uint64_t generacion = 1;
};
