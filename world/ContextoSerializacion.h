#pragma once
// What save and load routines deeper down need and cannot reach otherwise, as far as the logic
// map's objects use it until the world's own save work lands: the world, the container whose
// members load next and the visual scenery. Each slot has a flag bit set by its setter.
#include <cstdint>

class CArchivo;
class CMuralla;
class CMundo;
class IEscenarioVisual;

class CContextoSerializacion {
public:
    // Every slot empty, every flag clear.
    void Limpiar() { *this = CContextoSerializacion(); }

    void PonerMundo(CMundo* valor) {
        mundo = valor;
        flags |= kBitMundo;
    }
    CMundo* DarMundo() const { return mundo; }
    bool TieneMundo() const { return (flags & kBitMundo) != 0; }

    void PonerContenedor(void* valor) {
        contenedor = valor;
        flags |= kBitContenedor;
    }
    void* DarContenedor() const { return contenedor; }
    bool TieneContenedor() const { return (flags & kBitContenedor) != 0; }

    void PonerEscenarioVisual(IEscenarioVisual* valor) {
        escenarioVisual = valor;
        flags |= kBitEscenarioVisual;
    }
    IEscenarioVisual* DarEscenarioVisual() const { return escenarioVisual; }
    bool TieneEscenarioVisual() const { return (flags & kBitEscenarioVisual) != 0; }

private:
    static constexpr uint32_t kBitMundo = 1u << 0;
    static constexpr uint32_t kBitContenedor = 1u << 10;
    static constexpr uint32_t kBitEscenarioVisual = 1u << 20;

    CMundo* mundo = nullptr;
    void* contenedor = nullptr;
    IEscenarioVisual* escenarioVisual = nullptr;
    uint32_t flags = 0;
};

// A wall section as one block: a presence byte and the section's id, loaded back through the
// world's logic map. Does nothing when *resultado already holds an error; a section id that no
// section has leaves null and the error 1.
void SerializarRefMuralla(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado,
                          CMuralla** muralla, CMundo* mundo);
