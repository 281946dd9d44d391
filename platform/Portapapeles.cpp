/*
 * Moves text between Windows-1252 strings and a UTF-8 clipboard, one character at a time through
 * its code point. Copying goes through DesdeCp1252 and AnyadirUtf8, reading through LeerUtf8 and
 * ACp1252. Both ends reach the clipboard by Portapapeles(), which picks the replacement held in
 * Actual() or else the SDL one.
 */
#include "platform/Portapapeles.h"

#include <SDL.h>

#include <cstdint>

namespace plat {

namespace {

// Windows-1252's characters 0x80 to 0x9F; 0 where the code page has none.
constexpr char32_t kTabla80[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char32_t DesdeCp1252(uint8_t c) {
    if (c >= 0x80 && c < 0xA0) {
        return kTabla80[c - 0x80] != 0 ? kTabla80[c - 0x80] : char32_t{'?'};
    }
    return c;
}

// The first test takes the ranges where byte and code point are equal, zero included, so the empty
// slots of the table can never match in the search.
char ACp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (int i = 0; i < 32; i++) {
        if (kTabla80[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

// Three bytes are the longest form written, enough because no Windows-1252 character lies above
// 0xFFFF. The euro sign, 0x20AC, becomes E2 82 AC.
void AnyadirUtf8(std::string& salida, char32_t c) {
    if (c < 0x80) {
        salida += static_cast<char>(c);
    } else if (c < 0x800) {
        salida += static_cast<char>(0xC0 | (c >> 6));
        salida += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        salida += static_cast<char>(0xE0 | (c >> 12));
        salida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        salida += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next character of UTF-8 text; a malformed sequence gives '?' and moves one byte.
char32_t LeerUtf8(const std::string& texto, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(texto[k]); };
    const uint8_t b = byte(i);
    if (b < 0x80) {
        i++;
        return b;
    }
    size_t resto = 0;
    char32_t c = 0;
    if (b >= 0xC0 && b < 0xE0) {
        resto = 1, c = b & 0x1F;
    } else if (b >= 0xE0 && b < 0xF0) {
        resto = 2, c = b & 0x0F;
    } else if (b >= 0xF0 && b < 0xF8) {
        resto = 3, c = b & 0x07;
    }
    if (resto == 0 || i + resto >= texto.size()) {
        i++;
        return '?';
    }
    for (size_t k = 1; k <= resto; k++) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            i++;
            return '?';
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += resto + 1;
    return c;
}

class CPortapapelesSistema : public IPortapapeles {
public:
    bool PonerTextoUtf8(const std::string& texto) override {
        return SDL_SetClipboardText(texto.c_str()) == 0;
    }
    std::string DarTextoUtf8() override {
        if (SDL_HasClipboardText() != SDL_TRUE) {
            return {};
        }
        char* texto = SDL_GetClipboardText();
        std::string copia = texto != nullptr ? texto : "";
        // SDL allocates the text it returns, so it is freed here once copied.
        SDL_free(texto);
        return copia;
    }
};

// Being local to a function, the pointer is ready even if a static object in another file installs
// a clipboard during start-up.
IPortapapeles*& Actual() {
    static IPortapapeles* actual = nullptr;
    return actual;
}

IPortapapeles& Portapapeles() {
    static CPortapapelesSistema sistema;
    return Actual() != nullptr ? *Actual() : sistema;
}

}  // namespace

CPortapapelesMemoria::CPortapapelesMemoria() {
    PonerPortapapeles(this);
}

CPortapapelesMemoria::~CPortapapelesMemoria() {
    PonerPortapapeles(nullptr);
}

bool CPortapapelesMemoria::PonerTextoUtf8(const std::string& nuevo) {
    texto = nuevo;
    return true;
}

// Stores the pointer without taking ownership: the object must outlive its use or be replaced
// first.
void PonerPortapapeles(IPortapapeles* portapapeles) {
    Actual() = portapapeles;
}

bool CopiarTextoPortapapeles(const std::string& texto) {
    std::string utf8;
    for (char c : texto) {
        AnyadirUtf8(utf8, DesdeCp1252(static_cast<uint8_t>(c)));
    }
    return Portapapeles().PonerTextoUtf8(utf8);
}

std::string LeerTextoPortapapeles() {
    const std::string utf8 = Portapapeles().DarTextoUtf8();
    std::string texto;
    // LeerUtf8 advances i by at least one byte, so the loop needs no step of its own and always
    // ends.
    for (size_t i = 0; i < utf8.size();) {
        texto += ACp1252(LeerUtf8(utf8, i));
    }
    return texto;
}

}  // namespace plat
