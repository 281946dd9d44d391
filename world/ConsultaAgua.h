#pragma once
// Answers, for the effects that splash, whether a cell of the world's logic map is water.
class CMapaLogico;

class CConsultaAgua {
public:
    explicit CConsultaAgua(const CMapaLogico* nuevoMapa) : mapa(nuevoMapa) {}

    // Inside the map, deep water or shore.
    bool EsAgua(int fila, int columna) const;

private:
    const CMapaLogico* mapa = nullptr;
};
