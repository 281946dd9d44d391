#pragma once
// What the setup menus read of a map file ("Misiones\*.MSS"): the list of maps with their player
// limits, and a map's description, small map picture, player limit and start positions.
#include <cstdint>
#include <vector>

#include "frontend/PosicionesIniciales.h"

class CListBoxGUI;

constexpr const char* kPatronMapas = "Misiones\\*.MSS";
// The player limit of a map that names none, for the preview.
constexpr int32_t kMaxJugadoresPorDefecto = 8;

struct TInfoMapa {
    char descripcion[256] = {};  // text key; empty when none
    char minimapa[256] = {};     // picture name
    int32_t maxJugadores = kMaxJugadoresPorDefecto;
    std::vector<TPosicionInicial> posiciones;
};

// Empties the list and fills it with one line per map file that has a "*NOMBRE_MISION": value the
// upper-cased path, text the name's text, data the player limit (0 when absent). Lines run by
// player limit, smallest first; among equal limits the file found last comes first.
void RellenarListaMapas(CListBoxGUI* lista);
// Reads the map's information; false when the file cannot be opened (info left as it was).
bool LeerInfoMapa(const char* fichero, TInfoMapa* info);
// The file name after the last "\" (or "/").
const char* NombreMapa(const char* fichero);
