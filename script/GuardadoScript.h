#pragma once
// Save/load steps that several script records share. Each does nothing once *resultado holds an
// error and leaves its own error (1) there.
#include <cstdint>
#include <string>

class CArchivo;

// Longest text these steps keep, in characters (a length byte counts the terminator too).
constexpr int kLongitudTextoGuardado = 254;

// A presence byte (set for a non-empty text), then the text; absent reads back empty.
void SerializarTextoScript(CArchivo* archivo, int* resultado, std::string* texto);

// A value that loading must find equal to the one it has (a size, a count): another value means
// the saved state belongs to another program.
void SerializarIgual(CArchivo* archivo, int* resultado, int32_t valor);

// A presence byte (set when the block exists), then its bytes in place. Loading needs the same
// presence as the block it has.
void SerializarBloqueScript(CArchivo* archivo, int* resultado, uint8_t* bloque, int32_t tamano);
