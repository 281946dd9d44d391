#pragma once
// Named compositions of troops for the computer players: each is a list of troop-type groups with
// their share (weight) of the whole and substitutes that may stand in for them at a conversion
// factor. Loaded at every mission start and freed when the mission closes.
#include <cstdint>

#include "base/Lista.h"
#include "defs/LecturaDefiniciones.h"

class CMundo;

constexpr int kLongitudNombreAgrupamiento = 32;

struct TSustitutoAgrupamiento {
    char nombre[kLongitudTextoDefinicion] = {};
    float factor = 0.0f;
};

struct TEntradaAgrupamiento {
    char tipo[kLongitudTextoDefinicion] = {};  // a troop-type group
    float peso = 0.0f;                         // the entries of a composition sum to 1
    int32_t numSustitutos = 0;
    TSustitutoAgrupamiento* sustitutos = nullptr;  // owned, numSustitutos; null when none
};

struct TAgrupamiento {
    int32_t numEntradas = 0;
    TEntradaAgrupamiento* entradas = nullptr;  // owned, numEntradas
    char nombre[kLongitudNombreAgrupamiento] = {};
};

// What choosing troops asks of the game: a CPU player's free troops, and the troops' soldiers
// and troop-type groups (the CPU player's troop types know them).
class CFuenteTropas {
public:
    virtual ~CFuenteTropas() = default;
    // The CPU player's next free troop of the troop-type group that is not in the excluded list
    // (which may be null); -1 when there is none.
    virtual int32_t DarTropaLibre(const char* grupo, const CLista<int32_t>* excluidas) = 0;
    // The soldiers of the troop of that handle; -1 when the handle is no live troop.
    virtual int32_t DarNumUnidades(int32_t handle) = 0;
    // Whether the troop of that handle belongs to the troop-type group.
    virtual bool EstaEnGrupo(int32_t handle, const char* grupo) = 0;
};

// Frees what is loaded, keeps the world and reads "Def\DefAgrupamientos.dat". Returns 0 (the
// compositions are then loaded), or the read status.
[[nodiscard]] int CargarAgrupamientos(CMundo* mundo);
// Reads a compositions file into the list; the first composition that fails ends it. Returns 0
// or that status; 1 for a file without a composition.
[[nodiscard]] int LeerFicheroAgrupamientos(const char* fichero);
// Frees every composition when loaded, and clears the loaded flag.
void LiberarAgrupamientos();
bool AgrupamientosCargados();
CLista<TAgrupamiento*>* DarListaAgrupamientos();
CMundo* DarMundoAgrupamientos();

// The first composition of exactly that name (with case); null when none.
TAgrupamiento* BuscarAgrupamiento(const char* nombre);
// Divides every weight by their sum; weights that sum to 0 are left as they are.
void NormalizarPesos(TAgrupamiento* agrupamiento);
// Shares what the fixed weights (mask bit i set for pesos[i]) leave of 1 among the other ones
// in random parts drawn from the process-wide generator.
void RepartirPesosAleatorios(float* pesos, uint32_t mascaraFijos);
// Fills the list with free troops of the CPU player for a force of about total soldiers in the
// composition's shares, trying substitutes when a type runs out. No troop is taken twice.
void SeleccionarTropasAgrupamiento(CFuenteTropas* cpu, const TAgrupamiento* agrupamiento,
                                   int32_t total, CLista<int32_t>* elegidas);
// Fills the list with troops of the handle list in the composition's shares, out of 100 soldier
// points per entry. A troop matches an entry when it belongs to the entry's troop-type group;
// no troop is taken twice.
void SeleccionarTropasDeLista(CFuenteTropas* fuente, CLista<int32_t>* tropas,
                              const TAgrupamiento* agrupamiento, CLista<int32_t>* elegidas);
