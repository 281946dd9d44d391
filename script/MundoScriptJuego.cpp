/*
 * Answers the script handles' questions by following pointers: from the world to civilizations and
 * zones, from a civilization to its strategy, and from the strategy to the brain with its
 * objectives and troop manager. A missing link ends in a neutral answer: null, false, -1, or 1
 * from the two saving methods. The world pointer is the only state kept here. DestruirEstrategia
 * and DestruirTactica delete what they are given, and a tactic has to leave its strategy first.
 */
#include "script/MundoScriptJuego.h"

#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaDulmar.h"
#include "ai/strategies/EstrategiaTacticas.h"
#include "ai/tactics/Tactica.h"
#include "troops/Civilizacion.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"
#include "world/Zona.h"

// The id is the civilization's index in the world, so a saved id finds the same civilization only
// if it stands at that index again after loading.
int32_t CMundoScriptJuego::DarIdCivilizacion(const CCivilizacion* civilizacion) {
    return civilizacion ? civilizacion->DarIndice() : -1;
}

CCivilizacion* CMundoScriptJuego::BuscarCivilizacionPorId(int32_t id) {
    return mundo ? mundo->BuscarCivilizacion(id) : nullptr;
}

CCivilizacion* CMundoScriptJuego::BuscarCivilizacionPorNombre(const char* nombre) {
    return mundo ? mundo->BuscarObjetoPorNombre(nombre) : nullptr;
}

// Looks up the index the civilization gives and compares addresses, so one whose place is empty or
// held by another counts as not alive.
bool CMundoScriptJuego::EstaViva(const CCivilizacion* civilizacion) {
    return civilizacion && mundo && mundo->BuscarCivilizacion(civilizacion->DarIndice()) == civilizacion;
}

CEstrategia* CMundoScriptJuego::DarEstrategia(CCivilizacion* civilizacion) {
    return civilizacion ? civilizacion->DarEstrategia() : nullptr;
}

CCerebroIA* CMundoScriptJuego::DarCerebro(CCivilizacion* civilizacion) {
    CEstrategia* estrategia = DarEstrategia(civilizacion);
    return estrategia ? estrategia->DarCerebro() : nullptr;
}

// Links both sides, since DarCivilizacionEstrategia reads the civilization back from the strategy.
// With a null strategy only the civilization's side changes.
void CMundoScriptJuego::PonerEstrategia(CCivilizacion* civilizacion, CEstrategia* estrategia) {
    if (!civilizacion) {
        return;
    }
    civilizacion->PonerEstrategia(estrategia);
    if (estrategia) {
        estrategia->PonerCivilizacion(civilizacion);
    }
}

int32_t CMundoScriptJuego::DarIdZona(const CZona* zona) {
    return zona ? zona->DarId() : -1;
}

CZona* CMundoScriptJuego::BuscarZonaPorId(int32_t id) {
    const TEntradaZona* entrada = mundo ? mundo->DarListaZonas().BuscarPorId(id) : nullptr;
    return entrada ? entrada->zona : nullptr;
}

CCivilizacion* CMundoScriptJuego::DarCivilizacionEstrategia(const CEstrategia* estrategia) {
    return estrategia ? estrategia->DarCivilizacion() : nullptr;
}

bool CMundoScriptJuego::EstaIniciada(const CEstrategia* estrategia) {
    return estrategia && estrategia->EstaInicializada();
}

int32_t CMundoScriptJuego::DarTipoEstrategia(const CEstrategia* estrategia) {
    return estrategia ? estrategia->GetTipo() : -1;
}

int CMundoScriptJuego::SerializarEstrategia(CEstrategia* estrategia, CArchivo* archivo,
                                            CContextoSerializacion* contexto) {
    return estrategia ? estrategia->Serializar(archivo, contexto) : 1;
}

// The leading :: picks the free function; without it the method would call itself without end. The
// same holds for CrearTacticaPorTipo.
CEstrategia* CMundoScriptJuego::CrearEstrategiaPorTipo(int32_t tipo) {
    return ::CrearEstrategiaPorTipo(tipo);
}

void CMundoScriptJuego::DestruirEstrategia(CEstrategia* estrategia) {
    delete estrategia;
}

CObjetivo* CMundoScriptJuego::BuscarObjetivo(CEstrategia* estrategia, int32_t id) {
    CCerebroIA* cerebro = estrategia ? estrategia->DarCerebro() : nullptr;
    return cerebro ? cerebro->BuscarObjetivo(id) : nullptr;
}

void CMundoScriptJuego::QuitarObjetivo(CEstrategia* estrategia, CObjetivo* objetivo) {
    if (estrategia) {
        estrategia->QuitarObjetivo(objetivo);
    }
}

int32_t CMundoScriptJuego::DarIdObjetivo(const CObjetivo* objetivo) {
    return objetivo ? objetivo->DarId() : -1;
}

// Climbs from objective to brain, strategy and civilization; the first null on the way carries
// through to a null name.
const char* CMundoScriptJuego::DarNombreCivilizacionObjetivo(const CObjetivo* objetivo) {
    const CCerebroIA* cerebro = objetivo ? objetivo->DarCerebro() : nullptr;
    const CEstrategia* estrategia = cerebro ? cerebro->DarEstrategia() : nullptr;
    const CCivilizacion* civilizacion = estrategia ? estrategia->DarCivilizacion() : nullptr;
    return civilizacion ? civilizacion->DarNombre() : nullptr;
}

CCivilizacion* CMundoScriptJuego::DarCivilizacionTactica(const CTactica* tactica) {
    return tactica ? tactica->DarCivilizacion() : nullptr;
}

bool CMundoScriptJuego::EstaActiva(const CTactica* tactica) {
    return tactica && tactica->EstaActiva();
}

int32_t CMundoScriptJuego::DarTipoTactica(const CTactica* tactica) {
    return tactica ? tactica->GetTipo() : -1;
}

int CMundoScriptJuego::SerializarTactica(CTactica* tactica, CArchivo* archivo,
                                         CContextoSerializacion* contexto) {
    return tactica ? tactica->Serialize(archivo, contexto) : 1;
}

CTactica* CMundoScriptJuego::CrearTacticaPorTipo(int32_t tipo) {
    return ::CrearTacticaPorTipo(tipo);
}

// The civilization comes from the caller, not from the tactic. Without a strategy nothing happens,
// and the result of AnyadirTactica is not passed on.
void CMundoScriptJuego::TacticaCargada(CTactica* tactica, CCivilizacion* civilizacion) {
    if (CEstrategia* estrategia = DarEstrategia(civilizacion)) {
        (void)estrategia->AnyadirTactica(tactica, false);
    }
}

void CMundoScriptJuego::DestruirTactica(CTactica* tactica) {
    CCivilizacion* civilizacion = DarCivilizacionTactica(tactica);
    CEstrategia* estrategia = EstaViva(civilizacion) ? DarEstrategia(civilizacion) : nullptr;
    // The two tests are independent, so a strategy that answers to both is told twice. Both come
    // before the delete, or the strategy could be left with a pointer to a tactic that is gone.
    if (CEstrategiaConTacticas* conTacticas = DarEstrategiaConTacticas(estrategia)) {
        conTacticas->QuitarTactica(tactica);
    }
    if (CEstrategiaDulmar* dulmar = DarEstrategiaDulmar(estrategia)) {
        dulmar->OlvidarTactica(tactica);
    }
    delete tactica;
}

// The tactic must not be null once a troop manager is found. Its troop ids are gathered in a local
// list first, so the loop does not depend on the tactic's own list while troops change hands.
void CMundoScriptJuego::DevolverTropas(CTactica* tactica, CEstrategia* estrategia) {
    CCerebroIA* cerebro = estrategia ? estrategia->DarCerebro() : nullptr;
    CGestorTropasIA* gestor = cerebro ? cerebro->DarGestorTropas() : nullptr;
    if (!gestor) {
        return;
    }
    CLista<int32_t> tropas;
    tactica->GetTropas(&tropas);
    for (CIteradorLista<int32_t> it(&tropas); !it.Terminado(); it.Siguiente()) {
        gestor->AsignarTropa(it.DarElemento(), nullptr, false);
    }
}
