#pragma once
// The sound emitter an entity may own, as far as the entity needs it until the emitters' own work
// lands: the entity destroys it with itself.
class CEmisorSonidos {
public:
    virtual ~CEmisorSonidos() = default;
};
