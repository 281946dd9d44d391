#pragma once
// Copies of the game's 16-bit text.

// Copies at most n characters of the source with a zero at index n - 1 (n > 0), the whole text
// (n = -1), or an empty text from a null source. Returns the destination.
inline char16_t* CopiarTextoW(char16_t* destino, const char16_t* origen, int n) {
    if (!destino || n == 0) {
        return destino;
    }
    int i = 0;
    for (; origen && origen[i] && (n < 0 || i < n - 1); i++) {
        destino[i] = origen[i];
    }
    destino[i] = u'\0';
    return destino;
}
