#pragma once
// Detection of the graphics settings for the display device and the command line: the graphics
// flags and the Direct3D start flags. Until the card database lands every card gets none.
#include <cstdint>

class CDisplayDevice;
class CLineaComandos;

class CBaseDatosTarjetas {
public:
    // 0 on success.
    [[nodiscard]] int32_t Init(CDisplayDevice* dispositivo, CLineaComandos* lineaComandos);
    uint8_t DarFlagsGraficos() const { return flagsGraficos_; }
    uint32_t DarFlagsInicioD3D() const { return flagsInicioD3D_; }

private:
    uint8_t flagsGraficos_ = 0;
    uint32_t flagsInicioD3D_ = 0;
};
