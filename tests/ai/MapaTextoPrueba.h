#pragma once
// Maps for the village analysis drawn as text: open flat ground of a given size, on which a case
// draws pictures (the characters of tests/map/MapaAscii.h; a space leaves the cell as it is) at a
// cell, square rings and filled rectangles, raises cells, and places villages. The map's height
// grid covers it, flat at 0.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/MapaLogico.h"
#include "tests/ai/MundoPueblosPrueba.h"
#include "tests/map/MapaAscii.h"
#include "tests/orders/SemillaPartida.h"
#include "world/AlturasTerreno.h"
#include "world/Mundo.h"

namespace prueba {

class CMapaTexto {
public:
    explicit CMapaTexto(CMundo* mundo) : mundo(mundo) {}

    // Open flat ground of ancho x alto cells, heights 0, on a reset world. 0, or 1 when a step
    // fails.
    int Crear(int ancho, int alto) {
        prueba::SembrarPartida();
        if (mundo->Reiniciar() != 0 || mundo->DarMapa().Init(mundo, ancho, alto) != 0 ||
            mundo->DarAlturasTerreno().Init(ancho, alto) != 0) {
            return 1;
        }
        return 0;
    }

    // The picture's rows from cell (x, y) down; a space keeps the cell, cells off the map are
    // left out.
    void Dibujar(int x, int y, std::initializer_list<const char*> filas) {
        int fila = 0;
        for (const char* texto : filas) {
            for (int i = 0; texto[i] != '\0'; i++) {
                if (texto[i] != ' ') {
                    Poner(x + i, y + fila, texto[i]);
                }
            }
            fila++;
        }
    }
    // Every cell from (x0, y0) to (x1, y1), both included.
    void Rectangulo(int x0, int y0, int x1, int y1, char c) {
        for (int y = y0; y <= y1; y++) {
            for (int x = x0; x <= x1; x++) {
                Poner(x, y, c);
            }
        }
    }
    // The square ring of cells at Chebyshev distance radio from the centre, grosor cells thick
    // inwards.
    void Anillo(int cx, int cy, int radio, int grosor, char c) {
        for (int y = cy - radio; y <= cy + radio; y++) {
            for (int x = cx - radio; x <= cx + radio; x++) {
                const int d = std::max(std::abs(x - cx), std::abs(y - cy));
                if (d <= radio && d > radio - grosor) {
                    Poner(x, y, c);
                }
            }
        }
    }
    // Cell (x, y) level at the height.
    void Elevar(int x, int y, float altura) {
        mundo->DarAlturasTerreno().PonerAlturaCasilla(x, y, altura);
    }
    CMundo* Mundo() const { return mundo; }
    // A standing village at the point; null when it cannot be made.
    CPueblo* Pueblo(const TVector2D& punto) { return AnyadirPueblo(mundo, punto); }

    // Both words of every cell, row by row: what a run must leave as it found.
    std::vector<uint32_t> Palabras() const {
        const CMapaLogico& mapa = mundo->DarMapa();
        std::vector<uint32_t> palabras;
        for (int y = 0; y < mapa.DarAlto(); y++) {
            for (int x = 0; x < mapa.DarAncho(); x++) {
                const TCasillaLogica& celda = mapa.DarCasilla(x, y);
                palabras.push_back(celda.palabra[0]);
                palabras.push_back(celda.palabra[1]);
            }
        }
        return palabras;
    }

private:
    void Poner(int x, int y, char c) {
        if (mundo->DarMapa().ContieneCasilla(x, y)) {
            const uint32_t palabra = PalabraDeCaracter(c);
            mundo->DarMapa().PonerCasilla(y, x, TCasillaLogica{{palabra, palabra}});
        }
    }

    CMundo* mundo;
};

}  // namespace prueba
