#pragma once
// A computer player's brain as the region searches and the script use it until its own work
// lands: its civilization (for the player number), its world and strategy, its attitude and its
// influence map brought up to date on request, the objective table by id (it owns the objectives
// it registered), the troop manager, the memory, the civilization's troop-type definition and the
// troop groups to train.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/MemoriaIA.h"

class CCivilizacion;
class CDefTipoTropa;
class CEstrategia;
class CMapaInfluencia;
class CMundo;
class CObjetivo;
class IRenderContext;

// Buckets of the objective table, keyed by id modulo this.
constexpr int32_t kCubetasObjetivos = 2039;

struct TGrupoEntrenar {
    std::string nombre;
    int32_t deseadas = 0;
    int32_t restantes = 0;
};

class CCerebroIA {
public:
    // Its attitude starts at the defaults.
    explicit CCerebroIA(CEstrategia* estrategia = nullptr);
    // Deletes every objective it registered.
    virtual ~CCerebroIA();
    CCerebroIA(const CCerebroIA&) = delete;
    CCerebroIA& operator=(const CCerebroIA&) = delete;

    CCivilizacion* DarCivilizacion() const { return civilizacion; }
    // The civilization; the memory remembers for it.
    void PonerCivilizacion(CCivilizacion* nueva);
    CMundo* DarMundo() const { return mundo; }
    // The world; the memory learns its villages.
    void PonerMundo(CMundo* nuevo);
    CEstrategia* DarEstrategia() const { return estrategia; }

    // Enters the objective by its id and takes it over; nothing when that id is there already.
    void RegistrarObjetivo(CObjetivo* objetivo);
    // Takes the objective out of the table and the memory without deleting it; false when it
    // was not registered.
    bool DesregistrarObjetivo(const CObjetivo* objetivo);
    // The registered objective of that id, or null.
    CObjetivo* BuscarObjetivo(int32_t id) const;
    // The registered objectives in registration order.
    const std::vector<CObjetivo*>& DarObjetivos() const { return objetivos; }

    CGestorTropasIA& DarGestorTropas() { return gestorTropas; }
    CMemoriaIA& DarMemoria() { return memoria; }
    // The civilization's troop-type definition (not owned), or null.
    CDefTipoTropa* DarDefTipoTropa() const { return defTipoTropa; }
    void PonerDefTipoTropa(CDefTipoTropa* nueva) { defTipoTropa = nueva; }

    // When the troop-type definition has the group, it is to be trained that many times.
    void AnyadirGrupoEntrenar(const char* nombre, int32_t cuenta);
    void VaciarGruposEntrenar() { gruposEntrenar.clear(); }
    const std::vector<TGrupoEntrenar>& DarGruposEntrenar() const { return gruposEntrenar; }

    // --- attitude and influence map ---
    // The attitude its objectives and tactics decide by.
    TActitudIA* DarActitud() { return &actitud; }
    // The influence map, first brought up to date with the own and allied troops; set up on the
    // world's sector grid at the first request. Null while there is no world, civilization or
    // grid.
    virtual CMapaInfluencia* DarMapaInfluencia();
    // A new brain update: the map's next request rebuilds it.
    void InvalidarMapaInfluencia();
    // The influence map's debug view, with the value under the point (null: none). False, nothing
    // drawn, while the map is not set up.
    bool DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton) const;

private:
    struct TEntradaObjetivo {
        CObjetivo* objetivo;
        int32_t id;
    };
    static int32_t Cubeta(int32_t id);

    CCivilizacion* civilizacion = nullptr;
    CMundo* mundo = nullptr;
    CEstrategia* estrategia;
    std::array<std::vector<TEntradaObjetivo>, kCubetasObjetivos> tabla;
    std::vector<CObjetivo*> objetivos;  // owned
    CGestorTropasIA gestorTropas;
    CMemoriaIA memoria;
    CDefTipoTropa* defTipoTropa = nullptr;
    std::vector<TGrupoEntrenar> gruposEntrenar;
    TActitudIA actitud;
    std::unique_ptr<CMapaInfluencia> mapaInfluencia;
    // The world tick of the last invalidation, while no brain update does it.
    int32_t tickMapaInfluencia = -1;
};
