#pragma once
// One of the group movement's optional per-cell byte tables over a cell area's rectangle. The
// group movement that fills it comes with its own code; until then every cell reads 0 and the
// table saves as an empty block.
#include <cstdint>

class CArchivo;
class CAreaCeldas;
class CContextoSerializacion;

class CSeguidorCeldas {
public:
    // Binds the area. 0.
    [[nodiscard]] int Init(CAreaCeldas* nuevaArea);
    void End();
    // The byte of map cell (x, y).
    uint8_t DarValor(int32_t x, int32_t y) const;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

private:
    CAreaCeldas* area = nullptr;
};
