/*
 * Lets scripts act on named entities, bridges and computer players' strategies. Arguments are read
 * by position, targets are looked up in the environment's world, and every built-in returns 0, so
 * a failure shows in the result value, in a diagnostic or not at all. Strategies travel inside
 * handles: a creating call builds one, RegistrarEstrategia wraps and registers it, and later calls
 * take the handle back as an argument and unwrap it. Bridges are followed under two names, the
 * bridge's own and that of the scaffold building it.
 */
#include "script/FuncionesEntes.h"

#include <new>
#include <string>
#include <vector>

#include "ai/strategies/ActitudIA.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaBrovin.h"
#include "ai/strategies/EstrategiaDefensiva.h"
#include "ai/strategies/EstrategiaDulmar.h"
#include "ai/strategies/EstrategiaEscaramuza.h"
#include "ai/strategies/EstrategiaFendri.h"
#include "ai/strategies/EstrategiaPlayer.h"
#include "ai/strategies/EstrategiaScript.h"
#include "map/MapaLogico.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/HandleMundo.h"
#include "script/SalidaScript.h"
#include "structures/Andamio.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"

namespace {

// A scaffold's name is its bridge's with this after it.
constexpr char kSufijoAndamio[] = "_AND";
// How far around a bridge's place its structures are searched.
constexpr float kRadioPuente = 1.0f;

// A null world or a name that is not a string answers null without a diagnostic, so callers can
// pass args.Texto straight in and test one pointer.
CCivilizacion* CivilizacionCallada(CMundo* mundo, const char* nombre) {
    return mundo && nombre ? mundo->BuscarObjetoPorNombre(nombre) : nullptr;
}

// Accepts null, so lookup results can be passed unchecked. The EsAndamio test has to come before
// the cast, because the structure may be read as a CAndamio only once it is known to be one.
bool EsAndamioDePuente(const CEstructura* estructura) {
    return estructura && estructura->EsAndamio() &&
           static_cast<const CAndamio*>(estructura)->ConstruyePuente();
}

// Asking for kHandleEstrategia is what makes the downcast valid. Nothing is reported here, which
// leaves each caller to choose between silence, as in StartEstrategia, and its own message, as in
// SetParamEstrategia.
CHandleTrgEstrategia* HandleEstrategia(const CArgumentosScript& args) {
    return static_cast<CHandleTrgEstrategia*>(args.Handle(0, kHandleEstrategia));
}

// The strategy of the first argument, each way of missing it diagnosed.
CEstrategia* EstrategiaOError(const CArgumentosScript& args) {
    CHandleTrgEstrategia* handle = HandleEstrategia(args);
    if (!handle) {
        DiagnosticoScript("parametro 0 no es un handle de tipo estrategia");
        return nullptr;
    }
    // A handle of the right kind can still be empty. The message is written and the null falls
    // through to the return below, so callers have a single null test to make.
    if (!handle->DarEstrategia()) {
        DiagnosticoScript("El handle no contiene una estrategia");
    }
    return handle->DarEstrategia();
}

// Wraps the strategy in a new registered handle as the result; the strategy goes when no
// handle can hold it.
void RegistrarEstrategia(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CEstrategia* estrategia) {
    // Set to NULL first, so that each early return below leaves the script a NULL handle instead
    // of an unset result.
    resultado->PonerHandle(nullptr);
    if (!estrategia) {
        return;
    }
    auto* handle = new (std::nothrow) CHandleTrgEstrategia(entorno.DarMundoScript());
    if (!handle) {
        // No handle has taken the strategy yet, so it is deleted here; nothing else would free it.
        delete estrategia;
        return;
    }
    // From this call on the handle owns the strategy, even when Init fails. Deleting the strategy
    // directly after this point would free it twice.
    if (handle->Init(estrategia) != 0) {
        delete handle;  // and the strategy with it
        return;
    }
    // Reached only by a handle that holds its strategy; one that failed is neither registered nor
    // shown to the script.
    entorno.RegistrarHandle(handle);
    resultado->PonerHandle(handle);
}

// Wraps the new strategy once its initialisation answered inicio; with comprobar, one whose
// initialisation failed is discarded and the result is NULL.
void RegistrarIniciada(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CEstrategia* estrategia, int inicio, bool comprobar) {
    // Takes ownership of the strategy in both branches. For example, inicio 1 with comprobar true
    // deletes it and answers NULL, while inicio 1 with comprobar false still wraps it; inicio 0
    // wraps it either way.
    if (inicio != 0 && comprobar) {
        delete estrategia;
        resultado->PonerHandle(nullptr);
        return;
    }
    RegistrarEstrategia(entorno, resultado, estrategia);
}

// The strategy of the class, initialised with the world alone.
template <class T>
void CrearEstrategiaDeMundo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            bool comprobar) {
    auto* estrategia = new T;
    // Arguments are evaluated before the call, so Init has finished by the time RegistrarIniciada
    // decides whether to keep the strategy. T must derive from CEstrategia and offer an Init that
    // takes the world.
    RegistrarIniciada(entorno, resultado, estrategia, estrategia->Init(entorno.DarMundo()),
                      comprobar);
}

// The brain of the strategy of the first argument, each way of missing it diagnosed.
CCerebroIA* CerebroOError(const CArgumentosScript& args) {
    // The brain belongs to the strategy and may be null even when the strategy is found, so
    // callers test the pointer before using it.
    CEstrategia* estrategia = EstrategiaOError(args);
    return estrategia ? estrategia->DarCerebro() : nullptr;
}

// Every soldier of the troop, as a copy: a soldier's death may change the troop's list.
std::vector<CUnidad*> UnidadesDe(CTropa* tropa) {
    std::vector<CUnidad*> unidades;
    for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        unidades.push_back(it.DarElemento());
    }
    return unidades;
}

// Where to look for the bridge: the bridge itself, or the scaffold building it.
bool LugarPuente(CMundo* mundo, const std::string& nombre, TVector2D* lugar) {
    // For the name "Rio" this tries "Rio" first, then "Rio_AND". A structure called "Rio" that is
    // not a bridge is dropped and the scaffold is tried as well. The place is written only when
    // the answer is true.
    const CEstructura* puente = BuscarEstructuraSilenciosa(mundo, nombre.c_str());
    if (!puente || puente->DarTipoEstructura() != PUENTE) {
        puente = BuscarEstructuraSilenciosa(mundo, (nombre + kSufijoAndamio).c_str());
        // Also covers a failed second lookup, since the test answers false for null.
        if (!EsAndamioDePuente(puente)) {
            return false;
        }
    }
    *lugar = puente->DarPosicion2D();
    return true;
}

// The scaffolds building bridges that the names from the second on give; false when one of
// them is not a string.
bool FiltroAndamios(CMundo* mundo, const CArgumentosScript& args,
                    std::vector<const CEstructura*>* filtro) {
    // Starts at 1 because argument 0 names the civilization. A string that does not lead to a
    // bridge scaffold adds nothing and the loop goes on; only a value that is not a string stops
    // it.
    for (int i = 1; i < args.DarCuenta(); i++) {
        const char* nombre = args.Texto(i);
        if (!nombre) {
            return false;
        }
        const CEstructura* andamio = BuscarEstructuraSilenciosa(mundo, nombre);
        if (EsAndamioDePuente(andamio)) {
            filtro->push_back(andamio);
        }
    }
    return true;
}

// An empty filter means no restriction. Otherwise scaffolds are compared by address, which works
// because the filter and the map's list refer to the same objects.
bool EnFiltro(const std::vector<const CEstructura*>& filtro, const CEstructura* andamio) {
    if (filtro.empty()) {
        return true;
    }
    for (const CEstructura* elegido : filtro) {
        if (elegido == andamio) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace entes_script {

// The name may belong to a troop, a soldier or a structure, and DarTipo decides which cast is
// valid. An unknown name or a life that is not an integer changes nothing.
int PonerVidaEnte(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                  int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CEnte* ente = BuscarEnteSilencioso(entorno.DarMundo(), args.Texto(0));
    int32_t vida = 0;
    if (!ente || !args.Entero(1, &vida)) {
        return 0;
    }
    // A soldier's hit points stay at 0 or more; at 0 its death starts.
    const int32_t puesta = vida < 0 ? 0 : vida;
    // Soldiers get the clamped value and structures the raw one: a life of -5 reaches each soldier
    // of a troop as 0, but a structure as -5.
    switch (ente->DarTipo()) {
    case TIPO_TROPA:
        for (CUnidad* unidad : UnidadesDe(static_cast<CTropa*>(ente))) {
            unidad->PonerVida(puesta);
        }
        break;
    case TIPO_UNIDAD:
        static_cast<CUnidad*>(ente)->PonerVida(puesta);
        break;
    case TIPO_EA:
        static_cast<CEstructura*>(ente)->PonerVida(vida);
        break;
    default:
        break;
    }
    return 0;
}

// The name goes through the structure lookup, not the general entity lookup that PonerVidaEnte
// uses. Without a structure or an animation name the call has no effect.
int PonerSecuenciaEnte(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                       int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CEstructura* estructura = BuscarEstructuraSilenciosa(entorno.DarMundo(), args.Texto(0));
    if (estructura && args.Texto(1)) {
        estructura->IniciarAnimacion(args.Texto(1), false);
    }
    return 0;
}

// Keeps the same conditions as PonerSecuenciaEnte: the structure must be found and the model name
// must be a string, or the current geometry stays.
int PonerGeometriaEnte(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                       int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CEstructura* estructura = BuscarEstructuraSilenciosa(entorno.DarMundo(), args.Texto(0));
    if (estructura && args.Texto(1)) {
        estructura->PonerGeometria(args.Texto(1));
    }
    return 0;
}

// Takes the fortress name first and the new owner's name second.
int PonerDuenyoFortaleza(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                         int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    CCivilizacion* civilizacion = CivilizacionCallada(mundo, args.Texto(1));
    // A civilization that was found also proves that the world exists, because CivilizacionCallada
    // answers null without one; that is why mundo is used below with no test of its own.
    if (civilizacion && args.Texto(0)) {
        mundo->DarMapa().PonerDuenyoFortaleza(args.Texto(0), civilizacion);
    }
    return 0;
}

// A troop or soldier counts as alive for as long as its name is found. A structure must also show
// a life of at least 1, so one that is still found with 0 answers false.
int EstaEnteVivo(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                 int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    const CEnte* ente = BuscarEnteSilencioso(entorno.DarMundo(), args.Texto(0));
    resultado->PonerBool(ente && (ente->DarTipo() != TIPO_EA ||
                                  static_cast<const CEstructura*>(ente)->DarVidaVista(-1) >= 1));
    return 0;
}

int DestruirEnte(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                 int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerVoid();
    CMundo* mundo = entorno.DarMundo();
    if (!args.Texto(0)) {
        return 0;
    }
    CEnte* ente = BuscarEnteScript(mundo, args.Texto(0));
    if (!ente) {
        return 0;
    }
    // Troops and soldiers are destroyed through the world, while a structure withdraws itself. The
    // entity pointer should not be used after this switch.
    switch (ente->DarTipo()) {
    case TIPO_TROPA:
        mundo->DestruirTropa(static_cast<CTropa*>(ente));
        break;
    case TIPO_UNIDAD:
        mundo->DestruirUnidad(static_cast<CUnidad*>(ente));
        break;
    case TIPO_EA:
        static_cast<CEstructura*>(ente)->Retirar();
        break;
    default:
        break;
    }
    return 0;
}

// Argument 0 is the civilization and the rest are optional scaffold names. They are looked up as
// given, with no suffix added, so a script passes "Rio_AND" rather than "Rio".
int EstaConstruyendoPuente(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    CMundo* mundo = entorno.DarMundo();
    const CCivilizacion* civilizacion = CivilizacionCallada(mundo, args.Texto(0));
    std::vector<const CEstructura*> filtro;
    if (!civilizacion || !FiltroAndamios(mundo, args, &filtro)) {
        return 0;
    }
    CVectorDinamico<CEstructura*>& andamios = mundo->DarMapa().DarAndamios();
    for (int i = 0; i < andamios.DarNumElementos(); i++) {
        const CEstructura* andamio = andamios[i];
        // The scaffold test has to stay ahead of the cast to CAndamio below, and it also leaves
        // out scaffolds that build something other than a bridge.
        if (!EsAndamioDePuente(andamio) || !EnFiltro(filtro, andamio)) {
            continue;
        }
        // The side is judged by the troop doing the building, so a scaffold without a building
        // troop is passed over. The first match settles the answer.
        const CTropa* constructora = static_cast<const CAndamio*>(andamio)->DarTropaConstructora();
        if (constructora && constructora->DarCivilizacion() == civilizacion) {
            resultado->PonerBool(true);
            return 0;
        }
    }
    return 0;
}

// Finds the bridge's place by name, then searches the structures around it, so that the optional
// civilization can limit the search to one player's structures.
int EstaPuenteConstruido(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    CMundo* mundo = entorno.DarMundo();
    if (!mundo || !args.Texto(0)) {
        return 0;
    }
    // Stays -1 when the script names no civilization. When it names one, that name must be found,
    // or the answer is false without any search.
    int filtro = -1;
    if (args.Hay(1)) {
        const CCivilizacion* civilizacion = CivilizacionCallada(mundo, args.Texto(1));
        if (!civilizacion) {
            return 0;
        }
        filtro = civilizacion->DarJugador();
    }
    const std::string nombre = args.Texto(0);
    TVector2D lugar{};
    TCasilla casilla;
    // Both steps must succeed: the first gives the point of the bridge or of its scaffold, the
    // second the map square that the radius search starts from.
    if (!LugarPuente(mundo, nombre, &lugar) || !CasillaDePunto(lugar, &casilla)) {
        return 0;
    }
    CListaEntes cercanas;
    mundo->DarMapa().BuscarEstructurasEnRadioCasilla(casilla, &cercanas, filtro, kRadioPuente);
    for (CIteradorLista<CEnte*> it(&cercanas); !it.Terminado(); it.Siguiente()) {
        const auto* estructura = static_cast<const CEstructura*>(it.DarElemento());
        const char* suyo = estructura->DarNombre();
        // Other structures may stand within the radius, so the name decides. The null test comes
        // first because a std::string must not be compared with a null pointer.
        if (suyo && (nombre == suyo || nombre + kSufijoAndamio == suyo)) {
            // Either name ends the search. With "Rio", a finished bridge gives true, while the
            // scaffold "Rio_AND" gives false because its type is not PUENTE.
            resultado->PonerBool(estructura->DarTipoEstructura() == PUENTE);
            return 0;
        }
    }
    return 0;
}

int AsignarEstrategia(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    auto* civ = static_cast<CHandleTrgCiv*>(args.Handle(0, kHandleCiv));
    auto* estrategia = static_cast<CHandleTrgEstrategia*>(args.Handle(1, kHandleEstrategia));
    // Both handles must be of the right kind and still hold their object; otherwise nothing is
    // assigned and the result stays false.
    if (civ && civ->DarCivilizacion() && estrategia && estrategia->DarEstrategia()) {
        entorno.DarMundoScript()->PonerEstrategia(civ->DarCivilizacion(),
                                                  estrategia->DarEstrategia());
        resultado->PonerBool(true);
    }
    return 0;
}

int CrearEstrategiaDefensiva(CEntornoScriptJuego& entorno, CValorScript* resultado,
                             CValorScript*, int) {
    CrearEstrategiaDeMundo<CEstrategiaDefensiva>(entorno, resultado, false);
    return 0;
}

// Argument 0 goes to Init as text, or as null when it is not a string. Init's answer is not
// checked, so the script receives a handle either way.
int CrearEstrategiaEscaramuza(CEntornoScriptJuego& entorno, CValorScript* resultado,
                              CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    auto* estrategia = new CEstrategiaEscaramuza;
    RegistrarIniciada(entorno, resultado, estrategia,
                      estrategia->Init(entorno.DarMundo(), args.Texto(0), 1), false);
    return 0;
}

int CrearEstrategiaFendri(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript*,
                          int) {
    CrearEstrategiaDeMundo<CEstrategiaFendri>(entorno, resultado, false);
    return 0;
}

int CrearEstrategiaBrovin(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript*,
                          int) {
    CrearEstrategiaDeMundo<CEstrategiaBrovin>(entorno, resultado, false);
    return 0;
}

// Initialisation is checked here, unlike for the other strategies built from the world alone: a
// nonzero answer discards the strategy and gives NULL.
int CrearEstrategiaDulmar(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript*,
                          int) {
    CrearEstrategiaDeMundo<CEstrategiaDulmar>(entorno, resultado, true);
    return 0;
}

// The text of argument 0 is handed to Init, and a nonzero answer from it gives the script NULL
// instead of a handle.
int CrearEstrategiaScript(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    auto* estrategia = new CEstrategiaScript;
    RegistrarIniciada(entorno, resultado, estrategia,
                      estrategia->Init(entorno.DarMundo(), args.Texto(0)), true);
    return 0;
}

int CrearEstrategiaPlayer(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript*,
                          int) {
    CrearEstrategiaDeMundo<CEstrategiaPlayer>(entorno, resultado, false);
    return 0;
}

int CrearEstrategia(CEntornoScriptJuego& entorno, CValorScript* resultado,
                    CValorScript* argumentos, int cuenta) {
    // Zeroed, so the text is a valid empty string even if nothing is written to it.
    char error[kLongitudDiagnosticoScript + 1] = {};
    CEstrategia* estrategia =
        CrearEstrategiaPorNombre(entorno.DarMundo(), argumentos, cuenta, error, sizeof error);
    if (!estrategia) {
        // The text goes through "%s" so that a percent sign inside it is not taken as a format
        // directive.
        DiagnosticoScript("%s", error);
    }
    // Also called with null, which sets the result to NULL.
    RegistrarEstrategia(entorno, resultado, estrategia);
    return 0;
}

int StartEstrategia(CEntornoScriptJuego&, CValorScript* resultado, CValorScript* argumentos,
                    int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerVoid();
    CHandleTrgEstrategia* handle = HandleEstrategia(args);
    // A wrong or empty handle is ignored without a diagnostic.
    if (CEstrategia* estrategia = handle ? handle->DarEstrategia() : nullptr) {
        estrategia->IniciarCerebro();
    }
    return 0;
}

int LanzarAtaqueDebil(CEntornoScriptJuego&, CValorScript* resultado, CValorScript*, int) {
    resultado->PonerVoid();
    return 0;
}

int LanzarAtaque(CEntornoScriptJuego&, CValorScript* resultado, CValorScript*, int) {
    resultado->PonerVoid();
    return 0;
}

int SetValue(CEntornoScriptJuego&, CValorScript* resultado, CValorScript* argumentos,
             int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerVoid();
    // Guarantees that argumentos[2], which is read directly further down, exists.
    if (cuenta < 3) {
        DiagnosticoScript("Numero de parametros incorrecto");
        return 0;
    }
    CEstrategia* estrategia = EstrategiaOError(args);
    const char* clave = args.Texto(1);
    if (!estrategia || !clave) {
        return 0;
    }
    const std::string nombre = clave;
    // These two keys go to the brain, every other key to the attitude. Argument 2 is the group and
    // argument 3 an optional number, so a call with three arguments adds the group with 1.
    if (nombre == "GRUPOTROPAS_A_ENTRENAR" || nombre == "GRUPO_TROPAS_ENTRENAR") {
        if (args.Texto(2) && estrategia->DarCerebro()) {
            estrategia->DarCerebro()->AnyadirGrupoEntrenar(args.Texto(2), args.EnteroO(3, 1));
        }
        return 0;
    }
    char error[kLongitudDiagnosticoScript + 1] = {};
    // The attitude is tested first, so a strategy without one skips the call and SetParamActitud
    // is not given a null.
    if (estrategia->DarActitud() &&
        SetParamActitud(estrategia->DarActitud(), clave, argumentos[2], error, sizeof error) != 0) {
        DiagnosticoScript("%s", error);
    }
    return 0;
}

// Clears the brain's training groups, which SetValue adds to, so a script can start a new list.
int ResetGruposTropasAEntrenar(CEntornoScriptJuego&, CValorScript*, CValorScript* argumentos,
                               int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    if (CCerebroIA* cerebro = CerebroOError(args)) {
        cerebro->VaciarGruposEntrenar();
    }
    return 0;
}

int SetParamEstrategia(CEntornoScriptJuego&, CValorScript* resultado, CValorScript* argumentos,
                       int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerVoid();
    CHandleTrgEstrategia* handle = HandleEstrategia(args);
    if (!handle) {
        DiagnosticoScript("El parametro 0 no es un handle de tipo Estrategia");
    } else if (!handle->DarEstrategia()) {
        DiagnosticoScript("La estrategia ha sido destruida");
    } else {
        char error[kLongitudDiagnosticoScript + 1] = {};
        // The handle is stepped over, so the strategy sees just its own parameters: a script call
        // with 3 arguments passes on 2, starting at argumentos[1].
        if (handle->DarEstrategia()->SetParam(argumentos + 1, cuenta - 1, error, sizeof error) !=
            0) {
            DiagnosticoScript("%s", error);
        }
    }
    return 0;
}

int EjecutarPlanificador(CEntornoScriptJuego&, CValorScript*, CValorScript* argumentos,
                         int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CHandleTrgEstrategia* handle = HandleEstrategia(args);
    CEstrategia* estrategia = handle ? handle->DarEstrategia() : nullptr;
    bool activo = false;
    // The type test makes the cast below valid. Any other strategy, or a second argument that is
    // not a boolean, leaves the rules as they were.
    if (estrategia && estrategia->GetTipo() == ESTRATEGIA_ESCARAMUZA && args.Bool(1, &activo)) {
        static_cast<CEstrategiaEscaramuza*>(estrategia)->PonerReglasActivas(activo);
    }
    return 0;
}

}  // namespace entes_script
