#pragma once
// The soldier: one entity of a troop that stands in a place of its formation, walks, fights and
// dies. It owns its order controller, movement, body and behaviour (a critter also a brain), and
// keeps the cell it stands in registered in the logic map's sectors.
//
// Its life: hit points, death and removal, regeneration, the timed effects abilities and
// projectiles leave on it, damage over time, the auras of centurions and medics, centurion
// experience, an explorer's familiar and what the local player sees of it.
#include <cstdint>

#include "base/Lista.h"
#include "base/VectorDinamico.h"
#include "world/Ente.h"

class CCerebro;
class CComportamientoUnidad;
class CControlUnidad;
class CCuerpoUnidad;
class CMapaVisibilidad;
class IInterfazJuego;
class CMovimiento;
class CMovimientoUnidad;
class CMovimientoVolador;
class CTropa;
struct TCasilla;
struct TDefArma;
struct TDefHabilidad;
struct TDefUnidad;
struct TOrdenTropa;

// Soldier flags.
enum : uint32_t {
    FLAG_UNIDAD_CON_ACCION = 0x1,           // counted in its troop's soldiers with an action
    FLAG_UNIDAD_EN_PUESTO = 0x2,            // stands at its formation place
    FLAG_UNIDAD_MUERTE_TERMINADA = 0x4,     // a dying soldier whose death has played out
    FLAG_UNIDAD_PUESTO_TIPADO = 0x8,        // holds a place that names its unit type
    FLAG_UNIDAD_CONSTRUYENDO = 0x10,        // at building work
    FLAG_UNIDAD_MUERTA = 0x20,              // behaviour paused: the world's sweep sets it on
                                            // soldiers that died this tick
    FLAG_UNIDAD_MARCA_APLICADA = 0x40,      // the civilization mark was applied at least once
    FLAG_UNIDAD_MARCA_VISIBLE = 0x80,       // the civilization mark is shown
    FLAG_UNIDAD_AGACHADA = 0x40,            // crouched (shares its bit with the mark applied)
    FLAG_UNIDAD_ARMA_LISTA = 0x100,         // weapon drawn, for types that draw it
    FLAG_UNIDAD_LLEVA_ESCALA = 0x200,       // carries a ladder
    FLAG_UNIDAD_OCULTA = FLAG_UNIDAD_MARCA_VISIBLE,  // hidden in ambush (the mark shown)
    FLAG_UNIDAD_SIN_CADAVER = 0x10000,      // leaves no corpse
    FLAG_UNIDAD_OCULTA_LOCAL = 0x1000,      // never shown to the local player
    FLAG_UNIDAD_VISIBILIDAD = 0x2000,       // takes part in visibility
    FLAG_UNIDAD_CON_FAMILIAR = 0x4000,      // holds a familiar record
    FLAG_UNIDAD_VISIBLE_TODOS = 0x20000,    // visible to everybody
};

// Display bits of marcasVista.
enum : uint32_t {
    MARCA_VISTA_SEGUIDA = 0x1,   // the interface's panels follow this soldier
    MARCA_VISTA_MOVIDA = 0x2,    // its position changed
    MARCA_VISTA_MOSTRADA = 0x4,  // shown to the local player
};

// Kinds of formation place (DarTipoPosicionFormacion): the troop's movement and behaviours read
// them to know which soldiers stand on the front, the back and the flanks.
enum TTipoPosicionFormacion : int32_t {
    POSICION_FRENTE = 0,
    POSICION_DETRAS = 1,
    POSICION_FLANCO_IZQUIERDO = 2,
    POSICION_FLANCO_DERECHO = 3,
    POSICION_INTERIOR = 4,
    POSICION_NINGUNA = 5,
};

// Order kinds of the soldier-level order records (the action type they ask for is in the
// record too).
enum : int32_t {
    OU_GIRAR = 1,
    OU_MOVER = 2,
    OU_IR_A = 3,
    OU_MOVER_GIRANDO = 4,
    OU_IR_MIRANDO = 5,
    OU_INDICADOR = 11,
    OU_REPARAR = 14,
    OU_POSTURA = 20,
};

// Action types the soldier-level orders ask for.
constexpr int32_t kAccionSoldadoArma = 1;
constexpr int32_t kAccionSoldadoGirar = 2;
constexpr int32_t kAccionSoldadoIrA = 3;
constexpr int32_t kAccionSoldadoMover = 4;
constexpr int32_t kAccionSoldadoMoverGirando = 5;
constexpr int32_t kAccionSoldadoIrMirando = 6;
constexpr int32_t kAccionSoldadoPlantar = 7;
constexpr int32_t kAccionSoldadoPostura = 8;
constexpr int32_t kAccionSoldadoIndicador = 13;
constexpr int32_t kAccionSoldadoReparar = 18;

// The type of a soldier's formation place, from its row and place, its index among the soldiers
// sharing the place, its troop's row count and the places of its row.
int32_t TipoPosicionFormacion(int32_t fila, int32_t columna, int32_t indicePuesto,
                              int32_t numFilas, int32_t puestosFila);

// Kinds of familiar an explorer carries.
enum : int32_t { FAMILIAR_HALCON = 0, FAMILIAR_LOBO = 1 };

// The familiar an explorer carries: the familiar soldier once released (-1 before), its kind
// and, for a falcon, the body the explorer carries (owned; null for a wolf).
struct TRegistroFamiliar {
    int32_t id = -1;
    int32_t tipo = FAMILIAR_HALCON;
    CCuerpoUnidad* objeto = nullptr;
};

// Bit 0 of an effect's flags: it never runs out.
constexpr int32_t kEfectoPermanente = 0x1;

// One ability's timed effect on the soldier.
struct TEfectoHabilidad {
    int32_t flags = 0;
    int32_t ticks = 0;  // ticks left
    const TDefHabilidad* habilidad = nullptr;
};

// Kinds of damage over time; burning counts for the troop's burning soldiers.
enum : int32_t { DANYO_PERIODICO_FUEGO = 0, DANYO_PERIODICO_VENENO = 1 };

// Damage over time: its kind, the ticks left and the share of the maximum hit points lost every
// period.
struct TDanyoPeriodico {
    int32_t tipo = DANYO_PERIODICO_FUEGO;
    int32_t ticks = 0;
    float fraccion = 0.0f;
};

// A poisoning as projectiles hand it over: ticks elapsed, its duration and its damage share.
struct TRegistroVeneno {
    int32_t transcurrido = 0;
    int32_t duracion = 0;
    float factor = 0.0f;
};

// Ticks between two regeneration steps and two aura rebuilds.
constexpr uint8_t kPeriodoRegeneracion = 15;
constexpr uint8_t kPeriodoAura = 75;
// Damage over time strikes on the ticks left that are multiples of this.
constexpr int32_t kPeriodoDanyoPeriodico = 15;

// What the civilizations' visibility maps showed of a soldier's cell at its last reading, with
// what that reading depended on: while none of it changes the maps are not read again.
struct TLecturaVista {
    uint64_t generacion = 0;  // CMapaVisibilidad::DarGeneracion() at the reading; 0: none yet
    const CCivilizacion* propia = nullptr;
    const CMapaVisibilidad* mapaLocal = nullptr;
    int32_t x = -1;
    int32_t z = -1;
    bool marcada = false;
    // The player bits of the civilizations that see the cell, and whether one of them sees
    // through the local map.
    uint16_t mascara = 0;
    bool vistaLocal = false;
};

// What a soldier's visibility reads of its troop: the same for all of its soldiers in one pass,
// so the troop reads it once for them.
struct TVistaTropa {
    const CCivilizacion* propia = nullptr;
    // Its civilization's soldiers are shown to everybody.
    bool revelada = false;
    // The troop flag that shows its soldiers whatever the maps say.
    bool marcada = false;
    // Transforming, or hidden in a forest from another player: none of its soldiers is shown.
    bool oculta = false;
};

// The troop's part of its soldiers' visibility; all false without troop.
TVistaTropa LeerVistaTropa(const CTropa* tropa);

class CUnidad : public CEnte {
public:
    CUnidad() = default;
    ~CUnidad() override;

    // --- entity operations ---
    // The unit definition (null without one).
    const void* DarDefinicion() const override { return definicion; }
    // The definition's *BASE name, "UNIDAD" without definition.
    const char* DarNombreTipo() const override;
    // The troop's bonus values (the ability effects add theirs with the soldier's life work).
    void DarExtension(TExtensionEnte* extension) const override;
    void DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const override;
    CCivilizacion* DarCivilizacion() const override;
    // Its troop's answer; false without troop.
    bool PuedeIrA(const TVector2D& punto, int flag, int idMuralla) const override;
    int DarCodigoClase() const override { return kCodigoClaseUnidad; }
    // Body and behaviour get the frame step while the soldier is shown or its body is visible.
    void ActualizarInterpolado(float a, float b) override;
    // Inside the map on a closed-forest cell.
    bool EstaEnBosque() const override;
    // The soldier's saved block; loading clears its interface marker and screen box.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;

    // --- life cycle ---
    // The entity and the fields reset, with no definition and nothing registered: the start of
    // every soldier, and all a stand-alone test soldier needs. 0, or the entity's error; 1 when
    // the world's entity table had no id for it.
    virtual int Init(CMundo* mundo);
    // A soldier of the type at the point, facing the heading, on the world's logic map: its
    // definition and sub-objects, hit points, its cell in the map's sectors, its interface
    // registration. 0, or 1 for an unknown type, or the error of a sub-object; the caller frees
    // the soldier on failure.
    virtual int Init(const char* tipo, const TVector3& punto, float angulo, CMundo* mundo);
    // Leaves the map's sectors, destroys its sub-objects and frees the entity. Only once.
    virtual void End();
    // Its id is registered with the in-game interface, which gives its minimap marker.
    virtual void RegistrarEnInterfaz();
    // The interface forgets the soldier and its marker.
    virtual void OlvidarEnInterfaz();
    // Body, behaviour, sound emitter and, unless it flies, movement for the definition. 0 or
    // the failing sub-object's error.
    virtual int CrearSubobjetos();
    // A new soldier emitter in place of any other. 0, or 1 when out of memory.
    int CrearEmisorUnidad();
    // The soldier's id in the sector of its cell, taken out, or moved between two cells.
    virtual void RegistrarEnMapa();
    virtual void QuitarDeMapa();
    virtual void MoverEnMapa(const TCasilla& antes, const TCasilla& despues);

    // The definition of that type name and the sub-objects for it; 1 when there is none.
    int PonerTipo(const char* tipo);
    // Turns the soldier into another unit type (a troop's transformation).
    int CambiarDefinicion(const TDefUnidad* nueva);

    // The body's debug drawing, for its troop's debug view.
    void DibujarCuerpo(IRenderContext* contexto) const;

    // --- steps ---
    // One logic step while it lives.
    virtual void Actualizar();
    // The reduced step while its death plays: movement, body, and what the local player sees.
    virtual void ActualizarMoribundo();
    // The troop's display step: behaviour (unless paused) and body.
    void ActualizarPresentacion();
    // How the local player sees it now, against the local civilization's map (null: none).
    virtual void ActualizarVisibilidad(const CMapaVisibilidad* mapaLocal, bool verTodo,
                                       bool verOcultas);
    // The same with its troop's part already read.
    void ActualizarVisibilidad(const TVistaTropa& vista, const CMapaVisibilidad* mapaLocal,
                               bool verTodo, bool verOcultas);

    // --- placement ---
    // Stands at the point: the map's sectors, its obstacle, the forest mark, and the height of a
    // structure, carrier, route or the ground under it.
    void PonerPosicion(const TVector3& punto);
    // Stands at (x, z) with the height found for it.
    void Colocar(float x, float z);
    // The structure the soldier is bound to (-1 none); its troop counts bound soldiers.
    void PonerEstructura(int32_t id);
    // Starts or ends building work.
    void PonerConstruyendo(bool construyendo);
    // The kind of its formation place (TTipoPosicionFormacion).
    int32_t DarTipoPosicionFormacion() const;
    // On a bridge's deck, away from its ends: true with the bridge's id, else false with -1.
    bool EstaSobrePuente(int32_t* id) const;
    // Where a familiar sits on it, and the centre of its surround, turned with its heading.
    TVector3 DarPosicionFamiliar() const;
    TVector2D DarCentroRodeo() const;
    // On a wall walkway.
    bool EstaEnMuralla() const;
    // Whether its row's route (its troop's without a row) starts with a turn; *girando tells
    // whether the turn covers a noticeable angle, *derecha whether it turns clockwise (its
    // heading falls). Either output may be null. The bodies pick their turning walk by it.
    bool DarGiroFila(bool* girando, bool* derecha) const;
    // The point moved out of the soldier's map obstacle grown by the margin, as that obstacle
    // pushes it out (CObstaculo::Expulsar): false, the point copied, without an obstacle or when
    // the point lies outside it.
    using CEnte::IntersectaRayo;
    bool IntersectaRayo(const TVector2D& punto, TVector2D* salida, float margen) const;

    // --- orders ---
    // Each fills a soldier-level record and hands it to the order controller; its result.
    int OrdenGirar(float angulo);
    int OrdenMover(const TVector2D& punto, int32_t valor);
    int OrdenIrA(const TVector2D& punto, float angulo, int32_t valor);
    int OrdenMoverGirando(const TVector2D& punto, int32_t valor);
    int OrdenIrMirando(const TVector2D& punto, float angulo, int32_t valor);
    int OrdenIndicador(uint8_t valor);
    int OrdenReparar(int32_t id);
    int OrdenPostura(uint8_t valor);
    // An order of the kind and action type that no operation above gives (the troop's placement
    // step draws weapons and plants soldiers through it).
    int Ordenar(int32_t codigo, int32_t tipoAccion, const TVector2D& punto, int32_t valor,
                float extra, uint8_t bandera);
    // Stops its action and movement.
    void Parar();
    bool EstaReparando() const;
    // Its action works on an entity (a repair): such a soldier may step where its troop may not.
    bool TieneAccionSobreEntidad() const { return EstaReparando(); }

    // --- definition ---
    const char* DarNombreRaza() const;
    int32_t DarTipoEspecial() const;
    bool EsCenturion() const;
    bool EsMedico() const;
    bool EsMaquina() const;
    // A centurion, medic or machine.
    bool EsEspecial() const;
    // Its definition makes it an obstacle that movement steers around.
    bool EsEsquivable() const;
    bool EsVoladora() const;
    bool EsMarina() const;
    bool AtacaADistancia() const;

    // --- life (UnidadVida.cpp) ---
    // Hit points of 0 or more; the troop's total follows. At 0 the soldier is queued for the
    // world's sweep and its death starts. A dead soldier never changes.
    void PonerVida(int32_t nueva);
    // The hit points a new soldier starts with (its type's), set before it joins a troop: no
    // total follows and no death starts.
    void PonerVidaInicial(int32_t inicial) { vida = inicial; }
    // The hit points fall by the amount (never below 0).
    void RecibirDanyo(int32_t cantidad);
    // Its death plays: the fall or the plain death, the cue, the body's death timer, the action
    // dropped, a carried familiar dies too; it leaves the map's sectors.
    void IniciarMuerte();
    // Leaves its troop and the entity table to play its death (the world's dead-soldier pass);
    // the caller keeps it.
    void Retirar();
    // A dying soldier loaded back leaves the table again: its saved id re-registered it.
    using CEnte::SalirDeTabla;
    // The weapon against the behaviour's current target, with the troop's damage bonuses; the
    // reach of that weapon.
    void ElegirArma(TDefArma* salida) const;
    float DarRangoMax() const;
    // The definition's hit points, and mana; a centurion's grow with its level.
    int32_t DarVidaMaxima() const;
    int32_t DarManaMaximo() const;
    bool EstaHerida() const;
    // Every 15th tick a living wounded soldier regains its definition's *REGENERACION.
    void Regenerar();
    // A centurion healed when its experience passes its next threshold.
    void PonerExperiencia(int32_t nueva);
    // The centurions within 15.0 whose area reaches the soldier gain the experience, up to the
    // race's last threshold.
    void RepartirExperiencia(int32_t cantidad);
    // The centurion level of its experience for its race (0 without).
    int32_t DarNivelCenturion() const;

    // --- effects and damage over time (UnidadVida.cpp) ---
    void AnyadirEfecto(const TDefHabilidad* habilidad, int32_t flagsEfecto);
    // The name projectiles use for a paralysing hit.
    void AnyadirEfectoHabilidad(const TDefHabilidad* habilidad, int32_t flagsEfecto) {
        AnyadirEfecto(habilidad, flagsEfecto);
    }
    // Adds the ticks to the first effect of the ability.
    void ProlongarEfecto(const TDefHabilidad* habilidad, int32_t ticks);
    // No effect has ticks left.
    bool EfectosAcabados() const;
    bool TieneEfecto(const TDefHabilidad* habilidad) const;
    // Some effect's ability paralyses.
    bool EstaParalizada() const;
    void QuitarEfectosParalizantes();
    // Every effect and the damage over time go.
    void QuitarEfectos();
    // The effects count down; those run out that the troop lets go are removed.
    void ActualizarEfectos();
    int32_t DarNumEfectos() const { return efectos.DarNumElementos(); }
    const TEfectoHabilidad* DarEfecto(int32_t indice) const { return efectos[indice]; }
    // The record replaces any other; a new burning counts in the troop.
    void PonerDanyoPeriodico(const TDanyoPeriodico& registro);
    // A poisoning, as damage over time of its kind.
    void PonerVeneno(const TRegistroVeneno& veneno);
    // Drops the record when it is of that kind.
    void QuitarDanyoPeriodico(int32_t tipo);
    bool EstaQuemandose() const;
    bool EstaEnvenenada() const;
    // The damage of one period: the maximum hit points times the share; 0 without a record.
    int32_t DarDanyoPeriodico() const;
    const TDanyoPeriodico* DarRegistroDanyoPeriodico() const { return danyoPeriodico; }
    // One tick of damage over time.
    void ActualizarDanyoPeriodico();

    // --- auras (UnidadVida.cpp) ---
    // The allied troops within the centurion's or medic's area, rebuilt.
    void CalcularTropasEnAura();
    // A centurion binds the troops of its aura, a medic has them regenerate from it.
    void AplicarAura();
    // Each troop of the aura gains the "AURA_MANA" mana.
    void AplicarAuraMana();
    bool TropaEnAura(int32_t idTropa) const;

    // --- familiar (UnidadFamiliar.cpp) ---
    // An explorer's familiar of its definition's *TIPO_FAMILIAR: a carried falcon, or a wolf
    // troop at its heel. 0, or the error of the familiar's start.
    int CrearFamiliar();
    // An explorer's wolf not made yet (its soldier was not in a troop of a side then) is made at
    // its heel now that it is. 0, or 1 when the wolf's troop cannot be made.
    int TraerLobo();
    // The familiar goes out (made now when it was carried); null without one.
    CUnidad* SoltarFamiliar();
    // A familiar soldier ends: its master carries it again.
    void SoltarAmo();
    // The familiar returns to its master.
    void RegresarFamiliar();
    // Calls the soldier's familiar back to it.
    void LlamarFamiliar() { RegresarFamiliar(); }
    // The master is more than 0.5 away.
    bool FamiliarLejos() const;
    // The familiar record, null without; giving one sets flag 0x4000 (false when out of memory).
    const TRegistroFamiliar* DarRegistroFamiliar() const { return familiar; }
    [[nodiscard]] bool PonerRegistroFamiliar(int32_t id, int32_t tipo);
    // The definition of its familiar: "HALCON" for a falcon, "LOBO_SCOUT" for a wolf; null
    // without a record.
    const TDefUnidad* DarTipoFamiliar() const;

    // --- what the local player sees (UnidadVida.cpp) ---
    // Whether its civilization's or the local player's sight takes it in.
    void CambiarVisibilidadCivilizacion(bool ve, int32_t idCivilizacion,
                                        const CMapaVisibilidad* mapaLocal);
    bool EsMostrable() const;
    bool EsMostrable(const TVistaTropa& vista) const;
    void PonerVisible(bool visible);

    // Outside [0, width] x [0, height] of the map (no map: outside).
    bool FueraDelMapa() const;
    // The screen box {x, y, width, height} of its body through the view, at least 10 wide and
    // high, kept as its screen box; false when a point of it does not project.
    bool DarCajaPantalla(IRenderContext* contexto, int32_t caja[4]);
    // The civilization mark on its body.
    void PonerMarcaCivilizacion(bool puesta);
    // The forest mark for its current cell again.
    void ActualizarMarcaBosque();

    // --- fields ---
    int32_t DarCasillaX() const { return celdaX; }
    int32_t DarCasillaY() const { return celdaZ; }
    void PonerCasillaActual(int32_t x, int32_t z) {
        celdaX = x;
        celdaZ = z;
    }
    CTropa* DarTropa() const { return tropa; }
    void PonerTropa(CTropa* nueva) { tropa = nueva; }
    const TDefUnidad* DarDefUnidad() const { return definicion; }
    void PonerDefUnidad(const TDefUnidad* nueva) { definicion = nueva; }
    int32_t DarVida() const { return vida; }
    uint32_t DarFlags() const { return flags; }
    void PonerFlags(uint32_t nuevos) { flags = nuevos; }
    uint32_t DarMarcasVista() const { return marcasVista; }
    void PonerMarcasVista(uint32_t nuevas) { marcasVista = nuevas; }
    int32_t DarIdObstaculo() const { return idObstaculo; }
    void PonerIdObstaculo(int32_t id) { idObstaculo = id; }
    int32_t DarIdEstructura() const { return idEstructura; }
    int32_t DarIdTropaObjetivo() const { return idTropaObjetivo; }
    void PonerIdTropaObjetivo(int32_t id) { idTropaObjetivo = id; }
    int32_t DarIdEstructuraObjetivo() const { return idEstructuraObjetivo; }
    void PonerIdEstructuraObjetivo(int32_t id) { idEstructuraObjetivo = id; }
    int16_t DarFila() const { return fila; }
    int16_t DarColumna() const { return columna; }
    void PonerPuesto(int16_t nuevaFila, int16_t nuevaColumna) {
        fila = nuevaFila;
        columna = nuevaColumna;
    }
    int16_t DarIndicePuesto() const { return indicePuesto; }
    void PonerIndicePuesto(int16_t indice) { indicePuesto = indice; }
    int16_t DarPosicionDotacion() const { return posicionDotacion; }
    void PonerPosicionDotacion(int16_t valor) { posicionDotacion = valor; }
    int16_t DarEsperaSalida() const { return esperaSalida; }
    void PonerEsperaSalida(int16_t espera) { esperaSalida = espera; }
    int16_t DarNumReparadores() const { return numReparadores; }
    void PonerNumReparadores(int16_t numero) { numReparadores = numero; }
    // The soldier it follows as a familiar, -1 none.
    int32_t DarIdAmo() const { return idAmo; }
    void PonerIdAmo(int32_t id) { idAmo = id; }
    int32_t DarExperiencia() const { return experiencia; }
    const int32_t* DarCajaPantallaGuardada() const { return cajaPantalla; }
    void* DarMarcadorInterfaz() const { return marcadorInterfaz; }
    void PonerMarcadorInterfaz(void* marcador) { marcadorInterfaz = marcador; }
    uint8_t DarContadorRegeneracion() const { return contadorRegeneracion; }
    uint8_t DarContadorAura() const { return contadorAura; }
    const uint8_t* DarDibujarModelo() const { return &dibujarModelo; }
    CCuerpoUnidad* DarCuerpo() const { return cuerpo; }
    CComportamientoUnidad* DarComportamiento() const { return comportamiento; }
    // The walking movement; null for a flyer.
    CMovimientoUnidad* DarMovimiento() const;
    // The flying movement; null for a walker.
    CMovimientoVolador* DarMovimientoVolador() const;
    // Whichever movement it has.
    CMovimiento* DarMovimientoBase() const { return movimiento; }
    // The soldier owns the new movement or body from then on; the old one is freed.
    void PonerMovimiento(CMovimiento* nuevo);
    void PonerCuerpo(CCuerpoUnidad* nuevo);
    CCerebro* DarCerebro() const { return cerebro; }
    CControlUnidad* DarControl() const { return control; }
    CLista<int32_t>& DarTropasEnAura() { return tropasEnAura; }

protected:
    // The brain of a loaded soldier by its saved type; soldiers have none, critters extend it.
    virtual CCerebro* CrearCerebroCarga(int32_t tipo);
    // The soldier owns the new brain from then on; the old one is ended and freed.
    void PonerCerebro(CCerebro* nuevo);
    // The sector lists a soldier's id lives in: units (critters: critters).
    virtual void AnyadirASector(const TCasilla& casilla);
    virtual void QuitarDeSector(const TCasilla& casilla);
    virtual void MoverDeSector(const TCasilla& antes, const TCasilla& despues);

private:
    // The in-game interface of the world's game mode; null headless.
    IInterfazJuego* DarInterfaz() const;
    // Sets the fields as Init's second step leaves them.
    void ReiniciarCampos();
    void DestruirSubobjetos();
    // Movement, behaviour, brain and body: what a change of definition makes again.
    void DestruirPartes();
    // The troop's row count and the places of the soldier's row; false without them.
    bool DarDimensionesFila(int32_t* numFilas, int32_t* puestosFila) const;
    // Hands the record to the controller, marked as placing no group.
    int EjecutarOrden(TOrdenTropa orden);
    // The forest mark on its body: the civilization's on closed forest, else none.
    void AplicarMarcaBosque(uint8_t terreno);
    // The height the soldier stands at on the point (steps of the placement).
    float AlturaEn(const TVector3& punto, uint32_t palabra) const;
    bool AlturaEstructura(const TVector2D& punto, uint32_t palabra, float* altura) const;

    // The saved block's parts, in their order.
    int SerializarTropa(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarCampos(CArchivo* archivo);
    int SerializarSubobjetos(CArchivo* archivo, CContextoSerializacion* contexto);
    // Presence, factory number and block of the sound emitter; loading makes it by the number.
    void SerializarEmisor(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    int SerializarVida(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarEfectos(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarFamiliar(CArchivo* archivo, CContextoSerializacion* contexto);
    int SerializarDanyoPeriodico(CArchivo* archivo);

    // Steps of the life (UnidadVida.cpp).
    // The effect at the index goes (its paralysis counted out); the last takes its place.
    void QuitarEfectoEn(int32_t indice);
    void VaciarEfectos();
    // The damage-over-time record goes; a burning one leaves the troop's count.
    void LiberarDanyoPeriodico();
    // The death's fall: along its route or heading, or a turn by the angle.
    void CaerAlMorir(float angulo);
    // Steps of Retirar: the troop reacts to the soldier's loss, and a crewless machine passes to
    // the neutral side.
    void AvisarPerdidaATropa(CTropa* suTropa);
    void PerderMaquina(CTropa* suTropa);
    void TrasQuitarDeTropa(CTropa* suTropa);
    // Steps of ElegirArma (UnidadArmas.cpp): the weapon each way gives, or null.
    const TDefArma* ArmaContenedor(CEnte* objetivo) const;
    const TDefArma* ArmaHabilidad(CEnte* objetivo) const;
    const TDefArma* ArmaFormacion(CEnte* objetivo) const;
    bool MirarCivilizaciones(const TVistaTropa& vista, const CMapaVisibilidad* mapaLocal,
                             bool mostrada);
    // Reads the maps at the key's cell into lecturaVista.
    void LeerMapasVista(const TLecturaVista& clave);
    // The radius of its aura: a centurion's area, a medic's "RANGO_REGENERACION" range.
    float DarRadioAura() const;
    // The familiar record and its carried body go.
    void LiberarFamiliar();
    // Steps of the familiar's creation and release (UnidadFamiliar.cpp).
    int CrearHalcon();
    int CrearLobo();
    CUnidad* CrearSoldadoFamiliar();

    // What every step reads of every soldier comes first, so that a world of idle soldiers
    // touches few cache lines of each.
    uint32_t flags = 0;
    uint32_t marcasVista = 0;
    int32_t celdaX = 0;
    int32_t celdaZ = 0;
    uint8_t contadorRegeneracion = 0;
    uint8_t contadorAura = 0;
    uint8_t dibujarModelo = 1;
    CTropa* tropa = nullptr;
    CCuerpoUnidad* cuerpo = nullptr;
    CComportamientoUnidad* comportamiento = nullptr;
    CMovimiento* movimiento = nullptr;
    CCerebro* cerebro = nullptr;
    CControlUnidad* control = nullptr;
    const TDefUnidad* definicion = nullptr;
    // Derived from the maps, never saved.
    TLecturaVista lecturaVista;
    // The damage-over-time record, the effects and the familiar record are owned.
    TDanyoPeriodico* danyoPeriodico = nullptr;
    CVectorDinamico<TEfectoHabilidad*> efectos;
    int32_t idEstructura = -1;
    int32_t vida = 0;
    int32_t idTropaObjetivo = -1;
    int32_t idEstructuraObjetivo = -1;
    void* marcadorInterfaz = nullptr;
    int32_t idObstaculo = -1;
    int16_t fila = -1;
    int16_t columna = -1;
    int16_t indicePuesto = 5;
    int16_t posicionDotacion = -1;
    int16_t esperaSalida = 0;
    int16_t numReparadores = 0;
    int32_t idAmo = -1;
    int32_t cajaPantalla[4] = {};
    int32_t experiencia = 0;
    TRegistroFamiliar* familiar = nullptr;
    CLista<int32_t> tropasEnAura;
};
