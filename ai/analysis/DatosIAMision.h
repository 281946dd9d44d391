#pragma once
// The computer players' data of a mission as the world sees it until the map analysis lands:
// released with the world and drawn in the AI zone-map debug view. It holds no data yet.
class IRenderContext;

class CDatosIAMision {
public:
    void End() {}
    void DibujarDepuracion(IRenderContext*) const {}
};
