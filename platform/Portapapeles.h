#pragma once
// The system clipboard's text. The game's narrow text is Windows-1252; the system's is UTF-8, so
// both directions convert. Tests put a hook in the system's place.
#include <string>

namespace plat {

// What stands for the system clipboard: UTF-8 text in, UTF-8 text out.
class IPortapapeles {
public:
    virtual ~IPortapapeles() = default;
    virtual bool PonerTextoUtf8(const std::string& texto) = 0;
    // Empty when the clipboard holds no text.
    virtual std::string DarTextoUtf8() = 0;
};

// A clipboard held in memory, for runs without a desktop and for tests: it takes the system's place
// while it lives.
class CPortapapelesMemoria : public IPortapapeles {
public:
    CPortapapelesMemoria();
    ~CPortapapelesMemoria() override;
    CPortapapelesMemoria(const CPortapapelesMemoria&) = delete;
    CPortapapelesMemoria& operator=(const CPortapapelesMemoria&) = delete;
    bool PonerTextoUtf8(const std::string& nuevo) override;
    std::string DarTextoUtf8() override { return texto; }

    std::string texto;
};

// Replaces the system clipboard (null: the system's again).
void PonerPortapapeles(IPortapapeles* portapapeles);

// Puts the Windows-1252 text on the clipboard; false when the system refuses it.
bool CopiarTextoPortapapeles(const std::string& texto);
// The clipboard's text in Windows-1252 (characters without a form there become '?'); empty when
// it holds none.
std::string LeerTextoPortapapeles();

}  // namespace plat
