#pragma once
// The planner that places groups of troops around a point, as the world sees it until the
// placement's own work lands: started on the world's logic map once a mission is in place,
// ended when the world unloads.
class CMapaLogico;
class CMundo;

class CPlanificadorGrupos {
public:
    // Ends a previous state and keeps the map and the world. 0 on success.
    [[nodiscard]] int Init(CMapaLogico* nuevoMapa, CMundo* nuevoMundo) {
        End();
        mapa = nuevoMapa;
        mundo = nuevoMundo;
        inicializado = true;
        return 0;
    }
    void End() {
        mapa = nullptr;
        mundo = nullptr;
        inicializado = false;
    }
    bool EstaInicializado() const { return inicializado; }

private:
    CMapaLogico* mapa = nullptr;
    CMundo* mundo = nullptr;
    bool inicializado = false;
};
