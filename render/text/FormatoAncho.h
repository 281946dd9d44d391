#pragma once
// printf for the system's wide (UTF-16) text, which the C library cannot format: the format is
// UTF-16, %s and %c take UTF-16 text and characters (as the system's wide printf did), %hs and %hc
// narrow Windows-1252 ones; numbers, pointers and the flags, width, precision and length
// modifiers are those of this platform's printf. %n writes nothing.
#include <cstdarg>
#include <cstddef>

// Formats into salida, writing at most capacidad - 1 characters and always a terminator
// (nothing when capacidad is 0); a longer result is cut. A null format gives an empty text.
// Returns the characters written.
size_t FormatearAncho(char16_t* salida, size_t capacidad, const char16_t* formato,
                      va_list argumentos);
