#pragma once
// The world of a loaded mission: the one object that owns everything in it. Through it the
// simulation reaches the logic map, the civilizations, the entity table, the projectiles, the
// structures, the critters, the script, the routes, the AI data and the visual scenery. The game
// mode drives it: Reiniciar and the mission load fill it, Actualizar steps it once per logic tick,
// ActualizarInterpolado and Render once per frame, and Cerrar empties it again.
//
// Presentation reaches it through the services the shell plugs in (visual scenery, game mode,
// render device, the game sound manager); each may be missing, and a headless world steps the
// same without them.
#include <cstdint>

#include "base/Cuaternion.h"
#include "base/Lista.h"
#include "base/Matriz2D.h"
#include "base/TablaHash.h"
#include "base/Vector3.h"
#include "base/VectorDinamico.h"
#include "map/GestorCaminos.h"
#include "map/MapaLogico.h"
#include "map/PlanificadorGrupos.h"
#include "world/AlturasTerreno.h"
#include "world/EmisorSonidos.h"
#include "world/GeneradorParticulas.h"
#include "world/ListaZonas.h"
#include "world/Marcador.h"
#include "world/TablaEntes.h"
#include "world/TablaIds.h"

class CArchivo;
class CCivilizacion;
class CContextoSerializacion;
class CCritter;
class CDatosIAMision;
class CLectorDatos;
class CEnte;
class CAndamio;
class CEstructura;
class CMapaLogicoReducido;
class CMapaVisibilidad;
class CObstaculo;
class CCondicionEnte;
class CProyectil;
class CConsultaAgua;
class CRegistroRutas;
class CScriptMision;
class CTropa;
class CUnidad;
class CVistaDepuracionMapa;
class CZonaPradera;
class ICamara;
class ICampoViento;
class IConfiguracionJuego;
class IDispositivoRender;
class IEscenarioVisual;
class IModoJuego;
class IRenderContext;
class IReproductorCinematica;
class ITerrenoVisual;
struct TDefTipoTerreno;
struct TDefUnidad;
struct TMarcaBandada;
struct TAvisoJuego;
struct TSonidoAmbiente;
struct TZonaVision;

constexpr int kCubetasEntesConNombre = 100;
constexpr int kCubetasObjetosConNombre = 100;
constexpr int kLongitudNombreEscenario = 256;
// The logic tick, in milliseconds: the script's clock runs at the tick count times this.
constexpr int32_t kDuracionTick = 66;
// Side of the scratch grid of the field-of-view code.
constexpr int kLadoRejillaVision = 51;

// The scenario files that a mission's scenario block names, in the order of their slots.
enum TFicheroEscenario {
    ESCENARIO_VISUAL,
    ESCENARIO_LOGICO,
    ESCENARIO_OBJETOS,
    ESCENARIO_AGUA,
    ESCENARIO_OLAS,
    ESCENARIO_NIEBLA,
    ESCENARIO_MINIMAPA,
    ESCENARIO_MINIMAPA_2,  // the second minimap picture, named after the first
    ESCENARIO_PRADERAS,
    ESCENARIO_SCRIPT,
    ESCENARIO_MURALLAS,
    ESCENARIO_ESQUIVABLES,
    ESCENARIO_DATOS_IA,
    ESCENARIO_ZONAS_ACC,
    NUM_FICHEROS_ESCENARIO,
};

class CMundo {
public:
    using TNodoEnte = CLista<CEnte*>::TNodo;

    // Empty: nothing loaded, every list and vector empty, no service plugged in.
    CMundo();
    // Frees whatever is loaded.
    ~CMundo();
    CMundo(const CMundo&) = delete;
    CMundo& operator=(const CMundo&) = delete;

    // --- loading and unloading ---
    // Forgets the mission state at the start of a mission load: not ready, no game mode, tick
    // 0, no scenario names, no atmospheric effect, the visit mark back to 1. The loaded flag is
    // kept; nothing is freed (the close before it did).
    void ReiniciarEstadoMision();
    // Frees what is loaded, then re-creates the members for a load: the visual scenery started,
    // the entity table and the name registries, the obstacle and projectile indexes, the wind,
    // the world sound emitter, the vision grid and the water test; for a mission load
    // (partidaGuardada false) also the script and the route registry, which a saved game
    // brings itself. 0, or the code of the first step that failed.
    [[nodiscard]] int Reiniciar(bool partidaGuardada = false);
    // Frees everything a load built, in the order that keeps each release's references alive.
    // Safe on an empty world and when called twice.
    void Descargar();
    // Unloads a loaded mission and stops every game sound; in every case the game sound pause
    // ends.
    void Cerrar();
    // Builds the path manager over the logic map as it stands (map, walls, obstacles and
    // structures in place) with the map's structure answers, then starts the group planner on
    // the map; the planners read the ground from the world's height grid through the map. 0, or
    // 1 when out of memory.
    [[nodiscard]] int PrepararCaminos();
    // The start of play: visibility reset, the troops' start orders, the ambient sounds, the
    // camera on the local civilization's start point, the script's start and one world tick.
    // Returns 0.
    int Iniciar();
    // Loads the visual terrain the mission names, when it is not loaded yet, and hands it to the
    // logic map; a failure tells the user. The value is stored as the scenery's start flag
    // either way. Nothing when no visual terrain file is named.
    void IniciarEscenarioVisual(int32_t valor);
    // A visual terrain file is named, its terrain is loaded and the scenery has been started.
    bool HayEscenarioVisual() const;

    // --- scenario files ---
    // Loads the scenario files the scenario record names, in order: the visual terrain, object
    // map, rivers, shore waves and fog into the visual scenery, then the logic map (a mission
    // load then makes its 2x2-block summary from it), the meadows and, unless the status is a
    // failure, CompletarMapa; each file step only when its file is named. A visual step that
    // fails tells the user and loading goes on, the status being that of the last step run; a
    // failing logic map, meadow, walls or obstacles file tells the user and ends the load with
    // 1. A name that is absolute or leaves the data root fails its step. partidaGuardada: a
    // saved game is loading; it stops after the logic map, and its load runs CompletarMapa
    // once the saved meadow areas are in.
    [[nodiscard]] int CargarFicherosEscenario(bool partidaGuardada);
    // Each reads one scenario file into the world: 0, or 1 when the file cannot be opened or is
    // damaged; the meadows also fail with the scenery's error when their graphics do not load.
    [[nodiscard]] int CargarMapaLogico(const char* fichero);
    [[nodiscard]] int CargarPraderas(const char* fichero);
    [[nodiscard]] int CargarMurallas(const char* fichero);
    [[nodiscard]] int CargarEsquivables(const char* fichero, bool partidaGuardada);
    // The grass model the meadow file named, for the visual meadow; empty before one is read.
    const char* DarModeloPraderas() const { return modeloPraderas; }
    // The 2x2-block summary of the logic map, built once when the map loads; null before.
    CMapaLogicoReducido* DarMapaReducido() const { return mapaReducido; }

    // --- saved game blocks of the map's summaries ---
    // The visual meadow graphics' name (presence first) and the meadow areas. 0 or the first error.
    [[nodiscard]] int SerializarPraderas(CArchivo* archivo, CContextoSerializacion* contexto);
    // The reduced logic map behind its presence mark. 0 or the first error.
    [[nodiscard]] int SerializarMapaReducido(CArchivo* archivo, CContextoSerializacion* contexto);

    // --- the world block of a saved game (MundoSerializar.cpp) ---
    // Writes the running world, or rebuilds it: the world is reset, the scenario files it names
    // are read again, the script compiled again and the saved state laid over them. 0, or 1 at
    // the first failure; what a failed load built stays in the world for the caller to close.
    [[nodiscard]] int Serializar(CArchivo* archivo, CContextoSerializacion* contexto);

    // --- weather (MundoLluvia.cpp) ---
    // Starts the weather again from the terrain configuration: its kind sets the rain state (snow
    // 2, sand storm 3, anything else 1) and the scenery's weather restarts in that state's mode.
    void AplicarLluvia();
    // The scenery's weather object, from the terrain configuration, when it has none.
    void CrearLluvia();
    // 0 before the weather was started.
    int32_t DarEstadoLluvia() const { return estadoLluvia; }

    // --- civilizations and troops ---
    // A side of the mission, with the race of that name and the next index; kind "NEUTRAL" or
    // "HUMANA" (any other word: neither). Null on failure or when 32 sides exist.
    CCivilizacion* CrearCivilizacion(const char* nombre, const char* raza, int32_t color,
                                     const char* tipo);
    // A troop of the type in the formation, joined to its civilization, with its soldiers: the
    // count brought into the formation's limits for a type without special kind (0 stays 0), or
    // with the crew flag a machine of a civilization and one crew soldier per named position of
    // its standard formation. Null for an unknown formation or type (the user is told) or when a
    // soldier fails; nothing is left behind.
    CTropa* CrearTropa(CCivilizacion* civilizacion, float orientacion, const TVector3& posicion,
                       int32_t numUnidades, const char* tipo, const char* formacion,
                       bool tripulacion);
    // Its civilization drops it, the map forgets it, it is destroyed. Nothing for null.
    void DestruirTropa(CTropa* tropa);

    // --- the mission file ---
    // Loads the mission file (a name under the data root) into the world, closing what was
    // loaded first: the mission's blocks with their scenario files, the fortresses' owners, the
    // script and the AI data. The game mode (may be null) is kept. 0, or the first failing step's
    // code with the world closed again (1 when the file cannot be read).
    [[nodiscard]] int CargarMision(const char* fichero, IModoJuego* modo);
    // Reads a mission file's blocks into the world, keyword after keyword, until the end or the
    // first block that fails, whose result it returns. 0 on success.
    [[nodiscard]] int LeerMision(CLectorDatos* lector);
    // A civilization block: a new civilization, or the one of the world its *NOMBRE names, with
    // the block's values and troops. Null when the block fails (a keyword before *NOMBRE, no
    // memory, no room for another side); a new one is not in the world yet.
    CCivilizacion* LeerCivilizacion(CLectorDatos* lector);
    // A troop block of the civilization: the troop with its names, mana, start order, AI
    // properties and experience. 0 with the troop, or with none (nothing left behind) when the
    // block names no known type or formation or the troop cannot be completed; 1 when a troop
    // of a known type and formation cannot be made at all (the entity table is full, or memory
    // ran out): the mission cannot be played as written.
    [[nodiscard]] int LeerTropa(CCivilizacion* civilizacion, CLectorDatos* lector, CTropa** tropa);
    [[nodiscard]] int LeerCritter(CLectorDatos* lector);
    // Fills the route registry; 1 without one, for a keyword other than *RUTA or a route that
    // fails (no id, an unknown mode, a bad stop).
    [[nodiscard]] int LeerBancoRutas(CLectorDatos* lector);
    // A structure block; a structure it does not make is passed over and loading goes on.
    [[nodiscard]] int LeerEstructura(CLectorDatos* lector);
    // The blocks of the mission file; each reads its own block from the reader's position and
    // returns 0 on success.
    [[nodiscard]] int LeerEscenario(CLectorDatos* lector);
    [[nodiscard]] int LeerZona(CLectorDatos* lector);
    [[nodiscard]] int LeerSonido(CLectorDatos* lector);
    [[nodiscard]] int LeerMusica(CLectorDatos* lector, bool batalla);
    [[nodiscard]] int LeerRutaCamara(CLectorDatos* lector);
    [[nodiscard]] int LeerColocacionCamara(CLectorDatos* lector);
    [[nodiscard]] int LeerParticulas(CLectorDatos* lector);
    // The script zones of the mission.
    CListaZonas& DarListaZonas() { return listaZonas; }

    // --- the mission script ---
    // Compiles the script file (a name under the data root) into the world's script and binds a
    // new game environment over this world to it; play starts it (Iniciar), each step runs its
    // trigger pass and Descargar runs its End trigger. 0, or 1 after the compile errors have gone
    // to the script output (the mission load then fails).
    [[nodiscard]] int CargarScript(const char* fichero);
    // The script in a saved game: a presence byte (the script holds a program), then the
    // environment's record and the script's, each behind its own presence byte. Loading makes a
    // new script (without program when none was saved) and a new environment, which goes into the
    // context before the script compiles its file again and restores its state over it; the
    // environment takes the world from the context. 0 or the first error.
    [[nodiscard]] int SerializarScript(CArchivo* archivo, CContextoSerializacion* contexto);

    // --- steps ---
    // One world step of 66 ms.
    void Actualizar();
    // The step of a held game: only the scenery, the script and the tick counter move.
    void ActualizarEscenarioYScript();
    // The per-frame step, with the game mode's two frame values.
    void ActualizarInterpolado(float a, float b);
    // Draws the world and its debug views; nothing without a context. The scenery draws the whole
    // map instead of the camera's view when asked.
    void Render(IRenderContext* contexto, bool mapaCompleto = false);

    // --- civilizations ---
    // A new civilization of that name with the next index and player, not in the world yet;
    // null when out of memory or when 32 sides exist.
    CCivilizacion* NuevaCivilizacion(const char* nombre);
    // The civilization joins the world (the world owns it from then on) and its name the
    // named-object table, unless another holds that name. False, the caller keeping it, when
    // out of memory.
    [[nodiscard]] bool AnyadirCivilizacion(CCivilizacion* civilizacion);
    // The first civilization with that id (its index); null when none.
    CCivilizacion* BuscarCivilizacion(int32_t id) const;
    // The named-object table's entry: exact, case-sensitive name; null for none or a null name.
    CCivilizacion* BuscarObjetoPorNombre(const char* nombre) const;
    // The first civilization whose display name equals the text without regard to case.
    CCivilizacion* BuscarCivilizacionPorNombre(const char16_t* nombre) const;
    // The first civilization marked neutral; null when none.
    CCivilizacion* DarCivilizacionNeutral() const;
    // The local player's main civilization: the first one the local player controls; null
    // before a game.
    CCivilizacion* DarCivilizacionLocal() const;
    // Kills every soldier of the named civilization's troops through its behaviour.
    void MatarCivilizacion(const char* nombre);

    // --- entities ---
    // Fresh registration (fresca) gives the entity a new id; otherwise the saved id is put back.
    int32_t RegistrarEnte(CEnte* ente, bool fresca, int32_t id) {
        return fresca ? tablaEntes.RegistrarNuevo(ente) : tablaEntes.RegistrarConId(ente, id);
    }
    // The entity joins the named-entity list; the name enters the name table unless an entity
    // already holds it there.
    void RegistrarNombreEnte(CEnte* ente, const char* nombre);
    // The next visit mark; after 0xFFFFFFFF it starts again at 1 and every entity's mark is
    // cleared, so no entity carries a mark the counter could repeat.
    void NuevaMarcaVisita();
    uint32_t DarMarcaVisita() const { return marcaVisita; }
    // Puts the mark back, as a restored world has it.
    void PonerMarcaVisita(uint32_t marca) { marcaVisita = marca; }
    // The interface forgets the soldier, which is then destroyed.
    void DestruirUnidad(CUnidad* unidad);

    // --- projectiles ---
    // The projectile (filed in the projectile index) starts flying.
    void AnyadirProyectil(CProyectil* proyectil);
    // Destroys a flying projectile; false, nothing destroyed, when it is not flying.
    bool QuitarProyectil(CProyectil* proyectil);
    // Takes the id off the resting list and destroys its projectile when the index holds it.
    // Returns whether the id was resting.
    bool QuitarProyectilReposo(int32_t id);
    bool QuitarProyectilReposo(CProyectil* proyectil);
    // Whether a flying projectile of the shooter has the target as its target.
    bool HayProyectilEntre(const CEnte* tirador, const CEnte* objetivo);

    // --- obstacles ---
    // The obstacle (filed in the obstacle index first) enters its map sector and the world's
    // obstacle list; the list's new count, or -1 when out of memory.
    [[nodiscard]] int AnyadirObstaculo(CObstaculo* obstaculo);
    // Takes the obstacle of the id off the map and out of the world, and frees it; nothing for
    // -1.
    void QuitarObstaculo(int32_t id);
    CObstaculo* BuscarObstaculo(int32_t id) const { return tablaObstaculos.Buscar(id); }

    // --- upkeep run by the step ---
    // Dying soldiers take their reduced step and go when their death has played; the soldiers
    // that died this tick leave their troops to start dying.
    void ActualizarMoribundos();
    // Soldiers of troops that lost some are marked dead; critters without hit points go.
    void LimpiarCritters();
    // Ids that no longer name a structure, and structures due for removal, leave the world.
    void LimpiarEstructuras();
    // The bird-startle spots count down; those that run out from 1 go.
    void ActualizarMarcasBandada();

    // --- scenery and sound ---
    // Every ambient sound of the mission starts at its points.
    void IniciarSonidosAmbiente();
    // The cinematic held so far is ended and freed; the new one (may be null) is kept.
    void CambiarCinematica(IReproductorCinematica* nueva);
    // Every fortress that holds a troop of a non-neutral civilization and has no owner yet goes
    // to the first such civilization.
    void AsignarFortalezas();

    // --- queries ---
    // The ids of every troop of the AI group, in civilization and troop order.
    void DarTropasDeGrupo(const char* grupo, CLista<int32_t>* ids);
    // Troops with soldiers that target the old troop target the first new id instead.
    void AvisarCambioTropa(int32_t idViejo, const int32_t* idsNuevos);
    // The live structures whose squared ground distance to the point is at most radio2.
    void DarEstructurasEnRadio(const TVector2D& punto, int32_t radio2, CListaEntes* lista);
    // Troops closer than 10 to the point, except the exempt one, list their nearby obstacles
    // again.
    void RefrescarObstaculosCercanos(const TVector2D& punto, int32_t idExento);
    // The first meadow area whose cell under the point civilization number n believes to hold
    // grass; null when none.
    CZonaPradera* DarZonaPraderaEnPunto(const TVector2D& punto, int civilizacion);

    // --- notices for the local player (MundoAvisos.cpp) ---
    // The attacker troop attacks the victim; flag is true when the attacker is the local
    // player's. The local player hears of its troops attacking or attacked, and fighting that
    // concerns a local civilization brings the battle music in.
    void AvisarAtaque(const CTropa* atacante, const CEnte* victima, int32_t flag);
    // The structure's village is under siege; for a local player only.
    void AvisarAsedio(const CEstructura* estructura);
    // The troop is 20 or more from its movement's destination.
    void AvisarLejosDeRuta(const CTropa* tropa);
    // The civilization marks the point for every computer strategy and the local player.
    void MarcarPuntoParaTodos(CCivilizacion* civilizacion, const TVector2D& punto);
    // The civilization marks the point for its allies' strategies and, when an ally, the local
    // player.
    void MarcarPuntoParaAliados(CCivilizacion* civilizacion, const TVector2D& punto);
    // The structure of a local player's civilization finished training.
    void AvisarEntrenamiento(const CCivilizacion* civilizacion, const CEnte* estructura);
    // What a finished scaffold builds in its place (MundoConstruccion.cpp): a machine troop
    // manned by its builders, or the bridge, garrison or defence tower of the name, with their
    // obstacles. 0, or 1 when nothing could be made (nothing is then left behind).
    int CrearConstruccion(const char* nombre, CEstructura* andamio);
    // The local player's notice of a construction of its civilization, and the order watches of
    // key 24.
    void AvisarConstruccion(const CCivilizacion* civilizacion, const CEnte* ente);

    // --- map markers (MundoMarcadores.cpp) ---
    // A marker of the kind at the position, turned: the move banner, or the model of the name (a
    // visual definition's name or a model file's); the new marker count, or -1 when out of
    // memory.
    int AnyadirMarcador(int32_t tipo, const TVector3& posicion, const TCuaternion& orientacion,
                        const char* nombre);
    const CVectorDinamico<TMarcador>& DarMarcadores() const { return marcadores; }
    // Hides every marker's model, or shows them again; they go on counting down either way.
    void MostrarMarcadores(bool ocultar);
    // The cinematic mode of a scripted scene: the markers hidden while it is on, those placed
    // meanwhile too.
    void PonerModoCinematica(bool activo);
    bool EnModoCinematica() const { return modoCinematica; }
    // One tick: banners whose animation ended and models whose ticks ran out go.
    void ActualizarMarcadores();
    // The banners' animations move smoothly towards the next tick's time by the factor (0-1).
    void InterpolarMarcadores(float factor);
    // Files a new obstacle under the obstacle table's next id and enters it in the world; its
    // id, or -1 (the obstacle freed) when it cannot be filed. Null gives -1.
    int32_t RegistrarObstaculoNuevo(CObstaculo* obstaculo);
    // 1 when the script holds a compiled program, else 0.
    int EstadoScript() const;

    // --- visibility ---
    // One map per civilization index 0..numero-1 over the logic map's size and the visual
    // terrain, in place of any earlier ones; with enlazar, civilization i gets map i, and a
    // world without civilizations shows the whole terrain.
    void CrearMapasVisibilidad(bool enlazar, int numero);
    // The map of the civilization index; null when none.
    CMapaVisibilidad* DarMapaVisibilidad(int32_t indice) const;
    // Resets every map (ocultar: empty; else seen by one viewer) and the terrain's shown cells,
    // unless the debug switches keep everything shown, then has every civilization rebuild its
    // vision.
    void ReiniciarVisibilidad(bool ocultar, bool soloZonas);
    // Every troop works out again how the local player sees it, against the local map and the
    // debug switches.
    void RefrescarVisibilidadTropas();
    // The debug toggle of the whole terrain (the interface flips the switch first): uncovering
    // shows every tile; covering hides only the tiles the local map does not see now, and is not
    // done without a local civilization. Then the troops of every side the local player does not
    // share sight with refresh how they are seen.
    void ConmutarTerrenoDescubierto(bool descubrir);
    // a and b became allies: every side on a's map or b's map takes a's map. With rehacer their
    // troops withdraw first, the map is cleared and everything they see reveals again into it.
    void CompartirVisibilidad(CCivilizacion* a, CCivilizacion* b, bool rehacer);
    // The side's alliance broke: the others that shared its map take the map of the first of them,
    // it takes the map of its own index; both maps are cleared and each side reveals again.
    void SepararVisibilidad(CCivilizacion* civilizacion);
    // Shows (descubrir) or covers one tile of the visual terrain and marks the terrain changed.
    // Nothing without a terrain or outside it.
    static void MarcarCasillaTerreno(ITerrenoVisual* terreno, int x, int z, bool descubrir);

    // --- blinding zones ---
    // A zone of the civilization of that id (its index) over the field of view from the centre:
    // every troop of a side not allied with it is blinded while it stands in the zone, for that
    // many ticks (0 or fewer: until the world is reset). The zone reveals nothing to anybody.
    // The new number of zones, or 0 when no civilization has the id or out of memory.
    int32_t AnyadirZonaCegadora(int32_t idCivilizacion, const TVector3& centro, int32_t radio,
                                int32_t ticks, uint8_t bandera, const char* nombre);
    // The per-tick countdown: a zone whose ticks run out goes, and the hostile troops around its
    // centre see again.
    void ActualizarZonasCegadoras();
    // Whether a zone of a side not allied with the civilization of that id holds cell (x, z).
    // False when the id names no civilization; a zone whose owner is gone is foreign to all.
    bool EnZonaCegadoraAjena(int32_t idCivilizacion, int x, int z) const;
    // The zones, in order; the world owns them and the save keeps them.
    CVectorDinamico<TZonaVision*>& DarZonasCegadoras() { return zonasCegadoras; }

    // --- services ---
    // The visual scenery the shell plugs in; null in a headless world, whose objects then make
    // no graphic objects. The world does not own it.
    IEscenarioVisual* DarEscenarioVisual() const { return escenarioVisual; }
    void PonerEscenarioVisual(IEscenarioVisual* escenario);
    // The game mode that owns the world; null in a headless world.
    IModoJuego* DarModoJuego() const { return modoJuego; }
    void PonerModoJuego(IModoJuego* modo) { modoJuego = modo; }
    void PonerDispositivoRender(IDispositivoRender* dispositivo) { dispositivoRender = dispositivo; }
    // The player's settings; without them the engine flags are 0.
    void PonerConfiguracion(IConfiguracionJuego* nueva) { configuracion = nueva; }
    IConfiguracionJuego* DarConfiguracion() const { return configuracion; }
    // The game mode's debug flag word; 0 without a game mode.
    uint32_t DarPalabraDepuracion() const;

    // --- members ---
    bool EstaCargado() const { return cargado != 0; }
    void PonerCargado(bool valor) { cargado = valor ? 1 : 0; }
    bool EstaListo() const { return listo != 0; }
    void PonerListo(bool valor) { listo = valor ? 1 : 0; }
    int32_t DarTicks() const { return ticks; }
    CMapaLogico& DarMapa() { return mapa; }
    CAlturasTerreno& DarAlturasTerreno() { return alturasTerreno; }
    const CAlturasTerreno& DarAlturasTerreno() const { return alturasTerreno; }
    CGestorCaminos& DarGestorCaminos() { return gestorCaminos; }
    CPlanificadorGrupos& DarPlanificadorGrupos() { return planificadorGrupos; }
    CTablaEntes& DarTablaEntes() { return tablaEntes; }
    const CTablaEntes& DarTablaEntes() const { return tablaEntes; }
    CLista<CEnte*>& DarEntesConNombre() { return entesConNombre; }
    CTablaHash<TNodoEnte*>& DarNombresEntes() { return nombresEntes; }
    // Obstacles by obstacle id; the index owns them.
    CTablaIds<CObstaculo>& DarTablaObstaculos() { return tablaObstaculos; }
    // The obstacles registered in the map's sectors.
    CLista<CObstaculo*>& DarObstaculos() { return obstaculos; }
    // Projectiles by id; the world owns them.
    CTablaIds<CProyectil>& DarIndiceProyectiles() { return indiceProyectiles; }
    CLista<int32_t>& DarProyectilesVolando() { return proyectilesVolando; }
    CLista<int32_t>& DarProyectilesReposo() { return proyectilesReposo; }
    CVectorDinamico<CCivilizacion*>& DarCivilizaciones() { return civilizaciones; }
    CVectorDinamico<CMapaVisibilidad*>& DarMapasVisibilidad() { return mapasVisibilidad; }
    // Owned.
    CLista<CCritter*>& DarCritters() { return critters; }
    CVectorDinamico<int32_t>& DarIdsEstructuras() { return idsEstructuras; }
    CVectorDinamico<TGeneradorParticulas>& DarGeneradores() { return generadores; }
    // Owned; applied when play starts.
    CLista<CCondicionEnte*>& DarOrdenesIniciales() { return ordenesIniciales; }
    // Owned.
    CLista<TSonidoAmbiente*>& DarSonidosAmbiente() { return sonidosAmbiente; }
    CLista<TMarcaBandada*>& DarMarcasBandada() { return marcasBandada; }
    // Owned heap texts.
    CLista<char*>& DarActitudesCPU() { return actitudesCPU; }
    // Owned.
    CVectorDinamico<CZonaPradera*>& DarPraderas() { return praderas; }
    // Soldiers whose hit points reached zero this tick.
    CVectorDinamico<int32_t>& DarUnidadesMuertas() { return unidadesMuertas; }
    // Owned.
    CVectorDinamico<CUnidad*>& DarMoribundos() { return moribundos; }
    CMatriz2D<uint8_t>& DarRejillaVision() { return rejillaVision; }
    CEmisorSonidosMundo& DarEmisor() { return emisor; }
    // True the first time the key (a definition's address) asks in the loaded world: a warning
    // that a data fault would raise every tick is shown once. An unload forgets the keys.
    bool PrimerAviso(const void* clave);
    CScriptMision* DarScript() const { return script; }
    CRegistroRutas* DarRegistroRutas() const { return registroRutas; }
    CDatosIAMision* DarDatosIA() const { return datosIA; }
    // The world owns the AI data from then on.
    void PonerDatosIA(CDatosIAMision* nuevos);
    IReproductorCinematica* DarCinematica() const { return cinematica; }
    // The debug shape view; null unless the shell plugged in its maker before play started.
    CVistaDepuracionMapa* DarVistaDepuracion() const { return vistaDepuracion; }
    const CConsultaAgua* DarConsultaAgua() const { return consultaAgua; }
    const TDefTipoTerreno* DarConfigTerreno() const { return configTerreno; }
    int32_t DarEfectoAtmosferico() const { return efectoAtmosferico; }
    char* DarFicheroEscenario(TFicheroEscenario fichero) { return ficherosEscenario[fichero]; }
    // Entity handles the world follows (the carriers of ladders among them), in the order given.
    CLista<int32_t>& DarHandlesSeguidos() { return handlesSeguidos; }
    // Removes the first occurrence of the handle; false when it is not there.
    bool QuitarHandle(int32_t handle);

private:
    // The saved-game block's items work on the members directly.
    friend class CSerializadorMundo;

    // The names the mission and its scenario name come from data files or a saved game: they
    // must stay under the data root.
    static bool EsNombreDeDatos(const char* nombre);
    // Steps of CrearTropa: soldiers of the type joining the troop (0, or 1 when one fails), one
    // such soldier (null on failure, nothing left), a machine with its crew, and the obstacle of
    // an avoidable type's special soldier.
    int CrearUnidadesTropa(CTropa* tropa, const TDefUnidad* tipo, int32_t numUnidades);
    CUnidad* CrearUnidadEnTropa(CTropa* tropa, const TDefUnidad* tipo);
    int CrearDotacion(CTropa* tropa);
    void HacerObstaculoEspecial(CTropa* tropa);
    // The notice handed to the local player's interface; nothing without an interface.
    void Avisar(const TAvisoJuego& aviso);
    // The marker at the index goes, with its model; the last marker takes its place.
    void QuitarMarcador(int indice);
    // Steps of CrearConstruccion: each gives what it made, or nothing with nothing left. The
    // machine's step answers 0, or the failure (its troop's own start code when that failed).
    int CrearMaquinaConstruida(CAndamio* andamio, CEnte** creado);
    CEnte* CrearEstructuraConstruida(const char* nombre, CAndamio* andamio);
    CEstructura* CrearPuenteConstruido(const char* nombre, const char* nombreNuevo,
                                       const TVector3& punto, float angulo);
    CEstructura* CrearGuarnicionConstruida(const char* nombre, char* nombreNuevo,
                                           CAndamio* andamio);
    CEstructura* CrearTorreConstruida(const char* nombre, const char* nombreNuevo,
                                      const TVector3& punto, float angulo);
    // A new script without program in place of any other.
    void CrearScript();
    // The debug shape view through the shell's maker; none without one or when it fails to start.
    void CrearVistaDepuracion();
    int GuardarScript(CArchivo* archivo, CContextoSerializacion* contexto);
    int CargarScriptGuardado(CArchivo* archivo, CContextoSerializacion* contexto);
    // Releases of Descargar, in its order.
    void LiberarScript();
    void LiberarGeneradores();
    void LiberarMapasVisibilidad();
    void LiberarZonasCegadoras();
    void LiberarProyectiles();
    void LiberarMarcadores();
    void LiberarOrdenesIniciales();
    void LiberarEstructuras();
    void LiberarVistaDepuracion();
    void LiberarPraderas();
    void LiberarObstaculos();
    void LiberarActitudesCPU();
    // Steps of the mission load.
    int LeerFicheroMision(const char* fichero);
    int CompletarMision();
    // Steps of the mission file's reading.
    int LeerBloqueMision(CLectorDatos* lector);
    // A civilization block and the civilization's joining the world when it is new.
    int LeerBloqueCivilizacion(CLectorDatos* lector);
    // The civilization a block's *NOMBRE names: the world's one of that name, or a new one with
    // the next index (creada set); null when out of memory or room.
    CCivilizacion* AbrirCivilizacion(CLectorDatos* lector, bool* creada);
    int LeerValorCivilizacion(CCivilizacion* civilizacion, int32_t id, CLectorDatos* lector,
                              CLista<CTropa*>* tropas);
    void CerrarCivilizacion(CCivilizacion* civilizacion, const CLista<CTropa*>& tropas);
    // The end of a troop block: the troop's names, mana, start order, properties and experience.
    // False when one of them cannot be kept.
    struct TTropaLeida;
    [[nodiscard]] int CrearTropaLeida(CCivilizacion* civilizacion, TTropaLeida* leida,
                                      CTropa** tropa);
    bool CompletarTropa(CTropa* tropa, TTropaLeida* leida);
    void LeerVariante(CLectorDatos* lector);
    bool EsDificultadConfigurada(CLectorDatos* lector) const;
    void LeerNombreEscenario(CLectorDatos* lector, int32_t id);
    int AnyadirActitudCPU(CLectorDatos* lector);
    int LeerZonaPoligonal(CLectorDatos* lector);
    int LeerZonaCircular(CLectorDatos* lector);
    static int PonerPuntosSonido(TSonidoAmbiente* sonido, const CVectorDinamico<TVector3>& puntos);
    ICamara* DarCamaraMision() const;
    int LanzarGenerador(TGeneradorParticulas* generador);
    // Steps of CargarFicherosEscenario.
    // The status of the last visual step run; -1 when none was.
    int CargarFicherosVisuales();
    int CargarFicheroVisual(TFicheroEscenario fichero, const char* nombre);
    // The logic map and the meadows. The status of the steps run so far comes in and goes out;
    // 1 when a map step failed.
    int CargarFicherosMapa(bool partidaGuardada, int* estado);
    // The map's two completing passes, the walls, the obstacles (a saved game's only differ in
    // not joining the world's list) and the path finders: 0, or 1 when a step failed.
    [[nodiscard]] int CompletarMapa(bool partidaGuardada);
    // Runs the step of a named scenario file: a refused name or a failure shows the message
    // (none for a null message). The step's result; -1 when the file is not named.
    template <class F>
    int PasoEscenario(TFicheroEscenario fichero, const char* error, F cargar);
    // Steps of Reiniciar.
    int IniciarEscenario();
    void VaciarMiembros();
    int CrearMiembros(bool partidaGuardada);
    uint32_t DarFlagsEngine() const;
    // Steps of Actualizar.
    void AplicarFlagsMotor();
    void ActualizarEstructuras();
    void ActualizarMapasVisibilidad();
    void ActualizarCivilizaciones();
    void ActualizarPraderas();
    void ActualizarVisibilidadTropas(const CMapaVisibilidad* mapaLocal);
    void ActualizarProyectiles();
    void ActualizarProyectil(CLista<int32_t>::TNodo* nodo, CProyectil* proyectil);
    bool EstaPerdidoEnBosque(const CProyectil* proyectil) const;
    bool TomarProyectil(CProyectil* proyectil);
    void ActualizarCritters(const CMapaVisibilidad* mapaLocal);
    void ActualizarGeneradores();
    void ActualizarEscenario();
    void ActualizarScript();
    void ActualizarProyectilesInterpolado(float a, float b);
    void RenderDepuracion(IRenderContext* contexto);
    // Walks the structure ids. An id that no longer names a structure, or whose structure the
    // visitor does not keep, takes the last id in its place, which is examined next.
    template <class F>
    void RecorrerEstructuras(F conservar);
    // The structure of a structure id, or null when the id no longer names one.
    CEstructura* BuscarEstructura(int32_t id) const;
    // Takes a structure off the map and frees it.
    void DestruirEstructura(CEstructura* estructura);
    // The local civilization's visibility map; null when none.
    CMapaVisibilidad* DarMapaLocal() const;
    bool FlagDepuracionActivo(uint32_t bit) const;

    uint8_t cargado = 0;
    uint8_t listo = 0;
    IModoJuego* modoJuego = nullptr;
    IEscenarioVisual* escenarioVisual = nullptr;
    IDispositivoRender* dispositivoRender = nullptr;
    IConfiguracionJuego* configuracion = nullptr;
    int32_t inicioEscenarioVisual = 0;
    CVectorDinamico<CCivilizacion*> civilizaciones;
    CTablaHash<CCivilizacion*> objetosConNombre;
    CVectorDinamico<CMapaVisibilidad*> mapasVisibilidad;
    CVectorDinamico<TZonaVision*> zonasCegadoras;
    CLista<CCritter*> critters;
    CLista<int32_t> proyectilesVolando;
    CLista<int32_t> proyectilesReposo;
    CLista<CObstaculo*> obstaculos;
    CTablaEntes tablaEntes;
    CLista<CEnte*> entesConNombre;
    CTablaHash<TNodoEnte*> nombresEntes;
    CTablaIds<CObstaculo> tablaObstaculos;
    CTablaIds<CProyectil> indiceProyectiles;
    CPlanificadorGrupos planificadorGrupos;
    CVectorDinamico<int32_t> idsEstructuras;
    CVectorDinamico<TGeneradorParticulas> generadores;
    int32_t ticks = 0;
    char ficherosEscenario[NUM_FICHEROS_ESCENARIO][kLongitudNombreEscenario] = {};
    char modeloPraderas[kLongitudNombreEscenario] = {};
    CLista<char*> actitudesCPU;
    CScriptMision* script = nullptr;
    CLista<CCondicionEnte*> ordenesIniciales;
    ICampoViento* viento = nullptr;
    const TDefTipoTerreno* configTerreno = nullptr;
    CDatosIAMision* datosIA = nullptr;
    CVistaDepuracionMapa* vistaDepuracion = nullptr;
    CEmisorSonidosMundo emisor;
    CLista<const void*> avisosDados;
    CLista<TSonidoAmbiente*> sonidosAmbiente;
    CLista<TMarcaBandada*> marcasBandada;
    CRegistroRutas* registroRutas = nullptr;
    uint32_t marcaVisita = 1;
    CVectorDinamico<CZonaPradera*> praderas;
    CMapaLogicoReducido* mapaReducido = nullptr;
    CListaZonas listaZonas;
    CVectorDinamico<int32_t> unidadesMuertas;
    CVectorDinamico<CUnidad*> moribundos;
    CMatriz2D<uint8_t> rejillaVision;
    int32_t efectoAtmosferico = 0;
    int32_t estadoLluvia = 0;
    // A value a saved game keeps for a later use; nothing reads it.
    int32_t valorReservadoMision = 0;
    IReproductorCinematica* cinematica = nullptr;
    CGestorCaminos gestorCaminos;
    CConsultaAgua* consultaAgua = nullptr;
    CLista<int32_t> handlesSeguidos;
    CVectorDinamico<TMarcador> marcadores;
    bool modoCinematica = false;
    CAlturasTerreno alturasTerreno;
    // The map comes last: it is destroyed first, and the structures it owns leave the entity
    // table and the name registry as they go.
    CMapaLogico mapa;
};

template <class F>
void CMundo::RecorrerEstructuras(F conservar) {
    int i = 0;
    while (i < idsEstructuras.DarNumElementos()) {
        CEstructura* estructura = BuscarEstructura(idsEstructuras[i]);
        if (estructura && conservar(estructura)) {
            i++;
            continue;
        }
        int ultimo = idsEstructuras.DarNumElementos() - 1;
        idsEstructuras[i] = idsEstructuras[ultimo];
        idsEstructuras.QuitarEn(ultimo);
    }
}
