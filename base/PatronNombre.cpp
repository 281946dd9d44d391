/*
 * Matches names against patterns with wildcards. Init cuts the pattern into the runs between
 * asterisks and notes whether it begins or ends with one. Coincide then places these segments from
 * left to right, each at its first fit, and never goes back: the earliest fit leaves the most room
 * for the rest.
 */
#include "base/PatronNombre.h"

#include <cstring>

#include "base/Texto.h"

int CPatronNombre::Init(const char* texto, bool distinguir) {
    if (!texto || !*texto) {
        texto = "*";
    }
    size_t longitud = strnlen(texto, kLongitudPatron);
    memcpy(patron, texto, longitud);
    patron[longitud] = '\0';
    distinguirMayusculas = distinguir;
    empiezaConAsterisco = patron[0] == '*';
    // The pattern has at least one character here, as an empty one was replaced by "*".
    acabaEnAsterisco = patron[longitud - 1] == '*';
    numSegmentos = 0;
    for (int inicio = 0; inicio < int(longitud);) {
        const char* asterisco = strchr(patron + inicio, '*');
        int fin = asterisco ? int(asterisco - patron) : int(longitud);
        // Empty runs are skipped, so "a**b" gives two segments. Segments are then at least one
        // asterisk apart, and 255 characters hold at most 128, the size of the array.
        if (fin > inicio) {
            segmentos[numSegmentos++] = {inicio, fin - inicio, 0};
        }
        inicio = fin + 1;
    }
    int restante = 0;
    for (int i = numSegmentos - 1; i >= 0; --i) {
        // Summed from the back: "*ab*cde" gets 5 for "ab" and 3 for "cde", so in a name of 9
        // characters "ab" may start at 4 at the latest.
        restante += segmentos[i].longitud;
        segmentos[i].restante = restante;
    }
    return 0;
}

// The caller makes sure that the segment fits in the name; its end is not checked here.
bool CPatronNombre::SegmentoEn(const TSegmento& segmento, const char* nombre) const {
    for (int i = 0; i < segmento.longitud; ++i) {
        char p = patron[segmento.inicio + i], n = nombre[i];
        bool igual = distinguirMayusculas ? p == n : MayusculaEspanol(p) == MayusculaEspanol(n);
        if (p != '?' && !igual) {
            return false;
        }
    }
    return true;
}

bool CPatronNombre::Coincide(const char* nombre) const {
    if (!nombre) {
        return false;
    }
    int longitud = int(strlen(nombre));
    int posicion = 0;
    for (int i = 0; i < numSegmentos; ++i) {
        const TSegmento& segmento = segmentos[i];
        int ultima = longitud - segmento.restante;  // the last start that leaves room
        if (ultima < posicion) {
            return false;
        }
        bool primero = i == 0 && !empiezaConAsterisco;
        bool final = i == numSegmentos - 1 && !acabaEnAsterisco;
        if (final) {
            // The last segment sits at the very end (and, when it is also the first, at 0).
            int inicio = longitud - segmento.longitud;
            if ((primero && inicio != 0) || !SegmentoEn(segmento, nombre + inicio)) {
                return false;
            }
            return true;
        }
        int desde = posicion, hasta = primero ? posicion : ultima;
        int encontrado = -1;
        for (int p = desde; p <= hasta && encontrado < 0; ++p) {
            if (SegmentoEn(segmento, nombre + p)) {
                encontrado = p;
            }
        }
        if (encontrado < 0) {
            return false;
        }
        posicion = encontrado + segmento.longitud;
    }
    // Reached when an asterisk follows the last segment or there are no segments, as with "*",
    // which matches even an empty name.
    return acabaEnAsterisco || posicion == longitud;
}
