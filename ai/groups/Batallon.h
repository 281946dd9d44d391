#pragma once
// A computer player's troop group: the troops of one side that a tactic moves and fights with as
// one. It holds its members by troop id and looks them up every tick, so a troop that dies or
// leaves play is dropped at the next update. It owns its current group action, the group's force
// pair that the tactic fills from script keywords, and the movement controller that takes the
// troops into and out of fights.
#include <cstdint>
#include <functional>

#include "base/Lista.h"
#include "base/Vector2D.h"

class CAccionBatallon;
class CAccionBatallonMoverPorRuta;
class CArchivo;
class CCamino;
class CCerebroIA;
class CCivilizacion;
class CContextoSerializacion;
class CDefTipoTropa;
class CEnte;
class CMovimientoGrupo;
class CZona;
class CMundo;
class CParejaBandosGrupo;
class CParejaBandosTropa;
class CRuta;
class CTropa;
class IRenderContext;
struct TTropaEnEstructura;
struct TTropaEnPosicion;

// Bits of a member's flags.
enum : uint32_t {
    // The troop belongs to the vanguard of a gather-and-advance action.
    FLAG_TROPA_ADELANTADA = 0x1,
};

// Bits of the group's flags.
enum : uint32_t {
    FLAG_BATALLON_CORRIENDO = 0x1,
};

// The group's attitude, which its movement controller reads to decide when to engage.
enum TActitudBatallon : int32_t {
    E_ACTITUD_OFENSIVA = 0,
    E_ACTITUD_DEFENSIVA = 1,
    E_ACTITUD_NINGUNA = 2,
    E_ACTITUD_INAPELABLE = 3,
};

// Kinds DarTropasEspeciales picks, combined as bits.
enum : uint32_t {
    ESPECIAL_BATALLON_CENTURION = 1,
    ESPECIAL_BATALLON_MEDICO = 2,
    ESPECIAL_BATALLON_EXPLORADOR = 4,
    ESPECIAL_BATALLON_LIGERA = 8,
};

// The action type a group without action reports.
constexpr int32_t kSinAccionBatallon = 15;

// An order the movement controller gave one member troop: kind 0 is none.
struct TInstruccionMiembro {
    int32_t tipo = 0;
    int32_t id = -1;
    TVector2D punto;
    TVector2D punto2;
};

// One member troop's record.
struct TMiembroBatallon {
    int32_t idTropa = -1;
    uint32_t flags = 0;
    // The troop's own pair, owned; the script keywords that name one troop write into it.
    CParejaBandosTropa* parametros = nullptr;
    int32_t reservado1 = 0;
    // Where the troop stood when it joined; some actions take it again.
    TVector2D puntoReferencia;
    // Refreshed at every action step while the group is not fighting.
    TVector2D ultimaPosicion;
    // Where the troop goes alone, and how.
    TVector2D destinoPersonal;
    float rumboPersonal = 0.0f;
    uint8_t personalPorMovimientoDirecto = 0;
    // The place below has been given to the troop.
    uint8_t plazaAsignada = 0;
    // The route step the troop walks to in flight mode; -1 none.
    int32_t pasoRuta = -1;
    TVector2D plazaFinal;
    // The point the current action sends the troop to.
    TVector2D plaza;
    // Written and read by the movement controller.
    TInstruccionMiembro instruccion;
    TInstruccionMiembro instruccionAnterior;
    int32_t reservado2 = 0;

    // The current instruction cleared; the previous one becomes a copy of it.
    void LimpiarInstruccion() {
        instruccion = TInstruccionMiembro{};
        instruccionAnterior = instruccion;
    }
};

// A member's answer of DarDatosMovimiento.
struct TDatosMovimientoMiembro {
    float x = 0.0f;
    float z = 0.0f;
    uint32_t mascaraCasilla = 0;
    uint32_t mascaraTerreno = 0;
    bool grande = false;
};

class CBatallon {
public:
    // Inactive and empty.
    CBatallon() = default;
    // Runs End.
    ~CBatallon();
    CBatallon(const CBatallon&) = delete;
    CBatallon& operator=(const CBatallon&) = delete;

    // --- life cycle and membership ---
    // Ends a running group first, then starts empty on the world with a fresh force pair and
    // movement controller (which makes no evaluation yet). 0, or 1 when a part cannot be made.
    [[nodiscard]] int Init(CMundo* nuevoMundo, CCerebroIA* nuevoCerebro,
                           CCivilizacion* nuevaCivilizacion);
    // When active: the troops stopped and unmarked, everything freed, inactive.
    void End();
    // The live troop joins (a stale id, another entity, a troop out of play or a member does
    // nothing: a member listed twice would stay behind when taken out once), with its own pair
    // or a fresh one; the group owns the given pair from then on and frees it at once when the
    // troop is refused.
    void AnyadirTropa(int32_t idTropa, CParejaBandosTropa* parametros = nullptr);
    void AnyadirTropas(const CLista<int32_t>* ids);
    // The member leaves: the action and controller told, the troop stopped and unmarked when
    // alive. Whether it was a member.
    bool QuitarTropa(int32_t idTropa);
    // The first member whose unit type is in the named troop-type group leaves, not stopped;
    // its id, or -1.
    int32_t QuitarTropaDeGrupo(const char* grupo, const CDefTipoTropa* tipos);
    // One AI tick: members whose troop is gone are dropped, then the action steps.
    void Update();
    void PurgarMiembros();
    // The action dropped; every live troop stopped, let go of the structure it was in and out
    // of its testudo or planted formation.
    void Detener();
    // As Detener, with the troops' orders reset instead of stopped.
    void ResetearOrdenes();
    // Sets or clears the group mark of every live member troop.
    void MarcarTropas(bool marcar);
    // Both directions; a load takes the brain from the context (none: 1) and the world and
    // civilization from it. 0, or the first failing step's code; a partly loaded group is left
    // for its owner to end.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // --- the action ---
    // The previous action destroyed, the new one kept (may be null).
    void PonerAccion(CAccionBatallon* nueva);
    void IniciarAccion();
    bool HaTerminadoAccion() const;
    // An action exists and the controller is engaged.
    bool HayAccionEnMarcha() const;
    bool AceptaTropas() const;
    bool EstaCombatiendo() const;
    bool EstaEsperando() const;
    int32_t DarTipoAccion() const;
    int32_t DarActitud() const;
    int PonerActitud(int32_t actitud);
    float DarProgresoAccion() const;
    // Whether a listed troop stands in the corridor ahead of a member (route actions answer).
    bool HayTropasEnCamino(const CLista<int32_t>* ids) const;
    // Route actions (types 1, 2, 6, 7): the working route / the first waypoint; else null.
    const CLista<TVector2D>* DarRutaAccion() const;
    const TVector2D* DarDestinoAccion() const;
    // Types 1, 2, 6: the route becomes {point, first waypoint} and starts again; type 7: a
    // detour to the point; other types: nothing.
    void Desviar(const TVector2D& punto);
    // Sets the member's personal destination, heading and how it is reached.
    void AsignarDestinoPersonal(int32_t idTropa, const TVector2D& punto, uint8_t porMovimiento,
                                float rumbo);
    void DebugDraw(IRenderContext* contexto);

    // --- action creators: each makes the new action the group's ---
    // Type 5: the group to the point (clamped into the map) in formation.
    void MoverAPunto(const TVector2D& punto, float rumbo, int32_t actitud);
    // Type 4: the group sent to the point at once, to hold it.
    void OcuparPosicion(const TVector2D& punto, float rumbo, int32_t actitud);
    // Type 4 toward where the entity stands, the heading left to the planner, no attitude.
    void OcuparPosicionDe(const CEnte& objeto);
    // Type 0: wait, offensive or defensive.
    void Esperar(bool ofensiva);
    // Type 6: along a planned route to the point (mutual support, look-ahead 25, walking
    // through the route points); type 7 likewise with direct steps and detours.
    void MoverPorRuta(const TVector2D& punto, int32_t actitud);
    void MoverConDesvio(const TVector2D& punto, int32_t actitud);
    // Type 2: the mission route from the start waypoint on.
    void RecorrerRuta(const CRuta* ruta, int32_t actitud, int32_t puntoInicial,
                      int32_t anticipacion, bool pasosDirectos);
    // Type 1: along the route to the first member's personal destination, then each to its own.
    void Repartir(int32_t actitud);
    // Type 11: the group gathers in formation at the point.
    void ReunirYMover(const TVector2D& punto, int32_t actitud);
    // Type 12: the mission route from the start waypoint on, in two bodies when a vanguard is
    // marked. 0, or 1 (no action set) when the initialisation fails.
    int SeguirRuta(CRuta* ruta, int32_t actitud, int32_t puntoInicial, int32_t anticipacion,
                   bool pasosDirectos, bool haciaLaCola, float longitudPaso, float presupuesto);
    // Types 10 and 13: the stances; a failed initialisation keeps the previous action.
    void Defender();
    void Atacar();
    // Type 3: each troop to its own destination (a troop listed twice goes on to its second),
    // the paired troops into their structures (pairs may be null).
    void EnviarTropasADestinos(const CLista<TTropaEnPosicion>* destinos,
                               const CLista<TTropaEnEstructura>* pares, int32_t actitud);
    // Type 9: the current action dropped, then the group split into hidden ambush parties around
    // the point, the troop left out (-1: none) given no order. 1, and no action, when the brain
    // has no influence map.
    [[nodiscard]] int Desplegar(const TVector2D& punto, int32_t tropaExcluida);
    // Type 14: every troop fights what it sees; a failed initialisation keeps the previous
    // action.
    void Escaramuza();

    // --- members ---
    // Binds the caller's iterator to the member list; the caller ends the walk.
    void RecorrerTropas(CIteradorLista<TMiembroBatallon*>* iterador);
    const CLista<TMiembroBatallon*>& DarMiembros() const { return miembros; }
    int32_t NumTropas() const;
    // With both 0 the list's count; else the records whose flags do not meet the mask.
    int32_t NumMiembros(uint32_t excluir, bool contarTodos) const;
    bool ContieneTropa(int32_t idTropa) const;
    TMiembroBatallon* DarMiembro(int32_t idTropa) const;
    CParejaBandosTropa* DarDatosMiembro(int32_t idTropa) const;
    // The handles passing the member-flag and troop-flag masks (0: no filter), and optionally
    // their mean position; the list is emptied first.
    void DarTropas(CLista<int32_t>* ids, TVector2D* media, uint32_t excluir, uint32_t requerir,
                   uint32_t excluirTropa, uint32_t requerirTropa) const;
    void DarPunterosTropas(CLista<CTropa*>* tropas) const;
    void DarTropasPorAtaque(CLista<CTropa*>* distancia, CLista<CTropa*>* otras) const;
    void DarTropasPorBosque(CLista<int32_t>* libres, CLista<int32_t>* bosque) const;
    // Members of at least one asked kind (ESPECIAL_BATALLON_*); kinds above 8 give nothing.
    void DarTropasEspeciales(CLista<int32_t>* ids, uint32_t tipos) const;
    void DarPunterosTropasEspeciales(CLista<CTropa*>* tropas, uint32_t tipos) const;
    int32_t NumTropasNormales() const;
    // The member joins the vanguard of a gather-and-advance action; a non-member changes nothing.
    void MarcarVanguardia(int32_t idTropa);
    // The vanguard's count (0 without such an action) / the members beyond it.
    int32_t NumVanguardia() const;
    int32_t NumGrueso() const;
    int32_t DarPotencia() const;
    // The mean of the passing live members; the skipped one still counts when it is the only
    // member. False when no member counted.
    bool DarPosicionMedia(TVector2D* punto, uint32_t excluir, uint32_t requerir,
                          const int32_t* saltar) const;
    // Moves the point to the nearest cell the whole group can stand on; false, the point kept,
    // when none is found.
    bool AcercarACasillaAccesible(TVector2D* punto) const;
    // The nearest cell the whole group can stand on around its mean position.
    bool DarPosicionAccesible(TVector2D* punto, float* rumbo) const;
    // The group's combined movement class.
    void DarMovimiento(uint32_t* mascaraCasilla, uint32_t* mascaraTerreno, bool* grande,
                       int32_t* cuenta) const;
    void DarDatosMovimiento(CLista<TDatosMovimientoMiembro>* datos, float* rumbo) const;
    bool TodasQuietas() const;
    // The test on each live member's position: whether all pass / the ids of those that pass.
    bool TodasCumplen(const std::function<bool(const TVector2D&)>& prueba) const;
    void DarTropasQueCumplen(const std::function<bool(const TVector2D&)>& prueba,
                             CLista<int32_t>* ids) const;
    // Widens the box by the member positions, kept inside the map.
    void DarRectangulo(TVector2D* minimo, TVector2D* maximo) const;
    // The enemies within the radius of the point (the members' mean position when null).
    void BuscarEnemigos(CLista<int32_t>* ids, float radio, const TVector2D* punto) const;
    float DarRadioVisionMaximo(float factor) const;
    int32_t NumTropasCerca(const TVector2D& punto, float distancia2) const;
    void DarTropasCerca(const TVector2D& punto, float distancia2, CLista<int32_t>* ids) const;
    // Appends the ids of the live members that stand inside the zone.
    void DarTropasEnZona(const CZona& zona, CLista<int32_t>* ids) const;
    bool HayTropaConEnemigoFijado() const;
    // The members' mean position lies within 4 of the route's first waypoint; false for a route
    // without one.
    bool EstaEnInicioRuta(const CRuta* ruta) const;
    // The first member troop whose movement has a path, and that path; null for none.
    CCamino* DarTropaConRuta(CTropa** tropa) const;
    void PonerCorrer(bool correr);
    // The action dropped and every member sent against the target.
    void AtacarTropa(int32_t idObjetivo);
    // 0 while the controller sees no enemy power, 1 when the group's is at least the winning
    // margin times it, else 2.
    int32_t EstadoVentaja() const;
    int32_t DeficitPotencia() const;
    int32_t NumEnemigosMovimiento() const;

    // --- what the actions and the controller read ---
    bool EstaActivo() const { return activo; }
    CMundo* DarMundo() const { return mundo; }
    CCivilizacion* DarCivilizacion() const { return civilizacion; }
    CCerebroIA* DarCerebro() const { return cerebro; }
    CAccionBatallon* DarAccion() const { return accion; }
    CMovimientoGrupo* DarMovimientoGrupo() const { return movimiento; }
    CParejaBandosGrupo* DarParametros() const { return parametros; }
    uint32_t DarFlags() const { return flags; }
    void PonerFlags(uint32_t nuevos) { flags = nuevos; }
    // A group option: the group's own pair first, the brain's when the bit is clear there.
    bool TieneOpcion(uint32_t bit) const;
    // The restricted troops: the group's list when it has one, else the brain's, else null.
    const CLista<int32_t>* DarTropasRestringidas() const;
    // The fortress to attack: the group's index, else the brain's; -1 when neither sets it.
    int32_t DarFortalezaAtaque() const;
    // The brain's winning margin (1.2 without a brain).
    float DarVentajaGanando() const;
    // The member's troop when it is alive, else null.
    CTropa* DarTropa(const TMiembroBatallon* miembro) const;

private:
    // The action, the pairs, the records and the controller freed.
    void Liberar();
    // Drops the node's member: the action and the controller told, its record freed.
    void Desvincular(TNodoLista<TMiembroBatallon*>* nodo);
    // Detener's and ResetearOrdenes' walk.
    void PararTropas(bool resetear);
    bool PasaFiltro(const TMiembroBatallon* miembro, uint32_t excluir, uint32_t requerir) const;
    bool EsEspecial(const CTropa* tropa, uint32_t tipos) const;
    // The action when it is one of the route types 1, 2, 6 and 7, else null.
    CAccionBatallonMoverPorRuta* DarAccionRuta() const;
    // Makes the action the group's when its initialisation succeeded, else destroys it.
    void PonerSiIniciada(CAccionBatallon* nueva, int resultadoInit);
    int SerializarMiembros(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarAccion(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarParametros(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarMovimiento(CArchivo* archivo, CContextoSerializacion* contexto);

    bool activo = false;
    CMundo* mundo = nullptr;
    CCivilizacion* civilizacion = nullptr;
    CCerebroIA* cerebro = nullptr;
    CLista<TMiembroBatallon*> miembros;
    CAccionBatallon* accion = nullptr;
    CParejaBandosGrupo* parametros = nullptr;
    uint32_t flags = 0;
    CMovimientoGrupo* movimiento = nullptr;
};

// The power comparison of EstadoVentaja: 0 without enemy power, 1 when the own power is at
// least the integer part of the margin times the enemy's, else 2.
int32_t CompararPotencias(int32_t propia, int32_t enemiga, float ventaja);

// A member record of the save format on its own, both directions.
[[nodiscard]] int SerializarMiembroBatallon(TMiembroBatallon* miembro, CArchivo* archivo,
                                            CContextoSerializacion* contexto);
