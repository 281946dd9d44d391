#pragma once
// The world of a mission, as far as the logic map and the entities need it so far: the embedded
// logic map, the terrain height grid, the entity table with the named entities, the visit mark,
// the obstacle table, the tracked handles, the debug word, the link to the visual scenery and the
// mission state that each mission load starts afresh. The mission loading, the tick and the save
// form come with the world's own work.
#include <cstdint>

#include "base/Lista.h"
#include "base/TablaHash.h"
#include "base/TablaHashEnteros.h"
#include "map/MapaLogico.h"
#include "world/AlturasTerreno.h"
#include "world/TablaEntes.h"

class CBuscadorCasillas;
class CBuscadorRutaMuralla;
class CBusquedaCamino;
class CColaDibujoDepuracion;
class CDatosIAMision;
class CEnte;
class CEntornoScriptJuego;
class CGestorCaminos;
class IEscenarioVisual;
class CListaZonas;
class CMapaLogicoReducido;
class CModoAplicacionJuego;
class CObstaculo;
class CPruebaCasilla;
class CRegistroRutas;
class CReproductorCinematica;
class CScriptMision;
struct TCampoDeriva;
struct TDefTipoTerreno;

constexpr int kCubetasEntesConNombre = 100;
constexpr int kLongitudNombreEscenario = 256;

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

// What a mission load starts afresh. The pointers are the mission's own objects, released by the
// world's close before a reset; the reset only forgets them.
struct TEstadoMision {
    uint8_t empezado = 0;  // set once the mission file has been read
    CModoAplicacionJuego* modoJuego = nullptr;
    int32_t ticks = 0;  // world updates since the mission started
    int32_t valoresGuardados[2] = {0, 0};
    char ficherosEscenario[NUM_FICHEROS_ESCENARIO][kLongitudNombreEscenario] = {};
    CScriptMision* script = nullptr;
    CEntornoScriptJuego* entornoScript = nullptr;
    CListaZonas* zonas = nullptr;
    CMapaLogicoReducido* mapaReducido = nullptr;
    TCampoDeriva* campoDeriva = nullptr;
    const TDefTipoTerreno* configTerreno = nullptr;
    CDatosIAMision* datosIA = nullptr;
    CRegistroRutas* registroRutas = nullptr;
    CColaDibujoDepuracion* colaDepuracion = nullptr;
    CBuscadorCasillas* buscadorCasillas = nullptr;
    CBusquedaCamino* busquedaCamino = nullptr;
    CBuscadorRutaMuralla* buscadorRutaMuralla = nullptr;
    int32_t efectoAtmosferico = 0;  // 0: none
    CReproductorCinematica* cinematica = nullptr;
    CGestorCaminos* gestorCaminos = nullptr;
    CPruebaCasilla* pruebaCasillaEfecto = nullptr;
    // Attitude files of the computer players (names the list does not own).
    CLista<const char*> actitudesCPU;
};

class CMundo {
public:
    using TNodoEnte = CLista<CEnte*>::TNodo;

    CMundo() = default;
    CMundo(const CMundo&) = delete;
    CMundo& operator=(const CMundo&) = delete;

    // Forgets the mission state at the start of a mission load: the pointers to null, the names
    // empty, the counters to 0, the visit mark to 1. The loaded flag is kept; nothing is freed.
    void ReiniciarEstadoMision();

    // Re-creates the entity table and the name registry for a new mission. Returns 0, or 1 when
    // out of memory.
    [[nodiscard]] int Reiniciar() {
        entesConNombre.Init();
        tablaObstaculos.Init();
        marcaVisita = 1;
        if (nombresEntes.Init(kCubetasEntesConNombre) != 0) {
            return 1;
        }
        return tablaEntes.Init();
    }

    // Fresh registration (fresca) gives the entity a new id; otherwise the saved id is put back.
    int32_t RegistrarEnte(CEnte* ente, bool fresca, int32_t id) {
        return fresca ? tablaEntes.RegistrarNuevo(ente) : tablaEntes.RegistrarConId(ente, id);
    }

    CMapaLogico& DarMapa() { return mapa; }
    CAlturasTerreno& DarAlturasTerreno() { return alturasTerreno; }
    const CAlturasTerreno& DarAlturasTerreno() const { return alturasTerreno; }
    // The visual scenery the shell plugs in; null in a headless world, whose objects then make
    // no graphic objects. The world does not own it.
    IEscenarioVisual* DarEscenarioVisual() const { return escenarioVisual; }
    void PonerEscenarioVisual(IEscenarioVisual* escenario) { escenarioVisual = escenario; }
    CTablaEntes& DarTablaEntes() { return tablaEntes; }
    const CTablaEntes& DarTablaEntes() const { return tablaEntes; }
    CLista<CEnte*>& DarEntesConNombre() { return entesConNombre; }
    CTablaHash<TNodoEnte*>& DarNombresEntes() { return nombresEntes; }
    // Obstacles by obstacle id.
    CTablaHashEnteros<CObstaculo*>& DarTablaObstaculos() { return tablaObstaculos; }
    CObstaculo* BuscarObstaculo(int32_t id) const {
        return id < 0 ? nullptr : tablaObstaculos.Buscar(static_cast<uintptr_t>(id));
    }
    // Entity handles the world follows (the carriers of ladders among them), in the order given.
    CLista<int32_t>& DarHandlesSeguidos() { return handlesSeguidos; }
    // Removes the first occurrence of the handle; false when it is not there.
    bool QuitarHandle(int32_t handle) {
        CLista<int32_t>::TNodo* nodo = handlesSeguidos.Buscar(handle);
        if (!nodo) {
            return false;
        }
        handlesSeguidos.QuitarNodo(nodo);
        return true;
    }
    uint32_t DarMarcaVisita() const { return marcaVisita; }
    void NuevaMarcaVisita() { marcaVisita++; }
    bool EstaCargado() const { return cargado != 0; }
    void PonerCargado(bool valor) { cargado = valor ? 1 : 0; }
    TEstadoMision& DarEstadoMision() { return estado; }
    uint32_t DarPalabraDepuracion() const { return palabraDepuracion; }
    void PonerPalabraDepuracion(uint32_t palabra) { palabraDepuracion = palabra; }

private:
    // The map comes last: it is destroyed first, and the structures it owns leave the entity
    // table and the name registry as they go.
    CTablaEntes tablaEntes;
    CLista<CEnte*> entesConNombre;
    CTablaHash<TNodoEnte*> nombresEntes;
    CTablaHashEnteros<CObstaculo*> tablaObstaculos;
    CLista<int32_t> handlesSeguidos;
    CAlturasTerreno alturasTerreno;
    CMapaLogico mapa;
    uint8_t cargado = 0;
    TEstadoMision estado;
    uint32_t marcaVisita = 1;
    uint32_t palabraDepuracion = 0;
    IEscenarioVisual* escenarioVisual = nullptr;
};
