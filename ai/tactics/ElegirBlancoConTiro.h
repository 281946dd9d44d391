#pragma once
// A ranged troop of a fighting group looks for a shot from where it stands before it looks for
// a better place: among the group's enemies in reach it takes the one whose line of fire
// crosses the most enemies and the fewest friends, and shoots at it. A friendly troop weighs as
// many soldiers as it has, at most 5; more than 5 of that weight, or any friendly building, on
// the line and the shot is not taken. A building ends the line: nothing behind it is counted.
#include <cstdint>
#include <vector>

class CPosicionamientoCombateDistancia;
class CTropa;
struct THuecoEnemigo;
struct TVector2D;

// An entity the line of fire may cross: a circle on the ground.
struct TObstaculoTiro {
    float x = 0.0f;
    float z = 0.0f;
    float radio2 = 0.0f;
    int32_t id = -1;
    // Its side is an enemy of the shooter's.
    uint8_t enemigo = 0;
    // A troop; a structure otherwise.
    uint8_t tropa = 0;
    // The line goes on past it: set for troops, clear for structures.
    uint8_t atraviesa = 0;
};

// What a line of fire crosses: troop weights and structures of each side.
struct TCuentaTiro {
    int32_t pesoAliado = 0;
    int32_t pesoEnemigo = 0;
    int32_t estructurasAliadas = 0;
    int32_t estructurasEnemigas = 0;
};

// How far past its weapon's range the shooter looks for targets and obstacles.
constexpr float kMargenAlcanceTiro = 2.0f;
// Above its own height plus this, an entity stands over the line of fire.
constexpr float kMargenAlturaTiro = 0.5f;
// A troop on the line weighs its soldiers up to this many.
constexpr int32_t kPesoMaximoTropaTiro = 5;

// True when the shooter keeps its present fight (its behaviour may not take a new target now)
// or was sent at the chosen target; false, and a busy shooter stopped so that it can be moved,
// when no slot gives an acceptable line. The positioning gives the shooter, its world and its
// present target.
bool ElegirBlancoConTiro(const CPosicionamientoCombateDistancia& posicionamiento,
                         const THuecoEnemigo* huecos, int32_t numHuecos);

// Empties the list, then lists the troops (the shooter left out) and the seen structures with
// an owner around the shooter that stand lower than its height plus 0.5 and within its range
// plus 2; gates open to the shooter's player are left out.
void ListarObstaculosTiro(const CTropa* tirador, std::vector<TObstaculoTiro>* obstaculos);

// The counts of the line from desde to hasta: the obstacles whose circle the segment enters
// (0 < t <= 1), nearest first, up to and including the first structure. Dead troops weigh
// nothing.
void ContarLineaTiro(const CTropa* tirador, const TVector2D& desde, const TVector2D& hasta,
                     const std::vector<TObstaculoTiro>& obstaculos, TCuentaTiro* cuenta);
