#pragma once
// An ability definition. The registry files and finds abilities by their interned name, which
// is the record's first field.

struct TDefHabilidad {
    const char* nombre;  // interned (InternarNombre); null when the name is not a known one
};
