/*
 * Lets mission scripts create, query, ally and transfer civilizations, and order one to attack.
 * Names become civilizations through the world, either silently or with a diagnostic for an
 * unknown name, and answers go into the result slot while the return value stays 0. Troops change
 * sides through PasarTropa, which edits the troop lists of both sides, so built-ins that walk a
 * side's list collect the troops first and move them afterwards. A side counts as beaten when its
 * troops, villages and fortresses all fail their tests. The general attack clears the strategy's
 * objectives, groups the troops by distance and starts one new objective for each group.
 */
#include "script/FuncionesCivilizaciones.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/Objetivo.h"
#include "ai/objectives/ObjetivoAtacarZona2.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaTacticas.h"
#include "base/Geometria.h"
#include "map/Fortaleza.h"
#include "map/MapaLogico.h"
#include "orders/Diplomacia.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/FuncionesTropas.h"
#include "script/HandleMundo.h"
#include "script/ProgramaScript.h"
#include "script/SalidaScript.h"
#include "structures/Barracon.h"
#include "structures/Estructura.h"
#include "structures/Pueblo.h"
#include "structures/Puerta.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/ConsultasMundo.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"

namespace {

// The civilization the mission named so, silently; null for none.
CCivilizacion* CivilizacionCallada(CMundo* mundo, const char* nombre) {
    // A missing script argument arrives here as a null name and gives null, like an unknown one.
    return mundo && nombre ? mundo->BuscarObjetoPorNombre(nombre) : nullptr;
}

// Registers a new civilization handle (empty when civilizacion is null) as the result.
void DevolverHandleCiv(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CCivilizacion* civilizacion) {
    // The handle is registered only once Init has succeeded. If the allocation or Init fails, the
    // script receives a null handle, which is not the same as a handle holding no civilization.
    auto* handle = new (std::nothrow) CHandleTrgCiv(entorno.DarMundoScript());
    if (handle && handle->Init(civilizacion) != 0) {
        delete handle;
        handle = nullptr;
    }
    if (handle) {
        entorno.RegistrarHandle(handle);
    }
    resultado->PonerHandle(handle);
}

// The troop leaves its side and joins the other; the interface showing the receiver refreshes
// its panels for a single named unit.
void PasarTropa(CMundo* mundo, CTropa* tropa, CCivilizacion* destino) {
    CCivilizacion* origen = tropa->DarCivilizacion();
    // Without this test, a troop already on that side would be taken out and added again for
    // nothing.
    if (origen == destino) {
        return;
    }
    // Leaving comes before joining, so the troop is never on two sides' lists at once.
    if (origen) {
        origen->QuitarTropa(tropa);
    }
    if (!destino->AnyadirTropa(tropa)) {
        // Out of memory: the troop goes back where it was, when it can.
        if (origen) {
            static_cast<void>(origen->AnyadirTropa(tropa));
        }
        return;
    }
    IModoJuego* modo = mundo->DarModoJuego();
    IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr;
    // Only the local player's side matters here, since a transfer between two other sides changes
    // nothing in the panels.
    if (interfaz && tropa->EsUnidadUnicaConNombre() && destino == mundo->DarCivilizacionLocal()) {
        interfaz->PonerCivilizacion(destino);
    }
}

// Flagged troops do not count as observers in TropaVista, are not recruited by ReclutarTropasCerca
// and are not added to an attack objective. TropaVista applies this to the side's own troops only,
// not to the troop being looked at.
bool Excluida(const CTropa& tropa) {
    return (tropa.DarFlags() & FLAG_TROPA_FUERA_DE_ZONAS) != 0;
}

// Whether the other side's troop is seen by the side, and with near set, also stands within the
// vision radius of one of the side's troops that is not excluded.
bool TropaVista(CCivilizacion* civilizacion, const CTropa& otra, bool cerca) {
    if (!otra.EsVisiblePara(civilizacion->DarIndice())) {
        return false;
    }
    if (!cerca) {
        return true;
    }
    for (CIteradorLista<CTropa*> it(&civilizacion->DarTropas()); !it.Terminado(); it.Siguiente()) {
        const CTropa& propia = *it.DarElemento();
        const float radio = float(propia.DarRadioVision());
        // Both sides of the comparison are squared, which saves a square root. With a vision
        // radius of 10, a troop 6 and 8 units away gives 36 + 64 = 100, just inside, as the limit
        // itself counts.
        if (!Excluida(propia) &&
            DistanciaPlano2(propia.DarPosicion2D(), otra.DarPosicion2D()) <= radio * radio) {
            return true;
        }
    }
    return false;
}

// The other side's troops the side sees, in list order; false when a name is missing or unknown.
bool TropasVistas(CMundo* mundo, const CArgumentosScript& args, CCivilizacion** civilizacion,
                  std::vector<CTropa*>* vistas) {
    *civilizacion = CivilizacionCallada(mundo, args.Texto(0));
    CCivilizacion* otra = CivilizacionCallada(mundo, args.Texto(1));
    // Nothing has been added to the list at this point, so callers that start with an empty one
    // can ignore the return value and test whether it is still empty.
    if (!*civilizacion || !otra) {
        return false;
    }
    // Without a third argument, being visible is enough, at any distance.
    const bool cerca = args.BoolO(2, false);
    for (CIteradorLista<CTropa*> it(&otra->DarTropas()); !it.Terminado(); it.Siguiente()) {
        if (TropaVista(*civilizacion, *it.DarElemento(), cerca)) {
            vistas->push_back(it.DarElemento());
        }
    }
    return true;
}

// Both sides the first two arguments name, the first missing one diagnosed.
bool DosCivilizaciones(CMundo* mundo, const CArgumentosScript& args, CCivilizacion** a,
                       CCivilizacion** b) {
    *a = BuscarCivilizacionScript(mundo, args.Texto(0));
    *b = *a ? BuscarCivilizacionScript(mundo, args.Texto(1)) : nullptr;
    // The second name is looked up only when the first is found, so b being set proves both, and a
    // call with two bad names gives one message.
    return *b != nullptr;
}

// The troop stops what it was told and drops its target, then passes to the side.
void PasarTropaParada(CMundo* mundo, CTropa* tropa, CCivilizacion* destino) {
    // The reset comes first, so the troop does not arrive on its new side still following orders
    // or a target from the old one.
    ResetearOrdenesTropa(tropa, true);
    PasarTropa(mundo, tropa, destino);
}

bool EstructuraEnPie(const CEstructura* estructura) {
    // A null entry counts as fallen, so callers can pass array elements unchecked.
    return estructura && estructura->DarVidaVista(-1) > 0;
}

template <class T>
bool AlgunaEnPie(const CVectorDinamico<T*>& estructuras) {
    // A template because the fortress keeps its parts in vectors of different element types; each
    // must convert to CEstructura.
    for (int i = 0; i < estructuras.DarNumElementos(); i++) {
        if (EstructuraEnPie(estructuras[i])) {
            return true;
        }
    }
    return false;
}

// Some member structure of a fortress the side's player owns still has hit points.
bool ConservaFortaleza(CMundo* mundo, const CCivilizacion& civilizacion) {
    CVectorDinamico<CFortaleza*>& fortalezas = mundo->DarMapa().DarFortalezas();
    for (int i = 0; i < fortalezas.DarNumElementos(); i++) {
        const CFortaleza* fortaleza = fortalezas[i];
        // Ownership is compared by player here, whereas villages are compared by civilization. One
        // part still standing is enough: a fortress with a single gate left still counts.
        if (fortaleza && fortaleza->duenyo == civilizacion.DarJugador() &&
            (AlgunaEnPie(fortaleza->ganchos) || AlgunaEnPie(fortaleza->tejados) ||
             AlgunaEnPie(fortaleza->puertas) || AlgunaEnPie(fortaleza->barracones))) {
            return true;
        }
    }
    return false;
}

bool ConservaPueblo(CMundo* mundo, const CCivilizacion& civilizacion) {
    CVectorDinamico<CEstructura*>& pueblos = mundo->DarMapa().DarPueblos();
    for (int i = 0; i < pueblos.DarNumElementos(); i++) {
        // A village that belongs to the side but has no hit points left does not count.
        if (pueblos[i] && pueblos[i]->DarCivilizacion() == &civilizacion &&
            EstructuraEnPie(pueblos[i])) {
            return true;
        }
    }
    return false;
}

int PotenciaCivilizacion(CCivilizacion& civilizacion) {
    // The sum is kept in 64 bits and capped at the end. Three troops of 1000000000 add up to
    // 3000000000, which an int cannot hold, so 2147483647 is returned.
    int64_t suma = 0;
    for (CIteradorLista<CTropa*> it(&civilizacion.DarTropas()); !it.Terminado(); it.Siguiente()) {
        suma += PotenciaTropa(it.DarElemento());
    }
    return int(std::min<int64_t>(suma, INT32_MAX));
}

// Stops at the first troop with any power, so no total is needed. Troops on the list with zero
// power do not keep a side alive.
bool TieneTropaConPotencia(CCivilizacion& civilizacion) {
    for (CIteradorLista<CTropa*> it(&civilizacion.DarTropas()); !it.Terminado(); it.Siguiente()) {
        if (PotenciaTropa(it.DarElemento()) > 0) {
            return true;
        }
    }
    return false;
}

// Troops this close to each other attack together.
constexpr float kRadioGruposAtaque = 20.0f;

// Every objective of the strategy goes; a script handle that holds one goes with it, and the
// script's variable holding that handle is cleared.
void QuitarObjetivosEstrategia(CEntornoScriptJuego& entorno, CEstrategia* estrategia) {
    // This is a copy on purpose, because removing an objective changes the strategy's own list
    // during the walk.
    const std::vector<CObjetivo*> objetivos = estrategia->DarObjetivos();
    for (CObjetivo* objetivo : objetivos) {
        CHandleTrgObjetivo* handle = entorno.BuscarHandleObjetivo(objetivo);
        if (!handle) {
            estrategia->QuitarObjetivo(objetivo);
            continue;
        }
        // The handle is deleted last, since the environment and the program both need the pointer
        // to find their references to it. QuitarObjetivo is not called on this path because the
        // objective goes with its handle.
        entorno.DesregistrarHandle(handle);
        if (CProgramaScript* programa = entorno.DarPrograma()) {
            programa->OlvidarHandle(handle);
        }
        delete handle;
    }
}

// One attack objective on the strategy's brain for the group, given its troops and started.
void LanzarAtaqueGrupo(CEstrategia* estrategia, CListaTropas& grupo) {
    CCerebroIA* cerebro = estrategia->DarCerebro();
    CGestorTropasIA* gestor = estrategia->DarGestorTropas();
    // A script's attack goes for the remembered enemies.
    CObjetivo* objetivo =
        gestor ? CrearObjetivoClase<CObjetivoAtacarZona2>(cerebro, false) : nullptr;
    // Null means there is no troop manager or the objective could not be created. The group then
    // gets no attack, and the caller goes on with the next one.
    if (!objetivo) {
        return;
    }
    estrategia->AnyadirObjetivo(objetivo, true);
    for (CIteradorLista<CTropa*> it(&grupo); !it.Terminado(); it.Siguiente()) {
        const CTropa* tropa = it.DarElemento();
        gestor->AsignarTropa(tropa->DarHandle(), objetivo, true);
        // The manager may leave the troop with another objective, so the assignment is read back
        // before the troop is added. An excluded troop is assigned in the manager but does not
        // join the objective's own troops.
        if (gestor->DarObjetivoDeTropa(tropa->DarHandle()) == objetivo && !Excluida(*tropa)) {
            objetivo->AnyadirTropa(tropa->DarHandle(), nullptr);
        }
    }
    // These two calls follow the loop so that the objective already has its troops when it
    // prepares and starts.
    objetivo->Preparar();
    objetivo->Comenzar();
}

}  // namespace

namespace civilizaciones_script {

int CrearCivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                      CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    const char* nombre = args.Texto(0);
    const char* raza = args.Texto(1);
    const char* control = args.Texto(3);
    // The name, race and control texts are required, while the number at index 2 defaults to 0. If
    // one of the texts is missing, no civilization is created and the script gets a handle with
    // nothing in it.
    CCivilizacion* civilizacion =
        mundo && nombre && raza && control
            ? mundo->CrearCivilizacion(nombre, raza, args.EnteroO(2, 0), control)
            : nullptr;
    DevolverHandleCiv(entorno, resultado, civilizacion);
    return 0;
}

int NeutralizarCivilizacion(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                            int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CCivilizacion* civilizacion = CivilizacionCallada(entorno.DarMundo(), args.Texto(0));
    bool neutral = false;
    // The flag has no default, so a call without it leaves the side's neutrality unchanged.
    if (civilizacion && args.Bool(1, &neutral)) {
        civilizacion->PonerNeutral(neutral);
    }
    return 0;
}

int DarCivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                    int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CCivilizacion* civilizacion = CivilizacionCallada(entorno.DarMundo(), args.Texto(0));
    // An unknown name gives a null handle here, unlike CrearCivilizacion, which returns an empty
    // one when creation fails.
    if (civilizacion) {
        DevolverHandleCiv(entorno, resultado, civilizacion);
    } else {
        resultado->PonerHandle(nullptr);
    }
    return 0;
}

int AvisoCivilizacion(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                      int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CCivilizacion* civilizacion = CivilizacionCallada(entorno.DarMundo(), args.Texto(0));
    if (civilizacion) {
        // The civilization was found through the world, so the world cannot be null here. Missing
        // coordinates count as 0, which marks the point (0, 0).
        entorno.DarMundo()->MarcarPuntoParaTodos(
            civilizacion, CrearVector2D(args.FloatO(1, 0.0f), args.FloatO(2, 0.0f)));
    }
    return 0;
}

int EstaPuebloConquistado(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    CMundo* mundo = entorno.DarMundo();
    const CCivilizacion* civilizacion = BuscarCivilizacionScript(mundo, args.Texto(0));
    // The village is looked up only for a known civilization, so a bad first name does not cause a
    // second message.
    const CEstructura* pueblo = civilizacion ? BuscarPuebloScript(mundo, args.Texto(1)) : nullptr;
    // True means the village stands and belongs to the side now. How it came to belong is not
    // checked, so a village owned from the start also answers true.
    resultado->PonerBool(pueblo && pueblo->DarVidaVista(-1) > 0 &&
                         pueblo->DarCivilizacion() == civilizacion);
    return 0;
}

int CrearAlianzaPorNombre(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                          int cuenta) {
    CCivilizacion* a = nullptr;
    CCivilizacion* b = nullptr;
    if (DosCivilizaciones(entorno.DarMundo(), CArgumentosScript(argumentos, cuenta), &a, &b)) {
        // Both sides stop being neutral before the alliance is made. RomperAlianzaPorNombre does
        // not set this back, so after a break they are still not neutral.
        a->PonerNeutral(false);
        b->PonerNeutral(false);
        CrearAlianza(a, b, true);
    }
    return 0;
}

int RomperAlianzaPorNombre(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                           int cuenta) {
    CCivilizacion* a = nullptr;
    CCivilizacion* b = nullptr;
    if (DosCivilizaciones(entorno.DarMundo(), CArgumentosScript(argumentos, cuenta), &a, &b)) {
        RomperAlianza(a, b, true);
    }
    return 0;
}

int EstanAliadas(CEntornoScriptJuego& entorno, CValorScript* resultado, CValorScript* argumentos,
                 int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    const CCivilizacion* a = CivilizacionCallada(entorno.DarMundo(), args.Texto(0));
    const CCivilizacion* b = CivilizacionCallada(entorno.DarMundo(), args.Texto(1));
    // An unknown name gives false with no message, so the script cannot tell it from two sides
    // that are not allied.
    resultado->PonerBool(a && b && CivilizacionesAliadas(a, b));
    return 0;
}

int CivilizacionSetMantenerPosicion(CEntornoScriptJuego& entorno, CValorScript*,
                                    CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CCivilizacion* civilizacion =
        BuscarCivilizacionScript(entorno.DarMundo(), args.Texto(0), kErrorCivNoExisteAcento);
    if (!civilizacion) {
        return 0;
    }
    const bool mantener = args.BoolO(1, false);
    // Only troops on the side at this moment are changed; those that join later keep their own
    // settings. With no second argument the troops are released, as the default is false.
    for (CIteradorLista<CTropa*> it(&civilizacion->DarTropas()); !it.Terminado(); it.Siguiente()) {
        CTropa* tropa = it.DarElemento();
        if (mantener) {
            tropa->PonerActitud(false);
            tropa->MantenerPosicion();
            continue;
        }
        // Releasing undoes both parts of holding: the brain's order flag is cleared where there is
        // a brain, and the attitude is switched back.
        if (tropa->DarCerebro()) {
            tropa->DarCerebro()->QuitarFlagOrden();
        }
        tropa->PonerActitud(true);
    }
    return 0;
}

int CambiarBandoEstructura(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                           int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    const char* nombre = args.Texto(0);
    CCivilizacion* civilizacion = CivilizacionCallada(mundo, args.Texto(1));
    if (!mundo || !nombre || nombre[0] == '\0' || !civilizacion) {
        return 0;
    }
    const CMundo::TNodoEnte* nodo = mundo->DarNombresEntes().BuscarElemento(nombre);
    CEnte* ente = nodo ? nodo->elemento : nullptr;
    // The name table holds entities of several kinds, so the type must be checked before the cast.
    // A troop with the given name is left alone.
    if (ente && ente->DarTipo() == TIPO_EA) {
        static_cast<CEstructura*>(ente)->PonerCivilizacion(civilizacion);
    }
    return 0;
}

int CambiarBandoFortaleza(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                          int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    CCivilizacion* civilizacion = CivilizacionCallada(mundo, args.Texto(1));
    // The world is used without its own test because a civilization can only be found when there
    // is one.
    CFortaleza* fortaleza = civilizacion && args.Texto(0)
                                ? mundo->DarMapa().BuscarFortalezaPorNombre(args.Texto(0))
                                : nullptr;
    if (fortaleza) {
        fortaleza->PonerDuenyo(civilizacion);
    }
    return 0;
}

int MaxTropasCiv(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                 int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CCivilizacion* civilizacion = CivilizacionCallada(entorno.DarMundo(), args.Texto(0));
    int32_t maximo = 0;
    // Without a default, a missing maximum leaves the present limit instead of setting it to 0.
    if (civilizacion && args.Entero(1, &maximo)) {
        civilizacion->PonerMaxTropas(maximo);
    }
    return 0;
}

int VisibleTropaDeOtraCiv(CEntornoScriptJuego& entorno, CValorScript* resultado,
                          CValorScript* argumentos, int cuenta) {
    CCivilizacion* civilizacion = nullptr;
    std::vector<CTropa*> vistas;
    // The returned bool can be ignored: bad names leave the list empty, which gives false below.
    TropasVistas(entorno.DarMundo(), CArgumentosScript(argumentos, cuenta), &civilizacion, &vistas);
    resultado->PonerBool(!vistas.empty());
    return 0;
}

int ReclutarTropasVisibles(CEntornoScriptJuego& entorno, CValorScript* resultado,
                           CValorScript* argumentos, int cuenta) {
    CCivilizacion* civilizacion = nullptr;
    std::vector<CTropa*> vistas;
    TropasVistas(entorno.DarMundo(), CArgumentosScript(argumentos, cuenta), &civilizacion, &vistas);
    // A non-empty list implies that both names were found, so the receiving side cannot be null
    // inside this loop.
    for (CTropa* tropa : vistas) {
        PasarTropa(entorno.DarMundo(), tropa, civilizacion);
    }
    resultado->PonerBool(!vistas.empty());
    return 0;
}

int ReclutarTropasCerca(CEntornoScriptJuego& entorno, CValorScript* resultado,
                        CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    resultado->PonerBool(false);
    CMundo* mundo = entorno.DarMundo();
    const char* nombre = args.Texto(0);
    CCivilizacion* origen = CivilizacionCallada(mundo, args.Texto(1));
    float radio = 0.0f;
    if (!nombre || !origen || !args.Float(2, &radio) ||
        origen->DarTropas().DarNumElementos() == 0) {
        return 0;
    }
    const CTropa* nombrada = TropaCallada(mundo, nombre);
    // The receiving side is not an argument. It is the side of the troop named first, which also
    // serves as the centre of the search.
    CCivilizacion* receptora = nombrada ? nombrada->DarCivilizacion() : nullptr;
    if (!receptora) {
        return 0;
    }
    const TVector2D centro = nombrada->DarPosicion2D();
    std::vector<CTropa*> cercanas;
    for (CIteradorLista<CTropa*> it(&origen->DarTropas()); !it.Terminado(); it.Siguiente()) {
        const CTropa& tropa = *it.DarElemento();
        // The distance is measured from the named troop with the script's radius, not with any
        // troop's vision. With a radius of 15, offsets of 9 and 12 give 225 and are in, while 10
        // and 12 give 244 and are out.
        if (tropa.EsVisiblePara(receptora->DarIndice()) && !Excluida(tropa) &&
            DistanciaPlano2(tropa.DarPosicion2D(), centro) <= radio * radio) {
            cercanas.push_back(it.DarElemento());
        }
    }
    // Moving the troops in a second pass keeps the source list unchanged while it is being walked.
    for (CTropa* tropa : cercanas) {
        PasarTropa(mundo, tropa, receptora);
    }
    resultado->PonerBool(!cercanas.empty());
    return 0;
}

int CambiarBando(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                 int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    CCivilizacion* origen = BuscarCivilizacionScript(mundo, args.Texto(0), kErrorCivNoExisteAcento);
    // The second name is looked up only if the first is known, so at most one of them is reported.
    CCivilizacion* destino =
        origen ? BuscarCivilizacionScript(mundo, args.Texto(1), kErrorCivNoExisteAcento) : nullptr;
    if (!destino) {
        return 0;
    }
    // The side's list changes as troops leave it: walk a copy.
    std::vector<CTropa*> tropas;
    for (CIteradorLista<CTropa*> it(&origen->DarTropas()); !it.Terminado(); it.Siguiente()) {
        tropas.push_back(it.DarElemento());
    }
    for (CTropa* tropa : tropas) {
        PasarTropaParada(mundo, tropa, destino);
    }
    CVectorDinamico<CEstructura*>& pueblos = mundo->DarMapa().DarPueblos();
    for (int i = 0; i < pueblos.DarNumElementos(); i++) {
        // A village changes hands through its garrison: the new side is set on the structure
        // DarGuarnicionVisible returns, not on the village. A village with no such structure is
        // skipped.
        if (pueblos[i] && pueblos[i]->DarCivilizacion() == origen) {
            if (CEstructura* guarnicion =
                    static_cast<CPueblo*>(pueblos[i])->DarGuarnicionVisible(-1)) {
                guarnicion->PonerCivilizacion(destino);
            }
        }
    }
    CVectorDinamico<CFortaleza*>& fortalezas = mundo->DarMapa().DarFortalezas();
    for (int i = 0; i < fortalezas.DarNumElementos(); i++) {
        // The owner is compared as a player but set from a civilization, so the two sides of this
        // step take different types.
        if (fortalezas[i] && fortalezas[i]->duenyo == origen->DarJugador()) {
            fortalezas[i]->PonerDuenyo(destino);
        }
    }
    return 0;
}

int CambiarBandoPorGrupo(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                         int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    CDatosIAMision* datos = mundo ? mundo->DarDatosIA() : nullptr;
    const char* nombre = args.Texto(0);
    TGrupoTropas* grupo = datos && nombre ? datos->BuscarGrupo(nombre) : nullptr;
    if (!grupo) {
        // A missing world, missing AI data, a missing name and an unknown group all end in this
        // message. The substitute text keeps a null pointer out of the formatting.
        DiagnosticoScript(kErrorGrupoNoExiste, nombre ? nombre : "(null)");
        return 0;
    }
    CCivilizacion* destino =
        BuscarCivilizacionScript(mundo, args.Texto(1), kErrorCivNoExisteAcento);
    if (!destino) {
        return 0;
    }
    // The group keeps handles, not pointers, so a troop that no longer exists is just not found.
    // No copy is needed, as this is the group's list and not a side's, and its troops may come
    // from several sides.
    for (CIteradorLista<int32_t> it(&grupo->tropas); !it.Terminado(); it.Siguiente()) {
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(it.DarElemento());
        if (ente && ente->DarTipo() == TIPO_TROPA) {
            PasarTropaParada(mundo, static_cast<CTropa*>(ente), destino);
        }
    }
    return 0;
}

int DarPotenciaCivilizacion(CEntornoScriptJuego& entorno, CValorScript* resultado,
                            CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CCivilizacion* civilizacion = CivilizacionCallada(entorno.DarMundo(), args.Texto(0));
    // An unknown side gives -1, which a script can tell from a known side with power 0. A float
    // holds whole numbers exactly only up to 16777216, so larger totals may be rounded.
    resultado->PonerFloat(civilizacion ? float(PotenciaCivilizacion(*civilizacion)) : -1.0f);
    return 0;
}

int CivilizacionEstaKO(CEntornoScriptJuego& entorno, CValorScript* resultado,
                       CValorScript* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    CCivilizacion* civilizacion = CivilizacionCallada(mundo, args.Texto(0));
    // All three tests must fail for the side to be out, so one standing village is enough to keep
    // it in play. An unknown name gives false, not true.
    resultado->PonerBool(civilizacion && !TieneTropaConPotencia(*civilizacion) &&
                         !ConservaPueblo(mundo, *civilizacion) &&
                         !ConservaFortaleza(mundo, *civilizacion));
    return 0;
}

int TodosAlAtaque(CEntornoScriptJuego& entorno, CValorScript*, CValorScript* argumentos,
                  int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CCivilizacion* civilizacion = CivilizacionCallada(entorno.DarMundo(), args.Texto(0));
    CEstrategia* estrategia = civilizacion ? civilizacion->DarEstrategia() : nullptr;
    // Only a strategy of type ESTRATEGIA_SCRIPT is asked for tactics; for other types this stays
    // null and the attack goes ahead.
    const CEstrategiaConTacticas* conTacticas =
        estrategia && estrategia->GetTipo() == ESTRATEGIA_SCRIPT
            ? DarEstrategiaConTacticas(estrategia)
            : nullptr;
    // A script strategy that already has tactics is left to them, with its objectives untouched.
    if (!estrategia || (conTacticas && !conTacticas->DarTacticas().empty())) {
        return 0;
    }
    if (CMemoriaIA* memoria = estrategia->DarMemoria()) {
        // The attack objectives go for remembered enemies, so the memory has to be filled before
        // they start.
        memoria->VerTodosLosEnemigos();
    }
    // This has to come before the new attacks are launched, because it removes every objective the
    // strategy has at the time.
    QuitarObjetivosEstrategia(entorno, estrategia);
    CGruposTropas grupos;
    AgruparTropasDeCivilizacion(civilizacion, &grupos, kRadioGruposAtaque);
    for (CIteradorLista<CListaTropas*> it(&grupos); !it.Terminado(); it.Siguiente()) {
        LanzarAtaqueGrupo(estrategia, *it.DarElemento());
    }
    // The group lists are needed only while the attacks are launched, since objectives receive
    // troop handles and not the lists, so they can be freed here.
    LiberarListaDeListas(&grupos);
    return 0;
}

}  // namespace civilizaciones_script
