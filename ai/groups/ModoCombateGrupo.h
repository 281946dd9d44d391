#pragma once
// A group's combat mode: it turns the enemy slots that the group's controller collected into
// orders for the group's troops (who attacks whom, who stays, goes back or falls back). This
// file holds the base every mode derives from, the troop orders both modes give with the memo
// each keeps in the member's instruction, the two weights of the group's pairs, and the
// factory that makes a mode from its saved type number.
#include <cstdint>

#include "ai/groups/MovimientoGrupo.h"
#include "base/Vector2D.h"

class CArchivo;
class CBatallon;
class CCerebroIA;
class CCivilizacion;
class CContextoSerializacion;
class CMundo;
class CTropa;
class IRenderContext;
struct TMiembroBatallon;

// The saved type numbers of the modes.
enum : int32_t {
    MODO_COMBATE_SIMPLE = 0,
    MODO_COMBATE_LISTO = 1,
};
// The kinds of a member's instruction: the last order a mode gave the troop.
enum : int32_t {
    INSTRUCCION_NINGUNA = 0,
    INSTRUCCION_ATACAR = 1,     // the id
    INSTRUCCION_APROXIMAR = 2,  // the id, at the point
    INSTRUCCION_MOVER = 3,      // to the point
    // The smart mode's combat positioning; kind 5 is the smart mode's own too.
    INSTRUCCION_POSICIONAR = 4,
};
// Flags of an own troop's record in a pass, in either mode.
enum : uint32_t {
    REGISTRO_SIN_ASIGNAR = 0x1,
    REGISTRO_CONTRA_DISTANCIA = 0x2,  // engaged with a fighting ranged enemy
    REGISTRO_CONTRA_MELEE = 0x4,      // engaged with a fighting melee enemy
    REGISTRO_FUERA_DE_CORREA = 0x8,   // an enemy lies beyond its leash
    REGISTRO_EXCLUIDO = 0x10,         // takes no part in the assignment
};

// The move options of the modes' orders.
constexpr uint32_t kOpcionesMoverCombate = 16;
// A leash this short or shorter keeps the troop where it is.
constexpr float kCorreaMinima = 0.1f;

// A candidate's remoteness in [0, 1] over the pass's range of distances: 0 the nearest, and 0
// for every candidate when the range is empty.
float LejaniaCandidato(float distancia, float minimo, float maximo);

class CModoCombateGrupo {
public:
    CModoCombateGrupo() = default;
    virtual ~CModoCombateGrupo() = default;
    CModoCombateGrupo(const CModoCombateGrupo&) = delete;
    CModoCombateGrupo& operator=(const CModoCombateGrupo&) = delete;

    // Starts over for the group: the brain's civilization and world, pass counter 0, active.
    // 0; a mode whose arrays cannot be made answers 1.
    [[nodiscard]] virtual int Init(CBatallon* nuevoGrupo, CCerebroIA* nuevoCerebro);
    // Frees what the mode made; inactive.
    virtual void End();
    // One step of a pass over the members against the slots: true once the pass is done, with
    // *conOrdenes set when a member troop was left with an order. The base counts the step.
    virtual bool Actualizar(CLista<TMiembroEntrada>* miembros, THuecoEnemigo* huecos,
                            int32_t numHuecos, uint32_t flagsModo, bool* conOrdenes);
    // The controller started over; no mode keeps anything through it.
    virtual void Reiniciado() {}
    virtual int32_t GetTipo() const = 0;
    // A troop left the group.
    virtual void QuitarTropa(int32_t /*idTropa*/) {}
    // The base record: the pass counter. Loading starts the mode over (its Init) on the group
    // and brain of the context; no mode stores more.
    [[nodiscard]] virtual int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
    // Both modes draw nothing yet.
    virtual void DibujarDebug(IRenderContext* /*contexto*/) {}

    bool EstaActivo() const { return activo; }
    int32_t DarPasadas() const { return pasadas; }
    CBatallon* DarGrupo() const { return grupo; }
    CCerebroIA* DarCerebro() const { return cerebro; }

    // Records the order in the member's instruction; the old one becomes the previous.
    static void Anotar(TMiembroBatallon* miembro, int32_t tipo, int32_t id, const TVector2D& punto);

protected:
    // The troops' orders; each records what it asked in the member's instruction (the memo).
    // Attack the slot's enemy, queued on the order controller or at once, unless the troop's
    // target already is the enemy or its carrier.
    void OrdenarAtaque(TMiembroBatallon* miembro, const THuecoEnemigo* hueco, bool encolar,
                       bool correr);
    // Walk up to the enemy; only the memo when the troop is already heading there.
    void OrdenarAproximacion(TMiembroBatallon* miembro, int32_t idEnemigo);
    void OrdenarDetener(TMiembroBatallon* miembro);
    // Fall back from the live enemy troop to the best reachable cell of a 20-cell window.
    void OrdenarHuida(TMiembroBatallon* miembro, int32_t idEnemigo);
    // Back to the member's reference point.
    void OrdenarVuelta(TMiembroBatallon* miembro);
    // What the member's pair, else the group's own, weighs the enemy on its attack side, and
    // the enemy's current target on its protected side; 0 when neither answers.
    float ValorLadoAtaque(const TMiembroBatallon* miembro, const CTropa* enemigo) const;
    float ValorLadoProtegido(const TMiembroBatallon* miembro, const CTropa* enemigo) const;
    // The flag is set in the group's own pair, else in the brain's.
    bool TieneOpcionGrupo(uint32_t bit) const;
    CTropa* DarTropa(int32_t id) const;

    // The terms of a melee score that both modes share.
    struct TTerminosMelee {
        float numeros = 0.0f;    // the attackers do not outnumber the enemy three to one
        float defensa = 0.0f;    // the enemy is shooting at one of ours
        float protegido = 0.0f;  // the pair's weight of the enemy's target
        float ataque = 0.0f;     // the pair's weight of the enemy
        float mantener = 0.0f;   // the troop already targets it
    };
    // The terms against the slot's enemy; false when the own troops already sent against it
    // outnumber it more than 2.1 to 1 and the group attacks not jointly.
    bool TerminosMelee(const TMiembroBatallon* miembro, const THuecoEnemigo* hueco,
                       TTerminosMelee* terminos) const;
    // The member's leash for an enemy at that path distance: false when the troop is held by a
    // carrier, the enemy lies beyond its maximum enemy distance, or the path from its reference
    // point exceeds its maximum movement (then *fueraDeCorrea is set).
    bool PasaCorrea(const TMiembroBatallon* miembro, int32_t idEnemigo, float distancia,
                    bool* fueraDeCorrea) const;
    // A troop the assignment left without enemy: it stays, falls back from its nearest threat or
    // goes back to its place. enzarzado: some troop of the pass has an order.
    void SeguirMiembro(TMiembroBatallon* miembro, bool fueraDeCorrea, bool enzarzado);
    // Some member of the list (a live troop, with vivas) has an instruction.
    bool HayMiembroConOrden(const CLista<TMiembroEntrada>* miembros, bool vivas) const;
    // An explorer keeps out of the fight and sends its falcon against the slots instead; false
    // for any other troop.
    bool AtenderExplorador(const TMiembroBatallon* miembro, const CTropa* tropa,
                           const THuecoEnemigo* huecos, int32_t numHuecos) const;
    // A new record's flags: unassigned, excluded by the member's pair, and engaged with fighting
    // ranged or melee enemies.
    uint32_t FlagsRegistroNuevo(const TMiembroBatallon* miembro, const CTropa* tropa) const;
    // The queued attack order (code 30) on the enemy, with the option bits.
    static void EncolarAtaque(CTropa* tropa, int32_t idEnemigo, uint32_t opciones);
    // Moves the troop's id to the end of the slot's list, where later candidates count it.
    static void ApuntarAtacante(THuecoEnemigo* hueco, int32_t idTropa);

    bool activo = false;
    CCivilizacion* civilizacion = nullptr;
    CMundo* mundo = nullptr;
    int32_t pasadas = 0;
    CBatallon* grupo = nullptr;
    CCerebroIA* cerebro = nullptr;
};

// The mode of that saved type number: 0 simple, 1 smart; null for any other.
CModoCombateGrupo* CrearModoCombatePorTipo(int32_t tipo);
