/*
 * Extends the script environment with the game world: it binds the game's functions, hands troops
 * over to tactics and finds the handle that wraps a given objective or strategy. PonerMundo stores
 * the world in mundoScript and gives the base a pointer to it, which handles then use. Teardown
 * and loading both depend on order: handles of other kinds are deleted before strategy handles,
 * and the world is set before any handle is read. Troops reach a tactic through
 * PrepararTropaParaTactica, which first takes them from the strategy's troop manager.
 */
#include "script/EntornoScriptJuego.h"

#include <cstring>

#include "ai/strategies/Estrategia.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/tactics/Tactica.h"
#include "base/Archivo.h"
#include "script/ArgumentosScript.h"
#include "script/HandleMundo.h"
#include "script/PartidaScript.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// The registered handles of that kind (or, with otros, of every other kind), in list order.
std::vector<CHandle*> HandlesDeTipo(const CLista<CHandle*>& handles, const char* tipo,
                                    bool otros = false) {
    std::vector<CHandle*> encontrados;
    for (const TNodoLista<CHandle*>* nodo = handles.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The comparison with otros inverts the test: with false it keeps the handles whose name
        // matches, with true those whose name differs. The result is a separate vector, so callers
        // may unregister and delete handles while going through it.
        if ((std::strcmp(nodo->elemento->DarNombre(), tipo) == 0) != otros) {
            encontrados.push_back(nodo->elemento);
        }
    }
    return encontrados;
}

}  // namespace

CEntornoScriptJuego::~CEntornoScriptJuego() {
    // Needed here because by the time the base destructor runs, its call to End no longer reaches
    // this class, and the strategies-last order would be lost.
    End();
}

int CEntornoScriptJuego::Init(CMundo* nuevoMundo) {
    const int resultado = CEntornoScript::Init();
    PonerMundo(nuevoMundo);
    vinculado = true;
    // Reset here because End empties the vector but leaves this counter as it was.
    numTacticasCargadas = 0;
    tacticasCargadas.clear();
    return resultado;
}

void CEntornoScriptJuego::AnyadirTacticaCargada(CTactica* tactica) {
    tacticasCargadas.push_back(tactica);
    numTacticasCargadas++;
}

CTactica* CEntornoScriptJuego::BuscarTacticaCargada(int32_t id) const {
    for (CTactica* tactica : tacticasCargadas) {
        // AnyadirTacticaCargada stores whatever pointer it is given, null included, so empty
        // entries are skipped. The first tactic with the label wins.
        if (tactica && tactica->DarEtiqueta() == id) {
            return tactica;
        }
    }
    return nullptr;
}

void CEntornoScriptJuego::End() {
    if (EstaInicializado()) {
        // Handles other than strategies go first; the base End below then deletes the strategy
        // handles still in the list. Each is unregistered before its deletion so that the base
        // does not delete it again.
        for (CHandle* handle : HandlesDeTipo(DarHandles(), kHandleEstrategia, true)) {
            DesregistrarHandle(handle);
            delete handle;
        }
    }
    tacticasCargadas.clear();
    CEntornoScript::End();
}

void CEntornoScriptJuego::DespuesDeTriggers() {
    CEntornoScript::DespuesDeTriggers();
    if (CMundo* mundo = DarMundo()) {
        mundo->DarListaZonas().LimpiarMarcas();
    }
}

CTropa* CEntornoScriptJuego::PrepararTropaParaTactica(int32_t idTropa,
                                                      const CTactica* tactica) const {
    CMundo* mundo = DarMundo();
    CEnte* ente = mundo && tactica ? mundo->DarTablaEntes().BuscarHandle(idTropa) : nullptr;
    // The table holds entities of several types, so the type is checked before the cast. An
    // unknown id, a missing world or a null tactic also ends here, before anything has been
    // changed.
    if (!ente || ente->DarTipo() != TIPO_TROPA) {
        return nullptr;
    }
    auto* tropa = static_cast<CTropa*>(ente);
    tropa->PonerActitud(true);
    CCivilizacion* civ = tactica->DarCivilizacion();
    CEstrategia* estrategia = civ ? civ->DarEstrategia() : nullptr;
    CGestorTropasIA* gestor = estrategia ? estrategia->DarGestorTropas() : nullptr;
    // A troop still assigned to the strategy's manager is released first, so that it is not held
    // there while the tactic uses it. Without a civilisation, strategy or manager this step is
    // skipped and the troop is still accepted.
    if (gestor && gestor->EstaAsignada(idTropa)) {
        gestor->LiberarTropa(idTropa, false);
    }
    return tropa;
}

bool CEntornoScriptJuego::PasarTropaATactica(int32_t idTropa, CTactica* tactica,
                                             int32_t opcion) {
    if (!PrepararTropaParaTactica(idTropa, tactica)) {
        return false;
    }
    tactica->AddTropa(idTropa, &opcion);
    // The tactic itself is asked whether it now holds the troop, so a refusal by AddTropa reaches
    // the caller as false.
    return tactica->ContieneTropa(idTropa);
}

const std::vector<int32_t>& CEntornoScriptJuego::PasarTropasATactica(
    const std::vector<int32_t>& ids, CTactica* tactica, int32_t opcion) {
    CLista<int32_t> tropas;
    for (int32_t id : ids) {
        if (PrepararTropaParaTactica(id, tactica)) {
            tropas.AnyadirAlFinal(id);
        }
    }
    tactica->AnyadirTropas(&tropas, &opcion);
    // The caller gets back its own list, not the filtered one: with ids 3, 8 and 5 where 8 is not
    // a troop, the tactic receives 3 and 5 but the result still has all three. Being a reference,
    // it lives only as long as the caller's vector.
    return ids;
}

CHandleTrgObjetivo* CEntornoScriptJuego::BuscarHandleObjetivo(const CObjetivo* objetivo) const {
    for (CHandle* handle : HandlesDeTipo(DarHandles(), kHandleObjetivo)) {
        // The cast relies on the name filter: a handle that carries kHandleObjetivo as its name
        // must be a CHandleTrgObjetivo. The match is by address, not by content.
        auto* candidato = static_cast<CHandleTrgObjetivo*>(handle);
        if (candidato->DarObjetivo() == objetivo) {
            return candidato;
        }
    }
    return nullptr;
}

CHandleTrgEstrategia* CEntornoScriptJuego::BuscarHandleEstrategia(
    const CEstrategia* estrategia) const {
    for (CHandle* handle : HandlesDeTipo(DarHandles(), kHandleEstrategia)) {
        auto* candidato = static_cast<CHandleTrgEstrategia*>(handle);
        if (candidato->DarEstrategia() == estrategia) {
            return candidato;
        }
    }
    return nullptr;
}

void CEntornoScriptJuego::PonerMundo(CMundo* nuevo) {
    mundoScript.PonerMundo(nuevo);
    PonerMundoScript(&mundoScript);
}

int CEntornoScriptJuego::RegistrarFunciones() {
    // The base goes first because it also sets the symbol table's scope, which the lookups below
    // use. A table row with the same name as a base built-in replaces it, while a row without a
    // function leaves the existing binding alone.
    const int resultado = CEntornoScript::RegistrarFunciones();
    const TFilaFuncionScript* filas = DarTablaFuncionesScript();
    for (int i = 0; i < kNumFuncionesJuego; ++i) {
        if (filas[i].nativa) {
            VincularFuncionNativa(filas[i].nombre, filas[i].nativa);
        }
    }
    return resultado;
}

int CEntornoScriptJuego::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    if (cargando) {
        // Has to come before the base call, which passes the world services to each handle it
        // re-creates.
        PonerMundo(contexto->DarMundo());
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CEntornoScript::Serializar(archivo, contexto);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &numTacticasCargadas);
    if (resultado == 0 && cargando) {
        vinculado = true;
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}

bool CEntornoScriptJuego::PuedeLeerTeclado() const {
    const CPartidaScript* partida = DarPartidaScript();
    // With no match set the answer is false, the same as in the base.
    return partida && partida->EsUnJugadorSinReproduccion();
}
