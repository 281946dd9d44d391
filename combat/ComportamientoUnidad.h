#pragma once
// A soldier's behaviour: the fighting mind of one soldier. It holds the soldier's own target (a
// soldier, a structure or a grass cell), the soldiers that attack it, the fire it burns with, its
// jostling while its troop fights, and the flags its body's gestures set and clear. The troop's
// attack behaviour chooses the troop's target and hands opponents to its soldiers.
//
// Reach, approach and target choice live in ComportamientoUnidadAlcance.cpp; strikes, blows and
// shots in ComportamientoUnidadGolpes.cpp.
#include <cstdint>

#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "combat/Comportamiento.h"

class CComportamientoTropa;
class CEnteCasilla;
class CEstructura;
class CProyectil;
class CTropa;
class CUnidad;
struct TDefArma;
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
constexpr int32_t kFuegoUnidadMaximo = 1500;
constexpr int32_t kFuegoCreciente = 1000;
constexpr int32_t kFuegoDanino = 750;
// Troop state bit of a charging troop, whose soldiers strike on the run.
constexpr uint32_t kTropaCargando = 0x1000;
// The soldier's own bit: it has struck in this charge and stays idle until it stops attacking.
constexpr uint32_t kUnidadGolpeoEnCarga = 0x8000;
// Ticks a jostling soldier waits before its step.
constexpr int32_t kCuentaEscaramuza = 15;
// Added to the squared weapon reach before a soldier lets a target go (125 when both troops walk
// routes), so that a target at the edge of reach is not dropped and taken again every tick.
constexpr float kHolguraCorreaUnidad = 25.0f;
constexpr float kHolguraCorreaUnidadRutas = 125.0f;
// Share of the shots of a weapon that leaves a lying projectile in the scenery.
constexpr float kProporcionMarcador = 0.3f;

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
    // The blow lands on a grass cell, a structure or a soldier, hurting it by the weapon's damage
    // per update (the striking pose lasts several updates).
    virtual void GolpearCasilla(CEnteCasilla* casilla);
    virtual void GolpearEstructura(CEstructura* estructura);
    virtual void GolpearUnidad(CUnidad* objetivo);
    // A blow of a typology from a troop (-1 none) lands on the soldier.
    virtual void RecibirDanyo(int32_t cantidad, int32_t tipologia, int32_t idTropaAtacante);
    virtual int32_t DarTipoComportamientoUnidad() const { return DarTipo(); }
    // The combat step of a soldier of a mobile formation (it closes in on its own opponent) and
    // of a rigid one (it keeps its place and takes what comes in reach).
    virtual void CombatirMovil();
    virtual void CombatirRigido();
    // A melee stroke starts on the entity; the blow lands with ResolverGolpe while the striking
    // pose is up.
    virtual void IniciarGolpe(CEnte* objetivo);
    virtual void ResolverGolpe();
    using CComportamiento::Init;

    // --- reach ---
    // Whether a target at squared distance distancia2 whose point is punto lies in the weapon's
    // reach; objetivo may be null (a structure's or a cell's point).
    bool EnAlcance(float distancia2, const TDefArma& arma, const TVector3& punto,
                   const CEnte* objetivo) const;
    // The same with the point's height taken from the terrain under it.
    bool EnAlcanceDesde(float distancia2, const TDefArma& arma, const TVector2D& punto,
                        const CEnte* objetivo) const;
    // The leash: whether the soldier may keep fighting the target from where it stands.
    bool ObjetivoAlcanzable(const CUnidad* objetivo, const TDefArma& arma) const;
    // Whether the soldier may leave its place to close in on the target.
    bool PuedeTrabarse(const CUnidad* objetivo) const;

    // --- approach: one step each; flag 0x40 tells whether the target is in reach after it ---
    void AproximarAUnidad(CUnidad* objetivo, const TDefArma& arma);
    void AproximarAEstructura(CEstructura* estructura, const TDefArma& arma);
    void AproximarACasilla(CEnteCasilla* casilla, const TDefArma& arma);
    // Walks round the testudo the target stands in, to its side; whether the walk was taken.
    bool RodearTortuga(CUnidad* objetivo);
    // The approach of a soldier that fights back an attacker it chose itself.
    void AproximarEnEscaramuza(CUnidad* objetivo);

    // --- target choice ---
    // The nearest attacker the soldier may turn on (rangedOnlyInMelee: a shooter counts only
    // while it fights hand to hand); attackers that do not qualify leave the list.
    CUnidad* ElegirAtacanteCercano(bool soloDistanciaEnCombate);
    // A gone or dead target is replaced by the first soldier of the troop target that the shots
    // already on their way would not kill; null when none.
    void ElegirPorDanyoPrevisto(CEnte** objetivo);
    // Whether the attacker may join the soldiers that attack this behaviour's soldier.
    bool HayHuecoParaAtacar(const CUnidad* atacante);
    bool HayHuecoParaAtacar(const CTropa* atacante);
    // The soldier attacks at range and is not locked in a stroke at close quarters.
    bool EsTiradorLibre() const;

    // --- strikes and shots ---
    // The step of the ranged soldier types against the target.
    void CombatirADistancia(CEnte* objetivo);
    // Turns on the last attacker when it stands within the troop weapon's minimum range.
    bool VolverseContraAtacante();
    // The close fight of a ranged soldier, and its shot; true tells to stop fighting the target.
    bool AproximarYGolpear(CEnte* objetivo);
    bool DispararObjetivo(CEnte* objetivo);
    // The shot in preparation towards the target (arma null: the soldier's weapon choice).
    void PrepararProyectil(const CEnte* objetivo, const TDefArma* arma);
    // The shot leaves for the target and belongs to the world from then on.
    void LanzarProyectil(const CEnte* objetivo);
    // Throws into the carrier behind the target, at the weapon's rhythm.
    void AtacarContenedor(const CEnte* objetivo, const TDefArma& arma);
    // The troop pays the held ability's mana cost.
    void GastarManaHabilidad();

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
    bool ArdeDelTodo() const { return fuego > kFuegoUnidadMaximo - 1; }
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
    void PonerUltimoAtacante(int32_t id) { ultimoAtacante = id; }
    int32_t DarEstadoAproximacion() const { return estadoAproximacion; }
    // The jostle and the skirmish approach start over, as for a new fight.
    void ReiniciarEscaramuza() { estadoEscaramuza = estadoAproximacion = 0; }
    int32_t DarCuentaLanzamiento() const { return cuentaLanzamiento; }
    void PonerCuentaLanzamiento(int32_t cuenta) { cuentaLanzamiento = cuenta; }
    CProyectil* DarProyectil() const { return proyectil; }
    // The ability whose weapon the current strike uses (null none).
    const TDefHabilidad* DarHabilidad() const { return habilidad; }
    void PonerHabilidad(const TDefHabilidad* nueva) { habilidad = nueva; }

protected:
    // --- what the behaviours by soldier type share (ComportamientoUnidadTipos.cpp) ---
    // Ticks to the next weapon draw or sheathe check.
    int32_t DarCuentaReposo() const { return cuentaReposo; }
    void PonerCuentaReposo(int32_t cuenta) { cuentaReposo = cuenta; }
    // The standard combat step in front of the upkeep: the idle countdown (conReposo), the blow
    // of the striking pose, and the fight by the formation's mobility.
    void CombatirEstandar(bool conReposo);
    // Whether the soldier should draw or sheathe its weapon now.
    bool DebeDesenfundar() const;
    bool DebeEnfundar() const;
    // A per-type record: a block round the parent's record (padre, null: this base's) and the
    // class's own int32 (propio, null none).
    using TSerializarPadre = int (*)(CComportamientoUnidad* comportamiento, CArchivo* archivo,
                                     CContextoSerializacion* contexto);
    [[nodiscard]] int SerializarBloqueTipo(CArchivo* archivo, CContextoSerializacion* contexto,
                                           TSerializarPadre padre, int32_t* propio);
    // The ranged types' step: the troop behaviour's target troop (null when it targets none);
    // a target soldier attacking a carrier of the structure the troop targets gives way to that
    // structure; a lost soldier target (neither a structure nor a cell, missing or dead).
    CTropa* DarTropaRival() const;
    void TomarEstructuraAtacada();
    bool SinBlancoUnidad(const CEnte* ente) const;
    // A new opponent for a ranged soldier: an attacker fighting hand to hand, the troop
    // behaviour's choice (conTropa, with its search value), then any attacker; it becomes the
    // target. Null when none.
    CUnidad* BuscarBlancoDistancia(const CTropa* rival, bool conTropa, int32_t valor);
    // The search value of the ranged types: 0 in a mobile formation, 1 otherwise.
    int32_t ValorBusquedaDistancia() const;
    // Whether the entity can be shot at: a visible structure standing as known, a living
    // visible soldier, or (conCasilla) a grass cell standing as known.
    bool BlancoUsable(const CEnte* ente, bool conCasilla) const;
    // The striking pose's blow lands on the current target (not on a soldier of a troop that
    // dissolves on contact): at once by its kind (directo), else through ResolverGolpe.
    void GolpearEnPose(bool directo);
    bool DisparaMinimo() const;
    // The shot in preparation may be left lying in the scenery: one draw.
    void MarcarPermanencia(const CEnte* objetivo);

    // Steps of the upkeep.
    void DepurarAtacantes();
    void ActualizarEscaramuza();
    void DecidirEscaramuza();
    void PasoEscaramuza();
    void ForcejearRed();
    // The target soldier no longer has this one as attacker, nor its troop this contact.
    void AvisarFinAtaque();
    void AnotarContactoEn(CTropa* suTropa) const;
    // The soldier's troop and its attack behaviour; null when either is missing.
    CTropa* DarTropa() const;
    CComportamientoTropa* DarComportamientoTropa() const;
    CUnidad* BuscarUnidad(int32_t id) const;
    bool ModoSinDanyo() const;
    void LiberarProyectil();
    void PonerReposoCuerpo();
    void PonerFlag(uint32_t flag, bool valor) { flags = valor ? flags | flag : flags & ~flag; }

    // --- services of the soldier and its troop the blows and the reach read ---
    // The weapon the soldier fights its current target with.
    void ElegirArma(TDefArma* arma) const;
    // The entity whose carrier stands behind what the soldier deals with; null when none.
    static const CEnte* DarContenedorObjetivo(const CUnidad* soldado);
    // The soldier's troop runs a thrown-attack ability / has an active ability with the flag.
    bool AtaqueArrojadizo() const;
    bool TropaConHabilidad(uint32_t flag) const;
    // The troop's active abilities of that flag end.
    void TerminarHabilidadesConFlag(uint32_t flag);
    // The ability of that interned name is active on the troop / the troop may use it now.
    bool HabilidadActiva(const char* nombre) const;
    bool PuedeUsarHabilidad(const char* nombre) const;
    // The troop pays the mana of its active modifier abilities for a shot.
    void PagarModificadores();
    // The mana an ability's value block of that origin is reckoned on.
    float BaseMana(int32_t origen) const;
    // The soldier's place in its formation (its own point without one) and the wall section
    // the way back to it runs on.
    TVector2D DarPuesto() const;
    int32_t RutaPuesto() const;
    // Squared distance on the map plane from the soldier to a point.
    float Distancia2(const TVector2D& punto) const;
    // The soldier's movement is not idle / its order controller runs an action.
    bool SeMueve() const;
    bool ConAccion() const;
    // Ends the soldier's action and stops its movement.
    void TerminarMovimiento();
    // The soldier faces the point, or takes the heading (with the turned mark).
    void Encarar(const TVector2D& punto);
    void Orientar(float angulo);
    // A body step that gets a crouching or loaded soldier ready to walk; false when none was
    // needed.
    bool Incorporarse();
    // The soldier's player, and what it knows and sees of an entity.
    int32_t DarJugador() const;
    bool VeEnte(const CEnte* ente) const;
    bool ConocidaEnPie(const CEnte* ente) const;
    // The hit points of a soldier, or of a structure or a grass cell as the soldier's player
    // knows them.
    int32_t VidaConocida(const CEnte* ente) const;
    CEnte* BuscarEnte(int32_t id) const;
    // The damage of the weapon against the entity's defence (multiplier 0: none), and its fire.
    static int32_t DanyoContra(const TDefArma& arma, const CEnte* objetivo, float multiplicador,
                               int32_t* fuego);

    // --- steps of the approach and the target choice ---
    // The approach to a structure's or a cell's point.
    void AproximarAPunto(const TVector2D& punto, int32_t idMuralla, const TDefArma& arma);
    // The skirmish's side step; whether it was taken.
    bool PasoLateral(const CUnidad* objetivo);
    bool HayHuecoPara(bool tirador);
    CUnidad* AtacanteEfectivo(CUnidad* atacante) const;
    bool AtacanteValido(CUnidad* atacante, const TDefArma& arma, float alcance2,
                        bool soloDistanciaEnCombate);
    int32_t DanyoPrevisto(const CUnidad* candidata) const;

    // --- steps of the combat and the shots ---
    void ElegirNuevoObjetivo();
    void CombatirUnidad(CUnidad* objetivo, const TDefArma& arma);
    bool FueraDeCorrea(const CUnidad* objetivo, const TDefArma& arma) const;
    void LanzarHabilidad(CUnidad* objetivo, const TDefArma& arma);
    void CombatirEstructura(CEstructura* estructura, const TDefArma& arma);
    void RevisarObjetivoRigido(const TDefArma& arma, CUnidad** candidata, CEstructura** estructura,
                               float* distancia2);
    CUnidad* BuscarRivalRigido(const CTropa* rival, float* distancia2);
    void GolpearRigido(CUnidad* candidata, const TDefArma& arma, float distancia2);
    void AproximarYVolver(CUnidad* objetivo, const TDefArma& arma);
    void Apuntar(const CEnte* objetivo);
    void ContactoMortal(CUnidad* objetivo);
    void Envenenar(const CEnte* objetivo);
    bool IniciarProyectil(const CEnte* objetivo, const TDefArma& arma, uint32_t opciones,
                          float* orientacion);

private:
    // A machine below half its hit points has its troop's carrier let the passengers out,
    // unless the carrier is already closed.
    void SoltarPasajerosSiCae();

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
