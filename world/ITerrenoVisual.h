#pragma once
// What the logic map asks of the visual terrain: one record per cell with a revealed bit, and a
// changed mark that tells the renderer to refresh. The 3D engine's CTerrenoVisual implements it.
// Ground heights are not the visual terrain's: the world's height grid holds them.
class ITerrenoVisual {
public:
    virtual ~ITerrenoVisual() = default;

    virtual int DarColumnas() const = 0;
    virtual int DarFilas() const = 0;
    // Sets or clears the revealed bit of cell (x, z); the caller keeps inside the terrain.
    virtual void PonerCeldaRevelada(int x, int z, bool revelada) = 0;
    virtual void MarcarCambiado() = 0;
};
