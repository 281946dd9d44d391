#pragma once
// The mission's predefined routes as the world sees them until the map analysis lands: started
// with the world, drawn in the routes debug view, released with the world. It holds no route yet.
class IRenderContext;

class CRegistroRutas {
public:
    // 0 on success.
    [[nodiscard]] int Init() { return 0; }
    void End() {}
    void DibujarDepuracion(IRenderContext*) const {}
};
