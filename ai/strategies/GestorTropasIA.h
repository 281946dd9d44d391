#pragma once
// A computer player's troop manager as the script and the objectives reach it until its own work
// lands: the troops the strategy holds free for its own plans, the troops it has given to
// objectives, and the numbered troop requests. Troops are kept by entity id in the order they
// came.
#include <cstdint>
#include <utility>
#include <vector>

#include "ai/strategies/PeticionTropa.h"

class CCerebroIA;
class CObjetivo;

class CGestorTropasIA {
public:
    explicit CGestorTropasIA(CCerebroIA* cerebro = nullptr) : cerebro(cerebro) {}

    // The id joins the free troops; nothing when the manager holds it already.
    void AnyadirTropa(int32_t idTropa);
    // Whether the troop is free or given to an objective here.
    bool TieneTropa(int32_t idTropa) const;
    // The troop leaves the manager: an objective holding it is asked first unless forced, and a
    // refusal keeps it. False when it was not held or was kept.
    bool LiberarTropa(int32_t idTropa, bool forzar);
    const std::vector<int32_t>& DarTropas() const { return tropas; }

    // A live troop of the world, not flagged as excluded and not of an enemy civilization, is
    // taken from where it was (that objective asked first unless forzar) and recorded as the
    // objective's. False, with nothing changed, otherwise.
    bool AsignarTropa(int32_t idTropa, CObjetivo* objetivo, bool forzar);
    // The objective that holds the troop, or null.
    CObjetivo* DarObjetivoDeTropa(int32_t idTropa) const;
    // Every troop the objective held here is let go (the objective is going away).
    void OlvidarObjetivo(const CObjetivo* objetivo);

    // A request for the objective of that id (none when -1 or not in the brain) and the
    // village, numbered from the manager's counter and appended. Its number.
    int32_t CrearPeticionTropa(int32_t idObjetivo, int32_t idPueblo);
    // The request of that number, or null.
    TPeticionTropa* BuscarPeticionTropa(int32_t numero);
    const std::vector<TPeticionTropa>& DarPeticiones() const { return peticiones; }

private:
    bool PuedeAsignar(int32_t idTropa) const;

    CCerebroIA* cerebro;
    std::vector<int32_t> tropas;
    std::vector<std::pair<int32_t, CObjetivo*>> asignadas;
    std::vector<TPeticionTropa> peticiones;
    int32_t contadorPeticiones = 0;
};
