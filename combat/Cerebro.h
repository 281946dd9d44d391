#pragma once
// The base of the brains that decide for troops and critters: whether it is initialised and how
// many ticks it has lived. Each class has a small type number that its owner saves in front of
// it (troop brains 5 and 6, critter brains 0 to 4 and 7).
#include <cstdint>

class CArchivo;
class CContextoSerializacion;
class CTropa;

class CCerebro {
public:
    CCerebro() = default;
    virtual ~CCerebro() = default;
    CCerebro(const CCerebro&) = delete;
    CCerebro& operator=(const CCerebro&) = delete;

    // The number its class is created under.
    virtual int32_t DarTipo() const = 0;
    // One logic step: the tick count grows.
    virtual void Actualizar() { ticks++; }
    // The tick count as its own block; loading marks the brain initialised. 0, or 1 when the
    // archive fails.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // This brain's troop hurts the victim troop. A troop brain answers it with its own work;
    // until then nobody is told.
    virtual void AvisarAgresion(const CTropa* /*victima*/) {}

    // Starts again: initialised, no ticks. 0.
    int Init();
    void End() { inicializado = 0; }

    bool EstaInicializado() const { return inicializado != 0; }
    uint32_t DarTicks() const { return ticks; }

private:
    uint8_t inicializado = 0;
    uint32_t ticks = 0;
};
