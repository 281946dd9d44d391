#pragma once
// The AI component that owns a troop: the troop tells it of what befalls it (the troops made out
// of it, its wall actions) with an event code and the event's data.
#include <cstdint>

class IOyenteTropaIA {
public:
    virtual ~IOyenteTropaIA() = default;
    virtual void Notificar(int32_t idTropa, int32_t evento, const void* datos) = 0;
};
