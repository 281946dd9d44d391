#pragma once
// The interface's texts by key, and narrow texts shown as wide ones.
#include <string>

// The bytes of a narrow text, each one wide character.
std::u16string AnchoDeEstrecho(const char* texto);
// The localized text of the key; the key itself when the tables lack it or it is empty.
std::u16string TextoOClave(const char* clave);
