#pragma once
// What the simulation reads of the visual world's weather (its rain or snow object): how strong
// it is, which kind it is and whether a thunder clap fell since the last look. The 3D engine's
// weather implements it; a world without weather has none.
#include <cstdint>

class ILluvia {
public:
    virtual ~ILluvia() = default;

    // 0 or below: no weather to hear.
    virtual float DarIntensidad() const = 0;
    // 1 and 2 are the two kinds with their own ambience; any other kind sounds as rain.
    virtual int32_t DarTipo() const = 0;
    // True once per thunder clap: asking takes the event.
    virtual bool TomarTrueno() = 0;
};
