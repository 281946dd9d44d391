/*
 * Answers a mission script's questions about civilizations, troop groups, structures, time and
 * chance, and carries its messages, rewards and end of mission to the world. A call wraps its raw
 * values in CArgumentosScript, finds the world through the environment, resolves names or entity
 * ids to live objects, and writes its answer to the result. When the world, the mode, the
 * interface or the named object is absent, a query falls back to a fixed value and an order does
 * nothing. The built-ins return 0 and keep no state here between calls. Small helpers hold the
 * tests for a live troop, a destroyed structure and an attacker.
 */
#include "script/FuncionesEstadisticas.h"

#include <string>
#include <vector>

#include "ai/analysis/DatosIAMision.h"
#include "base/TablaTextos.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "orders/Aleatorio.h"
#include "orders/Diplomacia.h"
#include "script/ArgumentosScript.h"
#include "script/EntornoScriptJuego.h"
#include "script/SalidaScript.h"
#include "structures/Estructura.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IConfiguracionJuego.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"

namespace estadisticas {

namespace {

// Chat kind of a game message (no cue).
constexpr int32_t kTipoMensajeJuego = 4;
// A structure below this many real hit points is destroyed.
constexpr int32_t kVidaEnPie = 1;
// Bools DarNumPueblosConqDestr accepts before it gives up.
constexpr int kMaxBoolsPueblos = 2;

// Calls the function on the elements from head to tail with no early exit, so callers that look
// for one match latch the answer in a captured bool.
template <class T, class F>
void Recorrer(const CLista<T>& lista, F&& funcion) {
    // The next link is read after the function returns, so the function must not remove or free
    // the node it was called for.
    for (const TNodoLista<T>* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
        funcion(nodo->elemento);
    }
}

// The interface hangs from the mode and the mode from the world. A null at either step gives null,
// which callers take as nothing to show.
IInterfazJuego* DarInterfaz(const E& entorno) {
    CMundo* mundo = entorno.DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

// The civilization the argument names, with the family's diagnostic when unknown.
CCivilizacion* CivilizacionArgumento(const E& entorno, const CArgumentosScript& args, int i) {
    // A missing name returns null before the search, so the search and its diagnostic run only
    // when there is a name to look for.
    const char* nombre = args.Texto(i);
    return nombre ? BuscarCivilizacionScript(entorno.DarMundo(), nombre) : nullptr;
}

// The troop of an entity id of the world, or null.
CTropa* TropaDeId(CMundo* mundo, int32_t id) {
    // An id kept in a list may outlive its entity or belong to another kind, so the type is
    // checked before the cast.
    CEnte* ente = mundo->DarTablaEntes().BuscarHandle(id);
    return ente && ente->DarTipo() == TIPO_TROPA ? static_cast<CTropa*>(ente) : nullptr;
}

// The named group of the mission's AI data, silent; null for none.
const TGrupoTropas* GrupoArgumento(const E& entorno, const CArgumentosScript& args) {
    // A non-null group implies a world, which is why callers may use the world without testing it
    // again. The group belongs to the AI data and is not freed here.
    CMundo* mundo = entorno.DarMundo();
    CDatosIAMision* datos = mundo ? mundo->DarDatosIA() : nullptr;
    const char* nombre = args.Texto(0);
    return datos && nombre ? datos->BuscarGrupo(nombre) : nullptr;
}

// Counts the group's ids that still name a troop (vivas) or no longer do; -1 without the group.
float ContarTropasGrupo(const E& entorno, const CArgumentosScript& args, bool vivas) {
    const TGrupoTropas* grupo = GrupoArgumento(entorno, args);
    if (!grupo) {
        // Minus one tells an unknown group apart from a known group whose count is 0.
        return -1.0f;
    }
    int32_t n = 0;
    Recorrer(grupo->tropas, [&](int32_t id) {
        // Comparing the lookup with vivas serves both counts: of five ids, three still naming a
        // troop, true gives 3 and false gives 2.
        if ((TropaDeId(entorno.DarMundo(), id) != nullptr) == vivas) {
            ++n;
        }
    });
    return float(n);
}

// Whether the structure's real hit points (as every player sees them) are gone.
bool EstaDestruida(const CEstructura& estructura) {
    // Zero hit points count as destroyed and 1 as still standing.
    return estructura.DarVidaVista(-1) < kVidaEnPie;
}

// Whether the attacker (an entity id) strikes the structure for the civilization (null: any).
bool AtacaEstructura(CMundo* mundo, int32_t id, const CEstructura* estructura,
                     const CCivilizacion* civ) {
    // The attackers' list holds ids, so one that no longer resolves is simply not an attacker.
    CEnte* ente = mundo->DarTablaEntes().BuscarHandle(id);
    if (!ente) {
        return false;
    }
    const int32_t objetivo = estructura->DarHandle();
    if (ente->DarTipo() == TIPO_TROPA) {
        auto* tropa = static_cast<CTropa*>(ente);
        const CComportamientoTropa* comp = tropa->DarComportamiento();
        // A troop must both target the structure and carry the attacking flag. A troop that has
        // merely chosen it as its target does not count.
        return comp && comp->DarIdObjetivo() == objetivo &&
               (comp->DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) != 0 &&
               (!civ || tropa->DarCivilizacion() == civ);
    }
    // A lone unit is judged by its target without the flag, and takes its civilization from its
    // troop, so a unit without a troop is not counted.
    if (ente->DarTipo() == TIPO_UNIDAD) {
        auto* unidad = static_cast<CUnidad*>(ente);
        const CTropa* tropa = unidad->DarTropa();
        const CComportamientoUnidad* comp = unidad->DarComportamiento();
        return tropa && comp && comp->DarIdObjetivo() == objetivo &&
               (!civ || tropa->DarCivilizacion() == civ);
    }
    return false;
}

// The text widened character by character (the script's texts are single bytes).
std::u16string Ensanchar(const char* texto) {
    // The cast to unsigned char keeps bytes above 127 in range: where char is signed, 0xF1 would
    // otherwise widen to 0xFFF1 instead of 0x00F1.
    std::u16string ancho;
    for (const char* c = texto; *c; ++c) {
        ancho.push_back(char16_t(static_cast<unsigned char>(*c)));
    }
    return ancho;
}

// What DarNumPueblosConqDestr reads from its arguments; false on a parameter error (written).
bool LeerCivsYPueblos(CMundo* mundo, const CArgumentosScript& args,
                      std::vector<CCivilizacion*>* civs, std::vector<CEstructura*>* pueblos) {
    // Sorts a free mix of names and bools into the two lists; the first two arguments must yield
    // text. On false the lists may already hold entries read before the bad argument, so the
    // caller must not use them.
    if (args.DarCuenta() < 2 || !args.Texto(0) || !args.Texto(1)) {
        DiagnosticoScript("%s", kErrorParametros);
        return false;
    }
    int bools = 0;
    for (int i = 0; i < args.DarCuenta(); ++i) {
        const int32_t tipo = args.Dar(i)->DarTipo();
        // The count grows only for bools. The first two pass here; a third raises it to 3, fails
        // this test and falls into the error below.
        if (tipo == SCRIPT_BOOL && ++bools <= kMaxBoolsPueblos) {
            continue;
        }
        if (tipo == SCRIPT_BOOL) {
            DiagnosticoScript("%s", kErrorMasDeDosBool);
            return false;
        }
        if (tipo != SCRIPT_STRING) {
            DiagnosticoScript("%s", kErrorParametros);
            return false;
        }
        const char* nombre = args.Texto(i);
        // Civilizations are tried before entities, so a name that fits both is read as a
        // civilization. A name that fits neither a civilization nor a village is skipped without a
        // diagnostic.
        if (CCivilizacion* civ = mundo ? mundo->BuscarObjetoPorNombre(nombre) : nullptr) {
            civs->push_back(civ);
            continue;
        }
        CEnte* ente = mundo ? BuscarEnteSilencioso(mundo, nombre) : nullptr;
        // The cast comes before the type check, but the pointer is dereferenced only after the
        // check has passed.
        auto* estructura = static_cast<CEstructura*>(ente);
        if (ente && ente->DarTipo() == TIPO_EA && estructura->DarTipoEstructura() == PUEBLO) {
            pueblos->push_back(estructura);
        }
    }
    return true;
}

}  // namespace

// Reads the civilization's own running counter of lost units; an unknown civilization gives 0, the
// same as one with no losses.
int DarUnidadesMuertas(E& entorno, V* resultado, V* argumentos, int cuenta) {
    const CCivilizacion* civ = CivilizacionArgumento(entorno, {argumentos, cuenta}, 0);
    resultado->PonerFloat(civ ? float(civ->DarUnidadesPerdidas()) : 0.0f);
    return 0;
}

int DarUnidadesMatadas(E& entorno, V* resultado, V* argumentos, int cuenta) {
    const CCivilizacion* civ = CivilizacionArgumento(entorno, {argumentos, cuenta}, 0);
    resultado->PonerFloat(civ ? float(civ->DarUnidadesMatadas()) : 0.0f);
    return 0;
}

// Nothing is cached: the units of the civilization's troops are summed at each call, so troops of
// 30 and 12 units give 42.
int DarUnidadesVivas(E& entorno, V* resultado, V* argumentos, int cuenta) {
    CCivilizacion* civ = CivilizacionArgumento(entorno, {argumentos, cuenta}, 0);
    int32_t n = 0;
    if (civ) {
        Recorrer(civ->DarTropas(),
                 [&](CTropa* tropa) { n += tropa->DarUnidades().DarNumElementos(); });
    }
    resultado->PonerFloat(float(n));
    return 0;
}

// Shares its counting with DarTropasMuertasDeGrupo; for the same group at the same moment the two
// results add up to the number of ids in the group.
int DarTropasVivasDeGrupo(E& entorno, V* resultado, V* argumentos, int cuenta) {
    resultado->PonerFloat(ContarTropasGrupo(entorno, {argumentos, cuenta}, true));
    return 0;
}

int DarTropasMuertasDeGrupo(E& entorno, V* resultado, V* argumentos, int cuenta) {
    resultado->PonerFloat(ContarTropasGrupo(entorno, {argumentos, cuenta}, false));
    return 0;
}

// Adds the hit points of the group's surviving troops, and ids without a troop add nothing. An
// unknown group gives 0 here, not the -1 of the troop counts, so a script cannot tell it from a
// group that is wiped out.
int DarVidaGrupo(E& entorno, V* resultado, V* argumentos, int cuenta) {
    const TGrupoTropas* grupo = GrupoArgumento(entorno, {argumentos, cuenta});
    int32_t vida = 0;
    if (grupo) {
        Recorrer(grupo->tropas, [&](int32_t id) {
            if (const CTropa* tropa = TropaDeId(entorno.DarMundo(), id)) {
                // The saturating sum keeps a huge group at the top of the range instead of
                // wrapping to a negative total.
                vida = SumarSaturado(vida, tropa->DarVida());
            }
        });
    }
    resultado->PonerFloat(float(vida));
    return 0;
}

// No argument gives false, but a name that finds no structure gives true, since a structure that
// has left the world counts as destroyed. The same holds for a misspelt name or the name of a
// troop.
int EstructuraDestruida(E& entorno, V* resultado, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    if (!args.Hay(0)) {
        resultado->PonerBool(false);
        return 0;
    }
    CMundo* mundo = entorno.DarMundo();
    CEnte* ente = mundo ? BuscarEnteSilencioso(mundo, args.Texto(0)) : nullptr;
    const bool estructura = ente && ente->DarTipo() == TIPO_EA;
    // The left side must stay first: it keeps a null or another kind of entity from reaching the
    // cast and the dereference.
    resultado->PonerBool(!estructura || EstaDestruida(*static_cast<CEstructura*>(ente)));
    return 0;
}

// Goes through the structure's list of attackers until one passes AtacaEstructura, then keeps the
// answer true. A missing or unknown civilization name leaves civ null, which widens the question
// to attackers of whatever civilization.
int EsEstructuraAtacada(E& entorno, V* resultado, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    CMundo* mundo = entorno.DarMundo();
    CEnte* ente = mundo ? BuscarEnteSilencioso(mundo, args.Texto(0)) : nullptr;
    const char* nombreCiv = args.Texto(1);
    const CCivilizacion* civ = mundo && nombreCiv ? mundo->BuscarObjetoPorNombre(nombreCiv) : nullptr;
    bool atacada = false;
    if (ente && ente->DarTipo() == TIPO_EA) {
        const auto* estructura = static_cast<const CEstructura*>(ente);
        Recorrer(estructura->DarAtacantes(), [&](int32_t id) {
            atacada = atacada || AtacaEstructura(mundo, id, estructura, civ);
        });
    }
    resultado->PonerBool(atacada);
    return 0;
}

// Starts from true for a known civilization and drops to false at the first unit below its
// maximum. A civilization without troops therefore counts as healed, and an unknown one does not.
int EstaCivilizacionCurada(E& entorno, V* resultado, V* argumentos, int cuenta) {
    CCivilizacion* civ = CivilizacionArgumento(entorno, {argumentos, cuenta}, 0);
    bool curada = civ != nullptr;
    if (civ) {
        Recorrer(civ->DarTropas(), [&](CTropa* tropa) {
            Recorrer(tropa->DarUnidades(), [&](CUnidad* unidad) {
                curada = curada && unidad->DarVida() >= unidad->DarVidaMaxima();
            });
        });
    }
    resultado->PonerBool(curada);
    return 0;
}

// Prints the argument values into one line and shows it as it is, without the text table. The
// configuration can switch these lines off; the void result is set first so that it holds on the
// early exit too.
int MensajeChat(E& entorno, V* resultado, V* argumentos, int cuenta) {
    resultado->PonerVoid();
    CMundo* mundo = entorno.DarMundo();
    const IConfiguracionJuego* configuracion = mundo ? mundo->DarConfiguracion() : nullptr;
    IInterfazJuego* interfaz = DarInterfaz(entorno);
    if (!interfaz || !configuracion || !configuracion->ChatScriptActivo()) {
        return 0;
    }
    // The buffer starts as an empty string, and its size bounds the printed line.
    char texto[kTamLineaImpresa] = "";
    entorno.ImprimirValores(texto, sizeof(texto), argumentos, cuenta);
    interfaz->AnyadirMensajeChatScript(Ensanchar(texto).c_str());
    return 0;
}

// Takes the key of a text, not the text itself: DarTexto supplies the wording, unlike in
// MensajeChat.
int MensajeChatJuego(E& entorno, V*, V* argumentos, int cuenta) {
    const char* clave = CArgumentosScript(argumentos, cuenta).Texto(0);
    if (IInterfazJuego* interfaz = DarInterfaz(entorno); interfaz && clave) {
        interfaz->AnyadirMensajeChat(kTipoMensajeJuego, u"", DarTexto(clave), nullptr);
    }
    return 0;
}

int PonerSubtitulo(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    IInterfazJuego* interfaz = DarInterfaz(entorno);
    int32_t ancho = 0;
    int32_t alto = 0;
    const char* texto = args.Texto(0);
    // The text and both numbers are required; if one is missing or unreadable, the subtitle on
    // screen is left alone.
    if (interfaz && texto && args.Entero(1, &ancho) && args.Entero(2, &alto)) {
        interfaz->PonerSubtitulo(Ensanchar(texto).c_str(), ancho, alto);
    }
    return 0;
}

int QuitarSubtitulo(E& entorno, V*, V*, int) {
    if (IInterfazJuego* interfaz = DarInterfaz(entorno)) {
        // Uses the same call as PonerSubtitulo, with a null text standing for no subtitle.
        interfaz->PonerSubtitulo(nullptr, 0, 0);
    }
    return 0;
}

int FinalizarMision(E& entorno, V*, V* argumentos, int cuenta) {
    bool victoria = false;
    CMundo* mundo = entorno.DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    // Without a readable bool the mission goes on; the initial false is never taken for a defeat.
    if (modo && CArgumentosScript(argumentos, cuenta).Bool(0, &victoria)) {
        modo->FinalizarMision(victoria);
    }
    return 0;
}

int DarTiempoTranscurrido(E& entorno, V* resultado, V*, int) {
    const CMundo* mundo = entorno.DarMundo();
    const uint32_t ticks = mundo ? uint32_t(mundo->DarTicks()) : 0u;
    // The product is unsigned, so a very long game wraps instead of overflowing a signed integer.
    // With a tick of 50, 200 ticks would give 10000; above 16777216 a float no longer holds every
    // whole number.
    resultado->PonerFloat(float(ticks * uint32_t(kDuracionTick)));
    return 0;
}

int DarNumeroAleatorio(E&, V* resultado, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    const float minimo = args.FloatO(0, 0.0f);
    const float maximo = args.FloatO(1, 0.0f);
    // Draws over the width of the interval and shifts by the minimum: for 10 and 15 it adds a draw
    // over 5 to 10.
    resultado->PonerFloat(minimo + AleatorioReal(maximo - minimo));
    return 0;
}

// Counts listed villages that one of the named civilizations holds or that are destroyed. With one
// held, one destroyed and one standing in other hands the result is 2. A parameter error or a list
// without civilizations gives 0.
int DarNumPueblosConqDestr(E& entorno, V* resultado, V* argumentos, int cuenta) {
    std::vector<CCivilizacion*> civs;
    std::vector<CEstructura*> pueblos;
    int32_t n = 0;
    if (LeerCivsYPueblos(entorno.DarMundo(), {argumentos, cuenta}, &civs, &pueblos) &&
        !civs.empty()) {
        for (const CEstructura* pueblo : pueblos) {
            const CCivilizacion* duenyo = pueblo->DarCivilizacion();
            bool nuestro = false;
            for (const CCivilizacion* civ : civs) {
                // A village without an owner matches no civilization and can count only by being
                // destroyed.
                nuestro = nuestro || (duenyo && duenyo == civ);
            }
            // The || binds tighter than the ?:, so a village both held and destroyed adds 1, not
            // 2.
            n += nuestro || EstaDestruida(*pueblo) ? 1 : 0;
        }
    }
    resultado->PonerFloat(float(n));
    return 0;
}

// The profile's difficulty is each machine's own: only a catalogue mission, which is never a
// network game, may let a script branch on it; elsewhere every peer must read the same 0.
int DarDificultadMision(E& entorno, V* resultado, V*, int) {
    const CMundo* mundo = entorno.DarMundo();
    const IConfiguracionJuego* configuracion = mundo ? mundo->DarConfiguracion() : nullptr;
    const bool catalogo = configuracion && configuracion->DarNombreMisionCatalogo() != nullptr;
    resultado->PonerFloat(catalogo ? float(configuracion->DarDificultad()) : 0.0f);
    return 0;
}

int DarExpCiv(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    int32_t puntos = 0;
    if (!args.Entero(0, &puntos)) {
        return 0;
    }
    if (CCivilizacion* civ = CivilizacionArgumento(entorno, args, 1)) {
        // The running totals saturate rather than wrap past the 32-bit range.
        puntos = SumarSaturado(civ->DarExperienciaTotal(), puntos) - civ->DarExperienciaTotal();
        // The second clamp starts from the amount the first one left, so the final amount fits
        // both counters. With a total of 2147483600, a current value of 100 and 100 points asked,
        // the first leaves 47 and the second keeps 47.
        puntos = SumarSaturado(civ->DarExperiencia(), puntos) - civ->DarExperiencia();
        civ->SumarExperiencia(puntos);
    }
    return 0;
}

int DarExpCenturion(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    int32_t puntos = 0;
    const char* nombre = args.Texto(1);
    if (!args.Entero(0, &puntos) || !nombre) {
        return 0;
    }
    if (CUnidad* unidad = BuscarUnidadScript(entorno.DarMundo(), nombre)) {
        // The setter takes the new total, not an increase, so the sum is made here.
        unidad->PonerExperiencia(SumarSaturado(unidad->DarExperiencia(), puntos));
    }
    return 0;
}

// The points come first and the civilization second, as in DarExpCiv; the new honour is stored as
// a saturated total.
int DarPHCiv(E& entorno, V*, V* argumentos, int cuenta) {
    const CArgumentosScript args(argumentos, cuenta);
    int32_t puntos = 0;
    if (!args.Entero(0, &puntos)) {
        return 0;
    }
    if (CCivilizacion* civ = CivilizacionArgumento(entorno, args, 1)) {
        civ->PonerPuntosHonor(SumarSaturado(civ->DarPuntosHonor(), puntos));
    }
    return 0;
}

// The rule is switched through a free function, not through the environment's world. Without a
// readable bool it stays as it was.
int ActivarInferioridad(E&, V*, V* argumentos, int cuenta) {
    bool activa = false;
    if (CArgumentosScript(argumentos, cuenta).Bool(0, &activa)) {
        ActivarReglaInferioridad(activa);
    }
    return 0;
}

}  // namespace estadisticas
