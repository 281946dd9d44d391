#pragma once
// Logic maps drawn as pictures: one character per cell, rows from z = 0 down. Both cell words get
// the character's value, as the map loader stores them; the tests then run the passes they need.
//
//   '.' NORMAL            '_' NORMAL, flat         '#' impassable (FLAG_NOPASABLE)
//   's' ARENA (sand)      '~' AGUA_PROFUNDA        'o' ORILLA (shore)
//   'p' PRADERA           'f' BOSQUE_LIGERO        'F' BOSQUE_CERRADO
//   'm' MURALLA           'x' BLOQUEADO            'n' NIEVE
//   '1' PENDIENTE1        '/' PENDIENTE2           '3' PENDIENTE3
//   'E' FLAG_ESTRUCTURA   'B' FLAG_PUENTE          'G' FLAG_PUERTA
//   'I' FLAG_INTERIOR_FORTALEZA                    'W' FLAG_MURALLA_IMPASABLE
#include <cstring>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "map/MapaLogico.h"

inline uint32_t PalabraDeCaracter(char c) {
    switch (c) {
    case '.': return 0;
    case '_': return FLAG_PLANO;
    case '#': return FLAG_NOPASABLE;
    case 's': return PonerTipoTerreno(0, ARENA);
    case '~': return PonerTipoTerreno(0, AGUA_PROFUNDA);
    case 'o': return PonerTipoTerreno(0, ORILLA);
    case 'p': return PonerTipoTerreno(0, PRADERA);
    case 'f': return PonerTipoTerreno(0, BOSQUE_LIGERO);
    case 'F': return PonerTipoTerreno(0, BOSQUE_CERRADO);
    case 'm': return PonerTipoTerreno(0, MURALLA);
    case 'x': return PonerTipoTerreno(0, BLOQUEADO);
    case 'n': return PonerTipoTerreno(0, NIEVE);
    case '1': return FLAG_PENDIENTE1;
    case '/': return FLAG_PENDIENTE2;
    case '3': return FLAG_PENDIENTE3;
    case 'E': return FLAG_ESTRUCTURA;
    case 'B': return FLAG_PUENTE;
    case 'G': return FLAG_PUERTA;
    case 'I': return FLAG_INTERIOR_FORTALEZA;
    case 'W': return FLAG_MURALLA_IMPASABLE;
    default:
        ADD_FAILURE() << "no cell kind for '" << c << "'";
        return 0;
    }
}

// Makes the map as wide as the first row and as tall as the rows, and stores every cell. Returns
// Init's result; rows of another width fail the test.
inline int CargarMapaAscii(CMapaLogico* mapa, CMundo* mundo,
                           std::initializer_list<const char*> filas) {
    int ancho = static_cast<int>(std::strlen(*filas.begin()));
    int resultado = mapa->Init(mundo, ancho, static_cast<int>(filas.size()));
    if (resultado != 0) {
        return resultado;
    }
    int y = 0;
    for (const char* fila : filas) {
        EXPECT_EQ(static_cast<int>(std::strlen(fila)), ancho) << "row " << y;
        for (int x = 0; x < ancho && fila[x]; x++) {
            uint32_t palabra = PalabraDeCaracter(fila[x]);
            mapa->PonerCasilla(y, x, TCasillaLogica{{palabra, palabra}});
        }
        y++;
    }
    return 0;
}

// The points of a path in walking order, for comparing with a table.
inline std::vector<TVector2D> Puntos(const CLista<TVector2D>& lista) {
    std::vector<TVector2D> puntos;
    for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        puntos.push_back(nodo->elemento);
    }
    return puntos;
}
