#pragma once
// A computer player's brain: the working memory its strategy owns and its objectives, tactics
// and troop groups reach the shared AI state through. It holds the troop manager, the memory,
// the influence map, the force pair, the vision grid when it leads its visibility map, the
// table of its strategy's objectives by id, the troop type whose groups it trains and the power
// shares of those groups. It plans nothing: each tick it steps its parts in a fixed order.
#include <array>
#include <cstdint>
#include <vector>

#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/MemoriaIA.h"
#include "base/Vector2D.h"

class CArchivo;
class CCivilizacion;
class CContextoSerializacion;
class CDefTipoTropa;
class CEstrategia;
class CGrupoTipoTropa;
class CMapaExplorado;
class CMapaInfluencia;
class CMundo;
class CObjetivo;
class CParejaBandosGrupo;
class CReglasEscaramuza;
class IRenderContext;

// Buckets of the objective table, keyed by id modulo this.
constexpr int32_t kCubetasObjetivos = 2039;
// Map cells per block of the vision grid, and ticks between its refreshes.
constexpr int32_t kCeldasBloqueVision = 10;
constexpr int32_t kTicksRejillaVision = 15;
// The troop type a brain trains and weighs after Init.
constexpr char kTipoTropaCerebro[] = "TIPO_A";
// Room of the troop type's name, terminator included.
constexpr int kLongitudTipoTropaCerebro = 256;

// One troop-type group to train, with the power of the civilization's troops in it.
struct TGrupoEntrenar {
    CGrupoTipoTropa* grupo = nullptr;
    int32_t potencia = 0;
    int32_t porcentaje = 0;         // of the trained power, at the last count
    int32_t porcentajeDeseado = 0;  // percent
    int32_t porcentajeInicial = 0;  // the wanted share as first given
};

class CCerebroIA {
public:
    // Its attitude without a strategy starts at the defaults.
    CCerebroIA();
    // The empty brain of the strategy, on its world; Init builds it.
    CCerebroIA(CEstrategia* duenya, CMundo* nuevoMundo);
    // Runs End.
    virtual ~CCerebroIA();
    CCerebroIA(const CCerebroIA&) = delete;
    CCerebroIA& operator=(const CCerebroIA&) = delete;

    // Builds the brain for the strategy; without completo (the human side's) it has no troop
    // manager, memory, influence map or force pair. 0.
    int Init(CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion, CEstrategia* nuevaEstrategia,
             bool completo);
    // Frees the training groups and the parts; nothing when not initialised.
    void End();
    // One step: the vision grid when due, the influence map, the troop manager, the memory.
    void Update();
    // The brain's record inside its strategy's; the influence map's, memory's and troop
    // manager's records come later (SerializarPartes). 0, or the first failing step's code.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    // The parts' records at the end of the strategy's record.
    [[nodiscard]] int SerializarPartes(CArchivo* archivo, CContextoSerializacion* contexto);
    bool EstaInicializado() const { return inicializado; }

    // --- the objective table ---
    // Enters the objective under its id; nothing when that id is there already.
    void AnyadirObjetivo(CObjetivo* objetivo);
    void QuitarObjetivo(const CObjetivo* objetivo);
    // The objective of that id in the table of the civilization of that index (this brain's
    // when it is its own, else that civilization's strategy's brain); null for a negative id.
    CObjetivo* BuscarObjetivo(int32_t id, int32_t indiceCivilizacion) const;
    // In this brain's table.
    CObjetivo* BuscarObjetivo(int32_t id) const;
    // The registered objectives in registration order.
    const std::vector<CObjetivo*>& DarObjetivos() const { return objetivos; }
    int32_t DarSiguienteId() const { return siguienteId; }
    // Empties the table, ready for new entries from id 0.
    void LiberarTablaObjetivos();

    // --- the parts ---
    CMundo* DarMundo() const { return mundo; }
    CCivilizacion* DarCivilizacion() const { return civilizacion; }
    // The world and civilization of a brain before Init or of one the toolkit's queries use
    // without a strategy; such a brain has a memory of its own, made anew for the new world or
    // civilization.
    void PonerMundo(CMundo* nuevo);
    void PonerCivilizacion(CCivilizacion* nueva);
    CEstrategia* DarEstrategia() const { return estrategia; }
    // The strategy's attitude (null for the human side's); a brain without a strategy decides by
    // the default attitude.
    TActitudIA* DarActitud();
    CGestorTropasIA* DarGestorTropas() const { return gestorTropas; }
    CMemoriaIA* DarMemoria() const { return memoria; }
    CParejaBandosGrupo* DarParejaBandos() const { return pareja; }
    CReglasEscaramuza* DarReglas() const { return reglas; }
    void PonerReglas(CReglasEscaramuza* nuevas) { reglas = nuevas; }
    // The influence map, first brought up to date with the own and allied troops; set up on the
    // world's sector grid at the first request when Init could not. Null without a world,
    // civilization, memory or grid.
    // Virtual so that a region search's test can hand out a map of its own.
    virtual CMapaInfluencia* DarMapaInfluencia();
    // A new brain update: the map's next request rebuilds it.
    void InvalidarMapaInfluencia();
    // The vision grid of the brain that leads this civilization's visibility map, or null.
    CMapaExplorado* DarRejillaVision() const;
    // The brain's own grid made anew over its civilization's visibility map; null when it
    // cannot be made.
    CMapaExplorado* CrearRejillaVision();
    int32_t DarCuentaRejillaVision() const { return cuentaRejilla; }
    // The memory's debug view, then the influence map's with the value under the point (null:
    // none). False while the map is not set up: the map draws nothing then.
    bool DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton) const;

    // --- training groups ---
    // Copies the name and finds that troop type of the civilization's race (null when absent).
    void PonerTipoTropa(const char* nombre);
    CDefTipoTropa* DarDefTipoTropa() const { return defTipoTropa; }
    // A troop type given directly, its name kept.
    void PonerDefTipoTropa(CDefTipoTropa* nueva) { defTipoTropa = nueva; }
    const char* DarNombreTipoTropa() const { return nombreTipoTropa; }
    // The group's record (appended when new) wants that share; an unknown group is ignored.
    void AnyadirGrupoEntrenar(const char* nombre, int32_t porcentaje);
    void VaciarGruposEntrenar();
    const std::vector<TGrupoEntrenar>& DarGruposEntrenar() const { return gruposEntrenar; }
    // The troop manager moves a group's share on as it orders troops for it.
    std::vector<TGrupoEntrenar>& DarGruposEntrenar() { return gruposEntrenar; }
    // Each group's power among the civilization's troops and its share of the trained power.
    void CalcularPotenciaGrupos();
    int32_t DarPotenciaEntrenada() const { return potenciaEntrenada; }
    // No training room left, or an enemy civilization's troops revealed.
    bool HayEnemigoRevelado() const;

    int32_t DarNumUpdates() const { return numUpdates; }

private:
    static int32_t Cubeta(int32_t id);
    // Whether this brain builds the vision grid of its civilization's visibility map.
    bool LideraVision() const;
    int CrearPartes();
    void LiberarPartes();
    CMemoriaIA* MemoriaPropia();
    int IniciarMapaInfluencia();
    int SerializarTipoTropa(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarGrupos(CArchivo* archivo, CContextoSerializacion* contexto);

    struct TEntradaObjetivo {
        CObjetivo* objetivo;
        int32_t id;
    };

    bool inicializado = false;
    int32_t numUpdates = 0;
    CMundo* mundo = nullptr;
    CCivilizacion* civilizacion = nullptr;
    CEstrategia* estrategia = nullptr;
    int32_t potenciaEntrenada = 0;
    std::vector<TGrupoEntrenar> gruposEntrenar;
    CDefTipoTropa* defTipoTropa = nullptr;
    char nombreTipoTropa[kLongitudTipoTropaCerebro] = {};
    CGestorTropasIA* gestorTropas = nullptr;
    CMemoriaIA* memoria = nullptr;
    CMapaInfluencia* mapaInfluencia = nullptr;
    CReglasEscaramuza* reglas = nullptr;  // not owned
    // The table only points at objectives; the strategy owns them.
    std::array<std::vector<TEntradaObjetivo>, kCubetasObjetivos> tabla;
    std::vector<CObjetivo*> objetivos;
    int32_t siguienteId = 0;
    CParejaBandosGrupo* pareja = nullptr;
    CMapaExplorado* rejillaVision = nullptr;
    int32_t cuentaRejilla = 0;
    // The attitude of a brain without a strategy.
    TActitudIA actitud;
};
