#pragma once
// Factories of the layout reader: one operation that makes a new, uninitialised control or window
// from a layout's type word. Users with widgets of their own derive a factory that knows their
// words and hands every other word to the generic one; the generic factories know the toolkit's
// widgets, matching words without regard to letter case.
#include <cstdint>

class CControlGUI;

class CFabricaGUI {
public:
    virtual ~CFabricaGUI() = default;
    // A new object of the type, or null for a word the factory does not know.
    virtual CControlGUI* Crear(const char* tipo) = 0;
};

// Screens: the popup dialog by its word, a plain window for every other word.
class CFabricaPantallasGUI : public CFabricaGUI {
public:
    CControlGUI* Crear(const char* tipo) override;
};

// Controls: the toolkit's widgets by their words; null for any other word.
class CFabricaControles : public CFabricaGUI {
public:
    CControlGUI* Crear(const char* tipo) override;
};

// The one instance of each generic factory.
CFabricaGUI* DarFabricaPantallasGUI();
CFabricaGUI* DarFabricaControles();
