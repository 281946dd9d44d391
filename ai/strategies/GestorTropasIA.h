#pragma once
// A computer player's troop manager as the script reaches it until the CPU brain lands: the
// troops the strategy holds free for its own plans, by entity id in the order they came.
#include <cstdint>
#include <vector>

class CGestorTropasIA {
public:
    // The id joins the free troops; nothing when it is there already.
    void AnyadirTropa(int32_t idTropa);
    bool TieneTropa(int32_t idTropa) const;
    // The troop leaves the manager. Forcing would also break off what the manager had it do;
    // the manager gives no orders yet, so both forms just let it go. False when it was not held.
    bool LiberarTropa(int32_t idTropa, bool forzar);
    const std::vector<int32_t>& DarTropas() const { return tropas; }

private:
    std::vector<int32_t> tropas;
};
