/*
 * Lets a mission script create AI objectives, give them troops, set and read their parameters,
 * replace them, and make a group flee. Handles are first resolved to the live objective or
 * strategy, since either may be gone while the script still holds its handle. CrearObjetivo
 * registers an objective with the strategy's brain and returns a handle; AnyadirObjetivo then
 * lists it in a strategy and starts it. Troops change hands through the troop manager of the
 * objective's brain, either outright or with the present holder's consent. CambiarObjetivo and
 * HuirAPuebloAliadoMasCercano create, fill and start an objective in one call.
 */
#include "script/FuncionesObjetivosIA.h"

#include <limits>
#include <new>
#include <string>
#include <vector>

#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/RegistroRutas.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/ObjetivoConquistaPueblo2.h"
#include "ai/objectives/ObjetivoHuidaLista.h"
#include "ai/objectives/ObjetivoHuidaYRefuerzo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/tactics/ParametrosIA.h"
#include "map/GestorCaminos.h"
#include "map/MapaLogico.h"
#include "map/PlanificadorRegiones.h"
#include "movement/MovimientoTropa.h"
#include "orders/Diplomacia.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/HandleMundo.h"
#include "script/SalidaScript.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/Mundo.h"

namespace {

// Shared by CrearObjetivo and CambiarObjetivo, which pass it as the format string itself, so it
// must not contain a percent sign.
constexpr char kErrorFaltanObjetivoYTipo[] =
    "Hacen falta al menos el handle del objetivo y el nuevo tipo";

// Kept apart from ObjetivoArgumento so that callers can report a wrong kind of handle and a
// vanished objective as two different errors.
CHandleTrgObjetivo* HandleObjetivo(const CArgumentosScript& args) {
    return static_cast<CHandleTrgObjetivo*>(args.Handle(0, kHandleObjetivo));
}

// The objective the first argument's handle still finds, or null.
CObjetivo* ObjetivoArgumento(const CArgumentosScript& args) {
    CHandleTrgObjetivo* handle = HandleObjetivo(args);
    return handle ? handle->DarObjetivo() : nullptr;
}

CEstrategia* EstrategiaArgumento(const CArgumentosScript& args) {
    auto* handle = static_cast<CHandleTrgEstrategia*>(args.Handle(0, kHandleEstrategia));
    return handle ? handle->DarEstrategia() : nullptr;
}

// The objective's strategy: its brain's.
CEstrategia* EstrategiaDe(const CObjetivo* objetivo) {
    return objetivo->DarCerebro() ? objetivo->DarCerebro()->DarEstrategia() : nullptr;
}

// A new objective handle registered for the objective, as the result.
void DevolverHandleObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CObjetivo* objetivo) {
    // A handle whose Init fails is deleted and never registered, and the script gets NULL. Only a
    // handle bound to its objective reaches the environment.
    auto* handle = new (std::nothrow) CHandleTrgObjetivo;
    if (handle && handle->Init(objetivo, entorno.DarMundoScript()) != 0) {
        delete handle;
        handle = nullptr;
    }
    if (handle) {
        entorno.RegistrarHandle(handle);
    }
    resultado->PonerHandle(handle);
}

// The role of the troops from the arguments after the troop or group name, by the objective's
// type; false when the kind takes none.
bool LeerRol(CMundo* mundo, const CObjetivo& objetivo, const CArgumentosScript& args,
             TRolTropa* rol) {
    // Without a third argument there is no role, and the callers then pass null instead of the
    // unfilled structure.
    if (!args.Hay(2)) {
        return false;
    }
    if (objetivo.GetTipo() == OBJETIVO_DEFENSA_SEMI_COORDINADA) {
        rol->valores[0] = args.EnteroO(2, 0);
        rol->numValores = 2;
        CRegistroRutas* rutas = mundo ? mundo->DarRegistroRutas() : nullptr;
        // The route is optional: with no registry or no fourth argument the role carries a null
        // route.
        rol->ruta = rutas && args.Hay(3) ? rutas->BuscarRuta(args.Texto(3)) : nullptr;
        return true;
    }
    if (objetivo.GetTipo() == OBJETIVO_CAZA_Y_CAPTURA) {
        rol->valores[0] = args.EnteroO(2, 0);
        rol->numValores = 1;
        return true;
    }
    return false;
}

// The troop goes to the objective whoever held it.
bool DarTropaDirecto(CObjetivo* objetivo, int32_t idTropa, const TRolTropa* rol) {
    // Works in three steps: assign, check with the manager, then tell the objective. The check
    // matters because the manager has the last word; without it the objective could list a troop
    // that it does not hold.
    CGestorTropasIA* gestor = objetivo->DarCerebro()->DarGestorTropas();
    if (!gestor) {
        return false;
    }
    gestor->AsignarTropa(idTropa, objetivo, true);
    if (gestor->DarObjetivoDeTropa(idTropa) != objetivo) {
        return false;
    }
    objetivo->AnyadirTropa(idTropa, rol);
    return true;
}

// The troop goes to the objective when the one holding it, if any, lets it go.
bool DarTropaComprobando(CObjetivo* objetivo, int32_t idTropa) {
    CGestorTropasIA* gestor = objetivo->DarCerebro()->DarGestorTropas();
    // A free troop has no present holder and needs no consent. One that this objective already
    // holds is refused, so it is not added twice.
    CObjetivo* actual = gestor ? gestor->DarObjetivoDeTropa(idTropa) : nullptr;
    if (!gestor || actual == objetivo || (actual && !actual->PuedeCederTropa(idTropa, nullptr))) {
        return false;
    }
    gestor->AsignarTropa(idTropa, objetivo, false);
    if (gestor->DarObjetivoDeTropa(idTropa) != objetivo) {
        return false;
    }
    objetivo->AnyadirTropa(idTropa, nullptr);
    return true;
}

// Registered with its brain, listed by its strategy and started.
void ArrancarObjetivo(CEstrategia* estrategia, CObjetivo* objetivo) {
    // Both callers hand the troops over beforehand, so Preparar and Comenzar run on an objective
    // that already has them.
    estrategia->DarCerebro()->AnyadirObjetivo(objetivo);
    estrategia->AnyadirObjetivo(objetivo, false);
    objetivo->Preparar();
    objetivo->Comenzar();
}

// The first troop with a centurion, else the last troop; -1 for none.
int32_t ElegirLider(CMundo* mundo, const std::vector<int32_t>& ids) {
    // Ids that no longer name a troop are passed over. For troops 7, 9 and 12, where only 9 has a
    // centurion, the answer is 9; with no centurions it is 12.
    int32_t ultima = -1;
    for (int32_t idTropa : ids) {
        if (const CTropa* tropa = TropaPorIdScript(mundo, idTropa)) {
            if (tropa->DarIdCenturion() >= 0) {
                return idTropa;
            }
            ultima = idTropa;
        }
    }
    return ultima;
}

// The ConquistaPueblo2 objectives of allied computer players that take fleeing troops in, in the
// order of the world's villages.
std::vector<CObjetivo*> RefugiosAliados(CMundo* mundo, const CObjetivo* huido) {
    // Goes from each village to its owner, to the owner's strategy, to that strategy's memory of
    // the village and to the conquest claim noted there. A gap anywhere drops the village, and a
    // fleeing objective without a civilization yields an empty list.
    std::vector<CObjetivo*> candidatos;
    const CCivilizacion* propia = huido->DarCerebro()->DarCivilizacion();
    CVectorDinamico<CEstructura*>& pueblos = mundo->DarMapa().DarPueblos();
    for (int i = 0; propia && i < pueblos.DarNumElementos(); i++) {
        const CCivilizacion* duenyo = pueblos[i] ? pueblos[i]->DarCivilizacion() : nullptr;
        CEstrategia* estrategia = duenyo ? duenyo->DarEstrategia() : nullptr;
        if (!estrategia || !JugadoresAliados(duenyo->DarJugador(), propia->DarJugador())) {
            continue;
        }
        CMemoriaIA* memoria = estrategia->DarMemoria();
        const CElementoMemoria* elemento =
            memoria ? memoria->DarElemento(pueblos[i]->DarHandle()) : nullptr;
        CObjetivo* conquista =
            elemento ? elemento->DarReclamoDeTipo(OBJETIVO_CONQUISTA_PUEBLO2) : nullptr;
        // The fleeing objective is left out, as it could otherwise be offered as its own refuge.
        if (conquista && conquista != huido && AcogeHuidos(conquista)) {
            candidatos.push_back(conquista);
        }
    }
    return candidatos;
}

// The village exit point of a refuge; false when its village is gone.
bool SalidaRefugio(CMundo* mundo, const CObjetivo* refugio, TVector2D* salida) {
    // The village is looked up again by id because it may have left the world, and its type is
    // checked before the cast. On false the output point is not written.
    CEnte* pueblo = mundo->DarTablaEntes().BuscarHandle(refugio->DarIdPueblo());
    if (!pueblo || pueblo->DarTipo() != TIPO_EA) {
        return false;
    }
    const TVector3& punto = static_cast<CEstructura*>(pueblo)->DarPuntoSalida();
    *salida = CrearVector2D(punto.x, punto.z);
    return true;
}

// The movement class of the fleeing troops together: what blocks any of them blocks the group.
TClaseMovimiento ClaseConjunta(CMundo* mundo, const std::vector<int32_t>& tropas) {
    // Joins the masks with a bitwise or: troops with cell masks 1 and 4 give 5, so a cell that
    // stops either one is closed to the group. Troops that are gone or have no movement add
    // nothing.
    TClaseMovimiento conjunta;
    for (int32_t idTropa : tropas) {
        const CTropa* tropa = TropaPorIdScript(mundo, idTropa);
        if (tropa && tropa->DarMovimiento()) {
            const TClaseMovimiento clase = tropa->DarMovimiento()->DarClase(true);
            conjunta.mascaraCasilla |= clase.mascaraCasilla;
            conjunta.mascaraTerreno |= clase.mascaraTerreno;
            conjunta.variante |= clase.variante;
        }
    }
    return conjunta;
}

// The last refuge the fleeing group can walk to from near its leader; the first one when the
// group has no planner or reaches none.
CObjetivo* ElegirRefugio(CMundo* mundo, const std::vector<CObjetivo*>& refugios,
                         const std::vector<int32_t>& tropas, const CTropa* lider) {
    // The list must not be empty, because the first refuge is the fallback; CrearHuida makes sure
    // of that before calling.
    const TClaseMovimiento clase = ClaseConjunta(mundo, tropas);
    CPlanificadorRegiones* planificador = mundo->DarGestorCaminos().BuscarPlanificadorClase(clase);
    if (!planificador || !lider) {
        return refugios.front();
    }
    TVector2D inicio = lider->DarPosicion2D();
    // A start with no passable cell near it is searched from as it is.
    static_cast<void>(BuscarCasillaAccesibleCercana(clase.mascaraCasilla, clase.mascaraTerreno,
                                                    clase.variante != 0, mundo->DarMapa(),
                                                    &inicio));
    CObjetivo* elegido = refugios.front();
    for (CObjetivo* refugio : refugios) {
        TVector2D salida{};
        bool encontrado = false;
        // A distance below the float maximum counts as reachable, and the distances are not
        // compared with one another. If the first and second refuges can be reached and the third
        // cannot, the second is chosen.
        if (SalidaRefugio(mundo, refugio, &salida) &&
            planificador->DistanciaCamino(inicio, salida, &encontrado) <
                std::numeric_limits<float>::max()) {
            elegido = refugio;
        }
    }
    return elegido;
}

// The flight objective: towards the point, or reinforcing the allied refuge the group can reach;
// null when the refuge cannot take it.
CObjetivoHuida* CrearHuida(CMundo* mundo, CObjetivo* huido, const TVector2D& punto,
                           const std::vector<int32_t>& tropas, int32_t lider) {
    // The point is used only when no ally offers a refuge. With a refuge, the objective is set up
    // with the refuge's brain instead of the fleeing one's, so callers must ask the new objective
    // for its strategy.
    const std::vector<CObjetivo*> refugios = RefugiosAliados(mundo, huido);
    if (refugios.empty()) {
        auto* huida = new CObjetivoHuidaLista;
        static_cast<void>(huida->Init(huido->DarCerebro(), punto));
        return huida;
    }
    CObjetivo* refugio = ElegirRefugio(mundo, refugios, tropas, TropaPorIdScript(mundo, lider));
    TPuntoRefuerzo destino;
    TVector2D salida{};
    // If the refuge's village is gone, the destination keeps the values it was built with.
    if (SalidaRefugio(mundo, refugio, &salida)) {
        destino.x = salida.x;
        destino.z = salida.z;
    }
    auto* huida = new CObjetivoHuidaYRefuerzo;
    // An objective that fails to set up has not been registered anywhere yet, so it is deleted
    // here.
    if (huida->Init(refugio->DarCerebro(), refugio->DarId(), destino) != 0) {
        delete huida;
        return nullptr;
    }
    return huida;
}

}  // namespace

namespace objetivos_ia_script {

// Creates the objective and registers it with the strategy's brain but does not start it, so the
// script can set parameters and add troops before calling AnyadirObjetivo. The result is NULL
// until everything has succeeded.
int CrearObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                  int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerHandle(nullptr);
    // The count comes first: it guarantees that the first argument exists before its type is read.
    if (cuenta < 2 || args.Dar(0)->DarTipo() != SCRIPT_HANDLE || !args.Texto(1)) {
        DiagnosticoScript(kErrorFaltanObjetivoYTipo);
        return 0;
    }
    CEstrategia* estrategia = EstrategiaArgumento(args);
    if (!estrategia) {
        DiagnosticoScript("El primer parámetro no es una estrategia");
        return 0;
    }
    // The human side's strategy has no brain until it is started.
    if (!estrategia->DarCerebro()) {
        return 0;
    }
    char mensaje[kLongitudMensajeIA] = "";
    // The strategy handle is skipped, so the creator sees the type name as its first value and the
    // type's own parameters after it.
    CObjetivo* objetivo = CrearObjetivoPorNombre(entorno.DarMundo(), estrategia, argumentos + 1,
                                                 cuenta - 1, mensaje, sizeof mensaje);
    if (!objetivo) {
        // The message is composed at run time, so it is passed as data through %s and a percent
        // sign in it does no harm.
        DiagnosticoScript("%s", mensaje);
        return 0;
    }
    estrategia->DarCerebro()->AnyadirObjetivo(objetivo);
    DevolverHandleObjetivo(entorno, resultado, objetivo);
    return 0;
}

// Lists the objective and starts it, with Preparar before Comenzar. The result is true only when
// both handles still lead to something.
int AnyadirObjetivo(CEntornoScriptJuego&, CValorScript* resultado, CValorScript* argumentos,
                    int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    CEstrategia* estrategia = EstrategiaArgumento(args);
    auto* handle = static_cast<CHandleTrgObjetivo*>(args.Handle(1, kHandleObjetivo));
    CObjetivo* objetivo = handle ? handle->DarObjetivo() : nullptr;
    if (estrategia && objetivo) {
        estrategia->AnyadirObjetivo(objetivo, false);
        objetivo->Preparar();
        objetivo->Comenzar();
        resultado->PonerBool(true);
    }
    return 0;
}

// Takes the troop whoever holds it. An unknown name, or an entity that is not a troop, gives false
// without a diagnostic.
int AnyadirTropaAObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    CObjetivo* objetivo = ObjetivoArgumento(args);
    CEnte* ente = objetivo ? BuscarEnteSilencioso(entorno.DarMundo(), args.Texto(1)) : nullptr;
    if (!ente || ente->DarTipo() != TIPO_TROPA) {
        return 0;
    }
    TRolTropa rol;
    const bool conRol = LeerRol(entorno.DarMundo(), *objetivo, args, &rol);
    resultado->PonerBool(DarTropaDirecto(objetivo, ente->DarHandle(), conRol ? &rol : nullptr));
    return 0;
}

// Hands over a named group with one role shared by its troops. The result is true as soon as one
// troop was accepted, even if others were not.
int AnyadirGrupoAObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    const std::vector<int32_t> ids = TropasDeGrupoScript(entorno.DarMundo(), args.Texto(1));
    CObjetivo* objetivo = cuenta >= 2 ? ObjetivoArgumento(args) : nullptr;
    if (!objetivo) {
        return 0;
    }
    TRolTropa rol;
    const bool conRol = LeerRol(entorno.DarMundo(), *objetivo, args, &rol);
    // A village conquest makes each handed-over group a conquest tactic of its own.
    if (auto* conquista = dynamic_cast<CObjetivoConquistaPueblo2*>(objetivo)) {
        // This must come before the troops are handed over, so that they fall into the new group.
        conquista->NuevoGrupo();
    }
    bool alguna = false;
    for (int32_t idTropa : ids) {
        // The call stands to the left of || so that it runs for each troop; the other way round,
        // the first success would skip the rest.
        alguna = DarTropaDirecto(objetivo, idTropa, conRol ? &rol : nullptr) || alguna;
    }
    if (alguna) {
        resultado->PonerBool(true);
        // Told once, after the whole group is in, and not at all when no troop was accepted.
        objetivo->TropasRecibidas();
    }
    return 0;
}

// Forbids or allows one objective type, or the whole range with the name _Todos. An unknown type
// name changes nothing and gives false.
int ProhibirObjetivo(CEntornoScriptJuego&, CValorScript* resultado, CValorScript* argumentos,
                     int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    CEstrategia* estrategia = EstrategiaArgumento(args);
    const char* nombre = args.Texto(1);
    bool prohibir = false;
    if (!estrategia || !nombre || !args.Bool(2, &prohibir)) {
        return 0;
    }
    const bool todos = std::string(nombre) == "_Todos";
    const int32_t tipo = BuscarTipoObjetivo(nombre);
    if (!todos && tipo < 0) {
        return 0;
    }
    // One loop serves both cases: for a single type 5 it runs from 5 to 5, and for _Todos from 0
    // to the last type code.
    for (int32_t codigo = todos ? 0 : tipo; codigo <= (todos ? kNumTiposObjetivo - 1 : tipo);
         codigo++) {
        if (prohibir) {
            estrategia->ProhibirTipoObjetivo(codigo);
        } else {
            estrategia->PermitirTipoObjetivo(codigo);
        }
    }
    resultado->PonerBool(true);
    return 0;
}

int SetParamObjetivo(CEntornoScriptJuego&, CValorScript* resultado, CValorScript* argumentos,
                     int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerVoid();
    // The handle is tested before the objective so that each failure gets its own message.
    if (!HandleObjetivo(args)) {
        DiagnosticoScript("El parametro 0 no es un handle de tipo Objetivo");
        return 0;
    }
    CObjetivo* objetivo = ObjetivoArgumento(args);
    if (!objetivo) {
        DiagnosticoScript("El objetivo ha sido destruido");
        return 0;
    }
    char mensaje[kLongitudMensajeIA] = "";
    // The objective receives the values after the handle, so its parameter name is the first one
    // it sees.
    if (objetivo->SetParam(argumentos + 1, cuenta - 1, mensaje, sizeof mensaje) != 0) {
        DiagnosticoScript("%s", mensaje);
    }
    return 0;
}

// A vanished objective or a missing name gives false, which a script cannot tell from a flag that
// is off.
int ObjetivoGetParamBOOL(CEntornoScriptJuego&, CValorScript* resultado, CValorScript* argumentos,
                         int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    const CObjetivo* objetivo = ObjetivoArgumento(args);
    resultado->PonerBool(objetivo && args.Texto(1) && objetivo->GetFlag(args.Texto(1)));
    return 0;
}

int ObjetivoGetParamFLOAT(CEntornoScriptJuego&, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    const CObjetivo* objetivo = ObjetivoArgumento(args);
    // Minus one stands for a missing objective or name, so a parameter that can really be -1 is
    // ambiguous to the script.
    resultado->PonerFloat(objetivo && args.Texto(1) ? objetivo->GetParamFloat(args.Texto(1)) : -1.0f);
    return 0;
}

// Requires exactly two arguments. The handles come from a lookup in the environment; none is
// created here, unlike in DevolverHandleObjetivo.
int ObjetivoGetParamHANDLE(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerHandle(nullptr);
    const CObjetivo* objetivo = cuenta == 2 ? ObjetivoArgumento(args) : nullptr;
    const char* nombre = args.Texto(1);
    if (!objetivo || !nombre) {
        return 0;
    }
    // The name is tried as an objective first and as a strategy only if that finds nothing.
    if (const CObjetivo* otro = objetivo->GetParamObjetivo(nombre)) {
        resultado->PonerHandle(entorno.BuscarHandleObjetivo(otro));
    } else if (const CEstrategia* estrategia = objetivo->GetParamEstrategia(nombre)) {
        resultado->PonerHandle(entorno.BuscarHandleEstrategia(estrategia));
    }
    return 0;
}

// Offers the objective the troops of a whole civilization, each one only if its present holder
// lets it go.
int AnyadirTropasCivilizacionAObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                       CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    if (cuenta < 2) {
        DiagnosticoScript("Hacen falta dos parametros");
        return 0;
    }
    if (!HandleObjetivo(args)) {
        DiagnosticoScript("El primer parametro no es un objetivo");
        return 0;
    }
    CCivilizacion* civilizacion = BuscarCivilizacionScript(entorno.DarMundo(), args.Texto(1));
    if (!civilizacion) {
        return 0;
    }
    CObjetivo* objetivo = ObjetivoArgumento(args);
    if (!objetivo) {
        DiagnosticoScript("El objetivo ya no existe");
        return 0;
    }
    // The ids are copied first, so the handover does not run while the civilization's own list is
    // being walked.
    std::vector<int32_t> ids;
    for (CIteradorLista<CTropa*> it(&civilizacion->DarTropas()); !it.Terminado(); it.Siguiente()) {
        ids.push_back(it.DarElemento()->DarHandle());
    }
    for (int32_t idTropa : ids) {
        DarTropaComprobando(objetivo, idTropa);
    }
    // True means that the arguments were valid and the handover was tried; it holds even if no
    // troop changed hands.
    resultado->PonerBool(true);
    return 0;
}

int DarObjetivo2CPU(CEntornoScriptJuego&, CValorScript* resultado, CValorScript* argumentos,
                    int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerVoid();
    CObjetivo* objetivo = ObjetivoArgumento(args);
    bool cpu = false;
    // Without a readable bool the objective keeps its present setting.
    if (objetivo && args.Bool(1, &cpu)) {
        objetivo->PonerParaCPU(cpu);
    }
    return 0;
}

// Replaces an objective with a new one of the named type under the same handle, in the same
// strategy and with the old one's troops where they can be had. Nothing is returned, since the
// script's handle simply leads to the new objective.
int CambiarObjetivo(CEntornoScriptJuego& entorno, CValorScript* resultado,
                    CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerVoid();
    if (cuenta < 2 || args.Dar(0)->DarTipo() != SCRIPT_HANDLE || !args.Texto(1)) {
        DiagnosticoScript(kErrorFaltanObjetivoYTipo);
        return 0;
    }
    CHandleTrgObjetivo* handle = HandleObjetivo(args);
    if (!handle) {
        DiagnosticoScript("El primer parametro no es un handle de un objetivo");
        return 0;
    }
    CObjetivo* viejo = handle->DarObjetivo();
    CEstrategia* estrategia = viejo ? EstrategiaDe(viejo) : nullptr;
    if (!estrategia) {
        DiagnosticoScript("El objetivo no existe o le pasa algo muy feo");
        return 0;
    }
    char mensaje[kLongitudMensajeIA] = "";
    // The new objective is created before the old one is touched, so a bad type or parameter
    // leaves the old one running with its troops.
    CObjetivo* nuevo = CrearObjetivoPorNombre(entorno.DarMundo(), estrategia, argumentos + 1,
                                              cuenta - 1, mensaje, sizeof mensaje);
    if (!nuevo) {
        DiagnosticoScript("%s", mensaje);
        return 0;
    }
    // The troop ids are copied before the removal; the old objective is not read after it.
    const std::vector<int32_t> tropas = viejo->DarTropas();
    estrategia->QuitarObjetivo(viejo);
    estrategia->DarCerebro()->AnyadirObjetivo(nuevo);
    handle->PonerObjetivo(nuevo);
    for (int32_t idTropa : tropas) {
        // A troop that still has a holder unwilling to release it does not join the new objective.
        DarTropaComprobando(nuevo, idTropa);
    }
    ArrancarObjetivo(estrategia, nuevo);
    return 0;
}

// Takes the troops of an objective and sends them fleeing under a new one, whose handle is the
// result. NULL means that nothing was started: bad arguments, a point off the map, no surviving
// troop, or a refuge that could not take them.
int HuirAPuebloAliadoMasCercano(CEntornoScriptJuego& entorno, CValorScript* resultado,
                                CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerHandle(nullptr);
    CMundo* mundo = entorno.DarMundo();
    CObjetivo* huido = cuenta >= 3 ? ObjetivoArgumento(args) : nullptr;
    float x = 0.0f;
    float z = 0.0f;
    // The ranges are written as negated tests so that a NaN is refused too. On a map 512 wide, 0
    // and 511.5 pass and 512 does not.
    if (!mundo || !huido || !huido->DarCerebro() || !args.Float(1, &x) || !args.Float(2, &z) ||
        !(x >= 0.0f && x < float(mundo->DarMapa().DarAncho())) ||
        !(z >= 0.0f && z < float(mundo->DarMapa().DarAlto()))) {
        return 0;
    }
    // A copy of the ids, so giving the troops away does not alter the list being walked.
    const std::vector<int32_t> tropas = huido->DarTropas();
    const int32_t lider = ElegirLider(mundo, tropas);
    if (lider < 0) {
        return 0;
    }
    CObjetivoHuida* huida = CrearHuida(mundo, huido, CrearVector2D(x, z), tropas, lider);
    // Asked of the new objective and not of the fleeing one, because the flight may belong to an
    // ally's brain.
    CEstrategia* estrategia = huida ? EstrategiaDe(huida) : nullptr;
    if (!estrategia) {
        // Covers both failures: deleting null does nothing, and an objective without a strategy
        // has not been registered yet.
        delete huida;
        return 0;
    }
    estrategia->DarCerebro()->AnyadirObjetivo(huida);
    for (int32_t idTropa : tropas) {
        // No role is passed, and the consent of the objective they flee from is not asked.
        DarTropaDirecto(huida, idTropa, nullptr);
    }
    // The value is the id of the troop chosen by ElegirLider, not the id of a centurion.
    huida->PonerCenturion(lider);
    huida->PonerCreadoPorScript(true);
    ArrancarObjetivo(estrategia, huida);
    DevolverHandleObjetivo(entorno, resultado, huida);
    return 0;
}

}  // namespace objetivos_ia_script
