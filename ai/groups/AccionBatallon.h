#pragma once
// What a troop group is doing right now: waiting, moving to a point, holding it, a stance. The
// base keeps what every type shares: placing the members at a point through the world's group
// planner, counting arrivals, switching the group in and out of combat as its movement
// controller decides, and the group's running. The group makes, steps and destroys its action;
// a load makes the empty action by its type number.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"

class CArchivo;
class CBatallon;
class CCivilizacion;
class CContextoSerializacion;
class CMundo;
class CTropa;
class IRenderContext;
struct TMiembroBatallon;

// The action's combat state.
enum TEstadoCombateAccion : int32_t {
    E_ACTITUD_NORMAL = 0,
    E_ACTITUD_COMBATE = 1,
};

// The type numbers; the group saves them and the factory takes them.
enum TTipoAccionBatallon : int32_t {
    ACCION_BATALLON_ESPERAR = 0,
    ACCION_BATALLON_REPARTIR = 1,
    ACCION_BATALLON_RECORRER_RUTA = 2,
    ACCION_BATALLON_DESTINOS_TROPAS = 3,
    ACCION_BATALLON_OCUPAR_POSICION = 4,
    ACCION_BATALLON_MOVER = 5,
    ACCION_BATALLON_MOVER_POR_RUTA = 6,
    ACCION_BATALLON_MOVER_CON_DESVIO = 7,
    ACCION_BATALLON_SIN_COMBATE = 8,
    ACCION_BATALLON_DESPLEGAR = 9,
    ACCION_BATALLON_DEFENDER = 10,
    ACCION_BATALLON_REUNIR_Y_MOVER = 11,
    ACCION_BATALLON_SEGUIR_RUTA = 12,
    ACCION_BATALLON_ATACAR = 13,
    ACCION_BATALLON_ESCARAMUZA = 14,
};

// One place the planner gave a troop; heading -1 when it gave none.
struct TPlazaTropa {
    TVector2D punto;
    float rumbo = -1.0f;
};

class CAccionBatallon {
public:
    CAccionBatallon() = default;
    virtual ~CAccionBatallon() = default;
    CAccionBatallon(const CAccionBatallon&) = delete;
    CAccionBatallon& operator=(const CAccionBatallon&) = delete;

    // Runs the class's End, then deletes the action.
    static void Destruir(CAccionBatallon* accion);

    // When initialised: the group's running off; initialised cleared. May run again.
    virtual void End();
    // One AI tick. Base: the members' last positions while not fighting, a tick counted, the
    // running control.
    virtual void Update();
    virtual bool HaTerminado() = 0;
    // 1.0 when done, else 0.0.
    virtual float DarProgreso();
    // The first orders.
    virtual void Start() {}
    virtual void DibujarDebug(IRenderContext* /*contexto*/) {}
    virtual bool AdmiteTropas() = 0;
    // A troop joined the group / left it.
    virtual void TropaAnyadida(TMiembroBatallon* /*miembro*/) {}
    virtual void TropaQuitada(int32_t /*idTropa*/) {}
    // The movement controller is engaged.
    virtual bool MovimientoEnMarcha() const;
    // Some live member troop fights a live target.
    virtual bool EstaCombatiendo() const;
    virtual int32_t GetTipo() const = 0;
    // The base record; each type adds its own after it. 0, or the first failing step's code.
    [[nodiscard]] virtual int Serialize(CArchivo* archivo, CContextoSerializacion* contexto);
    virtual int PonerActitud(int32_t nueva);
    // Stops the member's troop unless the controller gave it an instruction.
    virtual void DetenerMiembro(TMiembroBatallon* miembro);
    // Sends the member's troop to its place.
    virtual void EnviarMiembro(TMiembroBatallon* miembro);
    virtual void EntrarEnCombate();
    virtual void SalirDeCombate();
    // Whether a listed troop stands in the corridor ahead of a member; only the route actions
    // look.
    virtual bool HayTropasEnCamino(const CLista<int32_t>* /*ids*/) const { return false; }

    // --- shared operations ---
    // Keeps the group, world and civilization; every member's reference point and last position
    // taken; not fighting, attitude none. 0.
    int Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion);
    // Steps the controller (unless the attitude is unappealable) and switches the group into or
    // out of combat; whether the controller is engaged.
    bool ComprobarCombate();
    // With the group's "Correr" option: running off when a member lacks the mana of "FISICO",
    // on when every member's mana is full.
    void ControlarCarrera();
    void PonerCorrerGrupo(bool correr);
    // Every live member troop keeps every other one as a companion.
    void ApoyoMutuo();
    // Every live member troop's units take their speeds again.
    void AjustarVelocidades();
    // The formation places of the passing members at the point, in the planner's order; the
    // heading used (the given one, else from the members' mean position to the point). The
    // value (a heading) is not handed to the planner, whose destination names a wall section
    // there: the group actions plan in open field.
    float CalcularPlazas(const TVector2D& punto, float valor, CLista<TVector2D>* plazas,
                         uint32_t excluir, uint32_t requerir, const float* rumbo);
    // One place for one more troop, the other members' places taken; false and {0, 0, -1}
    // when the planner gives none.
    bool PlazaParaTropa(TPlazaTropa* plaza, int32_t idTropa, const TVector2D& punto, float valor);
    // The places planned at the point handed out (AsignarPlazas); the group not fighting;
    // companions with mutual support.
    void EnviarAPunto(const TVector2D& punto, float rumbo, bool apoyo, bool ordenes,
                      uint32_t excluir, uint32_t requerir, const float* rumboDado);
    // The passing live members take the places in order, ordered there when asked; members
    // beyond the last place share it. Nothing without places.
    void AsignarPlazas(const CLista<TVector2D>& plazas, bool ordenes, uint32_t excluir,
                       uint32_t requerir);
    // Arrived passing troops; *total gets the passing live ones.
    int32_t ContarLlegadas(int32_t* total, uint32_t excluir, uint32_t requerir);
    bool TodasEnPlaza(uint32_t excluir, uint32_t requerir);
    // Every point but the last to every passing troop in turn, then each to its own place at
    // the last.
    void SeguirPuntos(const CLista<TVector2D>* puntos, bool apoyo, uint32_t excluir,
                      uint32_t requerir, const float* rumbo);
    TMiembroBatallon* BuscarMiembro(int32_t idTropa) const;

    bool EstaInicializada() const { return inicializada; }
    int32_t DarTicks() const { return ticks; }
    int32_t DarActitud() const { return actitud; }
    int32_t DarEstadoCombate() const { return estadoCombate; }
    bool EnPausaCombate() const { return pausaCombate != 0; }
    CBatallon* DarBatallon() const { return batallon; }

protected:
    // A joining member's troop ordered to the place the planner gives it at the target; when it
    // gives none, the target itself becomes the place.
    void ColocarTropaAnyadida(TMiembroBatallon* miembro, const TVector2D& objetivo, float rumbo);
    // The member's troop when it is alive, else null.
    CTropa* DarTropa(const TMiembroBatallon* miembro) const;
    // The heading to hand the planner: null for the "none" value -1.
    static const float* RumboDado(const float& rumbo);
    // The block step that closes a type's own fields after the base record; the earlier error
    // when there is one.
    [[nodiscard]] static int CerrarCampos(CArchivo* archivo, int resultado);

    uint8_t inicializada = 0;
    int32_t ticks = 0;
    CMundo* mundo = nullptr;
    int32_t actitud = 2;  // E_ACTITUD_NINGUNA
    int32_t estadoCombate = E_ACTITUD_NORMAL;
    CCivilizacion* civilizacion = nullptr;
    int32_t pausaCombate = 0;
    CBatallon* batallon = nullptr;
};

// The empty action of the type, for a load; null for a number outside 0 to 14.
CAccionBatallon* CrearAccionBatallonPorTipo(int32_t tipo);
