/*
 * Lets a script steer troops, either by grouping them under tactics or by giving them orders,
 * attitudes, options and routes directly. Each built-in wraps its raw arguments in
 * CArgumentosScript, resolves names and handles into world objects and returns 0 whether or not it
 * could act; a failure shows in the script result, in a diagnostic or not at all. A tactic travels
 * through the script as a handle: CrearTactica makes it, AnyadirTactica gives it to a strategy,
 * and other calls move troops into it through the environment. Route following is handed to the
 * troop's brain, so a troop without one cannot do it.
 */
#include "script/FuncionesTacticas.h"

#include <new>
#include <string>
#include <vector>

#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/analysis/RegistroRutas.h"
#include "ai/strategies/Estrategia.h"
#include "ai/tactics/CreacionTacticas.h"
#include "ai/tactics/ParametrosIA.h"
#include "ai/tactics/Tactica.h"
#include "defs/Definiciones.h"
#include "orders/Diplomacia.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/HandleMundo.h"
#include "script/SalidaScript.h"
#include "structures/Pueblo.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Ruta.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"
#include "world/Zona.h"

namespace {

// One text serves two failures, a name that finds no troop and a troop that has no brain.
constexpr char kErrorTropaSinInteligencia[] = "La tropa %s no existe o no tiene inteligencia";
constexpr char kErrorSinRutaCercana[] = "No se ha encontrado ninguna ruta cerca del destino";
// The move options of a script's move to a point.
constexpr uint32_t kOpcionesIrAPunto = 0x10;
// The troop's option bit of physical movement.
constexpr uint32_t kOpcionMoverFisico = 0x1;
// Orders a script gives walk, they do not run.
constexpr uint32_t kSinCorrer = 0;
constexpr int32_t kSinMuralla = -1;
// Where a route's walk goes: forward from its start.
constexpr uint8_t kRutaAdelante = 1;
// Given as the distance by both built-ins that make troops follow a whole route. Being negative,
// it cannot be mistaken for a real distance.
constexpr float kSinDistanciaRuta = -1.0f;

// Reads the first argument as a tactic handle. A handle can outlive its tactic, so null comes back
// both for a wrong argument and for a tactic that has been destroyed. SetParamTactica reads the
// handle itself because it tells the two apart.
CTactica* TacticaArgumento(const CArgumentosScript& args) {
    auto* handle = static_cast<CHandleTrgTactica*>(args.Handle(0, kHandleTactica));
    return handle ? handle->DarTactica() : nullptr;
}

// A troop, or a soldier's troop, silently.
CTropa* TropaOUnidadCallada(CMundo* mundo, const char* nombre) {
    // The type is tested before each cast, since the lookup returns any kind of entity. An entity
    // that is neither a soldier nor a troop gives null, just as an unknown name does.
    CEnte* ente = BuscarEnteSilencioso(mundo, nombre);
    if (ente && ente->DarTipo() == TIPO_UNIDAD) {
        return static_cast<CUnidad*>(ente)->DarTropa();
    }
    return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
}

// A named troop with a brain; kErrorTropaSinInteligencia otherwise.
CTropa* TropaConCerebro(CMundo* mundo, const char* nombre) {
    CTropa* tropa = BuscarTropaSilenciosa(mundo, nombre);
    if (!tropa || !tropa->DarCerebro()) {
        // A null name is replaced by a text because passing a null pointer to %s is undefined
        // behaviour.
        DiagnosticoScript(kErrorTropaSinInteligencia, nombre ? nombre : "(null)");
        return nullptr;
    }
    return tropa;
}

// The existing troops of the registry group; false, with kErrorGrupoNoExiste, when there is no
// such group.
bool TropasDeRegistro(CMundo* mundo, const char* nombre, std::vector<CTropa*>* tropas) {
    CDatosIAMision* datos = mundo ? mundo->DarDatosIA() : nullptr;
    TGrupoTropas* grupo = datos && nombre ? datos->BuscarGrupo(nombre) : nullptr;
    if (!grupo) {
        DiagnosticoScript(kErrorGrupoNoExiste, nombre ? nombre : "(null)");
        return false;
    }
    // The group keeps troop ids, not pointers, so an id whose troop is gone is skipped here. A
    // group that exists can therefore return true with an empty vector: with ids 3, 5 and 8 and
    // only 5 still alive, the vector holds one troop.
    for (CIteradorLista<int32_t> it(&grupo->tropas); !it.Terminado(); it.Siguiente()) {
        if (CTropa* tropa = TropaPorIdScript(mundo, it.DarElemento())) {
            tropas->push_back(tropa);
        }
    }
    return true;
}

// The role a hunt-and-capture tactic takes from the third argument; none for other tactics.
int32_t RolTactica(const CTactica& tactica, const CArgumentosScript& args) {
    int32_t rol = kSinRolTactica;
    // The kind of tactic is told by its name text, so a change to that text would stop the role
    // from being read, with no compile error. The result of Entero is ignored because rol already
    // holds kSinRolTactica for a missing argument.
    if (std::string(tactica.GetName()) == "CTacticaCazaYCaptura") {
        args.Entero(2, &rol);
    }
    return rol;
}

void PonerMoverFisico(CTropa* tropa, bool activo) {
    if (activo) {
        tropa->PonerOpciones(kOpcionMoverFisico);
    } else {
        tropa->QuitarOpciones(kOpcionMoverFisico);
    }
}

// A troop whose controller takes orders drops the one it has.
void AnularOrdenSiAcepta(CTropa* tropa) {
    if (tropa->DarControl().AceptaOrdenes()) {
        tropa->DarControl().AnularOrden();
    }
}

// The enemies of the civilization inside the zone, in the order of the world's sides.
std::vector<CTropa*> EnemigosEnZona(CMundo* mundo, const CZona& zona,
                                    const CCivilizacion* civilizacion) {
    std::vector<CTropa*> enemigos;
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        CCivilizacion* otra = civilizaciones[i];
        // Null entries and allies are skipped. There is no separate test for the civilization
        // itself, so leaving its own troops out rests on CivilizacionesAliadas counting it as its
        // own ally.
        if (!otra || CivilizacionesAliadas(civilizacion, otra)) {
            continue;
        }
        for (CIteradorLista<CTropa*> it(&otra->DarTropas()); !it.Terminado(); it.Siguiente()) {
            if (ContieneTropa(zona, *it.DarElemento())) {
                enemigos.push_back(it.DarElemento());
            }
        }
    }
    return enemigos;
}

// The first troop that has a civilization speaks for the whole group, so a mixed group is judged
// by that one. Null means that the vector is empty or that no troop in it has a civilization.
const CCivilizacion* CivilizacionDeGrupo(const std::vector<CTropa*>& tropas) {
    for (const CTropa* tropa : tropas) {
        if (tropa->DarCivilizacion()) {
            return tropa->DarCivilizacion();
        }
    }
    return nullptr;
}

// Whether the troop may enter or use the entity: a structure it may enter, and for a troop led
// by a centurion facing a village, only one with a garrison some player sees.
bool PuedeInteractuar(const CTropa& tropa, CEnte* ente) {
    // This test must come first, because TIPO_EA is what makes the cast to CEstructura below
    // valid. In the same way PUEBLO justifies the cast to CPueblo.
    if (ente->DarTipo() != TIPO_EA || !tropa.PuedeEntrarPorId(ente->DarHandle())) {
        return false;
    }
    const auto* estructura = static_cast<const CEstructura*>(ente);
    // An id of 0 or more means that the troop has a centurion; a negative one skips the garrison
    // test. The -1 passed here asks about a garrison seen by any player, while ConstruirGuarnicion
    // passes the player of the troop's own civilization.
    if (tropa.DarIdCenturion() >= 0 && estructura->DarTipoEstructura() == PUEBLO) {
        return static_cast<const CPueblo*>(estructura)->DarGuarnicionVisible(-1) != nullptr;
    }
    return true;
}

// The troop walks to the chosen route, along it between the nodes and on to the destination.
void MoverPorRuta(CTropa* tropa, const TVector2D& destino, CRuta* ruta, int32_t entrada,
                  int32_t salida) {
    // A failed search arrives here as a null route, since both callers start the pointer at null
    // and pass it on even when the world has no route registry. They also obtain the troop from
    // TropaConCerebro, which is why the brain is used below without a test.
    if (!ruta) {
        DiagnosticoScript(kErrorSinRutaCercana);
        return;
    }
    tropa->DarCerebro()->SeguirRutaDesde(destino, ruta, entrada, salida);
}

}  // namespace

namespace tacticas_script {

// Builds a tactic from its name and the arguments after it, and returns a handle to it. The
// strategy only lends its brain for the construction; the script still has to call AnyadirTactica
// to add the tactic to a strategy.
int CrearTactica(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                 int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    // Set first, so that each early return below leaves the script with a null handle it can test.
    resultado->PonerHandle(nullptr);
    if (cuenta < 2) {
        DiagnosticoScript(
            "CrearTactica necesita al menos el nombre de la tactica y una civilizacion");
        return 0;
    }
    auto* estrategia = static_cast<CHandleTrgEstrategia*>(args.Handle(0, kHandleEstrategia));
    if (!estrategia || !estrategia->DarEstrategia()) {
        DiagnosticoScript("CrearTactica() -> El primer parametro no es una estrategia");
        return 0;
    }
    // Starts with a general text, so there is something to print if the factory fails without
    // writing a reason.
    char error[kLongitudMensajeIA] = "Error no definido al crear una táctica";
    // Arguments 0 and 1 are the strategy and the name, and the factory gets the rest: a call with
    // five arguments passes a pointer to the third and a count of 3. The check for fewer than two
    // arguments keeps this count from going negative.
    CTactica* tactica = CrearTacticaPorNombre(estrategia->DarEstrategia()->DarCerebro(),
                                              args.Texto(1), argumentos + 2, cuenta - 2, error,
                                              sizeof error);
    if (!tactica) {
        // The text goes through %s and not as the format itself, so a percent sign inside it is
        // printed as it stands.
        DiagnosticoScript("%s", error);
        return 0;
    }
    // Ownership changes hands in the next steps. Without a handle the tactic still belongs to this
    // function and is deleted here. Once Init has been called, even if it fails, deleting the
    // handle deletes the tactic too, and a second delete would free it twice.
    auto* handle = new (std::nothrow) CHandleTrgTactica(entorno.DarMundoScript());
    if (!handle) {
        delete tactica;
        return 0;
    }
    if (handle->Init(tactica) != 0) {
        delete handle;  // and the tactic with it
        return 0;
    }
    // Only a handle that is fully set up gets registered, so the failure paths above can delete
    // theirs without leaving the environment a dangling pointer.
    entorno.RegistrarHandle(handle);
    resultado->PonerHandle(handle);
    return 0;
}

int AnyadirTactica(CEntornoScriptJuego&, CValorScript* resultado, CValorScript* argumentos,
                   int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    auto* handle = static_cast<CHandleTrgEstrategia*>(args.Handle(0, kHandleEstrategia));
    CEstrategia* estrategia = handle ? handle->DarEstrategia() : nullptr;
    auto* tacticaHandle = static_cast<CHandleTrgTactica*>(args.Handle(1, kHandleTactica));
    CTactica* tactica = tacticaHandle ? tacticaHandle->DarTactica() : nullptr;
    // Both handles must still lead to live objects. The true set below reports just that, because
    // the strategy's own return value is dropped.
    if (estrategia && tactica) {
        (void)estrategia->AnyadirTactica(tactica, true);
        resultado->PonerBool(true);
    }
    return 0;
}

int AnyadirTropaATactica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CTactica* tactica = TacticaArgumento(args);
    // The result speaks of the tactic and not of the troop: with a valid tactic it is true even if
    // the troop name finds nothing.
    resultado->PonerBool(tactica != nullptr);
    CTropa* tropa = tactica ? BuscarTropaSilenciosa(entorno.DarMundo(), args.Texto(1)) : nullptr;
    // The troop is looked up only when there is a tactic, so a troop found here also guarantees
    // that tactica can be dereferenced.
    if (tropa) {
        entorno.PasarTropaATactica(tropa->DarHandle(), tactica, RolTactica(*tactica, args));
    }
    return 0;
}

// Moves a whole group in one call to the environment, with one role for all its troops. Unlike the
// single-troop version, it returns true only if the group yielded at least one troop id.
int AnyadirGrupoATactica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    CTactica* tactica = cuenta >= 2 ? TacticaArgumento(args) : nullptr;
    const std::vector<int32_t> ids =
        tactica ? TropasDeGrupoScript(entorno.DarMundo(), args.Texto(1)) : std::vector<int32_t>();
    if (!ids.empty()) {
        entorno.PasarTropasATactica(ids, tactica, RolTactica(*tactica, args));
        resultado->PonerBool(true);
    }
    return 0;
}

int AnyadirTropasCivilizacionATactica(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                      CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    CTactica* tactica = TacticaArgumento(args);
    auto* civ = static_cast<CHandleTrgCiv*>(args.Handle(1, kHandleCiv));
    CCivilizacion* civilizacion = civ ? civ->DarCivilizacion() : nullptr;
    if (!tactica || !civilizacion) {
        return 0;
    }
    // The ids are gathered first and the troops moved afterwards, so a move that alters the
    // civilization's troop list cannot upset the iterator walking it. Troops flagged
    // FLAG_TROPA_FUERA_DE_ZONAS are not moved.
    std::vector<int32_t> ids;
    for (CIteradorLista<CTropa*> it(&civilizacion->DarTropas()); !it.Terminado(); it.Siguiente()) {
        if (!(it.DarElemento()->DarFlags() & FLAG_TROPA_FUERA_DE_ZONAS)) {
            ids.push_back(it.DarElemento()->DarHandle());
        }
    }
    for (int32_t id : ids) {
        entorno.PasarTropaATactica(id, tactica, kSinRolTactica);
    }
    // True means that the tactic and the civilization were found, even if no troop qualified.
    resultado->PonerBool(true);
    return 0;
}

int TacticaGetParamBOOL(CEntornoScriptJuego&, CValorScript* resultado, CValorScript* argumentos,
                        int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    const CTactica* tactica = TacticaArgumento(args);
    // False covers a flag that is off, a missing flag name and a tactic that is gone; the script
    // cannot tell these cases apart.
    resultado->PonerBool(tactica && args.Texto(1) && tactica->GetFlag(args.Texto(1)));
    return 0;
}

int SetParamTactica(CEntornoScriptJuego&, CValorScript* resultado, CValorScript* argumentos,
                    int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerVoid();
    auto* handle = static_cast<CHandleTrgTactica*>(args.Handle(0, kHandleTactica));
    if (!handle) {
        DiagnosticoScript("El parametro 0 no es un handle de tipo Tactica");
    } else if (!handle->DarTactica()) {
        DiagnosticoScript("La tactica ha sido destruida");
    } else {
        char mensaje[kLongitudMensajeIA] = "";
        // The tactic sees the arguments from the second on: with three arguments in the call it
        // gets two. A result other than 0 means failure, with the reason written to mensaje.
        if (handle->DarTactica()->SetParam(argumentos + 1, cuenta - 1, mensaje, sizeof mensaje) !=
            0) {
            DiagnosticoScript("%s", mensaje);
        }
    }
    return 0;
}

int AnyadirGrupoTropasACivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                    CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    CMundo* mundo = entorno.DarMundo();
    if (!args.Texto(1)) {
        return 0;
    }
    CCivilizacion* destino = BuscarCivilizacionScript(mundo, args.Texto(1), kErrorCivNoExisteAcento);
    if (!destino) {
        return 0;
    }
    // The loop walks a vector of ids and not a civilization's own list, so troops can change sides
    // inside it. Each id is resolved again at its turn, and one without a live troop is skipped.
    for (int32_t id : TropasDeGrupoScript(mundo, args.Texto(0))) {
        CTropa* tropa = TropaPorIdScript(mundo, id);
        CCivilizacion* origen = tropa ? tropa->DarCivilizacion() : nullptr;
        if (!tropa || origen == destino) {
            continue;
        }
        // The troop leaves its old civilization before it joins the new one, so it is not listed
        // in both at once. A troop without a civilization goes straight to the new one.
        if (origen) {
            origen->QuitarTropa(tropa);
        }
        static_cast<void>(destino->AnyadirTropa(tropa));
    }
    // True means that the destination exists; an empty group gives it as well.
    resultado->PonerBool(true);
    return 0;
}

int TropaIrAPunto(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                  int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    float x = 0.0f;
    float z = 0.0f;
    if (!args.Texto(0)) {
        return 0;
    }
    CTropa* tropa = BuscarTropaScript(entorno.DarMundo(), args.Texto(0));
    // Both coordinates must be readable before the troop moves. Otherwise a missing z would send
    // it to the starting value 0 instead of leaving it where it is.
    if (tropa && args.Float(1, &x) && args.Float(2, &z)) {
        tropa->Mover(CrearVector2D(x, z), kOpcionesIrAPunto, kSinMuralla);
    }
    return 0;
}

int AtacarEnte(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
               int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CTropa* tropa = BuscarTropaSilenciosa(entorno.DarMundo(), args.Texto(0));
    const CEnte* objetivo = BuscarEnteSilencioso(entorno.DarMundo(), args.Texto(1));
    // The sides of the two are not compared here; whether the target may be attacked is left to
    // OrdenAtacar.
    if (tropa && objetivo) {
        tropa->OrdenAtacar(objetivo, kSinCorrer, 0);
    }
    return 0;
}

// Gives no attack order. It makes the group's troops aggressive and walks the idle ones to where
// an enemy in the zone stands. With no enemy in the zone it changes nothing, not even the
// attitude.
int AtacarEnemigosEnZona(CEntornoScriptJuego& entorno, CValorScript* resultado,
                         CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerVoid();
    CMundo* mundo = entorno.DarMundo();
    std::vector<CTropa*> grupo;
    if (!args.Texto(0) || !args.Texto(1) || !TropasDeRegistro(mundo, args.Texto(0), &grupo)) {
        return 0;
    }
    const TEntradaZona* zona = BuscarZonaScript(mundo, args.Texto(1));
    if (!zona || !zona->zona) {
        return 0;
    }
    const CCivilizacion* civilizacion = CivilizacionDeGrupo(grupo);
    // Reached when the group is registered but none of its troops is left, or none of them has a
    // civilization. Without one there is no telling who the enemies are.
    if (!civilizacion) {
        DiagnosticoScript("No quedan tropas vivas en el grupo %s", args.Texto(0));
        return 0;
    }
    const std::vector<CTropa*> enemigos = EnemigosEnZona(mundo, *zona->zona, civilizacion);
    if (enemigos.empty()) {
        return 0;
    }
    // One point serves the whole group. It belongs to the first enemy in the order of the world's
    // sides, which need not be the nearest. The test for an empty list above is what makes front()
    // valid.
    const TVector2D punto = enemigos.front()->DarPosicion2D();
    for (CTropa* tropa : grupo) {
        // False is the aggressive setting, as SetActitudAgresiva shows by negating its flag.
        tropa->PonerActitud(false);
        // A troop with a living target or already on the move keeps what it is doing, so a script
        // can repeat this call without pulling troops out of a fight.
        if (!TieneObjetivoVivoTropa(tropa, mundo) && EstaTropaQuieta(tropa)) {
            tropa->Mover(punto, 0, kSinMuralla);
        }
    }
    return 0;
}

int OrdenarTropaMantenerPosicion(CEntornoScriptJuego& entorno, CValorScript*,
                                 CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CTropa* tropa = TropaOUnidadCallada(entorno.DarMundo(), args.Texto(0));
    bool mantener = false;
    if (!tropa || !args.Bool(1, &mantener)) {
        return 0;
    }
    // Holding is asked of the troop itself, but the release goes to the brain, so for a troop
    // without a brain a false argument does nothing.
    if (mantener) {
        tropa->MantenerPosicion();
    } else if (tropa->DarCerebro()) {
        tropa->DarCerebro()->QuitarFlagOrden();
    }
    return 0;
}

int InteractuarTropaConEnte(CEntornoScriptJuego& entorno, CValorScript*,
                            CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    const char* nombreTropa = args.Texto(0);
    const char* nombreEnte = args.Texto(1);
    if (!nombreTropa || !nombreEnte) {
        return 0;
    }
    CTropa* tropa = BuscarTropaOUnidadScript(mundo, nombreTropa);
    // The entity is looked up only once the troop is found, so a non-null ente also means that
    // tropa can be used below.
    CEnte* ente = tropa ? BuscarEnteScript(mundo, nombreEnte) : nullptr;
    if (!ente) {
        return 0;
    }
    if (PuedeInteractuar(*tropa, ente)) {
        tropa->OrdenEntrarPorId(ente->DarHandle(), kSinCorrer);
    } else {
        DiagnosticoScript("La tropa %s no puede interactuar con el ente %s", nombreTropa,
                          nombreEnte);
    }
    return 0;
}

int ConstruirGuarnicion(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                        int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    // Takes exactly two arguments. Any other count leaves tropa null, which leaves ente null in
    // turn, and the call ends in silence at the next test.
    CTropa* tropa = cuenta == 2 ? BuscarTropaSilenciosa(mundo, args.Texto(0)) : nullptr;
    CEnte* ente = tropa ? BuscarEnteSilencioso(mundo, args.Texto(1)) : nullptr;
    if (!ente || ente->DarTipo() != TIPO_EA || !tropa->PuedeConstruirGuarnicion(ente->DarHandle())) {
        return 0;
    }
    const auto* estructura = static_cast<const CEstructura*>(ente);
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    // The garrison test is made through the eyes of the troop's own player. A garrison that player
    // cannot see does not stop the order, so it is still given. A troop without a civilization
    // uses -1, the value that asks about any player.
    const int jugador = civilizacion ? civilizacion->DarJugador() : -1;
    if (estructura->DarTipoEstructura() == PUEBLO &&
        static_cast<const CPueblo*>(estructura)->DarGuarnicionVisible(jugador)) {
        return 0;
    }
    tropa->OrdenConstruirGuarnicion(ente->DarHandle(), kSinCorrer);
    return 0;
}

int TropaActivarIA(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                   int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    bool activa = false;
    if (!args.Texto(0)) {
        return 0;
    }
    CTropa* tropa = BuscarTropaScript(entorno.DarMundo(), args.Texto(0));
    // An unreadable flag leaves the mark as it was; the starting value false is not applied. The
    // other built-ins here that take a switch follow the same rule.
    if (tropa && args.Bool(1, &activa)) {
        tropa->PonerMarcaIA(activa);
    }
    return 0;
}

int SetMoverFisicoTropa(CEntornoScriptJuego& entorno, CValorScript* resultado,
                        CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerVoid();
    bool activo = false;
    if (!args.Texto(0)) {
        return 0;
    }
    CTropa* tropa = BuscarTropaOUnidadScript(entorno.DarMundo(), args.Texto(0));
    // Works for a soldier's name too, and the option then changes for his whole troop.
    if (tropa && args.Bool(1, &activo)) {
        PonerMoverFisico(tropa, activo);
    }
    return 0;
}

int SetMoverFisicoGrupoTropas(CEntornoScriptJuego& entorno, CValorScript* resultado,
                              CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerVoid();
    std::vector<CTropa*> tropas;
    bool activo = false;
    // The group is resolved before the flag is read, so an unknown group is reported even when the
    // second argument is missing. No troop changes unless both are good.
    if (args.Texto(0) && TropasDeRegistro(entorno.DarMundo(), args.Texto(0), &tropas) &&
        args.Bool(1, &activo)) {
        for (CTropa* tropa : tropas) {
            PonerMoverFisico(tropa, activo);
        }
    }
    return 0;
}

int SetActitudAgresiva(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerVoid();
    bool agresiva = false;
    if (!args.Texto(0)) {
        return 0;
    }
    CTropa* tropa = BuscarTropaScript(entorno.DarMundo(), args.Texto(0));
    if (tropa && args.Bool(1, &agresiva)) {
        // PonerActitud takes the opposite sense from the script: true from the script arrives as
        // false, which is the aggressive setting.
        tropa->PonerActitud(!agresiva);
    }
    return 0;
}

int SetActitudAgresivaGrupo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerVoid();
    std::vector<CTropa*> tropas;
    bool agresiva = false;
    if (args.Texto(0) && TropasDeRegistro(entorno.DarMundo(), args.Texto(0), &tropas) &&
        args.Bool(1, &agresiva)) {
        for (CTropa* tropa : tropas) {
            // The flag is negated just as in SetActitudAgresiva; dropping the negation in one of
            // them would make single troops and groups behave in opposite ways.
            tropa->PonerActitud(!agresiva);
        }
    }
    return 0;
}

int SetHabilidadAutomatica(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                           int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    bool activa = false;
    // Exactly three arguments are needed; with any other count tropa stays null and nothing
    // changes.
    CTropa* tropa = cuenta == 3 ? BuscarTropaSilenciosa(entorno.DarMundo(), args.Texto(0)) : nullptr;
    // The ability is found in two steps: the script's name is first turned into another name, and
    // that one is looked up among the definitions. A miss in either step ends in a null habilidad
    // and no change.
    const char* nombre = args.Texto(1) ? DarNombreHabilidad(args.Texto(1)) : nullptr;
    const TDefHabilidad* habilidad = nombre ? BuscarDefHabilidad(nombre) : nullptr;
    if (tropa && habilidad && args.Bool(2, &activa)) {
        tropa->PonerHabilidadAutomatica(habilidad, activa);
    }
    return 0;
}

int QuitarEfectosHabilidades(CEntornoScriptJuego& entorno, CValorScript*,
                             CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    std::vector<CTropa*> tropas;
    if (args.Texto(0) && TropasDeRegistro(entorno.DarMundo(), args.Texto(0), &tropas)) {
        // TropasDeRegistro has already dropped the ids without a live troop, so the pointers need
        // no test here.
        for (CTropa* tropa : tropas) {
            tropa->QuitarEfectosHabilidad();
        }
    }
    return 0;
}

int TropaSigueRutaPredefinida(CEntornoScriptJuego& entorno, CValorScript*,
                              CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    CRegistroRutas* rutas = mundo ? mundo->DarRegistroRutas() : nullptr;
    const char* nombreRuta = args.Texto(1);
    if (!args.Texto(0) || !nombreRuta) {
        return 0;
    }
    // The route is checked before the troop is touched, so a misspelt route name does not cost the
    // troop its current order.
    if (!rutas || !rutas->BuscarRuta(nombreRuta)) {
        DiagnosticoScript("La ruta %s no existe", nombreRuta);
        return 0;
    }
    CTropa* tropa = BuscarTropaSilenciosa(mundo, args.Texto(0));
    if (tropa) {
        // The order is dropped before the brain is tested, so a troop without a brain can lose its
        // order and still end in the diagnostic below.
        AnularOrdenSiAcepta(tropa);
    }
    if (!tropa || !tropa->DarCerebro()) {
        DiagnosticoScript(kErrorTropaSinInteligencia, args.Texto(0));
        return 0;
    }
    // A result other than 0 means that the brain did not take up the route. The troop's previous
    // order is not restored in that case.
    if (tropa->DarCerebro()->SeguirRutaPorNombre(nombreRuta, kRutaAdelante, kSinDistanciaRuta,
                                                 nullptr, nullptr, nullptr) != 0) {
        DiagnosticoScript("La tropa %s no puede seguir la ruta", args.Texto(0));
    }
    return 0;
}

// Sends each troop of a group along the same route, with its own end position where one could be
// planned. Unlike the single-troop version, it prints no diagnostic of its own for a missing route
// or group.
int GrupoTropasSeguirRutaPredefinida(CEntornoScriptJuego& entorno, CValorScript*,
                                     CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    CRegistroRutas* rutas = mundo && cuenta >= 2 ? mundo->DarRegistroRutas() : nullptr;
    CRuta* ruta = rutas ? rutas->BuscarRuta(args.Texto(1)) : nullptr;
    const std::vector<int32_t> ids = ruta ? TropasDeGrupoScript(mundo, args.Texto(0))
                                          : std::vector<int32_t>();
    if (ids.empty()) {
        return 0;
    }
    // Filled with end positions planned around the route's last node, so that the troops need not
    // all finish on the same point. If the route has no nodes the list stays empty and each troop
    // is given a null end position.
    CLista<TVector2D> finales;
    if (const TNodoRuta* final = ruta->DarUltimoNodo()) {
        CLista<int32_t> handles;
        for (int32_t id : ids) {
            handles.Anyadir(id);
        }
        PlanificarPosicionesHandles(&handles, final->punto, &finales, mundo);
    }
    const auto* siguienteFinal = finales.DarCabeza();
    for (size_t i = 0; i < ids.size(); i++) {
        // The group's slots follow the live troops in list order.
        CTropa* tropa = TropaPorIdScript(mundo, ids[i]);
        if (!tropa) {
            continue;
        }
        // A position is used up only by a live troop, because the skip above comes before this
        // step. With ids 4, 7 and 9 and troop 7 gone, troop 4 takes the first position and troop 9
        // the second. If the positions run out, the remaining troops get null. A live troop
        // without a brain still uses one up.
        const TVector2D* final = siguienteFinal ? &siguienteFinal->elemento : nullptr;
        siguienteFinal = siguienteFinal ? siguienteFinal->siguiente : nullptr;
        AnularOrdenSiAcepta(tropa);
        if (CCerebroTropa* cerebro = tropa->DarCerebro()) {
            cerebro->SeguirRuta(ruta, kRutaAdelante, kSinDistanciaRuta, nullptr, nullptr, nullptr,
                                0, final);
        }
    }
    return 0;
}

int TropaAbortaRutaPredefinida(CEntornoScriptJuego& entorno, CValorScript*,
                               CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    if (!args.Texto(0)) {
        return 0;
    }
    // TropaConCerebro has already reported a missing troop or brain, so nothing more is said here.
    if (CTropa* tropa = TropaConCerebro(entorno.DarMundo(), args.Texto(0))) {
        tropa->DarCerebro()->AbandonarRuta();
    }
    return 0;
}

// Walks a troop to a point by way of the best of the routes named from the fourth argument on. The
// choice is left to the route registry and the walk to MoverPorRuta.
int TropaMueveAPuntoPorRutaPredefinida_Conjunto(CEntornoScriptJuego& entorno, CValorScript*,
                                                CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    float x = 0.0f;
    float z = 0.0f;
    if (!args.Texto(0) || !args.Float(1, &x) || !args.Float(2, &z)) {
        return 0;
    }
    // The troop name and both coordinates have been read by now, so a count of three means that no
    // route names follow.
    if (cuenta == 3) {
        DiagnosticoScript("No se especifican nombres de rutas. Asi no puedo trabajar!");
        return 0;
    }
    CTropa* tropa = TropaConCerebro(mundo, args.Texto(0));
    CRegistroRutas* rutas = mundo ? mundo->DarRegistroRutas() : nullptr;
    if (!tropa) {
        return 0;
    }
    // Holds pointers to the script's own texts, not copies, so it must not be kept beyond this
    // call. Arguments that are not texts are skipped: with six arguments and a number among the
    // last three, two names remain.
    std::vector<const char*> nombres;
    for (int i = 3; i < cuenta; i++) {
        if (const char* nombre = args.Texto(i)) {
            nombres.push_back(nombre);
        }
    }
    const TVector2D destino = CrearVector2D(x, z);
    // The search fills in the route and the nodes where the troop joins and leaves it. Without a
    // registry these values stay as they are, and the null route makes MoverPorRuta print its
    // diagnostic.
    CRuta* ruta = nullptr;
    int32_t entrada = -1;
    int32_t salida = -1;
    if (rutas) {
        rutas->MejorRutaDeConjunto(tropa, tropa->DarPosicion2D(), destino, nombres.data(),
                                   int32_t(nombres.size()), &ruta, &entrada, &salida);
    }
    MoverPorRuta(tropa, destino, ruta, entrada, salida);
    return 0;
}

// Does the same as the Conjunto version, but takes a distance as its fourth argument where that
// one takes route names. The registry uses that distance in its search for a nearby route.
int TropaMueveAPuntoPorRutaPredefinida_Distancia(CEntornoScriptJuego& entorno, CValorScript*,
                                                 CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    float x = 0.0f;
    float z = 0.0f;
    float distancia = 0.0f;
    // The distance is required like the coordinates: if it cannot be read the call ends here, and
    // no search runs with the starting value 0.
    if (!args.Texto(0) || !args.Float(1, &x) || !args.Float(2, &z) ||
        !args.Float(3, &distancia)) {
        return 0;
    }
    CTropa* tropa = TropaConCerebro(mundo, args.Texto(0));
    CRegistroRutas* rutas = mundo ? mundo->DarRegistroRutas() : nullptr;
    if (!tropa) {
        return 0;
    }
    const TVector2D destino = CrearVector2D(x, z);
    CRuta* ruta = nullptr;
    int32_t entrada = -1;
    int32_t salida = -1;
    if (rutas) {
        rutas->MejorRutaCercana(tropa, tropa->DarPosicion2D(), destino, distancia, &ruta,
                                &entrada, &salida);
    }
    // Called even when the search found nothing, since MoverPorRuta is the one that reports it.
    MoverPorRuta(tropa, destino, ruta, entrada, salida);
    return 0;
}

}  // namespace tacticas_script
