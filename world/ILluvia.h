#pragma once
// What the simulation reads of the visual world's weather (its rain or snow object): how strong
// it is, which kind it is and whether a thunder clap fell since the last look. The 3D engine's
// weather implements it; a world without weather has none.
#include <cstdint>

// Bytes of the weather's saved state.
constexpr int kTamEstadoLluvia = 24;

// The most rain drops a weather shows.
constexpr int32_t kMaxGotasLluvia = 1500;

// A change of the rain that a mission script asks for: the target amount as a fraction of the
// most drops, the chance of a lightning flash per tick, the rate (a fraction of 10 drops per
// tick, at least one drop) and the ticks the target is held once reached before the weather's
// own cycle goes on; marked when the mission has no weather effect of its own.
struct TCambioLluvia {
    float cantidad = 0.0f;
    float relampagos = 0.0f;
    float velocidad = 0.0f;
    int32_t ticksMantener = 0;
    bool sinEfectoMision = false;
};

class ILluvia {
public:
    virtual ~ILluvia() = default;

    // 0 or below: no weather to hear.
    virtual float DarIntensidad() const = 0;
    // 1 and 2 are the two kinds with their own ambience; any other kind sounds as rain.
    virtual int32_t DarTipo() const = 0;
    // True once per thunder clap: asking takes the event.
    virtual bool TomarTrueno() = 0;
    // The weather's running state as a saved game keeps it, and that state laid back over it.
    // The state comes from a file: false when it holds a value this weather could never have
    // (the save is damaged), and then nothing is applied. A weather without state to keep gives
    // zeros and takes anything.
    virtual void DarEstado(uint8_t (&estado)[kTamEstadoLluvia]) const {
        for (uint8_t& byte : estado) {
            byte = 0;
        }
    }
    [[nodiscard]] virtual bool PonerEstado(const uint8_t (&/*estado*/)[kTamEstadoLluvia]) {
        return true;
    }

    // --- what mission scripts drive; a weather without drops has none and ignores them ---
    // The drops falling now, 0 to kMaxGotasLluvia.
    virtual int32_t DarGotas() const { return 0; }
    virtual void ModificarLluvia(const TCambioLluvia& /*cambio*/) {}
    // Starts a lightning flash.
    virtual void LanzarRelampago() {}
};
