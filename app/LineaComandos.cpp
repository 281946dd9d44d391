/*
 * Cuts a command line into the items that start with a dash and answers queries about them by
 * name, ignoring case. Iniciar must run before the queries find anything; it keeps a copy of each
 * item, without its dash, and Vaciar frees them. The query methods build on HayOpcion, which
 * returns a pointer into the stored item, valid until the next Iniciar or Vaciar.
 */
#include "app/LineaComandos.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

CLineaComandos* g_lineaComandos = nullptr;

bool EsBlanco(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char Minuscula(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Whether the item's name part (up to its first colon) is exactly the name, ignoring case.
bool NombreIgual(const char* item, const char* nombre) {
    size_t i = 0;
    for (; nombre[i] != '\0'; ++i) {
        if (item[i] == '\0' || item[i] == ':' || Minuscula(item[i]) != Minuscula(nombre[i])) {
            return false;
        }
    }
    return item[i] == '\0' || item[i] == ':';
}

}  // namespace

int32_t CLineaComandos::Iniciar(const char* texto) {
    Vaciar();
    iniciada_ = true;
    const char* cursor = texto != nullptr ? texto : "";
    while (cursor != nullptr) {
        cursor = ExtraerItem(cursor);
    }
    return 0;
}

// Takes the next item from the cursor; returns where the next search starts, or null at the end.
const char* CLineaComandos::ExtraerItem(const char* cursor) {
    // Text before the next dash is skipped, while a dash inside an item stays part of it: "x -a-b"
    // gives "a-b".
    cursor = std::strchr(cursor, '-');
    if (cursor == nullptr || *++cursor == '\0') {
        return nullptr;
    }
    char copia[kLongMaxItem + 1];
    int longitud = 0;
    bool entreComillas = false;
    // Quotes keep blanks inside the item and are dropped; an unpaired one runs to the end of the
    // text. Characters past kLongMaxItem are read but not stored, so the tail doesn't become
    // another item.
    for (; *cursor != '\0' && (entreComillas || !EsBlanco(*cursor)); ++cursor) {
        if (*cursor == '"') {
            entreComillas = !entreComillas;
        } else if (longitud < kLongMaxItem) {
            copia[longitud++] = *cursor;
        }
    }
    if (longitud > 0) {
        char* item = static_cast<char*>(Reservar(size_t(longitud) + 1));
        if (item != nullptr) {
            std::memcpy(item, copia, size_t(longitud));
            item[longitud] = '\0';
            if (items_.Anyadir(item) == nullptr) {
                Liberar(item);
            }
        }
    }
    return *cursor != '\0' ? cursor : nullptr;
}

void CLineaComandos::Vaciar() {
    if (!iniciada_) {
        return;
    }
    for (auto* nodo = items_.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        Liberar(nodo->elemento);
    }
    items_.Vaciar();
    iniciada_ = false;
}

const char* CLineaComandos::HayOpcion(const char* nombre) const {
    if (nombre == nullptr) {
        return nullptr;
    }
    for (auto* nodo = items_.DarCabeza(); nodo != nullptr; nodo = nodo->siguiente) {
        if (NombreIgual(nodo->elemento, nombre)) {
            // NombreIgual matched the whole name, so this points at the colon or the terminator:
            // "res" on "res:800" gives ":800". The first of duplicate items wins.
            return nodo->elemento + std::strlen(nombre);
        }
    }
    return nullptr;
}

const char* CLineaComandos::DarValorOpcion(const char* nombre) const {
    const char* resto = HayOpcion(nombre);
    return resto != nullptr && *resto == ':' ? resto + 1 : nullptr;
}

// Gives 0 for a missing option as well as for a value without digits; values beyond 32 bits are
// clamped to the nearest limit.
int32_t CLineaComandos::DarValorOpcionEntero(const char* nombre) const {
    const char* valor = DarValorOpcion(nombre);
    if (valor == nullptr) {
        return 0;
    }
    const long long numero = std::strtoll(valor, nullptr, 10);
    return int32_t(std::clamp<long long>(numero, INT32_MIN, INT32_MAX));
}

bool CLineaComandos::DarValorOpcionHex(const char* nombre, uint32_t* valor) const {
    const char* texto = DarValorOpcion(nombre);
    if (texto == nullptr) {
        return false;
    }
    if (texto[0] == '0' && (texto[1] == 'x' || texto[1] == 'X')) {
        texto += 2;
    }
    const size_t digitos = std::strlen(texto);
    // Eight digits are the most that fit 32 bits, and strspn rejects the signs and blanks strtoul
    // would accept. On failure the output is left untouched.
    if (digitos == 0 || digitos > 8 || std::strspn(texto, "0123456789abcdefABCDEF") != digitos) {
        return false;
    }
    *valor = uint32_t(std::strtoul(texto, nullptr, 16));
    return true;
}

CLineaComandos* DarLineaComandos() {
    return g_lineaComandos;
}

// Only the pointer is stored, so the caller keeps ownership.
void PonerLineaComandos(CLineaComandos* lineaComandos) {
    g_lineaComandos = lineaComandos;
}

std::string ComponerLineaComandos(int argc, const char* const* argv) {
    std::string linea;
    for (int i = 1; i < argc; ++i) {
        if (!linea.empty()) {
            linea += ' ';
        }
        for (const char* c = argv[i]; *c != '\0'; ++c) {
            // Quoting each blank lets ExtraerItem keep the argument whole: -dir:a b becomes
            // -dir:a" "b and is read back as "dir:a b".
            if (EsBlanco(*c)) {
                linea += '"';
                linea += *c;
                linea += '"';
            } else if (*c != '"') {
                // A quote only toggles quoting, and is never part of an item: left in, an unpaired
                // one would quote the blanks between this argument and the next ones.
                linea += *c;
            }
        }
    }
    return linea;
}
