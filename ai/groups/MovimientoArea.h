#pragma once
// The group movement's record bound to a cell area: what the smart combat mode keeps of the
// area (coverage and contact clusters) comes with that mode's code. Until then it only knows its
// area and world and saves as an empty block.
class CArchivo;
class CAreaCeldas;
class CContextoSerializacion;
class CMundo;

class CMovimientoArea {
public:
    // 0; 1 without an area or world.
    [[nodiscard]] int Init(CAreaCeldas* nuevaArea, CMundo* nuevoMundo);
    void End();
    // Binds the area and world again after a load.
    void Enlazar(CAreaCeldas* nuevaArea, CMundo* nuevoMundo);
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    CAreaCeldas* DarArea() const { return area; }
    CMundo* DarMundo() const { return mundo; }

private:
    CAreaCeldas* area = nullptr;
    CMundo* mundo = nullptr;
};
