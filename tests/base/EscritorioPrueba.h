#pragma once
// A desktop for tests: keeps the boxes shown and answers them with a set answer, counts beeps,
// holds the keys a test presses, and is installed for the object's lifetime.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Escritorio.h"

class CEscritorioPrueba : public CEscritorio {
public:
    CEscritorioPrueba() { InstalarEscritorio(this); }
    ~CEscritorioPrueba() override { InstalarEscritorio(nullptr); }

    TRespuestaCaja MostrarCaja(const TCajaMensaje& caja) override {
        cajas.push_back(caja);
        return respuesta;
    }
    void Pitar() override { ++pitidos; }
    bool TeclaPulsada(uint32_t teclaVirtual) override {
        return teclaVirtual < pulsadas.size() && pulsadas[teclaVirtual];
    }

    // True when some box shown had exactly this text.
    bool HayCaja(const std::string& texto) const {
        for (const TCajaMensaje& caja : cajas) {
            if (caja.texto == texto) return true;
        }
        return false;
    }

    TRespuestaCaja respuesta = TRespuestaCaja::Aceptar;
    std::vector<TCajaMensaje> cajas;
    int pitidos = 0;
    std::array<bool, 256> pulsadas{};
};
