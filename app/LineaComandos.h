#pragma once
// The program's options: items of a minus sign, a name and an optional colon and value
// ("-freqsonido:44100", "-mision:\"Mi mision.MSS\""), matched by name ignoring case.
#include <cstdint>
#include <string>

#include "base/Lista.h"

class CLineaComandos {
public:
    // An item keeps at most this many characters; a longer one is cut.
    static constexpr int kLongMaxItem = 63;

    CLineaComandos() = default;
    ~CLineaComandos() { Vaciar(); }
    CLineaComandos(const CLineaComandos&) = delete;
    CLineaComandos& operator=(const CLineaComandos&) = delete;

    // Splits the text into items. Returns 0.
    int32_t Iniciar(const char* texto);
    // Frees every item.
    void Vaciar();

    // The first item named so: a pointer into it at its first colon, or at its end when it has
    // none; null when no item has that name.
    const char* HayOpcion(const char* nombre) const;
    // The text after the colon of that item (maybe empty); null when absent or without a colon.
    const char* DarValorOpcion(const char* nombre) const;
    // The decimal integer at the start of the value; 0 when there is none.
    int32_t DarValorOpcionEntero(const char* nombre) const;
    // The value read as one to eight hexadecimal digits, with or without "0x". False, valor
    // untouched, when the item is absent, has no value or holds anything else.
    bool DarValorOpcionHex(const char* nombre, uint32_t* valor) const;

    int32_t DarNumItems() const { return items_.DarNumElementos(); }
    bool EstaIniciada() const { return iniciada_; }

private:
    const char* ExtraerItem(const char* cursor);

    bool iniciada_ = false;
    CLista<char*> items_;
};

// The program's command line object (null before the start and after the end).
CLineaComandos* DarLineaComandos();
void PonerLineaComandos(CLineaComandos* lineaComandos);

// Joins the program's arguments into one command line that splits back into the same items: a
// blank inside an argument is quoted, and its double quotes are left out.
std::string ComponerLineaComandos(int argc, const char* const* argv);
