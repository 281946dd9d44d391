/*
 * Carries out script requests that change what the player sees and hears: lit zones, minimap
 * marks, revealed troops, fire, sounds and rain. The built-ins read their arguments first and act
 * only when the needed ones are valid, mostly without a diagnostic. Names are resolved to a troop,
 * a group or an objective, and groups and objectives hold ids that are looked up again at the time
 * of use, so troops that are gone drop out. Times arrive in seconds or milliseconds and are turned
 * into ticks, 15 to the second.
 */
#include "script/FuncionesVisibilidad.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/analysis/DatosIAMision.h"
#include "ai/strategies/RegistroGrupos.h"
#include "base/Colores.h"
#include "base/Vector3.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/HandleMundo.h"
#include "script/SalidaScript.h"
#include "structures/Estructura.h"
#include "ai/objectives/Objetivo.h"
#include "combat/ComportamientoUnidad.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IEscenarioVisual.h"
#include "world/IGestorSonidosJuego.h"
#include "world/ILluvia.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace visibilidad_script {

namespace {

using E = CEntornoScriptJuego;
using V = CValorScript;

constexpr char kErrorTipoEstructura[] = "No hay ningún de tipo de estructura de nombre %s";
constexpr float kSegundosPorMilisegundo = 0.001f;
constexpr float kTicksPorSegundo = 15.0f;
// Scripts give the rain's amounts in percent.
constexpr float kPorcentaje = 0.01f;
// DarCantidadLluvia answers drops in tens.
constexpr float kGotasPorUnidad = 10.0f;

CCivilizacion* Local(const E& entorno) {
    CMundo* mundo = entorno.DarMundo();
    return mundo ? mundo->DarCivilizacionLocal() : nullptr;
}

// The centre (x, y, z) and the radius truncated; false when any is not a float.
bool LeerCirculo(const CArgumentosScript& args, TVector3* centro, int32_t* radio) {
    // Read into locals so that the centre is written only once all four arguments have proved
    // good.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    if (!args.Float(0, &x) || !args.Float(1, &y) || !args.Float(2, &z) || !args.Entero(3, radio)) {
        return false;
    }
    *centro = CrearVector3(x, y, z);
    return true;
}

// Changes the one bit and keeps the others: with flags 5 and bit 2, setting gives 7 and clearing
// gives 5 again.
void PonerFlag(CTropa* tropa, uint32_t bit, bool poner) {
    const uint32_t flags = tropa->DarFlags();
    tropa->PonerFlags(poner ? flags | bit : flags & ~bit);
}

// The kind is checked before the cast, so an id that finds something other than a troop gives
// null. The world is used untested and must not be null.
CTropa* TropaDeId(CMundo* mundo, int32_t id) {
    CEnte* ente = mundo->DarTablaEntes().BuscarHandle(id);
    return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
}

// Every troop still alive of the group of the mission's registry; nothing for an unknown name.
template <class Hacer>
void ParaTropasDeRegistro(CMundo* mundo, const char* nombre, Hacer hacer) {
    CDatosIAMision* datos = mundo ? mundo->DarDatosIA() : nullptr;
    TGrupoTropas* grupo = datos && nombre ? datos->BuscarGrupo(nombre) : nullptr;
    // The next node is read after hacer has run, so hacer must not take the current node out of
    // the group's list.
    for (auto* nodo = grupo ? grupo->tropas.DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (CTropa* tropa = TropaDeId(mundo, nodo->elemento)) {
            hacer(tropa);
        }
    }
}

// The colour's whole part as 12 bits, and whether the troop is drawn in it.
bool LeerColor(const CArgumentosScript& args, uint32_t* color, bool* activar) {
    int32_t entero = 0;
    if (!args.Entero(1, &entero) || !args.Bool(2, activar)) {
        return false;
    }
    *color = ColorDesde12Bits(uint32_t(entero));
    return true;
}

// The colour is kept whether the troop is drawn in it or not.
void PonerColor(CTropa* tropa, uint32_t color, bool activar) {
    PonerFlag(tropa, FLAG_TROPA_COLOR_MINIMAPA, activar);
    tropa->PonerColorMinimapa(color);
}

// Null means that there is no scenery or that it has no rain yet; ModificarLluvia takes this as
// the sign to create it.
ILluvia* DarLluvia(CMundo* mundo) {
    IEscenarioVisual* escenario = mundo ? mundo->DarEscenarioVisual() : nullptr;
    return escenario ? escenario->DarLluvia() : nullptr;
}

// A percentage as a fraction held to 0 .. 1; NaN gives 0.
float Fraccion(float porcentaje) {
    // 25 gives 0.25, 250 is held to 1 and -10 to 0.
    const float fraccion = porcentaje * kPorcentaje;
    // A comparison with NaN is false, which is what sends it to the 0 branch.
    return fraccion > 0.0f ? std::fmin(fraccion, 1.0f) : 0.0f;
}

// The fire level of a troop's siege machine, unclamped, its burning state untouched.
void PonerFuegoTropa(CTropa* tropa, int32_t nivel) {
    // Only the machine takes the fire level; a troop without one is left unchanged.
    CUnidad* maquina = tropa->DarUnidadEspecial(UNIDAD_MAQUINA);
    if (CComportamientoUnidad* comportamiento = maquina ? maquina->DarComportamiento() : nullptr) {
        comportamiento->PonerFuego(nivel);
    }
}

}  // namespace

int IluminarZona(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    TVector3 centro{};
    int32_t radio = 0;
    float milisegundos = 0.0f;
    // Light is given to the local side only, so without one there is nothing to do.
    CCivilizacion* local = Local(entorno);
    if (local && LeerCirculo(args, &centro, &radio) && args.Float(4, &milisegundos)) {
        // 2000 ms is 2 s, or 30 ticks. The fraction is dropped, so 100 ms, 1.5 ticks, gives 1 and
        // 50 ms gives 0.
        const int32_t ticks =
            TruncarFloatScript(milisegundos * kSegundosPorMilisegundo * kTicksPorSegundo);
        (void)local->IluminarZona(centro, radio, ticks, false, nullptr);
    }
    return 0;
}

// The name ties the two calls together: the zone is lit under it and put out by it. The circle
// must be valid even when switching off, although only the name is used then.
int IluminarZonaOnOff(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    TVector3 centro{};
    int32_t radio = 0;
    bool encender = false;
    const char* nombre = args.Texto(4);
    CCivilizacion* local = Local(entorno);
    if (!local || !nombre || !LeerCirculo(args, &centro, &radio) || !args.Bool(5, &encender)) {
        return 0;
    }
    // A named zone gets -1 where IluminarZona passes a tick count, and it is ended by name
    // instead.
    if (encender) {
        (void)local->IluminarZona(centro, radio, -1, false, nombre);
    } else {
        local->QuitarZonaIluminada(nombre);
    }
    return 0;
}

int VisualizarTropaMiniMapa(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    bool mostrar = false;
    CEnte* ente = BuscarEnteSilencioso(entorno.DarMundo(), args.Texto(0));
    // The name must be the troop's own; a soldier's name finds a unit and is ignored here.
    if (ente && ente->DarTipo() == TIPO_TROPA && args.Bool(1, &mostrar)) {
        PonerFlag(static_cast<CTropa*>(ente), FLAG_TROPA_EN_MINIMAPA, mostrar);
    }
    return 0;
}

int VisualizarGrupoMiniMapa(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    bool mostrar = false;
    // Read before the walk, so a bad argument changes no troop of the group.
    if (args.Bool(1, &mostrar)) {
        ParaTropasDeRegistro(entorno.DarMundo(), args.Texto(0), [&](CTropa* tropa) {
            PonerFlag(tropa, FLAG_TROPA_EN_MINIMAPA, mostrar);
        });
    }
    return 0;
}

int PonerColorMinimapaTropa(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    uint32_t color = 0;
    bool activar = false;
    CTropa* tropa = BuscarTropaSilenciosa(entorno.DarMundo(), args.Texto(0));
    if (tropa && LeerColor(args, &color, &activar)) {
        PonerColor(tropa, color, activar);
    }
    return 0;
}

int PonerColorMinimapaGrupo(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    uint32_t color = 0;
    bool activar = false;
    // The colour is converted once and shared by the whole group.
    if (LeerColor(args, &color, &activar)) {
        ParaTropasDeRegistro(entorno.DarMundo(), args.Texto(0),
                             [&](CTropa* tropa) { PonerColor(tropa, color, activar); });
    }
    return 0;
}

// --- revealed troops ---

int HacerVisibleTropa(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    bool visible = false;
    CTropa* tropa = BuscarTropaSilenciosa(entorno.DarMundo(), args.Texto(0));
    // FALSE is passed on as well, so the same built-in both starts and ends a reveal.
    if (tropa && args.Bool(1, &visible)) {
        tropa->MarcarVisibleLocal(visible);
    }
    return 0;
}

int HacerVisibleGrupoTropas(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    bool visible = false;
    CMundo* mundo = entorno.DarMundo();
    const char* grupo = args.Texto(0);
    if (!grupo || !args.Bool(1, &visible)) {
        return 0;
    }
    // The ids come from TropasDeGrupoScript, not from the registry walk that the minimap built-ins
    // use.
    for (int32_t id : TropasDeGrupoScript(mundo, grupo)) {
        if (CTropa* tropa = TropaDeId(mundo, id)) {
            tropa->MarcarVisibleLocal(visible);
        }
    }
    return 0;
}

// Without a bool there is nothing to pass on, so nothing happens. Names after the bool narrow
// the objective's troops to those named; arguments of other kinds are skipped.
int HacerVisibleTropasObjetivo(E& entorno, V* resultado, V* argumentos, int cuenta) {
    resultado->PonerVoid();
    const CArgumentosScript args(argumentos, cuenta);
    bool visible = false;
    auto* handle = static_cast<CHandleTrgObjetivo*>(args.Handle(0, kHandleObjetivo));
    const CObjetivo* objetivo = handle ? handle->DarObjetivo() : nullptr;
    CMundo* mundo = entorno.DarMundo();
    if (!objetivo || !mundo || !args.Bool(1, &visible)) {
        return 0;
    }
    // A copy of the ids, so the loop below does not depend on the objective's own list staying
    // unchanged while troops are marked.
    const std::vector<int32_t> tropas = objetivo->DarTropas();
    std::vector<int32_t> filtro;
    // Names start at the third argument. One that finds no troop adds nothing, so if none is found
    // the filter stays empty and the whole objective is taken.
    for (int i = 2; i < args.DarCuenta(); i++) {
        if (const CTropa* nombrada = BuscarTropaSilenciosa(mundo, args.Texto(i))) {
            filtro.push_back(nombrada->DarHandle());
        }
    }
    for (int32_t id : tropas) {
        CTropa* tropa = TropaDeId(mundo, id);
        // With objective troops 4, 7 and 9 and a filter of 7 and 20, only 7 is marked: 20 is not
        // in the objective, and the filter never adds troops.
        const bool filtrada =
            !filtro.empty() && std::find(filtro.begin(), filtro.end(), id) == filtro.end();
        if (tropa && !filtrada) {
            tropa->MarcarVisibleLocal(visible);
        }
    }
    return 0;
}

int LanzarSonido(E&, V*, V* argumentos, int cuenta) {
    const char* nombre = CArgumentosScript(argumentos, cuenta).Texto(0);
    // The sound service may be absent, in which case the call does nothing.
    IGestorSonidosJuego* sonidos = DarServicioSonidosJuego();
    if (sonidos && nombre) {
        sonidos->TocarNombre(nombre, 1.0f, 0, 0);
    }
    return 0;
}

// --- fire ---

int PonerFuegoEnte(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    int32_t nivel = 0;
    CEnte* ente = BuscarEnteSilencioso(entorno.DarMundo(), args.Texto(0));
    if (!ente || !args.Entero(1, &nivel)) {
        return 0;
    }
    // A troop passes the level to its siege machine and a structure takes it itself; other kinds
    // of entity are ignored.
    if (ente->DarTipo() == TIPO_TROPA) {
        PonerFuegoTropa(static_cast<CTropa*>(ente), nivel);
    } else if (ente->DarTipo() == TIPO_EA) {
        auto* estructura = static_cast<CEstructura*>(ente);
        estructura->PonerFuego(nivel);
        // Adds nothing to the level, and comes second so that it runs with the new level already
        // in place.
        estructura->SumarFuego(0);
    }
    return 0;
}

int HayAlgunaEstructuraIncendiandose(E& entorno, V* resultado, V* argumentos, int cuenta) {
    resultado->PonerBool(false);
    const char* nombre = CArgumentosScript(argumentos, cuenta).Texto(0);
    // Interned so that the loop can compare type names by pointer instead of by text.
    const char* tipo = nombre ? InternarNombre(nombre) : nullptr;
    CMundo* mundo = entorno.DarMundo();
    if (!tipo) {
        // A missing name is printed as "(null)", because a null pointer must not reach %s.
        DiagnosticoScript(kErrorTipoEstructura, nombre ? nombre : "(null)");
        return 0;
    }
    if (!mundo) {
        return 0;
    }
    // The world's standing structures are the map's, in its order; the ids list only holds
    // the torn-down ones, whose fire is out. The first burning one of the type ends the walk.
    CVectorDinamico<CEstructura*>& estructuras = mundo->DarMapa().DarEstructuras();
    for (int i = 0; i < estructuras.DarNumElementos(); ++i) {
        CEstructura* estructura = estructuras[i];
        // This is a pointer comparison, so it holds only while DarNombreTipo gives interned names
        // too.
        if (estructura->DarNombreTipo() == tipo && estructura->EstaIncendiada()) {
            resultado->PonerBool(true);
            return 0;
        }
    }
    return 0;
}

// --- weather ---

int DarCantidadLluvia(E& entorno, V* resultado, V*, int) {
    const ILluvia* lluvia = DarLluvia(entorno.DarMundo());
    // 125 drops give 12.5; without rain the answer is 0.
    resultado->PonerFloat(lluvia ? float(lluvia->DarGotas()) / kGotasPorUnidad : 0.0f);
    return 0;
}

// A world without weather makes one from the mission's climate first; still none: nothing.
int ModificarLluvia(E& entorno, V* resultado, V* argumentos, int cuenta) {
    resultado->PonerVoid();
    const CArgumentosScript args(argumentos, cuenta);
    float cantidad = 0.0f;
    float relampagos = 0.0f;
    float velocidad = 0.0f;
    float segundos = 0.0f;
    CMundo* mundo = entorno.DarMundo();
    // All four numbers are read before any weather is created, so a bad argument does not leave a
    // new one behind.
    if (!mundo || !args.Float(0, &cantidad) || !args.Float(1, &relampagos) ||
        !args.Float(2, &velocidad) || !args.Float(3, &segundos)) {
        return 0;
    }
    TCambioLluvia cambio;
    cambio.cantidad = Fraccion(cantidad);
    cambio.relampagos = Fraccion(relampagos);
    cambio.velocidad = Fraccion(velocidad);
    // The fraction of a tick is dropped: 2.5 s is 37.5 ticks and gives 37.
    cambio.ticksMantener = TruncarFloatScript(segundos * kTicksPorSegundo);
    cambio.sinEfectoMision = mundo->DarEfectoAtmosferico() == 0;
    if (!DarLluvia(mundo)) {
        mundo->CrearLluvia();
    }
    // Looked up again because the creation just above may have supplied it.
    if (ILluvia* lluvia = DarLluvia(mundo)) {
        lluvia->ModificarLluvia(cambio);
    }
    return 0;
}

int LanzarRelampago(E& entorno, V* resultado, V*, int) {
    resultado->PonerVoid();
    // Unlike ModificarLluvia this creates no weather, so without rain there is no lightning.
    if (ILluvia* lluvia = DarLluvia(entorno.DarMundo())) {
        lluvia->LanzarRelampago();
    }
    return 0;
}

}  // namespace visibilidad_script
