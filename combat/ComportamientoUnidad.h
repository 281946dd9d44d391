#pragma once
// A soldier's behaviour: the fighting mind of one soldier. It holds the soldier's own target (a
// soldier, a structure or a grass cell), the soldiers that attack it, the fire it burns with, its
// jostling while its troop fights, and the flags its body's gestures set and clear. The troop's
// attack behaviour chooses the troop's target and hands opponents to its soldiers.
//
// Reach, approach and strikes land with their own work: until then the soldier strikes nobody
// and any troop may attack it.
#include <cstdint>

#include "combat/Comportamiento.h"

class CComportamientoTropa;
class CProyectil;
class CTropa;
class CUnidad;
struct TDefHabilidad;

// Bits of a soldier behaviour's flag word.
enum : uint32_t {
    FLAG_COMPORTAMIENTO_GOLPE_INICIADO = 0x1,     // a strike was started on the current target
    FLAG_COMPORTAMIENTO_ARMA_DESENFUNDADA = 0x2,  // the weapon is drawn
    FLAG_COMPORTAMIENTO_ARMA_CARGADA = 0x4,       // the weapon is loaded
    FLAG_COMPORTAMIENTO_DISPARANDO = 0x8,         // a shot is under way
    FLAG_COMPORTAMIENTO_EN_COMBATE = 0x10,        // in close combat, counted by its troop
    FLAG_COMPORTAMIENTO_GOLPE_EN_CURSO = 0x20,    // a stroke is under way
    FLAG_COMPORTAMIENTO_AL_ALCANCE_UNIDAD = 0x40, // in reach of its target
    FLAG_COMPORTAMIENTO_RESPONDIENDO = 0x80,      // fighting back an attacker it chose itself
    FLAG_COMPORTAMIENTO_GOLPEANDO = 0x100,        // in the striking pose
    FLAG_COMPORTAMIENTO_EN_RED = 0x200,           // struggling in a net
    FLAG_COMPORTAMIENTO_OCUPADO = FLAG_COMPORTAMIENTO_EN_RED,  // the order controller's name
    FLAG_COMPORTAMIENTO_HONDA = 0x400,            // the sling countdown runs
    FLAG_COMPORTAMIENTO_ARDIENDO = 0x800,         // burning
};

// Damage typologies of a weapon (*TIPOLOGIA_DANYO).
enum : int32_t {
    TIPOLOGIA_CUERPO_A_CUERPO = 0,
    TIPOLOGIA_IMPACTO = 1,
    TIPOLOGIA_PROYECTIL = 2,
    TIPOLOGIA_FUEGO = 3,
};

// The fire meter's cap, the level past which it grows by itself and the level past which it
// hurts.
constexpr int32_t kFuegoMaximo = 1500;
constexpr int32_t kFuegoCreciente = 1000;
constexpr int32_t kFuegoDanino = 750;
// Ticks a jostling soldier waits before its step.
constexpr int32_t kCuentaEscaramuza = 15;

class CComportamientoUnidad : public CComportamiento {
public:
    using CComportamiento::CComportamiento;
    ~CComportamientoUnidad() override;

    // --- the table of operations ---
    void End() override;
    // The upkeep, once per world tick.
    void Actualizar() override;
    void ActualizarInterpolado(float a, float b) override;
    // Engaged on the entity; a soldier target learns that this soldier attacks it.
    void PonerObjetivo(int32_t id) override;
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    // Belongs to the soldier from then on, cold and calm. 0.
    [[nodiscard]] virtual int Init(CUnidad* nuevaUnidad);
    virtual void DejarDeAtacar();
    // What the body tells of its gestures: the weapon is ready, it was discharged, a stroke or
    // shot is over.
    virtual void ArmaPreparada();
    virtual void ArmaDescargada();
    virtual void GolpeTerminado();
    // A blow of a typology from a troop (-1 none) lands on the soldier.
    virtual void RecibirDanyo(int32_t cantidad, int32_t tipologia, int32_t idTropaAtacante);
    virtual int32_t DarTipoComportamientoUnidad() const { return DarTipo(); }
    using CComportamiento::Init;

    // --- reach and target choice, least behaviour until their own work lands ---
    // Whether the troop may take this soldier's troop as opponent through this soldier.
    bool HayHuecoParaAtacar(const CTropa* /*atacante*/) const { return true; }

    // --- attackers ---
    // The attacker joins the list; a soldier fighting someone else turns to face it.
    void RegistrarAtacante(const CUnidad* atacante);

    // --- life ---
    // Hit points rise by the amount while the soldier has any; an overflowing sum changes nothing.
    void Curar(int32_t cantidad);
    // A blow of up to the soldier's maximum hit points: one draw.
    void DanyoAleatorio();
    // Sets or clears the close combat flag; the troop behaviour's count follows.
    void PonerEnCombate(bool valor);
    // The striking pose, through the body.
    void PonerGolpeando(bool valor);

    // --- fire ---
    void AnyadirFuego(int32_t cantidad);
    void ActualizarFuego();
    void ApagarFuego(int32_t cantidad);
    bool EstaArdiendo() const { return fuego > 0; }
    bool ArdeDelTodo() const { return fuego > kFuegoMaximo - 1; }
    bool ArdeConDanyo() const { return fuego > kFuegoDanino; }
    int32_t DarFuego() const { return fuego; }
    // The fire level as it stands, without the meter's rules (a script or a test sets it).
    void PonerFuego(int32_t nuevo) { fuego = nuevo; }

    // --- members ---
    CUnidad* DarUnidad() const { return unidad; }
    uint32_t DarFlags() const { return flags; }
    void PonerFlags(uint32_t nuevos) { flags = nuevos; }
    int32_t DarEstadoEscaramuza() const { return estadoEscaramuza; }
    int32_t DarCuentaEscaramuza() const { return cuentaEscaramuza; }
    int32_t DarUltimoAtacante() const { return ultimoAtacante; }
    // The ability whose weapon the current strike uses (null none).
    const TDefHabilidad* DarHabilidad() const { return habilidad; }
    void PonerHabilidad(const TDefHabilidad* nueva) { habilidad = nueva; }

private:
    // Steps of the upkeep.
    void DepurarAtacantes();
    void ActualizarEscaramuza();
    void DecidirEscaramuza();
    void PasoEscaramuza();
    void ForcejearRed();
    // The target soldier no longer has this one as attacker.
    void AvisarFinAtaque();
    // The soldier's troop and its attack behaviour; null when either is missing.
    CTropa* DarTropa() const;
    CComportamientoTropa* DarComportamientoTropa() const;
    CUnidad* BuscarUnidad(int32_t id) const;
    bool ModoSinDanyo() const;
    void LiberarProyectil();
    void PonerReposoCuerpo();

    CUnidad* unidad = nullptr;
    uint32_t flags = 0;
    int32_t estadoEscaramuza = 0;
    int32_t estadoAproximacion = 0;
    int32_t cuentaEscaramuza = 0;
    int32_t cuentaReposo = 0;
    int32_t cuentaLanzamiento = 0;
    int32_t fuego = 0;
    int32_t ultimoAtacante = -1;
    CProyectil* proyectil = nullptr;
    const TDefHabilidad* habilidad = nullptr;
};
