#pragma once
// What placement reads of a structure definition: its kind, its entrance, its footprint corners
// and its clearances. Read in a unit of its own, since the definition records' flag names and the
// map's cell flag names overlap.
struct TDefEstructura;

struct TFormaColocacion {
    bool esPuente = false;
    bool esTorreDefensa = false;
    bool esGuarnicion = false;
    bool usaEntrada = false;
    float entrada[2] = {};       // x, z from the position
    float esquinas[4][2] = {};   // the footprint's corners, x, z from the position
    float anchoRodeo = 0.0f;     // distance kept from other entrances; a site's blocking radius
    float ejeAjusteX = 0.0f;     // half length of a bridge
};

// The shape of a definition; an empty shape for null.
TFormaColocacion DarFormaColocacion(const TDefEstructura* definicion);
// The shape of the structure definition of that name; false when there is none.
bool BuscarFormaColocacion(const char* nombre, TFormaColocacion* forma);
