#pragma once
// What the logic map asks of the visual terrain: one record per cell with a revealed bit, and a
// changed mark that tells the renderer to refresh. The 3D engine's CTerrenoVisual implements it.
// Ground heights are not the visual terrain's: the world's height grid holds them.
#include <cstdint>

class ITerrenoVisual {
public:
    virtual ~ITerrenoVisual() = default;

    virtual int DarColumnas() const = 0;
    virtual int DarFilas() const = 0;
    // Sets or clears the revealed bit of cell (x, z); the caller keeps inside the terrain.
    virtual void PonerCeldaVisible(int x, int z, bool revelada) = 0;
    virtual void MarcarCambiado() = 0;
    // The colour map that structures' shadows darken: texel (column, row) as 0xAARRGGBB, 2
    // texels per cell plus one along each axis. A terrain without one answers 0 and keeps
    // nothing; the caller keeps inside DarAnchoColor x DarAltoColor.
    virtual int DarAnchoColor() const { return 0; }
    virtual int DarAltoColor() const { return 0; }
    virtual uint32_t DarColor(int /*columna*/, int /*fila*/) const { return 0; }
    virtual void PonerColor(int /*columna*/, int /*fila*/, uint32_t /*color*/) {}
};
