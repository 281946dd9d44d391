#pragma once
// The key state that the built-in GetAsyncKeyState asks: a service the shell plugs in. Headless
// runs plug in nothing, and every key reads as up.
#include <cstdint>

class CTecladoScript {
public:
    virtual ~CTecladoScript() = default;
    // Whether the key of that virtual-key code is held down.
    virtual bool EstaPulsada(int32_t codigoVirtual) = 0;
};

// The service from now on; null for none. It must outlive its use.
void PonerTecladoScript(CTecladoScript* teclado);
CTecladoScript* DarTecladoScript();
