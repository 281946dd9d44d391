#pragma once
// The base of the brains that decide for troops and critters: whether it is initialised and how
// many ticks it has lived. Each class has a small type number that its owner saves in front of
// it (troop brains 5 and 6, critter brains 0 to 4 and 7).
//
// Owners delete brains through this base (the factory answers base pointers), so the destructor
// is virtual; the other operations keep their slot order.
#include <cstdint>

class CArchivo;
class CContextoSerializacion;
class CFichero;
class CTropa;
class IRenderContext;

class CCerebro {
public:
    CCerebro() = default;
    virtual ~CCerebro() { CCerebro::End(); }
    CCerebro(const CCerebro&) = delete;
    CCerebro& operator=(const CCerebro&) = delete;

    // One logic step: the tick count grows.
    virtual void Actualizar() { nTicks++; }
    // The debug dump: the tick count as 4 raw bytes. 0, or 1 without a file or when the write
    // fails.
    [[nodiscard]] virtual int GuardarFichero(CFichero* fichero);
    // Reads the tick count back and marks the brain initialised. 0, or 1 without a file.
    [[nodiscard]] virtual int CargarFichero(CFichero* fichero);
    // The number its class is created under.
    virtual int32_t DarTipo() const = 0;
    // The tick count as its own block; loading marks the brain initialised. 0, 1 without an
    // archive or a context, or the archive's error.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    // Debug marks; only critter brains draw any.
    virtual void DibujarDepuracion(IRenderContext* /*contexto*/) const {}

    // This brain's troop hurts the victim troop. A troop brain answers it with its own work;
    // until then nobody is told.
    virtual void AvisarAgresion(const CTropa* /*victima*/) {}

    // Starts again: End, then initialised with no ticks. 0.
    int Init();
    // Clears the initialised mark; whether it was set. Harmless when repeated.
    bool End();

    bool EstaInicializado() const { return bInicializado; }
    int32_t DarTicks() const { return nTicks; }

protected:
    // For a derived brain that saves the count inside its own block.
    void PonerTicks(int32_t ticks) { nTicks = ticks; }

private:
    bool bInicializado = false;
    int32_t nTicks = 0;
};
