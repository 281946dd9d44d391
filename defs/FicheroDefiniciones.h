#pragma once
// Reading a definition file: each top-level record goes to the reader of its kind, and
// *INCLUDE reads further files in place.

// Reads a definition file and the files it includes. A failing record is discarded and reading
// goes on; the result is the status of the last record or *INCLUDE read (1 for a file with
// none), or the open's status when the file cannot be opened.
[[nodiscard]] int CargarFicheroDefiniciones(const char* fichero);

// A definition file of the game, with what the user is told when it cannot be read.
struct TFicheroDefiniciones {
    const char* fichero;
    const char* error;
};

// The game's definitions from the data tree into the emptied registry, in the order they name
// each other (weapons and formations before the units, the terrain configurations last), then
// the units' power range. The game mode, the benchmarks and the tests that play the data tree
// all load through here, so none arms a formation with a weapon not read yet. 0, or the first
// failing file's status with *fallido (when given) pointing at its entry.
[[nodiscard]] int CargarDefinicionesJuego(const TFicheroDefiniciones** fallido = nullptr);
