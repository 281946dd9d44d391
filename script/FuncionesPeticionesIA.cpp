/*
 * Lets scripts steer how a strategy raises troops: they open numbered troop requests and fill
 * them, tune villages' training settings, and make a troop appear inside a village. Requests live
 * in a strategy's troop manager, so a script keeps the number returned at creation and passes it
 * back, with the strategy, to the calls that fill the request. Village settings go to the
 * strategy's memory under a structure id, or one id that stands for every village. Helpers in the
 * unnamed namespace turn script arguments into game objects, and the built-ins change nothing when
 * a needed one is absent.
 */
#include "script/FuncionesPeticionesIA.h"

#include <cstring>

#include "ai/analysis/DatosIAMision.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/PeticionTropa.h"
#include "defs/Definiciones.h"
#include "defs/TiposTropa.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/HandleMundo.h"
#include "script/SalidaScript.h"
#include "structures/EstructuraEntrenamiento.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// The troop's flag that keeps it out of its village's automatic generation.
constexpr uint32_t kFlagTropaGenerada = 0x4;

// The strategy of the handle argument, or null when it is not a strategy handle.
CEstrategia* EstrategiaArgumento(const CArgumentosScript& args, int indice) {
    // The downcast relies on asking for kHandleEstrategia: the kind requested and the class cast
    // to must be changed together. Null comes back both for an argument that yields no such handle
    // and for a handle that holds no strategy.
    auto* handle = static_cast<CHandleTrgEstrategia*>(args.Handle(indice, kHandleEstrategia));
    return handle ? handle->DarEstrategia() : nullptr;
}

// The strategy of the first argument; kErrorNoEsEstrategia when there is none.
CEstrategia* EstrategiaOError(const CArgumentosScript& args) {
    CEstrategia* estrategia = EstrategiaArgumento(args, 0);
    if (!estrategia) {
        DiagnosticoScript(kErrorNoEsEstrategia);
    }
    return estrategia;
}

// The village argument: "TODOS" (exactly) is every village; else a structure's id. False, with
// kErrorPuebloNoExiste, for an unknown name; false silently for a missing one.
bool PuebloArgumento(CMundo* mundo, const CArgumentosScript& args, int indice, int32_t* id) {
    // On false, *id keeps its old value, so callers must test the return before using it.
    const char* nombre = args.Texto(indice);
    if (!nombre) {
        return false;
    }
    if (std::strcmp(nombre, "TODOS") == 0) {
        *id = kTodosLosPueblos;
        return true;
    }
    CEstructura* estructura = BuscarEstructuraSilenciosa(mundo, nombre);
    if (!estructura) {
        DiagnosticoScript(kErrorPuebloNoExiste, nombre);
        return false;
    }
    *id = estructura->DarHandle();
    return true;
}

// The strategy and the village of a village setting, each diagnosed; the result marked void.
bool AjustePueblo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                  const CArgumentosScript& args, CEstrategia** estrategia, int32_t* idPueblo) {
    // Set before the checks, so the result is void on the failing paths too.
    resultado->PonerVoid();
    *estrategia = EstrategiaOError(args);
    // The && stops at a missing strategy, so the village is not looked up and only the first
    // problem is reported. A bad village still leaves *estrategia filled in; the return value, not
    // the pointer, says whether both are usable.
    return *estrategia && PuebloArgumento(entorno.DarMundo(), args, 1, idPueblo);
}

// A village's on/off switch of the memory set from the third argument.
void AjustarInterruptorPueblo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                              const CArgumentosScript& args,
                              void (CMemoriaIA::*poner)(int32_t, bool)) {
    // The member pointer picks which switch is written, so both on/off built-ins share the same
    // argument checks.
    CEstrategia* estrategia = nullptr;
    int32_t pueblo = -1;
    bool activo = false;
    // The order matters: AjustePueblo fills estrategia, which the last test dereferences. If the
    // third argument gives no bool, the switch keeps its present value.
    if (AjustePueblo(entorno, resultado, args, &estrategia, &pueblo) && args.Bool(2, &activo) &&
        estrategia->DarMemoria()) {
        (estrategia->DarMemoria()->*poner)(pueblo, activo);
    }
}

// The request the second argument numbers; "La peticion %d no existe" for none.
TPeticionTropa* PeticionOError(CEstrategia* estrategia, const CArgumentosScript& args) {
    int32_t numero = 0;
    // An argument that gives no integer ends here without the "no existe" message, since there is
    // no number to report.
    if (!args.Entero(1, &numero)) {
        return nullptr;
    }
    // A strategy without a troop manager is reported like an unknown number.
    CGestorTropasIA* gestor = estrategia->DarGestorTropas();
    TPeticionTropa* peticion = gestor ? gestor->BuscarPeticionTropa(numero) : nullptr;
    if (!peticion) {
        DiagnosticoScript("La peticion %d no existe", numero);
    }
    return peticion;
}

// The arguments of a magic appearance, all of their types.
bool ArgumentosAparicion(const CArgumentosScript& args) {
    // Arguments 2 to 4 must be texts: the troop's name, then the two texts handed to CrearTropa.
    for (int i = 2; i < 5; i++) {
        if (!args.Texto(i)) {
            return false;
        }
    }
    // The value read here is discarded; the call only proves that argument 5 is a number, which
    // the caller reads again as an integer. Argument 6, the group, may be left out, but if present
    // it must be a text.
    float unidades = 0.0f;
    return args.Float(5, &unidades) && (!args.Hay(6) || args.Texto(6));
}

// The new troop is the village's: named, in its group, bound to the village and inside it.
void AcogerTropaEnPueblo(CMundo* mundo, CTropa* tropa, CEstructuraEntrenamiento* pueblo,
                         const CArgumentosScript& args) {
    tropa->PonerNombre(args.Texto(2));
    // Group membership is kept in two places, the troop itself and the mission's group registry,
    // so both are written together. Without AI data, only the troop knows its group.
    if (const char* grupo = args.Texto(6)) {
        tropa->PonerGrupo(grupo);
        if (CDatosIAMision* datos = mundo->DarDatosIA()) {
            static_cast<void>(datos->DarRegistroGrupos().AnyadirTropa(tropa->DarHandle(), grupo));
        }
    }
    // Clears just this bit and keeps the others: flags 0x6 become 0x2.
    tropa->PonerFlags(tropa->DarFlags() & ~kFlagTropaGenerada);
    // The link runs both ways: the troop stores the village's handle and the village lists the
    // troop's among those inside. The troop is also moved from the entry point where it was
    // created to the village's own position.
    tropa->AsignarEstructura(pueblo->DarHandle());
    tropa->Colocar(pueblo->DarPosicion2D(), false);
    pueblo->DarTropasDentro().Anyadir(tropa->DarHandle());
}

}  // namespace

namespace peticiones_script {

int CrearPeticionTropa(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    // Set first so that each early return hands the script -1 instead of a request number.
    resultado->PonerFloat(-1.0f);
    CEstrategia* estrategia = EstrategiaOError(args);
    if (!estrategia) {
        return 0;
    }
    int32_t idObjetivo = -1;
    auto* handle = static_cast<CHandleTrgObjetivo*>(args.Handle(1, kHandleObjetivo));
    // The objective is optional: with no handle, or one whose objective is gone, the request is
    // created with objective -1.
    if (const CObjetivo* objetivo = handle ? handle->DarObjetivo() : nullptr) {
        idObjetivo = objetivo->DarId();
    }
    const char* pueblo = args.Texto(2);
    // A missing, empty or unknown name is not an error here; the request is then created with
    // village -1.
    const CEstructura* estructura =
        pueblo && *pueblo ? BuscarEstructuraSilenciosa(entorno.DarMundo(), pueblo) : nullptr;
    CGestorTropasIA* gestor = estrategia->DarGestorTropas();
    if (!gestor) {
        return 0;
    }
    const int32_t numero =
        gestor->CrearPeticionTropa(idObjetivo, estructura ? estructura->DarHandle() : -1);
    // The group name is optional and is set through the number just issued.
    if (const char* nombre = args.Texto(3)) {
        gestor->BuscarPeticionTropa(numero)->PonerNombreGrupo(nombre);
    }
    resultado->PonerFloat(float(numero));
    return 0;
}

int IntroducirTropaAPeticion(CEntornoScriptJuego&, CValorScript* resultado,
                             CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    CEstrategia* estrategia = EstrategiaOError(args);
    TPeticionTropa* peticion = estrategia ? PeticionOError(estrategia, args) : nullptr;
    const char* tipo = args.Texto(2);
    if (!peticion || !tipo) {
        return 0;
    }
    TDefUnidad* unidad = BuscarDefUnidad(tipo);
    int32_t cantidad = 0;
    // An unknown unit name is reported, while an amount that is not an integer just leaves the
    // request as it was. Zero and negative amounts are not filtered here.
    if (!unidad) {
        DiagnosticoScript("La unidad [%s] no existe", tipo);
    } else if (args.Entero(3, &cantidad)) {
        peticion->IntroducirTropaPorPotencia(unidad, cantidad);
    }
    return 0;
}

int SetPeticionRecursiva(CEntornoScriptJuego&, CValorScript* resultado, CValorScript* argumentos,
                         int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerVoid();
    CEstrategia* estrategia = EstrategiaOError(args);
    TPeticionTropa* peticion = estrategia ? PeticionOError(estrategia, args) : nullptr;
    bool recursiva = false;
    // Without a bool in the third argument the request keeps its current setting.
    if (peticion && args.Bool(2, &recursiva)) {
        peticion->PonerRecursiva(recursiva);
    }
    return 0;
}

// Unlike its sibling for single units, it reports nothing itself and leaves the script result
// untouched: a bad strategy, number, type or amount simply adds nothing. The type name is looked
// up in the brain's troop type definitions, and the strategy's civilization is passed along with
// the group found.
int IntroducirTipoAPeticion(CEntornoScriptJuego&, CValorScript*, CValorScript* argumentos,
                            int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CEstrategia* estrategia = EstrategiaArgumento(args, 0);
    CCerebroIA* cerebro = estrategia ? estrategia->DarCerebro() : nullptr;
    CDefTipoTropa* definicion = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    int32_t numero = 0;
    int32_t cantidad = 0;
    if (!definicion || !args.Entero(1, &numero) || !args.Texto(2) ||
        !args.Entero(3, &cantidad)) {
        return 0;
    }
    // The brain cannot be null here, because a definition was obtained from it above. The request
    // is searched for in the brain's manager, not through the strategy as in PeticionOError.
    CGestorTropasIA* gestor = cerebro->DarGestorTropas();
    TPeticionTropa* peticion = gestor ? gestor->BuscarPeticionTropa(numero) : nullptr;
    CGrupoTipoTropa* grupo = definicion->BuscarGrupo(args.Texto(2));
    if (peticion && grupo) {
        peticion->IntroducirTipoPorPotencia(grupo, cantidad, estrategia->DarCivilizacion());
    }
    return 0;
}

// The script gives milliseconds and the memory stores whole ticks: 1000 becomes 15, 2500 gives
// 37.5 and is stored as 37, and 50 gives 0.75 and so becomes 0.
int SetDelayEntrenamientoTropasPueblo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                      CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CEstrategia* estrategia = nullptr;
    int32_t pueblo = -1;
    float milisegundos = 0.0f;
    if (AjustePueblo(entorno, resultado, args, &estrategia, &pueblo) &&
        args.Float(2, &milisegundos)) {
        // At 15 ticks per second, truncated.
        const int32_t entero = TruncarFloatScript(milisegundos * 15.0f * 0.001f);
        if (CMemoriaIA* memoria = estrategia->DarMemoria()) {
            memoria->PonerRetrasoEntrenamiento(pueblo, entero);
        }
    }
    return 0;
}

int SetGeneracionAutomatica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta) {
    AjustarInterruptorPueblo(entorno, resultado, CArgumentosScript(argumentos, cuenta),
                             &CMemoriaIA::PonerGeneracionAutomatica);
    return 0;
}

int SetEntrenamientoPueblo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta) {
    AjustarInterruptorPueblo(entorno, resultado, CArgumentosScript(argumentos, cuenta),
                             &CMemoriaIA::PonerEntrenamiento);
    return 0;
}

int SetObjetivoTropasGeneradas(CEntornoScriptJuego& entorno, CValorScript* resultado,
                               CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CEstrategia* estrategia = nullptr;
    int32_t pueblo = -1;
    const CValorScript* valor = args.Dar(2);
    // AjustePueblo has to come first: it marks the result void and reports a bad strategy or
    // village before the third argument is judged. A third argument that is missing or not a
    // handle ends the call without a message.
    if (!AjustePueblo(entorno, resultado, args, &estrategia, &pueblo) || !valor ||
        valor->DarTipo() != SCRIPT_HANDLE) {
        return 0;
    }
    int32_t idObjetivo = -1;
    // The raw value is tested first to tell a null handle, which is accepted and stores -1, from a
    // handle of another kind, which is reported and changes nothing.
    if (valor->DarHandle()) {
        auto* handle = static_cast<CHandleTrgObjetivo*>(args.Handle(2, kHandleObjetivo));
        if (!handle) {
            DiagnosticoScript("El parametro 2 no es un handle de tipo objetivo");
            return 0;
        }
        // An objective that is gone sends the troops nowhere.
        const CObjetivo* objetivo = handle->DarObjetivo();
        idObjetivo = objetivo ? objetivo->DarId() : -1;
    }
    if (CMemoriaIA* memoria = estrategia->DarMemoria()) {
        memoria->PonerObjetivoTropasGeneradas(pueblo, idObjetivo);
    }
    return 0;
}

int AparicionMagicaDeTropaEnPueblo(CEntornoScriptJuego& entorno, CValorScript*,
                                   CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    auto* handle = static_cast<CHandleTrgCiv*>(args.Handle(0, kHandleCiv));
    CCivilizacion* civilizacion = handle ? handle->DarCivilizacion() : nullptr;
    CEstructura* estructura = BuscarEstructuraSilenciosa(mundo, args.Texto(1));
    // Every check comes before CrearTropa, so a bad argument never leaves a half-configured troop
    // in the world. The PUEBLO test is also what the downcast below relies on.
    if (!civilizacion || !estructura || estructura->DarTipoEstructura() != PUEBLO ||
        !ArgumentosAparicion(args)) {
        return 0;
    }
    auto* pueblo = static_cast<CEstructuraEntrenamiento*>(estructura);
    TVector2D entrada{};
    pueblo->DarPuntoEntrada(&entrada);
    // The entry point is only two-dimensional, so the height is taken from the village's own
    // position.
    const TVector3 posicion{entrada.x, pueblo->DarPosicion3D().y, entrada.z};
    CTropa* tropa = mundo->CrearTropa(civilizacion, 0.0f, posicion,
                                      args.EnteroO(5, 0), args.Texto(3), args.Texto(4), false);
    // Creation can yield no troop; the village is then left as it was.
    if (tropa) {
        AcogerTropaEnPueblo(mundo, tropa, pueblo, args);
    }
    return 0;
}

}  // namespace peticiones_script
