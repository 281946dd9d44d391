#pragma once
// The texture manager: its switches and the texture memory statistics. Textures themselves come
// with the renderer; until then the switches are only kept and the statistics stay at zero.
#include <cstdint>

class CGestorTexturas {
public:
    // The statistics start from zero at program start and end at program end.
    void ReiniciarEstadisticas();
    void TerminarEstadisticas();
    int64_t DarMemoriaTexturas() const { return memoria_; }

    // Command-line switches of the same names.
    void PonerMipmap(bool activo) { mipmap_ = activo; }
    void PonerMapmip(bool activo) { mapmip_ = activo; }
    bool DarMipmap() const { return mipmap_; }
    bool DarMapmip() const { return mapmip_; }

private:
    int64_t memoria_ = 0;
    bool mipmap_ = false;
    bool mapmip_ = false;
};

// The program's texture manager.
CGestorTexturas* DarGestorTexturas();
