#pragma once
// The walls file: a fortress count (int32), then one chunk per fortress. A fortress chunk holds
// its name, the two corners of its outline, five counts (sections, section links, walkway
// segments, segment links, gates), 20 reserved bytes, then its gate chunks, its section chunks,
// its section links, its walkway segments and its segment links. Every chunk ends where its
// header's size says.
#include "world/FicheroEscenario.h"

class CMapaLogico;

// Appends each fortress to the map's fortress list, its index its place there, with its sections
// (gates first, in file order), faces, accesses, ground exits and walkway. Section ids name
// sections of every fortress read so far; a link or segment whose section id names none is
// kept by no section and left out. 0, or 1 without a sized map or for a damaged file: a count
// or chunk size beyond the bytes left, contents past their chunk's end, a segment index outside
// the fortress's segments, or a truncation. The fortresses read until then stay with the map.
[[nodiscard]] int LeerFicheroMurallas(CFicheroEscenario* fichero, CMapaLogico* mapa);
