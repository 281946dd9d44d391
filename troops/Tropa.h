#pragma once
// The troop: a group of soldiers of one troop type that stands, moves and fights in a formation.
// It is the entity of type 1 (save-game class 12) that a civilization owns and steps once per
// logic tick. It owns its soldiers and its sub-objects: the movement object, the debug body, the
// order controller, the brain, the attack behaviour, the sound emitter, the icons, the
// destination banners and, for an explorer type, its perception. Every order the player,
// the scripts and the AI give a troop reaches it through the operations below and ends in its
// order controller as a TOrdenTropa record.
//
// Built in two steps: construction leaves it empty, Init makes it of a type at a point and creates
// its sub-objects, End releases everything (the destructor runs it). The world creates troops
// through CMundo::CrearTropa, which also gives them their soldiers.
#include <cstdint>

#include "base/Lista.h"
#include "base/Vector2D.h"
#include "base/Vector3.h"
#include "base/VectorDinamico.h"
#include "troops/ControlTropa.h"
#include "world/Ente.h"

class CCerebroTropa;
class CComportamientoTropa;
class CDatosIAMision;
class CDefFormacion;
class CDepuracionTropa;
class CEstructura;
class CEstructuraEntrenamiento;
class CExploracionTropa;
class CFilaFormacion;
class CIconosTropa;
class ITerrenoVisual;
class CMapaVisibilidad;
class CMovimientoTropa;
class CMuralla;
class CObstaculo;
class COcupacion;
class COcupacionTorreAsalto;
class CPendonTropa;
class CPuerta;
class CPropiedadIA;
class CReceptorAccionTropa;
class CReceptorTropa;
class CPueblo;
class CRegistroGrupos;
class CProyectil;
class CSegmentoMuralla;
class CUnidad;
struct TDanyoNombrado;
struct TDefArma;
struct TDefEstructura;
struct TDefHabilidad;
struct TDefRaza;
struct TDefTipoTerreno;
struct TDefUnidad;
struct TEntradaZona;
struct TValorHabilidad;
struct TMarcaBandada;
struct TCasilla;

// Troop state bits (flags).
enum : uint32_t {
    FLAG_TROPA_ESPEJISMO = 0x2,
    FLAG_TROPA_MOVER_OCUPADA = 0x4,  // a busy troop may still take move orders
    FLAG_TROPA_CON_BAJAS = 0x8,      // its soldiers are being killed; the world finishes them
    FLAG_TROPA_CORRIENDO = 0x10,
    FLAG_TROPA_EN_FORMACION = 0x20,  // marching in formation
    FLAG_TROPA_FORMACION_ESTANDAR = 0x40,
    FLAG_TROPA_RECOLOCAR = 0x80,  // its soldiers are to be re-seated on their places
    FLAG_TROPA_REGRESANDO_BOSQUE = 0x100,  // leaving for the forest or the map's edge
    FLAG_TROPA_RECOLOCAR_QUIETA = 0x4000,  // ... marked while the controller was idle
    FLAG_TROPA_VOLVIENDO_AMO = 0x800,  // a familiar returning to its master
    FLAG_TROPA_ENTRANDO = 0x400,  // entering a structure, with FLAG_TROPA_ENTRANDO_ESTRUCTURA
    FLAG_TROPA_FUERA_DE_GRUPO = 0x1000,  // takes no part in group moves
    FLAG_TROPA_EN_MINIMAPA = 0x8000,  // shown on the minimap by a script
    FLAG_TROPA_REVELADA = 0x20000,  // shown to the local player by a script
    FLAG_TROPA_COLOR_MINIMAPA = 0x40000,  // drawn on the minimap in its own colour
    FLAG_TROPA_VINCULADA = 0x80000,    // bound to a centurion's area ability
    FLAG_TROPA_REGENERANDO = 0x100000,  // regenerates from a medic's range
    FLAG_TROPA_SIN_RESALTE = 0x200000,  // never highlighted by the pointer
    FLAG_TROPA_OCULTA_BOSQUE = 0x400000,        // hidden in a closed forest
    FLAG_TROPA_EXPLORANDO = 0x800000,  // an explorer type explores by itself
    FLAG_TROPA_INICIALIZADA = 0x1000000,
    FLAG_TROPA_ENTRANDO_ESTRUCTURA = 0x2000000,
    FLAG_TROPA_DESTRUYENDOSE = 0x4000000,
};

// An ability's effect on the troop: ticks left (0: no limit), the ability, the point it was given
// (FLAG_TIEMPO_VIDA) and a word kept through save and load.
struct TEfectoTropa {
    int32_t ticks = 0;
    const TDefHabilidad* habilidad = nullptr;
    float x = 0.0f;
    float z = 0.0f;
    int32_t extra = 0;

    // Its saved record: a step, the ticks, the ability by name, the point, the word and a step.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);
};

// Bits of marcas: the local player's view of the troop, which no simulation decision reads.
enum : uint32_t {
    kMarcaSeleccionada = 0x1,
    kMarcaEnVista = 0x2,
    kMarcaResaltadaTick = 0x4,
    kMarcaResaltePuntero = 0x18,
};

// Flags a troop has while Init runs.
constexpr uint32_t kFlagsTropaNueva = FLAG_TROPA_MOVER_OCUPADA | FLAG_TROPA_EN_FORMACION;

// Bits of bloqueos.
enum : uint32_t {
    BLOQUEO_MOVIMIENTO = 0x1,
    BLOQUEO_ENFRENTAMIENTO = 0x2,
};

// Option bits of a move (those of the order record).
enum : uint32_t {
    OPCION_CORRER = 0x1,
    OPCION_FORMACION_ESTANDAR = 0x2,
    OPCION_OFENSIVA = 0x4,
    OPCION_DEFENSIVA = 0x8,
    OPCION_SIN_ENFRENTAMIENTO = 0x10,
};

// Kinds of special soldiers asked of DarUnidadEspecial (as the unit definitions' *ESPECIAL).
enum : int32_t { UNIDAD_CENTURION = 0, UNIDAD_MEDICO = 1, UNIDAD_MAQUINA = 2 };

constexpr int kLongitudFormacionPendiente = 256;

// One troop type a lone centurion queued for training; the training structure it enters takes
// it over with the two values.
struct TEntradaColaTropa {
    const char* tipo = nullptr;  // the registry's own name of the type
    int32_t valor1 = -1;
    uint8_t valor2 = 0;
};
// Queue entries are addressed from outside from this number on, as training structures number
// their requests.
constexpr int32_t kBaseNumeroColaTropa = 8192;
constexpr int32_t kMaxEntradasColaTropa = 7;
// Draws DarUnidadAleatoria makes before it takes the first ordinary soldier.
constexpr int kIntentosUnidadAleatoria = 5;

class CTropa : public CEnte {
public:
    CTropa();
    // End, then free.
    ~CTropa() override;

    // --- creation and destruction ---
    // Makes the troop of the type (by name) at the point with the heading and creates its
    // sub-objects; 0, or the first failing sub-object's code. An unknown type tells the user
    // ("Tipo de tropa %s no encontrada") and fails with 1; so does a full entity table.
    [[nodiscard]] int Init(float orientacion, const char* nombreTipo, const TVector3& punto,
                           CMapaLogico* mapa, CMundo* mundo);
    // The entity part alone: a fresh id and the troop type code, no type and no sub-objects; what
    // a troop that a saved game fills, or a bare troop that only the map reads, starts from. 0.
    int Init(CMundo* mundo);
    // Releases everything; nothing when it was never initialised. Safe to call twice.
    void End();
    // The sub-objects, in order: movement, debug body, sound emitter, order controller, the
    // exploration controller of an explorer type; every list and array reset; icons and banners
    // constructed. 0 or the first error.
    [[nodiscard]] int CrearSubobjetos();
    // Starts the icons (with the troop id and the world) and the banners in the interface's
    // drawing table (none: headless). 1 when either is missing, else 0.
    int IniciarIconos();
    // The attack behaviour and the brain of the troop type, and its usable abilities.
    void CrearComportamiento();
    // The usable abilities: each of the type's that has a definition, in the type's order.
    void CrearHabilidades();
    // The carrier of a carrying type: an assault tower's occupancy; none for any other type.
    // 1 when out of memory, else 0.
    [[nodiscard]] int CrearOcupacion();

    // --- entity ---
    const void* DarDefinicion() const override { return tipo; }
    const char* DarNombreTipo() const override;
    CCivilizacion* DarCivilizacion() const override { return civilizacion; }
    int DarCodigoClase() const override { return kCodigoClaseTropa; }
    bool TieneObjetivo() const override {
        return idEstructuraObjetivo != -1 || idTropaObjetivo != -1;
    }
    // Bit `jugador` of the visibility mask; a troop hidden in a forest is seen, besides, only by
    // its owner and the owner's allies.
    bool EsVisiblePara(int jugador) const override;
    // The reference point lies on a closed-forest cell of the map.
    bool EstaEnBosque() const override;
    // Its carrier's answer while it has a target carrier; else the reference point and the wall
    // section it stands on (-1 flying or on the ground).
    void DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const override;
    // Whether an order may send it to the point: it accepts orders, may move (or, with option
    // 0x2, may take its standard formation) and the controller finds the point reachable.
    bool PuedeIrA(const TVector2D& punto, int opciones, int idMuralla) const override;

    // --- per tick ---
    // The troop's step: its emitter, each soldier, its movement, controller, brain and debug
    // body, then the perception it refreshes every tick.
    virtual void Actualizar();
    // How every side sees its soldiers now, against the local civilization's map (null: none):
    // its base mask is its own player's bit, each soldier works its visibility out, and a troop
    // engaged with a troop of another player is seen by that player.
    virtual void ActualizarVisibilidad(const CMapaVisibilidad* mapaLocal, bool verTodo,
                                       bool verOcultas);
    // The soldiers the local player was shown, counted by the soldiers' visibility step since
    // the count was last reset.
    int32_t DarUnidadesMostradas() const { return unidadesMostradas; }
    void SumarUnidadMostrada() { unidadesMostradas++; }
    void ReiniciarUnidadesMostradas() { unidadesMostradas = 0; }
    // The attack behaviour's step, then each soldier's display step (only its body's in a
    // mirage troop).
    virtual void ActualizarPresentacion();

    // --- soldiers ---
    // The soldier joins; the troop owns it from then on. False, the caller keeping it, when out
    // of memory.
    [[nodiscard]] bool AnyadirUnidad(CUnidad* unidad);
    // The soldier leaves without being destroyed; the troop falls back to its standard formation
    // when it drops below the formation's minimum (not in a wall formation, not with a machine).
    void QuitarUnidad(CUnidad* unidad);
    // The hit points and maximum that stand for the troop: its machine's while it has one, its
    // centurion's or medic's (in that order) when only the special soldier counts or it is alone,
    // else the average and maximum per soldier. Each output is written when not null.
    void DarVidaYMaxima(int32_t* vida, int32_t* maxima, bool soloEspecial = false) const;
    // Those hit points over that maximum; 0 when the maximum is below 1.
    float DarFraccionVida(bool soloEspecial = false) const;
    // The soldiers of a whole troop: 1 for a machine and for a lone explorer, centurion or medic,
    // else the type's *MAX_UNIDADES_TROPA.
    int32_t DarUnidadesCompletas() const;
    // The soldiers it has over those of a whole troop.
    float DarFraccionUnidades() const;
    // Its soldiers whose damage over time is a poisoning.
    int32_t DarNumEnvenenadas() const;
    // Its burning soldiers: one more (never above its soldiers) or one less (never below 0).
    void SumarQuemandose(int32_t cambio);
    int32_t DarNumQuemandose() const { return soldadosQuemandose; }
    // Healing actions at work on it and "REZAR_ROBAR" actions praying against it: each action
    // counts itself in and out, and the troop body marks the troop while either is above 0.
    int32_t DarNumCuraciones() const { return curaciones; }
    void SumarCuraciones(int32_t cambio) { curaciones += cambio; }
    int32_t DarNumRobosMana() const { return robosMana; }
    void SumarRobosMana(int32_t cambio) { robosMana += cambio; }
    // An active ability effect blocks its sight (an effect of FLAG_BLOQUEAR_VISION_TARGET), or
    // the mark set from outside (not saved).
    bool TieneVisionBloqueada() const;
    void PonerVisionBloqueada(bool bloqueada) { visionBloqueada = bloqueada; }
    // The soldier stands apart from the formation (praying, throwing); false when it already
    // does.
    bool ApartarUnidad(const CUnidad* unidad);
    const CLista<int32_t>& DarUnidadesApartadas() const { return unidadesApartadas; }
    // The soldier whose ability binds the troop (its centurion, flag 0x80000) and the one whose
    // healing range regenerates it (its medic, flag 0x100000); -1 none.
    int32_t DarIdUnidadVinculada() const { return idUnidadVinculada; }
    int32_t DarIdFuenteRegeneracion() const { return idFuenteRegeneracion; }
    void PonerIdUnidadVinculada(int32_t id) { idUnidadVinculada = id; }
    void PonerIdFuenteRegeneracion(int32_t id) { idFuenteRegeneracion = id; }
    // How far it sees, in cells: a mirage its width, else its type's; 1 blinded, 2 inside an
    // enemy's vision zone, unless its type cannot be blinded.
    int32_t DarRadioVision() const;
    // That radius plus how high it stands above the ground.
    int32_t DarRadioVisionConAltura() const;
    // --- display (TropaVision.cpp) ---
    // Under the pointer: each soldier's body rises to its highlight level (two above its base
    // when strong, else one) and the troop is marked highlighted this tick. Nothing for a troop
    // that has a target or stands in a carrier's places.
    void Resaltar(bool fuerte);
    // Each soldier's body shows or drops the selection mark.
    void ResaltarCuerpos(bool activo);
    // The camera-view test of the reference point; a troop out of view is tested again only every
    // third call. False when the test was skipped.
    bool ComprobarEnVista(const IRenderContext* contexto);
    bool EstaEnVista() const { return (marcas & kMarcaEnVista) != 0; }
    uint32_t DarMarcas() const { return marcas; }
    // Per frame: the debug body, the attack behaviour and the soldiers only while the pointer
    // highlights the troop or it transforms; an attached projectile always. The pointer's mark
    // of this frame then ends.
    void ActualizarInterpolado(float a, float b) override;
    // Under the debug switches for critters and troops: the debug body's view (its formation
    // among it) and each soldier's body.
    void DibujarDepuracion(IRenderContext* contexto) const override;
    // Some soldier's order controller is active; the orders panel asks.
    bool AlgunaUnidadActiva() const;
    void PonerPeticionResalte(int32_t valor) { peticionResalte = valor; }
    // Every soldier is seen by the player, or the debug switches show everything.
    bool AlgunaUnidadVisiblePara(int jugador) const;
    // Both cell arrays are emptied without withdrawing anything from any map.
    void OlvidarCeldasVision();
    // The whole-terrain debug switch over every cell it sees or marks: shown (valor non-zero) or
    // covered on the visual terrain.
    void AplicarTerrenoCeldas(int32_t valor);
    // Selected in the interface.
    bool EstaSeleccionada() const { return seleccionada != 0; }
    void PonerSeleccionada(bool valor) { seleccionada = valor ? 1 : 0; }
    // The formation's four corners, x and z each.
    const float* DarEsquinas() const { return esquinas; }
    // The soldier at position n of the list; past the end the last; null for none.
    CUnidad* DarUnidad(int n) const;
    // The centurion, medic or machine (kinds 0, 1, 2); null when none, stale or not a soldier.
    CUnidad* DarUnidadEspecial(int32_t clase) const;
    // Up to five draws of a list position that is not special; then the first ordinary soldier;
    // null when there is none.
    CUnidad* DarUnidadAleatoria() const;
    // Every soldier whose unit type is the other troop's type passes to it.
    void CederUnidadesDeTipo(CTropa* otra);
    // The troop becomes of another type: its ordinary soldiers (all with todas) change type, its
    // behaviour, brain and emitter are made again, the type's standard formation and movement
    // masks are taken and the mana is capped at the new type's.
    void CambiarTipo(const TDefUnidad* nuevo, bool todas);
    CLista<CUnidad*>& DarUnidades() { return unidades; }
    const CLista<CUnidad*>& DarUnidades() const { return unidades; }
    // A single soldier that is its centurion, medic or machine.
    bool EsUnidadEspecialSola() const;
    // Soldiers held by a stance action.
    int32_t DarUnidadesConAccion() const { return unidadesConAccion; }
    void PonerUnidadesConAccion(int32_t numero) { unidadesConAccion = numero; }
    int32_t DarNumUnidadesFormacion() const { return numUnidadesFormacion; }
    int32_t DarNumEspeciales() const { return numEspeciales; }

    // --- formation ---
    // The formation becomes current: its weapon (the ranged one, else the close one) and the
    // troop type's defence state of its *DEFENSA, and every walking soldier's orientation bit.
    void PonerDefFormacion(const CDefFormacion* def);
    // The formation set and the troop re-formed by its controller.
    void CambiarFormacion(const CDefFormacion* def);
    // Moves the reference point (with the height of the ground) and the troop's sector entry
    // (registrar: it enters the sector list instead); an initialised troop that changes cell
    // enters and leaves the world's zones. With desplazarPuestos the slots of the first
    // numFilasMover rows (-1: all) move with it.
    void PonerPosicion(const TVector3& punto, bool desplazarPuestos, int32_t numFilasMover,
                       bool registrar);
    const CDefFormacion* DarFormacion() const { return formacion; }
    // Where a formation place lies on the map: its slot (the reference point without one), or
    // the machine's point for the special soldiers of a troop with a machine.
    TVector2D DarPosicionFormacion(int32_t fila, int32_t columna, bool especial) const;
    // How far behind the troop's point its type's machine reaches.
    float DarDesplazamientoMaquina() const;
    const TDefArma* DarArma() const { return arma; }
    const TDanyoNombrado* DarArmasFormacion() const { return armasFormacion; }
    // Current formation extents, in cells: width across the troop's local z axis, depth along x.
    float DarAnchoFormacion() const { return anchoFormacion; }
    float DarFondoFormacion() const { return fondoFormacion; }
    // Formation row n (null outside the table).
    CFilaFormacion* DarFilaFormacion(int32_t n) const { return DarFila(n); }
    void PonerFormacion(float ancho, float fondo) {
        anchoFormacion = ancho;
        fondoFormacion = fondo;
    }

    // --- formation rows, as the movement follows them ---
    int32_t DarNumFilas() const { return numFilas; }
    // The row of that index; null outside the table.
    CFilaFormacion* DarFila(int32_t fila) const;
    // The row just ahead of the reference point, which the movement's body keeps level with.
    int32_t DarFilaDelante() const { return filaDelante; }
    // The rows the formation code laid out; the troop owns them from then on. Their offsets and
    // who each keeps its distance to are worked out from their slot points.
    void PonerFilas(CFilaFormacion* nuevas, int32_t cuantas);
    void RecalcularFilas();
    // Heading, with the slots of rows [desde, hasta) turned round the reference point by the
    // change when girarFilas (hasta -1: to the last row).
    void PonerOrientacion(float orientacion, bool girarFilas, int32_t desde = 0,
                          int32_t hasta = -1);
    // The reference point at the point, with the slots of the first numFilasMover rows (-1 all)
    // shifted along when desplazarPuestos.
    void Colocar(const TVector2D& punto, bool desplazarPuestos, int32_t numFilasMover = -1);
    // The row's soldiers take the speed as their limit.
    void PonerVelocidadFila(int32_t fila, float velocidad);
    // The place of the soldier in that row and column, corrected against the map.
    TVector2D DarPosicionValidaFormacion(int32_t fila, int32_t columna) const;
    // Whether the straight line from the troop to a slot of its goes on through the cell: a
    // passable one, or a gate's cell while the gate stands open or lies broken.
    bool LineaPuestoCruza(const TCasilla& casilla) const;
    bool EsVoladora() const;
    // The formation's walk and run speeds with the troop's adjustment; the movement's fixed speed
    // when it has one, else the run or walk speed as the troop runs or not.
    float DarVelocidadAndar() const;
    float DarVelocidadCorrer() const;
    float DarVelocidad() const;
    // What the active modifier effects, and FISICO while running, add to a base speed.
    float AjusteVelocidad(float base) const;
    // The troop's movement and rows take the speed, every soldier 1.1 times it.
    void PonerVelocidadMovimiento(float velocidad);

    // --- weapons and defences ---
    // The current weapon with the troop's damage bonuses; the default weapon without one.
    void DarArma(TDefArma* salida) const;
    // The weapon the troop fights that entity with (-1: its behaviour's current target), with
    // its bonuses.
    void ElegirArma(TDefArma* salida, int32_t idObjetivo) const;
    // The formation's, the effects' and the centurion's damage bonuses on the record's damage.
    void AjustarArma(TDefArma* arma) const;
    // The troop's five defence values: its defence state with every defence bonus.
    void DarExtension(TExtensionEnte* extension) const override;
    // The current weapon's range; 0 without one.
    float DarAlcanceArma() const;

    // --- formation geometry: slots, walls, transfers and nearby obstacles ---
    // The row table for the formation (made current first): its own rows when it lists machine
    // positions, else rows sized for the formation soldiers and laid out round the reference
    // point; then the rows are linked front to back.
    void CrearFilas(const CDefFormacion* def);
    // Each row's slot offsets in the troop's frame, its centre, the row it follows and the lead
    // row just behind the reference point.
    void EnlazarFilas();
    // Every soldier takes a slot of the rows; in a table formation slots are shared and the
    // soldiers left over wait in the reserves.
    void AsignarPuestos();
    // Each slot's row and column are written into its soldier.
    void AsignarFilasUnidades();
    // Every soldier leaves its slot.
    void SoltarPuestos();
    // The soldier's slot is emptied; a table formation fills it at once from the reserves.
    void LiberarPuesto(int32_t idUnidad);
    // Gaps left by fallen soldiers close towards the front (not in a table formation).
    void CerrarHuecosDiagonal();
    void CerrarHuecosColumnas();
    void CompactarUltimaFila();
    // Each soldier's slot as column + row x 256, in list order, and back.
    void GuardarPuestos(CVectorDinamico<int32_t>* puestos) const;
    void RestaurarPuestos(const CVectorDinamico<int32_t>& puestos);
    // The slot in the troop's own frame (x forward, z to the side); (0, 0) without one.
    TVector2D DarPosicionRelativa(int32_t fila, int32_t columna) const;
    // The row's unit direction (its slots' line turned a quarter) and its angle.
    TVector2D DarDireccionFila(int32_t fila) const;
    float DarAnguloFila(int32_t fila) const;
    // The mean of the soldiers not set apart; the centre of the box round slots and reference
    // point.
    TVector2D DarCentroUnidades() const;
    TVector2D DarCentroPuestos() const;
    // The live slot soldier nearest to the point, or the farthest slot soldier.
    void DarUnidadMasCercana(const TVector2D& punto, CUnidad** unidad, float* distancia2) const;
    void DarUnidadMasLejana(const TVector2D& punto, CUnidad** unidad, float* distancia2) const;
    // Width and depth of the formation from its rows.
    void CalcularExtension();
    // Whether the soldier stands on its slot within the tolerance; whether every soldier of the
    // row (-1 all) stands within 0.2 of its slot.
    bool UnidadEnPuesto(const CUnidad* unidad, float tolerancia) const;
    bool UnidadesEnPuesto(int32_t fila) const;
    // The slot's position corrected against blocked cells, walls, obstacles, terrain and lines
    // the troop may not cross, or pulled onto the deck of the troop's bridge while the troop's own
    // point crosses it; *movido tells when an obstacle pushed a table formation's slot.
    void DarPosicionValidaFormacion(TVector2D* punto, int32_t fila, int32_t columna, bool especial,
                                    bool* movido, const CObstaculo* ignorado) const;
    // Each soldier of the rows below limiteFilas (-1 all; with desdeAtras the last limiteFilas
    // rows) is sent to its corrected place, or turned to the heading once there. Only while
    // marching on foot; true when every soldier concerned already stood on its place.
    bool MandarUnidadesAPuestos(bool girarCuerpos, bool desdeAtras, int32_t limiteFilas);
    // Every soldier is re-seated on its place: those near it slow down, those far walk there,
    // those on it turn to the heading and then take their automatic order. The troop stays
    // marked for re-placing while no soldier settled.
    void RecolocarUnidades();
    // Marks the troop for re-placing (also as marked while idle), or unmarks it.
    void PonerMarca80(bool valor);
    // The type fights at range.
    bool AtacaADistancia() const;
    // The larger of the current weapon's squared range and the type's squared aggression radius.
    float DarRadio2Agresion() const;
    // Whether a blinding zone of a side not allied with its own holds its cell.
    bool EnZonaCegadoraAjena() const;
    // The troop leaves by the point (none: just inside the nearest map edge): its order is
    // cancelled and it runs there, where its soldiers are taken off the map.
    void RegresarBosque(const TVector2D* punto);
    // The place (row, column; the reference point for -1) moved onto the structure along its
    // depth, in steps of 0.1, when the structure does not hold it: a soldier's place on a bridge.
    void DarPosicionEnEstructura(TVector2D* punto, const CEstructura* estructura, int32_t fila,
                                 int32_t columna) const;
    // The four corners of the formation (front pair first) and the box round them; kept by
    // ActualizarEsquinas after every move, placement and formation change.
    void ActualizarEsquinas();
    void DarEsquinas(TVector2D* e0, TVector2D* e1, TVector2D* e2, TVector2D* e3) const;
    // x min, z min, width, depth.
    void DarCajaLimite(float caja[4]) const;
    // The troop stands on the wall section at the point: the walkway its wall formation needs is
    // gathered on both sides of its start segment (the section's first arc, else its longest
    // segment), and its rows are laid across it. Nothing without formation soldiers.
    void ColocarEnMuralla(const TVector2D& punto, CMuralla* muralla);
    // Lays the rows across the walkway segments of the used list around the point; the entry at
    // posicionInicio (counted from the head) is the one the troop stands on. The point moves
    // along the walkway when one side lacks room for its outer row.
    void DistribuirFilasEnMuralla(const TVector2D& punto, const CLista<CSegmentoMuralla*>& usados,
                                  int32_t posicionInicio);
    // The walk state of one side of that layout, and the rows it laid.
    struct TLadoPaseo;
    struct TTendido;
    // Up to n ordinary soldiers (never more than the troop has) pass to the other troop with
    // their share of the mana.
    void TransferirUnidades(int32_t n, CTropa* otra);
    // Every troop of the list (emptied as it goes) hands all its soldiers and its mana to this
    // one and is destroyed.
    void AbsorberTropas(CLista<CTropa*>* tropasAbsorbidas);
    // This troop mans the machine troop's machine (its crew boards up to the machine formation's
    // minimum less one, the medic with it, and a machine of another side changes sides), or takes
    // its special soldier when it has no machine; a manned machine's mana follows the crew's
    // share. False when a machine of another side cannot be taken.
    bool Tripular(CTropa* maquina);
    // The centurion (while alive), the medic and the machine each go out into a troop of their own.
    void SacarEspeciales();
    // Whether the soldier stands apart from the formation (praying, throwing).
    bool EstaApartada(const CUnidad* unidad) const;
    // The one nearby obstacle that holds the point grown by the radius; null when none or
    // several do.
    CObstaculo* DarObstaculoEnPunto(const TVector2D& punto, float radio) const;
    // The map obstacle of the troop's machine soldier; null without one.
    CObstaculo* DarObstaculoMaquina() const;
    // A machine troop tells the troops within its machine's reach that have no carrier as target
    // of its obstacle: a free troop marching on foot with idle soldiers is marked for
    // re-placing, and each lists the obstacle among its nearby ones. Nothing while its attack
    // behaviour has a target.
    void AvisarMaquina();
    // Whether at least two nearby obstacles other than the given one hold the point.
    bool PuntoEnVariosObstaculos(const CObstaculo* obstaculo, const TVector2D& punto) const;

    // --- mana and hit points ---
    int32_t DarManaMaximo() const;
    int32_t DarManaMaximoCompleto() const;
    int32_t DarManaPorUnidad() const;
    // Fills the mana to DarManaMaximo and returns it.
    int32_t LlenarMana();
    bool TieneVidaMaxima() const;
    // The machine's or centurion's hit points over its maximum, else the troop's over its type's;
    // 1.0 when there is nothing to measure.
    float DarProporcionVida() const;
    int32_t DarMana() const { return mana; }
    void PonerMana(int32_t nuevo) { mana = nuevo; }
    int32_t DarVida() const { return vida; }
    // A soldier's hit points changed by the amount.
    void SumarVida(int32_t cambio) { vida += cambio; }

    // --- moving ---
    // The move every move order ends in; true when a move was started.
    bool Mover(const TVector2D& punto, uint32_t opciones, int32_t idMuralla);
    // A further destination kept by the brain; true when the controller took it.
    bool IrA(const TVector2D& punto, int32_t idMuralla);
    // Turns on the spot after cancelling the order; false when the controller takes no orders.
    bool Orientar(float orientacion);
    // Plants a destination banner; its answer.
    bool PlantarPendon(const TVector2D& punto, int32_t idMuralla);
    // The banner of a waypoint reached or dropped goes; all go when the route ends.
    void QuitarPendon(const TVector2D& punto, int32_t idMuralla);
    void LimpiarPendones();

    // --- checks of the orders (TropaComprobaciones.cpp): whether the troop may take each now ---
    bool AceptaOrdenes() const;
    bool PuedeReparar(const CEnte* objetivo) const;
    // enCurso: asked by the controller while its own transformation of that kind runs.
    bool PuedeTransformarALigera(bool enCurso) const;
    bool EstaTransformandoALigera() const;
    bool PuedeTransformarACenturion(bool enCurso) const;
    bool PuedeAbortarTransformacionACenturion() const { return true; }
    bool PuedeSerCenturion() const;
    bool PuedeSacarUnidadEspecial(const CUnidad* unidad) const;
    bool PuedeProteger() const;
    bool PuedeProtegerTropa(const CTropa* otra) const;
    // A hostile troop that is not a crewless machine, a structure it may ram or strike, or a
    // meadow cell its behaviour takes; never while boarding or too close to ram.
    bool PuedeAtacar(const CEnte* objetivo) const;
    // The target is the structure it is entering, or a troop whose carrier belongs to it.
    bool EsEstructuraDeEntrada(const CEnte* objetivo) const;
    bool PuedeAtacarPradera() const;
    bool PuedeSiguienteFormacion() const;
    // comprobarPuntos: one more troop of the type must fit the civilization's troop points.
    bool PuedeSepararse(int32_t n, bool comprobarPuntos) const;
    bool PuedeVariarUnidades(int32_t n) const;
    bool PuedeRecolocar() const { return true; }
    bool PuedeColocarEnPunto(const TVector2D& punto) const;
    bool PuedeConstruir() const;
    // The unit type or structure of that name may be built by this troop (a name of neither
    // passes).
    bool PuedeConstruirTipo(const char* nombre) const;
    // The unit type or structure of that name may be put up at the point: the troop may build
    // it, reach a bridge's point, and its access point and place are free.
    bool PuedeColocarConstruccion(const char* nombre, const TVector2D& punto) const;
    // Builds the named structure or machine at the point; a troop already at work sends its
    // idle soldiers off to do it.
    void OrdenConstruir(const char* nombre, const TVector2D& punto, float orientacion,
                        uint32_t opcionesOrden);
    bool UsarHabilidadMuralla(const char* nombre, const TVector2D& punto, uint32_t opcionesOrden);
    // Docks its carrier at, or climbs, the wall section at the point; with buscar the point
    // first moves to the section's standing spot clear of machines and structures.
    bool OrdenSubirMuralla(const TVector2D& punto, int32_t idMuralla, bool buscar);
    // Joins the listed troops (code 15) or shares the soldiers out (16).
    bool UnirTropas(const CLista<int32_t>* ids, int32_t codigo);
    // The AI's sally: action 25 with the two entities.
    bool OrdenAccionPorEntidades(CEnte* a, CEnte* b);
    // Listed for the type, allowed at its size and, for a tortoise, not broken by an obstacle.
    bool PuedePonerFormacion(const CDefFormacion* nueva) const;
    // The formation as a player's order: a movable one is taken on the march.
    bool OrdenFormacion(const CDefFormacion* nueva);
    bool OrdenFormacionPorNombre(const char* nombre);
    void ColocarEnPunto(const TVector2D& punto, int32_t extra);
    // Goes into the carrier of the other troop from its assault distance in front of it.
    void EntrarContenedorDe(const CTropa* otra);
    void SeleccionSimpleContenedor(int32_t valor);
    void SeleccionGrupoContenedor(int32_t valor);
    // What a build order's name names: a unit type (by type, then by identifier in the race) or
    // a structure (by name, then the race's); null when neither.
    const TDefUnidad* BuscarTipoConstruible(const char* nombre) const;
    const TDefEstructura* BuscarEstructuraConstruible(const char* nombre) const;
    bool PuedeAbortarConstruccion() const;
    bool PuedeConstruirGuarnicion(int32_t idEstructura) const;
    bool PuedeEntrar(const CEstructura* estructura) const;
    bool PuedeEntrarPorId(int32_t id) const;
    // What the contextual order over a structure offers.
    bool PuedeInteractuarEstructura(const CEstructura* estructura) const;
    bool PuedeUnirEspecial(int32_t id) const;
    bool PuedeUnirMaquina(int32_t id) const;
    bool PuedeSacarTropasContenedor() const;
    bool PuedeAbrirPuenteContenedor() const;
    bool PuedeRegresarFamiliares() const { return true; }
    bool PuedePatrullar(const TVector2D& punto, int32_t idMuralla) const;
    bool PuedeMantenerPosicion() const { return true; }
    bool PuedeMoverLibremente() const { return true; }
    bool PuedePonerActitud(bool defensiva) const;
    // ids: the troops to join (null: this troop alone).
    bool PuedeUnirTropas(int32_t codigo, const CLista<int32_t>* ids) const;
    bool PuedeEngancharMuralla() const;
    bool PuedeIrATropa() const;

    // --- orders (TropaOrdenes.cpp) ---
    // Each tests its check first: a refused order changes nothing and answers false. Then its
    // prologue runs and its record goes to the controller, whose answer it returns.
    bool Reparar(int32_t id, uint32_t opcionesOrden);
    bool TransformarALigera();
    void AbortarTransformacionALigera();
    bool TransformarACenturion();
    void AbortarTransformacionACenturion();
    CTropa* SacarUnidadEspecial(CUnidad* unidad);
    // Protects the point (its height unused).
    bool ProtegerZona(const TVector3& punto, uint32_t opcionesOrden);
    bool ProtegerTropa(const CTropa* otra, uint32_t opcionesOrden);
    // True only when a running charge-capable troop charges a troop with "CARGA_EMPALADORA";
    // a stale id does nothing.
    bool OrdenAtacarPorId(int32_t id, uint32_t opcionesOrden, int32_t extra);
    // Attacks the entity; extra is the record's flag (attack from inside a carrier).
    bool OrdenAtacar(const CEnte* objetivo, uint32_t opcionesOrden, int32_t extra);
    // The meadow of that index in the world's list; an index outside it does nothing.
    bool AtacarPradera(int32_t indice, const TVector2D& punto, uint32_t opcionesOrden,
                       int32_t extra);
    void SiguienteFormacion();
    // Splits n soldiers off; the new troop, or null when refused.
    CTropa* Dividir(int32_t n, bool apartar, bool reformar, bool comprobarPuntos, bool forzar);
    void VariarUnidades(int32_t n);
    void Recolocar();
    bool OrdenConstruirEstructura(int32_t idEstructura, uint32_t opcionesOrden);
    bool OrdenConstruirGuarnicion(int32_t idEstructura, uint32_t opcionesOrden);
    void AbortarConstruccion();
    void RegresarFamiliares();
    bool OrdenEntrarPorId(int32_t id, uint32_t opcionesOrden);
    bool OrdenEntrar(const CEstructura* estructura, uint32_t opcionesOrden);
    bool UnirEspecial(int32_t id, uint32_t opcionesOrden);
    bool UnirMaquina(int32_t id, uint32_t opcionesOrden);
    void SacarTropasContenedor(int32_t valor);
    void MarcarSalidaContenedor();
    void AbrirPuenteContenedor();
    // Patrols towards the point on the wall section (-1 none).
    bool Patrullar(const TVector2D& punto, int32_t idMuralla, uint32_t opcionesOrden);
    // Holds the current position; the controller's answer.
    bool MantenerPosicion();
    bool MoverLibremente();
    bool PonerActitud(bool defensiva);
    bool PonerPostura(uint8_t valor);
    bool IrATropa(const CTropa* otra, int32_t valor);
    // Forgets the structure it was entering.
    void LimpiarEstructuraEntrada();
    // Running on (only in a formation that may run) or off, and the speeds follow.
    void PonerCorrer(bool correr);
    bool EstaCorriendo() const { return (flags & FLAG_TROPA_CORRIENDO) != 0; }
    // Whether the troop can take a move order now: not held, not a machine without crew, not
    // changing type, no soldier standing apart (unless building), and the controller accepts.
    bool PuedeMoverse() const;
    // The type's standard formation, the troop re-formed and a route it advances on stopped.
    void VolverFormacionEstandar();
    // The formation named as pending, once the troop is off the walls with no destination left;
    // the name is emptied.
    void AplicarFormacionPendiente();
    // The standard formation again; a troop with a machine takes the machine out instead.
    void VolverFormacionPropia();
    // Whether the troop may take the formation now: only wall formations on a plain wall, within
    // the formation's soldier counts (the standard formation has none unless it is for walls),
    // and not while the current formation needs a centurion or medic the troop lacks.
    bool FormacionPermitida(const CDefFormacion* def) const;
    // The target's structure and troop (a soldier's troop); -1 each without.
    void PonerObjetivo(CEnte* objetivo);
    // When the controller takes orders and the troop is not locked in melee, its attack ends and
    // its brain's route is interrupted with the value.
    void InterrumpirSiLibre(int32_t valor);
    // Whether the movement's route holds a waypoint within 0.001 of the point.
    bool ConsultarMovimiento(const TVector2D& punto) const;
    // The slot soldiers whose controller runs an action, each marked busy; the slot soldiers
    // that are not special.
    void ContarUnidadesConAccion();
    void ContarUnidadesComunes();
    // The way a soldier walks from one point to another round the formation: the goal, then the
    // formation's corners (pushed out by one) on the side away from the reference point, nearest
    // the goal first, for a walk from the list's tail; the goal alone when the line does not cut
    // the formation.
    void RodearFormacion(const TVector2D& desde, const TVector2D& hasta,
                         CLista<TVector2D>* ruta) const;
    // Whether the entity lies less than 30 degrees off the heading.
    bool EstaEncarado(const CEnte* ente) const;
    // A free point behind the troop for a soldier taken out; the reference point when none is.
    TVector2D BuscarPuntoDetras() const;
    // The carrier behind the troop's carrier target: its target troop's carrier, else its target
    // structure's occupancy; null without one.
    COcupacion* DarContenedorObjetivo() const;
    COcupacion* DarOcupacionObjetivo() const { return DarContenedorObjetivo(); }
    // Inside a carrier whose troop stepping through now is this one.
    bool EsPasajeroActual() const;
    // The weapon the troop fights with from inside its carrier: its race's weapon whose state
    // name is the carrier owner's name (its troop type, else its structure definition); the
    // default weapon when there is none.
    void DarArmaContenedor(TDefArma* salida) const;
    // The *RANGO_MAX of that weapon.
    float DarAlcanceArmaContenedor() const;
    // The race's weapon for the carrier the troop deals with; null when none.
    const TDefArma* DarDefArmaContenedor() const;
    // The troop's machine can assault, or its type has FLAG_PUEDE_ASALTAR.
    bool PuedeAsaltar() const;
    // Whether the troop type's load category is 1.
    bool EsCategoriaCarga1() const;

    // --- targets ---
    // The entity its attack behaviour attacks now, -1 none.
    int32_t DarIdObjetivo() const;
    // The first of the new ids takes the old one's place in its attack behaviour's targets.
    void SustituirObjetivo(int32_t viejo, const int32_t* nuevos);
    int32_t DarIdTropaObjetivo() const { return idTropaObjetivo; }
    int32_t DarIdEstructuraObjetivo() const { return idEstructuraObjetivo; }
    void PonerIdEstructuraObjetivo(int32_t id) { idEstructuraObjetivo = id; }

    // --- fight ---
    // Held by a net.
    bool EstaAtrapada() const;
    // Exactly one soldier, of a type that names a unit.
    bool EsUnidadUnicaConNombre() const;
    // The troop leaves the map at once: every soldier falls to the world's sweep.
    void DesaparecerEnHumo();
    // A machine troop whose crew is gone.
    bool EsMaquinaSinTripulacion() const { return idMaquina != -1 && numUnidadesFormacion <= 1; }
    // Enemy soldiers its blows killed.
    void SumarMuertesCausadas(int32_t n) { muertesCausadas += n; }
    int32_t DarMuertesCausadas() const { return muertesCausadas; }
    // The deadly-contact blows the troop has left.
    int32_t DarContactosMortales() const { return contactosMortales; }
    void PonerContactosMortales(int32_t n) { contactosMortales = n; }
    // A charge gives one deadly blow to each ordinary soldier in the formation's places.
    void RecontarContactosMortales();

    // --- AI ---
    // Whether one of its AI properties is the group of that name (compared byte for byte).
    bool PerteneceAGrupo(const char* nombre) const;
    // Joins the named AI group: a group property of that name is added. False when out of memory
    // or for a name the property line cannot hold.
    bool PonerGrupo(const char* nombre);
    // The property joins the troop's list and is owned from then on. False when out of memory.
    [[nodiscard]] bool AnyadirPropiedadIA(CPropiedadIA* propiedad);
    const CLista<CPropiedadIA*>& DarPropiedadesIA() const { return propiedadesIA; }

    // Whether some property is of the type.
    bool TienePropiedadIA(int32_t tipoPropiedad) const;
    // Every property of the type is destroyed.
    void QuitarPropiedadesIA(int32_t tipoPropiedad);
    // Copies of the other troop's properties; a group copy also files this troop in the mission
    // AI's named group.
    void CopiarPropiedadesIA(const CTropa* otra);

    // --- birds, set-aside soldiers and the familiar ---
    // Marching through closed forest, the troop may flush a flock of the terrain's birds, once
    // per spot for a while.
    void EspantarPajaros();
    // The same with the bird settings of that terrain type (none: no birds).
    void EspantarPajaros(const TDefTipoTerreno* terreno);
    // Every set-aside soldier but the given one keeps the ability's effect for the ticks more.
    void ProlongarEfectoApartadas(const CUnidad* unidad, const TDefHabilidad* habilidad,
                                  int32_t ticksMas);
    // A soldier not set aside may always rejoin; a set-aside one once its effects ran out.
    bool PuedeReincorporarse(const CUnidad* unidad) const;
    // The soldier rejoins the formation; the set-aside soldiers left (the effect count is reset
    // with the last).
    int32_t ReincorporarUnidad(const CUnidad* unidad);
    void ReincorporarTodas();
    // Every living soldier that is not a machine dies: at once (rapido), else of a random blow.
    void MatarUnidades(bool rapido);
    // Every soldier is dead or at building work.
    bool TodasInactivas() const;
    // Every soldier back to full hit points.
    void CurarUnidades();
    // The troop takes up the building of the first unfinished works its player has seen within
    // reach, if any.
    void ConstruirEstructuraCercana();
    // The familiar's action on its own troop, unless it is leaving already.
    void AccionFamiliarSobreTropa();
    // The master of the only soldier (a familiar's owner); -1 otherwise.
    int32_t DarIdAmo() const;
    // A familiar troop whose master is gone (or that is more than one soldier) leaves.
    void ComprobarAmoFamiliar();
    // The soldier that is the troop's familiar (the first released one); null without one.
    CUnidad* DarFamiliar() const;
    // The familiar type of the first soldier that carries one; null without.
    const TDefUnidad* DarTipoFamiliar() const;
    // Where its familiar is heading, when the familiar flies as the troop does.
    bool DarPosicionFamiliar(TVector2D* punto) const;
    // The familiar's worth to the AI: the familiar's speed for each time the troop's mana pays
    // the release ability's running cost; 0 without a familiar or that ability.
    float DarValorFamiliar() const;

    // --- hiding, property walks, bridges and the structure entered (asked by the order
    // controller, its actions and the AI) ---
    // Hides the troop in the closed forest it stands in (ocultar), else brings it out: its
    // soldiers vanish for every player but the local one (unless the debug switches show hidden
    // troops), stand at rest, and a selected troop is let go.
    void PonerOculta(bool ocultar);
    // Binds the iterator to the AI properties, counting the walk.
    void IniciarRecorridoPropiedades(CIteradorLista<CPropiedadIA*>* iterador);
    // Binds the iterator to the soldiers, counting the walk (its previous list let go first).
    void IniciarRecorridoUnidades(CIteradorLista<CUnidad*>* iterador);
    // The bridge the soldiers are being placed on; -1 none.
    int32_t DarIdPuenteColocacion() const { return idPuenteColocacion; }
    void PonerIdPuenteColocacion(int32_t id) { idPuenteColocacion = id; }
    // The structure it goes into (with FLAG_TROPA_ENTRANDO) or entered; -1 none.
    int32_t DarIdEstructuraEntrada() const { return idEstructuraEntrada; }
    void PonerIdEstructuraEntrada(int32_t id) { idEstructuraEntrada = id; }

    // --- vision (TropaVision.cpp) ---
    // Its cells leave its civilization's map (and the local player's, while it is shown to the
    // local player); with fade a troop on the ground leaves them fading 4, else 2. Nothing while
    // the debug switches show everything.
    void QuitarVision(bool fade = true);

    // --- abilities and mana (TropaHabilidades.cpp) ---
    // Whether the troop may use the ability now on the target (-1 none); the conditions named in
    // sinCondiciones are not asked.
    bool PuedeUsarHabilidad(const TDefHabilidad* habilidad, int32_t idObjetivo,
                            uint32_t sinCondiciones = 0) const;
    // Whether the launched ability whose action attacks that troop may strike now: as without a
    // target, except that the engagement its own attack order made on that troop, short of melee,
    // is not the fighting that a no-combat condition refuses.
    bool PuedeLanzarHabilidadContra(const TDefHabilidad* habilidad, int32_t idObjetivo) const;
    // The ability order, when the troop accepts orders and may use it.
    bool OrdenUsarHabilidad(const TDefHabilidad* habilidad, int32_t idObjetivo,
                            const TVector2D& punto, uint32_t opcionesOrden);
    bool OrdenUsarHabilidadPorNombre(const char* nombre, int32_t idObjetivo,
                                     const TVector2D& punto, uint32_t opcionesOrden);
    // The named ability may be used on a wall section at the point.
    bool PuedeUsarHabilidadMuralla(const char* nombre, const TVector2D& punto) const;
    // The condition word's troop conditions all hold.
    bool CumpleCondiciones(uint32_t condiciones) const;
    // The ability of the action in progress, when it is an ability action; and its conditions.
    const TDefHabilidad* DarHabilidadAccion() const;
    bool CumpleCondicionesAccion() const;
    // Fighting, or a troop not allied within its aggression radius.
    bool HayEnemigosCerca() const;
    // The debug switches make abilities free.
    bool HabilidadesGratis() const;
    // What switching the ability on costs, and what its value blocks charge.
    int32_t DarCosteActivacion(const TDefHabilidad* habilidad) const;
    // One tick's running cost; true when it exhausted the troop.
    bool CobrarContinuo(const TDefHabilidad* habilidad);
    // Each shot's cost of the modifier effects.
    void CobrarDisparo();
    void PagarManaPorDisparo() { CobrarDisparo(); }
    int32_t DarManaMinimo(const TDefHabilidad* habilidad) const;
    int32_t DarManaMinimoPorNombre(const char* nombre) const;
    // A value block computed on the mana base its origin names (origin 3 times the soldiers
    // when porUnidades).
    int32_t CalcularValor(const TValorHabilidad& valor, bool porUnidades) const;
    bool PuedeRecuperarMana() const;
    void RecuperarMana();
    int32_t DarRecuperacionMana() const;
    void ConsumirManaFormacion();
    void ComprobarFormacionMana();
    // The medic gives the troops of its aura the "AURA_MANA" mana; the troop pays for it.
    void UsarAuraMana(const char* nombre);
    // Automatic use: switched on or off, at creation, and asked.
    void PonerHabilidadAutomatica(const TDefHabilidad* habilidad, bool activa);
    void PonerHabilidadAutomaticaPorNombre(const char* nombre, bool activa);
    void ActivarHabilidadesAutomaticas();
    bool EsHabilidadAutomatica(const TDefHabilidad* habilidad) const;
    bool EsHabilidadAutomaticaPorNombre(const char* nombre) const;
    const CVectorDinamico<const TDefHabilidad*>& DarHabilidadesMarcadas() const {
        return habilidadesMarcadas;
    }
    // The type's *HABILIDAD list holds the ability.
    bool TipoIncluyeHabilidad(const TDefHabilidad* habilidad) const;
    bool IncluyeHabilidadPorNombre(const char* nombre) const;
    bool PuedeUsarFisico() const;

    // --- effects (TropaEfectos.cpp) ---
    // The ability's effect entry and activation bits; its cost is charged unless the caller
    // charges its own (a charge pays its per-soldier cost once, through its action).
    void ActivarHabilidad(const TDefHabilidad* habilidad, const TVector2D* punto,
                          bool cobrar = true);
    void ActivarHabilidadPorNombre(const char* nombre, const TVector2D* punto);
    // The entries count down, cost and end.
    void ActualizarEfectos();
    // Whether the entry's (or, without entry, the ability's) effect ends now; *vision tells that
    // the troop's sight changes.
    bool DebeTerminarEfecto(TEfectoTropa* efecto, const TDefHabilidad* habilidad, bool* vision);
    // The entry's end actions, then its removal.
    void TerminarEfecto(int32_t indice);
    void QuitarEfecto(const TDefHabilidad* habilidad);
    void QuitarHabilidadPorNombre(const char* nombre);
    void QuitarEfectosConFlags(uint32_t mascara);
    void QuitarTodosLosEfectos();
    void QuitarEfectosAlCombatir();
    bool NingunEfectoNoAbortable() const;
    // Its activation bits meet the troop's active masks.
    bool TieneHabilidadActiva(const char* nombre) const;
    bool TieneHabilidadActivaDef(const TDefHabilidad* habilidad) const;
    // An entry of the ability exists; some entry's ability has a flag of the mask.
    bool TieneEfecto(const char* nombre) const;
    bool TieneEfectoConFlags(uint32_t mascara) const;
    bool HayEfectoConFlag(uint32_t flag) const { return TieneEfectoConFlags(flag); }
    // The OR of the weapon states of the modifier entries.
    uint32_t DarFlagsArmaEfectos() const;
    int32_t DarNumEfectos() const { return efectos.DarNumElementos(); }
    const TEfectoTropa* DarEfecto(int32_t indice) const { return efectos[indice]; }
    const uint32_t* DarHabilidadesActivas() const { return habilidadesActivas; }
    // Every living soldier's body plays its ability gesture.
    void HacerGestoHabilidad();
    // The leaving action to the point (none: the nearest map edge), once.
    void IniciarRegresoBosque(const TVector2D* punto);
    // The animation tick length of the shooting bodies: the base one, times the factor when it
    // is above 0.
    void PonerCadenciaDisparo(float factor);

    // --- mirages (TropaEspejismos.cpp) ---
    // A mirage troop of the unit type at the point (none: ahead of this one); its id or -1.
    int32_t CrearEspejismo(const char* tipoUnidad, const TVector2D* punto);
    void PonerEspejismo(int32_t idFuente, uint32_t bits);
    void DisiparEspejismo();
    // Every mirage it keeps is dispelled.
    void DisiparEspejismos();
    void EliminarUnidades();
    void CompletarEspejismos();
    void DarPosicionEspejismo(TVector3* punto, const CTropa* fuente) const;
    void LimitarPuntoEspejismo(TVector2D* salida, const TVector2D& punto,
                               const TDefHabilidad* habilidad, bool* transitable) const;
    int32_t DarIdEspejismo() const { return idEspejismo; }

    // --- ambush, regeneration and automatic abilities (TropaOcultacion.cpp,
    // TropaRegeneracion.cpp) ---
    void ActualizarOcultacion();
    void AtaqueSorpresaOculta();
    bool PuedeUsarAutomaticas() const;
    void UsarHabilidadesAutomaticas();
    bool CondicionesObjetivo(const TDefHabilidad* habilidad, const CTropa* objetivo) const;
    bool CondicionesSinObjetivo(const TDefHabilidad* habilidad) const;
    bool UmbralParadaAutomatica(const TDefHabilidad* habilidad) const;
    CTropa* BuscarAliadoNecesitado(const TDefHabilidad* habilidad) const;
    bool UsarHabilidadAutomatica(const TDefHabilidad* habilidad);
    bool EstructuraAlAlcance(const TDefHabilidad* habilidad, const CEstructura* s) const;
    void BuscarTropaACurar(const TDefHabilidad* habilidad);
    bool PuedeCurarTropa(int32_t id) const;
    bool OrdenCurar(int32_t id, bool correr, int32_t valor);
    bool OrdenKitCuracion(int32_t id, bool correr, int32_t valor);
    // Binds the troop to the soldier's area ability, or has it regenerate from the soldier.
    void VincularAUnidad(const CUnidad* unidad);
    void RegenerarDesde(const CUnidad* unidad);
    void ActualizarRegeneracion();
    // Every wounded soldier regains the amount, up to its maximum.
    void CurarUnidades(int32_t cantidad);

    // --- training queue of a lone centurion (TropaColaEntrenamiento.cpp) ---
    // A centurion alone in the formation, with training not forbidden to its civilization.
    bool PuedeEntrenar() const;
    // A centurion as its one special, the formation soldier alone, and the type not forbidden.
    bool PuedeEntrenarTipo(const char* nombre) const;
    // PuedeEntrenarTipo and room for one more entry.
    bool PuedeEncolarEntrenamiento(const char* nombre) const;
    // Appends the type when it may; a village it heads for sees its place in the waiting list
    // follow the longer queue.
    void EncolarEntrenamiento(const char* nombre);
    // Removes entry number - kBaseNumeroColaTropa (none out of range); the selection refreshes.
    void Desencolar(int numero) override;
    void PonerDatosEntrada(int32_t numero, int32_t valor1, uint8_t valor2);
    // The entry of that number, or null.
    TEntradaColaTropa* DarEntradaCola(int32_t numero) const;
    void IniciarRecorridoCola(CIteradorLista<TEntradaColaTropa*>* iterador);
    int32_t DarNumEntradasCola() const { return cola.DarNumElementos(); }
    // The structure queues every entry in order with its values under request number
    // kBaseNumeroColaTropa + k; the queue is left empty.
    void EntregarColaEntrenamiento(CEstructuraEntrenamiento* estructura);
    void VaciarColaEntrenamiento();
    // The queue's part of the troop's save: the count, then per entry a step, the type by name,
    // value 1 (4 bytes), value 2 (1 byte) and a step. Loading replaces the queue; a count above
    // kMaxEntradasColaTropa, or a type no registry knows, fails with 1.
    [[nodiscard]] int SerializarColaEntrenamiento(CArchivo* archivo,
                                                  CContextoSerializacion* contexto);

    // --- map ---
    // The obstacles listed around it, refreshed on request.
    void ActualizarObstaculosCercanos();
    CLista<int32_t>& DarObstaculosCercanos() { return obstaculosCercanos; }
    const CLista<int32_t>& DarObstaculosCercanos() const { return obstaculosCercanos; }
    // Whether its soldiers step round the obstacle: not round those of its own soldiers, nor
    // round its carrier's.
    bool DebeEsquivarObstaculo(const CObstaculo* obstaculo) const;
    // The soldier stopped short of a structure it was to climb at; each id is noted once.
    void AnotarUnidadDetenida(int32_t id);
    const CLista<int32_t>& DarUnidadesDetenidas() const { return unidadesDetenidas; }
    // The structure its soldiers build, -1 none.
    int32_t DarIdConstruccion() const { return idConstruccion; }

    // The listed obstacle nearest to the reference point; null for none.
    CObstaculo* DarObstaculoCercano() const;
    // The nearest listed obstacle, not its own machine's, holds the reference point.
    bool EstaEnObstaculoAjeno() const;
    // With obstacles listed, some living soldier's place differs from its corrected place.
    bool FormacionFueraDeSitio() const;
    // The other troop's machine obstacle joins the listed ones, once.
    void AnyadirObstaculoMaquina(const CTropa* otra);
    // The machine's obstacle leaves the world.
    void QuitarObstaculoMaquina();

    // --- walls ---
    // Stands on a wall walkway.
    bool EstaEnMuralla() const;
    // The soldiers' movement queues the id of one whose walkway gave way, once.
    void AnyadirIdPendiente(int32_t id);
    // With soldiers queued: the troop follows its living soldiers off the wall when all left
    // it, or onto the wall section when all climbed it; the queue is emptied.
    void SeguirUnidadesMuralla();
    // Whether it stands on the wall section of that id at the point: on that gate; with one row
    // at the very point; else within the laid rows.
    bool EstaEnPosicionMuralla(const TVector2D& punto, int32_t idMuralla) const;

    // --- queries ---
    // Soldiers bound to a structure, or leaving a structure, keep the troop busy.
    bool EstaOcupada() const;
    // The area radius of its centurion, medic or scout; 0 for none.
    float DarRadioAccion() const;
    // How far a troop that attacks while protecting keeps from what it protects or guards: the
    // same area radius.
    float DarRadioProteccion() const { return DarRadioAccion(); }
    bool EstaOcultaOSorprendiendo() const;
    // Its machine is ready to shoot (true without machine or behaviour).
    bool MaquinaLista() const;
    // It has a target carrier that takes it in now.
    bool PuedeEntrarEnContenedor() const;
    // No effect on it keeps its soldiers from being let go.
    bool PuedeSoltarUnidades() const;
    // Its formation runs and its type knows "FISICO".
    bool PuedeCorrerFisico() const;
    bool EsCazadora() const;
    bool EsExploradora() const;
    // Armed, neither centurion nor medic, not a scout.
    bool EsCombatiente() const;
    bool EsTropaEspecial() const;
    bool EsSiempreAgresivo() const;
    bool EsCategoriaCarga0() const;
    const TDefRaza* DarRaza() const;
    bool TipoTieneFormacion(const CDefFormacion* def) const;
    bool TipoTieneFormacionPorNombre(const char* nombre) const;
    // Its type's abilities that show a button.
    int32_t ContarHabilidadesConBoton() const;
    // The centurion's maximum hit points, else the type's.
    int32_t DarVidaUnidadBase() const;
    int32_t DarPuntosCenturion() const;
    int32_t DarVidaMaquina() const;
    // Hit points per formation soldier; 0 without.
    int32_t DarVidaMedia() const;
    // The type's strength times its soldiers.
    int32_t DarPotencia() const;
    bool TieneUnidadesHeridas() const;
    bool NecesitaKitCuracion() const;
    // Some soldier holds an effect of the ability.
    bool TieneEfectoHabilidad(const char* nombre) const;
    bool TieneEfectoHabilidad(const TDefHabilidad* habilidad) const;
    int32_t ContarUnidadesConstruyendo() const;
    int32_t ContarUnidadesConContenedor() const;
    // Mark 0x200 of its soldiers: the machine's, all set or cleared.
    bool MaquinaMarcada() const;
    // The troop's own AI switch, set by scripts and read by the computer player's troop manager.
    uint8_t DarMarcaIA() const { return marcaIA; }
    void PonerMarcaIA(bool activa) { marcaIA = activa ? 1 : 0; }
    void MarcarUnidades(bool marcar);
    // The structure its first soldier is bound to while soldiers are assigned; -1 else.
    int32_t DarEstructuraAsignada() const;
    // Every soldier bound to the entity (-1 unbinds them and stops running).
    void AsignarEstructura(int32_t id);
    // Every soldier takes the target troop and structure ids.
    void PonerObjetivoUnidades(const int32_t objetivos[2]);
    void ActualizarMarcasBosque();
    // The first of centurion, medic and machine that exists.
    CUnidad* DarPrimeraUnidadEspecial() const;
    // The soldier in that slot; -1 for none.
    int32_t DarIdUnidadFila(int32_t fila, int32_t columna) const;
    // The point turned round the centre by the angle.
    static TVector2D GirarPunto(const TVector2D& punto, const TVector2D& centro, float angulo);
    // The soldier that binds it, and the troops of that soldier and of its regenerating medic.
    CUnidad* DarUnidadVinculada() const;
    int32_t DarIdTropaVinculada() const;
    int32_t DarIdTropaRegeneradora() const;
    // Off the map: the reference point outside it and every soldier too.
    bool EstaFueraDelMapa() const;
    // Some fortress of the map belongs to its player or an ally.
    bool HayFortalezaAmiga() const;
    // The nearest village of its own, in sight, garrisoned and holding no troop; null else.
    CPueblo* DarPuebloPropioCercano() const;
    // The nearest other troop of its side, not fighting, with wounded soldiers, within the
    // radius; null for none.
    CTropa* BuscarTropaHeridaCercana(float radio) const;
    // The structure it entered from; null for none.
    CEstructura* DarEstructuraEntrada() const;
    // Its heading; a machine's aiming heading while its behaviour aims.
    float DarOrientacionHacia(const CUnidad* unidad) const;
    // The controller's action: building, repairing, joining (-1: any troop), entering.
    bool EstaConstruyendoAccion() const;
    // The work of its builders this tick, as a running construction action boosts it.
    float AjustarPorConstruccion(float valor) const;
    // The ability is one of its type's, and its mana is above the ability's automatic stop.
    bool TieneHabilidad(const TDefHabilidad* habilidad) const;
    bool PuedeSeguirHabilidad(const TDefHabilidad* habilidad) const;
    bool EstaReparandoAccion() const;
    bool EstaUniendoTropas(int32_t id) const;
    bool ControlEntrando(const CEstructura* estructura) const;
    // Its target's carrier takes this troop in, or its controller enters one.
    bool EstaEmbarcando() const;
    // It targets something whose carrier records this troop as entering.
    bool ObjetivoContieneTropa() const;
    // A lone centurion's structure accepts the point.
    bool TieneEstructuraCenturionValida(const TVector2D& punto) const;
    // Covers the screen boxes of the soldiers shown, {x, y, width, height}; with none shown a
    // zero-size box at the troop's projected position, or zeros.
    void DarRectanguloPantalla(int32_t rectangulo[4], IRenderContext* contexto) const;
    // The move options with the troop's running and standard-formation bits.
    uint32_t DarOpcionesMovimiento(uint32_t opcionesOrden) const;

    // --- small operations ---
    // Companions, targets, the brain's pursuit and the protection dropped; the queue too when
    // soltarAccion.
    void LimpiarOrden(bool soltarAccion);
    // Back to the standard formation, stopped, re-formed.
    void VolverFormacionEstandarParado();
    // Fast shooting on or off while "DISPARO_RAPIDO" is active.
    void AplicarDisparoRapido(bool rapido);
    // The troop's attack bonuses on a weapon record that is not its own choice (a grapeshot's).
    void AplicarBonificacionesArma(TDefArma* arma) const { AjustarArma(arma); }
    // Unless it is leaving the map, the familiar troop's order is cancelled and it returns to
    // its master, marked returning.
    void OrdenVolverAmo(const TVector2D& punto);
    // Whether its current action is a join led by that troop (any leader for -1).
    bool EstaEnUnion(int32_t idGuia) const;
    // Its soldiers that still have a carrier.
    int32_t ContarUnidadesEnContenedor() const;
    // It has a carrier, is not already leaving it and the carrier's troop is not docking.
    bool DebeSalirDeContenedor() const;
    // Each linked troop gets new soldiers of this troop's type up to this troop's count and
    // re-forms.
    void IgualarTropasVinculadas();
    CLista<int32_t>& DarTropasVinculadas() { return tropasVinculadas; }
    // The ladders go up (subir) or down through a queued stance order, when the controller
    // accepts orders.
    void OrdenEscalas(bool subir);
    // The ability is the troop's and its minimum mana is there.
    bool PuedeUsarHabilidadPorNombre(const char* nombre, int32_t idObjetivo) const;
    // Every soldier's body stands.
    void ReposarCuerpos();
    // Every living soldier's body prays.
    void RezarUnidades();
    // At the point with every soldier's slot moved to its corrected place.
    void ColocarUnidadesValidas(const TVector2D& punto);
    // Every effect on the troop and its soldiers ends.
    void QuitarEfectosHabilidad();
    // The attached projectile leaves the world and is freed.
    void QuitarProyectil();
    // The structure its soldiers build (-1: they stop building).
    void PonerConstruccion(int32_t id);
    // Shows the troop to the local player (or stops showing it) as a script asks.
    void MarcarVisibleLocal(bool visible);
    int32_t ContarPendones() const;
    bool TieneContenedor() const { return ocupacion != nullptr; }

    // --- carriers ---
    // The occupancy's owner (its troop or its structure) becomes the troop's carrier; none
    // clears both ids.
    void PonerContenedor(const COcupacion* contenedor);
    // Its soldiers stand on a carrier's places.
    bool DarEnPlazas() const { return enTorre != 0; }
    void PonerEnPlazas(bool valor) { enTorre = valor ? 1 : 0; }
    // Its movement holds a route object.
    bool TieneCamino() const;
    // Some fortress of the map belongs to its player or to a player allied with it.
    bool TieneFortalezaAliada() const;
    // What the troop reveals is worked out again from where it stands: its old cells withdrawn,
    // its field of view revealed to its civilization (and to the local player while it is shown
    // to it). Nothing while the debug switches show everything, or without a map.
    void ActualizarVision();
    // Whether its vision holds a cell of the gate.
    bool VeCeldaDePuerta(const CPuerta* puerta) const;

    // --- members ---
    const TDefUnidad* DarDefUnidad() const { return tipo; }
    // The civilization it belongs to: its vision leaves the old one; the carrier and the
    // perception follow the new one.
    void PonerCivilizacion(CCivilizacion* nueva);

    // --- after a load (TropaRestablecer.cpp) ---
    // What a saved troop does not keep, rebuilt once its members are read and before it joins
    // the civilization: its type's abilities, its place in the interface's selection, its
    // machine's hitched models, its sight in that civilization and, when it shares its sight,
    // in the local player's map, and its named AI groups (untouched without the AI data).
    // Always 0.
    int RestablecerTrasCarga(CCivilizacion* nueva, CDatosIAMision* datosIA);

    // --- save and load (TropaSerializar.cpp) ---
    // The troop's block with its members, in both directions. Loading fills a troop made by the
    // constructor alone (a troop that was started is ended first), rebuilds what the block does
    // not hold and gives it the context's civilization. 0; 1 without an archive or a context,
    // for a member its factory cannot make, a count beyond the bytes left, a corner count other
    // than 4, a row count other than the rows saved, a reference that resolves to nothing or a
    // saved id another entity holds; else the first error of the archive or a member.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) override;
    int32_t DarEsperaVista() const { return esperaVista; }
    int32_t DarValorOyente() const { return valorOyente; }
    uint32_t DarFlags() const { return flags; }
    void PonerFlags(uint32_t nuevos) { flags = nuevos; }
    // The ARGB colour a script gives it on the minimap (FLAG_TROPA_COLOR_MINIMAPA).
    uint32_t DarColorMinimapa() const { return colorMinimapa; }
    void PonerColorMinimapa(uint32_t color) { colorMinimapa = color; }
    uint32_t DarBloqueos() const { return bloqueos; }
    void PonerBloqueos(uint32_t nuevos) { bloqueos = nuevos; }
    uint32_t DarOpciones() const { return opciones; }
    // Sets, or clears, option bits; the run bit also starts or stops running.
    void PonerOpciones(uint32_t bits);
    void QuitarOpciones(uint32_t bits);
    const char* DarFormacionPendiente() const { return formacionPendiente; }
    void CancelarFormacionPendiente() { formacionPendiente[0] = '\0'; }
    // The formation to take when the march ends; a name too long for the field is cut.
    void PonerFormacionPendiente(const char* nombre);
    // Id of its special machine unit, -1 when it carries none.
    int32_t DarIdMaquina() const { return idMaquina; }
    void PonerIdMaquina(int32_t id) { idMaquina = id; }
    int32_t DarIdCenturion() const { return idCenturion; }
    int32_t DarIdMedico() const { return idMedico; }
    const TDefUnidad* DarTipoTripulacion() const { return tipoTripulacion; }
    void PonerTipoTripulacion(const TDefUnidad* nuevo) { tipoTripulacion = nuevo; }
    // The siege tower it drives (owned, made by CrearOcupacion), or null.
    COcupacionTorreAsalto* DarOcupacion() const { return ocupacion; }
    // Takes the carrier over in place of its own, which goes.
    void PonerOcupacion(COcupacionTorreAsalto* nueva);
    // Its listeners, told of the troops made out of it and of its wall actions; not owned, not
    // saved, null when none.
    CReceptorTropa* DarReceptor() const { return receptor; }
    void PonerReceptor(CReceptorTropa* nuevo) { receptor = nuevo; }
    CReceptorAccionTropa* DarReceptorAccion() const { return receptorAccion; }
    void PonerReceptorAccion(CReceptorAccionTropa* nuevo) { receptorAccion = nuevo; }
    CControlTropa& DarControl() { return control; }
    const CControlTropa& DarControl() const { return control; }
    CMovimientoTropa* DarMovimiento() const { return movimiento; }
    // The world's zone entries whose zones hold the reference point.
    const CLista<TEntradaZona*>& DarZonas() const { return zonas; }
    CCerebroTropa* DarCerebro() const { return cerebro; }
    CComportamientoTropa* DarComportamiento() const { return comportamiento; }
    // The exploration controller of an explorer type; null for the others.
    CExploracionTropa* DarExploracion() const { return exploracion; }
    CDepuracionTropa* DarCuerpoDepuracion() const { return cuerpoDepuracion; }
    CIconosTropa* DarIconos() const { return iconos; }
    CPendonTropa* DarPendon() const { return pendon; }
    const CVectorDinamico<TDefHabilidad*>& DarHabilidades() const { return habilidades; }
    // Ids of the mirage troops it keeps.
    CLista<int32_t>& DarEspejismos() { return espejismos; }
    // The projectile stuck in it (a net, a pilum), owned; null when none.
    CProyectil* DarProyectil() const { return proyectil; }
    // Attaches the projectile in place of any other, which goes.
    void PonerProyectil(CProyectil* nuevo);
    // Where a projectile it carries sits.
    TVector3 DarPuntoProyectil() const { return DarPosicion3D(); }
    uint32_t DarTicks() const { return ticks; }
    // The point it sees from, its radius in cells and its vision flags, as its sight was last
    // computed.
    void PonerVision(const TVector3& punto, int32_t radio, uint32_t banderas) {
        puntoVision[0] = punto.x;
        puntoVision[1] = punto.y;
        puntoVision[2] = punto.z;
        radioVision = radio;
        banderasVision = banderas;
    }
    // The vision flags of its sight as last computed. kVisionTerreno among them only says that
    // this machine's display showed that sight; no other machine's copy of the troop has it.
    uint32_t DarBanderasVision() const { return banderasVision; }
    void PonerBanderasVision(uint32_t banderas) { banderasVision = banderas; }
    // The packed cells its sight reveals, and those it marked on the visual terrain.
    CVectorDinamico<int32_t>& DarCeldasVision() { return celdasVision; }
    CVectorDinamico<int32_t>& DarCeldasMarcadas() { return celdasMarcadas; }
    int32_t DarContadorEfectos() const { return contadorEfectos; }

private:
    // The slots of the first numFilasMover rows (-1 all) move by the offset.
    void DesplazarPuestos(const TVector2D& desplazamiento, int32_t numFilasMover);
    void EntrarEnCasilla();
    // Steps of CrearFilas and AsignarPuestos.
    [[nodiscard]] int IniciarFilas(int32_t cuantas, const int32_t* posicionesPorFila);
    void ColocarFilasGeneradas(const CDefFormacion* def);
    void AsignarPuestosDefinidos(CLista<CUnidad*>* libres);
    void AsignarPuestosGenerados(CLista<CUnidad*>* libres, const TVector2D& media);
    void RepartirPuestosCompartidos();
    // Puts the soldier in the slot (row and column written both ways).
    void OcuparPuesto(CUnidad* unidad, int32_t fila, int32_t columna);
    // The soldier of that id, null when the id is stale or not a soldier.
    CUnidad* BuscarUnidad(int32_t id) const;
    bool EsFormacionTabla() const;
    // Steps of DarPosicionValidaFormacion.
    bool AjustarPuntoFila(int32_t fila, int32_t columna, const TVector2D& punto,
                          TVector2D* ajustado) const;
    TVector2D AcercarAReferencia(const TVector2D& punto) const;
    bool EsTerrenoVedado(const TVector2D& punto, uint32_t celda, uint32_t celdaTropa) const;
    bool EsPuntoTransitableTropa(const TVector2D& punto) const;
    // Whether the obstacle keeps this troop's slots off it.
    bool ObstaculoBloquea(const CObstaculo* obstaculo) const;
    // The point moves out of the obstacle: through the nearer side of its box, else onto its
    // circle.
    void EmpujarFueraDeObstaculo(const CObstaculo* obstaculo, TVector2D* punto) const;
    // Whether a nearby obstacle other than the two holds the point.
    bool HayOtroObstaculoEn(const TVector2D& punto, const CObstaculo* uno,
                            const CObstaculo* otro) const;
    TVector2D SalirDeMurallaPuerta(const TVector2D& punto) const;
    // Steps of SeguirUnidadesMuralla: off the wall to the soldiers' centre, or onto the
    // section the last soldier stands on.
    void BajarDeMuralla();
    void SubirAMuralla(CMuralla* muralla, const TVector2D& puntoUltima);
    // Steps of RestablecerTrasCarga: the cells of its sight count once more in the local map;
    // it joins the groups its group properties name.
    void ContarVisionLocal(CMapaVisibilidad* mapa);
    void AnyadirAGruposIA(CRegistroGrupos* registro);
    // Steps of Serializar, each a run of the block's entries that does nothing once the error
    // word is set.
    void SerializarCabecera(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    void SerializarCampos(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    void SerializarGeometria(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    void SerializarMiembros(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    void SerializarListas(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    void SerializarUnidades(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    void SerializarFormacion(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    void SerializarFilas(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    void SerializarArmas(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    void SerializarAnexos(CArchivo* archivo, CContextoSerializacion* contexto, int* resultado);
    void SerializarPropiedadesIA(CArchivo* archivo, CContextoSerializacion* contexto,
                                 int* resultado);
    void SerializarEmisorTropa(CArchivo* archivo, CContextoSerializacion* contexto,
                               int* resultado);
    // The load's last entry: what the block does not hold, and the context's civilization.
    void TerminarCarga(CContextoSerializacion* contexto);
    // Steps of MarcarVisibleLocal over the local civilization's map and the visual terrain
    // (mapa null: every marked tile revealed; else those the map no longer counts hidden).
    void RevelarCeldas(CMapaVisibilidad* mapa);
    void OcultarCeldas(CMapaVisibilidad* mapa, uint32_t depuracion);
    void MarcarTeselas(ITerrenoVisual* terreno, const CMapaVisibilidad* mapa) const;
    // A flush was made within the flock distance lately.
    bool HayBandadaReciente(const CLista<TMarcaBandada*>& marcas) const;
    // A bird of the critter type joins the world at the point; one that cannot start goes.
    void SoltarPajaro(const char* nombre, const TVector3& punto);
    // The mana base of an ability value block's origin.
    float BaseMana(int32_t origen) const;
    // The type's ability list holds the interned name.
    bool TipoTieneHabilidad(const char* interno) const;
    // The wall section a row lies on (null: the ground) and the row's centre.
    const CMuralla* MurallaDeFila(int32_t fila) const;
    TVector2D CentroFila(int32_t fila) const;
    // The first soldier that passes the test, and how many do, in list order.
    template <class F>
    CUnidad* BuscarUnidadQue(F prueba) const {
        for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
            if (prueba(nodo->elemento)) {
                return nodo->elemento;
            }
        }
        return nullptr;
    }
    template <class F>
    int32_t ContarUnidadesQue(F prueba) const {
        int32_t cuenta = 0;
        for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
            cuenta += prueba(nodo->elemento) ? 1 : 0;
        }
        return cuenta;
    }
    // Steps of ColocarEnMuralla and DistribuirFilasEnMuralla.
    // The rows the wall formation makes of the formation soldiers.
    int32_t FilasEnMuralla() const;
    static CSegmentoMuralla* SegmentoInicial(const CMuralla& muralla);
    // One side of the walk takes its need from the length left on its segment, or moves on to a
    // joined segment; returns the shortfall of a side that cannot go on.
    static float AvanzarEnSegmento(float* necesidad, float* restante, TVector2D* extremo,
                                   CSegmentoMuralla** segmento,
                                   CLista<CSegmentoMuralla*>* usados, bool alFinal);
    // The side walks on to the row's place and lays the row across the walkway there; false
    // when the walkway ends first.
    bool ColocarFilaEnSegmento(TLadoPaseo* lado, TTendido* tendido, bool haciaAtras,
                               int32_t fila);
    void HacerSitioEnPaseo(TLadoPaseo* partida) const;
    // The distance from the row to the next one in the walking order.
    float AvanceTrasFila(int32_t fila, bool haciaAtras) const;
    void TomarFilasTendidas(const TTendido& tendido);
    // The soldier leaves for the other troop; false, the soldier back here, when it cannot join.
    bool PasarUnidad(CUnidad* unidad, CTropa* otra);
    // A machine's obstacle came near: see AvisarMaquina.
    void ApartarseDeMaquina(const CObstaculo* obstaculo);
    // Steps of Tripular.
    bool TripularMaquina(CTropa* maquina);
    void TomarEspecialDe(CTropa* maquina, CUnidad* especial);
    void RepartirManaTripulacion(CTropa* maquina) const;
    // Steps of MandarUnidadesAPuestos and RecolocarUnidades.
    bool FilaDentroDeLimite(int32_t fila, bool desdeAtras, int32_t limiteFilas) const;
    void MandarAPuesto(CUnidad* unidad, const TVector2D& destino, bool girarCuerpos);
    void GirarEnPuesto(CUnidad* unidad, bool girarCuerpos);
    // The wall section the soldier's place lies on: its row's, else the troop's; -1 the ground.
    int32_t MurallaDePuesto(const CUnidad* unidad) const;
    // Parthian riders shooting on the move are not made to draw again.
    bool DisparaAlHuir() const;
    // A slot pushed out of an obstacle sends the troop back to its standard formation.
    void VolverFormacionEstandarPorObstaculo();
    // The definition of its centurion soldier, whose bonuses join its weapon's and defence's.
    const TDefUnidad* DefCenturion() const;
    // Steps of ElegirArma: the carrier's weapon written out (true) when it is the one; else the
    // weapon it fights with by itself (null: the default weapon).
    bool ElegirArmaContenedor(TDefArma* salida, int32_t idObjetivo) const;
    const TDefArma* ArmaPropia() const;
    // True when the soldier settled on its place.
    bool RecolocarUnidad(CUnidad* unidad, const TVector2D& destino, float alcance);
    TVector2D ComprobarLineaPuesto(const TVector2D& punto) const;
    // A blocked slot's replacement, unless the soldier could not walk there (off a wall only).
    TVector2D PuestoAlcanzable(const TVector2D& punto, uint32_t celdaTropa) const;
    // Steps of Init.
    void PonerValoresIniciales();
    void ColocarEnMurallaInicial();
    // Steps of End.
    void DestruirUnidades();
    void DestruirSubobjetos();
    // Empties the lists and re-creates the arrays; 1 when out of memory.
    int VaciarContenedores();
    // The movement takes the type's passability, terrain mask and turning rate.
    void TomarMovimientoTipo();
    // A new sound emitter of the type's kind in place of any other.
    int CrearEmisorSonidos();
    // While marching, the nearby obstacles are listed again every 10 / speed ticks.
    void ActualizarRegionMarcha();
    // Mana recovery, automatic abilities, regeneration and the formation's mana check.
    void ActualizarManaYHabilidades();
    // Steps of AnyadirUnidad and QuitarUnidad.
    void AnotarEspecial(const CUnidad* unidad);
    void OlvidarEspecial(const CUnidad* unidad);
    void VolverFormacionEstandarSiFalta();
    // The attack behaviour's count of soldiers in close combat follows a soldier joining or
    // leaving.
    void ContarCarga(const CUnidad* unidad, bool anyadida);
    // A soldier left: each mirage of the troop loses one, or all go when no medic is left.
    void MermarEspejismos();
    // The subject of the hit-point questions: the machine, else the centurion; null for none.
    // *falta tells whether that special soldier was asked for and not found.
    const CUnidad* DarSujetoVida(bool* falta) const;
    bool TieneEspecial(int32_t id) const { return id != -1; }
    // The heading towards the point from the reference point.
    float AnguloHacia(const TVector2D& punto) const;
    // The order prologue: LimpiarOrden(true) when limpiar, the controller's AnularOrden when
    // anular, and running from bit 0 of the options when correr.
    void PrologoOrden(bool limpiar, bool anular, bool correr, uint32_t opcionesOrden);
    // The record of the code with the options, run by the controller now.
    bool EjecutarRegistro(int32_t codigo, const TVector2D& punto, int32_t valor,
                          uint32_t opcionesOrden, uint8_t bandera = 0);
    // Steps of OrdenAtacar.
    bool DebeAnularParaAtacar(const CEnte* objetivo) const;
    // Shared tests and steps of the checks.
    bool EnTransformacionLigera() const;
    bool TransformandoACenturion() const;
    bool EsEspejismo() const;
    uint32_t FlagsComportamiento() const;
    // The entity of the id, null when stale or -1.
    CEnte* BuscarEnte(int32_t id) const;
    bool EstaEnRed() const;
    bool HayTropaConSitio(const CLista<int32_t>* ids) const;
    bool EsObjetivoHostil(const CTropa* t, const CEstructura* s) const;
    bool DemasiadoCercaParaEmbestir(const CTropa* objetivo) const;
    bool EstructuraDanyadaVista(const CEstructura* estructura) const;
    bool MaquinaDanyada(const CTropa* otra) const;
    bool SitioGuarnicionLibre(const CEstructura* estructura) const;
    bool ObstaculoDesplazaUnidades() const;
    bool EntradaTransitable(const CEstructura* estructura) const;
    bool PuedeInteractuarPueblo(const CPueblo* pueblo) const;
    bool PuedeTripular(const CTropa* maquina) const;
    // Whether the civilization forbids the player order code for those definitions; false
    // without civilization or restrictions.
    bool Restringido(int32_t codigo, const TDefUnidad* defUnidad = nullptr,
                     const TDefEstructura* defEstructura = nullptr,
                     const TDefHabilidad* habilidad = nullptr) const;
    // The entry's node, or null.
    CLista<TEntradaColaTropa*>::TNodo* NodoCola(int32_t numero) const;
    // A copy of the entry at the queue's tail: 0, or 1 out of memory.
    int AnyadirEntradaCola(const TEntradaColaTropa& entrada);
    // The soldiers at building work go behind the idle ones, each side keeping its order.
    void PonerOciosasDelante();
    // Steps of the abilities (TropaHabilidades.cpp, TropaEfectos.cpp).
    bool EsCivilizacionHostil(const CCivilizacion* otra) const;
    bool PuedeUsarAhora(const TDefHabilidad* habilidad, int32_t idObjetivo,
                        uint32_t sinCondiciones) const;
    bool FamiliarVolviendo() const;
    bool FamiliarActivo() const;
    bool PruebasObjetivo(const TDefHabilidad* habilidad, int32_t idObjetivo) const;
    bool ObjetivoEnRango(const TDefHabilidad* habilidad, const CTropa* t) const;
    void VolverFormacionEstandarSinMana();
    bool TerminaPorTiempo(const TEfectoTropa& efecto, bool* vision) const;
    bool AbortaPorSituacion(const TDefHabilidad* habilidad) const;
    bool MejoraCenturionVigente(const TDefHabilidad* habilidad) const;
    void RecogerFamiliares();
    void BorrarEntrada(int32_t indice);
    // Steps of the healing searches (TropaAutomaticas.cpp).
    bool PuedeEmpezarCuracion() const;
    void CurarHeridaCercana(const TDefHabilidad* habilidad);
    void QuitarImpulsoConstruccion();
    // Steps of the mirages (TropaEspejismos.cpp).
    int CrearUnidadesEspejismo(CTropa* espejismo, int32_t cuantas, const TVector3& punto);
    // A village it is entering that lists it as arriving files it again by queue length.
    void ReordenarEnPueblo();
    void RefrescarSiSeleccionada() const;

    uint32_t flags = 0;
    uint32_t colorMinimapa = 0;
    uint32_t bloqueos = 0;
    uint32_t marcas = 0;
    uint32_t habilidadesActivas[2] = {};
    int32_t esperaVista = 0;
    int32_t valorGuardado = 0;
    int32_t unidadesConAccion = 0;
    int32_t idConstruccion = -1;
    uint32_t tickMarcaCeldas = 0;
    char formacionPendiente[kLongitudFormacionPendiente] = {};
    CMovimientoTropa* movimiento = nullptr;
    CDepuracionTropa* cuerpoDepuracion = nullptr;
    CControlTropa control;
    CCerebroTropa* cerebro = nullptr;
    CComportamientoTropa* comportamiento = nullptr;
    CExploracionTropa* exploracion = nullptr;
    CLista<CUnidad*> unidades;
    CVectorDinamico<int32_t> reservas;
    CFilaFormacion* filas = nullptr;
    int32_t numFilas = 0;
    int32_t numUnidadesFormacion = 0;
    int32_t numEspeciales = 0;
    int32_t idCenturion = -1;
    int32_t idMedico = -1;
    int32_t idMaquina = -1;
    const TDefUnidad* tipoTripulacion = nullptr;
    const CDefFormacion* formacion = nullptr;
    int32_t filaDelante = -1;
    CCivilizacion* civilizacion = nullptr;
    const TDefUnidad* tipo = nullptr;
    COcupacionTorreAsalto* ocupacion = nullptr;
    bool visionBloqueada = false;
    int32_t idTropaObjetivo = -1;
    int32_t idEstructuraObjetivo = -1;
    int32_t idEspejismo = -1;
    CIconosTropa* iconos = nullptr;
    CLista<TEntradaZona*> zonas;
    CVectorDinamico<int32_t> celdasVision;
    CVectorDinamico<int32_t> celdasMarcadas;
    float esquinas[8] = {};
    uint8_t seleccionada = 0;
    float caja[4] = {};
    CLista<int32_t> obstaculosCercanos;
    uint32_t tickRegion = 0;
    int32_t mana = 0;
    CProyectil* proyectil = nullptr;
    CReceptorTropa* receptor = nullptr;
    CReceptorAccionTropa* receptorAccion = nullptr;
    CPendonTropa* pendon = nullptr;
    CLista<int32_t> unidadesApartadas;
    CLista<int32_t> unidadesDetenidas;
    int32_t valorOyente = 0;
    CVectorDinamico<TDefHabilidad*> habilidades;
    CVectorDinamico<TEfectoTropa*> efectos;  // owned
    CVectorDinamico<const TDefHabilidad*> habilidadesMarcadas;
    CLista<CPropiedadIA*> propiedadesIA;
    int32_t unidadesVivas = 0;
    int32_t unidadesMostradas = 0;
    const TDefArma* arma = nullptr;
    const TDanyoNombrado* armasFormacion = nullptr;
    CLista<int32_t> espejismos;
    CLista<int32_t> tropasVinculadas;
    int32_t cuentaDiez = 1;
    int32_t idPuenteColocacion = -1;
    int32_t peticionResalte = 0;
    uint8_t enTorre = 0;
    uint8_t marcaIA = 0;
    // Not saved: the computer player sets them again on its next step.
    int32_t idEstructuraEntrada = -1;
    int32_t unidadesAsignadas = 0;
    uint32_t opciones = 0;
    int32_t vida = 0;
    uint8_t marcaGuardada = 0;
    float anchoFormacion = 0.0f;
    float fondoFormacion = 0.0f;
    int32_t idUnidadVinculada = -1;
    int32_t idFuenteRegeneracion = -1;
    uint32_t tickRegeneracion = 0;
    CVectorDinamico<int32_t> idsPendientes;
    int32_t contadorEfectos = 0;
    int32_t soldadosQuemandose = 0;
    int32_t cuentaHabilidad = 0;
    int32_t valorHabilidad = 0;
    int32_t contadorComportamiento = 0;
    float puntoVision[3] = {};
    int32_t radioVision = 0;
    uint32_t banderasVision = 0;
    uint32_t ticks = 0;
    int32_t muertesCausadas = 0;
    int32_t contactosMortales = 0;
    int32_t curaciones = 0;
    int32_t robosMana = 0;
    CLista<TEntradaColaTropa*> cola;
};
